// Calls: INVITE, ACK, BYE, CANCEL and re-INVITE both ways, the requests inside
// a call, the 2xx sent again until its ACK, and session timers (RFC 4028).

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sip/ua/ua_core.h"

namespace sipua {

namespace {

// Runs the life of a call from both ends, from INVITE through answer, refresh and hang-up to
// release. Incoming requests and responses find their call through the ids stored with the
// transaction, change the shared call record in ctx->calls and then queue an event for the
// application. The public functions take the context mutex and work on the same records.
// Answering, refreshing and giving up rest on deadlines kept in the record, which RunCallTimers
// checks. A call ends by ReleaseCall, which erases the record, so a Call pointer must not be used
// after it.
constexpr int kT1 = 500;
// Upper bound in milliseconds for the doubling gap between two sendings of our 2xx.
constexpr int kT2 = 4000;
constexpr int kMaxRingingCalls = 32;

// Marks the call terminated before the BYE goes out and drops the stored 2xx, so RunCallTimers
// stops repeating it. The record stays in ctx->calls, because OnCallRequestResponse still needs it
// to release the call when the BYE gets its final answer.
Status SendBye(Context* ctx, Call* c) {
    if (!c->dialog) return Status::WrongState;
    osip_message_t* bye = BuildInDialog(ctx, c->dialog.get(), "BYE", ++c->dialog->local_cseq);
    if (!bye) return Status::Failed;
    // The stored INVITE is the one last sent with credentials, since RetryCalls replaces it, so
    // the BYE can reuse them.
    if (c->invite) CopyAuthorizations(c->invite.get(), bye);
    c->terminated = true;
    c->pending2xx.reset();
    return StartClientTransaction(ctx, bye, Kind::Call, c->cid, c->did, false) > 0 ? Status::Ok
                                                                                   : Status::Failed;
}

// CANCEL carries the INVITE's Request-URI, top Via, From, To, Call-ID, CSeq
// number and Route (RFC 3261 9.1).
Status SendCancel(Context* ctx, Call* c) {
    osip_message_t* inv = c->invite.get();
    if (!inv) return Status::WrongState;
    osip_message_t* m = nullptr;
    if (osip_message_init(&m) != 0) return Status::NoMemory;
    osip_message_set_method(m, osip_strdup("CANCEL"));
    osip_message_set_version(m, osip_strdup("SIP/2.0"));
    osip_uri_t* uri = nullptr;
    osip_uri_clone(inv->req_uri, &uri);
    osip_message_set_uri(m, uri);
    osip_via_t* via = nullptr;
    if (osip_message_get_via(inv, 0, &via) >= 0 && via) {
        osip_via_t* v2 = nullptr;
        osip_via_clone(via, &v2);
        osip_list_add(&m->vias, v2, -1);
    }
    osip_from_clone(inv->from, &m->from);
    osip_to_clone(inv->to, &m->to);
    osip_call_id_clone(inv->call_id, &m->call_id);
    SetCseq(m, CseqNumber(inv), "CANCEL");
    osip_list_clone(&inv->routes, &m->routes, reinterpret_cast<int (*)(void*, void**)>(osip_from_clone));
    osip_message_set_max_forwards(m, "70");
    osip_message_set_user_agent(m, ctx->userAgent.c_str());
    // Cleared here so that a second provisional answer does not start another CANCEL.
    c->cancelDue = false;
    return StartClientTransaction(ctx, m, Kind::Call, c->cid, c->did, true) > 0 ? Status::Ok : Status::Failed;
}

// Acknowledges a 2xx without the application, for session refreshes and for calls hung up before
// the answer came. cseq must be the number of the INVITE being acknowledged, so the dialog's own
// counter is not advanced.
void AckInternally(Context* ctx, Call* c, int cseq) {
    if (!c->dialog) return;
    MessagePtr ack(BuildInDialog(ctx, c->dialog.get(), "ACK", cseq));
    if (!ack) return;
    if (c->invite) CopyAuthorizations(c->invite.get(), ack.get());
    SendRequestDirect(ctx, ack.get());
    // Kept so that OnStrayResponse can send the same ACK again when the peer repeats its 2xx.
    c->lastAck = std::move(ack);
}

}   // namespace

// Does nothing for an unknown cid, so a repeated release is harmless. Any Call pointer or
// reference the caller holds to this call dangles afterwards.
void ReleaseCall(Context* ctx, int cid, bool report) {
    Call* c = CallByCid(ctx, cid);
    if (!c) return;
    // The event reads ids from the record, so it has to be queued before the erase below.
    if (report && !c->releasedReported)
        PushEvent(ctx, EXOSIP_CALL_RELEASED, "call released", c->inviteTid, c->did, c->cid, nullptr, nullptr);
    // One call can own several INVITE transactions: the first, the retry with credentials and
    // later re-INVITEs. The whole map is walked so that no tid is left pointing to a call that is
    // gone.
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

// ------------------------------------------------------------ requests in

void ReportInCall(const RequestIn& in) {
    // Queues the request without answering it. The application answers by tid, or event_free gives
    // the default answer when the event is let go, except for INVITE and ACK.
    PushEvent(in.ctx, EXOSIP_CALL_MESSAGE_NEW, in.req->sip_method, in.tid, in.call->did, in.call->cid, in.req,
              nullptr);
}

void HandleInCallOnly(const RequestIn& in) {
    if (!in.call) return Reply(in, SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
    ReportInCall(in);
}

// Handles three cases in order: a re-INVITE inside a known call, an INVITE for a dialog nobody
// here knows (481), and a new call. A re-INVITE is just recorded and reported; its answer is left
// to the application.
void HandleInvite(const RequestIn& in) {
    Context* ctx = in.ctx;
    osip_message_t* req = in.req;
    TrInfo* info = in.info;
    const int tid = in.tid;
    if (Call* c = in.call) {   // re-INVITE
        ReplaceSdp(&c->remoteSdp, req);
        std::string refresher;
        int se = SessionExpiresOf(req, &refresher);
        if (se > 0) {
            c->sessionExpires = se;
            // In this exchange we are the UAS whoever placed the call, so "uas" means us. A
            // missing refresher leaves the refreshing to the peer.
            c->weRefresh = refresher == "uas";
            // The refresh falls due at half the interval: 1800 seconds times 500 gives 900000 ms,
            // which is 900 seconds from now.
            c->refreshAtMs = AgentNowMs(ctx) + se * 500LL;
        }
        c->lastRefreshMs = AgentNowMs(ctx);
        ctx->inviteTidToCall[tid] = c->cid;
        PushEvent(ctx, EXOSIP_CALL_REINVITE, "re-INVITE", tid, c->did, c->cid, req, nullptr);
        return;
    }
    if (in.inDialog) return Reply(in, SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
    // Unanswered calls are bounded: a flood of INVITEs must not grow without end.
    int ringing = 0;
    // Counts incoming calls that are neither answered nor terminated. With 32 of them waiting, the
    // next new INVITE gets 503, while calls we placed and calls in progress do not count.
    for (auto& kv : ctx->calls) ringing += !kv.second.uac && !kv.second.answered && !kv.second.terminated;
    if (ringing >= kMaxRingingCalls) return Reply(in, SIP_SERVICE_UNAVAILABLE);
    Call c;
    c.cid = NewId(ctx);
    c.did = NewId(ctx);
    c.uac = false;
    c.invite = CloneMessage(req);
    c.inviteTid = tid;
    // Chosen once and stored, so the answer and a possible 487 carry the same To tag and the peer
    // sees one dialog.
    c.localTag = RandomToken(ctx, 12);
    // This 101 is not sent. osip needs a response with a To tag to build the UAS dialog from, and
    // it is thrown away once the dialog exists.
    MessagePtr r(BuildResponse(ctx, req, 101, c.localTag, true));
    osip_dialog_t* d = nullptr;
    if (!r || osip_dialog_init_as_uas(&d, req, r.get()) != 0) return Reply(in, SIP_INTERNAL_SERVER_ERROR);
    c.dialog.reset(d);
    r.reset();
    c.dialog->remote_cseq = CseqNumber(req);
    ReplaceSdp(&c.remoteSdp, req);
    std::string refresher;
    c.sessionExpires = SessionExpiresOf(req, &refresher);
    c.weRefresh = refresher == "uas";
    // Ties the transaction to the call: HandleCancel, HandleBye and call_build_answer get from the
    // transaction to the call through kind and owner.
    info->kind = Kind::Call;
    info->owner = c.cid;
    info->did = c.did;
    // The ids are copied out first because c is moved into the map on the next line and must not
    // be read after that.
    const int cid = c.cid, did = c.did;
    ctx->calls[cid] = std::move(c);
    ctx->inviteTidToCall[tid] = cid;
    // The 100 goes out at once, so the peer stops repeating its INVITE over UDP while the
    // application decides. It is built with an empty tag, as it sets up no dialog.
    osip_message_t* trying = BuildResponse(ctx, req, SIP_TRYING, "", false);
    if (trying) SendServerResponse(ctx, info, trying);
    PushEvent(ctx, EXOSIP_CALL_INVITE, "new call", tid, did, cid, req, nullptr);
}

void HandleBye(const RequestIn& in) {
    Call* c = in.call;
    if (!c) return Reply(in, SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
    Context* ctx = in.ctx;
    osip_message_t* req = in.req;
    // The BYE is answered before anything is torn down, since the answer needs the call's local
    // tag.
    osip_message_t* r = BuildResponse(ctx, req, SIP_OK, c->localTag, false);
    if (r) SendServerResponse(ctx, in.info, r);
    // A re-INVITE still open with this dialog ends with it.
    for (auto& kv : ctx->trs) {
        TrInfo& t = kv.second;
        // finalSent keeps an INVITE that already has its final answer from getting a second one.
        if (t.server && !t.finalSent && t.kind == Kind::Call && t.owner == c->cid && t.tr &&
            t.tr->orig_request && MSG_IS_INVITE(t.tr->orig_request)) {
            osip_message_t* r487 =
                BuildResponse(ctx, t.tr->orig_request, SIP_REQUEST_TERMINATED, c->localTag, false);
            if (r487) SendServerResponse(ctx, &t, r487);
        }
    }
    c->terminated = true;
    PushEvent(ctx, EXOSIP_CALL_CLOSED, "call closed", in.tid, c->did, c->cid, req, nullptr);
    // Must come last: it erases the record c points to. The application sees CLOSED first and
    // RELEASED after it.
    ReleaseCall(ctx, c->cid, true);
}

// A CANCEL matches the INVITE server transaction with its branch and Call-ID
// (RFC 3261 9.2).
void HandleCancel(const RequestIn& in) {
    if (in.call) return ReportInCall(in);
    if (in.inDialog) return Reply(in, SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
    Context* ctx = in.ctx;
    osip_message_t* req = in.req;
    osip_via_t* cv = nullptr;
    osip_generic_param_t* cb = nullptr;
    osip_message_get_via(req, 0, &cv);
    if (cv) osip_via_param_get_byname(cv, const_cast<char*>("branch"), &cb);
    for (auto& kv : ctx->trs) {
        TrInfo& t = kv.second;
        // IST is osip's type for INVITE server transactions; a CANCEL has effect on no other kind.
        if (!t.server || !t.tr || t.tr->ctx_type != IST || !t.tr->orig_request) continue;
        osip_message_t* inv = t.tr->orig_request;
        osip_via_t* iv = nullptr;
        osip_generic_param_t* ib = nullptr;
        osip_message_get_via(inv, 0, &iv);
        if (iv) osip_via_param_get_byname(iv, const_cast<char*>("branch"), &ib);
        // A branch missing on either side counts as no match, so such a CANCEL falls through to
        // the 481 at the end.
        if (!cb || !ib || !cb->gvalue || !ib->gvalue || strcmp(cb->gvalue, ib->gvalue) != 0) continue;
        if (!inv->call_id || !inv->call_id->number || strcmp(inv->call_id->number, req->call_id->number))
            continue;
        Call* c = CallByCid(ctx, t.owner);
        // The CANCEL gets its own 200 even when the INVITE has already been answered or its call
        // is gone; in the latter case a fresh tag is used.
        osip_message_t* ok = BuildResponse(ctx, req, SIP_OK, c ? c->localTag : RandomToken(ctx, 10), false);
        if (ok) SendServerResponse(ctx, in.info, ok);
        // A CANCEL that arrives after our final answer changes nothing in the call. Otherwise the
        // INVITE is ended with 487, and the event names the INVITE's transaction, not the
        // CANCEL's.
        if (!t.finalSent && c) {
            osip_message_t* r487 = BuildResponse(ctx, inv, SIP_REQUEST_TERMINATED, c->localTag, false);
            if (r487) SendServerResponse(ctx, &t, r487);
            c->terminated = true;
            PushEvent(ctx, EXOSIP_CALL_CANCELLED, "call cancelled", t.tr->transactionid, c->did, c->cid, inv,
                      nullptr);
            ReleaseCall(ctx, c->cid, true);
        }
        return;
    }
    Reply(in, SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
}

void HandleUpdate(const RequestIn& in) {
    Call* c = in.call;
    if (!c) return Reply(in, SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
    ReplaceSdp(&c->remoteSdp, in.req);
    // An UPDATE counts as a session refresh: it moves the expiry deadline that RunCallTimers
    // checks. The answer is left to the application.
    c->lastRefreshMs = AgentNowMs(in.ctx);
    ReportInCall(in);
}

// ------------------------------------------------------------ answers in

void OnInviteResponse(Context* ctx, osip_transaction_t* tr, osip_message_t* resp, bool again) {
    // Sorts responses by what they belong to: our own session refresh, then provisional, 2xx and
    // failure answers to an INVITE of the application. A response whose transaction or call is
    // gone is dropped.
    TrInfo* info = FindTr(ctx, tr->transactionid);
    if (!info || info->kind != Kind::Call) return;
    Call* c = CallByCid(ctx, info->owner);
    if (!c) return;
    const int code = resp->status_code;
    const int tid = tr->transactionid;
    // A refresh that succeeds is acknowledged here and raises no event, because the application
    // did not send it.
    if (info->internal) {   // our own session refresh
        if (code >= 200 && code < 300) {
            if (c->dialog) osip_dialog_update_route_set_as_uac(c->dialog.get(), resp);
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
        // A provisional answer needs a To tag to make an early dialog. Once one exists, a later
        // answer with another tag, as after forking, does not replace it.
        if (!TagOf(resp->to).empty() && !c->dialog) {
            osip_dialog_t* d = nullptr;
            osip_dialog_init_as_uac(&d, resp);
            c->dialog.reset(d);
            if (c->did < 0) c->did = NewId(ctx);
        }
        // From now on call_terminate may send a CANCEL at once; before a provisional answer that
        // is not allowed.
        c->got1xx = true;
        ReplaceSdp(&c->remoteSdp, resp);
        if (c->cancelDue) SendCancel(ctx, c);
        PushEvent(ctx,
                  code == SIP_RINGING || code == SIP_SESSION_PROGRESS ? EXOSIP_CALL_RINGING
                                                                      : EXOSIP_CALL_PROCEEDING,
                  Reason(resp).c_str(), tid, c->did, c->cid, tr->orig_request, resp);
        return;
    }
    if (code < 300) {
        // A repeated 2xx is reported as answered again so that the application can send its ACK
        // again. Dialog, timers and SDP stay as the first one left them.
        if (again && c->answered) {
            PushEvent(ctx, EXOSIP_CALL_ANSWERED, Reason(resp).c_str(), tid, c->did, c->cid, tr->orig_request,
                      resp);
            return;
        }
        // The match returns 0 when the dialog fits. After forking, the 2xx can come from another
        // phone than the one that rang; then the early dialog is dropped and a new one is built
        // from this answer.
        if (c->dialog && osip_dialog_match_as_uac(c->dialog.get(), resp) == 0) {
            osip_dialog_update_route_set_as_uac(c->dialog.get(), resp);
        } else {
            c->dialog.reset();
            osip_dialog_t* d = nullptr;
            osip_dialog_init_as_uac(&d, resp);
            c->dialog.reset(d);
        }
        if (!c->dialog) return;
        osip_dialog_set_state(c->dialog.get(), DIALOG_CONFIRMED);
        // Sets the counter to the INVITE that was answered, so that the next request follows it:
        // after an INVITE with CSeq 21 the next request gets 22.
        c->dialog->local_cseq = CseqNumber(tr->orig_request);
        if (c->did < 0) c->did = NewId(ctx);
        c->answered = true;
        ReplaceSdp(&c->remoteSdp, resp);
        ctx->inviteTidToCall[tid] = c->cid;
        std::string refresher;
        int se = SessionExpiresOf(resp, &refresher);
        if (se > 0) {
            c->sessionExpires = se;
            // Here we are the UAC, so a missing refresher makes the refresh our duty, the reverse
            // of the rule in HandleInvite.
            c->weRefresh = refresher != "uas";
            c->refreshAtMs = AgentNowMs(ctx) + se * 500LL;
        }
        c->lastRefreshMs = AgentNowMs(ctx);
        // A 2xx can cross our CANCEL on the way. It must still be acknowledged, and a BYE then
        // ends the call; the application gets no ANSWERED event for it.
        if (c->terminated) {   // hung up while it rang: take the answer and end it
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
        StoreChallenges(resp, &c->challenges);
        // Just flags the retry; RetryCalls sends it later. The limit on authTries stops an endless
        // exchange with a server that rejects the credentials each time. The failure event is
        // queued all the same.
        c->retryDue = !c->challenges.empty() && c->authTries < kMaxAuthTries;
    }
    EventType type =
        ByClass(code, EXOSIP_CALL_PROCEEDING, EXOSIP_CALL_ANSWERED, EXOSIP_CALL_REDIRECTED,
                EXOSIP_CALL_REQUESTFAILURE, EXOSIP_CALL_SERVERFAILURE, EXOSIP_CALL_GLOBALFAILURE);
    PushEvent(ctx, type, Reason(resp).c_str(), tid, c->did, c->cid, tr->orig_request, resp);
}

void OnCallRequestResponse(Context* ctx, TrInfo* info, osip_transaction_t* tr, osip_message_t* resp) {
    const int code = resp->status_code;
    const int tid = tr->transactionid;
    osip_message_t* req = tr->orig_request;
    Call* c = CallByCid(ctx, info->owner);
    // Internal transactions such as our CANCEL raise no event.
    if (!c || info->internal) return;
    if ((code == SIP_UNAUTHORIZED || code == SIP_PROXY_AUTHENTICATION_REQUIRED))
        StoreChallenges(resp, &c->challenges);
    EventType type = ByClass(code, EXOSIP_CALL_MESSAGE_PROCEEDING, EXOSIP_CALL_MESSAGE_ANSWERED,
                             EXOSIP_CALL_MESSAGE_REDIRECTED, EXOSIP_CALL_MESSAGE_REQUESTFAILURE,
                             EXOSIP_CALL_MESSAGE_SERVERFAILURE, EXOSIP_CALL_MESSAGE_GLOBALFAILURE);
    PushEvent(ctx, type, Reason(resp).c_str(), tid, c->did, c->cid, req, resp);
    // Any final answer to the BYE releases the call, a failure such as 481 too, since the peer
    // then has no call either. After a 401 or 407 the record is kept.
    if (MSG_IS_BYE(req) && code >= 200 && code != SIP_UNAUTHORIZED &&
        code != SIP_PROXY_AUTHENTICATION_REQUIRED)
        ReleaseCall(ctx, c->cid, true);
}

// A 2xx we give to an INVITE: the session timer it names, and its sending
// again until the ACK comes.
void OnCallAnswered(Context* ctx, Call* c, TrInfo* info, osip_message_t* req, osip_message_t* answer) {
    // RFC 4028 9: a UAS that takes part names the interval and the refresher.
    std::string refresher;
    int se = SessionExpiresOf(req, &refresher);
    // A Session-Expires already set by the application is left alone.
    if (se > 0 && HeaderValue(answer, "session-expires").empty()) {
        if (refresher.empty()) refresher = "uac";
        SetHeader(answer, "Session-Expires", std::to_string(se) + ";refresher=" + refresher);
        c->weRefresh = refresher == "uas";
        // Require: timer is added just when the caller listed timer in Supported; requiring an
        // extension the caller did not offer would break the rules of SIP.
        std::string sup = HeaderValue(req, "supported");
        if (sup.find("timer") != std::string::npos) osip_message_set_header(answer, "Require", "timer");
    }
    if (se > 0) {
        c->sessionExpires = se;
        c->refreshAtMs = AgentNowMs(ctx) + se * 500LL;
    }
    c->lastRefreshMs = AgentNowMs(ctx);
    ReplaceSdp(&c->localSdp, answer);
    if (c->dialog) osip_dialog_set_state(c->dialog.get(), DIALOG_CONFIRMED);
    c->answered = true;
    // Copied after the timer headers are added, so the repeats match the answer as finished here.
    // While this is set, an ACK is still due.
    c->pending2xx = CloneMessage(answer);
    char* host = nullptr;
    int port = 5060;
    // osip allocates the host string, which ownedHost frees; the record keeps its own copy,
    // because the transaction may be gone when the 2xx is repeated.
    osip_response_get_destination(answer, &host, &port);
    OsipPtr<char> ownedHost(host);
    c->dest2xxHost = host ? host : "";
    c->dest2xxPort = port;
    c->dest2xxFd = info->fd;
    c->interval2xx = kT1;
    c->next2xxMs = AgentNowMs(ctx) + kT1;
    // 64 times 500 ms gives 32 seconds for the ACK to arrive.
    c->give2xxUpMs = AgentNowMs(ctx) + 64 * kT1;
}

// A 2xx to an INVITE whose transaction has ended: a retransmission (RFC 3261 13.2.2.4).
void OnStrayResponse(Context* ctx, osip_message_t* resp) {
    if (resp->status_code < 200 || resp->status_code >= 300 || !resp->cseq->method ||
        strcmp(resp->cseq->method, "INVITE") != 0)
        return;
    for (auto& kv : ctx->calls) {
        Call& c = kv.second;
        // Only a call we placed and that was answered can have its 2xx repeated; the match returns
        // 0 for the right dialog.
        if (!c.uac || !c.dialog || !c.answered || osip_dialog_match_as_uac(c.dialog.get(), resp) != 0)
            continue;
        int n = CseqNumber(resp);
        // A repeated 2xx to a re-INVITE, or to any INVITE of a call we have ended, is met with the
        // stored ACK. For example, with a first INVITE of CSeq 20 and a refresh of 21, a stray 200
        // for 21 is acknowledged here, while one for 20 goes to the application as ANSWERED.
        if (c.lastAck && CseqNumber(c.lastAck.get()) == n &&
            (c.terminated || n != CseqNumber(c.invite.get()))) {
            SendRequestDirect(ctx, c.lastAck.get());
            return;
        }
        if (c.terminated) return;
        if (n == CseqNumber(c.invite.get()))
            PushEvent(ctx, EXOSIP_CALL_ANSWERED, Reason(resp).c_str(), c.inviteTid, c.did, c.cid,
                      c.invite.get(), resp);
        return;
    }
}

void OnAckForTwoHundred(Context* ctx, osip_message_t* ack) {
    for (auto& kv : ctx->calls) {
        Call& c = kv.second;
        if (!c.dialog || osip_dialog_match_as_uas(c.dialog.get(), ack) != 0) continue;
        // pending2xx doubles as the mark that an ACK is due, so the first ACK raises an event and
        // its repeats do not.
        if (!c.pending2xx) return;   // not answered yet, or a retransmitted ACK
        c.pending2xx.reset();
        ReplaceSdp(&c.remoteSdp, ack);
        EventImpl* ev =
            MakeEvent(ctx, EXOSIP_CALL_ACK, "ACK", c.inviteTid, c.did, c.cid, c.invite.get(), nullptr);
        // The event's request is the INVITE; the ACK itself travels in its own field, as it can
        // carry SDP.
        if (ev) osip_message_clone(ack, &ev->ack);
        Enqueue(ctx, ev);
        return;
    }
}

void RetryCalls(Context* ctx) {
    for (auto& kv : ctx->calls) {
        Call& c = kv.second;
        if (!c.retryDue || !c.invite) continue;
        c.retryDue = false;
        // Counted before the credentials are added, so an attempt that finds none uses up a try
        // too.
        c.authTries++;
        MessagePtr m = CloneMessage(c.invite.get());
        // The retry is a new transaction in the same call: it needs the next CSeq number and a new
        // Via. The INVITE with CSeq 20 is sent again as 21.
        SetCseq(m.get(), CseqNumber(c.invite.get()) + 1, "INVITE");
        ReplaceVia(ctx, m.get());
        if (AddCredentials(ctx, m.get(), c.challenges) != Status::Ok) continue;
        // CANCEL, ACK and BYE are built from this copy, so it has to be the INVITE last sent. The
        // copy is taken before the transaction gets the message.
        c.invite = CloneMessage(m.get());
        // The new transaction has had no provisional answer yet, so a CANCEL is not allowed until
        // one comes.
        c.got1xx = false;
        c.inviteTid = StartClientTransaction(ctx, m.release(), Kind::Call, c.cid, c.did, false);
        ctx->inviteTidToCall[c.inviteTid] = c.cid;
    }
}

void RunCallTimers(Context* ctx, int64_t now) {
    std::vector<int> giveUp;
    for (auto& kv : ctx->calls) {
        Call& c = kv.second;
        if (c.pending2xx && now >= c.next2xxMs) {
            // The limit is looked at when a repeat falls due. With timers run on time, repeats go
            // out 0.5, 1.5, 3.5 and 7.5 seconds after the answer, then each 4 seconds up to 31.5,
            // and the call is given up at 35.5.
            if (now >= c.give2xxUpMs) {
                giveUp.push_back(c.cid);
                continue;
            }
            // A reliable transport needs no repeats, but the deadlines still advance, so a missing
            // ACK ends the call there too.
            if (ctx->transport == IPPROTO_UDP)
                SendMessage(ctx, c.pending2xx.get(), c.dest2xxHost.c_str(), c.dest2xxPort, c.dest2xxFd);
            c.interval2xx = std::min(c.interval2xx * 2, kT2);
            c.next2xxMs = now + c.interval2xx;
        }
        if (ctx->sessionTimersForce && c.answered && !c.terminated && c.weRefresh && c.sessionExpires > 0 &&
            c.dialog && c.refreshAtMs > 0 && now >= c.refreshAtMs) {
            // Moved on before the INVITE is built, so a failed attempt waits another half interval
            // instead of being repeated on each run.
            c.refreshAtMs = now + c.sessionExpires * 500LL;
            osip_message_t* inv = BuildInDialog(ctx, c.dialog.get(), "INVITE", ++c.dialog->local_cseq);
            if (!inv) continue;
            SetSdpBody(inv, c.localSdp.get());
            SetHeader(inv, "Session-Expires",
                      std::to_string(c.sessionExpires) + ";refresher=" + (c.uac ? "uac" : "uas"));
            osip_message_set_supported(inv, "timer");
            if (c.invite) CopyAuthorizations(c.invite.get(), inv);
            c.refreshTid = StartClientTransaction(ctx, inv, Kind::Call, c.cid, c.did, true);
        }
    }
    // The refresher let the session lapse: it is ended (RFC 4028 10).
    for (auto& kv : ctx->calls) {
        Call& c = kv.second;
        if (!ctx->sessionTimersForce || !c.answered || c.terminated || c.weRefresh || c.sessionExpires <= 0 ||
            c.lastRefreshMs <= 0)
            continue;
        // The call is ended a little before the interval is over: by 32 seconds or a third of it,
        // whichever is less. 1800 seconds lapse after 1768, and 90 seconds lapse after 60.
        int64_t margin = std::min<int64_t>(32, c.sessionExpires / 3) * 1000;
        if (now <= c.lastRefreshMs + c.sessionExpires * 1000LL - margin) continue;
        PushEvent(ctx, EXOSIP_CALL_CLOSED, "session expired", c.inviteTid, c.did, c.cid, nullptr, nullptr);
        SendBye(ctx, &c);
    }
    // No ACK for our 2xx: the call is ended (RFC 3261 13.3.1.4).
    for (int cid : giveUp) {
        Call* c = CallByCid(ctx, cid);
        // Looked up again by id, as the list holds ids rather than pointers into the map.
        if (!c) continue;
        c->pending2xx.reset();
        PushEvent(ctx, EXOSIP_CALL_CLOSED, "no ACK", c->inviteTid, c->did, c->cid, nullptr, nullptr);
        SendBye(ctx, c);
    }
}

// ------------------------------------------------------------ public: calls

int call_build_initial_invite(Context* ctx, osip_message_t** invite, const char* to, const char* from,
                              const char* route, const char* subject) {
    if (!ctx || !invite) return OSIP_BADPARAMETER;
    *invite = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    // Needs a running context with a transport, because the Contact names an address of ours.
    if (!ctx->inited || !ctx->transport) return OSIP_WRONG_STATE;
    osip_message_t* m =
        BuildRequest(ctx, "INVITE", to, from, route, RandomToken(ctx, 12), RandomToken(ctx, 24), 20);
    if (!m) return OSIP_SYNTAXERROR;
    const std::string hop = NextHopHost(m);
    osip_message_set_contact(m, ContactFor(ctx, UserOf(from), hop.c_str()).c_str());
    if (subject && *subject) osip_message_set_header(m, "Subject", OneLine(subject).c_str());
    *invite = m;
    return OSIP_SUCCESS;
}

// Takes over the message once the null checks pass, also on failure. Returns the cid, not the tid;
// the did is assigned when a dialog exists.
int call_send_initial_invite(Context* ctx, osip_message_t* invite) {
    if (!ctx || !invite) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->transport || !MSG_IS_INVITE(invite)) {
        MessagePtr refused(invite);
        return OSIP_WRONG_STATE;
    }
    Call c;
    c.cid = NewId(ctx);
    c.uac = true;
    // A copy is kept because the transaction takes the message itself.
    c.invite = CloneMessage(invite);
    c.localTag = TagOf(invite->from);
    ReplaceSdp(&c.localSdp, invite);
    const int cid = c.cid;
    // Stored before the transaction starts, so that whatever looks up the owner's cid finds the
    // call.
    ctx->calls[cid] = std::move(c);
    int tid = StartClientTransaction(ctx, invite, Kind::Call, cid, -1, false);
    if (tid <= 0) {
        // Released without an event, since the caller learns of the failure from the return value.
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
    // 100 is refused here, as HandleInvite has already sent it.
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
    // The status in a given message wins over the argument, so the two cannot disagree.
    if (answer) status = answer->status_code;
    return Code(AnswerTransaction(ctx, tid, status, answer));
}

int call_build_ack(Context* ctx, int tid, osip_message_t** ack) {
    if (!ctx || !ack) return OSIP_BADPARAMETER;
    *ack = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Call* c = CallByTid(ctx, tid);
    if (!c || !c->dialog || !c->answered || !c->invite) return OSIP_NOTFOUND;
    // An ACK carries the number of the INVITE it confirms. The first INVITE's number is the
    // fallback; a number recorded for this tid, as for a re-INVITE, takes its place.
    int cseq = CseqNumber(c->invite.get());
    auto known = ctx->inviteTidCseq.find(tid);
    if (known != ctx->inviteTidCseq.end()) cseq = known->second;
    osip_message_t* m = BuildInDialog(ctx, c->dialog.get(), "ACK", cseq);
    if (!m) return OSIP_NOMEM;
    CopyAuthorizations(c->invite.get(), m);
    *ack = m;
    return OSIP_SUCCESS;
}

int call_send_ack(Context* ctx, int tid, osip_message_t* ack) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Call* c = CallByTid(ctx, tid);
    if (!c) {
        MessagePtr refused(ack);
        return OSIP_NOTFOUND;
    }
    // With no message given, a plain ACK is built. The nested call locks the mutex again, which
    // works because it is recursive.
    if (!ack && call_build_ack(ctx, tid, &ack) != OSIP_SUCCESS) return OSIP_NOTFOUND;
    ReplaceSdp(&c->localSdp, ack);
    const Status r = SendRequestDirect(ctx, ack);
    // The record takes over the ACK even when sending failed, so a repeated 2xx can bring it out
    // again.
    c->lastAck.reset(ack);
    return r == Status::Ok ? OSIP_SUCCESS : OSIP_NO_NETWORK;
}

int call_build_request(Context* ctx, int did, const char* method, osip_message_t** request) {
    if (!ctx || !method || !request) return OSIP_BADPARAMETER;
    *request = nullptr;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Call* c = CallByDid(ctx, did);
    if (!c || !c->dialog || c->terminated) return OSIP_NOTFOUND;
    // These three have functions of their own: call_build_ack reuses the INVITE's number, and
    // call_terminate chooses between BYE and CANCEL and updates the call's state.
    if (!strcmp(method, "ACK") || !strcmp(method, "CANCEL") || !strcmp(method, "BYE"))
        return OSIP_BADPARAMETER;
    *request = BuildInDialog(ctx, c->dialog.get(), method, ++c->dialog->local_cseq);
    // Each build uses up a CSeq number, even if the request is never sent.
    return *request ? OSIP_SUCCESS : OSIP_NOMEM;
}

int call_send_request(Context* ctx, int did, osip_message_t* request) {
    if (!ctx || !request) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    Call* c = CallByDid(ctx, did);
    if (!c) {
        MessagePtr refused(request);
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
    // A positive cid is tried first and the did is the fallback, so either id is enough.
    Call* c = cid > 0 ? CallByCid(ctx, cid) : nullptr;
    if (!c) c = CallByDid(ctx, did);
    if (!c) return OSIP_NOTFOUND;
    if (c->terminated) return OSIP_WRONG_STATE;
    // An answered call ends by BYE. Before that, a call we placed is cancelled, and an incoming
    // one is declined with 603.
    if (c->answered) return Code(SendBye(ctx, c));
    if (c->uac) {
        c->terminated = true;
        if (c->got1xx) return Code(SendCancel(ctx, c));
        // Nothing has answered, so there is nothing to cancel (RFC 3261 9.1): the INVITE
        // ends now instead of being sent again until timer B.
        if (TrInfo* t = FindTr(ctx, c->inviteTid); t && t->tr) {
            t->givenUp = true;
            OnTransactionKilled(ctx, t->tr);   // also releases the call
            return OSIP_SUCCESS;
        }
        c->cancelDue = true;   // CANCEL waits for the first provisional answer
        return OSIP_SUCCESS;
    }
    const Status r = AnswerTransaction(ctx, c->inviteTid, SIP_DECLINE, nullptr);
    c->terminated = true;
    return Code(r);
}

}   // namespace sipua
