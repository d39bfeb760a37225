#pragma once

#include <limits.h>

#include <cstring>

#include "NativeName.h"

// A name with the terminating NUL the system calls want, on the stack, so
// that nothing is allocated for the hundreds of thousands of names a run
// passes along. No Linux file system takes a name longer than NAME_MAX
// bytes, which bounds the room needed.
class TNameBuffer {
 public:
  // False when the name does not fit, or holds a NUL, which would cut it
  // short and so address another entry. New names have been checked before
  // (NewNameCheck.h); this guards the buffer.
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
