#pragma once

// Start-up recovery of an edit that a crashed run left unfinished: the editor's
// work folder then still holds "undo_0.wav", the play file as it was before the
// first edit, and the play file is given that content back. Runs before any
// editor exists (an editor empties the work folder when it opens).
//
// Threads: GUI thread, at start-up.

#include <QString>

enum class RecoveryOutcome {
    NothingLeft,   // no undo_0.wav: the last run closed its editor or made no edit
    Restored,   // the play file holds the pre-edit audio; undo_0.wav is gone
    SkippedPlaylist,   // the play file is a ".zpl": it is not overwritten with audio
    NoPlayFile,   // no play file recorded: undo_0.wav is kept
    CopyFailed,   // the play file is unchanged and undo_0.wav is kept
};

RecoveryOutcome RestoreUnsavedEditIn(const QString& workFolder, const QString& playFile);
// The program's work folder and "Files/Play" from the settings store.
void RestoreUnsavedEdit();
