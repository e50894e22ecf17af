#include "data_backup.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include <unzip.h>
#include <zip.h>

const char* const kSettingsCopyName = "settings.ini.bak";

namespace {

constexpr qint64 kBlock = 10000;
constexpr const char* kNeverArchived = "zenu.ini";
constexpr const char* kBackupMarker = "Phonebooks";
// Upper bound of one entry name read from an archive; longer names are refused.
constexpr uLong kMaxEntryName = 4096;
// A restore takes no more than a data folder of phonebooks and settings holds: an
// archive past these is refused before anything is written.
constexpr uLong kMaxRestoreEntries = 10000;
constexpr qint64 kMaxRestoreEntryBytes = 32 << 20;
constexpr qint64 kMaxRestoreBytes = 64 << 20;
// Creator system in the high byte of "version made by" (APPNOTE 4.4.2): 3 is Unix, whose
// file mode then sits in the high 16 bits of the external attributes.
constexpr uLong kCreatorUnix = 3;

QByteArray local8(const QString& path) { return QFile::encodeName(QDir::toNativeSeparators(path)); }

bool containsNeverArchived(const QString& text) {
    return text.contains(QLatin1String(kNeverArchived), Qt::CaseInsensitive);
}

QDir::Filters fileFilters() { return QDir::Files | QDir::NoDotAndDotDot; }

QStringList subfolders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
}

QStringList matchingFiles(const QString& folder, const QStringList& filters) {
    QDir dir(folder);
    dir.setNameFilters(filters);
    return dir.entryList(fileFilters(), QDir::NoSort);
}

struct EntryInfo {
    QString name;
    bool link = false;
    bool folder = false;
};

bool readEntryInfo(unzFile zip, EntryInfo& out) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    if (info.size_filename == 0 || info.size_filename > kMaxEntryName) return false;
    std::vector<char> name(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK)
        return false;
    out.name = QFile::decodeName(QByteArray(name.data(), static_cast<int>(info.size_filename)));
    const uLong mode = info.external_fa >> 16;
    out.link = (info.version >> 8) == kCreatorUnix && S_ISLNK(mode);
    out.folder = out.name.endsWith('/') || out.name.endsWith('\\');
    return true;
}

// Reads the current entry whole; false on a read or CRC error. With a budget, the
// bytes read are counted against it (the sizes in the archive are not trusted) and
// false comes once the entry or the budget is overrun (*overrun set).
struct ReadBudget {
    qint64 left = 0;
    bool overrun = false;
};

bool readCurrentEntry(unzFile zip, QIODevice* sink, ReadBudget* budget = nullptr) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    std::vector<char> block(kBlock);
    bool ok = true;
    qint64 entry = 0;
    for (;;) {
        const int n = unzReadCurrentFile(zip, block.data(), static_cast<unsigned>(block.size()));
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        entry += n;
        if (budget && (entry > kMaxRestoreEntryBytes || entry > budget->left)) {
            budget->overrun = true;
            ok = false;
            break;
        }
        if (sink && sink->write(block.data(), n) != n) {
            ok = false;
            break;
        }
    }
    // Closing checks the CRC once the entry was read to its end.
    if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
    if (budget && ok) budget->left -= entry;
    return ok;
}

QString canonicalFolder(const QString& folder) {
    const QString c = QFileInfo(folder).canonicalFilePath();
    return c.isEmpty() ? QString() : c + '/';
}

// Whether a file created in folder (made with its parents where missing) lands
// inside root: the nearest folder that exists decides, links resolved.
bool landsInside(const QString& folder, const QString& root) {
    QString existing = QDir::cleanPath(folder);
    while (!QFileInfo::exists(existing)) {
        const QString up = QFileInfo(existing).path();
        if (up == existing) return false;
        existing = up;
    }
    return !root.isEmpty() && canonicalFolder(existing).startsWith(root);
}

}   // namespace

QString safeEntryPath(const QString& entryName) {
    QString name = entryName;
    name.replace('\\', '/');
    if (name.isEmpty() || name.startsWith('/')) return {};
    if (name.size() >= 2 && name[1] == ':') return {};   // drive prefix
    const QStringList parts = name.split('/', Qt::KeepEmptyParts);
    for (const QString& p : parts)
        if (p == QLatin1String("..")) return {};
    const QString clean = QDir::cleanPath(name);
    if (clean.isEmpty() || clean == QLatin1String(".") || clean.startsWith('/') || clean.startsWith("../") ||
        clean == QLatin1String(".."))
        return {};
    return clean;
}

DataBackup::DataBackup(const QString& patterns) {
    for (const QString& p : patterns.split(';'))
        if (!p.isEmpty()) nameFilters << p;
    nameFilters << QStringLiteral("*.bak");
}

bool DataBackup::backup(const QString& archivePath) {
    if (!settings) {
        errorText = QStringLiteral("SET inisettings actpath FIRST");
        return false;
    }
    QDir().mkpath(QFileInfo(archivePath).absolutePath());
    // Written under a temporary name beside the target: a failed backup keeps the
    // archive an earlier backup left at the same path.
    QTemporaryFile partial(archivePath + QStringLiteral(".XXXXXX"));
    zipFile zip = nullptr;
    if (partial.open()) {
        partial.close();
        zip = zipOpen64(local8(partial.fileName()).constData(), APPEND_STATUS_CREATE);
    }
    if (!zip) {
        errorText = QStringLiteral("Cannot create archive %1").arg(archivePath);
        return false;
    }

    dataDir.setPath(dataFolder);
    if (!addFolder(dataFolder, zip))
        errorText += QStringLiteral("Cannot backup settings to %1").arg(archivePath);

    // The copy holds every protected credential: a folder only this user can enter.
    QTemporaryDir privateDir;
    const QString copyPath = privateDir.path() + '/' + QLatin1String(kSettingsCopyName);
    if (!privateDir.isValid()) {
        errorText = QStringLiteral("Cannot create settings %1").arg(copyPath);
    } else {
        {
            QFile precreate(copyPath);
            if (precreate.open(QIODevice::WriteOnly)) precreate.close();
            QFile::setPermissions(copyPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QSettings copy(copyPath, QSettings::IniFormat);
            const bool copied = copySettings(*settings, copy);
            copy.sync();
            if (!copied || copy.status() != QSettings::NoError)
                errorText = QStringLiteral("Cannot create settings %1").arg(copyPath);
        }
        if (!addFile(copyPath, QLatin1String(kSettingsCopyName), zip))
            errorText += QStringLiteral("Cannot backup %1").arg(copyPath);
        QFile::remove(copyPath);
    }

    if (zipClose(zip, nullptr) != ZIP_OK) errorText += QStringLiteral("Cannot close the archive");
    if (!errorText.isEmpty()) return false;

    // rename(2) replaces the old archive in one step.
    if (std::rename(local8(partial.fileName()).constData(), local8(archivePath).constData()) != 0) {
        errorText = QStringLiteral("Cannot create archive %1").arg(archivePath);
        return false;
    }
    partial.setAutoRemove(false);
    return true;
}

bool DataBackup::addFolder(const QString& folder, void* zip) {
    if (!QFileInfo::exists(folder)) return true;
    for (const QString& sub : subfolders(folder))
        if (!addFolder(folder + sub + '/', zip)) return false;
    for (const QString& name : matchingFiles(folder, nameFilters)) {
        if (containsNeverArchived(name)) continue;
        const QString path = folder + name;
        if (!addFile(path, dataDir.relativeFilePath(path), zip)) return false;
    }
    return true;
}

bool DataBackup::addFile(const QString& file, const QString& entryName, void* zip) {
    QFile in(file);
    zip_fileinfo info{};
    const QDateTime modified = QFileInfo(file).lastModified();
    info.tmz_date.tm_sec = static_cast<uInt>(modified.time().second());
    info.tmz_date.tm_min = static_cast<uInt>(modified.time().minute());
    info.tmz_date.tm_hour = static_cast<uInt>(modified.time().hour());
    info.tmz_date.tm_mday = static_cast<uInt>(modified.date().day());
    info.tmz_date.tm_mon = static_cast<uInt>(modified.date().month() - 1);
    info.tmz_date.tm_year = static_cast<uInt>(modified.date().year());

    int code = ZIP_ERRNO;
    if (in.open(QIODevice::ReadOnly)) {
        const QByteArray name = QFile::encodeName(entryName);
        code = zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                     Z_DEFLATED, Z_DEFAULT_COMPRESSION, in.size() >= 0xffffffffLL ? 1 : 0);
        if (code == ZIP_OK) {
            std::vector<char> block(kBlock);
            for (;;) {
                const qint64 n = in.read(block.data(), kBlock);
                if (n < 0) {
                    code = ZIP_ERRNO;
                    break;
                }
                if (n == 0) break;
                code = zipWriteInFileInZip(zip, block.data(), static_cast<unsigned>(n));
                if (code != ZIP_OK) break;
            }
            const int closed = zipCloseFileInZip(zip);
            if (code == ZIP_OK) code = closed;
        }
    }
    if (code != ZIP_OK) {
        errorText = QStringLiteral("Archive error %1, ").arg(code);
        return false;
    }
    return true;
}

bool DataBackup::copySettings(QSettings& from, QSettings& to) {
    const QStringList keys = from.allKeys();
    if (keys.isEmpty()) return false;
    for (const QString& k : keys) to.setValue(k, from.value(k));
    to.sync();
    return true;
}

bool DataBackup::restore(const QString& archivePath) {
    if (!settings) {
        errorText = QStringLiteral("SET inisettings datapath actpath FIRST");
        return false;
    }
    dataDir.setPath(dataFolder);
    unzFile zip = unzOpen64(local8(archivePath).constData());
    unz_global_info64 global{};
    if (!zip || unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        errorText = QStringLiteral("No Files in the archive !?");
        if (zip) unzClose(zip);
        return false;
    }
    if (global.number_entry > kMaxRestoreEntries) {
        errorText = QStringLiteral("Too many entries in the archive");
        unzClose(zip);
        return false;
    }

    // Pass 1: the names, the marker entry and the entries taken: the settings copy and
    // the files a backup writes (its patterns); any other entry is left in the archive.
    bool marked = false;
    bool readable = true;
    QString unsafe;
    std::vector<EntryInfo> entries;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        EntryInfo e;
        if (entries.size() >= kMaxRestoreEntries || !readEntryInfo(zip, e)) {
            readable = false;
            break;
        }
        if (e.name.contains(QLatin1String(kBackupMarker))) marked = true;
        entries.push_back(e);
    }
    if (!marked) {
        errorText = QStringLiteral("Not a zenu backup archive !");
        unzClose(zip);
        return false;
    }
    if (entries.size() != global.number_entry) readable = false;
    for (const EntryInfo& e : entries)
        if ((e.link || (!e.folder && safeEntryPath(e.name).isEmpty())) && unsafe.isEmpty()) unsafe = e.name;
    if (readable && !unsafe.isEmpty()) {
        errorText = QStringLiteral("Entry outside the data folder: %1").arg(unsafe);
        unzClose(zip);
        return false;
    }

    // Pass 2: every entry read whole (CRC checked, within the bounds); the ones taken
    // land in a private folder beside the data, so a refused archive writes nothing.
    QDir().mkpath(dataFolder);
    const QString root = canonicalFolder(dataFolder);
    QTemporaryDir staging(dataFolder + QStringLiteral(".restore-XXXXXX"));
    if (readable && !staging.isValid()) {
        errorText = QStringLiteral("Cannot restore settings from %1").arg(dataFolder);
        unzClose(zip);
        return false;
    }
    struct Taken {
        QString staged, target;
    };
    std::vector<Taken> taken;
    QString copyPath;
    ReadBudget budget{kMaxRestoreBytes, false};
    int i = 0;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK && readable; r = unzGoToNextFile(zip), ++i) {
        const EntryInfo& e = entries[static_cast<size_t>(i)];
        if (e.folder) continue;
        const QString rel = safeEntryPath(e.name);
        const bool isCopy = rel == QLatin1String(kSettingsCopyName);
        const QString target = dataDir.absoluteFilePath(rel);
        const bool take =
            isCopy || (QDir::match(nameFilters, QFileInfo(rel).fileName()) && !containsNeverArchived(target));
        if (!take) {
            if (!readCurrentEntry(zip, nullptr, &budget)) readable = false;
            continue;
        }
        // A folder of the data tree that is a link must not lead the file elsewhere.
        if (!isCopy && !landsInside(QFileInfo(target).absolutePath(), root)) {
            if (unsafe.isEmpty()) unsafe = e.name;
            continue;
        }
        const QString staged = staging.path() + QStringLiteral("/%1").arg(i);
        QFile out(staged);
        if (!out.open(QIODevice::WriteOnly)) {
            readable = false;
            break;
        }
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!readCurrentEntry(zip, &out, &budget) || !out.flush()) readable = false;
        out.close();
        if (isCopy) copyPath = staged;
        else taken.push_back({staged, target});
    }
    unzClose(zip);
    if (budget.overrun) {
        errorText = QStringLiteral("Archive too large for a backup");
        return false;
    }
    if (!readable) {
        errorText = QStringLiteral("Corrupt zip archive");
        return false;
    }
    if (!unsafe.isEmpty()) {
        errorText = QStringLiteral("Entry outside the data folder: %1").arg(unsafe);
        return false;
    }
    // The store is replaced only by a copy that holds keys: any other archive leaves
    // every file, setting and credential as it was.
    {
        QSettings copy(copyPath.isEmpty() ? staging.path() + QStringLiteral("/none") : copyPath,
                       QSettings::IniFormat);
        if (copyPath.isEmpty() || copy.status() != QSettings::NoError || copy.allKeys().isEmpty()) {
            errorText = QStringLiteral("Cannot restore settings from %1").arg(dataFolder);
            return false;
        }
    }

    // Pass 3: each file replaces its target whole, then the store is replaced.
    for (const Taken& t : taken) {
        QDir().mkpath(QFileInfo(t.target).absolutePath());
        const QFileInfo old(t.target);
        // rename(2) replaces a link itself, never what it points at.
        if (old.exists() && !old.isSymLink()) QFile::setPermissions(t.staged, old.permissions());
        if (std::rename(local8(t.staged).constData(), local8(t.target).constData()) != 0)
            errorText = QStringLiteral("Corrupt zip archive");
    }
    bool restored = false;
    {
        QSettings copy(copyPath, QSettings::IniFormat);
        settings->clear();
        settings->sync();
        restored = copySettings(copy, *settings);
    }
    if (!restored) errorText = QStringLiteral("Cannot restore settings from %1").arg(dataFolder);
    return errorText.isEmpty();
}

bool DataBackup::copyFolder(const QString& from, const QString& to) {
    if (from == to) return true;
    if (!QDir().mkpath(to)) {
        errorText = QStringLiteral("Cannot create %1").arg(to);
        return false;
    }
    if (!QFileInfo::exists(from)) return true;
    for (const QString& sub : subfolders(from))
        if (!copyFolder(from + sub + '/', to + sub + '/')) return false;
    for (const QString& name : matchingFiles(from, nameFilters))
        if (!copyFile(from + name, to + name)) return false;
    return true;
}

bool DataBackup::copyFile(const QString& from, const QString& to) {
    if (from == to) return true;
    // The source first, and the target replaced only once every byte is written: a
    // failed copy leaves an existing target as it was.
    QFile in(from);
    QSaveFile out(to);
    const bool inOpen = in.open(QIODevice::ReadOnly);
    const bool outOpen = inOpen && out.open(QIODevice::WriteOnly);
    if (!inOpen || !outOpen) {
        errorText = out.errorString() + '\n' + in.errorString();
        return false;
    }
    std::vector<char> block(kBlock);
    for (;;) {
        const qint64 n = in.read(block.data(), kBlock);
        if (n < 0) {
            out.cancelWriting();
            errorText = out.errorString() + '\n' + in.errorString();
            return false;
        }
        if (n == 0) break;
        if (out.write(block.data(), n) != n) {
            out.cancelWriting();
            errorText = out.errorString() + '\n' + in.errorString();
            return false;
        }
    }
    if (!out.commit()) {
        errorText = out.errorString() + '\n' + in.errorString();
        return false;
    }
    return true;
}
