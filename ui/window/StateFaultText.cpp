/*
 * Words a fault of the rename journal as a full Czech sentence, naming the state directory or the
 * journal set aside where that helps the user. It ends without a line break, so a caller can add
 * its own question, as TRunPump::GoOnWithoutUndo does.
 */
#include "ui/window/StateFaultText.h"

#include "engine/RunJournal.h"
#include "platform/PathDelimiter.h"

std::u16string StateFaultText(TStateFault fault) {
  const std::u16string place = StateDirectoryShown();
  // The name is widened char by char from its start to its terminating zero, which is right for
  // ASCII names.
  const std::u16string setAside =
      place + kPathDelimiter +
      std::u16string(kSetAsideJournalName,
                     kSetAsideJournalName + std::char_traits<char>::length(kSetAsideJournalName));
  switch (fault) {
    case TStateFault::NoPlace:
      return u"Složku pro záznam přejmenování " + place + u" nelze vytvořit ani otevřít.";
    case TStateFault::NotOwned:
      return u"Složka pro záznam přejmenování " + place +
             u" nebo soubor v ní patří jinému uživateli.";
    case TStateFault::OpenToOthers:
      return u"Do složky pro záznam přejmenování " + place +
             u" nebo do souboru v ní smějí zapisovat i jiní uživatelé.";
    case TStateFault::NotAFile:
      return u"Ve složce pro záznam přejmenování " + place +
             u" je místo souboru něco jiného (složka, odkaz, roura nebo zařízení).";
    // This and the next text say that the journal has already been set aside; nothing is moved
    // here, so that must happen before the text is shown.
    case TStateFault::TooLarge:
      return u"Záznam posledního přejmenování je příliš velký, a proto byl odložen jako " +
             setAside + u".";
    case TStateFault::Damaged:
      return u"Záznam posledního přejmenování je poškozený, a proto byl odložen jako " + setAside +
             u".";
    case TStateFault::Busy:
      return u"Jiná spuštěná kopie programu právě přejmenovává nebo vrací.";
    case TStateFault::Changed:
      return u"Záznam posledního přejmenování mezitím změnila jiná spuštěná kopie programu.";
    case TStateFault::Spent:
      return u"Poslední přejmenování už bylo vráceno, ale jeho záznam ve složce " + place +
             u" nelze odstranit.";
    // These three share the general sentence after the switch, that the folder cannot be written
    // to; even None gets it, never an empty string.
    case TStateFault::None:
    case TStateFault::Missing:
    case TStateFault::Failed:
      break;
  }
  return u"Do složky pro záznam přejmenování " + place + u" nelze zapisovat.";
}
