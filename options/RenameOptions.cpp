/*
 * Sets the masks and a copy of the shared table; field initialisers give the rest.
 */
#include "options/RenameOptions.h"

#include "options/DefaultTable.h"

TRenameOptions TRenameOptions::Defaults() {
  TRenameOptions options;
  options.Masks = u"*.*";
  options.Table = DefaultTable();
  return options;
}
