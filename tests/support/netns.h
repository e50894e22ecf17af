#pragma once
// Tests that run again inside a private user and network namespace
// (`unshare -rnm`): the parent starts the child and checks that its one test
// passed; where namespaces are refused the test is skipped.
//
// Threads: the test's own thread.

#include <gtest/gtest.h>

#include <string>

namespace zt {

// True inside the child (the mark is in its environment).
bool InNamespace(const char* mark);
// False, with the reason, where unshare or ip is missing or namespaces are refused.
bool NamespacesAllowed(std::string* why);
// Runs the current test in a child inside a fresh namespace and checks that it passed.
void RunThisTestInNamespace(const char* mark, int timeoutSeconds = 180);
// A shell command that must succeed.
void Sh(const std::string& command);
// Whether /proc/net/igmp lists the group (hex, as the kernel prints it) on the device.
bool GroupListed(const char* device, const char* hexGroup);

}   // namespace zt

// In a test body: outside the namespace, runs the test in a child and returns.
#define ZT_RUN_IN_NAMESPACE(mark)                                    \
    do {                                                             \
        if (!zt::InNamespace(mark)) {                                \
            std::string why_;                                        \
            if (!zt::NamespacesAllowed(&why_)) GTEST_SKIP() << why_; \
            zt::RunThisTestInNamespace(mark);                        \
            return;                                                  \
        }                                                            \
    } while (0)
