/*
 * Gives the fixed Czech wording for rename outcomes and for a refused path. The views point at
 * string literals, so they stay valid and nobody frees them.
 */
#include "ui/window/OutcomeText.h"

std::u16string_view OutcomeText(TRenameOutcome outcome) {
  switch (outcome) {
    // None leaves the switch for the empty view below, which LogRowText takes as the sign to add
    // no brackets. There is no default, so a compiler can warn when a new outcome has no text
    // here.
    case TRenameOutcome::None:
      break;
    case TRenameOutcome::NamesNoEntry:
      return u"název je prázdný, . nebo ..";
    case TRenameOutcome::HoldsCharacterWindowsRefuses:
      return u"znak, který Windows v názvu nedovolí";
    case TRenameOutcome::HidesEntry:
      return u"tečka na začátku by položku skryla";
    case TRenameOutcome::EndsInDotOrSpace:
      return u"název končí tečkou nebo mezerou";
    case TRenameOutcome::IsDeviceName:
      return u"vyhrazený název zařízení Windows";
    case TRenameOutcome::DirectoryNotOpen:
      return u"složku nelze otevřít";
    case TRenameOutcome::DirectoryNotWritable:
      return u"do složky nelze zapisovat";
    case TRenameOutcome::NameTooLong:
      return u"název je příliš dlouhý";
    case TRenameOutcome::MovesNoDirectories:
      return u"souborový systém složky nepřejmenuje";
    case TRenameOutcome::IsMountPoint:
      return u"složka je přípojný bod";
    case TRenameOutcome::NameTaken:
      return u"název už existuje";
    case TRenameOutcome::DirectoryNotFound:
      return u"složka nenalezena";
    case TRenameOutcome::DirectoryUnreadable:
      return u"složku nelze přečíst";
  }
  return {};
}

// U+FFFD is what decoders put in place of bytes that are not valid UTF-8, so a path showing it may
// name more than one folder.
std::u16string_view InexactPathText() {
  return u"Zvolenou cestu nelze zapsat přesně: znak \uFFFD v ní může stát za bajt mimo UTF-8 "
         u"i sám za sebe. Nic nebylo přejmenováno; zvolte složku o úroveň výš.";
}
