# Sourced by the scripts that build into a build folder or run what was built there: one build
# at a time in a folder, and nothing read out of it while ninja writes there.
#   build_lock FOLDER -x|-s
# takes the lock of the build folder FOLDER on file descriptor 7: exclusively (-x) to build,
# shared (-s) to run what was built or copy it (scripts/test and scripts/bench hold it while
# their programs run, scripts/run while it copies the launcher). When another script holds it,
# it says so on stderr, naming what it waits for (another build, or the scripts that use what
# was built), and waits. The lock goes with the descriptor: `exec 7>&-` or the script's end
# lets it go; a process that outlives the script must not inherit it (start it with 7>&-).
build_lock() {
  mkdir -p "$1"
  exec 7>>"$1/.build-lock"
  flock -n "$2" 7 && return 0
  if [ "$2" = -x ] && flock -n -s 7; then
    # Shared alone: no build holds it, but scripts that use what was built.
    flock -u 7
    echo "waiting for the scripts that use what was built in $1 to end (a scripts/test or bench runs its programs, or a scripts/run copies them): a build must not write there meanwhile" >&2
  else
    echo "waiting for another build in $1 to finish (a scripts/build, test, run or bench started earlier)" >&2
  fi
  flock "$2" 7
}
