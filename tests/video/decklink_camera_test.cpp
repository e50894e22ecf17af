// The DeckLink input camera over the test card: its settings list, filter, states,
// pixel formats and time stamps; signal loss and a mode change while it runs; and
// the camera through the view finder, the encoder and the recording path into an
// MP4 that ffprobe and ffmpeg read, with the bar colours checked in a decoded frame.
#include <gtest/gtest.h>

#include <QAbstractVideoSurface>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QThread>
#include <QUdpSocket>
#include <QVideoSurfaceFormat>

#include <mutex>
#include <sstream>

#include "bm_camera.h"
#include "clivelib.h"
#include "decklink.h"
#include "decklink_install.h"
#include "decklink_test_device.h"
#include "mp4_recording.h"
#include "ports.h"
#include "tempdir.h"
#include "test_pattern_camera.h"
#include "video_install.h"
#include "video_station.h"
#include "video_render_probe.h"
#include "video_test_util.h"
#include "view_finder.h"

using namespace dl;

namespace {

const QString kCard = QStringLiteral("DeckLink Test 1");

class Surface : public QAbstractVideoSurface {
public:
    QList<QVideoFrame::PixelFormat> supportedPixelFormats(QAbstractVideoBuffer::HandleType) const override {
        return {QVideoFrame::Format_UYVY, QVideoFrame::Format_BGRA32, QVideoFrame::Format_ARGB32};
    }
    bool start(const QVideoSurfaceFormat& format) override {
        std::lock_guard<std::mutex> hold(lock);
        ++starts;
        started = format.frameSize();
        return QAbstractVideoSurface::start(format);
    }
    void stop() override {
        std::lock_guard<std::mutex> hold(lock);
        ++stops;
        QAbstractVideoSurface::stop();
    }
    bool present(const QVideoFrame& frame) override {
        std::lock_guard<std::mutex> hold(lock);
        stamps.append(frame.startTime());
        ends.append(frame.endTime());
        size = frame.size();
        return true;
    }
    std::mutex lock;
    QList<qint64> stamps, ends;
    QSize size, started;
    int starts = 0, stops = 0;
};

struct DeckLinkCard : ::testing::Test {
    void SetUp() override {
        TestDeckLinkReset();
        SelectDeckLinkBackend(QStringLiteral("test"));
    }
    void TearDown() override {
        SetDeckLinkTimeOfDay({});
        TestDeckLinkReset();
        SelectDeckLinkBackend(QStringLiteral("none"));
    }
};

QCameraViewfinderSettings Entry(int w, int h, float fps, QVideoFrame::PixelFormat f) {
    QCameraViewfinderSettings s;
    s.setResolution(w, h);
    s.setMinimumFrameRate(qreal(fps));
    s.setMaximumFrameRate(qreal(fps));
    s.setPixelFormat(f);
    return s;
}

// 29970 as a settings rate: (29970 + 0.0005) / 1000 in double, then to float.
const float k2997 = float((29970 + 0.0005) / 1000.0);

TEST_F(DeckLinkCard, SettingsListModeRateFormatOrder) {
    BMCamera camera(kCard);
    const auto U = QVideoFrame::Format_UYVY, B = QVideoFrame::Format_BGRA32;
    const QList<QCameraViewfinderSettings> want = {
        Entry(1920, 1080, 25.0f, U), Entry(1920, 1080, 25.0f, B), Entry(1920, 1080, k2997, U),
        Entry(1920, 1080, k2997, B), Entry(1280, 720, 50.0f, U),  Entry(1280, 720, 50.0f, B),
    };
    EXPECT_EQ(camera.supportedViewfinderSettings(), want);
    EXPECT_EQ(camera.DisplayModes(), (QList<uint32_t>{bmdModeHD1080p25, bmdModeHD1080p25, bmdModeHD1080p2997,
                                                      bmdModeHD1080p2997, bmdModeHD720p50, bmdModeHD720p50}));
    QCameraViewfinderSettings hd;
    hd.setResolution(1920, 1080);
    hd.setPixelFormat(B);   // only the size filters
    EXPECT_EQ(camera.supportedViewfinderSettings(hd), want.mid(0, 4));
    QCameraViewfinderSettings widthless;
    widthless.setResolution(0, 720);
    EXPECT_EQ(camera.supportedViewfinderSettings(widthless), want);
    QCameraViewfinderSettings none;
    none.setResolution(640, 480);
    EXPECT_TRUE(camera.supportedViewfinderSettings(none).isEmpty());

    EXPECT_FLOAT_EQ(DeckLinkSettingsRate(29970), 29.97f);
    EXPECT_FLOAT_EQ(DeckLinkSettingsRate(25000), 25.0f);
}

TEST_F(DeckLinkCard, StatesAndInputFormats) {
    const struct {
        QVideoFrame::PixelFormat qt;
        uint32_t format;
        int bpp;
    } formats[] = {{QVideoFrame::Format_UYVY, bmdFormat8BitYUV, 2},
                   {QVideoFrame::Format_BGRA32, bmdFormat8BitBGRA, 4},
                   {QVideoFrame::Format_ARGB32, bmdFormat8BitARGB, 4},
                   {QVideoFrame::Format_RGB32, bmdFormat8BitBGRA, 4}};
    for (const auto& f : formats) {
        uint32_t format = 0;
        int bpp = 0;
        DeckLinkInputFormatFor(f.qt, &format, &bpp);
        EXPECT_EQ(format, f.format);
        EXPECT_EQ(bpp, f.bpp);
    }

    Surface surface;
    BMCamera camera(kCard);
    camera.setViewfinder(&surface);
    auto check = [&camera](int state) {
        EXPECT_EQ(int(camera.state()), state);
        EXPECT_EQ(camera.error(), QCamera::NoError);
        EXPECT_TRUE(camera.errorString().isEmpty());
        EXPECT_EQ(camera.mediaObject(), nullptr);
    };
    check(0);
    camera.start();   // not loaded: nothing
    check(0);
    camera.load();
    check(1);
    ASSERT_NE(BMCamera::CurrentCallback(), nullptr);
    camera.setViewfinderSettings(Entry(1280, 720, 49.0f, QVideoFrame::Format_UYVY));
    EXPECT_EQ(camera.SelectedIndex(), -1);
    EXPECT_TRUE(camera.viewfinderSettings().isNull());
    camera.start();   // nothing chosen: nothing
    check(1);
    const struct {
        QCameraViewfinderSettings entry;
        uint32_t mode, format;
    } runs[] = {{Entry(1920, 1080, k2997, QVideoFrame::Format_BGRA32), bmdModeHD1080p2997, bmdFormat8BitBGRA},
                {Entry(1280, 720, 50.0f, QVideoFrame::Format_UYVY), bmdModeHD720p50, bmdFormat8BitYUV}};
    for (const auto& r : runs) {
        camera.setViewfinderSettings(r.entry);
        EXPECT_EQ(camera.viewfinderSettings(), r.entry);
        camera.start();
        check(2);
        EXPECT_EQ(TestDeckLinkInputMode(), r.mode);
        EXPECT_EQ(TestDeckLinkInputFormat(), r.format);
        QElapsedTimer t;
        t.start();
        while (TestDeckLinkInputFrames() < 3 && t.elapsed() < 10000) QThread::msleep(5);
        camera.start();   // already running: nothing
        camera.stop();
        check(1);
        std::lock_guard<std::mutex> hold(surface.lock);
        EXPECT_GE(surface.stamps.size(), 3);
        EXPECT_EQ(surface.size, r.entry.resolution());
        EXPECT_EQ(surface.started, r.entry.resolution());
    }
    EXPECT_EQ(surface.starts, 2);
    EXPECT_EQ(surface.stops, 2);
    camera.stop();   // loaded, not running: nothing
    check(1);
    camera.unload();
    check(0);
    EXPECT_EQ(BMCamera::CurrentCallback(), nullptr);
}

TEST_F(DeckLinkCard, UnknownDeviceStaysUnloaded) {
    Surface surface;
    BMCamera camera(QStringLiteral("DeckLink Test 7"));
    camera.setViewfinder(&surface);
    EXPECT_TRUE(camera.supportedViewfinderSettings().isEmpty());
    camera.load();
    EXPECT_EQ(int(camera.state()), 0);
    camera.start();
    EXPECT_EQ(int(camera.state()), 0);
    EXPECT_EQ(BMCamera::CurrentCallback(), nullptr);
}

TEST_F(DeckLinkCard, TimeStampsFromTheTimeOfDayOnTheCardClock) {
    TestDeckLinkSetInputManual(true);
    int64_t now = 10LL * 3600 * 1000;   // 10:00:00.000
    SetDeckLinkTimeOfDay([&now] { return now; });
    Surface surface;
    BMCamera camera(kCard);
    camera.setViewfinder(&surface);
    camera.load();
    camera.setViewfinderSettings(Entry(1920, 1080, 25.0f, QVideoFrame::Format_UYVY));
    camera.start();
    ASSERT_EQ(int(camera.state()), 2);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(TestDeckLinkPushInputFrame());
    now += 5000;   // the offset is taken once, at the first picture
    camera.stop();
    camera.start();   // a new start keeps the offset; the card's stream time restarts
    ASSERT_TRUE(TestDeckLinkPushInputFrame());
    camera.stop();
    camera.unload();
    camera.load();   // a new load makes a new callback with a new offset
    camera.setViewfinderSettings(Entry(1920, 1080, 25.0f, QVideoFrame::Format_UYVY));
    camera.start();
    ASSERT_TRUE(TestDeckLinkPushInputFrame());
    camera.stop();
    std::lock_guard<std::mutex> hold(surface.lock);
    EXPECT_EQ(surface.stamps,
              (QList<qint64>{36000000000LL, 36000040000LL, 36000080000LL, 36000000000LL, 36005000000LL}));
    EXPECT_EQ(surface.ends.value(0), 36000040000LL);
}

TEST_F(DeckLinkCard, SignalLossAndModeChangeWhileRunning) {
    TestDeckLinkSetInputManual(true);
    SetDeckLinkTimeOfDay([] { return int64_t(1000); });
    Surface surface;
    BMCamera camera(kCard);
    camera.setViewfinder(&surface);
    camera.load();
    camera.setViewfinderSettings(Entry(1280, 720, 50.0f, QVideoFrame::Format_UYVY));
    camera.start();
    ASSERT_EQ(int(camera.state()), 2);
    ASSERT_TRUE(TestDeckLinkPushInputFrame());
    TestDeckLinkSetSignal(false);
    ASSERT_TRUE(TestDeckLinkPushInputFrame());   // black, flagged: still a picture
    TestDeckLinkSetSignal(true);
    // The source switches to 1080p: pictures larger than the shared frame are not
    // copied, the last one is presented again.
    ASSERT_TRUE(TestDeckLinkChangeInputMode(bmdModeHD1080p25));
    ASSERT_TRUE(TestDeckLinkPushInputFrame());
    ASSERT_TRUE(TestDeckLinkChangeInputMode(bmdModeHD720p50));
    ASSERT_TRUE(TestDeckLinkPushInputFrame());
    camera.stop();
    {
        std::lock_guard<std::mutex> hold(surface.lock);
        ASSERT_EQ(surface.stamps.size(), 4);
        EXPECT_EQ(surface.stamps[1], 1000000 + 20000);
        EXPECT_EQ(surface.stamps[2], surface.stamps[1]);   // not copied
        EXPECT_EQ(surface.stamps[3], 1000000 + 3 * 20000);
        EXPECT_EQ(surface.size, QSize(1280, 720));
    }
    // The same on the card's own thread, with the mode changing under it.
    TestDeckLinkSetInputManual(false);
    camera.start();
    ASSERT_EQ(int(camera.state()), 2);
    for (uint32_t mode : {bmdModeHD1080p25, bmdModeHD720p50, bmdModeHD1080p2997}) {
        const int seen = TestDeckLinkInputFrames();
        TestDeckLinkChangeInputMode(mode);
        TestDeckLinkSetSignal(mode != bmdModeHD720p50);
        QElapsedTimer t;
        t.start();
        while (TestDeckLinkInputFrames() < seen + 3 && t.elapsed() < 10000) QThread::msleep(5);
        EXPECT_GE(TestDeckLinkInputFrames(), seen + 3);
    }
    camera.stop();
    camera.unload();
    EXPECT_EQ(int(camera.state()), 0);
}

// ---- the camera into the encoder and a recording ----

using zvt::WaitFor;

uint8_t LumaOf(const uint8_t* bgr) {
    return uint8_t(((66 * bgr[2] + 129 * bgr[1] + 25 * bgr[0] + 128) >> 8) + 16);
}
uint8_t UOf(const uint8_t* bgr) {
    return uint8_t(((112 * bgr[0] - 74 * bgr[1] - 38 * bgr[2] + 128) >> 8) + 128);
}
uint8_t VOf(const uint8_t* bgr) {
    return uint8_t(((112 * bgr[2] - 94 * bgr[1] - 18 * bgr[0] + 128) >> 8) + 128);
}

struct Recorded {
    int64_t dropped = 0;   // pictures the encoder queue had no room for
    QString mp4;
    std::string probe;
    std::vector<uint8_t> yuv;   // the first decoded picture, I420
};

// Records the test card through the view finder; w x h at fps x 1000.
Recorded RecordCard(const zt::TempDir& dir, int w, int h, int fps, bool hflip, int seconds) {
    Recorded out;
    const int port = zt::FreeUdpPort();
    EXPECT_GT(port, 0);
    QUdpSocket audio;
    EXPECT_TRUE(audio.bind(QHostAddress::LocalHost, quint16(port)));
    CLiveLib lib;
    QByteArray server;
    zvt::SetUpVideoStation(lib, port, w, h, fps, server);

    QSettings().setValue("Video/InputDriver", "Blackmagic");
    QSettings().setValue("Video/InputDevice", kCard);
    QSettings().setValue("Video/InputHflip", hflip);
    ShowViewFinder window;
    ViewFinder* finder = window.viewFinder();
    finder->SetCameraFactory(DeckLinkCameraFactory());
    finder->SetVideoParameters(w * 65536 + h, 8000, fps, 2000);
    QObject::connect(&lib, &CLiveLib::VideoInputOn, finder, &ViewFinder::VideoInputOn, Qt::DirectConnection);
    EXPECT_EQ(lib.Connect(true).toStdString(), "");
    lib.audioRunning = true;
    EXPECT_EQ(lib.OpenRecorder(QString::fromStdString(dir.path()), hflip ? "flip" : "cam", 1, "%b"), 0);
    RecorderControl* rec = lib.outRecorder.get();
    auto* video = dynamic_cast<VideoRecorder*>(rec);
    if (!video) {
        ADD_FAILURE() << "no video recorder";
        return out;
    }
    out.mp4 = video->VideoFileName();
    rec->Start(RecorderFormat{2, 48000, 16, w, h, fps});
    lib.recording = true;
    EXPECT_EQ(lib.StartVideoInput(), 0);
    auto* camera = qobject_cast<BMCamera*>(finder->Camera());
    EXPECT_NE(camera, nullptr);
    if (camera) { EXPECT_EQ(camera->viewfinderSettings().pixelFormat(), QVideoFrame::Format_UYVY); }
    const int frames = seconds * fps / 1000;
    WaitFor([&] { return TestDeckLinkInputFrames() >= frames; }, 60000);
    WaitFor([&] { return finder->Probe()->EncoderThread().Waiting() == 0; }, 20000);
    out.dropped = finder->Probe()->DroppedFrames();
    std::vector<int32_t> samples(4800 * 2, 1 << 20);
    rec->WriteSamples(samples.data(), 4800, 2);
    lib.recording = false;
    // The recording stops while the camera runs, as a record stop does: switching the
    // camera off first would flush the encoder's look-ahead into the file in one burst,
    // which the writer's wall-clock rate reads as a faster card.
    EXPECT_EQ(rec->Stop(), 1);
    EXPECT_EQ(lib.StopVideoInput(), 0);
    lib.audioRunning = false;
    lib.Connect(false);
    lib.StopEngine();
    liveLib = nullptr;

    out.probe =
        zvt::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                      "stream=codec_name,width,height,r_frame_rate", "-of", "csv=p=0", out.mp4.toStdString()},
                     dir.path())
            .output;
    const std::string raw = dir.path() + (hflip ? "/flip.yuv" : "/cam.yuv");
    const zvt::ToolRun decode =
        zvt::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", out.mp4.toStdString(), "-frames:v", "1",
                      "-f", "rawvideo", "-pix_fmt", "yuv420p", "-y", raw},
                     dir.path());
    EXPECT_EQ(decode.exitCode, 0) << decode.output;
    QFile f(QString::fromStdString(raw));
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray b = f.readAll();
        out.yuv.assign(b.begin(), b.end());
    }
    return out;
}

// The frame number drawn in 16 x 16 blocks along the top, bit 0 first.
int CounterOf(const std::vector<uint8_t>& yuv, int w, bool mirrored) {
    int n = 0;
    for (int bit = 0; bit < 20; ++bit) {
        int x = bit * 16 + 8;
        if (mirrored) x = w - 1 - x;
        if (yuv[size_t(8 * w + x)] > 128) n |= 1 << bit;
    }
    return n;
}

// Compares the bars of a decoded frame with the pattern's colours through the
// BT.601 formulas: at bar centres away from edges, luma and both chroma (±2).
void ExpectBars(const std::vector<uint8_t>& yuv, int w, int h, bool mirrored) {
    ASSERT_EQ(yuv.size(), size_t(w * h * 3 / 2));
    const int n = CounterOf(yuv, w, mirrored);
    const uint8_t* u = yuv.data() + w * h;
    const uint8_t* v = u + (w / 2) * (h / 2);
    const int y = h / 2;
    int checked = 0;
    for (int x = 24; x < w - 24; x += 8) {
        const int bar = TestPatternCamera::BarAt(n, x, w);
        if (TestPatternCamera::BarAt(n, x - 20, w) != bar || TestPatternCamera::BarAt(n, x + 20, w) != bar)
            continue;
        const int at = mirrored ? w - 1 - x : x;
        const uint8_t* c = TestPatternCamera::kBarColours[bar];
        EXPECT_NEAR(yuv[size_t(y * w + at)], LumaOf(c), 2) << "x " << x << " bar " << bar << " frame " << n;
        EXPECT_NEAR(u[(y / 2) * (w / 2) + at / 2], UOf(c), 2) << "x " << x << " bar " << bar;
        EXPECT_NEAR(v[(y / 2) * (w / 2) + at / 2], VOf(c), 2) << "x " << x << " bar " << bar;
        ++checked;
    }
    EXPECT_GT(checked, 8 * 4);
}

TEST_F(DeckLinkCard, Recording1080p25IntoMp4) {
    zt::TempDir dir;
    const Recorded r = RecordCard(dir, 1920, 1080, 25000, false, 4);
    const std::string line = r.probe.substr(0, r.probe.find('\n'));
    EXPECT_EQ(line.substr(0, 15), "h264,1920,1080,");
    // The samples last from one picture's capture time to the next: the file keeps
    // the card's 25 fps also where the encoder queue drops pictures on a loaded
    // machine (a dropped picture lengthens the one before it). 25/1 was read with
    // the sanitizer build under a load of 20 on 8 cores; 1 % is the writer's own bound.
    int num = 0, den = 1;
    ASSERT_EQ(std::sscanf(line.c_str() + 15, "%d/%d", &num, &den), 2) << line;
    const double fps = double(num) / den;
    EXPECT_NEAR(fps, 25.0, 0.25) << line;
    if (line != "h264,1920,1080,25/1")
        std::printf(
            "1080p25 recording on a loaded machine: %s fps, %lld pictures dropped by the encoder queue\n",
            line.c_str() + 15, static_cast<long long>(r.dropped));
    ExpectBars(r.yuv, 1920, 1080, false);
    const zvt::ToolRun decode = zvt::RunTool(
        {"ffmpeg", "-nostdin", "-v", "error", "-i", r.mp4.toStdString(), "-f", "null", "-"}, dir.path());
    EXPECT_EQ(decode.exitCode, 0);
    EXPECT_EQ(decode.output, "");
}

TEST_F(DeckLinkCard, HorizontalFlipSwapsTheBars) {
    zt::TempDir dir;
    const Recorded r = RecordCard(dir, 1280, 720, 50000, true, 2);
    EXPECT_EQ(r.probe.substr(0, r.probe.find('\n')).substr(0, 14), "h264,1280,720,");
    ExpectBars(r.yuv, 1280, 720, true);
}

}   // namespace
