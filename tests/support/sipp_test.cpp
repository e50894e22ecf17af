// zt::Sipp against a real sipp: the scenario written from a template, the wait
// for its port, the exit code and the error trace a failure message shows.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "ports.h"
#include "sipp.h"
#include "tempdir.h"

using namespace std::chrono_literals;

namespace zt {
namespace {

// A called side that expects one request, names its method from @METHOD@, and
// answers 200.
const char* const kTemplate = R"(<?xml version="1.0" encoding="ISO-8859-1" ?>
<scenario name="one request">
  <recv request="@METHOD@"/>
  <send><![CDATA[
      SIP/2.0 200 OK
      [last_Via:]
      [last_From:]
      [last_To:];tag=[pid]SIPpTag01[call_number]
      [last_Call-ID:]
      [last_CSeq:]
      Content-Length: 0
    ]]></send>
</scenario>
)";

// Sends one request as a single datagram and reads no reply: the outcome is judged by sipp's exit
// code and trace. The method stands in both the request line and CSeq, which have to agree in SIP.
void SendTo(int port, const std::string& method) {
    const std::string text = method + " sip:sipp@127.0.0.1:" + std::to_string(port) +
                             " SIP/2.0\r\n"
                             "Via: SIP/2.0/UDP 127.0.0.1:9;branch=z9hG4bK1\r\n"
                             "From: <sip:t@127.0.0.1>;tag=1\r\nTo: <sip:sipp@127.0.0.1>\r\n"
                             "Call-ID: sipp-support-1\r\nCSeq: 1 " +
                             method + "\r\nMax-Forwards: 70\r\nContent-Length: 0\r\n\r\n";
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(static_cast<ssize_t>(text.size()),
              sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to));
    close(fd);
}

// The scenario expects OPTIONS in both cases. Sending OPTIONS completes the one call, so sipp
// exits with 0 and leaves no trace; INFO is unexpected, so the call fails with exit code 1 and a
// trace file.
TEST(Sipp, RunsAWrittenScenarioAndShowsItsErrorTrace) {
    if (!Sipp::Available()) GTEST_SKIP() << "sipp not installed";
    struct Case {
        const char* sent;
        int exitCode;   // sipp's: 0 all calls succeeded, 1 some failed
        bool errorTrace;
    } cases[] = {{"OPTIONS", 0, false}, {"INFO", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // A new folder for each case, because Log collects every trace in the folder and would
        // otherwise mix the cases.
        TempDir dir;
        Sipp sipp(dir.path());
        ASSERT_GT(sipp.port(), 0);
        EXPECT_EQ("127.0.0.1:" + std::to_string(sipp.port()), sipp.Address());
        std::ofstream(dir.File("template.xml")) << kTemplate;
        const std::string written =
            sipp.WriteScenario(dir.File("template.xml"), "options.xml", {{"@METHOD@", "OPTIONS"}});
        EXPECT_EQ(dir.File("options.xml"), written);
        std::ifstream in(written);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(std::string::npos, text.find("<recv request=\"OPTIONS\"/>")) << text;
        // The template has no '@' outside its key, so one left over means a key was not replaced.
        EXPECT_EQ(std::string::npos, text.find('@')) << text;
        Sipp::Run run;
        // Shorter than the 10 s given to StepWhileRunning below, so a stalled scenario ends
        // through sipp's own timeout and still yields an exit code and a log.
        run.timeout = 5s;
        ASSERT_TRUE(sipp.Start(written, run)) << sipp.Error();
        EXPECT_TRUE(UdpPortBound(sipp.port())) << "Start returns once sipp listens";
        // The default Run allows one call, so this single request is enough for sipp to finish.
        SendTo(sipp.port(), c.sent);
        EXPECT_TRUE(sipp.StepWhileRunning([] { std::this_thread::sleep_for(10ms); }, 10s)) << sipp.Log();
        EXPECT_EQ(c.exitCode, sipp.Stop()) << sipp.Log();
        // Matches the end of the header line that Log puts before each trace, not a mention of the
        // file in sipp's own output.
        EXPECT_EQ(c.errorTrace, sipp.Log().find("_errors.log ---") != std::string::npos) << sipp.Log();
    }
}

TEST(Sipp, StartFailsWithoutAScenario) {
    if (!Sipp::Available()) GTEST_SKIP() << "sipp not installed";
    TempDir dir;
    Sipp sipp(dir.path());
    // A default Run is a called side, so Start insists on a bound port. As a caller the run would
    // pass as soon as the process had started.
    EXPECT_FALSE(sipp.Start(dir.File("missing.xml"), Sipp::Run{}));
    EXPECT_FALSE(sipp.Error().empty());
}

}   // namespace
}   // namespace zt
