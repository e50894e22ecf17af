#include "sip/nacip_session.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"
#include "log.h"
#include "rtp/receiver.h"
#include "rtp/sender.h"
#include "sip/presence_body.h"
#include "sip/sdp/sdp_negotiation.h"
#include "sip/stun/stun_client.h"
#include "sip/ua/sipua.h"
#include "util/safe_str.h"

namespace {

constexpr int kAfInet6 = AF_INET6;
constexpr size_t kEventText = 256;   // the binding's event text buffers
constexpr char kAllow[] = "INVITE, ACK, BYE, OPTIONS, CANCEL, INFO, UPDATE, REFER, NOTIFY, MESSAGE";
constexpr char kRegisterAllow[] = "INVITE, OPTIONS, ACK, BYE, CANCEL, INFO, NOTIFY, MESSAGE, UPDATE";
constexpr char kDefaultAgent[] = "ZenuLive/Mar 15 2023";

}  // namespace

struct SipIdentity {
    int32_t registrationId = -1;
    osip_message_t* registerMessage = nullptr;  // non-null: registered or registering
    char fromUri[4096] = {};
    char registrar[4096] = {};
    char route[4096] = {};
    char authUser[4096] = {};
    char user[256] = {};
    char host[256] = {};
    char password[256] = {};
    char* sourceText = nullptr;
    char* userText = nullptr;
    char* passwordText = nullptr;
    char* serverText = nullptr;
    char* displayNameText = nullptr;
};

// Options (NacipSetOption) and fixed timings; they take effect at the next start or
// the next description.
struct NacipSettings {
    int32_t transport = IPPROTO_UDP;   // IPPROTO_UDP or IPPROTO_TCP
    int32_t secureTransport = 0;       // TLS or DTLS
    int32_t useIPv6 = 0;
    int32_t dscp = 0;
    int32_t dnsSrv = 0;
    int32_t sessionExpires = 0;        // seconds; 0 off
    int32_t dnsCache = 1;
    int32_t acceptReinvite = 1;
    int32_t registerExpiry = 600;      // seconds
    int32_t subscriptionExpiry = 300;  // seconds
    int32_t redialLast = 0;            // the next call target is the last remote user
    int32_t flag2 = 0;                 // stored only
    int32_t listenPort = 0;            // 0: the system chooses
};

enum RegistrationState : int32_t {
    RegistrationNone = 0,
    RegistrationSent = 1,
    RegistrationDone = 2,
};

struct NacipRegistration {
    int32_t state = RegistrationNone;
    bool refused = false;   // the registrar's last answer was final, not 200 or 404
};

// Library ids of the call; -1 when none.
struct NacipCall {
    int32_t callId = -1;
    int32_t dialogId = -1;
    int32_t transactionId = -1;    // the pending incoming INVITE
    int32_t endedDialog = -1;      // the dialog our hang-up ended: its closing is reported
    bool active = false;           // placed or standing: another INVITE is refused busy
    bool incomingPending = false;  // an INVITE rings, not yet answered
};

struct PresenceTable {
    presence* entries = nullptr;
    int32_t count = 0;
    NacipSession* owner = nullptr;
};

struct NacipSession {
    LivelibConfig* config = nullptr;
    int32_t identityCount = 0;
    SipIdentity* identities = nullptr;
    const char* const* extraIdentityTexts = nullptr;
    int32_t serverPort = 5060;
    char agentText[256] = {};
    char serverHost[512] = {};
    char serverAuthUser[512] = {};
    char stunServer[512] = {};
    char fromUri[4096] = {};
    char callTarget[4096] = {};
    char contactAddress[128] = {};
    char localIPv4[128] = {};
    char localIPv6[128] = {};
    bool running = false;
    NacipSettings settings;
    NacipRegistration registration;
    NacipCall call;
    char** subscriptionNames = nullptr;
    int32_t ownPresence = 0;
    PresenceTable presenceTable;
    int32_t addressFamily = AF_INET;
    sipua::Context* sipContext = nullptr;
    char remoteParty[256] = {};
    char remoteUser[256] = {};
    bool natChecked = false;
    bool explicitPort = false;
    char contactDisplayName[256] = {};
    char remoteMediaAddress[256] = {};
    int32_t boundPort = 0;
    SdpNegotiation neg;             // codecs, ports, sdpText, fidGroup
    RtpSender* sender = nullptr;
    RtpReceiver* receiver = nullptr;
};

bool IsDottedIPv4(const char* text) {
    if (!text) return false;
    int groups = 0;
    const char* p = text;
    while (true) {
        if (!isdigit(static_cast<unsigned char>(*p))) return false;
        while (isdigit(static_cast<unsigned char>(*p))) ++p;
        ++groups;
        if (*p == '\0') return groups == 4;
        if (*p != '.' || groups == 4) return false;
        ++p;
    }
}

namespace {

void Copy(char* target, const char* source, size_t capacity) {
    SafeStrCopy(target, source ? source : "", capacity);
}

template <size_t N>
void Format(char (&target)[N], const char* format, ...) __attribute__((format(printf, 2, 3)));
template <size_t N>
void Format(char (&target)[N], const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(target, N, format, args);
    va_end(args);
    if (n < 0 || static_cast<size_t>(n) >= N) target[0] = '\0';
}

int ParsePort(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return (end != text && v > 0 && v <= 65535) ? static_cast<int>(v) : 0;
}

void ParseHostPort(NacipSession* s, char* text) {
    if (text[0] == '[') {
        s->addressFamily = kAfInet6;
        char* close = std::strchr(text + 1, ']');
        if (!close) return;
        if (close[1] == ':') {
            s->serverPort = ParsePort(close + 2);
            s->explicitPort = true;
        }
        *close = '\0';
        std::memmove(text, text + 1, std::strlen(text + 1) + 1);
        return;
    }
    char* colon = std::strrchr(text, ':');
    if (colon) {
        s->serverPort = ParsePort(colon + 1);
        s->explicitPort = true;
        *colon = '\0';
    }
    if (IsDottedIPv4(text)) s->addressFamily = AF_INET;
}

// Splits an extra identity line in place: name, server, display name, user, password.
// A line with fewer fields is not an identity.
bool SplitExtraIdentity(SipIdentity* id, const char* line) {
    id->sourceText = strdup(line ? line : "");
    if (!id->sourceText) return false;
    char* fields[5] = {id->sourceText};
    int count = 1;
    for (char* p = id->sourceText; *p && count < 5; ++p)
        if (*p == ',') {
            *p = '\0';
            fields[count++] = p + 1;
        }
    if (count < 5) {
        std::free(id->sourceText);
        id->sourceText = nullptr;
        return false;
    }
    id->serverText = fields[1];
    id->displayNameText = fields[2];
    id->userText = fields[3];
    id->passwordText = fields[4];
    return true;
}

void AttachNegotiation(NacipSession* s) {
    s->neg.config = s->config;
    s->neg.ownUser = s->identities ? s->identities[0].user : "";
    s->neg.contactAddress = s->contactAddress;
    s->neg.agentText = s->agentText;
}

// The payload type and receive format the RTP side works with.
void PushMedia(NacipSession* s) {
    if (s->sender) s->sender->sendPayloadType.store(s->neg.sendPayloadType.load());
    if (!s->receiver) return;
    const SdpFormat& f = s->neg.receiveFormat;
    SdpReceiveFormat r;
    r.valid = f.payloadType >= 0;
    r.payloadType = f.payloadType;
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
    r.bitrate = f.bitrate[0] ? std::atoi(f.bitrate) : 0;
    r.frameSize = f.constantDuration[0] ? std::atoi(f.constantDuration) : 0;
    r.surround = f.channelOrder[0] != '\0';
    Copy(r.config, f.config, sizeof r.config);
    s->receiver->sdp = r;
}

void ClearRemotePorts(NacipSession* s) {
    for (int32_t& p : s->neg.remotePorts) p = 0;
}

void AddCallHeaders(NacipSession* s, osip_message_t* m, bool withBody) {
    if (withBody && s->neg.sdpText[0]) {
        osip_message_set_body(m, s->neg.sdpText, std::strlen(s->neg.sdpText));
        osip_message_set_content_type(m, "application/sdp");
    }
    osip_message_set_allow(m, kAllow);
    if (s->settings.sessionExpires) osip_message_set_supported(m, "timer");
}

void ReleaseSdp(sdp_message_t* sdp) {
    if (sdp) sdp_message_free(sdp);
}

void UserOf(const osip_from_t* from, char* out, size_t capacity) {
    out[0] = '\0';
    if (from && from->url && from->url->username) Copy(out, from->url->username, capacity);
}

// user@host of a header's URI.
void AddressOf(const osip_from_t* from, char* out, size_t capacity) {
    out[0] = '\0';
    if (!from || !from->url || !from->url->host) return;
    char text[512];
    if (from->url->username)
        std::snprintf(text, sizeof text, "%s@%s", from->url->username, from->url->host);
    else
        std::snprintf(text, sizeof text, "%s", from->url->host);
    Copy(out, text, capacity);
}

// ---- registration -------------------------------------------------------------------

int StartRegistration(NacipSession* s) {
    LivelibLog(kLogInfo, "Int register");
    sipua::lock(s->sipContext);
    for (int i = 0; i < s->identityCount; ++i) {
        SipIdentity& id = s->identities[i];
        id.registerMessage = nullptr;
        osip_message_t* reg = nullptr;
        id.registrationId = sipua::register_build_initial_register(
            s->sipContext, id.fromUri, id.registrar, nullptr, s->settings.registerExpiry, &reg);
        LivelibLog(kLogInfo, "register build");
        if (id.registrationId < 0 || !reg) {
            LivelibLog(kLogInfo, "could not start registration");
            sipua::unlock(s->sipContext);
            return -1;
        }
        if (id.route[0]) osip_message_set_route(reg, id.route);
        sipua::add_authentication_info(s->sipContext, id.authUser, id.authUser, id.password,
                                       nullptr, nullptr);
        osip_message_set_allow(reg, kRegisterAllow);
        id.registerMessage = reg;   // marks the identity as registering
        if (sipua::register_send_register(s->sipContext, id.registrationId, reg) < 0)
            LivelibLog(kLogInfo, "could not send registration");
    }
    sipua::unlock(s->sipContext);
    s->registration.state = RegistrationSent;
    s->registration.refused = false;
    return 0;
}

// Sends the un-REGISTERs; -1 when one cannot be built. Called under the lock.
int Unregister(NacipSession* s) {
    for (int i = 0; i < s->identityCount; ++i) {
        SipIdentity& id = s->identities[i];
        if (!id.registerMessage) continue;
        osip_message_t* reg = nullptr;
        if (sipua::register_build_register(s->sipContext, id.registrationId, 0, &reg) < 0 || !reg)
            return -1;
        sipua::register_send_register(s->sipContext, id.registrationId, reg);
    }
    s->registration.state = RegistrationNone;
    return 0;
}

bool AnyRegistered(const NacipSession* s) {
    for (int i = 0; i < s->identityCount; ++i)
        if (s->identities[i].registerMessage) return true;
    return false;
}

// ---- NAT ----------------------------------------------------------------------------

void DetectNat(NacipSession* s, int family) {
    if (s->natChecked) return;
    s->natChecked = true;
    const int firstPort = s->config ? s->config->localPorts[0] : 0;
    s->neg.mediaPorts[0] = firstPort ? firstPort : 5004;
    s->neg.mediaPorts[1] = 0;
    if (!s->localIPv4[0] && !s->localIPv6[0])
        sipua::guess_localip(s->sipContext, family, s->contactAddress, sizeof s->contactAddress);
    else if (s->addressFamily == kAfInet6 && s->localIPv6[0])
        Copy(s->contactAddress, s->localIPv6, sizeof s->contactAddress);
    else
        Copy(s->contactAddress, s->localIPv4, sizeof s->contactAddress);
    stun::StunAddress4 source;
    const bool haveSource = stun::stunParseServerName(s->contactAddress, source);
    stun::StunAddress4 server;
    if (family == AF_INET && s->stunServer[0] && stun::stunParseServerName(s->stunServer, server) &&
        firstPort != 0) {
        LivelibLog(kLogInfo, "Stunserver:%s ,Stun addr:0X%X , port:%d", s->stunServer, server.addr,
                   server.port);
        bool preservePort = false, hairpin = false;
        const stun::NatType type = stun::stunNatType(server, false, &preservePort, &hairpin, 0, nullptr);
        LivelibLog(kLogInfo, "NATtype,presPort=%d,hairpin=%d", preservePort, hairpin);
        if (type == stun::StunTypeUnknown || type == stun::StunTypeBlocked ||
            type == stun::StunTypeFailure) {
            LivelibLog(kLogInfo, "Nat detection failure");
        } else if (type == stun::StunTypeOpen) {
            LivelibLog(kLogInfo, "No Nat detected");
        } else {
            LivelibLog(kLogInfo, "Nat detected, masquerading");
            stun::StunAddress4 from = haveSource ? source : stun::StunAddress4{};
            from.port = static_cast<uint16_t>(firstPort);
            stun::StunAddress4 mapped, changed;
            if (stun::stunTest(server, 1, false, &from, &mapped, &changed) == 0) {
                LivelibLog(kLogInfo, "mapped.addr is %u.%u.%u.%u,mapped.port=%d",
                           (mapped.addr >> 24) & 255, (mapped.addr >> 16) & 255,
                           (mapped.addr >> 8) & 255, mapped.addr & 255, mapped.port);
                LivelibLog(kLogInfo, "changed.addr is %u.%u.%u.%u,changed.port=%d",
                           (changed.addr >> 24) & 255, (changed.addr >> 16) & 255,
                           (changed.addr >> 8) & 255, changed.addr & 255, changed.port);
                Format(s->contactAddress, "%u.%u.%u.%u", (mapped.addr >> 24) & 255,
                       (mapped.addr >> 16) & 255, (mapped.addr >> 8) & 255, mapped.addr & 255);
                s->neg.mediaPorts[0] = mapped.port;
                s->neg.mediaPorts[1] = 0;
            }
        }
        return;   // a single media port behind the STUN test
    }
    if (s->config && s->config->localPorts[0] != 0) {
        bool ended = false;
        for (int i = 0; i < kMaxMediaPorts; ++i) {
            if (s->config->localPorts[i] == 0) ended = true;
            s->neg.mediaPorts[i] = ended ? 0 : s->config->localPorts[i];
        }
    }
}

// ---- start --------------------------------------------------------------------------

void BuildIdentityUris(NacipSession* s) {
    SipIdentity& id0 = s->identities[0];
    Format(id0.fromUri, "%s<sip:%s@%s>", s->contactDisplayName, id0.user, id0.host);
    if (strcasecmp(id0.host, s->serverHost) == 0) {
        if (s->explicitPort) {
            Format(id0.registrar, "sip:%s:%d", s->serverHost, s->serverPort);
            Format(id0.route, "<sip:%s:%d;lr>", s->serverHost, s->serverPort);
        } else {
            Format(id0.registrar, "sip:%s", s->serverHost);
            Format(id0.route, "<sip:%s;lr>", s->serverHost);
        }
        Copy(id0.authUser, id0.user, sizeof id0.authUser);
    } else {
        Format(id0.registrar, "sip:%s", id0.host);
        if (s->explicitPort)
            Format(id0.route, "<sip:%s:%d;lr>", s->serverHost, s->serverPort);
        else
            Format(id0.route, "<sip:%s;lr>", s->serverHost);
        Copy(id0.authUser, s->serverAuthUser[0] ? s->serverAuthUser : id0.user, sizeof id0.authUser);
    }
    for (int i = 1; i < s->identityCount; ++i) {
        SipIdentity& id = s->identities[i];
        char* server = id.serverText;
        int port = 0;
        if (server[0] == '[') {
            char* close = std::strchr(server + 1, ']');
            if (close && close[1] == ':') {
                port = ParsePort(close + 2);
                *close = '\0';
                std::memmove(server, server + 1, std::strlen(server + 1) + 1);
            }
        } else if (char* colon = std::strrchr(server, ':')) {
            port = ParsePort(colon + 1);
            *colon = '\0';
        }
        Format(id.fromUri, "%s<sip:%s@%s>", s->contactDisplayName, id.user, id.host);
        if (strcasecmp(id.host, server) != 0)
            Format(id.registrar, "sip:%s", id.host);
        else if (port)
            Format(id.registrar, "sip:%s:%d", server, port);
        else
            Format(id.registrar, "sip:%s", server);
        Copy(id.authUser, id.user, sizeof id.authUser);
        if (port)
            Format(id.route, "<sip:%s:%d;lr>", server, port);
        else
            Format(id.route, "<sip:%s;lr>", server);
    }
}

int Start(NacipSession* s) {
    s->settings.redialLast = 0;
    s->call.active = false;
    ClearRemotePorts(s);
    if (s->running) return 0;
    if (!s->sipContext) return -1;
    s->remoteParty[0] = '\0';
    s->remoteUser[0] = '\0';
    Copy(s->remoteMediaAddress, s->serverHost, sizeof s->remoteMediaAddress);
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
    s->running = true;
    s->addressFamily = s->settings.useIPv6 ? kAfInet6 : AF_INET;
    LivelibLog(kLogInfo, "nacip inited");
    sipua::set_user_agent(ctx, s->agentText);
    v = 1;
    sipua::set_option(ctx, sipua::EXOSIP_OPT_ENABLE_OUTBOUND, &v);
    sipua::set_option(ctx, sipua::EXOSIP_OPT_ENABLE_DNS_CACHE, &s->settings.dnsCache);
    v = 75000;
    sipua::set_option(ctx, sipua::EXOSIP_OPT_UDP_KEEP_ALIVE, &v);
    v = s->settings.dnsSrv ? 2 : 0;
    sipua::set_option(ctx, sipua::EXOSIP_OPT_DNS_CAPABILITIES, &v);
    v = 0;
    sipua::set_option(ctx, sipua::EXOSIP_OPT_UDP_LEARN_PORT, &v);
    if (s->settings.dscp) sipua::set_option(ctx, sipua::EXOSIP_OPT_SET_DSCP, &s->settings.dscp);
    if (s->contactDisplayName[0])
        sipua::set_option(ctx, sipua::EXOSIP_OPT_SET_DEFAULT_CONTACT_DISPLAYNAME, s->contactDisplayName);
    if (s->settings.sessionExpires) {
        v = 1;
        sipua::set_option(ctx, sipua::EXOSIP_OPT_SET_SESSIONTIMERS_FORCE, &v);
    }
    const bool direct = s->identities[0].user[0] == '\0';
    if (direct) {
        if (IsDottedIPv4(s->serverHost)) s->addressFamily = AF_INET;
        DetectNat(s, s->addressFamily);
    }
    Format(s->fromUri, "%s<sip:%s>", s->contactDisplayName, s->contactAddress);
    if (std::strlen(s->fromUri) > 255) s->fromUri[0] = '\0';
    LivelibLog(kLogInfo, "from: %s", s->fromUri);
    BuildIdentityUris(s);
    NacipBuildCallTarget(s);
    LivelibLog(kLogInfo, "nacip inited");
    // Certificates are not verified (as the stations have always done); TLS is
    // refused by the agent anyway.
    v = 0;
    sipua::set_option(ctx, sipua::EXOSIP_OPT_SET_TLS_VERIFY_CERTIFICATE, &v);
    const char* address;
    if (s->localIPv6[0] && s->addressFamily == kAfInet6) address = s->localIPv6;
    else if (s->localIPv4[0]) address = s->localIPv4;
    else address = s->addressFamily == kAfInet6 ? "::" : "0.0.0.0";
    const int error =
        sipua::listen_addr(ctx, s->settings.transport, address, s->settings.listenPort, s->addressFamily, s->settings.secureTransport);
    if (error != 0) {
        LivelibLog(kLogInfo, "could not initialize transport layer,error:%d , probably already there",
                   error);
        sipua::unlock(ctx);
        sipua::quit(ctx);
        s->running = false;
        return -1;
    }
    s->boundPort = sipua::listened_port(ctx);
    // Contact and Via carry our own listening port: the far end answers there.
    if (direct) sipua::masquerade_contact(ctx, s->contactAddress, s->boundPort);
    sipua::unlock(ctx);
    s->call.callId = -1;
    s->call.dialogId = -1;
    s->call.transactionId = -1;
    s->call.incomingPending = false;
    return 0;
}

int Invite(NacipSession* s) {
    s->neg.fidGroup = false;
    sipua::Context* ctx = s->sipContext;
    sipua::lock(ctx);
    Copy(s->remoteParty, s->callTarget, sizeof s->remoteParty);
    Copy(s->remoteUser, std::strlen(s->callTarget) >= 4 ? s->callTarget + 4 : "", sizeof s->remoteUser);
    LivelibLog(kLogInfo, "invite to:%s from:%s", s->callTarget, s->fromUri);
    osip_message_t* invite = nullptr;
    const int built = sipua::call_build_initial_invite(ctx, &invite, s->callTarget, s->fromUri, nullptr,
                                                       "This is a N/ACIP call");
    if (built != 0 || !invite) {
        LivelibLog(kLogInfo, "nacip build invite failed,error: %d", built);
        sipua::unlock(ctx);
        return -1;
    }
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
    if (s->identities[0].route[0]) osip_message_set_route(invite, s->identities[0].route);
    s->call.callId = sipua::call_send_initial_invite(ctx, invite);
    if (s->call.callId <= 0) {
        // Nothing left: no event will report this call.
        LivelibLog(kLogInfo, "send invite error: cid");
        s->call.callId = -1;
        sipua::unlock(ctx);
        return -1;
    }
    s->call.dialogId = -1;
    s->call.active = true;
    sipua::unlock(ctx);
    return 0;
}

// ---- presence -----------------------------------------------------------------------

void PresenceTableBuild(PresenceTable* table, int count, char** names, NacipSession* owner) {
    std::free(table->entries);
    table->entries = nullptr;
    table->count = 0;
    table->owner = owner;
    if (count <= 0) return;
    table->entries = static_cast<presence*>(std::calloc(static_cast<size_t>(count), sizeof(presence)));
    if (!table->entries) return;
    table->count = count;
    for (int i = 0; i < count; ++i) table->entries[i].uri = names[i];
}

void PresenceNotify(NacipSession* s, presence* p) {
    osip_message_t* notify = nullptr;
    if (p->notifyDialog <= 0 ||
        sipua::insubscription_build_notify(s->sipContext, p->notifyDialog, sipua::EXOSIP_SUBCRSTATE_ACTIVE,
                                           0, &notify) != 0 ||
        !notify)
        return;
    char* entity = nullptr;
    osip_from_t* from = osip_message_get_from(notify);
    if (from && from->url) osip_uri_to_str(from->url, &entity);
    char body[kPidfBodySize];
    const int length = PresenceBuildPidf(body, sizeof body, s->ownPresence, entity ? entity : "");
    osip_free(entity);
    if (length > 0) {
        osip_message_set_body(notify, body, static_cast<size_t>(length));
        osip_message_set_content_type(notify, "application/pidf+xml");
    }
    osip_message_set_header(notify, "Event", "presence");
    sipua::insubscription_send_request(s->sipContext, p->notifyDialog, notify);
}

int PresenceNotifyNext(PresenceTable* table) {
    for (int i = 0; i < table->count; ++i) {
        presence& p = table->entries[i];
        if (p.notifyPending >= 0) continue;
        p.notifyPending = 0;
        PresenceNotify(table->owner, &p);
        return i;
    }
    return -1;
}

void PresenceSubscribeAll(NacipSession* s) {
    PresenceTable& t = s->presenceTable;
    if (t.count == 0) return;
    sipua::lock(s->sipContext);
    for (int i = 0; i < t.count; ++i) {
        presence& p = t.entries[i];
        char target[256];
        const int n = std::snprintf(target, sizeof target, "sip:%s", p.uri);
        if (n < 0 || static_cast<size_t>(n) >= sizeof target) {
            LivelibLog(kLogInfo, "address too long to watch: %.40s...", p.uri);
            p.subscriptionId = -1;
            continue;
        }
        osip_message_t* request = nullptr;
        if (sipua::subscription_build_initial_subscribe(s->sipContext, &request, target, s->fromUri, nullptr,
                                                        "presence", s->settings.subscriptionExpiry) != 0 ||
            !request) {
            p.subscriptionId = -1;
            continue;
        }
        osip_message_set_accept(request, "application/pidf+xml");
        if (s->identities[0].route[0]) osip_message_set_route(request, s->identities[0].route);
        p.subscriptionId = sipua::subscription_send_initial_request(s->sipContext, request);
        LivelibLog(kLogInfo, "sent sub req:%s", p.uri);
        p.subscriptionState = SubscriptionSent;
    }
    sipua::unlock(s->sipContext);
}

// Under the lock.
void PresenceStopAll(NacipSession* s) {
    PresenceTable& t = s->presenceTable;
    for (int i = 0; i < t.count; ++i) {
        presence& p = t.entries[i];
        if (p.subscriptionState != SubscriptionActive) continue;
        LivelibLog(kLogInfo, "Stop:%s", p.uri);
        osip_message_t* request = nullptr;
        if (sipua::subscription_build_refresh_request(s->sipContext, p.subscriptionDialog, &request) == 0 &&
            request) {
            osip_message_set_header(request, "Expires", "0");
            sipua::subscription_send_refresh_request(s->sipContext, p.subscriptionDialog, request);
        }
        p.subscriptionState = SubscriptionNone;
    }
}

presence* PresenceBySubscription(NacipSession* s, int sid) {
    for (int i = 0; i < s->presenceTable.count; ++i)
        if (s->presenceTable.entries[i].subscriptionState != SubscriptionNone &&
            s->presenceTable.entries[i].subscriptionId == sid)
            return &s->presenceTable.entries[i];
    return nullptr;
}

presence* PresenceByAddress(NacipSession* s, const char* address) {
    for (int i = 0; i < s->presenceTable.count; ++i)
        if (strcasecmp(s->presenceTable.entries[i].uri, address) == 0) return &s->presenceTable.entries[i];
    return nullptr;
}

// ---- events -------------------------------------------------------------------------

int OnIncomingInvite(NacipSession* s, sipua::Event* ev, int* status) {
    sipua::Context* ctx = s->sipContext;
    if (s->call.active || s->call.incomingPending) {
        // The call that stands, or rings, keeps the line.
        sipua::lock(ctx);
        sipua::call_send_answer(ctx, ev->tid, 486, nullptr);
        sipua::unlock(ctx);
        return -1;
    }
    s->call.transactionId = ev->tid;
    s->call.dialogId = ev->did;
    osip_from_t* from = ev->request ? osip_message_get_from(ev->request) : nullptr;
    char user[256];
    UserOf(from, user, sizeof user);
    if (user[0]) Copy(s->remoteUser, user, sizeof s->remoteUser);
    const char* display = from ? from->displayname : nullptr;
    if (display && display[0] && std::strcmp(display, "\"\"") != 0)
        Copy(s->remoteParty, display, sizeof s->remoteParty);
    else if (user[0])
        Copy(s->remoteParty, user, sizeof s->remoteParty);
    else
        Copy(s->remoteParty, "Unknown", sizeof s->remoteParty);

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
        return sipua::EXOSIP_CALL_REQUESTFAILURE;
    }
    Copy(s->remoteMediaAddress, std::strcmp(address, "0.0.0.0") == 0 ? s->serverHost : address,
         sizeof s->remoteMediaAddress);
    ReleaseSdp(sdp);
    sipua::call_send_answer(ctx, s->call.transactionId, 180, nullptr);
    sipua::unlock(ctx);
    s->call.incomingPending = true;
    PushMedia(s);
    return sipua::EXOSIP_CALL_INVITE;
}

int OnReinvite(NacipSession* s, sipua::Event* ev) {
    sipua::Context* ctx = s->sipContext;
    sipua::lock(ctx);
    if (!s->settings.acceptReinvite) {
        sipua::call_send_answer(ctx, ev->tid, 603, nullptr);
        sipua::unlock(ctx);
        return -1;
    }
    if (sdp_message_t* sdp = sipua::get_remote_sdp(ctx, ev->did)) {
        const char* address = nullptr;
        int32_t port = 0;
        if (SdpAudioEndpoint(sdp, &address, &port)) {
            Copy(s->remoteMediaAddress, std::strcmp(address, "0.0.0.0") == 0 ? s->serverHost : address,
                 sizeof s->remoteMediaAddress);
            s->neg.remotePorts[0] = port;
            s->neg.remotePorts[1] = 0;
        }
        sdp_message_free(sdp);
    }
    osip_message_t* answer = nullptr;
    int sent = -1;
    if (sipua::call_build_answer(ctx, ev->tid, 200, &answer) == 0 && answer) {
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
        if (video > 0) s->config->remoteVideoPort = video;
    }
    const char* address = nullptr;
    const SdpResult result = SdpTakeAnswer(&s->neg, sdp, &address);
    if (result == SdpOk)
        Copy(s->remoteMediaAddress, std::strcmp(address, "0.0.0.0") == 0 ? s->serverHost : address,
             sizeof s->remoteMediaAddress);
    ReleaseSdp(sdp);
    osip_message_t* ack = nullptr;
    if (sipua::call_build_ack(ctx, ev->tid, &ack) != 0 || !ack)
        LivelibLog(kLogInfo, "build ack error");
    else
        sipua::call_send_ack(ctx, ev->tid, ack);
    if (result != SdpOk) {
        // An answered call without media would stand silent: end it.
        sipua::call_terminate(ctx, s->call.callId, s->call.dialogId);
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
    presence* p = PresenceByAddress(s, address);
    if (!p) return;   // the agent refuses watchers we do not know
    sipua::lock(s->sipContext);
    osip_message_t* answer = nullptr;
    if (sipua::insubscription_build_answer(s->sipContext, ev->tid, 200, &answer) == 0 && answer &&
        sipua::insubscription_send_answer(s->sipContext, ev->tid, 200, answer) == 0) {
        p->notifyDialog = ev->did;
        p->notifyPending = -1;   // the watcher learns our state at once
    }
    sipua::unlock(s->sipContext);
}

void OnNotify(NacipSession* s, sipua::Event* ev) {
    presence* p = PresenceBySubscription(s, ev->sid);
    if (!p) return;
    p->subscriptionDialog = ev->did;
    if (ev->ss_status == sipua::EXOSIP_SUBCRSTATE_TERMINATED) {
        p->subscriptionState = SubscriptionNone;
        p->state = kPresenceOffline;
        return;
    }
    p->subscriptionState = SubscriptionActive;
    osip_body_t* body = nullptr;
    if (ev->request && osip_message_get_body(ev->request, 0, &body) == 0 && body && body->body) {
        const int state = PresenceParsePidf(body->body, body->length);
        if (state >= 0) p->state = state;
    }
}

int HandleEvent(NacipSession* s, int* status, int waitMs, char* eventText) {
    sipua::Context* ctx = s->sipContext;
    sipua::Event* ev = sipua::event_wait(ctx, 0, waitMs);
    sipua::lock(ctx);
    PresenceNotifyNext(&s->presenceTable);
    sipua::automatic_action(ctx);
    sipua::unlock(ctx);
    if (!ev) return -1;
    if (eventText) Copy(eventText, ev->textinfo, kEventText);
    if (ev->response) *status = ev->response->status_code;
    LivelibLog(kLogInfo, "event:%d", ev->type);
    int result = ev->type;
    switch (ev->type) {
        case sipua::EXOSIP_REGISTRATION_SUCCESS:
            if (s->registration.state != RegistrationDone) {
                const char* host = "";
                osip_via_t* via = nullptr;
                if (ev->response && osip_message_get_via(ev->response, 0, &via) == 0 && via && via->host)
                    host = via->host;
                LivelibLog(kLogInfo, "host:%s", host);
                s->addressFamily = IsDottedIPv4(host) ? AF_INET : kAfInet6;
                DetectNat(s, s->addressFamily);
                LivelibLog(kLogInfo, "Registered Ok,Sending subscriptions");
                s->registration.state = RegistrationDone;
                PresenceSubscribeAll(s);
            }
            s->registration.state = RegistrationDone;
            s->registration.refused = false;
            break;
        case sipua::EXOSIP_REGISTRATION_FAILURE:
            LivelibLog(kLogInfo, "regfailure,status code: %d", *status);
            if (*status == 404) s->registration.state = RegistrationNone;
            // A challenge, or 423 with a longer expiry, is answered by the agent itself.
            else if (*status != 401 && *status != 407 && *status != 423)
                s->registration.refused = true;
            break;
        case sipua::EXOSIP_CALL_INVITE:
            result = OnIncomingInvite(s, ev, status);
            break;
        case sipua::EXOSIP_CALL_REINVITE:
            result = OnReinvite(s, ev);
            break;
        case sipua::EXOSIP_CALL_ANSWERED:
            result = OnAnswered(s, ev, status);
            break;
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
            if (s->call.dialogId < 0) s->call.dialogId = ev->did;
            if (ev->did == s->call.dialogId) s->call.active = true;
            else result = -1;
            break;
        case sipua::EXOSIP_CALL_CANCELLED:
            if (ev->tid == s->call.transactionId || ev->did == s->call.dialogId) {
                s->call.incomingPending = false;
                s->call.transactionId = -1;
            }
            break;
        case sipua::EXOSIP_CALL_MESSAGE_NEW:
            if (ev->request && ev->request->sip_method &&
                (std::strcmp(ev->request->sip_method, "OPTIONS") == 0 ||
                 std::strcmp(ev->request->sip_method, "UPDATE") == 0)) {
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
            if (ev->did == s->call.dialogId || (ev->cid == s->call.callId && s->call.callId > 0)) {
                s->call.active = false;
                s->call.incomingPending = false;
            } else if (ev->did == s->call.endedDialog && ev->did > 0) {
                if (ev->type == sipua::EXOSIP_CALL_RELEASED) s->call.endedDialog = -1;
            } else {
                result = -1;
            }
            break;
        case sipua::EXOSIP_MESSAGE_NEW:
            if (ev->request && ev->request->sip_method &&
                (std::strcmp(ev->request->sip_method, "OPTIONS") == 0 ||
                 std::strcmp(ev->request->sip_method, "UPDATE") == 0)) {
                sipua::lock(ctx);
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
        case sipua::EXOSIP_SUBSCRIPTION_NOTIFY:
            OnNotify(s, ev);
            break;
        case sipua::EXOSIP_IN_SUBSCRIPTION_NEW:
            OnInSubscription(s, ev);
            break;
        default:
            break;
    }
    sipua::event_free(ev);
    return result;
}

// Waits for the answer to our BYE; true when it came.
bool WaitForBye(NacipSession* s, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        sipua::Event* ev = sipua::event_wait(s->sipContext, 0, 50);
        sipua::lock(s->sipContext);
        sipua::automatic_action(s->sipContext);
        bool done = false;
        if (!ev) {
            LivelibLog(kLogInfo, "No event");
        } else if (ev->type == sipua::EXOSIP_CALL_MESSAGE_ANSWERED) {
            LivelibLog(kLogInfo, "EXOSIP_BYE_ANSWERED");
            done = true;
        } else if (ev->type == sipua::EXOSIP_CALL_MESSAGE_REQUESTFAILURE && ev->response &&
                   (ev->response->status_code == 401 || ev->response->status_code == 407)) {
            sipua::default_action(s->sipContext, ev);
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
        if (ev) sipua::event_free(ev);
        if (done) return true;
    }
    return false;
}

}  // namespace

// ---- interface ----------------------------------------------------------------------

NacipSession* NacipCreate(LivelibConfig* config) {
    if (!config) return nullptr;
    auto* s = new NacipSession;
    s->config = config;
    // Extra identities: lines with too few fields are skipped.
    const int extra = config->extraIdentities ? std::max(config->extraIdentityCount, 0) : 0;
    s->identities = new SipIdentity[1 + extra];
    s->identityCount = 1;
    s->extraIdentityTexts = config->extraIdentities;
    for (int i = 0; i < extra; ++i) {
        SipIdentity& id = s->identities[s->identityCount];
        if (SplitExtraIdentity(&id, config->extraIdentities[i])) {
            ++s->identityCount;
        } else {
            LivelibLog(kLogInfo, "extra identity %d skipped: not five fields", i + 1);
            id = SipIdentity{};
        }
    }
    if (config->localIPv4 && config->localIPv4[0] && std::strcmp(config->localIPv4, "0.0.0.0") != 0) {
        Copy(s->localIPv4, config->localIPv4, sizeof s->localIPv4);
        Copy(s->contactAddress, config->localIPv4, sizeof s->contactAddress);
    }
    if (config->localIPv6) Copy(s->localIPv6, config->localIPv6, sizeof s->localIPv6);
    if (config->displayName && config->displayName[0])
        Format(s->contactDisplayName, "\"%s\"", config->displayName);
    s->identities[0].displayNameText = s->contactDisplayName;
    s->sipContext = sipua::malloc_ctx();
    if (!s->sipContext) LivelibLog(kLogInfo, "Can not allocate ctx");
    s->neg.mediaPorts[0] = 5004;
    s->neg.mediaPorts[1] = 0;
    AttachNegotiation(s);

    // The agent text is needed even without a server (it names the SDP session).
    Copy(s->agentText, config->sipUserAgent && config->sipUserAgent[0] ? config->sipUserAgent : kDefaultAgent,
         sizeof s->agentText);
    for (char* p = s->agentText; *p; ++p)
        if (*p == ',') *p = '.';

    char server[256] = {};
    Copy(server, config->server, sizeof server);
    if (!server[0]) {
        LivelibLog(kLogInfo, "Please setup\nserver first.");
        return s;
    }
    SipIdentity& id0 = s->identities[0];
    if (config->defaultSipServer && config->defaultSipServer[0]) {
        const char* at = std::strchr(config->defaultSipServer, '@');
        if (at) {
            const size_t n = static_cast<size_t>(at - config->defaultSipServer);
            if (n < sizeof s->serverAuthUser) {
                std::memcpy(s->serverAuthUser, config->defaultSipServer, n);
                s->serverAuthUser[n] = '\0';
            }
            Copy(s->serverHost, at + 1, sizeof s->serverHost);
        } else {
            Copy(s->serverHost, config->defaultSipServer, sizeof s->serverHost);
        }
    }
    Copy(id0.host, s->serverHost, sizeof id0.host);
    ParseHostPort(s, s->serverHost);
    const char* serverAt = std::strchr(server, '@');
    if (config->sipUser && config->sipUser[0]) {
        Copy(id0.user, config->sipUser, sizeof id0.user);
        if (char* at = std::strchr(id0.user, '@')) {
            *at = '\0';
            Copy(id0.host, at + 1, sizeof id0.host);
        }
        if (!id0.host[0] && serverAt) Copy(id0.host, serverAt + 1, sizeof id0.host);
        if (id0.host[0]) ParseHostPort(s, id0.host);
    } else {
        id0.user[0] = '\0';
        Copy(id0.host, serverAt ? serverAt + 1 : server, sizeof id0.host);
        ParseHostPort(s, id0.host);
    }
    if (!s->serverHost[0]) Copy(s->serverHost, id0.host, sizeof s->serverHost);
    Copy(id0.password, config->sipPassword, sizeof id0.password);
    for (int i = 1; i < s->identityCount; ++i) {
        SipIdentity& id = s->identities[i];
        Copy(id.user, id.userText, sizeof id.user);
        if (char* at = std::strchr(id.user, '@')) {
            *at = '\0';
            Copy(id.host, at + 1, sizeof id.host);
        }
        if (!id.host[0]) Copy(id.host, id.serverText, sizeof id.host);
        Copy(id.password, id.passwordText, sizeof id.password);
    }
    if (config->protocol != ProtoScSip) Copy(s->stunServer, config->stunServer, sizeof s->stunServer);
    LivelibLog(kLogInfo, "Nacip made");
    return s;
}

void NacipFree(NacipSession* s) {
    if (!s) return;
    if (s->sipContext) sipua::free_ctx(s->sipContext);   // ends a running context first
    for (int i = 0; i < s->identityCount; ++i) std::free(s->identities[i].sourceText);
    delete[] s->identities;
    if (s->subscriptionNames) {
        for (char** p = s->subscriptionNames; *p; ++p) std::free(*p);
        std::free(s->subscriptionNames);
    }
    std::free(s->presenceTable.entries);
    delete s;
}

void NacipSetOption(NacipSession* s, int key, int value) {
    if (!s) return;
    switch (key) {
        case OptSipTransport:
            switch (value) {
                case 0: s->settings.transport = IPPROTO_UDP; s->settings.secureTransport = 0; break;
                case 1: s->settings.transport = IPPROTO_TCP; s->settings.secureTransport = 0; break;
                case 2: s->settings.transport = IPPROTO_TCP; s->settings.secureTransport = 1; break;
                case 3: s->settings.transport = IPPROTO_UDP; s->settings.secureTransport = 1; break;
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
        case OptRedialLast: if (value) s->settings.redialLast = 1; break;
        default: break;
    }
}

int NacipBuildCallTarget(NacipSession* s) {
    if (!s) return 1;
    char text[256] = {};
    Copy(text, s->settings.redialLast ? s->remoteUser : (s->config ? s->config->server : ""), sizeof text);
    if (!text[0]) {
        LivelibLog(kLogInfo, "Please setup\nserver first.");
        return 1;
    }
    if (std::strchr(text, '@'))
        Format(s->callTarget, "sip:%s", text);
    else if (s->identities[0].user[0])
        Format(s->callTarget, "sip:%s@%s", text, s->serverHost);
    else
        Format(s->callTarget, "sip:anonymous@%s", text);
    return 0;
}

int NacipConnect(NacipSession* s) {
    if (!s || Start(s) != 0) return -1;
    SipIdentity& id0 = s->identities[0];
    // Registered, or refused for good: the account holds a REGISTER, so the call goes
    // out through the server at once; the server decides.
    if (id0.registerMessage && (s->registration.state == RegistrationDone || s->registration.refused))
        return Invite(s);
    if (id0.user[0]) {
        if (s->registration.state != RegistrationNone) return 0;   // registering: the call follows
        Copy(s->fromUri, id0.fromUri, sizeof s->fromUri);
        return StartRegistration(s);
    }
    return Invite(s);
}

int NacipRegister(NacipSession* s) {
    if (!s || Start(s) != 0) return -1;
    SipIdentity& id0 = s->identities[0];
    if (id0.registerMessage) {
        sipua::lock(s->sipContext);
        osip_message_t* reg = nullptr;
        int result = -1;
        if (sipua::register_build_register(s->sipContext, id0.registrationId, s->settings.registerExpiry, &reg) == 0 &&
            reg)
            result = sipua::register_send_register(s->sipContext, id0.registrationId, reg) < 0 ? -1 : 0;
        sipua::unlock(s->sipContext);
        return result;
    }
    if (id0.user[0]) {
        Copy(s->fromUri, id0.fromUri, sizeof s->fromUri);
        return StartRegistration(s);
    }
    return 0;
}

int* NacipTakeCall(NacipSession* s, char** address) {
    if (!s || !s->running) return nullptr;
    if (address) *address = s->remoteMediaAddress;
    sipua::Context* ctx = s->sipContext;
    sipua::lock(ctx);
    LivelibLog(kLogInfo, "Taking call, tid= %d", s->call.transactionId);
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
        osip_message_free(answer);
        sipua::call_send_answer(ctx, s->call.transactionId, 500, nullptr);
    } else {
        LivelibLog(kLogInfo, "sdp:\n%s", s->neg.sdpText);
        AddCallHeaders(s, answer, true);
        const int sent = sipua::call_send_answer(ctx, s->call.transactionId, 200, answer);
        LivelibLog(kLogInfo, "Taking call, error2= %d", sent);
        ok = sent == 0;
    }
    s->call.incomingPending = false;
    sipua::unlock(ctx);
    if (!ok) {
        s->call.dialogId = -1;
        s->call.transactionId = -1;
        return nullptr;
    }
    PushMedia(s);
    return s->neg.remotePorts;
}

void NacipDismiss(NacipSession* s) {
    if (!s || !s->running) return;
    sipua::Context* ctx = s->sipContext;
    sipua::lock(ctx);
    LivelibLog(kLogInfo, "Taking call, tid= %d", s->call.transactionId);
    osip_message_t* answer = nullptr;
    int sent = -1;
    if (s->call.transactionId >= 0 && sipua::call_build_answer(ctx, s->call.transactionId, 603, &answer) == 0 && answer)
        sent = sipua::call_send_answer(ctx, s->call.transactionId, 603, answer);
    LivelibLog(kLogInfo, "Taking call, error2= %d", sent);
    sipua::unlock(ctx);
    s->call.active = false;
    s->call.incomingPending = false;
    s->call.transactionId = -1;
}

void NacipHangUp(NacipSession* s) {
    if (!s || !s->running) return;
    sipua::lock(s->sipContext);
    const int error = sipua::call_terminate(s->sipContext, s->call.callId, s->call.dialogId);
    sipua::unlock(s->sipContext);
    s->call.active = false;
    s->call.incomingPending = false;
    if (error != 0) {
        LivelibLog(kLogInfo, "call terminate error: %d,cid=%d,did=%d", error, s->call.callId, s->call.dialogId);
        return;
    }
    s->call.endedDialog = s->call.dialogId;
    s->call.dialogId = -1;
    s->call.callId = -1;
    WaitForBye(s, 40);
}

int NacipConnectOff(NacipSession* s) {
    if (!s || !s->running) return 0;
    LivelibLog(kLogInfo, "Begin of Connect Off");
    sipua::Context* ctx = s->sipContext;
    sipua::lock(ctx);
    PresenceStopAll(s);
    LivelibLog(kLogInfo, "cid=%d,did=%d", s->call.callId, s->call.dialogId);
    const int error = sipua::call_terminate(ctx, s->call.callId, s->call.dialogId);
    const bool byeSent = error == 0 && s->call.callId >= 0;
    if (error != 0) LivelibLog(kLogInfo, "call terminate error: %d,cid=%d,did=%d", error, s->call.callId, s->call.dialogId);
    sipua::unlock(ctx);
    s->call.active = false;
    s->call.incomingPending = false;
    s->call.dialogId = -1;
    s->call.callId = -1;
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
    for (int i = 0; i < rounds && AnyRegistered(s); ++i) {
        sipua::Event* ev = sipua::event_wait(ctx, 0, 50);
        sipua::lock(ctx);
        sipua::automatic_action(ctx);
        if (!ev) {
            LivelibLog(kLogInfo, "No event");
        } else if (ev->type == sipua::EXOSIP_REGISTRATION_SUCCESS ||
                   ev->type == sipua::EXOSIP_REGISTRATION_FAILURE) {
            for (int k = 0; k < s->identityCount; ++k)
                if (s->identities[k].registrationId == ev->rid) s->identities[k].registerMessage = nullptr;
            LivelibLog(kLogInfo, "EXOSIP_REGISTRATION_TERMINATED");
        } else if (ev->type == sipua::EXOSIP_CALL_MESSAGE_REQUESTFAILURE && ev->response &&
                   (ev->response->status_code == 401 || ev->response->status_code == 407)) {
            sipua::default_action(ctx, ev);
        } else {
            LivelibLog(kLogInfo, "event:%d", ev->type);
        }
        sipua::unlock(ctx);
        if (ev) sipua::event_free(ev);
    }
    for (int k = 0; k < s->identityCount; ++k) s->identities[k].registerMessage = nullptr;
    LivelibLog(kLogInfo, "End of Connect Off");
    sipua::quit(ctx);
    s->running = false;
    s->boundPort = 0;
    for (int i = 0; i < s->presenceTable.count; ++i) {
        s->presenceTable.entries[i].notifyDialog = 0;
        s->presenceTable.entries[i].subscriptionState = SubscriptionNone;
    }
    return 0;
}

LivelibEvent NacipPollEvent(NacipSession* s, char* remoteParty, char* eventText, char* remoteUser) {
    if (!s || !s->running) return kNoEvent;
    int status = 0xFFFF;
    int type = 0;
    if (eventText) {
        eventText[0] = '\0';
        type = HandleEvent(s, &status, 0, eventText);
    }
    if (remoteParty) Copy(remoteParty, s->remoteParty, kEventText);
    if (remoteUser) Copy(remoteUser, s->remoteUser, kEventText);
    if (type < 0) return kNoEvent;
    return MakeLivelibEvent(status, type);
}

void NacipRemoteEndpoint(NacipSession* s, const int** ports, const char** address) {
    *ports = s ? s->neg.remotePorts : nullptr;
    *address = s ? s->remoteMediaAddress : nullptr;
}

void NacipSetSubscriptions(NacipSession* s, const char* const* uris) {
    if (!s) return;
    if (s->subscriptionNames) {
        for (char** p = s->subscriptionNames; *p; ++p) std::free(*p);
        std::free(s->subscriptionNames);
        s->subscriptionNames = nullptr;
    }
    int count = 0;
    while (uris && uris[count]) ++count;
    s->subscriptionNames = static_cast<char**>(std::calloc(static_cast<size_t>(count) + 1, sizeof(char*)));
    if (!s->subscriptionNames) count = 0;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        // The table holds user@host; a "sip:" prefix is dropped.
        const char* text = uris[i];
        if (strncasecmp(text, "sip:", 4) == 0) text += 4;
        char* copy = strdup(text);
        if (copy) s->subscriptionNames[kept++] = copy;
    }
    PresenceTableBuild(&s->presenceTable, kept, s->subscriptionNames, s);
}

int NacipGetPresence(NacipSession* s, presence** entries) {
    if (!s) return 0;
    if (entries) *entries = s->presenceTable.entries;
    return s->presenceTable.count;
}

void NacipSetPresenceState(NacipSession* s, int state) {
    if (!s) return;
    s->ownPresence = state;
    for (int i = 0; i < s->presenceTable.count; ++i) s->presenceTable.entries[i].notifyPending = -1;
}

void NacipAttachMedia(NacipSession* s, RtpSender* sender, RtpReceiver* receiver) {
    if (!s) return;
    s->sender = sender;
    s->receiver = receiver;
    if (sender) sender->sendPayloadType.store(s->neg.sendPayloadType.load());
}

void NacipSetListenPort(NacipSession* s, int port) {
    if (s && port >= 0 && port <= 65535) s->settings.listenPort = port;
}

int NacipListenPort(NacipSession* s) { return s && s->running ? s->boundPort : 0; }

const char* NacipCallTarget(NacipSession* s) { return s ? s->callTarget : ""; }
