#pragma once
// The sample conversions and play-position arithmetic of the audio hand-over
// (CLiveLib::AudioInputBuffer / AudioOutputBuffer, in audio_handover.cpp).
//
// Threads: free functions on caller-owned buffers; the device threads call them.
// They allocate nothing and never block.

#include <cstdint>

// Capacity of the hand-over's capture and playback blocks, in 32-bit samples. A
// device block with more samples, or more frames than one engine call takes
// (kLivelibMaxBlockFrames), is handed over in parts.
constexpr int kHandoverBlockSamples = 131072;

// Device bytes (little-endian, `bits` 16, 24 or 32) to engine samples (audio in the
// top bits): 24-bit 11 22 33 becomes 0x33221100, 16-bit -32768 becomes INT32_MIN.
// Writes `samples` values; zeros when !live.
void CaptureToEngine(const uint8_t* bytes, int samples, int bits, bool live, int32_t* out);
// Engine samples to device bytes: the top 16 or 24 bits, lowest byte first.
void EngineToPlayback(const int32_t* in, int samples, int bits, uint8_t* out);
// Mono output on a stereo device: 1 silences the right channel, 2 the left.
void MuteForMonoOutput(int32_t* samples, int frames, int channels, int monoOutput);
// A 32-bit device gets at most one latency period per call, so the engine's output
// ring is not drained ahead of the device.
int ClampToLatency(int sizeBytes, int latencyMs, int rate, int channels);

// Play position of the current playlist item, counted at the item's rate.
struct PlayPosition {
    int remaining = 0;   // item samples still to play
    int position = 0;   // item samples played
    int start = 0;   // position when playback began
    int timeLeft[2] = {0, 0};   // minutes, seconds
};
struct PlayStep {
    bool secondsChanged = false;
    int playingMs = -1;   // the position being heard, or -1 while inside the lead
};
// Advances by `frames` device frames at `outputRate`; leadMs is the device latency
// assumed between hand-over and the ear (120 ms, 20 with JACK).
PlayStep AdvancePlayPosition(PlayPosition* p, int frames, int itemRate, int outputRate, int leadMs);
