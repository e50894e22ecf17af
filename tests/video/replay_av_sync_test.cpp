// A recording with a video companion played from the player: its audio through
// the PulseAudio layer into a private null sink, its pictures into the play-back
// window. The WAV (sox) has a 1 kHz burst at each second, the companion (our
// encoder and writer) a white picture at the same seconds, at 15 and 29.97 fps.
// The sink's monitor is recorded with parec, the window logs when each picture
// reaches it on the steady clock: the burst minus flash offset stays one
// constant over 30 s.
//
// A gap in the sound (the output stream ran dry on a loaded machine) does not
// delay the bursts after it by its length: after a stall the output drops what
// the sink had no room for, so the latency stays bounded. A quiet 400 Hz bed
// under the bursts shows such gaps in the recording; they are measured and
// reported.
#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "binding_station.h"
#include "build_paths.h"
#include "clivelib.h"
#include "devices/layer_adapters.h"
#include "media_install.h"
#include "mp4_recording.h"
#include "preview_window.h"
#include "sound_servers.h"
#include "sound_test_util.h"
#include "tempdir.h"
#include "video_install.h"
#include "video_replay_install.h"
#include "video_test_util.h"
#include "x264_encoder.h"

namespace {

constexpr int kSeconds = 30;
constexpr int kWidth = 160, kHeight = 120;
constexpr int kRate = 48000;

double SteadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The companion as the program records one: encoder pictures through
// Mp4Recording, on a clock that follows the pictures. Picture n is white when it
// is the first to start in its second, dark otherwise, with n in binary along
// the top. rate: frames per second x 1000.
struct Writer {
    Mp4Recording* target = nullptr;
    int64_t clockMs = 0;
};
Writer writer;

int Append(const uint8_t* data, int size, int64_t timeUs) {
    writer.clockMs = timeUs / 1000 + 40;
    writer.target->AppendVideo(data, size, timeUs);
    return size;
}

bool RecordFlashes(const std::string& mp4, int rate) {
    Mp4Recording companion;
    writer = Writer{&companion, 0};
    companion.OpenForRecording(QString::fromStdString(mp4));
    companion.SetClock([] { return writer.clockMs; });
    companion.SetVideoFormat(kWidth, kHeight, rate, 90000);
    companion.StartRecording();
    if (X264SetPreset("ultrafast", "zerolatency") != 0 || X264SetParam("sliced-threads", "0") != 0)
        return false;
    if (X264Open(float(rate) / 1000.0f, kWidth, kHeight, kCspI420, 0, 2000, 0, -1, &Append) != 0)
        return false;
    std::vector<uint8_t> pic(size_t(X264PictureBytes(kCspI420, kWidth, kHeight)));
    const int64_t base = int64_t(36000) * 1000000;
    const int64_t frames = (int64_t(kSeconds) * rate + 999) / 1000;
    auto second = [rate](int64_t n) { return n * 1000 / rate; };   // where picture n starts
    for (int64_t n = 0; n < frames; ++n) {
        const bool flash = n == 0 || second(n) != second(n - 1);
        std::fill(pic.begin(), pic.begin() + kWidth * kHeight, uint8_t(flash ? 235 : 24));
        for (int bit = 0; bit < 10; ++bit)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    pic[size_t(y * kWidth + bit * 16 + x)] = (n >> bit & 1) ? uint8_t(180) : uint8_t(60);
        std::fill(pic.begin() + kWidth * kHeight, pic.end(), uint8_t(128));
        X264FeedFrame(pic.data(), base + n * 1000000000 / rate);
    }
    X264Flush();
    X264Close();
    companion.FinishRecording();
    writer = Writer{};
    return companion.Finished();
}

// The play-back window, logging each picture it takes: when, its stamp and
// whether it is a flash (mean luma above mid-grey).
class LoggedWindow : public PreviewWindow {
public:
    struct Shown {
        double atMs;
        int64_t stamp;
        bool flash;
    };
    void SetSize(int width, int height) override {
        w_ = width;
        h_ = height;
        PreviewWindow::SetSize(width, height);
    }
    bool ShowNV12(const uint8_t* luma, const uint8_t* chroma, int64_t stamp) override {
        const double at = SteadyMs();
        const bool shown = PreviewWindow::ShowNV12(luma, chroma, stamp);
        if (shown && w_ > 0 && h_ > 0) {
            int64_t sum = 0;
            // Below the frame number's row.
            for (int y = 16; y < h_; ++y)
                for (int x = 0; x < w_; ++x) sum += luma[y * w_ + x];
            const bool flash = sum / (int64_t(w_) * (h_ - 16)) > 128;
            std::lock_guard<std::mutex> g(m_);
            log_.push_back({at, stamp, flash});
        }
        return shown;
    }
    std::vector<Shown> Log() {
        std::lock_guard<std::mutex> g(m_);
        return log_;
    }

private:
    std::atomic<int> w_{0}, h_{0};
    std::mutex m_;
    std::vector<Shown> log_;
};

ZenuAudioDevice Find(const QList<ZenuAudioDevice>& list, const QString& name) {
    for (const ZenuAudioDevice& d : list)
        if (d.name == name) return d;
    return ZenuAudioDevice{};
}

// Burst onsets in a stereo recording (first sample of channel 0 above the
// threshold, above the bed, after at least half a second below it), as sample
// indices.
std::vector<size_t> Onsets(const std::vector<float>& x) {
    std::vector<size_t> out;
    const size_t frames = x.size() / 2;
    for (size_t f = 0, lastLoud = 0; f < frames; ++f) {
        if (std::fabs(x[2 * f]) < 0.25f) continue;
        if (out.empty() || f - lastLoud >= size_t(kRate / 2)) out.push_back(f);
        lastLoud = f;
    }
    return out;
}

}   // namespace

class ReplayAvSync : public ::testing::TestWithParam<int> {};

TEST_P(ReplayAvSync, ThirtySecondsFromThePlayerStayInStep) {
    const int rate = GetParam();
    const double pictureMs = 1000000.0 / rate;
    zt::TempDir dir("avsync");
    const std::string wav = dir.File("take.wav"), mp4 = dir.File("take.mp4");
    ASSERT_TRUE(RecordFlashes(mp4, rate));
    // 100 ms of 1 kHz at -6 dBFS at the start of each second, over 400 Hz at -26 dBFS.
    const std::string bursts = dir.File("bursts.wav"), bed = dir.File("bed.wav");
    ASSERT_EQ(zvt::RunTool({"sox", "-n",   "-r",   "48000",  "-c",
                            "2",   "-b",   "16",   bursts,   "synth",
                            "0.1", "sine", "1000", "vol",    "0.5",
                            "pad", "0",    "0.9",  "repeat", std::to_string(kSeconds - 1)},
                           dir.path())
                  .exitCode,
              0);
    ASSERT_EQ(zvt::RunTool({"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", bed, "synth",
                            std::to_string(kSeconds), "sine", "400", "vol", "0.05"},
                           dir.path())
                  .exitCode,
              0);
    ASSERT_EQ(zvt::RunTool({"sox", "-m", "-v", "1", bursts, "-v", "1", bed, wav}, dir.path()).exitCode, 0);

    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"zp_out", 2, kRate, "Out"}, {"zp_quiet", 2, kRate, "Quiet"}})) << pulse.Error();
    pulse.ExportToEnvironment();
    InstallLinuxAudioLayers();

    LoggedWindow window;
    std::atomic<bool> recorded{false};
    double t0 = 1e300;
    {
        CLiveLib lib;
        liveLib = &lib;
        AttachLinuxAudioLayers(&lib);
        InstallMediaServices(lib.media);
        InstallVideoServices(lib);
        lib.freeBytes = [](const QString&) { return int64_t(30000000000); };
        zbt::SetupL16Station(lib);
        const ZenuAudioDevice in =
            Find(lib.ListAudioDevices(0, kInterfaceShared, QString()), "zp_quiet.monitor");
        const ZenuAudioDevice out = Find(lib.ListAudioDevices(1, kInterfaceShared, QString()), "zp_out");
        ASSERT_FALSE(in.channels.isEmpty());
        ASSERT_FALSE(out.channels.isEmpty());
        lib.NewAudioIO(kInterfaceShared, in, out, 0, 0, 20);
        QObject::connect(&lib, &CLiveLib::ShowVideoPlay, [&](bool show) {
            SetVideoReplayPreview(lib, show ? &window : nullptr);
            window.setVisible(show);
        });

        // The monitor recorded from before the start to after the end. Sample k of
        // the recording left the sink at t0 + k / rate; t0 is bounded above by each
        // look at the growing file (data arrives after it played), so the smallest
        // such bound is taken.
        const std::string raw = dir.File("heard.raw");
        const double recordSeconds = kSeconds + 6;
        std::atomic<bool> done{false};
        std::thread rec([&] {
            recorded = pulse.Record("zp_out.monitor", 2, kRate, recordSeconds, raw);
            done = true;
        });
        struct Join {
            std::thread& t;
            ~Join() {
                if (t.joinable()) t.join();
            }
        } join{rec};
        auto look = [&] {
            struct stat st {};
            const double now = SteadyMs();
            if (stat(raw.c_str(), &st) == 0 && st.st_size > 0)
                t0 = std::min(t0, now - double(st.st_size) / (4.0 * kRate) * 1000.0);
        };
        while (!done && t0 > 1e299) {
            look();
            zbt::Pump(5);
        }
        ASSERT_FALSE(done.load()) << "parec gave nothing";
        zbt::Pump(500);

        ASSERT_EQ(lib.LoadPlayFile(QString::fromStdString(wav)), 0);
        ASSERT_EQ(lib.StartStopPlay(0, false), 0);
        EXPECT_TRUE(lib.playing.load());
        ASSERT_NE(VideoReplayDecoder(lib), nullptr) << "the companion opened no replay";
        EXPECT_TRUE(window.isVisible());
        // The play timer's steps, as the timer thread makes them, until the end.
        bool ended = false, grabbed = false;
        double last = 0;
        const double started = SteadyMs();
        while (!done) {
            look();
            if (!grabbed && SteadyMs() - started > 2500) {
                grabbed = true;
                QDir().mkpath(zt::paths::kScreenshotDir);
                window.grab().save(QString(zt::paths::kScreenshotDir) + "/replay_av_sync.png");
            }
            if (!ended && SteadyMs() - last >= 50) {
                last = SteadyMs();
                ended = !lib.myplayTimer();
                if (ended) {
                    lib.myplayFileEnd();
                    lib.StartStopPlay(-2, false);
                }
            }
            zbt::Pump(5);
        }
        join.t.join();
        if (!ended) lib.StartStopPlay(-2, false);
        EXPECT_TRUE(ended) << "the file did not play to its end within the recording";
        EXPECT_FALSE(window.isVisible());
        lib.StopAudioIO();
        lib.StopEngine();
        UninstallVideoReplay(lib);
        liveLib = nullptr;
    }
    ASSERT_TRUE(recorded.load());

    const std::vector<float> heard = zbt::ReadRawS16(dir.File("heard.raw"));
    const std::vector<size_t> onsets = Onsets(heard);
    std::vector<LoggedWindow::Shown> flashes;
    const std::vector<LoggedWindow::Shown> shown = window.Log();
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i].flash && (i == 0 || !shown[i - 1].flash)) flashes.push_back(shown[i]);
    EXPECT_GE(shown.size(), size_t(kSeconds * rate / 1000 - 2)) << "pictures lost on the way to the window";
    ASSERT_EQ(onsets.size(), size_t(kSeconds));
    ASSERT_EQ(flashes.size(), size_t(kSeconds));
    // Gaps in the sound between the first and the last burst.
    std::vector<zt::Gap> gaps;
    for (const zt::Gap& g : zt::FindGaps(heard.data(), heard.size() / 2, 2, 0, kRate, -50.0, 2.0))
        if (g.start > onsets.front() && g.start < onsets.back()) gaps.push_back(g);
    double gapMs = 0;
    for (const zt::Gap& g : gaps) {
        gapMs += g.LengthMs(kRate);
        std::printf("gap in the sound at %.0f ms: %.1f ms\n",
                    double(g.start - onsets.front()) * 1000.0 / kRate, g.LengthMs(kRate));
    }
    std::printf("%zu gaps in the sound, %.1f ms in all\n", gaps.size(), gapMs);

    std::vector<double> offsets;
    for (int k = 0; k < kSeconds; ++k) {
        const LoggedWindow::Shown& f = flashes[size_t(k)];
        EXPECT_NEAR(double(f.stamp), k * 90000.0, 90.0 * pictureMs) << k;
        // At 29.97 fps the flash starts up to a picture after the second: the
        // window's time of the second itself, by the picture's stamp.
        const double video = f.atMs - (double(f.stamp) / 90.0 - k * 1000.0);
        const double audio = t0 + double(onsets[size_t(k)]) * 1000.0 / kRate;
        offsets.push_back(audio - video);
    }
    std::vector<double> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::printf("audio minus video: median %.1f ms, range %.1f .. %.1f ms\n", median, sorted.front(),
                sorted.back());
    for (size_t k = 0; k < offsets.size(); ++k) std::printf("  %2zu s: %.1f ms\n", k, offsets[k]);
    // One constant over the 30 s: every second within two pictures of it.
    for (size_t k = 0; k < offsets.size(); ++k) EXPECT_NEAR(offsets[k], median, 2 * pictureMs) << k << " s";
    // The constant itself holds the sink's and the decoder's latencies: medians of
    // 9 to 24 ms were measured (18 runs, 9 at each rate, idle, beside builds and under
    // four CPU burners). About 10 ms of margin each side; a picture (33-67 ms) or a
    // 40 ms frame of offset either way leaves the window.
    EXPECT_GT(median, 0.0);
    EXPECT_LT(median, 35.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, ReplayAvSync, ::testing::Values(15000, 29970),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 15000 ? std::string("Fps15") : std::string("Fps29_97");
                         });
