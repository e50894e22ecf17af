#include "recovery.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "file_stack.h"
#include "kit/globals.h"
#include "kit/platform/xplatform.h"

RecoveryOutcome RestoreUnsavedEditIn(const QString& workFolder, const QString& playFile) {
    const QString undo0 = QDir(workFolder).filePath(QStringLiteral("undo_0.wav"));
    if (!QFileInfo::exists(undo0)) return RecoveryOutcome::NothingLeft;
    if (playFile.isEmpty()) return RecoveryOutcome::NoPlayFile;
    // Which item of a playlist was edited is not recorded: the playlist stays.
    if (playFile.endsWith(QLatin1String(".zpl"), Qt::CaseInsensitive))
        return RecoveryOutcome::SkippedPlaylist;
    // Replaced by a complete copy only; until then both versions stay on disk.
    if (!ReplaceFileAtomically(undo0, playFile)) return RecoveryOutcome::CopyFailed;
    QFile::remove(undo0);
    return RecoveryOutcome::Restored;
}

void RestoreUnsavedEdit() {
    const QString play = appSettings ? appSettings->value("Files/Play", QString()).toString() : QString();
    RestoreUnsavedEditIn(xplatformInstance.standardPath(2, QStringLiteral("ZenuShared")), play);
}
