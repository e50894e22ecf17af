#pragma once
// Helpers of the video tests: NAL walking, Annex-B conversion and short ffmpeg or
// ffprobe runs (started as peers, waited for, their log read back), waiting on the
// event loop.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "process.h"

namespace zvt {

// Runs the event loop until done() holds or timeoutMs have passed.
template <typename Done>
bool WaitFor(Done done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done()) return true;
        QThread::msleep(5);
    }
    return done();
}

struct Nal {
    int type;
    std::vector<uint8_t> bytes;
};

// The units of one length-prefixed picture; false when a length runs past the end.
inline bool SplitLengthPrefixed(const uint8_t* data, int size, std::vector<Nal>* out) {
    int at = 0;
    while (at < size) {
        if (at + 4 > size) return false;
        const uint32_t l = (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) |
                           (uint32_t(data[at + 2]) << 8) | uint32_t(data[at + 3]);
        if (l == 0 || l > uint32_t(size - at - 4)) return false;
        out->push_back({data[at + 4] & 0x1F, std::vector<uint8_t>(data + at + 4, data + at + 4 + l)});
        at += 4 + int(l);
    }
    return true;
}

inline void AppendAnnexB(const std::vector<Nal>& units, std::vector<uint8_t>* out) {
    for (const Nal& n : units) {
        const uint8_t start[4] = {0, 0, 0, 1};
        out->insert(out->end(), start, start + 4);
        out->insert(out->end(), n.bytes.begin(), n.bytes.end());
    }
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct ToolRun {
    int exitCode = -1;
    std::string output;   // stdout and stderr together
};

// Runs a tool to its end (at most timeout); its output lands in logDir.
inline ToolRun RunTool(const std::vector<std::string>& argv, const std::string& logDir,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(120000)) {
    zt::PeerProcess p;
    ToolRun r;
    if (!p.Start(argv, logDir)) {
        r.output = p.Error();
        return r;
    }
    p.WaitForExit(timeout);
    r.exitCode = p.Stop();
    r.output = p.Output();
    return r;
}

}   // namespace zvt
