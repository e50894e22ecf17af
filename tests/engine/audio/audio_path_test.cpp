#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "audio/sample_ops.h"
#include "audio_fixture.h"
#include "rtp/sender.h"
#include "tone.h"

namespace {

using AudioPath = AudioEngine;

std::vector<int32_t> Frames(int frames, int channels, int32_t (*f)(int frame, int channel)) {
    std::vector<int32_t> x(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) x[static_cast<size_t>(i) * channels + c] = f(i, c);
    return x;
}

int32_t ByChannel(int, int c) { return (c + 1) << 24; }

TEST_F(AudioPath, DeviceBlockToStreamChannels) {
    struct Case {
        int device, stream, monoInput;
        std::vector<int32_t> frame;
    } cases[] = {
        {2, 2, 0, {1 << 24, 2 << 24}},
        {1, 2, 0, {1 << 24, 1 << 24}},
        {1, 4, 0, {1 << 24, 1 << 24, 0, 0}},
        {2, 4, 0, {1 << 24, 2 << 24, 0, 0}},
        {2, 1, 0, {1 << 24}},
        {2, 1, 2, {2 << 24}},
        {2, 1, 3, {(1 << 23) + (2 << 23)}},
        {4, 2, 0, {1 << 24, 2 << 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " -> " << c.stream << " mono " << c.monoInput);
        config.monoInput = c.monoInput;
        Configure(c.stream, c.device, 2);
        // Streams of three or more channels always run the send stage: give it unity.
        LivelibSetSendGain(&engine, 0, 0);
        int channels = 0;
        auto rec = Capture(Frames(4, c.device, ByChannel), false, &channels);
        ASSERT_EQ(channels, c.stream);
        EXPECT_EQ(std::vector<int32_t>(rec.begin(), rec.begin() + c.stream), c.frame);
    }
}

TEST(SampleOps, ChannelConversionAndStereoPair) {
    const std::vector<int32_t> stereo = {100, 300, -100, -300};
    std::vector<int32_t> mono(2), quad(8), back(4);
    ConvertChannels(mono.data(), 1, stereo.data(), 2, 2);
    EXPECT_EQ(mono, (std::vector<int32_t>{200, -200}));
    ConvertChannels(back.data(), 2, mono.data(), 1, 2);
    EXPECT_EQ(back, (std::vector<int32_t>{200, 200, -200, -200}));
    ConvertChannels(quad.data(), 4, stereo.data(), 2, 2);
    EXPECT_EQ(quad, (std::vector<int32_t>{100, 300, 0, 0, -100, -300, 0, 0}));
    std::vector<int32_t> pair(4);
    const std::vector<int32_t> three = {30, 60, 90, 3, 6, 9};
    StereoPair(pair.data(), three.data(), 3, nullptr, 1, 2);
    EXPECT_EQ(pair, (std::vector<int32_t>{60, 0, 6, 0}));
    std::vector<int32_t> half(2);
    const std::vector<int32_t> big = {INT32_MAX, INT32_MIN};
    HalfSum(half.data(), big.data(), big.data(), 2);
    EXPECT_EQ(half[0], INT32_MAX - 1);
    EXPECT_EQ(half[1], INT32_MIN);
}

// Record modes with and without received audio in the receive ring. The stream is
// mono, the output stereo; received audio is written into the receive ring as the
// playback path's pull would.
TEST_F(AudioPath, RecordModes) {
    struct Case {
        int mode;
        bool received;
        int channels;
        int32_t left, right;
    } cases[] = {
        {0, true, 1, 1 << 28, 0},       {5, true, 1, 1 << 28, 0},
        {7, true, 1, 1 << 28, 0},       {1, true, 1, (1 << 27) + (1 << 25), 0},
        {1, false, 1, 1 << 27, 0},      {3, true, 1, (1 << 27) + (1 << 25), 0},
        {2, true, 1, 1 << 26, 0},       {2, false, 1, 0, 0},
        {4, true, 2, 1 << 28, 1 << 26}, {4, false, 2, 1 << 28, 0},
        {6, true, 4, 1 << 24, 2 << 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.received ? " with" : " without"));
        Configure(1, c.mode == 6 ? 4 : 1, 2);
        LivelibSetOption(&engine, OptRecordMode, c.mode);
        if (c.received) {
            // Received audio all through the ring, then one block that starts it.
            std::fill(engine->audio.receiveStore, engine->audio.receiveStore + 2 * SpscRing::kFrames,
                      1 << 26);
            auto rx = Constant(480, 2, 1 << 26);
            engine->audio.receiveRing.Write(rx.data(), 480, 2);
        }
        std::vector<int32_t> in = c.mode == 6 ? Frames(480, 4, ByChannel) : Constant(480, 1, 1 << 28);
        int channels = 0;
        auto rec = Capture(in, false, &channels);
        ASSERT_EQ(channels, c.channels);
        EXPECT_EQ(rec[0], c.left);
        if (c.channels > 1) { EXPECT_EQ(rec[1], c.right); }
        if (c.mode == 6) { EXPECT_EQ(rec[3], 4 << 24); }
    }
}

TEST_F(AudioPath, RecordModeTwoKeepsThePreviousBlockUntilTheRingStarts) {
    Configure(1, 1, 2);
    Capture(Constant(480, 1, 1 << 28), false);   // mode 0: the buffer holds the input
    LivelibSetOption(&engine, OptRecordMode, 2);
    auto rec = Capture(Constant(480, 1, 5), false);
    EXPECT_EQ(rec[0], 1 << 28) << "no write position yet: the previous content";
}

TEST_F(AudioPath, MonitorReachesTheOutputAfterItsTargetAndCrossTalkInvertsLeft) {
    Configure(1, 1, 2);
    EXPECT_EQ(engine->audio.monitorRing.Target(), 2400);
    auto quiet = Play(480);
    EXPECT_EQ(quiet[0], 0) << "nothing written yet";
    // The first input reaches the output 2400 frames (five blocks) later.
    std::vector<int32_t> out;
    for (int block = 0; block < 6; ++block) {
        Capture(Constant(480, 1, block == 0 ? 1 << 28 : 0), false);
        out = Play(480);
        EXPECT_EQ(out[0], block == 5 ? 1 << 28 : 0) << block;
    }
    EXPECT_EQ(out[1], 1 << 28);

    MicFilter filter{};
    LivelibSetMicFilter(&engine, filter, 0, 0, 1);
    for (int block = 0; block < 6; ++block) {
        Capture(Constant(480, 1, 1 << 28), false);
        out = Play(480);
    }
    EXPECT_EQ(out[0], -(1 << 28));
    EXPECT_EQ(out[1], 1 << 28);

    // A mono output is not inverted.
    Configure(1, 1, 1, 0);
    LivelibSetMicFilter(&engine, filter, 0, 0, 1);
    Capture(Constant(480, 1, 1 << 28), false);
    EXPECT_EQ(Play(480)[0], 1 << 28);
}

TEST_F(AudioPath, MonitorGainsAndPlayerSwitch) {
    Configure(1, 1, 2, 0);
    struct Case {
        double monitorDb;
        double hl, hr;
        bool playerOn;
        int32_t left, right;
    } cases[] = {
        {0, 0, 0, false, 1 << 28, 1 << 28},
        {-6.0206, 0, 0, false, 1 << 27, 1 << 27},
        {-150, 0, 0, false, 0, 0},
        {-200, -6.0206, -120, false, 1 << 27, 0},   // follows the headphone gains
        {0, 0, 0, true, 0, 0},   // the player on silences the monitor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.monitorDb);
        LivelibSetMonitorGain(&engine, c.monitorDb);
        LivelibSetHeadphoneGain(&engine, c.hl, c.hr);
        LivelibSetPlayOn(&engine, c.playerOn);
        Capture(Constant(480, 1, 1 << 28), false);
        auto out = Play(480);
        EXPECT_NEAR(out[0], c.left, 256 * 2);
        EXPECT_NEAR(out[1], c.right, 256 * 2);
    }
    EXPECT_EQ(LivelibSetMonitorGain(&engine, -200), -199);
    EXPECT_EQ(LivelibSetMonitorGain(&engine, -150), -99);
    EXPECT_EQ(LivelibSetHeadphoneGain(&engine, 0, -120), 1 << 24);
    EXPECT_EQ(LivelibSetPlayerGain(&engine, -99, -99.5, false), 188);
    EXPECT_EQ(engine->audio.solo, 0);
}

TEST_F(AudioPath, ReceivedBlocksPlayAcrossOutputBlocksAndAreHandedBack) {
    Configure(1, 1, 2, 0);
    auto first = std::make_unique<DecodeBuffer>();
    auto second = std::make_unique<DecodeBuffer>();
    first->frames = 300;
    second->frames = 300;
    for (int i = 0; i < 600; ++i) first->samples[i] = 1 << 26;
    for (int i = 0; i < 600; ++i) second->samples[i] = 2 << 26;
    QueueReceived(first.get());
    QueueReceived(second.get());
    LivelibSetHeadphoneGain(&engine, -6.0206, 0);
    std::vector<int32_t> copy;
    auto out = Play(480, &copy);
    EXPECT_EQ(first->inUse, 0) << "played out and handed back";
    EXPECT_EQ(second->inUse, 1);
    EXPECT_EQ(engine->audio.receivedOffset, 180);
    EXPECT_EQ(copy[0], 1 << 26);
    EXPECT_EQ(copy[2 * 300], 2 << 26);
    EXPECT_NEAR(out[0], 1 << 25, 512);   // left at -6 dB
    EXPECT_NEAR(out[1], 1 << 26, 512);
    EXPECT_NEAR(out[2 * 479 + 1], 2 << 26, 512);
    // The rest of the second block, then the queue runs dry: silence, state 1.
    config.state = 0;
    out = Play(480, &copy);
    EXPECT_EQ(second->inUse, 0);
    EXPECT_NEAR(out[2 * 119 + 1], 2 << 26, 512);
    EXPECT_EQ(out[2 * 120 + 1], 0);
    EXPECT_EQ(copy[2 * 120], 0);
    EXPECT_EQ(ConfigReceiveState(&config), 1);
}

TEST_F(AudioPath, AQueuedBlockEmptiedByAReceiverResetIsDroppedNotRead) {
    Configure(1, 1, 2, 0);
    auto b = std::make_unique<DecodeBuffer>();
    b->frames = 480;
    QueueReceived(b.get());
    Play(100);
    b->frames = 0;   // re-zeroed by a reset while still queued
    auto out = Play(480);
    EXPECT_EQ(b->inUse, 0);
    EXPECT_EQ(engine->audio.receivedDrops, 1u);
    EXPECT_EQ(out[0], 0);
}

TEST_F(AudioPath, NoDataTimeoutSetsStateFour) {
    Configure(1, 1, 2);
    LivelibSetOption(&engine, OptNoDataTimeout, 1);
    for (int block = 0; block < 100; ++block) Capture(Constant(480, 1, 0), true);
    EXPECT_EQ(ConfigReceiveState(&config), 1);
    Capture(Constant(480, 1, 0), true);
    EXPECT_EQ(ConfigReceiveState(&config), 4);
    // Inactive capture does not count.
    LivelibResetReceiver(&engine);
    for (int block = 0; block < 200; ++block) Capture(Constant(480, 1, 0), false);
    EXPECT_EQ(ConfigReceiveState(&config), 1);
}

TEST_F(AudioPath, MetersStepsSlotsAndClipBit) {
    Configure(2, 2, 2);
    MicFilter filter{};
    filter.processing = 1;
    LivelibSetMicFilter(&engine, filter, 0, 0, 0);
    LivelibSetSendGain(&engine, 0, 0);
    // Constant levels (DC removal is slow next to 10 ms): step of the top 16 bits.
    struct Case {
        int32_t value;
        int step;
    } cases[] = {
        {0, 79},
        {32767 << 16, 0},
        {255 << 16, 65},
        {1000 << 16, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        LivelibSetMicFilter(&engine, MicFilter{}, 0, 0, 0);   // pass-through
        AudioPathClearSendMeters(engine);   // the 300 ms release would hold the last case
        Capture(Constant(48, 2, c.value), false);
        int levels[8], peaks[8];
        LivelibGetSendLevels(&engine, peaks, levels, 1);
        EXPECT_NEAR(levels[0], c.step, 1);
    }
    // A -20 dBFS sine peaks at step 40 (0.5 dB per step: -20 / -0.5).
    // (Its envelope with attack 0 follows the sample magnitude.)
    auto sine = zt::ToInt32(zt::Tone(48000, 2, 0.02, 1000, -20.0), 32);
    AudioPathClearSendMeters(engine);
    Capture(sine, false);
    int levels[8], peaks[8];
    LivelibGetSendLevels(&engine, peaks, levels, 2);
    EXPECT_NEAR(levels[0], 40, 1);
    // The second read of slot 2 sees only what came after the first: nothing.
    LivelibGetSendLevels(&engine, peaks, levels, 2);
    EXPECT_EQ(levels[0], 79);
    EXPECT_NEAR(peaks[0], 40, 1) << "the peak hold lasts a second";
    // Another slot still has the sine.
    LivelibGetSendLevels(&engine, peaks, levels, 3);
    EXPECT_NEAR(levels[1], 40, 1);

    // Clip on the right channel only.
    LivelibSetMicFilter(&engine, filter, 0, 0, 0);
    std::vector<int32_t> clip(960);
    for (int i = 0; i < 480; ++i) clip[2 * i + 1] = 0x74000000;
    Capture(clip, false);
    LivelibGetSendLevels(&engine, peaks, levels, 0);
    EXPECT_EQ(peaks[0] & 0x10000, 0);
    EXPECT_EQ(peaks[1] & 0x10000, 0x10000);
}

TEST_F(AudioPath, MeterDivisorsFromTheConfiguredTimes) {
    struct Case {
        int inputRate, outputRate, outputChannels, attackMs, releaseMs;
        int sendAttack, sendRelease, receiveAttack, receiveRelease;
    } cases[] = {
        {48000, 48000, 2, 0, 300, 1, 14401, 1, 14401},
        {48000, 44100, 2, 10, 1000, 481, 48001, 442, 44101},
        {0, 48000, 0, 10, 300, 1, 16000, 1, 16000},
    };
    for (const auto& c : cases) {
        config.meterAttackMs = static_cast<int16_t>(c.attackMs);
        config.meterReleaseMs = static_cast<int16_t>(c.releaseMs);
        Configure(1, 1, c.outputChannels);
        config.inputRate = c.inputRate;
        config.outputRate = c.outputRate;
        LivelibResetReceiver(&engine);
        LivelibRestartSender(&engine);
        EXPECT_EQ(engine->audio.sendMeters.attack, c.sendAttack);
        EXPECT_EQ(engine->audio.sendMeters.release, c.sendRelease);
        EXPECT_EQ(engine->audio.receiveMeters.attack, c.receiveAttack);
        EXPECT_EQ(engine->audio.receiveMeters.release, c.receiveRelease);
    }
    // Without a sender the filter setter only stores the cross-talk flag and returns it.
    LivelibEngine* fresh = nullptr;
    LivelibStart(&fresh);
    EXPECT_EQ(LivelibSetMicFilter(&fresh, MicFilter{}, 0, 0, 1), 1);
    EXPECT_EQ(fresh->settings.crossTalk, 1);
    LivelibEnd(&fresh);
}

TEST_F(AudioPath, CaptureDelayDelaysWholeFrames) {
    Configure(2, 2, 2);
    LivelibSetOption(&engine, OptCaptureDelay, 101);   // odd: rounded to 50 frames
    std::vector<int32_t> sent;
    for (int block = 0; block < 2; ++block) {
        auto in = Frames(480, 2, [](int i, int c) { return (i + 1) * 2 + c; });
        if (block == 1)
            for (auto& v : in) v += 10000;
        auto r = Capture(in, true);
        sent.insert(sent.end(), r.begin(), r.end());
    }
    EXPECT_EQ(sent[0], 0);
    EXPECT_EQ(sent[2 * 49 + 1], 0);
    EXPECT_EQ(sent[2 * 50], 2) << "left stays left";
    EXPECT_EQ(sent[2 * 50 + 1], 3);
    EXPECT_EQ(sent[2 * 480], 2 * 431);
}

TEST_F(AudioPath, FramesGoToTheSenderQueueAndAFullQueueDrops) {
    Configure(1, 1, 2);
    // Hold the sender thread so nothing drains.
    StopSenderThread(&engine->senderQueue);
    for (int block = 0; block < 40; ++block) {
        auto in = Constant(240, 1, block);   // half a codec frame per block
        Capture(in, true);
    }
    // 20 frames complete: 15 fit (one slot stays free), 5 are dropped and counted.
    EXPECT_EQ(engine->senderQueue.index.Written(), 15u);
    EXPECT_EQ(engine->audio.senderDrops, 5u);
    const auto* slot = reinterpret_cast<const int32_t*>(engine->senderQueue.slots[3].get());
    EXPECT_EQ(slot[0], 6);
    EXPECT_EQ(slot[479], 7);
    EXPECT_EQ(engine->senderQueue.slotBytes[3], 480 * 4);
    // Inactive capture sends nothing.
    const uint32_t drops = engine->audio.senderDrops;
    Capture(Constant(480, 1, 1), false);
    EXPECT_EQ(engine->audio.senderDrops, drops);
}

TEST_F(AudioPath, CodecFramesAreCutAcrossUnevenDeviceBlocks) {
    Configure(1, 1, 2);
    StopSenderThread(&engine->senderQueue);
    int32_t next = 0;
    for (int block = 0; block < 6; ++block) {   // 2400 frames: five codec frames
        std::vector<int32_t> in(400);
        for (auto& v : in) v = next++;
        Capture(in, true);
    }
    ASSERT_EQ(engine->senderQueue.index.Written(), 5u);
    for (int slot = 0; slot < 5; ++slot) {
        const auto* f = reinterpret_cast<const int32_t*>(engine->senderQueue.slots[slot].get());
        for (int i = 0; i < 480; ++i) ASSERT_EQ(f[i], slot * 480 + i) << slot;
    }
}

// A full-scale positive sample through every stage at the largest gains: the send
// stage, the player and monitor mixers, the limiter and the record mixes saturate
// instead of wrapping negative.
TEST_F(AudioPath, FullScaleNeverWraps) {
    auto rx = std::make_unique<DecodeBuffer>();
    rx->frames = 480;
    for (int i = 0; i < 960; ++i) rx->samples[i] = INT32_MAX;
    auto setUp = [&](int mode) {
        Configure(2, 2, 2, 0);
        MicFilter filter{};
        filter.enabled = 1;
        filter.processing = 1;
        filter.type[0] = kMicFilterLoCut;
        filter.frequency[0] = 80;
        filter.gainOffset = 40;
        LivelibSetMicFilter(&engine, filter, 30, 30, 0);
        LivelibSetMonitorGain(&engine, 40);
        LivelibSetHeadphoneGain(&engine, 40, 40);
        LivelibSetPlayerGain(&engine, 40, 40, false);
        LivelibSetOption(&engine, OptRecordMode, mode);
    };
    // A full-scale step: its onset is what must stay positive (the DC removal and
    // the lo-cut take the following samples down, as they should).
    for (int mode : {0, 1, 3, 4}) {
        SCOPED_TRACE(mode);
        setUp(mode);
        QueueReceived(rx.get());
        auto rec = Capture(Constant(480, 2, INT32_MAX), true);
        // Mode 4's right channel is the received audio, not yet pulled here.
        for (int i = 0; i < 20; i += mode == 4 ? 2 : 1) EXPECT_GT(rec[i], 0) << i;
        auto out = Play(480);
        for (int32_t v : out) ASSERT_GT(v, 0);
    }
    // The local tone is added after the limiter: on a signal near full scale its
    // peaks saturate; wrapping would show as samples near negative full scale.
    setUp(0);
    LivelibSetMonitorGain(&engine, -150);   // only the constant received audio under the tone
    LivelibSendDtmf(&engine, 3, 10);
    QueueReceived(rx.get());
    Capture(Constant(480, 2, INT32_MAX), false);
    auto out = Play(480);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), INT32_MAX);
    EXPECT_GT(*std::min_element(out.begin(), out.end()), -(1 << 29));
}

TEST_F(AudioPath, NoReceiverMeansNoProcessing) {
    // Before the first configure there is no receiver: the record block stays as it is.
    // The playback path returns the received-audio copy, left as it is too.
    config.inputChannels = 1;
    std::vector<int32_t> in(480, 77);
    RecordBlock* record = LivelibAudioInput(&engine, in.data(), 480, true);
    ASSERT_NE(record, nullptr) << "the record block, not null";
    EXPECT_EQ(record, &engine->audio.record);
    EXPECT_EQ(record->samples, engine->audio.recordBuffer);
    EXPECT_EQ(record->frames, 0) << "nothing was processed";
    EXPECT_EQ(record->samples[0], 0);

    std::vector<int32_t> out(480 * 2, 55);
    int32_t* copy = LivelibAudioOutput(&engine, out.data(), 480);
    EXPECT_EQ(copy, engine->audio.receivedCopy);
    EXPECT_EQ(copy[0], 0);
    EXPECT_EQ(out[0], 55) << "the device block is not touched";
}

}   // namespace
