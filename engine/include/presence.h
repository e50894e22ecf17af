#pragma once
// Presence entries LivelibGetPresence hands out; the SIP session owns them.

#include <cstdint>

// presence::subscriptionState
enum SubscriptionState : int32_t {
    SubscriptionNone = 0,
    SubscriptionSent = 1,   // SUBSCRIBE sent
    SubscriptionActive = 2,
};

// One watched address and the dialogs of presence (shared with the station list,
// which reads uri and state).
struct presence {
    char* uri;   // user@host, into the session's copy of the list
    int32_t notifyDialog;   // a watcher's subscription to our own presence; 0 none
    int32_t notifyPending;   // -1: our presence is due on notifyDialog
    int32_t subscriptionDialog;   // our subscription to uri
    int32_t subscriptionId;
    int32_t subscriptionState;   // 0 none, 1 SUBSCRIBE sent, 2 active
    int32_t state;   // PresenceState of uri
};
