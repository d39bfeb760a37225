/*
 * Finds the running program's path, loads that file's version resource and formats three of its
 * four numbers; each step that fails ends in an empty string.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>
#include <vector>

#include "ui/window/AppVersion.h"

// From the fixed file-version block of the running program's own version
// resource, so that the caption says what Explorer says of the file.
std::u16string GetAppVersion() {
  std::wstring program(MAX_PATH, L'\0');
  // A path that does not fit is cut and the buffer's size returned, so a length equal to the size
  // means another try with twice the room: 260, then 520.
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) return {};
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<unsigned char> info(size);
  if (!GetFileVersionInfoW(program.c_str(), 0, size, info.data())) return {};
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) ||
      fixedSize < sizeof(VS_FIXEDFILEINFO))
    return {};
  // Each DWORD packs two numbers: 0x00020005 in the MS half and 0x00030007 in the LS half give
  // "2.5.3".
  const std::string version = std::to_string(HIWORD(fixed->dwFileVersionMS)) + '.' +
                              std::to_string(LOWORD(fixed->dwFileVersionMS)) + '.' +
                              std::to_string(HIWORD(fixed->dwFileVersionLS));
  return {version.begin(), version.end()};
}
