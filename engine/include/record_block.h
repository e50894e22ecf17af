#pragma once
// What LivelibAudioInput returns for recording: the mixed capture block. The engine
// owns the samples; they stay valid until the next capture call.

#include <cstdint>

struct RecordBlock {
    int32_t* samples;
    int channels;
    int frames;
};
