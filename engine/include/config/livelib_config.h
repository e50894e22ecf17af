#pragma once
// Records that cross the flat engine interface in both directions. The binding
// owns LivelibConfig; the engine and its children keep a pointer to it and read it
// live, and write their results back into it.

#include <atomic>
#include <cstdint>

#include "config/station_profile.h"

using LivelibSendCallback = void (*)(const uint8_t* packet, int length);
using LivelibNotify = void (*)();

constexpr int kMaxMediaPorts = 8;
constexpr int kAacConfigSize = 256;

struct LivelibConfig {
    StationProfile* station = nullptr;
    int codec = 0;
    int bitrate = 64000;
    int protocol = 32;
    const char* server = nullptr;
    const char* stunServer = nullptr;
    const char* sipUser = nullptr;
    const char* sipPassword = nullptr;
    int localPorts[kMaxMediaPorts] = {};
    const char* mount = nullptr;
    const char* streamDescription = nullptr;
    const char* streamName = nullptr;
    uint8_t compatMode = 0;
    uint8_t compatCodec = 0;
    int compatBitrate = 0;
    int sampleRate = 44100;
    int channels = 1;
    int jitter = 100;
    uint8_t tos = 0;
    uint8_t framesPerPacket = 0;
    const char* sdpAttributes = nullptr;
    const char* displayName = nullptr;
    int ptime = 0;
    int opusCbr = 0;
    int inputRate = 48000;
    int outputRate = 48000;
    int monoInput = 0;
    int inputChannels = 0;
    int outputChannels = 2;
    int outputLatencyMs = 80;
    LivelibSendCallback sendCallback = nullptr;
    LivelibNotify audioReadyNotify = nullptr;
    const char* sipUserAgent = nullptr;
    char* defaultSipServer = nullptr;   // emptied in place when the station has its own user
    int extraIdentityCount = 0;
    const char* const* extraIdentities = nullptr;
    int16_t meterAttackMs = 0;
    int16_t meterReleaseMs = 300;
    const char* localIPv4 = nullptr;
    const char* localIPv6 = nullptr;
    char* aacConfig = nullptr;   // points into the engine object
    std::atomic<int> receiveFlags{0};   // kReceiveFormatKnown
    int frameSize = 0;
    int receiveRate = 0;
    int receiveCodec = -1;
    int receiveBitrate = 0;
    int receiveChannels = 0;
    uint32_t lastSsrc = 0;
    std::atomic<int> state{1};   // low 3 bits: receive state
    int remotePorts[kMaxMediaPorts] = {};
    int remoteVideoPort = 0;
    int secondStreamKbps = 0;
    const char* remoteAddress = nullptr;
    uint8_t peerFeedback[8] = {};
};

// Bits of receiveFlags. Format known: set after each decoded packet, cleared when a
// decoder closes or is set up; the binding adopts the format at its rising edge.
constexpr int kReceiveFormatKnown = 1;

// Receive (connection) states, the low three bits of `state`.
enum ReceiveState {
    ReceiveNormal = 0,
    ReceiveWaiting = 1,   // waiting for data, or an output underrun
    ReceiveLoss = 2,   // a packet was concealed
    ReceiveLatencyStep = 3,   // filling, or latency adjusted
    ReceiveNoData = 4,   // the no-data time-out passed
    ReceiveLongLoss = 6,   // losses for more than 500 ms
};

// The low three bits of `state` are the receive state; the worker and the playback
// thread both change them, so every update is one atomic read-modify-write.
void ConfigSetReceiveState(LivelibConfig* config, int receiveState);
inline int ConfigReceiveState(const LivelibConfig* config) { return config->state.load() & 7; }

// The polled event word: SIP status in the high 16 bits, event type in the low 16.
using LivelibEvent = int32_t;
constexpr LivelibEvent kNoEvent = -1;
inline LivelibEvent MakeLivelibEvent(int status, int type) {
    return static_cast<LivelibEvent>((static_cast<uint32_t>(status & 0xFFFF) << 16) |
                                     static_cast<uint32_t>(type & 0xFFFF));
}
inline int LivelibEventStatus(LivelibEvent e) { return (static_cast<uint32_t>(e) >> 16) & 0xFFFF; }
inline int LivelibEventType(LivelibEvent e) { return static_cast<uint32_t>(e) & 0xFFFF; }

enum LivelibOption {
    OptSipTransport = 0,
    OptSipIPv6 = 1,
    OptSipFlag2 = 2,
    OptNoDataTimeout = 3,
    OptAnswerMode = 4,
    OptSipDscp = 5,
    OptSipDnsSrv = 6,
    OptSessionExpires = 7,
    OptRecordMode = 8,
    OptOutputLatency = 9,
    OptUnused10 = 10,
    OptSipDnsCache = 11,
    OptAcceptReinvite = 12,
    OptOpusFlags = 13,
    OptSsrcLock = 14,
    OptCaptureDelay = 15,
    OptReceiverLatency = 16,
    OptStatsExtension = 17,
    OptRepeatDelay = 18,
    OptClearMode = 19,
    OptAlertToneAfter = 20,
    OptRemoteRecord = 21,
    OptRedialLast = 22,
    kOptionCount = 23
};

struct NetStatistics {
    int jitterPercent;
    int sequenceErrors;
    int bufferMs;
    int duplicates;
    int packetsPerSecond;
    int buffersInUse;
    int lostPackets;
    int latencyMs;
    int peerRecord;
    // Datagrams on the media port that are not media, ignored.
    int stunIgnored;
    int rtcpIgnored;
    int flushes;   // times the receiver emptied its packet pool
    int flushedPackets;   // packets those flushes threw away
};

struct PeerReport {
    int jitter;
    int lostPackets;
};

struct MicFilter {
    uint16_t frequency[3];
    int16_t gain[3];   // tenths of a dB
    uint16_t q[3];   // tenths
    int32_t type[3];   // 10 = lo-cut, anything else = band off
    int32_t gainOffset;   // dB added to both send gains while enabled
    uint8_t enabled;
    uint8_t processing;
};

constexpr int kMicFilterLoCut = 10;

// Meter steps: 0 is full scale, 79 silence; 0.5 dB per step to -30 dBFS, 2.5 dB below.
constexpr int kLevelStepSilence = 79;
int LevelToStep(int level);   // level: top 16 bits (0..32767) of a 32-bit envelope
