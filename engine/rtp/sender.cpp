/*
 * Codes blocks of captured 32-bit samples and sends them as RTP packets or as bare coded frames.
 * Blocks pushed into the queue are drained by the sender thread into EncodeBlock, which converts
 * the rate where needed; EncodeFrame then codes a frame and SendCoded picks the way out by
 * protocol. On the RTP way, SendRtp may gather several frames before PackAndSend adds the headers.
 * SenderSetup comes before encoding and must not overlap it, because it rewrites settings, buffers
 * and counters without a lock. Packet count and time stamp are atomic, since the stop packet may
 * be built on another thread.
 */
#include "rtp/sender.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <new>

#include "catalogue/catalogue.h"
#include "codecs/codec_adapters.h"
#include "codecs/codec_table.h"
#include "config/livelib_config.h"
#include "log.h"
#include "rtp/receiver.h"
#include "util/byte_order.h"

namespace {

uint32_t NextRandom(RtpSender* s) {
    // xorshift32: the sender thread must not take the C library's lock.
    uint32_t x = s->state.randomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Zero maps to itself under these shifts and would end the sequence, so a fixed nonzero value
    // takes its place.
    s->state.randomState = x ? x : 0x2545F491u;
    return s->state.randomState;
}

inline int16_t Dither16(RtpSender* s, int32_t sample) { return DitherTo16(NextRandom(s), sample); }

}   // namespace

int OpusFrameSizeFor(int rate, int ptimeMs) { return CodecOpusFrame(rate, ptimeMs); }

namespace {

// 48000 has no case of its own: it shares code 1 with every rate not listed.
int RateCode(int rate) {
    switch (rate) {
    case 44100: return 0;
    case 88200: return 2;
    case 96000: return 3;
    case 176400: return 4;
    case 192000: return 5;
    case 384000: return 6;
    default: return 1;
    }
}

}   // namespace

// Bits 7-6 hold the format, bits 5-3 the rate code and bits 2-0 the channel code. Stereo L16 at
// 48000 Hz gives 3 << 6 | 1 << 3 | 1 = 0xC9.
uint8_t PayloadHeader22(int codec, int rate, int channels) {
    int format = 0;
    if (codec == CodecXdpc24 || codec == CodecXdpc24Surround) format = 1;
    else if (IsL24(codec)) format = 2;
    else if (IsL16(codec)) format = 3;
    int c = channels - 1;
    // The surround codecs count from two channels instead of one, so six channels become code 4.
    if (codec == CodecL16Surround || codec == CodecXdpc24Surround || codec == CodecL24Surround)
        c = channels - 2;
    if (codec == CodecXdpcVoice) c = 2;
    return static_cast<uint8_t>((format << 6) | (RateCode(rate) << 3) | (c & 7));
}

int16_t DitherTo16(uint32_t random, int32_t sample) {
    const int64_t r = random & 0xFF;
    // The dither adds up to 255 * 512 = 130560 and the rounding 0x8000, which can pass the 32-bit
    // range, hence the 64-bit sum. A sample of 0x7FFFFFFF with r = 0 comes out as 32768 and is
    // clamped to 32767.
    int64_t v = (r * 512 + static_cast<int64_t>(sample) + 0x8000) >> 16;
    if (v > 32767) v = 32767;   // near positive full scale the rounding would wrap
    if (v < -32768) v = -32768;
    return static_cast<int16_t>(v);
}

namespace {

// The sender's reduction to 16 bits ahead of MP2 and AAC: rounding with dither.
int16_t SenderTo16(void* user, int32_t sample) { return Dither16(static_cast<RtpSender*>(user), sample); }

// Length 0 marks a slot as empty, and PackAndSend sends nothing from such a slot, so the old
// packet bytes can stay.
void ClearRepeatRing(RtpSender* s) {
    s->state.repeatIndex = 0;
    for (int i = 0; i < kRepeatSlots; ++i) s->state.repeatLength[i] = 0;
}

// Turns the delay into a number of packets, rounded to the nearest: 100 ms at 41 packets per
// second is (4100 + 500) / 1000 = 4 slots. Zero slots turn repetition off. The ring is emptied
// because packets stored under another slot count would come out at the wrong distance.
void RecomputeRepeat(RtpSender* s) {
    int slots = (s->settings.repeatDelayMs * s->settings.packetsPerSecond + 500) / 1000;
    if (slots > kRepeatSlots) slots = kRepeatSlots;
    if (slots < 0) slots = 0;
    s->settings.repeatSlots = slots;
    ClearRepeatRing(s);
}

int CompatModeFromCompatCodec(int compatCodec) {
    switch (compatCodec) {
    case 0: return 2;
    case 1: return 11;
    case 2: return 0;
    case 3: return 12;
    default: return 2;
    }
}

// Fills one of the two records that compatibility mode sends as RTP header extensions. The first
// describes the compatCodec settings, the second the main codec settings; the fields written with
// PutLe16 are little-endian, unlike the RTP header around them.
void BuildCompatRecord(uint8_t* r, bool second, const LivelibConfig* c) {
    std::memset(r, 0, kCompatRecordBytes);
    r[0] = 0x00;
    r[1] = 0x45;
    r[2] = 0x00;
    // An RTP extension gives its length in 32-bit words after the first four bytes: 9 * 4 + 4 =
    // 40, which has to match kCompatRecordBytes.
    r[3] = 0x09;
    PutLe16(r + 4, 1);
    PutLe16(r + 6, second ? 0 : 1);
    const int modeA = CompatModeFromCompatCodec(c->compatCodec);
    int mode = modeA;
    // Codecs 3, 4 and 5 share mode 0; a codec without a case falls back to the mode of the first
    // record.
    if (second) {
        switch (c->codec) {
        case 0: mode = 2; break;
        case 1: mode = 11; break;
        case 2: mode = 12; break;
        case 3:
        case 4:
        case 5: mode = 0; break;
        default: mode = modeA; break;
        }
    }
    PutLe16(r + 8, static_cast<uint32_t>(mode));
    PutLe16(r + 10, 48000);
    PutLe16(r + 12, 0);
    const uint32_t rate = static_cast<uint32_t>(second ? c->bitrate : c->compatBitrate);
    // The bit rate is split over two 16-bit fields, low half first: 128000 is 0x1F400, so 0xF400
    // and then 1.
    PutLe16(r + 14, rate & 0xFFFF);
    PutLe16(r + 16, rate >> 16);
    r[18] = second ? (c->channels == 2 ? 0 : 3) : 3;
    r[19] = 0x10;
    r[20] = 1;
    r[21] = 0;
    const uint8_t flagA = c->compatCodec == 0 ? 1 : 0;
    r[22] = second ? (c->codec == 0 ? 1 : (c->codec == 1 ? 0 : flagA)) : flagA;
    r[23] = second ? 0 : 1;
}

// The output function wins over the record's sendCallback. With neither set the bytes are dropped
// silently.
void Output(RtpSender* s, const uint8_t* bytes, int length) {
    if (s->output) {
        s->output(s->outputContext, bytes, length);
    } else if (s->config && s->config->sendCallback) {
        s->config->sendCallback(bytes, length);
    }
}

// In SRT receive mode nothing leaves here, though PackAndSend has by then already advanced the
// sequence number and time stamp.
void DeliverPacket(RtpSender* s, const uint8_t* packet, int length) {
    if (s->settings.protocol == ProtoSrtReceive) return;
    Output(s, packet, length);
}

// Writes 8 bytes: a two-byte mark, the extension length of one 32-bit word, then the two figures.
// Each is cut to its low 16 bits, so a loss of 70000 would be written as 4464.
void WriteStatsExtension(RtpSender* s, uint8_t* p) {
    int lost = 0, perMille = 0;
    ReceiverPeerStatistics(s->receiver, &lost, &perMille);
    p[0] = 0x5A;
    p[1] = 0x53;
    Put16(p + 2, 1);
    Put16(p + 4, static_cast<uint32_t>(lost) & 0xFFFF);
    Put16(p + 6, static_cast<uint32_t>(perMille) & 0xFFFF);
}

// Numbering starts at 0, so packets 0, 8, 16 and so on qualify. Mode 1 sends whenever there is a
// receiver; mode 2 waits until the peer has sent statistics itself.
bool StatsDue(RtpSender* s, int count) {
    if (count % 8 != 0 || !s->receiver) return false;
    if (s->settings.statsMode == 1) return true;
    return s->settings.statsMode == 2 && ReceiverPeerSentStatistics(s->receiver);
}

// Packs one payload into the packet buffer and sends it.
// `p` is the packet buffer: the sender's own, or the caller's for the stop packet,
// which the GUI thread sends while the sender thread may be packing.
void PackAndSend(RtpSender* s, uint8_t* p, bool repeat, const uint8_t* payload, int length, int samples,
                 int payloadType, const uint8_t* auSection, int auSectionLength) {
    // This check comes before the sequence number is taken, so a dropped payload leaves no gap
    // that the far end would count as loss.
    if (length + auSectionLength > kMaxPayloadBytes) {
        ++s->stats.packetsDropped;
        LivelibLog(kLogInfo, "payload of %d bytes does not fit a packet: dropped", length);
        return;
    }
    const int codec = s->settings.activeCodec;
    int pt = payloadType;
    // In SIP without a negotiated type linear PCM goes as 97, the rest as their own type.
    if (pt < 0)
        pt = s->settings.sipFamily && IsLinearPcm(codec)
                 ? PtDynamicDefault
                 : CodecDefaultPayloadType(codec, s->settings.networkRate, s->settings.channels,
                                           s->settings.compatMode);
    const int64_t increment = CodecTimestampIncrement(codec, pt, samples);

    // Each packet takes its sequence number and time stamp in one step, so that
    // packets built on two threads never share them.
    const int count = s->state.packetCount.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the value before the addition: the packet is stamped with its own start,
    // and its samples move the stamp of the next one. Relaxed order is enough, as no other data is
    // published through these counters.
    const uint32_t stamp =
        s->state.timestamp.fetch_add(static_cast<uint32_t>(increment), std::memory_order_relaxed);
    // The count starts at 0 after set-up, so this marks the second packet of the stream.
    bool marker = count == 1;
    if (s->settings.sipFamily && IsAacCodec(codec)) marker = true;
    // On the own protocol an unmarked payload type 22 is the rendezvous server's
    // control packet, which receivers drop: XDPC audio there carries the marker.
    if (s->settings.protocol == ProtoZenu) marker = true;

    // 0x80 is RTP version 2 without padding, extension or contributing sources. The extension bit
    // 0x10 is added below only when an extension is really written.
    p[0] = 0x80;
    p[1] = static_cast<uint8_t>((marker ? 0x80 : 0) | (pt & 0x7F));
    Put16(p + 2, static_cast<uint32_t>(count) & 0xFFFF);
    Put32(p + 4, stamp);
    std::memcpy(p + 8, s->settings.ssrc, 4);
    int at = kRtpHeaderBytes;

    if (s->settings.compatMode) {
        // Each record travels once, in the packets numbered 2 and 3. Compatibility mode never
        // sends the statistics extension, since an RTP header has room for one extension only.
        if (count == 2 || count == 3) {
            p[0] |= 0x10;
            std::memcpy(p + at, count == 2 ? s->settings.compatA : s->settings.compatB, kCompatRecordBytes);
            at += kCompatRecordBytes;
        }
    } else if (StatsDue(s, count)) {
        p[0] |= 0x10;
        WriteStatsExtension(s, p + at);
        at += 8;
    }

    if (pt == PtMpegAudio) {
        std::memset(p + at, 0, 4);
        at += 4;
    } else if (pt == PtLinearOrXdpc) {
        p[at++] = PayloadHeader22(codec, s->settings.networkRate, s->settings.channels);
    } else if (pt == PtOpus) {
        const LivelibConfig* c = s->config;
        // The header byte counts the bit rate in steps of 4000 bit/s, so 128000 becomes 32.
        p[at++] = static_cast<uint8_t>((c ? c->bitrate : 0) / 4000);
    }
    if (auSection) {
        std::memcpy(p + at, auSection, auSectionLength);
        at += auSectionLength;
    }
    if (length > 0) std::memcpy(p + at, payload, length);
    at += length;
    // Only the sender's own buffer updates this length. The stop packet is built in another
    // buffer, possibly on another thread, and must leave the field alone.
    if (p == s->state.packet) s->state.packetLength = at - kRtpHeaderBytes;

    if (repeat && s->settings.repeatSlots > 0) {
        // The top byte of the time stamp is given up for repeat data, leaving 24 bits of time.
        // Bits 7-2 hold the delay in 20 ms steps: 100 ms gives 5 << 2 = 0x14. The mask keeps six
        // bits, so the largest delay it can express is 1260 ms.
        p[4] = static_cast<uint8_t>(((s->settings.repeatDelayMs / 20) & 63) << 2);
        DeliverPacket(s, p, at);
        // The slot holds the packet sent repeatSlots packets ago. It has to go out before the new
        // one overwrites it; with 4 slots, packet 10 is repeated right after packet 14.
        const int slot = s->state.repeatIndex;
        if (s->state.repeatLength[slot] > 0)
            DeliverPacket(s, s->state.repeatRing[slot], s->state.repeatLength[slot]);
        // Bit 0 tells a repeat from the original, so it is set only after the original has gone
        // out and before the copy is stored.
        p[4] |= 1;
        std::memcpy(s->state.repeatRing[slot], p, at);
        s->state.repeatLength[slot] = at;
        s->state.repeatIndex = (slot + 1) % s->settings.repeatSlots;
    } else {
        DeliverPacket(s, p, at);
    }
}

bool HeFamilySip(const RtpSender* s) {
    return s->settings.sipFamily &&
           (s->settings.activeCodec == CodecAacHe || s->settings.activeCodec == CodecAacHeV2);
}

// Sends what SendRtp has gathered as one packet. For HE-AAC in SIP it puts a shared header section
// in front: its length in bits, then 16 bits per frame with the size shifted left by 3. Frames of
// 200 and 180 bytes give 0x0020, 0x0640, 0x05A0.
void FlushAggregate(RtpSender* s, int payloadType) {
    if (s->state.aggregateCount == 0) return;
    if (HeFamilySip(s)) {
        uint8_t section[2 + 2 * kMaxAggregateFrames];
        Put16(section, static_cast<uint32_t>(16 * s->state.aggregateCount));
        for (int i = 0; i < s->state.aggregateCount; ++i)
            Put16(section + 2 + 2 * i, static_cast<uint32_t>(s->state.auSizes[i]) << 3);
        PackAndSend(s, s->state.packet, true, s->state.aggregate, s->state.aggregateLength,
                    s->state.aggregateSamples, payloadType, section, 2 + 2 * s->state.aggregateCount);
    } else {
        PackAndSend(s, s->state.packet, true, s->state.aggregate, s->state.aggregateLength,
                    s->state.aggregateSamples, payloadType, nullptr, 0);
    }
    // The counters are cleared even if PackAndSend dropped the packet, so the next frame starts at
    // the front of the buffer.
    s->state.aggregateCount = s->state.aggregateLength = s->state.aggregateSamples = 0;
}

// RTP protocols use the codec's own payload type, SIP the negotiated one, and UDP and stream
// servers get the coded bytes without any header. Other protocols send nothing. An empty result is
// skipped, so it uses up no sequence number.
void SendCoded(RtpSender* s, const uint8_t* coded, int length, int samples) {
    if (length <= 0) return;
    const int protocol = s->settings.protocol;
    if (IsRtpProtocol(protocol)) {
        SendRtp(s, coded, length, samples, -1);
    } else if (IsSipProtocol(protocol)) {
        SendRtp(s, coded, length, samples, s->settings.sendPayloadType.load(std::memory_order_relaxed));
    } else if (protocol == ProtoUdp || IsStreamServerProtocol(protocol)) {
        Output(s, coded, length);
    }
}

}   // namespace

RtpSender* SenderCreate() {
    std::unique_ptr<RtpSender> owner(new (std::nothrow) RtpSender);
    if (!owner) return nullptr;
    RtpSender* s = owner.release();   // SenderDestroy owns it from here
    // Mixing in the address gives senders created within the same second different seeds.
    s->state.randomState =
        static_cast<uint32_t>(std::time(nullptr)) ^ static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s));
    if (!s->state.randomState) s->state.randomState = 1;
    return s;
}

void SenderDestroy(RtpSender* sender) {
    if (!sender) return;
    SenderRelease(sender);
    std::unique_ptr<RtpSender>{sender};
}

// Closes the coder but keeps the sender object for another SenderSetup, which itself begins with
// this call. It must not run while another thread is encoding.
void SenderRelease(RtpSender* s) {
    CodecEncoderClose(&s->encoder);
    s->settings.activeCodec = CodecNoEncoding;
}

// Prepares the sender for the settings in `c` and writes the frame size, a fixed rate and the AAC
// configuration back into it. The pointer is kept, so the record must stay alive while the sender
// is used. The result is 0 even when no coder could be opened.
int SenderSetup(RtpSender* s, LivelibConfig* c) {
    SenderRelease(s);
    s->config = c;
    s->settings.protocol = c->protocol;
    s->settings.sipFamily = IsSipProtocol(c->protocol);
    s->settings.channels = c->channels < 1 ? 1 : (c->channels > 8 ? 8 : c->channels);
    s->settings.deviceRate = c->inputRate > 0 ? c->inputRate : 48000;
    s->settings.networkRate = c->sampleRate;
    s->settings.framesPerPacket = c->framesPerPacket;
    // auSizes has one entry per gathered frame, so a higher count would write past its end.
    if (s->settings.framesPerPacket > kMaxAggregateFrames) s->settings.framesPerPacket = kMaxAggregateFrames;
    const int codec = c->codec;

    CodecSetup setup;
    setup.codec = codec;
    setup.rate = s->settings.networkRate > 0 ? s->settings.networkRate : s->settings.deviceRate;
    setup.channels = s->settings.channels;
    setup.bitrate = c->bitrate;
    setup.sipFamily = s->settings.sipFamily;
    setup.configuredFrameSize = c->frameSize;
    setup.framesPerPacket = c->framesPerPacket;
    setup.ptimeMs = c->ptime;
    setup.maxFrameSamples = kSenderBufferSamples;
    setup.opusFlags = s->settings.opusFlags;
    setup.opusCbr = c->opusCbr;
    // A codec that runs at a rate of its own answers that rate for any asked one.
    CodecSetup unasked = setup;
    unasked.rate = 0;
    const bool fixesRate = CodecNetworkRate(unasked) != 0;
    setup.rate = CodecNetworkRate(setup);
    int rate = setup.rate;

    CodecEncoder& e = s->encoder;
    e.to16 = SenderTo16;
    e.to16User = s;
    // The work buffer is free while a frame is coded: the 16-bit copy goes there.
    e.pcm16 = reinterpret_cast<int16_t*>(s->state.work);
    // The buffer holds 32-bit samples; seen as 16-bit ones it has room for twice as many.
    e.pcm16Capacity = 2 * kSenderBufferSamples;
    const bool ok = CodecEncoderOpen(&e, setup);
    const int frameSize = e.frameSize;
    if (!ok && IsMpegLayer2(codec) && Mp2SampleRateIndex(rate) < 0)
        LivelibLog(kLogInfo, "MPEG Layer II has no header for %d Hz: the sender codes nothing", rate);
    else if (!ok && CodecRow(codec)->family != CodecFamily::None)
        LivelibLog(kLogInfo, "encoder set-up failed for codec %d", codec);
    const int profile = AacProfile(codec);
    if (ok && s->settings.sipFamily && profile >= 4 && c->aacConfig) {
        const uint8_t* asc = nullptr;
        const int size = AacEncoderConfig(&asc);
        int at = 0;
        // Each byte becomes two hex digits, 0xF8 giving "F8". The bound leaves space for the
        // terminator, and a longer configuration is cut at a whole byte.
        for (int i = 0; asc && i < size && at + 3 < kAacConfigSize; ++i, at += 2)
            std::snprintf(c->aacConfig + at, 3, "%02X", asc[i]);
        c->aacConfig[at] = '\0';
        LivelibLog(kLogInfo, profile == 5 ? "ELDV2,ascsize:%d,ASC:%s" : "ELD,ascsize:%d,ASC:%s", size,
                   c->aacConfig);
    }

    if (rate < 1) rate = s->settings.deviceRate;
    s->settings.networkRate = rate;
    // The codecs that fix their rate write back the rate they run at, so the record
    // never names a rate the stream does not have: the telephone coders and the XDPC-s
    // decimator take 48 kHz frames, and ids without a coder are forced to 48 kHz.
    if (fixesRate) c->sampleRate = rate;
    s->settings.frameSize = frameSize;
    c->frameSize = frameSize;
    s->settings.resampling = s->settings.deviceRate != rate;
    if (s->settings.resampling) {
        ResamplerInit(&s->state.resampler, s->settings.deviceRate, rate);
        LivelibLog(kLogInfo, "Sample rate converter On, Audio:%d Net:%d", s->settings.deviceRate, rate);
    }
    // 16 frames cover the filter from 48 kHz output up, plus what a filter stretched
    // for a far higher device rate reaches further.
    s->settings.inputFramesNeeded =
        static_cast<int>(static_cast<int64_t>(frameSize) * s->settings.deviceRate / rate) + 16 +
        ResamplerLookAhead(s->settings.deviceRate, rate) - ResamplerLookAhead(rate, rate);
    // The frame size must be above zero here. 48000 / 1152 gives 41; RecomputeRepeat reads the
    // result, so it has to follow.
    s->settings.packetsPerSecond = rate / frameSize;
    if (s->settings.packetsPerSecond < 1) s->settings.packetsPerSecond = 1;
    RecomputeRepeat(s);
    s->state.packetCount = 0;
    s->state.timestamp = 0;
    s->state.pendingFrames = 0;
    s->state.aggregateCount = s->state.aggregateLength = s->state.aggregateSamples = 0;
    s->settings.compatMode = c->compatMode == 1;
    if (s->settings.compatMode) {
        LivelibLog(kLogInfo, "mayah On");
        BuildCompatRecord(s->settings.compatA, false, c);
        BuildCompatRecord(s->settings.compatB, true, c);
    }
    // Microphone filter state: reset by the audio path at every set-up.
    MakeSsrc(s);
    // A coder that failed leaves the sender running without payloads.
    s->settings.activeCodec = codec;
    return 0;
}

// Picks the four SSRC bytes from the user number, the station password or the clock, depending on
// the protocol. The first two give the same SSRC at every set-up; a result of zero falls through
// to the clock.
void MakeSsrc(RtpSender* s) {
    const LivelibConfig* c = s->config;
    uint32_t value = 0;
    if (s->settings.protocol == ProtoZenu) {
        if (c && c->sipUser && c->sipUser[0]) {
            uint64_t number = 0;
            // Collects the digits before any '@' and skips everything else, so ab12c3 gives 123.
            // Only the low 32 bits of a longer number are kept.
            for (const char* p = c->sipUser; *p && *p != '@'; ++p)
                if (*p >= '0' && *p <= '9') number = number * 10 + static_cast<uint64_t>(*p - '0');
            value = static_cast<uint32_t>(number);
        } else {
            value = static_cast<uint32_t>(NowMs(s->clock));
        }
        Put32(s->settings.ssrc, value);
        if (value) return;
    } else if (IsPlainRtpProtocol(s->settings.protocol) && c && c->sipPassword && c->sipPassword[0]) {
        value = Crc32(reinterpret_cast<const uint8_t*>(c->sipPassword),
                      static_cast<int>(std::strlen(c->sipPassword)));
        LivelibLog(kLogInfo, "ssrc from the station password");
        // These bytes are stored lowest first, whereas the user number above goes through Put32.
        for (int i = 0; i < 4; ++i) s->settings.ssrc[i] = static_cast<uint8_t>(value >> (8 * i));
        if (value) return;
    }
    // Milliseconds of the monotonic clock: unlike processor time it differs between
    // two engines started alike, and it does not stand still while the process waits.
    value = static_cast<uint32_t>(NowMs(s->clock));
    for (int i = 0; i < 4; ++i) {
        uint8_t b = static_cast<uint8_t>(value >> (8 * i));
        while (b == 0) b = static_cast<uint8_t>(NextRandom(s));
        s->settings.ssrc[i] = b;
    }
}

// The common reflected CRC-32, with all ones as start value and final XOR: "123456789" gives
// 0xCBF43926 and an empty input 0.
uint32_t Crc32(const uint8_t* bytes, int length) {
    static uint32_t table[256];
    static std::atomic<bool> built{false};
    if (!built.load(std::memory_order_acquire)) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        // The release store pairs with the acquire load above: a thread that sees the flag set
        // also sees the finished table.
        built.store(true, std::memory_order_release);
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < length; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The coded bytes stay in state.coded after sending, and EncodeBlock copies them from there before
// the next frame overwrites them. Without a ready coder the result is 0 and nothing is sent.
int EncodeFrame(RtpSender* s, int32_t* x) {
    const int n = s->settings.frameSize;
    uint8_t* out = s->state.coded;
    if (!s->encoder.ready) return 0;
    const int length = CodecEncode(&s->encoder, x, out, kSenderBufferSamples);
    LivelibLog(kLogDetail, "Encoded %d samples,send %d bytes", n, length);
    SendCoded(s, out, length, n);
    return length;
}

// At equal rates the block is coded as exactly one frame, so it must hold frameSize frames;
// `frames` then only limits how much is copied back. When converting, input collects across calls,
// and one block may yield no frame or several.
int EncodeBlock(RtpSender* s, int32_t* samples, int frames) {
    if (!s || !samples || frames <= 0 || s->settings.frameSize <= 0) return 0;
    const int channels = s->settings.channels;
    const int capacityBytes = frames * channels * 4;
    auto* coded = reinterpret_cast<uint8_t*>(samples);
    if (!s->settings.resampling) {
        const int length = EncodeFrame(s, samples);
        // The copy is limited to the size of the block, but the returned length is not, so it can
        // be larger than what was copied.
        const int kept = length < capacityBytes ? length : capacityBytes;
        if (kept > 0) std::memcpy(coded, s->state.coded, kept);
        return length;
    }
    const int capacityFrames = kSenderBufferSamples / channels;
    int add = frames;
    // The buffer is shared by all channels: stereo has room for 16384 / 2 = 8192 frames. Input
    // beyond that is left out.
    if (s->state.pendingFrames + add > capacityFrames) add = capacityFrames - s->state.pendingFrames;
    std::memcpy(s->state.input + s->state.pendingFrames * channels, samples,
                sizeof(int32_t) * add * channels);
    const int available = s->state.pendingFrames + add;
    int consumed = 0;
    int total = 0;
    int written = 0;
    // Strictly more than the needed amount must be waiting, because the filter looks past the
    // frames it consumes. What is left over stays for the next block.
    while (available - consumed > s->settings.inputFramesNeeded) {
        const int32_t* in = s->state.input + consumed * channels;
        int used;
        if (channels == 1) used = ResampleMono(in, s->state.work, s->settings.frameSize, &s->state.resampler);
        else if (channels == 2)
            used = ResampleStereo(in, s->state.work, s->settings.frameSize, &s->state.resampler);
        else used = ResampleMulti(in, s->state.work, s->settings.frameSize, channels, &s->state.resampler);
        // A converter that makes no progress would loop forever, and one that used more than was
        // there would leave a negative rest.
        if (used <= 0 || consumed + used > available) break;
        consumed += used;
        const int length = EncodeFrame(s, s->state.work);
        total += length;
        const int room = capacityBytes - written;
        const int kept = length < room ? length : room;
        if (kept > 0) {
            std::memcpy(coded + written, s->state.coded, kept);
            written += kept;
        }
    }
    const int rest = available - consumed;
    // The two ranges can overlap, hence memmove. If nothing was consumed, the rest already lies at
    // the front.
    if (rest > 0 && consumed > 0)
        std::memmove(s->state.input, s->state.input + consumed * channels, sizeof(int32_t) * rest * channels);
    s->state.pendingFrames = rest;
    return total;
}

// With more than one frame per packet, frames are gathered until the count is reached; CodecXdpc
// is exempt and goes out frame by frame. An incomplete group waits for further frames and is
// discarded by the next SenderSetup.
void SendRtp(RtpSender* s, const uint8_t* payload, int length, int samples, int payloadType) {
    if (s->settings.framesPerPacket > 1 && s->settings.activeCodec != CodecXdpc) {
        const uint8_t* data = payload;
        int size = length;
        if (HeFamilySip(s) && size >= 4) {
            data += 4;   // the frames share one AU header section
            size -= 4;
        }
        // Never gather past the buffer or past what one packet holds: send what
        // is gathered and start again with this frame.
        if (s->state.aggregateCount > 0 && s->state.aggregateLength + size > kMaxPayloadBytes)
            FlushAggregate(s, payloadType);
        // Checked after the flush, so earlier frames still go out in order and only the oversized
        // one is lost.
        if (size > kMaxPayloadBytes) {
            ++s->stats.packetsDropped;
            LivelibLog(kLogInfo, "payload of %d bytes does not fit a packet: dropped", size);
            return;
        }
        std::memcpy(s->state.aggregate + s->state.aggregateLength, data, size);
        s->state.auSizes[s->state.aggregateCount] = static_cast<uint16_t>(size);
        s->state.aggregateLength += size;
        s->state.aggregateSamples += samples;
        s->state.aggregateCount += 1;
        if (s->state.aggregateCount < s->settings.framesPerPacket) return;
        FlushAggregate(s, payloadType);
        return;
    }
    PackAndSend(s, s->state.packet, true, payload, length, samples, payloadType, nullptr, 0);
}

// Tells the far end that the stream is over: two marked records in compatibility mode, one empty
// packet on plain RTP, nothing on other protocols.
void SendRtpStop(RtpSender* s) {
    if (!s || !s->config) return;
    if (s->settings.compatMode) {
        // 12 bytes of RTP header, 40 of record and 4 of zeroed MPEG audio header.
        uint8_t stop[56];
        stop[0] = 0x90;
        stop[1] = PtMpegAudio;
        // The counters are read but not advanced, so both stop packets carry the same sequence
        // number and time stamp.
        Put16(stop + 2, static_cast<uint32_t>(s->state.packetCount.load()) & 0xFFFF);
        Put32(stop + 4, s->state.timestamp.load());
        std::memcpy(stop + 8, s->settings.ssrc, 4);
        std::memset(stop + 52, 0, 4);
        for (const uint8_t* record : {s->settings.compatA, s->settings.compatB}) {
            std::memcpy(stop + 12, record, kCompatRecordBytes);
            // Overwrites the mode field at offset 8 in the copy only; the stored records stay as
            // they were built.
            PutLe16(stop + 12 + 8, 0xFFFF);
            DeliverPacket(s, stop, sizeof stop);
        }
        return;
    }
    if (!IsPlainRtpProtocol(s->settings.protocol)) return;
    // Sent on the caller's thread in its own buffer, past any pending aggregate
    // (that belongs to the sender thread) and outside the repeat ring.
    uint8_t packet[kRtpHeaderBytes + 64];
    PackAndSend(s, packet, false, nullptr, 0, 0, PtPcmu, nullptr, 0);
}

// The Opus flags reach the coder only through SenderSetup, so a change waits for the next set-up.
// A new repeat delay acts at once and empties the ring. Unknown keys are ignored.
void SetSenderOption(RtpSender* s, int key, int value) {
    switch (key) {
    case OptOpusFlags: s->settings.opusFlags = value; break;
    case OptStatsExtension: s->settings.statsMode = value; break;
    case OptRepeatDelay:
        s->settings.repeatDelayMs = value;
        RecomputeRepeat(s);
        break;
    case OptRemoteRecord: s->settings.remoteRecord = value; break;
    default: break;
    }
}

bool SenderQueueInit(SenderQueue* queue) {
    for (auto& slot : queue->slots) {
        slot.reset(new (std::nothrow) uint8_t[kSenderSlotBytes]);
        if (!slot) {
            FreeSenderQueue(queue);
            return false;
        }
    }
    queue->index.Reset();
    queue->sleepMs = 5;
    return true;
}

// The thread is joined first, because SenderQueueDrain reads the slots until it ends.
void FreeSenderQueue(SenderQueue* queue) {
    StopSenderThread(queue);
    for (auto& slot : queue->slots) slot.reset();
}

bool SenderQueuePush(SenderQueue* queue, const int32_t* samples, int sampleCount) {
    if (sampleCount <= 0 || sampleCount > kSenderSlotSamples) return false;
    uint32_t index = 0;
    const int32_t fill = queue->index.WriteIndex(&index);
    // Full at one slot short of the ring, the depth the queue always had; a fill
    // outside the ring means the indices are broken: drop rather than overwrite.
    if (fill < 0 || fill >= kSenderQueueSlots - 1) return false;
    // The index keeps counting up and the mask folds it onto the ring, so index 17 is slot 1. This
    // needs a power of two as slot count.
    const int write = static_cast<int>(index & (kSenderQueueSlots - 1));
    if (!queue->slots[write]) return false;
    std::memcpy(queue->slots[write].get(), samples, sizeof(int32_t) * sampleCount);
    queue->slotBytes[write] = sampleCount * 4;
    // Published last, so the reader never sees a slot before its samples and length are complete.
    queue->index.WriteUpdate(index + 1);
    return true;
}

namespace {

void SenderThread(SenderQueue* queue) {
    while (queue->running.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(queue->sleepMs));
        SenderQueueDrain(queue);
    }
}

}   // namespace

int SenderQueueDrain(SenderQueue* queue) {
    int drained = 0;
    for (;;) {
        // Loaded afresh for every frame, so the null set by StopSenderThread ends the drain after
        // the current frame instead of after the whole backlog.
        RtpSender* sender = queue->sender.load();
        if (!sender) break;
        uint32_t index = 0;
        if (queue->index.ReadIndex(&index) <= 0) break;
        const int read = static_cast<int>(index & (kSenderQueueSlots - 1));
        auto* samples = reinterpret_cast<int32_t*>(queue->slots[read].get());
        // Bytes to samples to frames: 9216 bytes in stereo are 2304 samples, or 1152 frames.
        const int frames =
            queue->slotBytes[read] / 4 / (sender->settings.channels > 0 ? sender->settings.channels : 1);
        EncodeBlock(sender, samples, frames);
        // The slot is released only after it was read.
        queue->index.ReadUpdate(index + 1);
        ++drained;
    }
    return drained;
}

// False does not always mean failure: for XDPC no thread is wanted, yet the sender is still
// attached to the queue.
bool StartSenderThread(SenderQueue* queue, RtpSender* sender, LivelibConfig* config) {
    StopSenderThread(queue);
    queue->sleepMs = IsLinearPcm(config->codec) ? 1 : 5;
    // Resetting the indices is allowed only because the reading thread has just been joined.
    queue->index.Reset();
    if (IsXdpc(config->codec)) {
        // The XDPC codecs are coded inline on the capture thread.
        queue->sender = sender;
        return false;
    }
    queue->sender = sender;
    // Has to be true before the thread starts, or its loop could end at once.
    queue->running = true;
    try {
        queue->thread = std::thread(SenderThread, queue);
    } catch (...) {
        queue->running = false;
        queue->sender = nullptr;
        return false;
    }
    return true;
}

// Waits for the frame being coded and the rest of the sleep; frames still queued are not sent. It
// can be called when no thread runs, but not from the sender thread, which cannot join itself.
void StopSenderThread(SenderQueue* queue) {
    queue->sender = nullptr;
    queue->running = false;
    if (queue->thread.joinable()) queue->thread.join();
}
