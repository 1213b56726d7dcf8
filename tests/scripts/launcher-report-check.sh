#!/usr/bin/env bash
# What the scripts that drive the launcher (tests/launcher/window/end-to-end.sh) say became of
# it when a step fails (scripts/lumoro-log.sh): its window "shown", "hidden" or "no window",
# as the display's windows say (xdotool played by a stand-in); and a program that the time
# limit ended did not end within it, while any other exit is named by its code.
#   launcher-report-check.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/lumoro-log.sh"
failed=0
cases=0
expect() {
  cases=$((cases + 1))
  [ "$2" = "$3" ] || { echo "FAILED: $1: \"$2\", not \"$3\""; failed=$((failed + 1)); }
}
# The display's windows named as the launcher's: those on the screen, and all of them.
shown_windows="" all_windows=""
xdotool() {
  case "$*" in
    "search --onlyvisible --name ^zqmainwnd\$") printf '%s' "$shown_windows" ;;
    "search --name ^zqmainwnd\$") printf '%s' "$all_windows" ;;
    *) echo "xdotool $* was not expected" >&2; return 1 ;;
  esac
}
while IFS='|' read -r shown all expected; do
  shown_windows=${shown//,/$'\n'} all_windows=${all//,/$'\n'}
  expect "the window (on the screen: ${shown:-none}; made: ${all:-none})" "$(launcher_window)" "$expected"
done <<'TABLE'
10485761|10485761|shown
|10485761|hidden
||no window
10485763|10485761,10485763|shown
TABLE
while IFS='|' read -r rc seconds expected; do
  expect "exit code $rc${seconds:+ under a limit of $seconds s}" "$(ended "$rc" $seconds)" "$expected"
done <<'TABLE'
124|60|did not end within 60 s
124||ended with exit code 124
2|60|ended with exit code 2
0||ended with exit code 0
TABLE
[ "$failed" -eq 0 ] || exit 1
echo "$cases passed, 0 failed"
