/*
 * Builds and inspects a scratch directory on the real file system for tests, and turns names and
 * log rows into forms they can compare. Helpers that make entries throw on failure, so a broken
 * setup stops the test, while those that read report what they find. Listings are sorted by bytes,
 * since the file system promises no order: "z.txt" comes before "é.txt".
 */
#include "tests/run/TempTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/NativeName.h"
#include "ui/window/LogList.h"

TTempTree::TTempTree(const std::string& base) {
  std::string pattern = base + "/valtrin-run-XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so the pattern must be a writable buffer
  // and holds the real path afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp " + pattern);
  FPath = pattern;
}

// rm goes as deep as any tree a test makes, which a walk holding one handle
// per level would not, and never follows a link.
TTempTree::~TTempTree() { std::system(("rm -rf -- '" + FPath + "'").c_str()); }

void TTempTree::MakeFile(const std::string& relative, const std::string& content) const {
  std::ofstream out(At(relative), std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + relative);
}

void TTempTree::MakeDir(const std::string& relative) const {
  // Makes one level only: the parent must exist already, and an existing directory throws.
  if (::mkdir(At(relative).c_str(), 0755) != 0) throw std::runtime_error("mkdir " + relative);
}

std::string TTempTree::Read(const std::string& relative) const {
  std::ifstream in(At(relative), std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> TTempTree::List(const std::string& relative) const {
  std::vector<std::string> names;
  // A directory that cannot be opened gives an empty list, the same as an empty one.
  if (DIR* dir = ::opendir(At(relative).c_str())) {
    while (const dirent* e = ::readdir(dir))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.push_back(e->d_name);
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> TTempTree::ListAll() const {
  std::vector<std::string> paths;
  // The iterator does not follow links to directories by default, so a link appears as one path
  // without its target's contents.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(FPath))
    paths.push_back(entry.path().lexically_relative(FPath).string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<std::string> TTempTree::Snapshot(const std::string& relative, bool inodes) const {
  std::vector<std::string> entries;
  // Directories still to list, as paths below `relative` with a leading slash; the empty one is
  // `relative` itself.
  std::vector<std::string> pending{""};
  while (!pending.empty()) {
    const std::string at = pending.back();
    pending.pop_back();
    for (const std::string& name : List(relative + at)) {
      const std::string path = at + "/" + name;
      struct stat st;
      // lstat describes a link itself, so the walk never descends through one out of the tree.
      if (::lstat(At(relative + path).c_str(), &st) != 0) continue;
      std::string shown = inodes ? path + " " + std::to_string(st.st_ino) : path;
      if (S_ISDIR(st.st_mode))
        pending.push_back(path);
      else
        shown += " " + Read(relative + path);
      entries.push_back(shown);
    }
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::vector<std::pair<std::string, TLogKind>> LogRows(const TRenameLog& log) {
  std::vector<std::pair<std::string, TLogKind>> rows;
  for (std::size_t i = 0; i < log.Count(); ++i)
    rows.emplace_back(EncodeName(LogRowText(log, i)), log.Kind(i));
  return rows;
}

std::u16string U16(const std::string& utf8) { return DecodeName(utf8); }

bool DropRootKeepingTree(const TTempTree& tree) {
  constexpr int kNobody = 65534;
  std::string paths = "'" + tree.Path() + "'";
  if (const char* state = std::getenv("XDG_STATE_HOME")) paths += " '" + std::string(state) + "'";
  // The order matters: only root may give files away, and after setuid the process could no longer
  // change its group. Without root nothing changes and the result is true.
  return ::geteuid() != 0 || (std::system(("chown -R 65534:65534 " + paths).c_str()) == 0 &&
                              ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}
