/*
 * Drives the WAV reader and writer through real files: a test writes a small file into a temporary
 * directory, opens it through an owning handle, and compares the parsed fields, the raw bytes on
 * disk or the decoded sample blocks with worked-out values. Opening a file parses it and may also
 * append a level chunk, so byte snapshots are taken at chosen points before and after an open.
 * Region tests send a playlist item through the writer and parse the file again to see what was
 * stored. Block tests call WavReopen before the first WavReadBlock and clear inUse to give a block
 * back. External tools add cross-checks where they are installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/wav_file.h"
#include "files_test_util.h"
#include "tempdir.h"
#include "tone.h"

namespace {

// Ties the create and destroy calls to a scope, so a failed ASSERT that returns early still
// destroys the handle. With a path the constructor also parses the file; without one the handle is
// used for WavWriteParts or an explicit WavParseHeader. Pass it by reference or through w, since
// two holders of one pointer would both destroy it.
struct WavPtr {
    WavFile* w;
    explicit WavPtr(const char* path = nullptr) : w(WavFileCreate(path)) {}
    ~WavPtr() { WavFileDestroy(w); }
    WavFile* operator->() const { return w; }
};

PlaylistItem ItemFor(const std::string& path) {
    // Value initialization zeroes the remaining fields, so a caller that wants regions has to set
    // partCount and parts itself.
    PlaylistItem item{};
    std::strcpy(item.path, path.c_str());
    return item;
}

TEST(WavFile, FirstParseAppendsLevelChunk) {
    zt::TempDir dir;
    const std::string path = dir.File("tone.wav");
    const auto tone = zt::Tone(48000, 2, 0.5, 1000.0, -6.0);   // 24000 frames
    ASSERT_TRUE(zt::WriteWav(path, tone, 48000, 2, 16));
    // Taken before the first open, because that open makes the file longer.
    const size_t before = ft::ReadBytes(path).size();
    {
        WavPtr wav(path.c_str());
        EXPECT_EQ(wav->status, 0);
        EXPECT_EQ(wav->totalSamples, 24000);
        EXPECT_EQ(wav->channels, 2);
        // 24000 >> 8 is 93 full groups of 256 frames, which cover 23808 frames; the extra one
        // takes the last 192, giving 94.
        EXPECT_EQ(wav->peakFrames, (24000 >> 8) + 1);
        // -6 dBFS peaks: 0.5 full scale >> 23 is about 127.
        EXPECT_NEAR(wav->peaks[10], 127, 2);
        EXPECT_NEAR(wav->peaks[11], 127, 2);
    }
    const auto bytes = ft::ReadBytes(path);
    // One byte per channel and peak frame after a 128-byte chunk start: 128 + 2 * 94 = 316 bytes
    // of growth.
    const size_t growth = 128 + 2 * ((24000 >> 8) + 1);
    EXPECT_EQ(bytes.size(), before + growth);
    // A RIFF size leaves out its own first 8 bytes, and it has to follow the append or other
    // readers would not see the new chunk as part of the file.
    EXPECT_EQ(ft::Le32(bytes, 4), bytes.size() - 8);
    const long levl = ft::FindChunk(bytes, "levl");
    ASSERT_GE(levl, 0);
    // The chunk size leaves out the 8 bytes of id and size, so the 128 counted above become 120
    // here: 120 + 188 = 308.
    EXPECT_EQ(ft::Le32(bytes, levl + 4), 120 + 2 * ((24000 >> 8) + 1));
    // The stored 256 agrees with the >> 8 used for the peak count.
    EXPECT_EQ(ft::Le32(bytes, levl + 20), 256u);

    // A second parse takes the values from the chunk and leaves the file alone.
    WavPtr again(path.c_str());
    EXPECT_EQ(again->peakFrames, (24000 >> 8) + 1);
    // An equal length shows that the second open did not append another chunk.
    EXPECT_EQ(ft::ReadBytes(path).size(), bytes.size());

    // A separate reader has to find the same frames, so the added chunk must not be taken for
    // audio.
    zt::AudioData data;
    ASSERT_TRUE(zt::ReadAudioFile(path, &data));
    EXPECT_EQ(data.frames, 24000u);
    if (ft::HaveTool("sox")) {
        std::string out;
        ASSERT_EQ(ft::Run("soxi -s '" + path + "'", &out), 0) << out;
        EXPECT_EQ(std::stol(out), 24000);
    }
    if (ft::HaveTool("ffprobe")) { EXPECT_EQ(ft::Probe(path, "stream=duration_ts"), "24000"); }
}

TEST(WavFile, OddMono24BitGetsPadBeforeLevelChunk) {
    zt::TempDir dir;
    const std::string path = dir.File("odd.wav");
    // 1001 mono frames of 3 bytes make 3003 data bytes, an odd count, which is what calls for a
    // pad byte.
    std::vector<float> samples(1001);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.05f * i);
    // Write without a pad byte, as some writers do.
    ASSERT_TRUE(zt::WriteWav(path, samples, 48000, 1, 24));
    auto bytes = ft::ReadBytes(path);
    if (bytes.size() % 2 == 0) {   // helper padded: take the pad out again
        bytes.pop_back();
        // The RIFF size must shrink with the removed byte, or the fixture would claim one byte
        // more than it holds.
        zt::SetRiffSize(&bytes);
        ft::WriteBytes(path, bytes);
    }
    {
        WavPtr wav(path.c_str());
        EXPECT_EQ(wav->status, 0);
        EXPECT_EQ(wav->totalSamples, 1001);
    }
    bytes = ft::ReadBytes(path);
    // The odd file takes one pad byte, then 128 + 4 bytes of level chunk, which leaves an even
    // length.
    EXPECT_EQ(bytes.size() % 2, 0u);
    EXPECT_GE(ft::FindChunk(bytes, "levl"), 0);   // found by a walker that honours pads
    WavPtr again(path.c_str());
    EXPECT_EQ(again->totalSamples, 1001);
    // 1001 >> 8 is 3, plus one for the remaining 233 frames.
    EXPECT_EQ(again->peakFrames, 4);
    zt::AudioData data;
    ASSERT_TRUE(zt::ReadAudioFile(path, &data));
    // The pad byte must not show up as part of another frame.
    EXPECT_EQ(data.frames, 1001u);
}

TEST(WavFile, RegionsWrittenAndReadBack) {
    zt::TempDir dir;
    const std::string path = dir.File("regions.wav");
    ASSERT_TRUE(zt::WriteWav(path, zt::Tone(44100, 1, 1.0, 500.0, -10.0), 44100, 1, 16));
    // Each region turns into two cue points, for its start and its end, and one plst entry that
    // refers to the start point.
    ItemPart parts[2] = {{1000, 5000}, {8000, 20000}};
    PlaylistItem item = ItemFor(path);
    item.partCount = 2;
    // The item points at the local array instead of copying it, so the later change to parts[1]
    // reaches the writer without setting the item up again.
    item.parts = parts;
    // No path is given here; the writer finds the file through item.path.
    WavPtr wav;
    ASSERT_EQ(WavWriteParts(wav.w, &item), 0);

    const auto bytes = ft::ReadBytes(path);
    EXPECT_EQ(ft::Le32(bytes, 4), bytes.size() - 8);
    const long cue = ft::FindChunk(bytes, "cue ");
    const long plst = ft::FindChunk(bytes, "plst");
    ASSERT_GE(cue, 0);
    ASSERT_GE(plst, 0);
    // Four bytes for the count and 24 for each of the four points, 100 in total.
    EXPECT_EQ(ft::Le32(bytes, cue + 4), 4u + 4 * 24);
    EXPECT_EQ(ft::Le32(bytes, cue + 8), 4u);
    // Ids count up from 1 in file order, so region i starts at id 2 * i + 1 and ends at id 2 * i +
    // 2.
    const uint32_t expectedCues[4][2] = {{1, 1000}, {2, 5000}, {3, 8000}, {4, 20000}};
    for (int i = 0; i < 4; ++i) {
        // Points begin 12 bytes into the chunk, after id, size and count. The frame position is
        // stored twice in a point, at offsets 4 and 20.
        const size_t p = cue + 12 + 24 * i;
        EXPECT_EQ(ft::Le32(bytes, p), expectedCues[i][0]);
        EXPECT_EQ(ft::Le32(bytes, p + 4), expectedCues[i][1]);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[p + 8]), 4), "data");
        EXPECT_EQ(ft::Le32(bytes, p + 20), expectedCues[i][1]);
    }
    EXPECT_EQ(ft::Le32(bytes, plst + 8), 2u);
    // An entry holds the start point's id, the length in frames and a zero: 5000 - 1000 = 4000 for
    // id 1 and 20000 - 8000 = 12000 for id 3.
    const uint32_t expectedPlst[2][3] = {{1, 4000, 0}, {3, 12000, 0}};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(ft::Le32(bytes, plst + 12 + 12 * i + 4 * k), expectedPlst[i][k]);

    // Parsing again into the same handle replaces its region list with what the file holds.
    WavParseHeader(wav.w, path.c_str());
    ASSERT_EQ(wav->partCount, 2);
    EXPECT_EQ(wav->parts[0].start, 1000);
    EXPECT_EQ(wav->parts[0].end, 5000);
    EXPECT_EQ(wav->parts[1].start, 8000);
    EXPECT_EQ(wav->parts[1].end, 20000);

    // Same count again: updated in place, the file keeps its length.
    parts[1] = {9000, 21000};
    ASSERT_EQ(WavWriteParts(wav.w, &item), 0);
    // The snapshot dates from before the parse above, so this also shows that the parse added
    // nothing to the file.
    EXPECT_EQ(ft::ReadBytes(path).size(), bytes.size());
    WavParseHeader(wav.w, path.c_str());
    ASSERT_EQ(wav->partCount, 2);
    EXPECT_EQ(wav->parts[1].start, 9000);
    EXPECT_EQ(wav->parts[1].end, 21000);

    // A longer list no longer fits the chunks: reported, not dropped silently.
    ItemPart three[3] = {{0, 10}, {20, 30}, {40, 50}};
    item.partCount = 3;
    item.parts = three;
    // Three regions need six cue points and three plst entries, while the chunks in the file have
    // room for four and two.
    EXPECT_EQ(WavWriteParts(wav.w, &item), -1);

    zt::AudioData data;
    ASSERT_TRUE(zt::ReadAudioFile(path, &data));
    EXPECT_EQ(data.frames, 44100u);
    if (ft::HaveTool("sndfile-info")) {
        std::string out;
        ft::Run("sndfile-info '" + path + "'", &out);
        EXPECT_NE(out.find("cue "), std::string::npos) << out;
        EXPECT_NE(out.find("plst"), std::string::npos) << out;
    }
    if (ft::HaveTool("ffprobe")) { EXPECT_EQ(ft::Probe(path, "stream=duration_ts"), "44100"); }
}

TEST(WavFile, PlstWithUnknownCueIdsGivesWholeFile) {
    zt::TempDir dir;
    const std::string path = dir.File("unknown.wav");
    ASSERT_TRUE(zt::WriteWav(path, zt::Silence(8000, 1, 0.5), 8000, 1, 16));
    auto bytes = ft::ReadBytes(path);
    auto put = [&](uint32_t v) { zt::AppendLe32(&bytes, v); };
    const char* plst = "plst";
    bytes.insert(bytes.end(), plst, plst + 4);
    // A count of 4 bytes and one entry of 12. The entry names cue id 77, but the file has no cue
    // chunk, so the id cannot be resolved to a position.
    put(16);
    put(1);
    put(77);
    put(100);
    put(0);
    const char* levl = "levl";   // too short to hold values: skipped
    bytes.insert(bytes.end(), levl, levl + 4);
    put(8);
    put(0);
    put(0);
    // Brings both appended chunks inside the RIFF size, so they count as part of the file.
    zt::SetRiffSize(&bytes);
    ft::WriteBytes(path, bytes);
    WavPtr wav(path.c_str());
    EXPECT_EQ(wav->status, 0);
    ASSERT_EQ(wav->partCount, 1);
    EXPECT_EQ(wav->parts[0].start, 0);
    // With no usable region the parser reports a single one over the whole file: 0.5 s at 8000 Hz
    // is 4000 frames.
    EXPECT_EQ(wav->parts[0].end, 4000);
    EXPECT_EQ(wav->peakFrames, (4000 >> 8) + 1);   // computed, since the chunk had none
}

TEST(WavFile, ReadingPastTheEndKeepsGivingBlocks) {
    zt::TempDir dir;
    const std::string path = dir.File("short.wav");
    ASSERT_TRUE(zt::WriteWav(path, zt::Tone(8000, 2, 0.01, 400.0, -1.0), 8000, 2, 16));   // 80 frames
    WavPtr wav(path.c_str());
    ASSERT_TRUE(WavReopen(wav.w, false));
    // 40 reads are more than the ring has blocks, so slots get reused, and with 80 frames in the
    // file even the first block of at least 256 reaches past the end.
    for (int i = 0; i < 40; ++i) {
        SampleBlock* b = WavReadBlock(wav.w, 0);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_GE(b->length, 256);
        // Gives the block back; without this the ring would fill up and a later read in this loop
        // would return null.
        b->inUse = 0;
    }
    // A block still held stops the ring.
    SampleBlock* held = WavReadBlock(wav.w, 1);
    ASSERT_NE(held, nullptr);
    // None of these is given back either. Together with the held block they take up 32 blocks, so
    // the next read has no free slot.
    for (int i = 0; i < 31; ++i) ASSERT_NE(WavReadBlock(wav.w, 1), nullptr);
    EXPECT_EQ(WavReadBlock(wav.w, 1), nullptr);
}

// The block ring never overwrites a block still held: the read that would reach
// the oldest held block's slot gives nothing, across the ring's wrap too, and a
// block given back frees the ring again. Held blocks past the oldest do not matter
// before the ring reaches them.
TEST(WavFile, BlockRingStopsAtTheOldestHeldBlock) {
    zt::TempDir dir;
    const std::string path = dir.File("short.wav");
    ASSERT_TRUE(zt::WriteWav(path, zt::Tone(8000, 1, 0.01, 400.0, -1.0), 8000, 1, 16));
    // A cap for the counting loop, needed because a ring with nothing held never refuses a read.
    // It must stay above the finite counts in the table, the largest of which is 7 +
    // kWavRingBlocks - 10.
    constexpr int kUnbounded = 100;
    const struct {
        const char* name;
        int reads;   // blocks read first; the held ones are kept, the rest given back
        std::vector<int> held;
        int giveBack;   // a held block given back after the reads, or -1
        // Block h sits in the slot that read h + kWavRingBlocks would reuse, so after r reads
        // another h + kWavRingBlocks - r succeed. With 32 blocks, holding 3 and 7 after 10 reads
        // gives 3 + 32 - 10 = 25; once 3 is given back, block 7 sets the limit at 29.
        int more;   // reads that still succeed after them
    } cases[] = {
        {"nothing held", 40, {}, -1, kUnbounded},
        {"the oldest held", 5, {0}, -1, 0 + kWavRingBlocks - 5},
        {"a later hold waits its turn", 10, {3, 7}, -1, 3 + kWavRingBlocks - 10},
        {"held across the wrap", 45, {40}, -1, 40 + kWavRingBlocks - 45},
        {"the next held block takes over", 10, {3, 7}, 3, 7 + kWavRingBlocks - 10},
        {"given back frees the ring", 10, {2}, 2, kUnbounded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new handle per case, so that block numbers start from 0 and no hold carries over.
        WavPtr wav(path.c_str());
        ASSERT_TRUE(WavReopen(wav.w, false));
        std::vector<SampleBlock*> got;
        for (int i = 0; i < c.reads; ++i) {
            SampleBlock* b = WavReadBlock(wav.w, 1);
            ASSERT_NE(b, nullptr) << i;
            got.push_back(b);
            if (std::find(c.held.begin(), c.held.end(), i) == c.held.end()) b->inUse = 0;
        }
        // Given back after the reads are done, to show that the ring looks at inUse at the time of
        // the next read.
        if (c.giveBack >= 0) got[static_cast<size_t>(c.giveBack)]->inUse = 0;
        int more = 0;
        while (more < kUnbounded) {
            SampleBlock* b = WavReadBlock(wav.w, 1);
            if (!b) break;
            // Given back at once, so the blocks held from the first loop remain the sole limit.
            b->inUse = 0;
            ++more;
        }
        EXPECT_EQ(more, c.more);
        // A refused read stays refused while the block is held.
        if (more < kUnbounded) { EXPECT_EQ(WavReadBlock(wav.w, 1), nullptr); }
    }
}

// Files made by sox and ffmpeg: format, length and samples against libsndfile.
TEST(WavFile, ReadsFilesOfOtherWriters) {
    if (!ft::HaveTool("sox")) GTEST_SKIP() << "sox not installed";
    zt::TempDir dir;
    struct Row {
        const char* args;   // output options of sox
        int channels;
        int bits;
        bool isFloat;
    };
    const Row rows[] = {
        {"-b 8 -e unsigned-integer", 1, 8, false},
        {"-b 16", 2, 16, false},
        {"-b 24", 1, 24, false},
        {"-b 24", 2, 24, false},
        {"-b 32", 2, 32, false},
        {"-b 32 -e floating-point", 2, 32, true},
        {"-b 16", 6, 16, false},
        {"-b 24", 4, 24, false},
    };
    int index = 0;
    for (const Row& r : rows) {
        const std::string path = dir.File("sox" + std::to_string(index++) + ".wav");
        std::string out;
        const std::string cmd = "sox -n -r 44100 -c " + std::to_string(r.channels) + " " + r.args + " '" +
                                path + "' synth 0.25 sine 1000 gain -3";
        ASSERT_EQ(ft::Run(cmd, &out), 0) << out;
        zt::AudioData ref;
        // The reference is read before the file is opened below, since that open may append a
        // chunk.
        ASSERT_TRUE(zt::ReadAudioFile(path, &ref));
        WavPtr wav(path.c_str());
        ASSERT_EQ(wav->status, 0) << cmd;
        EXPECT_EQ(wav->channels, r.channels) << cmd;
        EXPECT_EQ(wav->bitsPerSample, r.bits) << cmd;
        EXPECT_EQ(wav->isFloat, r.isFloat ? 1 : 0) << cmd;
        EXPECT_EQ(wav->sampleRate, 44100);
        EXPECT_EQ(static_cast<size_t>(wav->totalSamples), ref.frames) << cmd;
        ASSERT_TRUE(WavReopen(wav.w, false));
        SampleBlock* b = WavReadBlock(wav.w, 0);
        ASSERT_NE(b, nullptr);
        // Mode 0 leaves the file's own channels interleaved, so the comparison covers frames times
        // channels. A block can be longer than the file, hence the smaller of the two lengths.
        const size_t n = std::min<size_t>(static_cast<size_t>(b->length), ref.frames) * r.channels;
        double worst = 0;
        for (size_t i = 0; i < n; ++i)
            worst = std::max(worst, std::fabs(b->samples[i] / 2147483648.0 - ref.samples[i]));
        // Samples are compared as fractions of full scale. One step of 8-bit audio is 1/128, far
        // coarser than the tolerance used for the other formats.
        EXPECT_LT(worst, r.bits == 8 ? 1.0 / 128 : 1e-4) << cmd;
    }

    if (ft::HaveTool("ffmpeg")) {
        const std::string s16 = dir.File("ffmpeg16.wav");
        const std::string mp2 = dir.File("ffmpeg_mp2.wav");
        std::string out;
        ASSERT_EQ(
            ft::Run("ffmpeg -v error -y -f lavfi -i sine=f=500:d=0.5 -ac 2 -c:a pcm_s16le '" + s16 + "'",
                    &out),
            0)
            << out;
        WavPtr wav(s16.c_str());
        EXPECT_EQ(wav->status, 0);
        // The sine source runs at 44100 Hz by default, so 0.5 s gives 22050 frames.
        EXPECT_EQ(wav->totalSamples, 22050);
        ASSERT_EQ(ft::Run("ffmpeg -v error -y -f lavfi -i sine=f=500:d=0.5:r=48000 -c:a mp2 -b:a 128k '" +
                              mp2 + "'",
                          &out),
                  0)
            << out;
        WavPtr mpeg(mp2.c_str());
        // The status is the format tag from the header, 0x50, which is 80 in decimal.
        EXPECT_EQ(mpeg->status, 80);   // MPEG audio: the caller decodes it
        EXPECT_EQ(mpeg->totalSamples, 0);
    }
}

TEST(WavFile, ChannelMapping) {
    zt::TempDir dir;
    const std::string mono = dir.File("mono.wav"), stereo = dir.File("stereo.wav"), six = dir.File("six.wav");
    ASSERT_TRUE(zt::WriteWav(mono, std::vector<float>(512, 0.25f), 48000, 1, 16));
    std::vector<float> st(1024);
    // Even indices are the left channel at 0.25, odd ones the right at 0.5; different levels make
    // a swapped or dropped channel visible.
    for (size_t i = 0; i < st.size(); ++i) st[i] = i % 2 ? 0.5f : 0.25f;
    ASSERT_TRUE(zt::WriteWav(stereo, st, 48000, 2, 16));
    std::vector<float> sx(6 * 512);
    // Channel c holds 0.1 * (c + 1), so the result reveals which channels went into it.
    for (size_t i = 0; i < sx.size(); ++i) sx[i] = 0.1f * static_cast<float>(i % 6 + 1);
    ASSERT_TRUE(zt::WriteWav(six, sx, 48000, 6, 32));
    {
        WavPtr w(mono.c_str());
        ASSERT_TRUE(WavReopen(w.w, false));
        SampleBlock* b = WavReadBlock(w.w, 2);
        // 0.25 is 0x2000 in 16 bits, moved to the top of the 32-bit sample. Mode 2 puts the mono
        // value on both sides.
        EXPECT_EQ(b->samples[0], 0x2000 << 16);
        EXPECT_EQ(b->samples[1], 0x2000 << 16);
    }
    {
        WavPtr w(stereo.c_str());
        ASSERT_TRUE(WavReopen(w.w, false));
        SampleBlock* b = WavReadBlock(w.w, 1);
        // Mode 1 mixes down to one channel by averaging: each side is halved by shifting 15
        // instead of 16, giving (0.25 + 0.5) / 2 = 0.375 of full scale.
        EXPECT_EQ(b->samples[0], (0x2000 << 15) + (0x4000 << 15));
    }
    {
        WavPtr w(six.c_str());
        ASSERT_TRUE(WavReopen(w.w, false));
        SampleBlock* b = WavReadBlock(w.w, 2);
        // Left: (0.1 + 0.3 + 0.5) / 3, right: (0.2 + 0.4 + 0.6) / 3.
        EXPECT_NEAR(b->samples[0] / 2147483648.0, 0.3, 1e-6);
        EXPECT_NEAR(b->samples[1] / 2147483648.0, 0.4, 1e-6);
    }
}

// Hostile headers: bounded reads, a clear status, never a crash.
TEST(WavFile, MalformedFilesNeverCrash) {
    zt::TempDir dir;
    const std::string good = dir.File("good.wav");
    ASSERT_TRUE(zt::WriteWav(good, zt::Tone(8000, 2, 0.2, 300.0, -6.0), 8000, 2, 16));
    {
        WavPtr w(good.c_str());   // gains its level chunk
        ASSERT_EQ(w->status, 0);
    }
    ItemPart parts[1] = {{10, 900}};
    PlaylistItem item = ItemFor(good);
    item.partCount = 1;
    item.parts = parts;
    {
        WavPtr w;
        // Adds the cue and plst chunks, so that the file has all five chunk ids the size loop
        // below looks up.
        ASSERT_EQ(WavWriteParts(w.w, &item), 0);
    }
    const auto original = ft::ReadBytes(good);
    const std::string bad = dir.File("bad.wav");
    // Writes the bytes to a file, opens it and checks what must hold for any input that parses
    // with samples. The status goes back to the caller, which may expect a certain value or ignore
    // it.
    auto check = [&](const std::vector<uint8_t>& bytes) {
        ft::WriteBytes(bad, bytes);
        WavPtr w(bad.c_str());
        if (w->status == 0 && w->totalSamples > 0) {
            EXPECT_GT(w->channels, 0);
            EXPECT_LE(w->channels, kWavMaxChannels);
            // The claimed audio must fit in the bytes present. The product is formed in 64 bits so
            // that a huge frame count cannot wrap around and pass.
            EXPECT_LE(static_cast<int64_t>(w->totalSamples) * w->bytesPerFrame,
                      static_cast<int64_t>(bytes.size()));
            for (int i = 0; i < w->partCount; ++i) {
                // Regions come from cue and plst values in the file, so they have to be limited to
                // its length whatever those values say.
                EXPECT_LE(w->parts[i].start, w->totalSamples);
                EXPECT_LE(w->parts[i].end, w->totalSamples);
            }
            if (WavReopen(w.w, false)) {
                SampleBlock* b = WavReadBlock(w.w, 2);
                if (b) b->inUse = 0;
            }
        }
        return w->status;
    };
    // Truncations at every chunk boundary and in between.
    for (size_t n = 0; n < original.size(); n += n < 64 ? 1 : 97) {
        // Lengths 0 to 64 are tried one by one, to cut the header at every byte, and after that in
        // steps of 97.
        check(std::vector<uint8_t>(original.begin(), original.begin() + static_cast<long>(n)));
    }
    // Huge sizes in every chunk header.
    for (const char* id : {"fmt ", "data", "cue ", "plst", "levl"}) {
        auto bytes = original;
        const long at = ft::FindChunk(bytes, id);
        ASSERT_GE(at, 0) << id;
        // The large values turn negative or overflow easily in signed arithmetic, some are odd and
        // so involve a pad byte, and 5 and 3 are too small for the chunks' usual fields.
        for (uint32_t size : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000001u, 5u, 3u}) {
            std::memcpy(&bytes[at + 4], &size, 4);
            check(bytes);
        }
    }
    // Zero channels and too many.
    for (uint16_t channels : {0, 9, 0xFFFF}) {
        auto bytes = original;
        // The channel count is at offset 22: 12 bytes of RIFF header, 8 of chunk header and 2 of
        // format tag come before it.
        std::memcpy(&bytes[22], &channels, 2);
        EXPECT_EQ(check(bytes), WavBadFormat) << channels;
    }
    // Seeded random mutations of the header area.
    std::mt19937 rng(20261215);
    for (int round = 0; round < 400; ++round) {
        auto bytes = original;
        const int flips = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < flips; ++k) {
            // About half of the changes land in the first 64 bytes, where the header fields are,
            // and the rest anywhere in the file.
            const size_t at = rng() % 2 ? rng() % 64 : rng() % bytes.size();
            bytes[at] = static_cast<uint8_t>(rng());
        }
        // About one round in four also cuts the file, possibly down to nothing.
        if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
        // No status is expected here, because a mutation may well leave a valid file; the checks
        // inside the lambda are what counts.
        check(bytes);
    }
}

TEST(WavFile, StatusCodes) {
    zt::TempDir dir;
    const std::string path = dir.File("s.wav");
    ASSERT_TRUE(zt::WriteWav(path, zt::Silence(8000, 1, 0.1), 8000, 1, 16));
    const auto original = ft::ReadBytes(path);
    struct Row {
        size_t offset;
        uint32_t value;
        // Width of the field to overwrite, so that a 2-byte field is changed without touching its
        // neighbour.
        int bytes;
        int status;
    };
    const Row rows[] = {
        {24, 4000, 4, WavBadRate}, {24, 200000, 4, WavBadRate}, {34, 4, 2, WavBadFormat},
        {34, 40, 2, WavBadFormat}, {40, 0, 4, WavEmptyData},    {40, 100000, 4, WavDataPastEnd},
        {20, 0xFFFE, 2, 0xFFFE},   {20, 0x50, 2, 80},
    };
    for (const Row& r : rows) {
        // Starts from the intact bytes for each row, so one wrong field alone decides the status.
        // The fixture has 1600 data bytes, which makes a claimed 100000 run past the end.
        auto bytes = original;
        std::memcpy(&bytes[r.offset], &r.value, static_cast<size_t>(r.bytes));
        ft::WriteBytes(path, bytes);
        WavPtr w(path.c_str());
        EXPECT_EQ(w->status, r.status) << r.offset << " " << r.value;
    }
    WavPtr missing(dir.File("missing.wav").c_str());
    // A missing file also gives status 0, so the status alone does not tell that there is audio;
    // totalSamples has to be looked at too.
    EXPECT_EQ(missing->status, 0);
    EXPECT_EQ(missing->totalSamples, 0);
}

}   // namespace

namespace {

TEST(WavFile, CueChunkWithoutPlstGetsOne) {
    zt::TempDir dir;
    const std::string path = dir.File("cues.wav");
    ASSERT_TRUE(zt::WriteWav(path, zt::Silence(8000, 1, 1.0), 8000, 1, 16));
    auto bytes = ft::ReadBytes(path);
    auto put = [&](uint32_t v) { zt::AppendLe32(&bytes, v); };
    const char* cue = "cue ";
    bytes.insert(bytes.end(), cue, cue + 4);
    // Room for four points, exactly what two regions need, so the writer can fill in the existing
    // chunk and has only the plst chunk to add.
    put(4 + 4 * 24);
    put(4);
    for (uint32_t id = 1; id <= 4; ++id) {
        put(id);
        // The positions start at zero, so the values read back later must come from the writer.
        put(0);
        put(0x61746164);
        put(0);
        put(0);
        put(0);
    }
    zt::SetRiffSize(&bytes);
    ft::WriteBytes(path, bytes);

    ItemPart parts[2] = {{700, 100}, {2000, 3000}};   // the first one given end first
    PlaylistItem item = ItemFor(path);
    item.partCount = 2;
    item.parts = parts;
    WavPtr wav;
    ASSERT_EQ(WavWriteParts(wav.w, &item), 0);
    WavParseHeader(wav.w, path.c_str());
    ASSERT_EQ(wav->partCount, 2);
    // The region given as 700 to 100 comes back in ascending order; a plst entry stores a length,
    // which has to be positive.
    EXPECT_EQ(wav->parts[0].start, 100);
    EXPECT_EQ(wav->parts[0].end, 700);
    EXPECT_EQ(wav->parts[1].start, 2000);
    EXPECT_EQ(wav->parts[1].end, 3000);
    const auto after = ft::ReadBytes(path);
    // The added plst chunk has to be counted in the RIFF size as well.
    EXPECT_EQ(ft::Le32(after, 4), after.size() - 8);
    zt::AudioData data;
    ASSERT_TRUE(zt::ReadAudioFile(path, &data));
    EXPECT_EQ(data.frames, 8000u);
}

}   // namespace

namespace {

// Level chunks are appended only where the next parse finds them: a file is never
// grown twice, never behind a cut chunk or stray bytes, and its regions stay put.
TEST(WavFile, OpeningNeverDamagesTheFile) {
    zt::TempDir dir;
    const std::string base = dir.File("base.wav");
    ASSERT_TRUE(zt::WriteWav(base, zt::Tone(8000, 2, 0.1, 440.0, -6.0), 8000, 2, 16));   // 800 frames
    const auto plain = ft::ReadBytes(base);
    // 800 >> 8 is 3, plus one, times two channels: 8 level bytes.
    const uint32_t kValues = 2 * ((800 >> 8) + 1);
    // The claimed size and the number of body bytes are separate arguments, so a chunk can be
    // built that promises more than it holds.
    auto chunk = [](std::vector<uint8_t>* b, const char* id, uint32_t size, size_t bodyBytes) {
        b->insert(b->end(), id, id + 4);
        zt::AppendLe32(b, size);
        for (size_t i = 0; i < bodyBytes; ++i) b->push_back(static_cast<uint8_t>(0x11 + i));
    };
    // plst (cue 1, 100 frames), (cue 3, 200 frames) and a cue chunk claiming four
    // points that holds two and ten bytes of the third: id 3 but no sample offset.
    auto cutCue = [](std::vector<uint8_t>* b) {
        auto put = [&](uint32_t v) { zt::AppendLe32(b, v); };
        b->insert(b->end(), {'p', 'l', 's', 't'});
        put(4 + 2 * 12);
        put(2);
        put(1);
        put(100);
        put(0);
        // This entry would become a second region if the parser accepted the partial third point.
        // Leaving it out gives the single region 50 to 150 expected in the table.
        put(3);
        put(200);
        put(0);
        b->insert(b->end(), {'c', 'u', 'e', ' '});
        put(4 + 4 * 24);
        put(4);
        put(1);
        put(50);
        put(0x61746164);
        put(0);
        put(0);
        put(50);
        put(2);
        put(150);
        put(0x61746164);
        put(0);
        put(0);
        put(150);
        put(3);
        put(0);
        b->push_back('d');
        b->push_back('a');
    };
    struct Row {
        const char* name;
        std::function<void(std::vector<uint8_t>*)> build;
        bool appends;   // a level chunk goes at the end
        bool takesRegions;   // region chunks can be appended
        ItemPart region;   // the one region every open reports
    };
    const ItemPart whole{0, 800};
    const Row rows[] = {
        {"plain", [](std::vector<uint8_t>*) {}, true, true, whole},
        {"last chunk cut short", [&](std::vector<uint8_t>* b) { chunk(b, "LIST", 100, 20); }, false, false,
         whole},
        {"cue cut inside a point", cutCue, false, false, {50, 150}},
        {"stray bytes after the chunks",
         [](std::vector<uint8_t>* b) {
             // Three bytes are too few for the 8 bytes of id and size that start a chunk.
             b->insert(b->end(), {'a', 'b', 'c'});
         },
         false, false, whole},
        {"id without a size",
         [&](std::vector<uint8_t>* b) {
             b->insert(b->end(), {'L', 'I', 'S', 'T'});
         },
         false, false, whole},
        {"odd chunk without pad", [&](std::vector<uint8_t>* b) { chunk(b, "LIST", 5, 5); }, true, true,
         whole},
        {"odd chunk with pad",
         [&](std::vector<uint8_t>* b) {
             // 8 header bytes and 5 of body add 13, so the file has an odd length until the pad
             // byte is there; the size field stays 5 either way.
             chunk(b, "LIST", 5, 5);
             b->push_back(0);
         },
         true, true, whole},
        {"level chunk without values",
         [&](std::vector<uint8_t>* b) {
             uint8_t head[kLevelHeaderBytes];
             // A header announcing zero values: the peaks have to be computed on each open, yet no
             // second level chunk may be added.
             WavBuildLevelHeader(head, 2, 0);
             b->insert(b->end(), head, head + sizeof head);
         },
         false, true, whole},
    };
    // One row per call, so that a failed assertion ends only its own row.
    auto check = [&](const Row& row) {
        const std::string path = dir.File("f.wav");
        auto fixture = plain;
        row.build(&fixture);
        // Makes the RIFF size match the bytes, so the row's own oddity is the only one in the
        // file.
        zt::SetRiffSize(&fixture);
        ASSERT_TRUE(ft::WriteBytes(path, fixture));

        std::vector<uint8_t> afterFirst;
        // The first open may append; the second and third must leave exactly the bytes the first
        // one left.
        for (int open = 0; open < 3; ++open) {
            WavPtr wav(path.c_str());
            ASSERT_EQ(wav->status, 0) << "open " << open;
            EXPECT_EQ(wav->totalSamples, 800);
            EXPECT_EQ(wav->peakFrames, 4) << "open " << open;   // from the chunk, or computed
            ASSERT_EQ(wav->partCount, 1) << "open " << open;
            EXPECT_EQ(wav->parts[0].start, row.region.start);
            EXPECT_EQ(wav->parts[0].end, row.region.end);
            if (open == 0) afterFirst = ft::ReadBytes(path);
            else EXPECT_EQ(ft::ReadBytes(path), afterFirst) << "open " << open;
        }
        if (row.appends) {
            // An odd file gets one pad byte before the new chunk, because chunks start at even
            // offsets.
            const size_t pad = fixture.size() & 1;
            ASSERT_EQ(afterFirst.size(), fixture.size() + pad + kLevelHeaderBytes + kValues);
            EXPECT_TRUE(std::equal(fixture.begin() + 8, fixture.end(),
                                   afterFirst.begin() + 8));   // all but the RIFF size
            EXPECT_EQ(ft::Le32(afterFirst, 4), afterFirst.size() - 8);
            EXPECT_EQ(std::string(afterFirst.begin() + static_cast<long>(fixture.size() + pad),
                                  afterFirst.begin() + static_cast<long>(fixture.size() + pad + 4)),
                      "levl");
            if (ft::HaveTool("sndfile-info")) {
                std::string text;
                ft::Run("sndfile-info '" + path + "'", &text);
                EXPECT_NE(text.find("levl : "), std::string::npos) << text;
                EXPECT_EQ(text.find("Exiting parser"), std::string::npos) << text;
            }
        } else {
            // Where nothing may be appended, opening must not change a single byte, the RIFF size
            // included.
            EXPECT_EQ(afterFirst, fixture);
        }
        if (row.appends && ft::HaveTool("sox")) {
            std::string out;
            ASSERT_EQ(ft::Run("soxi -s '" + path + "'", &out), 0) << out;
            EXPECT_EQ(std::stol(out), 800);
        }

        // Regions go where the next parse reads them, or the write says it failed.
        const auto beforeWrite = ft::ReadBytes(path);
        ItemPart parts[2] = {{10, 300}, {400, 700}};
        PlaylistItem item = ItemFor(path);
        item.partCount = 2;
        item.parts = parts;
        WavPtr writer;
        const int written = WavWriteParts(writer.w, &item);
        // Opened before the byte comparison below, so that one covers this parse as well as the
        // refused write.
        WavPtr reread(path.c_str());
        if (row.takesRegions) {
            EXPECT_EQ(written, 0);
            ASSERT_EQ(reread->partCount, 2);
            EXPECT_EQ(reread->parts[1].start, 400);
            EXPECT_EQ(reread->parts[1].end, 700);
        } else if (written != 0) {
            EXPECT_EQ(ft::ReadBytes(path), beforeWrite);
        }
        // Rows that do not promise room may still succeed, for example by reusing chunks already
        // there, but a reported success has to be readable by the next parse.
        if (written == 0) {
            ASSERT_EQ(reread->partCount, 2);
            EXPECT_EQ(reread->parts[0].start, 10);
            EXPECT_EQ(reread->parts[0].end, 300);
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        check(row);
    }
}

}   // namespace
