// The receiver's pool, ordering, jitter estimate, latency control and states,
// driven packet by packet on a clock the test sets.
#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "catalogue/catalogue.h"
#include "config/livelib_config.h"
#include "rtp/receiver.h"
#include "test_clock.h"

namespace {

// An L16 stereo packet of payload type 22 with `frames` frames.
std::vector<uint8_t> Packet(int seq, int frames = 4, int pt = 22, uint32_t ssrc = 0x01020304) {
    std::vector<uint8_t> p(12);
    p[0] = 0x80;
    p[1] = static_cast<uint8_t>(pt);
    p[2] = static_cast<uint8_t>(seq >> 8);
    p[3] = static_cast<uint8_t>(seq);
    p[8] = static_cast<uint8_t>(ssrc >> 24);
    p[9] = static_cast<uint8_t>(ssrc >> 16);
    p[10] = static_cast<uint8_t>(ssrc >> 8);
    p[11] = static_cast<uint8_t>(ssrc);
    if (pt == 22) p.push_back(0xC9);
    for (int i = 0; i < frames * 4; ++i) p.push_back(static_cast<uint8_t>(seq + i));
    return p;
}

class Receiver : public testing::Test {
protected:
    void SetUp() override {
        config.protocol = ProtoRtp;
        config.outputRate = 48000;
        config.outputChannels = 2;
        config.jitter = 5 | (200 << 16);
        r = ReceiverCreate(&config);
        ASSERT_NE(r, nullptr);
        ReceiverSetTimeSource(r, TimeSource{&zt::TestClock::Read, &clock});
        r->state.startupFill = false;   // the pool tests take packets themselves
    }
    void TearDown() override { ReceiverDestroy(r); }
    int Store(const std::vector<uint8_t>& p) { return RcvUDP(r, p.data(), static_cast<int>(p.size())); }
    int Take() { return TakeNextPacket(r, buffer); }
    int TakeSeq() {
        const int n = Take();
        return n > 1 ? buffer[1] - 0 : n;   // first payload byte after the header byte: seq & 0xFF
    }

    LivelibConfig config;
    RtpReceiver* r = nullptr;
    zt::TestClock clock{1000};
    uint8_t buffer[kSlotBytes];
};

TEST_F(Receiver, PlaysInSequenceWhateverTheArrivalOrder) {
    for (int s = 1; s <= 5; ++s) ASSERT_EQ(Store(Packet(s)), 0);
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(TakeSeq(), s);
    Store(Packet(7));
    Store(Packet(6));
    EXPECT_EQ(TakeSeq(), 6);
    EXPECT_EQ(TakeSeq(), 7);
    EXPECT_EQ(Take(), 0) << "empty";
}

TEST_F(Receiver, AMissingPacketIsReportedOnceThenTheNextPlays) {
    for (int s = 1; s <= 5; ++s) Store(Packet(s));
    Store(Packet(7));
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(TakeSeq(), s);
    EXPECT_EQ(Take(), -1);
    EXPECT_EQ(TakeSeq(), 7);
}

TEST_F(Receiver, LatePacketsAreDroppedAtTheHead) {
    for (int s = 10; s <= 15; ++s) Store(Packet(s));
    for (int s = 10; s <= 15; ++s) EXPECT_EQ(TakeSeq(), s);
    Store(Packet(12));   // arrives after it was played
    Store(Packet(16));
    EXPECT_EQ(TakeSeq(), 16);
    EXPECT_EQ(r->stats.latePackets, 1);
}

TEST_F(Receiver, AnotherSourcesPacketAheadOfTheStreamIsDroppedNotCountedLost) {
    struct Case {
        const char* name;
        int base;   // the stream's first sequence number
        int straySeq;
    } cases[] = {{"a little ahead", 1, 9}, {"far ahead", 1, 2000}, {"ahead across the wrap", 65520, 4}};
    for (const Case& c : cases) {
        ReceiverReset(r);
        r->state.startupFill = false;
        const int base = c.base;
        for (int i = 0; i < 5; ++i) Store(Packet((base + i) & 0xFFFF));
        Store(Packet(c.straySeq, 4, 22, 0x0BADF00D));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(TakeSeq(), (base + i) & 0xFF) << c.name;
        // The stream's next packet is not in yet: nothing to play, nothing lost.
        EXPECT_EQ(Take(), 0) << c.name;
        EXPECT_EQ(PoolCount(r), 0) << c.name << ": the stray packet left the pool";
        for (int i = 5; i < 8; ++i) {
            Store(Packet((base + i) & 0xFFFF));
            EXPECT_EQ(TakeSeq(), (base + i) & 0xFF) << c.name;
            EXPECT_EQ(Take(), 0) << c.name;
        }
        EXPECT_EQ(r->stats.lostPackets, 0) << c.name;
        EXPECT_EQ(r->stats.latePackets, 0) << c.name;
        EXPECT_EQ(r->stats.strayPackets, 1) << c.name;
    }
}

TEST_F(Receiver, SecondStreamRateIsCountedOnTheReceiversClock) {
    const std::vector<uint8_t> p = Packet(1, 247);   // 1000 bytes
    ASSERT_EQ(p.size(), 1001u);
    ReceiverCountBytes(r, p.data(), 1000);
    for (int i = 0; i < 99; ++i) {
        clock.Advance(10);
        ReceiverCountBytes(r, p.data(), 1000);
    }
    EXPECT_EQ(config.secondStreamKbps, 0) << "990 ms on the receiver's clock";
    clock.Advance(11);
    ReceiverCountBytes(r, p.data(), 1000);
    EXPECT_EQ(config.secondStreamKbps, 101 * 1000 * 8 / 1000);
}

TEST_F(Receiver, DuplicateIsStoredOnceAndSkipsTheJitterEstimate) {
    Store(Packet(1));
    clock.Advance(5);
    Store(Packet(2));
    const int64_t arrival = r->state.lastArrival;
    clock.Advance(30);
    Store(Packet(2));
    EXPECT_EQ(r->state.currentSequence, -1);
    EXPECT_EQ(PoolCount(r), 2);
    EXPECT_EQ(r->stats.dupTotal, 1);
    EXPECT_EQ(r->state.lastArrival, arrival);
    EXPECT_EQ(r->state.jitter, 5);
}

TEST_F(Receiver, SequenceWrapIsInOrder) {
    const int seqs[] = {65533, 65534, 65535, 0, 1, 2};
    for (int s : seqs) {
        clock.Advance(5);
        Store(Packet(s));
    }
    EXPECT_EQ(r->stats.sequenceErrors, 0);
    for (int s : seqs) EXPECT_EQ(TakeSeq(), s & 0xFF);
}

TEST_F(Receiver, StopPacketReturnsOne) {
    std::vector<uint8_t> stop = Packet(3, 0, 0);
    EXPECT_EQ(Store(stop), 1);
}

TEST_F(Receiver, MalformedDatagramsResetThePool) {
    Store(Packet(1));
    Store(Packet(2));
    std::vector<uint8_t> p = Packet(3);
    EXPECT_EQ(RcvUDP(r, p.data(), 11), -1);
    EXPECT_EQ(PoolCount(r), 2) << "too short: not even looked at";
    p[0] = 0x40;
    EXPECT_EQ(Store(p), 1) << "version 1";
    EXPECT_EQ(PoolCount(r), 0);
    p = Packet(4);
    p[0] = 0x8F;   // fifteen CSRCs that are not there
    EXPECT_EQ(Store(p), 2);
    p = Packet(5);
    p[0] = 0x90;   // an extension of 0x4000 words
    p[14] = 0x40;
    EXPECT_EQ(Store(p), 2);
    p = Packet(6);
    p[0] = 0xA0;   // padding longer than the packet
    p.back() = 200;
    EXPECT_EQ(Store(p), 2);
    std::vector<uint8_t> big(kSlotBytes, 0);   // a slot holds one byte less
    big[0] = 0x80;
    EXPECT_EQ(Store(big), 3);
}

TEST_F(Receiver, ExtensionsFillThePeerFields) {
    std::vector<uint8_t> p = Packet(1);
    p[0] |= 0x10;
    const uint8_t zs[] = {0x5A, 0x53, 0x00, 0x01, 0x00, 0x07, 0x01, 0x2C};
    p.insert(p.begin() + 12, zs, zs + 8);
    EXPECT_EQ(Store(p), 0);
    EXPECT_EQ(r->state.peerLost, 7);
    EXPECT_EQ(r->state.peerPerMille, 300);
    EXPECT_TRUE(ReceiverPeerSentStatistics(r));
    EXPECT_EQ(Take(), 1 + 16) << "the extension is not payload";
}

TEST_F(Receiver, SsrcLockRefusesOtherSenders) {
    Store(Packet(1, 4, 22, 0x11111111));
    SetReceiverOption(r, OptSsrcLock, 1);
    EXPECT_EQ(Store(Packet(2, 4, 22, 0x22222222)), 5);
    EXPECT_EQ(Store(Packet(2, 4, 22, 0x11111111)), 0);
}

TEST_F(Receiver, ProtocolZenuIdentityAndControl) {
    ReceiverDestroy(r);
    config.protocol = ProtoZenu;
    r = ReceiverCreate(&config);
    r->state.startupFill = false;
    std::vector<uint8_t> id = Packet(1, 0, 97, 4711);
    const char hello[] = "hello";
    id.insert(id.end(), hello, hello + 6);
    EXPECT_EQ(Store(id), 0);
    EXPECT_EQ(r->state.peerKind, 1);
    EXPECT_STREQ(r->state.peerText, "4711");
    EXPECT_STREQ(r->state.peerText + 16, "hello");
    EXPECT_EQ(PoolCount(r), 0);
    EXPECT_EQ(Store(Packet(2, 4, 22)), 4);
}

TEST_F(Receiver, JitterRaisesTheDynamicLatencyWhichThenDecays) {
    int seq = 0;
    for (int i = 0; i < 200; ++i, clock.Advance(5)) Store(Packet(seq++));
    EXPECT_EQ(r->state.jitter, 0) << "the first interval's step has faded";
    EXPECT_EQ(r->state.dynamicLatency, 0);
    clock.Advance(25);   // one packet 25 ms late: d = 25
    Store(Packet(seq++));
    EXPECT_EQ(r->state.jitter, 25);
    EXPECT_EQ(r->state.peakJitter, 25);
    clock.Advance(5);
    for (int i = 0; i < 100; ++i, clock.Advance(5)) Store(Packet(seq++));
    EXPECT_EQ(r->state.jitter, 0) << "and falls back once packets are regular";
    EXPECT_EQ(r->state.dynamicLatency, (25 - 5) * 256);
    // Calm again: the smoothed jitter falls, the peak follows after a second,
    // and the dynamic latency loses 1/256 of itself per second.
    for (int i = 0; i < 1000; ++i, clock.Advance(5)) Store(Packet(seq++ & 0xFFFF));
    EXPECT_LT(r->state.peakJitter, 5);
    const int after5s = r->state.dynamicLatency;
    EXPECT_LT(after5s, 20 * 256);
    EXPECT_GT(after5s, 20 * 256 * 97 / 100);
    NetStatistics s{};
    ReceiverGetStatistics(r, nullptr, &s);
    EXPECT_EQ(s.latencyMs, 5 + after5s / 256);
}

TEST_F(Receiver, ClockBeyondThirtyTwoBitsKeepsWorking) {
    clock.Set((int64_t{1} << 32) - 20);   // the old time base wrapped and stuck here
    int seq = 0;
    for (int i = 0; i < 200; ++i, clock.Advance(5)) Store(Packet(seq++));
    EXPECT_EQ(r->state.jitter, 0);
    clock.Advance(15);
    Store(Packet(seq++));
    EXPECT_EQ(r->state.jitter, 15);
}

TEST_F(Receiver, SkipsPacketsWhenThePoolRunsFarAboveItsTarget) {
    r->state.startupFill = false;
    r->state.redetectPayload = false;
    r->state.poolTarget = 10;
    r->state.packetsPerSecond = 20;
    for (int i = 0; i < kDecodeBufferCount; ++i) r->buffers[i].inUse = 1;   // nothing to decode into
    for (int s = 0; s < 30; ++s) Store(Packet(s));
    r->state.startupFill = false;
    r->state.latencyCounter = 2 * r->state.packetsPerSecond + 1;
    DecodeBuffer* out[kDecodeBufferCount];
    SendAudio(r, out);
    EXPECT_EQ(PoolCount(r), 10);
    EXPECT_EQ(ConfigReceiveState(&config), 3);
    clock.Advance(400);
    SendAudio(r, out);
    EXPECT_EQ(ConfigReceiveState(&config), 3) << "held for 500 ms";
    clock.Advance(200);
    SendAudio(r, out);
    EXPECT_EQ(ConfigReceiveState(&config), 0);
}

TEST_F(Receiver, LossStateTurnsIntoLongLossAfterHalfASecond) {
    SetReceiveState(r, 2);
    EXPECT_EQ(ConfigReceiveState(&config), 2);
    clock.Advance(100);
    SetReceiveState(r, 0);
    EXPECT_EQ(ConfigReceiveState(&config), 2) << "0 waits for the hold";
    clock.Advance(450);
    SetReceiveState(r, 2);
    EXPECT_EQ(ConfigReceiveState(&config), 6);
    SetReceiveState(r, 4);
    SetReceiveState(r, 1);
    EXPECT_EQ(ConfigReceiveState(&config), 4) << "no data stays until something else";
}

TEST_F(Receiver, StartupFillWaitsForThePoolTargetThenSignals) {
    config.outputLatencyMs = 0;
    ReceiverReset(r);
    // 4-frame packets at 48 kHz: 12000 per second, so the pool target is huge
    // after the first decode; keep the initial target of 3 to look at the fill.
    Store(Packet(0));
    Store(Packet(1));
    EXPECT_FALSE(r->state.audioReady.load());
    EXPECT_EQ(ConfigReceiveState(&config), 3) << "latency not met yet";
    for (int s = 2; s < 200 && !r->state.audioReady.load(); ++s) Store(Packet(s));
    EXPECT_TRUE(r->state.audioReady.load());
    EXPECT_FALSE(r->state.startupFill);
    EXPECT_EQ(config.receiveCodec, CodecL16);
    DecodeBuffer* out[kDecodeBufferCount];
    EXPECT_GE(SendAudio(r, out), 3);
}

// The worker and the audio thread each hold the receiver lock for a step; a holder
// that loses its processor (a busy machine) must not keep the other one busy: the
// waiter sleeps, so on a machine of few cores the holder gets to run and finish.
TEST(ReceiverLockWait, AWaiterSleepsWhileTheHolderIsHeldUp) {
    ReceiverLock lock;
    std::atomic<bool> held{false};
    std::thread holder([&] {
        lock.lock();
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));   // held up
        lock.unlock();
    });
    while (!held.load()) std::this_thread::yield();
    timespec before{}, after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    lock.lock();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    lock.unlock();
    holder.join();
    const double cpuMs = (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
    // A spinning wait takes about the 300 ms the holder sleeps (less only when preempted).
    EXPECT_LT(cpuMs, 30.0);
}

}   // namespace
