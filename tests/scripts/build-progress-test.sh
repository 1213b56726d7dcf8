#!/usr/bin/env bash
# scripts/build's filter of ninja's output (scripts/build-progress.awk) on recorded output:
# a first build says it takes a few minutes, a later one does not; CMake's own lines when
# ninja runs it again stay out, and the new configuring is said with its cause (files removed,
# a test's includes or shared desktop calls changed, or a CMake file edited); the comparison
# of those calls is not shown; one step is "1 step".
#   build-progress-test.sh SOURCE_DIR
set -euo pipefail
filter="$1/scripts/build-progress.awk"
failed=0
# case NAME FIRST INPUT EXPECTED
check() {
  local output
  output=$(printf '%s\n' "$3" | awk -v build=/b -v first="$2" -v tty=0 -f "$filter")
  if [ "$output" != "$4" ]; then
    echo "FAILED: $1"; echo "--- got"; echo "$output"; echo "--- expected"; echo "$4"
    failed=$((failed + 1))
  fi
}
check "a first build" 1 \
'[1/3] Building CXX object a.obj
[2/3] Building CXX object b.obj
[3/3] Linking CXX executable c.exe' \
'building in /b, 3 steps (a first build takes a few minutes)
[1/3]
[2/3]
[3/3]'
check "a build of two steps" 0 \
'[1/2] Building CXX object a.obj
[2/2] Linking CXX executable c.exe' \
'building in /b, 2 steps
[1/2]
[2/2]'
check "a build after a source file was removed" 0 \
'[0/2] Re-checking globbed directories...
-- GLOB mismatch!
[1/2] Re-running CMake...
-- Configuring done
-- Generating done
-- Build files have been written to: /b
[0/2] Re-checking globbed directories...
[1/2] Linking CXX static library a.a
[2/2] Linking CXX executable c.exe' \
'configuring the build in /b again (source files were added or removed)
building in /b, 2 steps
[1/2]
[2/2]'
check "a build after a CMake file was edited" 0 \
'[0/2] Re-checking globbed directories...
[1/2] Re-running CMake...
-- Configuring done
-- Generating done
-- Build files have been written to: /b
[0/2] Re-checking globbed directories...
[1/2] Building CXX object a.obj
[2/2] Linking CXX executable c.exe' \
'configuring the build in /b again (a CMake file changed)
building in /b, 2 steps
[1/2]
[2/2]'
check "a build after a test changed its shared desktop calls" 0 \
'[0/3] Re-checking globbed directories...
[1/3] Comparing the tests'"'"' uses of the shared desktop
the includes or shared desktop calls of a test changed: tests/a/ATests.cpp
[2/3] Re-running CMake...
-- Configuring done
-- Generating done
-- Build files have been written to: /b
[0/2] Re-checking globbed directories...
[1/2] Building CXX object a.obj
[2/2] Linking CXX executable c.exe' \
'configuring the build in /b again (the includes or shared desktop calls of tests/a/ATests.cpp changed)
building in /b, 2 steps
[1/2]
[2/2]'
check "a build after a test was edited elsewhere" 0 \
'[0/2] Re-checking globbed directories...
[1/2] Comparing the tests'"'"' uses of the shared desktop
[1/2] Building CXX object a.obj
[2/2] Linking CXX executable c.exe' \
'building in /b, 2 steps
[1/2]
[2/2]'
check "nothing to do" 0 \
'[0/1] Re-checking globbed directories...
ninja: no work to do.' \
''
check "a compiler warning passes, in a build of one step" 0 \
'[1/1] Building CXX object a.obj
a.cpp:1:1: warning: unused' \
'building in /b, 1 step
[1/1]
a.cpp:1:1: warning: unused'
[ "$failed" -eq 0 ] || exit 1
echo "8 passed, 0 failed"
