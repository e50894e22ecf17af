#pragma once
// DataBackup: the data folder's files and every key of the settings store in one ZIP
// archive, and back again; also the folder-tree copy of the data-folder move.
// One object per operation, made on the stack by its caller; it borrows the settings
// store. Thread ownership: the GUI thread (the settings store's thread), synchronous.
//
// A restore checks the whole archive before it writes anything: every entry must read
// back with a good CRC within the bounds of a data folder, no entry may be a link or
// name a path outside the data folder, and there must be a settings copy that holds
// keys; otherwise nothing is written. Only the files the patterns name are restored.

#include <QDir>
#include <QSettings>
#include <QString>
#include <QStringList>

class DataBackup {
public:
    // Wildcard patterns separated by ";"; "*.bak" is always added.
    explicit DataBackup(const QString& patterns);

    QString errorText;
    QString dataFolder;   // ends in "/"
    QSettings* settings = nullptr;   // not owned
    QStringList nameFilters;
    QDir dataDir;

    bool backup(const QString& archivePath);
    bool restore(const QString& archivePath);
    // `zip` is the open archive (minizip's zipFile).
    bool addFolder(const QString& folder, void* zip);
    bool addFile(const QString& file, const QString& entryName, void* zip);
    bool copySettings(QSettings& from, QSettings& to);
    bool copyFolder(const QString& from, const QString& to);
    bool copyFile(const QString& from, const QString& to);
};

// The archive's name for the settings copy; also never a data file of its own.
extern const char* const kSettingsCopyName;

// The relative path an archive entry may be extracted to: separators made "/", no
// drive prefix, no absolute name and no ".." step after cleaning. Empty when the name
// is refused.
QString safeEntryPath(const QString& entryName);
