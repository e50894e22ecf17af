#pragma once
// Handing an SDP body to oSIP's parser. Any thread; no shared state. Header only, so
// that the SIP agent, which parses the bodies it receives, needs nothing else of the
// negotiation.
//
// oSIP's parser reads past the end of a text whose last line ends in a lone CR or LF
// (an m= line without formats, for one): it only ever sees a NUL-terminated copy
// that ends in CRLF. RFC 4566 ends every line with CRLF, so a complete body is
// parsed unchanged.

#include <cstring>
#include <string>

#include <osipparser2/sdp_message.h>

// The text ends at length or at its first NUL, whichever comes first. Null when it
// does not parse; free the result with sdp_message_free.
inline sdp_message_t* SdpParseBody(const char* body, size_t length) {
    if (!body) return nullptr;
    length = strnlen(body, length);
    const bool terminated = length >= 2 && body[length - 2] == '\r' && body[length - 1] == '\n';
    std::string copy(body, length);
    if (!terminated) copy += "\r\n";
    sdp_message_t* sdp = nullptr;
    if (sdp_message_init(&sdp) != 0) return nullptr;
    if (sdp_message_parse(sdp, copy.c_str()) != 0) {
        sdp_message_free(sdp);
        sdp = nullptr;
    }
    return sdp;
}
