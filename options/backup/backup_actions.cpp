/*
 * Lets the user pick a zip archive and runs the backup or restore on it. The two choose functions
 * only ask for a path and emit a signal with it; backupData and restoreData do the work and can be
 * called without a dialog. The dialogs come in through ArchiveChooser, so a caller can supply its
 * own functions in their place.
 */
#include "backup_actions.h"

#include <QFileDialog>
#include <QStandardPaths>

#include "data_backup.h"
#include "globals.h"
#include "options.h"

namespace {

// The SFTP host keys the user accepted travel with the backup too.
constexpr const char* kDataFilters = "*.ini;*.csv;known_hosts;";

QString documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString zipFilter() { return QStringLiteral("Zip Archive (*.zip)"); }

}   // namespace

ArchiveChooser systemArchiveChooser() {
    ArchiveChooser c;
    c.save = [](QWidget* parent, const QString& caption, const QString& path, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, path, filter);
    };
    c.open = [](QWidget* parent, const QString& caption, const QString& path, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, path, filter);
    };
    return c;
}

QString suggestedBackupPath(const QDate& today, const QString& documentsFolder) {
    // The date is written year first, so the archives sort by day in a folder listing.
    return documentsFolder + '/' +
           QStringLiteral("ZENU Subscribe-Backup-%1.zip").arg(today.toString(QStringLiteral("yyyy-MM-dd")));
}

void chooseBackupArchive(Options& options, const ArchiveChooser& chooser) {
    emit options.hideme();
    const QString file = chooser.save(&options, QStringLiteral("Choose File Destination for Backup"),
                                      suggestedBackupPath(QDate::currentDate(), documents()), zipFilter());
    // An empty path means the dialog was cancelled; hideme has been emitted by then, but no backup
    // is requested.
    if (!file.isEmpty()) emit options.signalBackupData(file);
}

void chooseRestoreArchive(Options& options, const ArchiveChooser& chooser) {
    emit options.hideme();
    const QString file =
        chooser.open(&options, QStringLiteral("Choose Archive File to Restore"), documents(), zipFilter());
    if (!file.isEmpty()) emit options.signalRestoreData(file);
}

QString backupData(const QString& archivePath) {
    DataBackup b(QString::fromLatin1(kDataFilters));
    b.dataFolder = inipath;
    b.settings = appSettings;
    return b.backup(archivePath) ? QString() : b.errorText;
}

QString restoreData(const QString& archivePath) {
    // Filters, folder and settings must match those in backupData, or a restore would cover a
    // different set of files than the backup. An empty result means success.
    DataBackup r(QString::fromLatin1(kDataFilters));
    r.dataFolder = inipath;
    r.settings = appSettings;
    return r.restore(archivePath) ? QString() : r.errorText;
}
