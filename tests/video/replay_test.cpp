// Replay of a video companion beside audio: the units and stamps handed to the
// decoder, pacing, the seek to the IDR before a position, still pictures, error
// texts, 64-bit stamps, and damaged companions.
//
// The companion here is read by a stand-in for the MP4 reader: an ffmpeg-written
// H.264 elementary stream under the ".mp4" name, one slice a sample, durations
// from a table.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <mutex>
#include <cstdio>
#include <cstring>
#include <random>

#include "clivelib.h"
#include "mp4_track_reader.h"
#include "play_video.h"
#include "replay_item.h"
#include "tempdir.h"
#include "test_clock.h"
#include "video_decoder.h"
#include "video_replay_install.h"
#include "videoin_util.h"

namespace {

class ElementaryStreamReader : public VideoTrackReader {
public:
    std::vector<int64_t> durations{6000};   // the last repeats
    bool failStart = false;

    bool Open(const QString& path) override {
        const std::vector<uint8_t> bytes = zvt::ReadFile(path.toStdString());
        if (bytes.size() < 4) return false;
        samples_.clear();
        sps_.clear();
        pps_.clear();
        for (zvi::Unit& u : zvi::SplitAnnexB(bytes, 6000)) {
            if (u.type == 7 && sps_.empty()) sps_ = u.bytes;
            else if (u.type == 8 && pps_.empty()) pps_ = u.bytes;
            else if (u.type == 1 || u.type == 5) samples_.push_back(std::move(u.bytes));
        }
        return !samples_.empty();
    }
    bool StartReading() override {
        next_ = 0;
        return !failStart && !samples_.empty();
    }
    std::vector<uint8_t> ReadSample() override {
        if (next_ >= samples_.size()) return {};
        return samples_[next_++];
    }
    int64_t SampleDuration() override {
        const size_t i = next_ == 0 ? 0 : next_ - 1;
        return durations[std::min(i, durations.size() - 1)];
    }
    std::vector<uint8_t> Sps() override { return sps_; }
    std::vector<uint8_t> Pps() override { return pps_; }
    void Close() override {}

private:
    std::vector<std::vector<uint8_t>> samples_;
    std::vector<uint8_t> sps_, pps_;
    size_t next_ = 0;
};

struct Handed {
    int type;
    int64_t stamp;
    int64_t atMs;   // on the rig's test clock
};

// Records what replay hands over, and decodes it as usual.
class WatchedDecoder : public VideoDecoder {
public:
    explicit WatchedDecoder(const zt::TestClock& c)
        : VideoDecoder(-1, "System default@System default"), clock(c) {}
    void PutNal(const uint8_t* u, int n, int64_t stamp) override {
        {
            std::lock_guard<std::mutex> g(m);
            if (n > 0) units.push_back({u[0] & 0x1F, stamp, clock.Now()});
        }
        VideoDecoder::PutNal(u, n, stamp);
    }
    void SetSkipUntil(int64_t stamp) override {
        {
            std::lock_guard<std::mutex> g(m);
            skips.push_back(stamp);
        }
        VideoDecoder::SetSkipUntil(stamp);
    }
    void Restart() override {
        ++restarts;
        VideoDecoder::Restart();
    }
    std::vector<Handed> Units() {
        std::lock_guard<std::mutex> g(m);
        return units;
    }
    const zt::TestClock& clock;
    std::mutex m;
    std::vector<Handed> units;
    std::vector<int64_t> skips;
    int restarts = 0;
};

struct Companion {
    zt::TempDir dir;
    QString audio;
    bool ok;
    Companion(int frames, int gop) {
        ok = zvi::MakeTestStream(dir.path(), "take.mp4", 160, 120, frames, gop);
        audio = QString::fromStdString(dir.File("take.wav"));
        QFile f(audio);
        f.open(QIODevice::WriteOnly);
    }
};

// Pauses run on a test clock: each wait advances it by what was asked, plus a
// late wake-up when the test sets one.
struct Rig {
    zt::TestClock clock;
    ElementaryStreamReader* reader;
    std::unique_ptr<PlayVideo> play;
    zvi::RecordingPreview preview;
    WatchedDecoder decoder{clock};
    std::vector<int> sleeps;
    std::function<int()> lateMs;
    std::mutex m;
    explicit Rig(std::function<int64_t()> audioTime = {}) {
        auto r = std::make_unique<ElementaryStreamReader>();
        reader = r.get();
        play = std::make_unique<PlayVideo>(std::move(r), std::move(audioTime));
        play->nowMs = [this] { return clock.Now(); };
        play->sleepMs = [this](int ms) {
            std::lock_guard<std::mutex> g(m);
            sleeps.push_back(ms);
            clock.Advance(ms + (lateMs ? lateMs() : 0));
        };
        int latency = 0;
        decoder.SetOption(0, latency);
        decoder.SetPreview(&preview);
    }
    ~Rig() {
        play->Play(false);
        play.reset();
        decoder.SetPreview(nullptr);
    }
};

bool WaitEnd(PlayVideo& p) { return p.wait(30000); }

}   // namespace

TEST(PlayVideo, OpenAndErrorTexts) {
    Companion c(10, 5);
    ASSERT_TRUE(c.ok);
    zt::TempDir other;
    QFile(QString::fromStdString(other.File("empty.mp4"))).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        QString audio;
        bool withDecoder, failStart;
        bool opened;
        QString openError, playError;
    };
    const std::vector<Case> cases = {
        {"no companion", QString::fromStdString(other.File("none.wav")), true, false, false, "", ""},
        {"unreadable companion", QString::fromStdString(other.File("empty.wav")), true, false, false,
         "Cannot read mp4v file", ""},
        {"no decoder", c.audio, false, false, true, "", "VideoDecoder not set"},
        {"cannot start", c.audio, true, true, true, "", "Cannot Start mp4v file, wrong format ??"},
        {"plays", c.audio, true, false, true, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig rig;
        rig.reader->failStart = k.failStart;
        EXPECT_EQ(rig.play->OpenFor(k.audio), k.opened);
        EXPECT_EQ(rig.play->ErrorText(), k.openError);
        if (!k.opened) continue;
        if (k.withDecoder) rig.play->SetDecoder(&rig.decoder);
        EXPECT_EQ(rig.play->Play(true, 0), k.playError.isEmpty());
        EXPECT_EQ(rig.play->ErrorText(), k.playError);
        // Asked for with a decoder; a file that cannot start says so once it is made.
        EXPECT_EQ(rig.play->ShowFrameAt(0), k.withDecoder);
        rig.play->WaitStill();
        EXPECT_EQ(rig.play->ErrorText(), k.playError);
        rig.play->Play(false);
    }
    EXPECT_EQ(PlayVideo::CompanionPath("/a/b/take.x.wav"), "/a/b/take.x.mp4");
}

TEST(PlayVideo, PlayFromStartStampsAndPacing) {
    Companion c(20, 10);
    ASSERT_TRUE(c.ok);
    Rig rig;
    ASSERT_TRUE(rig.play->OpenFor(c.audio));
    rig.play->SetDecoder(&rig.decoder);
    ASSERT_TRUE(rig.play->Play(true, 0));
    ASSERT_TRUE(WaitEnd(*rig.play));
    const auto units = rig.decoder.Units();
    ASSERT_GE(units.size(), 3u);
    EXPECT_EQ(units[0].type, 7);
    EXPECT_EQ(units[1].type, 8);
    EXPECT_EQ(units[2].type, 5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(units[size_t(i)].stamp, 0);
    std::vector<int64_t> slices;
    for (const Handed& h : units)
        if (h.type == 1 || h.type == 5) slices.push_back(h.stamp);
    ASSERT_EQ(slices.size(), 20u);
    for (size_t i = 0; i < slices.size(); ++i) EXPECT_EQ(slices[i], int64_t(i) * 6000);
    // One pause a sample, each ending when the next sample is due: 66.67 ms
    // pictures give 66, 67, 67, 66, ... so that sample i is due at i * 6000 / 90 ms.
    ASSERT_EQ(rig.sleeps.size(), 20u);
    int64_t due = 0;
    for (size_t i = 0; i < rig.sleeps.size(); ++i) {
        due += rig.sleeps[i];
        EXPECT_EQ(due, int64_t(i + 1) * 6000 / 90) << i;
    }
    ASSERT_TRUE(zvi::WaitFor([&] { return rig.preview.Count() >= 20; }));
}

// Without the injected pause: the real pacing, one sample about every 66 ms.
TEST(PlayVideo, RealPacing) {
    Companion c(15, 15);
    ASSERT_TRUE(c.ok);
    Rig rig;
    rig.play->sleepMs = nullptr;
    rig.play->nowMs = nullptr;
    ASSERT_TRUE(rig.play->OpenFor(c.audio));
    rig.play->SetDecoder(&rig.decoder);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(rig.play->Play(true, 0));
    ASSERT_TRUE(WaitEnd(*rig.play));
    EXPECT_GE(t.elapsed(), 15 * 66 - 30);   // never faster than the durations
}

TEST(PlayVideo, WaitsForTheAudio) {
    Companion c(10, 5);
    ASSERT_TRUE(c.ok);
    std::atomic<int64_t> audio{-1};
    Rig rig([&] { return audio.load(); });
    ASSERT_TRUE(rig.play->OpenFor(c.audio));
    rig.play->SetDecoder(&rig.decoder);
    ASSERT_TRUE(rig.play->Play(true, 0));
    QThread::msleep(200);
    EXPECT_TRUE(rig.decoder.Units().empty());
    audio = 0;
    ASSERT_TRUE(WaitEnd(*rig.play));
    EXPECT_EQ(rig.decoder.Units().size(), 14u);   // two IDRs, each with SPS and PPS
}

// Play(5000) with an IDR every 2 s at 15 fps: the seek sends SPS, PPS and the 15
// samples from the IDR at 4000 ms, skipping up to the sample at 4866 ms.
TEST(PlayVideo, SeekFromTheIdrBeforeThePosition) {
    Companion c(90, 30);
    ASSERT_TRUE(c.ok);
    Rig rig;
    ASSERT_TRUE(rig.play->OpenFor(c.audio));
    rig.play->SetDecoder(&rig.decoder);
    ASSERT_TRUE(rig.play->Play(true, 5000));
    ASSERT_TRUE(WaitEnd(*rig.play));
    const auto units = rig.decoder.Units();
    ASSERT_GE(units.size(), 17u);
    EXPECT_EQ(units[0].type, 7);
    EXPECT_EQ(units[1].type, 8);
    EXPECT_EQ(units[0].stamp, 360000);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(units[size_t(2 + i)].stamp, 360000 + i * 6000);
    EXPECT_EQ(units[2].type, 5);
    ASSERT_EQ(rig.decoder.skips.size(), 1u);
    EXPECT_EQ(rig.decoder.skips[0], 438000);
    ASSERT_TRUE(zvi::WaitFor([&] { return rig.preview.Count() >= 90 - 73; }));
    const auto log = rig.preview.Log();
    EXPECT_EQ(log.front().stamp, 438000);
    EXPECT_EQ(log.back().stamp, 89 * 6000);
    // Pacing goes on from the next sample only.
    EXPECT_EQ(rig.sleeps.size(), size_t(90 - 75));
}

TEST(PlayVideo, StillPictureAtLeast240Ms) {
    Companion c(30, 15);
    ASSERT_TRUE(c.ok);
    std::vector<std::vector<zvi::Shown>> logs;
    for (int ms : {100, 240}) {
        Rig rig;
        ASSERT_TRUE(rig.play->OpenFor(c.audio));
        rig.play->SetDecoder(&rig.decoder);
        ASSERT_TRUE(rig.play->ShowFrameAt(ms));
        rig.play->WaitStill();
        EXPECT_EQ(rig.decoder.restarts, 1);
        ASSERT_TRUE(zvi::WaitFor([&] { return rig.preview.Count() >= 2; }));
        QThread::msleep(100);
        logs.push_back(rig.preview.Log());
        ASSERT_EQ(rig.decoder.skips, std::vector<int64_t>{12000});
    }
    ASSERT_EQ(logs[0].size(), 2u);
    EXPECT_EQ(logs[0][0].stamp, 12000);
    EXPECT_EQ(logs[0][1].stamp, 18000);
    EXPECT_EQ(logs[0][1].checksum, logs[1][1].checksum);
}

TEST(PlayVideo, DurationsTable) {
    Companion c(4, 4);
    ASSERT_TRUE(c.ok);
    struct Case {
        const char* name;
        std::vector<int64_t> durations;
        std::vector<int> sleeps;
        std::vector<int64_t> stamps;
    };
    const int64_t big = 3000000000;   // 9.3 hours of ticks in one sample
    const std::vector<Case> cases = {
        {"a zero duration pauses 10 ms", {6000, 0, 6000}, {66, 10, 67, 67}, {0, 6000, 6000, 12000}},
        {"stamps past 32 bits", {big}, {33333333, 33333333, 33333334, 33333333}, {0, big, 2 * big, 3 * big}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig rig;
        rig.reader->durations = k.durations;
        ASSERT_TRUE(rig.play->OpenFor(c.audio));
        rig.play->SetDecoder(&rig.decoder);
        ASSERT_TRUE(rig.play->Play(true, 0));
        ASSERT_TRUE(WaitEnd(*rig.play));
        EXPECT_EQ(rig.sleeps, k.sleeps);
        std::vector<int64_t> stamps;
        for (const Handed& h : rig.decoder.Units())
            if (h.type == 1 || h.type == 5) stamps.push_back(h.stamp);
        EXPECT_EQ(stamps, k.stamps);
    }
}

// 30 s of pictures on the test clock: each picture is handed over when its own
// stamp is due from the first one, so whole-millisecond pauses (66 for 66.67 ms,
// 33 for 33.37 ms) and late wake-ups never add up; a late picture is never
// later than one picture.
TEST(PlayVideo, ThirtySecondsKeepTheirSchedule) {
    struct Case {
        const char* name;
        int frames;
        int64_t duration;   // 90 kHz ticks
        int lateEvery;   // every n-th wait wakes up late by up to 20 ms; 0 never
    } cases[] = {
        {"15 fps", 450, 6000, 0},
        {"29.97 fps", 899, 3003, 0},
        {"15 fps, late wake-ups", 450, 6000, 3},
        {"29.97 fps, late wake-ups", 899, 3003, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Companion c(k.frames, 30);
        ASSERT_TRUE(c.ok);
        Rig rig;
        rig.reader->durations = {k.duration};
        std::mt19937 rng(30);
        int waits = 0;
        if (k.lateEvery > 0) rig.lateMs = [&] { return ++waits % k.lateEvery == 0 ? int(rng() % 21) : 0; };
        ASSERT_TRUE(rig.play->OpenFor(c.audio));
        rig.play->SetDecoder(&rig.decoder);
        const int64_t start = rig.clock.Now();
        ASSERT_TRUE(rig.play->Play(true, 0));
        ASSERT_TRUE(WaitEnd(*rig.play));
        std::vector<Handed> slices;
        for (const Handed& h : rig.decoder.Units())
            if (h.type == 1 || h.type == 5) slices.push_back(h);
        ASSERT_EQ(slices.size(), size_t(k.frames));
        const int64_t picture = k.duration / 90;
        for (size_t i = 0; i < slices.size(); ++i) {
            const int64_t due = start + int64_t(i) * k.duration / 90;
            EXPECT_EQ(slices[i].stamp, int64_t(i) * k.duration);
            EXPECT_GE(slices[i].atMs, due) << i;
            EXPECT_LE(slices[i].atMs, due + (k.lateEvery ? picture : 0)) << i;
        }
        // 450 x 66.67 ms: the last picture at 29.93 s (29.7 s with 66 ms pauses);
        // 899 x 33.37 ms: at 29.96 s (29.63 s with 33 ms pauses).
        const int64_t last = slices.back().atMs - start;
        const int64_t want = int64_t(k.frames - 1) * k.duration / 90;
        EXPECT_NEAR(double(last), double(want), double(picture));
    }
}

// Damaged companions (bytes flipped, cut) through play and still pictures under
// the sanitizers: no crash, replay ends.
TEST(PlayVideo, DamagedCompanionsNeverCrash) {
    Companion c(30, 10);
    ASSERT_TRUE(c.ok);
    const std::vector<uint8_t> good = zvt::ReadFile(c.dir.File("take.mp4"));
    std::mt19937 rng(7);
    for (int round = 0; round < 12; ++round) {
        std::vector<uint8_t> bad = good;
        for (int i = 0; i < 40; ++i) bad[rng() % bad.size()] = uint8_t(rng());
        if (round % 3 == 0) bad.resize(rng() % bad.size());
        zvt::WriteFile(c.dir.File("take.mp4"), bad);
        Rig rig;
        if (!rig.play->OpenFor(c.audio)) continue;
        rig.play->SetDecoder(&rig.decoder);
        rig.play->ShowFrameAt(int(rng() % 2000));
        rig.play->Play(true, int(rng() % 2000));
        EXPECT_TRUE(WaitEnd(*rig.play));
    }
}

// The binding's play hooks: a still picture at a position opens replay (the
// window is told to show a preview, which gets the picture), a negative position
// closes it; an item without a companion opens nothing.
TEST(PlayVideo, BindingHooksOpenShowAndClose) {
    Companion c(30, 15);
    ASSERT_TRUE(c.ok);
    zt::TempDir bare;
    struct Case {
        const char* name;
        QString audio;
        bool video;
    };
    const Case cases[] = {{"with companion", c.audio, true},
                          {"without companion", QString::fromStdString(bare.File("plain.wav")), false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CLiveLib live;
        zvi::PlayOnly(live, k.audio);
        InstallVideoReplay(live, [] { return std::make_unique<ElementaryStreamReader>(); });
        std::vector<bool> shows;
        zvi::RecordingPreview preview;
        QObject::connect(&live, &CLiveLib::ShowVideoPlay, [&](bool show) {
            shows.push_back(show);
            SetVideoReplayPreview(live, show ? &preview : nullptr);
        });
        live.PlayShow(1000);
        EXPECT_EQ(VideoReplayDecoder(live) != nullptr, k.video);
        if (k.video) {
            ASSERT_TRUE(zvi::WaitFor([&] { return preview.Count() >= 2; }));
            // Samples from the IDR at 0 up to the one reaching 1000 ms (starting at
            // 933 ms); shown from the one before it (866 ms).
            EXPECT_EQ(preview.Log().front().stamp, 13 * 6000);
            int latency = 0;
            VideoReplayDecoder(live)->WithDecoder([&](H264Decoder* d) { latency = d->LatencyFrames(); });
            EXPECT_EQ(latency, 0);
            EXPECT_EQ(VideoReplayDecoder(live)->DecodeLatency(), 231);
        }
        live.PlayShow(-1);
        EXPECT_EQ(VideoReplayDecoder(live), nullptr);
        const std::vector<bool> expected = k.video ? std::vector<bool>{true, false} : std::vector<bool>();
        EXPECT_EQ(shows, expected);
        UninstallVideoReplay(live);
        EXPECT_EQ(live.videoPlayer, nullptr);
    }
}

// Still pictures on an hour-long recording (a 2 s group of pictures, 1800 times):
// each position asked for leaves the GUI thread at once, its picture is shown
// within 200 ms, and what is read is less than two key-picture intervals of data.
TEST(PlayVideo, StillsOfAnHourSeekThroughTheKeyPictures) {
    zt::TempDir dir;
    constexpr int kGop = 30;   // 2 s at 15 fps
    ASSERT_TRUE(zvi::MakeTestStream(dir.path(), "gop.h264", 160, 120, kGop, kGop));
    const auto units = zvi::SplitAnnexB(zvt::ReadFile(dir.File("gop.h264")), 6000);
    std::vector<std::vector<uint8_t>> pictures;   // as the encoder hands them over
    uint64_t gopBytes = 0;
    for (size_t i = 0; i < units.size();) {
        std::vector<uint8_t> p;
        const int64_t stamp = units[i].stamp;
        for (; i < units.size() && units[i].stamp == stamp; ++i) {
            const uint32_t l = uint32_t(units[i].bytes.size());
            p.insert(p.end(), {uint8_t(l >> 24), uint8_t(l >> 16), uint8_t(l >> 8), uint8_t(l)});
            p.insert(p.end(), units[i].bytes.begin(), units[i].bytes.end());
            if (units[i].type == 1 || units[i].type == 5) gopBytes += l;
        }
        pictures.push_back(std::move(p));
    }
    ASSERT_EQ(int(pictures.size()), kGop);
    const QString audio = QString::fromStdString(dir.File("hour.wav"));
    QFile(audio).open(QIODevice::WriteOnly);
    {
        Mp4File f;
        int64_t nowMs = 0;
        f.OpenForRecording(QString::fromStdString(dir.File("hour.mp4")));
        f.clockMsOfDay = [&nowMs] { return nowMs; };
        f.SetVideoFormat(160, 120, 15000, 90000);
        ASSERT_TRUE(f.StartRecording());
        for (int i = 0; i < 3600 * 15; ++i) {
            const int64_t takenUs = 3600LL * 1000000 + int64_t(i) * 1000000 / 15;
            nowMs = takenUs / 1000 + 20;
            const std::vector<uint8_t>& p = pictures[size_t(i % kGop)];
            f.AppendVideo(p.data(), int(p.size()), takenUs);
        }
        ASSERT_TRUE(f.FinishRecording());
    }
    auto owned = std::make_unique<Mp4TrackReader>();
    Mp4TrackReader* reader = owned.get();
    PlayVideo play(std::move(owned));
    zvi::RecordingPreview preview;
    VideoDecoder decoder(-1, "System default@System default");
    int latency = 0;
    decoder.SetOption(0, latency);
    decoder.SetPreview(&preview);
    ASSERT_TRUE(play.OpenFor(audio));
    play.SetDecoder(&decoder);
    for (int ms : {1000, 1799000, 3599000, 1234567, 3599900}) {
        SCOPED_TRACE(ms);
        const uint64_t readBefore = reader->BytesRead();
        const size_t shownBefore = preview.Count();
        QElapsedTimer asked;
        asked.start();
        ASSERT_TRUE(play.ShowFrameAt(ms));
        const qint64 returned = asked.elapsed();
        EXPECT_LT(returned, 50) << "the GUI thread waited";
        // The picture before the position (as a scrub shows it); what the last
        // still still had on its way does not count.
        auto arrived = [&] {
            const auto log = preview.Log();
            for (size_t i = shownBefore; i < log.size(); ++i)
                if (log[i].stamp <= int64_t(ms) * 90 && log[i].stamp >= int64_t(ms) * 90 - 2 * 6000)
                    return true;
            return false;
        };
        ASSERT_TRUE(zvi::WaitFor(arrived, 5000));
        const qint64 shownAfter = asked.elapsed();
        EXPECT_LE(shownAfter, 200);
        play.WaitStill();
        EXPECT_LT(reader->BytesRead() - readBefore, 2 * gopBytes);
        std::printf("still at %d ms: asked in %lld ms, shown after %lld ms, %llu bytes read (a group %llu)\n",
                    ms, (long long)returned, (long long)shownAfter,
                    (unsigned long long)(reader->BytesRead() - readBefore), (unsigned long long)gopBytes);
    }
    // A scrub: fifty positions asked for in a row; the GUI thread never waits and
    // the last one is shown.
    QElapsedTimer scrub;
    scrub.start();
    for (int i = 1; i <= 50; ++i) play.ShowFrameAt(60000 * i);
    EXPECT_LT(scrub.elapsed(), 50);
    const int64_t last = 50 * 60000 * 90;
    EXPECT_TRUE(zvi::WaitFor(
        [&] {
            const auto log = preview.Log();
            return !log.empty() && log.back().stamp <= last && log.back().stamp >= last - 2 * 6000;
        },
        5000));
    play.Play(false);
    decoder.SetPreview(nullptr);
}
