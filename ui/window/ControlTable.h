#pragma once

#include <span>

// The window's controls, which both views make: their identifiers, names,
// kinds, places and captions. Places are in pixels at 96 dots per inch,
// relative to the control's parent; a view that needs one flat list of
// controls (Windows' dialog manager) places a control inside a group box
// from the box's corner.

// OK and Storno carry the numbers of Windows' IDOK and IDCANCEL, which is
// what Enter and Esc send there.
enum TControlId : int {
  idOK = 1,
  idCancel = 2,
  idGroupBox1 = 100,
  idLabel1,
  idePath,
  idButton1,
  idcSubDir,
  idLabel2,
  ideMask,
  idLabel3,
  idPanel1,
  idLabel4,
  idlbMessage,
  idGroupBox2,
  idrNoChangeName,
  idrUpperName,
  idrLowerName,
  idGroupBox3,
  idcRenDir,
  idLabel6,
  idcReplSpace,
  idcNonAlphaNum,
  idLabel7,
  idcRemUndr,
  idcReplUndr,
  idcRemSpace,
  idrgReplChar,
  idrgReplChar0,  // the radio group's items: "Podtržítko" and "Pomlčka"
  idrgReplChar1,
  idGroupBox4,
  idLabel9,
  idmTable,
  idcUseTable,
  idLabel5,
  idlAuthor,
  idlWeb,
  idBevel1,
};

enum class TControlKind {
  Panel,  // white header
  Bevel,  // etched line along its top
  Label,  // as large as its text
  Link,   // a label that opens an address
  GroupBox,
  RadioGroup,  // a group box whose items are laid out from its height
  RadioItem,   // placed by its radio group
  Edit,
  UpperEdit,  // an edit that turns typed letters to upper case
  Memo,
  Button,
  CheckBox,
  RadioButton,  // the first of a group starts it
  LogList,
};

struct TControlDef {
  TControlId Id;
  TControlId Parent;  // 0: the window itself
  TControlKind Kind;
  const char* Name;  // the control's name in the window's definition; none for a radio item
  int Left, Top, Width, Height;  // a label's size comes from its text
  const char16_t* Text;
};

// Every control in tab order, which is also the order in which the views
// make them.
std::span<const TControlDef> ControlTable();
const TControlDef& ControlDef(TControlId id);

// Whether Tab stops at the control; of radio buttons that take turns, only
// at the first (a view stops at the checked one).
bool TakesFocus(const TControlDef& control);
bool FollowsRadio(const TControlDef& control);

// The client area at 96 dots per inch.
inline constexpr int WindowClientWidth = 527;
inline constexpr int WindowClientHeight = 483;
