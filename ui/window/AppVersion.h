#pragma once

#include <string>

// The program's version as the caption shows it: major.minor.release, the
// build number left out. Empty when the version cannot be read.
std::u16string GetAppVersion();
