/*
 * Block codec for PCM audio in five layouts: 16-bit and 24-bit, each mono or stereo, and a mono
 * voice form. Encoding copies a block of samples, optionally pre-emphasises it, picks one step
 * size for each channel and stores a first value plus small quantised differences; decoding sums
 * the differences and undoes the emphasis through two filters. The encoder and decoder objects
 * carry filter state and quantisation error from block to block, so each stream needs its own
 * object and its blocks in order. Blocks hold no marker of their layout, so both ends must be
 * created for the same form and channel count. A separate decimator low-pass filters and thins out
 * 32-bit input to 16-bit samples, keeping its history in the voice encoder.
 */
#include "codecs/xdpc/xdpc.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxFrames = kXdpcsBlockSamples;

// What differs between the five block layouts.
struct Layout {
    int frames;   // per block
    int blockBytes;
    // The encoder limits the first value to this signed width. The Write and Read functions have
    // the widths built in, so a change here must be made there too.
    int firstBits;   // width of the first value field
    // Largest value of the step field, which must fit the bits the Write functions give it: 16,
    // 26, 24 or 12.
    int64_t stepLimit;
    // Range of the signed codes: four bits hold -8 to 7, five bits -16 to 15.
    int qMin, qMax;
    int stepShift;   // 0 for the 4-bit forms, 1 for voice: finer steps for 5-bit values
    bool voice;
    bool wide;   // 24-bit samples
};

// By the writers below, these layouts fill 21, 41, 23, 45 and 64 bytes a block in the order
// listed.
constexpr Layout kMono16 = {32, kXdpc16MonoBlockBytes, 24, 0xFFFF, -8, 7, 0, false, false};
constexpr Layout kStereo16 = {32, kXdpc16StereoBlockBytes, 20, 0xFFFF, -8, 7, 0, false, false};
constexpr Layout kMono24 = {32, kXdpc24MonoBlockBytes, 30, 0x3FFFC00, -8, 7, 0, false, true};
constexpr Layout kStereo24 = {32, kXdpc24StereoBlockBytes, 28, 0xFFFF00, -8, 7, 0, false, true};
constexpr Layout kVoice = {96, kXdpcsBlockBytes, 20, 0xFFF, -16, 15, 1, true, false};

const Layout& LayoutOf(int form, int channels) {
    if (form == XdpcFormVoice) return kVoice;
    if (form == XdpcForm24) return channels == 2 ? kStereo24 : kMono24;
    return channels == 2 ? kStereo16 : kMono16;
}

// One channel of one block, as it stands in the bit stream.
struct ChannelCode {
    int32_t first;
    int32_t step;   // the step field; the step is one more
    int32_t emphasis;
    // The first value stands in for frame 0, so the codes start at index 1.
    int8_t q[kMaxFrames];   // q[0] unused
};

inline int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

inline int32_t Saturate32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Emphasis decision, pre-emphasis, step choice and quantisation of one channel.
// Arithmetic is 64-bit so that no input, however hostile, overflows; for every
// signal whose values fit the fields the result equals the 32-bit definition.
void EncodeChannel(const int32_t* x, const Layout& L, int32_t* carry, int32_t* last, int32_t* emphasis,
                   ChannelCode* out) {
    const int n = L.frames;
    int64_t a = 0, d = 0;
    // Finds the peak and the largest sample-to-sample change. The last sample's own level is left
    // out of the peak, though its change is counted.
    for (int i = 0; i + 1 < n; ++i) {
        a = std::max(a, Abs64(x[i]));
        d = std::max(d, Abs64(int64_t{x[i + 1]} - x[i]));
    }
    bool on;
    if (L.voice) {
        // The factor depends on the previous block's decision, so emphasis does not flicker near
        // the threshold. With a peak of 1000 it stays on up to a change of 1333 but turns on only
        // at 800 or less.
        const float f = *emphasis != 0 ? 0.75f : 1.25f;
        on = f * static_cast<float>(d) <= static_cast<float>(a);
    } else {
        // Same idea with a wider gap: at a peak of 1000, emphasis stays on up to a change of 1000
        // but needs 100 or less to turn on.
        on = (*emphasis != 0 ? d : 10 * d) <= a;
    }
    const int e = on ? 7 : 0;
    *emphasis = e;

    int64_t y[kMaxFrames];
    int64_t previous = *last;
    for (int i = 0; i < n; ++i) {
        // With e = 7 this is 8 x current - 7 x previous, where the previous sample may come from
        // the last block. The result is at most 15 times full scale, so 16-bit input fits a 20-bit
        // first value and 24-bit input a 28-bit one before the carry is added.
        y[i] = x[i] + e * (int64_t{x[i]} - previous);
        previous = x[i];
    }
    *last = x[n - 1];

    // The carry joins the first value. A first value beyond its field would wrap on
    // the wire, so it is limited and what is cut off stays in the carry, where the
    // quantiser below works it off.
    const int64_t firstMax = (int64_t{1} << (L.firstBits - 1)) - 1;
    const int64_t wanted = y[0] + *carry;
    y[0] = std::clamp(wanted, -firstMax - 1, firstMax);
    int64_t ec = wanted - y[0];

    int64_t m = 0;
    // The step follows the largest change between neighbouring values, so that the code range can
    // cover it.
    for (int i = 0; i + 1 < n; ++i) m = std::max(m, Abs64(y[i + 1] - y[i]));
    const int s0 = L.stepShift;
    // For 4-bit codes this is about 3/16 of m, or 5/32 with emphasis. With m = 1600 and no
    // emphasis, 100 + 200 = 300 gives a step of 301, and the largest code 7 reaches 2107. Voice
    // halves the step because its codes reach 15.
    int64_t t = (e != 0 ? m >> (5 + s0) : m >> (4 + s0)) + (m >> (3 + s0));
    t = std::min(t, L.stepLimit);
    // The added one keeps the step at 1 or more, so silence does not divide by zero below.
    const int64_t step = t + 1;
    const int64_t half = step >> 1;

    // c follows the value the decoder will rebuild, so errors are measured against what the
    // decoder has and not against the ideal signal.
    int64_t c = y[0];
    for (int i = 1; i < n; ++i) {
        // Adds one and a half times the accumulated error to the difference, so earlier misses are
        // worked off. With step 10 and no error, a difference of 12 gives 17 / 10 = 1, while -12
        // gives -7 / 10 = 0; the missed -12 then goes into ec and pulls the next code down.
        int64_t q = ((ec >> 1) + ec + y[i] + half - c) / step;   // truncates toward zero
        q = std::clamp<int64_t>(q, L.qMin, L.qMax);
        c += q * step;
        // ec sums the errors so far instead of keeping only the latest one; saturation lets it fit
        // the 32-bit carry.
        ec = Saturate32(ec + y[i] - c);
        out->q[i] = static_cast<int8_t>(q);
    }
    *carry = static_cast<int32_t>(ec);
    out->first = static_cast<int32_t>(y[0]);
    out->step = static_cast<int32_t>(t);
    out->emphasis = e;
}

inline uint8_t Nib(int v) { return static_cast<uint8_t>(v & 0xF); }

void WriteMono(const Layout& L, const ChannelCode& c, uint8_t* b) {
    int p;
    if (!L.wide) {   // 24-bit first value, 16-bit step
        const uint32_t f = static_cast<uint32_t>(c.first) & 0xFFFFFF;
        b[0] = static_cast<uint8_t>(f >> 16);
        b[1] = static_cast<uint8_t>(f >> 8);
        b[2] = static_cast<uint8_t>(f);
        b[3] = static_cast<uint8_t>(c.step >> 8);
        b[4] = static_cast<uint8_t>(c.step);
        p = 5;
    } else {   // 30-bit first value, 26-bit step: 56 bits
        const uint64_t v = ((static_cast<uint64_t>(static_cast<uint32_t>(c.first)) & 0x3FFFFFFF) << 26) |
                           (static_cast<uint64_t>(c.step) & 0x3FFFFFF);
        for (int i = 0; i < 7; ++i) b[i] = static_cast<uint8_t>(v >> (48 - 8 * i));
        p = 7;
    }
    // The emphasis takes the nibble that the absent code 0 leaves free, so 32 nibbles fill 16
    // bytes. The loop then stores pairs, earlier code in the upper nibble, up to code 31.
    b[p] = static_cast<uint8_t>(c.emphasis << 4) | Nib(c.q[1]);
    for (int i = 2; i < L.frames; i += 2) b[++p] = static_cast<uint8_t>(Nib(c.q[i]) << 4) | Nib(c.q[i + 1]);
}

void WriteStereo(const Layout& L, const ChannelCode& l, const ChannelCode& r, uint8_t* b) {
    int p;
    if (!L.wide) {   // 2 x 20-bit first values, 2 x 16-bit steps
        const uint64_t v = ((static_cast<uint64_t>(static_cast<uint32_t>(l.first)) & 0xFFFFF) << 20) |
                           (static_cast<uint64_t>(static_cast<uint32_t>(r.first)) & 0xFFFFF);
        for (int i = 0; i < 5; ++i) b[i] = static_cast<uint8_t>(v >> (32 - 8 * i));
        b[5] = static_cast<uint8_t>(l.step >> 8);
        b[6] = static_cast<uint8_t>(l.step);
        b[7] = static_cast<uint8_t>(r.step >> 8);
        b[8] = static_cast<uint8_t>(r.step);
        // This form puts the left emphasis in the low nibble.
        b[9] = static_cast<uint8_t>(r.emphasis << 4) | Nib(l.emphasis);
        p = 10;
    } else {   // 2 x 28-bit first values, 2 x 24-bit steps
        const uint64_t v = ((static_cast<uint64_t>(static_cast<uint32_t>(l.first)) & 0xFFFFFFF) << 28) |
                           (static_cast<uint64_t>(static_cast<uint32_t>(r.first)) & 0xFFFFFFF);
        for (int i = 0; i < 7; ++i) b[i] = static_cast<uint8_t>(v >> (48 - 8 * i));
        for (int i = 0; i < 3; ++i) {
            b[7 + i] = static_cast<uint8_t>(l.step >> (16 - 8 * i));
            b[10 + i] = static_cast<uint8_t>(r.step >> (16 - 8 * i));
        }
        b[13] = static_cast<uint8_t>(l.emphasis << 4) | Nib(r.emphasis);
        p = 14;
    }
    // One byte per frame, left code in the upper nibble and right code in the lower.
    for (int i = 1; i < L.frames; ++i) b[p++] = static_cast<uint8_t>(Nib(l.q[i]) << 4) | Nib(r.q[i]);
}

void WriteVoice(const ChannelCode& c, uint8_t* b) {
    const uint32_t head =
        ((static_cast<uint32_t>(c.first) & 0xFFFFF) << 12) | (static_cast<uint32_t>(c.step) & 0xFFF);
    b[0] = static_cast<uint8_t>(head >> 24);
    b[1] = static_cast<uint8_t>(head >> 16);
    b[2] = static_cast<uint8_t>(head >> 8);
    b[3] = static_cast<uint8_t>(head);
    // Emphasis is 0 or 7 and so fits the three upper bits; code 1 takes the lower five.
    b[4] = static_cast<uint8_t>(c.emphasis << 5) | static_cast<uint8_t>(c.q[1] & 0x1F);
    // q2 .. q95, 5 bits each, least significant bit first.
    uint32_t acc = 0;
    int bits = 0, p = 5;
    for (int k = 2; k < kXdpcsBlockSamples; ++k) {
        // Code 2 fills bits 0 to 4 of byte 5; code 3 puts its low three bits above it and its
        // other two at the bottom of byte 6. At most 7 bits wait here before a code is added, so
        // acc does not overflow.
        acc |= static_cast<uint32_t>(c.q[k] & 0x1F) << bits;
        bits += 5;
        while (bits >= 8) {
            b[p++] = static_cast<uint8_t>(acc);
            acc >>= 8;
            bits -= 8;
        }
    }
    // The 94 codes take 470 bits: 58 full bytes and 6 bits that go here.
    b[p] = static_cast<uint8_t>(acc);   // the last two bits stay 0
}

// Codes the whole blocks of `frames` frames read from channels first .. first +
// channels - 1 of frames `stride` samples wide, writing them to out. The input is
// copied block by block before the block is written, so out may be the input buffer.
template <typename Sample>
int EncodeBlocks(const Sample* in, int frames, int stride, int first, int shift, uint8_t* out,
                 XdpcEncoder* enc) {
    const Layout& L = LayoutOf(enc->form, enc->channels);
    const int ch = enc->channels;
    int written = 0;
    // Frames left over after the last whole block are not coded and do not touch the encoder's
    // state. In each layout a block is smaller than the samples it replaces, so when writing in
    // place the output stays behind the unread input.
    for (int at = 0; at + L.frames <= frames; at += L.frames) {
        int32_t x[2][kMaxFrames];
        const Sample* s = in + static_cast<ptrdiff_t>(at) * stride + first;
        for (int i = 0; i < L.frames; ++i, s += stride)
            for (int c = 0; c < ch; ++c) x[c][i] = static_cast<int32_t>(s[c]) >> shift;
        ChannelCode code[2];
        // Each channel has its own carry, last sample and emphasis state, so the two channels of a
        // stereo block may differ in emphasis.
        for (int c = 0; c < ch; ++c)
            EncodeChannel(x[c], L, &enc->errorCarry[c], &enc->lastInput[c], &enc->emphasis[c], &code[c]);
        uint8_t* b = out + written;
        if (L.voice) WriteVoice(code[0], b);
        else if (ch == 2) WriteStereo(L, code[0], code[1], b);
        else WriteMono(L, code[0], b);
        written += L.blockBytes;
    }
    return written;
}

// Masks v to its low bits first, so callers may pass a word with other fields above. For bits = 4,
// 0xF becomes 15 ^ 8 = 7, then 7 - 8 = -1.
inline int64_t SignExtend(uint64_t v, int bits) {
    const uint64_t m = uint64_t{1} << (bits - 1);
    v &= (m << 1) - 1;
    return static_cast<int64_t>(v ^ m) - static_cast<int64_t>(m);
}

inline int8_t SNib(int v) { return static_cast<int8_t>(SignExtend(static_cast<uint64_t>(v), 4)); }

// Mirror of WriteMono: field order and widths must change in both together.
void ReadMono(const Layout& L, const uint8_t* b, ChannelCode* c) {
    int p;
    if (!L.wide) {
        c->first =
            static_cast<int32_t>(SignExtend((uint64_t{b[0]} << 16) | (uint64_t{b[1]} << 8) | b[2], 24));
        c->step = (b[3] << 8) | b[4];
        p = 5;
    } else {
        uint64_t v = 0;
        for (int i = 0; i < 7; ++i) v = (v << 8) | b[i];
        c->first = static_cast<int32_t>(SignExtend(v >> 26, 30));
        c->step = static_cast<int32_t>(v & 0x3FFFFFF);
        p = 7;
    }
    c->emphasis = b[p] >> 4;
    c->q[1] = SNib(b[p]);
    for (int i = 2; i < L.frames; i += 2) {
        ++p;
        c->q[i] = SNib(b[p] >> 4);
        c->q[i + 1] = SNib(b[p]);
    }
}

void ReadStereo(const Layout& L, const uint8_t* b, ChannelCode* l, ChannelCode* r) {
    int p;
    uint64_t v = 0;
    if (!L.wide) {
        for (int i = 0; i < 5; ++i) v = (v << 8) | b[i];
        l->first = static_cast<int32_t>(SignExtend(v >> 20, 20));
        r->first = static_cast<int32_t>(SignExtend(v, 20));
        l->step = (b[5] << 8) | b[6];
        r->step = (b[7] << 8) | b[8];
        // The nibbles are swapped against the 24-bit form below, matching WriteStereo.
        l->emphasis = b[9] & 0xF;
        r->emphasis = b[9] >> 4;
        p = 10;
    } else {
        for (int i = 0; i < 7; ++i) v = (v << 8) | b[i];
        l->first = static_cast<int32_t>(SignExtend(v >> 28, 28));
        r->first = static_cast<int32_t>(SignExtend(v, 28));
        l->step = (b[7] << 16) | (b[8] << 8) | b[9];
        r->step = (b[10] << 16) | (b[11] << 8) | b[12];
        l->emphasis = b[13] >> 4;
        r->emphasis = b[13] & 0xF;
        p = 14;
    }
    for (int i = 1; i < L.frames; ++i, ++p) {
        l->q[i] = SNib(b[p] >> 4);
        r->q[i] = SNib(b[p]);
    }
}

void ReadVoice(const uint8_t* b, ChannelCode* c) {
    const uint32_t head = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    c->first = static_cast<int32_t>(SignExtend(head >> 12, 20));
    c->step = static_cast<int32_t>(head & 0xFFF);
    c->emphasis = b[4] >> 5;
    c->q[1] = static_cast<int8_t>(SignExtend(b[4], 5));
    uint32_t acc = 0;
    int bits = 0, p = 5;
    for (int k = 2; k < kXdpcsBlockSamples; ++k) {
        // Refills one byte at a time when fewer than five bits remain. Byte 63 is the last one
        // read, and its two upper bits go unused.
        if (bits < 5) {
            acc |= uint32_t{b[p++]} << bits;
            bits += 8;
        }
        c->q[k] = static_cast<int8_t>(SignExtend(acc, 5));
        acc >>= 5;
        bits -= 5;
    }
}

inline int64_t DivTrunc(int64_t a, int64_t b) { return a / b; }   // C++ truncates toward zero

// In the scale of the 16-bit and voice forms, where 4096 stands for one output step, this is
// 32767, so the rounded result fits int16_t.
constexpr int64_t kSmoothLimit = 0x7FFF000;

// Rebuilds one channel and runs it through the de-emphasis and smoothing filters.
// `put(i, v)` receives the output value of frame i.
template <typename Put>
void DecodeChannel(const ChannelCode& c, const Layout& L, int64_t* deEmphasis, int32_t* smooth, Put put) {
    const int64_t step = int64_t{c.step} + 1;
    // Gives 8 with emphasis and 1 without. The field is unsigned, so a damaged block cannot make
    // the divisor 0.
    const int64_t div = int64_t{c.emphasis} + 1;
    int64_t y = c.first;
    int64_t d = *deEmphasis;
    int64_t s = *smooth;
    for (int i = 0; i < L.frames; ++i) {
        if (i > 0) y += step * c.q[i];
        if (L.wide) {
            // Reverses the pre-emphasis: with a previous value of 100 and a sample of 110, the
            // encoder made 180, and (180 - 100) / 8 = 10 leads back to 110. With a divisor of 1, d
            // simply becomes y.
            d += DivTrunc(y - d, div);
            // Low-pass that moves 215/256 of the way to d at each frame. s holds 16 times the
            // 24-bit value and is output like that, so full scale is near 2^27, a sixteenth of the
            // encoder's 32-bit input scale.
            s += (215 * (d - (s >> 4))) >> 4;
            s = std::clamp(s, -kSmoothLimit, kSmoothLimit);
            put(i, s);
        } else {
            // d keeps four fraction bits here and s another eight, which is why the output is
            // rounded and shifted down by 12. Voice moves 255/256 of the way and so is hardly
            // smoothed.
            d += DivTrunc(16 * y - d, div);
            s += (L.voice ? 255 : 215) * (d - (s >> 8));
            s = std::clamp(s, -kSmoothLimit, kSmoothLimit);
            put(i, (s + 2048) >> 12);
        }
    }
    *deEmphasis = d;
    *smooth = static_cast<int32_t>(s);
}

// Decodes the whole blocks of the payload into channels first .. first + channels - 1
// of output frames `stride` samples wide, while outFrames has room.
template <typename Sample>
int DecodeBlocks(const uint8_t* payload, int length, Sample* out, int outFrames, int stride, int first,
                 XdpcDecoder* dec) {
    if (payload == nullptr || out == nullptr || length <= 0 || outFrames <= 0) return 0;
    const Layout& L = LayoutOf(dec->form, dec->channels);
    const int ch = dec->channels;
    int frames = 0;
    // Stops at a partial block or when the next block would not fit. Returns frames per channel,
    // not samples or bytes.
    for (int at = 0; at + L.blockBytes <= length && frames + L.frames <= outFrames; at += L.blockBytes) {
        const uint8_t* b = payload + at;
        ChannelCode code[2];
        if (L.voice) ReadVoice(b, &code[0]);
        else if (ch == 2) ReadStereo(L, b, &code[0], &code[1]);
        else ReadMono(L, b, &code[0]);
        Sample* o = out + static_cast<ptrdiff_t>(frames) * stride + first;
        for (int c = 0; c < ch; ++c)
            DecodeChannel(code[c], L, &dec->deEmphasis[c], &dec->smooth[c], [&](int i, int64_t v) {
                // Writes only this decoder's channels, so other samples of a wider frame stay as
                // they were.
                o[static_cast<ptrdiff_t>(i) * stride + c] = static_cast<Sample>(v);
            });
        frames += L.frames;
    }
    return frames;
}

// Windowed-sinc low-pass at 0.1 x 48000 Hz: tap k (k = -13 .. 13) is
// trunc((0.5 + 0.5 cos(2 pi k / 27)) x 32767 x sin(2 pi 0.1 k) / (pi k)), and at k = 0
// the limit of that expression, 0.2 x 32767. Sum 32711: unity gain at 0 dB.
constexpr int16_t kDecimatorTaps[kXdpcsDecimatorTaps] = {2,    24,   45,   0,    -170, -442, -667, -599, 0,
                                                         1223, 2919, 4696, 6048, 6553, 6048, 4696, 2919, 1223,
                                                         0,    -599, -667, -442, -170, 0,    45,   24,   2};

// Rounds a value with 16 fraction bits. The clamp matters near full scale: 0x7FFFFFFF would round
// up to 32768.
inline int16_t Round16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>((v + 0x8000) >> 16, INT16_MIN, INT16_MAX));
}

bool IsForm(const XdpcEncoder* e, int form) { return e != nullptr && e->form == form; }
bool IsForm(const XdpcDecoder* d, int form) { return d != nullptr && d->form == form; }

}   // namespace

XdpcEncoder* XdpcEncoderCreate(int channels, int bits) {
    if ((channels != 1 && channels != 2) || (bits != 16 && bits != 24)) return nullptr;
    auto* e = new XdpcEncoder{};
    e->form = bits == 24 ? XdpcForm24 : XdpcForm16;
    e->channels = channels;
    e->framesPerBlock = kXdpcBlockFrames;
    // Cached because Xdpc24EncodeChannels divides by it to see how many blocks fit.
    e->blockBytes = LayoutOf(e->form, channels).blockBytes;
    // A non-zero value counts as emphasis on, so the first block is judged by the easier
    // threshold.
    e->emphasis[0] = e->emphasis[1] = 1;
    return e;
}

XdpcEncoder* XdpcsEncoderCreate() {
    auto* e = new XdpcEncoder{};
    e->form = XdpcFormVoice;
    e->channels = 1;
    e->framesPerBlock = kXdpcsBlockSamples;
    e->blockBytes = kXdpcsBlockBytes;
    e->emphasis[0] = e->emphasis[1] = 1;
    return e;
}

void XdpcEncoderFree(XdpcEncoder* encoder) { delete encoder; }

// Codes in place: the blocks overwrite the samples, and the return value is their size in bytes.
// count covers both channels of stereo.
int XdpcEncode(int16_t* samples, int count, XdpcEncoder* encoder) {
    if (samples == nullptr || count <= 0 || !IsForm(encoder, XdpcForm16)) return 0;
    const int ch = encoder->channels;
    return EncodeBlocks(samples, count / ch, ch, 0, 0, reinterpret_cast<uint8_t*>(samples), encoder);
}

int Xdpc24Encode(int32_t* samples, int count, XdpcEncoder* encoder) {
    if (samples == nullptr || count <= 0 || !IsForm(encoder, XdpcForm24)) return 0;
    const int ch = encoder->channels;
    // The shift by 8 takes the upper 24 bits of each 32-bit sample.
    return EncodeBlocks(samples, count / ch, ch, 0, 8, reinterpret_cast<uint8_t*>(samples), encoder);
}

int XdpcsEncode(int16_t* samples, int count, XdpcEncoder* encoder) {
    if (samples == nullptr || count <= 0 || !IsForm(encoder, XdpcFormVoice)) return 0;
    return EncodeBlocks(samples, count, 1, 0, 0, reinterpret_cast<uint8_t*>(samples), encoder);
}

int Xdpc24EncodeChannels(const int32_t* frames, int frameCount, int stride, int first, uint8_t* out,
                         int outCapacity, XdpcEncoder* encoder) {
    if (frames == nullptr || out == nullptr || frameCount <= 0 || !IsForm(encoder, XdpcForm24)) return 0;
    // The channels must lie within one frame: with a stride of 6, a stereo encoder may start at 4
    // but not at 5. Several encoders can so share one interleaved buffer.
    if (first < 0 || first + encoder->channels > stride) return 0;
    // Whole blocks only, and no more than the output holds.
    const int blocks =
        std::min(frameCount / kXdpcBlockFrames, std::max(outCapacity, 0) / encoder->blockBytes);
    return EncodeBlocks(frames, blocks * kXdpcBlockFrames, stride, first, 8, out, encoder);
}

// Ring position and phase live in the encoder, so input may arrive in pieces of any length and the
// output continues without a seam. Returns the number of samples produced, not the number of
// inputs used.
int XdpcsDecimate(const int32_t* in, int count, int16_t* out, int outCapacity, XdpcEncoder* encoder) {
    if (in == nullptr || out == nullptr || !IsForm(encoder, XdpcFormVoice)) return 0;
    int pos = encoder->ringPosition;
    int phase = encoder->decimatorPhase;
    int produced = 0;
    for (int i = 0; i < count; ++i) {
        // Stop short of an output that has no room, keeping the input for later.
        if (phase == kXdpcsDecimation - 1 && produced >= outCapacity) break;
        encoder->history[pos] = Round16(in[i]);
        // After this step pos points at the oldest sample, where the filter loop starts.
        pos = pos + 1 == kXdpcsDecimatorTaps ? 0 : pos + 1;
        if (++phase < kXdpcsDecimation) continue;
        phase = 0;
        int64_t acc = 0;
        for (int k = 0, j = pos; k < kXdpcsDecimatorTaps; ++k, j = j + 1 == kXdpcsDecimatorTaps ? 0 : j + 1)
            acc += int64_t{encoder->history[j]} * kDecimatorTaps[k];   // oldest first
        // Doubling turns the taps' 15 fraction bits into the 16 that Round16 expects. A steady
        // level of 1000 gives 32711000, doubled 65422000, and rounds to 998.
        out[produced++] = Round16(2 * acc);
    }
    encoder->ringPosition = pos;
    encoder->decimatorPhase = phase;
    return produced;
}

XdpcDecoder* XdpcDecoderCreate(int channels, int bits) {
    // Other channel counts or bit depths give null, which the decode functions accept and answer
    // with 0 frames.
    if ((channels != 1 && channels != 2) || (bits != 16 && bits != 24)) return nullptr;
    auto* d = new XdpcDecoder{};
    d->form = bits == 24 ? XdpcForm24 : XdpcForm16;
    d->channels = channels;
    d->framesPerBlock = kXdpcBlockFrames;
    d->blockBytes = LayoutOf(d->form, channels).blockBytes;
    return d;
}

XdpcDecoder* XdpcsDecoderCreate() {
    auto* d = new XdpcDecoder{};
    d->form = XdpcFormVoice;
    d->channels = 1;
    d->framesPerBlock = kXdpcsBlockSamples;
    d->blockBytes = kXdpcsBlockBytes;
    return d;
}

void XdpcDecoderFree(XdpcDecoder* decoder) { delete decoder; }

int XdpcDecode(const uint8_t* payload, int length, int16_t* out, int outCapacity, XdpcDecoder* decoder) {
    if (!IsForm(decoder, XdpcForm16)) return 0;
    const int ch = decoder->channels;
    // outCapacity counts samples over all channels, so it is divided to get frames; the result is
    // in frames as well.
    return DecodeBlocks(payload, length, out, outCapacity / ch, ch, 0, decoder);
}

int Xdpc24Decode(const uint8_t* payload, int length, int32_t* out, int outCapacity, XdpcDecoder* decoder) {
    if (!IsForm(decoder, XdpcForm24)) return 0;
    const int ch = decoder->channels;
    return DecodeBlocks(payload, length, out, outCapacity / ch, ch, 0, decoder);
}

int XdpcsDecode(const uint8_t* payload, int length, int16_t* out, int outCapacity, XdpcDecoder* decoder) {
    if (!IsForm(decoder, XdpcFormVoice)) return 0;
    return DecodeBlocks(payload, length, out, outCapacity, 1, 0, decoder);
}

int Xdpc24DecodeChannels(const uint8_t* payload, int length, int32_t* out, int outFrames, int stride,
                         int first, XdpcDecoder* decoder) {
    if (!IsForm(decoder, XdpcForm24)) return 0;
    // Same channel range rule as in Xdpc24EncodeChannels; it keeps writes inside each output
    // frame.
    if (first < 0 || first + decoder->channels > stride) return 0;
    return DecodeBlocks(payload, length, out, outFrames, stride, first, decoder);
}
