/*
 * Edits an audio file, or an item of a playlist, by rendering new versions of it. An action
 * describes the wanted pieces in a RenderJob, renderToFile writes them to a temporary file, and
 * FinishEdit keeps the current version for undo before the new one replaces it; the file is then
 * announced for reloading. The undo, redo, clip and temporary stacks live in the work folder. The
 * transport slots steer play-back by signals and follow it in the envelope view. View positions
 * count points of 20 ms, while item parts count samples, so code crossing between them must
 * convert.
 */
#include "editor_core.h"

#include <cstdlib>
#include <cstring>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include "envelope.h"
#include "file_stack.h"
#include "livelib.h"
#include "media/playlist_file.h"
#include "recovery.h"

namespace {

constexpr int kCodecL16 = 10;
constexpr int kCodecL24 = 23;
// During fast play-back the position jumps by 2 seconds at each tick of half a second, so short
// pieces remain audible.
constexpr int kFastStepMs = 2000;
constexpr int kFastTickMs = 500;
constexpr qint64 kLabelStepMs = 200;   // the time labels follow play-back at this pace

// The items of one job. Parts handed to the engine are ours; what the engine
// allocates into an item (parts of a file given without, levels) is freed here.
struct JobItems {
    std::vector<PlaylistItem> items;
    std::vector<std::vector<ItemPart>> parts;

    // The part list is kept beside the item. An empty list leaves the choice of parts to the
    // engine, which InsertClip uses to take in a whole clip.
    void Add(const QString& path, std::vector<ItemPart> p) {
        PlaylistItem item{};
        SetItemPath(item, path);
        items.push_back(item);
        parts.push_back(std::move(p));
    }
    // Call this after the last Add: it stores pointers into the vectors, which a further Add could
    // move. The JobItems must also outlive the render.
    void Bind(RenderJob& job) {
        for (size_t i = 0; i < items.size(); ++i) {
            items[i].partCount = int32_t(parts[i].size());
            items[i].parts = parts[i].empty() ? nullptr : parts[i].data();
        }
        job.items = items.data();
        job.itemCount = int32_t(items.size());
    }
    ~JobItems() {
        for (size_t i = 0; i < items.size(); ++i) {
            // A pointer that differs from our vector's data came from the engine and is freed; our
            // own parts go with the vector.
            if (items[i].parts && (parts[i].empty() || items[i].parts != parts[i].data()))
                std::free(items[i].parts);
            std::free(items[i].levels);
        }
    }
};

// Reads four bytes, lowest first, whatever the machine's own byte order: 44 AC 00 00 in hex gives
// 44100.
uint32_t Le32(const uint8_t* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

}   // namespace

// Lets the engine fill in one item from its file and returns the file status. Parts and levels the
// engine allocates into the item then belong to the caller, who must free them, as StoreParts
// does.
int ProbeItem(PlaylistItem& item, int32_t* totalSamples) {
    RenderJob job{};
    job.mode = RenderProbe;
    job.firstItem = -1;
    job.startMs = -1;
    job.itemCount = 1;
    job.items = &item;
    LivelibProbeRenderJob(&job);
    if (totalSamples) *totalSamples = job.totalSamples;
    return job.fileStatus;
}

// Writes milliseconds with hundredths of a second and leaves out leading units that are 0: 3723450
// becomes "1h:02m:03s.45". Negative times count as 0.
QString EditTimeText(qint64 t) {
    if (t < 0) t = 0;
    const qint64 h = t / 3600000, m = (t % 3600000) / 60000, s = (t % 60000) / 1000, c = (t % 1000) / 10;
    if (h > 0) return QString::asprintf("%dh:%02dm:%02ds.%02d", int(h), int(m), int(s), int(c));
    if (m > 0) return QString::asprintf("%dm:%02ds.%02d", int(m), int(s), int(c));
    return QString::asprintf("%ds.%02d", int(s), int(c));
}

EditorCore::EditorCore(const QString& workFolder, Envelope* view, SlideBack* bar, QObject* parent)
    : QObject(parent), workFolder_(workFolder), view_(view), bar_(bar) {
    // Files left from an earlier run are gone once an editor opens; recovery of
    // an unsaved edit looks at them before any editor is made. A pre-edit
    // original it could not restore is never among them.
    SetAsideUnsavedOriginal(workFolder_, QString());
    QDir(workFolder_).removeRecursively();
    // The names with %1 leave room for a number per version, while the clip and the temporary file
    // have one fixed name each.
    undoStack.Init(workFolder_, QStringLiteral("undo_%1.wav"));
    redoStack.Init(workFolder_, QStringLiteral("redo_%1.wav"));
    clipStack.Init(workFolder_, QStringLiteral("copy.wav"));
    tempStack.Init(workFolder_, QStringLiteral("temp.wav"));

    acceptLevelAction.setText(tr("Accept level"));
    fadeInAction.setText(tr("Fade In"));
    fadeOutAction.setText(tr("Fade Out"));
    cutAction.setText(tr("Cut"));
    copyAction.setText(tr("Copy"));
    delAction.setText(tr("Delete"));
    cropAction.setText(tr("Crop"));
    insertAction.setText(tr("Insert"));
    revertAction.setText(tr("Revert"));
    // The standard Cancel key (Escape) reverts; more than one step only after a question.
    revertAction.setShortcut(QKeySequence::Cancel);
    connect(&acceptLevelAction, &QAction::triggered, this, &EditorCore::on_ApplyLevelAction);
    connect(&fadeInAction, &QAction::triggered, this, &EditorCore::on_FadeInAction);
    connect(&fadeOutAction, &QAction::triggered, this, &EditorCore::on_FadeOutAction);
    connect(&cutAction, &QAction::triggered, this, &EditorCore::on_CutAction);
    connect(&copyAction, &QAction::triggered, this, &EditorCore::on_CopyAction);
    connect(&delAction, &QAction::triggered, this, &EditorCore::on_DelAction);
    connect(&cropAction, &QAction::triggered, this, &EditorCore::on_CropAction);
    connect(&insertAction, &QAction::triggered, this, &EditorCore::on_InsertAction);
    connect(&undoAction, &QAction::triggered, this, &EditorCore::on_UndoAction);
    connect(&redoAction, &QAction::triggered, this, &EditorCore::on_RedoAction);
    connect(&revertAction, &QAction::triggered, this, &EditorCore::on_CancelAction);

    fastTimer.setInterval(kFastTickMs);
    connect(&fastTimer, &QTimer::timeout, this, &EditorCore::myfasttimer);
    if (view_) {
        connect(view_, &Envelope::Clicked, this, &EditorCore::Envelope_clicked);
        connect(view_, &Envelope::NewTime, this, &EditorCore::Envelope_NewTime);
        connect(view_, &Envelope::NewLength, this, &EditorCore::Envelope_NewLength);
        connect(view_, &Envelope::NewZoomDisplay, this, &EditorCore::NewZoomDisplay);
    }
    // The stacks are empty at this point, which hides Undo, Redo, Revert and Insert from the
    // start.
    UpdateUndoActions();
}

// The view holds a pointer to the items, so it is detached before ClearItems frees them.
EditorCore::~EditorCore() {
    if (view_) view_->SetItems(nullptr, 0, 0);
    // An orderly close leaves no work file; stacks clear themselves.
    if (undoStack.count() > 1) {
        undoStack.Clear();
        redoStack.Clear();
    }
    ClearItems();
}

// ---- items ----

void EditorCore::ClearItems() {
    if (view_ && view_->shownItem()) view_->SetItems(nullptr, 0, 0);
    for (PlaylistItem& item : items_) {
        std::free(item.parts);
        std::free(item.levels);
    }
    items_.clear();
}

// Probes the list as one job, which completes the zeroed items; the edit actions rely on the
// sample rate, channels and length found there.
void EditorCore::ProbeItems() {
    if (items_.empty()) return;
    RenderJob job{};
    job.mode = RenderProbe;
    job.firstItem = -1;
    job.startMs = -1;
    job.itemCount = int32_t(items_.size());
    job.items = items_.data();
    LivelibProbeRenderJob(&job);
}

// Gives null when the index is outside the list. The pointer leads into items_ and must not be
// kept across newfileselected, which rebuilds that list.
PlaylistItem* EditorCore::currentItem() {
    if (currentIndex_ < 0 || currentIndex_ >= int(items_.size())) return nullptr;
    return &items_[size_t(currentIndex_)];
}

// Stops the transport state, drops the old items and loads a playlist or a single file. An empty
// or missing path leaves the editor without items.
void EditorCore::newfileselected(const QString& path, int index) {
    playing = false;
    fastDirection = 0;
    fastTimer.stop();
    ClearItems();
    playlist_.reset();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        currentPath_.clear();
        UpdateUndoActions();
        return;
    }
    if (path.endsWith(QLatin1String(".zpl"), Qt::CaseInsensitive)) {
        playlist_.reset(new PlaylistFile);
        // Missing items are shown too: the playlist is opened here to be mended.
        const int n = playlist_->Load(path, true);
        for (int i = 0; i < n; ++i) {
            const PlaylistItem& src = playlist_->items()[i];
            PlaylistItem item{};
            std::memcpy(item.path, src.path, sizeof item.path);
            std::memcpy(item.displayName, src.displayName, sizeof item.displayName);
            if (src.partCount > 0 && src.parts) {
                // The parts are copied because the playlist keeps its own, while ClearItems frees
                // those in items_. Sharing the pointer would free it twice.
                item.parts = static_cast<ItemPart*>(std::malloc(sizeof(ItemPart) * size_t(src.partCount)));
                std::memcpy(item.parts, src.parts, sizeof(ItemPart) * size_t(src.partCount));
                item.partCount = src.partCount;
            }
            items_.push_back(item);
        }
        // playlist_ also tells StoreSelection where to write, so it stays set only when items were
        // loaded.
        if (n <= 0) playlist_.reset();
    } else {
        PlaylistItem item{};
        SetItemPath(item, path);
        items_.push_back(item);
    }
    currentPath_ = path;
    ProbeItems();
    SelectCurrentItem(index);
}

// Makes one item current; an index outside the list selects the first. The view is given the whole
// list with the chosen index.
void EditorCore::SelectCurrentItem(int index) {
    if (items_.empty()) {
        UpdateUndoActions();
        return;
    }
    currentIndex_ = (index >= 0 && index < int(items_.size())) ? index : 0;
    const QString path = ItemPath(items_[size_t(currentIndex_)]);
    // An edit reloads the same path, and its history must survive that. Only another path clears
    // the undo, redo and temporary stacks. The clip stack is left alone, so a piece copied from
    // one file can be inserted into another.
    const bool same = path == currentItemPath_;
    if (!same) {
        currentItemPath_ = path;
        for (FileStack* s : {&undoStack, &redoStack, &tempStack}) {
            s->Clear();
            s->SetCurrentFile(currentItemPath_);
            if (!QFileInfo::exists(currentItemPath_))
                s->SetError(QStringLiteral("File Stack for none existing file"));
        }
    }
    UpdateUndoActions();
    if (!view_) return;
    view_->SetItems(items_.data(), int(items_.size()), currentIndex_);
    if (same) {
        // After an edit the cursor returns to the time that ReloadAfterEdit saved in playStartMs.
        view_->SetCursorMs(int(playStartMs));
        view_->Nudge(0);
    } else {
        view_->JumpToMark(0);
    }
}

// ---- actions ----

void EditorCore::UpdateUndoActions() {
    for (QAction* a : {&acceptLevelAction, &fadeInAction, &fadeOutAction, &cutAction, &copyAction, &delAction,
                       &cropAction, &insertAction, &undoAction, &redoAction})
        a->setEnabled(!hasVideo);
    revertAction.setVisible(!undoStack.isEmpty());
    // The lowest undo entry is the file as it was, so it does not count as a step. The first edit
    // stores that entry and then the version before the edit: the count is 2 and the text reads
    // "Undo (1)".
    undoAction.setText(tr("Undo (%1)").arg(undoStack.count() - 1));
    undoAction.setVisible(undoStack.count() > 1);
    redoAction.setText(tr("Redo (%1)").arg(redoStack.count()));
    redoAction.setVisible(!redoStack.isEmpty());
    insertAction.setVisible(!clipStack.isEmpty());
}

// Saves the cursor time for the coming reload, sets the level back to 0 and announces the file.
// The slider is changed with its signals blocked and the handler called once by hand, which also
// works without a slider.
void EditorCore::ReloadAfterEdit() {
    playStartMs = view_ ? qint64(view_->cursor) * 20 : 0;
    if (controls.levelSlider) {
        const bool blocked = controls.levelSlider->blockSignals(true);
        controls.levelSlider->setValue(0);
        controls.levelSlider->blockSignals(blocked);
    }
    on_sliderAdjustLevel_valueChanged(0);
    emit NewPlayFile(currentPath_);
}

// A warning hook, if set, takes the place of the message box, which would wait for the user.
void EditorCore::Warn(const QString& title, const QString& text) {
    if (hooks.warning) hooks.warning(title, text);
    else QMessageBox::warning(controls.window, title, text);
}

void EditorCore::TellRenderFailed(RenderOutcome outcome) {
    // Nothing to render (no audio in the file) is no failure to report.
    if (outcome == RenderOutcome::NothingToRender || outcome == RenderOutcome::Done) return;
    Warn(tr("Edit failed"), tr("The edited version could not be written completely (is the disk full?).\n"
                               "Your file is unchanged."));
}

// Finds the sample width in the WAV header. A file that cannot be opened, has another format or
// shows no complete "fmt " chunk in its first 4096 bytes counts as 16 bits.
int EditorCore::CurrentBits() const {
    QFile f(currentItemPath_);
    if (!f.open(QIODevice::ReadOnly)) return 16;
    const QByteArray head = f.read(4096);
    const auto* b = reinterpret_cast<const uint8_t*>(head.constData());
    if (head.size() < 12 || std::memcmp(b, "RIFF", 4) != 0) return 16;
    // Walk the chunks to "fmt "; bound each size before the next read.
    int at = 12;
    while (at + 8 <= head.size()) {
        const uint32_t size = Le32(b + at + 4);
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            if (size < 16 || at + 8 + 16 > head.size()) return 16;
            // The width sits 14 bytes into the chunk's data, low byte first: 18 00 in hex means
            // 24.
            return int(b[at + 8 + 14] | b[at + 8 + 15] << 8);
        }
        // A size beyond the bytes read cannot lead to another chunk here. Testing it first also
        // keeps the cast to int and the addition in range.
        if (size > uint32_t(head.size())) return 16;
        at += 8 + int(size);
    }
    return 16;
}

// Renders the job into the target and keeps the result in lastRender_ as well, for callers such as
// on_InsertAction that get only a bool from InsertClip. A partly written target stays on disk; the
// caller clears the stack that holds it.
RenderOutcome EditorCore::renderToFile(RenderJob& job, const QString& target) {
    PlaylistItem* item = currentItem();
    job.firstItem = -1;
    job.channels = item ? item->channels : 0;
    // 24-bit material stays 24-bit; everything else becomes 16-bit.
    job.codec = CurrentBits() == 24 ? kCodecL24 : kCodecL16;
    job.bitRate = 64000;
    job.outputRate = job.sourceRate = item ? item->sampleRate : 0;
    job.startMs = -1;
    // Set before opening, so that a job for which the engine gives no renderer counts as nothing
    // to render.
    lastRender_ = RenderOutcome::NothingToRender;
    Renderer* r = LivelibRenderOpen(&job);
    if (!r) return lastRender_;
    int32_t headerSize = 0;
    const uint8_t* header = LivelibRenderHeader(r, &headerSize, nullptr, false);
    QFile out(target);
    if (!header || headerSize < 44 || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LivelibRenderClose(r);
        lastRender_ = RenderOutcome::TargetNotOpened;
        return lastRender_;
    }
    // The header states the whole length: RIFF size + 8 is what the file must hold.
    const qint64 expected = qint64(Le32(header + 4)) + 8;
    bool ok = out.write(reinterpret_cast<const char*>(header), headerSize) == headerSize;
    qint64 written = ok ? headerSize : 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The loop below lets events run so the progress shows. With the window disabled and user
    // input held back, no second edit can start from it meanwhile.
    if (controls.window) controls.window->setEnabled(false);
    int32_t size = 0;
    while (ok) {
        const uint8_t* block = LivelibRenderNext(r, &size);
        // No block or an empty one ends the loop, for a finished render and a broken one alike;
        // the sample counts tell them apart afterwards.
        if (!block || size <= 0) break;
        ok = out.write(reinterpret_cast<const char*>(block), size) == size;
        written += size;
        const RenderJob* status = LivelibRenderStatus(r);
        if (bar_) {
            bar_->progressTotal = status ? status->totalSamples : 0;
            bar_->progressDone = status ? status->samplesDone : 0;
            bar_->repaint();
        }
        if (hooks.processEvents) hooks.processEvents();
        else QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The status belongs to the renderer and is read before LivelibRenderClose.
    const RenderJob* status = LivelibRenderStatus(r);
    const bool complete = status && status->totalSamples > 0 && status->samplesDone >= status->totalSamples;
    // Buffered data may fail to reach a full disk only at this point, so flush and the error state
    // after closing both count.
    ok = ok && out.flush();
    out.close();
    ok = ok && out.error() == QFileDevice::NoError;
    if (controls.window) controls.window->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (bar_) {
        bar_->progressTotal = bar_->progressDone = 0;
        bar_->repaint();
    }
    LivelibRenderClose(r);
    // Done needs three things to agree: the engine has delivered its samples, the bytes written
    // match the header, and the file on disk has that size. Only then may the result replace the
    // user's file.
    if (!ok) lastRender_ = RenderOutcome::WriteFailed;
    else if (!complete || written != expected || QFileInfo(target).size() != expected)
        lastRender_ = RenderOutcome::Incomplete;
    else lastRender_ = RenderOutcome::Done;
    return lastRender_;
}

RenderJob EditorCore::ItemJob() const {
    RenderJob job{};
    job.mode = RenderPlain;
    return job;
}

// Expects a complete render on tempStack. The current version goes to the undo stack first, then
// the new one takes its place, so a failure of either step leaves the user's file as it was.
bool EditorCore::FinishEdit() {
    if (!undoStack.PushCurrent()) {
        tempStack.Clear();
        Warn(tr("Edit failed"), tr("The version before this edit could not be kept (is the disk full?).\n"
                                   "Your file is unchanged."));
        return false;
    }
    if (!tempStack.PopToCurrent()) {
        // The edit did not happen, so the undo entry just made is taken back together with its
        // file.
        QFile::remove(undoStack.Pop());
        tempStack.Clear();
        Warn(tr("Edit failed"),
             tr("The edited version could not replace your file.\nYour file is unchanged."));
        UpdateUndoActions();
        return false;
    }
    ReloadAfterEdit();
    return true;
}

// The common course of delete, crop and the fades. The first edit stores the original at the
// bottom of the undo stack, where Revert finds it. The QFile serves only to receive the name that
// tempStack assigns.
void EditorCore::RunEditFrame(RenderJob& job) {
    if (undoStack.isEmpty()) undoStack.PushCurrent();
    QFile target;
    tempStack.Push(target);
    const RenderOutcome outcome = renderToFile(job, target.fileName());
    if (outcome == RenderOutcome::Done) {
        FinishEdit();
    } else {
        tempStack.Clear();
        TellRenderFailed(outcome);
    }
    UpdateUndoActions();
}

// Renders the selected parts into the clip stack, which makes Insert visible. A failed render
// empties the stack, so no broken clip can be inserted.
void EditorCore::on_CopyAction() {
    PlaylistItem* item = currentItem();
    if (!item) return;
    JobItems ji;
    ji.Add(currentItemPath_, std::vector<ItemPart>(item->parts, item->parts + std::max(0, item->partCount)));
    RenderJob job = ItemJob();
    ji.Bind(job);
    QFile clip;
    clipStack.Push(clip);
    const RenderOutcome outcome = renderToFile(job, clip.fileName());
    if (outcome != RenderOutcome::Done) clipStack.Clear();
    UpdateUndoActions();
    TellRenderFailed(outcome);
}

void EditorCore::on_CutAction() {
    on_CopyAction();
    // A copy that failed has left the clip stack empty, and then nothing is deleted.
    if (!clipStack.isEmpty()) on_DelAction();
}

// Removes the selection by rendering what lies around it: with 1000 samples and 200 to 500
// selected, the parts are 0 to 200 and 500 to 1000.
void EditorCore::on_DelAction() {
    PlaylistItem* item = currentItem();
    if (!item || item->partCount < 1 || !item->parts) return;
    const int32_t total = item->totalSamples, s = item->parts[0].start, e = item->parts[0].end;
    // At least a tenth of a second must remain. At 44100 Hz, removing 438000 of 441000 samples
    // would leave 3000, fewer than 4410, and is refused. The 64-bit arithmetic keeps the
    // subtraction from overflowing.
    if (int64_t(total) - (int64_t(e) - s) < item->sampleRate / 10) return;
    JobItems ji;
    if (s > 0) ji.Add(currentItemPath_, {{0, s}, {e, total}});
    else ji.Add(currentItemPath_, {{e, total}});
    RenderJob job = ItemJob();
    ji.Bind(job);
    RunEditFrame(job);
}

void EditorCore::on_CropAction() {
    PlaylistItem* item = currentItem();
    if (!item || item->partCount < 1 || !item->parts) return;
    // With the whole file selected a crop would change nothing, so no undo step is spent on it.
    if (item->parts[0].start == 0 && item->parts[0].end == item->totalSamples) return;
    JobItems ji;
    ji.Add(currentItemPath_, std::vector<ItemPart>(item->parts, item->parts + item->partCount));
    RenderJob job = ItemJob();
    ji.Bind(job);
    RunEditFrame(job);
}

// The fade starts where the render starts, so the new file begins at the selection start and what
// came before is dropped. The selection sets the length of the fade, and the rest of the file
// follows.
void EditorCore::on_FadeInAction() {
    PlaylistItem* item = currentItem();
    if (!item || item->partCount < 1 || !item->parts || item->sampleRate < 50) return;
    const int32_t s = item->parts[0].start, e = item->parts[0].end;
    if (e <= s) return;
    JobItems ji;
    ji.Add(currentItemPath_, {{s, item->totalSamples}});
    RenderJob job = ItemJob();
    // Samples become milliseconds: 22050 at 44100 Hz give 500. The product needs 64 bits, since
    // 100 seconds at that rate already pass the 32-bit range. The rate check above keeps the
    // divisor from being 0.
    job.fadeIn = MakeFade(int(uint64_t(uint32_t(e - s)) * 1000 / uint32_t(item->sampleRate)), fadeCurve);
    ji.Bind(job);
    RunEditFrame(job);
}

// The mirror of the fade in: the new file ends at the selection end, where the fade reaches its
// end too.
void EditorCore::on_FadeOutAction() {
    PlaylistItem* item = currentItem();
    if (!item || item->partCount < 1 || !item->parts || item->sampleRate < 50) return;
    const int32_t s = item->parts[0].start, e = item->parts[0].end;
    if (e <= s) return;
    JobItems ji;
    ji.Add(currentItemPath_, {{0, e}});
    RenderJob job = ItemJob();
    job.fadeOut = MakeFade(int(uint64_t(uint32_t(e - s)) * 1000 / uint32_t(item->sampleRate)), fadeCurve);
    ji.Bind(job);
    RunEditFrame(job);
}

// Renders the file with the clip at the cursor, or in place of the selection, to tempStack. It
// does not touch the user's file: on true the caller goes on with FinishEdit, on false it clears
// tempStack.
bool EditorCore::InsertClip(bool replaceSelection) {
    PlaylistItem* item = currentItem();
    if (!item || clipStack.isEmpty()) return false;
    int32_t from, to;
    if (replaceSelection && item->partCount > 0 && item->parts) {
        from = item->parts[0].start;
        to = item->parts[0].end;
    } else {
        const int cursor = view_ ? view_->cursor : 0;
        // Points become samples: cursor 150 is 3000 ms, which at 44100 Hz is sample 132300. Equal
        // from and to mean that nothing is replaced.
        from = to = int32_t(int64_t(cursor) * 20 * item->sampleRate / 1000);
    }
    const QString clip = clipStack.entries().last();
    QFile target;
    tempStack.Push(target);
    JobItems ji;
    // An insertion at the very start has no piece of the file before the clip.
    if (from > 0) {
        ji.Add(currentItemPath_, {{0, from}});
        ji.Add(clip, {});
    } else {
        ji.Add(clip, {});
    }
    ji.Add(currentItemPath_, {{to, item->totalSamples}});
    RenderJob job = ItemJob();
    ji.Bind(job);
    return renderToFile(job, target.fileName()) == RenderOutcome::Done;
}

// The clip stays on its stack afterwards, so it can be inserted again.
void EditorCore::on_InsertAction() {
    if (!currentItem() || clipStack.isEmpty()) return;
    if (undoStack.isEmpty()) undoStack.PushCurrent();
    if (InsertClip(false)) {
        FinishEdit();
    } else {
        tempStack.Clear();
        TellRenderFailed(lastRender_);
    }
    UpdateUndoActions();
}

// Makes the previewed level permanent for the selection. The whole file is rendered straight to
// tempStack; a partial selection is first rendered with the gain to the clip stack and then put in
// place of the original piece.
void EditorCore::on_ApplyLevelAction() {
    PlaylistItem* item = currentItem();
    if (!item || item->partCount < 1 || !item->parts) return;
    JobItems ji;
    ji.Add(currentItemPath_, std::vector<ItemPart>(item->parts, item->parts + item->partCount));
    RenderJob job = ItemJob();
    job.gainDb = levelDb_;
    ji.Bind(job);
    if (undoStack.isEmpty()) undoStack.PushCurrent();
    bool done;
    if (item->parts[0].start == 0 && item->parts[0].end == item->totalSamples) {
        QFile target;
        tempStack.Push(target);
        done = renderToFile(job, target.fileName()) == RenderOutcome::Done;
    } else {
        QFile clip;
        clipStack.Push(clip);
        const RenderOutcome outcome = renderToFile(job, clip.fileName());
        if (outcome != RenderOutcome::Done) {
            clipStack.Clear();
            UpdateUndoActions();
            TellRenderFailed(outcome);
            return;
        }
        done = InsertClip(true);
        // The clip stack served as an intermediate store, so a piece copied earlier is no longer
        // there to insert.
        clipStack.Clear();
    }
    if (done) {
        FinishEdit();
    } else {
        tempStack.Clear();
        TellRenderFailed(lastRender_);
    }
    UpdateUndoActions();
}

// Puts the current version on the redo stack, then brings back the latest undo version. The order
// matters, as the file is overwritten by the second step; if that fails, the redo entry is taken
// back.
void EditorCore::on_UndoAction() {
    if (undoStack.count() < 2) return;   // entry 0 is reached by Revert only
    if (!redoStack.PushCurrent()) {
        Warn(tr("Undo failed"), tr("The current version could not be kept for Redo (is the disk full?).\n"
                                   "Your file is unchanged."));
        return;
    }
    if (!undoStack.PopToCurrent()) {
        QFile::remove(redoStack.Pop());
        Warn(tr("Undo failed"), tr("The earlier version could not replace your file.\nYour file and its "
                                   "history are unchanged."));
        UpdateUndoActions();
        return;
    }
    ReloadAfterEdit();
    UpdateUndoActions();
}

// The mirror of undo. One redo entry is enough here, because that stack has no original at its
// bottom.
void EditorCore::on_RedoAction() {
    if (redoStack.isEmpty()) return;
    if (!undoStack.PushCurrent()) {
        Warn(tr("Redo failed"), tr("The current version could not be kept for Undo (is the disk full?).\n"
                                   "Your file is unchanged."));
        return;
    }
    if (!redoStack.PopToCurrent()) {
        QFile::remove(undoStack.Pop());
        Warn(tr("Redo failed"), tr("The undone version could not replace your file.\nYour file and its "
                                   "history are unchanged."));
        UpdateUndoActions();
        return;
    }
    ReloadAfterEdit();
    UpdateUndoActions();
}

void EditorCore::on_CancelAction() {
    // One key (Escape) reaches Revert: an edit is only dropped on a yes, and with no
    // edit there is nothing to do.
    const int steps = std::max(0, undoStack.count() - 1) + redoStack.count();
    if (steps == 0) return;
    {
        const QString title = tr("Revert");
        const QString text = tr("Discard all %1 edit steps and go back to the file as it was?").arg(steps);
        const bool yes = hooks.question
                             ? hooks.question(title, text)
                             : QMessageBox::question(controls.window, title, text) == QMessageBox::Yes;
        if (!yes) return;
    }
    // Read before the attempt, so that a failure with a history can be told from having nothing to
    // go back to.
    const bool hadHistory = !undoStack.isEmpty();
    if (undoStack.RevertToFirst()) {
        redoStack.Clear();
        UpdateUndoActions();
    } else if (hadHistory) {
        Warn(tr("Revert failed"), tr("The original version could not replace your file.\n"
                                     "The edit history is kept."));
        UpdateUndoActions();
    }
    ReloadAfterEdit();
}

// ---- level ----

void EditorCore::on_sliderAdjustLevel_valueChanged(int dB) {
    levelDb_ = dB;
    if (hooks.previewLevel) hooks.previewLevel(dB);
    ShowLevelTexts();
    const bool clips = view_ ? view_->SetLevel(dB) : false;
    if (controls.acceptLevel) controls.acceptLevel->setEnabled(dB != 0 && !clips);
}

void EditorCore::ShowLevelTexts() {
    const int dB = levelDb_;
    if (controls.levelSlider)
        controls.levelSlider->setToolTip(tr("Adjust level\n%1 dB").arg(double(dB), 3, 'f', 0));
    if (controls.levelLabel) {
        if (dB != 0)
            controls.levelLabel->setText(
                tr("Level<br><a href=\"level=0\"><span style=\" text-decoration: none; "
                   "color:#0000ff;\">%1 dB</span></a>")
                    .arg(double(dB), 0, 'g'));
        else controls.levelLabel->setText(tr("Level\n%1 dB").arg(double(dB), 0, 'g'));
    }
}

void EditorCore::resetAdjustLevel() {
    if (controls.levelSlider) {
        const bool blocked = controls.levelSlider->blockSignals(true);
        controls.levelSlider->setValue(0);
        controls.levelSlider->blockSignals(blocked);
    }
    on_sliderAdjustLevel_valueChanged(0);
}

// Returns false after a warning while a level waits to be applied. That level exists only in
// levelDb_, and the next reload after an edit would set it to 0.
bool EditorCore::CheckLevelApplied() {
    if (levelDb_ == 0) return true;
    Warn(tr("Action needed"), tr("You have not applied the level-change yet"));
    return false;
}

// ---- transport ----

void EditorCore::LockControls(bool on) {
    for (QWidget* w :
         {controls.controlButtons.data(), controls.fileView.data(), controls.playlistView.data(),
          static_cast<QWidget*>(controls.kickBack.data()), static_cast<QWidget*>(controls.kickFwd.data()),
          static_cast<QWidget*>(controls.previous.data()), static_cast<QWidget*>(controls.next.data())})
        if (w) w->setEnabled(!on);
    if (controls.play && !controls.play->isDown()) controls.play->setChecked(on);
}

void EditorCore::on_Play_pressed() {
    if (!view_) return;
    const int c = view_->cursor;
    if (c >= view_->total) return;
    // Remembers where play-back began, so a second stop can return there.
    playStartMs = qint64(c) * 20;
    emit EditPlay(playStartMs);
    playing = true;
    fastDirection = 0;
    LockControls(true);
}

void EditorCore::on_Play_released() {
    if (controls.play && !controls.play->isDown()) controls.play->setChecked(playing);
}

void EditorCore::on_PlayStopAction() {
    if (playing) {
        on_Stop_pressed();
        return;
    }
    on_Play_pressed();
    if (controls.play && !controls.play->isDown()) controls.play->setChecked(playing);
}

// The first stop during play-back leaves the cursor where it is. A further one swaps cursor and
// playStartMs: with the start at 2000 ms and the cursor at 5000 ms the cursor goes to 2000, and
// another press takes it back to 5000.
void EditorCore::on_Stop_pressed() {
    LockControls(false);
    fastDirection = 0;
    fastTimer.stop();
    if (playing) {
        playing = false;
        if (view_) view_->Nudge(0);
    } else if (view_) {
        const qint64 t = playStartMs;
        playStartMs = qint64(view_->cursor) * 20;
        view_->SetCursorMs(int(t));
        Envelope_NewTime();
    }
    emit EditStop();
}

void EditorCore::on_FFwd_clicked() {
    if (!view_) return;
    const qint64 t = qint64(view_->cursor) * 20;
    // Moves the cursor first, so that the test below sees whether the jump reaches the end of the
    // file.
    view_->ShowPlayPosition(int(t + kFastStepMs));
    if (view_->cursor >= view_->total) return;
    emit EditPlay(t + kFastStepMs);
    fastTimer.start(kFastTickMs);
    playing = true;
    fastDirection = 1;
    LockControls(true);
}

void EditorCore::on_Rew_clicked() {
    if (!view_) return;
    const qint64 t = qint64(view_->cursor) * 20;
    // Less than one jump from the start there is nowhere to go back to, so the button does
    // nothing.
    if (t < kFastStepMs) return;
    emit EditPlay(t - kFastStepMs);
    fastTimer.start(kFastTickMs);
    playing = true;
    fastDirection = -1;
    LockControls(true);
}

// Jumps again from where play-back has brought the cursor, until the next jump would leave the
// file, then stops. With 500 points, a jump from 7980 ms lands on point 499 and is made; one from
// 8000 ms would land on 500 and stops instead.
void EditorCore::myfasttimer() {
    if (!view_ || fastDirection == 0) return;
    const qint64 t = qint64(view_->cursor) * 20;
    if (fastDirection < 0 && t >= kFastStepMs) {
        emit EditPlay(t - kFastStepMs);
        return;
    }
    if (fastDirection > 0 && (t + kFastStepMs) / 20 < view_->total) {
        emit EditPlay(t + kFastStepMs);
        return;
    }
    on_Stop_pressed();
}

// A green background tells the user that the cursor stands exactly on the start or end of the
// selection.
void EditorCore::CheckKickColor() {
    if (!view_) return;
    const bool onMark = view_->cursor == view_->selStart || view_->cursor == view_->selEnd;
    if (controls.kickBack)
        controls.kickBack->setStyleSheet(
            onMark ? QStringLiteral("QPushButton { image: url(:/EditKickBack); }"
                                    "QPushButton { border-image: url(:/pushbuttongreen) "
                                    "stretch;}")
                   : QStringLiteral("image: url(:/EditKickBack);"));
    if (controls.kickFwd)
        controls.kickFwd->setStyleSheet(
            onMark ? QStringLiteral("QPushButton { image: url(:/EditKickFwd); }"
                                    "QPushButton { border-image: url(:/pushbuttongreen) "
                                    "stretch;}")
                   : QStringLiteral("image: url(:/EditKickFwd);"));
}

void EditorCore::on_KickBack_clicked() {
    if (view_) view_->Nudge(-1);
    CheckKickColor();
}

void EditorCore::on_KickFwd_clicked() {
    if (view_) view_->Nudge(1);
    CheckKickColor();
}

void EditorCore::on_Previous_clicked() {
    if (view_) view_->JumpToMark(-1);
    CheckKickColor();
}

void EditorCore::on_Next_clicked() {
    if (view_) view_->JumpToMark(1);
    CheckKickColor();
}

// Moves the selection start to the cursor without letting it pass the end. At or beyond the old
// end, the selection runs to the end of the file; within the last few points it becomes the whole
// file.
void EditorCore::on_SetStart_clicked() {
    PlaylistItem* item = view_ ? view_->shownItem() : nullptr;
    if (!item || view_->spp() <= 0) return;
    Envelope& v = *view_;
    v.selStart = v.cursor;
    if (v.cursor > v.total - kEnvelopeEdgePoints) {
        v.selStart = 0;
        v.selEnd = v.total;
        item->parts[0].end = item->totalSamples;
    } else if (v.cursor >= v.selEnd) {
        v.selEnd = v.total;
        item->parts[0].end = item->totalSamples;
    }
    v.repaint();
    // Points become samples: with 882 samples a point, point 100 is sample 88200. This must come
    // before NewLength, whose handler writes the item's parts to the file.
    item->parts[0].start = int32_t(int64_t(v.selStart) * v.spp());
    emit v.NewLength(qlonglong(v.selEnd - v.selStart) * 20);
    CheckKickColor();
    if (controls.window) controls.window->setFocus();
}

// The counterpart of on_SetStart_clicked: a cursor near the beginning selects the whole file, and
// one at or before the start moves the start to 0.
void EditorCore::on_SetEnd_clicked() {
    PlaylistItem* item = view_ ? view_->shownItem() : nullptr;
    if (!item || view_->spp() <= 0) return;
    Envelope& v = *view_;
    v.selEnd = v.cursor;
    if (v.cursor < kEnvelopeEdgePoints) {
        v.selStart = 0;
        item->parts[0].start = 0;
        v.selEnd = v.total;
        item->parts[0].end = item->totalSamples;
    } else if (v.selStart >= v.cursor) {
        v.selStart = 0;
        item->parts[0].start = 0;
    }
    v.repaint();
    // Points have a fixed number of samples, so the last one need not meet the file's end. The
    // exact length is taken there, which keeps the final samples in the selection.
    item->parts[0].end = v.selEnd >= v.total ? item->totalSamples : int32_t(int64_t(v.selEnd) * v.spp());
    emit v.NewLength(qlonglong(v.selEnd - v.selStart) * 20);
    CheckKickColor();
}

void EditorCore::on_ZoomIn_pressed() {
    if (view_) view_->Zoom(1);
}

void EditorCore::on_ZoomOut_pressed() {
    if (view_) view_->Zoom(-1);
}

void EditorCore::on_envslider_valueChanged(int v) {
    if (!view_) return;
    view_->windowOffset = v;
    // While the timer runs, further moves change only the offset, so a quick drag is gathered into
    // few repaints.
    if (!view_->repaintTimer.isActive()) view_->repaintTimer.start(20);
}

// Single steps of the scroll bar are used for zooming, up for in and down for out.
void EditorCore::on_envslider_actionTriggered(int action) {
    if (action == QAbstractSlider::SliderSingleStepAdd) on_ZoomIn_pressed();
    else if (action == QAbstractSlider::SliderSingleStepSub) on_ZoomOut_pressed();
}

void EditorCore::NewZoomDisplay(int x, int totalw, int displayw) {
    if (!controls.envslider) return;
    controls.envslider->setPageStep(std::max(1, displayw));
    // The maximum comes before the value, which would otherwise be clamped to the old range. With
    // 1000 in total and 200 shown, the page is 200 and the maximum 800.
    controls.envslider->setMaximum(std::max(1, totalw - displayw));
    controls.envslider->setValue(x);
}

void EditorCore::UpdateBar() {
    if (bar_ && view_) bar_->SetFromView(*view_);
}

// A click during play-back starts it again from the clicked time.
void EditorCore::Envelope_clicked(qlonglong ms) {
    if (view_) view_->setFocus();
    Envelope_NewTime();
    if (playing) emit EditPlay(ms);
}

void EditorCore::Envelope_NewTime() {
    if (!view_) return;
    if (controls.cursorTime) controls.cursorTime->setText(EditTimeText(qint64(view_->cursor) * 20));
    UpdateBar();
    CheckKickColor();
    // While playing, the position comes from play-back itself, so it is not announced back.
    if (!playing) emit EditShow(qint64(view_->cursor) * 20);
}

// Writes the item's regions into its file if they differ from those it holds, and returns false if
// that failed. An unchanged selection costs a probe but no write.
bool EditorCore::StoreParts(const PlaylistItem& item) {
    // The regions the file holds now: nothing to write when they are the item's.
    PlaylistItem held = item;
    // The copied pointers still belong to the item. Clearing them makes the engine allocate its
    // own, which can be freed below without harming the item.
    held.parts = nullptr;
    held.partCount = 0;
    held.levels = nullptr;
    held.levelSize = 0;
    ProbeItem(held);
    bool same = held.partCount == item.partCount;
    for (int k = 0; same && k < item.partCount && item.parts && held.parts; ++k)
        same = item.parts[k].start == held.parts[k].start && item.parts[k].end == held.parts[k].end;
    std::free(held.parts);
    std::free(held.levels);
    if (same) return true;
    // Written into a copy in the work folder and renamed over the file, as every
    // other edit: a full disk or a crash half way leaves the file as it was.
    const QString path = QString::fromLocal8Bit(item.path, int(strnlen(item.path, sizeof item.path)));
    const QString copy = QDir(workFolder_).filePath(QStringLiteral("parts.wav"));
    PlaylistItem target = item;
    SetItemPath(target, copy);
    // The chain stops at the first failure, so the file is replaced only after the copy has been
    // made and its regions rewritten.
    const bool ok = ReplaceFileAtomically(path, copy) && LivelibRewriteParts(&target, 1) == 0 &&
                    ReplaceFileAtomically(copy, path);
    QFile::remove(copy);
    return ok;
}

// A playlist is written as a whole with its items; otherwise the regions go into the audio file
// itself. The first failure ends the loop, so the user sees one message.
void EditorCore::StoreSelection() {
    if (playlist_) {
        if (!playlist_->SetItems(items_.data(), int(items_.size())))
            Warn(tr("Edit failed"), tr("The selection could not be stored in the file (is the disk full?).\n"
                                       "Your file is unchanged."));
        return;
    }
    for (const PlaylistItem& item : items_) {
        if (StoreParts(item)) continue;
        Warn(tr("Edit failed"), tr("The selection could not be stored in the file (is the disk full?).\n"
                                   "Your file is unchanged."));
        return;
    }
}

// A negative length is shown without its sign but not stored; from 0 up the selection is written
// and announced. The empty path sets this signal apart from the one after an edit, which names the
// file.
void EditorCore::Envelope_NewLength(qlonglong ms) {
    if (controls.lengthTime) controls.lengthTime->setText(EditTimeText(ms < 0 ? -ms : ms));
    UpdateBar();
    if (ms >= 0 && !items_.empty()) {
        StoreSelection();
        emit NewPlayFile(QString());
    }
}

void EditorCore::newPlayingSample(int ms) {
    if (!playing || !view_) return;
    view_->ShowPlayPosition(ms);
    // The distance is taken without its sign, so a jump backwards refreshes the labels as well.
    if (std::abs(ms - lastLabelMs) > kLabelStepMs) {
        lastLabelMs = ms;
        Envelope_NewTime();
    }
}

// Brings the editor back to rest when play-back has ended by itself or from outside. Unlike
// on_Stop_pressed it emits no EditStop.
void EditorCore::EditStopped() {
    LockControls(false);
    playing = false;
    fastDirection = 0;
    fastTimer.stop();
    PlaylistItem* item = currentItem();
    if (view_ && item && item->partCount > 0 && item->parts && item->sampleRate >= 50) {
        const int64_t e = item->parts[0].end;
        const int64_t at = int64_t(view_->cursor) * 20 * item->sampleRate / 1000;
        // A play-back that ran to the selection end leaves the cursor on it.
        if (std::abs(e - at) < item->sampleRate / 5) view_->SetCursorMs(int(e * 1000 / item->sampleRate));
    }
    if (view_) view_->Nudge(0);
    if (controls.window) controls.window->setFocus();
}

// Sets the playing state without asking for play-back, which locks the controls and holds back
// EditShow. EditStopped or on_Stop_pressed ends it.
void EditorCore::DisableEditWindow() {
    LockControls(true);
    playing = true;
}

// Returns 1 for a command it handled, 0 for one it does not know, and -1 while a line edit has the
// focus, so that typing does not start or stop play-back.
int EditorCore::KeyCommand(int command, QWidget* focus) {
    if (qobject_cast<QLineEdit*>(focus)) return -1;
    switch (command) {
    case 1: on_Play_pressed(); return 1;
    case 2:
        if (playing) on_Stop_pressed();
        else on_Play_pressed();
        return 1;
    case 4: on_Stop_pressed(); return 1;
    default: return 0;
    }
}
