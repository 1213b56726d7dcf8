#!/usr/bin/env bash
# scripts/draw-skin-pictures --check on a scratch copy of the skins and the launcher's theme
# table: the copy as it is passes; a theme added to the table whose folder lacks pictures fails,
# and each missing file is named, whatever the shape of its row and of the table; a table that
# does not compile, or a theme without a picture folder, fails, and is named.
#   draw-skin-pictures-check.sh SOURCE_DIR WORK_FOLDER
set -euo pipefail
root=$1
work=$2/draw-skin-pictures-check
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
failed=0

rm -rf "$work"
mkdir -p "$work/scripts" "$work/launcher" "$work/countdown" "$work/tests"
cp "$root/scripts/draw-skin-pictures" "$root/scripts/theme-pictures.cpp" "$work/scripts/"
cp "$root/launcher/ThemeSettings.cpp" "$root/launcher/ThemeSettings.h" "$work/launcher/"
cp -r "$root/launcher/skin" "$work/launcher/"
cp -r "$root/countdown/skin" "$work/countdown/"
cp -r "$root/tests/gallery" "$work/tests/"
table=$work/launcher/ThemeSettings.cpp
cp "$table" "$work/ThemeSettings.cpp.orig"
check() { "$work/scripts/draw-skin-pictures" --check 2>&1; }

check >/dev/null || { echo "FAILED: the check fails on the skins as they are"; exit 1; }

# The compiler CXX names, as builds take it: a command with arguments of its own (a compiler
# cache in front) reads the table; one that cannot be run, or whose programs do not run on
# this machine (a cross compiler), is named, with no trace of the script's insides.
CXX="env g++" check >/dev/null || fail "the check fails with CXX=\"env g++\": $(CXX="env g++" check)"
for compiler in "$work/no-compiler" "$work/cross-compiler"; do
  # As a cross compiler does, it writes PROGRAM.exe for -o PROGRAM.
  printf '#!/bin/sh\nfor a; do [ "$o" ] && : >"$a.exe"; o=; [ "$a" != -o ] || o=1; done\n' >"$work/cross-compiler"
  chmod +x "$work/cross-compiler"
  if output=$(CXX=$compiler check); then
    fail "the check passed with CXX=$compiler"
  elif ! [[ $output == "the theme table in launcher/ThemeSettings.cpp "*"$compiler"* ]] || [[ $output == *Traceback* ]]; then
    fail "with CXX=$compiler the check said: $output"
  fi
done

# A third theme's folder: the night theme's pictures less two.
cp -r "$work/launcher/skin/img/skin_black" "$work/launcher/skin/img/skin_green"
rm "$work/launcher/skin/img/skin_green/calc.png" "$work/launcher/skin/img/skin_green/logo@150.png"
missing="missing: launcher/skin/img/skin_green/calc.png
missing: launcher/skin/img/skin_green/logo@150.png"

# The third theme's row, in the shapes a table may hold, each added after the night theme's
# row (in a table declared as written before it): the check names the folder's missing
# pictures, or what it could not read: a table that does not compile (at the line of the
# row), or a theme with no picture folder.
missing_folder='the theme table in launcher/ThemeSettings.cpp was not read: the theme 2 (its menu item "skin3") has no picture folder'
not_compiled="the theme table in launcher/ThemeSettings.cpp could not be compiled:"
cases=(
  '|{2, L"skin3", kNightColors, L"img/skin_green/"},|missing'
  '|{2, L"skin3", kNightColors, L"img/skin_green/" /* green */},|missing'
  '|{2, L"skin3", kNightColors, L"img/skin_green/"},  // green|missing'
  '|{2, L"skin3", {{0xFF112211, 0xFFE3E1E3}, L"0xFFE3E1E3"}, L"img/skin_green/"},|missing'
  '|{2, L"skin3", kNightColors, L"img/" L"skin_green/",},|missing'
  '|{2'"'"'0, L"skin3", kNightColors, L"img/skin_green/"}, {3'"'"'0, L"skin4", kNightColors, L"img/skin_black/"},|missing'
  '|{std::max(2, 1), L"skin3", kNightColors, L"img/skin_green/"},|missing'
  '|{2, L"skin3", kNightColors, L"img/" "skin_green/"},|missing'
  '|{2, L"skin3", kNightColors, LR"(img/skin_green/)"},|missing'
  'kThemes[3] = {|{2, L"skin3", kNightColors, L"img/skin_green/"},|missing'
  'kThemes[] {|{2, L"skin3", kNightColors, L"img/skin_green/"},|missing'
  '|{2, L"skin3", &kGreenColors, L"img/skin_green/"},|compile'
  '|{2, L"skin3", kNightColors, kGreenFolder},|compile'
  '|{2, L"skin3", kNightColors, "img/skin_green/"},|compile'
  '|{2, L"skin3", kNightColors},|no folder'
)
for case in "${cases[@]}"; do
  IFS='|' read -r declaration row expected <<<"$case"
  cp "$work/ThemeSettings.cpp.orig" "$table"
  ROW="    $row" DECLARATION=$declaration perl -i -pe '
    s/kThemes\[\] = \{/$ENV{DECLARATION}/ if $ENV{DECLARATION};
    print $_ . "$ENV{ROW}\n" and $_ = "" if m{L"img/skin_black/"\},}' "$table"
  shape=${declaration:-"kThemes[] = {"}
  grep -qF -- "$row" "$table" && grep -qF -- "$shape" "$table" ||
    { fail "the row could not be added: $case"; continue; }
  if output=$(check); then
    fail "the check passed with $case"
    continue
  fi
  case $expected in
    missing) [ "$output" = "$missing" ] ;;
    compile) [[ $output == "$not_compiled"*"ThemeSettings.cpp:47:"* ]] ;;
    "no folder") [ "$output" = "$missing_folder" ] ;;
  esac || fail "with $case the check said: $output"
done
echo "$((${#cases[@]} + 1 - failed)) passed, $failed failed"
[ "$failed" = 0 ]
