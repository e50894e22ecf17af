// Every decoder is handed malformed and random payloads: a bounded, seeded run of
// mutations of valid input. Nothing may crash or touch memory outside its buffers
// (the sanitizers watch), and every result stays within what the interface allows.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "codec_test_util.h"
#include "codecs/codec_adapters.h"
#include "files/mpx_reader.h"
#include "codecs/scrambler.h"
#include "codecs/telephone.h"
#include "tempdir.h"

namespace {

// One mutation of a valid payload: bit flips, a run of random bytes, a cut, a
// repeat, or pure noise of a random length.
std::vector<uint8_t> Mutate(const std::vector<uint8_t>& valid, std::mt19937& rng, size_t maxLength) {
    // Edits go to a copy because the repeat case still reads from valid. The result can be empty
    // (a cut may keep zero bytes) or equal to the input (two flips can hit the same bit), so
    // callers must cope with both. maxLength must not be zero, since the noise case divides by it.
    std::vector<uint8_t> p = valid;
    switch (rng() % 6) {
    case 0:
        for (int i = 0, n = 1 + rng() % 8; i < n && !p.empty(); i++)
            p[rng() % p.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
    case 1:
        if (!p.empty()) {
            const size_t at = rng() % p.size();
            // The bound is drawn afresh on every pass, so the run covers at least one byte and at
            // most 32, with short runs likelier than long ones.
            for (size_t i = at; i < std::min(p.size(), at + 1 + rng() % 32); i++)
                p[i] = static_cast<uint8_t>(rng());
        }
        break;
    case 2: p.resize(p.empty() ? 0 : rng() % p.size()); break;
    case 3:
        // Appends a proper prefix of the valid payload, possibly of zero bytes: 576 bytes grow to
        // at most 1151.
        p.insert(p.end(), valid.begin(), valid.begin() + (valid.empty() ? 0 : rng() % valid.size()));
        break;
    case 4:
        p.assign(1 + rng() % maxLength, 0);
        for (auto& b : p) b = static_cast<uint8_t>(rng());
        break;
    default:
        // Aims at the leading bytes, where headers sit; payloads of four bytes or fewer pass
        // unchanged.
        if (p.size() > 4)
            for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(rng());
        break;
    }
    // Callers copy the result into buffers of maxLength bytes, and a repeat can exceed that.
    if (p.size() > maxLength) p.resize(maxLength);
    return p;
}

constexpr int kRuns = 1500;

TEST(MalformedInput, Opus) {
    std::mt19937 rng(101);
    const std::vector<int32_t> in = ct::ToTop16(ct::TestSignal(48000, 2, 0.5));
    ASSERT_EQ(OpusEncoderInit(48000, 96000, 2, 2), 0);
    std::vector<std::vector<uint8_t>> valid;
    std::vector<uint8_t> out(1500);
    // The samples are interleaved stereo, so half the size counts sample periods. Half a second at
    // 48 kHz is 24000 periods, or 25 packets of 960; a shorter tail would be left out.
    for (size_t f = 0; f + 960 <= in.size() / 2; f += 960) {
        const int n = OpusEncode(in.data() + 2 * f, 960, 2, out.data(), 1500);
        ASSERT_GT(n, 0);
        valid.emplace_back(out.begin(), out.begin() + n);
    }
    OpusEncoderFree();
    // 5760 periods are 120 ms at 48 kHz, the longest an Opus packet can last.
    std::vector<int32_t> pcm(5760 * 2);
    ASSERT_EQ(OpusDecoderInit(valid[0].data(), static_cast<int>(valid[0].size())), 2);
    for (int run = 0; run < kRuns; run++) {
        // The decoder is kept between runs, so each payload also meets whatever state the earlier
        // bad ones left behind.
        const std::vector<uint8_t> p = Mutate(valid[run % valid.size()], rng, 1500);
        const int frames = OpusDecode(pcm.data(), 5760, p.data(), static_cast<int>(p.size()), 2);
        ASSERT_GE(frames, 0);
        ASSERT_LE(frames, 5760);
        // Initialising from a bad packet may fail, hence no lower bound on its result. The valid
        // packet then sets the decoder up again for the next hundred runs.
        if (run % 100 == 0) {
            const int channels = OpusDecoderInit(p.data(), static_cast<int>(p.size()));
            ASSERT_LE(channels, 2);
            ASSERT_GE(OpusDecoderInit(valid[0].data(), static_cast<int>(valid[0].size())), 1);
        }
    }
    OpusDecoderFree();
}

TEST(MalformedInput, AacEveryTransport) {
    struct Stream {
        int profile, transport, frameLength;
    };
    for (const Stream st : {Stream{0, 0, 0}, Stream{2, 0, 0}, Stream{3, 0, 0}, Stream{1, 1, 480},
                            Stream{4, 1, 512}, Stream{0, 2, 0}, Stream{4, 2, 480}}) {
        // Each stream has its own seed, such as 241 for profile 4 over transport 1, so its
        // mutations don't depend on the streams before it.
        std::mt19937 rng(200 + st.profile * 10 + st.transport);
        std::vector<uint8_t> config;
        const int channels = 2;
        const auto packets = ct::EncodeAac(ct::TestSignal(48000, channels, 0.5), 48000, st.profile, channels,
                                           st.profile >= 2 && st.profile != 4 ? 48000 : 128000,
                                           st.frameLength, st.transport == 2, &config);
        ASSERT_FALSE(packets.empty());
        std::string text;
        char hex[3];
        // Two digits and the terminator fill hex exactly. The comma operator keeps the append
        // inside the loop body.
        for (uint8_t b : config) snprintf(hex, sizeof hex, "%02x", b), text += hex;
        ASSERT_EQ(AacDecoderInit(st.transport, st.transport == 2 ? text.c_str() : nullptr), 0);
        const int room = 2048 * 8;
        std::vector<int32_t> pcm(room);
        for (int run = 0; run < kRuns / 3; run++) {
            const std::vector<uint8_t> p = Mutate(packets[run % packets.size()], rng, 6000);
            if (p.empty()) continue;
            const int result = AacDecode(pcm.data(), room, p.data(), static_cast<int>(p.size()), 0);
            ASSERT_GE(result, -3) << st.profile << " " << st.transport;
            int ch = 0, sr = 0, aot = 0, flags = 0, br = 0;
            AacStreamInfo(&ch, &sr, &aot, &flags, &br);
            // The result counts samples per channel while room counts values over all channels:
            // 2048 samples in stereo take 4096 of the 16384. Taking at least one channel keeps the
            // check from becoming empty when none is reported.
            if (result > 0) { ASSERT_LE(result * std::max(ch, 1), room); }
            // Valid data still decodes between the bad.
            if (run % 50 == 49)
                AacDecode(pcm.data(), room, packets[0].data(), static_cast<int>(packets[0].size()), 0);
        }
        AacDecoderFree();
        // Random configurations: refused or accepted, never more.
        for (int run = 0; run < 100; run++) {
            std::string cfg;
            // One to twelve bytes give 2 to 24 hex digits; the mask keeps each byte to the two
            // digits that fit in hex.
            for (int i = 0, n = 1 + rng() % 12; i < n; i++)
                snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(rng() & 0xFF)), cfg += hex;
            const int r = AacDecoderInit(2, cfg.c_str());
            ASSERT_TRUE(r == 0 || r == 1);
            if (r == 0) {
                const std::vector<uint8_t> p = Mutate(packets[0], rng, 2000);
                if (!p.empty()) {
                    ASSERT_GE(AacDecode(pcm.data(), room, p.data(), static_cast<int>(p.size()), 0), -3);
                }
            }
        }
        AacDecoderFree();
    }
}

TEST(MalformedInput, MpegFrames) {
    std::mt19937 rng(303);
    std::vector<int> sizes;
    const std::vector<uint8_t> stream = ct::EncodeMp2(ct::TestSignal(48000, 2, 0.5), 2, 1, 10, &sizes);
    ASSERT_GT(sizes.size(), 10u);
    uint8_t* buffer = MpegFrameBuffer();
    const int capacity = MpegFrameBufferCapacity();
    std::vector<int16_t> pcm(1152 * 2);
    MpegDecoderStart(stream.data());
    for (int run = 0; run < kRuns; run++) {
        // The last frame is left out because each slice also takes the four header bytes of the
        // frame after it.
        const size_t frame = run % (sizes.size() - 1);
        // Frames here are 576 bytes (192 kbit/s at 48 kHz), so frame 2 is the slice from 1152 up
        // to, but not including, 1732.
        const std::vector<uint8_t> valid(stream.begin() + frame * 576,
                                         stream.begin() + (frame + 1) * 576 + 4);
        std::vector<uint8_t> p = Mutate(valid, rng, capacity);
        // MpegFrameLength reads the header from the shared buffer; with fewer than four bytes
        // copied, it would see part of the previous run's header.
        if (p.size() < 4) p.resize(4, 0);
        std::memcpy(buffer, p.data(), p.size());
        const int length = MpegFrameLength();
        // Callers copy a frame only when it and the next header fit; keep to that.
        if (length <= 0 || length + 4 > capacity) continue;
        // Clears what the payload doesn't cover, so the outcome doesn't depend on earlier runs. A
        // frame cut to 100 bytes with its header intact still has length 576, so bytes 100 to 579
        // are zeroed.
        if (static_cast<int>(p.size()) < length + 4) std::memset(buffer + p.size(), 0, length + 4 - p.size());
        const int periods = MpegDecodeFrame(pcm.data());
        ASSERT_GE(periods, 0);
        ASSERT_LE(periods, 1152);
    }
    MpegDecoderFinish();
}

TEST(MalformedInput, TelephonePayloads) {
    std::mt19937 rng(404);
    G722Decoder* decoder = G722DecoderCreate();
    // G.722 yields two samples per byte, so 1500 bytes need 3000 of these places.
    std::vector<int32_t> out(4000);
    for (int run = 0; run < kRuns; run++) {
        std::vector<uint8_t> p(1 + rng() % 1500);
        for (auto& b : p) b = static_cast<uint8_t>(rng());
        ASSERT_EQ(G711Decode(out.data(), p.data(), static_cast<int>(p.size()), run & 1),
                  static_cast<int>(p.size()));
        ASSERT_EQ(G722Decode(out.data(), p.data(), static_cast<int>(p.size()), decoder),
                  static_cast<int>(2 * p.size()));
        // Every G.722 sample is a 15-bit value in the top bits.
        int32_t lowBits = 0;
        // Combining the low 17 bits of all samples lets one assertion cover the whole block.
        for (size_t i = 0; i < 2 * p.size(); i++) lowBits |= out[i] & 0x1FFFF;
        ASSERT_EQ(lowBits, 0);
    }
    G722DecoderFree(decoder);
}

TEST(MalformedInput, MpegFiles) {
    std::mt19937 rng(505);
    zt::TempDir dir;
    std::vector<int> sizes;
    const std::vector<uint8_t> stream = ct::EncodeMp2(ct::TestSignal(48000, 2, 0.3), 2, 1, 10, &sizes);
    const std::string path = dir.File("fuzz.mp2");
    for (int run = 0; run < 150; run++) {
        std::vector<uint8_t> file = stream;
        for (int i = 0, n = 1 + rng() % 6; i < n; i++) {
            // Mutating only the start of the file and splicing it in at a random place scatters
            // intact and damaged headers through the stream.
            const std::vector<uint8_t> head(file.begin(), file.begin() + std::min<size_t>(file.size(), 4096));
            const std::vector<uint8_t> bad = Mutate(head, rng, 8192);
            const size_t at = file.empty() ? 0 : rng() % file.size();
            // Removes half as many bytes as are inserted, so later frames usually shift: 1000 new
            // bytes replace 500. The erase stops at the end of the file, and the position stays
            // valid for the insert.
            file.erase(file.begin() + at, file.begin() + std::min(file.size(), at + bad.size() / 2));
            file.insert(file.begin() + at, bad.begin(), bad.end());
        }
        ASSERT_TRUE(ct::WriteBytes(path, file));
        MpxReader reader;
        MpxOpen(&reader, path.c_str());
        int frames = 0;
        if (reader.channels > 0) {
            // The cap turns a reader that never reaches an end into a failed assertion below
            // instead of a hang.
            while (frames < 1000 && MpxDecodeFrame(&reader)->length > 0) {
                ASSERT_LE(reader.block.length, 1152);
                frames++;
            }
            const int progress = MpxProgress(&reader);
            ASSERT_GE(progress, 0);
            ASSERT_LE(progress, 100);
        }
        ASSERT_LT(frames, 1000);
        MpxClose(&reader);
    }
}

TEST(MalformedInput, ScrambledValues) {
    std::mt19937 rng(606);
    Scrambler s;
    ScramblerInit(&s);
    const uint8_t key[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    ScramblerSetKey(&s, key, 16);
    const uint8_t secret[] = "a stored password";
    const uint8_t* scrambled = ScramblerEncode(&s, secret, sizeof secret - 1);
    // The array is 18 bytes with its terminator. 17 go in and 21 come out, four more than the
    // plain text.
    const std::vector<uint8_t> valid(scrambled, scrambled + sizeof secret + 3);
    // The limit below is 75. About 250 runs are repeats, and one in 21 of those appends nothing,
    // so around 12 unchanged values are expected from them.
    int accepted = 0;
    for (int run = 0; run < kRuns; run++) {
        const std::vector<uint8_t> p = Mutate(valid, rng, 200);
        if (ScramblerDecode(&s, p.data(), static_cast<int>(p.size())) != nullptr) accepted++;
    }
    // Only the unchanged value (some cuts and repeats leave it whole) may pass, and
    // the CRC lets one in 65536 of the rest through.
    EXPECT_LT(accepted, kRuns / 20);
    ScramblerFree(&s);
}

}   // namespace
