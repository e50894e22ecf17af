// Its own file: the engine's headers use a name Qt defines as a macro.
#include "sender_drops.h"

#include "mixer/engine.h"

namespace zbt {

size_t DroppedSendFrames(const LivelibEngine* engine) {
    if (!engine || !engine->config || engine->config->frameSize <= 0) return 0;
    return size_t(engine->audio.senderDrops.load(std::memory_order_relaxed)) *
           size_t(engine->config->frameSize);
}

}   // namespace zbt
