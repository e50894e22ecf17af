/*
 * Runs SIP user agents on loopback for tests. Agent::Start sets up a context and binds it; Wait
 * and Drain then take its events and run automatic_action after each poll, so within this harness
 * an agent's timed work and retries move on only while a test is inside one of those two. The call
 * helpers each build and send one message under the agent's lock, and CancelRinging joins such a
 * step to waits on both agents.
 */
#include "ua_harness.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>

#include "log.h"

#include "sipua_scoped.h"
#include "util/clock.h"

namespace uat {

namespace {

void TraceToStderr(int, const char* text) { fprintf(stderr, "%s\n", text); }

// ZENU_SIP_TRACE=1 shows every message the agents send and receive.
struct TraceSwitch {
    // Runs with this file's static objects, so the sink is set before an Agent can start. Only the
    // variable's presence counts: ZENU_SIP_TRACE=0 also turns tracing on.
    TraceSwitch() {
        if (getenv("ZENU_SIP_TRACE")) LivelibSetLogSink(TraceToStderr, kLogDetail);
    }
} traceSwitch;

}   // namespace

Agent::~Agent() {
    if (ctx) sipua::free_ctx(ctx);
}

bool Agent::Start(int t, int f, const char* addr) {
    transport = t;
    family = f;
    ctx = sipua::malloc_ctx();
    // The time source has to be in place before init. After a failure ctx stays set, and the
    // destructor frees it.
    if (!ctx || sipua::set_time_source(ctx, clock) != 0 || sipua::init(ctx) != 0) return false;
    const char* a = addr ? addr : (f == AF_INET6 ? "::1" : "127.0.0.1");
    if (sipua::listen_addr(ctx, t, a, 0, f, 0) != 0) return false;
    port = sipua::listened_port(ctx);
    return port > 0;
}

sipua::Event* Agent::Wait(int type, int ms) {
    // The deadline uses MonotonicMs, not the agent's clock, which a test may control.
    int64_t until = MonotonicMs() + ms;
    while (MonotonicMs() < until) {
        sipua::Event* ev = sipua::event_wait(ctx, 0, 50);
        {
            // Taken only after event_wait returns, and run even when no event came, so timers
            // advance on a quiet line.
            zt::AgentLock held(ctx);
            sipua::automatic_action(ctx);
        }
        if (!ev) continue;
        seen.push_back(ev->type);
        if (ev->type == type) return ev;
        sipua::event_free(ev);
    }
    return nullptr;
}

std::vector<int> Agent::Drain(int ms) {
    std::vector<int> out;
    int64_t until = MonotonicMs() + ms;
    while (MonotonicMs() < until) {
        sipua::Event* ev = sipua::event_wait(ctx, 0, 20);
        {
            zt::AgentLock held(ctx);
            sipua::automatic_action(ctx);
        }
        if (!ev) continue;
        seen.push_back(ev->type);
        out.push_back(ev->type);
        sipua::event_free(ev);
    }
    return out;
}

std::string Agent::Uri(const std::string& user) const {
    std::string u = "sip:" + user + "@" + Host() + ":" + std::to_string(port);
    if (transport == IPPROTO_TCP) u += ";transport=tcp";
    return u;
}

std::string Sdp(const char* addr, int port) {
    const char* type = std::string(addr).find(':') != std::string::npos ? "IP6" : "IP4";
    char buf[512];
    snprintf(buf, sizeof buf,
             "v=0\r\no=- 1 0 IN %s %s\r\ns=test\r\nc=IN %s %s\r\nt=0 0\r\n"
             "m=audio %d RTP/AVP 9\r\na=rtpmap:9 G722/8000\r\na=sendrecv\r\n",
             type, addr, type, addr, port);
    return buf;
}

namespace {

void SetSdp(osip_message_t* m, const std::string& sdp) {
    osip_message_set_body(m, sdp.c_str(), sdp.size());
    osip_message_set_content_type(m, "application/sdp");
}

}   // namespace

bool Answer(Agent& who, int tid, int status, const std::string& sdp) {
    zt::AgentLock held(who.ctx);
    osip_message_t* ans = nullptr;
    if (sipua::call_build_answer(who.ctx, tid, status, &ans) != 0) return false;
    if (!sdp.empty()) SetSdp(ans, sdp);
    return sipua::call_send_answer(who.ctx, tid, status, ans) == 0;
}

bool Ack(Agent& who, int tid) {
    zt::AgentLock held(who.ctx);
    osip_message_t* ack = nullptr;
    return sipua::call_build_ack(who.ctx, tid, &ack) == 0 && sipua::call_send_ack(who.ctx, tid, ack) == 0;
}

bool Reinvite(Agent& who, int did, const std::string& sdp) {
    zt::AgentLock held(who.ctx);
    osip_message_t* re = nullptr;
    if (sipua::call_build_request(who.ctx, did, "INVITE", &re) != 0) return false;
    SetSdp(re, sdp);
    // Success is a positive value here, unlike the zero of the other sends.
    return sipua::call_send_request(who.ctx, did, re) > 0;
}

::testing::AssertionResult CancelRinging(Agent& from, int cid, Agent& to) {
    {
        // Released before the waits below, since Wait takes the same lock.
        zt::AgentLock held(from.ctx);
        if (sipua::call_terminate(from.ctx, cid, -1) != 0)
            return ::testing::AssertionFailure() << "CANCEL refused";
    }
    zt::EventHolder cancelled(to.Wait(sipua::EXOSIP_CALL_CANCELLED));
    if (!cancelled) return ::testing::AssertionFailure() << "no CANCEL reported";
    cancelled.reset();
    zt::EventHolder failed(from.Wait(sipua::EXOSIP_CALL_REQUESTFAILURE));
    if (!failed || !failed->response) return ::testing::AssertionFailure() << "no final answer to the INVITE";
    if (failed->response->status_code != SIP_REQUEST_TERMINATED)
        return ::testing::AssertionFailure() << "answered " << failed->response->status_code;
    return ::testing::AssertionSuccess();
}

int LoopbackUdpSocket(int* port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still zero, so the system picks the port and getsockname reads it back.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t l = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l);
    *port = ntohs(a.sin_port);
    // The caller owns the descriptor and closes it.
    return fd;
}

}   // namespace uat
