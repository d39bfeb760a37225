#include "ui/win32/Win32LogListBox.h"

#include "ui/win32/LogImages.h"
#include "ui/win32/WindowLayout.h"
#include "ui/window/LogList.h"

namespace {

constexpr wchar_t kArrow = L'\u2192';

// The pictures are 16 pixels square at 96 dots per inch; the resource holds
// them at 16 and 32 pixels, and the system picks the nearer one for the
// screen's size.
HIMAGELIST LoadImageList(int size) {
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 3, 0);
  const HINSTANCE program = GetModuleHandleW(nullptr);
  for (const int id : {IDI_LOG_DIR_RENAMED, IDI_LOG_FILE_RENAMED, IDI_LOG_FAILED}) {
    auto icon = static_cast<HICON>(
        LoadImageW(program, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ImageList_AddIcon(list, icon);
    if (icon) DestroyIcon(icon);
  }
  return list;
}

bool HasGlyph(HDC canvas, wchar_t character) {
  WORD glyph = 0;
  return GetGlyphIndicesW(canvas, &character, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
         glyph != 0xFFFF;
}

// GDI draws no character from another font, so a character that the
// list's font lacks shows as a box. Of the fonts that commonly carry the
// arrow, the first one the system has, at the list's size.
HFONT FontWithArrow(HDC canvas, HFONT listFont) {
  LOGFONTW shape{};
  GetObjectW(listFont, sizeof shape, &shape);
  for (const wchar_t* face : {L"Segoe UI Symbol", L"Segoe UI", L"Arial", L"Lucida Sans Unicode",
                              L"Microsoft Sans Serif", L"DejaVu Sans"}) {
    lstrcpynW(shape.lfFaceName, face, LF_FACESIZE);
    const HFONT font = CreateFontIndirectW(&shape);
    const HGDIOBJ old = SelectObject(canvas, font);
    const bool found = HasGlyph(canvas, kArrow);
    SelectObject(canvas, old);
    if (found) return font;
    DeleteObject(font);
  }
  return nullptr;
}

}  // namespace

TLogListBox::TLogListBox(const TRenameLog& log, int dpi)
    : FLog(log),
      FDpi(dpi),
      FRowHeight(MulDiv(LogRowHeight, dpi, 96)),
      imList(LoadImageList(FRowHeight)) {}

TLogListBox::~TLogListBox() {
  if (FList && IsWindow(FList)) RemoveWindowSubclass(FList, ListProc, 0);
  ImageList_Destroy(imList);
  if (FArrowFont) DeleteObject(FArrowFont);
}

void TLogListBox::Attach(HWND list) {
  FList = list;
  SetWindowSubclass(FList, ListProc, 0, reinterpret_cast<DWORD_PTR>(this));
  const HDC canvas = GetDC(FList);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(FList, WM_GETFONT, 0, 0));
  const HGDIOBJ old = SelectObject(canvas, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  FArrowMissing = !HasGlyph(canvas, kArrow);
  SelectObject(canvas, old);
  if (FArrowMissing && font) FArrowFont = FontWithArrow(canvas, font);
  ReleaseDC(FList, canvas);
}

// The hint comes and goes with the rows: the list itself repaints only the
// rows it gains or loses.
void TLogListBox::SyncRows() {
  const auto rows = static_cast<WPARAM>(FLog.Count());
  const auto shown = static_cast<std::size_t>(SendMessageW(FList, LB_GETCOUNT, 0, 0));
  if (shown == rows) return;
  SendMessageW(FList, LB_SETCOUNT, rows, 0);
  if ((shown == 0) != (rows == 0)) InvalidateRect(FList, nullptr, TRUE);
}

// The colours follow the row's state, as the list sets them for a row it
// draws itself; the focus rectangle goes over the row last.
void TLogListBox::DrawItem(const DRAWITEMSTRUCT& item) const {
  const HDC canvas = item.hDC;
  const RECT& row = item.rcItem;
  if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(canvas, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID != static_cast<UINT>(-1) && item.itemID < FLog.Count()) {
      const std::size_t index = item.itemID;
      ImageList_Draw(imList, ImageIndex(FLog.Kind(index)), canvas, row.left + Scale(2), row.top,
                     ILD_TRANSPARENT);
      SetTextColor(canvas, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      DrawRowText(canvas, row, LogRowText(FLog, index));
    }
  }
  if ((item.itemState & ODS_FOCUS) || item.itemAction == ODA_FOCUS) DrawFocusRect(canvas, &row);
}

// From 20 pixels right of the row's left and 2 below its top, clipped at
// the list's right edge: the list does not scroll sideways. Where the font
// lacks the arrow, the text goes in pieces along one baseline, the arrows
// in the other font.
void TLogListBox::DrawRowText(HDC canvas, const RECT& row, std::u16string_view text) const {
  SetBkMode(canvas, TRANSPARENT);
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int x = row.left + Scale(20), y = row.top + Scale(2);
  if (!FArrowMissing || text.find(kArrow) == std::u16string_view::npos) {
    ExtTextOutW(canvas, x, y, ETO_CLIPPED, &row, wide, static_cast<UINT>(text.size()), nullptr);
    return;
  }
  TEXTMETRICW metrics{};
  GetTextMetricsW(canvas, &metrics);
  const UINT align = SetTextAlign(canvas, TA_BASELINE | TA_UPDATECP);
  POINT was{};
  MoveToEx(canvas, x, y + metrics.tmAscent, &was);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(kArrow, start);
    if (end == std::u16string_view::npos) end = text.size();
    ExtTextOutW(canvas, 0, 0, ETO_CLIPPED, &row, wide + start, static_cast<UINT>(end - start),
                nullptr);
    if (end == text.size()) break;
    if (FArrowFont) {
      const HGDIOBJ listFont = SelectObject(canvas, FArrowFont);
      ExtTextOutW(canvas, 0, 0, ETO_CLIPPED, &row, &kArrow, 1, nullptr);
      SelectObject(canvas, listFont);
    } else {
      ExtTextOutW(canvas, 0, 0, ETO_CLIPPED, &row, L"->", 2, nullptr);
    }
    start = end + 1;
  }
  MoveToEx(canvas, was.x, was.y, nullptr);
  SetTextAlign(canvas, align);
}

// What the list draws when it has no rows: its background, the hint in
// grey in the first row's place, and the focus rectangle there.
void TLogListBox::PaintEmpty(HDC canvas) const {
  RECT client{};
  GetClientRect(FList, &client);
  FillRect(canvas, &client, GetSysColorBrush(COLOR_WINDOW));
  RECT line = client;
  line.bottom = line.top + FRowHeight;
  const HGDIOBJ old =
      SelectObject(canvas, reinterpret_cast<HFONT>(SendMessageW(FList, WM_GETFONT, 0, 0)));
  SetBkMode(canvas, TRANSPARENT);
  SetTextColor(canvas, GetSysColor(COLOR_GRAYTEXT));
  const std::u16string_view hint = kLogHint;
  ExtTextOutW(canvas, line.left + Scale(4), line.top + Scale(2), ETO_CLIPPED, &line,
              reinterpret_cast<const wchar_t*>(hint.data()), static_cast<UINT>(hint.size()),
              nullptr);
  SelectObject(canvas, old);
  if (GetFocus() == FList) DrawFocusRect(canvas, &line);
}

LRESULT CALLBACK TLogListBox::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self) {
  const auto& box = *reinterpret_cast<const TLogListBox*>(self);
  const bool empty = SendMessageW(list, LB_GETCOUNT, 0, 0) == 0;
  switch (message) {
    case WM_PAINT:
      if (!empty) break;
      {
        PAINTSTRUCT paint;
        const HDC canvas = BeginPaint(list, &paint);
        box.PaintEmpty(canvas);
        EndPaint(list, &paint);
      }
      return 0;
    case WM_PRINTCLIENT:
      if (!empty) break;
      box.PaintEmpty(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // The list draws its own focus rectangle over where the hint is.
      const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
      if (empty) InvalidateRect(list, nullptr, TRUE);
      return result;
    }
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}
