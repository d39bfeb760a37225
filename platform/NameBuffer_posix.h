#pragma once

#include <limits.h>

#include <cstring>

#include "NativeName.h"

// A name with the terminating NUL the system calls want, on the stack: no
// Linux file system takes a name longer than NAME_MAX bytes, so a longer one
// is refused here as the system would refuse it, and nothing is allocated
// for the hundreds of thousands of names a run passes along.
class TNameBuffer {
 public:
  // False when the name is too long, or holds a NUL, to name any entry.
  bool Set(TNativeNameView name) {
    if (name.size() > NAME_MAX || name.find('\0') != TNativeNameView::npos) return false;
    std::memcpy(FText, name.data(), name.size());
    FText[name.size()] = '\0';
    return true;
  }
  const char* c_str() const { return FText; }

 private:
  char FText[NAME_MAX + 1];
};
