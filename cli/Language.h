#pragma once

#include <string>
#include <string_view>

// The language of the command line's messages: Czech where the locale says
// Czech or Slovak (LC_ALL, else LC_MESSAGES, else LANG, as gettext reads
// them; on Windows, where none is set, the user's language of the system),
// English otherwise. Keys and reason codes of the output are never
// translated.
enum class TLanguage { English, Czech };

TLanguage LanguageOfLocale();

// One message in both languages, as UTF-8.
class TSay {
 public:
  explicit TSay(TLanguage language) : FLanguage(language) {}
  TLanguage Language() const { return FLanguage; }
  std::string operator()(std::string_view english, std::string_view czech) const {
    return std::string(FLanguage == TLanguage::Czech ? czech : english);
  }

 private:
  TLanguage FLanguage;
};
