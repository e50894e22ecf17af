#pragma once
// The program's composition: every connection between two windows (the Wire
// functions declared with MainWindow), and the services the shell hands to the
// windows it makes. The program and the tests both call these. Threads: GUI thread.

#include "upload/upload_dialog.h"
#include "video/preview/preview_window.h"

class CLiveLib;
struct EditVideoHooks;

// The process-wide pieces the program installs before its main window exists (the
// Linux audio layers, DeckLink), and those it gives the main window's binding once
// it does (media, audio layers, video). main() and the composed tests call these.
void InstallProgramServices();
void AttachProgramServices(CLiveLib& lib);
void DetachProgramServices(CLiveLib& lib);

// What main() runs around the process start: the decipherer and the services before
// the window, then the main window with its services and the event loop. The
// scripted run of the program uses the same hooks.
struct EntryHooks;
EntryHooks ProgramEntryHooks();

// What the upload dialog is made with; the renderer is the engine's.
UploadServices& ComposedUploadServices();

// The editor's preview and mux (our MP4 muxer).
EditVideoHooks EditorVideoHooks();

// Video play-back draws from its decoder thread into one preview at a time; null
// takes replay's target away.
void SetVideoPlayTarget(PreviewWindow* target);

// A play-back preview that takes itself away from replay before it goes.
class ReplayPreview : public PreviewWindow {
public:
    using PreviewWindow::PreviewWindow;
    ~ReplayPreview() override;
};

// The editor's archive upload dialogs follow the language with the other windows.
void RetranslateArchiveUploads();
