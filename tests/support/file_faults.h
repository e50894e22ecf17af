#pragma once
// Faults of the file system, injected for real: over the file-size limit every
// write fails with EFBIG, as on a full disk; a folder made read-only (for root,
// whom permissions do not stop, a read-only bind mount of it over itself); a
// process killed with SIGKILL in the middle of a write.

#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

namespace zt {

// The process's file-size limit at `bytes` while it lives; SIGXFSZ is ignored so
// the write returns the error instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};

// `folder` read-only while it lives: nothing can be created, renamed or written in
// it (its files keep their bytes).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : path_(QFile::encodeName(folder).toStdString()) {
        if (geteuid() == 0) {
            mounted_ = mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) == 0;
            ok_ = mounted_ &&
                  mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        } else {
            struct stat st {};
            ok_ = stat(path_.c_str(), &st) == 0 && chmod(path_.c_str(), 0555) == 0;
            mode_ = st.st_mode & 07777;
        }
    }
    ~ReadOnlyFolder() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
        else if (ok_) chmod(path_.c_str(), mode_);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool ok() const { return ok_; }

private:
    std::string path_;
    bool mounted_ = false;
    bool ok_ = false;
    mode_t mode_ = 0755;
};

namespace detail {
inline int& KillPipe() {
    static int fd = -1;
    return fd;
}
// The write that would pass the limit: tell the parent, and wait here for its SIGKILL.
inline void HoldForKill(int) {
    const char c = 'k';
    (void)!::write(KillPipe(), &c, 1);
    for (;;) pause();
}
}   // namespace detail

// Runs `write` in a forked child and kills it with SIGKILL at the moment one of the
// files it writes would grow past `bytes`: what is on disk then is what a crash at
// that byte leaves. False when the child never got there (it finished, died
// otherwise, or took longer than `waitMs`).
inline bool KilledAtByte(rlim_t bytes, const std::function<void()>& write, int waitMs = 30000) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (child == 0) {
        close(ready[0]);
        detail::KillPipe() = ready[1];
        struct sigaction held {};
        held.sa_handler = detail::HoldForKill;
        sigemptyset(&held.sa_mask);
        sigaction(SIGXFSZ, &held, nullptr);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        write();
        const char done = 'd';
        (void)!::write(ready[1], &done, 1);
        _exit(0);
    }
    close(ready[1]);
    pollfd in{ready[0], POLLIN, 0};
    char c = 0;
    const bool held = poll(&in, 1, waitMs) == 1 && read(ready[0], &c, 1) == 1 && c == 'k';
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return held && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Bytes that do not compress: a file of them fills a disk as large as it is.
inline QByteArray Noise(int size) {
    QByteArray out(size, '\0');
    uint32_t x = 2463534242u;
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return out;
}

// Every file below a folder (hidden ones included) with its bytes, by relative path.
inline std::map<QString, QByteArray> FolderBytes(const QString& folder) {
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        out[QDir(folder).relativeFilePath(p)] =
            f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return out;
}

}   // namespace zt
