// Datagrams on a call's RTP port: the input is a series of datagrams, each after a
// two-byte length (the first byte is left over from the codec choice the corpus was
// made with), received on a clock that steps 5 ms per datagram.
#include <cstdint>

#include "fuzz_support.h"
#include "catalogue/catalogue.h"
#include "config/livelib_config.h"
#include "rtp/receiver.h"

namespace {

int64_t gNowMs = 0;
int64_t Now(void*) { return gNowMs; }

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One receiver for the run, reset before each input as a new call resets it:
    // making one costs its whole decode pool.
    static LivelibConfig config;
    static RtpReceiver* receiver = [] {
        config.protocol = ProtoRtp;
        config.outputRate = 48000;
        config.outputChannels = 2;
        config.jitter = 20;
        config.outputLatencyMs = 10;
        config.codec = CodecL16;
        config.channels = 2;
        config.sampleRate = 48000;
        return ReceiverCreate(&config);
    }();
    zf::Check(receiver != nullptr, "no receiver");
    gNowMs = 100000;
    ReceiverSetTimeSource(receiver, TimeSource{&Now, nullptr});
    ReceiverReset(receiver);
    for (size_t at = 1; at + 2 <= size;) {
        const size_t length = (size_t{data[at]} << 8 | data[at + 1]) % 1500;
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        RcvUDP(receiver, data + at, static_cast<int>(n));
        at += n;
        gNowMs += 5;
    }
    PeerReport peer{};
    NetStatistics stats{};
    ReceiverGetStatistics(receiver, &peer, &stats);
    return 0;
}
