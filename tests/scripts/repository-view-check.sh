#!/usr/bin/env bash
# scripts/run's repository view (scripts/repository-view.sh) on a scratch repository: the
# repository is recognised however its path is written, and its view is made of its own files,
# without build/ and .git; on another file system (/dev/shm, when it is one) the view says it
# is a copy, its files are read-only, and a copy changed all the same is kept, not deleted.
#   repository-view-check.sh SOURCE_DIR WORK_FOLDER
set -euo pipefail
source "$1/scripts/repository-view.sh"
work=$2/repository-view-check
failed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }

chmod -R u+w "$work" 2>/dev/null || true
rm -rf "$work"
repo=$work/repo
mkdir -p "$repo/docs" "$repo/build/launcher" "$repo/.git"
echo readme >"$repo/README.md"
echo guide >"$repo/docs/guide.md"
touch "$repo/build/launcher/README.exe" "$repo/.git/README"
ln -s repo "$work/link"
view=$work/run/repository

# Each way of writing the repository's path maps the view; another folder maps as it is.
for written in "$repo" "$repo/" "$repo/." "$work/link" "$work/link/" "$repo/docs/.."; do
  mapped=$(mapped_folder "$repo" "$repo/build" "$view" "$written" 2>"$work/stderr")
  [ "$mapped" = "$view" ] || fail "$written is mapped as $mapped, not as the view"
  [ ! -s "$work/stderr" ] || fail "$written: the view on the same file system says: $(cat "$work/stderr")"
done
[ "$(mapped_folder "$repo" "$repo/build" "$view" "$repo/docs")" = "$repo/docs" ] ||
  fail "a folder inside the repository is not mapped as it is"
found=$(cd "$view" && find . -name 'README*' | sort | tr '\n' ' ')
[ "$found" = "./README.md " ] || fail "the view holds $found, not ./README.md alone"
[ "$view/README.md" -ef "$repo/README.md" ] || fail "the view's README.md is not the repository's own file"
[ "$view/docs/guide.md" -ef "$repo/docs/guide.md" ] || fail "the view's docs/guide.md is not the repository's own file"

# Another file system: hard links cannot be made there.
other=$(mktemp -d /dev/shm/repository-view-check-XXXXXX 2>/dev/null || true)
if [ -z "$other" ] || [ "$(stat -c %d "$other")" = "$(stat -c %d "$work")" ]; then
  echo "no other file system to check copies on (/dev/shm)"
else
  trap 'chmod -R u+w "$other"; rm -rf "$other"' EXIT
  view=$other/run/repository
  mapped_folder "$repo" "$repo/build" "$view" "$repo" >/dev/null 2>"$work/stderr"
  grep -q "is a copy" "$work/stderr" || fail "a copied view does not say it is a copy: $(cat "$work/stderr")"
  [ "$(stat -c %h "$view/README.md")" = 1 ] || fail "the copy's README.md has links"
  writable=$(find "$view" -perm /222 | tr '\n' ' ')
  [ -z "$writable" ] || fail "writable in the copy: $writable"
  # Made again without a change: no copy kept.
  mapped_folder "$repo" "$repo/build" "$view" "$repo" >/dev/null 2>"$work/stderr"
  [ -z "$(find "$other/run" -maxdepth 1 -name 'repository-changed-*')" ] || fail "an unchanged copy was kept"
  # An edit that root may write into a read-only file, and a file saved beside it.
  echo edited >>"$view/README.md"
  echo new >"$view/docs/new.md"
  mapped_folder "$repo" "$repo/build" "$view" "$repo" >/dev/null 2>"$work/stderr"
  kept=$(find "$other/run" -maxdepth 1 -name 'repository-changed-*')
  if [ -z "$kept" ]; then
    fail "the changed copy was deleted"
  else
    grep -q edited "$kept/README.md" || fail "the kept copy lost the edit"
    grep -q "kept in $kept" "$work/stderr" || fail "the kept copy is not named: $(cat "$work/stderr")"
    grep -q "^  README.md$" "$work/stderr" || fail "the changed file is not named: $(cat "$work/stderr")"
    grep -q "^  docs/new.md$" "$work/stderr" || fail "the new file is not named: $(cat "$work/stderr")"
  fi
  [ "$(cat "$view/README.md")" = readme ] || fail "the view made again is not the repository's"
fi
chmod -R u+w "$work"
rm -rf "$work"
[ "$failed" -eq 0 ] || exit 1
echo "repository view: all checks passed"
