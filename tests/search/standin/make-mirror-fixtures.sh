#!/usr/bin/env bash
# Makes the mirror's test folder with symbolic links, which a test under Wine cannot make,
# into "$1/mirror": a file and a folder, each with links to it named to sort before and
# after it, and a link back up the tree.
set -euo pipefail
out=${1:?usage: make-mirror-fixtures.sh FIXTURE_DIR}/mirror
rm -rf "$out"
mkdir -p "$out/links/sub"
printf 'read me\n' > "$out/links/README"
printf 'inner\n' > "$out/links/sub/inner.txt"
ln -s README "$out/links/FAQ"
ln -s README "$out/links/ZZ-readme-link"
ln -s sub "$out/links/a-sub-link"
ln -s sub "$out/links/zz-sub-link"
ln -s .. "$out/links/up"
