/*
 * Puts rename outcomes and journal faults into readable words, in the language held by say. For
 * these, Czech comes from the text functions under ui/window and is converted from UTF-16 to
 * UTF-8, while English is written out here in switches over the same enumerations. A new
 * enumerator therefore needs English words here besides the Czech ones there.
 */
#include "cli/ReasonText.h"

#include "engine/RunJournal.h"
#include "platform/PathDelimiter.h"
#include "text/TextHelpers.h"
#include "ui/window/OutcomeText.h"
#include "ui/window/StateFaultText.h"

namespace {

// None, or an outcome with no case here, gives an empty string, as OutcomeCode does.
std::string EnglishOutcome(TRenameOutcome outcome) {
  switch (outcome) {
    case TRenameOutcome::None:
      break;
    case TRenameOutcome::NamesNoEntry:
      return "the name is empty, . or ..";
    case TRenameOutcome::HoldsCharacterWindowsRefuses:
      return "a character Windows does not allow in a name";
    case TRenameOutcome::HidesEntry:
      return "a leading dot would hide the entry";
    case TRenameOutcome::EndsInDotOrSpace:
      return "the name ends in a dot or a space";
    case TRenameOutcome::IsDeviceName:
      return "a device name reserved by Windows";
    case TRenameOutcome::DirectoryNotOpen:
      return "the directory cannot be opened";
    case TRenameOutcome::DirectoryNotWritable:
      return "the directory cannot be written to";
    case TRenameOutcome::NameTooLong:
      return "the name is too long";
    case TRenameOutcome::MovesNoDirectories:
      return "the directory's file system does not rename directories";
    case TRenameOutcome::IsMountPoint:
      return "the directory is a mount point";
    case TRenameOutcome::NameTaken:
      return "the name already exists";
    case TRenameOutcome::DirectoryNotFound:
      return "directory not found";
    case TRenameOutcome::DirectoryUnreadable:
      return "the directory cannot be read";
  }
  return {};
}

std::string EnglishStateFault(TStateFault fault) {
  const std::string place = Utf16ToUtf8(StateDirectoryShown());
  // Both paths are put together before the switch, though only some cases name them. The delimiter
  // is one UTF-16 unit, so it is made a string and converted like the directory.
  const std::string setAside =
      place + Utf16ToUtf8(std::u16string(1, kPathDelimiter)) + kSetAsideJournalName;
  switch (fault) {
    case TStateFault::NoPlace:
      return "The directory for the journal of renames, " + place +
             ", can be neither created nor opened.";
    case TStateFault::NotOwned:
      return "The directory for the journal of renames, " + place +
             ", or a file in it belongs to another user.";
    case TStateFault::OpenToOthers:
      return "Other users may write to the directory for the journal of renames, " + place +
             ", or to a file in it.";
    case TStateFault::NotAFile:
      return "Something other than a file (a directory, a link, a pipe or a device) lies in "
             "the directory for the journal of renames, " +
             place + ".";
    case TStateFault::TooLarge:
      return "The journal of the last rename is too large and was set aside as " + setAside + ".";
    case TStateFault::Damaged:
      return "The journal of the last rename is damaged and was set aside as " + setAside + ".";
    case TStateFault::Busy:
      return "Another running copy of the program is renaming or undoing just now.";
    // None and Missing have no sentence of their own and share the one for Failed, so the result
    // is never empty; a caller has to tell them from a real fault beforehand.
    case TStateFault::None:
    case TStateFault::Missing:
    case TStateFault::Failed:
      break;
  }
  return "The directory for the journal of renames, " + place + ", cannot be written to.";
}

}  // namespace

std::string OutcomeWords(const TSay& say, TRenameOutcome outcome) {
  if (say.Language() == TLanguage::Czech) return Utf16ToUtf8(OutcomeText(outcome));
  return EnglishOutcome(outcome);
}

// The words that go with kRenameFailedCode, for a row where OutcomeWords has no reason to give.
std::string RenameFailedWords(const TSay& say) {
  return say("could not be renamed", "nepodařilo se přejmenovat");
}

std::string StateFaultWords(const TSay& say, TStateFault fault) {
  if (say.Language() == TLanguage::Czech) return Utf16ToUtf8(StateFaultText(fault));
  return EnglishStateFault(fault);
}

std::string InexactPathWords(const TSay& say) {
  if (say.Language() == TLanguage::Czech) return Utf16ToUtf8(InexactPathText());
  // The three escapes are the UTF-8 bytes of U+FFFD, the replacement character. A hex escape takes
  // in every hex digit after it, so the text that follows must not begin with one; here a space
  // ends it.
  return "The chosen path cannot be told exactly: a \xEF\xBF\xBD in it may stand for a byte "
         "that is not UTF-8 or for itself. Nothing was renamed; choose the directory one "
         "level up.";
}
