#pragma once

// Helpers of the binding tests that play through real sound servers. Test
// thread only.

#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <functional>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "binding_station.h"
#include "clivelib.h"
#include "devices/layer_adapters.h"
#include "event_pump.h"
#include "process.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"

namespace zbt {

using zt::Pump;

// The device of that name in a listing, or an empty one.
inline ZenuAudioDevice FindDevice(const QList<ZenuAudioDevice>& list, const QString& name) {
    for (const ZenuAudioDevice& d : list)
        if (d.name == name) return d;
    return ZenuAudioDevice{};
}

// A private PulseAudio with these null sinks made the process's sound server, and
// the Linux audio layers installed to use it.
inline void StartPulseForLayers(zt::PulseServer* pulse, const std::vector<zt::NullSinkSpec>& sinks) {
    ASSERT_TRUE(pulse->Start(sinks)) << pulse->Error();
    pulse->ExportToEnvironment();
    InstallLinuxAudioLayers();
}

// Records `seconds` of a source with parec while the Qt event loop keeps running
// (Qt audio is fed from it, so a blocked loop would starve the stream). `started`
// runs once parec has received its first data: an idle null sink only renders
// its monitor from then on, so what is sent after that lands in the recording.
inline bool RecordWhilePumping(const zt::PulseServer& pulse, const std::string& source, int channels,
                               int rate, double seconds, const std::string& rawPath,
                               const std::function<void()>& started) {
    std::atomic<bool> done{false};
    bool recorded = false;
    std::thread rec([&] {
        recorded = pulse.Record(source, channels, rate, seconds, rawPath);
        done.store(true);
    });
    bool signalled = false;
    while (!done.load()) {
        struct stat st {};
        if (!signalled && stat(rawPath.c_str(), &st) == 0 && st.st_size > 0) {
            signalled = true;
            started();
        }
        Pump(5);
    }
    rec.join();
    return recorded && signalled;
}

// A parec recording (raw s16le) as floats.
inline std::vector<float> ReadRawS16(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<int16_t> s;
    int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), 2)) s.push_back(v);
    return zt::FromInt16(s);
}

// ffmpeg receiving the L16 44.1 kHz stereo stream our station sends to port on
// loopback (payload type 10), 5 s of it into dir/heard.wav; back once it listens.
inline void StartL16Listener(const zt::TempDir& dir, int port, zt::PeerProcess* ffmpeg) {
    std::ofstream(dir.File("stream.sdp"))
        << "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=zenu\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
        << "m=audio " << port << " RTP/AVP 10\r\na=rtpmap:10 L16/44100/2\r\n";
    ASSERT_TRUE(ffmpeg->Start({"ffmpeg", "-hide_banner", "-nostdin", "-protocol_whitelist", "file,udp,rtp",
                               "-i", dir.File("stream.sdp"), "-t", "5", "-y", dir.File("heard.wav")},
                              dir.path()))
        << ffmpeg->Error();
    ASSERT_TRUE(ffmpeg->WaitForUdpBound(port, std::chrono::seconds(10))) << ffmpeg->Output();
}

// A 2 s tone of 1 kHz at levelDbfs recorded to path at 44.1 kHz stereo: its span
// (first to last sample above -40 dBFS) lasts the 2 s, and the span less its first
// and last half second holds the tone on both channels. context goes with a file
// that cannot be read (the recorder's output). dropped: frames the station counted
// as dropped on a busy machine (its sender queue full); they are all that may be
// missing, and each drop is a phase step, so the level is then read per window.
inline void ExpectTwoSecondsOfTone(const std::string& path, double levelDbfs, const std::string& context,
                                   size_t dropped = 0) {
    zt::AudioData a;
    ASSERT_TRUE(zt::ReadAudioFile(path, &a)) << context;
    ASSERT_EQ(a.rate, 44100);
    ASSERT_EQ(a.channels, 2);
    const auto first = zt::FirstOnset(a.samples.data(), a.frames, 2, 0, -40.0);
    ASSERT_TRUE(first.has_value());
    size_t last = a.frames;
    while (last > *first && std::fabs(a.samples[2 * (last - 1)]) < 0.01f) --last;
    EXPECT_NEAR(double(last - *first + dropped) / 44100.0, 2.0, 0.1) << dropped << " frames dropped";
    // Less than the two half seconds left out would leave no middle to measure.
    ASSERT_GT(last - *first, size_t(44100));
    const float* mid = a.samples.data() + 2 * (*first + 22050);
    const size_t n = (last - *first) - 44100;
    for (int ch : {0, 1}) {
        EXPECT_NEAR(zt::DominantFrequency(mid, n, 2, ch, 44100), 1000.0, 1.0) << ch;
        if (dropped == 0) {
            EXPECT_NEAR(zt::GoertzelDbfs(mid, n, 2, ch, 44100, 1000.0), levelDbfs, 1.5) << ch;
        } else {
            const std::vector<double> w = zt::WindowLevelsDbfs(mid, n, 2, ch, 44100, 1000.0);
            ASSERT_FALSE(w.empty());
            EXPECT_NEAR(w[w.size() / 2], levelDbfs, 1.5) << ch << ", " << dropped << " frames dropped";
        }
    }
}

}   // namespace zbt
