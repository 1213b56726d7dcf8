#!/usr/bin/env bash
# A build folder, a Wine session and a Wine prefix being made, that another script holds:
# scripts/build (beside another build, and beside a test or bench that runs what was built),
# wine_session_start (scripts/wine-session.sh) and scripts/wine-prefix-init say what they
# wait for, and wait. The holder is played by this check, which takes their locks, of a
# build folder and prefixes of its own; the waiting script is stopped before it gets them,
# so nothing is built, no session starts and no prefix is made.
#   wait-messages-check.sh SOURCE_DIR WORK_FOLDER
set -euo pipefail
root=$1
work=$2/wait-messages-check
build=$work/build
failed=0
rm -rf "$work"
mkdir -p "$work"

# expect_waiting NAME LOCK_FILE LOCK_MODE MESSAGE COMMAND...: holds LOCK_FILE (flock
# LOCK_MODE) while COMMAND runs in a process group of its own; COMMAND must say MESSAGE on
# stderr within 60 s and still be waiting 1 s later.
expect_waiting() {
  local name=$1 lock=$2 mode=$3 message=$4 fd group i said=0
  shift 4
  exec {fd}>>"$lock"
  flock "$mode" "$fd"
  setsid "$@" >"$work/out" 2>"$work/err" {fd}>&- &
  group=$!
  for ((i = 0; i < 600; i++)); do
    grep -qF -- "$message" "$work/err" && { said=1; break; }
    kill -0 "$group" 2>/dev/null || break
    sleep 0.1
  done
  if [ $said -eq 0 ]; then
    echo "FAILED: $name did not say \"$message\":"; cat "$work/err"
    failed=$((failed + 1))
  else
    sleep 1
    if ! kill -0 "$group" 2>/dev/null; then
      echo "FAILED: $name said that it waits but went on:"; cat "$work/err"
      failed=$((failed + 1))
    fi
  fi
  kill -- -"$group" 2>/dev/null || true
  wait "$group" 2>/dev/null || true
  exec {fd}>&-
}

# Another build in the same folder, and a test or bench that runs what was built there.
mkdir -p "$build"
expect_waiting "scripts/build" "$build/.build-lock" -x "waiting for another build in $build to finish" \
  "$root/scripts/build" "$build"
expect_waiting "scripts/build beside a test" "$build/.build-lock" -s \
  "waiting for the scripts that use what was built in $build to end" "$root/scripts/build" "$build"

# Another script's session of a Wine prefix (a stand-in prefix that counts as made, so
# wine-prefix-init leaves it alone).
prefix=$work/prefix
mkdir -p "$prefix"
version=$(sed -n 's/^version=//p' "$root/scripts/wine-prefix-init")
echo "$version" >"$prefix/.lumoro-ready"
echo "scripts/test (pid 12345)" >"$prefix.session-user"
expect_waiting "wine_session_start" "$prefix.session-lock" -s \
  "waiting for the Wine session in $prefix to end: scripts/test (pid 12345) uses it" \
  env LUMORO_WINEPREFIX="$prefix" bash -c 'source "$1/scripts/wine-session.sh"; wine_session_start' _ "$root"

# A prefix that another script is making.
expect_waiting "wine-prefix-init" "$work/new-prefix.lock" -x \
  "waiting for the Wine prefix in $work/new-prefix, which another script is making or updating" \
  "$root/scripts/wine-prefix-init" "$work/new-prefix"

rm -rf "$work"
[ "$failed" -eq 0 ] || exit 1
echo "a build folder, a Wine session and a prefix held by another script: each waited and said so"
