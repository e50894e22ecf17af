// CPU the program takes with its main window shown and nothing live (no call, no
// playback, no recording), beside baresip idle in the same run. Each process gets
// fresh XDG folders; its CPU time is the sum over its threads' run time (schedstat,
// nanoseconds) across a window of some seconds that starts once it has settled.

#include <benchmark/benchmark.h>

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

struct Child {
    pid_t pid = -1;
    int err = -1;   // the child's stderr
    int in = -1;   // its stdin, held open so an interactive peer stays up
    std::string folder;
};

// programHome: our program's folders; otherwise baresip, its configuration folder
// (-f) in the fresh folder.
Child Spawn(std::vector<std::string> argv, bool programHome) {
    Child child;
    char name[] = "/tmp/zenu-idle-bench-XXXXXX";
    if (const char* made = mkdtemp(name)) child.folder = made;
    int errPipe[2], inPipe[2];
    if (child.folder.empty() || pipe(errPipe) != 0 || pipe(inPipe) != 0) return child;
    if (!programHome) argv.insert(argv.end(), {"-f", child.folder});
    child.pid = fork();
    if (child.pid == 0) {
        dup2(inPipe[0], 0);
        dup2(errPipe[1], 2);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 1);
        close(errPipe[0]);
        close(inPipe[1]);
        if (programHome) {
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
bool WaitForText(const Child& child, const std::string& text, std::chrono::milliseconds timeout) {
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

// Keeps the child's stderr drained so a chatty log never blocks it.
void Drain(const Child& child) {
    char buffer[4096];
    pollfd p{child.err, POLLIN, 0};
    while (poll(&p, 1, 0) > 0 && read(child.err, buffer, sizeof buffer) > 0) {}
}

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

void Stop(Child& child) {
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
        Child ours = Spawn({ZENU_SUBSCRIBE}, true);
        if (!WaitForText(ours, "zenu.shell: startup done", std::chrono::seconds(30))) {
            Stop(ours);
            state.SkipWithError("the program did not start");
            return;
        }
        percent = IdlePercent(ours);
        Stop(ours);
        state.SetIterationTime(std::chrono::duration<double>(kWindow).count());
    }
    state.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_IdleCpuProgram)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleCpuBaresip(benchmark::State& state) {
    double percent = -1;
    for (auto _ : state) {
        Child peer = Spawn({"baresip"}, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (kill(peer.pid, 0) != 0) {
            Stop(peer);
            state.SkipWithError("baresip did not start");
            return;
        }
        percent = IdlePercent(peer);
        Stop(peer);
        state.SetIterationTime(std::chrono::duration<double>(kWindow).count());
    }
    state.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_IdleCpuBaresip)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}   // namespace
