#pragma once
// Frame-by-frame reader of MPEG audio files (and of broadcast WAV files holding
// MPEG audio) into 32-bit samples, with its progress through the file. A WAV or
// BWF file holding PCM is only recognised: the WAV reader reads it.
//
// Each reader has its own MPEG decoder, so a file can be read while an MPEG stream
// is being received. One thread per reader.

#include <cstdint>
#include <cstdio>

#include "files/wav_file.h"

struct MpegDecoder;

constexpr int kMpxWindowSize = 4096;

struct MpxReader {
    int32_t channels;   // 1 mono, 2 otherwise; 0 until a frame header was found
    int32_t sampleRate;   // 48000 until a header was found
    bool isPcm;   // a WAV or BWF file holding PCM
    uint8_t window[kMpxWindowSize];   // file data from the current frame on
    int16_t decoded[1152 * 2];
    SampleBlock block;   // samples: the last decoded frame, length frames over channels
    uint8_t syncBytes[2];   // first two header bytes of the stream
    int32_t frameLength;   // length of the first frame
    int64_t fileSize;
    FILE* file;
    MpegDecoder* decoder;   // from the first frame found until MpxClose
};

// Opens the file and finds the first frame; the caller then checks isPcm and
// channels (0: no MPEG audio found, or the file could not be opened).
MpxReader* MpxOpen(MpxReader* reader, const char* path);
// The next frame; length 0 at the end of the file or at a broken frame, and on
// every call after that.
SampleBlock* MpxDecodeFrame(MpxReader* reader);
// Read position as a percentage of the file size (0 for an empty file).
int32_t MpxProgress(const MpxReader* reader);
void MpxClose(MpxReader* reader);
