// The codec-family table: the MPEG Layer II and AAC set-up rules over everything the
// catalogue offers, checked against the real libraries; the packet rules; and the
// encoder and decoder entry points coding a multi-tone and back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "codec_test_util.h"
#include "codecs/codec_adapters.h"
#include "codecs/codec_table.h"
#include "codecs/mpeg_header.h"

namespace {

std::vector<int> ListOf(const int32_t* values) {
    std::vector<int> out;
    for (int i = 0; i < 32 && values[i] > 0; ++i) out.push_back(values[i]);
    return out;
}

std::vector<int> Bitrates(int codec, int channels, int rate) {
    int32_t list[kBitrateListCapacity] = {};
    const int n = LivelibGetBitrates(list, codec, channels, rate);
    return std::vector<int>(list, list + (n > 0 ? n : 0));
}

// Codes one frame of a tone through the table's encoder.
std::vector<uint8_t> EncodeOneFrame(CodecEncoder* e) {
    const int channels = e->setup.channels;
    std::vector<int32_t> x(static_cast<size_t>(e->frameSize) * channels);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<int32_t>(0x20000000 * std::sin(0.05 * static_cast<double>(i / channels)));
    std::vector<uint8_t> out(1 << 16);
    const int n = CodecEncode(e, x.data(), out.data(), static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// Every rate, channel count and bit rate the catalogue offers for MPEG Layer II
// opens twolame and gives a frame whose header carries that rate and a valid
// bit-rate step at or above the one asked for, in the mode the codec asks for.
TEST(CodecTable, Mp2HeaderIsValidForEveryCatalogueChoice) {
    int checked = 0;
    for (int codec : {CodecMp2, CodecMp2DualMono}) {
        const CodecInfo* info = LivelibGetCodecInfo(codec);
        for (int channels : ListOf(info->channelCounts)) {
            for (int rate : ListOf(info->sampleRates)) {
                for (int bitrate : Bitrates(codec, channels, rate)) {
                    SCOPED_TRACE(std::to_string(codec) + " " + std::to_string(channels) + " ch " +
                                 std::to_string(rate) + " Hz " + std::to_string(bitrate) + " bit/s");
                    const int index = Mp2BitrateIndex(rate, bitrate);
                    ASSERT_GE(index, 1);
                    ASSERT_LE(index, 14);
                    const int coded = Mp2BitrateOfIndex(rate, index);
                    // The next step up, unless the version's list ends below.
                    if (coded < bitrate) { EXPECT_EQ(index, 14); }
                    if (index > 1) { EXPECT_LT(Mp2BitrateOfIndex(rate, index - 1), bitrate); }

                    CodecSetup setup;
                    setup.codec = codec;
                    setup.rate = rate;
                    setup.channels = channels;
                    setup.bitrate = bitrate;
                    CodecEncoder e;
                    ASSERT_TRUE(CodecEncoderOpen(&e, setup));
                    EXPECT_EQ(e.frameSize, 1152);
                    const std::vector<uint8_t> frame = EncodeOneFrame(&e);
                    CodecEncoderClose(&e);
                    ASSERT_GE(frame.size(), 4u);
                    MpegHeader h{};
                    ASSERT_TRUE(ParseMpegHeader(frame.data(), &h));
                    EXPECT_EQ(h.layer, 2);
                    EXPECT_EQ(h.version, rate >= 32000 ? 1 : 2);
                    EXPECT_EQ(h.sampleRate, rate);
                    EXPECT_EQ(h.bitrate, coded);
                    EXPECT_EQ(h.mode, codec == CodecMp2DualMono ? 2 : channels == 2 ? 0 : 3);
                    EXPECT_EQ(static_cast<int>(frame.size()), h.frameLength);
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// The catalogue choices that are no step of their version's Layer II list.
TEST(CodecTable, Mp2BitRateBetweenOrAboveTheStepsCodesAtTheNextValidStep) {
    struct Case {
        int rate, bitrate, kbps;
    };
    const Case cases[] = {
        {32000, 24000, 32},   // MPEG-1 has no 24 kbit/s
        {32000, 40000, 48},   // nor 40
        {48000, 40000, 48},   {44100, 40000, 48},
        {16000, 192000, 160},   // MPEG-2 ends at 160 kbit/s; index 15 is forbidden
        {24000, 256000, 160}, {48000, 500000, 384},
        {48000, 0, 32},       {16000, 144000, 144},   // exact steps stay
        {48000, 384000, 384}, {22050, 8000, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mp2BitrateOfIndex(c.rate, Mp2BitrateIndex(c.rate, c.bitrate)), c.kbps * 1000)
            << c.rate << " Hz " << c.bitrate;
    }
    for (int rate : {44100, 48000, 32000, 22050, 24000, 16000}) EXPECT_GE(Mp2SampleRateIndex(rate), 0);
    for (int rate : {8000, 11025, 96000, 0}) EXPECT_EQ(Mp2SampleRateIndex(rate), -1) << rate;
}

// AAC: the profile of every id, and every catalogue rate and channel count opens
// fdk-aac with the frame length the frame-size rule gives, in and outside SIP.
TEST(CodecTable, AacProfileAndFrameSizeOpenTheEncoder) {
    struct Case {
        int codec, profile, frame, sipFrame;
    };
    const Case cases[] = {
        {CodecAacLc, 0, 1024, 1024},        {CodecAacLd, 1, 512, 480},     {CodecAacLdSurround, 1, 512, 480},
        {CodecAacHe, 2, 2048, 2048},        {CodecAacHeV2, 3, 2048, 2048}, {CodecAacEld, 4, 512, 480},
        {CodecAacEldSurround, 4, 512, 480}, {CodecAacEldV2, 5, 512, 512},
    };
    for (int id = 0; id < kCodecCount; ++id) {
        int expected = -1;
        for (const Case& c : cases)
            if (c.codec == id) expected = c.profile;
        EXPECT_EQ(AacProfile(id), expected) << id;
        EXPECT_EQ(CodecRow(id)->family == CodecFamily::Aac, expected >= 0) << id;
    }
    for (const Case& c : cases) {
        const CodecInfo* info = LivelibGetCodecInfo(c.codec);
        for (int channels : ListOf(info->channelCounts)) {
            for (int rate : ListOf(info->sampleRates)) {
                for (bool sip : {false, true}) {
                    SCOPED_TRACE(std::to_string(c.codec) + " " + std::to_string(channels) + " ch " +
                                 std::to_string(rate) + (sip ? " sip" : ""));
                    CodecSetup setup;
                    setup.codec = c.codec;
                    setup.rate = rate;
                    setup.channels = channels;
                    setup.bitrate = Bitrates(c.codec, channels, rate).back();
                    setup.sipFamily = sip;
                    CodecEncoder e;
                    std::vector<int16_t> scratch(2048 * 8);
                    e.pcm16 = scratch.data();
                    e.pcm16Capacity = static_cast<int>(scratch.size());
                    ASSERT_TRUE(CodecEncoderOpen(&e, setup));
                    EXPECT_EQ(e.frameSize, sip ? c.sipFrame : c.frame);
                    EXPECT_EQ(AacEncoderFrameLength(), e.frameSize);
                    std::vector<uint8_t> frame;
                    for (int k = 0; k < 8 && frame.empty(); ++k) frame = EncodeOneFrame(&e);
                    CodecEncoderClose(&e);
                    ASSERT_FALSE(frame.empty());
                    if (sip) {
                        // One AU header section: 16 bits of header length, 13-bit size, index 0.
                        ASSERT_GE(frame.size(), 5u);
                        EXPECT_EQ(frame[0], 0x00);
                        EXPECT_EQ(frame[1], 0x10);
                        EXPECT_EQ(((frame[2] << 8 | frame[3]) >> 3), static_cast<int>(frame.size()) - 4);
                    }
                }
            }
        }
    }
    // The negotiated AAC-LD frame of 512 stays in SIP; anything else there is 480.
    CodecSetup ld;
    ld.codec = CodecAacLd;
    ld.sipFamily = true;
    ld.configuredFrameSize = 512;
    EXPECT_EQ(CodecFrameSize(ld), 512);
    ld.configuredFrameSize = 1024;
    EXPECT_EQ(CodecFrameSize(ld), 480);
}

// Payload types outside SIP and time stamp clocks, per family.
TEST(CodecTable, PayloadTypesAndClocks) {
    struct Case {
        int codec, rate, channels;
        bool compat;
        int type;
        int64_t increment;   // for 960 sample periods with that type
    };
    const Case cases[] = {
        {CodecMp2, 48000, 2, false, 14, 1800},       {CodecMp2, 48000, 2, true, 97, 960},
        {CodecAacHe, 48000, 2, false, 14, 1800},     {CodecAacLc, 48000, 2, true, 97, 960},
        {CodecFlac, 48000, 2, false, 14, 1800},      {CodecG711A, 48000, 1, false, 8, 160},
        {CodecG711U, 48000, 1, false, 0, 160},       {CodecG722, 48000, 1, false, 9, 160},
        {CodecL16, 44100, 1, false, 11, 960},        {CodecL16, 44100, 2, false, 10, 960},
        {CodecL16, 44100, 4, false, 22, 960},        {CodecL16, 48000, 2, false, 22, 960},
        {CodecL24, 44100, 2, false, 22, 960},        {CodecXdpc, 48000, 2, false, 22, 960},
        {CodecXdpcVoice, 48000, 1, false, 22, 192},  {CodecOpusAudio, 48000, 2, false, 21, 960},
        {CodecNoEncoding, 48000, 2, false, 22, 960},
    };
    for (const Case& c : cases) {
        const int type = CodecDefaultPayloadType(c.codec, c.rate, c.channels, c.compat);
        EXPECT_EQ(type, c.type) << c.codec;
        EXPECT_EQ(CodecTimestampIncrement(c.codec, type, 960), c.increment) << c.codec;
    }
    // In SIP, MPEG audio with payload type 0 keeps the 48 kHz clock.
    EXPECT_EQ(CodecTimestampIncrement(CodecMp2, 0, 1152), 1152);
    EXPECT_EQ(CodecTimestampIncrement(CodecAacLd, 96, 512), 512);
}

// Frame sizes of the codecs whose rule depends on the set-up.
TEST(CodecTable, FrameSizes) {
    struct Case {
        int codec, channels, framesPerPacket, ptime, maxSamples, frame, networkRate;
    };
    const Case cases[] = {
        {CodecL16, 2, 1, 0, 0, 256, 44100},           {CodecL24, 6, 1, 0, 0, 64, 44100},
        {CodecXdpc, 2, 3, 0, 0, 96, 44100},           {CodecXdpc, 2, 1, 0, 0, 512, 44100},
        {CodecXdpc24, 6, 1, 0, 0, 256, 44100},        {CodecXdpc24, 2, 1, 0, 0, 512, 44100},
        {CodecXdpcVoice, 1, 1, 0, 0, 960, 48000},     {CodecG722, 1, 1, 0, 0, 960, 48000},
        {CodecOpusVoice, 1, 1, 0, 0, 480, 44100},     {CodecOpusAudio, 2, 1, 0, 0, 960, 44100},
        {CodecOpusAudio, 2, 1, 30, 0, 882, 44100},   // 30 ms asked: 20 ms is the largest that fits
        {CodecOpusAudio, 2, 1, 60, 4000, 882, 44100}, {CodecFlac, 2, 1, 0, 0, 1024, 48000},
    };
    for (const Case& c : cases) {
        CodecSetup s;
        s.codec = c.codec;
        s.rate = 44100;
        s.channels = c.channels;
        s.framesPerPacket = c.framesPerPacket;
        s.ptimeMs = c.ptime;
        s.maxFrameSamples = c.maxSamples;
        EXPECT_EQ(CodecFrameSize(s), c.frame) << c.codec;
        EXPECT_EQ(CodecNetworkRate(s), c.networkRate) << c.codec;
    }
}

// The encoder and decoder entry points of one family code a multi-tone and back.
struct RoundTrip {
    const char* name;
    int codec;
    int channels;
    int rate;   // network rate of the decoded samples
    int bitrate;
    double minSnrDb;   // about 4 dB under what the path was measured to reach
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class CodecRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CodecRoundTrip, MultiToneSurvives) {
    const RoundTrip& c = GetParam();
    CodecSetup setup;
    setup.codec = c.codec;
    setup.rate = 48000;
    setup.channels = c.channels;
    setup.bitrate = c.bitrate;
    CodecEncoder e;
    ASSERT_TRUE(CodecEncoderOpen(&e, setup));
    const int frame = e.frameSize;
    const std::vector<int32_t> x = ct::ToTop16(ct::TestSignal(48000, c.channels, 1.5));
    const int frames = static_cast<int>(x.size()) / c.channels;

    CodecDecoder d;
    std::vector<int16_t> scratch(16384);
    d.pcm16 = scratch.data();
    d.pcm16Capacity = static_cast<int>(scratch.size());
    std::vector<int32_t> decoded;
    std::vector<int32_t> out(16384);
    std::vector<uint8_t> payload(1 << 16);
    bool opened = false;
    for (int at = 0; at + frame <= frames; at += frame) {
        std::vector<int32_t> block(x.begin() + static_cast<ptrdiff_t>(at) * c.channels,
                                   x.begin() + static_cast<ptrdiff_t>(at + frame) * c.channels);
        const int n = CodecEncode(&e, block.data(), payload.data(), static_cast<int>(payload.size()));
        ASSERT_GT(n, 0) << "at frame " << at;
        if (!opened) {
            ASSERT_EQ(CodecDecoderOpen(&d, c.codec, c.channels, payload.data(), n), c.channels);
            opened = true;
        }
        const int got =
            CodecDecode(&d, payload.data(), n, out.data(), static_cast<int>(out.size()) / c.channels);
        ASSERT_GT(got, 0);
        decoded.insert(decoded.end(), out.begin(), out.begin() + static_cast<ptrdiff_t>(got) * c.channels);
    }
    CodecEncoderClose(&e);
    CodecDecoderClose(&d);
    if (IsLinearPcm(c.codec)) {
        // Exact up to the 16 bits the signal carries.
        ASSERT_LE(decoded.size(), x.size());
        for (size_t i = 0; i < decoded.size(); ++i) ASSERT_EQ(decoded[i], x[i]) << i;
    }
    const std::vector<float> f = ct::FromTop16(decoded.data(), decoded.size());
    const double snr = ct::ToneSnrDb(f, c.channels, c.rate, ct::TestTones(c.channels), c.rate / 4);
    std::printf("%s: %.1f dB\n", c.name, snr);
    EXPECT_GT(snr, c.minSnrDb) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Families, CodecRoundTrip,
    ::testing::Values(RoundTrip{"l16_stereo", CodecL16, 2, 48000, 0, 80},
                      RoundTrip{"l24_six", CodecL24, 6, 48000, 0, 77},
                      RoundTrip{"g711_alaw", CodecG711A, 1, 8000, 64000, 33},
                      RoundTrip{"g711_ulaw", CodecG711U, 1, 8000, 64000, 33},
                      RoundTrip{"g722", CodecG722, 1, 16000, 64000, 30},
                      RoundTrip{"xdpc_stereo", CodecXdpc, 2, 48000, 0, 42},
                      RoundTrip{"xdpc24_mono", CodecXdpc24, 1, 48000, 0, 42},
                      RoundTrip{"xdpc24_four", CodecXdpc24, 4, 48000, 0, 42},
                      RoundTrip{"xdpc24_surround_six", CodecXdpc24Surround, 6, 48000, 0, 42},
                      RoundTrip{"xdpc24_surround_eight", CodecXdpc24Surround, 8, 48000, 0, 42},
                      RoundTrip{"xdpc_voice", CodecXdpcVoice, 1, 9600, 0, 21},
                      RoundTrip{"opus_stereo", CodecOpusAudio, 2, 48000, 128000, 25}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// Ids without a coder code nothing and have no decoder entry.
TEST(CodecTable, IdsWithoutACoder) {
    for (int id : std::initializer_list<int>{CodecAacLdOld, CodecAacReserved2, CodecHqSbr, CodecEaptx,
                                             CodecFlac, CodecFollowCaller, CodecNoEncoding, -1, 34}) {
        EXPECT_EQ(CodecRow(id)->family, CodecFamily::None) << id;
        CodecSetup s;
        s.codec = id;
        CodecEncoder e;
        EXPECT_FALSE(CodecEncoderOpen(&e, s)) << id;
        int32_t x[2048] = {};
        uint8_t out[64];
        EXPECT_EQ(CodecEncode(&e, x, out, sizeof out), 0);
        CodecDecoder d;
        EXPECT_EQ(CodecDecoderOpen(&d, id, 2, out, 4), 0) << id;
        EXPECT_EQ(CodecRow(id)->fileWriter(id), FileWriter::None);
    }
}

// The SDP names lead back to the codec that wrote them.
TEST(CodecTable, SdpEncodingNamesAndCodecChoice) {
    struct Case {
        const char* encoding;
        const char* constantDuration;
        const char* config;
        const char* mode;
        const char* order;
        int channels;
        bool sending;
        int codec;
        int frameSize;
    };
    const Case cases[] = {
        {"MPA", "", "", "stereo", "", 2, true, CodecMp2, 0},
        {"mpa", "", "", "dual_channel", "", 2, true, CodecMp2DualMono, 0},
        {"mpeg4-generic", "1024", "1190", "", "", 2, true, CodecAacLc, 0},
        {"mpeg4-generic", "2048", "EB098800", "", "", 2, true, CodecAacHeV2, 0},
        // Read the same way in both directions: object type 29 is HE v2 either way.
        {"mpeg4-generic", "2048", "EB098800", "", "", 2, false, CodecAacHeV2, 0},
        {"mpeg4-generic", "2048", "2B098800", "", "", 2, false, CodecAacHe, 0},
        {"MPEG4-GENERIC", "512", "B98C00", "", "", 2, true, CodecAacLd, 512},
        {"mpeg4-generic", "480", "F8F0212C", "", "", 6, false, CodecAacEldSurround, 480},
        {"L16", "", "", "", "", 2, true, CodecL16, 0},
        {"L24", "", "", "", "SVIP.(L,R,C,LFE,Ls,Rs)", 6, true, CodecL24Surround, 0},
        {"XDPC24", "", "", "", "SVIP.(L,R,C,LFE,Ls,Rs)", 6, true, CodecXdpc24Surround, 0},
        {"xdpcs", "", "", "", "", 1, true, CodecXdpcVoice, 0},
        {"OPUS", "", "", "", "", 1, true, CodecOpusAudio, 0},
        {"PCMU", "", "", "", "", 1, true, CodecG711U, 0},
        {"pcma", "", "", "", "", 1, true, CodecG711A, 0},
        {"G722", "", "", "", "", 1, true, CodecG722, 0},
        {"clearmode", "", "", "", "", 1, true, -1, 0},
        {"speex", "", "", "", "", 1, true, -1, 0},
        {"", "", "", "", "", 1, true, -1, 0},
    };
    for (const Case& c : cases) {
        const SdpFormatView f{c.encoding, c.constantDuration, c.config, c.mode, c.order, c.channels};
        int32_t frameSize = -1;
        EXPECT_EQ(CodecFromSdp(f, c.sending, &frameSize), c.codec) << c.encoding;
        EXPECT_EQ(frameSize, c.frameSize) << c.encoding;
    }
}

}   // namespace

namespace {
// Rounds to 16 bits, as a sender's dither does: the low half of a sample counts.
int16_t RoundTo16(void*, int32_t sample) {
    return static_cast<int16_t>((static_cast<int64_t>(sample) + 0x8000) >> 16);
}
}   // namespace

// HE-AACv2 codes a stereo pair; from a mono frame both sides carry the one signal.
// The sender's 16-bit scratch is the frame's own buffer, so each sample is read
// before its pair overwrites it.
TEST(CodecTable, HeV2FromMonoInPlaceGivesEqualPairs) {
    CodecSetup setup;
    setup.codec = CodecAacHeV2;
    setup.rate = 48000;
    setup.channels = 1;
    setup.bitrate = 32000;
    CodecEncoder e;
    std::vector<int32_t> frame(2048);
    e.to16 = RoundTo16;
    e.pcm16 = reinterpret_cast<int16_t*>(frame.data());
    e.pcm16Capacity = static_cast<int>(frame.size() * 2);
    ASSERT_TRUE(CodecEncoderOpen(&e, setup));
    ASSERT_EQ(e.frameSize, 2048);
    // 0x9000 rounds up to 1; a low half overwritten by that 1 would round to 0.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = (i % 2 ? -0x20000 : 0) + 0x9000;
    std::vector<uint8_t> out(8192);
    CodecEncode(&e, frame.data(), out.data(), static_cast<int>(out.size()));
    CodecEncoderClose(&e);
    const int16_t* pcm = e.pcm16;
    for (int i = 0; i < 2048; ++i) {
        const int16_t want = i % 2 ? -1 : 1;
        ASSERT_EQ(pcm[2 * i], want) << i;
        ASSERT_EQ(pcm[2 * i + 1], want) << i;
    }
}
