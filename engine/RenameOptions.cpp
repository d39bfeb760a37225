/*
 * Sets the default mask and table; other fields stay as constructed.
 */
#include "RenameOptions.h"

#include "ConversionTable.h"

TRenameOptions TRenameOptions::Defaults() {
  TRenameOptions options;
  options.Masks = u"*.*";
  options.Table = DefaultTable();
  return options;
}
