// CPU the program takes with its main window shown and nothing live (no call, no
// playback, no recording), beside baresip idle in the same run. Each process gets
// fresh XDG folders; its CPU time is the sum over its threads' run time (schedstat,
// nanoseconds) across a window of some seconds that starts once it has settled.

#include <benchmark/benchmark.h>

#include "build_paths.h"
#include "program_child.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using zb::Child;
using zb::Drain;
using zb::WaitForText;

// Run time of all the process's threads so far, in ns.
double CpuNs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return -1;
    double ns = 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream stat(tasks + "/" + e->d_name + "/schedstat");
        double run = 0;
        if (stat >> run) ns += run;
    }
    closedir(dir);
    return ns;
}

constexpr auto kSettle = std::chrono::seconds(2);
constexpr auto kWindow = std::chrono::seconds(6);

// Percent of one core over the window.
double IdlePercent(const Child& child) {
    std::this_thread::sleep_for(kSettle);
    Drain(child);
    const double before = CpuNs(child.pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(kWindow);
    Drain(child);
    const double after = CpuNs(child.pid);
    const double wall = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (before < 0 || after < 0) return -1;
    return 100.0 * (after - before) / wall;
}

void BM_IdleCpuProgram(benchmark::State& state) {
    double percent = -1;
    for (auto _ : state) {
        Child ours = zb::SpawnChild({zt::paths::kSubscribeBin}, true);
        if (!WaitForText(ours, "zenu.shell: startup done", std::chrono::seconds(30))) {
            zb::StopChild(ours);
            state.SkipWithError("the program did not start");
            return;
        }
        percent = IdlePercent(ours);
        zb::StopChild(ours);
        state.SetIterationTime(std::chrono::duration<double>(kWindow).count());
    }
    state.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_IdleCpuProgram)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleCpuBaresip(benchmark::State& state) {
    double percent = -1;
    for (auto _ : state) {
        Child peer = zb::SpawnChild({"baresip"}, false, "offscreen", true);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (kill(peer.pid, 0) != 0) {
            zb::StopChild(peer);
            state.SkipWithError("baresip did not start");
            return;
        }
        percent = IdlePercent(peer);
        zb::StopChild(peer);
        state.SetIterationTime(std::chrono::duration<double>(kWindow).count());
    }
    state.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_IdleCpuBaresip)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}   // namespace
