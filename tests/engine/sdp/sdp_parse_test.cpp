// Bodies as they arrive in SIP messages: cut anywhere, with or without their last line
// end, in a buffer that ends exactly where the body ends (so a read past it is seen).

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <osipparser2/osip_port.h>

#include "catalogue/catalogue.h"
#include "sdp_test_util.h"
#include "sip/sdp/sdp_parse.h"

namespace {

using sdpt::Fixture;

struct Parsed {
    bool ok = false;
    std::string text;   // the parser's rendering; empty when it did not parse
};

// Parses a copy of text in an allocation of exactly its size: no terminator follows.
Parsed ParseExact(const std::string& text) {
    std::unique_ptr<char[]> exact(new char[text.size() ? text.size() : 1]);
    std::memcpy(exact.get(), text.data(), text.size());
    Parsed p;
    sdp_message_t* sdp = SdpParseBody(exact.get(), text.size());
    if (!sdp) return p;
    p.ok = true;
    char* rendered = nullptr;
    if (sdp_message_to_str(sdp, &rendered) == 0 && rendered) p.text = rendered;
    osip_free(rendered);
    sdp_message_free(sdp);
    return p;
}

// The same through the NUL-terminated entry, in a buffer of exactly text + NUL.
bool ParseTerminated(const std::string& text) {
    std::unique_ptr<char[]> exact(new char[text.size() + 1]);
    std::memcpy(exact.get(), text.c_str(), text.size() + 1);
    sdp_message_t* sdp = SdpParse(exact.get());
    SdpFree(sdp);
    return sdp != nullptr;
}

const char* const kHead = "v=0\r\no=x 1 1 IN IP4 192.0.2.1\r\ns=-\r\nc=IN IP4 192.0.2.1\r\nt=0 0\r\n";

TEST(SdpBody, LastLineEndsAreCompletedBeforeParsing) {
    struct Case {
        const char* tail;
        bool parses;
        int payloads;   // of the audio media when it parses
    };
    const Case cases[] = {
        {"m=audio 5004 RTP/AVP", true, 0},
        {"m=audio 5004 RTP/AVP\r", true, 0},
        {"m=audio 5004 RTP/AVP\n", true, 0},
        {"m=audio 5004 RTP/AVP\r\n", true, 0},
        {"m=audio 5004 RTP/AVP 8", true, 1},
        {"m=audio 5004 RTP/AVP 8\r", true, 1},
        {"m=audio 5004 RTP/AVP 8 9\n", true, 2},
        {"m=audio 5004 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000", true, 1},
        {"m=audio 5004 RTP/AVP 8\r\na=", false, 0},
        {"m=", false, 0},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(kHead) + c.tail;
        SCOPED_TRACE(c.tail);
        const Parsed p = ParseExact(text);
        EXPECT_EQ(p.ok, c.parses);
        EXPECT_EQ(ParseTerminated(text), c.parses);
        if (!p.ok) continue;
        Fixture f;
        auto sdp = sdpt::Parse(text);
        ASSERT_TRUE(sdp);
        const char* address = nullptr;
        int32_t port = 0;
        ASSERT_TRUE(SdpAudioEndpoint(sdp.get(), &address, &port));
        EXPECT_EQ(port, 5004);
        SdpReadFormats(&f.n, sdp.get(), true);
        int listed = 0;
        while (listed < kSdpFormatSlots && f.n.offeredFormats[listed].payloadType != -1) ++listed;
        EXPECT_EQ(listed, c.payloads);
    }
}

// Every cut of real and own descriptions, ending as cut, in a lone CR, a lone LF or
// CRLF: never a read past the body; a cut at a line end reads as the whole text up
// to there.
TEST(SdpBody, EveryCutWithEveryLineEnd) {
    std::vector<std::string> texts = {sdpt::ReadFixture("baresip_full.sdp"),
                                      sdpt::ReadFixture("baresip_opus.sdp"),
                                      sdpt::ReadFixture("studio_codec.sdp")};
    for (int codec : {CodecAacLd, CodecMp2, CodecOpusAudio, CodecL24Surround}) {
        Fixture f;
        f.config.codec = codec;
        f.config.channels = codec == CodecL24Surround ? 8 : 2;
        f.config.sampleRate = 48000;
        f.config.frameSize = 480;
        ASSERT_GT(BuildSdp(&f.n, f.n.sdpText, true), 0);
        texts.push_back(f.n.sdpText);
    }
    for (const std::string& text : texts) {
        ASSERT_FALSE(text.empty());
        for (size_t length = 0; length <= text.size(); ++length) {
            const std::string cut = text.substr(0, length);
            SCOPED_TRACE(cut);
            for (const char* end : {"", "\r", "\n", "\r\n"}) {
                const Parsed p = ParseExact(cut + end);
                ParseTerminated(cut + end);
                if (HasFailure()) return;
                if (length >= 2 && cut.compare(length - 2, 2, "\r\n") == 0 && *end == '\0') {
                    EXPECT_EQ(p.ok, ParseExact(cut.substr(0, length - 2)).ok);
                }
            }
        }
    }
}

// A NUL inside the length ends the text, as it would for any C reader.
TEST(SdpBody, EmbeddedNulEndsTheText) {
    std::string text = std::string(kHead) + "m=audio 5004 RTP/AVP\r";
    text.push_back('\0');
    text += "\r\nm=audio 6000 RTP/AVP 8\r\n";
    const Parsed p = ParseExact(text);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.text.find("6000"), std::string::npos) << p.text;
}

}   // namespace
