#pragma once

// Who wrote the program and where to reach them: the window's two links.
namespace Links {
inline constexpr char AuthorName[] = "Pelvan software";
inline constexpr char SupportAddress[] = "valtrin@pelvan.example";
inline constexpr char MailSubject[] = "?Subject=Pripominky%20k%20Valtrin";
inline constexpr char WebAddress[] = "https://www.pelvan.example/valtrin";
}  // namespace Links
