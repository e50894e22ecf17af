// The address and media ports the far end must reach: the local address, or the
// one a STUN test maps it to behind NAT.

#include "sip/nacip_internal.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"
#include "log.h"
#include "sip/stun/stun_client.h"

using namespace nacip_internal;

void nacip_internal::DetectNat(NacipSession* s, int family) {
    if (s->state.natChecked) return;
    s->state.natChecked = true;
    const int firstPort = s->config ? s->config->localPorts[0] : 0;
    s->neg.mediaPorts[0] = firstPort ? firstPort : 5004;
    s->neg.mediaPorts[1] = 0;
    if (!s->settings.localIPv4[0] && !s->settings.localIPv6[0]) {
        // The address the routing table uses towards the host called (or the registrar):
        // a call on loopback must not announce the LAN address. A bare word such as
        // "waitforcall" names no host; the address towards the internet is taken then.
        const char* host = s->settings.serverHost;
        const bool named = std::strchr(host, '.') || std::strchr(host, ':');
        sipua::route_localip(s->sipContext, family, named ? host : "", s->state.contactAddress,
                             sizeof s->state.contactAddress);
    } else if (s->state.addressFamily == kAfInet6 && s->settings.localIPv6[0])
        Copy(s->state.contactAddress, s->settings.localIPv6, sizeof s->state.contactAddress);
    else Copy(s->state.contactAddress, s->settings.localIPv4, sizeof s->state.contactAddress);
    stun::StunAddress4 source;
    const bool haveSource = stun::stunParseServerName(s->state.contactAddress, source);
    stun::StunAddress4 server;
    if (family == AF_INET && s->settings.stunServer[0] &&
        stun::stunParseServerName(s->settings.stunServer, server) && firstPort != 0) {
        LivelibLog(kLogInfo, "Stunserver:%s ,Stun addr:0X%X , port:%d", s->settings.stunServer, server.addr,
                   server.port);
        bool preservePort = false, hairpin = false;
        const stun::NatType type = stun::stunNatType(server, false, &preservePort, &hairpin, 0, nullptr);
        LivelibLog(kLogInfo, "NATtype,presPort=%d,hairpin=%d", preservePort, hairpin);
        if (type == stun::StunTypeUnknown || type == stun::StunTypeBlocked || type == stun::StunTypeFailure) {
            LivelibLog(kLogInfo, "Nat detection failure");
        } else if (type == stun::StunTypeOpen) {
            LivelibLog(kLogInfo, "No Nat detected");
        } else {
            LivelibLog(kLogInfo, "Nat detected, masquerading");
            stun::StunAddress4 from = haveSource ? source : stun::StunAddress4{};
            from.port = static_cast<uint16_t>(firstPort);
            stun::StunAddress4 mapped, changed;
            if (stun::stunTest(server, 1, false, &from, &mapped, &changed) == 0) {
                LivelibLog(kLogInfo, "mapped.addr is %u.%u.%u.%u,mapped.port=%d", (mapped.addr >> 24) & 255,
                           (mapped.addr >> 16) & 255, (mapped.addr >> 8) & 255, mapped.addr & 255,
                           mapped.port);
                LivelibLog(kLogInfo, "changed.addr is %u.%u.%u.%u,changed.port=%d",
                           (changed.addr >> 24) & 255, (changed.addr >> 16) & 255, (changed.addr >> 8) & 255,
                           changed.addr & 255, changed.port);
                Format(s->state.contactAddress, "%u.%u.%u.%u", (mapped.addr >> 24) & 255,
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
