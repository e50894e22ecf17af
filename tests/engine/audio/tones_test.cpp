/*
 * Runs keypad tones and the alert tone through the engine and measures what comes out on the send
 * side and in the headphones. Each test configures the engine, triggers a tone, then alternates
 * capture and playback in blocks of 480 frames and gathers the samples. Pitch and level are
 * measured on the gathered signal, while start and end are checked to the exact frame where the
 * engine promises it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio_fixture.h"
#include "tone.h"

namespace {

using Tones = AudioEngine;

constexpr double kRow[4] = {697, 770, 852, 941};
constexpr double kColumn[3] = {1209, 1336, 1477};
// Oscillators start at 8000: the send pair swings +-8000 << 16 (-12.3 dBFS per
// tone), the local pair about 11314 << 16 at unity headphone gain (-9.3 dBFS).
constexpr double kSendToneDbfs = -12.28;
constexpr double kLocalToneDbfs = -9.25;

std::vector<float> Floats(const std::vector<int32_t>& x) { return zt::FromInt32(x); }

TEST_F(Tones, EveryDtmfKeyOnBothSidesByFrequencyAndLevel) {
    Configure(1, 1, 2);
    for (int key = 1; key <= 12; ++key) {
        SCOPED_TRACE(key);
        // 100 ms at 48000 Hz is 4800 frames. The twelve blocks below cover 5760, which leaves 960
        // frames to prove the silence afterwards.
        LivelibSendDtmf(&engine, key, 100);
        EXPECT_EQ(engine->audio.tones.sendRemaining, 4800);
        std::vector<int32_t> sent, heard;
        for (int block = 0; block < 12; ++block) {
            auto r = Capture(Constant(480, 1, 0), true);
            sent.insert(sent.end(), r.begin(), r.end());
            auto o = Play(480);
            heard.insert(heard.end(), o.begin(), o.end());
        }
        const auto s = Floats(sent);
        const auto h = Floats(heard);
        // Keys run left to right in rows of three: key 5 gives row 4 / 3 = 1 (770 Hz) and column 4
        // % 3 = 1 (1336 Hz).
        const double row = kRow[(key - 1) / 3], col = kColumn[(key - 1) % 3];
        // The window is exactly the sounding part, since trailing silence would pull the measured
        // level down.
        EXPECT_NEAR(zt::GoertzelDbfs(s.data(), 4800, 1, 0, 48000, row), kSendToneDbfs, 0.3);
        EXPECT_NEAR(zt::GoertzelDbfs(s.data(), 4800, 1, 0, 48000, col), kSendToneDbfs, 0.3);
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_NEAR(zt::GoertzelDbfs(h.data(), 4800, 2, ch, 48000, row), kLocalToneDbfs, 0.4);
            EXPECT_NEAR(zt::GoertzelDbfs(h.data(), 4800, 2, ch, 48000, col), kLocalToneDbfs, 0.4);
        }
        // Exactly 4800 frames, then silence.
        EXPECT_NE(sent[4799], 0);
        for (size_t i = 4800; i < sent.size(); ++i) ASSERT_EQ(sent[i], 0) << i;
        for (size_t i = 4800 * 2; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;
    }
}

TEST_F(Tones, DtmfWhileInactiveIsHeardNowAndSentOnceCaptureStarts) {
    Configure(1, 1, 2);
    LivelibSendDtmf(&engine, 1, 100);
    std::vector<int32_t> idle;
    for (int block = 0; block < 4; ++block) {
        auto r = Capture(Constant(480, 1, 0), false);
        idle.insert(idle.end(), r.begin(), r.end());
        Play(480);
    }
    for (int32_t v : idle) ASSERT_EQ(v, 0);
    // Local playback has used 4 * 480 = 1920 frames, so 2880 remain, while the send side must
    // still hold its full 4800.
    EXPECT_EQ(engine->audio.tones.localRemaining, 4800 - 4 * 480);
    std::vector<int32_t> sent;
    for (int block = 0; block < 12; ++block) {
        auto r = Capture(Constant(480, 1, 0), true);
        sent.insert(sent.end(), r.begin(), r.end());
    }
    EXPECT_NE(sent[4799], 0);
    EXPECT_EQ(sent[4800], 0);
}

TEST_F(Tones, AlertRepeatsHalfASecondOnHalfOff) {
    Configure(1, 1, 2);
    LivelibSetOption(&engine, OptAlertToneAfter, 1);
    std::vector<int32_t> heard;
    // 1 s of active capture with nothing received starts the alert.
    for (int block = 0; block < 100 + 250; ++block) {
        // 350 blocks make 3.5 s: one second of waiting, then enough for two full on/off cycles
        // with half a second to spare.
        Capture(Constant(480, 1, 0), true);
        auto o = Play(480);
        heard.insert(heard.end(), o.begin(), o.end());
    }
    const auto h = Floats(heard);
    const size_t frames = h.size() / 2;
    ASSERT_GT(frames, 96000u);
    // First sounding frame, then 24000 on, 24000 off, and again.
    size_t onset = 0;
    while (onset < frames && h[2 * onset] == 0) ++onset;
    // The tolerance is two blocks of 480 frames.
    EXPECT_NEAR(static_cast<double>(onset), 48000.0, 960.0) << "after one second";
    for (int burst = 0; burst < 2; ++burst) {
        const float* on = h.data() + 2 * (onset + burst * 48000);
        EXPECT_NEAR(zt::DominantFrequency(on, 24000, 2, 0, 48000), 480.0, 1.0);
        EXPECT_NEAR(zt::GoertzelDbfs(on, 24000, 2, 1, 48000, 480), kLocalToneDbfs, 0.4);
        const float* off = on + 2 * 24000;
        EXPECT_LT(zt::RmsDbfs(off, 24000, 2, -1), -150.0);
        // Checks the last ten frames of the burst, so one that ends early fails here even if its
        // average level passes.
        EXPECT_GT(zt::RmsDbfs(on + 2 * 23990, 10, 2, 0), -40.0) << "still on at frame 23990";
    }
    // Alert is local only.
    EXPECT_EQ(engine->audio.tones.sendRemaining, 0);
}

TEST_F(Tones, SilentHeadphonesSilenceTheToneButStillHalveTheSignal) {
    Configure(1, 1, 2);
    LivelibSetHeadphoneGain(&engine, -120, -120);
    LivelibSendDtmf(&engine, 5, 20);
    LivelibSetOption(&engine, OptOutputLatency, 0);
    // The monitor follows the headphone gains only when asked; keep it at unity.
    const int32_t level = 1 << 28;
    std::vector<int32_t> heard;
    for (int block = 0; block < 4; ++block) {
        Capture(Constant(480, 1, level), false);
        auto o = Play(480);
        heard.insert(heard.end(), o.begin(), o.end());
    }
    // The tone lasts 960 frames: those are halved, the rest untouched.
    const int32_t full = heard[2 * 1500];
    // Frame 1500 lies after the 960-frame tone and serves as the reference. It must be above zero,
    // or the comparisons below would also hold for plain silence.
    ASSERT_GT(full, 0);
    EXPECT_EQ(heard[2 * 100], full / 2);
    EXPECT_EQ(heard[2 * 959 + 1], full / 2);
    EXPECT_EQ(heard[2 * 960], full);
}

}   // namespace
