// Connect, call and hang-up of CLiveLib, one branch per protocol family. GUI thread
// only; Connect holds the worker lock for its whole run (and sendLock when
// disconnecting), so the receive pass waits meanwhile.
#include <QCoreApplication>
#include <mutex>
#include <QNetworkInterface>

#include "clivelib.h"
#include "qos.h"

namespace {

constexpr int kFallbackPort = 5010;
constexpr int kRendezvousPort = 5052;
constexpr int kSipMediaPort = 5004;
constexpr int kRegisterCountdownMs = 10000;
constexpr int kAnswerCountdownMs = 20000;
constexpr int kVideoSendBuffer = 131072;

QString Tr(const char* text) { return QCoreApplication::translate("CLiveLib", text); }

QString Latin1(const char* text) { return QString::fromLatin1(text); }

// These two words in the server field mean there is nobody to dial. A null server becomes an empty
// string and gives false.
bool IsWaitForCall(const char* server) {
    const QString text = Latin1(server);
    return text.compare(QLatin1String("waitforcall"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("autoanswer"), Qt::CaseInsensitive) == 0;
}

// Binds on `port`, stepping by `step` until a bind succeeds; false past the last port.
bool BindStepping(QUdpSocket* socket, const QHostAddress& local, int* port, int step,
                  QAbstractSocket::BindMode mode) {
    // On success *port holds the port really bound, which the caller goes on to use. With a step
    // of 4, a busy 5004 leads to 5008, which leaves room for video at the audio port + 2.
    while (IsPortInRange(*port)) {
        if (socket->bind(local, static_cast<quint16>(*port), mode)) return true;
        *port += step;
    }
    return false;
}

}   // namespace

QString CLiveLib::ConnectErrorText(int error, const QString& server) const {
    return ConnectErrorTextFor(settings.protocol, error, server);
}

// Enters the streaming state for any protocol. A SIP call whose remote ports are known (first one
// not negative) is also pointed at the peer: ports and address are stored first, then the sockets
// are rebuilt. The RTP branch of Connect comes here as well and skips that part.
void CLiveLib::CallConnected(int reason) {
    callState = StateStreaming;
    if (IsSipProtocol(settings.protocol) && settings.remotePorts[0] >= 0) {
        SetDestinationPorts(settings.remotePorts);
        peerAddress = QHostAddress(Latin1(settings.remoteAddress));
        RebuildSockets(true, reason);
    }
    // The do-not-disturb switch (autoDnd) is a no-op on this platform.
    emit UpdateCall(QString(), CodeMediaUp);
}

// Ends up in StateRegistered rather than StateIdle, so the line stays ready for another call.
void CLiveLib::CallDismiss() {
    if (engineSlot) callApi.callDismiss(&engineSlot);
    callState = StateRegistered;
    emit UpdateCall(QString(), CodeEnded);
    if (showCallNotification) showCallNotification(0, QString(), ProtoNacip);
}

// Dials the peer in serverParts, which Connect has split at '@': for "alice@host" the peer name is
// "alice". The state is StateCalling before the engine is asked. Any nonzero result undoes the
// attempt and returns to StateRegistered, so the registration outlives a failed call.
int CLiveLib::Call() {
    emit UpdateCall(QString(), CodeCallPlaced);
    callState = StateCalling;
    peerName = serverParts.isEmpty() ? QString() : serverParts.first();
    callTimerMs = kAnswerCountdownMs;
    // A missing engine gives -1 and takes the same failure path as an engine error.
    const int result = engineSlot ? callApi.connectOn(&engineSlot) : -1;
    if (result != 0) {
        if (engineSlot) callApi.connectOff(&engineSlot);
        RebuildSockets(false, -1);
        callState = StateRegistered;
    }
    return result;
}

// Connects or disconnects the selected station. The result is an empty string when there is no
// error to show, otherwise a text for the user. Connecting first clears the old state and sockets,
// then validates the settings, then runs the branch for the protocol; each branch returns on its
// own.
QString CLiveLib::Connect(bool on) {
    const QString stationName = Latin1(profile.name);
    if (!on) {
        std::lock_guard<std::recursive_mutex> held(workerLock);
        // Taken after the worker lock; code that needs both must keep this order or risk a
        // deadlock.
        std::unique_lock<std::mutex> send(sendLock);
        // Call forwarding is a no-op on this platform.
        const int protocol = settings.protocol;
        // MicOnOff keeps the audio running while this flag is set, so it has to fall before the
        // mic is switched off below.
        sourceConnected = false;
        auto off = [this] {
            if (engineSlot) callApi.connectOff(&engineSlot);
        };
        if (protocol == ProtoZenu) {
            // The engine is told to disconnect just from StateRegistered upwards; below that there
            // is no session to end.
            if (callState.load() >= StateRegistered) {
                callState = StateIdle;
                if (showCallNotification) showCallNotification(0, QString(), ProtoNacip);
                off();
            }
            callState = StateIdle;
        } else if (IsSrtProtocol(protocol)) {
            callState = StateIdle;
            off();
        } else if (IsRtpProtocol(protocol)) {
            if (callState.load() >= StateRegistered) off();
            callState = StateIdle;
        } else if (IsSipProtocol(protocol)) {
            if (callState.load() >= StateRegistered) {
                // The state drops below StateRegistered before the engine disconnects, and reaches
                // StateIdle after it.
                callState = StateRegistering;
                off();
                lastSipStatus = 0;
            }
            callState = StateIdle;
            if (showCallNotification) showCallNotification(0, QString(), ProtoNacip);
        } else {
            callState = StateIdle;
            off();
        }
        // sendLock is a plain mutex that one thread can't take twice, so it is released before the
        // sockets are rebuilt. The recursive worker lock stays held to the end.
        send.unlock();
        RebuildSockets(false, -1);
        ReleaseMediaPort();
        // A function set in the hook replaces the class's own method; the other hooks in this code
        // work the same way.
        if (stopAudioIfIdle) stopAudioIfIdle();
        else StopAudioIfIdle();
        // The state is StateIdle by now, so MicOnOff skips its mute-only branch and really stops:
        // it clears live and micMuted and restores the send gain.
        if (micMuted) MicOnOff(false);
        return QString();
    }

    std::lock_guard<std::recursive_mutex> held(workerLock);
    serverConnected = false;
    sourceConnected = false;
    formatChangeSeen = false;
    ledColour = 1;
    emit DrawLED(1);
    // The lists own their entries: they are deleted first, then the list is cleared so no dangling
    // pointer remains.
    qDeleteAll(localIPv4Addresses);
    localIPv4Addresses.clear();
    qDeleteAll(localIPv6Addresses);
    localIPv6Addresses.clear();
    CloseSockets();

    if (!settings.station) {
        if (fallbackLine.isEmpty()) return Tr("No fallback line is set.\nPlease choose a station.");
        // settings.server is a bare pointer into this byte array, so the array must be a member
        // that outlives the call. A fallback line "studio" becomes "studio:5010".
        fallbackServerText = (fallbackLine + QStringLiteral(":%1").arg(kFallbackPort)).toUtf8();
        settings.server = fallbackServerText.constData();
        settings.codec = 0;
    }
    if (!engineSlot) StartEngine(0);
    // Tested before any branch, because the code below splits and resolves this text.
    if (!settings.server || settings.server[0] == '\0')
        return QStringLiteral(
            "No server address filled in.\nPlease fill in the URL or ip-address at the server field.");

    const int protocol = settings.protocol;
    // A station file may carry a code the catalogue does not know; the engine would
    // take it for a stream server and report a connection that never existed.
    if (!ProtocolName(protocol)) return ConnectErrorText(-1, stationName);
    // The same for a codec outside the catalogue (an imported station stores 255 for a
    // name it could not read): the sender would run without a coder and send nothing.
    if (!LivelibGetCodecInfo(settings.codec)) return ConnectErrorText(-1, stationName);
    // Shared last step of the engine-driven protocols. The state changes only after the engine
    // accepted. CodeServerReady is emitted before the state is stored, so a directly connected
    // slot still sees the old state.
    auto engineConnect = [&](int stateOnSuccess) -> QString {
        const int error = engineSlot ? callApi.connectOn(&engineSlot) : -1;
        if (error != 0) return ConnectErrorText(error, stationName);
        emit UpdateCall(QString(), CodeServerReady);
        if (stateOnSuccess == StateConnected) serverConnected = true;
        callState = stateOnSuccess;
        return QString();
    };

    // Receiving needs the audio output, so it is started before the engine connects; if it fails,
    // no connection is attempted. The sending counterpart starts no audio here, as MicOnOff does
    // that.
    if (protocol == ProtoSrtReceive) {
        {
            const QString failed = StartAudioForCall(false);
            if (!failed.isEmpty()) return failed;
        }
        return engineConnect(StateConnected);
    }
    if (protocol == ProtoSrtSend) return engineConnect(StateStreaming);

    if (protocol == ProtoZenu) {
        micAndCue = false;
        settings.sipUser = account.user.constData();
        // Without an account user nothing is opened, and the empty result reports no error.
        if (account.user.isEmpty()) return QString();
        if (rendezvousServer.isEmpty()) return Tr("No rendezvous server is set.");
        rtpPort = kRendezvousPort;
        QList<MediaDestination*> found = ResolveDestinations(rendezvousServer);
        peerAddress = found.isEmpty() ? QHostAddress() : found.first()->address;
        if (peerAddress.isNull()) {
            qDeleteAll(found);
            // When the resolver refused the port, its own text is more exact than "can not find
            // server".
            return resolvePortRefused ? resolveError : Tr("Can not find server: ") + stationName;
        }
        destinationPorts = {kRendezvousPort};
        // The resolved port is replaced, so both the destination and destinationPorts use 5052.
        found.first()->port = kRendezvousPort;
        const bool opened = OpenSockets(found, 0);
        qDeleteAll(found);
        if (!opened) return Tr("Can not find any free port");
        callState = StateRegistered;
        emit UpdateCall(QString(), CodeServerReady);
        return QString();
    }

    if (IsSipProtocol(protocol)) {
        callState = StateConnecting;
        serverParts = Latin1(settings.server).split('@');
        rtpPort = kSipMediaPort;
        {
            const QString failed = StartAudioForCall(false);
            if (!failed.isEmpty()) return failed;
        }
        // The first configured RTP port is held, or 5004 when none is configured.
        if (!HoldMediaPort(rtpPorts.isEmpty() ? kSipMediaPort : rtpPorts.first()))
            return Tr("Can not find any free port");
        settings.remoteVideoPort = 0;
        destinationPorts.clear();
        // Set before the engine registers. With an account this method leaves the state here on
        // success; it does not itself move on to StateRegistered.
        callState = StateRegistering;
        QString result;
        const bool hasAccount =
            settings.sipUser && settings.sipUser[0] && settings.sipPassword && settings.sipPassword[0];
        if (hasAccount) {
            emit UpdateCall(QString(), CodeRegisterSent);
            const int error = engineSlot ? callApi.registerAccount(&engineSlot) : -1;
            registerFailures = 0;
            if (error != 0) return ConnectErrorText(error, QString());
        } else {
            // With no user or password there is nothing to register, so the line counts as
            // registered at once. If the mic is already live the call is placed now; otherwise it
            // waits for MicOnOff.
            callState = StateRegistered;
            if (live.load()) {
                const int error = Call();
                if (error != 0) result = ConnectErrorText(error, stationName);
            } else {
                emit UpdateCall(QString(), CodeServerReady);
            }
        }
        callTimerMs = kRegisterCountdownMs;
        return result;
    }

    if (IsRtpProtocol(protocol)) {
        callState = StateConnecting;
        serverParts = Latin1(settings.server).split('@');
        rtpPort = kSipMediaPort;
        QList<MediaDestination*> found = ResolveDestinations(Latin1(settings.server));
        // Frees the resolved destinations on every return from this branch. It is declared after
        // the list, so it is destroyed first and the list still exists when it runs.
        struct Free {
            QList<MediaDestination*>* list;
            ~Free() { qDeleteAll(*list); }
        } freeFound{&found};
        if (found.isEmpty())
            return resolvePortRefused ? resolveError : Tr("Can not find server: ") + stationName;

        // These protocols open sockets for the whole list of destinations; the others choose a
        // single one.
        if (protocol == ProtoMulticastSource || protocol == ProtoScRtp || protocol == ProtoScAvRtp) {
            if (!OpenSockets(found, rtpPort)) return Tr("Can not find any free port");
        } else {
            const int chosen = ChooseSingleDestination(found);
            if (chosen < 0) return Tr("Can not find any free server\nPlease try again later?");
            // A copy, so the values used below don't depend on the list that the guard frees.
            const MediaDestination destination = *found[chosen];
            peerAddress = destination.address;
            rtpPort = destination.port;
            destinationPorts = {rtpPort};
            const bool v6 = peerAddress.protocol() == QAbstractSocket::IPv6Protocol;
            const QHostAddress& local = v6 ? bindAddressIPv6 : bindAddressIPv4;
            auto* socket = new QUdpSocket();
            if (protocol == ProtoMulticastReceive) {
                // Linux delivers a group's datagrams only to sockets bound to the wildcard
                // (or the group): bound to the chosen interface's address it hears nothing.
                // The join below picks the interface.
                const QHostAddress any(v6 ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4);
                socket->bind(any, static_cast<quint16>(rtpPort), QAbstractSocket::ShareAddress);
                const QNetworkInterface nic = QNetworkInterface::interfaceFromIndex(networkInterface.index);
                // Without a valid interface the system chooses where to join.
                const bool joined = nic.isValid() ? socket->joinMulticastGroup(peerAddress, nic)
                                                  : socket->joinMulticastGroup(peerAddress);
                if (!joined) {
                    // Until AppendSocket has taken it, the socket belongs to this method alone and
                    // must be deleted on failure.
                    delete socket;
                    return Tr("Can not join multicast group ");
                }
                connect(socket, &QUdpSocket::errorOccurred, this, &CLiveLib::udperror);
                AppendSocket(socket, destination.address, destination.port);
                {
                    const QString failed = StartAudioForCall(false);
                    if (!failed.isEmpty()) return failed;
                }
                const QString failed = engineConnect(StateConnected);
                if (!failed.isEmpty()) return failed;
            } else {
                if (!BindStepping(socket, local, &rtpPort, 4, QAbstractSocket::ReuseAddressHint)) {
                    delete socket;
                    return Tr("Can not find any free port");
                }
                connect(socket, &QUdpSocket::errorOccurred, this, &CLiveLib::udperror);
                AppendSocket(socket, destination.address, destination.port);
                if (protocol == ProtoAvRtp) {
                    auto* video = new QUdpSocket();
                    // Port 0 lets the system pick a free port; this socket sends the pictures,
                    // while receiving is set up separately below.
                    video->bind(local, 0, QAbstractSocket::ReuseAddressHint);
                    video->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kVideoSendBuffer);
                    AttachQosFlow(video, peerAddress, settings.tos);
                    auto* entry = new MediaSocket;
                    entry->socket = video;
                    auto* target = new MediaDestination;
                    target->address = peerAddress;
                    // Counted from the far end's port, not from rtpPort, which may have been
                    // stepped. With destination 5004 and local 5004 busy, audio binds 5008, video
                    // goes to 5006 and arrives on 5010.
                    target->port = destinationPorts.first() + 2;
                    entry->destinations.append(target);
                    {
                        // The socket lists have their own lock, so the append is made under it
                        // although the worker lock is held.
                        std::lock_guard<std::recursive_mutex> list(socketListLock);
                        videoSockets.append(entry);
                    }
                    // The far end sends its pictures to our audio port + 2.
                    StartVideoReceive(rtpPort + 2);
                }
            }
        }
        CallConnected(-1);
        emit UpdateCall(QString(), CodeServerReady);
        // In this mode a connection made with the mic off asks the listener of the signal to
        // switch it on.
        if (settings.compatMode == 3 && !live.load()) emit UpdateCall(QString(), CodeMicOnRequest);
        return QString();
    }

    if (IsStreamServerProtocol(protocol)) {
        {
            const QString failed = StartAudioForCall(false);
            if (!failed.isEmpty()) return failed;
        }
        const QString failed = engineConnect(StateStreaming);
        // Set only on success; it keeps the audio running when the mic is switched off later.
        sourceConnected = failed.isEmpty();
        return failed;
    }
    // All remaining protocols connect without audio; MicOnOff starts it when the mic goes live.
    return engineConnect(StateStreaming);
}

// Switches the mic, and with it the call: on dials or answers, off hangs up. The result is empty,
// a text for the user, or one of the words "SilentOff" and "MicOff", which the caller must tell
// apart from error texts.
QString CLiveLib::MicOnOff(bool on) {
    const int protocol = settings.protocol;
    const bool sip = IsSipProtocol(protocol);
    auto setSendGain = [this](double db) {
        if (engineSlot) api.setSendGain(&engineSlot, db, db);
    };
    if (!on) {
        // In this mode a connected mic is only muted: the send gain falls to -100 dB while live
        // stays true, so the connection and the audio carry on.
        if (settings.compatMode == 3 && callState.load() != StateIdle && live.load()) {
            micMuted = true;
            setSendGain(-100.0);
            return QString();
        }
        // Call forwarding is a no-op on this platform.
        if (protocol == ProtoZenu) {
            emit LiveActive(false);
            if (callState.load() > StateRegistered) {
                callState = StateRegistered;
                if (showCallNotification) showCallNotification(0, QString(), ProtoNacip);
                if (engineSlot) callApi.hangUp(&engineSlot);
            }
        }
        // Hangs up but keeps the registration, so another call can follow without a new Connect.
        if (sip && callState.load() >= StateRegistered) {
            if (engineSlot) callApi.hangUp(&engineSlot);
            callState = StateRegistered;
            RebuildSockets(false, -1);
            emit UpdateCall(QStringLiteral("Mic off"), CodeEnded);
            if (showCallNotification) showCallNotification(0, QString(), ProtoNacip);
        }
        live = false;
        // Worked out after the hang-up: a SIP line now in StateRegistered is not idle, so its
        // audio stays open for the next call.
        const bool keepAudio = playing.load() || recording.load() || (sip && callState.load() != StateIdle) ||
                               sourceConnected.load();
        if (stopVideoInput) stopVideoInput();
        else StopVideoInput();
        if (!keepAudio) {
            if (stopAudioIO) stopAudioIO();
            else StopAudioIO();
            // The engine stops only if the audio did too and no connection is left.
            if (callState.load() == StateIdle) StopEngine();
        }
        micMuted = false;
        // Restores the user's level, which muting may have left at -100 dB.
        setSendGain(micLevelDb);
        const int state = callState.load();
        if ((state == StateConnected || state == StateRegistered) && engineSlot) StartEngine(1);
        return QString();
    }

    // The counterpart of the mute: it restores the gain and restarts nothing.
    if (settings.compatMode == 3 && callState.load() != StateIdle && live.load()) {
        micMuted = false;
        setSendGain(micLevelDb);
        emit UpdateCall(QString(), CodeGoneLive);
        return QString();
    }
    if (live.load() && settings.compatMode != 3) return QString();
    // Together with the two tests above, this returns for every case where the mic is already
    // live, so the code below starts from a mic that is off.
    if (live.load() && callState.load() == StateIdle) return QString();
    // Call forwarding is a no-op on this platform.
    if (sip) {
        if (showCallNotification) showCallNotification(0, QString(), ProtoNacip);
        if (engineSlot) {
            // Waiting for a caller and nobody ringing yet: it returns before audio starts or live
            // is set. Once a call rings, the code goes on and answers it.
            if (callState.load() < StateRinging && IsWaitForCall(settings.server))
                return QStringLiteral("SilentOff");
            if (callState.load() == StateRegistered && settings.station) {
                // Dials with the station's own format, whatever the settings hold by now. A
                // negative channel count becomes 1.
                settings.codec = profile.codec;
                settings.channels = profile.channels < 0 ? 1 : profile.channels;
                settings.sampleRate = profile.sampleRate;
                settings.bitrate = profile.bitrate;
            }
        }
    }
    StartEngine(engineSlot ? 2 : 0);
    if (resetTimestamps) resetTimestamps();
    else ResetTimestamps();
    {
        const QString failed = StartAudioForCall(true);
        if (!failed.isEmpty()) return failed;
    }
    // Set only after the audio has started, so a failure above leaves the mic off.
    live = true;
    // One reading decides all branches below, even after CallConnected or Call has changed
    // callState.
    const int state = callState.load();
    // A default SIP server without a SIP user places no call; the caller gets the word "MicOff"
    // instead.
    if (sip && state == StateRegistered && settings.defaultSipServer && settings.defaultSipServer[0] &&
        (!settings.sipUser || !settings.sipUser[0]))
        return QStringLiteral("MicOff");
    if (protocol == ProtoZenu) {
        emit LiveActive(true);
        if (state >= StateRegistered && !micAndCue) {
            // A ringing call is accepted on the spot. Otherwise the old remote address is dropped
            // and the state becomes StateCalling.
            if (state == StateRinging) {
                CallConnected(-1);
                if (showCallNotification) showCallNotification(0, QString(), ProtoNacip);
                emit UpdateCall(QString(), CodeGoneLive);
            } else {
                settings.remoteAddress = nullptr;
                callState = StateCalling;
            }
        } else {
            emit UpdateCall(QString(), CodeGoneLive);
        }
        if (engineSlot) StartEngine(0);
        return QString();
    }
    if (sip && state >= StateRegistered) {
        // Stays -1 when the line is neither ringing nor registered, which is reported as "Connect
        // error: -1".
        int result = -1;
        if (state == StateRinging) {
            result = callApi.takeCall(&engineSlot);
        } else if (state == StateRegistered) {
            const QString called = Latin1(settings.server).split('@').first();
            // Compares the part before '@', case-sensitively: user "alice" can't dial
            // "alice@host".
            if (settings.sipUser && called == Latin1(settings.sipUser))
                return Tr("You can not call yourself");
            // This setting takes its format from a caller, so there is none to offer when dialling
            // out.
            if (settings.codec == CodecFollowCaller)
                return Tr("No Codec format set.\nIt's set at \"Follow Caller\"");
            result = Call();
        }
        if (result != 0) return ConnectErrorText(result, Latin1(profile.name));
        return QString();
    }
    emit UpdateCall(QString(), CodeGoneLive);
    return QString();
}

// Turns the result of StartAudio into the convention used here, where an empty text means success.
// A failing start must therefore fill in its reason, or the callers would carry on.
QString CLiveLib::StartAudioForCall(bool camera) {
    if (startAudio) return startAudio(camera);
    QString why;
    return StartAudio(why, camera ? 2 : 1) ? QString() : why;
}
