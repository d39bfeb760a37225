#pragma once

#include <string_view>

// The delimiters of a path typed by the user, the first of them being the one
// the run puts between a directory and its entries, and so the one the log
// shows: Windows writes "\" and takes "/" as well.
#ifdef _WIN32
inline constexpr std::u16string_view kPathDelimiters = u"\\/";
#else
inline constexpr std::u16string_view kPathDelimiters = u"/";
#endif

inline constexpr char16_t kPathDelimiter = kPathDelimiters.front();

constexpr bool IsPathDelimiter(char16_t c) {
  return kPathDelimiters.find(c) != std::u16string_view::npos;
}
