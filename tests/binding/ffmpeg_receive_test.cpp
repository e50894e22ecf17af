// An independent RTP sender (ffmpeg) streams L16 stereo to a binding socket, in the
// packet sizes it is told (at 48 kHz 20 ms packets are 3,852-byte datagrams); the
// binding's own worker drains it into the real engine, and a device-paced thread plays
// it out through the hand-over guard. The tone must come out at its frequency, unbroken.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "binding_station.h"
#include "clivelib.h"
#include "ports.h"
#include "process.h"
#include "tempdir.h"
#include "tone.h"

namespace {

using namespace std::chrono_literals;

struct PacketCase {
    const char* name;
    int rate;
    int packetBytes;   // ffmpeg's -pkt_size: 0 its default
};

class FfmpegToBinding : public testing::TestWithParam<PacketCase> {};

TEST_P(FfmpegToBinding, WorkerDeliversAnL16StreamToTheEngine) {
    if (!zt::PeerProcess::ProgramAvailable("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    const PacketCase c = GetParam();
    zt::TempDir dir;
    auto owned = std::make_unique<CLiveLib>();
    CLiveLib& lib = *owned;
    liveLib = &lib;
    zbt::SetupL16Station(lib, c.rate);
    lib.settings.protocol = ProtoRtp;
    lib.profile.jitter = 60;
    lib.settings.jitter = 60;
    lib.settings.inputChannels = 2;
    lib.settings.outputChannels = 2;
    lib.StartEngine(0);
    // What the connect operation does for plain RTP once its sockets stand.
    ASSERT_EQ(LivelibConnectOn(&lib.engineSlot), 0);
    lib.live.store(true);
    const int port = zt::FreeUdpPort();
    lib.peerAddress = QHostAddress("127.0.0.1");
    lib.rtpPorts = {port};
    lib.destinationPorts = {9};
    lib.RebuildSockets(true, -1);
    ASSERT_EQ(lib.sockets.size(), 1);

    // The playback device: 240 frames at 48 kHz every 5 ms.
    std::atomic<bool> run{true};
    std::vector<int32_t> played;
    std::thread device([&] {
        std::vector<int32_t> block(240 * 2), capture(240 * 2, 0);
        auto next = std::chrono::steady_clock::now();
        while (run.load()) {
            if (lib.EnterHandover()) {
                LivelibEngine* e = lib.engine.load();
                // A duplex device: each capture block is followed by a playback block.
                LivelibAudioInput(&e, capture.data(), 240, false);
                LivelibAudioOutput(&e, block.data(), 240);   // fills the block in place
                lib.LeaveHandover();
                played.insert(played.end(), block.begin(), block.end());
            }
            next += 5ms;
            std::this_thread::sleep_until(next);
        }
    });

    zt::PeerProcess ffmpeg;
    const std::string r = std::to_string(c.rate);
    std::vector<std::string> args = {
        "ffmpeg",   "-hide_banner",
        "-nostdin", "-re",
        "-f",       "lavfi",
        "-i",       "aevalsrc=0.25*sin(2*PI*1000*t)|0.25*sin(2*PI*1000*t):s=" + r + ":d=2.5",
        "-c:a",     "pcm_s16be",
        "-f",       "rtp"};
    if (c.packetBytes > 0) args.insert(args.end(), {"-pkt_size", std::to_string(c.packetBytes)});
    args.push_back("rtp://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(ffmpeg.Start(args, dir.path())) << ffmpeg.Error();
    const bool exited = ffmpeg.WaitForExit(20s);
    if (!exited) ffmpeg.Stop();
    std::this_thread::sleep_for(300ms);
    run.store(false);
    device.join();
    PeerReport peer{};
    NetStatistics stats{};
    LivelibEngine* e = lib.engine.load();
    LivelibGetStatistics(&e, &peer, &stats);
    const int codec = lib.settings.receiveCodec, channels = lib.settings.receiveChannels;
    LivelibConnectOff(&lib.engineSlot);
    lib.CloseSockets();
    lib.StopEngine();
    liveLib = nullptr;
    ASSERT_TRUE(exited) << ffmpeg.Output();

    EXPECT_EQ(codec, CodecL16);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(stats.lostPackets, 0);
    EXPECT_EQ(lib.truncatedDatagrams.load(), 0u);
    // Start at the first sound; take 1.5 s of it.
    size_t first = 0;
    while (first < played.size() / 2 && std::abs(played[first * 2]) < (1 << 24)) ++first;
    std::vector<float> x;
    for (size_t i = first * 2; i < played.size() && x.size() < 48000 * 3; ++i)
        x.push_back(static_cast<float>(played[i] / 2147483648.0));
    ASSERT_GE(x.size(), static_cast<size_t>(48000 * 3)) << "too little of the tone came out";
    const size_t frames = x.size() / 2;
    EXPECT_NEAR(zt::DominantFrequency(x.data(), frames, 2, 0, 48000), 1000.0, 5.0);
    EXPECT_NEAR(zt::DominantFrequency(x.data(), frames, 2, 1, 48000), 1000.0, 5.0);
    // 0.25 of full scale is -12 dBFS; a gap or a doubled block would pull the RMS down or smear it.
    EXPECT_NEAR(zt::RmsDbfs(x.data(), frames, 2, 0), -12.0, 1.0);
    const auto gaps = zt::FindGaps(x.data(), frames, 2, 0, 48000, -50.0, 20.0);
    EXPECT_TRUE(gaps.empty()) << gaps.size() << " gaps, the first at "
                              << (gaps.empty() ? 0.0 : gaps[0].StartMs(48000)) << " ms";
}

INSTANTIATE_TEST_SUITE_P(Packets, FfmpegToBinding,
                         testing::Values(PacketCase{"Default44100", 44100, 0},
                                         PacketCase{"Ms10At48000", 48000, 1932},
                                         PacketCase{"Ms20At48000", 48000, 3852}),
                         [](const testing::TestParamInfo<PacketCase>& i) {
                             return std::string(i.param.name);
                         });

}   // namespace
