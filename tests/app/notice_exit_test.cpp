// The call pop-up of a notification object that outlives main is gone before the
// application object: the program ends with code 0 after an incoming-call notification.

#include <gtest/gtest.h>

#include <chrono>

#include "build_paths.h"
#include "process.h"
#include "tempdir.h"

namespace {

using namespace std::chrono_literals;

TEST(CallNoticeAtExit, ExitCodeZeroAfterAnIncomingCall) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool cleanExit;
    };
    // The second case adds a pop-up that nothing releases: it shows that the fixture
    // finds the fault.
    const Case cases[] = {
        {"released with the application", {}, true},
        {"not released", {"--unreleased"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zt::TempDir dir(std::string("notice-") + (c.cleanExit ? "released" : "kept"));
        const zt::PeerProcess::Env env = {{"QT_QPA_PLATFORM", "offscreen"},
                                          {"XDG_CONFIG_HOME", dir.File("config")},
                                          {"XDG_DATA_HOME", dir.File("data")},
                                          {"XDG_RUNTIME_DIR", dir.path()},
                                          {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.File("no-bus")},
                                          {"ASAN_OPTIONS", "detect_leaks=0"}};
        std::vector<std::string> argv = {zt::paths::kNoticeProbe};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        zt::PeerProcess probe;
        ASSERT_TRUE(probe.Start(argv, dir.path(), env)) << probe.Error();
        ASSERT_TRUE(probe.WaitForExit(60s)) << probe.Output();
        const int code = probe.Stop();
        if (c.cleanExit) {
            EXPECT_EQ(code, 0) << probe.Output();
        } else {
            EXPECT_NE(code, 0) << probe.Output();
        }
    }
}

}   // namespace
