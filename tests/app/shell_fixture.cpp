/*
 * Gives a test private XDG folders and records what the "zenu.shell" logging category prints. The
 * recording is file-wide state: ShellTrace installs collect(), which appends to one list under
 * traceLock, and lines() and phase() work on copies. So one ShellTrace may live at a time; a
 * second would replace the list.
 */
#include "shell_fixture.h"

#include <sys/stat.h>

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QtGlobal>

namespace zat {

namespace {
QMutex traceLock;
QStringList* traceLines = nullptr;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    {
        QMutexLocker held(&traceLock);
        if (traceLines && context.category && qstrcmp(context.category, "zenu.shell") == 0) {
            traceLines->append(message);
            return;
        }
    }
    // Runs after the lock is released, since QMutex is not recursive and a handler that logged
    // again would deadlock.
    if (previousHandler) previousHandler(type, context, message);
}
}   // namespace

XdgHome::XdgHome() : root(QString::fromStdString(dir_.path())) {
    QDir().mkpath(config());
    QDir().mkpath(data());
    QDir().mkpath(runtime());
    ::chmod(QFile::encodeName(runtime()).constData(), 0700);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
    // QSettings keeps the folders it found first; these calls move them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config());
}

XdgHome::~XdgHome() = default;

ShellTrace::ShellTrace() {
    // Held throughout, so a message from another thread waits in collect() until previousHandler
    // is set.
    QMutexLocker held(&traceLock);
    traceLines = new QStringList;
    QLoggingCategory::setFilterRules("zenu.shell.debug=true");
    previousHandler = qInstallMessageHandler(collect);
}

ShellTrace::~ShellTrace() {
    // Unhooked before the list goes; a collect() call already under way then finds null and
    // forwards its message.
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules(QString());
    QMutexLocker held(&traceLock);
    delete traceLines;
    traceLines = nullptr;
}

QStringList ShellTrace::lines() const {
    QMutexLocker held(&traceLock);
    return traceLines ? *traceLines : QStringList();
}

// With name "open", "open a b" gives "a b", while "opened x" and a bare "open" are skipped.
QStringList ShellTrace::phase(const QString& name) const {
    QStringList out;
    for (const QString& line : lines())
        if (line.startsWith(name + ' ')) out.append(line.mid(name.size() + 1));
    return out;
}

void ShellTrace::add(const QString& line) {
    QMutexLocker held(&traceLock);
    if (traceLines) traceLines->append(line);
}

}   // namespace zat
