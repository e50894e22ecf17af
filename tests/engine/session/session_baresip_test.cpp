// The engine tool's SIP mode calls baresip (answering automatically): both
// directions carry their tone, checked in what each side recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "baresip_folder.h"
#include "build_paths.h"
#include "session_support.h"

using namespace st;

namespace {

struct BaresipCase {
    const char* name;
    const char* module;
    int codec, rate, channels, bitrate;
};

class ToolAgainstBaresip : public ::testing::TestWithParam<BaresipCase> {};

// Baresip is started first and waits; the tool then calls it, sends 1000 Hz for 3 seconds and
// records what it hears. Both recordings are judged after the processes have ended.
TEST_P(ToolAgainstBaresip, CallsAndHearsBothWays) {
    if (!zt::PeerProcess::ProgramAvailable("baresip")) GTEST_SKIP() << "baresip not installed";
    const BaresipCase c = GetParam();
    zt::TempDir dir;
    const int sipPort = zt::FreeSipPort();
    const int rtp = zt::FreeUdpPortPair();
    // One folder holds baresip's configuration and, through sndPath, its recordings, which are
    // searched for there at the end.
    const std::string folder = dir.File("baresip");
    zt::BaresipFolder b;
    b.sipPort = sipPort;
    b.rtpPort = rtp;
    b.modules = {c.module, "ausine", "aubridge", "account", "menu", "sndfile"};
    b.sndPath = folder;
    // regint=0 keeps baresip from registering anywhere, and answermode=auto takes the call without
    // a user.
    b.account = "<sip:zenu@127.0.0.1>;regint=0;answermode=auto";
    zt::WriteBaresipFolder(folder, b);
    zt::PeerProcess baresip;
    // stdbuf -oL makes baresip write line by line; into a pipe its output would otherwise be held
    // back in blocks and the ready line could come too late.
    ASSERT_TRUE(baresip.Start({"stdbuf", "-oL", "baresip", "-f", folder, "-n", "127.0.0.1"}, dir.path()))
        << baresip.Error();
    ASSERT_TRUE(baresip.WaitForLine("baresip is ready", 10s)) << baresip.Output();

    zt::PeerProcess tool;
    ASSERT_TRUE(
        tool.Start({zt::paths::kEngineTool, "--sip-call", "zenu@127.0.0.1:" + std::to_string(sipPort),
                    "--codec", std::to_string(c.codec), "--rate", std::to_string(c.rate), "--channels",
                    std::to_string(c.channels), "--bitrate", std::to_string(c.bitrate), "--tone", "1000",
                    "--duration", "3", "--sip-wait", "10", "--output", dir.File("tool.wav")},
                   dir.path()))
        << tool.Error();
    // 20 seconds leave room for up to 10 seconds of waiting for the call and 3 seconds of audio.
    ASSERT_TRUE(tool.WaitForExit(20s)) << tool.Output();
    const int status = tool.Stop(100ms);
    const std::string out = tool.Output();
    EXPECT_EQ(0, status) << out << baresip.Output();
    EXPECT_NE(std::string::npos, out.find("\"ok\":true")) << out;
    EXPECT_NE(std::string::npos, out.find("{\"type\":7,\"status\":200}")) << out;
    EXPECT_NE(std::string::npos, out.find("\"format\":{\"codec\":" + std::to_string(c.codec) + ",")) << out;
    baresip.Stop();   // closes its dumps

    zt::AudioData heard;
    ASSERT_TRUE(zt::ReadAudioFile(dir.File("tool.wav"), &heard));
    ASSERT_GT(heard.frames, static_cast<size_t>(heard.rate));
    // Measures half a second starting one second before the end, which leaves out the call's
    // set-up and its last moments. With 144000 frames at 48000 Hz that is frames 96000 to 119999.
    // Samples are interleaved, hence the factor channels in the offset.
    const size_t from = heard.frames - heard.rate;
    EXPECT_GT(zt::GoertzelDbfs(heard.samples.data() + from * heard.channels, heard.rate / 2, heard.channels,
                               0, heard.rate, 440),
              -40)
        << "baresip's tone at the tool";
    // baresip's sndfile filter dumps what it decoded.
    std::string dump;
    // The name of the dump is not known beforehand, only its ending; if several match, the last
    // one listed is used.
    for (const auto& f : std::filesystem::directory_iterator(folder))
        if (f.path().string().find("-dec.wav") != std::string::npos) dump = f.path().string();
    zt::AudioData played;
    // A missing dump, an unreadable one and one of a second or less all end in the failure below,
    // so the subtraction cannot go below zero.
    if (!dump.empty() && zt::ReadAudioFile(dump, &played) &&
        played.frames > static_cast<size_t>(played.rate)) {
        const size_t at = played.frames - played.rate;
        EXPECT_GT(zt::GoertzelDbfs(played.samples.data() + at * played.channels, played.rate / 2,
                                   played.channels, 0, played.rate, 1000),
                  -30)
            << "the tool's tone at baresip";
    } else {
        ADD_FAILURE() << "baresip recorded nothing readable";
    }
}

const BaresipCase kCases[] = {
    {"Opus", "opus", CodecOpusAudio, 48000, 2, 128000},
    {"G722", "g722", CodecG722, 16000, 1, 64000},
};

INSTANTIATE_TEST_SUITE_P(Codecs, ToolAgainstBaresip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BaresipCase>& i) {
                             // The name becomes part of the test's name, where GoogleTest takes
                             // letters, digits and underscores only.
                             return std::string(i.param.name);
                         });

}   // namespace
