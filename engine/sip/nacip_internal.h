#pragma once
// Private to the SIP session's source files (one per concern: identity, registration,
// call, presence, NAT test, event handling, start and stop): the session record and
// the functions the concerns share. Everything here runs on the GUI thread, as the
// session does; the sender thread reads only neg.sendPayloadType.

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "sip/nacip_session.h"
#include "sip/sdp/sdp_negotiation.h"
#include "sip/ua/sipua.h"
#include "util/safe_str.h"

constexpr int kAfInet6 = AF_INET6;
constexpr size_t kEventText = 256;   // the binding's event text buffers
constexpr char kAllow[] = "INVITE, ACK, BYE, OPTIONS, CANCEL, INFO, UPDATE, REFER, NOTIFY, MESSAGE";
constexpr char kRegisterAllow[] = "INVITE, OPTIONS, ACK, BYE, CANCEL, INFO, NOTIFY, MESSAGE, UPDATE";
constexpr char kDefaultAgent[] = "ZenuLive/Mar 15 2023";

struct NacipIdentity {
    int32_t registrationId = -1;
    osip_message_t* registerMessage = nullptr;   // non-null: registered or registering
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
    int32_t secureTransport = 0;   // TLS or DTLS
    int32_t useIPv6 = 0;
    int32_t dscp = 0;
    int32_t dnsSrv = 0;
    int32_t sessionExpires = 0;   // seconds; 0 off
    int32_t dnsCache = 1;
    int32_t acceptReinvite = 1;
    int32_t registerExpiry = 600;   // seconds
    int32_t subscriptionExpiry = 300;   // seconds
    int32_t redialLast = 0;   // the next call target is the last remote user
    int32_t flag2 = 0;   // stored only
    int32_t listenPort = 0;   // 0: the system chooses

    // From the configuration, set when the session is created.
    int32_t serverPort = 5060;
    bool explicitPort = false;
    char agentText[256] = {};
    char serverHost[512] = {};
    char serverAuthUser[512] = {};
    char stunServer[512] = {};
    char callTarget[4096] = {};
    char localIPv4[128] = {};
    char localIPv6[128] = {};
    char contactDisplayName[256] = {};
};

// What the running session changes: start, NAT test, calls and presence.
struct NacipState {
    bool running = false;
    int32_t addressFamily = AF_INET;
    int32_t boundPort = 0;
    bool natChecked = false;
    char fromUri[4096] = {};
    char contactAddress[128] = {};
    char remoteParty[256] = {};
    char remoteUser[256] = {};
    char remoteMediaAddress[256] = {};
    int32_t ownPresence = 0;
    char** subscriptionNames = nullptr;
};

enum NacipRegistrationState : int32_t {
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
    int32_t transactionId = -1;   // the pending incoming INVITE
    int32_t endedDialog = -1;   // the dialog our hang-up ended: its closing is reported
    bool active = false;   // placed or standing: another INVITE is refused busy
    bool incomingPending = false;   // an INVITE rings, not yet answered
};

struct NacipPresenceTable {
    presence* entries = nullptr;
    int32_t count = 0;
    NacipSession* owner = nullptr;
};

struct NacipSession {
    LivelibConfig* config = nullptr;
    NacipSettings settings;
    NacipState state;
    NacipRegistration registration;
    NacipCall call;
    int32_t identityCount = 0;
    NacipIdentity* identities = nullptr;
    const char* const* extraIdentityTexts = nullptr;
    NacipPresenceTable presenceTable;
    sipua::Context* sipContext = nullptr;
    SdpNegotiation neg;   // codecs, ports, sdpText, fidGroup
    RtpSender* sender = nullptr;
    RtpReceiver* receiver = nullptr;
};

// The helpers the concerns share; nothing outside the session calls them.
namespace nacip_internal {

inline void Copy(char* target, const char* source, size_t capacity) {
    SafeStrCopy(target, source ? source : "", capacity);
}

template <size_t N>
void Format(char (&target)[N], const char* format, ...) __attribute__((format(printf, 2, 3)));
template <size_t N>
inline void Format(char (&target)[N], const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(target, N, format, args);
    va_end(args);
    if (n < 0 || static_cast<size_t>(n) >= N) target[0] = '\0';
}

// identity
bool IsDottedIPv4(const char* text);
int ParsePort(const char* text);
void ParseHostPort(NacipSession* s, char* text);
void BuildIdentityUris(NacipSession* s);

// registration; Unregister is called under the library lock
int StartRegistration(NacipSession* s);
int Unregister(NacipSession* s);
bool AnyRegistered(const NacipSession* s);

// NAT test: contactAddress and mediaPorts, once per session
void DetectNat(NacipSession* s, int family);

// call
void PushMedia(NacipSession* s);
void ClearRemotePorts(NacipSession* s);
void AddCallHeaders(NacipSession* s, osip_message_t* m, bool withBody);
int Invite(NacipSession* s);
bool WaitForBye(NacipSession* s, int rounds);

// presence; PresenceNotifyNext and PresenceStopAll are called under the library lock
void PresenceTableBuild(NacipPresenceTable* table, int count, char** names, NacipSession* owner);
int PresenceNotifyNext(NacipPresenceTable* table);
void PresenceSubscribeAll(NacipSession* s);
void PresenceStopAll(NacipSession* s);
presence* PresenceBySubscription(NacipSession* s, int sid);
presence* PresenceByAddress(NacipSession* s, const char* address);

// events
int HandleEvent(NacipSession* s, int* status, int waitMs, char* eventText);

// start
void AttachNegotiation(NacipSession* s);
int Start(NacipSession* s);

}   // namespace nacip_internal
