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

#include "binding_station.h"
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

}   // namespace zbt
