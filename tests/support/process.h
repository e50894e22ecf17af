#pragma once

#include <sys/types.h>

#include <chrono>
#include <climits>
#include <map>
#include <string>
#include <vector>

namespace zt {

// An external program run as a peer of the code under test (a SIP agent, a
// streaming server, ...). Its stdout and stderr go to a log file, which is
// where the Wait* helpers look. Many programs block-buffer stdout when it is
// a file: ask them for line buffering (stdbuf -oL, python3 -u) when waiting
// for a line.
//
// The child gets its own process group, so that whatever it starts (a shell
// running `sleep`) is killed with it, and PR_SET_PDEATHSIG so that peers do
// not outlive a test process that crashes. The death signal follows the
// thread that called Start(): start peers from the test's own thread.
class PeerProcess {
public:
    using Env = std::map<std::string, std::string>;
    static constexpr int kNoStatus = INT_MIN;

    PeerProcess() = default;
    ~PeerProcess();   // Stop() with the default grace
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Starts argv[0] (searched in PATH unless it holds a '/') with the current
    // environment plus extraEnv, in workDir if given. The log is
    // <logDir>/<program>.log, or <program>-N.log when that is taken. False, with
    // Error() telling why, if the program could not be executed.
    bool Start(const std::vector<std::string>& argv, const std::string& logDir, const Env& extraEnv = {},
               const std::string& workDir = {});

    pid_t pid() const { return pid_; }
    bool Running() const;
    const std::string& LogPath() const { return logPath_; }
    std::string Output() const;   // everything logged so far
    const std::string& Error() const { return error_; }

    // These give up early, after one last look, once the process has exited.
    bool WaitForLine(const std::string& regex, std::chrono::milliseconds timeout) const;
    bool WaitForTcpPort(int port, std::chrono::milliseconds timeout) const;
    bool WaitForUdpBound(int port, std::chrono::milliseconds timeout) const;
    bool WaitForExit(std::chrono::milliseconds timeout) const;

    // SIGTERM, then SIGKILL once the grace has passed; leftovers in the
    // process group are killed and the child is reaped. Returns the exit code,
    // or -signal if it was killed; kNoStatus if nothing was started.
    // The leftovers include what the peer started in sessions of their own, stopped
    // or not, their children, and orphans that still carry the peer's environment.
    int Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));
    // The peer and every live process below it, by parent; empty if nothing runs.
    std::vector<pid_t> Family() const;
    // Each process of the family: name, state, kernel wait channel and system call
    // (and, for root, its kernel stack). Printed, with the log, when a test failed.
    std::string WhereItWaits() const;

    static std::string FindProgram(const std::string& name);   // "" if not in PATH
    static bool ProgramAvailable(const std::string& name) { return !FindProgram(name).empty(); }

private:
    bool Fail(const std::string& why) {
        error_ = why;
        return false;
    }

    pid_t pid_ = -1;
    int status_ = kNoStatus;
    std::string logPath_;
    std::string error_;
    std::string mark_;   // in the environment of the peer and what it starts
};

// Runs a short command through the shell to its end and returns what it wrote to
// stdout; the command redirects stderr itself ("2>&1", "2>/dev/null"). The exit
// code goes to *status (-1 if it could not run or was killed).
std::string ShellOutput(const std::string& command, int* status = nullptr);

}   // namespace zt
