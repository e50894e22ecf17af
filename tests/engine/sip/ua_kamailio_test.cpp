// Registration and calls through kamailio as registrar and proxy on loopback.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ports.h"
#include "process.h"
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
        lock(ua.ctx);
        add_authentication_info(ua.ctx, user.c_str(), user.c_str(), kPassword, nullptr, nullptr);
        osip_message_t* reg = nullptr;
        std::string from = "<sip:" + user + "@127.0.0.1>";
        std::string proxy = Server() + (ua.transport == IPPROTO_TCP ? ";transport=tcp" : "");
        int rid = register_build_initial_register(ua.ctx, from.c_str(), proxy.c_str(), nullptr, expires, &reg);
        EXPECT_GT(rid, 0);
        osip_message_set_allow(reg, "INVITE, OPTIONS, ACK, BYE, CANCEL, INFO, NOTIFY, MESSAGE, UPDATE");
        EXPECT_EQ(0, register_send_register(ua.ctx, rid, reg));
        unlock(ua.ctx);
        return rid;
    }
};


class KamailioRegistration : public Kamailio, public ::testing::WithParamInterface<int> {};

TEST_P(KamailioRegistration, DigestRefreshAndUnregister) {
    uat::Agent ua;
    ASSERT_TRUE(ua.Start(GetParam(), AF_INET));
    int rid = Register(ua, "alice", 4);
    Event* challenged = ua.Wait(EXOSIP_REGISTRATION_FAILURE);
    ASSERT_NE(nullptr, challenged);
    ASSERT_NE(nullptr, challenged->response);
    EXPECT_EQ(SIP_UNAUTHORIZED, challenged->response->status_code);
    event_free(challenged);
    Event* ok = ua.Wait(EXOSIP_REGISTRATION_SUCCESS);
    ASSERT_NE(nullptr, ok) << kam.Output();
    EXPECT_EQ(rid, ok->rid);
    EXPECT_EQ(SIP_OK, ok->response->status_code);
    event_free(ok);
    EXPECT_NE(std::string::npos, Location().find("alice@127.0.0.1"));

    // A 4 s registration is refreshed at half time, before kamailio lets it go.
    Event* refreshed = ua.Wait(EXOSIP_REGISTRATION_SUCCESS, 5000);
    ASSERT_NE(nullptr, refreshed);
    event_free(refreshed);
    Event* again = ua.Wait(EXOSIP_REGISTRATION_SUCCESS, 5000);
    ASSERT_NE(nullptr, again);
    event_free(again);
    EXPECT_NE(std::string::npos, Location().find("alice@127.0.0.1"));

    lock(ua.ctx);
    osip_message_t* un = nullptr;
    ASSERT_EQ(0, register_build_register(ua.ctx, rid, 0, &un));
    ASSERT_EQ(0, register_send_register(ua.ctx, rid, un));
    unlock(ua.ctx);
    Event* gone = ua.Wait(EXOSIP_REGISTRATION_SUCCESS);
    ASSERT_NE(nullptr, gone);
    event_free(gone);
    EXPECT_EQ(std::string::npos, Location().find("alice@127.0.0.1")) << Location();
}

TEST_P(KamailioRegistration, WrongPasswordIsReportedNotRetriedForever) {
    uat::Agent ua;
    ASSERT_TRUE(ua.Start(GetParam(), AF_INET));
    lock(ua.ctx);
    add_authentication_info(ua.ctx, "carol", "carol", "wrong", nullptr, nullptr);
    unlock(ua.ctx);
    lock(ua.ctx);
    osip_message_t* reg = nullptr;
    std::string proxy = Server() + (GetParam() == IPPROTO_TCP ? ";transport=tcp" : "");
    int rid = register_build_initial_register(ua.ctx, "<sip:carol@127.0.0.1>", proxy.c_str(), nullptr, 60, &reg);
    ASSERT_EQ(0, register_send_register(ua.ctx, rid, reg));
    unlock(ua.ctx);
    std::vector<int> types = ua.Drain(2500);
    int failures = 0;
    for (int t : types) {
        EXPECT_NE(EXOSIP_REGISTRATION_SUCCESS, t);
        failures += t == EXOSIP_REGISTRATION_FAILURE;
    }
    EXPECT_GE(failures, 2);
    EXPECT_LE(failures, 4);  // the first challenge and at most three tries
}

INSTANTIATE_TEST_SUITE_P(Transports, KamailioRegistration, ::testing::Values(IPPROTO_UDP, IPPROTO_TCP),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == IPPROTO_UDP ? "Udp" : "Tcp");
                         });

TEST_F(Kamailio, RegistersOverIpv6) {
    uat::Agent ua;
    ASSERT_TRUE(ua.Start(IPPROTO_UDP, AF_INET6));
    lock(ua.ctx);
    add_authentication_info(ua.ctx, "dave", "dave", kPassword, nullptr, nullptr);
    osip_message_t* reg = nullptr;
    std::string proxy = "sip:[::1]:" + std::to_string(port);
    int rid = register_build_initial_register(ua.ctx, "<sip:dave@[::1]>", proxy.c_str(), nullptr, 60, &reg);
    ASSERT_GT(rid, 0);
    ASSERT_EQ(0, register_send_register(ua.ctx, rid, reg));
    unlock(ua.ctx);
    Event* ok = ua.Wait(EXOSIP_REGISTRATION_SUCCESS);
    ASSERT_NE(nullptr, ok) << kam.Output();
    event_free(ok);
    EXPECT_NE(std::string::npos, Location().find("sip:dave@[::1]:" + std::to_string(ua.port))) << Location();
}

TEST_F(Kamailio, CallsThroughTheProxy) {
    uat::Agent a, b;
    ASSERT_TRUE(a.Start(IPPROTO_UDP, AF_INET));
    ASSERT_TRUE(b.Start(IPPROTO_UDP, AF_INET));
    Register(a, "alice", 60);
    Register(b, "bob", 60);
    Event* ra = a.Wait(EXOSIP_REGISTRATION_SUCCESS);
    Event* rb = b.Wait(EXOSIP_REGISTRATION_SUCCESS);
    ASSERT_TRUE(ra && rb);
    event_free(ra);
    event_free(rb);

    for (int round = 0; round < 2; ++round) {
        const bool cancel = round == 1;
        lock(a.ctx);
        osip_message_t* inv = nullptr;
        std::string to = "sip:bob@127.0.0.1:" + std::to_string(port);
        ASSERT_EQ(0, call_build_initial_invite(a.ctx, &inv, to.c_str(), "<sip:alice@127.0.0.1>", nullptr, "test"));
        std::string sdp = uat::Sdp("127.0.0.1", 5004);
        osip_message_set_body(inv, sdp.c_str(), sdp.size());
        osip_message_set_content_type(inv, "application/sdp");
        int cid = call_send_initial_invite(a.ctx, inv);
        unlock(a.ctx);
        ASSERT_GT(cid, 0);
        {  // the proxy asks for credentials; the agent's automatic action retries
            Event* challenge = a.Wait(EXOSIP_CALL_REQUESTFAILURE);
            ASSERT_NE(nullptr, challenge);
            EXPECT_EQ(SIP_PROXY_AUTHENTICATION_REQUIRED, challenge->response->status_code);
            event_free(challenge);
        }
        Event* in = b.Wait(EXOSIP_CALL_INVITE);
        ASSERT_NE(nullptr, in) << kam.Output();
        const int btid = in->tid, bdid = in->did;
        event_free(in);
        lock(b.ctx);
        ASSERT_EQ(0, call_send_answer(b.ctx, btid, SIP_RINGING, nullptr));
        unlock(b.ctx);
        Event* ring = a.Wait(EXOSIP_CALL_RINGING);
        ASSERT_NE(nullptr, ring);
        event_free(ring);
        if (cancel) {
            lock(a.ctx);
            ASSERT_EQ(0, call_terminate(a.ctx, cid, -1));
            unlock(a.ctx);
            Event* c = b.Wait(EXOSIP_CALL_CANCELLED);
            ASSERT_NE(nullptr, c);
            event_free(c);
            Event* f = a.Wait(EXOSIP_CALL_REQUESTFAILURE);
            ASSERT_NE(nullptr, f);
            EXPECT_EQ(SIP_REQUEST_TERMINATED, f->response->status_code);
            event_free(f);
            continue;
        }
        lock(b.ctx);
        osip_message_t* ans = nullptr;
        ASSERT_EQ(0, call_build_answer(b.ctx, btid, SIP_OK, &ans));
        std::string bsdp = uat::Sdp("127.0.0.1", 6000);
        osip_message_set_body(ans, bsdp.c_str(), bsdp.size());
        osip_message_set_content_type(ans, "application/sdp");
        ASSERT_EQ(0, call_send_answer(b.ctx, btid, SIP_OK, ans));
        unlock(b.ctx);
        Event* answered = a.Wait(EXOSIP_CALL_ANSWERED);
        ASSERT_NE(nullptr, answered);
        const int adid = answered->did;
        lock(a.ctx);
        osip_message_t* ack = nullptr;
        ASSERT_EQ(0, call_build_ack(a.ctx, answered->tid, &ack));
        ASSERT_EQ(0, call_send_ack(a.ctx, answered->tid, ack));
        unlock(a.ctx);
        event_free(answered);
        Event* acked = b.Wait(EXOSIP_CALL_ACK);
        ASSERT_NE(nullptr, acked) << kam.Output();
        EXPECT_EQ(bdid, acked->did);
        event_free(acked);

        lock(a.ctx);
        osip_message_t* re = nullptr;
        ASSERT_EQ(0, call_build_request(a.ctx, adid, "INVITE", &re));
        osip_message_set_body(re, sdp.c_str(), sdp.size());
        osip_message_set_content_type(re, "application/sdp");
        ASSERT_GT(call_send_request(a.ctx, adid, re), 0);
        unlock(a.ctx);
        Event* rei = b.Wait(EXOSIP_CALL_REINVITE);
        ASSERT_NE(nullptr, rei);
        lock(b.ctx);
        osip_message_t* reans = nullptr;
        ASSERT_EQ(0, call_build_answer(b.ctx, rei->tid, SIP_OK, &reans));
        osip_message_set_body(reans, bsdp.c_str(), bsdp.size());
        osip_message_set_content_type(reans, "application/sdp");
        ASSERT_EQ(0, call_send_answer(b.ctx, rei->tid, SIP_OK, reans));
        unlock(b.ctx);
        event_free(rei);
        Event* reok = a.Wait(EXOSIP_CALL_ANSWERED);
        ASSERT_NE(nullptr, reok);
        lock(a.ctx);
        ASSERT_EQ(0, call_send_ack(a.ctx, reok->tid, nullptr));
        unlock(a.ctx);
        event_free(reok);
        Event* reack = b.Wait(EXOSIP_CALL_ACK);
        ASSERT_NE(nullptr, reack);
        event_free(reack);

        lock(a.ctx);
        ASSERT_EQ(0, call_terminate(a.ctx, cid, adid));
        unlock(a.ctx);
        Event* closed = b.Wait(EXOSIP_CALL_CLOSED);
        ASSERT_NE(nullptr, closed);
        event_free(closed);
        Event* byeok = a.Wait(EXOSIP_CALL_MESSAGE_ANSWERED);
        ASSERT_NE(nullptr, byeok);
        EXPECT_EQ(SIP_OK, byeok->response->status_code);
        event_free(byeok);
    }
}

}  // namespace
