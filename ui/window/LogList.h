#pragma once

#include <string>

#include "engine/LogKind.h"
#include "engine/RenameLog.h"

// What the log list shows and copies, whichever toolkit draws it.

// The index of a row's picture in imList.
constexpr int ImageIndex(TLogKind kind) { return kind; }

// A row as the list shows and copies it: its text, followed by why its
// entry was not or would not be renamed, where the row tells it.
std::u16string LogRowText(const TRenameLog& log, std::size_t index);
std::size_t LogRowTextLength(const TRenameLog& log, std::size_t index);

// The texts of all rows in order, each followed by CR LF (the last one
// too), as the clipboard gets them. The kinds are not copied.
std::u16string LogClipboardText(const TRenameLog& log);

// Shown in grey while the log is empty, to tell where the preview and the
// undo are. It is no row: neither counted, nor selected, nor copied.
inline constexpr char16_t kLogHint[] = u"Pravým tlačítkem myši: náhled a vrácení přejmenování";
