// Context, transport, the network thread, message building, digest
// authentication and the dispatch of everything that arrives.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <set>

#include <osipparser2/osip_md5.h>

#include "log.h"
#include "sip/sdp/sdp_parse.h"
#include "sip/ua/ua_core.h"
#include "util/clock.h"

namespace sipua {

namespace {

// Runs a SIP user agent on a network thread of its own: ThreadMain polls the sockets, the readers
// cut the bytes into messages, and HandleIncoming refuses each message or queues it on an osip
// transaction. RunTimers then drives osip's state machines, whose callbacks send through CbSend.
// Requests and responses built here are queued on transactions the same way, and Wake cuts the
// poll short. Results reach the application through PushEvent and event_wait, and go back through
// event_free. Context state is shared under the recursive ctx->mu, the event queue under qmu. The
// calling order is malloc_ctx, init, listen_addr, then quit or free_ctx.
constexpr size_t kMaxTcpBuffer = 256 * 1024;   // a message larger than this is refused
constexpr size_t kMaxMessage = 65535;
constexpr int kDefaultAnswerMs = 4000;   // non-INVITE requests nobody answered
constexpr int kInviteGiveUpMs = 180000;   // INVITE requests nobody answered

// Works only for transactions created on ctx->osip, because init stores the Context there as
// osip's application context; every osip callback below finds its way back through this.
Context* CtxOf(osip_transaction_t* tr) {
    return static_cast<Context*>(osip_get_application_context(static_cast<osip_t*>(tr->config)));
}

bool IEquals(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// Strips one surrounding pair of quotes and leaves backslash escapes inside untouched, so
// AddCredentials can put a realm or nonce back between quotes exactly as the server wrote it. Null
// gives an empty string, which the callers read as "parameter absent".
std::string Unquote(const char* s) {
    if (!s) return {};
    std::string v = s;
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

std::string Md5Hex(const std::string& s) {
    osip_MD5_CTX c;
    unsigned char d[16];
    osip_MD5Init(&c);
    osip_MD5Update(&c, reinterpret_cast<unsigned char*>(const_cast<char*>(s.data())),
                   static_cast<unsigned>(s.size()));
    osip_MD5Final(d, &c);
    // Digest authentication hashes the hex text of one digest into the next, so the letters must
    // be lower case: the byte 0xA3 has to come out as "a3", or the final response would not match
    // the server's.
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : d) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

std::string AddrText(const sockaddr_storage& ss, int* port) {
    char buf[INET6_ADDRSTRLEN] = {0};
    if (ss.ss_family == AF_INET) {
        auto* a = reinterpret_cast<const sockaddr_in*>(&ss);
        inet_ntop(AF_INET, &a->sin_addr, buf, sizeof buf);
        if (port) *port = ntohs(a->sin_port);
    } else {
        auto* a = reinterpret_cast<const sockaddr_in6*>(&ss);
        // A dual-stack socket reports IPv4 peers as mapped IPv6 addresses. They are printed in
        // plain dotted form, taken from the last 4 of the 16 bytes, so the text fits Via and
        // Contact headers and matches what an IPv4 peer calls itself.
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

// ---------------------------------------------------------------- helpers

std::string RandomToken(Context* ctx, int hexDigits) {
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < hexDigits; ++i) s += hex[ctx->rng() & 15];
    return s;
}

int NewId(Context* ctx) { return ctx->nextId++; }

// A text that goes into a header value: line breaks would start headers of
// their own, so they become spaces.
std::string OneLine(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return s;
}

// Every event queued on a transaction needs this, as RunTimers runs just the state machines whose
// bit is set. Without it the event would sit until the next timer walk, which sets all four bits.
void MarkDirty(Context* ctx, int fsmType) { ctx->fsmDirty |= 1u << fsmType; }

// Ends the poll in ThreadMain early so that queued work goes out at once instead of after the 20
// ms time-out. The write end is non-blocking and a failed write is ignored: if the pipe is full,
// the bytes already in it wake the thread just as well.
void Wake(Context* ctx) {
    if (ctx->wake[1] >= 0) {
        char c = 1;
        ssize_t n = write(ctx->wake[1], &c, 1);
        (void)n;
    }
}

// An IPv6 literal needs brackets wherever a port may follow, otherwise its last group could not be
// told from the port. Text that already starts with a bracket is returned unchanged, and so is an
// empty one.
std::string HostText(const std::string& host) {
    if (host.find(':') != std::string::npos && host.front() != '[') return "[" + host + "]";
    return host;
}

const char* TransportName(Context* ctx) { return ctx->transport == IPPROTO_TCP ? "TCP" : "UDP"; }

// The address a peer at host reaches us on: the masquerading address, the bound
// address, or the one the routing table picks for that host.
std::string LocalAddressFor(Context* ctx, const char* host) {
    if (!ctx->publicAddr.empty()) return ctx->publicAddr;
    // A wildcard bind address says nothing about where a peer can reach us, so it falls through to
    // the routing look-up.
    if (!ctx->bindAddr.empty() && ctx->bindAddr != "0.0.0.0" && ctx->bindAddr != "::") return ctx->bindAddr;
    if (host && *host) {
        addrinfo hints{}, *res = nullptr;
        hints.ai_family = ctx->family;
        hints.ai_socktype = SOCK_DGRAM;
        // Numeric hosts only: this runs while a message is being built, and a DNS query here would
        // stall the agent. A host name therefore skips the per-peer look-up and gets the general
        // answer of guess_localip.
        hints.ai_flags = AI_NUMERICHOST;
        if (getaddrinfo(host, "9", &hints, &res) == 0 && res) {
            int s = socket(res->ai_family, SOCK_DGRAM, 0);
            std::string out;
            // Connecting a datagram socket sends nothing; it makes the kernel choose a route and
            // with it the source address, which getsockname then reads back.
            if (s >= 0 && connect(s, res->ai_addr, res->ai_addrlen) == 0) {
                sockaddr_storage ss{};
                socklen_t l = sizeof ss;
                if (getsockname(s, reinterpret_cast<sockaddr*>(&ss), &l) == 0) out = AddrText(ss, nullptr);
            }
            if (s >= 0) close(s);
            freeaddrinfo(res);
            if (!out.empty()) return out;
        }
    }
    char buf[128];
    guess_localip(ctx, ctx->family, buf, sizeof buf);
    return buf;
}

int LocalPort(Context* ctx) { return ctx->publicPort > 0 ? ctx->publicPort : ctx->port; }

// Host of the next hop of a request: first Route, else the Request-URI.
void NextHop(osip_message_t* msg, std::string* host, int* port) {
    osip_route_t* route = nullptr;
    osip_uri_t* uri = msg->req_uri;
    if (osip_message_get_route(msg, 0, &route) >= 0 && route && route->url) uri = route->url;
    host->clear();
    *port = 5060;
    if (uri && uri->host) *host = uri->host;
    if (uri && uri->port && *uri->port) *port = atoi(uri->port);
    // An absent, zero, unreadable or out-of-range port falls back to the SIP default: "70000" and
    // "abc" both give 5060. The host may still be left empty, in which case SendRaw refuses to
    // send.
    if (*port <= 0 || *port > 65535) *port = 5060;
}

// Accepts a name-addr or a bare URI and returns an empty string for null, unparsable text or a URI
// without a user part, so callers need no error path.
std::string UserOf(const char* uriText) {
    osip_from_t* f = nullptr;
    std::string user;
    if (uriText && osip_from_init(&f) == 0) {
        if (osip_from_parse(f, uriText) == 0 && f->url && f->url->username) user = f->url->username;
        osip_from_free(f);
    }
    return user;
}

// The port and transport stand inside the angle brackets and so belong to the URI: user 1001 on
// TCP gives "<sip:1001@host:5060;transport=tcp>". Without that parameter a peer would take UDP for
// granted. The display name is placed verbatim, which is why set_option flattens its line breaks
// first.
std::string ContactFor(Context* ctx, const std::string& user, const char* hopHost) {
    std::string c;
    if (!ctx->contactDisplayName.empty()) c = ctx->contactDisplayName + " ";
    c += "<sip:";
    if (!user.empty()) c += user + "@";
    c += HostText(LocalAddressFor(ctx, hopHost)) + ":" + std::to_string(LocalPort(ctx));
    if (ctx->transport == IPPROTO_TCP) c += ";transport=tcp";
    c += ">";
    return c;
}

// The branch starts with the fixed RFC 3261 cookie z9hG4bK, which tells peers that the branch
// alone identifies the transaction, so the random part must differ for each new request. The empty
// rport asks the peer to answer to the port it saw the request come from, which keeps answers
// working through NAT.
void AddVia(Context* ctx, osip_message_t* msg, const char* hopHost) {
    std::string via = std::string("SIP/2.0/") + TransportName(ctx) + " " +
                      HostText(LocalAddressFor(ctx, hopHost)) + ":" + std::to_string(LocalPort(ctx)) +
                      ";rport;branch=z9hG4bK" + RandomToken(ctx, 16);
    osip_message_set_via(msg, via.c_str());
}

// For a request that is sent again as a new transaction: with the old branch, servers would take
// it for a retransmission of the earlier one. The next hop is worked out afresh, so Route or
// Request-URI changes have to be made before this call.
void ReplaceVia(Context* ctx, osip_message_t* msg) {
    while (!osip_list_eol(&msg->vias, 0)) {
        auto* v = static_cast<osip_via_t*>(osip_list_get(&msg->vias, 0));
        osip_list_remove(&msg->vias, 0);
        osip_via_free(v);
    }
    std::string host;
    int port;
    NextHop(msg, &host, &port);
    AddVia(ctx, msg, host.c_str());
}

// osip_list_remove only unlinks the element, so each one is fetched first and freed afterwards
// with the function that fits its type. Passing the wrong freeFn for a list corrupts the heap.
void RemoveHeaderList(osip_list_t* list, void (*freeFn)(void*)) {
    while (!osip_list_eol(list, 0)) {
        void* h = osip_list_get(list, 0);
        osip_list_remove(list, 0);
        freeFn(h);
    }
}

void RemoveAuthorizations(osip_message_t* msg) {
    RemoveHeaderList(&msg->authorizations, reinterpret_cast<void (*)(void*)>(osip_authorization_free));
    RemoveHeaderList(&msg->proxy_authorizations,
                     reinterpret_cast<void (*)(void*)>(osip_proxy_authorization_free));
}

// Replaces rather than adds: every header of that name is unlinked and freed before the new one is
// set, so calling it twice leaves one header. It searches msg->headers alone; headers that osip
// parses into fields or lists of their own, such as Via or Contact, are not reached.
void SetHeader(osip_message_t* msg, const char* name, const std::string& value) {
    osip_header_t* h = nullptr;
    while (osip_message_header_get_byname(msg, name, 0, &h) >= 0 && h) {
        int pos = osip_list_size(&msg->headers);
        for (int i = 0; i < pos; ++i) {
            if (osip_list_get(&msg->headers, i) == h) {
                osip_list_remove(&msg->headers, i);
                break;
            }
        }
        osip_header_free(h);
        h = nullptr;
    }
    osip_message_set_header(msg, name, value.c_str());
}

std::string HeaderValue(osip_message_t* msg, const char* name) {
    osip_header_t* h = nullptr;
    if (osip_message_header_get_byname(msg, name, 0, &h) >= 0 && h && h->hvalue) return h->hvalue;
    return {};
}

// Gives -1 for a missing, non-numeric or too large number, so a result of 0 or more is usable.
// "12x" fails on the trailing letter, and 2147483648 on the 31-bit limit that RFC 3261 sets.
// MatchFieldsUsable relies on this to turn messages away.
int CseqNumber(osip_message_t* msg) {
    if (!msg || !msg->cseq || !msg->cseq->number) return -1;
    char* end = nullptr;
    errno = 0;
    long v = strtol(msg->cseq->number, &end, 10);
    if (errno || end == msg->cseq->number || *end || v < 0 || v > 0x7FFFFFFFL) return -1;
    return static_cast<int>(v);
}

// The old CSeq is freed first because osip refuses or leaks a second one. The method given here
// must equal the request's own method, which is the same rule RequestIsSane applies to incoming
// requests.
void SetCseq(osip_message_t* msg, int number, const char* method) {
    if (msg->cseq) {
        osip_cseq_free(msg->cseq);
        msg->cseq = nullptr;
    }
    std::string v = std::to_string(number) + " " + method;
    osip_message_set_cseq(msg, v.c_str());
}

std::string TagOf(osip_from_t* f) {
    osip_generic_param_t* tag = nullptr;
    if (f && osip_from_get_tag(f, &tag) >= 0 && tag && tag->gvalue) return tag->gvalue;
    return {};
}

// Looks at the first body only. A body without a Content-Type is tried as SDP, while any other
// declared type, multipart included, gives null. The caller owns the returned sdp_message_t.
sdp_message_t* SdpOfMessage(osip_message_t* msg) {
    osip_body_t* body = nullptr;
    if (!msg || osip_message_get_body(msg, 0, &body) < 0 || !body || !body->body) return nullptr;
    if (msg->content_type && msg->content_type->type &&
        !(IEquals(msg->content_type->type, "application") && IEquals(msg->content_type->subtype, "sdp")))
        return nullptr;
    return SdpParseBody(body->body, body->length);
}

// Keeps the stored description when the message has none that parses, so an answer without a body
// does not wipe out what was negotiated before. The slot owns its description; the old one is
// freed only once the new one is in hand.
void ReplaceSdp(sdp_message_t** slot, osip_message_t* msg) {
    sdp_message_t* sdp = SdpOfMessage(msg);
    if (!sdp) return;
    if (*slot) sdp_message_free(*slot);
    *slot = sdp;
}

// ---------------------------------------------------------------- events

namespace {

// Contexts alive now: an event may be let go after its context has ended.
std::mutex gLiveMu;
// Where both locks are needed, gLiveMu is taken before a context's mu, as event_free does. Code
// that already holds a mu must not go for gLiveMu, or the two threads could wait on each other.
std::set<Context*> gLive;

}   // namespace

EventImpl* NewEvent(Context* ctx, EventType type, const char* text) {
    // Zeroed memory matters, as event_free releases whichever of request, response and ack is not
    // null. Because the event is allocated with calloc and released with free, EventImpl must not
    // gain members that need a constructor or destructor.
    auto* ev = static_cast<EventImpl*>(calloc(1, sizeof(EventImpl)));
    if (!ev) return nullptr;
    ev->ctx = ctx;
    // Lets event_free tell that the agent was ended and started again since. Transaction ids of
    // the earlier run mean nothing then, and answering by tid could hit an unrelated request.
    ev->generation = ctx->generation;
    ev->type = type;
    // An id of -1 means the event does not concern that kind of object; event_free tests tid this
    // way before it answers anything.
    ev->tid = ev->did = ev->rid = ev->cid = ev->sid = ev->nid = -1;
    snprintf(ev->textinfo, sizeof ev->textinfo, "%s", text ? text : "");
    return ev;
}

EventImpl* MakeEvent(Context* ctx, EventType type, const char* text, int tid, int did, int cid,
                     osip_message_t* request, osip_message_t* response, int rid, int sid, int nid) {
    EventImpl* ev = NewEvent(ctx, type, text);
    if (!ev) return nullptr;
    ev->tid = tid;
    ev->did = did;
    ev->cid = cid;
    ev->rid = rid;
    ev->sid = sid;
    ev->nid = nid;
    // The event gets clones because osip frees the originals with their transaction, possibly long
    // before the application reads the event. event_free releases the clones.
    if (request) osip_message_clone(request, &ev->request);
    if (response) osip_message_clone(response, &ev->response);
    return ev;
}

// Takes over the event; it belongs to the queue until event_wait hands it out or quit drops it.
// Null is accepted, so a failed allocation in MakeEvent loses the event instead of crashing. The
// lock is released before the notify so that the woken waiter need not block on it straight away.
void Enqueue(Context* ctx, EventImpl* ev) {
    if (!ev) return;
    {
        std::lock_guard<std::mutex> g(ctx->qmu);
        ctx->queue.push_back(ev);
    }
    ctx->qcv.notify_one();
}

void PushEvent(Context* ctx, EventType type, const char* text, int tid, int did, int cid,
               osip_message_t* request, osip_message_t* response, int rid, int sid, int nid) {
    Enqueue(ctx, MakeEvent(ctx, type, text, tid, did, cid, request, response, rid, sid, nid));
}

// ---------------------------------------------------------------- transport

namespace {

bool Resolve(Context* ctx, const char* host, int port, sockaddr_storage* out, socklen_t* len) {
    addrinfo hints{}, *res = nullptr;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = ctx->transport == IPPROTO_TCP ? SOCK_STREAM : SOCK_DGRAM;
    char portText[16];
    snprintf(portText, sizeof portText, "%d", port);
    if (getaddrinfo(host, portText, &hints, &res) != 0 || !res) return false;
    const addrinfo* pick = nullptr;
    // Only an address of the bound socket's family can be used for sending, so the first such one
    // wins whatever order the resolver returned. An IPv4 context therefore fails on a host that
    // has IPv6 addresses only.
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
        // Builds the mapped form by hand: ten zero bytes, two bytes of 0xff, then the four IPv4
        // bytes. The port is already in network order and is copied as it is. AddrText undoes this
        // mapping on the way in.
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

void ApplyDscp(Context* ctx, int fd) {
    if (ctx->dscp <= 0) return;
    // DSCP fills the upper six bits of the traffic class byte, the lower two being for ECN: 46
    // becomes 46 << 2 = 184. On an IPv6 socket both options are set, since mapped IPv4 traffic
    // takes its marking from IP_TOS.
    int tos = (ctx->dscp & 63) << 2;
    if (ctx->family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_TCLASS, &tos, sizeof tos);
    setsockopt(fd, IPPROTO_IP, IP_TOS, &tos, sizeof tos);
}

// Reuses a connection when the peer's address and port match byte for byte, whether it was opened
// from here or accepted. A new connection goes into ctx->conns, so ThreadMain starts reading
// answers from it on its next round. The caller waits at most about two seconds for an unreachable
// host.
int TcpConnect(Context* ctx, const sockaddr_storage& to, socklen_t len) {
    for (auto& [fd, c] : ctx->conns)
        if (c.peerLen == len && memcmp(&c.peer, &to, len) == 0) return fd;
    int fd = socket(to.ss_family, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    ApplyDscp(ctx, fd);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A bounded blocking connect: the agent's thread must not hang on a dead host.
    SetNonBlocking(fd);
    int r = connect(fd, reinterpret_cast<const sockaddr*>(&to), len);
    if (r != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        r = poll(&p, 1, 2000) == 1 ? 0 : -1;
        int err = 0;
        socklen_t el = sizeof err;
        // A socket polls writable after a refused connect too, so readiness alone proves nothing;
        // SO_ERROR tells how the connect really ended.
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

// The sockets are non-blocking, so a full send buffer is waited out in 100 ms steps, with about
// two seconds for the whole message and not for each piece. MSG_NOSIGNAL turns a closed peer into
// an error return instead of a SIGPIPE that would end the process.
bool SendAll(int fd, const char* data, size_t len) {
    size_t done = 0;
    int64_t until = MonotonicMs() + 2000;
    while (done < len) {
        ssize_t n = send(fd, data + done, len - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && MonotonicMs() < until) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 100);
            continue;
        }
        return false;
    }
    return true;
}

}   // namespace

int SendRaw(Context* ctx, const char* data, size_t len, const char* host, int port, int fd) {
    if (ctx->transport == 0) return -1;
    // An answer goes back over the connection its request came in on, and host and port are not
    // looked at then. If that connection has gone meanwhile, the code falls through and connects
    // to host and port instead.
    if (ctx->transport == IPPROTO_TCP && fd >= 0 && ctx->conns.count(fd)) {
        return SendAll(fd, data, len) ? 0 : -1;
    }
    sockaddr_storage to{};
    socklen_t tolen = 0;
    if (!host || !*host || !Resolve(ctx, host, port, &to, &tolen)) return -1;
    if (ctx->transport == IPPROTO_UDP) {
        ssize_t n = sendto(ctx->udp, data, len, 0, reinterpret_cast<sockaddr*>(&to), tolen);
        // A datagram goes out whole or not at all, so a count other than len is treated as a
        // failure.
        return n == static_cast<ssize_t>(len) ? 0 : -1;
    }
    int c = TcpConnect(ctx, to, tolen);
    if (c < 0) return -1;
    // Part of the message may already be on the wire, and anything sent after it would be read as
    // the rest of that message. The connection is therefore closed and forgotten, and the next
    // send opens a fresh one.
    if (!SendAll(c, data, len)) {
        close(c);
        ctx->conns.erase(c);
        return -1;
    }
    return 0;
}

// Leaves msg with the caller in every case; only the serialized text is freed here. The send
// result is logged next to the text, so a failed send shows up in the detail trace.
int SendMessage(Context* ctx, osip_message_t* msg, const char* host, int port, int fd) {
    char* text = nullptr;
    size_t len = 0;
    if (osip_message_to_str(msg, &text, &len) != 0 || !text) return -1;
    int r = SendRaw(ctx, text, len, host, port, fd);
    LivelibLog(kLogDetail, "sip out to %s:%d (%d):\n%s", host ? host : "", port, r, text);
    osip_free(text);
    return r;
}

// Sends a response to where its top Via says (received/rport honoured).
int SendResponseStateless(Context* ctx, osip_message_t* resp, int fd) {
    char* host = nullptr;
    int port = 5060;
    osip_response_get_destination(resp, &host, &port);
    int r = SendMessage(ctx, resp, host, port, fd);
    osip_free(host);
    return r;
}

int SendRequestDirect(Context* ctx, osip_message_t* req) {
    std::string host;
    int port;
    NextHop(req, &host, &port);
    return SendMessage(ctx, req, host.c_str(), port, -1);
}

namespace {

// osip passes a destination along, but it is recomputed here: a response goes by its top Via, a
// request by NextHop. For a server transaction the fd noted in HandleIncoming brings the answer
// back over the same TCP connection. A transaction no longer in ctx->trs simply has no connection
// to prefer.
int CbSend(osip_transaction_t* tr, osip_message_t* sip, char* host, int port, int) {
    Context* ctx = CtxOf(tr);
    int fd = -1;
    auto it = ctx->trs.find(tr->transactionid);
    if (it != ctx->trs.end()) fd = it->second.fd;
    if (MSG_IS_RESPONSE(sip)) return SendResponseStateless(ctx, sip, fd);
    std::string h;
    int p;
    NextHop(sip, &h, &p);
    (void)host;
    (void)port;
    return SendMessage(ctx, sip, h.c_str(), p, -1);
}

}   // namespace

// ---------------------------------------------------------------- building

osip_message_t* BuildResponse(Context* ctx, osip_message_t* req, int status, const std::string& localTag,
                              bool withContact) {
    osip_message_t* r = nullptr;
    if (osip_message_init(&r) != 0) return nullptr;
    osip_message_set_version(r, osip_strdup("SIP/2.0"));
    osip_message_set_status_code(r, status);
    const char* reason = osip_message_get_reason(status);
    osip_message_set_reason_phrase(r, osip_strdup(reason ? reason : "Unknown"));
    // Via, From, To, Call-ID and CSeq must come back exactly as received, all Vias in order,
    // because the peer and the proxies on the way match the response by them.
    osip_list_clone(&req->vias, &r->vias, reinterpret_cast<int (*)(void*, void**)>(osip_via_clone));
    if (req->from) osip_from_clone(req->from, &r->from);
    if (req->to) osip_to_clone(req->to, &r->to);
    if (req->call_id) osip_call_id_clone(req->call_id, &r->call_id);
    if (req->cseq) osip_cseq_clone(req->cseq, &r->cseq);
    // A 100 belongs to one hop and creates no dialog, so it gets no tag. For other statuses a To
    // tag already present marks a request inside a dialog and must stay; localTag is used only
    // when there is none.
    if (status > 100 && r->to && TagOf(r->to).empty() && !localTag.empty())
        osip_to_set_tag(r->to, osip_strdup(localTag.c_str()));
    if (withContact && status > 100 && status < 300) {
        // Record-Route and Contact make up the peer's route set and target for the dialog, so they
        // are sent with 101 to 299 only. With withContact, a 180 and a 200 both carry them while a
        // 486 carries neither.
        osip_list_clone(&req->record_routes, &r->record_routes,
                        reinterpret_cast<int (*)(void*, void**)>(osip_from_clone));
        std::string user;
        if (req->req_uri && req->req_uri->username) user = req->req_uri->username;
        std::string peerHost;
        osip_via_t* via = nullptr;
        if (osip_message_get_via(req, 0, &via) >= 0 && via && via->host) peerHost = via->host;
        osip_generic_param_t* rec = nullptr;
        // The address the request was seen coming from is a better guide to the route back than
        // the Via host, which may be a private address behind a NAT. It is used only to pick our
        // own address for the Contact.
        if (via && osip_via_param_get_byname(via, const_cast<char*>("received"), &rec) >= 0 && rec &&
            rec->gvalue)
            peerHost = rec->gvalue;
        osip_message_set_contact(r, ContactFor(ctx, user, peerHost.c_str()).c_str());
    }
    osip_message_set_user_agent(r, ctx->userAgent.c_str());
    return r;
}

// A request outside any dialog. to and from are name-addr texts or bare SIP URIs.
osip_message_t* BuildRequest(Context* ctx, const char* method, const char* to, const char* from,
                             const char* route, const std::string& fromTag, const std::string& callId,
                             int cseq) {
    // Returns null for empty or unparsable addresses, or a To without a host, since the
    // Request-URI is a copy of the To URI. The returned message is the caller's until it is passed
    // to StartClientTransaction.
    if (!to || !from || !*to || !*from) return nullptr;
    osip_message_t* m = nullptr;
    if (osip_message_init(&m) != 0) return nullptr;
    osip_message_set_method(m, osip_strdup(method));
    osip_message_set_version(m, osip_strdup("SIP/2.0"));
    if (osip_message_set_to(m, to) != 0 || !m->to || !m->to->url || !m->to->url->host ||
        osip_message_set_from(m, from) != 0 || !m->from || !m->from->url) {
        osip_message_free(m);
        return nullptr;
    }
    osip_uri_t* uri = nullptr;
    osip_uri_clone(m->to->url, &uri);
    osip_message_set_uri(m, uri);
    osip_from_set_tag(m->from, osip_strdup(fromTag.c_str()));
    if (route && *route) osip_message_set_route(m, route);
    osip_message_set_call_id(m, callId.c_str());
    SetCseq(m, cseq, method);
    osip_message_set_max_forwards(m, "70");
    std::string hop;
    int port;
    // Has to come after the Route header and the Request-URI are set, as the next hop decides
    // which local address the Via names.
    NextHop(m, &hop, &port);
    AddVia(ctx, m, hop.c_str());
    osip_message_set_user_agent(m, ctx->userAgent.c_str());
    return m;
}

// A request inside a dialog (RFC 3261 12.2.1.1).
osip_message_t* BuildInDialog(Context* ctx, osip_dialog_t* d, const char* method, int cseq) {
    if (!d || !d->remote_uri || !d->local_uri) return nullptr;
    osip_message_t* m = nullptr;
    if (osip_message_init(&m) != 0) return nullptr;
    osip_message_set_method(m, osip_strdup(method));
    osip_message_set_version(m, osip_strdup("SIP/2.0"));
    osip_uri_t* target = nullptr;
    // The peer's Contact is where requests in the dialog go. Its From or To address is the
    // fallback as long as no Contact is known.
    if (d->remote_contact_uri && d->remote_contact_uri->url)
        osip_uri_clone(d->remote_contact_uri->url, &target);
    else if (d->remote_uri->url) osip_uri_clone(d->remote_uri->url, &target);
    if (!target) {
        osip_message_free(m);
        return nullptr;
    }
    int n = osip_list_size(&d->route_set);
    bool strict = false;
    if (n > 0) {
        auto* first = static_cast<osip_record_route_t*>(osip_list_get(&d->route_set, 0));
        osip_uri_param_t* lr = nullptr;
        // A first hop without the "lr" parameter is a strict router, which expects its own URI as
        // the Request-URI. With routes A, B and target T, a loose A gives Request-URI T and Routes
        // A, B; a strict A gives Request-URI A and Routes B, T.
        strict = !(first && first->url &&
                   osip_uri_uparam_get_byname(first->url, const_cast<char*>("lr"), &lr) >= 0);
        if (strict && first && first->url) {
            osip_uri_t* ruri = nullptr;
            osip_uri_clone(first->url, &ruri);
            osip_message_set_uri(m, ruri);
        }
        for (int i = strict ? 1 : 0; i < n; ++i) {
            auto* rr = static_cast<osip_record_route_t*>(osip_list_get(&d->route_set, i));
            osip_route_t* r = nullptr;
            osip_from_clone(rr, &r);
            osip_list_add(&m->routes, r, -1);
        }
        if (strict) {
            char* t = nullptr;
            osip_uri_to_str(target, &t);
            std::string v = std::string("<") + (t ? t : "") + ">";
            osip_free(t);
            osip_message_set_route(m, v.c_str());
            // The target has been written out as the last Route and is not handed to the message,
            // so it is freed here. Clearing the pointer keeps it from also being set as the
            // Request-URI below.
            osip_uri_free(target);
            target = nullptr;
        }
    }
    // The message takes ownership of target here, so it must not be freed afterwards.
    if (target) osip_message_set_uri(m, target);
    osip_to_clone(d->remote_uri, &m->to);
    // The stored dialog URIs may already carry their tags, and a second tag parameter would make
    // the header ambiguous; hence the tag is added only when missing. The same goes for From
    // below.
    if (TagOf(m->to).empty() && d->remote_tag) osip_to_set_tag(m->to, osip_strdup(d->remote_tag));
    osip_from_clone(d->local_uri, &m->from);
    if (TagOf(m->from).empty() && d->local_tag) osip_from_set_tag(m->from, osip_strdup(d->local_tag));
    osip_message_set_call_id(m, d->call_id);
    SetCseq(m, cseq, method);
    osip_message_set_max_forwards(m, "70");
    std::string hop;
    int port;
    NextHop(m, &hop, &port);
    AddVia(ctx, m, hop.c_str());
    std::string user = m->from && m->from->url && m->from->url->username ? m->from->url->username : "";
    // These methods create or refresh a dialog's remote target, so the peer needs our Contact in
    // them. A BYE or INFO goes without.
    if (!strcmp(method, "INVITE") || !strcmp(method, "UPDATE") || !strcmp(method, "SUBSCRIBE") ||
        !strcmp(method, "NOTIFY"))
        osip_message_set_contact(m, ContactFor(ctx, user, hop.c_str()).c_str());
    osip_message_set_user_agent(m, ctx->userAgent.c_str());
    return m;
}

// Starts a client transaction for a request; returns its id.
int StartClientTransaction(Context* ctx, osip_message_t* req, Kind kind, int owner, int did, bool internal) {
    SyncLibraryClock(ctx);
    osip_transaction_t* tr = nullptr;
    osip_fsm_type_t type = MSG_IS_INVITE(req) ? ICT : NICT;
    if (osip_transaction_init(&tr, type, ctx->osip, req) != 0) {
        osip_message_free(req);
        return -1;
    }
    TrInfo info;
    info.tr = tr;
    info.kind = kind;
    info.owner = owner;
    info.did = did;
    info.internal = internal;
    info.createdMs = AgentNowMs(ctx);
    ctx->trs[tr->transactionid] = info;
    // The INVITE's CSeq is kept apart from the transaction, whose own message may be gone by the
    // time the number is needed again.
    if (type == ICT) ctx->inviteTidCseq[tr->transactionid] = CseqNumber(req);
    osip_transaction_add_event(tr, osip_new_outgoing_sipmessage(req));
    MarkDirty(ctx, type);
    Wake(ctx);
    return tr->transactionid;
}

TrInfo* FindTr(Context* ctx, int tid) {
    auto it = ctx->trs.find(tid);
    return it == ctx->trs.end() ? nullptr : &it->second;
}

// Owns resp on both paths: osip gets it on success, and it is freed when refused. After the first
// final status nothing more is accepted, not even a provisional one: 180 then 200 both pass, and a
// 486 after that returns OSIP_WRONG_STATE.
int SendServerResponse(Context* ctx, TrInfo* info, osip_message_t* resp) {
    if (!info || !info->tr || info->finalSent) {
        osip_message_free(resp);
        return OSIP_WRONG_STATE;
    }
    // RunTimers reads this flag as well and gives its default answer only to requests that do not
    // have it set.
    if (resp->status_code >= 200) info->finalSent = true;
    osip_transaction_add_event(info->tr, osip_new_outgoing_sipmessage(resp));
    MarkDirty(ctx, info->tr->ctx_type);
    Wake(ctx);
    return OSIP_SUCCESS;
}

// ---------------------------------------------------------------- digest

void StoreChallenges(osip_message_t* resp, std::vector<Challenge>* out) {
    out->clear();
    for (int pass = 0; pass < 2; ++pass) {
        osip_list_t* list = pass == 0 ? &resp->www_authenticates : &resp->proxy_authenticates;
        for (int i = 0; i < osip_list_size(list); ++i) {
            auto* w = static_cast<osip_www_authenticate_t*>(osip_list_get(list, i));
            if (!w || !IEquals(osip_www_authenticate_get_auth_type(w), "Digest")) continue;
            Challenge c;
            c.proxy = pass == 1;
            c.realm = Unquote(osip_www_authenticate_get_realm(w));
            c.nonce = Unquote(osip_www_authenticate_get_nonce(w));
            c.opaque = Unquote(osip_www_authenticate_get_opaque(w));
            c.algorithm = Unquote(osip_www_authenticate_get_algorithm(w));
            c.qop = Unquote(osip_www_authenticate_get_qop_options(w));
            if (!c.algorithm.empty() && !IEquals(c.algorithm.c_str(), "MD5") &&
                !IEquals(c.algorithm.c_str(), "MD5-sess"))
                continue;   // only MD5 digests are computed
            out->push_back(c);
        }
    }
}

// Several accounts may share a realm (or have none given): the one named in the
// request's From comes first.
const AuthInfo* FindAuth(Context* ctx, const std::string& realm, const std::string& fromUser) {
    const AuthInfo* any = nullptr;
    for (const auto& a : ctx->auth)
        if (!a.realm.empty() && a.realm == realm) {
            if (a.user == fromUser) return &a;
            if (!any) any = &a;
        }
    if (any) return any;
    for (const auto& a : ctx->auth)
        if (a.realm.empty()) {
            if (a.user == fromUser) return &a;
            if (!any) any = &a;
        }
    return any;
}

// Adds Authorization / Proxy-Authorization for every challenge we hold
// credentials for (RFC 2617 section 3.2.2, qop=auth). False when none applied.
bool AddCredentials(Context* ctx, osip_message_t* req, std::vector<Challenge>& challenges) {
    // Credentials from an earlier attempt are dropped first, or the request would carry a stale
    // nonce next to the new one.
    RemoveAuthorizations(req);
    bool any = false;
    char* uriText = nullptr;
    if (!req->req_uri || osip_uri_to_str(req->req_uri, &uriText) != 0 || !uriText) return false;
    std::string uri = uriText;
    osip_free(uriText);
    std::string method = req->sip_method ? req->sip_method : "";
    // RFC 3261 22.1 has an ACK carry the credentials of its INVITE, as an ACK cannot be challenged
    // itself, so the digest is computed with the INVITE method name.
    if (method == "ACK") method = "INVITE";
    const std::string fromUser =
        req->from && req->from->url && req->from->url->username ? req->from->url->username : "";
    for (auto& c : challenges) {
        const AuthInfo* a = FindAuth(ctx, c.realm, fromUser);
        if (!a) continue;
        std::string cnonce = RandomToken(ctx, 16);
        std::string ha1 = !a->ha1.empty() ? a->ha1 : Md5Hex(a->userid + ":" + c.realm + ":" + a->passwd);
        if (IEquals(c.algorithm.c_str(), "MD5-sess")) ha1 = Md5Hex(ha1 + ":" + c.nonce + ":" + cnonce);
        std::string ha2 = Md5Hex(method + ":" + uri);
        bool qopAuth = false;
        {
            // The server may offer several comma-separated options, each with blanks around it.
            // "auth-int, auth" is cut into "auth-int" and "auth", and the second one matches;
            // comparing whole tokens keeps "auth-int" alone from passing as "auth".
            std::string q = c.qop;
            size_t p = 0;
            while (p <= q.size()) {
                size_t e = q.find(',', p);
                std::string tok = q.substr(p, e == std::string::npos ? std::string::npos : e - p);
                tok.erase(0, tok.find_first_not_of(" \t"));
                tok.erase(tok.find_last_not_of(" \t") + 1);
                if (tok == "auth") qopAuth = true;
                if (e == std::string::npos) break;
                p = e + 1;
            }
        }
        char nc[16];
        // The server expects the count to grow with each use of a nonce and may reject a repeat as
        // a replay. The counter therefore lives in the caller's Challenge, which is why the vector
        // is not const. It is eight hex digits wide: a count of 9 goes up to "0000000a".
        snprintf(nc, sizeof nc, "%08x", ++c.nc);
        std::string response = qopAuth
                                   ? Md5Hex(ha1 + ":" + c.nonce + ":" + nc + ":" + cnonce + ":auth:" + ha2)
                                   : Md5Hex(ha1 + ":" + c.nonce + ":" + ha2);
        std::string v = "Digest username=\"" + a->user + "\", realm=\"" + c.realm + "\", nonce=\"" + c.nonce +
                        "\", uri=\"" + uri + "\", response=\"" + response + "\"";
        if (!c.algorithm.empty()) v += ", algorithm=" + c.algorithm;
        if (!c.opaque.empty()) v += ", opaque=\"" + c.opaque + "\"";
        if (qopAuth) v += ", qop=auth, nc=" + std::string(nc) + ", cnonce=\"" + cnonce + "\"";
        if (c.proxy) osip_message_set_proxy_authorization(req, v.c_str());
        else osip_message_set_authorization(req, v.c_str());
        any = true;
    }
    return any;
}

// ---------------------------------------------------------------- context

namespace {

// osip's own diagnostics about what it could not parse go to the detail trace:
// on a public port they are noise a peer can produce at will.
void OsipTrace(const char* file, int line, osip_trace_level_t, const char* fmt, va_list ap) {
    char text[512];
    vsnprintf(text, sizeof text, fmt, ap);
    LivelibLog(kLogDetail, "osip %s:%d %s", file ? file : "", line, text);
}

}   // namespace

Context* malloc_ctx() {
    Context* ctx = new (std::nothrow) Context();
    if (ctx) {
        std::lock_guard<std::mutex> g(gLiveMu);
        gLive.insert(ctx);
    }
    return ctx;
}

void free_ctx(Context* ctx) {
    if (!ctx) return;
    {
        // Leaving the live set comes first: an event_free running on another thread holds gLiveMu
        // while it uses the context, so this waits for it, and later ones no longer find the
        // context. The lock is released again before quit takes ctx->mu.
        std::lock_guard<std::mutex> g(gLiveMu);
        gLive.erase(ctx);
    }
    quit(ctx);
    delete ctx;
}

namespace {

// These three run inside the osip execute calls made by RunTimers, hence on the network thread
// with ctx->mu already held.
void CbMessage(int type, osip_transaction_t* tr, osip_message_t* sip) {
    OnTransactionMessage(CtxOf(tr), type, tr, sip);
}
void CbKill(int, osip_transaction_t* tr) { OnTransactionKilled(CtxOf(tr), tr); }
void CbTransportError(int, osip_transaction_t* tr, int) { OnTransportError(CtxOf(tr), tr); }

void ReadTcp(Context* ctx, int fd);
void ReadUdp(Context* ctx);
void AcceptTcp(Context* ctx);

void ThreadMain(Context* ctx) {
    std::vector<pollfd> fds;
    while (!ctx->stop.load()) {
        fds.clear();
        fds.push_back({ctx->wake[0], POLLIN, 0});
        {
            // The descriptor list is copied under the lock and polled without it, so that
            // application threads can work during the wait. The 20 ms time-out below sets how
            // often timers run when nothing arrives.
            std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
            if (ctx->udp >= 0) fds.push_back({ctx->udp, POLLIN, 0});
            if (ctx->listenFd >= 0) fds.push_back({ctx->listenFd, POLLIN, 0});
            for (auto& kv : ctx->conns) fds.push_back({kv.first, POLLIN, 0});
        }
        poll(fds.data(), fds.size(), 20);
        if (fds[0].revents & POLLIN) {
            char buf[64];
            // The read end is non-blocking, so this loop empties the pipe and then stops; many
            // Wake calls collapse into one round.
            while (read(ctx->wake[0], buf, sizeof buf) > 0) {}
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            // The lock is taken anew for each socket, which lets other threads in between. The set
            // may have changed since the poll, so a descriptor is compared with the current
            // sockets again before it is read; one that has been closed is skipped.
            std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
            if (fds[i].fd == ctx->udp) ReadUdp(ctx);
            else if (fds[i].fd == ctx->listenFd) AcceptTcp(ctx);
            else if (ctx->conns.count(fds[i].fd)) ReadTcp(ctx, fds[i].fd);
        }
        std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
        RunTimers(ctx);
    }
}

void ReadUdp(Context* ctx) {
    // Kept off the stack because of its size. The extra byte holds the terminating zero written
    // after a datagram of full length.
    static thread_local char buf[kMaxMessage + 1];
    // At most 64 datagrams are taken per round so that a busy socket cannot starve the TCP
    // connections and the timers. What is left makes the next poll return at once.
    for (int i = 0; i < 64; ++i) {
        sockaddr_storage from{};
        socklen_t fl = sizeof from;
        ssize_t n =
            recvfrom(ctx->udp, buf, kMaxMessage, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fl);
        if (n <= 0) return;
        buf[n] = 0;
        int port = 0;
        std::string host = AddrText(from, &port);
        HandleIncoming(ctx, buf, static_cast<size_t>(n), host.c_str(), port, -1);
    }
}

void AcceptTcp(Context* ctx) {
    sockaddr_storage from{};
    socklen_t fl = sizeof from;
    int fd = accept(ctx->listenFd, reinterpret_cast<sockaddr*>(&from), &fl);
    if (fd < 0) return;
    // Accepting and then closing takes the connection off the listen backlog; left there, it would
    // make every poll return immediately. The count includes connections opened by TcpConnect, as
    // both kinds share ctx->conns.
    if (ctx->conns.size() >= 256) {   // bounded: a flood of connections must not exhaust descriptors
        close(fd);
        return;
    }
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
    // Bytes collect in c.in across calls, since one recv may bring half a message or several. Each
    // round of the loop cuts off one complete message; an incomplete one waits for more data, and
    // a stream that cannot be framed ends at the close below.
    TcpConn& c = ctx->conns[fd];
    char buf[16384];
    ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        close(fd);
        ctx->conns.erase(fd);
        return;
    }
    if (n < 0) return;
    c.in.append(buf, static_cast<size_t>(n));
    int port = 0;
    std::string host = AddrText(c.peer, &port);
    for (;;) {
        size_t skip = 0;
        while (skip < c.in.size() && (c.in[skip] == '\r' || c.in[skip] == '\n')) ++skip;   // keep-alives
        if (skip) c.in.erase(0, skip);
        size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) {
            // Without an upper limit a peer that never ends its header would make the buffer grow
            // for ever.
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
                std::string name = line.substr(0, colon);
                name.erase(name.find_last_not_of(" \t") + 1);
                if (IEquals(name.c_str(), "Content-Length") || IEquals(name.c_str(), "l")) {
                    char* e = nullptr;
                    errno = 0;
                    unsigned long v = strtoul(line.c_str() + colon + 1, &e, 10);
                    // The length is checked before it enters the sum below, which keeps total from
                    // overflowing. Once it is unusable there is no telling where the next message
                    // begins, so the connection has to go.
                    if (errno || v > kMaxTcpBuffer) bad = true;
                    bodyLen = v;
                }
            }
            pos = eol + 2;
        }
        if (bad) break;
        // end is the offset of the blank-line sequence, whose four bytes belong to the header:
        // with end = 300 and a body of 20 bytes, the message is 324 bytes long and anything after
        // it is the next one.
        size_t total = end + 4 + bodyLen;
        if (c.in.size() < total) {
            if (c.in.size() > kMaxTcpBuffer) break;
            return;
        }
        std::string msg = c.in.substr(0, total);
        c.in.erase(0, total);
        // A message over the size limit is left out, but it has already been cut from the buffer,
        // so the stream stays in step for the ones that follow.
        if (msg.size() <= kMaxMessage) HandleIncoming(ctx, msg.data(), msg.size(), host.c_str(), port, fd);
        // Handling a message can lead to a send to this same peer, and SendRaw erases the
        // connection when that fails. The reference c would then dangle, so the loop must not
        // touch it again.
        if (!ctx->conns.count(fd)) return;
    }
    close(fd);
    ctx->conns.erase(fd);
}

}   // namespace

int init(Context* ctx) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (ctx->inited) return OSIP_WRONG_STATE;
    static std::once_flag traceOnce;
    // osip's trace function is set for the whole process and not per context, so it is installed
    // once however many contexts are started.
    std::call_once(traceOnce, [] { osip_trace_initialize_func(END_TRACE_LEVEL, OsipTrace); });
    if (osip_init(&ctx->osip) != 0) return OSIP_NOMEM;
    osip_set_application_context(ctx->osip, ctx);
    osip_set_cb_send_message(ctx->osip, CbSend);
    for (int t = OSIP_ICT_INVITE_SENT; t < OSIP_MESSAGE_CALLBACK_COUNT; ++t)
        osip_set_message_callback(ctx->osip, t, CbMessage);
    for (int t = OSIP_ICT_KILL_TRANSACTION; t <= OSIP_NIST_KILL_TRANSACTION; ++t)
        osip_set_kill_transaction_callback(ctx->osip, t, CbKill);
    for (int t = OSIP_ICT_TRANSPORT_ERROR; t <= OSIP_NIST_TRANSPORT_ERROR; ++t)
        osip_set_transport_error_callback(ctx->osip, t, CbTransportError);
    if (pipe(ctx->wake) != 0) {
        osip_release(ctx->osip);
        ctx->osip = nullptr;
        return OSIP_UNDEFINED_ERROR;
    }
    // Both ends must be non-blocking: ThreadMain reads until the pipe is empty, and Wake is called
    // with ctx->mu held and must not wait for the reader.
    SetNonBlocking(ctx->wake[0]);
    SetNonBlocking(ctx->wake[1]);
    ctx->stop = false;
    // Set before the thread exists, and the thread needs the mutex held here before it can look at
    // the sockets, so it starts on a complete context.
    ctx->inited = true;
    ctx->thread = std::thread(ThreadMain, ctx);
    return OSIP_SUCCESS;
}

// Ends the agent but keeps the Context, which can go through init again. A second call finds
// inited false and returns. It must not be called with the context locked or from the network
// thread, because the join below would never finish.
void quit(Context* ctx) {
    if (!ctx) return;
    {
        std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
        if (!ctx->inited) return;
        ctx->stop = true;
        Wake(ctx);
    }
    // Joined with the lock released, as the thread needs it to finish its round and see stop. From
    // here on no osip call can run in parallel, which is what allows the transactions to be freed.
    if (ctx->thread.joinable()) ctx->thread.join();
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    FreeAll(ctx);
    for (auto& kv : ctx->trs) {
        // osip still lists these transactions, so each is unlinked before it is freed; otherwise
        // osip_release would be left with dangling entries.
        osip_remove_transaction(ctx->osip, kv.second.tr);
        osip_transaction_free(kv.second.tr);
    }
    ctx->trs.clear();
    for (auto* tr : ctx->dead) osip_transaction_free(tr);
    ctx->dead.clear();
    osip_release(ctx->osip);
    ctx->osip = nullptr;
    {
        std::lock_guard<std::mutex> q(ctx->qmu);
        for (auto* ev : ctx->queue) {
            // Clearing ctx makes event_free skip its default answer. The transactions are gone by
            // now, and that path would take gLiveMu while this thread holds ctx->mu, against the
            // lock order.
            ev->ctx = nullptr;   // nothing left to answer
            event_free(ev);
        }
        ctx->queue.clear();
    }
    if (ctx->udp >= 0) close(ctx->udp);
    if (ctx->listenFd >= 0) close(ctx->listenFd);
    for (auto& kv : ctx->conns) close(kv.first);
    ctx->conns.clear();
    ctx->udp = ctx->listenFd = -1;
    close(ctx->wake[0]);
    close(ctx->wake[1]);
    ctx->wake[0] = ctx->wake[1] = -1;
    ctx->transport = 0;
    ctx->port = 0;
    ctx->publicAddr.clear();
    ctx->publicPort = 0;
    ctx->auth.clear();
    ctx->inviteTidToCall.clear();
    ctx->inviteTidCseq.clear();
    // Zero tells SyncLibraryClock that it has no earlier reading, so the first call after a
    // restart does not take the pause for a clock jump.
    ctx->stepClockMs = ctx->stepRealUs = 0;
    // Events the application still holds from this run carry the old number, and event_free will
    // not answer for them after a restart.
    ctx->generation++;
    ctx->inited = false;
}

void lock(Context* ctx) { ctx->mu.lock(); }
void unlock(Context* ctx) { ctx->mu.unlock(); }

int set_option(Context* ctx, int option, const void* value) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    int v = value ? *static_cast<const int*>(value) : 0;
    switch (option) {
    // In milliseconds; RunTimers sends keep-alives only for a value above zero, so 0 turns them
    // off.
    case EXOSIP_OPT_UDP_KEEP_ALIVE: ctx->keepAliveMs = v; return 0;
    case EXOSIP_OPT_UDP_LEARN_PORT: ctx->learnPort = v; return 0;
    case EXOSIP_OPT_ENABLE_DNS_CACHE: return 0;   // the system resolver caches
    case EXOSIP_OPT_ENABLE_IPV6: ctx->ipv6 = v; return 0;
    case EXOSIP_OPT_DNS_CAPABILITIES: return 0;   // A and AAAA look-ups only
    case EXOSIP_OPT_SET_DSCP: ctx->dscp = v; return 0;
    case EXOSIP_OPT_SET_DEFAULT_CONTACT_DISPLAYNAME:
        // The name goes unquoted and unescaped into each Contact header, so a line break in it
        // would begin a new header.
        ctx->contactDisplayName = OneLine(value ? static_cast<const char*>(value) : "");
        return 0;
    case EXOSIP_OPT_SET_SESSIONTIMERS_FORCE: ctx->sessionTimersForce = v; return 0;
    case EXOSIP_OPT_ENABLE_OUTBOUND: ctx->outbound = v; return 0;
    case EXOSIP_OPT_SET_TLS_VERIFY_CERTIFICATE: return 0;
    default: return OSIP_BADPARAMETER;
    }
}

void set_user_agent(Context* ctx, const char* agent) {
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    std::string a = OneLine(agent ? agent : "");
    ctx->userAgent = a.empty() ? "sipua" : a;
}

int listen_addr(Context* ctx, int transport, const char* addr, int port, int family, int secure) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->inited) return OSIP_API_NOT_INITIALIZED;
    // A context has one transport at a time; quit sets it back to 0, after which another address
    // can be bound.
    if (ctx->transport != 0) return OSIP_WRONG_STATE;
    if (secure) {
        LivelibLog(kLogInfo, transport == IPPROTO_UDP ? "DTLS transport is not supported"
                                                      : "TLS transport is not available in this build");
        return OSIP_UNDEFINED_ERROR;
    }
    if (transport != IPPROTO_UDP && transport != IPPROTO_TCP) return OSIP_BADPARAMETER;
    if (family != AF_INET && family != AF_INET6) return OSIP_BADPARAMETER;
    if (port < 0 || port > 65535) return OSIP_BADPARAMETER;
    std::string a = addr && *addr ? addr : (family == AF_INET6 ? "::" : "0.0.0.0");
    sockaddr_storage ss{};
    socklen_t len;
    if (family == AF_INET) {
        auto* s4 = reinterpret_cast<sockaddr_in*>(&ss);
        s4->sin_family = AF_INET;
        s4->sin_port = htons(static_cast<uint16_t>(port));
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
    // Lets a restarted agent bind its TCP port again while old connections linger in TIME_WAIT.
    // For UDP it is left out, since there it could let two sockets share the port unnoticed.
    if (transport == IPPROTO_TCP) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd, reinterpret_cast<sockaddr*>(&ss), len) != 0 ||
        (transport == IPPROTO_TCP && listen(fd, 64) != 0)) {
        close(fd);
        return OSIP_NO_NETWORK;
    }
    SetNonBlocking(fd);
    sockaddr_storage bound{};
    socklen_t bl = sizeof bound;
    // Port 0 asks the system for a free port, so the real number is read back; it goes into Via
    // and Contact. The context is changed only from here on, so a failed bind leaves it ready for
    // another attempt.
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &bl);
    AddrText(bound, &ctx->port);
    ctx->family = family;
    ctx->transport = transport;
    ctx->bindAddr = a;
    if (transport == IPPROTO_UDP) {
        int size = 1 << 20;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        ctx->udp = fd;
    } else {
        ctx->listenFd = fd;
    }
    ApplyDscp(ctx, fd);
    Wake(ctx);
    return OSIP_SUCCESS;
}

int listened_port(Context* ctx) {
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    return ctx->port;
}

void masquerade_contact(Context* ctx, const char* public_address, int port) {
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    ctx->publicAddr = public_address ? public_address : "";
    // An invalid port is stored as 0, which makes LocalPort fall back to the bound port while the
    // public address still applies.
    ctx->publicPort = port > 0 && port <= 65535 ? port : 0;
}

int guess_localip(Context*, int family, char* address, int size) {
    if (!address || size <= 0) return OSIP_BADPARAMETER;
    // The address the routing table picks towards a public host; no packet leaves.
    int s = socket(family, SOCK_DGRAM, 0);
    // With no socket or no route, for instance on a machine that is offline, the loopback address
    // stays as the answer and the call still reports success.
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

// ---------------------------------------------------------------- event queue

Event* event_wait(Context* ctx, int tv_s, int tv_ms) {
    if (!ctx) return nullptr;
    std::unique_lock<std::mutex> q(ctx->qmu);
    auto until =
        std::chrono::steady_clock::now() + std::chrono::seconds(tv_s) + std::chrono::milliseconds(tv_ms);
    ctx->qcv.wait_until(q, until, [ctx] { return !ctx->queue.empty(); });
    if (ctx->queue.empty()) return nullptr;
    EventImpl* ev = ctx->queue.front();
    ctx->queue.pop_front();
    return ev;
}

void event_free(Event* event) {
    if (!event) return;
    auto* ev = static_cast<EventImpl*>(event);
    // A request the application let go without an answer gets the usual one now:
    // every request must see a final answer (RFC 3261 8.2).
    // When the agent stays busy (another thread holds it), its own time-out answers.
    if (ev->ctx && ev->tid >= 0 && ev->request && MSG_IS_REQUEST(ev->request) &&
        !MSG_IS_INVITE(ev->request) && !MSG_IS_ACK(ev->request)) {
        // Held until the answer is queued, so free_ctx cannot delete the context in the meantime.
        // INVITE is left out because it may ring for long after its event is released, and ACK
        // because it is never answered.
        std::lock_guard<std::mutex> live(gLiveMu);
        if (gLive.count(ev->ctx) && ev->ctx->mu.try_lock_for(std::chrono::milliseconds(500))) {
            // The tid is good only in the run that made the event, hence the check of generation
            // as well as inited.
            if (ev->ctx->inited && ev->ctx->generation == ev->generation) AnswerDefault(ev->ctx, ev->tid);
            ev->ctx->mu.unlock();
        }
    }
    if (ev->request) osip_message_free(ev->request);
    if (ev->response) osip_message_free(ev->response);
    if (ev->ack) osip_message_free(ev->ack);
    free(ev);
}

int add_authentication_info(Context* ctx, const char* username, const char* userid, const char* passwd,
                            const char* ha1, const char* realm) {
    if (!ctx || !username || !*username) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    AuthInfo a;
    a.user = username;
    a.userid = userid && *userid ? userid : username;
    a.passwd = passwd ? passwd : "";
    a.ha1 = ha1 ? ha1 : "";
    a.realm = realm ? realm : "";
    for (auto& e : ctx->auth)
        if (e.user == a.user && e.realm == a.realm) {
            e = a;
            return OSIP_SUCCESS;
        }
    ctx->auth.push_back(a);
    return OSIP_SUCCESS;
}

int clear_authentication_info(Context* ctx) {
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    ctx->auth.clear();
    return OSIP_SUCCESS;
}

// ---------------------------------------------------------------- incoming

namespace {

// A parameter present with no value (";tag=", ";branch=") leaves a null string
// that osip's matching compares: refused before osip sees it.
bool ParamHasValue(osip_list_t* params, const char* name) {
    osip_generic_param_t* p = nullptr;
    if (osip_generic_param_get_byname(params, const_cast<char*>(name), &p) < 0 || !p) return true;   // absent
    return p->gvalue && *p->gvalue;
}

// The fields osip matches transactions and dialogs on: top Via (host, branch),
// From and To (URI, tag), Call-ID, CSeq (number, method).
bool MatchFieldsUsable(osip_message_t* m) {
    if (!m->from || !m->to || !m->call_id || !m->cseq || osip_list_size(&m->vias) < 1) return false;
    if (!m->from->url || !m->to->url) return false;
    if (!ParamHasValue(&m->from->gen_params, "tag") || !ParamHasValue(&m->to->gen_params, "tag"))
        return false;
    if (!m->call_id->number || !*m->call_id->number) return false;
    if (!m->cseq->method || !*m->cseq->method || CseqNumber(m) < 0) return false;
    auto* via = static_cast<osip_via_t*>(osip_list_get(&m->vias, 0));
    if (!via || !via->host || !*via->host || !via->protocol) return false;
    return ParamHasValue(&via->via_params, "branch");
}

bool RequestIsSane(osip_message_t* m) {
    if (!m->sip_method || !m->req_uri || !m->req_uri->scheme || !MatchFieldsUsable(m)) return false;
    // A CSeq naming another method would file the request under the wrong transaction. The
    // comparison is case-sensitive, as SIP methods are.
    return strcmp(m->cseq->method, m->sip_method) == 0;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The header lines of a raw message, without the start line; *bodyAt is where
// the body begins (len when the header has no end).
std::vector<std::string> RawHeaderLines(const char* buf, size_t len, size_t* bodyAt) {
    std::vector<std::string> lines;
    size_t pos = 0;
    bool first = true;
    *bodyAt = len;
    while (pos < len) {
        const char* nl = static_cast<const char*>(memchr(buf + pos, '\n', len - pos));
        size_t end = nl ? static_cast<size_t>(nl - buf) : len;
        // Lines may end in CR LF or in a bare LF; the CR is cut off so that a blank line shows up
        // as empty in both cases.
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
        // A continuation line is joined to the header before it, so "Subject: a" followed by " b"
        // becomes one entry. One that comes straight after the start line has nothing to join and
        // stays an entry of its own.
        if (IsSpace(line[0]) && !lines.empty()) lines.back() += " " + line;   // folded (RFC 3261 7.3.1)
        else lines.push_back(line);
    }
    return lines;
}

// The header's name in its long form, lower case; empty for a line without a colon.
std::string RawHeaderName(const std::string& line) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) return {};
    // Blanks before the colon are allowed, so "Via :" and "v:" both give "via". Only the compact
    // forms of the headers looked up in this code are expanded.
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
    size_t bodyAt = 0;
    std::vector<std::string> lines = RawHeaderLines(buf, len, &bodyAt);
    for (const std::string& line : lines) {
        if (RawHeaderName(line) != "content-length") continue;
        std::string v = line.substr(line.find(':') + 1);
        v.erase(0, v.find_first_not_of(" \t"));
        v.erase(v.find_last_not_of(" \t") + 1);
        // Nine digits at most keep the value below 1,000,000,000, which fits even a 32-bit long,
        // so atol cannot overflow. A sign, an empty value or trailing text is refused as well.
        if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos) return false;
        // Too long a claim means that the datagram was cut short: "Content-Length: 5" with 3 bytes
        // after the blank line fails. Fewer than the bytes present is accepted. Every
        // Content-Length line is checked, not just the first.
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
    // Responses and ACKs are never answered, so an unreadable one can only be counted and dropped.
    if (len >= 4 && memcmp(buf, "SIP/", 4) == 0) return Drop(ctx, "unreadable response", host, port);
    if (len >= 4 && memcmp(buf, "ACK ", 4) == 0) return Drop(ctx, "unreadable ACK", host, port);
    size_t bodyAt = 0;
    std::vector<std::string> lines = RawHeaderLines(buf, len, &bodyAt);
    std::string vias, from, to, callId, cseq;
    for (const std::string& line : lines) {
        const std::string name = RawHeaderName(line);
        // All Via lines are kept in their order, because each proxy on the way back removes its
        // own. Of the other headers only the first counts.
        if (name == "via") vias += line + "\r\n";
        else if (name == "from" && from.empty()) from = line;
        else if (name == "to" && to.empty()) to = line;
        else if (name == "call-id" && callId.empty()) callId = line;
        else if (name == "cseq" && cseq.empty()) cseq = line;
    }
    if (vias.empty() || from.empty() || to.empty() || callId.empty() || cseq.empty())
        return Drop(ctx, "unreadable request without a return address", host, port);
    std::string r = "SIP/2.0 400 Bad Request\r\n" + vias + from + "\r\n" + to + "\r\n" + callId + "\r\n" +
                    cseq + "\r\nUser-Agent: " + ctx->userAgent + "\r\nContent-Length: 0\r\n\r\n";
    SendRaw(ctx, r.data(), r.size(), host, port, fd);
}

void AnswerStateless(Context* ctx, osip_message_t* req, int status, int fd) {
    // No transaction is created, so a retransmitted bad request is simply refused again, each time
    // with a fresh To tag.
    osip_message_t* r = BuildResponse(ctx, req, status, RandomToken(ctx, 10), false);
    if (!r) return;
    SendResponseStateless(ctx, r, fd);
    osip_message_free(r);
}

}   // namespace

// Called by the readers with ctx->mu held. Whatever comes in ends in one of four ways: it is
// handed to an existing transaction, starts a new one, is refused, or is dropped. evt owns the
// message, so it is freed on each path on which osip has not taken it over.
void HandleIncoming(Context* ctx, const char* buf, size_t len, const char* host, int port, int fd) {
    if (len < 8 || !ctx->osip) return;   // keep-alives and noise
    LivelibLog(kLogDetail, "sip in from %s:%d:\n%.*s", host, port, static_cast<int>(len), buf);
    osip_event_t* evt = osip_parse(buf, len);
    if (!evt || !evt->sip) {
        if (evt) osip_event_free(evt);
        RefuseUnparsed(ctx, buf, len, host, port, fd);
        return;
    }
    osip_message_t* msg = evt->sip;
    const bool lengthFits = ContentLengthFits(buf, len);
    if (MSG_IS_RESPONSE(msg)) {
        if (!lengthFits || !MatchFieldsUsable(msg) || msg->status_code < 100 || msg->status_code > 699) {
            Drop(ctx, "malformed response", host, port);
            osip_event_free(evt);
            return;
        }
        if (osip_find_transaction_and_add_event(ctx->osip, evt) != 0) {
            // No client transaction wants it, for example a repeated 200 to an INVITE whose
            // transaction ended with the first 200. The message is freed right after this call.
            OnStrayResponse(ctx, msg);
            osip_event_free(evt);
        } else {
            // The event has only been queued, and the state machine runs later on this thread, so
            // msg can still be read here although osip owns it now.
            MarkDirty(ctx, strcmp(msg->cseq->method, "INVITE") == 0 ? ICT : NICT);
        }
        return;
    }
    // An answer needs a top Via to go back along; nothing answers an ACK.
    const bool addressable = osip_list_size(&msg->vias) >= 1 && !MSG_IS_ACK(msg) &&
                             static_cast<osip_via_t*>(osip_list_get(&msg->vias, 0))->host;
    // Notes the real source address and port in the top Via. It has to happen before any answer is
    // built, because the response copies the Vias and its destination is read from them.
    if (addressable) osip_message_fix_last_via_header(msg, host, port);
    int refusal = 0;
    // Checked before everything else so that a request of another SIP version gets a 505 even when
    // it has other faults too.
    if (!msg->sip_version || strcmp(msg->sip_version, "SIP/2.0") != 0)
        refusal = SIP_VERSION_NOT_SUPPORTED;   // RFC 3261 21.5.6
    else if (!lengthFits || !RequestIsSane(msg)) refusal = SIP_BAD_REQUEST;
    if (refusal) {
        if (addressable) AnswerStateless(ctx, msg, refusal, fd);
        else Drop(ctx, "malformed request without a return address", host, port);
        osip_event_free(evt);
        return;
    }
    if (osip_find_transaction_and_add_event(ctx->osip, evt) == 0) {   // retransmission
        // An ACK for a refused INVITE belongs to the INVITE's server transaction, so it goes to
        // IST with it. An ACK for a 200 is a transaction of its own, finds no match and goes on to
        // the branch below.
        MarkDirty(ctx, MSG_IS_INVITE(msg) || MSG_IS_ACK(msg) ? IST : NIST);
        return;
    }
    if (MSG_IS_ACK(msg)) {
        OnAckForTwoHundred(ctx, msg);
        osip_event_free(evt);
        return;
    }
    SyncLibraryClock(ctx);
    osip_transaction_t* tr = nullptr;
    osip_fsm_type_t type = MSG_IS_INVITE(msg) ? IST : NIST;
    if (osip_transaction_init(&tr, type, ctx->osip, msg) != 0) {
        osip_event_free(evt);
        return;
    }
    TrInfo info;
    info.tr = tr;
    // Marks the entry for the default answer in RunTimers, which counts from createdMs. The fd
    // lets CbSend answer over the connection the request came in on, and stays -1 for UDP.
    info.server = true;
    info.createdMs = AgentNowMs(ctx);
    info.fd = fd;
    ctx->trs[tr->transactionid] = info;
    evt->transactionid = tr->transactionid;
    osip_transaction_add_event(tr, evt);
    MarkDirty(ctx, type);
}

// ---------------------------------------------------------------- timers

namespace {

void EarlierBy(timeval* t, int64_t byUs) {
    if (t->tv_sec == -1) return;   // a timer osip does not run
    // Moves the deadline through one microsecond count so that the borrow from seconds comes out
    // right: 10.2 s moved by 4,980,000 us gives 5.22 s. A negative byUs moves it later, and a
    // result below zero is held at 0, which is simply due.
    int64_t us = static_cast<int64_t>(t->tv_sec) * 1000000 + t->tv_usec - byUs;
    if (us < 0) us = 0;
    t->tv_sec = static_cast<time_t>(us / 1000000);
    t->tv_usec = static_cast<suseconds_t>(us % 1000000);
}

// osip runs its transaction timers on its own clock: when the agent's clock has
// moved further than that one (a test clock advanced), their deadlines move by
// the difference, so each fires when the agent's clock says it is due (to
// within the time osip itself takes to send, as it reads its clock after that).
void ShiftLibraryTimers(Context* ctx, int64_t us) {
    for (auto& kv : ctx->trs) {
        osip_transaction_t* tr = kv.second.tr;
        if (!tr) continue;
        // Each transaction has just the context of its own kind, so the null checks pick which
        // timers exist. A timer added to osip's set must be added here too, or it would keep
        // running on real time.
        if (tr->ict_context) {
            EarlierBy(&tr->ict_context->timer_a_start, us);
            EarlierBy(&tr->ict_context->timer_b_start, us);
            EarlierBy(&tr->ict_context->timer_d_start, us);
        }
        if (tr->ist_context) {
            EarlierBy(&tr->ist_context->timer_g_start, us);
            EarlierBy(&tr->ist_context->timer_h_start, us);
            EarlierBy(&tr->ist_context->timer_i_start, us);
        }
        if (tr->nict_context) {
            EarlierBy(&tr->nict_context->timer_e_start, us);
            EarlierBy(&tr->nict_context->timer_f_start, us);
            EarlierBy(&tr->nict_context->timer_k_start, us);
        }
        if (tr->nist_context) EarlierBy(&tr->nist_context->timer_j_start, us);
    }
}

}   // namespace

int set_time_source(Context* ctx, TimeSource source) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    // Not allowed while the agent runs: deadlines already set were counted on the old clock and
    // would jump on a switch.
    if (ctx->inited) return OSIP_WRONG_STATE;
    ctx->clock = source;
    return OSIP_SUCCESS;
}

// Brings osip's timers in step with the agent's clock. Called before osip
// starts a transaction too, so that its deadlines count from that moment.
void SyncLibraryClock(Context* ctx) {
    using namespace std::chrono;
    const int64_t now = AgentNowMs(ctx);
    // In microseconds: osip compares to the microsecond, and a millisecond
    // rounded off at each walk would hold a deadline just short of due.
    const int64_t realUs = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    if (ctx->clock.nowMs) {
        // The part by which the agent's clock outran real time since the last call. If it went
        // from 1000 to 6000 ms while 20 ms really passed, ahead is 5,000,000 - 20,000 = 4,980,000
        // us. If it stood still for those 20 ms, ahead is -20,000 and the deadlines move later, so
        // a frozen clock freezes osip as well.
        const int64_t ahead = (now - ctx->stepClockMs) * 1000 - (realUs - ctx->stepRealUs);
        if (ctx->stepRealUs > 0 && ahead != 0) ShiftLibraryTimers(ctx, ahead);
    }
    ctx->stepClockMs = now;
    ctx->stepRealUs = realUs;
}

void RunTimers(Context* ctx) {
    if (!ctx->osip) return;
    SyncLibraryClock(ctx);
    const int64_t now = ctx->stepClockMs;
    // The 10 ms spacing of the walks goes by real time, so they continue even when the agent's
    // clock is a test clock that stands still.
    const int64_t real = MonotonicMs();
    // Each osip call walks every transaction of its kind: under load the timer
    // lists are walked every 10 ms, and the state machines only while events wait.
    const bool timersDue = real >= ctx->nextTimersMs;
    if (timersDue) {
        ctx->nextTimersMs = real + 10;
        osip_timers_ict_execute(ctx->osip);
        osip_timers_ist_execute(ctx->osip);
        osip_timers_nict_execute(ctx->osip);
        osip_timers_nist_execute(ctx->osip);
        ctx->fsmDirty = 0xF;   // timers may have queued events anywhere
    }
    // The mask is cleared before the machines run, so an event queued by a callback sets its bit
    // again and is handled in the next pass. Eight passes at most keep a chain of events from
    // holding the lock for ever; bits still set wait for the next round.
    for (int i = 0; i < 8 && ctx->fsmDirty; ++i) {
        unsigned dirty = ctx->fsmDirty;
        ctx->fsmDirty = 0;
        if (dirty & (1u << ICT)) osip_ict_execute(ctx->osip);
        if (dirty & (1u << IST)) osip_ist_execute(ctx->osip);
        if (dirty & (1u << NICT)) osip_nict_execute(ctx->osip);
        if (dirty & (1u << NIST)) osip_nist_execute(ctx->osip);
    }
    // osip reports a finished transaction while it is still working on it, so it is only parked in
    // ctx->dead then and freed here, after the execute calls have returned.
    for (auto* tr : ctx->dead) osip_transaction_free(tr);
    ctx->dead.clear();
    if (!timersDue) return;
    RunAgentTimers(ctx, now);
    // Requests the application has not answered in time get the usual answer.
    std::vector<int> due;
    // The ids are collected first and answered afterwards, so that nothing called from here can
    // change ctx->trs while it is being walked. The age must exceed 4 seconds, or 180 seconds for
    // an INVITE, which may ring that long.
    for (auto& kv : ctx->trs) {
        TrInfo& t = kv.second;
        if (!t.server || t.finalSent || !t.tr || !t.tr->orig_request) continue;
        bool invite = MSG_IS_INVITE(t.tr->orig_request);
        if (now - t.createdMs > (invite ? kInviteGiveUpMs : kDefaultAnswerMs)) due.push_back(kv.first);
    }
    for (int tid : due) AnswerDefault(ctx, tid);
    // Four bytes go to the next hop of each active registration, which keeps the NAT binding open
    // for requests from there. TCP is left out. The interval counts on the agent's clock, so a
    // test clock drives it too.
    if (ctx->keepAliveMs > 0 && ctx->transport == IPPROTO_UDP && now >= ctx->nextKeepAliveMs) {
        ctx->nextKeepAliveMs = now + ctx->keepAliveMs;
        for (auto& kv : ctx->regs) {
            if (!kv.second.registered || !kv.second.last) continue;
            std::string h;
            int p;
            NextHop(kv.second.last, &h, &p);
            SendRaw(ctx, "\r\n\r\n", 4, h.c_str(), p, -1);
        }
    }
}

}   // namespace sipua
