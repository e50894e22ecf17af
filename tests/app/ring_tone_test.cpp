// The ring tone of an incoming call reaches the sound server: a probe process rings into
// a private PulseAudio daemon's null sink, and the sink's monitor is recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "build_paths.h"
#include "process.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"

namespace {

TEST(RingTone, IncomingCallRingsOnTheDefaultSink) {
    if (!zt::PeerProcess::ProgramAvailable("pulseaudio")) GTEST_SKIP() << "pulseaudio not installed";
    zt::TempDir dir;
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"ring", 1, 16000, ""}})) << pulse.Error();

    zt::PeerProcess probe;
    zt::PeerProcess::Env env = pulse.Env();
    env["QT_QPA_PLATFORM"] = "offscreen";
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + dir.File("no-bus");   // the window fallback
    env["HOME"] = dir.path();
    env["XDG_RUNTIME_DIR"] = dir.path();
    ASSERT_TRUE(
        probe.Start({zt::paths::kPlatformProbe, "notify", "Studio", "1", "wait:8000"}, dir.path(), env))
        << probe.Error();
    ASSERT_TRUE(probe.WaitForLine("popup:1 state:1", std::chrono::seconds(20))) << probe.Output();

    // The tone file is 2.2 s long (two bursts of 440 + 480 Hz, then a pause) and loops:
    // 3 s hold at least one burst.
    const std::string raw = dir.File("ring.raw");
    ASSERT_TRUE(pulse.Record("ring.monitor", 1, 16000, 3.0, raw));
    const std::vector<float> samples = [&raw] {
        std::ifstream in(raw, std::ios::binary);
        std::vector<int16_t> s;
        int16_t v;
        while (in.read(reinterpret_cast<char*>(&v), 2)) s.push_back(v);
        return zt::FromInt16(s);
    }();
    ASSERT_GT(samples.size(), 16000u);
    // The loudest 100 ms block: the recording holds pauses of the ring as well.
    double best440 = zt::kFloorDbfs, best480 = zt::kFloorDbfs, at1000 = zt::kFloorDbfs;
    for (size_t at = 0; at + 1600 <= samples.size(); at += 1600) {
        const double level = zt::GoertzelDbfs(samples.data() + at, 1600, 1, 0, 16000, 440.0);
        if (level > best440) {
            best440 = level;
            best480 = zt::GoertzelDbfs(samples.data() + at, 1600, 1, 0, 16000, 480.0);
            at1000 = zt::GoertzelDbfs(samples.data() + at, 1600, 1, 0, 16000, 1000.0);
        }
    }
    EXPECT_GT(best440, -20.0);
    EXPECT_GT(best480, -20.0);
    EXPECT_LT(at1000, best440 - 30.0);
    probe.Stop();
}

}   // namespace
