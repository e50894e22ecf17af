#pragma once
// What the two archive upload dialogs share: the items of a source (one sound file
// or a ".zpl" playlist) and the making of one transfer file through the engine's
// renderer into a folder of the dialog's own.
//
// Threads: GUI thread only.

#include <QString>
#include <functional>
#include <vector>

#include "files/render_job.h"
#include "upload_dialog.h"

namespace archive {

// Frees each item's parts and levels, then the list.
void FreeItems(std::vector<PlaylistItem>& items);

// The items of `file`: a ".zpl" playlist (any case; missing files drop the whole
// list) or the file itself. False when a path does not fit an item (256 bytes or
// more): the engine would get an empty path, so no item is kept.
bool LoadSourceItems(const QString& file, std::vector<PlaylistItem>& items);

// A name the user typed that becomes a file in the transfer folder: no folder
// separators, no "..", not empty.
bool SafeTransferName(const QString& name);

struct MadeFile {
    bool ok = false;
    bool stopped = false;   // keepGoing() turned false during the conversion
    QString path;   // with the engine's extension
    QString extension;   // ".aac", ".mp2", ".wav" or ".bwf"
    QString error;   // why it failed, for the status line
};

// Renders the job into `pathWithoutExtension` + the engine's extension. After
// each block `afterBlock` runs (progress, events) and `keepGoing` is asked; a stop
// keeps the partial file (the caller removes it). A failed write removes the file.
MadeFile RenderToFile(const UploadRenderer& renderer, RenderJob* job, const QString& pathWithoutExtension,
                      const std::function<void(const QString& path)>& started,
                      const std::function<void(int done, int total)>& afterBlock,
                      const std::function<bool()>& keepGoing);

}   // namespace archive
