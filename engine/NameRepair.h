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
// UTF-8 read as 1250 or 1252, or, on Linux, bytes that are not UTF-8 at all,
// among them what Debian's unzip writes for the 852 and 866 names of a zip
// made on MS-DOS or Windows' FAT side.
//
// A false repair is the worst fault there is: the name was right and is
// silently changed. So a name read as text is repaired only where it holds
// what real text of no language holds (controls, box drawing, a sign inside
// a word, a sign of mathematics or currency touching one, letters no one
// alphabet has together, small letters of two scripts in one word), and the
// repaired text is in the letters of one language, in letter pairs its
// words have, and in a letter case words are written in. Bytes that are not
// UTF-8, and UTF-8 read in a code page, are proof enough. The names of a
// directory usually share their history: the way most of them were garbled
// decides between readings that are equally good, and repairs names whose
// own evidence is weak when they do not read as words of any language as
// they are, or, where the directory is garbled as a whole, read far better
// along its way than as they are. Only the set of names counts, never their
// order, so a tree comes out the same on every run and on every system.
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
