#pragma once
// A layer callback standing in for the hand-over when it fills at most its output
// latency's worth per call and says so in its return: the layer must write only
// that and ask again for the rest of the block, never play it stale. A 440 Hz
// tone at -6 dBFS, stereo 48 kHz; capture is taken whole. Layer thread only.

#include <algorithm>
#include <cstdint>

#include "devices/driver_callbacks.h"
#include "tone.h"

namespace zbt {

class ClampedTone : public zenu_devices::BlockCallback {
public:
    explicit ClampedTone(int limitFrames) : limit_(limitFrames) {}
    int Input(const int32_t*, int bytes, int64_t) override { return bytes; }
    int Output(int32_t* block, int bytes) override {
        const int frames = std::min(bytes / 8, limit_);
        zt::FillTone(tone_, block, frames, 2, position_);
        position_ += frames;
        return frames * 8;
    }

private:
    zt::BlockTone tone_{48000, -6.0, 440.0, 0.0, 32};
    int limit_;
    int64_t position_ = 0;
};

}   // namespace zbt
