// valtrin-delay-relay TARGET_PORT DELAY_MICROSECONDS PORT_FILE
//
// A share across a network, made on one machine: listens on 127.0.0.1 on a
// port of its own choosing, and relays each connection to TARGET_PORT on
// 127.0.0.1, every chunk read passed on DELAY_MICROSECONDS after it came, in
// each direction. Chunks keep their order and follow one another as closely
// as they came: a peer that sends several requests before the first answer
// pays one delay for them all, as on a real line. Once it listens it goes to
// the background and writes "PID PORT" into PORT_FILE; it ends on SIGTERM.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

void NoDelay(int fd) {
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

void QuickAck(int fd) {
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
}

// One direction of a connection: a reader takes chunks as they come, a
// writer passes each on once its time is due. An empty chunk is the end.
class TDelayedPipe {
 public:
  TDelayedPipe(int from, int to, std::chrono::microseconds delay)
      : FFrom(from), FTo(to), FDelay(delay) {}

  void Read() {
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const ssize_t got = ::read(FFrom, buffer.data(), buffer.size());
      const auto due = TClock::now() + FDelay;
      // Acknowledged at once, as the peer across a line would answer: an
      // acknowledgement held back (40 ms) would stall a sender that waits
      // for it before its next small write (Nagle), as ssh does.
      QuickAck(FFrom);
      std::lock_guard lock(FMutex);
      FChunks.push_back({due, got > 0 ? std::string(buffer.data(), static_cast<std::size_t>(got))
                                      : std::string()});
      FReady.notify_one();
      if (got <= 0) return;
    }
  }

  void Write() {
    for (;;) {
      TChunk chunk;
      {
        std::unique_lock lock(FMutex);
        FReady.wait(lock, [&] { return !FChunks.empty(); });
        chunk = std::move(FChunks.front());
        FChunks.pop_front();
      }
      std::this_thread::sleep_until(chunk.Due);
      if (chunk.Bytes.empty()) break;
      std::size_t sent = 0;
      while (sent < chunk.Bytes.size()) {
        const ssize_t put = ::write(FTo, chunk.Bytes.data() + sent, chunk.Bytes.size() - sent);
        if (put <= 0) break;
        sent += static_cast<std::size_t>(put);
      }
      if (sent < chunk.Bytes.size()) break;
    }
    ::shutdown(FTo, SHUT_WR);
    ::shutdown(FFrom, SHUT_RD);
  }

 private:
  struct TChunk {
    TClock::time_point Due;
    std::string Bytes;
  };
  const int FFrom, FTo;
  const std::chrono::microseconds FDelay;
  std::mutex FMutex;
  std::condition_variable FReady;
  std::deque<TChunk> FChunks;
};

void Relay(int client, int targetPort, std::chrono::microseconds delay) {
  const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in target = Loopback(targetPort);
  if (server < 0 ||
      ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
    ::close(client);
    if (server >= 0) ::close(server);
    return;
  }
  NoDelay(client);
  NoDelay(server);
  TDelayedPipe up(client, server, delay), down(server, client, delay);
  std::thread threads[] = {std::thread([&] { up.Read(); }), std::thread([&] { up.Write(); }),
                           std::thread([&] { down.Read(); }), std::thread([&] { down.Write(); })};
  for (std::thread& thread : threads) thread.join();
  ::close(client);
  ::close(server);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s TARGET_PORT DELAY_MICROSECONDS PORT_FILE\n", argv[0]);
    return 2;
  }
  const int targetPort = std::atoi(argv[1]);
  const std::chrono::microseconds delay(std::atol(argv[2]));
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) ||
      ::listen(listener, 16) ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length)) {
    std::perror("valtrin-delay-relay");
    return 1;
  }
  const pid_t child = ::fork();
  if (child < 0) return 1;
  if (child > 0) {
    FILE* file = std::fopen(argv[3], "w");
    if (!file) return 1;
    std::fprintf(file, "%d %d\n", static_cast<int>(child), ntohs(address.sin_port));
    return std::fclose(file) == 0 ? 0 : 1;
  }
  ::setsid();
  const int null = ::open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
  for (;;) {
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) std::thread(Relay, client, targetPort, delay).detach();
  }
}
