/*
 * Runs whole recordings through Recorder in temporary folders and compares the WAV files on disk
 * with bytes and peak values worked out here. Start opens the file, WriteSamples puts audio into a
 * ring, Flush moves full slots to disk as the timer would, and Stop writes the rest with the peak
 * chunk and returns 1 for a kept recording or 0 for a discarded one. Audio data begins at byte
 * 656, and many offsets below build on that. Some tests also need the command line tools soxi,
 * ffprobe and sndfile-info, and FakeVideo takes the place of the companion video.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "file_faults.h"
#include "recorder.h"
#include "tempdir.h"
#include "process.h"

namespace {

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into the header.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads little-endian, lowest byte first: 5C 02 00 00 gives 604. There is no bounds check. Each
// byte is widened before its shift, so a top byte of 128 or more does not overflow an int.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t Get16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Error output is merged in, so a warning from a tool also breaks the exact comparisons.
std::string Shell(const std::string& command) { return zt::ShellOutput(command + " 2>&1"); }

// Deterministic left-justified samples covering the full range, with a
// full-scale negative value now and then.
std::vector<int32_t> Pattern(int frames, int channels, uint32_t seed = 7) {
    // Unsigned arithmetic wraps by definition, so a seed gives the same samples on every run. The
    // full-scale value comes at 0, 997, 1994 and so on. As 997 is odd, it falls on both channels
    // of a stereo signal in turn.
    std::vector<int32_t> s(size_t(frames) * channels);
    uint32_t x = seed;
    for (size_t i = 0; i < s.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        s[i] = (i % 997 == 0) ? INT32_MIN : int32_t(x);
    }
    return s;
}

// The struct takes the rate before the bits, the other way round from this helper. The last three
// values are the video fields, zero for a recording without video.
RecorderFormat Format(int channels, int bits, int rate = 48000) {
    return RecorderFormat{channels, rate, bits, 0, 0, 0};
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Widening comes before the negation, because the negative of INT32_MIN does not fit in 32 bits.
// Here it gives 2147483648.
int64_t Abs64(int32_t v) { return v < 0 ? -int64_t(v) : int64_t(v); }

// Expected levl points of mapped samples.
std::vector<uint8_t> ExpectedPeaks(const std::vector<int32_t>& s, int channels) {
    std::vector<uint8_t> out;
    size_t frames = s.size() / channels;
    // Only whole blocks of 256 frames count, so a shorter tail gives no point: 1001 frames make 3
    // points per channel.
    for (size_t b = 0; b + 256 <= frames; b += 256)
        for (int c = 0; c < channels; ++c) {
            int64_t m = 0;
            for (size_t f = b; f < b + 256; ++f) m = std::max(m, Abs64(s[f * channels + c]));
            // The shift maps the range to 0 to 256. Full-scale negative is 2147483648 >> 23 = 256,
            // which would wrap to 0 in a byte without the limit of 255.
            out.push_back(uint8_t(std::min<int64_t>(255, m >> 23)));
        }
    return out;
}

std::vector<uint8_t> Packed(const std::vector<int32_t>& s, int bits) {
    std::vector<uint8_t> out(s.size() * (bits / 8));
    PackSamples(out.data(), s.data(), int(s.size()), bits);
    return out;
}

// Stands in for the companion video and lets a test decide when the first key picture arrives and
// how large the delay is. The Recorder gets a plain pointer to it, so tests declare it before the
// Recorder and it is destroyed after it.
class FakeVideo : public RecordVideo {
public:
    bool OpenForRecording(const QString& path) override {
        path_ = path;
        return true;
    }
    void SetVideoFormat(int, int, int, int) override {}
    // Writes a small real file, so tests can see whether the video was created and later removed.
    void StartRecording() override {
        QFile f(path_);
        f.open(QIODevice::WriteOnly);
        f.write("mp4");
    }
    bool AwaitingKeyFrame() const override { return awaiting.load(); }
    int VideoDelay() const override { return delayMs; }
    void FinishRecording() override { finished = true; }
    // Starts as true, so audio is dropped until a test clears it.
    std::atomic<bool> awaiting{true};
    int delayMs = 0;
    bool finished = false;
    QString path_;
};

}   // namespace

TEST(RecorderTest, PeakPointOfFullScaleNegativeIs255) {
    // The magnitude 2^31 shifted by 23 gives 256 and is limited to 255. The last two lines mark
    // the lowest step: 2^23 gives 1, one less gives 0.
    EXPECT_EQ(PeakPoint(AbsSample(INT32_MIN)), 255);
    EXPECT_EQ(PeakPoint(AbsSample(INT32_MAX)), 255);
    EXPECT_EQ(PeakPoint(AbsSample(-(1 << 23))), 1);
    EXPECT_EQ(PeakPoint(AbsSample((1 << 23) - 1)), 0);
}

struct LayoutCase {
    int channels;
    int bits;
    int frames;
};

class RecorderLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The file byte by byte: header, bext, fmt, data, and levl right after the audio.
TEST_P(RecorderLayoutTest, FileMatchesSamplesAndPeaks) {
    const LayoutCase c = GetParam();
    zt::TempDir dir;
    // The number -1 asks for the next free number, here take_001.wav.
    Recorder r(Q(dir.path()), "take", -1, "%b_%n");
    ASSERT_FALSE(r.folderError);
    r.Start(Format(c.channels, c.bits));
    std::vector<int32_t> s = Pattern(c.frames, c.channels);
    // Uneven blocks, flushed as the timer would.
    for (int at = 0; at < c.frames;) {
        // 317 divides neither the 256 frames of a peak block nor the size of a ring slot, so
        // blocks run across both kinds of boundary.
        int n = std::min(c.frames - at, 317);
        r.WriteSamples(s.data() + size_t(at) * c.channels, n, c.channels);
        r.Flush();
        at += n;
    }
    ASSERT_EQ(r.Stop(), 1);
    std::vector<uint8_t> b = ReadBytes(r.FileName().toStdString());
    const std::vector<uint8_t> data = Packed(s, c.bits);
    const std::vector<uint8_t> peaks = ExpectedPeaks(s, c.channels);
    const size_t n = data.size();
    // The 128 bytes are the head of the levl chunk, present even without points: 200 stereo frames
    // of 16 bits give 656 + 800 + 128 = 1584.
    ASSERT_EQ(b.size(), 656 + n + 128 + peaks.size());
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(Get32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEbext");
    // The chunks follow without gaps: 12 + 8 + 604 = 624 for the start of fmt, 24 more for data at
    // 648, and 8 more for the first sample at 656.
    EXPECT_EQ(Get32(b, 16), 604u);
    // The date and time change with every run, so only a separator of each is checked.
    EXPECT_EQ(b[340 + 4], '-');
    EXPECT_EQ(b[350 + 2], ':');
    EXPECT_EQ(std::string(b.begin() + 624, b.begin() + 628), "fmt ");
    EXPECT_EQ(Get16(b, 632), 1);
    EXPECT_EQ(Get16(b, 634), c.channels);
    EXPECT_EQ(Get32(b, 636), 48000u);
    // Bytes per second: 48000 * 2 * 16 / 8 = 192000 for 16-bit stereo.
    EXPECT_EQ(Get32(b, 640), uint32_t(48000 * c.channels * c.bits / 8));
    EXPECT_EQ(Get16(b, 644), c.channels * c.bits / 8);
    EXPECT_EQ(Get16(b, 646), c.bits);
    EXPECT_EQ(std::string(b.begin() + 648, b.begin() + 652), "data");
    EXPECT_EQ(Get32(b, 652), n);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), b.begin() + 656));
    const size_t levl = 656 + n;   // no pad byte, even for an odd n
    EXPECT_EQ(std::string(b.begin() + levl, b.begin() + levl + 4), "levl");
    // A chunk size leaves out its own 8 bytes of id and size, hence 120 and not 128.
    EXPECT_EQ(Get32(b, levl + 4), 120 + peaks.size());
    EXPECT_EQ(Get32(b, levl + 12), 1u);
    EXPECT_EQ(Get32(b, levl + 20), 256u);
    EXPECT_EQ(Get32(b, levl + 24), uint32_t(c.channels));
    // Counts points per channel, not bytes: 30011 stereo frames give 117, stored as 234 bytes.
    EXPECT_EQ(Get32(b, levl + 28), peaks.size() / c.channels);
    EXPECT_EQ(Get32(b, levl + 36), 128u);
    EXPECT_TRUE(std::equal(peaks.begin(), peaks.end(), b.begin() + levl + 128));
}

// None of the frame counts is a multiple of 256, so each case ends in an unfinished peak block
// that must give no point.
INSTANTIATE_TEST_SUITE_P(Widths, RecorderLayoutTest,
                         ::testing::Values(LayoutCase{2, 16, 48000}, LayoutCase{2, 24, 30011},
                                           LayoutCase{2, 32, 20000},
                                           LayoutCase{1, 24, 1001},   // odd data length
                                           LayoutCase{8, 16, 9000},
                                           LayoutCase{2, 16, 200}));   // no peak point

// The peak store ends with its 99th block: later points are left out (the levl
// chunk covers the start of the recording), the audio goes on whole, and nothing
// is stored past the last block. Small blocks stand in for the 1 MiB ones.
TEST(RecorderTest, PeakStoreEndsWithItsLastBlock) {
    zt::TempDir dir;
    Recorder r(Q(dir.path()), "long", -1, "%b_%n");
    ASSERT_FALSE(r.folderError);
    // Set before Start, so the small blocks apply to the whole recording.
    r.SetPeakBlockPoints(64);
    r.Start(Format(2, 16));
    // 99 blocks of 64 points hold 6336 points, which is 3168 for each of the two channels.
    const size_t kept = 99 * 64;
    // That makes (3168 + 500) * 256 + 77 = 939085 frames: 500 point pairs more than the store
    // holds, and a tail too short for a point.
    const int frames = int(kept / 2 + 500) * 256 + 77;
    const std::vector<int32_t> s = Pattern(frames, 2, 11);
    for (int at = 0; at < frames;) {
        const int n = std::min(frames - at, 480);
        r.WriteSamples(s.data() + size_t(at) * 2, n, 2);
        r.Flush();
        at += n;
    }
    // A full peak store must not count as lost audio.
    EXPECT_EQ(r.DroppedFrames(), 0u);
    ASSERT_EQ(r.Stop(), 1);
    const std::vector<uint8_t> b = ReadBytes(r.FileName().toStdString());
    const size_t n = size_t(frames) * 4;
    ASSERT_EQ(b.size(), 656 + n + 128 + kept);
    EXPECT_EQ(Get32(b, 4), b.size() - 8);
    EXPECT_EQ(Get32(b, 652), n);
    const std::vector<uint8_t> data = Packed(s, 16);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), b.begin() + 656));
    const size_t levl = 656 + n;
    EXPECT_EQ(std::string(b.begin() + levl, b.begin() + levl + 4), "levl");
    EXPECT_EQ(Get32(b, levl + 4), 120 + kept);
    EXPECT_EQ(Get32(b, levl + 28), kept / 2);
    std::vector<uint8_t> peaks = ExpectedPeaks(s, 2);
    // Checks that the recording really overran the store, 7336 points against 6336. Otherwise the
    // cut below would hide nothing and the test would prove little.
    ASSERT_GT(peaks.size(), kept);
    peaks.resize(kept);
    EXPECT_TRUE(std::equal(peaks.begin(), peaks.end(), b.begin() + levl + 128));
}

// Independent readers agree on the format, the duration and the chunks.
TEST(RecorderTest, ReadersSeeFormatBextAndLevl) {
    zt::TempDir dir;
    for (int bits : {16, 24, 32}) {
        Recorder r(Q(dir.path()), "bits" + QString::number(bits), -1, "%b_%n");
        r.Start(Format(2, bits));
        std::vector<int32_t> s = Pattern(4800, 2);
        // 20 blocks of 4800 frames are 96000 frames, exactly 2 s at 48000.
        for (int i = 0; i < 20; ++i) {
            r.WriteSamples(s.data(), 4800, 2);
            r.Flush();
        }
        ASSERT_EQ(r.Stop(), 1);
        const std::string f = r.FileName().toStdString();
        EXPECT_EQ(Shell("soxi -D '" + f + "'"), "2.000000\n") << bits;
        EXPECT_EQ(Shell("soxi -c '" + f + "'"), "2\n");
        EXPECT_EQ(Shell("soxi -b '" + f + "'"), std::to_string(bits) + "\n");
        const std::string probe = Shell(
            "ffprobe -v error -show_entries stream=channels,duration,bits_per_sample -of "
            "default=nw=1 '" +
            f + "'");
        EXPECT_NE(probe.find("channels=2"), std::string::npos) << probe;
        EXPECT_NE(probe.find("duration=2.000000"), std::string::npos) << probe;
        const std::string info = Shell("sndfile-info '" + f + "'");
        EXPECT_NE(info.find("bext"), std::string::npos) << info;
        EXPECT_NE(info.find("levl"), std::string::npos) << info;
        // Leaving out the first letter matches both "Error" and "error".
        EXPECT_EQ(info.find("rror"), std::string::npos) << info;
    }
}

// Both vectors hold one interleaved frame, frame with in channels and expected with out channels.
struct MapCase {
    int in;
    int out;
    std::vector<int32_t> frame;
    std::vector<int32_t> expected;
};

TEST(RecorderTest, ChannelMapping) {
    // Stereo to mono takes the average, also for negative values: -3 and -1 give -2. Mono is
    // copied to both sides. Four channels to two keeps the first two, and two to four repeats the
    // pair.
    const std::vector<MapCase> cases = {
        {2, 1, {1 << 30, 1 << 29}, {(1 << 29) + (1 << 28)}},
        {2, 1, {-3 * 65536, -1 * 65536}, {-2 * 65536}},
        {1, 2, {5 << 16}, {5 << 16, 5 << 16}},
        {4, 2, {1 << 16, 2 << 16, 3 << 16, 4 << 16}, {1 << 16, 2 << 16}},
        {2, 4, {1 << 16, 2 << 16}, {1 << 16, 2 << 16, 1 << 16, 2 << 16}},
    };
    zt::TempDir dir;
    for (const MapCase& c : cases) {
        Recorder r(Q(dir.path()), "map", -1, "%b_%n");
        // With 32 bits nothing is rounded away, so the mapped values can be read back exactly.
        r.Start(Format(c.out, 32));
        std::vector<int32_t> in;
        for (int i = 0; i < 10; ++i) in.insert(in.end(), c.frame.begin(), c.frame.end());
        // Nothing is flushed here: ten frames do not fill a slot, and Stop has to write them.
        r.WriteSamples(in.data(), 10, c.in);
        ASSERT_EQ(r.Stop(), 1);
        std::vector<uint8_t> b = ReadBytes(r.FileName().toStdString());
        ASSERT_EQ(Get32(b, 652), 10u * c.out * 4);
        for (int f = 0; f < 10; ++f)
            for (int ch = 0; ch < c.out; ++ch)
                EXPECT_EQ(int32_t(Get32(b, 656 + (f * c.out + ch) * 4)), c.expected[size_t(ch)])
                    << c.in << "->" << c.out;
    }
}

// The existing files are created before the Recorder, which picks its name from what it finds in
// the folder. base, number and pattern go to its constructor as they are.
struct NameCase {
    std::vector<std::string> existing;
    std::string base;
    int number;
    std::string pattern;
    std::string expected;
    int expectedNumber;
};

TEST(RecorderTest, NamesAndNumbering) {
    // With -1 the number goes on after the highest one found: 4 and 12 give 13, and the gap from 5
    // is not filled. An explicit number moves up from itself past taken names. Slashes and colons
    // are removed from the base, and runs of spaces shrink to one.
    const std::vector<NameCase> cases = {
        {{}, "take", -1, "%b_%n", "take_001.wav", 1},
        {{"take_004.wav", "take_012.wav"}, "take", -1, "%b_%n", "take_013.wav", 13},
        {{}, "take", 7, "%b_%n", "take_007.wav", 7},
        {{}, "take", 123, "%b_%n", "take_123.wav", 123},
        // An explicit number never truncates an existing recording.
        {{"take_007.wav", "take_008.wav"}, "take", 7, "%b_%n", "take_009.wav", 9},
        {{}, "a/b:c", 1, "%b_%n", "abc_001.wav", 1},
        {{}, "take", 0, "%b_%s_%t", "take_000_000.wav", 0},
        {{}, "  two   words ", 2, "%b %x", "two words x.wav", 2},
        {{}, "studio", 3, "%d-%n", "studio-003.wav", 3},
        // No number in the pattern: an existing file (or its video) is kept.
        {{"interview.wav", "interview.mp4"}, "interview", -1, "%b", "interview_1.wav", 1},
        {{"interview.mp4"}, "interview", -1, "%b", "interview_1.wav", 1},
        {{}, "interview", -1, "%b", "interview.wav", 1},
        {{}, "take", 4, "%b_%n.out", "take_004.out.wav", 4},
    };
    for (const NameCase& c : cases) {
        zt::TempDir dir;
        for (const std::string& e : c.existing) { std::ofstream(dir.File(e)) << "user data"; }
        Recorder r(Q(dir.path()), Q(c.base), c.number, Q(c.pattern));
        ASSERT_FALSE(r.folderError);
        EXPECT_EQ(QFileInfo(r.FileName()).fileName().toStdString(), c.expected) << c.pattern << " " << c.base;
        // The number has to follow the name when that moves on. A pattern without a number still
        // reports 1.
        EXPECT_EQ(r.fileNumber, c.expectedNumber) << c.expected;
        r.Start(Format(1, 16));
        int32_t one[4] = {1 << 20, 2 << 20, 3 << 20, 4 << 20};
        r.WriteSamples(one, 4, 1);
        EXPECT_EQ(r.Stop(), 1);
        // A real recording has been made by now, so unchanged text shows that no existing file was
        // opened for writing.
        for (const std::string& e : c.existing) {
            std::ifstream in(dir.File(e));
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "user data") << e;
        }
        EXPECT_FALSE(QFileInfo::exists(Q(dir.File("testical.wav"))));
        // Just one new file may appear. Hidden files are counted, so a leftover temporary file
        // would fail here too.
        EXPECT_EQ(QDir(Q(dir.path())).entryList(QDir::Files | QDir::Hidden).size(),
                  int(c.existing.size()) + 1);
    }
}

// The name is chosen at construction, maybe hours before Start: a file that
// appeared under it since (the recording or its video) is never truncated, and
// the recording and its companion take the next free name.
TEST(RecorderTest, ANameTakenBeforeStartMovesTheRecordingOn) {
    // chosen is the name given at construction, appeared the file put there before Start, and
    // recorded the name finally used. In the second case just the video name is taken, yet the
    // audio moves on as well, because the two share a base name.
    struct Case {
        const char* pattern;
        const char* chosen;
        const char* appeared;
        const char* recorded;
    } cases[] = {
        {"%b_%n", "take_001.wav", "take_001.wav", "take_002.wav"},
        {"%b_%n", "take_001.wav", "take_001.mp4", "take_002.wav"},
        {"%b", "take.wav", "take.wav", "take_1.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appeared);
        zt::TempDir dir;
        FakeVideo video;
        // Without this the audio would be dropped while waiting for a key picture, and Stop would
        // return 0.
        video.awaiting = false;
        Recorder r(Q(dir.path()), "take", -1, c.pattern, &video);
        ASSERT_EQ(QFileInfo(r.FileName()).fileName().toStdString(), c.chosen);
        const std::string user = dir.File(c.appeared);
        std::ofstream(user, std::ios::binary) << "an imported take";
        const std::vector<uint8_t> before = ReadBytes(user);
        ASSERT_TRUE(r.Start(RecorderFormat{1, 48000, 16, 640, 480, 25000}));
        EXPECT_EQ(QFileInfo(r.FileName()).fileName().toStdString(), c.recorded);
        // The video must be opened under the name chosen in Start. With the earlier name the pair
        // would drift apart.
        EXPECT_EQ(video.path_, r.VideoFileName());
        std::vector<int32_t> s = Pattern(4800, 1);
        r.WriteSamples(s.data(), 4800, 1);
        EXPECT_EQ(r.Stop(), 1);
        EXPECT_EQ(ReadBytes(user), before);
        EXPECT_EQ(Shell("soxi -s '" + r.FileName().toStdString() + "'"), "4800\n");
    }
}

// A full disk: a Start that cannot write the header fails and leaves nothing; a
// write that fails part way ends the recording at the last whole frame on disk,
// and the header (with or without the peak chunk) describes exactly the file.
TEST(RecorderTest, AFullDiskIsReportedAndTheHeaderMatchesTheDisk) {
    // The limits are file sizes. 300 is less than the 656 bytes of the header. 100001 bytes of
    // audio end in the middle of a 4-byte frame. Four slots take 4 * 8192 * 2 = 65536 bytes, after
    // which 40 bytes cannot hold the levl head of 128, while 1128 hold the head and its 128
    // points.
    struct Case {
        const char* name;
        rlim_t limit;
        int slotCount;   // of 8192 samples
        bool started;
        bool levl;
    } cases[] = {
        {"no room for the header", 300, 4, false, false},
        {"full part way", 656 + 100001, 16, true, false},
        {"full at the peak chunk", 656 + 4 * 8192 * 2 + 40, 4, true, false},
        {"room for everything", 656 + 4 * 8192 * 2 + 128 + 1000, 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zt::TempDir dir;
        Recorder r(Q(dir.path()), "full", -1, "%b_%n");
        std::vector<int32_t> s = Pattern(8192, 2);
        int kept = 0;
        {
            // The limit has to cover Stop too, because the peak chunk is written there. It ends
            // with the block, before the file is read.
            zt::FileSizeLimit full(c.limit);
            ASSERT_TRUE(full.ok());
            EXPECT_EQ(r.Start(Format(2, 16)), c.started);
            for (int i = 0; i < c.slotCount; ++i) {
                // 4096 stereo frames fill exactly one slot, so each Flush has a whole slot to
                // write. After a refused Start these calls still run and must not create a file.
                r.WriteSamples(s.data(), 4096, 2);
                r.Flush();
            }
            kept = r.Stop();
        }
        // A missing peak chunk also counts as a failed write, even when all the audio is on disk.
        EXPECT_EQ(r.WriteFailed(), !c.levl);
        if (!c.started) {
            EXPECT_EQ(kept, 0);
            EXPECT_TRUE(QDir(Q(dir.path())).entryList(QDir::Files | QDir::Hidden).isEmpty());
            continue;
        }
        EXPECT_EQ(kept, 1);
        std::vector<uint8_t> b = ReadBytes(r.FileName().toStdString());
        ASSERT_GE(b.size(), 656u);
        const uint32_t n = Get32(b, 652);
        EXPECT_GT(n, 0u);
        // The data size is cut back to whole frames of 4 bytes, whatever the disk took of the last
        // one.
        EXPECT_EQ(n % 4, 0u);
        EXPECT_EQ(Get32(b, 4), b.size() - 8);
        // n / 4 is frames, / 256 peak blocks and * 2 channels: 65536 bytes give 16384 frames, 64
        // blocks and 128 points. Without the chunk the file ends with the audio.
        EXPECT_EQ(b.size(), 656u + n + (c.levl ? 128u + n / 4 / 256 * 2 : 0u));
        EXPECT_LE(b.size(), c.limit);
        // What is on disk is what was recorded, up to the full disk.
        const std::vector<uint8_t> packed = Packed(std::vector<int32_t>(s.begin(), s.begin() + 8192), 16);
        // The same slot was written each time, so the data must repeat every 16384 bytes. A last
        // part shorter than a slot is not compared here.
        for (uint32_t at = 0; at + 16384 <= n; at += 16384)
            ASSERT_TRUE(std::equal(packed.begin(), packed.end(), b.begin() + 656 + at)) << at;
        EXPECT_EQ(Shell("soxi -s '" + r.FileName().toStdString() + "'"), std::to_string(n / 4) + "\n");
    }
}

TEST(RecorderTest, FolderIsCreatedOrReported) {
    zt::TempDir dir;
    Recorder made(Q(dir.File("a/b/c")), "x", -1, "%b_%n");
    EXPECT_FALSE(made.folderError);
    EXPECT_TRUE(QDir(Q(dir.File("a/b/c"))).exists());
    // A plain file where a parent folder is needed makes creation fail for every user, which
    // permissions would not do for root.
    std::ofstream(dir.File("plain")) << "file";
    Recorder blocked(Q(dir.File("plain/sub")), "x", -1, "%b_%n");
    EXPECT_TRUE(blocked.folderError);
}

TEST(RecorderTest, EmptyRecordingIsDiscardedAndCanRestart) {
    zt::TempDir dir;
    Recorder r(Q(dir.path()), "take", -1, "%b_%n");
    r.Start(Format(2, 16));
    EXPECT_EQ(r.Stop(), 0);
    EXPECT_FALSE(QFileInfo::exists(r.FileName()));
    // The same Recorder can be started again after Stop. The discarded attempt must leave no state
    // behind that spoils the second one.
    r.Start(Format(2, 16));
    std::vector<int32_t> s = Pattern(1, 2);
    r.WriteSamples(s.data(), 1, 2);
    EXPECT_EQ(r.Stop(), 1);
    // One stereo frame is 4 bytes. It is too short for a peak point, so the levl chunk is just its
    // head.
    EXPECT_EQ(ReadBytes(r.FileName().toStdString()).size(), 656u + 4 + 128);
}

// The audio thread never waits for the disk: with the timer seven slots behind
// it drops (and counts) instead of touching a slot being written.
TEST(RecorderTest, FullRingDropsAndKeepsWhatItHolds) {
    zt::TempDir dir;
    Recorder r(Q(dir.path()), "ring", -1, "%b_%n");
    r.Start(Format(2, 16));
    // A slot counts samples over all channels, so stereo halves it to frames.
    const int slotFrames = kRecordSlotSamples / 2;
    std::vector<int32_t> s = Pattern(slotFrames * 10, 2);
    r.WriteSamples(s.data(), slotFrames * 10, 2);
    // Ten slots are offered in one call and the ring holds eight, so the last two are dropped.
    // Dropping is counted in frames, not samples.
    EXPECT_EQ(r.DroppedFrames(), uint64_t(slotFrames * 2));
    r.Flush();
    // The ring is free again: later audio follows the kept eight slots.
    r.WriteSamples(s.data(), 100, 2);
    ASSERT_EQ(r.Stop(), 1);
    std::vector<uint8_t> b = ReadBytes(r.FileName().toStdString());
    // The expected audio is the first eight slots followed by 200 samples, which are the 100
    // frames written after the flush. The dropped part leaves no gap or silence.
    std::vector<int32_t> kept(s.begin(), s.begin() + slotFrames * 8 * 2);
    kept.insert(kept.end(), s.begin(), s.begin() + 200);
    std::vector<uint8_t> data = Packed(kept, 16);
    ASSERT_EQ(Get32(b, 652), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), b.begin() + 656));
}

// The audio thread and the timer thread at once: every sample arrives, in order.
TEST(RecorderTest, ConcurrentWriteAndFlushKeepEverySample) {
    zt::TempDir dir;
    Recorder r(Q(dir.path()), "race", -1, "%b_%n");
    r.Start(Format(2, 24));
    // 1000 blocks of 480 frames are 10 s of audio, far more than the ring holds, so the slots are
    // reused many times during the run.
    const int blocks = 1000, frames = 480;
    std::vector<int32_t> s = Pattern(blocks * frames, 2);
    std::atomic<bool> done{false};
    // Flush runs here without a lock while the other thread writes, so the Recorder itself has to
    // keep the two apart.
    std::thread timer([&] {
        while (!done.load()) {
            r.Flush();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::thread audio([&] {
        for (int i = 0; i < blocks; ++i) {
            r.WriteSamples(s.data() + size_t(i) * frames * 2, frames, 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));   // ten times real time
        }
    });
    // The order matters: the timer must go on until the last block is written, and it must have
    // ended before Stop, so that Flush and Stop do not overlap. Stop then writes what the timer
    // left in the ring.
    audio.join();
    done = true;
    timer.join();
    // A drop would shift all later samples, so this is checked first and gives the clearer
    // failure.
    ASSERT_EQ(r.DroppedFrames(), 0u);
    ASSERT_EQ(r.Stop(), 1);
    std::vector<uint8_t> b = ReadBytes(r.FileName().toStdString());
    std::vector<uint8_t> data = Packed(s, 24);
    ASSERT_EQ(Get32(b, 652), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), b.begin() + 656));
}

// A small limit stands in for 4 GiB: the file ends below it with valid sizes.
TEST(RecorderTest, SizeLimitEndsTheFileBeforeTheSizesWrap) {
    zt::TempDir dir;
    Recorder r(Q(dir.path()), "long", -1, "%b_%n");
    const uint64_t limit = 200000;
    r.SetSizeLimit(limit);
    r.Start(Format(2, 16));
    std::vector<int32_t> s = Pattern(4800, 2);
    // 20 blocks of 4800 frames would take 384000 bytes, well past the limit of 200000.
    for (int i = 0; i < 20; ++i) {
        r.WriteSamples(s.data(), 4800, 2);
        r.Flush();
    }
    EXPECT_TRUE(r.LimitReached());
    EXPECT_GT(r.DroppedFrames(), 0u);
    ASSERT_EQ(r.Stop(), 1);
    std::vector<uint8_t> b = ReadBytes(r.FileName().toStdString());
    // The limit covers the whole file. Room for the peak chunk must be kept back while audio is
    // written, or adding it in Stop would pass the limit.
    EXPECT_LE(b.size(), limit);
    EXPECT_EQ(Get32(b, 4), b.size() - 8);
    const uint32_t n = Get32(b, 652);
    EXPECT_EQ(n % 4, 0u);
    EXPECT_EQ(std::string(b.begin() + 656 + n, b.begin() + 660 + n), "levl");
    EXPECT_EQ(Shell("soxi -s '" + r.FileName().toStdString() + "'"), std::to_string(n / 4) + "\n");
}

// The sizes are rewritten on every flush, so a killed recording reads up to
// the last flush.
TEST(RecorderTest, KilledRecordingReadsUpToLastFlush) {
    zt::TempDir dir;
    const QString folder = Q(dir.path());
    // The pipe tells the parent when the child has made its last flush, so the kill does not
    // depend on timing.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The recording runs in its own process because only a killed process skips Stop and the
    // destructors, which would otherwise complete the file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Recorder r(folder, "killed", -1, "%b_%n");
        r.Start(Format(2, 16));
        std::vector<int32_t> s = Pattern(4800, 2);
        for (int i = 0; i < 30; ++i) {   // 3 s
            r.WriteSamples(s.data(), 4800, 2);
            r.Flush();
        }
        r.WriteSamples(s.data(), 1000, 2);   // in the ring only
        char c = 1;
        (void)!write(ready[1], &c, 1);
        // The child waits here for its end. If it left this block it would run the parent's checks
        // as well.
        for (;;) pause();
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(child, SIGKILL);
    // Waiting until the child is gone makes sure that nothing writes to the file while it is read.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    const std::string f = dir.File("killed_001.wav");
    std::vector<uint8_t> b = ReadBytes(f);
    ASSERT_GE(b.size(), 656u);
    const uint32_t n = Get32(b, 652);
    // The peak chunk is written in Stop, which did not run, so the file ends with the audio.
    EXPECT_EQ(b.size(), 656u + n);
    // Whole slots only: 3 s of 16-bit stereo rounded down to 8192 samples.
    const uint32_t expected = (48000u * 3 * 2 / kRecordSlotSamples) * kRecordSlotSamples * 2;
    // 3 s are 288000 samples, or 35 whole slots of 8192: 286720 samples and 573440 bytes. The 1280
    // samples left over and the 2000 written last do not fill another slot, so they are lost with
    // the process.
    EXPECT_EQ(n, expected);
    EXPECT_EQ(Shell("soxi -s '" + f + "'"), std::to_string(expected / 4) + "\n");
    const std::string probe =
        Shell("ffprobe -v error -count_packets -show_entries stream=duration -of default=nw=1 '" + f + "'");
    char want[64];
    // 573440 bytes are 143360 frames, which gives 2.986667 s.
    std::snprintf(want, sizeof want, "duration=%.6f", expected / 4 / 48000.0);
    EXPECT_NE(probe.find(want), std::string::npos) << probe;
}

// While the companion waits for its first key picture the audio is dropped;
// then the measured video delay goes in as silence, ahead of the first audio.
TEST(RecorderTest, KeyFrameGapDropsAudioThenInsertsDelay) {
    for (int delayMs : {40, 5000}) {   // 5 s is more than the ring holds
        zt::TempDir dir;
        FakeVideo video;
        video.delayMs = delayMs;
        Recorder r(Q(dir.path()), "cam", -1, "%b_%n", &video);
        r.Start(RecorderFormat{2, 48000, 16, 1280, 720, 25000});
        std::vector<int32_t> s = Pattern(480, 2);
        // These five blocks come before the key picture and must not appear in the file.
        for (int i = 0; i < 5; ++i) r.WriteSamples(s.data(), 480, 2);
        video.awaiting = false;
        r.WriteSamples(s.data(), 480, 2);
        r.Flush();
        ASSERT_EQ(r.Stop(), 1);
        EXPECT_TRUE(video.finished);
        std::vector<uint8_t> b = ReadBytes(r.FileName().toStdString());
        // 48 frames per millisecond and 4 bytes per frame: 40 ms give 7680 bytes. 5000 ms are
        // 240000 frames against 32768 in the ring, so that silence cannot pass through the ring in
        // one piece.
        const size_t silence = size_t(delayMs) * 48 * 4;
        // Silence and one block remain: 7680 + 1920 = 9600 bytes for the short delay.
        ASSERT_EQ(Get32(b, 652), silence + 480 * 4) << delayMs;
        EXPECT_TRUE(
            std::all_of(b.begin() + 656, b.begin() + 656 + silence, [](uint8_t v) { return v == 0; }));
        std::vector<uint8_t> data = Packed(s, 16);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), b.begin() + 656 + silence));
        // The peaks begin with the first real samples: 480 frames give one point pair.
        EXPECT_EQ(Get32(b, 656 + silence + 480 * 4 + 28), 1u);
    }
}

TEST(RecorderTest, NoKeyPictureDiscardsBothFiles) {
    zt::TempDir dir;
    // awaiting stays true for the whole test, so all audio is dropped and the recording is empty
    // when Stop runs.
    FakeVideo video;
    Recorder r(Q(dir.path()), "cam", -1, "%b_%n", &video);
    r.Start(RecorderFormat{2, 48000, 16, 1280, 720, 25000});
    std::vector<int32_t> s = Pattern(480, 2);
    r.WriteSamples(s.data(), 480, 2);
    // Checked before Stop, so that the missing file afterwards means it was removed and not that
    // it was never created.
    EXPECT_TRUE(QFileInfo::exists(r.VideoFileName()));
    EXPECT_EQ(r.Stop(), 0);
    EXPECT_FALSE(QFileInfo::exists(r.FileName()));
    EXPECT_FALSE(QFileInfo::exists(r.VideoFileName()));
}
