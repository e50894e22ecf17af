// The camera chain without hardware: the test-pattern camera renders into the frame
// probe, which converts, mirrors, stamps and queues to the encoder; ffmpeg decodes
// what comes out and the bars are compared with the conversion formulas.
#include <gtest/gtest.h>

#include <QCameraInfo>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "build_paths.h"
#include "tempdir.h"
#include "test_pattern_camera.h"
#include "video_convert.h"
#include "video_render_probe.h"
#include "video_test_util.h"
#include "video_view.h"
#include "view_finder.h"
#include "x264_encoder.h"

namespace {

// Guards both vectors below. The encoder thread fills them through Sink while the test thread
// polls and reads them.
std::mutex sinkMutex;
std::vector<std::vector<uint8_t>> encoded;
std::vector<int64_t> stamps;

// Copies the bytes, as the buffer belongs to the caller, and adds picture and stamp under one
// lock, so equal indices in the two vectors belong together. It is handed over as a plain function
// pointer, which can carry no state; hence the variables at file scope.
int Sink(const uint8_t* data, int size, int64_t timeUs) {
    std::lock_guard<std::mutex> lock(sinkMutex);
    encoded.emplace_back(data, data + size);
    stamps.push_back(timeUs);
    return size;
}

// Needed before each run whose pictures are counted, since the vectors outlive the single test and
// leftovers would add to the count.
void ResetSink() {
    std::lock_guard<std::mutex> lock(sinkMutex);
    encoded.clear();
    stamps.clear();
}

// Takes the lock for one look at the size, which makes it fit for polling in WaitFor while the
// encoder is still delivering.
size_t Encoded() {
    std::lock_guard<std::mutex> lock(sinkMutex);
    return encoded.size();
}

using zvt::WaitFor;

// The decoded pictures (yuv420p) of everything encoded so far.
std::vector<std::vector<uint8_t>> Decode(const zt::TempDir& dir, int w, int h, std::string* log) {
    // The encoder's pictures carry length prefixes, while ffmpeg reads a raw .h264 file with start
    // codes, so each picture is split into its units and written again as Annex B. The lock is
    // held for this step and released before ffmpeg runs.
    std::vector<uint8_t> annexB;
    {
        std::lock_guard<std::mutex> lock(sinkMutex);
        for (const auto& picture : encoded) {
            std::vector<zvt::Nal> units;
            EXPECT_TRUE(zvt::SplitLengthPrefixed(picture.data(), int(picture.size()), &units));
            zvt::AppendAnnexB(units, &annexB);
        }
    }
    zvt::WriteFile(dir.File("out.h264"), annexB);
    // At this log level ffmpeg prints nothing for a clean stream, so the caller can take any
    // output as a decoding error.
    const auto run = zvt::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", dir.File("out.h264"), "-f",
                                   "rawvideo", "-pix_fmt", "yuv420p", dir.File("out.yuv")},
                                  dir.path());
    *log = run.output;
    const auto raw = zvt::ReadFile(dir.File("out.yuv"));
    // yuv420p has a full luma plane and two quarter-size chroma planes: 320 x 240 gives 115200
    // bytes. An incomplete picture at the end of the file is left out and shows up as a wrong
    // picture count.
    const size_t frame = size_t(w * h * 3 / 2);
    std::vector<std::vector<uint8_t>> frames;
    for (size_t at = 0; at + frame <= raw.size(); at += frame)
        frames.emplace_back(raw.begin() + long(at), raw.begin() + long(at + frame));
    return frames;
}

struct Yuv {
    int y, u, v;
};

// Gets the expected values from the project's own RgbToNv12 instead of a second copy of the
// formulas. Two equal pixels are needed because one chroma pair covers two columns; the output is
// then Y Y U V, which is why bytes 0, 2 and 3 are taken.
Yuv BarYuv(int bar) {
    const uint8_t* c = TestPatternCamera::kBarColours[bar];
    uint8_t pixel[4] = {c[0], c[1], c[2], 0}, nv12[3];
    // One 2 x 1 picture gives the formulas' values.
    uint8_t two[8] = {c[0], c[1], c[2], 0, c[0], c[1], c[2], 0};
    (void)pixel;
    uint8_t out[4];
    RgbToNv12(two, 2, 1, 0, 4, out, sizeof out);
    nv12[0] = out[0];
    nv12[1] = out[2];
    nv12[2] = out[3];
    return {nv12[0], nv12[1], nv12[2]};
}

// Checks the bars of decoded picture n in the middle of each bar, below the counter.
void ExpectBars(const std::vector<uint8_t>& picture, int n, int w, int h, bool mirrored, int tolerance) {
    const int barWidth = w / TestPatternCamera::kBars;
    // Rounded down to an even row so that row / 2 is the chroma row belonging to it: a height of
    // 250 gives 124, not 125.
    const int row = h / 2 & ~1;
    for (int x = 0; x < w; x += 2) {
        // In a mirrored picture column 0 shows the pattern's last column, so with w = 320 x = 0 is
        // checked against column 319.
        const int source = mirrored ? w - 1 - x : x;
        const int bar = TestPatternCamera::BarAt(n, source, w);
        // Only well inside a bar: chroma and the encoder blur the edges.
        const int shifted = (source + 4 * n) % w;
        // The pattern moves 4 pixels per picture, so the distance to a bar's edge is measured
        // after that shift. Six columns are left out at each side: a bar 40 wide would be checked
        // from 6 to 33.
        if (shifted % barWidth < 6 || shifted % barWidth > barWidth - 7) continue;
        const Yuv want = BarYuv(bar);
        // The planes follow each other without gaps: U starts at w * h and V a quarter of that
        // later. For 320 x 240, row 120 and x = 0, the three indices are 38400, 86400 and 105600.
        const int y = picture[size_t(row * w + x)];
        const int u = picture[size_t(w * h + (row / 2) * (w / 2) + x / 2)];
        const int v = picture[size_t(w * h + (w / 2) * (h / 2) + (row / 2) * (w / 2) + x / 2)];
        EXPECT_NEAR(y, want.y, tolerance) << "x " << x << " bar " << bar;
        EXPECT_NEAR(u, want.u, tolerance) << "x " << x << " bar " << bar;
        EXPECT_NEAR(v, want.v, tolerance) << "x " << x << " bar " << bar;
    }
}

// n pictures encoded, ffmpeg decodes them all without a word, the last shows the bars.
void ExpectDecodedBars(const zt::TempDir& dir, size_t n, int w, int h, bool mirror) {
    // Comparing the last picture is enough to notice a lost or repeated one, because the bars'
    // position depends on the picture's number. The assertions leave just this helper, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(Encoded(), n);
    std::string log;
    const auto frames = Decode(dir, w, h, &log);
    EXPECT_EQ(log, "");
    ASSERT_EQ(frames.size(), n);
    ExpectBars(frames[n - 1], int(n - 1), w, h, mirror, 3);
}

// A camera started into a probe and run until it delivered its frames.
struct Chain {
    // The order of the members matters: they are destroyed from the last to the first, so the
    // camera goes before the probe it delivers to, and the probe before the view it holds a
    // pointer to.
    VideoView view;
    VideoRenderProbe probe{nullptr, &view};
    std::unique_ptr<TestPatternCamera> camera;
    std::atomic<int64_t> times[2]{{-1}, {-1}};

    // Sets up the probe completely before it is given the camera, and stops at the loaded state.
    // Delivery begins with start(), so a test can still change the frame limit or the delivered
    // format in between.
    Chain(int w, int h, int fps1000, QVideoFrame::PixelFormat format, int frames, bool mirror = false,
          bool upsideDown = false) {
        camera = std::make_unique<TestPatternCamera>(w, h, fps1000, QList<QVideoFrame::PixelFormat>{format});
        camera->SetFrameLimit(frames);
        camera->SetPaced(false);
        camera->SetStartTimeUs(1000000);
        probe.SetEncoderParameters(0, 1000);
        probe.SetOutputFunction(&Sink);
        probe.SetVideoTimeSink(times);
        probe.SetCamera(camera.get(), mirror ? 2 : 1, upsideDown);
        camera->load();
    }
    // Waits first for the camera to deliver its frames, then for the encoder's queue to empty, and
    // then stops. When it returns the sink holds the result of the run; a picture missing after a
    // timeout is found by the count in ExpectDecodedBars.
    void Run() {
        camera->start();
        EXPECT_TRUE(WaitFor([&] { return camera->Finished(); }, 60000));
        // Let the encoder thread take what is queued before the stop drains it.
        WaitFor([&] { return probe.EncoderThread().Waiting() == 0; }, 10000);
        camera->stop();
    }
};

}   // namespace

TEST(FrameProbe, EveryCameraFormatArrivesAsTheBars) {
    // The second value is the expected answer of EncoderCspFor. The RGB formats share theirs with
    // NV12, and the packed UYVY and YUYV share theirs with YUV420P, while YV12 and NV21 each have
    // their own.
    struct Case {
        QVideoFrame::PixelFormat format;
        int csp;
    } cases[] = {
        {QVideoFrame::Format_RGB32, 4}, {QVideoFrame::Format_ARGB32, 4},  {QVideoFrame::Format_RGB24, 4},
        {QVideoFrame::Format_BGR24, 4}, {QVideoFrame::Format_YUV420P, 2}, {QVideoFrame::Format_YV12, 3},
        {QVideoFrame::Format_UYVY, 2},  {QVideoFrame::Format_YUYV, 2},    {QVideoFrame::Format_NV12, 4},
        {QVideoFrame::Format_NV21, 5},
    };
    const int w = 320, h = 240;
    for (const Case& c : cases) {
        for (bool mirror : {false, true}) {
            SCOPED_TRACE(std::to_string(int(c.format)) + (mirror ? " mirrored" : ""));
            EXPECT_EQ(EncoderCspFor(int(c.format)), c.csp);
            // Every combination starts with an empty sink; otherwise the second would count 8
            // pictures instead of 4.
            ResetSink();
            zt::TempDir dir;
            Chain chain(w, h, 15000, c.format, 4, mirror);
            chain.Run();
            EXPECT_FALSE(chain.probe.EncoderOpen());
            EXPECT_EQ(chain.probe.DroppedFrames(), 0);
            ASSERT_NO_FATAL_FAILURE(ExpectDecodedBars(dir, 4u, w, h, mirror));
        }
    }
}

TEST(FrameProbe, PaddedStridesAreRepackedAndMirroringStaysInItsBuffer) {
    // NV12 and I420 frames whose rows are four times the width: queued as they are,
    // the picture would be garbled; mirrored by copying the mapped bytes, the copy
    // would run past the buffer of w x h x 2 bytes.
    const int w = 160, h = 120, bpl = 4 * w;
    for (QVideoFrame::PixelFormat format : {QVideoFrame::Format_NV12, QVideoFrame::Format_YUV420P}) {
        for (bool mirror : {false, true}) {
            SCOPED_TRACE(std::to_string(int(format)) + (mirror ? " mirrored" : ""));
            ResetSink();
            zt::TempDir dir;
            Chain chain(w, h, 15000, format, 0, mirror);
            // The camera delivers picture 0 itself and is not stopped afterwards. It has to stay
            // active because the probe ignores frames of an inactive camera, and the test presents
            // picture 1 by hand.
            chain.camera->SetFrameLimit(1);
            chain.camera->start();
            ASSERT_TRUE(WaitFor([&] { return chain.camera->Finished(); }, 10000));
            const bool planar = format == QVideoFrame::Format_YUV420P;
            // NV12 keeps U and V interleaved in rows as long as the luma rows (640 bytes); I420
            // has two planes with rows of half that length (320). Both layouts come to 115200
            // bytes in all.
            const int chromaBpl = planar ? bpl / 2 : bpl;
            QVideoFrame gapless = TestPatternCamera::MakeFrame(1, w, h, format);
            ASSERT_TRUE(gapless.map(QAbstractVideoBuffer::ReadOnly));
            const int bytes = bpl * h + chromaBpl * (h / 2) * (planar ? 2 : 1);
            QVideoFrame padded(bytes, QSize(w, h), bpl, format);
            ASSERT_TRUE(padded.map(QAbstractVideoBuffer::WriteOnly));
            // Fills the padding with a value of its own, so that padding taken for picture data
            // spoils the bars and fails the comparison.
            std::fill(padded.bits(), padded.bits() + bytes, uint8_t(0xEE));
            const uint8_t* src = gapless.bits();
            uint8_t* dst = padded.bits();
            // The source rows follow each other every 160 bytes and the copies every 640, leaving
            // 480 bytes of filler after each luma row.
            for (int r = 0; r < h; ++r) std::memcpy(dst + r * bpl, src + r * w, size_t(w));
            const int cw = planar ? w / 2 : w;
            const int planes = planar ? 2 : 1;
            // One pass for NV12, whose single chroma plane has rows of w bytes, and two for I420
            // with rows of w / 2. In the I420 copy, U starts at byte 76800 and V 19200 bytes
            // later.
            for (int p = 0; p < planes; ++p)
                for (int r = 0; r < h / 2; ++r)
                    std::memcpy(dst + bpl * h + p * chromaBpl * (h / 2) + r * chromaBpl,
                                src + w * h + p * cw * (h / 2) + r * cw, size_t(cw));
            // Both mappings end before the frame is presented: a frame still mapped for writing
            // cannot be mapped again for reading.
            gapless.unmap();
            padded.unmap();
            // Later than the camera's own start time of 1000000, so the stamps keep rising from
            // picture 0 to picture 1.
            padded.setStartTime(2000000);
            chain.probe.present(padded);
            chain.camera->stop();   // drains the encoder
            EXPECT_EQ(chain.probe.DroppedFrames(), 0);
            ASSERT_NO_FATAL_FAILURE(ExpectDecodedBars(dir, 2u, w, h, mirror));
        }
    }
}

// A camera that delivers another size and format than its settings announce (the
// view finder's fallback): the encoder opens again for what arrives and every
// picture is sent. A format no conversion takes is dropped and said once.
TEST(FrameProbe, FramesOfAnotherSizeOrFormatOpenTheEncoderAgain) {
    struct Case {
        const char* name;
        QVideoFrame::PixelFormat announced;
        int w, h;
        QVideoFrame::PixelFormat delivered;
        int deliveredW, deliveredH;
    } cases[] = {
        {"YUYV 320x240 for NV21 160x120", QVideoFrame::Format_NV21, 160, 120, QVideoFrame::Format_YUYV, 320,
         240},
        {"NV12 at 80x60 for NV12 160x120", QVideoFrame::Format_NV12, 160, 120, QVideoFrame::Format_NV12, 80,
         60},
        {"RGB32 of the announced size", QVideoFrame::Format_RGB32, 160, 120, QVideoFrame::Format_RGB32, 160,
         120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSink();
        zt::TempDir dir;
        Chain chain(c.w, c.h, 15000, c.announced, 4);
        // From here on the camera delivers something other than what it announced when the probe
        // was set up, so the probe has to go by the frame and not by the settings.
        chain.camera->SetDeliveredFormat(QSize(c.deliveredW, c.deliveredH), c.delivered);
        chain.Run();
        EXPECT_EQ(chain.probe.DroppedFrames(), 0);
        // One reopening has to do for all four pictures, as they share one size and format. The
        // first two cases expect 1; the third delivers exactly what was announced and expects 0.
        EXPECT_EQ(chain.probe.ReopenedForFrames(), c.deliveredW == c.w && c.delivered == c.announced ? 0 : 1);
        EXPECT_EQ(chain.probe.Problem(), "");
        ASSERT_NO_FATAL_FAILURE(ExpectDecodedBars(dir, 4u, c.deliveredW, c.deliveredH, false));
    }
    ResetSink();
    Chain chain(160, 120, 15000, QVideoFrame::Format_NV12, 1);
    chain.Run();
    chain.camera->start();   // active again, encoder open for 160 x 120
    ASSERT_TRUE(WaitFor([&] { return chain.camera->Finished(); }, 10000));
    int said = 0;
    // A connection to a lambda without a context object runs directly in the emitting thread. The
    // test calls present() itself, so the count is up to date when that returns.
    QObject::connect(&chain.probe, &VideoRenderProbe::CameraProblem, [&](const QString&) { ++said; });
    // The content does not matter: the frame is refused for its format, so these bytes need not be
    // a real JPEG.
    const QByteArray jpeg(4096, '\x11');
    for (int i = 0; i < 2; ++i) {
        QVideoFrame frame(jpeg.size(), QSize(160, 120), 0, QVideoFrame::Format_Jpeg);
        ASSERT_TRUE(frame.map(QAbstractVideoBuffer::WriteOnly));
        std::memcpy(frame.bits(), jpeg.constData(), size_t(jpeg.size()));
        frame.unmap();
        chain.probe.present(frame);
    }
    // Both frames count as dropped, but the problem is reported for the first one alone, so a
    // camera with an unusable format does not repeat it for every frame.
    EXPECT_EQ(chain.probe.DroppedFrames(), 2);
    EXPECT_EQ(said, 1);
    EXPECT_FALSE(chain.probe.Problem().isEmpty());
    chain.camera->stop();
}

TEST(FrameProbe, TimeStampsFollowTheThreeRules) {
    ResetSink();
    VideoView view;
    VideoRenderProbe probe(nullptr, &view);
    std::atomic<int64_t> times[2]{{-1}, {-1}};
    int64_t clock = 36000000000;   // 10:00:00
    // The probe reads this variable in place of the real clock, so the test can jump in time by
    // changing it.
    probe.SetClock([&] { return clock; });
    probe.SetVideoTimeSink(times);
    probe.SetOutputFunction(&Sink);
    TestPatternCamera camera(64, 48, 15000, {QVideoFrame::Format_NV12});
    camera.SetFrameLimit(0);
    probe.SetCamera(&camera, 1, false);
    camera.load();
    // Active without the generator: the test presents every frame itself.
    camera.SetFrameLimit(1);
    camera.start();
    ASSERT_TRUE(WaitFor([&] { return camera.Finished(); }, 10000));
    // The frame delivered by the camera's start has already begun a chain of stamps. Opening the
    // encoder again begins a new one, and the sink and the times are cleared so that just the
    // frames presented below count.
    ASSERT_TRUE(probe.OpenEncoder(true));   // restarts the stamp chain
    // 1000000000 / 15000 is 66666.67, cut to whole microseconds.
    EXPECT_EQ(probe.FrameIntervalUs(), 66666);
    ResetSink();
    times[0] = times[1] = -1;
    const QVideoFrame frame = TestPatternCamera::MakeFrame(0, 64, 48, QVideoFrame::Format_NV12);
    QVideoFrame noTime = frame;
    // A frame without a start time begins the chain two intervals before the clock, at
    // 35999866668. The next one adds a single interval, giving 35999933334, although the clock has
    // moved on by 5 seconds.
    probe.present(noTime);
    clock += 5000000;   // the real arrival time does not matter once the chain runs
    probe.present(noTime);
    // times holds the stamps of the last two pictures in milliseconds, the older one first; the
    // division cuts off the rest.
    EXPECT_EQ(times[0].load(), (36000000000 - 2 * 66666) / 1000);
    EXPECT_EQ(times[1].load(), (36000000000 - 66666) / 1000);
    // Start times of the frame win; with rebasing they are moved to the clock.
    QVideoFrame timed = frame;
    // The frame's own time is taken as it is, even though it lies far before the previous stamp.
    timed.setStartTime(5000000);
    probe.present(timed);
    EXPECT_EQ(times[1].load(), 5000);
    ASSERT_TRUE(probe.OpenEncoder(true));
    // With rebasing, the first start time after opening is tied to the clock: 5000000 becomes
    // 36005000000. Later ones keep their distance to it, so 5040000 becomes 36005040000.
    probe.SetRebaseStartTimes(true);
    probe.present(timed);
    EXPECT_EQ(times[1].load(), clock / 1000);
    timed.setStartTime(5040000);
    probe.present(timed);
    EXPECT_EQ(times[1].load(), (clock + 40000) / 1000);
    // Stopping drains the encoder, so all five stamps have reached the sink before they are
    // compared.
    camera.stop();
    std::lock_guard<std::mutex> lock(sinkMutex);
    // The pictures carry the same stamps to the output.
    const std::vector<int64_t> expected = {36000000000 - 2 * 66666, 36000000000 - 66666, 5000000, clock,
                                           clock + 40000};
    EXPECT_EQ(stamps, expected);
}

TEST(FrameProbe, AnInactiveCameraGetsNoProcessing) {
    VideoView view;
    VideoRenderProbe probe(nullptr, &view);
    TestPatternCamera camera(64, 48, 15000, {QVideoFrame::Format_RGB32});
    probe.SetCamera(&camera, 1, false);
    camera.load();
    // The camera is loaded but not started. Such a frame must neither open the encoder nor reach
    // the view.
    probe.present(TestPatternCamera::MakeFrame(0, 64, 48, QVideoFrame::Format_RGB32));
    EXPECT_FALSE(probe.EncoderOpen());
    EXPECT_TRUE(view.Item()->Picture().isNull());
}

TEST(ViewFinderRules, CameraResolutionTable) {
    QList<QCameraViewfinderSettings> list;
    // The sizes run from large to small, so the expected 640 x 480 for a wanted 640 x 360 shows
    // that the first entry large enough is not simply taken.
    for (QSize s : {QSize(1280, 720), QSize(640, 480), QSize(320, 240)}) {
        QCameraViewfinderSettings v;
        v.setResolution(s);
        list.append(v);
    }
    // A size that is not in the list gets one that covers it in both directions: 800 x 600 needs
    // 1280 x 720. When none is large enough the answer is 0 x 0, whereas a wanted 0 x 0 states no
    // wish and still gets a size, unless the list is empty.
    struct Case {
        QSize wanted, answer;
    } cases[] = {
        {{640, 480}, {640, 480}}, {{640, 360}, {640, 480}}, {{800, 600}, {1280, 720}},
        {{1920, 1080}, {0, 0}},   {{0, 0}, {1280, 720}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchCameraResolution(c.wanted, list), c.answer) << c.wanted.width();
    EXPECT_EQ(MatchCameraResolution(QSize(0, 0), {}), QSize(0, 0));
}

TEST(ViewFinderRules, FrameRatesAndFormats) {
    auto setting = [](double lo, double hi, QVideoFrame::PixelFormat f) {
        QCameraViewfinderSettings s;
        s.setMinimumFrameRate(lo);
        s.setMaximumFrameRate(hi);
        s.setPixelFormat(f);
        return s;
    };
    EXPECT_TRUE(FrameRateFits(setting(5, 30, QVideoFrame::Format_NV12), 15000));
    EXPECT_FALSE(FrameRateFits(setting(30, 30, QVideoFrame::Format_NV12), 15000));
    // Cameras report rates as fractions, so 15.0008 has to pass for 15000 thousandths. A wanted
    // rate of 0 is met by a range of any kind here, even the fixed 30.
    EXPECT_TRUE(FrameRateFits(setting(15.0008, 15.0008, QVideoFrame::Format_NV12), 15000));
    EXPECT_TRUE(FrameRateFits(setting(30, 30, QVideoFrame::Format_NV12), 0));
    const QList<QCameraViewfinderSettings> list = {setting(15, 15, QVideoFrame::Format_Jpeg),
                                                   setting(30, 30, QVideoFrame::Format_YUYV),
                                                   setting(15, 15, QVideoFrame::Format_YUYV)};
    // Rate and format both count: entry 0 has the rate but is JPEG, entry 1 has a usable format
    // but runs at 30, and entry 2 meets both.
    EXPECT_EQ(PickViewfinderSetting(list, 15000), list[2]);
    EXPECT_EQ(PickViewfinderSetting(list, 25000), list[0]);   // none fits: the first
}

TEST(ViewFinderRules, CameraChoiceLastMatchWins) {
    const QStringList cams = {"USB Cam", "Other", "USB Cam"};
    // The name stands at 0 and 2, and 2 is expected. The answer -1 covers three cases: an empty
    // name, a name equal to the second argument, and a name not in the list.
    EXPECT_EQ(QTCamera::ChooseCamera("USB Cam", "Built-in", cams), 2);
    EXPECT_EQ(QTCamera::ChooseCamera("", "Built-in", cams), -1);
    EXPECT_EQ(QTCamera::ChooseCamera("Built-in", "Built-in", cams), -1);
    EXPECT_EQ(QTCamera::ChooseCamera("Missing", "Built-in", cams), -1);
    // No camera on this machine: the Qt camera reports what it lacks.
    QTCamera none("Missing");
    // These checks hold just where there is no camera at all, so they are left out on a machine
    // that has one.
    if (QCameraInfo::availableCameras().isEmpty()) {
        EXPECT_EQ(none.error(), QCamera::ServiceMissingError);
        EXPECT_EQ(none.errorString().toStdString(), "Camera not set");
        EXPECT_EQ(none.state(), QCamera::UnloadedState);
        EXPECT_EQ(none.mediaObject(), nullptr);
    }
}

// QSettings outlives a test, and the view finder takes its driver and resolution from it. It is
// cleared before and after each test so that neither an earlier run nor a neighbouring test
// decides the outcome.
class ViewFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings().clear();
        ResetSink();
    }
    void TearDown() override { QSettings().clear(); }
};

TEST_F(ViewFinderTest, VideoSizeRulesWithoutCamera) {
    ViewFinder finder;
    // The size is packed as w * 65536 + h, so 65537 means 1 x 1. It selects the stored resolution,
    // or 640 x 480 when none is stored.
    finder.SetVideoParameters(65537, 0, 0, 0);
    EXPECT_EQ(finder.CameraResolution(), QSize(640, 480));
    QSettings().setValue("Video/InputResolution", QSize(320, 180));
    EXPECT_EQ(finder.CameraResolution(), QSize(320, 180));
    // A real size wins over the stored 320 x 180. A packed 0, tried next, ignores the stored value
    // too and gives 320 x 240.
    finder.SetVideoParameters(1280 * 65536 + 720, 0, 0, 0);
    EXPECT_EQ(finder.CameraResolution(), QSize(1280, 720));
    finder.SetVideoParameters(0, 0, 0, 0);
    EXPECT_EQ(finder.CameraResolution(), QSize(320, 240));
}

TEST_F(ViewFinderTest, OnRunsTheCameraIntoTheEncoderAndOffEndsIt) {
    ViewFinder finder;
    TestPatternCamera* made = nullptr;
    // The factory hands over a raw pointer that the test does not delete. Once the input is
    // switched off, made must no longer be used, and the checks after that go through the finder.
    finder.SetCameraFactory([&](const QString& driver, const QString&) -> UniversalCamera* {
        if (driver != "Test") return nullptr;
        made = new TestPatternCamera(320, 240, 25000, {QVideoFrame::Format_Jpeg, QVideoFrame::Format_RGB32});
        return made;
    });
    finder.SetVideoParameters(320 * 65536 + 240, 500, 25000, 1000);
    QSignalSpy shown(&finder, &ViewFinder::ShowVideoIn);
    QSettings().setValue("Video/InputDriver", "Test");
    // Assigning to the typed variable first lets the compiler check Sink's signature, which the
    // cast to void* below would hide.
    VideoOutputFunction out = &Sink;
    EXPECT_EQ(finder.VideoInputOn(true, reinterpret_cast<void*>(out)), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(finder.Camera(), made);
    // The encodable setting is chosen over the first (JPEG).
    EXPECT_EQ(made->viewfinderSettings().pixelFormat(), QVideoFrame::Format_RGB32);
    ASSERT_TRUE(WaitFor([] { return Encoded() >= 5; }, 20000));
    EXPECT_EQ(finder.VideoInputOn(false, nullptr), 0);
    EXPECT_EQ(finder.Camera(), nullptr);
    EXPECT_FALSE(finder.Probe()->EncoderOpen());
    const size_t after = Encoded();
    // At 25 pictures per second one is due every 40 ms, so a camera still running would add about
    // two during this wait.
    QThread::msleep(100);
    EXPECT_EQ(Encoded(), after);   // nothing comes after off
    // Two signals for one on and one off: the first carries true, the second false.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0][0].toBool());
    EXPECT_FALSE(shown[1][0].toBool());
    // An unknown driver makes no camera.
    QSettings().setValue("Video/InputDriver", "Nothing");
    EXPECT_EQ(finder.VideoInputOn(true, reinterpret_cast<void*>(out)), 1);
    // Switching off reports success even after a failed start, and again when nothing is on, so a
    // caller need not keep track of the state.
    EXPECT_EQ(finder.VideoInputOn(false, nullptr), 0);
    EXPECT_EQ(finder.VideoInputOn(false, nullptr), 0);
}

TEST_F(ViewFinderTest, DestroyedWhileItsCameraDeliversIsSafe) {
    // Whether a frame is on its way at the moment of destruction depends on timing, so three
    // rounds give a clash more chances to show.
    for (int round = 0; round < 3; ++round) {
        auto finder = std::make_unique<ViewFinder>();
        TestPatternCamera* made = nullptr;
        finder->SetCameraFactory([&](const QString&, const QString&) -> UniversalCamera* {
            made = new TestPatternCamera(160, 120, 100000, {QVideoFrame::Format_NV12});
            // Without pacing the camera delivers as fast as it can, which makes it likely that a
            // frame is being processed when the finder goes.
            made->SetPaced(false);
            return made;
        });
        finder->SetVideoParameters(65537, 0, 0, 0);
        QSettings().setValue("Video/InputDriver", "Test");
        QSettings().setValue("Video/InputResolution", QSize(160, 120));
        VideoOutputFunction out = &Sink;
        ASSERT_EQ(finder->VideoInputOn(true, reinterpret_cast<void*>(out)), 0);
        ASSERT_TRUE(WaitFor([&] { return made->FramesDelivered() > 20; }, 10000));
        finder.reset();   // the camera still runs flat out
        // Counted after the destructor has returned: from then on no further picture may reach the
        // sink. The pointer made must not be used past this point either.
        const size_t after = Encoded();
        QThread::msleep(50);
        EXPECT_EQ(Encoded(), after);
    }
}

TEST_F(ViewFinderTest, CameraWindowGeometry) {
    ShowViewFinder window;
    EXPECT_EQ(window.StoredRect(), QRect(0, 0, 640, 480));
    EXPECT_EQ(window.windowTitle().toStdString(), "Camera");
    EXPECT_EQ(window.viewFinder()->objectName().toStdString(), "viewwidget");
    window.viewFinder()->SetVideoParameters(320 * 65536 + 240, 0, 0, 0);
    window.show();
    QCoreApplication::processEvents();
    // The maximum follows the video size set before the window was shown, once the pending events
    // have been processed.
    EXPECT_EQ(window.maximumSize(), QSize(320, 240));
    window.viewFinder()->ShowFrame(
        TestPatternCamera::MakeFrame(0, 320, 240, QVideoFrame::Format_RGB32).bits(), 320, 240, 0,
        QVideoFrame::Format_RGB32);
    QDir().mkpath(zt::paths::kScreenshotDir);
    window.grab().save(QString(zt::paths::kScreenshotDir) + "/show_view_finder.png");
    window.hide();
    // Hiding stores the geometry at once, as no events are processed between the two lines. SetUp
    // cleared the settings, so the key can only come from this window.
    EXPECT_TRUE(QSettings().contains("Geometry/ShowViewFinder"));
}
