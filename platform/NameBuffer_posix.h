#pragma once

#include <limits.h>

#include <cstring>
#include <string>

#include "platform/NativeName.h"

// A name with the terminating NUL the system calls want. Names of up to
// NAME_MAX bytes lie on the stack, so nothing is allocated for the hundreds
// of thousands of names a run passes along; a longer one is still handed to
// the system, which judges it: exFAT and NTFS hold 255 UTF-16 units, up to
// 765 bytes of UTF-8.
class TNameBuffer {
 public:
  TNameBuffer() = default;
  TNameBuffer(const TNameBuffer&) = delete;
  TNameBuffer& operator=(const TNameBuffer&) = delete;

  // False when the name holds a NUL, which no name can.
  bool Set(TNativeNameView name) {
    if (name.find('\0') != TNativeNameView::npos) return false;
    if (name.size() > NAME_MAX) {
      FLong.assign(name);
      FText = FLong.data();
      return true;
    }
    std::memcpy(FShort, name.data(), name.size());
    FShort[name.size()] = '\0';
    FText = FShort;
    return true;
  }
  const char* c_str() const { return FText; }

 private:
  char FShort[NAME_MAX + 1];
  std::string FLong;
  const char* FText = FShort;
};
