#pragma once

#include <span>
#include <string>

// The log list's pop-up menu, which both views show: its items in order,
// their captions and their shortcuts.

enum class TMenuCommand { CopyLog, Preview, Undo };

struct TMenuItem {
  TMenuCommand Command;
  const char* Name;      // the item's name in the window's definition
  const char16_t* Text;  // "&" before the underlined letter
  char16_t ShortcutKey;  // an upper-case letter, pressed with Ctrl
  bool ShortcutShift;    // and Shift
  // The shortcut works wherever the focus is in the window, not only in the
  // list.
  bool WholeWindow;
  bool SeparatorBefore;
};

std::span<const TMenuItem> PopupMenuItems();

// How the shortcut is written after the caption: "Ctrl+Shift+N".
std::u16string ShortcutText(const TMenuItem& item);
