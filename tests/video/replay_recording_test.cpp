// Replay of a recording made by our own writer (encoder pictures through the
// recording companion), read by the program's MP4 reader and played through the
// binding's play hooks: every picture shown in order with the stamps of its
// samples, equal to ffmpeg's decode of the same file, paced by the sample
// durations on an injected clock.
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <random>

#include "clivelib.h"
#include "mp4_test_util.h"
#include "play_video.h"
#include "recorded_take.h"
#include "replay_item.h"
#include "tempdir.h"
#include "test_clock.h"
#include "video_decoder.h"
#include "video_install.h"
#include "video_replay_install.h"
#include "videoin_util.h"

namespace {

// ffmpeg's decode of the file in its own pixel format (our encoder marks full
// range, which a conversion to NV12 would rescale), interleaved to NV12 here.
std::vector<uint32_t> ReferenceNv12(const std::string& dir, const std::string& input, int w, int h) {
    const std::string out = dir + "/reference.yuv";
    zvt::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-i", input, "-f", "rawvideo", out}, dir);
    const std::vector<uint8_t> raw = zvt::ReadFile(out);
    const size_t luma = size_t(w) * size_t(h), frame = luma * 3 / 2;
    std::vector<uint32_t> sums;
    std::vector<uint8_t> nv12(frame);
    for (size_t at = 0; at + frame <= raw.size(); at += frame) {
        std::copy_n(raw.begin() + long(at), luma, nv12.begin());
        for (size_t i = 0; i < luma / 4; ++i) {
            nv12[luma + 2 * i] = raw[at + luma + i];
            nv12[luma + 2 * i + 1] = raw[at + luma + luma / 4 + i];
        }
        sums.push_back(zvi::Fnv1a(nv12.data(), nv12.size()));
    }
    return sums;
}

constexpr int kFrames = 90;   // 6 s at 15 fps, key pictures at 0, 2 and 4 s

TEST(ReplayOfARecording, PicturesInOrderAtTheirPace) {
    zt::TempDir dir;
    const std::string mp4 = dir.File("take.mp4"), wav = dir.File("take.wav");
    ASSERT_TRUE(zvr::RecordCompanion(mp4, 320, 240, 15, kFrames, 2000));
    ASSERT_TRUE(zvr::RecordWav(wav, 6.0, dir.path()));
    const std::vector<uint32_t> reference = ReferenceNv12(dir.path(), mp4, 320, 240);
    ASSERT_EQ(reference.size(), size_t(kFrames));

    struct Case {
        const char* name;
        int startMs;
        int firstShown;   // index of the first picture shown
    } cases[] = {
        {"from the start", 0, 0},
        // Seek to the key picture at 4 s; shown from the sample before the one that
        // reaches 5000 ms (which starts at 4933 ms).
        {"from 5000 ms", 5000, 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLiveLib live;
        zvi::RecordingPreview preview;
        PlayVideo* play = zvi::ReplayInto(live, wav, &preview);
        ASSERT_NE(play, nullptr);
        std::mutex m;
        std::vector<int> sleeps;
        zt::TestClock clock;
        play->nowMs = [&] { return clock.Now(); };
        play->sleepMs = [&](int ms) {
            std::lock_guard<std::mutex> g(m);
            sleeps.push_back(ms);
            clock.Advance(ms);
        };
        live.audioTimeMs[0].store(-1);
        ASSERT_TRUE(live.OpenVideoPlay());
        live.videoPlay.play(c.startMs);
        // Before the first audio block only the seek's pictures (up to the
        // position) may show; nothing paced.
        QThread::msleep(100);
        EXPECT_LE(preview.Count(), c.startMs == 0 ? 0u : 2u);
        live.audioTimeMs[0].store(0);

        const size_t want = size_t(kFrames - c.firstShown);
        ASSERT_TRUE(zvi::WaitFor([&] { return preview.Count() >= want; }, 60000)) << preview.Count();
        QThread::msleep(50);
        const std::vector<zvi::Shown> shown = preview.Log();
        ASSERT_EQ(shown.size(), want);
        for (size_t i = 0; i < shown.size(); ++i) {
            const size_t picture = size_t(c.firstShown) + i;
            EXPECT_EQ(shown[i].stamp, int64_t(picture) * 6000) << i;
            EXPECT_EQ(shown[i].checksum, reference[picture]) << "picture " << picture;
        }
        {
            // One pause per sample sent after the seek, each ending when the next
            // sample is due: 6000 ticks are 66.67 ms, so the pauses are 66 or 67 ms
            // and add up to the stamps.
            std::lock_guard<std::mutex> g(m);
            const size_t first = c.startMs == 0 ? 0 : 75;
            const size_t paced = size_t(kFrames) - first;
            EXPECT_EQ(sleeps.size(), paced);
            int64_t sum = 0;
            for (size_t i = 0; i < sleeps.size(); ++i) {
                EXPECT_TRUE(sleeps[i] == 66 || sleeps[i] == 67) << sleeps[i];
                sum += sleeps[i];
                const int64_t sent = int64_t(first) * 6000 / 90;
                EXPECT_EQ(sum, int64_t(first + i + 1) * 6000 / 90 - sent) << i;
            }
        }
        live.StopVideoPlay();
        EXPECT_EQ(VideoReplayDecoder(live), nullptr);
        UninstallVideoReplay(live);
    }
}

// Damaged copies of the recording (cut anywhere, bytes of its index changed)
// through the program's reader and the binding's hooks: replay refuses or plays
// what it can and ends; nothing crashes under the sanitizers, nothing hangs.
TEST(ReplayOfARecording, DamagedRecordingsEndCleanly) {
    zt::TempDir dir;
    const std::string mp4 = dir.File("take.mp4"), wav = dir.File("take.wav");
    ASSERT_TRUE(zvr::RecordCompanion(mp4, 160, 120, 15, 45, 1000));
    ASSERT_TRUE(zvr::RecordWav(wav, 3.0, dir.path()));
    const std::vector<uint8_t> good = zvt::ReadFile(mp4);
    const std::vector<zmt::TopBox> top = zmt::TopLevel(good);
    ASSERT_FALSE(top.empty());
    ASSERT_EQ(top.back().type, "moov");
    const size_t moov = size_t(top.back().offset), moovSize = size_t(top.back().size);
    std::mt19937 rng(29);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint8_t> bad = good;
        if (round % 4 == 0) {
            bad.resize(rng() % bad.size());
        } else {
            // Index bytes: sizes, counts, offsets and table entries.
            for (int i = 0; i < 6; ++i) bad[moov + rng() % moovSize] = uint8_t(rng());
            // A huge size or count.
            if (round % 4 == 3) {
                const size_t at = moov + ((rng() % (moovSize - 4)) & ~size_t(3));
                std::fill_n(bad.begin() + long(at), 4, uint8_t(0xFF));
            }
        }
        zvt::WriteFile(mp4, bad);
        CLiveLib live;
        zvi::RecordingPreview preview;
        PlayVideo* play = zvi::ReplayInto(live, wav, &preview);
        zt::TestClock clock;
        play->nowMs = [&] { return clock.Now(); };
        play->sleepMs = [&](int ms) { clock.Advance(ms); };
        live.audioTimeMs[0].store(0);
        live.PlayShow(qlonglong(rng() % 3000));
        if (live.OpenVideoPlay()) {
            live.videoPlay.play(int(rng() % 3000));
            EXPECT_TRUE(zvi::WaitFor([&] { return !play->isRunning(); }, 30000)) << "replay does not end";
        }
        live.StopVideoPlay();
        UninstallVideoReplay(live);
    }
}

}   // namespace
