# Cross-compiles the programs as 32-bit Windows executables with mingw-w64 (posix threads).
# On Windows itself the same project builds with MSVC or a native mingw without this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(LUMORO_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${LUMORO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMORO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMORO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LUMORO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and tools run under Wine through this wrapper (it sets up the prefix and display).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-exec)
