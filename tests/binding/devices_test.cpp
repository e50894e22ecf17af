// Audio devices against a private PulseAudio daemon with null sinks: the Qt device
// list, real sound from the engine through Qt audio into a sink (recorded from its
// monitor with parec), capture from a monitor into the send meters, the failure
// text, and the device notifications in the GUI thread.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "build_paths.h"
#include "clivelib.h"
#include "timer_thread.h"
#include "ports.h"
#include "engine_tone.h"
#include "sound_test_util.h"
#include "devices/pulse_notify.h"
#include "engine_setup.h"
#include "process.h"
#include "station_heard.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"

// Qt's PulseAudio plugin keeps a subscription operation it never frees once its
// server has gone; that is Qt's, not ours. libpulse has no frame pointers, so the
// stack that names the plugin needs the slow unwinder.
extern "C" const char* __lsan_default_suppressions() { return "leak:libqtmedia_pulse.so\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
// Qt 5 ends a QThread through its own futex-based mutex, which ThreadSanitizer does
// not see, so freeing a joined TimerThread reads as a race.
extern "C" const char* __tsan_default_suppressions() { return "race:TimerThread::~TimerThread\n"; }

namespace {

std::unique_ptr<zt::PulseServer> gPulse;

class PulseDevices : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gPulse = std::make_unique<zt::PulseServer>();
        ASSERT_TRUE(gPulse->Start({{"zn_a", 2, 48000, "Zenu_A"}, {"zn_b", 2, 48000, "Zenu_B"}}))
            << gPulse->Error();
        // Qt's PulseAudio back end connects once, at first use, to this daemon.
        gPulse->ExportToEnvironment();
    }
    static void TearDownTestSuite() { gPulse.reset(); }
};

using zbt::Pump;
using zbt::ReadRawS16;

ZenuAudioDevice Named(const QString& name) {
    ZenuAudioDevice d = ZenuAudioDevice::Default();
    d.name = name;
    return d;
}

TEST_F(PulseDevices, QtListHoldsSinksAndMonitorsWithSystemDefaultLast) {
    CLiveLib lib;
    for (int mode : {0, 1}) {
        const QList<ZenuAudioDevice> list = lib.ListAudioDevices(mode, kInterfaceQt, QString());
        ASSERT_FALSE(list.isEmpty());
        EXPECT_EQ(list.last().name, QString(kSystemDefault));
        EXPECT_FALSE(list.last().info.isNull());
        QStringList names;
        for (int i = 0; i + 1 < list.size(); ++i) {
            names << list[i].name;
            EXPECT_FALSE(list[i].info.supportedSampleRates().isEmpty()) << list[i].name.toStdString();
            ASSERT_EQ(list[i].channels.size(), 2);
            EXPECT_EQ(list[i].channels[0].name, QString("L"));
            EXPECT_EQ(list[i].channels[1].index, 1);
        }
        EXPECT_EQ(names.removeDuplicates(), 0);
        if (mode == 1) {
            EXPECT_TRUE(names.contains("zn_a")) << names.join(",").toStdString();
            EXPECT_TRUE(names.contains("zn_b"));
        } else {
            EXPECT_TRUE(names.contains("zn_a.monitor")) << names.join(",").toStdString();
            EXPECT_TRUE(names.contains("zn_b.monitor"));
        }
        // What Qt lists besides: the pseudo-devices without rates are gone.
        for (const QAudioDeviceInfo& d :
             QAudioDeviceInfo::availableDevices(mode == 0 ? QAudio::AudioInput : QAudio::AudioOutput))
            if (d.supportedSampleRates().isEmpty()) { EXPECT_FALSE(names.contains(d.deviceName())); }
    }
    // The layers are not built in here: their listings are empty.
    EXPECT_TRUE(lib.ListAudioDevices(1, kInterfaceShared, QString()).isEmpty());
    EXPECT_TRUE(lib.ListAudioDevices(0, kInterfaceAsio, QString()).isEmpty());
}

// The engine's local tone (DTMF key 1: 697 Hz + 1209 Hz) played through Qt audio
// arrives in the sink's monitor at the level the engine produced.
TEST_F(PulseDevices, EngineToneThroughQtAudioReachesTheSinkMonitor) {
    double engineDb = 0, engineHighDb = 0;
    ASSERT_NO_FATAL_FAILURE(zbt::EngineToneLevels(&engineDb, &engineHighDb));
    CLiveLib lib;
    zbt::SetupL16Station(lib);
    lib.NewAudioIO(kInterfaceQt, Named("zn_a.monitor"), Named("zn_a"), 0, 0, 0);
    // The devices are asked (opened) only when the engine starts.
    EXPECT_TRUE(lib.outputDevice.info.isNull());
    ASSERT_EQ(lib.StartEngine(0), 0);
    EXPECT_FALSE(lib.outputDevice.info.isNull());
    EXPECT_EQ(lib.outputDevice.info.deviceName(), QString("zn_a"));
    EXPECT_EQ(lib.settings.outputRate, 48000);
    QString error;
    ASSERT_TRUE(lib.StartAudio(error, 0)) << error.toStdString();
    EXPECT_EQ(lib.StartAudioIO(), 0);   // already running: nothing more
    Pump(300);
    zt::TempDir dir("qtone");
    const std::string raw = dir.path() + "/monitor.raw";
    LivelibEngine* e = lib.engine.load();
    // The tone starts once the monitor is recording: an idle null sink takes up
    // a new stream only after its current (long) block, so a tone sent at once
    // could be half over before the recording begins.
    const bool recorded = zbt::RecordWhilePumping(*gPulse, "zn_a.monitor", 2, 48000, 4.0, raw,
                                                  [&] { LivelibSendDtmf(&e, 1, 4000); });
    lib.StopAudioIO();
    lib.StopEngine();
    ASSERT_TRUE(recorded);
    const std::vector<float> x = ReadRawS16(raw);
    const size_t frames = x.size() / 2;
    // Measured where the engine's own level was: 0.7 s to 2.1 s into the tone.
    const std::optional<size_t> onset = zt::FirstOnset(x.data(), frames, 2, 0, engineDb - 20);
    ASSERT_TRUE(onset.has_value());
    ASSERT_LE(*onset + 33600 + 67200, frames) << "tone began " << *onset << " frames into the recording";
    const float* mid = x.data() + 2 * (*onset + 33600);
    const size_t n = 67200;
    for (int ch : {0, 1}) {
        EXPECT_NEAR(zt::GoertzelDbfs(mid, n, 2, ch, 48000, 697), engineDb, 1.0) << ch;
        EXPECT_NEAR(zt::GoertzelDbfs(mid, n, 2, ch, 48000, 1209), engineHighDb, 1.0) << ch;
        EXPECT_LT(zt::GoertzelDbfs(mid, n, 2, ch, 48000, 1000), engineDb - 30) << ch;
    }
    EXPECT_EQ(lib.audioInput, nullptr);
    EXPECT_FALSE(lib.audioRunning.load());
}

// Qt audio runs on its own device thread: a GUI thread held for 200 ms (longer than
// the 107 ms playback buffer), twice during the tone, leaves no gap in the sink.
TEST_F(PulseDevices, ABlockedGuiThreadLeavesNoGapInQtAudio) {
    double engineDb = 0, engineHighDb = 0;
    ASSERT_NO_FATAL_FAILURE(zbt::EngineToneLevels(&engineDb, &engineHighDb));
    CLiveLib lib;
    zbt::SetupL16Station(lib);
    lib.NewAudioIO(kInterfaceQt, Named("zn_b.monitor"), Named("zn_b"), 0, 0, 0);
    ASSERT_EQ(lib.StartEngine(0), 0);
    QString error;
    ASSERT_TRUE(lib.StartAudio(error, 0)) << error.toStdString();
    Pump(300);
    zt::TempDir dir("qblock");
    const std::string raw = dir.path() + "/monitor.raw";
    LivelibEngine* e = lib.engine.load();
    int blocked = 0;
    const auto holdGui = [&blocked] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ++blocked;
    };
    const bool recorded = zbt::RecordWhilePumping(*gPulse, "zn_b.monitor", 2, 48000, 4.0, raw, [&] {
        LivelibSendDtmf(&e, 1, 4000);
        QTimer::singleShot(900, holdGui);
        QTimer::singleShot(1700, holdGui);
    });
    lib.StopAudioIO();
    lib.StopEngine();
    ASSERT_TRUE(recorded);
    EXPECT_EQ(blocked, 2);
    const std::vector<float> x = ReadRawS16(raw);
    const size_t frames = x.size() / 2;
    const std::optional<size_t> onset = zt::FirstOnset(x.data(), frames, 2, 0, engineDb - 20);
    ASSERT_TRUE(onset.has_value());
    // Both holds fall inside the 3 s after the onset.
    const size_t span = 3 * 48000;
    ASSERT_LE(*onset + span, frames) << "tone began " << *onset << " frames into the recording";
    for (int ch : {0, 1}) {
        const std::vector<zt::Gap> gaps =
            zt::FindGaps(x.data() + 2 * *onset, span, 2, ch, 48000, engineDb - 20, 2.0);
        EXPECT_TRUE(gaps.empty()) << gaps.size() << " gaps, the first " << gaps.front().LengthMs(48000)
                                  << " ms at " << gaps.front().StartMs(48000) << " ms on channel " << ch;
    }
}

// The file player through Qt audio: a sox-made WAV loaded and played by the binding
// arrives in the sink's monitor at its frequency and level, whole (no gap) and for
// the file's duration; the play timer sees its end. A 44.1 kHz file goes through
// the engine's rate conversion to the 48 kHz device.
TEST_F(PulseDevices, FilePlayerThroughQtAudioReachesTheSinkMonitor) {
    if (!zt::PeerProcess::ProgramAvailable("sox")) GTEST_SKIP() << "sox not installed";
    struct Case {
        int fileRate;
        double freq;
        double seconds;
    };
    const Case cases[] = {{48000, 1000.0, 2.5}, {44100, 440.0, 2.0}};
    // One audio start for both files, as a user plays one file after another.
    CLiveLib lib;
    zbt::SetupL16Station(lib);
    lib.NewAudioIO(kInterfaceQt, Named("zn_a.monitor"), Named("zn_a"), 0, 0, 0);
    ASSERT_EQ(lib.StartEngine(0), 0);
    QString error;
    ASSERT_TRUE(lib.StartAudio(error, 0)) << error.toStdString();
    struct Stop {
        CLiveLib& lib;
        ~Stop() {
            lib.StartStopPlay(-2, false);
            lib.StopAudioIO();
            lib.StopEngine();
        }
    } stopLast{lib};
    zt::TempDir dir("qplay");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileRate);
        const std::string wav = dir.File("tone" + std::to_string(c.fileRate) + ".wav");
        // vol 0.25: a -12 dBFS sine.
        const std::string made = zt::ShellOutput("sox -n -r " + std::to_string(c.fileRate) + " -c 2 -b 16 '" +
                                                 wav + "' synth " + std::to_string(c.seconds) + " sine " +
                                                 std::to_string(int(c.freq)) + " vol 0.25 2>&1");
        zt::AudioData file;
        ASSERT_TRUE(zt::ReadAudioFile(wav, &file)) << made;
        ASSERT_EQ(file.rate, c.fileRate);
        const double fileDb = zt::GoertzelDbfs(file.samples.data(), file.frames, 2, 0, c.fileRate, c.freq);
        ASSERT_NEAR(fileDb, -12.0, 0.2);

        ASSERT_EQ(lib.LoadPlayFile(QString::fromStdString(wav)), 0);
        ASSERT_EQ(lib.playItems.size(), 1u);
        EXPECT_EQ(lib.playItems[0].sampleRate, c.fileRate);
        Pump(300);
        // The live panel's play timer thread: every 50 ms until the player runs dry.
        std::atomic<bool> ended{false};
        TimerThread tick;
        QObject::connect(
            &tick, &TimerThread::timeout, &tick,
            [&] {
                if (lib.playing.load() && !ended.load()) ended.store(!lib.myplayTimer());
            },
            Qt::DirectConnection);
        tick.start(50);
        int started = -1;
        const std::string raw = dir.File("monitor" + std::to_string(c.fileRate) + ".raw");
        const bool recorded = zbt::RecordWhilePumping(*gPulse, "zn_a.monitor", 2, 48000, c.seconds + 2.0, raw,
                                                      [&] { started = lib.StartStopPlay(-1, false); });
        tick.stop();
        tick.wait();
        EXPECT_TRUE(ended.load());
        if (ended.load()) lib.myplayFileEnd();
        EXPECT_EQ(lib.StartStopPlay(-2, false), 0);
        ASSERT_TRUE(recorded);
        ASSERT_EQ(started, 0);

        const std::vector<float> x = ReadRawS16(raw);
        const size_t frames = x.size() / 2;
        const std::optional<size_t> first = zt::FirstOnset(x.data(), frames, 2, 0, -40.0);
        ASSERT_TRUE(first.has_value());
        size_t last = frames;
        while (last > *first && std::fabs(x[2 * (last - 1)]) < 0.01f) --last;
        ASSERT_LT(last, frames) << "the file was still playing when the recording ended";
        const size_t span = last - *first;
        EXPECT_NEAR(double(span) / 48000.0, c.seconds, 0.05);
        // Between 50 ms after the start and 50 ms before the end.
        const float* mid = x.data() + 2 * (*first + 2400);
        const size_t n = span - 4800;
        for (int ch : {0, 1}) {
            EXPECT_NEAR(zt::DominantFrequency(mid, n, 2, ch, 48000), c.freq, 1.0) << ch;
            EXPECT_NEAR(zt::GoertzelDbfs(mid, n, 2, ch, 48000, c.freq), fileDb, 1.0) << ch;
            const std::vector<zt::Gap> gaps = zt::FindGaps(mid, n, 2, ch, 48000, fileDb - 20, 2.0);
            EXPECT_TRUE(gaps.empty()) << gaps.size() << " gaps, the first " << gaps.front().LengthMs(48000)
                                      << " ms at " << gaps.front().StartMs(48000) << " ms on channel " << ch;
        }
    }
}

// A tone played into a sink with pacat, captured from its monitor through Qt audio,
// drives the engine's send meters while live.
TEST_F(PulseDevices, CaptureFromAMonitorDrivesTheSendMeters) {
    CLiveLib lib;
    zbt::SetupL16Station(lib);
    lib.NewAudioIO(kInterfaceQt, Named("zn_b.monitor"), Named("zn_b"), 0, 0, 0);
    ASSERT_EQ(lib.StartEngine(0), 0);
    EXPECT_EQ(lib.inputDevice.info.deviceName(), QString("zn_b.monitor"));
    zt::TempDir dir("qcap");
    const std::string wav = dir.path() + "/tone.wav";
    ASSERT_TRUE(zt::WriteWav(wav, zt::Tone(48000, 2, 4.0, 1000, -6), 48000, 2, 16));
    zt::PeerProcess pacat;
    ASSERT_TRUE(pacat.Start({"pacat", "--playback", "-d", "zn_b", "--file-format=wav", wav}, dir.path(),
                            gPulse->Env()));
    QString error;
    ASSERT_TRUE(lib.StartAudio(error, 0)) << error.toStdString();
    LivelibEngine* e = lib.engine.load();
    // Microphone off first: the engine receives zeros.
    Pump(1200);
    int quietPeaks[8] = {0}, quietLevels[8] = {0};
    LivelibGetSendLevels(&e, quietPeaks, quietLevels, 0);
    lib.live.store(true);
    Pump(1200);
    int peaks[8] = {0}, levels[8] = {0};
    LivelibGetSendLevels(&e, peaks, levels, 0);
    lib.live.store(false);
    lib.StopAudioIO();
    lib.StopEngine();
    pacat.Stop();
    EXPECT_EQ(quietLevels[0], kLevelStepSilence);
    // A -6 dBFS tone: 12 steps of 0.5 dB below full scale.
    EXPECT_NEAR(levels[0], 12, 2);
    EXPECT_NEAR(levels[1], 12, 2);
}

// A plain RTP call to a second engine in another process, this side's sound through
// Qt audio: pacat's 1 kHz tone captured from a monitor is heard there; the far
// station's 700 Hz tone plays here into a sink and is recorded from its monitor.
TEST_F(PulseDevices, QtAudioCarriesACallWithASecondEngineBothWays) {
    using namespace std::chrono_literals;
    zt::TempDir dir("qcall");
    const int port = zt::FreeUdpPortPair();
    ASSERT_GT(port, 0);
    const std::string nearAddress = "127.0.0.2", farAddress = "127.0.0.3";
    zt::PeerProcess far;
    ASSERT_TRUE(far.Start({zt::paths::kCallStation, "32", nearAddress + ":" + std::to_string(port), "", "",
                           "--bind=" + farAddress, "--live", "--tone=700", "--listen=1000"},
                          dir.path()))
        << far.Error();
    ASSERT_TRUE(far.WaitForLine("state 10", 10s)) << far.Output();
    const std::string wav = dir.path() + "/tone.wav";
    ASSERT_TRUE(zt::WriteWav(wav, zt::Tone(48000, 2, 30.0, 1000, -12), 48000, 2, 16));
    zt::PeerProcess pacat;
    ASSERT_TRUE(pacat.Start({"pacat", "--playback", "-d", "zn_b", "--file-format=wav", wav}, dir.path(),
                            gPulse->Env()));

    CLiveLib lib;
    liveLib = &lib;   // the engine's send callback reaches the lib through it
    struct Unset {
        ~Unset() { liveLib = nullptr; }
    } unsetFirst;
    zbt::SetupL16Station(lib);
    const std::string server = farAddress + ":" + std::to_string(port);
    std::snprintf(lib.profile.server, sizeof lib.profile.server, "%s", server.c_str());
    lib.settings.server = lib.profile.server;
    lib.bindAddressIPv4 = QHostAddress(QString::fromStdString(nearAddress));
    lib.NewAudioIO(kInterfaceQt, Named("zn_b.monitor"), Named("zn_a"), 0, 0, 0);
    lib.SetPollInterval(100);
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    ASSERT_EQ(lib.MicOnOff(true).toStdString(), "");
    EXPECT_TRUE(lib.audioRunning.load());
    EXPECT_EQ(lib.runningDriver, AudioDriverKind::Qt);
    QElapsedTimer t;
    t.start();
    // The value that ends the wait is the one checked: a later line may already
    // measure a second with a slip in it.
    double there = -200.0;
    while (t.elapsed() < 30000 && (there = zt::LastHeard(far)) < -30.0) {
        lib.PollEngine();
        Pump(100);
    }
    const std::string raw = dir.path() + "/zn_a.raw";
    const bool recorded = zbt::RecordWhilePumping(*gPulse, "zn_a.monitor", 2, 48000, 3.0, raw, [] {});
    lib.Connect(false);
    lib.StopAudioIO();
    lib.StopEngine();
    far.Stop();
    pacat.Stop();
    // The station process measures 1 s coherently, which the receiver's slips read
    // several dB low on a busy machine (-21 to -27 for the -12 dBFS tone); the level
    // here is measured in windows below.
    EXPECT_GT(there, -30.0) << far.Output();
    ASSERT_TRUE(recorded);
    const std::vector<float> x = ReadRawS16(raw);
    const size_t frames = x.size() / 2;
    ASSERT_GT(frames, 96000u);
    // 100 ms windows: the receiver's jitter buffer slips a sample now and then,
    // which a coherent measure over seconds reads as a loss.
    const std::vector<double> levels = zt::WindowLevelsDbfs(x.data(), frames, 2, 0, 48000, 700.0);
    EXPECT_NEAR(levels[levels.size() / 2], -12.0, 1.5);
    EXPECT_GT(levels[levels.size() / 4], -14.0);
}

TEST_F(PulseDevices, FailureToOpenNamesBothDevices) {
    struct Case {
        const char* interfaceText;
        QString input, output;
    };
    // JACK and PulseAudio/ALSA layers are not built into this program, so their start fails.
    const Case cases[] = {{kInterfaceAsio, "jack-in", "jack-out"},
                          {kInterfaceShared, "zn_b.monitor", "zn_b"}};
    for (const Case& c : cases) {
        CLiveLib lib;
        zbt::SetupL16Station(lib);
        lib.NewAudioIO(c.interfaceText, Named(c.input), Named(c.output), 0, 0, 0);
        ASSERT_EQ(lib.StartEngine(0), 0);
        QString error;
        EXPECT_FALSE(lib.StartAudio(error, 0));
        EXPECT_TRUE(error.contains("Input: " + c.input)) << error.toStdString();
        EXPECT_TRUE(error.contains("Output: " + c.output)) << error.toStdString();
        EXPECT_FALSE(lib.audioRunning.load());
        EXPECT_EQ(lib.engine.load(), nullptr);   // a failed start leaves no engine running
    }
}

TEST_F(PulseDevices, NotificationsArriveInTheGuiThread) {
    AudioDeviceNotifications notes;
    ASSERT_TRUE(notes.Connected());
    QObject receiver;
    struct Seen {
        QString id, name;
        int state;
        bool guiThread;
    };
    std::vector<Seen> changes;
    std::vector<std::pair<QString, QString>> defaults;
    QObject::connect(&notes, &AudioDeviceNotifications::DeviceChanged, &receiver,
                     [&](QString id, QString name, int state) {
                         changes.push_back({id, name, state, QThread::currentThread() == qApp->thread()});
                     });
    QObject::connect(&notes, &AudioDeviceNotifications::DefaultDeviceChanged, &receiver,
                     [&](QString flow, QString role) {
                         EXPECT_EQ(QThread::currentThread(), qApp->thread());
                         defaults.emplace_back(flow, role);
                     });
    std::string module;
    ASSERT_EQ(gPulse->Pactl(
                  "load-module module-null-sink sink_name=zn_new sink_properties=device.description=Zenu_New",
                  &module),
              0);
    while (!module.empty() && (module.back() == '\n')) module.pop_back();
    auto waitFor = [&](auto done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000) Pump(20);
    };
    waitFor([&] { return changes.size() >= 2; });   // the sink and its monitor
    ASSERT_GE(changes.size(), 2u);
    for (const Seen& s : changes) {
        EXPECT_EQ(s.state, 1);
        EXPECT_TRUE(s.guiThread);
        EXPECT_TRUE(s.id.startsWith("zn_new")) << s.id.toStdString();
    }
    const bool sinkNamed = std::any_of(changes.begin(), changes.end(), [](const Seen& s) {
        return s.id == QString("zn_new") && s.name == QString("Zenu_New");
    });
    EXPECT_TRUE(sinkNamed);
    changes.clear();
    ASSERT_EQ(gPulse->Pactl("set-default-sink zn_b"), 0);
    waitFor([&] { return !defaults.empty(); });
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults[0].first, QString("eRender"));
    EXPECT_EQ(defaults[0].second, QString("eConsole"));
    ASSERT_EQ(gPulse->Pactl("unload-module " + module), 0);
    waitFor([&] { return changes.size() >= 2; });
    ASSERT_GE(changes.size(), 2u);
    for (const Seen& s : changes) {
        EXPECT_EQ(s.state, 4);
        EXPECT_TRUE(s.guiThread);
        EXPECT_TRUE(s.id.startsWith("zn_new"));   // from the names kept in advance
    }
    ASSERT_EQ(gPulse->Pactl("set-default-sink zn_a"), 0);
}

// The server restarted under the client (killed, started again at its address):
// a device loaded afterwards, and its removal, are still reported.
TEST(PulseRestart, NotificationsFollowARestartedServer) {
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"zr_a", 2, 48000, ""}})) << pulse.Error();
    const char* before = getenv("PULSE_SERVER");
    const std::string previous = before ? before : "";
    pulse.ExportToEnvironment();
    AudioDeviceNotifications notes;
    ASSERT_TRUE(notes.Connected());
    QObject receiver;
    std::vector<std::pair<QString, int>> changes;
    QObject::connect(&notes, &AudioDeviceNotifications::DeviceChanged, &receiver,
                     [&](QString id, QString, int state) { changes.emplace_back(id, state); });
    const auto waitFor = [&](const QString& id, int state, int ms) {
        QElapsedTimer t;
        t.start();
        const auto seen = [&] {
            return std::any_of(changes.begin(), changes.end(), [&](const std::pair<QString, int>& c) {
                return c.first == id && c.second == state;
            });
        };
        while (!seen() && t.elapsed() < ms) Pump(20);
        return seen();
    };
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(pulse.Restart()) << pulse.Error();
        // The client finds the server again on its own, a moment after it is back:
        // a sink loaded before that is not seen, so it is loaded again until one is.
        QElapsedTimer t;
        t.start();
        std::string module;
        bool arrived = false;
        while (!arrived && t.elapsed() < 8000) {
            ASSERT_EQ(pulse.Pactl("load-module module-null-sink sink_name=zr_new", &module), 0);
            module = module.substr(0, module.find_first_of("\r\n"));
            arrived = waitFor("zr_new", 1, 1000);
            if (!arrived) { ASSERT_EQ(pulse.Pactl("unload-module " + module), 0); }
        }
        ASSERT_TRUE(arrived) << "round " << round;
        changes.clear();
        ASSERT_EQ(pulse.Pactl("unload-module " + module), 0);
        EXPECT_TRUE(waitFor("zr_new", 4, 5000)) << "round " << round;
        changes.clear();
    }
    if (previous.empty()) unsetenv("PULSE_SERVER");
    else setenv("PULSE_SERVER", previous.c_str(), 1);
}

TEST(DeviceNotificationTexts, FlowAndRoleTable) {
    const std::pair<int, const char*> flows[] = {{0, "eRender"}, {1, "eCapture"}, {2, "eAll"}, {5, "?????"}};
    const std::pair<int, const char*> roles[] = {
        {0, "eConsole"}, {1, "eMultimedia"}, {2, "eCommunications"}, {-1, "?????"}};
    for (const auto& f : flows) EXPECT_EQ(AudioDeviceNotifications::FlowText(f.first), QString(f.second));
    for (const auto& r : roles) EXPECT_EQ(AudioDeviceNotifications::RoleText(r.first), QString(r.second));
}

}   // namespace
