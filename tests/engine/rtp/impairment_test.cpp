// Two engines through the impairment relay: loss and an outage.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "mixer/engine.h"
#include "rtp/receiver.h"
#include "ramp_stream.h"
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

using zt::MatchesRamp;
using zt::RampSample;
using zt::RampSource;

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

    const zt::ConcealmentWalk walk = zt::WalkConcealment(got);
    ASSERT_TRUE(walk.started) << "no ramp after the first sound";
    EXPECT_EQ(walk.concealed, counts.lost) << "each lost packet is one backward block and one cross-fade";
    EXPECT_LE(walk.unexplained, zt::LatencyEvents()) << "only where the receiver stepped its latency";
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
    // A loaded machine's late packets may have the receiver step its latency just
    // then (state 3 for a moment): normal again within a second is resynchronised.
    int state = ConfigReceiveState(&link.receiver.config());
    for (int i = 0; i < 100 && state != 0; ++i) {
        link.Run(10);
        state = ConfigReceiveState(&link.receiver.config());
    }
    const std::vector<int32_t> got = link.receiver.Received();
    link.Finish();
    link.receiver.Stop();
    EXPECT_EQ(state, 0) << "receiving normally again";
    // The last second is the ramp again, without a gap.
    const size_t frames = got.size() / kChannels;
    ASSERT_GT(frames, static_cast<size_t>(2 * kRate));
    const size_t from = frames - kRate;
    const int64_t offset = zt::RampOffset(got, from);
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
