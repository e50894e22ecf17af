// G.711 and G.722 at the 48 kHz network rate.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "codec_test_util.h"
#include "codecs/telephone.h"
#include "tone.h"

namespace {

// The numbers are the law argument of the G.711 calls, so they cannot be renumbered here alone;
// the in-place test passes its loop index 0 and 1 directly.
constexpr int kALaw = 0, kMuLaw = 1;

// Six samples at 48 kHz become one 8 kHz code, so 960 samples give 160 bytes. One encoder serves
// all packets, as in a running stream. A remainder shorter than 960 samples is not coded and
// leaves zero bytes at the end.
std::vector<uint8_t> EncodeG711(int law, const std::vector<int32_t>& in) {
    G711Encoder* encoder = G711EncoderCreate();
    std::vector<uint8_t> out(in.size() / 6);
    for (size_t pos = 0; pos + 960 <= in.size(); pos += 960)
        EXPECT_EQ(G711Encode(law, in.data() + pos, 960, out.data() + pos / 6, encoder), 160);
    TelephoneEncoderFree(encoder);
    return out;
}

// The ratio is again six samples per byte, though G.722 runs at 16 kHz: 960 samples become 320,
// and each byte codes two of them.
std::vector<uint8_t> EncodeG722(const std::vector<int32_t>& in) {
    G722Encoder* encoder = G722EncoderCreate();
    std::vector<uint8_t> out(in.size() / 6);
    for (size_t pos = 0; pos + 960 <= in.size(); pos += 960)
        EXPECT_EQ(G722Encode(in.data() + pos, 960, out.data() + pos / 6, encoder), 160);
    TelephoneEncoderFree(encoder);
    return out;
}

// Each byte gives two 16 kHz samples, hence the doubled output position. The decoder is kept
// across packets because its state adapts to what came before.
std::vector<float> DecodeG722(const std::vector<uint8_t>& payload) {
    G722Decoder* decoder = G722DecoderCreate();
    std::vector<int32_t> out(payload.size() * 2);
    for (size_t pos = 0; pos + 160 <= payload.size(); pos += 160)
        EXPECT_EQ(G722Decode(out.data() + 2 * pos, payload.data() + pos, 160, decoder), 320);
    G722DecoderFree(decoder);
    return ct::FromTop16(out.data(), out.size());
}

// Takes the whole payload in one call without a decoder object, because each G.711 code expands on
// its own to one sample.
std::vector<float> DecodeG711(int law, const std::vector<uint8_t>& payload) {
    std::vector<int32_t> out(payload.size());
    EXPECT_EQ(G711Decode(out.data(), payload.data(), static_cast<int>(payload.size()), law),
              static_cast<int>(payload.size()));
    return ct::FromTop16(out.data(), out.size());
}

// Zero is 0x00 inverted to 0xFF in mu-law, and 0x80 XOR 0x55 = 0xD5 in A-law. The decimator must
// return exact zeros as well, since a sample of -1 would already code as 0x7F or 0x55.
TEST(G711, SilenceCodes) {
    const std::vector<int32_t> silence(960, 0);
    for (uint8_t b : EncodeG711(kMuLaw, silence)) ASSERT_EQ(b, 0xFF);
    for (uint8_t b : EncodeG711(kALaw, silence)) ASSERT_EQ(b, 0xD5);
    EXPECT_EQ(EncodeG711(kMuLaw, silence).size(), 160u);
}

TEST(G711, CompressorFollowsTheReferenceSignRule) {
    // The value is on the 16-bit scale but held in 32 bits, so that inputs beyond the range can be
    // tested.
    struct Case {
        int law;
        int32_t value;
        uint8_t code;
    };
    // A negative value x is coded from -x - 1. For -31612 that is 31611; with the mu-law bias of
    // 132 it makes 31743, one below the step at 31744, hence 0x01 and not 0x00. In A-law -16
    // becomes 15 and stays in the lowest step, while -17 becomes 16 and moves up one. Values out
    // of range are clamped: 65536 gives the code of 32767, where cutting it to 16 bits would give
    // that of 0.
    const Case cases[] = {
        {kMuLaw, -31612, 0x01},   // coded from 31611, not from 31612 (which gives 0x00)
        {kMuLaw, 0, 0xFF},      {kMuLaw, -1, 0x7F},     {kMuLaw, 32767, 0x80},  {kMuLaw, -32768, 0x00},
        {kMuLaw, 40000, 0x80},  {kMuLaw, -70000, 0x00}, {kALaw, 0, 0xD5},       {kALaw, -1, 0x55},
        {kALaw, 15, 0xD5},      {kALaw, -16, 0x55},     {kALaw, -17, 0x54},     {kALaw, 32767, 0xAA},
        {kALaw, -32768, 0x2A},  {kALaw, 65536, 0xAA},   {kALaw, -100000, 0x2A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G711CompressSample(c.law, c.value), c.code) << c.law << " " << c.value;
}

// Expanding must land inside the step that compresses back to the same code; otherwise each
// further coding of the same audio would shift it.
TEST(G711, EveryCodeSurvivesExpandAndCompress) {
    for (int code = 0; code < 256; code++) {
        const uint8_t b = static_cast<uint8_t>(code);
        EXPECT_EQ(G711CompressSample(kALaw, G711ExpandSample(kALaw, b)), b) << code;
        // mu-law has two zeros; the negative one comes back as the positive one.
        const uint8_t mu = G711CompressSample(kMuLaw, G711ExpandSample(kMuLaw, b));
        EXPECT_EQ(mu, code == 0x7F ? 0xFF : b) << code;
    }
    std::vector<int32_t> out(256);
    std::vector<uint8_t> codes(256);
    for (int i = 0; i < 256; i++) codes[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(G711Decode(out.data(), codes.data(), 256, kMuLaw), 256);
    // The decoder puts the 16-bit value in the top half of a 32-bit sample. The largest mu-law
    // value is 32124 and the largest A-law value 32256, so both products still fit. A-law has no
    // zero: its smallest values are 8 and -8.
    EXPECT_EQ(out[0x00], -32124 * 65536);
    EXPECT_EQ(out[0x80], 32124 * 65536);
    ASSERT_EQ(G711Decode(out.data(), codes.data(), 256, kALaw), 256);
    EXPECT_EQ(out[0xAA], 32256 * 65536);
    EXPECT_EQ(out[0x55], -8 * 65536);
}

struct ToneCase {
    int law;   // 0 A, 1 mu, 2 G.722
    double freq;
    double minSnrDb;
};

// A tone through the decimator, the coder and the decoder keeps its frequency and level.
TEST(TelephoneCodecs, TonesRoundTrip) {
    // The 6010 Hz tone lies in the upper G.722 band, which has 2 bits per sample against 6 in the
    // lower one, so its limit is much lower.
    const ToneCase cases[] = {
        // 1020 Hz rather than 1000: a tone locked to the 8 kHz grid hides the noise.
        {kALaw, 1020, 35}, {kMuLaw, 1020, 34}, {kALaw, 2980, 35}, {kMuLaw, 300, 36},
        {2, 1020, 44},     {2, 2980, 38},      {2, 6010, 23},
    };
    for (const ToneCase& c : cases) {
        const std::vector<float> x = zt::Tone(48000, 1, 1.0, c.freq, -6);
        const std::vector<int32_t> in = ct::ToTop16(x);
        const int rate = c.law == 2 ? 16000 : 8000;
        const std::vector<float> y =
            c.law == 2 ? DecodeG722(EncodeG722(in)) : DecodeG711(c.law, EncodeG711(c.law, in));
        // One output sample per six inputs for G.711 and one per three for G.722.
        ASSERT_EQ(y.size(), x.size() / (48000 / rate));
        // Leaves out the first tenth of a second, 800 or 1600 samples, so that the start of the
        // filters and of the adaptive coder does not count as noise.
        const size_t skip = rate / 10;
        const double snr = zt::SnrDb(y.data() + skip, y.size() - skip, 1, 0, rate, c.freq);
        const double level = zt::GoertzelDbfs(y.data() + skip, y.size() - skip, 1, 0, rate, c.freq);
        printf("telephone codec %d, %.0f Hz: SNR %.1f dB, level %.2f dBFS\n", c.law, c.freq, snr, level);
        EXPECT_GT(snr, c.minSnrDb) << c.law << " " << c.freq;
        // The noise ratio alone would hardly show a wrong gain, so the level is checked
        // separately.
        EXPECT_NEAR(level, -6, 1.0) << c.law << " " << c.freq;
    }
}

TEST(TelephoneCodecs, DecimatorsRejectWhatWouldAlias) {
    // 6 kHz would fold to 2 kHz at 8 kHz; 11 kHz would fold to 5 kHz at 16 kHz.
    const std::vector<int32_t> in6k = ct::ToTop16(zt::Tone(48000, 1, 1.0, 6000, -6));
    const std::vector<float> g711 = DecodeG711(kMuLaw, EncodeG711(kMuLaw, in6k));
    // The tone goes in at -6, so what remains after the first 800 samples (0.1 s at 8 kHz) is the
    // part the filter let through to fold down.
    EXPECT_LT(zt::RmsDbfs(g711.data() + 800, g711.size() - 800, 1, 0), -40);
    const std::vector<int32_t> in11k = ct::ToTop16(zt::Tone(48000, 1, 1.0, 11000, -6));
    const std::vector<float> g722 = DecodeG722(EncodeG722(in11k));
    EXPECT_LT(zt::RmsDbfs(g722.data() + 1600, g722.size() - 1600, 1, 0), -30);
}

TEST(TelephoneCodecs, PayloadSizesAndInPlaceCoding) {
    const std::vector<int32_t> in = ct::ToTop16(zt::Chirp(48000, 1, 0.2, 100, 7000, -3));
    for (int codec = 0; codec < 3; codec++) {
        // The sender codes in place: bytes land over the samples they came from.
        std::vector<int32_t> buffer(in.begin(), in.begin() + 960);
        // Filled first, from the untouched samples, because coding in place then destroys the
        // start of the buffer. Byte k lies within sample k / 4 but is made from samples near 6 *
        // k, so writing stays behind reading.
        std::vector<uint8_t> separate(160);
        int inPlace = 0, apart = 0;
        if (codec < 2) {
            G711Encoder* a = G711EncoderCreate();
            // Two fresh encoders are needed: a single one would start the second pass with the
            // state of the first, and the bytes could differ for that reason alone.
            G711Encoder* b = G711EncoderCreate();
            apart = G711Encode(codec, buffer.data(), 960, separate.data(), a);
            inPlace = G711Encode(codec, buffer.data(), 960, reinterpret_cast<uint8_t*>(buffer.data()), b);
            TelephoneEncoderFree(a);
            TelephoneEncoderFree(b);
        } else {
            G722Encoder* a = G722EncoderCreate();
            G722Encoder* b = G722EncoderCreate();
            apart = G722Encode(buffer.data(), 960, separate.data(), a);
            inPlace = G722Encode(buffer.data(), 960, reinterpret_cast<uint8_t*>(buffer.data()), b);
            TelephoneEncoderFree(a);
            TelephoneEncoderFree(b);
        }
        ASSERT_EQ(apart, 160);
        ASSERT_EQ(inPlace, 160);
        EXPECT_EQ(std::memcmp(buffer.data(), separate.data(), 160), 0) << codec;
    }
    std::vector<int32_t> out(400);
    const std::vector<uint8_t> payload(160, 0x55);
    EXPECT_EQ(G711Decode(out.data(), payload.data(), 160, kALaw), 160);
    G722Decoder* decoder = G722DecoderCreate();
    EXPECT_EQ(G722Decode(out.data(), payload.data(), 160, decoder), 320);
    // An empty or null payload yields 0 samples and not an error code, so a caller can add up the
    // results.
    EXPECT_EQ(G722Decode(out.data(), payload.data(), 0, decoder), 0);
    EXPECT_EQ(G722Decode(out.data(), nullptr, 160, decoder), 0);
    G722DecoderFree(decoder);
    G711Encoder* encoder = G711EncoderCreate();
    // Seven samples hold one whole group of six, so one code comes out.
    EXPECT_EQ(G711Encode(0, in.data(), 7, reinterpret_cast<uint8_t*>(out.data()), encoder), 1);
    EXPECT_EQ(G711Encode(0, in.data(), 0, reinterpret_cast<uint8_t*>(out.data()), encoder), 0);
    TelephoneEncoderFree(encoder);
}

TEST(G722, ResetRestartsTheDecoder) {
    const std::vector<uint8_t> payload = EncodeG722(ct::ToTop16(zt::Chirp(48000, 1, 0.2, 200, 7000, -6)));
    G722Decoder* decoder = G722DecoderCreate();
    std::vector<int32_t> first(payload.size() * 2), again(payload.size() * 2);
    G722Decode(first.data(), payload.data(), static_cast<int>(payload.size()), decoder);
    // Same bytes, same decoder, no reset: the adapted state from the first pass makes the output
    // differ. Without this step the equality after the reset would prove nothing.
    G722Decode(again.data(), payload.data(), static_cast<int>(payload.size()), decoder);
    EXPECT_NE(first, again);   // the state ran on
    G722DecoderReset(decoder);
    G722Decode(again.data(), payload.data(), static_cast<int>(payload.size()), decoder);
    EXPECT_EQ(first, again);
    G722DecoderFree(decoder);
}

// The helper leaves a remainder below 960 samples uncoded, so the signal must be a whole number of
// packets for the two results to match.
TEST(G722, StateRunsAcrossPackets) {
    // One call over the whole signal and 160-byte packets give the same bytes.
    const std::vector<int32_t> in = ct::ToTop16(zt::Noise(48000, 1, 0.5, -12, 7));
    G722Encoder* encoder = G722EncoderCreate();
    std::vector<uint8_t> whole(in.size() / 6);
    ASSERT_EQ(G722Encode(in.data(), static_cast<int>(in.size()), whole.data(), encoder),
              static_cast<int>(whole.size()));
    TelephoneEncoderFree(encoder);
    EXPECT_EQ(EncodeG722(in), whole);
}

}   // namespace
