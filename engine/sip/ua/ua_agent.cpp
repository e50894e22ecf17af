// Registrations, calls, subscriptions and the requests around them: what the
// transaction layer hands up, what the application asks for, and the automatic
// actions (credentials, refreshes, session timers).

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "log.h"
#include "sip/ua/ua_core.h"
#include "util/clock.h"

namespace sipua {

namespace {

// Keeps the state of a SIP user agent in Context and turns transaction traffic into application
// events. OnTransactionMessage sorts what arrives to handlers that find the owning call,
// registration or subscription through TrInfo's kind and owner, update it and queue an event.
// Retries and refreshes are only marked there, in retryDue and refreshAtMs; automatic_action and
// RunAgentTimers carry them out when they are called. Application functions that touch Context
// take its recursive mutex, while the handlers called from the core take no lock themselves.
// Requests and answers come in build and send pairs: a built message belongs to the caller until a
// send function takes it.
constexpr int kT1 = 500;
// Ceiling, in milliseconds, for the pause between repeats of an unacknowledged 2xx. Starting from
// kT1 the pause doubles until it meets this value: 500, 1000, 2000, 4000, 4000.
constexpr int kT2 = 4000;
// Bounds the retries that the response handlers ask for, counted in authTries. A retry is granted
// while the count is 0, 1 or 2, so a peer that keeps refusing gets three of them and the next
// refusal leaves retryDue unset.
constexpr int kMaxAuthTries = 3;
constexpr int kMaxRingingCalls = 32;

// Returns a pointer into ctx->calls, or null for an unknown id. The pointer dies when ReleaseCall
// erases the entry, so code that may have released the call must not touch it afterwards.
Call* CallByCid(Context* ctx, int cid) {
    auto it = ctx->calls.find(cid);
    return it == ctx->calls.end() ? nullptr : &it->second;
}

// A call without a dialog has a negative did, and callers pass -1 for "none". Refusing negative
// values first keeps such a lookup from matching a call that merely has no dialog yet.
Call* CallByDid(Context* ctx, int did) {
    if (did < 0) return nullptr;
    for (auto& kv : ctx->calls)
        if (kv.second.did == did) return &kv.second;
    return nullptr;
}

// inviteTidToCall is asked first because its entries outlive the transaction: OnTransactionKilled
// drops the TrInfo but leaves this map alone. The ACK for a 2xx may be built after the INVITE
// transaction is gone and still has to find its call. Other call requests are found only while
// their TrInfo exists.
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

// Frees what a call owns and erases it, so the caller's Call pointer is invalid on return. The
// event is queued first because it reads the ids from the entry. With report false the call goes
// silently, as for an INVITE that could not be started or at shutdown. An unknown cid is ignored,
// so a second release does no harm.
void ReleaseCall(Context* ctx, int cid, bool report) {
    Call* c = CallByCid(ctx, cid);
    if (!c) return;
    if (report && !c->releasedReported)
        PushEvent(ctx, EXOSIP_CALL_RELEASED, "call released", c->inviteTid, c->did, c->cid, nullptr, nullptr);
    if (c->dialog) osip_dialog_free(c->dialog);
    if (c->invite) osip_message_free(c->invite);
    if (c->remoteSdp) sdp_message_free(c->remoteSdp);
    if (c->localSdp) sdp_message_free(c->localSdp);
    if (c->pending2xx) osip_message_free(c->pending2xx);
    if (c->lastAck) osip_message_free(c->lastAck);
    // One call can own several INVITE transactions: the first, its authenticated repeats and
    // re-INVITEs. All of their entries go, or a later CallByTid would look up a cid that no longer
    // exists.
    for (auto it = ctx->inviteTidToCall.begin(); it != ctx->inviteTidToCall.end();) {
        if (it->second == cid) {
            ctx->inviteTidCseq.erase(it->first);
            it = ctx->inviteTidToCall.erase(it);
        } else {
            ++it;
        }
    }
    ctx->calls.erase(cid);
}

// Picks the event for a status by its hundred: 180 gives proceeding, 200 answered, 302 redirected,
// 486 request, 503 server, and 600 or more global.
EventType ByClass(int code, EventType proceeding, EventType answered, EventType redirected, EventType request,
                  EventType server, EventType global) {
    if (code < 200) return proceeding;
    if (code < 300) return answered;
    if (code < 400) return redirected;
    if (code < 500) return request;
    if (code < 600) return server;
    return global;
}

std::string Reason(osip_message_t* m) {
    if (!m) return {};
    std::string s = std::to_string(m->status_code);
    if (m->reason_phrase) s += std::string(" ") + m->reason_phrase;
    return s;
}

// Reads the Expires header in seconds. A missing or negative value yields the fallback, a value
// beyond the int range is capped at 0x7FFFFFFF, and text without leading digits gives 0, which
// callers treat as a request to end the binding or subscription.
int ExpiresOf(osip_message_t* m, int fallback) {
    std::string v = HeaderValue(m, "expires");
    if (v.empty()) return fallback;
    long n = strtol(v.c_str(), nullptr, 10);
    return n < 0 ? fallback : static_cast<int>(n > 0x7FFFFFFF ? 0x7FFFFFFF : n);
}

// Session-Expires (or its compact form x): seconds and the refresher named.
int SessionExpiresOf(osip_message_t* m, std::string* refresher) {
    std::string v = HeaderValue(m, "session-expires");
    if (v.empty()) v = HeaderValue(m, "x");
    if (v.empty()) return 0;
    long n = strtol(v.c_str(), nullptr, 10);
    // For "1800;refresher=uas" the match is at 5, so the three characters from 15 give "uas". An
    // empty string means that no refresher was named, and callers give that case different
    // meanings.
    size_t r = v.find("refresher=");
    if (refresher) *refresher = r == std::string::npos ? "" : v.substr(r + 10, 3);
    // Zero stands for "no session timer". Values of a week (604800) or more are treated the same
    // way, which also keeps the millisecond arithmetic built on this number small.
    return n > 0 && n < 86400 * 7 ? static_cast<int>(n) : 0;
}

// An ACK must carry the same credentials as the INVITE it acknowledges, and BYE and refreshes
// reuse them too. The headers are cloned, so both messages can be freed independently.
void CopyAuthorizations(osip_message_t* from, osip_message_t* to) {
    osip_list_clone(&from->authorizations, &to->authorizations,
                    reinterpret_cast<int (*)(void*, void**)>(osip_authorization_clone));
    osip_list_clone(&from->proxy_authorizations, &to->proxy_authorizations,
                    reinterpret_cast<int (*)(void*, void**)>(osip_proxy_authorization_clone));
}

// Leaves the message without a body when there is no description or it can't be printed. The
// printed text is a separate allocation and has to be freed here once the body has been set from
// it.
void SetSdpBody(osip_message_t* m, sdp_message_t* sdp) {
    char* text = nullptr;
    if (!sdp || sdp_message_to_str(sdp, &text) != 0 || !text) return;
    osip_message_set_body(m, text, strlen(text));
    osip_message_set_content_type(m, "application/sdp");
    osip_free(text);
}

// Ends a call that has a dialog. The entry isn't freed here: it stays, marked terminated, until
// the BYE gets a final answer other than 401 or 407, or its transaction ends unanswered. Without a
// dialog there is nothing to address the BYE to, and the call is left as it was.
int SendBye(Context* ctx, Call* c) {
    if (!c->dialog) return OSIP_WRONG_STATE;
    osip_message_t* bye = BuildInDialog(ctx, c->dialog, "BYE", ++c->dialog->local_cseq);
    if (!bye) return OSIP_UNDEFINED_ERROR;
    if (c->invite) CopyAuthorizations(c->invite, bye);
    c->terminated = true;
    // RunAgentTimers would otherwise go on repeating the 2xx, and later give up on it, for a call
    // that is already being ended.
    if (c->pending2xx) {
        osip_message_free(c->pending2xx);
        c->pending2xx = nullptr;
    }
    return StartClientTransaction(ctx, bye, Kind::Call, c->cid, c->did, false) > 0 ? OSIP_SUCCESS
                                                                                   : OSIP_UNDEFINED_ERROR;
}

// CANCEL carries the INVITE's Request-URI, top Via, From, To, Call-ID, CSeq
// number and Route (RFC 3261 9.1).
int SendCancel(Context* ctx, Call* c) {
    osip_message_t* inv = c->invite;
    if (!inv) return OSIP_WRONG_STATE;
    osip_message_t* m = nullptr;
    if (osip_message_init(&m) != 0) return OSIP_NOMEM;
    osip_message_set_method(m, osip_strdup("CANCEL"));
    osip_message_set_version(m, osip_strdup("SIP/2.0"));
    osip_uri_t* uri = nullptr;
    osip_uri_clone(inv->req_uri, &uri);
    osip_message_set_uri(m, uri);
    osip_via_t* via = nullptr;
    // Just the top Via is copied, because its branch is what ties the CANCEL to the INVITE
    // transaction at the next hop.
    if (osip_message_get_via(inv, 0, &via) >= 0 && via) {
        osip_via_t* v2 = nullptr;
        osip_via_clone(via, &v2);
        osip_list_add(&m->vias, v2, -1);
    }
    osip_from_clone(inv->from, &m->from);
    osip_to_clone(inv->to, &m->to);
    osip_call_id_clone(inv->call_id, &m->call_id);
    SetCseq(m, CseqNumber(inv), "CANCEL");
    // A Route header has the same structure as a From header in oSIP, so the From clone function
    // serves for the list elements.
    osip_list_clone(&inv->routes, &m->routes, reinterpret_cast<int (*)(void*, void**)>(osip_from_clone));
    osip_message_set_max_forwards(m, "70");
    osip_message_set_user_agent(m, ctx->userAgent.c_str());
    // Cleared so that a second provisional answer doesn't start another CANCEL. The transaction
    // below is marked internal, which keeps answers to the CANCEL, or their absence, from being
    // reported as events.
    c->cancelDue = false;
    return StartClientTransaction(ctx, m, Kind::Call, c->cid, c->did, true) > 0 ? OSIP_SUCCESS
                                                                                : OSIP_UNDEFINED_ERROR;
}

// Acknowledges a 2xx without the application. The ACK for a 2xx runs outside any transaction, so
// nothing repeats it by itself; it is kept in lastAck for OnStrayResponse to send again when the
// 2xx comes once more.
void AckInternally(Context* ctx, Call* c, int cseq) {
    if (!c->dialog) return;
    osip_message_t* ack = BuildInDialog(ctx, c->dialog, "ACK", cseq);
    if (!ack) return;
    if (c->invite) CopyAuthorizations(c->invite, ack);
    SendRequestDirect(ctx, ack);
    if (c->lastAck) osip_message_free(c->lastAck);
    c->lastAck = ack;
}

// Declared ahead of its definition because AnswerDefault needs it first. Both declarations sit in
// the unnamed namespace and name the same function.
int AnswerTransaction(Context* ctx, int tid, int status, osip_message_t* answer);

// ------------------------------------------------------------ requests in

void OnNotifyForSubscription(Context* ctx, TrInfo* info, osip_message_t* req, Subscription* s) {
    // The transaction was created before its owner was known. Setting kind and owner here lets
    // later lookups by transaction id lead to the subscription.
    info->kind = Kind::Subscribe;
    info->owner = s->sid;
    // A NOTIFY may overtake the 2xx to our SUBSCRIBE, so the dialog is built from whichever
    // arrives first. The local CSeq continues from the last SUBSCRIBE sent, since a refresh must
    // use a higher number.
    if (!s->dialog) {
        osip_dialog_init_as_uac_with_remote_request(&s->dialog, req, s->last ? CseqNumber(s->last) : 1);
        if (s->did < 0) s->did = NewId(ctx);
    }
    info->did = s->did;
    // Only the leading word is compared, so parameters are ignored: "active;expires=3599" counts
    // as active. A missing header or another word leaves the state unknown.
    std::string state = HeaderValue(req, "subscription-state");
    int ss = EXOSIP_SUBCRSTATE_UNKNOWN;
    if (!strncasecmp(state.c_str(), "active", 6)) ss = EXOSIP_SUBCRSTATE_ACTIVE;
    if (!strncasecmp(state.c_str(), "pending", 7)) ss = EXOSIP_SUBCRSTATE_PENDING;
    if (!strncasecmp(state.c_str(), "terminated", 10)) {
        ss = EXOSIP_SUBCRSTATE_TERMINATED;
        // Both flags matter: clearing active stops refreshes, and ended makes automatic_action
        // skip the subscription altogether, even if a retry was due.
        s->active = false;
        s->ended = true;
    }
    EventImpl* ev = MakeEvent(ctx, EXOSIP_SUBSCRIPTION_NOTIFY, "notify", info->tr->transactionid, s->did, -1,
                              req, nullptr, -1, s->sid, -1);
    if (ev) ev->ss_status = ss;
    Enqueue(ctx, ev);
}

void OnNewRequest(Context* ctx, osip_transaction_t* tr, osip_message_t* req) {
    TrInfo* info = FindTr(ctx, tr->transactionid);
    if (!info) return;
    const int tid = tr->transactionid;
    const std::string method = req->sip_method;
    // For refusals that need no stored call or subscription. A fresh token serves as the tag,
    // since there is no localTag to keep consistent.
    auto reply = [&](int code) {
        osip_message_t* r = BuildResponse(ctx, req, code, RandomToken(ctx, 10), false);
        if (r) SendServerResponse(ctx, info, r);
    };
    // A To tag says that the request belongs to an existing dialog. It is matched to a call, then
    // for NOTIFY or SUBSCRIBE to a subscription, and gets 481 if nothing fits. Requests without
    // the tag may create new state further down.
    if (!TagOf(req->to).empty()) {
        Call* c = nullptr;
        for (auto& kv : ctx->calls)
            if (kv.second.dialog && osip_dialog_match_as_uas(kv.second.dialog, req) == 0) {
                c = &kv.second;
                break;
            }
        if (c) {
            info->kind = Kind::Call;
            info->owner = c->cid;
            info->did = c->did;
            int n = CseqNumber(req);
            // Only a lower number is refused: with remote_cseq at 5, a request numbered 4 gets a
            // 500 while 5 and 6 pass. CANCEL is left out because it repeats the number of the
            // INVITE it cancels and must not move the counter.
            if (method != "CANCEL") {
                // Out of order in-dialog requests are refused (RFC 3261 12.2.2).
                if (c->dialog->remote_cseq > 0 && n < c->dialog->remote_cseq) {
                    reply(SIP_INTERNAL_SERVER_ERROR);
                    return;
                }
                c->dialog->remote_cseq = n;
            }
            // A call that is being ended still accepts the peer's BYE, as both sides may hang up
            // at once. Anything else is told that the call no longer exists.
            if (c->terminated && method != "BYE") {
                reply(SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
                return;
            }
            if (method == "INVITE") {
                ReplaceSdp(&c->remoteSdp, req);
                std::string refresher;
                int se = SessionExpiresOf(req, &refresher);
                if (se > 0) {
                    c->sessionExpires = se;
                    // We are the server of this re-INVITE, so only an explicit "uas" makes us the
                    // refresher. The refresh falls due at half the interval: 1800 seconds give
                    // 900,000 ms.
                    c->weRefresh = refresher == "uas";
                    c->refreshAtMs = AgentNowMs(ctx) + se * 500LL;
                }
                c->lastRefreshMs = AgentNowMs(ctx);
                // Recorded so that CallByTid finds the call by this transaction, and so that
                // ReleaseCall can clear the entry. No final answer is sent here; it comes through
                // AnswerTransaction.
                ctx->inviteTidToCall[tid] = c->cid;
                PushEvent(ctx, EXOSIP_CALL_REINVITE, "re-INVITE", tid, c->did, c->cid, req, nullptr);
                return;
            }
            if (method == "BYE") {
                osip_message_t* r = BuildResponse(ctx, req, SIP_OK, c->localTag, false);
                if (r) SendServerResponse(ctx, info, r);
                // A re-INVITE still open with this dialog ends with it.
                for (auto& kv : ctx->trs) {
                    TrInfo& t = kv.second;
                    if (t.server && !t.finalSent && t.kind == Kind::Call && t.owner == c->cid && t.tr &&
                        t.tr->orig_request && MSG_IS_INVITE(t.tr->orig_request)) {
                        osip_message_t* r487 = BuildResponse(ctx, t.tr->orig_request, SIP_REQUEST_TERMINATED,
                                                             c->localTag, false);
                        if (r487) SendServerResponse(ctx, &t, r487);
                    }
                }
                // The order counts: the BYE and the open INVITEs are answered while the call and
                // its localTag still exist, then the closed event is queued, and ReleaseCall comes
                // last because c is invalid after it.
                c->terminated = true;
                PushEvent(ctx, EXOSIP_CALL_CLOSED, "call closed", tid, c->did, c->cid, req, nullptr);
                ReleaseCall(ctx, c->cid, true);
                return;
            }
            // An UPDATE also counts as a session refresh, so it pushes back the moment at which
            // RunAgentTimers would declare the session expired.
            if (method == "UPDATE") {
                ReplaceSdp(&c->remoteSdp, req);
                c->lastRefreshMs = AgentNowMs(ctx);
            }
            PushEvent(ctx, EXOSIP_CALL_MESSAGE_NEW, method.c_str(), tid, c->did, c->cid, req, nullptr);
            return;
        }
        // Matched by Call-ID and our own tag rather than by dialog, because the subscription may
        // not have a dialog yet when its first NOTIFY arrives.
        if (method == "NOTIFY") {
            for (auto& kv : ctx->subs) {
                Subscription& s = kv.second;
                if (s.callId == (req->call_id->number ? req->call_id->number : "") &&
                    s.localTag == TagOf(req->to)) {
                    OnNotifyForSubscription(ctx, info, req, &s);
                    return;
                }
            }
        }
        if (method == "SUBSCRIBE") {
            for (auto& kv : ctx->insubs) {
                InSubscription& in = kv.second;
                if (in.dialog && osip_dialog_match_as_uas(in.dialog, req) == 0) {
                    info->kind = Kind::InSubscribe;
                    info->owner = in.nid;
                    info->did = in.nid;
                    // A refresh without an Expires header keeps the current length. The end time
                    // is counted anew from now, so 600 seconds move it to now + 600,000 ms.
                    in.expires = ExpiresOf(req, in.expires);
                    in.endMs = AgentNowMs(ctx) + in.expires * 1000LL;
                    PushEvent(ctx, EXOSIP_IN_SUBSCRIPTION_NEW, "SUBSCRIBE", tid, in.nid, -1, req, nullptr, -1,
                              -1, in.nid);
                    return;
                }
            }
        }
        reply(SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
        return;
    }
    if (method == "INVITE") {
        // Unanswered calls are bounded: a flood of INVITEs must not grow without end.
        int ringing = 0;
        // Counts incoming calls that are neither answered nor ended. With 32 of them waiting, the
        // next INVITE gets 503 before a call entry is created; calls we placed and calls in
        // progress don't count.
        for (auto& kv : ctx->calls) ringing += !kv.second.uac && !kv.second.answered && !kv.second.terminated;
        if (ringing >= kMaxRingingCalls) {
            reply(SIP_SERVICE_UNAVAILABLE);
            return;
        }
        Call c;
        c.cid = NewId(ctx);
        c.did = NewId(ctx);
        c.uac = false;
        osip_message_clone(req, &c.invite);
        c.inviteTid = tid;
        c.localTag = RandomToken(ctx, 12);
        // This 101 is never sent. It exists to carry our tag, because the dialog is initialised
        // from a request together with its response, and it is freed once that is done. The same
        // localTag goes into the later answers, so they match this dialog.
        osip_message_t* r = BuildResponse(ctx, req, 101, c.localTag, true);
        if (!r || osip_dialog_init_as_uas(&c.dialog, req, r) != 0) {
            if (r) osip_message_free(r);
            if (c.invite) osip_message_free(c.invite);
            reply(SIP_INTERNAL_SERVER_ERROR);
            return;
        }
        osip_message_free(r);
        c.dialog->remote_cseq = CseqNumber(req);
        ReplaceSdp(&c.remoteSdp, req);
        std::string refresher;
        c.sessionExpires = SessionExpiresOf(req, &refresher);
        c.weRefresh = refresher == "uas";
        info->kind = Kind::Call;
        info->owner = c.cid;
        info->did = c.did;
        // The ids are copied out before the Call goes into the map. From then on the map entry
        // holds the dialog and message pointers, which ReleaseCall frees; the local copy must not
        // free them.
        const int cid = c.cid, did = c.did;
        ctx->calls[cid] = c;
        ctx->inviteTidToCall[tid] = cid;
        // The 100 goes out at once, so the caller stops repeating the INVITE while the application
        // makes up its mind. It carries no tag, since it doesn't establish a dialog.
        osip_message_t* trying = BuildResponse(ctx, req, SIP_TRYING, "", false);
        if (trying) SendServerResponse(ctx, info, trying);
        PushEvent(ctx, EXOSIP_CALL_INVITE, "new call", tid, did, cid, req, nullptr);
        return;
    }
    // The INVITE to cancel is found by comparing the branch of the top Via and then the Call-ID
    // against the server INVITE transactions. A CANCEL without a branch matches nothing and gets
    // 481.
    if (method == "CANCEL") {
        osip_via_t* cv = nullptr;
        osip_generic_param_t* cb = nullptr;
        osip_message_get_via(req, 0, &cv);
        if (cv) osip_via_param_get_byname(cv, const_cast<char*>("branch"), &cb);
        for (auto& kv : ctx->trs) {
            TrInfo& t = kv.second;
            if (!t.server || !t.tr || t.tr->ctx_type != IST || !t.tr->orig_request) continue;
            osip_message_t* inv = t.tr->orig_request;
            osip_via_t* iv = nullptr;
            osip_generic_param_t* ib = nullptr;
            osip_message_get_via(inv, 0, &iv);
            if (iv) osip_via_param_get_byname(iv, const_cast<char*>("branch"), &ib);
            if (!cb || !ib || !cb->gvalue || !ib->gvalue || strcmp(cb->gvalue, ib->gvalue) != 0) continue;
            if (!inv->call_id || !inv->call_id->number || strcmp(inv->call_id->number, req->call_id->number))
                continue;
            Call* c = CallByCid(ctx, t.owner);
            osip_message_t* ok =
                BuildResponse(ctx, req, SIP_OK, c ? c->localTag : RandomToken(ctx, 10), false);
            if (ok) SendServerResponse(ctx, info, ok);
            // The CANCEL itself has been answered with 200 already. The INVITE gets its 487 only
            // if no final answer has gone out; after one, the CANCEL has no further effect and the
            // call goes on.
            if (!t.finalSent && c) {
                osip_message_t* r487 = BuildResponse(ctx, inv, SIP_REQUEST_TERMINATED, c->localTag, false);
                if (r487) SendServerResponse(ctx, &t, r487);
                c->terminated = true;
                PushEvent(ctx, EXOSIP_CALL_CANCELLED, "call cancelled", t.tr->transactionid, c->did, c->cid,
                          inv, nullptr);
                ReleaseCall(ctx, c->cid, true);
            }
            return;
        }
        reply(SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
        return;
    }
    // These methods make sense only within a dialog, and a request without a To tag has none.
    if (method == "BYE" || method == "UPDATE" || method == "PRACK" || method == "ACK") {
        reply(SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
        return;
    }
    if (method == "SUBSCRIBE") {
        InSubscription in;
        in.nid = NewId(ctx);
        osip_message_clone(req, &in.subscribe);
        // Falls back to "o", the compact form of the Event header. The dialog isn't created here
        // but in AnswerTransaction, once the subscription is accepted with a 2xx.
        in.event = HeaderValue(req, "event");
        if (in.event.empty()) in.event = HeaderValue(req, "o");
        in.localTag = RandomToken(ctx, 12);
        in.expires = ExpiresOf(req, 600);
        in.endMs = AgentNowMs(ctx) + in.expires * 1000LL;
        info->kind = Kind::InSubscribe;
        info->owner = in.nid;
        info->did = in.nid;
        const int nid = in.nid;
        ctx->insubs[nid] = in;
        PushEvent(ctx, EXOSIP_IN_SUBSCRIPTION_NEW, "new subscription", tid, nid, -1, req, nullptr, -1, -1,
                  nid);
        return;
    }
    // Whatever is left, such as MESSAGE or OPTIONS, stands alone: it has no owner, and the event's
    // transaction id is what the application needs to answer it.
    info->kind = Kind::Message;
    PushEvent(ctx, EXOSIP_MESSAGE_NEW, method.c_str(), tid, -1, -1, req, nullptr);
}

// ------------------------------------------------------------ answers in

void OnInviteResponse(Context* ctx, osip_transaction_t* tr, osip_message_t* resp, bool again) {
    TrInfo* info = FindTr(ctx, tr->transactionid);
    if (!info || info->kind != Kind::Call) return;
    Call* c = CallByCid(ctx, info->owner);
    if (!c) return;
    const int code = resp->status_code;
    const int tid = tr->transactionid;
    if (info->internal) {   // our own session refresh
        // Refresh answers aren't reported as call answers, so the ACK has to be sent here. A 481
        // or 408 means that the peer has lost the session and the call is ended; other failures
        // leave it running.
        if (code >= 200 && code < 300) {
            if (c->dialog) osip_dialog_update_route_set_as_uac(c->dialog, resp);
            ReplaceSdp(&c->remoteSdp, resp);
            c->lastRefreshMs = AgentNowMs(ctx);
            AckInternally(ctx, c, CseqNumber(tr->orig_request));
        } else if (code == SIP_CALL_TRANSACTION_DOES_NOT_EXIST || code == SIP_REQUEST_TIME_OUT) {
            SendBye(ctx, c);
            PushEvent(ctx, EXOSIP_CALL_CLOSED, "session refresh failed", tid, c->did, c->cid, nullptr, resp);
        }
        return;
    }
    if (code < 200) {
        // A provisional answer with a To tag opens an early dialog, and with it the call gets its
        // did. Without a tag, as in a plain 100, no dialog can be formed yet.
        if (!TagOf(resp->to).empty() && !c->dialog) {
            osip_dialog_init_as_uac(&c->dialog, resp);
            if (c->did < 0) c->did = NewId(ctx);
        }
        c->got1xx = true;
        ReplaceSdp(&c->remoteSdp, resp);
        // call_terminate set cancelDue because it was called before any provisional answer had
        // arrived. This is the first moment at which the CANCEL may go out.
        if (c->cancelDue) SendCancel(ctx, c);
        PushEvent(ctx,
                  code == SIP_RINGING || code == SIP_SESSION_PROGRESS ? EXOSIP_CALL_RINGING
                                                                      : EXOSIP_CALL_PROCEEDING,
                  Reason(resp).c_str(), tid, c->did, c->cid, tr->orig_request, resp);
        return;
    }
    if (code < 300) {
        // A repeated 2xx means that the ACK was lost. The event is raised again, so the
        // application can acknowledge once more, but the dialog, timers and descriptions stay
        // untouched.
        if (again && c->answered) {
            PushEvent(ctx, EXOSIP_CALL_ANSWERED, Reason(resp).c_str(), tid, c->did, c->cid, tr->orig_request,
                      resp);
            return;
        }
        // A 2xx can come from another branch of a forked INVITE than the one that rang. If it fits
        // the early dialog that dialog is confirmed; otherwise it is freed and a new one is built
        // from the answer.
        if (c->dialog && osip_dialog_match_as_uac(c->dialog, resp) == 0) {
            osip_dialog_update_route_set_as_uac(c->dialog, resp);
        } else {
            if (c->dialog) osip_dialog_free(c->dialog);
            c->dialog = nullptr;
            osip_dialog_init_as_uac(&c->dialog, resp);
        }
        if (!c->dialog) return;
        osip_dialog_set_state(c->dialog, DIALOG_CONFIRMED);
        // Later requests take ++local_cseq, so numbering continues from this INVITE: after CSeq 20
        // the next in-dialog request is 21.
        c->dialog->local_cseq = CseqNumber(tr->orig_request);
        if (c->did < 0) c->did = NewId(ctx);
        c->answered = true;
        ReplaceSdp(&c->remoteSdp, resp);
        ctx->inviteTidToCall[tid] = c->cid;
        std::string refresher;
        int se = SessionExpiresOf(resp, &refresher);
        if (se > 0) {
            c->sessionExpires = se;
            // We are the client here, so a 2xx that names no refresher leaves the job to us. On
            // the server side above, an unnamed refresher leaves it to the peer.
            c->weRefresh = refresher != "uas";
            c->refreshAtMs = AgentNowMs(ctx) + se * 500LL;
        }
        c->lastRefreshMs = AgentNowMs(ctx);
        if (c->terminated) {   // hung up while it rang: take the answer and end it
            // The application has already hung up and gets no answered event, so it won't
            // acknowledge. A 2xx still needs an ACK before the BYE.
            AckInternally(ctx, c, CseqNumber(tr->orig_request));
            c->terminated = false;
            SendBye(ctx, c);
            return;
        }
        PushEvent(ctx, EXOSIP_CALL_ANSWERED, Reason(resp).c_str(), tid, c->did, c->cid, tr->orig_request,
                  resp);
        return;
    }
    if ((code == SIP_UNAUTHORIZED || code == SIP_PROXY_AUTHENTICATION_REQUIRED) && !c->terminated) {
        // Nothing is sent from here. retryDue tells automatic_action to repeat the INVITE with
        // credentials, and also keeps OnTransactionKilled from releasing the call when this
        // refused transaction ends. A call already hung up isn't retried.
        StoreChallenges(resp, &c->challenges);
        c->retryDue = !c->challenges.empty() && c->authTries < kMaxAuthTries;
    }
    EventType type =
        ByClass(code, EXOSIP_CALL_PROCEEDING, EXOSIP_CALL_ANSWERED, EXOSIP_CALL_REDIRECTED,
                EXOSIP_CALL_REQUESTFAILURE, EXOSIP_CALL_SERVERFAILURE, EXOSIP_CALL_GLOBALFAILURE);
    PushEvent(ctx, type, Reason(resp).c_str(), tid, c->did, c->cid, tr->orig_request, resp);
}

void OnNonInviteResponse(Context* ctx, osip_transaction_t* tr, osip_message_t* resp) {
    TrInfo* info = FindTr(ctx, tr->transactionid);
    if (!info) return;
    const int code = resp->status_code;
    const int tid = tr->transactionid;
    osip_message_t* req = tr->orig_request;
    const int64_t now = AgentNowMs(ctx);
    switch (info->kind) {
    case Kind::Register: {
        auto it = ctx->regs.find(info->owner);
        if (it == ctx->regs.end() || code < 200) return;
        Registration& r = it->second;
        if (code < 300) {
            // The lifetime is settled in steps: what we asked for, then the response's Expires
            // header, then the expires parameter of our own Contact, which wins over both.
            int asked = ExpiresOf(req, r.expires);
            int granted = ExpiresOf(resp, asked);
            // The registrar lists every binding of the address; ours is the one
            // with our Contact's host and port.
            osip_contact_t* mine = nullptr;
            osip_message_get_contact(req, 0, &mine);
            // Skipped for an unregistration, where asked is 0. Hosts compare without case, and
            // ports compare as text with a missing one read as "", so "host" and "host:5060" count
            // as different bindings.
            for (int i = 0; asked > 0 && mine && mine->url && i < osip_list_size(&resp->contacts); ++i) {
                auto* ct = static_cast<osip_contact_t*>(osip_list_get(&resp->contacts, i));
                if (!ct || !ct->url || !ct->url->host || !mine->url->host ||
                    strcasecmp(ct->url->host, mine->url->host) != 0 ||
                    strcmp(ct->url->port ? ct->url->port : "", mine->url->port ? mine->url->port : "") != 0)
                    continue;
                osip_generic_param_t* e = nullptr;
                if (osip_contact_param_get_byname(ct, const_cast<char*>("expires"), &e) >= 0 && e &&
                    e->gvalue)
                    granted = atoi(e->gvalue);
                break;
            }
            // A granted time of zero or less would give no useful refresh moment, so the requested
            // one stands in. When asked is 0 as well, registered becomes false and no refresh is
            // planned, yet the event still reports success.
            if (granted <= 0) granted = asked;
            r.registered = asked > 0;
            r.authTries = 0;
            // Refresh ahead of expiry: a minute early, or at half time for short ones.
            int64_t lead = granted > 120 ? granted - 60 : granted / 2;
            // Examples: 3600 refreshes after 3540 seconds, 121 after 61, 120 after 60 and 30 after
            // 15. A grant of 1 halves to 0 and is lifted to 1, so the refresh never falls due at
            // once.
            if (lead < 1) lead = 1;
            r.refreshAtMs = asked > 0 ? now + lead * 1000 : 0;
            PushEvent(ctx, EXOSIP_REGISTRATION_SUCCESS, Reason(resp).c_str(), tid, -1, -1, req, resp, r.rid);
            return;
        }
        if (code == SIP_UNAUTHORIZED || code == SIP_PROXY_AUTHENTICATION_REQUIRED) {
            StoreChallenges(resp, &r.challenges);
            r.retryDue = !r.challenges.empty() && r.authTries < kMaxAuthTries;
        } else if (code == SIP_INTERVAL_TOO_BRIEF) {
            int minExpires = atoi(HeaderValue(resp, "min-expires").c_str());
            // Only a raise is taken: with 60 seconds asked and Min-Expires 300, expires becomes
            // 300 and a retry is due. A value not above ours, or of a week or more, changes
            // nothing, so an odd header can't start a pointless repeat.
            if (minExpires > r.expires && minExpires < 86400 * 7) {
                r.expires = minExpires;
                r.retryDue = r.authTries < kMaxAuthTries;
            }
        } else {
            // Clearing registered also stops automatic refreshes. Challenges and 423 don't come
            // through here, so a registration that is being retried keeps its state meanwhile.
            r.registered = false;
        }
        PushEvent(ctx, EXOSIP_REGISTRATION_FAILURE, Reason(resp).c_str(), tid, -1, -1, req, resp, r.rid);
        return;
    }
    case Kind::Call: {
        Call* c = CallByCid(ctx, info->owner);
        // Internal transactions of this kind are our CANCELs, whose outcome shows in the answer to
        // the INVITE instead.
        if (!c || info->internal) return;
        if ((code == SIP_UNAUTHORIZED || code == SIP_PROXY_AUTHENTICATION_REQUIRED))
            StoreChallenges(resp, &c->challenges);
        EventType type = ByClass(code, EXOSIP_CALL_MESSAGE_PROCEEDING, EXOSIP_CALL_MESSAGE_ANSWERED,
                                 EXOSIP_CALL_MESSAGE_REDIRECTED, EXOSIP_CALL_MESSAGE_REQUESTFAILURE,
                                 EXOSIP_CALL_MESSAGE_SERVERFAILURE, EXOSIP_CALL_MESSAGE_GLOBALFAILURE);
        PushEvent(ctx, type, Reason(resp).c_str(), tid, c->did, c->cid, req, resp);
        // A final answer to BYE ends the call whatever its class, for there is nothing left to
        // keep. 401 and 407 are excepted because default_action can repeat the BYE with
        // credentials and needs the call and its dialog for that.
        if (MSG_IS_BYE(req) && code >= 200 && code != SIP_UNAUTHORIZED &&
            code != SIP_PROXY_AUTHENTICATION_REQUIRED)
            ReleaseCall(ctx, c->cid, true);
        return;
    }
    case Kind::Message: {
        EventType type = ByClass(code, EXOSIP_MESSAGE_PROCEEDING, EXOSIP_MESSAGE_ANSWERED,
                                 EXOSIP_MESSAGE_REDIRECTED, EXOSIP_MESSAGE_REQUESTFAILURE,
                                 EXOSIP_MESSAGE_SERVERFAILURE, EXOSIP_MESSAGE_GLOBALFAILURE);
        PushEvent(ctx, type, Reason(resp).c_str(), tid, -1, -1, req, resp);
        return;
    }
    case Kind::Subscribe: {
        auto it = ctx->subs.find(info->owner);
        if (it == ctx->subs.end()) return;
        Subscription& s = it->second;
        if (code >= 200 && code < 300) {
            // The dialog may exist already if a NOTIFY came first; then only its route set and
            // target are brought up to date from the answer.
            if (!s.dialog) osip_dialog_init_as_uac(&s.dialog, resp);
            else osip_dialog_update_route_set_as_uac(s.dialog, resp);
            if (s.dialog) s.dialog->local_cseq = CseqNumber(req);
            if (s.did < 0) s.did = NewId(ctx);
            int asked = ExpiresOf(req, s.expires);
            int granted = ExpiresOf(resp, asked);
            // We asked for zero seconds, so this 2xx confirms the end of the subscription. Setting
            // ended keeps automatic_action away from it for good.
            if (asked == 0) {
                s.ended = true;
                s.active = false;
            } else {
                s.active = true;
                s.authTries = 0;
                int64_t lead = granted > 120 ? granted - 60 : granted / 2;
                s.refreshAtMs = now + (lead < 1 ? 1 : lead) * 1000;
            }
        } else if (code == SIP_UNAUTHORIZED || code == SIP_PROXY_AUTHENTICATION_REQUIRED) {
            StoreChallenges(resp, &s.challenges);
            s.retryDue = !s.challenges.empty() && s.authTries < kMaxAuthTries;
        } else if (code >= 300) {
            // A refusal other than a challenge stops the refreshes. The entry itself stays in
            // ctx->subs, so later lookups still find it.
            s.active = false;
        }
        EventType type = ByClass(code, EXOSIP_SUBSCRIPTION_PROCEEDING, EXOSIP_SUBSCRIPTION_ANSWERED,
                                 EXOSIP_SUBSCRIPTION_REDIRECTED, EXOSIP_SUBSCRIPTION_REQUESTFAILURE,
                                 EXOSIP_SUBSCRIPTION_SERVERFAILURE, EXOSIP_SUBSCRIPTION_GLOBALFAILURE);
        PushEvent(ctx, type, Reason(resp).c_str(), tid, s.did, -1, req, resp, -1, s.sid);
        return;
    }
    case Kind::InSubscribe: {
        EventType type = ByClass(code, EXOSIP_NOTIFICATION_PROCEEDING, EXOSIP_NOTIFICATION_ANSWERED,
                                 EXOSIP_NOTIFICATION_REDIRECTED, EXOSIP_NOTIFICATION_REQUESTFAILURE,
                                 EXOSIP_NOTIFICATION_SERVERFAILURE, EXOSIP_NOTIFICATION_GLOBALFAILURE);
        PushEvent(ctx, type, Reason(resp).c_str(), tid, info->did, -1, req, resp, -1, -1, info->owner);
        return;
    }
    }
}

}   // namespace

// ------------------------------------------------------------ from the core

void OnTransactionMessage(Context* ctx, int type, osip_transaction_t* tr, osip_message_t* sip) {
    // The server types bring new requests, ICT types answers to our INVITEs and NICT types answers
    // to our other requests. A repeated 2xx gets its own flag because it must not set up the
    // dialog a second time. Types not listed are ignored.
    switch (type) {
    case OSIP_IST_INVITE_RECEIVED:
    case OSIP_NIST_REGISTER_RECEIVED:
    case OSIP_NIST_BYE_RECEIVED:
    case OSIP_NIST_OPTIONS_RECEIVED:
    case OSIP_NIST_INFO_RECEIVED:
    case OSIP_NIST_CANCEL_RECEIVED:
    case OSIP_NIST_NOTIFY_RECEIVED:
    case OSIP_NIST_SUBSCRIBE_RECEIVED:
    case OSIP_NIST_UNKNOWN_REQUEST_RECEIVED: OnNewRequest(ctx, tr, sip); break;
    case OSIP_ICT_STATUS_1XX_RECEIVED:
    case OSIP_ICT_STATUS_2XX_RECEIVED:
    case OSIP_ICT_STATUS_3XX_RECEIVED:
    case OSIP_ICT_STATUS_4XX_RECEIVED:
    case OSIP_ICT_STATUS_5XX_RECEIVED:
    case OSIP_ICT_STATUS_6XX_RECEIVED: OnInviteResponse(ctx, tr, sip, false); break;
    case OSIP_ICT_STATUS_2XX_RECEIVED_AGAIN: OnInviteResponse(ctx, tr, sip, true); break;
    case OSIP_NICT_STATUS_1XX_RECEIVED:
    case OSIP_NICT_STATUS_2XX_RECEIVED:
    case OSIP_NICT_STATUS_3XX_RECEIVED:
    case OSIP_NICT_STATUS_4XX_RECEIVED:
    case OSIP_NICT_STATUS_5XX_RECEIVED:
    case OSIP_NICT_STATUS_6XX_RECEIVED: OnNonInviteResponse(ctx, tr, sip); break;
    default: break;
    }
}

void OnTransportError(Context*, osip_transaction_t*) {
    // The transaction ends next and is reported as unanswered then.
}

void OnTransactionKilled(Context* ctx, osip_transaction_t* tr) {
    osip_remove_transaction(ctx->osip, tr);
    // The transaction is parked rather than freed, since the code below still reads its request
    // and last response.
    ctx->dead.push_back(tr);
    auto it = ctx->trs.find(tr->transactionid);
    if (it == ctx->trs.end()) return;
    // Copied because erasing the entry destroys the original, and the kind, owner and flags are
    // still needed below.
    TrInfo info = it->second;
    ctx->trs.erase(it);
    const int tid = tr->transactionid;
    // A transaction that got only provisional answers counts as unanswered. Server transactions
    // and our own internal requests raise no such event.
    const bool unanswered = !tr->last_response || tr->last_response->status_code < 200;
    if (!info.server && unanswered && !info.internal) {
        osip_message_t* req = tr->orig_request;
        switch (info.kind) {
        case Kind::Register:
            PushEvent(ctx, EXOSIP_REGISTRATION_FAILURE, "no answer", tid, -1, -1, req, nullptr, info.owner);
            break;
        case Kind::Call: {
            Call* c = CallByCid(ctx, info.owner);
            if (!c) break;
            if (tr->ctx_type == ICT) {
                // Only the INVITE that stands for the call is reported as an unanswered call. A
                // superseded attempt, or a re-INVITE on an answered call, raises no event here.
                if (tid == c->inviteTid && !c->answered)
                    PushEvent(ctx, EXOSIP_CALL_NOANSWER, "no answer", tid, c->did, c->cid, req, nullptr);
            } else {
                PushEvent(ctx, EXOSIP_CALL_MESSAGE_REQUESTFAILURE, "no answer", tid, c->did, c->cid, req,
                          nullptr);
                // The peer never answered the BYE. Waiting longer would keep the call for ever, so
                // it is released all the same.
                if (req && MSG_IS_BYE(req)) ReleaseCall(ctx, c->cid, true);
            }
            break;
        }
        case Kind::Message:
            PushEvent(ctx, EXOSIP_MESSAGE_REQUESTFAILURE, "no answer", tid, -1, -1, req, nullptr);
            break;
        case Kind::Subscribe:
            PushEvent(ctx, EXOSIP_SUBSCRIPTION_NOANSWER, "no answer", tid, info.did, -1, req, nullptr, -1,
                      info.owner);
            break;
        case Kind::InSubscribe:
            PushEvent(ctx, EXOSIP_NOTIFICATION_NOANSWER, "no answer", tid, info.did, -1, req, nullptr, -1, -1,
                      info.owner);
            break;
        }
    }
    if (info.kind == Kind::Call) {
        Call* c = CallByCid(ctx, info.owner);
        // An INVITE that ended without a dialog ends its call.
        if (c && tid == c->inviteTid && !c->answered && !c->retryDue) ReleaseCall(ctx, c->cid, true);
    }
    // An incoming subscription without a dialog was not accepted with a 2xx, so it goes when its
    // transaction ends. Accepted ones are removed later by RunAgentTimers.
    if (info.kind == Kind::InSubscribe && info.server) {
        auto in = ctx->insubs.find(info.owner);
        if (in != ctx->insubs.end() && !in->second.dialog) {
            if (in->second.subscribe) osip_message_free(in->second.subscribe);
            ctx->insubs.erase(in);
        }
    }
}

// A 2xx to an INVITE whose transaction has ended: a retransmission (RFC 3261 13.2.2.4).
void OnStrayResponse(Context* ctx, osip_message_t* resp) {
    if (resp->status_code < 200 || resp->status_code >= 300 || !resp->cseq->method ||
        strcmp(resp->cseq->method, "INVITE") != 0)
        return;
    for (auto& kv : ctx->calls) {
        Call& c = kv.second;
        if (!c.uac || !c.dialog || !c.answered || osip_dialog_match_as_uac(c.dialog, resp) != 0) continue;
        int n = CseqNumber(resp);
        // The stored ACK is repeated only if it carries the number of this 2xx. For a re-INVITE or
        // a call already ended that is done silently, with no event to the application.
        if (c.lastAck && CseqNumber(c.lastAck) == n && (c.terminated || n != CseqNumber(c.invite))) {
            SendRequestDirect(ctx, c.lastAck);
            return;
        }
        if (c.terminated) return;
        // For the first INVITE of a live call the answered event is raised again instead, with the
        // original transaction id, so the application sends its ACK through call_send_ack.
        if (n == CseqNumber(c.invite))
            PushEvent(ctx, EXOSIP_CALL_ANSWERED, Reason(resp).c_str(), c.inviteTid, c.did, c.cid, c.invite,
                      resp);
        return;
    }
}

void OnAckForTwoHundred(Context* ctx, osip_message_t* ack) {
    for (auto& kv : ctx->calls) {
        Call& c = kv.second;
        if (!c.dialog || osip_dialog_match_as_uas(c.dialog, ack) != 0) continue;
        // Holding pending2xx is the sign that an ACK is still awaited. The first ACK frees it,
        // which stops the repeats in RunAgentTimers and raises one event; a later copy finds it
        // null and is dropped.
        if (!c.pending2xx && !c.answered) return;
        if (c.pending2xx) {
            osip_message_free(c.pending2xx);
            c.pending2xx = nullptr;
        } else {
            return;   // a retransmitted ACK
        }
        // The ACK may carry the SDP answer when our 2xx contained the offer.
        ReplaceSdp(&c.remoteSdp, ack);
        EventImpl* ev = MakeEvent(ctx, EXOSIP_CALL_ACK, "ACK", c.inviteTid, c.did, c.cid, c.invite, nullptr);
        if (ev) osip_message_clone(ack, &ev->ack);
        Enqueue(ctx, ev);
        return;
    }
}

// The answer a request gets when nobody else gave one.
void AnswerDefault(Context* ctx, int tid) {
    // Does nothing if a final answer has already gone out, so it can follow the application's own
    // handling without a second response.
    TrInfo* info = FindTr(ctx, tid);
    if (!info || !info->server || info->finalSent || !info->tr || !info->tr->orig_request) return;
    osip_message_t* req = info->tr->orig_request;
    std::string m = req->sip_method;
    int status = SIP_NOT_IMPLEMENTED;
    if (m == "INVITE") status = SIP_TEMPORARILY_UNAVAILABLE;
    else if (m == "OPTIONS" || m == "INFO" || m == "MESSAGE" || m == "NOTIFY" || m == "UPDATE" ||
             m == "PRACK")
        status = SIP_OK;
    else if (m == "REFER") status = SIP_DECLINE;
    else if (m == "REGISTER") status = SIP_METHOD_NOT_ALLOWED;
    else if (m == "SUBSCRIBE") {
        std::string ev = HeaderValue(req, "event");
        // A refresh inside a dialog is accepted with 200. A new subscription gets 603 if its event
        // starts with "presence", which includes names such as "presence.winfo", and 489 for
        // another package.
        status =
            TagOf(req->to).empty() ? (ev.rfind("presence", 0) == 0 ? SIP_DECLINE : SIP_BAD_EVENT) : SIP_OK;
    }
    AnswerTransaction(ctx, tid, status, nullptr);
}

void RunAgentTimers(Context* ctx, int64_t now) {
    // Calls that got no ACK are collected first and ended after the passes over ctx->calls, by id,
    // so that each is looked up afresh.
    std::vector<int> giveUp;
    for (auto& kv : ctx->calls) {
        Call& c = kv.second;
        // The transaction layer doesn't repeat a 2xx to an INVITE, so it is done here. If the
        // timers run promptly, copies go out at 0.5, 1.5, 3.5, 7.5 and 11.5 seconds, then every 4.
        // The time limit is examined when a repeat falls due.
        if (c.pending2xx && now >= c.next2xxMs) {
            if (now >= c.give2xxUpMs) {
                giveUp.push_back(c.cid);
                continue;
            }
            // A reliable transport delivers the 2xx itself, so no copies are sent there. The clock
            // still runs, because a missing ACK ends the call on those transports too.
            if (ctx->transport == IPPROTO_UDP)
                SendMessage(ctx, c.pending2xx, c.dest2xxHost.c_str(), c.dest2xxPort, c.dest2xxFd);
            c.interval2xx = std::min(c.interval2xx * 2, kT2);
            c.next2xxMs = now + c.interval2xx;
        }
        if (ctx->sessionTimersForce && c.answered && !c.terminated && c.weRefresh && c.sessionExpires > 0 &&
            c.dialog && c.refreshAtMs > 0 && now >= c.refreshAtMs) {
            // Moved on before the request is built, so a failure to build it waits for the next
            // half interval and isn't tried again at the next tick.
            c.refreshAtMs = now + c.sessionExpires * 500LL;
            osip_message_t* inv = BuildInDialog(ctx, c.dialog, "INVITE", ++c.dialog->local_cseq);
            if (!inv) continue;
            SetSdpBody(inv, c.localSdp);
            SetHeader(inv, "Session-Expires",
                      std::to_string(c.sessionExpires) + ";refresher=" + (c.uac ? "uac" : "uas"));
            osip_message_set_supported(inv, "timer");
            if (c.invite) CopyAuthorizations(c.invite, inv);
            // Marked internal, which leads the answer to the branch of OnInviteResponse that
            // acknowledges it without the application.
            c.refreshTid = StartClientTransaction(ctx, inv, Kind::Call, c.cid, c.did, true);
        }
    }
    // The refresher let the session lapse: it is ended (RFC 4028 10).
    for (auto& kv : ctx->calls) {
        Call& c = kv.second;
        if (!ctx->sessionTimersForce || !c.answered || c.terminated || c.weRefresh || c.sessionExpires <= 0 ||
            c.lastRefreshMs <= 0)
            continue;
        // The call is ended a little before the interval is over, by a third of it but at most 32
        // seconds. With 1800 seconds it ends after 1768, with 90 after 60.
        int64_t margin = std::min<int64_t>(32, c.sessionExpires / 3) * 1000;
        if (now <= c.lastRefreshMs + c.sessionExpires * 1000LL - margin) continue;
        PushEvent(ctx, EXOSIP_CALL_CLOSED, "session expired", c.inviteTid, c.did, c.cid, nullptr, nullptr);
        SendBye(ctx, &c);
    }
    // No ACK for our 2xx: the call is ended (RFC 3261 13.3.1.4).
    for (int cid : giveUp) {
        Call* c = CallByCid(ctx, cid);
        if (!c) continue;
        osip_message_free(c->pending2xx);
        c->pending2xx = nullptr;
        PushEvent(ctx, EXOSIP_CALL_CLOSED, "no ACK", c->inviteTid, c->did, c->cid, nullptr, nullptr);
        SendBye(ctx, c);
    }
    for (auto it = ctx->insubs.begin(); it != ctx->insubs.end();) {
        InSubscription& in = it->second;
        bool busy = false;
        // An expired subscription stays for 32 seconds more and for as long as a transaction still
        // names it as owner, so a last NOTIFY can be sent and answered while the entry exists.
        for (auto& t : ctx->trs)
            if (t.second.kind == Kind::InSubscribe && t.second.owner == in.nid) busy = true;
        if (!busy && in.endMs > 0 && now > in.endMs + 32000) {
            if (in.dialog) osip_dialog_free(in.dialog);
            if (in.subscribe) osip_message_free(in.subscribe);
            it = ctx->insubs.erase(it);
        } else {
            ++it;
        }
    }
}

void FreeAll(Context* ctx) {
    std::vector<int> cids;
    // The ids are gathered first because ReleaseCall erases from the map, which would break a loop
    // running over it. No released events are raised here.
    for (auto& kv : ctx->calls) cids.push_back(kv.first);
    for (int cid : cids) ReleaseCall(ctx, cid, false);
    for (auto& kv : ctx->regs)
        if (kv.second.last) osip_message_free(kv.second.last);
    ctx->regs.clear();
    for (auto& kv : ctx->subs) {
        if (kv.second.dialog) osip_dialog_free(kv.second.dialog);
        if (kv.second.last) osip_message_free(kv.second.last);
    }
    ctx->subs.clear();
    for (auto& kv : ctx->insubs) {
        if (kv.second.dialog) osip_dialog_free(kv.second.dialog);
        if (kv.second.subscribe) osip_message_free(kv.second.subscribe);
    }
    ctx->insubs.clear();
}

// ------------------------------------------------------------ answering

namespace {

// Common path for final and provisional answers to a request we received. It takes over the answer
// message: the early returns free it, and otherwise it goes to SendServerResponse, so callers must
// not use it afterwards. A null answer is built here from status. Once a final answer is out,
// further ones are refused, and so are codes outside 101 to 699.
int AnswerTransaction(Context* ctx, int tid, int status, osip_message_t* answer) {
    TrInfo* info = FindTr(ctx, tid);
    if (!info || !info->server || !info->tr || !info->tr->orig_request) {
        if (answer) osip_message_free(answer);
        return OSIP_NOTFOUND;
    }
    if (info->finalSent || status < 101 || status > 699) {
        if (answer) osip_message_free(answer);
        return OSIP_WRONG_STATE;
    }
    osip_message_t* req = info->tr->orig_request;
    Call* c = info->kind == Kind::Call ? CallByCid(ctx, info->owner) : nullptr;
    InSubscription* in = nullptr;
    if (info->kind == Kind::InSubscribe) {
        auto it = ctx->insubs.find(info->owner);
        if (it != ctx->insubs.end()) in = &it->second;
    }
    // Answers within one dialog must carry the same tag, so the stored one is used for a call or
    // subscription. A request that stands alone gets a random tag.
    std::string tag = c ? c->localTag : in ? in->localTag : RandomToken(ctx, 10);
    bool invite = MSG_IS_INVITE(req);
    if (!answer) {
        answer = BuildResponse(ctx, req, status, tag, invite || MSG_IS_SUBSCRIBE(req) || MSG_IS_UPDATE(req));
        if (!answer) return OSIP_NOMEM;
        // A 2xx to SUBSCRIBE has to state how long the subscription lasts.
        if (in && status >= 200 && status < 300)
            osip_message_set_expires(answer, std::to_string(in->expires).c_str());
    }
    if (invite && c && status >= 200 && status < 300) {
        // RFC 4028 9: a UAS that takes part names the interval and the refresher.
        std::string refresher;
        int se = SessionExpiresOf(req, &refresher);
        // Skipped when the application set the header itself; then its text stays and weRefresh
        // keeps its earlier value. If the caller named no refresher the job is given to "uac", the
        // caller.
        if (se > 0 && HeaderValue(answer, "session-expires").empty()) {
            if (refresher.empty()) refresher = "uac";
            SetHeader(answer, "Session-Expires", std::to_string(se) + ";refresher=" + refresher);
            c->weRefresh = refresher == "uas";
            std::string sup = HeaderValue(req, "supported");
            if (sup.find("timer") != std::string::npos) osip_message_set_header(answer, "Require", "timer");
        }
        if (se > 0) {
            c->sessionExpires = se;
            c->refreshAtMs = AgentNowMs(ctx) + se * 500LL;
        }
        c->lastRefreshMs = AgentNowMs(ctx);
        ReplaceSdp(&c->localSdp, answer);
        if (c->dialog) osip_dialog_set_state(c->dialog, DIALOG_CONFIRMED);
        c->answered = true;
        if (c->pending2xx) osip_message_free(c->pending2xx);
        // A clone is kept because the answer itself is handed over below. The destination and
        // socket are stored with it, since the repeats happen after the server transaction may be
        // gone.
        osip_message_clone(answer, &c->pending2xx);
        char* host = nullptr;
        int port = 5060;
        osip_response_get_destination(answer, &host, &port);
        c->dest2xxHost = host ? host : "";
        osip_free(host);
        c->dest2xxPort = port;
        c->dest2xxFd = info->fd;
        c->interval2xx = kT1;
        c->next2xxMs = AgentNowMs(ctx) + kT1;
        // Gives the peer 32 seconds, 64 times 500 ms, to acknowledge before RunAgentTimers ends
        // the call.
        c->give2xxUpMs = AgentNowMs(ctx) + 64 * kT1;
    } else if (invite && c && status >= 300 && tid == c->inviteTid) {
        // Only a refusal of the first INVITE ends the call, and OnTransactionKilled then releases
        // it. Refusing a re-INVITE has another tid and leaves the call as it was.
        c->terminated = true;
    }
    // The dialog is made from the first 2xx, whose tag and contact it needs. Before that
    // insubscription_build_notify finds no dialog and fails; a refresh finds the existing one and
    // keeps it.
    if (in && status >= 200 && status < 300 && !in->dialog) {
        if (osip_dialog_init_as_uas(&in->dialog, req, answer) == 0 && in->dialog)
            in->dialog->remote_cseq = CseqNumber(req);
    }
    return SendServerResponse(ctx, info, answer);
}

}   // namespace

// ------------------------------------------------------------ public: events

int automatic_action(Context* ctx) {
    if (!ctx) return OSIP_BADPARAMETER;
    // The mutex is recursive, which lets default_action call this function while it holds the
    // lock.
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->inited || !ctx->transport) return OSIP_WRONG_STATE;
    const int64_t now = AgentNowMs(ctx);
    for (auto& kv : ctx->regs) {
        Registration& r = kv.second;
        if (!r.last) continue;
        // A REGISTER still waiting for its first response blocks another, so two aren't under way
        // at once for one registration.
        bool busy = r.tid >= 0 && FindTr(ctx, r.tid) && !FindTr(ctx, r.tid)->tr->last_response;
        bool refresh = r.registered && r.refreshAtMs > 0 && now >= r.refreshAtMs;
        if ((!r.retryDue && !refresh) || busy) continue;
        // Only retries count against the limit; a plain refresh doesn't use up an attempt.
        // Clearing the refresh time keeps the same refresh from being started at each call until
        // the answer sets a new one.
        if (r.retryDue) r.authTries++;
        r.retryDue = false;
        r.refreshAtMs = 0;
        osip_message_t* m = nullptr;
        osip_message_clone(r.last, &m);
        SetCseq(m, ++r.cseq, "REGISTER");
        ReplaceVia(ctx, m);
        // An unregistration that was challenged must stay one, so a 0 in the last request is kept.
        // Otherwise r.expires is used, which a 423 may have raised since.
        int expires = ExpiresOf(r.last, r.expires);
        if (expires != 0) expires = r.expires;
        SetHeader(m, "Expires", std::to_string(expires));
        AddCredentials(ctx, m, r.challenges);
        osip_message_free(r.last);
        osip_message_clone(m, &r.last);
        r.tid = StartClientTransaction(ctx, m, Kind::Register, r.rid, -1, false);
    }
    for (auto& kv : ctx->calls) {
        Call& c = kv.second;
        if (!c.retryDue || !c.invite) continue;
        c.retryDue = false;
        c.authTries++;
        osip_message_t* m = nullptr;
        osip_message_clone(c.invite, &m);
        // The repeat is a new request in the same call, so it keeps the Call-ID and From tag but
        // needs a higher CSeq: 20 becomes 21.
        SetCseq(m, CseqNumber(c.invite) + 1, "INVITE");
        ReplaceVia(ctx, m);
        if (!AddCredentials(ctx, m, c.challenges)) {
            osip_message_free(m);
            continue;
        }
        osip_message_free(c.invite);
        osip_message_clone(m, &c.invite);
        // The new transaction has had no provisional answer yet, and call_terminate must not send
        // a CANCEL before one arrives.
        c.got1xx = false;
        // inviteTid now names the new attempt. When the refused transaction ends, its id no longer
        // matches and the call isn't released.
        c.inviteTid = StartClientTransaction(ctx, m, Kind::Call, c.cid, c.did, false);
        ctx->inviteTidToCall[c.inviteTid] = c.cid;
    }
    for (auto& kv : ctx->subs) {
        Subscription& s = kv.second;
        if (s.ended || !s.last) continue;
        bool refresh = s.active && s.dialog && s.refreshAtMs > 0 && now >= s.refreshAtMs;
        if (!s.retryDue && !refresh) continue;
        osip_message_t* m = nullptr;
        if (s.retryDue) {
            s.authTries++;
            s.retryDue = false;
            osip_message_clone(s.last, &m);
            int n = CseqNumber(s.last) + 1;
            // Inside a dialog the number comes from the dialog's counter, so it stays above the
            // earlier requests there. Before a dialog exists, one more than the last SUBSCRIBE is
            // enough.
            if (s.dialog) n = ++s.dialog->local_cseq;
            SetCseq(m, n, "SUBSCRIBE");
            ReplaceVia(ctx, m);
        } else {
            s.refreshAtMs = 0;
            m = BuildInDialog(ctx, s.dialog, "SUBSCRIBE", ++s.dialog->local_cseq);
            if (!m) continue;
            SetHeader(m, "Event", s.event);
            SetHeader(m, "Expires", std::to_string(s.expires));
            if (s.last) CopyAuthorizations(s.last, m);
        }
        AddCredentials(ctx, m, s.challenges);
        // The message just built replaces the old one in s.last, as a clone because the original
        // goes to the transaction. The next repeat then copies its credentials and counts on from
        // its CSeq.
        osip_message_free(s.last);
        osip_message_clone(m, &s.last);
        StartClientTransaction(ctx, m, Kind::Subscribe, s.sid, s.did, false);
    }
    return OSIP_SUCCESS;
}

int default_action(Context* ctx, Event* ev) {
    if (!ctx || !ev) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->inited) return OSIP_WRONG_STATE;
    if (!ev->response || !ev->request) return OSIP_BADPARAMETER;
    int code = ev->response->status_code;
    if (code != SIP_UNAUTHORIZED && code != SIP_PROXY_AUTHENTICATION_REQUIRED) return OSIP_WRONG_STATE;
    if (ev->rid > 0) {
        auto it = ctx->regs.find(ev->rid);
        if (it == ctx->regs.end()) return OSIP_NOTFOUND;
        // Sets the retry without looking at authTries, so an explicit request from the application
        // isn't held to the limit. automatic_action then does the work, together with whatever
        // else is due at that moment.
        it->second.retryDue = true;
        return automatic_action(ctx);
    }
    if (ev->cid > 0 && MSG_IS_INVITE(ev->request)) {
        Call* c = CallByCid(ctx, ev->cid);
        if (!c) return OSIP_NOTFOUND;
        c->retryDue = true;
        return automatic_action(ctx);
    }
    Call* c = ev->cid > 0 ? CallByCid(ctx, ev->cid) : nullptr;
    std::vector<Challenge> ch;
    StoreChallenges(ev->response, &ch);
    if (ch.empty()) return OSIP_NOTFOUND;
    osip_message_t* m = nullptr;
    osip_message_clone(ev->request, &m);
    int n = CseqNumber(ev->request) + 1;
    // In a call the dialog's counter is used, so that later requests stay above this one. Outside
    // a call the number simply goes up by one, 1 to 2.
    if (c && c->dialog) n = ++c->dialog->local_cseq;
    SetCseq(m, n, ev->request->sip_method);
    ReplaceVia(ctx, m);
    // Without credentials for the challenge a repeat would be refused again, so the copy is freed
    // and nothing is sent.
    if (!AddCredentials(ctx, m, ch)) {
        osip_message_free(m);
        return OSIP_NOTFOUND;
    }
    Kind kind = c ? Kind::Call : Kind::Message;
    int tid = StartClientTransaction(ctx, m, kind, c ? c->cid : -1, c ? c->did : -1, false);
    return tid > 0 ? OSIP_SUCCESS : OSIP_UNDEFINED_ERROR;
}

// ------------------------------------------------------------ public: registration

int register_build_initial_register(Context* ctx, const char* from, const char* proxy, const char* contact,
                                    int expires, osip_message_t** reg) {
    if (!ctx || !from || !proxy || !reg) return OSIP_BADPARAMETER;
    *reg = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->inited || !ctx->transport) return OSIP_WRONG_STATE;
    osip_uri_t* uri = nullptr;
    if (osip_uri_init(&uri) != 0) return OSIP_NOMEM;
    if (osip_uri_parse(uri, proxy) != 0 || !uri->host) {
        osip_uri_free(uri);
        return OSIP_SYNTAXERROR;
    }
    Registration r;
    r.rid = NewId(ctx);
    r.from = from;
    r.proxy = proxy;
    r.callId = RandomToken(ctx, 24);
    r.fromTag = RandomToken(ctx, 12);
    r.expires = expires < 0 ? 3600 : expires;
    // The address being registered is both To and From. The request line is replaced afterwards
    // with the registrar from proxy, and the message then owns that parsed URI, which is why it
    // isn't freed on the success path.
    osip_message_t* m = BuildRequest(ctx, "REGISTER", from, from, nullptr, r.fromTag, r.callId, 1);
    if (!m) {
        osip_uri_free(uri);
        return OSIP_SYNTAXERROR;
    }
    osip_uri_free(m->req_uri);
    m->req_uri = nullptr;
    osip_message_set_uri(m, uri);
    ReplaceVia(ctx, m);
    std::string hop;
    int port;
    NextHop(m, &hop, &port);
    if (contact && *contact) osip_message_set_contact(m, contact);
    else osip_message_set_contact(m, ContactFor(ctx, UserOf(from), hop.c_str()).c_str());
    osip_message_set_expires(m, std::to_string(r.expires).c_str());
    r.contact = contact ? contact : "";
    const int rid = r.rid;
    // Stored without a last message. Until register_send_register fills it in, automatic_action
    // skips the entry and register_build_register reports it as not found.
    ctx->regs[rid] = r;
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
    osip_message_t* m = nullptr;
    if (osip_message_clone(r.last, &m) != 0) return OSIP_NOMEM;
    // The number is used up even if the caller drops the message. A gap does no harm, whereas
    // reusing a number would.
    SetCseq(m, ++r.cseq, "REGISTER");
    ReplaceVia(ctx, m);
    if (expires < 0) expires = r.expires;
    SetHeader(m, "Expires", std::to_string(expires));
    // A value of 0 ends the binding but isn't stored, so a later register with a negative value
    // asks for the former length again.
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
    if (it == ctx->regs.end() || !reg || !ctx->transport) {
        if (reg) osip_message_free(reg);
        return OSIP_NOTFOUND;
    }
    Registration& r = it->second;
    // Taken from the message itself, so that the next ++r.cseq is above whatever was really sent.
    // An automatic refresh or retry still marked is cancelled, since this request replaces it.
    r.cseq = CseqNumber(reg);
    int expires = ExpiresOf(reg, r.expires);
    if (expires > 0) r.expires = expires;
    r.retryDue = false;
    r.refreshAtMs = 0;
    if (r.last) osip_message_free(r.last);
    osip_message_clone(reg, &r.last);
    r.tid = StartClientTransaction(ctx, reg, Kind::Register, rid, -1, false);
    return r.tid > 0 ? OSIP_SUCCESS : OSIP_UNDEFINED_ERROR;
}

// Forgets the registration locally and sends nothing. To remove the binding at the registrar, a
// REGISTER with expires 0 has to be sent first.
int register_remove(Context* ctx, int rid) {
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    auto it = ctx->regs.find(rid);
    if (it == ctx->regs.end()) return OSIP_NOTFOUND;
    if (it->second.last) osip_message_free(it->second.last);
    ctx->regs.erase(it);
    return OSIP_SUCCESS;
}

// ------------------------------------------------------------ public: calls

int call_build_initial_invite(Context* ctx, osip_message_t** invite, const char* to, const char* from,
                              const char* route, const char* subject) {
    if (!ctx || !invite) return OSIP_BADPARAMETER;
    *invite = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->inited || !ctx->transport) return OSIP_WRONG_STATE;
    osip_message_t* m =
        BuildRequest(ctx, "INVITE", to, from, route, RandomToken(ctx, 12), RandomToken(ctx, 24), 20);
    if (!m) return OSIP_SYNTAXERROR;
    std::string hop;
    int port;
    NextHop(m, &hop, &port);
    osip_message_set_contact(m, ContactFor(ctx, UserOf(from), hop.c_str()).c_str());
    if (subject && *subject) osip_message_set_header(m, "Subject", OneLine(subject).c_str());
    *invite = m;
    return OSIP_SUCCESS;
}

// Takes over the message and returns the new call id. The clone in c.invite stays with the call,
// because the original goes to the transaction and the call later needs it for CANCEL, credentials
// and retries.
int call_send_initial_invite(Context* ctx, osip_message_t* invite) {
    if (!ctx || !invite) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->transport || !MSG_IS_INVITE(invite)) {
        osip_message_free(invite);
        return OSIP_WRONG_STATE;
    }
    Call c;
    c.cid = NewId(ctx);
    c.uac = true;
    osip_message_clone(invite, &c.invite);
    c.localTag = TagOf(invite->from);
    ReplaceSdp(&c.localSdp, invite);
    const int cid = c.cid;
    ctx->calls[cid] = c;
    int tid = StartClientTransaction(ctx, invite, Kind::Call, cid, -1, false);
    // The entry was made before the transaction so that it has an owner from the start. If
    // starting fails, the entry is taken back without an event, as the caller learns of it from
    // the return value.
    if (tid <= 0) {
        ReleaseCall(ctx, cid, false);
        return OSIP_UNDEFINED_ERROR;
    }
    ctx->calls[cid].inviteTid = tid;
    ctx->inviteTidToCall[tid] = cid;
    return cid;
}

int call_build_answer(Context* ctx, int tid, int status, osip_message_t** answer) {
    if (!ctx || !answer) return OSIP_BADPARAMETER;
    *answer = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    TrInfo* info = FindTr(ctx, tid);
    if (!info || !info->server || !info->tr || !info->tr->orig_request) return OSIP_NOTFOUND;
    if (info->finalSent) return OSIP_WRONG_STATE;
    if (status < 101 || status > 699) return OSIP_BADPARAMETER;
    Call* c = info->kind == Kind::Call ? CallByCid(ctx, info->owner) : nullptr;
    osip_message_t* req = info->tr->orig_request;
    *answer = BuildResponse(ctx, req, status, c ? c->localTag : RandomToken(ctx, 10),
                            MSG_IS_INVITE(req) || MSG_IS_UPDATE(req));
    return *answer ? OSIP_SUCCESS : OSIP_NOMEM;
}

int call_send_answer(Context* ctx, int tid, int status, osip_message_t* answer) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    // The status inside a supplied message wins over the parameter, so the checks and call state
    // follow what is really sent.
    if (answer) status = answer->status_code;
    return AnswerTransaction(ctx, tid, status, answer);
}

int call_build_ack(Context* ctx, int tid, osip_message_t** ack) {
    if (!ctx || !ack) return OSIP_BADPARAMETER;
    *ack = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Call* c = CallByTid(ctx, tid);
    if (!c || !c->dialog || !c->answered || !c->invite) return OSIP_NOTFOUND;
    // The ACK must repeat the number of the INVITE it acknowledges. For a re-INVITE this differs
    // from the first one, so a number recorded for this transaction takes precedence.
    int cseq = CseqNumber(c->invite);
    auto known = ctx->inviteTidCseq.find(tid);
    if (known != ctx->inviteTidCseq.end()) cseq = known->second;
    osip_message_t* m = BuildInDialog(ctx, c->dialog, "ACK", cseq);
    if (!m) return OSIP_NOMEM;
    CopyAuthorizations(c->invite, m);
    *ack = m;
    return OSIP_SUCCESS;
}

int call_send_ack(Context* ctx, int tid, osip_message_t* ack) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Call* c = CallByTid(ctx, tid);
    if (!c) {
        if (ack) osip_message_free(ack);
        return OSIP_NOTFOUND;
    }
    // A null ack is built here, with the lock taken a second time. The message is kept in lastAck
    // after sending, so the caller must not free it.
    if (!ack && call_build_ack(ctx, tid, &ack) != OSIP_SUCCESS) return OSIP_NOTFOUND;
    ReplaceSdp(&c->localSdp, ack);
    int r = SendRequestDirect(ctx, ack);
    if (c->lastAck) osip_message_free(c->lastAck);
    c->lastAck = ack;
    return r == 0 ? OSIP_SUCCESS : OSIP_NO_NETWORK;
}

int call_build_request(Context* ctx, int did, const char* method, osip_message_t** request) {
    if (!ctx || !method || !request) return OSIP_BADPARAMETER;
    *request = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Call* c = CallByDid(ctx, did);
    if (!c || !c->dialog || c->terminated) return OSIP_NOTFOUND;
    // ACK has its own functions, while CANCEL and BYE go through call_terminate, which also
    // updates the state of the call.
    if (!strcmp(method, "ACK") || !strcmp(method, "CANCEL") || !strcmp(method, "BYE"))
        return OSIP_BADPARAMETER;
    *request = BuildInDialog(ctx, c->dialog, method, ++c->dialog->local_cseq);
    return *request ? OSIP_SUCCESS : OSIP_NOMEM;
}

int call_send_request(Context* ctx, int did, osip_message_t* request) {
    if (!ctx || !request) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Call* c = CallByDid(ctx, did);
    if (!c) {
        osip_message_free(request);
        return OSIP_NOTFOUND;
    }
    if (MSG_IS_INVITE(request)) ReplaceSdp(&c->localSdp, request);
    int tid = StartClientTransaction(ctx, request, Kind::Call, c->cid, c->did, false);
    if (tid > 0 && MSG_IS_INVITE(request)) ctx->inviteTidToCall[tid] = c->cid;
    return tid;
}

int call_terminate(Context* ctx, int cid, int did) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    // The cid is tried first and the did is used if that finds nothing, so either may be given
    // alone.
    Call* c = cid > 0 ? CallByCid(ctx, cid) : nullptr;
    if (!c) c = CallByDid(ctx, did);
    if (!c) return OSIP_NOTFOUND;
    if (c->terminated) return OSIP_WRONG_STATE;
    if (c->answered) return SendBye(ctx, c);
    if (c->uac) {
        c->terminated = true;
        // Hanging up takes one of four ways: BYE if answered, CANCEL if the other side has
        // reacted, a delayed CANCEL if not, and 603 for an incoming call that still rings.
        if (c->got1xx) return SendCancel(ctx, c);
        c->cancelDue = true;   // CANCEL waits for the first provisional answer (RFC 3261 9.1)
        return OSIP_SUCCESS;
    }
    int r = AnswerTransaction(ctx, c->inviteTid, SIP_DECLINE, nullptr);
    c->terminated = true;
    return r;
}

// ------------------------------------------------------------ public: outside calls

int message_build_request(Context* ctx, osip_message_t** message, const char* method, const char* to,
                          const char* from, const char* route) {
    if (!ctx || !message || !method) return OSIP_BADPARAMETER;
    *message = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->transport) return OSIP_WRONG_STATE;
    // These methods need stored state, or belong to a transaction that exists already, so a
    // stand-alone message can't carry them.
    if (!strcmp(method, "INVITE") || !strcmp(method, "ACK") || !strcmp(method, "CANCEL") ||
        !strcmp(method, "SUBSCRIBE") || !strcmp(method, "REGISTER"))
        return OSIP_BADPARAMETER;
    *message = BuildRequest(ctx, method, to, from, route, RandomToken(ctx, 12), RandomToken(ctx, 24), 1);
    return *message ? OSIP_SUCCESS : OSIP_SYNTAXERROR;
}

int message_send_request(Context* ctx, osip_message_t* message) {
    if (!ctx || !message) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->transport) {
        osip_message_free(message);
        return OSIP_WRONG_STATE;
    }
    // Returns the transaction id, by which the application can match the later answer event. No
    // owner is stored, so the answer event carries the request and response but no call.
    return StartClientTransaction(ctx, message, Kind::Message, -1, -1, false);
}

int message_build_answer(Context* ctx, int tid, int status, osip_message_t** answer) {
    if (!ctx || !answer) return OSIP_BADPARAMETER;
    *answer = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    TrInfo* info = FindTr(ctx, tid);
    if (!info || !info->server || !info->tr || !info->tr->orig_request) return OSIP_NOTFOUND;
    if (info->finalSent) return OSIP_WRONG_STATE;
    *answer = BuildResponse(ctx, info->tr->orig_request, status, RandomToken(ctx, 10), false);
    return *answer ? OSIP_SUCCESS : OSIP_NOMEM;
}

int message_send_answer(Context* ctx, int tid, int status, osip_message_t* answer) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (answer) status = answer->status_code;
    return AnswerTransaction(ctx, tid, status, answer);
}

// ------------------------------------------------------------ public: subscriptions

int subscription_build_initial_subscribe(Context* ctx, osip_message_t** subscribe, const char* to,
                                         const char* from, const char* route, const char* event,
                                         int expires) {
    if (!ctx || !subscribe || !event || !*event) return OSIP_BADPARAMETER;
    *subscribe = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->transport) return OSIP_WRONG_STATE;
    osip_message_t* m =
        BuildRequest(ctx, "SUBSCRIBE", to, from, route, RandomToken(ctx, 12), RandomToken(ctx, 24), 1);
    if (!m) return OSIP_SYNTAXERROR;
    std::string hop;
    int port;
    NextHop(m, &hop, &port);
    osip_message_set_contact(m, ContactFor(ctx, UserOf(from), hop.c_str()).c_str());
    osip_message_set_header(m, "Event", OneLine(event).c_str());
    // A negative value means "not given" and becomes 600 seconds, the same default that is used
    // for an incoming SUBSCRIBE.
    osip_message_set_expires(m, std::to_string(expires < 0 ? 600 : expires).c_str());
    *subscribe = m;
    return OSIP_SUCCESS;
}

int subscription_send_initial_request(Context* ctx, osip_message_t* subscribe) {
    if (!ctx || !subscribe) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->transport || !subscribe->call_id || !subscribe->call_id->number) {
        osip_message_free(subscribe);
        return OSIP_WRONG_STATE;
    }
    Subscription s;
    s.sid = NewId(ctx);
    s.event = HeaderValue(subscribe, "event");
    s.localTag = TagOf(subscribe->from);
    // The Call-ID and our From tag are kept because they identify a NOTIFY that arrives before the
    // dialog exists, so a message without a Call-ID is refused above.
    s.callId = subscribe->call_id->number;
    s.expires = ExpiresOf(subscribe, 600);
    osip_message_clone(subscribe, &s.last);
    const int sid = s.sid;
    ctx->subs[sid] = s;
    int tid = StartClientTransaction(ctx, subscribe, Kind::Subscribe, sid, -1, false);
    return tid > 0 ? sid : OSIP_UNDEFINED_ERROR;
}

int subscription_build_refresh_request(Context* ctx, int did, osip_message_t** sub) {
    if (!ctx || !sub) return OSIP_BADPARAMETER;
    *sub = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Subscription* s = SubByDid(ctx, did);
    if (!s || !s->dialog) return OSIP_NOTFOUND;
    // No Expires header is set here; subscription_send_refresh_request adds the stored length if
    // the caller leaves it out. Setting it to 0 on the message ends the subscription.
    osip_message_t* m = BuildInDialog(ctx, s->dialog, "SUBSCRIBE", ++s->dialog->local_cseq);
    if (!m) return OSIP_NOMEM;
    osip_message_set_header(m, "Event", s->event.c_str());
    if (s->last) CopyAuthorizations(s->last, m);
    *sub = m;
    return OSIP_SUCCESS;
}

int subscription_send_refresh_request(Context* ctx, int did, osip_message_t* sub) {
    if (!ctx || !sub) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Subscription* s = SubByDid(ctx, did);
    if (!s) {
        osip_message_free(sub);
        return OSIP_NOTFOUND;
    }
    if (HeaderValue(sub, "expires").empty())
        osip_message_set_expires(sub, std::to_string(s->expires).c_str());
    int e = ExpiresOf(sub, s->expires);
    // For an ending subscription the automatic refresh is cancelled, or it could fall due before
    // the answer and renew what is being ended.
    if (e == 0) s->refreshAtMs = 0;
    else s->expires = e;
    if (s->last) osip_message_free(s->last);
    osip_message_clone(sub, &s->last);
    int tid = StartClientTransaction(ctx, sub, Kind::Subscribe, s->sid, s->did, false);
    return tid > 0 ? OSIP_SUCCESS : OSIP_UNDEFINED_ERROR;
}

int insubscription_build_answer(Context* ctx, int tid, int status, osip_message_t** answer) {
    if (!ctx || !answer) return OSIP_BADPARAMETER;
    *answer = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    TrInfo* info = FindTr(ctx, tid);
    if (!info || !info->server || info->kind != Kind::InSubscribe || !info->tr) return OSIP_NOTFOUND;
    if (info->finalSent) return OSIP_WRONG_STATE;
    auto it = ctx->insubs.find(info->owner);
    if (it == ctx->insubs.end()) return OSIP_NOTFOUND;
    *answer = BuildResponse(ctx, info->tr->orig_request, status, it->second.localTag, true);
    if (*answer && status >= 200 && status < 300)
        osip_message_set_expires(*answer, std::to_string(it->second.expires).c_str());
    return *answer ? OSIP_SUCCESS : OSIP_NOMEM;
}

int insubscription_send_answer(Context* ctx, int tid, int status, osip_message_t* answer) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (answer) status = answer->status_code;
    return AnswerTransaction(ctx, tid, status, answer);
}

int insubscription_build_notify(Context* ctx, int did, int subscription_status, int subscription_reason,
                                osip_message_t** notify) {
    if (!ctx || !notify) return OSIP_BADPARAMETER;
    *notify = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    // For incoming subscriptions the did given to the application is the subscription's own id,
    // nid, so it serves directly as the key here.
    auto it = ctx->insubs.find(did);
    if (it == ctx->insubs.end() || !it->second.dialog) return OSIP_NOTFOUND;
    InSubscription& in = it->second;
    osip_message_t* m = BuildInDialog(ctx, in.dialog, "NOTIFY", ++in.dialog->local_cseq);
    if (!m) return OSIP_NOMEM;
    osip_message_set_header(m, "Event", in.event.c_str());
    // Whole seconds, rounded down: 59,900 ms left are announced as 59. Once nothing is left an
    // active subscription is reported as terminated, whatever the caller asked for, while a
    // pending one stays pending with 0.
    int64_t left = (in.endMs - AgentNowMs(ctx)) / 1000;
    if (left < 0) left = 0;
    std::string state;
    static const char* reasons[] = {"deactivated", "probation", "rejected",
                                    "timeout",     "giveup",    "noresource"};
    if (subscription_status == EXOSIP_SUBCRSTATE_PENDING) state = "pending;expires=" + std::to_string(left);
    else if (subscription_status == EXOSIP_SUBCRSTATE_TERMINATED || left == 0) {
        state = "terminated";
        // subscription_reason is an index into the table, so 3 gives "timeout". A value outside 0
        // to 5 leaves the reason out, and the order of the entries is part of the interface.
        if (subscription_reason >= 0 && subscription_reason < 6)
            state += std::string(";reason=") + reasons[subscription_reason];
    } else state = "active;expires=" + std::to_string(left);
    osip_message_set_header(m, "Subscription-State", state.c_str());
    *notify = m;
    return OSIP_SUCCESS;
}

int insubscription_send_request(Context* ctx, int did, osip_message_t* notify) {
    if (!ctx || !notify) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    auto it = ctx->insubs.find(did);
    if (it == ctx->insubs.end()) {
        osip_message_free(notify);
        return OSIP_NOTFOUND;
    }
    int tid = StartClientTransaction(ctx, notify, Kind::InSubscribe, did, did, false);
    return tid > 0 ? tid : OSIP_UNDEFINED_ERROR;
}

// ------------------------------------------------------------ public: media descriptions

sdp_message_t* get_remote_sdp(Context* ctx, int did) {
    if (!ctx) return nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Call* c = CallByDid(ctx, did);
    sdp_message_t* out = nullptr;
    // Returns a clone that the caller must free with sdp_message_free. The stored description can
    // be replaced or freed as soon as the lock is released, so a pointer to it would not last.
    if (c && c->remoteSdp) sdp_message_clone(c->remoteSdp, &out);
    return out;
}

sdp_message_t* get_local_sdp(Context* ctx, int did) {
    if (!ctx) return nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Call* c = CallByDid(ctx, did);
    sdp_message_t* out = nullptr;
    if (c && c->localSdp) sdp_message_clone(c->localSdp, &out);
    return out;
}

namespace {

// Returns the first media section of the given type, compared without case, or null. The pointer
// lies inside sdp and lives only as long as it does.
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
    // A connection line within the media section overrides the one for the whole session, which is
    // the fallback. If the medium is missing the result is null, even when a session line exists.
    if (osip_list_size(&m->c_connections) > 0)
        return static_cast<sdp_connection_t*>(osip_list_get(&m->c_connections, 0));
    return sdp->c_connection;
}

}   // namespace

sdp_connection_t* get_audio_connection(sdp_message_t* sdp) { return ConnectionOf(sdp, "audio"); }
sdp_media_t* get_audio_media(sdp_message_t* sdp) { return MediaOf(sdp, "audio"); }
sdp_connection_t* get_video_connection(sdp_message_t* sdp) { return ConnectionOf(sdp, "video"); }
sdp_media_t* get_video_media(sdp_message_t* sdp) { return MediaOf(sdp, "video"); }
sdp_message_t* get_sdp_info(osip_message_t* message) { return SdpOfMessage(message); }

}   // namespace sipua
