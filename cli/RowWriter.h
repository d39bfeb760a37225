#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "cli/Language.h"
#include "engine/RenameLog.h"
#include "platform/StateFile.h"

// The log's rows on the standard output as they come, in one of the forms
// below. Written in large blocks, so that the output never slows the run;
// row by row only to a terminal, which a person watches.
//
//   rows   the window's row, "old full path → new name" in a preview, and
//          where the entry was not or would not be renamed, the reason in
//          brackets, in the language of the messages
//   JSON   one object a row with the keys of docs/guide.md, never translated
class TRowWriter {
 public:
  TRowWriter(std::FILE* out, const TSay& say, bool json, bool nullEnds);
  ~TRowWriter();
  TRowWriter(const TRowWriter&) = delete;
  TRowWriter& operator=(const TRowWriter&) = delete;

  void Write(const TRenameLog& log, std::size_t index);
  // Why a run or an undo could not keep or read the journal: in JSON, one
  // object of the kind "journal"; the other forms leave it to the message.
  void WriteJournalFault(TStateFault fault);
  // False when anything could not be written.
  bool Flush();

 private:
  void WriteRow(const TRenameLog& log, std::size_t index);
  void WriteJson(const TRenameLog& log, std::size_t index);
  void EndRow();

  std::FILE* FOut;
  TSay FSay;
  bool FJson, FNullEnds, FEachRow;
  bool FFailed = false;
  std::string FBuffer;
};

// The JSON string of UTF-16 text, quotes included: every character as
// UTF-8, and a lone surrogate (a Windows name may hold one) as its \u
// escape, so that the name comes back exactly.
void AppendJsonString(std::string& out, std::u16string_view text);
