# Sourced by scripts/run: the folder it maps as drive M:.
#   mapped_folder ROOT BUILD VIEW FOLDER
# prints FOLDER itself, or, when FOLDER is the repository ROOT however its path is written
# (through a symbolic link, with a trailing slash...), VIEW made afresh: the repository as a
# user sees it, its sources without the build's thousands of files (BUILD), nor git's. Made of
# hard links, so a file opened from a hit is the repository's own. Where a hard link cannot
# be made (VIEW on another file system), the entry is copied instead and made read-only, and
# it says so on stderr. Symbolic links stay links, pointing where the repository's point (one
# into the build dangles in the view), and are never followed to change anything.
# Nothing of the repository changes, its modes and times neither: only the view's own
# folders and copies are made read-only, or writable again to be removed. VIEW.listing
# records what the view held when it was made; a view that holds anything else since (a
# copy edited all the same, for root may write a read-only file; a file saved into the
# view) is kept aside in a folder of its own, named, and never deleted.
mapped_folder() {
  local root=$1 build=$2 view=$3 folder=$4 listing="$3.listing" entry name changed kept what
  if ! [ "$folder" -ef "$root" ]; then
    echo "$folder"
    return
  fi
  if [ -d "$view" ] && [ ! -L "$view" ]; then
    # A view made before its listing was kept (or one cut short) is compared with the
    # repository itself.
    changed=$(_view_changes <(if [ -f "$listing" ]; then cat "$listing"; else _view_listing "$root" "$view"; fi) \
      <(_view_listing "$view"))
    if [ -n "$changed" ]; then
      what=view
      grep -q "$(printf '\tfile\tcopy\t')" "$listing" 2>/dev/null && what=copy
      kept=$(mktemp -d "$view-changed-$(date +%Y%m%d-%H%M%S)-XXXX") &&
        mv -T "$view" "$kept" || {
        echo "the $what of the repository in $view was changed since it was made, and could not be kept aside: it is left as it is" >&2
        return 1
      }
      echo "the $what of the repository in $view was changed since it was made; it is kept in $kept:" >&2
      printf '%s\n' "$changed" | sed 's/^/  /' >&2
    fi
  fi
  _view_remove "$view" || return 1
  rm -f "$listing"
  mkdir -p "$view" || return 1
  local copied=()
  for entry in "$root"/* "$root"/.[!.]*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    name=${entry##*/}
    case "$name" in .git | build | build-* | cache) continue ;; esac
    [ "$entry" -ef "$build" ] && continue
    cp -al "$entry" "$view/" 2>/dev/null && continue
    _view_remove "$view/$name" || return 1
    cp -a "$entry" "$view/" || return 1
    # chmod follows a link named to it: the links are left out.
    find "$view/$name" ! -type l -exec chmod a-w {} + || return 1
    copied+=("$name")
  done
  if [ ${#copied[@]} -gt 0 ]; then
    chmod a-w "$view"
    echo "the repository view $view is a copy, not the repository's own files (hard links cannot be made there from $root): its files are read-only; edit the repository's own" >&2
  fi
  # The copies are told apart from the repository's own files (a copy may be a hard link
  # too: of another copy, as the repository's were).
  _view_listing "$view" | awk -F'\t' -v OFS='\t' -v copies="$(printf '%s\n' "${copied[@]}")" '
    BEGIN { n = split(copies, name, "\n"); for (i = 1; i <= n; i++) copy[name[i]] = 1 }
    $2 == "file" { top = $1; sub(/\/.*/, "", top); if (top in copy) $3 = "copy" }
    { print }' >"$listing" || return 1
  echo "$view"
}

# _view_remove PATH: removes PATH, a view or an entry of one. Its folders are the view's own
# (a folder is never a hard link), made writable so that their entries can go; the files in
# them, the repository's own where they are links, are left as they are.
_view_remove() {
  [ -e "$1" ] || [ -L "$1" ] || return 0
  find "$1" -type d ! -perm -u+w -exec chmod u+w {} + && rm -rf "$1"
}

# _view_listing DIR [VIEW]: what DIR holds (or, with VIEW, what it holds under the names at the
# top of VIEW), a line for each entry, sorted: "PATH<tab>folder", "PATH<tab>link<tab>TARGET",
# "PATH<tab>file<tab>INODE<tab>SHA1" or "PATH<tab>other".
_view_listing() {
  local starts=(.)
  if [ -n "${2:-}" ]; then
    starts=()
    local entry
    for entry in "$2"/* "$2"/.[!.]*; do
      [ -e "$entry" ] || [ -L "$entry" ] || continue
      [ -e "$1/${entry##*/}" ] || [ -L "$1/${entry##*/}" ] && starts+=("./${entry##*/}")
    done
    [ ${#starts[@]} -gt 0 ] || return 0
  fi
  (
    cd "$1" || exit 1
    find "${starts[@]}" -type f -exec sha1sum -z -- {} + | tr '\0' '\n'
    echo "--"
    find "${starts[@]}" ! -path . \( -type d -printf '%p\tfolder\n' \) -o \( -type l -printf '%p\tlink\t%l\n' \) \
      -o \( -type f -printf '%p\tfile\t%i\n' \) -o -printf '%p\tother\n'
  ) | awk -F'\t' -v OFS='\t' '
    !listing { if ($0 == "--") listing = 1; else { path = substr($0, 43); sub(/^\.\//, "", path); hash[path] = substr($0, 1, 40) } next }
    { sub(/^\.\//, "", $1) }
    $2 == "file" { $4 = hash[$1] }
    { print }' | LC_ALL=C sort
}

# _view_changes OLD NEW: the paths where the listings OLD and NEW differ, one a line, a removed
# one marked so. A file is the same when its content is, or when it was the repository's own
# (a hard link, not a copy) and still is that file, whatever the repository did to its content
# meanwhile.
_view_changes() {
  awk -F'\t' '
    function same(a, b,   x, y) {
      split(a, x, "\t"); split(b, y, "\t")
      if (x[2] != y[2]) return 0
      if (x[2] == "link") return x[3] == y[3]
      if (x[2] == "file") return x[4] == y[4] || (x[3] != "copy" && x[3] == y[3])
      return 1
    }
    FNR == NR { old[$1] = $0; next }
    { if (!($1 in old) || !same(old[$1], $0)) print $1; delete old[$1] }
    END { for (path in old) print path " (removed)" }' "$1" "$2" | LC_ALL=C sort
}
