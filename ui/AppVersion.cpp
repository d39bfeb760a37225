#include "AppVersion.h"

// The numbers come from the build system (project() in the top CMakeLists),
// which also stamps them into the Windows version resource.
QString GetAppVersion() {
  return QStringLiteral("%1.%2.%3")
      .arg(VALTRIN_VERSION_MAJOR)
      .arg(VALTRIN_VERSION_MINOR)
      .arg(VALTRIN_VERSION_PATCH);
}
