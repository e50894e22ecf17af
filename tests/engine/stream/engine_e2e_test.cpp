// Whole engines, driven through the flat interface, streaming a tone from their
// capture path to icecast2 (ffmpeg listens) and over SRT to srt-live-transmit and to
// other engines, which play it.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "mixer/engine.h"
#include "engine_runner.h"
#include "ports.h"
#include "process.h"
#include "rtp_harness.h"
#include "stream/shout_client.h"
#include "stream/srt_transport.h"
#include "stream_fixtures.h"
#include "tone.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kLevel = -12.0;

// The last `seconds` of what an engine played, as float stereo.
std::vector<float> Tail(const std::vector<int32_t>& played, double seconds) {
    // Two interleaved channels at 48 kHz: 1.5 s asks for 144000 samples. Counting back from the
    // end in whole frames keeps left and right in place.
    const size_t want = static_cast<size_t>(seconds * 48000) * 2;
    // A recording shorter than asked for comes back whole, since stepping back past its beginning
    // would be undefined.
    std::vector<int32_t> tail(played.size() > want ? played.end() - static_cast<long>(want) : played.begin(),
                              played.end());
    return zt::FromInt32(tail);
}

// The tone is there at its frequency and level on both channels, without dropouts.
void ExpectTone(const std::vector<float>& x, double freqHz, double levelDbfs, const std::string& what) {
    const size_t frames = x.size() / 2;
    // A failed ASSERT returns from this function only. The calling test runs on, so it must not
    // rely on the tone having been checked.
    ASSERT_GE(frames, 24000u) << what << ": less than half a second played";
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_NEAR(zt::DominantFrequency(x.data(), frames, 2, ch, 48000), freqHz, 2.0)
            << what << " ch " << ch;
        EXPECT_NEAR(zt::GoertzelDbfs(x.data(), frames, 2, ch, 48000, freqHz), levelDbfs, 2.0)
            << what << " ch " << ch;
    }
    // The receiver may add a dummy packet to raise its latency when the machine is
    // loaded (it traces each step); any other dropout is a fault.
    const size_t gaps = zt::FindGaps(x.data(), frames, 2, -1, 48000, -40.0, 3.0).size();
    EXPECT_LE(static_cast<int64_t>(gaps), zt::LatencyEvents()) << what << ": dropouts without a latency step";
}

// Counts the receivers' latency steps for the whole test program.
const testing::Environment* const kLatencyCounting = testing::AddGlobalTestEnvironment([] {
    // SetUp of a global environment runs before the first test, so the counter is on before an
    // engine starts.
    struct Counting : testing::Environment {
        void SetUp() override { zt::CountLatencyEvents(); }
    };
    // GoogleTest takes ownership of a registered environment and deletes it, so nothing here may.
    return new Counting;
}());

// Waits until pred() holds or the time is up; the last answer.
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds timeout) {
    // The steady clock keeps the time limit right when the system time is changed.
    const auto end = Clock::now() + timeout;
    while (!pred() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Asks once more, so a condition that came true during the last sleep still counts. It also
    // means pred is called again after it held, so it must bear being repeated.
    return pred();
}

// The last `seconds` of what an engine played once its sound, which starts after
// sample `from`, has run that long and half a second more. A start delayed by a
// loaded machine is no fault; a dropout after the start still shows in the tail.
template <typename Player>
std::vector<float> TailOnceSounding(Player& player, size_t from, double seconds) {
    // One hundredth of full scale: 2147483648 / 100. A tone at -12 dBFS peaks near a quarter of
    // full scale, well above it, while silence stays below.
    constexpr int32_t kSound = 21474836;   // -40 dBFS
    // For 1.5 s this is 2.0 * 48000 * 2 = 192000 samples. The extra half second keeps the onset
    // out of the tail that is returned.
    const size_t need = static_cast<size_t>((seconds + 0.5) * 48000) * 2;
    // SIZE_MAX stands for "no sound yet". The index is kept between polls, so the onset is fixed
    // once found.
    size_t start = SIZE_MAX;
    WaitFor(
        [&] {
            const std::vector<int32_t> played = player.Received();
            // Until the onset is found each poll scans again from `from`; afterwards the loop
            // starts at the end and does nothing. Sound before `from`, left by an earlier stream,
            // is thus ignored.
            for (size_t i = start == SIZE_MAX ? from : played.size(); i < played.size(); ++i)
                if (played[i] > kSound || played[i] < -kSound) {
                    start = i;
                    break;
                }
            // The SIZE_MAX test has to come first: SIZE_MAX + 192000 would wrap to 191999, and a
            // long silent recording would pass as complete.
            return start != SIZE_MAX && played.size() >= start + need;
        },
        std::chrono::seconds(20));
    // Running out of time is not reported here. The caller gets whatever tail there is, and
    // ExpectTone then fails on its length or its content.
    return Tail(player.Received(), seconds);
}

// ---- Icecast and SHOUTcast ----

// The engine as a source of server at mount, with the source account.
st::EngineSetup IcecastSource(const st::Icecast& server, int protocol, int codec, int bitrate,
                              const std::string& mount) {
    // Sample rate, channel count, block size and the live capture flag keep the defaults of
    // EngineSetup unless the caller changes them.
    st::EngineSetup setup;
    setup.protocol = protocol;
    setup.codec = codec;
    setup.bitrate = bitrate;
    setup.server = "127.0.0.1:" + std::to_string(server.port());
    setup.user = "source";
    setup.password = st::Icecast::kSourcePassword;
    setup.mount = mount;
    return setup;
}

// One row of the table below: what the engine is told to send and what the server must then
// report. The last three fields have defaults, so a row names them only when it differs from 48
// kHz stereo without LOAS.
struct ServerCase {
    const char* name;
    int protocol;   // 0 HTTP source, 2 ICY
    int codec;
    int kbps;
    const char* mount;
    // Compared with the server_type field of the server's status.
    const char* contentType;
    int rate = 48000;
    int channels = 2;
    bool loas = false;   // low-delay profiles: LOAS, decoded with libfdk-aac
};

class EngineToIcecast : public testing::TestWithParam<ServerCase> {
protected:
    // A skip or a failed ASSERT in SetUp keeps the test body from running, so the test may take a
    // started server for granted.
    void SetUp() override {
        if (!zt::PeerProcess::ProgramAvailable("icecast2") || !zt::PeerProcess::ProgramAvailable("ffmpeg"))
            GTEST_SKIP() << "icecast2 or ffmpeg missing";
        ASSERT_TRUE(server.Start(dir)) << server.Log();
    }
    // Declared before the server, so it is destroyed after it: the directory outlives the process
    // that was started in it.
    zt::TempDir dir;
    st::Icecast server;
};

// Checks the stream from both sides: the server's status must repeat what the engine announced,
// and a listener must get back the tone fed into the capture path. The listener's audio is brought
// to one form, interleaved float samples, whichever decoder was used.
TEST_P(EngineToIcecast, ListenerHearsTheCapturedToneAndStatusShowsTheStream) {
    const ServerCase& c = GetParam();
    constexpr double kTone = 1000.0;
    // The engine takes bits per second while the status page shows kbit/s: a row with 128 sends
    // 128000 and expects "bitrate":128.
    st::EngineSetup setup = IcecastSource(server, c.protocol, c.codec, c.kbps * 1000, c.mount);
    setup.sampleRate = c.rate;
    setup.channels = c.channels;
    setup.description = "ZENU engine stream";
    setup.title = std::string("Live from the engine ") + c.name;
    st::EngineRunner engine;
    ASSERT_TRUE(engine.Start(setup, st::ToneSource(kTone, kLevel)));
    ASSERT_EQ(engine.connectResult(), 0) << server.Log();

    // The ICY rows leave their mount empty, so the stream is looked up under the mount that the
    // server fixture names for ICY.
    const std::string mount = c.protocol == 2 ? st::Icecast::kIcyMount : c.mount;
    EXPECT_TRUE(server.WaitForMount(mount, setup.title, 15000)) << server.Status() << server.Log();
    const std::string status = server.MountStatus(mount);
    EXPECT_NE(status.find(std::string("\"server_type\":\"") + c.contentType + "\""), std::string::npos)
        << status;
    EXPECT_NE(status.find("\"server_name\":\"ZENU engine stream\""), std::string::npos) << status;
    EXPECT_NE(status.find("\"bitrate\":" + std::to_string(c.kbps)), std::string::npos) << status;
    EXPECT_NE(status.find("\"title\":\"" + setup.title + "\""), std::string::npos) << status;

    zt::AudioData heard;
    // The LOAS path fills samples, rate and channels directly, so the frame count is worked out
    // here. The other path goes through a WAV file, and the file reader fills the whole structure.
    if (c.loas) {
        ASSERT_TRUE(st::ListenToLoasMount(dir, server.port(), mount, 2.5, &heard.samples, &heard.rate,
                                          &heard.channels))
            << server.Log();
        heard.frames = heard.samples.size() / static_cast<size_t>(heard.channels);
    } else {
        const std::string wav = dir.File("heard.wav");
        ASSERT_TRUE(st::ListenToMount(dir, server.port(), mount, 2.5, wav, c.channels)) << server.Log();
        ASSERT_TRUE(zt::ReadAudioFile(wav, &heard));
    }
    ASSERT_EQ(heard.channels, c.channels);
    // Of the 2.5 s asked for, 2 s must arrive. With half a second skipped below, at least 1.5 s is
    // left to measure: 66150 frames at 44.1 kHz.
    ASSERT_GE(heard.frames, static_cast<size_t>(heard.rate) * 2);
    // The decoder's start-up and the first frames of the burst the server sends
    // a new listener are left out.
    const size_t skip = static_cast<size_t>(heard.rate) / 2;
    const int n = heard.channels;
    // The skip is counted in frames, the pointer in samples, hence the factor n. Without it a
    // stereo signal would lose only half the intended time.
    const float* x = heard.samples.data() + skip * n;
    const size_t frames = heard.frames - skip;
    for (int ch = 0; ch < n; ++ch) {
        EXPECT_NEAR(zt::DominantFrequency(x, frames, n, ch, heard.rate), kTone, 2.0) << "ch " << ch;
        EXPECT_NEAR(zt::GoertzelDbfs(x, frames, n, ch, heard.rate, kTone), kLevel, 2.0) << "ch " << ch;
    }
    // Unlike ExpectTone, no gap is allowed here, as no receiving engine with its latency steps is
    // in the path.
    EXPECT_TRUE(zt::FindGaps(x, frames, n, -1, heard.rate, -40.0, 3.0).empty()) << "dropouts";
    // Read before Stop, because Stop ends the engine this counter belongs to.
    EXPECT_EQ(ShoutClientDroppedFrames(engine.engine()->shout), 0u);

    engine.Stop();
    // An empty status for the mount means it is no longer listed. The server may need a moment to
    // notice, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return server.MountStatus(mount).empty(); }, std::chrono::seconds(3)))
        << "mount still listed after the engine disconnected";
}

// The name in each row becomes the last part of the test's name, so it must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Streams, EngineToIcecast,
    testing::Values(ServerCase{"HttpMp2", 0, 0, 192, "/live-mp2", "audio/mpeg"},
                    ServerCase{"HttpAacLc", 0, 25, 128, "/live-aaclc", "audio/aacp"},
                    ServerCase{"HttpAacHe", 0, 3, 64, "/live-aache", "audio/aacp"},
                    ServerCase{"IcyMp2", 2, 0, 128, "", "audio/mpeg"},
                    ServerCase{"IcyAacHe", 2, 3, 64, "", "audio/aacp"},
                    ServerCase{"HttpMp2Mono44k", 0, 0, 128, "/live-mono", "audio/mpeg", 44100, 1},
                    ServerCase{"HttpAacHe44k", 0, 3, 48, "/live-he44", "audio/aacp", 44100, 2},
                    // LOAS frames of the low-delay profiles are AAC too.
                    ServerCase{"HttpAacLd", 0, 26, 128, "/live-aacld", "audio/aacp", 48000, 2, true},
                    ServerCase{"HttpAacEld", 0, 28, 96, "/live-aaceld", "audio/aacp", 48000, 2, true},
                    ServerCase{"IcyAacLd", 2, 26, 128, "", "audio/aacp", 48000, 2, true}),
    [](const testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

// Kills the server under a running stream and checks three things: the poll reports the loss, the
// audio thread keeps its pace, and the disconnect does not wait for the dead peer.
TEST(EngineToIcecastServer, ServerGoneMidStreamLeavesTheEngineRunningAndDisconnectsAtOnce) {
    if (!zt::PeerProcess::ProgramAvailable("icecast2")) GTEST_SKIP() << "no icecast2";
    zt::TempDir dir;
    st::Icecast server;
    ASSERT_TRUE(server.Start(dir)) << server.Log();
    st::EngineSetup setup = IcecastSource(server, 0, 0, 128000, "/gone");
    st::EngineRunner engine;
    ASSERT_TRUE(engine.Start(setup, st::ToneSource(1000.0, kLevel)));
    ASSERT_EQ(engine.connectResult(), 0);
    EXPECT_TRUE(server.WaitForMount("/gone", "", 15000));
    // The poll tells whether the server still holds the source.
    EXPECT_EQ(1, LivelibPollEvent(engine.handle(), nullptr, nullptr, nullptr));
    server.Kill();
    // Marks the recording at the kill. The 1.5 s slept below are worth 144000 samples; the check
    // asks for 124800, which leaves room for a late thread.
    const size_t before = engine.Received().size();
    EXPECT_TRUE(WaitFor([&] { return LivelibPollEvent(engine.handle(), nullptr, nullptr, nullptr) == 0; },
                        std::chrono::seconds(1)));
    // Frames keep coming from the capture path into a dead connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The audio thread was never held up: 1.5 s of blocks went by.
    EXPECT_GE(engine.Received().size() - before, static_cast<size_t>(48000 * 2 * 1.3));
    // Only the disconnect is timed. A blocking send or a wait for a reply from the dead server
    // would exceed the half second.
    const auto start = Clock::now();
    LivelibConnectOff(engine.handle());
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
}

// Disconnect, rebuild the engine as the binding does before a connect, connect again.
TEST(EngineToIcecastServer, ReconnectsAfterAReconfiguration) {
    if (!zt::PeerProcess::ProgramAvailable("icecast2") || !zt::PeerProcess::ProgramAvailable("ffmpeg"))
        GTEST_SKIP() << "icecast2 or ffmpeg missing";
    zt::TempDir dir;
    st::Icecast server;
    ASSERT_TRUE(server.Start(dir)) << server.Log();
    st::EngineSetup setup = IcecastSource(server, 0, 3, 64000, "/again");
    setup.title = "Second half";
    st::EngineRunner engine;
    ASSERT_TRUE(engine.Start(setup, st::ToneSource(1000.0, kLevel)));
    ASSERT_EQ(engine.connectResult(), 0);
    EXPECT_TRUE(server.WaitForMount("/again", setup.title, 15000)) << server.Status();

    LivelibConnectOff(engine.handle());
    // The old mount must be gone before the second connect; otherwise the later wait for the same
    // mount and title could be met by the first stream.
    EXPECT_TRUE(WaitFor([&] { return server.MountStatus("/again").empty(); }, std::chrono::seconds(3)));
    // Returns only when the audio thread is outside the engine, so no block is processed while
    // Reconfigure rebuilds it.
    engine.HoldAudio();
    EXPECT_EQ(LivelibReconfigure(engine.handle()), 0);
    LivelibSetSendGain(engine.handle(), 0.0, 0.0);
    // Let in again before the connect, so audio runs while the connect waits, just as in
    // EngineRunner::Start.
    engine.ReleaseAudio();
    ASSERT_EQ(LivelibConnectOn(engine.handle()), 0);
    EXPECT_TRUE(server.WaitForMount("/again", setup.title, 15000)) << server.Status();

    const std::string wav = dir.File("again.wav");
    ASSERT_TRUE(st::ListenToMount(dir, server.port(), "/again", 2.0, wav)) << server.Log();
    zt::AudioData heard;
    ASSERT_TRUE(zt::ReadAudioFile(wav, &heard));
    // One second is the least that still leaves half a second to measure after the skip.
    ASSERT_GE(heard.frames, static_cast<size_t>(heard.rate));
    const size_t skip = static_cast<size_t>(heard.rate) / 2;
    const float* x = heard.samples.data() + skip * heard.channels;
    const size_t frames = heard.frames - skip;
    EXPECT_NEAR(zt::DominantFrequency(x, frames, heard.channels, 0, heard.rate), 1000.0, 2.0);
    EXPECT_NEAR(zt::GoertzelDbfs(x, frames, heard.channels, 0, heard.rate, 1000.0), kLevel, 2.0);
}

// ---- SRT ----

class EngineSrt : public testing::Test {
protected:
    void SetUp() override {
        if (!zt::PeerProcess::ProgramAvailable("srt-live-transmit")) GTEST_SKIP() << "no srt-live-transmit";
    }
    // The peer reads from `in` and writes to `out`. Automatic reconnecting is switched off with
    // "-a no", so a broken link stays broken and the tests decide when a new call is made.
    bool StartTransmit(zt::PeerProcess& p, const std::string& in, const std::string& out) {
        return p.Start({"srt-live-transmit", "-a", "no", "-ll", "error", in, out}, dir.path());
    }
    // Protocol 42 calls and 43 listens in these tests. Only the caller feeds its capture path, so
    // what a listener records came from the far end.
    static st::EngineSetup Srt(int protocol, const std::string& server, int codec = 0) {
        st::EngineSetup s;
        s.protocol = protocol;
        s.codec = codec;
        s.bitrate = 192000;
        s.server = server;
        s.feed = protocol == 42;
        return s;
    }
    zt::TempDir dir;
};

TEST_F(EngineSrt, CallerThroughSrtLiveTransmitToAPlainRtpEngine) {
    constexpr double kTone = 1000.0;
    // Two ports, because the peer sits in the middle: it takes the SRT call on the first and
    // passes the packets on as plain UDP to the second, where the receiver listens.
    const int srtPort = zt::FreeUdpPort();
    const int udpPort = zt::FreeUdpPort();
    zt::EndpointOptions o;
    o.codec = 0;
    o.bitrate = 192000;
    o.jitter = 40;
    o.direct = false;
    zt::EngineEndpoint receiver;
    ASSERT_TRUE(receiver.Start(o, udpPort, 0, nullptr)) << receiver.error();
    zt::PeerProcess peer;
    ASSERT_TRUE(StartTransmit(peer, "srt://:" + std::to_string(srtPort),
                              "udp://127.0.0.1:" + std::to_string(udpPort)));
    // The caller connects once, inside Start, and does not try again, so the peer must hold its
    // port by then.
    ASSERT_TRUE(peer.WaitForUdpBound(srtPort, std::chrono::seconds(5))) << peer.Output();

    st::EngineRunner caller;
    ASSERT_TRUE(caller.Start(Srt(42, "127.0.0.1:" + std::to_string(srtPort)), st::ToneSource(kTone, kLevel)));
    ASSERT_EQ(caller.connectResult(), 0) << peer.Output();
    EXPECT_EQ(caller.PollEvent(), 1);
    ExpectTone(TailOnceSounding(receiver, 0, 1.5), kTone, kLevel, "plain RTP engine");
    EXPECT_EQ(SrtTransportOversized(caller.engine()->srt), 0u);
    caller.Stop();
    receiver.Stop();
}

TEST_F(EngineSrt, SrtLiveTransmitCallersIntoAnEngineListener) {
    const int srtPort = zt::FreeUdpPort();
    st::EngineRunner listener;
    ASSERT_TRUE(listener.Start(Srt(43, "any:" + std::to_string(srtPort)), nullptr));
    // For a listener, 0 means that it is listening. Whether a caller is there is told by
    // PollEvent, which stays 0 until one comes.
    ASSERT_EQ(listener.connectResult(), 0);
    EXPECT_EQ(listener.PollEvent(), 0);   // nobody called yet

    // A plain-RTP engine feeds srt-live-transmit, which calls our listener. The
    // first caller is killed; the listener reports the break and takes the next.
    const double tones[2] = {1000.0, 1500.0};
    for (int round = 0; round < 2; ++round) {
        // A fresh port per round, so the second peer does not depend on the killed one's port
        // being released.
        const int udpPort = zt::FreeUdpPort();
        zt::PeerProcess peer;
        ASSERT_TRUE(StartTransmit(peer, "udp://127.0.0.1:" + std::to_string(udpPort),
                                  "srt://127.0.0.1:" + std::to_string(srtPort)));
        ASSERT_TRUE(peer.WaitForUdpBound(udpPort, std::chrono::seconds(5))) << peer.Output();
        zt::EndpointOptions o;
        o.codec = 0;
        o.bitrate = 192000;
        o.direct = false;
        zt::EngineEndpoint source;
        // Taken before the source starts. In round 1 the recording still holds the 1000 Hz of
        // round 0, and the search for the 1500 Hz tone must begin after it.
        const size_t from = listener.Received().size();
        ASSERT_TRUE(source.Start(o, 0, udpPort, st::ToneSource(tones[round], kLevel))) << source.error();
        EXPECT_TRUE(WaitFor([&] { return listener.PollEvent() == 1; }, std::chrono::seconds(5)))
            << "round " << round << "\n"
            << peer.Output();
        ExpectTone(TailOnceSounding(listener, from, 1.5), tones[round], kLevel,
                   "round " + std::to_string(round));
        source.Stop();
        // The two rounds end the call in different ways. The count of breaks adds up over the
        // test, so round 0 waits for 1 and round 1 for 2.
        if (round == 0) {
            kill(peer.pid(), SIGKILL);
            // Without a shutdown message the break shows after SRT's peer idle time (5 s).
            EXPECT_TRUE(WaitFor([&] { return listener.brokenStreams() == 1; }, std::chrono::seconds(10)));
        } else {
            peer.Stop();   // a clean hang-up shows at once
            EXPECT_TRUE(WaitFor([&] { return listener.brokenStreams() == 2; }, std::chrono::seconds(2)));
        }
        // After a break the listener must be back in its waiting state, or the next round's wait
        // for 1 would be met by the old call.
        EXPECT_EQ(listener.PollEvent(), 0);
        peer.Stop();
    }
    EXPECT_EQ(listener.brokenStreams(), 2);
}

TEST_F(EngineSrt, EngineToEngineOneCallerAtATime) {
    const int srtPort = zt::FreeUdpPort();
    const std::string to = "127.0.0.1:" + std::to_string(srtPort);
    st::EngineRunner listener;
    ASSERT_TRUE(listener.Start(Srt(43, "0.0.0.0:" + std::to_string(srtPort)), nullptr));
    ASSERT_EQ(listener.connectResult(), 0);

    // Held by pointer so that it can be destroyed in mid-test: the next caller needs the MP2
    // encoder, which one runner at a time may use.
    auto first = std::make_unique<st::EngineRunner>();
    ASSERT_TRUE(first->Start(Srt(42, to), st::ToneSource(440.0, kLevel)));
    ASSERT_EQ(first->connectResult(), 0);
    EXPECT_EQ(first->PollEvent(), 1);
    EXPECT_TRUE(WaitFor([&] { return listener.PollEvent() == 1; }, std::chrono::seconds(3)));
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // A second caller while the stream runs is turned away; the stream goes on.
    // (L16 keeps it off the MP2 encoder, which the first caller holds.)
    {
        st::EngineSetup second = Srt(42, to, 10);
        second.feed = false;
        st::EngineRunner intruder;
        ASSERT_TRUE(intruder.Start(second, nullptr));
        // Start still returns true for a refused call; the refusal shows only in the connect
        // result, 1 here against 0 for the accepted caller.
        EXPECT_EQ(intruder.connectResult(), 1);
        EXPECT_EQ(intruder.PollEvent(), 0);
    }
    // Drops what was played before and during the second call, so the tone below proves that the
    // first stream went on after it.
    listener.ClearReceived();
    ExpectTone(TailOnceSounding(listener, 0, 1.4), 440.0, kLevel, "first caller");
    EXPECT_EQ(listener.brokenStreams(), 0);
    const NetStatistics stats = listener.Statistics();
    EXPECT_EQ(stats.lostPackets, 0);
    EXPECT_EQ(stats.sequenceErrors, 0);

    // The caller hangs up: the listener sees the stream break, then takes the next.
    first->Stop();
    // Stop has already hung up; destroying the runner as well makes sure nothing of it is left
    // when the next one is set up.
    first.reset();
    EXPECT_TRUE(WaitFor([&] { return listener.brokenStreams() == 1; }, std::chrono::seconds(3)));
    EXPECT_EQ(listener.PollEvent(), 0);
    // Everything up to here belongs to the 440 Hz caller, so the search for the 2000 Hz onset
    // starts behind it.
    const size_t beforeNext = listener.Received().size();
    st::EngineRunner next;
    ASSERT_TRUE(next.Start(Srt(42, to), st::ToneSource(2000.0, kLevel)));
    ASSERT_EQ(next.connectResult(), 0);
    EXPECT_TRUE(WaitFor([&] { return listener.PollEvent() == 1; }, std::chrono::seconds(3)));
    ExpectTone(TailOnceSounding(listener, beforeNext, 1.4), 2000.0, kLevel, "next caller");
    EXPECT_EQ(listener.Statistics().lostPackets, 0) << "the new caller's sequence counted as losses";

    // The listener goes away: the caller's flag drops.
    listener.Stop();
    EXPECT_TRUE(WaitFor([&] { return next.PollEvent() == 0; }, std::chrono::seconds(3)));
}

// Hangs up and calls again on the same handle, without Reconfigure and without stopping the
// runner's threads. The listener's read loop resets its receiver at the break, which readies it
// for the second stream.
TEST_F(EngineSrt, CallerHangsUpAndCallsAgainWithoutANewConfiguration) {
    const int srtPort = zt::FreeUdpPort();
    st::EngineRunner listener;
    ASSERT_TRUE(listener.Start(Srt(43, "0.0.0.0:" + std::to_string(srtPort)), nullptr));
    st::EngineRunner caller;
    ASSERT_TRUE(caller.Start(Srt(42, "127.0.0.1:" + std::to_string(srtPort)), st::ToneSource(660.0, kLevel)));
    ASSERT_EQ(caller.connectResult(), 0);
    EXPECT_TRUE(WaitFor([&] { return listener.PollEvent() == 1; }, std::chrono::seconds(3)));

    LivelibConnectOff(caller.handle());
    // The caller's own flag drops at once, as it hung up itself; the listener needs the wait below
    // to learn of it.
    EXPECT_EQ(caller.PollEvent(), 0);
    EXPECT_TRUE(WaitFor([&] { return listener.brokenStreams() == 1; }, std::chrono::seconds(3)));
    const size_t beforeAgain = listener.Received().size();
    EXPECT_EQ(LivelibConnectOn(caller.handle()), 0);
    EXPECT_EQ(caller.PollEvent(), 1);
    EXPECT_TRUE(WaitFor([&] { return listener.PollEvent() == 1; }, std::chrono::seconds(3)));
    ExpectTone(TailOnceSounding(listener, beforeAgain, 1.4), 660.0, kLevel, "after calling again");
}

TEST_F(EngineSrt, CallerWithNobodyListeningFailsWithinTheConnectTimeout) {
    const int srtPort = zt::FreeUdpPort();
    st::EngineSetup setup = Srt(42, "127.0.0.1:" + std::to_string(srtPort), 10);
    setup.feed = false;
    // Started before Start, so the 6 s also cover setting up the engine, not the connect alone.
    const auto start = Clock::now();
    st::EngineRunner caller;
    ASSERT_TRUE(caller.Start(setup, nullptr));
    // 1 shows that the connect was tried and failed. The initial -100 would mean that Start never
    // got that far.
    EXPECT_EQ(caller.connectResult(), 1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(6));
    EXPECT_EQ(caller.PollEvent(), 0);
}

struct SrtCodecCase {
    const char* name;
    int codec;
    int bitrate;
    int channels;
};

// EngineSrt is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in the test base class a second time. The check for the peer program
// in SetUp is inherited and applies here too.
class EngineSrtCodec : public EngineSrt, public testing::WithParamInterface<SrtCodecCase> {};

// Each codec's RTP packets, as one SRT message each, decode on the far engine,
// whose own station says MP2 stereo: the listener plays what the caller sends.
TEST_P(EngineSrtCodec, ToneCrossesEngineToEngine) {
    const SrtCodecCase& c = GetParam();
    constexpr double kTone = 1000.0;
    const int srtPort = zt::FreeUdpPort();
    st::EngineRunner listener;
    // The listener keeps the helper's defaults, codec 0 and two channels, in every case. It has to
    // learn the real format from the stream.
    ASSERT_TRUE(listener.Start(Srt(43, "0.0.0.0:" + std::to_string(srtPort)), nullptr));
    st::EngineSetup out = Srt(42, "127.0.0.1:" + std::to_string(srtPort), c.codec);
    out.bitrate = c.bitrate;
    out.channels = c.channels;
    st::EngineRunner caller;
    ASSERT_TRUE(caller.Start(out, st::ToneSource(kTone, kLevel)));
    ASSERT_EQ(caller.connectResult(), 0);
    // Both output channels are checked even for the mono case, so a mono stream must be played on
    // left and right alike.
    ExpectTone(TailOnceSounding(listener, 0, 1.5), kTone, kLevel, c.name);
    EXPECT_EQ(SrtTransportOversized(caller.engine()->srt), 0u);
    EXPECT_EQ(listener.Statistics().lostPackets, 0);
    // The receive codec must have followed the caller: 10 in the L16 case, for instance, although
    // the listener was configured with 0.
    EXPECT_EQ(listener.engine()->config->receiveCodec, c.codec);
}

// The linear formats need their exact bitrate: 48000 * 16 * 2 = 1536000 for L16 and 48000 * 24 * 2
// = 2304000 for L24.
INSTANTIATE_TEST_SUITE_P(
    Codecs, EngineSrtCodec,
    testing::Values(SrtCodecCase{"Mp2", 0, 192000, 2}, SrtCodecCase{"L16", 10, 1536000, 2},
                    SrtCodecCase{"L24", 23, 2304000, 2}, SrtCodecCase{"AacLc", 25, 128000, 2},
                    SrtCodecCase{"AacHe", 3, 64000, 2}, SrtCodecCase{"Opus", 22, 128000, 2},
                    SrtCodecCase{"G722Mono", 9, 64000, 1}),
    [](const testing::TestParamInfo<SrtCodecCase>& info) { return std::string(info.param.name); });

}   // namespace
