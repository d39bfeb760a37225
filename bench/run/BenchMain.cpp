// valtrin-bench: one rename run over a directory tree, timed.
//
//   valtrin-bench [--generate N] [--bare [--in-flight N] | --preview] [--log-memory]
//                 [option flags] DIR
//   valtrin-bench --undo
//
// The run takes SubDir, RenameDir and UseTable, masks "*.*" and the default
// table; the flags change that. --generate first fills DIR with a
// reproducible tree of N files. --bare walks with the bare walker instead,
// --in-flight N of its directories at once;
// --preview runs the preview of the run, which moves nothing. --log-memory
// measures, after the run, the heap its log takes. --undo gives the entries
// the last run renamed (its journal) their old names back, as the window
// does: the journal read for the question, then the undo on that reading.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/run/BareWalker.h"
#include "bench/run/LogMemory.h"
#include "bench/run/TreeGenerator.h"
#include "engine/RenameEngine.h"
#include "platform/NativeName.h"

namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: valtrin-bench [--generate N] [--bare [--in-flight N] | --preview] [--log-memory]\n"
      "                     [flags] DIR\n"
      "       valtrin-bench --undo\n"
      "flags: --no-subdir --no-renamedir --no-table --replace-space --non-alphanum\n"
      "       --remove-underline --replace-underline --remove-space --upper --lower\n"
      "       --dash --masks TEXT\n");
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
  TRenameOptions options = TRenameOptions::Defaults();
  options.SubDir = options.RenameDir = options.UseTable = true;
  unsigned long long generate = 0;
  bool bare = false, preview = false, logMemory = false, undo = false;
  int inFlight = 1;
  std::string dir;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--generate" && hasValue)
      generate = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--in-flight" && hasValue)
      inFlight = std::atoi(argv[++i]);
    else if (arg == "--masks" && hasValue)
      options.Masks = DecodeName(argv[++i]);
    else if (arg == "--bare")
      bare = true;
    else if (arg == "--preview")
      preview = true;
    else if (arg == "--undo")
      undo = true;
    else if (arg == "--log-memory")
      logMemory = true;
    else if (arg == "--no-subdir")
      options.SubDir = false;
    else if (arg == "--no-renamedir")
      options.RenameDir = false;
    else if (arg == "--no-table")
      options.UseTable = false;
    else if (arg == "--replace-space")
      options.ReplaceSpace = true;
    else if (arg == "--non-alphanum")
      options.NonAlphaNum = true;
    else if (arg == "--remove-underline")
      options.RemoveUnderline = true;
    else if (arg == "--replace-underline")
      options.ReplaceUnderline = true;
    else if (arg == "--remove-space")
      options.RemoveSpace = true;
    else if (arg == "--upper")
      options.ToUpperCase = true;
    else if (arg == "--lower")
      options.ToLowerCase = true;
    else if (arg == "--dash")
      options.ReplaceChar = 1;
    else if (arg.starts_with("--") || !dir.empty())
      return Usage();
    else
      dir = arg;
  }
  if (dir.empty() != undo) return Usage();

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
  std::chrono::duration<double> took, read{};
  struct rusage after;
  TLogMemory memory;
  const struct rusage before = ResourceUsage();
  const auto start = std::chrono::steady_clock::now();
  if (bare) {
    const TBareCounts counts = BareWalk(dir.c_str(), inFlight);
    files = counts.Files;
    dirs = counts.Dirs;
    failures = counts.Failed;
    took = std::chrono::steady_clock::now() - start;
    after = ResourceUsage();
  } else {
    options.Path = DecodeName(dir);
    TRenameEngine engine;
    if (undo) {
      TUndo lastRun;
      lastRun.Read();
      read = std::chrono::steady_clock::now() - start;
      engine.UndoLastRun(lastRun);
    } else if (preview)
      engine.RunPreview(options);
    else
      engine.RunRename(options);
    files = engine.FileCount();
    dirs = engine.AdrCount();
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
  if (undo) std::printf("of which the journal's reading: %.3f\n", read.count());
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
