#!/usr/bin/env bash
# The build configures again after a test's edit only where its shared desktop locks can
# have changed (tests/SharedDesktopLocks.cmake), and scripts/build says why: on a scratch
# project of one test program (nothing compiled) whose locks are found as the tests' are, an
# edit elsewhere in the test builds without configuring; a call or an include added
# configures again, naming the test, and the locks follow; a CMake file edited, or a header
# removed, configures again with that cause, and the build goes on.
#   shared-desktop-locks-rerun-check.sh SOURCE_DIR WORK_FOLDER
set -euo pipefail
root=$1
work=$2/shared-desktop-locks-rerun-check
failed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
rm -rf "$work"
src=$work/src build=$work/build
mkdir -p "$src/tests/a" "$src/tests/support"
cp "$root/tests/SharedDesktopLocks.cmake" "$src/tests/"
cat >"$src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.21)
project(locks NONE)
include(tests/SharedDesktopLocks.cmake)
lumoro_shared_desktop_lock_names(locks "${CMAKE_SOURCE_DIR}/tests/a/ATests.cpp")
file(WRITE ${CMAKE_BINARY_DIR}/locks.txt "${locks}")
if(COMMAND lumoro_shared_desktop_locks_watch)
  lumoro_shared_desktop_locks_watch()
endif()
CMAKE
printf '#include "Helper.h"\nvoid Test() { Help(); }\n' >"$src/tests/a/ATests.cpp"
printf 'inline void Help() {}\n' >"$src/tests/a/Helper.h"
printf 'inline void Paste() { OpenClipboard(0); }\n' >"$src/tests/support/Paste.h"
cmake -G Ninja -S "$src" -B "$build" >/dev/null
# File times move in clock ticks of a few milliseconds, and ninja counts a file as changed
# only when it is newer than what the build last wrote: an edit made in the tick of the
# build's last write (the comparison's dependency file) would go unseen, as no person typing
# could make it. So after each build the check waits, a second at most, for a file written
# now to be newer than every file of the build.
next_tick() {
  local newest now i
  newest=$(find "$build" -type f -printf '%T@\n' | sort -n | tail -1)
  for ((i = 0; i < 200; i++)); do
    touch "$work/tick"
    now=$(stat -c %.9Y "$work/tick")
    awk -v now="$now" -v newest="$newest" 'BEGIN { exit !(now > newest) }' && return 0
    sleep 0.005
  done
  fail "the file clock did not pass the build's last write within a second"
}
# step NAME EXPECTED_LINE EXPECTED_LOCKS: builds as scripts/build does; its output must be
# EXPECTED_LINE (or nothing) and the program's locks EXPECTED_LOCKS.
step() {
  local output
  output=$(cmake --build "$build" 2>&1 | awk -v build="$build" -v first=0 -v tty=0 -f "$root/scripts/build-progress.awk")
  [ "$output" = "$2" ] || fail "$1: the build said \"$output\", not \"$2\""
  [ "$(cat "$build/locks.txt")" = "$3" ] || fail "$1: the locks are \"$(cat "$build/locks.txt")\", not \"$3\""
  next_tick
}
again="configuring the build in $build again"
step "the first build" "" ""
echo '// a comment' >>"$src/tests/a/ATests.cpp"
step "an edit elsewhere in the test" "" ""
echo 'void Move() { SetCursorPos(0, 0); }' >>"$src/tests/a/ATests.cpp"
step "a call added" "$again (the includes or shared desktop calls of tests/a/ATests.cpp changed)" pointer_position
sed -i '1i #include "Paste.h"' "$src/tests/a/ATests.cpp"
step "an include added" "$again (the includes or shared desktop calls of tests/a/ATests.cpp changed)" "clipboard;pointer_position"
echo '# a comment' >>"$src/CMakeLists.txt"
step "a CMake file edited" "$again (a CMake file changed)" "clipboard;pointer_position"
sed -i '/Helper.h/d' "$src/tests/a/ATests.cpp" && rm "$src/tests/a/Helper.h"
step "a header removed" "$again (source files were added or removed)" "clipboard;pointer_position"
step "nothing changed" "" "clipboard;pointer_position"
rm -rf "$work"
[ "$failed" -eq 0 ] || exit 1
echo "the build configures again where the shared desktop locks can have changed, and says why"
