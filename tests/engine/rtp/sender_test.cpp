// RTP packets as the sender writes them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <chrono>
#include <thread>
#include <vector>

#include "audio/resampler.h"
#include "catalogue/catalogue.h"
#include "config/livelib_config.h"
#include "rtp/receiver.h"
#include "rtp/sender.h"
#include "tone.h"

namespace {

// The send callback takes no user pointer, so captured packets land in this global. SetUp empties
// it, and a test that sets the sender up again for another case clears it itself before counting.
std::vector<std::vector<uint8_t>> gPackets;

// Copies the bytes, so a packet can still be examined after the sender has gone on to the next
// one.
void Capture(const uint8_t* packet, int length) { gPackets.emplace_back(packet, packet + length); }

int Seq(const std::vector<uint8_t>& p) { return (p[2] << 8) | p[3]; }
// The top byte is widened to unsigned before the shift: as an int, a value of 0x80 or more would
// be shifted into the sign bit.
uint32_t Stamp(const std::vector<uint8_t>& p) {
    return (static_cast<uint32_t>(p[4]) << 24) | (p[5] << 16) | (p[6] << 8) | p[7];
}
int PayloadType(const std::vector<uint8_t>& p) { return p[1] & 0x7F; }
bool Marker(const std::vector<uint8_t>& p) { return (p[1] & 0x80) != 0; }

// Build must come before Frames, which takes the frame size and channel count from the sender's
// settings. Tests change config first, and may call Build again to apply later changes.
class Sender : public testing::Test {
protected:
    void SetUp() override {
        gPackets.clear();
        config.sendCallback = Capture;
        config.protocol = ProtoRtp;
        config.codec = CodecL16;
        config.channels = 2;
        config.sampleRate = 48000;
        config.inputRate = 48000;
        sender = SenderCreate();
        ASSERT_NE(sender, nullptr);
    }
    void TearDown() override {
        SenderDestroy(sender);
        // The sender goes first because sender->receiver may still point at the receiver. In tests
        // that create no receiver the pointer passed here is null.
        ReceiverDestroy(receiver);
    }
    // ASSERT_EQ returns from this helper only: a failed set-up is recorded, but the calling test
    // carries on with its next line.
    void Build() { ASSERT_EQ(SenderSetup(sender, &config), 0); }
    void Frames(int count) {
        std::vector<int32_t> frame(static_cast<size_t>(sender->settings.frameSize) *
                                   sender->settings.channels);
        for (int f = 0; f < count; ++f) {
            // The value sits in the upper 16 bits, the part an L16 packet carries: i = 1, f = 0
            // gives sample 977, and the next frame gives 978. The arithmetic is done in size_t, so
            // large indexes wrap without signed overflow before the cast.
            for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<int32_t>((i * 977 + f) << 16);
            EncodeFrame(sender, frame.data());
        }
    }

    LivelibConfig config;
    RtpSender* sender = nullptr;
    RtpReceiver* receiver = nullptr;
};

TEST_F(Sender, FirstPacketIsSequenceZeroWithoutMarkerThenMarker) {
    Build();
    Frames(3);
    ASSERT_EQ(gPackets.size(), 3u);
    EXPECT_EQ(gPackets[0][0], 0x80);
    EXPECT_EQ(Seq(gPackets[0]), 0);
    EXPECT_EQ(Stamp(gPackets[0]), 0u);
    EXPECT_FALSE(Marker(gPackets[0]));
    EXPECT_TRUE(Marker(gPackets[1]));
    EXPECT_FALSE(Marker(gPackets[2]));
    EXPECT_EQ(Seq(gPackets[2]), 2);
    EXPECT_EQ(Stamp(gPackets[1]), 256u) << "L16 stereo: 512 / 2 sample periods per packet";
    EXPECT_EQ(config.frameSize, 256);
}

TEST_F(Sender, L16SamplesGoBigEndianAfterTheHeaderByte) {
    Build();
    std::vector<int32_t> frame(512, 0);
    // Only the upper half, 0x1234, reaches the packet; 0x5678 lies below 16-bit resolution.
    frame[0] = 0x12345678;
    frame[1] = -0x10000;   // -1 in 16 bits
    EncodeFrame(sender, frame.data());
    ASSERT_EQ(gPackets.size(), 1u);
    const auto& p = gPackets[0];
    // RTP header, one payload header byte, then 512 interleaved samples of two bytes.
    ASSERT_EQ(p.size(), 12u + 1 + 1024);
    EXPECT_EQ(p[12], 0xC9) << "L16, 48 kHz, 2 channels";
    EXPECT_EQ(p[13], 0x12);
    EXPECT_EQ(p[14], 0x34);
    EXPECT_EQ(p[15], 0xFF);
    EXPECT_EQ(p[16], 0xFF);
}

// A device far above the network rate: what lies above the network rate's Nyquist
// frequency is filtered out instead of folding back into the stream.
TEST_F(Sender, FarHigherDeviceRateSendsNoAlias) {
    config.inputRate = 96000;
    Build();
    ASSERT_TRUE(sender->settings.resampling);
    // At a 48 kHz network rate the Nyquist frequency is 24 kHz. The 1 kHz tone must pass; the 30
    // kHz tone would fold to 48 - 30 = 18 kHz, which is where the last check looks.
    const auto tone = zt::ToInt32(zt::MultiTone(96000, 2, 1.0, {{1000.0, -12.0}, {30000.0, -12.0}}), 32);
    // Device blocks of uneven sizes, so that the frames held back land everywhere.
    const int sizes[] = {1000, 960, 37, 1500, 441};
    // n counts sample periods, and the stereo data holds two values per period, hence the factor
    // 2. A last block that would run past the end of the tone is not sent.
    for (size_t at = 0, k = 0;; ++k) {
        const size_t n = static_cast<size_t>(sizes[k % 5]);
        if (at + n * 2 > tone.size()) break;
        std::vector<int32_t> block(tone.begin() + static_cast<std::ptrdiff_t>(at),
                                   tone.begin() + static_cast<std::ptrdiff_t>(at + n * 2));
        EncodeBlock(sender, block.data(), static_cast<int>(n));
        at += n * 2;
    }
    // Samples start at byte 13, after the 12-byte RTP header and the payload header byte, and are
    // put back together most significant byte first.
    std::vector<int16_t> sent;
    for (const auto& p : gPackets)
        for (size_t i = 13; i + 1 < p.size(); i += 2)
            sent.push_back(static_cast<int16_t>((p[i] << 8) | p[i + 1]));
    // Enough for the window measured below, which ends at period 2000 + 36000 = 38000.
    ASSERT_GE(sent.size(), 2u * 40000);
    // The same conversion with all of the input at hand, to within the coder's dither:
    // the sender never converted frames it did not have yet.
    ResamplerState whole;
    ResamplerInit(&whole, 96000, 48000);
    std::vector<int32_t> expect(sent.size());
    // One resampler state runs through the whole tone. Each call makes 256 output periods (512
    // values), and its return value moves the input position on by the periods consumed.
    for (size_t done = 0, pos = 0; done + 512 <= expect.size(); done += 512)
        pos += static_cast<size_t>(ResampleStereo(tone.data() + pos * 2, expect.data() + done, 256, &whole));
    // The tolerance of 2 follows from DitherTo16: up to 255/128 LSB on top of a dropped fraction
    // below 1 stays under 3, so the truncated result is at most 2 higher.
    for (size_t i = 0; i + 512 <= sent.size(); ++i)
        ASSERT_NEAR(sent[i], expect[i] >> 16, 2) << "sample " << i;
    std::vector<float> f(sent.begin(), sent.end());
    for (float& v : f) v /= 32768.0f;
    // Skips the first 2000 periods, where the filter is still starting up. The 36000 periods
    // measured are 0.75 s, which holds whole cycles of both tones: 750 at 1 kHz and 13500 at 18
    // kHz.
    const float* mid = f.data() + 2 * 2000;
    for (int c = 0; c < 2; ++c) {
        // The expected level includes a gain of 441/480, about -0.74 dB, so the tone sent at -12
        // dB should measure about -12.74 dB.
        EXPECT_NEAR(zt::GoertzelDbfs(mid, 36000, 2, c, 48000, 1000.0), -12.0 + 20 * std::log10(441.0 / 480.0),
                    0.3)
            << c;
        // The 30 kHz tone went in at -12 dB, so its alias must be at least 60 dB weaker.
        EXPECT_LT(zt::GoertzelDbfs(mid, 36000, 2, c, 48000, 18000.0), -72.0) << c;
    }
}

struct TypeCase {
    int codec, rate, channels, protocol, wantType, wantHeader;   // -1: no header byte
};

TEST_F(Sender, PayloadTypesAndHeaders) {
    // Types 10 and 11 are the static RTP types for 44.1 kHz L16 in stereo and mono, which fix the
    // format by themselves. The other plain RTP rows go out as type 22 and need the extra byte to
    // name it.
    const TypeCase cases[] = {
        {CodecL16, 44100, 1, ProtoRtp, 11, -1},
        {CodecL16, 44100, 2, ProtoRtp, 10, -1},
        {CodecL16, 48000, 2, ProtoRtp, 22, 0xC9},
        {CodecL16, 44100, 4, ProtoRtp, 22, 0xC3},
        {CodecL16Surround, 48000, 6, ProtoRtp, 22, 0xCC},
        {CodecL24, 96000, 8, ProtoRtp, 22, 0x9F},
        {CodecL24, 44100, 1, ProtoRtp, 22, 0x80},
        {CodecL16, 44100, 1, ProtoNacip, 97, -1},   // SIP without a negotiated type
    };
    for (const TypeCase& c : cases) {
        gPackets.clear();
        config.codec = c.codec;
        config.sampleRate = c.rate;
        // The device rate follows the network rate, so no resampling comes between the frame
        // passed in and the packet counted.
        config.inputRate = c.rate;
        config.channels = c.channels;
        config.protocol = c.protocol;
        Build();
        Frames(1);
        ASSERT_EQ(gPackets.size(), 1u) << c.codec;
        EXPECT_EQ(PayloadType(gPackets[0]), c.wantType) << "codec " << c.codec << " rate " << c.rate;
        const int bytes = IsL16(c.codec) ? 2 : 3;
        // The frame size is read after set-up because it depends on the channels: mono L16 has 512
        // samples, so 1024 bytes of body.
        const size_t body = static_cast<size_t>(sender->settings.frameSize) * c.channels * bytes;
        EXPECT_EQ(gPackets[0].size(), 12 + body + (c.wantHeader >= 0 ? 1 : 0));
        if (c.wantHeader >= 0) { EXPECT_EQ(gPackets[0][12], c.wantHeader); }
    }
    EXPECT_EQ(PayloadHeader22(CodecXdpc24, 96000, 2), 0x59);
    EXPECT_EQ(PayloadHeader22(CodecXdpcVoice, 48000, 1), 0x0A);
}

TEST_F(Sender, NegotiatedTypeWinsInSip) {
    config.protocol = ProtoNacip;
    Build();
    // Written straight into the settings, standing in for the result of a negotiation. The SIP row
    // in PayloadTypesAndHeaders, which has no such type, goes out as 97.
    sender->settings.sendPayloadType = 101;
    Frames(1);
    ASSERT_EQ(gPackets.size(), 1u);
    EXPECT_EQ(PayloadType(gPackets[0]), 101);
}

TEST_F(Sender, StatisticsExtensionEveryEighthPacket) {
    receiver = ReceiverCreate(&config);
    sender->receiver = receiver;
    Build();
    // Seventeen packets cover three due ones: 0, 8 and 16.
    Frames(17);
    ASSERT_EQ(gPackets.size(), 17u);
    for (size_t i = 0; i < gPackets.size(); ++i) {
        const bool due = i % 8 == 0;
        EXPECT_EQ((gPackets[i][0] & 0x10) != 0, due) << "packet " << i;
        if (due) {
            EXPECT_EQ(gPackets[i][12], 0x5A);
            EXPECT_EQ(gPackets[i][13], 0x53);
            EXPECT_EQ(gPackets[i][14], 0);
            EXPECT_EQ(gPackets[i][15], 1);
            // The extension takes 8 bytes, a 4-byte header and the one 32-bit word its length
            // field announces, so the payload moves from byte 12 to byte 20.
            EXPECT_EQ(gPackets[i][20], 0xC9) << "the payload header follows the extension";
        }
    }
    // Mode 2 waits for the peer's own statistics.
    gPackets.clear();
    SetSenderOption(sender, OptStatsExtension, 2);
    Build();
    Frames(17);
    for (const auto& p : gPackets) EXPECT_EQ(p[0], 0x80);
}

TEST_F(Sender, SsrcIsTheCrcOfThePasswordLeastSignificantByteFirst) {
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>("123456789"), 9), 0xCBF43926u);
    config.sipPassword = "123456789";
    Build();
    EXPECT_EQ(sender->settings.ssrc[0], 0x26);
    EXPECT_EQ(sender->settings.ssrc[1], 0x39);
    EXPECT_EQ(sender->settings.ssrc[2], 0xF4);
    EXPECT_EQ(sender->settings.ssrc[3], 0xCB);
    // A second sender with the same password must arrive at the same SSRC, so nothing specific to
    // one sender may enter it.
    RtpSender* other = SenderCreate();
    SenderSetup(other, &config);
    EXPECT_EQ(std::memcmp(other->settings.ssrc, sender->settings.ssrc, 4), 0);
    SenderDestroy(other);
    // Without a password: no zero byte.
    config.sipPassword = nullptr;
    Build();
    // No test clock is installed in this fixture, so only the absence of zero bytes can be
    // checked, not a fixed value.
    for (uint8_t b : sender->settings.ssrc) EXPECT_NE(b, 0);
}

TEST_F(Sender, RepetitionSendsEachPacketAgainLater) {
    Build();
    // Set after Build, when the packet rate is known: 48000 / 256 gives 187 packets per second,
    // and 187 * 40 / 1000 = 7.48 is cut to 7.
    SetSenderOption(sender, OptRepeatDelay, 40);
    // 187 packets per second: 40 ms are 7 packets.
    EXPECT_EQ(sender->settings.repeatSlots, 7);
    Frames(9);
    // Seven fresh packets, then each fresh packet is followed by the copy of the one 7 back.
    ASSERT_EQ(gPackets.size(), 7u + 2 * 2);
    // With repetition on, this byte carries the delay and the copy flag, so Stamp would not return
    // a plain time here. A delay of 40 gives 2 << 2 = 8, and its copy 8 | 1 = 9.
    EXPECT_EQ(gPackets[0][4], 8) << "(40 / 20) << 2 in the first time stamp byte";
    EXPECT_EQ(Seq(gPackets[7]), 7);
    EXPECT_EQ(Seq(gPackets[8]), 0);
    EXPECT_EQ(gPackets[8][4], 9) << "a copy has bit 0 set";
    EXPECT_EQ(Seq(gPackets[10]), 1);
}

TEST_F(Sender, StopPacketIsAnEmptyTypeZeroPacket) {
    Build();
    Frames(2);
    SendRtpStop(sender);
    ASSERT_EQ(gPackets.size(), 3u);
    EXPECT_EQ(gPackets[2].size(), 12u);
    EXPECT_EQ(PayloadType(gPackets[2]), 0);
    EXPECT_EQ(Seq(gPackets[2]), 2);
    Frames(1);
    EXPECT_EQ(Seq(gPackets[3]), 3) << "the stop packet takes its own sequence number";
}

TEST_F(Sender, CompatibilityModeRecordsAndStop) {
    config.compatMode = 1;
    config.compatCodec = 0;
    config.compatBitrate = 128000;
    config.bitrate = 0x12345;
    Build();
    Frames(4);
    ASSERT_EQ(gPackets.size(), 4u);
    EXPECT_EQ(gPackets[1][0], 0x80);
    ASSERT_EQ(gPackets[2][0], 0x90);
    // Points at the extension header, so record offsets count from there. The length 9 in a[3] is
    // in 32-bit words: 36 bytes after the 4-byte header.
    const uint8_t* a = gPackets[2].data() + 12;
    EXPECT_EQ(a[1], 0x45);
    EXPECT_EQ(a[3], 0x09);
    EXPECT_EQ(a[6], 1) << "record A";
    EXPECT_EQ(a[8], 2) << "mode from the compatibility codec 0";
    EXPECT_EQ(a[10] | (a[11] << 8), 48000);
    // Record fields are least significant byte first, unlike the RTP header. Record A reports
    // compatBitrate, while record B reports the ordinary bitrate in the same place.
    EXPECT_EQ(a[14] | (a[15] << 8) | (a[16] << 16) | (a[17] << 24), 128000);
    const uint8_t* b = gPackets[3].data() + 12;
    EXPECT_EQ(b[6], 0) << "record B";
    EXPECT_EQ(b[14] | (b[15] << 8) | (b[16] << 16) | (b[17] << 24), 0x12345);
    gPackets.clear();
    SendRtpStop(sender);
    ASSERT_EQ(gPackets.size(), 2u);
    for (const auto& p : gPackets) {
        EXPECT_EQ(p.size(), 56u);
        EXPECT_EQ(p[0], 0x90);
        EXPECT_EQ(p[1], 0x0E);
        // Byte 20 is offset 8 of the extension, where the records above hold the mode; 0xFFFF
        // there marks the stop.
        EXPECT_EQ(p[20], 0xFF);
        EXPECT_EQ(p[21], 0xFF);
    }
    // The stop goes out twice under one sequence number, so the second packet is a repeat and not
    // a new one.
    EXPECT_EQ(Seq(gPackets[0]), Seq(gPackets[1]));
}

TEST_F(Sender, AggregationNeverGathersPastOnePacket) {
    // Every linear PCM frame is about 1 KiB: two never fit the packet area, so
    // each goes out alone instead of overrunning the buffers.
    config.framesPerPacket = 3;
    config.codec = CodecL24;
    config.channels = 8;
    Build();
    // A frame is 48 periods * 8 channels * 3 bytes = 1152 bytes. The sender holds a frame until
    // the next one shows that both cannot share a packet, so six frames release five.
    Frames(6);
    ASSERT_EQ(gPackets.size(), 5u) << "the sixth frame waits for company";
    for (size_t i = 0; i < gPackets.size(); ++i) {
        EXPECT_LE(gPackets[i].size(), static_cast<size_t>(kPacketBytes));
        EXPECT_EQ(Seq(gPackets[i]), static_cast<int>(i));
        EXPECT_EQ(Stamp(gPackets[i]), 48u * i);
    }
    EXPECT_EQ(sender->stats.packetsDropped, 0);
}

TEST_F(Sender, OpusFrameSizeIsOneOpusSupports) {
    EXPECT_EQ(OpusFrameSizeFor(48000, 1000), 2880) << "60 ms at most";
    // 7 ms would be 336 samples; the size goes down to the next one Opus has, 5 ms, and not up to
    // 10 ms.
    EXPECT_EQ(OpusFrameSizeFor(48000, 7), 240);
    EXPECT_EQ(OpusFrameSizeFor(48000, 1), 120) << "2.5 ms at least";
    EXPECT_EQ(OpusFrameSizeFor(48000, 20), 960);
    config.codec = CodecOpusAudio;
    config.ptime = 5000;
    Build();
    EXPECT_EQ(config.frameSize, 2880);
    // Zero means no packet time was asked for, and the frame falls back to 20 ms.
    config.ptime = 0;
    Build();
    EXPECT_EQ(config.frameSize, 960);
}

TEST_F(Sender, DitherSaturatesAtFullScale) {
    // The dither byte counts in 1/128 of a 16-bit step, so 0xFF on a sample near full scale passes
    // 32767. The sum has to be limited rather than wrapped to a negative value.
    EXPECT_EQ(DitherTo16(0xFF, INT32_MAX), 32767);
    EXPECT_EQ(DitherTo16(0xFF, 0x7FFF0000), 32767);
    EXPECT_EQ(DitherTo16(0, INT32_MIN), -32768);
    EXPECT_EQ(DitherTo16(0, 0x12340000), 0x1234);
    EXPECT_EQ(DitherTo16(0x80, 0x12340000), 0x1235) << "dither of up to 255/128 LSB";
}

TEST_F(Sender, QueueRefusesWhenFull) {
    SenderQueue queue;
    ASSERT_TRUE(SenderQueueInit(&queue));
    std::vector<int32_t> frame(512, 7);
    int accepted = 0;
    // Nothing drains the queue here, so of 20 attempts the first 15 are taken and the rest
    // refused.
    for (int i = 0; i < 20; ++i) accepted += SenderQueuePush(&queue, frame.data(), 512);
    EXPECT_EQ(accepted, kSenderQueueSlots - 1) << "one slot stays free to tell full from empty";
    EXPECT_FALSE(SenderQueuePush(&queue, frame.data(), kSenderSlotSamples + 1));
    FreeSenderQueue(&queue);
}

TEST_F(Sender, ThreadEncodesQueuedFrames) {
    Build();
    SenderQueue queue;
    ASSERT_TRUE(SenderQueueInit(&queue));
    ASSERT_TRUE(StartSenderThread(&queue, sender, &config));
    EXPECT_EQ(queue.sleepMs, 1) << "linear PCM";
    std::vector<int32_t> frame(512, 1 << 16);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(SenderQueuePush(&queue, frame.data(), 512));
    // Waits for the thread to catch up, for about 400 ms at the least before giving up, so a stuck
    // thread fails the count below instead of hanging the test.
    for (int i = 0; i < 200 && queue.index.Taken() != queue.index.Written(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Stopped before gPackets is read, because Capture fills it from the sender thread without a
    // lock.
    StopSenderThread(&queue);
    EXPECT_EQ(gPackets.size(), 4u);
    FreeSenderQueue(&queue);
}

}   // namespace

namespace {

// Coded AAC frames as the encoder hands them over in the SIP family: a 4-byte
// AU header section, then the frame.
std::vector<uint8_t> AuFrame(int size, uint8_t fill) {
    std::vector<uint8_t> f(4 + static_cast<size_t>(size), fill);
    f[0] = 0x00;
    // 0x0010 is the AU-headers length in bits: one 16-bit header follows.
    f[1] = 0x10;
    // The AU header holds the size in its upper 13 bits and a zero index in the lower 3. Size 100
    // becomes 800 = 0x0320, so the bytes 0x03 and 0x20.
    f[2] = static_cast<uint8_t>((size << 3) >> 8);
    f[3] = static_cast<uint8_t>(size << 3);
    return f;
}

// These tests hand ready-made frames to SendRtp, so sizes and fill bytes are known exactly and no
// encoder is involved.
class SipAggregation : public Sender {};

TEST_F(SipAggregation, HeFramesShareOneAuHeaderSection) {
    config.protocol = ProtoNacip;
    config.codec = CodecAacHe;
    config.framesPerPacket = 3;
    Build();
    sender->settings.sendPayloadType = 96;
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> f = AuFrame(100 + i, static_cast<uint8_t>(i + 1));
        SendRtp(sender, f.data(), static_cast<int>(f.size()), 2048, 96);
    }
    ASSERT_EQ(gPackets.size(), 1u);
    const auto& p = gPackets[0];
    EXPECT_TRUE(Marker(p)) << "AAC in SIP marks every packet";
    // Three 4-byte sections shrink to one 2-byte length and three 2-byte headers, so frame data
    // starts at byte 20: 12 + 2 + 6 + 303 = 323 bytes in total.
    ASSERT_EQ(p.size(), 12u + 2 + 6 + 100 + 101 + 102);
    EXPECT_EQ(p[12], 0x00);
    EXPECT_EQ(p[13], 48) << "AU-headers length: 16 bits per frame";
    // The shift drops the 3 index bits and leaves the frame size.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(((p[14 + 2 * i] << 8) | p[15 + 2 * i]) >> 3, 100 + i);
    EXPECT_EQ(p[20], 1);
    EXPECT_EQ(p[20 + 100], 2);
    EXPECT_EQ(p.back(), 3);
}

TEST_F(SipAggregation, LdFramesKeepTheirOwnSections) {
    config.protocol = ProtoNacip;
    config.codec = CodecAacLd;
    config.framesPerPacket = 3;
    Build();
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> f = AuFrame(50, static_cast<uint8_t>(i + 1));
        SendRtp(sender, f.data(), static_cast<int>(f.size()), 480, 96);
    }
    ASSERT_EQ(gPackets.size(), 1u);
    const auto& p = gPackets[0];
    // Nothing is merged for LD: each 50-byte frame keeps its 4-byte section, so the units repeat
    // every 54 bytes, with the section at offset 0 and the first data byte at offset 4.
    ASSERT_EQ(p.size(), 12u + 3 * 54);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p[12 + 54 * i + 1], 0x10);
        EXPECT_EQ(p[12 + 54 * i + 4], i + 1);
    }
    EXPECT_EQ(config.frameSize, 480) << "LD in SIP codes 480-sample frames";
}

}   // namespace
