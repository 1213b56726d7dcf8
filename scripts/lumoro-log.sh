# Sourced by the scripts that watch the launcher's debug output (lumoro.exe run with
# WINEDEBUG=-all,+debugstr, its output in a log file): the window reports there each picture
# it has finished painting ("lumoro Painted Window", "lumoro Painted Results text:TEXT"),
# and they tell what became of it when a step fails.

# wine_escaped TEXT: TEXT as Wine's debug output shows it: printable ASCII as it stands, a
# quote and a backslash escaped, every other byte of the UTF-8 as \xNN.
wine_escaped() {
  local hex escaped="" byte i
  hex=$(printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n')
  for ((i = 0; i < ${#hex}; i += 2)); do
    byte=$((16#${hex:i:2}))
    if [ "$byte" -eq 34 ]; then escaped+='\"'
    elif [ "$byte" -eq 92 ]; then escaped+='\\'
    elif [ "$byte" -ge 32 ] && [ "$byte" -lt 127 ]; then escaped+=$(printf "\\$(printf '%03o' "$byte")")
    else escaped+="\\x${hex:i:2}"
    fi
  done
  printf '%s' "$escaped"
}

# log_mark LOG: the log's length now; lines written after it are looked for with log_wait.
log_mark() { stat -c %s "$1" 2>/dev/null || echo 0; }

# log_wait LOG PID SECONDS TEXT [MARK]: waits until the log holds TEXT (after MARK, when
# given) while the process PID runs. Fails when SECONDS pass or the process ends first.
log_wait() {
  local log=$1 pid=$2 seconds=$3 text=$4 mark=${5:-0} i
  for ((i = 0; i < seconds * 10; i++)); do
    tail -c +"$((mark + 1))" "$log" 2>/dev/null | grep -qF -- "$text" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# painted_answer_line TEXT: the line the window writes once its answer to the typed TEXT is
# painted (results, a calculator's answer, or none found).
painted_answer_line() { printf 'lumoro Painted Results text:%s\\n"' "$(wine_escaped "$1")"; }

# typed_answer LOG TEXT: what the window answered to the typed TEXT, as scripts/run reports
# it: "answer: EXPRESSION=VALUE" for a calculator's answer, else the files view's
# "hits: N, time shown: S s" or "hits: 0". A text ending in "=" that is no expression
# (`Sin(1)=`, `7%0=`) is searched like any other. Fails while the log holds no answer to
# exactly that text.
typed_answer() {
  local log=$1 word=$2 escaped answer count seconds
  escaped=$(wine_escaped "$word")
  case "$word" in
    *=)
      # The calculator writes its answer line as it stands: the expression, "=" and the value.
      answer=$(grep -F "\"$escaped" "$log" | grep -v "lumoro " | tail -n 1 || true)
      if [ -n "$answer" ]; then
        echo "answer: $(printf '%s' "$answer" | sed 's/.*"\(.*\)".*/\1/; s/\\n$//')"
        return 0
      fi ;;
  esac
  answer=$(grep -F "lumoro Shown Results text:$escaped count:" "$log" | tail -n 1 || true)
  [ -n "$answer" ] || return 1
  count=$(printf '%s' "$answer" | sed -n 's/.* count:\([0-9]*\).*/\1/p')
  seconds=$(printf '%s' "$answer" | sed -n 's/.* seconds:\([0-9.]*\).*/\1/p')
  if [ "$count" = 0 ]; then echo "hits: 0"; else echo "hits: $count, time shown: $seconds s"; fi
}

# launcher_window: the launcher's main window on $DISPLAY: "shown", "hidden" (made, and not
# on the screen) or "no window".
launcher_window() {
  if [ -n "$(xdotool search --onlyvisible --name '^zqmainwnd$' 2>/dev/null | head -n 1 || true)" ]; then
    echo shown
  elif [ -n "$(xdotool search --name '^zqmainwnd$' 2>/dev/null | head -n 1 || true)" ]; then
    echo hidden
  else
    echo "no window"
  fi
}

# ended RC [SECONDS]: how a program that exited with RC ended: "ended with exit code RC", or,
# run under `timeout SECONDS`, "did not end within SECONDS s" when the limit ended it.
ended() {
  if [ -n "${2:-}" ] && [ "$1" = 124 ]; then echo "did not end within $2 s"; else echo "ended with exit code $1"; fi
}
