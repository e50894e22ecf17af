/*
 * Gives the SDP tests a ready negotiation record, file and line helpers, and an owning pointer for
 * parsed messages. A test fills in a Fixture, parses text with Parse and passes both to the
 * negotiation functions. The message is released through SdpFree when its SdpPtr goes, so pointers
 * into it must not be used after that.
 */
#pragma once
// Shared set-up of the SDP tests: a negotiation record over a fresh configuration.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "build_paths.h"
#include "config/livelib_config.h"
#include "sip/sdp/sdp_negotiation.h"

namespace sdpt {

struct Fixture {
    LivelibConfig config;
    char aac[kAacConfigSize] = {};
    SdpNegotiation n;

    // The record points to config, and config to aac, all inside this object; a copied Fixture
    // would still point into its source.
    Fixture() {
        config.aacConfig = aac;
        config.protocol = 34;
        n.config = &config;
        n.ownUser = "alice";
        n.contactAddress = "127.0.0.1";
        n.agentText = "ZenuTest";
    }
};

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            // Marks a last line without its CRLF, so comparing with the expected lines fails
            // instead of hiding it.
            lines.push_back(text.substr(start) + "<no CRLF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline std::string ReadFixture(const std::string& name) {
    // Binary mode keeps CRLF as stored. A file that does not open gives an empty string, so
    // callers check for that.
    std::ifstream in(std::string(zt::paths::kSdpFixtures) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SdpDeleter {
    void operator()(sdp_message_t* sdp) const { SdpFree(sdp); }
};
using SdpPtr = std::unique_ptr<sdp_message_t, SdpDeleter>;

inline SdpPtr Parse(const std::string& text) { return SdpPtr(SdpParse(text.c_str())); }

}   // namespace sdpt
