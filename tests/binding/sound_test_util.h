#pragma once

// Helpers of the binding tests that play through real sound servers. Test
// thread only.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "clivelib.h"
#include "tone.h"

namespace zbt {

// Runs the Qt event loop for `ms`, so queued signals arrive.
inline void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A parec recording (raw s16le) as floats.
inline std::vector<float> ReadRawS16(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<int16_t> s;
    int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), 2)) s.push_back(v);
    return zt::FromInt16(s);
}

// A protocol-32 L16 48 kHz stereo station on the binding.
inline void SetupL16Station(CLiveLib& lib) {
    StationProfileInitDefaults(&lib.profile);
    lib.profile.protocol = 32;
    lib.profile.codec = CodecL16;
    lib.profile.channels = 2;
    lib.profile.sampleRate = 48000;
    lib.settings.station = &lib.profile;
    lib.settings.codec = CodecL16;
    lib.settings.channels = 2;
    lib.settings.sampleRate = 48000;
}

}   // namespace zbt
