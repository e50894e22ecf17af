#pragma once
// A small STUN client: the NAT type test of RFC 3489 and the mapped address of
// a local port, accepting the XOR-MAPPED-ADDRESS of RFC 5389 servers.
// IPv4 only, like the test it serves.

#include <cstdint>

namespace stun {

struct StunAddress4 {
    uint16_t port = 0;   // host order
    uint32_t addr = 0;   // host order
};

enum NatType {
    StunTypeUnknown = 0,
    StunTypeOpen = 1,
    StunTypeConeNat = 2,
    StunTypeRestrictedNat = 3,
    StunTypePortRestrictedNat = 4,
    StunTypeSymNat = 5,
    StunTypeSymFirewall = 6,
    StunTypeBlocked = 7,
    StunTypeFailure = 8,
};

constexpr uint16_t kDefaultPort = 3478;

// "host" or "host:port" (default port 3478), names resolved to IPv4. False for
// an empty or unresolvable text or a bad port.
bool stunParseServerName(const char* name, StunAddress4& addr);

// The RFC 3489 section 10.1 test from a socket on port (0: any) of sAddr's
// address (null: any). Each request is retried for about 1.5 s.
NatType stunNatType(const StunAddress4& dest, bool verbose, bool* preservePort, bool* hairpin, int port,
                    const StunAddress4* sAddr);

// One binding request: test 1 plain, 2 asking for another address and port,
// 3 for another port. With a source port the socket shares that port with its
// owner (SO_REUSEADDR and SO_REUSEPORT) and, for test 1, is connected to the
// server so that the answer reaches this socket and not the owner's.
// 0 with the mapped (and, when the server tells, changed) address, else -1.
int stunTest(const StunAddress4& dest, int testNum, bool verbose, const StunAddress4* srcAddr,
             StunAddress4* mapped, StunAddress4* changed);

}   // namespace stun
