#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "process.h"

namespace zt {

// sipp on 127.0.0.1 playing one scenario, as caller or as called side, run as
// a PeerProcess from the test's own thread. Its log, its error trace
// (-trace_err) and any file the test writes for it live in the folder given at
// construction.
class Sipp {
public:
    struct Run {
        int callPort = 0;   // the port on 127.0.0.1 sipp calls; 0: sipp waits for calls
        int calls = 1;   // -m; 0: no limit
        // -timeout with -timeout_error: a scenario that stalls ends as failed.
        // Zero: no limit, for runs the caller stops.
        std::chrono::seconds timeout{15};
        bool traceErrors = true;   // -trace_err; off where a long run would fill the disk
        std::vector<std::string> extra;   // further arguments (-key name value, ...)
    };

    // Picks a free UDP port for sipp.
    explicit Sipp(std::string workDir);
    ~Sipp() = default;
    Sipp(const Sipp&) = delete;
    Sipp& operator=(const Sipp&) = delete;

    static bool Available() { return PeerProcess::ProgramAvailable("sipp"); }

    int port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Another free port for the next Start (a fresh peer address for the agent).
    int NewPort();

    // A sipp that waits for calls has bound its port when this returns true;
    // false with Error() telling why otherwise.
    bool Start(const std::string& scenarioPath, const Run& run);
    bool Running() const { return process_.Running(); }
    pid_t pid() const { return process_.pid(); }
    const std::string& Error() const { return error_; }

    // Calls step() until sipp has ended or the time is up; whether it ended.
    bool StepWhileRunning(const std::function<void()>& step, std::chrono::milliseconds timeout) const;
    // sipp's exit code: 0 when every call of the scenario succeeded.
    int Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(1000)) {
        return process_.Stop(grace);
    }

    // What sipp printed, then its error traces, for a failure message.
    std::string Log() const;

    // The scenario file `name` in the work folder: the template's text with
    // every key of values replaced (keys such as "@STATUS@"). Its path.
    std::string WriteScenario(const std::string& templatePath, const std::string& name,
                              const std::map<std::string, std::string>& values) const;

private:
    std::string dir_;
    int port_ = -1;
    PeerProcess process_;
    std::string error_;
};

}   // namespace zt
