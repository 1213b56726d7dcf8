#!/usr/bin/env bash
# lumoro_probe's word on where the index came from, read from the drive's cache: a drive it
# enumerated is reported as enumerated even when the cache could not be saved (a folder holds
# the record file's temporary name), which leaves the record file's time as it was.
#   probe-report-check.sh SOURCE_DIR PROBE_EXE WORK_FOLDER
set -euo pipefail
root=$1
probe=$2
work=$3/probe-report-check
rm -rf "$work"
mkdir -p "$work/cache/C_usninfo.dat.tmp"
cd "$work"
# Drive C: of the Wine prefix, a thousand entries or so, mirrored into an emulated volume.
output=$(LUMORO_JOURNAL_MIRROR=C "$root/scripts/wine-exec" "$probe" C --paths 0 2>/dev/null | tr -d '\r')
cd /
rm -rf "$work"
if ! grep -q "^C: .* enumerated from the journal in " <<<"$output"; then
  echo "FAILED: the probe of a drive enumerated whose cache could not be saved said:"
  echo "$output"
  exit 1
fi
echo "the probe of a drive enumerated whose cache could not be saved: enumerated from the journal"
