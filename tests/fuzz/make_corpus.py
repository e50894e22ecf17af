#!/usr/bin/env python3
"""Makes the fuzz corpora too large for the tree: make_corpus.py OUT.
OUT/icon_archive, OUT/restore and OUT/versions receive the hostile archives and
texts the parsers must refuse cleanly, beside a well-formed example of each."""
import io
import os
import struct
import sys
import zipfile
import zlib


def png():
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + b"\xff\0\0" * 16 for _ in range(16))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def archive(path, entries, compression=zipfile.ZIP_DEFLATED):
    # Made in memory and written once: thousands of small writes crawl on a busy disk.
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", compression) as z:
        for name, data in entries:
            z.writestr(name, data)
    with open(path, "wb") as out:
        out.write(buffer.getvalue())


def main():
    out = sys.argv[1]
    icons, restore, versions = (os.path.join(out, d) for d in ("icon_archive", "restore", "versions"))
    for d in (icons, restore, versions):
        os.makedirs(d, exist_ok=True)
    image = png()

    archive(os.path.join(icons, "good.zip"), [("studio.png", image), ("sub/news.png", image)])
    archive(os.path.join(icons, "outside.zip"),
            [("../escape.png", image), ("/abs.png", image), ("a/../../deep.png", image), ("ok.png", image)])
    # A name that fills minizip's name buffer.
    archive(os.path.join(icons, "long-name.zip"), [("l" * 1100 + ".png", image), ("after.png", image)])
    # An entry far past an icon's size: zeros, a few KB deflated.
    archive(os.path.join(icons, "big-entry.zip"), [("big.png", image + bytes(5 << 20)), ("after.png", image)])
    archive(os.path.join(icons, "many-entries.zip"),
            [("e%04d.png" % i, b"") for i in range(2100)], zipfile.ZIP_STORED)

    copy = "settings.ini.bak", "[Options]\nDefaultSipServer=sip.example.test\n"
    book = "Phonebooks/local.csv", "profile,Server,Protocol,Encoder\nStudio,h.test:5004,rtp,G722\n"
    archive(os.path.join(restore, "backup.zip"), [book, ("top.ini", "[x]\ny=2\n"), ("known_hosts", "h k\n"), copy])
    archive(os.path.join(restore, "no-settings-copy.zip"), [book])
    archive(os.path.join(restore, "outside.zip"), [book, copy, ("../up.csv", "x"), ("/abs.csv", "x")])
    link = zipfile.ZipInfo("Phonebooks/link.csv")
    link.create_system = 3
    link.external_attr = 0o120777 << 16
    archive(os.path.join(restore, "link.zip"), [book, copy, (link, "/etc/passwd")])
    archive(os.path.join(restore, "foreign-files.zip"), [book, copy, ("autostart.sh", "#!/bin/sh\n"),
                                                         ("bin/tool.desktop", "x")])
    # 200 KB that inflate to 200 MB, and more entries than a data folder holds.
    archive(os.path.join(restore, "bomb.zip"), [book, copy, ("big.csv", bytes(200 << 20))])
    archive(os.path.join(restore, "many-entries.zip"), [book, copy] + [("n/%d.csv" % i, "") for i in range(10001)],
            zipfile.ZIP_STORED)

    with open(os.path.join(versions, "many-parts.txt"), "w") as f:
        f.write('version="5.' + "1." * 400000 + '1"\n')
    with open(os.path.join(versions, "many-parts-history.txt"), "w") as f:
        f.write('version="5.3.1"\nhistory_5.' + "1." * 400000 + '1="x"\n')


if __name__ == "__main__":
    main()
