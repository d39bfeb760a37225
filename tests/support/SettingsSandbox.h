#pragma once

#include <string>

// An empty settings store for as long as the object lives, with the user's
// own put back afterwards: on Linux a configuration directory of its own
// (XDG_CONFIG_HOME) in a fresh temporary directory; on Windows the user's
// key in the real registry, kept in a backup key meanwhile.
class TSettingsSandbox {
 public:
  TSettingsSandbox();
  ~TSettingsSandbox();
  TSettingsSandbox(const TSettingsSandbox&) = delete;
  TSettingsSandbox& operator=(const TSettingsSandbox&) = delete;

  // Whether the settings are stored: loading alone must not store them.
  bool Stored() const;

#ifndef _WIN32
  // The temporary directory; the configuration directory is "config" in it.
  const std::string& Root() const { return FRoot; }
  std::string ConfigDir() const { return FRoot + "/config"; }
  std::string StorePath() const { return ConfigDir() + "/Pelvan/Valtrin.reg"; }

 private:
  std::string FRoot;
#endif
};
