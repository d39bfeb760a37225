/*
 * Turns a control's kind from the window's table into the system window class and styles that make
 * it look and behave so. It keeps no state and reads just the kind and, for buttons, the
 * identifier. WS_CHILD, WS_VISIBLE and WS_GROUP are in none of the results, so whoever creates the
 * controls has to add them.
 */
#include "ui/win32/WindowLayout.h"

#include <windows.h>

TControlClass ControlClass(const TControlDef& control) {
  switch (control.Kind) {
    case TControlKind::Panel:
      return {L"STATIC", SS_LEFT | WS_CLIPSIBLINGS};
    case TControlKind::Bevel:
      // Drawn by the window: an etched static would shrink itself to the
      // line's height.
      return {L"STATIC", SS_OWNERDRAW | WS_CLIPSIBLINGS};
    case TControlKind::Label:
      return {L"STATIC", SS_LEFT | SS_NOPREFIX};
    case TControlKind::Link:
      // Without SS_NOTIFY a static control tells its parent nothing of clicks, and a link could
      // not be followed.
      return {L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY};
    case TControlKind::GroupBox:
    case TControlKind::RadioGroup:
      return {L"BUTTON", BS_GROUPBOX};
    case TControlKind::RadioItem:
    case TControlKind::RadioButton:
      return {L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP};
    case TControlKind::Edit:
      return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case TControlKind::UpperEdit:
      return {L"EDIT", ES_AUTOHSCROLL | ES_UPPERCASE | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case TControlKind::Memo:
      // Lines are not wrapped, since no horizontal scroll bar is asked for
      // but the text scrolls sideways.
      return {
          L"EDIT",
          ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
          WS_EX_CLIENTEDGE};
    case TControlKind::Button:
      return {L"BUTTON", static_cast<DWORD>(control.Id == idOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                             WS_TABSTOP};
    case TControlKind::CheckBox:
      return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP};
    case TControlKind::LogList:
      // LBS_NODATA keeps no row data in the list box, just a count; it requires LBS_OWNERDRAWFIXED
      // and rules out LBS_SORT and LBS_HASSTRINGS.
      return {L"LISTBOX",
              LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_WANTKEYBOARDINPUT | LBS_NOTIFY | WS_VSCROLL |
                  WS_TABSTOP,
              WS_EX_CLIENTEDGE};
  }
  return {L"STATIC", 0};
}
