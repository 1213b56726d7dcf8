#!/usr/bin/env bash
# scripts/run's repository view (scripts/repository-view.sh) on a scratch repository: the
# repository is recognised however its path is written, and its view is made of its own files,
# without build/ and .git; on another file system (/dev/shm, when it is one) the view says it
# is a copy and its files are read-only. Either way nothing of the repository changes (a
# read-only file, a read-only folder, a file dated in the future) nor what its links point to
# (a file outside, and a link into build/ that dangles in the view), links stay links, and
# making the view again says nothing more. A view that holds anything it did not hold when it
# was made (a copy edited, even keeping its time; a file saved into it) is kept, each time in a
# folder of its own that the message names; one whose repository changed is not.
#   repository-view-check.sh SOURCE_DIR WORK_FOLDER
set -euo pipefail
source "$1/scripts/repository-view.sh"
work=$2/repository-view-check
failed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }

chmod -R u+w "$work" 2>/dev/null || true
rm -rf "$work"
repo=$work/repo
outside=$work/outside
mkdir -p "$repo/docs/read-only" "$repo/build/launcher" "$repo/.git" "$outside"
echo readme >"$repo/README.md"
echo guide >"$repo/docs/guide.md"
echo changes >"$repo/docs/CHANGES.md"
echo kept >"$repo/docs/read-only/kept.md"
echo figures >"$repo/docs/benchmarks.md"
touch -d '+10 min' "$repo/docs/benchmarks.md"
chmod 444 "$repo/docs/CHANGES.md"
chmod 555 "$repo/docs/read-only"
touch "$repo/build/launcher/README.exe" "$repo/.git/README" "$repo/build/compile_commands.json"
echo notes >"$outside/notes.txt"
ln -s "$outside/notes.txt" "$repo/notes.txt"
ln -s build/compile_commands.json "$repo/compile_commands.json"
ln -s guide.md "$repo/docs/guide-link.md"
ln -s repo "$work/link"
# What must never change: every entry's kind, mode, modification time, link target and content.
state() {
  (find "$repo" "$outside" -printf '%p %y %m %T@ %l\n'; find "$repo" "$outside" -type f -exec sha1sum {} +) | sort
}
before=$(state)
unchanged() { [ "$(state)" = "$before" ] || fail "$1 changed the repository or a file its links name: $(diff <(echo "$before") <(state) | tail -n +2)"; }
kept_views() { find "$1" -maxdepth 1 -name 'repository-changed-*' | sort; }
# links VIEW: each link of the view is a link, pointing where the repository's does.
links() {
  local link
  for link in notes.txt compile_commands.json docs/guide-link.md; do
    [ -L "$1/$link" ] && [ "$(readlink "$1/$link")" = "$(readlink "$repo/$link")" ] || fail "the view's $link is not the repository's link"
  done
}
view=$work/run/repository
# map STDERR: the view of the repository made again, what it says kept in STDERR.
map() { mapped_folder "$repo" "$repo/build" "$view" "$repo" >/dev/null 2>"$1" || fail "the view could not be made: $(cat "$1")"; }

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
for file in README.md docs/guide.md docs/CHANGES.md docs/read-only/kept.md; do
  [ "$view/$file" -ef "$repo/$file" ] || fail "the view's $file is not the repository's own file"
done
links "$view"
[ -z "$(kept_views "$work/run")" ] || fail "a view of the hard links was kept: $(kept_views "$work/run")"
unchanged "making the view of hard links"

# The repository's files edited in place and replaced meanwhile: the view is theirs, not kept.
echo more >>"$repo/README.md"
echo new-guide >"$work/guide.md" && mv "$work/guide.md" "$repo/docs/guide.md"
map "$work/stderr"
[ ! -s "$work/stderr" ] && [ -z "$(kept_views "$work/run")" ] ||
  fail "a view whose repository was edited was kept: $(cat "$work/stderr")"
before=$(state)
# A file saved into the view is no file of the repository's: that view is kept.
echo saved >"$view/docs/saved.md"
map "$work/stderr"
kept=$(kept_views "$work/run")
if [ -z "$kept" ] || ! grep -q saved "$kept/docs/saved.md"; then
  fail "the view with a file saved into it was deleted: $(cat "$work/stderr")"
else
  grep -qx "the view of the repository in $view was changed since it was made; it is kept in $kept:" "$work/stderr" &&
    grep -qx "  docs/saved.md" "$work/stderr" || fail "the kept view or its file is not named: $(cat "$work/stderr")"
fi
unchanged "keeping a view of hard links"

# Another file system: hard links cannot be made there.
other=$(mktemp -d /dev/shm/repository-view-check-XXXXXX 2>/dev/null || true)
if [ -z "$other" ] || [ "$(stat -c %d "$other")" = "$(stat -c %d "$work")" ]; then
  echo "no other file system to check copies on (/dev/shm)"
else
  trap 'chmod -R u+w "$other"; rm -rf "$other"' EXIT
  view=$other/run/repository
  map "$work/stderr"
  grep -q "is a copy" "$work/stderr" || fail "a copied view does not say it is a copy: $(cat "$work/stderr")"
  [ "$(grep -vc "is a copy" "$work/stderr")" = 0 ] || fail "making a copied view says more: $(cat "$work/stderr")"
  [ "$(stat -c %h "$view/README.md")" = 1 ] || fail "the copy's README.md has links"
  writable=$(find "$view" ! -type l -perm /222 | tr '\n' ' ')
  [ -z "$writable" ] || fail "writable in the copy: $writable"
  links "$view"
  unchanged "making the copy"
  # Made again without a change (a file of it dated in the future): no copy kept.
  map "$work/stderr"
  [ -z "$(kept_views "$other/run")" ] || fail "an unchanged copy was kept"
  unchanged "making the copy again"
  # Edits that root may write into read-only files, one keeping the file's time, and a file
  # saved beside them; twice within one second (the clock stands still here).
  date() { echo 20250101-120000; }
  echo edited >>"$view/README.md"
  echo new >"$view/docs/new.md"
  cp -p "$view/docs/CHANGES.md" "$work/changes" && echo edited >>"$work/changes"
  cp -p "$work/changes" "$view/docs/CHANGES.md"
  map "$work/stderr"
  echo edited >>"$view/docs/guide.md"
  touch -r "$repo/docs/guide.md" "$view/docs/guide.md"
  map "$work/stderr2"
  unset -f date
  mapfile -t kept < <(kept_views "$other/run")
  if [ ${#kept[@]} != 2 ]; then
    fail "two changed copies were kept as ${#kept[@]} folders: ${kept[*]}"
  else
    first=${kept[0]} second=${kept[1]}
    grep -q "kept in $first:" "$work/stderr" || { first=${kept[1]} second=${kept[0]}; }
    grep -qx "the copy of the repository in $view was changed since it was made; it is kept in $first:" "$work/stderr" ||
      fail "the first kept copy is not named: $(cat "$work/stderr")"
    grep -qx "the copy of the repository in $view was changed since it was made; it is kept in $second:" "$work/stderr2" ||
      fail "the second kept copy is not named: $(cat "$work/stderr2")"
    grep -q edited "$first/README.md" && grep -q edited "$first/docs/CHANGES.md" || fail "the first kept copy lost an edit"
    grep -q edited "$second/docs/guide.md" || fail "the second kept copy lost the edit that kept its time"
    [ -z "$(find "$first" "$second" -mindepth 1 -maxdepth 1 -name 'repository*')" ] || fail "a kept copy holds another"
    [ "$(grep '^  ' "$work/stderr")" = "$(printf '  %s\n' README.md docs/CHANGES.md docs/new.md)" ] ||
      fail "the first copy's changed files are not named (alone): $(cat "$work/stderr")"
    [ "$(grep '^  ' "$work/stderr2")" = "  docs/guide.md" ] ||
      fail "the edit that kept its time is not named (alone): $(cat "$work/stderr2")"
  fi
  [ "$(cat "$view/README.md")" = "$(cat "$repo/README.md")" ] || fail "the view made again is not the repository's"
  unchanged "keeping the copies"
fi
chmod -R u+w "$work"
rm -rf "$work"
[ "$failed" -eq 0 ] || exit 1
echo "repository view: all checks passed"
