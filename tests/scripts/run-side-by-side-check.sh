#!/usr/bin/env bash
# Runs of scripts/run beside each other, as a user starts them: one on a display of one's own
# (an Xvfb that this check starts stands in for it) and one on the virtual screen, in either
# order, then two on the virtual screen, then a build beside a run. Each must answer its word
# with its hit, and the run on the display of one's own must keep its program and its log
# while the other runs; a run reads nothing out of the build once it has copied its programs
# (a build that writes there meanwhile half-writes one). Not run by ctest: it runs the
# launcher itself, in the Wine session that scripts/test would hold.
#   tests/scripts/run-side-by-side-check.sh        (from a clone; builds first, like scripts/run)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${LUMORO_BUILD_DIR:-$root/build}
work=$(mktemp -d)
failed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
"$root/scripts/build" "$build"

fifo=$work/display
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r n <"$fifo"
own=:$n
own_run=""
stop_own_run() {
  if [ -n "$own_run" ]; then
    kill -TERM "$own_run" 2>/dev/null || true
    wait "$own_run" 2>/dev/null || true
    own_run=""
  fi
}
# A program of the build that the check set aside goes back, whatever ends the check.
restore_tool() { [ ! -f "$work/lumoro_type.exe" ] || mv -f "$work/lumoro_type.exe" "$build/tools/lumoro_type.exe"; }
trap 'stop_own_run; kill $xvfb 2>/dev/null; restore_tool; rm -rf "$work"' EXIT

# start_own_run: scripts/run . README on the display of one's own (stopped by a TERM, on
# which it ends its Wine session, and so the launcher).
start_own_run() {
  DISPLAY=$own "$root/scripts/run" . README >"$work/own.out" 2>"$work/own.err" &
  own_run=$!
}
# wait_own_run: until the run on one's own display says that lumoro runs (or gives up).
wait_own_run() {
  local i
  for ((i = 0; i < 1200; i++)); do
    grep -q "^lumoro runs on $own" "$work/own.out" && return 0
    kill -0 "$own_run" 2>/dev/null || break
    sleep 0.1
  done
  fail "the run on $own did not start its launcher:"; cat "$work/own.out" "$work/own.err"
  return 1
}
# virtual_run NAME: scripts/run . CHANGES on the virtual screen, which must find
# docs/CHANGES.md; fails when it does not. (Another word than the other run's, whose log
# must not hold it.)
virtual_run() {
  env -u DISPLAY "$root/scripts/run" . CHANGES >"$work/$1.out" 2>"$work/$1.err" || true
  grep -qx "hits: 1, time shown: .*" "$work/$1.out" && return 0
  echo "FAILED: the run $1 on the virtual screen did not answer CHANGES with one hit:"
  cat "$work/$1.out" "$work/$1.err"
  return 1
}
# own_log: the log of the launcher that the run on one's own display started (its output),
# beside which it runs its program.
own_log() { readlink "/proc/$(pgrep -P "$own_run" | head -n 1)/fd/1" || true; }
# own_program: the program file of that launcher (inode and time); its log is kept in
# $work/own.log as it is once the window has painted (within 30 s).
own_program() {
  local i
  for ((i = 0; i < 300; i++)); do
    grep -q "lumoro Painted Window" "$(own_log)" 2>/dev/null && break
    sleep 0.1
  done
  cp "$(own_log)" "$work/own.log" 2>/dev/null || true
  stat -c '%i %Y' "$(dirname "$(own_log)")/lumoro.exe" 2>/dev/null || true
}
# own_run_intact PROGRAM: the run on one's own display answered, still runs, its log still
# begins with what it held when own_program gave PROGRAM, and its program is that file.
own_run_intact() {
  grep -qx "hits: 1, time shown: .*" "$work/own.out" || fail "the run on $own did not answer README with one hit"
  kill -0 "$own_run" 2>/dev/null || fail "the run on $own ended: $(cat "$work/own.err")"
  cmp -s -n "$(stat -c %s "$work/own.log")" "$work/own.log" "$(own_log)" && ! grep -q "text:CHANGES" "$(own_log)" ||
    fail "the log of the run on $own ($(own_log)) was written over"
  [ "$(own_program)" = "$1" ] || fail "the program of the run on $own was written over"
}

echo "a run on one's own display ($own), then one on the virtual screen"
start_own_run
if wait_own_run; then
  program=$(own_program)
  virtual_run second || failed=$((failed + 1))
  own_run_intact "$program"
fi
stop_own_run

echo "a run on the virtual screen, and once its launcher runs, one on one's own display"
virtual_run first &
first=$!
for ((i = 0; i < 600; i++)); do
  pgrep -x lumoro.exe -s 0 >/dev/null && break
  sleep 0.1
done
start_own_run
program=""
if wait_own_run; then program=$(own_program); fi
wait "$first" || failed=$((failed + 1))
[ -z "$program" ] || own_run_intact "$program"
stop_own_run

echo "two runs on the virtual screen at once"
virtual_run one &
one=$!
virtual_run two || failed=$((failed + 1))
wait "$one" || failed=$((failed + 1))
grep -q "waiting for the Wine session" "$work/one.err" "$work/two.err" ||
  fail "neither of two runs on the virtual screen said that it waits for the other"

echo "a build beside a run on the virtual screen, writing into the build once the run has copied its programs"
log=$build/run/wine-prefix/lumoro/lumoro.log
rm -f "$log"
virtual_run during-build &
run=$!
for ((i = 0; i < 1200; i++)); do
  [ -s "$log" ] && break
  sleep 0.05
done
# As a build does: the build folder's lock, taken when the run lets it go, and meanwhile a
# program half written (the typing tool, which the run needs last).
exec 6>>"$build/.build-lock"
flock -x 6
mv "$build/tools/lumoro_type.exe" "$work/lumoro_type.exe"
: >"$build/tools/lumoro_type.exe"
wait "$run" || failed=$((failed + 1))
restore_tool
exec 6>&-

[ "$failed" -eq 0 ] || exit 1
echo "runs side by side: all passed"
