#!/usr/bin/env bash
# Makes the skin zip the image loading tests read, with Python's zipfile and zlib, into
# "$1/render". Pixels and dates are fixed, so the archive is the same on every run.
set -euo pipefail
out=${1:?usage: make-render-fixtures.sh FIXTURE_DIR}/render
rm -rf "$out"
mkdir -p "$out"

python3 - "$out" <<'PY'
import struct, sys, zipfile, zlib

out = sys.argv[1]
WHEN = (2021, 6, 1, 12, 0, 0)

def png(width, height, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes(rgba) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")

def add(z, name, data, method):
    info = zipfile.ZipInfo(name, date_time=WHEN)
    info.compress_type = method
    info.external_attr = 0o100644 << 16
    z.writestr(info, data)

with zipfile.ZipFile(f"{out}/skin.zip", "w") as z:
    add(z, "img/green.png", png(8, 8, (0, 255, 0, 255)), zipfile.ZIP_DEFLATED)
    add(z, "img/green@150.png", png(12, 12, (0, 0, 255, 255)), zipfile.ZIP_STORED)
    add(z, "img/half.png", png(4, 4, (255, 0, 0, 128)), zipfile.ZIP_DEFLATED)
    add(z, "img/broken.png", b"\x89PNG\r\n\x1a\nnot an image", zipfile.ZIP_STORED)
    add(z, "img/empty.png", b"", zipfile.ZIP_STORED)
PY
