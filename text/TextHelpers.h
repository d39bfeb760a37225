#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Helpers on code units that any character type can use: char (UTF-8 bytes),
// wchar_t (Windows names) and char16_t (the program's own text).

// Letter case of A-Z and a-z alone. Names are never folded by the rules of
// a language: the file systems and the registry that fold letter case agree
// on ASCII, and the user's options ask for ASCII.
template <typename TChar>
constexpr TChar AsciiUpper(TChar c) {
  return c >= TChar('a') && c <= TChar('z') ? static_cast<TChar>(c - TChar('a') + TChar('A')) : c;
}

template <typename TChar>
constexpr TChar AsciiLower(TChar c) {
  return c >= TChar('A') && c <= TChar('Z') ? static_cast<TChar>(c - TChar('A') + TChar('a')) : c;
}

template <typename TChar>
constexpr bool IsAsciiAlphaNum(TChar c) {
  return (c >= TChar('A') && c <= TChar('Z')) || (c >= TChar('a') && c <= TChar('z')) ||
         (c >= TChar('0') && c <= TChar('9'));
}

// Whether a and b are equal but for the letter case of A-Z.
template <typename TChar>
constexpr bool SameButAsciiCase(std::basic_string_view<TChar> a, std::basic_string_view<TChar> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// UTF-16 surrogates. A code point above U+FFFF is a high surrogate followed
// by a low one; a surrogate anywhere else stands for no character at all.
constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Whether text[i] and text[i + 1] are a surrogate pair.
constexpr bool IsSurrogatePairAt(std::u16string_view text, std::size_t i) {
  return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
}

constexpr char32_t CodePointOfPair(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// What stands for text that cannot be decoded or encoded.
inline constexpr char16_t kReplacementCharacter = 0xFFFD;

// UTF-8 bytes as UTF-16. A byte that does not begin a well-formed sequence
// becomes U+FFFD, one per offending byte; overlong forms and encoded
// surrogates are malformed, since they do not come back as the same bytes.
std::u16string Utf8ToUtf16(std::string_view bytes);
// UTF-16 as UTF-8. A lone surrogate, which UTF-8 cannot carry, becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
