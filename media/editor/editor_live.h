#pragma once

// Joins the editor core to the engine binding: the play-back level preview, the
// play position, the loaded play file and the video picture at the cursor. What
// the live panel answers (play, stop, reload through NewPlayFile) the composition
// root connects.
//
// Threads: GUI thread; newPlayingSample arrives queued from the audio output thread.

class CLiveLib;
class EditorCore;

void ConnectEditorToLiveLib(EditorCore& editor, CLiveLib& lib);
