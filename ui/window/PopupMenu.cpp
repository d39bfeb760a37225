#include "ui/window/PopupMenu.h"

#include <string>

namespace {

// Copying the log belongs to the list: Ctrl+C in the path or mask field
// copies their own text. Preview and undo take keys that no edit of the
// window takes for itself, in either toolkit (Ctrl+Z and Ctrl+Y undo and
// redo the typing; Ctrl+Alt is AltGr on a Czech keyboard), named after the
// items' underlined letters.
constexpr TMenuItem Items[] = {
    {TMenuCommand::CopyLog, "Koprovatlogdoschrnky1", u"Kopírovat log do schránky", u'C', false,
     false, false},
    {TMenuCommand::Preview, "Nhledpejmenovn1", u"&Náhled přejmenování", u'N', true, true, true},
    {TMenuCommand::Undo, "Vrtitposlednpejmenovn1", u"&Vrátit poslední přejmenování", u'V', true,
     true, false},
};

}  // namespace

std::span<const TMenuItem> PopupMenuItems() { return Items; }

std::u16string ShortcutText(const TMenuItem& item) {
  std::u16string text = item.ShortcutShift ? u"Ctrl+Shift+" : u"Ctrl+";
  text += item.ShortcutKey;
  return text;
}
