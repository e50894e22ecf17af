#!/usr/bin/env python3
"""Writes the committed golden files from the reference model:
<form>.in (sample records), <form>.enc (the coded calls), <form>.dec (their decoding).
Run from anywhere: make_golden.py OUTDIR"""

import math
import os
import struct
import sys

import xdpc_ref as X


def signal(form):
    ch, n, _, _, _, _, _, wide = X.FORMS[form]
    full = (1 << 31) - 1 if wide else 32767
    seed = 12345
    calls = []
    for blocks, hz, level in ((3, 997.0, 0.5), (5, 7000.0, 0.9), (2, 150.0, 0.05)):
        v = []
        for i in range(blocks * n):
            for c in range(ch):
                seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                noise = (seed >> 8) / float(1 << 23) - 1.0
                x = level * (0.9 * math.sin(2 * math.pi * hz * (i + 7 * c) / 48000.0) + 0.1 * noise)
                v.append(int(round(x * full)))
        calls.append(v)
    return calls


def main(outdir):
    for form in X.FORMS:
        wide = X.FORMS[form][7]
        item = "i" if wide else "h"
        calls = signal(form)
        enc, dec = X.Encoder(form), X.Decoder(form)
        rin = renc = rdec = b""
        for c in calls:
            coded = enc.encode(c)
            out = dec.decode(coded)
            rin += struct.pack("<I", len(c)) + struct.pack("<%d%s" % (len(c), item), *c)
            renc += struct.pack("<I", len(coded)) + coded
            rdec += struct.pack("<I", len(out)) + struct.pack("<%d%s" % (len(out), item), *out)
        for ext, data in (("in", rin), ("enc", renc), ("dec", rdec)):
            with open(os.path.join(outdir, "%s.%s" % (form, ext)), "wb") as f:
                f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
