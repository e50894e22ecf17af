#include "audio/resampler.h"

#include <cstring>

// Stand-in: passes frames through unconverted until the real converter is in.

void ResamplerBuildTables() {}

void ResamplerInit(ResamplerState* state, int inputRate, int outputRate) {
    state->phase = 0;
    state->inputRate = inputRate;
    state->outputRate = outputRate;
}

void ResamplerInitShared(ResamplerState* state, int inputRate, int outputRate) {
    ResamplerInit(state, inputRate, outputRate);
}

int ResampleMulti(const int32_t* in, int32_t* out, int outFrames, int channels, ResamplerState*) {
    std::memcpy(out, in, sizeof(int32_t) * outFrames * channels);
    return outFrames;
}
int ResampleMono(const int32_t* in, int32_t* out, int outFrames, ResamplerState* s) {
    return ResampleMulti(in, out, outFrames, 1, s);
}
int ResampleStereo(const int32_t* in, int32_t* out, int outFrames, ResamplerState* s) {
    return ResampleMulti(in, out, outFrames, 2, s);
}

int ResampleSharedMulti(const int32_t* in, int32_t* out, int inFrames, int* outFrames,
                        int channels, ResamplerState*) {
    std::memcpy(out, in, sizeof(int32_t) * inFrames * channels);
    *outFrames = inFrames;
    return inFrames;
}
int ResampleSharedMono(const int32_t* in, int32_t* out, int inFrames, int* outFrames,
                       ResamplerState* s) {
    return ResampleSharedMulti(in, out, inFrames, outFrames, 1, s);
}
int ResampleSharedStereo(const int32_t* in, int32_t* out, int inFrames, int* outFrames,
                         ResamplerState* s) {
    return ResampleSharedMulti(in, out, inFrames, outFrames, 2, s);
}
