#pragma once
// Reader and region writer for WAV and broadcast WAV files, and the byte layouts
// of the chunks the program writes. Every number in a file is little-endian.

#include <cstdint>
#include <cstdio>

#include "audio/spsc_ring.h"
#include "files/render_job.h"
#include "util/buffers.h"
#include "util/byte_order.h"

constexpr int kWavRingBlocks = 32;
constexpr int kWavBlockFrames = 16384;
constexpr int kWavMaxChannels = 8;   // what the block buffers hold
constexpr int kLevelBlockFrames = 256;   // frames per level value
constexpr int kLevelHeaderBytes = 128;   // "levl" id, size and the 120-byte header
constexpr int kPcmHeaderBytes = 44;

// One block handed between the reader, the renderer and the file player.
struct SampleBlock {
    int32_t inUse;   // 1 while a consumer holds it
    int32_t* samples;   // interleaved, audio in the top bits; or encoded bytes
    int32_t channels;   // set only on the renderer's silence block
    int32_t length;   // frames, or bytes after conversion
};

struct WavCuePoint {
    uint32_t id;
    uint32_t position;
    uint32_t chunkId;
    uint32_t chunkStart;
    uint32_t blockStart;
    uint32_t sampleOffset;
};

struct WavPlstEntry {
    uint32_t cueId;
    uint32_t length;
    uint32_t loops;
};

enum WavStatus {
    WavOk = 0,
    WavStreamError = 1,
    WavBadRate = 2,
    WavBadFormat = 3,   // bits per sample, or a channel count the buffers cannot hold
    WavEmptyData = 4,
    WavDataPastEnd = 5,
    // 4 and up from the format tag: the status is the tag (an MPEG file gives 80).
};

struct WavFile {
    FILE* file;
    int32_t dataOffset;
    // The block ring, owned by the thread that reads the file. Blocks go back by
    // their inUse flag (cleared by whoever held them, the audio threads included);
    // before each read the taken index moves past the oldest blocks that came back,
    // so a block still held stops the ring and is never overwritten.
    SampleBlock blocks[kWavRingBlocks];
    Buffer<int32_t> blockSamples[kWavRingBlocks];   // what the blocks point into
    SpscIndex ring;   // in blocks
    char path[kItemPathSize];
    Buffer<uint8_t> peaks;
    int32_t peakFrames;   // level values per channel
    Buffer<WavCuePoint> cuePoints;
    int32_t cueCount;
    Buffer<WavPlstEntry> plstEntries;
    int32_t plstCount;
    Buffer<ItemPart> parts;
    int32_t partCount;
    int32_t cueChunkPos;
    int32_t plstChunkPos;
    uint32_t riffSize;
    int32_t isFloat;
    int32_t totalSamples;
    int32_t bytesPerFrame;
    int32_t channels;
    int32_t bitsPerSample;
    int32_t sampleRate;
    int32_t status;
    int32_t formatTag;
    // 1 when the walk began with RIFF/WAVE and its last chunk ended exactly at the
    // end of the file: only then can a chunk be appended where readers will find it.
    int32_t chunksEndAtFileEnd;
};

WavFile* WavFileCreate(const char* path);
void WavFileDestroy(WavFile* wav);
void WavParseHeader(WavFile* wav, const char* path);
SampleBlock* WavReadBlock(WavFile* wav, int channels);
void WavSeek(WavFile* wav, int64_t frame);
bool WavReopen(WavFile* wav, bool forWriting);
void WavCloseFile(WavFile* wav);
void WavComputePeaks(WavFile* wav);
// 0 when the item's regions are in the file, -1 when they could not be written.
int WavWriteParts(WavFile* wav, const PlaylistItem* item);

// Byte layouts shared with the renderer and the recorder.
void WavBuildPcmHeader(uint8_t out[kPcmHeaderBytes], int channels, int sampleRate, int bits,
                       uint32_t dataBytes, uint32_t extraRiffBytes);
void WavBuildLevelHeader(uint8_t out[kLevelHeaderBytes], int channels, int valuesPerChannel);
