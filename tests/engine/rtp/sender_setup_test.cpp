// Sender set-up as the record sees it, the SSRC seeds, and the sender thread's work
// driven from the test thread on a test clock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "catalogue/catalogue.h"
#include "config/livelib_config.h"
#include "rtp/sender.h"
#include "test_clock.h"

namespace {

std::vector<std::vector<uint8_t>> gPackets;

void Capture(const uint8_t* packet, int length) { gPackets.emplace_back(packet, packet + length); }

class SenderSetupTest : public testing::Test {
protected:
    void SetUp() override {
        gPackets.clear();
        config.sendCallback = Capture;
        config.protocol = ProtoRtp;
        config.inputRate = 48000;
        config.channels = 1;
        config.bitrate = 64000;
        sender = SenderCreate();
        ASSERT_NE(sender, nullptr);
        sender->clock = TimeSource{&zt::TestClock::Read, &clock};
    }
    void TearDown() override { SenderDestroy(sender); }

    zt::TestClock clock;
    LivelibConfig config;
    RtpSender* sender = nullptr;
};

TEST_F(SenderSetupTest, FixedRateCodecsWriteBackTheRateTheyRunAt) {
    struct Row {
        int codec;
        int deviceRate;
        int askedRate;
        int wantRate;   // sampleRate after set-up
        int wantFrameSize;
        bool wantResampling;
    };
    const Row rows[] = {
        // The telephone coders and the XDPC-s decimator take 48 kHz frames.
        {CodecG711A, 48000, 8000, 48000, 960, false},
        {CodecG711U, 44100, 8000, 48000, 960, true},
        {CodecG722, 48000, 16000, 48000, 960, false},
        {CodecXdpcVoice, 48000, 9600, 48000, 960, false},
        // Ids without a coder are forced to 48 kHz.
        {CodecFlac, 44100, 44100, 48000, 1024, true},
        {CodecEaptx, 48000, 32000, 48000, 1024, false},
        // Everything else runs at the asked rate and leaves it alone.
        {CodecL16, 48000, 44100, 44100, 512, true},
        {CodecL24, 48000, 96000, 96000, 384, true},
        {CodecXdpc, 48000, 32000, 32000, 512, true},
        {CodecOpusAudio, 48000, 24000, 24000, 960, true},
        {CodecMp2, 48000, 32000, 32000, 1152, true},
        {CodecAacLc, 44100, 44100, 44100, 1024, false},
    };
    for (const Row& r : rows) {
        config.codec = r.codec;
        config.inputRate = r.deviceRate;
        config.sampleRate = r.askedRate;
        config.frameSize = 0;
        ASSERT_EQ(SenderSetup(sender, &config), 0);
        EXPECT_EQ(config.sampleRate, r.wantRate) << "codec " << r.codec;
        EXPECT_EQ(sender->settings.networkRate, r.wantRate)
            << "codec " << r.codec << ": the rate it really runs at";
        EXPECT_EQ(config.frameSize, r.wantFrameSize) << "codec " << r.codec;
        EXPECT_EQ(sender->settings.resampling, r.wantResampling) << "codec " << r.codec;
    }
}

TEST_F(SenderSetupTest, G722WrittenBackRateSurvivesASecondSetUp) {
    // The written-back rate is what a later set-up reads: it must lead to the same stream.
    config.codec = CodecG722;
    config.sampleRate = 16000;
    ASSERT_EQ(SenderSetup(sender, &config), 0);
    const int firstFrame = config.frameSize;
    ASSERT_EQ(SenderSetup(sender, &config), 0);
    EXPECT_EQ(config.sampleRate, 48000);
    EXPECT_EQ(config.frameSize, firstFrame);
    std::vector<int32_t> frame(960, 1 << 20);
    EXPECT_EQ(EncodeFrame(sender, frame.data()), 160) << "G.722: 320 samples of 16 kHz in 160 bytes";
}

TEST_F(SenderSetupTest, Mp2HeaderNamesTheRateItCodes) {
    // Layer II headers carry six rates (ISO/IEC 11172-3, 13818-3); every rate the
    // catalogue offers is one of them, and a frame is labelled with it. Another rate
    // would need a label the stream does not have: nothing is coded.
    struct Row {
        int rate;
        bool mpeg1;
        int rateIndex;   // -1: no payloads
        int bitrateIndex;   // of 64 kbit/s
    };
    const Row rows[] = {
        {48000, true, 1, 4},  {44100, true, 0, 4},  {32000, true, 2, 4},   {24000, false, 1, 8},
        {22050, false, 0, 8}, {16000, false, 2, 8}, {36000, false, -1, 0}, {8000, false, -1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rate);
        gPackets.clear();
        config.codec = CodecMp2;
        config.inputRate = r.rate;
        config.sampleRate = r.rate;
        ASSERT_EQ(SenderSetup(sender, &config), 0);
        EXPECT_EQ(config.sampleRate, r.rate) << "the record keeps the asked rate";
        EXPECT_FALSE(sender->settings.resampling);
        std::vector<int32_t> frame(1152, 1 << 24);
        for (int k = 0; k < 3; ++k) EncodeFrame(sender, frame.data());
        if (r.rateIndex < 0) {
            EXPECT_TRUE(gPackets.empty());
            continue;
        }
        ASSERT_FALSE(gPackets.empty());
        const std::vector<uint8_t>& p = gPackets.front();
        ASSERT_GE(p.size(), 20u);
        EXPECT_EQ(p[1] & 0x7F, PtMpegAudio);
        const uint8_t* h = p.data() + kRtpHeaderBytes + 4;   // after the RFC 2250 header
        EXPECT_EQ(h[0], 0xFF);
        EXPECT_EQ(h[1] & 0xF6, 0xF4) << "sync and Layer II";
        EXPECT_EQ((h[1] >> 3) & 1, r.mpeg1 ? 1 : 0);
        EXPECT_EQ((h[2] >> 2) & 3, r.rateIndex);
        EXPECT_EQ(h[2] >> 4, r.bitrateIndex);
    }
}

TEST_F(SenderSetupTest, SsrcSeedsComeFromTheTimeSource) {
    struct Row {
        int protocol;
        const char* user;
        const char* password;
        int64_t nowMs;
        uint8_t want[4];   // on the wire
    };
    const Row rows[] = {
        // No password: the clock's milliseconds, least significant byte first.
        {ProtoRtp, nullptr, nullptr, 0x0A0B0C0D, {0x0D, 0x0C, 0x0B, 0x0A}},
        {ProtoUdp, nullptr, nullptr, 0x11223344, {0x44, 0x33, 0x22, 0x11}},
        // Protocol 37: the user's number, most significant byte first; the clock
        // (also most significant first) when the name is empty.
        {ProtoZenu, "16909060@host", nullptr, 0x55, {0x01, 0x02, 0x03, 0x04}},
        {ProtoZenu, "", nullptr, 0x0A0B0C0D, {0x0A, 0x0B, 0x0C, 0x0D}},
    };
    for (const Row& r : rows) {
        config.protocol = r.protocol;
        config.codec = CodecL16;
        config.sampleRate = 48000;
        config.sipUser = r.user;
        config.sipPassword = r.password;
        clock.Set(r.nowMs);
        ASSERT_EQ(SenderSetup(sender, &config), 0);
        EXPECT_EQ(std::memcmp(sender->settings.ssrc, r.want, 4), 0)
            << "protocol " << r.protocol << ": " << std::hex << int(sender->settings.ssrc[0]) << " "
            << int(sender->settings.ssrc[1]) << " " << int(sender->settings.ssrc[2]) << " "
            << int(sender->settings.ssrc[3]);
    }
}

TEST_F(SenderSetupTest, ZeroClockBytesAreReplacedAndThePasswordRuleStillHolds) {
    config.codec = CodecL16;
    config.sampleRate = 48000;
    clock.Set(0x00010000);
    ASSERT_EQ(SenderSetup(sender, &config), 0);
    EXPECT_EQ(sender->settings.ssrc[2], 0x01);
    for (int i : {0, 1, 3}) EXPECT_NE(sender->settings.ssrc[i], 0) << "byte " << i;

    // The CRC-32 of the password wins over the clock, whatever the clock says.
    config.sipPassword = "123456789";   // the CRC-32 check value is 0xCBF43926
    for (int64_t now : {int64_t{5}, int64_t{999999}}) {
        clock.Set(now);
        ASSERT_EQ(SenderSetup(sender, &config), 0);
        const uint8_t want[4] = {0x26, 0x39, 0xF4, 0xCB};
        EXPECT_EQ(std::memcmp(sender->settings.ssrc, want, 4), 0);
    }
}

class SenderDrain : public SenderSetupTest {
protected:
    void SetUp() override {
        SenderSetupTest::SetUp();
        ASSERT_TRUE(SenderQueueInit(&queue));
    }
    void TearDown() override {
        FreeSenderQueue(&queue);
        SenderSetupTest::TearDown();
    }
    void Push(int count) {
        std::vector<int32_t> frame(
            static_cast<size_t>(sender->settings.frameSize) * sender->settings.channels, 1 << 16);
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(SenderQueuePush(&queue, frame.data(), static_cast<int>(frame.size())));
    }
    SenderQueue queue;
};

TEST_F(SenderDrain, EachDrainSendsWhatWaitsInOrder) {
    config.codec = CodecL16;
    config.sampleRate = 48000;
    ASSERT_EQ(SenderSetup(sender, &config), 0);
    EXPECT_EQ(SenderQueueDrain(&queue), 0) << "no sender attached: nothing is taken";
    queue.sender = sender;
    Push(5);
    EXPECT_EQ(SenderQueueDrain(&queue), 5);
    EXPECT_EQ(SenderQueueDrain(&queue), 0);
    ASSERT_EQ(gPackets.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ((gPackets[i][2] << 8) | gPackets[i][3], i) << "sequence";
        const uint32_t stamp = (uint32_t(gPackets[i][4]) << 24) | (gPackets[i][5] << 16) |
                               (gPackets[i][6] << 8) | gPackets[i][7];
        EXPECT_EQ(stamp, static_cast<uint32_t>(i * 512)) << "time stamp";
    }
    // A full queue takes 15 frames; one drain empties it, and it takes frames again.
    Push(kSenderQueueSlots - 1);
    std::vector<int32_t> frame(512, 0);
    EXPECT_FALSE(SenderQueuePush(&queue, frame.data(), 512));
    EXPECT_EQ(SenderQueueDrain(&queue), kSenderQueueSlots - 1);
    EXPECT_TRUE(SenderQueuePush(&queue, frame.data(), 512));
    queue.sender = nullptr;
}

TEST_F(SenderDrain, AggregatedPacketsLeaveEveryThirdFrame) {
    config.codec = CodecG711U;   // 160 bytes a frame: three fit one packet
    config.sampleRate = 48000;
    config.framesPerPacket = 3;
    ASSERT_EQ(SenderSetup(sender, &config), 0);
    queue.sender = sender;
    Push(2);
    EXPECT_EQ(SenderQueueDrain(&queue), 2);
    EXPECT_TRUE(gPackets.empty()) << "two frames wait for the third";
    Push(4);
    EXPECT_EQ(SenderQueueDrain(&queue), 4);
    ASSERT_EQ(gPackets.size(), 2u);
    for (const auto& p : gPackets) {
        EXPECT_EQ(p.size(), 12u + 3 * 160) << "three G.711 frames, no payload header";
        EXPECT_EQ(p[1] & 0x7F, 0) << "PCMU";
    }
    const uint32_t second =
        (uint32_t(gPackets[1][4]) << 24) | (gPackets[1][5] << 16) | (gPackets[1][6] << 8) | gPackets[1][7];
    EXPECT_EQ(second, 3u * 160) << "the 8 kHz time stamp advances by all three frames";
    queue.sender = nullptr;
}

}   // namespace
