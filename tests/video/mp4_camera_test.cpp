// The recording path in the program's own chain: the test-pattern camera, the
// view finder, the encoder thread and the binding's sender append each picture to
// the companion of the binding's send recorder; ffprobe and ffmpeg read the file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QThread>
#include <QUdpSocket>

#include <sstream>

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

}   // namespace
