// valtrin-bench: one rename run over a directory tree, timed.
//
//   valtrin-bench [--generate N] [--bare] [--log-memory] [valtrin-cli's arguments]
//
// The run is what valtrin-cli would do with the same arguments, read by its
// own parser: a preview of DIR, with -x the run, with --undo the undo of the
// last run; the rows are not printed. --generate first fills DIR with a
// reproducible tree of N files. --bare walks with the bare walker instead.
// --log-memory measures, after the run, the heap its log takes.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/run/BareWalker.h"
#include "bench/run/LogMemory.h"
#include "bench/run/TreeGenerator.h"
#include "cli/CommandLine.h"
#include "engine/RenameEngine.h"

namespace {

int Usage(const std::string& why = "") {
  if (!why.empty()) std::fprintf(stderr, "valtrin-bench: %s\n", why.c_str());
  std::fprintf(stderr,
               "usage: valtrin-bench [--generate N] [--bare] [--log-memory] "
               "[valtrin-cli's arguments]\n");
  return 2;
}

struct rusage ResourceUsage() {
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  return usage;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  unsigned long long generate = 0;
  bool bare = false, logMemory = false;
  std::vector<std::string> cliArgs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--generate" && i + 1 < argc)
      generate = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--bare")
      bare = true;
    else if (arg == "--log-memory")
      logMemory = true;
    else
      cliArgs.push_back(arg);
  }
  TCommandLine command;
  std::string why;
  if (!ParseCommandLine(cliArgs, TSay(TLanguage::English), command, why)) return Usage(why);
  if (command.Mode == TCliMode::Help || command.Mode == TCliMode::Version) return Usage();
  const bool undo = command.Mode == TCliMode::Undo;
  const bool preview = command.Mode == TCliMode::Preview;
  TRenameOptions options = command.Options;
  const std::string dir = command.Directory;
  if ((generate || bare) && dir.empty()) return Usage("--generate and --bare need a directory");

  if (generate) {
    const auto start = std::chrono::steady_clock::now();
    if (!GenerateTree(dir, generate)) return 1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("generated: %llu files in %.3f s\n", generate, took.count());
    // Otherwise the new tree's write-back falls into the timed walk, more
    // into some rounds than into others.
    ::sync();
  }

  long files, dirs, failures = 0;
  std::chrono::duration<double> took;
  struct rusage after;
  TLogMemory memory;
  const struct rusage before = ResourceUsage();
  const auto start = std::chrono::steady_clock::now();
  if (bare) {
    const TBareCounts counts = BareWalk(dir.c_str());
    files = counts.Files;
    dirs = counts.Dirs;
    failures = counts.Failed;
    took = std::chrono::steady_clock::now() - start;
    after = ResourceUsage();
  } else {
    TRenameEngine engine;
    if (undo)
      engine.UndoLastRun();
    else if (preview)
      engine.RunPreview(options);
    else
      engine.RunRename(options);
    files = engine.FileCount;
    dirs = engine.AdrCount;
    for (std::size_t i = 0; i < engine.Log().Count(); ++i)
      failures += engine.Log().Kind(i) == lkFailed;
    took = std::chrono::steady_clock::now() - start;
    after = ResourceUsage();
    if (logMemory) memory = MeasureLogMemory(engine, options);
  }

  std::printf("walker: %s\n", bare      ? "bare"
                              : preview ? "valtrin preview"
                              : undo    ? "valtrin undo"
                                        : "valtrin");
  std::printf("files renamed: %ld\n", files);
  std::printf("directories renamed: %ld\n", dirs);
  std::printf("failures: %ld\n", failures);
  std::printf("wall seconds: %.3f\n", took.count());
  // The machine's other work lengthens the wall time; the processor time
  // of the run alone is steadier for comparing walkers.
  std::printf("cpu seconds: %.3f user, %.3f system\n",
              Seconds(after.ru_utime) - Seconds(before.ru_utime),
              Seconds(after.ru_stime) - Seconds(before.ru_stime));
  std::printf("peak RSS: %ld KiB\n", after.ru_maxrss);
  if (logMemory) {
    std::printf("log rows: %zu\n", memory.Rows);
    std::printf("log heap bytes: %zu\n", memory.HeapBytes);
    std::printf("rows' whole paths, UTF-16 bytes: %zu\n", memory.PathBytes);
  }
  return 0;
}
