# Sourced by the scripts that run our programs: one virtual display and one persistent
# wineserver for the prefix, shared by every script that runs at the same time, so each
# program starts in a fraction of a second; the last script to leave stops both.
# Wine's desktop process binds to the display it first saw, so concurrent sessions must
# share that display rather than each bring its own. Expects LUMORO_WINEPREFIX to be set.

wine_session_start() {
  local build=$1
  export WINEPREFIX=$LUMORO_WINEPREFIX WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
  "$(dirname "${BASH_SOURCE[0]}")/wine-prefix-init" "$WINEPREFIX"
  _wine_session_state="$build/.wine-session.display"
  # Set up under the lock held exclusively, then hold it shared while the session runs.
  exec 8>"$build/.wine-session.lock"
  flock -x 8
  local display="" pid=""
  if [ -f "$_wine_session_state" ]; then
    read -r display pid <"$_wine_session_state" || true
    if [ -n "$pid" ] && [ "$pid" != external ] && ! kill -0 "$pid" 2>/dev/null; then display=""; fi
  fi
  if [ -z "$display" ]; then
    if [ -n "${DISPLAY:-}" ]; then
      display=$DISPLAY pid=external
    else
      local fifo
      fifo=$(mktemp -u) && mkfifo "$fifo"
      Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 8>&- &
      pid=$!
      read -r display <"$fifo"
      rm -f "$fifo"
      display=":$display"
    fi
    echo "$display $pid" >"$_wine_session_state"
    export DISPLAY=$display
    # The server outlives this shell: it must not hold the lock, or no session ever looks last.
    wineserver -p >/dev/null 2>&1 8>&- || true
    # The first program of a session starts Wine's services, device drivers and desktop
    # process, which stay up with the server and inherit that program's output; started from
    # here instead, they do not hold a test's output pipe open (ctest waits for it to close).
    wine start /wait /b cmd /c exit </dev/null >/dev/null 2>&1 8>&- || true
  fi
  export DISPLAY=$display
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
