// Recording a call with video in the binding as the program composes it (the video
// services installed): the recording format the binding hands the recorder, and a
// 30 s recording of the test-pattern camera (frame number in binary) beside a
// capture that carries a tone burst at every whole second of the time of day.
// ffprobe and ffmpeg read the WAV and the MP4 back; audio and video must keep the
// same offset from the clock they were made by over the whole recording.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QThread>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

#include "clivelib.h"
#include "mp4_recording.h"
#include "ports.h"
#include "tempdir.h"
#include "test_pattern_camera.h"
#include "video_install.h"
#include "video_render_probe.h"
#include "video_test_util.h"
#include "view_finder.h"

namespace {

using zvt::WaitFor;

int64_t TimeOfDayUs() {
    const auto now = std::chrono::system_clock::now();
    const QTime t = QTime::currentTime();
    const int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    return int64_t(t.msecsSinceStartOfDay()) * 1000 + us % 1000;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

TEST(RecordFormatTest, TheCompanionTakesTheStationsVideo) {
    struct Case {
        const char* name;
        bool station;
        int width, height, fps;   // the station's
        int wantW, wantH, wantFps;
    };
    // "Video/InputResolution" 352 x 288 and "Video/InputFramerate" 12500 below.
    const Case cases[] = {
        {"own size and rate", true, 320, 240, 15000, 320, 240, 15000},
        {"camera's size (1 x 1)", true, 1, 1, 25000, 352, 288, 25000},
        {"no rate: the setting", true, 1280, 720, 0, 1280, 720, 12500},
        {"1 x 1 and no rate", true, 1, 1, 0, 352, 288, 12500},
        {"no video", true, 0, 0, 15000, 0, 0, 0},
        {"no station", false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLiveLib lib;
        StationProfileInitDefaults(&lib.profile);
        lib.profile.videoWidth = int16_t(c.width);
        lib.profile.videoHeight = int16_t(c.height);
        lib.profile.videoFramerate = c.fps;
        lib.settings.station = c.station ? &lib.profile : nullptr;
        lib.settings.inputRate = 48000;
        lib.settings.channels = 2;
        lib.videoInputWidth = 352;
        lib.videoInputHeight = 288;
        lib.videoInputFramerate = 12500;
        const RecorderFormat f = lib.RecordFormat();
        EXPECT_EQ(f.channels, 2);
        EXPECT_EQ(f.sampleRate, 48000);
        EXPECT_EQ(f.bits, 16);
        EXPECT_EQ(f.videoWidth, c.wantW);
        EXPECT_EQ(f.videoHeight, c.wantH);
        EXPECT_EQ(f.videoFrameRate, c.wantFps);
    }
}

// The capture side as a sound card would drive it: 10 ms blocks of 32-bit stereo,
// paced by the clock; a 1 kHz burst of 20 ms begins at each whole second of the
// time of day of the samples.
class MarkedCapture {
public:
    static constexpr int kRate = 48000;
    static constexpr int kBlock = 480;
    static constexpr int kBurst = 960;

    explicit MarkedCapture(CLiveLib& lib) : lib_(lib) {}
    ~MarkedCapture() { Stop(); }
    void Start() {
        firstUs_ = TimeOfDayUs();
        running_ = true;
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }

private:
    void Run() {
        std::vector<int32_t> block(size_t(kBlock) * 2);
        const auto begin = std::chrono::steady_clock::now();
        for (int64_t s = 0; running_; s += kBlock) {
            for (int j = 0; j < kBlock; ++j) {
                const int64_t us = firstUs_ + (s + j) * 1000000 / kRate;
                const int64_t intoSecond = us % 1000000;
                const int64_t sampleInBurst = intoSecond * kRate / 1000000;
                int32_t v = 0;
                if (sampleInBurst < kBurst)
                    v = int32_t(std::lround(std::sin(2.0 * M_PI * 1000.0 * double(sampleInBurst) / kRate) *
                                            0.5 * 2147483647.0));
                block[size_t(j) * 2] = block[size_t(j) * 2 + 1] = v;
            }
            // A block is handed over once its last sample has been captured.
            std::this_thread::sleep_until(begin + std::chrono::microseconds((s + kBlock) * 1000000 / kRate));
            lib_.AudioInputBuffer(block.data(), int(block.size() * sizeof(int32_t)), 0);
        }
    }
    CLiveLib& lib_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    int64_t firstUs_ = 0;
};

// The test-pattern camera with its first picture stamped at the time of day it
// starts (its generator begins at once), which the analysis reads back.
class StampedCamera : public TestPatternCamera {
public:
    StampedCamera(int w, int h, int fps1000)
        : TestPatternCamera(w, h, fps1000, {QVideoFrame::Format_RGB32}) {}
    void start() override {
        if (state() != QCamera::ActiveState) {
            firstUs = TimeOfDayUs();
            SetStartTimeUs(firstUs);
        }
        TestPatternCamera::start();
    }
    int64_t firstUs = 0;
};

TEST(RecordSyncTest, ThirtySecondsOfCameraAndToneStayInStep) {
    zt::TempDir dir;
    const int port = zt::FreeUdpPort();
    ASSERT_GT(port, 0);
    const int w = 320, h = 240, fps1000 = 15000;
    const double framePeriod = 1000.0 / fps1000;   // s
    const int recordMs = 30000;

    CLiveLib lib;
    liveLib = &lib;
    lib.startAudio = [](bool) { return QString(); };   // the capture below stands in for the card
    StationProfileInitDefaults(&lib.profile);
    lib.settings.station = &lib.profile;
    lib.profile.protocol = lib.settings.protocol = ProtoAvRtp;
    lib.profile.codec = lib.settings.codec = CodecL16;
    lib.profile.sampleRate = lib.settings.sampleRate = 48000;
    lib.settings.inputRate = 48000;
    lib.profile.channels = lib.settings.channels = lib.settings.inputChannels = 2;
    lib.profile.videoWidth = int16_t(w);
    lib.profile.videoHeight = int16_t(h);
    lib.profile.videoFramerate = fps1000;
    lib.profile.videoKeyInterval = 2000;
    const QByteArray server = QByteArray("127.0.0.1:") + QByteArray::number(port);
    lib.settings.server = server.constData();
    std::snprintf(lib.profile.server, sizeof lib.profile.server, "%s", server.constData());
    InstallVideoServices(lib);
    lib.videoReceive = {};   // our own pictures come back to port + 2 on loopback

    ShowViewFinder window;
    ViewFinder* finder = window.viewFinder();
    StampedCamera* camera = nullptr;
    finder->SetCameraFactory([&](const QString&, const QString&) -> UniversalCamera* {
        camera = new StampedCamera(w, h, fps1000);
        return camera;
    });
    finder->SetVideoParameters(w * 65536 + h, 0, fps1000, 2000);
    QObject::connect(&lib, &CLiveLib::VideoInputOn, finder, &ViewFinder::VideoInputOn, Qt::DirectConnection);
    QSettings().setValue("Video/InputDriver", "Pattern");
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    lib.audioRunning = true;
    lib.live = true;
    ASSERT_EQ(lib.OpenRecorder(QString::fromStdString(dir.path()), "take", 1, "%b"), 0);
    const QString wav = lib.outRecorder->FileName();
    auto* video = dynamic_cast<VideoRecorder*>(lib.outRecorder.get());
    ASSERT_NE(video, nullptr);
    const QString mp4 = video->VideoFileName();

    ASSERT_EQ(lib.StartVideoInput(), 0);
    ASSERT_NE(camera, nullptr);
    const int64_t cameraFirstUs = camera->firstUs;   // the view finder owns the camera
    ASSERT_GT(cameraFirstUs, 0);
    MarkedCapture capture(lib);
    capture.Start();
    // The binding's own start: the format comes from RecordFormat.
    ASSERT_EQ(lib.StartStopRecord(true), 0);
    ASSERT_TRUE(lib.recording.load());
    WaitFor([] { return false; }, recordMs);
    EXPECT_EQ(lib.StartStopRecord(false), 0);
    capture.Stop();
    EXPECT_EQ(lib.StopVideoInput(), 0);
    lib.audioRunning = false;
    lib.live = false;
    lib.Connect(false);
    lib.StopEngine();
    liveLib = nullptr;

    // The MP4 at the station's size and rate, as long as the WAV beside it.
    const zvt::ToolRun vprobe = zvt::RunTool(
        {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
         "stream=codec_name,width,height,r_frame_rate,duration", "-of", "csv=p=0", mp4.toStdString()},
        dir.path());
    const std::vector<std::string> vfields = [&] {
        std::vector<std::string> f;
        std::istringstream in(Lines(vprobe.output).empty() ? "" : Lines(vprobe.output)[0]);
        for (std::string part; std::getline(in, part, ',');) f.push_back(part);
        return f;
    }();
    ASSERT_EQ(vfields.size(), 5u) << vprobe.output;
    EXPECT_EQ(vfields[0], "h264");
    EXPECT_EQ(vfields[1], std::to_string(w));
    EXPECT_EQ(vfields[2], std::to_string(h));
    EXPECT_EQ(vfields[3], "15/1");
    const double videoSeconds = std::atof(vfields[4].c_str());
    const zvt::ToolRun aprobe =
        zvt::RunTool({"ffprobe", "-v", "error", "-show_entries",
                      "stream=codec_name,sample_rate,channels,duration", "-of", "csv=p=0", wav.toStdString()},
                     dir.path());
    EXPECT_EQ(aprobe.output.substr(0, aprobe.output.find(',', aprobe.output.find(',') + 1)),
              "pcm_s16le,48000")
        << aprobe.output;
    const double audioSeconds = std::atof(aprobe.output.substr(aprobe.output.rfind(',') + 1).c_str());
    // Both cover the recording (generous: the start waits for the first key picture).
    EXPECT_NEAR(videoSeconds, recordMs / 1000.0, 2.5);
    EXPECT_NEAR(audioSeconds, recordMs / 1000.0, 2.5);
    // The video ends first by the pictures still inside the encoder at the stop.
    EXPECT_LE(videoSeconds, audioSeconds + framePeriod);
    EXPECT_GE(videoSeconds, audioSeconds - 1.5);
    std::printf("durations: video %.3f s, audio %.3f s\n", videoSeconds, audioSeconds);

    // Audio: each burst's onset against the whole second it was made at.
    const std::string raw = dir.path() + "/audio.s16";
    ASSERT_EQ(zvt::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", wav.toStdString(), "-ac", "1",
                            "-f", "s16le", "-acodec", "pcm_s16le", raw},
                           dir.path())
                  .exitCode,
              0);
    const std::vector<uint8_t> bytes = zvt::ReadFile(raw);
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    std::vector<double> burstAt;   // s into the WAV
    for (size_t i = 0, quiet = 0; i < pcm.size(); ++i) {
        if (std::abs(int(pcm[i])) > 3000) {
            if (quiet > size_t(MarkedCapture::kRate / 2)) burstAt.push_back(double(i) / MarkedCapture::kRate);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    ASSERT_GE(burstAt.size(), size_t(recordMs / 1000 - 3)) << "bursts found: " << burstAt.size();

    // Video: every picture's frame number and its place in the file.
    const zvt::ToolRun times =
        zvt::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "frame=pts_time",
                      "-of", "csv=p=0", mp4.toStdString()},
                     dir.path());
    std::vector<double> pts;
    for (const std::string& l : Lines(times.output)) pts.push_back(std::atof(l.c_str()));
    const std::string gray = dir.path() + "/video.gray";
    ASSERT_EQ(zvt::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", mp4.toStdString(), "-f",
                            "rawvideo", "-pix_fmt", "gray", gray},
                           dir.path())
                  .exitCode,
              0);
    const std::vector<uint8_t> pictures = zvt::ReadFile(gray);
    const size_t pictureBytes = size_t(w) * size_t(h);
    ASSERT_EQ(pictures.size() / pictureBytes, pts.size());
    ASSERT_GT(pts.size(), size_t(recordMs / 1000 * 15 * 9 / 10));
    // offset of a picture: its place in the file minus the time it was taken.
    std::vector<std::pair<double, double>> videoOffset;   // (time taken, offset), s
    uint32_t firstNumber = 0, lastNumber = 0;
    for (size_t k = 0; k < pts.size(); ++k) {
        const uint8_t* p = pictures.data() + k * pictureBytes;
        uint32_t n = 0;
        for (int bit = 0; bit < w / 16; ++bit)
            if (p[8 * w + bit * 16 + 8] > 128) n |= 1u << bit;
        if (k == 0) firstNumber = n;
        lastNumber = n;
        const double taken = (cameraFirstUs + double(n) * 1e6 * 1000.0 / fps1000) / 1e6;
        videoOffset.emplace_back(taken, pts[k] - taken);
    }
    // The file lasts as long as the camera took to make its pictures.
    EXPECT_NEAR(videoSeconds, (lastNumber - firstNumber + 1) * framePeriod, framePeriod);
    // The audio's offset the same way. Bursts are a second apart: the second a
    // burst was made at is the one nearest to where the video's offset puts it.
    std::vector<double> all;
    for (const auto& v : videoOffset) all.push_back(v.second);
    std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
    const double typicalVideoOffset = all[all.size() / 2];
    std::vector<double> sync;   // audio offset - video offset at each burst, s
    for (size_t m = 0; m < burstAt.size(); ++m) {
        const double made = std::round(burstAt[m] - typicalVideoOffset);
        const double audioOffset = burstAt[m] - made;
        std::vector<double> near;
        for (const auto& v : videoOffset)
            if (std::fabs(v.first - made) <= 1.0) near.push_back(v.second);
        if (near.empty()) continue;
        std::nth_element(near.begin(), near.begin() + near.size() / 2, near.end());
        sync.push_back(audioOffset - near[near.size() / 2]);
    }
    ASSERT_GE(sync.size(), size_t(recordMs / 1000 - 4));
    const auto [lo, hi] = std::minmax_element(sync.begin(), sync.end());
    std::ostringstream seen;
    for (double s : sync) seen << int(std::lround(s * 1000)) << " ";
    // Strict on drift: within one picture over the 30 s.
    EXPECT_LE(*hi - *lo, framePeriod) << "audio - video offsets (ms): " << seen.str();
    // The offset itself follows the video delay measured on a loaded machine: 18 and
    // 55 ms read with the sanitizer build under a load of 30 on 8 cores; 100 ms
    // leaves that spread and shows a regression of a few pictures.
    EXPECT_LE(std::fabs(sync.front()), 0.1) << "audio - video offsets (ms): " << seen.str();
    std::printf("audio - video offsets (ms): %s\n", seen.str().c_str());
}

}   // namespace
