/*
 * Finds out how a NAT treats a UDP port by sending STUN binding requests and comparing the
 * addresses the server reports. Both stunTest and stunNatType open a socket, hand it to Request,
 * which sends, retransmits and waits, and get back a Result filled by ParseResponse. Calls block
 * until an answer or the last timeout, and the sockets opened here are closed before returning.
 * Addresses stay in host order except inside sockaddr_in.
 */
#include "sip/stun/stun_client.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "log.h"
#include "util/byte_order.h"
#include "util/clock.h"

namespace stun {

namespace {

// Used twice: as the first four bytes of the transaction id and as the mask of the XOR-ed address
// attributes.
constexpr uint32_t kMagicCookie = 0x2112A442;
constexpr uint16_t kBindingRequest = 0x0001;
constexpr uint16_t kBindingResponse = 0x0101;
constexpr uint16_t kAttrMapped = 0x0001;
constexpr uint16_t kAttrChangeRequest = 0x0003;
constexpr uint16_t kAttrChanged = 0x0005;
constexpr uint16_t kAttrXorMapped = 0x0020;
constexpr uint16_t kAttrXorMappedOld = 0x8020;
constexpr uint16_t kAttrOtherAddress = 0x802C;
// Retransmission at 100, 200, 400 and 800 ms (RFC 3489 9.3 goes on to 9.5 s;
// the call set-up waiting on it cannot).
constexpr int kWaits[] = {100, 200, 400, 800};

// mapped counts only when ok is set, and changed only when hasChanged is set.
struct Result {
    bool ok = false;
    StunAddress4 mapped, changed;
    bool hasChanged = false;
};

// Writes out only on success, so an attribute of another family or a short one leaves an earlier
// address intact.
bool ReadAddress(const uint8_t* v, uint16_t len, bool xored, StunAddress4* out) {
    if (len < 8 || v[1] != 0x01) return false;   // IPv4 family only
    uint16_t port = Get16(v + 2);
    uint32_t addr = Get32(v + 4);
    // The port is masked with the upper half of the cookie: 5060 (0x13C4) travels as 0x32D6, and
    // XOR with 0x2112 restores it.
    if (xored) {
        port ^= static_cast<uint16_t>(kMagicCookie >> 16);
        addr ^= kMagicCookie;
    }
    out->port = port;
    out->addr = addr;
    return true;
}

// Bounds are checked before every read: the answer comes from the network.
bool ParseResponse(const uint8_t* buf, size_t n, const uint8_t* id, Result* r) {
    if (n < 20 || Get16(buf) != kBindingResponse) return false;
    size_t len = Get16(buf + 2);
    // The id comparison drops late answers to an earlier request on the same socket. Bytes beyond
    // the declared length are ignored.
    if (len + 20 > n || memcmp(buf + 4, id, 16) != 0) return false;
    bool haveXor = false, haveMapped = false;
    size_t pos = 20;
    while (pos + 4 <= 20 + len) {
        uint16_t type = Get16(buf + pos);
        uint16_t alen = Get16(buf + pos + 2);
        if (pos + 4 + alen > 20 + len) return false;
        const uint8_t* v = buf + pos + 4;
        // The XOR form wins in either order: it overwrites a plain address read before it, and
        // haveXor keeps a later plain one out.
        if ((type == kAttrXorMapped || type == kAttrXorMappedOld) && ReadAddress(v, alen, true, &r->mapped))
            haveXor = true;
        else if (type == kAttrMapped && !haveXor && ReadAddress(v, alen, false, &r->mapped))
            haveMapped = true;
        else if ((type == kAttrChanged || type == kAttrOtherAddress) &&
                 ReadAddress(v, alen, false, &r->changed))
            r->hasChanged = true;
        // Values are padded to four bytes but alen does not count the padding: alen 5 advances by
        // 4 + 8 = 12.
        pos += 4 + ((alen + 3u) & ~3u);
    }
    r->ok = haveXor || haveMapped;
    return r->ok;
}

sockaddr_in ToSock(const StunAddress4& a) {
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_port = htons(a.port);
    s.sin_addr.s_addr = htonl(a.addr);
    return s;
}

std::string Text(const StunAddress4& a) {
    char buf[32];
    snprintf(buf, sizeof buf, "%u.%u.%u.%u:%u", a.addr >> 24, (a.addr >> 16) & 255, (a.addr >> 8) & 255,
             a.addr & 255, a.port);
    return buf;
}

// Takes host order; address 0 binds to every interface and port 0 lets the system choose. Returns
// -1 on failure, otherwise the caller must close the descriptor.
int OpenSocket(uint32_t addr, int port, bool share) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    // Must come before bind, which would otherwise fail on a port its owner already holds.
    if (share) {
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    }
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_port = htons(static_cast<uint16_t>(port));
    s.sin_addr.s_addr = htonl(addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&s), sizeof s) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One request with retransmissions; answers from any address are taken when
// they carry our transaction id.
Result Request(int fd, const StunAddress4& dest, uint32_t changeFlags, bool verbose) {
    Result r;
    // One generator per thread, so concurrent requests need no lock.
    static thread_local std::mt19937 rng{std::random_device{}()};
    uint8_t msg[28];
    uint8_t id[16];
    // The id is made once for all retransmissions, so a late answer to the first send still
    // matches during a later wait.
    Put32(id, kMagicCookie);
    for (int i = 4; i < 16; ++i) id[i] = static_cast<uint8_t>(rng());
    Put16(msg, kBindingRequest);
    size_t len = 20;
    if (changeFlags) {
        Put16(msg + 20, kAttrChangeRequest);
        Put16(msg + 22, 4);
        Put32(msg + 24, changeFlags);
        len = 28;
    }
    // The length field leaves out the 20-byte header: 0 for a plain request, 8 with the change
    // attribute.
    Put16(msg + 2, static_cast<uint16_t>(len - 20));
    memcpy(msg + 4, id, 16);
    sockaddr_in to = ToSock(dest);
    for (int wait : kWaits) {
        if (sendto(fd, msg, len, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
            if (verbose) LivelibLog(kLogInfo, "stun send failed: %s", strerror(errno));
            return r;
        }
        // A fixed deadline, so unrelated datagrams use up the wait instead of extending it.
        int64_t until = MonotonicMs() + wait;
        for (;;) {
            int left = static_cast<int>(until - MonotonicMs());
            if (left <= 0) break;
            pollfd p{fd, POLLIN, 0};
            // A timeout or a poll error ends this wait and moves on to the next transmission.
            if (poll(&p, 1, left) != 1) break;
            uint8_t buf[2048];
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n > 0 && ParseResponse(buf, static_cast<size_t>(n), id, &r)) {
                if (verbose) LivelibLog(kLogInfo, "stun mapped %s", Text(r.mapped).c_str());
                return r;
            }
        }
    }
    return r;
}

// Connecting a UDP socket sends nothing; it only makes the kernel choose a route, and getsockname
// then reads the source address. Returns 0 on failure.
uint32_t LocalAddressTowards(const StunAddress4& dest) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    sockaddr_in to = ToSock(dest), me{};
    socklen_t l = sizeof me;
    uint32_t out = 0;
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&me), &l) == 0)
        out = ntohl(me.sin_addr.s_addr);
    close(fd);
    return out;
}

}   // namespace

bool stunParseServerName(const char* name, StunAddress4& addr) {
    if (!name || !*name) return false;
    std::string host = name;
    int port = kDefaultPort;
    size_t colon = host.rfind(':');
    if (colon != std::string::npos) {
        char* end = nullptr;
        long p = strtol(host.c_str() + colon + 1, &end, 10);
        // Refuses "host:" (no digits), "host:50x" (trailing text) and ports outside 1 to 65535;
        // addr is untouched on failure.
        if (end == host.c_str() + colon + 1 || *end || p <= 0 || p > 65535) return false;
        port = static_cast<int>(p);
        host.resize(colon);
    }
    if (host.empty()) return false;
    addrinfo hints{}, *res = nullptr;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
    addr.addr = ntohl(reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr);
    addr.port = static_cast<uint16_t>(port);
    freeaddrinfo(res);
    return true;
}

int stunTest(const StunAddress4& dest, int testNum, bool verbose, const StunAddress4* srcAddr,
             StunAddress4* mapped, StunAddress4* changed) {
    if (testNum < 1 || testNum > 3 || dest.addr == 0 || dest.port == 0) return -1;
    const bool share = srcAddr && srcAddr->port != 0;
    int fd = OpenSocket(srcAddr ? srcAddr->addr : 0, srcAddr ? srcAddr->port : 0, share);
    if (fd < 0) {
        if (verbose) LivelibLog(kLogInfo, "stun: cannot bind the source port: %s", strerror(errno));
        return -1;
    }
    // Only test 1 connects: tests 2 and 3 ask for answers from another address or port, which a
    // connected socket would not receive.
    if (share && testNum == 1) {
        // A connected socket is chosen over the owner's for datagrams from this server.
        sockaddr_in to = ToSock(dest);
        if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            close(fd);
            return -1;
        }
    }
    uint32_t flags = testNum == 2 ? 0x06 : testNum == 3 ? 0x02 : 0;
    Result r = Request(fd, dest, flags, verbose);
    close(fd);
    if (!r.ok) return -1;
    if (mapped) *mapped = r.mapped;
    // Without a changed address the caller gets zeros, which stunTest refuses as a destination.
    if (changed) *changed = r.hasChanged ? r.changed : StunAddress4{};
    return 0;
}

NatType stunNatType(const StunAddress4& dest, bool verbose, bool* preservePort, bool* hairpin, int port,
                    const StunAddress4* sAddr) {
    // Cleared first, so early returns leave both false.
    if (preservePort) *preservePort = false;
    if (hairpin) *hairpin = false;
    if (dest.addr == 0 || dest.port == 0 || port < 0 || port > 65535) return StunTypeFailure;
    int fd = OpenSocket(sAddr ? sAddr->addr : 0, port, false);
    if (fd < 0) return StunTypeFailure;
    sockaddr_in me{};
    socklen_t l = sizeof me;
    // Port 0 was replaced by a real one at bind, and preservePort and noNat need that number.
    getsockname(fd, reinterpret_cast<sockaddr*>(&me), &l);
    const uint16_t localPort = ntohs(me.sin_port);
    uint32_t localAddr = ntohl(me.sin_addr.s_addr);
    // A socket bound to any address reports 0, which could never equal the mapped address.
    if (localAddr == 0) localAddr = LocalAddressTowards(dest);

    Result t1 = Request(fd, dest, 0, verbose);
    if (!t1.ok) {
        close(fd);
        return StunTypeBlocked;
    }
    if (preservePort) *preservePort = t1.mapped.port == localPort;
    if (hairpin) {
        // Does a packet to our own mapped address come back to us?
        uint8_t probe[4] = {0, 0, 0, 0};
        sockaddr_in to = ToSock(t1.mapped);
        sendto(fd, probe, sizeof probe, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) == 1) {
            uint8_t buf[64];
            *hairpin = recv(fd, buf, sizeof buf, 0) == 4;
        }
    }
    const bool noNat = t1.mapped.addr == localAddr && t1.mapped.port == localPort;
    // All tests use the same socket, since mappings are comparable only for one local port.
    Result t2 = Request(fd, dest, 0x06, verbose);
    NatType type;
    if (noNat) {
        // The address is not translated, so a missing answer from the other address means
        // filtering alone.
        type = t2.ok ? StunTypeOpen : StunTypeSymFirewall;
    } else if (t2.ok) {
        type = StunTypeConeNat;
    } else if (!t1.hasChanged) {
        type = StunTypeUnknown;   // the server does not tell its other address
    } else {
        // The same port asks a second server address: mapped port 40000 first and 40001 now means
        // a mapping per destination, hence symmetric.
        Result t1b = Request(fd, t1.changed, 0, verbose);
        if (!t1b.ok) {
            type = StunTypeUnknown;
        } else if (t1b.mapped.addr != t1.mapped.addr || t1b.mapped.port != t1.mapped.port) {
            type = StunTypeSymNat;
        } else {
            // Only the server's port changes here: an answer shows filtering by address alone,
            // silence filtering by port too. The silent case has waited out t2 and t3, about 3 s.
            Result t3 = Request(fd, dest, 0x02, verbose);
            type = t3.ok ? StunTypeRestrictedNat : StunTypePortRestrictedNat;
        }
    }
    close(fd);
    return type;
}

}   // namespace stun
