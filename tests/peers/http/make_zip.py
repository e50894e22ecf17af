#!/usr/bin/env python3
"""Writes a zip archive whose entries carry exactly the names given, even absolute
or ".." ones: make_zip.py OUT NAME=FILE ..."""
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1], "w") as archive:
    for pair in sys.argv[2:]:
        name, path = pair.split("=", 1)
        info = zipfile.ZipInfo(name)
        with open(path, "rb") as f:
            archive.writestr(info, f.read())
