#include "rtp/receiver.h"

#include <new>

#include "config/livelib_config.h"
#include "util/clock.h"

RtpReceiver* ReceiverCreate(LivelibConfig* config) {
    auto* receiver = new (std::nothrow) RtpReceiver;
    if (!receiver) return nullptr;
    receiver->config = config;
    ReceiverReset(receiver);
    return receiver;
}

void ReceiverDestroy(RtpReceiver* receiver) { delete receiver; }

int ReceiverReset(RtpReceiver* receiver) {
    ResetReceiver(receiver);
    if (ConfigReceiveState(receiver->config) != 4) ConfigSetReceiveState(receiver->config, 1);
    return 0;
}

void ResetReceiver(RtpReceiver*) {}

int RcvUDP(RtpReceiver* receiver, const uint8_t* datagram, int length) {
    if (!receiver || !datagram || length < 12) return -1;
    return 0;
}

void SetReceiverOption(RtpReceiver* receiver, int key, int value) {
    switch (key) {
    case OptNoDataTimeout: receiver->noDataTimeout = value; break;
    case OptSsrcLock: receiver->ssrcLock = value; break;
    case OptReceiverLatency: receiver->latency = value; break;
    default: break;
    }
}

void SetReceiveState(RtpReceiver* receiver, int state) { ConfigSetReceiveState(receiver->config, state); }

void ReceiverCountBytes(RtpReceiver* receiver, int length) {
    const int64_t now = MonotonicMs();
    if (receiver->countStartMs < 0) receiver->countStartMs = now;
    receiver->countedBytes += length;
    const int64_t elapsed = now - receiver->countStartMs;
    if (elapsed >= 1000) {
        receiver->config->secondStreamKbps = static_cast<int>(receiver->countedBytes * 8 / elapsed);
        receiver->countedBytes = 0;
        receiver->countStartMs = now;
    }
}

void ReceiverGetStatistics(RtpReceiver*, PeerReport* peer, NetStatistics* stats) {
    if (peer) {
        peer->jitter = -1;
        peer->lostPackets = 0;
    }
    if (stats) *stats = NetStatistics{};
}

// Stand-in: nothing is decoded in this build.
int SendAudio(RtpReceiver*, DecodeBuffer**) { return 0; }
