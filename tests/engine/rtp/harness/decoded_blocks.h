#pragma once
// The receiver's decoded blocks, queued in the order it hands them over and
// played out as the playback path plays them. Owned by the one thread that plays.

#include <cstdint>

struct DecodeBuffer;
struct RtpReceiver;

namespace zt {

class DecodedBlocks {
public:
    // Queues the blocks the receiver has ready; how many.
    int Pull(RtpReceiver* r);
    // Fills up to frames x channels samples of block from the queue, after a
    // pull when the receiver says audio is ready. Each block played through goes
    // back to the receiver; consumed tells whether one did. The frames filled.
    int Play(RtpReceiver* r, int32_t* block, int frames, int channels, bool* consumed);

private:
    static constexpr int kSlots = 32;   // a power of two above the receiver's decode buffers
    DecodeBuffer* blocks_[kSlots] = {};
    int read_ = 0, write_ = 0, offset_ = 0;
};

}   // namespace zt
