// Registrations: REGISTER and its answers, refreshes ahead of expiry, and the
// keep-alive towards the registrar.

#include <cstdlib>
#include <cstring>

#include "sip/ua/ua_core.h"

namespace sipua {

// Keeps registrations alive from their first REGISTER on. A build call hands the caller a message;
// the send call keeps a copy of it in `last` and starts the transaction; the answer then sets
// either a refresh time or retryDue. RefreshRegistrations turns both into a new REGISTER cloned
// from `last`, so an entry that was built but not sent stays idle. They share ctx->regs, keyed by
// rid. The build, send and remove calls take ctx->mu, while the answer handler and the timed
// passes take no lock themselves.
void OnRegisterResponse(Context* ctx, TrInfo* info, osip_transaction_t* tr, osip_message_t* resp) {
    const int code = resp->status_code;
    const int tid = tr->transactionid;
    osip_message_t* req = tr->orig_request;
    const int64_t now = AgentNowMs(ctx);
    auto it = ctx->regs.find(info->owner);
    // The entry may be gone by the time its answer comes; provisional answers change nothing and
    // raise no event.
    if (it == ctx->regs.end() || code < 200) return;
    Registration& r = it->second;
    if (code < 300) {
        // asked is 0 when the REGISTER was one to unregister; the scan of bindings and the next
        // refresh are then left out.
        int asked = ExpiresOf(req, r.expires);
        int granted = ExpiresOf(resp, asked);
        // The registrar lists every binding of the address; ours is the one
        // with our Contact's host and port.
        osip_contact_t* mine = nullptr;
        osip_message_get_contact(req, 0, &mine);
        for (int i = 0; asked > 0 && mine && mine->url && i < osip_list_size(&resp->contacts); ++i) {
            auto* ct = static_cast<osip_contact_t*>(osip_list_get(&resp->contacts, i));
            if (!ct || !ct->url || !ct->url->host || !mine->url->host ||
                strcasecmp(ct->url->host, mine->url->host) != 0 ||
                strcmp(ct->url->port ? ct->url->port : "", mine->url->port ? mine->url->port : "") != 0)
                continue;
            osip_generic_param_t* e = nullptr;
            // The value on our own binding wins over the message-wide one: Expires 3600 with
            // expires=600 on our Contact gives 600.
            if (osip_contact_param_get_byname(ct, const_cast<char*>("expires"), &e) >= 0 && e && e->gvalue)
                granted = atoi(e->gvalue);
            break;
        }
        // Without this, a 2xx with a zero or unreadable interval would bring a refresh after one
        // second.
        if (granted <= 0) granted = asked;
        r.registered = asked > 0;
        r.authTries = 0;
        // Refresh ahead of expiry: a minute early, or at half time for short ones.
        int64_t lead = granted > 120 ? granted - 60 : granted / 2;
        // 3600 granted gives 3540 s, 120 gives 60, and 1 gives 0, which is raised to 1.
        if (lead < 1) lead = 1;
        r.refreshAtMs = asked > 0 ? now + lead * 1000 : 0;
        PushEvent(ctx, EXOSIP_REGISTRATION_SUCCESS, Reason(resp).c_str(), tid, -1, -1, req, resp, r.rid);
        return;
    }
    if (code == SIP_UNAUTHORIZED || code == SIP_PROXY_AUTHENTICATION_REQUIRED) {
        StoreChallenges(resp, &r.challenges);
        // Nothing is sent here: RefreshRegistrations picks the flag up and counts the try, so
        // credentials that keep failing stop at kMaxAuthTries.
        r.retryDue = !r.challenges.empty() && r.authTries < kMaxAuthTries;
    } else if (code == SIP_INTERVAL_TOO_BRIEF) {
        int minExpires = atoi(HeaderValue(resp, "min-expires").c_str());
        // Only an interval longer than ours and under 604800 s is taken up. An empty Min-Expires
        // reads as 0.
        if (minExpires > r.expires && minExpires < 86400 * 7) {
            r.expires = minExpires;
            r.retryDue = r.authTries < kMaxAuthTries;
        }
    } else {
        r.registered = false;
    }
    PushEvent(ctx, EXOSIP_REGISTRATION_FAILURE, Reason(resp).c_str(), tid, -1, -1, req, resp, r.rid);
}

void RefreshRegistrations(Context* ctx, int64_t now) {
    for (auto& kv : ctx->regs) {
        Registration& r = kv.second;
        if (!r.last) continue;
        // Busy means the last REGISTER has had no response yet, not even a provisional one. A
        // skipped entry keeps its flags for a later pass.
        bool busy = r.tid >= 0 && FindTr(ctx, r.tid) && !FindTr(ctx, r.tid)->tr->last_response;
        bool refresh = r.registered && r.refreshAtMs > 0 && now >= r.refreshAtMs;
        if ((!r.retryDue && !refresh) || busy) continue;
        if (r.retryDue) r.authTries++;
        r.retryDue = false;
        r.refreshAtMs = 0;
        osip_message_t* m = CloneMessage(r.last.get()).release();
        SetCseq(m, ++r.cseq, "REGISTER");
        ReplaceVia(ctx, m);
        int expires = ExpiresOf(r.last.get(), r.expires);
        // A repeated unregister must stay at 0. Otherwise r.expires counts, as a 423 may have
        // raised it: with 60 in `last` and 300 in r.expires, 300 goes out.
        if (expires != 0) expires = r.expires;
        SetHeader(m, "Expires", std::to_string(expires));
        AddCredentials(ctx, m, r.challenges);
        r.last = CloneMessage(m);
        r.tid = StartClientTransaction(ctx, m, Kind::Register, r.rid, -1, false);
    }
}

void SendKeepAlives(Context* ctx, int64_t now) {
    if (ctx->keepAliveMs <= 0 || ctx->transport != IPPROTO_UDP || now < ctx->nextKeepAliveMs) return;
    // Counted from now and not from the missed deadline, so a late pass isn't followed by a burst.
    ctx->nextKeepAliveMs = now + ctx->keepAliveMs;
    for (auto& kv : ctx->regs) {
        if (!kv.second.registered || !kv.second.last) continue;
        std::string h;
        int p;
        NextHop(kv.second.last.get(), &h, &p);
        SendRaw(ctx, "\r\n\r\n", 4, h.c_str(), p, -1);
    }
}

int register_build_initial_register(Context* ctx, const char* from, const char* proxy, const char* contact,
                                    int expires, osip_message_t** reg) {
    if (!ctx || !from || !proxy || !reg) return OSIP_BADPARAMETER;
    *reg = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->inited || !ctx->transport) return OSIP_WRONG_STATE;
    osip_uri_t* parsed = nullptr;
    if (osip_uri_init(&parsed) != 0) return OSIP_NOMEM;
    OsipPtr<osip_uri_t> uri(parsed);
    if (osip_uri_parse(parsed, proxy) != 0 || !parsed->host) return OSIP_SYNTAXERROR;
    Registration r;
    r.rid = NewId(ctx);
    r.from = from;
    r.proxy = proxy;
    r.callId = RandomToken(ctx, 24);
    r.fromTag = RandomToken(ctx, 12);
    r.expires = expires < 0 ? 3600 : expires;
    osip_message_t* m = BuildRequest(ctx, "REGISTER", from, from, nullptr, r.fromTag, r.callId, 1);
    if (!m) return OSIP_SYNTAXERROR;
    // The request was built with the address of record as its target; the registrar's URI replaces
    // it, while To keeps the address. `built` frees the old URI, and release() hands the new one
    // to the message.
    OsipPtr<osip_uri_t> built(m->req_uri);
    m->req_uri = nullptr;
    osip_message_set_uri(m, uri.release());
    ReplaceVia(ctx, m);
    const std::string hop = NextHopHost(m);
    if (contact && *contact) osip_message_set_contact(m, contact);
    else osip_message_set_contact(m, ContactFor(ctx, UserOf(from), hop.c_str()).c_str());
    osip_message_set_expires(m, std::to_string(r.expires).c_str());
    r.contact = contact ? contact : "";
    const int rid = r.rid;
    ctx->regs[rid] = std::move(r);
    *reg = m;
    return rid;
}

int register_build_register(Context* ctx, int rid, int expires, osip_message_t** reg) {
    if (!ctx || !reg) return OSIP_BADPARAMETER;
    *reg = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    auto it = ctx->regs.find(rid);
    if (it == ctx->regs.end() || !it->second.last) return OSIP_NOTFOUND;
    Registration& r = it->second;
    osip_message_t* m = CloneMessage(r.last.get()).release();
    if (!m) return OSIP_NOMEM;
    SetCseq(m, ++r.cseq, "REGISTER");
    ReplaceVia(ctx, m);
    if (expires < 0) expires = r.expires;
    SetHeader(m, "Expires", std::to_string(expires));
    // 0 isn't stored, so after an unregister a build with a negative value asks for the former
    // interval again.
    if (expires > 0) r.expires = expires;
    AddCredentials(ctx, m, r.challenges);
    r.authTries = 0;
    *reg = m;
    return OSIP_SUCCESS;
}

int register_send_register(Context* ctx, int rid, osip_message_t* reg) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    auto it = ctx->regs.find(rid);
    // Takes the message over before the checks, so a refusal frees it.
    MessagePtr given(reg);
    if (it == ctx->regs.end() || !reg || !ctx->transport) return OSIP_NOTFOUND;
    Registration& r = it->second;
    r.cseq = CseqNumber(reg);
    int expires = ExpiresOf(reg, r.expires);
    if (expires > 0) r.expires = expires;
    r.retryDue = false;
    r.refreshAtMs = 0;
    r.last = CloneMessage(reg);
    r.tid = StartClientTransaction(ctx, given.release(), Kind::Register, rid, -1, false);
    return r.tid > 0 ? OSIP_SUCCESS : OSIP_UNDEFINED_ERROR;
}

// Only the local entry goes. No REGISTER is sent, so unregistering at the registrar takes one with
// Expires 0 beforehand.
int register_remove(Context* ctx, int rid) {
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    auto it = ctx->regs.find(rid);
    if (it == ctx->regs.end()) return OSIP_NOTFOUND;
    ctx->regs.erase(it);
    return OSIP_SUCCESS;
}

}   // namespace sipua
