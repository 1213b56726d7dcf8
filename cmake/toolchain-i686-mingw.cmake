# Cross-compiles the programs as 32-bit Windows executables with mingw-w64 (posix threads).
# This cross build is the one made and tested; a native Windows build is untested.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(LUMORO_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${LUMORO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMORO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMORO_MINGW_PREFIX}-windres)

# Floating point in SSE2 registers, for all code: x87 arithmetic rounds each result twice (to
# its 64-bit mantissa, then to the double), so products and quotients can be off by one in
# the last place. Every processor Windows 8 and later run on has SSE2, as has every x86 made
# since 2004. A build folder configured before this line gets the flags added to its cache.
set(LUMORO_FP_FLAGS "-msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "${LUMORO_FP_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${LUMORO_FP_FLAGS}")
foreach(_lang C CXX)
  if(DEFINED CACHE{CMAKE_${_lang}_FLAGS} AND NOT "$CACHE{CMAKE_${_lang}_FLAGS}" MATCHES "-mfpmath=sse")
    set(CMAKE_${_lang}_FLAGS "${LUMORO_FP_FLAGS} $CACHE{CMAKE_${_lang}_FLAGS}" CACHE STRING
      "Flags used by the compiler during all build types." FORCE)
  endif()
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/${LUMORO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and tools run under Wine through this wrapper (it sets up the prefix and display).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-exec)
