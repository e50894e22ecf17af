/*
 * Turns packets from the receiver's pool into blocks of 32-bit samples at the output rate and
 * channel count, working out the stream's format first. DecodeNext drives it: it takes a packet,
 * and while no decoder runs or a new detection is wanted, it waits until several packets agree on
 * a format before it describes the stream, opens a decoder and resets the resampler. DecodePayload
 * then decodes, or fills a loss from the last block. The steps share the stream description, the
 * running codec and the history in the receiver, so description, decoder and resampler must be
 * renewed together and in that order.
 */
#include "rtp/decoder.h"

#include <cstdio>
#include <cstring>

#include "catalogue/catalogue.h"
#include "codecs/codec_adapters.h"
#include "codecs/codec_table.h"
#include "config/livelib_config.h"
#include "log.h"
#include "rtp/receiver.h"

namespace {

// Indexed by the four-bit rate field of an ADTS header. The last three indices name no rate and
// fall back to 48000, so no field value can leave the table.
constexpr int kAdtsRates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                16000, 12000, 11025, 8000,  7350,  48000, 48000, 48000};
// Indexed directly by the top four bits of the third header byte. A zero at either end marks a
// value that gives no usable rate, and DetectByBytes rejects the header on it.
constexpr int kMpeg1Layer2Kbps[16] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
constexpr int kMpeg1Layer3Kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
// Has no entries for the first and last field values, so the index is the field minus one and must
// be checked against 0 to 13 before use.
constexpr int kMpeg2LowKbps[14] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Copies the stream description into the shared configuration, with the rate in bits per second.
// For protocols outside the RTP group the configuration keeps what it had.
void Publish(RtpReceiver* r) {
    LivelibConfig* c = r->config;
    if (!IsRtpProtocol(r->settings.protocol)) return;
    c->receiveCodec = r->state.decoderCodec;
    c->receiveChannels = r->state.streamChannels;
    c->receiveRate = r->state.streamRate;
    c->receiveBitrate = r->state.streamKbps * 1000;
}

// Writes the description only; no decoder is opened here. The channel count is forced into 1 to 8
// because it later divides buffer sizes, while rate and bit rate are stored as given.
void SetStream(RtpReceiver* r, int codec, int channels, int rate, int kbps, int bits) {
    r->state.decoderCodec = codec;
    r->state.streamChannels = Clamp(channels, 1, 8);
    r->state.streamRate = rate;
    r->state.streamKbps = kbps;
    r->state.sampleBits = bits;
}

// The top two bits of the fourth header byte hold the channel mode. Only the value 3 is mono;
// stereo, joint stereo and dual mono all decode to two channels.
int MpegChannels(uint8_t b3) { return (b3 >> 6) == 3 ? 1 : 2; }

// Recognises a format from the sync bits at the start of the payload and needs four bytes for it.
// The description is written only on success. Example: FF F1 50 80 is ADTS with rate index 4 and
// channel configuration 2, so it becomes AAC-LC, stereo, 44100.
bool DetectByBytes(RtpReceiver* r, int length, const uint8_t* p) {
    if (length < 4) return false;
    const uint8_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    if (b0 == 0xFF && ((b1 & 0xFE) == 0xF0 || (b1 & 0xFE) == 0xF8)) {
        int channels = (b2 & 1) * 4 + (b3 >> 6);
        // Configuration 7 stands for eight channels in AAC; the values 1 to 6 equal their channel
        // counts.
        if (channels == 7) channels = 8;
        if (channels < 1) channels = 2;   // a configuration in the stream: the decoder tells
        int rate = kAdtsRates[(b2 >> 2) & 15];
        int codec = CodecAacLc;
        // The header carries the core rate, and HE-AAC puts out twice that. A core rate under
        // 32000 is therefore read as HE-AAC: 24000 becomes a stream of 48000.
        if (rate < 32000) {
            rate *= 2;
            codec = CodecAacHe;
        }
        SetStream(r, codec, channels, rate, 64, 16);
        return true;
    }
    // MPEG-2 Layer II at the low rates. With 84 as the third byte, the rate index is 1, giving
    // 24000, and the bit-rate field 8 becomes index 7, giving 64 kbps.
    if (b0 == 0xFF && (b1 & 0xFE) == 0xF4) {
        static const int rates[4] = {22050, 24000, 16000, 0};
        const int rate = rates[(b2 >> 2) & 3];
        const int index = (b2 >> 4) - 1;
        if (!rate || index < 0 || index > 13) return false;
        const int kbps = kMpeg2LowKbps[index];
        const int channels = MpegChannels(b3);
        SetStream(r, (b3 >> 6) == 2 ? CodecMp2DualMono : CodecMp2, channels, rate, kbps, 16);
        // Keeps the header for DecodeMpeg, which places it behind the last frame of a packet where
        // no following header exists.
        std::memcpy(r->state.mpegGuard, p, 4);
        return true;
    }
    // MPEG-1 Layer III and Layer II both end up as the MP2 codecs, and only the bit-rate table
    // differs: field value 12 means 224 kbps for Layer III and 256 for Layer II.
    if (b0 == 0xFF && ((b1 & 0xFE) == 0xFA || (b1 & 0xFE) == 0xFC)) {
        static const int rates[4] = {44100, 48000, 32000, 0};
        const int rate = rates[(b2 >> 2) & 3];
        if (!rate) return false;
        const bool layer3 = (b1 & 0xFE) == 0xFA;
        const int kbps = (layer3 ? kMpeg1Layer3Kbps : kMpeg1Layer2Kbps)[b2 >> 4];
        if (!kbps) return false;
        SetStream(r, (b3 >> 6) == 2 ? CodecMp2DualMono : CodecMp2, MpegChannels(b3), rate, kbps, 16);
        std::memcpy(r->state.mpegGuard, p, 4);
        return true;
    }
    // The eleven sync bits of a LATM/LOAS stream. They tell nothing about the contents, so the
    // values set here are a starting point that DecoderSetup replaces with what the AAC decoder
    // reports.
    if (b0 == 0x56 && (b1 & 0xE0) == 0xE0) {
        SetStream(r, CodecAacLd, 1, 48000, 64, 16);
        return true;
    }
    return false;
}

bool DetectType22(RtpReceiver* r, uint8_t g) {
    // The format byte holds the channel code in its low three bits, the rate code in the next
    // three and the sample format in the top two. Example: 81 hex gives format 2, rate code 0 and
    // channel code 1, which is L24 stereo at 44100 with 2116 kbps.
    int c = g & 7;
    int channels = c + 1;
    bool surround = false;
    // Codes 4 and 6 mean six and eight channels in a surround layout. Codes 5 and 7 give the same
    // counts without it, so the count alone cannot tell the two layouts apart.
    if (c == 4 || c == 6) {
        channels = c + 2;
        surround = true;
    }
    int rate;
    switch ((g >> 3) & 7) {
    case 0: rate = 44100; break;
    case 2: rate = 88200; break;
    case 3: rate = 96000; break;
    case 4: rate = 176400; break;
    case 5: rate = 192000; break;
    case 6: rate = 384000; break;
    default: rate = 48000; break;
    }
    const int format = g >> 6;
    // The three-channel code in format 0 is reused for the voice codec. It has to be caught before
    // the switch, which would otherwise describe a three-channel XDPC stream.
    if (c == 2 && format == 0) {
        SetStream(r, CodecXdpcVoice, 1, 9600, 51, 16);
        return true;
    }
    switch (format) {
    // The bit rate scales with the sample rate: stereo at 48000 gives 492 kbps. Every channel
    // count other than two uses the smaller factor, which gives 252 at the same rate.
    case 0: SetStream(r, CodecXdpc, channels, rate, rate * (channels == 2 ? 328 : 168) / 32000, 16); break;
    case 1: {
        int32_t rates[kBitrateListCapacity] = {};
        const int codec = surround ? CodecXdpc24Surround : CodecXdpc24;
        int kbps = rate * (channels == 2 ? 360 : 184) / 32000;
        // The first rate listed for this codec, channel count and sample rate wins over the
        // computed figure, which serves only when the list is empty or starts with zero.
        if (LivelibGetBitrates(rates, codec, channels, rate) > 0 && rates[0] > 0) kbps = rates[0] / 1000;
        SetStream(r, codec, channels, rate, kbps, 24);
        break;
    }
    case 2:
        SetStream(r, surround ? CodecL24Surround : CodecL24, channels, rate, channels * rate * 24 / 1000, 24);
        break;
    default:
        SetStream(r, surround ? CodecL16Surround : CodecL16, channels, rate, channels * rate * 16 / 1000, 16);
        break;
    }
    return true;
}

// Plain RTP carries no format description: a dynamic type that nothing else
// explains is taken to be the station's own codec (both ends are set alike).
bool DetectFromStation(RtpReceiver* r) {
    // Accepts only Opus and linear PCM from the station's settings; for other codecs detection
    // fails and the packet is not played. Opus is described at 48000 whatever sample rate the
    // station has set.
    const LivelibConfig* c = r->config;
    const int codec = c->codec;
    const int channels = Clamp(c->channels, 1, 8);
    const int rate = c->sampleRate > 0 ? c->sampleRate : 48000;
    if (IsOpus(codec)) {
        SetStream(r, CodecOpusAudio, channels, 48000, c->bitrate / 1000, 16);
        return true;
    }
    if (IsL16(codec) || IsL24(codec)) {
        const int bits = IsL16(codec) ? 16 : 24;
        SetStream(r, codec, channels, rate, channels * rate * bits / 1000, bits);
        return true;
    }
    return false;
}

// How far in sequence a following packet may lie (losses between) to count.
constexpr int kFormatFollowDistance = 16;

// What a packet says about its stream's format, without setting anything up.
struct FormatKey {
    // A codec of -1 means that the payload type alone decides, and -2 that the packet could not be
    // read as any known format. Such keys still compare equal to each other, so agreement on a key
    // does not promise that detection will succeed.
    int payloadType;
    uint32_t ssrc;
    int codec, channels, rate, kbps;
    bool operator==(const FormatKey& o) const {
        return payloadType == o.payloadType && ssrc == o.ssrc && codec == o.codec && channels == o.channels &&
               rate == o.rate && kbps == o.kbps;
    }
};

// Runs the same detection that later sets up the stream, then puts the description and the MPEG
// guard back. It is also called for packets still waiting in the pool, so looking at one must
// leave no trace in the receiver.
FormatKey KeyOf(RtpReceiver* r, int pt, uint32_t ssrc, int length, const uint8_t* p) {
    FormatKey k{pt, ssrc, -1, 0, 0, 0};
    if (pt == kPtZenuOpus) {
        // The bit-rate byte and the Opus TOC's stereo flag (RFC 6716 3.1) are what
        // detection takes from the packet: a packet that says otherwise than its
        // neighbours must not set the stream up.
        if (length < 2) {
            k.codec = -2;
            return k;
        }
        k.codec = CodecOpusAudio;
        // The first byte is the bit rate in steps of 4 kbps, so 32 means 128, and the Opus packet
        // with its TOC byte begins at the second.
        k.channels = (p[1] & 0x04) ? 2 : 1;
        k.rate = 48000;
        k.kbps = p[0] * 4;
        return k;
    }
    const bool sip = IsSipProtocol(r->settings.protocol);
    const bool byBytes =
        r->settings.protocol == ProtoUdp || pt == kPtMpegAudio || (pt == kPtZenuIdentity && !sip);
    // With codec -1 and the other fields zero, packets handled here agree as soon as their payload
    // type and SSRC match.
    if (!byBytes && pt != kPtZenuFormat) return k;   // the payload type alone decides
    // Detection writes the stream description: keep it as it was.
    const int codec = r->state.decoderCodec, channels = r->state.streamChannels, rate = r->state.streamRate;
    const int kbps = r->state.streamKbps, bits = r->state.sampleBits;
    uint8_t guard[4];
    std::memcpy(guard, r->state.mpegGuard, 4);
    r->state.decoderCodec = -1;
    const bool found = byBytes ? DetectByBytes(r, length, p) : (length >= 1 && DetectType22(r, p[0]));
    if (found) {
        // The bit rate is left at zero on purpose of the comparison: two packets found by their
        // bytes agree even when their bit rates differ.
        k.codec = r->state.decoderCodec;
        k.channels = r->state.streamChannels;
        k.rate = r->state.streamRate;
    } else {
        k.codec = -2;
    }
    r->state.decoderCodec = codec;
    r->state.streamChannels = channels;
    r->state.streamRate = rate;
    r->state.streamKbps = kbps;
    r->state.sampleBits = bits;
    std::memcpy(r->state.mpegGuard, guard, 4);
    return k;
}

// Whether the current packet completes a run of kFormatAgreement packets of one
// stream that describe the same format: the packets played just before it (the
// vote) and the nearest ones waiting behind it in sequence. A packet far away in
// sequence (a stray of another stream) is not part of the run.
bool FormatAgreed(RtpReceiver* r, const FormatKey& key) {
    // The vote lives in the receiver across calls, because each call adds just one played packet.
    // DecodeNext clears it once a format is agreed.
    ReceiverState::FormatVote& v = r->state.vote;
    const FormatKey voted{v.payloadType, v.ssrc, v.codec, v.channels, v.rate, v.kbps};
    // The mask makes the distance survive the wrap of the 16-bit sequence: from 65534 to 2 is 4. A
    // repeated sequence number gives 0 and does not extend the run.
    const int sinceVote = (r->state.playSequence - v.lastSequence) & 0xFFFF;
    if (v.run > 0 && voted == key && sinceVote >= 1 && sinceVote <= kFormatFollowDistance) {
        v.run += 1;
    } else {
        // What the packets before said is contradicted: they were the odd ones.
        r->stats.formatRejects += v.run;
        if (v.run > 0)
            LivelibLog(kLogInfo, "%d packets before %d disagree with the stream's format: skipped", v.run,
                       r->state.playSequence);
        // The current packet opens a new run and counts as its first member, so a single
        // contradiction costs the earlier packets their votes but not this one.
        v = ReceiverState::FormatVote{key.payloadType, key.ssrc, key.codec, key.channels,
                                      key.rate,        key.kbps, 1,         0};
    }
    v.lastSequence = r->state.playSequence;

    // The waiting packets just behind, nearest first.
    const PacketSlot* next[kFormatAgreement] = {};
    // Keeps the nearest waiting packets sorted by distance, at most kFormatAgreement of them, in
    // parallel with their slots.
    int distance[kFormatAgreement] = {};
    int found = 0, others = 0;
    for (int i = 0; i < kPoolSlots; ++i) {
        const PacketSlot* s = &r->pool[i];
        // A slot's key is its sequence number plus one, which leaves zero and below to mark a slot
        // with nothing waiting.
        if (s->key <= 0) continue;
        // Counted before the distance test: a packet with only far-away strays behind it is not
        // alone, and so is not accepted without agreement.
        ++others;
        const int d = ((s->key - 1) - r->state.playSequence) & 0xFFFF;
        if (d < 1 || d > kFormatFollowDistance) continue;
        // Insertion from the far end. With distances 2 and 5 held and room left, a 3 moves the 5
        // up and lands between them. When the list is full, the position starts one past its end,
        // so a nearer packet pushes the farthest out and a farther one is not stored.
        int at = found < kFormatAgreement ? found++ : kFormatAgreement;
        for (; at > 0 && distance[at - 1] > d; --at)
            if (at < kFormatAgreement) {
                next[at] = next[at - 1];
                distance[at] = distance[at - 1];
            }
        if (at < kFormatAgreement) {
            next[at] = s;
            distance[at] = d;
        }
    }
    // Nothing else to compare with happens only outside the start-up fill, which
    // waits for kFormatAgreement packets: take the packet as it is.
    if (others == 0) return true;
    int total = v.run;
    // Stops at the first packet that disagrees, even if later ones would match, since the run has
    // to be unbroken in order of arrival sequence.
    for (int i = 0; i < found && total < kFormatAgreement; ++i) {
        if (!(KeyOf(r, next[i]->payloadType, next[i]->ssrc, next[i]->length, next[i]->data) == key)) break;
        ++total;
    }
    return total >= kFormatAgreement;
}

int16_t* MpegPcm(RtpReceiver* r) {
    // The converted buffer is free while a packet decodes; 1152 x 2 16-bit samples fit.
    return reinterpret_cast<int16_t*>(r->converted.get());
}

// Decodes every MPEG frame in the packet and returns the frames of samples per channel. A damaged
// or cut frame ends the loop, and what was decoded before it is still returned.
int DecodeMpeg(RtpReceiver* r, int32_t* out, int maxFrames, const uint8_t* p, int length) {
    const int channels = r->state.streamChannels;
    // An MPEG frame starts with FF, so a leading zero means the four-byte header that RTP puts in
    // front of MPEG audio.
    if (length > 0 && p[0] == 0 && length >= 4) {
        p += 4;
        length -= 4;
    }
    uint8_t* frame = MpegFrameBuffer();
    const int capacity = MpegFrameBufferCapacity();
    int frames = 0;
    int at = 0;
    while (length - at >= 4) {
        if (!frame || capacity < 8) break;
        // MpegFrameLength takes no argument and reads the decoder's own frame buffer, so the
        // header must be there before the size can be asked for.
        std::memcpy(frame, p + at, 4);
        const int size = MpegFrameLength();
        // Refuses a size that would run past the packet or leave no room for the four guard bytes
        // behind the frame.
        if (size <= 4 || at + size > length || size + 4 > capacity) break;
        std::memcpy(frame, p + at, size);
        // Guard: the next header, or the first frame's header behind the last one.
        if (at + size + 4 <= length) std::memcpy(frame + size, p + at + size, 4);
        else std::memcpy(frame + size, r->state.mpegGuard, 4);
        // Advanced before decoding, so that a frame that yields nothing is skipped by the continue
        // below instead of being tried forever.
        at += size;
        if (frames + 1152 > maxFrames) {
            // More frames than the buffer holds: the rest of the packet is dropped.
            LivelibLog(kLogInfo, "MPEG packet longer than the decode buffer: rest dropped");
            break;
        }
        int16_t* pcm = MpegPcm(r);
        const int got = MpegDecodeFrame(pcm);
        if (got <= 0) continue;
        const int n = got > 1152 ? 1152 : got;
        // Multiplying by 65536 moves a 16-bit sample to the top of the 32-bit range; even -32768
        // still fits.
        for (int i = 0; i < n * channels; ++i)
            out[frames * channels + i] = static_cast<int32_t>(pcm[i]) * 65536;
        frames += n;
    }
    return frames;
}

// Decoded AAC has its own channel count: keep the first channels, or repeat.
int FitChannels(int32_t* data, int frames, int from, int to) {
    if (from == to || from < 1) return frames;
    // Works in place. When channels are dropped, the write position never passes the read
    // position, so going forward is enough.
    if (from > to) {
        for (int i = 0; i < frames; ++i)
            for (int k = 0; k < to; ++k) data[i * to + k] = data[i * from + k];
    } else {
        // Growing has to run from the end. From one channel to two, frame 1 is written to places 2
        // and 3; going forward, frame 0 would first overwrite place 1, where frame 1 is still
        // waiting to be read. The buffer must hold the larger layout.
        for (int i = frames - 1; i >= 0; --i)
            for (int k = to - 1; k >= 0; --k) data[i * to + k] = data[i * from + (k < from ? k : from - 1)];
    }
    return frames;
}

int RoundedAacRate(int bps) {
    // Coarser steps at higher rates keep the shown figure steady: 63000 lies in the 8000 range and
    // rounds to 64000.
    const int step = bps <= 32000 ? 4000 : (bps <= 96000 ? 8000 : 16000);
    return (bps + step / 2) / step * step;
}

void AacStreamUpdate(RtpReceiver* r) {
    const int codecBefore = r->state.decoderCodec, channelsBefore = r->state.streamChannels,
              rateBefore = r->state.streamRate;
    // Corrects the description after each decoded unit, because AAC reveals its profile and
    // channel count only in the decoder.
    int channels = 0, rate = 0, aot = 0, flags = 0, bitrate = 0;
    AacStreamInfo(&channels, &rate, &aot, &flags, &bitrate);
    if (flags & 0x8000) {
        if (r->state.decoderCodec != CodecAacHeV2) LivelibLog(kLogInfo, "switch to AAC_HEV2");
        r->state.decoderCodec = CodecAacHeV2;
        r->state.streamChannels = 2;
    }
    if (aot == 23 || aot == 39) {
        // Reads the channel count after the HE v2 branch may have set it to two, so the choice
        // between the surround and plain codecs follows the corrected count.
        const bool many = r->state.streamChannels > 2;
        int codec =
            aot == 23 ? (many ? CodecAacLdSurround : CodecAacLd) : (many ? CodecAacEldSurround : CodecAacEld);
        if (aot == 39 && (flags & 0x40000)) {
            if (r->state.decoderCodec != CodecAacEldV2) LivelibLog(kLogInfo, "switch to AAC_ELDV2");
            codec = CodecAacEldV2;
            r->state.streamChannels = 2;
        }
        r->state.decoderCodec = codec;
        if (rate >= 44100 && rate <= 48000) r->state.streamRate = rate;
    }
    // What the stream turned out to be is what the binding shows.
    if (r->state.decoderCodec != codecBefore || r->state.streamChannels != channelsBefore ||
        r->state.streamRate != rateBefore)
        Publish(r);
}

int DecodeAac(RtpReceiver* r, int32_t* out, int capacity, const uint8_t* p, int length) {
    const bool sip = IsSipProtocol(r->settings.protocol);
    // Read once for the whole packet. AacStreamUpdate may change the stream's count after a unit,
    // but all units of this packet must share one layout; the new count applies from the next
    // packet.
    const int channels = r->state.streamChannels;
    int total = 0;
    auto decodeUnit = [&](const uint8_t* unit, int size) {
        // Room is counted in samples over all channels, while the total and the decoder's result
        // count frames.
        const int room = capacity - total * channels;
        if (room <= 0) return;
        int32_t* at = out + total * channels;
        const int frames = AacDecode(at, room, unit, size, 0);
        if (frames == -1) LivelibLog(kLogDetail, "FDK can not fill");
        else if (frames == -2) LivelibLog(kLogDetail, "FDK not enough bits");
        else if (frames < 0) LivelibLog(kLogDetail, "FDK can not decode,err=%X", frames);
        else if (frames == 0) LivelibLog(kLogDetail, "FDK nothing decoded");
        if (frames <= 0) return;
        int decodedChannels = 0, rate = 0, aot = 0, flags = 0, bitrate = 0;
        AacStreamInfo(&decodedChannels, &rate, &aot, &flags, &bitrate);
        if (decodedChannels < 1) decodedChannels = channels;
        // A decoder that returns more than the buffer holds is cut to what fits.
        int n = frames;
        // Both layouts must fit, the decoded one and the one after FitChannels. With room for 4096
        // samples, 3000 mono frames fit as decoded but would need 6000 as stereo, so they are cut
        // to 2048.
        if (n * decodedChannels > room) n = room / decodedChannels;
        if (n * channels > room) n = room / channels;
        if (!(flags & 0x8000) && r->state.decoderCodec == CodecAacHe && channels == 1 && decodedChannels == 2)
            FitChannels(at, n, 2, 1);
        else FitChannels(at, n, decodedChannels, channels);
        total += n;
        if (!sip) {
            // A running average over about a quarter of a second of packets. At 50 packets per
            // second the divisor is 12: a 200-byte packet means 80000 bit/s and moves an average
            // of 64000 to 65333, still shown as 64 kbps. Inside the SIP family the figure from the
            // SDP stands.
            int g = r->state.packetsPerSecond / 4;
            if (g < 1) g = 1;
            const int64_t rateNow = static_cast<int64_t>(length) * 8 * r->state.packetsPerSecond;
            r->state.aacAverage += static_cast<int>((rateNow - r->state.aacAverage + g / 2) / g);
            r->state.streamKbps = RoundedAacRate(r->state.aacAverage) / 1000;
        }
        AacStreamUpdate(r);
    };
    if (sip && length >= 2) {
        // The AU header section starts with its length in bits, and each header takes 16, so the
        // low byte divided by 16 is the number of units. The upper 13 bits of a header are the
        // unit's size: 0A 00 means 320 bytes.
        const int count = p[1] >> 4;
        int sum = 0;
        bool fits = 2 + 2 * count <= length;
        for (int i = 0; fits && i < count; ++i) sum += ((p[2 + 2 * i] << 8) | p[3 + 2 * i]) >> 3;
        // Only an exact match of headers and sizes with the packet length counts as AU framing.
        // One unit of 320 bytes needs a packet of 324; anything else is handed over whole as raw
        // AAC.
        if (fits && length == 2 + 2 * count + sum) {
            int at = 2 + 2 * count;
            for (int i = 0; i < count; ++i) {
                const int size = ((p[2 + 2 * i] << 8) | p[3 + 2 * i]) >> 3;
                decodeUnit(p + at, size);
                at += size;
            }
        } else {
            LivelibLog(kLogDetail, "Decoding raw without AU");
            decodeUnit(p, length);
        }
    } else {
        decodeUnit(p, length);
    }
    // Counts packets rather than units, whether or not they decoded; DecodeNext compares it with
    // the packets per second.
    r->state.aacFrames += 1;
    return total;
}

// Returns how many input frames were consumed, which can be fewer than were offered; DecodeNext
// keeps the rest for the next call.
int ResampleInto(RtpReceiver* r, const int32_t* in, int32_t* out, int inFrames, int* outFrames) {
    const int channels = r->state.streamChannels;
    if (channels == 1) return ResampleSharedMono(in, out, inFrames, outFrames, r->resampler.get());
    if (channels == 2) return ResampleSharedStereo(in, out, inFrames, outFrames, r->resampler.get());
    return ResampleSharedMulti(in, out, inFrames, outFrames, channels, r->resampler.get());
}

// Stream channels to output channels.
int MapChannels(const int32_t* in, int frames, int from, int32_t* out, int to, int capacity) {
    // Frames that do not fit the caller's buffer are cut from the end.
    if (frames * to > capacity) frames = capacity / to;
    for (int i = 0; i < frames; ++i) {
        const int32_t* s = in + i * from;
        int32_t* d = out + i * to;
        if (from == 1 && to == 2) {
            d[0] = d[1] = s[0];
        } else if (from == 2 && to == 1) {
            // Each side is halved before the sum, so two full-scale samples cannot overflow 32
            // bits.
            d[0] = (s[0] >> 1) + (s[1] >> 1);
        } else {
            // Extra stream channels are dropped and missing ones are silent; only mono to stereo
            // is spread over both sides.
            for (int k = 0; k < to; ++k) d[k] = k < from ? s[k] : 0;
        }
    }
    return frames;
}

}   // namespace

bool DetectPayload(RtpReceiver* r, int length, const uint8_t* p) {
    const int pt = r->state.playPayloadType;
    LivelibLog(kLogInfo, "Checking new payload:%d", pt);
    // Cleared first, so a failed detection leaves no codec of the previous stream in the
    // description.
    r->state.decoderCodec = -1;
    r->state.streamRate = 48000;
    const bool sip = IsSipProtocol(r->settings.protocol);
    // Bare UDP has no header at all: MPEG and ADTS frames tell, else the station.
    if (r->settings.protocol == ProtoUdp) return DetectByBytes(r, length, p) || DetectFromStation(r);
    // A mismatch is only logged. Within the SIP family, dynamic types are described by the SDP in
    // either case.
    if (sip && r->sdp.valid && pt != r->sdp.payloadType)
        LivelibLog(kLogInfo, "wrong incoming payload:%d , SIP says:%d", pt, r->sdp.payloadType);
    if (sip && pt >= 96) return DecoderFromSdp(r);
    if (pt == 14 || (pt == 97 && !sip)) {
        if (DetectByBytes(r, length, p)) return true;
        return !sip && DetectFromStation(r);
    }
    if (pt == 22) return length >= 1 && DetectType22(r, p[0]);
    if (pt == 21) {
        if (length < 2) return false;
        // Opening the decoder on the packet itself tells the channel count, so this is the one
        // format whose decoder is already running when detection returns.
        const int channels = CodecDecoderOpen(&r->state.codecDecoder, CodecOpusAudio, 1, p + 1, length - 1);
        if (channels <= 0) return false;
        SetStream(r, CodecOpusAudio, channels, 48000, p[0] * 4, 16);
        // Marks the decoder as running, which lets DecodeNext skip DecoderSetup for this payload
        // type.
        r->state.runningCodec = CodecOpusAudio;
        LivelibLog(kLogInfo, "detected opus, %d channels, %d bitrate", channels, r->state.streamKbps);
        return true;
    }
    switch (pt) {
    case 11: SetStream(r, CodecL16, 1, 44100, 705, 16); return true;
    case 10: SetStream(r, CodecL16, 2, 44100, 1410, 16); return true;
    case 0: SetStream(r, CodecG711U, 1, 8000, 64, 16); return true;
    case 8: SetStream(r, CodecG711A, 1, 8000, 64, 16); return true;
    // G.722 audio runs at 16000 samples per second, although its RTP clock is registered as 8000.
    case 9: SetStream(r, CodecG722, 1, 16000, 64, 16); return true;
    default: break;
    }
    if (!sip && pt >= 96) return DetectFromStation(r);
    return false;
}

bool DecoderFromSdp(RtpReceiver* r) {
    const SdpReceiveFormat& f = r->sdp;
    if (!f.valid) return false;
    const LivelibConfig* c = r->config;
    // Static payload types carry no parameters in use here, so the station's channels and bit rate
    // fill in, except that G.711 and G.722 have fixed sample rates.
    if (f.staticCodec >= 0) {
        int rate = c->sampleRate;
        if (IsG711(f.staticCodec)) rate = 8000;
        if (f.staticCodec == CodecG722) rate = 16000;
        SetStream(r, f.staticCodec, c->channels, rate, c->bitrate / 1000, 16);
        return true;
    }
    const int channels = f.channels > 0 ? f.channels : 1;
    const int rate = f.rate > 0 ? f.rate : 48000;
    const CodecFamilyRow* row = CodecRowForSdpEncoding(f.encoding);
    if (!row) return false;
    // The frame length names the AAC profile; a length no profile has is no stream we know.
    char duration[12] = "";
    if (row->family == CodecFamily::Aac) {
        if (f.frameSize != 2048 && f.frameSize != 1024 && f.frameSize != 512 && f.frameSize != 480)
            return false;
        std::snprintf(duration, sizeof duration, "%d", f.frameSize);
    }
    SdpFormatView view{f.encoding, duration, f.config, nullptr, f.surround ? "surround" : "", channels};
    const int codec = CodecFromSdp(view, false, nullptr);
    if (codec < 0) return false;
    switch (row->family) {
    case CodecFamily::Aac: SetStream(r, codec, channels, rate, f.bitrate / 1000, 16); return true;
    case CodecFamily::Mp2: {
        int bitrate = f.bitrate;
        // A missing bit rate, or one above the Layer II maximum of 384000, is replaced by 64000.
        if (bitrate <= 0 || bitrate > 384000) bitrate = 64000;
        SetStream(r, codec, channels, rate, bitrate / 1000, 16);
        return true;
    }
    case CodecFamily::Opus: SetStream(r, codec, channels, 48000, f.bitrate / 1000, 16); return true;
    case CodecFamily::LinearPcm: {
        // The bit rate follows from the layout: stereo at 48000 with 24 bits is 2304 kbps.
        const int bits = IsL24(codec) ? 24 : 16;
        SetStream(r, codec, channels, rate, channels * rate * bits / 1000, bits);
        return true;
    }
    case CodecFamily::Xdpc:
        if (codec == CodecXdpcVoice) SetStream(r, codec, 1, 9600, 51, 16);
        else SetStream(r, codec, channels, rate, 0, codec == CodecXdpc ? 16 : 24);
        return true;
    case CodecFamily::G722: SetStream(r, codec, 1, 16000, 64, 16); return true;
    case CodecFamily::G711: SetStream(r, codec, 1, 8000, 64, 16); return true;
    default: return false;
    }
}

// Chooses what to release by the running codec, so it has to be called before that field is
// overwritten. Afterwards DecodeNext plays nothing until a new set-up succeeds, and the format no
// longer counts as known.
void DecoderClose(RtpReceiver* r) {
    const int codec = r->state.runningCodec;
    if (codec >= 0) LivelibLog(kLogInfo, "Decoder close:%d", codec);
    if (IsMpegLayer2(codec)) MpegDecoderFinish();
    else if (IsAacCodec(codec)) AacDecoderFree();
    CodecDecoderClose(&r->state.codecDecoder);
    r->state.runningCodec = -1;
    if (r->config) r->config->receiveFlags.fetch_and(~kReceiveFormatKnown);
}

// Returns the stream's channel count, or 0 when no decoder could be started. The running codec is
// set only at the end; a decoder of another codec is closed first, while the same codec is
// initialised again in place.
int DecoderSetup(RtpReceiver* r, int codec, int channels, int length, const uint8_t* p) {
    LivelibLog(kLogInfo, "init decoder: %d", codec);
    if (r->state.runningCodec >= 0 && r->state.runningCodec != codec) DecoderClose(r);
    // The history belongs to the stream before this set-up, so the first new block must not be
    // faded in from it.
    r->state.concealPending = false;
    r->state.aacFrames = 0;
    r->state.aacAverage = 64000;
    r->config->receiveFlags.fetch_and(~kReceiveFormatKnown);
    const bool sip = IsSipProtocol(r->settings.protocol);
    bool ok = true;
    if (IsMpegLayer2(codec)) {
        const uint8_t* header = p;
        // Skips the RTP header for MPEG audio, but only when four bytes of MPEG header follow it.
        if (length >= 8 && p[0] == 0) header = p + 4;
        if (length < 4) return 0;
        std::memcpy(r->state.mpegGuard, header, 4);
        MpegDecoderStart(header);
        LivelibLog(kLogInfo, "MP2 dec init, chns:%d", channels);
    } else if (codec == CodecAacHe || codec == CodecAacHeV2 || codec == CodecAacLc) {
        ok = AacDecoderInit(sip ? 2 : 0, sip ? r->sdp.config : nullptr) == 0;
        LivelibLog(kLogInfo, codec == CodecAacLc ? "AAC-LC dec init" : "AAC-HE dec init");
    } else if (IsAacCodec(codec)) {
        if (sip) {
            ok = AacDecoderInit(2, r->sdp.config) == 0;
            LivelibLog(kLogInfo, "AAC-LD/ELD dec SIP init,ASC=%s", r->sdp.config);
        } else {
            const int error = AacDecoderInit(1, nullptr);
            if (error != 0) {
                LivelibLog(kLogInfo, "AAC-LD/ELD dec init ERROR %d", error);
                return 0;
            }
            // A trial decode whose samples are thrown away, needed because the stream information
            // exists only after decoding. DecodeNext then decodes the same packet again for
            // output.
            AacDecode(r->converted.get(), kDecodeBufferSamples, p, length, 0);
            int ch = 0, rate = 0, aot = 0, flags = 0, bitrate = 0;
            AacStreamInfo(&ch, &rate, &aot, &flags, &bitrate);
            LivelibLog(kLogInfo, "FDK stream init info,chns:%d,Fs:%d,Aot:%d,flags:0x%x,bitrate:%d", ch, rate,
                       aot, flags, bitrate);
            if (ch > 0) r->state.streamChannels = Clamp(ch, 1, 8);
            if (rate > 0) r->state.streamRate = rate;
            if (bitrate > 0) r->state.streamKbps = bitrate / 1000;
            if (aot == 23)
                r->state.decoderCodec = r->state.streamChannels > 2 ? CodecAacLdSurround : CodecAacLd;
            else if (aot == 39)
                r->state.decoderCodec = r->state.streamChannels > 2 ? CodecAacEldSurround : CodecAacEld;
            else LivelibLog(kLogInfo, "FDK unknown aot: %d", aot);
            // The codec may have been renamed from the trial, and the running codec must match the
            // description.
            codec = r->state.decoderCodec;
        }
    } else {
        if (IsG711(codec) || codec == CodecG722) r->state.streamKbps = 64;
        CodecDecoder& d = r->state.codecDecoder;
        // The converted buffer is free while a packet decodes: XDPC's 16-bit values go there.
        d.pcm16 = reinterpret_cast<int16_t*>(r->converted.get());
        // Counted in 16-bit values, two of which fit in the space of each 32-bit sample.
        d.pcm16Capacity = kDecodeBufferSamples * 2;
        const int ch = CodecDecoderOpen(&d, codec, Clamp(channels, 1, 8), p, length);
        ok = ch > 0;
        // For Opus the opened decoder has the last word on the channel count; the other codecs
        // here keep what detection found.
        if (ok && IsOpus(codec)) r->state.streamChannels = Clamp(ch, 1, 8);
    }
    if (!ok) return 0;
    r->state.runningCodec = codec;
    Publish(r);
    return r->state.streamChannels;
}

int DecodePayload(RtpReceiver* r, int32_t* out, int capacity, int length, const uint8_t* p) {
    const int channels = r->state.streamChannels > 0 ? r->state.streamChannels : 1;
    int maxFrames = capacity / channels;
    // Each block is also copied whole into the history, so the history's size limits a block as
    // much as the output does.
    const int historyFrames = kReceiverBufferSamples / channels;
    if (maxFrames > historyFrames) maxFrames = historyFrames;

    if (length < 0) {
        // Loss: the last block played backwards, frame by frame.
        SetReceiveState(r, 2);
        r->state.concealPending = true;
        // A last block a b c is played as c b a, which begins at the value where the sound
        // stopped. The reversed block becomes the history, so a second loss in a row plays a b c
        // and again joins without a jump.
        int n = r->state.lastBlockFrames;
        if (n > maxFrames) n = maxFrames;
        for (int i = 0; i < n; ++i)
            std::memcpy(out + i * channels, r->history.get() + (n - 1 - i) * channels,
                        sizeof(int32_t) * channels);
        std::memcpy(r->history.get(), out, sizeof(int32_t) * n * channels);
        r->state.lastBlockFrames = n;
        LivelibLog(kLogDetail, "interpolated %d samples", n);
        return n;
    }
    LivelibLog(kLogDetail, "Decoding %d bytes, with decoder:%d", length, r->state.runningCodec);
    const int codec = r->state.runningCodec;
    const bool sip = IsSipProtocol(r->settings.protocol);
    int frames = 0;
    if (IsMpegLayer2(codec)) {
        frames = DecodeMpeg(r, out, maxFrames, p, length);
    } else if (IsAacCodec(codec)) {
        frames = DecodeAac(r, out, maxFrames * channels, p, length);
    } else {
        // The header byte goes with payload type 22: for linear PCM outside the SIP
        // family; for XDPC outside it always, inside it when no dynamic type was agreed.
        const bool header = IsXdpc(codec) ? r->state.playPayloadType == 22 || !sip
                                          : IsLinearPcm(codec) && r->state.playPayloadType == 22 && !sip;
        if (header && length > 0) {
            ++p;
            --length;
        }
        CodecDecoder& d = r->state.codecDecoder;
        // Linear PCM and G.711 keep no state: they decode whatever set the running codec.
        const CodecFamily family = CodecRow(codec)->family;
        if ((!d.ready || d.codec != codec) &&
            (family == CodecFamily::LinearPcm || family == CodecFamily::G711))
            CodecDecoderOpen(&d, codec, channels, nullptr, 0);
        // Linear PCM and Opus read the stream's channels as they are now.
        if (IsLinearPcm(codec) || IsOpus(codec)) d.channels = channels;
        frames = length > 0 ? CodecDecode(&d, p, length, out, maxFrames) : 0;
    }
    // Returning here leaves the history and the pending cross-fade alone, so the fade waits for
    // the next packet that does decode.
    if (frames <= 0) return 0;
    if (frames > maxFrames) frames = maxFrames;

    if (r->state.concealPending) {
        // Cross-fade from the block before the loss (the history, reversed) into the new one.
        const int n = frames;
        const int last = r->state.lastBlockFrames;
        // Weights run linearly: with four frames, frame 1 is one quarter new and three quarters
        // old. The old side starts where the concealment ended. The products need 64 bits, and
        // frames beyond the length of the old block stay as decoded.
        for (int i = 0; i < n && i < last; ++i) {
            const int32_t* before = r->history.get() + (last - 1 - i) * channels;
            for (int k = 0; k < channels; ++k) {
                const int64_t v =
                    static_cast<int64_t>(i) * out[i * channels + k] + static_cast<int64_t>(n - i) * before[k];
                out[i * channels + k] = static_cast<int32_t>(v / n);
            }
        }
        r->state.concealPending = false;
        LivelibLog(kLogDetail, "crossfaded interpolated %d samples with decode samples", n);
    } else {
        LivelibLog(kLogDetail, "decoded %d samples", frames);
    }
    // Saved after the cross-fade, so a later loss mirrors what was really played.
    std::memcpy(r->history.get(), out, sizeof(int32_t) * frames * channels);
    r->state.lastBlockFrames = frames;
    return frames;
}

// Returns the frames written to the output, or 0 when there is nothing to play. A length of 0
// means that no packet was due, and -1 a loss, which still passes through DecodePayload for
// concealment.
int DecodeNext(RtpReceiver* r, int32_t* out, int capacity) {
    int length = TakeNextPacket(r, r->state.current);
    if (length == 0) return 0;
    if (length == -1) {
        r->state.consecutiveLoss += 1;
        // About a quarter of a second of losses in a row, 12 at 50 packets per second, but 5 for
        // slow streams, where a quarter would be too few packets to judge by.
        const int limit = r->state.packetsPerSecond <= 20 ? 5 : r->state.packetsPerSecond / 4;
        if (r->state.consecutiveLoss >= limit) {
            r->state.consecutiveLoss = 0;
            r->state.redetectPayload = true;
            r->state.startupFill = true;
            ResetReceiver(r);
        }
    } else {
        r->state.consecutiveLoss = 0;
    }
    const uint8_t* payload = r->state.current;
    if (length > 0 && (r->state.redetectPayload || r->state.runningCodec < 0)) {
        // One odd datagram (a stray packet of another stream, a flipped bit in a
        // format byte) must not decide how the whole stream decodes.
        const FormatKey key = KeyOf(r, r->state.playPayloadType, r->state.playSsrc, length, payload);
        if (!FormatAgreed(r, key)) return 0;
        // Cleared even if detection then fails, so the next attempt has to gather a fresh run.
        r->state.vote = ReceiverState::FormatVote{};
        if (!DetectPayload(r, length, payload)) return 0;
        // DetectPayload has already opened the decoder for Opus of type 21, so only publishing
        // remains. Opus found in another way still needs DecoderSetup.
        if (!IsOpus(r->state.decoderCodec) || r->state.runningCodec != CodecOpusAudio ||
            r->state.playPayloadType != 21) {
            // Used as a number: 1 skips the bit-rate byte, 0 leaves the payload as it is.
            const int pt21 = r->state.playPayloadType == 21 && length > 1;
            if (DecoderSetup(r, r->state.decoderCodec, r->state.streamChannels, length - pt21,
                             payload + pt21) == 0) {
                // The stream description now differs from what the resampler was set up
                // for: no decoder runs (and nothing is concealed) until a set-up succeeds.
                DecoderClose(r);
                r->state.redetectPayload = true;
                return 0;
            }
        } else {
            Publish(r);
        }
        r->state.redetectPayload = false;
        // Leftover input has the old rate and channel layout, so it is dropped before the
        // resampler starts on the new rate.
        r->state.resamplePending = 0;
        ResamplerInitShared(r->resampler.get(), r->state.streamRate, r->settings.outputRate);
        if (IsRtpProtocol(r->settings.protocol)) r->config->receiveChannels = r->state.streamChannels;
    }
    if (r->state.streamChannels < 1) return 0;
    if (r->state.runningCodec < 0) return 0;
    if (length > 0 && IsOpus(r->state.runningCodec) && r->state.playPayloadType == 21) {
        // Only type 21 carries the bit-rate byte in front of the Opus packet.
        ++payload;
        --length;
    }
    // Taken before decoding, because AAC may change the stream's count while this block is still
    // laid out with the old one.
    const int channels = r->state.streamChannels;
    int frames;
    int decoded;
    if (r->state.streamRate == r->settings.outputRate) {
        frames = decoded = DecodePayload(r, r->scratch.get(), kDecodeBufferSamples, length, payload);
    } else {
        const int pending = r->state.resamplePending;
        // The new block is decoded directly behind the input left from the last call, so the
        // resampler sees one continuous run.
        int32_t* at = r->resampleBuffer.get() + pending * channels;
        const int got = DecodePayload(r, at, kReceiverBufferSamples - pending * channels, length, payload);
        decoded = got;
        int total = pending + got;
        // Never more input than the output buffer can take after conversion.
        int64_t limit = static_cast<int64_t>(kDecodeBufferSamples / channels - 8) * r->state.streamRate /
                        r->settings.outputRate;
        // From 44100 to 48000, room for 4800 output frames allows 4410 input frames; the limit
        // above also holds back 8 frames of margin. Input beyond it stays pending.
        int feed = total < limit ? total : static_cast<int>(limit);
        int made = 0;
        const int used =
            feed > 0 ? ResampleInto(r, r->resampleBuffer.get(), r->scratch.get(), feed, &made) : 0;
        const int rest = total - (used > 0 ? used : 0);
        // The ranges can overlap, hence memmove. When nothing was consumed, the samples already
        // lie at the front.
        if (rest > 0 && used > 0)
            std::memmove(r->resampleBuffer.get(), r->resampleBuffer.get() + used * channels,
                         sizeof(int32_t) * rest * channels);
        r->state.resamplePending = rest > 0 ? rest : 0;
        frames = made;
    }
    // Tests the decoder's result and not the final frame count, because the resampler can hold
    // back a good block without any decoding fault.
    if (length > 0 && decoded <= 0) {
        // A stream that keeps decoding to nothing was detected wrongly (or changed
        // its format): fill and detect again.
        if (++r->state.undecodable >= kUndecodableLimit) {
            LivelibLog(kLogInfo, "%d packets decoded to nothing: detecting the format again",
                       r->state.undecodable);
            r->state.undecodable = 0;
            r->state.redetectPayload = true;
            r->state.startupFill = true;
        }
    } else if (length > 0) {
        r->state.undecodable = 0;
    }
    if (frames <= 0) return 0;

    // Statistics.
    if (!r->state.averageSet) {
        r->state.averageSamples = frames;
        r->state.averageSet = true;
    } else {
        // Moves an eighth of the way per block: from 960, a block of 1152 gives 984. The average
        // counts frames at the output rate, concealed blocks included.
        r->state.averageSamples += (frames - r->state.averageSamples) / 8;
    }
    if (r->state.averageSamples < 1) r->state.averageSamples = 1;
    const int avg = r->state.averageSamples;
    const int rate = r->settings.outputRate;
    r->state.packetsPerSecond = rate / avg > 0 ? rate / avg : 1;
    const int64_t outLatency = r->config->outputLatencyMs;
    // XDPC with more than two codec frames per packet sends packets of 2 ms or less:
    // keep at least four of them decoded ahead of the output.
    const int fewest = r->state.runningCodec == CodecXdpc && r->config->framesPerPacket > 2 ? 4 : 3;
    // The output latency expressed in blocks: 100 ms at 48000 with blocks of 960 gives 5, held
    // between the minimum above and 16.
    r->state.decodeTarget =
        Clamp(static_cast<int>(rate * outLatency / (static_cast<int64_t>(avg) * 1000)), fewest, 16);
    // The dynamic part is kept in 1/256 ms, so 2560 adds 10 ms. With a base of 200 ms and blocks
    // of 960 at 48000, the pool target is 10; with 5 decoded blocks, the reported buffer is 300
    // ms.
    const int64_t poolMs = r->settings.baseLatencyMs + r->state.dynamicLatency / 256;
    int poolTarget = static_cast<int>(rate * poolMs / (static_cast<int64_t>(avg) * 1000));
    r->state.poolTarget = poolTarget > kMaxPoolTarget ? kMaxPoolTarget : poolTarget;
    r->state.bufferMs = static_cast<int>(static_cast<int64_t>(r->state.poolTarget + r->state.decodeTarget) *
                                         avg * 1000 / rate);
    LivelibLog(kLogDetail, "iLatency=%d,AverageScnt=%d,buflatency=%d,womlatency=%d",
               r->settings.baseLatencyMs, avg, r->state.poolTarget, r->state.decodeTarget);

    // AAC outside the SIP family describes itself only as it decodes: the format
    // counts as known after more frames than a second's packets.
    if (!IsAacCodec(r->state.runningCodec) || IsSipProtocol(r->settings.protocol) ||
        r->state.aacFrames > r->state.packetsPerSecond)
        r->config->receiveFlags.fetch_or(kReceiveFormatKnown);
    return MapChannels(r->scratch.get(), frames, channels, out, r->settings.outputChannels, capacity);
}
