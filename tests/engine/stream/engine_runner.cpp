/*
 * Runs one engine in real time for a test: Start configures it, lets a paced audio thread loose on
 * it and only then connects, and for SRT adds a thread that drains the transport. The audio thread
 * feeds the source's blocks in and appends what the engine plays to a recording guarded by a
 * mutex. Atomic flags stop the threads and keep audio out during a rebuild. Stop joins both
 * threads before it disconnects and ends the engine.
 */
#include "engine_runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "catalogue/catalogue.h"
#include "engine_setup.h"
#include "tone.h"

namespace st {

BlockSource ToneSource(double freqHz, double levelDbfs, int rate) {
    const zt::BlockTone tone{rate, levelDbfs, freqHz};
    return [tone](int32_t* block, int frames, int channels, int64_t position) {
        zt::FillTone(tone, block, frames, channels, position);
    };
}

EngineRunner::~EngineRunner() { Stop(); }

bool EngineRunner::Start(const EngineSetup& setup, BlockSource source) {
    // Stored before the threads start, because they read both without a lock.
    setup_ = setup;
    source_ = std::move(source);
    if (!LivelibStart(&engine_) || !engine_) return false;
    zt::FillStation(zt::StreamFormat{setup.protocol, setup.codec, setup.channels, setup.sampleRate,
                                     setup.bitrate, setup.jitter},
                    &station_);
    // snprintf cuts a text that is too long for its field and still ends it with a zero.
    std::snprintf(station_.server, sizeof station_.server, "%s", setup.server.c_str());
    if (!setup.user.empty()) std::snprintf(station_.user, sizeof station_.user, "%s", setup.user.c_str());
    std::snprintf(station_.password, sizeof station_.password, "%s", setup.password.c_str());
    std::snprintf(station_.mount, sizeof station_.mount, "%s", setup.mount.c_str());
    std::snprintf(station_.description, sizeof station_.description, "%s", setup.description.c_str());
    std::snprintf(station_.streamTitle, sizeof station_.streamTitle, "%s", setup.title.c_str());
    // The binding turns the statistics extension off for SRT.
    if (IsSrtProtocol(setup.protocol)) LivelibSetOption(&engine_, OptStatsExtension, 0);
    // On failure no thread has started and running_ is still false, so Stop skips the joins and
    // only ends the engine.
    if (!zt::ConfigureEngine(&engine_, &config_, &station_, zt::DeviceFormat{48000, 2, 2, 10})) return false;
    // Audio already runs while the connect waits, as it does under the binding.
    running_ = true;
    audio_ = std::thread(&EngineRunner::Audio, this);
    connectResult_ = LivelibConnectOn(&engine_);
    if (IsSrtProtocol(setup.protocol)) reader_ = std::thread(&EngineRunner::ReadLoop, this);
    return true;
}

void EngineRunner::Stop() {
    // The exchange lets one call alone do the joins and the disconnect, so the destructor may
    // follow an explicit Stop.
    if (running_.exchange(false)) {
        if (audio_.joinable()) audio_.join();
        if (reader_.joinable()) reader_.join();
        LivelibConnectOff(&engine_);
    }
    if (engine_) LivelibEnd(&engine_);
}

void EngineRunner::HoldAudio() {
    // The flag goes up before the wait. Audio sets inside_ before it reads hold_, so either it
    // sees the hold or this loop sees it inside.
    hold_ = true;
    while (inside_.load()) std::this_thread::yield();
}

LivelibEvent EngineRunner::PollEvent() { return LivelibPollEvent(&engine_, nullptr, nullptr, nullptr); }

NetStatistics EngineRunner::Statistics() {
    NetStatistics s{};
    PeerReport peer{};
    LivelibGetStatistics(&engine_, &peer, &s);
    return s;
}

std::vector<int32_t> EngineRunner::Received() {
    std::lock_guard<std::mutex> lock(receivedLock_);
    return received_;
}

void EngineRunner::ClearReceived() {
    std::lock_guard<std::mutex> lock(receivedLock_);
    received_.clear();
}

void EngineRunner::Audio() {
    const int frames = setup_.blockFrames;
    std::vector<int32_t> in(static_cast<size_t>(frames) * 2);
    std::vector<int32_t> out(static_cast<size_t>(frames) * 2);
    // 240 frames give 5000000 ns, or 5 ms.
    const auto period = std::chrono::nanoseconds(static_cast<int64_t>(frames) * 1000000000LL / 48000);
    auto next = std::chrono::steady_clock::now();
    int64_t position = 0;
    while (running_) {
        std::fill(in.begin(), in.end(), 0);
        std::fill(out.begin(), out.end(), 0);
        if (setup_.feed && source_) source_(in.data(), frames, 2, position);
        inside_ = true;
        if (!hold_.load()) {
            LivelibAudioInput(&engine_, in.data(), frames, setup_.feed);
            LivelibAudioOutput(&engine_, out.data(), frames);
        }
        inside_ = false;
        {
            std::lock_guard<std::mutex> lock(receivedLock_);
            // Blocks are recorded while held too, as silence, so the recording's length keeps
            // following the time.
            received_.insert(received_.end(), out.begin(), out.end());
        }
        position += frames;
        // Counted from the last due time, not from now, so a late block is caught up and the
        // average rate holds.
        next += period;
        std::this_thread::sleep_until(next);
    }
}

// The binding's worker pass for SRT: read until nothing is left; a broken stream
// resets the receiver and ends the pass.
void EngineRunner::ReadLoop() {
    uint8_t buffer[1700];
    while (running_) {
        for (;;) {
            const int result = LivelibReceiveDatagram(&engine_, buffer, 0);
            // 0 means a message was read and another may wait; other results end the pass.
            if (result == 0) {
                read_ += 1;
                continue;
            }
            if (result == 2) {
                broken_ += 1;
                LivelibResetReceiver(&engine_);
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}   // namespace st
