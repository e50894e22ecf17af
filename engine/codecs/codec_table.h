#pragma once
// One row per codec family, keyed by catalogue id: what the sender, the decoders,
// the renderer and the SDP code need to know of a codec, in one place.
//
// Threads: the rows are constant and the rule functions pure; any thread may call
// them. The encoder and decoder entry points reach the process-wide library
// adapters (MPEG, AAC, Opus: one stream per direction), so their callers serialise
// them per direction as the adapters require; a context belongs to the one thread
// that codes with it.

#include <cstddef>
#include <cstdint>

struct G711Encoder;
struct G722Encoder;
struct G722Decoder;
struct XdpcEncoder;
struct XdpcDecoder;

enum class CodecFamily { None, Mp2, Aac, G711, G722, LinearPcm, Xdpc, Opus };

// How a renderer writes the coded stream into a file.
enum class FileWriter { None, Pcm16, Pcm24, Mp2, Aac };

// ---- rules that exist once ----------------------------------------------------

// MPEG audio sampling-frequency index as the Layer II encoder takes it: 0 44100,
// 1 48000, 2 32000 (MPEG-1), 3 22050, 4 24000, 5 16000 (MPEG-2); -1 for a rate no
// Layer II header can carry.
int Mp2SampleRateIndex(int rate);
// The header's Layer II bit-rate index (1..14) of the version the rate belongs to:
// one more than the number of that version's bit rates below the asked rate, so a
// rate between two steps codes at the next step up, and a rate above the list at
// its top (14 is the last valid index; 15 is forbidden in a header).
int Mp2BitrateIndex(int rate, int bitrate);
// Bit/s of a header bit-rate index at that sample rate; 0 for an invalid index.
int Mp2BitrateOfIndex(int rate, int index);
// Encoder mode: 1 stereo, 2 dual channel, 3 mono.
int Mp2Mode(int codec, int channels);

// AAC adapter profile (0 LC, 1 LD, 2 HE, 3 HEv2, 4 ELD, 5 ELDv2); -1 for a codec
// outside the AAC family.
int AacProfile(int codec);
// Channels the AAC coder runs with: HE-AACv2 always codes a stereo pair.
int AacCoderChannels(int codec, int channels);

// What a coder set-up needs to know of the stream.
struct CodecSetup {
    int codec = 33;
    int rate = 48000;   // network rate, Hz
    int channels = 1;
    int bitrate = 0;   // bit/s
    bool sipFamily = false;   // raw AAC with AU headers, AAC-LD/ELD frame rules
    int configuredFrameSize = 0;   // the negotiated AAC-LD frame size (480 or 512)
    int framesPerPacket = 1;   // XDPC frame size
    int ptimeMs = 0;   // Opus packet time, 0 = the codec's default
    int maxFrameSamples = 0;   // frames x channels a caller can hold, 0 = no bound
    int opusFlags = 0;   // option 13
    bool opusCbr = false;
};

// Sample periods per coder call at the network rate.
int CodecFrameSize(const CodecSetup& setup);
// The Opus frame for a packet time: the largest of 2.5..60 ms that fits, at least 2.5 ms.
int CodecOpusFrame(int rate, int ptimeMs);
// The network rate the codec runs at: telephone coders and XDPC-s take 48000 Hz
// frames; ids without a coder are forced to 48000.
int CodecNetworkRate(const CodecSetup& setup);

// Payload type outside the SIP family (compatMode: the "mayah" start records).
int CodecDefaultPayloadType(int codec, int rate, int channels, bool compatMode);
// RTP time stamp increment of a packet carrying `samples` sample periods.
int64_t CodecTimestampIncrement(int codec, int payloadType, int64_t samples);

// ---- encoder and decoder entry points -------------------------------------------

struct CodecEncoder {
    CodecSetup setup;
    int frameSize = 0;
    bool ready = false;
    G711Encoder* g711 = nullptr;
    G722Encoder* g722 = nullptr;
    // XDPC coders: main, second, third, fourth, fifth; one per channel for XDPC-24
    // above two channels.
    XdpcEncoder* xdpc[5] = {};
    XdpcEncoder* xdpcChannel[16] = {};
    // Reduction to 16 bits ahead of MP2 and AAC; null truncates to the top 16 bits.
    int16_t (*to16)(void* user, int32_t sample) = nullptr;
    void* to16User = nullptr;
    // The caller's 16-bit scratch: frameSize x coder channels values, 2 x 1152 for MP2.
    int16_t* pcm16 = nullptr;
    int pcm16Capacity = 0;
};

// Sets up the codec's coder; false when it has none or the library refused (the
// encoder then codes nothing). frameSize is set either way.
bool CodecEncoderOpen(CodecEncoder* encoder, const CodecSetup& setup);
// Codes one frame of frameSize frames (x may be overwritten) into out; returns the
// bytes written, 0 when nothing came out or it would not fit.
int CodecEncode(CodecEncoder* encoder, int32_t* x, uint8_t* out, int capacity);
void CodecEncoderClose(CodecEncoder* encoder);

struct CodecDecoder {
    int codec = 33;
    int channels = 1;
    bool ready = false;
    G722Decoder* g722 = nullptr;
    XdpcDecoder* xdpc[5] = {};   // as the encoder's
    XdpcDecoder* xdpcChannel[16] = {};
    // The caller's 16-bit scratch for XDPC and XDPC-s: outFrames x channels values.
    int16_t* pcm16 = nullptr;
    int pcm16Capacity = 0;
};

// Set-up for the codecs whose payloads decode without stream state beyond the
// coder's own (linear PCM, G.711, G.722, Opus, XDPC mono/stereo and XDPC-s);
// packet: the first payload (Opus reads its channels from it). Returns the
// channels, 0 when this codec has no such entry or the set-up failed.
int CodecDecoderOpen(CodecDecoder* decoder, int codec, int channels, const uint8_t* packet, int length);
// Decodes one payload (without the engine's payload header byte) into out;
// returns frames, at most outFrames.
int CodecDecode(CodecDecoder* decoder, const uint8_t* payload, int length, int32_t* out, int outFrames);
void CodecDecoderClose(CodecDecoder* decoder);

// ---- SDP ----------------------------------------------------------------------

// A bounded text being appended to: text that does not fit leaves the text as it
// was and marks the sink failed.
struct TextSink {
    char* text;
    size_t length;
    size_t capacity;
    bool failed;
};
void TextAdd(TextSink* sink, const char* format, ...) __attribute__((format(printf, 2, 3)));

struct SdpMediaArgs {
    int32_t port = 0;
    int32_t negotiatedType = -1;   // the type agreed for sending, -1 none
    int32_t rate = 0;
    int32_t channels = 0;
    int32_t bitrate = 0;
    int32_t frameSize = 0;   // AAC-LD constantDuration, Opus ptime
    const char* aacConfig = nullptr;   // AAC-ELD AudioSpecificConfig text
    bool opusCbr = false;
};

// The far end's format as far as choosing our codec goes.
struct SdpFormatView {
    const char* encoding;
    const char* constantDuration;
    const char* config;
    const char* mode;
    const char* channelOrder;
    int32_t channels;
};

// ---- the rows -------------------------------------------------------------------

struct CodecFamilyRow {
    CodecFamily family;
    const char* name;

    int (*frameSize)(const CodecSetup& setup);
    bool (*encoderOpen)(CodecEncoder* encoder);
    int (*encode)(CodecEncoder* encoder, int32_t* x, uint8_t* out, int capacity);
    void (*encoderClose)(CodecEncoder* encoder);
    int (*decoderOpen)(CodecDecoder* decoder, const uint8_t* packet, int length);   // null: none
    int (*decode)(CodecDecoder* decoder, const uint8_t* payload, int length, int32_t* out, int outFrames);
    void (*decoderClose)(CodecDecoder* decoder);

    // Packets.
    int (*defaultPayloadType)(int codec, int rate, int channels, bool compatMode);
    int64_t (*timestampIncrement)(int codec, int payloadType, int64_t samples);

    // SDP: the rtpmap names this family answers to (case ignored, null-ended), the
    // media description it writes (returns the payload type written, -1 none), and
    // our codec for a far end's format (frameSize: the AAC-LD/ELD frame it names,
    // 0 otherwise). sending: HE-AACv2 is told from HE by its config only when we send.
    const char* const* sdpEncodings;
    int32_t (*sdpMedia)(TextSink* out, int codec, const SdpMediaArgs& args);
    int (*codecFromSdp)(const SdpFormatView& format, bool sending, int32_t* frameSize);
    int32_t sdpSendBitrate;   // without a bit-rate text: this, 0 = keep
    int32_t sdpReceiveBitrate;   // the same for the receive side
    bool sdpPcmBitrate;   // linear PCM: the bit rate is channels x rate x bits
    int32_t sdpFixedRate;   // telephone coders: 1 channel at this receive rate
    bool sdpSendsFarEndType;   // we send with the far end's payload type

    // Files.
    FileWriter (*fileWriter)(int codec);
    const char* fileExtension;   // ".wav" for the formats written with a WAV header
};

// Never null: ids without a coder (reserved, out of range) give the "none" row.
const CodecFamilyRow* CodecRow(int codec);
// The row whose rtpmap names include the encoding; null when none does.
const CodecFamilyRow* CodecRowForSdpEncoding(const char* encoding);
// Appends the codec's media description; returns the payload type written, -1
// when the codec has none.
int32_t CodecSdpMedia(TextSink* out, int codec, const SdpMediaArgs& args);
// Our codec for the far end's format; -1 for an encoding no row knows.
int CodecFromSdp(const SdpFormatView& format, bool sending, int32_t* frameSize);
