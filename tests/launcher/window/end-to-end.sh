#!/usr/bin/env bash
# The real lumoro.exe as a user meets it: started in its own folder under Wine with a folder
# mirrored as an NTFS drive, hidden with Esc, brought back with Alt+S and searched by typing,
# all sent from outside through the X server; then words no X key map holds and a folder
# filter, typed as Unicode key presses by the typing tool. The engine's debug lines, the
# window's report of each answer it shows and the window's growth tell that the search ran
# and its rows were shown; its report of each finished picture (the first one, and each
# answer's) comes once the window is placed and its picture is on the screen. First, where
# no display serves it, it must say why it got no window and end with its own exit code; and
# whatever step fails, the test says whether the program still runs, or its exit code, and
# the reason it gave.
#   end-to-end.sh LUMORO_EXE WORK_FOLDER TYPE_EXE
set -euo pipefail
exe=$1
work=$2/launcher-end-to-end
type_exe=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_exec="$here/../../../scripts/wine-exec"
source "$here/../../../scripts/lumoro-log.sh"

rm -rf "$work"
mkdir -p "$work/app" "$work/mirror/reports"
cp "$exe" "$work/app/lumoro.exe"
for i in 1 2 3; do echo "$i" >"$work/mirror/reports/quarterly$i.txt"; done
for i in 1 2; do echo "$i" >"$work/mirror/reports/报告$i.txt"; done
echo x >"$work/mirror/other.txt"
echo x >"$work/mirror/reports/sum=.txt"
export WINEPREFIX=${LUMORO_WINEPREFIX:?run through scripts/test}
ln -sfn "$work/mirror" "$WINEPREFIX/dosdevices/r:"

cd "$work/app"
wait_for() {  # wait_for SECONDS COMMAND...: polls every 0.1 s
  local limit=$(($1 * 10)); shift
  for _ in $(seq 1 "$limit"); do "$@" && return 0; sleep 0.1; done
  return 1
}
# Wine's own diagnostics (err:winediag) say why a window could not be made, such as a desktop
# process that did not start in time.
debug_channels=-all,+debugstr,err+heap,warn+heap,err+seh,err+winediag
# The reason the program gives when it gets no window, as Wine's debug output shows it.
start_failure() { grep -ao 'lumoro Start failed: [^"]*' "$1" | sed 's/\\n$//' || true; }

# Where no window can be made (a display nobody serves), it says why and ends with a code of
# its own instead of leaving in silence.
n=90; while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
rc=0
LUMORO_JOURNAL_MIRROR=R DISPLAY=:$n WINEDEBUG=$debug_channels timeout 60 "$wine_exec" lumoro.exe </dev/null \
  >/dev/null 2>"$work/no-display.log" || rc=$?
reason=$(start_failure "$work/no-display.log")
if [ "$rc" != 2 ] || [ -z "$reason" ]; then
  echo "FAILED: on display :$n, which nobody serves, lumoro.exe $(ended "$rc" 60) and" \
    "${reason:-no \"lumoro Start failed\" line}"
  tail -n 20 "$work/no-display.log"
  exit 1
fi
# That run started Wine's desktop process on the dead display, where it cannot work; it ends a
# second after the last program of the prefix. A program started before then would join that
# desktop and get no window either.
on_dead_display() {
  local environment
  for environment in /proc/[0-9]*/environ; do
    grep -qzx "DISPLAY=:$n" "$environment" 2>/dev/null && grep -qzx "WINEPREFIX=$WINEPREFIX" "$environment" 2>/dev/null &&
      return 0
  done
  return 1
}
off_dead_display() { ! on_dead_display; }
if ! wait_for 30 off_dead_display; then
  echo "FAILED: Wine's processes on display :$n did not end within 30 s"
  exit 1
fi
# Nothing of the prefix has run for a moment now. The session keeps Wine's desktop process
# up all the same: a program that had to start a new one waited for it, and on a busy machine
# got no display driver and no window.
desktop_up() {
  local process
  for process in /proc/[0-9]*; do
    tr '\0' ' ' <"$process/cmdline" 2>/dev/null | grep -q 'explorer.exe /desktop' &&
      grep -qzx "DISPLAY=$DISPLAY" "$process/environ" 2>/dev/null &&
      grep -qzx "WINEPREFIX=$WINEPREFIX" "$process/environ" 2>/dev/null && return 0
  done
  return 1
}
sleep 2
if ! desktop_up; then
  echo "FAILED: no Wine desktop process of the prefix runs on $DISPLAY after a quiet moment:" \
    "the next program would have to wait for a new one"
  exit 1
fi

# Under Wine's heap checks, as every UI test: a freed block read as a pointer faults and
# ends the program, and the heap's complaints land in the debug output, as do faults inside
# window procedures that Wine catches and ignores (err:seh).
LUMORO_JOURNAL_MIRROR=R WINEDEBUG=$debug_channels "$wine_exec" lumoro.exe </dev/null \
  >"$work/out.log" 2>"$work/debug.log" &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$WINEPREFIX/dosdevices/r:"
}
trap cleanup EXIT
# What became of the program, then the end of its debug output.
fail() {
  echo "FAILED: $*"
  if kill -0 "$pid" 2>/dev/null; then
    case $(launcher_window) in
      shown) echo "lumoro.exe is still running, with its window shown" ;;
      hidden) echo "lumoro.exe is still running, with its window hidden" ;;
      *) echo "lumoro.exe is still running, with no window on the display" ;;
    esac
  else
    local rc=0
    wait "$pid" || rc=$?
    echo "lumoro.exe has $(ended "$rc")"
  fi
  local reason
  reason=$(start_failure "$work/debug.log")
  echo "${reason:-it reported no start failure}"
  echo "--- debug output"
  tail -n 20 "$work/debug.log"
  exit 1
}

visible_window() { xdotool search --onlyvisible --name '^zqmainwnd$' 2>/dev/null | head -n 1 || true; }
has_window() { [ -n "$(visible_window)" ]; }
no_window() { [ -z "$(visible_window)" ]; }
focus() {
  local window=$1
  for _ in $(seq 1 30); do
    xdotool windowfocus "$window" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$window" ] && return 0
    sleep 0.1
  done
  return 1
}
index_ready() { grep -q 'lumoro AddWatch Disk R' "$work/debug.log"; }
searched() { grep -q 'lumoro End Sort ResultList keyword:quarterly' "$work/debug.log"; }
# The window's report of an answer, its text as Wine's debug output escapes it.
shown() { grep -qF "lumoro Shown Results text:$1 count:$2 " "$work/debug.log"; }
type_text() { "$wine_exec" "$type_exe" zqmainwnd "$(printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n')"; }
painted() { grep -qF "$1" "$work/debug.log"; }
# More than one colour in the window's place on the screen: something was drawn there.
drawn() {
  local geometry x y w h
  geometry=$(xdotool getwindowgeometry --shell "$1")
  x=$(echo "$geometry" | sed -n "s/^X=//p"); y=$(echo "$geometry" | sed -n "s/^Y=//p")
  w=$(echo "$geometry" | sed -n "s/^WIDTH=//p"); h=$(echo "$geometry" | sed -n "s/^HEIGHT=//p")
  [ "$x" -gt 0 ] && [ "$y" -gt 0 ] || return 1
  [ "$(import -window root -crop "${w}x${h}+${x}+${y}" +repage png:- | /usr/bin/convert png:- -format %k info:)" -gt 1 ]
}
grown() { [ "$(xdotool getwindowgeometry --shell "$(visible_window)" 2>/dev/null | sed -n 's/^HEIGHT=//p')" -ge 400 ]; }

wait_for 30 has_window || fail "the window did not appear"
window=$(visible_window)
wait_for 30 painted 'lumoro Painted Window' || fail "the window did not report its first picture"
# Placed (centred, not at the corner it is made in) and drawn by the time it says so.
drawn "$window" || fail "the window reported its first picture before it was placed and drawn"
wait_for 60 index_ready || fail "drive R was not indexed"
focus "$window" || fail "the window did not take the focus"
xdotool key Escape
wait_for 10 no_window || fail "Esc did not hide the window"
# With the launcher hidden, the key must reach some Wine window for Wine to see the hot key:
# the desktop's tray stand-in is one.
tray=$(xdotool search --name 'Wine System Tray' 2>/dev/null | head -n 1 || true)
[ -n "$tray" ] && focus "$tray" || true
xdotool key alt+s
wait_for 10 has_window || fail "Alt+S did not show the window"
window=$(visible_window)
focus "$window" || fail "the shown window did not take the focus"
sleep 0.5
xdotool type --delay 80 quarterly
wait_for 30 searched || fail "the typed text was not searched"
wait_for 10 grown || fail "the window did not grow into the result list"
wait_for 10 shown quarterly 3 || fail "the answer to quarterly was not reported with its 3 hits"
wait_for 10 painted 'lumoro Painted Results text:quarterly\n"' || fail "the answer to quarterly was not reported painted"
xdotool key ctrl+a
type_text "报告" || fail "the typing tool failed"
wait_for 30 shown '\xe6\x8a\xa5\xe5\x91\x8a' 2 || fail "the Chinese word was not searched whole"
xdotool key ctrl+a
type_text 'R:\reports:quarterly' || fail "the typing tool failed"
wait_for 30 shown 'R:\\reports:quarterly' 3 || fail "the folder filter was not searched whole"
# Texts ending in "=" as scripts/run reports their answers: an expression gets the
# calculator's answer; any other such text is searched, and the files view's hits are reported.
answered() { typed_answer "$work/debug.log" "$1" >/dev/null; }
while IFS='|' read -r text expected; do
  xdotool key ctrl+a </dev/null
  type_text "$text" </dev/null || fail "the typing tool failed"
  wait_for 30 answered "$text" || fail "no answer to $text was reported"
  report=$(typed_answer "$work/debug.log" "$text")
  case "$report" in $expected) ;; *) fail "the answer to $text was reported as \"$report\"" ;; esac
done <<'EOF'
2+3*4=|answer: 2+3\*4=14
Sin(1)=|hits: 0
7%0=|hits: 0
sum=|hits: 1, time shown: * s
EOF
kill -0 "$pid" 2>/dev/null || fail "the program ended"
! grep -q 'err:heap' "$work/debug.log" || fail "the heap checks reported an error"
! grep -q 'err:seh' "$work/debug.log" || fail "a fault was caught and ignored (err:seh)"
echo "1 passed, 0 failed"
