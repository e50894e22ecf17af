// Transport: the listening socket, TCP connections, sending, the network
// thread, and the checks a datagram or stream message passes before osip's
// transactions see it.

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "log.h"
#include "sip/ua/ua_core.h"
#include "util/clock.h"

namespace sipua {

namespace {

// Caps both the Content-Length a stream message may announce and the bytes buffered for a message
// that is still incomplete. Passing either limit closes the connection.
constexpr size_t kMaxTcpBuffer = 256 * 1024;   // a message larger than this is refused
// Longest message ReadTcp hands to HandleIncoming. A framed stream message above it is cut from
// the buffer and skipped while its connection stays open, since the start of the next message is
// still known.
constexpr size_t kMaxMessage = 65535;

// Gives the numeric text of an address and, when port is not null, its port in host order. An IPv4
// peer seen through an IPv6 socket comes out in plain IPv4 form, so both views of one peer yield
// the same string; SameEndpoint relies on that. A family other than AF_INET is read as IPv6.
std::string AddrText(const sockaddr_storage& ss, int* port) {
    char buf[INET6_ADDRSTRLEN] = {0};
    if (ss.ss_family == AF_INET) {
        auto* a = reinterpret_cast<const sockaddr_in*>(&ss);
        inet_ntop(AF_INET, &a->sin_addr, buf, sizeof buf);
        if (port) *port = ntohs(a->sin_port);
    } else {
        auto* a = reinterpret_cast<const sockaddr_in6*>(&ss);
        if (IN6_IS_ADDR_V4MAPPED(&a->sin6_addr)) {
            inet_ntop(AF_INET, &a->sin6_addr.s6_addr[12], buf, sizeof buf);
        } else {
            inet_ntop(AF_INET6, &a->sin6_addr, buf, sizeof buf);
        }
        if (port) *port = ntohs(a->sin6_port);
    }
    return buf;
}

}   // namespace

// ORs the flag into the current ones, so flags already set on the descriptor survive.
void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Ends the poll in ThreadMain early, so work just queued runs now instead of after the poll
// timeout. The result of the write is dropped because that timeout, 20 ms, gets the work done even
// if the byte is lost.
void Wake(Context* ctx) {
    if (ctx->wake[1] >= 0) {
        char c = 1;
        ssize_t n = write(ctx->wake[1], &c, 1);
        (void)n;
    }
}

namespace {

// The source address the routing table picks for datagrams to host; no packet leaves.
std::string RoutedAddress(int family, const char* host, bool numericOnly) {
    if (!host || !*host) return {};
    addrinfo hints{}, *res = nullptr;
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM;
    // With this flag a host name fails at once instead of starting a DNS lookup; the result is
    // then empty and the caller falls back.
    if (numericOnly) hints.ai_flags = AI_NUMERICHOST;
    std::string out;
    if (getaddrinfo(host, "9", &hints, &res) != 0 || !res) return out;
    int s = socket(res->ai_family, SOCK_DGRAM, 0);
    // Connecting a datagram socket sends nothing: the kernel just picks a route and a source
    // address, which getsockname then reads. The port given above is there to complete the
    // address.
    if (s >= 0 && connect(s, res->ai_addr, res->ai_addrlen) == 0) {
        sockaddr_storage ss{};
        socklen_t l = sizeof ss;
        if (getsockname(s, reinterpret_cast<sockaddr*>(&ss), &l) == 0) out = AddrText(ss, nullptr);
    }
    if (s >= 0) close(s);
    freeaddrinfo(res);
    return out;
}

}   // namespace

// The address a peer at host reaches us on: the masquerading address, the bound
// address, or the one the routing table picks for that host.
std::string LocalAddressFor(Context* ctx, const char* host) {
    // A masquerading address wins even over an explicit bind address, because it is what peers
    // must use.
    if (!ctx->publicAddr.empty()) return ctx->publicAddr;
    // A wildcard bind address names no interface and cannot be given to a peer, so it falls
    // through to the routing lookup.
    if (!ctx->bindAddr.empty() && ctx->bindAddr != "0.0.0.0" && ctx->bindAddr != "::") return ctx->bindAddr;
    // Asks for numeric hosts only, so this step does no name lookup; for a host name the general
    // guess below decides.
    std::string routed = RoutedAddress(ctx->family, host, true);
    if (!routed.empty()) return routed;
    char buf[128];
    guess_localip(ctx, ctx->family, buf, sizeof buf);
    return buf;
}

// Unlike LocalAddressFor this resolves host names, so it can wait on DNS, and it ignores the
// masquerading and bind addresses. When no route is found it returns what guess_localip gives.
// Text longer than size is cut but still terminated.
int route_localip(Context* ctx, int family, const char* host, char* address, int size) {
    if (!address || size <= 0) return OSIP_BADPARAMETER;
    std::string routed = RoutedAddress(family, host, false);
    if (routed.empty()) return guess_localip(ctx, family, address, size);
    snprintf(address, static_cast<size_t>(size), "%s", routed.c_str());
    return OSIP_SUCCESS;
}

// Counts client and server transactions together, until OnTransactionKilled removes them. The
// mutex is recursive, so a thread that already holds it may call this.
int transaction_count(Context* ctx) {
    if (!ctx) return 0;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    return static_cast<int>(ctx->trs.size());
}

namespace {

// Turns a host and port into an address the agent's own socket can send to. The first result of
// the socket's family wins; failing that, an IPv6 socket takes an IPv4 first result in mapped
// form. An IPv4 socket with nothing but IPv6 results gets false. On false, out and len are left
// untouched.
bool Resolve(Context* ctx, const char* host, int port, sockaddr_storage* out, socklen_t* len) {
    addrinfo hints{}, *res = nullptr;
    // Results of both families are wanted, as the mapping below needs IPv4 ones even when the
    // socket is IPv6.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = ctx->transport == IPPROTO_TCP ? SOCK_STREAM : SOCK_DGRAM;
    char portText[16];
    snprintf(portText, sizeof portText, "%d", port);
    if (getaddrinfo(host, portText, &hints, &res) != 0 || !res) return false;
    const addrinfo* pick = nullptr;
    for (const addrinfo* a = res; a; a = a->ai_next)
        if (a->ai_family == ctx->family) {
            pick = a;
            break;
        }
    bool ok = false;
    if (pick) {
        memcpy(out, pick->ai_addr, pick->ai_addrlen);
        *len = pick->ai_addrlen;
        ok = true;
    } else if (ctx->family == AF_INET6 && res->ai_family == AF_INET) {
        // A dual-stack socket reaches IPv4 peers through mapped addresses.
        auto* v4 = reinterpret_cast<sockaddr_in*>(res->ai_addr);
        // Zeroed first, because a mapped address is ten zero bytes, two 0xff bytes and then the
        // four IPv4 bytes. The port is copied unchanged, being in network order on both sides.
        sockaddr_in6 v6{};
        v6.sin6_family = AF_INET6;
        v6.sin6_port = v4->sin_port;
        v6.sin6_addr.s6_addr[10] = 0xff;
        v6.sin6_addr.s6_addr[11] = 0xff;
        memcpy(&v6.sin6_addr.s6_addr[12], &v4->sin_addr, 4);
        memcpy(out, &v6, sizeof v6);
        *len = sizeof v6;
        ok = true;
    }
    freeaddrinfo(res);
    return ok;
}

// The code point fills the upper six bits of the traffic byte, hence the shift: 46 becomes 46 << 2
// = 184. Zero or a negative setting leaves the system default. Results are not checked, so a
// refused marking does not stop traffic.
void ApplyDscp(Context* ctx, int fd) {
    if (ctx->dscp <= 0) return;
    int tos = (ctx->dscp & 63) << 2;
    // An IPv6 socket gets both options, since its IPv4-mapped traffic is marked through the IPv4
    // one set next.
    if (ctx->family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_TCLASS, &tos, sizeof tos);
    setsockopt(fd, IPPROTO_IP, IP_TOS, &tos, sizeof tos);
}

// Returns a connected descriptor for the peer, or -1. A connection already in ctx->conns is reused
// when address and port are byte for byte the same, whether it was dialled or accepted. A new one
// is stored there too, so that ThreadMain polls it and reads the answers; closing a descriptor
// therefore has to go with erasing its entry.
int TcpConnect(Context* ctx, const sockaddr_storage& to, socklen_t len) {
    for (auto& [fd, c] : ctx->conns)
        if (c.peerLen == len && memcmp(&c.peer, &to, len) == 0) return fd;
    int fd = socket(to.ss_family, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    ApplyDscp(ctx, fd);
    int one = 1;
    // Sends small messages right away instead of holding them back to be merged with later data.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A bounded blocking connect: the agent's thread must not hang on a dead host.
    SetNonBlocking(fd);
    int r = connect(fd, reinterpret_cast<const sockaddr*>(&to), len);
    if (r != 0 && errno == EINPROGRESS) {
        // The wait is at most 2 seconds. The poll also reports a refused connection as ready, so a
        // result of 1 does not yet mean connected; SO_ERROR below tells the two apart.
        pollfd p{fd, POLLOUT, 0};
        r = poll(&p, 1, 2000) == 1 ? 0 : -1;
        int err = 0;
        socklen_t el = sizeof err;
        if (r == 0 && (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &el) != 0 || err != 0)) r = -1;
    }
    if (r != 0) {
        close(fd);
        return -1;
    }
    TcpConn c;
    c.fd = fd;
    c.peer = to;
    c.peerLen = len;
    ctx->conns[fd] = c;
    return fd;
}

// Writes the whole buffer or returns false, in which case part of it may already have gone out.
// The 2 second limit runs from the start and is tested when the socket is full, so a peer that
// stops reading cannot hold the thread for long.
bool SendAll(int fd, const char* data, size_t len) {
    size_t done = 0;
    int64_t until = MonotonicMs() + 2000;
    while (done < len) {
        // A send may take just part of the data, so the offset moves on by what was accepted.
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a
        // SIGPIPE, which would end the process by default.
        ssize_t n = send(fd, data + done, len - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && MonotonicMs() < until) {
            // Waits in slices of 100 ms so that the deadline is looked at again in between.
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 100);
            continue;
        }
        return false;
    }
    return true;
}

}   // namespace

// Common exit for outgoing bytes. On TCP a descriptor still listed in ctx->conns is used directly
// and host is ignored; a connection that has gone since falls through to resolving and dialling
// host. On UDP fd plays no part. Ok means the kernel took the bytes, not that the peer received
// them.
Status SendRaw(Context* ctx, const char* data, size_t len, const char* host, int port, int fd) {
    // Zero means listen_addr has not succeeded yet, so there is no socket to send from.
    if (ctx->transport == 0) return Status::Failed;
    if (ctx->transport == IPPROTO_TCP && fd >= 0 && ctx->conns.count(fd)) {
        return SendAll(fd, data, len) ? Status::Ok : Status::Failed;
    }
    sockaddr_storage to{};
    socklen_t tolen = 0;
    if (!host || !*host || !Resolve(ctx, host, port, &to, &tolen)) return Status::Failed;
    if (ctx->transport == IPPROTO_UDP) {
        ssize_t n = sendto(ctx->udp, data, len, 0, reinterpret_cast<sockaddr*>(&to), tolen);
        // With IP_RECVERR an ICMP error for an earlier datagram, to anyone, is handed
        // to the next call on the socket: that was not this datagram's fault.
        if (n < 0 && (errno == ECONNREFUSED || errno == EHOSTUNREACH || errno == ENETUNREACH))
            n = sendto(ctx->udp, data, len, 0, reinterpret_cast<sockaddr*>(&to), tolen);
        return n == static_cast<ssize_t>(len) ? Status::Ok : Status::Failed;
    }
    int c = TcpConnect(ctx, to, tolen);
    if (c < 0) return Status::Failed;
    // A half-written message would garble whatever followed it on this stream, so the connection
    // is closed and forgotten, and the next send dials anew.
    if (!SendAll(c, data, len)) {
        close(c);
        ctx->conns.erase(c);
        return Status::Failed;
    }
    return Status::Ok;
}

// Serialises the message and passes the text to SendRaw; msg stays with the caller. The text comes
// from osip and is held by owned, which keeps it alive for the log line after the send. Failed
// sends are logged too, with their code.
Status SendMessage(Context* ctx, osip_message_t* msg, const char* host, int port, int fd) {
    char* text = nullptr;
    size_t len = 0;
    if (osip_message_to_str(msg, &text, &len) != 0 || !text) return Status::Failed;
    OsipPtr<char> owned(text);
    const Status r = SendRaw(ctx, text, len, host, port, fd);
    LivelibLog(kLogDetail, "sip out to %s:%d (%d):\n%s", host ? host : "", port, Code(r), text);
    return r;
}

// Sends a response to where its top Via says (received/rport honoured).
Status SendResponseStateless(Context* ctx, osip_message_t* resp, int fd) {
    char* host = nullptr;
    int port = 5060;
    // If no destination comes back, host stays null, and SendRaw then fails unless fd is an open
    // TCP connection.
    osip_response_get_destination(resp, &host, &port);
    OsipPtr<char> owned(host);
    return SendMessage(ctx, resp, host, port, fd);
}

// Sends outside osip's transactions, so nothing retransmits the request or times it out; the
// returned status is all the caller learns.
Status SendRequestDirect(Context* ctx, osip_message_t* req) {
    std::string host;
    int port;
    NextHop(req, &host, &port);
    return SendMessage(ctx, req, host.c_str(), port, -1);
}

// osip's send callback: responses go where their Via says, requests to their
// next hop (osip's own choice of destination is not used).
int SendForLibrary(osip_transaction_t* tr, osip_message_t* sip, char*, int, int) {
    Context* ctx = CtxOf(tr);
    int fd = -1;
    auto it = ctx->trs.find(tr->transactionid);
    // This is the descriptor HandleIncoming recorded, so an answer goes back over the connection
    // its request came in on. If the transaction is no longer listed, fd stays -1 and the Via
    // address alone decides.
    if (it != ctx->trs.end()) fd = it->second.fd;
    if (MSG_IS_RESPONSE(sip)) return Code(SendResponseStateless(ctx, sip, fd));
    // A failed send ends the transaction with a transport error (RFC 3261 17.1.1.2, 8.1.3.1).
    if (it != ctx->trs.end() && it->second.unreachable) return Code(Status::Failed);
    std::string h;
    int p;
    NextHop(sip, &h, &p);
    return Code(SendMessage(ctx, sip, h.c_str(), p, -1));
}

namespace {

void ReadTcp(Context* ctx, int fd);
void ReadUdp(Context* ctx);
void ReadUdpErrors(Context* ctx);
void AcceptTcp(Context* ctx);

}   // namespace

// Body of the network thread: wait for input, hand what arrived to osip, then run timers and state
// machines. The poll list is rebuilt on each round because connections come and go. The mutex is
// not held during the poll, so other threads can use the context meanwhile. Slot 0 is the wake
// descriptor, which the dispatch loop below skips.
void ThreadMain(Context* ctx) {
    std::vector<pollfd> fds;
    while (!ctx->stop.load()) {
        fds.clear();
        fds.push_back({ctx->wake[0], POLLIN, 0});
        {
            std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
            if (ctx->udp >= 0) fds.push_back({ctx->udp, POLLIN, 0});
            if (ctx->listenFd >= 0) fds.push_back({ctx->listenFd, POLLIN, 0});
            for (auto& kv : ctx->conns) fds.push_back({kv.first, POLLIN, 0});
        }
        // The 20 ms timeout keeps RunTimers going when nothing arrives.
        poll(fds.data(), fds.size(), 20);
        if (fds[0].revents & POLLIN) {
            char buf[64];
            // Empties the wake descriptor, so several Wake calls cost one round. The loop ends on
            // a read that finds nothing, which requires wake[0] to be non-blocking.
            while (read(ctx->wake[0], buf, sizeof buf) > 0) {}
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            // Locked per descriptor rather than for the whole loop, which gives other threads a
            // turn in between.
            std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
            if (fds[i].fd == ctx->udp) {
                // POLLERR is reported without being asked for. The errors are taken first, because
                // one pending on the socket would make the next recvfrom fail and end ReadUdp
                // before it reads a datagram.
                if (fds[i].revents & POLLERR) ReadUdpErrors(ctx);
                ReadUdp(ctx);
            } else if (fds[i].fd == ctx->listenFd) AcceptTcp(ctx);
            else if (ctx->conns.count(fds[i].fd)) ReadTcp(ctx, fds[i].fd);
        }
        std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
        // Runs after the input, so events queued by HandleIncoming pass through the state machines
        // in the same round.
        RunTimers(ctx);
    }
}

namespace {

void ReadUdp(Context* ctx) {
    // Static, to keep 64 KB off the stack, and per thread. The extra byte leaves room for the
    // terminator after a datagram of full size.
    static thread_local char buf[kMaxMessage + 1];
    // At most 64 datagrams per round, so a steady flood cannot starve the timers; what is left
    // makes the next poll return at once.
    for (int i = 0; i < 64; ++i) {
        sockaddr_storage from{};
        socklen_t fl = sizeof from;
        ssize_t n =
            recvfrom(ctx->udp, buf, kMaxMessage, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fl);
        if (n <= 0) return;
        buf[n] = 0;
        int port = 0;
        std::string host = AddrText(from, &port);
        // The -1 says there is no connection to answer on, so responses go where the Via points.
        HandleIncoming(ctx, buf, static_cast<size_t>(n), host.c_str(), port, -1);
    }
}

// Both in one family, v4-mapped addresses as IPv4.
bool SameEndpoint(const sockaddr_storage& a, const sockaddr_storage& b) {
    // Compares text instead of bytes, because the same IPv4 peer is laid out differently as a
    // plain and as a mapped address. An address that cannot be printed matches nothing.
    int pa = 0, pb = 0;
    const std::string ha = AddrText(a, &pa), hb = AddrText(b, &pb);
    return pa == pb && !ha.empty() && ha == hb;
}

// The INVITE client transactions whose next hop sent back "port unreachable" (or
// host or network unreachable) are marked: their next send fails and ends them.
// Other requests keep their timers: a registration's failure stays the countdown's.
void MarkUnreachable(Context* ctx, const sockaddr_storage& to) {
    for (auto& kv : ctx->trs) {
        TrInfo& t = kv.second;
        // Passes over server transactions, non-INVITE requests, entries without a stored request
        // and those already marked.
        if (t.server || !t.tr || t.tr->ctx_type != ICT || !t.tr->orig_request || t.unreachable) continue;
        std::string host;
        int port = 0;
        NextHop(t.tr->orig_request, &host, &port);
        sockaddr_storage hop{};
        socklen_t len = 0;
        if (!Resolve(ctx, host.c_str(), port, &hop, &len) || !SameEndpoint(hop, to)) continue;
        // SendForLibrary reads this flag to fail the next send, and OnTransactionKilled reads it
        // to report a server failure instead of no answer.
        t.unreachable = true;
        LivelibLog(kLogDetail, "sip destination %s:%d unreachable", host.c_str(), port);
    }
}

// Drains the socket's error queue. For each entry the kernel gives the destination of the datagram
// that failed, not the host that sent the ICMP message, and that destination is what
// MarkUnreachable looks for. The returned piece of the datagram in data is not used.
void ReadUdpErrors(Context* ctx) {
    for (int i = 0; i < 64; ++i) {
        char data[512];
        char control[512];
        sockaddr_storage to{};
        iovec iov{data, sizeof data};
        msghdr m{};
        m.msg_name = &to;
        m.msg_namelen = sizeof to;
        m.msg_iov = &iov;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        // Leaves the loop but not the function when the queue is empty, since the pending error
        // below still has to be cleared.
        if (recvmsg(ctx->udp, &m, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) break;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
            // Both levels are checked because a dual-stack socket reports errors for IPv4 peers at
            // the IPv4 level.
            const bool v4 = c->cmsg_level == SOL_IP && c->cmsg_type == IP_RECVERR;
            const bool v6 = c->cmsg_level == SOL_IPV6 && c->cmsg_type == IPV6_RECVERR;
            if (!v4 && !v6) continue;
            sock_extended_err e{};
            memcpy(&e, CMSG_DATA(c), sizeof e);
            // Errors raised by the local host are passed over; just those reported through ICMP
            // say something about the destination.
            if (e.ee_origin != SO_EE_ORIGIN_ICMP && e.ee_origin != SO_EE_ORIGIN_ICMP6) continue;
            // Other ICMP errors do not mean that nobody can be reached there, so those
            // transactions are left to their timers.
            if (e.ee_errno == ECONNREFUSED || e.ee_errno == EHOSTUNREACH || e.ee_errno == ENETUNREACH)
                MarkUnreachable(ctx, to);
        }
    }
    // The error is also pending on the socket; taken here, not by the next send.
    int err = 0;
    socklen_t el = sizeof err;
    getsockopt(ctx->udp, SOL_SOCKET, SO_ERROR, &err, &el);
}

// Takes one connection per round; others wait in the backlog and make the next poll return. The
// listening socket is non-blocking, so a client that left before this call does not stall the
// thread.
void AcceptTcp(Context* ctx) {
    sockaddr_storage from{};
    socklen_t fl = sizeof from;
    int fd = accept(ctx->listenFd, reinterpret_cast<sockaddr*>(&from), &fl);
    if (fd < 0) return;
    // Connections dialled by TcpConnect sit in the same map and count towards this limit.
    if (ctx->conns.size() >= 256) {   // bounded: a flood of connections must not exhaust descriptors
        close(fd);
        return;
    }
    // On Linux an accepted socket does not inherit the listener's non-blocking flag.
    SetNonBlocking(fd);
    ApplyDscp(ctx, fd);
    TcpConn c;
    c.fd = fd;
    c.peer = from;
    c.peerLen = fl;
    ctx->conns[fd] = c;
}

// Frames messages on a stream by their Content-Length (RFC 3261 18.3).
void ReadTcp(Context* ctx, int fd) {
    // A reference into the map, valid until the entry is erased; hence the check after
    // HandleIncoming below before c is used again.
    TcpConn& c = ctx->conns[fd];
    char buf[16384];
    ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    // Zero means the peer closed its side. Bytes of an unfinished message are discarded with the
    // entry.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        close(fd);
        ctx->conns.erase(fd);
        return;
    }
    if (n < 0) return;
    // Kept across calls, so a message may arrive in many pieces and one read may hold several
    // messages.
    c.in.append(buf, static_cast<size_t>(n));
    int port = 0;
    std::string host = AddrText(c.peer, &port);
    for (;;) {
        size_t skip = 0;
        while (skip < c.in.size() && (c.in[skip] == '\r' || c.in[skip] == '\n')) ++skip;   // keep-alives
        if (skip) c.in.erase(0, skip);
        size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) {
            // Still no end of header: wait for more, unless the buffer has already outgrown the
            // limit.
            if (c.in.size() > kMaxTcpBuffer) break;
            return;
        }
        size_t bodyLen = 0;
        bool bad = false;
        // Content-Length (or its compact form "l") is mandatory on streams.
        size_t pos = 0;
        while (pos < end) {
            size_t eol = c.in.find("\r\n", pos);
            if (eol == std::string::npos || eol > end) eol = end;
            std::string line = c.in.substr(pos, eol - pos);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                // The start line passes through here as well; its text before the colon, such as
                // "INVITE sip", matches neither name.
                std::string name = line.substr(0, colon);
                // Blanks before the colon are allowed, so "Content-Length : 5" is recognised.
                name.erase(name.find_last_not_of(" \t") + 1);
                if (IEquals(name.c_str(), "Content-Length") || IEquals(name.c_str(), "l")) {
                    char* e = nullptr;
                    errno = 0;
                    unsigned long v = strtoul(line.c_str() + colon + 1, &e, 10);
                    // Checking the value here keeps the sum below small. A text such as "-1" wraps
                    // to a huge number in strtoul and is refused by the same test.
                    if (errno || v > kMaxTcpBuffer) bad = true;
                    bodyLen = v;
                }
            }
            pos = eol + 2;
        }
        if (bad) break;
        // The 4 is the blank-line separator. With the header ending at offset 300 and a length of
        // 150, total is 300 + 4 + 150 = 454; with 400 bytes buffered the function returns and
        // resumes when more arrive.
        size_t total = end + 4 + bodyLen;
        if (c.in.size() < total) {
            if (c.in.size() > kMaxTcpBuffer) break;
            return;
        }
        std::string msg = c.in.substr(0, total);
        // Removed before the message is handled, so the buffer already starts at the next message.
        c.in.erase(0, total);
        if (msg.size() <= kMaxMessage) HandleIncoming(ctx, msg.data(), msg.size(), host.c_str(), port, fd);
        // Handling the message can send on this connection, and a failed send closes it and erases
        // the entry, which leaves c dangling.
        if (!ctx->conns.count(fd)) return;
    }
    // Reached when framing is lost or a limit is passed; the start of the next message cannot be
    // found, so the connection ends.
    close(fd);
    ctx->conns.erase(fd);
}

}   // namespace

// Opens the one listening socket a context may have and publishes it to the network thread. The
// transport, family and address fields are set after bind and listen have succeeded, so a failed
// call leaves the context ready for another try.
int listen_addr(Context* ctx, int transport, const char* addr, int port, int family, int secure) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->inited) return OSIP_API_NOT_INITIALIZED;
    // A nonzero transport marks a socket already opened by an earlier call.
    if (ctx->transport != 0) return OSIP_WRONG_STATE;
    if (secure) {
        LivelibLog(kLogInfo, transport == IPPROTO_UDP ? "DTLS transport is not supported"
                                                      : "TLS transport is not available in this build");
        return OSIP_UNDEFINED_ERROR;
    }
    if (transport != IPPROTO_UDP && transport != IPPROTO_TCP) return OSIP_BADPARAMETER;
    if (family != AF_INET && family != AF_INET6) return OSIP_BADPARAMETER;
    if (port < 0 || port > 65535) return OSIP_BADPARAMETER;
    // A null or empty address means listening on every interface of the chosen family.
    std::string a = addr && *addr ? addr : (family == AF_INET6 ? "::" : "0.0.0.0");
    sockaddr_storage ss{};
    socklen_t len;
    if (family == AF_INET) {
        auto* s4 = reinterpret_cast<sockaddr_in*>(&ss);
        s4->sin_family = AF_INET;
        s4->sin_port = htons(static_cast<uint16_t>(port));
        // Accepts numeric addresses only; a host name is a bad parameter.
        if (inet_pton(AF_INET, a.c_str(), &s4->sin_addr) != 1) return OSIP_BADPARAMETER;
        len = sizeof *s4;
    } else {
        auto* s6 = reinterpret_cast<sockaddr_in6*>(&ss);
        s6->sin6_family = AF_INET6;
        s6->sin6_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET6, a.c_str(), &s6->sin6_addr) != 1) return OSIP_BADPARAMETER;
        len = sizeof *s6;
    }
    int fd = socket(family, transport == IPPROTO_UDP ? SOCK_DGRAM : SOCK_STREAM, 0);
    if (fd < 0) return OSIP_NO_NETWORK;
    int one = 1;
    // Lets a restarted agent bind while old connections on the port linger. It is left off for
    // UDP, where it could let two sockets share a port.
    if (transport == IPPROTO_TCP) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd, reinterpret_cast<sockaddr*>(&ss), len) != 0 ||
        (transport == IPPROTO_TCP && listen(fd, 64) != 0)) {
        close(fd);
        return OSIP_NO_NETWORK;
    }
    SetNonBlocking(fd);
    sockaddr_storage bound{};
    socklen_t bl = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &bl);
    // Reads the port back because port 0 lets the kernel choose one; the address text is
    // discarded.
    AddrText(bound, &ctx->port);
    ctx->family = family;
    ctx->transport = transport;
    ctx->bindAddr = a;
    if (transport == IPPROTO_UDP) {
        // Asks for 1 MiB to ride out bursts between two rounds of the network thread; the kernel
        // may grant less.
        int size = 1 << 20;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        // ICMP errors (nothing listens at a destination) reach the error queue.
        setsockopt(fd, IPPROTO_IP, IP_RECVERR, &one, sizeof one);
        // Added to the IPv4 option above, not in place of it, as a dual-stack socket sees errors
        // of both kinds.
        if (family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_RECVERR, &one, sizeof one);
        ctx->udp = fd;
    } else {
        ctx->listenFd = fd;
    }
    ApplyDscp(ctx, fd);
    // Makes ThreadMain rebuild its poll list with the new socket straight away.
    Wake(ctx);
    return OSIP_SUCCESS;
}

// The port really bound, which differs from the one requested when that was 0.
int listened_port(Context* ctx) {
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    return ctx->port;
}

// A null address removes the masquerade, and LocalAddressFor goes back to the bind or routed
// address. A port outside 1 to 65535 is stored as 0, so 70000 gives 0.
void masquerade_contact(Context* ctx, const char* public_address, int port) {
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    ctx->publicAddr = public_address ? public_address : "";
    ctx->publicPort = port > 0 && port <= 65535 ? port : 0;
}

// Finds the source address of the default route by connecting a datagram socket to an address
// reserved for documentation. Without a route the loopback address is returned, still with
// success, so callers cannot tell the two apart by the code.
int guess_localip(Context*, int family, char* address, int size) {
    if (!address || size <= 0) return OSIP_BADPARAMETER;
    // The address the routing table picks towards a public host; no packet leaves.
    int s = socket(family, SOCK_DGRAM, 0);
    std::string out = family == AF_INET6 ? "::1" : "127.0.0.1";
    if (s >= 0) {
        sockaddr_storage ss{};
        socklen_t len;
        if (family == AF_INET6) {
            auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
            a->sin6_family = AF_INET6;
            a->sin6_port = htons(9);
            inet_pton(AF_INET6, "2001:db8::1", &a->sin6_addr);
            len = sizeof *a;
        } else {
            auto* a = reinterpret_cast<sockaddr_in*>(&ss);
            a->sin_family = AF_INET;
            a->sin_port = htons(9);
            inet_pton(AF_INET, "192.0.2.1", &a->sin_addr);
            len = sizeof *a;
        }
        if (connect(s, reinterpret_cast<sockaddr*>(&ss), len) == 0) {
            sockaddr_storage me{};
            socklen_t ml = sizeof me;
            if (getsockname(s, reinterpret_cast<sockaddr*>(&me), &ml) == 0) out = AddrText(me, nullptr);
        }
        close(s);
    }
    snprintf(address, static_cast<size_t>(size), "%s", out.c_str());
    return OSIP_SUCCESS;
}

namespace {

// A parameter present with no value (";tag=", ";branch=") leaves a null string
// that osip's matching compares: refused before osip sees it.
bool ParamHasValue(osip_list_t* params, const char* name) {
    osip_generic_param_t* p = nullptr;
    // An absent parameter passes, as older peers may send no tag or branch; it is the one present
    // without a value that is refused.
    if (osip_generic_param_get_byname(params, const_cast<char*>(name), &p) < 0 || !p) return true;   // absent
    return p->gvalue && *p->gvalue;
}

// The fields osip matches transactions and dialogs on: top Via (host, branch),
// From and To (URI, tag), Call-ID, CSeq (number, method).
bool MatchFieldsUsable(osip_message_t* m) {
    // Checked in this order because the lines below dereference these fields.
    if (!m->from || !m->to || !m->call_id || !m->cseq || osip_list_size(&m->vias) < 1) return false;
    if (!m->from->url || !m->to->url) return false;
    if (!ParamHasValue(&m->from->gen_params, "tag") || !ParamHasValue(&m->to->gen_params, "tag"))
        return false;
    if (!m->call_id->number || !*m->call_id->number) return false;
    if (!m->cseq->method || !*m->cseq->method || CseqNumber(m) < 0) return false;
    // Index 0 is the topmost Via, the one added by the last hop.
    auto* via = static_cast<osip_via_t*>(osip_list_get(&m->vias, 0));
    if (!via || !via->host || !*via->host || !via->protocol) return false;
    return ParamHasValue(&via->via_params, "branch");
}

// Beyond the matching fields, a request needs a method, a URI with a scheme, and a CSeq naming the
// same method, compared with case.
bool RequestIsSane(osip_message_t* m) {
    if (!m->sip_method || !m->req_uri || !m->req_uri->scheme || !MatchFieldsUsable(m)) return false;
    return strcmp(m->cseq->method, m->sip_method) == 0;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The header lines of a raw message, without the start line; *bodyAt is where
// the body begins (len when the header has no end).
std::vector<std::string> RawHeaderLines(const char* buf, size_t len, size_t* bodyAt) {
    // Works on raw bytes, so it also serves messages osip could not parse. For "X\r\nA:
    // 1\r\n\r\nhi" the start line X is skipped, the result is the single line "A: 1", and bodyAt
    // is 11, where "hi" begins.
    std::vector<std::string> lines;
    size_t pos = 0;
    bool first = true;
    *bodyAt = len;
    while (pos < len) {
        const char* nl = static_cast<const char*>(memchr(buf + pos, '\n', len - pos));
        size_t end = nl ? static_cast<size_t>(nl - buf) : len;
        // Drops the carriage return if there is one, so lines ending in a bare newline are read
        // too.
        size_t stop = end > pos && buf[end - 1] == '\r' ? end - 1 : end;
        std::string line(buf + pos, stop - pos);
        pos = end + 1;
        if (line.empty()) {
            *bodyAt = pos < len ? pos : len;
            break;
        }
        if (first) {
            first = false;
            continue;
        }
        // The continuation keeps its own leading blank and gets one more; both are harmless in a
        // header value.
        if (IsSpace(line[0]) && !lines.empty()) lines.back() += " " + line;   // folded (RFC 3261 7.3.1)
        else lines.push_back(line);
    }
    return lines;
}

// The header's name in its long form, lower case; empty for a line without a colon.
std::string RawHeaderName(const std::string& line) {
    // Maps the short names that the callers here look for; others, such as "m", come back as they
    // are.
    size_t colon = line.find(':');
    if (colon == std::string::npos) return {};
    std::string n = line.substr(0, colon);
    while (!n.empty() && IsSpace(n.back())) n.pop_back();
    for (char& c : n) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (n == "v") return "via";
    if (n == "f") return "from";
    if (n == "t") return "to";
    if (n == "i") return "call-id";
    if (n == "l") return "content-length";
    return n;
}

// Content-Length must be a plain number no larger than the body that came
// (RFC 3261 18.3, 20.14); on a stream the framing already took that many bytes.
bool ContentLengthFits(const char* buf, size_t len) {
    // Every Content-Length line has to pass, so two conflicting ones must both fit. Without such a
    // line the result is true. Trailing bytes are allowed: with 500 bytes and the body at 380, a
    // value of 120 or less passes and 121 fails.
    size_t bodyAt = 0;
    std::vector<std::string> lines = RawHeaderLines(buf, len, &bodyAt);
    for (const std::string& line : lines) {
        if (RawHeaderName(line) != "content-length") continue;
        std::string v = line.substr(line.find(':') + 1);
        v.erase(0, v.find_first_not_of(" \t"));
        v.erase(v.find_last_not_of(" \t") + 1);
        // Nine digits at most keeps the value below one billion, so atol cannot overflow; signs
        // and inner blanks fail the digit test.
        if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos) return false;
        if (static_cast<size_t>(atol(v.c_str())) > len - bodyAt) return false;
    }
    return true;
}

void Drop(Context* ctx, const char* why, const char* host, int port) {
    ctx->droppedMessages++;
    LivelibLog(kLogDetail, "sip dropped from %s:%d: %s", host, port, why);
}

// A request osip could not parse still gets its 400 when it names where the
// answer goes (a Via) and what it answers (From, To, Call-ID, CSeq): those
// lines are copied back as they came. It goes back to the source address.
void RefuseUnparsed(Context* ctx, const char* buf, size_t len, const char* host, int port, int fd) {
    // Responses are not answered, and an ACK gets no response in SIP, so both are just counted and
    // logged.
    if (len >= 4 && memcmp(buf, "SIP/", 4) == 0) return Drop(ctx, "unreadable response", host, port);
    if (len >= 4 && memcmp(buf, "ACK ", 4) == 0) return Drop(ctx, "unreadable ACK", host, port);
    size_t bodyAt = 0;
    std::vector<std::string> lines = RawHeaderLines(buf, len, &bodyAt);
    std::string vias, from, to, callId, cseq;
    for (const std::string& line : lines) {
        const std::string name = RawHeaderName(line);
        // Every Via line is kept, in order, because the answer travels back through those hops. Of
        // the other headers the first one counts.
        if (name == "via") vias += line + "\r\n";
        else if (name == "from" && from.empty()) from = line;
        else if (name == "to" && to.empty()) to = line;
        else if (name == "call-id" && callId.empty()) callId = line;
        else if (name == "cseq" && cseq.empty()) cseq = line;
    }
    if (vias.empty() || from.empty() || to.empty() || callId.empty() || cseq.empty())
        return Drop(ctx, "unreadable request without a return address", host, port);
    // Built as text since there is no parsed message for BuildResponse to work from.
    std::string r = "SIP/2.0 400 Bad Request\r\n" + vias + from + "\r\n" + to + "\r\n" + callId + "\r\n" +
                    cseq + "\r\nUser-Agent: " + ctx->userAgent + "\r\nContent-Length: 0\r\n\r\n";
    SendRaw(ctx, r.data(), r.size(), host, port, fd);
}

// Creates no transaction, so a repeated request is simply judged and answered again, with a fresh
// tag. If the response cannot be built, nothing is sent.
void AnswerStateless(Context* ctx, osip_message_t* req, int status, int fd) {
    MessagePtr r(BuildResponse(ctx, req, status, RandomToken(ctx, 10), false));
    if (r) SendResponseStateless(ctx, r.get(), fd);
}

}   // namespace

// Entry point for messages from both transports, called by the network thread with the mutex held.
// Responses go to their client transaction; requests are checked, matched to a running
// transaction, or given a new server one. Here events are merely queued: the state machines run
// later, in RunTimers.
void HandleIncoming(Context* ctx, const char* buf, size_t len, const char* host, int port, int fd) {
    if (len < 8 || !ctx->osip) return;   // keep-alives and noise
    LivelibLog(kLogDetail, "sip in from %s:%d:\n%.*s", host, port, static_cast<int>(len), buf);
    // Ours until a transaction takes it.
    OsipPtr<osip_event_t> evt(osip_parse(buf, len));
    if (!evt || !evt->sip) return RefuseUnparsed(ctx, buf, len, host, port, fd);
    osip_message_t* msg = evt->sip;
    // Measured on the raw bytes, where the announced length and the bytes that came can still be
    // compared.
    const bool lengthFits = ContentLengthFits(buf, len);
    if (MSG_IS_RESPONSE(msg)) {
        if (!lengthFits || !MatchFieldsUsable(msg) || msg->status_code < 100 || msg->status_code > 699) {
            Drop(ctx, "malformed response", host, port);
            return;
        }
        // On a match osip's queue owns the event, hence the release. Otherwise evt still owns it
        // and OnStrayResponse just borrows the message.
        if (osip_find_transaction_and_add_event(ctx->osip, evt.get()) != 0) {
            OnStrayResponse(ctx, msg);
        } else {
            evt.release();
            // A response has no method of its own, so its CSeq method tells which machine to run.
            // The message is still readable after the release because the queued event has not
            // been processed yet.
            MarkDirty(ctx, strcmp(msg->cseq->method, "INVITE") == 0 ? ICT : NICT);
        }
        return;
    }
    // An answer needs a top Via to go back along; nothing answers an ACK.
    const bool addressable = osip_list_size(&msg->vias) >= 1 && !MSG_IS_ACK(msg) &&
                             static_cast<osip_via_t*>(osip_list_get(&msg->vias, 0))->host;
    // Notes the real source in the top Via, so it has to happen before a refusal below is sent
    // along that Via.
    if (addressable) osip_message_fix_last_via_header(msg, host, port);
    int refusal = 0;
    // The version is tested first, so a message that is also malformed in other ways is answered
    // with 505 rather than 400.
    if (!msg->sip_version || strcmp(msg->sip_version, "SIP/2.0") != 0)
        refusal = SIP_VERSION_NOT_SUPPORTED;   // RFC 3261 21.5.6
    else if (!lengthFits || !RequestIsSane(msg)) refusal = SIP_BAD_REQUEST;
    if (refusal) {
        if (addressable) AnswerStateless(ctx, msg, refusal, fd);
        else Drop(ctx, "malformed request without a return address", host, port);
        return;
    }
    if (osip_find_transaction_and_add_event(ctx->osip, evt.get()) == 0) {   // retransmission
        evt.release();
        // The ACK for a rejected INVITE also matches that INVITE's server transaction, so both
        // belong to the same machine.
        MarkDirty(ctx, MSG_IS_INVITE(msg) || MSG_IS_ACK(msg) ? IST : NIST);
        return;
    }
    // An ACK with no matching transaction confirms a 2xx answer; it gets no transaction and no
    // reply.
    if (MSG_IS_ACK(msg)) {
        OnAckForTwoHundred(ctx, msg);
        return;
    }
    SyncLibraryClock(ctx);
    osip_transaction_t* tr = nullptr;
    osip_fsm_type_t type = MSG_IS_INVITE(msg) ? IST : NIST;
    if (osip_transaction_init(&tr, type, ctx->osip, msg) != 0) return;
    TrInfo info;
    info.tr = tr;
    info.server = true;
    // RunTimers measures from here: after 4 seconds, or 180 for an INVITE, AnswerDefault steps in
    // if no final answer was sent.
    info.createdMs = AgentNowMs(ctx);
    info.fd = fd;
    // Registered before its first event can run, because the callbacks find their TrInfo through
    // this map.
    ctx->trs[tr->transactionid] = info;
    evt->transactionid = tr->transactionid;
    osip_transaction_add_event(tr, evt.release());
    MarkDirty(ctx, type);
}

}   // namespace sipua
