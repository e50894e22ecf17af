#pragma once
// The video output device behind a decoder (a DeckLink-shaped playout): started
// at the stream's size when the output target names such a device, fed every
// decoded NV12 picture, stopped when the decoder is restarted or destroyed.
// Installed by the composition root; unset members mean no such output.
//
// Threads: start and send run on the decode thread, stop on the thread that
// restarts or destroys the decoder. Install before any decoder exists.

#include <QString>

#include <cstdint>
#include <functional>

struct DecodedOutputHooks {
    std::function<void(int width, int height, int fps, const QString& device)> start;
    // time: 100-nanosecond units.
    std::function<void(int width, int height, const uint8_t* luma, int64_t time, const uint8_t* chroma)> send;
    std::function<void()> stop;
};

void SetDecodedOutputHooks(DecodedOutputHooks hooks);
const DecodedOutputHooks& DecodedOutput();

// The device named by an output target ("driver@device"): the device part when
// the driver is "Blackmagic" and a device part exists, else empty.
QString DeckLinkDeviceOfTarget(const QString& target);
