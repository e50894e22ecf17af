// The transfer kit against real vsftpd and sshd on loopback.
#include "transfer/transfer_kit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "ports.h"
#include "stalling_relay.h"
#include "tempdir.h"
#include "peer_fixture.h"
#include "upload_peers.h"

using namespace std::chrono_literals;
using transfer::FtpClient;
using transfer::HostKeyState;
using transfer::SftpClient;
using transfer::Task;

namespace {

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes in every
// run. All byte values can occur, line ends and zeros included, so a transfer that treated the
// file as text would be noticed.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = char(gen() & 0xFF);
    return s;
}

// Replaces what the file held. The stream is a temporary, so the file is flushed and closed when
// the statement ends and can be uploaded at once.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Asks the task once more after the loop, so one that finishes just at the limit still counts as
// finished. The steady clock keeps the limit right when the system time is changed.
bool WaitFinished(const Task& task, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!task.Finished() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
    return task.Finished();
}

// Polls, so a status held for less than a pause can be missed; use it for one that lasts, such as
// the running state of a task that is held up.
bool WaitStatus(const Task& task, int status, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (task.Status() != status && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    return task.Status() == status;
}

// Collects the transfer kit's log lines for as long as it lives. The mutex lets lines arrive from
// the threads of tasks while the test reads them.
class LogCapture {
public:
    LogCapture() {
        transfer::SetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    // The sink holds a pointer to this object, so it has to be taken out before the members are
    // destroyed.
    ~LogCapture() { transfer::SetLogSink(nullptr); }
    // Returns a copy made under the lock, which later lines do not change.
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Adds a payload file, a known_hosts path and the two logins to the server fixture. A test starts
// the servers it needs, pins the host key if it wants SFTP to accept it, logs in, gets a task from
// the client, runs it and waits. It then looks at the result and at the files under root_, which
// the servers offer.
class TransferKitTest : public zt::UploadPeersTest {
protected:
    void SetUp() override {
        zt::UploadPeersTest::SetUp();
        // A failed ASSERT in the base only returns from the base's SetUp; without this check the
        // rest would go on without a usable root.
        if (HasFatalFailure()) return;
        local_ = temp_.File("payload.bin");
        payload_ = RandomBytes(300000, 7);
        WriteFile(local_, payload_);
        // Only the path: the file does not exist yet, so a server's key is unknown until a test
        // pins or trusts it.
        knownHosts_ = temp_.File("known_hosts");
    }

    // Writes the known_hosts form for a port of its own, "[host]:port type key", and replaces the
    // whole file. Call it after StartSftp, which settles the port and the key.
    void PinHostKey() {
        std::ofstream(knownHosts_) << "[127.0.0.1]:" << sshd_.port() << " " << sshd_.PublicKey() << "\n";
    }
    // Connect covers the login as well, so a wrong password already shows here as false.
    bool FtpLogin(FtpClient& client, const std::string& password = zt::UploadUser::Password()) {
        client.SetHostname(ftp_.Host());
        client.SetUsername(zt::UploadUser::Name());
        client.SetPassword(password);
        return client.Connect();
    }
    // Stops at the first step that fails, so LastResult then speaks of that step. Without a pinned
    // key, the authentication is the step that refuses.
    bool SftpLogin(SftpClient& client, const std::string& password = zt::UploadUser::Password()) {
        client.SetKnownHostsFile(knownHosts_);
        return client.Connect("127.0.0.1", sshd_.port()) &&
               client.AuthenticatePw(zt::UploadUser::Name(), password) && client.InitializeSftp();
    }

    std::string local_, payload_, knownHosts_;
};

TEST_F(TransferKitTest, FtpPutIntoDirectoryIsByteExact) {
    StartFtp();
    FtpClient client;
    ASSERT_TRUE(FtpLogin(client)) << client.LastResult().text;
    ASSERT_TRUE(client.ChangeRemoteDir("in"));
    ASSERT_TRUE(client.ChangeRemoteDir("news"));   // relative to the current one
    auto task = client.PutFileAsync(local_, "take one.bin");
    ASSERT_TRUE(task);
    task->SetKeepProgress(true);
    ASSERT_TRUE(task->Run());
    ASSERT_TRUE(WaitFinished(*task, 30s));
    EXPECT_EQ(task->Status(), transfer::TaskCompleted);
    EXPECT_TRUE(task->Result().ok()) << task->Result().text;
    EXPECT_EQ(task->PercentDone(), 100);
    EXPECT_EQ(root_.Read("in/news/take one.bin"), payload_);
    // The upload is written under a temporary name and gets its own name at the end, so nothing
    // may be left under the temporary one.
    EXPECT_FALSE(root_.Exists("in/news/" + transfer::TemporaryName("take one.bin")));
}

TEST_F(TransferKitTest, FtpHostnameFormsAndDirectories) {
    StartFtp();
    struct Case {
        std::string host;   // "" = the bare host:port
        std::string dir;
        bool changes;
    };
    const Case cases[] = {
        {"", "in", true},
        {"ftp://", "in/news", true},
        {"ftp:", "/" + root_.path().substr(1) + "/in", true},   // absolute
        {"", "missing", false},
        {"", "in/missing", false},
    };
    // A new client for each row, so a relative directory starts from the login directory and not
    // from where the row before ended.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host + " | " + c.dir);
        FtpClient client;
        client.SetHostname(c.host + ftp_.Host());
        client.SetUsername(zt::UploadUser::Name());
        client.SetPassword(zt::UploadUser::Password());
        ASSERT_TRUE(client.Connect()) << client.LastResult().text;
        EXPECT_EQ(client.ChangeRemoteDir(c.dir), c.changes) << client.LastResult().text;
    }
}

TEST_F(TransferKitTest, WrongPasswordFailsTheLogin) {
    StartFtp();
    StartSftp();
    // With the key pinned, the password is the only thing left that can be refused.
    PinHostKey();
    FtpClient ftp;
    EXPECT_FALSE(FtpLogin(ftp, "not-the-password"));
    EXPECT_EQ(ftp.LastResult().failure, transfer::Failure::LoginRefused) << ftp.LastResult().text;
    SftpClient sftp;
    sftp.SetKnownHostsFile(knownHosts_);
    ASSERT_TRUE(sftp.Connect("127.0.0.1", sshd_.port()));
    EXPECT_FALSE(sftp.AuthenticatePw(zt::UploadUser::Name(), "not-the-password"));
    EXPECT_EQ(sftp.LastResult().failure, transfer::Failure::LoginRefused) << sftp.LastResult().text;
    // After a refused login no SFTP session can be opened, and asking for an upload gives no task
    // at all instead of one that fails later.
    EXPECT_FALSE(sftp.InitializeSftp());
    EXPECT_EQ(sftp.UploadFileByNameAsync("/in/x", local_), nullptr);
}

TEST_F(TransferKitTest, NothingListensGivesNoConnection) {
    // A port number on which nothing listens, so the connection is refused on loopback.
    int port = zt::FreeTcpPort();
    SftpClient sftp;
    sftp.SetKnownHostsFile(knownHosts_);
    sftp.SetConnectTimeoutMs(3000);
    EXPECT_FALSE(sftp.Connect("127.0.0.1", port));
    FtpClient ftp;
    ftp.SetHostname("127.0.0.1:" + std::to_string(port));
    EXPECT_FALSE(ftp.Connect());
    EXPECT_EQ(sftp.LastResult().failure, transfer::Failure::Unreachable);
    EXPECT_EQ(ftp.LastResult().failure, transfer::Failure::Unreachable);
}

// Threads of this process now.
int ThreadCount() {
    // Linux keeps one entry in this directory for each thread of the process.
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// A refused write still completes the task; its result says what went wrong. The
// removals of their temporary files
// have ended, threads and all, once they are waited for.
TEST_F(TransferKitTest, RefusedWriteCompletesWithTheFailure) {
    // Counted before the test makes any task, as the number to come back to at the end.
    const int threads = ThreadCount();
    zt::VsftpdPeer::Options readOnly;
    readOnly.writable = false;
    StartFtp(readOnly);
    StartSftp();
    PinHostKey();
    FtpClient ftp;
    ASSERT_TRUE(FtpLogin(ftp));
    ASSERT_TRUE(ftp.ChangeRemoteDir("in"));
    auto put = ftp.PutFileAsync(local_, "x.bin");
    ASSERT_TRUE(put && put->Run());
    SftpClient sftp;
    ASSERT_TRUE(SftpLogin(sftp));
    // FTP fails because the server is read-only, SFTP because the directory does not exist.
    auto missing = sftp.UploadFileByNameAsync("/in/nodir/x.bin", local_);
    ASSERT_TRUE(missing && missing->Run());
    for (Task* task : {put.get(), missing.get()}) {
        ASSERT_TRUE(WaitFinished(*task, 30s));
        EXPECT_EQ(task->Status(), transfer::TaskCompleted);
        EXPECT_FALSE(task->Result().ok());
        EXPECT_FALSE(task->Result().text.empty());
    }
    EXPECT_FALSE(root_.Exists("in/x.bin"));
    // The tasks are destroyed before the cleanups are waited for; a thread still kept by either
    // would raise the count compared below.
    put.reset();
    missing.reset();
    EXPECT_TRUE(transfer::WaitForCleanups(10000));
    EXPECT_EQ(threads, ThreadCount());
}

TEST_F(TransferKitTest, SftpUploadWithPinnedKeyIsByteExact) {
    StartSftp();
    PinHostKey();
    SftpClient sftp;
    ASSERT_TRUE(SftpLogin(sftp)) << sftp.LastResult().text;
    EXPECT_EQ(sftp.KeyState(), HostKeyState::Known);
    auto task = sftp.UploadFileByNameAsync("/in/news/take one.bin", local_);
    ASSERT_TRUE(task && task->Run());
    ASSERT_TRUE(WaitFinished(*task, 30s));
    EXPECT_EQ(task->Status(), transfer::TaskCompleted);
    EXPECT_TRUE(task->Result().ok()) << task->Result().text;
    EXPECT_EQ(root_.Read("in/news/take one.bin"), payload_);
}

// Trust on first use: an unknown key is refused until trusted, then known on the
// next connection; a key other than the pinned one is refused.
TEST_F(TransferKitTest, HostKeysAreCheckedAgainstKnownHosts) {
    StartSftp();
    SftpClient first;
    first.SetKnownHostsFile(knownHosts_);
    // Connecting works with an unknown key, so that its type and fingerprint can be shown before
    // the user decides; the password is what is held back.
    ASSERT_TRUE(first.Connect("127.0.0.1", sshd_.port())) << first.LastResult().text;
    EXPECT_EQ(first.KeyState(), HostKeyState::Unknown);
    EXPECT_EQ(first.KeyType(), "ssh-ed25519");
    EXPECT_EQ(first.KeyFingerprint(), sshd_.Fingerprint());
    // The password is right, so this refusal can only come from the host key.
    EXPECT_FALSE(first.AuthenticatePw(zt::UploadUser::Name(), zt::UploadUser::Password()));
    // Lets this client go on to log in, and records the key in the known_hosts file, where the
    // second client finds it.
    ASSERT_TRUE(first.TrustHostKey());
    EXPECT_TRUE(first.AuthenticatePw(zt::UploadUser::Name(), zt::UploadUser::Password()))
        << first.LastResult().text;

    SftpClient second;
    second.SetKnownHostsFile(knownHosts_);
    ASSERT_TRUE(second.Connect("127.0.0.1", sshd_.port()));
    EXPECT_EQ(second.KeyState(), HostKeyState::Known);

    // A valid key that is not the server's, pinned for the same host and port, which looks the
    // same as a server whose key has changed.
    std::string other = zt::MakeHostKey(temp_.File("other_key"));
    std::ofstream(knownHosts_) << "[127.0.0.1]:" << sshd_.port() << " " << other << "\n";
    SftpClient third;
    third.SetKnownHostsFile(knownHosts_);
    ASSERT_TRUE(third.Connect("127.0.0.1", sshd_.port()));
    EXPECT_EQ(third.KeyState(), HostKeyState::Changed);
    // Trusting works for an unknown key only; a key that contradicts the pinned one cannot be
    // accepted this way.
    EXPECT_FALSE(third.TrustHostKey());
    EXPECT_FALSE(third.AuthenticatePw(zt::UploadUser::Name(), zt::UploadUser::Password()));
}

// A paced transfer: the percent moves, and Cancel aborts it (6), on FTP and SFTP.
TEST_F(TransferKitTest, ThrottledPutReportsPercentAndCancelAborts) {
    StartFtp();
    StartSftp();
    PinHostKey();
    // Five times the send rate set below, so the transfer is still under way when 20 percent is
    // reached.
    std::string big = RandomBytes(1500000, 9);
    WriteFile(local_, big);
    FtpClient ftp;
    ftp.SetMaxSendRate(300000);
    ASSERT_TRUE(FtpLogin(ftp));
    ASSERT_TRUE(ftp.ChangeRemoteDir("in"));
    SftpClient sftp;
    sftp.SetMaxSendRate(300000);
    ASSERT_TRUE(SftpLogin(sftp));
    std::unique_ptr<Task> tasks[] = {ftp.PutFileAsync(local_, "slow.bin"),
                                     sftp.UploadFileByNameAsync("/in/slow.bin", local_)};
    for (auto& task : tasks) {
        ASSERT_TRUE(task && task->Run());
        // Ends at 20 percent, at the end of the task or after 30 seconds, so a transfer that fails
        // or hangs cannot hold up the test.
        auto end = std::chrono::steady_clock::now() + 30s;
        while (task->PercentDone() < 20 && !task->Finished() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(20ms);
        // Read once, so both limits are checked against the same value while the transfer goes on.
        int seen = task->PercentDone();
        EXPECT_GE(seen, 20) << task->Result().text << " status " << task->Status();
        EXPECT_LT(seen, 100);
        EXPECT_EQ(task->Status(), transfer::TaskRunning) << task->Result().text;
        task->Cancel();
        ASSERT_TRUE(WaitFinished(*task, 15s));
        EXPECT_EQ(task->Status(), transfer::TaskAborted);
        EXPECT_EQ(task->Result().failure, transfer::Failure::Cancelled);
    }
    // A watcher of the folder never sees the partial file under its name, and the
    // partial file goes.
    EXPECT_FALSE(root_.Exists("in/slow.bin"));
    // The partial file is removed after the task has finished, so its absence can be checked only
    // after this wait.
    EXPECT_TRUE(transfer::WaitForCleanups(10000));
    EXPECT_FALSE(root_.Exists("in/" + transfer::TemporaryName("slow.bin")));
}

// A cancelled put's partial file goes even when the server has grown slow to
// greet: the removal waits as long as a transfer would (a loaded server takes
// seconds to log in), on FTP and SFTP.
TEST_F(TransferKitTest, ACancelledPutsPartialFileGoesFromASlowServer) {
    StartFtp();
    StartSftp();
    WriteFile(local_, RandomBytes(1500000, 11));
    for (bool sftp : {false, true}) {
        SCOPED_TRACE(sftp ? "sftp" : "ftp");
        // The client is given the relay's port in place of the server's, which lets the test slow
        // the server down in the middle of a transfer.
        zt::StallingRelay relay(sftp ? sshd_.port() : ftp_.port(), "never sent");
        ASSERT_TRUE(relay.Start());
        const std::string name = sftp ? "slow-sftp.bin" : "slow-ftp.bin";
        std::unique_ptr<Task> task;
        FtpClient ftp;
        SftpClient sftpClient;
        if (sftp) {
            // A known_hosts entry belongs to a host and port, so the server's key is pinned under
            // the relay's port; PinHostKey would write the server's own.
            std::ofstream(knownHosts_) << "[127.0.0.1]:" << relay.port() << " " << sshd_.PublicKey() << "\n";
            sftpClient.SetKnownHostsFile(knownHosts_);
            sftpClient.SetMaxSendRate(300000);
            ASSERT_TRUE(sftpClient.Connect("127.0.0.1", relay.port()) &&
                        sftpClient.AuthenticatePw(zt::UploadUser::Name(), zt::UploadUser::Password()) &&
                        sftpClient.InitializeSftp());
            task = sftpClient.UploadFileByNameAsync("/in/" + name, local_);
        } else {
            ftp.SetHostname("127.0.0.1:" + std::to_string(relay.port()));
            ftp.SetUsername(zt::UploadUser::Name());
            ftp.SetPassword(zt::UploadUser::Password());
            ftp.SetMaxSendRate(300000);
            ASSERT_TRUE(ftp.Connect()) << ftp.LastResult().text;
            ASSERT_TRUE(ftp.ChangeRemoteDir("in"));
            task = ftp.PutFileAsync(local_, name);
        }
        ASSERT_TRUE(task && task->Run());
        auto end = std::chrono::steady_clock::now() + 30s;
        while (task->PercentDone() < 10 && !task->Finished() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(20ms);
        ASSERT_EQ(task->Status(), transfer::TaskRunning) << task->Result().text;
        // The partial file has to be there before the cancel, or its absence at the end would say
        // nothing about the removal.
        ASSERT_TRUE(root_.Exists("in/" + transfer::TemporaryName(name)));
        // Set only now, after the login, so it delays the connection that removes the file and not
        // the transfer itself.
        relay.SetGreetingDelay(3s);
        task->Cancel();
        ASSERT_TRUE(WaitFinished(*task, 15s));
        // The limit leaves ample room for the three seconds of the greeting and the login after
        // it.
        EXPECT_TRUE(transfer::WaitForCleanups(30000));
        EXPECT_FALSE(root_.Exists("in/" + transfer::TemporaryName(name)));
        EXPECT_FALSE(root_.Exists("in/" + name));
    }
}

// A file already there under the name is replaced once the new one is whole.
TEST_F(TransferKitTest, PutReplacesAnOlderFileOnlyWhenWhole) {
    StartFtp();
    StartSftp();
    PinHostKey();
    FtpClient ftp;
    ASSERT_TRUE(FtpLogin(ftp));
    ASSERT_TRUE(ftp.ChangeRemoteDir("in"));
    SftpClient sftp;
    ASSERT_TRUE(SftpLogin(sftp));
    // Shorter than the payload and different in content, so the final comparison shows whether the
    // file was really replaced.
    const std::string older = RandomBytes(1000, 3);
    for (const char* name : {"ftp.bin", "sftp.bin"}) {
        SCOPED_TRACE(name);
        // Written straight into the server's folder, so the older file does not depend on an
        // upload.
        WriteFile(root_.UserDir("in") + "/" + name, older);
        auto task = std::string(name) == "ftp.bin"
                        ? ftp.PutFileAsync(local_, name)
                        : sftp.UploadFileByNameAsync(std::string("/in/") + name, local_);
        ASSERT_TRUE(task && task->Run());
        ASSERT_TRUE(WaitFinished(*task, 30s));
        EXPECT_TRUE(task->Result().ok()) << task->Result().text;
        EXPECT_EQ(root_.Read(std::string("in/") + name), payload_);
        EXPECT_FALSE(root_.Exists("in/" + transfer::TemporaryName(name)));
    }
}

// Cancelled before it ran: once while queued behind another task, once before Run.
TEST_F(TransferKitTest, CancelBeforeRunningGivesCanceled) {
    // With a single slot the blocker keeps the second task in the queue. The limit holds for the
    // whole process, so it is raised again below for the tests that follow.
    transfer::SetMaxRunningTasks(1);
    // Declared before the task that refers to it, so it is destroyed after that task.
    std::atomic<bool> release{false};
    Task blocker([&](const std::atomic<bool>& cancel, const Task::Percent&) {
        while (!release && !cancel) std::this_thread::sleep_for(5ms);
        return transfer::TransferResult{};
    });
    std::atomic<bool> ran{false};
    Task queued([&](const std::atomic<bool>&, const Task::Percent&) {
        ran = true;
        return transfer::TransferResult{};
    });
    ASSERT_TRUE(blocker.Run());
    // The blocker must hold the slot before the second task is started, or the second could run at
    // once.
    ASSERT_TRUE(WaitStatus(blocker, transfer::TaskRunning, 5s));
    ASSERT_TRUE(queued.Run());
    EXPECT_EQ(queued.Status(), transfer::TaskQueued);
    queued.Cancel();
    ASSERT_TRUE(WaitFinished(queued, 5s));
    // Canceled stands for a task that never ran; one stopped while running ends as aborted, as the
    // throttled test shows.
    EXPECT_EQ(queued.Status(), transfer::TaskCanceled);
    release = true;
    ASSERT_TRUE(WaitFinished(blocker, 5s));
    EXPECT_EQ(blocker.Status(), transfer::TaskCompleted);
    // Checked after the blocker has given up the slot, when a task still in the queue would have
    // had its turn.
    EXPECT_FALSE(ran);
    transfer::SetMaxRunningTasks(8);

    Task never([](const std::atomic<bool>&, const Task::Percent&) { return transfer::TransferResult{}; });
    never.Cancel();
    EXPECT_EQ(never.Status(), transfer::TaskCanceled);
    // A cancel before Run is final: the task refuses to start.
    EXPECT_FALSE(never.Run());
}

TEST_F(TransferKitTest, CredentialsNeverReachTheLog) {
    StartFtp();
    StartSftp();
    PinHostKey();
    // Declared before the clients and the task, so it is destroyed after them and takes in what
    // they log up to their end.
    LogCapture log;
    FtpClient ftp;
    ftp.SetTrace(true);
    EXPECT_FALSE(FtpLogin(ftp, "wrong-secret-pw"));
    ASSERT_TRUE(FtpLogin(ftp));
    auto put = ftp.PutFileAsync(local_, "x.bin");
    ASSERT_TRUE(put && put->Run());
    // Only the end of the put matters here, not its success, since the test is about what was
    // logged.
    ASSERT_TRUE(WaitFinished(*put, 30s));
    SftpClient sftp;
    EXPECT_FALSE(SftpLogin(sftp, "wrong-secret-pw"));
    ASSERT_TRUE(SftpLogin(sftp));
    auto lines = log.Lines();
    bool sawPass = false;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(zt::UploadUser::Password()), std::string::npos) << line;
        EXPECT_EQ(line.find("wrong-secret-pw"), std::string::npos) << line;
        EXPECT_EQ(line.find(zt::UploadUser::Name()), std::string::npos) << line;
        // Shows that the trace was on and reached the sink; with an empty log the checks above
        // would pass without proving anything.
        if (line == "> PASS ****") sawPass = true;
    }
    EXPECT_TRUE(sawPass) << "the trace shows the login commands, redacted";
    EXPECT_EQ(ftp.LastResult().text.find(zt::UploadUser::Password()), std::string::npos);
}

TEST(SftpRemotePath, JoinsPathDirectoryAndName) {
    struct Case {
        const char* path;
        const char* dir;
        const char* want;
    };
    // A slash is added between two parts only where neither side has one, and none is taken away:
    // "/in/" with "/news" keeps both and gives "/in//news/a.bwf". Empty parts add no slash of
    // their own, so a name alone becomes "/a.bwf".
    const Case cases[] = {
        {"/in", "news", "/in/news/a.bwf"},
        {"/in/", "news", "/in/news/a.bwf"},
        {"/in", "/news", "/in/news/a.bwf"},
        {"/in/", "/news", "/in//news/a.bwf"},
        {"", "", "/a.bwf"},
        {"/in", "", "/in/a.bwf"},
        {"/in", "news/", "/in/news/a.bwf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(transfer::SftpRemotePath(c.path, c.dir, "a.bwf"), c.want) << c.path << c.dir;
}

}   // namespace
