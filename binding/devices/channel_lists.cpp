/*
 * Moves samples between a device's channel layout and a channel list's layout, and turns a latency
 * into a frame-aligned buffer duration and that duration into a frame count; the functions keep no
 * state and allocate nothing.
 */
#include "driver_callbacks.h"

#include <cstring>

namespace zenu_devices {

void GatherChannels(const int32_t* device, int deviceChannels, int frames, const LayerChannel* list,
                    int listCount, int32_t* out) {
    for (int f = 0; f < frames; ++f) {
        const int32_t* frame = device + static_cast<int64_t>(f) * deviceChannels;
        int32_t* o = out + static_cast<int64_t>(f) * listCount;
        for (int i = 0; i < listCount; ++i) {
            const int idx = list[i].index;
            o[i] = (idx >= 0 && idx < deviceChannels) ? frame[idx] : 0;
        }
    }
}

void ScatterChannels(const int32_t* in, const LayerChannel* list, int listCount, int frames, int32_t* device,
                     int deviceChannels) {
    std::memset(device, 0, static_cast<size_t>(frames) * deviceChannels * sizeof(int32_t));
    for (int f = 0; f < frames; ++f) {
        const int32_t* i0 = in + static_cast<int64_t>(f) * listCount;
        int32_t* frame = device + static_cast<int64_t>(f) * deviceChannels;
        for (int i = 0; i < listCount; ++i) {
            const int idx = list[i].index;
            // When two entries name the same device channel the later one overwrites the earlier;
            // they are not mixed.
            if (idx >= 0 && idx < deviceChannels) frame[idx] = i0[i];
        }
    }
}

int64_t BufferDuration100ns(int latencyMs, int64_t defaultPeriod100ns, int64_t minPeriod100ns, int rate) {
    const int64_t minMs = minPeriod100ns / 10000;
    int64_t d;
    if (latencyMs < minMs) d = latencyMs >= 0 ? minPeriod100ns : defaultPeriod100ns;
    else d = static_cast<int64_t>(latencyMs) * 10000;
    if (rate <= 0) return d;
    // f counts thousandths of a frame: 3 ms at 44100 gives 132300, raised to 133000, and the
    // return makes that 30158 units.
    int64_t f = (d / 10000) * rate;
    if (f % 1000 != 0) f = (f / 1000 + 1) * 1000;
    return f * 10000 / rate;
}

// Rounded: the aligned duration is a whole frame count truncated to 100 ns.
int64_t DurationFrames(int64_t duration100ns, int rate) {
    // 30158 units at 44100 come to 132.997 frames; the added half gives 133 where plain division
    // would give 132.
    return (duration100ns * rate + 5000000) / 10000000;
}

}   // namespace zenu_devices
