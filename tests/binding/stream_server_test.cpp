// Stream-server stations (protocols 0 and 2) through CLiveLib to a real icecast2, with
// ffmpeg hearing the mount; a refused source password gives the logon text.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "clivelib.h"
#include "stream_fixtures.h"
#include "tempdir.h"
#include "tone.h"

namespace {

// One protocol under test; both tests of the fixture run once for each.
struct StreamCase {
    int protocol;
    const char* mount;   // what the station names; protocol 2 lands on the ICY mount
};

// Starts a server of its own for each test and points the station's profile at it. The password is
// left to the test, which then calls Connect; codes collects what UpdateCall reports along the
// way.
class BindingToIcecast : public ::testing::TestWithParam<StreamCase> {
protected:
    void SetUp() override {
        // A skip here leaves out the test body, but TearDown still runs, so it has to cope with a
        // binding that never connected.
        if (!zt::PeerProcess::ProgramAvailable("icecast2") || !zt::PeerProcess::ProgramAvailable("ffmpeg"))
            GTEST_SKIP() << "icecast2 or ffmpeg missing";
        // The server starts first because its port goes into the profile below.
        ASSERT_TRUE(server.Start(dir)) << server.Log();
        liveLib = &lib;
        // Call control only: the audio devices are not part of these tests.
        lib.startAudio = [](bool) { return QString(); };
        StationProfileInitDefaults(&lib.profile);
        std::snprintf(lib.profile.name, sizeof lib.profile.name, "Studio");
        lib.profile.codec = CodecMp2;
        lib.profile.bitrate = 128000;
        lib.profile.sampleRate = 48000;
        lib.profile.channels = 2;
        std::snprintf(lib.profile.server, sizeof lib.profile.server, "127.0.0.1:%d", server.port());
        std::snprintf(lib.profile.user, sizeof lib.profile.user, "source");
        std::snprintf(lib.profile.mount, sizeof lib.profile.mount, "%s", GetParam().mount);
        // The protocol stands in both the profile and the settings, and the two are kept equal.
        lib.profile.protocol = lib.settings.protocol = GetParam().protocol;
        lib.settings.station = &lib.profile;
        lib.settings.server = lib.profile.server;
        lib.settings.inputChannels = 2;
        QObject::connect(&lib, &CLiveLib::UpdateCall, [this](QString, int code) { codes.push_back(code); });
    }
    void TearDown() override {
        // Disconnects while the engine and the global pointer still exist, then stops the engine,
        // and clears the pointer last.
        lib.Connect(false);
        lib.StopEngine();
        liveLib = nullptr;
    }
    zt::TempDir dir;
    st::Icecast server;
    CLiveLib lib;
    std::vector<int> codes;
};

TEST_P(BindingToIcecast, ListenerHearsTheStation) {
    std::snprintf(lib.profile.password, sizeof lib.profile.password, "%s", st::Icecast::kSourcePassword);
    ASSERT_EQ(lib.Connect(true).toStdString(), "") << server.Log();
    EXPECT_EQ(lib.callState.load(), StateStreaming);
    // Code 2 has to be reported at some point during Connect; other codes may come before or after
    // it.
    EXPECT_NE(std::find(codes.begin(), codes.end(), 2), codes.end());
    ASSERT_EQ(lib.MicOnOff(true).toStdString(), "");

    // The audio device's part on its own thread: a 1 kHz tone at device pace.
    std::atomic<bool> run{true};
    // Stands in for the sound card's callback. It works on its own thread because the test thread
    // is blocked while ffmpeg listens.
    std::thread device([&] {
        const int rate = lib.settings.inputRate;
        zt::BlockTone tone{rate, -12.0, 1000.0};
        // 480 interleaved stereo frames, which are 10 ms at 48 kHz.
        std::vector<int32_t> block(480 * 2);
        int64_t position = 0;
        // Paced by the clock, not by the sleeps: a loaded machine must not feed slower
        // than real time, or the listener starves.
        const auto start = std::chrono::steady_clock::now();
        while (run.load()) {
            // The running position keeps the tone's phase continuous from block to block.
            zt::FillTone(tone, block.data(), 480, 2, position);
            position += 480;
            // The engine pointer is used only between EnterHandover and LeaveHandover. If entry is
            // refused the block is dropped, but position has already moved on, so the pace stays
            // right.
            if (lib.EnterHandover()) {
                LivelibEngine* e = lib.engine.load();
                LivelibAudioInput(&e, block.data(), 480, true);
                lib.LeaveHandover();
            }
            // Each deadline is counted from the start: after 480 frames at 48 kHz it is 10,000 µs,
            // after 960 it is 20,000. A late wake-up is made good by shorter sleeps afterwards.
            std::this_thread::sleep_until(start + std::chrono::microseconds(position * 1000000LL / rate));
        }
    });
    // Protocol 2 appears under the server's ICY mount, whatever mount the profile names.
    const std::string mount = GetParam().protocol == 2 ? st::Icecast::kIcyMount : GetParam().mount;
    const bool listed = server.WaitForMount(mount, "", 15000);
    const std::string wav = dir.File("heard.wav");
    // Listens only if the mount was listed. Both results are kept and asserted further down, once
    // the device thread has ended.
    const bool heard = listed && st::ListenToMount(dir, server.port(), mount, 2.5, wav);
    run.store(false);
    // Joined before the first assertion that can leave the test: destroying a std::thread that is
    // still joinable ends the whole program.
    device.join();
    ASSERT_TRUE(listed) << server.Status() << server.Log();
    ASSERT_TRUE(heard) << server.Log();
    zt::AudioData audio;
    ASSERT_TRUE(zt::ReadAudioFile(wav, &audio));
    // More than one second of the 2.5 s asked for is enough, which leaves room for a slow start of
    // the stream.
    ASSERT_GT(audio.frames, static_cast<size_t>(audio.rate));
    // The tone went in at -12 dBFS; 12 dB are allowed for the lossy codec and for any quiet part
    // of the recording, while silence still fails.
    EXPECT_GT(zt::GoertzelDbfs(audio.samples.data(), audio.frames, audio.channels, 0, audio.rate, 1000.0),
              -24.0);

    // Emptied so that the 51 found below can only come from this disconnect.
    codes.clear();
    EXPECT_EQ(lib.Connect(false).toStdString(), "");
    EXPECT_EQ(lib.callState.load(), StateIdle);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 51), codes.end());
}

TEST_P(BindingToIcecast, WrongPasswordGivesTheLogonText) {
    std::snprintf(lib.profile.password, sizeof lib.profile.password, "not-the-password");
    const std::string text = lib.Connect(true).toStdString();
    // rfind with position 0 matches at the start only, so this compares the beginning and leaves
    // the error number open. "Studio" is the profile's name.
    EXPECT_EQ(text.rfind("Can not logon to: Studio\nError nr:", 0), 0u) << text;
    EXPECT_NE(lib.callState.load(), StateStreaming);
}

INSTANTIATE_TEST_SUITE_P(Protocols, BindingToIcecast,
                         ::testing::Values(StreamCase{ProtoIcecast, "/live"},
                                           StreamCase{ProtoShoutcast, "/live"}),
                         [](const ::testing::TestParamInfo<StreamCase>& i) {
                             // The names become part of the test names, so they must be unique and
                             // free of spaces.
                             return i.param.protocol == ProtoIcecast ? std::string("Icecast")
                                                                     : std::string("Shoutcast");
                         });

}   // namespace
