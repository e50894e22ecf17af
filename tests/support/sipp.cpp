/*
 * Runs sipp as a child process on one loopback UDP port and gathers what it leaves behind. The
 * port is picked at construction or by NewPort, and Start turns a Run into the command line and
 * launches it in the work folder. WriteScenario puts a filled-in template into that same folder,
 * ready for Start. Log reads the folder again for error traces, so runs that share a folder also
 * share their traces.
 */
#include "sipp.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include "ports.h"

namespace zt {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}   // namespace

Sipp::Sipp(std::string workDir) : dir_(std::move(workDir)), port_(FreeUdpPort()) {}

int Sipp::NewPort() {
    port_ = FreeUdpPort();
    return port_;
}

bool Sipp::Start(const std::string& scenarioPath, const Run& run) {
    error_.clear();
    // The constructor has no way to report a failed port search, so it surfaces here.
    if (port_ <= 0) {
        error_ = "no free UDP port for sipp";
        return false;
    }
    std::vector<std::string> argv = {"sipp", "-nostdin",  "-sf", scenarioPath,
                                     "-i",   "127.0.0.1", "-p",  std::to_string(port_)};
    if (run.calls > 0) argv.insert(argv.end(), {"-m", std::to_string(run.calls)});
    if (run.timeout.count() > 0)
        argv.insert(argv.end(), {"-timeout", std::to_string(run.timeout.count()) + "s", "-timeout_error"});
    // -bind_local: the signalling socket on 127.0.0.1 only, so that the port
    // checked free above is the one bound.
    if (run.traceErrors) argv.push_back("-trace_err");
    argv.push_back("-bind_local");
    argv.insert(argv.end(), run.extra.begin(), run.extra.end());
    if (run.callPort > 0) argv.push_back("127.0.0.1:" + std::to_string(run.callPort));
    // sipp writes its error trace into its working folder.
    if (!process_.Start(argv, dir_, {}, dir_)) {
        error_ = process_.Error();
        return false;
    }
    // Only a called side is waited for, since a request sent before it has bound would be lost. A
    // caller counts as started once its process runs.
    if (run.callPort <= 0 && !process_.WaitForUdpBound(port_, std::chrono::seconds(5))) {
        error_ = "sipp did not bind UDP port " + std::to_string(port_) + ": " + Log();
        return false;
    }
    return true;
}

bool Sipp::StepWhileRunning(const std::function<void()>& step, std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // The process is asked before the clock, so a sipp that ended during the last step counts as
    // ended even when the time is up. A step is not interrupted and sets the pace of the loop.
    while (process_.Running()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        step();
    }
    return true;
}

std::string Sipp::Log() const {
    std::string log = process_.Output();
    std::vector<std::string> traces;
    std::error_code ec;
    // With ec, a folder that cannot be opened yields no traces instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 11 && name.compare(name.size() - 11, 11, "_errors.log") == 0)
            traces.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting keeps the log the same from run to run.
    std::sort(traces.begin(), traces.end());
    for (const std::string& path : traces) log += "\n--- " + path + " ---\n" + ReadText(path);
    return log;
}

std::string Sipp::WriteScenario(const std::string& templatePath, const std::string& name,
                                const std::map<std::string, std::string>& values) const {
    std::string text = ReadText(templatePath);
    // The search goes on behind the inserted value, so a value that contains its own key is not
    // replaced again without end.
    for (const auto& [key, value] : values)
        for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p + value.size()))
            text.replace(p, key.size(), value);
    const std::string path = dir_ + "/" + name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is handed out.
    std::ofstream(path) << text;
    return path;
}

}   // namespace zt
