#pragma once
// A program started by a benchmark: fresh folders, its stderr read for log lines,
// its stdin held open, stopped with SIGTERM and then SIGKILL.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace zb {

struct Child {
    pid_t pid = -1;
    int err = -1;   // the child's stderr
    int in = -1;   // its stdin, held open so an interactive peer stays up
    std::string folder;
};

// programHome: our program, with its XDG folders in the fresh folder, shown on
// `platform` with the shell's log on. peerFolder: a peer given the fresh folder as
// its configuration folder (-f).
inline Child SpawnChild(std::vector<std::string> argv, bool programHome,
                        const std::string& platform = "offscreen", bool peerFolder = false) {
    Child child;
    char name[] = "/tmp/zenu-bench-XXXXXX";
    if (const char* made = mkdtemp(name)) child.folder = made;
    int errPipe[2], inPipe[2];
    if (child.folder.empty() || pipe(errPipe) != 0 || pipe(inPipe) != 0) return child;
    if (peerFolder) argv.insert(argv.end(), {"-f", child.folder});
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
            setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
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
inline bool WaitForText(const Child& child, const std::string& text, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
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
inline void Drain(const Child& child) {
    char buffer[4096];
    pollfd p{child.err, POLLIN, 0};
    while (poll(&p, 1, 0) > 0 && read(child.err, buffer, sizeof buffer) > 0) {}
}

inline void StopChild(Child& child) {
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

}   // namespace zb
