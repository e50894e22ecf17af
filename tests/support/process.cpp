#include "process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "ports.h"

extern char** environ;

namespace zt {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::milliseconds(10);

bool IsExecutable(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string Search(const std::string& name, const std::string& pathVar) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return IsExecutable(name) ? name : "";
    for (size_t start = 0; start <= pathVar.size();) {
        size_t end = pathVar.find(':', start);
        if (end == std::string::npos) end = pathVar.size();
        std::string dir = pathVar.substr(start, end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (IsExecutable(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

std::string ReadFrom(const std::string& path, size_t offset) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(static_cast<std::streamoff>(offset));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Decode(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return -WTERMSIG(waitStatus);
    return PeerProcess::kNoStatus;
}

// Polls until done() holds or the time is up. Liveness is sampled before
// done() so that output written just before exiting is still seen.
template <typename Done>
bool PollUntil(const PeerProcess& p, std::chrono::milliseconds timeout, Done done) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const bool alive = p.Running();
        if (done()) return true;
        if (!alive || Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPoll);
    }
}

enum Stage { kChdir, kExec };

// Runs in the forked child: only async-signal-safe calls from here on.
[[noreturn]] void RunChild(const char* program, char* const* argv, char* const* envp, const char* workDir,
                           int logFd, int nullFd, int errFd, pid_t parent) {
    // Masks and ignored signals survive exec; a test that blocks SIGTERM for
    // its own reasons must not make every peer unstoppable.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s) sigaction(s, &dfl, nullptr);

    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);   // the test died before prctl
    setpgid(0, 0);
    dup2(nullFd, 0);
    dup2(logFd, 1);
    dup2(logFd, 2);
    // Sockets the test left open without CLOEXEC would keep its ports busy.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);

    int report[2] = {kChdir, 0};
    if (*workDir == '\0' || chdir(workDir) == 0) {
        report[0] = kExec;
        execve(program, argv, envp);
    }
    report[1] = errno;
    ssize_t ignored = write(errFd, report, sizeof(report));
    (void)ignored;
    _exit(127);
}

std::vector<char*> CStrings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

constexpr const char* kMarkName = "ZENU_PEER_MARK";

// A file below /proc, "" once its process has gone (streams throw on that read error).
std::string ReadProc(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fd);
    return out;
}

bool HasMark(pid_t pid, const std::string& mark) {
    if (mark.empty()) return false;
    const std::string environ = ReadProc("/proc/" + std::to_string(pid) + "/environ");
    const std::string entry = std::string(kMarkName) + "=" + mark + '\0';
    for (size_t at = environ.find(entry); at != std::string::npos; at = environ.find(entry, at + 1))
        if (at == 0 || environ[at - 1] == '\0') return true;
    return false;
}

std::vector<pid_t> Marked(const std::string& mark) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const pid_t pid = pid_t(std::atoi(entry.path().filename().c_str()));
        if (pid > 0 && pid != getpid() && HasMark(pid, mark)) found.push_back(pid);
    }
    return found;
}

}   // namespace

std::string PeerProcess::FindProgram(const std::string& name) {
    const char* path = getenv("PATH");
    return Search(name, path ? path : "");
}

bool PeerProcess::Start(const std::vector<std::string>& argv, const std::string& logDir, const Env& extraEnv,
                        const std::string& workDir) {
    error_.clear();
    if (pid_ > 0) return Fail("already running");
    if (argv.empty()) return Fail("empty argv");

    Env env;
    for (char** e = environ; *e; ++e) {
        const char* eq = strchr(*e, '=');
        if (eq) env[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
    }
    for (const auto& [key, value] : extraEnv) env[key] = value;
    // Inherited by all the peer starts, orphans included, unless one clears it.
    static std::atomic<unsigned> runs{0};
    mark_ = std::to_string(getpid()) + "." + std::to_string(++runs);
    env[kMarkName] = mark_;

    const auto path = env.find("PATH");
    std::string program = Search(argv[0], path == env.end() ? "" : path->second);
    if (program.empty()) return Fail(argv[0] + ": not found");
    // A relative path means relative to here, not to workDir.
    program = std::filesystem::absolute(program).string();

    const std::string stem = std::filesystem::path(argv[0]).filename().string();
    int logFd = -1;
    for (int n = 1; logFd < 0; ++n) {
        logPath_ = logDir + "/" + stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".log";
        logFd = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (logFd < 0 && errno != EEXIST) return Fail(logPath_ + ": " + strerror(errno));
    }
    int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int errPipe[2];
    if (nullFd < 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        const std::string why = std::string("setup: ") + strerror(errno);
        close(logFd);
        if (nullFd >= 0) close(nullFd);
        return Fail(why);
    }

    std::vector<std::string> args(argv), envStrings;
    for (const auto& [key, value] : env) envStrings.push_back(key + "=" + value);
    std::vector<char*> argsC = CStrings(args), envC = CStrings(envStrings);

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        RunChild(program.c_str(), argsC.data(), envC.data(), workDir.c_str(), logFd, nullFd, errPipe[1],
                 parent);
    }
    const int forkErrno = errno;
    close(errPipe[1]);
    close(logFd);
    close(nullFd);
    if (child < 0) {
        close(errPipe[0]);
        return Fail(std::string("fork: ") + strerror(forkErrno));
    }

    // The pipe closes on a successful exec, or carries why it failed.
    int report[2];
    ssize_t n;
    while ((n = read(errPipe[0], report, sizeof(report))) < 0 && errno == EINTR) {}
    close(errPipe[0]);
    if (n == static_cast<ssize_t>(sizeof(report))) {
        int st;
        while (waitpid(child, &st, 0) < 0 && errno == EINTR) {}
        return Fail((report[0] == kChdir ? "chdir " + workDir : "exec " + program) + ": " +
                    strerror(report[1]));
    }
    pid_ = child;
    status_ = kNoStatus;
    return true;
}

bool PeerProcess::Running() const {
    if (pid_ <= 0) return false;
    siginfo_t info{};
    // WNOWAIT leaves the zombie for Stop() to reap, so the pid stays ours.
    if (waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
    return info.si_pid == 0;
}

std::string PeerProcess::Output() const { return logPath_.empty() ? "" : ReadFrom(logPath_, 0); }

bool PeerProcess::WaitForLine(const std::string& regex, std::chrono::milliseconds timeout) const {
    const std::regex re(regex);
    size_t offset = 0;
    std::string pending;
    return PollUntil(*this, timeout, [&] {
        std::string chunk = ReadFrom(logPath_, offset);
        offset += chunk.size();
        pending += chunk;
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            if (std::regex_search(pending.cbegin(), pending.cbegin() + static_cast<std::ptrdiff_t>(nl), re))
                return true;
        }
        return std::regex_search(pending, re);   // a last line without newline, e.g. a prompt
    });
}

bool PeerProcess::WaitForTcpPort(int port, std::chrono::milliseconds timeout) const {
    return PollUntil(*this, timeout, [port] { return TcpPortAccepts(port); });
}

bool PeerProcess::WaitForUdpBound(int port, std::chrono::milliseconds timeout) const {
    return PollUntil(*this, timeout, [port] { return UdpPortBound(port); });
}

bool PeerProcess::WaitForExit(std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    while (Running()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

std::vector<pid_t> PeerProcess::Family() const {
    if (pid_ <= 0) return {};
    std::map<pid_t, std::vector<pid_t>> children;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const pid_t pid = pid_t(std::atoi(entry.path().filename().c_str()));
        if (pid <= 0) continue;
        const std::string stat = ReadProc(entry.path().string() + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size()) continue;
        char state = 0;
        pid_t ppid = 0;
        // A zombie has ended already; its parent has yet to reap it.
        if (std::sscanf(stat.c_str() + close + 2, "%c %d", &state, &ppid) == 2 && state != 'Z')
            children[ppid].push_back(pid);
    }
    std::vector<pid_t> family{pid_};
    for (size_t i = 0; i < family.size(); ++i) {
        const auto found = children.find(family[i]);
        if (found != children.end()) family.insert(family.end(), found->second.begin(), found->second.end());
    }
    return family;
}

int PeerProcess::Stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0) return status_;
    // Servers start their connections in sessions of their own, out of reach of the
    // group kill, and they are orphaned once the peer is gone: held by pidfd now, so
    // a pid reused later is never hit. The peer is stopped while they are listed,
    // so it starts none after.
    std::vector<int> descendants;
    if (Running()) {
        kill(pid_, SIGSTOP);
        for (pid_t pid : Family())
            if (pid != pid_)
                if (const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); fd >= 0)
                    descendants.push_back(fd);
        kill(pid_, SIGTERM);
        kill(pid_, SIGCONT);   // a frozen peer takes its SIGTERM too, not only the SIGKILL
        if (!WaitForExit(grace)) kill(pid_, SIGKILL);
    }
    siginfo_t info{};
    while (waitid(P_PID, pid_, &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {}
    // Not reaped yet, so the group id cannot have been reused by a stranger.
    kill(-pid_, SIGKILL);
    for (int fd : descendants) {
        syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
        close(fd);
    }
    // Whatever left the tree before (a middle process ended) still has the mark.
    for (pid_t pid : Marked(mark_)) {
        const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        if (fd < 0) continue;
        if (HasMark(pid, mark_))
            syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);   // not a reused pid
        close(fd);
    }
    int st = 0;
    pid_t reaped;
    while ((reaped = waitpid(pid_, &st, 0)) < 0 && errno == EINTR) {}
    status_ = reaped == pid_ ? Decode(st) : kNoStatus;
    pid_ = -1;
    return status_;
}

// Read before the peer is stopped: a peer that stops answering shows as its log's
// last line only, which does not say whether it waits for us, for the disk or for
// the scheduler.
std::string PeerProcess::WhereItWaits() const {
    std::string out;
    if (pid_ <= 0) return out;
    for (pid_t pid : Family()) {
        const std::string dir = "/proc/" + std::to_string(pid);
        std::string state;
        std::istringstream status(ReadProc(dir + "/status"));
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Name:", 0) == 0 || line.rfind("State:", 0) == 0) state += line + "  ";
        if (state.empty()) continue;
        std::string syscall = ReadProc(dir + "/syscall");
        syscall = syscall.substr(0, syscall.find(' '));
        out += std::to_string(pid) + "  " + state + "wchan: " + ReadProc(dir + "/wchan") +
               "  syscall: " + syscall + "\n";
        out += ReadProc(dir + "/stack");   // root only
    }
    return out;
}

PeerProcess::~PeerProcess() {
    // The log is the only trace of what a peer did, and its folder is
    // usually removed right after.
    const bool failed = !logPath_.empty() && ::testing::UnitTest::GetInstance()->current_test_info() &&
                        ::testing::Test::HasFailure();
    const std::string waits = failed ? WhereItWaits() : std::string();
    Stop();
    if (failed) {
        std::string log = Output();
        constexpr size_t kTail = 4000;
        if (log.size() > kTail) log = "..." + log.substr(log.size() - kTail);
        std::cerr << "--- " << logPath_ << " ---\n" << log << "\n--- end of " << logPath_ << " ---\n";
        if (!waits.empty()) std::cerr << "--- its processes as the test ended ---\n" << waits;
    }
}

std::string ShellOutput(const std::string& command, int* status) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        if (status) *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

}   // namespace zt
