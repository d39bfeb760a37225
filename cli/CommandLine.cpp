/*
 * Turns the argument list into a TCommandLine in two stages. The loop over the arguments sets the
 * output switches, collects the name filter and the directories, and queues each change to the
 * rename options as a closure. Once contradictions are ruled out, the options are built up from
 * the defaults, then the saved settings or a settings file, then the queued closures in the order
 * of the flags. A flag therefore beats the loaded settings wherever it stands on the line. Help
 * and version leave the loop at once, and undo returns before any settings or table file is read.
 */
#include "cli/CommandLine.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "cli/FileBytes.h"
#include "settings/Settings.h"
#include "settings/Utf16Le.h"
#include "text/TextHelpers.h"
#include "ui/window/MemoLines.h"

namespace {

// The switches that turn one setting on.
constexpr std::array<std::pair<std::u16string_view, bool TRenameOptions::*>, 8> kSwitches{{
    {u"--recursive", &TRenameOptions::SubDir},
    {u"--rename-dirs", &TRenameOptions::RenameDir},
    {u"--replace-spaces", &TRenameOptions::ReplaceSpace},
    {u"--remove-spaces", &TRenameOptions::RemoveSpace},
    {u"--non-alphanumeric", &TRenameOptions::NonAlphaNum},
    {u"--remove-underscores", &TRenameOptions::RemoveUnderline},
    {u"--replace-underscores", &TRenameOptions::ReplaceUnderline},
    {u"--table", &TRenameOptions::UseTable},
}};

// The one-letter forms, which may be written together ("-rx").
std::optional<std::u16string_view> LongForm(char16_t letter) {
  switch (letter) {
    case u'r':
      return u"--recursive";
    case u'x':
      return u"--apply";
    case u'0':
      return u"--null";
    case u'q':
      return u"--quiet";
    case u'h':
      return u"--help";
    case u'V':
      return u"--version";
  }
  // An unlisted letter makes the caller refuse the whole argument. None of the listed flags takes
  // a value, so the letters can be joined freely.
  return std::nullopt;
}

// The parser dereferences the value of these flags without a check, so a flag whose branch reads
// it has to be listed here; otherwise it would reach that branch with an empty optional.
bool TakesValue(std::u16string_view flag) {
  return flag == u"--masks" || flag == u"--table-file" || flag == u"--settings" ||
         flag == u"--include" || flag == u"--exclude" || flag == u"--max-depth";
}

std::string Shown(std::u16string_view text) { return Utf16ToUtf8(text); }

// The file's text: UTF-16LE after its byte-order mark, otherwise UTF-8 (a
// mark dropped); nothing when it is neither.
std::optional<std::u16string> FileText(const std::string& bytes) {
  if (bytes.starts_with("\xFF\xFE")) {
    std::u16string text;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Starts past the two bytes of the mark and takes whole pairs, so an odd last byte is dropped:
    // FF FE 41 00 42 gives "A".
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += Utf16LeUnit(data + i);
    return text;
  }
  const std::string_view utf8 =
      std::string_view(bytes).substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
  std::u16string text = Utf8ToUtf16(utf8);
  // Validity is judged by converting back: bytes that do not return unchanged were not well-formed
  // UTF-8, and the text is refused.
  if (Utf16ToUtf8(text) != utf8) return std::nullopt;
  return text;
}

// The path as the run takes it: absolute, so that the chosen directory's
// parent is known, without a trailing delimiter or "." that would hide the
// directory's own name. ".." and links are left as they are: the run goes
// where the path leads.
std::u16string RunPath(const TNativeName& given) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(given), error);
  if (error) path = std::filesystem::path(given);
  std::u16string text = DecodeName(path.native());
  auto strip = [&text] {
    const std::size_t root = text.size() > 2 && text[1] == u':' ? 3 : 1;
    if (text.size() > root && (text.back() == u'/' || text.back() == u'\\')) {
      text.pop_back();
      return true;
    }
    // A "." goes only after a delimiter, so ".." stays. For "/a/b/./" the calls drop "/", "." and
    // "/" in turn and leave "/a/b".
    if (text.size() > root + 1 && text.back() == u'.' &&
        (text[text.size() - 2] == u'/' || text[text.size() - 2] == u'\\')) {
      text.pop_back();
      return true;
    }
    return false;
  };
  while (strip()) {
  }
  return text;
}

}  // namespace

bool ParseCommandLine(const std::vector<TNativeName>& args, const TSay& say, TCommandLine& out,
                      std::string& error) {
  out = TCommandLine{};
  // The flags are taken in order after the starting settings are read.
  std::vector<std::function<bool(TRenameOptions&)>> changes;
  std::optional<TNativeName> settingsFile;
  bool saved = false, apply = false, undo = false, upper = false, lower = false;
  std::vector<TNativeName> directories;
  TNameFilterOptions filter;
  bool optionsEnded = false;

  auto bad = [&](std::u16string_view flag, const std::string& why) {
    error = Shown(flag) + ": " + why;
    return false;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::u16string arg = DecodeName(args[i]);
    // A lone "-" and an empty argument count as directories. The native name is kept, not the
    // decoded text, and how many were given is checked after the loop.
    if (optionsEnded || arg.size() < 2 || arg[0] != u'-') {
      directories.push_back(args[i]);
      continue;
    }
    if (arg == u"--") {
      optionsEnded = true;
      continue;
    }
    // The flags of this argument, each with its value where it takes one.
    std::vector<std::u16string> flags;
    std::optional<TNativeName> value;
    if (arg[1] != u'-') {
      // All letters are expanded before one takes effect, so "-hz" is an error, not a request for
      // help.
      for (std::size_t k = 1; k < arg.size(); ++k) {
        const auto flag = LongForm(arg[k]);
        if (!flag) return bad(arg, say("unknown option", "neznámý přepínač"));
        flags.emplace_back(*flag);
      }
    } else {
      const std::size_t equals = arg.find(u'=');
      // Without "=", npos makes this the whole argument. Only the first "=" splits, so
      // "--masks=a=b" gives the value "a=b".
      flags.push_back(arg.substr(0, equals));
      if (equals != std::u16string::npos) {
        if (!TakesValue(flags.back()))
          return bad(flags.back(), say("takes no value", "nebere hodnotu"));
        // The value's own bytes, after the "=", which is one unit natively too.
        value = args[i].substr(equals + 1);
      } else if (TakesValue(flags.back())) {
        if (i + 1 == args.size())
          return bad(flags.back(), say("needs a value", "potřebuje hodnotu"));
        // Takes the next argument whatever it looks like, so "--masks --apply" makes "--apply" the
        // mask; moving i keeps it from being read again as a flag.
        value = args[++i];
      }
    }
    for (const std::u16string& flag : flags) {
      bool known = true;
      // Ends the parse here: later arguments are not looked at and the checks below the loop are
      // skipped, though a bad argument before this one has already been reported.
      if (flag == u"--help") {
        out.Mode = TCliMode::Help;
        return true;
      } else if (flag == u"--version") {
        out.Mode = TCliMode::Version;
        return true;
      } else if (flag == u"--apply") {
        apply = true;
      } else if (flag == u"--undo") {
        undo = true;
      } else if (flag == u"--json") {
        out.Json = true;
      } else if (flag == u"--null") {
        out.Null = true;
      } else if (flag == u"--quiet") {
        out.Quiet = true;
      } else if (flag == u"--saved") {
        saved = true;
      } else if (flag == u"--settings") {
        settingsFile = *value;
      } else if (flag == u"--masks") {
        changes.push_back([masks = DecodeName(*value)](TRenameOptions& options) {
          options.Masks = masks;
          return true;
        });
      } else if (flag == u"--include" || flag == u"--exclude") {
        (flag == u"--include" ? filter.Include : filter.Exclude).push_back(DecodeName(*value));
      } else if (flag == u"--max-depth") {
        const std::u16string digits = DecodeName(*value);
        std::size_t depth = 0;
        for (char16_t digit : digits) {
          // Stops before the next step could wrap: at most SIZE_MAX / 10 - 1 goes on, and ten
          // times that plus nine stays below SIZE_MAX. So SIZE_MAX can mark bad input: "12" runs
          // 0, 1, 12, while "1x" ends as SIZE_MAX and is refused.
          if (digit < u'0' || digit > u'9' || depth > SIZE_MAX / 10 - 1) {
            depth = SIZE_MAX;
            break;
          }
          depth = depth * 10 + (digit - u'0');
        }
        // An empty value never enters the loop and would otherwise pass as depth 0.
        if (digits.empty() || depth == SIZE_MAX)
          return bad(flag, say("needs a whole number of levels, not ",
                               "potřebuje celý počet úrovní, ne ") +
                               Shown(digits));
        filter.MaxDepth = depth;
      } else if (flag == u"--upper" || flag == u"--lower") {
        (flag == u"--upper" ? upper : lower) = true;
        // Sets both fields, so a case taken from loaded settings cannot stay on beside the one
        // asked for. Giving both flags is refused after the loop.
        changes.push_back([toUpper = flag == u"--upper"](TRenameOptions& options) {
          options.ToUpperCase = toUpper;
          options.ToLowerCase = !toUpper;
          return true;
        });
      } else if (flag == u"--dash") {
        changes.push_back([](TRenameOptions& options) {
          options.ReplaceChar = 1;
          return true;
        });
      } else if (flag == u"--no-table") {
        changes.push_back([](TRenameOptions& options) {
          options.UseTable = false;
          return true;
        });
      } else if (flag == u"--table-file") {
        // The table is read in order with the other flags: a --no-table
        // after it still wins.
        changes.push_back([&, file = *value](TRenameOptions& options) {
          // Runs only once the whole line has been accepted and the settings loaded, so a refused
          // line reads no table. The closure holds references to say and error and must not
          // outlive this call.
          std::string bytes;
          const std::string shown = Shown(DecodeName(file));
          if (!ReadFileBytes(file, bytes)) {
            error = shown + ": " + say("cannot be read", "nelze přečíst");
            return false;
          }
          const auto text = FileText(bytes);
          if (!text) {
            error = shown + ": " +
                    say("is neither UTF-8 nor UTF-16 text", "není text v UTF-8 ani v UTF-16");
            return false;
          }
          options.Table = MemoLines(*text);
          options.UseTable = true;
          return true;
        });
      } else {
        known = false;
        for (const auto& [name, field] : kSwitches)
          if (flag == name) {
            known = true;
            changes.push_back([field = field](TRenameOptions& options) {
              options.*field = true;
              return true;
            });
          }
      }
      if (!known) return bad(flag, say("unknown option", "neznámý přepínač"));
    }
  }

  if (apply && undo) return bad(u"--undo", say("cannot go with --apply", "nejde spolu s --apply"));
  if (upper && lower)
    return bad(u"--lower", say("cannot go with --upper", "nejde spolu s --upper"));
  if (saved && settingsFile)
    return bad(u"--saved", say("cannot go with --settings", "nejde spolu s --settings"));
  if (undo) {
    if (!directories.empty())
      return bad(u"--undo", say("takes no directory: it gives back the last run, wherever it was",
                                "nebere složku: vrací poslední přejmenování, ať bylo kdekoli"));
    out.Mode = TCliMode::Undo;
    return true;
  }
  if (directories.size() != 1) {
    error = directories.empty()
                ? say("no directory given", "chybí složka")
                : Shown(DecodeName(directories[1])) + ": " +
                      say("only one directory may be given", "smí být zadána jen jedna složka");
    return false;
  }
  out.Mode = apply ? TCliMode::Apply : TCliMode::Preview;

  out.Options = TRenameOptions::Defaults();
  if (saved) LoadSettings(out.Options);
  if (settingsFile) {
    std::string bytes;
    const std::string shown = Shown(DecodeName(*settingsFile));
    if (!ReadFileBytes(*settingsFile, bytes)) {
      error = shown + ": " + say("cannot be read", "nelze přečíst");
      return false;
    }
    if (!LoadSettingsFile(bytes, out.Options)) {
      error = shown + ": " + say("holds no settings of Valtrin", "neobsahuje nastavení Valtrinu");
      return false;
    }
  }
  for (const auto& change : changes)
    if (!change(out.Options)) return false;
  // Set after the loaded settings, so the filter and the path come from this command line alone;
  // without filter flags a default filter replaces whatever was there.
  out.Options.Filter = filter;
  out.Directory = directories.front();
  out.Options.Path = RunPath(out.Directory);
  return true;
}
