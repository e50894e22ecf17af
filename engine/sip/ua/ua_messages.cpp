// Building and reading messages: tokens, header helpers, responses, requests
// outside dialogs, media descriptions in bodies.

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "sip/sdp/sdp_parse.h"
#include "sip/ua/ua_core.h"

namespace sipua {

namespace {

// Before listening the transport is 0, which reads as UDP here.
const char* TransportName(Context* ctx) { return ctx->transport == IPPROTO_TCP ? "TCP" : "UDP"; }

void RemoveHeaderList(osip_list_t* list, void (*freeFn)(void*)) {
    // The head is taken each time, so no index shifts under the loop. osip_list_remove only
    // unlinks an element, hence the separate call to free it.
    while (!osip_list_eol(list, 0)) {
        void* h = osip_list_get(list, 0);
        osip_list_remove(list, 0);
        freeFn(h);
    }
}

}   // namespace

// Each digit uses four bits of one draw, so the 16 digits used for branches and cnonces carry 64
// random bits.
std::string RandomToken(Context* ctx, int hexDigits) {
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < hexDigits; ++i) s += hex[ctx->rng() & 15];
    return s;
}

// One counter serves every caller, so ids drawn here do not repeat between kinds of object. It
// starts at 1, which leaves 0 and negative values free to mean none.
int NewId(Context* ctx) { return ctx->nextId++; }

// A text that goes into a header value: line breaks would start headers of
// their own, so they become spaces.
std::string OneLine(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return s;
}

// An IPv6 literal needs brackets, or its colons would run into the port: "::1" becomes "[::1]".
// Names, IPv4 hosts and text already in brackets pass unchanged.
std::string HostText(const std::string& host) {
    if (host.find(':') != std::string::npos && host.front() != '[') return "[" + host + "]";
    return host;
}

// A public port, when set, replaces the bound one in Via and Contact, because it is the one peers
// can reach.
int LocalPort(Context* ctx) { return ctx->publicPort > 0 ? ctx->publicPort : ctx->port; }

// Host of the next hop of a request: first Route, else the Request-URI.
void NextHop(osip_message_t* msg, std::string* host, int* port) {
    osip_route_t* route = nullptr;
    osip_uri_t* uri = msg->req_uri;
    if (osip_message_get_route(msg, 0, &route) >= 0 && route && route->url) uri = route->url;
    // Host stays empty when there is no URI to read, so callers must be ready for that.
    host->clear();
    *port = 5060;
    if (uri && uri->host) *host = uri->host;
    if (uri && uri->port && *uri->port) *port = atoi(uri->port);
    // A port that is no number or out of range falls back to the SIP default: "abc" reads as 0 and
    // "70000" is too large, so both give 5060.
    if (*port <= 0 || *port > 65535) *port = 5060;
}

std::string NextHopHost(osip_message_t* msg) {
    std::string host;
    int port;
    NextHop(msg, &host, &port);
    return host;
}

// Takes a bare URI or a name-addr, so "Bob <sip:bob@host>" gives bob. Null, text that does not
// parse and a URI without user all give an empty string.
std::string UserOf(const char* uriText) {
    osip_from_t* f = nullptr;
    std::string user;
    if (uriText && osip_from_init(&f) == 0) {
        OsipPtr<osip_from_t> owned(f);
        if (osip_from_parse(f, uriText) == 0 && f->url && f->url->username) user = f->url->username;
    }
    return user;
}

// The next hop decides which local address is named. User alice on port 5070 over TCP gives
// <sip:alice@host:5070;transport=tcp>; the parameter stands inside the brackets so that it belongs
// to the URI and not to the header.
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

// The prefix z9hG4bK marks the branch as unique in the RFC 3261 sense, and the random part makes
// it so. rport asks the peer to answer to the port the request came from, which matters behind a
// NAT.
void AddVia(Context* ctx, osip_message_t* msg, const char* hopHost) {
    std::string via = std::string("SIP/2.0/") + TransportName(ctx) + " " +
                      HostText(LocalAddressFor(ctx, hopHost)) + ":" + std::to_string(LocalPort(ctx)) +
                      ";rport;branch=z9hG4bK" + RandomToken(ctx, 16);
    osip_message_set_via(msg, via.c_str());
}

// Turns a copied request into one for a new transaction. All old Vias go, then one with a new
// branch is added; the routes must be final, as the next hop is read from the message.
void ReplaceVia(Context* ctx, osip_message_t* msg) {
    while (!osip_list_eol(&msg->vias, 0)) {
        auto* v = static_cast<osip_via_t*>(osip_list_get(&msg->vias, 0));
        osip_list_remove(&msg->vias, 0);
        osip_via_free(v);
    }
    AddVia(ctx, msg, NextHopHost(msg).c_str());
}

void RemoveAuthorizations(osip_message_t* msg) {
    RemoveHeaderList(&msg->authorizations, reinterpret_cast<void (*)(void*)>(osip_authorization_free));
    RemoveHeaderList(&msg->proxy_authorizations,
                     reinterpret_cast<void (*)(void*)>(osip_proxy_authorization_free));
}

void SetHeader(osip_message_t* msg, const char* name, const std::string& value) {
    osip_header_t* h = nullptr;
    // Removes each header of that name, so exactly one is left after the set. osip_list_remove
    // wants a position, so the header found by name is searched for by pointer, and it is unlinked
    // before it is freed.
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

// Reads the first header of that name. A missing header and one without a value both give an empty
// string.
std::string HeaderValue(osip_message_t* msg, const char* name) {
    osip_header_t* h = nullptr;
    if (osip_message_header_get_byname(msg, name, 0, &h) >= 0 && h && h->hvalue) return h->hvalue;
    return {};
}

int CseqNumber(osip_message_t* msg) {
    if (!msg || !msg->cseq || !msg->cseq->number) return -1;
    char* end = nullptr;
    // strtol sets errno only on failure, so an old value must be cleared first.
    errno = 0;
    long v = strtol(msg->cseq->number, &end, 10);
    // The whole text has to be a number from 0 to 2147483647: "12" gives 12, while "12a" stops at
    // the a and gives -1, the same as a missing header.
    if (errno || end == msg->cseq->number || *end || v < 0 || v > 0x7FFFFFFFL) return -1;
    return static_cast<int>(v);
}

void SetCseq(osip_message_t* msg, int number, const char* method) {
    if (msg->cseq) {
        osip_cseq_free(msg->cseq);
        // Cleared after the free, so that the message holds no dangling pointer should setting the
        // new header fail.
        msg->cseq = nullptr;
    }
    std::string v = std::to_string(number) + " " + method;
    osip_message_set_cseq(msg, v.c_str());
}

// What every request we originate carries from its CSeq on: Max-Forwards and the Via
// of its next hop, whose host is returned for a Contact.
std::string AddForwardingHeaders(Context* ctx, osip_message_t* msg, int cseq, const char* method) {
    SetCseq(msg, cseq, method);
    osip_message_set_max_forwards(msg, "70");
    const std::string hop = NextHopHost(msg);
    AddVia(ctx, msg, hop.c_str());
    return hop;
}

// Serves From and To alike, as osip uses one type for both. No header and no tag both give an
// empty string, which callers test to decide whether a tag must be added.
std::string TagOf(osip_from_t* f) {
    osip_generic_param_t* tag = nullptr;
    if (f && osip_from_get_tag(f, &tag) >= 0 && tag && tag->gvalue) return tag->gvalue;
    return {};
}

sdp_message_t* SdpOfMessage(osip_message_t* msg) {
    osip_body_t* body = nullptr;
    if (!msg || osip_message_get_body(msg, 0, &body) < 0 || !body || !body->body) return nullptr;
    // A body without Content-Type is still tried as a description; one with any type other than
    // application/sdp is not. Only the first body is looked at.
    if (msg->content_type && msg->content_type->type &&
        !(IEquals(msg->content_type->type, "application") && IEquals(msg->content_type->subtype, "sdp")))
        return nullptr;
    return SdpParseBody(body->body, body->length);
}

void ReplaceSdp(SdpPtr* slot, osip_message_t* msg) {
    sdp_message_t* sdp = SdpOfMessage(msg);
    // A message without a description leaves the slot as it was, so an answer with no body does
    // not wipe what was agreed before.
    if (sdp) slot->reset(sdp);
}

void SetSdpBody(osip_message_t* m, sdp_message_t* sdp) {
    char* text = nullptr;
    // With no description, or one that cannot be printed, the message stays without body and
    // Content-Type.
    if (!sdp || sdp_message_to_str(sdp, &text) != 0 || !text) return;
    OsipPtr<char> owned(text);
    osip_message_set_body(m, text, strlen(text));
    osip_message_set_content_type(m, "application/sdp");
}

// Gives an empty pointer both for a null message and for a copy that failed, so callers have one
// test to make.
MessagePtr CloneMessage(osip_message_t* m) {
    osip_message_t* copy = nullptr;
    if (m) osip_message_clone(m, &copy);
    return MessagePtr(copy);
}

// The entries are cloned, not shared, so either message can be freed without harming the other.
void CopyAuthorizations(osip_message_t* from, osip_message_t* to) {
    osip_list_clone(&from->authorizations, &to->authorizations,
                    reinterpret_cast<int (*)(void*, void**)>(osip_authorization_clone));
    osip_list_clone(&from->proxy_authorizations, &to->proxy_authorizations,
                    reinterpret_cast<int (*)(void*, void**)>(osip_proxy_authorization_clone));
}

// Each test relies on the ones before it, so their order matters: 183 gives proceeding, 486 gives
// request and 603 falls through to global.
EventType ByClass(int code, EventType proceeding, EventType answered, EventType redirected, EventType request,
                  EventType server, EventType global) {
    if (code < 200) return proceeding;
    if (code < 300) return answered;
    if (code < 400) return redirected;
    if (code < 500) return request;
    if (code < 600) return server;
    return global;
}

// Gives "486 Busy Here", or just the number when the answer has no phrase.
std::string Reason(osip_message_t* m) {
    if (!m) return {};
    std::string s = std::to_string(m->status_code);
    if (m->reason_phrase) s += std::string(" ") + m->reason_phrase;
    return s;
}

int ExpiresOf(osip_message_t* m, int fallback) {
    std::string v = HeaderValue(m, "expires");
    if (v.empty()) return fallback;
    long n = strtol(v.c_str(), nullptr, 10);
    // Negative values give the fallback. Zero is passed on, as in SIP it ends a registration or
    // subscription. Larger numbers are capped at the top of int instead of wrapping to a negative
    // one.
    return n < 0 ? fallback : static_cast<int>(n > 0x7FFFFFFF ? 0x7FFFFFFF : n);
}

// Session-Expires (or its compact form x): seconds and the refresher named.
int SessionExpiresOf(osip_message_t* m, std::string* refresher) {
    std::string v = HeaderValue(m, "session-expires");
    if (v.empty()) v = HeaderValue(m, "x");
    // Returns before refresher is written, so the caller must have given it a value of its own.
    if (v.empty()) return 0;
    long n = strtol(v.c_str(), nullptr, 10);
    size_t r = v.find("refresher=");
    // The search text is 10 characters long and the value is uac or uas, hence 3.
    // "1800;refresher=uas" gives 1800, where strtol stops at the semicolon, and uas.
    if (refresher) *refresher = r == std::string::npos ? "" : v.substr(r + 10, 3);
    // Zero stands for no session timer. An interval of seven days (604800 seconds) or more is
    // treated the same way.
    return n > 0 && n < 86400 * 7 ? static_cast<int>(n) : 0;
}

// The caller owns the result. Via, From, To, Call-ID and CSeq are copied from the request, because
// the peer matches the answer to its transaction and dialog by them.
osip_message_t* BuildResponse(Context* ctx, osip_message_t* req, int status, const std::string& localTag,
                              bool withContact) {
    osip_message_t* r = nullptr;
    if (osip_message_init(&r) != 0) return nullptr;
    osip_message_set_version(r, osip_strdup("SIP/2.0"));
    osip_message_set_status_code(r, status);
    const char* reason = osip_message_get_reason(status);
    osip_message_set_reason_phrase(r, osip_strdup(reason ? reason : "Unknown"));
    osip_list_clone(&req->vias, &r->vias, reinterpret_cast<int (*)(void*, void**)>(osip_via_clone));
    if (req->from) osip_from_clone(req->from, &r->from);
    if (req->to) osip_to_clone(req->to, &r->to);
    if (req->call_id) osip_call_id_clone(req->call_id, &r->call_id);
    if (req->cseq) osip_cseq_clone(req->cseq, &r->cseq);
    // A To tag already in the request belongs to an existing dialog and is kept. A 100 gets none,
    // as it creates no dialog.
    if (status > 100 && r->to && TagOf(r->to).empty() && !localTag.empty())
        osip_to_set_tag(r->to, osip_strdup(localTag.c_str()));
    // Provisional answers above 100 and 2xx can set up a dialog. The peer builds its route set
    // from the copied Record-Route and its target from the Contact, so both must be present
    // together.
    if (withContact && status > 100 && status < 300) {
        osip_list_clone(&req->record_routes, &r->record_routes,
                        reinterpret_cast<int (*)(void*, void**)>(osip_from_clone));
        std::string user;
        if (req->req_uri && req->req_uri->username) user = req->req_uri->username;
        std::string peerHost;
        osip_via_t* via = nullptr;
        if (osip_message_get_via(req, 0, &via) >= 0 && via && via->host) peerHost = via->host;
        osip_generic_param_t* rec = nullptr;
        // The received parameter tells where the request really came from, while the Via host is
        // only what the sender wrote. It therefore wins when the local address for the Contact is
        // chosen.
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
    if (!to || !from || !*to || !*from) return nullptr;
    osip_message_t* m = nullptr;
    if (osip_message_init(&m) != 0) return nullptr;
    MessagePtr owned(m);
    osip_message_set_method(m, osip_strdup(method));
    osip_message_set_version(m, osip_strdup("SIP/2.0"));
    // The Request-URI is copied from To, so To must have a host. From only needs a URI.
    if (osip_message_set_to(m, to) != 0 || !m->to || !m->to->url || !m->to->url->host ||
        osip_message_set_from(m, from) != 0 || !m->from || !m->from->url)
        return nullptr;
    osip_uri_t* uri = nullptr;
    // A copy is needed because To and the Request-URI are each freed with the message.
    osip_uri_clone(m->to->url, &uri);
    osip_message_set_uri(m, uri);
    osip_from_set_tag(m->from, osip_strdup(fromTag.c_str()));
    // The route has to be set before the forwarding headers, or the Via would name the address
    // that leads to the target instead of the one that leads to the proxy.
    if (route && *route) osip_message_set_route(m, route);
    osip_message_set_call_id(m, callId.c_str());
    AddForwardingHeaders(ctx, m, cseq, method);
    osip_message_set_user_agent(m, ctx->userAgent.c_str());
    // Up to this point each early return frees the half-built message; from here on it is the
    // caller's.
    return owned.release();
}

}   // namespace sipua
