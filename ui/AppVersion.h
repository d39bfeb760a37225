#pragma once

#include <QString>

// The program's version as the caption shows it: major.minor.release, the
// build number left out.
QString GetAppVersion();
