#pragma once
// RTP sender and its queue. The capture thread writes queue slots, the sender
// thread reads them; the queue's SpscIndex gives each index one writer, so the
// queue needs no lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "audio/resampler.h"
#include "audio/spsc_ring.h"
#include "codecs/codec_table.h"
#include "util/clock.h"

struct LivelibConfig;
struct RtpReceiver;

// Payload types the sender writes without a negotiated one.
enum SenderPayloadType : int {
    PtPcmu = 0,   // G.711 u-law (RFC 3551)
    PtPcma = 8,   // G.711 A-law
    PtG722 = 9,
    PtL16Stereo = 10,   // 44100 Hz, RFC 3551
    PtL16Mono = 11,
    PtMpegAudio = 14,   // MPEG audio and AAC, with the RFC 2250 header
    PtOpus = 21,   // with the one-byte bit-rate header
    PtLinearOrXdpc = 22,   // with the one-byte format header
    PtDynamicDefault = 97,   // linear PCM in SIP without a negotiated type; compatibility mode
};

constexpr int kSenderQueueSlots = 16;
constexpr int kSenderSlotBytes = 64 * 1024;
constexpr int kSenderSlotSamples = kSenderSlotBytes / 4;

constexpr int kRtpHeaderBytes = 12;
constexpr int kPacketAreaBytes = 2000;   // extension, payload header, payload
constexpr int kPacketBytes = kRtpHeaderBytes + kPacketAreaBytes;
constexpr int kAggregateBytes = 3000;
// Room for a payload after the largest extension (44), payload header (4) and
// AU header section (2 + 2 per frame): anything bigger is never packed.
constexpr int kMaxPayloadBytes = 1940;
constexpr int kRepeatSlots = 250;
constexpr int kMaxAggregateFrames = 16;
constexpr int kCompatRecordBytes = 40;
constexpr int kSenderBufferSamples = 16384;

// Where the sender's bytes leave: RTP packets, or the coded frames of the UDP and
// stream-server protocols. Called on the thread that sends (see SenderQueue).
using SenderOutputFn = void (*)(void* context, const uint8_t* bytes, int length);

// What SenderSetup and SetSenderOption set; the sender thread only reads it.
struct SenderSettings {
    int protocol = 32;
    bool sipFamily = false;
    int32_t channels = 1;
    int32_t deviceRate = 48000;
    int32_t networkRate = 48000;
    int activeCodec = 33;   // 33 = no encoder set up
    int32_t frameSize = 0;
    int32_t inputFramesNeeded = 0;
    int framesPerPacket = 0;
    int32_t packetsPerSecond = 1;
    bool resampling = false;
    bool compatMode = false;
    uint8_t compatA[kCompatRecordBytes] = {};
    uint8_t compatB[kCompatRecordBytes] = {};
    uint8_t ssrc[4] = {};
    int opusFlags = 0;
    int statsMode = 1;
    int repeatDelayMs = 0;
    int32_t repeatSlots = 0;
    int remoteRecord = 0;
    // The payload type the SIP session agreed for sending; -1 none. Written by the
    // SIP session on the GUI thread, read for every packet.
    std::atomic<int> sendPayloadType{-1};
};

// What the sender thread changes while it runs.
struct SenderState {
    int32_t aggregateCount = 0;
    int32_t aggregateLength = 0;
    int32_t aggregateSamples = 0;
    uint8_t aggregate[kAggregateBytes] = {};
    uint16_t auSizes[kMaxAggregateFrames] = {};
    uint8_t coded[kSenderBufferSamples] = {};
    int32_t work[kSenderBufferSamples] = {};
    ResamplerState resampler{};
    int32_t input[kSenderBufferSamples] = {};
    int32_t pendingFrames = 0;
    // Taken in one step per packet, also by the GUI thread's stop packet.
    std::atomic<int32_t> packetCount{0};
    std::atomic<uint32_t> timestamp{0};
    int32_t repeatIndex = 0;
    uint8_t repeatRing[kRepeatSlots][kPacketBytes] = {};
    int32_t repeatLength[kRepeatSlots] = {};
    uint8_t packet[kPacketBytes] = {};
    int32_t packetLength = 0;
    uint32_t randomState = 1;   // dither and SSRC bytes; no lock, unlike rand()
};

// Counters read for the statistics.
struct SenderStats {
    int64_t packetsDropped = 0;   // payloads too large for a packet
};

struct RtpSender {
    LivelibConfig* config = nullptr;
    SenderSettings settings;
    SenderState state;
    SenderStats stats;
    // The coder of settings.activeCodec; its 16-bit scratch is state.work, its rounding the dither.
    CodecEncoder encoder;
    TimeSource clock;   // SSRC seeds; set before SenderSetup

    RtpReceiver* receiver = nullptr;
    // Set by the owner per protocol; none: the record's sendCallback.
    SenderOutputFn output = nullptr;
    void* outputContext = nullptr;
};

struct SenderQueue {
    std::unique_ptr<uint8_t[]> slots[kSenderQueueSlots];   // int32 samples, interleaved
    int slotBytes[kSenderQueueSlots] = {};
    SpscIndex index;   // in slots
    std::atomic<RtpSender*> sender{nullptr};
    std::atomic<bool> running{false};
    int sleepMs = 5;
    std::thread thread;
};

RtpSender* SenderCreate();
void SenderDestroy(RtpSender* sender);
int SenderSetup(RtpSender* sender, LivelibConfig* config);
void SenderRelease(RtpSender* sender);
// Encodes and sends one captured block of `frames` frames (converting its rate
// first when needed). The coded bytes are written over the block; returns their count.
int EncodeBlock(RtpSender* sender, int32_t* samples, int frames);
// The same for one codec frame (frameSize frames at the device rate), as the
// capture path hands it over.
inline int EncodeBlock(RtpSender* sender, int32_t* samples) {
    return EncodeBlock(sender, samples, sender ? sender->settings.frameSize : 0);
}
// Encodes one frame at the network rate and sends it; returns its coded length.
int EncodeFrame(RtpSender* sender, int32_t* samples);
// payloadType -1: the codec's own type.
void SendRtp(RtpSender* sender, const uint8_t* payload, int length, int samples, int payloadType);
void SendRtpStop(RtpSender* sender);
void SetSenderOption(RtpSender* sender, int key, int value);
void MakeSsrc(RtpSender* sender);
uint32_t Crc32(const uint8_t* bytes, int length);
// The one-byte payload header of payload type 22 (format, rate code, channels).
uint8_t PayloadHeader22(int codec, int rate, int channels);
// A sample rounded to 16 bits with dither from the low byte of `random`, saturated.
int16_t DitherTo16(uint32_t random, int32_t sample);
// Opus frame size for a packet time: the largest Opus frame that fits it.
int OpusFrameSizeFor(int rate, int ptimeMs);
inline uint16_t Swap16(uint16_t v) { return static_cast<uint16_t>((v << 8) | (v >> 8)); }
inline uint32_t Swap32(uint32_t v) { return __builtin_bswap32(v); }

bool SenderQueueInit(SenderQueue* queue);
void FreeSenderQueue(SenderQueue* queue);
// Copies one codec frame into the next slot; false (frame dropped) while the queue is full.
bool SenderQueuePush(SenderQueue* queue, const int32_t* samples, int sampleCount);
// The sender thread's work: encodes every frame waiting in the queue, in order, and
// returns how many. The thread calls it after each sleep; tests call it themselves.
int SenderQueueDrain(SenderQueue* queue);
bool StartSenderThread(SenderQueue* queue, RtpSender* sender, LivelibConfig* config);
void StopSenderThread(SenderQueue* queue);
