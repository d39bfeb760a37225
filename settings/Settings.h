#pragma once

#include <string_view>

#include "options/RenameOptions.h"

// The settings of the window between starts, in the current user's key
// "\Software\Pelvan\Valtrin\".

// Reads the key into options. False, with options untouched, when the key
// cannot be opened (the first start). Otherwise every value that is missing
// or of another type takes its default: empty text, unchecked, ReplaceChar 0;
// the table is replaced only when the key holds one.
bool LoadSettings(TRenameOptions& options);

// Reads the settings from a file in the registry editor's export format (the
// file the program keeps them in on Linux, or the key exported by the
// registry editor on Windows), as LoadSettings reads the key: the values of
// the key HKEY_CURRENT_USER\Software\Pelvan\Valtrin in it. False, with
// options untouched, when the file holds no such key.
bool LoadSettingsFile(std::string_view bytes, TRenameOptions& options);

// Writes every setting into the key, creating it when missing. A key that
// cannot be written is passed over in silence; the settings stored before
// then stay as they were.
void SaveSettings(const TRenameOptions& options);
