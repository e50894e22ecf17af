// The recording path in the program's own chain: the test-pattern camera, the
// view finder, the encoder thread and the binding's sender append each picture to
// the companion of the binding's send recorder; ffprobe and ffmpeg read the file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <QProcess>
#include <QUdpSocket>

#include <csignal>
#include <sstream>

#include <unistd.h>

#include "clivelib.h"
#include "mp4_reader.h"
#include "mp4_recording.h"
#include "ports.h"
#include "tempdir.h"
#include "test_pattern_camera.h"
#include "video_install.h"
#include "video_station.h"
#include "video_render_probe.h"
#include "pattern_camera_chain.h"
#include "video_test_util.h"
#include "view_finder.h"

namespace {

using zvt::WaitFor;

TEST(Mp4Camera, PatternCameraRecordingPlays) {
    zt::TempDir dir;
    const int port = zt::FreeUdpPort();
    ASSERT_GT(port, 0);
    QUdpSocket audio;   // the far end of the call
    ASSERT_TRUE(audio.bind(QHostAddress::LocalHost, quint16(port)));
    const int w = 320, h = 240, frames = 90;

    CLiveLib lib;
    QByteArray server;
    zvt::SetUpVideoStation(lib, port, w, h, 15000, server);
    ASSERT_TRUE(bool(lib.media.createRecorder));

    zvt::PatternCameraChain chain(lib, w, h, 15000, frames, 2000);
    ViewFinder* finder = chain.finder;
    TestPatternCamera*& camera = chain.camera;
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    lib.audioRunning = true;

    ASSERT_EQ(lib.OpenRecorder(QString::fromStdString(dir.path()), "cam", 1, "%b"), 0);
    RecorderControl* rec = lib.outRecorder.get();
    ASSERT_NE(rec, nullptr);
    auto* video = dynamic_cast<VideoRecorder*>(rec);
    ASSERT_NE(video, nullptr);
    const QString mp4 = video->VideoFileName();
    rec->Start(RecorderFormat{2, 48000, 16, w, h, 15000});
    EXPECT_TRUE(video->Companion().AwaitingKeyFrame());
    lib.recording = true;

    ASSERT_EQ(lib.StartVideoInput(), 0);
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(WaitFor([&] { return camera->Finished(); }, 60000));
    WaitFor([&] { return finder->Probe()->EncoderThread().Waiting() == 0; }, 10000);
    EXPECT_EQ(lib.StopVideoInput(), 0);
    EXPECT_FALSE(video->Companion().AwaitingKeyFrame());
    // The age of a picture when it reaches the writer; the recorder puts that much
    // silence ahead of the audio. Generous: the encoder queue may be full here.
    EXPECT_GE(video->Companion().VideoDelay(), 0);
    EXPECT_LT(video->Companion().VideoDelay(), 5000);
    std::vector<int32_t> samples(4800 * 2, 1 << 20);
    rec->WriteSamples(samples.data(), 4800, 2);
    lib.recording = false;
    EXPECT_EQ(rec->Stop(), 1);
    lib.audioRunning = false;
    lib.Connect(false);
    lib.StopEngine();
    liveLib = nullptr;
    EXPECT_TRUE(video->Companion().Finished());

    uint32_t written = 0;
    video->Companion().Inspect([&](Mp4File& f) { written = f.VideoTrack()->sampleCount; });
    // Every picture the camera made is recorded; one may be lost to a full encoder
    // queue at a loaded moment (90 of 90 read with the sanitizer build under a load
    // of 38 on 8 cores).
    EXPECT_GE(written, uint32_t(frames - 1));
    EXPECT_LE(written, uint32_t(frames));
    const zvt::ToolRun probe = zvt::RunTool(
        {"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
         "stream=codec_name,width,height,nb_frames,nb_read_frames", "-of", "csv=p=0", mp4.toStdString()},
        dir.path());
    std::ostringstream want;
    want << "h264," << w << "," << h << "," << written << "," << written;
    EXPECT_EQ(probe.output.substr(0, probe.output.find('\n')), want.str());
    const zvt::ToolRun decode = zvt::RunTool(
        {"ffmpeg", "-nostdin", "-v", "error", "-i", mp4.toStdString(), "-f", "null", "-"}, dir.path());
    EXPECT_EQ(decode.exitCode, 0);
    EXPECT_EQ(decode.output, "");
}

// The recording half of the test below, run in a child process: records the camera
// until it is killed, and says where the MP4 is once its first key picture is in.
TEST(Mp4Camera, RecordingUntilKilled) {
    const QString marker = qEnvironmentVariable("ZENU_KILLED_RECORDING_MARKER");
    if (marker.isEmpty()) GTEST_SKIP() << "run by KilledRecordingKeepsItsVideo";
    const QString folder = QFileInfo(marker).path();
    const int port = zt::FreeUdpPort();
    ASSERT_GT(port, 0);
    QUdpSocket audio;
    ASSERT_TRUE(audio.bind(QHostAddress::LocalHost, quint16(port)));
    const int w = 320, h = 240;
    CLiveLib lib;
    QByteArray server;
    zvt::SetUpVideoStation(lib, port, w, h, 15000, server);
    zvt::PatternCameraChain chain(lib, w, h, 15000, 1000000, 2000);
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    lib.audioRunning = true;
    ASSERT_EQ(lib.OpenRecorder(folder, "killed", 1, "%b"), 0);
    RecorderControl* rec = lib.outRecorder.get();
    auto* video = dynamic_cast<VideoRecorder*>(rec);
    ASSERT_NE(video, nullptr);
    rec->Start(RecorderFormat{2, 48000, 16, w, h, 15000});
    lib.recording = true;
    ASSERT_EQ(lib.StartVideoInput(), 0);
    ASSERT_TRUE(WaitFor([&] { return !video->Companion().AwaitingKeyFrame(); }, 60000));
    QFile m(marker);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write(video->VideoFileName().toUtf8());
    m.close();
    WaitFor([] { return false; }, 120000);   // killed meanwhile
    ADD_FAILURE() << "not killed";
}

// A crash during a recording: the child is killed 6 s into its video; the MP4 beside
// the WAV reads in ffprobe, ffmpeg and our reader up to a few seconds before that.
TEST(Mp4Camera, KilledRecordingKeepsItsVideo) {
    zt::TempDir dir;
    const QString marker = QString::fromStdString(dir.File("recording"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZENU_KILLED_RECORDING_MARKER", marker);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Mp4Camera.RecordingUntilKilled"});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(marker).size() > 0 || child.state() == QProcess::NotRunning; },
                        90000));
    ASSERT_EQ(child.state(), QProcess::Running);
    QElapsedTimer since;
    since.start();
    WaitFor([] { return false; }, 6000);
    ::kill(pid_t(child.processId()), SIGKILL);
    const double killedAt = since.elapsed() / 1000.0;
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    QFile m(marker);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    const std::string mp4 = QString::fromUtf8(m.readAll()).toStdString();
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(mp4)));

    const zvt::ToolRun probe =
        zvt::RunTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                      "stream=codec_name,width,height,nb_read_frames", "-of", "csv=p=0", mp4},
                     dir.path());
    std::vector<std::string> f;
    {
        std::istringstream in(probe.output.substr(0, probe.output.find('\n')));
        for (std::string part; std::getline(in, part, ',');) f.push_back(part);
    }
    ASSERT_EQ(f.size(), 4u) << probe.output;
    EXPECT_EQ(f[0] + "," + f[1] + "," + f[2], "h264,320,240");
    const double seconds = std::stod(f[3]) / 15.0;
    // Fragments close before a key picture every 2 s; the pictures queued in the
    // encoder when the child dies are lost with it.
    EXPECT_GE(seconds, killedAt - 3.5) << "pictures " << f[3];
    EXPECT_LE(seconds, killedAt + 0.5);
    const zvt::ToolRun duration = zvt::RunTool(
        {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", mp4}, dir.path());
    EXPECT_NEAR(std::stod(duration.output), seconds, 0.5) << duration.output;
    const zvt::ToolRun decode =
        zvt::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", mp4, "-f", "null", "-"}, dir.path());
    EXPECT_EQ(decode.exitCode, 0) << decode.output;

    Mp4File r;
    ASSERT_TRUE(r.Open(QString::fromStdString(mp4))) << r.ErrorText().toStdString();
    ASSERT_TRUE(r.StartReading()) << r.ErrorText().toStdString();
    size_t units = 0;
    for (std::vector<uint8_t> s = r.ReadSample(); !s.empty(); s = r.ReadSample()) ++units;
    EXPECT_EQ(units, size_t(std::stoul(f[3])));
    EXPECT_EQ(r.VideoTrack()->syncSamples.front(), 1u);
    std::printf("killed %.2f s into the video; %s pictures (%.2f s) read back\n", killedAt, f[3].c_str(),
                seconds);
}

}   // namespace
