// The DeckLink layer: the "none" back end's message, the enumeration of the test
// card, the output mode choice, NV12 placement into the UYVY raster, and playout on
// the test card's clock (manual where timing is asserted, its own thread where a
// stop has to meet running completions).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "clivelib.h"
#include "decklink.h"
#include "decoded_output.h"
#include "globals.h"
#include "decklink_install.h"
#include "decklink_test_device.h"
#include "h264_decoder.h"
#include "play_video.h"
#include "recorded_take.h"
#include "replay_item.h"
#include "tempdir.h"
#include "video_install.h"
#include "video_replay_install.h"
#include "videoin_util.h"

using namespace dl;

namespace {

const QString kCard = QStringLiteral("DeckLink Test 1");

struct DeckLinkBackend : ::testing::Test {
    void SetUp() override {
        StopDeckLinkOutput();
        TestDeckLinkReset();
        SelectDeckLinkBackend(QStringLiteral("test"));
    }
    void TearDown() override {
        StopDeckLinkOutput();
        TestDeckLinkReset();
        SelectDeckLinkBackend(QStringLiteral("none"));
    }
};

// An NV12 picture whose every luma byte tells its position and every chroma pair
// its chroma row and column.
struct Nv12 {
    int w, h;
    std::vector<uint8_t> y, c;
    Nv12(int width, int height, uint8_t base = 0)
        : w(width), h(height), y(size_t(width * height)), c(size_t(width * height / 2)) {
        for (int i = 0; i < h; ++i)
            for (int x = 0; x < w; ++x) y[size_t(i * w + x)] = uint8_t(base + 16 + (i * 7 + x) % 200);
        for (int i = 0; i < h / 2; ++i)
            for (int x = 0; x < w; ++x) c[size_t(i * w + x)] = uint8_t(base + 30 + (i * 3 + x) % 190);
    }
};

// The UYVY bytes of a picture's first pixel pair as the card's probe reads them.
uint32_t FirstPair(const Nv12& pic) {
    return uint32_t(pic.c[0]) | uint32_t(pic.y[0]) << 8 | uint32_t(pic.c[1]) << 16 | uint32_t(pic.y[1]) << 24;
}

TEST(DeckLinkNone, PrintsTheDriverMessageAndListsNothing) {
    SelectDeckLinkBackend(QStringLiteral("none"));
    for (int direction : {1, 2}) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ListDeckLinkDevices(direction).isEmpty());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "A DeckLink iterator could not be created.  The DeckLink drivers may not be installed.\n");
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(StartDeckLinkOutput(640, 360, 30, kCard), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "A DeckLink iterator could not be created.  The DeckLink drivers may not be installed.\n");
    EXPECT_FALSE(DeckLinkOutputState().running);
    Nv12 pic(640, 360);
    SendDeckLinkFrame(640, 360, pic.y.data(), 333666, pic.c.data());   // ignored, no crash
    EXPECT_FALSE(SelectDeckLinkBackend(QStringLiteral("desktop-video")));
}

// The environment first, then the program's store once it is open, else none.
TEST(DeckLinkChoice, EnvironmentThenSetting) {
    QTemporaryDir dir;
    QSettings store(dir.filePath("settings.ini"), QSettings::IniFormat);
    const struct {
        const char* env;   // null: unset
        const char* setting;   // null: no store open
        const char* want;
        int cards;
    } cases[] = {
        {nullptr, nullptr, "none", 0}, {"test", nullptr, "test", 1},   {nullptr, "test", "test", 1},
        {"none", "test", "none", 0},   {nullptr, "bogus", "bogus", 0}, {"", "test", "test", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.env ? c.env : "(unset)") + " / " + (c.setting ? c.setting : "(no store)"));
        if (c.env) qputenv("ZENU_DECKLINK_BACKEND", c.env);
        else qunsetenv("ZENU_DECKLINK_BACKEND");
        if (c.setting) store.setValue("Video/DeckLinkBackend", c.setting);
        appSettings = c.setting ? &store : nullptr;
        EXPECT_EQ(ChosenDeckLinkBackend().toStdString(), c.want);
        testing::internal::CaptureStderr();
        ApplyDeckLinkBackendChoice();   // an unknown name leaves none
        EXPECT_EQ(ListDeckLinkDevices(1).size(), c.cards);
        testing::internal::GetCapturedStderr();
    }
    appSettings = nullptr;
    qunsetenv("ZENU_DECKLINK_BACKEND");
    SelectDeckLinkBackend(QStringLiteral("none"));
}

TEST_F(DeckLinkBackend, EnumerationGroupsProgressiveModesBySize) {
    const QList<DeckLinkDeviceInfo> inputs = ListDeckLinkDevices(1);
    ASSERT_EQ(inputs.size(), 1);
    EXPECT_EQ(inputs[0].displayName, kCard);
    EXPECT_EQ(inputs[0].modelName, QStringLiteral("DeckLink Test"));
    ASSERT_EQ(inputs[0].modes.size(), 2);   // 1080i50 is interlaced and left out
    const struct {
        QSize size;
        std::vector<std::pair<uint32_t, int>> rates;
    } want[] = {
        {QSize(1920, 1080), {{bmdModeHD1080p25, 25000}, {bmdModeHD1080p2997, 29970}}},
        {QSize(1280, 720), {{bmdModeHD720p50, 50000}}},
    };
    for (int i = 0; i < 2; ++i) {
        const DeckLinkModeInfo& m = inputs[0].modes[i];
        EXPECT_EQ(m.frameSize, want[i].size);
        ASSERT_EQ(size_t(m.rates.size()), want[i].rates.size());
        for (size_t k = 0; k < want[i].rates.size(); ++k) {
            EXPECT_EQ(m.rates[int(k)].displayMode, want[i].rates[k].first);
            EXPECT_EQ(m.rates[int(k)].frameRate, want[i].rates[k].second);
            EXPECT_FALSE(m.rates[int(k)].interlaced);
        }
        EXPECT_EQ(m.pixelFormats,
                  (QList<QVideoFrame::PixelFormat>{QVideoFrame::Format_UYVY, QVideoFrame::Format_BGRA32}));
    }
    const QList<DeckLinkDeviceInfo> outputs = ListDeckLinkDevices(2);
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(outputs[0].displayName, kCard);
    EXPECT_TRUE(outputs[0].modes.isEmpty());
}

TEST(DeckLinkRates, FrameRateTimes1000) {
    const struct {
        BMDTimeValue duration;
        BMDTimeScale scale;
        int want;
    } cases[] = {
        {1001, 60000, 59940}, {1, 25, 25000},       {1001, 30000, 29970},
        {1000, 50000, 50000}, {1001, 24000, 23976}, {0, 25000, 25000},   // no duration: scale / 1000
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeckLinkFrameRate(c.duration, c.scale), c.want) << c.duration << "/" << c.scale;
}

TEST(DeckLinkOutputMode, ByWidthAndRate) {
    const struct {
        int width, rate;
        bool supported;
        uint32_t want;
    } cases[] = {
        {352, 30, true, bmdModeHD720p60},     {640, 25, true, bmdModeHD720p60},
        {1280, 30, true, bmdModeHD720p60},    {1280, 25, true, bmdModeHD720p50},
        {1920, 30, true, bmdModeHD1080p6000}, {1920, 30, false, bmdModeHD1080p30},
        {1920, 25, true, bmdModeHD1080p50},   {1920, 25, false, bmdModeHD1080p25},
        {720, 30, false, bmdModeHD1080p30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseDeckLinkOutputMode(c.width, c.rate, [&](uint32_t) { return c.supported; }), c.want)
            << c.width << " " << c.rate;
}

TEST(DeckLinkPlacement, CentresAndCutsNv12) {
    const struct {
        int w, h, rw, rh, x0, y0;
    } cases[] = {
        {640, 360, 1280, 720, 320, 180},
        {352, 288, 1280, 720, 464, 216},
        {1920, 1080, 1920, 1080, 0, 0},
        {1400, 800, 1280, 720, 0, 0},   // larger than the raster: cut from the top left
    };
    for (const auto& c : cases) {
        Nv12 pic(c.w, c.h);
        const int rowBytes = 2 * c.rw;
        std::vector<uint8_t> raster(size_t(rowBytes * c.rh), 0xEE);
        const QPoint at =
            PlaceNv12InUyvy(c.w, c.h, pic.y.data(), pic.c.data(), raster.data(), c.rw, c.rh, rowBytes);
        EXPECT_EQ(at, QPoint(c.x0, c.y0)) << c.w << "x" << c.h;
        const int cw = std::min(c.w, c.rw), ch = std::min(c.h, c.rh);
        bool same = true;
        for (int i = 0; i < ch && same; ++i)
            for (int k = 0; k < cw / 2 && same; ++k) {
                const uint8_t* o = &raster[size_t((c.y0 + i) * rowBytes + 2 * c.x0 + 4 * k)];
                same = o[0] == pic.c[size_t((i / 2) * c.w + 2 * k)] &&
                       o[1] == pic.y[size_t(i * c.w + 2 * k)] &&
                       o[2] == pic.c[size_t((i / 2) * c.w + 2 * k + 1)] &&
                       o[3] == pic.y[size_t(i * c.w + 2 * k + 1)];
            }
        EXPECT_TRUE(same) << c.w << "x" << c.h;
        // Outside the picture nothing was touched.
        if (c.y0 > 0) { EXPECT_EQ(raster[size_t((c.y0 - 1) * rowBytes + 2 * c.x0)], 0xEE); }
        if (c.x0 > 0) { EXPECT_EQ(raster[size_t(c.y0 * rowBytes + 2 * c.x0 - 1)], 0xEE); }
    }
    // Packed 4:2:2 (Y0 U Y1 V) is reordered to U Y0 V Y1.
    const uint8_t yuyv[4] = {10, 20, 30, 40};
    uint8_t out[4] = {};
    PlaceNv12InUyvy(2, 1, yuyv, nullptr, out, 2, 1, 4);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{20, 10, 40, 30}));
}

TEST_F(DeckLinkBackend, ModeFallbackOnTheCard) {
    TestDeckLinkSetOutputManual(true);
    TestDeckLinkRefuseOutputMode(bmdModeHD1080p6000);
    ASSERT_EQ(StartDeckLinkOutput(1920, 1080, 30, kCard), 0);
    EXPECT_EQ(DeckLinkOutputState().displayMode, bmdModeHD1080p30);
    ASSERT_EQ(StartDeckLinkOutput(1280, 720, 25, kCard), 0);
    EXPECT_EQ(DeckLinkOutputState().displayMode, bmdModeHD720p50);
    EXPECT_EQ(StartDeckLinkOutput(640, 360, 30, QStringLiteral("DeckLink Test 2")), 1);
    EXPECT_FALSE(DeckLinkOutputState().running);
}

// 30 fps pictures, 100 ns stamps, into 720p60 (time scale 60000, duration 1000).
TEST_F(DeckLinkBackend, StartUpSchedulingAndUnderrunOnTheCardClock) {
    TestDeckLinkSetOutputManual(true);
    TestDeckLinkSetProbes({QPoint(0, 0), QPoint(320, 180), QPoint(958, 538), QPoint(960, 540)});
    ASSERT_EQ(StartDeckLinkOutput(640, 360, 30, kCard), 0);
    const DeckLinkOutputStatus s = DeckLinkOutputState();
    EXPECT_EQ(s.displayMode, bmdModeHD720p60);
    EXPECT_EQ(s.rasterWidth, 1280);
    EXPECT_EQ(s.rasterHeight, 720);
    EXPECT_EQ(s.timeScale, 60000);
    EXPECT_EQ(s.frameDuration, 1000);
    EXPECT_EQ(TestDeckLinkOutputFramesAlive(), 32);

    std::vector<Nv12> pics;
    for (int k = 0; k < 10; ++k) pics.emplace_back(640, 360, uint8_t(k));
    const struct {
        unsigned buffered;
        bool playing;
    } startup[] = {{0, false}, {0, false}, {0, false}, {0, false}, {1, false}, {2, true}};
    for (int k = 0; k < 6; ++k) {
        SendDeckLinkFrame(640, 360, pics[size_t(k)].y.data(), int64_t(k + 1) * 333666,
                          pics[size_t(k)].c.data());
        EXPECT_EQ(TestDeckLinkBufferedFrames(), startup[k].buffered) << "picture " << k + 1;
        EXPECT_EQ(TestDeckLinkPlaybackRunning(), startup[k].playing) << "picture " << k + 1;
    }
    EXPECT_EQ(DeckLinkOutputState().lastOffset, QPoint(320, 180));
    EXPECT_EQ(TestDeckLinkPlaybackStart(), 2001);   // 333666 x 60000 / 10^7, truncated
    // The clock reaches the first picture: its completion fills the queue beyond
    // the preroll with the pictures waiting.
    TestDeckLinkAdvanceOutput(0);
    QVector<TestPlayoutRecord> log = TestDeckLinkOutputLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].displayTime, 2001);
    EXPECT_EQ(log[0].probes[0], 0x00800080u);   // black outside the picture
    // Picture 1 at (320,180): U Y0 V Y1 of its first pair.
    const uint32_t first = uint32_t(pics[0].c[0]) | uint32_t(pics[0].y[0]) << 8 |
                           uint32_t(pics[0].c[1]) << 16 | uint32_t(pics[0].y[1]) << 24;
    EXPECT_EQ(log[0].probes[1], first);
    EXPECT_EQ(log[0].probes[3], 0x00800080u);   // right of and below the picture
    EXPECT_EQ(TestDeckLinkBufferedFrames(), 4u);

    // Nothing more arrives: the clock runs on and the output never runs dry.
    TestDeckLinkAdvanceOutput(60 * 1000);
    log = TestDeckLinkOutputLog();
    ASSERT_GT(log.size(), 20);
    for (int i = 1; i < log.size(); ++i) EXPECT_GT(log[i].displayTime, log[i - 1].displayTime) << i;
    // Pictures 1 to 6 are 2001 or 2002 units apart, each with its own content;
    // after the last one that picture is repeated one frame duration apart.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(log[k].probes[1], FirstPair(pics[size_t(k)])) << k;
    EXPECT_EQ(log[5].displayTime, 6 * 333666LL * 60000 / 10000000);
    const void* repeated = log[5].frame;
    for (int i = 6; i < log.size(); ++i) {
        EXPECT_EQ(log[i].displayTime - log[i - 1].displayTime, 1000) << i;
        EXPECT_EQ(log[i].frame, repeated) << i;
        EXPECT_EQ(log[i].probes[1], FirstPair(pics[5])) << i;
    }
    // A new picture goes into a frame the card does not hold and is shown after
    // the repeats.
    const int64_t late = (log.back().displayTime + 5000) * 10000000 / 60000 + 1;
    SendDeckLinkFrame(640, 360, pics[6].y.data(), late, pics[6].c.data());
    TestDeckLinkAdvanceOutput(20 * 1000);
    log = TestDeckLinkOutputLog();
    bool shown = false;
    for (const TestPlayoutRecord& r : log)
        if (r.displayTime == late * 60000 / 10000000)
            shown = r.frame != repeated && r.probes[1] == FirstPair(pics[6]);
    EXPECT_TRUE(shown);
    EXPECT_EQ(DeckLinkOutputState().dropped, 0u);

    StopDeckLinkOutput();
    EXPECT_FALSE(DeckLinkOutputState().running);
    EXPECT_EQ(TestDeckLinkOutputFramesAlive(), 0);
    const int before = TestDeckLinkOutputLog().size();
    SendDeckLinkFrame(640, 360, pics[7].y.data(), late + 1000000, pics[7].c.data());   // ignored after stop
    TestDeckLinkAdvanceOutput(10 * 1000);
    EXPECT_EQ(TestDeckLinkOutputLog().size(), before);
}

TEST_F(DeckLinkBackend, EarlyPicturesAreSkipped) {
    TestDeckLinkSetOutputManual(true);
    ASSERT_EQ(StartDeckLinkOutput(352, 288, 30, kCard), 0);
    Nv12 pic(352, 288);
    // A first picture at 0 is never scheduled; one within half a frame of the last
    // scheduled is skipped but still consumed.
    const int64_t stamps[] = {0, 333666, 333666 + 50000, 1000000, 1333333, 1666666, 2000000};
    for (int64_t t : stamps) SendDeckLinkFrame(352, 288, pic.y.data(), t, pic.c.data());
    EXPECT_EQ(DeckLinkOutputState().lastOffset, QPoint(464, 216));
    TestDeckLinkAdvanceOutput(40 * 1000);
    const QVector<TestPlayoutRecord> log = TestDeckLinkOutputLog();
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log[0].displayTime, 2001);
    EXPECT_EQ(log[1].displayTime, 6000);   // 333666 + 50000 was within 500 units of 2001
    EXPECT_EQ(log[2].displayTime, 7999);
}

// A card that refuses every frame: a completion gives up instead of spinning.
TEST_F(DeckLinkBackend, RefusedFramesDoNotHoldTheCompletion) {
    TestDeckLinkSetOutputManual(true);
    ASSERT_EQ(StartDeckLinkOutput(640, 360, 30, kCard), 0);
    Nv12 pic(640, 360);
    for (int k = 1; k <= 6; ++k) SendDeckLinkFrame(640, 360, pic.y.data(), k * 333666, pic.c.data());
    ASSERT_TRUE(TestDeckLinkPlaybackRunning());
    TestDeckLinkRefuseSchedules(true);
    TestDeckLinkAdvanceOutput(10 * 1000);   // returns: both queued frames shown, nothing more
    EXPECT_EQ(TestDeckLinkOutputLog().size(), 2);
    EXPECT_EQ(TestDeckLinkBufferedFrames(), 0u);
    StopDeckLinkOutput();
    EXPECT_EQ(TestDeckLinkOutputFramesAlive(), 0);
}

// Pictures decoded far ahead of the card's clock: none is written into a frame
// that waits or that the card holds; the oldest waiting ones are dropped and
// counted, and what is shown is in order with its own content, the newest last.
TEST_F(DeckLinkBackend, PicturesBeyondTheRingDropTheOldestWaiting) {
    TestDeckLinkSetOutputManual(true);
    TestDeckLinkSetProbes({QPoint(320, 180)});
    ASSERT_EQ(StartDeckLinkOutput(640, 360, 30, kCard), 0);
    const int sent = 50;
    std::vector<Nv12> pics;
    for (int k = 1; k <= sent; ++k) pics.emplace_back(640, 360, uint8_t(k));
    for (int k = 1; k <= sent; ++k)
        SendDeckLinkFrame(640, 360, pics[size_t(k - 1)].y.data(), k * 333666, pics[size_t(k - 1)].c.data());
    const unsigned dropped = DeckLinkOutputState().dropped;
    EXPECT_GT(dropped, 0u);
    TestDeckLinkAdvanceOutput(int64_t(sent + 20) * 2002);
    const QVector<TestPlayoutRecord> log = TestDeckLinkOutputLog();
    std::vector<int> shown;   // picture numbers, by display time
    for (int i = 0; i < log.size(); ++i) {
        if (i > 0) { EXPECT_GT(log[i].displayTime, log[i - 1].displayTime) << i; }
        int picture = 0;
        for (int k = 1; k <= sent; ++k)
            if (log[i].displayTime == k * 333666LL * 60000 / 10000000) picture = k;
        if (picture == 0) {
            EXPECT_EQ(log[i].probes[0], FirstPair(pics[size_t(sent - 1)])) << "repeat " << i;
            continue;
        }
        EXPECT_EQ(log[i].probes[0], FirstPair(pics[size_t(picture - 1)])) << "picture " << picture;
        shown.push_back(picture);
    }
    // 1 and 2 were with the card already; then an unbroken run up to the newest.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[1], 2);
    for (size_t i = 3; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] + 1) << i;
    EXPECT_EQ(shown.back(), sent);
    EXPECT_EQ(shown.size() + dropped, size_t(sent));
    StopDeckLinkOutput();
    EXPECT_EQ(TestDeckLinkOutputFramesAlive(), 0);
}

// The card's queue ran dry (it refused frames for a while): no completion comes
// any more, so the next picture starts the scheduling again.
TEST_F(DeckLinkBackend, EmptiedQueueRestartsOnTheNextPicture) {
    TestDeckLinkSetOutputManual(true);
    TestDeckLinkSetProbes({QPoint(320, 180)});
    ASSERT_EQ(StartDeckLinkOutput(640, 360, 30, kCard), 0);
    std::vector<Nv12> pics;
    for (int k = 0; k < 8; ++k) pics.emplace_back(640, 360, uint8_t(10 * k));
    for (int k = 1; k <= 6; ++k)
        SendDeckLinkFrame(640, 360, pics[size_t(k - 1)].y.data(), k * 333666, pics[size_t(k - 1)].c.data());
    TestDeckLinkRefuseSchedules(true);
    TestDeckLinkAdvanceOutput(10 * 1000);
    ASSERT_EQ(TestDeckLinkOutputLog().size(), 2);
    ASSERT_EQ(TestDeckLinkBufferedFrames(), 0u);
    TestDeckLinkRefuseSchedules(false);
    TestDeckLinkAdvanceOutput(10 * 1000);   // nothing to show, nothing completes
    EXPECT_EQ(TestDeckLinkOutputLog().size(), 2);
    // Display times 30000 and 40000 (60000 units a second), ahead of the clock.
    SendDeckLinkFrame(640, 360, pics[6].y.data(), 5000000, pics[6].c.data());
    EXPECT_GT(TestDeckLinkBufferedFrames(), 0u);
    TestDeckLinkAdvanceOutput(11 * 1000);
    SendDeckLinkFrame(640, 360, pics[7].y.data(), 6666667, pics[7].c.data());
    TestDeckLinkAdvanceOutput(20 * 1000);
    const QVector<TestPlayoutRecord> log = TestDeckLinkOutputLog();
    ASSERT_GT(log.size(), 10);
    bool seventh = false, eighth = false;
    for (int i = 2; i < log.size(); ++i) {
        EXPECT_GT(log[i].displayTime, log[i - 1].displayTime) << i;
        if (log[i].displayTime == 30000) seventh = log[i].probes[0] == FirstPair(pics[6]);
        if (log[i].displayTime == 40000) eighth = log[i].probes[0] == FirstPair(pics[7]);
    }
    EXPECT_TRUE(seventh);
    EXPECT_TRUE(eighth);
    EXPECT_EQ(log.back().probes[0], FirstPair(pics[7]));   // and the output runs on
}

// A stop while the card's thread is inside completions: the stop waits for a
// running one, and none touches the ring or the output after it.
TEST_F(DeckLinkBackend, StopWhileCompletionsRun) {
    TestDeckLinkSetOutputSpeed(20.0);
    TestDeckLinkSetScheduleDelayUs(300);
    Nv12 pic(640, 360);
    for (int round = 0; round < 12; ++round) {
        ASSERT_EQ(StartDeckLinkOutput(640, 360, 30, kCard), 0);
        std::atomic<bool> run{true};
        std::thread sender([&] {
            int64_t t = 333666;
            while (run) {
                SendDeckLinkFrame(640, 360, pic.y.data(), t, pic.c.data());
                t += 333666;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        QElapsedTimer wait;
        wait.start();
        while (TestDeckLinkOutputLog().size() < 8 && wait.elapsed() < 20000) QThread::msleep(1);
        ASSERT_GE(TestDeckLinkOutputLog().size(), 8) << "round " << round;
        QThread::usleep(unsigned(round * 250));
        StopDeckLinkOutput();
        run = false;
        sender.join();
        EXPECT_EQ(TestDeckLinkSchedulesWhileDisabled(), 0) << "round " << round;
        EXPECT_EQ(TestDeckLinkNullFrameSchedules(), 0) << "round " << round;
        TestDeckLinkReset();
        TestDeckLinkSetOutputSpeed(20.0);
        TestDeckLinkSetScheduleDelayUs(300);
    }
    QElapsedTimer wait;
    wait.start();
    while (TestDeckLinkOutputFramesAlive() != 0 && wait.elapsed() < 5000) QThread::msleep(2);
    EXPECT_EQ(TestDeckLinkOutputFramesAlive(), 0);
}

// A start while the card's own clock runs the last output's completions (a new
// stream's parameter sets): the old output ends and the new one plays.
TEST_F(DeckLinkBackend, RestartWhileCompletionsRun) {
    TestDeckLinkSetOutputSpeed(20.0);
    Nv12 pic(640, 360);
    int64_t t = 333666;
    for (int round = 0; round < 8; ++round) {
        ASSERT_EQ(StartDeckLinkOutput(640, 360, 30, kCard), 0) << "round " << round;
        const int before = TestDeckLinkOutputLog().size();
        QElapsedTimer wait;
        wait.start();
        while (TestDeckLinkOutputLog().size() < before + 8 && wait.elapsed() < 20000) {
            SendDeckLinkFrame(640, 360, pic.y.data(), t, pic.c.data());
            t += 333666;
            QThread::msleep(1);
        }
        ASSERT_GE(TestDeckLinkOutputLog().size(), before + 8) << "round " << round;
    }
    StopDeckLinkOutput();
    EXPECT_EQ(TestDeckLinkSchedulesWhileDisabled(), 0);
}

// Decoded pictures of a real stream, through the decoder's output hooks; the card's
// clock moves once every picture is decoded (30 pictures fit the ring of 32).
TEST_F(DeckLinkBackend, DecodedPicturesPlayOutCentred) {
    zt::TempDir dir;
    const int pictures = 30;
    ASSERT_TRUE(zvi::MakeTestStream(dir.path(), "in.h264", 640, 360, pictures, 15));
    const auto units = zvi::SplitAnnexB(zvt::ReadFile(dir.File("in.h264")), 3000);   // 30 fps at 90 kHz
    InstallDeckLink();
    SelectDeckLinkBackend(QStringLiteral("test"));
    TestDeckLinkSetOutputManual(true);
    TestDeckLinkSetProbes({QPoint(0, 0), QPoint(320 + 100, 180 + 100)});
    {
        zvi::RecordingPreview preview;
        H264Decoder d("Blackmagic@DeckLink Test 1");
        d.SetPreview(&preview);
        for (const zvi::Unit& u : units) d.PutNal(u.bytes.data(), int(u.bytes.size()), u.stamp);
        ASSERT_TRUE(zvi::WaitFor([&] { return preview.Count() >= pictures; }));
        const DeckLinkOutputStatus s = DeckLinkOutputState();
        EXPECT_TRUE(s.running);
        EXPECT_EQ(s.displayMode, bmdModeHD720p60);
        EXPECT_EQ(s.lastOffset, QPoint(320, 180));
        EXPECT_TRUE(TestDeckLinkPlaybackRunning());
        TestDeckLinkAdvanceOutput(int64_t(pictures + 10) * 2000);
    }
    EXPECT_FALSE(DeckLinkOutputState().running);   // the decoder stopped it
    SetDecodedOutputHooks({});
    const QVector<TestPlayoutRecord> log = TestDeckLinkOutputLog();
    ASSERT_GE(log.size(), pictures + 5);
    // Pictures 2 to 30 at their display times (the first, stamped 0, is never
    // shown), centred; then the slot the next picture would go into, repeated.
    for (int k = 2; k <= pictures; ++k) {
        const TestPlayoutRecord& r = log[k - 2];
        EXPECT_EQ(r.displayTime, int64_t(k - 1) * 3000 * 1000 / 9 * 60000 / 10000000) << k;
        EXPECT_EQ(r.probes[0], 0x00800080u) << k;   // black border
        EXPECT_NE(r.probes[1], 0x00800080u) << k;   // the picture
    }
    for (int i = pictures; i < log.size(); ++i)
        EXPECT_EQ(log[i].displayTime - log[i - 1].displayTime, 1000) << i;
}

// ffmpeg's decode of a file (in its own pixel format: our encoder marks full
// range, which a conversion would rescale), each picture placed centred into a
// black 1280 x 720 UYVY raster as the card shows it; the rasters' checksums.
std::vector<uint32_t> RasterChecksums(const std::string& dir, const std::string& input, int w, int h) {
    const std::string out = dir + "/reference.yuv";
    zvt::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-i", input, "-f", "rawvideo", out}, dir);
    const std::vector<uint8_t> raw = zvt::ReadFile(out);
    const size_t luma = size_t(w) * size_t(h), frame = luma * 3 / 2;
    const int rw = 1280, rh = 720, rowBytes = 2 * rw;
    std::vector<uint8_t> chroma(luma / 2), raster(size_t(rowBytes) * rh);
    std::vector<uint32_t> sums;
    for (size_t at = 0; at + frame <= raw.size(); at += frame) {
        for (size_t i = 0; i < luma / 4; ++i) {
            chroma[2 * i] = raw[at + luma + i];
            chroma[2 * i + 1] = raw[at + luma + luma / 4 + i];
        }
        for (size_t i = 0; i < raster.size(); i += 4)
            raster[i] = raster[i + 2] = 0x80, raster[i + 1] = raster[i + 3] = 0;
        PlaceNv12InUyvy(w, h, raw.data() + at, chroma.data(), raster.data(), rw, rh, rowBytes);
        sums.push_back(zvi::Fnv1a(raster.data(), raster.size()));
    }
    return sums;
}

// A recording made by our writer, replayed through the binding's play hooks with
// the card's output as the replay target ("Video/OutputDriver"@"Video/Output"):
// every picture after the first (stamped 0, never scheduled) is shown in order at
// its display time, with the content ffmpeg decodes from the file.
TEST_F(DeckLinkBackend, ReplayOfARecordingPlaysOutOnTheCard) {
    zt::TempDir dir;
    const std::string mp4 = dir.File("take.mp4"), wav = dir.File("take.wav");
    const int frames = 30;   // 2 s at 15 fps: the ring holds them all
    ASSERT_TRUE(zvr::RecordCompanion(mp4, 640, 360, 15, frames, 1000));
    ASSERT_TRUE(zvr::RecordWav(wav, 2.0, dir.path()));
    const std::vector<uint32_t> expected = RasterChecksums(dir.path(), mp4, 640, 360);
    ASSERT_EQ(expected.size(), size_t(frames));

    QSettings store(QString::fromStdString(dir.File("settings.ini")), QSettings::IniFormat);
    store.setValue("Video/OutputDriver", "Blackmagic");
    store.setValue("Video/Output", kCard);
    appSettings = &store;
    InstallDeckLink();
    SelectDeckLinkBackend(QStringLiteral("test"));
    TestDeckLinkSetOutputManual(true);
    {
        CLiveLib live;
        zvi::RecordingPreview preview;
        PlayVideo* play = zvi::ReplayInto(live, wav, &preview);
        ASSERT_NE(play, nullptr);
        play->sleepMs = [](int) {};
        live.audioTimeMs[0].store(0);
        ASSERT_TRUE(live.OpenVideoPlay());
        live.videoPlay.play(0);
        // The decoder hands each picture to the card before the preview. The audio
        // time moves on about as the wall clock does while we wait.
        EXPECT_TRUE(zvi::WaitFor(
            [&] {
                live.audioTimeMs[0].fetch_add(10);
                return preview.Count() >= size_t(frames);
            },
            60000))
            << preview.Count();
        const DeckLinkOutputStatus s = DeckLinkOutputState();
        EXPECT_TRUE(s.running);
        EXPECT_EQ(s.displayMode, bmdModeHD720p60);
        EXPECT_EQ(s.lastOffset, QPoint(320, 180));
        EXPECT_EQ(s.dropped, 0u);
        TestDeckLinkAdvanceOutput(int64_t(frames + 10) * 4000);
        live.StopVideoPlay();
        UninstallVideoReplay(live);
    }
    appSettings = nullptr;
    SetDecodedOutputHooks({});
    EXPECT_FALSE(DeckLinkOutputState().running);   // the replay's decoder stopped it

    const QVector<TestPlayoutRecord> log = TestDeckLinkOutputLog();
    ASSERT_GE(log.size(), frames - 1);
    for (int k = 1; k < frames; ++k) {
        const TestPlayoutRecord& r = log[k - 1];
        // 90 kHz samples of 6000 ticks, in 100 ns units, on the card's 60000 scale.
        EXPECT_EQ(r.displayTime, int64_t(k) * 6000 * 1000 / 9 * 60000 / 10000000) << "picture " << k;
        EXPECT_EQ(r.checksum, expected[size_t(k)]) << "picture " << k;
    }
    for (int i = 1; i < log.size(); ++i) EXPECT_GT(log[i].displayTime, log[i - 1].displayTime) << i;
}

}   // namespace
