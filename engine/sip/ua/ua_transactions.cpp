// Transactions: requests and answers through osip's state machines, what they
// hand up, the answer a request gets when nobody gives one, and the timers.

#include <chrono>
#include <cstring>

#include "sip/ua/ua_core.h"
#include "util/clock.h"

namespace sipua {

namespace {

constexpr int kDefaultAnswerMs = 4000;   // non-INVITE requests nobody answered
constexpr int kInviteGiveUpMs = 180000;   // INVITE requests nobody answered

}   // namespace

void MarkDirty(Context* ctx, int fsmType) { ctx->fsmDirty |= 1u << fsmType; }

// Starts a client transaction for a request; returns its id.
int StartClientTransaction(Context* ctx, osip_message_t* req, Kind kind, int owner, int did, bool internal) {
    SyncLibraryClock(ctx);
    MessagePtr owned(req);
    osip_transaction_t* tr = nullptr;
    osip_fsm_type_t type = MSG_IS_INVITE(req) ? ICT : NICT;
    if (osip_transaction_init(&tr, type, ctx->osip, req) != 0) return -1;
    owned.release();   // the transaction holds it from here
    TrInfo info;
    info.tr = tr;
    info.kind = kind;
    info.owner = owner;
    info.did = did;
    info.internal = internal;
    info.createdMs = AgentNowMs(ctx);
    ctx->trs[tr->transactionid] = info;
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

Status SendServerResponse(Context* ctx, TrInfo* info, osip_message_t* resp) {
    if (!info || !info->tr || info->finalSent) {
        MessagePtr refused(resp);
        return Status::WrongState;
    }
    if (resp->status_code >= 200) info->finalSent = true;
    osip_transaction_add_event(info->tr, osip_new_outgoing_sipmessage(resp));
    MarkDirty(ctx, info->tr->ctx_type);
    Wake(ctx);
    return Status::Ok;
}

namespace {

void OnNonInviteResponse(Context* ctx, osip_transaction_t* tr, osip_message_t* resp) {
    TrInfo* info = FindTr(ctx, tr->transactionid);
    if (!info) return;
    switch (info->kind) {
    case Kind::Register: OnRegisterResponse(ctx, info, tr, resp); return;
    case Kind::Call: OnCallRequestResponse(ctx, info, tr, resp); return;
    case Kind::Message: OnMessageResponse(ctx, tr, resp); return;
    case Kind::Subscribe: OnSubscribeResponse(ctx, info, tr, resp); return;
    case Kind::InSubscribe: OnNotifyResponse(ctx, info, tr, resp); return;
    }
}

}   // namespace

void OnTransactionMessage(Context* ctx, int type, osip_transaction_t* tr, osip_message_t* sip) {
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
    ctx->dead.emplace_back(tr);
    auto it = ctx->trs.find(tr->transactionid);
    if (it == ctx->trs.end()) return;
    TrInfo info = it->second;
    ctx->trs.erase(it);
    const int tid = tr->transactionid;
    const bool unanswered = !tr->last_response || tr->last_response->status_code < 200;
    if (!info.server && unanswered && !info.internal && !info.givenUp) {
        osip_message_t* req = tr->orig_request;
        switch (info.kind) {
        case Kind::Register:
            PushEvent(ctx, EXOSIP_REGISTRATION_FAILURE, "no answer", tid, -1, -1, req, nullptr, info.owner);
            break;
        case Kind::Call: {
            Call* c = CallByCid(ctx, info.owner);
            if (!c) break;
            if (tr->ctx_type == ICT) {
                if (tid == c->inviteTid && !c->answered && info.unreachable) {
                    // A transport failure counts as a 503 from the far end (RFC 3261 8.1.3.1).
                    MessagePtr failed(
                        req ? BuildResponse(ctx, req, SIP_SERVICE_UNAVAILABLE, RandomToken(ctx, 10), false)
                            : nullptr);
                    if (failed) {
                        osip_free(failed->reason_phrase);
                        failed->reason_phrase = osip_strdup(kUnreachableReason);
                    }
                    PushEvent(ctx, EXOSIP_CALL_SERVERFAILURE, kUnreachableReason, tid, c->did, c->cid, req,
                              failed.get());
                } else if (tid == c->inviteTid && !c->answered) {
                    PushEvent(ctx, EXOSIP_CALL_NOANSWER, "no answer", tid, c->did, c->cid, req, nullptr);
                }
            } else {
                PushEvent(ctx, EXOSIP_CALL_MESSAGE_REQUESTFAILURE, "no answer", tid, c->did, c->cid, req,
                          nullptr);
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
    if (info.kind == Kind::InSubscribe && info.server) OnInSubscribeTransactionEnded(ctx, info.owner);
}

// The answer a request gets when nobody else gave one.
void AnswerDefault(Context* ctx, int tid) {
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
        status =
            TagOf(req->to).empty() ? (ev.rfind("presence", 0) == 0 ? SIP_DECLINE : SIP_BAD_EVENT) : SIP_OK;
    }
    AnswerTransaction(ctx, tid, status, nullptr);
}

// Takes answer; null builds the usual answer with that status.
Status AnswerTransaction(Context* ctx, int tid, int status, osip_message_t* answer) {
    MessagePtr given(answer);
    TrInfo* info = FindTr(ctx, tid);
    if (!info || !info->server || !info->tr || !info->tr->orig_request) return Status::NotFound;
    if (info->finalSent || status < 101 || status > 699) return Status::WrongState;
    given.release();
    osip_message_t* req = info->tr->orig_request;
    Call* c = info->kind == Kind::Call ? CallByCid(ctx, info->owner) : nullptr;
    InSubscription* in = nullptr;
    if (info->kind == Kind::InSubscribe) {
        auto it = ctx->insubs.find(info->owner);
        if (it != ctx->insubs.end()) in = &it->second;
    }
    std::string tag = c ? c->localTag : in ? in->localTag : RandomToken(ctx, 10);
    bool invite = MSG_IS_INVITE(req);
    if (!answer) {
        answer = BuildResponse(ctx, req, status, tag, invite || MSG_IS_SUBSCRIBE(req) || MSG_IS_UPDATE(req));
        if (!answer) return Status::NoMemory;
        if (in && status >= 200 && status < 300)
            osip_message_set_expires(answer, std::to_string(in->expires).c_str());
    }
    if (invite && c && status >= 200 && status < 300) {
        OnCallAnswered(ctx, c, info, req, answer);
    } else if (invite && c && status >= 300 && tid == c->inviteTid) {
        c->terminated = true;
    }
    if (in) OnInSubscriptionAnswered(ctx, in, req, answer, status);
    return SendServerResponse(ctx, info, answer);
}

namespace {

void EarlierBy(timeval* t, int64_t byUs) {
    if (t->tv_sec == -1) return;   // a timer osip does not run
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

// Brings osip's timers in step with the agent's clock. Called before osip
// starts a transaction too, so that its deadlines count from that moment.
void SyncLibraryClock(Context* ctx) {
    using namespace std::chrono;
    const int64_t now = AgentNowMs(ctx);
    // In microseconds: osip compares to the microsecond, and a millisecond
    // rounded off at each walk would hold a deadline just short of due.
    const int64_t realUs = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    if (ctx->clock.nowMs) {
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
    for (int i = 0; i < 8 && ctx->fsmDirty; ++i) {
        unsigned dirty = ctx->fsmDirty;
        ctx->fsmDirty = 0;
        if (dirty & (1u << ICT)) osip_ict_execute(ctx->osip);
        if (dirty & (1u << IST)) osip_ist_execute(ctx->osip);
        if (dirty & (1u << NICT)) osip_nict_execute(ctx->osip);
        if (dirty & (1u << NIST)) osip_nist_execute(ctx->osip);
    }
    ctx->dead.clear();
    if (!timersDue) return;
    RunCallTimers(ctx, now);
    ExpireInSubscriptions(ctx, now);
    // Requests the application has not answered in time get the usual answer.
    std::vector<int> due;
    for (auto& kv : ctx->trs) {
        TrInfo& t = kv.second;
        if (!t.server || t.finalSent || !t.tr || !t.tr->orig_request) continue;
        bool invite = MSG_IS_INVITE(t.tr->orig_request);
        if (now - t.createdMs > (invite ? kInviteGiveUpMs : kDefaultAnswerMs)) due.push_back(kv.first);
    }
    for (int tid : due) AnswerDefault(ctx, tid);
    SendKeepAlives(ctx, now);
}

}   // namespace sipua
