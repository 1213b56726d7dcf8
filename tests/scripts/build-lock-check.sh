#!/usr/bin/env bash
# scripts/test and scripts/bench hold their build folder's lock while they run what was built,
# so that a build started meanwhile waits for them (the message it gives is checked by
# wait-messages-check.sh). They run here from a scratch copy whose build, Wine session and
# programs are stand-ins: ctest and each program note whether a build could take the lock.
#   build-lock-check.sh SOURCE_DIR WORK_FOLDER
set -euo pipefail
root=$1
work=$2/build-lock-check
rm -rf "$work"
mkdir -p "$work/scripts" "$work/bin" "$work/build"
cp "$root/scripts/test" "$root/scripts/bench" "$root/scripts/build-lock.sh" "$work/scripts/"
# Nothing to build; a session that starts nothing.
printf '#!/bin/sh\n' >"$work/scripts/build"
printf '%s\n' 'wine_session_start() { :; }' 'wine_session_stop() { :; }' >"$work/scripts/wine-session.sh"
# The programs, run by ctest and through wine-exec.
note='if flock -n -x "$LUMORO_BUILD_DIR/.build-lock" true; then echo "${0##*/} free"; else echo "${0##*/} held"; fi >>"$NOTES"'
printf '#!/usr/bin/env bash\n%s\n' "$note" >"$work/scripts/wine-exec"
printf '#!/usr/bin/env bash\n%s\n' "$note" >"$work/bin/ctest"
chmod +x "$work/scripts/"* "$work/bin/"*
export LUMORO_BUILD_DIR=$work/build NOTES=$work/notes PATH=$work/bin:$PATH
touch "$NOTES"
"$work/scripts/test" >"$work/test.out" 2>&1 || true
# A made-up volume of 10 entries, each figure taken once.
"$work/scripts/bench" 10 1 >"$work/bench.out" 2>&1 || true
failed=0
for program in ctest wine-exec; do
  if ! grep -q "^$program " "$NOTES"; then
    echo "FAILED: $program was not run"; failed=$((failed + 1))
  elif grep -q "^$program free" "$NOTES"; then
    echo "FAILED: $program ran while a build could take the build folder's lock"; failed=$((failed + 1))
  fi
done
[ "$failed" -eq 0 ] || { cat "$work/test.out" "$work/bench.out"; exit 1; }
rm -rf "$work"
echo "scripts/test and scripts/bench hold the build folder's lock while their programs run"
