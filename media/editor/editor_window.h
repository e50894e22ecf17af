#pragma once

// The editor window: a file view of the browse folder, the playlist view, the
// waveform view with its transport, and the File, Edit and Publish menus over
// the editor core. One window lives for one opening of the editor: closing it
// emits hideme and the owner deletes it, so history, clipboard and work files
// end with it. Files are chosen through the live panel (NewPlayFile) and come
// back loaded through newfileselected.
//
// Threads: GUI thread only.

#include <functional>

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QRect>
#include <QString>
#include <QUrl>

#include "editor_core.h"
#include "kit/name_request.h"
#include "file_view_model.h"
#include "playlist_model.h"

class CLiveLib;
class Envelope;
class QAction;
class QItemSelection;
class QLabel;
class QKeyEvent;
class QMenu;
class QPushButton;
class QScrollBar;
class QSlider;
class QSplitter;
class QStandardItem;
class QToolButton;
class QTreeView;

// What the window needs of the video subsystem; unset parts leave video out.
struct EditVideoHooks {
    // The preview of the companion video, a child of parent.
    std::function<QWidget*(QWidget* parent)> makePreview;
    // Muxes video (trimmed to startMs..endMs, -1 = uncut) with audio into output.
    std::function<bool(const QString& output, const QString& video, const QString& audio, qint64 startMs,
                       qint64 endMs)>
        mux;
};

// The archive uploads of the Publish menu, filled by the uploads subsystem: an
// entry is offered only while `available` says its server address is set, and
// `open` shows that archive's dialog for the editor's current file.
struct EditArchiveUpload {
    std::function<bool()> available;
    std::function<void(QWidget* editor, const QString& file)> open;
};
struct EditArchiveUploads {
    EditArchiveUpload dira, aft;
};
extern EditArchiveUploads editArchiveUploads;

class Edit : public QDialog {
    Q_OBJECT
public:
    // workFolder empty: the program's "ZenuShared" work folder. It is emptied.
    explicit Edit(QWidget* parent = nullptr, const QString& workFolder = QString(),
                  const EditVideoHooks& video = {});
    ~Edit() override;

    // What the window asks of the user and of the binding; tests replace them.
    struct Hooks {
        // Ok/Cancel question (title, text); true = Ok.
        std::function<bool(const QString&, const QString&)> ask;
        // A failure box (title, text).
        std::function<void(const QString&, const QString&)> critical;
        // The channel count of a render of these items; 0 = cancelled.
        std::function<int(const PlaylistItem*, int)> channels;
        // The import question: (file, record folder, FT allowed) -> (result, path).
        std::function<QPair<int, QString>(const QString&, const QString&, bool)> import;
        // The file dialog of Import; empty = cancelled.
        std::function<QString(const QString& startFolder)> importFile;
    } hooks;
    CLiveLib* liveLib = nullptr;   // channel question of a mixed render

    EditorCore* core() const { return core_; }
    PlaylistModel* playlistModel() const { return playlistModel_; }
    fileview* fileModel() const { return fileModel_; }

    void CreateFileView();
    Q_INVOKABLE void SetBrowsePath(QString path);
    Q_INVOKABLE void ShowUploadFTP(bool on);
    // Shows the archive entries whose server address is set.
    void UpdateArchiveUploads();
    // The main window reaches the editor by these names.
    Q_INVOKABLE int KeyCommand(int command, QKeyEvent* event);
    Q_INVOKABLE QWidget* previewWindow() const { return preview; }
    // The main window calls it by name after a change of language.
    Q_INVOKABLE void Retranslate();
    void SetActionTexts();
    void SetFormTexts();
    QString renderPlaylist(QString name, int codec);
    QString renderVideo(const QString& target);

    QString currentPath;
    QString browseFolder;
    int focusView = -1;   // 1 playlist view, 0 file view, -1 nothing loaded
    bool openNewFilePending = false;
    bool removingRows = false;
    QRect storedGeometry;

    // The form.
    QWidget* controlbuttons;
    QToolButton *DoneEdit, *Browse, *Rename, *createplaylist, *UploadFTP, *Render, *Trashcan, *Import,
        *toolFile, *toolPublish, *toolEdit, *toolApplyLevel;
    QSplitter *Csplitter, *AVsplitter;
    QTreeView* fileView;
    DropList* Playlistview;
    Envelope* env;
    SlideBack* sliderback;
    QScrollBar* envslider;
    QSlider* sliderAdjustLevel;
    QLabel *labelAdjustLevel, *filename, *CursorTime, *LengthTime;
    QPushButton *ZoomOut, *ZoomIn, *SetStart, *KickBack, *KickFwd, *SetEnd, *Previous, *Rew, *Stop, *Play,
        *FFwd, *Next;
    QWidget* preview = nullptr;
    QMenu *fileMenu, *editMenu, *publishMenu;

    // The window's own actions (the edit operations are the core's).
    QAction *setStartAction, *setEndAction, *previousAction, *nextAction, *kickFwdAction, *kickBackAction,
        *ffwdAction, *rewAction, *stopAction, *playStopAction, *zoomInAction, *zoomOutAction, *browseAction,
        *renameAction, *importAction, *saveAction, *createPlaylistAction, *trashcanAction, *doneAction,
        *renderAction, *uploadFTPAction;
    QAction *uploadDIRAAction, *uploadAFTAction;
    QList<QAction*> allActions() const;

signals:
    void EditPlay(qint64 ms);
    void EditShow(qint64 ms);
    void EditStop();
    void NewPlayFile(QString Path);
    void OpenFTP(QString path, int kind);
    void ChooseNewFile();
    void NewPlaylistStart(int row);
    void ChooseName(const QObject* receiver, NameAnswer answer, QString title, QString label, QString comment,
                    QString Name, QString format);
    void hideme();

public slots:
    void newfileselected(QString path, int index);
    void newPlayingSample(int ms);
    void EditStopped();
    void DisableEditWindow();
    void on_fileView_clicked(const QModelIndex& index);
    void on_fileView_doubleClicked(const QModelIndex& index);
    void on_Playlistview_clicked(const QModelIndex& index);
    void on_BrowseAction();
    void on_AddAction();
    void on_UploadDIRAAction();
    void on_UploadAFTAction();
    void on_RenameAction();
    void onfileRenamed(QString name, QString second);
    void fileRenamed(QString folder, QString oldName, QString newName);
    void on_TrashcanAction();
    void on_SaveAction();
    void saveAsname(QString name, QString second);
    void on_RenderAction();
    void newRendername(QString name, QString second);
    void on_CreateplaylistAction();
    void newPlaylistname(QString name, QString second);
    void onNameRenamed(QString name, QString second);
    void on_UploadFTPAction();
    void on_DoneAction();
    void PlaylistselectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void PlayListFileNrUpdated(int n);
    void PlayListItemChanged(QStandardItem* item);
    void PlaylistChanged();
    void filesdropped(QList<QUrl> urls);
    void rowsRemoved(const QModelIndex& parent, int first, int last);
    void rowsInserted(const QModelIndex& parent, int first, int last);
    void toBeRemoved(const QModelIndex& parent, int first, int last);
    void scrollToPath();
    void SaveGeometryAndStop();
    void reloadTheme(int) {}

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape never closes the editor (its close stops play-back and tells the main
    // window); the key belongs to Revert.
    void reject() override {}
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void CreateActions();
    void CreateMenus();
    void AppendRow(const QString& text, const QString& path, int item);
    void UpdatePlaylistWidth();
    void SetFileActions(bool on);
    // After the shown playlist was rewritten: the live side re-reads its play file.
    // A playlist it refused is not that file; it is offered again when the change
    // may have mended it (mayMend), else nothing is asked.
    void PlaylistRewritten(bool mayMend);
    // A playlist save that failed is told, and the editor shows the file as it is.
    bool PlaylistSaved(bool ok, const QString& path);
    bool Ask(const QString& title, const QString& text);
    void Critical(const QString& title, const QString& text);
    int AskChannels();
    bool RenderItems(const QString& path, int codec, int channels);
    // "<name>_<n>" with no file "<name>_<n><extension>" (nor "<name>_<n><companion>").
    QString FreeName(const QString& folder, const QString& name, const QString& extension,
                     const QString& companion = QString());

    EditorCore* core_ = nullptr;
    PlaylistModel* playlistModel_ = nullptr;
    fileview* fileModel_ = nullptr;
    EditVideoHooks video_;
    bool updatingRows_ = false;
};
