// The editor's transport through the real engine: a private PulseAudio server
// with a null sink, the engine binding's play file, and a stand-in for the live
// panel's three answers (load, play at ms, stop). What reaches the sink is
// recorded by parec; the play position moves the editor's cursor.
#include <QTimer>

#include <gtest/gtest.h>

#include "clivelib.h"
#include "devices/layer_adapters.h"
#include "editor_fixture.h"
#include "editor_live.h"
#include "media_install.h"
#include "sound_servers.h"
#include "sound_test_util.h"
#include "binding_station.h"
#include "tone.h"

namespace {

using zbt::Pump;

using zbt::FindDevice;

class EditorPlayback : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pulse = std::make_unique<zt::PulseServer>();
        zbt::StartPulseForLayers(pulse.get(), {{"ze_out", 2, 48000, "Out"}});
    }
    static void TearDownTestSuite() { pulse.reset(); }

    void SetUp() override {
        liveLib = &lib;
        AttachLinuxAudioLayers(&lib);
        InstallMediaServices(lib.media);
        zbt::SetupL16Station(lib);
        const ZenuAudioDevice in =
            FindDevice(lib.ListAudioDevices(0, kInterfaceShared, QString()), "ze_out.monitor");
        const ZenuAudioDevice out =
            FindDevice(lib.ListAudioDevices(1, kInterfaceShared, QString()), "ze_out");
        ASSERT_FALSE(out.channels.isEmpty());
        lib.NewAudioIO(kInterfaceShared, in, out, 0, 0, 20);
        editor.reload = false;
        ConnectEditorToLiveLib(*editor.core, lib);
        // The live panel's part: load the play file, play from ms, stop; its play timer.
        QObject::connect(editor.core.get(), &EditorCore::NewPlayFile, &lib,
                         [this](const QString& p) { lib.LoadPlayFile(p); });
        QObject::connect(editor.core.get(), &EditorCore::EditPlay, &lib,
                         [this](qint64 ms) { lib.StartStopPlay(int(ms), true); });
        QObject::connect(editor.core.get(), &EditorCore::EditStop, &lib,
                         [this] { lib.StartStopPlay(-2, false); });
        QObject::connect(&playTimer, &QTimer::timeout, &lib, [this] {
            if (lib.playing.load()) lib.myplayTimer();
        });
        playTimer.start(50);
    }
    void TearDown() override {
        playTimer.stop();
        lib.StartStopPlay(-2, false);
        lib.StopAudioIO();
        lib.StopEngine();
        liveLib = nullptr;
    }

    static std::unique_ptr<zt::PulseServer> pulse;
    zt::TempDir dir;
    CLiveLib lib;
    edt::Editor editor{dir.File("work")};
    QTimer playTimer;
};
std::unique_ptr<zt::PulseServer> EditorPlayback::pulse;

TEST_F(EditorPlayback, PlaysFromTheCursorIntoTheSinkAndFollows) {
    const std::string file = dir.File("tone.wav");
    ASSERT_TRUE(zt::WriteWav(file, zt::Tone(48000, 2, 10.0, 1000.0, -12.0), 48000, 2, 16));
    // The binding loads the file and hands it to the editor.
    ASSERT_EQ(lib.LoadPlayFile(QString::fromStdString(file)), 0);
    ASSERT_NE(editor.core->currentItem(), nullptr);
    EXPECT_EQ(editor.view->total, 500);
    editor.view->cursor = 100;   // 2 s
    const std::string raw = dir.File("heard.raw");
    ASSERT_TRUE(zbt::RecordWhilePumping(*pulse, "ze_out.monitor", 2, 48000, 1.5, raw,
                                        [&] { editor.core->on_Play_pressed(); }));
    EXPECT_TRUE(lib.playing.load());
    EXPECT_TRUE(editor.core->playing);
    const std::vector<float> heard = zbt::ReadRawS16(raw);
    const size_t frames = heard.size() / 2;
    ASSERT_GT(frames, 48000u / 2);
    const float* tail = heard.data() + 2 * (frames / 2);
    EXPECT_NEAR(zt::DominantFrequency(tail, frames / 2, 2, 0, 48000), 1000.0, 2.0);
    EXPECT_NEAR(zt::RmsDbfs(tail, frames / 2, 2, 0), -12.0, 1.5);   // the file's level, unchanged
    // The play position came back and moved the cursor past the start (generous: a loaded machine).
    EXPECT_GT(editor.view->cursor, 100 + 10);
    EXPECT_LT(editor.view->cursor, 500);
    const int reached = editor.view->cursor;
    editor.core->on_Stop_pressed();
    EXPECT_FALSE(lib.playing.load());
    EXPECT_FALSE(editor.core->playing);
    Pump(300);   // positions still queued are ignored once stopped
    EXPECT_EQ(editor.view->cursor, reached);
    // Stop again: back to where the play-back began.
    editor.core->on_Stop_pressed();
    EXPECT_EQ(editor.view->cursor, 100);
}

// An edit reloads through the binding: the play file is the edited file, and the
// level slider's preview reaches the binding's player gain.
TEST_F(EditorPlayback, EditReloadsThroughTheBinding) {
    const std::string file = dir.File("take.wav");
    edt::WritePattern(file, 4 * 48000, 2, 48000);
    ASSERT_EQ(lib.LoadPlayFile(QString::fromStdString(file)), 0);
    ASSERT_NE(editor.core->currentItem(), nullptr);
    editor.slider->setValue(-6);
    EXPECT_FALSE(lib.solo);
    EXPECT_EQ(lib.playLevelDb, -6.0);
    editor.core->resetAdjustLevel();
    editor.Select(0, 48000);
    editor.core->on_DelAction();
    ASSERT_EQ(lib.playItems.size(), 1u);
    EXPECT_EQ(lib.playItems[0].totalSamples, 3 * 48000);
    EXPECT_EQ(editor.item().totalSamples, 3 * 48000);
    EXPECT_EQ(editor.core->undoStack.count(), 2);
    EXPECT_EQ(lib.playLevelDb, 0.0);
}

}   // namespace
