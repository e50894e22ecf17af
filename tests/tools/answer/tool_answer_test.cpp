// baresip calls the engine tool in SIP mode with one codec at a time; the tool is
// set up for another one and answers with the caller's. What baresip decodes must
// be the tool's tone: the tool has to send the negotiated codec, not its own one
// under the negotiated payload type.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "baresip_folder.h"
#include "build_paths.h"
#include "ports.h"
#include "process.h"
#include "tempdir.h"
#include "tone.h"

using namespace std::chrono_literals;

namespace {

struct OfferCase {
    const char* name;
    const char* codecs;   // baresip's audio_codecs for the account: the one it offers
    const char* extra;   // further baresip settings
    int wantCodec;   // what the tool must send
    int wantChannels;
};

class ToolAnswersTheOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(ToolAnswersTheOffer, SendsTheOfferedCodec) {
    if (!zt::PeerProcess::ProgramAvailable("baresip")) GTEST_SKIP() << "baresip not installed";
    const OfferCase c = GetParam();
    zt::TempDir dir;
    const int toolSip = zt::FreeUdpPort();
    const int baresipSip = zt::FreeSipPort();
    const int rtp = zt::FreeUdpPortPair();
    const std::string folder = dir.File("baresip");
    zt::BaresipFolder b;
    b.sipPort = baresipSip;
    b.rtpPort = rtp;
    b.extra = c.extra;
    b.modules = {"opus", "g711", "g722", "l16", "ausine", "aubridge", "account", "menu", "sndfile"};
    b.sndPath = folder;
    b.account = std::string("<sip:caller@127.0.0.1>;regint=0;audio_codecs=") + c.codecs;
    zt::WriteBaresipFolder(folder, b);

    // The tool's own format is L24 stereo: sent under any of the offered payload
    // types it decodes as noise.
    zt::PeerProcess tool;
    ASSERT_TRUE(tool.Start(
        {zt::paths::kEngineTool, "--sip-answer", "--sip-port", std::to_string(toolSip), "--codec", "23",
         "--rate", "48000", "--channels", "2", "--tone", "1000", "--duration", "3", "--sip-wait", "10"},
        dir.path()))
        << tool.Error();
    ASSERT_TRUE(tool.WaitForLine("sip listening on port", 10s)) << tool.Output();

    zt::PeerProcess baresip;
    ASSERT_TRUE(baresip.Start({"stdbuf", "-oL", "baresip", "-f", folder, "-n", "127.0.0.1", "-e",
                               "/dial sip:zenu@127.0.0.1:" + std::to_string(toolSip)},
                              dir.path()))
        << baresip.Error();
    ASSERT_TRUE(tool.WaitForExit(25s)) << tool.Output() << baresip.Output();
    const int status = tool.Stop(100ms);
    const std::string out = tool.Output();
    baresip.Stop();   // closes its dumps
    ASSERT_EQ(0, status) << out << baresip.Output();
    EXPECT_NE(std::string::npos, out.find("\"send\":{\"codec\":" + std::to_string(c.wantCodec) + ",")) << out;
    EXPECT_NE(std::string::npos, out.find("\"channels\":" + std::to_string(c.wantChannels) + ",\"rate\""))
        << out;

    std::string dump;
    for (const auto& f : std::filesystem::directory_iterator(folder))
        if (f.path().string().find("-dec.wav") != std::string::npos) dump = f.path().string();
    zt::AudioData played;
    ASSERT_FALSE(dump.empty()) << "baresip decoded nothing\n" << baresip.Output();
    ASSERT_TRUE(zt::ReadAudioFile(dump, &played));
    ASSERT_GT(played.frames, static_cast<size_t>(played.rate)) << baresip.Output();
    // The last second, well after the answer: the tone alone, not noise.
    const size_t at = played.frames - played.rate;
    const float* x = played.samples.data() + at * played.channels;
    const size_t n = static_cast<size_t>(played.rate) / 2;
    EXPECT_GT(zt::GoertzelDbfs(x, n, played.channels, 0, played.rate, 1000), -30)
        << "the tool's tone at baresip";
    EXPECT_GT(zt::SnrDb(x, n, played.channels, 0, played.rate, 1000), 20) << "a clean tone, not noise";
}

const OfferCase kCases[] = {
    {"OpusMono", "opus/48000/2", "opus_stereo no\nopus_sprop_stereo no\n", 22, 1},
    {"Pcmu", "PCMU/8000/1", "", 8, 1},
    {"L16Stereo16k", "L16/16000/2", "", 10, 2},
    {"G722", "G722/16000/1", "", 9, 1},
};

INSTANTIATE_TEST_SUITE_P(Offers, ToolAnswersTheOffer, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OfferCase>& i) {
                             return std::string(i.param.name);
                         });

}   // namespace
