#pragma once

#include "options/RenameOptions.h"

// Every setting away from its default, so that none can come back from a
// store by chance.
inline TRenameOptions ChangedOptions() {
  TRenameOptions options;
  options.Path = u"/home/eva/Fotky";
  options.Masks = u"*.JPG;*.BMP";
  options.SubDir = options.RenameDir = options.ReplaceSpace = options.NonAlphaNum = true;
  options.RemoveUnderline = options.ReplaceUnderline = options.RemoveSpace = true;
  options.ToUpperCase = options.ToLowerCase = true;
  options.ReplaceChar = 1;
  options.UseTable = true;
  options.Table = {u"Ж=ZH", u"a=b"};
  return options;
}
