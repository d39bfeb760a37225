#include "RenameOptions.h"

#include "DefaultTable.h"

TRenameOptions TRenameOptions::Defaults() {
  TRenameOptions options;
  options.Masks = u"*.*";
  options.Table = DefaultTable();
  return options;
}
