/*
 * Runs the audio editor's dialog: a file list, a playlist, the envelope with its transport and
 * level controls, and the menus above them. Editing itself goes to core_, which works on widgets
 * lent to it; this class handles files, playlists, import, rename, delete and rendering. A chosen
 * file is announced with NewPlayFile, and newfileselected is the entry that loads a path into the
 * core and refills the lists. The playlist rows and core_->items() must agree in number and order;
 * updatingRows_ and removingRows keep the model's signals from being taken for user edits while
 * that is restored.
 */
#include "editor_window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QStyle>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "binding/clivelib.h"
#include "binding/dialogs/dialog_services.h"
#include "envelope.h"
#include "kit/globals.h"
#include "media/import/import_file.h"
#include "livelib.h"
#include "kit/platform/xplatform.h"
#include "media/playlist_file.h"

namespace {

// The file list's name column, wide enough to tell a file from its copy.
constexpr int kNameColumnWidth = 200;

constexpr int kScrollDelayMs = 1000;   // the file model fills its rows in the background

// appSettings may be null, so reads of it in this class need a fallback; here the caller's text
// serves for that case and for a key that was never stored.
QString SettingText(const char* key, const QString& fallback) {
    return appSettings ? appSettings->value(key, fallback).toString() : fallback;
}

// Goes by the ending alone and ignores case, so "A.ZPL" counts and the file need not exist;
// newfileselected tests for the file itself.
bool IsPlaylist(const QString& path) { return path.endsWith(QLatin1String(".zpl"), Qt::CaseInsensitive); }

// Compressed files such as .mp3 do not pass, so newfileselected clears the editor for them; they
// come in through on_AddAction, which offers them for import.
bool IsSound(const QString& path) {
    return path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".bwf"), Qt::CaseInsensitive);
}

// The longest path a playlist item holds; a longer one would be stored empty
// and the playlist could not be read back.
bool PathFitsItem(const QString& path) { return path.toLocal8Bit().size() < kItemPathSize; }

// A file the player can play: the engine's probe reads its audio.
bool IsPlayable(const QString& path) {
    // The length test comes first because an item cannot hold a longer path; a folder or a missing
    // file is turned away before the engine is asked.
    if (!PathFitsItem(path) || !QFileInfo(path).isFile()) return false;
    PlaylistItem item{};
    SetItemPath(item, path);
    int32_t total = 0;
    // A probe that returns 0 is not enough: without samples there is nothing to play, and
    // renderVideo divides by the sample rate.
    const bool ok = ProbeItem(item, &total) == 0 && total > 0 && item.sampleRate > 0;
    // The probe may have put allocated arrays into this throwaway item, so they are freed whether
    // or not it succeeded; free accepts null.
    std::free(item.parts);
    std::free(item.levels);
    return ok;
}

// The items of one render: copies of the paths and parts; what the engine
// allocates into them is freed here.
struct JobCopy {
    std::vector<PlaylistItem> items;
    std::vector<std::vector<ItemPart>> parts;
    explicit JobCopy(const std::vector<PlaylistItem>& from) {
        // First pass: the path and the parts are copied and the rest of each item starts at zero,
        // so no levels pointer is shared with the editor's own items. A null parts pointer or a
        // negative count gives an empty list.
        for (const PlaylistItem& src : from) {
            PlaylistItem item{};
            std::memcpy(item.path, src.path, sizeof item.path);
            items.push_back(item);
            parts.emplace_back(src.parts, src.parts + std::max(0, src.parts ? src.partCount : 0));
        }
        // The pointers are taken in a second pass, once both vectors have stopped growing, so that
        // no later push can move what they refer to.
        for (size_t i = 0; i < items.size(); ++i) {
            items[i].partCount = int32_t(parts[i].size());
            items[i].parts = parts[i].empty() ? nullptr : parts[i].data();
        }
    }
    ~JobCopy() {
        for (size_t i = 0; i < items.size(); ++i) {
            // A parts pointer that still equals the vector's storage belongs to the vector and
            // must not be freed. One that differs was put there by the engine and is released with
            // free, as the levels are.
            if (items[i].parts && (parts[i].empty() || items[i].parts != parts[i].data()))
                std::free(items[i].parts);
            std::free(items[i].levels);
        }
    }
};

// Releases the two arrays an item owns. Items are plain structs copied by value, so just one of
// the copies may be freed; nulling the pointers makes a second call on the same item do nothing.
void FreeItem(PlaylistItem& item) {
    std::free(item.parts);
    std::free(item.levels);
    item.parts = nullptr;
    item.levels = nullptr;
}

}   // namespace

// The editor shares the player's transport images; both live in this static library.
// Outside any namespace: the macro declares the resource functions where it stands.
static void initEditorResources() {
    // Resources in a static library are not registered by themselves, since the linker drops an
    // initializer nobody refers to. These calls must run before BuildForm loads its icons.
    Q_INIT_RESOURCE(editor);
    Q_INIT_RESOURCE(player);
}
// One set of upload hooks shared by the whole program. An entry left empty keeps its menu item
// hidden, see UpdateArchiveUploads.
EditArchiveUploads editArchiveUploads;

// The order follows from what each step uses: resources before the icons in BuildForm, the form
// before core_, which takes env and sliderback, core_ before CreateActions, which connects to it,
// and the actions before the menus and texts. Splitter states are restored once the panes exist.
Edit::Edit(QWidget* parent, const QString& workFolder, const EditVideoHooks& video)
    : QDialog(parent), video_(video) {
    initEditorResources();
    BuildForm();
    setWindowFlags(windowFlags() | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    sliderAdjustLevel->setStyleSheet(
        QString(
            "QSlider::groove:vertical { border-image:url(theme:SliderGroove); }QSlider::handle:vertical { "
            "border: 0; height: %1px; image:url(theme:SliderKnob); }")
            .arg(36));
    // Null until the first show when never stored: then placed over the main window.
    if (appSettings && appSettings->contains("Geometry/Editor"))
        storedGeometry = appSettings->value("Geometry/Editor").toRect();
    // A work folder given by the caller wins; an empty one falls back to a standard location.
    // renderVideo later keeps its intermediate sound in the core's work folder.
    const QString work =
        workFolder.isEmpty() ? xplatformInstance.standardPath(2, QStringLiteral("ZenuShared")) : workFolder;
    core_ = new EditorCore(work, env, sliderback, this);
    core_->fadeCurve = appSettings ? appSettings->value("Options/FadeType", 0).toInt() : 0;
    // Lends the core plain pointers to widgets that this dialog goes on owning. The core therefore
    // has to be gone before the widgets are, which the destructor sees to.
    EditControls& c = core_->controls;
    c.play = Play;
    c.controlButtons = controlbuttons;
    c.fileView = fileView;
    c.playlistView = Playlistview;
    c.kickBack = KickBack;
    c.kickFwd = KickFwd;
    c.previous = Previous;
    c.next = Next;
    c.cursorTime = CursorTime;
    c.lengthTime = LengthTime;
    c.levelLabel = labelAdjustLevel;
    c.levelSlider = sliderAdjustLevel;
    c.acceptLevel = toolApplyLevel;
    c.envslider = envslider;
    c.window = this;
    // The core's requests are passed on signal to signal. SaveGeometryAndStop can thus cut off the
    // receivers of this dialog's EditShow without touching the core's own signal.
    connect(core_, &EditorCore::EditPlay, this, &Edit::EditPlay);
    connect(core_, &EditorCore::EditShow, this, &Edit::EditShow);
    connect(core_, &EditorCore::EditStop, this, &Edit::EditStop);
    connect(core_, &EditorCore::NewPlayFile, this, &Edit::NewPlayFile);

    CreateActions();
    CreateMenus();

    currentPath = QStringLiteral(".");
    playlistModel_ = new PlaylistModel;
    CreateFileView();
    fileView->setColumnHidden(1, true);
    fileView->setColumnHidden(2, true);

    // setModel creates the view's selection model, so it must come before the selectionChanged
    // connection below; setting another model later would leave that connection on the old one.
    Playlistview->setModel(playlistModel_);
    connect(playlistModel_, &QAbstractItemModel::rowsRemoved, this, &Edit::rowsRemoved);
    connect(playlistModel_, &QStandardItemModel::itemChanged, this, &Edit::PlayListItemChanged);
    connect(Playlistview, &DropList::filesdropped, this, &Edit::filesdropped);
    connect(Playlistview->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Edit::PlaylistselectionChanged);
    // These hang on the views and not on the file model, so they survive CreateFileView putting in
    // a new model; the model's own signals are connected again there.
    connect(fileView, &QTreeView::clicked, this, &Edit::on_fileView_clicked);
    connect(fileView, &QTreeView::doubleClicked, this, &Edit::on_fileView_doubleClicked);
    connect(Playlistview, &QListView::clicked, this, &Edit::on_Playlistview_clicked);

    connect(labelAdjustLevel, &QLabel::linkActivated, core_, &EditorCore::resetAdjustLevel);
    connect(sliderAdjustLevel, &QSlider::valueChanged, core_, &EditorCore::on_sliderAdjustLevel_valueChanged);
    connect(envslider, &QScrollBar::valueChanged, core_, &EditorCore::on_envslider_valueChanged);
    connect(envslider, &QScrollBar::actionTriggered, core_, &EditorCore::on_envslider_actionTriggered);
    connect(Play, &QPushButton::released, core_, &EditorCore::on_Play_released);

    if (!appSettings || !Csplitter->restoreState(appSettings->value("Geometry/CSplitter").toByteArray())) {
        // Never arranged: the file list as wide as its name and date columns, so that
        // neither needs a sideways scroll bar.
        const QFontMetrics fm = fileView->fontMetrics();
        // The header's hint may be narrower than the rows under it. A date with two digits for
        // day, month, hour and minute stands for a long row, with two average characters as
        // margin.
        const int date = std::max(fileView->header()->sectionSizeHint(3),
                                  fm.horizontalAdvance(QLocale().toString(
                                      QDateTime(QDate(2026, 12, 31), QTime(23, 59)), QLocale::ShortFormat)) +
                                      2 * fm.averageCharWidth());
        const int list = kNameColumnWidth + date +
                         fileView->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                         2 * fileView->frameWidth() + 2;
        // The last pane gets what is left of the 915 pixels but no less than a list: with list =
        // 280 the sizes are 280, 280 and 355; with list = 330 the remaining 255 is raised to 330.
        Csplitter->setSizes({list, list, std::max(list, 915 - 2 * list)});
    }
    // Without a factory, or when it returns null, there is no picture pane, so later uses of
    // preview test it. It is inserted before the splitter state is restored because the state
    // describes the panes present.
    preview = video_.makePreview ? video_.makePreview(this) : nullptr;
    if (preview) {
        AVsplitter->insertWidget(0, preview);
        preview->hide();
    }
    const QByteArray av =
        appSettings ? appSettings->value("Geometry/AVSplitter").toByteArray() : QByteArray();
    // The two sizes are for picture and envelope; while the picture is hidden the envelope takes
    // the whole height.
    if (av.isEmpty() || !AVsplitter->restoreState(av)) AVsplitter->setSizes({200, 100});
    SetFormTexts();
    SetActionTexts();
    // No file is loaded yet, so the actions that need one start disabled; newfileselected turns
    // them on.
    SetFileActions(false);
}

Edit::~Edit() {
    // Stored as the plain numbers CreateFileView reads back, and read while the view still has the
    // model whose column the number names.
    if (appSettings && fileView->header()) {
        appSettings->setValue("Editor/sortColumn", fileView->header()->sortIndicatorSection());
        appSettings->setValue("Editor/sortOrder", int(fileView->header()->sortIndicatorOrder()));
    }
    delete core_;   // before the view it draws into
    core_ = nullptr;
    // The view is detached first so that it never holds a deleted model. Neither model has a
    // parent that would delete it, hence the explicit deletes.
    fileView->setModel(nullptr);
    delete fileModel_;
    Playlistview->setModel(nullptr);
    delete playlistModel_;
}

// ---- form ----

void Edit::BuildForm() {
    // Creates widgets and layouts and connects no signals. core_ does not exist yet while this
    // runs, so nothing in here may use it.
    setObjectName("Edit");
    resize(915, 516);
    setCursor(Qt::ArrowCursor);
    setSizeGripEnabled(true);
    setWindowTitle("ZENU EDIT");
    auto* top = new QVBoxLayout(this);
    top->setObjectName("verticalLayout_2");
    top->setSpacing(3);
    top->setContentsMargins(9, 3, 9, 3);

    controlbuttons = new QFrame(this);
    controlbuttons->setObjectName("controlbuttons");
    auto* bar = new QHBoxLayout(controlbuttons);
    bar->setObjectName("horizontalLayout");
    bar->setSpacing(12);
    // The texts: the buttons' actions, SetFormTexts for the menu buttons.
    auto tool = [&](const char* name) {
        auto* b = new QToolButton(controlbuttons);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    // The padding keeps a button's text clear of the arrow drawn for its menu.
    const QString menuStyle = QStringLiteral("QToolButton {\n    padding-right: 10px;\n}\n");
    DoneEdit = tool("DoneEdit");
    Browse = tool("Browse");
    Rename = tool("Rename");
    createplaylist = tool("createplaylist");
    UploadFTP = tool("UploadFTP");
    Render = tool("Render");
    Trashcan = tool("Trashcan");
    Trashcan->setAccessibleName("delete");
    Trashcan->setAccessibleDescription("delete");
    Import = tool("Import");
    toolFile = tool("toolFile");
    toolFile->setPopupMode(QToolButton::InstantPopup);
    toolFile->setStyleSheet(menuStyle);
    bar->addStretch(1);
    toolPublish = tool("toolPublish");
    toolPublish->setPopupMode(QToolButton::InstantPopup);
    toolPublish->setStyleSheet(menuStyle);
    toolEdit = tool("toolEdit");
    toolEdit->setPopupMode(QToolButton::InstantPopup);
    toolEdit->setStyleSheet(menuStyle);
    toolEdit->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolEdit->setAutoRaise(false);
    top->addWidget(controlbuttons);

    Csplitter = new QSplitter(Qt::Horizontal, this);
    Csplitter->setObjectName("Csplitter");
    Csplitter->setHandleWidth(10);
    Csplitter->setChildrenCollapsible(false);
    Csplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    top->addWidget(Csplitter, 1);

    // A widget created with the splitter as its parent becomes a pane in order of creation: files
    // 0, playlist 1, the editing side 2. The sizes in the constructor and the stretch factors
    // below count on that order.
    fileView = new QTreeView(Csplitter);
    fileView->setObjectName("fileView");
    fileView->setMinimumWidth(100);
    fileView->setAutoScroll(true);
    fileView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    fileView->setDragEnabled(true);
    fileView->setDragDropMode(QAbstractItemView::DragDrop);
    // Copy is the default action here and move in the playlist: a file dragged out stays in its
    // folder, while a dragged playlist row changes its place.
    fileView->setDefaultDropAction(Qt::CopyAction);
    fileView->setDropIndicatorShown(false);
    fileView->setSelectionMode(QAbstractItemView::SingleSelection);
    fileView->setIndentation(2);
    fileView->setSortingEnabled(true);
    fileView->setAnimated(true);
    fileView->setAccessibleName("file list");
    fileView->setAccessibleDescription("file list");

    Playlistview = new DropList(Csplitter);
    Playlistview->setObjectName("Playlistview");
    Playlistview->setMinimumWidth(100);
    Playlistview->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    Playlistview->setDragEnabled(true);
    Playlistview->setDragDropOverwriteMode(false);
    Playlistview->setDragDropMode(QAbstractItemView::DragDrop);
    Playlistview->setDefaultDropAction(Qt::MoveAction);
    Playlistview->setAlternatingRowColors(false);
    Playlistview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Playlistview->setSelectionBehavior(QAbstractItemView::SelectRows);
    Playlistview->setMovement(QListView::Snap);
    Playlistview->setResizeMode(QListView::Adjust);
    Playlistview->setSelectionRectVisible(true);
    Playlistview->setAccessibleName("file list");
    Playlistview->setAccessibleDescription("file list");
    Playlistview->hide();

    auto* right = new QWidget(Csplitter);
    right->setObjectName("layoutWidget");
    auto* grid = new QGridLayout(right);
    grid->setObjectName("gridLayout_2");
    grid->setContentsMargins(0, 0, 0, 0);
    // On a resize the editing side gets three shares and each list one: of 100 extra pixels about
    // 60, 20 and 20 while all three panes are shown.
    for (int i = 0; i < 3; ++i) Csplitter->setStretchFactor(i, i == 2 ? 3 : 1);

    AVsplitter = new QSplitter(Qt::Vertical, right);
    AVsplitter->setObjectName("AVsplitter");
    AVsplitter->setHandleWidth(10);
    AVsplitter->setChildrenCollapsible(false);
    env = new Envelope(AVsplitter);
    env->setObjectName("env");
    env->setMinimumHeight(120);
    grid->addWidget(AVsplitter, 0, 0);

    auto* levelFrame = new QFrame(right);
    levelFrame->setObjectName("frameAdjustLevel");
    levelFrame->setFrameShape(QFrame::StyledPanel);
    levelFrame->setMidLineWidth(2);
    levelFrame->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    auto* levelLayout = new QVBoxLayout(levelFrame);
    levelLayout->setObjectName("verticalLayout_6");
    levelLayout->setSpacing(2);
    levelLayout->setContentsMargins(4, 4, 4, 4);
    levelLayout->addStretch(1);
    toolApplyLevel = new QToolButton(levelFrame);
    toolApplyLevel->setObjectName("toolApplyLevel");
    levelLayout->addWidget(toolApplyLevel, 0, Qt::AlignHCenter);
    sliderAdjustLevel = new QSlider(Qt::Vertical, levelFrame);
    sliderAdjustLevel->setObjectName("sliderAdjustLevel");
    sliderAdjustLevel->setMinimumSize(44, 198);
    // Whole decibels, up to 20 either way, with 0 as no change; the core's slot gets the number as
    // it stands.
    sliderAdjustLevel->setRange(-20, 20);
    sliderAdjustLevel->setPageStep(1);
    sliderAdjustLevel->setValue(0);
    sliderAdjustLevel->setTickInterval(4);
    levelLayout->addWidget(sliderAdjustLevel, 0, Qt::AlignHCenter);
    labelAdjustLevel = new QLabel(levelFrame);
    labelAdjustLevel->setObjectName("labelAdjustLevel");
    labelAdjustLevel->setAlignment(Qt::AlignCenter);
    labelAdjustLevel->setWordWrap(true);
    // The word is a link so that a click on it raises linkActivated, which the constructor
    // connects to resetAdjustLevel.
    labelAdjustLevel->setText("<a href=\"level=0\">Level</a><br>0 dB");
    levelLayout->addWidget(labelAdjustLevel);
    grid->addWidget(levelFrame, 0, 1);

    const QString buttonStyle = QStringLiteral(
        "QPushButton { background: transparent; }"
        "QPushButton:enabled { border-image: url(:/pushbuttongray) 6 6 6 6 stretch; border-width: 6px; "
        "color: "
        "white; font-weight: bold; }"
        "QPushButton:disabled { border-image: url(:/pushbuttonoffgray) 6 6 6 6 stretch; border-width: 6px; "
        "color: rgba(255, 255, 255, 128); }"
        "QPushButton:checked { border-image: url(:/pushbuttonsel) 6 6 6 6 stretch; border-width: 6px; }"
        "QPushButton:pressed { border-image: url(:/pushbuttonselh) 6 6 6 6 stretch; border-width: 6px; }");
    auto button = [&](QWidget* parent, const char* name, const char* accessible, const char* image) {
        auto* b = new QPushButton(parent);
        b->setObjectName(name);
        b->setMinimumSize(40, 40);
        b->setFlat(true);
        // A push button in a dialog is auto-default unless told otherwise, and the Enter key could
        // then press a transport button by accident.
        b->setAutoDefault(false);
        b->setAccessibleName(accessible);
        b->setAccessibleDescription(accessible);
        b->setIcon(QIcon(image));
        return b;
    };
    auto* sliderframe = new QFrame(right);
    sliderframe->setObjectName("sliderframe");
    sliderframe->setStyleSheet(buttonStyle);
    auto* sl = new QHBoxLayout(sliderframe);
    sl->setObjectName("horizontalLayout_4");
    sl->setSpacing(0);
    sl->setContentsMargins(0, 3, 0, 3);
    ZoomOut = button(sliderframe, "ZoomOut", "zoom less", ":/EditZoomOut");
    sliderback = new SlideBack(sliderframe);
    sliderback->setObjectName("sliderback");
    auto* sb = new QHBoxLayout(sliderback);
    sb->setObjectName("horizontalLayout_2");
    sb->setSpacing(0);
    sb->setContentsMargins(0, 0, 0, 0);
    envslider = new QScrollBar(Qt::Horizontal, sliderback);
    envslider->setObjectName("envslider");
    envslider->setInvertedAppearance(false);
    envslider->setMinimumHeight(40);
    // The scroll bar lies on top of sliderback and fills it, so its track is transparent: what
    // sliderback paints, such as the progress RenderItems sets, shows through.
    envslider->setStyleSheet(
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }"
        "QScrollBar:horizontal { height: 15px; margin: 0px; background: rgba(0, 0, 0, 0); }"
        "QScrollBar::handle:horizontal { border: 1px solid gray; background: qlineargradient(x1:0, y1:0, "
        "x2:0, "
        "y2:1, stop:0 rgba(192, 192, 192, 0), stop:1 rgba(128, 128, 128, 128)); }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0px; }");
    sb->addWidget(envslider);
    ZoomIn = button(sliderframe, "ZoomIn", "zoom more", ":/EditZoomIn");
    sl->addWidget(ZoomOut);
    sl->addWidget(sliderback, 1);
    sl->addWidget(ZoomIn);
    grid->addWidget(sliderframe, 1, 0);

    auto* counterframe = new QFrame(right);
    counterframe->setObjectName("counterframe");
    auto* cl = new QHBoxLayout(counterframe);
    cl->setObjectName("horizontalLayout_3");
    cl->setContentsMargins(0, 3, 0, 3);
    filename = new QLabel("TextLabel", counterframe);
    filename->setObjectName("filename");
    CursorTime = new QLabel("22m:23s.75", counterframe);
    CursorTime->setObjectName("CursorTime");
    CursorTime->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LengthTime = new QLabel("1h:22m:23s.75", counterframe);
    LengthTime->setObjectName("LengthTime");
    LengthTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cl->addWidget(filename, 2);
    cl->addWidget(CursorTime, 1);
    cl->addWidget(LengthTime, 1);
    grid->addWidget(counterframe, 2, 0);

    auto* transportframe = new QFrame(right);
    transportframe->setObjectName("transportframe");
    // The added selector picks a button by its autoRepeatDelay property reading 200. KickBack and
    // KickFwd get that value below, so the number there is also a style key: changing it loses
    // them the green image.
    transportframe->setStyleSheet(
        buttonStyle + QStringLiteral("QPushButton[autoRepeatDelay=\"200\"]:enabled { border-image: "
                                     "url(:/pushbuttongreen) 6 6 6 6 stretch; }"));
    auto* tl = new QGridLayout(transportframe);
    tl->setObjectName("gridLayout");
    tl->setSpacing(8);
    tl->setContentsMargins(0, 3, 0, 3);
    SetStart = button(transportframe, "SetStart", "set start", ":/EditSetStart");
    KickBack = button(transportframe, "KickBack", "kick back", ":/EditKickBack");
    KickFwd = button(transportframe, "KickFwd", "kick forward", ":/EditKickFwd");
    SetEnd = button(transportframe, "SetEnd", "set end", ":/EditSetEnd");
    Previous = button(transportframe, "Previous", "previous", ":/EditPrevious");
    Rew = button(transportframe, "Rew", "rewind", ":/EditRew");
    Stop = button(transportframe, "Stop", "stop", ":/EditStop");
    Play = button(transportframe, "Play", "play", ":/EditPlay");
    Play->setCheckable(true);
    FFwd = button(transportframe, "FFwd", "fast forward", ":/EditFFwd");
    Next = button(transportframe, "Next", "next", ":/EditNext");
    KickBack->setAutoRepeatDelay(200);
    KickFwd->setAutoRepeatDelay(200);
    tl->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 0, 0);
    tl->addWidget(SetStart, 0, 1);
    tl->addWidget(KickBack, 0, 3);
    tl->addWidget(KickFwd, 0, 4);
    tl->addWidget(SetEnd, 0, 6);
    tl->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 0, 7);
    tl->addWidget(Previous, 1, 1);
    tl->addWidget(Rew, 1, 2);
    tl->addWidget(Stop, 1, 3);
    tl->addWidget(Play, 1, 4);
    tl->addWidget(FFwd, 1, 5);
    tl->addWidget(Next, 1, 6);
    grid->addWidget(transportframe, 3, 0);

    // Each call places its second widget right after its first, so the chain has to be given in
    // sequence: a new widget needs both its neighbours named.
    QWidget::setTabOrder(Play, Stop);
    QWidget::setTabOrder(Stop, fileView);
    QWidget::setTabOrder(fileView, Playlistview);
    QWidget::setTabOrder(Playlistview, ZoomOut);
    QWidget::setTabOrder(ZoomOut, ZoomIn);
}

// The core's actions are members of core_, hence the addresses: the returned pointers are good for
// as long as the core lives, and the call needs CreateActions to have run.
QList<QAction*> Edit::allActions() const {
    QList<QAction*> out = {setStartAction, setEndAction,         previousAction, nextAction,   kickFwdAction,
                           kickBackAction, ffwdAction,           rewAction,      stopAction,   playStopAction,
                           zoomInAction,   zoomOutAction,        browseAction,   renameAction, importAction,
                           saveAction,     createPlaylistAction, trashcanAction, doneAction,   renderAction,
                           uploadFTPAction};
    EditorCore* c = core_;
    out << &c->acceptLevelAction << &c->fadeInAction << &c->fadeOutAction << &c->cutAction << &c->copyAction
        << &c->insertAction << &c->delAction << &c->cropAction << &c->undoAction << &c->redoAction
        << &c->revertAction;
    return out;
}

void Edit::CreateActions() {
    // Makes a button work by click and by key. Triggering the action does not click the button, so
    // the slot is connected to both signals and runs once for either.
    auto transport = [&](QPushButton* button, const QKeySequence& key, auto slot) {
        auto* a = new QAction(this);
        a->setShortcut(key);
        a->setToolTip(key.toString(QKeySequence::NativeText));
        button->addAction(a);
        button->setToolTip(key.toString(QKeySequence::NativeText));
        connect(a, &QAction::triggered, core_, slot);
        connect(button, &QPushButton::clicked, core_, slot);
        return a;
    };
    setStartAction = transport(SetStart, QKeySequence(Qt::Key_Home), &EditorCore::on_SetStart_clicked);
    setEndAction = transport(SetEnd, QKeySequence(Qt::Key_End), &EditorCore::on_SetEnd_clicked);
    previousAction = transport(Previous, QKeySequence(Qt::Key_BracketLeft), &EditorCore::on_Previous_clicked);
    nextAction = transport(Next, QKeySequence(Qt::Key_BracketRight), &EditorCore::on_Next_clicked);
    kickFwdAction = transport(KickFwd, QKeySequence(Qt::Key_Right), &EditorCore::on_KickFwd_clicked);
    kickBackAction = transport(KickBack, QKeySequence(Qt::Key_Left), &EditorCore::on_KickBack_clicked);
    ffwdAction = transport(FFwd, QKeySequence(Qt::Key_F), &EditorCore::on_FFwd_clicked);
    rewAction = transport(Rew, QKeySequence(Qt::Key_R), &EditorCore::on_Rew_clicked);
    // Stop and Play act on press: the button's own signals, not the action's.
    stopAction = new QAction(this);
    stopAction->setShortcut(QKeySequence(Qt::SHIFT + Qt::Key_Space));
    Stop->addAction(stopAction);
    Stop->setToolTip(stopAction->shortcut().toString(QKeySequence::NativeText));
    connect(stopAction, &QAction::triggered, core_, &EditorCore::on_Stop_pressed);
    connect(Stop, &QPushButton::pressed, core_, &EditorCore::on_Stop_pressed);
    playStopAction = new QAction(this);
    playStopAction->setShortcut(QKeySequence(Qt::Key_Space));
    Play->addAction(playStopAction);
    Play->setToolTip(playStopAction->shortcut().toString(QKeySequence::NativeText));
    connect(playStopAction, &QAction::triggered, core_, &EditorCore::on_PlayStopAction);
    // Play needs both ends of a mouse press: the press is connected here and the release in the
    // constructor. The space bar has no such pair and goes to a slot of its own.
    connect(Play, &QPushButton::pressed, core_, &EditorCore::on_Play_pressed);
    zoomInAction = transport(ZoomIn, QKeySequence::ZoomIn, &EditorCore::on_ZoomIn_pressed);
    zoomOutAction = transport(ZoomOut, QKeySequence::ZoomOut, &EditorCore::on_ZoomOut_pressed);
    // Window context lets the keys work wherever the focus is in this dialog, not just on the
    // button that carries the action.
    for (QAction* a :
         {setStartAction, setEndAction, previousAction, nextAction, kickFwdAction, kickBackAction, ffwdAction,
          rewAction, stopAction, playStopAction, zoomInAction, zoomOutAction})
        a->setShortcutContext(Qt::WindowShortcut);

    // setDefaultAction makes the button show the action's text, so SetActionTexts reaches both at
    // once. Actions made with nullptr have no button and appear in the menus.
    auto plain = [&](QToolButton* button, void (Edit::*slot)()) {
        auto* a = new QAction(this);
        if (button) button->setDefaultAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    browseAction = plain(Browse, &Edit::on_BrowseAction);
    renameAction = plain(Rename, &Edit::on_RenameAction);
    importAction = plain(Import, &Edit::on_AddAction);
    saveAction = plain(nullptr, &Edit::on_SaveAction);
    createPlaylistAction = plain(createplaylist, &Edit::on_CreateplaylistAction);
    trashcanAction = plain(Trashcan, &Edit::on_TrashcanAction);
    doneAction = plain(DoneEdit, &Edit::on_DoneAction);
    renderAction = plain(Render, &Edit::on_RenderAction);
    uploadFTPAction = plain(UploadFTP, &Edit::on_UploadFTPAction);
    uploadDIRAAction = plain(nullptr, &Edit::on_UploadDIRAAction);
    uploadAFTAction = plain(nullptr, &Edit::on_UploadAFTAction);
    toolApplyLevel->setDefaultAction(&core_->acceptLevelAction);
    core_->acceptLevelAction.setToolTip("[---]");

    EditorCore* c = core_;
    c->fadeInAction.setShortcut(QKeySequence(Qt::Key_F1));
    c->fadeInAction.setToolTip("x[/]..");
    c->fadeOutAction.setShortcut(QKeySequence(Qt::Key_F4));
    c->fadeOutAction.setToolTip("..[\\]x");
    c->cutAction.setShortcut(QKeySequence::Cut);
    c->cutAction.setToolTip("..[x].. -> C");
    c->copyAction.setShortcut(QKeySequence::Copy);
    c->copyAction.setToolTip("[..] -> C");
    c->insertAction.setShortcut(QKeySequence::Paste);
    c->insertAction.setToolTip("..|C..");
    c->delAction.setShortcut(QKeySequence::Delete);
    c->delAction.setToolTip("..[x]..");
    c->cropAction.setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Delete));
    c->cropAction.setToolTip("x[..]x");
    c->undoAction.setShortcut(QKeySequence::Undo);
    c->redoAction.setShortcut(QKeySequence::Redo);
    c->revertAction.setShortcut(QKeySequence::Cancel);
    for (QAction* a : {&c->fadeInAction, &c->fadeOutAction, &c->cutAction, &c->copyAction, &c->insertAction,
                       &c->delAction, &c->cropAction, &c->undoAction, &c->redoAction, &c->revertAction}) {
        // Some platforms leave shortcuts out of popup menus; this asks for them to be shown.
        a->setShortcutVisibleInContextMenu(true);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);   // shortcuts work while the menus are closed
    }
}

void Edit::CreateMenus() {
    EditorCore* c = core_;
    fileMenu = new QMenu(this);
    fileMenu->setToolTipsVisible(true);
    fileMenu->addAction(browseAction);
    fileMenu->addAction(importAction);
    fileMenu->addSeparator();
    fileMenu->addAction(saveAction);
    fileMenu->addSeparator();
    fileMenu->addAction(createPlaylistAction);
    fileMenu->addSeparator();
    fileMenu->addAction(renameAction);
    fileMenu->addAction(trashcanAction);
    toolFile->setMenu(fileMenu);

    editMenu = new QMenu(this);
    editMenu->setToolTipsVisible(true);
    editMenu->addAction(&c->undoAction);
    editMenu->addAction(&c->redoAction);
    editMenu->addSeparator();
    for (QAction* a : {&c->cropAction, &c->delAction, &c->cutAction, &c->copyAction, &c->insertAction})
        editMenu->addAction(a);
    editMenu->addSeparator();
    editMenu->addAction(&c->fadeInAction);
    editMenu->addAction(&c->fadeOutAction);
    editMenu->addSeparator();
    editMenu->addAction(&c->revertAction);
    toolEdit->setMenu(editMenu);

    publishMenu = new QMenu(this);
    publishMenu->setToolTipsVisible(true);
    publishMenu->addAction(uploadFTPAction);
    publishMenu->addAction(uploadDIRAAction);
    publishMenu->addAction(uploadAFTAction);
    // Whether an upload is available can change while the dialog is open, so the entries are
    // checked again whenever the menu is about to open.
    connect(publishMenu, &QMenu::aboutToShow, this, &Edit::UpdateArchiveUploads);
    publishMenu->addSeparator();
    publishMenu->addAction(renderAction);
    publishMenu->addSeparator();
    toolPublish->setMenu(publishMenu);

    uploadFTPAction->setVisible(false);
    UpdateArchiveUploads();
    // The menus offer these actions, so the buttons stay hidden. They are still needed:
    // on_RenameAction, on_CreateplaylistAction and on_RenderAction pass the button's text along
    // with ChooseName.
    for (QToolButton* b : {Browse, Rename, Import, createplaylist, Trashcan, UploadFTP, Render}) b->hide();
}

void Edit::SetActionTexts() {
    fileMenu->setTitle(tr("File"));
    editMenu->setTitle(tr("Edit"));
    publishMenu->setTitle(tr("Publish"));
    browseAction->setText(tr("Open ..."));
    renameAction->setText(tr("Rename"));
    importAction->setText(tr("Import"));
    saveAction->setText(tr("Save as.."));
    createPlaylistAction->setText(tr("Create playlist"));
    trashcanAction->setText(tr("Delete file"));
    doneAction->setText(tr("Done"));
    renderAction->setText(tr("Render"));
    uploadFTPAction->setText(tr("FTP"));
    uploadDIRAAction->setText(tr("DIRA"));
    uploadAFTAction->setText(tr("AFT"));
    core_->acceptLevelAction.setText(tr("Accept"));
    core_->fadeInAction.setText(tr("Fade In"));
    core_->fadeOutAction.setText(tr("Fade Out"));
    core_->cutAction.setText(tr("Cut"));
    core_->copyAction.setText(tr("Copy"));
    core_->insertAction.setText(tr("Insert"));
    core_->delAction.setText(tr("Delete"));
    core_->cropAction.setText(tr("Crop"));
    core_->revertAction.setText(tr("Revert"));
    // Undo and redo get no text above; this call leaves them to the core, so core_ must exist by
    // now.
    core_->UpdateUndoActions();
}

void Edit::SetFormTexts() {
    // The other tool buttons show their actions' texts.
    toolFile->setText(tr("File"));
    toolPublish->setText(tr("Publish"));
    toolEdit->setText(tr("Edit"));
    sliderAdjustLevel->setToolTip(tr("Adjust level in dB"));
    core_->revertAction.setToolTip(tr("to original file"));
}

// tr() gives the text for the language in force when it is called and the widgets keep that
// string, so a change of language needs all of them set again.
void Edit::Retranslate() {
    SetFormTexts();
    SetActionTexts();
    // Once shown, the level's tool tip and label carry the current value.
    if (isVisible()) core_->ShowLevelTexts();
}

void Edit::ShowUploadFTP(bool on) { uploadFTPAction->setVisible(on); }

void Edit::UpdateArchiveUploads() {
    // Both functions must be set: `available` tells whether to offer the upload now and `open`
    // carries it out. The test for a set `available` has to stand before its call.
    auto offered = [](const EditArchiveUpload& u) { return u.open && u.available && u.available(); };
    uploadDIRAAction->setVisible(offered(editArchiveUploads.dira));
    uploadAFTAction->setVisible(offered(editArchiveUploads.aft));
}

void Edit::SetFileActions(bool on) {
    // Open, Import and Done need no loaded file and are left out. Create playlist is missing too
    // because newfileselected switches it by kind of file.
    for (QAction* a : {renderAction, renameAction, saveAction, uploadFTPAction, uploadDIRAAction,
                       uploadAFTAction, trashcanAction})
        a->setEnabled(on);
}

bool Edit::Ask(const QString& title, const QString& text) {
    // A hook, when set, answers in place of the message box. In the box anything but Ok counts as
    // no, closing it included.
    if (hooks.ask) return hooks.ask(title, text);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel, this);
    prepareMessageBox(&box);
    return box.exec() == QMessageBox::Ok;
}

void Edit::Critical(const QString& title, const QString& text) {
    if (hooks.critical) {
        hooks.critical(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Cancel, this);
    prepareMessageBox(&box);
    box.exec();
}

// ---- life ----

void Edit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    SetActionTexts();
    // A QRect made from two points includes both, so the size passed on is 801 by 581: 800 - 0 + 1
    // and 600 - 20 + 1.
    if (storedGeometry.isNull())
        storedGeometry = FirstPlace(this, QRect(QPoint(0, 20), QPoint(800, 600)).size(), QSizeF(0.6, 0.75));
    restoreGeometryOnScreen(this, storedGeometry);
    // Drops a request left over from before; otherwise the next row to appear in the file list
    // would be opened.
    openNewFilePending = false;
    sliderAdjustLevel->setValue(0);
    // setValue emits nothing when the slider already stands at 0, so the slot is called directly
    // to bring the core in line in that case too.
    core_->on_sliderAdjustLevel_valueChanged(0);
}

void Edit::SaveGeometryAndStop() {
    // A maximized window stores nothing, the splitters included, so the last normal arrangement
    // stays in the settings.
    if (!isMaximized() && appSettings) {
        storedGeometry = geometry();
        appSettings->setValue("Geometry/Editor", storedGeometry);
        appSettings->setValue("Geometry/CSplitter", Csplitter->saveState());
        appSettings->setValue("Geometry/AVSplitter", AVsplitter->saveState());
    }
    if (core_->playing) core_->on_Stop_pressed();
    // The -1 goes out before the disconnect, which removes the receivers of this dialog's
    // EditShow; the other way round none of them would get it.
    emit EditShow(-1);
    disconnect(this, &Edit::EditShow, nullptr, nullptr);
}

void Edit::closeEvent(QCloseEvent* event) {
    SaveGeometryAndStop();
    // Closing a visible window becomes a request to hide it: the event is refused and hideme is
    // emitted, so the dialog and its loaded file live on. A window that is already hidden does
    // accept the close.
    if (isVisible()) {
        event->ignore();
        emit hideme();
        return;
    }
    event->accept();
}

void Edit::on_DoneAction() {
    SaveGeometryAndStop();
    emit hideme();
}

void Edit::on_UploadFTPAction() {
    // A level set on the slider but not accepted is not in the file yet, so uploading, saving and
    // rendering ask CheckLevelApplied first and stop when it returns false.
    if (core_->CheckLevelApplied()) emit OpenFTP(currentPath, 0);
}

void Edit::on_UploadDIRAAction() {
    // The hook is tested again because the action's visibility is only as fresh as the last
    // opening of the menu.
    if (core_->CheckLevelApplied() && editArchiveUploads.dira.open)
        editArchiveUploads.dira.open(this, currentPath);
}

void Edit::on_UploadAFTAction() {
    if (core_->CheckLevelApplied() && editArchiveUploads.aft.open)
        editArchiveUploads.aft.open(this, currentPath);
}

// ---- file view and loading ----

void Edit::CreateFileView() {
    // Replaces the file model instead of reusing it. The view gets the new model before the old
    // one is deleted, so it never points at a dead one; sorting, widths, hidden columns and the
    // model's signals have to be set up again each time.
    auto* model = new fileview;
    model->setRootPath(":/");
    fileView->setModel(model);
    // Without stored values the list is sorted by column 3, the date, and 1 stands for descending,
    // so the newest file is on top.
    const int column = appSettings ? appSettings->value("Editor/sortColumn", 3).toInt() : 3;
    const int order = appSettings ? appSettings->value("Editor/sortOrder", 1).toInt() : 1;
    fileView->sortByColumn(column, order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    // A new model resets the header: the name column gets its width again each time.
    fileView->setColumnWidth(0, kNameColumnWidth);
    fileView->setColumnHidden(1, true);
    fileView->setColumnHidden(2, true);
    delete fileModel_;
    fileModel_ = model;
    connect(model, &QFileSystemModel::fileRenamed, this, &Edit::fileRenamed);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &Edit::toBeRemoved);
    connect(model, &QAbstractItemModel::rowsInserted, this, &Edit::rowsInserted);
}

// Shows a folder, or the folder of a file with that file selected. The suffix decides, not the
// disk: "/m/take.wav" gives the folder "/m" and the row of take.wav, while "/m/songs" is shown as
// a folder. An empty path stands for the user's music folder.
void Edit::SetBrowsePath(QString path) {
    if (path.isEmpty()) path = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    const QFileInfo info(path);
    if (!info.suffix().isEmpty()) {
        browseFolder = info.absolutePath();
        if (fileModel_) {
            CreateFileView();
            fileView->setRootIndex(fileModel_->setRootPath(browseFolder));
            const QModelIndex row = fileModel_->index(info.absoluteFilePath());
            fileView->setCurrentIndex(row);
            fileView->scrollTo(row);
        }
        if (currentPath != path) newfileselected(path, 0);
        return;
    }
    browseFolder = path;
    if (fileModel_) {
        CreateFileView();
        fileView->setRootIndex(fileModel_->setRootPath(browseFolder));
    }
    // When the folder's path does not occur in currentPath, currentPath becomes the folder itself
    // and no row is selected. Otherwise the current file is selected again, since the new model
    // knows nothing of the old selection.
    if (!currentPath.contains(browseFolder)) {
        currentPath = path;
    } else if (fileModel_) {
        const QModelIndex row = fileModel_->index(currentPath);
        fileView->setCurrentIndex(row);
        fileView->scrollTo(row);
    }
}

void Edit::scrollToPath() {
    // Runs a while after loading, when the file may have been renamed, deleted or replaced by
    // another; currentPath is therefore read now and tested, not handed over by the timer.
    if (!fileModel_ || !QFileInfo::exists(currentPath)) return;
    fileView->scrollTo(fileModel_->index(currentPath), QAbstractItemView::EnsureVisible);
}

// Opens what saveAsname or newPlaylistname has just written, once the list shows it. The flag is
// cleared at the first insertion, and before the signal, so rows inserted while NewPlayFile is
// being handled open nothing more.
void Edit::rowsInserted(const QModelIndex& parent, int first, int) {
    const QString path = fileModel_ ? fileModel_->filePath(fileModel_->index(first, 0, parent)) : QString();
    const bool pending = openNewFilePending;
    openNewFilePending = false;
    if (pending) emit NewPlayFile(path);
}

void Edit::toBeRemoved(const QModelIndex& parent, int first, int last) {
    // This runs before the rows go, while their paths can still be read from the model. If the
    // loaded file is among them an empty path is sent out, and one match is enough.
    for (int r = first; fileModel_ && r <= last; ++r) {
        if (fileModel_->filePath(fileModel_->index(r, 0, parent)) == currentPath) {
            emit NewPlayFile(QString());
            break;
        }
    }
    fileView->setFocus();
}

// `item` is the index in core_->items() that the row stands for, or -1 when there is none yet;
// PlaylistChanged matches rows by it. Taking away the row's drop flag makes drops land between
// rows and not on one.
void Edit::AppendRow(const QString& text, const QString& path, int item) {
    auto* row = new QStandardItem(text);
    row->setData(path, kPathRole);
    row->setData(item, kItemRole);
    row->setFlags(row->flags() & ~Qt::ItemIsDropEnabled);
    // The old value is saved and put back, so a caller that already holds the flag keeps it;
    // itemChanged and rowsRemoved are ignored meanwhile.
    const bool was = updatingRows_;
    updatingRows_ = true;
    playlistModel_->appendRow(row);
    updatingRows_ = was;
}

void Edit::UpdatePlaylistWidth() {
    // Allows a quarter more than the widest text: a hint of 160 pixels gives a limit of 200.
    Playlistview->setMaximumWidth(Playlistview->sizeHintForColumn(0) * 5 / 4);
}

void Edit::newPlayingSample(int ms) { core_->newPlayingSample(ms); }
void Edit::EditStopped() { core_->EditStopped(); }
void Edit::DisableEditWindow() { core_->DisableEditWindow(); }

int Edit::KeyCommand(int command, QKeyEvent*) { return core_->KeyCommand(command, focusWidget()); }

// Loads a path into the core and shows what it holds. Playlists and sound files have a branch
// each; a missing file, another type or one that yields no items ends in the cleared state further
// down. `index` is passed on to the core.
void Edit::newfileselected(QString path, int index) {
    core_->resetAdjustLevel();
    core_->hasVideo = false;
    // Must be set before SetBrowsePath, which compares the path with currentPath and would start a
    // second load from within this one if they differed.
    currentPath = path;
    const QFileInfo info(path);
    if (browseFolder.isEmpty() || (info.exists() && info.absolutePath() != browseFolder)) SetBrowsePath(path);
    // Emptying the list for another file is no edit: with the flag up rowsRemoved returns at once
    // and cannot write an emptied playlist to disk.
    removingRows = true;
    playlistModel_->clear();
    removingRows = false;
    const bool exists = info.exists() && info.isFile();
    bool loaded = false;
    if (exists && IsPlaylist(path)) {
        createPlaylistAction->setVisible(false);
        createPlaylistAction->setEnabled(false);
        filename->setText(info.completeBaseName());
        Playlistview->show();
        // The core loads first because the rows are made from its items. Row i carries the number
        // i, which PlaylistChanged later relies on to find the item again.
        core_->newfileselected(path, index);
        loaded = !core_->items().empty();
        if (loaded) {
            for (size_t i = 0; i < core_->items().size(); ++i) {
                const PlaylistItem& item = core_->items()[i];
                const QString file = ItemPath(item);
                const QString name = ItemDisplayName(item);
                AppendRow(name.isEmpty() ? QFileInfo(file).fileName() : name, file, int(i));
            }
        } else {
            Playlistview->hide();
        }
        UpdatePlaylistWidth();
    } else if (exists && IsSound(path)) {
        createPlaylistAction->setVisible(true);
        createPlaylistAction->setEnabled(true);
        filename->setText(info.completeBaseName());
        Playlistview->hide();
        // Set first: the edit actions stay disabled for a file with video.
        core_->hasVideo = QFileInfo::exists(VideoCompanionPath(path));
        core_->newfileselected(path, index);
        loaded = !core_->items().empty();
    }
    QApplication::processEvents();
    if (loaded) {
        SetFileActions(true);
        if (fileModel_) fileView->setCurrentIndex(fileModel_->index(info.absoluteFilePath()));
        QTimer::singleShot(kScrollDelayMs, this, &Edit::scrollToPath);
        // focusView records which list Rename and Delete act on: 0 the files, 1 the playlist, -1
        // neither. A playlist of more than one item moves it to 1 below.
        focusView = 0;
    } else {
        // An empty path makes the core drop what it held. hasVideo is reset before that call for
        // the same reason it is set before the one above.
        core_->hasVideo = false;
        core_->newfileselected(QString(), 0);
        createPlaylistAction->setVisible(true);
        createPlaylistAction->setEnabled(false);
        SetFileActions(false);
        filename->clear();
        Playlistview->hide();
        fileView->setCurrentIndex(QModelIndex());
        focusView = -1;
    }
    core_->UpdateUndoActions();
    core_->playing = false;
    core_->CheckKickColor();
    const int count = int(core_->items().size());
    if (count > 1) {
        QApplication::processEvents();
        // The index is limited to the last row: 5 in a playlist of 3 items selects row 2.
        // Selecting a row runs PlaylistselectionChanged, which needs `playing` to be false by now
        // to hand the row to the core.
        Playlistview->setCurrentIndex(playlistModel_->index(std::min(core_->currentIndex(), count - 1), 0));
        focusView = 1;
    }
    if (preview) preview->setVisible(core_->hasVideo);
}

void Edit::on_fileView_clicked(const QModelIndex& index) {
    focusView = 0;
    // A click cancels a pending automatic open, as the user has now chosen a file. During playback
    // it does no more than that and move the selection, while a double click opens the file in
    // either state.
    openNewFilePending = false;
    if (!core_->playing && fileModel_) emit NewPlayFile(fileModel_->filePath(index));
}

void Edit::on_fileView_doubleClicked(const QModelIndex& index) {
    focusView = 0;
    if (fileModel_) emit NewPlayFile(fileModel_->filePath(index));
}

void Edit::on_Playlistview_clicked(const QModelIndex&) { focusView = 1; }

void Edit::on_BrowseAction() { emit ChooseNewFile(); }

void Edit::on_AddAction() {
    const QString start =
        SettingText("Options/MusicDir", QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
    QString file;
    // With a hook no file dialog is shown. The folder is remembered for the next import only when
    // the dialog was used.
    if (hooks.importFile) {
        file = hooks.importFile(start);
    } else {
        QFileDialog dialog(this, tr("Import file"), start,
                           tr("All supported files (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;Audio files (*.wav "
                              "*.mp2 *.mp3 *.mus *.bwf);;Playlist (*.zpl)"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        file = dialog.selectedFiles().first();
        if (appSettings) appSettings->setValue("Options/MusicDir", dialog.directory().absolutePath());
    }
    if (file.isEmpty()) return;
    const bool ft = appSettings ? appSettings->value("Options/FT", false).toBool() : false;
    // The pair holds the import's result and the path of what it brought in; 1 is the result that
    // leads to opening the file.
    QPair<int, QString> answer;
    if (hooks.import) {
        answer = hooks.import(file, browseFolder, ft);
    } else {
        ImportFile dialog(this);
        const int result = dialog.AskImport(file, browseFolder, ft);
        answer = {result, dialog.resultPath()};
    }
    // An import that brought nothing in hands back the outside file itself: it is
    // not to be edited destructively.
    if (answer.first == 1 && !answer.second.isEmpty() &&
        QFileInfo(answer.second).absoluteFilePath() != QFileInfo(file).absoluteFilePath())
        emit NewPlayFile(answer.second);
}

// ---- playlists ----

void Edit::PlaylistselectionChanged(const QItemSelection&, const QItemSelection&) {
    // Ignored while playing, when the selection merely follows, and while the code itself changes
    // rows. Several selected rows name no single start, and a row beyond the items is one that
    // PlaylistChanged has not taken in yet.
    if (core_->playing || updatingRows_) return;
    const QModelIndexList rows = Playlistview->selectionModel()->selectedRows();
    if (rows.size() != 1) return;
    const int row = rows.first().row();
    if (row >= int(core_->items().size())) return;
    core_->SelectCurrentItem(row);
    emit NewPlaylistStart(row);
}

void Edit::PlayListFileNrUpdated(int n) {
    // An index outside the items is dropped. During playback moving the selection here starts
    // nothing, because PlaylistselectionChanged returns early.
    if (n >= 0 && n < int(core_->items().size())) Playlistview->setCurrentIndex(playlistModel_->index(n, 0));
}

// An edited row text becomes the item's display name and is saved at once. Position and path must
// both fit the item; otherwise the row is out of step with the items and the name would go to the
// wrong one.
void Edit::PlayListItemChanged(QStandardItem* item) {
    if (updatingRows_ || !item) return;
    const int r = item->row();
    std::vector<PlaylistItem>& items = core_->items();
    if (r < 0 || r >= int(items.size()) || item->data(kPathRole).toString() != ItemPath(items[size_t(r)]))
        return;
    // Cut to 255 characters here and in PlaylistChanged alike, so that both store the same name.
    SetItemDisplayName(items[size_t(r)], item->text().left(255));
    if (core_->playlist())
        PlaylistSaved(core_->playlist()->SetItems(items.data(), int(items.size())), currentPath);
    PlaylistRewritten(false);
}

void Edit::onNameRenamed(QString name, QString) {
    if (name.isEmpty()) return;
    QStandardItem* row = playlistModel_->itemFromIndex(Playlistview->currentIndex());
    // setText raises itemChanged, and PlayListItemChanged then stores and saves the name, so
    // nothing more is needed here.
    if (row) row->setText(name);
}

void Edit::PlaylistChanged() {
    // Rebuilds the items from the rows, saves them and selects one. Example: with items A, B, C
    // and B's row deleted, the rows still carry 0 and 2; A and C are taken over, B is freed and
    // the rows are renumbered 0 and 1.
    if (!core_->playlist()) return;
    std::vector<PlaylistItem>& items = core_->items();
    const int rows = playlistModel_->rowCount();
    env->SetItems(nullptr, 0, 0);   // the view must not keep the old array
    std::vector<PlaylistItem> old = std::move(items);
    std::vector<PlaylistItem> fresh(size_t(std::max(0, rows)));
    std::vector<bool> taken(old.size(), false), probe(fresh.size(), false);
    for (int r = 0; r < rows; ++r) {
        QStandardItem* row = playlistModel_->item(r);
        bool ok = false;
        const int id = row->data(kItemRole).toInt(&ok);
        // Rows are matched by the item they were made from: two rows of the same
        // name keep their own play regions.
        if (ok && id >= 0 && id < int(old.size()) && !taken[size_t(id)] &&
            ItemPath(old[size_t(id)]) == row->data(kPathRole).toString()) {
            // A plain copy that hands on the ownership of parts and levels. `taken` keeps a second
            // row with the same number from sharing them, which gets a new item instead, and keeps
            // the loop below from freeing them.
            fresh[size_t(r)] = old[size_t(id)];
            taken[size_t(id)] = true;
        } else {
            PlaylistItem item{};
            SetItemPath(item, row->data(kPathRole).toString());
            SetItemDisplayName(item, row->text().left(255));
            fresh[size_t(r)] = item;
            probe[size_t(r)] = true;
        }
    }
    for (size_t i = 0; i < old.size(); ++i)
        if (!taken[i]) FreeItem(old[i]);
    items = std::move(fresh);
    updatingRows_ = true;
    // setData raises itemChanged, and the flag stops PlayListItemChanged from reacting to every
    // row. The numbers are renewed because the next call matches them against the array just
    // built.
    for (int r = 0; r < rows; ++r) playlistModel_->item(r)->setData(r, kItemRole);
    updatingRows_ = false;
    for (size_t i = 0; i < items.size(); ++i) {
        // Items taken over keep the parts they have; a probe is for the new ones. The job points
        // into `items` itself, so the array must be in its final place before this loop.
        if (!probe[i]) continue;
        RenderJob job{};
        job.mode = RenderProbe;
        job.firstItem = -1;
        job.startMs = -1;
        job.itemCount = 1;
        job.items = &items[i];
        LivelibProbeRenderJob(&job);
    }
    PlaylistSaved(core_->playlist()->SetItems(items.data(), int(items.size())), currentPath);
    // Rows may have gone from the end, so the index is limited to the last item; with no items
    // left there is nothing to select.
    if (!items.empty()) core_->SelectCurrentItem(std::min(core_->currentIndex(), int(items.size()) - 1));
}

// Announces that the playlist on disk has changed. If the player holds this very file, or there is
// no live side to ask, an empty path goes out. If it holds another, the current path is sent when
// mayMend is true, and nothing after a mere change of name.
void Edit::PlaylistRewritten(bool mayMend) {
    const bool played = !liveLib || QFileInfo(liveLib->playFilePath).absoluteFilePath() ==
                                        QFileInfo(currentPath).absoluteFilePath();
    if (played) emit NewPlayFile(QString());
    else if (mayMend) emit NewPlayFile(currentPath);
}

bool Edit::PlaylistSaved(bool ok, const QString& path) {
    if (ok) return true;
    Critical(tr("Save error"), tr("The playlist %1 could not be saved.\nThe file on disk is unchanged.")
                                   .arg(QFileInfo(path).fileName()));
    // The rows shown were changed already: show the playlist as it is on disk, once
    // the model's signal that got here has returned.
    if (IsPlaylist(currentPath) &&
        QFileInfo(path).absoluteFilePath() == QFileInfo(currentPath).absoluteFilePath())
        QTimer::singleShot(0, this, [this, shown = currentPath] {
            // Another file may have been opened by the time this runs, and a reload would throw
            // the user back to the old one.
            if (currentPath == shown) newfileselected(shown, core_->currentIndex());
        });
    return false;
}

void Edit::rowsRemoved(const QModelIndex&, int, int) {
    // With a flag up the code itself is changing rows, and on_TrashcanAction or newfileselected
    // completes the work. What gets past is a row removed by the view, such as by a drag that
    // moves it.
    if (removingRows || updatingRows_) return;
    PlaylistChanged();
    PlaylistRewritten(true);
    const int count = int(core_->items().size());
    // The index may lie past the end of the shortened list. With no items left it becomes -1 and
    // the selection is cleared.
    int current = core_->currentIndex();
    if (current >= count) current = count - 1;
    Playlistview->setCurrentIndex(current < 0 ? QModelIndex() : playlistModel_->index(current, 0));
}

void Edit::filesdropped(QList<QUrl> urls) {
    if (!playlistModel_ || !core_->playlist()) return;
    // A name already in the list gets a number in front: with "a.wav" present the next one becomes
    // "1_a.wav" and the one after that "2_a.wav".
    auto unique = [this](QString text) {
        if (playlistModel_->FindText(text) < 0) return text;
        for (int i = 1;; ++i) {
            const QString candidate = QString::number(i) + "_" + text;
            if (playlistModel_->FindText(candidate) < 0) return candidate;
        }
    };
    // Only what the player can play goes in: one unplayable row would make the
    // live side refuse the whole playlist.
    QStringList refused;
    bool anyAdded = false;
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        bool added = false;
        if (IsPlaylist(path)) {
            PlaylistFile dropped;
            // A dropped playlist is unpacked into its items. One that cannot be played is refused
            // without losing the others, and a playlist that yields no items is itself listed as
            // refused.
            const int n = dropped.Load(path, false);
            for (int i = 0; i < n; ++i) {
                const PlaylistItem& item = dropped.items()[i];
                if (!IsPlayable(ItemPath(item))) {
                    refused << ItemPath(item);
                    continue;
                }
                const QString name = ItemDisplayName(item);
                AppendRow(unique(name.isEmpty() ? QFileInfo(ItemPath(item)).fileName() : name),
                          ItemPath(item), -1);
                added = true;
            }
            if (n <= 0) refused << path;
        } else if (IsPlayable(path)) {
            // The -1 tells PlaylistChanged that no item exists yet, so it builds one from the path
            // and probes it.
            AppendRow(unique(QFileInfo(path).fileName()), path, -1);
            added = true;
        } else {
            refused << path;
        }
        // Done after each dropped file, so that its rows have items and numbers before the next
        // file adds more.
        if (added) PlaylistChanged();
        anyAdded = anyAdded || added;
    }
    UpdatePlaylistWidth();
    if (!refused.isEmpty())
        Critical(tr("File error"),
                 tr("These files cannot be played or their path is too long (%1 bytes at most) "
                    "and were not added:\n%2")
                     .arg(kItemPathSize - 1)
                     .arg(refused.join(QLatin1Char('\n'))));
    PlaylistRewritten(anyAdded);
}

void Edit::on_CreateplaylistAction() {
    if (IsPlaylist(currentPath)) return;
    const QString base = QFileInfo(currentPath).completeBaseName();
    // The name is asked for by whoever handles ChooseName. The answer comes back later through the
    // lambda, and newPlaylistname does nothing with an empty one.
    emit ChooseName(
        this, [this](const QString& a, const QString& b) { newPlaylistname(a, b); }, createplaylist->text(),
        tr("Name"), tr("Create a new playlist starting with ") + base, base, QString());
}

QString Edit::FreeName(const QString& folder, const QString& name, const QString& extension,
                       const QString& companion) {
    // Counts up from 0 until a number is free for both endings: with "take_0.wav" and "take_1.mp4"
    // present and ".mp4" as companion, "take" gives "take_2". The result has no folder or ending.
    // The name can still be taken before it is used, so the code that writes the file tests again.
    for (int i = 0;; ++i) {
        const QString candidate = QString::asprintf("%s_%d", name.toUtf8().constData(), i);
        if (!QFileInfo::exists(folder + "/" + candidate + extension) &&
            (companion.isEmpty() || !QFileInfo::exists(folder + "/" + candidate + companion)))
            return candidate;
    }
}

void Edit::newPlaylistname(QString name, QString) {
    if (name.isEmpty()) return;
    QString path = browseFolder + "/" + name + ".zpl";
    if (QFileInfo::exists(path)) {
        const QString candidate = FreeName(browseFolder, name, ".zpl");
        if (!Ask(tr("File exists"), tr("Use ") + candidate + tr(".zpl instead ?"))) return;
        path = browseFolder + "/" + candidate + ".zpl";
    }
    std::vector<PlaylistItem> items;
    if (fileModel_) {
        // All paths are checked before anything is created, so one that is too long leaves no
        // half-made playlist behind. PathFitsItem demands less than kItemPathSize, hence the 1
        // taken off in the message.
        QStringList tooLong;
        for (const QModelIndex& index : fileView->selectionModel()->selectedRows(0))
            if (!PathFitsItem(fileModel_->filePath(index))) tooLong << fileModel_->filePath(index);
        if (!tooLong.isEmpty()) {
            Critical(tr("File error"), tr("A playlist item's path holds %1 bytes at most:\n%2")
                                           .arg(kItemPathSize - 1)
                                           .arg(tooLong.join(QLatin1Char('\n'))));
            return;
        }
        for (const QModelIndex& index : fileView->selectionModel()->selectedRows(0)) {
            PlaylistItem item{};
            SetItemPath(item, fileModel_->filePath(index));
            SetItemDisplayName(item, fileModel_->fileName(index));
            items.push_back(item);
        }
    }
    {
        // Creating the empty file reserves the name. The block ends here so that the file is
        // closed again before SaveAs writes to it.
        QFile file(path);
        // A new file only: one that appeared under the name since it was chosen stays.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            PlaylistSaved(false, path);
            return;
        }
    }
    if (!items.empty()) {
        // One probe covers the whole array and works on the items themselves, so what it finds is
        // saved with them. With no file selected the playlist is made empty and there is nothing
        // to probe.
        RenderJob job{};
        job.mode = RenderProbe;
        job.firstItem = -1;
        job.startMs = -1;
        job.itemCount = int32_t(items.size());
        job.items = items.data();
        LivelibProbeRenderJob(&job);
    }
    // Changed before SaveAs because PlaylistSaved compares the two paths: after a failure it loads
    // this one again, and since the file has been removed by then, the editor is cleared.
    currentPath = path;
    PlaylistFile playlist;
    // Asks rowsInserted to open the playlist when its row appears in the file list; an empty one
    // is not opened this way.
    if (!items.empty()) openNewFilePending = true;
    if (!PlaylistSaved(playlist.SaveAs(path, items.data(), int(items.size())), path)) {
        // The name was free: nothing of the new playlist stays.
        openNewFilePending = false;
        QFile::remove(path);
    }
    // The items were made for this method alone, so what the probe allocated is released after
    // success and failure alike.
    for (PlaylistItem& item : items) FreeItem(item);
}

// ---- file operations ----

void Edit::on_RenameAction() {
    // For a playlist item the shown name changes and its file stays as it is; for a file the name
    // on disk changes. The ending is left out of the suggestion because onfileRenamed puts it
    // back.
    if (focusView == 1) {
        const QModelIndex row = Playlistview->currentIndex();
        emit ChooseName(
            this, [this](const QString& a, const QString& b) { onNameRenamed(a, b); }, Rename->text(),
            tr("New Name"), tr("Rename the playlist item"), row.data().toString(), QString());
    } else if (focusView == 0) {
        emit ChooseName(
            this, [this](const QString& a, const QString& b) { onfileRenamed(a, b); }, Rename->text(),
            tr("New Name"), tr("Rename the file"), QFileInfo(currentPath).completeBaseName(), QString());
    }
}

void Edit::onfileRenamed(QString name, QString) {
    if (name.isEmpty()) return;
    const QFileInfo cur(currentPath);
    // Just the last suffix is kept, which fits the name offered by on_RenameAction: "take.1.wav"
    // is offered as "take.1", and the answer "mix" gives "mix.wav".
    const QString target = cur.absolutePath() + "/" + name + "." + cur.suffix();
    if (QFileInfo(target).absoluteFilePath() == cur.absoluteFilePath()) return;
    // A rename that failed (the name is taken) changes nothing else: playlists
    // and the companion would otherwise point at the other file.
    if (!QFile::rename(currentPath, target)) return;
    // The rename went past the file model, which therefore sends no fileRenamed signal, so the
    // follow-up is called by hand.
    fileRenamed(QFileInfo(target).absolutePath(), cur.fileName(), QFileInfo(target).fileName());
}

// Follow-up to a rename already done on disk, in the file list or by onfileRenamed. For a .wav the
// playlists in its folder are adjusted and its video is renamed; then the file is opened under its
// new name if it was the loaded one.
void Edit::fileRenamed(QString folder, QString oldName, QString newName) {
    const QString oldPath = folder + "/" + oldName;
    const QString newPath = folder + "/" + newName;
    if (oldName.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
        const QDir dir = QFileInfo(oldPath).absoluteDir();
        for (const QFileInfo& zpl : dir.entryInfoList({"*.zpl", "*.ZPL", "*.Zpl"}, QDir::Files)) {
            PlaylistFile playlist;
            playlist.Load(zpl.absoluteFilePath(), true);
            // Playlists for which RenameFile returns false are not written, so their files stay
            // untouched.
            if (playlist.RenameFile(oldPath, newPath)) PlaylistSaved(playlist.Save(), zpl.absoluteFilePath());
        }
        // The companion follows whichever file was renamed, so it stays paired.
        const QString oldVideo = VideoCompanionPath(oldPath), newVideo = VideoCompanionPath(newPath);
        // A video that already has the new name is not overwritten; the old one then keeps its
        // name.
        if (QFileInfo::exists(oldVideo) && !QFileInfo::exists(newVideo)) QFile::rename(oldVideo, newVideo);
    }
    // currentPath still holds the old name here, which is how the loaded file is recognised.
    if (QFileInfo(currentPath).absoluteFilePath() == QFileInfo(oldPath).absoluteFilePath())
        emit NewPlayFile(newPath);
    fileView->setFocus();
}

void Edit::on_TrashcanAction() {
    if (focusView == 1) {
        if (playlistModel_->rowCount() <= 1) return;
        QModelIndexList selected = Playlistview->selectionModel()->selectedRows();
        if (selected.isEmpty()) return;
        QList<int> rows;
        for (const QModelIndex& i : selected) rows << i.row();
        // Highest row first, so that a removal does not shift the rows still to go. With all of 4
        // rows selected the list is 3, 2, 1, 0; the 0 is spared, the others go and `lowest`
        // becomes 1.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        if (rows.size() >= playlistModel_->rowCount()) rows.removeLast();   // one item stays
        if (rows.isEmpty()) return;
        // Without the flag rowsRemoved would save and announce the playlist after every single
        // row; this way it happens once for all of them.
        removingRows = true;
        const int lowest = rows.last();
        for (int r : rows) playlistModel_->removeRow(r);
        PlaylistChanged();
        PlaylistRewritten(true);
        // Selects whatever moved into the place of the lowest removed row: taking rows 1 and 3 out
        // of 5 selects row 1. If the end was cut off, the new last row is selected.
        int current = lowest;
        if (current >= playlistModel_->rowCount()) current = playlistModel_->rowCount() - 1;
        Playlistview->setCurrentIndex(playlistModel_->index(current, 0));
        Playlistview->setFocus();
        removingRows = false;
        return;
    }
    if (focusView != 0 || !fileModel_) return;
    // The paths are collected first because model indexes do not outlast the removals below,
    // during which events are processed too. Folders are left out.
    QStringList files;
    for (const QModelIndex& index : fileView->selectionModel()->selectedRows(0))
        if (!fileModel_->hasChildren(index)) files << fileModel_->filePath(index);
    for (const QString& path : files) {
        if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
            QStringList referring;
            for (const QFileInfo& zpl :
                 QFileInfo(path).absoluteDir().entryInfoList({"*.zpl", "*.ZPL", "*.Zpl"}, QDir::Files)) {
                PlaylistFile playlist;
                // Load returns the number of items, so an empty or unreadable playlist is not
                // counted as referring to the file.
                if (playlist.Load(zpl.absoluteFilePath(), false) > 0 && playlist.Contains(path))
                    referring << zpl.absoluteFilePath();
            }
            if (!referring.isEmpty()) {
                const QString text =
                    referring.size() == 1
                        ? tr("This file is referred to by 1 other file.\nDelete both files ?")
                        : tr("This file is referred to by %1 other files.\nDelete all files ?")
                              .arg(referring.size());
                // A no keeps this file together with its playlists and goes on with the next
                // selected file.
                if (!Ask(tr("File referral"), text)) continue;
                for (const QString& zpl : referring) {
                    const QModelIndex i = fileModel_->index(zpl);
                    // Removal goes through the model so that the list follows; when the model has
                    // no row for the path or fails, the file is deleted directly.
                    if (!i.isValid() || !fileModel_->remove(i)) QFile::remove(zpl);
                    QApplication::processEvents();
                }
            }
        }
        // Only a recording owns the video beside it: "take.zpl" never takes the
        // video of "take.wav".
        const QString video = VideoCompanionPath(path);
        if (IsSound(path) && QFileInfo::exists(video)) QFile::remove(video);
        const QModelIndex i = fileModel_->index(path);
        if (!i.isValid() || !fileModel_->remove(i)) QFile::remove(path);
    }
    fileView->setFocus();
}

void Edit::on_SaveAction() {
    if (!core_->CheckLevelApplied()) return;
    // baseName stops at the first dot and saveAsname adds everything after it: "take.1.wav" is
    // offered as "take_copy" and becomes "take_copy.1.wav".
    emit ChooseName(
        this, [this](const QString& a, const QString& b) { saveAsname(a, b); }, saveAction->text(),
        tr("Name"), tr("Save the edited file to new file."), QFileInfo(currentPath).baseName() + "_copy",
        QString());
}

void Edit::saveAsname(QString name, QString) {
    if (name.isEmpty()) return;
    const QFileInfo cur(currentPath);
    const QString target = cur.absolutePath() + "/" + name + "." + cur.completeSuffix();
    const QString curVideo = VideoCompanionPath(currentPath);
    const QString targetVideo = VideoCompanionPath(target);
    const bool hasVideo = core_->hasVideo;
    // Saving a file over itself needs no copy, because the edits are already in it. Clearing the
    // three stacks makes them final, since there is nothing left to go back to.
    if (QFileInfo(target).absoluteFilePath() == cur.absoluteFilePath()) {
        if (!Ask(tr("File exists"), tr("File Exists, Overwrite ?"))) return;
        core_->undoStack.Clear();
        core_->redoStack.Clear();
        core_->tempStack.Clear();
        core_->ReloadAfterEdit();
        core_->UpdateUndoActions();
        return;
    }
    // The companion is replaced too: an existing one asks like the file itself.
    const bool existed = QFileInfo::exists(target) || (hasVideo && QFileInfo::exists(targetVideo));
    if (existed && !Ask(tr("File exists"), tr("File Exists, Overwrite ?"))) return;
    // Written beside the target and renamed over it: an existing target is only
    // gone once the copy is complete.
    bool ok = ReplaceFileAtomically(currentPath, target);
    if (ok && hasVideo) ok = ReplaceFileAtomically(curVideo, targetVideo);
    if (!ok) {
        Critical(tr("File error"), tr("File cannot be saved"));
        return;
    }
    // A playlist's edits live in its items' files, which the copy does not hold:
    // they stay. A sound file gets its pre-edit audio back.
    if (!IsPlaylist(currentPath) && core_->undoStack.RevertToFirst()) {
        core_->redoStack.Clear();
        core_->UpdateUndoActions();
    }
    // A new file is opened when its row arrives in the list. An overwritten one has a row already,
    // and without a file model no row is ever inserted, so in those cases it is opened at once.
    if (fileModel_ && !existed) openNewFilePending = true;
    else emit NewPlayFile(QFileInfo(target).absoluteFilePath());
}

// The channel count for a render comes from the hook, the live side or the items, in that order.
// Without the first two, items that disagree, say 1 and 2 channels, give 0, which the callers take
// as "do not render".
int Edit::AskChannels() {
    const std::vector<PlaylistItem>& items = core_->items();
    if (hooks.channels) return hooks.channels(items.data(), int(items.size()));
    if (liveLib) return liveLib->AskMonoOrStereo(items.data(), int(items.size()));
    for (const PlaylistItem& item : items)
        if (item.channels != items.front().channels) return 0;
    return items.empty() ? 0 : items.front().channels;
}

bool Edit::RenderItems(const QString& path, int codec, int channels) {
    // The engine may write into the items it is given, and events go on running during the render,
    // so it works on a copy. The list must not be empty, as the first item's rate is used for the
    // whole render; both callers check that.
    JobCopy jobItems(core_->items());
    RenderJob job{};
    job.mode = RenderPlain;
    job.sourceRate = job.outputRate = core_->items().front().sampleRate;
    job.channels = channels;
    job.codec = codec;
    job.bitRate = 64000;
    job.firstItem = -1;
    job.startMs = -1;
    job.items = jobItems.items.data();
    job.itemCount = int32_t(jobItems.items.size());
    Renderer* r = LivelibRenderOpen(&job);
    if (!r) return false;
    int32_t headerSize = 0;
    const uint8_t* header = LivelibRenderHeader(r, &headerSize, nullptr, false);
    // Rendered beside the target and linked to its name only when whole: a render cut
    // short (a full disk, a crash) never leaves a file whose header claims more than it
    // holds. The link is the "new file only" test: one that appeared under the name
    // since it was chosen stays.
    const QFileInfo target(path);
    QTemporaryFile out(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    if (target.exists() || !out.open()) {
        LivelibRenderClose(r);
        return false;
    }
    {
        // The mask can be read only by setting it, so it is set to 0 and put back at once. A mask
        // of 022 gives 0644, where the temporary file would otherwise stay at 0600.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(out.handle(), 0666 & ~mask);   // as a file opened by name would be
    }
    // Without a header the blocks alone make up the file. A write that comes up short counts as
    // failure, here and in the loop.
    bool ok = !header || out.write(reinterpret_cast<const char*>(header), headerSize) == headerSize;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Events run inside the loop to keep the window painted. Disabling it and leaving out user
    // input keeps a click from changing the items or starting a second render meanwhile.
    setEnabled(false);
    int32_t size = 0;
    // Ends when the engine gives no more blocks or a write fails. Running out of blocks is no
    // proof of success; the sample counts after the loop decide that.
    while (ok) {
        const uint8_t* block = LivelibRenderNext(r, &size);
        if (!block || size <= 0) break;
        ok = out.write(reinterpret_cast<const char*>(block), size) == size;
        const RenderJob* status = LivelibRenderStatus(r);
        sliderback->progressTotal = status ? status->totalSamples : 0;
        sliderback->progressDone = status ? status->samplesDone : 0;
        sliderback->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const RenderJob* status = LivelibRenderStatus(r);
    // Every sample rendered, or the file is no render of the items.
    ok = ok && status && status->totalSamples > 0 && status->samplesDone >= status->totalSamples;
    // The order matters from here on: flush empties Qt's buffer, fdatasync brings the data to the
    // disk, and link gives the file its name last. link needs both names on one file system, which
    // the place beside the target provides, and it fails if the name exists.
    ok = out.flush() && ok;
    ok = ok && fdatasync(out.handle()) == 0;
    ok =
        ok && ::link(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
    out.close();   // the temporary name goes with `out`
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    sliderback->progressTotal = sliderback->progressDone = 0;
    sliderback->repaint();
    LivelibRenderClose(r);
    return ok;
}

void Edit::on_RenderAction() {
    if (!core_->CheckLevelApplied()) return;
    const QString comment = core_->items().size() > 1
                                ? tr("Save the whole playlist to a new uncompressed wave file.")
                                : tr("Save the selected area to a new uncompressed wave file.");
    emit ChooseName(
        this, [this](const QString& a, const QString& b) { newRendername(a, b); }, Render->text(), tr("Name"),
        comment, QFileInfo(currentPath).baseName() + "_final", QString());
}

void Edit::newRendername(QString name, QString) {
    if (name.isEmpty() || core_->items().empty()) return;
    const int channels = AskChannels();
    if (channels <= 0) return;
    const QString extension = QStringLiteral(".wav");
    // With video the render makes "<name>.mp4" too: both names must be free.
    const QString companion = core_->hasVideo ? QStringLiteral(".mp4") : QString();
    QString path = browseFolder + "/" + name + extension;
    // Nothing is overwritten: a free name is offered, and a no ends the render. With video, an
    // existing "mix.mp4" is enough to ask even if "mix.wav" is free.
    if (QFileInfo::exists(path) ||
        (!companion.isEmpty() && QFileInfo::exists(browseFolder + "/" + name + companion))) {
        const QString candidate = FreeName(browseFolder, name, extension, companion);
        if (!Ask(tr("File exists"), tr("Use ") + candidate + extension + tr(" instead ?"))) return;
        path = browseFolder + "/" + candidate + extension;
    }
    if (!RenderItems(path, kRenderCodecAuto, channels)) {
        Critical(tr("File error"), tr("File cannot be saved"));
        return;
    }
    // The sound file stays even when its video cannot be made, so this message speaks of the video
    // alone. renderVideo reports failure by an empty path.
    if (core_->hasVideo && video_.mux && renderVideo(path).isEmpty())
        Critical(tr("File error"), tr("The video of %1 cannot be saved").arg(QFileInfo(path).fileName()));
}

// Takes a path without ending, adds the one that fits the codec and returns the finished path. An
// empty string means an empty name, no items, no channel count or a failed render.
QString Edit::renderPlaylist(QString name, int codec) {
    if (name.isEmpty() || core_->items().empty()) return QString();
    const int channels = AskChannels();
    if (channels <= 0) return QString();
    // The engine names AAC streams ".aac"; linear codecs are WAV files.
    const bool linear = codec == kRenderCodecAuto || codec == 10 || codec == 23;
    name += linear ? QStringLiteral(".wav") : QStringLiteral(".aac");
    return RenderItems(name, codec, channels) ? name : QString();
}

QString Edit::renderVideo(const QString& target) {
    const std::vector<PlaylistItem>& items = core_->items();
    // The rate is a divisor below, where the play region is turned into milliseconds.
    if (items.empty() || items.front().sampleRate == 0) return QString();
    if (!video_.mux) {
        qWarning("video render: this build has no MP4 muxer; %s has no video", qUtf8Printable(target));
        return QString();
    }
    const QFileInfo info(target);
    const QString base = info.absolutePath() + "/" + info.completeBaseName();
    const QString output = base + ".mp4";
    if (QFileInfo::exists(output)) return QString();
    // The sound for the muxer is an intermediate: the work folder holds it, never
    // the user's folder, where a file of that name may be theirs.
    QDir().mkpath(core_->workFolder());
    const QString intermediate = QDir(core_->workFolder()).filePath(QStringLiteral("render_audio"));
    // Removes what an earlier run may have left, because RenderItems refuses a path that exists.
    QFile::remove(intermediate + ".aac");
    // Codec 3 is not among the linear ones, so the result is "render_audio.aac", the name removed
    // just above.
    const QString audio = renderPlaylist(intermediate, 3);
    if (audio.isEmpty()) return QString();
    const PlaylistItem& first = items.front();
    // Both stay -1 unless the item is a single part shorter than its file; then the muxer gets
    // that part's limits. At 48000 samples a second, 96000 to 2880000 becomes 2000 to 60000 ms.
    // The product 2880000 * 1000 does not fit a signed 32-bit number, hence qint64.
    qint64 start = -1, end = -1;
    if (first.partCount == 1 && first.parts &&
        (first.parts[0].start != 0 || first.parts[0].end != first.totalSamples)) {
        start = qint64(first.parts[0].start) * 1000 / first.sampleRate;
        end = qint64(first.parts[0].end) * 1000 / first.sampleRate;
    }
    const bool ok = video_.mux(output, VideoCompanionPath(ItemPath(first)), audio, start, end);
    // The intermediate goes whatever the muxer returned. Success then needs both its word and the
    // finished file on disk.
    QFile::remove(audio);
    return ok && QFileInfo::exists(output) ? output : QString();
}
