#include "NativeName.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Length of the UTF-8 sequence at `s[i]` and its code point; 0 when the bytes
// there are not a well-formed sequence (overlong forms and surrogates count as
// malformed, as they do not round-trip).
std::size_t DecodeSequence(TNativeNameView s, std::size_t i, char32_t& cp) {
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
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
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

std::u16string DecodeName(TNativeNameView name) {
  std::u16string out(name.size(), u'\0');  // never more code units than bytes
  char16_t* dst = out.data();
  for (std::size_t i = 0; i < name.size();) {
    const auto b0 = static_cast<unsigned char>(name[i]);
    if (b0 < 0x80) {
      *dst++ = static_cast<char16_t>(b0);
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t len = DecodeSequence(name, i, cp);
    if (len == 0) {
      *dst++ = kReplacement;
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

TNativeName EncodeName(std::u16string_view name) {
  TNativeName out(name.size() * 3, '\0');  // a pair's 4 bytes stand for 2 units
  char* dst = out.data();
  for (std::size_t i = 0; i < name.size(); ++i) {
    char32_t cp = name[i];
    if (cp < 0x80) {
      *dst++ = static_cast<char>(cp);
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
        name[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (name[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;  // a lone surrogate has no UTF-8 form
    }
    dst = PutUtf8(dst, cp);
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}
