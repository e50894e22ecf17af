// MPEG audio file reader: sync search, frame checks against the next header, and
// decoding through a decoder of its own.
#include "files/mpx_reader.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "codecs/codec_adapters.h"
#include "codecs/mpeg_header.h"
#include "log.h"

namespace {

constexpr int kSampleBufferBytes = 32 * 1024;
constexpr int kHalfWindow = kMpxWindowSize / 2;

int FrameLengthAt(const uint8_t* p) {
    MpegHeader header;
    return ParseMpegHeader(p, &header) ? header.frameLength : 0;
}

// Reads up to count bytes; the rest of the range is zeroed. Returns bytes read.
size_t ReadZeroFilled(FILE* file, uint8_t* to, size_t count) {
    const size_t got = std::fread(to, 1, count, file);
    if (got < count) std::memset(to + got, 0, count - got);
    return got;
}

bool EndsWith(const char* path, size_t length, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return length >= n && strcasecmp(path + length - n, suffix) == 0;
}

// What the WAV reader plays itself: a WAV or BWF file it accepts (PCM or float
// with a readable data chunk).
bool WavHoldsPcm(const char* path) {
    WavFile* wav = WavFileCreate(path);
    const bool pcm = wav && wav->status == WavOk && wav->channels > 0;   // 0 channels: not opened
    WavFileDestroy(wav);
    return pcm;
}

// A frame start at p whose successor, L bytes on, repeats its first three bytes.
int MatchingFrameAt(const uint8_t* window, int position) {
    const uint8_t* p = window + position;
    if (p[0] != 0xFF || p[1] < 0xE0) return 0;
    const int length = FrameLengthAt(p);
    if (length <= 0 || position + length + 3 > kMpxWindowSize) return 0;
    const uint8_t* next = p + length;
    return next[0] == p[0] && next[1] == p[1] && next[2] == p[2] ? length : 0;
}

}   // namespace

MpxReader* MpxOpen(MpxReader* r, const char* path) {
    std::memset(&r->block, 0, sizeof r->block);
    r->file = nullptr;
    r->decoder = nullptr;
    r->channels = 0;
    r->sampleRate = 48000;
    r->isPcm = false;
    r->fileSize = 0;
    r->frameLength = 0;
    if (!path) return r;
    const size_t pathLength = std::strlen(path);
    if (pathLength <= 4) return r;
    if ((EndsWith(path, pathLength, ".bwf") || EndsWith(path, pathLength, ".wav")) && WavHoldsPcm(path)) {
        r->isPcm = true;
        return r;
    }
    r->file = std::fopen(path, "rb");
    if (!r->file) {
        LivelibLog(kLogInfo, "Can not open:%s", path);
        return r;
    }
    if (fseeko(r->file, 0, SEEK_END) == 0) r->fileSize = ftello(r->file);
    if (r->fileSize < 0) r->fileSize = 0;
    fseeko(r->file, 0, SEEK_SET);
    size_t got = ReadZeroFilled(r->file, r->window, kMpxWindowSize);

    int found = -1, length = 0;
    for (;;) {
        for (int k = 0; k < kHalfWindow; k++) {
            length = MatchingFrameAt(r->window, k);
            if (length > 0) {
                found = k;
                break;
            }
        }
        if (found >= 0) {
            LivelibLog(kLogInfo, "k=%d", found);
            break;
        }
        // The last, partly filled window has been searched too: nothing more to read.
        if (got < static_cast<size_t>(kHalfWindow)) {
            LivelibLog(kLogInfo, "Can not find header:%s", path);
            return r;
        }
        std::memmove(r->window, r->window + kHalfWindow, kHalfWindow);
        got = ReadZeroFilled(r->file, r->window + kHalfWindow, kHalfWindow);
        LivelibLog(kLogDetail, "Next block to find syncword");
        if (got == 0) {
            LivelibLog(kLogInfo, "Can not find header:%s", path);
            return r;
        }
    }

    r->syncBytes[0] = r->window[found];
    r->syncBytes[1] = r->window[found + 1];
    std::memmove(r->window, r->window + found, static_cast<size_t>(kMpxWindowSize - found));
    ReadZeroFilled(r->file, r->window + kMpxWindowSize - found, static_cast<size_t>(found));
    MpegHeader header;
    ParseMpegHeader(r->window, &header);
    r->decoder = MpegDecoderCreate();
    MpegDecoderStartOn(r->decoder, r->window);
    LivelibLog(kLogInfo, "MPx decode,bitrate=%d,samplerate=%d,stereomode=%d", header.bitrate,
               header.sampleRate, header.mode);
    r->channels = header.mode == 3 ? 1 : 2;
    r->sampleRate = header.sampleRate;
    r->frameLength = length;
    r->block.samples = static_cast<int32_t*>(std::calloc(kSampleBufferBytes, 1));
    if (!r->block.samples) r->channels = 0;
    return r;
}

SampleBlock* MpxDecodeFrame(MpxReader* r) {
    r->block.length = 0;
    if (!r->file || r->channels == 0 || !r->block.samples || !r->decoder) return &r->block;
    if (r->window[0] != r->syncBytes[0] || r->window[1] != r->syncBytes[1]) return &r->block;
    const int length = FrameLengthAt(r->window);
    if (length <= 0 || length >= kMpxWindowSize - 4 || r->window[length] != r->window[0] ||
        r->window[length + 1] != r->window[1]) {
        LivelibLog(kLogDetail, "wrong frame");
        return &r->block;
    }
    LivelibLog(kLogDetail, "next Syncword at:%d", length);
    int copy = length + 6;
    if (copy > kMpxWindowSize) copy = kMpxWindowSize;
    if (copy > MpegFrameBufferCapacity()) copy = MpegFrameBufferCapacity();
    std::memcpy(MpegFrameBufferOf(r->decoder), r->window, static_cast<size_t>(copy));
    int frames = MpegDecodeFrameOn(r->decoder, r->decoded);
    const int capacity = static_cast<int>(sizeof r->decoded / sizeof r->decoded[0]);
    if (frames * r->channels > capacity) frames = 0;
    if (frames > 0) {
        for (int i = 0; i < frames * r->channels; i++)
            r->block.samples[i] = static_cast<int32_t>(r->decoded[i]) * 65536;
    } else {
        // A well-framed frame the decoder could not use (a damaged frame, or a Layer
        // III frame whose bit reservoir lies before the file's start) plays as
        // silence of its length: ending here would drop the rest of the file.
        MpegHeader header;
        ParseMpegHeader(r->window, &header);
        frames = header.layer == 1 ? 384 : (header.layer == 3 && header.version == 2 ? 576 : 1152);
        std::memset(r->block.samples, 0, static_cast<size_t>(frames * r->channels) * sizeof(int32_t));
        LivelibLog(kLogDetail, "MPx frame not decoded, silence");
    }
    r->block.length = frames;
    std::memmove(r->window, r->window + length, static_cast<size_t>(kMpxWindowSize - length));
    const size_t got =
        ReadZeroFilled(r->file, r->window + kMpxWindowSize - length, static_cast<size_t>(length));
    LivelibLog(kLogDetail, "MPx decode,read %d bytes", static_cast<int>(got));
    return &r->block;
}

int32_t MpxProgress(const MpxReader* r) {
    if (!r->file || r->fileSize <= 0) return 0;
    const int64_t position = ftello(r->file);
    if (position <= 0) return 0;
    return static_cast<int32_t>(position * 100 / r->fileSize);
}

void MpxClose(MpxReader* r) {
    std::free(r->block.samples);
    r->block.samples = nullptr;
    r->block.length = 0;
    if (r->file) {
        std::fclose(r->file);
        r->file = nullptr;
    }
    MpegDecoderDestroy(r->decoder);
    r->decoder = nullptr;
}
