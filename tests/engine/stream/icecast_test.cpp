// The source client against a real icecast2, with ffmpeg as an independent listener.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "config/livelib_config.h"
#include "log.h"
#include "ports.h"
#include "stream/shout_client.h"
#include "stream_fixtures.h"
#include "tone.h"

namespace {

std::mutex gTraceLock;
std::string gTraces;

void CaptureTrace(int, const char* text) {
    std::lock_guard<std::mutex> lock(gTraceLock);
    gTraces += text;
    gTraces += '\n';
}

std::string Traces() {
    std::lock_guard<std::mutex> lock(gTraceLock);
    return gTraces;
}

enum class Source { Mp2, AacLc, AacHe };

struct StreamCase {
    const char* name;
    int protocol;   // 0 HTTP source, 2 ICY
    int codec;
    int kbps;
    const char* mount;
    Source source;
    const char* contentType;
};

class IcecastTest : public testing::Test {
protected:
    void SetUp() override {
        if (!zt::PeerProcess::ProgramAvailable("icecast2") || !zt::PeerProcess::ProgramAvailable("ffmpeg"))
            GTEST_SKIP() << "icecast2 or ffmpeg missing";
        {
            std::lock_guard<std::mutex> lock(gTraceLock);
            gTraces.clear();
        }
        LivelibSetLogSink(CaptureTrace, kLogInfo);
        ASSERT_TRUE(server.Start(dir)) << server.Log();
        serverText = "127.0.0.1:" + std::to_string(server.port());
        config.server = serverText.c_str();
        config.sipPassword = st::Icecast::kSourcePassword;
        config.streamDescription = "ZENU test stream";
    }
    void TearDown() override { LivelibSetLogSink(nullptr, 0); }

    zt::TempDir dir;
    st::Icecast server;
    std::string serverText;
    LivelibConfig config;
};

class IcecastStream : public IcecastTest, public testing::WithParamInterface<StreamCase> {};

TEST_P(IcecastStream, ListenerDecodesTheToneAndStatusShowsTheStream) {
    const StreamCase& c = GetParam();
    constexpr double kTone = 1000.0;
    // Long enough that a listener started late on a loaded machine still hears 2 s.
    constexpr double kSeconds = 15.0;
    std::vector<st::Frame> frames;
    double frameMs = 0;
    switch (c.source) {
    case Source::Mp2:
        frames = st::FfmpegFrames(dir.path(), "mp2", 48000, 2, c.kbps, kSeconds, kTone);
        frameMs = 1152.0 / 48.0;
        break;
    case Source::AacLc:
        frames = st::FfmpegFrames(dir.path(), "aac", 48000, 2, c.kbps, kSeconds, kTone);
        frameMs = 1024.0 / 48.0;
        break;
    case Source::AacHe:
        frames = st::HeAacFrames(48000, 2, c.kbps, kSeconds, kTone);
        frameMs = 2048.0 / 48.0;
        break;
    }
    ASSERT_GT(frames.size(), 100u);

    const std::string title = std::string("Morning Show ") + c.name;
    config.protocol = c.protocol;
    config.codec = c.codec;
    config.bitrate = c.kbps * 1000;
    config.mount = c.mount;
    config.streamName = title.c_str();
    ShoutClient* client = ShoutClientCreate(&config);
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(ShoutClientOpen(client), 0) << Traces() << server.Log();

    const std::string mount = c.protocol == 2 ? st::Icecast::kIcyMount : c.mount;
    {
        st::PacedFeeder feeder(client, frames, frameMs);
        EXPECT_TRUE(server.WaitForMount(mount, title, 15000)) << server.Status() << server.Log();
        const std::string status = server.MountStatus(mount);
        EXPECT_NE(status.find(std::string("\"server_type\":\"") + c.contentType + "\""), std::string::npos)
            << status;
        EXPECT_NE(status.find("\"server_name\":\"ZENU test stream\""), std::string::npos) << status;
        EXPECT_NE(status.find("\"bitrate\":" + std::to_string(c.kbps)), std::string::npos) << status;

        const std::string wav = dir.File("heard.wav");
        ASSERT_TRUE(st::ListenToMount(dir, server.port(), mount, 2.0, wav)) << server.Log();
        zt::AudioData heard;
        ASSERT_TRUE(zt::ReadAudioFile(wav, &heard));
        ASSERT_GE(heard.frames, static_cast<size_t>(heard.rate));   // at least a second
        for (int ch = 0; ch < heard.channels; ++ch) {
            EXPECT_NEAR(
                zt::DominantFrequency(heard.samples.data(), heard.frames, heard.channels, ch, heard.rate),
                kTone, 2.0);
            EXPECT_GT(zt::RmsDbfs(heard.samples.data(), heard.frames, heard.channels, ch), -30.0);
        }
        EXPECT_EQ(ShoutClientDroppedFrames(client), 0u);
    }
    ShoutClientStop(client);
    ShoutClientDestroy(client);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, IcecastStream,
    testing::Values(StreamCase{"HttpMp2", 0, 0, 192, "/mp2", Source::Mp2, "audio/mpeg"},
                    StreamCase{"HttpAacLc", 0, 25, 128, "/aaclc", Source::AacLc, "audio/aacp"},
                    StreamCase{"HttpAacHe", 0, 3, 64, "/aache", Source::AacHe, "audio/aacp"},
                    StreamCase{"IcyMp2", 2, 0, 192, "", Source::Mp2, "audio/mpeg"},
                    StreamCase{"IcyAacHe", 2, 3, 64, "", Source::AacHe, "audio/aacp"}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST_F(IcecastTest, TitleWithoutStreamNameIsZenuLive) {
    config.protocol = 0;
    config.codec = 0;
    config.mount = "/untitled";
    config.streamName = nullptr;
    ShoutClient* client = ShoutClientCreate(&config);
    ASSERT_EQ(ShoutClientOpen(client), 0) << Traces();
    std::vector<st::Frame> frames = st::FfmpegFrames(dir.path(), "mp2", 48000, 2, 128, 3.0, 440.0);
    st::PacedFeeder feeder(client, frames, 24.0);
    EXPECT_TRUE(server.WaitForMount("/untitled", "Zenu Live", 15000)) << server.Status();
    feeder.Join();
    ShoutClientDestroy(client);
}

struct RefusalCase {
    const char* name;
    int protocol;
    int codec;
    enum { WrongPassword, ClosedPort, UnknownHost } what;
    std::vector<int> results;   // any of these
};

class IcecastRefusal : public IcecastTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(IcecastRefusal, GivesTheResultCode) {
    const RefusalCase& c = GetParam();
    std::string server = serverText;
    config.protocol = c.protocol;
    config.codec = c.codec;
    config.mount = "/refused";
    switch (c.what) {
    case RefusalCase::WrongPassword: config.sipPassword = "not-the-password"; break;
    case RefusalCase::ClosedPort:
        // ICY logs in on port + 1, so leave both closed.
        for (int tries = 0; tries < 50; ++tries) {
            const int p = zt::FreeTcpPort();
            if (p > 0 && !zt::TcpPortAccepts(p + 1)) {
                server = "127.0.0.1:" + std::to_string(p);
                break;
            }
        }
        break;
    case RefusalCase::UnknownHost: server = "no-such-host.invalid:8000"; break;
    }
    config.server = server.c_str();
    ShoutClient* client = ShoutClientCreate(&config);
    const int result = ShoutClientOpen(client);
    EXPECT_NE(std::find(c.results.begin(), c.results.end(), result), c.results.end())
        << "result " << result << "\n"
        << Traces();
    EXPECT_NE(Traces().find("ZenuError:" + std::to_string(result)), std::string::npos);
    // Frames after a refusal go nowhere and do no harm.
    const uint8_t frame[4] = {0xFF, 0xFD, 0x94, 0x00};
    ShoutClientSend(client, frame, sizeof frame);
    ShoutClientStop(client);
    ShoutClientStop(client);
    ShoutClientDestroy(client);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, IcecastRefusal,
    testing::Values(RefusalCase{"HttpMp2WrongPassword", 0, 0, RefusalCase::WrongPassword, {-13}},
                    RefusalCase{"HttpAacWrongPassword", 0, 3, RefusalCase::WrongPassword, {-13}},
                    RefusalCase{"IcyMp2WrongPassword", 2, 0, RefusalCase::WrongPassword, {-13}},
                    RefusalCase{"IcyAacWrongPassword", 2, 3, RefusalCase::WrongPassword, {-13}},
                    RefusalCase{"HttpMp2ClosedPort", 0, 0, RefusalCase::ClosedPort, {-3, -12}},
                    RefusalCase{"HttpAacClosedPort", 0, 25, RefusalCase::ClosedPort, {-3, -12}},
                    RefusalCase{"IcyMp2ClosedPort", 2, 0, RefusalCase::ClosedPort, {-3, -12}},
                    RefusalCase{"HttpMp2UnknownHost", 0, 0, RefusalCase::UnknownHost, {-3}},
                    RefusalCase{"HttpAacUnknownHost", 0, 3, RefusalCase::UnknownHost, {-3}}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A server that takes the connection but never answers the source request.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof sa;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && listen(fd_, 4) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) == 0)
            port_ = ntohs(sa.sin_port);
    }
    ~SilentServer() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = -1;
};

class SilentServerTest : public testing::TestWithParam<int> {};

TEST_P(SilentServerTest, GivesUpAfterTwoSeconds) {
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    const std::string server = "127.0.0.1:" + std::to_string(silent.port());
    LivelibConfig config;
    config.protocol = 0;
    config.codec = GetParam();
    config.server = server.c_str();
    config.sipPassword = "x";
    config.mount = "/silent";
    ShoutClient* client = ShoutClientCreate(&config);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ShoutClientOpen(client), -1);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_GE(ms, 1900);
    EXPECT_LT(ms, 4000);
    ShoutClientDestroy(client);
}

INSTANTIATE_TEST_SUITE_P(Codecs, SilentServerTest, testing::Values(0, 3));

}   // namespace
