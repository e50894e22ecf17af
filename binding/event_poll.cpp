// The engine event poll of CLiveLib: one tick of the live panel's poll timer turns
// the engine's state and its SIP events into call states and UpdateCall codes.
// GUI thread only.
#include <QSettings>

#include <algorithm>
#include <cstring>

#include "clivelib.h"

namespace {

constexpr int kRingReminderPolls = 4;   // a reminder on every fifth poll

// Protocols whose sending side may take over the format of the received stream; PollEngine does so
// only if the profile's codec is also CodecFollowCaller.
bool FollowsCaller(int protocol) {
    static const int kProtocols[] = {32, 35, 36, 37, 38, 40, 41, 42, 43};
    for (int p : kProtocols)
        if (p == protocol) return true;
    return false;
}

QString Latin1(const char* text) { return QString::fromLatin1(text); }

}   // namespace

// Both timers advance in steps of the interval, so they start over with a new one. A countdown
// that was running stops without its expiry step.
void CLiveLib::SetPollInterval(int ms) {
    pollIntervalMs = ms;
    callTimerMs = 0;
    connectionTimeMs = 0;
}

void CLiveLib::RedialTimeout() { emit UpdateCall(QString(), CodeMicOnRequest); }

// The light and the automatic recording come first because the protocol branches below may return
// early.
void CLiveLib::PollEngine() {
    UpdateStatusLed(false);

    // formatChangeSeen holds the flag of the previous poll, so the format codes go out once when
    // the flag appears, not on each tick.
    const bool formatKnown = (settings.receiveFlags.load() & kReceiveFormatKnown) != 0;
    if (formatKnown && !formatChangeSeen) {
        emit UpdateCall(QString(), CodeFormatChanged);
        // The test reads the profile while the copy goes to settings, so CodecFollowCaller
        // survives and the next caller's format can be adopted as well.
        if (FollowsCaller(profile.protocol) && profile.codec == CodecFollowCaller) {
            settings.codec = settings.receiveCodec;
            settings.bitrate = settings.receiveBitrate;
            settings.channels = settings.receiveChannels;
            const int rc = settings.receiveCodec;
            // The telephone codecs decode to 48 kHz here, whatever their wire rate.
            settings.sampleRate = (rc == 7 || rc == 8 || rc == 9) ? 48000 : settings.receiveRate;
            StartEngine(2);
        }
        emit UpdateCall(QString(), CodeFormatAdopted);
    }
    // Read again rather than taken from formatKnown, since StartEngine and the signal's receivers
    // ran in between. If the flag was dropped meanwhile, its return counts as a new format.
    formatChangeSeen = (settings.receiveFlags.load() & kReceiveFormatKnown) != 0;

    const int state = callState.load();
    // With a server connection the time pauses outside streaming and keeps its value; without one
    // it returns to 0. Ten polls of 100 ms add one second.
    if (serverConnected.load()) {
        if (state == StateStreaming) connectionTimeMs += pollIntervalMs;
    } else if (state != StateStreaming) {
        connectionTimeMs = 0;
    } else if (live.load() || playing.load()) {
        connectionTimeMs += pollIntervalMs;
    }

    const int protocol = settings.protocol;
    if (IsSipProtocol(protocol)) {
        PollSipEvents();
    } else if (IsStreamServerProtocol(protocol)) {
        // The server closed our source (its source time-out, a restart): off the air.
        if (!engineSlot || !sourceConnected.load() || callState.load() != StateStreaming) return;
        char remote[kEventTextSize] = {};
        char text[kEventTextSize] = {};
        if (callApi.pollEvent(&engineSlot, remote, text, nullptr) == 0) {
            // Cleared before the signal, so the check above returns on the next poll and the loss
            // is reported once.
            sourceConnected = false;
            emit UpdateCall(QString(), CodeStreamEnded);
        }
    } else if (IsSrtProtocol(protocol)) {
        if (!engineSlot || callState.load() == StateIdle) return;
        char remote[kEventTextSize] = {};
        char text[kEventTextSize] = {};
        const bool connected = callApi.pollEvent(&engineSlot, remote, text, nullptr) != 0;
        if (connected) {
            callState = StateStreaming;
        } else if (callState.load() == StateStreaming) {
            // A receiver drops back to StateConnected, from which the next connection lifts it to
            // StateStreaming again. The other SRT protocols report the end and leave callState
            // alone here.
            if (protocol == ProtoSrtReceive) callState = StateConnected;
            else emit UpdateCall(Latin1(remote), CodeStreamEnded);
        }
    }
}

void CLiveLib::PollSipEvents() {
    // Relies on the numeric order of the call states: those below StateRegistering have no SIP
    // events to fetch.
    if (callState.load() < StateRegistering || !engineSlot) return;
    char remote[kEventTextSize] = {};
    char text[kEventTextSize] = {};
    char user[kEventTextSize] = {};
    const LivelibEvent word = callApi.pollEvent(&engineSlot, remote, text, user);
    // Latin1() reads up to a terminator, so one is forced at the end of the buffer.
    remote[kEventTextSize - 1] = '\0';
    int type = LivelibEventType(word);
    // The cast restores the sign of a 16-bit status: 0xFFFF becomes -1, which the register branch
    // treats as a failure without a SIP answer code.
    const int status = static_cast<int16_t>(LivelibEventStatus(word));
    // Kept across polls, so an event that carries no status is judged by the last one that did.
    if (status != 0 && type != 0xFFFF) lastSipStatus = status;
    const QString party = Latin1(remote);

    // The state before this tick's event is handled. The reminder and the timer use it, while the
    // switch reads callState afresh.
    const int state = callState.load();
    if (state == StateRinging || state == StateCalling) {
        // The count passes 1 to 4 silently; at 5 the code is sent and the count restarts.
        if (++ringPollCount > kRingReminderPolls) {
            emit UpdateCall(party, state == StateRinging ? CodeIncomingCall : CodeRingingOut);
            ringPollCount = 0;
        }
    }

    if (callTimerMs > 0) {
        callTimerMs -= pollIntervalMs;
        const bool registering = state == StateRegistering && registerAttempts > 0;
        if (registering) {
            // Blank until five seconds are left, then whole seconds rounded down: 5000 shows 00:05
            // and 4200 shows 00:04.
            const QString shown = callTimerMs > 5000
                                      ? QStringLiteral("  ")
                                      : QStringLiteral("00:%1").arg(callTimerMs / 1000, 2, 10, QChar('0'));
            emit UpdateCall(shown, CodeRegisterCountdown);
        }
        // Reached once per countdown, because the enclosing test needs a timer above 0.
        if (callTimerMs <= 0) {
            if (state == StateCalling) emit UpdateCall(party, CodeNoAnswer);
            if (registering) {
                // The countdown's end is a failure, whatever the engine said this tick.
                lastSipStatus = -2;
                type = 1;
            }
        }
    }

    const QString defaultServer = settings.defaultSipServer ? Latin1(settings.defaultSipServer) : QString();
    switch (type) {
    case 0:
        registerFailures = 0;
        // A success outside StateRegistering, such as a renewed registration, only clears the
        // failure count.
        if (callState.load() != StateRegistering) break;
        emit UpdateCall(QString(), CodeRegisterCountdown);
        callState = StateRegistered;
        emit UpdateCall(party, CodeServerReady);
        // When already live, the call was waiting for this registration and is placed now. With
        // one of the two words as server there is nobody to call, so the microphone is requested
        // off instead.
        if (live.load()) {
            const QString server = settings.server ? Latin1(settings.server) : QString();
            if (server.compare(QLatin1String("autoanswer"), Qt::CaseInsensitive) == 0 ||
                server.compare(QLatin1String("waitforcall"), Qt::CaseInsensitive) == 0)
                emit UpdateCall(QString(), CodeMicOffRequest);
            else Call();
        }
        break;
    case 1:
        // A negative registerAttempts turns off all handling of failed registrations.
        if (registerAttempts < 0) break;
        if (lastSipStatus < 0) {
            // The first negative status costs only IPv6 and is cleared, so that it is not judged
            // again. The next one, with IPv6 off, is reported as a real failure: -1 becomes 503,
            // any other value 504.
            if (enableIPv6 != 0) {
                enableIPv6 = 0;
                emit UpdateCall(defaultServer, CodeRetryWithoutIPv6);
                lastSipStatus = 0;
            } else {
                if (lastSipStatus == -1) {
                    lastSipStatus = 503;
                    emit UpdateCall(defaultServer, CodeServerUnknown);
                } else {
                    lastSipStatus = 504;
                    emit UpdateCall(defaultServer, CodeRegisterFailed);
                }
                // Brings back the user's stored choice for later attempts; without a stored value
                // it stays at 0.
                enableIPv6 = QSettings().value(QStringLiteral("Options/EnableIPV6"), enableIPv6).toInt();
            }
            emit UpdateCall(QString(), CodeRegisterCountdown);
        } else if (lastSipStatus == 401) {
            // The SIP layer answers the challenge itself.
        } else if (lastSipStatus == 403 || lastSipStatus == 404) {
            emit UpdateCall(party, CodeLoginRefused);
        } else if (lastSipStatus == 500) {
            emit UpdateCall(defaultServer, CodeServerDown);
        } else if (callState.load() == StateRegistering) {
            // Compared for equality so that the report comes once: with 3 attempts the third
            // failure sends it and the fourth is silent. Case 0 restarts the count.
            if (++registerFailures == registerAttempts) emit UpdateCall(party, CodeRegisterFailed);
        }
        break;
    case 2:
        // A call is taken up only from StateRegistered; during another call or while registering
        // the event is dropped.
        if (callState.load() != StateRegistered) break;
        peerName = party;
        ringPollCount = 0;
        callState = StateRinging;
        // StateRinging is already set here, but the notification and the incoming-call codes are
        // skipped.
        if (autoAnswer) {
            emit UpdateCall(party, CodeAutoAnswer);
            break;
        }
        if (showCallNotification) showCallNotification(1, party, ProtoNacip);
        emit UpdateCall(party, CodeIncomingCall);
        emit UpdateCall(party, CodeIncomingCallSeen);
        break;
    case 3: {
        const QHostAddress address(Latin1(settings.remoteAddress));
        // Only the first port is compared, and an empty list counts as unchanged.
        const bool portChanged =
            !destinationPorts.isEmpty() && destinationPorts.first() != settings.remotePorts[0];
        // The tolerant comparison treats an IPv4 address and its IPv4-mapped IPv6 form as equal,
        // so a different notation alone does not restart the engine.
        const bool addressChanged = !address.isEqual(peerAddress, QHostAddress::TolerantConversion);
        if (!portChanged && !addressChanged) break;
        SetDestinationPorts(settings.remotePorts);
        peerAddress = address;
        {
            // The destinations are shared with other users of the socket list, so address and port
            // change under its lock. The block ends before StartEngine, which therefore runs
            // without this lock.
            std::lock_guard<std::recursive_mutex> list(socketListLock);
            const int port = destinationPorts.isEmpty() ? 0 : destinationPorts.first();
            for (MediaSocket* entry : sockets)
                for (MediaDestination* destination : entry->destinations) {
                    destination->address = peerAddress;
                    destination->port = port;
                }
        }
        StartEngine(1);
        break;
    }
    case 7:
        emit UpdateCall(party, CodeAnswered);
        CallConnected(7);
        break;
    case 9: {
        int code = -1;
        // A status not listed leaves code at -1 and nothing is shown.
        switch (lastSipStatus) {
        case 400: code = CodeMalformed; break;
        case 403: code = CodeCallRefused; break;
        case 404: code = CodeUnknownUser; break;
        case 406:
        case 488:
        case 606: code = CodeFormatRefused; break;
        case 480: code = CodeNotOnline; break;
        case 486: code = CodeBusy; break;
        case 603: code = CodeDeclined; break;
        default: break;
        }
        if (code >= 0) emit UpdateCall(party, code);
        break;
    }
    case 10:
        // The far end's transport said nothing listens there (or the far end is unavailable).
        if (lastSipStatus == 503 && callState.load() == StateCalling) {
            // Stops the countdown, or CodeNoAnswer would follow for a call already reported as
            // unreachable.
            callTimerMs = 0;
            emit UpdateCall(party, CodeUnreachable);
        }
        break;
    case 11:
        // A refused format is only reported and keeps the call state; any other status ends the
        // call as in case 13.
        if (lastSipStatus == 606) {
            emit UpdateCall(serverParts.isEmpty() ? QString() : serverParts.first(), CodeFormatRefused);
            break;
        }
        [[fallthrough]];
    case 13:
        // Set before the signals, so their receivers already see the registered state, from which
        // case 2 accepts the next call.
        callState = StateRegistered;
        peerName.clear();
        emit UpdateCall(party, CodeEnded);
        if (showCallNotification) showCallNotification(0, party, ProtoNacip);
        settings.receiveCodec = -1;
        break;
    case 12:
        emit UpdateCall(party, CodeGoneLive);
        CallConnected(12);
        break;
    case 21:
        // Ends like case 13, but with its own code and with peerName kept.
        callState = StateRegistered;
        emit UpdateCall(party, CodeCallClosed);
        if (showCallNotification) showCallNotification(0, party, ProtoNacip);
        settings.receiveCodec = -1;
        break;
    case 37:
    case 0xFFFF: {
        presence* entries = nullptr;
        const int count = callApi.getPresence(&engineSlot, &entries);
        if (count != 0) emit displayPresence(entries, count);
        break;
    }
    default: break;
    }
}

// Works out the light's colour from the engine's receive state and the time without audio, and
// requests automatic recording and the input time-out on the way. `received` stays the engine's
// own word, while `colour` may be overridden.
void CLiveLib::UpdateStatusLed(bool reset) {
    if (reset) {
        ledColour = 1;
        noAudioMs = 0;
        emit DrawLED(1);
        return;
    }
    const bool running = audioRunningHook ? audioRunningHook() : audioRunning.load();
    const int received = running && engineSlot ? ConfigReceiveState(&settings) : 1;
    // The engine says 1 at every underrun and 4 only after its own time-out, which the
    // SIP protocols leave off by default: a call whose far end died kept its light.
    const int protocol = settings.protocol;
    // Protocols without return audio are left out, since a dry input is normal for them and must
    // not show as lost audio.
    const bool returnAudio =
        protocol >= ProtoRtp && protocol != ProtoSrtSend && protocol != ProtoMulticastSource;
    const bool dry = received == ReceiveWaiting || received == ReceiveNoData;
    if (running && engineSlot && returnAudio && callState.load() == StateStreaming && dry)
        noAudioMs += pollIntervalMs;
    else noAudioMs = 0;
    const int colour = NoAudioShown() ? int(ReceiveNoData) : received;

    if (autoRecordOn) {
        const bool wanted = live.load() && callState.load() == StateStreaming;
        // Asked again on each poll until the recorder has followed. The code for starting is the
        // one for stopping plus 1, so the two constants must stay adjacent. An empty label from
        // the disk check holds the request back.
        if (wanted != recording.load()) {
            const RecorderFormat f = RecordFormat();
            const QString label = checkDiskSpaceLabel
                                      ? checkDiskSpaceLabel()
                                      : CheckDiskSpace(recordFolder, f.channels, f.bits, true);
            if (!label.isEmpty()) emit UpdateCall(QString(), CodeRecordOffRequest + (wanted ? 1 : 0));
        }
    }

    // Outside streaming the light is held at 1 and so is ledColour; the first other colour once
    // streaming begins therefore counts as a change and is drawn.
    if (colour != ledColour) {
        ledColour = colour;
        if (callState.load() == StateStreaming) {
            emit DrawLED(colour);
        } else {
            emit DrawLED(1);
            ledColour = 1;
        }
    }
    // Only the engine's own time-out ends the input: the light's "no audio" does not.
    if (received == ReceiveNoData && (redial || rtpTimeOut != 0)) {
        // Back to waiting, so that the engine reports the next time-out anew.
        ConfigSetReceiveState(&settings, ReceiveWaiting);
        emit UpdateCall(QString(), CodeInputTimeout);
    }
}

bool CLiveLib::NoAudioShown() const {
    // Half the connection-lost alert's time, so that it shows before the alert sounds
    // (the queue runs dry and the ticks come late after the last audio), at most 2 s.
    constexpr int kNoAudioShownMs = 2000;
    // The alarm time is in seconds, so times 500 gives half of it in milliseconds: 3 gives 1500, 6
    // gives 3000 and is capped at 2000, and 0 means 2000.
    const int alertMs = rtpTimeOutAlarm > 0 ? rtpTimeOutAlarm * 500 : kNoAudioShownMs;
    return noAudioMs > 0 && noAudioMs >= std::min(alertMs, kNoAudioShownMs);
}

// Fills both records for the caller, with a jitter of -1 for "no value", and sends the quality
// badges as a side effect.
void CLiveLib::UpdateConnectionQuality(PeerReport* peer, NetStatistics* stats) {
    if (!engineSlot || !showConnectionQuality) {
        peer->jitter = -1;
        peer->lostPackets = 0;
        stats->jitterPercent = -1;
        stats->sequenceErrors = 0;
        return;
    }
    if (IsSipProtocol(settings.protocol) && callState.load() < StateStreaming) {
        peer->jitter = -1;
        stats->jitterPercent = -1;
        stats->duplicates = 0;
        return;
    }
    callApi.getStatistics(&engineSlot, peer, stats);
    QStringList badges;
    const QString send = QualityBadge(settings.codec, settings.channels, false);
    if (!send.isEmpty()) badges << send;
    // Two spaces stand in for the missing SC, so the middle line of the label keeps its place.
    badges << QStringLiteral("\n") << (stats->duplicates != 0 ? QStringLiteral("SC") : QStringLiteral("  "))
           << QStringLiteral("\n");
    const QString receive = QualityBadge(settings.receiveCodec, settings.receiveChannels, true);
    if (!receive.isEmpty()) badges << receive;
    // The poll repeats far more often than the badges change, so the label is only updated on a
    // difference.
    if (badges != qualityBadges) {
        qualityBadges = badges;
        emit UpdateStatusLabel(badges);
    }
}
