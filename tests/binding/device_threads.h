#pragma once
// The scheduling policy of this process's threads by name, and whether the
// process may raise a thread to real-time priority at all (root, an rtprio limit).

#include <pthread.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace zbt {

// SCHED_OTHER, SCHED_FIFO, ... of the first thread called `name`; -1 when there is none.
inline int ThreadPolicy(const std::string& name) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm == name) return sched_getscheduler(std::stoi(task.path().filename().string()));
    }
    return -1;
}

inline bool RealTimeGranted() {
    bool granted = false;
    std::thread([&] {
        sched_param p{};
        p.sched_priority = 1;
        granted = pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0;
    }).join();
    return granted;
}

}   // namespace zbt
