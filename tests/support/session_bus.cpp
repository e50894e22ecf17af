#include "session_bus.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "build_paths.h"

namespace zt {

namespace {

bool WaitForFile(const std::string& path, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    struct stat st {};
    while (std::chrono::steady_clock::now() < end) {
        if (::stat(path.c_str(), &st) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A file that appeared during the last sleep still counts.
    return ::stat(path.c_str(), &st) == 0;
}

}   // namespace

SessionBus::SessionBus() : dir_(std::make_unique<TempDir>("session-bus")) {}

SessionBus::~SessionBus() { Stop(); }

std::string SessionBus::FakeScript() {
    return std::string(zt::paths::kTestPeersDir) + "/desktop/fake_desktop.py";
}

bool SessionBus::Start() {
    const std::string socket = dir_->File("bus");
    // No service folders: nothing installed on the machine is started on this bus by
    // activation, so only the stand-ins a test starts answer.
    const std::string config = dir_->File("session.conf");
    // The temporary stream closes at the end of this statement, so the config is complete before
    // the daemon reads it.
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:path=" << socket
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>\n";
    // With --nofork the daemon stays the process that daemon_ started and can stop.
    if (!daemon_.Start({"dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"}, dir_->path())) {
        error_ = daemon_.Error();
        return false;
    }
    if (!WaitForFile(socket, std::chrono::seconds(5))) {
        error_ = "dbus-daemon did not listen: " + daemon_.Output();
        daemon_.Stop();
        return false;
    }
    address_ = "unix:path=" + socket;
    return true;
}

void SessionBus::Stop() {
    daemon_.Stop();
    address_.clear();
}

// On a timeout the script keeps running until the caller stops or destroys fake.
bool SessionBus::StartFake(PeerProcess& fake, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/python3", "-u", FakeScript()};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!fake.Start(argv, dir_->path(), Env())) {
        error_ = fake.Error();
        return false;
    }
    if (!fake.WaitForLine("^ready$", std::chrono::seconds(10))) {
        error_ = "fake_desktop.py did not come up: " + fake.Output();
        return false;
    }
    return true;
}

}   // namespace zt
