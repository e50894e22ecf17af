// The agent against sipp scenarios kept in tests/peers/sip, with sipp as the
// caller and as the called side. A small responder plays the session's part:
// ringing, busy while a call rings or stands, 200 to OPTIONS, ACK to every 200.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "build_paths.h"
#include "sipp.h"
#include "sipua_scoped.h"
#include "tempdir.h"
#include "ua_harness.h"

using namespace sipua;
using namespace std::chrono_literals;

namespace {

// Runs sipp scenarios against the agent and checks both sipp's exit status and the events the
// agent reported. The Sipp fixture starts a scenario and then steps a Responder until sipp ends;
// each step takes one event, runs the agent's automatic actions and lets Handle react as a phone
// session would. Where the agent is the caller, Call sends the first INVITE once sipp has been
// started. The Responder records the events in order, and the tests read that record afterwards,
// so each run needs a fresh one.
const std::string kPeers = zt::paths::kSipPeersDir;

// Holds the state of one call at a time. A further INVITE is refused without touching that state,
// so the events of the refused call do not disturb the first.
struct Responder {
    explicit Responder(uat::Agent& a) : ua(a) {}
    uat::Agent& ua;
    bool answer = true;   // answer incoming calls (after ringing)
    bool hangUpAfterAck = false;
    bool hangUpAfterReinviteAck = false;
    // The transaction of an INVITE not yet acknowledged, or -1. It stays set after the 200 has
    // gone out, so a second caller is still refused as busy until the ACK makes callActive true.
    int pendingTid = -1;
    int callDid = -1;
    bool callActive = false;
    int answeredCount = 0;
    int reinvites = 0;
    // Filled together, one entry each per event, so an index found in types is valid in statuses.
    // An event without a response has status 0.
    std::vector<int> types;
    std::vector<int> statuses;

    void Step(int ms) {
        // The wait runs without the lock; only the reaction holds it. The automatic actions run at
        // every step, also when no event came. The event is released after the lock has been given
        // up.
        zt::EventHolder ev(event_wait(ua.ctx, 0, ms));
        {
            zt::AgentLock held(ua.ctx);
            automatic_action(ua.ctx);
            if (ev) Handle(ev.get());
        }
        ev.reset();
    }

    void AnswerSdp(int tid, int status) {
        osip_message_t* ans = nullptr;
        if (call_build_answer(ua.ctx, tid, status, &ans) != 0) return;
        std::string sdp = uat::Sdp("127.0.0.1", 5004);
        osip_message_set_body(ans, sdp.c_str(), sdp.size());
        osip_message_set_content_type(ans, "application/sdp");
        call_send_answer(ua.ctx, tid, status, ans);
    }

    void Handle(Event* ev) {
        types.push_back(ev->type);
        statuses.push_back(ev->response ? ev->response->status_code : 0);
        switch (ev->type) {
        case EXOSIP_CALL_INVITE:
            // Checked before callDid is overwritten: the standing call keeps its dialog id, and
            // the refused one can then be told apart when it closes.
            if (callActive || pendingTid >= 0) {
                call_send_answer(ua.ctx, ev->tid, SIP_BUSY_HERE, nullptr);
                break;
            }
            pendingTid = ev->tid;
            callDid = ev->did;
            call_send_answer(ua.ctx, ev->tid, SIP_RINGING, nullptr);
            if (answer) AnswerSdp(ev->tid, SIP_OK);
            break;
        case EXOSIP_CALL_REINVITE:
            ++reinvites;
            AnswerSdp(ev->tid, SIP_OK);
            break;
        case EXOSIP_CALL_ACK:
            pendingTid = -1;
            callActive = true;
            // Tells the ACK of the first INVITE from that of a re-INVITE by the counter, which
            // goes up before the re-INVITE is answered.
            if ((hangUpAfterAck && reinvites == 0) || (hangUpAfterReinviteAck && reinvites > 0))
                call_terminate(ua.ctx, -1, callDid);
            break;
        case EXOSIP_CALL_ANSWERED: {
            ++answeredCount;
            callActive = true;
            // Must be worked out before callDid is set below. For the first 200 callDid is still
            // -1; a second one for the same dialog matches and counts as repeated.
            const bool repeated = ev->did == callDid;
            callDid = ev->did;
            osip_message_t* ack = nullptr;
            if (call_build_ack(ua.ctx, ev->tid, &ack) == 0) {
                if (repeated) {   // a repeated 200 is acknowledged again, with the offer
                    std::string sdp = uat::Sdp("127.0.0.1", 5004);
                    osip_message_set_body(ack, sdp.c_str(), sdp.size());
                    osip_message_set_content_type(ack, "application/sdp");
                }
                call_send_ack(ua.ctx, ev->tid, ack);
            }
            if (hangUpAfterAck) call_terminate(ua.ctx, -1, callDid);
            break;
        }
        case EXOSIP_CALL_MESSAGE_NEW:
        case EXOSIP_MESSAGE_NEW:
            if (ev->request &&
                (!strcmp(ev->request->sip_method, "OPTIONS") || !strcmp(ev->request->sip_method, "UPDATE"))) {
                osip_message_t* ok = nullptr;
                // A request inside a call is answered with a message built from its transaction,
                // one outside with a bare status. Methods other than OPTIONS and UPDATE get no
                // answer here.
                if (ev->type == EXOSIP_CALL_MESSAGE_NEW) {
                    if (call_build_answer(ua.ctx, ev->tid, SIP_OK, &ok) == 0)
                        call_send_answer(ua.ctx, ev->tid, SIP_OK, ok);
                } else {
                    message_send_answer(ua.ctx, ev->tid, SIP_OK, nullptr);
                }
            }
            break;
        case EXOSIP_CALL_MESSAGE_REQUESTFAILURE:
            // A challenged BYE is sent again with credentials.
            if (ev->response && (ev->response->status_code == SIP_UNAUTHORIZED ||
                                 ev->response->status_code == SIP_PROXY_AUTHENTICATION_REQUIRED))
                default_action(ua.ctx, ev);
            break;
        case EXOSIP_CALL_CLOSED:
        case EXOSIP_CALL_RELEASED:
        case EXOSIP_CALL_CANCELLED:
            // Without this test the end of a call refused as busy would clear the state of the one
            // still standing.
            if (ev->did == callDid) {
                callActive = false;
                pendingTid = -1;
            }
            break;
        default: break;
        }
    }

    bool Has(int type) const { return std::find(types.begin(), types.end(), type) != types.end(); }
    int Count(int type) const { return static_cast<int>(std::count(types.begin(), types.end(), type)); }
};

class Sipp : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp and keeps the test body from running, so a machine without
        // sipp reports skipped tests, not failed ones.
        if (!zt::Sipp::Available()) GTEST_SKIP() << "sipp not installed";
        ASSERT_TRUE(ua.Start(IPPROTO_UDP, AF_INET));
        ASSERT_GT(sipp.port(), 0);
    }

    // Runs the scenario to its end while the responder works the agent's events.
    int Run(Responder& r, const std::string& scenario, std::vector<std::string> extra, bool sippCalls,
            void (*afterStart)(Sipp*, Responder&) = nullptr) {
        // Port 0 stands for the runs where sipp is called and does not call. The limit on
        // stepping, 25 s, is longer than sipp's own 20 s, so a stuck scenario is ended by sipp
        // first.
        zt::Sipp::Run run;
        run.callPort = sippCalls ? ua.port : 0;
        run.timeout = 20s;
        run.extra = std::move(extra);
        // ASSERT is not possible here, since it returns without a value and Run returns an int.
        EXPECT_TRUE(sipp.Start(kPeers + "/" + scenario, run)) << sipp.Error();
        if (afterStart) afterStart(this, r);
        sipp.StepWhileRunning([&] { r.Step(20); }, 25s);
        // Ten more steps, up to 200 ms in all, collect events that come after sipp has ended, such
        // as the close of the call.
        for (int i = 0; i < 10; ++i) r.Step(20);
        return sipp.Stop(1000ms);
    }

    // Static so that it fits the plain function pointer that Run takes. A failed ASSERT leaves
    // only this function; Run goes on stepping.
    static void Call(Sipp* t, Responder&) {
        {
            zt::AgentLock held(t->ua.ctx);
            osip_message_t* inv = nullptr;
            std::string to = "sip:sipp@" + t->sipp.Address();
            ASSERT_EQ(0, call_build_initial_invite(t->ua.ctx, &inv, to.c_str(), "<sip:alice@127.0.0.1>",
                                                   nullptr, "This is a N/ACIP call"));
            std::string sdp = uat::Sdp("127.0.0.1", 5004);
            osip_message_set_body(inv, sdp.c_str(), sdp.size());
            osip_message_set_content_type(inv, "application/sdp");
            EXPECT_GT(call_send_initial_invite(t->ua.ctx, inv), 0);
        }
    }

    std::string SippLog() { return sipp.Log(); }

    // The order matters: sipp is built from the path of dir, and being declared last it is
    // destroyed before the directory and the agent.
    zt::TempDir dir;
    uat::Agent ua;
    zt::Sipp sipp{dir.path()};
};

TEST_F(Sipp, CallerWithOptionsSecondInviteAndBye) {
    Responder r(ua);
    EXPECT_EQ(0, Run(r, "uac_call.xml", {}, true)) << SippLog();
    EXPECT_TRUE(r.Has(EXOSIP_CALL_INVITE));
    EXPECT_TRUE(r.Has(EXOSIP_CALL_ACK));
    EXPECT_EQ(2, r.Count(EXOSIP_CALL_INVITE));   // the second was refused busy
    EXPECT_TRUE(r.Has(EXOSIP_CALL_MESSAGE_NEW));
    EXPECT_TRUE(r.Has(EXOSIP_MESSAGE_NEW));
    EXPECT_TRUE(r.Has(EXOSIP_CALL_CLOSED));
}

TEST_F(Sipp, InviteWhileAnotherRingsThenCancel) {
    Responder r(ua);
    // The call then stays in pendingTid without becoming active, so the second INVITE is refused
    // for the ringing call alone.
    r.answer = false;
    EXPECT_EQ(0, Run(r, "uac_invite_while_ringing.xml", {}, true)) << SippLog();
    EXPECT_EQ(2, r.Count(EXOSIP_CALL_INVITE));
    EXPECT_TRUE(r.Has(EXOSIP_CALL_CANCELLED));
}

// In a standing call, requests whose tag or branch parameter has no value are
// refused; they neither end the call nor take the agent down.
TEST_F(Sipp, EmptyTagsAndBranchInTheCallAreRefused) {
    Responder r(ua);
    EXPECT_EQ(0, Run(r, "uac_empty_tags_in_call.xml", {}, true)) << SippLog();
    EXPECT_TRUE(r.Has(EXOSIP_CALL_ACK));
    EXPECT_EQ(1, r.Count(EXOSIP_CALL_INVITE));
    // The refused requests must not surface as a new call or as a re-INVITE either.
    EXPECT_EQ(0, r.Count(EXOSIP_CALL_REINVITE));
    EXPECT_TRUE(r.Has(EXOSIP_CALL_MESSAGE_NEW));   // the well-formed OPTIONS
    EXPECT_TRUE(r.Has(EXOSIP_CALL_CLOSED));   // the well-formed BYE
}

TEST_F(Sipp, CalledSideAsksForCredentials) {
    Responder r(ua);
    // The credentials have to be in place before Run, which places the call. The INVITE's 401 is
    // only recorded by Handle; the BYE's 401 is passed on to default_action.
    r.hangUpAfterAck = true;
    {
        zt::AgentLock held(ua.ctx);
        add_authentication_info(ua.ctx, "alice", "alice", "pw-for-sipp", nullptr, nullptr);
    }
    EXPECT_EQ(0, Run(r, "uas_auth.xml", {}, false, &Sipp::Call)) << SippLog();
    ASSERT_TRUE(r.Has(EXOSIP_CALL_REQUESTFAILURE));
    EXPECT_EQ(
        401,
        r.statuses[std::find(r.types.begin(), r.types.end(), EXOSIP_CALL_REQUESTFAILURE) - r.types.begin()]);
    EXPECT_TRUE(r.Has(EXOSIP_CALL_RINGING));
    EXPECT_TRUE(r.Has(EXOSIP_CALL_ANSWERED));
    EXPECT_TRUE(r.Has(EXOSIP_CALL_MESSAGE_REQUESTFAILURE));   // the BYE's 401
    EXPECT_TRUE(r.Has(EXOSIP_CALL_MESSAGE_ANSWERED));   // the retried BYE's 200
}

struct RefusalCase {
    int status;
    int type;
    const char* scenario;
};

TEST_F(Sipp, RefusalsAreAcknowledgedAndReported) {
    for (RefusalCase c : {RefusalCase{SIP_BUSY_HERE, EXOSIP_CALL_REQUESTFAILURE, "uas_486.xml"},
                          RefusalCase{SIP_DECLINE, EXOSIP_CALL_GLOBALFAILURE, "uas_603.xml"}}) {
        // A fresh record for each round, as the search below takes the first event of the type. A
        // 486 is reported as a request failure and a 603 as a global failure. The agent is the
        // same in both rounds.
        Responder r(ua);
        EXPECT_EQ(0, Run(r, c.scenario, {}, false, &Sipp::Call)) << SippLog();
        auto it = std::find(r.types.begin(), r.types.end(), c.type);
        ASSERT_NE(r.types.end(), it) << c.status;
        EXPECT_EQ(c.status, r.statuses[it - r.types.begin()]);
        EXPECT_TRUE(r.Has(EXOSIP_CALL_PROCEEDING));
        sipp.NewPort();
    }
}

TEST_F(Sipp, RepeatedTwoHundredOptionsAndReinviteFromTheCalledSide) {
    Responder r(ua);
    // Hanging up waits for the ACK of the re-INVITE; ending the call at the first 200 would cut
    // the scenario short before its repeat and re-INVITE.
    r.hangUpAfterReinviteAck = true;
    EXPECT_EQ(0, Run(r, "uas_repeat200_reinvite.xml", {}, false, &Sipp::Call)) << SippLog();
    EXPECT_EQ(2, r.answeredCount);   // the repeated 200 is reported and acknowledged again
    EXPECT_EQ(1, r.reinvites);
    EXPECT_TRUE(r.Has(EXOSIP_CALL_MESSAGE_NEW));
}

}   // namespace
