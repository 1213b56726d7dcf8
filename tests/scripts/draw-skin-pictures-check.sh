#!/usr/bin/env bash
# scripts/draw-skin-pictures --check on a scratch copy of the skins and the launcher's theme
# table: the copy as it is passes; a theme added to the table whose folder lacks pictures fails,
# and each missing file is named.
#   draw-skin-pictures-check.sh SOURCE_DIR WORK_FOLDER
set -euo pipefail
root=$1
work=$2/draw-skin-pictures-check
fail() { echo "FAILED: $*"; exit 1; }

rm -rf "$work"
mkdir -p "$work/scripts" "$work/launcher" "$work/countdown" "$work/tests"
cp "$root/scripts/draw-skin-pictures" "$work/scripts/"
cp "$root/launcher/ThemeSettings.cpp" "$work/launcher/"
cp -r "$root/launcher/skin" "$work/launcher/"
cp -r "$root/countdown/skin" "$work/countdown/"
cp -r "$root/tests/gallery" "$work/tests/"
check() { "$work/scripts/draw-skin-pictures" --check; }

check >/dev/null || fail "the check fails on the skins as they are"

# A third theme: its row in the table, and its folder (the night theme's pictures) less two.
sed -i '/L"img\/skin_black\/"},/a\    {2, L"skin3", kNightColors, L"img/skin_green/"},' "$work/launcher/ThemeSettings.cpp"
grep -q 'img/skin_green/' "$work/launcher/ThemeSettings.cpp" || fail "the theme row could not be added"
cp -r "$work/launcher/skin/img/skin_black" "$work/launcher/skin/img/skin_green"
rm "$work/launcher/skin/img/skin_green/calc.png" "$work/launcher/skin/img/skin_green/logo@150.png"
if output=$(check); then fail "the check passed with two of the new theme's pictures missing"; fi
expected="missing: launcher/skin/img/skin_green/calc.png
missing: launcher/skin/img/skin_green/logo@150.png"
[ "$output" = "$expected" ] || fail "the check said: $output"
echo "1 passed, 0 failed"
