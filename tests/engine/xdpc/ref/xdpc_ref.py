#!/usr/bin/env python3
"""Reference model of the XDPC bit format, kept apart from the C++ coder so that the
two cannot share a mistake. Plain integers (no fixed width), fields written as one
bit string, standard library only.

    xdpc_ref.py encode FORM IN OUT
    xdpc_ref.py decode FORM IN OUT
    xdpc_ref.py decimate IN OUT

FORM: m16, s16, m24, s24 or voice. Files are runs of records, each a little-endian
uint32 count and that many items: encode reads samples (int16, int32 for m24/s24)
and writes coded bytes; decode reads payload bytes and writes samples (int16, int32
for m24/s24); decimate reads 48 kHz int32 samples and writes 9600 Hz int16 samples.
One record is one call, so state runs on from record to record as in a stream.
"""

import math
import struct
import sys

# name: channels, frames per block, block bytes, first value bits, step field bits,
# step limit, quantiser bits, 24-bit samples
FORMS = {
    "m16": (1, 32, 21, 24, 16, 0xFFFF, 4, False),
    "s16": (2, 32, 41, 20, 16, 0xFFFF, 4, False),
    "m24": (1, 32, 23, 30, 26, 0x3FFFC00, 4, True),
    "s24": (2, 32, 45, 28, 24, 0xFFFF00, 4, True),
    "voice": (1, 96, 64, 20, 12, 0xFFF, 5, False),
}

I32_MIN, I32_MAX = -(1 << 31), (1 << 31) - 1


def clamp(v, lo, hi):
    return lo if v < lo else hi if v > hi else v


def tdiv(a, b):
    """Integer division truncating toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def signed(v, bits):
    v &= (1 << bits) - 1
    return v - (1 << bits) if v >> (bits - 1) else v


class Bits:
    """Most significant bit first."""

    def __init__(self):
        self.s = ""

    def put(self, value, bits):
        self.s += format(value & ((1 << bits) - 1), "0%db" % bits)

    def bytes(self):
        assert len(self.s) % 8 == 0, len(self.s)
        return bytes(int(self.s[i:i + 8], 2) for i in range(0, len(self.s), 8))


class Reader:
    def __init__(self, data):
        self.s = "".join(format(b, "08b") for b in data)
        self.p = 0

    def get(self, bits):
        v = int(self.s[self.p:self.p + bits], 2)
        self.p += bits
        return v


class Encoder:
    def __init__(self, form):
        (self.ch, self.n, self.block_bytes, self.first_bits, self.step_bits,
         self.limit, self.qbits, self.wide) = FORMS[form]
        self.voice = form == "voice"
        self.carry = [0, 0]
        self.last = [0, 0]
        self.emph = [1, 1]  # counts as on for the first decision

    def channel(self, c, x):
        n = self.n
        a = max(abs(v) for v in x[:n - 1])
        d = max(abs(x[i + 1] - x[i]) for i in range(n - 1))
        if self.voice:
            f = 0.75 if self.emph[c] != 0 else 1.25
        else:
            f = 1 if self.emph[c] != 0 else 10
        e = 7 if f * d <= a else 0
        self.emph[c] = e
        prev = [self.last[c]] + x[:-1]
        y = [x[i] + e * (x[i] - prev[i]) for i in range(n)]
        self.last[c] = x[n - 1]
        # a first value beyond its field is limited; the rest stays in the carry
        lim = 1 << (self.first_bits - 1)
        want = y[0] + self.carry[c]
        y[0] = clamp(want, -lim, lim - 1)
        ec = want - y[0]
        m = max(abs(y[i + 1] - y[i]) for i in range(n - 1))
        if self.voice:
            t = (m >> 6 if e else m >> 5) + (m >> 4)
        else:
            t = (m >> 5 if e else m >> 4) + (m >> 3)
        t = min(t, self.limit)
        s = t + 1
        h = s >> 1
        qlo, qhi = -(1 << (self.qbits - 1)), (1 << (self.qbits - 1)) - 1
        cur = y[0]
        q = [0]
        for i in range(1, n):
            v = clamp(tdiv((ec >> 1) + ec + y[i] + h - cur, s), qlo, qhi)
            cur += v * s
            ec = clamp(ec + y[i] - cur, I32_MIN, I32_MAX)
            q.append(v)
        self.carry[c] = ec
        return y[0], t, e, q

    def block(self, frames):
        """frames: list of n tuples of input values (already shifted)."""
        chans = [self.channel(c, [f[c] for f in frames]) for c in range(self.ch)]
        out = Bits()
        if self.voice:
            y0, t, e, q = chans[0]
            out.put(y0, 20)
            out.put(t, 12)
            out.put(e, 3)
            out.put(q[1], 5)
            lsb_first = "".join(format(v & 31, "05b")[::-1] for v in q[2:]) + "00"
            head = out.bytes()
            tail = bytes(int(lsb_first[i:i + 8][::-1], 2) for i in range(0, len(lsb_first), 8))
            return head + tail
        if self.ch == 1:
            y0, t, e, q = chans[0]
            out.put(y0, self.first_bits)
            out.put(t, self.step_bits)
            out.put(e, 4)
            for v in q[1:]:
                out.put(v, 4)
            return out.bytes()
        (l0, lt, le, lq), (r0, rt, re, rq) = chans
        out.put(l0, self.first_bits)
        out.put(r0, self.first_bits)
        out.put(lt, self.step_bits)
        out.put(rt, self.step_bits)
        if self.wide:
            out.put(le, 4)
            out.put(re, 4)
        else:  # the 16-bit stereo form has the left emphasis in the low nibble
            out.put(re, 4)
            out.put(le, 4)
        for i in range(1, self.n):
            out.put(lq[i], 4)
            out.put(rq[i], 4)
        return out.bytes()

    def encode(self, samples):
        shift = 8 if self.wide else 0
        per = self.n * self.ch
        out = b""
        for at in range(0, len(samples) - per + 1, per):
            blk = samples[at:at + per]
            frames = [tuple(blk[i * self.ch + c] >> shift for c in range(self.ch)) for i in range(self.n)]
            out += self.block(frames)
        return out


class Decoder:
    def __init__(self, form):
        (self.ch, self.n, self.block_bytes, self.first_bits, self.step_bits,
         self.limit, self.qbits, self.wide) = FORMS[form]
        self.voice = form == "voice"
        self.d = [0, 0]
        self.s = [0, 0]

    def fields(self, blk):
        """[(first, step field, emphasis, [q1 .. q(n-1)])] per channel."""
        r = Reader(blk)
        if self.voice:
            y0 = signed(r.get(20), 20)
            t = r.get(12)
            e = r.get(3)
            q = [signed(r.get(5), 5)]
            bits = "".join(format(b, "08b")[::-1] for b in blk[5:])  # bit 0 of byte 5 first
            for k in range(94):
                q.append(signed(int(bits[5 * k:5 * k + 5][::-1], 2), 5))
            return [(y0, t, e, q)]
        if self.ch == 1:
            y0 = signed(r.get(self.first_bits), self.first_bits)
            t = r.get(self.step_bits)
            e = r.get(4)
            q = [signed(r.get(4), 4) for _ in range(self.n - 1)]
            return [(y0, t, e, q)]
        l0 = signed(r.get(self.first_bits), self.first_bits)
        r0 = signed(r.get(self.first_bits), self.first_bits)
        lt = r.get(self.step_bits)
        rt = r.get(self.step_bits)
        hi, lo = r.get(4), r.get(4)
        le, re = (hi, lo) if self.wide else (lo, hi)
        lq, rq = [], []
        for _ in range(self.n - 1):
            lq.append(signed(r.get(4), 4))
            rq.append(signed(r.get(4), 4))
        return [(l0, lt, le, lq), (r0, rt, re, rq)]

    def channel(self, c, y0, t, e, q):
        y = [y0]
        for v in q:
            y.append(y[-1] + (t + 1) * v)
        out = []
        d, s = self.d[c], self.s[c]
        lim = 0x7FFF000
        for v in y:
            if self.wide:
                d = d + tdiv(v - d, e + 1)
                s = clamp(s + ((215 * (d - (s >> 4))) >> 4), -lim, lim)
                out.append(s)
            else:
                d = d + tdiv(16 * v - d, e + 1)
                s = clamp(s + (255 if self.voice else 215) * (d - (s >> 8)), -lim, lim)
                out.append((s + 2048) >> 12)
        self.d[c], self.s[c] = d, s
        return out

    def decode(self, payload):
        out = []
        for at in range(0, len(payload) - self.block_bytes + 1, self.block_bytes):
            chans = [self.channel(c, *f) for c, f in
                     enumerate(self.fields(payload[at:at + self.block_bytes]))]
            for i in range(self.n):
                for c in range(self.ch):
                    out.append(chans[c][i])
        return out


def decimator_taps():
    taps = []
    for k in range(-13, 14):
        if k == 0:
            taps.append(math.trunc(0.2 * 32767))  # the limit of the expression below
        else:
            w = 0.5 + 0.5 * math.cos(2 * math.pi * k / 27)
            taps.append(math.trunc(w * 32767 * math.sin(2 * math.pi * 0.1 * k) / (math.pi * k)))
    return taps


class Decimator:
    def __init__(self):
        self.ring = [0] * 27  # oldest first
        self.phase = 0
        self.taps = decimator_taps()

    def run(self, samples):
        out = []
        for v in samples:
            self.ring = self.ring[1:] + [clamp((v + 0x8000) >> 16, -32768, 32767)]
            self.phase += 1
            if self.phase == 5:
                self.phase = 0
                acc = sum(a * b for a, b in zip(self.ring, self.taps))
                out.append(clamp((2 * acc + 0x8000) >> 16, -32768, 32767))
        return out


def records(data, item):
    """Yields each record: a list of numbers, or bytes when item is empty."""
    size = struct.calcsize(item) if item else 1
    at = 0
    while at < len(data):
        (count,) = struct.unpack_from("<I", data, at)
        at += 4
        chunk = data[at:at + count * size]
        yield [v[0] for v in struct.iter_unpack("<" + item, chunk)] if item else chunk
        at += count * size


def main(argv):
    mode = argv[1]
    if mode == "decimate":
        src, dst = argv[2], argv[3]
        data = open(src, "rb").read()
        dec = Decimator()
        out = b""
        for rec in records(data, "i"):
            res = dec.run(rec)
            out += struct.pack("<I", len(res)) + struct.pack("<%dh" % len(res), *res)
        open(dst, "wb").write(out)
        return 0
    form, src, dst = argv[2], argv[3], argv[4]
    wide = FORMS[form][7]
    sample = "i" if wide else "h"
    data = open(src, "rb").read()
    out = b""
    if mode == "encode":
        enc = Encoder(form)
        for rec in records(data, sample):
            res = enc.encode(rec)
            out += struct.pack("<I", len(res)) + res
    elif mode == "decode":
        dec = Decoder(form)
        for rec in records(data, ""):
            res = dec.decode(rec)
            out += struct.pack("<I", len(res)) + struct.pack("<%d%s" % (len(res), sample), *res)
    else:
        sys.stderr.write("unknown mode %s\n" % mode)
        return 2
    open(dst, "wb").write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
