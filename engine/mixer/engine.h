#pragma once
// The engine object. Internal: only engine parts and tests look inside.

#include <atomic>
#include <cstdint>

#include "mixer/audio_path.h"
#include "config/livelib_config.h"
#include "rtp/sender.h"

struct RtpReceiver;
struct RtpSender;
struct FilePlayer;
struct ShoutClient;
struct NacipSession;
struct SrtTransport;

struct LivelibEngine {
    SenderQueue senderQueue;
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
};

// Keys whose value the engine keeps and pushes into children it creates later.
bool OptionIsKept(int key);
