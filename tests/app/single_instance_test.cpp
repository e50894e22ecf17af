// One instance per user, with real processes of the program: the second start's
// hand-over, a killed instance, two users' runtime folders, portable starts and
// the restart after a restore.
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include "build_paths.h"
#include "platform/scheme_registration.h"
#include "process.h"
#include "single_instance.h"
#include "tempdir.h"

namespace {

using namespace std::chrono_literals;

// Generous: the program starts under the sanitizers on a loaded machine.
constexpr auto kStart = 30s;

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string RegexQuote(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c)) out += '\\';
        out += c;
    }
    return out;
}

// Polls the whole log, also after the process has ended (its detached child
// writes on into the same file).
bool WaitForLog(const zt::PeerProcess& p, const std::regex& re, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::string log = p.Output();
        if (std::regex_search(log, re)) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        usleep(50 * 1000);
    }
}

struct KillOnExit {
    pid_t pid = -1;
    ~KillOnExit() {
        if (pid > 0) kill(pid, SIGKILL);
    }
};

class SingleInstance : public ::testing::Test {
protected:
    // One user: a runtime folder and XDG homes of its own.
    zt::PeerProcess::Env User(const std::string& name) {
        const std::string run = dir_.File(name + "-run");
        mkdir(run.c_str(), 0700);
        // Qt 5.15's offscreen platform never deletes the screens it adds; fontconfig keeps
        // a cache entry to the end.
        const std::string suppressions = dir_.File("lsan.supp");
        if (FILE* f = std::fopen(suppressions.c_str(), "w")) {
            std::fputs("leak:libqoffscreen.so\nleak:libfontconfig.so\n", f);
            std::fclose(f);
        }
        // Without sound cards ALSA's device listing walks every plug-in; under the
        // sanitizers on a loaded machine that keeps the first instance from reading
        // its socket for tens of seconds. The hand-over does not depend on it.
        const std::string alsa = dir_.File("alsa.conf");
        if (FILE* f = std::fopen(alsa.c_str(), "w")) std::fclose(f);
        return {{"XDG_RUNTIME_DIR", run},
                {"ALSA_CONFIG_PATH", alsa},
                {"LSAN_OPTIONS", "suppressions=" + suppressions},
                {"XDG_DATA_HOME", dir_.File(name + "-data")},
                {"XDG_CONFIG_HOME", dir_.File(name + "-config")},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"QT_LOGGING_RULES", "zenu.*.info=true"},
                {"LANG", "C.UTF-8"},
                {"LC_ALL", "C.UTF-8"}};
    }

    // Starts the program and waits until its hand-over server listens.
    void StartFirst(zt::PeerProcess& p, const zt::PeerProcess::Env& env,
                    const char* program = zt::paths::kSubscribeBin) {
        ASSERT_TRUE(p.Start({program}, dir_.path(), env)) << p.Error();
        ASSERT_TRUE(p.WaitForLine("listening .*com\\.orvell\\.zens", kStart)) << p.Output();
    }

    // A second start: it must end by itself with exit code 0.
    void StartSecond(const std::vector<std::string>& argv, const zt::PeerProcess::Env& env) {
        zt::PeerProcess b;
        ASSERT_TRUE(b.Start(argv, dir_.path(), env)) << b.Error();
        ASSERT_TRUE(b.WaitForExit(kStart)) << b.Output();
        EXPECT_EQ(b.Stop(), 0) << b.Output();
        EXPECT_EQ(b.Output().find("listening"), std::string::npos) << b.Output();
    }

    zt::TempDir dir_;
};

// The running side is the entry with a station list stand-in (the program's own
// station list window is not built yet, and until it exists an intent only waits);
// the second start is the program itself. The program's own hand-over is checked by
// the crash and two-user cases below.
TEST_F(SingleInstance, SecondStartHandsItsFirstArgumentOverAsExactBytes) {
    const auto env = User("u");
    zt::PeerProcess a;
    StartFirst(a, env, zt::paths::kInstanceProbeBin);

    const struct {
        std::vector<std::string> args;
        std::string action;   // what the running instance does with it, as it logs it
    } cases[] = {
        {{"zenu://studio.example:5004?Name=Studio%20\xc3\x84"},
         "station link zenu://studio.example:5004?Name=Studio%20\xc3\x84"},
        {{"/tmp/St\xc3\xbc"
          "ck \xe6\x9d\xb1\xe4\xba\xac.wav"},
         "import /tmp/St\xc3\xbc"
         "ck \xe6\x9d\xb1\xe4\xba\xac.wav"},
        // Bytes that are not UTF-8 arrive as they were sent; decoding marks them.
        {{"/tmp/caf\xe9-\xff.wav"}, "import /tmp/caf\xef\xbf\xbd-\xef\xbf\xbd.wav"},
        // Only the first argument is sent.
        {{"/tmp/first.wav", "/tmp/second.wav", "/tmp/third.wav"}, "import /tmp/first.wav"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {zt::paths::kSubscribeBin};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        StartSecond(argv, env);
        const std::string hex = Hex(c.args[0]);
        EXPECT_TRUE(a.WaitForLine("hand-over bytes " + hex + "$", kStart)) << a.Output();
        EXPECT_TRUE(a.WaitForLine(": " + RegexQuote(c.action) + "$", kStart)) << a.Output();
    }
    const std::string log = a.Output();
    EXPECT_EQ(log.find(Hex("/tmp/second.wav")), std::string::npos);
    EXPECT_EQ(log.find("/tmp/second.wav"), std::string::npos);

    // Without an argument nothing is sent at all.
    const size_t before = a.Output().size();
    StartSecond({zt::paths::kSubscribeBin}, env);
    EXPECT_EQ(a.Output().substr(before).find("hand-over"), std::string::npos);
    EXPECT_TRUE(a.Running());
}

TEST_F(SingleInstance, AKilledInstanceNeverBlocksTheNextStart) {
    const auto env = User("u");
    zt::PeerProcess a;
    StartFirst(a, env);
    ASSERT_EQ(kill(a.pid(), SIGKILL), 0);
    EXPECT_EQ(a.Stop(), -SIGKILL);
    // The dead instance left its socket file behind.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir_.File("u-run/com.orvell.zens"))));

    zt::PeerProcess c;
    StartFirst(c, env);
    StartSecond({zt::paths::kSubscribeBin, "/tmp/after-crash.wav"}, env);
    EXPECT_TRUE(c.WaitForLine("hand-over bytes " + Hex("/tmp/after-crash.wav"), kStart)) << c.Output();
}

TEST_F(SingleInstance, TwoUsersDoNotSeeEachOther) {
    zt::PeerProcess a;
    zt::PeerProcess b;
    StartFirst(a, User("one"));
    StartFirst(b, User("two"));   // a first instance of its own, beside a
    StartSecond({zt::paths::kSubscribeBin, "/tmp/for-two.wav"}, User("two"));
    EXPECT_TRUE(b.WaitForLine("hand-over bytes " + Hex("/tmp/for-two.wav"), kStart)) << b.Output();
    EXPECT_EQ(a.Output().find("hand-over"), std::string::npos) << a.Output();
    EXPECT_TRUE(a.Running());
    EXPECT_TRUE(b.Running());

    struct stat st {};
    ASSERT_EQ(stat(dir_.File("one-run/com.orvell.zens").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << st.st_mode;   // only the user may connect
}

// A runtime folder too long for a socket address (108 bytes with its NUL): the socket
// moves to a short name in the private /tmp folder, the same one for both starts, and
// another long runtime folder gets a socket of its own.
TEST_F(SingleInstance, ALongRuntimeFolderStillListensAndHandsOver) {
    const auto longUser = [this](const std::string& name) {
        auto env = User(name);
        std::string run = env["XDG_RUNTIME_DIR"] + "/" + std::string(100, 'r');
        mkdir(run.c_str(), 0700);
        env["XDG_RUNTIME_DIR"] = run;
        return env;
    };
    const auto one = longUser("one");
    const auto two = longUser("two");
    ASSERT_GE(one.at("XDG_RUNTIME_DIR").size() + std::strlen("/com.orvell.zens"), 108u);

    zt::PeerProcess a;
    zt::PeerProcess b;
    StartFirst(a, one);
    StartFirst(b, two);
    std::vector<std::string> sockets;
    for (const zt::PeerProcess* p : {&a, &b}) {
        std::smatch m;
        const std::string log = p->Output();
        ASSERT_TRUE(std::regex_search(log, m, std::regex("listening (\\S+) pid"))) << log;
        sockets.push_back(m[1]);
    }
    EXPECT_NE(sockets[0], sockets[1]);
    const std::string tmp = "/tmp/zenu-subscribe-" + std::to_string(geteuid()) + "/";
    for (const std::string& path : sockets) {
        EXPECT_EQ(path.rfind(tmp, 0), 0u) << path;
        EXPECT_LT(path.size(), 108u) << path;
    }
    struct stat st {};
    ASSERT_EQ(lstat(tmp.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << st.st_mode;

    StartSecond({zt::paths::kSubscribeBin, "/tmp/long-run.wav"}, one);
    EXPECT_TRUE(a.WaitForLine("hand-over bytes " + Hex("/tmp/long-run.wav"), kStart)) << a.Output();
    EXPECT_EQ(b.Output().find("hand-over"), std::string::npos) << b.Output();
    EXPECT_TRUE(b.Running());

    a.Stop();
    b.Stop();
    for (const std::string& path : sockets) unlink(path.c_str());
}

TEST_F(SingleInstance, ASecondPortableStartFromTheSameDriveEndsAtOnce) {
    auto env = User("u");
    env["ZENU_PORTABLE_ROOT"] = dir_.File("stick");
    zt::PeerProcess p;
    StartFirst(p, env);
    // The portable copy registered the scheme for itself.
    EXPECT_TRUE(QFile::exists(
        QString::fromStdString(dir_.File("u-data/applications/zenu-subscribe-portable.desktop"))));

    StartSecond({zt::paths::kSubscribeBin, "/tmp/x.wav"}, env);
    EXPECT_EQ(p.Output().find("hand-over"), std::string::npos) << p.Output();

    // An installed copy runs beside the portable one, and leaves the portable one's
    // live hand-over socket to it; the portable one still takes hand-overs.
    auto installed = env;
    installed["ZENU_PORTABLE_ROOT"] = "";
    zt::PeerProcess i;
    ASSERT_TRUE(i.Start({zt::paths::kSubscribeBin}, dir_.path(), installed)) << i.Error();
    ASSERT_TRUE(i.WaitForLine("hand-over socket in use", kStart)) << i.Output();
    EXPECT_TRUE(p.Running());
    EXPECT_TRUE(i.Running());
}

// A "zenu:" link opened through the desktop's handler lookup (gio reads
// mimeapps.list and runs the entry's Exec line) reaches the running instance.
TEST_F(SingleInstance, SchemeLinkReachesTheRunningOne) {
    if (!zt::PeerProcess::ProgramAvailable("gio")) GTEST_SKIP() << "gio (libglib2.0-bin) is needed";
    auto env = User("u");
    const SchemeFolders folders{QString::fromStdString(env["XDG_DATA_HOME"]),
                                QString::fromStdString(env["XDG_CONFIG_HOME"])};
    ASSERT_EQ(RegisterUrlScheme(zt::paths::kSubscribeBin, folders), SchemeResult::Written);
    zt::PeerProcess a;
    StartFirst(a, env, zt::paths::kInstanceProbeBin);   // with a station list stand-in, as above

    const std::string link = "zenu://studio.example:5004?Name=Studio%20\xc3\x84";
    env["XDG_DATA_DIRS"] = dir_.File("none");
    env["XDG_CONFIG_DIRS"] = dir_.File("none");
    env["XDG_CURRENT_DESKTOP"] = "";
    zt::PeerProcess open;
    ASSERT_TRUE(open.Start({"gio", "open", link}, dir_.path(), env)) << open.Error();
    ASSERT_TRUE(open.WaitForExit(kStart)) << open.Output();
    // The program gio started is in gio's process group, which Stop() ends: wait first.
    EXPECT_TRUE(a.WaitForLine("hand-over bytes " + Hex(link) + "$", kStart)) << a.Output();
    EXPECT_TRUE(a.WaitForLine(": station link " + RegexQuote(link) + "$", kStart)) << a.Output();
    EXPECT_EQ(open.Stop(), 0) << open.Output();
}

// The restart after a restore: the new process is a first instance of its own
// with no arguments, although the old one is still ending.
TEST_F(SingleInstance, RestartAfterRestoreComesUpAsFirstInstanceWithoutArguments) {
    const auto env = User("u");
    zt::PeerProcess a;
    StartFirst(a, env, zt::paths::kInstanceProbeBin);
    StartSecond({zt::paths::kInstanceProbeBin, "/tmp/Backup.zip"}, env);

    // The first process ends; its child logs into the same file.
    ASSERT_TRUE(a.WaitForExit(kStart)) << a.Output();
    const std::regex twoStarts("probe pid [0-9]+ argc 1\n[\\s\\S]*probe pid [0-9]+ argc 1\n");
    ASSERT_TRUE(WaitForLog(a, twoStarts, kStart)) << a.Output();
    const std::string log = a.Output();
    const std::regex start("probe pid ([0-9]+) argc ([0-9]+)\n");
    std::vector<pid_t> pids;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), start); it != std::sregex_iterator(); ++it)
        pids.push_back(static_cast<pid_t>(std::stol((*it)[1])));
    ASSERT_EQ(pids.size(), 2u) << log;
    KillOnExit restarted{pids[1]};
    EXPECT_EQ(pids[0], a.pid());
    EXPECT_NE(pids[1], a.pid());

    // It listens, so it holds the guard: a third start hands over to it.
    ASSERT_TRUE(WaitForLog(a, std::regex("listening[\\s\\S]*listening"), kStart)) << a.Output();
    StartSecond({zt::paths::kInstanceProbeBin, "/tmp/after-restart.wav"}, env);
    EXPECT_TRUE(WaitForLog(a, std::regex("hand-over bytes " + Hex("/tmp/after-restart.wav")), kStart))
        << a.Output();
    // Only now: stopping the first process also ends what it started, the restarted one.
    EXPECT_EQ(a.Stop(), 0) << log;
}

}   // namespace
