/*
 * Moves decoded blocks from the receiver into a ring of pointers and copies their samples out in
 * whatever frame counts the caller asks for, releasing a block by clearing its inUse flag once its
 * last frame is copied.
 */
#include "decoded_blocks.h"

#include <cstring>

#include "rtp/receiver.h"

namespace zt {

static_assert(kDecodeBufferCount <= 32, "the queue holds every decode buffer");

int DecodedBlocks::Pull(RtpReceiver* r) {
    DecodeBuffer* ready[kDecodeBufferCount];
    const int count = SendAudio(r, ready);
    for (int i = 0; i < count; ++i) {
        blocks_[write_] = ready[i];
        write_ = (write_ + 1) & (kSlots - 1);
    }
    return count;
}

int DecodedBlocks::Play(RtpReceiver* r, int32_t* block, int frames, int channels, bool* consumed) {
    // The flag stays set when the pull brings nothing, so the next call tries again.
    if (r->state.audioReady.load() && Pull(r) > 0) r->state.audioReady = false;
    *consumed = false;
    int done = 0;
    // A null slot marks the end of the queue, which is why played slots are nulled below.
    while (done < frames && blocks_[read_]) {
        DecodeBuffer* b = blocks_[read_];
        int take = b->frames - offset_;
        if (take > frames - done) take = frames - done;
        std::memcpy(block + static_cast<size_t>(done) * channels,
                    b->samples + static_cast<size_t>(offset_) * channels,
                    sizeof(int32_t) * static_cast<size_t>(take) * channels);
        done += take;
        offset_ += take;
        if (offset_ >= b->frames) {
            b->inUse.store(0);
            blocks_[read_] = nullptr;
            read_ = (read_ + 1) & (kSlots - 1);
            offset_ = 0;
            *consumed = true;
        }
    }
    return done;
}

}   // namespace zt
