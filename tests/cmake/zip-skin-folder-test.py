#!/usr/bin/env python3
"""Checks the build step that zips a skin folder: zip-skin-folder-test.py SCRIPT.

The zip holds the markup and images under their folder-relative names (with "/"), leaves
scripts and hidden files out, and is the same byte for byte when made again later.
"""
import os
import subprocess
import sys
import tempfile
import time
import zipfile


def make_zip(script, folder, output):
    subprocess.run([sys.executable, script, folder, output], check=True)
    with open(output, "rb") as f:
        return f.read()


def main():
    script = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        skin = os.path.join(work, "skin")
        os.makedirs(os.path.join(skin, "img", "menu"))
        os.makedirs(os.path.join(skin, ".cache"))
        files = {
            "skin.xml": b"<Window/>",
            "bg.png": b"\x89PNG fake",
            "img/menu/icon.PNG": b"\x89PNG icon",
            "draw.py": b"print('not skin')",
            ".hidden.xml": b"<x/>",
            ".cache/old.png": b"old",
        }
        for name, data in files.items():
            with open(os.path.join(skin, *name.split("/")), "wb") as f:
                f.write(data)

        first = make_zip(script, skin, os.path.join(work, "a.zip"))
        time.sleep(1.1)
        os.utime(os.path.join(skin, "skin.xml"))
        second = make_zip(script, skin, os.path.join(work, "b.zip"))
        assert first == second, "the zip changed with nothing but file times"

        with zipfile.ZipFile(os.path.join(work, "a.zip")) as archive:
            names = archive.namelist()
            assert names == ["bg.png", "img/menu/icon.PNG", "skin.xml"], names
            assert archive.read("skin.xml") == b"<Window/>"
            assert all(i.compress_type == zipfile.ZIP_DEFLATED for i in archive.infolist())

        empty = os.path.join(work, "empty")
        os.makedirs(empty)
        result = subprocess.run([sys.executable, script, empty, os.path.join(work, "c.zip")],
                                capture_output=True)
        assert result.returncode != 0, "a folder without skin files must fail the build"
        assert not os.path.exists(os.path.join(work, "c.zip"))
    print("zip-skin-folder: ok")


if __name__ == "__main__":
    main()
