// Two engines through the impairment relay: loss and an outage.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "mixer/engine.h"
#include "rtp/receiver.h"
#include "rtp_harness.h"
#include "tone.h"

namespace {

using zt::EndpointOptions;
using zt::EngineEndpoint;
using zt::Impairment;
using zt::ImpairmentRelay;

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

struct Link {
    EngineEndpoint sender;
    EngineEndpoint receiver;
    ImpairmentRelay relay;
    bool Start(const Impairment& impairment, int jitter = 40) {
        zt::CountLatencyEvents();
        EndpointOptions o;
        o.codec = CodecL16;
        o.sampleRate = kRate;
        o.channels = kChannels;
        o.jitter = jitter;
        if (!receiver.Start(o, 0, 0, nullptr)) return false;
        if (!relay.Start(receiver.port(), impairment)) return false;
        return sender.Start(o, 0, relay.port(), RampSource);
    }
    void Run(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void Finish() {
        sender.Stop();
        Run(150);
    }
    ~Link() { LivelibSetLogSink(nullptr, 0); }
};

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

TEST(Impairment, FivePercentLossIsConcealedBlockByBlock) {
    Impairment impairment;
    impairment.seed = 7;
    impairment.loss = 0.05;
    impairment.spareFirst = 60;
    impairment.lossSpacing = 2;   // two losses in a row are the decoder tests' business
    impairment.lossUntil = 450;   // the end of the run stays clean
    Link link;
    ASSERT_TRUE(link.Start(impairment));
    link.Run(3000);
    link.Finish();
    const zt::RelayCounts counts = link.relay.counts();
    const NetStatistics stats = link.receiver.Statistics();
    const std::vector<int32_t> got = link.receiver.Received();
    link.receiver.Stop();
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

// Reordering is checked on simulated time (SimImpairment.TwoDeepReorderingLosesNothing);
// duplicates, jitter and a short outage with the relay's own rules too (SimRelay).
// Over real sockets and threads a loss pattern and a long outage show the path works.

TEST(Impairment, TwoSecondOutageResynchronisesAndAudioResumes) {
    Impairment impairment;
    impairment.outageStart = 150;
    impairment.outagePackets = 375;   // 2 s of 5.33 ms packets
    Link link;
    ASSERT_TRUE(link.Start(impairment));
    link.Run(4500);
    const std::vector<int32_t> got = link.receiver.Received();
    const int state = ConfigReceiveState(&link.receiver.config());
    link.Finish();
    link.receiver.Stop();
    EXPECT_EQ(state, 0) << "receiving normally again";
    // The last second is the ramp again, without a gap.
    const size_t frames = got.size() / kChannels;
    ASSERT_GT(frames, static_cast<size_t>(2 * kRate));
    const size_t from = frames - kRate;
    const int64_t offset = FindOffset(got, from);
    size_t wrong = 0;
    for (size_t m = from; m < frames; ++m) wrong += !MatchesRamp(got, m, offset);
    if (zt::LatencyEvents() <= 2) { EXPECT_EQ(wrong, 0u) << "audio resumed cleanly after the outage"; }
    // During the outage there was silence, not a stuck buffer.
    const std::vector<float> x = zt::ToFloat(got);
    const auto gaps = zt::FindGaps(x.data(), frames, kChannels, -1, kRate, -90.0, 1500.0);
    bool outageGap = false;
    for (const auto& g : gaps)
        outageGap = outageGap || (g.LengthMs(kRate) > 1700 && g.LengthMs(kRate) < 2600);
    EXPECT_TRUE(outageGap);
}

}   // namespace
