#pragma once
// The one polyphase FIR resampler of the engine (device rate <-> network rate,
// files <-> output rate). Samples are int32 with the audio in the top bits.

#include <cstdint>

constexpr int kResamplerTaps = 7681;
// Room for the filter laid out per first index when it is stretched (below): at
// most 15376 entries, at a spacing of 1.
constexpr int kResamplerStretchBank = 15376;

struct ResamplerState {
    int32_t phase;   // 0 <= phase < outputRate / 100
    int32_t inputRate;
    int32_t outputRate;
    int32_t coefficients[kResamplerTaps];   // per-instance kind, and the shared kind when downsampling far
    // When downsampling far: the coefficients in rows of the entries first + k x spacing,
    // each widened to 64 bits for the vector kernel.
    alignas(32) int64_t stretchBank[kResamplerStretchBank];
};

// Builds the prototype filter and the shared table; call once before any use.
// Safe to call from several threads; later calls return at once.
void ResamplerBuildTables();
// The prototype filter (7681 entries, the last one 0).
const int32_t* ResamplerPrototype();
// Input frames one output reaches beyond the current position for this rate pair;
// callers of the per-instance kind buffer at least this much ahead.
int ResamplerLookAhead(int inputRate, int outputRate);

// Per-instance kind: output-driven. Returns the input frames consumed; the caller
// keeps the rest and passes it again, followed by new input.
void ResamplerInit(ResamplerState* state, int inputRate, int outputRate);
int ResampleMono(const int32_t* in, int32_t* out, int outFrames, ResamplerState* state);
int ResampleStereo(const int32_t* in, int32_t* out, int outFrames, ResamplerState* state);
int ResampleMulti(const int32_t* in, int32_t* out, int outFrames, int channels, ResamplerState* state);

// Shared kind: input-driven, one process-wide table. Returns the input frames
// consumed and the output frames made through outFrames.
void ResamplerInitShared(ResamplerState* state, int inputRate, int outputRate);
int ResampleSharedMono(const int32_t* in, int32_t* out, int inFrames, int* outFrames, ResamplerState* state);
int ResampleSharedStereo(const int32_t* in, int32_t* out, int inFrames, int* outFrames,
                         ResamplerState* state);
int ResampleSharedMulti(const int32_t* in, int32_t* out, int inFrames, int* outFrames, int channels,
                        ResamplerState* state);
