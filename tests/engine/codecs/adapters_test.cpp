// The library adapters: each codec codes a multi-tone and decodes it back above a
// measured signal-to-noise floor, and the set-up rules of each adapter hold.
#include <gtest/gtest.h>
#include <twolame.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "codec_test_util.h"
#include "codecs/codec_adapters.h"
#include "tempdir.h"
#include "tone.h"

namespace {

using ct::TestSignal;
using ct::TestTones;

// Measures against the same tone list that TestSignal's input is compared with in these tests. The
// last argument follows the rate, so 48000 Hz gives 12000, the value the eight-channel test passes
// by hand.
double SnrDb(const std::vector<float>& decoded, int channels, int rate) {
    return ct::ToneSnrDb(decoded, channels, rate, TestTones(channels), rate / 4);
}

// ---- Opus ----

struct OpusCase {
    const char* name;
    int flags;   // application in the low bits
    int channels;
    int bitrate;
    int frame;
    double minSnrDb;   // floor: about 4 dB under what the codec was measured to reach
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OpusCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const OpusCase& c, std::ostream* os) { *os << c.name; }

class OpusRoundTrip : public ::testing::TestWithParam<OpusCase> {};

// The Opus calls take no handle, so encoder and decoder are state held behind the adapter. Each
// packet is decoded before the next one is coded, and the decoded blocks are joined in order for a
// single measurement at the end.
TEST_P(OpusRoundTrip, MultiToneSurvives) {
    const OpusCase& c = GetParam();
    const std::vector<float> x = TestSignal(48000, c.channels, 2.0);
    const std::vector<int32_t> in = ct::ToTop16(x);
    ASSERT_EQ(OpusEncoderInit(48000, c.bitrate, c.channels, c.flags), 0);
    std::vector<uint8_t> packet(1500);
    std::vector<float> decoded;
    // 5760 samples per channel is 120 ms at 48 kHz, the longest an Opus packet can last, here with
    // room for two channels.
    std::vector<int32_t> out(5760 * 2);
    bool decoderReady = false;
    // f counts samples per channel, so the offset into the interleaved input is f * channels. A
    // tail shorter than one frame is left out, because the encoder takes whole frames.
    for (size_t f = 0; f + c.frame <= x.size() / c.channels; f += c.frame) {
        const int n = OpusEncode(in.data() + f * c.channels, c.frame, c.channels, packet.data(), 1500);
        ASSERT_GT(n, 0);
        // A packet holding one Opus frame has one leading byte and at most 1275 bytes of frame
        // data, hence 1276, although the buffer offers 1500.
        ASSERT_LE(n, 1276);
        // The decoder is set up from a real packet and answers with the channel count it found
        // there, so it cannot be opened before the first encode.
        if (!decoderReady) {
            ASSERT_EQ(OpusDecoderInit(packet.data(), n), c.channels);
            decoderReady = true;
        }
        const int frames = OpusDecode(out.data(), 5760, packet.data(), n, c.channels);
        ASSERT_EQ(frames, c.frame);
        // OpusDecode returns samples per channel. The block length needs the factor of channels,
        // or half of a stereo frame would be lost.
        const std::vector<float> block = ct::FromTop16(out.data(), static_cast<size_t>(frames) * c.channels);
        decoded.insert(decoded.end(), block.begin(), block.end());
    }
    OpusEncoderFree();
    OpusDecoderFree();
    const double snr = SnrDb(decoded, c.channels, 48000);
    RecordProperty("snr_db", std::to_string(snr));
    printf("SNR %s %.1f dB\n", c.name, snr);
    EXPECT_GT(snr, c.minSnrDb) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Modes, OpusRoundTrip,
                         ::testing::Values(OpusCase{"LowDelayMono64k", 0, 1, 64000, 480, 34},
                                           OpusCase{"VoipMono32k", 1, 1, 32000, 960, 14},
                                           OpusCase{"AudioStereo128k", 2, 2, 128000, 960, 25},
                                           OpusCase{"AudioStereo256k", 3, 2, 256000, 960, 35}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flags word is split by bits: 0x0D is binary 01101, so the low two bits give application 1,
// bit 2 switches DTX on, and the bits from 3 up give a loss of 1.
TEST(OpusAdapter, FlagsSetApplicationDtxAndLoss) {
    // 0x0D: VoIP, DTX on, 1 % expected loss; bit 10 constant bit rate.
    ASSERT_EQ(OpusEncoderInit(48000, 24000, 1, 0x0D | 1024), 0);
    int application = 0, dtx = 0, loss = 0, bitrate = 0;
    ASSERT_EQ(OpusEncoderQuery(&application, &dtx, &loss, &bitrate), 0);
    EXPECT_EQ(application, 2048);   // OPUS_APPLICATION_VOIP
    EXPECT_EQ(dtx, 1);
    EXPECT_EQ(loss, 1);
    EXPECT_EQ(bitrate, 24000);
    // A second init without a free replaces the open encoder. 30 << 3 is 240, which leaves the
    // application and DTX bits at 0 and reads back as a loss of 30.
    ASSERT_EQ(OpusEncoderInit(48000, 64000, 2, 0 | (30 << 3)), 0);
    ASSERT_EQ(OpusEncoderQuery(&application, &dtx, &loss, &bitrate), 0);
    EXPECT_EQ(application, 2051);   // restricted low delay
    EXPECT_EQ(dtx, 0);
    EXPECT_EQ(loss, 30);
    OpusEncoderFree();
    // After the free there is nothing to query, and the call reports that with -1 instead of the
    // last settings.
    EXPECT_EQ(OpusEncoderQuery(&application, &dtx, &loss, &bitrate), -1);
}

// Bit 10 gives packets of one size whatever the signal (constant bit rate); without
// it silence and a full chord code to very different sizes.
TEST(OpusAdapter, ConstantBitRateKeepsEveryPacketTheSameSize) {
    for (int flags : {2 | 1024, 2}) {
        SCOPED_TRACE(flags);
        ASSERT_EQ(OpusEncoderInit(48000, 64000, 1, flags), 0);
        std::vector<int32_t> in(960);
        std::vector<uint8_t> out(1276);
        std::vector<int> sizes;
        // Frames 0 to 24 are silence and 25 to 49 the chord. With the first five sizes left out,
        // 20 silent and 25 loud packets are compared.
        for (int frame = 0; frame < 50; ++frame) {
            for (int i = 0; i < 960; ++i) {
                // Time runs on across frames, so the sines have no phase jump at a frame border
                // that would cost extra bits.
                const double t = (frame * 960 + i) / 48000.0;
                const double loud = frame < 25 ? 0.0 : 0.3;
                // Three sines add up to at most 3, so the division by 3 keeps the peak within 0.3
                // of full scale and the cast cannot overflow.
                in[i] = static_cast<int32_t>(loud *
                                             (std::sin(2 * M_PI * 440 * t) + std::sin(2 * M_PI * 1330 * t) +
                                              std::sin(2 * M_PI * 3710 * t)) *
                                             2147483647.0 / 3);
            }
            const int n = OpusEncode(in.data(), 960, 1, out.data(), 1276);
            ASSERT_GT(n, 0);
            if (frame >= 5) sizes.push_back(n);   // past the encoder's start
        }
        const auto [low, high] = std::minmax_element(sizes.begin(), sizes.end());
        if (flags & 1024) {
            EXPECT_EQ(*low, *high);
            // A 20 ms frame at 64000 bit/s is 1280 bits, so each packet has to be 160 bytes.
            EXPECT_EQ(*low, 64000 * 20 / 1000 / 8);
        } else {
            EXPECT_GT(*high - *low, 40);
        }
    }
    OpusEncoderFree();
}

TEST(OpusAdapter, RefusesWhatDoesNotFit) {
    std::vector<int32_t> in(960 * 2);
    std::vector<uint8_t> out(1500);
    // This call has to come before the first successful init, and it relies on the earlier tests
    // having freed their encoder.
    EXPECT_LT(OpusEncode(in.data(), 960, 1, out.data(), 1500), 0);   // no encoder
    EXPECT_LT(OpusEncoderInit(44000, 64000, 1, 2), 0);   // no such rate
    ASSERT_EQ(OpusEncoderInit(48000, 64000, 1, 2), 0);
    // A refused call must leave the encoder usable: the same input with the right channel count
    // and frame size succeeds just below.
    EXPECT_LT(OpusEncode(in.data(), 960, 2, out.data(), 1500), 0);   // wrong channel count
    EXPECT_LT(OpusEncode(in.data(), 961, 1, out.data(), 1500), 0);   // not an Opus frame size
    const int n = OpusEncode(in.data(), 960, 1, out.data(), 1500);
    ASSERT_GT(n, 0);
    ASSERT_EQ(OpusDecoderInit(out.data(), n), 1);
    std::vector<int32_t> pcm(5760 * 2);
    // Refusals differ by direction: the encoder answers with a negative value, the decoder with 0
    // samples. The same packet is offered three times, and only the call with matching channels
    // and enough room gets its 960 samples.
    EXPECT_EQ(OpusDecode(pcm.data(), 5760, out.data(), n, 2), 0);   // decoder is mono
    EXPECT_EQ(OpusDecode(pcm.data(), 100, out.data(), n, 1), 0);   // 960 frames do not fit
    EXPECT_EQ(OpusDecode(pcm.data(), 5760, out.data(), n, 1), 960);
    EXPECT_LE(OpusDecoderInit(out.data(), 0), 0);
    OpusEncoderFree();
    OpusDecoderFree();
}

// ---- AAC ----

struct AacCase {
    const char* name;
    // As the cases below use it: 0 is LC, 1 LD, 2 HE, 3 HE v2, 4 ELD and 5 ELD v2.
    int profile;
    int channels;
    int bitrate;
    int frameLength;   // 0: the library's
    int transport;   // decoder transport, 2 = raw with the encoder's configuration
    double minSnrDb;
};

void PrintTo(const AacCase& c, std::ostream* os) { *os << c.name; }

class AacRoundTrip : public ::testing::TestWithParam<AacCase> {};

// Raw packets carry no header, so that path decodes packet by packet with the encoder's
// configuration. ADTS (0) and LOAS (1) frame themselves, so their packets are joined into one byte
// stream first.
TEST_P(AacRoundTrip, MultiToneSurvives) {
    const AacCase& c = GetParam();
    const std::vector<float> x = TestSignal(48000, c.channels, 2.0);
    std::vector<uint8_t> config;
    const auto packets =
        ct::EncodeAac(x, 48000, c.profile, c.channels, c.bitrate, c.frameLength, c.transport == 2, &config);
    ASSERT_GT(packets.size(), 50u);
    std::vector<float> decoded;
    int channels = 0, rate = 0;
    if (c.transport == 2) {
        std::string text;
        char hex[3];
        // The adapter takes the configuration as hex text, two digits a byte: 0x11 0x90 becomes
        // "1190". The comma keeps both steps in the loop body, and hex has a third place for the
        // terminator.
        for (uint8_t b : config) snprintf(hex, sizeof hex, "%02X", b), text += hex;
        ASSERT_EQ(AacDecoderInit(2, text.c_str()), 0) << text;
        std::vector<int32_t> pcm(2048 * 8);
        for (const auto& p : packets) {
            const int frames =
                AacDecode(pcm.data(), static_cast<int>(pcm.size()), p.data(), static_cast<int>(p.size()), 0);
            // A packet that yields no samples is skipped instead of failing the test; lost sound
            // would show in the ratio below.
            if (frames <= 0) continue;
            int sr = 0, aot = 0, flags = 0, br = 0;
            // The channel count has to be read before the block is cut out, since AacDecode
            // returns samples per channel.
            AacStreamInfo(&channels, &sr, &aot, &flags, &br);
            rate = sr;
            const auto block = ct::FromTop16(pcm.data(), static_cast<size_t>(frames) * channels);
            decoded.insert(decoded.end(), block.begin(), block.end());
        }
        AacDecoderFree();
    } else {
        std::vector<uint8_t> stream;
        for (const auto& p : packets) stream.insert(stream.end(), p.begin(), p.end());
        decoded = ct::DecodeAacStream(stream, c.transport, 700, &channels, &rate);
    }
    // Both values stay 0 if nothing was decoded, so these checks stop the test before an empty
    // signal is measured.
    ASSERT_EQ(rate, 48000);
    ASSERT_EQ(channels, c.channels);
    const double snr = SnrDb(decoded, c.channels, 48000);
    RecordProperty("snr_db", std::to_string(snr));
    printf("SNR %s %.1f dB\n", c.name, snr);
    EXPECT_GT(snr, c.minSnrDb) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, AacRoundTrip,
    ::testing::Values(AacCase{"LcStereo128kAdts", 0, 2, 128000, 0, 0, 38},
                      AacCase{"LcMono64kRaw", 0, 1, 64000, 0, 2, 38},
                      AacCase{"LdStereo128kLoas", 1, 2, 128000, 480, 1, 33},
                      AacCase{"LdMono64k512Loas", 1, 1, 64000, 512, 1, 26},
                      AacCase{"HeStereo64kAdts", 2, 2, 64000, 0, 0, 38},
                      AacCase{"HeV2Stereo32kAdts", 3, 2, 32000, 0, 0, 18},
                      AacCase{"EldStereo96kLoas", 4, 2, 96000, 480, 1, 14},
                      AacCase{"EldMono48kRaw", 4, 1, 48000, 512, 2, 32},
                      // Parametric (2-1-2) stereo rebuilds the sides from a downmix: each
                      // side carries the other's tones, so its tone-to-rest ratio is low.
                      AacCase{"EldV2Stereo64kLoas", 5, 2, 64000, 512, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AacAdapter, RawConfiguration1190DecodesStereoLc) {
    // "1190": AAC LC, 48000 Hz, 2 channels, given as text the way SDP carries it.
    const std::vector<float> x = TestSignal(48000, 2, 1.5);
    const auto packets = ct::EncodeAac(x, 48000, 0, 2, 128000, 0, true);
    ASSERT_FALSE(packets.empty());
    // The 16 bits 0001000110010000 split into 00010 (object type 2, LC), 0011 (rate index 3, 48000
    // Hz) and 0010 (two channels), with three zero bits left.
    ASSERT_EQ(AacDecoderInit(2, "1190"), 0);
    std::vector<int32_t> pcm(4096);
    std::vector<float> decoded;
    for (const auto& p : packets) {
        const int frames = AacDecode(pcm.data(), 4096, p.data(), static_cast<int>(p.size()), 0);
        ASSERT_EQ(frames, 1024);
        // 1024 samples for each of two channels make 2048 values, half of what pcm can hold.
        const auto block = ct::FromTop16(pcm.data(), 2048);
        decoded.insert(decoded.end(), block.begin(), block.end());
    }
    int channels = 0, rate = 0, aot = 0, flags = 0, bitrate = 0;
    // The stream information belongs to the open decoder, so it is read before the free.
    EXPECT_EQ(AacStreamInfo(&channels, &rate, &aot, &flags, &bitrate), 0);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(aot, 2);
    AacDecoderFree();
    EXPECT_GT(SnrDb(decoded, 2, 48000), 20);
}

TEST(AacAdapter, EncoderChannelCounts) {
    // Eight channels take the 1-2-2-2-1 layout; seven have no layout and fail.
    ASSERT_EQ(AacEncoderInit(48000, 0, 8, 512000, 0, false), 0);
    const uint8_t* asc = nullptr;
    const int ascLength = AacEncoderConfig(&asc);
    ASSERT_GE(ascLength, 2);
    // The top bit of the second byte is still the end of the rate index; the next four are the
    // channel configuration. For LC at 48000 Hz the bytes are 0x11 0xB8: 0xB8 & 0x7F is 0x38, and
    // shifted by 3 that is 7.
    EXPECT_EQ(((asc[1] & 0x7F) >> 3), 7);   // channel configuration 7: 7.1
    std::vector<int16_t> pcm(1024 * 8, 0);
    std::vector<uint8_t> out(16384);
    int bytes = 0;
    // An encoder may take in some input before it gives its first frame, so up to four blocks of
    // silence are offered.
    for (int i = 0; i < 4 && bytes == 0; i++)
        bytes = AacEncode(pcm.data(), static_cast<int>(pcm.size()), out.data(), static_cast<int>(out.size()));
    // An ADTS header without a CRC is 7 bytes, so a longer result holds coded data too.
    EXPECT_GT(bytes, 7);
    EXPECT_EQ(out[0], 0xFF);   // ADTS
    AacEncoderFree();
    for (int channels : {0, 7, 9, 16})
        EXPECT_EQ(AacEncoderInit(48000, 0, channels, 128000, 0, false), 1) << channels;
    EXPECT_EQ(AacEncoderInit(48000, 6, 2, 128000, 0, false), 1);   // no such profile
    EXPECT_EQ(AacEncoderInit(48000, 0, 2, 128000, 480, false), 1);   // LC has no 480 frame
    // With the encoder freed and the later inits refused, no configuration is left. The call also
    // clears the pointer, so asc does not keep pointing at the old bytes.
    EXPECT_EQ(AacEncoderConfig(&asc), 0);
    EXPECT_EQ(asc, nullptr);
    EXPECT_EQ(AacEncode(pcm.data(), 2048, out.data(), 16384), 0);
}

TEST(AacAdapter, EightChannelsRoundTrip) {
    // WAV order 7.1: the fourth channel is the LFE, which only carries low tones.
    std::vector<zt::ToneSpec> tones = ct::TestTones(8);
    // The changed list serves both to make the signal and to measure it. SnrDb would look for the
    // default tones, so ToneSnrDb is called directly.
    for (auto& t : tones)
        if (t.channel == 3) t.freqHz = 70;
    const std::vector<float> x = zt::MultiTone(48000, 8, 2.0, tones);
    const auto packets = ct::EncodeAac(x, 48000, 0, 8, 512000, 0, false);
    ASSERT_GT(packets.size(), 50u);
    std::vector<uint8_t> stream;
    for (const auto& p : packets) stream.insert(stream.end(), p.begin(), p.end());
    int channels = 0, rate = 0;
    const std::vector<float> decoded = ct::DecodeAacStream(stream, 0, 3000, &channels, &rate);
    ASSERT_EQ(channels, 8);
    ASSERT_EQ(rate, 48000);
    const double snr = ct::ToneSnrDb(decoded, 8, 48000, tones, 12000);
    printf("SNR Lc8Channels512k %.1f dB\n", snr);
    EXPECT_GT(snr, 35);
}

// Three kinds of result are told apart: 0 for success, 1 for a configuration text that cannot be
// used, and the transport number itself when that is unknown. Raw transport without a text is
// accepted.
TEST(AacAdapter, DecoderSetUpResults) {
    EXPECT_EQ(AacDecoderInit(0, nullptr), 0);
    EXPECT_EQ(AacDecoderInit(1, nullptr), 0);
    EXPECT_EQ(AacDecoderInit(2, nullptr), 0);
    EXPECT_EQ(AacDecoderInit(5, nullptr), 5);   // unknown transport comes back as it is
    EXPECT_EQ(AacDecoderInit(-1, nullptr), -1);
    // "11G0" has a character that is no hex digit and "119" an odd number of digits. "00" is a
    // single byte, too short for the fields. "FFFF" asks for an explicit 24-bit rate but ends
    // after 16 bits.
    for (const char* bad : {"11G0", "119", "00", "FFFF"}) EXPECT_EQ(AacDecoderInit(2, bad), 1) << bad;
    EXPECT_EQ(AacDecoderInit(2, "1190"), 0);
    AacDecoderFree();
    std::vector<int32_t> pcm(4096);
    const uint8_t data[4] = {1, 2, 3, 4};
    // Without a decoder the result is -1, whereas AacEncode without an encoder gives 0.
    EXPECT_EQ(AacDecode(pcm.data(), 4096, data, 4, 0), -1);   // no decoder
}

TEST(AacAdapter, SeveralFramesInOnePayloadAreAllDecoded) {
    const std::vector<float> x = TestSignal(48000, 2, 1.0);
    const auto packets = ct::EncodeAac(x, 48000, 0, 2, 128000, 0, false);
    ASSERT_GT(packets.size(), 10u);
    ASSERT_EQ(AacDecoderInit(0, nullptr), 0);
    std::vector<int32_t> pcm(2048 * 8);
    // Two ADTS frames aggregated in one payload give two frames of samples.
    for (size_t i = 0; i + 1 < 10; i += 2) {
        // The pairs are packets 0 and 1 up to 8 and 9, in coding order because each frame's output
        // overlaps with the one before. Packets 10 and 11 follow for the check on room.
        std::vector<uint8_t> payload = packets[i];
        payload.insert(payload.end(), packets[i + 1].begin(), packets[i + 1].end());
        EXPECT_EQ(AacDecode(pcm.data(), static_cast<int>(pcm.size()), payload.data(),
                            static_cast<int>(payload.size()), 0),
                  2048);
    }
    // Too little room for the second frame keeps the first.
    std::vector<uint8_t> payload = packets[10];
    payload.insert(payload.end(), packets[11].begin(), packets[11].end());
    // The capacity counts values over both channels while the result counts samples per channel:
    // 2048 values hold one stereo frame of 1024.
    EXPECT_EQ(AacDecode(pcm.data(), 2048, payload.data(), static_cast<int>(payload.size()), 0), 1024);
    AacDecoderFree();
}

// ---- MPEG audio ----

struct Mp2Case {
    const char* name;
    int channels;
    int rateIndex;
    int bitrateIndex;
    int rate;
    // 144 * bitrate / rate rounded down: 144 * 192000 / 48000 is 576, and 144 * 128000 / 44100 is
    // 417.96, so 417.
    int frameBytes;   // without padding
    double minSnrDb;
};

void PrintTo(const Mp2Case& c, std::ostream* os) { *os << c.name; }

class Mp2RoundTrip : public ::testing::TestWithParam<Mp2Case> {};

TEST_P(Mp2RoundTrip, MultiToneSurvives) {
    const Mp2Case& c = GetParam();
    const std::vector<float> x = TestSignal(c.rate, c.channels, 2.0);
    std::vector<int> sizes;
    const std::vector<uint8_t> stream = ct::EncodeMp2(x, c.channels, c.rateIndex, c.bitrateIndex, &sizes);
    ASSERT_GT(sizes.size(), 20u);
    // At 44100 Hz the exact length is no whole number, so the encoder adds a padding byte to some
    // frames to keep the average rate. Both lengths are valid.
    for (int s : sizes) ASSERT_TRUE(s == c.frameBytes || s == c.frameBytes + 1) << s;
    int channels = 0;
    const std::vector<float> decoded = ct::DecodeMpegStream(stream, &channels);
    ASSERT_EQ(channels, c.channels);
    // A Layer II frame holds 1152 samples per channel, so this count shows that the decoder
    // dropped no frame, not even at either end.
    EXPECT_EQ(decoded.size(), sizes.size() * 1152 * c.channels);
    const double snr = SnrDb(decoded, c.channels, c.rate);
    RecordProperty("snr_db", std::to_string(snr));
    printf("SNR %s %.1f dB\n", c.name, snr);
    EXPECT_GT(snr, c.minSnrDb) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rates, Mp2RoundTrip,
                         ::testing::Values(Mp2Case{"Stereo48k192k", 2, 1, 10, 48000, 576, 58},
                                           Mp2Case{"Stereo48k384k", 2, 1, 14, 48000, 1152, 72},
                                           Mp2Case{"Mono44k128k", 1, 0, 8, 44100, 417, 72},
                                           Mp2Case{"Stereo32k256k", 2, 2, 12, 32000, 1152, 63},
                                           Mp2Case{"Mpeg2Stereo24k96k", 2, 4, 10, 24000, 576, 43},
                                           Mp2Case{"Mpeg2Mono16k64k", 1, 5, 8, 16000, 576, 29}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mp2Encoder, RefusesBadSettings) {
    // Rate indices end at 5. Bit-rate index 0 means free format in the header and 15 is forbidden,
    // which leaves 1 to 14.
    EXPECT_NE(Mp2EncoderInit(6, 10, 1), 0);
    EXPECT_NE(Mp2EncoderInit(1, 0, 1), 0);
    EXPECT_NE(Mp2EncoderInit(1, 15, 1), 0);
    std::vector<int16_t> pcm(1152);
    std::vector<uint8_t> out(4096);
    EXPECT_EQ(Mp2EncodeFrame(pcm.data(), pcm.data(), out.data(), 4096), 0);   // none open
    ASSERT_EQ(Mp2EncoderInit(1, 10, 1), 0);
    // The third init argument chooses the mode: 1 is stereo, 2 dual channel and 0 mono. Only mono
    // may leave out the right side, as the 24 kHz call below does.
    EXPECT_EQ(Mp2EncodeFrame(pcm.data(), nullptr, out.data(), 4096), 0);   // stereo needs right
    EXPECT_EQ(Mp2EncodeFrame(pcm.data(), pcm.data(), out.data(), 100), 0);   // no room
    EXPECT_EQ(Mp2EncodeFrame(pcm.data(), pcm.data(), out.data(), 4096), 576);
    EXPECT_EQ(out[0], 0xFF);
    // 0xFD is binary 11111101: three sync bits, 11 for MPEG-1, 10 for Layer II, and a last bit of
    // 1 for no CRC.
    EXPECT_EQ(out[1], 0xFD);   // MPEG-1 Layer II, no CRC
    // 0xA4 is binary 10100100: bit-rate index 10, rate index 01, then a padding bit of 0.
    EXPECT_EQ(out[2], 0xA4);   // 192 kbit/s, 48 kHz, no padding
    EXPECT_EQ(out[3] >> 6, 0);   // stereo
    // Dual channel, and the MPEG-2 low rates with their own bit-rate list.
    ASSERT_EQ(Mp2EncoderInit(1, 10, 2), 0);
    ASSERT_EQ(Mp2EncodeFrame(pcm.data(), pcm.data(), out.data(), 4096), 576);
    EXPECT_EQ(out[3] >> 6, 2);
    ASSERT_EQ(Mp2EncoderInit(4, 8, 0), 0);   // 24 kHz, 64 kbit/s, mono
    ASSERT_EQ(Mp2EncodeFrame(pcm.data(), nullptr, out.data(), 4096), 384);
    EXPECT_EQ(out[1], 0xF5);   // MPEG-2 Layer II, no CRC
    EXPECT_EQ(out[2] >> 4, 8);
    EXPECT_EQ(out[3] >> 6, 3);
    Mp2EncoderFree();
}

struct LengthCase {
    uint8_t header[4];
    int length;   // -1: the previous length stays
};

// MpegFrameLength reads the header from the shared buffer and remembers its last good answer, so
// the order of the rows matters. The six rejected headers after the padded one all expect its 418.
TEST(MpegFrameLength, HeaderTable) {
    const LengthCase cases[] = {
        {{0xFF, 0xFD, 0xA4, 0x00}, 576},   // Layer II, 48 kHz, 192 kbit/s
        {{0xFF, 0xFC, 0xA4, 0x00}, 576},   // the same with a CRC
        {{0xFF, 0xFD, 0x80, 0xC0}, 417},   // 44.1 kHz, 128 kbit/s
        {{0xFF, 0xFD, 0x82, 0xC0}, 418},   // with padding
        {{0xFF, 0xFD, 0xF4, 0x00}, -1},   // bit-rate index 15
        {{0xFF, 0xFD, 0x04, 0x00}, -1},   // free format
        {{0xFF, 0xE5, 0x84, 0x00}, -1},   // MPEG-2.5
        {{0xFE, 0xFD, 0xA4, 0x00}, -1},   // no sync
        {{0xFF, 0xFD, 0xAC, 0x00}, -1},   // reserved sample rate
        {{0xFF, 0xF9, 0xA4, 0x00}, -1},   // reserved layer
        {{0xFF, 0xFF, 0x94, 0x00}, 4 * (12 * 288000 / 48000)},   // Layer I
        {{0xFF, 0xFB, 0x90, 0x00}, 144 * 128000 / 44100},   // MPEG-1 Layer III
        {{0xFF, 0xF3, 0x84, 0x00}, 72 * 64000 / 24000},   // MPEG-2 Layer III
        {{0xFF, 0xF5, 0x84, 0x00}, 144 * 64000 / 24000},   // MPEG-2 Layer II
    };
    uint8_t* buffer = MpegFrameBuffer();
    // A known good header comes first, so that a rejected one has a defined length to fall back
    // on.
    std::memcpy(buffer, "\xFF\xFD\x10\x00", 4);   // 32 kbit/s, 44.1 kHz: 104 bytes
    int previous = MpegFrameLength();
    ASSERT_EQ(previous, 104);
    for (const LengthCase& c : cases) {
        std::memcpy(buffer, c.header, 4);
        const int length = MpegFrameLength();
        EXPECT_EQ(length, c.length < 0 ? previous : c.length)
            << std::hex << int(c.header[1]) << " " << int(c.header[2]);
        previous = length;
    }
}

// Layer II frames with a CRC, made with twolame directly (the adapter writes none).
std::vector<std::vector<uint8_t>> CrcFrames(const std::vector<float>& x) {
    twolame_options* options = twolame_init();
    twolame_set_in_samplerate(options, 48000);
    twolame_set_out_samplerate(options, 48000);
    twolame_set_num_channels(options, 1);
    twolame_set_mode(options, TWOLAME_MONO);
    twolame_set_bitrate(options, 128);
    twolame_set_error_protection(options, TRUE);
    // EXPECT, since GoogleTest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_EQ(twolame_init_params(options), 0);
    std::vector<std::vector<uint8_t>> frames;
    std::vector<int16_t> pcm(1152);
    std::vector<unsigned char> out(8192);
    for (size_t f = 0; f + 1152 <= x.size(); f += 1152) {
        for (int i = 0; i < 1152; i++) pcm[i] = static_cast<int16_t>(x[f + i] * 32767);
        const int n = twolame_encode_buffer(options, pcm.data(), nullptr, 1152, out.data(), 8192);
        if (n > 0) frames.emplace_back(out.begin(), out.begin() + n);
    }
    twolame_close(&options);
    return frames;
}

// RMS of the second half of the decoded frame (the first half still carries the
// synthesis filter's memory of the frame before).
double DecodeOneFrameRms(const std::vector<uint8_t>& frame) {
    uint8_t* buffer = MpegFrameBuffer();
    std::memcpy(buffer, frame.data(), frame.size());
    // The frame's own four header bytes are repeated behind it, so the decoder finds a sync word
    // where the next frame would begin.
    std::memcpy(buffer + frame.size(), frame.data(), 4);
    std::vector<int16_t> pcm(2304);
    const int periods = MpegDecodeFrame(pcm.data());
    // A muted frame must still report its full 1152 periods; silence shows in the samples, not in
    // the count.
    EXPECT_EQ(periods, 1152);
    double sum = 0;
    for (int i = 576; i < periods; i++) sum += double(pcm[i]) * pcm[i];
    return std::sqrt(sum / 576) / 32768;
}

TEST(MpegDecoder, SecondBadCrcInARowMutes) {
    const auto frames = CrcFrames(zt::Tone(48000, 1, 0.5, 1000, -10));
    ASSERT_GT(frames.size(), 10u);
    ASSERT_EQ(frames[0][1] & 1, 0);   // protected
    // The decoder keeps its CRC history from frame to frame, so everything up to MpegDecoderFinish
    // is one sequence and the frames must be fed in this order.
    MpegDecoderStart(frames[0].data());
    for (int i = 0; i < 3; i++) ASSERT_GT(DecodeOneFrameRms(frames[i]), 0.1);
    auto broken = [](std::vector<uint8_t> f) {
        // Byte 4 is the first after the four-byte header, where the CRC is stored. The sound data
        // stays intact, and f is a copy, so the frames in the list stay good.
        f[4] ^= 0x5A;
        return f;
    };   // the CRC word
    EXPECT_GT(DecodeOneFrameRms(broken(frames[3])), 0.1);   // first bad CRC: played
    EXPECT_EQ(DecodeOneFrameRms(broken(frames[4])), 0.0);   // second in a row: muted
    EXPECT_EQ(DecodeOneFrameRms(broken(frames[5])), 0.0);
    EXPECT_GT(DecodeOneFrameRms(frames[6]), 0.1);   // a good frame clears it
    // The good frame before it restarted the count, so a single bad CRC is played again.
    EXPECT_GT(DecodeOneFrameRms(broken(frames[7])), 0.1);
    MpegDecoderFinish();
}

TEST(MpegDecoder, DebugFileOnlyInTheChosenFolder) {
    zt::TempDir dir;
    namespace fs = std::filesystem;
    const fs::path cwdFile = fs::current_path() / "mp2dec.txt";
    // A file left by an earlier run would make the checks below fail for the wrong reason.
    fs::remove(cwdFile);
    const std::vector<float> x = zt::Tone(48000, 1, 0.2, 1000, -10);
    const auto frames = CrcFrames(x);
    ASSERT_GT(frames.size(), 2u);
    auto failOnce = [&] {
        MpegDecoderStart(frames[0].data());
        // An MPEG-2.5 header is longer than the buffered frame: libmad cannot go on.
        uint8_t* buffer = MpegFrameBuffer();
        // The buffer starts as a good frame of 384 bytes and only its header is changed, so the
        // header claims far more data than was put there.
        std::memcpy(buffer, frames[0].data(), frames[0].size());
        buffer[1] = 0xE5;   // MPEG-2.5 Layer II
        // Bit-rate index 14 and rate index 2: 144 * 160000 / 8000 is 2880.
        buffer[2] = 0xE8;   // 160 kbit/s at 8000 Hz: 2880 bytes
        std::vector<int16_t> pcm(2304);
        EXPECT_EQ(MpegDecodeFrame(pcm.data()), 0);
        MpegDecoderFinish();
    };
    failOnce();   // no folder: nothing written anywhere
    EXPECT_FALSE(fs::exists(cwdFile));
    MpegSetDebugFolder(dir.path().c_str());
    failOnce();
    MpegSetDebugFolder(nullptr);
    failOnce();
    EXPECT_FALSE(fs::exists(cwdFile));
    const auto log = ct::ReadBytes(dir.File("mp2dec.txt"));
    // Exactly one line after three failing runs shows that only the middle one, with the folder
    // set, was logged, and that nullptr switches the log off again.
    EXPECT_EQ(std::string(log.begin(), log.end()), "MAD_RECOVERABLE 1\n");
}

}   // namespace
