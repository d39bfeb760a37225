/*
 * Translates two enumerations into fixed strings by switches without a default label, so a
 * compiler's switch warnings can point out an enumerator left without a code. The views refer to
 * string literals and stay valid for the life of the program.
 */
#include "cli/ReasonCode.h"

std::string_view OutcomeCode(TRenameOutcome outcome) {
  switch (outcome) {
    case TRenameOutcome::None:
      break;
    case TRenameOutcome::NamesNoEntry:
      return "names_no_entry";
    case TRenameOutcome::HoldsCharacterWindowsRefuses:
      return "holds_character_windows_refuses";
    case TRenameOutcome::HidesEntry:
      return "hides_entry";
    case TRenameOutcome::EndsInDotOrSpace:
      return "ends_in_dot_or_space";
    case TRenameOutcome::IsDeviceName:
      return "is_device_name";
    case TRenameOutcome::DirectoryNotOpen:
      return "directory_not_open";
    case TRenameOutcome::DirectoryNotWritable:
      return "directory_not_writable";
    case TRenameOutcome::NameTooLong:
      return "name_too_long";
    case TRenameOutcome::MovesNoDirectories:
      return "moves_no_directories";
    case TRenameOutcome::IsMountPoint:
      return "is_mount_point";
    case TRenameOutcome::NameTaken:
      return "name_taken";
    case TRenameOutcome::DirectoryNotFound:
      return "directory_not_found";
    case TRenameOutcome::DirectoryUnreadable:
      return "directory_unreadable";
  }
  // Reached for None and for a value outside the enumeration, so an empty view means no reason.
  return {};
}

std::string_view StateFaultCode(TStateFault fault) {
  switch (fault) {
    case TStateFault::None:
      return "none";
    case TStateFault::Missing:
      return "missing";
    case TStateFault::NoPlace:
      return "no_place";
    case TStateFault::NotOwned:
      return "not_owned";
    case TStateFault::OpenToOthers:
      return "open_to_others";
    case TStateFault::NotAFile:
      return "not_a_file";
    case TStateFault::TooLarge:
      return "too_large";
    case TStateFault::Damaged:
      return "damaged";
    case TStateFault::Busy:
      return "busy";
    case TStateFault::Failed:
      break;
  }
  // Unlike OutcomeCode, the result is never empty: None has its own word, and Failed shares this
  // one with a value that has no case.
  return "failed";
}
