#pragma once

// Who wrote the program and where to reach them: the window's two links.
namespace Links {
inline constexpr char16_t AuthorName[] = u"Pelvan software";
inline constexpr char16_t SupportAddress[] = u"valtrin@pelvan.example";
inline constexpr char16_t MailSubject[] = u"?Subject=Pripominky%20k%20Valtrin";
inline constexpr char16_t WebAddress[] = u"https://www.pelvan.example/valtrin";
}  // namespace Links
