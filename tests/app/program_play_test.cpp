// The composed program playing through a private PulseAudio daemon: the player's
// rows played by the live panel and the binding the main window wires them to, the
// sound measured at the output sink's monitor.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

ZenuAudioDevice Find(const QList<ZenuAudioDevice>& list, const QString& name) {
    for (const ZenuAudioDevice& d : list)
        if (d.name == name) return d;
    return ZenuAudioDevice{};
}

class ProgramPlayTest : public zat::ComposedWindowsTest {};

// The binding's devices: the private server's capture monitor and playback sink.
void UseDevices(CLiveLib& lib, const QString& prefix) {
    const ZenuAudioDevice in =
        Find(lib.ListAudioDevices(0, kInterfaceShared, QString()), prefix + "_in.monitor");
    const ZenuAudioDevice out = Find(lib.ListAudioDevices(1, kInterfaceShared, QString()), prefix + "_out");
    ASSERT_FALSE(in.channels.isEmpty());
    ASSERT_FALSE(out.channels.isEmpty());
    lib.NewAudioIO(kInterfaceShared, in, out, 0, 0, 20);
}

// The player from the Tools menu, showing `music` in the given play mode, its one
// row chosen as the play file.
void OpenPlayer(MainWindow& window, const std::string& music, int mode, Player** player,
                QTableWidgetItem** row) {
    window.form()->actionSound_file_Player->trigger();
    Settle();
    Player* p = window.playerWindow();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isVisible());
    QTableWidgetItem* folder = p->addContainer(QString::fromStdString(music));
    ASSERT_NE(folder, nullptr);
    p->containerTable()->setCurrentItem(folder);
    p->playModeActions()[mode]->trigger();
    ASSERT_EQ(p->playMode(), mode);
    ASSERT_TRUE(PumpUntil([&] { return p->fileTable()->rowCount() == 1; }, 3000));
    QTableWidgetItem* r = p->fileTable()->item(0, 0);
    ASSERT_NE(r, nullptr);
    p->fileTable()->setCurrentItem(r);
    Settle();
    *player = p;
    *row = r;
}

// "Play - Stop": a row pressed plays through the live panel the main window wires
// the player to; the file's end (the panel's play timer through the real engine into
// a null sink) shows stopped on the player and on the panel.
TEST_F(ProgramPlayTest, PlayStopToTheFilesEndShowsStoppedOnThePlayerAndThePanel) {
    for (const char* tool : {"pulseaudio", "sox"})
        if (!zt::PeerProcess::ProgramAvailable(tool)) GTEST_SKIP() << tool << " not installed";
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"zx_in", 2, 48000, "Capture"}, {"zx_out", 2, 48000, "Playback"}}))
        << pulse.Error();
    pulse.ExportToEnvironment();
    InstallLinuxAudioLayers();
    zt::TempDir dir("playstop");
    const std::string music = dir.File("music");
    ASSERT_EQ(std::system(("mkdir -p '" + music + "'").c_str()), 0);
    ASSERT_EQ(std::system(("sox -n -r 48000 -c 2 -b 16 '" + music +
                           "/tone.wav' synth 1.5 sine 1000 vol 0.25 2>/dev/null")
                              .c_str()),
              0);
    MainWindow window;
    window.show();
    settle();
    AttachProgramServices(*liveLib);
    CLiveLib& lib = *liveLib;
    ASSERT_NO_FATAL_FAILURE(UseDevices(lib, "zx"));
    Player* player = nullptr;
    QTableWidgetItem* row = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenPlayer(window, music, 1, &player, &row));   // "Play - Stop"
    ASSERT_TRUE(lib.playFilePath.endsWith("tone.wav")) << lib.playFilePath.toStdString();
    LiveWindow* panel = window.livePanel();
    auto* panelPlay = panel->findChild<QAbstractButton*>("PlayButton");
    ASSERT_NE(panelPlay, nullptr);

    emit player->fileTable()->itemPressed(row);
    EXPECT_TRUE(lib.playing.load());
    EXPECT_TRUE(panel->activity & ActivityPlaying);
    EXPECT_EQ(panelPlay->styleSheet(), panel->mainOnStyle);   // shown playing
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->playButton()->isChecked());
    const int started = lib.play.position;
    ASSERT_TRUE(PumpUntil([&] { return !player->isPlaying(); }, 8000));
    EXPECT_GT(lib.play.position, started + 48000);   // the devices took the file
    EXPECT_FALSE(lib.playing.load());
    EXPECT_FALSE(panel->activity & ActivityPlaying);
    EXPECT_FALSE(panelPlay->isChecked());
    EXPECT_EQ(panelPlay->styleSheet(), panel->mainOffStyle);
    EXPECT_FALSE(player->playButton()->isChecked());
    DetachProgramServices(lib);
}

// "Loop - Stop": the end of each pass starts the file again from the beginning. The
// devices and the engine stay up for that restart, so the passes follow one another
// without a silence between them.
TEST_F(ProgramPlayTest, LoopStopPlaysOnePassAfterTheOtherWithoutASilence) {
    for (const char* tool : {"pulseaudio", "parec", "sox"})
        if (!zt::PeerProcess::ProgramAvailable(tool)) GTEST_SKIP() << tool << " not installed";
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"zy_in", 2, 48000, "Capture"}, {"zy_out", 2, 48000, "Playback"}}))
        << pulse.Error();
    pulse.ExportToEnvironment();
    InstallLinuxAudioLayers();

    zt::TempDir dir("loop");
    const std::string music = dir.File("music");
    ASSERT_EQ(std::system(("mkdir -p '" + music + "'").c_str()), 0);
    const double passSeconds = 0.6;
    ASSERT_EQ(std::system(("sox -n -r 48000 -c 2 -b 16 '" + music + "/pass.wav' synth " +
                           std::to_string(passSeconds) + " sine 1000 vol 0.25 2>/dev/null")
                              .c_str()),
              0);

    std::vector<float> heard;
    {
        MainWindow window;
        window.show();
        settle();
        AttachProgramServices(*liveLib);
        CLiveLib& lib = *liveLib;
        ASSERT_NO_FATAL_FAILURE(UseDevices(lib, "zy"));
        Player* player = nullptr;
        QTableWidgetItem* row = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenPlayer(window, music, 3, &player, &row));   // "Loop - Stop"
        ASSERT_TRUE(lib.playFilePath.endsWith("pass.wav")) << lib.playFilePath.toStdString();

        emit player->fileTable()->itemPressed(row);
        ASSERT_TRUE(PumpUntil([&] { return lib.playing.load(); }, 3000));
        // Four passes and more, recorded while the program runs on.
        const std::string raw = dir.File("heard.raw");
        std::thread recorder([&] { pulse.Record("zy_out.monitor", 2, 48000, 3.0, raw); });
        Pump(3600);
        recorder.join();
        EXPECT_TRUE(player->isPlaying()) << "the loop ended";
        emit player->fileTable()->itemPressed(row);   // stop
        EXPECT_TRUE(PumpUntil([&] { return !lib.playing.load(); }, 3000));
        DetachProgramServices(lib);

        std::ifstream file(raw, std::ios::binary);
        std::vector<int16_t> s;
        int16_t v;
        while (file.read(reinterpret_cast<char*>(&v), 2)) s.push_back(v);
        heard = zt::FromInt16(s);
    }
    const size_t frames = heard.size() / 2;
    ASSERT_GT(frames, size_t(48000 * 2.5));
    const std::vector<zt::Gap> gaps = zt::FindGaps(heard.data(), frames, 2, -1, 48000, -50.0, 20.0);
    // Leading and trailing silence are the recording's edges, not the loop's.
    std::vector<zt::Gap> inner;
    for (const zt::Gap& g : gaps)
        if (g.start > 0 && g.start + g.frames < frames) inner.push_back(g);
    double longest = 0;
    for (const zt::Gap& g : inner) longest = std::max(longest, g.LengthMs(48000));
    const double heardTone = zt::GoertzelDbfs(heard.data(), frames, 2, 0, 48000, 1000.0);
    EXPECT_GT(heardTone, -30.0) << "the passes were not heard";
    // Between the end and the new start run the play tick (50 ms) and the live
    // panel's and the player's display changes: 0.40-0.46 s in the sanitizer build
    // on a loaded machine. Opening the devices and the engine again took 2.2 s.
    EXPECT_LT(longest, 1000.0) << inner.size() << " silences between the passes";
    EXPECT_GE(inner.size(), size_t(2)) << "fewer passes than the recording holds";
}

}   // namespace
