#include "ui/win32/Win32View.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <span>
#include <utility>
#include <vector>

#include "ui/window/PopupMenu.h"
#include "ui/window/RunInput.h"

namespace {

constexpr wchar_t WindowClassName[] = L"TfValtrin";
// The items of the log list's pop-up menu.
constexpr int idCopyLog = 1001;
constexpr int idPreview = 1002;
constexpr int idUndo = 1003;

int MenuId(TMenuCommand command) {
  switch (command) {
    case TMenuCommand::CopyLog:
      return idCopyLog;
    case TMenuCommand::Preview:
      return idPreview;
    case TMenuCommand::Undo:
      return idUndo;
  }
  return 0;
}

// wchar_t and char16_t are both UTF-16 code units on Windows.
std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }
std::u16string Utf16(std::wstring_view text) { return {text.begin(), text.end()}; }

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

HFONT CreateWindowFont(int dpi, bool bold, bool underline) {
  LOGFONTW font{};
  font.lfHeight = -MulDiv(11, dpi, 96);
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfUnderline = underline;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  std::wcscpy(font.lfFaceName, L"Tahoma");
  return CreateFontIndirectW(&font);
}

// The radio buttons that take turns, each group in its order.
constexpr TControlId CaseButtons[] = {idrNoChangeName, idrUpperName, idrLowerName};
constexpr TControlId ReplCharItems[] = {idrgReplChar0, idrgReplChar1};
constexpr std::span<const TControlId> RadioGroups[] = {CaseButtons, ReplCharItems};

// The system's message box speaks the system's language; a question of
// this program answers in Czech. The hook renames the buttons as the box
// is about to be shown, and is there only while the box is.
HHOOK gYesNoHook = nullptr;

LRESULT CALLBACK CzechYesNo(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const auto box = reinterpret_cast<HWND>(wParam);
    wchar_t className[8] = {};
    GetClassNameW(box, className, 8);
    if (std::wcscmp(className, L"#32770") == 0) {
      SetDlgItemTextW(box, IDYES, L"&Ano");
      SetDlgItemTextW(box, IDNO, L"&Ne");
    }
  }
  return CallNextHookEx(gYesNoHook, code, wParam, lParam);
}

bool IsUserInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM start) {
  if (message == BFFM_INITIALIZED && *reinterpret_cast<const wchar_t*>(start))
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, start);
  return 0;
}

}  // namespace

TWin32View::TWin32View() : FForm(*this) {}

TWin32View::~TWin32View() {
  if (IsOpen()) DestroyWindow(FHandle);
  if (FShortcuts) DestroyAcceleratorTable(FShortcuts);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(FFont), static_cast<HGDIOBJ>(FBoldFont),
                         static_cast<HGDIOBJ>(FUnderlineFont), static_cast<HGDIOBJ>(FWhite)})
    if (object) DeleteObject(object);
}

bool TWin32View::Create(bool show, int dpi) {
  const HINSTANCE program = GetModuleHandleW(nullptr);
  // DefDlgProcW behind the window's own procedure makes it a dialog to the
  // dialog manager: a default button, and the focus kept across activation.
  static const ATOM windowClass = [program] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = program;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The program's own icon, in the sizes of the title bar and Alt+Tab.
    for (const auto& [icon, size] :
         {std::pair{&windowClass.hIcon, SM_CXICON}, std::pair{&windowClass.hIconSm, SM_CXSMICON}})
      *icon = static_cast<HICON>(LoadImageW(program, L"IDI_ICON1", IMAGE_ICON,
                                            GetSystemMetrics(size), GetSystemMetrics(size), 0));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = WindowClassName;
    return RegisterClassExW(&windowClass);
  }();
  if (!windowClass) return false;

  FDpi = dpi;
  if (FDpi == 0) {
    const HDC screen = GetDC(nullptr);
    FDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  FFont = CreateWindowFont(FDpi, false, false);
  FBoldFont = CreateWindowFont(FDpi, true, false);
  FUnderlineFont = CreateWindowFont(FDpi, false, true);
  FWhite = CreateSolidBrush(RGB(255, 255, 255));
  // The menu's shortcuts that work wherever the focus is; the list takes
  // its own.
  std::vector<ACCEL> shortcuts;
  for (const TMenuItem& item : PopupMenuItems())
    if (item.WholeWindow)
      shortcuts.push_back(
          {static_cast<BYTE>(FVIRTKEY | FCONTROL | (item.ShortcutShift ? FSHIFT : 0)),
           static_cast<WORD>(item.ShortcutKey), static_cast<WORD>(MenuId(item.Command))});
  FShortcuts = CreateAcceleratorTableW(shortcuts.data(), static_cast<int>(shortcuts.size()));
  lbMessage = std::make_unique<TLogListBox>(FForm.Log(), FDpi);

  // A single fixed border and the system menu with its close button only.
  constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  RECT frame{0, 0, Scale(WindowClientWidth), Scale(WindowClientHeight)};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT desktop{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
  const int left = desktop.left + (desktop.right - desktop.left - width) / 2;
  const int top = desktop.top + (desktop.bottom - desktop.top - height) / 2;
  if (!CreateWindowExW(0, WindowClassName, L"Valtrin", style, left, top, width, height, nullptr,
                       nullptr, program, this))
    return false;

  CreateControls();
  SendMessageW(FHandle, DM_SETDEFID, idOK, 0);
  // Folders dragged from Explorer arrive as WM_DROPFILES.
  DragAcceptFiles(FHandle, TRUE);
  FForm.FormCreate();
  if (show) {
    ShowWindow(FHandle, SW_SHOWNORMAL);
    UpdateWindow(FHandle);
  }
  SetFocus(TControl::ePath);
  return true;
}

// Relative to the parent's corner, scaled; the radio group's items share
// the height under its caption equally, as the classic radio group lays
// them out.
RECT TWin32View::Place(const TControlDef& control) const {
  POINT origin{0, 0};
  if (control.Parent) {
    const RECT parent = Place(ControlDef(control.Parent));
    origin = {parent.left, parent.top};
  }
  if (control.Kind == TControlKind::RadioItem) {
    const RECT group = Place(ControlDef(control.Parent));
    const HDC canvas = GetDC(FHandle);
    const HGDIOBJ old = SelectObject(canvas, FFont);
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas, &metrics);
    SelectObject(canvas, old);
    ReleaseDC(FHandle, canvas);
    const int room = group.bottom - group.top - metrics.tmHeight - Scale(5);
    const int itemHeight = room / 2;
    const int index = control.Id - idrgReplChar0;
    const int top = group.top + metrics.tmHeight + Scale(1) + (room % 2) / 2 + index * itemHeight;
    return {group.left + Scale(8), top, group.right - Scale(2), top + itemHeight};
  }
  RECT place{origin.x + Scale(control.Left), origin.y + Scale(control.Top), 0, 0};
  if (control.Kind == TControlKind::Label || control.Kind == TControlKind::Link) {
    // As large as the text, in the label's own font.
    const std::wstring text = Wide(control.Text);
    const HDC canvas = GetDC(FHandle);
    const HGDIOBJ old = SelectObject(canvas, control.Id == idLabel4 ? FBoldFont : FFont);
    SIZE size{};
    GetTextExtentPoint32W(canvas, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas, &metrics);
    SelectObject(canvas, old);
    ReleaseDC(FHandle, canvas);
    place.right = place.left + size.cx;
    place.bottom = place.top + metrics.tmHeight;
  } else {
    place.right = place.left + Scale(control.Width);
    place.bottom = place.top + Scale(control.Height);
  }
  return place;
}

void TWin32View::CreateControls() {
  // Each control starts a group of its own for the arrow keys, except the
  // radio buttons that follow the first of their group.
  for (const TControlDef& control : ControlTable())
    CreateControl(control, Place(control), FollowsRadio(control) ? 0 : WS_GROUP);
  // The header and the line under it lie below the label on them.
  for (const TControlId id : {idPanel1, idBevel1})
    SetWindowPos(Control(id), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (const TControlId id : {ideMask, idePath, idmTable})
    SendMessageW(Control(id), EM_SETLIMITTEXT, 0, 0);
  lbMessage->Attach(Control(idlbMessage));
  UpdateRadioTabStops();
}

HWND TWin32View::CreateControl(const TControlDef& control, RECT place, DWORD groupStyle) {
  const TControlClass controlClass = ControlClass(control);
  const HWND window =
      CreateWindowExW(controlClass.ExStyle, controlClass.Name, Wide(control.Text).c_str(),
                      WS_CHILD | WS_VISIBLE | groupStyle | controlClass.Style, place.left,
                      place.top, place.right - place.left, place.bottom - place.top, FHandle,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.Id)),
                      GetModuleHandleW(nullptr), nullptr);
  const HFONT font = control.Id == idLabel4               ? FBoldFont
                     : control.Kind == TControlKind::Link ? FUnderlineFont
                                                          : FFont;
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return window;
}

HWND TWin32View::ControlOf(TControl control) const {
  switch (control) {
    case TControl::ePath:
      return Control(idePath);
    case TControl::eMask:
      return Control(ideMask);
    case TControl::cSubDir:
      return Control(idcSubDir);
    case TControl::cRenDir:
      return Control(idcRenDir);
    case TControl::cReplSpace:
      return Control(idcReplSpace);
    case TControl::cNonAlphaNum:
      return Control(idcNonAlphaNum);
    case TControl::cRemUndr:
      return Control(idcRemUndr);
    case TControl::cReplUndr:
      return Control(idcReplUndr);
    case TControl::cRemSpace:
      return Control(idcRemSpace);
    case TControl::rNoChangeName:
      return Control(idrNoChangeName);
    case TControl::rUpperName:
      return Control(idrUpperName);
    case TControl::rLowerName:
      return Control(idrLowerName);
    case TControl::rgReplChar:
      return Control(idrgReplChar);
    case TControl::mTable:
      return Control(idmTable);
    case TControl::cUseTable:
      return Control(idcUseTable);
    case TControl::bOK:
      return Control(idOK);
    case TControl::Nhledpejmenovn1:
    case TControl::Vrtitposlednpejmenovn1:
      break;  // menu items, not windows
  }
  return nullptr;
}

// Only the checked button of a radio group is a tab stop, so that Tab
// enters the group at its choice and the arrow keys move within it.
void TWin32View::UpdateRadioTabStops() {
  for (const auto& group : RadioGroups) {
    auto checked = std::find_if(group.begin(), group.end(), [this](TControlId id) {
      return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    });
    if (checked == group.end()) checked = group.begin();
    for (const TControlId id : group) {
      const HWND button = Control(id);
      const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
      SetWindowLongPtrW(button, GWL_STYLE,
                        id == *checked ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP});
    }
  }
}

LRESULT CALLBACK TWin32View::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<TWin32View*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    view = static_cast<TWin32View*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    view->FHandle = window;
  }
  if (message == WM_NCDESTROY && view) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    view->FHandle = nullptr;
    view = nullptr;
  }
  return view ? view->HandleMessage(message, wParam, lParam)
              : DefDlgProcW(window, message, wParam, lParam);
}

LRESULT TWin32View::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_CLOSE:
      // FormCloseQuery: the title bar, Alt+F4, Esc and Storno all come here.
      if (FForm.FormCloseQuery()) DestroyWindow(FHandle);
      return 0;
    case WM_QUERYENDSESSION:
      // The session ends without closing the window: save now, which a run
      // that goes on does not hold up.
      if (!FForm.FormCloseQuery()) FForm.ProgramEnding();
      return TRUE;
    case WM_ENDSESSION:
      if (wParam) FForm.ProgramEnding();
      return 0;
    case WM_MEASUREITEM: {
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item.CtlID != idlbMessage) break;
      item.itemHeight = static_cast<UINT>(lbMessage->RowHeight());
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (wParam == idlbMessage) {
        lbMessage->DrawItem(item);
      } else if (wParam == idBevel1) {
        // A line along the top: dark, then light.
        RECT line = item.rcItem;
        FillRect(item.hDC, &line, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(item.hDC, &line, EDGE_ETCHED, BF_TOP);
      } else {
        break;
      }
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
      if (const HBRUSH brush =
              OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
        return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_SETCURSOR:
      if (OnSetCursor(reinterpret_cast<HWND>(wParam))) return TRUE;
      break;
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) != Control(idlbMessage)) break;
      ShowLogMenu(lParam);
      return 0;
    case WM_VKEYTOITEM:
      // The pop-up menu's shortcuts that belong to the list (Ctrl+C).
      if (reinterpret_cast<HWND>(lParam) != Control(idlbMessage)) break;
      for (const TMenuItem& item : PopupMenuItems())
        if (!item.WholeWindow && LOWORD(wParam) == item.ShortcutKey &&
            GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
            (!item.ShortcutShift || GetKeyState(VK_SHIFT) < 0)) {
          OnCommand(MenuId(item.Command), BN_CLICKED);
          return -2;
        }
      return -1;
    default:
      break;
  }
  return DefDlgProcW(FHandle, message, wParam, lParam);
}

// What Explorer dropped, for the behaviour to take or leave.
void TWin32View::OnDropFiles(HDROP drop) {
  std::vector<std::u16string> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
    DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    paths.emplace_back(path.begin(), path.end());
  }
  DragFinish(drop);
  FForm.FormDragDrop(paths);
}

void TWin32View::OnCommand(int id, int code) {
  // The pop-up menu's shortcuts: the behaviour decides whether they act.
  if (id == idPreview) {
    FForm.Nhledpejmenovn1Click();
    return;
  }
  if (id == idUndo) {
    FForm.Vrtitposlednpejmenovn1Click();
    return;
  }
  if (code != BN_CLICKED && !(id == idePath && code == EN_CHANGE)) return;
  switch (id) {
    case idOK:
      // Enter reaches here only while OK is enabled; a shortcut might not.
      if (IsWindowEnabled(Control(idOK))) FForm.bOKClick();
      break;
    case idCancel:
      FForm.bCancelClick();
      break;
    case idePath:
      FForm.ePathChange();
      break;
    case idButton1:
      FForm.Button1Click();
      break;
    case idcReplSpace:
      FForm.cReplSpaceClick();
      break;
    case idcReplUndr:
      FForm.cReplUndrClick();
      break;
    case idrNoChangeName:
    case idrUpperName:
    case idrLowerName:
    case idrgReplChar0:
    case idrgReplChar1:
      UpdateRadioTabStops();
      break;
    case idlAuthor:
      FForm.lAuthorClick();
      break;
    case idlWeb:
      FForm.lWebClick();
      break;
    case idCopyLog:
      FForm.Koprovatlogdoschrnky1Click();
      break;
    default:
      break;
  }
}

// The header is white; the links take the system's colour for hot-tracked
// items, as links on Windows do.
HBRUSH TWin32View::OnControlColour(HDC canvas, HWND control) {
  const int id = GetDlgCtrlID(control);
  if (id == idPanel1 || id == idLabel4) {
    SetBkColor(canvas, RGB(255, 255, 255));
    return FWhite;
  }
  if (id == idlAuthor || id == idlWeb) {
    SetTextColor(canvas, GetSysColor(COLOR_HOTLIGHT));
    SetBkColor(canvas, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
  }
  return nullptr;
}

bool TWin32View::OnSetCursor(HWND control) {
  if (FBusy) {
    ::SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return true;
  }
  const int id = GetDlgCtrlID(control);
  if (control != FHandle && (id == idlAuthor || id == idlWeb)) {
    ::SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
  }
  return false;
}

void TWin32View::ShowLogMenu(LPARAM where) {
  POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) {
    // From the keyboard (Shift+F10 or the menu key): at the list's corner.
    RECT list{};
    GetWindowRect(Control(idlbMessage), &list);
    at = {list.left, list.top};
  }
  FForm.PopupMenuPopup();
  const HMENU menu = CreatePopupMenu();
  for (const TMenuItem& item : PopupMenuItems()) {
    if (item.SeparatorBefore) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const bool enabled = item.Command == TMenuCommand::Preview ? FPreviewEnabled
                         : item.Command == TMenuCommand::Undo  ? FUndoEnabled
                                                               : true;
    AppendMenuW(menu, MF_STRING | (enabled ? 0 : MF_GRAYED), MenuId(item.Command),
                Wide(std::u16string(item.Text) + u'\t' + ShortcutText(item)).c_str());
  }
  const int chosen =
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, FHandle, nullptr);
  DestroyMenu(menu);
  if (chosen != 0) OnCommand(chosen, BN_CLICKED);
}

bool TWin32View::PreTranslateMessage(MSG& message) {
  return IsOpen() && (TranslateAcceleratorW(FHandle, FShortcuts, &message) ||
                      IsDialogMessageW(FHandle, &message));
}

std::u16string TWin32View::Text(TControl control) const {
  return Utf16(WindowText(ControlOf(control)));
}

void TWin32View::SetText(TControl control, std::u16string_view text) {
  SetWindowTextW(ControlOf(control), Wide(text).c_str());
}

bool TWin32View::Checked(TControl control) const {
  return SendMessageW(ControlOf(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TWin32View::SetChecked(TControl control, bool checked) {
  SendMessageW(ControlOf(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  UpdateRadioTabStops();
}

int TWin32View::ItemIndex(TControl) const {
  for (const TControlId id : {idrgReplChar0, idrgReplChar1})
    if (SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED) return id - idrgReplChar0;
  return -1;
}

void TWin32View::SetItemIndex(TControl, int index) {
  for (const TControlId id : {idrgReplChar0, idrgReplChar1})
    SendMessageW(Control(id), BM_SETCHECK,
                 id - idrgReplChar0 == index ? BST_CHECKED : BST_UNCHECKED, 0);
  UpdateRadioTabStops();
}

void TWin32View::SetEnabled(TControl control, bool enabled) {
  if (control == TControl::Nhledpejmenovn1)
    FPreviewEnabled = enabled;
  else if (control == TControl::Vrtitposlednpejmenovn1)
    FUndoEnabled = enabled;
  else
    EnableWindow(ControlOf(control), enabled);
}

// Through the dialog manager, which also moves the default button's frame.
void TWin32View::SetFocus(TControl control) {
  SendMessageW(FHandle, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ControlOf(control)), TRUE);
}

std::u16string TWin32View::Caption() const { return Utf16(WindowText(FHandle)); }

void TWin32View::SetCaption(std::u16string_view caption) {
  SetWindowTextW(FHandle, Wide(caption).c_str());
}

void TWin32View::Close() { SendMessageW(FHandle, WM_CLOSE, 0, 0); }

// The cursor is set at once, since during a run no mouse move asks for it.
void TWin32View::SetBusyCursor(bool busy) {
  FBusy = busy;
  ::SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void TWin32View::ShowMessage(std::u16string_view caption, std::u16string_view text) {
  MessageBoxW(FHandle, Wide(text).c_str(), Wide(caption).c_str(), MB_OK);
}

// "Ano" is the first button; the box has no Esc, as no yes-or-no box of the
// system has.
bool TWin32View::AskYesNo(std::u16string_view caption, std::u16string_view text, TAnswer preset) {
  gYesNoHook = SetWindowsHookExW(WH_CBT, CzechYesNo, nullptr, GetCurrentThreadId());
  const int answer =
      MessageBoxW(FHandle, Wide(text).c_str(), Wide(caption).c_str(),
                  MB_YESNO | (preset == TAnswer::Yes ? MB_DEFBUTTON1 : MB_DEFBUTTON2));
  UnhookWindowsHookEx(gYesNoHook);
  gYesNoHook = nullptr;
  return answer == IDYES;
}

void TWin32View::ShowError(std::string_view systemMessage) {
  const int length = MultiByteToWideChar(CP_ACP, 0, systemMessage.data(),
                                         static_cast<int>(systemMessage.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, systemMessage.data(), static_cast<int>(systemMessage.size()),
                      text.data(), length);
  MessageBoxW(FHandle, text.c_str(), L"Valtrin", MB_OK | MB_ICONERROR);
}

void TWin32View::ShowErrorText(std::u16string_view text) {
  MessageBoxW(FHandle, Wide(text).c_str(), L"Valtrin", MB_OK | MB_ICONERROR);
}

// The new-style folder browser over the whole name space, opened at the
// path typed so far.
std::optional<std::u16string> TWin32View::BrowseForFolder(std::u16string_view start) {
  const std::wstring startPath = Wide(start);
  BROWSEINFOW browse{};
  browse.hwndOwner = FHandle;
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  browse.lpfn = BrowseCallback;
  browse.lParam = reinterpret_cast<LPARAM>(startPath.c_str());
  const PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (!chosen) return std::nullopt;
  // Long enough for any path the system can name.
  std::wstring path(32768, L'\0');
  const bool named =
      SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
  CoTaskMemFree(chosen);
  if (!named) return std::nullopt;
  path.resize(std::wcslen(path.c_str()));
  return Utf16(path);
}

void TWin32View::OpenLink(std::u16string_view address) {
  ShellExecuteW(FHandle, L"Open", Wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TWin32View::SetClipboardText(std::u16string_view text) {
  if (!OpenClipboard(FHandle)) return;
  EmptyClipboard();
  if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.begin(), text.end(), target);
    target[text.size()] = L'\0';
    GlobalUnlock(memory);
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

void TWin32View::LogCleared() { lbMessage->SyncRows(); }

void TWin32View::ShowNewLogRows() { lbMessage->SyncRows(); }

// Painting, timers, posted and sent messages. The user's input is taken
// from the queue too, since a press of Esc or a click on Storno may lie
// behind any other; all but those two are dropped.
void TWin32View::PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (IsUserInput(message.message) && !LetThroughDuringRun(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Esc presses Storno wherever the focus is, as the dialog manager does
// outside a run (though not from the conversion table, which would ask to
// close the window instead); the mouse reaches Storno alone, which holds it
// while its button is down.
bool TWin32View::LetThroughDuringRun(const MSG& message) {
  TRunInput input = TRunInput::Other;
  if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)
    input = TRunInput::EscapePressed;
  else if (message.hwnd == Control(idCancel) && message.message >= WM_MOUSEFIRST &&
           message.message <= WM_MOUSELAST)
    input = TRunInput::MouseAtCancel;
  switch (FateDuringRun(input)) {
    case TRunInputFate::PassOn:
      return true;
    case TRunInputFate::PressCancel:
      SendMessageW(FHandle, WM_COMMAND, MAKEWPARAM(idCancel, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Control(idCancel)));
      return false;
    case TRunInputFate::Drop:
      return false;
  }
  return false;
}

void RunMessageLoop(TWin32View& window) {
  MSG message;
  while (window.IsOpen() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!window.PreTranslateMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}
