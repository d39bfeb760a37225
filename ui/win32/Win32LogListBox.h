#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string_view>

#include "engine/RenameLog.h"

// lbMessage's drawing: an owner-drawn list box of fixed rows that keeps no
// data of its own (LBS_NODATA), so each row is read from the log by its
// index and a log of a million rows costs the list nothing. While the list
// is empty it shows a grey hint where to find the preview and the undo.
class TLogListBox {
 public:
  TLogListBox(const TRenameLog& log, int dpi);
  ~TLogListBox();
  TLogListBox(const TLogListBox&) = delete;
  TLogListBox& operator=(const TLogListBox&) = delete;

  // Takes over the list's painting while it is empty; the list's font must
  // be set.
  void Attach(HWND list);
  int RowHeight() const { return FRowHeight; }
  // Makes the list as long as the log.
  void SyncRows();
  void DrawItem(const DRAWITEMSTRUCT& item) const;  // lbMessageDrawItem

 private:
  static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR self);
  void PaintEmpty(HDC canvas) const;
  void DrawRowText(HDC canvas, const RECT& row, std::u16string_view text) const;
  int Scale(int pixels) const { return MulDiv(pixels, FDpi, 96); }

  const TRenameLog& FLog;
  HWND FList = nullptr;
  int FDpi;
  int FRowHeight;
  HIMAGELIST imList;
  // The arrow of a preview's rows, where the list's font lacks it: drawn in
  // a font that has it, or failing that as "->".
  bool FArrowMissing = false;
  HFONT FArrowFont = nullptr;
};
