#pragma once
// A user agent under test: one context listening on loopback, and a way to wait
// for the events it reports.

#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "sip/ua/sipua.h"
#include "util/clock.h"

namespace uat {

struct Agent {
    sipua::Context* ctx = nullptr;
    int port = 0;
    int transport = IPPROTO_UDP;
    int family = AF_INET;
    std::vector<int> seen;   // types of every event taken, in order
    TimeSource clock;   // the agent's clock, set before Start (a zt::TestClock in tests of timers)

    Agent() = default;
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;
    ~Agent();

    bool Start(int transport, int family, const char* addr = nullptr);
    // The next event of that type; other events on the way are recorded in seen
    // and freed. Null after the time-out. The caller frees the event.
    sipua::Event* Wait(int type, int ms = 5000);
    // Every event that arrives within ms.
    std::vector<int> Drain(int ms);
    std::string Host() const { return family == AF_INET6 ? "[::1]" : "127.0.0.1"; }
    std::string Uri(const std::string& user) const;
};

// A UDP socket on 127.0.0.1 at a port the system chose, which goes to *port: the
// raw far end of tests that write or read datagrams by hand.
int LoopbackUdpSocket(int* port);

// A body for tests: one audio stream at the port.
std::string Sdp(const char* addr, int port);

// The steps of a call between two agents, each under the agent's lock. False if the
// agent refused one.
// Answers the INVITE transaction tid with status, carrying sdp unless it is empty.
bool Answer(Agent& who, int tid, int status, const std::string& sdp);
// Acknowledges the 2xx of transaction tid.
bool Ack(Agent& who, int tid);
// A re-INVITE in dialog did offering sdp.
bool Reinvite(Agent& who, int did, const std::string& sdp);
// `from` cancels its ringing call cid: `to` reports the CANCEL, `from` the 487.
::testing::AssertionResult CancelRinging(Agent& from, int cid, Agent& to);

}   // namespace uat
