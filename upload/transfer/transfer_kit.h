#pragma once
// The transfer kit: FTP and SFTP clients over libcurl and the asynchronous task
// that carries one upload. A client's operations are synchronous and belong to
// one thread at a time: a window runs them inside a task, never on its own thread.
// Every operation is bounded: a connect time-out, and an idle time-out that ends a
// step when nothing moved for that long; a set cancel flag ends it within 100 ms.
// Each task runs on a thread of its own and is read (status, percent, result) from
// any thread.
//
// A file is put under a temporary name in the target folder and renamed to its own
// name once it is whole, so a watcher of the folder never sees a partial file under
// that name; the temporary file of a failed or cancelled put is removed in the
// background (WaitForCleanups).
//
// Credentials go to libcurl as options, never inside a URL, so no error text
// carries them; the trace redacts the FTP USER and PASS commands.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace transfer {

// Status numbers of a task. Canceled: cancelled before it ran; Aborted:
// cancelled while running; Completed: the transfer returned, whatever its result.
enum TaskStatus : int {
    TaskEmpty = 1,
    TaskLoaded = 2,
    TaskQueued = 3,
    TaskRunning = 4,
    TaskCanceled = 5,
    TaskAborted = 6,
    TaskCompleted = 7,
};

// What kind of failure a result is.
enum class Failure {
    None,
    Unreachable,   // no connection to the server
    LoginRefused,   // the server refused the user name or password
    Stalled,   // connected, but the server stopped answering
    Cancelled,
    Other,   // refused by the server (folder, permissions) or a local fault
};

// The real outcome of a transfer: libcurl's code (0 = done) and its text.
struct TransferResult {
    int code = 0;
    std::string text;
    Failure failure = Failure::None;
    bool ok() const { return code == 0; }
};

// The name a file is put under until it is whole.
std::string TemporaryName(const std::string& name);

// Waits for the background removals of temporary files; true when none is left.
bool WaitForCleanups(int timeoutMs);

// Where the kit's trace lines go (none: dropped). Any thread.
using LogSink = std::function<void(const std::string& line)>;
void SetLogSink(LogSink sink);
void Log(const std::string& line);

// Most tasks running at once; the others wait queued (status 3) for a place.
void SetMaxRunningTasks(int count);

class Task {
public:
    using Percent = std::function<void(int)>;
    // The body gets the cancel flag and a percent reporter; it returns the outcome.
    using Body = std::function<TransferResult(const std::atomic<bool>& cancel, const Percent& percent)>;

    explicit Task(Body body);
    ~Task();   // cancels and waits for the thread
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    void SetKeepProgress(bool on) { keepProgress_ = on; }
    // Called on the task's thread once it has finished (after Finished() is true).
    void SetOnFinished(std::function<void()> done) { onFinished_ = std::move(done); }
    bool Run();   // false unless loaded
    void Cancel();
    bool Finished() const;
    int Status() const { return status_.load(); }
    int PercentDone() const { return percent_.load(); }
    TransferResult Result() const;   // valid once finished

private:
    void Work();

    Body body_;
    std::function<void()> onFinished_;
    bool keepProgress_ = false;
    std::atomic<int> status_{TaskLoaded};
    std::atomic<int> percent_{0};
    std::atomic<bool> cancel_{false};
    mutable std::mutex mutex_;
    TransferResult result_;
    std::thread thread_;
};

// FTP (RFC 959), passive mode. Hostname may carry "ftp://" and a ":port".
class FtpClient {
public:
    void SetHostname(const std::string& host) { host_ = host; }
    void SetUsername(const std::string& user) { user_ = user; }
    void SetPassword(const std::string& password) { password_ = password; }
    void SetConnectTimeoutMs(int ms) { connectTimeoutMs_ = ms; }
    void SetIdleTimeoutMs(int ms) { idleTimeoutMs_ = ms; }
    void SetMaxSendRate(int64_t bytesPerSecond) { maxSendRate_ = bytesPerSecond; }
    void SetTrace(bool on) { trace_ = on; }
    // Ends Connect and ChangeRemoteDir when set; null: none.
    void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }

    bool Connect();   // connects and logs in
    bool ChangeRemoteDir(const std::string& dir);   // relative to the current one; "/x" absolute
    // The put on the calling thread; PutFileAsync runs it as a task.
    TransferResult Put(const std::string& localPath, const std::string& remoteName,
                       const std::atomic<bool>& cancel, const Task::Percent& percent) const;
    std::unique_ptr<Task> PutFileAsync(const std::string& localPath, const std::string& remoteName);
    void Disconnect();
    const TransferResult& LastResult() const { return last_; }
    const std::string& RemoteDir() const { return dir_; }

    // The server root and port parsed from Hostname ("ftp://host:port").
    std::string BaseUrl() const;

private:
    std::string host_, user_, password_;
    std::string dir_;   // path below the login directory; leading "/" = absolute
    int connectTimeoutMs_ = 15000;
    int idleTimeoutMs_ = 15000;
    int64_t maxSendRate_ = 0;
    bool trace_ = false;
    bool connected_ = false;
    const std::atomic<bool>* cancel_ = nullptr;
    TransferResult last_;
};

// What the known-hosts file says of the server's key.
enum class HostKeyState { None, Known, Unknown, Changed };

// SFTP over SSH with password or keyboard-interactive login. The host key is
// checked against a known-hosts file: only a matching key is accepted; an
// unknown one may be added by TrustHostKey (trust on first use).
class SftpClient {
public:
    void SetConnectTimeoutMs(int ms) { connectTimeoutMs_ = ms; }
    void SetIdleTimeoutMs(int ms) { idleTimeoutMs_ = ms; }
    void SetKnownHostsFile(const std::string& path) { knownHosts_ = path; }
    void SetMaxSendRate(int64_t bytesPerSecond) { maxSendRate_ = bytesPerSecond; }
    // Ends Connect and AuthenticatePw when set; null: none.
    void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }

    // Opens the SSH connection far enough to learn the host key.
    bool Connect(const std::string& host, int port);
    HostKeyState KeyState() const { return keyState_; }
    const std::string& KeyType() const { return keyType_; }
    std::string KeyFingerprint() const;   // "SHA256:..." as ssh-keygen -l prints it
    bool TrustHostKey();   // appends the unknown key to the known-hosts file

    bool AuthenticatePw(const std::string& user, const std::string& password);
    bool InitializeSftp();
    // The upload on the calling thread; UploadFileByNameAsync runs it as a task.
    TransferResult Upload(const std::string& remotePath, const std::string& localPath,
                          const std::atomic<bool>& cancel, const Task::Percent& percent) const;
    std::unique_ptr<Task> UploadFileByNameAsync(const std::string& remotePath, const std::string& localPath);
    void Disconnect();
    const TransferResult& LastResult() const { return last_; }

private:
    std::string Url(const std::string& path) const;

    std::string host_, user_, password_, knownHosts_;
    int port_ = 22;
    int connectTimeoutMs_ = 15000;
    int idleTimeoutMs_ = 15000;
    int64_t maxSendRate_ = 0;
    bool connected_ = false, authenticated_ = false;
    const std::atomic<bool>* cancel_ = nullptr;
    HostKeyState keyState_ = HostKeyState::None;
    std::string keyType_, keyBase64_;
    TransferResult last_;
};

// The remote path of an SFTP upload: URL path, directory and file name, with one
// "/" put between parts that lack one.
std::string SftpRemotePath(const std::string& urlPath, const std::string& directory, const std::string& name);

}   // namespace transfer
