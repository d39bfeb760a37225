// The Windows window in this very process: created hidden, driven with the
// messages the system sends for the user's actions, keys going through the
// same pre-translation as the program's loop. Modal boxes are answered from
// a timer. Settings go to the real registry; runs work on real directories.

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "settings/Settings.h"
#include "tests/core_win32/TempDir.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/StateSandbox.h"
#include "ui/win32/Win32ApplicationSetup.h"
#include "ui/win32/Win32LogListBox.h"
#include "ui/win32/Win32View.h"
#include "ui/win32/WindowLayout.h"

namespace {

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// A modal box of this thread as it showed, and the button that answered it.
struct TModalBox {
  std::wstring Caption;
  std::vector<std::wstring> Texts;  // of its static controls, in order
  int Buttons = 0;
  std::vector<std::wstring> ButtonTexts;
  int DefaultButton = 0;  // drawn as the default
  bool Icon = false;
  int TextLines = 0;  // the height of its message in lines of its font
};

// The answer that a box gets: a button's identifier, or Enter pressed.
constexpr int kPressEnter = -1;

struct TBoxAnswer {
  int Button;
  std::vector<TModalBox> Seen;
};
TBoxAnswer* gAnswer = nullptr;

HWND FindModalBox() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) {
        if (ClassName(window) != L"#32770" || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void CALLBACK AnswerModalBox(HWND, UINT, UINT_PTR, DWORD) {
  const HWND box = FindModalBox();
  if (!box || !gAnswer) return;
  TModalBox seen;
  seen.Caption = WindowText(box);
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    if (ClassName(child) == L"Button") {
      ++seen.Buttons;
      seen.ButtonTexts.push_back(WindowText(child));
      if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) seen.DefaultButton = GetDlgCtrlID(child);
    }
    if (ClassName(child) != L"Static") continue;
    if ((style & SS_TYPEMASK) == SS_ICON) {
      seen.Icon = seen.Icon || SendMessageW(child, STM_GETICON, 0, 0);
      continue;
    }
    const std::wstring text = WindowText(child);
    if (text.empty()) continue;
    seen.Texts.push_back(text);
    const HDC canvas = GetDC(child);
    const HGDIOBJ old =
        SelectObject(canvas, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas, &metrics);
    SelectObject(canvas, old);
    ReleaseDC(child, canvas);
    RECT place{};
    GetClientRect(child, &place);
    seen.TextLines = place.bottom / metrics.tmHeight;
  }
  gAnswer->Seen.push_back(seen);
  if (gAnswer->Button != kPressEnter) {
    PostMessageW(box, WM_COMMAND, gAnswer->Button, 0);
    return;
  }
  const HWND focus = GetFocus();
  const HWND target = focus && IsChild(box, focus) ? focus : box;
  PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(target, WM_KEYUP, VK_RETURN, 0xC0000001);
}

// Answers every modal box that opens while the object lives.
class TBoxAnswerer {
 public:
  explicit TBoxAnswerer(int button) : FAnswer{button, {}} {
    gAnswer = &FAnswer;
    FTimer = SetTimer(nullptr, 0, 20, AnswerModalBox);
  }
  ~TBoxAnswerer() {
    KillTimer(nullptr, FTimer);
    gAnswer = nullptr;
  }
  const std::vector<TModalBox>& Seen() const { return FAnswer.Seen; }

 private:
  TBoxAnswer FAnswer;
  UINT_PTR FTimer;
};

// The pop-up menu of this thread as it showed: its items' texts and
// whether each was enabled; then the keys are sent to it.
struct TMenuSeen {
  std::vector<UINT> Keys;  // a virtual key, or a character as WM_CHAR for a letter
  std::vector<std::wstring> Texts;
  std::vector<bool> Enabled;
};
TMenuSeen* gMenuSeen = nullptr;

void CALLBACK AnswerMenu(HWND, UINT, UINT_PTR id, DWORD) {
  const HWND menuWindow = FindWindowW(L"#32768", nullptr);
  if (!menuWindow || !IsWindowVisible(menuWindow)) return;
  KillTimer(nullptr, id);
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  for (int item = 0; item < GetMenuItemCount(menu); ++item) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(item), text, 128, MF_BYPOSITION);
    gMenuSeen->Texts.push_back(text);
    gMenuSeen->Enabled.push_back(
        !(GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) & MF_GRAYED));
  }
  for (const UINT key : gMenuSeen->Keys) {
    if (key >= L'a' && key <= L'z') {
      PostMessageW(menuWindow, WM_CHAR, key, 1);
      continue;
    }
    PostMessageW(menuWindow, WM_KEYDOWN, key, 1);
    PostMessageW(menuWindow, WM_KEYUP, key, 0xC0000001);
  }
}

std::wstring Clipboard() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"(no clipboard)";
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

std::optional<DWORD> StoredDWord(const wchar_t* name) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsSubKey, name, RRF_RT_REG_DWORD, nullptr, &value,
                   &size) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

std::optional<std::wstring> StoredString(const wchar_t* name) {
  wchar_t value[1024] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsSubKey, name, RRF_RT_REG_SZ, nullptr, value,
                   &size) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

// Each test starts with no settings, no journal of a last run and a window
// as the program opens it; whatever settings the user had are put back
// afterwards, and the journal is kept in a folder of the test's own.
class Win32Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { FSetup = new TApplicationSetup; }
  static void TearDownTestSuite() { delete FSetup; }

  void SetUp() override {
    FState = std::make_unique<TTempDir>();
    FStateSandbox.emplace(FState->Path());
  }

  // The window goes before the settings' sandbox, so that what it saves on
  // closing does not outlive the test.
  void TearDown() override {
    FWindow.reset();
    Pump();
    FStateSandbox.reset();
    FState.reset();
    FTree.reset();
  }

  TWin32View& Open(int dpi = 0) {
    FWindow = std::make_unique<TWin32View>();
    EXPECT_TRUE(FWindow->Create(false, dpi));
    Pump();
    return *FWindow;
  }

  HWND Control(TControlId id) const { return FWindow->Control(id); }

  // Lets the queued messages through as the program's loop does.
  void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!FWindow || !FWindow->PreTranslateMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }

  // A key as the keyboard delivers it to the control with the focus.
  void PressKey(UINT key) {
    const HWND target = GetFocus();
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    Pump();
  }

  // A key with Ctrl and Shift held as given, as the keyboard's state shows
  // them to the program.
  void PressKeyWith(UINT key, bool control, bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PressKey(key);
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
  }

  // Opens the log's pop-up menu as the menu key does, and sends it `keys`.
  TMenuSeen OpenLogMenu(std::vector<UINT> keys) {
    TMenuSeen seen{std::move(keys), {}, {}};
    gMenuSeen = &seen;
    SetTimer(nullptr, 0, 20, AnswerMenu);
    SendMessageW(FWindow->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Control(idlbMessage)),
                 -1);
    Pump();
    gMenuSeen = nullptr;
    return seen;
  }

  void Click(TControlId id) {
    SendMessageW(Control(id), BM_CLICK, 0, 0);
    Pump();
  }

  void Type(TControlId id, const std::wstring& text) {
    SendMessageW(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Pump();
  }

  // A tree with three files and one directory whose names lose their marks.
  const TTempDir& MakeTree() {
    FTree = std::make_unique<TTempDir>();
    for (const wchar_t* file : {L"Žluťoučký kůň.txt", L"čaj.txt", L"plain.txt"})
      FTree->MakeFile(file, "x");
    FTree->MakeDir(L"Složka");
    FTree->MakeFile(L"Složka\\é.txt", "x");
    return *FTree;
  }

  // The window set to rename that tree, directories included.
  const TTempDir& OpenOnTree() {
    Open();
    const TTempDir& tree = MakeTree();
    Type(idePath, tree.Path());
    Click(idcSubDir);
    Click(idcRenDir);
    return tree;
  }

  static TApplicationSetup* FSetup;
  TSettingsSandbox FSettings;
  std::unique_ptr<TWin32View> FWindow;
  std::unique_ptr<TTempDir> FTree;
  std::unique_ptr<TTempDir> FState;  // the journal's
  std::optional<TStateSandbox> FStateSandbox;
};

TApplicationSetup* Win32Window::FSetup = nullptr;

// The controls that are windows of their own: a radio group's items are
// placed by the group.
std::vector<TControlDef> PlacedControls() {
  std::vector<TControlDef> placed;
  for (const TControlDef& control : ControlTable())
    if (control.Kind != TControlKind::RadioItem) placed.push_back(control);
  return placed;
}

TEST_F(Win32Window, ControlsSitWhereTheDefinitionPutsThem) {
  const TWin32View& window = Open();
  const HWND form = window.Handle();

  RECT client{};
  GetClientRect(form, &client);
  EXPECT_EQ(client.right, WindowClientWidth);
  EXPECT_EQ(client.bottom, WindowClientHeight);
  const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN), 0);
  RECT frame{}, desktop{};
  GetWindowRect(form, &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
  EXPECT_LE(std::abs((frame.left + frame.right) - (desktop.left + desktop.right)), 1);
  EXPECT_LE(std::abs((frame.top + frame.bottom) - (desktop.top + desktop.bottom)), 1);

  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control(idePath), WM_GETFONT, 0, 0)), sizeof font,
             &font);
  EXPECT_STREQ(font.lfFaceName, L"Tahoma");
  EXPECT_EQ(font.lfHeight, -11);

  // Corners relative to the parent's corner, as the client area sees them.
  const auto corner = [form](HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&place), 2);
    return place;
  };
  for (const TControlDef& expected : PlacedControls()) {
    SCOPED_TRACE(testing::Message() << "control " << expected.Name);
    const HWND control = Control(expected.Id);
    ASSERT_TRUE(control);
    EXPECT_EQ(_wcsicmp(ClassName(control).c_str(), ControlClass(expected).Name), 0);
    const RECT parent = expected.Parent ? corner(Control(expected.Parent)) : RECT{};
    const RECT place = corner(control);
    EXPECT_EQ(place.left - parent.left, expected.Left);
    EXPECT_EQ(place.top - parent.top, expected.Top);
    // A label's size is its text's.
    if (expected.Width) {
      EXPECT_EQ(place.right - place.left, expected.Width);
    }
    if (expected.Height) {
      EXPECT_EQ(place.bottom - place.top, expected.Height);
    }
    // The conversion table is loaded into its memo.
    if (expected.Kind != TControlKind::Memo) {
      const std::wstring text = WindowText(control);
      EXPECT_EQ(std::u16string(text.begin(), text.end()), expected.Text);
    }
  }
  // The log shows whole rows of 16 pixels only: 5 rows in 84 pixels with
  // the list's frame.
  EXPECT_EQ(SendMessageW(Control(idlbMessage), LB_GETITEMHEIGHT, 0, 0), 16);
  const LONG_PTR listStyle = GetWindowLongPtrW(Control(idlbMessage), GWL_STYLE);
  EXPECT_TRUE(listStyle & LBS_NODATA);
  EXPECT_FALSE(listStyle & (LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_HSCROLL));
  EXPECT_TRUE(GetWindowLongPtrW(Control(ideMask), GWL_STYLE) & ES_UPPERCASE);
}

// On a screen of more dots per inch the program scales its layout itself,
// the font and the log's rows with it, and keeps every proportion.
TEST_F(Win32Window, LayoutScalesWithTheScreen) {
  constexpr int dpi = 144;
  const auto scale = [](int pixels) { return MulDiv(pixels, dpi, 96); };
  const TWin32View& window = Open(dpi);
  RECT client{};
  GetClientRect(window.Handle(), &client);
  EXPECT_EQ(client.right, scale(WindowClientWidth));
  EXPECT_EQ(client.bottom, scale(WindowClientHeight));
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control(idePath), WM_GETFONT, 0, 0)), sizeof font,
             &font);
  EXPECT_EQ(font.lfHeight, -scale(11));
  EXPECT_EQ(SendMessageW(Control(idlbMessage), LB_GETITEMHEIGHT, 0, 0), scale(16));

  const auto corner = [&window](HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, window.Handle(), reinterpret_cast<POINT*>(&place), 2);
    return place;
  };
  for (const TControlDef& expected : PlacedControls()) {
    SCOPED_TRACE(testing::Message() << "control " << expected.Name);
    const RECT parent = expected.Parent ? corner(Control(expected.Parent)) : RECT{};
    const RECT place = corner(Control(expected.Id));
    EXPECT_EQ(place.left - parent.left, scale(expected.Left));
    EXPECT_EQ(place.top - parent.top, scale(expected.Top));
    // The list trims its height to whole rows.
    if (expected.Width && expected.Id != idlbMessage) {
      EXPECT_EQ(place.right - place.left, scale(expected.Width));
      EXPECT_EQ(place.bottom - place.top, scale(expected.Height));
    }
  }
}

TEST_F(Win32Window, CaptionCarriesTheVersionOfTheResource) {
  EXPECT_EQ(WindowText(Open().Handle()), L"Valtrin  " VALTRIN_VERSION);
}

// Tab visits each group's controls row by row, the groups in the window's
// order, and enters a radio group at its checked button.
TEST_F(Win32Window, TabFollowsTheGroups) {
  Open();
  Type(idePath, L"C:\\");
  Click(idrUpperName);
  SetFocus(Control(idePath));
  // Every control that takes the focus in the table's order, the case
  // group at its checked button, and round to the path.
  std::vector<TControlId> expected;
  for (const TControlDef& control : ControlTable())
    if (TakesFocus(control) && !FollowsRadio(control))
      expected.push_back(control.Id == idrNoChangeName ? idrUpperName : control.Id);
  std::rotate(expected.begin(), expected.begin() + 1, expected.end());
  for (const TControlId id : expected) {
    PressKey(VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
  }
}

TEST_F(Win32Window, EnabledStatesFollowTheirOptions) {
  Open();
  EXPECT_EQ(GetFocus(), Control(idePath));
  EXPECT_FALSE(IsWindowEnabled(Control(idOK)));
  Type(idePath, L"x");
  EXPECT_TRUE(IsWindowEnabled(Control(idOK)));
  Type(idePath, L"");
  EXPECT_FALSE(IsWindowEnabled(Control(idOK)));

  Click(idcRemSpace);
  Click(idcReplSpace);
  EXPECT_FALSE(IsWindowEnabled(Control(idcRemSpace)));
  EXPECT_FALSE(IsWindowEnabled(Control(idcReplUndr)));
  EXPECT_TRUE(Checked(Control(idcRemSpace)));
  Click(idcReplSpace);
  EXPECT_TRUE(IsWindowEnabled(Control(idcRemSpace)));
  EXPECT_TRUE(IsWindowEnabled(Control(idcReplUndr)));

  Click(idcReplUndr);
  EXPECT_FALSE(IsWindowEnabled(Control(idcRemUndr)));
  EXPECT_FALSE(IsWindowEnabled(Control(idcReplSpace)));
  Click(idcReplUndr);
  EXPECT_TRUE(IsWindowEnabled(Control(idcRemUndr)));
  EXPECT_TRUE(IsWindowEnabled(Control(idcReplSpace)));
}

// A run over a real tree: the entries are renamed, the log lists them and
// the box reports the counts in four lines, with OK only and no icon.
TEST_F(Win32Window, EnterRunsAndReportsTheCounts) {
  const TTempDir& tree = OpenOnTree();
  SetFocus(Control(idePath));
  const TBoxAnswerer answerer(IDOK);
  PressKey(VK_RETURN);

  EXPECT_EQ(tree.List(),
            (std::vector<std::wstring>{L"Slozka", L"Zlutoucky kun.txt", L"caj.txt", L"plain.txt"}));
  EXPECT_EQ(tree.List(L"Slozka"), std::vector<std::wstring>{L"e.txt"});
  EXPECT_EQ(SendMessageW(Control(idlbMessage), LB_GETCOUNT, 0, 0), 4);
  ASSERT_EQ(answerer.Seen().size(), 1u);
  const TModalBox& box = answerer.Seen().front();
  EXPECT_EQ(box.Caption, L"Výsledek přejmenování");
  ASSERT_EQ(box.Texts.size(), 1u);
  EXPECT_EQ(box.Texts.front(), L"Přejmenováno:\r\r3 souborů\r1 adresářů");
  EXPECT_EQ(box.TextLines, 4);
  EXPECT_EQ(box.Buttons, 1);
  EXPECT_FALSE(box.Icon);
  EXPECT_TRUE(FWindow->IsOpen());
}

TEST_F(Win32Window, EnterWithoutAPathRunsNothing) {
  Open();
  const TBoxAnswerer answerer(IDOK);
  PressKey(VK_RETURN);
  EXPECT_TRUE(answerer.Seen().empty());
  EXPECT_TRUE(FWindow->IsOpen());
}

TEST_F(Win32Window, EnterInTheTableBeginsANewLine) {
  Open();
  Type(idePath, L"C:\\");
  Type(idmTable, L"a=b");
  SetFocus(Control(idmTable));
  SendMessageW(Control(idmTable), EM_SETSEL, 3, 3);
  const TBoxAnswerer answerer(IDOK);
  PressKey(VK_RETURN);
  EXPECT_EQ(WindowText(Control(idmTable)), L"a=b\r\n");
  EXPECT_TRUE(answerer.Seen().empty());
}

// Esc presses Storno, which closes the window and saves every setting.
TEST_F(Win32Window, EscapeClosesAndSaves) {
  Open();
  Type(idePath, L"D:\\Fotky\\Dovolená");
  Click(idrgReplChar1);
  Click(idcUseTable);
  SetFocus(Control(ideMask));
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(FWindow->IsOpen());
  EXPECT_EQ(StoredString(L"Path"), L"D:\\Fotky\\Dovolená");
  EXPECT_EQ(StoredString(L"Masks"), L"*.*");
  EXPECT_EQ(StoredDWord(L"ReplaceChar"), 1u);
  EXPECT_EQ(StoredDWord(L"UseTable"), 1u);
}

// Every way the system closes a window saves; the end of the session saves
// too, even during a run, which no close may end.
TEST_F(Win32Window, EveryWayOfClosingSaves) {
  for (const auto& [message, wParam] :
       {std::pair<UINT, WPARAM>{WM_CLOSE, 0}, {WM_QUERYENDSESSION, 0}, {WM_ENDSESSION, TRUE}}) {
    SCOPED_TRACE(message);
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsSubKey);
    Open();
    Type(idePath, L"E:\\");
    SendMessageW(FWindow->Handle(), message, wParam, 0);
    EXPECT_EQ(StoredString(L"Path"), L"E:\\");
  }
  Open();
  Type(idePath, L"F:\\");
  SendMessageW(FWindow->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_FALSE(FWindow->IsOpen());
  EXPECT_EQ(StoredString(L"Path"), L"F:\\");
}

TEST_F(Win32Window, StoredSettingsFillTheControls) {
  TRenameOptions stored = TRenameOptions::Defaults();
  stored.Path = u"C:\\Hudba";
  stored.Masks = u"*.MP3";
  stored.SubDir = true;
  stored.ReplaceSpace = true;
  stored.RemoveSpace = true;
  stored.ToUpperCase = true;
  stored.ReplaceChar = 1;
  stored.Table = {u"Ж=Zh", u"ё=jo"};
  SaveSettings(stored);

  Open();
  EXPECT_EQ(WindowText(Control(idePath)), L"C:\\Hudba");
  EXPECT_EQ(WindowText(Control(ideMask)), L"*.MP3");
  EXPECT_TRUE(Checked(Control(idcSubDir)));
  EXPECT_TRUE(Checked(Control(idcReplSpace)));
  EXPECT_TRUE(Checked(Control(idcRemSpace)));
  EXPECT_FALSE(IsWindowEnabled(Control(idcRemSpace)));
  EXPECT_TRUE(IsWindowEnabled(Control(idOK)));
  EXPECT_TRUE(Checked(Control(idrUpperName)));
  EXPECT_FALSE(Checked(Control(idrNoChangeName)));
  EXPECT_FALSE(Checked(Control(idrgReplChar0)));
  EXPECT_TRUE(Checked(Control(idrgReplChar1)));
  EXPECT_EQ(WindowText(Control(idmTable)), L"Ж=Zh\r\nё=jo");
}

// The log is copied from the run's log, not from the list, which keeps no
// text: every row followed by CR LF, the last one too.
TEST_F(Win32Window, CtrlCAndTheMenuCopyTheLog) {
  const TTempDir& tree = OpenOnTree();
  {
    const TBoxAnswerer answerer(IDOK);
    Click(idOK);
  }
  const std::wstring dir = tree.Path() + L"\\";
  std::vector<std::wstring> expected{dir + L"Složka\\é.txt", dir + L"Složka",
                                     dir + L"Žluťoučký kůň.txt", dir + L"čaj.txt"};
  std::sort(expected.begin(), expected.end());

  const auto copiedRows = [] {
    const std::wstring text = Clipboard();
    std::vector<std::wstring> rows;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
      rows.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    std::sort(rows.begin(), rows.end());
    return rows;
  };

  SetFocus(Control(idlbMessage));
  PressKeyWith('C', true, false);
  EXPECT_EQ(copiedRows(), expected);

  // Right-click, or the menu key: the list's pop-up menu, the copy first.
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  const TMenuSeen menu = OpenLogMenu({VK_DOWN, VK_RETURN});
  EXPECT_EQ(menu.Texts,
            (std::vector<std::wstring>{L"Kopírovat log do schránky\tCtrl+C", L"",
                                       L"&Náhled přejmenování\tCtrl+Shift+N",
                                       L"&Vrátit poslední přejmenování\tCtrl+Shift+V"}));
  EXPECT_EQ(copiedRows(), expected);
}

// N chooses the preview in the open menu, and Ctrl+Shift+N starts it with
// the focus in any edit, whose text stays as it was. The tree is not
// touched; the undo is grayed with no run to undo.
TEST_F(Win32Window, PreviewFromTheMenuAndItsShortcut) {
  const TTempDir& tree = OpenOnTree();
  const std::wstring table = WindowText(Control(idmTable));
  const TBoxAnswerer answerer(IDOK);

  const TMenuSeen menu = OpenLogMenu({L'n'});
  ASSERT_EQ(menu.Enabled.size(), 4u);
  EXPECT_TRUE(menu.Enabled[0] && menu.Enabled[2]);
  EXPECT_FALSE(menu.Enabled[3]);
  EXPECT_EQ(SendMessageW(Control(idlbMessage), LB_GETCOUNT, 0, 0), 4);

  // Each preview sees one more file to rename.
  LRESULT rows = 4;
  for (const TControlId edit : {idePath, ideMask, idmTable}) {
    SCOPED_TRACE(edit);
    tree.MakeFile(L"ř" + std::to_wstring(edit) + L".txt", "x");
    SetFocus(Control(edit));
    PressKeyWith('N', true, true);
    EXPECT_EQ(SendMessageW(Control(idlbMessage), LB_GETCOUNT, 0, 0), ++rows);
    EXPECT_EQ(GetFocus(), Control(edit));
  }
  EXPECT_EQ(WindowText(Control(idePath)), tree.Path());
  EXPECT_EQ(WindowText(Control(ideMask)), L"*.*");
  EXPECT_EQ(WindowText(Control(idmTable)), table);
  EXPECT_EQ(tree.List(L"Složka"), std::vector<std::wstring>{L"é.txt"});
  EXPECT_TRUE(answerer.Seen().empty());
}

// After a run, Ctrl+Shift+V with the focus in an edit, or V in the open
// menu, asks first, in Czech; "Ne" changes nothing, Enter ("Ano") gives the
// old names back and reports them. Then there is nothing left to undo.
TEST_F(Win32Window, UndoAsksInCzechThenGivesTheNamesBack) {
  const TTempDir& tree = OpenOnTree();
  const std::vector<std::wstring> before = tree.List();
  {
    const TBoxAnswerer answerer(IDOK);
    Click(idOK);
  }
  const std::vector<std::wstring> renamed = tree.List();
  ASSERT_NE(renamed, before);
  {
    const TBoxAnswerer answerer(IDNO);
    SetFocus(Control(ideMask));
    PressKeyWith('V', true, true);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    const TModalBox& box = answerer.Seen().front();
    EXPECT_EQ(box.Caption, L"Vrátit poslední přejmenování");
    EXPECT_EQ(box.ButtonTexts, (std::vector<std::wstring>{L"&Ano", L"&Ne"}));
    EXPECT_EQ(box.DefaultButton, IDYES);
    ASSERT_EQ(box.Texts.size(), 1u);
    EXPECT_EQ(box.Texts[0].rfind(L"Vrátit přejmenování z ", 0), 0u);
    EXPECT_NE(box.Texts[0].find(L"?\r\rPůvodní jména dostane zpět:\r\r3 souborů\r1 adresářů"),
              std::wstring::npos);
    EXPECT_EQ(WindowText(Control(ideMask)), L"*.*");
  }
  EXPECT_EQ(tree.List(), renamed);

  const TBoxAnswerer answerer(kPressEnter);
  const TMenuSeen menu = OpenLogMenu({L'v'});
  ASSERT_EQ(menu.Enabled.size(), 4u);
  EXPECT_TRUE(menu.Enabled[3]);
  ASSERT_EQ(answerer.Seen().size(), 2u);
  EXPECT_EQ(answerer.Seen()[1].Texts,
            std::vector<std::wstring>{L"Vráceno:\r\r3 souborů\r1 adresářů"});
  EXPECT_EQ(tree.List(), before);
  EXPECT_EQ(SendMessageW(Control(idlbMessage), LB_GETCOUNT, 0, 0), 4);
  EXPECT_FALSE(OpenLogMenu({VK_ESCAPE}).Enabled[3]);
}

// The questions answer in Czech whatever the system's language: "Ano" and
// "Ne", Enter for the default, which is "Ano" before an undo and "Ne"
// before a run that cannot be undone.
TEST_F(Win32Window, YesNoBoxSpeaksCzech) {
  Open();
  for (const auto& [preset, answer, expected] : {std::tuple{TAnswer::Yes, kPressEnter, true},
                                                 {TAnswer::Yes, IDNO, false},
                                                 {TAnswer::No, kPressEnter, false}}) {
    const TBoxAnswerer answerer(answer);
    EXPECT_EQ(FWindow->AskYesNo(u"Otázka", u"Opravdu?\r\rAno, nebo ne", preset), expected);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    const TModalBox& box = answerer.Seen().front();
    EXPECT_EQ(box.Caption, L"Otázka");
    EXPECT_EQ(box.Texts, std::vector<std::wstring>{L"Opravdu?\r\rAno, nebo ne"});
    EXPECT_EQ(box.ButtonTexts, (std::vector<std::wstring>{L"&Ano", L"&Ne"}));
    EXPECT_EQ(box.DefaultButton, preset == TAnswer::Yes ? IDYES : IDNO);
    EXPECT_FALSE(box.Icon);
  }
  // The hook goes with the box: a later box keeps the system's words.
  const TBoxAnswerer answerer(IDOK);
  FWindow->ShowMessage(u"Zpráva", u"Hotovo");
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_NE(answerer.Seen().front().ButtonTexts, std::vector<std::wstring>{L"&Ano"});
}

// A window of the test that notes the main window's caption when it gets
// WM_APP, which the run's pump lets through.
std::wstring gCaptionDuringRun;
HWND gMainWindow = nullptr;

HWND CaptionProbe() {
  static const ATOM probeClass = [] {
    WNDCLASSW probe{};
    probe.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == WM_APP) gCaptionDuringRun = WindowText(gMainWindow);
      return DefWindowProcW(window, message, wParam, lParam);
    };
    probe.hInstance = GetModuleHandleW(nullptr);
    probe.lpszClassName = L"ValtrinCaptionProbe";
    return RegisterClassW(&probe);
  }();
  return CreateWindowExW(0, MAKEINTATOM(probeClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// While a run goes on, the caption counts the entries walked. Of the
// user's input only Esc (with the focus anywhere, the conversion table
// too) and a click on Storno get through: a click on a check box is
// dropped. Either stops the run before the next entry, and the summary
// says so.
TEST_F(Win32Window, RunTakesOnlyEscAndStornoAndShowsItsProgress) {
  const TTempDir tree;
  for (int i = 0; i < 10; ++i) tree.MakeFile(L"ř" + std::to_wstring(i) + L".txt", "x");
  Open();
  gMainWindow = FWindow->Handle();
  const std::wstring caption = WindowText(FWindow->Handle());
  Type(idePath, tree.Path());
  const HWND probe = CaptionProbe();
  const LPARAM inside = MAKELPARAM(5, 5);
  for (const TControlId stopper : {idePath, idmTable, idCancel}) {
    SCOPED_TRACE(stopper);
    gCaptionDuringRun.clear();
    SetFocus(Control(stopper == idCancel ? idePath : stopper));
    PostMessageW(probe, WM_APP, 0, 0);
    PostMessageW(Control(idcSubDir), WM_LBUTTONDOWN, MK_LBUTTON, inside);
    PostMessageW(Control(idcSubDir), WM_LBUTTONUP, 0, inside);
    if (stopper == idCancel) {
      PostMessageW(Control(idCancel), WM_LBUTTONDOWN, MK_LBUTTON, inside);
      PostMessageW(Control(idCancel), WM_LBUTTONUP, 0, inside);
    } else {
      PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
      PostMessageW(GetFocus(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
    }
    const TBoxAnswerer answerer(IDOK);
    SendMessageW(Control(idOK), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(gCaptionDuringRun, caption + L" \u2013 položek: 1");
    EXPECT_EQ(WindowText(FWindow->Handle()), caption);
    EXPECT_FALSE(Checked(Control(idcSubDir)));
    EXPECT_TRUE(FWindow->IsOpen());
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen().front().Texts,
              std::vector<std::wstring>{L"Přejmenování přerušeno:\r\r0 souborů\r0 adresářů"});
  }
  EXPECT_EQ(tree.List().front(), L"ř0.txt");
  DestroyWindow(probe);
}

// The run lets the pending messages through, but a close among them does
// not end it, nor does it close the window afterwards.
TEST_F(Win32Window, CloseDuringARunIsIgnored) {
  Open();
  const TTempDir& tree = MakeTree();
  Type(idePath, tree.Path());
  const TBoxAnswerer answerer(IDOK);
  PostMessageW(FWindow->Handle(), WM_CLOSE, 0, 0);
  SendMessageW(Control(idOK), BM_CLICK, 0, 0);
  EXPECT_EQ(answerer.Seen().size(), 1u);
  Pump();
  EXPECT_TRUE(FWindow->IsOpen());
  EXPECT_EQ(tree.List(),
            (std::vector<std::wstring>{L"Složka", L"Zlutoucky kun.txt", L"caj.txt", L"plain.txt"}));
}

// Underlined, in the system's colour for hot-tracked items, with the hand
// cursor over them.
TEST_F(Win32Window, LinksLookLikeLinks) {
  Open();
  for (const TControlId id : {idlAuthor, idlWeb}) {
    SCOPED_TRACE(id);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control(id), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    EXPECT_TRUE(font.lfUnderline);
    const HDC canvas = GetDC(Control(id));
    SendMessageW(FWindow->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(canvas),
                 reinterpret_cast<LPARAM>(Control(id)));
    EXPECT_EQ(GetTextColor(canvas), GetSysColor(COLOR_HOTLIGHT));
    ReleaseDC(Control(id), canvas);
    EXPECT_TRUE(SendMessageW(FWindow->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control(id)),
                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  }
  EXPECT_EQ(WindowText(Control(idlAuthor)), L"Pelvan software");
  EXPECT_EQ(WindowText(Control(idlWeb)), L"https://www.pelvan.example/valtrin");
}

// What Explorer sends when entries are dropped on the window: WM_DROPFILES
// with their paths in memory that the window frees.
void DropFiles(HWND window, const std::vector<std::wstring>& paths) {
  std::size_t chars = 1;
  for (const std::wstring& path : paths) chars += path.size() + 1;
  const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  auto* text = reinterpret_cast<wchar_t*>(drop + 1);
  for (const std::wstring& path : paths) text = std::copy(path.begin(), path.end(), text) + 1;
  GlobalUnlock(memory);
  SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

// One folder dropped from Explorer fills ePath; a file, several entries or
// a missing path change nothing.
TEST_F(Win32Window, DroppedFolderFillsThePath) {
  const TTempDir& tree = MakeTree();
  Open();
  Type(idePath, L"C:\\windows");
  const std::vector<std::wstring> refused[] = {
      {tree.At(L"čaj.txt")},
      {tree.At(L"Složka"), tree.Path()},
      {tree.At(L"chybí")},
      {},
  };
  for (const auto& paths : refused) {
    DropFiles(FWindow->Handle(), paths);
    EXPECT_EQ(WindowText(Control(idePath)), L"C:\\windows");
  }
  Type(idePath, L"");
  DropFiles(FWindow->Handle(), {tree.At(L"Složka")});
  EXPECT_EQ(WindowText(Control(idePath)), tree.At(L"Složka"));
  EXPECT_TRUE(IsWindowEnabled(Control(idOK)));
  EXPECT_EQ(tree.List(L"Složka"), std::vector<std::wstring>{L"é.txt"});  // nothing ran
}

TEST_F(Win32Window, FolderBrowserKeepsThePathWhenCancelledAndMovesTheFocus) {
  Open();
  Type(idePath, L"C:\\windows");
  SetFocus(Control(idePath));
  {
    const TBoxAnswerer answerer(IDCANCEL);
    Click(idButton1);
    EXPECT_EQ(answerer.Seen().size(), 1u);
  }
  EXPECT_EQ(WindowText(Control(idePath)), L"C:\\windows");
  EXPECT_EQ(GetFocus(), Control(idcSubDir));
}

// The log list alone in a window of the test, which hands the list's
// drawing to it as the main window does, and notes which rows it was asked
// for.
class TLogListWindow {
 public:
  explicit TLogListWindow(const TRenameLog& log) : FList(log, 96) {
    static const ATOM parentClass = [] {
      WNDCLASSW parent{};
      parent.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        auto* self = reinterpret_cast<TLogListWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_MEASUREITEM) {
          reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
          return TRUE;
        }
        if (message == WM_DRAWITEM && self) {
          const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
          self->Drawn.push_back(item.itemID);
          self->FList.DrawItem(item);
          return TRUE;
        }
        return DefWindowProcW(window, message, wParam, lParam);
      };
      parent.hInstance = GetModuleHandleW(nullptr);
      parent.lpszClassName = L"ValtrinLogListTest";
      return RegisterClassW(&parent);
    }();
    FParent = CreateWindowExW(0, MAKEINTATOM(parentClass), L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(FParent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const TControlClass listClass = ControlClass(ControlDef(idlbMessage));
    List = CreateWindowExW(listClass.ExStyle, listClass.Name, L"",
                           WS_CHILD | WS_VISIBLE | listClass.Style, 8, 8, 377, 84, FParent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    // The window's font, as the main window sets it.
    LOGFONTW shape{};
    shape.lfHeight = -11;
    shape.lfCharSet = DEFAULT_CHARSET;
    lstrcpyW(shape.lfFaceName, L"Tahoma");
    FFont = CreateFontIndirectW(&shape);
    SendMessageW(List, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
    FList.Attach(List);
    FList.SyncRows();
  }
  ~TLogListWindow() {
    DestroyWindow(FParent);
    DeleteObject(FFont);
  }

  void SyncRows() { FList.SyncRows(); }

  // The list's client area as it paints it.
  std::vector<COLORREF> Paint(int width, int height) {
    const HDC screen = GetDC(nullptr);
    const HDC canvas = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = SelectObject(canvas, bitmap);
    RECT all{0, 0, width, height};
    FillRect(canvas, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SendMessageW(List, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(canvas, x, y));
    SelectObject(canvas, old);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    ReleaseDC(nullptr, screen);
    return pixels;
  }

  HWND List = nullptr;
  std::vector<UINT> Drawn;

 private:
  TLogListBox FList;
  HWND FParent = nullptr;
  HFONT FFont = nullptr;
};

// The list keeps no row of its own, so a log of a million rows costs it
// nothing; it shows as many rows and draws the last ones from the log.
TEST(Win32LogList, ShowsAMillionRowsFromTheLog) {
  TRenameLog log;
  constexpr std::size_t rows = 1'000'000;
  for (std::size_t i = 0; i < rows; ++i)
    log.Append(u"C:\\Fotky\\IMG_" + std::u16string(1, u'0' + i % 10) + u".JPG",
               static_cast<TLogKind>(i % 3));
  TLogListWindow window(log);
  EXPECT_EQ(SendMessageW(window.List, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(rows));

  SendMessageW(window.List, LB_SETTOPINDEX, rows - 1, 0);
  window.Drawn.clear();
  window.Paint(377, 80);
  std::sort(window.Drawn.begin(), window.Drawn.end());
  EXPECT_EQ(window.Drawn, (std::vector<UINT>{rows - 5, rows - 4, rows - 3, rows - 2, rows - 1}));
}

// The empty list shows one grey line, which no row holds; rows put it away,
// and it comes back when the log is emptied.
TEST(Win32LogList, EmptyLogShowsAGreyHint) {
  TRenameLog log;
  TLogListWindow window(log);
  constexpr int width = 360, height = 64;
  const auto has = [&](COLORREF colour, int fromRow, int toRow) {
    const std::vector<COLORREF> pixels = window.Paint(width, height);
    return std::find(pixels.begin() + fromRow * 16 * width, pixels.begin() + toRow * 16 * width,
                     colour) != pixels.begin() + toRow * 16 * width;
  };
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT), text = GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_EQ(SendMessageW(window.List, LB_GETCOUNT, 0, 0), 0);
  EXPECT_TRUE(has(grey, 0, 1));
  EXPECT_FALSE(has(text, 0, 4));
  EXPECT_FALSE(has(grey, 1, 4));

  log.Append(u"C:\\a", lkFileRenamed);
  window.SyncRows();
  EXPECT_FALSE(has(grey, 0, 4));
  EXPECT_TRUE(has(text, 0, 1));
  log.Clear();
  window.SyncRows();
  EXPECT_TRUE(has(grey, 0, 1));
}

// Tahoma may lack the arrow of a preview's rows; it is never drawn as the
// box of a missing letter. Wine has no Tahoma of its own: the free one of
// fonts-wine, which lacks the arrow, is taken where it is found (Wine's
// drive Z: is the root of the file system).
TEST(Win32LogList, ArrowOfAPreviewIsDrawn) {
  const wchar_t wineTahoma[] = LR"(Z:\usr\share\wine\fonts\tahoma.ttf)";
  const bool loaded = AddFontResourceExW(wineTahoma, FR_PRIVATE, nullptr) > 0;
  TRenameLog log;
  log.Append(u"\u2192", lkFileRenamed);
  log.Append(u"\uE000", lkFileRenamed);  // a character no font of the test has
  TLogListWindow window(log);
  constexpr int width = 60;
  const std::vector<COLORREF> pixels = window.Paint(width, 32);
  const auto row = [&](int index) {
    return std::vector<COLORREF>(pixels.begin() + index * 16 * width + 20,
                                 pixels.begin() + (index + 1) * 16 * width);
  };
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  const std::vector<COLORREF> arrow = row(0);
  EXPECT_TRUE(
      std::any_of(arrow.begin(), arrow.end(), [&](COLORREF pixel) { return pixel != background; }));
  EXPECT_NE(arrow, row(1));
  if (loaded) RemoveFontResourceExW(wineTahoma, FR_PRIVATE, nullptr);
}

}  // namespace
