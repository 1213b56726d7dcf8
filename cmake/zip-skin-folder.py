#!/usr/bin/env python3
"""Zips a skin folder for a program's resources: zip-skin-folder.py FOLDER OUTPUT.

Entries are the skin's markup and images with paths relative to FOLDER ("skin.xml",
"img/a.png"), sorted, deflated, with one fixed time, so a rebuild gives identical bytes.
"""
import os
import sys
import zipfile

SKIN_EXTENSIONS = {".xml", ".png", ".jpg", ".jpeg", ".bmp", ".gif", ".tga", ".ico"}
FIXED_TIME = (1980, 1, 1, 0, 0, 0)


def skin_files(folder):
    for root, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        for name in files:
            if name.startswith(".") or os.path.splitext(name)[1].lower() not in SKIN_EXTENSIONS:
                continue
            path = os.path.join(root, name)
            yield os.path.relpath(path, folder).replace(os.sep, "/"), path


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: zip-skin-folder.py FOLDER OUTPUT")
    folder, output = sys.argv[1], sys.argv[2]
    entries = sorted(skin_files(folder))
    if not entries:
        sys.exit("zip-skin-folder.py: no skin files in " + folder)
    temporary = output + ".tmp"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, path in entries:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(path, "rb") as source:
                archive.writestr(info, source.read())
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
