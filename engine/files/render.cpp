/*
 * Turns a list of audio files, or parts of them, into one continuous stream of raw samples, PCM,
 * MP2 or AAC. RenderCreate parses and counts the items, opens the first that plays and sizes the
 * buffers. RenderGetHeader or RenderRewind must then seek the reader before RenderNextBlock gives
 * anything. A block is read, amplified, faded and measured, then goes through Convert to the rate
 * converter and the coder, whose bytes collect in one output buffer. When a segment is used up,
 * Advance picks the next part or file, and after the last one the converter and coder are flushed
 * into the same block.
 */
#include "files/render.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "audio/resampler.h"
#include "catalogue/catalogue.h"
#include "codecs/codec_table.h"
#include "log.h"

namespace {

// About 0.14 dB below full scale: 0x7E000000 / 0x80000000 = 0.984.
constexpr double kLimiterCeiling = 2113929216.0;   // 0x7E000000
constexpr int kMaxRenderChannels = kWavMaxChannels;
constexpr int kBwfTemplateBytes = 624;
constexpr int kMpegRecordBytes = 88;

// Raw hands out the reader's 32-bit samples at the source rate. None makes InitCoder fail, so the
// render can report its status but yields no blocks.
enum class Output { Raw, Pcm16, Pcm24, Mp2, Aac, None };

// The factor for frame k of a fade is table[k >> shift] / length. The table holds numerators, so
// ScaleFrame can work in integers. A length of 0 means no fade.
struct Fade {
    int64_t length = 0;   // frames
    // Frames per table entry as a power of two, so that a long fade keeps a table of at most 65536
    // entries.
    int shift = 0;
    Buffer<int32_t> table;
};

}   // namespace

// All state of one render. The struct owns its buffers, reader and coder, but job.items still
// points at the caller's array, which is read again whenever an item is opened and so must outlive
// the renderer.
struct Renderer {
    RenderJob job;   // own copy; status fields are written here
    RenderJob* callerJob;
    TimeSource clock;
    WavFile* reader;
    int currentItem;
    int partCount;   // of the current item
    int partIndex;
    int64_t segmentStart;   // first frame of the current part
    int64_t partLength;
    int64_t partDone;
    // Source frames handed out so far, over all items; the fade-out is placed by it, while
    // partDone starts again with each segment.
    int64_t position;
    // Source frames of the whole render, limited to what an int32_t holds.
    int64_t total;
    int64_t bytesToWrite;   // linear PCM still allowed by the header
    // Counts the current item too. Zero ends the stream: NextBlock then returns null without
    // touching the reader.
    int itemsLeft;
    int64_t startFrame;   // startMs in frames for the first item, -1 without
    int channels;
    int codec;
    Output output;
    // Also true for raw and PCM output, where no coder is needed.
    bool encoderReady;
    // Set once the reader stands at the segment start; RenderNextBlock refuses to read before
    // that.
    bool opened;

    Fade fadeIn, fadeOut;
    int64_t fadeInCounter;
    // Runs from the fade length down to 1 and stays there, so frames after the end of the fade
    // keep its quietest factor.
    int64_t fadeOutCountdown;
    int64_t fadeOutStart;
    bool fadeOutStarted;

    // Linear factor. The value 0.0 stands for "no gain asked for" and skips the limiter as well;
    // it does not mute.
    double gain;
    // The limiter's slowly decaying peak, shared by all channels and kept from block to block.
    double envelope;

    SampleBlock silence;
    Buffer<int32_t> silenceSamples;   // what silence points into

    // Rate conversion ahead of the coder.
    bool resampling;
    std::unique_ptr<ResamplerState> resampler;
    // Input frames held back as the filter's look-ahead; DrainResampler converts only what lies
    // beyond them.
    int resampleMargin;
    Buffer<int32_t> rsIn;
    int rsInFrames;
    int rsInCapacity;
    Buffer<int32_t> rsOut;
    int rsOutCapacity;

    // Coder input at the output rate and the encoded output.
    CodecEncoder encoder;
    // Zero for raw and PCM output, which need no collecting into coder frames.
    int codecFrame;   // frames per coder call
    Buffer<int32_t> codecIn;
    int codecInFrames;
    Buffer<int16_t> codecScratch;   // the coder's 16-bit input
    Buffer<uint8_t> out;
    int64_t outCapacity;
    // Bytes of the current block in out; the coder and the PCM writer both append here.
    int64_t outLength;
    SampleBlock outBlock;

    uint8_t pcmHeader[kPcmHeaderBytes];
    Buffer<uint8_t> bwfHeader;
    int bwfHeaderSize;
    uint32_t dataBytes;

    Buffer<uint8_t> levelBuffer;   // pad byte, 128-byte header, values, pad byte
    int64_t levelCount;
    // Index of the next value byte, not of the next group.
    int64_t levelWrite;
};

namespace {

// The field carries the curve in its top 8 bits and the duration in milliseconds in the lower 24.
// For example 0x3E8 in the lower bits is 1000 ms, which at 48000 Hz gives 48000 frames.
void BuildFade(Fade* f, uint32_t field, int sourceRate) {
    const uint32_t ms = field & 0xFFFFFF;
    const int curve = static_cast<int>(field >> 24);
    f->length = static_cast<int64_t>(
        static_cast<double>(static_cast<float>(ms) * static_cast<float>(sourceRate)) / 1000);
    if (f->length <= 0) {
        f->length = 0;
        return;
    }
    const int64_t n = f->length;
    while ((n >> f->shift) > 65535) ++f->shift;
    // With n = 96000 the shift becomes 1 and the table gets 48000 entries. Frames that share an
    // entry overwrite one another below, so the last of them sets the value.
    const int64_t entries = ((n - 1) >> f->shift) + 1;
    f->table = ZeroedBuffer<int32_t>(static_cast<size_t>(entries));
    // Without memory for the table the render goes on without this fade.
    if (!f->table) {
        f->length = 0;
        return;
    }
    for (int64_t k = 0; k < n; ++k) {
        int64_t v;
        if (curve == FadeQuadratic) {
            // Halfway through a fade of 48000 frames this gives 24000 * 24000 / 48000 = 12000, a
            // quarter of the amplitude.
            v = static_cast<int64_t>(static_cast<float>(k) * static_cast<float>(k) / static_cast<float>(n));
        } else if (curve == FadeLogarithmic) {
            // Rises evenly in decibels from -60 dB to just under 0 dB, so the first frame starts
            // at about a thousandth of the amplitude and not at zero.
            const double x = static_cast<double>(static_cast<float>(k * 60.0 / n - 60.0));
            v = static_cast<int64_t>(std::pow(10.0, x / 20) * n);
        } else {
            v = k;
        }
        f->table[k >> f->shift] = static_cast<int32_t>(v);
    }
}

int ItemChannelsCap(int c) { return c < 1 ? 1 : c > kMaxRenderChannels ? kMaxRenderChannels : c; }

// FillItem stores 0 samples for a file that could not be parsed, so this also rules out unreadable
// files.
bool ItemPlayable(const PlaylistItem& item) { return item.totalSamples > 0; }

// A part within the file: clamped to the data, never reversed.
void PartSpan(const PlaylistItem& item, int k, int64_t* start, int64_t* end) {
    int64_t s = item.parts[k].start, e = item.parts[k].end;
    const int64_t total = item.totalSamples;
    // The start is clamped first, because the end is then held against it. In a file of 1000
    // frames, 900..1200 becomes 900..1000, and 500..300 becomes the empty 500..500.
    s = s < 0 ? 0 : s > total ? total : s;
    e = e < s ? s : e > total ? total : e;
    *start = s;
    *end = e;
}

// Allocates with malloc because the arrays are handed to a PlaylistItem, whose owner releases them
// with free, as RenderRewriteParts does. At least one byte is requested, so a null result can only
// mean that memory ran out.
uint8_t* CopyBytes(const uint8_t* src, size_t n) {
    uint8_t* p = static_cast<uint8_t*>(std::malloc(n ? n : 1));
    if (p && n) std::memcpy(p, src, n);
    return p;
}

// Fills an item from its parsed file.
void FillItem(PlaylistItem* item, const WavFile* w) {
    // An unreadable file gets zero samples, rate and channels, which keeps it out of the counting
    // and playing.
    item->totalSamples = w->status == WavOk ? w->totalSamples : 0;
    item->sampleRate = item->totalSamples > 0 ? w->sampleRate : 0;
    item->channels = item->totalSamples > 0 ? w->channels : 0;
    // Levels that came with the item are kept; those stored in the file are copied only when the
    // item has none.
    if (item->levelSize == 0 || !item->levels) {
        item->levels = nullptr;
        item->levelSize = 0;
        if (item->totalSamples > 0 && w->peaks && w->peakFrames > 0) {
            const size_t n = static_cast<size_t>(w->peakFrames) * static_cast<size_t>(w->channels);
            item->levels = CopyBytes(w->peaks.get(), n);
            if (item->levels) item->levelSize = static_cast<int32_t>(n);
        }
    }
    // Parts given by the caller win over the file's own in the same way. RenderRewriteParts clears
    // both fields in its copies to get at what the file holds.
    if (item->partCount == 0 || !item->parts) {
        item->parts = nullptr;
        item->partCount = 0;
        if (item->totalSamples > 0 && w->partCount > 0) {
            // A byte copy, so the parsed parts must have the memory layout of ItemPart.
            item->parts = reinterpret_cast<ItemPart*>(
                CopyBytes(reinterpret_cast<const uint8_t*>(w->parts.get()), sizeof(ItemPart) * w->partCount));
            if (item->parts) item->partCount = w->partCount;
        }
    }
}

// Frames an item contributes; widens empty parts to one frame as it counts.
int64_t CountItem(PlaylistItem* item, bool firstWithStart, int64_t startFrame, int* startPart) {
    if (!ItemPlayable(*item)) return 0;
    // Only one segment of the item counts here: from the start position to the end of the first
    // part that ends after it. With parts 0..1000 and 3000..5000 and a start at 2000, part 1 is
    // chosen and 3000 frames are counted, the gap before the part included.
    if (firstWithStart) {
        const int64_t s = startFrame < item->totalSamples ? startFrame : item->totalSamples;
        for (int k = 0; item->parts && k < item->partCount; ++k) {
            int64_t a, b;
            PartSpan(*item, k, &a, &b);
            if (b >= s && b - s > 0) {
                *startPart = k;
                return b - s;
            }
        }
        *startPart = -1;   // one segment from s to the end of the file
        return item->totalSamples - s;
    }
    if (!item->parts || item->partCount == 0) return item->totalSamples;
    int64_t sum = 0;
    for (int k = 0; k < item->partCount; ++k) {
        ItemPart& p = item->parts[k];
        // Written to the item itself, so OpenItem later sees the same length that was counted
        // here.
        if (p.start == p.end) p.end = p.start + 1;
        LivelibLog(kLogInfo, "partnr %d: start=%d,end=%d", k, p.start, p.end);
        int64_t a, b;
        PartSpan(*item, k, &a, &b);
        if (p.end > 0) sum += b - a;
    }
    return sum;
}

// ---- coders ------------------------------------------------------------------

// How the job's codec is written; codec 34 hands out the samples themselves.
Output OutputFor(int codec) {
    if (codec == kRenderCodecRaw) return Output::Raw;
    switch (CodecRow(codec)->fileWriter(codec)) {
    case FileWriter::Pcm16: return Output::Pcm16;
    case FileWriter::Pcm24: return Output::Pcm24;
    case FileWriter::Mp2: return Output::Mp2;
    case FileWriter::Aac: return Output::Aac;
    default: return Output::None;
    }
}

// Opens a coder where the output needs one and sets codecFrame, from which AllocateConversion
// sizes its buffers; it therefore has to run first.
bool InitCoder(Renderer* r) {
    switch (r->output) {
    case Output::Raw:
    case Output::Pcm16:
    case Output::Pcm24: r->codecFrame = 0; return true;
    case Output::Mp2:
    case Output::Aac: {
        CodecSetup setup;
        setup.codec = r->codec;
        setup.rate = r->job.outputRate;
        setup.channels = r->channels;
        setup.bitrate = r->job.bitRate;
        if (!CodecEncoderOpen(&r->encoder, setup)) return false;
        // The stream carries the Layer II step the bit rate was coded at; the
        // broadcast WAV header describes that one.
        if (r->output == Output::Mp2)
            r->job.bitRate = Mp2BitrateOfIndex(setup.rate, Mp2BitrateIndex(setup.rate, setup.bitrate));
        r->codecFrame = r->encoder.frameSize;
        return true;
    }
    default: return false;
    }
}

// Clearing the flag makes a second call do nothing.
void FreeCoder(Renderer* r) {
    if (!r->encoderReady) return;
    CodecEncoderClose(&r->encoder);
    r->encoderReady = false;
}

void EncodeCodecFrame(Renderer* r) {
    const int64_t room = r->outCapacity - r->outLength;
    if (room <= 0) return;
    // The coder takes its output room as an int, hence the limit of 1 GiB.
    const int bytes = CodecEncode(&r->encoder, r->codecIn.get(), r->out.get() + r->outLength,
                                  static_cast<int>(room > (1 << 30) ? (1 << 30) : room));
    // A result of zero or less adds no bytes; the input frame counts as used either way.
    if (bytes > 0) r->outLength += bytes;
    r->codecInFrames = 0;
}

// Samples at the output rate into the coder.
void EncodeOut(Renderer* r, const int32_t* s, int frames) {
    const int ch = r->channels;
    if (r->output == Output::Pcm16 || r->output == Output::Pcm24) {
        // The upper bytes of each 32-bit sample are written lowest first and the rest is cut off
        // without rounding. 0x12345678 becomes 34 12 at 16 bits and 56 34 12 at 24 bits.
        const int width = r->output == Output::Pcm16 ? 2 : 3;
        const int64_t need = static_cast<int64_t>(frames) * ch * width;
        if (r->outLength + need > r->outCapacity) return;
        uint8_t* o = r->out.get() + r->outLength;
        for (int64_t i = 0; i < static_cast<int64_t>(frames) * ch; ++i) {
            const uint32_t v = static_cast<uint32_t>(s[i]);
            if (width == 2) {
                *o++ = static_cast<uint8_t>(v >> 16);
                *o++ = static_cast<uint8_t>(v >> 24);
            } else {
                *o++ = static_cast<uint8_t>(v >> 8);
                *o++ = static_cast<uint8_t>(v >> 16);
                *o++ = static_cast<uint8_t>(v >> 24);
            }
        }
        r->outLength += need;
        return;
    }
    // Frames that do not fill a coder frame wait in codecIn for the next block. With a codecFrame
    // of 1152, 5000 frames make 4 coder calls and leave 392 waiting, so a block can produce fewer
    // bytes than expected or none.
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < ch; ++c) r->codecIn[r->codecInFrames * ch + c] = s[i * ch + c];
        if (++r->codecInFrames == r->codecFrame) EncodeCodecFrame(r);
    }
}

// The three converters share one contract: write the given number of output frames and report how
// many input frames they used up.
void Resample(Renderer* r, int32_t* out, int frames, int* consumed) {
    if (r->channels == 1) *consumed = ResampleMono(r->rsIn.get(), out, frames, r->resampler.get());
    else if (r->channels == 2) *consumed = ResampleStereo(r->rsIn.get(), out, frames, r->resampler.get());
    else *consumed = ResampleMulti(r->rsIn.get(), out, frames, r->channels, r->resampler.get());
}

// Converts what the resampler input holds, keeping its look-ahead.
void DrainResampler(Renderer* r) {
    const int ch = r->channels;
    // Both rates in units of 100 Hz, for example 441 and 480 for 44100 to 48000 Hz.
    const int inc = r->job.sourceRate / 100, step = r->job.outputRate / 100;
    while (r->rsInFrames > r->resampleMargin) {
        // Output frames that the input beyond the margin is good for: 960 frames from 48000 to
        // 44100 Hz give 960 * 441 / 480 = 882. Going up, 882 frames would give 960, but the limit
        // below holds this pass to 882 and the loop converts the rest in further passes.
        int64_t frames = static_cast<int64_t>(r->rsInFrames - r->resampleMargin) * step / inc;
        // Never more outputs than inputs at hand, so that a converter that reads
        // one input per output stays inside the buffer too.
        if (frames > r->rsInFrames - r->resampleMargin) frames = r->rsInFrames - r->resampleMargin;
        if (frames > r->rsOutCapacity) frames = r->rsOutCapacity;
        // Too little input for one output frame; it stays in the buffer until more arrives.
        if (frames <= 0) break;
        int consumed = 0;
        Resample(r, r->rsOut.get(), static_cast<int>(frames), &consumed);
        // The count comes from the converter and is limited to the buffer's contents, since the
        // memmove below takes its source and size from it.
        if (consumed < 0) consumed = 0;
        if (consumed > r->rsInFrames) consumed = r->rsInFrames;
        std::memmove(r->rsIn.get(), r->rsIn.get() + static_cast<int64_t>(consumed) * ch,
                     sizeof(int32_t) * static_cast<size_t>(r->rsInFrames - consumed) * ch);
        r->rsInFrames -= consumed;
        EncodeOut(r, r->rsOut.get(), static_cast<int>(frames));
        // Without progress on the input the loop would not end.
        if (consumed == 0) break;
    }
}

void Feed(Renderer* r, const int32_t* s, int frames) {
    if (!r->resampling) {
        EncodeOut(r, s, frames);
        return;
    }
    const int ch = r->channels;
    while (frames > 0) {
        // Fills the free room and drains in turn, so a block larger than that room is taken in
        // several steps.
        int take = r->rsInCapacity - r->rsInFrames;
        if (take > frames) take = frames;
        std::memcpy(r->rsIn.get() + static_cast<int64_t>(r->rsInFrames) * ch, s, sizeof(int32_t) * take * ch);
        r->rsInFrames += take;
        s += static_cast<int64_t>(take) * ch;
        frames -= take;
        DrainResampler(r);
        // The buffer was full and draining it comes too late for this pass; leaving here avoids an
        // endless loop.
        if (take == 0) break;
    }
}

// Encodes a block's frames; the block then points at the encoded bytes.
SampleBlock* Convert(Renderer* r, SampleBlock* block) {
    LivelibLog(kLogDetail, "Convert.Input-size= %d", block->length);
    // The bytes of the previous block are overwritten from here on, so a returned block is valid
    // only until the next one is requested.
    r->outLength = 0;
    Feed(r, block->samples, block->length);
    LivelibLog(kLogDetail, "Convert.Output %d bytes", static_cast<int>(r->outLength));
    // The pointer type is that of a sample block, but what it points to are encoded bytes, and the
    // length set below counts bytes, not frames.
    r->outBlock.samples = reinterpret_cast<int32_t*>(r->out.get());
    r->outBlock.length = static_cast<int32_t>(r->outLength);
    r->outBlock.inUse = 0;
    block->inUse = 0;
    return &r->outBlock;
}

// Flushes the look-ahead and the last coder frame, padded with silence.
void ConvertAppendLast(Renderer* r) {
    const int ch = r->channels;
    const int64_t before = r->outLength;
    if (r->resampling) {
        // One margin of silence pushes the last real frames out of the look-ahead; the second
        // covers what the drain leaves behind. For PCM output, NextBlock cuts any silence that
        // runs past the announced length.
        const int pad = r->resampleMargin * 2;
        if (r->rsInFrames + pad <= r->rsInCapacity) {
            std::memset(r->rsIn.get() + static_cast<int64_t>(r->rsInFrames) * ch, 0,
                        sizeof(int32_t) * pad * ch);
            r->rsInFrames += pad;
        }
        DrainResampler(r);
        r->rsInFrames = 0;
    }
    // A partly filled coder frame would otherwise be lost. With codecFrame 1152 and 392 frames
    // waiting, 760 frames of silence are added.
    if (r->codecFrame > 0 && r->codecInFrames > 0) {
        std::memset(r->codecIn.get() + r->codecInFrames * ch, 0,
                    sizeof(int32_t) * static_cast<size_t>(r->codecFrame - r->codecInFrames) * ch);
        r->codecInFrames = r->codecFrame;
        EncodeCodecFrame(r);
    }
    LivelibLog(kLogDetail, "ConvertAppendLast.Output %d bytes", static_cast<int>(r->outLength - before));
}

// ---- broadcast WAV header ----------------------------------------------------

void PutText(uint8_t* field, size_t capacity, const char* text, const char* fallback) {
    // Only a null text gets the fallback; an empty one leaves the field empty.
    const char* t = text ? text : fallback;
    const size_t n = std::strlen(t);
    if (n <= capacity) std::memcpy(field, t, n);   // a longer text leaves the field empty
}

// Lays out bext, fmt, fact, mext and the head of the data chunk in one buffer of fixed offsets,
// shifted only by the length of the coding history. All sizes are computed in advance from the
// frame count. If the buffer cannot be allocated, bwfHeader stays empty and RenderGetHeader
// returns null.
void BuildBwfHeader(Renderer* r) {
    const RenderJob& j = r->job;
    char history[256];
    const char* mode = r->channels == 2 ? "stereo" : "mono";
    std::snprintf(history, sizeof history,
                  "A=PCM,F=%d,W=16,M=%s\r\nA=PCM,F=%d,W=16,M=%s,T=Zenu by Orvell \r\n", j.sourceRate, mode,
                  j.outputRate, mode);
    const int L = static_cast<int>(std::strlen(history));
    // The history length rounded down to even. The chunk reserves H + 2 bytes for the text, so
    // chunks stay on even offsets and at least one zero byte follows the text: a length of 71
    // gives H = 70 and 72 bytes of room.
    const int H = L & ~1;
    const int size = 712 + H;
    Buffer<uint8_t> header = ZeroedBuffer<uint8_t>(static_cast<size_t>(size));
    uint8_t* b = header.get();
    if (!b) return;
    // Bytes in one MPEG frame of 1152 samples, 24 ms at 48 kHz: 256000 bit/s give 768.
    const uint32_t frameBytes = static_cast<uint32_t>(j.bitRate) * 3 / 1000;
    int64_t frames = 0;
    if (j.sourceRate > 0) {
        // With equal rates, 100000 source frames give 86 full MPEG frames and a remainder, so 87
        // are announced, matching the last frame that ConvertAppendLast pads with silence.
        frames = r->total * j.outputRate / (static_cast<int64_t>(j.sourceRate) * 1152);
        if (r->total % 1152 != 0) ++frames;
    }
    r->dataBytes = static_cast<uint32_t>(frames * frameBytes);

    std::memcpy(b, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 712 + H - 8 = 704 + H.
    PutLe32(b + 4, r->dataBytes + 704 + H);
    std::memcpy(b + 8, "WAVEbext", 8);
    PutLe32(b + 16, 604 + H);
    PutText(b + 20, 254, j.description, "Description");
    PutText(b + 276, 30, j.originator, "Originator");
    // The code fields hold 2 and 3 bytes without a terminator; strnlen keeps a longer text from
    // running into the next field and a shorter one from being read past its end.
    if (j.countryCode) std::memcpy(b + 308, j.countryCode, strnlen(j.countryCode, 2));
    if (j.organisationCode) std::memcpy(b + 310, j.organisationCode, strnlen(j.organisationCode, 3));
    std::memcpy(b + 313, j.serialNumber, 12);
    char text[32];
    // The remainders keep each number to two digits, so the six bytes copied below are hour,
    // minute and second.
    std::snprintf(text, sizeof text, "%02d%02d%02d", j.hour % 100, j.minute % 100, j.second % 100);
    std::memcpy(b + 325, text, 6);
    // The reference is one text of fixed positions (country, organisation, serial
    // number, time; EBU R 99): an unset code or serial byte is '0', never a NUL that
    // would end the text before the time for every reader.
    for (int i = 308; i < 325; ++i)
        if (b[i] == 0) b[i] = '0';
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2000 + j.yearSince2000, j.month % 100, j.day % 100);
    std::memcpy(b + 340, text, 10);
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", j.hour % 100, j.minute % 100, j.second % 100);
    std::memcpy(b + 350, text, 8);
    // Samples since midnight at 48 kHz; 01:00:00 gives 172800000. The last second of a day gives
    // 4147152000, which still fits 32 bits, so the upper half written below is zero.
    const uint32_t timeRef = static_cast<uint32_t>((j.hour * 3600 + j.minute * 60 + j.second) * 48000u);
    PutLe32(b + 358, timeRef);
    PutLe32(b + 362, 0);
    PutLe16(b + 366, 1);

    static const uint8_t kUmidLabel[10] = {0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};
    std::memcpy(b + 368, kUmidLabel, 10);
    b[378] = r->channels == 2 ? 0x09 : 0x08;
    b[379] = 0x13;
    b[380] = 0x33;
    b[381] = 0x01;
    b[382] = 0x12;
    b[383] = 0x34;
    PutLe32(b + 384, timeRef);
    int y = 2000 + j.yearSince2000, m = j.month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (m < 3) {
        y -= 1;
        m += 12;
    }
    const int a = y / 100;
    // The date as a Modified Julian Date. For 1 January 2000, y is 1999 and m is 13: 1 + 730134 +
    // 428 - 19 + 4 - 679004 = 51544.
    const long mjd =
        j.day + static_cast<long>(365.25 * y) + static_cast<long>(30.6001 * (m + 1)) - a + a / 4 - 679004;
    const long d = mjd < 0 ? 0 : mjd % 1000000;
    auto bcd = [](long two) { return static_cast<uint8_t>(((two / 10) % 10) << 4 | (two % 10)); };
    // Two decimal digits to a byte, the lowest pair first: 51544 is stored as 44 15 05 in
    // hexadecimal.
    b[388] = bcd(d % 100);
    b[389] = bcd((d / 100) % 100);
    b[390] = bcd((d / 10000) % 100);
    b[391] = 0x80;
    // Two bytes of a running count that tell renders of the same second apart; the
    // monotonic clock, since the processor time of a render barely moves.
    const uint64_t count = static_cast<uint64_t>(NowMs(r->clock));
    // The low 16 bits of a millisecond clock, so the value repeats after about 65.5 seconds.
    b[392] = static_cast<uint8_t>(count);
    b[393] = static_cast<uint8_t>(count >> 8);
    if (j.countryCode) std::memcpy(b + 420, j.countryCode, strnlen(j.countryCode, 2));
    if (j.organisationCode) {
        std::memcpy(b + 424, j.organisationCode, strnlen(j.organisationCode, 3));
        std::memcpy(b + 428, j.organisationCode, strnlen(j.organisationCode, 3));
    }
    std::memcpy(b + 622, history, static_cast<size_t>(L));

    uint8_t* f = b + 624 + H;
    std::memcpy(f, "fmt ", 4);
    // The basic format fields take 18 bytes, the MPEG extension 22, which is the value at f + 24.
    PutLe32(f + 4, 40);
    PutLe16(f + 8, 0x0050);
    PutLe16(f + 10, static_cast<uint32_t>(r->channels));
    PutLe32(f + 12, 48000);
    PutLe32(f + 16, static_cast<uint32_t>(j.bitRate) / 8);
    PutLe16(f + 20, frameBytes);
    PutLe16(f + 22, 0);
    PutLe16(f + 24, 22);
    PutLe16(f + 26, 2);
    PutLe32(f + 28, static_cast<uint32_t>(j.bitRate));
    PutLe16(f + 32, r->channels == 2 ? 1 : 8);
    PutLe16(f + 34, 0);
    PutLe16(f + 36, 0);
    PutLe16(f + 38, 0x0010);
    // presentation time stamp at f + 40: zero
    std::memcpy(f + 48, "fact", 4);
    PutLe32(f + 52, 4);
    // Counts whole MPEG frames, so the silence that fills the last one is included.
    PutLe32(f + 56, static_cast<uint32_t>(frames * 1152));
    std::memcpy(f + 60, "mext", 4);
    PutLe32(f + 64, 12);
    PutLe16(f + 68, 3);
    PutLe16(f + 70, frameBytes);
    std::memcpy(f + 80, "data", 4);
    PutLe32(f + 84, r->dataBytes);
    r->bwfHeader = std::move(header);
    r->bwfHeaderSize = size;
    LivelibLog(kLogInfo, "Frames to publish:%d", static_cast<int>(frames));
}

// ---- reading the items -------------------------------------------------------

// Opens item i for playing from its first segment; false when it has nothing to play.
bool OpenItem(Renderer* r, int i, bool first) {
    PlaylistItem& item = r->job.items[i];
    if (!ItemPlayable(item)) return false;
    WavParseHeader(r->reader, item.path);
    // Returning false makes the caller try the next item; the reader is left for that item's
    // parse.
    if (r->reader->status != WavOk || r->reader->totalSamples <= 0) return false;
    // The file may have changed since it was counted: play what it holds now.
    item.totalSamples = r->reader->totalSamples;
    r->currentItem = i;
    r->partDone = 0;
    if (first && r->startFrame >= 0) {
        const int64_t s = r->startFrame < item.totalSamples ? r->startFrame : item.totalSamples;
        int startPart = -1;
        // Called only to find the start part; the choice must be the one made when the total was
        // counted.
        CountItem(&item, true, r->startFrame, &startPart);
        // One segment only. Since partIndex may be above 0 here, partIndex + 1 < partCount fails
        // in Advance and the render goes on with the next item.
        r->partCount = 1;
        r->partIndex = startPart < 0 ? 0 : startPart;
        r->segmentStart = s;
        if (startPart >= 0) {
            int64_t a, b;
            PartSpan(item, startPart, &a, &b);
            r->partLength = b - s;
        } else {
            r->partLength = item.totalSamples - s;
        }
        if (r->partLength < 0) r->partLength = 0;
    } else if (item.parts && item.partCount > 0) {
        r->partCount = item.partCount;
        r->partIndex = 0;
        int64_t a, b;
        // The first part may be empty after clamping. Advance skips such a part, and
        // RenderNextBlock reads on past a block without bytes.
        PartSpan(item, 0, &a, &b);
        r->segmentStart = a;
        r->partLength = b - a;
    } else {
        r->partCount = 1;
        r->partIndex = 0;
        r->segmentStart = 0;
        r->partLength = item.totalSamples;
    }
    return true;
}

// OpenItem only parses the header and sets the segment; this opens the file for reading and moves
// to the segment's first frame.
bool SeekSegment(Renderer* r) {
    if (!WavReopen(r->reader, false)) return false;
    WavSeek(r->reader, r->segmentStart);
    return true;
}

// Moves to the next part or item; false when nothing is left.
bool Advance(Renderer* r) {
    for (;;) {
        // The next part lies in the file that is already open, so a seek is enough.
        if (r->partIndex + 1 < r->partCount) {
            ++r->partIndex;
            const PlaylistItem& item = r->job.items[r->currentItem];
            int64_t a, b;
            PartSpan(item, r->partIndex, &a, &b);
            r->segmentStart = a;
            r->partLength = b - a;
            r->partDone = 0;
            WavSeek(r->reader, a);
            if (r->partLength > 0) return true;
            // An empty part is passed over at once, without a block for it.
            continue;
        }
        if (--r->itemsLeft <= 0) return false;
        WavCloseFile(r->reader);
        int next = r->currentItem + 1;
        while (next < r->job.itemCount) {
            LivelibLog(kLogInfo, "switching to next file:%s", r->job.items[next].path);
            if (OpenItem(r, next, false) && SeekSegment(r)) break;
            // Nothing readable there: the render goes on with the others.
            WavCloseFile(r->reader);
            // An item that cannot be opened still uses up its place in the count.
            if (--r->itemsLeft <= 0) return false;
            ++next;
        }
        if (next >= r->job.itemCount) return false;
        // If the new item's first segment is empty, the outer loop moves on to its next part.
        if (r->partLength > 0) return true;
    }
}

// Amplifies and limits. A new peak raises the envelope at once, and while the envelope is above
// the ceiling the samples are scaled by ceiling / envelope. With gain 2, a sample of 1.5e9 becomes
// 3e9 and is brought down to the ceiling; a following 0.5e9 comes out near 7.05e8 instead of 1e9,
// and the scaling eases off from there.
void ApplyGain(Renderer* r, int32_t* s, int64_t count) {
    const double keep = 1.0 - 1.0 / 8192.0;
    for (int64_t i = 0; i < count; ++i) {
        double v = s[i] * r->gain;
        double a = std::fabs(v);
        // The envelope decays slowly but never below the sample itself, so no
        // peak passes the ceiling.
        const double decayed = r->envelope * keep;
        if (a <= r->envelope) a = decayed > a ? decayed : a;
        r->envelope = a;
        if (a > kLimiterCeiling) v = v * kLimiterCeiling / a;
        s[i] = static_cast<int32_t>(v);
    }
}

// The 64-bit factor keeps the product from overflowing 32 bits. The length must not be 0; the
// callers check that a fade exists.
void ScaleFrame(int32_t* frame, int channels, int64_t factor, int64_t length) {
    for (int c = 0; c < channels; ++c) frame[c] = static_cast<int32_t>(frame[c] * factor / length);
}

void ApplyFades(Renderer* r, int32_t* s, int64_t n, int64_t blockStart) {
    const int ch = r->channels;
    // The counter runs on across blocks. A block that still holds fade-in frames gets no fade-out,
    // not even after the fade-in has ended within it.
    if (r->fadeInCounter < r->fadeIn.length) {
        for (int64_t i = 0; i < n && r->fadeInCounter < r->fadeIn.length; ++i, ++r->fadeInCounter)
            ScaleFrame(s + i * ch, ch, r->fadeIn.table[r->fadeInCounter >> r->fadeIn.shift],
                       r->fadeIn.length);
        return;
    }
    if (r->fadeOut.length <= 0 || r->fadeOutStart >= blockStart + n) return;
    int64_t first = 0;
    if (!r->fadeOutStarted) {
        r->fadeOutStarted = true;
        r->fadeOutCountdown = r->fadeOut.length;
        // Only the first block of the fade-out can begin partway. With the fade starting at frame
        // 432000 and a block at 430080, the first 1920 frames stay untouched. If the fade is
        // longer than the render, the start is negative and the fade begins at the first frame.
        first = r->fadeOutStart > blockStart ? r->fadeOutStart - blockStart : 0;
    }
    for (int64_t i = first; i < n; ++i) {
        const int64_t c = r->fadeOutCountdown;
        if (c > 1) r->fadeOutCountdown = c - 1;
        // The fade-in table read backwards, from entry (length - 1) >> shift down to entry 0.
        ScaleFrame(s + i * ch, ch, r->fadeOut.table[(c - 1) >> r->fadeOut.shift], r->fadeOut.length);
    }
}

// Stores one peak per channel and group of kLevelBlockFrames. Groups start afresh with each block,
// and a tail shorter than a group adds no value.
void CollectLevels(Renderer* r, const int32_t* s, int64_t n) {
    const int ch = r->channels;
    const int64_t valuesPerGroup = ch == 2 ? 2 : ch;
    uint8_t* values = r->levelBuffer.get() + 1 + kLevelHeaderBytes;
    const int64_t capacity = r->levelCount * ch;
    for (int64_t g = 0; g + kLevelBlockFrames <= n; g += kLevelBlockFrames) {
        if (r->levelWrite + valuesPerGroup > capacity) return;
        int32_t peak[kMaxRenderChannels] = {};
        for (int64_t i = g; i < g + kLevelBlockFrames; ++i)
            for (int c = 0; c < ch; ++c) {
                // In 64 bits, because the negative of the lowest 32-bit sample does not fit an
                // int32_t. That sample gives 2^31 >> 23 = 256, which clip brings down to 255; half
                // scale gives 128.
                const int64_t v = s[i * ch + c];
                const int32_t m = static_cast<int32_t>((v < 0 ? -v : v) >> 23);
                if (m > peak[c]) peak[c] = m;
            }
        auto clip = [](int32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : v); };
        // Stereo stores the louder channel in the first byte and zero in the second, so a group
        // still takes two bytes.
        if (ch == 2) {
            values[r->levelWrite++] = clip(peak[0] > peak[1] ? peak[0] : peak[1]);
            values[r->levelWrite++] = 0;
        } else {
            for (int c = 0; c < ch; ++c) values[r->levelWrite++] = clip(peak[c]);
        }
    }
}

// Also used on a renderer that is only partly built. The coder is closed before the delete because
// it holds a pointer into codecScratch.
void FreeRenderer(Renderer* r) {
    if (!r) return;
    FreeCoder(r);
    WavFileDestroy(r->reader);
    delete r;
}

bool AllocateConversion(Renderer* r) {
    const int ch = r->channels;
    const int64_t inRate = r->job.sourceRate, outRate = r->job.outputRate;
    // Rates are compared in units of 100 Hz, the units DrainResampler computes with, so 44100 and
    // 44150 Hz count as equal.
    r->resampling = r->output != Output::Raw && inRate > 0 && outRate > 0 && inRate / 100 != outRate / 100;
    // Output frames per input frame, rounded up for buffer sizes: 2 for 44100 to 48000 Hz, 1 when
    // converting down.
    const int64_t ratio = r->resampling ? (outRate + inRate - 1) / inRate : 1;
    if (r->resampling) {
        r->resampler.reset(new (std::nothrow) ResamplerState);
        if (!r->resampler) return false;
        ResamplerInit(r->resampler.get(), static_cast<int>(inRate), static_cast<int>(outRate));
        const int step = static_cast<int>(outRate / 100);
        // A filter stretched for a far higher input rate reaches further.
        r->resampleMargin = (7680 + step - 1) / step + 2 +
                            ResamplerLookAhead(static_cast<int>(inRate), static_cast<int>(outRate)) -
                            ResamplerLookAhead(static_cast<int>(outRate), static_cast<int>(outRate));
        // A full block, the margin left by the last drain and the two margins of silence that
        // ConvertAppendLast adds fit in here together.
        r->rsInCapacity = kWavBlockFrames + 4 * r->resampleMargin;
        r->rsIn = ZeroedBuffer<int32_t>(static_cast<size_t>(r->rsInCapacity) * ch);
        r->rsOutCapacity = static_cast<int>((r->rsInCapacity + 2) * ratio + 16);
        r->rsOut = ZeroedBuffer<int32_t>(static_cast<size_t>(r->rsOutCapacity) * ch);
        if (!r->rsIn || !r->rsOut) return false;
    }
    if (r->codecFrame > 0) {
        r->codecIn = ZeroedBuffer<int32_t>(static_cast<size_t>(r->codecFrame) * ch + 256);
        // HE-AACv2 codes a stereo pair from a mono file too.
        const int coderValues = r->codecFrame * (ch > 2 ? ch : 2);
        r->codecScratch = ZeroedBuffer<int16_t>(static_cast<size_t>(coderValues));
        if (!r->codecIn || !r->codecScratch) return false;
        // The encoder borrows this buffer; the renderer keeps ownership.
        r->encoder.pcm16 = r->codecScratch.get();
        r->encoder.pcm16Capacity = coderValues;
    }
    // Room for one block at the output rate, the look-ahead and the last coder
    // frame, at up to four bytes a sample; 512 KiB at the least.
    r->outCapacity =
        ((kWavBlockFrames + 8 * (r->resampleMargin + 16)) * ratio + 2 * r->codecFrame + 4096) * ch * 4;
    if (r->outCapacity < 512 * 1024) r->outCapacity = 512 * 1024;
    r->out = ZeroedBuffer<uint8_t>(static_cast<size_t>(r->outCapacity));
    return r->out != nullptr;
}

}   // namespace

namespace {
SampleBlock* NextBlock(Renderer* r, bool withLevels);
}

// Leaves the handle null when there is no job or memory runs out. The caller's job gets
// fileStatus, totalSamples and channels back, and its items are filled from their files. A job
// with nothing to play still gets a renderer, so its status can be read.
void RenderCreate(Renderer** handle, RenderJob* job, TimeSource clock) {
    if (!handle) return;
    *handle = nullptr;
    if (!job) return;
    // The parentheses zero the plain members. Position, the counters, the envelope and the ready
    // flags rely on it, since nothing sets them to zero later.
    Renderer* r = new (std::nothrow) Renderer();
    if (!r) return;
    r->job = *job;
    r->callerJob = job;
    r->clock = clock;
    r->job.fileStatus = WavOk;
    // A firstItem of 0 or more selects that single item; a negative one plays the whole list from
    // item 0.
    const int first = job->firstItem > 0 ? job->firstItem : 0;
    r->startFrame = -1;

    int maxChannels = 0;
    int64_t total = 0;
    if (job->itemCount > 0 && job->items && first < job->itemCount) {
        r->reader = WavFileCreate(nullptr);
        if (!r->reader) {
            FreeRenderer(r);
            return;
        }
        // Only the items that will play count: one with firstItem set, else all.
        const int lastCounted = job->firstItem >= 0 ? first : job->itemCount - 1;
        // Walks backwards, so with several unreadable files fileStatus holds the error of the last
        // one in the list.
        for (int i = job->itemCount - 1; i >= first; --i) {
            PlaylistItem& item = job->items[i];
            WavParseHeader(r->reader, item.path);
            if (r->reader->status != WavOk && r->job.fileStatus == WavOk)
                r->job.fileStatus = r->reader->status;
            FillItem(&item, r->reader);
            if (i > lastCounted || !ItemPlayable(item)) continue;
            if (item.channels > maxChannels) maxChannels = item.channels;
            const bool withStart = i == first && job->startMs >= 0;
            int64_t startFrame = 0;
            if (withStart) {
                // 1500 ms at 44100 Hz are frame 66150. The item's own rate is used, because the
                // start is a position in that file.
                startFrame = static_cast<int64_t>(job->startMs) * item.sampleRate / 1000;
                r->startFrame = startFrame;
            }
            int startPart = 0;
            const int64_t frames = CountItem(&item, withStart, startFrame, &startPart);
            if (!withStart && item.parts) LivelibLog(kLogInfo, "Found %d parts in file", item.partCount);
            LivelibLog(kLogInfo, "iip.totalsamples=%d", item.totalSamples);
            total += frames;
        }
        LivelibLog(kLogInfo, "totalsamplenrs=%d", static_cast<int>(total));
        LivelibLog(kLogInfo, "End of parsing headers");
    }
    job->fileStatus = r->job.fileStatus;
    r->job.fileStatus = job->fileStatus;
    // The renderer stays without a reader here, which is what makes the header and block calls
    // return null.
    if (total <= 0) {
        job->totalSamples = 0;
        LivelibLog(kLogInfo, "No samples in list");
        WavFileDestroy(r->reader);
        r->reader = nullptr;
        r->total = 0;
        *handle = r;
        return;
    }
    if (total > INT32_MAX) total = INT32_MAX;
    r->total = total;
    job->totalSamples = static_cast<int32_t>(total);
    r->job.totalSamples = job->totalSamples;

    // The first item that plays gives the source rate.
    r->itemsLeft = job->firstItem >= 0 ? 1 : job->itemCount - first;
    int opened = -1;
    for (int i = first; i < job->itemCount; ++i) {
        // The start position applies to the first item only; if that one does not open, a later
        // item plays from its beginning.
        if (OpenItem(r, i, i == first)) {
            opened = i;
            break;
        }
        if (job->firstItem >= 0) break;
        --r->itemsLeft;
    }
    if (opened < 0) {
        job->totalSamples = 0;
        r->total = 0;
        WavFileDestroy(r->reader);
        r->reader = nullptr;
        *handle = r;
        return;
    }
    r->job.sourceRate = r->reader->sampleRate;
    // 6 dB give a factor of about 1.995.
    r->gain = job->gainDb != 0 ? std::pow(10.0, job->gainDb / 20.0) : 0.0;

    // Fades are built at the source rate because they are applied before rate conversion.
    BuildFade(&r->fadeIn, job->fadeIn, r->job.sourceRate);
    BuildFade(&r->fadeOut, job->fadeOut, r->job.sourceRate);
    // The fade-out ends at the last frame for most codecs, but 1152 or 2048 frames earlier for the
    // two named here; the remaining frames keep the quietest factor. A PCM render of 480000 frames
    // with a fade of 48000 starts it at 432000.
    r->fadeOutStart = total - r->fadeOut.length -
                      (job->codec == CodecMp2     ? 1152
                       : job->codec == CodecAacHe ? 2048
                                                  : 0);

    // Without a channel count in the job, the widest counted item decides.
    r->channels = ItemChannelsCap(job->channels > 0 ? job->channels : maxChannels);
    job->channels = r->channels;
    r->job.channels = r->channels;

    r->codec = job->codec;
    if (r->codec == kRenderCodecAuto) r->codec = r->reader->bitsPerSample == 24 ? CodecL24 : CodecL16;
    r->job.codec = r->codec;
    r->output = OutputFor(r->codec);

    // Ten seconds at 44100 Hz, 441000 frames, become 480000 at 48000 Hz; in 16-bit stereo that is
    // 1920000 bytes.
    const int64_t outFrames = r->job.sourceRate > 0 ? total * r->job.outputRate / r->job.sourceRate : total;
    const int width = r->output == Output::Pcm24 ? 3 : 2;
    const int64_t dataBytes = outFrames * r->channels * width;
    // The WAV size fields have 32 bits; the limit leaves 255 bytes above it.
    r->dataBytes = static_cast<uint32_t>(dataBytes > 0xFFFFFF00LL ? 0xFFFFFF00LL : dataBytes);
    r->bytesToWrite = r->dataBytes;

    r->silenceSamples = ZeroedBuffer<int32_t>(static_cast<size_t>(kWavBlockFrames) * r->channels);
    r->silence.samples = r->silenceSamples.get();
    r->silence.channels = r->channels;
    r->silence.length = kWavBlockFrames;
    if (!r->silence.samples) {
        FreeRenderer(r);
        return;
    }
    // A probe needs only the counts and the filled items, so no coder or output buffer is made and
    // no blocks can be read.
    if (job->mode == RenderProbe) {
        *handle = r;
        return;
    }

    // The coder comes first because it sets codecFrame and, for MP2, replaces the bit rate with
    // the one really used, from which BuildBwfHeader computes its sizes. If it fails, the handle
    // is still returned for the status.
    r->encoderReady = InitCoder(r);
    if (r->encoderReady && !AllocateConversion(r)) {
        FreeRenderer(r);
        return;
    }
    if (job->mode == RenderMpegBwf) BuildBwfHeader(r);

    r->levelCount = total >> 8;
    if (r->levelCount > 0) {
        const size_t bytes = 2 + kLevelHeaderBytes + static_cast<size_t>(r->levelCount) * r->channels;
        r->levelBuffer = ZeroedBuffer<uint8_t>(bytes);
        if (r->levelBuffer) {
            // Groups that CollectLevels does not reach keep this value.
            std::memset(r->levelBuffer.get() + 1 + kLevelHeaderBytes, 127,
                        static_cast<size_t>(r->levelCount) * r->channels);
        } else {
            // Running out of memory here costs only the levels; the audio is still rendered.
            r->levelCount = 0;
        }
        r->levelWrite = 0;
    }
    *handle = r;
}

void RenderDestroy(Renderer** handle) {
    if (!handle || !*handle) return;
    LivelibLog(kLogInfo, "Stopping publish");
    FreeRenderer(*handle);
    *handle = nullptr;
}

// Call this before the first block even for formats without a header, because it also positions
// the reader. Null is therefore not always an error: a bare MP2 or AAC stream returns null but
// sets the extension. The returned bytes belong to the renderer.
const uint8_t* RenderGetHeader(Renderer** handle, int32_t* size, char* extension, bool withLevelChunk) {
    if (size) *size = 0;
    Renderer* r = handle ? *handle : nullptr;
    if (!r || r->total <= 0 || !r->reader) return nullptr;
    if (!SeekSegment(r)) return nullptr;
    r->opened = true;
    if (!r->encoderReady) return nullptr;
    auto setExtension = [&](const char* e) {
        // Copies five bytes, such as ".wav" with its terminator, so the caller's buffer must hold
        // at least that.
        if (extension) std::memcpy(extension, e, 5);
    };
    if (r->job.mode == RenderMpegBwf) {
        if (!r->bwfHeader) return nullptr;
        setExtension(".bwf");
        if (size) *size = r->bwfHeaderSize;
        return r->bwfHeader.get();
    }
    if (r->job.mode != RenderPlain) return nullptr;
    if (r->output == Output::Mp2 || r->output == Output::Aac) {
        setExtension(CodecRow(r->codec)->fileExtension);   // a bare stream, no header
        return nullptr;
    }
    if (r->output == Output::Raw) return nullptr;
    setExtension(".wav");
    uint32_t extra = r->dataBytes & 1;   // the pad byte after odd data
    // The level chunk is counted into the file size here, so a caller that asks for it must also
    // write the result of RenderGetLevelChunk after the data.
    if (withLevelChunk && r->levelCount > 0) {
        const uint32_t values = static_cast<uint32_t>(r->levelCount * r->channels);
        extra += kLevelHeaderBytes + values + (values & 1);
    }
    WavBuildPcmHeader(r->pcmHeader, r->channels, r->job.outputRate, r->output == Output::Pcm24 ? 24 : 16,
                      r->dataBytes, extra);
    if (size) *size = kPcmHeaderBytes;
    return r->pcmHeader;
}

// Returns null at the end and on a renderer that is not ready. The length of the block counts
// frames for raw output and bytes otherwise.
SampleBlock* RenderNextBlock(Renderer** handle, bool withLevels) {
    Renderer* r = handle ? *handle : nullptr;
    if (!r || !r->reader || !r->opened || !r->encoderReady) return nullptr;
    // A block whose frames all wait in the coder yields no bytes: read on.
    for (;;) {
        SampleBlock* result = NextBlock(r, withLevels);
        if (!result || result->length != 0 || r->itemsLeft <= 0)
            return result && result->length ? result : nullptr;
    }
}

namespace {

SampleBlock* NextBlock(Renderer* r, bool withLevels) {
    if (r->itemsLeft <= 0) return nullptr;
    SampleBlock* block = WavReadBlock(r->reader, r->channels);
    if (!block) return nullptr;
    block->inUse = 0;
    int64_t n = block->length;
    const int64_t remaining = r->partLength - r->partDone;
    // The reader may run past the end of the part; the surplus is dropped, as Advance seeks to the
    // next segment anyway.
    if (n > remaining) n = remaining < 0 ? 0 : remaining;
    const int64_t blockStart = r->position;
    r->position += n;
    // The order matters: the limiter sees the samples before the fades, and the levels measure
    // what is really put out.
    if (r->gain != 0.0) ApplyGain(r, block->samples, n * r->channels);
    ApplyFades(r, block->samples, n, blockStart);
    if (withLevels && r->levelBuffer) CollectLevels(r, block->samples, n);
    block->length = static_cast<int32_t>(n);
    r->partDone += n;

    SampleBlock* result = block;
    if (r->output != Output::Raw) {
        r->outLength = 0;
        result = Convert(r, block);
    }
    // Moves on as soon as a segment is complete, so that the end is known while this block can
    // still take the flushed bytes.
    if (r->partDone >= r->partLength && !Advance(r)) {
        r->itemsLeft = 0;
        if (r->output != Output::Raw) {
            ConvertAppendLast(r);
            if (r->output == Output::Pcm16 || r->output == Output::Pcm24) {
                // The data matches the header exactly: cut what runs past it,
                // fill what the rate converter held back, then the pad byte.
                int64_t want = r->bytesToWrite;
                if (r->outLength > want) r->outLength = want;
                // One byte of the buffer is kept free for the pad byte written next.
                if (r->outLength < want && want <= r->outCapacity - 1) {
                    std::memset(r->out.get() + r->outLength, 0, static_cast<size_t>(want - r->outLength));
                    r->outLength = want;
                }
                // The pad byte follows the data but is not part of dataBytes.
                if ((r->dataBytes & 1) && r->outLength < r->outCapacity) r->out[r->outLength++] = 0;
                r->bytesToWrite = 0;
            }
            r->outBlock.length = static_cast<int32_t>(r->outLength);
        }
        return result;
    }
    if (r->output == Output::Pcm16 || r->output == Output::Pcm24) {
        // Rounding in the rate conversion can produce more than the header announced; the surplus
        // is cut as soon as the allowance is used up.
        if (r->outLength > r->bytesToWrite) r->outLength = r->bytesToWrite;
        r->outBlock.length = static_cast<int32_t>(r->outLength);
        r->bytesToWrite -= r->outLength;
    }
    return result;
}

}   // namespace

// Refreshes the status fields at the moment of the call and returns the renderer's own copy, valid
// until RenderDestroy. firstItem is reused here for the item now playing. The counts are source
// frames.
RenderJob* RenderGetStatus(Renderer** handle) {
    Renderer* r = handle ? *handle : nullptr;
    if (!r) return nullptr;
    r->job.firstItem = r->currentItem;
    r->job.partIndex = r->partIndex;
    r->job.partSamples = static_cast<int32_t>(r->partLength);
    r->job.samplesDone = static_cast<int32_t>(r->position);
    r->job.partSamplesDone = r->job.partSamplesDone2 = static_cast<int32_t>(r->partDone);
    return &r->job;
}

// Call it after the last block, when the levels have been collected. The pointer leads into the
// renderer's buffer.
const uint8_t* RenderGetLevelChunk(Renderer** handle, int32_t* size) {
    if (size) *size = 0;
    Renderer* r = handle ? *handle : nullptr;
    if (!r || r->levelCount <= 0 || !r->levelBuffer) return nullptr;
    const uint32_t values = static_cast<uint32_t>(r->levelCount * r->channels);
    WavBuildLevelHeader(r->levelBuffer.get() + 1, r->channels, static_cast<int>(r->levelCount));
    int32_t bytes = static_cast<int32_t>(kLevelHeaderBytes + values + (values & 1));
    // An odd number of values needs a closing zero: 1001 values take 1002 bytes after the header.
    // The buffer has a spare byte for this at its end.
    r->levelBuffer[1 + kLevelHeaderBytes + values] = 0;
    // Data of odd length is followed by its pad byte; the plain WAV output has
    // already written it, so only the chunk follows there.
    if (size) *size = bytes;
    return r->levelBuffer.get() + 1;
}

// Compares the given parts with those stored in the files, writes back only the items that differ
// and returns how many writes failed. The running render is destroyed first, so its reader is gone
// before the files are changed.
int RenderRewriteParts(Renderer** handle, const PlaylistItem* items, int count) {
    if (!handle) return 0;
    RenderDestroy(handle);
    if (!items || count <= 0) return 0;
    std::vector<PlaylistItem> copies(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Clearing the copies makes FillItem load the parts from the files and leaves the caller's
        // arrays untouched.
        copies[i] = items[i];
        copies[i].partCount = 0;
        copies[i].parts = nullptr;
        copies[i].levelSize = 0;
        copies[i].levels = nullptr;
    }
    RenderJob probe{};
    probe.mode = RenderProbe;
    // Negative values select all items, each from its beginning.
    probe.firstItem = -1;
    probe.startMs = -1;
    probe.itemCount = count;
    probe.items = copies.data();
    Renderer* object = nullptr;
    RenderCreate(&object, &probe);
    RenderDestroy(&object);
    LivelibLog(kLogInfo, "Writing new parts");
    int failures = 0;
    if (probe.totalSamples > 0) {
        WavFile* writer = WavFileCreate(nullptr);
        for (int i = 0; i < count; ++i) {
            const PlaylistItem& item = items[i];
            // Compares the counts first; the loop then looks at the bounds only while both arrays
            // exist and no difference was found.
            bool differs = item.partCount != copies[i].partCount;
            for (int k = 0; !differs && k < item.partCount && item.parts && copies[i].parts; ++k)
                differs = item.parts[k].start != copies[i].parts[k].start ||
                          item.parts[k].end != copies[i].parts[k].end;
            if (!differs) continue;
            LivelibLog(kLogInfo, "found diff");
            // Without a writer, each item that differs counts as failed.
            if (!writer || WavWriteParts(writer, &item) != 0) ++failures;
        }
        WavFileDestroy(writer);
    }
    for (int i = 0; i < count; ++i) {
        // These arrays were allocated by CopyBytes during the probe; the pointers were null before
        // it.
        std::free(copies[i].parts);
        std::free(copies[i].levels);
    }
    return failures;
}

// Returns to the start of the current segment and allows blocks to be read without asking for a
// header. Position, partDone, the fade counters and the coder are left as they are.
bool RenderRewind(Renderer* r) {
    if (!r || !r->reader || !SeekSegment(r)) return false;
    r->opened = true;
    return true;
}

// One shared block of zeros, owned by the renderer. Its samples are null when the job had nothing
// to play.
SampleBlock* RenderSilenceBlock(Renderer* r) { return r ? &r->silence : nullptr; }
