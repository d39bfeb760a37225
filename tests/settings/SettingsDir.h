#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// Every test gets a configuration directory of its own (XDG_CONFIG_HOME), so
// the registry file it reads and writes is a real file in a fresh directory.
class SettingsDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "valtrin-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FRoot = pattern;
    setenv("XDG_CONFIG_HOME", ConfigDir().c_str(), 1);
  }

  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(FRoot);
  }

  std::string ConfigDir() const { return FRoot + "/config"; }
  std::string StoreDir() const { return ConfigDir() + "/Pelvan"; }
  std::string StorePath() const { return StoreDir() + "/Valtrin.reg"; }

  void WriteStore(std::string_view bytes) const {
    std::filesystem::create_directories(StoreDir());
    std::ofstream(StorePath(), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string ReadStore() const {
    std::ifstream in(StorePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string FRoot;
};

// A file with our key and the given value lines.
inline std::string StoreText(std::string_view values) {
  return "Windows Registry Editor Version "
         "5.00\n\n[HKEY_CURRENT_USER\\Software\\Pelvan\\Valtrin]\n" +
         std::string(values) + "\n";
}
