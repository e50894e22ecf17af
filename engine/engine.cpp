/*
 * Runs one streaming engine behind a handle and joins audio path, sender, receiver and a child for
 * the chosen protocol. LivelibStart creates the engine, and LivelibConfigure binds a config and
 * builds the parts. Captured audio enters through LivelibAudioInput, and packets leave through an
 * output function picked by protocol; received datagrams go to the receiver, and playout is
 * fetched with LivelibAudioOutput. The calls that rebuild the sender first close the capture gate,
 * then stop the sender thread, and start it again once the sender is set up. The render, MPEG file
 * and station list calls need no engine.
 */
#include "mixer/engine.h"

#include <strings.h>

#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <thread>

#include "audio/resampler.h"
#include "catalogue/catalogue.h"
#include "files/file_player.h"
#include "files/mpx_reader.h"
#include "files/render.h"
#include "files/station_formats.h"
#include "livelib.h"
#include "rtp/receiver.h"
#include "rtp/sender.h"
#include "sip/nacip_session.h"
#include "stream/shout_client.h"
#include "stream/srt_transport.h"

namespace {

// A handle is the address of a slot holding the engine. A null handle and an empty slot, as after
// LivelibEnd, both give nullptr, so callers need one test for either.
LivelibEngine* Engine(LivelibHandle handle) { return handle ? *handle : nullptr; }

// Sequentially consistent on both sides: either the closer sees the capture thread
// inside, or the capture thread sees the gate closed.
bool EnterCapture(CaptureGate* g) {
    // The count rises before the gate is read. In the other order a closer could see zero and go
    // on while this thread was already past the test.
    g->inside.fetch_add(1);
    if (g->closed.load()) {
        // A refused entry takes its count back, or CloseCapture would wait for ever.
        g->inside.fetch_sub(1);
        return false;
    }
    return true;
}

void LeaveCapture(CaptureGate* g) { g->inside.fetch_sub(1); }

// GUI thread only. The wait lasts at most one capture block.
void CloseCapture(CaptureGate* g) {
    // The gate closes before the wait, so after it only refused entries can raise the count, and
    // those drop it again at once.
    g->closed.store(true);
    while (g->inside.load() != 0) std::this_thread::yield();
}

// The gate is a flag, not a count: two closers must not overlap, because the first to finish would
// let the capture thread in again.
void OpenCapture(CaptureGate* g) { g->closed.store(false); }

// Closes the capture gate for the lifetime of the object.
class CaptureClosed {
public:
    explicit CaptureClosed(LivelibEngine* e) : gate_(&e->captureGate) { CloseCapture(gate_); }
    ~CaptureClosed() { OpenCapture(gate_); }
    // A copy would reopen the gate in its own destructor while the first object still counts on it
    // being closed.
    CaptureClosed(const CaptureClosed&) = delete;
    CaptureClosed& operator=(const CaptureClosed&) = delete;

private:
    CaptureGate* gate_;
};

// Keys pushed into a new SIP session, in this order; answer mode (4) follows.
constexpr int kSipKeptKeys[] = {OptSipTransport, OptSipIPv6,        OptSipFlag2,
                                OptSipDscp,      OptSipDnsSrv,      OptSessionExpires,
                                OptSipDnsCache,  OptAcceptReinvite, OptClearMode};

// The values live in the engine's settings and so outlast a sender. They are pushed before
// SenderSetup on each path that sets a sender up.
void PushSenderOptions(LivelibEngine* e) {
    if (!e->sender) return;
    SetSenderOption(e->sender, OptRemoteRecord, e->settings.options[OptRemoteRecord]);
    SetSenderOption(e->sender, OptOpusFlags, e->settings.options[OptOpusFlags]);
    // The statistics extension and clear-mode media do not mix.
    SetSenderOption(e->sender, OptStatsExtension,
                    e->settings.options[OptClearMode] ? 0 : e->settings.options[OptStatsExtension]);
    SetSenderOption(e->sender, OptRepeatDelay, e->settings.options[OptRepeatDelay]);
}

// The accumulation buffer holds two codec frames: a capture block can complete one
// frame and start the next before the sender takes it. It is sized once for the
// largest frame a sender slot takes and never moved: a sender restart runs while the
// capture thread may be inside the engine, so it must not free what that thread uses.
bool AllocAccumulation(LivelibEngine* e) {
    // Counted in int32 samples, not bytes: a slot of 4096 bytes would give 2 * (4096 / 4) = 2048.
    constexpr int kCapacity = 2 * (kSenderSlotBytes / static_cast<int>(sizeof(int32_t)));
    if (!e->state.accumulation) {
        e->state.accumulation = new (std::nothrow) int32_t[kCapacity]();
        if (!e->state.accumulation) return false;
        e->state.accumulationSamples = kCapacity;
        return true;
    }
    // Later calls keep the buffer and only silence it, so samples of the previous stream do not
    // reach the new one.
    std::memset(e->state.accumulation, 0,
                sizeof(int32_t) * static_cast<size_t>(e->state.accumulationSamples));
    return true;
}

// Unlike StopFilePlayer this frees the object, so it is called from LivelibEnd alone.
void DestroyFilePlayer(LivelibEngine* e) {
    e->state.playerOn = false;
    FilePlayerDestroy(e->filePlayer);
    e->filePlayer = nullptr;
}

// The audio threads may hold the player's address: reconfiguring empties the
// player but keeps the object until the engine ends.
void StopFilePlayer(LivelibEngine* e) {
    e->state.playerOn = false;
    FilePlayerStop(e->filePlayer);
}

// The sender's output, chosen per protocol. The context is the engine, so the
// transport that is current when a packet leaves is the one that takes it.
void OutputToCallback(void* context, const uint8_t* bytes, int length) {
    // Without a callback the packet is dropped without a report, as it is in the other two outputs
    // when their child is absent.
    const LivelibConfig* c = static_cast<LivelibEngine*>(context)->config;
    if (c && c->sendCallback) c->sendCallback(bytes, length);
}

void OutputToSrt(void* context, const uint8_t* bytes, int length) {
    // The pointer is read into a local so that the test and the send use the same transport.
    SrtTransport* srt = static_cast<LivelibEngine*>(context)->srt;
    if (srt) SrtTransportSend(srt, bytes, length);
}

void OutputToShout(void* context, const uint8_t* bytes, int length) {
    ShoutClient* shout = static_cast<LivelibEngine*>(context)->shout;
    if (shout) ShoutClientSend(shout, bytes, length);
}

// The choice is made from the protocol at this moment, so it has to be repeated after the protocol
// changes. The child itself may not exist yet: the output functions look it up for each packet.
void LinkSenderOutput(LivelibEngine* e) {
    if (!e->sender || !e->config) return;
    const int protocol = e->config->protocol;
    e->sender->outputContext = e;
    if (IsSrtProtocol(protocol)) {
        e->sender->output = OutputToSrt;
    } else if (IsStreamServerProtocol(protocol)) {
        e->sender->output = OutputToShout;
    } else {
        e->sender->output = OutputToCallback;
    }
}

// The sender's output reads these pointers: each is cleared before its child goes.
void DestroyShout(LivelibEngine* e) {
    ShoutClient* shout = e->shout;
    e->shout = nullptr;
    if (!shout) return;
    ShoutClientStop(shout);
    ShoutClientDestroy(shout);
}

// This also runs with no session, as in the first configure, so NacipFree has to accept null.
void DestroySip(LivelibEngine* e) {
    NacipFree(e->sip);
    e->sip = nullptr;
}

void DestroySrt(LivelibEngine* e) {
    SrtTransport* srt = e->srt;
    e->srt = nullptr;
    if (!srt) return;
    // The connection is closed while the transport object still exists; the object itself goes
    // last.
    SrtTransportClose(srt);
    SrtTransportCleanup(srt);
    SrtTransportDestroy(srt);
}

void CreateShout(LivelibEngine* e) {
    // An existing client is kept, so DestroyShout must run first if a changed config is to take
    // effect.
    if (!e->shout) e->shout = ShoutClientCreate(e->config);
}

void ClampStreamChannels(LivelibConfig* c) {
    // The engine's buffers hold at most 8 channels; station lists allow 16.
    if (c->channels > kMaxEngineChannels) {
        LivelibLog(kLogInfo, "channels %d clamped to %d", c->channels, kMaxEngineChannels);
        c->channels = kMaxEngineChannels;
    }
    if (c->receiveChannels > kMaxEngineChannels) c->receiveChannels = kMaxEngineChannels;
    // Only the receive count gets a lower bound here; BindConfig raises channels to at least 1
    // before it calls this.
    if (c->receiveChannels < 0) c->receiveChannels = 0;
}

// Copies the current station into the record and settles the defaults.
void BindConfig(LivelibEngine* e, LivelibConfig* c) {
    // The engine keeps the pointer, not a copy, so the caller's record must stay alive until
    // another configure or the end of the engine.
    e->config = c;
    c->state = 1;
    e->aacConfigText[0] = '\0';
    c->aacConfig = e->aacConfigText;

    // Without a station the values already in the record stand, and only the defaults below are
    // applied.
    if (StationProfile* s = c->station) {
        c->tos = s->qos;
        c->framesPerPacket = s->frames;
        c->receiveChannels = s->reqChannels;
        c->receiveBitrate = s->reqBitrate;
        c->receiveRate = s->reqSampleRate;
        c->protocol = s->protocol;
        c->server = s->server;
        c->codec = s->codec;
        c->bitrate = s->bitrate;
        // Negative counts become 1 at once, while 0 passes through and is raised to 1 by the
        // defaults below.
        c->channels = s->channels < 0 ? 1 : s->channels;
        c->ptime = s->ptime;
        c->opusCbr = s->opusCbr;
        c->sampleRate = s->sampleRate;
        // A station that carries the default user text, in upper or lower case, leaves the
        // record's SIP account alone. Another name brings its own password, and it also empties
        // the default server and drops the display name, so that nothing of the default account is
        // mixed in.
        if (strcasecmp(s->user, kDefaultUserText) != 0) {
            c->sipUser = s->user;
            c->sipPassword = s->password;
            if (c->defaultSipServer) c->defaultSipServer[0] = '\0';
            c->displayName = nullptr;
        }
        c->mount = s->mount;
        c->streamDescription = s->description;
        // An empty stream title falls back to the station's name.
        c->streamName = s->streamTitle[0] ? s->streamTitle : s->name;
        c->jitter = s->jitter;
        c->compatBitrate = s->compatBitrate;
        c->compatCodec = s->compatCodec;
        c->compatMode = s->compatMode;
        c->stunServer = s->stunServer;
        c->sdpAttributes = s->sdpAttributes;
    }
    c->receiveCodec = -1;
    // The defaults come after the station copy so that they also catch zero or negative values the
    // station brought in. The clamp follows last, when the channel counts are final.
    if (c->sampleRate <= 0) c->sampleRate = 48000;
    if (c->channels <= 0) c->channels = 1;
    if (c->bitrate <= 0) c->bitrate = 64000;
    ClampStreamChannels(c);
    c->state = 1;
}

void PushSipOptions(LivelibEngine* e) {
    for (int key : kSipKeptKeys) NacipSetOption(e->sip, key, e->settings.options[key]);
    const StationProfile* s = e->config->station;
    // The answer mode comes from the station and not from the kept options. Only a station with
    // mode 0 gives 0; no station, or the initial profile value 255, gives 2.
    NacipSetOption(e->sip, OptAnswerMode, (!s || s->answerMode != 0) ? 2 : 0);
}

// A kept sender only drops its codec state; a new one is linked to the children.
bool ReleaseOrCreateSender(LivelibEngine* e) {
    if (e->sender) {
        // The kept sender is not linked again here: its clock, its receiver and the session's
        // attachment stay as they were.
        SenderRelease(e->sender);
        return true;
    }
    // A sender can be missing although a config is bound, because LivelibConfigure binds first and
    // may then return early when the receiver or sender cannot be created.
    e->sender = SenderCreate();
    if (!e->sender) return false;
    e->sender->clock = e->settings.clock;
    e->sender->receiver = e->receiver;
    NacipAttachMedia(e->sip, e->sender, e->receiver);
    return true;
}

// With a SIP session its result replaces the caller's own, which is the receiver's reset result in
// LivelibReconfigure and 1 or 0 in LivelibRestartSender.
int RebuildSipIdentities(LivelibEngine* e, int otherwise) {
    return e->sip ? NacipBuildCallTarget(e->sip) : otherwise;
}

}   // namespace

void EngineSettingsDefaults(LivelibEngine::Settings* settings) {
    // Everything starts at zero and the exceptions follow. This runs once per engine, so options
    // set before the first configure are still there when the parts are built.
    for (int& value : settings->options) value = 0;
    settings->options[OptStatsExtension] = 1;
    settings->options[OptSipDnsCache] = 1;
    settings->options[OptAcceptReinvite] = 1;
    settings->crossTalk = 0;
}

// The list has to match the keys that LivelibSetOption writes to settings.options. Others, such as
// OptSsrcLock or OptAnswerMode, are handed to a part and not remembered.
bool OptionIsKept(int key) {
    switch (key) {
    case OptSipTransport:
    case OptSipIPv6:
    case OptSipFlag2:
    case OptNoDataTimeout:
    case OptSipDscp:
    case OptSipDnsSrv:
    case OptSessionExpires:
    case OptRecordMode:
    case OptSipDnsCache:
    case OptAcceptReinvite:
    case OptOpusFlags:
    case OptCaptureDelay:
    case OptStatsExtension:
    case OptRepeatDelay:
    case OptClearMode:
    case OptAlertToneAfter:
    case OptRemoteRecord: return true;
    default: return false;
    }
}

// The handle comes back in every case. A failed start shows only in the slot, which then holds
// null.
LivelibHandle LivelibStart(LivelibHandle handle) {
    if (!handle) return handle;
    LivelibLog(kLogInfo, "Start livelib");
    // A slot that is still in use is ended first; overwriting it would leak the old engine with
    // its sender thread.
    if (*handle) LivelibEnd(handle);
    ResamplerBuildTables();

    auto* e = new (std::nothrow) LivelibEngine;
    if (!e) return handle;
    // If the queue fails, the audio path is never created, yet both are cleaned up below.
    // AudioPathDestroy therefore has to cope with a path that was not created.
    if (!SenderQueueInit(&e->senderQueue) || !AudioPathCreate(&e->audio)) {
        FreeSenderQueue(&e->senderQueue);
        AudioPathDestroy(&e->audio);
        delete e;
        return handle;
    }
    // The settings are filled in before the engine is placed in the slot, so nobody can find it
    // there without them.
    EngineSettingsDefaults(&e->settings);
    *handle = e;
    return handle;
}

// The audio threads must have stopped calling in before this: the capture gate is not used here,
// and the accumulation buffer and player are freed straight away.
void LivelibEnd(LivelibHandle handle) {
    LivelibEngine* e = Engine(handle);
    if (!e) return;
    delete[] e->state.accumulation;
    e->state.accumulation = nullptr;
    DestroyFilePlayer(e);
    // The sender thread reads the receiver and the protocol children: stop it first.
    StopSenderThread(&e->senderQueue);
    // The sender outlives the receiver by a few steps, so its pointer is cleared before the
    // receiver goes.
    if (e->sender) e->sender->receiver = nullptr;
    ReceiverDestroy(e->receiver);
    e->receiver = nullptr;
    DestroyShout(e);
    DestroySip(e);
    DestroySrt(e);
    // The sender goes after the SIP session, which was given its address by NacipAttachMedia.
    SenderDestroy(e->sender);
    e->sender = nullptr;
    AudioPathDestroy(&e->audio);
    FreeSenderQueue(&e->senderQueue);
    delete e;
    *handle = nullptr;
    LivelibLog(kLogInfo, "End livelib");
}

// Returns 0 when the engine is ready and -1 when an argument, the receiver, the sender or the
// accumulation buffer is missing. After a late failure the config stays bound and the parts built
// so far stay in place; the next configure replaces or reuses them.
int LivelibConfigure(LivelibHandle handle, LivelibConfig* config) {
    LivelibEngine* e = Engine(handle);
    if (!e || !config) return -1;
    // Nothing may run against the children while they are replaced.
    CaptureClosed gate(e);
    StopSenderThread(&e->senderQueue);

    BindConfig(e, config);
    e->state.captureActive = false;

    // A kept sender still points at the old receiver, so the link is cut first and set again once
    // the new one exists.
    if (e->sender) e->sender->receiver = nullptr;
    ReceiverDestroy(e->receiver);
    e->receiver = ReceiverCreate(config);
    if (!e->receiver) return -1;
    // A negative start marks the window as not yet open; LivelibCountBytes opens it with its next
    // datagram.
    e->statistics.secondStreamStartMs = -1;
    e->statistics.secondStreamBytes = 0;
    // The receiver is new and knows nothing of earlier settings, so the kept timeout is given to
    // it again.
    SetReceiverOption(e->receiver, OptNoDataTimeout, e->settings.options[OptNoDataTimeout]);

    if (e->sender) {
        SenderRelease(e->sender);
    } else {
        e->sender = SenderCreate();
        if (!e->sender) return -1;
    }
    // Set for a kept sender too, since the receiver has just been replaced and the clock setting
    // may differ.
    e->sender->clock = e->settings.clock;
    e->sender->receiver = e->receiver;

    StopFilePlayer(e);
    DestroyShout(e);
    DestroySip(e);
    DestroySrt(e);

    // Options, set-up and output must all be in place before the thread starts, because from then
    // on the sender may send packets.
    PushSenderOptions(e);
    SenderSetup(e->sender, config);
    LinkSenderOutput(e);
    e->state.senderThreadRunning = StartSenderThread(&e->senderQueue, e->sender, config);

    if (!AllocAccumulation(e)) return -1;
    AudioPathConfigure(e);
    AudioPathClearSendMeters(e);
    AudioPathClearReceiveMeters(e);

    const int protocol = config->protocol;
    // The children are created after the sender thread has started. A packet that leaves before
    // its child exists is dropped by the output function.
    if (IsStreamServerProtocol(protocol)) CreateShout(e);
    if (IsSipProtocol(protocol)) {
        // A session that cannot be created does not fail the configure; LivelibConnectOn returns
        // -1 for it later.
        e->sip = NacipCreate(config);
        if (e->sip) PushSipOptions(e);
    }
    if (IsSrtProtocol(protocol)) e->srt = SrtTransportCreate(config);
    // Done last, when the session, the sender and the receiver all exist; for other protocols the
    // session passed is null.
    NacipAttachMedia(e->sip, e->sender, e->receiver);

    config->state = 1;
    e->state.noDataCounter = 0;
    return 0;
}

// Applies changes made directly in the bound record, without reading the station again. The
// receiver is reset rather than replaced, and the SIP session and SRT transport are kept; only the
// stream server client is rebuilt.
int LivelibReconfigure(LivelibHandle handle) {
    LivelibEngine* e = Engine(handle);
    if (!e || !e->config) return -1;
    LivelibConfig* c = e->config;
    // The gate opens again when this object goes out of scope, so the early returns below need no
    // clean-up of their own.
    CaptureClosed gate(e);
    StopSenderThread(&e->senderQueue);
    StopFilePlayer(e);
    DestroyShout(e);
    if (!ReleaseOrCreateSender(e)) return -1;
    // The caller may have written new channel counts since the last clamp, and the audio path
    // takes its layout after this.
    ClampStreamChannels(c);
    AudioPathReconfigure(e);
    PushSenderOptions(e);
    c->state = 1;
    e->state.noDataCounter = 0;
    SenderSetup(e->sender, c);
    LinkSenderOutput(e);
    e->state.senderThreadRunning = StartSenderThread(&e->senderQueue, e->sender, c);
    if (!AllocAccumulation(e)) return -1;
    if (IsStreamServerProtocol(c->protocol)) CreateShout(e);
    AudioPathClearSendMeters(e);
    AudioPathClearReceiveMeters(e);
    // The receiver can be missing after a failed configure; the result is then -1 unless a SIP
    // session supplies its own.
    const int reset = e->receiver ? ReceiverReset(e->receiver) : -1;
    return RebuildSipIdentities(e, reset);
}

// The narrowest rebuild: the receiver, the file player and the protocol children stay as they are,
// so reception and an open connection are not torn down by it.
int LivelibRestartSender(LivelibHandle handle) {
    LivelibEngine* e = Engine(handle);
    if (!e || !e->config) return -1;
    LivelibConfig* c = e->config;
    // The capture thread codes the XDPC family inline with the coders released here.
    CaptureClosed gate(e);
    StopSenderThread(&e->senderQueue);
    if (!ReleaseOrCreateSender(e)) return -1;
    ClampStreamChannels(c);
    AudioPathRestartSender(e);
    PushSenderOptions(e);
    SenderSetup(e->sender, c);
    LinkSenderOutput(e);
    e->state.noDataCounter = 0;
    if (!AllocAccumulation(e)) return -1;
    // Only the send meters are cleared, because reception goes on through the restart.
    AudioPathClearSendMeters(e);
    const bool started = StartSenderThread(&e->senderQueue, e->sender, c);
    e->state.senderThreadRunning = started;
    // The result is 1 or 0 for the thread start, unless a SIP session supplies its own; a failure
    // further up gives -1.
    return RebuildSipIdentities(e, started ? 1 : 0);
}

// Touches neither the sender nor the capture gate, so sending continues while reception starts
// afresh.
void LivelibResetReceiver(LivelibHandle handle) {
    LivelibEngine* e = Engine(handle);
    if (!e || !e->config) return;
    e->config->state = 1;
    if (e->receiver) ReceiverReset(e->receiver);
    AudioPathClearReceiveMeters(e);
    e->state.noDataCounter = 0;
}

RecordBlock* LivelibAudioInput(LivelibHandle handle, int32_t* samples, int frames, bool active) {
    LivelibEngine* e = Engine(handle);
    if (!e) return nullptr;
    // Before the first configure, and while the sender is rebuilt, the record block
    // is returned as it stands.
    if (!e->config || !EnterCapture(&e->captureGate)) return &e->audio.record;
    RecordBlock* record = AudioPathInput(e, samples, frames, active);
    // Each successful entry needs exactly one leave. A return between the two would make the next
    // CloseCapture spin without end.
    LeaveCapture(&e->captureGate);
    return record;
}

int32_t* LivelibAudioOutput(LivelibHandle handle, int32_t* samples, int frames) {
    LivelibEngine* e = Engine(handle);
    if (!e) return nullptr;
    if (!e->config) return e->audio.receivedCopy;   // before the first configure
    // The capture gate does not cover playout, so this call can run beside a reconfigure. That is
    // why StopFilePlayer keeps the player object.
    return AudioPathOutput(e, samples, frames);
}

int LivelibReceiveDatagram(LivelibHandle handle, const uint8_t* bytes, int length) {
    LivelibEngine* e = Engine(handle);
    if (!e || !e->receiver) return -1;
    // The protocol is the one in the receiver's own settings. With null bytes the SRT branch is
    // skipped, and the null goes on to RcvUDP.
    if (bytes && IsSrtProtocol(e->receiver->settings.protocol)) {
        // SRT carries messages, not datagrams: each call reads the next one from the
        // transport and hands it to the receiver in place of the bytes given.
        static_assert(kSlotBytes >= kSrtMaxPayload, "an SRT message must fit a receiver slot");
        uint8_t message[kSrtMaxPayload];
        int32_t got = 0;
        // A transport that does not exist gives -1, so the caller sees a failed read and nothing
        // is stored.
        const int result = e->srt ? SrtTransportReceive(e->srt, message, &got) : -1;
        // Nothing read or a broken stream leaves no datagram to store.
        if (result != kSrtOk) return result;
        return RcvUDP(e->receiver, message, got);
    }
    return RcvUDP(e->receiver, bytes, length);
}

// Only counts bytes for the rate figure and passes nothing to the receiver. It returns the length
// if the datagram was counted and 0 if not, which includes those shorter than 12 bytes.
int LivelibCountBytes(LivelibHandle handle, const uint8_t* bytes, int length) {
    LivelibEngine* e = Engine(handle);
    if (!e || !e->receiver || !e->config || !bytes || length < 12) return 0;
    // The window opens with the first datagram; the figure is refreshed when a
    // datagram arrives more than a second after the window opened.
    const int64_t now = NowMs(e->settings.clock);
    if (e->statistics.secondStreamStartMs < 0) e->statistics.secondStreamStartMs = now;
    e->statistics.secondStreamBytes += length;
    if (now - e->statistics.secondStreamStartMs > 1000) {
        // The sum is treated as one second of data: 8000 bytes give 8000 * 8 / 1000 = 64. The
        // datagram that closes the window is part of it, and the next window starts at this moment
        // with a sum of zero.
        e->config->secondStreamKbps = static_cast<int>(e->statistics.secondStreamBytes * 8 / 1000);
        e->statistics.secondStreamBytes = 0;
        e->statistics.secondStreamStartMs = now;
    }
    return length;
}

int LivelibConnectOn(LivelibHandle handle) {
    LivelibEngine* e = Engine(handle);
    if (!e || !e->config) return -1;
    LivelibConfig* c = e->config;
    const int protocol = c->protocol;
    if (IsSipProtocol(protocol)) {
        // A SIP protocol without a session means NacipCreate failed during the configure.
        if (!e->sip) return -1;
        const int result = NacipConnect(e->sip);
        if (result < 0) return result;
        const int* ports = nullptr;
        const char* address = nullptr;
        NacipRemoteEndpoint(e->sip, &ports, &address);
        c->remoteAddress = address;
        // The ports found here are only logged. The record's first port stays 0 until
        // LivelibPollEvent or LivelibTakeCall copies the session's ports.
        c->remotePorts[0] = 0;
        LivelibLog(kLogInfo, "NACIP connect on,sendaddress=%s,sendport=%d", address ? address : "",
                   ports ? ports[0] : 0);
        return 0;
    }
    if (IsSrtProtocol(protocol)) return e->srt ? SrtTransportOpen(e->srt) : 0;
    c->remotePorts[0] = -1;
    c->remotePorts[1] = 0;
    if (IsStreamServerProtocol(protocol)) return e->shout ? ShoutClientOpen(e->shout) : -1;
    // The remaining protocols have no connection to open, so this succeeds at once.
    return 0;
}

void LivelibConnectOff(LivelibHandle handle) {
    LivelibEngine* e = Engine(handle);
    if (!e || !e->config) return;
    const int protocol = e->config->protocol;
    LivelibLog(kLogInfo, "Connect Off, protocol=%d", protocol);
    // The last branch serves what is left when the protocol is neither SIP nor SRT and no stream
    // client exists: there the sender itself signals the stop. A SIP or SRT protocol without its
    // child does nothing.
    if (IsSipProtocol(protocol)) {
        if (e->sip) NacipConnectOff(e->sip);
    } else if (IsSrtProtocol(protocol)) {
        if (e->srt) SrtTransportClose(e->srt);
    } else if (e->shout) {
        ShoutClientStop(e->shout);
    } else {
        LivelibLog(kLogInfo, "Sending rtp stop");
        if (e->sender) SendRtpStop(e->sender);
    }
}

int LivelibRegister(LivelibHandle handle) {
    LivelibEngine* e = Engine(handle);
    if (!e || !e->sip) return -1;
    return NacipRegister(e->sip);
}

int LivelibTakeCall(LivelibHandle handle) {
    LivelibEngine* e = Engine(handle);
    if (!e || !e->sip || !e->config) return -1;
    char* address = nullptr;
    int* ports = NacipTakeCall(e->sip, &address);
    // No ports or a negative first port means there is no call to take, and the record keeps its
    // previous endpoint.
    if (!ports || ports[0] < 0) return -1;
    // The whole array is copied, so the session must supply as many ports as the record holds.
    std::memcpy(e->config->remotePorts, ports, sizeof e->config->remotePorts);
    e->config->remoteAddress = address;
    LivelibLog(kLogInfo, "NACIP take call,sendaddress=%s,sendport=%d", address ? address : "", ports[0]);
    return 0;
}

void LivelibCallDismiss(LivelibHandle handle) {
    LivelibEngine* e = Engine(handle);
    if (e && e->sip) NacipDismiss(e->sip);
}

void LivelibHangUp(LivelibHandle handle) {
    LivelibEngine* e = Engine(handle);
    if (e && e->sip) NacipHangUp(e->sip);
}

LivelibEvent LivelibPollEvent(LivelibHandle handle, char* remoteParty, char* eventText, char* remoteUser) {
    // The texts are emptied before any test, so the caller can read them whatever is returned.
    for (char* text : {remoteParty, eventText, remoteUser})
        if (text) text[0] = '\0';
    LivelibEngine* e = Engine(handle);
    if (!e || !e->config) return kNoEvent;
    const int protocol = e->config->protocol;
    // For SRT the connection state stands in for an event; the texts stay empty and the record is
    // not changed.
    if (IsSrtProtocol(protocol)) return e->srt ? SrtTransportIsConnected(e->srt) : 0;
    // A stream server's source as the SRT link: 1 while the server holds it, else 0.
    if (IsStreamServerProtocol(protocol)) return e->shout && ShoutClientIsConnected(e->shout) ? 1 : 0;
    if (!IsSipProtocol(protocol) || !e->sip) return kNoEvent;
    const LivelibEvent event = NacipPollEvent(e->sip, remoteParty, eventText, remoteUser);
    const int type = LivelibEventType(event);
    // The events after which the session holds a new remote endpoint.
    constexpr int kEventCallAnswered = 7;
    constexpr int kEventReinvite = 3;
    // Other events leave the endpoint alone, so audio keeps going to the address already in the
    // record.
    if (event != kNoEvent && (type == kEventCallAnswered || type == kEventReinvite)) {
        const int* ports = nullptr;
        const char* address = nullptr;
        NacipRemoteEndpoint(e->sip, &ports, &address);
        // Missing ports leave the old ones in place, while the address is taken over either way.
        if (ports) std::memcpy(e->config->remotePorts, ports, sizeof e->config->remotePorts);
        e->config->remoteAddress = address;
    }
    return event;
}

void LivelibSetSubscriptions(LivelibHandle handle, const char* const* uris) {
    LivelibEngine* e = Engine(handle);
    if (e && e->sip) NacipSetSubscriptions(e->sip, uris);
}

int LivelibGetPresence(LivelibHandle handle, presence** entries) {
    // The caller's pointer is cleared first, so a return of 0 for lack of a session does not leave
    // an old list in it.
    if (entries) *entries = nullptr;
    LivelibEngine* e = Engine(handle);
    if (!e || !e->sip) return 0;
    return NacipGetPresence(e->sip, entries);
}

void LivelibSetPresenceState(LivelibHandle handle, int presenceState) {
    LivelibEngine* e = Engine(handle);
    if (e && e->sip) NacipSetPresenceState(e->sip, presenceState);
}

// Options take one of three routes: kept and passed on, passed on only, or kept only. Unknown keys
// are ignored.
void LivelibSetOption(LivelibHandle handle, int key, int value) {
    LivelibEngine* e = Engine(handle);
    // The key indexes settings.options, so anything outside the array is turned away first.
    if (!e || key < 0 || key >= kOptionCount) return;
    switch (key) {
    case OptSipTransport:
    case OptSipIPv6:
    case OptSipFlag2:
    case OptSipDscp:
    case OptSipDnsSrv:
    case OptSessionExpires:
    case OptSipDnsCache:
    case OptAcceptReinvite:
        // The value is kept even without a session, and PushSipOptions hands it to the next one
        // that is created.
        e->settings.options[key] = value;
        if (e->sip) NacipSetOption(e->sip, key, value);
        break;
    case OptAnswerMode:
    case OptRedialLast:
        // Not kept: without a session the value is lost, and a new session takes its answer mode
        // from the station again.
        if (e->sip) NacipSetOption(e->sip, key, value);
        break;
    case OptNoDataTimeout:
        e->settings.options[key] = value;
        if (e->receiver) SetReceiverOption(e->receiver, key, value);
        break;
    case OptSsrcLock:
    case OptReceiverLatency:
        // These last only as long as the current receiver, so they have to be set again after
        // LivelibConfigure.
        if (e->receiver) SetReceiverOption(e->receiver, key, value);
        break;
    case OptRecordMode:
    case OptAlertToneAfter: e->settings.options[key] = value; break;
    case OptOutputLatency: AudioPathSetOutputLatency(e, value); break;
    // Values from 1 to 131071 are kept as given; 0, negatives and 131072 upwards are stored as 0.
    case OptCaptureDelay: e->settings.options[key] = (value >= 1 && value <= 0x1FFFF) ? value : 0; break;
    case OptOpusFlags:
    case OptRepeatDelay:
    case OptRemoteRecord:
        e->settings.options[key] = value;
        if (e->sender) SetSenderOption(e->sender, key, value);
        break;
    case OptStatsExtension:
        e->settings.options[key] = value;
        // The requested value is kept as it is, and only the sender is told 0 in clear mode.
        // PushSenderOptions can thus restore it once clear mode is off.
        if (e->sender) SetSenderOption(e->sender, key, e->settings.options[OptClearMode] ? 0 : value);
        break;
    case OptClearMode:
        e->settings.options[key] = value;
        if (e->sip) NacipSetOption(e->sip, key, value);
        if (e->sender) SetSenderOption(e->sender, key, value);
        break;
    default: break;
    }
}

void LivelibGetStatistics(LivelibHandle handle, PeerReport* peer, NetStatistics* stats) {
    LivelibEngine* e = Engine(handle);
    if (!e || !e->receiver) {
        if (stats) {
            // Without a receiver a jitter of -1 tells the caller that there is no measurement; the
            // peer report is not written.
            stats->jitterPercent = -1;
            stats->sequenceErrors = 0;
        }
        return;
    }
    const bool noEncoding = e->config && e->config->codec == CodecNoEncoding;
    // With CodecNoEncoding the receiver gets no place for the peer report, so the caller's record
    // keeps what it held before.
    ReceiverGetStatistics(e->receiver, noEncoding ? nullptr : peer, stats);
}

void LivelibGetSendLevels(LivelibHandle handle, int* peaks, int* levels, int slot) {
    LivelibEngine* e = Engine(handle);
    // The levels array is required and the slot must be 0 to 3; otherwise the arrays are left as
    // they were.
    if (!e || !levels || slot < 0 || slot > 3) return;
    AudioPathGetSendLevels(e, peaks, levels, slot);
}

void LivelibGetReceiveLevels(LivelibHandle handle, int* peaks, int* levels) {
    LivelibEngine* e = Engine(handle);
    if (!e || !levels) return;
    AudioPathGetReceiveLevels(e, peaks, levels);
}

void LivelibSetSendGain(LivelibHandle handle, double leftDb, double rightDb) {
    LivelibEngine* e = Engine(handle);
    // The gain needs a sender, so a value set before the first configure is dropped and must be
    // given again.
    if (e && e->sender) AudioPathSetSendGain(e, leftDb, rightDb);
}

int LivelibSetHeadphoneGain(LivelibHandle handle, double leftDb, double rightDb) {
    LivelibEngine* e = Engine(handle);
    return e ? AudioPathSetHeadphoneGain(e, leftDb, rightDb) : 0;
}

double LivelibSetMonitorGain(LivelibHandle handle, double db) {
    LivelibEngine* e = Engine(handle);
    return e ? AudioPathSetMonitorGain(e, db) : 0.0;
}

int LivelibSetPlayerGain(LivelibHandle handle, double leftDb, double rightDb, bool solo) {
    LivelibEngine* e = Engine(handle);
    return e ? AudioPathSetPlayerGain(e, leftDb, rightDb, solo) : 0;
}

int LivelibSetMicFilter(LivelibHandle handle, MicFilter filter, double leftDb, double rightDb,
                        int crossTalk) {
    LivelibEngine* e = Engine(handle);
    // Without an engine the cross-talk value comes back unchanged, so the caller can store the
    // result in either case.
    return e ? AudioPathSetMicFilter(e, filter, leftDb, rightDb, crossTalk) : crossTalk;
}

void LivelibSendDtmf(LivelibHandle handle, int key, int durationMs) {
    LivelibEngine* e = Engine(handle);
    // Keys run from 1 to 12; others are ignored without a report.
    if (e && key >= 1 && key <= 12) AudioPathSendDtmf(e, key, durationMs);
}

void LivelibStartPlay(LivelibHandle handle, const PlayRequest* request) {
    LivelibEngine* e = Engine(handle);
    if (!e || !request) return;
    // The player is created on first use and then serves later requests until LivelibEnd.
    if (!e->filePlayer) e->filePlayer = FilePlayerCreate(44100, 44100);
    // A start also switches the player off in the engine's state; LivelibSetPlayOn turns it on as
    // a separate step.
    e->state.playerOn = false;
    if (e->filePlayer) FilePlayerStart(e->filePlayer, request, e->config);
}

void LivelibSetPlayOn(LivelibHandle handle, bool on) {
    LivelibEngine* e = Engine(handle);
    if (!e) return;
    e->state.playerOn = on;
    // The player may not exist yet, so FilePlayerSetPlayOn has to accept null; the engine's flag
    // is set regardless.
    FilePlayerSetPlayOn(e->filePlayer, on);
}

int LivelibPlayTimer(LivelibHandle handle, bool queryOnly) {
    LivelibEngine* e = Engine(handle);
    if (!e || !e->filePlayer) return 0;
    return FilePlayerStep(e->filePlayer, queryOnly);
}

void LivelibProbeRenderJob(RenderJob* job) {
    if (!job) return;
    // The job keeps this mode after the call, so a caller that goes on to render must set its own
    // mode again. The renderer lives only inside this function, which leaves the job as the one
    // place for results.
    job->mode = RenderProbe;
    Renderer* probe = nullptr;
    RenderCreate(&probe, job);
    RenderDestroy(&probe);
}

// Editor renders.
Renderer* LivelibRenderOpen(RenderJob* job) {
    if (!job) return nullptr;
    Renderer* r = nullptr;
    RenderCreate(&r, job);
    // A job with no samples to render counts as a failed open. The return below relies on
    // RenderDestroy clearing r through its address.
    if (r && job->totalSamples <= 0) RenderDestroy(&r);
    return r;
}

// Size and extension are cleared before the test, so without a renderer the caller gets null, size
// 0 and an empty extension.
const uint8_t* LivelibRenderHeader(Renderer* render, int32_t* size, char extension[5], bool withLevelChunk) {
    if (size) *size = 0;
    if (extension) extension[0] = 0;
    if (!render) return nullptr;
    return RenderGetHeader(&render, size, extension, withLevelChunk);
}

const uint8_t* LivelibRenderNext(Renderer* render, int32_t* size) {
    if (size) *size = 0;
    if (!render) return nullptr;
    SampleBlock* b = RenderNextBlock(&render, false);
    // A missing block and an empty one both end the loop of the caller: the result is null and the
    // size stays 0.
    if (!b || b->length <= 0) return nullptr;
    if (size) *size = b->length;
    return reinterpret_cast<const uint8_t*>(b->samples);
}

const RenderJob* LivelibRenderStatus(Renderer* render) { return render ? RenderGetStatus(&render) : nullptr; }

void LivelibRenderClose(Renderer* render) { RenderDestroy(&render); }

int LivelibRewriteParts(const PlaylistItem* items, int count) {
    // No renderer is open for this job, so the call gets the address of an empty pointer.
    Renderer* none = nullptr;
    return RenderRewriteParts(&none, items, count);
}

// Gives callers a handle without showing them MpxReader. The reader is embedded, so one allocation
// holds both.
struct MpegFileReader {
    MpxReader reader;
};

MpegFileReader* LivelibMpegFileOpen(const char* path, int32_t* channels, int32_t* sampleRate, bool* isPcm) {
    if (channels) *channels = 0;
    if (sampleRate) *sampleRate = 0;
    if (isPcm) *isPcm = false;
    if (!path) return nullptr;
    auto* f = new (std::nothrow) MpegFileReader;
    if (!f) return nullptr;
    MpxOpen(&f->reader, path);
    // PCM input counts as opened even when file is null; only when both are missing has the open
    // failed. The reader is still closed before it is deleted.
    if (!f->reader.file && !f->reader.isPcm) {
        MpxClose(&f->reader);
        delete f;
        return nullptr;
    }
    if (channels) *channels = f->reader.channels;
    if (sampleRate) *sampleRate = f->reader.sampleRate;
    if (isPcm) *isPcm = f->reader.isPcm;
    return f;
}

int32_t LivelibMpegFileNext(MpegFileReader* f, const int32_t** samples) {
    if (samples) *samples = nullptr;
    if (!f) return 0;
    const SampleBlock* block = MpxDecodeFrame(&f->reader);
    // The end of the file and a block without samples look the same to the caller: 0, with the
    // samples pointer null.
    if (!block || block->length <= 0) return 0;
    if (samples) *samples = block->samples;
    return block->length;
}

int32_t LivelibMpegFileProgress(const MpegFileReader* f) { return f ? MpxProgress(&f->reader) : 0; }

// MpxClose comes first because the reader lies inside the object that is deleted.
void LivelibMpegFileClose(MpegFileReader* f) {
    if (!f) return;
    MpxClose(&f->reader);
    delete f;
}

StationProfile** LivelibImportStations(const char* bytes, int length, bool xml, int lockedDefault,
                                       int* count) {
    int n = 0;
    StationProfile** list = xml ? ImportProfilesXml(bytes, length, &n, lockedDefault)
                                : ImportStationsCsv(bytes, length, &n, lockedDefault);
    // The importer writes its count to a local, so the caller may pass null for it; the count
    // stays 0 if the importer does not set it.
    if (count) *count = n;
    return list;
}

int LivelibExportStations(StationProfile* const* stations, int count, char* out, int capacity) {
    std::string text;
    // A null list is exported as zero stations, whatever count says.
    ExportStationsCsv(kStationColumnSetWithIcons, stations, stations ? count : 0, &text);
    const int length = static_cast<int>(text.size());
    if (out && capacity > 0) {
        // One byte is reserved for the terminator. With 10 bytes of text and a capacity of 8, 7
        // bytes and the terminator are written.
        const int n = length < capacity ? length : capacity - 1;
        std::memcpy(out, text.data(), static_cast<size_t>(n));
        out[n] = '\0';
    }
    // The full length is returned even when the text was cut. A caller can ask with a null buffer
    // first and then supply length + 1 bytes.
    return length;
}

PlayRequest* LivelibGetPlayInfo(LivelibHandle handle) {
    LivelibEngine* e = Engine(handle);
    if (!e || !e->filePlayer) return nullptr;
    return FilePlayerInfo(e->filePlayer);
}
