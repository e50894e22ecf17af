// A caller that sees only livelib.h: two engines in one process, the first one's
// send callback carrying L16 packets to the second one's LivelibReceiveDatagram.

#if __has_include("rtp/receiver.h") || __has_include("mixer/engine.h")
#error "the engine's internal headers must not be on this program's include path"
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine_setup.h"
#include "livelib.h"
#include "tone.h"

namespace {

// Both engines, the test tone and the level checks share this rate, so the checks measure the tone
// itself without a rate conversion in between.
constexpr int kRate = 48000;
constexpr int kChannels = 2;
// 48000 / 200 = 240 frames, or 480 interleaved samples in stereo.
constexpr int kBlockFrames = kRate / 200;   // 5 ms, as the device threads hand over
constexpr double kLeftHz = 1000.0;
constexpr double kRightHz = 1500.0;
constexpr double kLevelDbfs = -12.0;

// The send callback has no context: one wire per process, drained by the test's
// own loop in the part of the binding's receive worker.
std::mutex gWireLock;
std::deque<std::vector<uint8_t>> gWire;

void SendToWire(const uint8_t* packet, int length) {
    std::lock_guard<std::mutex> lock(gWireLock);
    // The packet is copied while the callback runs, so the queue does not depend on how long the
    // sender's buffer lives.
    gWire.emplace_back(packet, packet + length);
}

// The receiving engine's own packets end here; gWire then holds nothing but the sending engine's.
void SendNowhere(const uint8_t*, int) {}

// An engine with the config and profile it was started with. A failed ASSERT returns from the test
// body, and the destructor still ends the engine then.
struct Station {
    LivelibEngine* engine = nullptr;
    StationProfile profile{};
    LivelibConfig config;

    bool Start(LivelibSendCallback send) {
        return zt::StartLinearRtpStation(&engine, &config, &profile, send, 20,
                                         {kRate, kChannels, kChannels, 10});
    }
    ~Station() { LivelibEnd(&engine); }
};

// Each round feeds 5 ms of tone to the sender, moves whatever its callback queued to the receiver,
// and collects 5 ms of the receiver's output. The checks need real-time pacing because both
// engines run against the clock.
TEST(PublicInterface, TwoEnginesCarryStereoL16OverTheSendCallback) {
    Station sending, receiving;
    ASSERT_TRUE(sending.Start(SendToWire));
    ASSERT_TRUE(receiving.Start(SendNowhere));

    const double seconds = 3.0;
    const std::vector<int32_t> source = zt::ToInt32(
        zt::MultiTone(kRate, kChannels, seconds, {{kLeftHz, kLevelDbfs, 0}, {kRightHz, kLevelDbfs, 1}}), 32);
    const std::vector<int32_t> silence(kBlockFrames * kChannels, 0);
    std::vector<int32_t> in(kBlockFrames * kChannels);
    std::vector<int32_t> out(kBlockFrames * kChannels);
    std::vector<int32_t> heard;
    int datagrams = 0;

    const auto period = std::chrono::microseconds(1000000LL * kBlockFrames / kRate);
    auto next = std::chrono::steady_clock::now();
    const size_t blocks = source.size() / in.size();
    for (size_t b = 0; b < blocks; ++b) {
        std::memcpy(in.data(), source.data() + b * in.size(), in.size() * sizeof(int32_t));
        LivelibAudioInput(&sending.engine, in.data(), kBlockFrames, true);
        // This output is overwritten by the receiving engine's call below and never reaches heard.
        LivelibAudioOutput(&sending.engine, out.data(), kBlockFrames);

        std::deque<std::vector<uint8_t>> arrived;
        {
            // The lock covers the swap alone, so a send callback does not wait while the datagrams
            // are handed over.
            std::lock_guard<std::mutex> lock(gWireLock);
            arrived.swap(gWire);
        }
        for (const auto& d : arrived) {
            LivelibReceiveDatagram(&receiving.engine, d.data(), static_cast<int>(d.size()));
            ++datagrams;
        }
        std::vector<int32_t> idle(silence);
        LivelibAudioInput(&receiving.engine, idle.data(), kBlockFrames, false);
        LivelibAudioOutput(&receiving.engine, out.data(), kBlockFrames);
        heard.insert(heard.end(), out.begin(), out.end());

        // Deadlines are absolute steps of 5000 us: a round that wakes late shortens the next wait
        // instead of delaying all later rounds.
        next += period;
        std::this_thread::sleep_until(next);
    }
    ASSERT_GT(datagrams, 0) << "the sending engine's callback carried nothing";

    // The last second: the jitter buffer has long settled.
    const std::vector<float> all = zt::FromInt32(heard);
    const size_t frames = static_cast<size_t>(kRate);
    // Without a full second, 96000 samples, the tail pointer below would lie before the buffer.
    ASSERT_GE(all.size(), frames * kChannels);
    const float* tail = all.data() + all.size() - frames * kChannels;
    EXPECT_NEAR(zt::GoertzelDbfs(tail, frames, kChannels, 0, kRate, kLeftHz), kLevelDbfs, 3.0);
    EXPECT_NEAR(zt::GoertzelDbfs(tail, frames, kChannels, 1, kRate, kRightHz), kLevelDbfs, 3.0);
    // Each tone stays on its own channel.
    EXPECT_LT(zt::GoertzelDbfs(tail, frames, kChannels, 0, kRate, kRightHz), kLevelDbfs - 40.0);
    // The other channel's tone must stay below -12 - 40 = -52 dBFS.
    EXPECT_LT(zt::GoertzelDbfs(tail, frames, kChannels, 1, kRate, kLeftHz), kLevelDbfs - 40.0);
    EXPECT_NEAR(zt::DominantFrequency(tail, frames, kChannels, 0, kRate), kLeftHz, 2.0);
}

}   // namespace
