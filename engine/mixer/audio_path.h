#pragma once
// Capture and playback paths of the engine: rings, meters, gains and tones.
// Everything here runs in the device threads after start and must not allocate,
// lock or block.

#include <atomic>
#include <cstdint>

#include "audio/limiter.h"
#include "audio/meters.h"
#include "audio/spsc_ring.h"
#include "audio/tones.h"
#include "config/livelib_config.h"
#include "record_block.h"

struct LivelibEngine;
struct DecodeBuffer;

constexpr int kMaxEngineChannels = 8;
constexpr int kSampleBufferFrames = kLivelibMaxBlockFrames;
constexpr int kSampleBufferSamples = kSampleBufferFrames * kMaxEngineChannels;
constexpr int kCaptureDelaySamples = 131072;
constexpr int kMeterCount = 8;
constexpr int kReceivedQueueSize = 32;

struct AudioPathState {
    // The six sample buffers of the engine, each kSampleBufferSamples long, plus the
    // capture scratch and one work buffer per device thread.
    int32_t* monitorStore = nullptr;
    int32_t* receiveStore = nullptr;
    int32_t* recordBuffer = nullptr;
    int32_t* receivedCopy = nullptr;
    int32_t* playerScratch[2] = {};   // [0] playback thread, [1] capture thread
    int32_t* captureScratch = nullptr;
    int32_t* captureWork = nullptr;
    int32_t* playbackWork = nullptr;
    int32_t* captureDelay = nullptr;
    int captureDelayWrite = 0;

    SpscRing monitorRing;   // capture writes, playback reads
    SpscRing receiveRing;   // playback writes, capture reads
    RecordBlock record{};

    // Gains: written whole by the GUI thread, read by the device threads.
    std::atomic<int32_t> monitorGain{kUnityGain24};   // -1: follow the headphone gains
    std::atomic<int32_t> headphoneGain[2] = {{kUnityGain24}, {kUnityGain24}};
    std::atomic<int32_t> playerGain[2] = {{kUnityGain24}, {kUnityGain24}};
    std::atomic<int32_t> recordLimiterGain{kUnityGain24};
    std::atomic<int> solo{1};
    double sendGainDb[2] = {};
    SendStage sendStage;

    // One mixer envelope per device thread, so the two never share a limiter state.
    int32_t captureMixEnvelope = 0;
    int32_t playbackMixEnvelope = 0;
    int32_t recordEnvelope = 0;

    MeterBank sendMeters;
    MeterBank receiveMeters;
    ToneState tones;

    // Received-block queue: playback thread only.
    DecodeBuffer* received[kReceivedQueueSize] = {};
    SpscIndex receivedIndex;   // into `received`
    int receivedOffset = 0;
    int64_t outputFrames = 0;   // output blocks' frames so far: the receiver's grid

    int accumulationFill = 0;   // samples in the sender accumulation buffer

    // Slips that the paths absorbed, for tests and diagnostics.
    std::atomic<uint32_t> senderDrops{0};
    std::atomic<uint32_t> receivedDrops{0};
    std::atomic<uint32_t> oversizeBlocks{0};
};

bool AudioPathCreate(AudioPathState* audio);
void AudioPathDestroy(AudioPathState* audio);
// Clears every buffer at configure; the rings restart from their unset positions.
void AudioPathConfigure(LivelibEngine* engine);
// Clears the rings and buffers for a changed format; gains stay.
void AudioPathReconfigure(LivelibEngine* engine);
// Clears what a sender restart clears; the receive ring keeps playing.
void AudioPathRestartSender(LivelibEngine* engine);
void AudioPathClearReceiveMeters(LivelibEngine* engine);
void AudioPathClearSendMeters(LivelibEngine* engine);
// Option 9: monitor ring target in ms of the capture rate.
void AudioPathSetOutputLatency(LivelibEngine* engine, int ms);

// Queues a decoded block to be played (playback thread); false, nothing queued,
// when the received-block queue is full.
bool ReceivedQueuePush(AudioPathState* audio, DecodeBuffer* block);

RecordBlock* AudioPathInput(LivelibEngine* engine, int32_t* samples, int frames, bool active);
int32_t* AudioPathOutput(LivelibEngine* engine, int32_t* samples, int frames);

void AudioPathGetSendLevels(LivelibEngine* engine, int* peaks, int* levels, int slot);
void AudioPathGetReceiveLevels(LivelibEngine* engine, int* peaks, int* levels);

void AudioPathSetSendGain(LivelibEngine* engine, double leftDb, double rightDb);
int AudioPathSetHeadphoneGain(LivelibEngine* engine, double leftDb, double rightDb);
double AudioPathSetMonitorGain(LivelibEngine* engine, double db);
int AudioPathSetPlayerGain(LivelibEngine* engine, double leftDb, double rightDb, bool solo);
int AudioPathSetMicFilter(LivelibEngine* engine, const MicFilter& filter, double leftDb, double rightDb,
                          int crossTalk);
void AudioPathSendDtmf(LivelibEngine* engine, int key, int durationMs);
