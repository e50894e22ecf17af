/*
 * Sends everything that depends on the codec through one table: a row per codec family holds
 * functions and constants for frame size, coding, decoding, payload type, time stamps and SDP text
 * in both directions. CodecRow finds the row from the codec id; the public functions at the end
 * check arguments and the ready flag and then call through it. An encoder or decoder must be
 * opened before use, and the codec stored then selects the row for later calls. G.711, G.722 and
 * XDPC coder objects belong to the caller's struct, while Layer II, AAC and Opus use process-wide
 * adapters.
 */
#include "codecs/codec_table.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "catalogue/catalogue.h"
#include "codecs/codec_adapters.h"
#include "codecs/telephone.h"
#include "codecs/xdpc/xdpc.h"
#include "util/byte_order.h"

// Opus codes 2.5, 5, 10, 20, 40 or 60 ms; the largest that does not exceed the
// asked packet time, at least 2.5 ms.
int CodecOpusFrame(int rate, int ptimeMs) {
    // In ascending order, which the search below relies on. At 48000 these are 120, 240, 480, 960,
    // 1920 and 2880 sample periods.
    const int sizes[] = {rate / 400, rate / 200, rate / 100, rate / 50, rate / 25, rate * 3 / 50};
    // 30 ms at 48000 asks for 1440 periods and gets 960, which is 20 ms. An asked time of 0
    // matches no size, so the starting value of 120 stays.
    const int64_t asked = static_cast<int64_t>(ptimeMs) * rate / 1000;
    int best = sizes[0];
    for (int size : sizes)
        if (size <= asked) best = size;
    return best;
}

namespace {

// Layer II bit rates by header index 1..14 (ISO/IEC 11172-3 and 13818-3); the
// low-sampling-frequency list of MPEG-2 is shared by Layers II and III.
constexpr int kMpeg1Layer2Kbps[15] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
// Entry 0 fills the place of header index 0 in both lists, so that an index from 1 to 14 addresses
// its rate directly.
constexpr int kMpeg2LowKbps[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

// Null on either side never matches, so a missing SDP field counts as different. Case is ignored,
// as SDP encoding names require.
bool Same(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// ---- frame sizes ---------------------------------------------------------------

int NoneFrame(const CodecSetup&) { return 1024; }
// Mp2Encode sizes its arrays and its loop for exactly this number.
int Mp2Frame(const CodecSetup&) { return 1152; }
// 20 ms at 48 kHz; the telephone coders turn it into 160 bytes.
int TelephoneFrame(const CodecSetup&) { return 960; }

// The result is in sample periods per channel and also reaches the encoder as its frame length for
// the LD and ELD profiles, through AacOpen.
int AacFrame(const CodecSetup& s) {
    switch (s.codec) {
    case CodecAacHe:
    case CodecAacHeV2: return 2048;
    case CodecAacLc: return 1024;
    case CodecAacLd:
    case CodecAacLdSurround:
        // In SIP the far end's constantDuration decides; 480 when it named none.
        if (!s.sipFamily) return 512;
        return s.configuredFrameSize == 480 || s.configuredFrameSize == 512 ? s.configuredFrameSize : 480;
    case CodecAacEld:
    // In SIP the ELD description in AacSdp states constantDuration=480, so the two have to change
    // together.
    case CodecAacEldSurround: return s.sipFamily ? 480 : 512;
    default: return 512;   // ELD v2
    }
}

// Divides a fixed number of samples by the channels, so that the packet keeps about the same size:
// L16 stereo gives 256 periods or 1024 bytes, L24 stereo 192 periods or 1152 bytes. Six L16
// channels give 85 periods, rounded down.
int PcmFrame(const CodecSetup& s) {
    const int channels = s.channels < 1 ? 1 : s.channels;
    return (IsL24(s.codec) ? 384 : 512) / channels;
}

int XdpcFrame(const CodecSetup& s) {
    switch (s.codec) {
    case CodecXdpc:
        // More frames per packet means shorter frames: 2 * 192 = 384, 3 * 96 = 288 and 4 * 64 =
        // 256 periods per packet, against 512 for a single frame.
        switch (s.framesPerPacket) {
        case 2: return 192;
        case 3: return 96;
        case 4: return 64;
        default: return 512;
        }
    // Above two channels the frame has to equal kXdpcUnitFrames, the unit in which XdpcDecodeEntry
    // takes packets apart.
    case CodecXdpc24: return s.channels > 2 ? 256 : 512;
    case CodecXdpc24Surround: return 256;
    default: return 960;   // XDPC-s
    }
}

// Without a packet time the audio mode uses 960 periods and the two low-latency modes 480.
int OpusFrame(const CodecSetup& s) {
    int frame = s.ptimeMs > 0 ? CodecOpusFrame(s.rate, s.ptimeMs) : (s.codec == CodecOpusAudio ? 960 : 480);
    // maxFrameSamples counts all channels: 60 ms of stereo at 48000 needs 2880 * 2 = 5760 samples.
    // A frame that exceeds the limit is replaced by a 20 ms one.
    if (s.maxFrameSamples > 0 && static_cast<int64_t>(frame) * s.channels > s.maxFrameSamples)
        frame = CodecOpusFrame(s.rate, 20);
    return frame;
}

// ---- payload types and time stamps ----------------------------------------------

int MpegPayloadType(int, int, int, bool compatMode) { return compatMode ? 97 : 14; }
// The unnamed parameters are there because the rows call all payload type functions with the same
// signature.
int Type22(int, int, int, bool) { return 22; }
int Type21(int, int, int, bool) { return 21; }
int NonePayloadType(int codec, int rate, int channels, bool compatMode) {
    // Reserved ids go as MPEG audio without a payload; the rest as the engine's own type.
    return CodecReserved(codec) ? MpegPayloadType(codec, rate, channels, compatMode) : 22;
}
// The static types of RFC 3551: 8 for PCMA, 0 for PCMU.
int G711PayloadType(int codec, int, int, bool) { return codec == CodecG711A ? 8 : 0; }
int G722PayloadType(int, int, int, bool) { return 9; }
int PcmPayloadType(int codec, int rate, int channels, bool) {
    // RFC 3551 static types exist only for L16 at 44100 Hz, mono (11) and stereo (10).
    if (IsL16(codec) && rate == 44100 && channels <= 2) return channels == 1 ? 11 : 10;
    return 22;
}

int64_t SamplePeriods(int, int, int64_t samples) { return samples; }
// One frame of 1152 samples advances a static type by 1152 * 90 / 48 = 2160 ticks, a dynamic type
// by 1152.
int64_t MpegClock(int, int payloadType, int64_t samples) {
    // Static types run a 90 kHz clock (RFC 3551); type 0 (in SIP) stays at 48 kHz.
    return payloadType < 96 && payloadType != 0 ? samples * 90 / 48 : samples;
}
int64_t NoneClock(int codec, int payloadType, int64_t samples) {
    return CodecReserved(codec) ? MpegClock(codec, payloadType, samples) : samples;
}
// A frame of 960 samples advances the clock by 160.
int64_t TelephoneClock(int, int, int64_t samples) { return samples / 6; }   // 48 kHz frames, 8 kHz clock
// A voice frame of 960 samples advances the clock by 192; the other forms count sample periods.
int64_t XdpcClock(int codec, int, int64_t samples) { return codec == CodecXdpcVoice ? samples / 5 : samples; }

// ---- 16-bit conversion -----------------------------------------------------------

inline int16_t To16(const CodecEncoder* e, int32_t v) {
    // The encoder's owner may supply the conversion together with its own state in to16User.
    // Without one the low 16 bits are cut off, not rounded.
    return e->to16 ? e->to16(e->to16User, v) : static_cast<int16_t>(v >> 16);
}

// A sample rounded to 16 bits; 64-bit so that rounding near full scale saturates.
inline int16_t Round16(int32_t sample) {
    // 0x7FFFFFFF plus 0x8000 would overflow 32 bits; here it becomes 32768 and is limited to
    // 32767. The negative end needs no limit: the lowest input gives -32768.
    int64_t v = (static_cast<int64_t>(sample) + 0x8000) >> 16;
    if (v > 32767) v = 32767;
    return static_cast<int16_t>(v);
}

// ---- encoders --------------------------------------------------------------------

bool NoCoder(CodecEncoder*) { return false; }
int NoEncode(CodecEncoder*, int32_t*, uint8_t*, int) { return 0; }
void NoClose(CodecEncoder*) {}

// A sample rate without a Layer II index fails the open. The bit rate cannot fail here, because
// Mp2BitrateIndex moves it to one in the table.
bool Mp2Open(CodecEncoder* e) {
    const CodecSetup& s = e->setup;
    const int rateIndex = Mp2SampleRateIndex(s.rate);
    if (rateIndex < 0) return false;
    return Mp2EncoderInit(rateIndex, Mp2BitrateIndex(s.rate, s.bitrate), Mp2Mode(s.codec, s.channels)) == 0;
}

// Reads 1152 interleaved sample periods from x. Channels after the second are left out, and a mono
// encoder gets null for the right side.
int Mp2Encode(CodecEncoder* e, int32_t* x, uint8_t* out, int capacity) {
    const int channels = e->setup.channels;
    int16_t left[1152], right[1152];
    for (int i = 0; i < 1152; ++i) {
        left[i] = To16(e, x[i * channels]);
        right[i] = channels >= 2 ? To16(e, x[i * channels + 1]) : left[i];
    }
    const int r = Mp2EncodeFrame(left, channels >= 2 ? right : nullptr, out, capacity);
    return r > 0 ? r : 0;
}

void Mp2Close(CodecEncoder*) { Mp2EncoderFree(); }

// In SIP the encoder delivers raw frames, because AacEncodeEntry puts the RFC 3640 header in
// front; elsewhere the frames carry ADTS or LOAS framing.
bool AacOpen(CodecEncoder* e) {
    const CodecSetup& s = e->setup;
    const int profile = AacProfile(s.codec);
    // Only LD and ELD take a frame length; setting it on LC fails in fdk-aac.
    const int frameLength = profile == 1 || profile >= 4 ? e->frameSize : 0;
    return AacEncoderInit(s.rate, profile, AacCoderChannels(s.codec, s.channels), s.bitrate, frameLength,
                          s.sipFamily) == 0;
}

// Converts the frame into the 16-bit scratch buffer, which the encoder's owner provides. Without
// one, or with one that is too small, nothing is coded.
int AacEncodeEntry(CodecEncoder* e, int32_t* x, uint8_t* out, int capacity) {
    const int channels = e->setup.channels;
    const int coderChannels = AacCoderChannels(e->setup.codec, channels);
    // Counted in the coder's channels, not the frame's: a mono frame of 2048 for HE-AACv2 needs
    // 4096 entries.
    const int count = e->frameSize * coderChannels;
    if (!e->pcm16 || e->pcm16Capacity < count) return 0;
    if (coderChannels == channels) {
        // Going upwards matters when the scratch is the frame's own buffer: a 16-bit result never
        // lands on a 32-bit sample that is still to be read.
        for (int i = 0; i < count; ++i) e->pcm16[i] = To16(e, x[i]);
    } else {
        // HE-AACv2 from a mono frame: the same signal on both sides. Both values are
        // read before either is written: the scratch may be the frame's own buffer.
        for (int i = 0; i < e->frameSize; ++i) {
            const int16_t left = To16(e, x[i * channels]);
            const int16_t right = channels >= 2 ? To16(e, x[i * channels + 1]) : left;
            e->pcm16[2 * i] = left;
            e->pcm16[2 * i + 1] = right;
        }
    }
    // In SIP each frame goes with its RFC 3640 AU header section: 16 bits of
    // AU-headers length (16), then a 13-bit size and a 3-bit index 0.
    const int head = e->setup.sipFamily ? 4 : 0;
    // Leaves room for at least one byte of audio after the header.
    if (capacity <= head) return 0;
    const int r = AacEncode(e->pcm16, count, out + head, capacity - head);
    if (r <= 0) return 0;
    if (head) {
        out[0] = 0x00;
        out[1] = 0x10;
        // A frame of 300 bytes gives 300 << 3 = 0x0960. The mask keeps the 13 bits the size field
        // has, enough for 8191 bytes.
        Put16(out + 2, static_cast<uint32_t>(r & 0x1FFF) << 3);
    }
    return r + head;
}

void AacClose(CodecEncoder*) { AacEncoderFree(); }

bool G711Open(CodecEncoder* e) { return (e->g711 = G711EncoderCreate()) != nullptr; }
int G711EncodeEntry(CodecEncoder* e, int32_t* x, uint8_t* out, int capacity) {
    // One byte comes out for six 48 kHz samples, so 960 samples need 160 bytes of room, checked
    // before anything is written.
    if (!e->g711 || capacity < e->frameSize / 6) return 0;
    return G711Encode(e->setup.codec == CodecG711A ? 0 : 1, x, e->frameSize, out, e->g711);
}
void G711Close(CodecEncoder* e) {
    if (e->g711) TelephoneEncoderFree(e->g711);
    // CodecEncoderClose runs this for an encoder that is not ready too, so a freed object must not
    // stay reachable.
    e->g711 = nullptr;
}

bool G722Open(CodecEncoder* e) { return (e->g722 = G722EncoderCreate()) != nullptr; }
int G722EncodeEntry(CodecEncoder* e, int32_t* x, uint8_t* out, int capacity) {
    // Same ratio as G.711: G.722 puts two 16 kHz samples in a byte, which again is six 48 kHz
    // samples.
    if (!e->g722 || capacity < e->frameSize / 6) return 0;
    return G722Encode(x, e->frameSize, out, e->g722);
}
void G722Close(CodecEncoder* e) {
    if (e->g722) TelephoneEncoderFree(e->g722);
    e->g722 = nullptr;
}

bool PcmOpen(CodecEncoder*) { return true; }
// Network byte order: bits 31-24 first.
int PcmEncode(CodecEncoder* e, int32_t* x, uint8_t* out, int capacity) {
    const int width = IsL24(e->setup.codec) ? 3 : 2;
    const int count = e->frameSize * e->setup.channels;
    // A frame goes out whole or not at all; the product is taken in 64 bits so that it cannot
    // wrap.
    if (static_cast<int64_t>(count) * width > capacity) return 0;
    for (int i = 0; i < count; ++i) {
        // Unsigned, so that the shifts take plain bit patterns: 0x12345678 goes out as 12 34 for
        // L16 and as 12 34 56 for L24.
        const uint32_t v = static_cast<uint32_t>(x[i]);
        *out++ = static_cast<uint8_t>(v >> 24);
        *out++ = static_cast<uint8_t>(v >> 16);
        if (width == 3) *out++ = static_cast<uint8_t>(v >> 8);
    }
    return count * width;
}

// XDPC surround: the coders (by handle) and the channel groups they code, in
// their order on the wire: 1-2, 3, 4, 5-6, and for 8 channels 7-8.
struct XdpcStream {
    // Index of the coder in the xdpc array of the encoder or decoder.
    int handle;
    int channels;
    // First channel of the group in the interleaved frame, counted from 0.
    int first;
};
// Encoder and decoder both walk this table, so its order is the packet layout. The handles are not
// in ascending order, and 6 channels use the first four rows, leaving handle 2 empty.
constexpr XdpcStream kXdpcSurround[] = {{0, 2, 0}, {1, 1, 2}, {4, 1, 3}, {3, 2, 4}, {2, 2, 6}};
constexpr int kXdpcUnitFrames = 256;   // frames of one multi-channel or surround frame

// A result of 0 marks a layout that surround does not support; the open functions turn it into a
// failure.
int XdpcSurroundStreams(int channels) { return channels == 8 ? 5 : (channels == 6 ? 4 : 0); }
// The division is done first, so the unit has to be a whole number of blocks.
int XdpcStreamBytes(int channels) {
    return kXdpcUnitFrames / kXdpcBlockFrames *
           (channels == 2 ? kXdpc24StereoBlockBytes : kXdpc24MonoBlockBytes);
}

// Goes through all slots whatever the codec was, so it also cleans up after an open that stopped
// halfway.
void XdpcClose(CodecEncoder* e) {
    for (XdpcEncoder*& c : e->xdpc) {
        XdpcEncoderFree(c);
        c = nullptr;
    }
    for (XdpcEncoder*& c : e->xdpcChannel) {
        XdpcEncoderFree(c);
        c = nullptr;
    }
}

// Returns at the first coder that cannot be created and leaves the earlier ones in place;
// CodecEncoderOpen then closes the row, which frees them.
bool XdpcOpen(CodecEncoder* e) {
    const int codec = e->setup.codec, channels = e->setup.channels;
    switch (codec) {
    case CodecXdpc: return (e->xdpc[0] = XdpcEncoderCreate(channels, 16)) != nullptr;
    case CodecXdpc24:
        if (channels <= 2) return (e->xdpc[0] = XdpcEncoderCreate(channels, 24)) != nullptr;
        // The per-channel slots end at 16.
        if (channels > 16) return false;
        for (int c = 0; c < channels; ++c)
            if (!(e->xdpcChannel[c] = XdpcEncoderCreate(1, 24))) return false;
        return true;
    case CodecXdpc24Surround: {
        // Creates one coder per channel group, in the slot named by the group's handle, where
        // XdpcEncodeEntry looks for it.
        const int streams = XdpcSurroundStreams(channels);
        if (streams == 0) return false;
        for (int i = 0; i < streams; ++i)
            if (!(e->xdpc[kXdpcSurround[i].handle] = XdpcEncoderCreate(kXdpcSurround[i].channels, 24)))
                return false;
        return true;
    }
    case CodecXdpcVoice: return (e->xdpc[0] = XdpcsEncoderCreate()) != nullptr;
    default: return false;
    }
}

// Returns the number of bytes written to out. Some forms code inside x, so the caller must not
// expect the samples to survive.
int XdpcEncodeEntry(CodecEncoder* e, int32_t* x, uint8_t* out, int capacity) {
    const int codec = e->setup.codec, channels = e->setup.channels, n = e->frameSize;
    int length = 0;
    if (codec == CodecXdpc) {
        int16_t pcm[512 * 2];
        const int count = n * channels;
        // The local buffer holds 512 stereo periods; a larger frame is refused rather than cut.
        if (count > static_cast<int>(sizeof pcm / sizeof pcm[0])) return 0;
        for (int i = 0; i < count; ++i) pcm[i] = Round16(x[i]);
        // Codes in place: afterwards pcm holds the coded bytes, and the result is their number.
        length = XdpcEncode(pcm, count, e->xdpc[0]);
        if (length > capacity) return 0;
        std::memcpy(out, pcm, static_cast<size_t>(length));
    } else if (codec == CodecXdpc24 && channels <= 2) {
        // Codes in place: the frame's own buffer holds the bytes afterwards.
        length = Xdpc24Encode(x, n * channels, e->xdpc[0]);
        if (length > capacity) return 0;
        std::memcpy(out, x, static_cast<size_t>(length));
    } else if (codec == CodecXdpc24) {
        // Channels are coded one after another, each by a coder of its own. Every part starts
        // where the last one ended, with the room that is left, so the wire order is the channel
        // order.
        for (int c = 0; c < channels && c < 16; ++c)
            length +=
                Xdpc24EncodeChannels(x, n, channels, c, out + length, capacity - length, e->xdpcChannel[c]);
    } else if (codec == CodecXdpc24Surround) {
        const int streams = XdpcSurroundStreams(channels);
        for (int i = 0; i < streams; ++i) {
            // The groups follow kXdpcSurround, and XdpcDecodeEntry adds up its offsets in the same
            // order.
            const XdpcStream& st = kXdpcSurround[i];
            length += Xdpc24EncodeChannels(x, n, channels, st.first, out + length, capacity - length,
                                           e->xdpc[st.handle]);
        }
    } else if (codec == CodecXdpcVoice) {
        // A mono coder: of a multi-channel frame the first channel is sent.
        if (channels > 1)
            for (int i = 0; i < n; ++i) x[i] = x[i * channels];
        int16_t low[960 / kXdpcsDecimation];
        // The voice form runs at a reduced rate: the frame is first decimated into low and then
        // coded there in place.
        const int m = XdpcsDecimate(x, n, low, static_cast<int>(sizeof low / sizeof low[0]), e->xdpc[0]);
        length = XdpcsEncode(low, m, e->xdpc[0]);
        if (length > capacity) return 0;
        std::memcpy(out, low, static_cast<size_t>(length));
    }
    return length;
}

bool OpusOpen(CodecEncoder* e) {
    const CodecSetup& s = e->setup;
    // Becomes the two lowest bits of the adapter's flags, replacing whatever opusFlags holds
    // there; 1024 is the constant bit rate bit. Voice at constant rate with no other flags gives
    // 1025.
    const int application = s.codec == CodecOpusLowDelay ? 0 : (s.codec == CodecOpusVoice ? 1 : 2);
    int flags = (s.opusFlags & ~3) | application;
    if (s.opusCbr) flags |= 1024;
    return OpusEncoderInit(s.rate, s.bitrate, s.channels, flags) == 0;
}
int OpusEncodeEntry(CodecEncoder* e, int32_t* x, uint8_t* out, int capacity) {
    // An Opus frame has at most 1275 bytes, plus one byte of packet header. Errors from the
    // library are negative and become 0.
    const int r = OpusEncode(x, e->frameSize, e->setup.channels, out, capacity < 1276 ? capacity : 1276);
    return r > 0 ? r : 0;
}
void OpusClose(CodecEncoder*) { OpusEncoderFree(); }

// ---- decoders --------------------------------------------------------------------

void NoDecoderClose(CodecDecoder*) {}

// There is nothing to set up, so the channel count doubles as the sign of success.
int PcmDecoderOpen(CodecDecoder* d, const uint8_t*, int) { return d->channels; }
int PcmDecode(CodecDecoder* d, const uint8_t* p, int length, int32_t* out, int outFrames) {
    const int width = IsL24(d->codec) ? 3 : 2;
    // Whole sample periods only: left-over bytes at the end are dropped. CodecDecoderOpen raises
    // the channel count to at least 1, so the divisor is not zero.
    int frames = length / (d->channels * width);
    if (frames > outFrames) frames = outFrames;
    for (int i = 0; i < frames * d->channels; ++i, p += width) {
        // Bytes fill the word from the top and the rest stays 0: 12 34 becomes 0x12340000.
        uint32_t v = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16;
        if (width == 3) v |= static_cast<uint32_t>(p[2]) << 8;
        out[i] = static_cast<int32_t>(v);
    }
    return frames;
}

// G.711 is mono whatever the caller asked for; the assigned 1 is also the success result.
int G711DecoderOpen(CodecDecoder* d, const uint8_t*, int) { return d->channels = 1; }
int G711DecodeEntry(CodecDecoder* d, const uint8_t* p, int length, int32_t* out, int outFrames) {
    // One byte decodes to one sample, so the output room limits the bytes directly.
    if (length > outFrames) length = outFrames;
    return G711Decode(out, p, length, d->codec == CodecG711A ? 0 : 1);
}

// An existing decoder is kept and reset, so that a repeated set-up does not allocate.
int G722DecoderOpen(CodecDecoder* d, const uint8_t*, int) {
    if (!d->g722) d->g722 = G722DecoderCreate();
    if (!d->g722) return 0;
    G722DecoderReset(d->g722);
    return d->channels = 1;
}
int G722DecodeEntry(CodecDecoder* d, const uint8_t* p, int length, int32_t* out, int outFrames) {
    // Each byte gives two samples, so half the output room is the limit in bytes.
    if (2 * length > outFrames) length = outFrames / 2;
    return d->g722 ? G722Decode(out, p, length, d->g722) : 0;
}
void G722DecoderCloseEntry(CodecDecoder* d) {
    G722DecoderFree(d->g722);
    d->g722 = nullptr;
}

// The first packet decides the channel count; the one the caller passed is replaced.
int OpusDecoderOpen(CodecDecoder* d, const uint8_t* packet, int length) {
    const int channels = OpusDecoderInit(packet, length);
    if (channels <= 0) return 0;
    return d->channels = channels > 8 ? 8 : channels;
}
int OpusDecodeEntry(CodecDecoder* d, const uint8_t* p, int length, int32_t* out, int outFrames) {
    // 120 ms at 48 kHz is the longest Opus packet.
    return OpusDecode(out, outFrames < 5760 ? outFrames : 5760, p, length, d->channels);
}
// Frees the decoder shared by the whole process, which is why CodecDecoderClose holds this call
// back for an Opus decoder that is not ready.
void OpusDecoderCloseEntry(CodecDecoder*) { OpusDecoderFree(); }

void XdpcDecoderCloseEntry(CodecDecoder* d) {
    for (XdpcDecoder*& c : d->xdpc) {
        XdpcDecoderFree(c);
        c = nullptr;
    }
    for (XdpcDecoder*& c : d->xdpcChannel) {
        XdpcDecoderFree(c);
        c = nullptr;
    }
}

// A decoder of this form in the slot, in its starting state: one already there
// is reset rather than replaced, so that a set-up after a loss burst (on the
// playout thread) does not allocate.
bool XdpcSlot(XdpcDecoder*& slot, int channels, int bits, bool voice) {
    const int form = voice ? XdpcFormVoice : (bits == 24 ? XdpcForm24 : XdpcForm16);
    // Reuse needs the same form and the same channel count; any difference falls through to free
    // and create.
    if (slot && slot->form == form && slot->channels == channels) {
        slot->deEmphasis[0] = slot->deEmphasis[1] = 0;
        slot->smooth[0] = slot->smooth[1] = 0;
        return true;
    }
    XdpcDecoderFree(slot);
    // If creation fails the slot is null, so the caller's cleanup finds nothing stale in it.
    slot = voice ? XdpcsDecoderCreate() : XdpcDecoderCreate(channels, bits);
    return slot != nullptr;
}

// False (a failed set-up) for a layout the codec has no decoder for, such as the
// 16-bit form with more than two channels that a malformed header byte claims.
int XdpcDecoderOpen(CodecDecoder* d, const uint8_t*, int) {
    const int channels = d->channels;
    // Mark the slots this layout needs. The rest are freed at the end, for example handle 2 when a
    // surround stream goes from 8 to 6 channels.
    bool used[5] = {};
    bool usedChannel[16] = {};
    bool ok = false;
    switch (d->codec) {
    case CodecXdpc:
        used[0] = true;
        ok = (channels == 1 || channels == 2) && XdpcSlot(d->xdpc[0], channels, 16, false);
        break;
    case CodecXdpc24:
        if (channels <= 2) {
            used[0] = true;
            ok = XdpcSlot(d->xdpc[0], channels, 24, false);
        } else {
            ok = channels <= 16;
            // The test of ok stops the loop at the first slot that fails and skips it altogether
            // above 16 channels.
            for (int c = 0; ok && c < channels; ++c) {
                usedChannel[c] = true;
                ok = XdpcSlot(d->xdpcChannel[c], 1, 24, false);
            }
        }
        break;
    case CodecXdpc24Surround: {
        const int streams = XdpcSurroundStreams(channels);
        ok = streams > 0;
        for (int i = 0; ok && i < streams; ++i) {
            used[kXdpcSurround[i].handle] = true;
            ok = XdpcSlot(d->xdpc[kXdpcSurround[i].handle], kXdpcSurround[i].channels, 24, false);
        }
        break;
    }
    case CodecXdpcVoice:
        used[0] = true;
        ok = channels == 1 && XdpcSlot(d->xdpc[0], 1, 16, true);
        break;
    default: break;
    }
    // A failure drops all decoders, including those that were just reused, so no half-built layout
    // remains.
    if (!ok) {
        XdpcDecoderCloseEntry(d);
        return 0;
    }
    for (int i = 0; i < 5; ++i)
        if (!used[i]) {
            XdpcDecoderFree(d->xdpc[i]);
            d->xdpc[i] = nullptr;
        }
    for (int i = 0; i < 16; ++i)
        if (!usedChannel[i]) {
            XdpcDecoderFree(d->xdpcChannel[i]);
            d->xdpcChannel[i] = nullptr;
        }
    return channels;
}

// Returns sample periods. The 16-bit forms go through the pcm16 scratch, while the 24-bit forms
// decode straight into out and are scaled at the end.
int XdpcDecodeEntry(CodecDecoder* d, const uint8_t* p, int length, int32_t* out, int outFrames) {
    const int codec = d->codec, channels = d->channels;
    if (length <= 0) return 0;
    if (codec == CodecXdpc || codec == CodecXdpcVoice) {
        // Counted in samples over all channels and limited by the smaller of the output and the
        // scratch buffer.
        int capacity = outFrames * channels;
        if (capacity > d->pcm16Capacity) capacity = d->pcm16Capacity;
        if (!d->pcm16 || capacity <= 0) return 0;
        const int frames = codec == CodecXdpc ? XdpcDecode(p, length, d->pcm16, capacity, d->xdpc[0])
                                              : XdpcsDecode(p, length, d->pcm16, capacity, d->xdpc[0]);
        // Multiplied, not shifted: a negative value shifted left is undefined.
        for (int i = 0; i < frames * channels; ++i) out[i] = static_cast<int32_t>(d->pcm16[i]) * 65536;
        return frames;
    }
    int frames = 0;
    if (codec == CodecXdpc24 && channels <= 2) {
        frames = Xdpc24Decode(p, length, out, outFrames * channels, d->xdpc[0]);
    } else if (codec == CodecXdpc24) {
        // One frame of 184 bytes per channel; several when frames were gathered into one packet.
        const int unit = XdpcStreamBytes(1) * channels;
        // Stops at an incomplete unit or when the output has no room for another 256 periods, so a
        // truncated packet still yields its whole units.
        for (int at = 0; at + unit <= length && frames + kXdpcUnitFrames <= outFrames; at += unit) {
            for (int c = 0; c < channels; ++c)
                Xdpc24DecodeChannels(p + at + XdpcStreamBytes(1) * c, XdpcStreamBytes(1),
                                     out + frames * channels, kXdpcUnitFrames, channels, c,
                                     d->xdpcChannel[c]);
            frames += kXdpcUnitFrames;
        }
    } else if (codec == CodecXdpc24Surround) {
        const int streams = XdpcSurroundStreams(channels);
        int unit = 0;
        // For 6 channels a unit is two pairs and two single channels, for 8 it is three pairs and
        // two singles.
        for (int i = 0; i < streams; ++i) unit += XdpcStreamBytes(kXdpcSurround[i].channels);
        // With no streams the unit would be 0 bytes, and the loop would count periods that no
        // decoder wrote; hence the first test.
        for (int at = 0; streams && at + unit <= length && frames + kXdpcUnitFrames <= outFrames;
             at += unit) {
            int offset = at;
            for (int i = 0; i < streams; ++i) {
                const XdpcStream& st = kXdpcSurround[i];
                Xdpc24DecodeChannels(p + offset, XdpcStreamBytes(st.channels), out + frames * channels,
                                     kXdpcUnitFrames, channels, st.first, d->xdpc[st.handle]);
                // Pairs and single channels differ in size, so the position is added up rather
                // than computed from the index.
                offset += XdpcStreamBytes(st.channels);
            }
            frames += kXdpcUnitFrames;
        }
    }
    // The decoders give 16 x the 24-bit value (at most 0x7FFF000): 24 bits in the top.
    for (int i = 0; i < frames * channels; ++i) out[i] *= 16;
    return frames;
}

// ---- SDP media descriptions --------------------------------------------------------

int32_t Negotiated(const SdpMediaArgs& a, int32_t fallback) {
    // The test is for negative values because 0 is a valid payload type.
    return a.negotiatedType >= 0 ? a.negotiatedType : fallback;
}

const char* AacLcConfig(int32_t rate, int32_t channels) {
    // 5 bits of object type 2, 4 bits of rate index and 4 bits of channels: 48000 has index 3, so
    // stereo is 00010 0011 0010 000, or 1190. Any count other than 1 gets the stereo text, and a
    // rate not listed an empty one.
    const bool mono = channels == 1;
    switch (rate) {
    case 48000: return mono ? "1188" : "1190";
    case 44100: return mono ? "1208" : "1210";
    case 32000: return mono ? "1288" : "1290";
    default: return "";
    }
}

// Explicit SBR signalling (ISO/IEC 14496-3, AudioSpecificConfig with object type 5).
const char* AacHeConfig(int32_t rate, int32_t channels) {
    // The first rate index is that of the core coder at half the rate, the second that of the
    // output. 48000 stereo is 00101 0110 0010 0011 00010, which is 2B1188 with zeros after it.
    const bool mono = channels == 1;
    switch (rate) {
    case 48000: return mono ? "2B098800" : "2B118800";
    case 44100: return mono ? "2B8A0800" : "2B920800";
    case 32000: return mono ? "2C0A8800" : "2C128800";
    default: return "";
    }
}

// Explicit PS signalling (object type 29): always one core channel.
const char* AacHeV2Config(int32_t rate) {
    // Object type 29 is 11101 in binary, so these texts begin with E, which is what AacFromSdp
    // looks for.
    switch (rate) {
    case 48000: return "EB098800";
    case 44100: return "EB8A0800";
    case 32000: return "EC0A8800";
    default: return "";
    }
}

// AudioSpecificConfig of AAC-LD: object type 23, sampling frequency index, channel
// configuration, frameLengthFlag, dependsOnCoreCoder 0, extensionFlag 1.
uint32_t AacLdConfigWord(int32_t rate, int32_t channels, int32_t frameSize) {
    uint32_t sfi;
    switch (rate) {
    case 96000: sfi = 0; break;
    case 44100: sfi = 4; break;
    case 32000: sfi = 5; break;
    default: sfi = 3; break;   // 48000 and anything else
    }
    // Three flag bits: 101 sets frameLengthFlag for 480 samples, 001 leaves it clear for 512.
    const uint32_t f = frameSize == 480 ? 5u : 1u;
    // 0xB8000000 is object type 23 in the top five bits; the shift by 5 puts rate index and
    // channels right behind it. 48000 stereo with 480 samples gives 0xB8000000 | 0x01900000 |
    // 0x00050000 = 0xB9950000.
    return 0xB8000000u | (((sfi << 28) | ((static_cast<uint32_t>(channels) & 15u) << 24)) >> 5) | (f << 16);
}

// Null for other counts, which makes the callers leave out the channel order.
const char* SurroundOrder(int32_t channels) {
    if (channels == 6) return "SVIP.(L,R,C,LFE,Ls,Rs)";
    if (channels == 8) return "SVIP.(L,R,C,LFE,Lss,Rss,Lrs,Rrs)";
    return nullptr;
}

// 960 periods at 48000 give 20. A rate of 0 is caught first because it would be the divisor.
int32_t OpusPtime(const SdpMediaArgs& a) {
    if (a.rate == 0) return 20;
    const int32_t ptime = static_cast<int32_t>(static_cast<int64_t>(a.frameSize) * 1000 / a.rate);
    // A frame size not yet known would give "a=ptime:0", which no peer can use.
    return ptime > 0 ? ptime : 20;
}

// Uses the static type 14 whatever was negotiated, and returns it.
int32_t Mp2Sdp(TextSink* w, int codec, const SdpMediaArgs& a) {
    const char* mode = codec == CodecMp2DualMono ? "dual_channel"
                       : a.channels == 2         ? "stereo"
                                                 : "single_channel";
    TextAdd(w,
            "m=audio %d RTP/AVP 14\r\na=rtpmap:14 MPA/90000\r\n"
            "a=fmtp:14 layer=2; samplerate=%d; bitrate=%d; mode=%s\r\n",
            a.port, a.rate, a.bitrate, mode);
    return 14;
}

int32_t AacSdp(TextSink* w, int codec, const SdpMediaArgs& a) {
    // An answer has to use the type the far end chose; 97 serves when nothing was negotiated.
    const int32_t t = Negotiated(a, 97);
    switch (codec) {
    case CodecAacLc:
    // The reserved id comes in through NoneSdp, not through the AAC row.
    case CodecAacReserved2:
        TextAdd(w,
                "m=audio %d RTP/AVP %d\r\nb=TIAS:%d\r\na=rtpmap:%d mpeg4-generic/%d/%d\r\n"
                "a=fmtp:%d streamtype=5; profile-level-id=41; config=%s; mode=AAC-hbr; "
                "sizeLength=13; indexLength=3; indexDeltaLength=3; constantDuration=1024; "
                "bitrate=%d\r\n",
                a.port, t, a.bitrate, t, a.rate, a.channels, t, AacLcConfig(a.rate, a.channels), a.bitrate);
        return t;
    case CodecAacHe:
    case CodecAacHeV2:
        TextAdd(w,
                "m=audio %d RTP/AVP %d\r\nb=TIAS:%d\r\na=rtpmap:%d mpeg4-generic/%d/%d\r\n"
                "a=fmtp:%d streamtype=5; profile-level-id=44; config=%s; mode=AAC-hbr; "
                "sizeLength=13; indexLength=3; indexDeltaLength=3; constantDuration=2048; "
                "bitrate=%d\r\n",
                a.port, t, a.bitrate, t, a.rate, a.channels, t,
                codec == CodecAacHe ? AacHeConfig(a.rate, a.channels) : AacHeV2Config(a.rate), a.bitrate);
        return t;
    case CodecAacLd:
    case CodecAacLdSurround:
    case CodecAacLdOld: {
        char word[16];
        // The word always has eight digits because its top bit is set. The format below prints the
        // first six: B9950000 becomes B99500.
        snprintf(word, sizeof word, "%X", AacLdConfigWord(a.rate, a.channels, a.frameSize));
        TextAdd(w,
                "m=audio %d RTP/AVP %d\r\nb=TIAS:%d\r\na=rtpmap:%d mpeg4-generic/%d/%d\r\n"
                "a=fmtp:%d streamtype=5; profile-level-id=%d; config=%.6s; mode=AAC-hbr; "
                "sizeLength=13; indexLength=3; indexDeltaLength=3; constantDuration=%d; "
                "bitrate=%d\r\n",
                a.port, t, a.bitrate, t, a.rate, a.channels, t, a.channels == 2 ? 25 : 24, word, a.frameSize,
                a.bitrate);
        return t;
    }
    // No ELD configuration is built here: the caller supplies it as text in aacConfig, and without
    // one the field stays empty.
    default:   // ELD, ELD surround, ELD v2
        // Peers parse this exact text: the missing spaces stay as they are.
        TextAdd(w,
                "m=audio %d RTP/AVP %d\r\nb=TIAS:%d\r\na=rtpmap:%d mpeg4-generic/%d/%d\r\n"
                "a=fmtp:%d streamtype=5; profile-level-id=%d; config=%s;mode=AAC-hbr; "
                "sizeLength=13; indexLength=3;indexDeltaLength=3; constantDuration=480; "
                "bitrate=%d\r\n",
                a.port, t, a.bitrate, t, a.rate, a.channels, t, a.channels == 2 ? 25 : 24,
                a.aacConfig ? a.aacConfig : "", a.bitrate);
        return t;
    }
}

// Reserved ids 1 and 2 keep the descriptions of AAC-LD and AAC-LC; the others have none.
int32_t NoneSdp(TextSink* w, int codec, const SdpMediaArgs& a) {
    if (codec == CodecAacLdOld || codec == CodecAacReserved2) return AacSdp(w, codec, a);
    return -1;
}

int32_t G711Sdp(TextSink* w, int codec, const SdpMediaArgs& a) {
    // Static types need no negotiation. The return value 0 for PCMU is a success; a missing
    // description is -1.
    if (codec == CodecG711A) {
        TextAdd(w, "m=audio %d RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\n", a.port);
        return 8;
    }
    TextAdd(w, "m=audio %d RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\n", a.port);
    return 0;
}

// RFC 3551 keeps the 8000 Hz clock of G.722 for historic reasons.
int32_t G722Sdp(TextSink* w, int, const SdpMediaArgs& a) {
    TextAdd(w, "m=audio %d RTP/AVP 9\r\na=rtpmap:9 G722/8000\r\n", a.port);
    return 9;
}

int32_t PcmSdp(TextSink* w, int codec, const SdpMediaArgs& a) {
    // Decided by the codec id: six channels under the plain L16 or L24 id get no channel-order
    // line.
    const char* order = IsSurround(codec) ? SurroundOrder(a.channels) : nullptr;
    // An answer keeps the far end's type: it decodes by its own mapping.
    const int32_t t = Negotiated(a, 97);
    TextAdd(w, "m=audio %d RTP/AVP %d\r\na=rtpmap:%d %s/%d/%d\r\n", a.port, t, t,
            IsL24(codec) ? "L24" : "L16", a.rate, a.channels);
    if (order) TextAdd(w, "a=fmtp:%d channel-order=%s\r\n", t, order);
    return t;
}

int32_t XdpcSdp(TextSink* w, int codec, const SdpMediaArgs& a) {
    // XdpcFromSdp reads these names back. Plain and surround 24-bit share XDPC24 and differ in the
    // channel-order parameter.
    const char* name = codec == CodecXdpc ? "XDPC" : codec == CodecXdpcVoice ? "XDPCS" : "XDPC24";
    const char* order = codec == CodecXdpc24Surround ? SurroundOrder(a.channels) : nullptr;
    const int32_t t = Negotiated(a, 97);
    TextAdd(w, "m=audio %d RTP/AVP %d\r\na=rtpmap:%d %s/%d/%d\r\n", a.port, t, t, name, a.rate, a.channels);
    if (order) TextAdd(w, "a=fmtp:%d bitrate=%d; channel-order=%s\r\n", t, a.bitrate, order);
    else TextAdd(w, "a=fmtp:%d bitrate=%d\r\n", t, a.bitrate);
    return t;
}

// RFC 7587: the rtpmap always says 48000/2; stereo and sprop-stereo tell the rest.
int32_t OpusSdp(TextSink* w, int codec, const SdpMediaArgs& a) {
    const int32_t t = Negotiated(a, 96);
    if (codec == CodecOpusAudio) {
        // Fills both stereo, what we want to receive, and sprop-stereo, what we are likely to
        // send.
        const int stereo = a.channels == 2 ? 1 : 0;
        TextAdd(w,
                "m=audio %d RTP/AVP %d\r\na=rtpmap:%d OPUS/48000/2\r\n"
                "a=fmtp:%d cbr=%d; useinbandfec=0; stereo=%d; sprop-stereo=%d; "
                "maxaveragebitrate=%d\r\na=ptime:%d\r\n",
                a.port, t, t, t, a.opusCbr ? 1 : 0, stereo, stereo, a.bitrate, OpusPtime(a));
        return t;
    }
    // Low delay and voice share this text. It announces a mono sender, and the SDP does not tell
    // the two apart.
    TextAdd(w,
            "m=audio %d RTP/AVP %d\r\na=rtpmap:%d OPUS/48000/2\r\n"
            "a=fmtp:%d cbr=%d; useinbandfec=0; sprop-stereo=0; maxaveragebitrate=%d\r\n"
            "a=ptime:%d\r\n",
            a.port, t, t, t, a.opusCbr ? 1 : 0, a.bitrate, OpusPtime(a));
    return t;
}

// ---- our codec for a far end's format ------------------------------------------------

bool Empty(const char* text) { return !text || !text[0]; }

int Mp2FromSdp(const SdpFormatView& f, bool, int32_t*) {
    // The match is exact, including case; a missing or different mode gives the ordinary Layer II
    // id.
    return f.mode && strcmp(f.mode, "dual_channel") == 0 ? CodecMp2DualMono : CodecMp2;
}

// RFC 3640 mpeg4-generic: the frame length (constantDuration) tells the profile;
// an ELD config starts with object type 39 escaped as 0xF8.
int AacFromSdp(const SdpFormatView& f, bool, int32_t* frameSize) {
    // A missing duration becomes empty text, so that the comparisons are valid. It then matches
    // none of them and ends in the HE choice below.
    const char* duration = f.constantDuration ? f.constantDuration : "";
    if (strcmp(duration, "1024") == 0) return CodecAacLc;
    if (strcmp(duration, "512") == 0 || strcmp(duration, "480") == 0) {
        const bool surround = f.channels > 2;
        // Set for 480 and 512 only; in the other cases the 0 from CodecFromSdp remains.
        if (frameSize) *frameSize = duration[0] == '5' ? 512 : 480;
        // Hexadecimal text: either case.
        if (f.config && strncasecmp(f.config, "F8", 2) == 0)
            return surround ? CodecAacEldSurround : CodecAacEld;
        return surround ? CodecAacLdSurround : CodecAacLd;
    }
    // One reading for both directions: a config starting with object type 29 is HE v2.
    if (f.config && (f.config[0] == 'E' || f.config[0] == 'e')) return CodecAacHeV2;
    // Also the answer for a duration of 2048 and for any duration not handled above.
    return CodecAacHe;
}

// The far end's name is the same for all three Opus ids, so the most general one is chosen.
int OpusFromSdp(const SdpFormatView&, bool, int32_t*) { return CodecOpusAudio; }
int G711FromSdp(const SdpFormatView& f, bool, int32_t*) {
    // PCMU and PCMA are the only names that lead here, so whatever is not PCMU is PCMA.
    return Same(f.encoding, "PCMU") ? CodecG711U : CodecG711A;
}
int G722FromSdp(const SdpFormatView&, bool, int32_t*) { return CodecG722; }

int PcmFromSdp(const SdpFormatView& f, bool, int32_t*) {
    // The channel order decides, not the channel count: six channels without an order give the
    // plain id.
    const bool surround = !Empty(f.channelOrder);
    if (Same(f.encoding, "L24")) return surround ? CodecL24Surround : CodecL24;
    return surround ? CodecL16Surround : CodecL16;
}

int XdpcFromSdp(const SdpFormatView& f, bool, int32_t*) {
    if (Same(f.encoding, "XDPC")) return CodecXdpc;
    if (Same(f.encoding, "XDPCS")) return CodecXdpcVoice;
    // XDPC24 is the name that is left after the two tests above.
    return Empty(f.channelOrder) ? CodecXdpc24 : CodecXdpc24Surround;
}

// ---- files ------------------------------------------------------------------------

FileWriter NoWriter(int) { return FileWriter::None; }
FileWriter Mp2Writer(int) { return FileWriter::Mp2; }
FileWriter AacWriter(int) { return FileWriter::Aac; }
FileWriter PcmWriter(int codec) { return IsL24(codec) ? FileWriter::Pcm24 : FileWriter::Pcm16; }

// ---- the rows ---------------------------------------------------------------------

const char* const kMp2Names[] = {"MPA", nullptr};
// In all these lists the closing null is what stops the search in CodecRowForSdpEncoding.
const char* const kAacNames[] = {"mpeg4-generic", nullptr};
const char* const kG711Names[] = {"PCMU", "PCMA", nullptr};
const char* const kG722Names[] = {"G722", nullptr};
const char* const kPcmNames[] = {"L16", "L24", nullptr};
const char* const kXdpcNames[] = {"XDPC", "XDPCS", "XDPC24", nullptr};
const char* const kOpusNames[] = {"opus", nullptr};

// Stands in for ids without a coder, so that CodecRow never has to return null. Its encoder
// refuses to open, and with no decoderOpen function CodecDecoderOpen gives up before the null
// decode entry could be called. It is not in kRows, so no SDP name finds it.
const CodecFamilyRow kNoneRow = {CodecFamily::None,
                                 "no encoding",
                                 NoneFrame,
                                 NoCoder,
                                 NoEncode,
                                 NoClose,
                                 nullptr,
                                 nullptr,
                                 NoDecoderClose,
                                 NonePayloadType,
                                 NoneClock,
                                 nullptr,
                                 NoneSdp,
                                 nullptr,
                                 0,
                                 0,
                                 false,
                                 0,
                                 false,
                                 NoWriter,
                                 ".wav"};

// The values are positional and must follow the field order of CodecFamilyRow. Layer II and AAC
// have null decoder entries, so CodecDecoderOpen returns 0 for them. Row finds a row by its
// family, so the order of the rows does not matter there.
const CodecFamilyRow kRows[] = {
    {CodecFamily::Mp2,
     "MPEG Layer II",
     Mp2Frame,
     Mp2Open,
     Mp2Encode,
     Mp2Close,
     nullptr,
     nullptr,
     NoDecoderClose,
     MpegPayloadType,
     MpegClock,
     kMp2Names,
     Mp2Sdp,
     Mp2FromSdp,
     0,
     0,
     false,
     0,
     false,
     Mp2Writer,
     ".mp2"},
    {CodecFamily::Aac,
     "AAC",
     AacFrame,
     AacOpen,
     AacEncodeEntry,
     AacClose,
     nullptr,
     nullptr,
     NoDecoderClose,
     MpegPayloadType,
     MpegClock,
     kAacNames,
     AacSdp,
     AacFromSdp,
     0,
     0,
     false,
     0,
     true,
     AacWriter,
     ".aac"},
    {CodecFamily::G711,
     "G.711",
     TelephoneFrame,
     G711Open,
     G711EncodeEntry,
     G711Close,
     G711DecoderOpen,
     G711DecodeEntry,
     NoDecoderClose,
     G711PayloadType,
     TelephoneClock,
     kG711Names,
     G711Sdp,
     G711FromSdp,
     64000,
     64000,
     false,
     8000,
     false,
     NoWriter,
     ".wav"},
    {CodecFamily::G722,
     "G.722",
     TelephoneFrame,
     G722Open,
     G722EncodeEntry,
     G722Close,
     G722DecoderOpen,
     G722DecodeEntry,
     G722DecoderCloseEntry,
     G722PayloadType,
     TelephoneClock,
     kG722Names,
     G722Sdp,
     G722FromSdp,
     64000,
     64000,
     false,
     16000,
     false,
     NoWriter,
     ".wav"},
    {CodecFamily::LinearPcm,
     "linear PCM",
     PcmFrame,
     PcmOpen,
     PcmEncode,
     NoClose,
     PcmDecoderOpen,
     PcmDecode,
     NoDecoderClose,
     PcmPayloadType,
     SamplePeriods,
     kPcmNames,
     PcmSdp,
     PcmFromSdp,
     0,
     0,
     true,
     0,
     true,
     PcmWriter,
     ".wav"},
    {CodecFamily::Xdpc,
     "XDPC",
     XdpcFrame,
     XdpcOpen,
     XdpcEncodeEntry,
     XdpcClose,
     XdpcDecoderOpen,
     XdpcDecodeEntry,
     XdpcDecoderCloseEntry,
     Type22,
     XdpcClock,
     kXdpcNames,
     XdpcSdp,
     XdpcFromSdp,
     64000,
     0,
     false,
     0,
     true,
     NoWriter,
     ".wav"},
    {CodecFamily::Opus,
     "Opus",
     OpusFrame,
     OpusOpen,
     OpusEncodeEntry,
     OpusClose,
     OpusDecoderOpen,
     OpusDecodeEntry,
     OpusDecoderCloseEntry,
     Type21,
     SamplePeriods,
     kOpusNames,
     OpusSdp,
     OpusFromSdp,
     64000,
     64000,
     false,
     0,
     true,
     NoWriter,
     ".wav"},
};

const CodecFamilyRow& Row(CodecFamily family) {
    for (const CodecFamilyRow& row : kRows)
        if (row.family == family) return row;
    return kNoneRow;
}

}   // namespace

// ---- rules ------------------------------------------------------------------------

int Mp2SampleRateIndex(int rate) {
    // The index is the encoder adapter's own numbering; -1 makes Mp2Open fail.
    switch (rate) {
    case 44100: return 0;
    case 48000: return 1;
    case 32000: return 2;
    case 22050: return 3;
    case 24000: return 4;
    case 16000: return 5;
    default: return -1;
    }
}

// Counts the table rates below the wanted one, which gives the first rate that is not lower. At
// 48000, 128000 gives index 8 exactly and 100000 gives 7, that is 112000. A value above the table
// stops at 14, and 0 gives 1.
int Mp2BitrateIndex(int rate, int bitrate) {
    const int* kbps = rate >= 32000 ? kMpeg1Layer2Kbps : kMpeg2LowKbps;
    int below = 0;
    for (int i = 1; i < 15; ++i)
        if (static_cast<int64_t>(kbps[i]) * 1000 < bitrate) ++below;
    return below + 1 > 14 ? 14 : below + 1;
}

int Mp2BitrateOfIndex(int rate, int index) {
    // Index 0 and 15 have no rate of their own in a Layer II header.
    if (index < 1 || index > 14) return 0;
    return (rate >= 32000 ? kMpeg1Layer2Kbps : kMpeg2LowKbps)[index] * 1000;
}

// Dual mono is told by the codec id, since its channel count is 2 like that of stereo.
int Mp2Mode(int codec, int channels) {
    if (codec == CodecMp2DualMono) return 2;
    return channels == 2 ? 1 : 3;
}

int AacProfile(int codec) {
    switch (codec) {
    case CodecAacLc: return 0;
    case CodecAacLd:
    case CodecAacLdSurround: return 1;
    case CodecAacHe: return 2;
    case CodecAacHeV2: return 3;
    case CodecAacEld:
    case CodecAacEldSurround: return 4;
    case CodecAacEldV2: return 5;
    // AacEncoderInit has no such profile and refuses it.
    default: return -1;
    }
}

// Parametric stereo starts from a stereo signal, so HE-AACv2 always takes two channels;
// AacEncodeEntry doubles a mono frame to match.
int AacCoderChannels(int codec, int channels) { return codec == CodecAacHeV2 ? 2 : channels; }

// Never returns null. Reserved ids are sorted out before the family tests, and an id that belongs
// to no family, such as "Follow caller", reaches the last line.
const CodecFamilyRow* CodecRow(int codec) {
    if (codec < 0 || codec >= kCodecCount || CodecReserved(codec)) return &kNoneRow;
    if (IsMpegLayer2(codec)) return &Row(CodecFamily::Mp2);
    if (IsAacCodec(codec)) return &Row(CodecFamily::Aac);
    if (IsG711(codec)) return &Row(CodecFamily::G711);
    if (codec == CodecG722) return &Row(CodecFamily::G722);
    if (IsLinearPcm(codec)) return &Row(CodecFamily::LinearPcm);
    if (IsXdpc(codec)) return &Row(CodecFamily::Xdpc);
    if (IsOpus(codec)) return &Row(CodecFamily::Opus);
    return &kNoneRow;
}

// Returns null for an empty or unknown name, unlike CodecRow, so the result has to be checked.
const CodecFamilyRow* CodecRowForSdpEncoding(const char* encoding) {
    if (!encoding || !encoding[0]) return nullptr;
    for (const CodecFamilyRow& row : kRows)
        for (const char* const* name = row.sdpEncodings; name && *name; ++name)
            if (Same(*name, encoding)) return &row;
    return nullptr;
}

int CodecFrameSize(const CodecSetup& setup) { return CodecRow(setup.codec)->frameSize(setup); }

// G.711, G.722 and XDPC voice take their frames at 48 kHz and reduce the rate themselves, so the
// set-up's rate does not count for them.
int CodecNetworkRate(const CodecSetup& setup) {
    const CodecFamily family = CodecRow(setup.codec)->family;
    if (family == CodecFamily::None || family == CodecFamily::G711 || family == CodecFamily::G722 ||
        setup.codec == CodecXdpcVoice)
        return 48000;
    return setup.rate;
}

int CodecDefaultPayloadType(int codec, int rate, int channels, bool compatMode) {
    return CodecRow(codec)->defaultPayloadType(codec, rate, channels, compatMode);
}

// The payload type is passed because the MPEG clock depends on it: static types other than 0 count
// in 90 kHz.
int64_t CodecTimestampIncrement(int codec, int payloadType, int64_t samples) {
    return CodecRow(codec)->timestampIncrement(codec, payloadType, samples);
}

bool CodecEncoderOpen(CodecEncoder* e, const CodecSetup& setup) {
    if (!e) return false;
    // Must come before the set-up is replaced: closing finds its row through the old codec id.
    CodecEncoderClose(e);
    e->setup = setup;
    // Raised before the frame size is computed and the encoder opened, as both work with this
    // count.
    if (e->setup.channels < 1) e->setup.channels = 1;
    const CodecFamilyRow* row = CodecRow(setup.codec);
    // Has to be known before encoderOpen, since AacOpen passes it to the library.
    e->frameSize = row->frameSize(e->setup);
    e->ready = row->encoderOpen(e);
    if (!e->ready) row->encoderClose(e);   // what a partial set-up created
    return e->ready;
}

// Takes frameSize sample periods, interleaved. The samples in x may be overwritten. A result of 0
// means nothing to send, be it an error or an encoder still filling up.
int CodecEncode(CodecEncoder* e, int32_t* x, uint8_t* out, int capacity) {
    if (!e || !e->ready || !x || !out || capacity <= 0) return 0;
    const int length = CodecRow(e->setup.codec)->encode(e, x, out, capacity);
    return length > 0 ? length : 0;
}

void CodecEncoderClose(CodecEncoder* e) {
    if (!e) return;
    const CodecFamilyRow* row = CodecRow(e->setup.codec);
    // The library adapters are process-wide: only a set-up that succeeded frees them.
    if (e->ready || (row->family != CodecFamily::Mp2 && row->family != CodecFamily::Aac &&
                     row->family != CodecFamily::Opus))
        row->encoderClose(e);
    // Makes a second close harmless for the process-wide adapters and stops CodecEncode until the
    // next open.
    e->ready = false;
}

// Returns the channel count the decoder really delivers, which for G.711, G.722 and Opus may
// differ from the one asked for, or 0 on failure. The caller has to size its output by the result.
int CodecDecoderOpen(CodecDecoder* d, int codec, int channels, const uint8_t* packet, int length) {
    if (!d) return 0;
    // The same codec again keeps its decoder objects and resets them: a set-up after
    // a loss burst runs on the playout thread, which must not allocate.
    if (d->codec != codec) CodecDecoderClose(d);
    else d->ready = false;
    d->codec = codec;
    d->channels = channels < 1 ? 1 : channels;
    const CodecFamilyRow* row = CodecRow(codec);
    // True for Layer II, AAC and ids without a coder, which are not decoded through this table.
    if (!row->decoderOpen) return 0;
    const int result = row->decoderOpen(d, packet, length);
    d->ready = result > 0;
    return d->ready ? result : 0;
}

// outFrames counts sample periods, so out needs outFrames times the channel count.
int CodecDecode(CodecDecoder* d, const uint8_t* payload, int length, int32_t* out, int outFrames) {
    if (!d || !d->ready || !payload || length <= 0 || !out || outFrames <= 0) return 0;
    const int frames = CodecRow(d->codec)->decode(d, payload, length, out, outFrames);
    return frames < 0 ? 0 : frames > outFrames ? outFrames : frames;
}

void CodecDecoderClose(CodecDecoder* d) {
    if (!d) return;
    const CodecFamilyRow* row = CodecRow(d->codec);
    // An Opus decoder that never became ready does not own the process-wide one, so it must not
    // free it. The other families free what hangs from d, which may exist without ready being set.
    if (d->ready || row->family != CodecFamily::Opus) row->decoderClose(d);
    d->ready = false;
}

// Failure is lasting: after the first text that does not fit, later calls add nothing, so callers
// can write several pieces and check failed once at the end.
void TextAdd(TextSink* sink, const char* format, ...) {
    if (sink->failed) return;
    if (sink->length >= sink->capacity) {
        sink->failed = true;
        return;
    }
    const size_t room = sink->capacity - sink->length;
    va_list args;
    va_start(args, format);
    const int written = vsnprintf(sink->text + sink->length, room, format, args);
    va_end(args);
    // vsnprintf returns the length it needed without the closing zero, so a result equal to the
    // room is already cut. Ending the text at the old length removes the partial piece.
    if (written < 0 || static_cast<size_t>(written) >= room) {
        sink->text[sink->length] = '\0';
        sink->failed = true;
        return;
    }
    sink->length += static_cast<size_t>(written);
}

// Returns the payload type of the description, or -1 when the codec has none. A full sink does not
// change the result; it shows in out->failed.
int32_t CodecSdpMedia(TextSink* out, int codec, const SdpMediaArgs& args) {
    const CodecFamilyRow* row = CodecRow(codec);
    return row->sdpMedia ? row->sdpMedia(out, codec, args) : -1;
}

// Returns -1 for an encoding no family knows. A frame size of 0 means the description did not fix
// one.
int CodecFromSdp(const SdpFormatView& format, bool sending, int32_t* frameSize) {
    if (frameSize) *frameSize = 0;
    const CodecFamilyRow* row = CodecRowForSdpEncoding(format.encoding);
    return row && row->codecFromSdp ? row->codecFromSdp(format, sending, frameSize) : -1;
}
