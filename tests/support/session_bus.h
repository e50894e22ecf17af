#pragma once

// A private D-Bus session bus for tests of desktop services, and the stand-ins of
// tests/peers/desktop/fake_desktop.py on it (notification server, appearance portal,
// a service that never answers). The bus lives in its own temporary folder and is
// stopped by PID on destruction. Thread ownership: the test's own thread.

#include <memory>
#include <string>
#include <vector>

#include "process.h"
#include "tempdir.h"

namespace zt {

class SessionBus {
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // False with Error() when dbus-daemon did not come up within a few seconds.
    bool Start();
    void Stop();

    // "unix:path=...", for DBUS_SESSION_BUS_ADDRESS.
    const std::string& Address() const { return address_; }
    // DBUS_SESSION_BUS_ADDRESS for programs that must use this bus.
    PeerProcess::Env Env() const { return {{"DBUS_SESSION_BUS_ADDRESS", address_}}; }

    // Starts fake_desktop.py with `args` ("notifications --log FILE", "portal
    // --color-scheme 1", "stall NAME") and waits until it owns its name.
    bool StartFake(PeerProcess& fake, const std::vector<std::string>& args);

    const std::string& Error() const { return error_; }
    const std::string& Folder() const { return dir_->path(); }
    static std::string FakeScript();

private:
    std::unique_ptr<TempDir> dir_;
    PeerProcess daemon_;
    std::string address_;
    std::string error_;
};

}   // namespace zt
