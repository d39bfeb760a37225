#pragma once

// What the window needs of the process, for as long as the object lives:
// COM for the folder browser and the shell, and the common controls of
// version 6 that the program's manifest asks for.
class TApplicationSetup {
 public:
  TApplicationSetup();
  ~TApplicationSetup();
  TApplicationSetup(const TApplicationSetup&) = delete;
  TApplicationSetup& operator=(const TApplicationSetup&) = delete;

 private:
  bool FOleReady;
};
