#pragma once

// The block interface between a device layer's audio thread and the audio
// hand-over. Blocks are interleaved 32-bit samples (audio in the top bits),
// one channel per entry of the device's channel list. Thread ownership: Input
// and Output come from the layer's audio thread only and must not block;
// DeviceFailed may come from any thread of the layer, once per failure.

#include <cstdint>
#include <string>
#include <vector>

namespace zenu_devices {

class BlockCallback {
public:
    virtual ~BlockCallback() = default;
    // A captured block; returns the bytes accepted (fewer means the ring was full).
    virtual int Input(const int32_t* block, int bytes, int64_t timestampUs) = 0;
    // Fills a block for playback; returns the bytes delivered.
    virtual int Output(int32_t* block, int bytes) = 0;
    // The device or its server went away while running: no more blocks follow
    // and the layer's error text says why.
    virtual void DeviceFailed() {}
};

// One entry of a device's channel list: `index` is the device channel it
// stands for, `name` the device's own channel name (used by the JACK layer).
struct LayerChannel {
    std::string name;
    int index = 0;
};

// One listed endpoint, plain so the device model can copy it.
struct LayerEndpoint {
    std::string name;   // the layer's id (PulseAudio name, ALSA hint, JACK port prefix)
    std::string description;   // what the user sees
    int index = 0;   // position in its direction's list
    int channels = 0;
    std::vector<int> rates;
    bool isDefault = false;
    bool capture = false;   // false: playback
    bool monitor = false;   // a PulseAudio sink monitor listed as capture
};

// Device channels -> list channels: channel i of each output frame is the
// device frame's sample at list[i].index; an index outside the device gives
// silence.
void GatherChannels(const int32_t* device, int deviceChannels, int frames, const LayerChannel* list,
                    int listCount, int32_t* out);
// List channels -> device channels: every device channel that no entry names
// is written with silence, so a render buffer never carries stale samples.
void ScatterChannels(const int32_t* in, const LayerChannel* list, int listCount, int frames, int32_t* device,
                     int deviceChannels);

// The buffer duration rule in 100-ns units: latencyMs < 0 gives the default
// period, 0 up to below the minimum period gives the minimum period, anything
// else the value itself; then aligned to whole frames at `rate` (the frame
// count at whole milliseconds raised to a multiple of 1000).
int64_t BufferDuration100ns(int latencyMs, int64_t defaultPeriod100ns, int64_t minPeriod100ns, int rate);
// Frames in a duration at a rate.
int64_t DurationFrames(int64_t duration100ns, int rate);

}   // namespace zenu_devices
