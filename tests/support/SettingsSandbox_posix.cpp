/*
 * Redirects the settings to a fresh directory through the process's environment, which the
 * destructor clears before deleting the tree.
 */
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "tests/support/SettingsSandbox.h"

TSettingsSandbox::TSettingsSandbox() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "valtrin-settings-XXXXXX").string();
  // mkdtemp writes the final name over the X's, hence the mutable string.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory for the settings");
  FRoot = pattern;
  setenv("XDG_CONFIG_HOME", ConfigDir().c_str(), 1);
}

TSettingsSandbox::~TSettingsSandbox() {
  unsetenv("XDG_CONFIG_HOME");
  // With an error code, a failed removal does not throw.
  std::error_code ignored;
  std::filesystem::remove_all(FRoot, ignored);
}

bool TSettingsSandbox::Stored() const { return std::filesystem::exists(StorePath()); }
