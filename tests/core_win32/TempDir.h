#pragma once

#include <string>
#include <vector>

// A directory of its own in the user's temporary folder, removed with
// everything in it when the object goes, however deep the tree has grown and
// whatever attributes its entries carry. Paths given to the helpers are
// relative to it and use "\".
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  // The plain form ("C:\...\valtrin-..."), as a user would type it.
  const std::wstring& Path() const { return FPath; }
  std::wstring At(const std::wstring& relative) const { return FPath + L"\\" + relative; }
  // The "\\?\" form, which reaches paths longer than MAX_PATH.
  std::wstring LongAt(const std::wstring& relative) const { return L"\\\\?\\" + At(relative); }

  void MakeFile(const std::wstring& relative, const std::string& content = "") const;
  void MakeDir(const std::wstring& relative) const;
  std::string Read(const std::wstring& relative) const;
  // The names in a directory, sorted by code unit.
  std::vector<std::wstring> List(const std::wstring& relative = L"") const;
  // Every path under the directory, relative to it, sorted; links are not
  // entered.
  std::vector<std::wstring> ListAll(const std::wstring& relative = L"") const;

 private:
  std::wstring FPath;
};

// Removes the entry at `longPath` ("\\?\" form), whatever it holds. A
// junction or a link is removed itself, never what it points to.
void RemoveTree(const std::wstring& longPath);
