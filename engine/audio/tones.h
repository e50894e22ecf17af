#pragma once
// Dual tones (DTMF) and the alert beep, made by integer recursive oscillators: the
// send pair runs in the capture path while capture is active, the local pair in the
// playback path.

#include <atomic>
#include <cstdint>

struct ToneState {
    std::atomic<int32_t> sendRemaining{0};
    std::atomic<int32_t> localRemaining{0};
    std::atomic<int32_t> localGap{0};
    std::atomic<int32_t> coef1{0};
    std::atomic<int32_t> coef2{0};
    // Oscillator states; written by the starter before the counters, then owned by
    // the thread that runs the pair.
    int32_t send[4] = {};   // x1, y1, x2, y2
    int32_t local[4] = {};
};

int32_t ToneCoefficient(double hz, int inputRate);
void ToneStartDtmf(ToneState* tones, int key, int durationMs, int inputRate);
void ToneStartAlert(ToneState* tones, int inputRate);
// Adds the send-side tone to a block of `channels` (every sample of the frame).
void ToneMixSend(ToneState* tones, int32_t* samples, int frames, int channels);
// Adds the local tone to the first two channels; gains are the headphone gains.
void ToneMixLocal(ToneState* tones, int32_t* samples, int frames, int channels, int32_t headphoneLeft,
                  int32_t headphoneRight);
