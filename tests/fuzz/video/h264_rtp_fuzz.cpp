// The H.264 RTP depacketizer on datagrams from the network. Input: datagrams, each
// behind a 16-bit big-endian length. Every unit handed on lies within its bounds;
// the lost-picture count never runs negative.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "rtp_video_receiver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RtpVideoReceiver r;
    r.Reset();
    const RtpUnitSink sink = [](const uint8_t* unit, int n, int64_t) {
        if (!unit || n <= 0 || n >= RtpVideoReceiver::kUnitBytes) std::abort();
    };
    for (size_t at = 0; at + 2 <= size;) {
        const size_t n = std::min<size_t>((size_t(data[at]) << 8) | data[at + 1], size - at - 2);
        ReceiveRtpVideo(r, data + at + 2, int(n), sink);
        at += 2 + n;
        if (r.lossCount < 0) std::abort();
    }
    return 0;
}
