#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Diacritics.h"

// RemoveDiacritics carries its own table so that a name comes out the same on
// Linux and on Windows. Here, on Windows, that table is held against the
// system's own conversion to US-ASCII (code page 20127, flags 0, no default
// character) for every UTF-16 code unit.

namespace {

constexpr UINT kUsAscii = 20127;

std::string Ascii(const std::wstring& text) {
  std::string out(text.size() * 4 + 1, '\0');
  const int length =
      WideCharToMultiByte(kUsAscii, 0, text.data(), static_cast<int>(text.size()), out.data(),
                          static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(length > 0 ? length : 0);
  return out;
}

std::string Ours(const std::wstring& text) {
  const std::u16string converted = RemoveDiacritics(std::u16string(text.begin(), text.end()));
  return std::string(converted.begin(), converted.end());
}

WORD CharType(UINT info, wchar_t unit) {
  WORD type = 0;
  GetStringTypeW(info, &unit, 1, &type);
  return type;
}

// A combining mark by the system's character data: it does not space and it
// is no letter (precomposed letters such as "é" are marked non-spacing too).
bool IsCombiningMark(wchar_t unit) {
  return (CharType(CT_CTYPE3, unit) & C3_NONSPACING) && !(CharType(CT_CTYPE1, unit) & C1_ALPHA);
}

// The system's canonical decomposition of the unit is `letter` followed by
// nothing but combining marks: a letter with diacritical marks, or (like the
// Kelvin sign) a mere other spelling of the letter.
bool DecomposesTo(wchar_t unit, char letter) {
  wchar_t decomposed[32];
  const int length = NormalizeString(NormalizationD, &unit, 1, decomposed, 32);
  if (length < 1 || decomposed[0] != static_cast<unsigned char>(letter)) return false;
  for (int i = 1; i < length; ++i)
    if (!(CharType(CT_CTYPE3, decomposed[i]) & C3_NONSPACING)) return false;
  return true;
}

std::string Describe(unsigned unit, const std::string& platform, const std::string& ours) {
  char text[96];
  std::snprintf(text, sizeof text, "U+%04X: system \"%s\", ours \"%s\"", unit, platform.c_str(),
                ours.c_str());
  return text;
}

}  // namespace

// Wherever the system finds an ASCII counterpart, ours is the same; the only
// departures are our own additions, each of which the system's character
// data must bear out: a combining mark is dropped (the system maps a few of
// them to lookalike punctuation, such as U+0300 to "`"), and a letter that
// decomposes into an ASCII letter and marks loses the marks where the system
// gives "?" (Romanian s with comma below, Vietnamese letters).
TEST(DiacriticsOnWindows, EveryCodeUnitAgreesWithTheSystemOrIsOurAddition) {
  std::vector<std::string> faults;
  for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
    const std::wstring text(1, static_cast<wchar_t>(unit));
    const std::string platform = Ascii(text);
    const std::string ours = Ours(text);
    ASSERT_EQ(platform.size(), 1u) << Describe(unit, platform, ours);
    bool fine;
    if (ours.empty()) {
      fine = IsCombiningMark(text[0]);
    } else if (platform != "?") {
      fine = ours == platform;
    } else if (ours == "?") {
      fine = true;
    } else {
      fine = ours.size() == 1 && DecomposesTo(text[0], ours[0]);
    }
    if (!fine) faults.push_back(Describe(unit, platform, ours));
  }
  std::string listing;
  for (std::size_t i = 0; i < faults.size() && i < 40; ++i) listing += "\n  " + faults[i];
  EXPECT_TRUE(faults.empty()) << faults.size() << " code units differ:" << listing;
}

// Whole names convert as their code units do: the system composes nothing and
// takes no context into account, so the table per code unit is the whole
// story for names without combining marks.
TEST(DiacriticsOnWindows, NamesComeOutAsTheSystemConvertsThem) {
  const wchar_t* const names[] = {
      L"Žluťoučký kůň úpěl ďábelské ódy.txt",
      L"Ærøskøbing – «Åland» © 2024.jpg",
      L"Grüße aus Köln ½ ¾.pdf",
      L"Łódź, Gdańsk i Kraków.doc",
      L"Ελληνικά и русский 日本.txt",
  };
  for (const wchar_t* name : names) EXPECT_EQ(Ours(name), Ascii(name)) << Ascii(name);
}
