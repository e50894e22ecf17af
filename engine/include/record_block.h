#pragma once
// What LivelibAudioInput returns for recording: the mixed capture block. The engine
// owns the samples; they stay valid until the next capture call.

#include <cstdint>

// What LivelibAudioInput returns for the recorder (option 8); other values record
// the processed input.
enum RecordMode : int {
    RecordProcessedInput = 0,
    RecordInputAndReceived = 1,
    RecordReceived = 2,
    RecordInputAndLimitedReceived = 3,   // the received half through the record limiter
    RecordStereoPair = 4,   // left the input, right the received audio
    RecordDeviceInput = 6,   // the unconverted device block
};

// The most frames one LivelibAudioInput or LivelibAudioOutput call takes; a larger
// device block goes over in several calls.
constexpr int kLivelibMaxBlockFrames = 16384;

struct RecordBlock {
    int32_t* samples;
    int channels;
    int frames;
};
