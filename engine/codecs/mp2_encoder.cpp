// MPEG-1 and MPEG-2 Layer II encoding through twolame, one 1152-sample frame a call.
#include <twolame.h>

#include <cstring>

#include "codecs/codec_adapters.h"

namespace {

// The one process-wide encoder; null means not set up, and Mp2EncodeFrame then returns 0.
twolame_options* gEncoder = nullptr;
int gChannels = 0;
// Largest Layer II frame: 384 kbit/s at 32 kHz is 1729 bytes; twolame wants room.
unsigned char gOutput[16384];

const int kMpeg1Rates[15] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
const int kMpeg2Rates[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
const int kSampleRates[6] = {44100, 48000, 32000, 22050, 24000, 16000};

}   // namespace

int Mp2EncoderInit(int sampleRateIndex, int bitrateIndex, int mode) {
    // Frees the previous encoder before checking the arguments, so a refused set-up leaves none
    // active.
    Mp2EncoderFree();
    if (sampleRateIndex < 0 || sampleRateIndex > 5 || bitrateIndex < 1 || bitrateIndex > 14) return -1;
    // The index picks the version and with it the bit-rate list: sample-rate index 4 with bit-rate
    // index 8 means 24000 Hz at 64 kbit/s, while index 1 with the same 8 means 48000 Hz at 128.
    const bool mpeg1 = sampleRateIndex <= 2;
    const int rate = kSampleRates[sampleRateIndex];
    const int kbps = mpeg1 ? kMpeg1Rates[bitrateIndex] : kMpeg2Rates[bitrateIndex];
    TWOLAME_MPEG_mode mpegMode = TWOLAME_MONO;
    int channels = 1;
    if (mode == 1) mpegMode = TWOLAME_STEREO, channels = 2;
    else if (mode == 2) mpegMode = TWOLAME_DUAL_CHANNEL, channels = 2;

    twolame_options* encoder = twolame_init();
    if (!encoder) return -1;
    // The chain stops at the first refused option; twolame_init_params comes last because it works
    // from the options set before it.
    const bool ok = twolame_set_version(encoder, mpeg1 ? TWOLAME_MPEG1 : TWOLAME_MPEG2) == 0 &&
                    twolame_set_in_samplerate(encoder, rate) == 0 &&
                    twolame_set_out_samplerate(encoder, rate) == 0 &&
                    twolame_set_num_channels(encoder, channels) == 0 &&
                    twolame_set_mode(encoder, mpegMode) == 0 && twolame_set_bitrate(encoder, kbps) == 0 &&
                    twolame_set_error_protection(encoder, FALSE) == 0 && twolame_init_params(encoder) == 0;
    if (!ok) {
        twolame_close(&encoder);
        return -1;
    }
    // Published only after full success, so the globals do not refer to a half-configured encoder.
    gEncoder = encoder;
    gChannels = channels;
    return 0;
}

int Mp2EncodeFrame(const int16_t* left, const int16_t* right, uint8_t* out, int outCapacity) {
    if (!gEncoder || !left || !out || outCapacity <= 0) return 0;
    if (gChannels == 2 && !right) return 0;
    // Encodes into gOutput first, so the size is known before the caller's buffer is touched.
    const int bytes = twolame_encode_buffer(gEncoder, left, gChannels == 2 ? right : nullptr, 1152, gOutput,
                                            sizeof gOutput);
    // A frame that does not fit is dropped whole, since a truncated one could not be decoded.
    if (bytes <= 0 || bytes > outCapacity) return 0;
    std::memcpy(out, gOutput, static_cast<size_t>(bytes));
    return bytes;
}

void Mp2EncoderFree() {
    if (gEncoder) twolame_close(&gEncoder);
    gEncoder = nullptr;
    gChannels = 0;
}
