/*
 * Swaps XDG_STATE_HOME for the object's lifetime; an empty FSaved means it was unset, so the
 * destructor unsets it.
 */
#include <stdlib.h>

#include "tests/support/StateSandbox.h"

TStateSandbox::TStateSandbox(const std::filesystem::path& directory) {
  if (const char* value = getenv("XDG_STATE_HOME")) FSaved = value;
  setenv("XDG_STATE_HOME", directory.c_str(), 1);
}

TStateSandbox::~TStateSandbox() {
  if (FSaved)
    setenv("XDG_STATE_HOME", FSaved->c_str(), 1);
  else
    unsetenv("XDG_STATE_HOME");
}
