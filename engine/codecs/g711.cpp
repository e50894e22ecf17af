// G.711 A-law and mu-law (ITU-T G.711) at the engine's 48 kHz network rate.
#include <cstdint>
#include <new>

#include "codecs/telephone.h"

struct G711Encoder {
    int position = 0;   // next slot of the ring
    int32_t ring[51] = {};
};

namespace {

// 48 kHz to 8 kHz low-pass, symmetric; the second half mirrors the first.
const int32_t kHalfTaps[26] = {-257, -395, -452,  -410,  -268, -49,  204, 437,  596,  633,  525,  276,  -76,
                               -469, -821, -1041, -1054, -805, -281, 489, 1439, 2464, 3441, 4248, 4779, 4964};

int32_t Tap(int j) { return kHalfTaps[j <= 25 ? j : 50 - j]; }

// Compression as the ITU-T G.191 reference does it for 16-bit input: a negative
// value is coded from its one's complement.
uint8_t ALawCompress(int32_t v) {
    int32_t ix = (v < 0 ? ~v : v) >> 4;
    if (ix > 15) {
        int exponent = 1;
        while (ix > 16 + 15) {
            ix >>= 1;
            exponent++;
        }
        ix -= 16;
        ix += exponent << 4;
    }
    if (ix > 0x7F) ix = 0x7F;   // beyond the 16-bit range: the largest magnitude
    if (v >= 0) ix |= 0x80;
    return static_cast<uint8_t>(ix ^ 0x55);
}

uint8_t MuLawCompress(int32_t v) {
    int32_t magnitude = ((v < 0 ? ~v : v) >> 2) + 33;   // (|v| + 132) / 4
    if (magnitude > 0x1FFF) magnitude = 0x1FFF;
    int segment = 1;
    for (int32_t i = magnitude >> 6; i != 0; i >>= 1) segment++;
    const int high = 8 - segment;
    const int low = 0x0F - ((magnitude >> segment) & 0x0F);
    int code = high << 4 | low;
    if (v >= 0) code |= 0x80;
    return static_cast<uint8_t>(code);
}

int32_t ALawExpand(uint8_t code) {
    const int a = code ^ 0x55;
    const int segment = (a >> 4) & 7;
    int32_t t = (a & 0x0F) * 16;
    if (segment == 0) t += 8;
    else t = (t + 0x108) << (segment - 1);
    return (a & 0x80) ? t : -t;
}

int32_t MuLawExpand(uint8_t code) {
    const int u = static_cast<uint8_t>(~code);
    const int32_t t = (((u & 0x0F) * 8) + 132) << ((u >> 4) & 7);
    return (u & 0x80) ? 132 - t : t - 132;
}

}   // namespace

G711Encoder* G711EncoderCreate() { return new (std::nothrow) G711Encoder(); }

void TelephoneEncoderFree(G711Encoder* encoder) { delete encoder; }

int G711Encode(int law, const int32_t* samples, int count, uint8_t* out, G711Encoder* encoder) {
    if (!samples || !out || !encoder || count <= 0) return 0;
    count -= count % 6;
    int written = 0;
    for (int i = 0; i < count; i++) {
        encoder->ring[encoder->position] =
            static_cast<int32_t>((static_cast<int64_t>(samples[i]) + 0x8000) >> 16);
        if (++encoder->position == 51) encoder->position = 0;
        if (i % 6 != 5) continue;
        // The position now points at the oldest value.
        int64_t sum = 0;
        int p = encoder->position;
        for (int j = 0; j < 51; j++) {
            sum += static_cast<int64_t>(Tap(j)) * encoder->ring[p];
            if (++p == 51) p = 0;
        }
        const int32_t v = static_cast<int32_t>(sum >> 15);
        // out may alias samples: byte k is written after sample 6k + 5 was read.
        out[written++] = law == 0 ? ALawCompress(v) : MuLawCompress(v);
    }
    return written;
}

int G711Decode(int32_t* out, const uint8_t* payload, int length, int law) {
    if (!out || !payload || length <= 0) return 0;
    for (int i = 0; i < length; i++) {
        const int32_t v = law == 0 ? ALawExpand(payload[i]) : MuLawExpand(payload[i]);
        out[i] = v * 65536;
    }
    return length;
}

uint8_t G711CompressSample(int law, int32_t value) {
    return law == 0 ? ALawCompress(value) : MuLawCompress(value);
}

int32_t G711ExpandSample(int law, uint8_t code) { return law == 0 ? ALawExpand(code) : MuLawExpand(code); }
