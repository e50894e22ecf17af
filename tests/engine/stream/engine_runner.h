#pragma once
// One engine driven through the flat interface the way the binding drives it for
// the stream-server and SRT protocols: configured from a station, its paced audio
// thread started (LivelibAudioInput, LivelibAudioOutput), then connected; for SRT a
// read loop every 10 ms drains the transport through LivelibReceiveDatagram and
// resets the receiver when the far end's stream breaks.
//
// The codec adapters are process-wide: of the runners of one process only one may
// encode with a given codec library.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/livelib_config.h"
#include "config/station_profile.h"
#include "livelib.h"

namespace st {

struct EngineSetup {
    int protocol = 32;
    int codec = 0;
    int sampleRate = 48000;
    int channels = 2;
    int bitrate = 128000;
    int jitter = 40;   // receive buffer ms (low 16 bits)
    std::string server;
    std::string user;   // empty: the default account
    std::string password;
    std::string mount;
    std::string description;
    std::string title;
    int blockFrames = 240;   // 5 ms at 48 kHz
    bool feed = true;   // capture runs live (the microphone is on)
};

// Fills one block of `channels` interleaved samples, audio in the top bits.
using BlockSource = std::function<void(int32_t* block, int frames, int channels, int64_t position)>;

// A sine at levelDbfs (peak) on every channel.
BlockSource ToneSource(double freqHz, double levelDbfs, int rate = 48000);

class EngineRunner {
public:
    EngineRunner() = default;
    ~EngineRunner();
    EngineRunner(const EngineRunner&) = delete;
    EngineRunner& operator=(const EngineRunner&) = delete;

    // Configures, starts the audio thread and connects; the threads run whatever the
    // connect gave.
    // False when the engine could not be started or configured.
    bool Start(const EngineSetup& setup, BlockSource source);
    int connectResult() const { return connectResult_; }
    // Stops the threads, disconnects and ends the engine.
    void Stop();

    LivelibEvent PollEvent();
    // Holds the audio thread out of the engine (as the binding's stopping flag does
    // while the engine is rebuilt) and lets it in again.
    void HoldAudio();
    void ReleaseAudio() { hold_ = false; }
    NetStatistics Statistics();
    // Blocks played so far, interleaved stereo (the output channels).
    std::vector<int32_t> Received();
    void ClearReceived();
    int64_t brokenStreams() const { return broken_.load(); }
    int64_t messagesRead() const { return read_.load(); }
    LivelibEngine* engine() { return engine_; }
    LivelibHandle handle() { return &engine_; }
    int outputChannels() const { return 2; }

private:
    void Audio();
    void ReadLoop();

    LivelibEngine* engine_ = nullptr;
    LivelibConfig config_{};
    StationProfile station_{};
    EngineSetup setup_;
    BlockSource source_;
    int connectResult_ = -100;
    std::atomic<bool> running_{false};
    std::atomic<bool> hold_{false};
    std::atomic<bool> inside_{false};
    std::atomic<int64_t> broken_{0};
    std::atomic<int64_t> read_{0};
    std::thread audio_;
    std::thread reader_;
    std::mutex receivedLock_;
    std::vector<int32_t> received_;
};

}   // namespace st
