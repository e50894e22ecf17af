#pragma once
// Frames the engine's capture path dropped because its sender queue was full.
// Any thread; the count is read without a lock and may lag by a frame.

#include <cstddef>

struct LivelibEngine;

namespace zbt {

// Codec frames times the frame size: sample frames at the stream's rate that
// were never sent. 0 without an engine.
size_t DroppedSendFrames(const LivelibEngine* engine);

}   // namespace zbt
