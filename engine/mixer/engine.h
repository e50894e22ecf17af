#pragma once
// The engine object. Internal: only engine parts and tests look inside.

#include <atomic>
#include <cstdint>

#include "mixer/audio_path.h"
#include "config/livelib_config.h"
#include "rtp/sender.h"
#include "util/clock.h"

struct RtpReceiver;
struct RtpSender;
struct FilePlayer;
struct ShoutClient;
struct NacipSession;
struct SrtTransport;

// The capture thread passes this gate for every block; the GUI thread closes it and
// waits for the block in progress before it frees or rebuilds what that block uses
// (the inline XDPC coders, the accumulation buffer, the queue indices).
struct CaptureGate {
    std::atomic<int> inside{0};
    std::atomic<bool> closed{false};
};

struct LivelibEngine {
    SenderQueue senderQueue;
    CaptureGate captureGate;
    AudioPathState audio;

    LivelibConfig* config = nullptr;
    RtpReceiver* receiver = nullptr;
    RtpSender* sender = nullptr;
    std::atomic<FilePlayer*> filePlayer{nullptr};   // read by the audio threads
    ShoutClient* shout = nullptr;
    NacipSession* sip = nullptr;
    SrtTransport* srt = nullptr;

    // What the GUI thread sets; the audio threads read it.
    struct Settings {
        int options[kOptionCount] = {};   // initial values: EngineSettingsDefaults
        int crossTalk = 0;
        // Where the engine and the sender it creates read time. Set before the first
        // configure; tests put a clock here that they advance themselves.
        TimeSource clock;
    } settings;

    // What the engine's threads change as they run.
    struct State {
        int32_t* accumulation = nullptr;   // sender accumulation: two codec frames
        int accumulationSamples = 0;
        std::atomic<bool> playerOn{false};
        std::atomic<bool> captureActive{false};
        std::atomic<bool> senderThreadRunning{false};   // false: the capture thread encodes
        int noDataCounter = 0;
        int alertCounter = 0;
    } state;

    // Figures the engine counts. Bytes of the second (video) RTP stream in the current
    // one-second window: video receive thread only.
    struct Statistics {
        int64_t secondStreamStartMs = -1;
        int64_t secondStreamBytes = 0;
    } statistics;

    char aacConfigText[kAacConfigSize] = {};
};

// The option values a new engine starts with: the statistics extension, the SIP DNS
// cache and re-INVITE answers on, everything else off.
void EngineSettingsDefaults(LivelibEngine::Settings* settings);

// Keys whose value the engine keeps and pushes into children it creates later.
bool OptionIsKept(int key);
