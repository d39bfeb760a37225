#pragma once

#include <cstdint>

// Why an entry is not or would not be renamed, as the engine tells it; the
// words are the front end's (ui/window/OutcomeText.h). None where nothing
// stands in the way.
enum class TRenameOutcome : std::uint8_t {
  None = 0,
  // The new name itself (NewNameCheck.h).
  NamesNoEntry,
  HoldsCharacterWindowsRefuses,
  HidesEntry,
  EndsInDotOrSpace,
  IsDeviceName,
  // The directory the move would happen in, as a preview foretells it
  // (DirectoryForecast.h).
  DirectoryNotOpen,
  DirectoryNotWritable,
  NameTooLong,
  MovesNoDirectories,
  IsMountPoint,
  NameTaken,
  // The chosen directory, no longer in its parent.
  DirectoryNotFound,
  // A sub-directory whose contents cannot be read.
  DirectoryUnreadable,
};
