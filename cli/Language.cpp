/*
 * Picks the message language from the locale variables, then on Windows from the user's interface
 * language, and otherwise settles on English.
 */
#include "cli/Language.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>

namespace {

bool IsCzechOrSlovak(std::string_view locale) {
  return locale.starts_with("cs") || locale.starts_with("sk");
}

}  // namespace

TLanguage LanguageOfLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset. The first set one decides alone: LC_ALL=C with LANG=cs_CZ
    // gives English.
    if (value != nullptr && *value != '\0')
      return IsCzechOrSlovak(value) ? TLanguage::Czech : TLanguage::English;
  }
#ifdef _WIN32
  const LANGID language = PRIMARYLANGID(GetUserDefaultUILanguage());
  if (language == LANG_CZECH || language == LANG_SLOVAK) return TLanguage::Czech;
#endif
  return TLanguage::English;
}
