// Every description we build, read by an independent SDP reader: ffprobe opens the
// description as a file (binding the free loopback ports it names, reading no
// packets) and lists codec, rate and channels per stream.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "ports.h"
#include "process.h"
#include "sdp_test_util.h"
#include "tempdir.h"

namespace {

using sdpt::Fixture;

struct ProbeCase {
    const char* name;
    int codec, rate, channels, bitrate, frameSize;
    bool clearMode;
    int streams;   // own ports, protocol 44 when above 1
    int answerMode;
    const char* expected;   // ffprobe's "codec,rate,channels" per stream, one a line
};

const ProbeCase kCases[] = {
    // ffmpeg takes MPA's RTP clock as the rate and reads no MPA parameters.
    {"mp2", CodecMp2, 48000, 2, 256000, 1152, false, 1, 2, "mp2,90000,1\n"},
    {"aac_lc", CodecAacLc, 48000, 2, 128000, 1024, false, 1, 2, "aac,48000,2\n"},
    {"aac_he", CodecAacHe, 44100, 1, 48000, 2048, false, 1, 2, "aac,44100,1\n"},
    {"aac_ld", CodecAacLd, 48000, 2, 128000, 480, false, 1, 2, "aac,48000,2\n"},
    {"pcma", CodecG711A, 8000, 1, 64000, 160, false, 1, 2, "pcm_alaw,8000,1\n"},
    {"pcmu", CodecG711U, 8000, 1, 64000, 160, false, 1, 2, "pcm_mulaw,8000,1\n"},
    {"g722", CodecG722, 16000, 1, 64000, 320, false, 1, 2, "adpcm_g722,16000,1\n"},
    {"l16", CodecL16, 48000, 2, 1536000, 48, false, 1, 2, "pcm_s16be,48000,2\n"},
    {"l16_surround", CodecL16Surround, 48000, 6, 0, 48, false, 1, 2, "pcm_s16be,48000,6\n"},
    {"l24", CodecL24, 96000, 2, 0, 96, false, 1, 2, "pcm_s24be,96000,2\n"},
    {"opus_audio", CodecOpusAudio, 48000, 2, 128000, 960, false, 1, 2, "opus,48000,2\n"},
    {"opus_voice", CodecOpusVoice, 48000, 1, 32000, 960, false, 1, 2, "opus,48000,2\n"},
    {"xdpc", CodecXdpc, 48000, 2, 256000, 128, false, 1, 2, "unknown,48000,2\n"},
    {"clearmode", CodecG722, 16000, 1, 64000, 320, true, 1, 2, "unknown,8000,1\n"},
    {"redundant_pcma", CodecG711A, 8000, 1, 64000, 160, false, 2, 2, "pcm_alaw,8000,1\npcm_alaw,8000,1\n"},
    {"asymmetric", CodecL24, 48000, 2, 0, 48, false, 1, 0, "pcm_s24be,48000,2\nadpcm_g722,16000,1\n"},
};

std::string RunProbe(const std::string& sdpPath, const std::string& logDir) {
    zt::PeerProcess probe;
    if (!probe.Start(
            {"ffprobe", "-v", "error", "-nofind_stream_info", "-protocol_whitelist", "file,udp,rtp",
             "-show_entries", "stream=codec_name,sample_rate,channels", "-of", "csv=p=0", "-i", sdpPath},
            logDir))
        return "cannot start: " + probe.Error();
    if (!probe.WaitForExit(std::chrono::seconds(20))) {
        probe.Stop();
        return "timed out";
    }
    probe.Stop();
    // Only the stream lines: diagnostics about codecs ffmpeg lacks go to the same log.
    std::istringstream in(probe.Output());
    std::string line, streams;
    const std::regex row("[a-z0-9_]+,[0-9]+,[0-9]+");
    while (std::getline(in, line))
        if (std::regex_match(line, row)) streams += line + "\n";
    return streams;
}

class FfprobeReads : public ::testing::TestWithParam<ProbeCase> {};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

TEST_P(FfprobeReads, OurDescription) {
    if (!zt::PeerProcess::ProgramAvailable("ffprobe")) GTEST_SKIP() << "ffprobe not installed";
    const ProbeCase& c = GetParam();
    Fixture f;
    f.config.codec = c.codec;
    f.config.sampleRate = c.rate;
    f.config.channels = c.channels;
    f.config.bitrate = c.bitrate;
    f.config.frameSize = c.frameSize;
    f.config.receiveCodec = CodecG722;
    f.config.receiveRate = 16000;
    f.config.receiveChannels = 1;
    f.config.receiveBitrate = 64000;
    f.n.clearMode = c.clearMode;
    f.n.answerMode = c.answerMode;
    if (c.streams > 1) f.config.protocol = 44;
    // Even ports with the odd one free too: ffprobe binds RTCP beside each stream.
    for (int i = 0; i < c.streams; ++i) f.n.mediaPorts[i] = zt::FreeUdpPortPair();
    f.n.mediaPorts[c.streams] = 0;
    ASSERT_GT(BuildSdp(&f.n, f.n.sdpText, true), 0);

    std::string text = f.n.sdpText;
    if (c.answerMode == 0) {
        // Both asymmetric descriptions share our port; ffprobe would bind it twice.
        const std::string first = "m=audio " + std::to_string(f.n.mediaPorts[0]) + " ";
        const size_t second = text.find(first, text.find(first) + 1);
        ASSERT_NE(second, std::string::npos) << text;
        text.replace(second, first.size(), "m=audio " + std::to_string(zt::FreeUdpPortPair()) + " ");
    }
    zt::TempDir dir;
    const std::string path = dir.File("offer.sdp");
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(RunProbe(path, dir.path()), c.expected) << f.n.sdpText;

    ASSERT_TRUE(sdpt::Parse(f.n.sdpText)) << "oSIP refuses: " << f.n.sdpText;
}

INSTANTIATE_TEST_SUITE_P(Descriptions, FfprobeReads, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An IPv6 contact address gives IP6 origin and connection lines.
TEST(FfprobeReadsIpv6, Offer) {
    if (!zt::PeerProcess::ProgramAvailable("ffprobe")) GTEST_SKIP() << "ffprobe not installed";
    Fixture f;
    f.n.contactAddress = "::1";
    f.config.codec = CodecG722;
    f.config.sampleRate = 16000;
    f.n.mediaPorts[0] = zt::FreeUdpPortPair();
    ASSERT_GT(BuildSdp(&f.n, f.n.sdpText, true), 0);
    EXPECT_NE(strstr(f.n.sdpText, "\r\nc=IN IP6 ::1\r\n"), nullptr);
    zt::TempDir dir;
    const std::string path = dir.File("offer6.sdp");
    std::ofstream(path, std::ios::binary) << f.n.sdpText;
    EXPECT_EQ(RunProbe(path, dir.path()), "adpcm_g722,16000,1\n") << f.n.sdpText;
    auto sdp = sdpt::Parse(f.n.sdpText);
    ASSERT_TRUE(sdp);
    Fixture them;
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeOffer(&them.n, sdp.get(), &address), SdpOk);
    EXPECT_STREQ(address, "::1");
}

// An answer to a far end that grouped two redundant streams with FID.
TEST(FfprobeReadsAnswer, RedundantStreams) {
    if (!zt::PeerProcess::ProgramAvailable("ffprobe")) GTEST_SKIP() << "ffprobe not installed";
    Fixture f;
    f.config.codec = CodecL24;
    f.config.sampleRate = 48000;
    f.config.channels = 2;
    f.n.fidGroup = true;
    f.n.remotePorts[0] = 5004;
    f.n.remotePorts[1] = 5006;
    f.n.mediaPorts[0] = zt::FreeUdpPortPair();
    f.n.mediaPorts[1] = zt::FreeUdpPortPair();
    f.n.mediaPorts[2] = zt::FreeUdpPortPair();
    ASSERT_GT(BuildSdp(&f.n, f.n.sdpText, false), 0);
    EXPECT_NE(strstr(f.n.sdpText, "a=group:FID 1 2\r\n"), nullptr);
    EXPECT_EQ(f.n.mediaPorts[2], 0);   // only the streams answered stay announced
    zt::TempDir dir;
    const std::string path = dir.File("answer.sdp");
    std::ofstream(path, std::ios::binary) << f.n.sdpText;
    EXPECT_EQ(RunProbe(path, dir.path()), "pcm_s24be,48000,2\npcm_s24be,48000,2\n") << f.n.sdpText;
    EXPECT_TRUE(sdpt::Parse(f.n.sdpText));
}

}   // namespace
