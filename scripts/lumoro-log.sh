# Sourced by the scripts that watch the launcher's debug output (lumoro.exe run with
# WINEDEBUG=-all,+debugstr, its output in a log file): the window reports there each picture
# it has finished painting ("lumoro Painted Window", "lumoro Painted Results text:TEXT").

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
