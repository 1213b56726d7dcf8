#!/usr/bin/env bash
# scripts/draw-skin-pictures --check on a scratch copy of the skins and the launcher's theme
# table: the copy as it is passes; a theme added to the table whose folder lacks pictures fails,
# and each missing file is named, whatever the shape of its row; a row whose folder cannot be
# read fails, and is named.
#   draw-skin-pictures-check.sh SOURCE_DIR WORK_FOLDER
set -euo pipefail
root=$1
work=$2/draw-skin-pictures-check
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
failed=0

rm -rf "$work"
mkdir -p "$work/scripts" "$work/launcher" "$work/countdown" "$work/tests"
cp "$root/scripts/draw-skin-pictures" "$work/scripts/"
cp "$root/launcher/ThemeSettings.cpp" "$work/launcher/"
cp -r "$root/launcher/skin" "$work/launcher/"
cp -r "$root/countdown/skin" "$work/countdown/"
cp -r "$root/tests/gallery" "$work/tests/"
table=$work/launcher/ThemeSettings.cpp
cp "$table" "$work/ThemeSettings.cpp.orig"
check() { "$work/scripts/draw-skin-pictures" --check 2>&1; }

check >/dev/null || { echo "FAILED: the check fails on the skins as they are"; exit 1; }

# A third theme's folder: the night theme's pictures less two.
cp -r "$work/launcher/skin/img/skin_black" "$work/launcher/skin/img/skin_green"
rm "$work/launcher/skin/img/skin_green/calc.png" "$work/launcher/skin/img/skin_green/logo@150.png"
missing="missing: launcher/skin/img/skin_green/calc.png
missing: launcher/skin/img/skin_green/logo@150.png"

# The third theme's row, in the shapes a table may hold, each added after the night theme's
# row: the check names the folder's missing pictures, or the row it cannot read.
unreadable="the theme table in launcher/ThemeSettings.cpp was not understood, line 47: its picture folder"
rows=(
  '{2, L"skin3", kNightColors, L"img/skin_green/"},'
  '{2, L"skin3", kNightColors, L"img/skin_green/" /* green */},'
  '{2, L"skin3", kNightColors, L"img/skin_green/"},  // green'
  '{2, L"skin3", {{0xFF112211, 0xFFE3E1E3}, L"0xFFE3E1E3"}, L"img/skin_green/"},'
  '{2, L"skin3", &kGreenColors, L"img/skin_green/"},'
  '{2, L"skin3", kNightColors, L"img/" L"skin_green/",},'
  '{2, L"skin3", kNightColors, kGreenFolder},'
  '{2, L"skin3", kNightColors},'
  '{2, L"skin3", kNightColors, "img/skin_green/"},'
)
expected=(
  "$missing" "$missing" "$missing" "$missing" "$missing" "$missing"
  "$unreadable" "$unreadable" "$unreadable"
)
for i in "${!rows[@]}"; do
  row=${rows[$i]}
  cp "$work/ThemeSettings.cpp.orig" "$table"
  ROW="    $row" perl -i -pe 'print $_ . "$ENV{ROW}\n" and $_ = "" if m{L"img/skin_black/"\},}' "$table"
  grep -qF "$row" "$table" || { fail "the row could not be added: $row"; continue; }
  if output=$(check); then
    fail "the check passed with the row $row"
  elif [ "${expected[$i]}" = "$missing" ]; then
    [ "$output" = "$missing" ] || fail "with the row $row the check said: $output"
  else
    case $output in
      "$unreadable"*"${row%,}") ;;
      *) fail "with the row $row the check said: $output" ;;
    esac
  fi
done
echo "$((${#rows[@]} + 1 - failed)) passed, $failed failed"
[ "$failed" = 0 ]
