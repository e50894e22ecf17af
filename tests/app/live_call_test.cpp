// A call driven from the live panel with real audio: the panel on a binding whose
// devices are a private PulseAudio daemon's null sinks, a plain-RTP station to a
// second program process. Connect and Mic are clicked; a tone played into the
// capture sink arrives at the far station, the far station's tone at our output
// sink's monitor; the panel's buttons, LED and clock follow; hanging up ends idle.
#include <QApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include <filesystem>

#include "baresip_folder.h"
#include "build_paths.h"
#include "clivelib.h"
#include "devices/layer_adapters.h"
#include "kamailio_fixture.h"
#include "globals.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "modal_closer.h"
#include "ports.h"
#include "event_pump.h"
#include "process.h"
#include "station_heard.h"
#include "sound_servers.h"
#include "stream_fixtures.h"
#include "tempdir.h"
#include "shell_fixture.h"
#include "tone.h"
#include "ui_livewindow.h"

namespace {

using namespace std::chrono_literals;

using zt::Pump;
using zt::PumpUntil;

ZenuAudioDevice Find(const QList<ZenuAudioDevice>& list, const QString& name) {
    for (const ZenuAudioDevice& d : list)
        if (d.name == name) return d;
    return ZenuAudioDevice{};
}

// A plain-RTP station sending L16 stereo at 48 kHz to server ("address:port").
StationProfile RtpStation(const QByteArray& server) {
    StationProfile station{};
    StationProfileInitDefaults(&station);
    std::snprintf(station.name, sizeof station.name, "Far studio");
    station.protocol = 32;
    station.codec = static_cast<int8_t>(CodecL16);
    station.channels = 2;
    station.sampleRate = 48000;
    std::snprintf(station.server, sizeof station.server, "%s", server.constData());
    return station;
}

// The SIP station "Bob": alice at the registrar calls bob in G.722.
StationProfile SipStation(const std::string& registrar) {
    StationProfile station{};
    StationProfileInitDefaults(&station);
    std::snprintf(station.name, sizeof station.name, "Bob");
    station.protocol = 34;
    station.codec = static_cast<int8_t>(CodecG722);
    station.channels = 1;
    station.sampleRate = 16000;
    std::snprintf(station.server, sizeof station.server, "bob");
    std::snprintf(station.user, sizeof station.user, "alice@%s", registrar.c_str());
    std::snprintf(station.password, sizeof station.password, "%s", kamailio_fixture::kPassword);
    return station;
}

// The far station of the plain-RTP tests: its own loopback address, the same port
// (a free pair), live at once with a 1 kHz tone; it reports the level of 440 Hz it hears.
const std::string kNearAddress = "127.0.0.2", kFarAddress = "127.0.0.3";

void StartFarStation(zt::PeerProcess* far, const std::string& folder, int* port) {
    *port = zt::FreeUdpPortPair();
    ASSERT_GT(*port, 0);
    ASSERT_TRUE(far->Start({zt::paths::kCallStation, "32", kNearAddress + ":" + std::to_string(*port), "", "",
                            "--rate=48000", "--bind=" + kFarAddress, "--live", "--tone=1000", "--listen=440"},
                           folder))
        << far->Error();
    ASSERT_TRUE(far->WaitForLine("live ''", 10s)) << far->Output();
}

// Our capture: a 440 Hz tone played into the sink whose monitor we record from.
void StartToneSource(zt::PeerProcess* source, const zt::PulseServer& pulse, const zt::TempDir& dir,
                     double seconds, const std::string& sink) {
    ASSERT_TRUE(pulse.Play(source, sink, zt::Tone(48000, 2, seconds, 440.0, -12.0), 48000, 2, dir.path()))
        << source->Error();
}

// Two seconds of a sink's monitor (stereo 48 kHz), recorded while the GUI runs on.
std::vector<float> RecordMonitor(const zt::PulseServer& pulse, const zt::TempDir& dir,
                                 const std::string& monitor) {
    const std::string rec = dir.File("heard.raw");
    std::thread recorder([&] { pulse.Record(monitor, 2, 48000, 2.0, rec); });
    Pump(2600);
    recorder.join();
    std::ifstream in(rec, std::ios::binary);
    std::vector<int16_t> s;
    int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), 2)) s.push_back(v);
    return zt::FromInt16(s);
}

// A private PulseAudio with the sinks <prefix>_in (our capture, by its monitor) and
// <prefix>_out (our playback), the binding's Linux layers on it.
void StartPulse(zt::PulseServer* pulse, const std::string& prefix) {
    ASSERT_TRUE(
        pulse->Start({{prefix + "_in", 2, 48000, "Capture"}, {prefix + "_out", 2, 48000, "Playback"}}))
        << pulse->Error();
    pulse->ExportToEnvironment();
    InstallLinuxAudioLayers();
}

// The station list's order: the binding first, then the panel.
void SelectStation(CLiveLib& lib, LiveWindow* panel, StationProfile* station, const QByteArray& server,
                   const std::string& bind = "") {
    lib.NewProfile(station);
    lib.settings.protocol = station->protocol;
    lib.settings.server = server.constData();
    if (!bind.empty()) lib.bindAddressIPv4 = QHostAddress(QString::fromStdString(bind));
    panel->NewProfile(station, 0);
}

// The panel in a stand-in main window; theme -1 keeps the form's looks. As the main
// window wires the panel it creates: the binding's call updates reach it queued.
std::unique_ptr<LiveWindow> MakePanel(QWidget* main, CLiveLib& lib, int theme) {
    main->resize(400, 600);
    main->show();
    auto panel = std::make_unique<LiveWindow>(main);
    if (theme >= 0) panel->reloadTheme(theme);
    panel->show();
    QObject::connect(&lib, &CLiveLib::UpdateCall, panel.get(), &LiveWindow::UpdateCall, Qt::QueuedConnection);
    return panel;
}

// The private sound server's sink monitor as input and its other sink as output.
void ChooseDevices(CLiveLib& lib, const QString& input, const QString& output) {
    const ZenuAudioDevice in = Find(lib.ListAudioDevices(0, kInterfaceShared, QString()), input);
    const ZenuAudioDevice out = Find(lib.ListAudioDevices(1, kInterfaceShared, QString()), output);
    ASSERT_FALSE(in.channels.isEmpty());
    ASSERT_FALSE(out.channels.isEmpty());
    lib.NewAudioIO(kInterfaceShared, in, out, 0, 0, 20);
}

TEST(LivePanelCall, RtpStationWithRealAudioBothWaysThenHangUp) {
    for (const char* tool : {"pacat", "parec"})
        if (!zt::PeerProcess::ProgramAvailable(tool)) GTEST_SKIP() << tool << " not installed";
    zt::PulseServer pulse;
    ASSERT_NO_FATAL_FAILURE(StartPulse(&pulse, "zl"));

    zt::TempDir dir("livecall");
    QSettings settings(QString::fromStdString(dir.File("live.ini")), QSettings::IniFormat);
    appSettings = &settings;
    CLiveLib lib;
    liveLib = &lib;
    AttachLinuxAudioLayers(&lib);

    int port = 0;
    zt::PeerProcess far;
    ASSERT_NO_FATAL_FAILURE(StartFarStation(&far, dir.path(), &port));
    zt::PeerProcess source;
    ASSERT_NO_FATAL_FAILURE(StartToneSource(&source, pulse, dir, 40.0, "zl_in"));

    QWidget main;
    auto panel = MakePanel(&main, lib, 0);
    Ui::LiveWindow& ui = *panel->form();
    QObject::connect(&lib, &CLiveLib::redrawPlay, panel.get(), &LiveWindow::redrawPlay);
    QObject::connect(&lib, &CLiveLib::redrawRecord, panel.get(), &LiveWindow::redrawRecord);

    const QByteArray server = QByteArray::fromStdString(kFarAddress + ":" + std::to_string(port));
    StationProfile station = RtpStation(server);
    SelectStation(lib, panel.get(), &station, server, kNearAddress);
    EXPECT_EQ(ui.Station->text(), "Far studio");
    ASSERT_NO_FATAL_FAILURE(ChooseDevices(lib, "zl_in.monitor", "zl_out"));

    std::vector<int> codes;
    QObject::connect(&lib, &CLiveLib::UpdateCall, [&](QString, int code) { codes.push_back(code); });
    zt::ModalCloser closer;
    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    EXPECT_TRUE(ui.ConnectButton->isChecked());
    EXPECT_TRUE(panel->activity & ActivityConnected);
    EXPECT_TRUE(panel->pollTimer->isActive());
    EXPECT_EQ(panel->pollTimer->interval(), 100);
    ASSERT_TRUE(PumpUntil([&] { return ui.ConnectButton->styleSheet() == panel->toolOnStyle; }, 5000))
        << closer.Closed().join("\n").toStdString();
    QTest::mouseClick(ui.MicButton, Qt::LeftButton);
    EXPECT_TRUE(ui.MicButton->isChecked());
    EXPECT_TRUE(panel->activity & ActivityMicOn);
    ASSERT_TRUE(PumpUntil([&] { return ui.MicButton->styleSheet() == panel->mainOnStyle; }, 5000));
    EXPECT_EQ(lib.callState.load(), StateStreaming);
    EXPECT_TRUE(closer.Closed().isEmpty()) << closer.Closed().join("\n").toStdString();

    // Our 440 Hz reaches the far station; its 1 kHz reaches our playback sink.
    EXPECT_TRUE(PumpUntil([&] { return zt::LastHeard(far) > -30.0; }, 15000)) << far.Output();
    {
        const std::vector<float> x = RecordMonitor(pulse, dir, "zl_out.monitor");
        ASSERT_GT(x.size(), 48000u);
        const size_t frames = x.size() / 2;
        // 100 ms windows: our jitter buffer slips a sample now and then, which one
        // coherent measure over seconds reads as a loss.
        const std::vector<double> levels = zt::WindowLevelsDbfs(x.data(), frames, 2, 0, 48000, 1000.0);
        EXPECT_GT(levels[levels.size() / 2], -30.0);
        EXPECT_LT(zt::GoertzelDbfs(x.data(), frames, 2, 0, 48000, 440.0), -50.0);
    }

    // The panel while streaming: the LED by the engine's status, the clock running,
    // the antenna animated, the About button and the station list closed to the user.
    EXPECT_TRUE(
        PumpUntil([&] { return ui._LED->styleSheet() != "QPushButton{image: url(:/LEDGray);}"; }, 5000));
    EXPECT_NE(ui.connectTime->text(), "");
    EXPECT_GT(lib.connectionTimeMs, 0);
    EXPECT_EQ(ui.connectTime->text(), ConnectionClockText(lib.connectionTimeMs));
    EXPECT_EQ(ui.DisplayAntenna->styleSheet(),
              panel->antennaStyles[AntennaFrame(StateStreaming, lib.connectionTimeMs)]);
    EXPECT_FALSE(ui.About->isEnabled());

    // Hang up from the panel: Mic off, then Connect off (the guard is off).
    QTest::mouseClick(ui.MicButton, Qt::LeftButton);
    EXPECT_FALSE(ui.MicButton->isChecked());
    EXPECT_EQ(ui.MicButton->styleSheet(), panel->mainOffStyle);
    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    EXPECT_FALSE(ui.ConnectButton->isChecked());
    EXPECT_EQ(ui.ConnectButton->styleSheet(), panel->toolOffStyle);
    EXPECT_EQ(panel->activity, 0);
    EXPECT_FALSE(panel->pollTimer->isActive());
    EXPECT_EQ(lib.callState.load(), StateIdle);
    EXPECT_EQ(ui._LED->styleSheet(), "QPushButton{image: url(:/LEDGray);}");
    EXPECT_EQ(ui.connectTime->text(), "");
    EXPECT_TRUE(ui.About->isEnabled());
    // Nothing reaches the far station any more.
    EXPECT_TRUE(PumpUntil([&] { return zt::LastHeard(far) < -60.0; }, 8000)) << far.Output();

    panel.reset();
    source.Stop();
    far.Stop();
    liveLib = nullptr;
    appSettings = nullptr;
}

// The Mic key as a user presses it: a shortcut-override key event at the main window's
// live panel goes through the main window's key filter and the key map to the panel,
// which switches the microphone of a running plain-RTP call; the far station hears our
// tone start and stop.
TEST(LivePanelCall, MicKeyThroughTheMainWindowStartsAndStopsTheToneAtTheFarStation) {
    for (const char* tool : {"pacat"})
        if (!zt::PeerProcess::ProgramAvailable(tool)) GTEST_SKIP() << tool << " not installed";
    zat::XdgHome home;
    zt::PulseServer pulse;
    ASSERT_NO_FATAL_FAILURE(StartPulse(&pulse, "zk"));
    cmdArguments = {QByteArray("zenu-subscribe")};

    zt::TempDir dir("mickey");
    int port = 0;
    zt::PeerProcess far;
    ASSERT_NO_FATAL_FAILURE(StartFarStation(&far, dir.path(), &port));
    zt::PeerProcess source;
    ASSERT_NO_FATAL_FAILURE(StartToneSource(&source, pulse, dir, 60.0, "zk_in"));

    {
        MainWindow window;
        window.show();
        Pump(200);
        auto* panel = qobject_cast<LiveWindow*>(window.livePanel());
        ASSERT_NE(panel, nullptr);
        Ui::LiveWindow& ui = *panel->form();
        CLiveLib& lib = *liveLib;
        AttachLinuxAudioLayers(&lib);

        const QByteArray server = QByteArray::fromStdString(kFarAddress + ":" + std::to_string(port));
        StationProfile station = RtpStation(server);
        SelectStation(lib, panel, &station, server, kNearAddress);
        ASSERT_NO_FATAL_FAILURE(ChooseDevices(lib, "zk_in.monitor", "zk_out"));

        zt::ModalCloser closer;
        QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
        ASSERT_TRUE(PumpUntil([&] { return ui.ConnectButton->styleSheet() == panel->toolOnStyle; }, 5000))
            << closer.Closed().join("\n").toStdString();
        EXPECT_FALSE(ui.MicButton->isChecked());

        const auto micKey = [&] {
            QApplication::setActiveWindow(&window);
            QKeyEvent event(QEvent::ShortcutOverride, Qt::Key_Space, Qt::NoModifier);
            event.ignore();
            QApplication::sendEvent(panel, &event);
            return event.isAccepted();
        };
        // Connected with the microphone closed: nothing of our tone reaches the far side.
        Pump(1500);
        EXPECT_LT(zt::LastHeard(far), -50.0) << far.Output();

        EXPECT_TRUE(micKey());
        EXPECT_TRUE(ui.MicButton->isChecked());
        EXPECT_TRUE(panel->activity & ActivityMicOn);
        EXPECT_TRUE(PumpUntil([&] { return lib.callState.load() == StateStreaming; }, 5000));
        EXPECT_TRUE(PumpUntil([&] { return zt::LastHeard(far) > -30.0; }, 15000)) << far.Output();

        EXPECT_TRUE(micKey());
        EXPECT_FALSE(ui.MicButton->isChecked());
        EXPECT_FALSE(panel->activity & ActivityMicOn);
        EXPECT_TRUE(PumpUntil([&] { return zt::LastHeard(far) < -50.0; }, 8000)) << far.Output();
        EXPECT_TRUE(closer.Closed().isEmpty()) << closer.Closed().join("\n").toStdString();

        QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
        EXPECT_TRUE(PumpUntil([&] { return lib.callState.load() == StateIdle; }, 5000));
        QApplication::setActiveWindow(nullptr);
    }
    source.Stop();
    far.Stop();
    cmdArguments.clear();
}

// ---- SIP through kamailio to baresip ----

// baresip registered at the registrar as "bob", answering by itself with a 1 kHz
// tone; what it decodes is dumped to a WAV file (its sndfile module).
struct Baresip {
    zt::TempDir dir{"baresip"};
    zt::PeerProcess process;
    int sipPort = zt::FreeSipPort();
    std::string dumps() const { return dir.File("dumps"); }
    bool Start(const std::string& registrar) {
        const int rtp = zt::FreeUdpPortPair();
        const std::string folder = dir.File("config");
        std::filesystem::create_directories(dumps());
        zt::BaresipFolder b;
        b.sipPort = sipPort;
        b.rtpPort = rtp;
        b.toneHz = 1000;
        b.modules = {"g722", "ausine", "aubridge", "sndfile", "account", "menu"};
        b.sndPath = dumps();
        b.account = "<sip:bob@" + registrar + ";transport=udp>;auth_pass=" + kamailio_fixture::kPassword +
                    ";answermode=auto;regint=600";
        zt::WriteBaresipFolder(folder, b);
        return process.Start({"baresip", "-f", folder, "-n", "127.0.0.1"}, dir.path()) &&
               process.WaitForUdpBound(sipPort, 10s);
    }
    // The decoded audio of the last call, once baresip closed its dump.
    std::string DecodedDump() const {
        std::string found;
        for (const auto& e : std::filesystem::directory_iterator(dumps()))
            if (e.path().string().find("-dec.wav") != std::string::npos) found = e.path().string();
        return found;
    }
};

class LivePanelSip : public kamailio_fixture::Registrar {};

// Registration, a call answered by baresip, a tone each way, hang-up from the
// panel, a second call hung up by baresip: the panel follows every step.
TEST_F(LivePanelSip, CallThroughTheRegistrarHungUpFromEitherSide) {
    for (const char* tool : {"pacat", "parec", "baresip"})
        if (!zt::PeerProcess::ProgramAvailable(tool)) GTEST_SKIP() << tool << " not installed";
    zt::PulseServer pulse;
    ASSERT_NO_FATAL_FAILURE(StartPulse(&pulse, "zs"));
    Baresip bob;
    ASSERT_TRUE(bob.Start(HostPort())) << bob.process.Output();
    ASSERT_TRUE(PumpUntil([&] { return Location().find("bob") != std::string::npos; }, 10000))
        << bob.process.Output() << kam.Output();

    QSettings settings(QString::fromStdString(dir.File("live.ini")), QSettings::IniFormat);
    appSettings = &settings;
    CLiveLib lib;
    liveLib = &lib;
    AttachLinuxAudioLayers(&lib);
    zt::PeerProcess source;
    ASSERT_NO_FATAL_FAILURE(StartToneSource(&source, pulse, dir, 60.0, "zs_in"));

    QWidget main;
    auto panel = MakePanel(&main, lib, 2);
    Ui::LiveWindow& ui = *panel->form();
    std::vector<int> codes;
    QObject::connect(&lib, &CLiveLib::UpdateCall, [&](QString, int code) { codes.push_back(code); });

    StationProfile station = SipStation(HostPort());
    const QByteArray server("bob");
    SelectStation(lib, panel.get(), &station, server);
    ASSERT_NO_FATAL_FAILURE(ChooseDevices(lib, "zs_in.monitor", "zs_out"));
    auto has = [&](int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };

    zt::ModalCloser closer;
    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    EXPECT_EQ(ui.ConnectButton->styleSheet(), panel->toolTryingStyle);
    ASSERT_TRUE(PumpUntil([&] { return ui.ConnectButton->styleSheet() == panel->toolOnStyle; }, 10000))
        << closer.Closed().join("\n").toStdString() << kam.Output();
    EXPECT_EQ(lib.callState.load(), StateRegistered);
    EXPECT_EQ(ui.Station->text(), "Bob");

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        codes.clear();
        QTest::mouseClick(ui.MicButton, Qt::LeftButton);
        EXPECT_TRUE(ui.MicButton->isChecked());
        ASSERT_TRUE(PumpUntil([&] { return has(5); }, 10000))
            << "state " << lib.callState.load() << " codes " << ::testing::PrintToString(codes) << " boxes "
            << closer.Closed().join("\n").toStdString() << "\n"
            << bob.process.Output() << "\n----kamailio\n"
            << kam.Output();
        Pump(100);
        EXPECT_EQ(ui.MicButton->styleSheet(), panel->mainOnStyle);
        EXPECT_EQ(ui.ConnectButton->styleSheet(), panel->toolOnStyle);
        EXPECT_EQ(lib.callState.load(), StateStreaming);
        EXPECT_FALSE(ui.About->isEnabled());
        Pump(3000);
        // The light by bob's audio, which may take its time to arrive.
        EXPECT_TRUE(
            PumpUntil([&] { return ui._LED->styleSheet() != "QPushButton{image: url(:/LEDGray);}"; }, 5000));
        EXPECT_NE(ui.connectTime->text(), "00:00");
        if (round == 0) {
            // bob's 1 kHz at our playback sink.
            const std::vector<float> x = RecordMonitor(pulse, dir, "zs_out.monitor");
            ASSERT_GT(x.size(), 48000u);
            const std::vector<double> levels =
                zt::WindowLevelsDbfs(x.data(), x.size() / 2, 2, 0, 48000, 1000.0);
            EXPECT_GT(levels[levels.size() / 2], -35.0);   // in windows, as above
            // Hang-up from the panel.
            QTest::mouseClick(ui.MicButton, Qt::LeftButton);
            EXPECT_FALSE(ui.MicButton->isChecked());
            EXPECT_EQ(ui.MicButton->styleSheet(), panel->mainOffStyle);
            EXPECT_EQ(lib.callState.load(), StateRegistered);
            // Our 440 Hz in what bob decoded.
            std::string dump;
            ASSERT_TRUE(PumpUntil([&] { return !(dump = bob.DecodedDump()).empty(); }, 5000));
            Pump(500);
            zt::AudioData a;
            ASSERT_TRUE(zt::ReadAudioFile(dump, &a)) << dump;
            ASSERT_GT(a.frames, size_t(a.rate));
            const size_t skip = size_t(a.rate) / 2;
            EXPECT_GT(zt::GoertzelDbfs(a.samples.data() + skip * size_t(a.channels), a.frames - skip,
                                       a.channels, 0, a.rate, 440.0),
                      -35.0);
            std::filesystem::remove(dump);
        } else {
            // Hang-up from bob: baresip ends its calls as it quits.
            ::kill(bob.process.pid(), SIGINT);
            ASSERT_TRUE(PumpUntil([&] { return !ui.MicButton->isChecked(); }, 8000)) << bob.process.Output();
            EXPECT_TRUE(has(101) || has(0));
            EXPECT_EQ(ui.MicButton->styleSheet(), panel->mainOffStyle);
            EXPECT_EQ(lib.callState.load(), StateRegistered);
            EXPECT_EQ(ui.Station->text(), "Bob");
        }
        EXPECT_EQ(panel->activity, ActivityConnected);
        EXPECT_TRUE(ui.ConnectButton->isChecked());
    }
    EXPECT_TRUE(closer.Closed().isEmpty()) << closer.Closed().join("\n").toStdString();
    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    EXPECT_EQ(lib.callState.load(), StateIdle);
    EXPECT_EQ(ui.ConnectButton->styleSheet(), panel->toolOffStyle);
    EXPECT_EQ(panel->activity, 0);
    panel.reset();
    source.Stop();
    bob.process.Stop();
    liveLib = nullptr;
    appSettings = nullptr;
}

// The registrar's contact lines of one user: Call-ID and CSeq tell one REGISTER
// transaction from the next.
std::string ContactOf(const std::string& location, const std::string& user) {
    const size_t at = location.find("sip:" + user + "@");
    if (at == std::string::npos) return "";
    std::string out;
    for (const char* key : {"Call-ID:", "CSeq:"}) {
        const size_t k = location.find(key, at);
        if (k == std::string::npos) return "";
        out += location.substr(k, location.find('\n', k) - k) + " ";
    }
    return out;
}

// Code 180 (registration to be retried) from the binding: the panel disconnects and
// connects again, so the registrar sees a new registration and the panel stays on.
TEST_F(LivePanelSip, RegistrationRetryCodeRegistersAgain) {
    for (const char* tool : {"pacat", "parec"})
        if (!zt::PeerProcess::ProgramAvailable(tool)) GTEST_SKIP() << tool << " not installed";
    zt::PulseServer pulse;
    ASSERT_NO_FATAL_FAILURE(StartPulse(&pulse, "zs"));
    QSettings settings(QString::fromStdString(dir.File("live.ini")), QSettings::IniFormat);
    appSettings = &settings;
    CLiveLib lib;
    liveLib = &lib;
    AttachLinuxAudioLayers(&lib);

    QWidget main;
    auto panel = MakePanel(&main, lib, -1);
    Ui::LiveWindow& ui = *panel->form();

    StationProfile station = SipStation(HostPort());
    const QByteArray server("bob");
    SelectStation(lib, panel.get(), &station, server);

    zt::ModalCloser closer;
    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return ui.ConnectButton->styleSheet() == panel->toolOnStyle; }, 10000))
        << closer.Closed().join("\n").toStdString() << kam.Output();
    std::string first;
    ASSERT_TRUE(PumpUntil([&] { return !(first = ContactOf(Location(), "alice")).empty(); }, 5000))
        << Location();

    panel->UpdateCall("", 180);
    std::string second;
    EXPECT_TRUE(PumpUntil(
        [&] {
            second = ContactOf(Location(), "alice");
            return !second.empty() && second != first && lib.callState.load() == StateRegistered;
        },
        10000))
        << first << " / " << second << "\n"
        << Location();
    EXPECT_TRUE(ui.ConnectButton->isChecked());
    EXPECT_TRUE(PumpUntil([&] { return ui.ConnectButton->styleSheet() == panel->toolOnStyle; }, 5000));
    EXPECT_EQ(closer.Closed().join("\n").toStdString(), "");

    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    EXPECT_EQ(lib.callState.load(), StateIdle);
    panel.reset();
    liveLib = nullptr;
    appSettings = nullptr;
}

}   // namespace

namespace {

// A packet capture on lo (the test runs as root): the times at which INVITE
// datagrams to one UDP port crossed the interface.
class InviteCapture {
public:
    explicit InviteCapture(int port) : port_(port) {
        fd_ = socket(AF_PACKET, SOCK_DGRAM, htons(ETH_P_IP));
        if (fd_ < 0) return;
        sockaddr_ll at{};
        at.sll_family = AF_PACKET;
        at.sll_protocol = htons(ETH_P_IP);
        at.sll_ifindex = static_cast<int>(if_nametoindex("lo"));
        if (bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
            close(fd_);
            fd_ = -1;
            return;
        }
        thread_ = std::thread([this] { Run(); });
    }
    ~InviteCapture() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    std::vector<std::chrono::steady_clock::time_point> Times() const {
        std::lock_guard<std::mutex> g(mu_);
        return times_;
    }

private:
    void Run() {
        unsigned char buf[2048];
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) != 1) continue;
            sockaddr_ll from{};
            socklen_t fl = sizeof from;
            const ssize_t n = recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fl);
            // Loopback shows each datagram going out and coming in: count it once.
            if (n < 28 || from.sll_pkttype == PACKET_OUTGOING) continue;
            const auto* ip = reinterpret_cast<const iphdr*>(buf);
            const size_t ihl = ip->ihl * 4u;
            if (ip->protocol != IPPROTO_UDP || static_cast<size_t>(n) < ihl + 8 + 7) continue;
            const auto* udp = reinterpret_cast<const udphdr*>(buf + ihl);
            if (ntohs(udp->dest) != static_cast<uint16_t>(port_) ||
                std::memcmp(buf + ihl + 8, "INVITE ", 7) != 0)
                continue;
            std::lock_guard<std::mutex> g(mu_);
            times_.push_back(std::chrono::steady_clock::now());
        }
    }
    int port_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mu_;
    std::vector<std::chrono::steady_clock::time_point> times_;
};

// A direct SIP call to a port where nothing listens: every INVITE draws "port
// unreachable", so the panel says the address cannot be reached within a few
// seconds (not "No answer" after the 20 s countdown), and from the box on the
// INVITE is no longer sent.
TEST(LivePanelSipDirect, CallToAClosedPortSaysSoAndItsInviteEnds) {
    if (!zt::PeerProcess::ProgramAvailable("pulseaudio")) GTEST_SKIP() << "pulseaudio not installed";
    zt::PulseServer pulse;
    ASSERT_NO_FATAL_FAILURE(StartPulse(&pulse, "zu"));
    zt::TempDir dir;
    QSettings settings(QString::fromStdString(dir.File("live.ini")), QSettings::IniFormat);
    appSettings = &settings;
    CLiveLib lib;
    liveLib = &lib;
    AttachLinuxAudioLayers(&lib);
    QWidget main;
    auto panel = MakePanel(&main, lib, 2);
    Ui::LiveWindow& ui = *panel->form();

    const int closed = zt::FreeUdpPort();
    ASSERT_GT(closed, 0);
    InviteCapture capture(closed);
    ASSERT_TRUE(capture.ok());
    StationProfile station{};
    StationProfileInitDefaults(&station);
    std::snprintf(station.name, sizeof station.name, "Nobody");
    station.protocol = 34;
    station.codec = static_cast<int8_t>(CodecG722);
    station.channels = 1;
    station.sampleRate = 16000;
    const QByteArray server = "127.0.0.1:" + QByteArray::number(closed);
    std::snprintf(station.server, sizeof station.server, "%s", server.constData());
    SelectStation(lib, panel.get(), &station, server);
    ASSERT_NO_FATAL_FAILURE(ChooseDevices(lib, "zu_in.monitor", "zu_out"));

    zt::ModalCloser closer;
    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return ui.ConnectButton->styleSheet() == panel->toolOnStyle; }, 10000))
        << closer.Closed().join("\n").toStdString();
    const auto clicked = std::chrono::steady_clock::now();
    QTest::mouseClick(ui.MicButton, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return !closer.Closed().isEmpty(); }, 30000));
    const auto boxed = std::chrono::steady_clock::now();
    EXPECT_LT(boxed - clicked, 5s);
    EXPECT_TRUE(closer.Closed().first().contains("cannot be reached"))
        << closer.Closed().join("\n").toStdString();
    EXPECT_FALSE(ui.MicButton->isChecked());
    EXPECT_EQ(lib.callState.load(), StateRegistered);
    // A running INVITE transaction sends again 0.5, 1.5, 3.5 ... 31.5 s after the first:
    // after a "No answer" box at 20 s, once more within 12 s.
    Pump(12000);
    const auto times = capture.Times();
    EXPECT_GE(times.size(), 1u);
    const auto after = std::count_if(times.begin(), times.end(), [&](auto t) { return t > boxed; });
    EXPECT_EQ(after, 0) << times.size() << " INVITEs in all";
    EXPECT_EQ(closer.Closed().size(), 1) << closer.Closed().join("\n").toStdString();

    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    EXPECT_TRUE(PumpUntil([&] { return lib.callState.load() == StateIdle; }, 5000));
    panel.reset();
    liveLib = nullptr;
    appSettings = nullptr;
}

}   // namespace

namespace {

// An Icecast station connected from the panel with the microphone off: the program
// keeps the source alive past the server's source time-out (5 s) with coded silence,
// so a listener still finds the mount while the panel shows it connected; when the
// server drops the source (its admin's kill), the panel shows it off the air within
// a second, as the listeners see it gone.
TEST(LivePanelIcecast, IdleSourceOutlivesTheTimeOutAndADroppedOneGoesOffTheAir) {
    for (const char* tool : {"pulseaudio", "icecast2", "ffmpeg", "curl"})
        if (!zt::PeerProcess::ProgramAvailable(tool)) GTEST_SKIP() << tool << " not installed";
    zt::PulseServer pulse;
    ASSERT_NO_FATAL_FAILURE(StartPulse(&pulse, "zi"));
    zt::TempDir dir;
    st::Icecast server;
    ASSERT_TRUE(server.Start(dir)) << server.Log();
    QSettings settings(QString::fromStdString(dir.File("live.ini")), QSettings::IniFormat);
    appSettings = &settings;
    CLiveLib lib;
    liveLib = &lib;
    AttachLinuxAudioLayers(&lib);
    QWidget main;
    auto panel = MakePanel(&main, lib, 2);
    Ui::LiveWindow& ui = *panel->form();

    StationProfile station{};
    StationProfileInitDefaults(&station);
    std::snprintf(station.name, sizeof station.name, "Stream");
    station.protocol = ProtoIcecast;
    station.codec = static_cast<int8_t>(CodecMp2);
    station.bitrate = 128000;
    station.channels = 2;
    station.sampleRate = 48000;
    std::snprintf(station.user, sizeof station.user, "source");
    std::snprintf(station.password, sizeof station.password, "%s", st::Icecast::kSourcePassword);
    std::snprintf(station.mount, sizeof station.mount, "/live");
    const QByteArray serverText = "127.0.0.1:" + QByteArray::number(server.port());
    std::snprintf(station.server, sizeof station.server, "%s", serverText.constData());
    SelectStation(lib, panel.get(), &station, serverText);
    ASSERT_NO_FATAL_FAILURE(ChooseDevices(lib, "zi_in.monitor", "zi_out"));

    zt::ModalCloser closer;
    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return ui.ConnectButton->styleSheet() == panel->toolOnStyle; }, 10000))
        << closer.Closed().join("\n").toStdString() << server.Log();
    ASSERT_TRUE(PumpUntil([&] { return !server.MountStatus("/live").empty(); }, 5000)) << server.Status();
    // Past the source time-out with the microphone off.
    Pump(8000);
    EXPECT_FALSE(server.MountStatus("/live").empty()) << server.Status() << server.Log();
    EXPECT_TRUE(ui.ConnectButton->isChecked());
    EXPECT_EQ(lib.callState.load(), StateStreaming);
    const std::string wav = dir.File("idle.wav");
    EXPECT_TRUE(st::ListenToMount(dir, server.port(), "/live", 1.0, wav)) << server.Log();

    // The server drops the source: the panel follows within a second of polls.
    st::HttpGet(server.port(), "/admin/killsource?mount=/live",
                std::string("admin:") + st::Icecast::kAdminPassword);
    EXPECT_TRUE(PumpUntil([&] { return server.MountStatus("/live").empty(); }, 3000)) << server.Status();
    QElapsedTimer dropped;
    dropped.start();
    EXPECT_TRUE(PumpUntil([&] { return !ui.ConnectButton->isChecked(); }, 3000));
    EXPECT_LT(dropped.elapsed(), 1000);
    EXPECT_NE(ui.ConnectButton->styleSheet(), panel->toolOnStyle);
    EXPECT_EQ(lib.callState.load(), StateIdle);
    EXPECT_TRUE(closer.Closed().isEmpty()) << closer.Closed().join("\n").toStdString();

    panel.reset();
    liveLib = nullptr;
    appSettings = nullptr;
}

}   // namespace
