#include "single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Off unless asked for (QT_LOGGING_RULES="zenu.instance.info=true").
Q_LOGGING_CATEGORY(lcInstance, "zenu.instance", QtWarningMsg)

namespace {

// followLinks: the session's runtime folder may be reached through a link; a
// folder we make in /tmp must not be one.
bool IsOwnPrivateFolder(const QByteArray& path, bool requirePrivate, bool followLinks) {
    struct stat st {};
    if ((followLinks ? stat(path.constData(), &st) : lstat(path.constData(), &st)) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    return !requirePrivate || (st.st_mode & 077) == 0;
}

// /tmp/zenu-subscribe-<uid>, made 0700; empty when it is not a private folder of ours.
QString PrivateTmpFolder() {
    const QByteArray folder = "/tmp/zenu-subscribe-" + QByteArray::number(static_cast<qulonglong>(geteuid()));
    if (mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) return {};
    // Someone else may have planted the name in /tmp first.
    if (!IsOwnPrivateFolder(folder, true, false)) return {};
    return QFile::decodeName(folder);
}

}   // namespace

QString InstanceRuntimeFolder() {
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    // The runtime folder must be ours (XDG base directories); a foreign one is ignored.
    if (!xdg.isEmpty() && xdg.startsWith('/') && IsOwnPrivateFolder(xdg, false, true))
        return QFile::decodeName(xdg);
    return PrivateTmpFolder();
}

QString InstanceLockPath(const QString& key) {
    const QString folder = InstanceRuntimeFolder();
    return folder.isEmpty() ? QString() : folder + '/' + key + ".lock";
}

QString PortableInstanceKey(const QString& portableRoot) {
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(portableRoot), QCryptographicHash::Sha1);
    return QStringLiteral("zenu-portable-") + QString::fromLatin1(hash.toHex().left(16));
}

QString InstanceServerPath() {
    const QString folder = InstanceRuntimeFolder();
    if (folder.isEmpty()) return {};
    const QString path = folder + '/' + kInstanceKey;
    if (static_cast<size_t>(QFile::encodeName(path).size()) < sizeof(sockaddr_un::sun_path)) return path;
    // sun_path holds 107 bytes and a NUL. A longer runtime folder gets a short name in
    // the private /tmp folder, keyed by the runtime folder: every start with the same
    // folder finds the same socket, and two runtime folders still do not meet.
    const QString tmp = PrivateTmpFolder();
    if (tmp.isEmpty()) return {};
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256);
    return tmp + '/' + kInstanceKey + '-' + QString::fromLatin1(hash.toHex().left(16));
}

LockResult AcquireInstanceLock(const QString& path, InstanceLock& lock) {
    ReleaseInstanceLock(lock);
    if (path.isEmpty()) return LockResult::Failed;
    const QByteArray name = QFile::encodeName(path);
    // O_CLOEXEC: a child started by this process must not inherit the guard.
    const int fd = open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return LockResult::Failed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        return err == EWOULDBLOCK ? LockResult::HeldElsewhere : LockResult::Failed;
    }
    lock.fd = fd;
    lock.path = path;
    return LockResult::Acquired;
}

void ReleaseInstanceLock(InstanceLock& lock) {
    if (lock.fd >= 0) {
        // The file stays: removing it would let a third start lock a fresh inode
        // while a second one still holds the old.
        flock(lock.fd, LOCK_UN);
        close(lock.fd);
    }
    lock.fd = -1;
    lock.path.clear();
}

bool HandOverArgument(const QString& serverPath, const QByteArray& bytes, int timeoutMs) {
    const QByteArray name = QFile::encodeName(serverPath);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (name.isEmpty() || static_cast<size_t>(name.size()) >= sizeof(addr.sun_path)) return false;
    std::memcpy(addr.sun_path, name.constData(), static_cast<size_t>(name.size()));

    QDeadlineTimer deadline(timeoutMs);
    int fd = -1;
    for (;;) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0) break;
        close(fd);
        fd = -1;
        // The running instance may not be listening yet: it creates its server in
        // the main window's constructor.
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    qsizetype done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n =
            send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            ok = false;
            break;
        }
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            ok = false;
            break;
        }
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(left));
    }
    close(fd);
    return ok;
}

bool SocketHasListener(const QString& serverPath) {
    const QByteArray name = QFile::encodeName(serverPath);
    sockaddr_un address{};
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool live = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return live;
}

bool ListenForHandOver(QLocalServer& server, const QString& serverPath) {
    if (serverPath.isEmpty()) return false;
    // A socket that still answers belongs to another instance (an installed one
    // beside a portable one holds another lock): it is left alone, and this instance
    // runs without hand-over. Only a dead one is removed.
    if (SocketHasListener(serverPath)) {
        qCInfo(lcInstance).noquote() << "hand-over socket in use" << serverPath;
        return false;
    }
    QLocalServer::removeServer(serverPath);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    const bool ok = server.listen(serverPath);
    qCInfo(lcInstance).noquote() << (ok ? "listening" : "listen failed") << serverPath << "pid"
                                 << QCoreApplication::applicationPid();
    return ok;
}

QByteArray ReadHandOver(QLocalSocket& socket, int timeoutMs, bool* gotData) {
    QByteArray data;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        data += socket.read(kHandOverLimit - data.size());
        if (data.size() >= kHandOverLimit) break;
        if (socket.state() != QLocalSocket::ConnectedState) break;
        const qint64 left = deadline.remainingTime();
        if (left == 0) break;
        if (!socket.waitForReadyRead(static_cast<int>(left))) {
            // The sender closed or the time ran out; take what is buffered.
            data += socket.read(kHandOverLimit - data.size());
            break;
        }
    }
    if (gotData) *gotData = !data.isEmpty();
    return data;
}

bool RestartDetached(const QString& program, QLocalServer* server, InstanceLock& lock) {
    if (server) server->close();
    ReleaseInstanceLock(lock);
    return QProcess::startDetached(program, {});
}
