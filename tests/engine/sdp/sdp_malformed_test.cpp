// Hostile and broken descriptions: never a crash, never a value out of bounds.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "sdp_test_util.h"

namespace {

using sdpt::Fixture;
using sdpt::Parse;

// Reads the text as offer and as answer, answers it, and checks that everything
// the far end could set stays inside its bounds.
int ReadAndCheck(const std::string& text) {
    // Counts the directions that ended in SdpOk, so a text yields 0, 1 or 2.
    int accepted = 0;
    // Each direction gets its own Fixture and its own parse, so nothing the offer wrote can hide
    // or cause a failure in the answer.
    for (bool offer : {true, false}) {
        Fixture f;
        f.n.mediaPorts[1] = 5006;
        auto sdp = Parse(text);
        // Refusing to parse is a proper outcome for broken text; it adds nothing to the count.
        if (!sdp) continue;
        const char* address = nullptr;
        const SdpResult r =
            offer ? SdpTakeOffer(&f.n, sdp.get(), &address) : SdpTakeAnswer(&f.n, sdp.get(), &address);
        // SdpNoUsableFormat is accepted for an offer only; the same result from SdpTakeAnswer
        // fails the test.
        EXPECT_TRUE(r == SdpOk || r == SdpNoAudio || (offer && r == SdpNoUsableFormat));
        // Stays -1 if no slot holds the end mark, which the check after the loop reports. Slots
        // behind the mark are not looked at.
        int end = -1;
        for (int i = 0; i < kSdpFormatSlots; ++i) {
            const SdpFormat& fmt = f.n.offeredFormats[i];
            if (fmt.payloadType == -1) {
                end = i;
                break;
            }
            EXPECT_GE(fmt.payloadType, 0);
            EXPECT_LE(fmt.payloadType, 127);
            EXPECT_GE(fmt.channels, 0);
            EXPECT_LE(fmt.channels, 8);
            // A rate of 0 is allowed beside the range 8000 to 768000, so a line such as
            // L16/2147483648/2 must not leave its number, or a wrapped one, in the list.
            EXPECT_TRUE(fmt.rate == 0 || (fmt.rate >= 8000 && fmt.rate <= 768000)) << fmt.rate;
            // strnlen returns the full array size when it finds no NUL, so a strictly smaller
            // result proves that the terminator lies inside the array.
            EXPECT_LT(strnlen(fmt.encoding, sizeof fmt.encoding), sizeof fmt.encoding);
            EXPECT_LT(strnlen(fmt.config, sizeof fmt.config), sizeof fmt.config);
            EXPECT_LT(strnlen(fmt.channelOrder, sizeof fmt.channelOrder), sizeof fmt.channelOrder);
        }
        // The mark needs a slot of its own: with kSdpFormatSlots slots, at most kSdpFormatSlots -
        // 1 formats may be listed, however many the text names.
        EXPECT_GE(end, 0) << "format list without end mark";
        for (const JitterProfile& p : f.n.jitterProfiles)
            EXPECT_TRUE(p.kind == JitterNone || p.kind == JitterFixed || p.kind == JitterAuto);
        for (int i = 0; i < kMaxMediaPorts; ++i) {
            EXPECT_GE(f.n.remotePorts[i], 0);
            EXPECT_LE(f.n.remotePorts[i], 65535);
        }
        EXPECT_GE(f.n.sendPayloadType, -1);
        EXPECT_LE(f.n.sendPayloadType, 127);
        EXPECT_GE(f.config.channels, 0);
        EXPECT_LE(f.config.channels, 8);
        // Unlike receiveRate, sampleRate may not be 0, whatever the far end sent.
        EXPECT_GE(f.config.sampleRate, 8000);
        EXPECT_LE(f.config.sampleRate, 768000);
        EXPECT_TRUE(f.config.receiveRate == 0 ||
                    (f.config.receiveRate >= 8000 && f.config.receiveRate <= 768000));
        EXPECT_GE(f.config.receiveChannels, 0);
        EXPECT_LE(f.config.receiveChannels, 8);
        EXPECT_GE(f.config.jitter, 0);
        EXPECT_GE(f.config.ptime, 0);
        EXPECT_LE(f.config.ptime, 1000);
        // The bounds above must hold after a refusal too. What follows applies to an accepted
        // description only: it must give an address, and a description must be buildable from the
        // record it left.
        if (r != SdpOk) continue;
        ++accepted;
        EXPECT_NE(address, nullptr);
        EXPECT_GT(BuildSdp(&f.n, f.n.sdpText, false), 0);
    }
    return accepted;
}

// A well-formed session part, so that in the table the broken media lines are what decides the
// outcome.
const char* const kHead = "v=0\r\no=x 1 1 IN IP4 192.0.2.1\r\ns=-\r\nc=IN IP4 192.0.2.1\r\nt=0 0\r\n";

// The count from ReadAndCheck is ignored here: a body may be accepted or refused, as long as the
// record stays inside its bounds.
TEST(MalformedSdp, Table) {
    // Several numbers sit just past a type's range: 128 is one above the highest payload type, 255
    // is -1 in a signed byte (the end mark's value), 65536 and 4294967296 become 0 in 16 and 32
    // bits, and 2147483648 is one more than an int32_t holds. The last body lists 38 payload types
    // to fill the format list.
    const std::string body[] = {
        "",
        "m=audio\r\n",
        "m=audio 5004\r\n",
        "m=audio 5004 RTP/AVP\r\n",
        "m=audio -5 RTP/AVP 8\r\n",
        "m=audio 5004 RTP/AVP 128 255 65536 4294967296 -97 97x\r\na=rtpmap:128 opus/48000/2\r\n",
        "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97\r\na=rtpmap:97 \r\na=rtpmap:97 /\r\n"
        "a=rtpmap:97 opus/\r\na=rtpmap:97 opus/-48000/2\r\na=rtpmap:97 L16/48000/-2\r\n"
        "a=rtpmap:97 L16/48000/0\r\na=rtpmap:97 L16/2147483648/2\r\n",
        "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 mpeg4-generic/48000/2\r\na=fmtp:97\r\n"
        "a=fmtp:97 config\r\na=fmtp:97 config=\r\na=fmtp:97 ;;;===;;;\r\na=fmtp:97 mode\r\n"
        "a=fmtp:97 constantDuration=480 config=F8\r\n",
        "m=audio 5004 RTP/AVP 14\r\na=fmtp:14 samplerate=99999999999999999999; mode=stereo\r\n"
        "a=fmtp:14 samplerate=-1\r\na=fmtp:14 bitrate=-99999999999\r\n",
        "m=audio 5004 RTP/AVP 9\r\na=ebuacip:jbdef\r\na=ebuacip:jbdef \r\na=ebuacip:jbdef x\r\n"
        "a=ebuacip:jbdef 2147483647 fixed 10\r\na=ebuacip:jbdef 99999999999 auto 1-2\r\n"
        "a=ebuacip:jbdef 1 fixed\r\na=ebuacip:jbdef 1 auto 5-\r\na=ebuacip:jbdef -7 auto 5-9\r\n"
        "a=ebuacip:jbdef 1 " +
            std::string(200, 'k') + " 5\r\n",
        "m=audio 5004 RTP/AVP 9\r\na=ptime\r\na=ptime:\r\na=ptime:-20\r\na=ptime:99999999999\r\n",
        "a=group:DUP 1 2\r\n",
        "a=group:DUP 1 2\r\nm=audio 5004 RTP/AVP 8\r\nm=au\r\nm=audio 99999 RTP/AVP 8\r\n",
        "a=group:FID\r\nm=audio 5004 RTP/AVP 8\r\nm=audio 5006 RTP/AVP 8\r\nm=audio 5008 RTP/AVP 8\r\n"
        "m=audio 5010 RTP/AVP 8\r\nm=audio 5012 RTP/AVP 8\r\nm=audio 5014 RTP/AVP 8\r\n"
        "m=audio 5016 RTP/AVP 8\r\nm=audio 5018 RTP/AVP 8\r\nm=audio 5020 RTP/AVP 8\r\n",
        "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 L16/48000/2\r\na=fmtp:97 channel-order=" +
            std::string(3000, 'L') + "\r\n",
        "m=audio 5004 RTP/AVP 0 8 9 10 11 14 96 97 98 99 100 101 102 103 104 105 106 107 108 "
        "109 110 111 112 113 114 115 116 117 118 119 120 121 122 123 124 125 126 127\r\n",
    };
    for (const std::string& b : body) {
        // Cut to 200 characters, so the body with 3000 letters does not flood a failure message.
        SCOPED_TRACE(b.substr(0, 200));
        ReadAndCheck(kHead + b);
    }
}

TEST(MalformedSdp, EveryTruncationOfRealOffers) {
    for (const char* name : {"baresip_full.sdp", "baresip_opus.sdp"}) {
        const std::string text = sdpt::ReadFixture(name);
        // A fixture that cannot be read comes back empty, and the loop below would then pass after
        // trying nothing but the empty text.
        EXPECT_FALSE(text.empty());
        // Runs from the empty text up to and including the whole one.
        for (size_t length = 0; length <= text.size(); ++length) {
            SCOPED_TRACE(length);
            ReadAndCheck(text.substr(0, length));
        }
    }
}

// Seeded mutations of real and own descriptions: byte flips, inserted protocol
// tokens, deleted and repeated spans.
TEST(MalformedSdp, SeededMutations) {
    std::vector<std::string> seeds = {sdpt::ReadFixture("baresip_full.sdp"),
                                      sdpt::ReadFixture("baresip_opus.sdp")};
    for (int codec : {CodecAacLd, CodecMp2, CodecL24Surround, CodecOpusAudio}) {
        Fixture f;
        f.config.codec = codec;
        // 8 channels is the upper bound that ReadAndCheck allows, so mutations of this seed start
        // right at the limit.
        f.config.channels = codec == CodecL24Surround ? 8 : 2;
        f.config.sampleRate = 48000;
        f.config.frameSize = 480;
        f.config.protocol = 44;
        f.n.mediaPorts[1] = 5006;
        // BuildSdp fills sdpText, which is copied into seeds before the Fixture goes out of scope.
        EXPECT_GT(BuildSdp(&f.n, f.n.sdpText, true), 0);
        seeds.push_back(f.n.sdpText);
    }
    const char* const tokens[] = {"m=audio ",
                                  "a=rtpmap:",
                                  "a=fmtp:",
                                  "jbdef ",
                                  "a=group:DUP ",
                                  "a=group:FID 1 2",
                                  "\r\n",
                                  "-1",
                                  "99999999999",
                                  "/",
                                  ";",
                                  "=",
                                  " ",
                                  "sprop-stereo=1",
                                  "config=",
                                  "mode=stereo",
                                  "a=ebuacip:jbdef 40 auto ",
                                  "c=IN IP4 ",
                                  "m=",
                                  "2147483648"};
    // The standard fixes the output of mt19937 for a given seed, and the code takes remainders
    // instead of using library distributions, so a reported round can be repeated as long as the
    // seed texts stay the same.
    std::mt19937 random(20261215);
    const int rounds = 20000;
    int accepted = 0;
    for (int round = 0; round < rounds; ++round) {
        std::string text = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 6);
        // An erase can leave nothing, and a remainder by a size of 0 is undefined, so the edits
        // stop at an empty text.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = random() % text.size();
            switch (random() % 4) {
            // The byte may be 0; Parse hands over a C string, so the parser then sees the text
            // only up to there.
            case 0: text[at] = static_cast<char>(random() % 256); break;
            case 1: text.insert(at, tokens[random() % (sizeof tokens / sizeof *tokens)]); break;
            // Removes 0 to 39 characters; erase stops at the end of the text by itself.
            case 2: text.erase(at, random() % 40); break;
            // Repeats up to 79 characters in place. substr makes a copy first, so the text is not
            // read while it grows.
            default: text.insert(at, text.substr(at, random() % 80)); break;
            }
        }
        SCOPED_TRACE(round);
        accepted += ReadAndCheck(text);
        // Also true after a failed check in the seed set-up above, which ends the test after the
        // first round.
        if (HasFailure()) return;
    }
    // Most mutations must still reach the negotiation, or this tests only the parser.
    RecordProperty("accepted", accepted);
    // A round adds up to 2, one for each direction, so the count can reach 40000 while the bound
    // is 10000.
    EXPECT_GT(accepted, rounds / 2);
}

}   // namespace
