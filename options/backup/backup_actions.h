#pragma once
// The options dialog's Backup and Restore buttons and the main window's two handlers
// as plain functions: the buttons ask for an archive and announce it through the
// dialog's signals; the handlers run DataBackup on the data folder (inipath) and the
// settings store (appSettings). Thread ownership: the GUI thread only.

#include <QDate>
#include <QString>

#include <functional>

class Options;
class QWidget;

// Asks for a file: parent, caption, suggested path or start folder, filter. Empty
// when cancelled. The default shows the platform's file dialog.
struct ArchiveChooser {
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> save;
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> open;
};
ArchiveChooser systemArchiveChooser();

// "<documents>/ZENU Subscribe-Backup-<yyyy-MM-dd>.zip" for the local date.
QString suggestedBackupPath(const QDate& today, const QString& documentsFolder);

// Hide the dialog, ask, and emit signalBackupData / signalRestoreData with the answer
// unless it is empty.
void chooseBackupArchive(Options& options, const ArchiveChooser& chooser = systemArchiveChooser());
void chooseRestoreArchive(Options& options, const ArchiveChooser& chooser = systemArchiveChooser());

// The main window's handlers: an empty text on success, else what went wrong.
// The name filter of the data files is "*.ini;*.csv;".
QString backupData(const QString& archivePath);
QString restoreData(const QString& archivePath);
