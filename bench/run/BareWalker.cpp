#include "bench/run/BareWalker.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Written the way one would in C, to be the cheapest honest walker; the
// threads of several directories in flight need a little C++.
namespace {

struct TLetter {
  unsigned CodePoint;
  const char* Plain;
};

const TLetter kLetters[] = {
    {0xC1, "A"},   {0xC9, "E"},  {0xCD, "I"},  {0xD3, "O"},  {0xDA, "U"},  {0xDD, "Y"},
    {0xE1, "a"},   {0xE9, "e"},  {0xED, "i"},  {0xF3, "o"},  {0xFA, "u"},  {0xFD, "y"},
    {0x10C, "C"},  {0x10D, "c"}, {0x10E, "D"}, {0x10F, "d"}, {0x11A, "E"}, {0x11B, "e"},
    {0x147, "N"},  {0x148, "n"}, {0x158, "R"}, {0x159, "r"}, {0x160, "S"}, {0x161, "s"},
    {0x164, "T"},  {0x165, "t"}, {0x16E, "U"}, {0x16F, "u"}, {0x17D, "Z"}, {0x17E, "z"},
    {0x401, "Jo"}, {0x414, "D"}, {0x41B, "L"}, {0x41C, "M"}, {0x421, "S"}, {0x428, "S"},
    {0x430, "a"},  {0x432, "v"}, {0x435, "e"}, {0x43A, "k"}, {0x43B, "l"}, {0x43C, "m"},
    {0x43E, "o"},  {0x441, "s"}, {0x442, "t"}, {0x447, "c"}, {0x44C, ""},  {0x44F, "ja"},
};

// The plain name, or 0 when it equals the name.
int PlainName(const char* name, char* out, size_t outSize) {
  int changed = 0;
  size_t n = 0;
  for (const unsigned char* p = (const unsigned char*)name; *p;) {
    const char* plain = "?";
    char ascii[2] = {0, 0};
    if (*p < 0x80) {
      ascii[0] = (char)*p++;
      plain = ascii;
    } else {
      unsigned cp = 0;
      if ((*p & 0xE0) == 0xC0 && p[1]) {
        cp = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        p += 2;
      } else {
        ++p;
      }
      for (size_t i = 0; i < sizeof kLetters / sizeof kLetters[0]; ++i)
        if (kLetters[i].CodePoint == cp) plain = kLetters[i].Plain;
      changed = 1;
    }
    const size_t len = strlen(plain);
    if (n + len + 1 > outSize) return 0;
    memcpy(out + n, plain, len);
    n += len;
  }
  out[n] = 0;
  return changed;
}

// What one walk shares between its threads.
struct TShared {
  std::atomic<long> Files{0}, Dirs{0}, Failed{0};
  // The file system refused the flag that forbids replacing (FUSE): asked
  // once, never again.
  std::atomic<bool> Refused{false};
};

// The flag where the file system takes it; elsewhere the cheapest moves
// that never replace: a hard link and the old name removed, a directory
// moved onto an empty one made for it.
int MoveNoReplace(int dirFd, const char* name, const char* plain, int isDirectory,
                  TShared* shared) {
  if (!shared->Refused.load(std::memory_order_relaxed)) {
    if (renameat2(dirFd, name, dirFd, plain, RENAME_NOREPLACE) == 0) return 1;
    if (errno != EINVAL && errno != ENOSYS) return 0;
    shared->Refused = true;
  }
  if (!isDirectory)
    return linkat(dirFd, name, dirFd, plain, 0) == 0 && unlinkat(dirFd, name, 0) == 0;
  if (mkdirat(dirFd, plain, 0700) != 0) return 0;
  if (renameat(dirFd, name, dirFd, plain) == 0) return 1;
  unlinkat(dirFd, plain, AT_REMOVEDIR);
  return 0;
}

void RenameOne(int dirFd, const char* name, int isDirectory, TShared* shared) {
  char plain[1024];
  if (!PlainName(name, plain, sizeof plain)) return;
  if (!MoveNoReplace(dirFd, name, plain, isDirectory, shared))
    ++shared->Failed;
  else if (isDirectory)
    ++shared->Dirs;
  else
    ++shared->Files;
}

// The listing first: names packed one after another, each after its kind;
// 0 when the directory cannot be read.
char* ReadNames(int fd, size_t* size) {
  DIR* dir = fdopendir(dup(fd));
  if (!dir) return 0;
  size_t capacity = 4096;
  *size = 0;
  char* names = (char*)malloc(capacity);
  while (const struct dirent* e = readdir(dir)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    const size_t len = strlen(e->d_name) + 1;
    if (*size + len + 1 > capacity) names = (char*)realloc(names, capacity *= 2);
    // sshfs leaves the kind out of its listing.
    int isDirectory = e->d_type == DT_DIR;
    struct stat st;
    if (e->d_type == DT_UNKNOWN)
      isDirectory = fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    names[(*size)++] = isDirectory ? 'd' : 'f';
    memcpy(names + *size, e->d_name, len);
    *size += len;
  }
  closedir(dir);
  return names;
}

int OpenChild(int fd, const char* name) {
  return openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// One directory after another, depth first.
void Walk(int fd, TShared* shared) {
  size_t size;
  char* names = ReadNames(fd, &size);
  if (!names) return;
  for (size_t at = 0; at < size;) {
    const int isDirectory = names[at] == 'd';
    const char* name = names + at + 1;
    at += strlen(name) + 2;
    if (!isDirectory) {
      RenameOne(fd, name, 0, shared);
    } else if (name[0] != '.') {
      const int child = OpenChild(fd, name);
      if (child >= 0) {
        Walk(child, shared);
        close(child);
      }
      RenameOne(fd, name, 1, shared);
    }
  }
  free(names);
}

// Several directories in flight: a thread takes a directory, renames its
// files and hands its sub-directories on; a directory is renamed, in its
// parent, by the thread that finished the last of what it holds.
class TPool {
 public:
  TPool(int fd, TShared* shared) : FShared(shared) {
    FRoot.Fd = fd;
    FWaiting.push_back(&FRoot);
  }

  void Work() {
    for (;;) {
      TNode* node;
      {
        std::unique_lock lock(FMutex);
        FReady.wait(lock, [&] { return FDone || !FWaiting.empty(); });
        if (FWaiting.empty()) return;
        node = FWaiting.back();
        FWaiting.pop_back();
      }
      if (node->Fd < 0) node->Fd = OpenChild(node->Parent->Fd, node->Name.c_str());
      size_t size;
      char* names = node->Fd >= 0 ? ReadNames(node->Fd, &size) : 0;
      for (size_t at = 0; names && at < size;) {
        const int isDirectory = names[at] == 'd';
        const char* name = names + at + 1;
        at += strlen(name) + 2;
        if (!isDirectory) {
          RenameOne(node->Fd, name, 0, FShared);
        } else if (name[0] != '.') {
          ++node->Pending;
          std::lock_guard lock(FMutex);
          FWaiting.push_back(new TNode{node, name});
          FReady.notify_one();
        }
      }
      free(names);
      Finish(node);
    }
  }

 private:
  struct TNode {
    TNode* Parent = 0;
    std::string Name;
    int Fd = -1;
    std::atomic<int> Pending{1};  // its own files, and each sub-directory
  };

  void Finish(TNode* node) {
    while (node && --node->Pending == 0) {
      TNode* parent = node->Parent;
      if (!parent) {
        std::lock_guard lock(FMutex);
        FDone = true;
        FReady.notify_all();
        return;
      }
      if (node->Fd >= 0) close(node->Fd);
      RenameOne(parent->Fd, node->Name.c_str(), 1, FShared);
      delete node;
      node = parent;
    }
  }

  TShared* FShared;
  TNode FRoot;
  std::mutex FMutex;
  std::condition_variable FReady;
  std::vector<TNode*> FWaiting;
  bool FDone = false;
};

}  // namespace

TBareCounts BareWalk(const char* path, int inFlight) {
  TShared shared;
  const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 && inFlight <= 1) {
    Walk(fd, &shared);
  } else if (fd >= 0) {
    TPool pool(fd, &shared);
    std::vector<std::thread> threads;
    for (int i = 0; i < inFlight; ++i) threads.emplace_back([&] { pool.Work(); });
    for (std::thread& thread : threads) thread.join();
  }
  if (fd >= 0) close(fd);
  char* copy = strdup(path);
  const char* slash = strrchr(copy, '/');
  int parent = AT_FDCWD;
  const char* last = copy;
  if (slash) {
    copy[slash - copy] = 0;
    parent = open(slash == copy ? "/" : copy, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    last = slash + 1;
  }
  if (*last) RenameOne(parent, last, 1, &shared);
  if (parent != AT_FDCWD) close(parent);
  free(copy);
  return {shared.Files, shared.Dirs, shared.Failed};
}
