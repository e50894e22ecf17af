#pragma once
// An engine configured for the audio path, with helpers that run device blocks.

#include <gtest/gtest.h>

#include <vector>

#include "mixer/engine.h"
#include "livelib.h"
#include "rtp/receiver.h"

class AudioEngine : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LivelibStart(&engine), &engine); }
    void TearDown() override { LivelibEnd(&engine); }

    // Stream, device input and output channel counts; 48 kHz everywhere.
    void Configure(int stream, int input, int output, int latencyMs = 80) {
        config.protocol = 32;
        config.channels = stream;
        config.inputChannels = input;
        config.outputChannels = output;
        config.inputRate = config.outputRate = config.sampleRate = 48000;
        config.outputLatencyMs = latencyMs;
        config.codec = 20;   // Opus low delay: 480-sample frames
        config.frameSize = 480;
        ASSERT_EQ(LivelibConfigure(&engine, &config), 0);
    }

    // One capture block; returns the record block's samples.
    std::vector<int32_t> Capture(std::vector<int32_t> block, bool active, int* channels = nullptr) {
        const int frames = static_cast<int>(block.size()) / config.inputChannels;
        RecordBlock* r = LivelibAudioInput(&engine, block.data(), frames, active);
        if (channels) *channels = r->channels;
        return std::vector<int32_t>(r->samples, r->samples + static_cast<size_t>(r->frames) * r->channels);
    }

    std::vector<int32_t> Play(int frames, std::vector<int32_t>* received = nullptr) {
        std::vector<int32_t> out(static_cast<size_t>(frames) * config.outputChannels, 12345);
        int32_t* copy = LivelibAudioOutput(&engine, out.data(), frames);
        if (received) received->assign(copy, copy + out.size());
        return out;
    }

    // Queues a decoded block for the playback path as the receiver's playout would.
    void QueueReceived(DecodeBuffer* b) {
        AudioPathState& a = engine->audio;
        b->inUse = 1;
        ReceivedQueuePush(&a, b);
    }

    LivelibEngine* engine = nullptr;
    LivelibConfig config;
};

inline std::vector<int32_t> Constant(int frames, int channels, int32_t value) {
    return std::vector<int32_t>(static_cast<size_t>(frames) * channels, value);
}
