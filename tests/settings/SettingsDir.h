#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/support/SettingsKey.h"
#include "tests/support/SettingsSandbox.h"
#include "text/TextHelpers.h"

// Every test gets a configuration directory of its own (XDG_CONFIG_HOME), so
// the registry file it reads and writes is a real file in a fresh directory.
class SettingsDirTest : public ::testing::Test {
 protected:
  std::string ConfigDir() const { return FSandbox.ConfigDir(); }
  std::string StoreDir() const { return ConfigDir() + "/Pelvan"; }
  std::string StorePath() const { return FSandbox.StorePath(); }

  void WriteStore(std::string_view bytes) const {
    std::filesystem::create_directories(StoreDir());
    std::ofstream(StorePath(), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string ReadStore() const {
    std::ifstream in(StorePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TSettingsSandbox FSandbox;
  const std::string FRoot = FSandbox.Root();
};

// A file with our key and the given value lines.
inline std::string StoreText(std::string_view values) {
  return "Windows Registry Editor Version 5.00\n\n[" + Utf16ToUtf8(kSettingsKeyName) + "]\n" +
         std::string(values) + "\n";
}
