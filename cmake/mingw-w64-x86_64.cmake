# Cross-compiles the Windows program on Linux with Debian's mingw-w64 (posix threads), links
# everything statically so the .exe needs no DLL beyond Windows' own, and runs Windows test
# binaries under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The Wine loader: the 64-bit one first, since the programs are 64-bit; PATH, then where
# Debian and the Wine builds for other distributions put it. Set LEXIWEAVE_WINE_LOADER to
# choose another.
find_program(LEXIWEAVE_WINE_LOADER NAMES wine64 wine
             PATHS /usr/lib/wine /usr/lib64/wine /opt/wine-stable/bin /opt/wine-devel/bin
             DOC "The Wine loader that runs the Windows tests")
if(LEXIWEAVE_WINE_LOADER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LEXIWEAVE_WINE_LOADER})
else()
  # The programs still build; only their tests need Wine.
  message(WARNING "No Wine loader found (Debian package wine64): the Windows tests cannot run. "
                  "Install it or set LEXIWEAVE_WINE_LOADER.")
endif()
