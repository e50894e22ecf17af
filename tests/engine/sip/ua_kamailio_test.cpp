// Registration and calls through kamailio as registrar and proxy on loopback.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ports.h"
#include "process.h"
#include "sipua_scoped.h"
#include "tempdir.h"
#include "kamailio_fixture.h"
#include "ua_harness.h"

using namespace sipua;
using namespace std::chrono_literals;

namespace {

using kamailio_fixture::kPassword;
using kamailio_fixture::ReadAll;
using kamailio_fixture::ReplaceAll;

class Kamailio : public kamailio_fixture::Registrar {
protected:
    std::string Server() const { return "sip:" + HostPort(); }

    // Registers user on the agent; returns the registration id.
    int Register(uat::Agent& ua, const std::string& user, int expires) {
        int rid = 0;
        {
            zt::AgentLock held(ua.ctx);
            // Stored before the first send, so that automatic_action has the credentials when the
            // challenge comes.
            add_authentication_info(ua.ctx, user.c_str(), user.c_str(), kPassword, nullptr, nullptr);
            osip_message_t* reg = nullptr;
            std::string from = "<sip:" + user + "@127.0.0.1>";
            // Keeps the REGISTER on the transport the agent listens on; without the parameter the
            // URI means UDP.
            std::string proxy = Server() + (ua.transport == IPPROTO_TCP ? ";transport=tcp" : "");
            rid =
                register_build_initial_register(ua.ctx, from.c_str(), proxy.c_str(), nullptr, expires, &reg);
            // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot
            // stand in a function returning int.
            EXPECT_GT(rid, 0);
            osip_message_set_allow(reg, "INVITE, OPTIONS, ACK, BYE, CANCEL, INFO, NOTIFY, MESSAGE, UPDATE");
            EXPECT_EQ(0, register_send_register(ua.ctx, rid, reg));
        }
        return rid;
    }
};

class KamailioRegistration : public Kamailio, public ::testing::WithParamInterface<int> {};

TEST_P(KamailioRegistration, DigestRefreshAndUnregister) {
    uat::Agent ua;
    ASSERT_TRUE(ua.Start(GetParam(), AF_INET));
    int rid = Register(ua, "alice", 4);
    // The first REGISTER carries no digest, so a 401 is the expected start. The test sends nothing
    // more itself: the retry comes from automatic_action inside Wait.
    zt::EventHolder challenged(ua.Wait(EXOSIP_REGISTRATION_FAILURE));
    ASSERT_NE(nullptr, challenged);
    ASSERT_NE(nullptr, challenged->response);
    EXPECT_EQ(SIP_UNAUTHORIZED, challenged->response->status_code);
    challenged.reset();
    zt::EventHolder ok(ua.Wait(EXOSIP_REGISTRATION_SUCCESS));
    ASSERT_NE(nullptr, ok) << kam.Output();
    // The retry belongs to the same registration, so the id from Register still holds and is used
    // again below to unregister.
    EXPECT_EQ(rid, ok->rid);
    EXPECT_EQ(SIP_OK, ok->response->status_code);
    ok.reset();
    EXPECT_NE(std::string::npos, Location().find("alice@127.0.0.1"));

    // A 4 s registration is refreshed at half time, before kamailio lets it go.
    zt::EventHolder refreshed(ua.Wait(EXOSIP_REGISTRATION_SUCCESS, 5000));
    ASSERT_NE(nullptr, refreshed);
    refreshed.reset();
    // Two refreshes are needed to prove the point. At half of 4 s they fall about 2 s and 4 s
    // after the first success, so by the second one the original binding would have run out, and
    // alice is still listed only because it was renewed.
    zt::EventHolder again(ua.Wait(EXOSIP_REGISTRATION_SUCCESS, 5000));
    ASSERT_NE(nullptr, again);
    again.reset();
    EXPECT_NE(std::string::npos, Location().find("alice@127.0.0.1"));

    {
        zt::AgentLock held(ua.ctx);
        osip_message_t* un = nullptr;
        // An expiry of 0 on the same rid asks the registrar to remove the binding.
        ASSERT_EQ(0, register_build_register(ua.ctx, rid, 0, &un));
        ASSERT_EQ(0, register_send_register(ua.ctx, rid, un));
    }
    zt::EventHolder gone(ua.Wait(EXOSIP_REGISTRATION_SUCCESS));
    ASSERT_NE(nullptr, gone);
    gone.reset();
    EXPECT_EQ(std::string::npos, Location().find("alice@127.0.0.1")) << Location();
}

TEST_P(KamailioRegistration, WrongPasswordIsReportedNotRetriedForever) {
    uat::Agent ua;
    ASSERT_TRUE(ua.Start(GetParam(), AF_INET));
    {
        zt::AgentLock held(ua.ctx);
        add_authentication_info(ua.ctx, "carol", "carol", "wrong", nullptr, nullptr);
    }
    {
        zt::AgentLock held(ua.ctx);
        osip_message_t* reg = nullptr;
        std::string proxy = Server() + (GetParam() == IPPROTO_TCP ? ";transport=tcp" : "");
        int rid = register_build_initial_register(ua.ctx, "<sip:carol@127.0.0.1>", proxy.c_str(), nullptr, 60,
                                                  &reg);
        ASSERT_EQ(0, register_send_register(ua.ctx, rid, reg));
    }
    // Drain and not Wait, since the number of failures matters: Wait would return at the first
    // one, while Drain keeps the agent retrying for the whole 2.5 s.
    std::vector<int> types = ua.Drain(2500);
    int failures = 0;
    for (int t : types) {
        EXPECT_NE(EXOSIP_REGISTRATION_SUCCESS, t);
        failures += t == EXOSIP_REGISTRATION_FAILURE;
    }
    // One failure answers the REGISTER without credentials and the next answers a try with the
    // wrong password. A count of 1 would mean the password was never tried.
    EXPECT_GE(failures, 2);
    EXPECT_LE(failures, 4);   // the first challenge and at most three tries
}

INSTANTIATE_TEST_SUITE_P(Transports, KamailioRegistration, ::testing::Values(IPPROTO_UDP, IPPROTO_TCP),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // Gives readable names that can be filtered on, such as
                             // Transports/KamailioRegistration.DigestRefreshAndUnregister/Udp.
                             return std::string(i.param == IPPROTO_UDP ? "Udp" : "Tcp");
                         });

TEST_F(Kamailio, RegistersOverIpv6) {
    uat::Agent ua;
    ASSERT_TRUE(ua.Start(IPPROTO_UDP, AF_INET6));
    {
        zt::AgentLock held(ua.ctx);
        add_authentication_info(ua.ctx, "dave", "dave", kPassword, nullptr, nullptr);
        osip_message_t* reg = nullptr;
        std::string proxy = "sip:[::1]:" + std::to_string(port);
        int rid =
            register_build_initial_register(ua.ctx, "<sip:dave@[::1]>", proxy.c_str(), nullptr, 60, &reg);
        ASSERT_GT(rid, 0);
        ASSERT_EQ(0, register_send_register(ua.ctx, rid, reg));
    }
    // Wait passes over a 401 on the way, recording it in seen.
    zt::EventHolder ok(ua.Wait(EXOSIP_REGISTRATION_SUCCESS));
    ASSERT_NE(nullptr, ok) << kam.Output();
    ok.reset();
    // The agent's own port is looked for, which shows that the stored contact leads back to this
    // agent and that the IPv6 address kept its brackets.
    EXPECT_NE(std::string::npos, Location().find("sip:dave@[::1]:" + std::to_string(ua.port))) << Location();
}

TEST_F(Kamailio, CallsThroughTheProxy) {
    uat::Agent a, b;
    ASSERT_TRUE(a.Start(IPPROTO_UDP, AF_INET));
    ASSERT_TRUE(b.Start(IPPROTO_UDP, AF_INET));
    Register(a, "alice", 60);
    Register(b, "bob", 60);
    zt::EventHolder ra(a.Wait(EXOSIP_REGISTRATION_SUCCESS));
    // Waiting on a does not drive b, so b's answer to its challenge goes out during this wait.
    zt::EventHolder rb(b.Wait(EXOSIP_REGISTRATION_SUCCESS));
    ASSERT_TRUE(ra && rb);
    ra.reset();
    rb.reset();

    // Round 0 is a full call with a re-INVITE and a BYE; round 1 is cancelled while ringing. Both
    // use the same agents, so round 1 also needs round 0 to have left them usable.
    for (int round = 0; round < 2; ++round) {
        const bool cancel = round == 1;
        const std::string sdp = uat::Sdp("127.0.0.1", 5004);
        const std::string bsdp = uat::Sdp("127.0.0.1", 6000);
        int cid = 0;
        {
            zt::AgentLock held(a.ctx);
            osip_message_t* inv = nullptr;
            // Uses the proxy's port and not b.port, so the call reaches bob only through the
            // location he registered.
            std::string to = "sip:bob@127.0.0.1:" + std::to_string(port);
            ASSERT_EQ(0, call_build_initial_invite(a.ctx, &inv, to.c_str(), "<sip:alice@127.0.0.1>", nullptr,
                                                   "test"));
            osip_message_set_body(inv, sdp.c_str(), sdp.size());
            osip_message_set_content_type(inv, "application/sdp");
            cid = call_send_initial_invite(a.ctx, inv);
        }
        ASSERT_GT(cid, 0);
        {   // the proxy asks for credentials; the agent's automatic action retries
            // This wait on a is also what sends the INVITE again with credentials; waiting on b
            // alone would not drive a.
            zt::EventHolder challenge(a.Wait(EXOSIP_CALL_REQUESTFAILURE));
            ASSERT_NE(nullptr, challenge);
            EXPECT_EQ(SIP_PROXY_AUTHENTICATION_REQUIRED, challenge->response->status_code);
            challenge.reset();
        }
        zt::EventHolder in(b.Wait(EXOSIP_CALL_INVITE));
        ASSERT_NE(nullptr, in) << kam.Output();
        // Copied out because the ids are needed after the event is released.
        const int btid = in->tid, bdid = in->did;
        in.reset();
        {
            zt::AgentLock held(b.ctx);
            ASSERT_EQ(0, call_send_answer(b.ctx, btid, SIP_RINGING, nullptr));
        }
        zt::EventHolder ring(a.Wait(EXOSIP_CALL_RINGING));
        ASSERT_NE(nullptr, ring);
        ring.reset();
        if (cancel) {
            ASSERT_TRUE(uat::CancelRinging(a, cid, b));
            // The call never got a 2xx, so there is nothing to acknowledge or hang up.
            continue;
        }
        ASSERT_TRUE(uat::Answer(b, btid, SIP_OK, bsdp));
        zt::EventHolder answered(a.Wait(EXOSIP_CALL_ANSWERED));
        ASSERT_NE(nullptr, answered);
        // The dialog as a numbers it; bdid is b's own id for its side, and the two are not
        // interchangeable.
        const int adid = answered->did;
        ASSERT_TRUE(uat::Ack(a, answered->tid));
        answered.reset();
        zt::EventHolder acked(b.Wait(EXOSIP_CALL_ACK));
        ASSERT_NE(nullptr, acked) << kam.Output();
        // The ACK has to land in the dialog that the INVITE opened on b.
        EXPECT_EQ(bdid, acked->did);
        acked.reset();

        ASSERT_TRUE(uat::Reinvite(a, adid, sdp));
        zt::EventHolder rei(b.Wait(EXOSIP_CALL_REINVITE));
        ASSERT_NE(nullptr, rei);
        // The re-INVITE is a new transaction, so it is answered by its own tid and not by btid.
        ASSERT_TRUE(uat::Answer(b, rei->tid, SIP_OK, bsdp));
        rei.reset();
        zt::EventHolder reok(a.Wait(EXOSIP_CALL_ANSWERED));
        ASSERT_NE(nullptr, reok);
        {
            zt::AgentLock held(a.ctx);
            // Passes no prepared message, where uat::Ack above builds one first, so the round goes
            // through both ways of acknowledging.
            ASSERT_EQ(0, call_send_ack(a.ctx, reok->tid, nullptr));
        }
        reok.reset();
        // Waiting for the ACK before hanging up keeps the BYE from overtaking it.
        zt::EventHolder reack(b.Wait(EXOSIP_CALL_ACK));
        ASSERT_NE(nullptr, reack);
        reack.reset();

        {
            zt::AgentLock held(a.ctx);
            // With the dialog id given, this ends the answered call by a BYE; CancelRinging passes
            // -1 for a call still ringing.
            ASSERT_EQ(0, call_terminate(a.ctx, cid, adid));
        }
        zt::EventHolder closed(b.Wait(EXOSIP_CALL_CLOSED));
        ASSERT_NE(nullptr, closed);
        closed.reset();
        // The test never answers the BYE itself: b's stack sends the 200 that a reports here.
        zt::EventHolder byeok(a.Wait(EXOSIP_CALL_MESSAGE_ANSWERED));
        ASSERT_NE(nullptr, byeok);
        EXPECT_EQ(SIP_OK, byeok->response->status_code);
        byeok.reset();
    }
}

}   // namespace
