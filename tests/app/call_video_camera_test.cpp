// A protocol-40 call with video started from the live panel of the composed
// program, with real audio (a private PulseAudio daemon's null sinks) to the second
// station (binding_call_station built with video) on another loopback address. The
// camera is missing ("System" without a camera, "Blackmagic" without a card) or
// delivers pictures that cannot be sent: the call goes on, the far station hears
// our tone, and the panel's status line says what became of the video.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCameraInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QVideoFrame>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "build_paths.h"
#include "clivelib.h"
#include "composed_fixture.h"
#include "config/station_profile.h"
#include "devices/layer_adapters.h"
#include "globals.h"
#include "live/live_window.h"
#include "choosestation.h"
#include "mainwindow.h"
#include "modal_closer.h"
#include "event_pump.h"
#include "process.h"
#include "station_heard.h"
#include "shell_fixture.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "test_pattern_camera.h"
#include "tone.h"
#include "ui_livewindow.h"
#include "video_ports.h"
#include "video_render_probe.h"
#include "view_finder.h"
#include "wiring.h"

namespace {

using namespace std::chrono_literals;

const char* const kNear = "127.0.0.2";
const char* const kFar = "127.0.0.3";

using zt::Pump;
using zt::PumpUntil;

ZenuAudioDevice Find(const QList<ZenuAudioDevice>& list, const QString& name) {
    for (const ZenuAudioDevice& d : list)
        if (d.name == name) return d;
    return ZenuAudioDevice{};
}

class CallVideoCameraTest : public zat::ComposedWindowsTest {
protected:
    zat::ShellTrace trace;
};

TEST_F(CallVideoCameraTest, MissingOrUnsendableCameraLeavesTheCallWithSoundAndSaysSo) {
    for (const char* tool : {"pacat"})
        if (!zt::PeerProcess::ProgramAvailable(tool)) GTEST_SKIP() << tool << " not installed";
    const int w = 320, h = 240;
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"zc_in", 2, 48000, "Capture"}, {"zc_out", 2, 48000, "Playback"}}))
        << pulse.Error();
    pulse.ExportToEnvironment();
    InstallLinuxAudioLayers();

    const int port = zvt::FreeAudioPortWithVideo(
        {QHostAddress(QString::fromLatin1(kNear)), QHostAddress(QString::fromLatin1(kFar))});
    ASSERT_GT(port, 0);
    zt::TempDir dir("callcamera");
    zt::PeerProcess far;
    ASSERT_TRUE(far.Start(
        {zt::paths::kCallVideoStation, "40", std::string(kNear) + ":" + std::to_string(port), "", "",
         "--codec=" + std::to_string(CodecL16), "--bind=" + std::string(kFar), "--live", "--rate=48000",
         "--tone=1000", "--listen=440", "--video=" + std::to_string(w) + "x" + std::to_string(h) + "@15000"},
        dir.path(), {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_CONFIG_HOME", dir.path()}}, dir.path()))
        << far.Error();
    ASSERT_TRUE(far.WaitForLine("live ''", 20s)) << far.Output();
    // Our capture: 440 Hz played into the sink whose monitor we record from.
    zt::PeerProcess source;
    ASSERT_TRUE(pulse.Play(&source, "zc_in", zt::Tone(48000, 2, 120.0, 440.0, -12.0), 48000, 2, dir.path()))
        << source.Error();

    MainWindow window;
    window.show();
    settle();
    ASSERT_NE(liveLib, nullptr);
    CLiveLib* lib = liveLib;
    AttachProgramServices(*lib);
    lib->bindAddressIPv4 = QHostAddress(QString::fromLatin1(kNear));
    {
        const ZenuAudioDevice in =
            Find(lib->ListAudioDevices(0, kInterfaceShared, QString()), "zc_in.monitor");
        const ZenuAudioDevice out = Find(lib->ListAudioDevices(1, kInterfaceShared, QString()), "zc_out");
        ASSERT_FALSE(in.channels.isEmpty());
        ASSERT_FALSE(out.channels.isEmpty());
        lib->NewAudioIO(kInterfaceShared, in, out, 0, 0, 20);
    }
    choosestation* list = window.stations();
    ASSERT_NE(list, nullptr);
    list->AddStationFromURI(QString("zenu:%1:%2?Name=Far&Protocol=40&Codec=%3&Channels=2")
                                .arg(QString::fromLatin1(kFar))
                                .arg(port)
                                .arg(CodecL16));
    StationProfile* p = &list->currentProfile;
    ASSERT_EQ(p->protocol, 40);
    for (StationProfile* s : {p, &lib->profile}) {
        s->videoWidth = int16_t(w);
        s->videoHeight = int16_t(h);
        s->videoFramerate = 15000;
        s->videoBitrate = 1000;
        s->videoKeyInterval = 1000;
    }
    window.CheckVideoInUpdate();
    ASSERT_NE(window.cameraWindowWidget(), nullptr);
    ViewFinder* finder = window.cameraWindowWidget()->viewFinder();
    ASSERT_NE(finder, nullptr);
    auto* panel = window.livePanel();
    ASSERT_NE(panel, nullptr);
    Ui::LiveWindow& ui = *panel->form();
    EXPECT_EQ(ui.Station->text(), "Far");

    const QString unsendable = QStringLiteral(
                                   "The camera delivers pictures of %1x%2, pixel format %3, which "
                                   "cannot be sent")
                                   .arg(w)
                                   .arg(h)
                                   .arg(int(QVideoFrame::Format_Jpeg));
    struct Case {
        const char* name;
        QString driver;
        bool pattern;   // our test pattern in a compressed mode, else the program's own camera
        bool sending;   // the camera runs (its pictures reach the encoder)
        QString said;
    };
    const Case cases[] = {
        {"System without a camera", "System", false, false, "No camera: the call goes on without video"},
        {"Blackmagic without a card", "Blackmagic", false, false,
         "No camera: the call goes on without video"},
        {"a camera delivering JPEG", "Pattern", true, true, unsendable},
        {"the same camera in the next call", "Pattern", true, true, unsendable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.driver == "System" && !QCameraInfo::availableCameras().isEmpty()) continue;   // a real camera
        VideoSettings().setValue(QStringLiteral("Video/InputDriver"), c.driver);
        VideoSettings().setValue(QStringLiteral("Video/InputDevice"), QString());
        if (c.pattern)
            finder->SetCameraFactory([&](const QString&, const QString&) -> UniversalCamera* {
                auto* camera = new TestPatternCamera(w, h, 15000, {QVideoFrame::Format_RGB32});
                camera->SetDeliveredFormat(QSize(w, h), QVideoFrame::Format_Jpeg);
                return camera;
            });
        zt::ModalCloser closer;
        QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
        ASSERT_TRUE(ui.ConnectButton->isChecked()) << closer.Closed().join("\n").toStdString();
        QTest::mouseClick(ui.MicButton, Qt::LeftButton);
        EXPECT_TRUE(ui.MicButton->isChecked()) << closer.Closed().join("\n").toStdString();
        EXPECT_TRUE(panel->activity & ActivityMicOn);
        EXPECT_TRUE(PumpUntil([&] { return ui.MicButton->styleSheet() == panel->mainOnStyle; }, 5000));
        EXPECT_EQ(lib->callState.load(), StateStreaming);
        EXPECT_EQ(lib->videoSending.load(), c.sending);
        EXPECT_EQ(window.cameraWindowWidget()->isVisible(), c.sending);
        // Said in the panel's status line (the camera's problem arrives from its thread);
        // a text longer than the display is elided there and whole in its tool tip.
        EXPECT_TRUE(
            PumpUntil([&] { return ui.Station->text() == c.said || ui.Station->toolTip() == c.said; }, 5000))
            << ui.Station->text().toStdString() << " / " << ui.Station->toolTip().toStdString();
        // The sound goes on: our 440 Hz reaches the far station.
        EXPECT_TRUE(PumpUntil([&] { return zt::LastHeard(far) > -30.0; }, 15000)) << far.Output();
        EXPECT_TRUE(closer.Closed().isEmpty()) << closer.Closed().join("\n").toStdString();
        if (c.pattern) { EXPECT_GT(finder->Probe()->DroppedFrames(), 0); }
        QDir().mkpath(QString(zt::paths::kScreenshotDir));
        EXPECT_TRUE(panel->grab().save(QString(zt::paths::kScreenshotDir) + "/call_camera_" +
                                       c.driver.toLower() + ".png"));

        // Hang up: the status line shows the station again, nothing reaches the far end.
        QTest::mouseClick(ui.MicButton, Qt::LeftButton);
        EXPECT_FALSE(ui.MicButton->isChecked());
        QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
        EXPECT_FALSE(ui.ConnectButton->isChecked());
        EXPECT_EQ(ui.Station->text(), "Far");
        EXPECT_FALSE(lib->videoSending.load());
        EXPECT_TRUE(PumpUntil([&] { return zt::LastHeard(far) < -60.0; }, 8000)) << far.Output();
    }

    source.Stop();
    far.Stop();
    lib->StopEngine();
    DetachProgramServices(*lib);
}

}   // namespace
