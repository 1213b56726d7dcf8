# Sourced by scripts/run: the folder it maps as drive M:.
#   mapped_folder ROOT BUILD VIEW FOLDER
# prints FOLDER itself, or, when FOLDER is the repository ROOT however its path is written
# (through a symbolic link, with a trailing slash...), VIEW made afresh: the repository as a
# user sees it, its sources without the build's thousands of files (BUILD), nor git's. Made of
# hard links, so a file opened from a hit is the repository's own. Where a hard link cannot
# be made (VIEW on another file system), the entry is copied instead and made read-only, and
# it says so on stderr; a view whose copies were changed all the same (root may write a
# read-only file) is kept aside and named, never deleted.
mapped_folder() {
  local root=$1 build=$2 view=$3 folder=$4 entry name changed kept
  if ! [ "$folder" -ef "$root" ]; then
    echo "$folder"
    return
  fi
  # The top-level entries that were copied, one a line. The file, and the view's own folder,
  # carry the time the view was begun: a copy keeps its original's time, so whatever is
  # newer was changed in the view.
  local copies="$view.copies"
  if [ -s "$copies" ] && [ -d "$view" ]; then
    changed=$({
      find "$view" -maxdepth 0 -newer "$copies"
      while read -r name; do find "$view/$name" -newer "$copies"; done <"$copies"
    } 2>/dev/null)
    if [ -n "$changed" ]; then
      kept="$view-changed-$(date +%Y%m%d-%H%M%S)"
      mv "$view" "$kept"
      echo "the copy of the repository in $view was changed since it was made; it is kept in $kept:" >&2
      printf '%s\n' "$changed" | sed -e "s|^$view/|  |" -e "s|^$view\$|  (its top folder: a file added or removed)|" >&2
    fi
  fi
  if [ -e "$view" ]; then
    chmod -R u+w "$view"
    rm -rf "$view"
  fi
  rm -f "$copies"
  mkdir -p "$view"
  local copied=() begun
  begun=$(date +%s.%N)
  for entry in "$root"/* "$root"/.[!.]*; do
    [ -e "$entry" ] || continue
    name=${entry##*/}
    case "$name" in .git | build | build-* | cache) continue ;; esac
    [ "$entry" -ef "$build" ] && continue
    cp -al "$entry" "$view/" 2>/dev/null && continue
    rm -rf "${view:?}/$name"
    cp -a "$entry" "$view/"
    chmod -R a-w "$view/$name"
    copied+=("$name")
  done
  if [ ${#copied[@]} -gt 0 ]; then
    printf '%s\n' "${copied[@]}" >"$copies"
    chmod a-w "$view"
    touch -d "@$begun" "$copies" "$view"
    echo "the repository view $view is a copy, not the repository's own files (hard links cannot be made there from $root): its files are read-only; edit the repository's own" >&2
  fi
  echo "$view"
}
