// XDPC coder behaviour: block contents at the edges, state across calls, round-trip
// quality, the voice decimator, and hostile payloads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tone.h"
#include "xdpc_test_util.h"

namespace {

using xt::Form;

// An unknown name is recorded as a failure, but the function still has to return a reference, so
// the caller goes on with the first form. ADD_FAILURE is used because the fatal FAIL needs a
// function returning void.
const Form& FormNamed(const std::string& name) {
    for (const auto& f : xt::Forms())
        if (name == f.name) return f;
    ADD_FAILURE() << "no form " << name;
    return xt::Forms()[0];
}

// The emphasis of channel c as the block carries it.
int EmphasisOf(const Form& f, const std::vector<uint8_t>& b, int c) {
    // The field's place depends on the layout: 0x70 in byte 5 of m16 gives 7, and the two stereo
    // forms hold left and right in opposite nibbles. What is left at the end is the voice form,
    // with the field in the top three bits of byte 4, so 0xE0 gives 7.
    const std::string n = f.name;
    if (n == "m16") return b[5] >> 4;
    if (n == "m24") return b[7] >> 4;
    if (n == "s16") return c == 0 ? (b[9] & 0xF) : (b[9] >> 4);
    if (n == "s24") return c == 0 ? (b[13] >> 4) : (b[13] & 0xF);
    return b[4] >> 5;
}

// Block values for a form from 16-bit-scale values (the 24-bit forms take them << 8
// within the top 24 bits, i.e. the int32 value << 16).
std::vector<int32_t> Scaled(const Form& f, const std::vector<int32_t>& v) {
    // The shift is done on the unsigned value so that negative samples are well defined: -1000 is
    // 0xFFFFFC18 and becomes 0xFC180000, which is -65536000.
    std::vector<int32_t> out(v);
    if (f.bits == 24)
        for (auto& s : out) s = static_cast<int32_t>(static_cast<uint32_t>(s) << 16);
    return out;
}

// One block, the same values on every channel.
std::vector<int32_t> Block(const Form& f, int32_t (*gen)(int)) {
    // gen gets the frame number, not the sample number, and is a plain function pointer, so just
    // lambdas without captures can be passed. Each value is pushed once per channel, which makes
    // the block interleaved.
    std::vector<int32_t> v;
    for (int i = 0; i < f.blockSamples / f.channels; ++i)
        for (int c = 0; c < f.channels; ++c) v.push_back(gen(i));
    return Scaled(f, v);
}

// Pins the exact bytes of a silent block: zero throughout except the byte that holds the emphasis.
// The expected values are the field 7 in place: 0x70 for one nibble, 0x77 for both channels, 0xE0
// for the three top bits of the voice form.
TEST(XdpcEdges, SilenceCodesStepZeroNoDifferencesEmphasisOnAndDecodesToSilence) {
    struct Case {
        const char* form;
        int emphasisByte;
        uint8_t emphasisValue;
    };
    const Case cases[] = {
        {"m16", 5, 0x70}, {"s16", 9, 0x77}, {"m24", 7, 0x70}, {"s24", 13, 0x77}, {"voice", 4, 0xE0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const Form& f = FormNamed(c.form);
        // Encoder and decoder live through the three rounds, so silence must leave nothing behind
        // in their state that would alter the next block.
        auto enc = xt::MakeEncoder(f);
        auto dec = xt::MakeDecoder(f);
        for (int round = 0; round < 3; ++round) {   // the first block and later ones
            const auto coded = xt::Encode(f, enc.get(), std::vector<int32_t>(f.blockSamples, 0));
            ASSERT_EQ(static_cast<int>(coded.size()), f.blockBytes);
            for (int i = 0; i < f.blockBytes; ++i)
                EXPECT_EQ(coded[i], i == c.emphasisByte ? c.emphasisValue : 0) << "byte " << i;
            int frames = 0;
            const auto out = xt::Decode(f, dec.get(), coded, &frames);
            EXPECT_EQ(frames, f.blockSamples / f.channels);
            EXPECT_EQ(out, std::vector<int32_t>(f.blockSamples, 0));
        }
    }
}

TEST(XdpcEdges, StereoFormsPutTheEmphasisNibblesOppositeWays) {
    // Left: a slow sine (emphasis on); right: +-1000 alternating, whose step from
    // sample to sample exceeds its peak (emphasis off).
    for (const auto& [name, index, value] : {std::tuple{"s16", 9, 0x07}, std::tuple{"s24", 13, 0x70}}) {
        SCOPED_TRACE(name);
        const Form& f = FormNamed(name);
        // 32 frames, left then right. The sine's largest step is about 1600 against a peak near
        // 8000, while the right channel steps by 2000 against a peak of 1000.
        std::vector<int32_t> v;
        for (int i = 0; i < 32; ++i) {
            v.push_back(static_cast<int32_t>(std::lround(8000 * std::sin(i * 0.2))));
            v.push_back(i & 1 ? 1000 : -1000);
        }
        // A fresh encoder for each form matters, since the decision for a block also depends on
        // the block before it.
        auto enc = xt::MakeEncoder(f);
        const auto coded = xt::Encode(f, enc.get(), Scaled(f, v));
        ASSERT_EQ(static_cast<int>(coded.size()), f.blockBytes);
        // The whole byte is compared first, which pins the nibble order; EmphasisOf then reads the
        // same byte by channel, so the helper is checked along with the coder.
        EXPECT_EQ(coded[index], value);
        EXPECT_EQ(EmphasisOf(f, coded, 0), 7);
        EXPECT_EQ(EmphasisOf(f, coded, 1), 0);
    }
}

TEST(XdpcEdges, EmphasisFactorDependsOnThePreviousBlockAndTheFirstCountsAsOn) {
    // The probe block alternates 0 and 1000: largest difference 1000 = largest value.
    // After emphasis on (and on the very first block) the factor is 1 (voice 0.75),
    // so emphasis stays on; after emphasis off it is 10 (voice 1.25): off.
    auto probe = [](int i) { return i & 1 ? 1000 : 0; };
    // Steps of 2000 against a peak of 1000 turn the emphasis off even with the small starting
    // factor: 2000 x 1 and, for voice, 2000 x 0.75 = 1500 both exceed 1000.
    auto off = [](int i) { return i & 1 ? 1000 : -1000; };
    // A constant has no difference between its samples, so this block keeps the emphasis on and
    // leaves the small factor for the probe.
    auto on = [](int) { return 500; };
    struct Case {
        const char* form;
        int32_t (*before)(int);   // null: the probe is the first block
        int expected;
    };
    std::vector<Case> cases;
    // Three histories for each form. After an off block the probe gives 1000 x 10, or 1000 x 1.25
    // for voice, and both exceed its peak of 1000, so 0 is expected.
    for (const char* name : {"m16", "s16", "m24", "s24", "voice"}) {
        cases.push_back({name, nullptr, 7});
        cases.push_back({name, on, 7});
        cases.push_back({name, off, 0});
    }
    for (const auto& c : cases) {
        const Form& f = FormNamed(c.form);
        SCOPED_TRACE(std::string(c.form) + (c.before == nullptr ? " first"
                                            : c.before == on    ? " after on"
                                                                : " after off"));
        // A new encoder for each case keeps the history down to the one block coded here, or to
        // none.
        auto enc = xt::MakeEncoder(f);
        // The coded bytes are dropped; the call is made for the state it leaves in the encoder.
        if (c.before) xt::Encode(f, enc.get(), Block(f, c.before));
        const auto coded = xt::Encode(f, enc.get(), Block(f, probe));
        ASSERT_EQ(static_cast<int>(coded.size()), f.blockBytes);
        // Both channels were given the same samples, so the same decision is expected on each.
        for (int ch = 0; ch < f.channels; ++ch) EXPECT_EQ(EmphasisOf(f, coded, ch), c.expected);
    }
}

TEST(XdpcEdges, DecodersCountWholeBlocksAndIgnoreATrailingRemainder) {
    for (const Form& f : xt::Forms()) {
        for (int blocks : {0, 1, 3}) {
            // No remainder, the shortest one and the longest one that is still not a block. For
            // s24, 3 blocks and 44 bytes are 179 bytes, which must give 96 frames and 192 samples.
            for (int extra : {0, 1, f.blockBytes - 1}) {
                SCOPED_TRACE(std::string(f.name) + " blocks " + std::to_string(blocks) + " + " +
                             std::to_string(extra));
                // The content is an arbitrary filler: the count must follow from the length alone.
                std::vector<uint8_t> payload(static_cast<size_t>(blocks * f.blockBytes + extra), 0x5A);
                auto dec = xt::MakeDecoder(f);
                // Starts at a value that no expected result equals, so a count that is not filled
                // in fails the comparison.
                int r = -1;
                const auto out = xt::Decode(f, dec.get(), payload, &r);
                EXPECT_EQ(r, blocks * f.blockSamples / (f.voice ? 1 : f.channels));
                EXPECT_EQ(static_cast<int>(out.size()), blocks * f.blockSamples);
            }
        }
    }
    // The case of the stereo 24-bit form: 45 bytes and one stray byte make one block.
    const Form& s24 = FormNamed("s24");
    auto dec = xt::MakeDecoder(s24);
    std::vector<uint8_t> payload(46, 0);
    std::vector<int32_t> out(64);
    // The capacity counts samples over both channels, the result counts frames per channel: 64
    // samples of room give 32 frames.
    EXPECT_EQ(Xdpc24Decode(payload.data(), 46, out.data(), 64, dec.get()), 32);
}

TEST(XdpcEdges, DecodersStopAtTheOutputCapacity) {
    for (const Form& f : xt::Forms()) {
        SCOPED_TRACE(f.name);
        auto enc = xt::MakeEncoder(f);
        const auto coded = xt::Encode(f, enc.get(), std::vector<int32_t>(4 * f.blockSamples, 0));
        ASSERT_EQ(static_cast<int>(coded.size()), 4 * f.blockBytes);
        const int frames = f.voice ? f.blockSamples : f.blockSamples / f.channels;
        // No room, one sample short of a block, exactly one block and one sample short of three.
        // The whole blocks that fit are 0, 0, 1 and 2, so a block must be written completely or
        // not at all.
        for (int capacity : {0, f.blockSamples - 1, f.blockSamples, 3 * f.blockSamples - 1}) {
            auto dec = xt::MakeDecoder(f);
            const int whole = capacity / f.blockSamples;
            // An exactly sized buffer: a write past it is caught by the address sanitizer.
            int r;
            if (f.bits == 24) {
                // At least one element, so that the decoder gets a real pointer even for capacity
                // 0. The 0 expected there must come from the capacity and not from a null output.
                std::vector<int32_t> out(static_cast<size_t>(std::max(capacity, 1)));
                r = Xdpc24Decode(coded.data(), static_cast<int>(coded.size()), out.data(), capacity,
                                 dec.get());
            } else {
                std::vector<int16_t> out(static_cast<size_t>(std::max(capacity, 1)));
                r = f.voice ? XdpcsDecode(coded.data(), static_cast<int>(coded.size()), out.data(), capacity,
                                          dec.get())
                            : XdpcDecode(coded.data(), static_cast<int>(coded.size()), out.data(), capacity,
                                         dec.get());
            }
            EXPECT_EQ(r, whole * frames) << "capacity " << capacity;
        }
    }
}

// The limit is 0x7FFF00 shifted up by 4 bits, 0x7FFF000 or 134213632, a little below the 2^27 that
// stands for full scale in this decoder's output.
TEST(XdpcEdges, The24BitDecoderLimitsItsOutputTo16TimesThe24BitValue0x7FFF00) {
    // A full-scale constant settles above the limit: 16 x 0x7FFFFF > 0x7FFF000.
    for (const char* name : {"m24", "s24"}) {
        SCOPED_TRACE(name);
        const Form& f = FormNamed(name);
        // Both signs are tried because the limit is symmetric: INT32_MIN must end at -0x7FFF000,
        // not one step further out as two's complement would allow.
        for (int32_t full : {INT32_MAX, INT32_MIN}) {
            auto enc = xt::MakeEncoder(f);
            auto dec = xt::MakeDecoder(f);
            // Eight blocks of a constant give the decoder's smoothing time to settle. The last
            // sample must sit exactly on the limit, the earlier ones just must not pass it.
            const auto coded = xt::Encode(f, enc.get(), std::vector<int32_t>(8 * f.blockSamples, full));
            const auto out = xt::Decode(f, dec.get(), coded);
            ASSERT_EQ(out.size(), 8u * f.blockSamples);
            const int32_t limit = full > 0 ? 0x7FFF000 : -0x7FFF000;
            EXPECT_EQ(out.back(), limit);
            for (int32_t v : out) EXPECT_LE(std::abs(v), 0x7FFF000);
        }
    }
    // A hostile block whose differences run far outside 32 bits still ends at the limit.
    const Form& m24 = FormNamed("m24");
    auto dec = xt::MakeDecoder(m24);
    // One mono block of 23 bytes built by hand, with the largest values in its fields and
    // differences that add up in the same direction over its 32 samples.
    std::vector<uint8_t> block(23, 0x77);   // q = +7 throughout
    block[0] = 0x7F;   // the largest first value and step
    block[1] = block[2] = block[4] = block[5] = block[6] = 0xFF;
    block[3] = 0xFF;
    block[7] = 0x07;   // emphasis 0, q1 = 7
    const auto out = xt::Decode(m24, dec.get(), block);
    ASSERT_EQ(out.size(), 32u);
    EXPECT_EQ(out.back(), 0x7FFF000);
}

TEST(XdpcEdges, FirstValuesBeyondTheStereoFieldsAreLimitedNotWrapped) {
    // Full-scale steps at every block edge with emphasis on: the first value plus the
    // carried error passes 20 bits (28 for 24-bit). A wrapped field would flip the sign
    // of the whole block.
    for (const char* name : {"s16", "s24"}) {
        SCOPED_TRACE(name);
        const Form& f = FormNamed(name);
        // Twelve blocks of 32 frames, each constant, with the sign changing from one block to the
        // next. Both channels carry the same value, so both first-value fields are driven to the
        // limit.
        std::vector<float> in;
        for (int i = 0; i < 12 * 32; ++i) {
            const float v = ((i / 32) & 1) ? 1.0f : -1.0f;
            in.push_back(v);
            in.push_back(v);
        }
        // The helpers differ in their result type, so the 16-bit samples are widened to int32 in a
        // lambda to give both branches the same vector type.
        const auto samples = f.bits == 24 ? zt::ToInt32(in, 32) : [&] {
            const auto s = zt::ToInt16(in);
            return std::vector<int32_t>(s.begin(), s.end());
        }();
        auto enc = xt::MakeEncoder(f);
        auto dec = xt::MakeDecoder(f);
        const auto out = xt::Decode(f, dec.get(), xt::Encode(f, enc.get(), samples));
        ASSERT_EQ(out.size(), in.size());
        // Full scale of the decoded values: 2^27 for the 24-bit form, whose output is the 24-bit
        // value times 16, and 2^15 for the 16-bit form.
        const double scale = f.bits == 24 ? 16.0 * 8388608.0 : 32768.0;
        double worst = 0;
        // Skips four blocks of 64 samples for the start-up, and in each later block the first four
        // frames, where the output is still following the jump. i / 2 is the frame number, since
        // the samples are interleaved.
        for (size_t i = 4 * 64; i < in.size(); ++i)
            if ((i / 2) % 32 >= 4) worst = std::max(worst, std::abs(out[i] / scale - in[i]));
        EXPECT_LT(worst, 0.5);   // measured 0.23 (s16) and 0.21 (s24); a wrap gives 2.0
    }
}

TEST(XdpcState, CodingInOneCallOrBlockByBlockGivesTheSameStream) {
    for (const Form& f : xt::Forms()) {
        SCOPED_TRACE(f.name);
        // A multiple of the block size, so neither way of cutting the signal leaves a remainder
        // that would be dropped.
        const int n = 10 * f.blockSamples;
        std::vector<int32_t> in(n);
        xt::Rng rng(9);
        for (int i = 0; i < n; ++i) {
            // Sine and noise together peak at 0.65, so the conversion below cannot leave the
            // sample range.
            const double v =
                0.6 * std::sin(i * 0.07) + 0.05 * (static_cast<int>(rng.Next() % 2001) - 1000) / 1000.0;
            in[i] = static_cast<int32_t>(std::lround(v * (f.bits == 24 ? 2147483647.0 : 32767.0)));
        }
        auto whole = xt::MakeEncoder(f);
        auto split = xt::MakeEncoder(f);
        const auto all = xt::Encode(f, whole.get(), in);
        std::vector<uint8_t> joined;
        // One encoder gets ten blocks at once, the other ten calls of one block. The bytes agree
        // only if what passes from block to block lives in the encoder object; anything reset at
        // the start of a call would show from the second block on.
        for (int at = 0; at < n; at += f.blockSamples) {
            const auto b = xt::Encode(
                f, split.get(), std::vector<int32_t>(in.begin() + at, in.begin() + at + f.blockSamples));
            joined.insert(joined.end(), b.begin(), b.end());
        }
        EXPECT_EQ(all, joined);

        auto one = xt::MakeDecoder(f);
        auto many = xt::MakeDecoder(f);
        const auto outAll = xt::Decode(f, one.get(), all);
        std::vector<int32_t> outJoined;
        // The same check for the decoder, cut at block borders. A cut elsewhere would lose bytes,
        // because a remainder is ignored and not kept for the next call.
        for (size_t at = 0; at < all.size(); at += f.blockBytes) {
            const auto o = xt::Decode(
                f, many.get(), std::vector<uint8_t>(all.begin() + at, all.begin() + at + f.blockBytes));
            outJoined.insert(outJoined.end(), o.begin(), o.end());
        }
        EXPECT_EQ(outAll, outJoined);
    }
}

TEST(XdpcState, ArgumentsOfTheWrongKindProduceNothing) {
    // Creation refuses channel counts 0 and 3 and sample sizes other than 16 or 24 by returning
    // null, and freeing null must do nothing.
    EXPECT_EQ(XdpcEncoderCreate(0, 16), nullptr);
    EXPECT_EQ(XdpcEncoderCreate(3, 24), nullptr);
    EXPECT_EQ(XdpcEncoderCreate(2, 20), nullptr);
    EXPECT_EQ(XdpcDecoderCreate(3, 16), nullptr);
    EXPECT_EQ(XdpcDecoderCreate(1, 32), nullptr);
    XdpcEncoderFree(nullptr);
    XdpcDecoderFree(nullptr);

    xt::EncoderPtr e16(XdpcEncoderCreate(1, 16)), e24(XdpcEncoderCreate(1, 24)), voice(XdpcsEncoderCreate());
    // 96 samples are three mono blocks of 32, so a result of 0 in the calls below comes from the
    // wrong kind of coder and not from too little input.
    std::vector<int16_t> s16(96, 100);
    std::vector<int32_t> s32(96, 100);
    EXPECT_EQ(Xdpc24Encode(s32.data(), 96, e16.get()), 0);
    EXPECT_EQ(XdpcEncode(s16.data(), 96, e24.get()), 0);
    EXPECT_EQ(XdpcEncode(s16.data(), 96, voice.get()), 0);
    EXPECT_EQ(XdpcsEncode(s16.data(), 96, e16.get()), 0);
    EXPECT_EQ(XdpcEncode(s16.data(), 96, nullptr), 0);
    EXPECT_EQ(XdpcEncode(nullptr, 96, e16.get()), 0);
    EXPECT_EQ(XdpcEncode(s16.data(), 31, e16.get()), 0);   // less than a block
    // A length of -64 would be two whole blocks if its sign were lost, so the check has to look at
    // the sign.
    EXPECT_EQ(XdpcEncode(s16.data(), -64, e16.get()), 0);

    xt::DecoderPtr d16(XdpcDecoderCreate(1, 16)), d24(XdpcDecoderCreate(1, 24));
    std::vector<uint8_t> p(64, 0);
    // A decoder is tied to the sample size and kind it was created for. The call must notice the
    // mismatch itself, since the handles share one type and the compiler cannot tell them apart.
    EXPECT_EQ(Xdpc24Decode(p.data(), 64, s32.data(), 96, d16.get()), 0);
    EXPECT_EQ(XdpcDecode(p.data(), 64, s16.data(), 96, d24.get()), 0);
    EXPECT_EQ(XdpcsDecode(p.data(), 64, s16.data(), 96, d16.get()), 0);
    EXPECT_EQ(XdpcDecode(nullptr, 64, s16.data(), 96, d16.get()), 0);
    EXPECT_EQ(XdpcDecode(p.data(), -1, s16.data(), 96, d16.get()), 0);
    EXPECT_EQ(XdpcDecode(p.data(), 64, nullptr, 96, d16.get()), 0);
}

// --- the streams of the multi-channel and surround forms ---------------------------

TEST(XdpcChannels, StridedCodingEqualsCodingTheDeinterleavedChannels) {
    // 6 channels as the surround form arranges them: 1-2 stereo, 3 mono, 4 mono,
    // 5-6 stereo, in frames of 256.
    const int frames = 256, stride = 6;
    // Each entry is the first channel of a stream and its channel count. Together the four streams
    // cover the six channels once, so each slot of the output frame is written by exactly one
    // decoder.
    const struct { int first, channels; } streams[] = {{0, 2}, {2, 1}, {3, 1}, {4, 2}};
    std::vector<int32_t> in(static_cast<size_t>(frames) * stride);
    // Each channel gets its own tone, from 1000 Hz in steps of 1500 Hz, so a swapped or shifted
    // channel can be told from the right one at the end.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < stride; ++c)
            in[static_cast<size_t>(i) * stride + c] =
                static_cast<int32_t>(1.2e9 * std::sin(2 * M_PI * (1000.0 + 1500 * c) * i / 48000.0));
    // The strided encoder writes to a separate output and must leave its input alone, because the
    // following streams read from the same frames.
    const std::vector<int32_t> untouched(in);

    std::vector<uint8_t> packet;
    // Prefilled with a marker value, so a slot that a decoder fails to write does not pass for
    // silence.
    std::vector<int32_t> out(in.size(), 0x5A5A5A5A);
    for (const auto& st : streams) {
        SCOPED_TRACE(st.first);
        xt::EncoderPtr strided(XdpcEncoderCreate(st.channels, 24)), plain(XdpcEncoderCreate(st.channels, 24));
        std::vector<uint8_t> coded(400);
        const int bytes = Xdpc24EncodeChannels(in.data(), frames, stride, st.first, coded.data(),
                                               static_cast<int>(coded.size()), strided.get());
        // 256 frames are 8 blocks of 32. A stereo block takes 45 bytes and a mono block 23, which
        // gives 360 and 184.
        ASSERT_EQ(bytes, st.channels == 2 ? 360 : 184);
        coded.resize(bytes);
        std::vector<int32_t> own;
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < st.channels; ++c)
                own.push_back(in[static_cast<size_t>(i) * stride + st.first + c]);
        // This call codes in place: the bytes replace the samples at the start of own. The buffer
        // is therefore read back as bytes below and no longer holds the signal.
        const int ownBytes = Xdpc24Encode(own.data(), static_cast<int>(own.size()), plain.get());
        EXPECT_EQ(coded, std::vector<uint8_t>(reinterpret_cast<uint8_t*>(own.data()),
                                              reinterpret_cast<uint8_t*>(own.data()) + ownBytes));
        packet.insert(packet.end(), coded.begin(), coded.end());

        xt::DecoderPtr dec(XdpcDecoderCreate(st.channels, 24)), plainDec(XdpcDecoderCreate(st.channels, 24));
        // Here the room is given in frames and the other channels of out are skipped by the
        // stride. The plain decoder below takes its room in samples.
        EXPECT_EQ(Xdpc24DecodeChannels(coded.data(), bytes, out.data(), frames, stride, st.first, dec.get()),
                  frames);
        std::vector<int32_t> ownOut(static_cast<size_t>(frames) * st.channels);
        ASSERT_EQ(
            Xdpc24Decode(coded.data(), bytes, ownOut.data(), static_cast<int>(ownOut.size()), plainDec.get()),
            frames);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < st.channels; ++c)
                ASSERT_EQ(out[static_cast<size_t>(i) * stride + st.first + c],
                          ownOut[static_cast<size_t>(i) * st.channels + c]);
    }
    EXPECT_EQ(in, untouched);
    // The four streams add up to 360 + 184 + 184 + 360 bytes.
    EXPECT_EQ(packet.size(), 1088u);
    // Every channel came back in its place: its own tone dominates.
    std::vector<float> f = zt::FromInt32(out);
    // Neighbouring tones are 1500 Hz apart, so a tolerance of 100 Hz still tells each channel from
    // the next. The level of the output plays no part in this check.
    for (int c = 0; c < stride; ++c)
        EXPECT_NEAR(zt::DominantFrequency(f.data(), frames, stride, c, 48000), 1000.0 + 1500 * c, 100)
            << "channel " << c;
}

TEST(XdpcChannels, StridedCallsRefuseChannelsOutsideTheFrameAndRespectTheOutput) {
    // 64 frames of 4 channels, which is two blocks for any stream taken from them.
    std::vector<int32_t> in(64 * 4, 1000 << 8);
    std::vector<uint8_t> out(200);
    xt::EncoderPtr stereo(XdpcEncoderCreate(2, 24)), mono(XdpcEncoderCreate(1, 24)),
        e16(XdpcEncoderCreate(2, 16));
    EXPECT_EQ(Xdpc24EncodeChannels(in.data(), 64, 4, 3, out.data(), 200, stereo.get()), 0);   // 4-5 of 0-3
    // A negative first channel would address samples before the buffer, so it has to be refused
    // before anything is read.
    EXPECT_EQ(Xdpc24EncodeChannels(in.data(), 64, 4, -1, out.data(), 200, mono.get()), 0);
    EXPECT_EQ(Xdpc24EncodeChannels(in.data(), 64, 4, 0, out.data(), 200, e16.get()), 0);
    // Two mono blocks need 46 bytes and 44 are offered, so the encoder stops after the first 23
    // and does not write part of the second. Channel 3 is the last one and still valid for a mono
    // stream.
    EXPECT_EQ(Xdpc24EncodeChannels(in.data(), 64, 4, 3, out.data(), 44, mono.get()),
              23);   // room for one block
    // Channels 2 and 3 are the last pair that fits in a frame of four. The 90 bytes, two blocks of
    // 45, are also the payload of the decoder calls below, so this call has to stay the last one
    // that writes to out.
    EXPECT_EQ(Xdpc24EncodeChannels(in.data(), 64, 4, 2, out.data(), 200, stereo.get()), 90);

    xt::DecoderPtr dec(XdpcDecoderCreate(2, 24));
    // The 7 marks samples that no decoder has touched.
    std::vector<int32_t> o(64 * 4, 7);
    EXPECT_EQ(Xdpc24DecodeChannels(out.data(), 90, o.data(), 64, 4, 3, dec.get()), 0);
    // Room for 40 frames holds one block of 32 but not two, although the payload has both.
    EXPECT_EQ(Xdpc24DecodeChannels(out.data(), 90, o.data(), 40, 4, 2, dec.get()), 32);   // one block fits
    // Channels 0 and 1 lie outside the stream and must keep their marker in each frame, both after
    // the refused call and after the one that decoded a block.
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(o[static_cast<size_t>(i) * 4], 7);
        EXPECT_EQ(o[static_cast<size_t>(i) * 4 + 1], 7);
    }
}

// --- the voice decimator -----------------------------------------------------------

TEST(XdpcVoiceDecimator, TapsFollowTheWindowedSincAndPassTheVoiceBandOnly) {
    // Recomputed from the formula; the centre tap is its limit 0.2 x 32767.
    xt::EncoderPtr enc(XdpcsEncoderCreate());
    // 135 inputs give 27 outputs at one in five.
    std::vector<int32_t> impulse(135, 0);
    impulse[0] = 0x40000000;   // 16384 after rounding to 16 bits
    std::vector<int16_t> out(27);
    ASSERT_EQ(XdpcsDecimate(impulse.data(), 135, out.data(), 27, enc.get()), 27);
    // The impulse reaches the outputs at input positions 4, 9, ...: taps 4, 9, 14, ...
    // counted from the newest, which the filter's symmetry makes the same from the oldest.
    for (int j = 0; j < 5; ++j) {
        // Converts the position in the 27-tap filter to the distance from its centre: positions 4,
        // 9, 14, 19 and 24 become k = -9, -4, 1, 6 and 11.
        const int k = 4 + 5 * j - 13;
        // The tap is cut towards zero, not rounded, and k = 0 is taken apart because the formula
        // would divide by zero there.
        const double t = k == 0 ? std::trunc(0.2 * 32767)
                                : std::trunc((0.5 + 0.5 * std::cos(2 * M_PI * k / 27)) * 32767 *
                                             std::sin(2 * M_PI * 0.1 * k) / (M_PI * k));
        // Rounds as the filter does, by adding half and flooring. For k = 6 the tap is -599, so
        // the output is (2 x 16384 x -599 + 32768) / 65536 = -299.
        EXPECT_EQ(out[j], std::lround(std::floor((2 * 16384.0 * t + 32768) / 65536))) << "tap " << k;
    }
    // The sixth output would need position 29, past the last of the 27 taps, so the impulse has
    // left the filter and the rest must be exactly zero.
    for (int j = 5; j < 27; ++j) EXPECT_EQ(out[j], 0) << "output " << j;

    // Pass band and stop band, measured on the 9600 Hz output.
    struct Case {
        double hz;
        double minDb, maxDb;
    };
    // The three high tones lie above half the output rate and would fold into the voice band: 8000
    // Hz to 1600, 12000 to 2400 and 20000 to 800. Just the filter keeps them out. A minimum of
    // -300 dB means there is no lower bound.
    for (const Case& c : {Case{1000, -0.6, 0.3}, Case{3000, -1.5, 0}, Case{8000, -300, -40},
                          Case{12000, -300, -45}, Case{20000, -300, -45}}) {
        SCOPED_TRACE(c.hz);
        xt::EncoderPtr e(XdpcsEncoderCreate());
        const auto in = zt::ToInt32(zt::Tone(48000, 1, 1.0, c.hz, -6), 16);
        std::vector<int16_t> o(in.size() / 5);
        const int n = XdpcsDecimate(in.data(), static_cast<int>(in.size()), o.data(),
                                    static_cast<int>(o.size()), e.get());
        ASSERT_EQ(n, 9600);
        // Drops the first 100 outputs, where the filter is still filling up; its 27 taps span
        // fewer than six outputs.
        const auto f = zt::FromInt16(std::vector<int16_t>(o.begin() + 100, o.end()));
        // Adding 6 takes out the tone's own level of -6 dBFS, which leaves the gain of the filter.
        const double db = zt::RmsDbfs(f.data(), f.size(), 1, 0) + 6;
        EXPECT_GE(db, c.minDb);
        EXPECT_LE(db, c.maxDb);
    }
}

// --- round trip quality ------------------------------------------------------------

struct Member {
    const char* form;
    const char* label;
};
// The voice form is left out: it runs at 9600 Hz and has its own test and limits below.
const Member kMembers[] = {
    {"m16", "XDPC mono"}, {"s16", "XDPC stereo"}, {"m24", "XDPC-24 mono"}, {"s24", "XDPC-24 stereo"}};

// The coder's input of a chunk: 24-bit values in 32 bits for the 24-bit forms, 16-bit
// values otherwise.
std::vector<int32_t> CoderSamples(const Form& f, const std::vector<float>& chunk) {
    if (f.bits == 24) return zt::ToInt32(chunk, 24);
    const auto v = zt::ToInt16(chunk);
    return std::vector<int32_t>(v.begin(), v.end());
}

// Codes in calls of 512 frames as the sender does, decodes packet by packet.
std::vector<float> RoundTrip(const Form& f, const std::vector<float>& in) {
    auto enc = xt::MakeEncoder(f);
    auto dec = xt::MakeDecoder(f);
    // Samples per call, not frames. 512 frames are 16 blocks of 32 for the forms listed above, so
    // the coder drops nothing inside a call.
    const size_t call = static_cast<size_t>(f.voice ? 192 : 512 * f.channels);
    std::vector<float> out;
    // A last part shorter than a call is left out, so the result can be shorter than the input:
    // one second at 48000 Hz gives 93 calls, or 47616 frames. Code that compares the two must go
    // by the output's length.
    for (size_t at = 0; at + call <= in.size(); at += call) {
        const std::vector<float> chunk(in.begin() + static_cast<long>(at),
                                       in.begin() + static_cast<long>(at + call));
        for (int32_t v : xt::Decode(f, dec.get(), xt::Encode(f, enc.get(), CoderSamples(f, chunk))))
            out.push_back(f.bits == 24 ? static_cast<float>(v / (16.0 * 8388608.0))
                                       : static_cast<float>(v / 32768.0));
    }
    return out;
}

// Signal against error, the reference being the input through the decoder's one-pole
// smoothing (coefficient 215/256, voice 255/256), which the coder applies by design.
double NoiseSnrDb(const std::vector<float>& in, const std::vector<float>& out, int channels, double coef) {
    double sig = 0, err = 0;
    for (int c = 0; c < channels; ++c) {
        double u = 0;
        for (size_t i = 0; i * channels + c < out.size(); ++i) {
            // Runs the input through the same smoothing as the decoder, so the delay and loss of
            // that filter do not count as coding error.
            u += coef * (in[i * channels + c] - u);
            // The first 256 frames are left out of both sums, but the filter above still has to
            // run over them to be settled when the measurement starts.
            if (i < 256) continue;
            const double e = out[i * channels + c] - u;
            sig += u * u;
            err += e * e;
        }
    }
    // Signal and error are summed over the channels before the ratio is taken, so this is one
    // figure for the stream and not an average of decibels.
    return 10 * std::log10(sig / err);
}

// Puts each figure into the test's XML result as well as on the console, so the minima can be
// compared with real measurements when the coder changes.
void Report(const std::string& what, double db) {
    ::testing::Test::RecordProperty(what, std::to_string(db));
    std::printf("  %-44s %6.1f dB\n", what.c_str(), db);
}

// Noise through a one-pole low-pass at cornerHz: a spectrum nearer programme material.
std::vector<float> LowPassed(std::vector<float> x, int channels, int rate, double cornerHz) {
    // The one-pole coefficient for the corner frequency: 2000 Hz at 48000 Hz gives 1 -
    // exp(-0.262), about 0.23.
    const double a = 1 - std::exp(-2 * M_PI * cornerHz / rate);
    for (int c = 0; c < channels; ++c) {
        // Each channel starts with its own filter state, and the step by channels keeps the
        // interleaved samples of the others out of it.
        double u = 0;
        for (size_t i = c; i < x.size(); i += channels) x[i] = static_cast<float>(u += a * (x[i] - u));
    }
    return x;
}

TEST(XdpcQuality, RoundTripSnrOnSinesAndNoise) {
    // Minima a little under the measured figures (in the comments). The error feedback
    // shapes the coding noise towards high frequencies by design, so white noise and
    // high tones measure far lower than programme-like material.
    struct Limit {
        // One row for each sample rate, the limits in dB. The same row applies to the four forms,
        // so it has to suit the weakest of them.
        int rate;
        double sine1k, sine5k, white, lowPassed;
    };
    const Limit limits[] = {
        {44100, 53, 26.5, 6, 13.5},   // 54.9, 28.3, 6.8, 14.9
        {48000, 54, 28, 6, 14},   // 56.1, 29.9, 6.8, 15.3
        {96000, 62, 40, 6, 17},   // 64.6, 42.2, 6.8, 18.6
    };
    for (const Member& m : kMembers) {
        const Form& f = FormNamed(m.form);
        for (const Limit& lim : limits) {
            const int rate = lim.rate;
            const std::string tag = std::string(m.label) + " " + std::to_string(rate);
            SCOPED_TRACE(tag);
            for (auto [hz, min] : {std::pair{1000.0, lim.sine1k}, std::pair{5000.0, lim.sine5k}}) {
                const auto in = zt::Tone(rate, f.channels, 1.0, hz, -6);
                const auto out = RoundTrip(f, in);
                // Makes sure a real signal came back before it is measured, since a few stray
                // samples would give a meaningless ratio.
                ASSERT_GT(out.size(), in.size() / 2);
                const size_t frames = out.size() / f.channels;
                for (int c = 0; c < f.channels; ++c) {
                    // Each channel has to reach the minimum, though just the first one is
                    // reported.
                    const double snr = zt::SnrDb(out.data(), frames, f.channels, c, rate, hz);
                    if (c == 0)
                        Report(tag + " sine " + std::to_string(static_cast<int>(hz)) + " Hz -6 dBFS", snr);
                    EXPECT_GT(snr, min) << "channel " << c << ", " << hz << " Hz";
                }
            }
            const auto white = zt::Noise(rate, f.channels, 1.0, -12, 7);
            // The coefficient must match the decoder's smoothing. 215/256 is right for the four
            // forms in this loop, while the voice test passes 255/256.
            const double snrWhite = NoiseSnrDb(white, RoundTrip(f, white), f.channels, 215.0 / 256);
            Report(tag + " white noise -12 dBFS", snrWhite);
            EXPECT_GT(snrWhite, lim.white);
            // The low-pass takes away most of the power: at 48000 Hz about 0.13 of white noise is
            // left, or -9 dB. Starting from -3 dBFS, the signal ends near the -12 dBFS of the
            // white noise above.
            const auto low = LowPassed(zt::Noise(rate, f.channels, 1.0, -3, 8), f.channels, rate, 2000);
            const double snrLow = NoiseSnrDb(low, RoundTrip(f, low), f.channels, 215.0 / 256);
            Report(tag + " noise low-passed at 2 kHz", snrLow);
            EXPECT_GT(snrLow, lim.lowPassed);
        }
    }
}

TEST(XdpcQuality, VoiceRoundTripThroughTheDecimator) {
    // 48 kHz in, decimated to 9600 Hz, coded, decoded: measured at 9600 Hz.
    const Form& f = FormNamed("voice");
    // Minima under the measured 54.7, 34.6 and 17.2 dB.
    for (auto [hz, min] : {std::pair{300.0, 52.0}, std::pair{1000.0, 32.0}, std::pair{3000.0, 15.0}}) {
        const auto in48 = zt::ToInt32(zt::Tone(48000, 1, 1.0, hz, -6), 16);
        // One voice encoder serves both steps: it holds the decimator's state and the coder's, so
        // it has to last for the whole tone.
        xt::EncoderPtr enc(XdpcsEncoderCreate());
        xt::DecoderPtr dec(XdpcsDecoderCreate());
        std::vector<float> out;
        for (size_t at = 0; at + 960 <= in48.size(); at += 960) {   // the sender's frame
            // Holds the 192 decimated samples first and then, after the in-place coding, the 128
            // coded bytes at its start. 960 inputs divided by 5 fill it exactly.
            int16_t low[192];
            ASSERT_EQ(XdpcsDecimate(in48.data() + at, 960, low, 192, enc.get()), 192);
            const int bytes = XdpcsEncode(low, 192, enc.get());
            ASSERT_EQ(bytes, 128);
            int16_t back[192];
            ASSERT_EQ(XdpcsDecode(reinterpret_cast<const uint8_t*>(low), bytes, back, 192, dec.get()), 192);
            for (int16_t v : back) out.push_back(static_cast<float>(v / 32768.0));
        }
        // Leaves out the first 96 samples, 10 ms at 9600 Hz, while the filters of the decimator
        // and the decoder settle.
        const double snr = zt::SnrDb(out.data() + 96, out.size() - 96, 1, 0, 9600, hz);
        Report("XDPC-s 48000 via 9600 sine " + std::to_string(static_cast<int>(hz)) + " Hz -6 dBFS", snr);
        EXPECT_GT(snr, min);
    }
    // This noise is made at 9600 Hz and skips the decimator, so the figure belongs to the coder
    // alone.
    const auto noise = zt::Noise(9600, 1, 2.0, -12, 3);
    const double snr = NoiseSnrDb(noise, RoundTrip(f, noise), 1, 255.0 / 256);
    Report("XDPC-s 9600 white noise -12 dBFS", snr);
    EXPECT_GT(snr, 8.5);   // measured 9.9
}

// The peak at -90 dBFS is about 1 in 16-bit steps, so such a sample is -1, 0 or 1. In 24-bit steps
// it is about 265.
TEST(XdpcQuality, The24BitFormsKeepQuietSignalsThe16BitFormsCannotCarry) {
    // At -90 dBFS a 16-bit sample holds barely one bit of the tone; the 24-bit forms
    // code it like any other level.
    for (const Member& m : kMembers) {
        const Form& f = FormNamed(m.form);
        const auto in = zt::Tone(48000, f.channels, 1.0, 1000, -90);
        const auto out = RoundTrip(f, in);
        const double snr = zt::SnrDb(out.data(), out.size() / f.channels, f.channels, 0, 48000, 1000);
        Report(std::string(m.label) + " 48000 sine 1000 Hz -90 dBFS", snr);
        // The upper bound for the 16-bit forms confirms that the level is really below what they
        // can carry; without it, good 24-bit figures would say little.
        if (f.bits == 24) EXPECT_GT(snr, 42);   // measured 45.5
        else EXPECT_LT(snr, 20);
    }
}

TEST(XdpcState, ALostPacketCostsOnlyItsOwnBlocks) {
    // The decoder skips one packet; its filters run on. Every block starts from an
    // absolute value, so the output rejoins the undamaged stream as fast as the
    // de-emphasis forgets (7/8 per sample): -40 dB after a block, nothing a packet on.
    for (const Form& f : xt::Forms()) {
        SCOPED_TRACE(f.name);
        const int packetSamples = f.voice ? 192 : 512 * f.channels;
        // 0.2 s make 18 packets of 512 frames at 48000 Hz, or 10 voice packets of 192 at 9600 Hz,
        // enough to see several packets after the loss.
        std::vector<float> tone = zt::Tone(f.voice ? 9600 : 48000, f.channels, 0.2, 700, -10);
        auto enc = xt::MakeEncoder(f);
        std::vector<std::vector<uint8_t>> packets;
        for (size_t at = 0; at + packetSamples <= tone.size(); at += packetSamples) {
            const std::vector<float> chunk(tone.begin() + static_cast<long>(at),
                                           tone.begin() + static_cast<long>(at) + packetSamples);
            packets.push_back(xt::Encode(f, enc.get(), CoderSamples(f, chunk)));
        }
        ASSERT_GE(packets.size(), 6u);
        // whole decodes the complete stream as the reference, damaged misses one packet. Both must
        // be fresh so that they agree exactly up to the loss.
        auto whole = xt::MakeDecoder(f);
        auto damaged = xt::MakeDecoder(f);
        const double full = f.bits == 24 ? 16.0 * 8388608.0 : 32768.0;
        for (size_t k = 0; k < packets.size(); ++k) {
            // The reference has to decode the lost packet too, so this call stands before the
            // skip; otherwise both decoders would miss it and agree trivially.
            const auto a = xt::Decode(f, whole.get(), packets[k]);
            if (k == 3) continue;   // lost
            const auto b = xt::Decode(f, damaged.get(), packets[k]);
            if (k < 3) {
                EXPECT_EQ(a, b);
                continue;
            }
            double late = 0;
            // In the packet right after the loss the first block is left out. Over 32 samples a
            // factor of 7/8 shrinks the leftover difference to about 0.014 of its start, and later
            // packets are compared from their first sample.
            for (size_t i = k == 4 ? static_cast<size_t>(f.blockSamples) : 0; i < a.size(); ++i)
                late = std::max(late, std::abs(a[i] - b[i]) / full);
            EXPECT_LT(late, k == 4 ? 1e-2 : 1e-4) << "packet " << k;
        }
    }
}

// --- hostile input -----------------------------------------------------------------

TEST(XdpcHostile, MutatedPayloadsNeverReadOrWriteOutOfBounds) {
    xt::Rng rng(20261215);
    for (const Form& f : xt::Forms()) {
        SCOPED_TRACE(f.name);
        auto enc = xt::MakeEncoder(f);
        std::vector<int32_t> seedSignal(12 * f.blockSamples);
        for (size_t i = 0; i < seedSignal.size(); ++i)
            seedSignal[i] = static_cast<int32_t>((f.bits == 24 ? 1.5e9 : 22000.0) *
                                                 std::sin(static_cast<double>(i) * 0.03));
        const auto base = xt::Encode(f, enc.get(), seedSignal);
        // One decoder takes the 3000 payloads of a form in turn, so extreme filter values left by
        // one payload are the starting point of the next.
        auto dec = xt::MakeDecoder(f);
        for (int iter = 0; iter < 3000; ++iter) {
            std::vector<uint8_t> p = base;
            switch (rng.Next() % 5) {
            case 0:   // bit flips
                // One to eight flips at random places; two may hit the same bit and cancel out.
                for (int k = 1 + rng.Next() % 8; k > 0; --k)
                    p[rng.Next() % p.size()] ^= static_cast<uint8_t>(1u << (rng.Next() % 8));
                break;
            case 1:   // extreme bytes
                for (int k = 1 + rng.Next() % 16; k > 0; --k)
                    p[rng.Next() % p.size()] = (rng.Next() & 1) ? 0x7F : 0x80;
                break;
            case 2:   // cut anywhere
                // The + 1 lets the payload keep its full length, and the other end of the range is
                // an empty one.
                p.resize(rng.Next() % (p.size() + 1));
                break;
            case 3:   // random tail or a datagram of anything
                // From 0 to 2999 bytes. When the payload ends up longer than half of the coded
                // signal, the part from there on is random and the blocks before it stay as coded.
                p.resize(rng.Next() % 3000);
                for (size_t i = base.size() / 2; i < p.size(); ++i) p[i] = static_cast<uint8_t>(rng.Next());
                break;
            default:   // shifted by a few bytes: blocks read out of step
                // Removes at least 1 byte and at most one less than a block, so the rest can never
                // line up with the block borders again.
                p.erase(p.begin(), p.begin() + static_cast<long>(1 + rng.Next() % (f.blockBytes - 1)));
                break;
            }
            // Exactly sized copies so that the sanitizer sees any stray access.
            std::vector<uint8_t> payload(p);
            const int len = static_cast<int>(payload.size());
            // From no room to one sample more than the whole blocks need. For s24 with 100 bytes
            // that is two blocks or 128 samples, so the capacity runs from 0 to 129.
            const int capacity = static_cast<int>(rng.Next() % (len / f.blockBytes * f.blockSamples + 2));
            // An empty payload is passed as null with length 0, a case the decoder has to answer
            // with no output.
            const uint8_t* data = payload.empty() ? nullptr : payload.data();
            int r;
            if (f.bits == 24) {
                std::vector<int32_t> out(static_cast<size_t>(capacity));
                r = Xdpc24Decode(data, len, out.data(), capacity, dec.get());
                for (int i = 0; i < r * f.channels; ++i) ASSERT_LE(std::abs(out[i]), 0x7FFF000);
            } else {
                std::vector<int16_t> out(static_cast<size_t>(capacity));
                r = f.voice ? XdpcsDecode(data, len, out.data(), capacity, dec.get())
                            : XdpcDecode(data, len, out.data(), capacity, dec.get());
            }
            // What one block adds to the result: samples for voice, frames per channel for the
            // other forms. The four checks below demand whole blocks that fit the output and that
            // the payload really held.
            const int perBlockOut = f.voice ? f.blockSamples : f.blockSamples / f.channels;
            ASSERT_GE(r, 0);
            ASSERT_EQ(r % perBlockOut, 0);
            ASSERT_LE(r * (f.voice ? 1 : f.channels), capacity);
            ASSERT_LE(r / perBlockOut, len / f.blockBytes);
        }
        // The decoder still decodes silence to silence after all that, once its filters
        // settle: the de-emphasis may keep a remainder below its divisor, at most 7 of the
        // 24-bit value.
        auto qenc = xt::MakeEncoder(f);
        // Coded by a new encoder, because enc still carries state from the seed signal and its
        // next blocks need not be pure silence.
        const auto silent = xt::Encode(f, qenc.get(), std::vector<int32_t>(40 * f.blockSamples, 0));
        const auto out = xt::Decode(f, dec.get(), silent);
        // For the 24-bit forms a leftover of 7 in the 24-bit value appears as 7 x 16 = 112 in the
        // output; the 16-bit forms must reach exactly zero. Just the last sample is checked, after
        // 40 blocks of settling.
        EXPECT_LE(std::abs(out.back()), f.bits == 24 ? 16 * 7 : 0);
    }
}

TEST(XdpcHostile, EncodersTakeAnyInputWithoutOverflow) {
    // Full-range noise, extremes and squares under the undefined-behaviour sanitizer;
    // every block keeps its size and decodes.
    xt::Rng rng(4242);
    for (const Form& f : xt::Forms()) {
        SCOPED_TRACE(f.name);
        // The pair lasts for 200 calls, so the error carried from full-scale blocks meets further
        // extreme input, which is where sums could grow beyond their type.
        auto enc = xt::MakeEncoder(f);
        auto dec = xt::MakeDecoder(f);
        for (int call = 0; call < 200; ++call) {
            std::vector<int32_t> s(8 * f.blockSamples);
            // Cycles through four kinds: random words, random extremes, squares whose half period
            // is 1 to 7 samples, and a mix of 0 and INT32_MIN.
            const int kind = call % 4;
            for (size_t i = 0; i < s.size(); ++i) {
                const uint32_t r = rng.Next();
                int32_t v = kind == 0   ? static_cast<int32_t>(r)
                            : kind == 1 ? ((r & 1) ? INT32_MAX : INT32_MIN)
                            : kind == 2 ? ((i / (1 + call % 7)) & 1 ? INT32_MAX : INT32_MIN)
                                        : static_cast<int32_t>(r & 0x80000000u);
                // The shift keeps the sign, so the extremes turn into the 16-bit ones: INT32_MIN
                // becomes -32768 and INT32_MAX becomes 32767.
                if (f.bits == 16) v >>= 16;
                s[i] = v;
            }
            const auto coded = xt::Encode(f, enc.get(), s);
            ASSERT_EQ(coded.size(), 8u * f.blockBytes);
            // The decoder must return as many samples as went in, which shows that no block was
            // refused or cut short.
            ASSERT_EQ(xt::Decode(f, dec.get(), coded).size(), s.size());
        }
    }
}

}   // namespace
