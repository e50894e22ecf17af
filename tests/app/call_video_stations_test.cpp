// A protocol-40 call with video between two program processes on one host: this
// process with the main window and the composed windows on 127.0.0.2, the second
// station (binding_call_station built with video) on 127.0.0.3, both on the same
// port numbers as such a call has them. Each end's camera is the test pattern
// behind the program's view finder, encoder and sender; each end decodes the other
// end's pictures with the program's call video. Sizes, frame counters and bars
// are checked on both ends; hanging up removes our receiver and frees its port.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QUdpSocket>
#include <QVideoFrame>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "build_paths.h"
#include "call_video.h"
#include "clivelib.h"
#include "composed_fixture.h"
#include "wiring.h"
#include "config/station_profile.h"
#include "globals.h"
#include "call_video_util.h"
#include "h264_decoder.h"
#include "live/live_window.h"
#include "choosestation.h"
#include "mainwindow.h"
#include "ports.h"
#include "preview_window.h"
#include "process.h"
#include "shell_fixture.h"
#include "tempdir.h"
#include "test_pattern_camera.h"
#include "video_convert.h"
#include "video_decoder.h"
#include "video_install.h"
#include "video_ports.h"
#include "video_test_util.h"
#include "video_render_probe.h"
#include "video_replay_install.h"
#include "video_view.h"
#include "view_finder.h"

namespace {

using namespace std::chrono_literals;

const char* const kNear = "127.0.0.2";
const char* const kFar = "127.0.0.3";

using zvt::WaitFor;

bool FreeOn(const char* address, int port) {
    return zvt::FreeOn(QHostAddress(QString::fromLatin1(address)), port);
}

// The far station's report of each picture it decoded.
struct FarPicture {
    int width, height;
    long long frame;
    int bad;
};

std::vector<FarPicture> FarPictures(const zt::PeerProcess& far) {
    std::vector<FarPicture> out;
    std::istringstream lines(far.Output());
    for (std::string line; std::getline(lines, line);) {
        FarPicture p{};
        if (std::sscanf(line.c_str(), "picture %dx%d %lld %d", &p.width, &p.height, &p.frame, &p.bad) == 4)
            out.push_back(p);
    }
    return out;
}

// The test pattern's RGB to YUV formulas, then the view's YUV to RGB.
QRgb ShownColour(const uint8_t* bgr) {
    const int y = ((66 * bgr[2] + 129 * bgr[1] + 25 * bgr[0] + 128) >> 8) + 16;
    const int u = ((112 * bgr[0] - 74 * bgr[1] - 38 * bgr[2] + 128) >> 8) + 128;
    const int v = ((112 * bgr[2] - 94 * bgr[1] - 18 * bgr[0] + 128) >> 8) + 128;
    return YuvToRgb32(y, u, v);
}

// What the preview shows of a w x h test-pattern picture: its frame counter, and the
// bar samples of the middle row that differ from the colours of that frame.
struct Shown {
    long long frame = -1;
    int samples = 0;
    int bad = 0;
};

Shown ReadShown(const QImage& shown, int w, int h) {
    Shown s;
    if (shown.isNull()) return s;
    auto at = [&](int x, int y) { return shown.pixel(x * shown.width() / w, y * shown.height() / h); };
    uint32_t n = 0;
    for (int bit = 0; bit < 32 && bit * 16 + 16 <= w; ++bit)
        if (qGreen(at(bit * 16 + 8, 8)) > 128) n |= 1u << bit;
    s.frame = n;
    const int barWidth = w / TestPatternCamera::kBars;
    for (int x = 0; x < w; x += 2) {
        const int shifted = int((int64_t(x) + 4 * int64_t(n)) % w);
        // The moving edges are left out, and so is the chroma the decoder blends there.
        if (shifted % barWidth < 8 || shifted % barWidth > barWidth - 9) continue;
        const QRgb want = ShownColour(TestPatternCamera::kBarColours[TestPatternCamera::BarAt(int(n), x, w)]);
        const QRgb got = at(x, h / 2);
        ++s.samples;
        // The codec's few steps of YUV grow by the conversion's gains (up to 2.0 for blue).
        if (std::abs(qRed(got) - qRed(want)) > 12 || std::abs(qGreen(got) - qGreen(want)) > 12 ||
            std::abs(qBlue(got) - qBlue(want)) > 12)
            ++s.bad;
    }
    return s;
}

// Tells how many pictures it delivered when the view finder deletes it.
class CountedCamera : public TestPatternCamera {
public:
    CountedCamera(int w, int h, int fps1000, int* delivered)
        : TestPatternCamera(w, h, fps1000, {QVideoFrame::Format_RGB32}), delivered_(delivered) {}
    ~CountedCamera() override {
        stop();
        *delivered_ = FramesDelivered();
    }

private:
    int* delivered_;
};

class CallVideoStationsTest : public zat::ComposedWindowsTest {
protected:
    zat::ShellTrace trace;
    zt::TempDir logs;
};

TEST_F(CallVideoStationsTest, EachEndDecodesTheOthersCameraUntilHangUp) {
    const int nearW = 320, nearH = 240, farW = 352, farH = 288;
    const int port = zvt::FreeAudioPortWithVideo(
        {QHostAddress(QString::fromLatin1(kNear)), QHostAddress(QString::fromLatin1(kFar))});
    ASSERT_GT(port, 0);

    // The far station: live at once, its camera sending to our port + 2.
    zt::TempDir farDir;
    zt::PeerProcess far;
    ASSERT_TRUE(far.Start(
        {zt::paths::kCallVideoStation, "40", std::string(kNear) + ":" + std::to_string(port), "", "",
         "--codec=" + std::to_string(CodecL16), "--bind=" + std::string(kFar), "--live",
         "--video=" + std::to_string(farW) + "x" + std::to_string(farH) + "@15000"},
        farDir.path(), {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_CONFIG_HOME", farDir.path()}}, farDir.path()))
        << far.Error();
    ASSERT_TRUE(far.WaitForLine("live ''", 20s)) << far.Output();
    EXPECT_FALSE(FreeOn(kFar, port + 2)) << "the far station receives on its own address";

    MainWindow window;
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_NE(liveLib, nullptr);
    CLiveLib* lib = liveLib;
    InstallVideoServices(*lib);
    // No sound card: the audio device counts as running, and the camera starts with
    // it, as StartAudio starts it.
    lib->startAudio = [lib](bool camera) {
        lib->audioRunning = true;
        if (camera && lib->StartVideoInput() != 0) return QStringLiteral("Can not start video input");
        return QString();
    };
    lib->bindAddressIPv4 = QHostAddress(QString::fromLatin1(kNear));

    choosestation* list = window.stations();
    ASSERT_NE(list, nullptr);
    list->AddStationFromURI(QString("zenu:%1:%2?Name=Far&Protocol=40&Codec=%3&Channels=2")
                                .arg(QString::fromLatin1(kFar))
                                .arg(port)
                                .arg(CodecL16));
    StationProfile* p = &list->currentProfile;
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->protocol, 40);
    for (StationProfile* s : {p, &lib->profile}) {
        s->videoWidth = int16_t(nearW);
        s->videoHeight = int16_t(nearH);
        s->videoFramerate = 15000;
        s->videoBitrate = 1000;
        s->videoKeyInterval = 1000;
    }
    window.CheckVideoInUpdate();
    ASSERT_NE(window.cameraWindowWidget(), nullptr);
    auto* finder = window.cameraWindowWidget()->findChild<ViewFinder*>();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->CameraResolution(), QSize(nearW, nearH));
    int delivered = -1;
    bool made = false;
    finder->SetCameraFactory([&](const QString&, const QString&) -> UniversalCamera* {
        made = true;
        return new CountedCamera(nearW, nearH, 15000, &delivered);
    });
    VideoSettings().setValue(QStringLiteral("Video/InputDriver"), QStringLiteral("Pattern"));

    ASSERT_EQ(lib->Connect(true).toStdString(), "");
    ASSERT_EQ(lib->MicOnOff(true).toStdString(), "");
    EXPECT_EQ(lib->callState.load(), StateStreaming);
    EXPECT_TRUE(made);
    EXPECT_TRUE(lib->videoSending.load());
    const int videoPort = lib->rtpPort + 2;
    EXPECT_EQ(videoPort, port + 2);
    ASSERT_TRUE(WaitFor([&] { return window.callVideoWidget() != nullptr; }, 2000));
    auto* preview = qobject_cast<PreviewWindow*>(window.callVideoWidget());
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(CallVideoDecoder(*lib), nullptr);
    // Our receiver sits on our own address, beside the far station's on the same port.
    EXPECT_FALSE(FreeOn(kNear, videoPort));

    // Both ways: 45 pictures (3 s at 15 fps) decoded at each end; generous on the time.
    const int wanted = 45;
    ASSERT_TRUE(WaitFor(
        [&] {
            return PicturesDecoded(*lib) >= uint64_t(wanted) && FarPictures(far).size() >= size_t(wanted);
        },
        60000))
        << PicturesDecoded(*lib) << " here, " << FarPictures(far).size() << " there\n"
        << far.Output();

    // Ours, as the far end's preview saw them: our size, frame 0 first (its receiver
    // was up before our camera started), counters rising, bars of each frame right.
    {
        const std::vector<FarPicture> there = FarPictures(far);
        EXPECT_EQ(there.front().frame, 0);
        for (size_t i = 0; i < there.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(there[i].width, nearW);
            EXPECT_EQ(there[i].height, nearH);
            EXPECT_EQ(there[i].bad, 0) << "frame " << there[i].frame;
            if (i > 0) { EXPECT_GT(there[i].frame, there[i - 1].frame); }
        }
    }
    // Theirs, in our preview window: their size, counters rising between looks.
    EXPECT_EQ(preview->VideoSizeValue(), QSize(farW, farH));
    EXPECT_EQ(CallVideoDecoder(*lib)->LossCount(), 0);
    long long last = -1;
    for (int look = 0; look < 4; ++look) {
        SCOPED_TRACE(look);
        WaitFor([] { return false; }, 300);
        const QImage picture = preview->View()->Item()->Picture().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        const Shown s = ReadShown(picture, farW, farH);
        EXPECT_GT(s.frame, last);
        EXPECT_GT(s.samples, farW / 4);
        EXPECT_EQ(s.bad, 0) << "frame " << s.frame;
        last = s.frame;
    }
    QDir().mkpath(QString(zt::paths::kScreenshotDir));
    EXPECT_TRUE(preview->grab().save(QString(zt::paths::kScreenshotDir) + "/call_video_stations.png"));

    // Hang-up: the camera stops (the encoder drains into the sender), the window, the
    // receiver and its port go; the far station gets every picture we sent, then none.
    ASSERT_EQ(lib->MicOnOff(false).toStdString(), "");
    ASSERT_GT(delivered, 0);
    const int dropped = int(finder->Probe()->DroppedFrames());
    const int sent = delivered - dropped;
    lib->Connect(false);
    QApplication::processEvents();
    EXPECT_EQ(window.callVideoWidget(), nullptr);
    EXPECT_EQ(CallVideoDecoder(*lib), nullptr);
    EXPECT_FALSE(lib->videoReceiving);
    EXPECT_TRUE(FreeOn(kNear, videoPort));
    EXPECT_TRUE(WaitFor([&] { return FarPictures(far).size() >= size_t(sent); }, 10000))
        << FarPictures(far).size() << " of " << sent;
    WaitFor([] { return false; }, 1000);
    EXPECT_EQ(FarPictures(far).size(), size_t(sent));
    // A full encoder queue (a loaded machine) may refuse the last pictures too.
    if (dropped == 0) { EXPECT_EQ(FarPictures(far).back().frame, delivered - 1); }
    far.Stop();

    lib->StopEngine();
    UninstallCallVideo(*lib);
    UninstallVideoReplay(*lib);
}

}   // namespace
