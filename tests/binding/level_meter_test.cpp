// The level meter: geometry, the step/segment and quality mappings, the refresh
// from CLiveLib with its channel-count bound, the strip and full repaints, and a
// rendered meter per theme checked at known pixels (PNG under the build tree).
// These tests run without a session bus (main clears its address).
// The engine's own headers first: they name members "slots", a macro of Qt's.
#include "mixer/engine.h"
#include "rtp/receiver.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "build_paths.h"
#include "binding_station.h"
#include "clivelib.h"
#include "meters/display_awake.h"
#include "meters/level_meter.h"
#include "sim_playout.h"
#include "test_clock.h"
#include "tone.h"

namespace {

LivelibEngine* const kFakeEngine = reinterpret_cast<LivelibEngine*>(0x1000);

// What the fake engine meters report, per channel.
struct FakeLevels {
    int sendLevel[8], sendPeak[8], receiveLevel[8], receivePeak[8];
    int peerJitter = -1, jitterPercent = -1;
    int sendReads = 0;
};
FakeLevels gLevels;

void FakeSendLevels(LivelibHandle, int* peaks, int* levels, int) {
    ++gLevels.sendReads;
    for (int i = 0; i < 8; ++i) {
        levels[i] = gLevels.sendLevel[i];
        peaks[i] = gLevels.sendPeak[i];
    }
}
void FakeReceiveLevels(LivelibHandle, int* peaks, int* levels) {
    for (int i = 0; i < 8; ++i) {
        levels[i] = gLevels.receiveLevel[i];
        peaks[i] = gLevels.receivePeak[i];
    }
}
void FakeStatistics(LivelibHandle, PeerReport* peer, NetStatistics* stats) {
    peer->jitter = gLevels.peerJitter;
    peer->lostPackets = 0;
    *stats = NetStatistics{};
    stats->jitterPercent = gLevels.jitterPercent;
}
void FakeEnd(LivelibHandle h) { *h = nullptr; }

void SilentLevels() {
    gLevels = FakeLevels{};
    for (int i = 0; i < 8; ++i)
        gLevels.sendLevel[i] = gLevels.sendPeak[i] = gLevels.receiveLevel[i] = gLevels.receivePeak[i] = 79;
}

// A CLiveLib whose engine is the fake above, published as liveLib.
class MeterTest : public ::testing::Test {
protected:
    void SetUp() override {
        SilentLevels();
        lib.api.end = FakeEnd;
        lib.levelApi.getSendLevels = FakeSendLevels;
        lib.levelApi.getReceiveLevels = FakeReceiveLevels;
        lib.callApi.getStatistics = FakeStatistics;
        lib.showConnectionQuality = true;
        lib.engineSlot = kFakeEngine;
        lib.live.store(true);
        lib.callState.store(10);
        lib.settings.protocol = 32;
        lib.settings.channels = 2;
        lib.settings.outputChannels = 2;
        liveLib = &lib;
    }
    void TearDown() override { liveLib = nullptr; }
    CLiveLib lib;
};

// Records the rectangle of every paint it gets.
class RecordingMeter : public LevelMeter {
public:
    std::vector<QRect> paints;

protected:
    void paintEvent(QPaintEvent* e) override {
        paints.push_back(e->rect());
        LevelMeter::paintEvent(e);
    }
};

TEST(MeterGeometry, FromWidthAndHeight) {
    struct Case {
        int w, h;
        MeterGeometry expected;
    } cases[] = {
        {320, 60, {4, 20, 20, 16, 5, 3, 12, 0, 40}},
        {200, 40, {2, 12, 14, 12, 3, 2, 12, 0, 28}},
        {640, 120, {6, 40, 40, 34, 10, 7, 28, 0, 80}},
        {100, 10, {0, 2, 14, 14, 1, 1, 6, 0, 8}},   // tick rounds down to 0; x0 at least 14
        {1000, 61, {4, 20, 20, 16, 16, 14, 13, 0, 41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const MeterGeometry g = MeterGeometryFor(c.w, c.h);
        EXPECT_EQ(g.tick, c.expected.tick);
        EXPECT_EQ(g.barH, c.expected.barH);
        EXPECT_EQ(g.x0, c.expected.x0);
        EXPECT_EQ(g.qualityWidth, c.expected.qualityWidth);
        EXPECT_EQ(g.segStep, c.expected.segStep);
        EXPECT_EQ(g.segWidth, c.expected.segWidth);
        EXPECT_EQ(g.fontPixelSize, c.expected.fontPixelSize);
        EXPECT_EQ(g.sendTop, c.expected.sendTop);
        EXPECT_EQ(g.receiveTop, c.expected.receiveTop);
    }
}

// The scale's labels stay apart at every shape a panel gives its meter, at the
// geometry's font size wherever that fits.
TEST(MeterGeometry, ScaleLabelsNeverRunTogether) {
    const struct {
        int w, h;
        bool fullSize;
    } cases[] = {{320, 60, true}, {640, 120, true}, {280, 80, false}, {200, 60, false}, {250, 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const MeterGeometry g = MeterGeometryFor(c.w, c.h);
        const QFont font = MeterScaleFont(QFont(), g, c.h);
        EXPECT_EQ(font.pixelSize() == g.fontPixelSize, c.fullSize) << font.pixelSize();
        EXPECT_GE(font.pixelSize(), 6);
        const std::vector<QRect> r = MeterScaleRects(font, g, c.h);
        ASSERT_EQ(r.size(), 9u);
        for (size_t i = 1; i < r.size(); ++i) EXPECT_GT(r[i].left() - r[i - 1].right(), 2) << i;
        EXPECT_LE(r.back().right(), c.w);
    }
}

TEST(MeterMapping, StepsToSegmentsAndJitterToQuality) {
    const struct {
        int step, lit;
    } segments[] = {{0, 60}, {1, 60}, {8, 53},  {40, 25},        {68, 1},
                    {69, 0}, {79, 0}, {-8, 60}, {INT_MAX / 8, 0}};
    for (const auto& c : segments) EXPECT_EQ(MeterSegmentsLit(c.step), c.lit) << c.step;

    const struct {
        int v, send, receive;
    } quality[] = {{-1, 0, 0},  {0, 1, 1},    {50, 1, 3},   {100, 1, 5},     {249, 1, 5},    {250, 2, 5},
                   {600, 3, 5}, {1000, 5, 5}, {5000, 5, 5}, {INT_MAX, 5, 5}, {INT_MIN, 0, 0}};
    for (const auto& c : quality) {
        EXPECT_EQ(SendQualitySteps(c.v), c.send) << c.v;
        EXPECT_EQ(ReceiveQualitySteps(c.v), c.receive) << c.v;
    }
}

TEST_F(MeterTest, RefreshMapsLevelsPeaksClipAndQuality) {
    LevelMeter meter;
    meter.resize(320, 60);
    EXPECT_EQ(meter.sendGroup().count, 2);
    EXPECT_EQ(meter.sendGroup().quality, -1);
    EXPECT_TRUE(meter.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(meter.testAttribute(Qt::WA_NoSystemBackground));
    ASSERT_NE(meter.refreshTimer(), nullptr);
    EXPECT_TRUE(meter.refreshTimer()->isActive());
    EXPECT_EQ(meter.refreshTimer()->interval(), 30);
    meter.refreshTimer()->stop();   // refreshes driven here only

    gLevels.sendLevel[0] = 8;
    gLevels.sendPeak[0] = 0 | kPeakClipBit;
    gLevels.sendLevel[1] = 79;
    gLevels.sendPeak[1] = 0;
    gLevels.receiveLevel[0] = 40;
    gLevels.receivePeak[0] = 20;
    gLevels.peerJitter = 600;
    gLevels.jitterPercent = 50;
    meter.myTimer();
    const MeterGroup& s = meter.sendGroup();
    const MeterGroup& r = meter.receiveGroup();
    EXPECT_EQ(s.lit[0], 53);
    EXPECT_EQ(s.peak[0], 60);
    EXPECT_TRUE(s.clip[0]);
    EXPECT_EQ(s.lit[1], 0);
    EXPECT_EQ(s.peak[1], 60);
    EXPECT_FALSE(s.clip[1]);
    EXPECT_EQ(r.lit[0], 25);
    EXPECT_EQ(r.peak[0], 43);
    EXPECT_FALSE(r.clip[0]);
    EXPECT_EQ(s.quality, 3);
    EXPECT_EQ(r.quality, 3);

    // Quality off, and without an engine: silence, no bar, counts kept.
    lib.showConnectionQuality = false;
    meter.myTimer();
    EXPECT_EQ(meter.sendGroup().quality, 0);
    lib.engineSlot = nullptr;
    meter.myTimer();
    EXPECT_EQ(meter.sendGroup().lit[0], 0);
    EXPECT_EQ(meter.receiveGroup().lit[0], 0);
    EXPECT_EQ(meter.sendGroup().count, 2);
    EXPECT_EQ(meter.receiveGroup().quality, 0);
    EXPECT_FALSE(meter.displayAwake()->held());   // no bus here: nothing asked
    EXPECT_EQ(meter.displayAwake()->inhibitCalls(), 0);
}

// A device with more than 8 channels shows its first 8 rows; 0 and -1 keep the count.
TEST_F(MeterTest, ChannelCountsAreBoundedToEightRows) {
    const struct {
        int sendChannels, receiveChannels;
        int sendRows, receiveRows;
    } cases[] = {{1, 6, 1, 6}, {12, 64, 8, 8}, {0, -1, 8, 8}, {3, 8, 3, 8}, {INT_MAX, 2, 8, 2}};
    LevelMeter meter;
    meter.refreshTimer()->stop();
    meter.resize(320, 60);
    for (int i = 0; i < 8; ++i) gLevels.sendLevel[i] = i;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sendChannels) + "/" + std::to_string(c.receiveChannels));
        lib.settings.channels = c.sendChannels;
        lib.settings.outputChannels = c.receiveChannels;
        meter.myTimer();
        EXPECT_EQ(meter.sendGroup().count, c.sendRows);
        EXPECT_EQ(meter.receiveGroup().count, c.receiveRows);
        // Rows split the group's 20 pixels; the last row ends inside the group.
        const int rowHeight = 20 / c.sendRows;
        const QRect last = meter.sendGroup().rects[c.sendRows - 1][59];
        EXPECT_EQ(last, QRect(20 + 59 * 5, (c.sendRows - 1) * rowHeight, 3, rowHeight));
        EXPECT_LE(last.bottom(), 19);
    }
    // Painting 8 rows of both groups stays inside the tables (AddressSanitizer watches).
    QImage image(320, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    meter.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Eight rows of 2 pixels: the eighth lit at segment 5, nothing drawn below it.
    EXPECT_EQ(image.pixelColor(20 + 5 * 5 + 1, 15), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(20 + 5 * 5 + 1, 17), QColor(Qt::white));
}

TEST_F(MeterTest, ChannelChangeGivesFourFullRepaintsThenStrips) {
    RecordingMeter meter;
    meter.refreshTimer()->stop();   // refreshes driven here only
    meter.resize(320, 60);
    meter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&meter));
    QCoreApplication::processEvents();
    meter.paints.clear();

    const QRect full(0, 0, 320, 60), sendStrip(0, 0, 320, 20), receiveStrip(0, 40, 320, 20);
    meter.myTimer();   // 2 and 2 as constructed: strips only
    EXPECT_EQ(meter.paints, (std::vector<QRect>{sendStrip, receiveStrip}));

    lib.settings.outputChannels = 1;
    meter.paints.clear();
    meter.myTimer();
    EXPECT_EQ(meter.receiveGroup().count, 1);
    EXPECT_EQ(meter.receiveGroup().rects[0][0], QRect(20, 0, 3, 20));   // one row over the group
    EXPECT_EQ(meter.fullUpdates(), 3);
    for (int i = 0; i < 3; ++i) meter.myTimer();
    EXPECT_EQ(meter.fullUpdates(), 0);
    meter.myTimer();
    meter.myTimer();
    EXPECT_EQ(meter.paints,
              (std::vector<QRect>{full, full, full, full, sendStrip, receiveStrip, sendStrip, receiveStrip}));
}

struct Theme {
    const char* name;
    const char *a, *b, *c, *d;   // setColors arguments; a null `a` keeps the construction colours
    const char* background;   // the live panel's display colour behind the meter
};

TEST_F(MeterTest, RenderedMeterShowsEachThemesColours) {
    const Theme themes[] = {
        {"construction", nullptr, nullptr, nullptr, nullptr, "#9d987f"},
        {"theme0", "#ff9400", "#817d68", "black", "black", "#9d987f"},
        {"theme1", "#fedd00", "#70787e", "#f38b00", "black", "#838c93"},
        {"theme2", "#fedd00", "#89785f", "#f38b00", "black", "#9f8c6e"},
        {"theme3", "#fedd00", "#70787e", "#f38b00", "#cccccc", "#404040"},
    };
    const QString dir = QString(zt::paths::kScreenshotDir);
    ASSERT_TRUE(QDir().mkpath(dir));
    // Send: row 0 at step 8 with a clipping full-scale peak, row 1 silent with a full-scale
    // peak. Receive: row 0 full, row 1 at step 40 with its peak at step 20.
    gLevels.sendLevel[0] = 8;
    gLevels.sendPeak[0] = kPeakClipBit;
    gLevels.sendPeak[1] = 0;
    gLevels.receiveLevel[0] = 0;
    gLevels.receivePeak[0] = 0;
    gLevels.receiveLevel[1] = 40;
    gLevels.receivePeak[1] = 20;
    gLevels.peerJitter = 600;   // send quality 3
    gLevels.jitterPercent = 100;   // receive quality 5
    for (const Theme& t : themes) {
        SCOPED_TRACE(t.name);
        LevelMeter meter;
        meter.refreshTimer()->stop();
        meter.resize(320, 60);
        if (t.a) meter.setColors(t.a, t.b, t.c, t.d);
        meter.myTimer();
        const QColor warning(t.a ? t.a : "#ff9400"), unlit(t.b ? t.b : "#87826c");
        const QColor lit(t.c ? t.c : "black"), scale(t.d ? t.d : "black"), background(t.background);
        const QColor clip(232, 52, 35), good(20, 216, 20);
        const QColor qualityBackground = t.a ? unlit : QColor(116, 110, 86);

        QImage image(320, 60, QImage::Format_RGB32);
        image.fill(background);
        meter.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_TRUE(image.save(dir + "/level_meter_" + t.name + ".png"));

        auto seg = [](int s) { return 20 + 5 * s + 1; };   // middle column of segment s
        const struct {
            const char* what;
            int x, y;
            QColor colour;
        } pixels[] = {
            {"send 0, lit segment 10", seg(10), 5, lit},
            {"send 0, last lit segment 52", seg(52), 5, lit},
            {"send 0, unlit segment 53", seg(53), 5, unlit},
            {"send 0, clip marker 58", seg(58), 5, clip},
            {"send 0, clip marker 59", seg(59), 5, clip},
            {"send 1, unlit segment 0", seg(0), 15, unlit},
            {"send 1, full-scale marker 59", seg(59), 15, warning},
            {"gap right of a segment", 20 + 5 * 10 + 3, 5, background},
            {"receive 0, lit 30", seg(30), 45, lit},
            {"receive 0, marker 59", seg(59), 45, lit},
            {"receive 1, lit 24", seg(24), 55, lit},
            {"receive 1, unlit 25", seg(25), 55, unlit},
            {"receive 1, marker 42", seg(42), 55, lit},
            {"receive 1, unlit 43", seg(43), 55, unlit},
            {"send quality good", 1, 10, good},
            {"send quality warning", 7, 10, warning},
            {"send quality background", 12, 10, qualityBackground},
            {"receive quality good", 4, 50, good},
            {"receive quality warning", 10, 50, warning},
            {"receive quality clip", 14, 50, clip},
            {"scale tick below send at -20", 5 * 24 + 20 + 3, 21, scale},
            {"scale tick above receive at -20", 5 * 24 + 20 + 4, 38, scale},
        };
        for (const auto& px : pixels)
            EXPECT_EQ(image.pixelColor(px.x, px.y).name(), px.colour.name()) << px.what;
    }
}

// A steady tone into a real engine, both ways: captured in 40 ms device blocks and
// received as RTP from the engine's own sender, played out in 40 ms blocks, all on a
// test clock; the meter refreshes every 30 ms, so some refreshes find no new block.
// Over 3 s each bar stays within one segment of its length.
TEST(MeterSteadyTone, BarsHoldTheirLengthWithin1SegmentOver3s) {
    constexpr int kRate = 48000, kBlock = 1920;   // 40 ms
    zt::TestClock clock;
    CLiveLib lib;
    zbt::SetupL16Station(lib);
    lib.settings.protocol = ProtoRtp;
    lib.settings.inputRate = lib.settings.outputRate = kRate;
    lib.settings.inputChannels = lib.settings.outputChannels = 2;
    lib.settings.jitter = 40;
    ASSERT_EQ(LivelibStart(&lib.engineSlot), &lib.engineSlot);
    lib.engineSlot->settings.clock = TimeSource{&zt::TestClock::Read, &clock};
    ASSERT_EQ(LivelibConfigure(&lib.engineSlot, &lib.settings), 0);
    ReceiverSetTimeSource(lib.engineSlot->receiver, TimeSource{&zt::TestClock::Read, &clock});
    lib.engine.store(lib.engineSlot);
    lib.live.store(true);
    lib.callState.store(StateStreaming);
    liveLib = &lib;

    const zt::BlockTone tone{kRate, -15.0, 1000.0};
    zt::SimSender sender(CodecL16, kRate, 2);
    ASSERT_TRUE(sender.ok());
    const std::vector<zt::Datagram> datagrams = sender.Send(
        4 * kRate / sender.frameSize(), [&](int32_t* block, int frames, int channels, int64_t at) {
            zt::FillTone(tone, block, frames, channels, at);
        });
    LevelMeter meter;
    meter.resize(320, 60);
    std::vector<int32_t> in(kBlock * 2), out(kBlock * 2);
    int64_t captured = 0;
    size_t next = 0;
    std::vector<int> sendLit, receiveLit;
    for (int ms = 1; ms <= 3600; ++ms) {
        clock.Advance(1);
        for (; next < datagrams.size() && datagrams[next].atMs <= ms; ++next)
            LivelibReceiveDatagram(&lib.engineSlot, datagrams[next].bytes.data(),
                                   int(datagrams[next].bytes.size()));
        if (ms % 40 == 0) {
            zt::FillTone(tone, in.data(), kBlock, 2, captured);
            captured += kBlock;
            LivelibAudioInput(&lib.engineSlot, in.data(), kBlock, true);
            LivelibAudioOutput(&lib.engineSlot, out.data(), kBlock);
        }
        if (ms % kMeterRefreshMs == 0) {
            meter.myTimer();
            if (ms > 600) {   // after the receiver's start-up fill
                sendLit.push_back(meter.sendGroup().lit[0]);
                receiveLit.push_back(meter.receiveGroup().lit[0]);
            }
        }
    }
    liveLib = nullptr;
    ASSERT_EQ(sendLit.size(), size_t(100));
    for (const auto& side : {std::make_pair("send", &sendLit), std::make_pair("receive", &receiveLit)}) {
        const auto [low, high] = std::minmax_element(side.second->begin(), side.second->end());
        std::printf("[ %s ] bar %d..%d segments\n", side.first, *low, *high);
        // -15 dBFS is step 30, 34 segments (its envelope peaks a little above).
        EXPECT_NEAR(*low, 34, 2) << side.first;
        EXPECT_LE(*high - *low, 1) << side.first;
    }
}

TEST_F(MeterTest, TheTimerRefreshesOnItsOwn) {
    LevelMeter meter;
    meter.resize(320, 60);
    gLevels.sendLevel[0] = 0;
    // Only that it runs is asked here; the refresh itself is driven directly above.
    for (int i = 0; i < 500 && gLevels.sendReads == 0; ++i) QTest::qWait(10);
    EXPECT_GT(gLevels.sendReads, 0);
    EXPECT_EQ(meter.sendGroup().lit[0], 60);
}

}   // namespace

int main(int argc, char** argv) {
    // No session bus: the display-awake request must stay silent.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("DISPLAY");
    // Widgets without a display, also when the test list is read at build time.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
