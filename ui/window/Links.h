#pragma once

// Who wrote the program and where to reach them: the window's two links.
namespace Links {
inline constexpr char16_t kAuthorName[] = u"Pelvan software";
inline constexpr char16_t kSupportAddress[] = u"valtrin@pelvan.example";
inline constexpr char16_t kMailSubject[] = u"?Subject=Pripominky%20k%20Valtrin";
inline constexpr char16_t kWebAddress[] = u"https://www.pelvan.example/valtrin";
}  // namespace Links
