#pragma once

#include <filesystem>
#include <optional>

// The program's state (the journal of the last run) kept in `directory` for
// as long as the object lives, so that a test neither sees nor touches the
// user's: XDG_STATE_HOME on Linux, LOCALAPPDATA on Windows. What the
// variable said before is put back afterwards.
class TStateSandbox {
 public:
  explicit TStateSandbox(const std::filesystem::path& directory);
  ~TStateSandbox();
  TStateSandbox(const TStateSandbox&) = delete;
  TStateSandbox& operator=(const TStateSandbox&) = delete;

 private:
  std::optional<std::filesystem::path::string_type> FSaved;
};
