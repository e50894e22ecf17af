// Identities of the session: the server and account texts, the identities'
// URIs, the call target.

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

namespace {

// Splits an extra identity line in place: name, server, display name, user, password.
// A line with fewer fields is not an identity.
bool SplitExtraIdentity(NacipIdentity* id, const char* line) {
    // Works on a copy, because the commas are overwritten with terminators and the configuration
    // must stay intact. The field pointers all point into this one block, so it has to live as
    // long as they are used.
    id->sourceText = strdup(line ? line : "");
    if (!id->sourceText) return false;
    char* fields[5] = {id->sourceText};
    int count = 1;
    // Stops at the fifth field, so later commas belong to the password: "a,b,c,d,e,f" gives "e,f"
    // as its last field.
    for (char* p = id->sourceText; *p && count < 5; ++p)
        if (*p == ',') {
            *p = '\0';
            fields[count++] = p + 1;
        }
    if (count < 5) {
        // Freed and set to null, so the slot holds no pointer to dead memory when NacipCreate uses
        // it for the next line.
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

}   // namespace

// True only for exactly four groups of digits with single dots between them. "1.2.3" ends after
// three groups and fails, "1..2" fails because a digit must follow each dot, and a dot after the
// fourth group is refused.
bool nacip_internal::IsDottedIPv4(const char* text) {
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

int nacip_internal::ParsePort(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // 0 means no usable port: "abc" leaves end at the start, and 0 or 70000 is out of range. Text
    // after the digits is ignored, so "5070;x" gives 5070.
    return (end != text && v > 0 && v <= 65535) ? static_cast<int>(v) : 0;
}

void nacip_internal::ParseHostPort(NacipSession* s, char* text) {
    // Brackets mark an IPv6 address, whose own colons would otherwise be taken for the port
    // separator. The text is edited in place and keeps just the host: "[host]:5070" becomes "host"
    // with port 5070.
    if (text[0] == '[') {
        s->state.addressFamily = kAfInet6;
        char* close = std::strchr(text + 1, ']');
        if (!close) return;
        if (close[1] == ':') {
            s->settings.serverPort = ParsePort(close + 2);
            s->settings.explicitPort = true;
        }
        *close = '\0';
        // Source and target overlap, hence memmove; the extra byte carries the terminator along.
        std::memmove(text, text + 1, std::strlen(text + 1) + 1);
        return;
    }
    char* colon = std::strrchr(text, ':');
    if (colon) {
        s->settings.serverPort = ParsePort(colon + 1);
        s->settings.explicitPort = true;
        *colon = '\0';
    }
    // A host name says nothing about the family, so it leaves the setting alone; HandleEvent
    // settles it from the Via once registration succeeds.
    if (IsDottedIPv4(text)) s->state.addressFamily = AF_INET;
}

void nacip_internal::BuildIdentityUris(NacipSession* s) {
    NacipIdentity& id0 = s->identities[0];
    Format(id0.fromUri, "%s<sip:%s@%s>", s->settings.contactDisplayName, id0.user, id0.host);
    // The registrar is the domain the account belongs to, the route is the machine the requests
    // pass through. When both are the same host, the registrar carries the explicit port as well;
    // otherwise the registrar is the bare account domain and the server appears only in the route.
    if (strcasecmp(id0.host, s->settings.serverHost) == 0) {
        if (s->settings.explicitPort) {
            Format(id0.registrar, "sip:%s:%d", s->settings.serverHost, s->settings.serverPort);
            // The lr parameter marks the server as a loose router, so the request keeps its own
            // target and is merely sent by way of this host.
            Format(id0.route, "<sip:%s:%d;lr>", s->settings.serverHost, s->settings.serverPort);
        } else {
            Format(id0.registrar, "sip:%s", s->settings.serverHost);
            Format(id0.route, "<sip:%s;lr>", s->settings.serverHost);
        }
        Copy(id0.authUser, id0.user, sizeof id0.authUser);
    } else {
        Format(id0.registrar, "sip:%s", id0.host);
        if (s->settings.explicitPort)
            Format(id0.route, "<sip:%s:%d;lr>", s->settings.serverHost, s->settings.serverPort);
        else Format(id0.route, "<sip:%s;lr>", s->settings.serverHost);
        // A user name given with the default server, as in "user@host", is used for authentication
        // in place of the account's own, but only when the account lives on a different host.
        Copy(id0.authUser, s->settings.serverAuthUser[0] ? s->settings.serverAuthUser : id0.user,
             sizeof id0.authUser);
    }
    for (int i = 1; i < s->identityCount; ++i) {
        NacipIdentity& id = s->identities[i];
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
            // The port is cut off serverText in place, so the comparison with the identity's host
            // below sees the bare server name.
            port = ParsePort(colon + 1);
            *colon = '\0';
        }
        Format(id.fromUri, "%s<sip:%s@%s>", s->settings.contactDisplayName, id.user, id.host);
        // With server "pbx:5070" an identity on host "pbx" registers at "sip:pbx:5070", while one
        // on "example" registers at "sip:example". Both are routed through pbx on port 5070.
        if (strcasecmp(id.host, server) != 0) Format(id.registrar, "sip:%s", id.host);
        else if (port) Format(id.registrar, "sip:%s:%d", server, port);
        else Format(id.registrar, "sip:%s", server);
        Copy(id.authUser, id.user, sizeof id.authUser);
        if (port) Format(id.route, "<sip:%s:%d;lr>", server, port);
        else Format(id.route, "<sip:%s;lr>", server);
    }
}

NacipSession* NacipCreate(LivelibConfig* config) {
    if (!config) return nullptr;
    auto* s = new NacipSession;
    // The session keeps the pointer and later reads and writes through it, for instance in
    // OnAnswered, so the configuration must outlive the session.
    s->config = config;
    // Extra identities: lines with too few fields are skipped.
    const int extra = config->extraIdentities ? std::max(config->extraIdentityCount, 0) : 0;
    // Slot 0 is the main account and the extra ones follow. Skipped lines leave unused slots at
    // the end, so loops must go by identityCount and not by the array size.
    s->identities = new NacipIdentity[1 + extra];
    s->identityCount = 1;
    s->extraIdentityTexts = config->extraIdentities;
    for (int i = 0; i < extra; ++i) {
        // The count rises only on success, so a skipped line's slot is used again: if the first of
        // two lines is bad, the second lands in slot 1.
        NacipIdentity& id = s->identities[s->identityCount];
        if (SplitExtraIdentity(&id, config->extraIdentities[i])) {
            ++s->identityCount;
        } else {
            LivelibLog(kLogInfo, "extra identity %d skipped: not five fields", i + 1);
            id = NacipIdentity{};
        }
    }
    if (config->localIPv4 && config->localIPv4[0] && std::strcmp(config->localIPv4, "0.0.0.0") != 0) {
        Copy(s->settings.localIPv4, config->localIPv4, sizeof s->settings.localIPv4);
        Copy(s->state.contactAddress, config->localIPv4, sizeof s->state.contactAddress);
    }
    if (config->localIPv6) Copy(s->settings.localIPv6, config->localIPv6, sizeof s->settings.localIPv6);
    if (config->displayName && config->displayName[0])
        Format(s->settings.contactDisplayName, "\"%s\"", config->displayName);
    s->identities[0].displayNameText = s->settings.contactDisplayName;
    s->sipContext = sipua::malloc_ctx();
    if (!s->sipContext) LivelibLog(kLogInfo, "Can not allocate ctx");
    s->neg.mediaPorts[0] = 5004;
    s->neg.mediaPorts[1] = 0;
    AttachNegotiation(s);

    // The agent text is needed even without a server (it names the SDP session).
    Copy(s->settings.agentText,
         config->sipUserAgent && config->sipUserAgent[0] ? config->sipUserAgent : kDefaultAgent,
         sizeof s->settings.agentText);
    for (char* p = s->settings.agentText; *p; ++p)
        if (*p == ',') *p = '.';

    char server[256] = {};
    Copy(server, config->server, sizeof server);
    if (!server[0]) {
        LivelibLog(kLogInfo, "Please setup\nserver first.");
        // Still a session, but its account, host and extra identities are not filled in beyond
        // what was set above.
        return s;
    }
    NacipIdentity& id0 = s->identities[0];
    if (config->defaultSipServer && config->defaultSipServer[0]) {
        const char* at = std::strchr(config->defaultSipServer, '@');
        if (at) {
            const size_t n = static_cast<size_t>(at - config->defaultSipServer);
            // A user name too long for the buffer is left out altogether instead of being cut to a
            // different name.
            if (n < sizeof s->settings.serverAuthUser) {
                std::memcpy(s->settings.serverAuthUser, config->defaultSipServer, n);
                s->settings.serverAuthUser[n] = '\0';
            }
            Copy(s->settings.serverHost, at + 1, sizeof s->settings.serverHost);
        } else {
            Copy(s->settings.serverHost, config->defaultSipServer, sizeof s->settings.serverHost);
        }
    }
    // Taken before the port is stripped from serverHost, as id0.host goes through ParseHostPort
    // itself further down. It is only a default, which a domain in sipUser replaces.
    Copy(id0.host, s->settings.serverHost, sizeof id0.host);
    ParseHostPort(s, s->settings.serverHost);
    const char* serverAt = std::strchr(server, '@');
    if (config->sipUser && config->sipUser[0]) {
        Copy(id0.user, config->sipUser, sizeof id0.user);
        if (char* at = std::strchr(id0.user, '@')) {
            *at = '\0';
            Copy(id0.host, at + 1, sizeof id0.host);
        }
        // Last choice for the account's host: the domain in sipUser comes first, then the default
        // server, then the part after the @ in the server text.
        if (!id0.host[0] && serverAt) Copy(id0.host, serverAt + 1, sizeof id0.host);
        if (id0.host[0]) ParseHostPort(s, id0.host);
    } else {
        id0.user[0] = '\0';
        Copy(id0.host, serverAt ? serverAt + 1 : server, sizeof id0.host);
        ParseHostPort(s, id0.host);
    }
    // With no default server the account's host serves as the server. It has already lost its
    // port, so BuildIdentityUris finds both names equal and takes the port from the settings.
    if (!s->settings.serverHost[0]) Copy(s->settings.serverHost, id0.host, sizeof s->settings.serverHost);
    Copy(id0.password, config->sipPassword, sizeof id0.password);
    for (int i = 1; i < s->identityCount; ++i) {
        NacipIdentity& id = s->identities[i];
        Copy(id.user, id.userText, sizeof id.user);
        if (char* at = std::strchr(id.user, '@')) {
            *at = '\0';
            Copy(id.host, at + 1, sizeof id.host);
        }
        // An extra identity whose user has no domain, such as "100" and not "100@pbx", belongs to
        // the server named on its own line.
        if (!id.host[0]) Copy(id.host, id.serverText, sizeof id.host);
        Copy(id.password, id.passwordText, sizeof id.password);
    }
    if (config->protocol != ProtoScSip)
        Copy(s->settings.stunServer, config->stunServer, sizeof s->settings.stunServer);
    LivelibLog(kLogInfo, "Nacip made");
    return s;
}

// Prepares callTarget for Invite; returns 0 when it is set and 1 when there is no session or
// nothing to call.
int NacipBuildCallTarget(NacipSession* s) {
    if (!s) return 1;
    char text[256] = {};
    // A redial uses the party of the last call in either direction, since Invite and
    // OnIncomingInvite both write remoteUser; otherwise the configured server text is the target.
    Copy(text, s->settings.redialLast ? s->state.remoteUser : (s->config ? s->config->server : ""),
         sizeof text);
    if (!text[0]) {
        LivelibLog(kLogInfo, "Please setup\nserver first.");
        return 1;
    }
    // "100@pbx" is complete and becomes "sip:100@pbx". With an account, "100" is a user on our
    // server and gets serverHost added. Without an account the text is taken as a host, so "pbx"
    // becomes "sip:anonymous@pbx".
    if (std::strchr(text, '@')) Format(s->settings.callTarget, "sip:%s", text);
    else if (s->identities[0].user[0])
        Format(s->settings.callTarget, "sip:%s@%s", text, s->settings.serverHost);
    else Format(s->settings.callTarget, "sip:anonymous@%s", text);
    return 0;
}
