/*
 * Exercises the helpers that other tests lean on: port drawing, child processes, temporary
 * folders, audio generation and measurement, and sound servers. Tests of the system helpers check
 * a claim from outside, with raw sockets, signals or /proc, so that a helper is not judged by its
 * own report alone. The audio tests generate a signal with known frequency, level or gaps, often
 * pass it through a file or integer format, and compare the measurement with the known value.
 * Little is shared beyond a socket guard and two process probes; port draws are the exception,
 * since numbers handed out earlier in the program must stay out of later draws.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "baresip_folder.h"
#include "bytes.h"
#include "ports.h"
#include "process.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace zt {
namespace {

using Clock = std::chrono::steady_clock;

// A socket bound to loopback:port, or fd -1 if the bind failed.
struct BoundSocket {
    // SOCK_CLOEXEC keeps a program started while this guard is alive from inheriting the socket,
    // which would leave the port bound after the destructor has closed it here.
    BoundSocket(int family, int type, int port) : fd(socket(family, type | SOCK_CLOEXEC, 0)) {
        sockaddr_storage ss{};
        socklen_t len;
        if (family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&ss);
            a->sin_family = AF_INET;
            a->sin_port = htons(static_cast<uint16_t>(port));
            a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            len = sizeof(*a);
        } else {
            auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
            a->sin6_family = AF_INET6;
            a->sin6_port = htons(static_cast<uint16_t>(port));
            a->sin6_addr = in6addr_loopback;
            len = sizeof(*a);
        }
        // A failed bind closes the descriptor at once and stores -1, so callers need to look at fd
        // alone and the destructor does not close the same number a second time.
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&ss), len) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~BoundSocket() {
        if (fd >= 0) close(fd);
    }
    int fd;
};

// Gone, or a zombie nobody has reaped yet: either way no longer running.
bool ProcessGone(pid_t pid) {
    // Signal 0 delivers nothing and just asks whether the pid exists. ESRCH means it does not;
    // another error, such as EPERM, means there is a process that may not be signalled, so it
    // counts as still there.
    if (kill(pid, 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name in /proc/<pid>/stat may itself hold spaces and brackets, so the state is found from
    // the last ')'. In "1234 (sleep) Z 1" the state letter stands two characters after it. A
    // process that vanished after the kill probe leaves the line empty, which also counts as gone.
    const auto paren = line.rfind(')');
    return paren == std::string::npos || line.substr(paren + 2, 1) == "Z";
}

// Polls every 10 ms and probes before looking at the clock, so a process that is already gone
// gives true even with a timeout of zero.
bool GoneWithin(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!ProcessGone(pid)) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// ---- ports ----

TEST(Ports, FreePortsAreDistinctAndBindable) {
    struct Kind {
        const char* name;
        int (*next)();
        int family, type;
    };
    const Kind kinds[] = {{"udp4", FreeUdpPort, AF_INET, SOCK_DGRAM},
                          {"tcp4", FreeTcpPort, AF_INET, SOCK_STREAM},
                          {"udp6", FreeUdpPort6, AF_INET6, SOCK_DGRAM},
                          {"tcp6", FreeTcpPort6, AF_INET6, SOCK_STREAM}};
    // One set serves the four kinds, so a number may not come back even for the other protocol or
    // address family: 80 draws must give 80 different numbers.
    std::set<int> seen;
    for (const Kind& k : kinds) {
        for (int i = 0; i < 20; ++i) {
            const int port = k.next();
            ASSERT_GT(port, 0) << k.name;
            EXPECT_TRUE(seen.insert(port).second) << k.name << " handed out " << port << " twice";
            // The socket is closed at the end of each round, so the port is no longer bound when
            // the next one is drawn. Only the helper's own memory of it can then prevent a repeat.
            BoundSocket s(k.family, k.type, port);
            EXPECT_GE(s.fd, 0) << k.name << " port " << port << " is not bindable";
        }
    }
}

TEST(Ports, UdpPairIsEvenWithBothHalvesFree) {
    std::set<int> seen;
    for (int i = 0; i < 10; ++i) {
        const int p = FreeUdpPortPair();
        ASSERT_GT(p, 0);
        EXPECT_EQ(p % 2, 0);
        // Both halves go into the set, so a pair starting at 40000 fails the check if 40000 or
        // 40001 came up in an earlier pair.
        EXPECT_TRUE(seen.insert(p).second && seen.insert(p + 1).second) << p;
        // The two sockets are open at the same time, as an RTP and RTCP pair would be, so both
        // halves must be free together.
        BoundSocket rtp(AF_INET, SOCK_DGRAM, p), rtcp(AF_INET, SOCK_DGRAM, p + 1);
        EXPECT_GE(rtp.fd, 0) << p;
        EXPECT_GE(rtcp.fd, 0) << p + 1;
    }
    // The single-port helper must not later hand out half of a pair.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(seen.count(FreeUdpPort()), 0u);
}

// baresip listens for SIP over TLS on its port + 1, so a SIP port holds that one too:
// no other draw gets it, and baresip comes up on it.
TEST(Ports, SipPortHoldsTheNextOneForTls) {
    std::set<int> held;
    for (int i = 0; i < 10; ++i) {
        const int p = FreeSipPort();
        ASSERT_GT(p, 0);
        EXPECT_TRUE(held.insert(p).second && held.insert(p + 1).second) << p;
        // SIP may use UDP and TCP on the same number, so the port is bound for both, along with
        // the TCP port above it.
        BoundSocket udp(AF_INET, SOCK_DGRAM, p), tcp(AF_INET, SOCK_STREAM, p),
            tls(AF_INET, SOCK_STREAM, p + 1);
        EXPECT_TRUE(udp.fd >= 0 && tcp.fd >= 0 && tls.fd >= 0) << p;
    }
    // The sockets are closed by now, so nothing but the claim keeps the 20 held numbers out of
    // these 1,000 draws.
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(held.count(FreeUdpPort()), 0u);
        EXPECT_EQ(held.count(FreeTcpPort()), 0u);
    }
    // The draws above have been checked by this point, so a machine without baresip still tests
    // the port logic.
    if (!PeerProcess::ProgramAvailable("baresip")) GTEST_SKIP() << "baresip not installed";
    TempDir dir;
    BaresipFolder b;
    b.sipPort = FreeSipPort();
    b.rtpPort = FreeUdpPortPair();
    b.modules = {"account"};
    WriteBaresipFolder(dir.File("baresip"), b);
    PeerProcess baresip;
    ASSERT_TRUE(baresip.Start({"baresip", "-f", dir.File("baresip"), "-n", "127.0.0.1"}, dir.path()));
    bool both = false;
    // Polls up to 100 times with 50 ms between, about 5 s of waiting, and needs both ports to
    // accept in the same round.
    for (int i = 0; i < 100 && !both; ++i) {
        both = TcpPortAccepts(b.sipPort) && TcpPortAccepts(b.sipPort + 1);
        if (!both) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(both) << baresip.Output();
}

// Two test programs drawing at once: without a claim across processes, 2,000
// draws each from about 22,000 ports would meet some 180 times.
TEST(Ports, AProgramBesideThisOneNeverGetsItsPorts) {
    // The expected number of meetings without claims is about 2,000 × 2,000 / 22,000, or 182, so a
    // result of zero cannot be luck.
    constexpr int kDraws = 2000;
    // The first pipe carries the child's port numbers up. The second carries one byte down, which
    // tells the child that it may end. Between the two the child stays alive and holds its claims
    // while the parent draws.
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<int> ports;
        // The child draws after the fork, while the parent is free to run, and keeps the numbers
        // in a plain int array that can go through the pipe as raw bytes.
        for (int i = 0; i < kDraws; ++i) ports.push_back(FreeUdpPort());
        const ssize_t want = static_cast<ssize_t>(ports.size() * sizeof(int));
        const bool sent = ::write(toParent[1], ports.data(), ports.size() * sizeof(int)) == want;
        // Blocks until the parent has finished drawing. Ending earlier would release the claims,
        // and the parent could then rightly be given the same ports.
        char go;
        (void)!::read(toChild[0], &go, 1);
        std::exit(sent ? 0 : 1);   // exit, not _exit: the claims go with the process
    }
    std::vector<int> theirs(kDraws);
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(theirs.data());
    // The 8,000 bytes may arrive in several pieces, so reading goes on until the array is full. An
    // error or end of file leaves the loop early and the size check below then fails.
    while (got < theirs.size() * sizeof(int)) {
        const ssize_t n = ::read(toParent[0], bytes + got, theirs.size() * sizeof(int) - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ASSERT_EQ(got, theirs.size() * sizeof(int));
    const std::set<int> held(theirs.begin(), theirs.end());
    // A draw that gave -1 is no port, and the set would fold many of them into one entry, so they
    // are ruled out before the comparison.
    EXPECT_EQ(held.count(-1), 0u);
    int met = 0;
    for (int i = 0; i < kDraws; ++i) met += static_cast<int>(held.count(FreeUdpPort()));
    EXPECT_EQ(met, 0) << "ports handed out to both programs";

    // Releases the child from its read. waitpid then returns after its exit handlers have run, so
    // the claim files can be inspected without a race.
    ASSERT_EQ(::write(toChild[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
    // Once it has ended, its ports are free to draw again: no claim of its own is left
    // (another program beside this one may have claimed one of them since).
    const std::string dir = "/tmp/zenu-test-ports-" + std::to_string(::getuid());
    int left = 0;
    for (int p : held) {
        std::ifstream claim(dir + "/" + std::to_string(p));
        std::string owner;
        // A claim counts as left over only if it names the child. A missing file, or one written
        // since by another process, is fine.
        if (claim >> owner && owner == std::to_string(child)) ++left;
    }
    EXPECT_EQ(left, 0);
}

TEST(Ports, UdpBoundSeesSocketsOfEitherFamily) {
    for (int family : {AF_INET, AF_INET6}) {
        const int port = family == AF_INET ? FreeUdpPort() : FreeUdpPort6();
        // The port is probed before, during and after the socket's life, so an answer that stays
        // the same whatever happens fails at one of the three.
        EXPECT_FALSE(UdpPortBound(port)) << port;
        {
            BoundSocket s(family, SOCK_DGRAM, port);
            ASSERT_GE(s.fd, 0);
            EXPECT_TRUE(UdpPortBound(port)) << "family " << family << " port " << port;
        }
        EXPECT_FALSE(UdpPortBound(port)) << port;
    }
}

TEST(Ports, TcpAcceptsOnlyWhileListening) {
    for (int family : {AF_INET, AF_INET6}) {
        const int port = family == AF_INET ? FreeTcpPort() : FreeTcpPort6();
        {
            BoundSocket s(family, SOCK_STREAM, port);
            ASSERT_GE(s.fd, 0);
            // A bound TCP socket that does not listen refuses connections. This separates "taken"
            // from "served", which is what waiting for a server depends on.
            EXPECT_FALSE(TcpPortAccepts(port)) << "bound but not listening";
            ASSERT_EQ(listen(s.fd, 4), 0);
            // No accept() call is needed here: the kernel completes the connection and keeps it in
            // the listen queue.
            EXPECT_TRUE(TcpPortAccepts(port)) << "family " << family;
        }
        EXPECT_FALSE(TcpPortAccepts(port));
    }
}

// ---- processes ----

TEST(PeerProcess, WaitsForLineAndStopsWithTerm) {
    // Declared before the peer and therefore destroyed after it, since the peer's log lies in this
    // folder. The other process tests keep the same order.
    TempDir dir;
    PeerProcess p;
    ASSERT_TRUE(p.Start({"sh", "-c", "echo starting; echo ready; sleep 30"}, dir.path())) << p.Error();
    EXPECT_TRUE(p.WaitForLine("^ready$", 5s)) << p.Output();
    EXPECT_TRUE(p.Running());

    const auto t0 = Clock::now();
    // The line does not come while the shell sleeps on, so the wait must use up its full 200 ms
    // and then give false.
    EXPECT_FALSE(p.WaitForLine("^never", 200ms));
    EXPECT_GE(Clock::now() - t0, 200ms);

    // Taken before Stop, because the number is needed afterwards to ask the kernel about the
    // process.
    const pid_t pid = p.pid();
    const auto t1 = Clock::now();
    // Death by a signal is reported as the negative signal number and a normal end as the exit
    // code. Ending well below the 3 s grace shows that Stop returns when the peer dies and does
    // not sit out the grace.
    EXPECT_EQ(p.Stop(3000ms), -SIGTERM);
    EXPECT_LT(Clock::now() - t1, 2000ms);
    EXPECT_FALSE(p.Running());
    // A zombie would still accept signal 0, so ESRCH proves that Stop has also reaped the process.
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_EQ(p.Stop(), -SIGTERM) << "a second Stop reports the same status";
}

TEST(PeerProcess, KillsAfterGraceWhenTermIsIgnored) {
    TempDir dir;
    PeerProcess p;
    // The trap is set before x is printed, so seeing x guarantees that SIGTERM is already ignored.
    // An ignored signal stays ignored in the sleep the shell starts, too.
    ASSERT_TRUE(p.Start({"sh", "-c", "trap '' TERM; echo x; sleep 30"}, dir.path())) << p.Error();
    ASSERT_TRUE(p.WaitForLine("^x$", 5s)) << p.Output();
    const auto t0 = Clock::now();
    EXPECT_EQ(p.Stop(500ms), -SIGKILL);
    const auto took = Clock::now() - t0;
    // The peer must get its whole grace of 500 ms before SIGKILL; the upper bound shows that the
    // kill then takes effect promptly.
    EXPECT_GE(took, 500ms);
    EXPECT_LT(took, 2500ms);
}

// What the peer started goes with it: in its group, in a session of its own (as a
// server's connection processes are), and when all of them were frozen by SIGSTOP,
// which does not hold Stop for the grace either.
TEST(PeerProcess, StopAlsoEndsWhatThePeerStarted) {
    struct Case {
        const char* name;
        const char* script;
        bool frozen;
    };
    // Each script prints the pid of its sleep through $!. This holds with setsid as well: a
    // background job of a non-interactive shell leads no process group, so setsid need not fork
    // and the pid stays the same. In the last case the inner shell exits at once, so its sleep
    // loses its parent and can no longer be found by walking down from the peer.
    const Case cases[] = {
        {"its group", "sleep 30 & echo child $!; wait", false},
        {"own session", "setsid sleep 30 & echo child $!; wait", false},
        {"own session, frozen", "setsid sleep 30 & echo child $!; wait", true},
        {"own session below one", "sh -c 'setsid sleep 30 & echo child $!; wait' & wait", true},
        {"orphaned in its own session", "sh -c 'setsid sleep 30 & echo child $!'; exec sleep 30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PeerProcess p;
        ASSERT_TRUE(p.Start({"sh", "-c", c.script}, dir.path())) << p.Error();
        ASSERT_TRUE(p.WaitForLine("^child [0-9]+$", 5s)) << p.Output();
        // The output starts with "child 1234", so the number begins after six characters, and stoi
        // stops at the line break.
        const pid_t child = std::stoi(p.Output().substr(6));
        ASSERT_FALSE(ProcessGone(child));
        // Stopped processes do not act on SIGTERM until they are continued, so these cases would
        // run into the grace if Stop relied on that signal alone.
        if (c.frozen)
            for (pid_t pid : p.Family()) kill(pid, SIGSTOP);
        const auto t0 = Clock::now();
        p.Stop(3000ms);
        // The limit is below the 3 s grace, so a Stop that waited it out fails even if everything
        // is gone at the end.
        EXPECT_LT(Clock::now() - t0, 2000ms);
        EXPECT_TRUE(GoneWithin(child, 2000ms)) << "sleep " << child << " outlived its shell";
        // Keeps a failed case from leaving a sleep behind. The check comes first because the pid
        // of a process that is gone may belong to another one.
        if (!ProcessGone(child)) kill(child, SIGKILL);
    }
}

namespace {

// The CPU control group (cgroup v1 "cpu" controller) of a process, "" if none.
std::string CpuGroupOf(const std::string& procCgroup) {
    // Lines have the form id:controllers:path. For "4:cpu,cpuacct:/tests" the colons are at 1 and
    // 13, the list between them is split at commas, and "cpu" matches, giving "/tests". Comparing
    // whole entries keeps "cpuset" and "cpuacct" from matching. A cgroup v2 line such as "0::/x"
    // has an empty list and is passed over.
    std::istringstream lines(procCgroup);
    for (std::string line; std::getline(lines, line);) {
        const size_t a = line.find(':'), b = line.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        std::istringstream controllers(line.substr(a + 1, b - a - 1));
        for (std::string c; std::getline(controllers, c, ',');)
            if (c == "cpu") return line.substr(b + 1);
    }
    return {};
}

}   // namespace

// The test command runs the tests in a CPU group of their own where it can, so that
// the sessions their servers start are no scheduling groups of their own (autogroups),
// which a saturated machine left waiting for tens of seconds.
TEST(TestRun, SessionsItsPeersStartShareItsCpuGroup) {
    // The test needs root and a writable v1 cpu hierarchy at its usual place; elsewhere it is
    // skipped.
    if (geteuid() != 0 || access("/sys/fs/cgroup/cpu/cgroup.procs", W_OK) != 0)
        GTEST_SKIP() << "no CPU control group for this user here";
    std::ifstream self("/proc/self/cgroup");
    const std::string ours = CpuGroupOf(std::string(std::istreambuf_iterator<char>(self), {}));
    EXPECT_NE(ours, "/") << "not run by scripts/test.sh, which makes the group";
    TempDir dir;
    PeerProcess p;
    // The peer prints its own membership from within a new session, so the comparison covers
    // exactly the kind of process that could have landed in a scheduling group of its own.
    ASSERT_TRUE(p.Start({"setsid", "cat", "/proc/self/cgroup"}, dir.path())) << p.Error();
    ASSERT_TRUE(p.WaitForExit(5s));
    EXPECT_EQ(CpuGroupOf(p.Output()), ours) << p.Output();
}

// What a failing test prints of a peer that stopped answering: each of its processes
// with the state it is in, a frozen one as stopped.
TEST(PeerProcess, TellsWhereEachOfItsProcessesWaits) {
    TempDir dir;
    PeerProcess p;
    ASSERT_TRUE(p.Start({"sh", "-c", "sleep 30 & echo child $!; wait"}, dir.path())) << p.Error();
    ASSERT_TRUE(p.WaitForLine("^child [0-9]+$", 5s)) << p.Output();
    const pid_t child = std::stoi(p.Output().substr(6));
    // The shell prints the pid before its child has become sleep.
    const std::string comm = "/proc/" + std::to_string(child) + "/comm";
    auto name = [&] {
        std::ifstream in(comm);
        std::string line;
        std::getline(in, line);
        return line;
    };
    // Waits at most about 2 s for the fork to become sleep. Stopping it sooner would freeze it
    // under the shell's name and the expected text below would not match.
    for (int i = 0; i < 200 && name() != "sleep"; ++i) std::this_thread::sleep_for(10ms);
    kill(child, SIGSTOP);
    const std::string where = p.WhereItWaits();
    EXPECT_NE(where.find(std::to_string(p.pid()) + "  Name:\tsh"), std::string::npos) << where;
    // The name and state must stand together behind the child's pid, so a stopped state reported
    // for another process does not satisfy this.
    EXPECT_NE(where.find(std::to_string(child) + "  Name:\tsleep  State:\tT (stopped)"), std::string::npos)
        << where;
    EXPECT_NE(where.find("wchan: "), std::string::npos) << where;
    p.Stop();
    // After Stop there are no processes left to describe, and the result is empty.
    EXPECT_EQ(p.WhereItWaits(), "");
}

TEST(PeerProcess, DiesWithTheTestProcess) {
    TempDir dir;
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const pid_t runner = fork();
    ASSERT_GE(runner, 0);
    if (runner == 0) {
        // Stands in for a test process that crashes, leaving its peer behind.
        auto* p = new PeerProcess;
        // The pid goes to the real test through the pipe, with -1 standing for a failed start,
        // which the check on peer catches.
        pid_t pid = p->Start({"sleep", "30"}, dir.path()) ? p->pid() : -1;
        ssize_t ignored = write(pipeFd[1], &pid, sizeof(pid));
        (void)ignored;
        // _exit runs no destructors or exit handlers, so nothing here stops the peer in an orderly
        // way, and the temporary folder is left to the parent to remove.
        _exit(0);
    }
    // With the parent's copy of the write end closed, a runner that dies before writing gives end
    // of file, so the read returns 0 and does not hang.
    close(pipeFd[1]);
    pid_t peer = -1;
    ASSERT_EQ(read(pipeFd[0], &peer, sizeof(peer)), static_cast<ssize_t>(sizeof(peer)));
    close(pipeFd[0]);
    int st;
    // Reaps the runner and makes sure it has ended before the peer's time limit starts.
    waitpid(runner, &st, 0);
    ASSERT_GT(peer, 0);
    // The peer is a grandchild and cannot be waited for here, so it is watched by pid, and a
    // zombie counts as ended.
    EXPECT_TRUE(GoneWithin(peer, 3000ms)) << "peer " << peer << " outlived the process that started it";
}

TEST(PeerProcess, IsStoppableWhateverTheTestDidWithSignals) {
    TempDir dir;
    sigset_t term, old;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    // Both a blocked signal mask and an ignored signal survive fork and exec. Unless Start resets
    // them, the peer would be deaf to SIGTERM and Stop would have to end it with SIGKILL after the
    // grace.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &term, &old), 0);
    struct sigaction ignore {
    }, oldAction{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTERM, &ignore, &oldAction);
    PeerProcess p;
    const bool started = p.Start({"sleep", "30"}, dir.path());
    // The test's own signal state is put back before the assertion, which returns from the
    // function on failure and would otherwise leave the rest of the program with SIGTERM blocked
    // and ignored.
    sigaction(SIGTERM, &oldAction, nullptr);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ASSERT_TRUE(started) << p.Error();
    EXPECT_EQ(p.Stop(2000ms), -SIGTERM);
}

TEST(PeerProcess, DoesNotInheritTheTestsSockets) {
    TempDir dir;
    const int port = FreeUdpPort();
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);   // no CLOEXEC, as careless code would
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    PeerProcess p;
    ASSERT_TRUE(p.Start({"sleep", "30"}, dir.path())) << p.Error();
    // The test gives up its own copy, so the port can still be bound only if the running peer
    // received one.
    close(fd);
    EXPECT_FALSE(UdpPortBound(port)) << "the peer holds the test's port " << port;
}

TEST(PeerProcess, ReportsExitCodeOutputEnvAndWorkDir) {
    TempDir dir;
    // The shell's pwd may print the path with symbolic links resolved, so the expected text is
    // built from the resolved path; a temporary folder can lie behind such a link.
    const std::string work = fs::canonical(dir.path()).string();
    struct Case {
        std::vector<std::string> argv;
        PeerProcess::Env env;
        std::string workDir;
        int status;
        std::string output;
    };
    // The cases cover, in order, both output streams landing in one log with a nonzero exit code,
    // a value holding a space and an equals sign together with a working folder, an inherited
    // variable being replaced, and death by a signal reported as a negative number.
    const Case cases[] = {
        {{"sh", "-c", "echo out; echo err >&2; exit 3"}, {}, "", 3, "out\nerr\n"},
        {{"sh", "-c", "echo $ZT_VALUE; pwd"}, {{"ZT_VALUE", "a b=c"}}, work, 0, "a b=c\n" + work + "\n"},
        {{"sh", "-c", "echo $HOME"}, {{"HOME", "/nowhere"}}, "", 0, "/nowhere\n"},
        {{"sh", "-c", "kill -USR1 $$"}, {}, "", -SIGUSR1, ""},
    };
    for (const Case& c : cases) {
        PeerProcess p;
        ASSERT_TRUE(p.Start(c.argv, dir.path(), c.env, c.workDir)) << p.Error();
        EXPECT_TRUE(p.WaitForExit(5s)) << c.argv[2];
        // The peer has already ended by itself, so Stop must hand back the status it ended with
        // and not one of its own making.
        EXPECT_EQ(p.Stop(), c.status) << c.argv[2];
        EXPECT_EQ(p.Output(), c.output) << c.argv[2];
    }
}

TEST(PeerProcess, GivesEachRunItsOwnLog) {
    TempDir dir;
    PeerProcess a, b;
    // Both runs use the same program and the same folder, so neither of these can be what tells
    // the logs apart.
    ASSERT_TRUE(a.Start({"sh", "-c", "echo first"}, dir.path())) << a.Error();
    ASSERT_TRUE(b.Start({"sh", "-c", "echo second"}, dir.path())) << b.Error();
    EXPECT_NE(a.LogPath(), b.LogPath());
    EXPECT_EQ(fs::path(a.LogPath()).parent_path(), fs::path(dir.path()));
    a.WaitForExit(5s);
    b.WaitForExit(5s);
    EXPECT_EQ(a.Output(), "first\n");
    EXPECT_EQ(b.Output(), "second\n");
}

TEST(PeerProcess, WaitingEndsWhenThePeerExits) {
    TempDir dir;
    PeerProcess p;
    ASSERT_TRUE(p.Start({"sh", "-c", "echo done"}, dir.path())) << p.Error();
    ASSERT_TRUE(p.WaitForExit(5s));
    EXPECT_TRUE(p.WaitForLine("^done$", 10s)) << "output written before exiting still counts";
    // These three waits could take 30 s together. Finishing within 1 s shows that each gives up
    // once the peer has exited, since nothing more can come from it.
    const auto t0 = Clock::now();
    EXPECT_FALSE(p.WaitForLine("^more$", 10s));
    EXPECT_FALSE(p.WaitForTcpPort(FreeTcpPort(), 10s));
    EXPECT_FALSE(p.WaitForUdpBound(FreeUdpPort(), 10s));
    EXPECT_LT(Clock::now() - t0, 1000ms);
}

TEST(PeerProcess, StartFailsCleanly) {
    TempDir dir;
    PeerProcess missing;
    EXPECT_FALSE(missing.Start({"zt-no-such-program"}, dir.path()));
    EXPECT_NE(missing.Error().find("not found"), std::string::npos) << missing.Error();
    PeerProcess badDir;
    // The program exists but the working folder does not, so the failure lies in the step before
    // the program runs and must still reach the caller through Start.
    EXPECT_FALSE(badDir.Start({"true"}, dir.path(), {}, dir.File("absent")));
    EXPECT_NE(badDir.Error().find("chdir"), std::string::npos) << badDir.Error();
    // Nothing ever ran, so Stop gives a value set aside for "no status", distinct from an exit
    // code or a negative signal number.
    EXPECT_EQ(badDir.Stop(), PeerProcess::kNoStatus);
    EXPECT_FALSE(PeerProcess::ProgramAvailable("zt-no-such-program"));
    EXPECT_TRUE(PeerProcess::ProgramAvailable("sh"));
}

TEST(PeerProcess, WaitsForTcpServer) {
    if (!PeerProcess::ProgramAvailable("python3")) GTEST_SKIP() << "python3 not installed";
    TempDir dir;
    const int port = FreeTcpPort();
    PeerProcess p;
    ASSERT_TRUE(p.Start({"python3", "-m", "http.server", "--bind", "127.0.0.1", std::to_string(port)},
                        dir.path(), {}, dir.path()))
        << p.Error();
    // The interpreter needs time to come up, so the limit is generous; the wait returns as soon as
    // the port accepts.
    ASSERT_TRUE(p.WaitForTcpPort(port, 20s)) << p.Output();
    const auto t0 = Clock::now();
    EXPECT_EQ(p.Stop(3000ms), -SIGTERM);
    EXPECT_LT(Clock::now() - t0, 3000ms);
    EXPECT_FALSE(TcpPortAccepts(port));
}

TEST(PeerProcess, WaitsForUdpSocket) {
    if (!PeerProcess::ProgramAvailable("python3")) GTEST_SKIP() << "python3 not installed";
    TempDir dir;
    // An IPv6 port is used so that the wait is shown to see sockets bound to ::1 as well.
    const int port = FreeUdpPort6();
    PeerProcess p;
    ASSERT_TRUE(p.Start({"python3", "-c",
                         "import socket, time\n"
                         "s = socket.socket(socket.AF_INET6, socket.SOCK_DGRAM)\n"
                         "s.bind(('::1', " +
                             std::to_string(port) +
                             "))\n"
                             "time.sleep(30)\n"},
                        dir.path()))
        << p.Error();
    EXPECT_TRUE(p.WaitForUdpBound(port, 20s)) << p.Output();
    p.Stop();
    // The script would have held its socket for 30 s, so a free port right after Stop means that
    // the process is really gone.
    EXPECT_FALSE(UdpPortBound(port));
}

// ---- temporary folders ----

TEST(TempDir, IsNamedAfterTheTestAndRemovedWithItsTree) {
    std::string path;
    {
        TempDir dir;
        path = dir.path();
        EXPECT_TRUE(fs::is_directory(path));
        // rfind with position 0 can match only at the start, which makes it a test for the prefix.
        // What follows the hyphen tells folders of the same test apart.
        EXPECT_EQ(
            fs::path(path).filename().string().rfind("TempDir.IsNamedAfterTheTestAndRemovedWithItsTree-", 0),
            0u)
            << path;
        EXPECT_EQ(dir.File("a.wav"), path + "/a.wav");
        // A nested folder with a file in it makes sure that removal goes through the whole tree
        // and is not limited to an empty folder.
        fs::create_directories(dir.File("sub/deeper"));
        std::ofstream(dir.File("sub/deeper/f")) << "x";
        TempDir other;
        EXPECT_NE(other.path(), path);
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(TempDir, HonoursTmpdirKeepTempAndOddNames) {
    TempDir outer;
    const char* oldTmp = getenv("TMPDIR");
    // Copied because the pointer from getenv may stop being valid once setenv changes the same
    // variable.
    const std::string savedTmp = oldTmp ? oldTmp : "";
    setenv("TMPDIR", outer.path().c_str(), 1);
    std::string kept;
    {
        // The slashes in this name must not turn into subfolders: the new folder has to lie
        // directly in TMPDIR.
        TempDir param("Suite/Param.Case/0");
        EXPECT_EQ(fs::path(param.path()).parent_path(), fs::path(outer.path()));
        setenv("ZENU_KEEP_TEMP", "1", 1);
        TempDir keep;
        kept = keep.path();
    }
    // Cleared before outer is destroyed, so that removing outer also takes the kept folder away.
    unsetenv("ZENU_KEEP_TEMP");
    // An absent TMPDIR is restored by unsetting it, since a variable set to an empty string is not
    // the same as none.
    if (oldTmp) setenv("TMPDIR", savedTmp.c_str(), 1);
    else unsetenv("TMPDIR");
    EXPECT_TRUE(fs::is_directory(kept));
}

// ---- audio ----

constexpr int kRate = 48000;

TEST(Tone, IntegerConversionsSaturateAndAlignToTopBits) {
    const std::vector<float> in = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -2.0f, 1.0f / 32768};
    // Samples are scaled by 32768, so 0.5 gives 16384 and 1/32768 gives 1. Since 1.0 would give
    // 32768, one more than fits, it is held at 32767, while -1.0 fits exactly.
    EXPECT_EQ(ToInt16(in), (std::vector<int16_t>{0, 16384, -16384, 32767, -32768, 32767, -32768, 1}));
    // Narrower samples sit in the top bits of the 32-bit word. The smallest input comes out as 1
    // << 16 at each width: 1 shifted by 16, 256 shifted by 8, or 65536 unshifted.
    EXPECT_EQ(ToInt32(in, 16), (std::vector<int32_t>{0, 16384 << 16, -(16384 << 16), 32767 << 16, INT32_MIN,
                                                     32767 << 16, INT32_MIN, 1 << 16}));
    EXPECT_EQ(ToInt32(in, 24), (std::vector<int32_t>{0, 1 << 30, -(1 << 30), 0x7FFFFF << 8, INT32_MIN,
                                                     0x7FFFFF << 8, INT32_MIN, 256 << 8}));
    EXPECT_EQ(ToInt32(in, 32), (std::vector<int32_t>{0, 1 << 30, -(1 << 30), INT32_MAX, INT32_MIN, INT32_MAX,
                                                     INT32_MIN, 1 << 16}));
    const std::vector<float> back16 = FromInt16(ToInt16(in)), back32 = FromInt32(ToInt32(in, 24));
    for (size_t i = 0; i < in.size(); ++i) {
        // Inputs beyond full scale come back as about ±1. One whole step of tolerance is needed
        // because 1.0 returns as 32767/32768.
        const float expected = std::clamp(in[i], -1.0f, 1.0f);
        EXPECT_NEAR(back16[i], expected, 1.0 / 32768) << i;
        EXPECT_NEAR(back32[i], expected, 1.0 / 8388608) << i;
    }
}

TEST(Tone, WavRoundTripThroughLibsndfile) {
    TempDir dir;
    // Three channels and an odd frame count make the 24-bit data chunk odd-sized.
    const std::vector<float> x =
        MultiTone(44100, 3, 4411.0 / 44100, {{440, -3, 0}, {1000, -10, 1}, {5000, -0.5, 2}});
    // Guards the premise of the test: 4,411 frames of 3 channels are 13,233 samples, or 39,699
    // bytes at 24 bits, an odd number.
    ASSERT_EQ(x.size() % 2, 1u);
    for (int bits : {16, 24, 32}) {
        const std::string path = dir.File("t" + std::to_string(bits) + ".wav");
        ASSERT_TRUE(WriteWav(path, x, 44100, 3, bits));
        AudioData a;
        ASSERT_TRUE(ReadAudioFile(path, &a)) << bits;
        EXPECT_EQ(a.rate, 44100);
        EXPECT_EQ(a.channels, 3);
        ASSERT_EQ(a.frames, x.size() / 3);
        ASSERT_EQ(a.samples.size(), x.size());
        // One step at the given width, with full scale at ±1: 2^-15 for 16 bits. Rounding to the
        // nearest value may be off by half of it.
        const double step = std::ldexp(1.0, 1 - bits);
        double worst = 0;
        for (size_t i = 0; i < x.size(); ++i) worst = std::max(worst, std::abs(double(a.samples[i]) - x[i]));
        // For 24 and 32 bits half a step is below what a float near 1 can resolve, about 6e-8, so
        // the limit does not go under 1e-7.
        EXPECT_LE(worst, std::max(step / 2, 1e-7)) << bits << "-bit";
        // Readers skip to chunks that follow by the RIFF sizes, so they must be exact.
        EXPECT_EQ(Le32(ReadBytes(path), 4) + 8, fs::file_size(path)) << bits;
        // RIFF chunks are padded to an even length, so the 39,699 data bytes take up 39,700 in the
        // file.
        EXPECT_EQ(fs::file_size(path) % 2, 0u) << bits;
    }
    EXPECT_FALSE(WriteWav(dir.File("bad.wav"), x, 44100, 3, 8));
    // 13,233 samples cannot be split into frames of two channels.
    EXPECT_FALSE(WriteWav(dir.File("bad.wav"), x, 44100, 2, 16)) << "samples do not fill whole frames";
    AudioData none;
    EXPECT_FALSE(ReadAudioFile(dir.File("absent.wav"), &none));
}

// A tone to generate and measure again. The length matters because it sets the width of a
// frequency bin, which is 1 / seconds.
struct LevelCase {
    int rate;
    double freq, level, seconds;
};

TEST(Tone, LevelMeasuresWithinATenthOfADecibel) {
    TempDir dir;
    // Several cases do not hold a whole number of cycles, such as 997 Hz for 0.25 s with 249.25,
    // so the measurement must cope with a tone cut off in mid-cycle.
    const LevelCase cases[] = {
        {48000, 1000, -20, 1.0},  {48000, 997, -6, 0.25},   {48000, 12345.6, -40, 0.3},
        {44100, 440.37, -1, 0.5}, {48000, 100.5, -12, 1.0}, {96000, 19999.9, -60, 0.2},
        {48000, 3000.5, 0, 1.0},
    };
    for (const LevelCase& c : cases) {
        const std::string path = dir.File("tone.wav");
        ASSERT_TRUE(WriteWav(path, Tone(c.rate, 2, c.seconds, c.freq, c.level), c.rate, 2, 24));
        AudioData a;
        ASSERT_TRUE(ReadAudioFile(path, &a));
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_NEAR(GoertzelDbfs(a.samples.data(), a.frames, 2, ch, a.rate, c.freq), c.level, 0.1)
                << c.freq << " Hz at " << c.rate;
            // Both measures are held to the same figure, so for a sine the RMS reading equals the
            // tone's level, with no 3 dB offset between them.
            EXPECT_NEAR(RmsDbfs(a.samples.data(), a.frames, 2, ch), c.level, 0.1) << c.freq << " Hz";
        }
        // Half a bin off the measured frequency still reads the same level.
        const double halfBin = 0.5 / c.seconds;
        // For the 0.25 s case a bin is 4 Hz wide, so the 997 Hz tone is measured at 995 and at 999
        // Hz.
        for (double off : {-halfBin, halfBin}) {
            EXPECT_NEAR(GoertzelDbfs(a.samples.data(), a.frames, 2, 0, a.rate, c.freq + off), c.level, 0.1)
                << c.freq << " Hz measured at " << c.freq + off;
        }
    }
}

TEST(Tone, LevelsSeparateTonesAndChannels) {
    const std::vector<float> x = MultiTone(kRate, 2, 1.0, {{1000, -6, 0}, {2500, -20, 0}, {700, -12, 1}});
    EXPECT_NEAR(GoertzelDbfs(x.data(), kRate, 2, 0, kRate, 1000), -6, 0.1);
    EXPECT_NEAR(GoertzelDbfs(x.data(), kRate, 2, 0, kRate, 2500), -20, 0.1);
    // The 700 Hz tone is in the other channel, so a reading above -100 here would mean that
    // channels leak into each other.
    EXPECT_LT(GoertzelDbfs(x.data(), kRate, 2, 0, kRate, 700), -100);
    EXPECT_NEAR(GoertzelDbfs(x.data(), kRate, 2, 1, kRate, 700), -12, 0.1);
    EXPECT_LT(GoertzelDbfs(x.data(), kRate, 2, 1, kRate, 1000), -100);
    // Uncorrelated tones add in power.
    const double power = std::pow(10, -0.6) + std::pow(10, -2.0);
    // Here -6 and -20 dB are powers of 0.251 and 0.01, whose sum of 0.261 reads -5.83 dB.
    EXPECT_NEAR(RmsDbfs(x.data(), kRate, 2, 0), 10 * std::log10(power), 0.01);
    // Channel -1 takes the channels together and averages their power: (0.261 + 0.063) / 2 is
    // 0.162, or -7.90 dB.
    EXPECT_NEAR(RmsDbfs(x.data(), kRate, 2, -1), 10 * std::log10((power + std::pow(10, -1.2)) / 2), 0.01);
    const std::vector<float> quiet = Silence(kRate, 2, 0.1);
    // The logarithm of zero power has no finite value, so silence gives the fixed floor, which
    // callers can compare with exactly.
    EXPECT_EQ(RmsDbfs(quiet.data(), quiet.size() / 2, 2, -1), kFloorDbfs);
    EXPECT_EQ(GoertzelDbfs(quiet.data(), quiet.size() / 2, 2, 0, kRate, 1000), kFloorDbfs);
}

TEST(Tone, NoiseHasItsRmsLevelAndRepeatsPerSeed) {
    for (double level : {-10.0, -30.0, -70.0}) {
        const std::vector<float> n = Noise(kRate, 1, 1.0, level, 7);
        EXPECT_NEAR(RmsDbfs(n.data(), n.size(), 1, 0), level, 0.1);
    }
    // The same seed must give identical samples, so a failing test can be repeated; another seed
    // must give other noise.
    EXPECT_EQ(Noise(kRate, 2, 0.01, -20, 3), Noise(kRate, 2, 0.01, -20, 3));
    EXPECT_NE(Noise(kRate, 2, 0.01, -20, 3), Noise(kRate, 2, 0.01, -20, 4));
}

TEST(Tone, DominantFrequencyWithinATenthOfAHertz) {
    struct Case {
        int rate;
        double freq;
        double noiseDbfs;   // white noise added; kFloorDbfs for none
    };
    const Case cases[] = {{48000, 1000, kFloorDbfs},    {48000, 997.3, kFloorDbfs},
                          {44100, 440.25, kFloorDbfs},  {48000, 60.5, kFloorDbfs},
                          {48000, 15000.7, kFloorDbfs}, {48000, 1234.5, -26}};
    for (const Case& c : cases) {
        std::vector<float> x = Tone(c.rate, 2, 1.0, c.freq, -6);
        if (c.noiseDbfs > kFloorDbfs) {
            const std::vector<float> n = Noise(c.rate, 2, 1.0, c.noiseDbfs);
            for (size_t i = 0; i < x.size(); ++i) x[i] += n[i];
        }
        // One second of signal gives bins 1 Hz apart, so finding 997.3 Hz to within 0.1 needs more
        // than picking the strongest bin.
        EXPECT_NEAR(DominantFrequency(x.data(), x.size() / 2, 2, 1, c.rate), c.freq, 0.1) << c.freq;
    }
    // The stronger of two tones wins, whatever their order in frequency.
    const std::vector<float> two =
        MultiTone(kRate, 1, 1.0, {{300, -20, -1}, {5000, -10, -1}, {8000, -14, -1}});
    EXPECT_NEAR(DominantFrequency(two.data(), two.size(), 1, 0, kRate), 5000, 0.1);
}

TEST(Tone, BlockToneJoinsBlocksAndKeepsChannelsLevelsAndBits) {
    const BlockTone cases[] = {{48000, -12.0, 500.0, 250.0, 32},
                               {44100, -6.0, 1000.0, 0.0, 16},
                               {16000, -20.0, 300.0, 1000.0, 24},
                               {8000, -3.0, 1000.0, 0.0, 16}};
    const int channels = 3;
    for (const BlockTone& t : cases) {
        SCOPED_TRACE(testing::Message() << t.rate << " Hz, " << t.bits << " bits");
        const int frames = t.rate;
        std::vector<int32_t> whole(static_cast<size_t>(frames) * channels), blocks(whole.size());
        // The reference is written in one call from frame 0, and the block-wise version below must
        // reproduce it.
        FillTone(t, whole.data(), frames, channels, 0);
        // Odd block lengths: each block continues where the last one stopped.
        for (int at = 0; at < frames; at += 37)
            FillTone(t, blocks.data() + static_cast<size_t>(at) * channels, std::min(37, frames - at),
                     channels, at);
        // Compared exactly, so each block has to take its phase from the frame position it is
        // given. The last block may be short: 48,000 frames are 1,297 blocks of 37 and one of 11.
        EXPECT_EQ(blocks, whole);
        // The bits below the sample width must be zero: for 24 bits the mask is 0xFF, for 16 bits
        // 0xFFFF.
        const uint32_t lowBits = t.bits == 32 ? 0u : (1u << (32 - t.bits)) - 1;
        // ASSERT stops at the first bad sample, where EXPECT could print a failure for each of
        // many thousands.
        for (int32_t v : whole) ASSERT_EQ(static_cast<uint32_t>(v) & lowBits, 0u);
        const std::vector<float> x = FromInt32(whole);
        for (int k = 0; k < channels; ++k) {
            EXPECT_NEAR(DominantFrequency(x.data(), frames, channels, k, t.rate), t.ChannelHz(k), 0.1) << k;
            EXPECT_NEAR(GoertzelDbfs(x.data(), frames, channels, k, t.rate, t.ChannelHz(k)), t.levelDbfs, 0.1)
                << k;
        }
    }
}

TEST(Tone, ChirpSweepsLinearly) {
    const double seconds = 2.0, f0 = 200, f1 = 8200;
    const std::vector<float> x = Chirp(kRate, 1, seconds, f0, f1, -3);
    EXPECT_NEAR(RmsDbfs(x.data(), x.size(), 1, 0), -3, 0.05);
    // A 20 ms slice shows the instantaneous frequency at its middle.
    for (double t : {0.25, 1.0, 1.75}) {
        // The sweep rises by 4,000 Hz per second, so the slice around 0.25 s runs from 1,160 to
        // 1,240 Hz and should read 1,200.
        const size_t start = static_cast<size_t>((t - 0.01) * kRate), frames = kRate / 50;
        EXPECT_NEAR(DominantFrequency(x.data() + start, frames, 1, 0, kRate), f0 + (f1 - f0) * t / seconds,
                    20)
            << t;
    }
    // A sweep without breaks must not fall below -40 dBFS for 2 ms anywhere, so jumps to silence
    // would show here.
    EXPECT_TRUE(FindGaps(x.data(), x.size(), 1, 0, kRate, -40, 2).empty());
}

TEST(Tone, SnrOfCleanNoisyAndQuantisedTones) {
    TempDir dir;
    const double f = 1001.3, level = -6;
    const std::vector<float> clean = Tone(kRate, 1, 1.0, f, level);
    EXPECT_GT(SnrDb(clean.data(), clean.size(), 1, 0, kRate, f), 130);

    for (double noiseDbfs : {-26.0, -46.0, -86.0}) {
        const std::vector<float> noise = Noise(kRate, 1, 1.0, noiseDbfs, 11);
        std::vector<float> x = clean;
        for (size_t i = 0; i < x.size(); ++i) x[i] += noise[i];
        // Uses the measured level of this noise and not the nominal one, so its small deviation
        // does not add to the error. Noise at -26 under a tone at -6 gives about 20 dB.
        const double expected = level - RmsDbfs(noise.data(), noise.size(), 1, 0);
        EXPECT_NEAR(SnrDb(x.data(), x.size(), 1, 0, kRate, f), expected, 0.3) << noiseDbfs;
    }

    // Rounding to N bits leaves noise 6.02 N + 1.76 dB below a full-scale sine.
    for (int bits : {16, 24}) {
        const std::string path = dir.File("q.wav");
        ASSERT_TRUE(WriteWav(path, clean, kRate, 1, bits));
        AudioData a;
        ASSERT_TRUE(ReadAudioFile(path, &a));
        // The tone is 6 dB below full scale, which lowers the ratio by as much: about 92.1 dB is
        // expected for 16 bits and 140.2 dB for 24.
        EXPECT_NEAR(SnrDb(a.samples.data(), a.frames, 1, 0, kRate, f), 6.02 * bits + 1.76 + level, 1.5)
            << bits;
    }
}

TEST(Tone, FindsInsertedGapsToTheMillisecond) {
    constexpr double kEdgeMs = 0.2;   // the sliding window finds edges to a few samples
    struct Case {
        double freq, gapStartMs, gapMs;
    };
    const Case cases[] = {{1000, 437.3, 20}, {440, 100.02, 20}, {3000, 811.7, 35}, {250, 500, 20}};
    for (const Case& c : cases) {
        std::vector<float> x = Tone(kRate, 2, 1.0, c.freq, -12);
        // Positions are counted in whole frames: 437.3 ms becomes 20,990 and 20 ms becomes 960.
        // The factor 2 in the fill turns frames into interleaved samples, so both channels fall
        // silent.
        const size_t from = static_cast<size_t>(c.gapStartMs * kRate / 1000);
        const size_t to = from + static_cast<size_t>(c.gapMs * kRate / 1000);
        std::fill(x.begin() + 2 * from, x.begin() + 2 * to, 0.0f);
        const std::vector<Gap> gaps = FindGaps(x.data(), kRate, 2, 1, kRate, -50, 5);
        ASSERT_EQ(gaps.size(), 1u) << c.freq << " Hz";
        EXPECT_NEAR(gaps[0].StartMs(kRate), c.gapStartMs, kEdgeMs) << c.freq;
        EXPECT_NEAR(gaps[0].LengthMs(kRate), c.gapMs, kEdgeMs) << c.freq;
    }

    // Leading and trailing silence are gaps too; a short dropout is not.
    std::vector<float> x = Silence(kRate, 1, 0.05);
    const std::vector<float> tone = Tone(kRate, 1, 0.5, 1000, -20);
    x.insert(x.end(), tone.begin(), tone.end());
    std::fill(x.begin() + kRate / 4, x.begin() + kRate / 4 + kRate / 500, 0.0f);   // 2 ms
    x.resize(x.size() + kRate / 10, 0.0f);
    const std::vector<Gap> gaps = FindGaps(x.data(), x.size(), 1, 0, kRate, -50, 5);
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_EQ(gaps[0].start, 0u);
    EXPECT_NEAR(gaps[0].LengthMs(kRate), 50, kEdgeMs);
    EXPECT_NEAR(gaps[1].StartMs(kRate), 550, kEdgeMs);
    // The last gap has to reach the very end of the buffer, with no frames lost to the search
    // window.
    EXPECT_EQ(gaps[1].start + gaps[1].frames, x.size());
    // Even with a 1 ms minimum, the zero crossings of a plain tone must not pass for gaps.
    EXPECT_TRUE(FindGaps(tone.data(), tone.size(), 1, 0, kRate, -50, 1).empty());
}

TEST(Tone, OnsetFindsTheFirstClick) {
    std::vector<float> x = Noise(kRate, 2, 0.5, -70);
    // The index is frame × 2 + channel, so this click is in channel 1 and the next one in channel
    // 0.
    x[2 * 12345 + 1] = 0.5f;
    x[2 * 20000 + 0] = -0.5f;
    EXPECT_EQ(FirstOnset(x.data(), x.size() / 2, 2, 1, -20), std::optional<size_t>(12345));
    EXPECT_EQ(FirstOnset(x.data(), x.size() / 2, 2, 0, -20), std::optional<size_t>(20000))
        << "negative click";
    // With channel -1 the earliest click in either channel counts.
    EXPECT_EQ(FirstOnset(x.data(), x.size() / 2, 2, -1, -20), std::optional<size_t>(12345));
    // A click of 0.5 is about -6 dBFS: above the -20 threshold used before, but below -3, so
    // nothing is found.
    EXPECT_EQ(FirstOnset(x.data(), x.size() / 2, 2, 0, -3), std::nullopt);
}

}   // namespace
}   // namespace zt

TEST(SoundServers, PulseNullSinkMonitorCarriesWhatIsPlayed) {
    // Declared first so that it is destroyed last, after the player that depends on it.
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"zt_main", 2, 48000, ""}, {"zt_six", 6, 48000, "Six"}})) << pulse.Error();
    std::string sinks;
    ASSERT_EQ(pulse.Pactl("list short sinks", &sinks), 0);
    EXPECT_NE(sinks.find("zt_main"), std::string::npos);
    EXPECT_NE(sinks.find("zt_six"), std::string::npos);

    zt::TempDir dir;
    // A second of a 1 kHz tone, played while the monitor records.
    zt::PeerProcess player;
    // The tone lasts 3 s while 1 s is recorded, which leaves time for the player to start. The
    // server's environment directs pacat to this server and not to another one on the machine.
    ASSERT_TRUE(player.Start({"bash", "-c",
                              "sox -n -t raw -r 48000 -e signed -b 16 -c 2 - synth 3 sine 1000 vol 0.5 | "
                              "pacat --raw --format=s16le --channels=2 --rate=48000 -d zt_main"},
                             dir.path(), pulse.Env()));
    const std::string raw = dir.File("monitor.raw");
    ASSERT_TRUE(pulse.Record("zt_main.monitor", 2, 48000, 1.0, raw));
    player.Stop();
    std::ifstream in(raw, std::ios::binary);
    // Room for one second of stereo, filled with zeros, so a recording that comes up short adds
    // nothing to the peak.
    std::vector<int16_t> s(48000 * 2);
    in.read(reinterpret_cast<char*>(s.data()), s.size() * 2);
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Half volume peaks near 16,384 in 16-bit samples, so 8,000 leaves room for some loss but not
    // for silence.
    EXPECT_GT(peak, 8000);
}

TEST(SoundServers, JackDummyServerOffersItsPorts) {
    zt::JackServer jack;
    ASSERT_TRUE(jack.Start(48000, 256, 8, 8)) << jack.Error();
    zt::TempDir dir;
    zt::PeerProcess lsp;
    ASSERT_TRUE(lsp.Start({"jack_lsp"}, dir.path(), jack.Env()));
    ASSERT_TRUE(lsp.WaitForExit(std::chrono::seconds(5)));
    // Finding number 8 on each side shows that the server was started with the requested channel
    // counts.
    EXPECT_NE(lsp.Output().find("system:capture_8"), std::string::npos) << lsp.Output();
    EXPECT_NE(lsp.Output().find("system:playback_8"), std::string::npos) << lsp.Output();
}
