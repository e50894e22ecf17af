// G.722 (ITU-T G.722, 64 kbit/s mode) at the engine's 48 kHz network rate: a 3:1
// decimator in front of the encoder; the decoder returns 16 kHz.
#include <cstdint>
#include <initializer_list>
#include <new>

#include "codecs/telephone.h"

namespace {

// Per sub-band ADPCM state: the adaptive predictor (two poles, six zeros) and the
// logarithmic scale factor of G.722 block 3 and 4.
struct Band {
    int32_t s;   // predicted signal
    int32_t sp;   // pole part of the prediction
    int32_t sz;   // zero part of the prediction
    int32_t r[3];   // reconstructed signal, r[0] newest
    int32_t a[3];   // pole coefficients a1, a2 (index 0 unused)
    // Next pole coefficients. Predictor fills ap and bp from the old a and b and copies them over
    // only at DELAYA, so the adaptation of one sample works on one consistent state.
    int32_t ap[3];
    int32_t p[3];   // partially reconstructed signal
    int32_t d[7];   // quantised difference signal, d[0] newest
    int32_t b[7];   // zero coefficients b1..b6
    int32_t bp[7];
    // Signs of p as 0 or -1, recomputed for each sample; only the first three entries are used.
    int32_t sg[7];
    // Kept within 0..18432 in the low band and 0..22528 in the high band; det is derived from it
    // after each sample.
    int32_t nb;   // logarithmic scale factor
    int32_t det;   // quantiser scale factor
};

// det must be the value that belongs to nb = 0, or the first sample would be quantised with a
// wrong scale: the low band gives (2048 >> 8) * 4 = 32, the high band (2048 >> 10) * 4 = 8.
void ResetBand(Band* band, int32_t det) {
    *band = Band{};
    band->det = det;
}

int32_t Sat16(int32_t v) { return v > 32767 ? 32767 : (v < -32768 ? -32768 : v); }
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v > hi ? hi : (v < lo ? lo : v); }

// Block 4: reconstruction, predictor adaptation and prediction for the next sample.
void Predictor(Band* b, int32_t d) {
    // RECONS, PARREC
    b->d[0] = d;
    // d is the difference rebuilt from the transmitted code, not the exact one. Encoder and
    // decoder both run this function on the same d, which keeps their predictions identical; a
    // change to any rounding or saturation here makes the two drift apart.
    b->r[0] = Sat16(b->s + d);
    b->p[0] = Sat16(b->sz + d);

    // UPPOL2
    for (int i = 0; i < 3; i++) b->sg[i] = b->p[i] >> 15;
    const int32_t a1x4 = Sat16(b->a[1] * 4);
    int32_t w = b->sg[0] == b->sg[1] ? -a1x4 : a1x4;
    // Negating a saturated -32768 gives 32768, one more than 16 bits hold.
    if (w > 32767) w = 32767;
    int32_t a2 = (w >> 7) + (b->sg[0] == b->sg[2] ? 128 : -128);
    // The factor 32512 / 32768 lets a2 leak towards zero by 1/128 per sample, so the effect of a
    // transmission error fades. The a1 and zero coefficients leak by 1/256.
    a2 += (b->a[2] * 32512) >> 15;
    b->ap[2] = Clamp(a2, -12288, 12288);

    // UPPOL1
    const int32_t leak1 = (b->a[1] * 32640) >> 15;
    // The bound for a1 depends on the new a2, so UPPOL2 has to run first. Together the two limits
    // keep the pole filter stable: a2 = 12288 leaves a1 only +-3072, while a2 = -12288 allows
    // +-27648.
    const int32_t limit1 = Sat16(15360 - b->ap[2]);
    b->ap[1] = Clamp(Sat16((b->sg[0] == b->sg[1] ? 192 : -192) + leak1), -limit1, limit1);

    // UPZERO
    const int32_t step = d == 0 ? 0 : 128;
    const int32_t sign0 = d >> 15;
    for (int i = 1; i < 7; i++) {
        const int32_t signI = b->d[i] >> 15;
        const int32_t leak = (b->b[i] * 32640) >> 15;
        b->bp[i] = Sat16((signI == sign0 ? step : -step) + leak);
    }

    // DELAYA
    for (int i = 6; i > 0; i--) {
        // Runs from the oldest entry down so that no value is overwritten before it has moved.
        // Afterwards index 1 holds the current sample, which is why the filters below start there.
        b->d[i] = b->d[i - 1];
        b->b[i] = b->bp[i];
    }
    for (int i = 2; i > 0; i--) {
        b->r[i] = b->r[i - 1];
        b->p[i] = b->p[i - 1];
        b->a[i] = b->ap[i];
    }

    // FILTEP
    const int32_t pole1 = (b->a[1] * Sat16(b->r[1] * 2)) >> 15;
    const int32_t pole2 = (b->a[2] * Sat16(b->r[2] * 2)) >> 15;
    b->sp = Sat16(pole1 + pole2);

    // FILTEZ
    int32_t zeros = 0;
    // Each product is shifted on its own before the addition; shifting the sum instead would round
    // differently and break bit exactness.
    for (int i = 6; i > 0; i--) zeros += (b->b[i] * Sat16(b->d[i] * 2)) >> 15;
    b->sz = Sat16(zeros);

    // PREDIC
    b->s = Sat16(b->sp + b->sz);
}

// Scale-factor tables of the Recommendation.
const int32_t kIlb[32] = {2048, 2093, 2139, 2186, 2233, 2282, 2332, 2383, 2435, 2489, 2543,
                          2599, 2656, 2714, 2774, 2834, 2896, 2960, 3025, 3091, 3158, 3228,
                          3298, 3371, 3444, 3520, 3597, 3676, 3756, 3838, 3922, 4008};

// Low band: LOGSCL and SCALEL from the 4-bit code.
const int32_t kRl42[16] = {0, 7, 6, 5, 4, 3, 2, 1, 7, 6, 5, 4, 3, 2, 1, 0};
const int32_t kWl[8] = {-60, -30, 58, 172, 334, 538, 1198, 3042};
const int32_t kQm4[16] = {0,     -20456, -12896, -8968, -6288, -4240, -2584, -1200,
                          20456, 12896,  8968,   6288,  4240,  2584,  1200,  0};
const int32_t kQm6[64] = {
    -136,  -136,  -136,  -136,  -24808, -21904, -19008, -16704, -14984, -13512, -12280, -11192, -10232,
    -9360, -8576, -7856, -7192, -6576,  -6000,  -5456,  -4944,  -4464,  -4008,  -3576,  -3168,  -2776,
    -2400, -2032, -1688, -1360, -1040,  -728,   24808,  21904,  19008,  16704,  14984,  13512,  12280,
    11192, 10232, 9360,  8576,  7856,   7192,   6576,   6000,   5456,   4944,   4464,   4008,   3576,
    3168,  2776,  2400,  2032,  1688,   1360,   1040,   728,    432,    136,    -432,   -136};
// Decision levels of the 30-level low-band quantiser and the code for each interval.
const int32_t kQ6[31] = {0,    35,   72,   110,  150,  190,  233,  276,  323,  370,  422,
                         473,  530,  587,  650,  714,  786,  858,  940,  1023, 1121, 1219,
                         1339, 1458, 1612, 1765, 1980, 2195, 2557, 2919, 0};
// Both code tables are indexed by the interval number 1..30 found in EncodeLow; entries 0 and 31
// only pad them.
const int32_t kCodeNegative[32] = {0,  63, 62, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19,
                                   18, 17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  0};
const int32_t kCodePositive[32] = {0,  61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47,
                                   46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 0};

// High band.
const int32_t kQm2[4] = {-7408, -1616, 7408, 1616};
const int32_t kRh2[4] = {2, 1, 2, 1};
const int32_t kWh[3] = {0, -214, 798};

// Shared QMF taps; the receive filter uses the even and the odd taps separately.
const int32_t kQmf[24] = {3,    -11, -11,  53,   12,  -156, 32,   362, -210, -805, 951, 3876,
                          3876, 951, -805, -210, 362, 32,   -156, 12,  53,   -11,  -11, 3};

// Adapts the logarithmic scale and converts it back to a linear one: the bits of nb above bit 10
// select the shift, the five below them the mantissa. From nb = 0, code 1 adds 3042; 3042 >> 11 =
// 1 gives shift 7, the mantissa is kIlb[15] = 2834, and det becomes (2834 >> 7) * 4 = 88.
void UpdateLowScale(Band* band, int code4) {
    int32_t nb = ((band->nb * 127) >> 7) + kWl[kRl42[code4]];
    band->nb = Clamp(nb, 0, 18432);
    const int32_t shift = 8 - (band->nb >> 11);
    const int32_t mant = kIlb[(band->nb >> 6) & 31];
    // The shift turns negative only at the top of the range: nb = 18432 gives -1 and det = (2048
    // << 1) * 4 = 16384.
    band->det = (shift < 0 ? mant << -shift : mant >> shift) * 4;
}

void UpdateHighScale(Band* band, int code2) {
    int32_t nb = ((band->nb * 127) >> 7) + kWh[kRh2[code2]];
    band->nb = Clamp(nb, 0, 22528);
    const int32_t shift = 10 - (band->nb >> 11);
    const int32_t mant = kIlb[(band->nb >> 6) & 31];
    band->det = (shift < 0 ? mant << -shift : mant >> shift) * 4;
}

// |e| as the Recommendation forms it: a negative value from its one's complement.
int32_t Magnitude(int32_t e) { return e >= 0 ? e : -(e + 1); }

// Quantises the prediction error by searching for the first decision level, scaled by det, that
// lies above it; a larger error ends in interval 30. After a reset, xl = 10 meets levels of kQ6[i]
// / 128, stops at i = 23 and gives code 39; its upper four bits, 9, rebuild a difference of 12.
int EncodeLow(Band* band, int32_t xl) {
    const int32_t el = Sat16(xl - band->s);
    const int32_t wd = Magnitude(el);
    int i = 1;
    for (; i < 30; i++) {
        if (wd < ((kQ6[i] * band->det) >> 12)) break;
    }
    const int code = el < 0 ? kCodeNegative[i] : kCodePositive[i];
    // Adaptation uses only the upper four bits, as G722Decode does, so the two lowest bits refine
    // the decoded output without influencing the state.
    const int code4 = code >> 2;
    const int32_t dl = (band->det * kQm4[code4]) >> 15;
    // dl above must be formed with the old det, because the decoder also rebuilds the difference
    // before it updates the scale.
    UpdateLowScale(band, code4);
    Predictor(band, dl);
    return code;
}

int EncodeHigh(Band* band, int32_t xh) {
    const int32_t eh = Sat16(xh - band->s);
    const int32_t wd = Magnitude(eh);
    // One decision level splits each sign into two intervals. With det = 8 the level is 564 * 8 >>
    // 12 = 1, so an error of 5 takes code 2 and an error of 0 code 3.
    const int level = wd >= ((564 * band->det) >> 12) ? 2 : 1;
    static const int kNeg[3] = {0, 1, 0}, kPos[3] = {0, 3, 2};
    const int code = eh < 0 ? kNeg[level] : kPos[level];
    const int32_t dh = (band->det * kQm2[code]) >> 15;
    UpdateHighScale(band, code);
    Predictor(band, dh);
    return code;
}

int64_t ClampWide(int64_t v, int64_t lo, int64_t hi) { return v > hi ? hi : (v < lo ? lo : v); }

// Shifts as unsigned because a left shift of a negative signed value is undefined before C++20.
int32_t Widen(int32_t v, int bits) { return static_cast<int32_t>(static_cast<uint32_t>(v) << bits); }

}   // namespace

struct G722Encoder {
    int position = 0;
    int32_t ring[27] = {};
    int phase = 0;   // input samples since the last decimated output, 0..5
    int32_t earlier = 0;   // first decimated sample of the pair
    int32_t qmf[24] = {};   // transmit QMF delay line, qmf[0] newest
    Band low, high;
};

struct G722Decoder {
    // Differences and sums of the two decoded bands for the last twelve payload bytes, index 0
    // newest.
    int32_t diff[12];
    int32_t sum[12];
    Band low, high;
};

namespace {

const int32_t kDecimatorHalf[14] = {-480,  -869,  -585,  260,  1066, 1134, 204,
                                    -1222, -2069, -1312, 1321, 5034, 8280, 9567};

// 27 symmetric taps around the centre 13, so tap 20 equals tap 6. They add up to 31091, just under
// half of 65536; the shift by 16 in G722Encode therefore also brings full-scale 16-bit input,
// 32767, down to about 15545, inside the coder's +-16384 range.
int32_t DecimatorTap(int j) { return kDecimatorHalf[j <= 13 ? j : 26 - j]; }

void ResetEncoder(G722Encoder* e) {
    *e = G722Encoder{};
    ResetBand(&e->low, 32);
    ResetBand(&e->high, 8);
}

}   // namespace

G722Encoder* G722EncoderCreate() {
    G722Encoder* encoder = new (std::nothrow) G722Encoder();
    if (encoder) ResetEncoder(encoder);
    return encoder;
}

void TelephoneEncoderFree(G722Encoder* encoder) { delete encoder; }

// Turns six input samples into one byte, so 960 samples give 160 bytes. State carries over between
// calls, so one encoder serves one stream.
int G722Encode(const int32_t* samples, int count, uint8_t* out, G722Encoder* e) {
    if (!samples || !out || !e || count <= 0) return 0;
    // A remainder is dropped, not kept for the next call, so phase is back at 0 whenever a call
    // ends.
    count -= count % 6;
    int written = 0;
    for (int i = 0; i < count; i++) {
        // The sum is formed in 64 bits since rounding up a sample near the 32-bit maximum would
        // overflow; the result can reach 32768, which is why the ring holds 32-bit values.
        e->ring[e->position] = static_cast<int32_t>((static_cast<int64_t>(samples[i]) + 0x8000) >> 16);
        if (++e->position == 27) e->position = 0;
        // Phase 3 yields the first sample of a 16 kHz pair, which waits in earlier; phase 6 yields
        // the second and lets the pair be coded.
        if (++e->phase % 3 != 0) continue;
        int64_t acc = 0;
        int p = e->position;
        for (int j = 0; j < 27; j++) {
            acc += static_cast<int64_t>(DecimatorTap(j)) * e->ring[p];
            if (++p == 27) p = 0;
        }
        const int32_t decimated = static_cast<int32_t>(acc >> 16);
        if (e->phase == 3) {
            e->earlier = decimated;
            continue;
        }
        e->phase = 0;
        // Transmit QMF: the pair enters the delay line, x[0] the later sample.
        for (int k = 23; k >= 2; k--) e->qmf[k] = e->qmf[k - 2];
        e->qmf[1] = e->earlier;
        e->qmf[0] = decimated;
        int64_t even = 0, odd = 0;
        for (int k = 0; k < 24; k += 2) {
            even += static_cast<int64_t>(kQmf[k]) * e->qmf[k];
            odd += static_cast<int64_t>(kQmf[k + 1]) * e->qmf[k + 1];
        }
        // The taps sum to 8192, half on even and half on odd places, so a constant input passes to
        // xl unchanged and cancels in xh.
        const int32_t xl = static_cast<int32_t>(ClampWide(((even + odd) >> 13), -16384, 16383));
        const int32_t xh = static_cast<int32_t>(ClampWide(((even - odd) >> 13), -16383, 16383));
        const int low = EncodeLow(&e->low, xl);
        const int high = EncodeHigh(&e->high, xh);
        out[written++] = static_cast<uint8_t>(low | high << 6);
    }
    return written;
}

G722Decoder* G722DecoderCreate() {
    G722Decoder* decoder = new (std::nothrow) G722Decoder();
    if (decoder) G722DecoderReset(decoder);
    return decoder;
}

void G722DecoderFree(G722Decoder* decoder) { delete decoder; }

void G722DecoderReset(G722Decoder* d) {
    if (!d) return;
    for (int i = 0; i < 12; i++) d->diff[i] = d->sum[i] = 0;
    ResetBand(&d->low, 32);
    ResetBand(&d->high, 8);
}

// Writes two 16 kHz samples per payload byte, so out must hold 2 x length values.
int G722Decode(int32_t* out, const uint8_t* payload, int length, G722Decoder* d) {
    if (!out || !payload || !d || length <= 0) return 0;
    int written = 0;
    for (int n = 0; n < length; n++) {
        const int lowCode = payload[n] & 0x3F;
        const int highCode = payload[n] >> 6;

        // Low band: the output from the full 6-bit code, the adaptation from its
        // upper 4 bits.
        Band* low = &d->low;
        // Has to use s and det before the update calls below replace them with the values for the
        // next byte.
        const int32_t rl = Clamp(low->s + ((low->det * kQm6[lowCode]) >> 15), -16384, 16383);
        const int code4 = lowCode >> 2;
        const int32_t dl = (low->det * kQm4[code4]) >> 15;
        UpdateLowScale(low, code4);
        Predictor(low, dl);

        Band* high = &d->high;
        const int32_t dh = (high->det * kQm2[highCode]) >> 15;
        const int32_t rh = Clamp(high->s + dh, -16384, 16383);
        UpdateHighScale(high, highCode);
        Predictor(high, dh);

        // Receive QMF.
        for (int i = 11; i > 0; i--) {
            d->diff[i] = d->diff[i - 1];
            d->sum[i] = d->sum[i - 1];
        }
        d->diff[0] = Clamp(rl - rh, -16384, 16383);
        d->sum[0] = Clamp(rl + rh, -16384, 16383);
        int64_t out1 = 0, out2 = 0;
        for (int i = 0; i < 12; i++) {
            out1 += static_cast<int64_t>(kQmf[2 * i]) * d->diff[i];
            // By the symmetry of kQmf, tap 2 * (11 - i) equals the odd tap 2 * i + 1, so this sum
            // is the odd half of the filter.
            out2 += static_cast<int64_t>(kQmf[2 * (11 - i)]) * d->sum[i];
        }
        for (int64_t v : {out1, out2}) {
            int32_t sample;
            // 0x4000000 >> 12 is 16384, one past the largest 15-bit sample.
            if (v >= 0x4000000) sample = 16383;
            else if (v < -0x4000000) sample = -16384;
            else sample = static_cast<int32_t>(v >> 12);
            // Moves the 15-bit sample to the top of 32 bits: -16384 becomes exactly the 32-bit
            // minimum.
            out[written++] = Widen(sample, 17);
        }
    }
    return written;
}
