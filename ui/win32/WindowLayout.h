#pragma once

#include <span>

// The window's controls as child windows: their identifiers, kinds, places
// and captions. Places are in pixels at 96 dots per inch, relative to the
// control's parent as the window's definition gives them; a control inside
// a group box is a sibling of that box on the window, placed from the box's
// corner, so that the dialog manager sees one flat list of controls.

// OK and Storno carry the dialog manager's IDOK and IDCANCEL, which is what
// Enter and Esc send.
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
  int Left, Top, Width, Height;  // a label's size comes from its text
  const wchar_t* Text;
};

// Every control in tab order, which is also the order of creation.
std::span<const TControlDef> WindowLayout();
const TControlDef& ControlDef(TControlId id);

// The window class of the controls and the styles that make them what the
// window's definition says.
struct TControlClass {
  const wchar_t* Name;
  unsigned long Style;
  unsigned long ExStyle = 0;
};

TControlClass ControlClass(const TControlDef& control);

// The client area at 96 dots per inch.
inline constexpr int WindowClientWidth = 527;
inline constexpr int WindowClientHeight = 483;
// The log list's rows, and its pictures, at 96 dots per inch.
inline constexpr int LogRowHeight = 16;
