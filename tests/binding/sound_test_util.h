#pragma once

// Helpers of the binding tests that play through real sound servers. Test
// thread only.

#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "binding_station.h"
#include "clivelib.h"
#include "sound_servers.h"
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

}   // namespace zbt
