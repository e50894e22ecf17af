#pragma once
// The program's composition: fills the shell's window hooks with the real windows of
// the later subsystems (options, station list, player, upload, camera). Compiled into
// the executable and the wiring tests only. Threads: GUI thread.

#include "upload_dialog.h"

// Sets windowHooks; call before the main window is built.
void InstallComposedWindows();

// What the upload dialog is made with; the renderer is filled where the program
// installs the engine's render entries.
UploadServices& ComposedUploadServices();
