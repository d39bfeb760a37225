#pragma once

#include <string>
#include <vector>

#include "cli/Language.h"
#include "options/RenameOptions.h"
#include "platform/NativeName.h"

// What valtrin-cli is asked to do, from its arguments.
enum class TCliMode { Preview, Apply, Undo, Help, Version };

struct TCommandLine {
  TCliMode Mode = TCliMode::Preview;
  // The run's settings: the first start's, a settings file's or the saved
  // ones, the flags on top, and the directory given as Path (made absolute).
  TRenameOptions Options;
  TNativeName Directory;  // as given
  bool Json = false;      // one JSON object a row
  bool Null = false;      // rows end in NUL, not in a line break
  bool Quiet = false;     // nothing but what ends the program on stderr, no rows
};

// False on bad usage, with `error` naming the flag or the path and why.
// Reads the settings file, the saved settings and the table file it is
// asked to.
bool ParseCommandLine(const std::vector<TNativeName>& args, const TSay& say, TCommandLine& out,
                      std::string& error);

// The help text in the language of `say`.
std::string HelpText(const TSay& say);
