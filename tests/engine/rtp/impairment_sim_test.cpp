// The impairment relay's patterns (loss, duplicates, jitter, outages) on simulated
// time: the same seeds and rules, the packets arriving when the relay would have
// forwarded them, so the outcome does not depend on the machine's load.
#include <gtest/gtest.h>

#include <vector>

#include "rtp/receiver.h"
#include "ramp_stream.h"
#include "rtp_harness.h"
#include "sim_playout.h"

namespace {

using zt::Datagram;
using zt::Impairment;
using zt::SimOptions;
using zt::SimPlayout;

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBlock = 256;   // L16 stereo frames per packet

using zt::MatchesRamp;
using zt::RampSample;
using zt::RampSource;

// The packets of `ms` of the ramp, each leaving when its last frame was captured.
std::vector<Datagram> Ramp(int ms) {
    zt::SimSender sender(CodecL16, kRate, kChannels);
    EXPECT_TRUE(sender.ok());
    EXPECT_EQ(sender.frameSize(), kBlock);
    return sender.Send(ms * kRate / 1000 / kBlock, RampSource);
}

SimOptions Options(int jitter) { return zt::SameFormatOptions(jitter, kRate, kChannels); }

// Walks from the first sound to the end of the stream; returns the places where
// the ramp jumps (each a latency step or a fault) and counts the frames compared.
size_t Discontinuities(const std::vector<int32_t>& got, size_t* compared) {
    size_t m = zt::FirstSound(got, kChannels, 1 << 20) + 10;
    *compared = 0;
    if (m >= got.size() / kChannels) return 0;
    int64_t offset = zt::RampOffset(got, m);
    size_t jumps = 0;
    for (; m < got.size() / kChannels; ++m) {
        if (got[m * kChannels] == 0 && got[m * kChannels + 1] == 0) break;   // the end
        ++*compared;
        if (!MatchesRamp(got, m, offset)) {
            ++jumps;
            offset = zt::RampOffset(got, m);
        }
    }
    return jumps;
}

struct LatencyLog {
    LatencyLog() { zt::CountLatencyEvents(); }
    ~LatencyLog() { LivelibSetLogSink(nullptr, 0); }
};

TEST(SimRelay, FivePercentLossIsConcealedBlockByBlock) {
    LatencyLog log;
    Impairment impairment;
    impairment.seed = 7;
    impairment.loss = 0.05;
    impairment.spareFirst = 60;
    impairment.lossSpacing = 2;   // two losses in a row are the decoder tests' business
    impairment.lossUntil = 450;   // the end of the run stays clean
    zt::RelayCounts counts;
    const std::vector<Datagram> stream = zt::Relayed(Ramp(3000), impairment, &counts);
    SimPlayout sim(Options(40));
    sim.Play(stream, 3150);
    const NetStatistics stats = sim.Statistics();
    const std::vector<int32_t>& got = sim.output();
    ASSERT_GT(counts.lost, 10) << "the seed lost too little to test";
    EXPECT_EQ(stats.lostPackets, counts.lost);

    const zt::ConcealmentWalk walk = zt::WalkConcealment(got);
    ASSERT_TRUE(walk.started) << "no ramp after the first sound";
    EXPECT_EQ(walk.concealed, counts.lost) << "each lost packet is one backward block and one cross-fade";
    EXPECT_LE(walk.unexplained, zt::LatencyEvents()) << "only where the receiver stepped its latency";
}

TEST(SimRelay, DuplicatesAreCountedAndInaudible) {
    LatencyLog log;
    Impairment impairment;
    impairment.seed = 5;
    impairment.duplicate = 0.1;
    zt::RelayCounts counts;
    const std::vector<Datagram> stream = zt::Relayed(Ramp(2000), impairment, &counts);
    SimPlayout sim(Options(40));
    sim.Play(stream, 2150);
    const NetStatistics stats = sim.Statistics();
    ASSERT_GT(counts.duplicated, 10);
    EXPECT_EQ(sim.receiver()->stats.dupTotal, counts.duplicated);
    EXPECT_EQ(stats.lostPackets, 0);
    size_t compared = 0;
    EXPECT_LE(Discontinuities(sim.output(), &compared), static_cast<size_t>(zt::LatencyEvents()));
    EXPECT_GT(compared, static_cast<size_t>(kRate));
}

TEST(SimRelay, EveryPacketTwiceReportsOneCopy) {
    Impairment impairment;
    impairment.duplicate = 1.0;
    const std::vector<Datagram> stream = zt::Relayed(Ramp(1500), impairment, nullptr);
    SimPlayout sim(Options(40));
    sim.Play(stream, 1500);
    const NetStatistics stats = sim.Statistics();
    EXPECT_EQ(stats.duplicates, 1);
    EXPECT_EQ(stats.lostPackets, 0);
}

TEST(SimRelay, LatencyRisesWithJitterAndDecaysAfter) {
    Impairment impairment;
    // Calm for 800 ms, 80 ms of jitter for 2 s, calm again.
    const std::vector<Datagram> stream = zt::Relayed(Ramp(5700), impairment, nullptr, {{800, 80}, {2800, 0}});
    SimPlayout sim(Options(30 | (300 << 16)));
    auto playUntil = [&](int64_t ms) {
        std::vector<Datagram> part;
        for (const Datagram& d : stream)
            if (d.atMs > sim.nowMs() && d.atMs <= ms) part.push_back(d);
        sim.Play(part, ms);
    };
    playUntil(800);
    const int calm = sim.Statistics().latencyMs;
    playUntil(3100);
    const int raised = sim.Statistics().latencyMs;
    const int raisedDynamic = sim.receiver()->state.dynamicLatency;
    EXPECT_GT(raised, calm + 20) << "the dynamic latency follows the peak jitter";
    playUntil(5600);
    const int laterDynamic = sim.receiver()->state.dynamicLatency;
    // It loses 1/256 of itself per second: slowly, but it goes.
    EXPECT_LT(laterDynamic, raisedDynamic) << "and decays once the jitter has gone";
    EXPECT_GT(laterDynamic, raisedDynamic * 9 / 10);
}

// Eight packets lost in a row reset the pool and fill it again while the audio
// path still plays what it had: nothing may be played twice or overwritten.
TEST(SimRelay, ShortOutageRefillsCleanly) {
    Impairment impairment;
    impairment.outageStart = 200;
    impairment.outagePackets = 8;
    const std::vector<Datagram> stream = zt::Relayed(Ramp(2500), impairment, nullptr);
    SimPlayout sim(Options(150));   // a deep pool: the packets after the gap are waiting
    sim.Play(stream, 2650);
    const std::vector<int32_t>& got = sim.output();
    const size_t frames = got.size() / kChannels;
    size_t m = zt::FirstSound(got, kChannels, 1 << 20) + 10;
    ASSERT_LT(m + kRate, frames);
    // The half second before the end of the sound plays the ramp, gap-free.
    size_t end = frames;
    while (end > 0 && got[(end - 1) * kChannels] == 0 && got[(end - 1) * kChannels + 1] == 0) --end;
    const size_t from = end - kRate / 2 - 8000;
    const int64_t offset = zt::RampOffset(got, from);
    size_t wrong = 0;
    for (size_t i = from; i < from + kRate / 2; ++i) wrong += !MatchesRamp(got, i, offset);
    EXPECT_EQ(wrong, 0u);
    // And no block repeats the one before it forwards (a buffer played twice).
    size_t repeats = 0;
    for (size_t i = m; i + 2 * kBlock < frames; i += 1) {
        if (got[i * kChannels] == 0 && got[i * kChannels + 1] == 0) continue;
        bool same = true;
        for (int j = 0; same && j < 64; ++j)
            same = got[(i + j) * kChannels] == got[(i + kBlock + j) * kChannels];
        if (same) {
            ++repeats;
            i += kBlock;
        }
    }
    EXPECT_EQ(repeats, 0u);
}

}   // namespace
