// SDP negotiation and PIDF bodies: the cost of one offer built, one far-end offer
// parsed and negotiated, one presence body built and read.

#include <benchmark/benchmark.h>

#include "catalogue/catalogue.h"
#include "sip/presence_body.h"
#include "sip/sdp/sdp_negotiation.h"

namespace {

// What baresip 1.0.0 offers with its opus, G.711, G.722, L16 and MPA modules.
const char* const kBaresipOffer =
    "v=0\r\no=- 3458184023 1759222718 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
    "a=tool:baresip 1.0.0\r\n"
    "m=audio 30096 RTP/AVP 0 8 9 96 10 97 98 99 100 11 101 102 103 104 14 105\r\n"
    "a=rtpmap:0 PCMU/8000\r\na=rtpmap:8 PCMA/8000\r\na=rtpmap:9 G722/8000\r\n"
    "a=rtpmap:96 L16/48000/2\r\na=rtpmap:10 L16/44100/2\r\na=rtpmap:97 L16/32000/2\r\n"
    "a=rtpmap:98 L16/16000/2\r\na=rtpmap:99 L16/8000/2\r\na=rtpmap:100 L16/48000\r\n"
    "a=rtpmap:11 L16/44100\r\na=rtpmap:101 L16/32000\r\na=rtpmap:102 L16/16000\r\n"
    "a=rtpmap:103 L16/8000\r\na=rtpmap:104 opus/48000/2\r\n"
    "a=fmtp:104 stereo=1;sprop-stereo=1;maxaveragebitrate=64000\r\na=rtpmap:14 MPA/90000\r\n"
    "a=rtpmap:105 telephone-event/8000\r\na=fmtp:105 0-15\r\na=sendrecv\r\na=label:1\r\n"
    "a=rtcp-rsize\r\na=ssrc:2543197916 cname:sip:zenu@127.0.0.1\r\na=minptime:4\r\n"
    "a=ptime:20\r\na=ebuacip:version 0\r\na=ebuacip:jb 0\r\na=ebuacip:jbdef 0 auto 20-160\r\n"
    "a=ebuacip:qosrec 46\r\n";

// A 48 kHz stereo Opus station and the negotiation state that works on it. The negotiation points
// at config and config points at aac, all inside the same object, so a Setup must not be copied or
// moved: the copy would still point into the old one.
struct Setup {
    LivelibConfig config;
    char aac[kAacConfigSize] = {};
    SdpNegotiation n;
    Setup() {
        config.aacConfig = aac;
        config.codec = CodecOpusAudio;
        config.sampleRate = 48000;
        config.channels = 2;
        // 960 frames at 48 kHz are 20 ms.
        config.frameSize = 960;
        n.config = &config;
        n.ownUser = "alice";
        n.contactAddress = "192.0.2.1";
        n.agentText = "ZENU Subscribe";
    }
};

void BM_BuildOffer(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        // Set again before each build, so that a payload type left from an earlier pass cannot
        // change the offer being timed.
        s.n.sendPayloadType = -1;
        benchmark::DoNotOptimize(BuildSdp(&s.n, s.n.sdpText, true));
    }
}
BENCHMARK(BM_BuildOffer);

void BM_ParseAndNegotiateOffer(benchmark::State& state) {
    Setup s;
    // Parsing and freeing belong to the timed work, and each pass releases its own message. The
    // Setup is not renewed, so from the second pass on the offer meets whatever state the previous
    // negotiation left.
    for (auto _ : state) {
        sdp_message_t* sdp = SdpParse(kBaresipOffer);
        const char* address = nullptr;
        benchmark::DoNotOptimize(SdpTakeOffer(&s.n, sdp, &address));
        SdpFree(sdp);
    }
}
BENCHMARK(BM_ParseAndNegotiateOffer);

void BM_PidfBuildAndParse(benchmark::State& state) {
    char body[kPidfBodySize];
    for (auto _ : state) {
        // The parser gets the length the builder returned, so it reads exactly the body just
        // written and not the rest of the buffer.
        const int length = PresenceBuildPidf(body, sizeof body, 5, "sip:alice@example.org");
        benchmark::DoNotOptimize(PresenceParsePidf(body, static_cast<size_t>(length)));
    }
}
BENCHMARK(BM_PidfBuildAndParse);

}   // namespace
