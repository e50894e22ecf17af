// A row played through the player into a plain-RTP stream: the real binding and
// engine behind a private PulseAudio server, a stand-in for the live panel that does
// what the live panel does with the player's requests (the RTP stream is measured,
// not the windows; the composed program's play-back is in tests/app), and ffmpeg as
// the second program that receives the stream. The tone it hears is measured.
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "clivelib.h"
#include "devices/layer_adapters.h"
#include "files/render.h"
#include "render_probe.h"
#include "sender_drops.h"
#include "media_install.h"
#include "player_fixture.h"
#include "ports.h"
#include "process.h"
#include "sound_servers.h"
#include "sound_test_util.h"
#include "tone.h"

namespace {

using namespace std::chrono_literals;

constexpr double kToneDbfs = -12.0;

using zbt::FindDevice;

// What the live panel does with the player's requests: loads and plays through
// the binding, runs the play tick on the binding's timer requests, and reports
// each start and end; its own Play button follows the playback.
class LivePanelStandIn : public QObject {
    Q_OBJECT
public:
    LivePanelStandIn(CLiveLib& lib, Player& player) : lib_(lib) {
        playButton.setCheckable(true);
        connect(&player, &Player::NewPlayFile, this, [this](QString f) { lib_.LoadPlayFile(f); });
        connect(&lib, &CLiveLib::NewPlayFileEditor, &player, &Player::newfileselected);
        connect(&player, &Player::PlayerPlay, this, [this](long long ms) {
            if (lib_.StartStopPlay(int(ms), false) != 0) return;
            playButton.setChecked(true);
            emit DisableEditWindow();
        });
        connect(&player, &Player::PlayerStop, this, &LivePanelStandIn::Stop);
        connect(&lib, &CLiveLib::StopPlay, this, &LivePanelStandIn::Stop);
        connect(&lib, &CLiveLib::StartStopTimer, this, [this](int command, int ms) {
            if (command == 2) tick_.start(ms);
            if (command == 3) tick_.stop();
        });
        connect(&tick_, &QTimer::timeout, this, [this] {
            if (!lib_.myplayTimer()) {
                tick_.stop();
                lib_.myplayFileEnd();
            }
        });
        connect(this, &LivePanelStandIn::DisableEditWindow, &player, &Player::PlayerStarted);
        connect(this, &LivePanelStandIn::StopEditPlay, &player, &Player::PlayerStopped);
    }
    QPushButton playButton;

signals:
    void DisableEditWindow();
    void StopEditPlay();

private:
    void Stop() {
        if (lib_.playing.load()) lib_.StartStopPlay(-2, false);
        playButton.setChecked(false);
        emit StopEditPlay();
    }
    CLiveLib& lib_;
    QTimer tick_;
};

// A private sound server: the output sink, and a quiet sink whose monitor is the input.
void StartSoundServer(zt::PulseServer* pulse) {
    zbt::StartPulseForLayers(pulse, {{"zp_out", 2, 48000, "Out"}, {"zp_quiet", 2, 48000, "Quiet"}});
}

// The binding as the program sets it up for the player, its files in `music`.
void PrepareBinding(CLiveLib& lib, const QString& music) {
    liveLib = &lib;
    AttachLinuxAudioLayers(&lib);
    InstallMediaServices(lib.media);
    lib.playApi.probe = zbt::RenderProbe;
    lib.recordFolder = music;
}

void UseServerDevices(CLiveLib& lib) {
    const ZenuAudioDevice in =
        FindDevice(lib.ListAudioDevices(0, kInterfaceShared, QString()), "zp_quiet.monitor");
    const ZenuAudioDevice out = FindDevice(lib.ListAudioDevices(1, kInterfaceShared, QString()), "zp_out");
    ASSERT_FALSE(in.channels.isEmpty());
    ASSERT_FALSE(out.channels.isEmpty());
    lib.NewAudioIO(kInterfaceShared, in, out, 0, 0, 20);
}

TEST(PlayerPlay, ARowPlayedReachesTheStreamAtItsPitchAndLength) {
    for (const char* p : {"ffmpeg", "sox", "pulseaudio"})
        if (!zt::PeerProcess::ProgramAvailable(p)) GTEST_SKIP() << p << " not installed";
    zt::PulseServer pulse;
    ASSERT_NO_FATAL_FAILURE(StartSoundServer(&pulse));

    zpt::SettingsScope scope;
    zt::TempDir dir;
    const QString music = zpt::MusicFolder(dir);
    ASSERT_TRUE(zpt::SoxTone((music + "/tone.wav").toStdString(), 2.0, 44100, 2, 1000));
    ASSERT_TRUE(zpt::SoxTone((music + "/other.wav").toStdString(), 0.5, 44100, 2, 400));

    CLiveLib lib;
    PrepareBinding(lib, music);

    const int port = zt::FreeUdpPortPair();
    ASSERT_GT(port, 0);
    zt::PeerProcess ffmpeg;
    ASSERT_NO_FATAL_FAILURE(zbt::StartL16Listener(dir, port, &ffmpeg));

    zbt::SetupL16Station(lib);
    lib.profile.sampleRate = lib.settings.sampleRate = 44100;
    const QByteArray server = "127.0.0.1:" + QByteArray::number(port);
    lib.settings.server = server.constData();
    std::snprintf(lib.profile.server, sizeof lib.profile.server, "%s", server.constData());
    ASSERT_NO_FATAL_FAILURE(UseServerDevices(lib));
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    ASSERT_EQ(lib.MicOnOff(true).toStdString(), "");

    size_t dropped = 0;
    {
        Player player;
        LivePanelStandIn panel(lib, player);
        player.show();
        player.playModeActions()[1]->trigger();   // "Play - Stop"
        ASSERT_EQ(zpt::Names(player.fileTable()), QStringList({"other.wav", "tone.wav"}));
        player.fileTable()->setCurrentCell(1, 0);
        ASSERT_EQ(lib.playFilePath, music + "/tone.wav");
        EXPECT_EQ(player.currentLengthMs(), 2000u);
        EXPECT_EQ(zpt::Row(player.fileTable(), "tone.wav")->lengthText(), "0:02");
        zbt::Pump(500);
        // From just before the tone to just after it (see ExpectTwoSecondsOfTone).
        const size_t droppedBefore = zbt::DroppedSendFrames(lib.engineSlot);
        emit player.fileTable()->itemPressed(player.fileTable()->item(1, 0));
        EXPECT_TRUE(lib.playing.load());
        EXPECT_TRUE(panel.playButton.isChecked());
        EXPECT_TRUE(player.isPlaying());
        EXPECT_TRUE(player.playButton()->isChecked());
        // The file's end, reported by the live panel, shows stopped on both.
        ASSERT_TRUE(zpt::PumpUntil([&] { return !player.isPlaying(); }, 8000));
        zbt::Pump(50);
        dropped = zbt::DroppedSendFrames(lib.engineSlot) - droppedBefore;
        EXPECT_FALSE(panel.playButton.isChecked());
        EXPECT_FALSE(player.playButton()->isChecked());
        EXPECT_FALSE(lib.playing.load());
        EXPECT_EQ(player.counter()->text(), "0:00.000");
    }
    const bool exited = ffmpeg.WaitForExit(10s);
    if (!exited) ffmpeg.Stop();
    lib.Connect(false);
    lib.StopAudioIO();
    lib.StopEngine();
    liveLib = nullptr;
    ASSERT_TRUE(exited) << ffmpeg.Output();

    ASSERT_NO_FATAL_FAILURE(
        zbt::ExpectTwoSecondsOfTone(dir.File("heard.wav"), kToneDbfs, ffmpeg.Output(), dropped));
}

}   // namespace

#include "player_play_test.moc"
