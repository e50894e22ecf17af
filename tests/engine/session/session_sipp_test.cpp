// The session against sipp as caller and as called party, and a third engine
// calling a station that already rings or talks.

#include <gtest/gtest.h>

#include "build_paths.h"
#include "session_support.h"
#include "sip/nacip_internal.h"
#include "sipp.h"

using namespace st;

namespace {

constexpr int kNone = 0xFFFF;
const Codec kG722 = {"G722", CodecG722, 16000, 1, 64000};
const std::string kPeers = zt::paths::kSipPeersDir;

std::string Peer(const std::string& scenario) { return kPeers + "/" + scenario; }

class SessionSipp : public ::testing::Test {
protected:
    void SetUp() override {
        if (!zt::Sipp::Available()) GTEST_SKIP() << "sipp not installed";
        ASSERT_GT(sipp.port(), 0);
    }
    // Starts sipp with the scenario; toPort: the station sipp calls (0: sipp waits).
    void StartSipp(const std::string& scenario, int toPort, std::vector<std::string> keys = {}) {
        zt::Sipp::Run run;
        run.callPort = toPort;
        run.extra = std::move(keys);
        ASSERT_TRUE(sipp.Start(scenario, run)) << sipp.Error();
    }
    // Polls the station until sipp ends; sipp's exit code.
    int Finish(SipEnd& e, bool answer) {
        bool answered = false;
        sipp.StepWhileRunning(
            [&] {
                const LivelibEvent w = e.Poll();
                if (answer && !answered && w != kNoEvent && LivelibEventType(w) == 2) {
                    EXPECT_EQ(0, LivelibTakeCall(e.handle()));
                    answered = true;
                    portsAtAnswer[0] = e.ep.config().remotePorts[0];
                    portsAtAnswer[1] = e.ep.config().remotePorts[1];
                }
                std::this_thread::sleep_for(5ms);
            },
            20s);
        PumpFor({&e}, 100ms);
        return sipp.Stop(1000ms);
    }
    std::string Errors() { return sipp.Log(); }
    // A station listening on a free port and registered; the port, 0 if it did not start.
    int StartStation(SipEnd& b) {
        const int port = zt::FreeUdpPort();
        if (port <= 0 || !b.Start(kG722, "127.0.0.1", nullptr, nullptr, port, nullptr)) return 0;
        return LivelibRegister(b.handle()) == 0 ? port : 0;
    }

    zt::TempDir dir;
    zt::Sipp sipp{dir.path()};
    int portsAtAnswer[2] = {};
};

// An INVITE without an offer, and an offer cut by its Content-Length right after
// the CR of its last line (the station reads what arrived and finds nothing to
// answer with): both are refused and reported.
TEST_F(SessionSipp, OffersWithNothingToAnswerAreRefused) {
    for (const char* scenario : {"session_uac_no_sdp.xml", "session_uac_cut_sdp.xml"}) {
        SCOPED_TRACE(scenario);
        SipEnd b;
        const int port = StartStation(b);
        ASSERT_GT(port, 0);
        ASSERT_GT(port, 0);
        StartSipp(Peer(scenario), port);
        EXPECT_EQ(0, Finish(b, true)) << Errors();
        EXPECT_EQ(MakeLivelibEvent(400, 9), b.Seen(9)) << b.Words();
        EXPECT_EQ(kNoEvent, b.Seen(2)) << b.Words();
        b.ep.Stop();
        sipp.NewPort();
    }
}

// Nine formats the station cannot code ahead of PCMA: the call is answered with PCMA.
TEST_F(SessionSipp, UnknownFormatsAheadOfPcmaDoNotHideIt) {
    SipEnd b;
    const int port = StartStation(b);
    ASSERT_GT(port, 0);
    StartSipp(Peer("session_uac_many_formats.xml"), port);
    EXPECT_EQ(0, Finish(b, true)) << Errors();
    EXPECT_EQ(MakeLivelibEvent(kNone, 2), b.Seen(2)) << b.Words();
    EXPECT_EQ(CodecG711A, b.ep.config().codec);
    EXPECT_EQ(CodecG711A, b.ep.config().receiveCodec);
    EXPECT_EQ(7078, portsAtAnswer[0]);
    b.ep.Stop();
}

// A registrar that refuses finally (not 404): the next connect places the call
// through the server at once, as a station without registration would; the server's
// answer to it is reported.
TEST_F(SessionSipp, ConnectAfterAFinalRegistrationFailureCalls) {
    for (const char* status : {"403", "503"}) {
        SCOPED_TRACE(status);
        SipEnd a;
        const std::string account = "alice@" + sipp.Address();
        ASSERT_TRUE(a.Start(kG722, "bob", account.c_str(), "secret", 0, nullptr));
        const std::string scenario =
            sipp.WriteScenario(Peer("session_uas_register_refused.xml"),
                               std::string("register_refused_") + status + ".xml", {{"@STATUS@", status}});
        StartSipp(scenario, 0, {"-m", "2"});
        ASSERT_EQ(0, LivelibConnectOn(a.handle()));
        ASSERT_TRUE(PumpUntil(
            {&a}, [&] { return a.Seen(1) != kNoEvent; }, 5s))
            << a.Words();
        EXPECT_EQ(MakeLivelibEvent(std::atoi(status), 1), a.Seen(1)) << a.Words();
        ASSERT_EQ(0, LivelibConnectOn(a.handle()));
        EXPECT_STREQ("sip:bob@127.0.0.1", NacipCallTarget(a.engine()->sip));
        EXPECT_TRUE(PumpUntil(
            {&a}, [&] { return a.Seen(9) != kNoEvent; }, 5s))
            << a.Words();
        EXPECT_EQ(MakeLivelibEvent(480, 9), a.Seen(9)) << a.Words();
        EXPECT_EQ(0, Finish(a, false)) << Errors();
        a.ep.Stop();
    }
}

// The remote party text: the display name, else the user part, else "Unknown".
TEST_F(SessionSipp, RemotePartyFromTheCallersFrom) {
    struct Case {
        const char* display;
        const char* user;
        const char* party;
    };
    const Case cases[] = {
        {"\"\" ", "1234@", "1234"},
        {"\"Studio A\" ", "1234@", "\"Studio A\""},
        {"", "studio@", "studio"},
        {"\"\" ", "", "Unknown"},
    };
    SipEnd b;
    const int port = StartStation(b);
    ASSERT_GT(port, 0);
    for (const Case& c : cases) {
        b.words.clear();
        b.remoteParties.clear();
        StartSipp(Peer("session_uac_from.xml"), port,
                  {"-key", "from_display", c.display, "-key", "from_user", c.user});
        EXPECT_EQ(0, Finish(b, false)) << sipp.Log();
        ASSERT_FALSE(b.remoteParties.empty()) << c.party;
        EXPECT_EQ(c.party, b.remoteParties.back());
    }
    b.ep.Stop();
}

TEST_F(SessionSipp, AnswerWithoutUsableSdpIsAcknowledgedAndEnded) {
    SipEnd a;
    ASSERT_TRUE(a.Start(kG722, sipp.Address(), nullptr, nullptr, 0, nullptr));
    StartSipp(Peer("session_uas_200_no_sdp.xml"), 0);
    ASSERT_EQ(0, LivelibConnectOn(a.handle()));
    EXPECT_EQ(0, Finish(a, false)) << sipp.Log();
    EXPECT_EQ(MakeLivelibEvent(400, 9), a.Seen(9)) << a.Words();
    EXPECT_EQ(kNoEvent, a.Seen(7)) << a.Words();
    a.ep.Stop();
}

// A repeated 200 is acknowledged again with our description; OPTIONS and a
// re-INVITE from the called side are answered; our BYE ends it.
TEST_F(SessionSipp, RepeatedAnswerIsAcknowledgedAgainWithOurSdp) {
    SipEnd a;
    ASSERT_TRUE(a.Start(kG722, sipp.Address(), nullptr, nullptr, 0, nullptr));
    StartSipp(Peer("session_uas_repeat200.xml"), 0);
    ASSERT_EQ(0, LivelibConnectOn(a.handle()));
    bool hungUp = false;
    sipp.StepWhileRunning(
        [&] {
            const LivelibEvent w = a.Poll();
            if (!hungUp && w != kNoEvent && LivelibEventType(w) == 3) {
                LivelibHangUp(a.handle());
                hungUp = true;
            }
            std::this_thread::sleep_for(5ms);
        },
        15s);
    EXPECT_EQ(0, sipp.Stop(1000ms)) << sipp.Log();
    int answers = 0;
    for (LivelibEvent w : a.words) answers += w == MakeLivelibEvent(200, 7);
    EXPECT_EQ(2, answers) << a.Words();
    EXPECT_NE(kNoEvent, a.Seen(14)) << a.Words();
    EXPECT_EQ(7080, a.ep.config().remotePorts[0]) << "the re-INVITE moved the media";
    a.ep.Stop();
}

TEST_F(SessionSipp, RedundantStreamsJitterProfilesReinviteAndOptions) {
    const int port = zt::FreeUdpPort();
    const int second = zt::FreeUdpPort();
    SipEnd b;
    ASSERT_TRUE(b.Start(kG722, "127.0.0.1", nullptr, nullptr, port, nullptr, ProtoScSip,
                        [second](LivelibEngine* e) { e->config->localPorts[1] = second; }));
    ASSERT_EQ(0, LivelibRegister(b.handle()));
    StartSipp(Peer("session_uac_reinvite_options.xml"), port);
    EXPECT_EQ(0, Finish(b, true)) << sipp.Log();
    EXPECT_EQ(MakeLivelibEvent(kNone, 2), b.Seen(2)) << b.Words();
    EXPECT_EQ(MakeLivelibEvent(kNone, 3), b.Seen(3)) << b.Words();
    EXPECT_NE(kNoEvent, b.Seen(14)) << "OPTIONS in the call: " << b.Words();
    EXPECT_NE(kNoEvent, b.Seen(23)) << "OPTIONS outside: " << b.Words();
    // The lowest profile decides: auto 20-80; the negative one is ignored.
    EXPECT_EQ((60 << 16) | 20, b.ep.config().jitter);
    EXPECT_EQ(7078, portsAtAnswer[0]);
    EXPECT_EQ(7080, portsAtAnswer[1]) << "the redundant stream";
    // The re-INVITE moved the media, redundant stream dropped.
    EXPECT_EQ(7082, b.ep.config().remotePorts[0]);
    EXPECT_EQ(0, b.ep.config().remotePorts[1]);
    b.ep.Stop();
}

// A second caller while the first one rings, and while the call stands, is
// refused busy; the first call goes on.
TEST(SessionBusy, SecondCallerIsRefusedWhileRingingAndDuringTheCall) {
    const int bSip = zt::FreeUdpPort();
    SipEnd a, b, c;
    const std::string target = "127.0.0.1:" + std::to_string(bSip);
    ASSERT_TRUE(b.Start(kG722, "127.0.0.1", nullptr, nullptr, bSip, nullptr));
    ASSERT_EQ(0, LivelibRegister(b.handle()));
    ASSERT_TRUE(a.Start(kG722, target, nullptr, nullptr, 0, nullptr));
    ASSERT_TRUE(c.Start(kG722, target, nullptr, nullptr, 0, nullptr));
    ASSERT_EQ(0, LivelibConnectOn(a.handle()));
    ASSERT_TRUE(PumpUntil(
        {&a, &b, &c}, [&] { return b.Seen(2) != kNoEvent; }, 5s))
        << b.Words();

    ASSERT_EQ(0, LivelibConnectOn(c.handle()));
    ASSERT_TRUE(PumpUntil(
        {&a, &b, &c}, [&] { return c.Seen(9) != kNoEvent; }, 5s))
        << c.Words();
    EXPECT_EQ(MakeLivelibEvent(486, 9), c.Seen(9));
    ASSERT_EQ(0, LivelibTakeCall(b.handle()));
    ASSERT_TRUE(PumpUntil(
        {&a, &b, &c}, [&] { return a.Seen(7) != kNoEvent && b.Seen(12) != kNoEvent; }, 5s))
        << a.Words() << "| " << b.Words();
    EXPECT_EQ(MakeLivelibEvent(200, 7), a.Seen(7)) << "the first caller is answered";

    c.words.clear();
    ASSERT_EQ(0, LivelibConnectOn(c.handle()));
    ASSERT_TRUE(PumpUntil(
        {&a, &b, &c}, [&] { return c.Seen(9) != kNoEvent; }, 5s))
        << c.Words();
    EXPECT_EQ(MakeLivelibEvent(486, 9), c.Seen(9));
    int invites = 0;
    for (LivelibEvent w : b.words) invites += LivelibEventType(w) == 2;
    EXPECT_EQ(1, invites) << "the refused callers are not reported: " << b.Words();
    EXPECT_EQ(kNoEvent, a.Seen(21)) << a.Words();
    LivelibHangUp(a.handle());
    c.ep.Stop();
    a.ep.Stop();
    b.ep.Stop();
}

// Taking a call the caller has already cancelled fails; the station is not left
// stuck and takes the next call.
TEST(SessionTakeCall, CancelledCallCannotBeTakenAndTheNextOneCan) {
    const int bSip = zt::FreeUdpPort();
    SipEnd a, b;
    ASSERT_TRUE(b.Start(kG722, "127.0.0.1", nullptr, nullptr, bSip, nullptr));
    ASSERT_EQ(0, LivelibRegister(b.handle()));
    ASSERT_TRUE(a.Start(kG722, "127.0.0.1:" + std::to_string(bSip), nullptr, nullptr, 0, nullptr));
    const auto waiting = [](SipEnd& e, sipua::EventType type) {
        return sipua::queued_events(e.engine()->sip->sipContext, type);
    };
    ASSERT_EQ(0, LivelibConnectOn(a.handle()));
    // b rings and a's agent has its 180: a hang-up before that has nothing to cancel.
    ASSERT_TRUE(PumpUntil(
        {&b}, [&] { return b.Seen(2) != kNoEvent && waiting(a, sipua::EXOSIP_CALL_RINGING) > 0; }, 10s))
        << b.Words();
    LivelibHangUp(a.handle());   // CANCEL while it rings
    // Only a is polled: b's agent has answered the CANCEL, b has not seen it yet.
    ASSERT_TRUE(PumpUntil(
        {&a}, [&] { return waiting(b, sipua::EXOSIP_CALL_CANCELLED) > 0; }, 10s));
    EXPECT_EQ(-1, LivelibTakeCall(b.handle()));
    ASSERT_TRUE(PumpUntil(
        {&a, &b}, [&] { return waiting(b, sipua::EXOSIP_CALL_CANCELLED) == 0; }, 10s));

    b.words.clear();
    a.words.clear();
    ASSERT_TRUE(CallTaken(a, b));
    EXPECT_EQ(MakeLivelibEvent(200, 7), a.Seen(7));
    LivelibHangUp(a.handle());
    a.ep.Stop();
    b.ep.Stop();
}

}   // namespace
