// Two agents call each other directly on loopback.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ua_harness.h"
#include "sipua_scoped.h"
#include "test_clock.h"
#include "util/clock.h"

using namespace sipua;

namespace {

struct Net {
    int transport;
    int family;
    const char* name;
};

// Agent a calls and agent b is called, both on the transport and family of the parameter. The
// steps follow one pattern: build and send under the AgentLock of one side, let the lock go, then
// wait for the event on the other side. An event owns the request and response it points to, so
// ids needed later are copied before it is reset.
class DirectCall : public ::testing::TestWithParam<Net> {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.Start(GetParam().transport, GetParam().family));
        ASSERT_TRUE(b.Start(GetParam().transport, GetParam().family));
    }

    // The bare IPv6 literal, without the brackets a URI needs: it goes into the SDP.
    std::string Addr() const { return GetParam().family == AF_INET6 ? "::1" : "127.0.0.1"; }

    // A calls B; returns A's call id, with B's INVITE event in *inv.
    int Invite(zt::EventHolder* inv, const char* subject = "This is a N/ACIP call") {
        // The checks up to the return are EXPECTs, because ASSERT needs a function that returns
        // void. A call that fails shows in the test as a null event.
        osip_message_t* m = nullptr;
        int cid = 0;
        {
            zt::AgentLock held(a.ctx);
            EXPECT_EQ(0, call_build_initial_invite(a.ctx, &m, b.Uri("bob").c_str(),
                                                   ("\"Alice\" <" + a.Uri("alice") + ">").c_str(), nullptr,
                                                   subject));
            std::string sdp = uat::Sdp(Addr().c_str(), 5004);
            osip_message_set_body(m, sdp.c_str(), sdp.size());
            osip_message_set_content_type(m, "application/sdp");
            cid = call_send_initial_invite(a.ctx, m);
        }
        EXPECT_GT(cid, 0);
        inv->reset(b.Wait(EXOSIP_CALL_INVITE));
        return cid;
    }

    void Answer(uat::Agent& who, int tid, int status, int port) {
        // A body goes along with 2xx answers; for others port is ignored and the SDP text is
        // empty.
        const bool ok = status >= 200 && status < 300;
        ASSERT_TRUE(uat::Answer(who, tid, status, ok ? uat::Sdp(Addr().c_str(), port) : std::string()));
    }

    void Ack(uat::Agent& who, int tid) { ASSERT_TRUE(uat::Ack(who, tid)); }

    static int Port(Context* ctx, int did) {
        // The parsed SDP is this function's to free, and m points into it, so the number is taken
        // out first. -1 stands for no SDP, no audio line or no port.
        sdp_message_t* sdp = get_remote_sdp(ctx, did);
        if (!sdp) return -1;
        sdp_media_t* m = get_audio_media(sdp);
        int port = m && m->m_port ? atoi(m->m_port) : -1;
        sdp_message_free(sdp);
        return port;
    }

    uat::Agent a, b;
};

// Walks one call through its whole life: INVITE, 180, 200, ACK, re-INVITE, requests inside the
// dialog, BYE. The offered and answered ports differ at each step (5004, 6000, 5008, 6002), so
// reading one back shows which SDP the agent holds. At the end the order of the events is
// compared.
TEST_P(DirectCall, RingAnswerAckReinviteBye) {
    zt::EventHolder inv;
    int cid = Invite(&inv);
    ASSERT_NE(nullptr, inv);
    ASSERT_NE(nullptr, inv->request);
    osip_header_t* subject = nullptr;
    ASSERT_GE(osip_message_header_get_byname(inv->request, "subject", 0, &subject), 0);
    EXPECT_STREQ("This is a N/ACIP call", subject->hvalue);
    EXPECT_STREQ("\"Alice\"", inv->request->from->displayname);
    EXPECT_EQ(5004, Port(b.ctx, inv->did));
    // tid names the INVITE transaction and is used for the answers; did names the dialog and must
    // stay the same through ACK, re-INVITE and BYE.
    const int btid = inv->tid, bdid = inv->did;
    inv.reset();

    {
        zt::AgentLock held(b.ctx);
        ASSERT_EQ(0, call_send_answer(b.ctx, btid, SIP_RINGING, nullptr));
    }
    zt::EventHolder ring(a.Wait(EXOSIP_CALL_RINGING));
    ASSERT_NE(nullptr, ring);
    EXPECT_EQ(cid, ring->cid);
    ring.reset();

    Answer(b, btid, 200, 6000);
    zt::EventHolder ans(a.Wait(EXOSIP_CALL_ANSWERED));
    ASSERT_NE(nullptr, ans);
    ASSERT_NE(nullptr, ans->response);
    EXPECT_EQ(SIP_OK, ans->response->status_code);
    const int adid = ans->did;
    EXPECT_GT(adid, 0);
    EXPECT_EQ(6000, Port(a.ctx, adid));
    Ack(a, ans->tid);
    ans.reset();
    zt::EventHolder ack(b.Wait(EXOSIP_CALL_ACK));
    ASSERT_NE(nullptr, ack);
    EXPECT_EQ(bdid, ack->did);
    ack.reset();

    // re-INVITE from A with a new port
    ASSERT_TRUE(uat::Reinvite(a, adid, uat::Sdp(Addr().c_str(), 5008)));
    zt::EventHolder rei(b.Wait(EXOSIP_CALL_REINVITE));
    ASSERT_NE(nullptr, rei);
    EXPECT_EQ(bdid, rei->did);
    EXPECT_EQ(5008, Port(b.ctx, bdid));
    // The re-INVITE is a transaction of its own, so the answer takes its tid and not btid, and its
    // 200 needs an ACK of its own as well.
    Answer(b, rei->tid, 200, 6002);
    rei.reset();
    zt::EventHolder reans(a.Wait(EXOSIP_CALL_ANSWERED));
    ASSERT_NE(nullptr, reans);
    EXPECT_EQ(adid, reans->did);
    EXPECT_EQ(6002, Port(a.ctx, adid));
    Ack(a, reans->tid);
    reans.reset();
    zt::EventHolder ack2(b.Wait(EXOSIP_CALL_ACK));
    ASSERT_NE(nullptr, ack2);
    ack2.reset();

    // OPTIONS inside the call, answered by the application
    {
        zt::AgentLock held(a.ctx);
        osip_message_t* opt = nullptr;
        ASSERT_EQ(0, call_build_request(a.ctx, adid, "OPTIONS", &opt));
        ASSERT_GT(call_send_request(a.ctx, adid, opt), 0);
    }
    zt::EventHolder optev(b.Wait(EXOSIP_CALL_MESSAGE_NEW));
    ASSERT_NE(nullptr, optev);
    EXPECT_STREQ("OPTIONS", optev->request->sip_method);
    {
        zt::AgentLock held(b.ctx);
        osip_message_t* optans = nullptr;
        ASSERT_EQ(0, call_build_answer(b.ctx, optev->tid, SIP_OK, &optans));
        ASSERT_EQ(0, call_send_answer(b.ctx, optev->tid, SIP_OK, optans));
    }
    optev.reset();
    zt::EventHolder optok(a.Wait(EXOSIP_CALL_MESSAGE_ANSWERED));
    ASSERT_NE(nullptr, optok);
    optok.reset();

    // Requests the application does not act on still get final answers.
    struct InDialog {
        const char* method;
        int type;
        int status;
    };
    // The first three are answered 200, REFER is declined with 603. A 6xx answer reaches the
    // sender as a different event type, so each row names the type to wait for.
    for (InDialog r : {InDialog{"INFO", EXOSIP_CALL_MESSAGE_ANSWERED, SIP_OK},
                       InDialog{"MESSAGE", EXOSIP_CALL_MESSAGE_ANSWERED, SIP_OK},
                       InDialog{"NOTIFY", EXOSIP_CALL_MESSAGE_ANSWERED, SIP_OK},
                       InDialog{"REFER", EXOSIP_CALL_MESSAGE_GLOBALFAILURE, SIP_DECLINE}}) {
        {
            zt::AgentLock held(a.ctx);
            osip_message_t* req = nullptr;
            ASSERT_EQ(0, call_build_request(a.ctx, adid, r.method, &req));
            // A REFER must carry a Refer-To and a NOTIFY an Event header; without them the agent
            // could refuse the request as malformed instead of giving the answer under test.
            if (!strcmp(r.method, "REFER")) osip_message_set_header(req, "Refer-To", "<sip:carol@127.0.0.1>");
            if (!strcmp(r.method, "NOTIFY")) osip_message_set_header(req, "Event", "talk");
            ASSERT_GT(call_send_request(a.ctx, adid, req), 0);
        }
        zt::EventHolder got(b.Wait(EXOSIP_CALL_MESSAGE_NEW));
        ASSERT_NE(nullptr, got) << r.method;
        got.reset();   // let go unanswered
        zt::EventHolder answer(a.Wait(r.type));
        ASSERT_NE(nullptr, answer) << r.method;
        EXPECT_EQ(r.status, answer->response->status_code) << r.method;
        answer.reset();
    }

    // B hangs up
    {
        zt::AgentLock held(b.ctx);
        // The call id is left at -1 and the dialog id finds the call. This sends a BYE, whose 200
        // b waits for below.
        ASSERT_EQ(0, call_terminate(b.ctx, -1, bdid));
    }
    zt::EventHolder closed(a.Wait(EXOSIP_CALL_CLOSED));
    ASSERT_NE(nullptr, closed);
    EXPECT_EQ(adid, closed->did);
    closed.reset();
    zt::EventHolder rel(a.Wait(EXOSIP_CALL_RELEASED));
    ASSERT_NE(nullptr, rel);
    rel.reset();
    zt::EventHolder byeok(b.Wait(EXOSIP_CALL_MESSAGE_ANSWERED));
    ASSERT_NE(nullptr, byeok);
    EXPECT_STREQ("BYE", byeok->request->sip_method);
    EXPECT_EQ(SIP_OK, byeok->response->status_code);
    byeok.reset();
    zt::EventHolder brel(b.Wait(EXOSIP_CALL_RELEASED));
    ASSERT_NE(nullptr, brel);
    brel.reset();
    // The call is gone on both sides.
    {
        zt::AgentLock held(a.ctx);
        EXPECT_LT(call_terminate(a.ctx, cid, adid), 0);
    }
    // The whole sequence each side saw, in order.
    const std::vector<int> caller = {
        EXOSIP_CALL_PROCEEDING,       EXOSIP_CALL_RINGING,          EXOSIP_CALL_ANSWERED,
        EXOSIP_CALL_ANSWERED,         EXOSIP_CALL_MESSAGE_ANSWERED, EXOSIP_CALL_MESSAGE_ANSWERED,
        EXOSIP_CALL_MESSAGE_ANSWERED, EXOSIP_CALL_MESSAGE_ANSWERED, EXOSIP_CALL_MESSAGE_GLOBALFAILURE,
        EXOSIP_CALL_CLOSED,           EXOSIP_CALL_RELEASED};
    // The five MESSAGE_NEW are the OPTIONS and the four rows of InDialog. The MESSAGE_ANSWERED
    // before the release is the 200 to b's own BYE.
    const std::vector<int> called = {EXOSIP_CALL_INVITE,      EXOSIP_CALL_ACK,
                                     EXOSIP_CALL_REINVITE,    EXOSIP_CALL_ACK,
                                     EXOSIP_CALL_MESSAGE_NEW, EXOSIP_CALL_MESSAGE_NEW,
                                     EXOSIP_CALL_MESSAGE_NEW, EXOSIP_CALL_MESSAGE_NEW,
                                     EXOSIP_CALL_MESSAGE_NEW, EXOSIP_CALL_MESSAGE_ANSWERED,
                                     EXOSIP_CALL_RELEASED};
    // seen also holds events the waits passed over: PROCEEDING heads the caller's list although
    // nothing above asks for it. The four MESSAGE_ANSWERED belong to OPTIONS, INFO, MESSAGE and
    // NOTIFY, the global failure to REFER.
    EXPECT_EQ(caller, a.seen);
    EXPECT_EQ(called, b.seen);
}

TEST_P(DirectCall, CancelWhileRinging) {
    zt::EventHolder inv;
    int cid = Invite(&inv);
    ASSERT_NE(nullptr, inv);
    const int btid = inv->tid;
    inv.reset();
    {
        zt::AgentLock held(b.ctx);
        ASSERT_EQ(0, call_send_answer(b.ctx, btid, SIP_RINGING, nullptr));
    }
    zt::EventHolder ring(a.Wait(EXOSIP_CALL_RINGING));
    ASSERT_NE(nullptr, ring);
    ring.reset();
    ASSERT_TRUE(uat::CancelRinging(a, cid, b));
    // Answering a cancelled INVITE is refused.
    {
        zt::AgentLock held(b.ctx);
        // The cancel has already brought the INVITE to its final answer, and a transaction takes
        // one final answer, so the 200 must not go out.
        EXPECT_NE(0, call_send_answer(b.ctx, btid, SIP_OK, nullptr));
    }
}

// A status and the event the caller gets for it: 4xx arrives as a request failure, 6xx such as 603
// as a global failure.
struct Refusal {
    int status;
    int eventType;
};

TEST_P(DirectCall, RefusalsReachTheCaller) {
    for (Refusal r :
         {Refusal{SIP_BUSY_HERE, EXOSIP_CALL_REQUESTFAILURE}, Refusal{SIP_DECLINE, EXOSIP_CALL_GLOBALFAILURE},
          Refusal{SIP_BAD_REQUEST, EXOSIP_CALL_REQUESTFAILURE}}) {
        zt::EventHolder inv;
        Invite(&inv);
        ASSERT_NE(nullptr, inv);
        {
            zt::AgentLock held(b.ctx);
            // No message is given, so the agent builds the refusal from the status. No Ack follows
            // as it does after a 200: for a final answer outside 2xx the SIP transaction layer
            // sends the ACK itself.
            ASSERT_EQ(0, call_send_answer(b.ctx, inv->tid, r.status, nullptr));
        }
        inv.reset();
        zt::EventHolder ev(a.Wait(r.eventType));
        ASSERT_NE(nullptr, ev) << r.status;
        EXPECT_EQ(r.status, ev->response->status_code);
        ev.reset();
    }
}

TEST_P(DirectCall, UnansweredRequestsGetTheUsualAnswer) {
    // MESSAGE and OPTIONS outside a call, let go without an answer by the application
    for (const char* method : {"OPTIONS", "MESSAGE"}) {
        {
            zt::AgentLock held(a.ctx);
            osip_message_t* m = nullptr;
            ASSERT_EQ(0, message_build_request(a.ctx, &m, method, b.Uri("bob").c_str(),
                                               a.Uri("alice").c_str(), nullptr));
            ASSERT_GT(message_send_request(a.ctx, m), 0);
        }
        zt::EventHolder in(b.Wait(EXOSIP_MESSAGE_NEW));
        ASSERT_NE(nullptr, in);
        EXPECT_STREQ(method, in->request->sip_method);
        // Dropping the event stands for an application that ignores the request; the 200 that a
        // then receives comes from b's agent.
        in.reset();
        zt::EventHolder ok(a.Wait(EXOSIP_MESSAGE_ANSWERED));
        ASSERT_NE(nullptr, ok) << method;
        EXPECT_EQ(SIP_OK, ok->response->status_code);
        ok.reset();
    }
    // A SUBSCRIBE to an event nobody serves
    {
        zt::AgentLock held(a.ctx);
        osip_message_t* s = nullptr;
        ASSERT_EQ(0, subscription_build_initial_subscribe(a.ctx, &s, b.Uri("bob").c_str(),
                                                          a.Uri("alice").c_str(), nullptr, "dialog", 60));
        ASSERT_GT(subscription_send_initial_request(a.ctx, s), 0);
    }
    zt::EventHolder in(b.Wait(EXOSIP_IN_SUBSCRIPTION_NEW));
    ASSERT_NE(nullptr, in);
    in.reset();
    zt::EventHolder refused(a.Wait(EXOSIP_SUBSCRIPTION_REQUESTFAILURE));
    ASSERT_NE(nullptr, refused);
    EXPECT_EQ(SIP_BAD_EVENT, refused->response->status_code);
    refused.reset();
}

// Runs a subscription from both ends: a subscribes, b accepts and notifies, a ends it. sid names
// the subscription at a, nid at b, and sdid the dialog that the closing request is sent in.
TEST_P(DirectCall, PresenceSubscriptionAndNotify) {
    int sid = 0;
    {
        zt::AgentLock held(a.ctx);
        osip_message_t* s = nullptr;
        ASSERT_EQ(0, subscription_build_initial_subscribe(a.ctx, &s, b.Uri("bob").c_str(),
                                                          a.Uri("alice").c_str(), nullptr, "presence", 60));
        osip_message_set_header(s, "Accept", "application/pidf+xml");
        sid = subscription_send_initial_request(a.ctx, s);
        ASSERT_GT(sid, 0);
    }
    zt::EventHolder in(b.Wait(EXOSIP_IN_SUBSCRIPTION_NEW));
    ASSERT_NE(nullptr, in);
    // Copied because in is reset inside the next block, before the NOTIFY is built with it.
    const int nid = in->nid;
    {
        zt::AgentLock held(b.ctx);
        osip_message_t* ok = nullptr;
        ASSERT_EQ(0, insubscription_build_answer(b.ctx, in->tid, SIP_OK, &ok));
        ASSERT_EQ(0, insubscription_send_answer(b.ctx, in->tid, SIP_OK, ok));
        in.reset();
        osip_message_t* notify = nullptr;
        ASSERT_EQ(0, insubscription_build_notify(b.ctx, nid, EXOSIP_SUBCRSTATE_ACTIVE, 0, &notify));
        const char* body = "<?xml version=\"1.0\"?><presence/>";
        osip_message_set_body(notify, body, strlen(body));
        osip_message_set_content_type(notify, "application/pidf+xml");
        ASSERT_GT(insubscription_send_request(b.ctx, nid, notify), 0);
    }
    // The NOTIFY may overtake the 200 (RFC 6665 4.1.2.4): take both in any order.
    int sdid = -1, ssStatus = -1;
    // Each turn takes one of the two events and drops other types, for up to 100 waits of 50 ms,
    // about 5 s. Two events of the same type would leave sdid or ssStatus at -1, which the checks
    // after the loop catch.
    for (int i = 0; i < 2; ++i) {
        zt::EventHolder ev;
        for (int tries = 0; tries < 100 && !ev; ++tries) {
            ev.reset(event_wait(a.ctx, 0, 50));
            if (ev && ev->type != EXOSIP_SUBSCRIPTION_ANSWERED && ev->type != EXOSIP_SUBSCRIPTION_NOTIFY)
                ev.reset();
        }
        ASSERT_NE(nullptr, ev);
        EXPECT_EQ(sid, ev->sid);
        if (ev->type == EXOSIP_SUBSCRIPTION_ANSWERED) sdid = ev->did;
        if (ev->type == EXOSIP_SUBSCRIPTION_NOTIFY) ssStatus = ev->ss_status;
        ev.reset();   // the NOTIFY is answered 200 by the agent
    }
    EXPECT_GT(sdid, 0);
    EXPECT_EQ(EXOSIP_SUBCRSTATE_ACTIVE, ssStatus);
    zt::EventHolder delivered(b.Wait(EXOSIP_NOTIFICATION_ANSWERED));
    ASSERT_NE(nullptr, delivered);
    delivered.reset();
    // Unsubscribe
    {
        zt::AgentLock held(a.ctx);
        osip_message_t* un = nullptr;
        ASSERT_EQ(0, subscription_build_refresh_request(a.ctx, sdid, &un));
        // An Expires of 0 in a refresh ends the subscription. It goes out with the dialog id,
        // which is why sdid had to be found first.
        osip_message_set_expires(un, "0");
        ASSERT_EQ(0, subscription_send_refresh_request(a.ctx, sdid, un));
    }
    zt::EventHolder again(b.Wait(EXOSIP_IN_SUBSCRIPTION_NEW));
    ASSERT_NE(nullptr, again);
    again.reset();
    zt::EventHolder done(a.Wait(EXOSIP_SUBSCRIPTION_ANSWERED));
    ASSERT_NE(nullptr, done);
    done.reset();
}

// Yields names such as Nets/DirectCall.CancelWhileRinging/Udp4. googletest requires the suffixes
// to be unique and free of characters such as spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Nets, DirectCall,
                         ::testing::Values(Net{IPPROTO_UDP, AF_INET, "Udp4"},
                                           Net{IPPROTO_TCP, AF_INET, "Tcp4"},
                                           Net{IPPROTO_UDP, AF_INET6, "Udp6"},
                                           Net{IPPROTO_TCP, AF_INET6, "Tcp6"}),
                         [](const ::testing::TestParamInfo<Net>& i) { return std::string(i.param.name); });

TEST(Listening, RefusesSecureTransportsAndBadArguments) {
    Context* ctx = malloc_ctx();
    ASSERT_EQ(0, init(ctx));
    // The last argument 1 asks for a secure transport; 70000 is above the highest port, 65535.
    // These four calls must fail and leave the context able to listen, which the fifth shows with
    // port 0, a free port picked by the system.
    EXPECT_NE(0, listen_addr(ctx, IPPROTO_UDP, "127.0.0.1", 0, AF_INET, 1));   // DTLS
    EXPECT_NE(0, listen_addr(ctx, IPPROTO_TCP, "127.0.0.1", 0, AF_INET, 1));   // TLS
    EXPECT_NE(0, listen_addr(ctx, IPPROTO_UDP, "not-an-address", 0, AF_INET, 0));
    EXPECT_NE(0, listen_addr(ctx, IPPROTO_UDP, "127.0.0.1", 70000, AF_INET, 0));
    EXPECT_EQ(0, listen_addr(ctx, IPPROTO_UDP, "127.0.0.1", 0, AF_INET, 0));
    EXPECT_GT(listened_port(ctx), 0);
    // quit ends the context but keeps its memory, so init can be called on it again; free_ctx
    // gives up the memory at the end.
    quit(ctx);
    // A context ends and starts again (connect off, then connect on).
    ASSERT_EQ(0, init(ctx));
    EXPECT_EQ(0, listen_addr(ctx, IPPROTO_TCP, "127.0.0.1", 0, AF_INET, 0));
    free_ctx(ctx);
}

// The application may let an event go after the context has ended.
TEST(Events, OutliveTheirContext) {
    auto a = std::make_unique<uat::Agent>();
    uat::Agent b;
    ASSERT_TRUE(a->Start(IPPROTO_UDP, AF_INET));
    ASSERT_TRUE(b.Start(IPPROTO_UDP, AF_INET));
    {
        zt::AgentLock held(b.ctx);
        osip_message_t* m = nullptr;
        ASSERT_EQ(
            0, message_build_request(b.ctx, &m, "MESSAGE", a->Uri("a").c_str(), b.Uri("b").c_str(), nullptr));
        ASSERT_GT(message_send_request(b.ctx, m), 0);
    }
    zt::EventHolder ev(a->Wait(EXOSIP_MESSAGE_NEW));
    ASSERT_NE(nullptr, ev);
    // The order is the point of the test: the agent goes first, and releasing the event afterwards
    // must not touch the context that is gone.
    a.reset();
    ev.reset();
}

TEST(Listening, GuessesALocalAddress) {
    char buf[128];
    // No context is passed, so the guess must work without one. inet_pton returns 1 for a
    // well-formed address of the family; which address it is depends on the machine.
    ASSERT_EQ(0, guess_localip(nullptr, AF_INET, buf, sizeof buf));
    in_addr a4;
    EXPECT_EQ(1, inet_pton(AF_INET, buf, &a4)) << buf;
    ASSERT_EQ(0, guess_localip(nullptr, AF_INET6, buf, sizeof buf));
    in6_addr a6;
    EXPECT_EQ(1, inet_pton(AF_INET6, buf, &a6)) << buf;
}

}   // namespace

namespace {

std::string Header(osip_message_t* m, const char* name) {
    // Takes the first header of that name. A null message, a missing header and one without a
    // value give an empty string alike, so the caller cannot tell them apart.
    osip_header_t* h = nullptr;
    if (m && osip_message_header_get_byname(m, name, 0, &h) >= 0 && h && h->hvalue) return h->hvalue;
    return {};
}

// RFC 4028: the called agent names the interval and the caller as refresher;
// the caller refreshes at half time with re-INVITEs it acknowledges itself.
TEST(SessionTimer, CallerRefreshesAtHalfTime) {
    zt::TestClock clock;
    uat::Agent a, b;
    // Both agents read the same test clock, set before Start, so the session timers move when the
    // test advances it. The waits below must end even while that clock stands still, so their
    // limits run on real time.
    a.clock = b.clock = {&zt::TestClock::Read, &clock};
    ASSERT_TRUE(a.Start(IPPROTO_UDP, AF_INET));
    ASSERT_TRUE(b.Start(IPPROTO_UDP, AF_INET));
    int one = 1;
    set_option(a.ctx, EXOSIP_OPT_SET_SESSIONTIMERS_FORCE, &one);
    const std::string sdp = uat::Sdp("127.0.0.1", 5004);
    {
        zt::AgentLock held(a.ctx);
        osip_message_t* m = nullptr;
        ASSERT_EQ(0, call_build_initial_invite(a.ctx, &m, b.Uri("bob").c_str(), a.Uri("alice").c_str(),
                                               nullptr, "t"));
        osip_message_set_body(m, sdp.c_str(), sdp.size());
        osip_message_set_content_type(m, "application/sdp");
        osip_message_set_supported(m, "timer");
        osip_message_set_header(m, "Session-Expires", "2");
        ASSERT_GT(call_send_initial_invite(a.ctx, m), 0);
    }
    zt::EventHolder inv(b.Wait(EXOSIP_CALL_INVITE));
    ASSERT_NE(nullptr, inv);
    {
        zt::AgentLock held(b.ctx);
        osip_message_t* ans = nullptr;
        ASSERT_EQ(0, call_build_answer(b.ctx, inv->tid, SIP_OK, &ans));
        osip_message_set_body(ans, sdp.c_str(), sdp.size());
        osip_message_set_content_type(ans, "application/sdp");
        osip_message_set_supported(ans, "timer");
        ASSERT_EQ(0, call_send_answer(b.ctx, inv->tid, SIP_OK, ans));
    }
    const int bdid = inv->did;
    inv.reset();
    zt::EventHolder ok(a.Wait(EXOSIP_CALL_ANSWERED));
    ASSERT_NE(nullptr, ok);
    // The test put just Supported into b's answer; the interval, the refresher and Require come
    // from b's agent. uac is the side that sent the INVITE, here a.
    EXPECT_EQ("2;refresher=uac", Header(ok->response, "session-expires"));
    EXPECT_EQ("timer", Header(ok->response, "require"));
    {
        zt::AgentLock held(a.ctx);
        ASSERT_EQ(0, call_send_ack(a.ctx, ok->tid, nullptr));
    }
    ok.reset();
    zt::EventHolder ack(b.Wait(EXOSIP_CALL_ACK));
    ASSERT_NE(nullptr, ack);
    ack.reset();
    // Half of 2 s is 1000 ms: 999 must bring nothing and 1 more the re-INVITE. The clock stands
    // while the refresh is answered, so the second round starts from zero and shows that a refresh
    // arms the timer anew.
    for (int refresh = 0; refresh < 2; ++refresh) {
        clock.Advance(999);
        zt::EventHolder early(b.Wait(EXOSIP_CALL_REINVITE, 150));
        EXPECT_EQ(nullptr, early) << "before half time, refresh " << refresh;
        early.reset();
        clock.Advance(1);
        zt::EventHolder re(b.Wait(EXOSIP_CALL_REINVITE, 3000));
        ASSERT_NE(nullptr, re) << refresh;
        EXPECT_EQ(bdid, re->did);
        EXPECT_EQ("2;refresher=uac", Header(re->request, "session-expires"));
        ASSERT_TRUE(uat::Answer(b, re->tid, SIP_OK, sdp));
        re.reset();
        zt::EventHolder reack(
            b.Wait(EXOSIP_CALL_ACK, 1000));   // acknowledged by the agent, not the application
        ASSERT_NE(nullptr, reack);
        reack.reset();
    }
    for (int t : a.seen) EXPECT_NE(EXOSIP_CALL_REINVITE, t);
    int answered = 0;
    for (int t : a.seen) answered += t == EXOSIP_CALL_ANSWERED;
    EXPECT_EQ(1, answered);   // refreshes are the agent's own business
}

// The refresher falls silent: the refreshed side ends the call before the
// interval runs out (RFC 4028 10).
TEST(SessionTimer, LapsedSessionIsEnded) {
    zt::TestClock clock;
    uat::Agent a, b;
    a.clock = b.clock = {&zt::TestClock::Read, &clock};
    ASSERT_TRUE(a.Start(IPPROTO_UDP, AF_INET));
    ASSERT_TRUE(b.Start(IPPROTO_UDP, AF_INET));
    int one = 1;
    set_option(b.ctx, EXOSIP_OPT_SET_SESSIONTIMERS_FORCE, &one);   // A does not refresh
    {
        zt::AgentLock held(a.ctx);
        osip_message_t* m = nullptr;
        ASSERT_EQ(0, call_build_initial_invite(a.ctx, &m, b.Uri("bob").c_str(), a.Uri("alice").c_str(),
                                               nullptr, "t"));
        osip_message_set_supported(m, "timer");
        osip_message_set_header(m, "Session-Expires", "3");
        ASSERT_GT(call_send_initial_invite(a.ctx, m), 0);
    }
    zt::EventHolder inv(b.Wait(EXOSIP_CALL_INVITE));
    ASSERT_NE(nullptr, inv);
    {
        zt::AgentLock held(b.ctx);
        ASSERT_EQ(0, call_send_answer(b.ctx, inv->tid, SIP_OK, nullptr));
    }
    inv.reset();
    zt::EventHolder ok(a.Wait(EXOSIP_CALL_ANSWERED));
    ASSERT_NE(nullptr, ok);
    {
        zt::AgentLock held(a.ctx);
        ASSERT_EQ(0, call_send_ack(a.ctx, ok->tid, nullptr));
    }
    ok.reset();
    // Ended once 3 s less a third have gone without a refresh, not before.
    clock.Advance(2000);
    // A third of 3000 ms is 1000, so the limit lies at 2000: with the clock exactly there the call
    // stands, and the 1 ms added below takes it to 2001 and closes it.
    zt::EventHolder early(b.Wait(EXOSIP_CALL_CLOSED, 150));
    EXPECT_EQ(nullptr, early);
    early.reset();
    clock.Advance(1);
    zt::EventHolder closedB(b.Wait(EXOSIP_CALL_CLOSED, 3000));
    ASSERT_NE(nullptr, closedB);
    closedB.reset();
    zt::EventHolder closedA(a.Wait(EXOSIP_CALL_CLOSED, 2000));
    ASSERT_NE(nullptr, closedA);
    closedA.reset();
}

TEST(Masquerade, ContactAndViaCarryThePublicAddress) {
    uat::Agent a, b;
    ASSERT_TRUE(a.Start(IPPROTO_UDP, AF_INET));
    ASSERT_TRUE(b.Start(IPPROTO_UDP, AF_INET));
    // Has to come before the INVITE, whose Contact and Via are checked below; the agent's socket
    // stays on loopback.
    masquerade_contact(a.ctx, "192.0.2.10", 5099);
    // Text at an odd address, as a caller's string may lie: it is never read as an int.
    const std::string text = "x\"Studio 1\"";
    // Skipping the x leaves the display name with its quotes, and the same quoted text is expected
    // in the Contact. It points into text, which lives to the end of the test.
    const char* name = text.c_str() + 1;
    set_option(a.ctx, EXOSIP_OPT_SET_DEFAULT_CONTACT_DISPLAYNAME, name);
    {
        zt::AgentLock held(a.ctx);
        osip_message_t* m = nullptr;
        ASSERT_EQ(0, call_build_initial_invite(a.ctx, &m, b.Uri("bob").c_str(), "<sip:alice@192.0.2.10>",
                                               nullptr, "a\r\nX-Injected: 1"));
        ASSERT_GT(call_send_initial_invite(a.ctx, m), 0);
    }
    zt::EventHolder inv(b.Wait(EXOSIP_CALL_INVITE));
    ASSERT_NE(nullptr, inv);
    // c and v point into inv->request and are not freed here, so inv is reset after the last look
    // at them.
    osip_contact_t* c = nullptr;
    ASSERT_GE(osip_message_get_contact(inv->request, 0, &c), 0);
    EXPECT_STREQ("192.0.2.10", c->url->host);
    EXPECT_STREQ("5099", c->url->port);
    EXPECT_STREQ(name, c->displayname);
    osip_via_t* v = nullptr;
    ASSERT_GE(osip_message_get_via(inv->request, 0, &v), 0);
    EXPECT_STREQ("192.0.2.10", v->host);
    EXPECT_STREQ("5099", v->port);
    // A line break in the subject must not make a header of its own.
    EXPECT_EQ("", Header(inv->request, "x-injected"));
    // Answers still reach the real address through received and rport.
    {
        zt::AgentLock held(b.ctx);
        ASSERT_EQ(0, call_send_answer(b.ctx, inv->tid, SIP_BUSY_HERE, nullptr));
    }
    inv.reset();
    zt::EventHolder busy(a.Wait(EXOSIP_CALL_REQUESTFAILURE));
    ASSERT_NE(nullptr, busy);
    EXPECT_EQ(SIP_BUSY_HERE, busy->response->status_code);
    busy.reset();
}

}   // namespace

namespace {

// A bare registrar on a UDP socket: answers every REGISTER 200 and records
// what else arrives.
struct TinyRegistrar {
    int fd = -1;
    int port = 0;
    // The helper chooses the port and stores it in port. There is no thread: datagrams that arrive
    // between calls of Serve wait in the socket's buffer.
    TinyRegistrar() { fd = uat::LoopbackUdpSocket(&port); }
    ~TinyRegistrar() { close(fd); }

    // Serves for ms; returns the number of keep-alive datagrams seen.
    int Serve(int ms) {
        int keepAlives = 0;
        int64_t until = MonotonicMs() + ms;
        char buf[4096];
        while (MonotonicMs() < until) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) != 1) continue;
            sockaddr_in from{};
            socklen_t fl = sizeof from;
            ssize_t n = recvfrom(fd, buf, sizeof buf - 1, 0, reinterpret_cast<sockaddr*>(&from), &fl);
            if (n <= 0) continue;
            std::string m(buf, static_cast<size_t>(n));
            // A datagram of nothing but line breaks counts as a keep-alive and gets no answer.
            if (m.find_first_not_of("\r\n") == std::string::npos) {
                ++keepAlives;
                continue;
            }
            // rfind with position 0 looks at the start alone, so this is a begins-with test; other
            // requests are dropped.
            if (m.rfind("REGISTER", 0) != 0) continue;
            std::string resp = "SIP/2.0 200 OK\r\n";
            for (const char* h : {"Via:", "From:", "To:", "Call-ID:", "CSeq:", "Contact:"}) {
                // The leading line break ties the match to the start of a line, so the same text
                // inside another header is not taken. at + 2 skips that break, and end - at - 2 is
                // the length of the line without its own. The echoed lines let the agent match the
                // answer to its request.
                size_t at = m.find(std::string("\r\n") + h);
                if (at == std::string::npos) continue;
                size_t end = m.find("\r\n", at + 2);
                resp += m.substr(at + 2, end - at - 2);
                // A final answer needs a To tag, and the REGISTER comes without one.
                if (!strcmp(h, "To:")) resp += ";tag=reg";
                resp += "\r\n";
            }
            resp += "Content-Length: 0\r\n\r\n";
            sendto(fd, resp.data(), resp.size(), 0, reinterpret_cast<sockaddr*>(&from), fl);
        }
        return keepAlives;
    }
};

TEST(KeepAlive, RegisteredFlowIsKeptOpen) {
    zt::TestClock clock;
    uat::Agent ua;
    ua.clock = {&zt::TestClock::Read, &clock};
    ASSERT_TRUE(ua.Start(IPPROTO_UDP, AF_INET));
    int ms = 100;
    set_option(ua.ctx, EXOSIP_OPT_UDP_KEEP_ALIVE, &ms);
    TinyRegistrar reg;
    {
        zt::AgentLock held(ua.ctx);
        osip_message_t* m = nullptr;
        std::string proxy = "sip:127.0.0.1:" + std::to_string(reg.port);
        int rid =
            register_build_initial_register(ua.ctx, "<sip:k@127.0.0.1>", proxy.c_str(), nullptr, 600, &m);
        ASSERT_GT(rid, 0);
        ASSERT_EQ(0, register_send_register(ua.ctx, rid, m));
    }
    // The REGISTER is picked up and answered here, which must happen before success can be
    // awaited. Keep-alives seen meanwhile are not counted.
    reg.Serve(200);
    zt::EventHolder ok(ua.Wait(EXOSIP_REGISTRATION_SUCCESS, 1000));
    ASSERT_NE(nullptr, ok);
    ok.reset();
    int seen = reg.Serve(60);
    for (int i = 0; i < 10; ++i) {   // one every 100 ms of the agent's clock
        clock.Advance(100);
        // Allows up to 50 times 40 ms, 2 s of real time, for the agent to act on the moved clock,
        // and stops once the count is reached.
        for (int wait = 0; wait < 50 && seen < i + 1; ++wait) seen += reg.Serve(40);
        seen += reg.Serve(20);   // and no second one
        EXPECT_EQ(i + 1, seen);
    }
}

}   // namespace

namespace {

TEST(Building, RequestsFromTheSessionsTexts) {
    Context* ctx = malloc_ctx();
    ASSERT_EQ(0, init(ctx));
    osip_message_t* m = nullptr;
    // Nothing is built before the agent listens.
    EXPECT_LT(call_build_initial_invite(ctx, &m, "sip:a@127.0.0.1", "<sip:b@127.0.0.1>", nullptr, "s"), 0);
    EXPECT_EQ(nullptr, m);
    ASSERT_EQ(0, listen_addr(ctx, IPPROTO_UDP, "127.0.0.1", 0, AF_INET, 0));
    {
        zt::AgentLock held(ctx);
        // The session writes display names straight before the bracket.
        int rid = register_build_initial_register(ctx, "\"Alice\"<sip:alice@127.0.0.1>", "sip:127.0.0.1:5070",
                                                  nullptr, 600, &m);
        ASSERT_GT(rid, 0);
        ASSERT_NE(nullptr, m);
        EXPECT_STREQ("\"Alice\"", m->from->displayname);
        EXPECT_STREQ("5070", m->req_uri->port);
        osip_header_t* e = nullptr;
        ASSERT_GE(osip_message_header_get_byname(m, "expires", 0, &e), 0);
        EXPECT_STREQ("600", e->hvalue);
        // The message was built and not sent, so it is still the test's to free. m goes back to
        // null because the next loop checks that a failed build leaves it so.
        osip_message_free(m);
        m = nullptr;
        // An empty text, one without a scheme, a scheme without an address, and empty user and
        // host: the build must fail without handing out a message.
        for (const char* bad : {"", "not a uri", "sip:", "<sip:@>"}) {
            EXPECT_LT(call_build_initial_invite(ctx, &m, bad, "<sip:b@127.0.0.1>", nullptr, "s"), 0) << bad;
            EXPECT_EQ(nullptr, m);
        }
        EXPECT_LT(register_build_initial_register(ctx, "<sip:a@b>", "::nonsense", nullptr, 60, &m), 0);
        // Operations on ids that do not exist fail cleanly.
        EXPECT_LT(call_send_answer(ctx, 424242, SIP_OK, nullptr), 0);
        EXPECT_LT(call_build_ack(ctx, 424242, &m), 0);
        EXPECT_LT(call_terminate(ctx, 424242, 424242), 0);
        EXPECT_LT(register_build_register(ctx, 424242, 0, &m), 0);
        EXPECT_LT(insubscription_build_notify(ctx, 424242, EXOSIP_SUBCRSTATE_ACTIVE, 0, &m), 0);
        EXPECT_EQ(nullptr, get_remote_sdp(ctx, 424242));
    }
    // Outside the block above, so that the lock on the context is let go before the context is
    // freed.
    free_ctx(ctx);
}

}   // namespace

namespace {

TEST(Subscription, RefreshedBeforeItExpires) {
    zt::TestClock clock;
    uat::Agent a, b;
    a.clock = b.clock = {&zt::TestClock::Read, &clock};
    ASSERT_TRUE(a.Start(IPPROTO_UDP, AF_INET));
    ASSERT_TRUE(b.Start(IPPROTO_UDP, AF_INET));
    {
        zt::AgentLock held(a.ctx);
        osip_message_t* s = nullptr;
        ASSERT_EQ(0, subscription_build_initial_subscribe(a.ctx, &s, b.Uri("bob").c_str(),
                                                          a.Uri("alice").c_str(), nullptr, "presence", 2));
        int sid = subscription_send_initial_request(a.ctx, s);
        ASSERT_GT(sid, 0);
    }
    zt::EventHolder in(b.Wait(EXOSIP_IN_SUBSCRIPTION_NEW));
    ASSERT_NE(nullptr, in);
    {
        zt::AgentLock held(b.ctx);
        ASSERT_EQ(0, insubscription_send_answer(b.ctx, in->tid, SIP_OK, nullptr));
    }
    in.reset();
    zt::EventHolder first(a.Wait(EXOSIP_SUBSCRIPTION_ANSWERED));
    ASSERT_NE(nullptr, first);
    first.reset();
    // At half of the 2 s the agent subscribes again inside the dialog; the
    // subscriber's automatic action does it, so both sides are worked.
    auto takeRefresh = [&](int rounds) {
        // a's refresh is sent while its events are worked, so every round drains a for 10 ms and
        // then listens on b for 15. Six rounds take about 150 ms, 100 about 2.5 s; the result is
        // null when no SUBSCRIBE came.
        zt::EventHolder got;
        for (int i = 0; i < rounds && !got; ++i) {
            a.Drain(10);
            got.reset(event_wait(b.ctx, 0, 15));
            if (got && got->type != EXOSIP_IN_SUBSCRIPTION_NEW) got.reset();
        }
        return got;
    };
    clock.Advance(999);
    zt::EventHolder early = takeRefresh(6);
    EXPECT_EQ(nullptr, early);
    early.reset();
    clock.Advance(1);
    zt::EventHolder refresh = takeRefresh(100);
    ASSERT_NE(nullptr, refresh);
    osip_generic_param_t* tag = nullptr;
    // A To tag marks a request inside an existing dialog; a first SUBSCRIBE has none, so this
    // tells a refresh from a new subscription.
    EXPECT_GE(osip_to_get_tag(refresh->request->to, &tag), 0);
    refresh.reset();   // answered 200 by the agent
    // Lets a take in the 200 to the refresh, which is the second answer counted from seen.
    a.Drain(300);
    int answered = 0;
    for (int t : a.seen) answered += t == EXOSIP_SUBSCRIPTION_ANSWERED;
    EXPECT_EQ(2, answered);
}

}   // namespace

// Calls that get no answer: a far end that takes the INVITE and stays silent, and a
// port where nothing listens, which the network reports with ICMP.
namespace {

// Places a call to uri with an SDP offer; the call id.
int CallTo(uat::Agent& a, const std::string& uri) {
    // Held to the return, so building and sending happen under one lock. A failed build gives -1,
    // which the callers' check for a positive id catches.
    zt::AgentLock held(a.ctx);
    osip_message_t* m = nullptr;
    if (call_build_initial_invite(a.ctx, &m, uri.c_str(), a.Uri("alice").c_str(), nullptr, "call") != 0)
        return -1;
    const std::string sdp = uat::Sdp(a.family == AF_INET6 ? "::1" : "127.0.0.1", 5004);
    osip_message_set_body(m, sdp.c_str(), sdp.size());
    osip_message_set_content_type(m, "application/sdp");
    return call_send_initial_invite(a.ctx, m);
}

// SIP messages (not keep-alives) that reach fd within ms.
int MessagesWithin(int fd, int ms) {
    int count = 0;
    char buf[4096];
    const int64_t until = MonotonicMs() + ms;
    while (MonotonicMs() < until) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) != 1) continue;
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        // Keep-alives are a few bytes of line breaks and stay below the limit; a recv error is -1
        // and is not counted either.
        if (n > 8) ++count;
    }
    return count;
}

TEST(GivingUp, HangingUpAnUnansweredCallEndsItsInvite) {
    uat::Agent a;
    ASSERT_TRUE(a.Start(IPPROTO_UDP, AF_INET));
    int port = 0;
    // A bound socket that is read but does not answer: the INVITE is delivered, so no ICMP error
    // comes back.
    const int silent = uat::LoopbackUdpSocket(&port);
    const int cid = CallTo(a, "sip:bob@127.0.0.1:" + std::to_string(port));
    ASSERT_GT(cid, 0);
    // Retransmissions start at 0.5 s, so copies would go out at 0, 0.5, 1.5 and 3.5 s; 800 ms
    // falls between the second and the third. The 3000 ms watched after the hang-up reach to about
    // 3.8 s and so cover both later copies.
    ASSERT_GE(MessagesWithin(silent, 800), 1);
    {
        zt::AgentLock held(a.ctx);
        // No answer means no dialog, so the call is named by its call id and the dialog id is -1.
        EXPECT_EQ(0, call_terminate(a.ctx, cid, -1));
    }
    EXPECT_EQ(0, transaction_count(a.ctx));
    // A running INVITE would go out again 1.5 and 3.5 s after the first; nothing is
    // sent instead (no CANCEL either: nothing answered that it could cancel).
    EXPECT_EQ(0, MessagesWithin(silent, 3000));
    close(silent);
}

struct ClosedPortCase {
    const char* name;
    int family;
    const char* host;
};

TEST(GivingUp, CallToAClosedPortIsUnreachableAndEndsItsInvite) {
    const ClosedPortCase cases[] = {{"IPv4", AF_INET, "127.0.0.1"}, {"IPv6", AF_INET6, "[::1]"}};
    for (const ClosedPortCase& c : cases) {
        SCOPED_TRACE(c.name);
        uat::Agent a, b;
        ASSERT_TRUE(a.Start(IPPROTO_UDP, c.family));
        // b takes no part in the failed call; it is the station the last step reaches, over the
        // socket of a that has had the error.
        ASSERT_TRUE(b.Start(IPPROTO_UDP, c.family));
        // A port that was just free: bound, then closed again.
        int closed = 0;
        {
            // Binding to port 0 lets the system pick a free port, getsockname reads it, and close
            // leaves nothing listening there. A fixed number could belong to some program on the
            // machine.
            const int fd = socket(c.family, SOCK_DGRAM, 0);
            sockaddr_storage ss{};
            socklen_t len = 0;
            if (c.family == AF_INET6) {
                auto* s6 = reinterpret_cast<sockaddr_in6*>(&ss);
                s6->sin6_family = AF_INET6;
                s6->sin6_addr = in6addr_loopback;
                len = sizeof *s6;
            } else {
                auto* s4 = reinterpret_cast<sockaddr_in*>(&ss);
                s4->sin_family = AF_INET;
                s4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                len = sizeof *s4;
            }
            ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&ss), len));
            getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len);
            closed = ntohs(c.family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port
                                                : reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
            close(fd);
        }
        const int64_t start = MonotonicMs();
        ASSERT_GT(CallTo(a, std::string("sip:bob@") + c.host + ":" + std::to_string(closed)), 0);
        // Told as a 503 at the next retransmission, not "no answer" after timer B (32 s).
        zt::EventHolder failed(a.Wait(EXOSIP_CALL_SERVERFAILURE, 5000));
        ASSERT_NE(nullptr, failed);
        EXPECT_LT(MonotonicMs() - start, 3000);
        ASSERT_NE(nullptr, failed->response);
        EXPECT_EQ(SIP_SERVICE_UNAVAILABLE, failed->response->status_code);
        EXPECT_STREQ("Destination Unreachable", failed->textinfo);
        failed.reset();
        // The failed INVITE must not linger: its transaction could go on retransmitting and report
        // no answer later, which the drain below looks for.
        EXPECT_EQ(0, transaction_count(a.ctx));
        for (int type : a.Drain(300)) EXPECT_NE(EXOSIP_CALL_NOANSWER, type);
        // The socket's error was this destination's: the next call reaches a listening station.
        ASSERT_GT(CallTo(a, b.Uri("bob")), 0);
        zt::EventHolder inv(b.Wait(EXOSIP_CALL_INVITE));
        EXPECT_NE(nullptr, inv);
    }
}

}   // namespace
