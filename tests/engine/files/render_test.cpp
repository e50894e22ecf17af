/*
 * Renders playlists of small generated WAV files and checks the frames, headers, chunks and item
 * fields that come out. A test builds an Items list, turns it into a job with MakeJob and runs it
 * through RenderTo, which drives one renderer from creation to destruction; the probing and
 * rewriting tests call the renderer's functions directly. The job points into the Items list and
 * the renderer writes results back into both, so both must live through the render. Output files
 * are also read back by outside tools where those are installed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "codecs/codec_adapters.h"
#include "files/render.h"
#include "files_test_util.h"
#include "tempdir.h"
#include "test_clock.h"
#include "tone.h"

namespace {

// Owns a playlist and the blocks its items point to. Pass it by reference: a copied Items would
// hold the same pointers and free them a second time.
struct Items {
    std::vector<PlaylistItem> items;
    explicit Items(const std::vector<std::string>& paths) : items(paths.size()) {
        for (size_t i = 0; i < paths.size(); ++i) {
            // Zeroed items have null parts and levels, so SetParts and the destructor can free
            // them even if nothing was ever filled in.
            std::memset(&items[i], 0, sizeof items[i]);
            std::strcpy(items[i].path, paths[i].c_str());
        }
    }
    // The renderer fills in parts and levels where an item came without them. They are released
    // here with free, so blocks put there must come from malloc.
    ~Items() {
        for (auto& i : items) {
            std::free(i.parts);
            std::free(i.levels);
        }
    }
    // Replaces the regions of one item, freeing the old block first. The end frame of a region is
    // left out, so {1000, 2000} is 1000 frames.
    void SetParts(size_t i, std::vector<ItemPart> parts) {
        std::free(items[i].parts);
        items[i].parts = static_cast<ItemPart*>(std::malloc(sizeof(ItemPart) * parts.size()));
        std::memcpy(items[i].parts, parts.data(), sizeof(ItemPart) * parts.size());
        items[i].partCount = static_cast<int32_t>(parts.size());
    }
};

// Builds a plain render of the whole list at 48000 Hz. The job holds a bare pointer into the Items
// vector, which must outlive it. The channel count stays 0, for which a stereo source gives a
// stereo result.
RenderJob MakeJob(Items& items, int codec) {
    RenderJob job{};
    job.mode = RenderPlain;
    job.codec = codec;
    job.bitRate = 128000;
    job.sourceRate = 48000;
    job.outputRate = 48000;
    job.firstItem = -1;
    job.startMs = -1;
    job.itemCount = static_cast<int32_t>(items.items.size());
    job.items = items.items.data();
    return job;
}

// What one render produced. For the raw codec the samples land in raw and dataBytes stays 0; for
// the others dataBytes counts the audio without header or level chunk.
struct Rendered {
    std::string extension;
    int headerSize = 0;
    int64_t dataBytes = 0;
    int32_t samplesDone = 0;
    std::vector<int32_t> raw;   // codec 34 samples
};

// Takes a job through header, blocks until none is left, level chunk and status. An empty path
// renders without writing a file. If no renderer is created, the result keeps its defaults, so
// samplesDone is 0 and the extension empty.
Rendered RenderTo(RenderJob* job, const std::string& path, bool levels = false, TimeSource clock = {}) {
    Rendered out;
    Renderer* r = nullptr;
    RenderCreate(&r, job, clock);
    if (!r) return out;
    int32_t size = 0;
    char ext[5] = {};
    const uint8_t* header = RenderGetHeader(&r, &size, ext, levels);
    out.extension = ext;
    out.headerSize = size;
    std::ofstream file;
    if (!path.empty()) {
        file.open(path, std::ios::binary | std::ios::trunc);
        if (header) file.write(reinterpret_cast<const char*>(header), size);
    }
    // A block's length counts frames for the raw codec and bytes for the others. Raw samples are
    // therefore length times channels integers: 16384 stereo frames add 32768 values.
    while (SampleBlock* b = RenderNextBlock(&r, levels)) {
        if (job->codec == kRenderCodecRaw) {
            out.raw.insert(out.raw.end(), b->samples,
                           b->samples + static_cast<int64_t>(b->length) * job->channels);
        } else {
            out.dataBytes += b->length;
            if (file.is_open()) file.write(reinterpret_cast<const char*>(b->samples), b->length);
        }
    }
    // Fetched only once the blocks have run out, so that it covers the whole render and lands
    // behind the audio data in the file.
    if (levels) {
        int32_t levelSize = 0;
        const uint8_t* chunk = RenderGetLevelChunk(&r, &levelSize);
        if (chunk && file.is_open()) file.write(reinterpret_cast<const char*>(chunk), levelSize);
    }
    // The status belongs to the renderer, so it is read before the destroy call, which also clears
    // the caller's pointer.
    out.samplesDone = RenderGetStatus(&r)->samplesDone;
    RenderDestroy(&r);
    EXPECT_EQ(r, nullptr);
    return out;
}

// A file of constant value, to see gain and fades sample by sample.
std::string ConstantFile(const zt::TempDir& dir, const std::string& name, int frames, float value,
                         int channels = 1, int rate = 48000, int bits = 16) {
    const std::string path = dir.File(name);
    EXPECT_TRUE(zt::WriteWav(path, std::vector<float>(static_cast<size_t>(frames) * channels, value), rate,
                             channels, bits));
    return path;
}

// Regions of 1000 and 2000 frames give 3000 frames. At two channels of 16 bits that is 3000 * 4 =
// 12000 bytes behind a 44-byte header, whose last field, at offset 40, holds the data length.
TEST(Render, TwoPartsGiveTheirSum) {
    zt::TempDir dir;
    const std::string src = dir.File("src.wav");
    ASSERT_TRUE(zt::WriteWav(src, zt::Tone(48000, 2, 1.0, 1000.0, -6.0), 48000, 2, 16));
    Items items({src});
    items.SetParts(0, {{1000, 2000}, {10000, 12000}});
    RenderJob job = MakeJob(items, CodecL16);
    const std::string out = dir.File("out.wav");
    const Rendered r = RenderTo(&job, out);
    EXPECT_EQ(job.totalSamples, 3000);
    EXPECT_EQ(job.channels, 2);
    EXPECT_EQ(r.samplesDone, 3000);
    EXPECT_EQ(r.extension, ".wav");
    EXPECT_EQ(r.dataBytes, 3000 * 4);
    const auto bytes = ft::ReadBytes(out);
    EXPECT_EQ(bytes.size(), 44u + 3000 * 4);
    EXPECT_EQ(ft::Le32(bytes, 40), 3000u * 4);
    if (ft::HaveTool("ffprobe")) {
        EXPECT_EQ(ft::Probe(out, "stream=duration_ts"), "3000");
        EXPECT_EQ(ft::Probe(out, "stream=codec_name"), "pcm_s16le");
    }
    if (ft::HaveTool("sox")) {
        std::string text;
        // stol throws on text that is no number, so a failing soxi has to stop the test here with
        // its message.
        ASSERT_EQ(ft::Run("soxi -s '" + out + "'", &text), 0) << text;
        EXPECT_EQ(std::stol(text), 3000);
    }
    // The item was filled from its file: regions kept, levels computed.
    EXPECT_EQ(items.items[0].totalSamples, 48000);
    EXPECT_EQ(items.items[0].sampleRate, 48000);
    EXPECT_EQ(items.items[0].channels, 2);
    EXPECT_EQ(items.items[0].partCount, 2);
    // Levels take two bytes per 256 frames plus one more pair: 48000 >> 8 is 187, so 188 pairs or
    // 376 bytes.
    EXPECT_EQ(items.items[0].levelSize, 2 * ((48000 >> 8) + 1));
}

// The source is two seconds of one constant value, so the output shows the fade factor directly.
// The fade-in covers frames 0 to 47999, the fade-out 72000 to 95999, and the half second between
// them stays unchanged.
TEST(Render, FadeCurves) {
    zt::TempDir dir;
    const int32_t in = 0x4000 << 16;   // 0.5 full scale, exact in 16 bits
    const std::string src = ConstantFile(dir, "dc.wav", 96000, 0.5f);
    struct Row {
        int curve;
        int k;
        int64_t expected;   // table value at frame k of a 1000 ms fade (n = 48000)
    };
    // The logarithmic curve climbs evenly in decibels from -60 to 0. Frame 24000 is at -30 dB, a
    // factor of 0.0316, giving 1517 of 48000. The cut to an integer matters, as the comparison
    // below is exact.
    const auto logValue = [](int k) {
        const double x = static_cast<double>(static_cast<float>(k * 60.0 / 48000 - 60.0));
        return static_cast<int64_t>(std::pow(10.0, x / 20) * 48000);
    };
    // A quadratic entry is k * k / n: 24000 gives 12000 and 4800 gives 480. The logarithmic curve
    // starts at 48000 * 0.001 = 48, so above silence.
    const Row rows[] = {
        {FadeLinear, 0, 0},
        {FadeLinear, 24000, 24000},
        {FadeLinear, 47999, 47999},
        {FadeQuadratic, 24000, 12000},
        {FadeQuadratic, 4800, 480},
        {FadeLogarithmic, 0, 48},
        {FadeLogarithmic, 24000, logValue(24000)},
        {5, 24000, 24000},   // any other curve is linear
    };
    for (const Row& row : rows) {
        Items items({src});
        RenderJob job = MakeJob(items, kRenderCodecRaw);
        job.fadeIn = MakeFade(1000, row.curve);
        job.fadeOut = MakeFade(500, row.curve);
        const Rendered r = RenderTo(&job, "");
        ASSERT_EQ(r.raw.size(), 96000u);
        EXPECT_EQ(r.raw[static_cast<size_t>(row.k)], static_cast<int32_t>(in * row.expected / 48000))
            << row.curve << " " << row.k;
        EXPECT_EQ(r.raw[48000], in);   // between the fades
        // Fade-out: the last 24000 frames fall to the table's first entry.
        const int64_t first = row.curve == FadeLogarithmic ? 24 : 0;
        // The fade-out has its own table of 24000 entries and ends on entry 0. Logarithmic: 24000
        // * 0.001 = 24, so the last sample is a thousandth of the constant; the other curves end
        // at 0.
        EXPECT_EQ(r.raw[95999], static_cast<int32_t>(in * first / 24000)) << row.curve;
        EXPECT_EQ(r.raw[72000 - 1], in) << row.curve;
        EXPECT_LT(r.raw[72000 + 100], in) << row.curve;
    }
}

// A full-scale tone, once without gain and once at +6 dB. Without gain the samples pass untouched,
// peaks included; with gain the peaks have to be held just below full scale.
TEST(Render, GainLimitsPeaksAndZeroGainBypasses) {
    zt::TempDir dir;
    const std::string src = dir.File("full.wav");
    ASSERT_TRUE(zt::WriteWav(src, zt::Tone(48000, 2, 1.0, 997.0, 0.0), 48000, 2, 32));
    int64_t original = 0;
    {
        Items items({src});
        RenderJob job = MakeJob(items, kRenderCodecRaw);
        const Rendered plain = RenderTo(&job, "");
        ASSERT_EQ(plain.raw.size(), 96000u);
        // llabs widens first, so the most negative 32-bit sample has a magnitude; abs on an int
        // would overflow there.
        for (int32_t v : plain.raw) original = std::max<int64_t>(original, std::llabs(v));
        EXPECT_GT(original, 0x7F000000);
        // No gain stage at all: the samples are the file's, bit for bit.
        WavFile* w = WavFileCreate(src.c_str());
        ASSERT_TRUE(WavReopen(w, false));
        SampleBlock* b = WavReadBlock(w, 2);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(std::memcmp(b->samples, plain.raw.data(), sizeof(int32_t) * 2 * 16384), 0);
        WavFileDestroy(w);
    }
    Items items({src});
    RenderJob job = MakeJob(items, kRenderCodecRaw);
    job.gainDb = 6;
    const Rendered loud = RenderTo(&job, "");
    ASSERT_EQ(loud.raw.size(), 96000u);
    int64_t peak = 0;
    for (int32_t v : loud.raw) peak = std::max<int64_t>(peak, std::llabs(v));
    // 6 dB nearly doubles the samples, which would run past full scale. The limited peak must lie
    // between about 0.977 and 0.984 of it, neither clipped nor turned down too far.
    EXPECT_LE(peak, 0x7E000000);
    EXPECT_GT(peak, 0x7D000000);
}

// Items that cannot be read add nothing to the length and do not stop the render. The header goes
// out before any block, so its length must already count just the readable items: 1000 + 2000 =
// 3000 frames.
TEST(Render, SkipsUnreadableItemsAndHeaderMatches) {
    zt::TempDir dir;
    const std::string a = ConstantFile(dir, "a.wav", 1000, 0.25f, 2);
    const std::string c = ConstantFile(dir, "c.wav", 2000, 0.25f, 2);
    const std::string mpeg = dir.File("mpeg.wav");
    // A file whose format tag says MPEG: rejected with status 80.
    ASSERT_TRUE(zt::WriteWav(mpeg, std::vector<float>(200, 0.f), 48000, 2, 16));
    auto bytes = ft::ReadBytes(mpeg);
    // Offset 20 holds the low byte of the format tag; 0x50 is WAVE_FORMAT_MPEG, the same number as
    // the status 80 that the reader reports.
    bytes[20] = 0x50;
    ft::WriteBytes(mpeg, bytes);
    Items items({a, dir.File("missing.wav"), c, mpeg});
    RenderJob job = MakeJob(items, CodecL16);
    const std::string out = dir.File("out.wav");
    const Rendered r = RenderTo(&job, out);
    EXPECT_EQ(job.totalSamples, 3000);
    // The rejected file sets the status. A missing file alone leaves it 0, as ProbeFillsItems
    // shows.
    EXPECT_EQ(job.fileStatus, 80);
    EXPECT_EQ(r.dataBytes, 3000 * 4);
    EXPECT_EQ(items.items[1].totalSamples, 0);
    const auto written = ft::ReadBytes(out);
    EXPECT_EQ(ft::Le32(written, 40), 3000u * 4);
    EXPECT_EQ(written.size(), 44u + 3000 * 4);
    zt::AudioData data;
    ASSERT_TRUE(zt::ReadAudioFile(out, &data));
    EXPECT_EQ(data.frames, 3000u);
}

// The file has 1500 frames. {1000, 5000} is cut to 500 frames, {7000, 9000} lies past the end and
// gives none, and {200, 200} becomes one frame, together 501 frames or 1002 bytes.
TEST(Render, RegionsClampedToTheFile) {
    zt::TempDir dir;
    const std::string src = ConstantFile(dir, "short.wav", 1500, 0.25f);
    Items items({src});
    items.SetParts(0, {{1000, 5000}, {7000, 9000}, {200, 200}});
    RenderJob job = MakeJob(items, CodecL16);
    const std::string out = dir.File("out.wav");
    const Rendered r = RenderTo(&job, out);
    EXPECT_EQ(job.totalSamples, 500 + 0 + 1);   // the empty region widened to one frame
    EXPECT_EQ(r.dataBytes, 501 * 2);
    EXPECT_EQ(ft::Le32(ft::ReadBytes(out), 40), 501u * 2);
    // The adjusted region is written back to the caller's item, not just used for the render.
    EXPECT_EQ(items.items[0].parts[2].end, 201);
}

// A start time picks the region it falls in and plays that region to its end; later regions are
// not added. When no region holds it, the file plays from there to its end.
TEST(Render, StartPosition) {
    zt::TempDir dir;
    const std::string src = ConstantFile(dir, "s.wav", 48000, 0.25f);
    Items items({src});
    items.SetParts(0, {{0, 10000}, {20000, 30000}});
    RenderJob job = MakeJob(items, kRenderCodecRaw);
    job.firstItem = 0;
    job.startMs = 100;   // frame 4800, inside the first part
    const Rendered r = RenderTo(&job, "");
    EXPECT_EQ(job.totalSamples, 10000 - 4800);
    EXPECT_EQ(r.raw.size(), 5200u);
    job.startMs = 500;   // frame 24000, inside the second
    const Rendered r2 = RenderTo(&job, "");
    EXPECT_EQ(job.totalSamples, 6000);
    job.startMs = 900;   // past every part: the rest of the file
    const Rendered r3 = RenderTo(&job, "");
    EXPECT_EQ(job.totalSamples, 48000 - 43200);
    EXPECT_EQ(r3.raw.size(), 4800u);
}

// Probe mode fills the items without rendering, so there is neither a header nor a block. An item
// without regions gets one over the whole file, and 2 * (19 + 1) = 40 bytes of levels for its 5000
// frames.
TEST(Render, ProbeFillsItems) {
    zt::TempDir dir;
    const std::string a = ConstantFile(dir, "a.wav", 5000, 0.5f, 2, 44100, 24);
    Items items({a, dir.File("missing.wav")});
    // These live on the stack and go into a bare PlaylistItem further down, not into the Items
    // list, whose destructor would try to free them.
    ItemPart keep[1] = {{10, 20}};
    uint8_t levels[4] = {1, 2, 3, 4};
    RenderJob job{};
    job.mode = RenderProbe;
    job.firstItem = -1;
    job.startMs = -1;
    job.itemCount = 2;
    job.items = items.items.data();
    Renderer* r = nullptr;
    RenderCreate(&r, &job);
    int32_t size = 0;
    char ext[5] = "none";
    EXPECT_EQ(RenderGetHeader(&r, &size, ext, false), nullptr);
    EXPECT_EQ(RenderNextBlock(&r, false), nullptr);
    RenderDestroy(&r);
    EXPECT_EQ(job.totalSamples, 5000);
    EXPECT_EQ(job.fileStatus, 0);
    EXPECT_EQ(items.items[0].totalSamples, 5000);
    EXPECT_EQ(items.items[0].sampleRate, 44100);
    EXPECT_EQ(items.items[0].channels, 2);
    ASSERT_EQ(items.items[0].partCount, 1);
    EXPECT_EQ(items.items[0].parts[0].end, 5000);
    EXPECT_EQ(items.items[0].levelSize, 2 * ((5000 >> 8) + 1));
    EXPECT_EQ(items.items[1].totalSamples, 0);

    // Set regions and levels stay; only the format is refreshed.
    PlaylistItem set = items.items[0];
    // The copy shares its blocks with items[0], so both pointers are replaced before use and the
    // list stays the owner. Comparing the pointers afterwards shows that the renderer kept the
    // caller's blocks.
    set.parts = keep;
    set.partCount = 1;
    set.levels = levels;
    set.levelSize = 4;
    set.totalSamples = 0;
    job.items = &set;
    job.itemCount = 1;
    RenderCreate(&r, &job);
    RenderDestroy(&r);
    EXPECT_EQ(set.parts, keep);
    EXPECT_EQ(set.parts[0].end, 20);
    EXPECT_EQ(set.levels, levels);
    EXPECT_EQ(set.totalSamples, 5000);

    job.itemCount = 0;
    RenderCreate(&r, &job);
    RenderDestroy(&r);
    EXPECT_EQ(job.totalSamples, 0);
}

// A 24-bit mono render of odd length with its level chunk, then regions: every
// reader still sees the right format and length.
TEST(Render, OddMono24BitWithAllChunksReadsEverywhere) {
    zt::TempDir dir;
    const std::string src = dir.File("src.wav");
    ASSERT_TRUE(zt::WriteWav(src, zt::Tone(48000, 1, 0.5, 440.0, -6.0), 48000, 1, 24));
    Items items({src});
    items.SetParts(0, {{0, 1001}, {2000, 2555}});
    RenderJob job = MakeJob(items, kRenderCodecAuto);
    const std::string out = dir.File("out.wav");
    const Rendered r = RenderTo(&job, out, true);
    const int frames = 1001 + 555;
    EXPECT_EQ(job.totalSamples, frames);
    // A second list points at the rendered file itself. Rewriting stores its regions in that file
    // as cue and plst chunks and needs no renderer, so the handle passed is null.
    Items result({out});
    result.SetParts(0, {{10, 500}, {600, 1500}});
    Renderer* none = nullptr;
    ASSERT_EQ(RenderRewriteParts(&none, result.items.data(), 1), 0);

    const auto bytes = ft::ReadBytes(out);
    EXPECT_EQ(bytes.size() % 2, 0u);
    // The RIFF length at offset 4 leaves out the first eight bytes of the file. It has to grow
    // with the chunks added to the file, or readers could miss them.
    EXPECT_EQ(ft::Le32(bytes, 4), bytes.size() - 8);
    EXPECT_GE(ft::FindChunk(bytes, "levl"), 0);
    EXPECT_GE(ft::FindChunk(bytes, "cue "), 0);
    EXPECT_GE(ft::FindChunk(bytes, "plst"), 0);
    zt::AudioData data;
    ASSERT_TRUE(zt::ReadAudioFile(out, &data));
    EXPECT_EQ(data.frames, static_cast<size_t>(frames));
    EXPECT_EQ(data.channels, 1);
    if (ft::HaveTool("ffprobe")) {
        EXPECT_EQ(ft::Probe(out, "stream=duration_ts"), std::to_string(frames));
        EXPECT_EQ(ft::Probe(out, "stream=codec_name"), "pcm_s24le");
    }
    if (ft::HaveTool("sox")) {
        std::string text;
        ASSERT_EQ(ft::Run("soxi -s '" + out + "'", &text), 0) << text;
        EXPECT_EQ(std::stol(text), frames);
        ASSERT_EQ(ft::Run("soxi -b '" + out + "'", &text), 0) << text;
        EXPECT_EQ(std::stol(text), 24);
    }
    if (ft::HaveTool("sndfile-info")) {
        std::string text;
        ft::Run("sndfile-info '" + out + "'", &text);
        EXPECT_NE(text.find("levl"), std::string::npos) << text;
        EXPECT_NE(text.find("plst"), std::string::npos) << text;
        EXPECT_EQ(text.find("rror"), std::string::npos) << text;
    }
    // Our reader: the level chunk we wrote, the regions we wrote.
    WavFile* w = WavFileCreate(out.c_str());
    EXPECT_EQ(w->status, 0);
    EXPECT_EQ(w->totalSamples, frames);
    EXPECT_EQ(w->bitsPerSample, 24);
    EXPECT_EQ(w->peakFrames, (frames >> 8) + 1);
    ASSERT_EQ(w->partCount, 2);
    EXPECT_EQ(w->parts[1].start, 600);
    EXPECT_EQ(w->parts[1].end, 1500);
    WavFileDestroy(w);
}

// Storing the same regions twice leaves the file byte for byte the same. The first call makes
// chunks sized for one region; a list of two no longer fits and the call returns 1 instead of 0.
TEST(Render, RewriteOfUnchangedPartsWritesNothing) {
    zt::TempDir dir;
    const std::string src = ConstantFile(dir, "a.wav", 4000, 0.1f);
    Items items({src});
    items.SetParts(0, {{100, 900}});
    Renderer* none = nullptr;
    ASSERT_EQ(RenderRewriteParts(&none, items.items.data(), 1), 0);
    const auto first = ft::ReadBytes(src);
    ASSERT_EQ(RenderRewriteParts(&none, items.items.data(), 1), 0);
    EXPECT_EQ(ft::ReadBytes(src), first);
    items.SetParts(0, {{100, 900}, {1000, 1200}});
    EXPECT_EQ(RenderRewriteParts(&none, items.items.data(), 1), 1);   // chunks too small for two
}

TEST(Render, RateConversionLength) {
    zt::TempDir dir;
    const std::string src = dir.File("a.wav");
    ASSERT_TRUE(zt::WriteWav(src, zt::Tone(44100, 2, 1.0, 1000.0, -6.0), 44100, 2, 16));
    Items items({src});
    RenderJob job = MakeJob(items, CodecL16);
    job.outputRate = 48000;
    const std::string out = dir.File("out.wav");
    const Rendered r = RenderTo(&job, out);
    EXPECT_EQ(r.dataBytes, 48000 * 4);
    zt::AudioData data;
    ASSERT_TRUE(zt::ReadAudioFile(out, &data));
    EXPECT_EQ(data.rate, 48000);
    EXPECT_EQ(data.frames, 48000u);
    // The pitch kept, the converter's gain (441 / 480), and a clean tone on both sides.
    const float* mid = data.samples.data() + 2 * 2000;
    for (int c = 0; c < 2; ++c) {
        EXPECT_NEAR(zt::DominantFrequency(mid, 40000, 2, c, 48000), 1000.0, 0.5) << c;
        // 20 * log10(441 / 480) is about -0.74, so a tone of -6 dB is expected near -6.74 dB.
        EXPECT_NEAR(zt::GoertzelDbfs(mid, 40000, 2, c, 48000, 1000.0), -6.0 + 20 * std::log10(441.0 / 480.0),
                    0.3)
            << c;
        EXPECT_GT(zt::SnrDb(mid, 40000, 2, c, 48000, 1000.0), 60.0) << c;
    }
    const auto gaps =
        zt::FindGaps(data.samples.data() + 2 * 100, data.frames - 200, 2, -1, 48000, -40.0, 0.5);
    EXPECT_TRUE(gaps.empty());
}

// A file at a far higher rate than the output: the band above the output's Nyquist
// frequency is filtered out instead of folding back into the audible band, and the
// whole length still comes out.
TEST(Render, HighRateFileLeavesNoAliasAtTheOutputRate) {
    const struct { int in, out; } rows[] = {{96000, 48000}, {88200, 48000}, {192000, 44100}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.in << " -> " << row.out);
        zt::TempDir dir;
        const std::string src = dir.File("high.wav");
        ASSERT_TRUE(zt::WriteWav(src, zt::MultiTone(row.in, 2, 1.0, {{1000.0, -12.0}, {30000.0, -12.0}}),
                                 row.in, 2, 24));
        Items items({src});
        RenderJob job = MakeJob(items, CodecL16);
        job.sourceRate = row.in;
        job.outputRate = row.out;
        const std::string out = dir.File("out.wav");
        const Rendered r = RenderTo(&job, out);
        EXPECT_EQ(r.dataBytes, int64_t{row.out} * 4);
        zt::AudioData data;
        ASSERT_TRUE(zt::ReadAudioFile(out, &data));
        EXPECT_EQ(data.frames, static_cast<size_t>(row.out));
        // Where the high tone would land if it folded: 30000 - 48000 gives 18000 Hz, and at an
        // output of 44100 it is 14100 Hz. That frequency must stay 60 dB below the tone's own
        // level.
        const double folded = std::abs(30000.0 - row.out * std::round(30000.0 / row.out));
        // The converter's gain depends on the output rate: 441 / 480 or -0.74 dB at 48000, and 441
        // / 441 or none at 44100.
        const double gainDb = 20 * std::log10(441.0 / std::min(row.out / 100, 480));
        const float* mid = data.samples.data() + 2 * 2000;
        for (int c = 0; c < 2; ++c) {
            EXPECT_NEAR(zt::GoertzelDbfs(mid, 40000, 2, c, row.out, 1000.0), -12.0 + gainDb, 0.3) << c;
            EXPECT_LT(zt::GoertzelDbfs(mid, 40000, 2, c, row.out, folded), -12.0 - 60.0) << c;
            // Nothing converted from frames not read yet: the rest is the high tone's remnant,
            // about 67 dB down.
            EXPECT_GT(zt::SnrDb(mid, 40000, 2, c, row.out, 1000.0), 64.0) << c;
        }
    }
}

// Coded outputs of the MPEG Layer II and AAC coders.
TEST(Render, Mp2AndAacDecodeWithTheirDuration) {
    if (!ft::HaveTool("ffprobe")) GTEST_SKIP() << "ffprobe not installed";
    zt::TempDir dir;
    const std::string src = dir.File("a.wav");
    ASSERT_TRUE(zt::WriteWav(src, zt::Tone(48000, 2, 2.0, 1000.0, -6.0), 48000, 2, 16));
    struct Row {
        int codec;
        int mode;
        const char* ext;
        const char* codecName;
    };
    const Row rows[] = {{CodecMp2, RenderPlain, ".mp2", "mp2"},
                        {CodecMp2, RenderMpegBwf, ".bwf", "mp2"},
                        {CodecAacLc, RenderPlain, ".aac", "aac"},
                        {CodecAacHe, RenderPlain, ".aac", "aac"}};
    int alive = 0;
    for (const Row& row : rows) {
        const bool mp2 = IsMpegLayer2(row.codec);
        // The coder libraries are required: a coder that cannot start is a failure.
        ASSERT_EQ(mp2 ? Mp2EncoderInit(1, 8, 1) : AacEncoderInit(48000, 0, 2, 128000, 0, false), 0)
            << "codec " << row.codec;
        // The coder's functions take no handle, so the trial start is undone here before the
        // render uses the coder.
        if (mp2) Mp2EncoderFree();
        else AacEncoderFree();
        ++alive;
        Items items({src});
        RenderJob job = MakeJob(items, row.codec);
        job.mode = row.mode;
        job.originator = "Reporter";
        job.description = "Interview";
        job.countryCode = "NL";
        job.organisationCode = "ZEN";
        job.yearSince2000 = 26;
        job.month = 12;
        job.day = 15;
        job.hour = 7;
        job.minute = 5;
        std::memcpy(job.serialNumber, "1234", 4);   // the other eight bytes left zero
        // A fixed clock makes the identifier in the header predictable: the checks on bytes 392
        // and 393 look for its two low bytes, 0x34 before 0x12.
        zt::TestClock clock(0x5A1234);
        const std::string out = dir.File(std::string("out") + std::to_string(alive) + row.ext);
        const Rendered r = RenderTo(&job, out, false, TimeSource{&zt::TestClock::Read, &clock});
        EXPECT_EQ(r.extension, row.ext);
        EXPECT_GT(r.dataBytes, 0);
        EXPECT_EQ(ft::Probe(out, "stream=codec_name"), row.codecName) << row.ext;
        std::string text;
        EXPECT_EQ(ft::Run("ffmpeg -v error -i '" + out + "' -f null -", &text), 0) << text;
        EXPECT_EQ(text, "") << row.ext;   // decodes without complaint
        const std::string duration = ft::Probe(out, "format=duration");
        // A stream may carry no duration, and stod would throw on N/A. The tolerance leaves room
        // for the coder's delay and the filled-up last frame.
        if (!duration.empty() && duration != "N/A") { EXPECT_NEAR(std::stod(duration), 2.0, 0.1) << row.ext; }
        if (row.mode == RenderMpegBwf) {
            // ffmpeg's names for the bext fields.
            EXPECT_EQ(ft::Probe(out, "format_tags=encoded_by"), "Reporter");
            EXPECT_EQ(ft::Probe(out, "format_tags=comment"), "Interview");
            // Country, organisation, serial number (unset bytes '0'), time.
            EXPECT_EQ(ft::Probe(out, "format_tags=originator_reference"), "NLZEN123400000000070500");
            EXPECT_EQ(ft::Probe(out, "format_tags=date"), "2026-12-15");
            EXPECT_EQ(ft::Probe(out, "format_tags=creation_time"), "07:05:00");
            // Samples since midnight: 7:05 is 25500 seconds, times 48000 gives 1224000000.
            EXPECT_EQ(ft::Probe(out, "format_tags=time_reference"),
                      std::to_string((7 * 3600 + 5 * 60) * 48000));
            EXPECT_NE(ft::Probe(out, "format_tags=coding_history").find("T=Zenu by Orvell"),
                      std::string::npos);
            const auto bytes = ft::ReadBytes(out);
            EXPECT_EQ(ft::Le32(bytes, 4), bytes.size() - 8);
            // With bext as the first chunk its data starts at offset 20. The description takes 256
            // bytes and the originator 32, so the reference starts at 308; its 23 characters end
            // at 330 and the rest of the 32-byte field stays zero.
            for (int i = 331; i < 340; ++i) EXPECT_EQ(bytes[i], 0) << i;   // text end padding
            if (ft::HaveTool("mediainfo")) {
                ft::Run("mediainfo '" + out + "'", &text);
                EXPECT_NE(text.find("NLZEN123400000000070500"), std::string::npos) << text;
            }
            // UMID: its fixed label and lengths, then the clock's two low bytes.
            const uint8_t label[16] = {0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01,
                                       0x01, 0x01, 0x09, 0x13, 0x33, 0x01, 0x12, 0x34};
            EXPECT_TRUE(std::equal(label, label + 16, bytes.begin() + 368));
            EXPECT_EQ(bytes[391], 0x80);
            EXPECT_EQ(bytes[392], 0x34);
            EXPECT_EQ(bytes[393], 0x12);
            // MPEG in WAV: libsndfile and sox cannot decode it but read its header.
            if (ft::HaveTool("sndfile-info")) {
                ft::Run("sndfile-info '" + out + "'", &text);
                EXPECT_NE(text.find("bext : "), std::string::npos) << text;
                EXPECT_NE(text.find("WAVE_FORMAT_MPEG"), std::string::npos) << text;
                EXPECT_NE(text.find("Sample Rate   : 48000"), std::string::npos) << text;
            }
            if (ft::HaveTool("sox")) {
                ft::Run("sox --i '" + out + "'", &text);
                EXPECT_NE(text.find("MPEG"), std::string::npos) << text;
            }
            // Our own reader sees the MPEG format tag.
            WavFile* w = WavFileCreate(out.c_str());
            EXPECT_EQ(w->status, 80);
            WavFileDestroy(w);
        }
    }
}

// Layer II choices the catalogue offers that are no step of their version's list
// code at the next valid step; ffprobe reads what the stream's headers say.
TEST(Render, Mp2BitRatesOffTheStepsCodeAtTheNextStep) {
    // ffprobe's answers are compared as text, hence the strings in the rows. 40000 is coded at
    // 48000 and 24000 at 32000; the dual mono row asks for a valid step and keeps it.
    if (!ft::HaveTool("ffprobe")) GTEST_SKIP() << "ffprobe not installed";
    zt::TempDir dir;
    const std::string src = dir.File("a.wav");
    ASSERT_TRUE(zt::WriteWav(src, zt::Tone(48000, 2, 1.0, 1000.0, -6.0), 48000, 2, 16));
    struct Row {
        int codec, channels, rate, bitrate;
        const char* sampleRate;
        const char* bitRate;
        const char* channelCount;
    };
    const Row rows[] = {{CodecMp2, 1, 48000, 40000, "48000", "48000", "1"},
                        {CodecMp2, 1, 32000, 24000, "32000", "32000", "1"},
                        {CodecMp2, 2, 24000, 256000, "24000", "160000", "2"},   // MPEG-2 ends at 160
                        {CodecMp2DualMono, 2, 48000, 256000, "48000", "256000", "2"}};
    int n = 0;
    for (const Row& row : rows) {
        Items items({src});
        RenderJob job = MakeJob(items, row.codec);
        job.channels = row.channels;
        job.outputRate = row.rate;
        job.bitRate = row.bitrate;
        const std::string out = dir.File("out" + std::to_string(++n) + ".mp2");
        const Rendered r = RenderTo(&job, out);
        EXPECT_EQ(r.extension, ".mp2") << n;
        ASSERT_GT(r.dataBytes, 0) << n;
        EXPECT_EQ(ft::Probe(out, "stream=sample_rate"), row.sampleRate) << n;
        EXPECT_EQ(ft::Probe(out, "stream=bit_rate"), row.bitRate) << n;
        EXPECT_EQ(ft::Probe(out, "stream=channels"), row.channelCount) << n;
        std::string text;
        EXPECT_EQ(ft::Run("ffmpeg -v error -i '" + out + "' -f null -", &text), 0) << text;
        EXPECT_EQ(text, "") << n;
    }
    // The broadcast WAV header describes the step coded, not the one asked for.
    Items items({src});
    RenderJob job = MakeJob(items, CodecMp2);
    job.mode = RenderMpegBwf;
    job.channels = 1;
    job.bitRate = 40000;
    const std::string out = dir.File("mono.bwf");
    ASSERT_GT(RenderTo(&job, out).dataBytes, 0);
    EXPECT_EQ(ft::Probe(out, "stream=bit_rate"), "48000");
}

// AAC-LD and ELD files take the sender's frame rule outside SIP (512 sample
// periods) in LOAS. ffmpeg 5.1 reads these as LATM without a rate and decodes
// nothing, so fdk-aac's LOAS decoder reads them back: their length, rate and object type.
TEST(Render, AacLowDelayFilesDecode) {
    zt::TempDir dir;
    const std::string src = dir.File("a.wav");
    ASSERT_TRUE(zt::WriteWav(src, zt::Tone(48000, 2, 2.0, 1000.0, -6.0), 48000, 2, 16));
    struct Row {
        int codec, objectType;
    };
    int n = 0;
    for (const Row row : {Row{CodecAacLd, 23}, Row{CodecAacEld, 39}}) {
        Items items({src});
        RenderJob job = MakeJob(items, row.codec);
        const std::string out = dir.File("out" + std::to_string(++n) + ".aac");
        const Rendered r = RenderTo(&job, out);
        EXPECT_EQ(r.extension, ".aac") << row.codec;
        ASSERT_GT(r.dataBytes, 0) << row.codec;
        const std::vector<uint8_t> bytes = ft::ReadBytes(out);
        ASSERT_EQ(AacDecoderInit(1, nullptr), 0);
        std::vector<int32_t> pcm(16384);
        int64_t frames = 0;
        int calls = 0;
        // The pieces of 256 bytes ignore frame borders: at 128000 bit/s a 512-sample frame is
        // about 171 bytes. The decoder finds the frames by itself, and a return of 0 or less adds
        // nothing.
        for (size_t at = 0; at < bytes.size(); at += 256) {
            const int chunk = static_cast<int>(std::min<size_t>(256, bytes.size() - at));
            const int got = AacDecode(pcm.data(), static_cast<int>(pcm.size()), bytes.data() + at, chunk, 0);
            if (got > 0) {
                frames += got;
                ++calls;
            }
        }
        int channels = 0, rate = 0, aot = 0, flags = 0, bitrate = 0;
        // Read before the decoder is freed. The assert on calls comes after the free, so a failure
        // there leaves no decoder open for later tests.
        AacStreamInfo(&channels, &rate, &aot, &flags, &bitrate);
        AacDecoderFree();
        EXPECT_EQ(aot, row.objectType) << row.codec;
        EXPECT_EQ(rate, 48000) << row.codec;
        EXPECT_EQ(channels, 2) << row.codec;
        ASSERT_GT(calls, 0);
        // Two seconds, up to the last frame padded with silence and the coder's delay.
        EXPECT_NEAR(static_cast<double>(frames), 96000.0, 3 * 512.0) << row.codec;
        // 96000 / 512 is 187.5, so the length cannot be exact: the coder fills up its last frame,
        // and the sum is a whole number of frames.
        EXPECT_EQ(frames % 512, 0) << row.codec;
    }
}

}   // namespace
