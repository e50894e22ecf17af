/*
 * Reads WAV files into int32 sample blocks and edits their regions, with one WavFile as the shared
 * state. WavParseHeader comes first: it walks the chunks, sets format, regions and level values,
 * and computes missing level values and, where possible, appends them. Playback then runs through
 * WavReopen, an optional WavSeek and repeated WavReadBlock calls, which hand out ring blocks until
 * their holders clear inUse. WavWriteParts parses the file again and stores edited regions as cue
 * and plst chunks. Parsing, playing and writing all use w->file and the same blocks, so one
 * WavFile can do only one of them at a time.
 */
#include "files/wav_file.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "log.h"
#include "util/safe_str.h"

namespace {

// Sized for the widest layout, whatever the file has, so that conversion and channel mapping can
// widen samples inside the same buffer.
constexpr int kBlockSamples = kWavBlockFrames * kWavMaxChannels;
// Sizes of the records on disk. Reading and writing go field by field, so these do not depend on
// how the compiler lays out the structs.
constexpr int kCuePointBytes = 24;
constexpr int kPlstEntryBytes = 12;
constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;

// Drops the level values along with the regions. The counts are cleared together with the arrays
// because loops over them test only the count.
void FreeRegions(WavFile* w) {
    w->peaks.reset();
    w->cuePoints.reset();
    w->plstEntries.reset();
    w->parts.reset();
    w->peakFrames = w->cueCount = w->plstCount = w->partCount = 0;
}

// Leaves the read position where it was, which WavParseHeader needs because it starts its chunk
// walk right after this call. Returns -1 when the seek to the end fails.
int64_t FileLength(FILE* f) {
    const int64_t here = ftello(f);
    if (fseeko(f, 0, SEEK_END) != 0) return -1;
    const int64_t length = ftello(f);
    fseeko(f, here, SEEK_SET);
    return length;
}

// Leaves *v untouched when fewer than four bytes are left, so callers have to check the result
// before using the value.
bool ReadLe32(FILE* f, uint32_t* v) {
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    *v = GetLe32(b);
    return true;
}

// Readers that follow RIFF put a pad byte after an odd-sized chunk; files from
// writers that leave it out still have the next id right there.
void SkipPad(FILE* f, int64_t fileLength) {
    // Parity of the absolute position decides. A 101-byte body at offset 44 ends at 145, so the
    // byte there is either the pad or the first character of the next id.
    const int64_t at = ftello(f);
    if ((at & 1) == 0 || at >= fileLength) return;
    const int c = std::fgetc(f);
    if (c == EOF) return;
    // Chunk ids consist of printable ASCII, so a printable byte is put back and anything else
    // counts as the pad.
    if (c >= 0x20 && c < 0x7F) fseeko(f, at, SEEK_SET);   // an id starts here: no pad
}

bool WriteAll(FILE* f, const void* data, size_t bytes) { return std::fwrite(data, 1, bytes, f) == bytes; }

// Pads the file to an even length, so that what is appended starts on a chunk boundary.
bool PadToEven(FILE* f, int64_t* length) {
    // On success *length is the new even length, so callers can use it directly as the offset of
    // the next chunk.
    if ((*length & 1) == 0) return true;
    if (fseeko(f, *length, SEEK_SET) != 0 || std::fputc(0, f) == EOF) return false;
    ++*length;
    return true;
}

// The RIFF size leaves out its own id and size field: a file of 144 bytes stores 136. The file
// position ends up at 8, so callers have to seek again before they write anything else.
bool WriteRiffSize(FILE* f, int64_t length) {
    uint8_t b[4];
    PutLe32(b, static_cast<uint32_t>(length - 8));
    return fseeko(f, 4, SEEK_SET) == 0 && WriteAll(f, b, 4);
}

// Writes the table without the chunk head or the point count. The caller provides count * 24 bytes
// in out.
void SerializeCues(const WavCuePoint* points, int count, uint8_t* out) {
    for (int i = 0; i < count; ++i) {
        uint8_t* p = out + i * kCuePointBytes;
        PutLe32(p, points[i].id);
        PutLe32(p + 4, points[i].position);
        PutLe32(p + 8, points[i].chunkId);
        PutLe32(p + 12, points[i].chunkStart);
        PutLe32(p + 16, points[i].blockStart);
        PutLe32(p + 20, points[i].sampleOffset);
    }
}

// Counterpart of SerializeCues for the playlist table: count * 12 bytes, again without head or
// count.
void SerializePlst(const WavPlstEntry* entries, int count, uint8_t* out) {
    for (int i = 0; i < count; ++i) {
        uint8_t* p = out + i * kPlstEntryBytes;
        PutLe32(p, entries[i].cueId);
        PutLe32(p + 4, entries[i].length);
        PutLe32(p + 8, entries[i].loops);
    }
}

// Converts count raw samples at the start of buf to int32 in place. Widening runs
// from the end backwards so no byte is overwritten before it is read.
void ConvertInPlace(int32_t* buf, int count, int bits, bool isFloat) {
    // Results are left-aligned, so full scale is the same for each source width: 16-bit 0x7FFF
    // becomes 0x7FFF0000, and 8-bit samples, which are unsigned around 128, turn 0 into INT32_MIN.
    uint8_t* raw = reinterpret_cast<uint8_t*>(buf);
    switch (bits) {
    case 8:
        for (int i = count - 1; i >= 0; --i)
            buf[i] = static_cast<int32_t>(static_cast<uint32_t>(raw[i] - 128) << 24);
        break;
    case 16:
        for (int i = count - 1; i >= 0; --i)
            buf[i] = static_cast<int32_t>(static_cast<uint32_t>(raw[2 * i] | raw[2 * i + 1] << 8) << 16);
        break;
    case 24:
        for (int i = count - 1; i >= 0; --i) {
            const uint8_t* p = raw + 3 * i;
            buf[i] = static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
        }
        break;
    default:
        // Source and result are both four bytes wide here, so the direction of the loop does not
        // matter.
        if (isFloat) {
            for (int i = 0; i < count; ++i) {
                float f;
                std::memcpy(&f, raw + 4 * i, 4);
                // Full scale and beyond clip instead of overflowing.
                const double v = static_cast<double>(f) * 2147483648.0;
                // The v == v test fails only for NaN, which becomes silence. Casting NaN or an
                // out-of-range value to int32_t would be undefined.
                buf[i] = v >= 2147483647.0    ? INT32_MAX
                         : v <= -2147483648.0 ? INT32_MIN
                         : v == v             ? static_cast<int32_t>(v)
                                              : 0;
            }
        } else {
            for (int i = 0; i < count; ++i) buf[i] = static_cast<int32_t>(GetLe32(raw + 4 * i));
        }
        break;
    }
}

// Maps frames of fileChannels to wanted channels in place (buffer holds
// kWavMaxChannels per frame).
void MapChannels(int32_t* buf, int frames, int fileChannels, int wanted) {
    if (wanted == fileChannels) return;
    if (fileChannels == 1 && wanted == 2) {
        // Backwards, since frame i lands at 2 * i and 2 * i + 1, which still hold later mono
        // samples if the loop starts at the front.
        for (int i = frames - 1; i >= 0; --i) buf[2 * i] = buf[2 * i + 1] = buf[i];
    } else if (fileChannels == 2 && wanted == 1) {
        // Each side is halved before the addition so that the sum cannot leave the int32 range, at
        // the cost of the lowest bit.
        for (int i = 0; i < frames; ++i) buf[i] = (buf[2 * i] >> 1) + (buf[2 * i + 1] >> 1);
    } else if (wanted < fileChannels) {
        // Input channel c goes to output c % wanted, and m is the rounded number of inputs per
        // output. From 6 to 2 channels m is 3, and output 0 is a third each of channels 0, 2 and
        // 4.
        const int m = static_cast<int>(static_cast<double>(fileChannels) / wanted + 0.5);
        for (int i = 0; i < frames; ++i) {
            const int32_t* in = buf + i * fileChannels;
            int32_t out[kWavMaxChannels];
            for (int j = 0; j < wanted; ++j) {
                // Rounding can make m smaller than the number of inputs summed. From 5 to 4
                // channels m is 1, while output 0 adds channels 0 and 4 undivided, so the sum is
                // kept in 64 bits and clipped.
                int64_t sum = 0;
                for (int c = j; c < fileChannels; c += wanted) sum += in[c] / m;
                out[j] = static_cast<int32_t>(sum > INT32_MAX   ? INT32_MAX
                                              : sum < INT32_MIN ? INT32_MIN
                                                                : sum);
            }
            // Going forwards works because a narrower frame never reaches past the input frame it
            // came from. Output goes through a temporary, as later outputs of the same frame still
            // need the input.
            std::memcpy(buf + i * wanted, out, sizeof(int32_t) * wanted);
        }
    } else {
        // More channels than the file has: the file's channels first, silence after.
        for (int i = frames - 1; i >= 0; --i) {
            // The frame is copied out first because its wider output range can overlap its own
            // input. Frames run backwards for the same reason as in the mono case.
            int32_t in[kWavMaxChannels];
            std::memcpy(in, buf + i * fileChannels, sizeof(int32_t) * fileChannels);
            for (int c = 0; c < wanted; ++c) buf[i * wanted + c] = c < fileChannels ? in[c] : 0;
        }
    }
}

// Reads up to frames frames from the current position into buf, converted.
int ReadConverted(WavFile* w, int32_t* buf, int frames) {
    // buf needs room for four bytes per sample, not just for the raw bytes, because the conversion
    // widens in place. An incomplete frame at the end of the file is dropped by the division, and
    // 0 means end or error.
    const size_t got = std::fread(buf, 1, static_cast<size_t>(w->bytesPerFrame) * frames, w->file);
    const int n = static_cast<int>(got / static_cast<size_t>(w->bytesPerFrame));
    ConvertInPlace(buf, n * w->channels, w->bitsPerSample, w->isFloat != 0);
    return n;
}

// Expects w->file open for update and the peaks computed. The chunk is written first and the RIFF
// size last, so a failed chunk write leaves the old size in the header.
bool AppendLevelChunk(WavFile* w) {
    int64_t length = FileLength(w->file);
    // Twelve bytes are the RIFF id, its size and the WAVE id; anything shorter has no header to
    // extend.
    if (length < 12 || !PadToEven(w->file, &length)) return false;
    const uint32_t values = static_cast<uint32_t>(w->peakFrames) * static_cast<uint32_t>(w->channels);
    uint8_t header[kLevelHeaderBytes];
    WavBuildLevelHeader(header, w->channels, w->peakFrames);
    if (fseeko(w->file, length, SEEK_SET) != 0 || !WriteAll(w->file, header, sizeof header) ||
        !WriteAll(w->file, w->peaks.get(), values))
        return false;
    length += kLevelHeaderBytes + values;
    // The pad byte is not part of the chunk's own size but counts towards the RIFF size, hence the
    // separate step for length.
    if (values & 1) {
        if (std::fputc(0, w->file) == EOF) return false;
        ++length;
    }
    w->riffSize = static_cast<uint32_t>(length - 8);
    return WriteRiffSize(w->file, length) && std::fflush(w->file) == 0;
}

}   // namespace

// Returns null only when memory runs out. A file that cannot be used still gives an object, and
// its status tells why it was rejected.
WavFile* WavFileCreate(const char* path) {
    WavFile* w = new (std::nothrow) WavFile();
    if (!w) return nullptr;
    for (int i = 0; i < kWavRingBlocks; ++i) {
        w->blockSamples[i] = ZeroedBuffer<int32_t>(kBlockSamples);
        w->blocks[i].samples = w->blockSamples[i].get();
        if (!w->blocks[i].samples) {
            // Destroying a half-built object works because the blocks are owned by blockSamples,
            // and blocks[i].samples merely points into them.
            WavFileDestroy(w);
            return nullptr;
        }
    }
    if (path) WavParseHeader(w, path);
    return w;
}

void WavFileDestroy(WavFile* w) {
    if (!w) return;
    WavCloseFile(w);
    delete w;
}

void WavCloseFile(WavFile* w) {
    if (w && w->file) {
        std::fclose(w->file);
        w->file = nullptr;
    }
}

// Rebuilds everything known about the file, so pointers into the old regions or peaks are dead
// after this call. It may also write to the file, when level values are missing. On return w->file
// is closed; WavReopen opens it for playback.
void WavParseHeader(WavFile* w, const char* path) {
    WavCloseFile(w);
    w->status = WavOk;
    w->isFloat = 0;
    w->totalSamples = 0;
    FreeRegions(w);
    // Position 0 stands for "no such chunk", and WavWriteParts chooses its way of saving by it.
    w->cueChunkPos = w->plstChunkPos = 0;
    w->riffSize = 0;
    w->formatTag = 0;
    w->chunksEndAtFileEnd = 0;
    LivelibLog(kLogInfo, "parsing header of:%s", path ? path : "");
    // An empty path, a file that does not open and an empty file all return early with status
    // WavOk and totalSamples 0, so the status alone does not say that there is audio.
    if (!SafeStrCopy(w->path, path, sizeof w->path) || w->path[0] == '\0') return;

    FilePtr file(std::fopen(w->path, "rb"));
    FILE* f = file.get();
    if (!f) return;
    const int64_t fileLength = FileLength(f);
    if (fileLength <= 0) return;

    uint16_t tag = 0, fmtChannels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    uint32_t dataSize = 0;
    int64_t dataOffset = 0;
    int64_t levelOffset = -1;
    uint32_t levelBytes = 0;

    // Whether the chunks tile the file: RIFF at 0, WAVE at 8, no chunk cut short and
    // nothing after the last one. Anything appended to another file would land inside
    // a cut chunk or behind stray bytes, where no reader finds it.
    bool sawRiff = false, sawWave = false, cutShort = false, levelChunk = false;
    // End of the stretch covered by complete chunks. With a 44-byte header and 100 data bytes it
    // goes 8, 12, 36, 144 and matches the file length; two stray bytes behind that would leave it
    // at 144 of 146.
    int64_t walked = 0;
    // The fifth byte stays zero so that the id can be logged as a string.
    char id[5] = {};
    while (std::fread(id, 1, 4, f) == 4) {
        LivelibLog(kLogInfo, "chunk:%s", id);
        const int64_t chunkPos = ftello(f) - 4;
        if (std::memcmp(id, "WAVE", 4) == 0) {
            // WAVE has no size field, so the walk goes on right behind the id. It counts only at
            // offset 8 of a file that began with RIFF.
            sawWave = sawWave || (sawRiff && chunkPos == 8);
            walked = chunkPos + 4;
            continue;
        }
        uint32_t size = 0;
        if (!ReadLe32(f, &size)) {
            cutShort = true;
            break;
        }
        const int64_t body = ftello(f);
        // Sizes come from the file: never beyond what the file holds.
        const int64_t remaining = fileLength - body;
        // The reader ignores the RIFF size, and an append rewrites it.
        const bool riff = std::memcmp(id, "RIFF", 4) == 0;
        if (static_cast<int64_t>(size) > remaining && !riff) cutShort = true;
        const uint32_t bounded = static_cast<int64_t>(size) > remaining
                                     ? static_cast<uint32_t>(remaining > 0 ? remaining : 0)
                                     : size;
        int64_t end = body + bounded;
        if (riff) {
            sawRiff = sawRiff || chunkPos == 0;
            walked = body;
            continue;   // its body is the chunks that follow
        } else if (std::memcmp(id, "fmt ", 4) == 0) {
            // Zeroed, so fields beyond the end of a short chunk read as 0 and fail the range
            // checks after the walk.
            uint8_t fmt[40] = {};
            const size_t want = bounded < sizeof fmt ? bounded : sizeof fmt;
            if (std::fread(fmt, 1, want, f) != want) break;
            tag = GetLe16(fmt);
            fmtChannels = GetLe16(fmt + 2);
            rate = GetLe32(fmt + 4);
            bits = GetLe16(fmt + 14);
            // WAVE_FORMAT_EXTENSIBLE: the sub-format GUID starts with the real tag.
            if (tag == kTagExtensible && want >= 40) {
                const uint16_t sub = GetLe16(fmt + 24);
                if (sub == kTagPcm || sub == kTagFloat) tag = sub;
            }
            haveFmt = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // Keeps the size the chunk claims, not the bounded one, so that the check after the
            // walk can reject a file whose data was cut off.
            dataSize = size;
            dataOffset = body;
        } else if (std::memcmp(id, "cue ", 4) == 0) {
            w->cueChunkPos = static_cast<int32_t>(chunkPos);
            LivelibLog(kLogInfo, "found cue chunk at:%ld", static_cast<long>(chunkPos));
            if (bounded > 4) {
                // The number of points comes from the chunk size and the count stored in the file
                // is skipped. A size of 52 gives (52 - 4) / 24 = 2 points.
                const int n = static_cast<int>((bounded - 4) / kCuePointBytes);
                w->cuePoints = ZeroedBuffer<WavCuePoint>(n ? n : 1);
                uint8_t raw[kCuePointBytes];
                fseeko(f, body + 4, SEEK_SET);
                w->cueCount = 0;
                for (int i = 0; w->cuePoints && i < n && std::fread(raw, 1, sizeof raw, f) == sizeof raw;
                     ++i) {
                    // cueCount grows only after a complete record was read, so a short read leaves
                    // a valid, shorter list.
                    WavCuePoint& p = w->cuePoints[w->cueCount++];
                    p.id = GetLe32(raw);
                    p.position = GetLe32(raw + 4);
                    p.chunkId = GetLe32(raw + 8);
                    p.chunkStart = GetLe32(raw + 12);
                    p.blockStart = GetLe32(raw + 16);
                    p.sampleOffset = GetLe32(raw + 20);
                }
            }
        } else if (std::memcmp(id, "plst", 4) == 0) {
            w->plstChunkPos = static_cast<int32_t>(chunkPos);
            LivelibLog(kLogInfo, "found playlist chunk at:%ld", static_cast<long>(chunkPos));
            if (bounded > 4) {
                const int n = static_cast<int>((bounded - 4) / kPlstEntryBytes);
                w->plstEntries = ZeroedBuffer<WavPlstEntry>(n ? n : 1);
                uint8_t raw[kPlstEntryBytes];
                fseeko(f, body + 4, SEEK_SET);
                w->plstCount = 0;
                for (int i = 0; w->plstEntries && i < n && std::fread(raw, 1, sizeof raw, f) == sizeof raw;
                     ++i) {
                    WavPlstEntry& e = w->plstEntries[w->plstCount++];
                    e.cueId = GetLe32(raw);
                    e.length = GetLe32(raw + 4);
                    e.loops = GetLe32(raw + 8);
                }
            }
        } else if (std::memcmp(id, "levl", 4) == 0) {
            LivelibLog(kLogInfo, "found level chunk");
            // Set even when the chunk is too short to hold values, because a second level chunk
            // must not be appended in that case either.
            levelChunk = true;
            if (bounded > 120) {
                // 120 bytes of description precede the values, matching the size that
                // WavBuildLevelHeader writes.
                levelOffset = body + 120;
                levelBytes = bounded - 120;
            }
        }
        if (std::ferror(f)) {
            w->status = WavStreamError;
            break;
        }
        // Goes to the chunk's end whatever its branch has read, so a branch may stop early or skip
        // its body altogether.
        if (fseeko(f, end, SEEK_SET) != 0) break;
        SkipPad(f, fileLength);
        walked = ftello(f);
    }
    w->chunksEndAtFileEnd = sawRiff && sawWave && !cutShort && walked == fileLength;

    if (w->status == WavOk) {
        // Regions: each plst entry with its cue point.
        if (w->plstCount > 0 && w->cueCount > 0) {
            // One slot per playlist entry is enough, since an entry takes the first cue point with
            // its id and then stops. Entries without a matching point are left out.
            w->parts = ZeroedBuffer<ItemPart>(w->plstCount);
            for (int i = 0; w->parts && i < w->plstCount; ++i) {
                for (int c = 0; c < w->cueCount; ++c) {
                    if (w->cuePoints[c].id != w->plstEntries[i].cueId) continue;
                    // Added in 64 bits because both values are unsigned 32-bit numbers from the
                    // file. An offset of 1000 with length 500 gives the region 1000 to 1500.
                    const int64_t a = w->cuePoints[c].sampleOffset;
                    const int64_t b = a + w->plstEntries[i].length;
                    w->parts[w->partCount].start = static_cast<int32_t>(a < INT32_MAX ? a : INT32_MAX);
                    w->parts[w->partCount].end = static_cast<int32_t>(b < INT32_MAX ? b : INT32_MAX);
                    ++w->partCount;
                    break;
                }
            }
        }

        const bool badChannels = fmtChannels == 0 || fmtChannels > kWavMaxChannels;
        // The rejected format tag itself becomes the status, so status can hold values other than
        // the named ones. A file without a fmt chunk passes this test but has rate 0 and ends as
        // WavBadRate.
        if (haveFmt && tag >= 4) {
            LivelibLog(kLogInfo, "File has unsuported compression format:%d", tag);
            w->status = tag;
        } else if (rate < 8000 || rate > 192000) {
            w->status = WavBadRate;
        } else if (bits < 8 || bits > 32 || bits % 8 != 0 || badChannels) {
            w->status = WavBadFormat;
        } else {
            w->isFloat = tag == kTagFloat;
            if (w->isFloat && bits != 32) w->status = WavBadFormat;
        }
        w->formatTag = tag;
        if (w->status == WavOk) {
            w->sampleRate = static_cast<int32_t>(rate);
            w->bitsPerSample = bits;
            w->dataOffset = static_cast<int32_t>(dataOffset);
            if (dataSize == 0) {
                w->status = WavEmptyData;
            } else if (static_cast<int64_t>(dataSize) > fileLength - dataOffset) {
                LivelibLog(kLogInfo, "Can not load file.datachunk size=%d,according to filesize:%d",
                           static_cast<int>(dataSize), static_cast<int>(fileLength - dataOffset));
                w->status = WavDataPastEnd;
            } else {
                w->channels = fmtChannels;
                w->bytesPerFrame = (bits / 8) * fmtChannels;
                // An incomplete last frame is not counted: 176403 bytes at 4 bytes per frame give
                // 44100 frames.
                const int64_t frames = dataSize / static_cast<uint32_t>(w->bytesPerFrame);
                w->totalSamples = static_cast<int32_t>(frames < INT32_MAX ? frames : INT32_MAX);
                LivelibLog(kLogInfo, "TotalSamples:%d", w->totalSamples);
                // Regions never reach past the data; a region wholly outside is dropped.
                int kept = 0;
                // Compacts the array in place; kept never runs ahead of i, so no region is
                // overwritten before it was looked at.
                for (int i = 0; i < w->partCount; ++i) {
                    ItemPart p = w->parts[i];
                    if (p.start > p.end) std::swap(p.start, p.end);
                    if (p.start >= w->totalSamples) continue;
                    if (p.end > w->totalSamples) p.end = w->totalSamples;
                    w->parts[kept++] = p;
                }
                w->partCount = kept;
                // A file without usable regions gets one that spans all its samples. partCount 1
                // therefore does not prove that the file stores a region, which WavWriteParts has
                // to allow for.
                if (w->partCount == 0) {
                    w->parts = ZeroedBuffer<ItemPart>(1);
                    if (w->parts) {
                        w->parts[0].start = 0;
                        w->parts[0].end = w->totalSamples;
                        w->partCount = 1;
                    }
                }
                // Level values: as many as the samples call for, whatever the chunk claims.
                if (levelOffset >= 0 && levelBytes > 0) {
                    // One value per started group of 256 frames: 44100 frames give 172 + 1 = 173
                    // per channel, 346 for stereo. WavComputePeaks uses the same formula, and the
                    // two have to stay in step.
                    const int64_t perChannel = (static_cast<int64_t>(w->totalSamples) >> 8) + 1;
                    const int64_t expected = perChannel * w->channels;
                    const int64_t take = levelBytes < expected ? levelBytes : expected;
                    w->peaks = ZeroedBuffer<uint8_t>(static_cast<size_t>(expected));
                    if (w->peaks && fseeko(f, levelOffset, SEEK_SET) == 0) {
                        const size_t got = std::fread(w->peaks.get(), 1, static_cast<size_t>(take), f);
                        (void)got;
                        w->peakFrames = static_cast<int32_t>(perChannel);
                    }
                }
            }
        }
    }
    // The reading handle is closed before the file is opened again below, possibly for update.
    file.reset();
    if (w->status != WavOk) {
        // A rejected file has no regions and no level values either.
        FreeRegions(w);
        return;
    }
    if (w->peaks) return;

    // No level values yet: compute them and keep them in the file for next time.
    // A file that has a level chunk already, or whose chunks do not end at its end,
    // keeps them in memory only: a second chunk, or one behind a cut chunk, would
    // make the file grow on every open or turn into part of that chunk.
    const bool append = !levelChunk && w->chunksEndAtFileEnd;
    w->file = std::fopen(w->path, append ? "r+b" : "rb");
    if (!w->file) return;   // read-only media: simply no level values
    WavComputePeaks(w);
    if (append && w->peakFrames > 0) AppendLevelChunk(w);
    WavCloseFile(w);
}

// Needs w->file open and the format fields set. It uses the first ring block as scratch space, so
// it must not run while a reader holds blocks.
void WavComputePeaks(WavFile* w) {
    w->peaks.reset();
    w->peakFrames = 0;
    if (!w->file || w->channels <= 0 || w->bytesPerFrame <= 0) return;
    const int channels = w->channels;
    const int groups = (w->totalSamples >> 8) + 1;
    w->peaks = ZeroedBuffer<uint8_t>(static_cast<size_t>(groups) * channels);
    if (!w->peaks) return;
    // Set before any sample is read, so a read that stops early still leaves a complete array,
    // with the groups not reached left as allocated.
    w->peakFrames = groups;
    if (fseeko(w->file, w->dataOffset, SEEK_SET) != 0) return;
    int32_t* buf = w->blocks[0].samples;
    int64_t left = w->totalSamples;
    int group = 0, inGroup = 0;
    // Running maximum per channel. It lives outside the read loop together with inGroup, so a
    // group may span two reads.
    int32_t peak[kWavMaxChannels] = {};
    while (left > 0 && group < groups) {
        const int want = static_cast<int>(left < kWavBlockFrames ? left : kWavBlockFrames);
        const int n = ReadConverted(w, buf, want);
        if (n <= 0) break;
        left -= n;
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                // Widened to 64 bits because INT32_MIN has no positive int32 counterpart. Its
                // magnitude shifted by 23 is 256, which is why values are capped at 255 when
                // stored; half scale gives 128.
                const int64_t v = buf[i * channels + c];
                const int32_t a = static_cast<int32_t>((v < 0 ? -v : v) >> 23);
                if (a > peak[c]) peak[c] = a;
            }
            if (++inGroup == kLevelBlockFrames) {
                for (int c = 0; c < channels; ++c) {
                    w->peaks[group * channels + c] = static_cast<uint8_t>(peak[c] > 255 ? 255 : peak[c]);
                    peak[c] = 0;
                }
                inGroup = 0;
                if (++group == groups) break;
            }
        }
    }
    // Stores the last, incomplete group. When the frames fill their groups exactly, the extra
    // group from the + 1 gets no samples.
    if (group < groups && inGroup > 0)
        for (int c = 0; c < channels; ++c)
            w->peaks[group * channels + c] = static_cast<uint8_t>(peak[c] > 255 ? 255 : peak[c]);
}

namespace {

// Moves the ring's taken index past the oldest blocks their holders gave back; the
// fill level left counts the blocks from the oldest one still held.
int32_t ReleaseReturnedBlocks(WavFile* w) {
    // Blocks are released strictly in order. With 5 and 6 given back and 7 held, the index moves
    // to 7 and the fill is 1; with 5 still held, nothing moves even if 6 is free. The acquire load
    // keeps the refilling of a block from moving ahead of the test.
    uint32_t taken = 0;
    int32_t fill = w->ring.ReadIndex(&taken);
    while (fill > 0 && !__atomic_load_n(&w->blocks[taken % kWavRingBlocks].inUse, __ATOMIC_ACQUIRE)) {
        ++taken;
        --fill;
    }
    w->ring.ReadUpdate(taken);
    return fill;
}

}   // namespace

// Returns null when no block is free or no file is open. The read starts at the current file
// position and is not limited to the data chunk, so the caller has to stop at totalSamples. The
// block belongs to the caller until its inUse is cleared.
SampleBlock* WavReadBlock(WavFile* w, int channels) {
    // The file player's read heads release blocks from the audio threads.
    if (ReleaseReturnedBlocks(w) >= kWavRingBlocks || !w->file || w->bytesPerFrame <= 0) return nullptr;
    uint32_t index = 0;
    w->ring.WriteIndex(&index);
    SampleBlock* b = &w->blocks[index % kWavRingBlocks];
    if (channels > kWavMaxChannels) channels = kWavMaxChannels;
    int n = ReadConverted(w, b->samples, kWavBlockFrames);
    // A short or empty read is filled up with silence to kLevelBlockFrames. This happens before
    // the mapping, so the offsets use the file's own channel count.
    if (n < kLevelBlockFrames) {
        // Never report the end: callers count frames.
        std::memset(b->samples + n * w->channels, 0, sizeof(int32_t) * (kLevelBlockFrames - n) * w->channels);
        n = kLevelBlockFrames;
    }
    // Zero or a negative channels value keeps the file's layout.
    if (channels > 0) MapChannels(b->samples, n, w->channels, channels);
    // Has to be set before WriteUpdate makes the block part of the ring, because
    // ReleaseReturnedBlocks takes a block with inUse 0 for one that was given back.
    b->inUse = 1;
    b->length = n;
    b->channels = 0;
    w->ring.WriteUpdate(index + 1);
    return b;
}

// frame counts from the start of the data: frame 1000 of 16-bit stereo is 4000 bytes behind
// dataOffset. Blocks already handed out keep their samples; the next WavReadBlock is the first to
// see the new position.
void WavSeek(WavFile* w, int64_t frame) {
    if (w->file) fseeko(w->file, w->dataOffset + frame * w->bytesPerFrame, SEEK_SET);
}

bool WavReopen(WavFile* w, bool forWriting) {
    // Takes back all blocks whether or not someone still reads them, so their holders must have
    // stopped before this call.
    for (SampleBlock& b : w->blocks) b.inUse = 0;
    w->ring.Reset();
    // A handle that is already open is kept in the mode it has; forWriting matters only when the
    // file is opened here.
    if (!w->file && w->path[0]) w->file = std::fopen(w->path, forWriting ? "r+b" : "rb");
    if (!w->file) return false;
    fseeko(w->file, w->dataOffset, SEEK_SET);
    return true;
}

// Saves in one of three ways: overwrite region chunks of matching size, append both chunks, or
// append only the playlist to existing cue points. Any other combination returns -1 without
// touching the region chunks. Existing chunks are never resized, so audio data does not have to
// move.
int WavWriteParts(WavFile* w, const PlaylistItem* edited) {
    // Regions are written start first and never below the first frame.
    PlaylistItem local = *edited;
    // The regions are copied before WavParseHeader runs, because that call frees w->parts and
    // edited->parts may point there. The copy also keeps the caller's list unchanged by the
    // corrections below.
    std::vector<ItemPart> regions;
    if (edited->parts && edited->partCount > 0)
        regions.assign(edited->parts, edited->parts + edited->partCount);
    for (ItemPart& r : regions) {
        if (r.start > r.end) std::swap(r.start, r.end);
        if (r.start < 0) r.start = 0;
        if (r.end < 0) r.end = 0;
    }
    local.parts = regions.empty() ? nullptr : regions.data();
    const PlaylistItem* item = &local;
    // Parsing again gives the chunk positions and counts as they are in the file now, which the
    // in-place writes depend on.
    WavParseHeader(w, item->path);
    WavCloseFile(w);
    if (w->status != WavOk || !WavReopen(w, true)) return -1;
    FILE* f = w->file;
    const int p = w->partCount;
    const int q = item->parts && item->partCount > 0 ? item->partCount : 0;
    bool ok = true;
    // Only records the failure. Control goes on to the flush and close at the end, so the file is
    // closed on this path too.
    auto fail = [&](const char* what) {
        LivelibLog(kLogInfo, "fwrite error cue chunk:%d", std::ferror(f));
        (void)what;
        ok = false;
    };
    // Region k uses points 2k for its start and 2k + 1 for its end. The whole table is written
    // back with its old number of points, so it fills exactly the same bytes.
    auto writeCuesInPlace = [&](int parts) {
        for (int k = 0; k < parts && 2 * k + 1 < w->cueCount; ++k) {
            w->cuePoints[2 * k].position = w->cuePoints[2 * k].sampleOffset =
                static_cast<uint32_t>(item->parts[k].start);
            w->cuePoints[2 * k + 1].position = w->cuePoints[2 * k + 1].sampleOffset =
                static_cast<uint32_t>(item->parts[k].end);
            LivelibLog(kLogInfo, "new cue:%d", item->parts[k].start);
        }
        LivelibLog(kLogInfo, "Cuechunkp:%X", static_cast<unsigned>(w->cueChunkPos));
        std::vector<uint8_t> raw(static_cast<size_t>(w->cueCount) * kCuePointBytes);
        SerializeCues(w->cuePoints.get(), w->cueCount, raw.data());
        // The table starts 12 bytes into the chunk, behind the id, the size and the count.
        return fseeko(f, w->cueChunkPos + 12, SEEK_SET) == 0 && WriteAll(f, raw.data(), raw.size());
    };
    auto appendChunk = [&](const char* id, const uint8_t* body, uint32_t count, uint32_t bytes) {
        // Behind a cut chunk or stray bytes the regions would be lost on the next parse.
        if (!w->chunksEndAtFileEnd) return false;
        int64_t length = FileLength(f);
        if (length < 12 || !PadToEven(f, &length)) return false;
        uint8_t head[12];
        std::memcpy(head, id, 4);
        // The size includes the 4-byte count: two regions make four cue points, 96 bytes, and a
        // size of 100. Both kinds of table have an even size, so no pad byte is needed after them.
        PutLe32(head + 4, bytes + 4);
        PutLe32(head + 8, count);
        return fseeko(f, length, SEEK_SET) == 0 && WriteAll(f, head, 12) && WriteAll(f, body, bytes);
    };
    auto appendPlst = [&]() {
        // At least one element even for an empty list, so that data() can be passed on; the count
        // and size written are still 0 entries.
        std::vector<WavPlstEntry> entries(q ? q : 1, WavPlstEntry{});
        std::vector<uint8_t> raw(static_cast<size_t>(q ? q : 1) * kPlstEntryBytes);
        for (int k = 0; k < q; ++k) {
            // Agrees with the numbering of a newly written cue chunk, where region 0 has points 1
            // and 2 and region 1 has points 3 and 4.
            entries[k].cueId = static_cast<uint32_t>(2 * k + 1);
            entries[k].length = static_cast<uint32_t>(item->parts[k].end - item->parts[k].start);
        }
        SerializePlst(entries.data(), q, raw.data());
        return appendChunk("plst", raw.data(), static_cast<uint32_t>(q),
                           static_cast<uint32_t>(q) * kPlstEntryBytes);
    };

    // The two checks against cueCount and plstCount rule out the region that the parser makes up
    // for a file without any. There p is 1, but no tables exist to overwrite.
    if (p == q && p <= w->cueCount / 2 && p <= w->plstCount) {
        for (int k = 0; k < p && 2 * k + 1 < w->cueCount; ++k) {
            // Refer to the start point by its own id, whatever numbering the file uses.
            w->plstEntries[k].cueId = w->cuePoints[2 * k].id;
            w->plstEntries[k].length = static_cast<uint32_t>(item->parts[k].end - item->parts[k].start);
        }
        if (!writeCuesInPlace(p)) fail("cue");
        if (ok) {
            std::vector<uint8_t> raw(static_cast<size_t>(p ? p : 1) * kPlstEntryBytes);
            SerializePlst(w->plstEntries.get(), p, raw.data());
            if (fseeko(f, w->plstChunkPos + 12, SEEK_SET) != 0 ||
                !WriteAll(f, raw.data(), static_cast<size_t>(p) * kPlstEntryBytes))
                fail("plst");
        }
    } else if (w->cueChunkPos == 0) {
        std::vector<WavCuePoint> points(q > 0 ? 2 * q : 1, WavCuePoint{});
        std::vector<uint8_t> raw(static_cast<size_t>(q > 0 ? 2 * q : 1) * kCuePointBytes);
        {
            for (int k = 0; k < q; ++k) {
                for (int e = 0; e < 2; ++e) {
                    WavCuePoint& c = points[2 * k + e];
                    c.id = static_cast<uint32_t>(2 * k + 1 + e);
                    c.position = c.sampleOffset =
                        static_cast<uint32_t>(e ? item->parts[k].end : item->parts[k].start);
                    std::memcpy(&c.chunkId, "data", 4);
                }
            }
            SerializeCues(points.data(), 2 * q, raw.data());
            if (!appendChunk("cue ", raw.data(), static_cast<uint32_t>(2 * q),
                             static_cast<uint32_t>(2 * q) * kCuePointBytes) ||
                !appendPlst())
                fail("cue");
        }
    } else if (w->plstChunkPos == 0 && 2 * q <= w->cueCount) {
        if (!writeCuesInPlace(q) || !appendPlst()) fail("plst");
    } else {
        // The region chunks in the file cannot hold the new list.
        ok = false;
    }
    if (ok) {
        const int64_t length = FileLength(f);
        if (p != q || w->plstChunkPos == 0) ok = WriteRiffSize(f, length);
    }
    // Buffered write errors show up here at the latest, while the result can still report them.
    if (std::fflush(f) != 0) ok = false;
    WavCloseFile(w);
    return ok ? 0 : -1;
}

// dataBytes is the size of the samples that follow, and extraRiffBytes that of everything behind
// them, which counts towards the RIFF size only. One second of 16-bit stereo at 44100 Hz has
// blockAlign 4, a byte rate of 176400 and, without extras, a RIFF size of 176436.
void WavBuildPcmHeader(uint8_t out[kPcmHeaderBytes], int channels, int sampleRate, int bits,
                       uint32_t dataBytes, uint32_t extraRiffBytes) {
    const int blockAlign = channels * (bits / 8);
    std::memcpy(out, "RIFF", 4);
    // 36 is the 44-byte header without the 8 bytes that the RIFF size leaves out.
    PutLe32(out + 4, dataBytes + 36 + extraRiffBytes);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    PutLe32(out + 16, 16);
    PutLe16(out + 20, 1);
    PutLe16(out + 22, static_cast<uint32_t>(channels));
    PutLe32(out + 24, static_cast<uint32_t>(sampleRate));
    PutLe32(out + 28, static_cast<uint32_t>(sampleRate * blockAlign));
    PutLe16(out + 32, static_cast<uint32_t>(blockAlign));
    PutLe16(out + 34, static_cast<uint32_t>(bits));
    std::memcpy(out + 36, "data", 4);
    PutLe32(out + 40, dataBytes);
}

// Builds only the description; the caller writes the values, one byte each and interleaved by
// channel, straight after it. The parser finds them 128 bytes into the chunk, 8 for id and size
// plus 120, so kLevelHeaderBytes has to match that.
void WavBuildLevelHeader(uint8_t out[kLevelHeaderBytes], int channels, int valuesPerChannel) {
    // Fields not set below are written as zero instead of whatever the caller's buffer held.
    std::memset(out, 0, kLevelHeaderBytes);
    std::memcpy(out, "levl", 4);
    // For stereo with 173 values per channel this is 120 + 346 = 466. A pad byte after an odd
    // number of values is not included; AppendLevelChunk adds it separately.
    PutLe32(out + 4, 120 + static_cast<uint32_t>(channels) * static_cast<uint32_t>(valuesPerChannel));
    PutLe32(out + 8, 0);
    PutLe32(out + 12, 1);
    PutLe32(out + 16, 1);
    PutLe32(out + 20, kLevelBlockFrames);
    PutLe32(out + 24, static_cast<uint32_t>(channels));
    PutLe32(out + 28, static_cast<uint32_t>(valuesPerChannel));
    PutLe32(out + 32, 0xFFFFFFFFu);
    PutLe32(out + 36, 128);
}
