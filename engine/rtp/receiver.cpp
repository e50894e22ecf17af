#include "rtp/receiver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "catalogue/catalogue.h"
#include "config/livelib_config.h"
#include "log.h"
#include "rtp/decoder.h"
#include "util/clock.h"

namespace {

constexpr int kRtpMinHeader = 12;

// RFC 3550 A.1 MAX_DROPOUT: a jump further than this is a sender that started
// again, not a run of losses.
constexpr int kMaxDropout = 3000;
constexpr uint32_t kStunMagicCookie = 0x2112A442;   // RFC 5389 section 6
constexpr int kStunHeaderBytes = 20;

struct Guard {
    explicit Guard(ReceiverLock& l) : lock(l) { lock.lock(); }
    ~Guard() { lock.unlock(); }
    ReceiverLock& lock;
};

inline int Seq(int key) { return (key - 1) & 0xFFFF; }

// Whether sequence a is older than b in 16-bit circular order.
inline bool Older(int a, int b) {
    const int back = (b - a) & 0xFFFF;
    return back >= 1 && back <= 0x7FFF;
}

bool CarriesRtp(int protocol) { return protocol == 32 || (protocol >= 34 && protocol <= 44); }

void ClearHistory(RtpReceiver* r) { r->state.historyCount = 0; }

uint32_t ReadBe32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// RFC 5389: the first two bits 00 and the magic cookie at bytes 4-7 (ICE keep-alives).
bool IsStun(const uint8_t* d, int length) {
    return length >= kStunHeaderBytes && (d[0] & 0xC0) == 0 && ReadBe32(d + 4) == kStunMagicCookie;
}

// RFC 5761 section 4: with rtcp-mux, RTCP is told from RTP by the packet type
// 200-204 in the second byte (RTP keeps clear of payload types 72-76 for this).
bool IsRtcp(const uint8_t* d, int length) {
    return length >= 8 && (d[0] & 0xC0) == 0x80 && d[1] >= 200 && d[1] <= 204;
}

// Loss accounting for a packet about to play: every sequence number skipped since
// the last one played counts as lost, also across a resynchronisation (the pool
// ran dry while a packet was missing) that forgot the playing order.
void AccountPlayed(RtpReceiver* r, int seq, uint32_t ssrc) {
    if (r->state.playedValid && ssrc == r->state.playedSsrc) {
        const int gap = (seq - r->state.nextPlaySequence) & 0xFFFF;
        if (gap >= 1 && gap <= kMaxDropout) r->stats.lostPackets += gap;
    }
    r->state.playedValid = true;
    r->state.playedSsrc = ssrc;
    r->state.nextPlaySequence = (seq + 1) & 0xFFFF;
}

// Empties the pool. Packets thrown away are counted as flushed, not lost: the
// loss accounting moves past them and counts only the numbers missing among them.
void EmptyPool(RtpReceiver* r) {
    int flushed = 0;
    int ahead = 0;   // flushed packets of the playing stream, in order ahead of it
    int newestAhead = -1;
    for (int i = 0; i < kPoolSlots; ++i) {
        PacketSlot& s = r->pool[i];
        if (s.key > 0) {
            ++flushed;
            if (r->state.playedValid && s.ssrc == r->state.playedSsrc) {
                const int distance = (Seq(s.key) - r->state.nextPlaySequence) & 0xFFFF;
                if (distance <= kMaxDropout) {
                    ++ahead;
                    if (distance > newestAhead) newestAhead = distance;
                }
            }
        }
        s.key = 0;
        s.length = 0;
    }
    if (flushed == 0) return;
    r->stats.flushes += 1;
    r->stats.flushedPackets += flushed;
    if (newestAhead >= 0) {
        // Duplicates are never stored, so the keys ahead are distinct.
        r->stats.lostPackets += newestAhead + 1 - ahead;
        r->state.nextPlaySequence = (r->state.nextPlaySequence + newestAhead + 1) & 0xFFFF;
    }
}

// The slot TakeNextPacket would play next, or null.
PacketSlot* NextSlot(RtpReceiver* r) {
    PacketSlot* best = nullptr;
    for (int i = 0; i < kPoolSlots; ++i) {
        PacketSlot* s = &r->pool[i];
        if (s->key < 0) return s;
        if (s->key == 0) continue;
        if (!best || Older(Seq(s->key), Seq(best->key))) best = s;
    }
    return best;
}

int StoreDummies(RtpReceiver* r, int count) {
    int stored = 0;
    for (int i = 0; i < kPoolSlots && stored < count; ++i) {
        if (r->pool[i].key != 0) continue;
        r->pool[i].key = -2;
        r->pool[i].length = 0;
        ++stored;
    }
    return stored;
}

void ResetStatistics(RtpReceiver* r) {
    r->state.dynamicLatency = 0;
    r->state.packetsPerSecond = 20;
    r->state.startupFill = true;
    r->state.fillStartMs = -1;
    r->state.ranDry = r->state.fillLate = r->state.trimBurst = false;
    r->state.blockStart = r->state.dryFrame = -1;
    r->state.blockFrames = r->state.skipOwed = 0;
    r->state.blockPlayed = -1;
    r->state.warnResync = false;
    r->state.redetectPayload = true;
    r->state.decodeTarget = 3;
    r->state.poolTarget = 3;
    r->state.buffersInUse = 0;
    r->state.latencyCounter = 0;
    r->state.poolLow = r->state.poolHigh = -1;
    r->state.bufferMs = 50;
    r->state.bufferedTotal = 0;
    r->state.averageSamples = 1024;
    r->state.averageSet = false;
    r->state.concealPending = false;
    r->state.stateHold = false;
    r->state.stateTime = 0;
    r->state.peerPerMille = -1;
    r->state.peerLost = 0;
    r->state.peerRecord = 0;
    r->state.arrivalSeen = false;
    r->state.lastArrival = 0;
    r->state.peakJitter = -1;
    r->state.jitter = 0;
    r->state.jitterFine = 0;
    r->state.lastInterval = 0;
    r->stats = ReceiverCounters{};
    r->state.playedValid = false;
    r->state.nextPlaySequence = 0;
    r->state.playedSsrc = 0;
    r->state.undecodable = 0;
    r->state.vote = ReceiverState::FormatVote{};
    r->state.lastSequence = 0;
    r->state.currentSequence = -1;
    r->state.dupCount = r->state.dupCountdown = r->state.dupReport = r->state.dupSampleKey = 0;
    r->state.lossStart = 0;
    r->state.lastBlockFrames = 1024;
    r->state.consecutiveLoss = 0;
    r->state.resamplePending = 0;
    r->state.readyIndex.Reset();
    r->state.audioReady = false;
}

void ReadLatencySettings(RtpReceiver* r) {
    const LivelibConfig* c = r->config;
    const uint32_t jitter = static_cast<uint32_t>(c->jitter);
    r->settings.baseLatencyMs = static_cast<int>(jitter & 0xFFFF);
    r->settings.maxDynamicMs = static_cast<int>(jitter >> 16);
    r->settings.protocol = c->protocol;
    r->settings.outputChannels = c->outputChannels < 1 ? 1 : (c->outputChannels > 8 ? 8 : c->outputChannels);
    r->settings.outputRate = c->outputRate > 0 ? c->outputRate : 48000;
}

void SignalAudio(RtpReceiver* r) {
    if (r->config->audioReadyNotify) r->config->audioReadyNotify();
    else r->state.audioReady = true;
}

// Decodes the next packet into buffer index; true when samples came out.
bool DecodeIntoBuffer(RtpReceiver* r, int index) {
    DecodeBuffer* b = &r->buffers[index];
    const int frames = DecodeNext(r, b->samples, kDecodeBufferSamples);
    if (frames <= 0) return false;
    b->frames = frames;
    b->inUse.store(1, std::memory_order_release);
    return true;
}

int FirstFreeBuffer(RtpReceiver* r) {
    for (int i = 0; i < kDecodeBufferCount; ++i)
        if (!r->buffers[i].inUse.load(std::memory_order_acquire)) return i;
    return -1;
}

int CountInUse(RtpReceiver* r) {
    int n = 0;
    for (int i = 0; i < kDecodeBufferCount; ++i)
        if (r->buffers[i].inUse.load(std::memory_order_acquire)) ++n;
    return n;
}

void JitterEstimate(RtpReceiver* r) {
    const int64_t now = ReceiverNow(r);
    const int seq = r->state.currentSequence;
    if (!r->state.arrivalSeen) {
        r->state.arrivalSeen = true;
        r->state.peakJitter = -1;
        r->state.jitter = r->state.lastInterval = r->stats.sequenceErrors = 0;
        r->state.jitterFine = 0;
        r->state.peakTime = r->state.decayTime = now;
        r->state.lastSequence = seq;
        r->state.lastArrival = now;
        return;
    }
    if (seq == r->state.lastSequence) return;
    if (seq != ((r->state.lastSequence + 1) & 0xFFFF)) {
        r->stats.sequenceErrors += 1;
        LivelibLog(kLogDetail, "sequence error,new:%d - old:%d", seq, r->state.lastSequence);
        r->state.lastSequence = seq;
        r->state.peakTime = now;
        r->state.lastArrival = now;
        return;
    }
    r->state.lastSequence = seq;
    int64_t interval = now - r->state.lastArrival;
    if (interval < 0) interval = r->state.jitter;
    if (interval > 20000) interval = 20000;
    int d = static_cast<int>(interval) - r->state.lastInterval;
    if (d < 0) d = -d;
    r->state.lastInterval = static_cast<int>(interval);
    // Smoothed in 1/256 ms: in whole milliseconds the truncating step of 1/20
    // never brings an estimate below 20 ms back down.
    if (d > r->state.jitter) {
        r->state.jitter = d;
        r->state.jitterFine = d * 256;
    } else {
        r->state.jitterFine += (d * 256 - r->state.jitterFine) / 20;
        r->state.jitter = r->state.jitterFine / 256;
    }

    if (r->state.jitter > r->state.peakJitter) {
        r->state.peakJitter = r->state.jitter;
        r->state.peakTime = now;
    } else if (now - r->state.peakTime > 1000) {
        r->state.peakJitter = r->state.jitter;
    }

    const int before = r->state.dynamicLatency;
    const int t = (r->state.peakJitter - r->settings.baseLatencyMs) * 256;
    if (t > r->state.dynamicLatency) {
        r->state.dynamicLatency = t;
    } else if (now - r->state.decayTime >= 1000) {
        r->state.decayTime = now;
        r->state.dynamicLatency -= (r->state.dynamicLatency + 255) / 256;
    }
    if (r->state.dynamicLatency > r->settings.maxDynamicMs * 256)
        r->state.dynamicLatency = r->settings.maxDynamicMs * 256;
    if (r->state.dynamicLatency < 0) r->state.dynamicLatency = 0;
    if (r->state.dynamicLatency != before)
        LivelibLog(kLogDetail, "New dyn latency:%d", r->state.dynamicLatency);
    r->state.lastArrival = now;
}

// Protocol 37 identity packet: the peer's number and its message.
void TakeIdentity(RtpReceiver* r, const uint8_t* d, int length) {
    r->state.peerKind = 1;
    const uint32_t number = (static_cast<uint32_t>(d[8]) << 24) | (static_cast<uint32_t>(d[9]) << 16) |
                            (static_cast<uint32_t>(d[10]) << 8) | d[11];
    std::snprintf(r->state.peerText, 16, "%u", number);
    char* message = r->state.peerText + 16;
    const bool hasWord = length >= 16 && (d[12] | d[13] | d[14] | d[15]) != 0;
    if (length > 12 && hasWord) {
        int n = length - 12;
        if (n > 255) n = 255;
        std::memcpy(message, d + 12, n);
        message[n] = '\0';
    } else {
        std::memcpy(message, r->state.peerText, 16);
    }
}

// The start-up fill counts packets, and a sender that sends its packets in
// bursts ahead of their time (ffmpeg sends each input frame's packets at once)
// meets the count at the first burst: played from there, the stream has no
// cushion left when the next burst is late. The fill is therefore also held
// until the packets it holds would have come at the stream's pace (at most the
// fill's own length), less half a packet for a regular stream's jitter.
// Packets that continue a stream which ran dry are late, not early: held for
// their pace again, the gap would last a whole fill longer than their absence.
bool FillDue(RtpReceiver* r) {
    // On a known output grid a late fill goes from the playback path (LateFillOnGrid).
    if (r->state.fillLate) return r->state.blockStart < 0 || r->state.dryFrame < 0;
    if (r->state.fillStartMs < 0 || r->settings.outputRate <= 0) return true;
    int held = PoolCount(r);
    for (int i = 0; i < kDecodeBufferCount; ++i)
        if (r->state.fillMask & (1u << i)) ++held;
    const int fill = r->state.poolTarget + r->state.decodeTarget;
    const int64_t packets = (held < fill ? held : fill) - 1;
    const int64_t packetMs = static_cast<int64_t>(r->state.averageSamples) * 1000 / r->settings.outputRate;
    return ReceiverNow(r) - r->state.fillStartMs >= packets * packetMs - packetMs / 2;
}

// A late fill handed out in this output block plays from the start of the next.
// The trim after it can only take whole packets, so anywhere else on the packet
// grid that went on from where the output ran dry, the call would keep the odd
// part of a packet of its silence as latency: it waits for the block that starts
// nearest that grid.
bool LateFillOnGrid(RtpReceiver* r) {
    const int block = r->state.blockFrames;
    const int64_t packet = r->state.averageSamples;
    if (r->state.blockStart < 0 || r->state.dryFrame < 0 || packet <= 0) return true;
    const int64_t start = r->state.blockStart + block;
    const int64_t off = ((start - r->state.dryFrame) % packet + packet) % packet;
    return 2 * off <= block || 2 * (packet - off) < block;
}

void SkipOwed(RtpReceiver* r);

void HandOutFill(RtpReceiver* r) {
    // Late packets that continue the stream come as one burst once the sender or
    // the line is free again, and most of it after this fill. Played from there,
    // the call would keep the length of its silence as extra latency to its end.
    // Each arrival of the burst and the first one at the stream's pace after it
    // bring the pool back to its target, as the call started: just after an arrival.
    r->state.trimBurst = r->state.fillLate;
    r->state.trimLastMs = ReceiverNow(r);
    r->state.skipOwed = 0;
    if (r->state.fillLate && r->state.blockStart >= 0 && r->state.dryFrame >= 0 &&
        r->state.averageSamples > 0) {
        // On a known output grid the silence is known to the frame: it plays from
        // the next block, and as many packets as it lasted go, wherever the burst
        // leaves the pool's level (its jitter and what of the oldest buffer had
        // played would move a trim by the level by up to a packet).
        const int64_t packet = r->state.averageSamples;
        const int64_t start = r->state.blockStart + r->state.blockFrames;
        const int64_t silent = start - r->state.dryFrame;
        r->state.skipOwed = silent > 0 ? static_cast<int>((silent + packet / 2) / packet) : 0;
        r->state.trimBurst = false;
    }
    for (int i = 0; i < kDecodeBufferCount; ++i)
        if (r->state.fillMask & (1u << i)) ReadyRingPush(r, &r->buffers[i]);
    r->state.fillMask = 0;
    r->state.startupFill = false;
    r->state.fillStartMs = -1;
    SkipOwed(r);
    r->state.ranDry = r->state.fillLate = false;
    r->state.warnResync = false;
    r->state.redetectPayload = false;
    // The latency control starts over from the level this fill gives.
    r->state.latencyCounter = 0;
    r->state.poolLow = r->state.poolHigh = -1;
    SignalAudio(r);
}

// The packets of a late fill's silence (see HandOutFill), from the pool's
// oldest, as far as they are in.
void SkipOwed(RtpReceiver* r) {
    int skipped = 0;
    while (r->state.skipOwed > 0 && PoolCount(r) > 0 && TakeNextPacket(r, nullptr) != 0) {
        --r->state.skipOwed;
        ++skipped;
    }
    if (skipped > 0) {
        SetReceiveState(r, 3);
        LivelibLog(kLogDetail, "Skp buffs : %d", skipped);
    }
}

// A burst of late packets after a fill (see HandOutFill): the excess over the
// pool's target goes, oldest first, until a packet comes at the stream's pace.
void TrimBurst(RtpReceiver* r) {
    const int64_t now = ReceiverNow(r);
    const int64_t packetMs = static_cast<int64_t>(r->state.averageSamples) * 1000 / r->settings.outputRate;
    if (now - r->state.trimLastMs > packetMs / 2) r->state.trimBurst = false;
    r->state.trimLastMs = now;
    int skipped = 0;
    while (PoolCount(r) > r->state.poolTarget && TakeNextPacket(r, nullptr) > 0) ++skipped;
    if (skipped > 0) {
        SetReceiveState(r, 3);
        LivelibLog(kLogDetail, "Skp buffs : %d", skipped);
    }
}

}   // namespace

int64_t ReceiverNow(RtpReceiver* r) { return NowMs(r->time); }

void ReceiverSetTimeSource(RtpReceiver* r, TimeSource source) {
    r->time = source.nowMs ? source : TimeSource{};
}

void DecodeBuffersCreate(RtpReceiver* r) {
    if (!r->buffers.get()) r->buffers.reset(new (std::nothrow) DecodeBuffer[kDecodeBufferCount]);
    DecodeBuffersClear(r);
}

void DecodeBuffersClear(RtpReceiver* r) {
    if (!r->buffers.get()) return;
    for (int i = 0; i < kDecodeBufferCount; ++i) {
        r->buffers[i].inUse.store(0);
        r->buffers[i].frames = 0;
        std::memset(r->buffers[i].samples, 0, sizeof r->buffers[i].samples);
    }
    r->state.readyIndex.Reset();
    r->state.fillMask = 0;
}

void DecodeBuffersFree(RtpReceiver* r) { r->buffers.reset(); }

bool ReadyRingPush(RtpReceiver* r, DecodeBuffer* b) {
    uint32_t index = 0;
    const int32_t fill = r->state.readyIndex.WriteIndex(&index);
    // Writing into a full ring would overwrite a queued buffer unseen.
    if (fill < 0 || fill >= kDecodeBufferCount) return false;
    r->state.ready[index & (kDecodeBufferCount - 1)] = b;
    r->state.readyIndex.WriteUpdate(index + 1);
    return true;
}

int ReadyRingPopAll(RtpReceiver* r, DecodeBuffer** out) {
    uint32_t index = 0;
    const int32_t fill = r->state.readyIndex.ReadIndex(&index);
    const int n = fill < 0 ? 0 : (fill > kDecodeBufferCount ? kDecodeBufferCount : fill);
    for (int i = 0; i < n; ++i)
        out[i] = r->state.ready[(index + static_cast<uint32_t>(i)) & (kDecodeBufferCount - 1)];
    r->state.readyIndex.ReadUpdate(index + static_cast<uint32_t>(n));
    return n;
}

RtpReceiver* ReceiverCreate(LivelibConfig* config) {
    std::unique_ptr<RtpReceiver> owner(new (std::nothrow) RtpReceiver);
    if (!owner) return nullptr;
    RtpReceiver* r = owner.release();   // ReceiverDestroy owns it from here
    r->config = config;
    r->pool.reset(new (std::nothrow) PacketSlot[kPoolSlots]);
    r->resampleBuffer.reset(new (std::nothrow) int32_t[kReceiverBufferSamples]());
    r->history.reset(new (std::nothrow) int32_t[kReceiverBufferSamples]());
    r->scratch.reset(new (std::nothrow) int32_t[kDecodeBufferSamples]());
    r->converted.reset(new (std::nothrow) int32_t[kDecodeBufferSamples]());
    r->resampler.reset(new (std::nothrow) ResamplerState());
    DecodeBuffersCreate(r);
    if (!r->pool.get() || !r->resampleBuffer.get() || !r->history.get() || !r->scratch.get() ||
        !r->converted.get() || !r->resampler.get() || !r->buffers.get()) {
        ReceiverDestroy(r);
        return nullptr;
    }
    ReadLatencySettings(r);
    ResetStatistics(r);
    ResetReceiver(r);
    if (ConfigReceiveState(config) != 4) ConfigSetReceiveState(config, 1);
    return r;
}

void ReceiverDestroy(RtpReceiver* r) {
    if (!r) return;
    DecoderClose(r);
    DecodeBuffersFree(r);
    std::unique_ptr<RtpReceiver>{r};   // its buffers go with it
}

void ResetReceiver(RtpReceiver* r) {
    LivelibLog(kLogInfo, "ResetReceiver :%d", r->settings.protocol);
    EmptyPool(r);
    ClearHistory(r);
}

int ReceiverReset(RtpReceiver* r) {
    Guard guard(r->lock);
    DecoderClose(r);
    ResetStatistics(r);
    ReadLatencySettings(r);
    ResetReceiver(r);
    r->config->state.store(0);
    ConfigSetReceiveState(r->config, 1);
    std::memset(r->state.current, 0, sizeof r->state.current);
    DecodeBuffersClear(r);
    return 0;
}

int PoolCount(const RtpReceiver* r) {
    int n = 0;
    for (int i = 0; i < kPoolSlots; ++i)
        if (r->pool[i].key != 0) ++n;
    return n;
}

int CheckNewRTP(RtpReceiver* r, PacketSlot* slot) {
    int length = slot->length;
    uint8_t* d = slot->data;
    if (CarriesRtp(r->settings.protocol)) {
        if (length >= kSlotBytes) {
            LivelibLog(kLogInfo, "Error, recsize=%d,n=%d", length, static_cast<int>(slot - r->pool.get()));
            return kRcvTooLarge;
        }
        if ((d[0] & 0xC0) != 0x80) return kRcvNotRtp;
        if (d[0] & 0x20) {
            const int pad = d[length - 1];
            if (pad > length - kRtpMinHeader) return kRcvBadLength;
            length -= pad;
        }
        std::memcpy(r->state.lastSsrc, d + 8, 4);
        r->state.lastPayloadType = d[1] & 0x7F;
        int header = kRtpMinHeader + 4 * (d[0] & 0x0F);
        if (r->state.lastPayloadType == 14) header += 4;
        if (d[0] & 0x10) {
            const int e = kRtpMinHeader + 4 * (d[0] & 0x0F);
            if (e + 4 > length) return kRcvBadLength;
            const int words = (d[e + 2] << 8) | d[e + 3];
            const int extEnd = e + 4 + 4 * words;
            if (extEnd > length) return kRcvBadLength;
            const uint8_t a = d[e], b = d[e + 1];
            // The fields below sit at fixed places after a 12-byte header.
            if (a == 0x5A && b == 0x53 && extEnd >= e + 8) {
                r->state.peerLost = (d[e + 4] << 8) | d[e + 5];
                r->state.peerPerMille = (d[e + 6] << 8) | d[e + 7];
            } else if (a == 0x5A && b == 0x46) {
                int n = 4 * d[e + 3];
                if (n > 8) n = 8;
                if (n > words * 4) n = words * 4;
                std::memcpy(r->config->peerFeedback, d + e + 4, n);
            } else if (a == 0x5A && b == 0x52 && extEnd >= e + 8) {
                r->state.peerRecord = d[e + 7];
            } else if (a == 0x52 && b == 0x58 && extEnd >= e + 12) {
                r->state.peerLost = (d[e + 8] << 8) | d[e + 9];
                r->state.peerPerMille = (d[e + 10] << 8) | d[e + 11];
            }
            header += 4 + 4 * words;
        }
        if (header > length) return kRcvBadLength;
        length -= header;
        if (length >= kSlotBytes) return kRcvTooLarge;
        std::memmove(d, d + header, length);
        slot->length = length;
    }
    return kRcvStored;
}

int RcvUDP(RtpReceiver* r, const uint8_t* datagram, int length) {
    if (!r || !datagram) return kRcvRejected;
    if (length < kRtpMinHeader) return kRcvRejected;
    if (CarriesRtp(r->settings.protocol)) {
        // Not media: ICE keep-alives and multiplexed RTCP are counted and left alone,
        // they must not reset the pool as a malformed packet does.
        if (IsStun(datagram, length)) {
            r->stats.stunIgnored += 1;
            return kRcvStored;
        }
        if (IsRtcp(datagram, length)) {
            r->stats.rtcpIgnored += 1;
            return kRcvStored;
        }
    }
    if (r->settings.ssrcLock && std::memcmp(datagram + 8, &r->config->lastSsrc, 4) != 0)
        return kRcvOtherSource;
    if (r->settings.protocol == ProtoZenu) {
        if (datagram[1] == 97) {
            TakeIdentity(r, datagram, length);
            return kRcvStored;
        }
        if (datagram[1] == 22) return kRcvFormatPacket;
        r->state.peerKind = 2;
    }

    Guard guard(r->lock);
    PacketSlot* slot = nullptr;
    for (int i = 0; i < kPoolSlots; ++i)
        if (r->pool[i].key == 0) {
            slot = &r->pool[i];
            break;
        }
    if (!slot) slot = NextSlot(r);
    if (!slot) slot = &r->pool[0];
    slot->key = 0;
    slot->length = length;
    if (length < kSlotBytes) std::memcpy(slot->data, datagram, length);

    const bool rtp = CarriesRtp(r->settings.protocol);
    const int sequence = rtp && length >= 4 ? ((datagram[2] << 8) | datagram[3]) : 0;
    const int result = CheckNewRTP(r, slot);
    slot->payloadType = rtp ? r->state.lastPayloadType : -1;
    slot->ssrc = rtp ? ReadBe32(datagram + 8) : 0;
    if (result != kRcvStored) {
        LivelibLog(kLogInfo, "CheckNewRTP error:%d", result);
        slot->length = 0;
        ResetReceiver(r);
        return result;
    }

    bool duplicate = false;
    if (rtp) {
        r->state.currentSequence = sequence;
        const int key = sequence + 1;
        for (int i = 0; i < kPoolSlots; ++i)
            if (r->pool[i].key == key) {
                duplicate = true;
                break;
            }
        if (duplicate) {
            r->state.currentSequence = -1;
            r->stats.dupTotal += 1;
            if (key == r->state.dupSampleKey) r->state.dupCount += 1;
        } else {
            r->state.dupCountdown -= 1;
            if (r->state.dupCountdown <= 0) {
                r->state.dupReport = r->state.dupCount;
                r->state.dupCountdown = r->state.dupCount * r->state.packetsPerSecond * 2;
                r->state.dupSampleKey = key;
                r->state.dupCount = 0;
            }
            slot->key = key;
        }
    } else {
        r->state.runningKey = (r->state.runningKey + 1) % 65535;
        slot->key = r->state.runningKey + 1;
    }
    if (r->state.startupFill || r->state.warnResync) WomDoneMsg(r);
    else if (r->state.trimBurst && !duplicate) TrimBurst(r);
    else if (r->state.skipOwed > 0 && !duplicate) SkipOwed(r);
    std::memcpy(&r->config->lastSsrc, r->state.lastSsrc, 4);

    LivelibLog(kLogDetail, "RcvUDP,RTPpl=%d,size=%d,seq=%d,payloadsize=%d", r->state.lastPayloadType, length,
               sequence, slot->length);
    if (slot->length == 0 && !duplicate) return kRcvEmptyPayload;
    if (rtp && !duplicate) JitterEstimate(r);
    return kRcvStored;
}

int TakeNextPacket(RtpReceiver* r, uint8_t* destination) {
    for (;;) {
        PacketSlot* s = NextSlot(r);
        if (!s) return 0;
        if (s->key < 0) {
            s->key = 0;
            return -2;
        }
        const int seq = Seq(s->key);
        bool consecutive = r->state.historyCount >= 5;
        for (int i = 1; consecutive && i < 5; ++i)
            if (r->state.sequenceHistory[i] != ((r->state.sequenceHistory[i - 1] + 1) & 0xFFFF))
                consecutive = false;
        const int last = r->state.historyCount > 0 ? r->state.sequenceHistory[4] : 0;
        const int expected = (last + 1) & 0xFFFF;
        if (consecutive && r->state.playedValid && s->ssrc != r->state.playedSsrc) {
            // Another source's packet while a stream plays: its numbers say nothing
            // about the playing stream. Kept, it would head the pool whenever the
            // stream's next packet is not in yet and count as losses each time.
            r->stats.strayPackets += 1;
            s->key = 0;
            continue;
        }
        if (consecutive && seq != expected) {
            const int ahead = (seq - expected) & 0xFFFF;
            if (ahead >= 1 && ahead <= 0x8000) {
                // A loss: the packet waits for the next call.
                for (int i = 0; i < 4; ++i) r->state.sequenceHistory[i] = r->state.sequenceHistory[i + 1];
                r->state.sequenceHistory[4] = expected;
                AccountPlayed(r, expected, s->ssrc);
                r->stats.lostPackets += 1;
                return -1;
            }
            // Late (or absurdly far ahead): drop and look at the next one.
            r->stats.latePackets += 1;
            s->key = 0;
            continue;
        }
        for (int i = 0; i < 4; ++i) r->state.sequenceHistory[i] = r->state.sequenceHistory[i + 1];
        r->state.sequenceHistory[4] = seq;
        if (r->state.historyCount < 5) r->state.historyCount += 1;
        if (CarriesRtp(r->settings.protocol)) AccountPlayed(r, seq, s->ssrc);
        int length = s->length;
        if (length > kSlotBytes) {
            LivelibLog(kLogInfo, "Error, RecMsg size=%d", length);
            length = kSlotBytes;
        }
        if (destination && length > 0) std::memcpy(destination, s->data, length);
        r->state.playPayloadType = s->payloadType;
        r->state.playSequence = seq;
        r->state.playSsrc = s->ssrc;
        s->key = 0;
        return length;
    }
}

void WomDoneMsg(RtpReceiver* r) {
    LivelibLog(kLogDetail, "WomDoneMsg");
    if (r->state.startupFill) {
        if (r->state.fillStartMs < 0) {
            r->state.fillStartMs = ReceiverNow(r);
            const PacketSlot* first = NextSlot(r);
            r->state.fillLate = r->state.ranDry && first && first->key > 0 && r->state.playedValid &&
                                first->ssrc == r->state.playedSsrc &&
                                Seq(first->key) == r->state.nextPlaySequence;
        }
        const int pooled = PoolCount(r);
        // A format is only adopted once several packets agree on it: wait for them.
        const int needed = r->state.redetectPayload && r->state.poolTarget < kFormatAgreement
                               ? kFormatAgreement
                               : r->state.poolTarget;
        if (pooled < needed) {
            SetReceiveState(r, 3);
            LivelibLog(kLogDetail, "Bufferlatency not met yet,have %d UDP buffers available for decoding",
                       pooled);
            return;
        }
        int inUse = CountInUse(r);
        const int target = r->state.poolTarget;
        // A late fill waiting for its block keeps the rest in the pool, where the
        // trim after it sees the excess.
        const int index = r->state.fillLate && inUse >= r->state.decodeTarget ? -1 : FirstFreeBuffer(r);
        if (index >= 0) {
            LivelibLog(kLogDetail, "Decoding WomDoneMsg.LoadUdp=%d", pooled);
            if (DecodeIntoBuffer(r, index)) {
                ++inUse;
                r->state.fillMask |= 1u << index;
            }
        }
        // Only what this fill decoded is ours to free or hand out: after a
        // burst of losses the audio path may still be playing older buffers.
        if (r->state.poolTarget < target) {
            for (int i = 0; i < kDecodeBufferCount; ++i)
                if (r->state.fillMask & (1u << i)) {
                    r->buffers[i].inUse.store(0);
                    --inUse;
                }
            r->state.fillMask = 0;
            while (PoolCount(r) > r->state.poolTarget) {
                SetReceiveState(r, 3);
                if (TakeNextPacket(r, nullptr) == 0) break;
            }
        }
        if (inUse >= r->state.decodeTarget && FillDue(r)) HandOutFill(r);
        return;
    }
    if (r->state.warnResync) {
        int decoded = 0;
        while (PoolCount(r) > 0 && decoded < r->state.decodeTarget) {
            const int index = FirstFreeBuffer(r);
            if (index < 0) break;
            if (DecodeIntoBuffer(r, index)) {
                ReadyRingPush(r, &r->buffers[index]);
                ++decoded;
            } else if (PoolCount(r) == 0) {
                break;
            }
        }
        LivelibLog(kLogDetail, "WomDoneMsg,SendAudioAlarm");
        SignalAudio(r);
        r->state.warnResync = false;
    }
}

int SendAudio(RtpReceiver* r, DecodeBuffer** out) {
    Guard guard(r->lock);
    const int64_t now = ReceiverNow(r);
    // Back to normal once a held state has had its time, or when audio flows: an
    // underrun the playback path just reported (1) stays until blocks come again.
    const bool released = r->state.stateHold && now - r->state.stateTime > 499;
    if (released) {
        r->state.stateHold = false;
        r->state.lossStart = 0;
    }
    r->state.buffersInUse = CountInUse(r);
    if (!r->state.startupFill) {
        // Bounded: every pass decodes a packet, conceals or empties the pool.
        for (int guardCount = 0; r->state.buffersInUse < r->state.decodeTarget && PoolCount(r) > 0 &&
                                 guardCount < 4 * kDecodeBufferCount;
             ++guardCount) {
            const int index = FirstFreeBuffer(r);
            if (index < 0) break;
            if (DecodeIntoBuffer(r, index)) {
                ReadyRingPush(r, &r->buffers[index]);
                r->state.buffersInUse += 1;
            }
            if (r->state.startupFill) break;   // the decoder asked for a new fill
        }
    }
    const int pooled = PoolCount(r);
    r->state.bufferedTotal = pooled + r->state.buffersInUse;
    const int count = ReadyRingPopAll(r, out);
    if (!r->state.stateHold && (released || count > 0)) ConfigSetReceiveState(r->config, 0);

    if (!r->state.redetectPayload && !r->state.startupFill) {
        const int d = pooled;
        // The pool's lowest and highest level since the counting began: a sender
        // that sends in bursts (ffmpeg: a 128 ms frame's packets at once) swings the
        // level by a burst's packets, and only the low point is cushion to spare.
        // Skipping by the level just after a burst would empty the pool before the next.
        ReceiverState& st = r->state;
        st.poolLow = st.poolLow < 0 || d < st.poolLow ? d : st.poolLow;
        st.poolHigh = d > st.poolHigh ? d : st.poolHigh;
        if (st.latencyCounter > 2 * st.packetsPerSecond) {
            SetReceiveState(r, 3);
            if (st.poolLow > st.poolTarget) {
                const int diff = st.poolLow - st.poolTarget;
                st.latencyCounter = 0;
                st.poolLow = st.poolHigh = -1;
                LivelibLog(kLogDetail, "Skp buffs : %d", diff);
                for (int i = 0; i < diff; ++i)
                    if (TakeNextPacket(r, nullptr) == 0) break;
            } else if (st.poolHigh < st.poolTarget) {
                const int diff = st.poolTarget - st.poolHigh;
                st.latencyCounter = 0;
                st.poolLow = st.poolHigh = -1;
                LivelibLog(kLogDetail, "add dummy buffs: %d", diff);
                StoreDummies(r, diff);
            } else {
                // The level swings across the target: nothing to correct. Counting on
                // from here would keep a low point of long ago, and a later excess
                // (a burst after a stall) would never be skipped.
                st.latencyCounter = 0;
                st.poolLow = st.poolHigh = -1;
            }
        } else {
            int distance = d - st.poolTarget;
            if (distance < 0) distance = -distance;
            if (distance < st.packetsPerSecond / 64 + 2) {
                st.latencyCounter = 0;
                st.poolLow = st.poolHigh = -1;
            } else {
                st.latencyCounter += count;
                LivelibLog(kLogDetail, "Latency counter: %d", st.latencyCounter);
            }
        }
    }
    if (!r->state.startupFill) {
        if (r->state.buffersInUse == 1) {
            LivelibLog(kLogDetail, "warn resync");
            r->state.warnResync = true;
        } else if (r->state.buffersInUse == 0) {
            LivelibLog(kLogDetail, "Resync");
            EmptyPool(r);
            ClearHistory(r);
            r->state.startupFill = true;
            r->state.ranDry = true;
            r->state.skipOwed = 0;
            // Where the played stream ended: where this block fell short, else at its end.
            if (r->state.blockStart >= 0)
                r->state.dryFrame = r->state.blockStart +
                                    (r->state.blockPlayed >= 0 ? r->state.blockPlayed : r->state.blockFrames);
        }
    }
    return count;
}

void ReceiverOutputBlock(RtpReceiver* r, int64_t startFrame, int frames) {
    if (!r) return;
    Guard guard(r->lock);
    r->state.blockStart = startFrame;
    r->state.blockFrames = frames;
    r->state.blockPlayed = -1;
}

void ReceiverIdle(RtpReceiver* r, int playedFrames) {
    if (!r) return;
    Guard guard(r->lock);
    // The worker sets the receive state too: the hold and loss times are under the lock.
    SetReceiveState(r, 1);
    if (playedFrames >= 0) r->state.blockPlayed = playedFrames;
    if (!r->state.startupFill || r->state.fillMask == 0 || CountInUse(r) < r->state.decodeTarget) return;
    if (r->state.fillLate ? LateFillOnGrid(r) : FillDue(r)) HandOutFill(r);
}

void SetReceiveState(RtpReceiver* r, int s) {
    LivelibConfig* c = r->config;
    const int current = ConfigReceiveState(c);
    if (s == 1 && current == 4) return;
    const int64_t now = ReceiverNow(r);
    if (r->state.stateHold) {
        if (s == 0 && now - r->state.stateTime < 500) return;
        if (s == 2) {
            if (r->state.lossStart == 0) r->state.lossStart = now ? now : 1;
            if (now - r->state.lossStart > 500) s = 6;
        }
    }
    ConfigSetReceiveState(c, s);
    if (s == 2 || s == 3 || s == 6) {
        r->state.stateHold = true;
        r->state.stateTime = now;
        if (s == 2 && r->state.lossStart == 0) r->state.lossStart = now ? now : 1;
    } else {
        r->state.stateHold = false;
        r->state.lossStart = 0;
    }
}

void SetReceiverOption(RtpReceiver* r, int key, int value) {
    switch (key) {
    case OptNoDataTimeout: r->settings.noDataTimeout = value; break;
    case OptSsrcLock: r->settings.ssrcLock = value; break;
    case OptReceiverLatency: {
        Guard guard(r->lock);
        r->settings.latency = value;
        r->state.latencyCounter = 2 * r->state.packetsPerSecond;
        r->state.poolLow = r->state.poolHigh = -1;   // the next correction goes by the level then
        const int base = static_cast<int>(static_cast<uint32_t>(value) & 0xFFFF);
        if (r->state.runningCodec >= 0 && base > r->settings.baseLatencyMs)
            StoreDummies(r, (base - r->settings.baseLatencyMs) * r->state.packetsPerSecond / 1000);
        r->settings.baseLatencyMs = base;
        r->settings.maxDynamicMs = static_cast<int>(static_cast<uint32_t>(value) >> 16);
        break;
    }
    default: break;
    }
}

void ReceiverCountBytes(RtpReceiver* r, const uint8_t* datagram, int length) {
    if (!datagram || length < kRtpMinHeader) return;
    const int64_t now = ReceiverNow(r);
    if (r->state.countStartMs < 0) r->state.countStartMs = now;
    r->state.countedBytes += length;
    r->state.secondStreamTimestamp = (static_cast<uint32_t>(datagram[4]) << 24) |
                                     (static_cast<uint32_t>(datagram[5]) << 16) |
                                     (static_cast<uint32_t>(datagram[6]) << 8) | datagram[7];
    if (now - r->state.countStartMs > 1000) {
        r->config->secondStreamKbps = static_cast<int>(r->state.countedBytes * 8 / 1000);
        r->state.countedBytes = 0;
        r->state.countStartMs = now;
    }
}

void ReceiverGetStatistics(RtpReceiver* r, PeerReport* peer, NetStatistics* stats) {
    if (peer) {
        peer->jitter = r->state.peerPerMille;
        peer->lostPackets = r->state.peerLost;
    }
    if (stats) {
        stats->jitterPercent = r->state.bufferMs ? r->state.peakJitter * 100 / r->state.bufferMs : 0;
        stats->sequenceErrors = r->stats.sequenceErrors;
        stats->bufferMs = r->state.bufferMs;
        stats->duplicates = r->state.dupReport;
        stats->packetsPerSecond = r->state.packetsPerSecond;
        stats->buffersInUse = r->state.bufferedTotal;
        stats->lostPackets = r->stats.lostPackets;
        stats->latencyMs = r->settings.baseLatencyMs + r->state.dynamicLatency / 256;
        stats->peerRecord = r->state.peerRecord;
        stats->stunIgnored = r->stats.stunIgnored;
        stats->rtcpIgnored = r->stats.rtcpIgnored;
        stats->flushes = r->stats.flushes;
        stats->flushedPackets = r->stats.flushedPackets;
    }
}

void ReceiverPeerStatistics(const RtpReceiver* r, int* lost, int* perMille) {
    *lost = 0;
    int p = 0;
    if (r) {
        // The sender's thread: a reset or the worker may be changing these.
        Guard guard(r->lock);
        *lost = r->stats.lostPackets;
        if (r->state.bufferMs > 0 && r->state.peakJitter > 0)
            p = r->state.peakJitter * 100 / r->state.bufferMs;
    }
    int m = 10 * p;
    if (m > 1000) m = 1000;
    *perMille = m;
}

bool ReceiverPeerSentStatistics(const RtpReceiver* r) { return r && r->state.peerPerMille >= 0; }
