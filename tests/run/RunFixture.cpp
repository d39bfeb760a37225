/*
 * These helpers build and judge what the run tests need: a listing that shows whether a preview
 * touched the tree, the opening records of a journal, and a command killed at a chosen system
 * call.
 */
#include "tests/run/RunFixture.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/NativeName.h"
#include "tests/run/PreviewCheck.h"

namespace {

// Every path under `top` with its inode number, sorted; empty when there is
// no such directory.
std::vector<std::string> Snapshot(const std::string& top) {
  std::vector<std::string> paths;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(top, error), end; !error && it != end;
       it.increment(error)) {
    struct stat st {};
    ::lstat(it->path().c_str(), &st);
    // The inode number betrays a file replaced by another of the same name, which the path alone
    // would hide.
    paths.push_back(it->path().string() + " " + std::to_string(st.st_ino));
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

void RunFixture::PreviewThenRun(const TRenameOptions& options) {
  // Without this, "/t/r/" would have the parent "/t/r", and a rename of "r" itself would escape
  // the snapshot.
  std::string top = EncodeName(options.Path);
  while (top.size() > 1 && top.back() == '/') top.pop_back();
  top = std::filesystem::path(top).parent_path().string();
  ::PreviewThenRun(Engine, options, [&] { return Snapshot(top); });
}

void RunFixture::StartJournalOfOne(TRecordWriter& out, const std::string& oldName,
                                   const std::string& newName, const std::string& at) const {
  TDirectory dir;
  // A failed ASSERT leaves only this function, not the caller; `out` then has no record yet, as
  // all writing is at the end.
  ASSERT_TRUE(dir.Open(U16(Tree.At("d"))));
  TJournalDir record;
  record.Path = U16(Tree.At("d"));
  ASSERT_TRUE(dir.Identity(record.Id));
  std::vector<TJournalEntry> plan(1);
  plan[0].OldName = oldName;
  plan[0].NewName = newName;
  TEntryInfo info;
  ASSERT_TRUE(dir.Identify(at, info));
  plan[0].Id = info.Id;
  const auto now = std::chrono::system_clock::now();
  plan[0].SeenBy = Nanoseconds(now);
  WriteStart(out, now);
  WriteDirectory(out, record);
  WritePlan(out, 0, plan);
}

bool RunFixture::KilledOnEntering(const std::string& command, const std::string& call, int k) {
  const int status =
      std::system(("strace -f -qq -o /dev/null -e trace=" + call + " -e inject=" + call +
                   ":signal=KILL:when=" + std::to_string(k) + " " + command)
                      .c_str());
  // Any exit status but 0 counts as killed, so `command` must return 0 when it ends whole.
  return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}
