/*
 * Runs a kamailio process for each test built on the fixture. SetUp looks for a port free on both
 * UDP and TCP, fills the placeholders of the configuration template, writes the result into a
 * temporary directory and starts the program there, then waits until both transports are up. Tests
 * reach it through HostPort and can read its registered contacts with Location, which runs kamcmd
 * against the control socket in the same directory. Without kamailio installed the test is
 * skipped.
 */
#pragma once
// kamailio as an in-memory registrar and proxy with digest authentication, on a free
// loopback port; the configuration template is tests/peers/sip/kamailio-registrar.cfg.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "build_paths.h"
#include "ports.h"
#include "process.h"
#include "tempdir.h"

namespace kamailio_fixture {

// The password of every user the registrar knows.
constexpr const char* kPassword = "s3cret-for-tests";

inline std::string ReadAll(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the placeholder
    // does not loop forever.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

class Registrar : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace std::chrono_literals;
        if (!zt::PeerProcess::ProgramAvailable("kamailio")) GTEST_SKIP() << "kamailio not installed";
        for (int i = 0; i < 20 && port <= 0; ++i) {
            int p = zt::FreeUdpPort();
            if (p > 0 && !zt::TcpPortAccepts(p)) port = p;
        }
        ASSERT_GT(port, 0);
        ctl = dir.File("kamailio.ctl");
        std::string cfg = ReadAll(std::string(zt::paths::kSipPeersDir) + "/kamailio-registrar.cfg");
        ASSERT_FALSE(cfg.empty());
        ReplaceAll(cfg, "@PORT@", std::to_string(port));
        ReplaceAll(cfg, "@CTL@", ctl);
        ReplaceAll(cfg, "@PASSWORD@", kPassword);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before kamailio reads it.
        std::ofstream(dir.File("kamailio.cfg")) << cfg;
        ASSERT_TRUE(kam.Start({"kamailio", "-f", dir.File("kamailio.cfg"), "-DD", "-E", "-m", "64", "-M", "8",
                               "-P", dir.File("kamailio.pid"), "-Y", dir.path()},
                              dir.path()))
            << kam.Error();
        ASSERT_TRUE(kam.WaitForUdpBound(port, 10s)) << kam.Output();
        ASSERT_TRUE(kam.WaitForTcpPort(port, 10s)) << kam.Output();
    }

    // The registrar's location table, as kamcmd prints it.
    std::string Location() {
        using namespace std::chrono_literals;
        zt::PeerProcess cmd;
        if (!cmd.Start({"kamcmd", "-s", "unix:" + ctl, "ul.dump"}, dir.path())) return "";
        cmd.WaitForExit(5s);
        return cmd.Output();
    }

    std::string HostPort() const { return "127.0.0.1:" + std::to_string(port); }

    // Declared before kam and so destroyed after it: the directory outlives the process object
    // working in it.
    zt::TempDir dir;
    zt::PeerProcess kam;
    int port = -1;
    std::string ctl;
};

}   // namespace kamailio_fixture
