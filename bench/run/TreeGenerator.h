#pragma once

#include <cstdint>
#include <string>

// Names like those of a real photo, music and document collection: Czech
// words with diacritics, plain words with spaces, camera-style plain names
// and a few Russian ones. The same index always gives the same name, and the
// index in the name keeps every name, and every new name, unique.
std::string GeneratedFileName(std::uint64_t index);
std::string GeneratedDirName(std::uint64_t index);
// Where file `index` lies in the generated tree, relative to its root.
std::string GeneratedFilePath(std::uint64_t index);

// Fills `root` (created if missing) with `files` files, a hundred to a
// directory, the directories nested six to a parent. False with a message on
// stderr when something cannot be created.
bool GenerateTree(const std::string& root, std::uint64_t files);
