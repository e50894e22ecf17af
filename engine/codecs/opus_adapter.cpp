// Opus through libopus: one process-wide encoder and decoder.
#include <opus/opus.h>

#include <algorithm>

#include "codecs/codec_adapters.h"

namespace {

// Caps the size handed to opus_encode, so a larger caller buffer does not lead to larger packets.
constexpr int kMaxPacket = 1276;
constexpr int kMaxFrames = 5760;   // 120 ms at 48 kHz

OpusEncoder* gEncoder = nullptr;
int gEncoderChannels = 0;
int16_t gEncodePcm[kMaxFrames * 2];

OpusDecoder* gDecoder = nullptr;
int gDecoderChannels = 0;
int16_t gDecodePcm[kMaxFrames * 2];

}   // namespace

int OpusEncoderInit(int rate, int bitrate, int channels, int flags) {
    // The old encoder goes first, so after a failed init OpusEncode returns OPUS_INVALID_STATE
    // instead of running with stale settings.
    OpusEncoderFree();
    int application = OPUS_APPLICATION_AUDIO;
    switch (flags & 3) {
    case 0: application = OPUS_APPLICATION_RESTRICTED_LOWDELAY; break;
    case 1: application = OPUS_APPLICATION_VOIP; break;
    default: break;
    }
    int error = OPUS_OK;
    OpusEncoder* encoder = opus_encoder_create(rate, channels, application, &error);
    if (!encoder || error != OPUS_OK) return error != OPUS_OK ? error : OPUS_ALLOC_FAIL;
    int result = opus_encoder_ctl(encoder, OPUS_SET_BITRATE(bitrate));
    // Bit 10: constant bit rate, as our SDP announces with "cbr=1" (RFC 7587).
    if (result == OPUS_OK) result = opus_encoder_ctl(encoder, OPUS_SET_VBR((flags >> 10) & 1 ? 0 : 1));
    if (result == OPUS_OK) result = opus_encoder_ctl(encoder, OPUS_SET_DTX((flags >> 2) & 1));
    // Bits 3 to 9 hold the expected loss in percent; libopus refuses values above 100, which makes
    // the init fail. For example flags 1109 (1024 + 85) means VoIP (low bits 1), DTX on (bit 2),
    // 10 % loss (85 >> 3) and constant bit rate (bit 10).
    if (result == OPUS_OK) result = opus_encoder_ctl(encoder, OPUS_SET_PACKET_LOSS_PERC((flags >> 3) & 0x7F));
    if (result != OPUS_OK) {
        opus_encoder_destroy(encoder);
        return result;
    }
    // Stored only once the settings above were accepted; until then the local pointer owns the
    // encoder and the error path destroys it.
    gEncoder = encoder;
    gEncoderChannels = channels;
    return 0;
}

int OpusEncoderQuery(int* application, int* dtx, int* lossPercent, int* bitrate) {
    if (!gEncoder) return -1;
    opus_int32 app = 0, d = 0, loss = 0, rate = 0;
    opus_encoder_ctl(gEncoder, OPUS_GET_APPLICATION(&app));
    opus_encoder_ctl(gEncoder, OPUS_GET_DTX(&d));
    opus_encoder_ctl(gEncoder, OPUS_GET_PACKET_LOSS_PERC(&loss));
    opus_encoder_ctl(gEncoder, OPUS_GET_BITRATE(&rate));
    *application = app;
    *dtx = d;
    *lossPercent = loss;
    *bitrate = rate;
    return 0;
}

int32_t OpusEncode(const int32_t* samples, int frames, int channels, uint8_t* out, int outCapacity) {
    if (!gEncoder) return OPUS_INVALID_STATE;
    // The channel count must match because opus_encode reads frames x gEncoderChannels values from
    // gEncodePcm, which is filled below with frames x channels.
    if (!samples || !out || frames <= 0 || frames > kMaxFrames || channels != gEncoderChannels ||
        outCapacity <= 0)
        return OPUS_BAD_ARG;
    const int count = frames * channels;
    // Keeps the upper 16 bits of each sample: 0x12345678 becomes 0x1234.
    for (int i = 0; i < count; i++) gEncodePcm[i] = static_cast<int16_t>(samples[i] >> 16);
    return opus_encode(gEncoder, gEncodePcm, frames, out, std::min(outCapacity, kMaxPacket));
}

void OpusEncoderFree() {
    if (gEncoder) opus_encoder_destroy(gEncoder);
    gEncoder = nullptr;
    gEncoderChannels = 0;
}

int OpusDecoderInit(const uint8_t* packet, int length) {
    OpusDecoderFree();
    if (!packet || length <= 0) return OPUS_BAD_ARG;
    // The packet's first byte tells mono from stereo, so the stream's own packet decides the
    // channel count that OpusDecode later insists on.
    const int channels = opus_packet_get_nb_channels(packet);
    if (channels <= 0) return channels;
    int error = OPUS_OK;
    OpusDecoder* decoder = opus_decoder_create(48000, channels, &error);
    if (!decoder || error != OPUS_OK) return error != OPUS_OK ? error : OPUS_ALLOC_FAIL;
    gDecoder = decoder;
    gDecoderChannels = channels;
    return channels;
}

int OpusDecode(int32_t* out, int outFrames, const uint8_t* packet, int length, int channels) {
    // A decoder made for one channel count writes that many per frame; any other
    // count would misread the caller's buffer.
    if (!gDecoder || !out || !packet || length <= 0 || channels != gDecoderChannels) return 0;
    const int maxFrames = std::min(outFrames, kMaxFrames);
    if (maxFrames <= 0) return 0;
    // The last argument leaves in-band error correction off. A packet longer than maxFrames is an
    // error in libopus and ends as 0 frames.
    const int frames = opus_decode(gDecoder, packet, length, gDecodePcm, maxFrames, 0);
    if (frames <= 0) return 0;
    const int count = frames * channels;
    // Multiplying, unlike shifting, is well defined for negative samples; -32768 x 65536 is
    // exactly INT32_MIN, so nothing overflows.
    for (int i = 0; i < count; i++) out[i] = static_cast<int32_t>(gDecodePcm[i]) * 65536;
    return frames;
}

void OpusDecoderFree() {
    if (gDecoder) opus_decoder_destroy(gDecoder);
    gDecoder = nullptr;
    gDecoderChannels = 0;
}
