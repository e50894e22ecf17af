// Negotiation against a real SIP peer, baresip, on loopback. sipp carries the
// descriptions (our offer in its INVITE, our answer in its 200 OK) and records
// every message, so the test reads baresip's own offers and answers.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "baresip_folder.h"
#include "catalogue/catalogue.h"
#include "ports.h"
#include "process.h"
#include "sdp_test_util.h"
#include "tempdir.h"

namespace {

using namespace std::chrono_literals;
using sdpt::Fixture;

// stdbuf counts as a requirement too, because both tests start baresip through it. When one of the
// three programs is absent the tests skip instead of failing.
bool PeersAvailable() {
    return zt::PeerProcess::ProgramAvailable("baresip") && zt::PeerProcess::ProgramAvailable("sipp") &&
           zt::PeerProcess::ProgramAvailable("stdbuf");
}

// Binary mode writes the text byte for byte. The stream is a temporary, so it is flushed and
// closed at the end of the statement, before sipp is started on the file.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Binary mode keeps the CRLF pairs that SdpOfMessage searches for. A file that cannot be opened
// yields an empty string, which the callers then catch as an empty description.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A baresip configuration dir with the given codec modules; answers automatically.
std::string BaresipConfig(const zt::TempDir& dir, const std::string& name, int sipPort,
                          const std::vector<std::string>& codecs) {
    const std::string folder = dir.File(name);
    zt::BaresipFolder b;
    b.sipPort = sipPort;
    // A fresh port pair for each configuration keeps baresip's media off the ports handed to sipp
    // and to our side.
    b.rtpPort = zt::FreeUdpPortPair();
    b.player = "aufile," + folder + "/played.wav";
    b.modules = codecs;
    // The caller's codec modules stay in front and in their given order, since the load order
    // shapes the order of formats in baresip's offer. The four helper modules follow.
    for (const char* m : {"ausine", "aufile", "account", "menu"}) b.modules.push_back(m);
    // regint=0 turns registration off, as there is no registrar here, and answermode=auto lets
    // baresip accept sipp's INVITE with nobody at the keyboard.
    b.account = "<sip:zenu@127.0.0.1>;regint=0;answermode=auto";
    zt::WriteBaresipFolder(folder, b);
    return folder;
}

// The SDP lines for a sipp scenario (sipp ends every line with CRLF itself).
std::string ScenarioBody(const std::string& sdp) {
    std::string out;
    std::istringstream in(sdp);
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the LF, so the CR has to go here, or sipp's own CRLF would follow a
        // stray CR. "m=audio 4000\r\n" becomes six spaces, "m=audio 4000" and a plain LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out += "      " + line + "\n";
    }
    return out;
}

// The calling side of one complete call: INVITE with our SDP, optional 100 and 180, the 200, ACK,
// a 200 ms pause, then BYE and its 200. The scenario succeeds only if it gets through to that last
// 200.
std::string UacScenario(const std::string& sdp) {
    // INVITE, ACK and BYE share these headers, so the From tag is the same in all three. With
    // [last_To:], which brings back the tag baresip added, and the same Call-ID, it ties the later
    // requests to the dialog.
    const std::string dialog =
        "      Via: SIP/2.0/[transport] [local_ip]:[local_port];branch=[branch]\n"
        "      From: <sip:us@[local_ip]:[local_port]>;tag=[pid]SIPpTag00[call_number]\n";
    // sipp fills in the bracketed keywords when it sends. [len] is worked out from the body, so
    // the description can have any length.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<scenario name=\"offer\">\n"
           "  <send retrans=\"500\"><![CDATA[\n"
           "      INVITE sip:zenu@[remote_ip]:[remote_port] SIP/2.0\n" +
           dialog +
           "      To: <sip:zenu@[remote_ip]:[remote_port]>\n      Call-ID: [call_id]\n"
           "      CSeq: 1 INVITE\n      Contact: <sip:us@[local_ip]:[local_port]>\n"
           "      Max-Forwards: 70\n      Content-Type: application/sdp\n"
           "      Content-Length: [len]\n\n" +
           ScenarioBody(sdp) +
           "\n    ]]></send>\n"
           "  <recv response=\"100\" optional=\"true\"/>\n"
           "  <recv response=\"180\" optional=\"true\"/>\n"
           "  <recv response=\"200\"/>\n"
           "  <send><![CDATA[\n      ACK sip:zenu@[remote_ip]:[remote_port] SIP/2.0\n" +
           dialog +
           "      [last_To:]\n      Call-ID: [call_id]\n      CSeq: 1 ACK\n      Max-Forwards: 70\n"
           "      Content-Length: 0\n\n    ]]></send>\n"
           "  <pause milliseconds=\"200\"/>\n"
           "  <send retrans=\"500\"><![CDATA[\n      BYE sip:zenu@[remote_ip]:[remote_port] SIP/2.0\n" +
           dialog +
           "      [last_To:]\n      Call-ID: [call_id]\n      CSeq: 2 BYE\n      Max-Forwards: 70\n"
           "      Content-Length: 0\n\n    ]]></send>\n"
           "  <recv response=\"200\"/>\n</scenario>\n";
}

// The answering side: it takes the INVITE, replies at once with 200 and our SDP, and waits for the
// ACK. The [last_...] headers echo the request, as a SIP response must, and only the To tag is
// added. No BYE is exchanged; the caller stops both programs.
std::string UasScenario(const std::string& sdp) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<scenario name=\"answer\">\n"
           "  <recv request=\"INVITE\"/>\n"
           "  <send><![CDATA[\n      SIP/2.0 200 OK\n      [last_Via:]\n      [last_From:]\n"
           "      [last_To:];tag=[pid]SIPpTag01[call_number]\n      [last_Call-ID:]\n"
           "      [last_CSeq:]\n      Contact: <sip:[local_ip]:[local_port];transport=[transport]>\n"
           "      Content-Type: application/sdp\n      Content-Length: [len]\n\n" +
           ScenarioBody(sdp) +
           "\n    ]]></send>\n"
           "  <recv request=\"ACK\"/>\n  <pause milliseconds=\"200\"/>\n</scenario>\n";
}

// The body of the first message in sipp's trace whose text matches start.
std::string SdpOfMessage(const std::string& trace, const std::regex& start) {
    const std::string separator = "-----------------------------------------------";
    size_t at = 0;
    while ((at = trace.find(separator, at)) != std::string::npos) {
        // An entry runs up to the newline before the next separator. For the last entry find gives
        // npos, which substr takes as "to the end".
        const size_t next = trace.find("\n" + separator, at + separator.size());
        const std::string chunk = trace.substr(at, next == std::string::npos ? next : next - at);
        at += separator.size();
        // sipp's own heading ends in two bare LFs. The SIP message uses CRLF, so its blank line
        // cannot be mistaken for this one.
        const size_t message = chunk.find("\n\n");
        if (message == std::string::npos) continue;
        const std::string text = chunk.substr(message + 2);
        // Only the header part is searched, so text within an SDP body cannot make a message
        // match. The first match wins, and a retransmission later in the trace is ignored.
        if (!std::regex_search(text.substr(0, text.find("\r\n\r\n")), start)) continue;
        const size_t body = text.find("\r\n\r\n");
        if (body == std::string::npos) return {};
        std::string sdp = text.substr(body + 4);
        // Drops the bare LFs the trace adds after a message but keeps the CRLF belonging to the
        // SDP: "a=sendrecv\r\n\n\n" becomes "a=sendrecv\r\n".
        while (!sdp.empty() && sdp.back() == '\n' && (sdp.size() < 2 || sdp[sdp.size() - 2] != '\r'))
            sdp.pop_back();
        return sdp;
    }
    return {};
}

// The options common to both roles; callers append the scenario, the local port and, when calling,
// the target. One call is handled, and all messages go to log. The media and control ports are
// picked afresh so that several sipp processes do not collide.
std::vector<std::string> SippArgs(const std::string& log) {
    return {"sipp",
            "-nostdin",
            "-i",
            "127.0.0.1",
            "-m",
            "1",
            "-timeout",
            "10s",
            "-trace_msg",
            "-message_file",
            log,
            "-mp",
            std::to_string(zt::FreeUdpPortPair()),
            "-cp",
            std::to_string(zt::FreeUdpPort())};
}

struct OurOffer {
    const char* name;
    // frameSize counts samples per channel: 960 at 48000 Hz is 20 ms, 48 at 48000 Hz is 1 ms. For
    // L16 the bitrate follows from the format: 48000 * 2 * 16 = 1536000.
    int codec, rate, channels, bitrate, frameSize;
    const char* baresipModule;
    const char* baresipEncoder;   // what baresip's log says it sends
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const OurOffer& c, std::ostream* os) { *os << c.name; }

class BaresipAnswers : public ::testing::TestWithParam<OurOffer> {};

// Our offer goes to baresip; baresip's answer, read by our answer code, names the
// codec we offered, and baresip codes what we offered.
TEST_P(BaresipAnswers, OurOffer) {
    if (!PeersAvailable()) GTEST_SKIP() << "baresip or sipp not installed";
    const OurOffer& c = GetParam();
    zt::TempDir dir;
    const int sipPort = zt::FreeSipPort();
    // With a single codec module loaded, baresip has no other codec to settle on.
    const std::string config = BaresipConfig(dir, "baresip", sipPort, {c.baresipModule});
    zt::PeerProcess baresip;
    // stdbuf -oL makes baresip write line by line. Into a pipe its output would otherwise be held
    // in a block buffer, and WaitForLine could time out on text already printed.
    ASSERT_TRUE(baresip.Start({"stdbuf", "-oL", "baresip", "-f", config, "-n", "127.0.0.1"}, dir.path()))
        << baresip.Error();
    ASSERT_TRUE(baresip.WaitForLine("baresip is ready", 10s)) << baresip.Output();

    Fixture us;
    us.config.codec = c.codec;
    us.config.sampleRate = c.rate;
    us.config.channels = c.channels;
    us.config.bitrate = c.bitrate;
    us.config.frameSize = c.frameSize;
    us.n.mediaPorts[0] = zt::FreeUdpPortPair();
    ASSERT_GT(BuildSdp(&us.n, us.n.sdpText, true), 0);
    // Kept before the answer is read, so the later comparison uses the number we really offered.
    const int offeredType = us.n.sendPayloadType;

    const std::string scenario = dir.File("uac.xml");
    WriteFile(scenario, UacScenario(us.n.sdpText));
    const std::string trace = dir.File("uac.log");
    auto args = SippArgs(trace);
    args.insert(args.end(), {"-sf", scenario, "-p", std::to_string(zt::FreeUdpPort()),
                             "127.0.0.1:" + std::to_string(sipPort)});
    zt::PeerProcess sipp;
    ASSERT_TRUE(sipp.Start(args, dir.path())) << sipp.Error();
    // Longer than sipp's own 10 s timeout, so a stalled call ends with sipp giving up and
    // reporting why.
    ASSERT_TRUE(sipp.WaitForExit(15s)) << sipp.Output();
    EXPECT_EQ(sipp.Stop(), 0) << sipp.Output();
    EXPECT_TRUE(baresip.WaitForLine(c.baresipEncoder, 5s)) << baresip.Output();
    baresip.Stop(300ms);

    // The CSeq part singles out the reply to the INVITE, since the BYE also gets a 200. [\s\S]* is
    // used because a dot does not cross line ends.
    const std::string answer =
        SdpOfMessage(ReadFile(trace), std::regex("^SIP/2.0 200[\\s\\S]*CSeq: 1 INVITE"));
    ASSERT_FALSE(answer.empty()) << ReadFile(trace);
    auto sdp = sdpt::Parse(answer);
    ASSERT_TRUE(sdp) << answer;
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeAnswer(&us.n, sdp.get(), &address), SdpOk) << answer;
    EXPECT_STREQ(address, "127.0.0.1");
    EXPECT_EQ(us.n.receiveFormat.payloadType, offeredType) << answer;
    // Opus voice and Opus audio are one codec in SDP, so a voice offer is expected back as
    // CodecOpusAudio. Other codecs must come back unchanged.
    EXPECT_EQ(us.config.receiveCodec, c.codec == CodecOpusVoice ? CodecOpusAudio : c.codec) << answer;
    EXPECT_EQ(us.config.receiveChannels, c.channels) << answer;
    EXPECT_GT(us.n.remotePorts[0], 0);
}

const OurOffer kOurOffers[] = {
    {"opus_stereo", CodecOpusAudio, 48000, 2, 128000, 960, "opus", "Set audio encoder: opus 48000Hz 2ch"},
    {"g722", CodecG722, 16000, 1, 64000, 320, "g722", "Set audio encoder: G722 16000Hz 1ch"},
    {"pcma", CodecG711A, 8000, 1, 64000, 160, "g711", "Set audio encoder: PCMA 8000Hz 1ch"},
    {"l16_stereo", CodecL16, 48000, 2, 1536000, 48, "l16", "Set audio encoder: L16 48000Hz 2ch"},
};

// The name becomes the last part of the test name, as in Codecs/BaresipAnswers.OurOffer/g722. It
// must be unique within the table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Codecs, BaresipAnswers, ::testing::ValuesIn(kOurOffers),
                         [](const auto& info) { return std::string(info.param.name); });

struct TheirOffer {
    const char* name;
    std::vector<std::string> modules;
    int codec, channels;
    const char* baresipEncoder;
};

void PrintTo(const TheirOffer& c, std::ostream* os) { *os << c.name; }

class WeAnswerBaresip : public ::testing::TestWithParam<TheirOffer> {};

// baresip calls; the offer it sends is read by our offer code, and our answer goes
// back in the 200 OK. baresip then codes what we chose.
TEST_P(WeAnswerBaresip, ItsOffer) {
    if (!PeersAvailable()) GTEST_SKIP() << "baresip or sipp not installed";
    const TheirOffer& c = GetParam();
    zt::TempDir dir;

    // First call: learn what baresip offers (sipp answers with its own description).
    const int sippPort = zt::FreeUdpPort();
    // Both calls use this configuration and the same sipp port, so baresip makes its second offer
    // under the same conditions as the first.
    const std::string config = BaresipConfig(dir, "baresip", zt::FreeSipPort(), c.modules);
    // ASSERT macros need a function returning void, so results come back through the trace file
    // and the baresip process passed in. The caller owns that process and stops it.
    auto call = [&](const std::string& scenario, const std::string& trace, zt::PeerProcess& baresip) {
        auto args = SippArgs(trace);
        // An empty scenario selects sipp's built-in answering scenario, enough to get baresip's
        // INVITE into the trace.
        if (scenario.empty()) args.insert(args.end(), {"-sn", "uas"});
        else args.insert(args.end(), {"-sf", scenario});
        args.insert(args.end(), {"-p", std::to_string(sippPort)});
        zt::PeerProcess sipp;
        ASSERT_TRUE(sipp.Start(args, dir.path())) << sipp.Error();
        // baresip dials as soon as it starts, so sipp has to hold its port first or the INVITE
        // would reach nobody.
        ASSERT_TRUE(sipp.WaitForUdpBound(sippPort, 5s)) << sipp.Output();
        ASSERT_TRUE(baresip.Start({"stdbuf", "-oL", "baresip", "-f", config, "-n", "127.0.0.1", "-e",
                                   "/dial sip:x@127.0.0.1:" + std::to_string(sippPort)},
                                  dir.path()))
            << baresip.Error();
        ASSERT_TRUE(baresip.WaitForLine("Call established", 10s)) << baresip.Output();
        sipp.Stop(300ms);   // a peer under test: no need to wait for a graceful end
    };

    zt::PeerProcess first;
    call("", dir.File("first.log"), first);
    // The first baresip must be gone before the second starts, because both take their SIP and RTP
    // ports from the same configuration.
    first.Stop(300ms);
    const std::string offer = SdpOfMessage(ReadFile(dir.File("first.log")), std::regex("^INVITE sip:"));
    ASSERT_FALSE(offer.empty()) << ReadFile(dir.File("first.log"));

    Fixture us;
    us.n.mediaPorts[0] = zt::FreeUdpPortPair();
    auto sdp = sdpt::Parse(offer);
    ASSERT_TRUE(sdp) << offer;
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeOffer(&us.n, sdp.get(), &address), SdpOk) << offer;
    EXPECT_EQ(us.config.codec, c.codec) << offer;
    EXPECT_EQ(us.config.channels, c.channels) << offer;
    // The answer is built from what SdpTakeOffer left in us.n, so this has to come after it. false
    // asks for an answer, where the other test passes true for an offer.
    ASSERT_GT(BuildSdp(&us.n, us.n.sdpText, false), 0);

    // Second call: the same offer answered by us.
    const std::string scenario = dir.File("uas.xml");
    WriteFile(scenario, UasScenario(us.n.sdpText));
    zt::PeerProcess second;
    call(scenario, dir.File("second.log"), second);
    EXPECT_TRUE(second.WaitForLine(c.baresipEncoder, 5s)) << us.n.sdpText << second.Output();
    second.Stop(300ms);
    // Compares the description sipp really sent with ours, byte for byte, so a line lost or
    // altered on the way through the scenario file would show up here.
    EXPECT_EQ(SdpOfMessage(ReadFile(dir.File("second.log")), std::regex("^SIP/2.0 200")), us.n.sdpText);
}

// The last two rows expect the same result: PCMU, mono, the g711 module being the first one listed
// that we can code. Loading six foreign modules ahead of it must not change the choice.
const TheirOffer kTheirOffers[] = {
    {"opus", {"opus"}, CodecOpusAudio, 2, "Set audio encoder: opus 48000Hz 2ch"},
    {"g722", {"g722"}, CodecG722, 1, "Set audio encoder: G722 16000Hz 1ch"},
    {"l16", {"l16"}, CodecL16, 2, "Set audio encoder: L16 48000Hz 2ch"},
    {"all_codecs",
     {"g711", "g722", "l16", "opus", "mpa"},
     CodecG711U,
     1,
     "Set audio encoder: PCMU 8000Hz 1ch"},
    // Every codec module, those we cannot code loaded first: about 25 formats, ours
    // listed last.
    {"foreign_codecs_first",
     {"amr", "codec2", "g726", "gsm", "aptx", "opus_multistream", "g711", "g722", "l16", "opus", "mpa"},
     CodecG711U,
     1,
     "Set audio encoder: PCMU 8000Hz 1ch"},
};

INSTANTIATE_TEST_SUITE_P(Codecs, WeAnswerBaresip, ::testing::ValuesIn(kTheirOffers),
                         [](const auto& info) { return std::string(info.param.name); });

}   // namespace
