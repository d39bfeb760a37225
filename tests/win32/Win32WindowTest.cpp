// The Windows window in this very process: created hidden, driven with the
// messages the system sends for the user's actions, keys going through the
// same pre-translation as the program's loop. Modal boxes are answered from
// a timer. Settings go to the real registry; runs work on real directories.

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationSetup.h"
#include "LogListBox.h"
#include "Settings.h"
#include "TempDir.h"
#include "Win32View.h"
#include "WindowLayout.h"

namespace {

const wchar_t kKey[] = LR"(Software\Pelvan\Valtrin)";
const wchar_t kSavedKey[] = LR"(Software\Pelvan\Valtrin (saved by the window tests))";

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
  bool Icon = false;
  int TextLines = 0;  // the height of its message in lines of its font
};

struct TAnswer {
  int Button;
  std::vector<TModalBox> Seen;
};
TAnswer* gAnswer = nullptr;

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
    if (ClassName(child) == L"Button") ++seen.Buttons;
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
  PostMessageW(box, WM_COMMAND, gAnswer->Button, 0);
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
  TAnswer FAnswer;
  UINT_PTR FTimer;
};

// The pop-up menu of this thread as it showed: its items' texts; the first
// item is then chosen with the keyboard.
std::vector<std::wstring>* gMenuSeen = nullptr;

void CALLBACK ChooseFirstMenuItem(HWND, UINT, UINT_PTR id, DWORD) {
  const HWND menuWindow = FindWindowW(L"#32768", nullptr);
  if (!menuWindow || !IsWindowVisible(menuWindow)) return;
  KillTimer(nullptr, id);
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  for (int item = 0; item < GetMenuItemCount(menu); ++item) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(item), text, 128, MF_BYPOSITION);
    gMenuSeen->push_back(text);
  }
  for (const UINT key : {VK_DOWN, VK_RETURN}) {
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
  if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

std::optional<std::wstring> StoredString(const wchar_t* name) {
  wchar_t value[1024] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

// Each test starts with no settings and a window as the program opens it;
// whatever settings the user had are put back afterwards.
class Win32Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { FSetup = new TApplicationSetup; }
  static void TearDownTestSuite() { delete FSetup; }

  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kSavedKey);
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      HKEY saved;
      RegCreateKeyExW(HKEY_CURRENT_USER, kSavedKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &saved,
                      nullptr);
      RegCopyTreeW(key, nullptr, saved);
      RegCloseKey(saved);
      RegCloseKey(key);
      FHadSettings = true;
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
  }

  void TearDown() override {
    FWindow.reset();
    Pump();
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    if (FHadSettings) {
      HKEY saved, key;
      RegOpenKeyExW(HKEY_CURRENT_USER, kSavedKey, 0, KEY_READ, &saved);
      RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr);
      RegCopyTreeW(saved, nullptr, key);
      RegCloseKey(key);
      RegCloseKey(saved);
      RegDeleteTreeW(HKEY_CURRENT_USER, kSavedKey);
    }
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

  static TApplicationSetup* FSetup;
  std::unique_ptr<TWin32View> FWindow;
  std::unique_ptr<TTempDir> FTree;
  bool FHadSettings = false;
};

TApplicationSetup* Win32Window::FSetup = nullptr;

struct TPlace {
  TControlId Id;
  TControlId Parent;
  const wchar_t* ClassName;
  RECT Place;  // left, top, width, height; a label's size is its text's
  const wchar_t* Text;
};

// The window's definition, written out again here so that the layout table
// of the program is checked against it rather than against itself.
const TPlace kLayout[] = {
    {idPanel1, {}, L"Static", {0, 0, 527, 41}, L""},
    {idLabel4,
     idPanel1,
     L"Static",
     {8, 6, 0, 0},
     L"Utilita pro odstranění diakritiky z jmen souborů a adresářů"},
    {idBevel1, {}, L"Static", {0, 41, 527, 9}, L""},
    {idGroupBox1, {}, L"Button", {8, 48, 377, 113}, L""},
    {idLabel1, idGroupBox1, L"Static", {16, 19, 0, 0}, L"Adresář:"},
    {idePath, idGroupBox1, L"Edit", {96, 16, 241, 21}, L""},
    {idButton1, idGroupBox1, L"Button", {336, 16, 21, 21}, L"..."},
    {idcSubDir, idGroupBox1, L"Button", {96, 40, 241, 17}, L"Včetně podadresářů"},
    {idLabel2, idGroupBox1, L"Static", {16, 67, 0, 0}, L"Typy souborů:"},
    {ideMask, idGroupBox1, L"Edit", {96, 64, 241, 21}, L"*.*"},
    {idLabel3, idGroupBox1, L"Static", {96, 88, 0, 0}, L"Např:   *.JPG;*.BMP;*.GIF"},
    {idGroupBox3, {}, L"Button", {8, 168, 233, 185}, L"Nastavení"},
    {idcRenDir, idGroupBox3, L"Button", {16, 17, 169, 17}, L"Přejmenovat i adresáře"},
    {idLabel6, idGroupBox3, L"Static", {16, 40, 0, 0}, L"Znakem pro nahrazení nahradit:"},
    {idcReplSpace, idGroupBox3, L"Button", {24, 56, 169, 17}, L"Mezery"},
    {idcNonAlphaNum, idGroupBox3, L"Button", {24, 72, 169, 17}, L"Nealfanumerické znaky"},
    {idLabel7, idGroupBox3, L"Static", {16, 95, 0, 0}, L"Co se znakem pro nahrazení:"},
    {idcRemUndr, idGroupBox3, L"Button", {24, 113, 177, 17}, L"Odstranit"},
    {idcReplUndr, idGroupBox3, L"Button", {24, 129, 177, 17}, L"Nahradit mezerami"},
    {idcRemSpace, idGroupBox3, L"Button", {16, 160, 177, 17}, L"Odstranit mezery"},
    {idGroupBox2, {}, L"Button", {248, 168, 137, 112}, L"Velikost písmen"},
    {idrNoChangeName, idGroupBox2, L"Button", {13, 16, 113, 17}, L"Beze změny"},
    {idrUpperName, idGroupBox2, L"Button", {13, 39, 121, 17}, L"Na velká písmena"},
    {idrLowerName, idGroupBox2, L"Button", {13, 64, 121, 17}, L"Na malá písmena"},
    {idrgReplChar, {}, L"Button", {247, 286, 138, 67}, L"Znak pro nahrazení"},
    {idlbMessage, {}, L"ListBox", {8, 359, 377, 84}, L""},
    {idGroupBox4, {}, L"Button", {391, 47, 130, 428}, L"Konverzní tabulka"},
    {idLabel9, idGroupBox4, L"Static", {8, 22, 0, 0}, L"znak=řetežec"},
    {idmTable, idGroupBox4, L"Edit", {3, 41, 124, 352}, nullptr},
    {idcUseTable, idGroupBox4, L"Button", {8, 400, 119, 17}, L"Použít tabulku"},
    {idLabel5, {}, L"Static", {16, 452, 0, 0}, L"Autor:"},
    {idlAuthor, {}, L"Static", {56, 452, 0, 0}, nullptr},
    {idlWeb, {}, L"Static", {19, 466, 0, 0}, nullptr},
    {idOK, {}, L"Button", {216, 449, 75, 25}, L"&OK"},
    {idCancel, {}, L"Button", {304, 449, 75, 25}, L"&Storno"},
};

TEST_F(Win32Window, ControlsSitWhereTheDefinitionPutsThem) {
  const TWin32View& window = Open();
  const HWND form = window.Handle();

  RECT client{};
  GetClientRect(form, &client);
  EXPECT_EQ(client.right, 527);
  EXPECT_EQ(client.bottom, 483);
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
  for (const TPlace& expected : kLayout) {
    SCOPED_TRACE(testing::Message() << "control " << expected.Id);
    const HWND control = Control(expected.Id);
    ASSERT_TRUE(control);
    EXPECT_EQ(ClassName(control), expected.ClassName);
    const RECT parent = expected.Parent ? corner(Control(expected.Parent)) : RECT{};
    const RECT place = corner(control);
    EXPECT_EQ(place.left - parent.left, expected.Place.left);
    EXPECT_EQ(place.top - parent.top, expected.Place.top);
    if (expected.Place.right) {
      EXPECT_EQ(place.right - place.left, expected.Place.right);
    }
    if (expected.Place.bottom) {
      EXPECT_EQ(place.bottom - place.top, expected.Place.bottom);
    }
    if (expected.Text) {
      EXPECT_EQ(WindowText(control), expected.Text);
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
  EXPECT_EQ(client.right, scale(527));
  EXPECT_EQ(client.bottom, scale(483));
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
  for (const TPlace& expected : kLayout) {
    SCOPED_TRACE(testing::Message() << "control " << expected.Id);
    const RECT parent = expected.Parent ? corner(Control(expected.Parent)) : RECT{};
    const RECT place = corner(Control(expected.Id));
    EXPECT_EQ(place.left - parent.left, scale(expected.Place.left));
    EXPECT_EQ(place.top - parent.top, scale(expected.Place.top));
    // The list trims its height to whole rows.
    if (expected.Place.right && expected.Id != idlbMessage) {
      EXPECT_EQ(place.right - place.left, scale(expected.Place.right));
      EXPECT_EQ(place.bottom - place.top, scale(expected.Place.bottom));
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
  const TControlId expected[] = {
      idButton1,    idcSubDir,     ideMask,      idOK,           idCancel,   idlbMessage,
      idrUpperName, idcRenDir,     idcReplSpace, idcNonAlphaNum, idcRemUndr, idcReplUndr,
      idcRemSpace,  idrgReplChar0, idmTable,     idcUseTable,    idePath};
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
  Open();
  const TTempDir& tree = MakeTree();
  Type(idePath, tree.Path());
  Click(idcSubDir);
  Click(idcRenDir);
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
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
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
  Open();
  const TTempDir& tree = MakeTree();
  Type(idePath, tree.Path());
  Click(idcSubDir);
  Click(idcRenDir);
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
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PressKey('C');
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(copiedRows(), expected);

  // Right-click, or the menu key: the list's pop-up menu.
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  std::vector<std::wstring> menu;
  gMenuSeen = &menu;
  SetTimer(nullptr, 0, 20, ChooseFirstMenuItem);
  SendMessageW(FWindow->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Control(idlbMessage)),
               -1);
  Pump();
  gMenuSeen = nullptr;
  EXPECT_EQ(menu, std::vector<std::wstring>{L"Kopírovat log do schránky\tCtrl+C"});
  EXPECT_EQ(copiedRows(), expected);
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

// The list keeps no row of its own, so a log of a million rows costs it
// nothing; it shows as many rows and draws the last ones from the log.
TEST(Win32LogList, ShowsAMillionRowsFromTheLog) {
  TRenameLog log;
  constexpr std::size_t rows = 1'000'000;
  for (std::size_t i = 0; i < rows; ++i)
    log.Append(u"C:\\Fotky\\IMG_" + std::u16string(1, u'0' + i % 10) + u".JPG",
               static_cast<TLogKind>(i % 3));
  TLogListBox lbMessage(log, 96);

  // A parent that hands the list's drawing to the log list, and notes
  // which rows it was asked for.
  static TLogListBox* drawer = nullptr;
  static std::vector<UINT> drawn;
  drawer = &lbMessage;
  drawn.clear();
  WNDCLASSW parentClass{};
  parentClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_MEASUREITEM) {
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
      return TRUE;
    }
    if (message == WM_DRAWITEM) {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      drawn.push_back(item.itemID);
      drawer->DrawItem(item);
      return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  };
  parentClass.hInstance = GetModuleHandleW(nullptr);
  parentClass.lpszClassName = L"ValtrinLogListTest";
  RegisterClassW(&parentClass);
  const HWND parent = CreateWindowExW(0, L"ValtrinLogListTest", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                      200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  const TControlClass listClass = ControlClass(ControlDef(idlbMessage));
  const HWND list = CreateWindowExW(listClass.ExStyle, listClass.Name, L"",
                                    WS_CHILD | WS_VISIBLE | listClass.Style, 8, 8, 377, 84, parent,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
  lbMessage.Attach(list);
  lbMessage.SyncRows();
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(rows));

  SendMessageW(list, LB_SETTOPINDEX, rows - 1, 0);
  const HDC screen = GetDC(nullptr);
  const HDC canvas = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 100);
  const HGDIOBJ old = SelectObject(canvas, bitmap);
  SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas), PRF_CLIENT);
  SelectObject(canvas, old);
  DeleteObject(bitmap);
  DeleteDC(canvas);
  ReleaseDC(nullptr, screen);
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<UINT>{rows - 5, rows - 4, rows - 3, rows - 2, rows - 1}));
  DestroyWindow(parent);
}

}  // namespace
