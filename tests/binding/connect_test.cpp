// Connect, microphone and hang-up of CLiveLib on the real engine: protocol 32 to a
// UDP peer on loopback (the tone measured there), SIP registration through kamailio,
// and the error texts of bad stations.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <signal.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "baresip_folder.h"
#include "build_paths.h"
#include "call_control_station.h"
#include "clivelib.h"
#include "kamailio_fixture.h"
#include "ports.h"
#include "tempdir.h"
#include "tone.h"
#include "udp_probe.h"

namespace {

using zbt::Codes;
using zbt::Emitted;

// Call control only: the audio devices are not part of these tests.
struct Station : zbt::CallControlStation {
    // The station's own account (the engine takes it over the default user's).
    void Account(const char* user, const char* password) {
        std::snprintf(lib.profile.user, sizeof lib.profile.user, "%s", user);
        std::snprintf(lib.profile.password, sizeof lib.profile.password, "%s", password);
    }
    // Ticks of the live panel's poll timer with the event loop running between.
    template <typename Done>
    bool PollUntil(Done done, int timeoutMs) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            lib.PollEngine();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (done()) return true;
            QThread::msleep(lib.pollIntervalMs > 20 ? 20 : lib.pollIntervalMs);
        }
        return done();
    }
};

TEST(ConnectRtp, L16ToAUdpPeerCarriesTheToneAndDisconnectsClean) {
    zt::UdpProbe peer;
    ASSERT_TRUE(peer.Bind("127.0.0.1"));
    Station s;
    s.Use(ProtoRtp, CodecL16, 44100, 2, "127.0.0.1:" + std::to_string(peer.port()));
    s.lib.SetPollInterval(100);
    EXPECT_EQ(s.lib.Connect(true).toStdString(), "");
    EXPECT_EQ(s.lib.callState.load(), StateStreaming);
    EXPECT_TRUE(s.Has(2));
    EXPECT_TRUE(s.Has(50));
    ASSERT_EQ(s.lib.sockets.size(), 1);
    EXPECT_EQ(s.lib.destinationPorts, QList<int>{peer.port()});
    EXPECT_EQ(s.lib.MicOnOff(true).toStdString(), "");
    EXPECT_TRUE(s.lib.live.load());

    // The audio device's part: 1 kHz blocks into the engine, as the capture callback does.
    const int rate = s.lib.settings.inputRate;
    zt::BlockTone tone{rate, -12.0, 1000.0};
    std::vector<int32_t> block(480 * 2);
    std::vector<int16_t> heard;
    int64_t position = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 && heard.size() < 44100 * 2) {
        zt::FillTone(tone, block.data(), 480, 2, position);
        position += 480;
        if (s.lib.EnterHandover()) {
            LivelibEngine* e = s.lib.engine.load();
            LivelibAudioInput(&e, block.data(), 480, true);
            s.lib.LeaveHandover();
        }
        zt::ProbeDatagram d;
        while (peer.Receive(&d, 0)) {
            // RTP header of 12 bytes, then big-endian L16 frames.
            for (size_t i = 12; i + 1 < d.data.size(); i += 2)
                heard.push_back(static_cast<int16_t>((d.data[i] << 8) | d.data[i + 1]));
        }
        QThread::usleep(10000);
    }
    ASSERT_GT(heard.size(), 44100u / 2);
    const std::vector<float> x = zt::FromInt16(heard);
    EXPECT_GT(zt::GoertzelDbfs(x.data(), x.size() / 2, 2, 0, 44100, 1000.0), -20.0);

    s.calls.clear();
    EXPECT_EQ(s.lib.Connect(false).toStdString(), "");
    EXPECT_EQ(s.lib.callState.load(), StateIdle);
    EXPECT_TRUE(s.Has(51));
    EXPECT_TRUE(s.lib.sockets.isEmpty());
}

TEST(ConnectRtp, VideoStationSendsVideoTwoPortsAbove) {
    Station s;
    s.Use(ProtoAvRtp, CodecL16, 48000, 2, "127.0.0.1:6000");
    EXPECT_EQ(s.lib.Connect(true).toStdString(), "");
    ASSERT_EQ(s.lib.videoSockets.size(), 1);
    EXPECT_EQ(s.lib.videoSockets[0]->destinations[0]->port, 6002);
    EXPECT_GE(
        s.lib.videoSockets[0]->socket->socketOption(QAbstractSocket::SendBufferSizeSocketOption).toInt(),
        131072);
    s.lib.Connect(false);
    EXPECT_TRUE(s.lib.videoSockets.isEmpty());
}

TEST(ConnectBadInput, TextsAndStates) {
    struct Case {
        const char* name;
        int protocol;
        const char* server;
        bool station;
        const char* text;
        int state;
    } cases[] = {
        {"empty server", ProtoRtp, "", true,
         "No server address filled in.\nPlease fill in the URL or ip-address at the server field.",
         StateIdle},
        {"unresolvable", ProtoRtp, "no-such-host.invalid:5004", true, "Can not find server: Studio",
         StateConnecting},
        // Not "server not found": the user is told which port is wrong.
        {"port out of range", ProtoRtp, "127.0.0.1:70000", true,
         "The port in \"127.0.0.1:70000\" is outside 0-65535", StateConnecting},
        {"no fallback line", ProtoRtp, "", false, "No fallback line is set.\nPlease choose a station.",
         StateIdle},
        {"sip without account", ProtoNacip, "studio@127.0.0.1", true, "", StateRegistered},
        {"own protocol without account", ProtoZenu, "x", true, "", StateIdle},
        {"unknown protocol", 99, "127.0.0.1:5004", true, "Connect error: -1", StateIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Station s;
        s.Use(c.protocol, CodecL16, 48000, 2, c.server);
        if (!c.station) s.lib.settings.station = nullptr;
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(s.lib.Connect(true).toStdString(), c.text);
        EXPECT_LT(t.elapsed(), 6000);
        EXPECT_EQ(s.lib.callState.load(), c.state);
        if (c.protocol == ProtoZenu) { EXPECT_TRUE(s.lib.sockets.isEmpty()); }
        if (c.protocol == ProtoNacip) { EXPECT_TRUE(s.Has(2)); }
        s.lib.Connect(false);
        EXPECT_EQ(s.lib.callState.load(), StateIdle);
    }
}

TEST(ConnectBadInput, OwnProtocolNeedsTheRendezvousServer) {
    Station s;
    s.Use(ProtoZenu, CodecOpusAudio, 48000, 2, "x");
    s.lib.SetZenuUser("desk1", "pw", "Desk");
    EXPECT_EQ(s.lib.Connect(true).toStdString(), "No rendezvous server is set.");
    EXPECT_TRUE(s.lib.sockets.isEmpty());
}

TEST(ConnectSip, SipProbeSkipsATakenFirstPort) {
    Station s;
    const int first = zt::FreeUdpPortPair();
    ASSERT_GT(first, 0);
    QUdpSocket taken;
    ASSERT_TRUE(taken.bind(QHostAddress::AnyIPv4, static_cast<quint16>(first)));
    s.lib.rtpPorts = {first};
    s.Use(ProtoNacip, CodecL16, 48000, 2, "studio@127.0.0.1");
    EXPECT_EQ(s.lib.Connect(true).toStdString(), "");
    EXPECT_GE(s.lib.rtpPort, first + 2);
    EXPECT_EQ((s.lib.rtpPort - first) % 2, 0);
}

// Fifty connect/disconnect cycles leave no socket and no thread behind.
TEST(ConnectCycles, FiftyCyclesLeaveNoSocketOrThread) {
    zt::UdpProbe peer;
    ASSERT_TRUE(peer.Bind("127.0.0.1"));
    Station s;
    s.Use(ProtoRtp, CodecL16, 44100, 2, "127.0.0.1:" + std::to_string(peer.port()));
    zbt::ExpectCyclesLeaveNothing(s.lib, StateStreaming);
}

class ConnectKamailio : public kamailio_fixture::Registrar {};

TEST_F(ConnectKamailio, RegistersWithDigestThenDisconnects) {
    Station s;
    s.Use(ProtoNacip, CodecL16, 48000, 2, "bob@" + HostPort());
    s.Account("alice", kamailio_fixture::kPassword);
    s.lib.registerAttempts = 3;
    s.lib.SetPollInterval(100);
    EXPECT_EQ(s.lib.Connect(true).toStdString(), "");
    EXPECT_EQ(s.lib.callState.load(), StateRegistering);
    EXPECT_TRUE(s.Has(201));
    ASSERT_TRUE(s.PollUntil([&] { return s.Has(2); }, 8000)) << kam.Output();
    EXPECT_EQ(s.lib.callState.load(), StateRegistered);
    // The countdown display is cleared right before the server is ready.
    for (size_t i = 0; i + 1 < s.calls.size(); ++i)
        if (s.calls[i + 1].second == 2) { EXPECT_EQ(s.calls[i], (std::pair<std::string, int>{"", 110})); }
    EXPECT_NE(Location().find("alice"), std::string::npos);
    s.lib.Connect(false);
    EXPECT_EQ(s.lib.callState.load(), StateIdle);
}

TEST_F(ConnectKamailio, WrongPasswordEndsInAFailureCode) {
    Station s;
    s.Use(ProtoNacip, CodecL16, 48000, 2, "bob@" + HostPort());
    s.Account("alice", "wrong-password");
    s.lib.registerAttempts = 3;
    s.lib.SetPollInterval(100);
    EXPECT_EQ(s.lib.Connect(true).toStdString(), "");
    ASSERT_TRUE(s.PollUntil([&] { return s.Has(3) || s.Has(182) || s.Has(181); }, 20000));
    s.lib.PollEngine();
    EXPECT_FALSE(s.Has(2));
    EXPECT_EQ(s.lib.callState.load(), StateRegistering);
    // kamailio challenges every attempt anew; the countdown's end reports the failure.
    ASSERT_GE(s.calls.size(), 2u);
    EXPECT_EQ(Emitted(s.calls.end() - 2, s.calls.end()), (Emitted{{"", 182}, {"", 110}}));
}

// Outgoing calls to sipp as the called party: the refusals as codes; a busy call stays
// in state 5 for the live panel to hang up.
TEST(CallSipp, RefusalsGiveTheirCodes) {
    using namespace std::chrono_literals;
    if (!zt::PeerProcess::ProgramAvailable("sipp")) GTEST_SKIP() << "sipp not installed";
    struct Case {
        const char* scenario;
        int code;
        int state;
    } cases[] = {
        {"uas_486.xml", 11, StateCalling},
        // A 6xx is a global failure to the engine: the call ends as cancelled.
        {"uas_603.xml", 0, StateRegistered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        zt::TempDir dir;
        const int sippPort = zt::FreeUdpPort();
        ASSERT_GT(sippPort, 0);
        zt::PeerProcess sipp;
        ASSERT_TRUE(sipp.Start(
            {"sipp", "-nostdin", "-sf", std::string(zt::paths::kSipPeersDir) + "/" + c.scenario, "-i",
             "127.0.0.1", "-p", std::to_string(sippPort), "-m", "1", "-timeout", "15s", "-bind_local"},
            dir.path(), {}, dir.path()))
            << sipp.Error();
        ASSERT_TRUE(sipp.WaitForUdpBound(sippPort, 5s));
        Station s;
        s.Use(ProtoNacip, CodecL16, 48000, 2, "bob@127.0.0.1:" + std::to_string(sippPort));
        s.lib.SetPollInterval(100);
        EXPECT_EQ(s.lib.Connect(true).toStdString(), "");
        EXPECT_EQ(s.lib.callState.load(), StateRegistered);
        EXPECT_EQ(s.lib.MicOnOff(true).toStdString(), "");
        EXPECT_EQ(s.lib.callState.load(), StateCalling);
        EXPECT_TRUE(s.Has(25));
        EXPECT_EQ(s.lib.peerName, QStringLiteral("bob"));
        ASSERT_TRUE(s.PollUntil([&] { return s.Has(c.code); }, 8000));
        EXPECT_FALSE(s.Has(50));
        EXPECT_EQ(s.lib.callState.load(), c.state);
        s.calls.clear();
        EXPECT_EQ(s.lib.MicOnOff(false).toStdString(), "");
        EXPECT_EQ(s.lib.callState.load(), StateRegistered);
        EXPECT_TRUE(s.Has(51));
        EXPECT_EQ(s.calls.back(), (std::pair<std::string, int>{"Mic off", 0}));
        EXPECT_FALSE(s.lib.live.load());
        s.lib.Connect(false);
        EXPECT_EQ(s.lib.callState.load(), StateIdle);
        sipp.Stop();
    }
}

// Two stations in two processes through kamailio, digest both ways: the far station
// answers, either side hangs up, and the next call goes through again.
TEST_F(ConnectKamailio, CallAnswerAndHangUpFromEitherSide) {
    using namespace std::chrono_literals;
    const std::string domain = "@" + HostPort();
    zt::PeerProcess far;
    ASSERT_TRUE(far.Start(
        {zt::paths::kCallStation, "34", "alice", "bob" + domain, kamailio_fixture::kPassword, "--answer"},
        dir.path()))
        << far.Error();
    ASSERT_TRUE(far.WaitForLine("code 2 ", 10s)) << far.Output() << kam.Output();

    Station s;
    s.Use(ProtoNacip, CodecL16, 48000, 2, "bob");
    s.Account(("alice" + domain).c_str(), kamailio_fixture::kPassword);
    s.lib.SetPollInterval(100);
    EXPECT_EQ(s.lib.Connect(true).toStdString(), "");
    ASSERT_TRUE(s.PollUntil([&] { return s.Has(2); }, 8000));
    ASSERT_EQ(s.lib.callState.load(), StateRegistered);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        s.calls.clear();
        EXPECT_EQ(s.lib.MicOnOff(true).toStdString(), "");
        EXPECT_EQ(s.lib.callState.load(), StateCalling);
        ASSERT_TRUE(s.PollUntil([&] { return s.Has(50); }, 8000)) << far.Output();
        EXPECT_TRUE(s.Has(5));
        EXPECT_EQ(s.lib.callState.load(), StateStreaming);
        EXPECT_FALSE(s.lib.sockets.isEmpty());
        if (round == 0) {
            EXPECT_EQ(s.lib.MicOnOff(false).toStdString(), "");
            EXPECT_EQ(s.lib.callState.load(), StateRegistered);
            EXPECT_TRUE(far.WaitForLine("code 101 ", 5s)) << far.Output();
        } else {
            ::kill(far.pid(), SIGUSR1);
            ASSERT_TRUE(s.PollUntil([&] { return s.Has(101); }, 5000)) << far.Output();
            EXPECT_EQ(s.lib.callState.load(), StateRegistered);
            EXPECT_EQ(s.lib.MicOnOff(false).toStdString(), "");
        }
    }
    s.lib.Connect(false);
    EXPECT_EQ(s.lib.callState.load(), StateIdle);
    far.Stop();
}

// Two copies of the program on one host through the registrar (the far one in its
// own process), both with the default media port 5004: the second finds it in use and
// steps to the next free one, which its SDP announces, so each hears the other's tone
// (sharing the port, one of them heard nothing).
TEST_F(ConnectKamailio, TwoProgramsWithTheDefaultMediaPortHearEachOther) {
    using namespace std::chrono_literals;
    const std::string domain = "@" + HostPort();
    zt::PeerProcess far;
    ASSERT_TRUE(far.Start({zt::paths::kCallStation, "34", "alice", "bob" + domain,
                           kamailio_fixture::kPassword, "--answer", "--tone=1000", "--listen=440"},
                          dir.path()))
        << far.Error();
    ASSERT_TRUE(far.WaitForLine("code 2 ", 10s)) << far.Output() << kam.Output();

    Station s;
    s.Use(ProtoNacip, CodecL16, 48000, 2, "bob");
    s.Account(("alice" + domain).c_str(), kamailio_fixture::kPassword);
    s.lib.SetPollInterval(100);
    EXPECT_EQ(s.lib.Connect(true).toStdString(), "");
    ASSERT_TRUE(s.PollUntil([&] { return s.Has(2); }, 8000));
    EXPECT_EQ(s.lib.rtpPorts.first(), 5004);
    EXPECT_EQ(s.lib.MicOnOff(true).toStdString(), "");

    // Our audio device's part: blocks due by the wall clock, 440 Hz in while live.
    int64_t fed = 0;
    std::vector<int32_t> heard;
    QElapsedTimer clock;
    clock.start();
    auto device = [&] {
        const zt::BlockTone tone{48000, -12.0, 440.0};
        std::vector<int32_t> in(480 * 2), out(480 * 2);
        while (fed * 1000 < clock.elapsed() * 48000) {
            zt::FillTone(tone, in.data(), 480, 2, fed);
            fed += 480;
            if (zbt::HandOverBlock(s.lib, in.data(), out.data(), 480, s.lib.live.load()))
                heard.insert(heard.end(), out.begin(), out.end());
        }
    };
    auto heardDb = [&](double hz) {
        if (heard.size() < 48000 * 2) return -200.0;
        const std::vector<float> x =
            zt::FromInt32(std::vector<int32_t>(heard.end() - 48000 * 2, heard.end()));
        return zt::GoertzelDbfs(x.data(), 48000, 2, 0, 48000, hz);
    };
    auto farHeard = [&] {
        const std::string out = far.Output();
        const size_t at = out.rfind("heard ");
        return at == std::string::npos ? -200.0 : std::atof(out.c_str() + at + 6);
    };
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000 && !(heardDb(1000.0) > -30.0 && farHeard() > -30.0)) {
        s.lib.PollEngine();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        device();
        QThread::msleep(10);
    }
    EXPECT_EQ(s.lib.callState.load(), StateStreaming) << Codes(s.calls);
    EXPECT_GT(heardDb(1000.0), -30.0) << Codes(s.calls) << far.Output();
    EXPECT_GT(farHeard(), -30.0) << far.Output();
    ASSERT_EQ(s.lib.sockets.size(), 1);
    // The far copy took 5004, unless another program on the machine held it then.
    std::smatch farPort;
    const std::string farOut = far.Output();
    ASSERT_TRUE(std::regex_search(farOut, farPort, std::regex("media port ([0-9]+)"))) << farOut;
    EXPECT_NE(s.lib.sockets[0]->socket->localPort(), std::stoi(farPort[1])) << farOut;

    EXPECT_EQ(s.lib.MicOnOff(false).toStdString(), "");
    s.lib.Connect(false);
    far.Stop();
}

// baresip answering automatically; killed with -9 mid-call, its silence ends the call
// after the no-data time-out, and the next call to a new baresip goes through.
struct Baresip {
    zt::TempDir dir;
    zt::PeerProcess process;
    int sipPort = zt::FreeSipPort();
    bool Start() {
        using namespace std::chrono_literals;
        const int rtp = zt::FreeUdpPortPair();
        const std::string folder = dir.File("baresip");
        zt::BaresipFolder b;
        b.sipPort = sipPort;
        b.rtpPort = rtp;
        b.modules = {"g722", "ausine", "aubridge", "account", "menu"};
        b.account = "<sip:zenu@127.0.0.1>;regint=0;answermode=auto";
        zt::WriteBaresipFolder(folder, b);
        return process.Start({"baresip", "-f", folder, "-n", "127.0.0.1"}, dir.path()) &&
               process.WaitForUdpBound(sipPort, 10s);
    }
};

TEST(CallBaresip, AutoAnswerThenVanishingPeerEndsTheCall) {
    using namespace std::chrono_literals;
    if (!zt::PeerProcess::ProgramAvailable("baresip")) GTEST_SKIP() << "baresip not installed";
    Baresip first;
    ASSERT_TRUE(first.Start()) << first.process.Output();
    Station s;
    s.Use(ProtoNacip, CodecG722, 16000, 1, "zenu@127.0.0.1:" + std::to_string(first.sipPort));
    s.lib.rtpTimeOut = 2;   // seconds without data before the engine says so
    s.lib.audioRunningHook = [] { return true; };
    s.lib.SetPollInterval(100);
    ASSERT_EQ(s.lib.Connect(true).toStdString(), "");
    ASSERT_EQ(s.lib.MicOnOff(true).toStdString(), "");
    // The audio device's part: blocks in and out of the engine between the ticks.
    std::vector<int32_t> block(480 * 2);
    auto device = [&] {
        if (!s.lib.EnterHandover()) return;
        LivelibEngine* e = s.lib.engine.load();
        LivelibAudioOutput(&e, block.data(), 480);
        LivelibAudioInput(&e, block.data(), 480, s.lib.callState.load() > StateConnected);
        s.lib.LeaveHandover();
    };
    auto pollWithDevice = [&](auto done, int ms) {
        return s.PollUntil(
            [&] {
                for (int i = 0; i < 2; ++i) device();
                return done();
            },
            ms);
    };
    ASSERT_TRUE(pollWithDevice([&] { return s.Has(50); }, 8000)) << first.process.Output();
    EXPECT_TRUE(s.Has(5));
    EXPECT_EQ(s.lib.callState.load(), StateStreaming);

    ::kill(first.process.pid(), SIGKILL);
    first.process.Stop(100ms);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(pollWithDevice([&] { return s.Has(20); }, 10000));
    EXPECT_LT(t.elapsed(), 8000);
    // The live panel's answer to code 20: the microphone off, which hangs up.
    EXPECT_EQ(s.lib.MicOnOff(false).toStdString(), "");
    EXPECT_EQ(s.lib.callState.load(), StateRegistered);

    // The same station again: a new baresip on the vanished one's port.
    Baresip second;
    second.sipPort = first.sipPort;
    ASSERT_TRUE(second.Start()) << second.process.Output();
    s.lib.Connect(false);
    s.calls.clear();
    ASSERT_EQ(s.lib.Connect(true).toStdString(), "");
    ASSERT_EQ(s.lib.MicOnOff(true).toStdString(), "");
    ASSERT_TRUE(pollWithDevice([&] { return s.Has(50); }, 8000)) << second.process.Output() << Codes(s.calls);
    EXPECT_EQ(s.lib.callState.load(), StateStreaming);
}

// SRT from a sending station to a listening station in a second process: the
// listener waits at 9, streams at 10 while the sender is connected, and falls back to 9.
TEST(ConnectSrt, SenderToListenerInAnotherProcess) {
    using namespace std::chrono_literals;
    zt::TempDir dir;
    const int srtPort = zt::FreeUdpPort();
    ASSERT_GT(srtPort, 0);
    zt::PeerProcess far;
    ASSERT_TRUE(far.Start(
        {zt::paths::kCallStation, "43", "any:" + std::to_string(srtPort), "", "", "--codec=0"}, dir.path()))
        << far.Error();
    ASSERT_TRUE(far.WaitForLine("state 9", 10s)) << far.Output();
    EXPECT_NE(far.Output().find("code 2 "), std::string::npos);

    Station s;
    s.UseSrtMp2Sender(srtPort);
    ASSERT_EQ(s.lib.Connect(true).toStdString(), "") << far.Output();
    EXPECT_EQ(s.lib.callState.load(), StateStreaming);
    EXPECT_TRUE(s.Has(2));
    s.PollUntil([] { return false; }, 500);
    EXPECT_FALSE(s.Has(21));
    EXPECT_TRUE(far.WaitForLine("state 10", 10s)) << far.Output();
    s.lib.Connect(false);
    EXPECT_EQ(s.lib.callState.load(), StateIdle);
    // The listener notices the sender's close and waits again.
    auto backToNine = [&] {
        const std::string out = far.Output();
        const size_t streamed = out.find("state 10");
        return streamed != std::string::npos && out.find("state 9", streamed) != std::string::npos;
    };
    for (int i = 0; i < 100 && !backToNine(); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(backToNine()) << far.Output();
    far.Stop();
}

}   // namespace
