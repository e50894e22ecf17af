// Presence: subscriptions to the watched addresses and our own state sent to
// watchers.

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

// Sends one watcher a NOTIFY inside the dialog of its subscription, with a body built from
// state.ownPresence. An entry whose notifyDialog is zero or negative has no watcher to tell, so
// nothing is sent for it.
void PresenceNotify(NacipSession* s, presence* p) {
    osip_message_t* notify = nullptr;
    if (p->notifyDialog <= 0 ||
        sipua::insubscription_build_notify(s->sipContext, p->notifyDialog, sipua::EXOSIP_SUBCRSTATE_ACTIVE, 0,
                                           &notify) != 0 ||
        !notify)
        return;
    // The From of a request we send is our own address, so its URI becomes the entity of the
    // document. osip_uri_to_str allocates the text, which is released as soon as the body is
    // built.
    char* entity = nullptr;
    osip_from_t* from = osip_message_get_from(notify);
    if (from && from->url) osip_uri_to_str(from->url, &entity);
    char body[kPidfBodySize];
    const int length = PresenceBuildPidf(body, sizeof body, s->state.ownPresence, entity ? entity : "");
    osip_free(entity);
    // A document that does not fit gives -1; the NOTIFY then goes out without body and content
    // type.
    if (length > 0) {
        osip_message_set_body(notify, body, static_cast<size_t>(length));
        osip_message_set_content_type(notify, "application/pidf+xml");
    }
    osip_message_set_header(notify, "Event", "presence");
    sipua::insubscription_send_request(s->sipContext, p->notifyDialog, notify);
}

}   // namespace

// The entries take over the pointers in names, not the texts, so names must outlive the table and
// are freed by whoever made them. A count of zero or less leaves an empty table.
void nacip_internal::PresenceTableBuild(NacipPresenceTable* table, int count, char** names,
                                        NacipSession* owner) {
    std::free(table->entries);
    table->entries = nullptr;
    table->count = 0;
    table->owner = owner;
    if (count <= 0) return;
    table->entries = static_cast<presence*>(std::calloc(static_cast<size_t>(count), sizeof(presence)));
    if (!table->entries) return;
    // Set after the allocation has succeeded: a count above zero means that entries can be read.
    table->count = count;
    for (int i = 0; i < count; ++i) table->entries[i].uri = names[i];
}

// Sends for at most one pending entry per call and returns its index, or -1 when none is left.
// After NacipSetPresenceState on three entries, successive calls return 0, 1, 2 and then -1.
int nacip_internal::PresenceNotifyNext(NacipPresenceTable* table) {
    for (int i = 0; i < table->count; ++i) {
        presence& p = table->entries[i];
        if (p.notifyPending >= 0) continue;
        // Cleared before the attempt, so an entry without a watcher counts as done and cannot hold
        // up those behind it.
        p.notifyPending = 0;
        PresenceNotify(table->owner, &p);
        return i;
    }
    return -1;
}

void nacip_internal::PresenceSubscribeAll(NacipSession* s) {
    NacipPresenceTable& t = s->presenceTable;
    if (t.count == 0) return;
    sipua::lock(s->sipContext);
    for (int i = 0; i < t.count; ++i) {
        presence& p = t.entries[i];
        char target[256];
        const int n = std::snprintf(target, sizeof target, "sip:%s", p.uri);
        // snprintf returns the length it needed. With "sip:" in front, 251 characters of address
        // still fit the 256 bytes; a longer one is skipped, since a cut address would name another
        // target.
        if (n < 0 || static_cast<size_t>(n) >= sizeof target) {
            LivelibLog(kLogInfo, "address too long to watch: %.40s...", p.uri);
            p.subscriptionId = -1;
            continue;
        }
        osip_message_t* request = nullptr;
        if (sipua::subscription_build_initial_subscribe(s->sipContext, &request, target, s->state.fromUri,
                                                        nullptr, "presence",
                                                        s->settings.subscriptionExpiry) != 0 ||
            !request) {
            p.subscriptionId = -1;
            continue;
        }
        osip_message_set_accept(request, "application/pidf+xml");
        // Subscriptions leave through the first identity's route, so the session must have at
        // least one identity here.
        if (s->identities[0].route[0]) osip_message_set_route(request, s->identities[0].route);
        p.subscriptionId = sipua::subscription_send_initial_request(s->sipContext, request);
        LivelibLog(kLogInfo, "sent sub req:%s", p.uri);
        p.subscriptionState = SubscriptionSent;
    }
    sipua::unlock(s->sipContext);
}

// Under the lock.
void nacip_internal::PresenceStopAll(NacipSession* s) {
    NacipPresenceTable& t = s->presenceTable;
    for (int i = 0; i < t.count; ++i) {
        presence& p = t.entries[i];
        // An entry still in SubscriptionSent is passed over; NacipConnectOff resets its state
        // after the context has quit.
        if (p.subscriptionState != SubscriptionActive) continue;
        LivelibLog(kLogInfo, "Stop:%s", p.uri);
        osip_message_t* request = nullptr;
        if (sipua::subscription_build_refresh_request(s->sipContext, p.subscriptionDialog, &request) == 0 &&
            request) {
            // An expiry of zero in a refresh ends the subscription at the far end.
            osip_message_set_header(request, "Expires", "0");
            sipua::subscription_send_refresh_request(s->sipContext, p.subscriptionDialog, request);
        }
        // Done without waiting for the answer. The old subscriptionId stays in the entry, and the
        // state is what keeps PresenceBySubscription from matching it.
        p.subscriptionState = SubscriptionNone;
    }
}

presence* nacip_internal::PresenceBySubscription(NacipSession* s, int sid) {
    for (int i = 0; i < s->presenceTable.count; ++i)
        if (s->presenceTable.entries[i].subscriptionState != SubscriptionNone &&
            s->presenceTable.entries[i].subscriptionId == sid)
            return &s->presenceTable.entries[i];
    return nullptr;
}

// The comparison ignores case and expects the table's own form: "sip:user@host" does not match the
// entry "user@host".
presence* nacip_internal::PresenceByAddress(NacipSession* s, const char* address) {
    for (int i = 0; i < s->presenceTable.count; ++i)
        if (strcasecmp(s->presenceTable.entries[i].uri, address) == 0) return &s->presenceTable.entries[i];
    return nullptr;
}

// Replaces the whole watch list. The array must end with a null pointer; a null array counts as
// empty and clears the table.
void NacipSetSubscriptions(NacipSession* s, const char* const* uris) {
    if (!s) return;
    if (s->state.subscriptionNames) {
        for (char** p = s->state.subscriptionNames; *p; ++p) std::free(*p);
        std::free(s->state.subscriptionNames);
        s->state.subscriptionNames = nullptr;
    }
    int count = 0;
    while (uris && uris[count]) ++count;
    // The extra zeroed slot ends the list for the loops that free it. If one copy out of three
    // fails, kept is 2 and the last two slots stay null.
    s->state.subscriptionNames =
        static_cast<char**>(std::calloc(static_cast<size_t>(count) + 1, sizeof(char*)));
    if (!s->state.subscriptionNames) count = 0;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        // The table holds user@host; a "sip:" prefix is dropped.
        const char* text = uris[i];
        if (strncasecmp(text, "sip:", 4) == 0) text += 4;
        char* copy = strdup(text);
        if (copy) s->state.subscriptionNames[kept++] = copy;
    }
    // Runs even for an empty list: the old entries still point at the names freed above until the
    // table is rebuilt.
    PresenceTableBuild(&s->presenceTable, kept, s->state.subscriptionNames, s);
}

// The array remains the session's, and the next NacipSetSubscriptions frees it, so callers must
// fetch it again after changing the list.
int NacipGetPresence(NacipSession* s, presence** entries) {
    if (!s) return 0;
    if (entries) *entries = s->presenceTable.entries;
    return s->presenceTable.count;
}

// Marks the entries and sends nothing itself; PresenceNotifyNext does the sending, one entry per
// call.
void NacipSetPresenceState(NacipSession* s, int state) {
    if (!s) return;
    s->state.ownPresence = state;
    for (int i = 0; i < s->presenceTable.count; ++i) s->presenceTable.entries[i].notifyPending = -1;
}
