// AAC through fdk-aac: one process-wide encoder and decoder.
#include <fdk-aac/aacdecoder_lib.h>
#include <fdk-aac/aacenc_lib.h>

#include <cstring>

#include "codecs/codec_adapters.h"
#include "log.h"

namespace {

// Set after a complete set-up and null otherwise, which is what the other encoder functions test.
// Calls on the one encoder must not overlap.
HANDLE_AACENCODER gEncoder = nullptr;
// Filled by AacEncoderInit and refreshed by AacEncoderConfig, whose result points into it.
AACENC_InfoStruct gEncoderInfo;

HANDLE_AACDECODER gDecoder = nullptr;
// Keeps the code of the last frame that failed. Later good frames leave it alone; AacDecoderInit
// clears it.
int gLastDecoderError = 0;
// One frame of up to 8 channels of HE-AAC (2048 sample periods).
constexpr int kDecodePcmSamples = 2048 * 8;
// Scratch for one decoded frame before widening to 32 bits; shared, so two decodes must not
// overlap.
INT_PCM gDecodePcm[kDecodePcmSamples];

// Limits the configuration text to 256 hexadecimal digits.
constexpr int kMaxConfigBytes = 128;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}   // namespace

// The old encoder goes first, so after a failure there is no encoder at all. The new one is built
// on a local handle and published in gEncoder once every step has succeeded.
int AacEncoderInit(int sampleRate, int profile, int channels, int bitrate, int frameLength, bool raw) {
    AacEncoderFree();
    int aot = 0;
    TRANSPORT_TYPE transport = TT_MP4_ADTS;
    switch (profile) {
    case 0: aot = AOT_MP2_AAC_LC; break;
    case 1:
        aot = AOT_ER_AAC_LD;
        // The ADTS header cannot express the LD and ELD object types, so these profiles are framed
        // as LOAS.
        transport = TT_MP4_LOAS;
        break;
    case 2: aot = AOT_SBR; break;
    case 3: aot = AOT_PS; break;
    case 4:
    case 5:
        aot = AOT_ER_AAC_ELD;
        transport = TT_MP4_LOAS;
        break;
    default: return 1;
    }
    CHANNEL_MODE mode = MODE_INVALID;
    // The library's mode names list channels from front to back. A count of 7 has no case and
    // fails the set-up.
    switch (channels) {
    case 1: mode = MODE_1; break;
    case 2: mode = MODE_2; break;
    case 3: mode = MODE_1_2; break;
    case 4: mode = MODE_1_2_1; break;
    case 5: mode = MODE_1_2_2; break;
    case 6: mode = MODE_1_2_2_1; break;
    case 8: mode = MODE_1_2_2_2_1; break;
    default: return 1;
    }
    // ELD v2 codes a stereo input as one core channel with side information; this replaces the
    // mode chosen from the channel count.
    if (profile == 5) mode = MODE_212;
    // Has to follow the profile switch, which sets a framing of its own. Raw frames do not
    // describe themselves: the receiver needs the bytes from AacEncoderConfig.
    if (raw) transport = TT_MP4_RAW;

    HANDLE_AACENCODER encoder = nullptr;
    if (aacEncOpen(&encoder, 0, static_cast<UINT>(channels)) != AACENC_OK) return 1;
    // The chain stops at the first refused setting. A frame length of 0 keeps the library's own,
    // and channel order 1 is the WAV order. The final aacEncEncode with null arguments is how
    // fdk-aac applies the settings and initialises.
    bool ok =
        aacEncoder_SetParam(encoder, AACENC_AOT, aot) == AACENC_OK &&
        aacEncoder_SetParam(encoder, AACENC_SAMPLERATE, sampleRate) == AACENC_OK &&
        (frameLength == 0 || aacEncoder_SetParam(encoder, AACENC_GRANULE_LENGTH, frameLength) == AACENC_OK) &&
        aacEncoder_SetParam(encoder, AACENC_CHANNELMODE, mode) == AACENC_OK &&
        aacEncoder_SetParam(encoder, AACENC_CHANNELORDER, 1) == AACENC_OK &&
        aacEncoder_SetParam(encoder, AACENC_BITRATE, bitrate) == AACENC_OK &&
        aacEncoder_SetParam(encoder, AACENC_TRANSMUX, transport) == AACENC_OK &&
        aacEncoder_SetParam(encoder, AACENC_AFTERBURNER, 0) == AACENC_OK &&
        aacEncEncode(encoder, nullptr, nullptr, nullptr, nullptr) == AACENC_OK;
    // Cleared so that a failed set-up does not leave the figures of the previous encoder.
    std::memset(&gEncoderInfo, 0, sizeof gEncoderInfo);
    ok = ok && aacEncInfo(encoder, &gEncoderInfo) == AACENC_OK;
    if (!ok) {
        LivelibLog(kLogInfo, "AAC encoder init failed, profile %d, %d channels, %d Hz", profile, channels,
                   sampleRate);
        aacEncClose(&encoder);
        return 1;
    }
    gEncoder = encoder;
    return 0;
}

// The pointer leads into gEncoderInfo and is not to be freed; its bytes change with the next
// set-up. Without an encoder it is null and the length 0.
int AacEncoderConfig(const uint8_t** config) {
    if (config) *config = nullptr;
    if (!gEncoder || !config) return 0;
    if (aacEncInfo(gEncoder, &gEncoderInfo) != AACENC_OK) return 0;
    *config = gEncoderInfo.confBuf;
    return static_cast<int>(gEncoderInfo.confSize);
}

int AacEncoderFrameLength() { return gEncoder ? static_cast<int>(gEncoderInfo.frameLength) : 0; }

// sampleCount covers all channels: 1024 stereo periods are 2048 samples and 4096 bytes. A result
// of 0 can mean an error or that the encoder has taken the input and has no frame ready yet.
int AacEncode(const int16_t* samples, int sampleCount, uint8_t* out, int outCapacity) {
    if (!gEncoder || !samples || !out || sampleCount <= 0 || outCapacity <= 0) return 0;
    void* inPtr = const_cast<int16_t*>(samples);
    INT inId = IN_AUDIO_DATA, inSize = sampleCount * 2, inElSize = 2;
    // The descriptors hold addresses of the local variables, so these must live until aacEncEncode
    // returns.
    AACENC_BufDesc inDesc = {};
    inDesc.numBufs = 1;
    inDesc.bufs = &inPtr;
    inDesc.bufferIdentifiers = &inId;
    inDesc.bufSizes = &inSize;
    inDesc.bufElSizes = &inElSize;

    void* outPtr = out;
    INT outId = OUT_BITSTREAM_DATA, outSize = outCapacity, outElSize = 1;
    AACENC_BufDesc outDesc = {};
    outDesc.numBufs = 1;
    outDesc.bufs = &outPtr;
    outDesc.bufferIdentifiers = &outId;
    outDesc.bufSizes = &outSize;
    outDesc.bufElSizes = &outElSize;

    AACENC_InArgs inArgs = {};
    inArgs.numInSamples = sampleCount;
    AACENC_OutArgs outArgs = {};
    const AACENC_ERROR err = aacEncEncode(gEncoder, &inDesc, &outDesc, &inArgs, &outArgs);
    // The end-of-stream code is not a failure: the byte count is still read.
    if (err != AACENC_OK && err != AACENC_ENCODE_EOF) return 0;
    return outArgs.numOutBytes;
}

void AacEncoderFree() {
    if (gEncoder) aacEncClose(&gEncoder);
    gEncoder = nullptr;
}

// The running decoder is freed before the transport is looked at, so an unknown transport also
// leaves none.
int AacDecoderInit(int transport, const char* configText) {
    AacDecoderFree();
    gLastDecoderError = 0;
    TRANSPORT_TYPE type;
    switch (transport) {
    case 0: type = TT_MP4_ADTS; break;
    case 1: type = TT_MP4_LOAS; break;
    case 2: type = TT_MP4_RAW; break;
    default: return transport;
    }
    HANDLE_AACDECODER decoder = aacDecoder_Open(type, 1);
    if (!decoder) return 1;
    // The library mixes more than six channels down by default; a 7.1 contribution
    // keeps its eight.
    aacDecoder_SetParam(decoder, AAC_PCM_MAX_OUTPUT_CHANNELS, -1);
    if (type == TT_MP4_RAW && configText && configText[0]) {
        // Two hexadecimal digits per byte of the AudioSpecificConfig.
        UCHAR config[kMaxConfigBytes];
        // Looks one character past the limit, so that an overlong text is recognised and refused
        // instead of being cut to a valid length.
        const size_t textLength = strnlen(configText, 2 * kMaxConfigBytes + 1);
        bool valid = textLength % 2 == 0 && textLength <= 2 * kMaxConfigBytes;
        UINT length = 0;
        for (size_t i = 0; valid && i < textLength; i += 2) {
            const int hi = HexDigit(configText[i]), lo = HexDigit(configText[i + 1]);
            // "1190" becomes the two bytes 0x11 and 0x90; one wrong character refuses the whole
            // text.
            if (hi < 0 || lo < 0) valid = false;
            else config[length++] = static_cast<UCHAR>(hi << 4 | lo);
        }
        UCHAR* configs[1] = {config};
        if (!valid || aacDecoder_ConfigRaw(decoder, configs, &length) != AAC_DEC_OK) {
            LivelibLog(kLogInfo, "AAC decoder rejects the configuration %.64s", configText);
            aacDecoder_Close(decoder);
            return 1;
        }
    }
    gDecoder = decoder;
    return 0;
}

// Two counts run side by side: samples over all channels decide where the next frame is written,
// sample periods are returned.
int AacDecode(int32_t* out, int outSamples, const uint8_t* data, int length, int flags) {
    if (!gDecoder || !out || !data || length <= 0) return -1;
    UCHAR* buffer = const_cast<uint8_t*>(data);
    UINT size = static_cast<UINT>(length), valid = size;
    // Afterwards valid holds the number of bytes the library has not taken yet.
    if (aacDecoder_Fill(gDecoder, &buffer, &size, &valid) != AAC_DEC_OK) return -1;
    // A payload may hold several frames (ADTS or LOAS frames packed together): each
    // decoded frame is appended, so none of them is lost.
    int frames = 0;
    int written = 0;
    int result = 0;
    // The limit ends the loop even when the input keeps the decoder busy without using up data.
    for (int guard = 0; guard < 256; guard++) {
        const AAC_DECODER_ERROR err = aacDecoder_DecodeFrame(gDecoder, gDecodePcm, kDecodePcmSamples, flags);
        if (err == AAC_DEC_NOT_ENOUGH_BITS) {
            if (valid > 0) {
                // The decoder's input buffer was full: feed the rest.
                buffer = const_cast<uint8_t*>(data) + (size - valid);
                // The untaken bytes are the last ones: with 1000 bytes and 200 left, feeding
                // resumes at offset 800.
                UINT rest = valid;
                if (aacDecoder_Fill(gDecoder, &buffer, &rest, &valid) != AAC_DEC_OK) break;
                continue;
            }
            if (frames == 0) result = -2;
            break;
        }
        // For codes from 0x4000 up fdk-aac still delivers a concealed frame, which is kept as
        // audio. Lower codes end the payload, and frames decoded before them are still returned.
        if (err != AAC_DEC_OK && err < 0x4000) {
            gLastDecoderError = err;
            if (frames == 0) result = -3;
            break;
        }
        const CStreamInfo* info = aacDecoder_GetStreamInfo(gDecoder);
        if (!info || info->sampleRate <= 0 || info->frameSize <= 0 || info->numChannels <= 0) break;
        const int count = info->frameSize * info->numChannels;
        // Checked before writing, so a frame is appended whole or not at all.
        if (count > kDecodePcmSamples || written + count > outSamples) {
            LivelibLog(kLogInfo, "AAC frame of %d samples does not fit", count);
            break;
        }
        for (int i = 0; i < count; i++) out[written + i] = static_cast<int32_t>(gDecodePcm[i]) * 65536;
        written += count;
        // A stereo frame of 1024 periods adds 2048 to written but 1024 here.
        frames += info->frameSize;
    }
    return frames > 0 ? frames : result;
}

// Any pointer may be null. Without stream information the outputs stay untouched, so the caller
// should set them beforehand.
int AacStreamInfo(int* channels, int* sampleRate, int* objectType, int* flags, int* bitrate) {
    const CStreamInfo* info = gDecoder ? aacDecoder_GetStreamInfo(gDecoder) : nullptr;
    if (info) {
        if (channels) *channels = info->numChannels;
        if (sampleRate) *sampleRate = info->sampleRate;
        if (objectType) *objectType = info->aot;
        if (flags) {
            int f = 0;
            if (info->flags & AC_PS_PRESENT) f |= 0x8000;
            if (info->flags & AC_MPS_PRESENT) f |= 0x40000;
            *flags = f;
        }
        if (bitrate) *bitrate = static_cast<int>(info->bitRate);
    }
    return gLastDecoderError;
}

void AacDecoderFree() {
    if (gDecoder) aacDecoder_Close(gDecoder);
    // Cleared so that a second call does nothing and AacDecode refuses to run.
    gDecoder = nullptr;
}
