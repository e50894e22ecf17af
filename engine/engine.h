#pragma once
// The engine object. Internal: only engine parts and tests look inside.

#include <atomic>
#include <cstdint>

#include "audio/audio_path.h"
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
    int options[kOptionCount] = {};
    AudioPathState audio;

    LivelibConfig* config = nullptr;
    RtpReceiver* receiver = nullptr;
    RtpSender* sender = nullptr;
    std::atomic<FilePlayer*> filePlayer{nullptr};   // read by the audio threads
    ShoutClient* shout = nullptr;
    NacipSession* sip = nullptr;
    SrtTransport* srt = nullptr;

    int32_t* accumulation = nullptr;     // sender accumulation: two codec frames
    int accumulationSamples = 0;

    std::atomic<bool> playerOn{false};
    std::atomic<bool> captureActive{false};
    std::atomic<bool> senderThreadRunning{false};   // false: the capture thread encodes
    int noDataCounter = 0;
    int alertCounter = 0;
    int crossTalk = 0;

    char aacConfigText[kAacConfigSize] = {};

    // Where the engine and the sender it creates read time. Set before the first
    // configure; tests put a clock here that they advance themselves.
    TimeSource clock;
    // Bytes of the second (video) RTP stream in the current one-second window.
    // Video receive thread only.
    int64_t secondStreamStartMs = -1;
    int64_t secondStreamBytes = 0;
};

// Keys whose value the engine keeps and pushes into children it creates later.
bool OptionIsKept(int key);
