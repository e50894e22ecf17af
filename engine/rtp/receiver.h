#pragma once
// RTP receiver: packet pool, ordering, jitter buffer and playout.

#include <cstdint>

struct LivelibConfig;
struct NetStatistics;
struct PeerReport;
struct NacipSession;
struct SrtTransport;

struct RtpReceiver {
    LivelibConfig* config = nullptr;
    int noDataTimeout = 0;
    int ssrcLock = 0;
    int latency = 0;
    int64_t countedBytes = 0;        // second (video) stream, this counting second
    int64_t countStartMs = -1;
    NacipSession* sip = nullptr;
    SrtTransport* srt = nullptr;
};

RtpReceiver* ReceiverCreate(LivelibConfig* config);
void ReceiverDestroy(RtpReceiver* receiver);
int ReceiverReset(RtpReceiver* receiver);
void ResetReceiver(RtpReceiver* receiver);
int RcvUDP(RtpReceiver* receiver, const uint8_t* datagram, int length);
void SetReceiverOption(RtpReceiver* receiver, int key, int value);
void SetReceiveState(RtpReceiver* receiver, int state);
// Counts a datagram of the second RTP stream; refreshes secondStreamKbps once a second.
void ReceiverCountBytes(RtpReceiver* receiver, int length);
void ReceiverGetStatistics(RtpReceiver* receiver, PeerReport* peer, NetStatistics* stats);
