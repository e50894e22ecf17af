// The sender and the receiver allocate nothing per packet: sending, storing,
// ordering, decoding, concealing and playing out run on fixed buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "alloc_guard.h"
#include "catalogue/catalogue.h"
#include "config/livelib_config.h"
#include "rtp/receiver.h"
#include "rtp/sender.h"
#include "test_clock.h"

namespace {

RtpReceiver* gReceiver = nullptr;
int gDrop = -1;   // sequence number the "network" loses
// The send callback hands every packet straight to the receiver.
void Loop(const uint8_t* packet, int length) {
    const int seq = (packet[2] << 8) | packet[3];
    if (seq != gDrop) RcvUDP(gReceiver, packet, length);
}

TEST(Allocation, NonePerPacketThroughSenderAndReceiver) {
    if (!zt::AllocHookSeesMalloc()) GTEST_SKIP() << "needs the sanitizer build's allocator hooks";
    LivelibConfig config;
    config.protocol = ProtoRtp;
    config.codec = CodecL16;
    config.channels = 2;
    config.sampleRate = config.inputRate = config.outputRate = 48000;
    config.outputChannels = 2;
    config.jitter = 40;
    config.outputLatencyMs = 0;
    config.sendCallback = Loop;
    gReceiver = ReceiverCreate(&config);
    // Each step is one packet's time (256 frames, 5.33 ms) on the receiver's clock.
    zt::TestClock clock;
    const int64_t startMs = clock.Now();
    ReceiverSetTimeSource(gReceiver, TimeSource{&zt::TestClock::Read, &clock});
    RtpSender* sender = SenderCreate();
    sender->receiver = gReceiver;
    ASSERT_EQ(SenderSetup(sender, &config), 0);
    std::vector<int32_t> frame(512);
    DecodeBuffer* out[kDecodeBufferCount];
    int played = 0;

    // Packets run ahead of playout by a few, as on a network with some buffer.
    int n = 0;
    auto sendOne = [&]() {
        for (int i = 0; i < 512; ++i)
            frame[i] = static_cast<int32_t>(static_cast<uint32_t>((n * 512 + i) & 0xFFFF) << 16);
        gDrop = n % 50 == 25 ? n : -1;   // a loss now and then: concealment too
        EncodeFrame(sender, frame.data());
        ++n;
    };
    // Blocks are handed back three steps after they came, like a playback path.
    std::vector<DecodeBuffer*> playing[3];
    for (auto& p : playing) p.reserve(kDecodeBufferCount);
    for (int i = 0; i < 12; ++i) sendOne();

    zt::AllocCounter counting;
    for (int step = 0; step < 400; ++step) {
        clock.Set(startMs + step * 16 / 3);
        sendOne();
        for (DecodeBuffer* b : playing[step % 3]) b->inUse = 0;
        playing[step % 3].clear();
        const int count = SendAudio(gReceiver, out);
        for (int i = 0; i < count; ++i) playing[step % 3].push_back(out[i]);
        played += count;
    }
    SendRtpStop(sender);
    counting.Stop();
    EXPECT_EQ(counting.count(), 0);
    EXPECT_GT(played, 300);
    EXPECT_GT(gReceiver->stats.lostPackets, 0);
    SenderDestroy(sender);
    ReceiverDestroy(gReceiver);
}

}   // namespace
