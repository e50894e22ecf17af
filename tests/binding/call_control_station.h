#pragma once
// A station in the test's own process driven through CLiveLib's call control: the
// audio devices are left out (startAudio starts nothing), the calls' texts and codes
// are kept as the live panel receives them. GUI thread only, as the binding's calls.

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QThread>

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "clivelib.h"

namespace zbt {

using Emitted = std::vector<std::pair<std::string, int>>;

inline std::string Codes(const Emitted& calls) {
    std::string out;
    for (const auto& e : calls) out += std::to_string(e.second) + " '" + e.first + "'\n";
    return out;
}

struct CallControlStation {
    CLiveLib lib;
    Emitted calls;
    QByteArray server;

    CallControlStation() {
        liveLib = &lib;
        lib.startAudio = [](bool) { return QString(); };
        StationProfileInitDefaults(&lib.profile);
        std::snprintf(lib.profile.name, sizeof lib.profile.name, "Studio");
        lib.settings.station = &lib.profile;
        QObject::connect(&lib, &CLiveLib::UpdateCall,
                         [this](QString text, int code) { calls.emplace_back(text.toStdString(), code); });
    }
    ~CallControlStation() {
        lib.Connect(false);
        lib.StopEngine();
        liveLib = nullptr;
    }
    CallControlStation(const CallControlStation&) = delete;
    CallControlStation& operator=(const CallControlStation&) = delete;

    void Use(int protocol, int codec, int rate, int channels, const std::string& text) {
        lib.profile.protocol = lib.settings.protocol = protocol;
        lib.profile.codec = static_cast<int8_t>(codec);
        lib.settings.codec = codec;
        lib.profile.sampleRate = lib.settings.sampleRate = rate;
        lib.profile.channels = static_cast<int8_t>(channels);
        lib.settings.channels = channels;
        lib.settings.inputChannels = 2;
        server = QByteArray::fromStdString(text);
        lib.settings.server = server.constData();
        std::snprintf(lib.profile.server, sizeof lib.profile.server, "%s", text.c_str());
    }
    // An SRT caller to 127.0.0.1:port sending MP2 stereo at 192 kbit/s, polled as the
    // live panel polls.
    void UseSrtMp2Sender(int port) {
        Use(ProtoSrtSend, CodecMp2, 48000, 2, "127.0.0.1:" + std::to_string(port));
        lib.profile.bitrate = lib.settings.bitrate = 192000;
        lib.SetPollInterval(100);
    }
    bool Has(int code) const {
        for (const auto& e : calls)
            if (e.second == code) return true;
        return false;
    }
};

// Entries of a folder (with . and ..): the sockets in /proc/self/fd or the threads in
// /proc/self/task that connects and disconnects must not leave behind.
inline int CountEntries(const char* dir) {
    int n = 0;
    if (DIR* d = opendir(dir)) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

// A first connect and hang-up, then `cycles` more, each reaching `state` and idle again:
// afterwards no socket, file or thread is left over.
// The receive worker rests between calls: its thread ends after a hang-up, and the
// system's thread entry goes a moment after Qt's wait returns, so a count is taken
// once the worker finished and the entries held still for 50 ms.
inline void WaitWorkerRests(CLiveLib& lib) {
    QCoreApplication::processEvents();
    if (lib.worker && lib.worker->interval.load() == 0) lib.worker->wait(5000);
    int last = -1;
    for (int i = 0; i < 100; ++i) {
        const int now = CountEntries("/proc/self/task") * 1000 + CountEntries("/proc/self/fd");
        if (now == last) return;
        last = now;
        QThread::msleep(50);
    }
}

inline void ExpectCyclesLeaveNothing(CLiveLib& lib, int state, int cycles = 50) {
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    lib.Connect(false);
    WaitWorkerRests(lib);
    const int fds = CountEntries("/proc/self/fd");
    const int threads = CountEntries("/proc/self/task");
    for (int i = 0; i < cycles; ++i) {
        ASSERT_EQ(lib.Connect(true).toStdString(), "") << i;
        ASSERT_EQ(lib.callState.load(), state) << i;
        ASSERT_EQ(lib.Connect(false).toStdString(), "") << i;
        ASSERT_EQ(lib.callState.load(), StateIdle) << i;
    }
    WaitWorkerRests(lib);
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds);
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
    EXPECT_TRUE(lib.sockets.isEmpty());
}

// One device block through the hand-over as the audio threads pass it: in goes to
// the engine (sent while active), the engine's output comes back in out. False,
// with nothing exchanged, while the engine is being replaced.
inline bool HandOverBlock(CLiveLib& lib, int32_t* in, int32_t* out, int frames, bool active) {
    if (!lib.EnterHandover()) return false;
    LivelibEngine* e = lib.engine.load();
    LivelibAudioInput(&e, in, frames, active);
    LivelibAudioOutput(&e, out, frames);
    lib.LeaveHandover();
    return true;
}

}   // namespace zbt
