#!/usr/bin/env bash
# scripts/run on a display that cannot be opened: it fails at once, naming the display,
# before it starts anything.
#   run-display-check.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$1
export LUMORO_BUILD_DIR=$2
# A display number that no server holds here.
n=97
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
rc=0
output=$(DISPLAY=:$n timeout 120 "$root/scripts/run" . README 2>&1) || rc=$?
if [ $rc -eq 0 ] || [ $rc -eq 124 ]; then
  echo "FAILED: scripts/run on the display :$n, which cannot be opened, exited with $rc:"
  echo "$output"
  exit 1
fi
if ! grep -q "cannot open the display :$n" <<<"$output"; then
  echo "FAILED: scripts/run on the display :$n did not name it:"
  echo "$output"
  exit 1
fi
echo "scripts/run on a display that cannot be opened: exit $rc, the display named"
