// Subscriptions both ways (SUBSCRIBE, NOTIFY; RFC 6665) and the requests
// outside calls (OPTIONS, MESSAGE, INFO, PUBLISH and the rest).

#include <cstring>

#include "sip/ua/ua_core.h"

namespace sipua {

namespace {

// Tracks subscriptions in both directions and reports requests outside calls as events. An
// outgoing one sits in ctx->subs: the first 2xx or NOTIFY, whichever comes sooner, makes its
// dialog, and RefreshSubscriptions renews it until it has ended. An incoming one sits in
// ctx->insubs: HandleSubscribe stores it, a 2xx answer gives it the dialog that NOTIFYs need, and
// ExpireInSubscriptions drops it some time after its end. On the incoming side the nid also serves
// as the did. Public functions lock ctx->mu; the handlers and timed passes take no lock
// themselves.
void OnNotifyForSubscription(Context* ctx, TrInfo* info, osip_message_t* req, Subscription* s) {
    info->kind = Kind::Subscribe;
    info->owner = s->sid;
    if (!s->dialog) {
        osip_dialog_t* d = nullptr;
        // The NOTIFY has overtaken the 2xx, so the dialog is made from it. It starts at the CSeq
        // of the SUBSCRIBE sent last, so that the next request in the dialog goes above it.
        osip_dialog_init_as_uac_with_remote_request(&d, req, s->last ? CseqNumber(s->last.get()) : 1);
        s->dialog.reset(d);
        if (s->did < 0) s->did = NewId(ctx);
    }
    info->did = s->did;
    std::string state = HeaderValue(req, "subscription-state");
    int ss = EXOSIP_SUBCRSTATE_UNKNOWN;
    // Only the start is compared, since parameters may follow, as in "active;expires=300". A state
    // that matches none of the three is reported as unknown.
    if (!strncasecmp(state.c_str(), "active", 6)) ss = EXOSIP_SUBCRSTATE_ACTIVE;
    if (!strncasecmp(state.c_str(), "pending", 7)) ss = EXOSIP_SUBCRSTATE_PENDING;
    if (!strncasecmp(state.c_str(), "terminated", 10)) {
        ss = EXOSIP_SUBCRSTATE_TERMINATED;
        s->active = false;
        // ended shuts the entry out of RefreshSubscriptions for good, even with a refresh time or
        // a retry still set.
        s->ended = true;
    }
    EventImpl* ev = MakeEvent(ctx, EXOSIP_SUBSCRIPTION_NOTIFY, "notify", info->tr->transactionid, s->did, -1,
                              req, nullptr, -1, s->sid, -1);
    if (ev) ev->ss_status = ss;
    Enqueue(ctx, ev);
}

void ReportMessage(const RequestIn& in) {
    in.info->kind = Kind::Message;
    // No answer is sent here. The event carries the tid, which message_build_answer and
    // message_send_answer take.
    PushEvent(in.ctx, EXOSIP_MESSAGE_NEW, in.req->sip_method, in.tid, -1, -1, in.req, nullptr);
}

}   // namespace

// A NOTIFY with a To tag must belong to a call or to one of our subscriptions, or it gets a 481.
// Without a tag it is reported like any other message outside a call.
void HandleNotify(const RequestIn& in) {
    if (in.call) return ReportInCall(in);
    if (!in.inDialog) return ReportMessage(in);
    Subscription* s = SubOfNotify(in.ctx, in.req);
    if (!s) return Reply(in, SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
    OnNotifyForSubscription(in.ctx, in.info, in.req, s);
}

void HandleSubscribe(const RequestIn& in) {
    if (in.call) return ReportInCall(in);
    Context* ctx = in.ctx;
    osip_message_t* req = in.req;
    TrInfo* info = in.info;
    if (in.inDialog) {
        InSubscription* known = InSubOfRequest(ctx, req);
        if (!known) return Reply(in, SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
        info->kind = Kind::InSubscribe;
        info->owner = known->nid;
        info->did = known->nid;
        // A refresh without Expires keeps the interval agreed before.
        known->expires = ExpiresOf(req, known->expires);
        // Expires 0 puts the end at now, so the next NOTIFY that isn't pending says terminated.
        // The LL keeps the product in 64 bits; as a 32-bit int it would overflow from 2147484 s.
        known->endMs = AgentNowMs(ctx) + known->expires * 1000LL;
        PushEvent(ctx, EXOSIP_IN_SUBSCRIPTION_NEW, "SUBSCRIBE", in.tid, known->nid, -1, req, nullptr, -1, -1,
                  known->nid);
        return;
    }
    InSubscription sub;
    sub.nid = NewId(ctx);
    sub.subscribe = CloneMessage(req);
    sub.event = HeaderValue(req, "event");
    // "o" is the compact form of the Event header.
    if (sub.event.empty()) sub.event = HeaderValue(req, "o");
    // Kept with the entry because insubscription_build_answer puts the same tag in each answer to
    // this SUBSCRIBE, and the dialog is known by it.
    sub.localTag = RandomToken(ctx, 12);
    sub.expires = ExpiresOf(req, 600);
    sub.endMs = AgentNowMs(ctx) + sub.expires * 1000LL;
    info->kind = Kind::InSubscribe;
    // Ties the transaction to the entry: insubscription_build_answer finds the entry by it, and
    // ExpireInSubscriptions spares the entry while the transaction lives.
    info->owner = sub.nid;
    info->did = sub.nid;
    const int nid = sub.nid;
    ctx->insubs[nid] = std::move(sub);
    PushEvent(ctx, EXOSIP_IN_SUBSCRIPTION_NEW, "new subscription", in.tid, nid, -1, req, nullptr, -1, -1,
              nid);
}

void HandleOther(const RequestIn& in) {
    if (in.call) return ReportInCall(in);
    // A To tag that leads to no call means a dialog unknown here, hence the 481.
    if (in.inDialog) return Reply(in, SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
    ReportMessage(in);
}

void OnMessageResponse(Context* ctx, osip_transaction_t* tr, osip_message_t* resp) {
    const int code = resp->status_code;
    const int tid = tr->transactionid;
    osip_message_t* req = tr->orig_request;
    EventType type =
        ByClass(code, EXOSIP_MESSAGE_PROCEEDING, EXOSIP_MESSAGE_ANSWERED, EXOSIP_MESSAGE_REDIRECTED,
                EXOSIP_MESSAGE_REQUESTFAILURE, EXOSIP_MESSAGE_SERVERFAILURE, EXOSIP_MESSAGE_GLOBALFAILURE);
    // There is no entry to update for these requests, so a 401 or 407 is only reported here, not
    // marked for a retry.
    PushEvent(ctx, type, Reason(resp).c_str(), tid, -1, -1, req, resp);
}

void OnSubscribeResponse(Context* ctx, TrInfo* info, osip_transaction_t* tr, osip_message_t* resp) {
    const int code = resp->status_code;
    const int tid = tr->transactionid;
    osip_message_t* req = tr->orig_request;
    const int64_t now = AgentNowMs(ctx);
    auto it = ctx->subs.find(info->owner);
    if (it == ctx->subs.end()) return;
    Subscription& s = it->second;
    if (code >= 200 && code < 300) {
        if (!s.dialog) {
            osip_dialog_t* d = nullptr;
            osip_dialog_init_as_uac(&d, resp);
            s.dialog.reset(d);
        } else {
            // The dialog is already there, from an early NOTIFY or an earlier 2xx, and is kept;
            // only its route set follows the answer.
            osip_dialog_update_route_set_as_uac(s.dialog.get(), resp);
        }
        // Brings the counter to the SUBSCRIBE just answered, so that the next ++ yields a higher
        // number than the one the notifier has seen.
        if (s.dialog) s.dialog->local_cseq = CseqNumber(req);
        if (s.did < 0) s.did = NewId(ctx);
        int asked = ExpiresOf(req, s.expires);
        int granted = ExpiresOf(resp, asked);
        // The SUBSCRIBE with Expires 0 was our own wish to end, so its 2xx closes the entry
        // instead of planning a refresh.
        if (asked == 0) {
            s.ended = true;
            s.active = false;
        } else {
            s.active = true;
            s.authTries = 0;
            int64_t lead = granted > 120 ? granted - 60 : granted / 2;
            // 600 s granted gives a refresh after 540 s, 90 s after 45 s, and 1 s or less after
            // one second.
            s.refreshAtMs = now + (lead < 1 ? 1 : lead) * 1000;
        }
    } else if (code == SIP_UNAUTHORIZED || code == SIP_PROXY_AUTHENTICATION_REQUIRED) {
        StoreChallenges(resp, &s.challenges);
        // RefreshSubscriptions sends the retry. The failure event below goes out all the same, so
        // the application sees the challenge even when a retry follows.
        s.retryDue = !s.challenges.empty() && s.authTries < kMaxAuthTries;
    } else if (code >= 300) {
        // Stops the refreshes but keeps the entry, so the event can still name it and a new
        // SUBSCRIBE can be sent on its dialog if it has one.
        s.active = false;
    }
    EventType type = ByClass(code, EXOSIP_SUBSCRIPTION_PROCEEDING, EXOSIP_SUBSCRIPTION_ANSWERED,
                             EXOSIP_SUBSCRIPTION_REDIRECTED, EXOSIP_SUBSCRIPTION_REQUESTFAILURE,
                             EXOSIP_SUBSCRIPTION_SERVERFAILURE, EXOSIP_SUBSCRIPTION_GLOBALFAILURE);
    PushEvent(ctx, type, Reason(resp).c_str(), tid, s.did, -1, req, resp, -1, s.sid);
}

void OnNotifyResponse(Context* ctx, TrInfo* info, osip_transaction_t* tr, osip_message_t* resp) {
    const int code = resp->status_code;
    const int tid = tr->transactionid;
    osip_message_t* req = tr->orig_request;
    EventType type = ByClass(code, EXOSIP_NOTIFICATION_PROCEEDING, EXOSIP_NOTIFICATION_ANSWERED,
                             EXOSIP_NOTIFICATION_REDIRECTED, EXOSIP_NOTIFICATION_REQUESTFAILURE,
                             EXOSIP_NOTIFICATION_SERVERFAILURE, EXOSIP_NOTIFICATION_GLOBALFAILURE);
    PushEvent(ctx, type, Reason(resp).c_str(), tid, info->did, -1, req, resp, -1, -1, info->owner);
}

// A 2xx to a SUBSCRIBE makes the dialog the NOTIFYs go in.
void OnInSubscriptionAnswered(Context*, InSubscription* in, osip_message_t* req, osip_message_t* answer,
                              int status) {
    // Only the first 2xx makes the dialog. Answers to refreshes find it in place and must not
    // replace it, or the NOTIFY counter would start over.
    if (status < 200 || status >= 300 || in->dialog) return;
    osip_dialog_t* d = nullptr;
    if (osip_dialog_init_as_uas(&d, req, answer) == 0 && d) {
        in->dialog.reset(d);
        in->dialog->remote_cseq = CseqNumber(req);
    }
}

// A SUBSCRIBE that ended without making a dialog leaves nothing behind.
void OnInSubscribeTransactionEnded(Context* ctx, int nid) {
    auto in = ctx->insubs.find(nid);
    if (in != ctx->insubs.end() && !in->second.dialog) ctx->insubs.erase(in);
}

void RefreshSubscriptions(Context* ctx, int64_t now) {
    for (auto& kv : ctx->subs) {
        Subscription& s = kv.second;
        if (s.ended || !s.last) continue;
        // A refresh needs the dialog to be built in; a retry doesn't, as the very first SUBSCRIBE
        // may be the one that was challenged.
        bool refresh = s.active && s.dialog && s.refreshAtMs > 0 && now >= s.refreshAtMs;
        if (!s.retryDue && !refresh) continue;
        osip_message_t* m = nullptr;
        if (s.retryDue) {
            s.authTries++;
            s.retryDue = false;
            m = CloneMessage(s.last.get()).release();
            // Before there is a dialog the number comes from the last copy, so a first SUBSCRIBE
            // with CSeq 1 is retried with 2. Afterwards the dialog's counter is used, to stay in
            // step with requests built elsewhere.
            int n = CseqNumber(s.last.get()) + 1;
            if (s.dialog) n = ++s.dialog->local_cseq;
            SetCseq(m, n, "SUBSCRIBE");
            ReplaceVia(ctx, m);
        } else {
            // Cleared until the next 2xx sets it again, so later passes don't send the same
            // refresh twice.
            s.refreshAtMs = 0;
            m = BuildInDialog(ctx, s.dialog.get(), "SUBSCRIBE", ++s.dialog->local_cseq);
            if (!m) continue;
            SetHeader(m, "Event", s.event);
            SetHeader(m, "Expires", std::to_string(s.expires));
            if (s.last) CopyAuthorizations(s.last.get(), m);
        }
        AddCredentials(ctx, m, s.challenges);
        // Should this SUBSCRIBE be challenged, the retry clones this copy. It is taken before the
        // message is handed to the transaction.
        s.last = CloneMessage(m);
        StartClientTransaction(ctx, m, Kind::Subscribe, s.sid, s.did, false);
    }
}

void ExpireInSubscriptions(Context* ctx, int64_t now) {
    for (auto it = ctx->insubs.begin(); it != ctx->insubs.end();) {
        InSubscription& in = it->second;
        bool busy = false;
        // An entry with a SUBSCRIBE or NOTIFY transaction still open is kept, since that
        // transaction refers to it by nid.
        for (auto& t : ctx->trs)
            if (t.second.kind == Kind::InSubscribe && t.second.owner == in.nid) busy = true;
        // Goes 32 s after its end at the earliest: with endMs at 600000, in the first pass after
        // 632000.
        if (!busy && in.endMs > 0 && now > in.endMs + 32000) {
            it = ctx->insubs.erase(it);
        } else {
            ++it;
        }
    }
}

// ------------------------------------------------------------ public: outside calls

int message_build_request(Context* ctx, osip_message_t** message, const char* method, const char* to,
                          const char* from, const char* route) {
    if (!ctx || !message || !method) return OSIP_BADPARAMETER;
    *message = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->transport) return OSIP_WRONG_STATE;
    // SUBSCRIBE and REGISTER need an entry in ctx->subs or ctx->regs, which this path doesn't
    // make; INVITE, ACK and CANCEL are refused here as well.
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
        // Past the null check the message belongs to this function, so a refusal frees it and the
        // caller must not use it again.
        MessagePtr refused(message);
        return OSIP_WRONG_STATE;
    }
    return StartClientTransaction(ctx, message, Kind::Message, -1, -1, false);
}

int message_build_answer(Context* ctx, int tid, int status, osip_message_t** answer) {
    if (!ctx || !answer) return OSIP_BADPARAMETER;
    *answer = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    TrInfo* info = FindTr(ctx, tid);
    if (!info || !info->server || !info->tr || !info->tr->orig_request) return OSIP_NOTFOUND;
    // A transaction takes one final answer; provisional ones before it don't block the build.
    if (info->finalSent) return OSIP_WRONG_STATE;
    *answer = BuildResponse(ctx, info->tr->orig_request, status, RandomToken(ctx, 10), false);
    return *answer ? OSIP_SUCCESS : OSIP_NOMEM;
}

int message_send_answer(Context* ctx, int tid, int status, osip_message_t* answer) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    // The code in the message wins; the argument counts only when no message is given.
    if (answer) status = answer->status_code;
    return Code(AnswerTransaction(ctx, tid, status, answer));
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
    // Our Contact depends on the next hop, which can only be read once the request with its route
    // is built.
    const std::string hop = NextHopHost(m);
    osip_message_set_contact(m, ContactFor(ctx, UserOf(from), hop.c_str()).c_str());
    osip_message_set_header(m, "Event", OneLine(event).c_str());
    // A negative value means the default of 600 s; 0 is sent as it is and asks for the current
    // state only.
    osip_message_set_expires(m, std::to_string(expires < 0 ? 600 : expires).c_str());
    *subscribe = m;
    return OSIP_SUCCESS;
}

int subscription_send_initial_request(Context* ctx, osip_message_t* subscribe) {
    if (!ctx || !subscribe) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    // The entry takes its callId from the message, so one without a Call-ID can't be sent.
    if (!ctx->transport || !subscribe->call_id || !subscribe->call_id->number) {
        MessagePtr refused(subscribe);
        return OSIP_WRONG_STATE;
    }
    Subscription s;
    s.sid = NewId(ctx);
    s.event = HeaderValue(subscribe, "event");
    s.localTag = TagOf(subscribe->from);
    s.callId = subscribe->call_id->number;
    s.expires = ExpiresOf(subscribe, 600);
    s.last = CloneMessage(subscribe);
    const int sid = s.sid;
    // The entry must be in the map before the transaction starts, because answers are looked up by
    // sid. `s` is moved from here, hence the copy of the sid.
    ctx->subs[sid] = std::move(s);
    int tid = StartClientTransaction(ctx, subscribe, Kind::Subscribe, sid, -1, false);
    return tid > 0 ? sid : OSIP_UNDEFINED_ERROR;
}

int subscription_build_refresh_request(Context* ctx, int did, osip_message_t** sub) {
    if (!ctx || !sub) return OSIP_BADPARAMETER;
    *sub = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Subscription* s = SubByDid(ctx, did);
    if (!s || !s->dialog) return OSIP_NOTFOUND;
    // The number is used up by the build. A message that is never sent leaves a gap in the CSeq,
    // which a dialog allows.
    osip_message_t* m = BuildInDialog(ctx, s->dialog.get(), "SUBSCRIBE", ++s->dialog->local_cseq);
    if (!m) return OSIP_NOMEM;
    osip_message_set_header(m, "Event", s->event.c_str());
    if (s->last) CopyAuthorizations(s->last.get(), m);
    *sub = m;
    return OSIP_SUCCESS;
}

int subscription_send_refresh_request(Context* ctx, int did, osip_message_t* sub) {
    if (!ctx || !sub) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Subscription* s = SubByDid(ctx, did);
    if (!s) {
        MessagePtr refused(sub);
        return OSIP_NOTFOUND;
    }
    // The build leaves Expires out, so the caller can set 0 to unsubscribe; otherwise the present
    // interval is filled in.
    if (HeaderValue(sub, "expires").empty())
        osip_message_set_expires(sub, std::to_string(s->expires).c_str());
    int e = ExpiresOf(sub, s->expires);
    // With 0 the planned refresh is dropped at once, as it would renew what is being ended. The
    // 2xx then marks the entry as ended.
    if (e == 0) s->refreshAtMs = 0;
    else s->expires = e;
    s->last = CloneMessage(sub);
    int tid = StartClientTransaction(ctx, sub, Kind::Subscribe, s->sid, s->did, false);
    return tid > 0 ? OSIP_SUCCESS : OSIP_UNDEFINED_ERROR;
}

int insubscription_build_answer(Context* ctx, int tid, int status, osip_message_t** answer) {
    if (!ctx || !answer) return OSIP_BADPARAMETER;
    *answer = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    TrInfo* info = FindTr(ctx, tid);
    // Our own NOTIFYs carry Kind::InSubscribe too; the test of info->server leaves only SUBSCRIBEs
    // we received.
    if (!info || !info->server || info->kind != Kind::InSubscribe || !info->tr) return OSIP_NOTFOUND;
    if (info->finalSent) return OSIP_WRONG_STATE;
    auto it = ctx->insubs.find(info->owner);
    if (it == ctx->insubs.end()) return OSIP_NOTFOUND;
    *answer = BuildResponse(ctx, info->tr->orig_request, status, it->second.localTag, true);
    // A 2xx to a SUBSCRIBE has to state the interval; it is the one HandleSubscribe stored.
    if (*answer && status >= 200 && status < 300)
        osip_message_set_expires(*answer, std::to_string(it->second.expires).c_str());
    return *answer ? OSIP_SUCCESS : OSIP_NOMEM;
}

int insubscription_send_answer(Context* ctx, int tid, int status, osip_message_t* answer) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (answer) status = answer->status_code;
    return Code(AnswerTransaction(ctx, tid, status, answer));
}

int insubscription_build_notify(Context* ctx, int did, int subscription_status, int subscription_reason,
                                osip_message_t** notify) {
    if (!ctx || !notify) return OSIP_BADPARAMETER;
    *notify = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    auto it = ctx->insubs.find(did);
    // No dialog means the SUBSCRIBE hasn't had its 2xx yet, and a NOTIFY can't be built before
    // that.
    if (it == ctx->insubs.end() || !it->second.dialog) return OSIP_NOTFOUND;
    InSubscription& in = it->second;
    osip_message_t* m = BuildInDialog(ctx, in.dialog.get(), "NOTIFY", ++in.dialog->local_cseq);
    if (!m) return OSIP_NOMEM;
    osip_message_set_header(m, "Event", in.event.c_str());
    // Whole seconds, rounded down: 59999 ms left gives 59, and 999 ms gives 0, which turns an
    // active state into terminated below.
    int64_t left = (in.endMs - AgentNowMs(ctx)) / 1000;
    if (left < 0) left = 0;
    std::string state;
    static const char* reasons[] = {"deactivated", "probation", "rejected",
                                    "timeout",     "giveup",    "noresource"};
    // Pending is tested first, so it stays pending even with no time left.
    if (subscription_status == EXOSIP_SUBCRSTATE_PENDING) state = "pending;expires=" + std::to_string(left);
    else if (subscription_status == EXOSIP_SUBCRSTATE_TERMINATED || left == 0) {
        state = "terminated";
        // A reason outside 0 to 5 is left out; 3 gives "terminated;reason=timeout".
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
        MessagePtr refused(notify);
        return OSIP_NOTFOUND;
    }
    // The did goes in as owner too: it keeps the entry from expiring during the transaction and
    // tells OnNotifyResponse which subscription to report.
    int tid = StartClientTransaction(ctx, notify, Kind::InSubscribe, did, did, false);
    return tid > 0 ? tid : OSIP_UNDEFINED_ERROR;
}

}   // namespace sipua
