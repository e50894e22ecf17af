// The composed program in a SIP call to baresip whose far end dies (kill -9): the
// live panel's light leaves green and the panel says that no audio arrives, and
// the sound at our playback sink stops with the far end. A private PulseAudio holds
// our devices; what it plays is recorded from the output sink's monitor.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "baresip_folder.h"
#include "build_paths.h"
#include "clivelib.h"
#include "choosestation.h"
#include "composed_fixture.h"
#include "devices/layer_adapters.h"
#include "event_pump.h"
#include "meters/level_meter.h"
#include "live/live_window.h"
#include "modal_closer.h"
#include "ports.h"
#include "process.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"
#include "ui_livewindow.h"

namespace {

using namespace std::chrono_literals;
using zt::Pump;
using zt::PumpUntil;

const char kLedGreen[] = "QPushButton{image: url(:/LEDGreen);}";

ZenuAudioDevice Find(const QList<ZenuAudioDevice>& list, const QString& name) {
    for (const ZenuAudioDevice& d : list)
        if (d.name == name) return d;
    return ZenuAudioDevice{};
}

// baresip on loopback answering by itself with a 1 kHz tone.
bool StartBaresip(zt::PeerProcess* p, const zt::TempDir& dir, int sipPort) {
    zt::BaresipFolder b;
    b.sipPort = sipPort;
    b.rtpPort = zt::FreeUdpPortPair();
    b.modules = {"g722", "ausine", "aubridge", "account", "menu"};
    b.account = "<sip:zenu@127.0.0.1>;regint=0;answermode=auto";
    zt::WriteBaresipFolder(dir.File("baresip"), b);
    // ausine's tone: 1 kHz instead of the folder's 440 Hz, told apart from ours.
    std::string config;
    {
        std::ifstream in(dir.File("baresip/config"));
        config.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = config.find("ausine,440");
    if (at != std::string::npos) config.replace(at, 10, "ausine,1000");
    std::ofstream(dir.File("baresip/config")) << config;
    // ALSA's own configuration for its null player: the fixture empties ours.
    return p->Start({"baresip", "-f", dir.File("baresip"), "-n", "127.0.0.1"}, dir.path(),
                    {{"ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf"}}) &&
           p->WaitForUdpBound(sipPort, 10s);
}

struct LostCase {
    const char* name;
    int alertSeconds;   // "Connection Lost Alert", 0 off
    int withinMs;   // the light and the mark from the kill on
};

void PrintTo(const LostCase& c, std::ostream* os) { *os << c.name; }

// One program per case (each its own test process): the media port of one call's
// program is not the next one's.
class ProgramCallLostTest : public zat::ComposedWindowsTest,
                            public ::testing::WithParamInterface<LostCase> {};

TEST_P(ProgramCallLostTest, FarEndKilledShowsNoAudioAndTheSinkFallsSilent) {
    for (const char* tool : {"pulseaudio", "pacat", "parec", "baresip"})
        if (!zt::PeerProcess::ProgramAvailable(tool)) GTEST_SKIP() << tool << " not installed";
    const LostCase& c = GetParam();
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"zl_in", 2, 48000, "Capture"}, {"zl_out", 2, 48000, "Playback"}}))
        << pulse.Error();
    pulse.ExportToEnvironment();
    InstallLinuxAudioLayers();
    zt::TempDir dir("calllost");
    zt::PeerProcess bob;
    const int sipPort = zt::FreeSipPort();
    ASSERT_TRUE(StartBaresip(&bob, dir, sipPort)) << bob.Output();
    // Our microphone: 440 Hz into the capture sink.
    zt::PeerProcess source;
    {
        const std::vector<int16_t> s = zt::ToInt16(zt::Tone(48000, 2, 60.0, 440.0, -12.0));
        std::ofstream(dir.File("tone.raw"), std::ios::binary)
            .write(reinterpret_cast<const char*>(s.data()), std::streamsize(s.size() * 2));
        ASSERT_TRUE(source.Start({"pacat", "--playback", "--raw", "--format=s16le", "--rate=48000",
                                  "--channels=2", "--device=zl_in", dir.File("tone.raw")},
                                 dir.path(), pulse.Env()))
            << source.Error();
    }
    store("Options/RtpTimeOutAlarm", c.alertSeconds);

    MainWindow window;
    window.show();
    settle();
    AttachProgramServices(*liveLib);
    CLiveLib& lib = *liveLib;
    {
        const ZenuAudioDevice in =
            Find(lib.ListAudioDevices(0, kInterfaceShared, QString()), "zl_in.monitor");
        const ZenuAudioDevice out = Find(lib.ListAudioDevices(1, kInterfaceShared, QString()), "zl_out");
        ASSERT_FALSE(in.channels.isEmpty());
        ASSERT_FALSE(out.channels.isEmpty());
        lib.NewAudioIO(kInterfaceShared, in, out, 0, 0, 20);
    }
    ASSERT_EQ(lib.rtpTimeOutAlarm, c.alertSeconds);
    // The station as a link would bring it: SIP straight to baresip, no account.
    window.stations()->AddStationFromURI(
        QString("zenu:bob?Host=zenu@127.0.0.1:%1&Protocol=34&Name=Bob&Connect=1").arg(sipPort));
    settle();
    ASSERT_EQ(lib.profile.protocol, 34);
    auto* panel = qobject_cast<LiveWindow*>(window.livePanel());
    ASSERT_NE(panel, nullptr);
    Ui::LiveWindow& ui = *panel->form();

    zt::ModalCloser closer;
    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return ui.ConnectButton->styleSheet() == panel->toolOnStyle; }, 10000))
        << closer.Closed().join("\n").toStdString();
    QTest::mouseClick(ui.MicButton, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return lib.callState.load() == StateStreaming; }, 10000))
        << closer.Closed().join("\n").toStdString() << bob.Output();
    // Green once bob's audio plays.
    ASSERT_TRUE(PumpUntil([&] { return ui._LED->styleSheet() == kLedGreen; }, 5000))
        << ui._LED->styleSheet().toStdString() << " receive state " << ConfigReceiveState(&lib.settings)
        << "\n"
        << bob.Output();
    EXPECT_EQ(ui.Station->text().toStdString(), "Bob");

    // The sink through the kill, recorded while the program runs on.
    const std::string raw = dir.File("heard.raw");
    const int beforeMs = 1500;
    const double recordSeconds = (beforeMs + c.withinMs + 2000) / 1000.0;
    std::thread recorder([&] { pulse.Record("zl_out.monitor", 2, 48000, recordSeconds, raw); });
    Pump(beforeMs);
    ::kill(bob.pid(), SIGKILL);
    QElapsedTimer sinceKill;
    sinceKill.start();
    const QString noAudio = LiveWindow::tr("No audio received");
    qint64 ledAt = -1, markAt = -1;
    while (sinceKill.elapsed() < c.withinMs + 1500) {
        Pump(20);
        if (ledAt < 0 && ui._LED->styleSheet() != kLedGreen) ledAt = sinceKill.elapsed();
        if (markAt < 0 && ui.Station->isVisible() && ui.Station->text() == noAudio)
            markAt = sinceKill.elapsed();
    }
    recorder.join();
    std::printf("[ %s ] light %lld ms, mark %lld ms after the kill\n", c.name, (long long)ledAt,
                (long long)markAt);
    EXPECT_GE(ledAt, 0) << "the light stayed green";
    EXPECT_LE(ledAt, c.withinMs);
    EXPECT_GE(markAt, 0) << "no mark: " << ui.Station->text().toStdString();
    EXPECT_LE(markAt, c.withinMs);
    EXPECT_NE(ui._LED->styleSheet(), kLedGreen);
    EXPECT_EQ(ui.Station->text().toStdString(), noAudio.toStdString());
    // No frozen peak on the IN meter.
    auto* meter = panel->findChild<LevelMeter*>();
    ASSERT_NE(meter, nullptr);
    EXPECT_LE(meter->receiveGroup().peak[0], 1);
    EXPECT_EQ(meter->receiveGroup().lit[0], 0);
    QDir().mkpath(zt::paths::kScreenshotDir);
    EXPECT_TRUE(
        panel->grab().save((QString(zt::paths::kScreenshotDir) + "/no-audio-%1.png").arg(c.alertSeconds)));

    // What the sink played: bob's 1 kHz up to the kill (and what the jitter buffer
    // and the device still held), then nothing of it.
    std::vector<float> heard;
    {
        std::ifstream in(raw, std::ios::binary);
        std::vector<int16_t> v;
        int16_t x;
        while (in.read(reinterpret_cast<char*>(&x), 2)) v.push_back(x);
        heard = zt::FromInt16(v);
    }
    const size_t frames = heard.size() / 2, span = 4800;
    ASSERT_GT(frames, size_t(48000 * 3));
    std::vector<double> far;
    for (size_t at = 0; at + span <= frames; at += span)
        far.push_back(zt::GoertzelDbfs(heard.data() + at * 2, span, 2, 0, 48000, 1000.0));
    // The alert's beep (480 Hz, from alertSeconds of nothing on) is not bob: the
    // windows are looked at up to it. The recording starts late by up to a few hundred
    // ms, so the beep comes that much earlier in it; half a second is kept clear.
    const size_t beep = std::min(
        far.size(), c.alertSeconds ? size_t((beforeMs + c.alertSeconds * 1000 - 500) / 100) : far.size());
    size_t last = 0;
    for (size_t i = 0; i < beep; ++i)
        if (far[i] > -50.0) last = i;
    EXPECT_GT(*std::max_element(far.begin(), far.begin() + 10), -45.0) << "bob's tone before the kill";
    // The recording starts up to a few hundred ms after it was asked for, and what
    // the jitter buffer and the devices held still plays after the kill: the tone
    // ended 1000 to 2100 ms into the recording in 16 runs (beforeMs 1500).
    const double endMs = 100.0 * (last + 1);
    std::printf("[ %s ] far tone to %.0f ms of %.0f ms recorded\n", c.name, endMs, 100.0 * far.size());
    EXPECT_LT(endMs, beforeMs + 1000.0);
    double loudest = -200.0;
    for (size_t i = last + 2; i < beep; ++i) loudest = std::max(loudest, far[i]);
    EXPECT_LT(loudest, -60.0) << "bob's tone after the kill";
    if (c.alertSeconds == 0) {
        double rms = -200.0;
        for (size_t at = (last + 2) * span; at + span <= frames; at += span)
            rms = std::max(rms, zt::RmsDbfs(heard.data() + at * 2, span, 2, -1));
        EXPECT_LT(rms, -60.0) << "the sink after the kill";
    }

    // Hung up: the light back to its no-stream look, the station's name again.
    QTest::mouseClick(ui.MicButton, Qt::LeftButton);
    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    EXPECT_TRUE(PumpUntil([&] { return lib.callState.load() == StateIdle; }, 5000));
    Pump(300);
    EXPECT_EQ(ui._LED->styleSheet().toStdString(), "QPushButton{image: url(:/LEDGray);}");
    EXPECT_EQ(ui.Station->text().toStdString(), "Bob");
    DetachProgramServices(lib);
    source.Stop();
    bob.Stop();
}

INSTANTIATE_TEST_SUITE_P(Alert, ProgramCallLostTest,
                         ::testing::Values(LostCase{"alert at 3 s", 3, 3000}, LostCase{"alert off", 0, 3000}),
                         [](const ::testing::TestParamInfo<LostCase>& info) {
                             return info.param.alertSeconds ? "AlertAt3s" : "AlertOff";
                         });

}   // namespace
