// The composed program at rest and at its first sound, on a private PulseAudio
// daemon: with the window shown and nothing live no repeating timer runs (the level
// meter rests) and playback wakes it; a fresh install, which has chosen no audio
// interface, plays through the PulseAudio layer and keeps its stored texts.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "binding/meters/level_meter.h"
#include "clivelib.h"
#include "composed_fixture.h"
#include "devices/layer_adapters.h"
#include "event_pump.h"
#include "live/live_window.h"
#include "mainwindow_form.h"
#include "player.h"
#include "process.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"

namespace {

using zt::Pump;
using zt::PumpUntil;

class ProgramRestTest : public zat::ComposedWindowsTest {};

// Every active QTimer that repeats, in every widget and in the binding, by its
// owner's class name.
QStringList RepeatingTimers() {
    QList<QObject*> owners;
    for (QWidget* w : QApplication::allWidgets()) owners.append(w);
    if (liveLib) owners.append(liveLib);
    QStringList found;
    for (QObject* owner : owners)
        for (QTimer* t : owner->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            if (t->isActive() && !t->isSingleShot())
                found.append(
                    QString("%1 every %2 ms").arg(owner->metaObject()->className()).arg(t->interval()));
    return found;
}

// Timer events the event loop delivers in `ms`, by receiver class.
struct TimerEvents {
    std::map<std::string, int> byClass;
    std::string Text() const {
        std::string text;
        for (const auto& [name, n] : byClass) text += name + ": " + std::to_string(n) + "\n";
        return text;
    }
};

class TimerEventFilter : public QObject {
public:
    TimerEvents seen;
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Timer) ++seen.byClass[receiver->metaObject()->className()];
        return false;
    }
};

TimerEvents CountTimerEvents(int ms) {
    TimerEventFilter filter;
    qApp->installEventFilter(&filter);
    Pump(ms);
    qApp->removeEventFilter(&filter);
    return filter.seen;
}

// A folder holding one 1.5 s tone at 48 kHz.
std::string ToneFolder(const zt::TempDir& dir) {
    const std::string music = dir.File("music");
    EXPECT_EQ(std::system(("mkdir -p '" + music + "'").c_str()), 0);
    EXPECT_EQ(std::system(("sox -n -r 48000 -c 2 -b 16 '" + music +
                           "/tone.wav' synth 1.5 sine 1000 vol 0.25 " + "2>/dev/null")
                              .c_str()),
              0);
    return music;
}

// The player from the Tools menu, its one row of `music` chosen as the play file in
// "Play - Stop"; the row pressed plays it through the live panel.
void PlayTheFile(MainWindow& window, const std::string& music, Player** player) {
    window.form()->actionSound_file_Player->trigger();
    QApplication::processEvents();
    Player* p = window.playerWindow();
    ASSERT_NE(p, nullptr);
    QTableWidgetItem* folder = p->addContainer(QString::fromStdString(music));
    ASSERT_NE(folder, nullptr);
    p->containerTable()->setCurrentItem(folder);
    p->playModeActions()[1]->trigger();
    ASSERT_TRUE(PumpUntil([&] { return p->fileTable()->rowCount() == 1; }, 3000));
    QTableWidgetItem* row = p->fileTable()->item(0, 0);
    ASSERT_NE(row, nullptr);
    p->fileTable()->setCurrentItem(row);
    QApplication::processEvents();
    emit p->fileTable()->itemPressed(row);
    *player = p;
}

bool PeersAvailable() {
    for (const char* tool : {"pulseaudio", "parec", "sox"})
        if (!zt::PeerProcess::ProgramAvailable(tool)) return false;
    return true;
}

// Idle: nothing live, so nothing drawn can change and no timer repeats; the level
// meter rests after drawing silence once, the receive worker with nothing to read.
// Playing starts an engine, which wakes both; the file's end stops the engine and
// they rest again.
TEST_F(ProgramRestTest, NoTimerRepeatsWithNothingLiveAndPlaybackWakesTheMeter) {
    if (!PeersAvailable()) GTEST_SKIP() << "pulseaudio, parec or sox not installed";
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"zr_out", 2, 48000, "Playback"}})) << pulse.Error();
    pulse.ExportToEnvironment();
    InstallLinuxAudioLayers();
    zt::TempDir dir("rest");
    const std::string music = ToneFolder(dir);

    MainWindow window;
    window.show();
    settle();
    AttachProgramServices(*liveLib);
    LiveWindow* panel = window.livePanel();
    ASSERT_NE(panel, nullptr);
    auto* meter = panel->findChild<LevelMeter*>();
    ASSERT_NE(meter, nullptr);
    ASSERT_TRUE(meter->isVisible());

    // Start-up's one-shot work done, the meter's first refresh drew the silence.
    ASSERT_TRUE(PumpUntil([&] { return RepeatingTimers().isEmpty(); }, 3000))
        << RepeatingTimers().join("\n").toStdString();
    EXPECT_FALSE(meter->refreshTimer()->isActive());
    // The binding's receive worker has no socket to read and no engine to feed.
    ASSERT_NE(liveLib->worker, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return !liveLib->worker->isRunning(); }, 1000));
    const TimerEvents idle = CountTimerEvents(1000);
    EXPECT_EQ(idle.byClass.count("QTimer"), 0u) << idle.Text();
    EXPECT_TRUE(RepeatingTimers().isEmpty()) << RepeatingTimers().join("\n").toStdString();

    Player* player = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayTheFile(window, music, &player));
    ASSERT_TRUE(liveLib->playing.load());
    ASSERT_NE(liveLib->engine.load(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return meter->refreshTimer()->isActive(); }, 1000));
    EXPECT_EQ(meter->refreshTimer()->interval(), kMeterRefreshMs);
    EXPECT_TRUE(liveLib->worker->isRunning());
    EXPECT_GT(liveLib->worker->interval.load(), 0);
    const TimerEvents playing = CountTimerEvents(300);
    EXPECT_GE(playing.byClass.count("QTimer"), 1u) << playing.Text();
    // The send meter shows the file while it plays.
    ASSERT_TRUE(PumpUntil([&] { return meter->sendGroup().lit[0] > 0; }, 2000));

    ASSERT_TRUE(PumpUntil([&] { return !player->isPlaying(); }, 8000));
    ASSERT_TRUE(PumpUntil([&] { return liveLib->engine.load() == nullptr; }, 3000));
    EXPECT_TRUE(PumpUntil([&] { return !meter->refreshTimer()->isActive(); }, 1000));
    EXPECT_EQ(meter->sendGroup().lit[0], 0) << "the rest shows silence";
    EXPECT_TRUE(PumpUntil([&] { return !liveLib->worker->isRunning(); }, 1000));
    EXPECT_TRUE(PumpUntil([&] { return RepeatingTimers().isEmpty(); }, 1000))
        << RepeatingTimers().join("\n").toStdString();
    DetachProgramServices(*liveLib);
}

// Nothing stored: the interface is "Off" with the system's default devices. That
// plays through the PulseAudio layer (the sound reaches the default sink), and the
// stored interface text stays "Off".
TEST_F(ProgramRestTest, FreshInstallPlaysThroughThePulseAudioLayerAndKeepsItsTexts) {
    if (!PeersAvailable()) GTEST_SKIP() << "pulseaudio, parec or sox not installed";
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"zf_other", 2, 48000, "Other"}, {"zf_out", 2, 48000, "Playback"}}))
        << pulse.Error();
    ASSERT_EQ(pulse.Pactl("set-default-sink zf_out"), 0);
    ASSERT_EQ(pulse.Pactl("set-default-source zf_out.monitor"), 0);
    pulse.ExportToEnvironment();
    InstallLinuxAudioLayers();
    zt::TempDir dir("fresh");
    const std::string music = ToneFolder(dir);

    MainWindow window;
    window.show();
    settle();
    AttachProgramServices(*liveLib);
    CLiveLib& lib = *liveLib;
    ASSERT_EQ(lib.audioInterface, QString(kInterfaceOff));
    ASSERT_EQ(lib.outputDevice.name, QString(kSystemDefault));

    Player* player = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayTheFile(window, music, &player));
    ASSERT_TRUE(lib.playing.load());
    EXPECT_EQ(lib.runningDriver, AudioDriverKind::Shared);
    EXPECT_TRUE(lib.layerDriver != nullptr);
    // The default sink's monitor while the file plays.
    const std::string raw = dir.File("monitor.raw");
    bool recorded = false;
    std::thread rec([&] { recorded = pulse.Record("zf_out.monitor", 2, 48000, 0.6, raw); });
    Pump(800);
    rec.join();
    ASSERT_TRUE(recorded);
    std::ifstream in(raw, std::ios::binary);
    std::vector<int16_t> s;
    for (int16_t v; in.read(reinterpret_cast<char*>(&v), 2);) s.push_back(v);
    const std::vector<float> heard = zt::FromInt16(s);
    ASSERT_GT(heard.size(), 9600u);
    EXPECT_GT(zt::GoertzelDbfs(heard.data(), heard.size() / 2, 2, 0, 48000, 1000), -30.0)
        << "the tone reaches the default sink";
    ASSERT_TRUE(PumpUntil([&] { return !player->isPlaying(); }, 8000));

    EXPECT_EQ(lib.audioInterface, QString(kInterfaceOff));
    QSettings stored(QSettings::NativeFormat, QSettings::UserScope, "Orvell", "ZENU Subscribe");
    const QString text = stored.value("Audio/Interface", kInterfaceOff).toString();
    EXPECT_EQ(text, QString(kInterfaceOff));
    DetachProgramServices(lib);
}

// The same fresh install with no sound server to reach: the layer cannot open, and Qt
// audio takes the default as it did before, without the layer's error box.
TEST_F(ProgramRestTest, FreshInstallWithoutASoundServerFallsBackToQtAudio) {
    zt::TempDir dir("noserver");
    qputenv("PULSE_SERVER", ("unix:" + dir.File("no-such-socket")).c_str());
    InstallLinuxAudioLayers();
    MainWindow window;
    window.show();
    settle();
    AttachProgramServices(*liveLib);
    CLiveLib& lib = *liveLib;
    ASSERT_EQ(lib.audioInterface, QString(kInterfaceOff));
    int errorBoxes = 0;
    QObject::connect(&lib, &CLiveLib::audioErrorBox, [&errorBoxes] { ++errorBoxes; });
    lib.StartAudioIO();
    EXPECT_TRUE(lib.defaultLayerRefused);
    EXPECT_EQ(lib.runningDriver, AudioDriverKind::Qt);
    EXPECT_EQ(lib.layerDriver, nullptr);
    EXPECT_EQ(errorBoxes, 0);
    lib.StopAudioIO();
    qunsetenv("PULSE_SERVER");
    DetachProgramServices(lib);
}

}   // namespace
