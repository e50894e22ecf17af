#pragma once
// One running instance per user: a second start hands its argument over to the
// running instance through a local socket and ends.
//
// The guard is a lock file held with flock(): the kernel drops the lock when the
// holder dies, so a crashed instance never blocks the next start (a System V or
// POSIX shared-memory segment would outlive it). Lock and socket live in the
// user's runtime folder, so two users never see each other.
//
// Threads: GUI thread only (the sender runs before the application object
// exists and uses plain POSIX sockets for that reason).

#include <QByteArray>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The name of the guard and of the hand-over socket.
inline constexpr char kInstanceKey[] = "com.orvell.zens";
// A hand-over carries one path or link; more than this is not an argument.
inline constexpr int kHandOverLimit = 64 * 1024;
inline constexpr int kHandOverTimeoutMs = 1000;

struct InstanceLock {
    int fd = -1;
    QString path;
};

enum class LockResult { Acquired, HeldElsewhere, Failed };

// $XDG_RUNTIME_DIR when it is a folder of ours, else /tmp/zenu-subscribe-<uid>
// (made 0700 and checked to be ours, not a link). Empty when neither is usable.
QString InstanceRuntimeFolder();
// <runtime folder>/<key>.lock; the guard of a portable start is keyed by its root.
QString InstanceLockPath(const QString& key);
QString PortableInstanceKey(const QString& portableRoot);
// <runtime folder>/com.orvell.zens; when that does not fit a socket address (a runtime
// folder of more than about 90 bytes), /tmp/zenu-subscribe-<uid>/com.orvell.zens-<hash
// of the runtime folder>. Empty when no usable folder exists.
QString InstanceServerPath();

LockResult AcquireInstanceLock(const QString& path, InstanceLock& lock);
void ReleaseInstanceLock(InstanceLock& lock);

// The second start's side: connects (retrying up to timeoutMs, the first instance
// may be still before its listen), writes the bytes raw with no length or
// terminator, closes. True when every byte was written in time.
bool HandOverArgument(const QString& serverPath, const QByteArray& bytes, int timeoutMs = kHandOverTimeoutMs);

// Whether a process listens on the socket at serverPath.
bool SocketHasListener(const QString& serverPath);

// The first instance's side, once the lock is held: a socket left by a crashed
// instance is removed, one another instance listens on is kept (false is returned),
// and only the user may connect.
bool ListenForHandOver(QLocalServer& server, const QString& serverPath);

// Reads one hand-over: until the sender closes, kHandOverLimit bytes have come or
// timeoutMs has passed, so a message split over several writes arrives whole.
// *gotData is false when nothing came at all.
QByteArray ReadHandOver(QLocalSocket& socket, int timeoutMs, bool* gotData);

// The restart after a restore: closes the server and drops the lock before the
// new process starts, so that it comes up as the first instance; the child gets
// no arguments (the old argument list would be offered to it as a file to open).
bool RestartDetached(const QString& program, QLocalServer* server, InstanceLock& lock);
