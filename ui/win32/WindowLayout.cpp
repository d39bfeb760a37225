#include "WindowLayout.h"

#include <windows.h>

#include <algorithm>

namespace {

using enum TControlKind;

constexpr TControlDef Layout[] = {
    {idGroupBox1, {}, GroupBox, 8, 48, 377, 113, L""},
    {idLabel1, idGroupBox1, Label, 16, 19, 0, 0, L"Adresář:"},
    {idePath, idGroupBox1, Edit, 96, 16, 241, 21, L""},
    {idButton1, idGroupBox1, Button, 336, 16, 21, 21, L"..."},
    {idcSubDir, idGroupBox1, CheckBox, 96, 40, 241, 17, L"Včetně podadresářů"},
    {idLabel2, idGroupBox1, Label, 16, 67, 0, 0, L"Typy souborů:"},
    {ideMask, idGroupBox1, UpperEdit, 96, 64, 241, 21, L"*.*"},
    {idLabel3, idGroupBox1, Label, 96, 88, 0, 0, L"Např:   *.JPG;*.BMP;*.GIF"},
    {idOK, {}, Button, 216, 449, 75, 25, L"&OK"},
    {idCancel, {}, Button, 304, 449, 75, 25, L"&Storno"},
    {idPanel1, {}, Panel, 0, 0, 527, 41, L""},
    {idLabel4, idPanel1, Label, 8, 6, 0, 0,
     L"Utilita pro odstranění diakritiky z jmen souborů a adresářů"},
    {idlbMessage, {}, LogList, 8, 359, 377, 84, L""},
    {idGroupBox2, {}, GroupBox, 248, 168, 137, 112, L"Velikost písmen"},
    {idrNoChangeName, idGroupBox2, RadioButton, 13, 16, 113, 17, L"Beze změny"},
    {idrUpperName, idGroupBox2, RadioButton, 13, 39, 121, 17, L"Na velká písmena"},
    {idrLowerName, idGroupBox2, RadioButton, 13, 64, 121, 17, L"Na malá písmena"},
    {idGroupBox3, {}, GroupBox, 8, 168, 233, 185, L"Nastavení"},
    {idcRenDir, idGroupBox3, CheckBox, 16, 17, 169, 17, L"Přejmenovat i adresáře"},
    {idLabel6, idGroupBox3, Label, 16, 40, 0, 0, L"Znakem pro nahrazení nahradit:"},
    {idcReplSpace, idGroupBox3, CheckBox, 24, 56, 169, 17, L"Mezery"},
    {idcNonAlphaNum, idGroupBox3, CheckBox, 24, 72, 169, 17, L"Nealfanumerické znaky"},
    {idLabel7, idGroupBox3, Label, 16, 95, 0, 0, L"Co se znakem pro nahrazení:"},
    {idcRemUndr, idGroupBox3, CheckBox, 24, 113, 177, 17, L"Odstranit"},
    {idcReplUndr, idGroupBox3, CheckBox, 24, 129, 177, 17, L"Nahradit mezerami"},
    {idcRemSpace, idGroupBox3, CheckBox, 16, 160, 177, 17, L"Odstranit mezery"},
    {idrgReplChar, {}, RadioGroup, 247, 286, 138, 67, L"Znak pro nahrazení"},
    {idrgReplChar0, idrgReplChar, RadioItem, 0, 0, 0, 0, L"Podtržítko"},
    {idrgReplChar1, idrgReplChar, RadioItem, 0, 0, 0, 0, L"Pomlčka"},
    {idGroupBox4, {}, GroupBox, 391, 47, 130, 428, L"Konverzní tabulka"},
    {idLabel9, idGroupBox4, Label, 8, 22, 0, 0, L"znak=řetežec"},
    {idmTable, idGroupBox4, Memo, 3, 41, 124, 352, L""},
    {idcUseTable, idGroupBox4, CheckBox, 8, 400, 119, 17, L"Použít tabulku"},
    {idLabel5, {}, Label, 16, 452, 0, 0, L"Autor:"},
    {idlAuthor, {}, Link, 56, 452, 0, 0, L""},
    {idlWeb, {}, Link, 19, 466, 0, 0, L""},
    {idBevel1, {}, Bevel, 0, 41, 527, 9, L""},
};

}  // namespace

std::span<const TControlDef> WindowLayout() { return Layout; }

const TControlDef& ControlDef(TControlId id) {
  return *std::find_if(std::begin(Layout), std::end(Layout),
                       [id](const TControlDef& control) { return control.Id == id; });
}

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
      return {L"LISTBOX",
              LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_WANTKEYBOARDINPUT | LBS_NOTIFY | WS_VSCROLL |
                  WS_TABSTOP,
              WS_EX_CLIENTEDGE};
  }
  return {L"STATIC", 0};
}
