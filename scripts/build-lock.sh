# Sourced by the scripts that build into a build folder or take programs out of it: one build
# at a time in a folder, and nothing read out of it while ninja writes there.
#   build_lock FOLDER -x|-s
# takes the lock of the build folder FOLDER on file descriptor 7: exclusively (-x) to build,
# shared (-s) to copy what was built. When another script holds it, it says so on stderr and
# waits. The lock goes with the descriptor: `exec 7>&-` or the script's end lets it go.
build_lock() {
  mkdir -p "$1"
  exec 7>>"$1/.build-lock"
  flock -n "$2" 7 && return 0
  echo "waiting for another build in $1 to finish (a scripts/build, test, run or bench started earlier)" >&2
  flock "$2" 7
}
