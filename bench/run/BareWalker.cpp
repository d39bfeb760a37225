#include "bench/run/BareWalker.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Written the way one would in C, to be the cheapest honest walker.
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

void RenameOne(int dirFd, const char* name, int isDirectory, TBareCounts* counts) {
  char plain[1024];
  if (!PlainName(name, plain, sizeof plain)) return;
  if (renameat2(dirFd, name, dirFd, plain, RENAME_NOREPLACE) != 0)
    ++counts->Failed;
  else if (isDirectory)
    ++counts->Dirs;
  else
    ++counts->Files;
}

void Walk(int fd, TBareCounts* counts) {
  DIR* dir = fdopendir(dup(fd));
  if (!dir) return;
  // The listing first: names packed one after another, each after its kind.
  size_t size = 0, capacity = 4096;
  char* names = (char*)malloc(capacity);
  while (const struct dirent* e = readdir(dir)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    const size_t len = strlen(e->d_name) + 1;
    if (size + len + 1 > capacity) names = (char*)realloc(names, capacity *= 2);
    names[size++] = e->d_type == DT_DIR ? 'd' : 'f';
    memcpy(names + size, e->d_name, len);
    size += len;
  }
  closedir(dir);
  for (size_t at = 0; at < size;) {
    const int isDirectory = names[at] == 'd';
    const char* name = names + at + 1;
    at += strlen(name) + 2;
    if (!isDirectory) {
      RenameOne(fd, name, 0, counts);
    } else if (name[0] != '.') {
      const int child = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) {
        Walk(child, counts);
        close(child);
      }
      RenameOne(fd, name, 1, counts);
    }
  }
  free(names);
}

}  // namespace

TBareCounts BareWalk(const char* path) {
  TBareCounts counts;
  const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    Walk(fd, &counts);
    close(fd);
  }
  char* copy = strdup(path);
  const char* slash = strrchr(copy, '/');
  int parent = AT_FDCWD;
  const char* last = copy;
  if (slash) {
    copy[slash - copy] = 0;
    parent = open(slash == copy ? "/" : copy, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    last = slash + 1;
  }
  if (*last) RenameOne(parent, last, 1, &counts);
  if (parent != AT_FDCWD) close(parent);
  free(copy);
  return counts;
}
