/*
 * Moves samples between the device's packed bytes and the engine's 32-bit values, and does the
 * integer arithmetic for hand-over sizes and play position. Capture and playback mirror each
 * other: what one shifts up into the top bits, the other takes down again. Nothing is kept between
 * calls except the PlayPosition the caller passes in, which each advance reads and updates.
 */
#include <cstring>

#include "audio_handover.h"

void CaptureToEngine(const uint8_t* bytes, int samples, int bits, bool live, int32_t* out) {
    if (!live) {
        std::memset(out, 0, sizeof(int32_t) * static_cast<size_t>(samples));
        return;
    }
    if (bits == 24) {
        // The bytes are widened to unsigned before the shift, so a set top bit never shifts into
        // the sign of an int.
        for (int i = 0; i < samples; ++i, bytes += 3)
            out[i] = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 8 |
                                          static_cast<uint32_t>(bytes[1]) << 16 |
                                          static_cast<uint32_t>(bytes[2]) << 24);
    } else if (bits == 16) {
        for (int i = 0; i < samples; ++i, bytes += 2)
            out[i] = static_cast<int32_t>(
                (static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8) << 16);
    } else {
        // Every other bit depth is copied as 32-bit, which relies on a little-endian host.
        std::memcpy(out, bytes, sizeof(int32_t) * static_cast<size_t>(samples));
    }
}

void EngineToPlayback(const int32_t* in, int samples, int bits, uint8_t* out) {
    if (bits == 24) {
        for (int i = 0; i < samples; ++i, out += 3) {
            const uint32_t v = static_cast<uint32_t>(in[i]);
            out[0] = static_cast<uint8_t>(v >> 8);
            out[1] = static_cast<uint8_t>(v >> 16);
            out[2] = static_cast<uint8_t>(v >> 24);
        }
    } else if (bits == 16) {
        for (int i = 0; i < samples; ++i, out += 2) {
            const uint32_t v = static_cast<uint32_t>(in[i]);
            out[0] = static_cast<uint8_t>(v >> 16);
            out[1] = static_cast<uint8_t>(v >> 24);
        }
    } else {
        std::memcpy(out, in, sizeof(int32_t) * static_cast<size_t>(samples));
    }
}

void MuteForMonoOutput(int32_t* samples, int frames, int channels, int monoOutput) {
    if (channels != 2 || (monoOutput != 1 && monoOutput != 2)) return;
    const int silenced = monoOutput == 1 ? 1 : 0;
    for (int f = 0; f < frames; ++f) samples[2 * f + silenced] = 0;
}

int ClampToLatency(int sizeBytes, int latencyMs, int rate, int channels) {
    if (latencyMs == 0) return sizeBytes;
    // Bytes per period at 4 bytes a sample, in 64 bits so the product can't overflow: 20 ms at
    // 48000 Hz stereo gives 7680.
    const int64_t period = static_cast<int64_t>(latencyMs) * rate * channels * 4 / 1000;
    return period < sizeBytes ? static_cast<int>(period) : sizeBytes;
}

PlayStep AdvancePlayPosition(PlayPosition* p, int frames, int itemRate, int outputRate, int leadMs) {
    PlayStep r;
    if (itemRate <= 0 || outputRate <= 0) return r;
    // Converts device frames to item samples: 480 frames at 48000 Hz are 441 samples of a 44100 Hz
    // item.
    const int step = static_cast<int>(static_cast<uint64_t>(frames) * static_cast<uint32_t>(itemRate) /
                                      static_cast<uint32_t>(outputRate));
    p->position += step;
    if (p->remaining > 0) {
        p->remaining -= step;
        if (p->remaining < 0) {
            // With 100 samples left and a step of 441, remaining is -341, so position gains just
            // 100.
            p->position += p->remaining;   // no further than the item's end
            p->remaining = 0;
        }
    }
    const int seconds = p->remaining / itemRate + 1;
    const int minutes = seconds / 60, secs = seconds % 60;
    r.secondsChanged = secs != p->timeLeft[1] || minutes != p->timeLeft[0];
    p->timeLeft[0] = minutes;
    p->timeLeft[1] = secs;
    const int64_t positionMs = static_cast<int64_t>(p->position) * 1000 / itemRate;
    // Nothing counts as heard until playback has moved more than the lead past its start: 120 ms
    // at 48000 Hz is 5760 samples.
    if (p->position - static_cast<int64_t>(leadMs) * itemRate / 1000 > p->start && positionMs > leadMs)
        r.playingMs = static_cast<int>(positionMs - leadMs);
    return r;
}
