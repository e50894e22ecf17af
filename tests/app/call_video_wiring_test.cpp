// The video a protocol-40 call receives, in the program's composition: the main
// window with the real windows and the video services installed, a station with
// video, and ffmpeg sending H.264 over RTP to the call's audio port + 2. Pictures
// reach the call's preview window and look like ffmpeg's own decode of the source;
// hanging up removes the window and frees the port.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QSettings>
#include <QThread>
#include <QUdpSocket>

#include <cstdio>
#include <cstdlib>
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
#include "video_decoder.h"
#include "video_install.h"
#include "video_ports.h"
#include "video_test_util.h"
#include "video_replay_install.h"
#include "video_view.h"
#include "view_finder.h"

namespace {

using zvt::WaitFor;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            out.insert(out.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return out;
}

class CallVideoWiringTest : public zat::ComposedWindowsTest {
protected:
    zat::ShellTrace trace;
    zt::TempDir logs;
};

TEST_F(CallVideoWiringTest, FarEndPicturesReachThePreviewOfAVideoStationUntilHangUp) {
    const int w = 320, h = 240;
    MainWindow window;
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_NE(liveLib, nullptr);
    InstallVideoServices(*liveLib);
    liveLib->startAudio = [](bool) { return QString(); };   // no sound card here

    const int port = zvt::FreeAudioPortWithVideo({QHostAddress(QHostAddress::AnyIPv4)});
    ASSERT_GT(port, 0);
    choosestation* list = window.stations();
    ASSERT_NE(list, nullptr);
    list->AddStationFromURI(
        QString("zenu:127.0.0.1:%1?Name=Camera&Protocol=40&Codec=10&Channels=2").arg(port));
    StationProfile* p = &list->currentProfile;
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->protocol, 40);
    // Without a video size: no camera window, and a call receives no video.
    window.CheckVideoInUpdate();
    EXPECT_EQ(window.cameraWindowWidget(), nullptr);
    ASSERT_EQ(liveLib->Connect(true).toStdString(), "");
    QApplication::processEvents();
    EXPECT_EQ(window.callVideoWidget(), nullptr);
    EXPECT_EQ(CallVideoDecoder(*liveLib), nullptr);
    EXPECT_FALSE(zt::UdpPortBound(liveLib->rtpPort + 2));
    liveLib->Connect(false);

    // The video fields on the station and on the binding's copy of it (a second
    // NewProfile would list the sound devices once more, slow under the sanitizers).
    for (StationProfile* s : {p, &liveLib->profile}) {
        s->videoWidth = int16_t(w);
        s->videoHeight = int16_t(h);
        s->videoFramerate = 15000;
    }
    window.CheckVideoInUpdate();
    // The camera window of a station with video; its size goes whole to the view finder.
    ASSERT_NE(window.cameraWindowWidget(), nullptr);
    auto* finder = window.cameraWindowWidget()->findChild<ViewFinder*>();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->CameraResolution(), QSize(w, h));
    EXPECT_EQ(window.callVideoWidget(), nullptr);

    ASSERT_EQ(liveLib->Connect(true).toStdString(), "");
    const int videoPort = liveLib->rtpPort + 2;
    ASSERT_TRUE(WaitFor([&] { return window.callVideoWidget() != nullptr; }, 2000));
    auto* preview = qobject_cast<PreviewWindow*>(window.callVideoWidget());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    ASSERT_NE(CallVideoDecoder(*liveLib), nullptr);
    EXPECT_TRUE(zt::UdpPortBound(videoPort));

    // The far end: ffmpeg's SMPTE bars, 45 pictures at 15 fps, H.264 over RTP.
    const std::string source = "smptebars=size=" + std::to_string(w) + "x" + std::to_string(h) + ":rate=15";
    const int pictures = 45;
    zt::PeerProcess far;
    ASSERT_TRUE(far.Start({"ffmpeg",
                           "-nostdin",
                           "-v",
                           "error",
                           "-re",
                           "-f",
                           "lavfi",
                           "-i",
                           source,
                           "-frames:v",
                           std::to_string(pictures),
                           "-c:v",
                           "libx264",
                           "-preset",
                           "ultrafast",
                           "-tune",
                           "zerolatency",
                           "-g",
                           "15",
                           "-bf",
                           "0",
                           "-pix_fmt",
                           "yuv420p",
                           "-f",
                           "rtp",
                           "rtp://127.0.0.1:" + std::to_string(videoPort) + "?pkt_size=1200"},
                          logs.path()));
    far.WaitForExit(std::chrono::seconds(60));
    EXPECT_EQ(far.Stop(), 0) << far.Output();
    // Every picture sent is decoded (loopback loses nothing; generous on the time).
    EXPECT_TRUE(WaitFor([&] { return PicturesDecoded(*liveLib) >= uint64_t(pictures); }, 10000))
        << PicturesDecoded(*liveLib) << " of " << pictures;
    EXPECT_LE(PicturesDecoded(*liveLib), uint64_t(pictures));
    EXPECT_EQ(CallVideoDecoder(*liveLib)->LossCount(), 0);
    EXPECT_EQ(preview->VideoSizeValue(), QSize(w, h));

    // What the window shows against ffmpeg's own decode of the same source to RGB:
    // the middle of each of the seven upper bars.
    const std::string ref = logs.path() + "/bars.rgb";
    zt::PeerProcess decode;
    ASSERT_TRUE(decode.Start({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", source,
                              "-frames:v", "1", "-pix_fmt", "rgb24", "-f", "rawvideo", ref},
                             logs.path()));
    decode.WaitForExit(std::chrono::seconds(30));
    ASSERT_EQ(decode.Stop(), 0);
    const std::vector<uint8_t> rgb = ReadAll(ref);
    ASSERT_EQ(rgb.size(), size_t(w) * size_t(h) * 3);
    WaitFor([&] { return !preview->View()->Item()->Picture().isNull(); }, 2000);
    const QImage shown = preview->View()->Item()->Picture().convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(shown.isNull());
    const int y = h / 3;
    for (int bar = 0; bar < 7; ++bar) {
        SCOPED_TRACE(bar);
        const int x = w * (2 * bar + 1) / 14;
        const uint8_t* want = rgb.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
        const QRgb got = shown.pixel(x * shown.width() / w, y * shown.height() / h);
        // The two YUV to RGB conversions round differently; H.264 keeps flat bars.
        EXPECT_NEAR(qRed(got), want[0], 12);
        EXPECT_NEAR(qGreen(got), want[1], 12);
        EXPECT_NEAR(qBlue(got), want[2], 12);
    }
    QDir().mkpath(QString(zt::paths::kScreenshotDir));
    EXPECT_TRUE(preview->grab().save(QString(zt::paths::kScreenshotDir) + "/call_video.png"));

    // Hang-up: the window goes, the receiver with it, the port is free again.
    liveLib->Connect(false);
    QApplication::processEvents();
    EXPECT_EQ(window.callVideoWidget(), nullptr);
    EXPECT_EQ(CallVideoDecoder(*liveLib), nullptr);
    EXPECT_FALSE(liveLib->videoReceiving);
    EXPECT_FALSE(zt::UdpPortBound(videoPort));
    liveLib->StopEngine();
    UninstallCallVideo(*liveLib);
    UninstallVideoReplay(*liveLib);
}

}   // namespace
