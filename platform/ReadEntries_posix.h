#pragma once

#include <dirent.h>
#include <unistd.h>

// Calls visit(const dirent&) for every entry of the directory open as `fd`,
// "." and ".." included, until it returns false. False when the directory
// cannot be read.
template <typename TVisit>
bool ReadEntries(int fd, TVisit visit) {
  // A duplicate shares the read position with fd, hence the rewind; unlike
  // opening "." again it needs no search permission on the directory.
  const int dupFd = ::dup(fd);
  if (dupFd < 0) return false;
  DIR* dir = ::fdopendir(dupFd);
  if (!dir) {
    ::close(dupFd);
    return false;
  }
  ::rewinddir(dir);
  while (const dirent* e = ::readdir(dir))
    if (!visit(*e)) break;
  ::closedir(dir);
  return true;
}
