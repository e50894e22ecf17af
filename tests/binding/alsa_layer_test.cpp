// The ALSA exclusive layer: the format probe and choice against capability
// tables, the latency rule's period and buffer, and the I/O loop paced by
// ALSA's pulse PCM reaching a private PulseAudio daemon.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cerrno>

#include "devices/alsa/alsa_driver.h"
#include "clamped_tone.h"
#include "devices/driver_callbacks.h"
#include "jack_tester.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"

// ALSA's upmix and vdownmix plugins keep their private data past close.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libasound_module_pcm_upmix.so\nleak:libasound_module_pcm_vdownmix.so\n";
}

namespace zd = zenu_devices;

namespace {

bool Same(const zd::ExclusiveFormat& a, const zd::ExclusiveFormat& b) {
    return a.channels == b.channels && a.rate == b.rate && a.validBits == b.validBits &&
           a.containerBits == b.containerBits;
}

struct ProbeCase {
    const char* what;
    std::vector<zd::ExclusiveFormat> accepted;
    zd::ExclusiveFormat expected;
};

TEST(AlsaExclusiveProbe, FirstAcceptedCandidateInTheProbeOrder) {
    const ProbeCase cases[] = {
        {"width varies fastest, then rate", {{2, 44100, 16, 16}, {2, 48000, 24, 32}}, {2, 48000, 24, 32}},
        {"more channels first", {{2, 48000, 32, 32}, {8, 96000, 32, 32}}, {8, 96000, 32, 32}},
        {"24 in 24 before 16", {{6, 48000, 16, 16}, {6, 48000, 24, 24}}, {6, 48000, 24, 24}},
        {"nothing: the last candidate", {}, {1, 32000, 16, 16}},
    };
    for (const ProbeCase& c : cases) {
        int asked = 0;
        const zd::ExclusiveFormat got = zd::ProbeExclusiveFormat([&](const zd::ExclusiveFormat& f) {
            ++asked;
            for (const auto& a : c.accepted)
                if (Same(a, f)) return true;
            return false;
        });
        EXPECT_TRUE(Same(got, c.expected)) << c.what << ": " << got.channels << "/" << got.rate << "/"
                                           << got.validBits << "/" << got.containerBits;
        if (c.accepted.empty()) { EXPECT_EQ(asked, 10 * 5 * 4) << c.what; }
    }
}

TEST(AlsaExclusiveProbe, FormatChoiceTakesTheSmallerRateAndBits) {
    const struct {
        zd::AlsaRequest req;
        zd::ExclusiveFormat excl;
        int rate, bits;
        bool in24of32;
    } cases[] = {
        {{48000, 32, false}, {2, 44100, 24, 32}, 44100, 24, true},
        {{44100, 16, false}, {2, 48000, 32, 32}, 44100, 16, false},
        {{48000, 32, false}, {2, 48000, 24, 24}, 48000, 24, false},
        {{96000, 32, false}, {8, 192000, 32, 32}, 96000, 32, false},
    };
    for (const auto& c : cases) {
        const zd::AlsaRequest r = zd::ChooseExclusiveFormat(c.req, c.excl);
        EXPECT_EQ(r.rate, c.rate);
        EXPECT_EQ(r.bits, c.bits);
        EXPECT_EQ(r.in24of32, c.in24of32);
    }
}

TEST(AlsaExclusiveProbe, PeriodIsTheAlignedDurationAndTheBufferTwoPeriods) {
    const struct {
        int latencyMs, rate;
        int period, buffer;
    } cases[] = {{20, 48000, 960, 1920}, {-1, 48000, 480, 960}, {1, 48000, 144, 288}, {3, 44100, 133, 266}};
    for (const auto& c : cases) {
        const zd::AlsaPeriod p = zd::AlsaPeriodFor(c.latencyMs, 100000, 30000, c.rate);
        EXPECT_EQ(p.periodFrames, c.period) << c.latencyMs;
        EXPECT_EQ(p.bufferFrames, c.buffer) << c.latencyMs;
    }
}

TEST(AlsaExclusiveProbe, DeviceSamplesConvertToAndFromTheHandOver) {
    const struct {
        zd::ExclusiveFormat f;
        std::vector<uint8_t> bytes;   // one sample as the device holds it
        int32_t value;   // the same sample in the hand-over
    } cases[] = {
        {{1, 48000, 16, 16}, {0x34, 0x92}, int32_t(0x92340000u)},
        {{1, 48000, 24, 24}, {0x56, 0x34, 0x92}, int32_t(0x92345600u)},
        {{1, 48000, 24, 32}, {0x56, 0x34, 0x92, 0xff}, int32_t(0x92345600u)},
        {{1, 48000, 24, 32}, {0x56, 0x34, 0x12, 0x00}, int32_t(0x12345600u)},
        {{1, 48000, 32, 32}, {0x78, 0x56, 0x34, 0x92}, int32_t(0x92345678u)},
    };
    for (const auto& c : cases) {
        int32_t v = 0;
        zd::DeviceSamplesToInt32(c.bytes.data(), c.f, 1, &v);
        EXPECT_EQ(v, c.value) << c.f.validBits << "/" << c.f.containerBits;
        std::vector<uint8_t> back(c.bytes.size(), 0xaa);
        zd::Int32ToDeviceSamples(&c.value, c.f, 1, back.data());
        EXPECT_EQ(back, c.bytes) << c.f.validBits << "/" << c.f.containerBits;
    }
}

class Tone2 : public zd::BlockCallback {
public:
    explicit Tone2(size_t capacity) { captured_.resize(capacity); }
    int Input(const int32_t* block, int bytes, int64_t) override {
        const size_t have = fill_.load();
        const size_t take = std::min(static_cast<size_t>(bytes) / 4, captured_.size() - have);
        std::copy(block, block + take, captured_.begin() + static_cast<long>(have));
        fill_ = have + take;
        return bytes;
    }
    int Output(int32_t* block, int bytes) override {
        const int frames = bytes / 8;
        zt::FillTone(tone_, block, frames, 2, pos_);
        pos_ += frames;
        return bytes;
    }
    zt::BlockTone tone_{48000, -6.0, 440.0, 0.0, 32};
    std::vector<int32_t> captured_;
    std::atomic<size_t> fill_{0};
    int64_t pos_ = 0;
};

TEST(AlsaIoLoop, RunsPacedThroughThePulsePcmAndCarriesTheTone) {
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"studio", 2, 48000, ""}})) << pulse.Error();
    pulse.ExportToEnvironment();
    // ALSA's pulse PCM, defined for this process only.
    zt::TempDir home;
    std::ofstream(home.File(".asoundrc")) << "pcm.pulse { type pulse }\nctl.pulse { type pulse }\n";
    setenv("HOME", home.path().c_str(), 1);

    zd::AlsaDriver driver;
    ASSERT_TRUE(driver.openDevices("pulse", "pulse", 20, 48000, 2, 2)) << driver.errorText();
    Tone2 cb(48000 * 2 * 6);
    ASSERT_TRUE(driver.Start(&cb, {{"L", 0}, {"R", 1}}, {{"L", 0}, {"R", 1}}));
    // The null sink renders in long blocks until a client asks for a short latency.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const int64_t f0 = driver.capturedFrames();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const int64_t f1 = driver.capturedFrames();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const auto s0 = std::chrono::steady_clock::now();
    driver.stopThread();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count(), 1.0);
    // Paced by the device, not as fast as the CPU goes (a free-running loop gives
    // millions of frames a second). Through the pulse plugin the count over 3 s has
    // come out up to 11 % short on some runs; the bound allows that, not more.
    EXPECT_EQ(driver.captureRestarts(), 0);
    const double rate = static_cast<double>(f1 - f0) / secs;
    EXPECT_GT(rate, 48000.0 * 0.85);
    EXPECT_LT(rate, 48000.0 * 1.1);
    // What we played into the sink comes back through its monitor.
    std::vector<int32_t> c(cb.captured_.begin(), cb.captured_.begin() + static_cast<long>(cb.fill_.load()));
    const std::vector<float> x = zt::FromInt32(c);
    const size_t frames = x.size() / 2;
    ASSERT_GT(frames, 96000u);
    const float* tail = x.data() + 48000 * 2;
    const size_t n = frames - 48000;
    const int xruns = driver.xruns();
    if (xruns == 0) {
        EXPECT_NEAR(zt::DominantFrequency(tail, n, 2, 0, 48000), 440.0, 1.0);
        EXPECT_NEAR(zt::GoertzelDbfs(tail, n, 2, 1, 48000, 440.0), -6.0, 1.0);
        return;
    }
    // On a busy machine the loop can miss its period; every xrun it counted and
    // recovered from is a gap and a phase step in what the monitor hears, which one
    // measure over seconds reads as a wrong pitch and a lost level. Read per 100 ms
    // window then: the pitch most windows hold, and the level of the window that
    // holds the tone best (with many xruns most windows have a gap). A phase step
    // moves a window's pitch by a few Hz, a wrong rate (44.1 for 48 kHz) by 36 Hz.
    std::vector<double> pitch;
    for (size_t at = 0; at + 4800 <= n; at += 4800)
        pitch.push_back(zt::DominantFrequency(tail + 2 * at, 4800, 2, 0, 48000));
    std::sort(pitch.begin(), pitch.end());
    const std::vector<double> levels = zt::WindowLevelsDbfs(tail, n, 2, 1, 48000, 440.0);
    EXPECT_NEAR(pitch[pitch.size() / 2], 440.0, 5.0) << xruns << " xruns";
    EXPECT_NEAR(levels.back(), -6.0, 1.0) << xruns << " xruns";
}

using zbt::ClampedTone;

TEST(AlsaIoLoop, PartlyFilledOutputBlocksPlayAsOneContinuousTone) {
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"studio", 2, 48000, ""}, {"mic", 2, 48000, ""}})) << pulse.Error();
    pulse.ExportToEnvironment();
    // Capture from a silent source, so that what the old loop replayed of the
    // capture block is silence, not the tone coming back. The pulse PCM with a
    // device argument is the one libasound2-plugins defines.
    zt::TempDir home;
    zd::AlsaDriver driver;
    ASSERT_TRUE(driver.openDevices("pulse:mic.monitor", "pulse:studio", 20, 48000, 2, 2))
        << driver.errorText();
    ClampedTone cb(driver.period().periodFrames / 2);
    ASSERT_TRUE(driver.Start(&cb, {{"L", 0}, {"R", 1}}, {{"L", 0}, {"R", 1}}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string raw = home.File("studio.raw");
    ASSERT_TRUE(pulse.Record("studio.monitor", 2, 48000, 3.0, raw));
    driver.stopThread();
    EXPECT_EQ(driver.shortOutputs(), 0);
    std::ifstream in(raw, std::ios::binary);
    std::vector<int16_t> s16;
    for (int16_t v; in.read(reinterpret_cast<char*>(&v), 2);) s16.push_back(v);
    const std::vector<float> x = zt::FromInt16(s16);
    const size_t frames = x.size() / 2;
    ASSERT_GT(frames, 96000u);
    // Stale or silent halves of blocks would break the tone into fragments: most
    // 100 ms windows after the first second hold it whole, at its level.
    const std::vector<double> levels = zt::WindowLevelsDbfs(x.data(), frames, 2, 0, 48000, 440.0, 48000);
    EXPECT_NEAR(levels[levels.size() / 2], -6.0, 0.5);
    EXPECT_GT(levels[levels.size() / 4], -7.0);
}

// Counts the frames each side hands over. Each capture checks that the output so far
// matched the input so far: a stop may land between a block's capture and its output,
// so the totals alone may differ by the last block.
class FrameCounter : public zd::BlockCallback {
public:
    int Input(const int32_t*, int bytes, int64_t) override {
        if (output_.load() != input_.load()) unmatched_++;
        lastInput_ = bytes / 8;
        input_ += bytes / 8;
        return bytes;
    }
    int Output(int32_t* block, int bytes) override {
        std::fill(block, block + bytes / 4, 0);
        output_ += bytes / 8;
        return bytes;
    }
    void DeviceFailed() override { failures_++; }
    std::atomic<int64_t> input_{0}, output_{0};
    std::atomic<int> failures_{0}, unmatched_{0}, lastInput_{0};
};

// The loop from a null source (it runs ahead of its rate, as two devices' clocks
// drift apart) into a null sink, through ALSA's pulse PCM.
class AlsaMicLoop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pulse.Start({{"studio", 2, 48000, ""}})) << pulse.Error();
        ASSERT_EQ(pulse.Pactl("load-module module-null-source source_name=mic rate=48000 channels=2"), 0);
        pulse.ExportToEnvironment();
        ASSERT_TRUE(driver.openDevices("pulse:mic", "pulse:studio", 10, 48000, 2, 2)) << driver.errorText();
        ASSERT_TRUE(driver.Start(&cb, {{"L", 0}, {"R", 1}}, {{"L", 0}, {"R", 1}}));
    }
    zt::PulseServer pulse;
    FrameCounter cb;
    zd::AlsaDriver driver;   // stopped before the callback and the server go
};

// A capture that delivers faster than the playback takes: the hand-over still
// gives a frame of output per captured frame, and what the playback has no room
// for is dropped, so the return path stays in step with the receive buffer.
TEST_F(AlsaMicLoop, ACaptureAheadOfThePlaybackStillTakesAFrameOfOutputPerCapturedFrame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    driver.stopThread();
    ASSERT_GT(cb.input_.load(), 48000);
    EXPECT_GT(driver.droppedRenderFrames(), 0) << "the capture never ran ahead";
    EXPECT_EQ(cb.unmatched_.load(), 0) << "a captured block without its output before the next";
    const int64_t owed = cb.input_.load() - cb.output_.load();
    EXPECT_TRUE(owed == 0 || owed == cb.lastInput_.load()) << owed << " frames of output missing";
}

// The sound server behind the PCMs goes away while the loop runs: the loop ends
// and says so, instead of spinning on a device that only returns errors.
TEST_F(AlsaMicLoop, ADeviceThatGoesAwayEndsTheLoopAndIsReported) {
    const auto started = std::chrono::steady_clock::now();
    while (cb.input_.load() < 4800 && std::chrono::steady_clock::now() - started < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(cb.input_.load(), 4800);
    pulse.Stop();
    const auto t0 = std::chrono::steady_clock::now();
    while (cb.failures_.load() == 0 && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(cb.failures_.load(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(zd::kAlsaCaptureTimeoutMs));
    EXPECT_NE(driver.errorText().find("input device pulse:mic is no longer available"), std::string::npos)
        << driver.errorText();
    driver.stopThread();
    driver.releaseClients();
}

TEST(AlsaIoLoop, AMissingDeviceIsReportedByNameAndReason) {
    zd::AlsaDriver driver;
    EXPECT_FALSE(driver.openDevices("hw:97,0", "hw:97,0", 20, 48000, 2, 2));
    EXPECT_NE(driver.errorText().find("hw:97,0"), std::string::npos) << driver.errorText();
    // ALSA's reason follows the name (here the card that does not exist).
    EXPECT_NE(driver.errorText().find(std::string("hw:97,0 (") + snd_strerror(-EINVAL) + ")"),
              std::string::npos)
        << driver.errorText();
    Tone2 cb(16);
    EXPECT_FALSE(driver.Start(&cb, {}, {}));
}

// Real ALSA devices that take one rate, one sample format or a fixed channel
// count: JACK's PCM (floats only, the server's rate, a port per channel) on a
// dummy server at 44.1 kHz, alone or behind ALSA's own converters.
class AlsaRestricted : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(jack.Start(44100, 256, 4, 4)) << jack.Error();
        jack.ExportToEnvironment();
        std::ofstream(home.File(".asoundrc"))
            << "pcm.zn_float { type jack playback_ports { 0 system:playback_1 1 system:playback_2 }"
               " capture_ports { 0 system:capture_1 1 system:capture_2 } }\n"
               "pcm.zn_float4 { type jack"
               " playback_ports { 0 system:playback_1 1 system:playback_2 2 system:playback_3 3 "
               "system:playback_4 }"
               " capture_ports { 0 system:capture_1 1 system:capture_2 2 system:capture_3 3 system:capture_4 "
               "} }\n"
               // integers of any width, 44.1 kHz and two channels only
               "pcm.zn_int { type lfloat slave { pcm zn_float format FLOAT_LE } }\n"
               // four channels only
               "pcm.zn_int4 { type lfloat slave { pcm zn_float4 format FLOAT_LE } }\n"
               // playback of 16-bit samples only
               "pcm.zn_s16 { type upmix slave.pcm zn_int4 channels 4 }\n"
               // playback of 16-bit samples on four to six channels only
               "pcm.zn_s16x4 { type vdownmix slave.pcm zn_int }\n";
        setenv("HOME", home.path().c_str(), 1);
        // alsa-lib keeps the configuration it read under an earlier HOME.
        snd_config_update_free_global();
    }
    zt::JackServer jack;
    zt::TempDir home;
};

std::string Text(const zd::ExclusiveFormat& f) {
    return std::to_string(f.channels) + "ch/" + std::to_string(f.rate) + "/" + std::to_string(f.validBits) +
           "in" + std::to_string(f.containerBits);
}

// Asked for 48 kHz in 32 bits on two channels, each device is opened in what it
// takes instead of failing.
TEST_F(AlsaRestricted, TheProbedFormatOpensADeviceOfAnotherRateWidthOrChannelCount) {
    const struct {
        const char* capture;
        const char* render;
        zd::ExclusiveFormat in, out;
    } cases[] = {
        {"zn_int", "zn_s16", {2, 44100, 32, 32}, {2, 44100, 16, 16}},
        {"zn_int4", "zn_s16x4", {4, 44100, 32, 32}, {4, 44100, 16, 16}},
    };
    for (const auto& c : cases) {
        zd::AlsaDriver driver;
        ASSERT_TRUE(driver.openDevices(c.capture, c.render, 20, 48000, 2, 2))
            << c.capture << ": " << driver.errorText();
        EXPECT_EQ(driver.rate(), 44100) << c.capture;
        EXPECT_EQ(Text(driver.captureFormat()), Text(c.in)) << c.capture;
        EXPECT_EQ(Text(driver.renderFormat()), Text(c.out)) << c.render;
        FrameCounter cb;
        ASSERT_TRUE(driver.Start(&cb, {{"L", 0}, {"R", 1}}, {{"L", 0}, {"R", 1}})) << driver.errorText();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        driver.stopThread();
        EXPECT_EQ(cb.failures_.load(), 0) << c.capture << ": " << driver.errorText();
        // Paced by the 44.1 kHz server: about a second's frames, two channels each.
        EXPECT_GT(cb.input_.load(), 44100 / 2) << c.capture;
        EXPECT_LT(cb.input_.load(), 44100 * 2) << c.capture;
    }
}

// The hand-over's tone played through the 16-bit device arrives at its pitch and
// level: the samples were converted, and the rate is the device's.
TEST_F(AlsaRestricted, AToneThroughASixteenBitDeviceKeepsItsPitchAndLevel) {
    zbt::Tester listener;
    listener.amp = 0.0;
    ASSERT_TRUE(listener.Open(jack.Name(), 2.0, "listener"));
    zd::AlsaDriver driver;
    ASSERT_TRUE(driver.openDevices("zn_int", "zn_s16", 20, 48000, 2, 2)) << driver.errorText();
    ASSERT_EQ(driver.renderFormat().validBits, 16);
    Tone2 cb(16);
    cb.tone_ = zt::BlockTone{44100, -6.0, 440.0, 0.0, 32};
    ASSERT_TRUE(driver.Start(&cb, {{"L", 0}, {"R", 1}}, {{"L", 0}, {"R", 1}}));
    // The PCM's own JACK client: its first output carries the front left channel.
    std::string port;
    const char** ports = jack_get_ports(listener.client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
    for (int i = 0; ports && ports[i]; ++i) {
        const std::string p = ports[i];
        if (p.rfind("system:", 0) != 0 && p.rfind("listener", 0) != 0 && port.empty()) port = p;
    }
    jack_free(ports);
    ASSERT_FALSE(port.empty());
    ASSERT_EQ(jack_connect(listener.client, port.c_str(), listener.Port("in").c_str()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    listener.fill = 0;
    const auto t0 = std::chrono::steady_clock::now();
    while (listener.fill.load() < listener.recorded.size() &&
           std::chrono::steady_clock::now() - t0 < std::chrono::seconds(6))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    driver.stopThread();
    ASSERT_EQ(listener.fill.load(), listener.recorded.size());
    const float* x = listener.recorded.data();
    const size_t n = listener.recorded.size();
    EXPECT_NEAR(zt::DominantFrequency(x, n, 1, 0, 44100), 440.0, 2.0);
    const std::vector<double> levels = zt::WindowLevelsDbfs(x, n, 1, 0, 44100, 440.0);
    ASSERT_FALSE(levels.empty());
    EXPECT_NEAR(levels[levels.size() / 2], -6.0, 1.0);
}

// A device the program cannot use is refused on open with ALSA's reason, naming it.
TEST_F(AlsaRestricted, ADeviceThatCannotBeUsedIsRefusedWithTheReason) {
    const struct {
        const char* capture;
        const char* render;
        int channels;
        std::string says;
    } cases[] = {
        {"zn_float", "zn_int", 2,
         std::string("input device zn_float takes no 16, 24 or 32-bit integer samples at 32 to 192 kHz (") +
             snd_strerror(-EINVAL) + ")"},
        {"zn_int", "zn_float", 2, "output device zn_float takes no 16, 24 or 32-bit integer samples"},
        {"zn_int", "zn_int", 3,
         std::string("input device zn_int has 2 channel(s), 3 are needed (") + snd_strerror(-EINVAL) + ")"},
    };
    for (const auto& c : cases) {
        zd::AlsaDriver driver;
        EXPECT_FALSE(driver.openDevices(c.capture, c.render, 20, 48000, c.channels, c.channels));
        EXPECT_NE(driver.errorText().find(c.says), std::string::npos) << driver.errorText();
        Tone2 cb(16);
        EXPECT_FALSE(driver.Start(&cb, {}, {}));
    }
}

}   // namespace
