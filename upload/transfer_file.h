#pragma once
// What the three upload dialogs (FTP/SFTP, DIRA, AFT) share: the items of a source
// (one sound file or a ".zpl" playlist), the render job made from them and the
// making of one transfer file through the engine's renderer in a private folder
// of the dialog's own, with its progress.
//
// Threads: GUI thread only.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <vector>

#include "files/render_job.h"

class QComboBox;
class QProgressBar;
struct Renderer;

// The engine's renderer as the dialogs drive it (create, header, blocks, status,
// destroy); the composition root hands in the engine's functions.
struct UploadRenderer {
    std::function<void(Renderer**, RenderJob*)> create;
    std::function<void(Renderer**)> destroy;
    // Header bytes (size may be 0) and the extension (5 bytes with the zero).
    std::function<const uint8_t*(Renderer**, int32_t* size, char* extension)> header;
    // The next output block's bytes; null or size 0 at the end.
    std::function<const uint8_t*(Renderer**, int32_t* size)> nextBlock;
    std::function<RenderJob*(Renderer**)> status;
    std::function<void(RenderJob*)> probe;
};

namespace upload {

// Frees each item's parts and levels, then the list.
void FreeItems(std::vector<PlaylistItem>& items);

// The items of `file`: a ".zpl" playlist (any case; missing files drop the whole
// list) or the file itself. False when a path does not fit an item (256 bytes or
// more): the engine would get an empty path, so no item is kept.
bool LoadSourceItems(const QString& file, std::vector<PlaylistItem>& items);

// Loads `file` into `items` and probes them into a fresh `job` (channels, length).
// False as LoadSourceItems; the job then has no items.
bool LoadSource(const UploadRenderer& renderer, const QString& file, std::vector<PlaylistItem>& items,
                RenderJob& job);

// Why a name the user typed can not become a file in the transfer folder.
enum class NameProblem { None, Empty, Separator };
NameProblem CheckTransferName(const QString& name);
// No folder separators, no "..", not empty.
bool SafeTransferName(const QString& name);

// The texts written into the output's header; they must outlive the render.
struct JobTexts {
    QByteArray originator, description, country, organisation;
};

// Fills `job` to render all `items` at 48 kHz in `codec`/`bitRate`/`mode`, stamped
// with the local time now.
void PrepareJob(RenderJob& job, std::vector<PlaylistItem>& items, const JobTexts& texts, int codec,
                int bitRate, int mode, int sourceRate);
// Drops the job's pointers to the texts once the render is over.
void ReleaseJobTexts(RenderJob& job);

// The bit rates the engine offers for the codec, `selected` chosen when offered.
void FillBitrates(QComboBox* box, int codec, int channels, int selected);

// A private folder (0700) for transfer files: never the working directory, where a
// WAVE output named like its source would overwrite the source. Empty path when
// it could not be made.
class TransferFolder {
public:
    QString path() const { return dir_.isValid() ? dir_.path() : QString(); }

private:
    QTemporaryDir dir_;
};

struct MadeFile {
    bool ok = false;
    bool stopped = false;   // keepGoing() turned false during the conversion
    QString path;   // with the engine's extension
    QString extension;   // ".aac", ".mp2", ".wav" or ".bwf"
    QString error;   // why it failed, for the status line
    // A single item of a single part that is not the whole file: its bounds in ms.
    qint64 selectionStartMs = -1, selectionEndMs = -1;
    bool noSampleRate = false;   // that single part's item has no sample rate
};

// Whether a user name and password may go to the address: https only, whose
// certificate the network layer verifies.
bool CredentialsMayGoTo(const QString& address);

// The range a render of the probed job sends, in ms: false for the whole file(s).
bool JobSelection(const RenderJob* job, qint64* startMs, qint64* endMs);

// Renders the job into `pathWithoutExtension` + the engine's extension. After
// each block `afterBlock` runs (progress, events) and `keepGoing` is asked; a stop
// keeps the partial file (the caller removes it). A failed write removes the file.
MadeFile RenderToFile(const UploadRenderer& renderer, RenderJob* job, const QString& pathWithoutExtension,
                      const std::function<void(const QString& path)>& started,
                      const std::function<void(int done, int total)>& afterBlock,
                      const std::function<bool()>& keepGoing);

// The `afterBlock` of a dialog's progress bar: the bar follows the render; with
// `letEventsRun` the GUI stays responsive (and Stop can be pressed) between blocks.
std::function<void(int done, int total)> ProgressBarFollows(QProgressBar* bar, bool letEventsRun);

}   // namespace upload
