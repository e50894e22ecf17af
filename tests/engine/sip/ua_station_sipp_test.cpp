// A station (engine with its SIP session) against sipp, where the agent and the
// session share the work: which calls the station refuses busy, and when.

#include <gtest/gtest.h>

#include "build_paths.h"
#include "session_support.h"
#include "sip/ua/sipua.h"
#include "sipp.h"

using namespace st;

namespace {

const Codec kG722 = {"G722", CodecG722, 16000, 1, 64000};
const std::string kPeers = zt::paths::kSipPeersDir;

class StationSipp : public ::testing::Test {
protected:
    void SetUp() override {
        if (!zt::Sipp::Available()) GTEST_SKIP() << "sipp not installed";
        ASSERT_GT(sipp.port(), 0);
    }
    // toPort: the station sipp calls (0: sipp waits for the station's call).
    void StartSipp(const std::string& scenario, int toPort) {
        zt::Sipp::Run run;
        run.callPort = toPort;
        ASSERT_TRUE(sipp.Start(kPeers + "/" + scenario, run)) << sipp.Error();
    }
    std::string Errors() { return sipp.Log(); }

    zt::TempDir dir;
    zt::Sipp sipp{dir.path()};
};

int Count(const SipEnd& e, int type) {
    int n = 0;
    for (LivelibEvent w : e.words) n += LivelibEventType(w) == type;
    return n;
}

// The station has answered and waits for the ACK: a second caller is refused
// busy, and the ACK that follows brings the first call up.
TEST_F(StationSipp, SecondInviteBeforeTheAckIsRefusedBusy) {
    const int port = zt::FreeUdpPort();
    SipEnd b;
    ASSERT_TRUE(b.Start(kG722, "127.0.0.1", nullptr, nullptr, port, nullptr));
    ASSERT_EQ(0, LivelibRegister(b.handle()));
    StartSipp("session_uac_invite_before_ack.xml", port);
    bool answered = false;
    sipp.StepWhileRunning(
        [&] {
            const LivelibEvent w = b.Poll();
            if (!answered && w != kNoEvent && LivelibEventType(w) == sipua::EXOSIP_CALL_INVITE) {
                EXPECT_EQ(0, LivelibTakeCall(b.handle()));
                answered = true;
            }
            std::this_thread::sleep_for(5ms);
        },
        15s);
    PumpFor({&b}, 100ms);
    EXPECT_EQ(0, sipp.Stop(1000ms)) << Errors();
    EXPECT_EQ(1, Count(b, sipua::EXOSIP_CALL_INVITE)) << "the refused caller rings nobody: " << b.Words();
    EXPECT_NE(kNoEvent, b.Seen(sipua::EXOSIP_CALL_ACK)) << "the first call came up: " << b.Words();
    EXPECT_NE(kNoEvent, b.Seen(sipua::EXOSIP_CALL_CLOSED)) << b.Words();
    b.ep.Stop();
}

// While the station's BYE waits for its answer, a new caller is refused busy at
// once instead of being left with 100 Trying.
TEST_F(StationSipp, InviteWhileTheByeWaitsIsRefusedAtOnce) {
    SipEnd a;
    ASSERT_TRUE(a.Start(kG722, sipp.Address(), nullptr, nullptr, 0, nullptr));
    StartSipp("session_uas_invite_while_bye_waits.xml", 0);
    ASSERT_EQ(0, LivelibConnectOn(a.handle()));
    ASSERT_TRUE(PumpUntil(
        {&a}, [&] { return a.Seen(sipua::EXOSIP_CALL_ANSWERED) != kNoEvent; }, 5s))
        << a.Words();
    PumpFor({&a}, 100ms);   // the ACK goes out
    LivelibHangUp(a.handle());
    PumpUntil(
        {&a}, [&] { return !sipp.Running(); }, 5s);
    EXPECT_EQ(0, sipp.Stop(1000ms)) << Errors();
    EXPECT_EQ(kNoEvent, a.Seen(sipua::EXOSIP_CALL_INVITE)) << a.Words();
    a.ep.Stop();
}

}   // namespace
