#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "config/livelib_config.h"
#include "files/file_player.h"
#include "files/wav_file.h"
#include "livelib.h"
#include "tempdir.h"
#include "tone.h"

namespace {

// A 16-bit mono file whose sample n holds n (mod 32768): continuity shows.
std::string RampFile(const zt::TempDir& dir, int frames, int rate = 48000) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<float>(i % 32768) / 32768.0f;
    const std::string path = dir.File("ramp.wav");
    EXPECT_TRUE(zt::WriteWav(path, s, rate, 1, 16));
    return path;
}

struct Player {
    FilePlayer* p = FilePlayerCreate(48000, 48000);
    PlaylistItem item{};
    PlayRequest request{};
    LivelibConfig config;
    explicit Player(const std::string& path, int fileRate, int outputRate = 48000, int inputRate = 48000) {
        std::strcpy(item.path, path.c_str());
        request.fileRate = fileRate;
        request.itemCount = 1;
        request.items = &item;
        request.itemIndex = -1;
        request.startMs = -1;
        config.outputRate = outputRate;
        config.inputRate = inputRate;
        config.channels = 1;
        config.outputChannels = 1;
    }
    ~Player() {
        FilePlayerDestroy(p);
        std::free(item.parts);
        std::free(item.levels);
    }
    void Start() { FilePlayerStart(p, &request, &config); }
};

int32_t Frame(int n) { return (n % 32768) << 16; }

TEST(FilePlayer, BlocksContinueSeamlessly) {
    zt::TempDir dir;
    Player pl(RampFile(dir, 40000), 48000);
    pl.Start();
    FilePlayerSetPlayOn(pl.p, true);
    std::vector<int32_t> out(1000);
    int n = 0;
    for (int call = 0; call < 39; ++call) {
        FilePlayerStep(pl.p, false);
        FilePlayerRead(pl.p, out.data(), 1000, 1, PlayerPlayback);
        for (int i = 0; i < 1000; ++i, ++n) ASSERT_EQ(out[static_cast<size_t>(i)], Frame(n)) << "frame " << n;
    }
    PlayRequest* info = FilePlayerInfo(pl.p);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->length, 40000);
}

// Regions render as blocks cut at each region's end. A block shorter than what
// is left of a device request must not end the request: the next region follows
// at once, with no silence between.
TEST(FilePlayer, AShortBlockInsideARequestIsFollowedByTheNext) {
    zt::TempDir dir;
    Player pl(RampFile(dir, 40000), 48000);
    pl.item.parts = static_cast<ItemPart*>(std::malloc(2 * sizeof(ItemPart)));
    pl.item.parts[0] = {0, 16384 + 100};   // a full block, then one of 100 frames
    pl.item.parts[1] = {30000, 40000};
    pl.item.partCount = 2;
    pl.request.itemIndex = 0;
    pl.Start();
    FilePlayerSetPlayOn(pl.p, true);
    std::vector<int32_t> expected;
    for (int n = 0; n < 16484; ++n) expected.push_back(Frame(n));
    for (int n = 30000; n < 40000; ++n) expected.push_back(Frame(n));
    std::vector<int32_t> played, out(1000);
    while (played.size() < expected.size()) {
        FilePlayerStep(pl.p, false);
        FilePlayerRead(pl.p, out.data(), 1000, 1, PlayerPlayback);
        played.insert(played.end(), out.begin(), out.end());
    }
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(played[i], expected[i]) << "frame " << i;
}

TEST(FilePlayer, PlayOffLeavesBuffersUntouched) {
    zt::TempDir dir;
    Player pl(RampFile(dir, 5000), 48000);
    pl.Start();
    std::vector<int32_t> out(256, 77);
    FilePlayerRead(pl.p, out.data(), 256, 1, PlayerPlayback);
    FilePlayerRead(pl.p, out.data(), 256, 1, PlayerCapture);
    for (int32_t v : out) ASSERT_EQ(v, 77);
    FilePlayerSetPlayOn(pl.p, true);
    FilePlayerRead(pl.p, out.data(), 256, 1, PlayerCapture);
    EXPECT_EQ(out[5], Frame(5));
}

TEST(FilePlayer, EndStepsQueueSilenceThenReportTheEnd) {
    zt::TempDir dir;
    Player pl(RampFile(dir, 1000), 48000);
    pl.Start();   // the whole file fits in the first block
    FilePlayerSetPlayOn(pl.p, true);
    std::vector<int32_t> out(16384);
    FilePlayerRead(pl.p, out.data(), 1000, 1, PlayerPlayback);   // take the file's block
    EXPECT_EQ(FilePlayerStep(pl.p, true), 2);   // no block queued: depth 0
    EXPECT_EQ(FilePlayerStep(pl.p, false), 1);   // silence
    EXPECT_EQ(FilePlayerStep(pl.p, false), 0);   // silence again: over
}

TEST(FilePlayer, EachHeadAtItsOwnRate) {
    zt::TempDir dir;
    // Playback at 48000, capture at 44100; the file at 44100.
    Player pl(RampFile(dir, 30000, 44100), 44100, 48000, 44100);
    pl.Start();
    FilePlayerSetPlayOn(pl.p, true);
    std::vector<int32_t> out(480);
    FilePlayerRead(pl.p, out.data(), 480, 1, PlayerPlayback);
    EXPECT_EQ(pl.p->offset[PlayerPlayback], 441 + 32);
    FilePlayerRead(pl.p, out.data(), 480, 1, PlayerCapture);
    EXPECT_EQ(pl.p->offset[PlayerCapture], 480);
    EXPECT_EQ(out[100], Frame(100));
}

// A 44.1 kHz file into a faster and a slower path: the whole file at the new
// rate, the pitch kept, the converter's gain (441 / 480 at 48 kHz, 1 up to
// 32 kHz) and no break between blocks. Below about 25 kHz the converter reaches
// further ahead than 32 input frames: the player must hold that much, or the last
// taps of each piece read stale input (59 dB instead of 83 at 16 kHz).
TEST(FilePlayer, ConvertsToThePathRate) {
    // A 192 kHz file also holds a 30 kHz tone, which must not fold back to 18 kHz.
    const struct {
        int fileRate, rate;
        double gainDb;
    } cases[] = {{44100, 48000, 20 * std::log10(441.0 / 480.0)},
                 {44100, 16000, 0.0},
                 {192000, 48000, 20 * std::log10(441.0 / 480.0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileRate << " -> " << c.rate);
        zt::TempDir dir;
        const std::string path = dir.File("tone.wav");
        const bool high = c.fileRate > 60000;
        ASSERT_TRUE(zt::WriteWav(path,
                                 high ? zt::MultiTone(c.fileRate, 1, 1.0, {{1000.0, -6.0}, {30000.0, -12.0}})
                                      : zt::Tone(c.fileRate, 1, 1.0, 1000.0, -6.0),
                                 c.fileRate, 1, 16));
        Player pl(path, c.fileRate, c.rate, c.rate);
        pl.Start();
        FilePlayerSetPlayOn(pl.p, true);
        const int block = c.rate / 100;
        std::vector<float> played;
        std::vector<int32_t> out(static_cast<size_t>(block));
        // The play timer's part and the device's part, interleaved.
        for (int steps = 0; steps < 1000 && FilePlayerStep(pl.p, false) != 0; ++steps) {
            FilePlayerRead(pl.p, out.data(), block, 1, PlayerPlayback);
            for (int32_t v : out) played.push_back(static_cast<float>(v / 2147483648.0));
        }
        // Trailing silence is the end padding; what has sound is the file.
        size_t last = played.size();
        while (last > 0 && std::fabs(played[last - 1]) < 1e-4f) --last;
        EXPECT_NEAR(static_cast<double>(last), c.rate, c.rate / 1000.0);
        const float* mid = played.data() + c.rate / 20;
        const size_t frames = static_cast<size_t>(c.rate) * 8 / 10;
        EXPECT_NEAR(zt::DominantFrequency(mid, frames, 1, 0, c.rate), 1000.0, 0.5);
        EXPECT_NEAR(zt::GoertzelDbfs(mid, frames, 1, 0, c.rate, 1000.0), -6.0 + c.gainDb, 0.3);
        EXPECT_GT(zt::SnrDb(mid, frames, 1, 0, c.rate, 1000.0), 70.0);
        if (high) { EXPECT_LT(zt::GoertzelDbfs(mid, frames, 1, 0, c.rate, 18000.0), -12.0 - 60.0); }
        const auto gaps = zt::FindGaps(played.data() + 100, last - 200, 1, 0, c.rate, -40.0, 0.5);
        EXPECT_TRUE(gaps.empty());
    }
}

TEST(FilePlayer, RestartWhileTwoHeadsRead) {
    zt::TempDir dir;
    Player pl(RampFile(dir, 100000), 48000, 48000, 44100);
    pl.Start();
    FilePlayerSetPlayOn(pl.p, true);
    std::atomic<bool> run{true};
    auto reader = [&](int consumer) {
        std::vector<int32_t> out(2 * 512);
        while (run.load()) FilePlayerRead(pl.p, out.data(), 512, 2, consumer);
    };
    std::thread playback(reader, PlayerPlayback), capture(reader, PlayerCapture);
    std::thread timer([&] {
        while (run.load()) {
            FilePlayerStep(pl.p, false);
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 60; ++i) {
        pl.request.itemIndex = i % 2 ? 0 : -1;
        pl.request.startMs = i % 3 ? -1 : 200;
        pl.Start();
        FilePlayerSetPlayOn(pl.p, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (i % 10 == 9) FilePlayerStop(pl.p);
        EXPECT_EQ(FilePlayerInfo(pl.p) == nullptr, i % 10 == 9);
    }
    run = false;
    playback.join();
    capture.join();
    timer.join();
}

// The step is paced by the playback head alone. A capture head that does not read
// (its device stopped) falls behind; within the queue it plays on from where it
// was, but once the writer lapped it the slots it would read were refilled out of
// order, so it rejoins the playback head at the start of that head's block.
TEST(FilePlayer, ALappedHeadRejoinsThePlaybackHead) {
    zt::TempDir dir;
    constexpr int kBlocks = 40;
    // 24-bit samples holding their own frame number: every block is told apart.
    std::vector<float> s(static_cast<size_t>(kBlocks) * kWavBlockFrames);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(i) / 8388608.0f;
    const std::string path = dir.File("count.wav");
    ASSERT_TRUE(zt::WriteWav(path, s, 48000, 1, 24));
    const struct {
        const char* name;
        int played;   // frames the playback head takes while capture is idle
        int captureFrom;   // the frame capture reads next
        uint32_t lapped;
    } cases[] = {
        {"in step", 0, 0, 0},
        {"behind inside the queue", 10 * kWavBlockFrames + 500, 0, 0},
        {"lapped", 35 * kWavBlockFrames + 500, 35 * kWavBlockFrames, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player pl(path, 48000);
        pl.Start();
        FilePlayerSetPlayOn(pl.p, true);
        std::vector<int32_t> out(1000);
        for (int done = 0; done < c.played;) {
            const int n = c.played - done < 1000 ? c.played - done : 1000;
            FilePlayerStep(pl.p, false);
            FilePlayerRead(pl.p, out.data(), n, 1, PlayerPlayback);
            ASSERT_EQ(out[0], done << 8) << "playback at " << done;
            done += n;
        }
        FilePlayerRead(pl.p, out.data(), 1000, 1, PlayerCapture);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], (c.captureFrom + i) << 8) << i;
        EXPECT_EQ(pl.p->lapped[PlayerCapture].load(), c.lapped);
        EXPECT_EQ(pl.p->lapped[PlayerPlayback].load(), 0u);
        // The playback head goes on undisturbed.
        FilePlayerRead(pl.p, out.data(), 1000, 1, PlayerPlayback);
        EXPECT_EQ(out[0], c.played << 8);
    }
}

TEST(FilePlayer, EngineInterface) {
    LivelibEngine* engine = nullptr;
    LivelibHandle h = LivelibStart(&engine);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(LivelibGetPlayInfo(h), nullptr);
    EXPECT_EQ(LivelibPlayTimer(h, false), 0);
    zt::TempDir dir;
    const std::string path = RampFile(dir, 3000);
    PlaylistItem item{};
    std::strcpy(item.path, path.c_str());
    PlayRequest request{};
    request.fileRate = 48000;
    request.itemCount = 1;
    request.items = &item;
    request.itemIndex = 0;
    request.startMs = -1;
    LivelibStartPlay(h, &request);
    PlayRequest* info = LivelibGetPlayInfo(h);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->length, 3000);
    LivelibSetPlayOn(h, true);
    EXPECT_EQ(LivelibPlayTimer(h, true), 3);   // the one block the file fills is queued

    // A list without samples leaves the player without a render object.
    PlaylistItem missing{};
    std::strcpy(missing.path, dir.File("missing.wav").c_str());
    request.items = &missing;
    LivelibStartPlay(h, &request);
    EXPECT_EQ(LivelibGetPlayInfo(h), nullptr);
    LivelibEnd(h);
    std::free(item.parts);
    std::free(item.levels);
}

}   // namespace
