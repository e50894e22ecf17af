// Calls of CLiveLib against peers in other processes: protocol 32 between two
// stations, SRT through srt-live-transmit, the own protocol through the test
// rendezvous server, and the bad stations that only a real engine shows (a codec
// nobody knows, a registrar that refuses the connection).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "build_paths.h"
#include "call_control_station.h"
#include "clivelib.h"
#include "ports.h"
#include "process.h"
#include "station_heard.h"
#include "tempdir.h"
#include "tone.h"
#include "udp_probe.h"

namespace {

using namespace std::chrono_literals;
using zbt::Codes;
using zbt::Emitted;

// One station in this process; its audio device is played by Device(), paced by the
// wall clock so that the engine sees blocks at the device's rate.
struct Station : zbt::CallControlStation {
    std::vector<int32_t> heard;   // the engine's output, 48 kHz stereo
    int64_t fed = 0;
    QElapsedTimer clock;

    // The blocks due since the last call: a tone in (sent while live), the output kept.
    void Device(double toneHz) {
        if (!clock.isValid()) clock.start();
        const int rate = lib.settings.inputRate > 0 ? lib.settings.inputRate : 48000;
        const zt::BlockTone tone{rate, -12.0, toneHz};
        std::vector<int32_t> in(480 * 2);
        std::vector<int32_t> out(480 * 2);
        while (fed * 1000 < clock.elapsed() * rate) {
            zt::FillTone(tone, in.data(), 480, 2, fed);
            fed += 480;
            if (!zbt::HandOverBlock(lib, in.data(), out.data(), 480, lib.live.load())) continue;
            heard.insert(heard.end(), out.begin(), out.end());
        }
    }
    // Level of freq in the last second of output.
    double HeardDb(double freq) const {
        if (heard.size() < 48000 * 2) return -200.0;
        const std::vector<int32_t> last(heard.end() - 48000 * 2, heard.end());
        const std::vector<float> x = zt::FromInt32(last);
        return zt::GoertzelDbfs(x.data(), 48000, 2, 0, 48000, freq);
    }
    // One tick of the live panel's poll timer, the device running after it.
    void Tick(double toneHz) {
        lib.PollEngine();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (toneHz > 0.0) Device(toneHz);
    }
    template <typename Done>
    bool PollUntil(Done done, int timeoutMs, double toneHz = 0.0) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            Tick(toneHz);
            if (done()) return true;
            QThread::msleep(10);
        }
        return done();
    }
};

// ---- protocol 32 between two processes ----

// Each station on its own loopback address, both on the same port, as two studios
// on two hosts would be: the engine sends from the port it receives on.
TEST(CallRtpProcesses, L16At44100BothWaysAndDisconnect) {
    zt::TempDir dir;
    const int port = zt::FreeUdpPortPair();
    ASSERT_GT(port, 0);
    const std::string nearAddress = "127.0.0.2";
    const std::string farAddress = "127.0.0.3";
    zt::PeerProcess far;
    ASSERT_TRUE(far.Start({zt::paths::kCallStation, "32", nearAddress + ":" + std::to_string(port), "", "",
                           "--rate=44100", "--bind=" + farAddress, "--live", "--tone=1000", "--listen=440"},
                          dir.path()))
        << far.Error();
    ASSERT_TRUE(far.WaitForLine("live ''", 10s)) << far.Output();
    EXPECT_TRUE(far.WaitForLine("state 10", 5s)) << far.Output();

    Station s;
    s.Use(ProtoRtp, CodecL16, 44100, 2, farAddress + ":" + std::to_string(port));
    s.lib.bindAddressIPv4 = QHostAddress(QString::fromStdString(nearAddress));
    s.lib.SetPollInterval(100);
    ASSERT_EQ(s.lib.Connect(true).toStdString(), "");
    EXPECT_EQ(s.lib.callState.load(), StateStreaming);
    EXPECT_TRUE(s.Has(2));
    EXPECT_TRUE(s.Has(50));
    ASSERT_EQ(s.lib.sockets.size(), 1);
    EXPECT_EQ(s.lib.sockets[0]->socket->localPort(), port);
    EXPECT_EQ(s.lib.MicOnOff(true).toStdString(), "");
    EXPECT_TRUE(s.Has(4));

    // Both tones cross: 440 Hz from here is heard there, 1 kHz from there here.
    EXPECT_TRUE(
        s.PollUntil([&] { return s.HeardDb(1000.0) > -30.0 && zt::LastHeard(far) > -30.0; }, 15000, 440.0))
        << "here " << s.HeardDb(1000.0) << " there " << zt::LastHeard(far) << "\n"
        << far.Output();
    EXPECT_LT(s.HeardDb(440.0), s.HeardDb(1000.0) - 20.0);

    s.calls.clear();
    EXPECT_EQ(s.lib.Connect(false).toStdString(), "");
    EXPECT_EQ(s.lib.callState.load(), StateIdle);
    EXPECT_TRUE(s.Has(51));
    EXPECT_TRUE(s.lib.sockets.isEmpty());
    // Nothing reaches the far station any more: what it hears falls silent.
    const size_t lines = far.Output().size();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 6000 && !(far.Output().size() > lines && zt::LastHeard(far) < -60.0))
        QThread::msleep(100);
    EXPECT_LT(zt::LastHeard(far), -60.0) << far.Output();
    far.Stop();
}

// ---- SRT ----

class CallSrt : public testing::Test {
protected:
    void SetUp() override {
        if (!zt::PeerProcess::ProgramAvailable("srt-live-transmit")) GTEST_SKIP() << "no srt-live-transmit";
    }
    bool StartTransmit(const std::string& in, const std::string& out) {
        return transmit.Start({"srt-live-transmit", "-a", "no", "-ll", "error", in, out}, dir.path());
    }
    zt::TempDir dir;
    zt::PeerProcess transmit;
};

// A sending station calls srt-live-transmit, which hands the RTP packets out as UDP:
// the MPEG frames in them decode (ffmpeg) to the tone; the disconnect closes the SRT
// connection.
TEST_F(CallSrt, SendingStationThroughSrtLiveTransmit) {
    if (!zt::PeerProcess::ProgramAvailable("ffmpeg")) GTEST_SKIP() << "no ffmpeg";
    const int srtPort = zt::FreeUdpPort();
    zt::UdpProbe sink;
    ASSERT_TRUE(sink.Bind("127.0.0.1"));
    ASSERT_TRUE(
        StartTransmit("srt://:" + std::to_string(srtPort), "udp://127.0.0.1:" + std::to_string(sink.port())));
    ASSERT_TRUE(transmit.WaitForUdpBound(srtPort, 5s)) << transmit.Output();

    Station s;
    s.UseSrtMp2Sender(srtPort);
    ASSERT_EQ(s.lib.Connect(true).toStdString(), "") << transmit.Output();
    EXPECT_EQ(s.lib.callState.load(), StateStreaming);
    EXPECT_TRUE(s.Has(2));
    EXPECT_EQ(s.lib.MicOnOff(true).toStdString(), "");

    // Payload type 14: a 4-byte MPEG payload header, then the frames.
    std::string frames;
    int packets = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && packets < 200) {
        s.Tick(1000.0);
        zt::ProbeDatagram d;
        while (sink.Receive(&d, 0)) {
            if (d.data.size() < 16 || (d.data[0] >> 6) != 2 || (d.data[1] & 0x7F) != 14) continue;
            size_t start = 12 + 4 * (d.data[0] & 0x0F);
            if (d.data[0] & 0x10) start += 4 + 4 * ((d.data[start + 2] << 8) | d.data[start + 3]);
            start += 4;
            if (start < d.data.size())
                frames.append(reinterpret_cast<const char*>(d.data.data() + start), d.data.size() - start);
            ++packets;
        }
        QThread::msleep(10);
    }
    ASSERT_GE(packets, 100) << Codes(s.calls) << transmit.Output();
    EXPECT_FALSE(s.Has(21));
    const std::string mp2 = dir.File("sent.mp2");
    const std::string wav = dir.File("sent.wav");
    {
        FILE* f = std::fopen(mp2.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(frames.data(), 1, frames.size(), f);
        std::fclose(f);
    }
    zt::PeerProcess decode;
    ASSERT_TRUE(decode.Start({"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "mp3", "-i", mp2, "-y", wav},
                             dir.path()));
    ASSERT_TRUE(decode.WaitForExit(30s)) << decode.Output();
    zt::AudioData audio;
    ASSERT_TRUE(zt::ReadAudioFile(wav, &audio)) << decode.Output();
    ASSERT_GT(audio.frames, 48000u);
    // The first frames carry the coder's start-up; the last second is the tone.
    const float* tail = audio.samples.data() + (audio.frames - 48000) * audio.channels;
    EXPECT_GT(zt::GoertzelDbfs(tail, 48000, audio.channels, 0, audio.rate, 1000.0), -20.0);

    s.calls.clear();
    EXPECT_EQ(s.lib.Connect(false).toStdString(), "");
    EXPECT_EQ(s.lib.callState.load(), StateIdle);
    EXPECT_TRUE(s.Has(51));
    // With -a no srt-live-transmit ends when its caller closes.
    EXPECT_TRUE(transmit.WaitForExit(10s)) << transmit.Output();
}

// A second station's SRT call relayed by srt-live-transmit to a listening station
// here: it waits at 9, streams at 10 with the far station's tone in its output.
TEST_F(CallSrt, ListeningStationHearsAStationRelayedBySrtLiveTransmit) {
    const int listenPort = zt::FreeUdpPort();
    const int relayPort = zt::FreeUdpPort();
    Station s;
    s.Use(ProtoSrtReceive, CodecL16, 48000, 2, "any:" + std::to_string(listenPort));
    s.lib.SetPollInterval(100);
    ASSERT_EQ(s.lib.Connect(true).toStdString(), "");
    EXPECT_EQ(s.lib.callState.load(), StateConnected);
    EXPECT_TRUE(s.Has(2));

    ASSERT_TRUE(StartTransmit("srt://:" + std::to_string(relayPort),
                              "srt://127.0.0.1:" + std::to_string(listenPort)));
    ASSERT_TRUE(transmit.WaitForUdpBound(relayPort, 5s)) << transmit.Output();
    zt::PeerProcess far;
    ASSERT_TRUE(far.Start({zt::paths::kCallStation, "42", "127.0.0.1:" + std::to_string(relayPort), "", "",
                           "--codec=0", "--live", "--tone=1000"},
                          dir.path()))
        << far.Error();
    EXPECT_TRUE(s.PollUntil(
        [&] { return s.lib.callState.load() == StateStreaming && s.HeardDb(1000.0) > -30.0; }, 15000, 440.0))
        << s.HeardDb(1000.0) << "\n"
        << Codes(s.calls) << far.Output() << transmit.Output();
    far.Stop();
    s.lib.Connect(false);
    EXPECT_EQ(s.lib.callState.load(), StateIdle);
}

// ---- the own protocol through the test rendezvous server ----

// The server must sit on the protocol's fixed port; a loopback address of its own
// keeps it clear of anything else on the machine.
struct Rendezvous {
    zt::TempDir dir;
    zt::PeerProcess process;
    std::string address;
    bool Start() {
        for (int i = 0; i < 8; ++i) {
            address = "127.0.37." + std::to_string(2 + (getpid() + i * 37) % 250);
            if (process.Start({zt::paths::kRendezvous, address, "5052"}, dir.path()) &&
                process.WaitForLine("ready", 5s))
                return true;
            process.Stop();
        }
        return false;
    }
};

// Two stations with product accounts 1001 and 1002 in two processes: each connects
// to the server (state 3), goes live (5), the server pairs them and relays; each hears
// the other's tone. When this one leaves, the server's stop packet reaches the far
// station as code 0.
TEST(CallOwnProtocol, TwoStationsPairedByTheRendezvousServer) {
    Rendezvous server;
    ASSERT_TRUE(server.Start()) << server.process.Output();
    zt::PeerProcess far;
    ASSERT_TRUE(
        far.Start({zt::paths::kCallStation, "37", "far", "1002", "pw", "--rendezvous=" + server.address,
                   "--codec=0", "--live", "--tone=1000", "--listen=440"},
                  server.dir.path()))
        << far.Error();
    ASSERT_TRUE(far.WaitForLine("live ''", 10s)) << far.Output();
    EXPECT_NE(far.Output().find("code 2 "), std::string::npos) << far.Output();
    EXPECT_TRUE(far.WaitForLine("state 5", 5s)) << far.Output();
    EXPECT_TRUE(server.process.WaitForLine("station 1002", 5s)) << server.process.Output();

    Station s;
    s.Use(ProtoZenu, CodecMp2, 48000, 2, "far");
    s.lib.profile.bitrate = s.lib.settings.bitrate = 192000;
    s.lib.SetZenuUser("1001", "pw", "Desk");
    s.lib.rendezvousServer = QString::fromStdString(server.address);
    s.lib.SetPollInterval(100);
    ASSERT_EQ(s.lib.Connect(true).toStdString(), "");
    EXPECT_EQ(s.lib.callState.load(), StateRegistered);
    EXPECT_EQ(s.calls, (Emitted{{"", 2}}));
    ASSERT_FALSE(s.lib.sockets.isEmpty());
    EXPECT_EQ(s.lib.sockets[0]->destinations[0]->port, 5052);
    EXPECT_EQ(s.lib.MicOnOff(true).toStdString(), "");
    EXPECT_TRUE(s.lib.live.load());
    EXPECT_EQ(s.lib.callState.load(), StateCalling);

    EXPECT_TRUE(
        s.PollUntil([&] { return s.HeardDb(1000.0) > -30.0 && zt::LastHeard(far) > -30.0; }, 15000, 440.0))
        << "here " << s.HeardDb(1000.0) << " there " << zt::LastHeard(far) << "\n"
        << far.Output() << server.process.Output();
    EXPECT_NE(server.process.Output().find("paired 1001 1002"), std::string::npos) << server.process.Output();

    // Microphone off ends the call but keeps the server connection.
    EXPECT_EQ(s.lib.MicOnOff(false).toStdString(), "");
    EXPECT_EQ(s.lib.callState.load(), StateRegistered);
    EXPECT_FALSE(s.lib.live.load());
    EXPECT_FALSE(s.lib.sockets.isEmpty());

    s.calls.clear();
    EXPECT_EQ(s.lib.Connect(false).toStdString(), "");
    EXPECT_EQ(s.lib.callState.load(), StateIdle);
    EXPECT_TRUE(s.Has(51));
    EXPECT_TRUE(s.lib.sockets.isEmpty());
    EXPECT_TRUE(server.process.WaitForLine("left 1001", 5s)) << server.process.Output();
    EXPECT_TRUE(far.WaitForLine("code 0 ", 5s)) << far.Output();
    far.Stop();
}

// ---- repeated connects ----

// Fifty connect/disconnect cycles per protocol family leave no socket and no thread
// behind: the own protocol's sockets on every local address, a SIP session without
// account, an SRT listener.
TEST(ConnectCyclesPeers, FiftyCyclesPerFamilyLeaveNothingBehind) {
    Rendezvous server;
    ASSERT_TRUE(server.Start()) << server.process.Output();
    struct Case {
        const char* name;
        int protocol;
        int codec;
        std::string server;
        int state;
    } cases[] = {
        {"own protocol", ProtoZenu, CodecMp2, "x", StateRegistered},
        {"sip without account", ProtoNacip, CodecL16, "bob@127.0.0.1:" + std::to_string(zt::FreeUdpPort()),
         StateRegistered},
        {"srt listener", ProtoSrtReceive, CodecMp2, "any:" + std::to_string(zt::FreeUdpPort()),
         StateConnected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Station s;
        s.Use(c.protocol, c.codec, 48000, 2, c.server);
        s.lib.SetZenuUser("1001", "pw", "Desk");
        s.lib.rendezvousServer = QString::fromStdString(server.address);
        ASSERT_NO_FATAL_FAILURE(zbt::ExpectCyclesLeaveNothing(s.lib, c.state));
    }
}

// ---- bad stations on the real engine ----

// A registrar port where nothing listens: connect returns at once, the countdown runs
// on the poll ticks and its end is the failure; with IPv6 on it first asks the live
// panel to retry without IPv6 (and switches IPv6 off).
TEST(ConnectBadInputPeers, RefusedRegistrar) {
    struct Case {
        const char* name;
        int ipv6;
        std::vector<int> codes;   // the codes after the register was sent
    } cases[] = {
        {"IPv6 off", 0, {182}},
        {"IPv6 on", 1, {180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int closed = zt::FreeUdpPort();
        Station s;
        s.Use(ProtoNacip, CodecL16, 48000, 2, "bob@127.0.0.1:" + std::to_string(closed));
        std::snprintf(s.lib.profile.user, sizeof s.lib.profile.user, "alice");
        std::snprintf(s.lib.profile.password, sizeof s.lib.profile.password, "pw");
        s.lib.enableIPv6 = c.ipv6;
        s.lib.registerAttempts = 3;
        s.lib.SetPollInterval(100);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(s.lib.Connect(true).toStdString(), "");
        EXPECT_LT(t.elapsed(), 3000);
        EXPECT_EQ(s.lib.callState.load(), StateRegistering);
        ASSERT_TRUE(s.PollUntil([&] { return s.Has(c.codes.front()); }, 12000)) << Codes(s.calls);
        std::vector<int> after;
        bool sent = false;
        for (const auto& e : s.calls) {
            if (sent && e.second != 110) after.push_back(e.second);
            if (e.second == 201) sent = true;
        }
        EXPECT_EQ(after, c.codes) << Codes(s.calls);
        EXPECT_EQ(s.calls.back(), (std::pair<std::string, int>{"", 110}));
        EXPECT_EQ(s.lib.enableIPv6, 0);
        EXPECT_FALSE(s.Has(2));
        EXPECT_EQ(s.lib.callState.load(), StateRegistering);
        s.lib.Connect(false);
        EXPECT_EQ(s.lib.callState.load(), StateIdle);
    }
}

// A station whose codec the catalogue does not know (an imported station file
// stores 255 for a codec name it cannot read).
TEST(ConnectBadInputPeers, UnknownCodec) {
    struct Case {
        const char* name;
        int protocol;
        int codec;
        const char* server;
        const char* text;
        int state;
    } cases[] = {
        {"rtp 255", ProtoRtp, 255, "127.0.0.1:5004", "Connect error: -1", StateIdle},
        {"rtp 40", ProtoRtp, 40, "127.0.0.1:5004", "Connect error: -1", StateIdle},
        {"sip 255", ProtoNacip, 255, "bob@127.0.0.1", "Connect error: -1", StateIdle},
        {"icecast 255", ProtoIcecast, 255, "127.0.0.1:8000/live", "Connect error: -1", StateIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Station s;
        s.Use(c.protocol, c.codec, 48000, 2, c.server);
        EXPECT_EQ(s.lib.Connect(true).toStdString(), c.text) << Codes(s.calls);
        EXPECT_EQ(s.lib.callState.load(), c.state);
        EXPECT_TRUE(s.lib.sockets.isEmpty());
        s.lib.Connect(false);
        EXPECT_EQ(s.lib.callState.load(), StateIdle);
    }
}

}   // namespace
