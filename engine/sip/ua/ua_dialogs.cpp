// Dialogs: what a message belongs to, requests inside a dialog (RFC 3261 12)
// and the media descriptions a dialog carries.

#include <cstring>

#include "sip/ua/ua_core.h"

namespace sipua {

// The result points into ctx->calls. Map nodes do not move, so it stays valid while other calls
// come and go, but not after this call is erased.
Call* CallByCid(Context* ctx, int cid) {
    auto it = ctx->calls.find(cid);
    return it == ctx->calls.end() ? nullptr : &it->second;
}

Call* CallByDid(Context* ctx, int did) {
    // A call that has no dialog id yet holds did -1. Without this test a lookup of -1 would return
    // the first such call.
    if (did < 0) return nullptr;
    for (auto& kv : ctx->calls)
        if (kv.second.did == did) return &kv.second;
    return nullptr;
}

// INVITE transactions are looked up in inviteTidToCall first. Other transactions are found through
// their TrInfo, whose owner is a cid only when its kind is Call; for other kinds the same number
// would name something else.
Call* CallByTid(Context* ctx, int tid) {
    auto it = ctx->inviteTidToCall.find(tid);
    if (it != ctx->inviteTidToCall.end()) return CallByCid(ctx, it->second);
    TrInfo* t = FindTr(ctx, tid);
    if (t && t->kind == Kind::Call) return CallByCid(ctx, t->owner);
    return nullptr;
}

Subscription* SubByDid(Context* ctx, int did) {
    for (auto& kv : ctx->subs)
        if (kv.second.did == did) return &kv.second;
    return nullptr;
}

// osip_dialog_match_as_uas returns 0 on a match. Calls that have no dialog yet are passed over.
Call* CallOfRequest(Context* ctx, osip_message_t* req) {
    for (auto& kv : ctx->calls)
        if (kv.second.dialog && osip_dialog_match_as_uas(kv.second.dialog.get(), req) == 0) return &kv.second;
    return nullptr;
}

// A NOTIFY of a subscription of ours: its Call-ID and our From tag in its To.
Subscription* SubOfNotify(Context* ctx, osip_message_t* req) {
    for (auto& kv : ctx->subs) {
        Subscription& s = kv.second;
        // The dialog is not consulted, so a NOTIFY that arrives before the subscription has one is
        // matched too. The request must carry a Call-ID header; a missing number in it compares as
        // empty text.
        if (s.callId == (req->call_id->number ? req->call_id->number : "") && s.localTag == TagOf(req->to))
            return &s;
    }
    return nullptr;
}

InSubscription* InSubOfRequest(Context* ctx, osip_message_t* req) {
    for (auto& kv : ctx->insubs) {
        InSubscription& in = kv.second;
        if (in.dialog && osip_dialog_match_as_uas(in.dialog.get(), req) == 0) return &in;
    }
    return nullptr;
}

// A request inside a dialog (RFC 3261 12.2.1.1).
osip_message_t* BuildInDialog(Context* ctx, osip_dialog_t* d, const char* method, int cseq) {
    if (!d || !d->remote_uri || !d->local_uri) return nullptr;
    osip_message_t* m = nullptr;
    if (osip_message_init(&m) != 0) return nullptr;
    MessagePtr owned(m);
    osip_message_set_method(m, osip_strdup(method));
    osip_message_set_version(m, osip_strdup("SIP/2.0"));
    osip_uri_t* target = nullptr;
    // The peer's Contact is the target of requests in a dialog. Its To or From URI stands in when
    // no Contact was learnt.
    if (d->remote_contact_uri && d->remote_contact_uri->url)
        osip_uri_clone(d->remote_contact_uri->url, &target);
    else if (d->remote_uri->url) osip_uri_clone(d->remote_uri->url, &target);
    if (!target) return nullptr;
    OsipPtr<osip_uri_t> ownedTarget(target);
    int n = osip_list_size(&d->route_set);
    bool strict = false;
    if (n > 0) {
        auto* first = static_cast<osip_record_route_t*>(osip_list_get(&d->route_set, 0));
        osip_uri_param_t* lr = nullptr;
        // A first route without the lr parameter is a strict router: it expects its own URI as
        // Request-URI and the real target as the last Route. With routes p1 and p2;lr and target
        // bob, the request goes to p1 with Route p2, then Route bob.
        strict = !(first && first->url &&
                   osip_uri_uparam_get_byname(first->url, const_cast<char*>("lr"), &lr) >= 0);
        if (strict && first && first->url) {
            osip_uri_t* ruri = nullptr;
            osip_uri_clone(first->url, &ruri);
            osip_message_set_uri(m, ruri);
        }
        // A strict first hop already sits in the Request-URI, so copying starts at the second
        // route.
        for (int i = strict ? 1 : 0; i < n; ++i) {
            auto* rr = static_cast<osip_record_route_t*>(osip_list_get(&d->route_set, i));
            osip_route_t* r = nullptr;
            osip_from_clone(rr, &r);
            osip_list_add(&m->routes, r, -1);
        }
        if (strict) {
            char* t = nullptr;
            osip_uri_to_str(target, &t);
            OsipPtr<char> text(t);
            std::string v = std::string("<") + (t ? t : "") + ">";
            osip_message_set_route(m, v.c_str());
            // The target now travels in the last Route. Dropping it here keeps the code below from
            // overwriting the strict router's Request-URI.
            ownedTarget.reset();
        }
    }
    if (ownedTarget) osip_message_set_uri(m, ownedTarget.release());
    osip_to_clone(d->remote_uri, &m->to);
    // The copied header may already hold the tag; it is added only when missing, so that there is
    // never a second one. The From header below is treated the same way.
    if (TagOf(m->to).empty() && d->remote_tag) osip_to_set_tag(m->to, osip_strdup(d->remote_tag));
    osip_from_clone(d->local_uri, &m->from);
    if (TagOf(m->from).empty() && d->local_tag) osip_from_set_tag(m->from, osip_strdup(d->local_tag));
    osip_message_set_call_id(m, d->call_id);
    // This must follow the Request-URI and the routes, because the next hop, and with it the Via
    // address, is read from them.
    const std::string hop = AddForwardingHeaders(ctx, m, cseq, method);
    std::string user = m->from && m->from->url && m->from->url->username ? m->from->url->username : "";
    // Only these methods get a Contact here; a BYE, for example, goes without one.
    if (!strcmp(method, "INVITE") || !strcmp(method, "UPDATE") || !strcmp(method, "SUBSCRIBE") ||
        !strcmp(method, "NOTIFY"))
        osip_message_set_contact(m, ContactFor(ctx, user, hop.c_str()).c_str());
    osip_message_set_user_agent(m, ctx->userAgent.c_str());
    return owned.release();
}

// The copy is made under the lock, so the caller may read it while the call changes, and must free
// it. Null means no context, no such dialog or no description stored yet.
sdp_message_t* get_remote_sdp(Context* ctx, int did) {
    if (!ctx) return nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Call* c = CallByDid(ctx, did);
    sdp_message_t* out = nullptr;
    if (c && c->remoteSdp) sdp_message_clone(c->remoteSdp.get(), &out);
    return out;
}

sdp_message_t* get_local_sdp(Context* ctx, int did) {
    if (!ctx) return nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Call* c = CallByDid(ctx, did);
    sdp_message_t* out = nullptr;
    if (c && c->localSdp) sdp_message_clone(c->localSdp.get(), &out);
    return out;
}

namespace {

// Gives the first media line of that kind, ignoring case. The pointer belongs to sdp and must not
// be freed on its own.
sdp_media_t* MediaOf(sdp_message_t* sdp, const char* kind) {
    if (!sdp) return nullptr;
    for (int i = 0; i < osip_list_size(&sdp->m_medias); ++i) {
        auto* m = static_cast<sdp_media_t*>(osip_list_get(&sdp->m_medias, i));
        if (m && m->m_media && !strcasecmp(m->m_media, kind)) return m;
    }
    return nullptr;
}

sdp_connection_t* ConnectionOf(sdp_message_t* sdp, const char* kind) {
    sdp_media_t* m = MediaOf(sdp, kind);
    if (!m) return nullptr;
    // A connection line of the media itself takes precedence over the one of the whole session.
    // Without a media line of the kind the result is null, even if the session has a connection.
    if (osip_list_size(&m->c_connections) > 0)
        return static_cast<sdp_connection_t*>(osip_list_get(&m->c_connections, 0));
    return sdp->c_connection;
}

}   // namespace

sdp_connection_t* get_audio_connection(sdp_message_t* sdp) { return ConnectionOf(sdp, "audio"); }
sdp_media_t* get_audio_media(sdp_message_t* sdp) { return MediaOf(sdp, "audio"); }
sdp_connection_t* get_video_connection(sdp_message_t* sdp) { return ConnectionOf(sdp, "video"); }
sdp_media_t* get_video_media(sdp_message_t* sdp) { return MediaOf(sdp, "video"); }
// Unlike the getters above, this one returns a newly parsed description that belongs to the
// caller.
sdp_message_t* get_sdp_info(osip_message_t* message) { return SdpOfMessage(message); }

}   // namespace sipua
