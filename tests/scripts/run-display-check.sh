#!/usr/bin/env bash
# scripts/run on a display that cannot be opened: it fails at once, naming the display,
# before it starts anything; with --probe, whose console probes need no display, it does not
# look at the display and goes on to the build (here a build folder that cannot be made, so
# that nothing is built and the build's lock is not waited for).
#   run-display-check.sh SOURCE_DIR WORK_FOLDER
set -euo pipefail
root=$1
source "$root/scripts/lumoro-log.sh"
work=$2/run-display-check
rm -rf "$work"
mkdir -p "$work"
touch "$work/file"
export LUMORO_BUILD_DIR=$work/file/build
failed=0
# A display number that no server holds here.
n=97
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
rc=0
output=$(DISPLAY=:$n timeout 120 "$root/scripts/run" . README 2>&1) || rc=$?
if [ $rc -eq 0 ] || [ $rc -eq 124 ]; then
  echo "FAILED: scripts/run on the display :$n, which cannot be opened, $(ended $rc 120):"
  echo "$output"
  failed=$((failed + 1))
elif ! grep -q "cannot open the display :$n" <<<"$output"; then
  echo "FAILED: scripts/run on the display :$n did not name it:"
  echo "$output"
  failed=$((failed + 1))
fi
rc=0
output=$(DISPLAY=:$n timeout 120 "$root/scripts/run" --probe . README 2>&1) || rc=$?
if grep -q "cannot open the display" <<<"$output" || ! grep -qF "$work/file" <<<"$output"; then
  echo "FAILED: scripts/run --probe on the display :$n, which it needs not, $(ended $rc 120) before its build:"
  echo "$output"
  failed=$((failed + 1))
fi
rm -rf "$work"
[ "$failed" -eq 0 ] || exit 1
echo "scripts/run on a display that cannot be opened: exit 1, the display named; with --probe, the display not looked at"
