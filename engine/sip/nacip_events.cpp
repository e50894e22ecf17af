// The SIP library's events: what the session does with each and the word the
// binding receives.

#include "sip/nacip_internal.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"
#include "log.h"
#include "sip/presence_body.h"

using namespace nacip_internal;

namespace {

void ReleaseSdp(sdp_message_t* sdp) {
    if (sdp) sdp_message_free(sdp);
}

void UserOf(const osip_from_t* from, char* out, size_t capacity) {
    // Emptied first, so a missing header, URI or user name leaves an empty text, which
    // OnIncomingInvite tests for.
    out[0] = '\0';
    if (from && from->url && from->url->username) Copy(out, from->url->username, capacity);
}

// user@host of a header's URI.
void AddressOf(const osip_from_t* from, char* out, size_t capacity) {
    out[0] = '\0';
    // Without a host there is no address and the result stays empty; without a user name it is the
    // host alone.
    if (!from || !from->url || !from->url->host) return;
    char text[512];
    if (from->url->username) std::snprintf(text, sizeof text, "%s@%s", from->url->username, from->url->host);
    else std::snprintf(text, sizeof text, "%s", from->url->host);
    Copy(out, text, capacity);
}

int OnIncomingInvite(NacipSession* s, sipua::Event* ev, int* status) {
    sipua::Context* ctx = s->sipContext;
    if (s->call.active || s->call.incomingPending) {
        // The call that stands, or rings, keeps the line.
        sipua::lock(ctx);
        sipua::call_send_answer(ctx, ev->tid, 486, nullptr);
        sipua::unlock(ctx);
        // The -1 goes through HandleEvent to NacipPollEvent, which turns it into kNoEvent, so the
        // binding does not hear of the caller turned away.
        return -1;
    }
    s->call.transactionId = ev->tid;
    s->call.dialogId = ev->did;
    osip_from_t* from = ev->request ? osip_message_get_from(ev->request) : nullptr;
    char user[256];
    UserOf(from, user, sizeof user);
    if (user[0]) Copy(s->state.remoteUser, user, sizeof s->state.remoteUser);
    const char* display = from ? from->displayname : nullptr;
    // The name shown is the display name if it holds more than an empty pair of quotes, otherwise
    // the user part, otherwise "Unknown".
    if (display && display[0] && std::strcmp(display, "\"\"") != 0)
        Copy(s->state.remoteParty, display, sizeof s->state.remoteParty);
    else if (user[0]) Copy(s->state.remoteParty, user, sizeof s->state.remoteParty);
    else Copy(s->state.remoteParty, "Unknown", sizeof s->state.remoteParty);

    sipua::lock(ctx);
    sdp_message_t* sdp = sipua::get_remote_sdp(ctx, s->call.dialogId);
    const char* address = nullptr;
    const SdpResult result = SdpTakeOffer(&s->neg, sdp, &address);
    if (result != SdpOk) {
        // Release the caller at once: nothing we could answer would carry audio.
        sipua::call_send_answer(ctx, ev->tid, result == SdpNoUsableFormat ? 488 : 400, nullptr);
        sipua::unlock(ctx);
        ReleaseSdp(sdp);
        *status = 400;
        s->call.dialogId = -1;
        s->call.transactionId = -1;
        // The event type is changed from invite to failure, so the binding does not ring. It sees
        // status 400 even where the caller was sent 488 for having no usable format.
        return sipua::EXOSIP_CALL_REQUESTFAILURE;
    }
    Copy(s->state.remoteMediaAddress, std::strcmp(address, "0.0.0.0") == 0 ? s->settings.serverHost : address,
         sizeof s->state.remoteMediaAddress);
    ReleaseSdp(sdp);
    // 180 only tells the caller that it rings. The final answer comes from NacipTakeCall with 200
    // or from NacipDismiss with 603, both using the transaction id stored above.
    sipua::call_send_answer(ctx, s->call.transactionId, 180, nullptr);
    sipua::unlock(ctx);
    // From here NacipTakeCall accepts the call and a further invite is answered 486.
    s->call.incomingPending = true;
    PushMedia(s);
    return sipua::EXOSIP_CALL_INVITE;
}

int OnReinvite(NacipSession* s, sipua::Event* ev) {
    sipua::Context* ctx = s->sipContext;
    sipua::lock(ctx);
    // Refusing with 603 concerns only the change: the call state is not touched, and the -1 keeps
    // the event from the binding.
    if (!s->settings.acceptReinvite) {
        sipua::call_send_answer(ctx, ev->tid, 603, nullptr);
        sipua::unlock(ctx);
        return -1;
    }
    // Without an SDP, or without an audio endpoint in it, the present address and ports stay in
    // force and the re-invite is still answered with 200.
    if (sdp_message_t* sdp = sipua::get_remote_sdp(ctx, ev->did)) {
        const char* address = nullptr;
        int32_t port = 0;
        if (SdpAudioEndpoint(sdp, &address, &port)) {
            Copy(s->state.remoteMediaAddress,
                 std::strcmp(address, "0.0.0.0") == 0 ? s->settings.serverHost : address,
                 sizeof s->state.remoteMediaAddress);
            s->neg.remotePorts[0] = port;
            // Cleared so that a second port from the earlier negotiation does not remain beside
            // the new first one.
            s->neg.remotePorts[1] = 0;
        }
        sdp_message_free(sdp);
    }
    osip_message_t* answer = nullptr;
    int sent = -1;
    if (sipua::call_build_answer(ctx, ev->tid, 200, &answer) == 0 && answer) {
        // The body is the sdpText of the call's last BuildSdp: only the remote endpoint moves
        // here, while our description and the negotiated formats stay as they were.
        AddCallHeaders(s, answer, true);
        sent = sipua::call_send_answer(ctx, ev->tid, 200, answer);
    }
    LivelibLog(kLogInfo, "Received re-invite, sent reply:%d", sent);
    sipua::unlock(ctx);
    return sipua::EXOSIP_CALL_REINVITE;
}

int OnAnswered(NacipSession* s, sipua::Event* ev, int* status) {
    sipua::Context* ctx = s->sipContext;
    sipua::lock(ctx);
    // The dialog is already known, so this is a repeated answer or one to a later request. It
    // needs its ACK, but the media was settled the first time and the SDP is not read again.
    if (ev->did == s->call.dialogId) {
        osip_message_t* ack = nullptr;
        if (sipua::call_build_ack(ctx, ev->tid, &ack) != 0 || !ack) {
            LivelibLog(kLogInfo, "build ack error");
        } else {
            AddCallHeaders(s, ack, true);
            sipua::call_send_ack(ctx, ev->tid, ack);
        }
        sipua::unlock(ctx);
        return sipua::EXOSIP_CALL_ANSWERED;
    }
    s->call.dialogId = ev->did;
    sdp_message_t* sdp = sipua::get_remote_sdp(ctx, s->call.dialogId);
    if (sdp && s->config) {
        const int video = SdpVideoPort(sdp);
        // Only a positive port is stored, so an answer without video leaves the configured value
        // alone.
        if (video > 0) s->config->remoteVideoPort = video;
    }
    const char* address = nullptr;
    const SdpResult result = SdpTakeAnswer(&s->neg, sdp, &address);
    if (result == SdpOk)
        Copy(s->state.remoteMediaAddress,
             std::strcmp(address, "0.0.0.0") == 0 ? s->settings.serverHost : address,
             sizeof s->state.remoteMediaAddress);
    ReleaseSdp(sdp);
    osip_message_t* ack = nullptr;
    // The ACK goes out even if the SDP was unusable. SIP requires one for each 200 to an invite,
    // and the call has to be acknowledged before it is ended below.
    if (sipua::call_build_ack(ctx, ev->tid, &ack) != 0 || !ack) LivelibLog(kLogInfo, "build ack error");
    else sipua::call_send_ack(ctx, ev->tid, ack);
    if (result != SdpOk) {
        // An answered call without media would stand silent: end it.
        sipua::call_terminate(ctx, s->call.callId, s->call.dialogId);
        // Unlike NacipHangUp, this path does not set endedDialog. The later closing events
        // therefore match nothing and are dropped, as the binding already hears of a failed
        // request.
        s->call.active = false;
        s->call.dialogId = -1;
        s->call.callId = -1;
        sipua::unlock(ctx);
        *status = 400;
        return sipua::EXOSIP_CALL_REQUESTFAILURE;
    }
    sipua::unlock(ctx);
    PushMedia(s);
    return sipua::EXOSIP_CALL_ANSWERED;
}

void OnInSubscription(NacipSession* s, sipua::Event* ev) {
    osip_from_t* from = ev->request ? osip_message_get_from(ev->request) : nullptr;
    char address[256];
    AddressOf(from, address, sizeof address);
    // A watcher is known by the user@host of its From header, so that has to match an entry of the
    // presence table.
    presence* p = PresenceByAddress(s, address);
    if (!p) return;   // the agent refuses watchers we do not know
    sipua::lock(s->sipContext);
    osip_message_t* answer = nullptr;
    if (sipua::insubscription_build_answer(s->sipContext, ev->tid, 200, &answer) == 0 && answer &&
        sipua::insubscription_send_answer(s->sipContext, ev->tid, 200, answer) == 0) {
        // Set only once the 200 was sent without error; a failed answer leaves the entry
        // unchanged.
        p->notifyDialog = ev->did;
        p->notifyPending = -1;   // the watcher learns our state at once
    }
    sipua::unlock(s->sipContext);
}

void OnNotify(NacipSession* s, sipua::Event* ev) {
    presence* p = PresenceBySubscription(s, ev->sid);
    if (!p) return;
    p->subscriptionDialog = ev->did;
    // The other side has ended the subscription, so its last known state no longer holds. The
    // return comes before the body is read, so a state in this last message cannot overwrite
    // offline.
    if (ev->ss_status == sipua::EXOSIP_SUBCRSTATE_TERMINATED) {
        p->subscriptionState = SubscriptionNone;
        p->state = kPresenceOffline;
        return;
    }
    p->subscriptionState = SubscriptionActive;
    osip_body_t* body = nullptr;
    if (ev->request && osip_message_get_body(ev->request, 0, &body) == 0 && body && body->body) {
        // A negative result means the body gave no state, and the previous one is kept.
        const int state = PresenceParsePidf(body->body, body->length);
        if (state >= 0) p->state = state;
    }
}

}   // namespace

int nacip_internal::HandleEvent(NacipSession* s, int* status, int waitMs, char* eventText) {
    // Waits up to waitMs for one event, handles it and returns the type to report, or -1 when
    // there was none or it does not concern the binding.
    sipua::Context* ctx = s->sipContext;
    sipua::Event* ev = sipua::event_wait(ctx, 0, waitMs);
    sipua::lock(ctx);
    // Done on each call, also when no event came, so pending presence notifications and the
    // library's own retries depend on regular polling.
    PresenceNotifyNext(&s->presenceTable);
    sipua::automatic_action(ctx);
    // Released before the switch, because the handlers below take the lock themselves where they
    // need it.
    sipua::unlock(ctx);
    if (!ev) return -1;
    if (eventText) Copy(eventText, ev->textinfo, kEventText);
    // An event without a response leaves the caller's value in place, which is 0xFFFF when coming
    // from NacipPollEvent.
    if (ev->response) *status = ev->response->status_code;
    LivelibLog(kLogInfo, "event:%d", ev->type);
    int result = ev->type;
    switch (ev->type) {
    case sipua::EXOSIP_REGISTRATION_SUCCESS:
        // Refreshes of a standing registration report success too. The state test limits the NAT
        // detection and the subscriptions to the change into RegistrationDone; after a 404 reset
        // the state they run again.
        if (s->registration.state != RegistrationDone) {
            const char* host = "";
            osip_via_t* via = nullptr;
            // The Via of a response repeats what our request carried, so its host shows which
            // address family the registration went out with.
            if (ev->response && osip_message_get_via(ev->response, 0, &via) == 0 && via && via->host)
                host = via->host;
            LivelibLog(kLogInfo, "host:%s", host);
            s->state.addressFamily = IsDottedIPv4(host) ? AF_INET : kAfInet6;
            DetectNat(s, s->state.addressFamily);
            LivelibLog(kLogInfo, "Registered Ok,Sending subscriptions");
            s->registration.state = RegistrationDone;
            PresenceSubscribeAll(s);
        }
        s->registration.state = RegistrationDone;
        s->registration.refused = false;
        break;
    case sipua::EXOSIP_REGISTRATION_FAILURE:
        LivelibLog(kLogInfo, "regfailure,status code: %d", *status);
        // 404 means the server does not know the account: the state returns to none without
        // setting refused. Other final codes, such as 403, set refused, which the next success
        // clears.
        if (*status == 404) s->registration.state = RegistrationNone;
        // A challenge, or 423 with a longer expiry, is answered by the agent itself.
        else if (*status != 401 && *status != 407 && *status != 423) s->registration.refused = true;
        break;
    case sipua::EXOSIP_CALL_INVITE: result = OnIncomingInvite(s, ev, status); break;
    case sipua::EXOSIP_CALL_REINVITE: result = OnReinvite(s, ev); break;
    case sipua::EXOSIP_CALL_ANSWERED: result = OnAnswered(s, ev, status); break;
    case sipua::EXOSIP_CALL_REQUESTFAILURE:
    case sipua::EXOSIP_CALL_SERVERFAILURE:
    case sipua::EXOSIP_CALL_GLOBALFAILURE:
        if (ev->response) LivelibLog(kLogInfo, "call failure,status code: %d", *status);
        // A challenge is retried by the agent: the call goes on.
        if (ev->cid == s->call.callId && *status != 401 && *status != 407) {
            s->call.active = false;
            s->call.callId = -1;
        }
        break;
    case sipua::EXOSIP_CALL_ACK:
        // If no dialog is stored yet, the first ACK supplies it. An ACK for a different dialog
        // changes nothing and is not reported.
        if (s->call.dialogId < 0) s->call.dialogId = ev->did;
        if (ev->did == s->call.dialogId) s->call.active = true;
        else result = -1;
        break;
    case sipua::EXOSIP_CALL_CANCELLED:
        // Clearing these makes a NacipTakeCall that comes too late return null instead of
        // answering a cancelled transaction.
        if (ev->tid == s->call.transactionId || ev->did == s->call.dialogId) {
            s->call.incomingPending = false;
            s->call.transactionId = -1;
        }
        break;
    case sipua::EXOSIP_CALL_MESSAGE_NEW:
        if (ev->request && ev->request->sip_method &&
            (std::strcmp(ev->request->sip_method, "OPTIONS") == 0 ||
             std::strcmp(ev->request->sip_method, "UPDATE") == 0)) {
            // These requests inside a call only ask for a sign of life or a refresh, so a 200
            // without a body is enough and the call state is not touched.
            sipua::lock(ctx);
            osip_message_t* answer = nullptr;
            int sent = -1;
            if (sipua::call_build_answer(ctx, ev->tid, 200, &answer) == 0 && answer)
                sent = sipua::call_send_answer(ctx, ev->tid, 200, answer);
            sipua::unlock(ctx);
            LivelibLog(kLogInfo, "Received call message, sent reply:%d", sent);
        }
        break;
    case sipua::EXOSIP_CALL_CLOSED:
    case sipua::EXOSIP_CALL_RELEASED:
        // A call is matched by its dialog or by its call id. The test for a positive id keeps the
        // -1 of a session without an outgoing call from matching.
        if (ev->did == s->call.dialogId || (ev->cid == s->call.callId && s->call.callId > 0)) {
            s->call.active = false;
            s->call.incomingPending = false;
        } else if (ev->did == s->call.endedDialog && ev->did > 0) {
            // The call hung up by NacipHangUp: both its closed and its released event are
            // reported, so the dialog is forgotten only at the release.
            if (ev->type == sipua::EXOSIP_CALL_RELEASED) s->call.endedDialog = -1;
        } else {
            // The end of a call that is neither the present one nor the one just hung up must not
            // look to the binding like the end of its own call.
            result = -1;
        }
        break;
    case sipua::EXOSIP_MESSAGE_NEW:
        if (ev->request && ev->request->sip_method &&
            (std::strcmp(ev->request->sip_method, "OPTIONS") == 0 ||
             std::strcmp(ev->request->sip_method, "UPDATE") == 0)) {
            sipua::lock(ctx);
            // Outside a call there is no dialog to build an answer from, so the reply goes
            // straight to the transaction.
            const int sent = sipua::message_send_answer(ctx, ev->tid, 200, nullptr);
            sipua::unlock(ctx);
            LivelibLog(kLogInfo, "Received message, sent reply:%d", sent);
        }
        break;
    case sipua::EXOSIP_SUBSCRIPTION_ANSWERED:
        if (presence* p = PresenceBySubscription(s, ev->sid)) {
            p->subscriptionDialog = ev->did;
            p->subscriptionState = SubscriptionActive;
        }
        break;
    case sipua::EXOSIP_SUBSCRIPTION_NOTIFY: OnNotify(s, ev); break;
    case sipua::EXOSIP_IN_SUBSCRIPTION_NEW: OnInSubscription(s, ev); break;
    default: break;
    }
    // Freed last, since the handlers read the request and response inside it. Texts needed later
    // must be copied, as the handlers do with Copy.
    sipua::event_free(ev);
    return result;
}

LivelibEvent NacipPollEvent(NacipSession* s, char* remoteParty, char* eventText, char* remoteUser) {
    if (!s || !s->state.running) return kNoEvent;
    int status = 0xFFFF;
    int type = 0;
    if (eventText) {
        eventText[0] = '\0';
        type = HandleEvent(s, &status, 0, eventText);
    }
    // Copied on each poll, even when nothing happened, so the caller's buffers stay current. Each
    // buffer passed in must hold kEventText bytes.
    if (remoteParty) Copy(remoteParty, s->state.remoteParty, kEventText);
    if (remoteUser) Copy(remoteUser, s->state.remoteUser, kEventText);
    // A negative type covers both a poll without an event and an event that HandleEvent chose not
    // to report.
    if (type < 0) return kNoEvent;
    return MakeLivelibEvent(status, type);
}
