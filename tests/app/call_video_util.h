#pragma once
// What the call-video tests read of our side of a call. GUI thread only.

#include <cstdint>

#include "clivelib.h"
#include "h264_decoder.h"
#include "video_decoder.h"
#include "call_video.h"

// Pictures the call's video decoder has decoded so far (0 without one).
inline uint64_t PicturesDecoded(CLiveLib& lib) {
    uint64_t n = 0;
    if (VideoDecoder* d = CallVideoDecoder(lib))
        d->WithDecoder([&](H264Decoder* h) { n = h ? h->Stats().pictures : 0; });
    return n;
}
