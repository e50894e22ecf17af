#pragma once
// Capture and playback paths of the engine: rings, meters, gains and tones.
// Everything here runs in the device threads after start and must not allocate,
// lock or block.

#include <cstdint>

#include "config/livelib_config.h"

struct LivelibEngine;
struct DecodeBuffer;

constexpr int kMaxEngineChannels = 8;
constexpr int kSampleBufferFrames = 16384;
constexpr int kSampleBufferSamples = kSampleBufferFrames * kMaxEngineChannels;
constexpr int kCaptureDelaySamples = 131072;
constexpr int kMeterCount = 8;

struct RecordBlock {
    int32_t* samples;
    int channels;
    int frames;
};

struct AudioPathState {
    // The six sample buffers, each kSampleBufferSamples long.
    int32_t* monitorRing = nullptr;
    int32_t* receiveRing = nullptr;
    int32_t* recordBuffer = nullptr;
    int32_t* receivedCopy = nullptr;
    int32_t* playerScratch[2] = {};
    int32_t* captureDelay = nullptr;
    int captureDelayWrite = 0;

    // Ring positions in frames; a write position of -1 means "unset".
    int monitorTarget = 0;
    int monitorWrite = -1;
    int monitorRead = 0;
    int receiveTarget = 0;
    int receiveWrite = -1;
    int receiveRead = 0;
    RecordBlock record{};

    int32_t monitorGain = 1 << 24;       // -1: follow the headphone gains
    int32_t headphoneGain[2] = {1 << 24, 1 << 24};
    int32_t playerGain[2] = {1 << 24, 1 << 24};
    int32_t recordLimiterGain = 1 << 24;
    int solo = 1;
    double sendGainDb[2] = {};
    int32_t sendGain[2] = {};            // 10 fraction bits
    MicFilter micFilter{};

    // Received-block queue: decoded buffers of the receiver in playout order.
    DecodeBuffer* blocks[32] = {};
    int blockWrite = 0;
    int blockRead = 0;
    int blockOffset = 0;
    int accumulated = 0;                 // samples in the sender accumulation buffer
    int64_t framesDropped = 0;           // codec frames the full sender queue refused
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

RecordBlock* AudioPathInput(LivelibEngine* engine, int32_t* samples, int frames, bool active);
int32_t* AudioPathOutput(LivelibEngine* engine, int32_t* samples, int frames);

void AudioPathGetSendLevels(LivelibEngine* engine, int* peaks, int* levels, int slot);
void AudioPathGetReceiveLevels(LivelibEngine* engine, int* peaks, int* levels);

void AudioPathSetSendGain(LivelibEngine* engine, double leftDb, double rightDb);
int AudioPathSetHeadphoneGain(LivelibEngine* engine, double leftDb, double rightDb);
double AudioPathSetMonitorGain(LivelibEngine* engine, double db);
int AudioPathSetPlayerGain(LivelibEngine* engine, double leftDb, double rightDb, bool solo);
int AudioPathSetMicFilter(LivelibEngine* engine, const MicFilter& filter, double leftDb,
                          double rightDb, int crossTalk);
void AudioPathSendDtmf(LivelibEngine* engine, int key, int durationMs);
