#!/usr/bin/env python3
"""Writes a zip archive whose entries carry exactly the names given, even absolute
or ".." ones: make_zip.py OUT NAME=FILE ..."""
import io
import sys
import zipfile

# Made in memory and written once: thousands of small writes crawl on a busy disk.
buffer = io.BytesIO()
with zipfile.ZipFile(buffer, "w") as archive:
    for pair in sys.argv[2:]:
        name, path = pair.split("=", 1)
        info = zipfile.ZipInfo(name)
        with open(path, "rb") as f:
            archive.writestr(info, f.read())
with open(sys.argv[1], "wb") as out:
    out.write(buffer.getvalue())
