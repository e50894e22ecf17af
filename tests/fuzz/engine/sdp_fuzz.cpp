// An SDP body of an offer or answer: parsed, and its audio and video endpoints read.
#include <cstdint>

#include "sip/sdp/sdp_negotiation.h"
#include "sip/sdp/sdp_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sdp_message_t* sdp = SdpParseBody(reinterpret_cast<const char*>(data), size);
    if (!sdp) return 0;
    const char* address = nullptr;
    int32_t port = 0;
    SdpAudioEndpoint(sdp, &address, &port);
    SdpVideoPort(sdp);
    sdp_message_free(sdp);
    return 0;
}
