#pragma once

#include <windows.h>

#include <commctrl.h>

#include "RenameLog.h"

// lbMessage's drawing: an owner-drawn list box of fixed rows that keeps no
// data of its own (LBS_NODATA), so each row is read from the log by its
// index and a log of a million rows costs the list nothing.
class TLogListBox {
 public:
  TLogListBox(const TRenameLog& log, int dpi);
  ~TLogListBox();
  TLogListBox(const TLogListBox&) = delete;
  TLogListBox& operator=(const TLogListBox&) = delete;

  void Attach(HWND list) { FList = list; }
  int RowHeight() const { return FRowHeight; }
  // Makes the list as long as the log.
  void SyncRows();
  void DrawItem(const DRAWITEMSTRUCT& item) const;  // lbMessageDrawItem

 private:
  const TRenameLog& FLog;
  HWND FList = nullptr;
  int FDpi;
  int FRowHeight;
  HIMAGELIST imList;
};
