// MPEG audio decoding through libmad: one process-wide decoder that decodes the
// frame the caller placed in its frame buffer.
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
uint8_t gFrame[kFrameStorage];

bool gActive = false;
MpegHeader gHeader = {};
int gFrameLength = 0;
bool gBadCrc = false;
mad_stream gStream;
mad_frame gMadFrame;
mad_synth gSynth;
mad_timer_t gTimer;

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

enum mad_flow MadErrorCallback(mad_stream* stream, mad_frame* frame) {
    if (stream->error == MAD_ERROR_BADCRC) {
        // One bad CRC after a good frame plays the frame; a second in a row mutes it.
        if (gBadCrc) mad_frame_mute(frame);
        else gBadCrc = true;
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

uint8_t* MpegFrameBuffer() { return gFrame; }
int MpegFrameBufferCapacity() { return kFrameCapacity; }

int MpegFrameLength() {
    MpegHeader header;
    if (ParseMpegHeader(gFrame, &header)) gFrameLength = header.frameLength;
    return gFrameLength;
}

void MpegDecoderStart(const uint8_t header[4]) {
    if (gActive) return;
    std::memcpy(gFrame, header, 4);
    MpegHeader parsed;
    if (ParseMpegHeader(header, &parsed)) {
        gHeader = parsed;
        gFrameLength = parsed.frameLength;
    }
    mad_stream_init(&gStream);
    mad_frame_init(&gMadFrame);
    mad_synth_init(&gSynth);
    mad_timer_reset(&gTimer);
    gBadCrc = false;
    gActive = true;
}

int MpegDecodeFrame(int16_t* out) {
    if (!gActive || !out) return 0;
    // libmad reads each frame's own header: mode extension and bit rate may change
    // from frame to frame.
    const int length = MpegFrameLength();
    if (length <= 0 || length + 6 > kFrameCapacity) return 0;
    // Behind the frame: the next header and the two bytes after it (where Layer III
    // keeps the next frame's main-data pointer); everything further is cleared.
    std::memset(gFrame + length + 6, 0, kFrameStorage - (length + 6));
    mad_stream_buffer(&gStream, gFrame, static_cast<unsigned long>(length + MAD_BUFFER_GUARD));
    int periods = 0;
    bool synthesise = true;
    if (mad_frame_decode(&gMadFrame, &gStream) != 0) {
        if (!MAD_RECOVERABLE(gStream.error)) {
            MpegDebugLog("MAD_RECOVERABLE %d", gStream.error);
            synthesise = false;
        } else {
            switch (MadErrorCallback(&gStream, &gMadFrame)) {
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
        gBadCrc = false;
    }
    if (synthesise) {
        mad_timer_add(&gTimer, gMadFrame.header.duration);
        mad_synth_frame(&gSynth, &gMadFrame);
        const mad_pcm& pcm = gSynth.pcm;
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
    std::memmove(gFrame, gFrame + length, 4);
    return periods;
}

void MpegDecoderFinish() {
    if (!gActive) return;
    mad_synth_finish(&gSynth);
    mad_frame_finish(&gMadFrame);
    mad_stream_finish(&gStream);
    gActive = false;
}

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
