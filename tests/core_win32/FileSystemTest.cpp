#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RenameEngine.h"
#include "engine/RunJournal.h"
#include "tests/core_win32/TempDir.h"
#include "tests/run/PreviewCheck.h"
#include "tests/support/StateSandbox.h"
#include "ui/window/LogList.h"

// Rename runs on real directories of the Windows file system, where names
// are compared without regard to letter case, entries carry hidden and
// system attributes, and links come as junctions and symbolic links.

namespace {

using Names = std::vector<std::wstring>;
using Rows = std::vector<std::pair<std::wstring, TLogKind>>;

std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// The log sorted, since the order of a listing is the file system's.
Rows SortedRows(const TRenameLog& log) {
  Rows rows;
  for (std::size_t i = 0; i < log.Count(); ++i) {
    const std::u16string text = LogRowText(log, i);
    rows.emplace_back(std::wstring(text.begin(), text.end()), log.Kind(i));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

class WindowsFileSystem : public ::testing::Test {
 protected:
  // The settings a user would pick to tidy a whole collection: the default
  // table, masks "*.*", sub-directories walked and renamed.
  TRenameOptions Options(const std::wstring& relative) const {
    TRenameOptions options = TRenameOptions::Defaults();
    options.Path = U16(Dir.At(relative));
    options.SubDir = true;
    options.RenameDir = true;
    options.UseTable = true;
    return options;
  }

  // The run, after a preview that must foretell it (PreviewCheck.h).
  void PreviewThenRun(const TRenameOptions& options, const TTempDir& dir) {
    ::PreviewThenRun(Engine, options, [&] { return dir.ListAll(); });
  }

  TTempDir Dir;
  TRenameEngine Engine;
};

}  // namespace

// The file system finds "c.txt" under "C.TXT" too: either way the entry that
// already bears the name keeps it and its content, and the other one fails.
TEST_F(WindowsFileSystem, NeverReplacesAnEntryThatBearsTheNewName) {
  struct Case {
    const wchar_t* Existing;
    const wchar_t* Renamed;
  };
  for (const Case c : {Case{L"c.txt", L"č.txt"}, Case{L"c.txt", L"Č.TXT"}, Case{L"Sub", L"šub"}}) {
    SCOPED_TRACE(testing::Message() << c.Renamed);
    TTempDir dir;
    dir.MakeDir(L"r");
    dir.MakeFile(std::wstring(L"r\\") + c.Existing, "old");
    dir.MakeFile(std::wstring(L"r\\") + c.Renamed, "new");
    TRenameOptions options = Options(L"r");
    options.Path = U16(dir.At(L"r"));
    options.UseTable = false;
    PreviewThenRun(options, dir);

    Names expected{c.Existing, c.Renamed};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.List(L"r"), expected);
    EXPECT_EQ(dir.Read(std::wstring(L"r\\") + c.Existing), "old");
    EXPECT_EQ(dir.Read(std::wstring(L"r\\") + c.Renamed), "new");
    EXPECT_EQ(SortedRows(Engine.Log()), (Rows{{dir.At(L"r\\") + c.Renamed, lkFailed}}));
    EXPECT_EQ(Engine.FileCount(), 0);
  }
}

// Names fold in letter case here: two new names in two spellings take one
// name, and a name that an earlier rename frees may be taken in the other
// spelling. The preview must foretell each as the run makes it, in whatever
// order the directory lists them.
TEST_F(WindowsFileSystem, PreviewForetellsNamesTakenAndFreedInEitherSpelling) {
  struct Case {
    const char* What;
    Names Files;
    std::vector<std::u16string> Table;
  };
  const Case cases[] = {
      {"two new names in two spellings", {L"Č.txt", L"ć.TXT"}, {}},
      {"a name freed, taken in the other spelling", {L"k.txt", L"q.txt"}, {u"k=d", u"q=K"}},
      {"a name taken in the other spelling", {L"A.TXT", L"á.txt"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TTempDir dir;
    dir.MakeDir(L"r");
    for (const std::wstring& name : c.Files) dir.MakeFile(L"r\\" + name);
    TRenameOptions options = Options(L"r");
    options.Path = U16(dir.At(L"r"));
    options.RenameDir = false;
    options.UseTable = !c.Table.empty();
    if (options.UseTable) options.Table = c.Table;
    PreviewThenRun(options, dir);
  }
}

// A change of letter case alone is an ordinary rename, for files and for a
// directory with its contents, although the file system calls the new name
// taken by the entry itself.
TEST_F(WindowsFileSystem, RenamesByLetterCaseAlone) {
  Dir.MakeDir(L"r");
  Dir.MakeDir(L"r\\sub");
  Dir.MakeFile(L"r\\sub\\photo.jpg", "jpg");
  Dir.MakeFile(L"r\\notes.txt", "txt");
  TRenameOptions options = Options(L"r");
  options.ToUpperCase = true;
  PreviewThenRun(options, Dir);

  EXPECT_EQ(Dir.List(), Names{L"R"});
  EXPECT_EQ(Dir.List(L"R"), (Names{L"NOTES.TXT", L"SUB"}));
  EXPECT_EQ(Dir.List(L"R\\SUB"), Names{L"PHOTO.JPG"});
  EXPECT_EQ(Dir.Read(L"R\\SUB\\PHOTO.JPG"), "jpg");
  EXPECT_EQ(SortedRows(Engine.Log()), (Rows{{Dir.At(L"r"), lkDirRenamed},
                                            {Dir.At(L"r\\notes.txt"), lkFileRenamed},
                                            {Dir.At(L"r\\sub"), lkDirRenamed},
                                            {Dir.At(L"r\\sub\\photo.jpg"), lkFileRenamed}}));
  EXPECT_EQ(Engine.FileCount(), 2);
  EXPECT_EQ(Engine.AdrCount(), 2);
}

// Undo gives every entry its old name back, a change of letter case alone
// included, and leaves alone what the run could not rename. The journal is
// kept in the test's own directory.
TEST_F(WindowsFileSystem, UndoGivesBackWhatTheRunRenamed) {
  Dir.MakeDir(L"state");
  const TStateSandbox state(Dir.At(L"state"));
  Dir.MakeDir(L"Čaj");
  Dir.MakeDir(L"Čaj\\Šálek");
  Dir.MakeFile(L"Čaj\\Šálek\\Žluťoučký.txt", "1");
  Dir.MakeFile(L"Čaj\\notes.txt", "2");
  Dir.MakeFile(L"Čaj\\á.txt", "5");
  Dir.MakeFile(L"Čaj\\A.TXT", "taken");
  const Names before = Dir.ListAll(L"Čaj");
  TRenameOptions options = Options(L"Čaj");
  options.ToUpperCase = true;
  Engine.RunRename(options);
  ASSERT_EQ(Engine.FileCount(), 2);
  ASSERT_EQ(Engine.AdrCount(), 2);
  ASSERT_TRUE(LastRunToUndo());
  EXPECT_EQ(LastRunToUndo()->FileCount, 2);

  TRenameEngine undo;
  undo.UndoLastRun();
  EXPECT_EQ(undo.FileCount(), 2);
  EXPECT_EQ(undo.AdrCount(), 2);
  EXPECT_EQ(Dir.ListAll(L"Čaj"), before);
  EXPECT_EQ(Dir.Read(L"Čaj\\Šálek\\Žluťoučký.txt"), "1");
  EXPECT_EQ(Dir.Read(L"Čaj\\á.txt"), "5");
  EXPECT_EQ(Dir.Read(L"Čaj\\A.TXT"), "taken");
  EXPECT_FALSE(LastRunToUndo());
}

// Each name here would change into one that Windows refuses or that only the
// "\\?\" form could create, beyond the reach of Explorer and most programs.
// The entry stays as it is, the failure is logged, and nothing else appears.
TEST_F(WindowsFileSystem, RefusesNamesWindowsCannotHold) {
  struct Case {
    const char* What;
    std::wstring Name;
    std::vector<std::u16string> Table;
    bool ReplaceUnderline = false;
  };
  const Case cases[] = {
      {"character without ASCII counterpart", L"日本.txt", {}},
      {"colon from a table row", L"a#b.txt", {u"#=:"}},
      {"backslash from a table row", L"a#b.txt", {u"#=\\"}},
      {"trailing space", L"kůň_", {}, true},
      {"trailing dot", L"kůň#", {u"#=."}},
      {"device name", L"nůl.txt", {}},
      {"device name with a digit", L"čom1", {}},
      {"longer than a name may be", std::wstring(250, L'a') + L"ž", {u"ž=zzzzzzzzzz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TTempDir dir;
    dir.MakeDir(L"r");
    dir.MakeFile(L"r\\" + c.Name, "kept");
    TRenameOptions options = Options(L"r");
    options.Path = U16(dir.At(L"r"));
    options.RenameDir = false;
    options.ReplaceUnderline = c.ReplaceUnderline;
    if (!c.Table.empty()) options.Table = c.Table;
    PreviewThenRun(options, dir);

    EXPECT_EQ(dir.List(L"r"), Names{c.Name});
    EXPECT_EQ(dir.Read(L"r\\" + c.Name), "kept");
    EXPECT_EQ(SortedRows(Engine.Log()), (Rows{{dir.At(L"r\\" + c.Name), lkFailed}}));
  }
}

// The chosen directory is renamed last, in its parent, whichever delimiter
// the path was typed with; with a delimiter at the end it keeps its name.
TEST_F(WindowsFileSystem, OffersTheChosenDirectoryWhicheverDelimiterIsTyped) {
  struct Case {
    const char* What;
    bool Slashes;
    bool TrailingDelimiter;
    const wchar_t* Kept;
  };
  for (const Case c :
       {Case{"backslashes", false, false, L"reka"}, Case{"slashes", true, false, L"reka"},
        Case{"delimiter at the end", false, true, L"řeka"}}) {
    SCOPED_TRACE(c.What);
    TTempDir dir;
    dir.MakeDir(L"řeka");
    dir.MakeFile(L"řeka\\ryba.txt");
    std::wstring path = dir.At(L"řeka");
    if (c.TrailingDelimiter) path += L'\\';
    if (c.Slashes) std::replace(path.begin(), path.end(), L'\\', L'/');
    TRenameOptions options = Options(L"");
    options.Path = U16(path);
    PreviewThenRun(options, dir);

    EXPECT_EQ(dir.List(), Names{c.Kept});
    EXPECT_EQ(dir.List(c.Kept), Names{L"ryba.txt"});
    const Rows expected = c.TrailingDelimiter ? Rows{} : Rows{{path, lkDirRenamed}};
    EXPECT_EQ(SortedRows(Engine.Log()), expected);
  }
}

// A tree deeper than MAX_PATH characters is walked and renamed all the way
// down, and may be chosen itself.
TEST_F(WindowsFileSystem, WalksTreesDeeperThanMaxPath) {
  const std::wstring level(40, L'ř');
  std::wstring deep = L"r";
  Dir.MakeDir(deep);
  for (int i = 0; i < 8; ++i) {
    deep += L"\\" + level;
    Dir.MakeDir(deep);
  }
  Dir.MakeFile(deep + L"\\žába.txt", "deep");
  ASSERT_GT(Dir.At(deep).size(), static_cast<std::size_t>(MAX_PATH));

  PreviewThenRun(Options(L"r"), Dir);
  std::wstring renamed = L"r";
  for (int i = 0; i < 8; ++i) renamed += L"\\" + std::wstring(40, L'r');
  EXPECT_EQ(Dir.List(renamed), Names{L"zaba.txt"});
  EXPECT_EQ(Dir.Read(renamed + L"\\zaba.txt"), "deep");
  EXPECT_EQ(Engine.FileCount(), 1);
  EXPECT_EQ(Engine.AdrCount(), 8);

  Dir.MakeFile(renamed + L"\\čáp.txt");
  TRenameOptions options = Options(renamed);
  PreviewThenRun(options, Dir);
  EXPECT_EQ(Dir.List(renamed), (Names{L"cap.txt", L"zaba.txt"}));
  EXPECT_EQ(SortedRows(Engine.Log()), (Rows{{Dir.At(renamed + L"\\čáp.txt"), lkFileRenamed}}));
}

// Hidden, system and read-only entries are renamed like any other and keep
// their attributes; so is a name without an extension, which "*.*" matches on
// Windows.
TEST_F(WindowsFileSystem, RenamesHiddenSystemAndReadOnlyEntries) {
  struct Case {
    const wchar_t* Name;
    const wchar_t* NewName;
    DWORD Attributes;
  };
  const Case cases[] = {
      {L"skrytý.txt", L"skryty.txt", FILE_ATTRIBUTE_HIDDEN},
      {L"systémový.dat", L"systemovy.dat", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN},
      {L"jen ke čtení.txt", L"jen ke cteni.txt", FILE_ATTRIBUTE_READONLY},
      {L"přečti mě", L"precti me", FILE_ATTRIBUTE_ARCHIVE},
  };
  Dir.MakeDir(L"r");
  Dir.MakeDir(L"r\\skrytá složka");
  ASSERT_TRUE(SetFileAttributesW(Dir.LongAt(L"r\\skrytá složka").c_str(), FILE_ATTRIBUTE_HIDDEN));
  Rows expectedRows{{Dir.At(L"r\\skrytá složka"), lkDirRenamed}};
  std::vector<DWORD> attributes;
  for (const Case& c : cases) {
    const std::wstring name = std::wstring(L"r\\skrytá složka\\") + c.Name;
    Dir.MakeFile(name, "x");
    ASSERT_TRUE(SetFileAttributesW(Dir.LongAt(name).c_str(), c.Attributes));
    attributes.push_back(GetFileAttributesW(Dir.LongAt(name).c_str()));
    ASSERT_EQ(attributes.back() & c.Attributes, c.Attributes) << "the file system dropped them";
    expectedRows.emplace_back(Dir.At(name), lkFileRenamed);
  }
  PreviewThenRun(Options(L"r"), Dir);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::wstring renamed = std::wstring(L"r\\skryta slozka\\") + cases[i].NewName;
    EXPECT_EQ(GetFileAttributesW(Dir.LongAt(renamed).c_str()), attributes[i]) << renamed;
  }
  std::sort(expectedRows.begin(), expectedRows.end());
  EXPECT_EQ(SortedRows(Engine.Log()), expectedRows);
}

namespace {

// A directory junction at `link` to `target` (both "\\?\" paths), made the
// way "mklink /J" makes one. False where the file system has no junctions.
bool MakeJunction(const std::wstring& link, const std::wstring& target) {
  if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
  const HANDLE handle =
      CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // The mount point reparse buffer: tag, sizes, then the NT path of the
  // target and its printable form, each ending in a NUL.
  const std::wstring substitute = L"\\??\\" + target.substr(4);
  const std::wstring print = target.substr(4);
  const WORD substituteBytes = static_cast<WORD>(substitute.size() * 2);
  const WORD printBytes = static_cast<WORD>(print.size() * 2);
  std::vector<BYTE> buffer(20 + substituteBytes + printBytes + 4);
  auto put = [&buffer](std::size_t at, const void* data, std::size_t size) {
    std::memcpy(buffer.data() + at, data, size);
  };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  const WORD dataLength = static_cast<WORD>(buffer.size() - 8), zero = 0,
             printOffset = static_cast<WORD>(substituteBytes + 2);
  put(0, &tag, 4);
  put(4, &dataLength, 2);
  put(6, &zero, 2);
  put(8, &zero, 2);
  put(10, &substituteBytes, 2);
  put(12, &printOffset, 2);
  put(14, &printBytes, 2);
  put(16, substitute.data(), substituteBytes);
  put(16 + printOffset, print.data(), printBytes);
  DWORD returned = 0;
  const BOOL made =
      DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(),
                      static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
  CloseHandle(handle);
  if (!made) RemoveDirectoryW(link.c_str());
  return made;
}

bool IsReparsePoint(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

// A link to a directory elsewhere is renamed as the directory Explorer shows,
// but never entered: what it points to stays as it is.
TEST_F(WindowsFileSystem, RenamesLinksWithoutFollowingThem) {
  Dir.MakeDir(L"venku");
  Dir.MakeFile(L"venku\\žluťák.txt", "outside");
  Dir.MakeDir(L"r");
  struct Link {
    const wchar_t* Name;
    const wchar_t* NewName;
  };
  std::vector<Link> made;
  // A symbolic link needs Developer Mode or the right to make one; a
  // junction needs neither.
  if (CreateSymbolicLinkW(
          Dir.LongAt(L"r\\symbolický").c_str(), Dir.LongAt(L"venku").c_str(),
          SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
      IsReparsePoint(Dir.LongAt(L"r\\symbolický")))
    made.push_back({L"symbolický", L"symbolicky"});
  if (MakeJunction(Dir.LongAt(L"r\\spojení"), Dir.LongAt(L"venku")) &&
      IsReparsePoint(Dir.LongAt(L"r\\spojení")))
    made.push_back({L"spojení", L"spojeni"});
  if (made.empty())
    GTEST_SKIP() << "this file system makes neither symbolic links nor junctions (so far Wine "
                    "has no reparse points: CreateSymbolicLinkW reports success and makes "
                    "nothing, FSCTL_SET_REPARSE_POINT is not supported)";

  PreviewThenRun(Options(L"r"), Dir);
  Names names;
  Rows rows;
  for (const Link& link : made) {
    names.push_back(link.NewName);
    rows.emplace_back(Dir.At(L"r\\") + link.Name, lkDirRenamed);
    EXPECT_TRUE(IsReparsePoint(Dir.LongAt(L"r\\") + link.NewName)) << link.NewName;
  }
  std::sort(names.begin(), names.end());
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(Dir.List(L"r"), names);
  EXPECT_EQ(Dir.List(L"venku"), Names{L"žluťák.txt"});
  EXPECT_EQ(SortedRows(Engine.Log()), rows);
}

// A folder on a local drive is no share: a run there goes one directory
// after another.
TEST_F(WindowsFileSystem, TellsALocalDriveFromAShare) {
  TDirectory dir;
  ASSERT_TRUE(dir.Open(U16(Dir.Path())));
  EXPECT_FALSE(dir.OnNetworkFileSystem());
}
