#pragma once
// The engine's file player: renders a playlist into 32-bit blocks on the play
// timer's thread and hands them, at each path's own rate, to two read heads: the
// playback path (consumer 0) and the capture path (consumer 1). The queue has one
// writer and one reader per head and no lock; the audio threads never block here.
// Each head has its own SpscIndex over its own slots: the step writes every index's
// write side with the same block, each head owns its read side. The step is paced
// by the playback head's depth only, so a head that stops reading (its device is
// stopped) is lapped; when it reads again it rejoins at the playback head.

#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/resampler.h"
#include "audio/spsc_ring.h"
#include "files/render_job.h"

struct LivelibConfig;
struct Renderer;
struct SampleBlock;

constexpr int kPlayerConsumers = 2;
constexpr int kPlayerQueueSlots = 32;
constexpr int kPlayerConverterSamples = 16384;

enum PlayerConsumer { PlayerPlayback = 0, PlayerCapture = 1 };

struct FilePlayer {
    PlayRequest request;
    Renderer* render;

    std::atomic<SampleBlock*> queue[kPlayerConsumers][kPlayerQueueSlots];
    SpscIndex index[kPlayerConsumers];   // in slots
    std::atomic<uint32_t> lapped[kPlayerConsumers];   // times a head was lapped and rejoined
    int offset[kPlayerConsumers];

    std::unique_ptr<ResamplerState> converter[kPlayerConsumers];
    std::unique_ptr<int32_t[]> converterInput[kPlayerConsumers];   // kPlayerConverterSamples
    int converterHeld[kPlayerConsumers];   // frames waiting in converterInput
    int converterChannels[kPlayerConsumers];

    std::atomic<bool> playOn;
    std::atomic<int> endSteps;   // the step counts, play on clears
    int channels;
    int fileRate;
    int audioRate[kPlayerConsumers];   // playback at the output rate, capture at the input rate

    // Readers and the step enter; start, stop and destroy close it and wait until
    // nobody is inside before they touch the queue or the render object.
    std::atomic<int> inside;
    std::atomic<bool> closed;

    // Progress as of the last step, for the GUI thread.
    std::atomic<int32_t> statusItem, statusPartDone, statusPartSamples, statusDone, statusTotal;
    std::atomic<int32_t> position;
};

FilePlayer* FilePlayerCreate(int playbackRate, int captureRate);
// Waits until no reader and no step is inside, then frees everything.
void FilePlayerDestroy(FilePlayer* player);
// config may be null: the rates the player already has stay.
void FilePlayerStart(FilePlayer* player, const PlayRequest* request, const LivelibConfig* config);
// Back to idle (no render object, empty queues, play off); the object stays valid.
void FilePlayerStop(FilePlayer* player);
void FilePlayerSetPlayOn(FilePlayer* player, bool on);
// 0 when playback is over, 1 a step done, 2 or 3 (queue depth + 2) when queryOnly.
int FilePlayerStep(FilePlayer* player, bool queryOnly);
PlayRequest* FilePlayerInfo(FilePlayer* player);

// Adds nothing and leaves out untouched while play is off or nothing is queued.
void FilePlayerRead(FilePlayer* player, int32_t* out, int frames, int channels, int consumer);
void FilePlayerTake(FilePlayer* player, int32_t* out, int frames, int channels, int consumer);
