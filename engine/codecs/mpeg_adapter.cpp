// MPEG audio decoding through libmad: decoders that decode the frame the caller
// placed in their frame buffer; the receive path uses the process-wide one.
#include <mad.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "codecs/codec_adapters.h"
#include "codecs/mpeg_header.h"

namespace {

// The caller writes at most one frame (below 4092 bytes) plus the next header.
// libmad trusts a frame's bit allocation, and a corrupt Layer II frame can make it
// read several kilobytes past the frame start; the zero tail behind the usable part
// keeps every such read inside the buffer.
constexpr int kFrameCapacity = 4096 + 8;
constexpr int kFrameStorage = 16384;
static_assert(kFrameCapacity + 6 < kFrameStorage, "room behind the frame");

}   // namespace

struct MpegDecoder {
    uint8_t frame[kFrameStorage];
    bool active = false;
    MpegHeader header = {};
    int frameLength = 0;
    bool badCrc = false;
    mad_stream stream;
    mad_frame madFrame;
    mad_synth synth;
    mad_timer_t timer;
};

namespace {

MpegDecoder gShared;

// "mp2dec.txt" in the debug folder; empty means no debug file.
char gDebugPath[4096];

const int kBitrates[2][3][16] = {
    // MPEG-1: Layer I, II, III (kbit/s)
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    // MPEG-2 low sample rates: Layer I, and Layers II and III sharing one list
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
};
const int kSampleRates[2][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}};

enum mad_flow MadErrorCallback(MpegDecoder* d) {
    if (d->stream.error == MAD_ERROR_BADCRC) {
        // One bad CRC after a good frame plays the frame; a second in a row mutes it.
        if (d->badCrc) mad_frame_mute(&d->madFrame);
        else d->badCrc = true;
        return MAD_FLOW_IGNORE;
    }
    return MAD_FLOW_CONTINUE;
}

int16_t Scale(mad_fixed_t sample) {
    sample += 1L << (MAD_F_FRACBITS - 16);
    if (sample >= MAD_F_ONE) sample = MAD_F_ONE - 1;
    else if (sample < -MAD_F_ONE) sample = -MAD_F_ONE;
    return static_cast<int16_t>(sample >> (MAD_F_FRACBITS + 1 - 16));
}

}   // namespace

bool ParseMpegHeader(const uint8_t* h, MpegHeader* out) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
    const int versionBits = (h[1] >> 3) & 3;   // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    if (versionBits != 3 && versionBits != 2) return false;
    const int layerBits = (h[1] >> 1) & 3;
    if (layerBits == 0) return false;
    const int bitrateIndex = h[2] >> 4;
    if (bitrateIndex == 0 || bitrateIndex == 15) return false;
    const int rateIndex = (h[2] >> 2) & 3;
    if (rateIndex == 3) return false;
    MpegHeader r;
    r.version = versionBits == 3 ? 1 : 2;
    r.layer = 4 - layerBits;
    r.mode = h[3] >> 6;
    r.bitrate = kBitrates[r.version - 1][r.layer - 1][bitrateIndex] * 1000;
    r.sampleRate = kSampleRates[r.version - 1][rateIndex];
    r.padding = (h[2] >> 1) & 1;
    r.crc = (h[1] & 1) == 0;
    const int pad = r.padding ? 1 : 0;
    if (r.layer == 1) r.frameLength = 4 * (12 * r.bitrate / r.sampleRate + pad);
    else if (r.layer == 3 && r.version == 2) r.frameLength = 72 * r.bitrate / r.sampleRate + pad;
    else r.frameLength = 144 * r.bitrate / r.sampleRate + pad;
    *out = r;
    return true;
}

MpegDecoder* MpegDecoderCreate() { return new MpegDecoder(); }

void MpegDecoderDestroy(MpegDecoder* d) {
    if (!d || d == &gShared) return;
    MpegDecoderFinishOn(d);
    delete d;
}

uint8_t* MpegFrameBufferOf(MpegDecoder* d) { return d->frame; }

int MpegFrameLengthOf(MpegDecoder* d) {
    MpegHeader header;
    if (ParseMpegHeader(d->frame, &header)) d->frameLength = header.frameLength;
    return d->frameLength;
}

void MpegDecoderStartOn(MpegDecoder* d, const uint8_t header[4]) {
    if (d->active) return;
    std::memcpy(d->frame, header, 4);
    MpegHeader parsed;
    if (ParseMpegHeader(header, &parsed)) {
        d->header = parsed;
        d->frameLength = parsed.frameLength;
    }
    mad_stream_init(&d->stream);
    mad_frame_init(&d->madFrame);
    mad_synth_init(&d->synth);
    mad_timer_reset(&d->timer);
    d->badCrc = false;
    d->active = true;
}

int MpegDecodeFrameOn(MpegDecoder* d, int16_t* out) {
    if (!d->active || !out) return 0;
    // libmad reads each frame's own header: mode extension and bit rate may change
    // from frame to frame.
    const int length = MpegFrameLengthOf(d);
    if (length <= 0 || length + 6 > kFrameCapacity) return 0;
    // Behind the frame: the next header and the two bytes after it (where Layer III
    // keeps the next frame's main-data pointer); everything further is cleared.
    std::memset(d->frame + length + 6, 0, kFrameStorage - (length + 6));
    mad_stream_buffer(&d->stream, d->frame, static_cast<unsigned long>(length + MAD_BUFFER_GUARD));
    int periods = 0;
    bool synthesise = true;
    if (mad_frame_decode(&d->madFrame, &d->stream) != 0) {
        if (!MAD_RECOVERABLE(d->stream.error)) {
            MpegDebugLog("MAD_RECOVERABLE %d", d->stream.error);
            synthesise = false;
        } else {
            switch (MadErrorCallback(d)) {
            case MAD_FLOW_STOP:
                MpegDebugLog("MAD_FLOW_STOP");
                synthesise = false;
                break;
            case MAD_FLOW_BREAK:
                MpegDebugLog("MAD_FLOW_BREAK");
                synthesise = false;
                break;
            case MAD_FLOW_IGNORE: break;
            default: synthesise = false; break;
            }
        }
    } else {
        d->badCrc = false;
    }
    if (synthesise) {
        mad_timer_add(&d->timer, d->madFrame.header.duration);
        mad_synth_frame(&d->synth, &d->madFrame);
        const mad_pcm& pcm = d->synth.pcm;
        periods = pcm.length;
        if (pcm.channels == 1) {
            for (int i = 0; i < periods; i++) out[i] = Scale(pcm.samples[0][i]);
        } else {
            for (int i = 0; i < periods; i++) {
                out[2 * i] = Scale(pcm.samples[0][i]);
                out[2 * i + 1] = Scale(pcm.samples[1][i]);
            }
        }
    }
    // The next header (or the guard) becomes the start of the buffer.
    std::memmove(d->frame, d->frame + length, 4);
    return periods;
}

void MpegDecoderFinishOn(MpegDecoder* d) {
    if (!d->active) return;
    mad_synth_finish(&d->synth);
    mad_frame_finish(&d->madFrame);
    mad_stream_finish(&d->stream);
    d->active = false;
}

uint8_t* MpegFrameBuffer() { return MpegFrameBufferOf(&gShared); }
int MpegFrameBufferCapacity() { return kFrameCapacity; }
int MpegFrameLength() { return MpegFrameLengthOf(&gShared); }
void MpegDecoderStart(const uint8_t header[4]) { MpegDecoderStartOn(&gShared, header); }
int MpegDecodeFrame(int16_t* out) { return MpegDecodeFrameOn(&gShared, out); }
void MpegDecoderFinish() { MpegDecoderFinishOn(&gShared); }

void MpegSetDebugFolder(const char* folder) {
    gDebugPath[0] = 0;
    if (!folder || !folder[0]) return;
    const int n = std::snprintf(gDebugPath, sizeof gDebugPath, "%s/mp2dec.txt", folder);
    if (n < 0 || n >= static_cast<int>(sizeof gDebugPath)) gDebugPath[0] = 0;
}

void MpegDebugLog(const char* format, ...) {
    if (!gDebugPath[0]) return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    FILE* file = std::fopen(gDebugPath, "a");
    if (!file) return;
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
}
