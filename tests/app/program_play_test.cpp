// The composed program playing through a private PulseAudio daemon: the player's
// rows played by the live panel and the binding the main window wires them to, the
// sound measured at the output sink's monitor.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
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
#include "mainwindow_form.h"
#include "player.h"
#include "process.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"

namespace {

void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

template <typename Done>
bool PumpUntil(Done done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        Pump(5);
    }
    return true;
}

ZenuAudioDevice Find(const QList<ZenuAudioDevice>& list, const QString& name) {
    for (const ZenuAudioDevice& d : list)
        if (d.name == name) return d;
    return ZenuAudioDevice{};
}

class ProgramPlayTest : public zat::ComposedWindowsTest {};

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
        const ZenuAudioDevice in =
            Find(lib.ListAudioDevices(0, kInterfaceShared, QString()), "zy_in.monitor");
        const ZenuAudioDevice out = Find(lib.ListAudioDevices(1, kInterfaceShared, QString()), "zy_out");
        ASSERT_FALSE(in.channels.isEmpty());
        ASSERT_FALSE(out.channels.isEmpty());
        lib.NewAudioIO(kInterfaceShared, in, out, 0, 0, 20);

        window.form()->actionSound_file_Player->trigger();
        settle();
        Player* player = window.playerWindow();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->isVisible());
        QTableWidgetItem* folder = player->addContainer(QString::fromStdString(music));
        ASSERT_NE(folder, nullptr);
        player->containerTable()->setCurrentItem(folder);
        player->playModeActions()[3]->trigger();   // "Loop - Stop"
        ASSERT_EQ(player->playMode(), 3);
        ASSERT_TRUE(PumpUntil([&] { return player->fileTable()->rowCount() == 1; }, 3000));
        QTableWidgetItem* row = player->fileTable()->item(0, 0);
        ASSERT_NE(row, nullptr);
        player->fileTable()->setCurrentItem(row);
        settle();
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
