# Sourced by the scripts that run our programs: starts a virtual display (unless one is
# given) and one persistent wineserver for the prefix, so each program starts in a fraction
# of a second, and stops both when the last concurrent user of the prefix is done.
# Expects LUMORO_WINEPREFIX to be set.

wine_session_start() {
  local build=$1
  export WINEPREFIX=$LUMORO_WINEPREFIX WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
  "$(dirname "${BASH_SOURCE[0]}")/wine-prefix-init" "$WINEPREFIX"
  _wine_session_xvfb=""
  if [ -z "${DISPLAY:-}" ]; then
    local fifo display
    fifo=$(mktemp -u) && mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    _wine_session_xvfb=$!
    read -r display <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$display"
  fi
  # Every running session holds the lock shared; the last one to leave stops the server.
  exec 8>"$build/.wine-session.lock"
  flock -s 8
  # The server outlives this shell: it must not hold the lock, or no session ever looks last.
  wineserver -p >/dev/null 2>&1 8>&- || true
  # The first program of a session starts Wine's services, device drivers and desktop
  # process, which stay up with the server and inherit that program's output; started from
  # here instead, they do not hold a test's output pipe open (ctest waits for it to close).
  wine start /wait /b cmd /c exit </dev/null >/dev/null 2>&1 8>&- || true
}

wine_session_stop() {
  local rc=$?
  if flock -n -x 8; then
    wineserver -k >/dev/null 2>&1 || true
    # Let Wine's processes go before their display does, so none complains about it.
    timeout 20 wineserver -w >/dev/null 2>&1 || true
  fi
  flock -u 8 2>/dev/null || true
  if [ -n "${_wine_session_xvfb:-}" ]; then
    kill "$_wine_session_xvfb" 2>/dev/null || true
    wait "$_wine_session_xvfb" 2>/dev/null || true
  fi
  return $rc
}
