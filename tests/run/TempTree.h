#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/LogKind.h"
#include "engine/RenameLog.h"

// A directory of its own under `base`, removed with everything in it when the
// object goes, however deep the tree has grown. Paths given to the helpers
// are relative to it, in UTF-8 or any other bytes.
class TTempTree {
 public:
  explicit TTempTree(const std::string& base = "/tmp");
  ~TTempTree();
  TTempTree(const TTempTree&) = delete;
  TTempTree& operator=(const TTempTree&) = delete;

  const std::string& Path() const { return FPath; }
  std::string At(const std::string& relative) const { return FPath + "/" + relative; }

  void MakeFile(const std::string& relative, const std::string& content = "") const;
  void MakeDir(const std::string& relative) const;
  std::string Read(const std::string& relative) const;
  // The names in a directory, sorted.
  std::vector<std::string> List(const std::string& relative = "") const;
  // Every path under the tree, relative to it, sorted: the whole tree's
  // names at a glance.
  std::vector<std::string> ListAll() const;
  // Every entry under a directory, however deep, as "path inode" and for a
  // file its content too, sorted: equal when the same entries bear the same
  // names byte for byte with the same contents.
  std::vector<std::string> Snapshot(const std::string& relative, bool inodes = true) const;

 private:
  std::string FPath;
};

// The log as UTF-8 texts and kinds, for comparing in one go.
std::vector<std::pair<std::string, TLogKind>> LogRows(const TRenameLog& log);

std::u16string U16(const std::string& utf8);

// For a child process that tests what permissions forbid, which root may do
// anyway: under root the tree, and the program's state (XDG_STATE_HOME),
// which is kept only where it is the user's own, are given to the user
// "nobody" and the process becomes that user. False when that failed.
bool DropRootKeepingTree(const TTempTree& tree);
