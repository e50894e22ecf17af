// Registering the identities and ending their registrations.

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

// Sends a REGISTER for each identity under a single hold of the lock. The first one that cannot be
// built ends the loop with -1, so later identities are not tried.
int nacip_internal::StartRegistration(NacipSession* s) {
    LivelibLog(kLogInfo, "Int register");
    sipua::lock(s->sipContext);
    for (int i = 0; i < s->identityCount; ++i) {
        NacipIdentity& id = s->identities[i];
        // Cleared first, so an identity whose REGISTER cannot be built does not count in
        // AnyRegistered.
        id.registerMessage = nullptr;
        osip_message_t* reg = nullptr;
        id.registrationId = sipua::register_build_initial_register(s->sipContext, id.fromUri, id.registrar,
                                                                   nullptr, s->settings.registerExpiry, &reg);
        LivelibLog(kLogInfo, "register build");
        if (id.registrationId < 0 || !reg) {
            LivelibLog(kLogInfo, "could not start registration");
            sipua::unlock(s->sipContext);
            return -1;
        }
        if (id.route[0]) osip_message_set_route(reg, id.route);
        // The credentials are handed over before the REGISTER leaves, so they are in place when
        // the registrar challenges it.
        sipua::add_authentication_info(s->sipContext, id.authUser, id.authUser, id.password, nullptr,
                                       nullptr);
        osip_message_set_allow(reg, kRegisterAllow);
        id.registerMessage = reg;   // marks the identity as registering
        if (sipua::register_send_register(s->sipContext, id.registrationId, reg) < 0)
            LivelibLog(kLogInfo, "could not send registration");
    }
    sipua::unlock(s->sipContext);
    // NacipConnect reads this state and does not register a second time while the answer is
    // outstanding.
    s->registration.state = RegistrationSent;
    s->registration.refused = false;
    return 0;
}

// Sends the un-REGISTERs; -1 when one cannot be built. Called under the lock.
int nacip_internal::Unregister(NacipSession* s) {
    for (int i = 0; i < s->identityCount; ++i) {
        NacipIdentity& id = s->identities[i];
        if (!id.registerMessage) continue;
        osip_message_t* reg = nullptr;
        // The same registration id with an expiry of 0 asks the registrar to drop the binding.
        if (sipua::register_build_register(s->sipContext, id.registrationId, 0, &reg) < 0 || !reg) return -1;
        // registerMessage stays set here: NacipConnectOff waits on AnyRegistered and clears each
        // marker when the answer arrives.
        sipua::register_send_register(s->sipContext, id.registrationId, reg);
    }
    s->registration.state = RegistrationNone;
    return 0;
}

// Also true for an identity whose REGISTER has been sent but not yet answered.
bool nacip_internal::AnyRegistered(const NacipSession* s) {
    for (int i = 0; i < s->identityCount; ++i)
        if (s->identities[i].registerMessage) return true;
    return false;
}

// Refreshes the first identity if it already holds a REGISTER, otherwise registers all of them.
// Without a user name there is no account, and 0 is returned once the session runs.
int NacipRegister(NacipSession* s) {
    if (!s || Start(s) != 0) return -1;
    NacipIdentity& id0 = s->identities[0];
    // A fresh Start clears the marker, so this branch is taken on a session that was already
    // running.
    if (id0.registerMessage) {
        sipua::lock(s->sipContext);
        osip_message_t* reg = nullptr;
        int result = -1;
        if (sipua::register_build_register(s->sipContext, id0.registrationId, s->settings.registerExpiry,
                                           &reg) == 0 &&
            reg)
            result = sipua::register_send_register(s->sipContext, id0.registrationId, reg) < 0 ? -1 : 0;
        sipua::unlock(s->sipContext);
        return result;
    }
    if (id0.user[0]) {
        // Replaces the address-based From that Start composed; PresenceSubscribeAll sends its
        // requests under this one.
        Copy(s->state.fromUri, id0.fromUri, sizeof s->state.fromUri);
        return StartRegistration(s);
    }
    return 0;
}
