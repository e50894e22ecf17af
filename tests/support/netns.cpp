/*
 * Lets a test run itself again inside fresh user, network and mount namespaces, where it can
 * change interfaces without touching the host. The outer run starts its own executable under
 * unshare with an environment mark; the inner run finds the mark through InNamespace and can go on
 * to the test body.
 */
#include "netns.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "process.h"
#include "tempdir.h"

namespace zt {

bool InNamespace(const char* mark) { return std::getenv(mark) != nullptr; }

bool NamespacesAllowed(std::string* why) {
    if (!PeerProcess::ProgramAvailable("unshare") || !PeerProcess::ProgramAvailable("ip")) {
        *why = "unshare or ip (util-linux, iproute2) is missing";
        return false;
    }
    // Having the tools is not enough, since the system may still forbid the namespaces, so this
    // tries to create them.
    if (std::system("unshare -rnm true >/dev/null 2>&1") != 0) {
        *why = "this machine refuses user and network namespaces (unshare -rnm)";
        return false;
    }
    return true;
}

void RunThisTestInNamespace(const char* mark, int timeoutSeconds) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // readlink adds no terminator; the zeroed array and the spared last byte supply it.
    char exe[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    TempDir logs;
    PeerProcess child;
    ASSERT_TRUE(child.Start({"unshare", "-rnm", exe,
                             std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name()},
                            logs.path(), {{mark, "1"}}))
        << child.Error();
    ASSERT_TRUE(child.WaitForExit(std::chrono::seconds(timeoutSeconds))) << child.Output();
    const int status = child.Stop();
    const std::string output = child.Output();
    EXPECT_EQ(status, 0) << output;
    // Exit status 0 alone would also accept a filter that matched nothing or a test that skipped
    // itself.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// A failed ASSERT returns only from this function, so the caller carries on unless it checks for a
// fatal failure.
void Sh(const std::string& command) { ASSERT_EQ(std::system((command + " 2>&1").c_str()), 0) << command; }

bool GroupListed(const char* device, const char* hexGroup) {
    std::ifstream igmp("/proc/net/igmp");
    std::string line, current;
    while (std::getline(igmp, line)) {
        if (!line.empty() && line[0] != '\t') {
            std::istringstream fields(line);
            std::string index;
            fields >> index >> current;
        } else if (current == device && line.find(hexGroup) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}   // namespace zt
