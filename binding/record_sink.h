#pragma once

// Where the audio device threads hand recorded blocks. The recording writer
// implements it; the binding only holds the pointer, replaced by the GUI thread
// under the hand-over quiescence (never while a device thread is inside).

#include <cstdint>

class RecordSink {
public:
    virtual ~RecordSink() = default;
    // Audio device thread: interleaved 32-bit samples, audio in the top bits.
    // Never blocks, allocates (beyond its own bounded peak blocks) or does I/O.
    virtual void WriteSamples(const int32_t* samples, int frames, int channels) = 0;
};
