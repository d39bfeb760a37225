#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Where the current user's registry file lives on a system without a registry,
// and how it is read and replaced.

// The most a registry file may hold, 8 MiB. A larger file is neither read nor
// replaced: the program's own settings stay far below it (a conversion table
// of 50,000 short lines takes under 2 MiB in UTF-16 hex), and reading stays
// bounded whatever else lies at that place.
inline constexpr std::size_t kRegFileMaxBytes = 8 * 1024 * 1024;

// $XDG_CONFIG_HOME/Pelvan/Valtrin.reg, with ~/.config when the variable is
// unset, empty or not an absolute path; nothing when there is no home.
std::optional<std::string> RegFileLocation();

enum class TRegFileRead {
  Read,
  Missing,  // no file yet: the first start
  Failed,   // there, but not a readable regular file of at most kRegFileMaxBytes
};
TRegFileRead ReadRegFileBytes(const std::string& location, std::string& bytes);

// Puts bytes in place of the file in one step: a new file (mode 0600) is
// written beside the old one, flushed to the disk and renamed over it, so
// that a full disk or a crash leaves either the old file or the new one.
// Missing directories are created with mode 0700. When the file is a
// symbolic link, its target is replaced.
bool ReplaceRegFileBytes(const std::string& location, std::string_view bytes);
