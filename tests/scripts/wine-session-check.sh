#!/usr/bin/env bash
# wine_session_start (scripts/wine-session.sh) gives every session the command interpreter
# that keeps Wine's desktop process up: a new session and one that a script killed before it
# could stop it left behind, on a display of one's own and on a virtual screen. A session taken
# up again first stops what Wine left running there, so that Wine starts anew, desktop and
# all, from the session's start: a desktop started later by a test program would hold the
# test's output open for as long as the interpreter keeps it up. Wine, its server and Xvfb are
# played by stand-ins that note what they are asked to run, so that no session of the build's
# prefix is touched.
#   wine-session-check.sh SOURCE_DIR WORK_FOLDER
set -euo pipefail
root=$1
work=$2/wine-session-check
failed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
rm -rf "$work"
mkdir -p "$work/bin"
export STAND_INS=$work
# wine: the interpreter (cmd.exe alone) reads its input, a pipe nobody writes, until it is
# ended; its process id is noted in $STAND_INS/interpreters.
cat >"$work/bin/wine" <<'EOF'
#!/usr/bin/env bash
if [ "$1" = cmd.exe ] && [ $# = 1 ]; then
  echo $$ >>"$STAND_INS/interpreters"
  echo interpreter >>"$STAND_INS/calls"
  exec cat >/dev/null
fi
EOF
# wineserver: -k ends the interpreters (as the real one ends every program of the prefix).
# Each call is noted in $STAND_INS/calls.
cat >"$work/bin/wineserver" <<'EOF'
#!/usr/bin/env bash
echo "wineserver $*" >>"$STAND_INS/calls"
if [ "$1" = -k ]; then xargs -r kill <"$STAND_INS/interpreters" 2>/dev/null || true; fi
EOF
# Xvfb: display :4242, until it is ended; its process id is noted in $STAND_INS/screens.
cat >"$work/bin/Xvfb" <<'EOF'
#!/usr/bin/env bash
echo $$ >>"$STAND_INS/screens"
echo 4242 >&3
exec 3>&-
exec sleep 600
EOF
chmod +x "$work/bin/"*
touch "$work/interpreters" "$work/screens" "$work/calls"
# Each process a stand-in started, ended by its id.
stop_stand_ins() { cat "$work/interpreters" "$work/screens" | xargs -r kill 2>/dev/null || true; }
trap stop_stand_ins EXIT
version=$(sed -n 's/^version=//p' "$root/scripts/wine-prefix-init")

# session NAME PREFIX [DISPLAY]: a script that starts a session of PREFIX (on DISPLAY) and
# then waits, in a process group of its own, whose id is left in $group; fails when it does
# not start.
session() {
  local name=$1 prefix=$2 i
  mkdir -p "$prefix"
  echo "$version" >"$prefix/.lumoro-ready"
  : >"$work/$name.out"
  echo "session $name" >>"$work/calls"
  PATH=$work/bin:$PATH LUMORO_WINEPREFIX=$prefix setsid bash -c \
    'source "$1/scripts/wine-session.sh"; wine_session_start "$2"; echo started; exec sleep 600' _ "$root" "${3:-}" \
    >"$work/$name.out" 2>&1 &
  group=$!
  disown "$group"
  for ((i = 0; i < 300; i++)); do
    grep -q started "$work/$name.out" && break
    sleep 0.1
  done
  grep -q started "$work/$name.out" || fail "the $name session did not start: $(cat "$work/$name.out")"
}
# end_group: kills every process of the session's script's group.
end_group() { kill -9 -- -"$group"; }
# interpreter NAME: a command interpreter of the session runs.
interpreter() {
  local pid
  for pid in $(cat "$work/interpreters"); do
    # (A process that was killed may stay a while, ended, until it is reaped.)
    [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = S ] && return 0
  done
  fail "the $1 session has no command interpreter"
}

# stopped_first NAME: the NAME session stopped Wine's server, and so every program left
# running, before it started its interpreter.
stopped_first() {
  sed -n "/^session $1\$/,/^interpreter\$/p" "$work/calls" | grep -qx "wineserver -k" ||
    fail "the $1 session started its interpreter beside what Wine left running: $(tr '\n' ',' <"$work/calls")"
}

# On a display of one's own: the run's process group is killed (every process of it), and the
# next run on that display takes the session up again.
session new-own "$work/own" :77
interpreter "new own display's"
end_group
session reused-own "$work/own" :77
interpreter "reused own display's"
stopped_first reused-own
grep -qx ":77 external" "$work/own.session" || fail "the own display's session was not taken up again"
end_group

# On a virtual screen: the script and its interpreter are killed, its screen lives on, and
# the next script takes the session up again.
session new-virtual "$work/virtual"
interpreter "new virtual screen's"
kill -9 "$group" $(cat "$work/interpreters")
session reused-virtual "$work/virtual"
interpreter "reused virtual screen's"
stopped_first reused-virtual
[ "$(wc -l <"$work/screens")" = 1 ] || fail "the virtual screen's session was not taken up again"
end_group

stop_stand_ins
trap - EXIT
rm -rf "$work"
[ "$failed" -eq 0 ] || exit 1
echo "wine sessions, new and taken up again: each has its command interpreter, and Wine starts anew in each"
