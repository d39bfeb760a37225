#include <string>

#include "ui/window/AppVersion.h"

// The numbers come from the build system (project() in the top CMakeLists),
// which also stamps them into the Windows version resource.
std::u16string GetAppVersion() {
  const std::string version = std::to_string(VALTRIN_VERSION_MAJOR) + '.' +
                              std::to_string(VALTRIN_VERSION_MINOR) + '.' +
                              std::to_string(VALTRIN_VERSION_PATCH);
  return {version.begin(), version.end()};
}
