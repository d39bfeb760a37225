#include "ui/qt/TerminationRequest.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace {

// The handler may do next to nothing: it writes a byte into a pipe, which
// the event loop watches. Bytes written before the loop runs wait in it.
int gRequests[2] = {-1, -1};

void RequestCaught(int) {
  const int savedErrno = errno;
  const char byte = 0;
  // A full pipe holds requests enough already.
  [[maybe_unused]] const ssize_t written = write(gRequests[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

void CatchTerminationRequests() {
  if (pipe2(gRequests, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action = {};
  action.sa_handler = RequestCaught;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (sigaction(SIGTERM, &action, nullptr) != 0) {
    close(gRequests[0]);
    close(gRequests[1]);
    gRequests[0] = gRequests[1] = -1;
  }
}

void OnTerminationRequest(QObject* context, std::function<void()> ending) {
  if (gRequests[0] < 0) return;
  auto* notifier = new QSocketNotifier(gRequests[0], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [ending = std::move(ending)] {
    char bytes[64];
    while (read(gRequests[0], bytes, sizeof bytes) > 0) {
    }
    ending();
  });
}
