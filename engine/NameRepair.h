#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One name of a directory as the repair sees it: its text, and for a Linux
// name that is not UTF-8 its bytes as well.
struct TRepairInput {
  std::u16string_view Text;
  std::string_view Bytes;  // not empty: the name is not UTF-8
};

// Recognises garbled names and restores the text they were meant to be.
// A name gets garbled when its bytes are read in a code page other than the
// one they were written in: Central European (852, 1250, ISO-8859-2) and
// Russian (866, 1251, KOI8-R) names read as 437, 850, 1252 or ISO-8859-1,
// UTF-8 read as 1250 or 1252, or, on Linux, bytes that are not UTF-8 at all.
//
// A name is repaired only on strong evidence: the garbled text holds signs
// that never touch a letter in real text, letters of different scripts in
// one word, letters no one language has together, or bytes that are not
// UTF-8; and the repaired text is in the letters of one language, letter
// pairs that language's words have included. Real text in any language
// stays as it is. The names of a directory usually share their history, so
// the way most of them were garbled decides between readings that are
// equally good, and repairs the names whose own evidence is weak. Only the
// set of names counts, never their order, so a tree comes out the same on
// every run and on every system.
class TNameRepair {
 public:
  // Studies the names of one directory. Cheap when no name is garbled.
  void Study(const std::vector<TRepairInput>& names);
  // After Study: what names[i] was meant to be, or nullptr when it stays as
  // found (it is not garbled, or a name that is not UTF-8 was not
  // recognised).
  const std::u16string* Repaired(std::size_t i) const;

 private:
  struct TFinding;
  std::vector<std::int32_t> FSlot;  // per name: index into FFound, or -1
  std::vector<std::u16string> FFound;
};
