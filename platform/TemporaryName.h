#pragma once

#include <string>

#include "platform/NativeName.h"

// The process id keeps the names of runs at the same time apart; only names
// left behind by a run that died, under an id now used again, can be in the
// way, and never this many.
constexpr int kTemporaryNameTries = 100;

// A name that says what it is, should the entry ever be left under it (when
// the system refuses both the new spelling and the way back), and that does
// not begin with "." and so hides nothing.
inline TNativeName TemporaryName(unsigned long processId, int attempt) {
  const std::string name =
      "valtrin-docasny-nazev-" + std::to_string(processId) + "-" + std::to_string(attempt);
  return TNativeName(name.begin(), name.end());
}
