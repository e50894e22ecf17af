#pragma once
// RTP receiver: packet pool, ordering, jitter buffer and playout.
//
// The worker thread stores datagrams (RcvUDP) and, during the start-up fill,
// decodes; the audio output thread runs the playout step (SendAudio). Both take
// the receiver lock for one step at a time. Statistics are single words read
// by the GUI thread without the lock.

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/resampler.h"
#include "audio/spsc_ring.h"
#include "codecs/codec_table.h"
#include "util/clock.h"

struct LivelibConfig;
struct NetStatistics;
struct PeerReport;
struct G722Decoder;

constexpr int kPoolSlots = 512;
// Room for a whole datagram of the linear formats' longer packets (L16 48 kHz
// stereo in 20 ms packets is 3,852 bytes, in 40 ms 7,692).
constexpr int kSlotBytes = 8196;
constexpr int kDecodeBufferCount = 32;
constexpr int kDecodeBufferSamples = 32768;
constexpr int kReceiverBufferSamples = 16384;
constexpr int kMaxPoolTarget = 507;

struct PacketSlot {
    uint8_t data[kSlotBytes];
    int32_t length;
    int32_t key;   // 0 empty, sequence + 1, -2 dummy
    int32_t payloadType;
    uint32_t ssrc;   // as received (byte order of the datagram)
};

// Payload types the receiver and decoders treat specially.
constexpr int kPtPcmu = 0;
constexpr int kPtPcma = 8;
constexpr int kPtG722 = 9;
constexpr int kPtL16Stereo = 10;
constexpr int kPtL16Mono = 11;
constexpr int kPtMpegAudio = 14;   // RFC 3551: carries a 4-byte MPEG header
constexpr int kPtZenuOpus = 21;   // Opus behind a bit-rate byte
constexpr int kPtZenuFormat = 22;   // a format header byte, then the payload
constexpr int kPtZenuIdentity = 97;   // protocol 37: the peer's identity; else MPEG/ADTS/LOAS
constexpr int kPtDynamicFirst = 96;

// Consecutive packets of one stream that must describe the same format before a
// decoder is set up for it. Three is what the start-up fill waits for anyway, and
// one stray or corrupted packet cannot make a format on its own.
constexpr int kFormatAgreement = 3;
// Packets in a row that decode to nothing before the format is detected again.
constexpr int kUndecodableLimit = 8;

// What the receiver lets callers set; the defaults are those after construction.
struct ReceiverSettings {
    int noDataTimeout = 0;
    int ssrcLock = 0;
    int latency = 0;   // option 16 as given
    int baseLatencyMs = 100;
    int maxDynamicMs = 0;
    // From the configuration at each reset.
    int protocol = 32;
    int outputRate = 48000;
    int outputChannels = 2;
};

// Counters since the last full reset; single words read by the GUI thread.
struct ReceiverCounters {
    int sequenceErrors = 0;
    int lostPackets = 0;   // sequence numbers never played
    int dupTotal = 0;   // every duplicate dropped
    int latePackets = 0;   // dropped at the head of the pool
    int stunIgnored = 0;   // STUN messages on the media port
    int rtcpIgnored = 0;   // RTCP on the media port (rtcp-mux)
    int flushes = 0;   // times the pool was emptied
    int flushedPackets = 0;   // packets thrown away by those flushes
    int formatRejects = 0;   // packets whose format the following packets contradicted
    int strayPackets = 0;   // another source's packets dropped while a stream played
};

struct DecodeBuffer {
    std::atomic<int32_t> inUse{0};   // cleared by the audio path once played
    int32_t samples[kDecodeBufferSamples];
    int32_t frames = 0;
};

// The receive format the SIP session negotiated (filled by the SIP session).
struct SdpReceiveFormat {
    bool valid = false;
    int payloadType = -1;
    int staticCodec = -1;   // a negotiated static format: its CodecId
    char encoding[32] = {};   // "mpeg4-generic", "MPA", "OPUS", "L16", ...
    int rate = 0;
    int channels = 0;
    int bitrate = 0;
    int frameSize = 0;   // fmtp constantDuration
    bool surround = false;
    char config[256] = {};   // fmtp config text
};

// Held for one pool or decode step by the worker and the audio thread. A mutex that
// spins only briefly before it sleeps: a holder preempted on a busy machine (a decode
// step takes milliseconds in a slow build) had kept the other thread spinning through
// its time slice, and a real-time audio thread (JACK's) spinning kept the holder from
// running at all. Not priority-inheriting: its unlock hands the lock to the sleeping
// waiter, so on a busy machine each step of the other thread waited for a wake-up.
class ReceiverLock {
public:
    ReceiverLock() {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
        pthread_mutex_init(&mutex_, &attr);
        pthread_mutexattr_destroy(&attr);
    }
    ~ReceiverLock() { pthread_mutex_destroy(&mutex_); }
    ReceiverLock(const ReceiverLock&) = delete;
    ReceiverLock& operator=(const ReceiverLock&) = delete;
    void lock() { pthread_mutex_lock(&mutex_); }
    void unlock() { pthread_mutex_unlock(&mutex_); }

private:
    pthread_mutex_t mutex_;
};

// What the worker and audio threads change while the receiver runs, under the lock
// (audioReady and the statistics words also read without it).
struct ReceiverState {
    int64_t countedBytes = 0;   // second (video) stream, this counting second
    int64_t countStartMs = -1;
    uint32_t secondStreamTimestamp = 0;
    int32_t runningKey = 0;   // protocols without RTP

    // Stream description.
    uint8_t lastSsrc[4] = {};
    int lastPayloadType = -1;   // of the last packet stored
    int playPayloadType = -1;   // of the packet being decoded
    int playSequence = -1;   // of the packet being decoded
    uint32_t playSsrc = 0;
    int decoderCodec = -1;
    int streamKbps = 0;
    int streamChannels = 0;
    int sampleBits = 16;
    int streamRate = 48000;
    int resamplePending = 0;
    int dynamicLatency = 0;   // ms x 256
    int packetsPerSecond = 20;
    bool startupFill = true;
    int64_t fillStartMs = -1;   // arrival of the start-up fill's first packet
    bool ranDry = false;   // the fill follows a pool that ran dry while playing
    bool fillLate = false;   // ... and its first packet continues what played: late, not early
    bool trimBurst = false;   // such a fill was handed out: the burst's excess goes as it comes
    int64_t trimLastMs = 0;   // the last arrival of that burst
    // The output block being played, in frames since the playback path began
    // (ReceiverOutputBlock; -1 not told), how much of it had audio when it fell
    // short (-1 it did not), and where the played stream ended when the pool ran dry.
    int64_t blockStart = -1;
    int blockFrames = 0;
    int blockPlayed = -1;
    int64_t dryFrame = -1;
    int skipOwed = 0;   // packets of a late fill's silence still to skip
    bool warnResync = false;
    bool redetectPayload = true;
    int decodeTarget = 3;
    int poolTarget = 3;
    int buffersInUse = 0;
    int latencyCounter = 0;
    int poolLow = -1, poolHigh = -1;   // pool level range while latencyCounter counts
    int bufferMs = 50;
    int bufferedTotal = 0;
    int sequenceHistory[5] = {};
    int historyCount = 0;

    // Current packet (plus guard bytes for the MPEG decoder).
    uint8_t current[kSlotBytes + 4] = {};

    // Decoder state.
    int averageSamples = 1024;
    bool averageSet = false;
    int runningCodec = -1;
    // Decoder of the codecs that need no receiver state (linear PCM, G.711, G.722,
    // Opus, XDPC); its 16-bit scratch is `converted`.
    CodecDecoder codecDecoder;
    int aacAverage = 64000;
    int aacFrames = 0;
    int consecutiveLoss = 0;
    uint8_t mpegGuard[4] = {};
    bool mpegSkipHeader = false;
    DecodeBuffer* ready[kDecodeBufferCount] = {};
    SpscIndex readyIndex;   // into `ready`, under the lock
    uint32_t fillMask = 0;   // buffers decoded by the current start-up fill

    // Statistics and state.
    bool concealPending = false;
    bool stateHold = false;
    int64_t stateTime = 0;
    int peerPerMille = -1;
    int peerLost = 0;
    int peerRecord = 0;
    bool arrivalSeen = false;
    int64_t lastArrival = 0;
    int peakJitter = -1;
    int jitter = 0;
    int jitterFine = 0;   // jitter in 1/256 ms
    int lastInterval = 0;
    int64_t peakTime = 0;
    int64_t decayTime = 0;
    int lastSequence = 0;
    int currentSequence = -1;
    int dupCount = 0;
    int dupCountdown = 0;
    int dupReport = 0;
    int dupSampleKey = 0;
    int64_t lossStart = 0;
    int lastBlockFrames = 1024;
    // Loss accounting across resynchronisations: the sequence number the next
    // played packet should carry.
    bool playedValid = false;
    int nextPlaySequence = 0;
    uint32_t playedSsrc = 0;
    // Format agreement (see kFormatAgreement): the format the packets played so
    // far agree on, and how many in a row did; decode failures in a row.
    struct FormatVote {
        int payloadType = -1;
        uint32_t ssrc = 0;
        int codec = -1, channels = 0, rate = 0, kbps = 0;
        int run = 0;
        int lastSequence = 0;
    } vote;
    int undecodable = 0;
    int peerKind = 0;
    char peerText[16 + 256] = {};
    std::atomic<bool> audioReady{false};
};

struct RtpReceiver {
    LivelibConfig* config = nullptr;
    ReceiverSettings settings;
    ReceiverState state;
    ReceiverCounters stats;
    // The receive format the SIP session negotiated.
    SdpReceiveFormat sdp;

    // Allocated once by ReceiverCreate (the pool and decode buffers are too large
    // for the record itself) and kept until ReceiverDestroy.
    std::unique_ptr<PacketSlot[]> pool;   // kPoolSlots
    std::unique_ptr<int32_t[]> resampleBuffer;   // kReceiverBufferSamples
    std::unique_ptr<int32_t[]> history;   // kReceiverBufferSamples, concealment
    std::unique_ptr<int32_t[]> scratch;   // kDecodeBufferSamples, one decoded packet
    std::unique_ptr<int32_t[]> converted;   // kDecodeBufferSamples, after rate conversion
    std::unique_ptr<ResamplerState> resampler;
    std::unique_ptr<DecodeBuffer[]> buffers;   // kDecodeBufferCount

    mutable ReceiverLock lock;   // also taken by readers of a const receiver
    TimeSource time;   // null: the monotonic clock
};

RtpReceiver* ReceiverCreate(LivelibConfig* config);
void ReceiverDestroy(RtpReceiver* receiver);
// Replaces the time source (tests drive time themselves); a null function restores
// the monotonic clock. Set before datagrams flow.
void ReceiverSetTimeSource(RtpReceiver* receiver, TimeSource source);
int64_t ReceiverNow(RtpReceiver* receiver);
int ReceiverReset(RtpReceiver* receiver);
void ResetReceiver(RtpReceiver* receiver);
// What RcvUDP and CheckNewRTP answer; LivelibReceiveDatagram hands the value on, so
// the values stay.
enum RcvResult : int {
    kRcvStored = 0,   // stored, or a datagram that is not media taken (STUN, RTCP, identity)
    kRcvRejected = -1,   // no receiver, no bytes, or shorter than an RTP header
    kRcvNotRtp = 1,   // not RTP version 2 (the pool is reset)
    kRcvEmptyPayload = 1,   // RcvUDP: stored, but nothing after the headers
    kRcvBadLength = 2,   // padding, extension or header past the datagram
    kRcvTooLarge = 3,   // larger than a pool slot
    kRcvFormatPacket = 4,   // protocol 37 format packet: not stored
    kRcvOtherSource = 5,   // another SSRC than the locked one
};

int RcvUDP(RtpReceiver* receiver, const uint8_t* datagram, int length);
int CheckNewRTP(RtpReceiver* receiver, PacketSlot* slot);
// The next packet in sequence: its length, 0 none, -1 missing, -2 dummy.
int TakeNextPacket(RtpReceiver* receiver, uint8_t* destination);
// The playout step: hands out up to 32 decoded buffers in order.
int SendAudio(RtpReceiver* receiver, DecodeBuffer** out);
// The playback path had nothing to play: the receive state becomes waiting (1) and a
// start-up fill that only waited for its time is handed out (the audio-ready signal follows).
// playedFrames of the current block had audio (-1 not known).
void ReceiverIdle(RtpReceiver* receiver, int playedFrames = -1);
// The playback path starts an output block of `frames` at `startFrame` frames
// since it began; a late start-up fill is placed on this grid.
void ReceiverOutputBlock(RtpReceiver* receiver, int64_t startFrame, int frames);
void WomDoneMsg(RtpReceiver* receiver);
void SetReceiverOption(RtpReceiver* receiver, int key, int value);
void SetReceiveState(RtpReceiver* receiver, int state);
int PoolCount(const RtpReceiver* receiver);
// Counts a datagram of the second RTP stream; refreshes secondStreamKbps once a second.
void ReceiverCountBytes(RtpReceiver* receiver, const uint8_t* datagram, int length);
void ReceiverGetStatistics(RtpReceiver* receiver, PeerReport* peer, NetStatistics* stats);
// What the sender's statistics extension carries: lost packets and jitter per mille.
void ReceiverPeerStatistics(const RtpReceiver* receiver, int* lost, int* perMille);
bool ReceiverPeerSentStatistics(const RtpReceiver* receiver);

void DecodeBuffersCreate(RtpReceiver* receiver);
void DecodeBuffersClear(RtpReceiver* receiver);
void DecodeBuffersFree(RtpReceiver* receiver);
// False (not queued) when the ring is full; each buffer is queued at most once, so
// the ring holds all of them.
bool ReadyRingPush(RtpReceiver* receiver, DecodeBuffer* buffer);
int ReadyRingPopAll(RtpReceiver* receiver, DecodeBuffer** out);
