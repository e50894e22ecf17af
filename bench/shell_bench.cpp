// The program's cold start to its first shown window (offscreen), and its peak resident
// memory once idle beside baresip idle in the same run. Each start gets fresh XDG
// folders, so no settings or hand-over socket carry over.

#include <benchmark/benchmark.h>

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

struct Child {
    pid_t pid = -1;
    int err = -1;   // the child's stderr
    int in = -1;   // the child's stdin, held open so an interactive peer stays up
    std::string folder;
};

std::string makeFolder() {
    char name[] = "/tmp/zenu-shell-bench-XXXXXX";
    const char* made = mkdtemp(name);
    return made ? made : "";
}

Child spawn(const std::vector<std::string>& argv, bool shellHome) {
    Child child;
    child.folder = makeFolder();
    int errPipe[2], inPipe[2];
    if (pipe(errPipe) != 0 || pipe(inPipe) != 0) return child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(inPipe[0], 0);
        dup2(errPipe[1], 2);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 1);
        close(errPipe[0]);
        close(inPipe[1]);
        if (shellHome) {
            const std::string runtime = child.folder + "/runtime";
            mkdir(runtime.c_str(), 0700);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (child.folder + "/config").c_str(), 1);
            setenv("XDG_DATA_HOME", (child.folder + "/data").c_str(), 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            setenv("QT_LOGGING_RULES", "zenu.shell.debug=true", 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(errPipe[1]);
    close(inPipe[0]);
    child.err = errPipe[0];
    child.in = inPipe[1];
    return child;
}

// Reads the child's stderr until a line holds the text; false at the time-out.
bool waitForText(const Child& child, const std::string& text, std::chrono::milliseconds timeout) {
    std::string seen;
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        pollfd p{child.err, POLLIN, 0};
        const int left =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        if (poll(&p, 1, left > 0 ? left : 0) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(child.err, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, size_t(n));
        if (seen.find(text) != std::string::npos) return true;
    }
    return false;
}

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

void stop(Child& child) {
    if (child.pid > 0) {
        kill(child.pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 300 && waitpid(child.pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (waitpid(child.pid, &status, WNOHANG) == 0) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
        }
    }
    if (child.err >= 0) close(child.err);
    if (child.in >= 0) close(child.in);
    if (!child.folder.empty()) std::system(("rm -rf '" + child.folder + "'").c_str());
    child = Child{};
}

void BM_ColdStartToFirstWindow(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        Child child = spawn({ZENU_SUBSCRIBE}, true);
        const bool shown = waitForText(child, "zenu.shell: window shown", std::chrono::seconds(30));
        const auto elapsed = Clock::now() - start;
        stop(child);
        if (!shown) {
            state.SkipWithError("the window did not show");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
}
BENCHMARK(BM_ColdStartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Both programs idle for 2 s after start-up; the peak resident set is read then.
void BM_IdlePeakResidentMemory(benchmark::State& state) {
    long shell = -1, baresip = -1;
    for (auto _ : state) {
        Child ours = spawn({ZENU_SUBSCRIBE}, true);
        if (!waitForText(ours, "zenu.shell: startup done", std::chrono::seconds(30))) {
            stop(ours);
            state.SkipWithError("the shell did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        shell = peakResidentKib(ours.pid);
        stop(ours);

        const std::string config = makeFolder();
        Child peer = spawn({"baresip", "-f", config}, false);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        baresip = kill(peer.pid, 0) == 0 ? peakResidentKib(peer.pid) : -1;
        stop(peer);
        std::system(("rm -rf '" + config + "'").c_str());
    }
    state.counters["shell_peak_rss_kib"] = double(shell);
    state.counters["baresip_peak_rss_kib"] = double(baresip);
}
BENCHMARK(BM_IdlePeakResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}   // namespace
