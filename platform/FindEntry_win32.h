#pragma once

#define WIN32_LEAN_AND_MEAN
// The C++ library of MinGW may have defined it already.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

// What the listing of its directory says of the one entry at `path`: among
// others its attributes and the spelling under which the directory holds it.
// False when there is no such entry.
inline bool FindEntry(const std::wstring& path, WIN32_FIND_DATAW& data) {
  const HANDLE find =
      FindFirstFileExW(path.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}
