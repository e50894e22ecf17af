// Payload recognition, concealment and channel mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "catalogue/catalogue.h"
#include "codecs/codec_adapters.h"
#include "codecs/xdpc/xdpc.h"
#include "config/livelib_config.h"
#include "rtp/decoder.h"
#include "rtp/receiver.h"

namespace {

// Gives each test a stereo 48 kHz receiver built from config. Some tests preset the stream state
// and call DecodePayload directly, some stop at DetectPayload or DecoderSetup, and others send a
// datagram through RcvUDP and DecodeNext. A test that needs another output or protocol destroys r,
// changes config and creates r again; TearDown then frees whichever receiver r points to last. As
// a fixture member, config outlives the receiver.
class Decoder : public testing::Test {
protected:
    void SetUp() override {
        config.protocol = ProtoRtp;
        config.outputRate = 48000;
        config.outputChannels = 2;
        r = ReceiverCreate(&config);
        ASSERT_NE(r, nullptr);
    }
    void TearDown() override { ReceiverDestroy(r); }
    // Stereo L16 block as packed bytes; sample value = base + 4 * frame (+1 on the right).
    static std::vector<uint8_t> L16Block(int frames, int base) {
        std::vector<uint8_t> p;
        for (int i = 0; i < frames; ++i)
            for (int k = 0; k < 2; ++k) {
                // Big-endian, as L16 travels: base 1000, frame 1, right channel gives 1005, sent
                // as 0x03 0xED.
                const int v = base + 4 * i + k;
                p.push_back(static_cast<uint8_t>(v >> 8));
                p.push_back(static_cast<uint8_t>(v));
            }
        return p;
    }
    // Sets by hand the stream state that DecodePayload works from, so the concealment tests need
    // neither detection nor an RTP header.
    void StereoL16() {
        r->state.streamChannels = 2;
        r->state.runningCodec = CodecL16;
        r->state.playPayloadType = 10;
    }
    // The length goes in as bytes and the result comes back as frames: 256 bytes of stereo L16
    // give 64.
    int Decode(const std::vector<uint8_t>& p, int32_t* out) {
        return DecodePayload(r, out, kDecodeBufferSamples, static_cast<int>(p.size()), p.data());
    }

    LivelibConfig config;
    RtpReceiver* r = nullptr;
};

// A negative length with no data reports a lost packet. The replacement is the last good block in
// reverse frame order, with left and right kept in place: its first left sample is 1000 + 4 * 63 =
// 1252 in 16-bit units.
TEST_F(Decoder, LossPlaysThePreviousBlockBackwardsThenCrossFades) {
    StereoL16();
    constexpr int n = 64;
    std::vector<int32_t> a(2 * n), loss(2 * n), b(2 * n);
    ASSERT_EQ(Decode(L16Block(n, 1000), a.data()), n);
    ASSERT_EQ(DecodePayload(r, loss.data(), kDecodeBufferSamples, -1, nullptr), n);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 2; ++k) EXPECT_EQ(loss[2 * i + k], a[2 * (n - 1 - i) + k]) << i;
    EXPECT_EQ(ConfigReceiveState(&config), 2);
    ASSERT_EQ(Decode(L16Block(n, 9000), b.data()), n);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 2; ++k) {
            const int64_t fresh = static_cast<int64_t>(9000 + 4 * i + k) << 16;
            // The new block's weight grows from 0 to 63/64. In 16-bit units the left sample starts
            // at the old 1000, and at frame 32 it is (9128 + 1128) / 2 = 5128. The products need
            // 64 bits, since a sample shifted by 16 and multiplied by up to 64 overflows 32.
            const int64_t want = (i * fresh + (n - i) * static_cast<int64_t>(a[2 * i + k])) / n;
            EXPECT_EQ(b[2 * i + k], want) << i;
        }
    EXPECT_EQ(b[0], loss[2 * (n - 1)]) << "the next block starts where the backward block ended";
}

// The length counts the losses in a row, -1 and then -2. Reversing the reversed block gives the
// original order again, so the second replacement equals the last good block.
TEST_F(Decoder, TwoLossesPlayBackwardsThenForwards) {
    StereoL16();
    constexpr int n = 32;
    std::vector<int32_t> a(2 * n), first(2 * n), second(2 * n);
    Decode(L16Block(n, 100), a.data());
    DecodePayload(r, first.data(), kDecodeBufferSamples, -1, nullptr);
    DecodePayload(r, second.data(), kDecodeBufferSamples, -2, nullptr);
    EXPECT_EQ(second, a);
}

// One payload and what detection must make of it; head holds just the leading bytes, and an empty
// head means the payload type alone decides.
struct DetectCase {
    const char* name;
    int payloadType;
    std::vector<uint8_t> head;
    // Linear PCM rates follow from the format and are cut to whole kbit/s: 44100 * 16 = 705600
    // bit/s gives 705.
    int codec, channels, rate, kbps;
};

// Covers three ways to a codec: a format byte in front of the audio on type 22, a sync pattern
// inside the payload on types 14 and 97, and the static payload number by itself.
TEST_F(Decoder, RecognisesPayloads) {
    const DetectCase cases[] = {
        {"XDPC-s", 22, {0x0A}, CodecXdpcVoice, 1, 9600, 51},
        {"L16 stereo 48k", 22, {0xC9}, CodecL16, 2, 48000, 1536},
        {"L24 surround 8", 22, {0x8E}, CodecL24Surround, 8, 48000, 9216},
        {"L24 96k mono", 22, {0x98}, CodecL24, 1, 96000, 2304},
        {"ADTS 24 kHz is HE-AAC", 14, {0xFF, 0xF1, 0x58, 0x80}, CodecAacHe, 2, 48000, 64},
        {"ADTS 48 kHz is LC", 14, {0xFF, 0xF1, 0x4C, 0x80}, CodecAacLc, 2, 48000, 64},
        {"MPEG-2 Layer II stereo", 14, {0xFF, 0xF4, 0x84, 0x00}, CodecMp2, 2, 24000, 64},
        {"MPEG-1 Layer II dual", 14, {0xFF, 0xFC, 0xA4, 0x80}, CodecMp2DualMono, 2, 48000, 192},
        {"MPEG-1 Layer II mono", 97, {0xFF, 0xFD, 0x84, 0xC0}, CodecMp2, 1, 48000, 128},
        {"LOAS", 14, {0x56, 0xE2, 0x00, 0x00}, CodecAacLd, 1, 48000, 64},
        {"L16 mono 44.1", 11, {}, CodecL16, 1, 44100, 705},
        {"L16 stereo 44.1", 10, {}, CodecL16, 2, 44100, 1410},
        {"mu-law", 0, {}, CodecG711U, 1, 8000, 64},
        {"A-law", 8, {}, CodecG711A, 1, 8000, 64},
        {"G.722", 9, {}, CodecG722, 1, 16000, 64},
    };
    for (const DetectCase& c : cases) {
        // All cases share one receiver, so each detection must also overwrite what the previous
        // case left in the state.
        r->state.playPayloadType = c.payloadType;
        std::vector<uint8_t> p = c.head;
        p.resize(16, 0);
        ASSERT_TRUE(DetectPayload(r, static_cast<int>(p.size()), p.data())) << c.name;
        EXPECT_EQ(r->state.decoderCodec, c.codec) << c.name;
        EXPECT_EQ(r->state.streamChannels, c.channels) << c.name;
        EXPECT_EQ(r->state.streamRate, c.rate) << c.name;
        EXPECT_EQ(r->state.streamKbps, c.kbps) << c.name;
    }
    // Type 14 was accepted above with sync bytes; the same type must be refused when the content
    // has none.
    r->state.playPayloadType = 14;
    const uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(DetectPayload(r, 8, junk)) << "no codec: no decoder";
    r->state.playPayloadType = 110;
    EXPECT_FALSE(DetectPayload(r, 8, junk)) << "a dynamic type the station does not explain";
}

// Type 97 has no fixed meaning and these twelve bytes, two stereo frames of 24 bits, carry no sync
// pattern, so only config can name the codec.
TEST_F(Decoder, DynamicTypeFallsBackToTheStationsCodec) {
    config.codec = CodecL24;
    config.channels = 2;
    config.sampleRate = 48000;
    r->state.playPayloadType = 97;
    const uint8_t pcm[12] = {0x10, 0, 0, 0x20, 0, 0, 0x30, 0, 0, 0x40, 0, 0};
    ASSERT_TRUE(DetectPayload(r, 12, pcm));
    EXPECT_EQ(r->state.decoderCodec, CodecL24);
    EXPECT_EQ(r->state.streamChannels, 2);
}

// Feeds one packet through the pool and the decoder.
int DecodeThrough(RtpReceiver* r, int pt, int seq, const std::vector<uint8_t>& payload, int32_t* out) {
    std::vector<uint8_t> p(12, 0);
    p[0] = 0x80;
    p[1] = static_cast<uint8_t>(pt);
    // Only the low byte of the sequence number is written, which limits seq to 0..255. Time stamp
    // and source identifier stay zero.
    p[3] = static_cast<uint8_t>(seq);
    p.insert(p.end(), payload.begin(), payload.end());
    // Switched off so that the single packet is decoded at once instead of waiting for the pool to
    // fill.
    r->state.startupFill = false;
    RcvUDP(r, p.data(), static_cast<int>(p.size()));
    return DecodeNext(r, out, kDecodeBufferSamples);
}

// Each sample has a different high byte and a fixed low byte: i = 5 arrives as 05 11 and must come
// out as 0x05110000 on both channels.
TEST_F(Decoder, MonoStreamPlaysInBothOutputChannels) {
    std::vector<uint8_t> payload;
    for (int i = 0; i < 100; ++i) {
        payload.push_back(static_cast<uint8_t>(i));
        payload.push_back(0x11);
    }
    std::vector<int32_t> out(kDecodeBufferSamples);
    // 44.1 kHz mono on a 44.1 kHz stereo output.
    ReceiverDestroy(r);
    // Output and stream rate are equal, so no conversion changes the count: 100 samples in, 100
    // frames out.
    config.outputRate = 44100;
    r = ReceiverCreate(&config);
    ASSERT_EQ(DecodeThrough(r, 11, 0, payload, out.data()), 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(out[2 * i], (i << 24) | (0x11 << 16));
        EXPECT_EQ(out[2 * i + 1], out[2 * i]);
    }
    EXPECT_EQ(config.receiveChannels, 1);
    EXPECT_EQ(config.receiveFlags.load() & 1, 1);
}

TEST_F(Decoder, StereoStreamOnAMonoOutputIsTheHalfSum) {
    ReceiverDestroy(r);
    config.outputChannels = 1;
    r = ReceiverCreate(&config);
    std::vector<uint8_t> payload = {0xC9, 0x10, 0x00, 0x20, 0x00};
    std::vector<int32_t> out(kDecodeBufferSamples);
    ASSERT_EQ(DecodeThrough(r, 22, 0, payload, out.data()), 1);
    // Each side is halved before the addition, so two full-scale channels cannot overflow:
    // 0x08000000 + 0x10000000 = 0x18000000, the mean of 0x1000 and 0x2000 in the upper 16 bits.
    EXPECT_EQ(out[0], (0x1000 << 15) + (0x2000 << 15));
}

// Channel k carries k + 1 in its high byte, so output of exactly 1 and 2 shows that the other six
// are dropped and not mixed in.
TEST_F(Decoder, EightChannelsOnAStereoOutputKeepTheFirstTwo) {
    std::vector<uint8_t> payload = {0xCF};   // L16, 48 kHz, 8 channels
    for (int k = 0; k < 8; ++k) {
        payload.push_back(static_cast<uint8_t>(k + 1));
        payload.push_back(0);
    }
    std::vector<int32_t> out(kDecodeBufferSamples);
    ASSERT_EQ(DecodeThrough(r, 22, 0, payload, out.data()), 1);
    EXPECT_EQ(out[0], 1 << 24);
    EXPECT_EQ(out[1], 2 << 24);
}

// Opus over RTP from other implementations has no bit-rate byte; only type 21 has.
TEST_F(Decoder, OpusBitRateByteOnlyOnTypeTwentyOne) {
    if (OpusEncoderInit(48000, 64000, 1, 2) != 0) GTEST_SKIP() << "Opus adapter not available in this build";
    std::vector<int32_t> pcm(960);
    // A sine of about 500 Hz at a little under half of full scale; 960 samples are 20 ms at 48
    // kHz.
    for (int i = 0; i < 960; ++i) pcm[i] = static_cast<int32_t>(std::sin(i * 0.0654) * 1e9);
    std::vector<uint8_t> packet(1276);
    const int bytes = OpusEncode(pcm.data(), 960, 1, packet.data(), 1276);
    OpusEncoderFree();
    ASSERT_GT(bytes, 0);
    // Cut to the coded length, because the decoder takes the whole payload as one Opus packet.
    packet.resize(bytes);
    std::vector<int32_t> out(kDecodeBufferSamples);
    config.codec = CodecOpusAudio;   // plain RTP: the station says what a dynamic type is
    config.channels = 1;
    EXPECT_EQ(DecodeThrough(r, 111, 0, packet, out.data()), 960) << "standard Opus, dynamic type";
    // The second packet belongs to a new stream with another payload type; the reset keeps the
    // first stream's state out of it.
    ReceiverReset(r);
    std::vector<uint8_t> own = packet;
    own.insert(own.begin(), 16);   // 64 kbit/s
    EXPECT_EQ(DecodeThrough(r, 21, 1, own, out.data()), 960) << "type 21 with its bit-rate byte";
    EXPECT_EQ(r->state.streamKbps, 64);
}

TEST_F(Decoder, ManyMpegFramesAreCutToTheBuffer) {
    if (Mp2EncoderInit(5, 1, 3) != 0 || MpegFrameBufferCapacity() == 0)
        GTEST_SKIP() << "MPEG Layer II adapters not available in this build";
    // 16 kHz mono at 8 kbit/s: 72-byte frames, 27 of them in one packet would
    // decode to 31104 sample periods.
    std::vector<int16_t> left(1152, 0);
    // Room for the four-byte MPEG audio header that RTP puts before the frames on type 14.
    std::vector<uint8_t> payload = {0, 0, 0, 0};
    uint8_t frame[2000];
    while (payload.size() + 80 < 1900) {
        const int n = Mp2EncodeFrame(left.data(), nullptr, frame, sizeof frame);
        ASSERT_GT(n, 0);
        payload.insert(payload.end(), frame, frame + n);
    }
    Mp2EncoderFree();
    ReceiverDestroy(r);
    // Matching the stream's 16 kHz keeps resampling out of the count, so the limit below is tested
    // on the decoded length itself.
    config.outputRate = 16000;
    config.outputChannels = 1;
    r = ReceiverCreate(&config);
    std::vector<int32_t> out(kDecodeBufferSamples);
    const int frames = DecodeThrough(r, 14, 0, payload, out.data());
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, kReceiverBufferSamples);
}

}   // namespace

namespace {

// A negotiated description and the codec and rate it must lead to. For AAC, the frame size and the
// hexadecimal config text tell the variants apart, in upper or lower case.
struct SdpCase {
    const char* encoding;
    int frameSize;
    const char* configText;
    int channels, rate;
    int wantCodec, wantRate;
};

// The payload is four zero bytes in every case, so the result can come only from the description.
// G.722 is described with 8000, its RTP clock rate, yet its audio rate is 16000.
TEST_F(Decoder, SipFormatsComeFromTheNegotiatedDescription) {
    const SdpCase cases[] = {
        {"mpeg4-generic", 1024, "1190", 2, 48000, CodecAacLc, 48000},
        {"mpeg4-generic", 2048, "2B11", 2, 48000, CodecAacHe, 48000},
        {"mpeg4-generic", 480, "F8E85000", 1, 48000, CodecAacEld, 48000},
        {"mpeg4-generic", 480, "f8e85000", 1, 48000, CodecAacEld, 48000},
        {"mpeg4-generic", 512, "B98C00", 6, 48000, CodecAacLdSurround, 48000},
        {"MPA", 0, "", 2, 48000, CodecMp2, 48000},
        {"opus", 0, "", 2, 48000, CodecOpusAudio, 48000},
        {"L24", 0, "", 2, 96000, CodecL24, 96000},
        {"PCMA", 0, "", 1, 8000, CodecG711A, 8000},
        {"G722", 0, "", 1, 8000, CodecG722, 16000},
    };
    ReceiverDestroy(r);
    config.protocol = ProtoNacip;
    r = ReceiverCreate(&config);
    for (const SdpCase& c : cases) {
        // Starts from an empty description so that no field of the previous case carries over.
        r->sdp = SdpReceiveFormat{};
        r->sdp.valid = true;
        r->sdp.payloadType = 101;
        std::snprintf(r->sdp.encoding, sizeof r->sdp.encoding, "%s", c.encoding);
        std::snprintf(r->sdp.config, sizeof r->sdp.config, "%s", c.configText);
        r->sdp.frameSize = c.frameSize;
        r->sdp.channels = c.channels;
        r->sdp.rate = c.rate;
        r->state.playPayloadType = 101;
        const uint8_t p[4] = {};
        ASSERT_TRUE(DetectPayload(r, 4, p)) << c.encoding;
        EXPECT_EQ(r->state.decoderCodec, c.wantCodec) << c.encoding << " " << c.frameSize;
        EXPECT_EQ(r->state.streamRate, c.wantRate) << c.encoding;
    }
    // The rest of the last description stays in place: clearing this flag alone must be enough to
    // refuse the payload.
    r->sdp.valid = false;
    const uint8_t p[4] = {};
    EXPECT_FALSE(DetectPayload(r, 4, p)) << "nothing negotiated";
}

}   // namespace

namespace {

// A set-up after a loss burst runs on the playout thread: the same codec again
// keeps its decoders and starts them afresh instead of allocating new ones.
TEST_F(Decoder, SameCodecSetUpAgainResetsItsDecoders) {
    const uint8_t p[4] = {};
    const struct {
        int codec, channels;
    } cases[] = {{CodecXdpc, 2}, {CodecXdpc24, 2}, {CodecXdpcVoice, 1}, {CodecXdpc24Surround, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codec);
        r->state.streamChannels = c.channels;
        ASSERT_GT(DecoderSetup(r, c.codec, c.channels, 4, p), 0);
        XdpcDecoder* first = r->state.codecDecoder.xdpc[0];
        ASSERT_NE(first, nullptr);
        // Marks left in the decoder's filter state. Finding the same pointer with both fields back
        // at zero shows a reset in place.
        first->deEmphasis[0] = 12345;
        first->smooth[1] = 7;
        ASSERT_GT(DecoderSetup(r, c.codec, c.channels, 4, p), 0);
        EXPECT_EQ(r->state.codecDecoder.xdpc[0], first);
        EXPECT_EQ(first->deEmphasis[0], 0);
        EXPECT_EQ(first->smooth[1], 0);
    }
    // A layout the codec has none for fails and leaves no decoder behind.
    EXPECT_EQ(DecoderSetup(r, CodecXdpc, 3, 4, p), 0);
    // The failed set-up must also clear the pointer, or later decoding could go on with the
    // previous case's decoder.
    EXPECT_EQ(r->state.codecDecoder.xdpc[0], nullptr);
}

TEST_F(Decoder, BareUdpDecodesAsTheStationsCodec) {
    ReceiverDestroy(r);
    config.protocol = ProtoUdp;
    config.codec = CodecL16;
    config.channels = 2;
    config.sampleRate = 48000;
    r = ReceiverCreate(&config);
    r->state.startupFill = false;
    // 16 stereo frames of 4 bytes each. Had twelve bytes been taken off as an RTP header, 13
    // frames would come out and the first sample would be zero instead of 0x7F000000.
    std::vector<uint8_t> datagram(16 * 4, 0);
    datagram[0] = 0x7F;   // no RTP header: the first byte is audio
    ASSERT_EQ(RcvUDP(r, datagram.data(), static_cast<int>(datagram.size())), 0);
    std::vector<int32_t> out(kDecodeBufferSamples);
    ASSERT_EQ(DecodeNext(r, out.data(), kDecodeBufferSamples), 16);
    EXPECT_EQ(out[0], 0x7F000000);
    EXPECT_EQ(r->state.decoderCodec, CodecL16);
}

}   // namespace
