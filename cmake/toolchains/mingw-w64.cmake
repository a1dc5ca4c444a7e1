# Shared part of the mingw-w64 toolchain files: MINGW_TRIPLE and WINE_PROGRAM are
# set by the file that includes this one.
set(CMAKE_SYSTEM_NAME Windows)
# The -posix compilers: their C++ runtime has std::thread and std::mutex on
# winpthreads, which GoogleTest uses.
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built here run under Wine, in a prefix of the build tree's own that
# the build makes (cmake/windows/Windows.cmake). No Mono or Gecko is offered:
# the tests need neither, and their installers would wait for a click. Wine runs
# under a UTF-8 locale whatever the caller's: its "A" calls and file names follow
# the locale, and a shell with none (C) cannot name a file outside ASCII.
set(QUILLMERE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env LC_ALL=C.UTF-8 WINEPREFIX=${QUILLMERE_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${WINE_PROGRAM})
