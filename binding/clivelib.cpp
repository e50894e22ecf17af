/*
 * Carries the configuration from the setters into the media engine and governs that engine's life.
 * The setters keep texts and numbers in members; StartEngine moves them into settings, which holds
 * bare pointers into those members, then creates the engine or reuses the one that runs. Audio
 * threads pass through EnterHandover and LeaveHandover, and any step that replaces or ends the
 * engine first sets stopping and waits for their count to reach zero. The published engine pointer
 * is set last on a start and cleared before the handle ends. Gains and the microphone filter
 * outlive an engine and are pushed again at each new start.
 */
#include "clivelib.h"

#include <mutex>
#include <QNetworkInterface>

#include <chrono>
#include <cstring>
#include <thread>

QByteArray userAgent;
CLiveLib* liveLib = nullptr;

// The global is read once into a local, so the test and the call use the same pointer. With no
// CLiveLib published, the datagram is dropped.
void SendDatagramCallback(const uint8_t* data, int length) {
    CLiveLib* lib = liveLib;
    if (lib) lib->SendDatagram(data, length);
}

namespace {

// These three protocols share the branches that use the RTP port list, the default user's
// identity, the configurable no-data timeout and the presence subscriptions.
bool IsSipFamily(int protocol) { return protocol == 34 || protocol == 39 || protocol == 44; }

}   // namespace

CLiveLib::CLiveLib(QObject* parent) : QObject(parent) {
    for (DatagramSlot& slot : ring) slot.size = 0;
    ResetSettings();
    // Default microphone filter: band 0 is the lo-cut (off), band 2 a presence lift.
    micFilter = MicFilter{};
    const uint16_t frequency[3] = {80, 0, 100};
    const int16_t gain[3] = {0, 0, 205};
    const uint16_t q[3] = {1, 0, 60};
    for (int i = 0; i < 3; ++i) {
        micFilter.frequency[i] = frequency[i];
        micFilter.gain[i] = gain[i];
        micFilter.q[i] = q[i];
        micFilter.type[i] = 0;
    }
    micFilter.gainOffset = 0;
    micFilter.enabled = 0;
    micFilter.processing = 1;
    crossTalk = 0;
    // Holds one datagram slot's worth of bytes; this object owns it and the destructor releases it
    // with delete[].
    srtBuffer = new uint8_t[kDatagramSlotBytes];
    setWorkerPendingThread(true);
    networkInterface = LocalInterface();
}

CLiveLib::~CLiveLib() {
    // Receivers of our signals may be going with us: stop quietly.
    blockSignals(true);
    StopAudioIO();   // audio devices and hand-over: no device thread outlives the engine
    // The worker is joined before the sockets close and the engine ends, because a receive pass
    // uses both. Deleting it without the wait could destroy a thread that is still running.
    if (worker) {
        worker->stop();
        worker->wait();
        delete worker;
        worker = nullptr;
    }
    CloseSockets();
    if (engineSlot) {
        std::lock_guard<std::recursive_mutex> held(workerLock);
        // Same order as in StopEngine: refuse new hand-over calls, wait for those inside, withdraw
        // the published pointer, then end the handle. Here stopping stays set, since no engine
        // follows.
        stopping.store(true);
        WaitHandoverQuiet();
        engine.store(nullptr);
        api.end(&engineSlot);
        engineSlot = nullptr;
    }
    delete[] srtBuffer;
    srtBuffer = nullptr;
    delete mediaPortHold;
    mediaPortHold = nullptr;
    // The lists hold owning pointers, so clearing a list alone would not free its addresses.
    qDeleteAll(localIPv4Addresses);
    qDeleteAll(localIPv6Addresses);
    // The global is cleared only if it still names this object; another instance published in the
    // meantime keeps its place.
    if (liveLib == this) liveLib = nullptr;
}

void CLiveLib::ResetSettings() {
    // The record holds atomics, so it is reset field by field to its zero state and
    // then given the binding's defaults.
    settings.station = nullptr;
    settings.codec = 0;
    settings.bitrate = 64000;
    settings.protocol = 32;
    settings.server = nullptr;
    settings.stunServer = nullptr;
    settings.sipUser = nullptr;
    settings.sipPassword = nullptr;
    std::memset(settings.localPorts, 0, sizeof settings.localPorts);
    settings.mount = nullptr;
    settings.streamDescription = nullptr;
    settings.streamName = nullptr;
    settings.compatMode = 0;
    settings.compatCodec = 0;
    settings.compatBitrate = 0;
    settings.sampleRate = 44100;
    settings.channels = 1;
    settings.jitter = 100;
    settings.tos = 0;
    settings.framesPerPacket = 0;
    settings.sdpAttributes = nullptr;
    settings.displayName = nullptr;
    settings.ptime = 0;
    settings.opusCbr = 0;
    settings.inputRate = 48000;
    settings.outputRate = 48000;
    settings.monoInput = 0;
    settings.inputChannels = 0;
    settings.outputChannels = 2;
    settings.outputLatencyMs = 80;
    // This is how the engine's outgoing datagrams get back to this object: the callback takes no
    // context argument, so it finds the object through the global liveLib.
    settings.sendCallback = &SendDatagramCallback;
    settings.audioReadyNotify = nullptr;
    settings.sipUserAgent = nullptr;
    settings.defaultSipServer = nullptr;
    settings.extraIdentityCount = 0;
    settings.extraIdentities = nullptr;
    settings.meterAttackMs = 0;
    settings.meterReleaseMs = 0;
    settings.localIPv4 = nullptr;
    settings.localIPv6 = nullptr;
    settings.aacConfig = nullptr;
    settings.receiveFlags.store(0);
    settings.frameSize = 0;
    settings.receiveRate = 0;
    settings.receiveCodec = -1;   // the engine's "nothing received yet"
    settings.receiveBitrate = 0;
    settings.receiveChannels = 0;
    settings.lastSsrc = 0;
    settings.state.store(1);
    std::memset(settings.remotePorts, 0, sizeof settings.remotePorts);
    settings.remoteVideoPort = 0;
    settings.secondStreamKbps = 0;
    settings.remoteAddress = nullptr;
    std::memset(settings.peerFeedback, 0, sizeof settings.peerFeedback);
    // The echo test endpoint: its host is a setting without a built-in value.
    echoTestServer = QByteArray(":5042");
    // The record keeps a bare pointer into echoTestServer, so that array must not be changed or
    // reassigned while settings.server points at it.
    settings.server = echoTestServer.constData();
    std::memset(&profile, 0, sizeof profile);
}

// The interval is stored even while the worker rests or does not exist yet, so the next
// UpdateWorker that finds work starts it at this rate.
void CLiveLib::SetWorkerInterval(int ms) {
    workerIntervalMs = ms;
    UpdateWorker();
}

void CLiveLib::UpdateWorker() {
    if (!worker) return;
    // Nothing to read and no engine to feed: the worker rests instead of waking
    // every few ms for nothing.
    bool reading = engineSlot != nullptr;
    {
        // The list lock covers only the look at the list and is released before the worker is
        // started or stopped.
        std::lock_guard<std::recursive_mutex> list(socketListLock);
        reading = reading || !sockets.isEmpty();
    }
    if (reading) worker->start(workerIntervalMs);
    else worker->stop();
}

// ---- hand-over quiescence ----

bool CLiveLib::EnterHandover() {
    // Mark first, then look: with StartEngine setting `stopping` before it waits for
    // the count, one of the two always sees the other (both sequentially consistent).
    handoverInside.fetch_add(1);
    // A refused call takes its own mark back, so it can hold up WaitHandoverQuiet only briefly.
    // The caller must not call LeaveHandover after a false result, or the count would go below
    // zero.
    if (stopping.load() || engine.load() == nullptr) {
        handoverInside.fetch_sub(1);
        return false;
    }
    return true;
}

void CLiveLib::LeaveHandover() { handoverInside.fetch_sub(1); }

// Polls every 100 microseconds until the count is zero. If stopping were not set first, newly
// arriving device blocks could keep the count above zero and prolong the wait.
void CLiveLib::WaitHandoverQuiet() {
    // A hand-over call stays inside the engine for one device block at most.
    while (handoverInside.load() != 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// ---- gains ----

void CLiveLib::ApplyCueGain() {
    // Without an engine nothing is lost: the cue members keep their values, and a new engine
    // receives them through PushMicFilterAndGains.
    if (!engineSlot) return;
    // Three cases: cue off sends -100, a fixed cue sends its own level (cueLevelDb of -12 gives
    // -12.0), and a cue that is on but not fixed sends -200, a value distinct from the off case.
    double db = -100.0;
    if (cueOn) db = fixedCue ? static_cast<double>(cueLevelDb) : -200.0;
    api.setMonitorGain(&engineSlot, db);
}

// Mute and headphone-off replace the level only in what is sent to the engine. The stored level is
// untouched, so with micLevelDb at -6, muting sends -100 and the next call after unmuting sends -6
// again.
void CLiveLib::ApplyGains() {
    if (!engineSlot) return;
    const double send = micMuted ? -100.0 : micLevelDb;
    api.setSendGain(&engineSlot, send, send);
    const double headphone = headphoneOff ? -100.0 : headphoneLevelDb;
    api.setHeadphoneGain(&engineSlot, headphone, headphone);
    api.setPlayerGain(&engineSlot, playLevelDb, playLevelDb, solo);
}

// The filter call does not test the handle, unlike the two gain methods, so callers must have an
// engine in engineSlot.
void CLiveLib::PushMicFilterAndGains() {
    api.setMicFilter(&engineSlot, micFilter, 0.0, 0.0, crossTalk);
    ApplyCueGain();
    ApplyGains();
}

// ---- engine start and stop ----

int CLiveLib::StartEngine(int mode) {
    // A receive pass hands datagrams to the engine under the worker lock; the engine is
    // never replaced beneath one.
    std::lock_guard<std::recursive_mutex> held(workerLock);
    // From here every return path has to clear stopping again; a path that forgot it would leave
    // EnterHandover refusing all audio.
    stopping.store(true);
    settings.state.store(1);
    WaitHandoverQuiet();

    // Mode 1 keeps the engine and resets only its receiver, leaving the devices, the mute state
    // and the sender as they are. Modes 1 and 2 without an engine fall through to the full start
    // below.
    if (mode == 1 && engineSlot) {
        formatChangeSeen = false;
        static const int kFollowProtocols[] = {32, 35, 36, 37, 38, 40, 41, 42, 43};
        bool follows = false;
        for (int p : kFollowProtocols) follows = follows || profile.protocol == p;
        // For the listed protocols, a profile that follows the caller's codec has that choice put
        // back into the record before the receiver is reset.
        if (follows && profile.codec == CodecFollowCaller) settings.codec = CodecFollowCaller;
        api.setOption(&engineSlot, OptNoDataTimeout, IsSipFamily(settings.protocol) ? rtpTimeOut : 2);
        api.resetReceiver(&engineSlot);
        stopping.store(false);
        return 0;
    }
    // Mode 2 restarts only the sender and then pushes the filter and gains again. Because it
    // returns before micMuted is cleared, a muted microphone stays muted.
    if (mode == 2 && engineSlot) {
        api.restartSender(&engineSlot);
        PushMicFilterAndGains();
        stopping.store(false);
        return 0;
    }

    // Before the engine takes the rates and channels: the devices give them now.
    NegotiateDeviceFormats();
    qualityBadges.clear();
    emit UpdateStatusLabel(QStringList());
    micMuted = false;

    // An engine that already exists is kept in the other modes too. From protocol 32 up it is
    // reconfigured from settings and gets the full set of gains; below that only the send gain
    // changes. The identity, port and option steps further down are for a new engine.
    if (engineSlot) {
        api.setSendGain(&engineSlot, micLevelDb, micLevelDb);
        if (settings.protocol >= 32) {
            api.reconfigure(&engineSlot);
            PushMicFilterAndGains();
        }
        stopping.store(false);
        return 0;
    }

    std::memset(settings.peerFeedback, 0, sizeof settings.peerFeedback);
    // Two device buffers of output latency; the shared-mode system mixer needs 20 ms.
    settings.outputLatencyMs = 80;
    // Two buffers in milliseconds: 256 frames at 48000 Hz give 256 * 2000 / 48000 = 10 after
    // integer division. A rate of zero or less counts as 48000, which also avoids a division by
    // zero.
    if (asioDriver != QLatin1String("Off"))
        settings.outputLatencyMs =
            asioBufferFrames * 2000 / (settings.outputRate > 0 ? settings.outputRate : 48000);
    else if (audioInterface.contains(QLatin1String("Wasapi")) || DefaultOnLayer())
        settings.outputLatencyMs = 20;
    settings.monoInput = monoInput;
    settings.sipUserAgent = userAgent.constData();

    // The protocol decides whose identity the engine gets. The record receives pointers, not text,
    // so the chosen members have to outlive their use by the engine.
    if (profile.protocol == ProtoZenu) {
        settings.sipUser = account.user.constData();
        settings.sipPassword = account.password.constData();
        settings.displayName = account.displayName.constData();
    } else if (IsSipFamily(profile.protocol)) {
        // Every port entry is written, with 0 beyond the end of the list, so no port from an
        // earlier configuration remains. With rtpPorts {5004, 5006}, the entries are 5004, 5006,
        // then zeros.
        for (int i = 0; i < kMaxMediaPorts; ++i)
            settings.localPorts[i] = i < rtpPorts.size() ? rtpPorts[i] : 0;
        // A media port already held for the SIP session takes the place of the first configured
        // port; the other entries stay.
        if (sipMediaPort > 0) settings.localPorts[0] = sipMediaPort;
        settings.displayName = defaultUser.displayName.constData();
        // The engine is given a separate copy, so a later SetSipOptions can replace
        // defaultSipServer without touching the text the record points at. The detach ends Qt's
        // implicit sharing between the two.
        defaultSipServerCopy = defaultSipServer;
        defaultSipServerCopy.detach();
        settings.defaultSipServer = defaultSipServerCopy.data();
        settings.sipUser = defaultUser.user.constData();
        settings.sipPassword = defaultUser.password.constData();
        extraIdentityPointers.clear();
        settings.extraIdentities = nullptr;
        settings.extraIdentityCount = extraIdentities.size();
        // The pointer array is taken only after the last push_back, because growing the vector may
        // move its storage.
        if (!extraIdentities.isEmpty()) {
            for (const QByteArray& line : extraIdentities) extraIdentityPointers.push_back(line.constData());
            settings.extraIdentities = extraIdentityPointers.data();
        }
    } else {
        settings.sipUser = defaultUser.user.constData();
        settings.sipPassword = defaultUser.password.constData();
    }
    // IPv6 is offered only when it is enabled and the chosen interface gave an address; otherwise
    // the pointer is null. The IPv4 text is passed even when it is empty.
    settings.localIPv6 = (enableIPv6 != 0 && !localIPv6Text.isEmpty()) ? localIPv6Text.constData() : nullptr;
    settings.localIPv4 = localIPv4Text.constData();
    settings.meterAttackMs = 0;
    settings.meterReleaseMs = 300;
    redial = profile.redial != 0;

    // start fills the handle that each following call needs, and configure then hands over the
    // finished record. Other threads cannot see the engine yet, as it is published only after the
    // options, gains and subscriptions are set.
    api.start(&engineSlot);
    api.configure(&engineSlot, &settings);

    api.setOption(&engineSlot, OptSipIPv6, enableIPv6);
    api.setOption(&engineSlot, OptSipFlag2, 1);
    api.setOption(&engineSlot, OptClearMode, profile.clearMode);
    api.setOption(&engineSlot, OptSipTransport, sipTransport);
    api.setOption(&engineSlot, OptSipDscp, sipDscp);
    api.setOption(&engineSlot, OptSessionExpires, sessionTimer);
    api.setOption(&engineSlot, OptStatsExtension, 2);
    // SRT carries no RTP header extension.
    if (settings.protocol == ProtoSrtSend || settings.protocol == ProtoSrtReceive)
        api.setOption(&engineSlot, OptStatsExtension, 0);
    api.setOption(&engineSlot, OptNoDataTimeout, IsSipFamily(settings.protocol) ? rtpTimeOut : 2);
    api.setOption(&engineSlot, OptRecordMode, recordMode == 5 ? 0 : recordMode);
    api.setOption(&engineSlot, OptAlertToneAfter, rtpTimeOutAlarm);
    if (audioInterface.contains(QLatin1String("Wasapi")) || DefaultOnLayer())
        api.setOption(&engineSlot, OptOutputLatency, 0);

    // XDPC with several frames per packet sends every 2 ms; the worker keeps up.
    SetWorkerInterval(settings.codec == CodecXdpc && settings.framesPerPacket > 1 ? 2 : 10);
    PushMicFilterAndGains();

    if (IsSipFamily(settings.protocol) && presenceOn) {
        // The receiver fills this local list through the pointer, so it must be connected
        // directly: the names are read as soon as emit returns.
        QStringList names;
        emit getSubscriptionNames(&names, QString::fromUtf8(settings.server ? settings.server : ""));
        if (!names.isEmpty()) {
            // The UTF-8 arrays own the bytes that uris points into, so they must stay alive across
            // setSubscriptions. The array ends with a null pointer: two names give three entries.
            QList<QByteArray> copies;
            std::vector<const char*> uris;
            for (const QString& name : names) copies.append(name.toUtf8());
            for (const QByteArray& copy : copies) uris.push_back(copy.constData());
            uris.push_back(nullptr);
            api.setPresenceState(&engineSlot, presenceState);
            api.setSubscriptions(&engineSlot, uris.data());
        }
    }
    // Publishing comes before stopping is cleared, so the first hand-over call let in already
    // finds the new engine.
    engine.store(engineSlot);
    stopping.store(false);
    if (settings.protocol != ProtoZenu) emit LiveActive(true);
    emit EngineStarted();
    return 0;
}

void CLiveLib::StopEngine() {
    std::lock_guard<std::recursive_mutex> held(workerLock);
    stopping.store(true);
    WaitHandoverQuiet();
    // The play timer lock is held while the pointer is cleared and the engine ends, and released
    // before the signals below are emitted.
    if (engineSlot) {
        // A play timer tick never runs into an engine that ends.
        std::lock_guard<std::mutex> gate(playTimerLock);
        engine.store(nullptr);
        api.end(&engineSlot);
        engineSlot = nullptr;
    }
    // The rest runs without an engine as well, so listeners get LiveActive(false) even from a
    // repeated stop.
    settings.state.store(1);
    qualityBadges.clear();
    emit UpdateStatusLabel(QStringList());
    emit LiveActive(false);
    // Clearing the flag does not let audio back in: EnterHandover still refuses while the
    // published engine is null.
    stopping.store(false);
    // With the handle gone, this puts the worker to rest unless sockets are still open, in which
    // case it goes on at 10 ms.
    SetWorkerInterval(10);
}

// ---- identities and options ----

void CLiveLib::NewGuestName(QString name) { guestName = name.toUtf8(); }

void CLiveLib::SetDefaultUser(QString user, QString password, QString displayName) {
    defaultUser.user = user.toUtf8();
    defaultUser.password = password.toUtf8();
    defaultUser.displayName = displayName.toUtf8();
    // Only a profile whose user is the default-user text, compared without regard to case, has the
    // record pointed at the new texts right away.
    if (QString::fromUtf8(profile.user).compare(QLatin1String(kDefaultUserText), Qt::CaseInsensitive) == 0) {
        settings.sipUser = defaultUser.user.constData();
        settings.sipPassword = defaultUser.password.constData();
        settings.displayName = defaultUser.displayName.constData();
    }
}

void CLiveLib::SetZenuUser(const QString& user, const QString& password, const QString& displayName) {
    account.user = user.toUtf8();
    account.password = password.toUtf8();
    account.displayName = displayName.toUtf8();
    settings.sipUser = account.user.constData();
    settings.sipPassword = account.password.constData();
    settings.displayName = account.displayName.constData();
}

// Stores values for the next new engine; one that is running is not told. Port items keep their
// order, and refused ones are reported while the valid rest is still used: "5006; 70000; abc"
// stores 5006, names 70000 in the returned text and drops abc silently.
QString CLiveLib::SetSipOptions(const QString& rtpPortText, const QString& defaultSipServerText,
                                int enableIPv6Flag, int sipDscpValue, int sessionTimerSeconds,
                                int sipTransportValue, const QList<QByteArray>& extraIdentityLines,
                                int registerAttemptCount) {
    extraIdentities = extraIdentityLines;
    QList<int> ports;
    QStringList refused;
    for (const QString& item : rtpPortText.split(QLatin1Char(';'))) {
        // Parsing in 64 bits lets a number too large for an int reach the range check and be
        // reported, instead of failing to parse and passing for empty.
        const qlonglong value = item.trimmed().toLongLong();
        if (value == 0) continue;   // empty or not a number
        if (value < 1 || value > 65535) {
            refused.append(item.trimmed());
            continue;
        }
        ports.append(static_cast<int>(value));
    }
    // The list is never left empty: if nothing usable was given, port 5004 stands in, even when
    // refused items are also reported.
    if (ports.isEmpty()) ports.append(5004);
    rtpPorts = ports;
    defaultSipServer = defaultSipServerText.toLatin1();
    enableIPv6 = enableIPv6Flag;
    sipDscp = sipDscpValue;
    sessionTimer = sessionTimerSeconds;
    sipTransport = sipTransportValue;
    registerAttempts = registerAttemptCount;
    if (refused.isEmpty()) return QString();
    return QStringLiteral("RTP port %1 is outside 1-65535 and was left out")
        .arg(refused.join(QLatin1String(", ")));
}

void CLiveLib::SelectNic(int index) {
    if (index < 0) index = 0;
    const QList<LocalInterface> list = interfaceList ? interfaceList() : QList<LocalInterface>();
    const LocalInterface chosen = InterfaceByIndex(list, index);
    // Interfaces are told apart by their readable name; choosing the current one again changes
    // nothing.
    if (chosen.humanReadableName == networkInterface.humanReadableName) return;
    // Both families go back to the wildcard address first, so a family the new interface lacks
    // binds to any address instead of keeping one from the previous interface.
    bindAddressIPv6 = QHostAddress(QHostAddress::AnyIPv6);
    bindAddressIPv4 = QHostAddress(QHostAddress::AnyIPv4);
    localIPv4Text.clear();
    localIPv6Text.clear();
    networkInterface = chosen;
    if (chosen.entries.isEmpty()) {
        networkInterface = LocalInterface();
        return;
    }
    // The first IPv6 address that passes the filter is kept and later ones are skipped. IPv4 has
    // no such flag, so with several addresses the last one listed is used.
    bool haveIPv6 = false;
    for (const QNetworkAddressEntry& entry : chosen.entries) {
        const QHostAddress ip = entry.ip();
        if (ip.protocol() == QAbstractSocket::IPv6Protocol) {
            // Link-local and other "f..." addresses cannot carry media off the link.
            if (haveIPv6 || entry.dnsEligibility() == QNetworkAddressEntry::DnsEligible ||
                ip.toString().startsWith(QLatin1Char('f')))
                continue;
            haveIPv6 = true;
            bindAddressIPv6 = ip;
            localIPv6Text = ip.toString().toLatin1();
        } else if (ip.protocol() == QAbstractSocket::IPv4Protocol) {
            bindAddressIPv4 = ip;
            localIPv4Text = ip.toString().toLatin1();
        }
    }
}
