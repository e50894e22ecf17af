// The engine's connect, poll and disconnect reach the real SRT transport and
// stream-server client.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "livelib.h"
#include "ports.h"
#include "process.h"
#include "stream/srt_transport.h"
#include "stream_fixtures.h"

namespace {

class EngineStream : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(LivelibStart(&engine), nullptr); }
    void TearDown() override { LivelibEnd(&engine); }
    LivelibEngine* engine = nullptr;
    LivelibConfig config;
};

TEST_F(EngineStream, SrtSenderConnectsPollsAndDisconnects) {
    const int port = zt::FreeUdpPort();
    const std::string listenText = "0.0.0.0:" + std::to_string(port);
    LivelibConfig listenConfig;
    listenConfig.protocol = 43;
    listenConfig.server = listenText.c_str();
    SrtTransport* listener = SrtTransportCreate(&listenConfig);
    ASSERT_EQ(SrtTransportOpen(listener), 0);

    const std::string server = "127.0.0.1:" + std::to_string(port);
    config.protocol = 42;
    config.server = server.c_str();
    ASSERT_EQ(LivelibConfigure(&engine, &config), 0);
    EXPECT_EQ(LivelibPollEvent(&engine, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(LivelibConnectOn(&engine), 0);
    EXPECT_EQ(LivelibPollEvent(&engine, nullptr, nullptr, nullptr), 1);
    LivelibConnectOff(&engine);
    EXPECT_EQ(LivelibPollEvent(&engine, nullptr, nullptr, nullptr), 0);

    SrtTransportClose(listener);
    SrtTransportCleanup(listener);
    SrtTransportDestroy(listener);
}

TEST_F(EngineStream, IcecastSourceConnectsAndStops) {
    if (!zt::PeerProcess::ProgramAvailable("icecast2")) GTEST_SKIP() << "no icecast2";
    zt::TempDir dir;
    st::Icecast icecast;
    ASSERT_TRUE(icecast.Start(dir)) << icecast.Log();
    const std::string server = "127.0.0.1:" + std::to_string(icecast.port());
    config.protocol = 0;
    config.codec = 3;
    config.bitrate = 64000;
    config.server = server.c_str();
    config.sipPassword = st::Icecast::kSourcePassword;
    config.mount = "/engine";
    config.streamName = "From the engine";
    ASSERT_EQ(LivelibConfigure(&engine, &config), 0);
    EXPECT_EQ(LivelibConnectOn(&engine), 0);
    // Icecast shows the title once audio flows; the mount and its type show at once.
    EXPECT_TRUE(icecast.WaitForMount("/engine", "", 15000)) << icecast.Status();
    EXPECT_NE(icecast.Status().find("\"server_type\":\"audio/aacp\""), std::string::npos);
    LivelibConnectOff(&engine);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (icecast.Status().find("/engine\"") != std::string::npos && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(icecast.Status().find("/engine\""), std::string::npos) << "mount still listed after stop";
    config.sipPassword = "wrong";
    ASSERT_EQ(LivelibConfigure(&engine, &config), 0);
    EXPECT_EQ(LivelibConnectOn(&engine), -13);
}

}   // namespace
