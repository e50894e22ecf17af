// Placing, answering, declining and ending calls; the negotiated media reach the
// sender and receiver.

#include "sip/nacip_internal.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"
#include "log.h"
#include "rtp/receiver.h"
#include "rtp/sender.h"

using namespace nacip_internal;

// The payload type and receive format the RTP side works with.
void nacip_internal::PushMedia(NacipSession* s) {
    // Sender and receiver are optional independently of each other: without a receiver the
    // function ends here, but the sender already has its payload type.
    if (s->sender) s->sender->settings.sendPayloadType.store(s->neg.sendPayloadType.load());
    if (!s->receiver) return;
    const SdpFormat& f = s->neg.receiveFormat;
    SdpReceiveFormat r;
    // A negative payload type means there is no receive format. The receiver still gets the
    // struct, with valid false, so it does not go on using an earlier format.
    r.valid = f.payloadType >= 0;
    r.payloadType = f.payloadType;
    // Payload types below 96 are known by their number alone: 0 is G.711 mu-law, 8 is A-law, 9 is
    // G.722. Another static number, say 10, gives -1. From 96 up the number is dynamic and the
    // encoding text copied below names the codec.
    if (f.payloadType < 96 && f.payloadType >= 0) {
        switch (f.payloadType) {
        case 0: r.staticCodec = CodecG711U; break;
        case 8: r.staticCodec = CodecG711A; break;
        case 9: r.staticCodec = CodecG722; break;
        default: r.staticCodec = -1; break;
        }
    }
    Copy(r.encoding, f.encoding, sizeof r.encoding);
    r.rate = f.rate;
    r.channels = f.channels;
    // Bitrate and constant duration are kept as text. An empty text becomes 0, as does text
    // without leading digits, so 0 stands for "not given".
    r.bitrate = f.bitrate[0] ? std::atoi(f.bitrate) : 0;
    r.frameSize = f.constantDuration[0] ? std::atoi(f.constantDuration) : 0;
    r.surround = f.channelOrder[0] != '\0';
    Copy(r.config, f.config, sizeof r.config);
    s->receiver->sdp = r;
}

void nacip_internal::ClearRemotePorts(NacipSession* s) {
    for (int32_t& p : s->neg.remotePorts) p = 0;
}

void nacip_internal::AddCallHeaders(NacipSession* s, osip_message_t* m, bool withBody) {
    // The body is whatever the last BuildSdp left in sdpText; nothing is built here. A caller that
    // needs a new description must run BuildSdp first, and an empty text adds neither body nor
    // content type.
    if (withBody && s->neg.sdpText[0]) {
        osip_message_set_body(m, s->neg.sdpText, std::strlen(s->neg.sdpText));
        osip_message_set_content_type(m, "application/sdp");
    }
    osip_message_set_allow(m, kAllow);
    if (s->settings.sessionExpires) osip_message_set_supported(m, "timer");
}

// Returns 0 once the invite is out and -1 when it could not be built or sent. The answer comes
// later as an event, handled by OnAnswered. The library lock is held throughout, so each early
// return has to release it.
int nacip_internal::Invite(NacipSession* s) {
    s->neg.fidGroup = false;
    sipua::Context* ctx = s->sipContext;
    sipua::lock(ctx);
    Copy(s->state.remoteParty, s->settings.callTarget, sizeof s->state.remoteParty);
    // Skips the four characters of "sip:", so "sip:100@pbx" is remembered as "100@pbx".
    // NacipBuildCallTarget puts the prefix back on a redial.
    Copy(s->state.remoteUser, std::strlen(s->settings.callTarget) >= 4 ? s->settings.callTarget + 4 : "",
         sizeof s->state.remoteUser);
    LivelibLog(kLogInfo, "invite to:%s from:%s", s->settings.callTarget, s->state.fromUri);
    osip_message_t* invite = nullptr;
    const int built = sipua::call_build_initial_invite(ctx, &invite, s->settings.callTarget, s->state.fromUri,
                                                       nullptr, "This is a N/ACIP call");
    if (built != 0 || !invite) {
        LivelibLog(kLogInfo, "nacip build invite failed,error: %d", built);
        sipua::unlock(ctx);
        return -1;
    }
    // Reset before the offer is built and before PushMedia, so the payload type agreed for the
    // previous call does not carry over.
    s->neg.sendPayloadType = -1;
    BuildSdp(&s->neg, s->neg.sdpText, true);
    LivelibLog(kLogInfo, "sdp:\n%s", s->neg.sdpText);
    PushMedia(s);
    AddCallHeaders(s, invite, true);
    if (s->settings.sessionExpires) {
        char value[16];
        std::snprintf(value, sizeof value, "%d", s->settings.sessionExpires);
        osip_message_set_header(invite, "Session-Expires", value);
    }
    // The route from BuildIdentityUris leads the invite through the server even when the target
    // names another host.
    if (s->identities[0].route[0]) osip_message_set_route(invite, s->identities[0].route);
    s->call.callId = sipua::call_send_initial_invite(ctx, invite);
    if (s->call.callId <= 0) {
        // Nothing left: no event will report this call.
        LivelibLog(kLogInfo, "send invite error: cid");
        s->call.callId = -1;
        sipua::unlock(ctx);
        return -1;
    }
    // No dialog exists before the answer. The -1 makes OnAnswered treat the first answer as new
    // and read its SDP; a later answer in the same dialog is just acknowledged.
    s->call.dialogId = -1;
    s->call.active = true;
    sipua::unlock(ctx);
    return 0;
}

// Waits for the answer to our BYE; true when it came.
bool nacip_internal::WaitForBye(NacipSession* s, int rounds) {
    // Each round waits 50 ms at most, so the 40 rounds of NacipHangUp come to about two seconds.
    // An event ends its round early, which makes the real wait shorter when other traffic arrives.
    for (int i = 0; i < rounds; ++i) {
        sipua::Event* ev = sipua::event_wait(s->sipContext, 0, 50);
        sipua::lock(s->sipContext);
        // Runs in each round, with or without an event, because HandleEvent does not drive the
        // library while this loop does.
        sipua::automatic_action(s->sipContext);
        bool done = false;
        if (!ev) {
            LivelibLog(kLogInfo, "No event");
        } else if (ev->type == sipua::EXOSIP_CALL_MESSAGE_ANSWERED) {
            LivelibLog(kLogInfo, "EXOSIP_BYE_ANSWERED");
            done = true;
        } else if (ev->type == sipua::EXOSIP_CALL_MESSAGE_REQUESTFAILURE && ev->response &&
                   (ev->response->status_code == 401 || ev->response->status_code == 407)) {
            // A challenge is not the end: the library repeats the BYE with credentials and the
            // loop waits on. This test must stay ahead of the general failure branch, which would
            // take the 401 or 407 for the final answer.
            sipua::default_action(s->sipContext, ev);
        } else if (ev->type == sipua::EXOSIP_CALL_INVITE) {
            // Still closing the last call: busy at once, as during a call.
            sipua::call_send_answer(s->sipContext, ev->tid, 486, nullptr);
        } else if (ev->type == sipua::EXOSIP_CALL_REQUESTFAILURE ||
                   ev->type == sipua::EXOSIP_CALL_MESSAGE_SERVERFAILURE ||
                   ev->type == sipua::EXOSIP_CALL_MESSAGE_REQUESTFAILURE ||
                   ev->type == sipua::EXOSIP_CALL_MESSAGE_GLOBALFAILURE) {
            LivelibLog(kLogInfo, "event:%d", ev->type);
            done = true;   // answered, though not with 200
        } else {
            LivelibLog(kLogInfo, "event:%d", ev->type);
        }
        sipua::unlock(s->sipContext);
        // Events fetched here are used up and do not reach HandleEvent or the binding.
        if (ev) sipua::event_free(ev);
        if (done) return true;
    }
    return false;
}

int* NacipTakeCall(NacipSession* s, char** address) {
    if (!s || !s->state.running) return nullptr;
    // The caller gets pointers into the session, not copies, both for the address and for the
    // returned ports. The address is set even when the call then cannot be taken.
    if (address) *address = s->state.remoteMediaAddress;
    sipua::Context* ctx = s->sipContext;
    sipua::lock(ctx);
    LivelibLog(kLogInfo, "Taking call, tid= %d", s->call.transactionId);
    // OnIncomingInvite sets both values and a cancel clears both, so taking a call the caller has
    // given up returns null.
    if (s->call.transactionId < 0 || !s->call.incomingPending) {
        sipua::unlock(ctx);
        return nullptr;
    }
    osip_message_t* answer = nullptr;
    const int built = sipua::call_build_answer(ctx, s->call.transactionId, 200, &answer);
    bool ok = false;
    if (built != 0 || !answer) {
        LivelibLog(kLogInfo, "Taking call, error1= %d", built);
        sipua::call_send_answer(ctx, s->call.transactionId, 400, nullptr);
    } else if (BuildSdp(&s->neg, s->neg.sdpText, false) < 0) {
        LivelibLog(kLogInfo, "Taking call, answer does not fit");
        // This answer was built but not sent, so it is still ours to free before the 500 goes out
        // in its place.
        osip_message_free(answer);
        sipua::call_send_answer(ctx, s->call.transactionId, 500, nullptr);
    } else {
        LivelibLog(kLogInfo, "sdp:\n%s", s->neg.sdpText);
        AddCallHeaders(s, answer, true);
        const int sent = sipua::call_send_answer(ctx, s->call.transactionId, 200, answer);
        LivelibLog(kLogInfo, "Taking call, error2= %d", sent);
        ok = sent == 0;
    }
    // Cleared whichever way the answer went, so the same invite cannot be taken twice.
    s->call.incomingPending = false;
    // Answered, not yet acknowledged: the line stays taken until the ACK (or
    // the agent giving up on it) settles the call.
    if (ok) s->call.active = true;
    sipua::unlock(ctx);
    if (!ok) {
        s->call.dialogId = -1;
        s->call.transactionId = -1;
        return nullptr;
    }
    // The media side learns the format only after the 200 was sent without error.
    PushMedia(s);
    return s->neg.remotePorts;
}

void NacipDismiss(NacipSession* s) {
    if (!s || !s->state.running) return;
    sipua::Context* ctx = s->sipContext;
    sipua::lock(ctx);
    LivelibLog(kLogInfo, "Taking call, tid= %d", s->call.transactionId);
    osip_message_t* answer = nullptr;
    int sent = -1;
    // 603 is Decline. With no transaction, or when no answer can be built, sent stays -1; that is
    // only logged, and the call state below is cleared all the same.
    if (s->call.transactionId >= 0 &&
        sipua::call_build_answer(ctx, s->call.transactionId, 603, &answer) == 0 && answer)
        sent = sipua::call_send_answer(ctx, s->call.transactionId, 603, answer);
    LivelibLog(kLogInfo, "Taking call, error2= %d", sent);
    sipua::unlock(ctx);
    s->call.active = false;
    s->call.incomingPending = false;
    s->call.transactionId = -1;
}

void NacipHangUp(NacipSession* s) {
    if (!s || !s->state.running) return;
    sipua::lock(s->sipContext);
    const int error = sipua::call_terminate(s->sipContext, s->call.callId, s->call.dialogId);
    sipua::unlock(s->sipContext);
    s->call.active = false;
    s->call.incomingPending = false;
    if (error != 0) {
        LivelibLog(kLogInfo, "call terminate error: %d,cid=%d,did=%d", error, s->call.callId,
                   s->call.dialogId);
        return;
    }
    // The library reports the end of this call after its ids are reset. Keeping the dialog here
    // lets HandleEvent recognise those late events and pass them on. When terminating failed, the
    // function has returned and the ids stay as they were.
    s->call.endedDialog = s->call.dialogId;
    s->call.dialogId = -1;
    s->call.callId = -1;
    WaitForBye(s, 40);
}

void NacipRemoteEndpoint(NacipSession* s, const int** ports, const char** address) {
    *ports = s ? s->neg.remotePorts : nullptr;
    *address = s ? s->state.remoteMediaAddress : nullptr;
}

void NacipAttachMedia(NacipSession* s, RtpSender* sender, RtpReceiver* receiver) {
    if (!s) return;
    s->sender = sender;
    s->receiver = receiver;
    // A sender attached after the negotiation still gets the agreed payload type, since the
    // earlier PushMedia had no sender to give it to.
    if (sender) sender->settings.sendPayloadType.store(s->neg.sendPayloadType.load());
}
