# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix-thread
# compilers, whose libstdc++ has std::thread and std::mutex).
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#
# The programs are linked statically, libgcc, libstdc++ and winpthread
# included, so that a test .exe runs under Wine, or is copied to a Windows
# machine, without any DLL of the compiler next to it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_valtrin_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_valtrin_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_valtrin_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_valtrin_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_valtrin_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests and test discovery run the .exe under Wine in a prefix of this
# build tree, so a build never touches the user's own ~/.wine. The prefix is
# made by scripts/test-windows.sh (wineboot) before the first test runs.
find_program(VALTRIN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT VALTRIN_WINE)
  find_program(VALTRIN_WINE NAMES wine64 wine)
endif()
if(VALTRIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all
          WINEDLLOVERRIDES=mscoree,mshtml= ${VALTRIN_WINE})
endif()
