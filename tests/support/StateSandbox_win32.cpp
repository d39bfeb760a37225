/*
 * Swaps LOCALAPPDATA in the process's environment for the object's lifetime.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <iterator>

#include "tests/support/StateSandbox.h"

TStateSandbox::TStateSandbox(const std::filesystem::path& directory) {
  wchar_t value[32767];
  const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", value, std::size(value));
  // A size of the whole buffer or more means the value did not fit.
  if (size > 0 && size < std::size(value)) FSaved = value;
  SetEnvironmentVariableW(L"LOCALAPPDATA", directory.c_str());
}

TStateSandbox::~TStateSandbox() {
  // Null deletes the variable.
  SetEnvironmentVariableW(L"LOCALAPPDATA", FSaved ? FSaved->c_str() : nullptr);
}
