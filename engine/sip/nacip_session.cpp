// Starting and stopping the library context, options, connecting and the
// parameters the engine sets.

#include "sip/nacip_internal.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"
#include "log.h"

using namespace nacip_internal;

// Hands the SDP negotiation what it needs from the session. The own user is an empty string while
// there are no identities.
void nacip_internal::AttachNegotiation(NacipSession* s) {
    s->neg.config = s->config;
    s->neg.ownUser = s->identities ? s->identities[0].user : "";
    s->neg.contactAddress = s->state.contactAddress;
    s->neg.agentText = s->settings.agentText;
}

// Brings up the SIP context and starts listening. The first three steps run on each call, so a
// call on a running session still resets the call flag and the remote ports before it returns 0.
// NacipConnect and NacipRegister both begin here.
int nacip_internal::Start(NacipSession* s) {
    s->settings.redialLast = 0;
    s->call.active = false;
    ClearRemotePorts(s);
    if (s->state.running) return 0;
    if (!s->sipContext) return -1;
    s->state.remoteParty[0] = '\0';
    s->state.remoteUser[0] = '\0';
    Copy(s->state.remoteMediaAddress, s->settings.serverHost, sizeof s->state.remoteMediaAddress);
    // A newly started context knows none of the old registration ids; a marker left over would
    // make NacipRegister refresh one of them.
    for (int i = 0; i < s->identityCount; ++i) s->identities[i].registerMessage = nullptr;
    LivelibLog(kLogInfo, "nacip connect");
    if (sipua::init(s->sipContext) != 0) {
        LivelibLog(kLogInfo, "Can not initialize exosip");
        return -1;
    }
    sipua::Context* ctx = s->sipContext;
    sipua::lock(ctx);
    int v = s->settings.useIPv6 ? 2 : 0;
    sipua::set_option(ctx, sipua::EXOSIP_OPT_ENABLE_IPV6, &v);
    // Set before listening has succeeded, so the failure path below must take it back.
    s->state.running = true;
    s->state.addressFamily = s->settings.useIPv6 ? kAfInet6 : AF_INET;
    LivelibLog(kLogInfo, "nacip inited");
    sipua::set_user_agent(ctx, s->settings.agentText);
    v = 1;
    sipua::set_option(ctx, sipua::EXOSIP_OPT_ENABLE_OUTBOUND, &v);
    sipua::set_option(ctx, sipua::EXOSIP_OPT_ENABLE_DNS_CACHE, &s->settings.dnsCache);
    v = 75000;
    sipua::set_option(ctx, sipua::EXOSIP_OPT_UDP_KEEP_ALIVE, &v);
    v = s->settings.dnsSrv ? 2 : 0;
    sipua::set_option(ctx, sipua::EXOSIP_OPT_DNS_CAPABILITIES, &v);
    v = 0;
    sipua::set_option(ctx, sipua::EXOSIP_OPT_UDP_LEARN_PORT, &v);
    // Zero leaves the library's own value in place.
    if (s->settings.dscp) sipua::set_option(ctx, sipua::EXOSIP_OPT_SET_DSCP, &s->settings.dscp);
    if (s->settings.contactDisplayName[0])
        sipua::set_option(ctx, sipua::EXOSIP_OPT_SET_DEFAULT_CONTACT_DISPLAYNAME,
                          s->settings.contactDisplayName);
    if (s->settings.sessionExpires) {
        v = 1;
        sipua::set_option(ctx, sipua::EXOSIP_OPT_SET_SESSIONTIMERS_FORCE, &v);
    }
    // Without a user in the first identity there is no registrar, and calls go straight to the far
    // end. Our own address then has to serve as From and Contact. At least one identity must
    // exist.
    const bool direct = s->identities[0].user[0] == '\0';
    if (direct) {
        // An IPv4 host cannot be reached over an IPv6 socket bound here, so it overrides useIPv6.
        // This must come before DetectNat and listen_addr, which both work from the family.
        if (IsDottedIPv4(s->settings.serverHost)) s->state.addressFamily = AF_INET;
        DetectNat(s, s->state.addressFamily);
    }
    // An IPv6 address goes in brackets, or its colons read as a port.
    const bool v6 = std::strchr(s->state.contactAddress, ':') != nullptr;
    // With an account, NacipConnect and NacipRegister later replace this From by the identity's
    // own.
    Format(s->state.fromUri, v6 ? "%s<sip:[%s]>" : "%s<sip:%s>", s->settings.contactDisplayName,
           s->state.contactAddress);
    // An overlong From is dropped whole, because a cut one would lose its closing bracket.
    if (std::strlen(s->state.fromUri) > 255) s->state.fromUri[0] = '\0';
    LivelibLog(kLogInfo, "from: %s", s->state.fromUri);
    BuildIdentityUris(s);
    NacipBuildCallTarget(s);
    LivelibLog(kLogInfo, "nacip inited");
    // Certificates are not verified (as the stations have always done); TLS is
    // refused by the agent anyway.
    v = 0;
    sipua::set_option(ctx, sipua::EXOSIP_OPT_SET_TLS_VERIFY_CERTIFICATE, &v);
    const char* address;
    // A configured address ties the agent to one interface; without any, the wildcard address
    // listens on all. The IPv6 address counts if the family is still IPv6 after the check of the
    // host above.
    if (s->settings.localIPv6[0] && s->state.addressFamily == kAfInet6) address = s->settings.localIPv6;
    else if (s->settings.localIPv4[0]) address = s->settings.localIPv4;
    else address = s->state.addressFamily == kAfInet6 ? "::" : "0.0.0.0";
    const int error = sipua::listen_addr(ctx, s->settings.transport, address, s->settings.listenPort,
                                         s->state.addressFamily, s->settings.secureTransport);
    // Putting running back to false lets the next call try the whole start again instead of
    // returning 0 at once.
    if (error != 0) {
        LivelibLog(kLogInfo, "could not initialize transport layer,error:%d , probably already there", error);
        sipua::unlock(ctx);
        sipua::quit(ctx);
        s->state.running = false;
        return -1;
    }
    // Read back from the library, because with listenPort 0 the system has picked the port.
    s->state.boundPort = sipua::listened_port(ctx);
    // Contact and Via carry our own listening port: the far end answers there.
    if (direct) sipua::masquerade_contact(ctx, s->state.contactAddress, s->state.boundPort);
    sipua::unlock(ctx);
    // Ids of an earlier context mean nothing in this one, so the call record starts with none.
    s->call.callId = -1;
    s->call.dialogId = -1;
    s->call.transactionId = -1;
    s->call.incomingPending = false;
    return 0;
}

// Frees what the session owns; config, sender and receiver are left alone. The presence entries
// borrow their texts from subscriptionNames, so for them freeing the array is enough.
void NacipFree(NacipSession* s) {
    if (!s) return;
    if (s->sipContext) sipua::free_ctx(s->sipContext);   // ends a running context first
    for (int i = 0; i < s->identityCount; ++i) std::free(s->identities[i].sourceText);
    delete[] s->identities;
    if (s->state.subscriptionNames) {
        for (char** p = s->state.subscriptionNames; *p; ++p) std::free(*p);
        std::free(s->state.subscriptionNames);
    }
    std::free(s->presenceTable.entries);
    delete s;
}

// Stores the value without touching a running context. Unknown keys are ignored.
void NacipSetOption(NacipSession* s, int key, int value) {
    if (!s) return;
    switch (key) {
    case OptSipTransport:
        // One value sets two fields: 0 is plain UDP, 1 plain TCP, 2 secured TCP and 3 secured UDP.
        // Both are written in each case, so no secure flag survives a change back; other values
        // keep the current pair.
        switch (value) {
        case 0:
            s->settings.transport = IPPROTO_UDP;
            s->settings.secureTransport = 0;
            break;
        case 1:
            s->settings.transport = IPPROTO_TCP;
            s->settings.secureTransport = 0;
            break;
        case 2:
            s->settings.transport = IPPROTO_TCP;
            s->settings.secureTransport = 1;
            break;
        case 3:
            s->settings.transport = IPPROTO_UDP;
            s->settings.secureTransport = 1;
            break;
        default: break;
        }
        break;
    case OptSipIPv6: s->settings.useIPv6 = value; break;
    case OptSipFlag2: s->settings.flag2 = value; break;
    case OptAnswerMode: s->neg.answerMode = value; break;
    case OptSipDscp: s->settings.dscp = value; break;
    case OptSipDnsSrv: s->settings.dnsSrv = value; break;
    case OptSessionExpires: s->settings.sessionExpires = value; break;
    case OptSipDnsCache: s->settings.dnsCache = value; break;
    case OptAcceptReinvite: s->settings.acceptReinvite = value; break;
    case OptClearMode: s->neg.clearMode = value; break;
    case OptRedialLast:
        // Zero is ignored here; Start is what clears the flag.
        if (value) s->settings.redialLast = 1;
        break;
    default: break;
    }
}

// With an account, the first call sends the REGISTER and returns 0 without an INVITE. A second
// call while the state is RegistrationSent returns 0 too, and once it is RegistrationDone the call
// goes to Invite. Without an account Invite follows directly.
int NacipConnect(NacipSession* s) {
    if (!s || Start(s) != 0) return -1;
    NacipIdentity& id0 = s->identities[0];
    // Registered, or refused for good: the account holds a REGISTER, so the call goes
    // out through the server at once; the server decides.
    if (id0.registerMessage && (s->registration.state == RegistrationDone || s->registration.refused))
        return Invite(s);
    if (id0.user[0]) {
        if (s->registration.state != RegistrationNone) return 0;   // registering: the call follows
        Copy(s->state.fromUri, id0.fromUri, sizeof s->state.fromUri);
        return StartRegistration(s);
    }
    return Invite(s);
}

// Shuts down in order: subscriptions and call, then registrations, then the context. Each step
// needs the context still running, so quit comes last. A session that is not running returns 0.
int NacipConnectOff(NacipSession* s) {
    if (!s || !s->state.running) return 0;
    LivelibLog(kLogInfo, "Begin of Connect Off");
    sipua::Context* ctx = s->sipContext;
    sipua::lock(ctx);
    PresenceStopAll(s);
    LivelibLog(kLogInfo, "cid=%d,did=%d", s->call.callId, s->call.dialogId);
    const int error = sipua::call_terminate(ctx, s->call.callId, s->call.dialogId);
    // Both conditions are needed: without a call there is no BYE to wait for, and the full wait
    // goes to the registrations.
    const bool byeSent = error == 0 && s->call.callId >= 0;
    if (error != 0)
        LivelibLog(kLogInfo, "call terminate error: %d,cid=%d,did=%d", error, s->call.callId,
                   s->call.dialogId);
    sipua::unlock(ctx);
    s->call.active = false;
    s->call.incomingPending = false;
    s->call.dialogId = -1;
    s->call.callId = -1;
    // A round below waits up to 50 ms, so 60 rounds last at most about 3 seconds. After a BYE 20
    // remain, about 1 second.
    int rounds = 60;
    if (byeSent) {
        // At most two thirds of the wait for the BYE: the identities are
        // unregistered whether or not it is answered.
        WaitForBye(s, 40);
        rounds = 20;
    }
    sipua::lock(ctx);
    const int unregistered = Unregister(s);
    sipua::unlock(ctx);
    if (unregistered != 0) return -1;
    LivelibLog(kLogInfo, "Unregister");
    // Ends as soon as no identity is marked, so a session without registrations skips the loop.
    for (int i = 0; i < rounds && AnyRegistered(s); ++i) {
        // The wait happens outside the lock, which is taken again just to handle the event.
        sipua::Event* ev = sipua::event_wait(ctx, 0, 50);
        sipua::lock(ctx);
        sipua::automatic_action(ctx);
        if (!ev) {
            LivelibLog(kLogInfo, "No event");
        } else if (ev->type == sipua::EXOSIP_REGISTRATION_SUCCESS ||
                   ev->type == sipua::EXOSIP_REGISTRATION_FAILURE) {
            // A refusal ends the wait for this identity just as a success does; the registration
            // id tells which one was answered.
            for (int k = 0; k < s->identityCount; ++k)
                if (s->identities[k].registrationId == ev->rid) s->identities[k].registerMessage = nullptr;
            LivelibLog(kLogInfo, "EXOSIP_REGISTRATION_TERMINATED");
        } else if (ev->type == sipua::EXOSIP_CALL_MESSAGE_REQUESTFAILURE && ev->response &&
                   (ev->response->status_code == 401 || ev->response->status_code == 407)) {
            // A challenged request inside the call, such as the BYE, is left to the library to
            // repeat with credentials.
            sipua::default_action(ctx, ev);
        } else {
            LivelibLog(kLogInfo, "event:%d", ev->type);
        }
        sipua::unlock(ctx);
        if (ev) sipua::event_free(ev);
    }
    // Identities that got no answer within the rounds are given up here, since the context is
    // about to go.
    for (int k = 0; k < s->identityCount; ++k) s->identities[k].registerMessage = nullptr;
    LivelibLog(kLogInfo, "End of Connect Off");
    sipua::quit(ctx);
    s->state.running = false;
    s->state.boundPort = 0;
    // The dialogs ended with the context. A notifyDialog of 0 makes PresenceNotify skip the entry
    // until a watcher subscribes again.
    for (int i = 0; i < s->presenceTable.count; ++i) {
        s->presenceTable.entries[i].notifyDialog = 0;
        s->presenceTable.entries[i].subscriptionState = SubscriptionNone;
    }
    return 0;
}

// A port out of range is ignored and the earlier setting stays.
void NacipSetListenPort(NacipSession* s, int port) {
    if (s && port >= 0 && port <= 65535) s->settings.listenPort = port;
}

// Gives the port really bound, which differs from the setting when that is 0.
int NacipListenPort(NacipSession* s) { return s && s->state.running ? s->state.boundPort : 0; }

const char* NacipCallTarget(NacipSession* s) { return s ? s->settings.callTarget : ""; }
