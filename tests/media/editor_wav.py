#!/usr/bin/env python3
# An independent look at WAV files for the editor tests (python's wave module).
#   info FILE                 -> frames channels width rate
#   same A B                  -> "same" when format and sample bytes are equal
#   slice FILE FROM TO OUT    -> OUT holds frames [FROM, TO) of FILE
#   peak FILE FROM TO         -> largest absolute sample value in frames [FROM, TO)
import sys
import wave


def read(path):
    with wave.open(path, 'rb') as w:
        return (w.getnframes(), w.getnchannels(), w.getsampwidth(), w.getframerate(),
                w.readframes(w.getnframes()))


def values(data, width):
    out = []
    for i in range(0, len(data), width):
        out.append(int.from_bytes(data[i:i + width], 'little', signed=True))
    return out


cmd = sys.argv[1]
if cmd == 'info':
    n, c, w, r, _ = read(sys.argv[2])
    print(n, c, w, r)
elif cmd == 'same':
    a, b = read(sys.argv[2]), read(sys.argv[3])
    if a[:4] == b[:4] and a[4] == b[4]:
        print('same')
    else:
        print('differ', a[:4], b[:4])
elif cmd == 'slice':
    n, c, w, r, data = read(sys.argv[2])
    lo, hi = int(sys.argv[3]), int(sys.argv[4])
    with wave.open(sys.argv[5], 'wb') as o:
        o.setnchannels(c)
        o.setsampwidth(w)
        o.setframerate(r)
        o.writeframes(data[lo * c * w:hi * c * w])
    print('ok')
elif cmd == 'peak':
    n, c, w, r, data = read(sys.argv[2])
    lo, hi = int(sys.argv[3]), int(sys.argv[4])
    v = values(data[lo * c * w:hi * c * w], w)
    print(max((abs(x) for x in v), default=0))
