/*
 * Builds a test tree from indices alone, so any file's path can be worked out again without a
 * stored list. GenerateTree makes the directories in index order and then the empty files, using
 * the same path helpers as GeneratedFilePath, so that function gives paths that exist in the tree.
 * Name joins words with a padded index, and Pick draws the words from a state seeded by that
 * index.
 */
#include "bench/run/TreeGenerator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint64_t kFilesPerDir = 100;
constexpr std::uint64_t kDirsPerParent = 6;

const char* const kCzech[] = {
    "Dovolená", "Žluťoučký", "kůň",        "úpěl",  "ďábelské",       "ódy",  "Příliš", "Řeka",
    "Šumava",   "Čáslav",    "léto",       "výlet", "Hradec Králové", "Ústí", "pěšky",  "moře",
    "hory",     "svatba",    "narozeniny", "škola", "koncert",        "Tři",  "kočky",  "Jiří",
    "Zdeňka",   "Vánoce",    "sníh",       "Kůlna"};
const char* const kPlain[] = {"Brno",  "zima", "fotka",   "rodina", "Praha", "Olomouc",
                              "chata", "kolo", "babicka", "tatra",  "auto",  "pes"};
const char* const kCamera[] = {"IMG", "DSC", "scan", "track", "document", "report", "P100"};
const char* const kRussian[] = {"Москва", "Дача", "Лето", "Семья", "Школа", "Ёлка"};
const char* const kExtensions[] = {".jpg",  ".JPG", ".mp3", ".pdf",
                                   ".docx", ".txt", ".png", ".flac"};

// Advances the state and reduces the mixed value to a position in the list. The state is taken by
// reference so that the next pick for the same name draws afresh.
template <std::size_t N>
const char* Pick(const char* const (&words)[N], std::uint64_t& state) {
  // splitmix64: reproducible everywhere, unlike std::*_distribution
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return words[(z ^ (z >> 31)) % N];
}

std::string Name(std::uint64_t index, std::uint64_t salt, bool withExtension) {
  // The salt keeps a file and a directory of the same index from starting at the same state.
  std::uint64_t state = index * 2654435761u + salt;
  std::string name;
  // The last digit alone chooses the style, so ten consecutive indices give four Czech names, two
  // plain, three camera-style and one Russian.
  switch (index % 10) {
    case 0:
    case 1:
    case 2:
    case 3:  // Czech, with diacritics and spaces
      name = std::string(Pick(kCzech, state)) + " " + Pick(kCzech, state) + " ";
      break;
    case 4:
    case 5:  // plain words with spaces
      name = std::string(Pick(kPlain, state)) + " " + Pick(kPlain, state) + " ";
      break;
    case 9:  // Russian
      name = std::string(Pick(kRussian, state)) + " ";
      break;
    default:  // camera-style
      name = std::string(Pick(kCamera, state)) + "_";
      break;
  }
  char number[24];
  std::snprintf(number, sizeof number, "%06llu", static_cast<unsigned long long>(index));
  name += number;
  if (withExtension) name += Pick(kExtensions, state);
  return name;
}

bool MakeDir(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  std::fprintf(stderr, "cannot create %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}

// Directory 0 is the root; directory d lies in directory (d - 1) / 6.
std::string DirPath(std::uint64_t dir) {
  if (dir == 0) return {};
  // Directory 8 lies in 7 / 6 = 1, and 1 lies in 0 / 6 = 0, so the path is the name of 1, then the
  // name of 8.
  return DirPath((dir - 1) / kDirsPerParent) + GeneratedDirName(dir) + "/";
}

}  // namespace

std::string GeneratedFileName(std::uint64_t index) { return Name(index, 1, true); }
std::string GeneratedDirName(std::uint64_t index) { return Name(index, 2, false); }

std::string GeneratedFilePath(std::uint64_t index) {
  return DirPath(index / kFilesPerDir) + GeneratedFileName(index);
}

bool GenerateTree(const std::string& root, std::uint64_t files) {
  // Rounded up: 250 files need 349 / 100 = 3 directories, and the last file, 249, lies in
  // directory 2.
  const std::uint64_t dirs = (files + kFilesPerDir - 1) / kFilesPerDir;
  // A parent's number is lower than its child's, so ascending order makes the parent first. With
  // no files the root is still made.
  for (std::uint64_t d = 0; d < std::max<std::uint64_t>(dirs, 1); ++d)
    if (!MakeDir(root + "/" + DirPath(d))) return false;
  for (std::uint64_t f = 0; f < files; ++f) {
    const std::string path = root + "/" + GeneratedFilePath(f);
    // Without O_EXCL or O_TRUNC an existing file is accepted and keeps its contents.
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
      std::fprintf(stderr, "cannot create %s: %s\n", path.c_str(), std::strerror(errno));
      return false;
    }
    ::close(fd);
  }
  return true;
}
