/*
 * Holds the one constant table from which the window's controls are made, and answers questions
 * about its rows. ControlTable hands out the whole table for building the window, and ControlDef
 * finds one row by identifier. TakesFocus and FollowsRadio derive tab behaviour from a row's kind
 * and its neighbour. The order of the rows therefore carries meaning: moving one changes the tab
 * order and can split or join radio groups.
 */
#include "ui/window/ControlTable.h"

#include <algorithm>

#include "ui/window/Links.h"

namespace {

using enum TControlKind;

// A parent stands before its children, so it already exists when they are made in table order.
// Places add up: ePath at 96, 16 inside GroupBox1 at 8, 48 lies at 104, 64 in the window. Zero
// width and height mark labels and links, sized by their text, and radio items, placed by their
// group.
constexpr TControlDef Table[] = {
    {idGroupBox1, {}, GroupBox, "GroupBox1", 8, 48, 377, 113, u""},
    {idLabel1, idGroupBox1, Label, "Label1", 16, 19, 0, 0, u"Adresář:"},
    {idePath, idGroupBox1, Edit, "ePath", 96, 16, 241, 21, u""},
    {idButton1, idGroupBox1, Button, "Button1", 336, 16, 21, 21, u"..."},
    {idcSubDir, idGroupBox1, CheckBox, "cSubDir", 96, 40, 241, 17, u"Včetně podadresářů"},
    {idLabel2, idGroupBox1, Label, "Label2", 16, 67, 0, 0, u"Typy souborů:"},
    {ideMask, idGroupBox1, UpperEdit, "eMask", 96, 64, 241, 21, u"*.*"},
    {idLabel3, idGroupBox1, Label, "Label3", 96, 88, 0, 0, u"Např:   *.JPG;*.BMP;*.GIF"},
    {idOK, {}, Button, "bOK", 216, 449, 75, 25, u"&OK"},
    {idCancel, {}, Button, "bCancel", 304, 449, 75, 25, u"&Storno"},
    {idPanel1, {}, Panel, "Panel1", 0, 0, 527, 41, u""},
    {idLabel4, idPanel1, Label, "Label4", 8, 6, 0, 0,
     u"Utilita pro odstranění diakritiky z jmen souborů a adresářů"},
    {idlbMessage, {}, LogList, "lbMessage", 8, 359, 377, 84, u""},
    {idGroupBox2, {}, GroupBox, "GroupBox2", 248, 168, 137, 112, u"Velikost písmen"},
    {idrNoChangeName, idGroupBox2, RadioButton, "rNoChangeName", 13, 16, 113, 17, u"Beze změny"},
    {idrUpperName, idGroupBox2, RadioButton, "rUpperName", 13, 39, 121, 17, u"Na velká písmena"},
    {idrLowerName, idGroupBox2, RadioButton, "rLowerName", 13, 64, 121, 17, u"Na malá písmena"},
    {idGroupBox3, {}, GroupBox, "GroupBox3", 8, 168, 233, 185, u"Nastavení"},
    {idcRenDir, idGroupBox3, CheckBox, "cRenDir", 16, 17, 169, 17, u"Přejmenovat i adresáře"},
    {idLabel6, idGroupBox3, Label, "Label6", 16, 40, 0, 0, u"Znakem pro nahrazení nahradit:"},
    {idcReplSpace, idGroupBox3, CheckBox, "cReplSpace", 24, 56, 169, 17, u"Mezery"},
    {idcNonAlphaNum, idGroupBox3, CheckBox, "cNonAlphaNum", 24, 72, 169, 17,
     u"Nealfanumerické znaky"},
    {idLabel7, idGroupBox3, Label, "Label7", 16, 95, 0, 0, u"Co se znakem pro nahrazení:"},
    {idcRemUndr, idGroupBox3, CheckBox, "cRemUndr", 24, 113, 177, 17, u"Odstranit"},
    {idcReplUndr, idGroupBox3, CheckBox, "cReplUndr", 24, 129, 177, 17, u"Nahradit mezerami"},
    {idcRemSpace, idGroupBox3, CheckBox, "cRemSpace", 16, 160, 177, 17, u"Odstranit mezery"},
    {idrgReplChar, {}, RadioGroup, "rgReplChar", 247, 286, 138, 67, u"Znak pro nahrazení"},
    {idrgReplChar0, idrgReplChar, RadioItem, "", 0, 0, 0, 0, u"Podtržítko"},
    {idrgReplChar1, idrgReplChar, RadioItem, "", 0, 0, 0, 0, u"Pomlčka"},
    {idGroupBox4, {}, GroupBox, "GroupBox4", 391, 47, 130, 428, u"Konverzní tabulka"},
    {idLabel9, idGroupBox4, Label, "Label9", 8, 22, 0, 0, u"znak=řetežec"},
    {idmTable, idGroupBox4, Memo, "mTable", 3, 41, 124, 352, u""},
    {idcUseTable, idGroupBox4, CheckBox, "cUseTable", 8, 400, 119, 17, u"Použít tabulku"},
    {idLabel5, {}, Label, "Label5", 16, 452, 0, 0, u"Autor:"},
    {idlAuthor, {}, Link, "lAuthor", 56, 452, 0, 0, Links::kAuthorName},
    {idlWeb, {}, Link, "lWeb", 19, 466, 0, 0, Links::kWebAddress},
    {idBevel1, {}, Bevel, "Bevel1", 0, 41, 527, 9, u""},
};

bool IsRadio(const TControlDef& control) {
  return control.Kind == RadioButton || control.Kind == RadioItem;
}

}  // namespace

std::span<const TControlDef> ControlTable() { return Table; }

// The identifier must be one of the table's: the search result is dereferenced without a test for
// the end. A new TControlId therefore needs its row here. The reference stays valid for the whole
// run of the program.
const TControlDef& ControlDef(TControlId id) {
  return *std::find_if(std::begin(Table), std::end(Table),
                       [id](const TControlDef& control) { return control.Id == id; });
}

// Judges by kind alone, so rUpperName gives true just as rNoChangeName does; FollowsRadio tells
// the later buttons of a group apart.
bool TakesFocus(const TControlDef& control) {
  switch (control.Kind) {
    case Edit:
    case UpperEdit:
    case Memo:
    case Button:
    case CheckBox:
    case RadioButton:
    case RadioItem:
    case LogList:
      return true;
    default:
      return false;
  }
}

// Looks at the row just before, so the argument must be a reference into the table itself, not a
// copy. rUpperName comes after rNoChangeName in the same GroupBox2 and gives true; rgReplChar0
// comes after its RadioGroup row and gives false, so it starts a group.
bool FollowsRadio(const TControlDef& control) {
  if (&control == std::begin(Table) || !IsRadio(control)) return false;
  const TControlDef& previous = *(&control - 1);
  return IsRadio(previous) && previous.Parent == control.Parent;
}
