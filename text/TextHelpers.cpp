#include "text/TextHelpers.h"

namespace {

// Length of the UTF-8 sequence at `s[i]` and its code point; 0 when the bytes
// there are not a well-formed sequence.
std::size_t DecodeSequence(std::string_view s, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
    min = 0x10000;
  } else
    return 0;
  if (s.size() - i < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || IsSurrogate(cp)) return 0;
  return len;
}

char* PutUtf8(char* out, char32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace

// Both directions write through a pointer into room for the longest
// outcome: every name of a run passes through here, and appending a
// character at a time costs more than the conversion itself.

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');  // never more code units than bytes
  char16_t* dst = out.data();
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
      *dst++ = static_cast<char16_t>(b0);
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t len = DecodeSequence(bytes, i, cp);
    if (len == 0) {
      *dst++ = kReplacementCharacter;
      ++i;
    } else if (cp < 0x10000) {
      *dst++ = static_cast<char16_t>(cp);
      i += len;
    } else {
      *dst++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *dst++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      i += len;
    }
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out(text.size() * 3, '\0');  // a pair's 4 bytes stand for 2 units
  char* dst = out.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp < 0x80) {
      *dst++ = static_cast<char>(cp);
      continue;
    }
    if (IsSurrogatePairAt(text, i)) {
      cp = CodePointOfPair(cp, text[i + 1]);
      ++i;
    } else if (IsSurrogate(cp)) {
      cp = kReplacementCharacter;
    }
    dst = PutUtf8(dst, cp);
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}
