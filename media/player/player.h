#pragma once
// The sound-file player window: the containers (watched folders), the sound files
// of the current container and the pinned files; the transport under four play
// modes, the play level and solo, the position display and the key commands. It
// never plays audio itself: it hands files and play/stop requests to the live
// panel through its signals and follows the live panel's reports.
//
// Threads: GUI thread only; newPlayingSample arrives queued from the audio output
// thread.

#include <QCursor>
#include <QDialog>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QString>

class QAction;
class QActionGroup;
class QCheckBox;
class QFileSystemWatcher;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QSplitter;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class QToolButton;
class playerWidgetItem;

// Registers the player's images (":/Plus", ":/EditPlay", ...); a static library's
// resource table is otherwise left out by the linker.
void initPlayerResources();

enum e_playmode : int {
    PlayDoubleClick = 0,
    PlayStop = 1,
    PlayOnHit = 2,
    PlayLoop = 3,
    PlayPause = 4,   // only while the play button acts
};

class Player : public QDialog {
    Q_OBJECT
public:
    explicit Player(QWidget* parent = nullptr);
    ~Player() override;

    // Key routing: -1 let the key through, 0 not mine, 1 consumed.
    int KeyCommand(int command, QKeyEvent* event);
    void MoveBy(const QPoint& delta);
    // The main window calls it by name after a change of language.
    Q_INVOKABLE void Retranslate();

    // Read by the shell and tests.
    QString currentFile() const { return currentFile_; }
    quint64 currentLengthMs() const { return currentLength_; }
    int playMode() const { return playmode_; }
    bool isPlaying() const { return playing_; }
    qint64 playPosition() const { return position_; }
    int sortFlags() const { return sortFlags_; }
    QTableWidget* containerTable() const { return ContainerTable; }
    QTableWidget* fileTable() const { return PlayerTable; }
    QTableWidget* pinnedTable() const { return PinnedTable; }
    QLabel* counter() const { return playcounter; }
    QPushButton* playButton() const { return PlayButton; }
    QPushButton* stopButton() const { return StopButton; }
    QSlider* levelSlider() const { return PlayLevel; }
    QCheckBox* soloBox() const { return SoloButton; }
    QLabel* levelBubble() const { return levelBubble_; }
    QAction* removeContainerAction() const { return actRemoveContainer_; }
    QList<QAction*> sortActions() const;   // by Time, by Size, Reversed
    QList<QAction*> playModeActions() const;
    QAction* addPinnedAction() const { return actAddPinned_; }
    QAction* removePinnedAction() const { return actRemovePinned_; }
    QMenu* rowMenu() const { return rowMenu_; }
    const QCursor& playPointer() const { return playCursor_; }
    const QCursor& stopPointer() const { return stopCursor_; }

    QTableWidgetItem* addContainer(const QString& path);
    QString containerKey(const QString& path);
    void listContainer(const QString& path);
    void refreshContainer();
    void addFileRow(const QFileInfo& file);
    void moveRow(QTableWidget* from, QTableWidget* to);
    QTableWidgetItem* findFileRow(const QString& path);
    bool sortByName();
    void loadContainers();
    void loadPinned();
    void restoreState();
    void saveState();
    void updateCursor(int mode);

signals:
    void hideme();
    void NewPlayFile(QString file);
    void PlayerPlay(long long ms);
    void PlayerStop();

public slots:
    void newfileselected(QString nf, int index = 0);
    void on_AddContainer();
    void on_RemoveContainer();
    void on_ContainerTable_currentItemChanged(QTableWidgetItem* current = nullptr,
                                              QTableWidgetItem* previous = nullptr);
    void on_ContainerTable_itemDoubleClicked(QTableWidgetItem* item);
    void on_dirContentsChanged(const QString& path);
    void selectSortSize(bool on);
    void selectSortTime(bool on);
    void selectSortReversed(bool on);
    void on_AddPinned();
    void on_RemovePinned();
    void on_ItemNameChanged(int column, Qt::SortOrder order);

    void PlayerStarted();
    void PlayerStopped();
    void newPlayingSample(int ms);
    void redrawPlay();
    void PlayCurrent(int mode);
    void on_PlayButton_pressed();
    void on_StopButton_pressed();
    void on_itemPlayerPressed(QTableWidgetItem* item);
    void on_itemPlayerDoublePressed(QTableWidgetItem* item);
    void on_currentPlayerItemChanged(QTableWidgetItem* current, QTableWidgetItem* previous);
    void selectPlayMode(QAction* sel);
    void on_PlayLevel_valueChanged(int value);
    void on_SoloButton_stateChanged(int state);
    void closeWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void buildForm();
    void setupActions();
    void setupMenus();
    void setColourAction(QAction* action);
    QStringList listing(const QString& folder, QFileInfoList* files) const;
    QFileInfoList readFolder(const QString& folder) const;
    void dropContainerRow(int row);
    void removeContainerRowsChanged();
    void showPinned();
    void toggle();
    void rewind() { newPlayingSample(-1); }
    void buttonFace(bool fromSignal);
    void showPosition();
    void levelChanged();
    // The slider's tool tip carries its level, also after a silent restore or a language change.
    void showLevelTip();
    void showLevelBubble(QSlider* slider, QLabel* label, double level);
    void stepSelection(int delta);
    playerWidgetItem* rowItem(QTableWidget* table, int row) const;
    // A row for a listed file; none when the file is gone or pinned.
    playerWidgetItem* makeFileRow(const QFileInfo& file) const;
    void appendRows(QTableWidget* table, const QList<playerWidgetItem*>& rows);
    QTableWidget* tableOf(QTableWidgetItem* item) const;

    // form
    QSplitter* splitterV = nullptr;
    QSplitter* splitterH = nullptr;
    QFrame* framePinned = nullptr;
    QFrame* frameControls = nullptr;
    QToolButton* toolAddContainer = nullptr;
    QToolButton* toolRemoveContainer = nullptr;
    QLabel* labelFavorite = nullptr;
    QTableWidget* ContainerTable = nullptr;
    QToolButton* toolSort = nullptr;
    QToolButton* toolPlay = nullptr;
    QTableWidget* PlayerTable = nullptr;
    QToolButton* toolAddPinned = nullptr;
    QToolButton* toolRemovePinned = nullptr;
    QLabel* labelPinned = nullptr;
    QTableWidget* PinnedTable = nullptr;
    QFrame* modesFrame = nullptr;
    QCheckBox* SoloButton = nullptr;
    QCheckBox* MonitorButton = nullptr;
    QSlider* PlayLevel = nullptr;
    QLabel* playcounter = nullptr;
    QPushButton* StopButton = nullptr;
    QPushButton* PlayButton = nullptr;

    // actions and menus
    QAction* actAddContainer_ = nullptr;
    QAction* actRemoveContainer_ = nullptr;
    QAction* actAddPinned_ = nullptr;
    QAction* actRemovePinned_ = nullptr;
    QAction* actSortTime_ = nullptr;
    QAction* actSortSize_ = nullptr;
    QAction* actSortReversed_ = nullptr;
    QActionGroup* playModeGroup_ = nullptr;
    QList<QAction*> playModeActions_;
    QActionGroup* colourGroup_ = nullptr;
    QList<QAction*> colourActions_;
    QAction* actHeading_ = nullptr;
    QAction* actAlias_ = nullptr;
    QAction* actShortkey_ = nullptr;
    QMenu* sortMenu_ = nullptr;
    QMenu* playMenu_ = nullptr;
    QMenu* rowMenu_ = nullptr;

    QFileSystemWatcher* watcher_ = nullptr;
    QLabel* levelBubble_ = nullptr;
    QTimer* bubbleTimer_ = nullptr;
    QCursor playCursor_, stopCursor_;

    QString currentFile_;
    quint64 currentLength_ = 0;
    QString requestedFile_;   // the file last handed to the live panel
    QString containerKey_;
    int sortFlags_ = 0;
    int playmode_ = 0;
    bool playing_ = false;
    qint64 position_ = -1;
    QRect storedRect_;
};
