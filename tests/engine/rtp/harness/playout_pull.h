#pragma once
// The playback path's pull from the receiver, shared by the real-time endpoint and
// the simulated-time playout. Runs on whichever thread plays the output.

#include <cstdint>

struct DecodeBuffer;
struct RtpReceiver;

namespace zt {

// Decoded blocks taken from the receiver and not yet played out.
struct PlayoutQueue {
    DecodeBuffer* blocks[32] = {};
    int read = 0, write = 0, offset = 0;
};

// Takes what the receiver has ready into the queue; returns how many blocks came.
int PlayoutTake(PlayoutQueue* queue, RtpReceiver* receiver);
// Fills up to `frames` frames of `block` from the queue, as the playback path
// would, handing finished blocks back to the receiver; returns the frames filled.
int PlayoutPull(PlayoutQueue* queue, RtpReceiver* receiver, int32_t* block, int frames, int channels);

}   // namespace zt
