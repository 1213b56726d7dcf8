# Sourced by the scripts that run our programs: one display and one persistent wineserver
# for the prefix ($LUMORO_WINEPREFIX, which must be set), so each program starts in a fraction
# of a second; scripts that start while a session of the prefix runs wait for it to end (and
# say so, naming the script they wait for), and the last script to leave stops the server
# (and the display, when it started one).
#   wine_session_start [DISPLAY]
# Without DISPLAY the session runs on a virtual screen of its own (Xvfb), whatever $DISPLAY
# says, so tests and benches never put windows or keys on the user's screen; with one (the
# user's own screen, for scripts/run) it runs there. Wine's desktop process binds to the
# display it first saw, so a prefix runs on one display at a time: a prefix left running by a
# script that was killed is stopped first (its display, when it is the one wanted, is taken
# up again).

wine_session_start() {
  local wanted=${1:-}
  export WINEPREFIX=$LUMORO_WINEPREFIX WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
  "$(dirname "${BASH_SOURCE[0]}")/wine-prefix-init" "$WINEPREFIX"
  _wine_session_state="$WINEPREFIX.session"
  # Set up under the lock held exclusively, then hold it shared while the session runs.
  exec 8>"$WINEPREFIX.session-lock"
  if ! flock -n -x 8; then
    local user
    user=$(cat "$WINEPREFIX.session-user" 2>/dev/null || true)
    echo "waiting for the Wine session in $WINEPREFIX to end: ${user:-another script} uses it" >&2
    flock -x 8
  fi
  # Who holds the session, for the message of a script that waits for it.
  echo "scripts/${0##*/} (pid $$)" >"$WINEPREFIX.session-user"
  local display="" pid=""
  if [ -f "$_wine_session_state" ]; then
    read -r display pid <"$_wine_session_state" || true
    local reusable=0
    if [ -n "$wanted" ]; then
      [ "$display" = "$wanted" ] && [ "$pid" = external ] && reusable=1
    elif [ -n "$pid" ] && [ "$pid" != external ] && kill -0 "$pid" 2>/dev/null; then
      reusable=1
    fi
    # Left by a script that did not get to stop it (nobody else holds the lock). What Wine
    # left running goes, also where the display is taken up again: with its server still up,
    # nothing below would start a desktop process, the first program started later would,
    # and that one would hold the program's output (a test's pipe, which ctest waits for)
    # for as long as the interpreter below keeps it up.
    wineserver -k >/dev/null 2>&1 7>&- 8>&- || true
    timeout 20 wineserver -w >/dev/null 2>&1 7>&- 8>&- || true
    if [ $reusable -eq 0 ]; then
      if [ -n "$pid" ] && [ "$pid" != external ]; then kill "$pid" 2>/dev/null || true; fi
      rm -f "$_wine_session_state"
      display=""
    fi
  fi
  if [ -z "$display" ]; then
    if [ -n "$wanted" ]; then
      display=$wanted pid=external
    else
      local fifo
      fifo=$(mktemp -u) && mkfifo "$fifo"
      Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 7>&- 8>&- &
      pid=$!
      read -r display <"$fifo"
      rm -f "$fifo"
      display=":$display"
    fi
    echo "$display $pid" >"$_wine_session_state"
  fi
  export DISPLAY=$display
  # Every session, a new one or one left by a script that did not get to stop it (whose
  # interpreter below went with it), gets its server and its interpreter here.
  # The server outlives this shell: it must not hold the lock, or no session ever looks last;
  # nor a build folder's lock (scripts/build-lock.sh).
  wineserver -p >/dev/null 2>&1 7>&- 8>&- || true
  # The first program of a session starts Wine's services, device drivers and desktop
  # process, which inherit that program's output; started from here instead, they do not
  # hold a test's output pipe open (ctest waits for it to close). The desktop process ends
  # a second after the last program of the prefix, and the next program starts another,
  # which Wine waits for 10 s at most: on a busy machine a program started after a quiet
  # moment got no display driver and so no window. A command interpreter that reads a pipe
  # nobody writes keeps one program, and so the desktop, up until the server is stopped.
  local keeper
  keeper=$(mktemp -u) && mkfifo "$keeper"
  exec 9<>"$keeper"
  rm -f "$keeper"
  wine cmd.exe <&9 >/dev/null 2>&1 7>&- 8>&- 9>&- &
  exec 9>&-
  wine start /wait /b cmd /c exit </dev/null >/dev/null 2>&1 7>&- 8>&- || true
  flock -s 8
}

wine_session_stop() {
  local rc=$?
  if flock -n -x 8; then
    wineserver -k >/dev/null 2>&1 || true
    # Let Wine's processes go before their display does, so none complains about it.
    timeout 20 wineserver -w >/dev/null 2>&1 || true
    local display="" pid=""
    [ -f "$_wine_session_state" ] && read -r display pid <"$_wine_session_state"
    if [ -n "$pid" ] && [ "$pid" != external ]; then
      kill "$pid" 2>/dev/null || true
    fi
    rm -f "$_wine_session_state"
  fi
  flock -u 8 2>/dev/null || true
  return $rc
}
