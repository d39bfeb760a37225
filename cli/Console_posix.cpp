#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/Console.h"

namespace {

std::atomic<bool> GStopSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnStopSignal(int) { GStopSignalled.store(true, std::memory_order_relaxed); }

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // A system call the signal breaks into is made again: the run itself
  // decides where it stops.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopSignalled() { return GStopSignalled.load(std::memory_order_relaxed); }

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

int main(int argc, char** argv) {
  // A reader that went away (a pipe into head) is told by write's error,
  // not by a signal that would end the run midway.
  ::signal(SIGPIPE, SIG_IGN);
  return RunCli(std::vector<TNativeName>(argv + 1, argv + argc));
}
