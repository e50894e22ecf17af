// The PulseAudio shared layer against a private daemon with null sinks:
// enumeration, the latency rule, the channel lists on multichannel sinks,
// the capture restart after a stall, a stop that joins the thread, and
// devices unloaded while the audio thread runs.
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <vector>

#include "clamped_tone.h"
#include "devices/driver_callbacks.h"
#include "devices/pulse/pulse_driver.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"

namespace zd = zenu_devices;

namespace {

// Plays a tone per list channel and keeps what is captured, up to a bound
// fixed before the audio thread starts.
class ToneCallback : public zd::BlockCallback {
public:
    ToneCallback(int rate, int outChannels, int inChannels, double seconds)
        : tone_{rate, -6.0, 440.0, 220.0, 32}, outChannels_(outChannels), inChannels_(inChannels) {
        captured_.resize(static_cast<size_t>(rate * seconds) * inChannels);
    }
    int Input(const int32_t* block, int bytes, int64_t) override {
        if (bytes % (4 * inChannels_) != 0) badBlocks_++;
        const size_t n = static_cast<size_t>(bytes) / 4;
        const size_t have = fill_.load();
        const size_t take = std::min(n, captured_.size() - have);
        std::copy(block, block + take, captured_.begin() + static_cast<long>(have));
        fill_ = have + take;
        return bytes;
    }
    int Output(int32_t* block, int bytes) override {
        const int frames = bytes / (4 * outChannels_);
        zt::FillTone(tone_, block, frames, outChannels_, position_);
        position_ += frames;
        return bytes;
    }
    std::vector<float> Captured() const {
        std::vector<int32_t> c(captured_.begin(), captured_.begin() + static_cast<long>(fill_.load()));
        return zt::FromInt32(c);
    }
    int BadBlocks() const { return badBlocks_.load(); }

    zt::BlockTone tone_;

private:
    int outChannels_, inChannels_;
    int64_t position_ = 0;
    std::vector<int32_t> captured_;
    std::atomic<size_t> fill_{0};
    std::atomic<int> badBlocks_{0};
};

std::vector<float> ReadS16(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<int16_t> s;
    int16_t v;
    while (f.read(reinterpret_cast<char*>(&v), 2)) s.push_back(v);
    return zt::FromInt16(s);
}

class PulseLayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pulse_.Start({{"studio", 2, 48000, "Studio_Out"},
                                  {"six", 6, 48000, "Six_Channel"},
                                  {"eight", 8, 48000, ""},
                                  {"mono", 1, 44100, ""}}))
            << pulse_.Error();
        // A real source, listed before the monitors; it can be suspended. It delivers
        // more than its rate, so tests that measure a tone capture from a monitor.
        ASSERT_EQ(pulse_.Pactl("load-module module-null-source source_name=mic rate=48000 channels=2"), 0);
    }
    zt::PulseServer pulse_;
};

struct LatencyCase {
    int latencyMs;
    int rate;
    int64_t duration100ns;
};

TEST(PulseLatencyRule, DefaultMinimumAndAlignedValues) {
    const LatencyCase cases[] = {
        {-10, 48000, zd::kPulseDefaultPeriod100ns},   // "Default": the device's default period
        {-1, 44100, 100000},   // 441000 frames at 10 ms: already whole thousands
        {0, 48000, zd::kPulseMinPeriod100ns},   // below the minimum: the minimum
        {1, 48000, zd::kPulseMinPeriod100ns},
        {2, 48000, zd::kPulseMinPeriod100ns},
        {20, 48000, 200000},
        {3, 44100, 30158},   // 132300 raised to 133000, * 10000 / 44100
    };
    for (const LatencyCase& c : cases) {
        EXPECT_EQ(zd::BufferDuration100ns(c.latencyMs, zd::kPulseDefaultPeriod100ns, zd::kPulseMinPeriod100ns,
                                          c.rate),
                  c.duration100ns)
            << "latency " << c.latencyMs << " at " << c.rate;
    }
}

TEST(PulseChannelLists, GatherAndScatterByIndex) {
    // 8-channel device frames holding 10*frame + channel.
    std::vector<int32_t> dev(3 * 8);
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 8; ++c) dev[f * 8 + c] = 10 * f + c;
    const std::vector<zd::LayerChannel> in{{"", 2}, {"", 3}, {"", 9}};   // 9: not on the device
    std::vector<int32_t> out(3 * 3, -1);
    zd::GatherChannels(dev.data(), 8, 3, in.data(), 3, out.data());
    EXPECT_EQ(out, (std::vector<int32_t>{2, 3, 0, 12, 13, 0, 22, 23, 0}));

    const std::vector<zd::LayerChannel> outList{{"", 4}, {"", 5}};
    const std::vector<int32_t> src{7, 8, 17, 18};
    std::vector<int32_t> six(2 * 6, 99);   // stale samples must not survive
    zd::ScatterChannels(src.data(), outList.data(), 2, 2, six.data(), 6);
    EXPECT_EQ(six, (std::vector<int32_t>{0, 0, 0, 0, 7, 8, 0, 0, 0, 0, 17, 18}));
}

TEST_F(PulseLayer, ListsDescriptionsDefaultsMixFormatsAndMonitorsLast) {
    std::vector<zd::LayerEndpoint> list;
    std::string error;
    ASSERT_TRUE(zd::ListPulseDevices(pulse_.Server(), &list, &error)) << error;
    std::vector<zd::LayerEndpoint> sinks, sources;
    for (const auto& e : list) (e.capture ? sources : sinks).push_back(e);
    ASSERT_EQ(sinks.size(), 4u);
    EXPECT_EQ(sinks[0].name, "studio");
    EXPECT_EQ(sinks[0].description, "Studio_Out");
    EXPECT_TRUE(sinks[0].isDefault);
    EXPECT_EQ(sinks[0].channels, 2);
    EXPECT_EQ(sinks[1].channels, 6);
    EXPECT_FALSE(sinks[1].isDefault);
    EXPECT_EQ(sinks[3].rates, std::vector<int>{44100});
    EXPECT_EQ(sinks[3].channels, 1);
    for (const auto& s : sinks) EXPECT_FALSE(s.description.empty()) << s.name;

    ASSERT_EQ(sources.size(), 5u);
    EXPECT_EQ(sources[0].name, "mic");
    EXPECT_FALSE(sources[0].monitor);
    for (size_t i = 1; i < sources.size(); ++i) EXPECT_TRUE(sources[i].monitor) << sources[i].name;
    EXPECT_EQ(sources[1].name, "studio.monitor");
    EXPECT_TRUE(sources[1].isDefault);
    EXPECT_EQ(sources[3].channels, 8);

    std::vector<zd::LayerEndpoint> none;
    EXPECT_FALSE(zd::ListPulseDevices("unix:/nonexistent/native", &none, &error));
    EXPECT_TRUE(none.empty());
}

TEST_F(PulseLayer, NameFilterKeepsTheNamedAndTheDefaultEndpoint) {
    zd::PulseDriver driver(pulse_.Server());
    driver.getDeviceInfo("eight.monitor", "six");
    ASSERT_TRUE(driver.errorText().empty()) << driver.errorText();
    ASSERT_EQ(driver.captureEndpoints().size(), 2u);   // the default and the named one
    EXPECT_EQ(driver.captureEndpoints()[0].name, "studio.monitor");
    EXPECT_EQ(driver.captureEndpoints()[1].name, "eight.monitor");
    ASSERT_EQ(driver.renderEndpoints().size(), 2u);
    EXPECT_EQ(driver.renderEndpoints()[1].name, "six");

    zd::PulseFormat in, out;
    // A name that is gone falls back to the default endpoint of its direction.
    driver.getDeviceInfo("", "");
    EXPECT_TRUE(driver.openDevices("gone", "six", 20, &in, &out)) << driver.errorText();
    EXPECT_EQ(in.rate, 48000);
    EXPECT_EQ(out.channels, 6);
    EXPECT_TRUE(driver.openDevices("System default", "mono", 20, &in, &out)) << driver.errorText();
    EXPECT_EQ(out.rate, 44100);   // shared mode: the mix rate
    EXPECT_EQ(driver.bufferDuration100ns(), 200000);
    EXPECT_EQ(driver.captureBufferFrames(), 960);
}

// Descriptions repeat and may equal another device's name; a device is chosen
// by its name alone.
TEST_F(PulseLayer, ADeviceIsChosenByItsNameNotByAnotherOnesDescription) {
    ASSERT_EQ(pulse_.Pactl("load-module module-null-sink sink_name=usb_a channels=2 rate=48000 "
                           "sink_properties=device.description=usb_b"),
              0);
    ASSERT_EQ(pulse_.Pactl("load-module module-null-sink sink_name=usb_b channels=1 rate=48000 "
                           "sink_properties=device.description=usb_b"),
              0);
    zd::PulseDriver driver(pulse_.Server());
    driver.getDeviceInfo("", "usb_b");
    ASSERT_TRUE(driver.errorText().empty()) << driver.errorText();
    std::vector<std::string> names;
    for (const zd::PulseEndpoint& e : driver.renderEndpoints()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"studio", "usb_b"}));
    zd::PulseFormat in, out;
    driver.getDeviceInfo("", "");
    ASSERT_TRUE(driver.openDevices("usb_b.monitor", "usb_b", 20, &in, &out)) << driver.errorText();
    std::string sinkInputs;
    ASSERT_EQ(pulse_.Pactl("list short sink-inputs", &sinkInputs), 0);
    std::string sinks;
    ASSERT_EQ(pulse_.Pactl("list short sinks", &sinks), 0);
    // The playback stream sits on usb_b's index.
    std::string usbB;
    for (size_t at = 0; at < sinks.size();) {
        const size_t end = sinks.find('\n', at);
        const std::string line = sinks.substr(at, end - at);
        if (line.find("\tusb_b\t") != std::string::npos) usbB = line.substr(0, line.find('\t'));
        at = end == std::string::npos ? sinks.size() : end + 1;
    }
    ASSERT_FALSE(usbB.empty()) << sinks;
    EXPECT_NE(sinkInputs.find("\t" + usbB + "\t"), std::string::npos) << sinkInputs << sinks;
    driver.releaseClients();
}

TEST_F(PulseLayer, OutputListFourFiveCarriesSignalOnlyOnThoseChannels) {
    zd::PulseDriver driver(pulse_.Server());
    driver.getDeviceInfo("", "");
    zd::PulseFormat in, out;
    // The layer takes a frame of output per captured frame: the capture must run at
    // the sink's rate, or the frames dropped break the tone's phase.
    ASSERT_TRUE(driver.openDevices("studio.monitor", "six", 10, &in, &out)) << driver.errorText();
    EXPECT_EQ(out.channels, 6);
    ToneCallback cb(48000, 2, 2, 1.0);
    ASSERT_TRUE(driver.StartDriver(&cb, {{"L", 0}, {"R", 1}}, {{"", 4}, {"", 5}}, 48000))
        << driver.errorText();
    zt::TempDir dir;
    const std::string raw = dir.File("six.raw");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(pulse_.Record("six.monitor", 6, 48000, 2.0, raw));
    driver.stopThread();
    const std::vector<float> x = ReadS16(raw);
    const size_t frames = x.size() / 6;
    ASSERT_GT(frames, 48000u);
    for (int c = 0; c < 4; ++c) EXPECT_LT(zt::RmsDbfs(x.data(), frames, 6, c), -80.0) << "channel " << c;
    // Level bounds leave room for render underruns on a loaded machine; the
    // placement is what this checks.
    for (int c = 4; c < 6; ++c) {
        const double level = zt::GoertzelDbfs(x.data(), frames, 6, c, 48000, cb.tone_.ChannelHz(c - 4));
        EXPECT_GT(level, -20.0) << "channel " << c;
        EXPECT_LT(level, -5.0) << "channel " << c;
        // A swap would put the other tone on this channel at full level.
        EXPECT_LT(zt::GoertzelDbfs(x.data(), frames, 6, c, 48000, cb.tone_.ChannelHz(5 - c)), level - 30.0)
            << "list channels swapped on channel " << c;
        EXPECT_NEAR(zt::DominantFrequency(x.data(), frames, 6, c, 48000), cb.tone_.ChannelHz(c - 4), 1.0)
            << "channel " << c;
    }
}

using zbt::ClampedTone;

TEST_F(PulseLayer, PartlyFilledOutputBlocksPlayAsOneContinuousTone) {
    zd::PulseDriver driver(pulse_.Server());
    driver.getDeviceInfo("", "");
    zd::PulseFormat in, out;
    ASSERT_TRUE(driver.openDevices("six.monitor", "studio", 10, &in, &out)) << driver.errorText();
    ClampedTone cb(240);   // 5 ms of the 10 ms periods
    const std::vector<zd::LayerChannel> lr{{"L", 0}, {"R", 1}};
    ASSERT_TRUE(driver.StartDriver(&cb, lr, lr, 48000)) << driver.errorText();
    zt::TempDir dir;
    const std::string raw = dir.File("studio.raw");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(pulse_.Record("studio.monitor", 2, 48000, 2.0, raw));
    driver.stopThread();
    const std::vector<float> x = ReadS16(raw);
    const size_t frames = x.size() / 2;
    ASSERT_GT(frames, 48000u);
    // Stale halves of periods would break the tone into fragments: most 100 ms
    // windows must hold it whole, at its level.
    const std::vector<double> levels = zt::WindowLevelsDbfs(x.data(), frames, 2, 0, 48000, 440.0);
    EXPECT_NEAR(levels[levels.size() / 2], -6.0, 0.5);
    EXPECT_GT(levels[levels.size() / 4], -7.0);
}

// Counts the frames each side hands over; the audio thread stalls once inside
// the input call, as on a loaded machine, so the capture that follows is a burst
// longer than the sink's playback queue.
class StallOnceCallback : public zd::BlockCallback {
public:
    explicit StallOnceCallback(int stallMs) : stallMs_(stallMs) {}
    int Input(const int32_t*, int bytes, int64_t) override {
        input_ += bytes / 8;
        if (input_.load() > 9600 && !stalled_) {
            stalled_ = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(stallMs_));
        }
        return bytes;
    }
    int Output(int32_t* block, int bytes) override {
        std::fill(block, block + bytes / 4, 0);
        output_ += bytes / 8;
        return bytes;
    }
    int64_t InputFrames() const { return input_.load(); }
    int64_t OutputFrames() const { return output_.load(); }

private:
    int stallMs_;
    bool stalled_ = false;   // audio thread only
    std::atomic<int64_t> input_{0}, output_{0};
};

TEST_F(PulseLayer, AStalledAudioThreadStillTakesAFrameOfOutputPerCapturedFrame) {
    zd::PulseDriver driver(pulse_.Server());
    driver.getDeviceInfo("", "");
    zd::PulseFormat in, out;
    ASSERT_TRUE(driver.openDevices("mic", "studio", 10, &in, &out)) << driver.errorText();
    StallOnceCallback cb(400);   // five times the 80 ms playback queue
    const std::vector<zd::LayerChannel> lr{{"L", 0}, {"R", 1}};
    ASSERT_TRUE(driver.StartDriver(&cb, lr, lr, 48000)) << driver.errorText();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    driver.stopThread();
    // The case happened: the burst did not fit the sink.
    EXPECT_GT(driver.droppedRenderFrames(), 0);
    EXPECT_EQ(driver.droppedCaptureFrames(), 0);
    ASSERT_GT(cb.InputFrames(), 48000) << "capture restarts " << driver.captureRestarts();
    // What comes back is recorded as the output side takes it: both sides span
    // the same frames, the stall included.
    EXPECT_EQ(cb.OutputFrames(), cb.InputFrames());
}

TEST_F(PulseLayer, CaptureListTwoThreeGathersThoseChannelsOfAnEightChannelSource) {
    zt::TempDir dir;
    // Channel k of the source carries 300 + 100k Hz.
    std::vector<zt::ToneSpec> tones;
    for (int k = 0; k < 8; ++k) tones.push_back({300.0 + 100.0 * k, -12.0, k});
    zt::PeerProcess pacat;
    ASSERT_TRUE(
        pulse_.Play(&pacat, "eight", zt::MultiTone(48000, 8, 6.0, tones), 48000, 8, dir.path(),
                    {"--channel-map=aux0,aux1,aux2,aux3,aux4,aux5,aux6,aux7", "--no-remap", "--no-remix"}))
        << pacat.Error();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    zd::PulseDriver driver(pulse_.Server());
    driver.getDeviceInfo("", "");
    zd::PulseFormat in, out;
    ASSERT_TRUE(driver.openDevices("eight.monitor", "studio", 10, &in, &out)) << driver.errorText();
    EXPECT_EQ(in.channels, 8);
    ToneCallback cb(48000, 2, 2, 2.0);
    ASSERT_TRUE(driver.StartDriver(&cb, {{"", 2}, {"", 3}}, {{"L", 0}, {"R", 1}}, 48000));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    driver.stopThread();
    const std::vector<float> x = cb.Captured();
    const size_t frames = x.size() / 2;
    ASSERT_GT(frames, 48000u);
    EXPECT_EQ(cb.BadBlocks(), 0);
    // Skip the start, before pacat's audio reached the monitor.
    const float* tail = x.data() + (frames / 2) * 2;
    const size_t n = frames - frames / 2;
    EXPECT_NEAR(zt::DominantFrequency(tail, n, 2, 0, 48000), 500.0, 1.0);
    EXPECT_NEAR(zt::DominantFrequency(tail, n, 2, 1, 48000), 600.0, 1.0);
    EXPECT_NEAR(zt::GoertzelDbfs(tail, n, 2, 0, 48000, 500.0), -12.0, 1.0);
    EXPECT_LT(zt::GoertzelDbfs(tail, n, 2, 0, 48000, 300.0), -60.0);
}

TEST_F(PulseLayer, StalledCaptureRestartsAfterTheTimeoutAndStopJoinsWithinTwoSeconds) {
    zd::PulseDriver driver(pulse_.Server());
    driver.getDeviceInfo("", "");
    zd::PulseFormat in, out;
    ASSERT_TRUE(driver.openDevices("mic", "studio", 10, &in, &out)) << driver.errorText();
    ToneCallback cb(48000, 2, 2, 10.0);
    ASSERT_TRUE(driver.StartDriver(&cb, {{"L", 0}, {"R", 1}}, {{"L", 0}, {"R", 1}}, 48000));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(driver.capturedFrames(), 0);
    EXPECT_EQ(driver.captureRestarts(), 0);
    ASSERT_EQ(pulse_.Pactl("suspend-source mic 1"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(driver.captureRestarts(), 0) << "restarted before the 3000 ms wait ran out";
    QElapsedTimer t;
    t.start();
    while (driver.captureRestarts() == 0 && t.elapsed() < 3000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(driver.captureRestarts(), 1);
    // Still stalled: the stop wakes the waiting thread instead of waiting it out.
    QElapsedTimer stop;
    stop.start();
    driver.stopThread();
    EXPECT_LT(stop.elapsed(), 2000);
    EXPECT_FALSE(driver.isRunning());
}

TEST_F(PulseLayer, RefusesAPeriodThatDoesNotFitTheScratchBlock) {
    zd::PulseDriver driver(pulse_.Server());
    driver.getDeviceInfo("", "");
    zd::PulseFormat in, out;
    // 8 channels x 4 bytes x 2 s at 48 kHz is far above 512 KiB.
    EXPECT_FALSE(driver.openDevices("eight.monitor", "studio", 2000, &in, &out));
    EXPECT_NE(driver.errorText().find("does not fit"), std::string::npos) << driver.errorText();
    ToneCallback cb(48000, 2, 2, 0.1);
    EXPECT_FALSE(driver.StartDriver(&cb, {}, {}, 48000));
}

// Counts the layer's failure reports; the blocks are silence.
class FailureCounter : public zd::BlockCallback {
public:
    int Input(const int32_t*, int bytes, int64_t) override { return bytes; }
    int Output(int32_t* block, int bytes) override {
        std::fill(block, block + bytes / 4, 0);
        return bytes;
    }
    void DeviceFailed() override { failures_++; }
    int Failures() const { return failures_.load(); }

private:
    std::atomic<int> failures_{0};
};

struct VanishCase {
    const char* what;
    bool capture;   // the unloaded sink is the capture's (its monitor) or the playback's
};

// A device unloaded while the thread runs ends the thread within the capture
// wait with the device named, and the stop and release after it do not abort
// (libpulse asserts on a null operation). Each round loads a fresh sink.
TEST_F(PulseLayer, AnUnloadedDeviceEndsTheThreadWithItsNameAndStopsCleanly) {
    const VanishCase cases[] = {{"capture", true}, {"playback", false}};
    constexpr int kRounds = 20;
    for (const VanishCase& c : cases) {
        for (int round = 0; round < kRounds; ++round) {
            std::string index;
            ASSERT_EQ(
                pulse_.Pactl("load-module module-null-sink sink_name=usb rate=48000 channels=2", &index), 0)
                << index;
            zd::PulseDriver driver(pulse_.Server());
            driver.getDeviceInfo("", "");
            zd::PulseFormat in, out;
            ASSERT_TRUE(driver.openDevices(c.capture ? "usb.monitor" : "studio.monitor",
                                           c.capture ? "studio" : "usb", 10, &in, &out))
                << c.what << " round " << round << ": " << driver.errorText();
            FailureCounter cb;
            const std::vector<zd::LayerChannel> lr{{"L", 0}, {"R", 1}};
            ASSERT_TRUE(driver.StartDriver(&cb, lr, lr, 48000)) << driver.errorText();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_EQ(pulse_.Pactl("unload-module " + index.substr(0, index.find_first_of("\r\n"))), 0)
                << c.what;
            QElapsedTimer t;
            t.start();
            while (driver.isRunning() && t.elapsed() < 5000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_FALSE(driver.isRunning()) << c.what << " round " << round << ": the thread kept running";
            // Told at the stream's failure, not only at the 3 s capture restart.
            EXPECT_LT(t.elapsed(), zd::kCaptureTimeoutMs) << c.what << " round " << round;
            EXPECT_EQ(cb.Failures(), 1) << c.what << " round " << round;
            const std::string expected = c.capture ? "input device \"usb.monitor\"" : "output device \"usb\"";
            EXPECT_NE(driver.errorText().find(expected), std::string::npos)
                << c.what << " round " << round << ": " << driver.errorText();
            driver.stopThread();
            driver.releaseClients();
            EXPECT_FALSE(driver.errorText().empty());
        }
    }
    // The other devices are still there to choose: the next opening runs.
    zd::PulseDriver driver(pulse_.Server());
    driver.getDeviceInfo("", "");
    zd::PulseFormat in, out;
    ASSERT_TRUE(driver.openDevices("six.monitor", "studio", 10, &in, &out)) << driver.errorText();
    FailureCounter cb;
    const std::vector<zd::LayerChannel> lr{{"L", 0}, {"R", 1}};
    ASSERT_TRUE(driver.StartDriver(&cb, lr, lr, 48000)) << driver.errorText();
    QElapsedTimer t;
    t.start();
    while (driver.capturedFrames() < 4800 && t.elapsed() < 3000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(driver.capturedFrames(), 4800);
    driver.stopThread();
    EXPECT_EQ(cb.Failures(), 0);
}

// The server killed under a running thread: the thread ends saying so, the
// stop does not abort, and a driver made after a restart runs again.
TEST(PulseServerLoss, AKilledServerEndsTheThreadAndARestartedOneRuns) {
    for (int round = 0; round < 10; ++round) {
        zt::PulseServer pulse;
        ASSERT_TRUE(pulse.Start({{"studio", 2, 48000, ""}})) << pulse.Error();
        zd::PulseDriver driver(pulse.Server());
        driver.getDeviceInfo("", "");
        zd::PulseFormat in, out;
        ASSERT_TRUE(driver.openDevices("studio.monitor", "studio", 10, &in, &out)) << driver.errorText();
        FailureCounter cb;
        const std::vector<zd::LayerChannel> lr{{"L", 0}, {"R", 1}};
        ASSERT_TRUE(driver.StartDriver(&cb, lr, lr, 48000)) << driver.errorText();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pulse.Stop();
        QElapsedTimer t;
        t.start();
        while (driver.isRunning() && t.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(driver.isRunning()) << "round " << round;
        EXPECT_EQ(cb.Failures(), 1) << "round " << round;
        EXPECT_NE(driver.errorText().find("server went away"), std::string::npos) << driver.errorText();
        driver.stopThread();
        driver.releaseClients();
    }
}

}   // namespace
