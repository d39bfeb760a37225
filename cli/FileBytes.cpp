/*
 * Loads a small regular file whole into a string, checking its kind and size before opening it.
 */
#include "cli/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr std::uintmax_t kMaxBytes = 8 * 1024 * 1024;

}  // namespace

bool ReadFileBytes(const TNativeName& path, std::string& bytes) {
  std::error_code error;
  const std::filesystem::path file(path);
  // A directory, pipe or device is refused before the open, which could block on a pipe; links are
  // followed.
  if (!std::filesystem::is_regular_file(file, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > kMaxBytes) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}
