// The program's cold start to its first shown window (offscreen) beside a minimal Qt
// widgets window started the same way (this binary run with --minimal-window), and its
// peak resident memory once idle beside baresip idle in the same run. Each start gets
// fresh XDG folders, so no settings or hand-over socket carry over.

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "build_paths.h"
#include "program_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using zb::Child;

// The platform the started programs show their windows on: offscreen, or xcb on the
// Xvfb display this binary starts for the start-up comparison.
std::string gPlatform = "offscreen";

// VmHWM: the peak resident set of the process so far.
long peakResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

void BM_ColdStartToFirstWindow(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        Child child = zb::SpawnChild({zt::paths::kSubscribeBin}, true, gPlatform);
        const bool shown = zb::WaitForText(child, "zenu.shell: window shown", std::chrono::seconds(30));
        const auto elapsed = Clock::now() - start;
        zb::StopChild(child);
        if (!shown) {
            state.SkipWithError("the window did not show");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
}
BENCHMARK(BM_ColdStartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

std::string selfPath() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string();
}

double startToShownMs(const std::vector<std::string>& argv) {
    const auto start = Clock::now();
    Child child = zb::SpawnChild(argv, true, gPlatform);
    const bool shown = zb::WaitForText(child, "zenu.shell: window shown", std::chrono::seconds(30));
    const auto elapsed = Clock::now() - start;
    zb::StopChild(child);
    return shown ? std::chrono::duration<double, std::milli>(elapsed).count() : -1;
}

pid_t gXvfb = -1;

// Xvfb on a display number it picks itself (-displayfd); ":N", or empty on failure.
std::string startXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return "";
    gXvfb = fork();
    if (gXvfb == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}

void stopXvfb() {
    if (gXvfb <= 0) return;
    kill(gXvfb, SIGTERM);
    int status = 0;
    waitpid(gXvfb, &status, 0);
    gXvfb = -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The program and the minimal window started alternately on one Xvfb display, so that
// both see the same load; the iteration time is the program's, the counters give both
// medians.
void BM_StartupAgainstMinimalQtWindow(benchmark::State& state) {
    const std::string self = selfPath();
    const std::string display = startXvfb();
    if (display.empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    setenv("DISPLAY", display.c_str(), 1);
    gPlatform = "xcb";
    std::vector<double> ours, minimal;
    for (auto _ : state) {
        const double a = startToShownMs({zt::paths::kSubscribeBin});
        const double b = startToShownMs({self, "--minimal-window"});
        if (a < 0 || b < 0) {
            state.SkipWithError("a window did not show");
            return;
        }
        ours.push_back(a);
        minimal.push_back(b);
        state.SetIterationTime(a / 1000.0);
    }
    gPlatform = "offscreen";
    stopXvfb();
    state.counters["zenu_ms"] = median(ours);
    state.counters["minimal_qt_ms"] = median(minimal);
    state.counters["ratio"] = median(ours) / median(minimal);
}
BENCHMARK(BM_StartupAgainstMinimalQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Both programs idle for 2 s after start-up; the peak resident set is read then.
void BM_IdlePeakResidentMemory(benchmark::State& state) {
    long shell = -1, baresip = -1;
    for (auto _ : state) {
        Child ours = zb::SpawnChild({zt::paths::kSubscribeBin}, true, gPlatform);
        if (!zb::WaitForText(ours, "zenu.shell: startup done", std::chrono::seconds(30))) {
            zb::StopChild(ours);
            state.SkipWithError("the shell did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        shell = peakResidentKib(ours.pid);
        zb::StopChild(ours);

        Child peer = zb::SpawnChild({"baresip"}, false, gPlatform, true);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        baresip = kill(peer.pid, 0) == 0 ? peakResidentKib(peer.pid) : -1;
        zb::StopChild(peer);
    }
    state.counters["shell_peak_rss_kib"] = double(shell);
    state.counters["baresip_peak_rss_kib"] = double(baresip);
}
BENCHMARK(BM_IdlePeakResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}   // namespace

// The reference: one empty widgets window, shown as the program shows its own.
class MinimalWindow : public QWidget {
protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        std::fprintf(stderr, "zenu.shell: window shown\n");
        std::fflush(stderr);
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--minimal-window") {
        QApplication app(argc, argv);
        MinimalWindow window;
        window.resize(640, 480);
        window.show();
        return app.exec();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
