#pragma once
// RTP receiver: packet pool, ordering, jitter buffer and playout.

#include <atomic>
#include <cstdint>

struct LivelibConfig;
struct NetStatistics;
struct PeerReport;
struct NacipSession;
struct SrtTransport;

constexpr int kDecodeBufferCount = 32;
constexpr int kDecodeBufferSamples = 32768;

// One decoded block in output channels. The receiver claims it (inUse 1) when it
// decodes into it; the playback path clears inUse once it has played it.
struct DecodeBuffer {
    std::atomic<int32_t> inUse{0};
    int32_t samples[kDecodeBufferSamples];
    int32_t frames = 0;
};

struct RtpReceiver {
    LivelibConfig* config = nullptr;
    int noDataTimeout = 0;
    int ssrcLock = 0;
    int latency = 0;
    int64_t countedBytes = 0;        // second (video) stream, this counting second
    int64_t countStartMs = -1;
    NacipSession* sip = nullptr;
    SrtTransport* srt = nullptr;
    std::atomic<bool> audioReady{false};   // decoded audio waits for the playback path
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
// Playout step, once per output block: hands out up to 32 decoded buffers in order.
int SendAudio(RtpReceiver* receiver, DecodeBuffer** out);
void ReceiverGetStatistics(RtpReceiver* receiver, PeerReport* peer, NetStatistics* stats);
