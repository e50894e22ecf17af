// The impairment relay's patterns (loss, duplicates, jitter, outages) on simulated
// time: the same seeds and rules, the packets arriving when the relay would have
// forwarded them, so the outcome does not depend on the machine's load.
#include <gtest/gtest.h>

#include <vector>

#include "rtp/receiver.h"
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

// A rising ramp on the left, a falling one on the right, as 16-bit values.
int32_t RampSample(int64_t frame, int channel) {
    const int32_t v = static_cast<int32_t>((frame * 8) & 0xFFFF) - 32768;
    return (channel == 0 ? v : -1 - v) * 65536;
}

void RampSource(int32_t* block, int frames, int channels, int64_t position) {
    for (int i = 0; i < frames; ++i)
        for (int k = 0; k < channels; ++k) block[i * channels + k] = RampSample(position + i, k);
}

// The packets of `ms` of the ramp, each leaving when its last frame was captured.
std::vector<Datagram> Ramp(int ms) {
    zt::SimSender sender(CodecL16, kRate, kChannels);
    EXPECT_TRUE(sender.ok());
    EXPECT_EQ(sender.frameSize(), kBlock);
    return sender.Send(ms * kRate / 1000 / kBlock, RampSource);
}

SimOptions Options(int jitter) {
    SimOptions o;
    o.jitter = jitter;
    o.outputRate = kRate;
    o.outputChannels = kChannels;
    o.sampleRate = kRate;
    o.channels = kChannels;
    return o;
}

// The offset d with got[m] = ramp(m - d) near frame `at` (the ramp repeats every
// 8192 frames; within a run that is enough to compare frame by frame).
int64_t FindOffset(const std::vector<int32_t>& got, size_t at) {
    const int32_t v = got[at * kChannels];
    const int64_t phase = ((static_cast<int64_t>(v / 65536) + 32768) / 8) & 0x1FFF;
    return static_cast<int64_t>(at) - phase;
}

bool MatchesRamp(const std::vector<int32_t>& got, size_t m, int64_t offset) {
    for (int k = 0; k < kChannels; ++k)
        if (got[m * kChannels + k] != RampSample(static_cast<int64_t>(m) - offset, k)) return false;
    return true;
}

// Walks from the first sound to the end of the stream; returns the places where
// the ramp jumps (each a latency step or a fault) and counts the frames compared.
size_t Discontinuities(const std::vector<int32_t>& got, size_t* compared) {
    size_t m = zt::FirstSound(got, kChannels, 1 << 20) + 10;
    *compared = 0;
    if (m >= got.size() / kChannels) return 0;
    int64_t offset = FindOffset(got, m);
    size_t jumps = 0;
    for (; m < got.size() / kChannels; ++m) {
        if (got[m * kChannels] == 0 && got[m * kChannels + 1] == 0) break;   // the end
        ++*compared;
        if (!MatchesRamp(got, m, offset)) {
            ++jumps;
            offset = FindOffset(got, m);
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

    const size_t frames = got.size() / kChannels;
    size_t m = zt::FirstSound(got, kChannels, 1 << 20);
    ASSERT_LT(m + kRate, frames);
    int64_t offset = FindOffset(got, m + 10);
    ASSERT_TRUE(MatchesRamp(got, m + 10, offset));
    int concealed = 0, unexplained = 0;
    while (m + 2 * kBlock < frames) {
        if (MatchesRamp(got, m, offset) || (got[m * kChannels] == 0 && got[m * kChannels + 1] == 0)) {
            ++m;
            continue;
        }
        // A concealed block: the previous block backwards ...
        bool backwards = m >= static_cast<size_t>(kBlock);
        for (int i = 0; backwards && i < kBlock; ++i)
            for (int k = 0; k < kChannels; ++k)
                backwards = backwards && got[(m + i) * kChannels + k] == got[(m - 1 - i) * kChannels + k];
        // ... then the next block faded in from the block before the loss.
        bool faded = backwards;
        for (int i = 0; faded && i < kBlock; ++i)
            for (int k = 0; k < kChannels; ++k) {
                const size_t at = m + kBlock + i;
                const int64_t fresh = RampSample(static_cast<int64_t>(at) - offset, k);
                const int64_t last = got[(m - kBlock + i) * kChannels + k];
                const int32_t want = static_cast<int32_t>((i * fresh + (kBlock - i) * last) / kBlock);
                faded = faded && got[at * kChannels + k] == want;
            }
        if (backwards && faded) {
            ++concealed;
            m += 2 * kBlock;
        } else {
            ++unexplained;
            offset = FindOffset(got, m);
            ++m;
        }
    }
    EXPECT_EQ(concealed, counts.lost) << "each lost packet is one backward block and one cross-fade";
    EXPECT_LE(unexplained, zt::LatencyEvents()) << "only where the receiver stepped its latency";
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
    const int raisedDynamic = sim.receiver()->dynamicLatency;
    EXPECT_GT(raised, calm + 20) << "the dynamic latency follows the peak jitter";
    playUntil(5600);
    const int laterDynamic = sim.receiver()->dynamicLatency;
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
    const int64_t offset = FindOffset(got, from);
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
