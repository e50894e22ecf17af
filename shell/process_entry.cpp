#include "process_entry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStorageInfo>

#include "kit/decipher.h"
#include "kit/platform/scheme_registration.h"

namespace {

bool ReadsOne(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(8).trimmed() == "1";
}

}   // namespace

bool IsRemovableBlockDevice(const QString& device, const QString& sysRoot) {
    // "/dev/sdb1" -> "sdb1"; mapper names and pseudo file systems have no entry.
    const QString name = QFileInfo(device).fileName();
    if (name.isEmpty() || name == "." || name == "..") return false;
    const QString entry = sysRoot + "/class/block/" + name;
    if (ReadsOne(entry + "/removable")) return true;
    // A partition has no "removable" of its own: the disk above it has. The class
    // entry is a link into the device tree, where the partition sits in its disk.
    const QString real = QFileInfo(entry).canonicalFilePath();
    if (real.isEmpty() || !QFileInfo::exists(real + "/partition")) return false;
    return ReadsOne(QFileInfo(real).absolutePath() + "/removable");
}

bool CheckPortableDrive(ProcessStart& start, const QString& exePath) {
    start.portableMode = false;
    start.portableRoot.clear();
    QString root = qEnvironmentVariable(kPortableRootEnv);
    if (root.isEmpty()) {
        const QStorageInfo storage(QFileInfo(exePath).absolutePath());
        if (!storage.isValid() || !IsRemovableBlockDevice(QString::fromLocal8Bit(storage.device()), "/sys"))
            return false;
        root = storage.rootPath();
    }
    start.portableMode = true;
    start.portableRoot = QDir::cleanPath(root);
    // The outcome is not shown: the program runs on without the scheme.
    RegisterUrlScheme(exePath, DefaultSchemeFolders());
    return true;
}

QString PortableDataFolder(const QString& portableRoot) {
    // The folder name the program has always used on a portable drive.
    QString root = QDir::cleanPath(portableRoot);
    if (!root.endsWith('/')) root += '/';
    return root + "Windows/";
}

QString PortableSettingsFile(const QString& portableRoot) {
    return PortableDataFolder(portableRoot) + "ZenuLiveSettings.ini";
}

void InitStringDeciphererFor(const ProcessStart& start) {
    if (!start.portableMode) {
        initStringDecipherer();
        return;
    }
    const QSettings settings(PortableSettingsFile(start.portableRoot), QSettings::IniFormat);
    initStringDecipherer(&settings);
}

int ProcessMain(int argc, char* argv[], const EntryHooks& hooks) {
    ProcessStart start;
    for (int i = 0; i < argc; ++i) start.arguments.append(QByteArray(argv[i]));

    if (AcquireInstanceLock(InstanceLockPath(kInstanceKey), start.lock) == LockResult::HeldElsewhere) {
        // Without an argument nothing is sent and the running instance is not raised.
        if (argc >= 2) HandOverArgument(InstanceServerPath(), start.arguments[1]);
        return 0;
    }
    // A lock that could not be made at all (no usable runtime folder): run unguarded.

    QApplication::setStyle("fusion");
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Orvell");
    QApplication::setOrganizationDomain("orvell.example");
    QApplication::setApplicationName("ZENU Subscribe");

    if (CheckPortableDrive(start, QCoreApplication::applicationFilePath())) {
        // The per-user guard is given up, so that an installed copy can run beside
        // this one; a second start from the same drive ends at once.
        if (AcquireInstanceLock(InstanceLockPath(PortableInstanceKey(start.portableRoot)), start.lock) ==
            LockResult::HeldElsewhere)
            return 0;
    }

    if (hooks.prepare) hooks.prepare(start);
    if (hooks.runWindow) hooks.runWindow(start);

    if (start.restartRequested) RestartDetached(QCoreApplication::applicationFilePath(), nullptr, start.lock);
    ReleaseInstanceLock(start.lock);
    return 0;
}
