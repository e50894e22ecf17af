#pragma once

// The destructive editor's core: the loaded items, the four work-file stacks
// (undo, redo, clipboard, render target), the operations as render jobs, the
// level preview and the transport. The editor window sits on it: it hands over
// its view, overview bar, controls and actions and connects the live side.
// Every edited version is rendered into a work file and checked complete before
// it replaces the user's file by a rename; nothing here overwrites that file in
// place.
//
// Threads: GUI thread only; renders run synchronously with user input held back.

#include <functional>
#include <memory>
#include <vector>

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "file_stack.h"
#include "files/render_job.h"

class Envelope;
class SlideBack;
class PlaylistFile;
class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollBar;
class QSlider;
class QWidget;

// "%dh:%02dm:%02ds.%02d", "%dm:%02ds.%02d" or "%ds.%02d" (hundredths).
QString EditTimeText(qint64 ms);
// Probes one item as the player will read it: its regions, levels, rate and
// length are filled in (the caller frees parts and levels). The job's file status.
int ProbeItem(PlaylistItem& item, int32_t* totalSamples = nullptr);

// The widgets of the editor window that the core drives; any may be missing.
struct EditControls {
    QPointer<QAbstractButton> play;
    QPointer<QWidget> controlButtons;
    QPointer<QWidget> fileView;
    QPointer<QWidget> playlistView;
    QPointer<QPushButton> kickBack, kickFwd, previous, next;
    QPointer<QLabel> cursorTime, lengthTime, levelLabel;
    QPointer<QSlider> levelSlider;
    QPointer<QAbstractButton> acceptLevel;
    QPointer<QScrollBar> envslider;
    QPointer<QWidget> window;   // disabled while a render runs; focus target
};

// What the core asks of the window and the live side.
struct EditHooks {
    // Tells the user (title, text); the default is a warning box.
    std::function<void(const QString&, const QString&)> warning;
    // Asks the user (title, text); true = go on. The default is a question box.
    std::function<bool(const QString&, const QString&)> question;
    // The play-back level preview (dB); CLiveLib's player gain.
    std::function<void(int)> previewLevel;
    // After each rendered block: pending events except user input.
    std::function<void()> processEvents;
};

// Why a render did not give a complete file.
enum class RenderOutcome { Done, NothingToRender, TargetNotOpened, WriteFailed, Incomplete };

class EditorCore : public QObject {
    Q_OBJECT
public:
    // workFolder is emptied, then holds the stacks' files.
    EditorCore(const QString& workFolder, Envelope* view, SlideBack* bar, QObject* parent = nullptr);
    ~EditorCore() override;

    EditControls controls;
    EditHooks hooks;
    int fadeCurve = 0;   // "Options/FadeType", 0..2
    bool hasVideo = false;

    // The edit actions; the window adds them to its menus and tool bar.
    QAction acceptLevelAction, fadeInAction, fadeOutAction, cutAction, copyAction, delAction, cropAction,
        insertAction, undoAction, redoAction, revertAction;

    FileStack undoStack, redoStack, clipStack, tempStack;

    // ---- items ----
    // Shows a single sound file or a ".zpl" playlist (the live side's answer to
    // NewPlayFile); index is the playlist item. The same current file keeps its
    // history and gets the cursor back at playStartMs.
    void newfileselected(const QString& path, int index);
    void SelectCurrentItem(int index);
    void ProbeItems();
    void ClearItems();
    std::vector<PlaylistItem>& items() { return items_; }
    PlaylistItem* currentItem();
    int currentIndex() const { return currentIndex_; }
    const QString& currentPath() const { return currentPath_; }
    const QString& currentItemPath() const { return currentItemPath_; }
    const QString& workFolder() const { return workFolder_; }
    // The shown ".zpl", or null; the window rewrites it after playlist changes.
    PlaylistFile* playlist() const { return playlist_.get(); }

    // ---- operations ----
    void on_CopyAction();
    void on_CutAction();
    void on_InsertAction();
    void on_DelAction();
    void on_CropAction();
    void on_FadeInAction();
    void on_FadeOutAction();
    void on_ApplyLevelAction();
    void on_UndoAction();
    void on_RedoAction();
    void on_CancelAction();
    void UpdateUndoActions();
    void ReloadAfterEdit();
    bool InsertClip(bool replaceSelection);
    RenderOutcome renderToFile(RenderJob& job, const QString& target);
    RenderOutcome lastRender() const { return lastRender_; }
    void on_sliderAdjustLevel_valueChanged(int dB);
    // The slider's tool tip and the label for the current level, in the current language.
    void ShowLevelTexts();
    void resetAdjustLevel();
    bool CheckLevelApplied();
    int levelDb() const { return levelDb_; }

    // ---- transport ----
    void on_Play_pressed();
    void on_Play_released();
    void on_PlayStopAction();
    void on_Stop_pressed();
    void on_FFwd_clicked();
    void on_Rew_clicked();
    void myfasttimer();
    void on_KickBack_clicked();
    void on_KickFwd_clicked();
    void on_Previous_clicked();
    void on_Next_clicked();
    void on_SetStart_clicked();
    void on_SetEnd_clicked();
    void on_ZoomIn_pressed();
    void on_ZoomOut_pressed();
    void on_envslider_valueChanged(int v);
    void on_envslider_actionTriggered(int action);
    void NewZoomDisplay(int x, int totalw, int displayw);
    void Envelope_clicked(qlonglong ms);
    void Envelope_NewTime();
    void Envelope_NewLength(qlonglong ms);
    void newPlayingSample(int ms);
    void EditStopped();
    void DisableEditWindow();
    // 1 Play, 2 Play/Pause, 4 Stop; -1 while a line edit has the focus; 0 = not ours.
    int KeyCommand(int command, QWidget* focus);
    void CheckKickColor();
    void LockControls(bool on);

    bool playing = false;
    int fastDirection = 0;
    QTimer fastTimer;
    qint64 playStartMs = 0;
    qint64 lastLabelMs = 0;

signals:
    void NewPlayFile(QString path);
    void EditPlay(qint64 ms);
    void EditStop();
    void EditShow(qint64 ms);

private:
    RenderJob ItemJob() const;   // the current item with its own parts
    void RunEditFrame(RenderJob& job);
    bool FinishEdit();   // render target over the file, history kept
    void Warn(const QString& title, const QString& text);
    void TellRenderFailed(RenderOutcome outcome);
    void UpdateBar();
    void StoreSelection();
    bool StoreParts(const PlaylistItem& item);
    int CurrentBits() const;

    QString workFolder_;
    QPointer<Envelope> view_;   // the window's; may go before the core
    QPointer<SlideBack> bar_;
    std::vector<PlaylistItem> items_;
    std::vector<std::vector<ItemPart>> jobParts_;   // parts of the jobs under way
    std::unique_ptr<PlaylistFile> playlist_;
    int currentIndex_ = 0;
    QString currentPath_;   // the file or playlist shown
    QString currentItemPath_;
    int levelDb_ = 0;
    RenderOutcome lastRender_ = RenderOutcome::Done;
};
