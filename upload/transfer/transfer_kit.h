#pragma once
// The transfer kit: FTP and SFTP clients over libcurl and the asynchronous task
// that carries one upload. A client's operations are synchronous and belong to
// the thread that made it (the GUI thread); each task runs its transfer on a
// thread of its own and is read (status, percent, result) from any thread.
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

// The real outcome of a transfer: libcurl's code (0 = done) and its text.
struct TransferResult {
    int code = 0;
    std::string text;
    bool ok() const { return code == 0; }
};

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
    bool Run();   // false unless loaded
    void Cancel();
    bool Finished() const;
    int Status() const { return status_.load(); }
    int PercentDone() const { return percent_.load(); }
    TransferResult Result() const;   // valid once finished

private:
    void Work();

    Body body_;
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
    void SetMaxSendRate(int64_t bytesPerSecond) { maxSendRate_ = bytesPerSecond; }
    void SetTrace(bool on) { trace_ = on; }

    bool Connect();   // connects and logs in
    bool ChangeRemoteDir(const std::string& dir);   // relative to the current one; "/x" absolute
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
    int64_t maxSendRate_ = 0;
    bool trace_ = false;
    bool connected_ = false;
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

    // Opens the SSH connection far enough to learn the host key.
    bool Connect(const std::string& host, int port);
    HostKeyState KeyState() const { return keyState_; }
    const std::string& KeyType() const { return keyType_; }
    std::string KeyFingerprint() const;   // "SHA256:..." as ssh-keygen -l prints it
    bool TrustHostKey();   // appends the unknown key to the known-hosts file

    bool AuthenticatePw(const std::string& user, const std::string& password);
    bool InitializeSftp();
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
    HostKeyState keyState_ = HostKeyState::None;
    std::string keyType_, keyBase64_;
    TransferResult last_;
};

// The remote path of an SFTP upload: URL path, directory and file name, with one
// "/" put between parts that lack one.
std::string SftpRemotePath(const std::string& urlPath, const std::string& directory, const std::string& name);

}   // namespace transfer
