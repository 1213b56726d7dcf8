# scripts/build's filter of ninja's output (awk -v build=FOLDER -v first=0|1 -v tty=0|1).
# ninja's progress lines become one line counting up on a terminal (elsewhere a line every
# tenth of the way), after a line that names the build folder and the number of steps, and on
# a first build says it takes a few minutes; what else it prints (warnings, errors) passes as
# it stands. Its own bookkeeping (the re-check of the source folders, the comparison of the
# tests' includes and shared desktop calls: tests/SharedDesktopLocks.cmake), CMake's lines
# when ninja runs it again (said in one line of our own, with the cause: source files added
# or removed, which the re-check reports; the tests whose includes or shared desktop calls
# changed, which the comparison names; or else a CMake file changed), and "no work to do"
# are left out, so a build with nothing to do prints nothing.
function flush_line() { if (pending) { printf "\n"; pending = 0 } }
/^-- GLOB mismatch!/ { sources_changed = 1; next }
/^the includes or shared desktop calls of a test changed: / { calls_changed = $0; sub(/^[^:]*: /, "", calls_changed); next }
/^\[[0-9]+\/[0-9]+\] (Re-checking globbed directories|Comparing the tests' uses of the shared desktop)/ || /^ninja: no work to do\.$/ || /^-- / { next }
/^\[[0-9]+\/[0-9]+\] Re-running CMake/ {
  flush_line()
  print "configuring the build in " build " again (" (sources_changed ? "source files were added or removed" : \
    calls_changed != "" ? "the includes or shared desktop calls of " calls_changed " changed" : "a CMake file changed") ")"
  sources_changed = 0; calls_changed = ""; fflush(); next
}
match($0, /^\[[0-9]+\/[0-9]+\] /) {
  split(substr($0, 2, RLENGTH - 3), step, "/")
  if (step[2] != total) {
    # A new count: the first, or the one after CMake ran again.
    total = step[2]; tenths = -1
    flush_line()
    print "building in " build ", " total (total == 1 ? " step" : " steps") (first ? " (a first build takes a few minutes)" : "")
  }
  if (tty) {
    printf "\r%-78.78s", $0; pending = 1
  } else if (int(step[1] * 10 / step[2]) > tenths || step[1] == step[2]) {
    tenths = int(step[1] * 10 / step[2]); print "[" step[1] "/" step[2] "]"
  }
  fflush(); next
}
{ flush_line(); print; fflush() }
END { flush_line() }
