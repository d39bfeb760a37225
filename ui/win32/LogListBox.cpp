#include "LogListBox.h"

#include "LogImages.h"
#include "LogList.h"
#include "WindowLayout.h"

namespace {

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

}  // namespace

TLogListBox::TLogListBox(const TRenameLog& log, int dpi)
    : FLog(log),
      FDpi(dpi),
      FRowHeight(MulDiv(LogRowHeight, dpi, 96)),
      imList(LoadImageList(FRowHeight)) {}

TLogListBox::~TLogListBox() { ImageList_Destroy(imList); }

void TLogListBox::SyncRows() {
  const auto rows = static_cast<WPARAM>(FLog.Count());
  if (static_cast<std::size_t>(SendMessageW(FList, LB_GETCOUNT, 0, 0)) != rows)
    SendMessageW(FList, LB_SETCOUNT, rows, 0);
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
      const auto scale = [this](int pixels) { return MulDiv(pixels, FDpi, 96); };
      ImageList_Draw(imList, ImageIndex(FLog.Kind(index)), canvas, row.left + scale(2), row.top,
                     ILD_TRANSPARENT);
      const std::u16string text = FLog.Text(index);
      SetTextColor(canvas, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      SetBkMode(canvas, TRANSPARENT);
      // Clipped at the list's right edge: the list does not scroll sideways.
      ExtTextOutW(canvas, row.left + scale(20), row.top + scale(2), ETO_CLIPPED, &row,
                  reinterpret_cast<const wchar_t*>(text.data()), static_cast<UINT>(text.size()),
                  nullptr);
    }
  }
  if ((item.itemState & ODS_FOCUS) || item.itemAction == ODA_FOCUS) DrawFocusRect(canvas, &row);
}
