/*
 * Plays the receiver's decoded blocks through a caller-owned ring whose state carries over between
 * calls: a block may be split across several pulls, with offset counting its frames already
 * copied.
 */
#include "playout_pull.h"

#include <cstring>

#include "rtp/receiver.h"

namespace zt {

int PlayoutTake(PlayoutQueue* q, RtpReceiver* receiver) {
    DecodeBuffer* ready[kDecodeBufferCount];
    const int count = SendAudio(receiver, ready);
    for (int i = 0; i < count; ++i) {
        q->blocks[q->write] = ready[i];
        // The mask wraps the index over the 32 slots: 31 + 1 gives 0.
        q->write = (q->write + 1) & 31;
    }
    return count;
}

int PlayoutPull(PlayoutQueue* q, RtpReceiver* r, int32_t* block, int frames, int channels) {
    if (r->audioReady.load() && PlayoutTake(q, r) > 0) r->audioReady = false;
    bool consumed = false;
    int done = 0;
    while (done < frames && q->blocks[q->read]) {
        DecodeBuffer* b = q->blocks[q->read];
        int take = b->frames - q->offset;
        if (take > frames - done) take = frames - done;
        std::memcpy(block + static_cast<size_t>(done) * channels,
                    b->samples + static_cast<size_t>(q->offset) * channels,
                    sizeof(int32_t) * static_cast<size_t>(take) * channels);
        done += take;
        q->offset += take;
        if (q->offset >= b->frames) {
            b->inUse.store(0);
            q->blocks[q->read] = nullptr;
            q->read = (q->read + 1) & 31;
            q->offset = 0;
            consumed = true;
        }
    }
    // This second take comes after the copy, so the blocks it brings wait in the queue for the
    // next pull.
    if (consumed) PlayoutTake(q, r);
    return done;
}

}   // namespace zt
