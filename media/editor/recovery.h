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

struct Recovery {
    RecoveryOutcome outcome = RecoveryOutcome::NothingLeft;
    // Where an original that could not be restored was put; empty when it
    // could not be moved (it then stays in the work folder).
    QString keptAt;
    // What to tell the user; empty when nothing happened.
    QString message;
};

// An original that was not restored is moved out of the work folder, into
// "Recovered edits" beside it, so no editor's clean-up deletes it.
Recovery RestoreUnsavedEditIn(const QString& workFolder, const QString& playFile);
// Moves a left "undo_0.wav" out of the work folder (see above); the path it got,
// or empty when there was none or it could not be moved.
QString SetAsideUnsavedOriginal(const QString& workFolder, const QString& playFile);
// The program's work folder and "Files/Play" from the settings store; the
// message for the user (empty: nothing to tell).
QString RestoreUnsavedEdit();
