/*
 * Puts a leftover undo_0.wav back over the play file, or moves it to a folder where it is kept.
 * The presence of that file is the only sign of an unfinished edit, so it is removed once its
 * content is in place elsewhere. RestoreUnsavedEdit supplies the paths and passes on the message;
 * the work is done in RestoreUnsavedEditIn, which falls back on SetAsideUnsavedOriginal.
 */
#include "recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "file_stack.h"
#include "kit/globals.h"
#include "kit/platform/xplatform.h"

namespace {

// Free functions have no tr(), so the translation context is named here.
QString Tr(const char* text) { return QCoreApplication::translate("Recovery", text); }

}   // namespace

QString SetAsideUnsavedOriginal(const QString& workFolder, const QString& playFile) {
    const QString undo0 = QDir(workFolder).filePath(QStringLiteral("undo_0.wav"));
    if (!QFileInfo::exists(undo0)) return QString();
    // absolutePath() of the folder's own path is its parent: "/data/work" gives "/data/Recovered
    // edits".
    const QString folder =
        QFileInfo(QDir(workFolder).absolutePath()).absolutePath() + QStringLiteral("/Recovered edits");
    if (!QDir().mkpath(folder)) return QString();
    const QString base = playFile.isEmpty() ? QStringLiteral("edit") : QFileInfo(playFile).completeBaseName();
    // Earlier rescues are never overwritten: take.wav gives take_before_edit.wav, then
    // take_before_edit_1.wav and so on. arg() works on the literal alone, so a "%" in the base
    // name stays as it is.
    QString target = folder + "/" + base + QStringLiteral("_before_edit.wav");
    for (int i = 1; QFileInfo::exists(target); ++i)
        target = folder + "/" + base + QStringLiteral("_before_edit_%1.wav").arg(i);
    if (QFile::rename(undo0, target)) return target;
    // Another volume: a complete copy first, the work file only then.
    if (!ReplaceFileAtomically(undo0, target)) return QString();
    QFile::remove(undo0);
    return target;
}

Recovery RestoreUnsavedEditIn(const QString& workFolder, const QString& playFile) {
    Recovery r;
    const QString undo0 = QDir(workFolder).filePath(QStringLiteral("undo_0.wav"));
    if (!QFileInfo::exists(undo0)) return r;
    const QString name = QFileInfo(playFile).fileName();
    if (playFile.isEmpty()) {
        r.outcome = RecoveryOutcome::NoPlayFile;
    } else if (playFile.endsWith(QLatin1String(".zpl"), Qt::CaseInsensitive)) {
        // Which item of a playlist was edited is not recorded: the playlist stays.
        r.outcome = RecoveryOutcome::SkippedPlaylist;
    } else if (ReplaceFileAtomically(undo0, playFile)) {
        // Replaced by a complete copy only; until then both versions stay on disk.
        QFile::remove(undo0);
        r.outcome = RecoveryOutcome::Restored;
        r.message = Tr("The editor did not close at the last run. %1 has its audio from before the "
                       "unsaved edit back; the edit was discarded.")
                        .arg(playFile);
        return r;
    } else {
        r.outcome = RecoveryOutcome::CopyFailed;
    }
    // Reached by the three outcomes that did not restore. If the move fails too, the message names
    // the file's place in the work folder.
    r.keptAt = SetAsideUnsavedOriginal(workFolder, playFile);
    const QString where = r.keptAt.isEmpty() ? undo0 : r.keptAt;
    r.message = playFile.isEmpty() || r.outcome == RecoveryOutcome::SkippedPlaylist
                    ? Tr("The editor did not close at the last run. The audio from before its unsaved "
                         "edit was kept as %1.")
                          .arg(where)
                    : Tr("The editor did not close at the last run and %1 could not be given its audio "
                         "from before the unsaved edit. That audio was kept as %2.")
                          .arg(name, where);
    return r;
}

QString RestoreUnsavedEdit() {
    // Without a settings store the path is empty, which leads to NoPlayFile: the audio is still
    // set aside and reported.
    const QString play = appSettings ? appSettings->value("Files/Play", QString()).toString() : QString();
    return RestoreUnsavedEditIn(xplatformInstance.standardPath(2, QStringLiteral("ZenuShared")), play)
        .message;
}
