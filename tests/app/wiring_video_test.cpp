// Video files in the composed program: a recording with an MP4 companion played
// from the player shows its pictures in the play-back window (or the editor's
// preview while the editor is shown) until play stops; the editor's render of a
// selection and the upload dialog's video file are muxed by our MP4 muxer.
//
// The recordings are our own: encoder pictures through the recording companion,
// a sox WAV beside. No sound device is opened: the audio start hook marks the
// first audio block at once, which is what lets replay begin.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "build_paths.h"
#include "clivelib.h"
#include "editor_window.h"
#include "globals.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "player.h"
#include "wiring.h"
#include "media_install.h"
#include "mp4_file.h"
#include "ports.h"
#include "preview_window.h"
#include "process.h"
#include "recorded_take.h"
#include "shell_fixture.h"
#include "tempdir.h"
#include "video_install.h"
#include "video_replay_install.h"
#include "video_test_util.h"
#include "video_view.h"

namespace {

bool WaitUntil(const std::function<bool()>& done, int ms = 20000) { return zvt::WaitFor(done, ms); }

QImage Shown(QWidget* preview) {
    auto* p = qobject_cast<PreviewWindow*>(preview);
    return p ? p->View()->Item()->Picture() : QImage();
}

std::string Probe(const std::string& file, const std::string& entries) {
    const zvt::ToolRun r =
        zvt::RunTool({"ffprobe", "-v", "error", "-show_entries", entries, "-of", "csv=p=0", file},
                     QDir::tempPath().toStdString());
    return r.output;
}

class VideoFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        cmdArguments = {QByteArray("zenu-subscribe")};
        InstallProgramServices();
        wav = dir.File("take.wav");
        mp4 = dir.File("take.mp4");
    }
    void TearDown() override { cmdArguments.clear(); }
    // A take of seconds with its companion: 320x240, 15 fps, a key picture every 2 s.
    void Record(int seconds) {
        ASSERT_TRUE(zvr::RecordCompanion(mp4, 320, 240, 15, seconds * 15, 2000));
        ASSERT_TRUE(zvr::RecordWav(wav, seconds, dir.path()));
    }
    // What main does after the window is built, with the audio start stood in.
    static void Program() {
        InstallMediaServices(liveLib->media);
        InstallVideoServices(*liveLib);
        liveLib->startAudio = [](bool) {
            liveLib->audioTimeMs[0].store(0);
            return QString();
        };
    }
    // Replay ends before the window (and its binding) goes away, also when a test fails.
    struct ReplayEnd {
        ~ReplayEnd() {
            if (liveLib) UninstallVideoReplay(*liveLib);
        }
    };
    static void Screenshot(QWidget* w, const QString& name) {
        QDir().mkpath(zt::paths::kScreenshotDir);
        w->grab().save(QString(zt::paths::kScreenshotDir) + "/" + name + ".png");
    }

    zat::XdgHome home;
    zt::TempDir dir;
    std::string wav, mp4;
};

TEST_F(VideoFilesTest, PlayerShowsTheCompanionInThePlaybackWindowUntilPlayStops) {
    Record(6);
    MainWindow window;
    ReplayEnd replayEnd;
    Program();
    window.show();
    WaitUntil([] { return false; }, 100);
    window.ShowPlayer();
    QWidget* player = window.playerWindow();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(
        QMetaObject::invokeMethod(player, "NewPlayFile", Q_ARG(QString, QString::fromStdString(wav))));
    ASSERT_EQ(liveLib->playFilePath, QString::fromStdString(wav));
    EXPECT_EQ(window.videoPlayWidget(), nullptr);

    ASSERT_TRUE(QMetaObject::invokeMethod(player, "PlayerPlay", Q_ARG(long long, 0)));
    QPointer<QWidget> shown = window.videoPlayWidget();
    ASSERT_FALSE(shown.isNull()) << "the play-back window opens with the companion";
    EXPECT_TRUE(shown->isVisible());
    ASSERT_NE(qobject_cast<PreviewWindow*>(shown.data()), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !Shown(shown).isNull(); })) << "no picture reached the window";
    const QImage first = Shown(shown);
    EXPECT_EQ(first.size(), QSize(320, 240));
    // The pictures move: a later one differs from the first shown.
    ASSERT_TRUE(WaitUntil([&] { return Shown(shown) != first; })) << "the window shows one still picture";
    Screenshot(shown, "video_playback");

    ASSERT_TRUE(QMetaObject::invokeMethod(player, "PlayerStop"));
    WaitUntil([&] { return shown.isNull(); }, 5000);
    EXPECT_TRUE(shown.isNull()) << "stopping play hides and deletes the play-back window";
    EXPECT_EQ(window.videoPlayWidget(), nullptr);
    EXPECT_EQ(VideoReplayDecoder(*liveLib), nullptr) << "nothing decodes for a window that is gone";
}

TEST_F(VideoFilesTest, WithTheEditorShownPicturesGoToItsPreview) {
    Record(4);
    MainWindow window;
    ReplayEnd replayEnd;
    Program();
    window.show();
    window.ShowEditor();
    QWidget* editor = window.editorWindow();
    ASSERT_NE(editor, nullptr);
    QWidget* preview = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(editor, "previewWindow", Q_RETURN_ARG(QWidget*, preview)));
    ASSERT_NE(qobject_cast<PreviewWindow*>(preview), nullptr) << "the editor has the composed preview";
    EXPECT_FALSE(preview->isWindow()) << "the preview sits inside the editor";

    window.ShowPlayer();
    QWidget* player = window.playerWindow();
    ASSERT_TRUE(
        QMetaObject::invokeMethod(player, "NewPlayFile", Q_ARG(QString, QString::fromStdString(wav))));
    ASSERT_TRUE(QMetaObject::invokeMethod(player, "PlayerPlay", Q_ARG(long long, 0)));
    EXPECT_EQ(window.videoPlayWidget(), nullptr) << "no separate window while the editor is shown";
    ASSERT_TRUE(WaitUntil([&] { return !Shown(preview).isNull(); })) << "no picture reached the editor";
    Screenshot(editor, "editor_preview");

    // Closing the editor deletes it and its preview while replay goes on: replay
    // must let go of the preview first (the sanitizer sees a picture drawn into it
    // afterwards).
    QPointer<QWidget> gone = editor;
    ASSERT_TRUE(QMetaObject::invokeMethod(editor, "hideme"));
    ASSERT_TRUE(WaitUntil([&] { return gone.isNull(); }, 5000));
    ASSERT_NE(VideoReplayDecoder(*liveLib), nullptr) << "replay runs on";
    WaitUntil([] { return false; }, 500);
    ASSERT_TRUE(QMetaObject::invokeMethod(player, "PlayerStop"));
    WaitUntil([] { return VideoReplayDecoder(*liveLib) == nullptr; }, 5000);
    EXPECT_EQ(VideoReplayDecoder(*liveLib), nullptr);
}

TEST_F(VideoFilesTest, EditorRenderOfASelectionMakesAnMp4OfThatSpan) {
    Record(12);
    MainWindow window;
    ReplayEnd replayEnd;
    Program();
    window.show();
    window.ShowEditor();
    auto* edit = qobject_cast<Edit*>(window.editorWindow());
    ASSERT_NE(edit, nullptr);
    edit->SetBrowsePath(QString::fromStdString(dir.path()));
    edit->newfileselected(QString::fromStdString(wav), 0);
    ASSERT_TRUE(WaitUntil([&] { return edit->core()->currentItem() != nullptr && edit->core()->hasVideo; }));
    struct Case {
        const char* what;
        double from, to;   // seconds
        double video;   // expected by ffprobe
    } cases[] = {
        // 5 s lies between the key pictures at 4 and 6 s: the cut starts at 4 s and
        // the edit list hides the second before the selection.
        {"5 s to 10 s", 5.0, 10.0, 5.0},
        {"from a key picture", 2.0, 8.0, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaylistItem* it = edit->core()->currentItem();
        ASSERT_NE(it, nullptr);
        ASSERT_EQ(it->partCount, 1);
        it->parts[0] = {int32_t(c.from * 48000), int32_t(c.to * 48000)};
        const QString target = QString::fromStdString(dir.File("take_final.wav"));
        const QString made = edit->renderVideo(target);
        ASSERT_EQ(made, QString::fromStdString(dir.File("take_final.mp4")));
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("take_final.aac"))));
        const std::string out = made.toStdString();
        EXPECT_EQ(Probe(out, "stream=codec_type,codec_name"), "h264,video\naac,audio\n");
        const std::string durations = Probe(out, "stream=duration");
        const double video = std::atof(durations.c_str());
        const double audio = std::atof(durations.substr(durations.find('\n') + 1).c_str());
        EXPECT_NEAR(video, c.video, 2.0 / 15) << durations;
        EXPECT_NEAR(audio, c.to - c.from, 0.1) << durations;
        const zvt::ToolRun decode =
            zvt::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", out, "-f", "null", "-"}, dir.path());
        EXPECT_EQ(decode.output, "");
        Mp4File r;
        ASSERT_TRUE(r.Open(made)) << r.ErrorText().toStdString();
        ASSERT_TRUE(r.StartReading());
        const std::vector<uint8_t> sample = r.ReadSample();
        ASSERT_FALSE(sample.empty());
        EXPECT_EQ(sample[0] & 0x1F, 5) << "the cut starts at a key picture";
        r.Close();
        QFile::remove(made);
    }
}

TEST_F(VideoFilesTest, UploadDialogSendsTheMuxedVideoFile) {
    Record(4);
    MainWindow window;
    ReplayEnd replayEnd;
    Program();
    const std::string received = dir.File("received");
    QDir().mkpath(QString::fromStdString(received));
    const int port = zt::FreeTcpPort();
    zt::PeerProcess http;
    ASSERT_TRUE(http.Start({"python3", "-u", std::string(zt::paths::kTestPeersDir) + "/http/put_server.py",
                            std::to_string(port), received, "201"},
                           dir.path()));
    ASSERT_TRUE(http.WaitForTcpPort(port, std::chrono::seconds(10)));

    Upload upload(ComposedUploadServices());
    upload.init(QString::fromStdString(wav));
    upload.show();
    ASSERT_EQ(upload.videoCompanion().absoluteFilePath().toStdString(), mp4);
    upload.setVideoUrl(QUrl(QString("http://127.0.0.1:%1/upload/take.aac").arg(port)));
    upload.sendVideo();
    EXPECT_EQ(upload.state(), 3) << upload.form().statustext->text().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return upload.state() == 0; }, 30000));
    EXPECT_EQ(upload.form().statustext->text(), "Upload ready: take.mp4");
    const std::string got = received + "/take.mp4";
    EXPECT_EQ(Probe(got, "stream=codec_type,codec_name"), "h264,video\naac,audio\n");
    EXPECT_EQ(Probe(got, "stream=nb_frames").substr(0, 3), "60\n") << "every recorded picture";
    const zvt::ToolRun decode =
        zvt::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", got, "-f", "null", "-"}, dir.path());
    EXPECT_EQ(decode.output, "");
    EXPECT_TRUE(QDir(upload.transferFolder()).isEmpty());
}

}   // namespace
