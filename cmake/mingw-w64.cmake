# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix-thread
# compilers, whose libstdc++ has std::thread and std::mutex).
#
#   cmake --preset windows     (build-win/, see CMakePresets.json)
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

# The tests of a program are listed when ctest runs, not after each link,
# so that building needs no Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Tests and their listing run the .exe under Wine in a prefix of this build
# tree, so that nothing of the user's own ~/.wine is read or changed; the
# prefix is made by scripts/test-windows.sh (wineboot) before the first test
# runs. No .NET or HTML engine is wanted. Wine spells Windows names in the
# locale's character set on the Linux side, so without a UTF-8 locale (CI
# machines often have none set) "č.txt" could not be created at all.
find_program(VALTRIN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT VALTRIN_WINE)
  find_program(VALTRIN_WINE NAMES wine64 wine)
endif()
if(VALTRIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all
          WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C.UTF-8 ${VALTRIN_WINE})
endif()
