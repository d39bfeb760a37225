#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "cli/Language.h"
#include "engine/RenameLog.h"
#include "platform/StateFile.h"

// The log's rows on the standard output as they come, in one of the forms
// below. Written in large blocks by a thread of their own, so that the
// output never slows the run: a pipe whose reader is slow to take a block
// holds that thread, not the run; row by row only to a terminal, which a
// person watches.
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
  // False when anything could not be written, errno then telling why.
  bool Flush();

 private:
  void WriteRow(const TRenameLog& log, std::size_t index);
  void WriteJson(const TRenameLog& log, std::size_t index);
  void EndRow();
  // Gives the block made so far to the writing thread; waits only where
  // several blocks already wait for it.
  void HandOver();
  void WriteBlocks();

  std::FILE* FOut;
  TSay FSay;
  bool FJson, FNullEnds, FEachRow;
  std::string FBuffer;
  // The blocks handed over and not yet written, and whether any write
  // failed, guarded by FMutex.
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::deque<std::string> FBlocks;
  bool FWriting = false;
  bool FClosing = false;
  bool FFailed = false;
  int FError = 0;  // the errno of the first write that failed
  std::thread FWriter;
};

// The JSON string of UTF-16 text, quotes included: every character as
// UTF-8, and a lone surrogate (a Windows name may hold one) as its \u
// escape, so that the name comes back exactly.
void AppendJsonString(std::string& out, std::u16string_view text);
