// The program itself, started as a file manager starts it, with a folder as
// its argument. It runs on Qt's offscreen platform; what its window shows in
// ePath is read back from the settings it saves when SIGTERM asks it to end.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "settings/Settings.h"
#include "tests/settings/SettingsDir.h"
#include "text/TextHelpers.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 60s;  // a loaded machine starts Qt slowly

// Whether the process has put in its own handler of SIGTERM.
bool CatchesTermination(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
  return false;
}

// Waits for the process to end; its wait status, or -1 when it did not end
// in time (it is then killed).
int WaitForExit(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(10ms);
  }
  return status;
}

class ProgramTest : public SettingsDirTest {
 protected:
  // Starts the program with one argument, asks it to end as soon as it
  // catches the request (before its window exists, as a rule), and returns
  // the settings it saved.
  TRenameOptions RunAndEnd(const std::string& argument) {
    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen", "HOME=" + FRoot,
                                            "XDG_CONFIG_HOME=" + ConfigDir(),
                                            "XDG_RUNTIME_DIR=" + FRoot};
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string entry = *variable;
      const std::string name = entry.substr(0, entry.find('='));
      if (name != "QT_QPA_PLATFORM" && name != "HOME" && name.rfind("XDG_", 0) != 0)
        environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = VALTRIN_PROGRAM;
    std::string arg = argument;
    char* argv[] = {program.data(), arg.data(), nullptr};

    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int status = 0;
    while (!CatchesTermination(pid) && waitpid(pid, &status, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
    kill(pid, SIGTERM);
    status = WaitForExit(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;

    TRenameOptions saved;
    EXPECT_TRUE(LoadSettings(saved));
    return saved;
  }
};

TEST_F(ProgramTest, OneFolderArgumentFillsThePathAndTheSettingsAreSavedOnSigterm) {
  const std::string folder = FRoot + "/Fotky z výletu";
  std::filesystem::create_directories(folder);
  const std::string file = FRoot + "/seznam.txt";
  std::ofstream(file).put('x');
  TRenameOptions stored = TRenameOptions::Defaults();
  stored.Path = u"/home/jana/Hudba";
  stored.Masks = u"*.JPG";

  struct TCase {
    std::string Argument;
    std::u16string Shown;
  };
  const TCase cases[] = {
      {folder, Utf8ToUtf16(folder)},
      {"Fotky z výletu/../Fotky z výletu/",
       Utf8ToUtf16(folder)},  // relative to the current directory
      {file, stored.Path},    // not a folder: ignored
      {FRoot + "/chybí", stored.Path},
  };
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(FRoot);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Argument);
    SaveSettings(stored);
    const TRenameOptions saved = RunAndEnd(c.Argument);
    EXPECT_EQ(saved.Path, c.Shown);
    EXPECT_EQ(saved.Masks, stored.Masks);
  }
  std::filesystem::current_path(here);
}

}  // namespace
