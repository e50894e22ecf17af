/*
 * Turns PulseAudio server events into Qt signals. Connect() starts a context, and OnContextState()
 * then subscribes and queries the devices, defaults and card ports as they stand; the answers fill
 * hashes for later events to be compared with. An event brings an index but no name, so an arrival
 * needs a second query before its signal, while a removal is answered from the hashes. After a
 * lost server a one-shot timer leads back to Connect(). The constructor and destructor touch the
 * context under the loop's lock or while the loop thread is not running.
 */
#include "binding/devices/pulse_notify.h"

#include <pulse/pulseaudio.h>

namespace {

// Sinks and sources are numbered separately, so one index can stand for both. Bit 32 keeps them
// apart in one hash: sink 5 has key 5, source 5 has key 4294967301.
quint64 Key(bool source, unsigned index) { return (quint64(source ? 1 : 0) << 32) | index; }

AudioDeviceNotifications* Self(void* userdata) { return static_cast<AudioDeviceNotifications*>(userdata); }

void ContextState(pa_context*, void* userdata) { Self(userdata)->OnContextState(); }

// PulseAudio packs what changed and how into one number: a removed source arrives as 0x21, which
// the masks split into facility 1 (source) and type 0x20 (remove).
void SubscribeEvent(pa_context*, pa_subscription_event_type_t t, uint32_t index, void* userdata) {
    Self(userdata)->OnEvent(t & PA_SUBSCRIPTION_EVENT_FACILITY_MASK, t & PA_SUBSCRIPTION_EVENT_TYPE_MASK,
                            index);
}

// Called once per sink and then once more with eol set and no record, which ends the list or
// reports an error. The userdata is an InfoTag here, not the object itself, so Self() must not be
// used on it.
void SinkInfo(pa_context*, const pa_sink_info* i, int eol, void* userdata) {
    auto* r = static_cast<AudioDeviceNotifications::InfoTag*>(userdata);
    if (eol) return;
    if (i) r->owner->OnSinkInfo(i->index, i->name, i->description, false, r->announce);
}

void SourceInfo(pa_context*, const pa_source_info* i, int eol, void* userdata) {
    auto* r = static_cast<AudioDeviceNotifications::InfoTag*>(userdata);
    if (eol) return;
    if (i) r->owner->OnSinkInfo(i->index, i->name, i->description, true, r->announce);
}

void ServerInfo(pa_context*, const pa_server_info* i, void* userdata) {
    if (i) Self(userdata)->OnServerInfo(i->default_sink_name, i->default_source_name);
}

void CardInfo(pa_context*, const pa_card_info* i, int eol, void* userdata) {
    if (eol || !i) return;
    QHash<QString, int> ports;
    for (uint32_t p = 0; p < i->n_ports; ++p)
        if (i->ports[p] && i->ports[p]->name)
            ports.insert(QString::fromUtf8(i->ports[p]->name), i->ports[p]->available);
    Self(userdata)->OnCardPorts(i->index, QString::fromUtf8(i->name ? i->name : ""), ports);
}

void RetryTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
    Self(userdata)->OnRetry();
}

// How often a lost server is looked for again.
constexpr pa_usec_t kRetryUs = 300 * PA_USEC_PER_MSEC;

}   // namespace

bool AudioDeviceNotifications::Connect() {
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "zenu-device-notifications");
    if (!context_) return false;
    pa_context_set_state_callback(context_, &ContextState, this);
    pa_context_set_subscribe_callback(context_, &SubscribeEvent, this);
    // True means only that connecting has begun; the outcome arrives in OnContextState().
    // NOAUTOSPAWN keeps libpulse from starting a server of its own when none runs.
    return pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
}

void AudioDeviceNotifications::ScheduleRetry() {
    // A non-null retry_ is a timer still pending, so repeated calls leave one timer, not several.
    if (closing_ || retry_) return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    struct timeval at;
    pa_gettimeofday(&at);
    pa_timeval_add(&at, kRetryUs);
    retry_ = api->time_new(api, &at, &RetryTimer, this);
}

void AudioDeviceNotifications::OnRetry() {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    // Freed and cleared before Connect(), as ScheduleRetry() would otherwise take the fired timer
    // for a pending one and arm nothing.
    if (retry_) api->time_free(retry_);
    retry_ = nullptr;
    if (closing_) return;
    // The old context is failed for good: a new one for the server that came back.
    if (context_) {
        // Detached first: disconnecting can itself change the state, and that callback would enter
        // OnContextState() for a context being thrown away.
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    if (!Connect()) ScheduleRetry();
}

AudioDeviceNotifications::AudioDeviceNotifications() {
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return;
    // The loop thread does not run yet, so the context can be made without the lock. An early
    // return leaves haveDefaults_ false, and Connected() says so.
    if (!Connect()) return;
    pa_threaded_mainloop_lock(loop_);
    if (pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_unlock(loop_);
        return;
    }
    // Wait for the subscription to be in place, so that no change made right after
    // construction is missed; a server that does not answer ends the wait too.
    for (;;) {
        const pa_context_state_t s = pa_context_get_state(context_);
        if (s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED || haveDefaults_) break;
        // Waiting releases the lock, which lets the loop thread run its callbacks;
        // OnContextState() and OnServerInfo() signal, and the conditions are then tested again.
        // Card ports are queried after the defaults, so they may still be on their way when the
        // constructor returns.
        pa_threaded_mainloop_wait(loop_);
    }
    pa_threaded_mainloop_unlock(loop_);
}

AudioDeviceNotifications::~AudioDeviceNotifications() {
    if (loop_) {
        pa_threaded_mainloop_lock(loop_);
        closing_ = true;
        pa_threaded_mainloop_unlock(loop_);
        // Stopping joins the loop thread, so the lock must be released before this or a callback
        // waiting for it would deadlock. From here on no callback runs, and the context can be
        // taken down without locking.
        pa_threaded_mainloop_stop(loop_);
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_) pa_threaded_mainloop_free(loop_);
}

QString AudioDeviceNotifications::FlowText(int flow) {
    switch (flow) {
    case 0: return QStringLiteral("eRender");
    case 1: return QStringLiteral("eCapture");
    case 2: return QStringLiteral("eAll");
    default: return QStringLiteral("?????");
    }
}

QString AudioDeviceNotifications::RoleText(int role) {
    switch (role) {
    case 0: return QStringLiteral("eConsole");
    case 1: return QStringLiteral("eMultimedia");
    case 2: return QStringLiteral("eCommunications");
    default: return QStringLiteral("?????");
    }
}

void AudioDeviceNotifications::OnContextState() {
    const pa_context_state_t s = pa_context_get_state(context_);
    // ready_ lets each connection subscribe once; losing the server clears it, so the next context
    // subscribes again.
    if (s == PA_CONTEXT_READY && !ready_) {
        // The operation holds a reference to the context: unreferenced, it keeps
        // the context and its pending queries alive past the destructor.
        if (pa_operation* o = pa_context_subscribe(
                context_,
                pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE |
                                       PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_CARD),
                nullptr, nullptr))
            pa_operation_unref(o);
        // Names and defaults as they stand, for later removals and default changes.
        if (pa_operation* o = pa_context_get_sink_info_list(context_, &SinkInfo, &quiet_))
            pa_operation_unref(o);
        if (pa_operation* o = pa_context_get_source_info_list(context_, &SourceInfo, &quiet_))
            pa_operation_unref(o);
        if (pa_operation* o = pa_context_get_server_info(context_, &ServerInfo, this)) pa_operation_unref(o);
        if (pa_operation* o = pa_context_get_card_info_list(context_, &CardInfo, this)) pa_operation_unref(o);
        ready_ = true;
    } else if ((s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED) && haveDefaults_) {
        // The server went away (restarted, crashed): its devices' indexes mean
        // nothing to the next one, and the subscription is made anew once it is back.
        ready_ = false;
        // The defaults and the port states are kept, since they go by name, not by index: a
        // default that differs after a restart is still announced. haveDefaults_ stays true as
        // well, which is what makes failed reconnections schedule another try.
        names_.clear();
        ids_.clear();
        ScheduleRetry();
    }
    pa_threaded_mainloop_signal(loop_, 0);
}

void AudioDeviceNotifications::OnEvent(int facility, int type, unsigned index) {
    const bool source = facility == PA_SUBSCRIPTION_EVENT_SOURCE;
    if (facility == PA_SUBSCRIPTION_EVENT_SINK || source) {
        if (type == PA_SUBSCRIPTION_EVENT_NEW) {
            // The tag announce_ makes OnSinkInfo() emit state 1 when the answer comes; the lists
            // read at connection carry quiet_ and only fill the hashes.
            pa_operation* o =
                source ? pa_context_get_source_info_by_index(context_, index, &SourceInfo, &announce_)
                       : pa_context_get_sink_info_by_index(context_, index, &SinkInfo, &announce_);
            if (o) pa_operation_unref(o);
        } else if (type == PA_SUBSCRIPTION_EVENT_REMOVE) {
            const quint64 key = Key(source, index);
            const QString name = names_.take(key);
            const QString id = ids_.take(key);
            emit DeviceChanged(id, name, 4);
        }
    } else if (facility == PA_SUBSCRIPTION_EVENT_SERVER && type == PA_SUBSCRIPTION_EVENT_CHANGE) {
        if (pa_operation* o = pa_context_get_server_info(context_, &ServerInfo, this)) pa_operation_unref(o);
    } else if (facility == PA_SUBSCRIPTION_EVENT_CARD && type == PA_SUBSCRIPTION_EVENT_CHANGE) {
        if (pa_operation* o = pa_context_get_card_info_by_index(context_, index, &CardInfo, this))
            pa_operation_unref(o);
    }
}

void AudioDeviceNotifications::OnSinkInfo(unsigned index, const char* name, const char* description,
                                          bool isSource, bool announce) {
    const quint64 key = Key(isSource, index);
    const QString id = QString::fromUtf8(name ? name : "");
    const QString friendly = QString::fromUtf8(description ? description : "");
    names_.insert(key, friendly);
    ids_.insert(key, id);
    if (announce) emit DeviceChanged(id, friendly, 1);
}

void AudioDeviceNotifications::OnServerInfo(const char* defaultSink, const char* defaultSource) {
    const QString sink = QString::fromUtf8(defaultSink ? defaultSink : "");
    const QString source = QString::fromUtf8(defaultSource ? defaultSource : "");
    // The first answer is only recorded. Later ones are compared, so a server change that leaves
    // both defaults alone emits nothing.
    if (haveDefaults_) {
        if (sink != defaultSink_) emit DefaultDeviceChanged(FlowText(0), RoleText(0));
        if (source != defaultSource_) emit DefaultDeviceChanged(FlowText(1), RoleText(0));
    }
    defaultSink_ = sink;
    defaultSource_ = source;
    haveDefaults_ = true;
    pa_threaded_mainloop_signal(loop_, 0);
}

void AudioDeviceNotifications::OnCardPorts(unsigned, const QString& cardName,
                                           const QHash<QString, int>& ports) {
    // Only a step to "not available" from another known state is reported: yes (2) to no (1) or
    // unknown (0) to no emits state 8, while a first reading of no, or no after no, is just
    // stored.
    for (auto it = ports.begin(); it != ports.end(); ++it) {
        const QString key = cardName + '/' + it.key();
        const auto was = portAvailable_.constFind(key);
        if (was != portAvailable_.constEnd() && was.value() != PA_PORT_AVAILABLE_NO &&
            it.value() == PA_PORT_AVAILABLE_NO)
            emit DeviceChanged(key, it.key(), 8);
        portAvailable_.insert(key, it.value());
    }
}
