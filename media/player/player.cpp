/*
 * Shows a list of folders, the sound files of the current folder and a list of pinned files, and
 * keeps them in step with the disk, the settings and the file in use. Choosing a folder lists it
 * and watches it; a later change on disk adds and drops single rows instead of rebuilding the
 * list. A file set from outside arrives in newfileselected, which finds its row, opening its
 * folder if need be, and gives it a length. The methods share currentFile_, sortFlags_ and
 * containerKey_, the settings key of the folder last listed or added.
 */
#include "player.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSizeGrip>
#include <QSlider>
#include <QSpacerItem>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "kit/globals.h"
#include "kit/platform/xplatform.h"
#include "player_row.h"

// Stands outside the namespaces because Q_INIT_RESOURCE declares an external function that would
// otherwise be looked up inside the namespace and not link.
void initPlayerResources() { Q_INIT_RESOURCE(player); }

namespace {

// These four values equal QDir's Time, Size, Reversed and IgnoreCase flags. readFolder casts them
// straight to QDir::SortFlags and the settings store them as a number, so they cannot be
// renumbered freely.
constexpr int kSortTime = 1;
constexpr int kSortSize = 2;
constexpr int kSortReversed = 8;
constexpr int kSortIgnoreCase = 16;

// The item text is made transparent because the cell's text serves for sorting while the visible
// row is painted separately.
const char kTableStyle[] =
    "QLabel { min-height: 1.0em; margin: 0;}QAbstractItemView:item { color: transparent; }QLineEdit { "
    "min-height: 1.0em; font-size: 11px;}";

// One colour of the row menu: text is the menu entry, data goes into the action as the tag.
struct ColourEntry {
    const char* text;
    const char* data;
};
// Stored tags are these data texts, the blank after DarkOliveGreen included.
const ColourEntry kColours[] = {
    {"None", "transparent"}, {"Khaki", "DarkKhaki"},       {"Sienna", "Sienna"}, {"Indianred", "indianred"},
    {"DarkRed", "DarkRed"},  {"Olive", "DarkOliveGreen "}, {"Teal", "Teal"},     {"SteelBlue", "SteelBlue"}};

// Makes a one-column, read-only table in which a single whole row can be selected. It takes no
// keyboard focus, so clicking a row does not take the keys away from the rest of the dialog. The
// parent owns the table.
QTableWidget* makeTable(QWidget* parent, const char* name, const QString& header) {
    auto* t = new QTableWidget(0, 1, parent);
    t->setObjectName(name);
    t->setHorizontalHeaderItem(0, new QTableWidgetItem(header));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setTabKeyNavigation(false);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->hide();
    t->setFocusPolicy(Qt::NoFocus);
    return t;
}

QToolButton* makeTool(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    return b;
}

// Scales the image to 24 by 24 with the hot spot at its top left corner. An image that cannot be
// loaded gives the plain arrow instead of an empty cursor.
QCursor pointer(const QString& image) {
    QPixmap p(image);
    if (p.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(p.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 0, 0);
}

// May be null when the program has no settings; the callers test it and then work without stored
// state.
QSettings* store() { return appSettings; }

}   // namespace

// The order of the steps matters: the actions need the tool buttons from buildForm, the menus need
// the actions, and Retranslate and restoreState write into all of them. The watcher must exist
// before the first folder is listed.
Player::Player(QWidget* parent) : QDialog(parent) {
    initPlayerResources();
    buildForm();
    setWindowFlags(windowFlags() | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    levelBubble_ = new QLabel(this);
    levelBubble_->resize(50, 28);
    levelBubble_->setAlignment(Qt::AlignCenter);
    levelBubble_->hide();
    bubbleTimer_ = new QTimer(this);
    bubbleTimer_->setSingleShot(true);
    bubbleTimer_->setInterval(1500);
    connect(bubbleTimer_, &QTimer::timeout, levelBubble_, &QLabel::hide);
    setupActions();
    setupMenus();

    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &Player::on_dirContentsChanged);

    // The rows are painted by their tables; no row has widgets of its own.
    playerSetUpRowTable(PlayerTable);
    playerSetUpRowTable(PinnedTable);
    PlayerTable->setStyleSheet(kTableStyle);
    PinnedTable->setStyleSheet(PlayerTable->styleSheet());
    // The sort text of a selected row would show through a row without colour tag.
    for (QTableWidget* t : {PlayerTable, PinnedTable}) {
        QPalette pal = t->palette();
        pal.setColor(QPalette::HighlightedText, Qt::transparent);
        t->setPalette(pal);
    }
    // The sizes act as proportions, since the splitter scales them to the space it has: the file
    // pane gets nearly the whole height and the folder list little width. Stored splitter states
    // replace them in restoreState.
    splitterV->setSizes({1000, 1});
    splitterH->setSizes({10, 1000});
    framePinned->hide();
    PinnedTable->hide();

    Retranslate();
    restoreState();
    playing_ = false;
    position_ = -1;

    // With no stored folder the list starts with the one of the play file, else the recording
    // folder. For "D:/Sounds/a.wav" the last slash is at 9, and left(9) gives "D:/Sounds". Without
    // a slash the index is -1; max turns it into 0, because left(-1) would return the whole name
    // as a folder.
    if (ContainerTable->rowCount() == 0) {
        const QString play = liveLib ? liveLib->playFilePath : QString();
        QString folder = play.left(std::max(0, play.lastIndexOf('/')));
        if (folder.isEmpty() && liveLib) folder = liveLib->recordFolder;
        if (!folder.isEmpty()) addContainer(folder);
    }
    // The current container is listed and watched from the start, also when it came
    // from the settings: the window never shows an unwatched, empty table.
    on_ContainerTable_currentItemChanged();

    // Connected only now, so that restoring the state and adding the first folder do not run these
    // handlers; the direct call above does the one listing that is needed.
    connect(ContainerTable, &QTableWidget::currentItemChanged, this,
            &Player::on_ContainerTable_currentItemChanged);
    connect(ContainerTable, &QTableWidget::itemDoubleClicked, this,
            &Player::on_ContainerTable_itemDoubleClicked);
    for (QTableWidget* t : {PlayerTable, PinnedTable}) {
        connect(t, &QTableWidget::currentItemChanged, this, &Player::on_currentPlayerItemChanged);
        connect(t, &QTableWidget::itemPressed, this, &Player::on_itemPlayerPressed);
        connect(t, &QTableWidget::itemDoubleClicked, this, &Player::on_itemPlayerDoublePressed);
        connect(t->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &Player::on_ItemNameChanged);
    }
    playCursor_ = pointer(":/PlayPointer");
    stopCursor_ = pointer(":/StopPointer");
    updateCursor(playmode_);
    PlayLevel->setFocusPolicy(Qt::NoFocus);
}

// Saves while the child widgets still exist, since they are deleted after this body by the base
// class.
Player::~Player() {
    saveState();
    // The row menu dies with this dialog, so the global pointer must not keep it. It is compared
    // first because another player may have put its own menu there since.
    if (playerRowMenu == rowMenu_) playerRowMenu = nullptr;
}

// Builds the widgets and layouts without texts, apart from placeholders for the table headers and
// the counter; Retranslate sets the wording. Widgets made with a splitter as parent are inserted
// into it in the order of their creation.
void Player::buildForm() {
    setObjectName("Player");
    resize(603, 478);
    setSizeGripEnabled(true);
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(top->contentsMargins().left(), 0, top->contentsMargins().right(), 0);

    splitterV = new QSplitter(Qt::Vertical, this);
    splitterV->setObjectName("splitterV");
    splitterV->setHandleWidth(10);
    splitterV->setChildrenCollapsible(false);
    splitterH = new QSplitter(Qt::Horizontal, splitterV);
    splitterH->setObjectName("splitterH");
    splitterH->setHandleWidth(10);
    splitterH->setChildrenCollapsible(false);

    auto* left = new QWidget(splitterH);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* leftRow = new QHBoxLayout;
    toolAddContainer = makeTool(left, "toolAddContainer");
    labelFavorite = new QLabel(left);
    labelFavorite->setObjectName("labelFavorite");
    labelFavorite->setAlignment(Qt::AlignCenter);
    toolRemoveContainer = makeTool(left, "toolRemoveContainer");
    leftRow->addWidget(toolAddContainer);
    leftRow->addWidget(labelFavorite, 1);
    leftRow->addWidget(toolRemoveContainer);
    leftLayout->addLayout(leftRow);
    ContainerTable = makeTable(left, "ContainerTable", "Containers");
    leftLayout->addWidget(ContainerTable);

    auto* right = new QWidget(splitterH);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* rightRow = new QHBoxLayout;
    toolSort = makeTool(right, "toolSort");
    toolSort->setPopupMode(QToolButton::InstantPopup);
    toolPlay = makeTool(right, "toolPlay");
    toolPlay->setPopupMode(QToolButton::InstantPopup);
    rightRow->addWidget(toolSort);
    rightRow->addWidget(toolPlay);
    rightRow->addStretch(1);
    rightLayout->addLayout(rightRow);
    PlayerTable = makeTable(right, "PlayerTable", "Sound Files");
    PlayerTable->setAlternatingRowColors(true);
    rightLayout->addWidget(PlayerTable);

    framePinned = new QFrame(splitterV);
    framePinned->setObjectName("framePinned");
    auto* pinnedLayout = new QVBoxLayout(framePinned);
    pinnedLayout->setSpacing(0);
    pinnedLayout->setContentsMargins(0, 0, 0, 0);
    auto* pinnedRow = new QHBoxLayout;
    toolAddPinned = makeTool(framePinned, "toolAddPinned");
    labelPinned = new QLabel(framePinned);
    labelPinned->setObjectName("labelPinned");
    labelPinned->setAlignment(Qt::AlignCenter);
    toolRemovePinned = makeTool(framePinned, "toolRemovePinned");
    pinnedRow->addWidget(toolAddPinned);
    pinnedRow->addWidget(labelPinned, 1);
    pinnedRow->addWidget(toolRemovePinned);
    pinnedLayout->addLayout(pinnedRow);
    PinnedTable = makeTable(framePinned, "PinnedTable", "Pinned files");
    PinnedTable->horizontalHeader()->hide();
    pinnedLayout->addWidget(PinnedTable);
    // Child 1 is framePinned, made after splitterH. It alone may be dragged shut, as an exception
    // to the setting for the whole splitter.
    splitterV->setCollapsible(1, true);
    top->addWidget(splitterV, 1);

    frameControls = new QFrame(this);
    frameControls->setObjectName("frameControls");
    frameControls->setStyleSheet(
        "QPushButton { border-image: url(:/pushbuttongray) 6; border-width: 6px; color: white; font-weight: "
        "bold; }"
        "QPushButton:disabled { border-image: url(:/pushbuttonoffgray) 6; color: rgba(255,255,255,128); }"
        "QPushButton:checked { border-image: url(:/pushbuttonsel) 6; }"
        "QPushButton:pressed { border-image: url(:/pushbuttonselh) 6; }" +
        // Without the theme's images a styled slider would draw nothing at all.
        QString(QFile::exists("theme:SliderGroove")
                    ? "QSlider::groove:vertical { border-image: url(theme:SliderGroove); }"
                      "QSlider::handle:vertical { image: url(theme:SliderKnob); width: 24px; height: 36px; }"
                      "QSlider::handle:vertical:disabled { image: none; }"
                    : ""));
    // The two expanding spacers above the counter and the one below the buttons share the spare
    // height, so the controls spread out while the slider keeps its fixed size.
    auto* controls = new QVBoxLayout(frameControls);
    controls->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    modesFrame = new QFrame(frameControls);
    modesFrame->setObjectName("modesFrame");
    auto* modes = new QVBoxLayout(modesFrame);
    modes->setContentsMargins(0, 0, 0, 0);
    SoloButton = new QCheckBox(modesFrame);
    SoloButton->setObjectName("SoloButton");
    MonitorButton = new QCheckBox(modesFrame);
    MonitorButton->setObjectName("MonitorButton");
    modes->addWidget(SoloButton);
    modes->addWidget(MonitorButton);
    controls->addWidget(modesFrame);
    PlayLevel = new QSlider(Qt::Vertical, frameControls);
    PlayLevel->setObjectName("PlayLevel");
    PlayLevel->setRange(-20, 20);
    PlayLevel->setPageStep(1);
    PlayLevel->setValue(20);
    PlayLevel->setTickInterval(4);
    PlayLevel->setTickPosition(QSlider::NoTicks);
    PlayLevel->setFixedSize(44, 198);
    PlayLevel->setFocusPolicy(Qt::NoFocus);
    controls->addWidget(PlayLevel, 0, Qt::AlignHCenter);
    controls->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    playcounter = new QLabel("00:00", frameControls);
    playcounter->setObjectName("playcounter");
    QFont courier("Courier New", 12);
    courier.setWeight(QFont::Normal);
    playcounter->setFont(courier);
    playcounter->setStyleSheet("font: 100 \"Courier\";\n");
    controls->addWidget(playcounter, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    StopButton = new QPushButton(frameControls);
    StopButton->setObjectName("StopButton");
    StopButton->setFixedSize(40, 40);
    StopButton->setFocusPolicy(Qt::NoFocus);
    // This sheet adds just the symbol. The button's border and its pressed and disabled looks
    // still come from the sheet of frameControls, as Qt merges the sheets of a widget's parents.
    StopButton->setStyleSheet("QPushButton { image: url(:/EditStop); }");
    PlayButton = new QPushButton(frameControls);
    PlayButton->setObjectName("PlayButton");
    PlayButton->setFixedSize(40, 40);
    PlayButton->setFocusPolicy(Qt::NoFocus);
    PlayButton->setCheckable(true);
    PlayButton->setStyleSheet("QPushButton { image: url(:/EditPlay); }");
    buttons->addWidget(StopButton);
    buttons->addWidget(PlayButton);
    controls->addLayout(buttons);
    controls->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    top->addWidget(frameControls);

    // Connected at the end, so the slider's range and start value set above reach no slot; the
    // level bubble that belongs to the slider does not exist yet at this point. Both buttons act
    // on pressed, not on release.
    connect(PlayButton, &QPushButton::pressed, this, &Player::on_PlayButton_pressed);
    connect(StopButton, &QPushButton::pressed, this, &Player::on_StopButton_pressed);
    connect(PlayLevel, &QSlider::valueChanged, this, &Player::on_PlayLevel_valueChanged);
    connect(SoloButton, &QCheckBox::stateChanged, this, &Player::on_SoloButton_stateChanged);
}

// Gives the action a 16 by 16 swatch of its colour. The tag is trimmed for the colour name alone;
// the action's data keeps the stored text with its blank, so that it still equals tags saved
// earlier.
void Player::setColourAction(QAction* action) {
    QPixmap swatch(16, 16);
    const QColor colour(action->data().toString().trimmed());
    swatch.fill(colour);
    QPainter p(&swatch);
    p.setPen(colour);
    p.drawRect(0, 0, 15, 15);
    action->setIcon(QIcon(swatch));
}

// Creates the actions and binds them to their slots. Most have no text yet, because Retranslate
// writes it and can do so again after a change of language.
void Player::setupActions() {
    actAddContainer_ = new QAction(QIcon(":/Plus"), QString(), this);
    actRemoveContainer_ = new QAction(QIcon(":/Minus"), QString(), this);
    // Stays off until there are two folders, so the button cannot remove the last one.
    actRemoveContainer_->setEnabled(false);
    actAddPinned_ = new QAction(QIcon(":/Plus"), QString(), this);
    actRemovePinned_ = new QAction(QIcon(":/Minus"), QString(), this);
    connect(actAddContainer_, &QAction::triggered, this, &Player::on_AddContainer);
    connect(actRemoveContainer_, &QAction::triggered, this, &Player::on_RemoveContainer);
    connect(actAddPinned_, &QAction::triggered, this, &Player::on_AddPinned);
    connect(actRemovePinned_, &QAction::triggered, this, &Player::on_RemovePinned);
    toolAddContainer->setDefaultAction(actAddContainer_);
    toolRemoveContainer->setDefaultAction(actRemoveContainer_);
    toolAddPinned->setDefaultAction(actAddPinned_);
    toolRemovePinned->setDefaultAction(actRemovePinned_);
    for (QToolButton* b : {toolAddContainer, toolRemoveContainer, toolAddPinned, toolRemovePinned})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);

    actSortTime_ = new QAction(this);
    actSortSize_ = new QAction(this);
    actSortReversed_ = new QAction(this);
    for (QAction* a : {actSortTime_, actSortSize_, actSortReversed_}) a->setCheckable(true);
    connect(actSortTime_, &QAction::triggered, this, &Player::selectSortTime);
    connect(actSortSize_, &QAction::triggered, this, &Player::selectSortSize);
    connect(actSortReversed_, &QAction::triggered, this, &Player::selectSortReversed);

    playModeGroup_ = new QActionGroup(this);
    playModeGroup_->setExclusive(true);
    // The data of each action is its play mode, 0 to 3, which is also its index in
    // playModeActions_. restoreState and Retranslate rely on that match.
    for (int i = 0; i < 4; ++i) {
        auto* a = new QAction(this);
        a->setCheckable(true);
        a->setData(i);
        playModeGroup_->addAction(a);
        playModeActions_.append(a);
    }
    connect(playModeGroup_, &QActionGroup::triggered, this, &Player::selectPlayMode);

    colourGroup_ = new QActionGroup(this);
    colourGroup_->setExclusive(true);
    for (const ColourEntry& c : kColours) {
        auto* a = new QAction(c.text, this);
        a->setCheckable(true);
        a->setData(QString::fromLatin1(c.data));
        // The entry without a colour gets no swatch, since a transparent one would be an empty
        // icon.
        if (QString::fromLatin1(c.data) != "transparent") setColourAction(a);
        colourGroup_->addAction(a);
        colourActions_.append(a);
    }
    actHeading_ = new QAction(this);
    actHeading_->setEnabled(false);
    actAlias_ = new QAction(this);
    // Alias and shortkey carry the numbers 0 and 1, while the colour actions of the same menu
    // carry text.
    actAlias_->setData(0);
    actShortkey_ = new QAction(this);
    actShortkey_->setData(1);
}

// Puts the actions into the menus, so it must run after setupActions. The menus hold the same
// action objects as the member lists; checking an action anywhere shows in its menu as well.
void Player::setupMenus() {
    sortMenu_ = new QMenu(this);
    sortMenu_->addActions({actSortTime_, actSortSize_, actSortReversed_});
    toolSort->setMenu(sortMenu_);
    playMenu_ = new QMenu(this);
    playMenu_->addActions(playModeActions_);
    toolPlay->setMenu(playMenu_);
    rowMenu_ = new QMenu(this);
    rowMenu_->addAction(actHeading_);
    rowMenu_->addSeparator();
    rowMenu_->addActions(colourActions_);
    rowMenu_->addSeparator();
    rowMenu_->addAction(actAlias_);
    rowMenu_->addAction(actShortkey_);
    // Published through a global pointer for the row menu; the destructor takes it back.
    playerRowMenu = rowMenu_;
}

QList<QAction*> Player::sortActions() const { return {actSortTime_, actSortSize_, actSortReversed_}; }
QList<QAction*> Player::playModeActions() const { return playModeActions_; }

// Sets the wording of the form, the menus and the accessibility texts. It changes no selection or
// stored state, so it can be called repeatedly.
void Player::Retranslate() {
    setWindowTitle(tr("Sound File Player"));
    labelFavorite->setText(tr("Favorite"));
    labelPinned->setText(tr("Pinned Files"));
    toolSort->setText(tr("Sort List"));
    toolPlay->setText(tr("Play mode"));
    ContainerTable->horizontalHeaderItem(0)->setText(tr("Containers"));
    PlayerTable->horizontalHeaderItem(0)->setText(tr("Sound Files"));
    PinnedTable->horizontalHeaderItem(0)->setText(tr("Pinned files"));
    toolAddContainer->setToolTip(tr("Add Folder, Drive or Cloud"));
    toolAddContainer->setAccessibleName(tr("Add container"));
    toolRemoveContainer->setToolTip(tr("Remove Container"));
    toolRemoveContainer->setAccessibleName(tr("Remove Container"));
    ContainerTable->setAccessibleName(tr("Favorite Containers list"));
    toolSort->setToolTip(tr("Sorting options"));
    toolSort->setAccessibleName(tr("Sorting options"));
    toolPlay->setToolTip(tr("File playing options"));
    toolPlay->setAccessibleName(tr("File playing options"));
    PlayerTable->setAccessibleName(tr("Sound File list"));
    toolAddPinned->setToolTip(tr("Add to Pinned list"));
    toolAddPinned->setAccessibleName(tr("Add to Pinned list"));
    toolRemovePinned->setToolTip(tr("Remove from Pinned list"));
    toolRemovePinned->setAccessibleName(tr("Remove from Pinned list"));
    PinnedTable->setToolTip(tr("Pinned File list"));
    PinnedTable->setAccessibleName(tr("Pinned File list"));
    SoloButton->setText(tr("Solo"));
    SoloButton->setToolTip(tr("Switch Solo On/Off : Only the file is heard"));
    SoloButton->setAccessibleName(tr("Switch Solo On Off"));
    SoloButton->setAccessibleDescription(tr("Switch Solo On Off"));
    showLevelTip();
    PlayLevel->setAccessibleName(tr("Play level"));
    PlayLevel->setAccessibleDescription(tr("Play level"));
    StopButton->setToolTip(tr("Stop"));
    StopButton->setAccessibleName(tr("Stop"));
    StopButton->setAccessibleDescription(tr("Stop"));
    PlayButton->setToolTip(tr("Play"));
    PlayButton->setAccessibleName(tr("Play"));
    PlayButton->setAccessibleDescription(tr("Play"));
    PlayButton->setShortcut(QKeySequence(tr("Space")));
    sortMenu_->setTitle(tr("Sort List"));
    actSortTime_->setText(tr("by Time"));
    actSortSize_->setText(tr("by Size"));
    actSortReversed_->setText(tr("Reversed"));
    playMenu_->setTitle(tr("Play Mode"));
    // QT_TR_NOOP marks the texts for the translation tools, which cannot see them through
    // tr(modes[i]). Their order is that of the play mode numbers.
    static const char* const modes[] = {QT_TR_NOOP("Double click"), QT_TR_NOOP("Play - Stop"),
                                        QT_TR_NOOP("Play on Hit"), QT_TR_NOOP("Loop - Stop")};
    for (int i = 0; i < 4; ++i) playModeActions_[i]->setText(tr(modes[i]));
    actHeading_->setText(tr("Set:"));
    actAlias_->setText(tr("Set Alias"));
    actShortkey_->setText(tr("Set Shortkey"));
    // Index 0 is the entry without colour, so that entry has to stay first in kColours. The colour
    // names remain as they are in the table.
    colourActions_[0]->setText(tr("None"));
}

// ---- containers and files ----

QString Player::containerKey(const QString& path) {
    // Besides building the key this remembers it: an empty path returns the key of the last path
    // given. dropContainerRow depends on it to delete the right settings entry.
    if (!path.isEmpty()) containerKey_ = "Player/Containers/" + playerSettingsKey(path);
    return containerKey_;
}

// Selects the row of the folder, adding it when it is new, and returns it. Paths are compared as
// exact text. A path that does not exist, is no folder or lies in the Greetings folder gives null
// and changes nothing, so callers must allow for null.
QTableWidgetItem* Player::addContainer(const QString& path) {
    for (int r = 0; r < ContainerTable->rowCount(); ++r) {
        QTableWidgetItem* it = ContainerTable->item(r, 0);
        if (it && it->data(Qt::UserRole).toString() == path) {
            ContainerTable->setCurrentItem(it);
            return it;
        }
    }
    const QFileInfo folder(path);
    if (!folder.exists() || !folder.isDir()) return nullptr;
    // Before the shell names the data folder there is no Greetings folder to keep out.
    const QString greetings =
        xplatformInstance.dataFolder ? xplatformInstance.standardPath(1, "Greetings") : QString();
    if (!greetings.isEmpty() && path.contains(greetings)) return nullptr;
    auto* item = new QTableWidgetItem(folder.fileName());
    item->setData(Qt::UserRole, path);
    // The icon of the nearest folder upwards that is a root or a music/drive folder.
    QDir dir(folder.absoluteFilePath());
    // For "/data/Music/Jazz" one step up gives "/data/Music", whose name contains "Music", and the
    // row gets that folder's icon. The break ends the loop when a parent cannot be entered;
    // without it the loop would spin on the same folder.
    while (!dir.isRoot() && !dir.dirName().contains("Music") && !dir.dirName().contains("Drive"))
        if (!dir.cdUp()) break;
    item->setIcon(QFileIconProvider().icon(QFileInfo(dir.absolutePath())));
    const int row = ContainerTable->rowCount();
    ContainerTable->setRowCount(row + 1);
    ContainerTable->setItem(row, 0, item);
    // Once the constructor has connected the table, this lists and watches the folder before
    // returning, so a caller can look for file rows right after. loadContainers blocks the signal
    // to avoid that work for each stored folder.
    ContainerTable->setCurrentItem(item);
    actRemoveContainer_->setEnabled(ContainerTable->rowCount() > 1);
    if (store()) store()->setValue(containerKey(path), path);
    return item;
}

void Player::on_AddContainer() {
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Add a wav file container"), QString(),
                                                             QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty()) addContainer(folder);
}

void Player::removeContainerRowsChanged() { actRemoveContainer_->setEnabled(ContainerTable->rowCount() > 1); }

// The row must be the current one, because containerKey_ names the folder listed last. The entry
// is removed before the row: taking out the current row makes a neighbour current, whose listing
// sets containerKey_ anew, and the neighbour's entry would be deleted instead.
void Player::dropContainerRow(int row) {
    if (store()) store()->remove(containerKey_);
    ContainerTable->removeRow(row);
    removeContainerRowsChanged();
}

void Player::on_RemoveContainer() {
    const int row = ContainerTable->currentRow();
    if (row < 0) return;
    dropContainerRow(row);
}

// Serves as the signal's handler and, called without arguments, as a full relisting of the current
// folder. With no current row it leaves the list and the watch as they are.
void Player::on_ContainerTable_currentItemChanged(QTableWidgetItem* current, QTableWidgetItem*) {
    QTableWidgetItem* row = current ? current : ContainerTable->currentItem();
    if (!row) return;
    const QString path = row->data(Qt::UserRole).toString();
    // The old watch goes first, so that one folder at most is watched. The test for an empty list
    // avoids Qt's warning about removing nothing.
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    listContainer(path);
    // A folder that has vanished cannot be watched; its list is then empty.
    if (QFileInfo(path).isDir()) watcher_->addPath(path);
}

void Player::on_ContainerTable_itemDoubleClicked(QTableWidgetItem* item) {
    if (!item) return;
    // A path with a blank or "#" must reach the file manager as one local file URL.
    QDesktopServices::openUrl(QUrl::fromLocalFile(item->data(Qt::UserRole).toString()));
}

// Reads the playable files in the chosen order. The flags go to QDir as they are: 9, time and
// reversed, becomes 25 with the ignore-case bit, and 0 becomes 16, plain name order. The name
// filters ignore case, so "A.WAV" is found too.
QFileInfoList Player::readFolder(const QString& folder) const {
    QDir dir(folder);
    dir.setNameFilters(QString("*.wav;*.bwf;*.zpl").split(';'));
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::SortFlags(sortFlags_ | kSortIgnoreCase));
    return dir.entryInfoList();
}

// Rebuilds the file list from nothing; the rows of the previous folder are deleted, so pointers to
// them must not be kept across a call.
void Player::listContainer(const QString& path) {
    PlayerTable->clearContents();
    PlayerTable->setRowCount(0);
    // Set even for a folder that no longer exists, so that removing its row deletes its own
    // settings entry and not that of the folder before it.
    containerKey(path);
    if (!QFileInfo(path).isDir()) return;
    // There is no return between this and restoreOverrideCursor. Override cursors are stacked, and
    // one left over would keep the wait cursor for the whole program.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<playerWidgetItem*> rows;
    for (const QFileInfo& f : readFolder(path))
        if (playerWidgetItem* row = makeFileRow(f)) rows.append(row);
    appendRows(PlayerTable, rows);
    sortByName();
    QApplication::restoreOverrideCursor();
}

// Returns null for a row out of range, such as -1 from currentRow when nothing is selected, and
// for an empty cell. The type is checked because the cast below is unchecked.
playerWidgetItem* Player::rowItem(QTableWidget* table, int row) const {
    if (row < 0 || row >= table->rowCount()) return nullptr;
    auto* item = table->item(row, 0);
    if (!item || item->type() != QTableWidgetItem::UserType) return nullptr;
    return static_cast<playerWidgetItem*>(item);
}

QTableWidget* Player::tableOf(QTableWidgetItem* item) const { return item ? item->tableWidget() : nullptr; }

// Returns null for a missing file and for a pinned one, which keeps a file from standing in both
// tables. The stored path is compared, not just the presence of the key, so an entry that holds
// another path does not hide this file. The caller owns the new row until a table takes it.
playerWidgetItem* Player::makeFileRow(const QFileInfo& file) const {
    if (!file.exists()) return nullptr;
    const QString pinned =
        store() ? store()->value("Player/Pinned/" + playerSettingsKey(file.absoluteFilePath())).toString()
                : QString();
    if (pinned == file.absoluteFilePath()) return nullptr;
    return new playerWidgetItem(file, true);
}

// Rows join at the end in one step: growing the table a row at a time makes the view
// lay itself out again for each.
void Player::appendRows(QTableWidget* table, const QList<playerWidgetItem*>& rows) {
    if (rows.isEmpty()) return;
    // With three rows present and two joining, first is 3 and the new ones take rows 3 and 4.
    const int first = table->rowCount();
    table->setRowCount(first + rows.size());
    playerWidgetItem* current = nullptr;
    for (int i = 0; i < rows.size(); ++i) {
        table->setItem(first + i, 0, rows[i]);
        // Called after setItem, when the row already belongs to its table.
        rows[i]->placed();
        if (rows[i]->path() == currentFile_) current = rows[i];
    }
    if (current) {
        // The file in use is marked again after a relisting. This is no choice by the user, so the
        // handlers of the selection must not run.
        const QSignalBlocker block(table);
        table->setCurrentItem(current);
    }
}

void Player::addFileRow(const QFileInfo& file) {
    if (playerWidgetItem* row = makeFileRow(file)) appendRows(PlayerTable, {row});
}

void Player::on_dirContentsChanged(const QString& path) {
    QTableWidgetItem* current = ContainerTable->currentItem();
    // A notice can still arrive for a folder that was left in the meantime; the list now shows
    // another one and is not touched.
    if (!current || current->data(Qt::UserRole).toString() != path) return;
    if (QFileInfo(path).isDir()) {
        refreshContainer();
        return;
    }
    ContainerTable->setCurrentItem(current);
    // The watched folder itself is gone. Being the current one, it meets the condition of
    // dropContainerRow.
    dropContainerRow(current->row());
}

// Compares the folder with the rows and changes only the difference, so remaining rows keep their
// items and the selection survives. With a, b and d on disk and a, b and c shown, d is added and c
// removed. Pinned rows count as shown, which keeps their files from being added again.
void Player::refreshContainer() {
    QTableWidgetItem* current = ContainerTable->currentItem();
    if (!current) return;
    const QString folder = current->data(Qt::UserRole).toString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QFileInfoList listed = readFolder(folder);
    // By absolute path: comparing file information with each other made a refresh of
    // a big folder quadratic in its files.
    QSet<QString> listedPaths, shown;
    listedPaths.reserve(listed.size());
    for (const QFileInfo& f : listed) listedPaths.insert(f.absoluteFilePath());
    for (QTableWidget* t : {PlayerTable, PinnedTable})
        for (int r = 0; r < t->rowCount(); ++r)
            if (playerWidgetItem* row = rowItem(t, r)) shown.insert(row->path());
    QList<playerWidgetItem*> added;
    for (const QFileInfo& f : listed)
        if (!shown.contains(f.absoluteFilePath()))
            if (playerWidgetItem* row = makeFileRow(f)) added.append(row);
    appendRows(PlayerTable, added);
    const QString folderPath = QFileInfo(folder).absoluteFilePath();
    // Backwards, so that neighbouring rows that vanish together all go.
    for (int r = PinnedTable->rowCount() - 1; r >= 0; --r) {
        playerWidgetItem* row = rowItem(PinnedTable, r);
        if (!row) continue;
        const QFileInfo f(row->path());
        // A pinned file from another folder is left alone, since this listing says nothing about
        // it.
        if (f.absolutePath() != folderPath || listedPaths.contains(row->path())) continue;
        // The key is read from the row here because removeRow deletes the item.
        if (store()) store()->remove("Player/Pinned/" + row->settingsKey());
        PinnedTable->removeRow(r);
    }
    for (int r = PlayerTable->rowCount() - 1; r >= 0; --r) {
        playerWidgetItem* row = rowItem(PlayerTable, r);
        if (row && !listedPaths.contains(row->path())) PlayerTable->removeRow(r);
    }
    showPinned();
    sortByName();
    QApplication::restoreOverrideCursor();
}

// Sorts the rows in place when the order is by name, and returns true. With time or size chosen it
// returns false and does nothing: that order comes from reading the folder, so a caller that
// changed the order has to relist.
bool Player::sortByName() {
    if (sortFlags_ & (kSortTime | kSortSize)) return false;
    PlayerTable->sortItems(0, (sortFlags_ & kSortReversed) ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (PlayerTable->currentItem()) PlayerTable->scrollToItem(PlayerTable->currentItem());
    return true;
}

// From 8, reversed, switching size on gives 10; sortByName declines and the folder is read again
// by size. Switching it off gives 8, and the rows are sorted by name, descending, without reading
// the disk.
void Player::selectSortSize(bool on) {
    sortFlags_ = on ? sortFlags_ | kSortSize : sortFlags_ & ~kSortSize;
    if (!sortByName()) on_ContainerTable_currentItemChanged();
}

void Player::selectSortTime(bool on) {
    sortFlags_ = on ? sortFlags_ | kSortTime : sortFlags_ & ~kSortTime;
    if (!sortByName()) on_ContainerTable_currentItemChanged();
}

void Player::selectSortReversed(bool on) {
    sortFlags_ = on ? sortFlags_ | kSortReversed : sortFlags_ & ~kSortReversed;
    if (!sortByName()) on_ContainerTable_currentItemChanged();
}

// Tells the two headers apart by the sender, so a direct call does nothing. The order passed in is
// ignored: pinned files are sorted ascending and the file list follows sortFlags_.
void Player::on_ItemNameChanged(int, Qt::SortOrder) {
    QObject* s = sender();
    if (s == PinnedTable->horizontalHeader()) {
        PinnedTable->sortItems(0, Qt::AscendingOrder);
        if (PinnedTable->currentItem()) PinnedTable->scrollToItem(PinnedTable->currentItem());
    } else if (s == PlayerTable->horizontalHeader()) {
        sortByName();
    }
}

// Hides the pinned pane while it has no rows. To be called after each change in the number of
// pinned rows.
void Player::showPinned() {
    const bool rows = PinnedTable->rowCount() > 0;
    framePinned->setVisible(rows);
    PinnedTable->setVisible(rows);
}

void Player::on_AddPinned() {
    if (playerWidgetItem* row = rowItem(PlayerTable, PlayerTable->currentRow())) {
        // Written before moveRow, which deletes the row that key and path come from. From then on
        // makeFileRow passes over this file when a folder is listed.
        if (store()) store()->setValue("Player/Pinned/" + row->settingsKey(), row->path());
        moveRow(PlayerTable, PinnedTable);
    }
    showPinned();
    PinnedTable->sortItems(0, Qt::AscendingOrder);
    if (PinnedTable->currentItem()) PinnedTable->scrollToItem(PinnedTable->currentItem());
}

void Player::on_RemovePinned() {
    if (playerWidgetItem* row = rowItem(PinnedTable, PinnedTable->currentRow())) {
        // The entry has to go before the relisting below, or makeFileRow would still take the file
        // for pinned and leave it out.
        if (store()) store()->remove("Player/Pinned/" + row->settingsKey());
        moveRow(PinnedTable, PlayerTable);
    }
    showPinned();
    if (!sortByName()) on_ContainerTable_currentItemChanged();
}

// Moves the current row by deleting it and making a new one for the same file in the other table.
// Without a current row nothing happens.
void Player::moveRow(QTableWidget* from, QTableWidget* to) {
    playerWidgetItem* moved = rowItem(from, from->currentRow());
    if (!moved) return;
    // Copied first, because removeRow deletes the item that moved points to.
    const QFileInfo file(moved->path());
    {
        const QSignalBlocker block(from);
        const int row = from->currentRow();
        from->setCurrentItem(nullptr);
        from->removeRow(row);
    }
    // Cleared before appendRows. Otherwise that would find the file in use among its rows and
    // select it with signals blocked; the last line would then change nothing, and the handlers
    // would not learn of the selection.
    currentFile_.clear();
    currentLength_ = 0;
    auto* item = new playerWidgetItem(file, true);
    appendRows(to, {item});
    to->setCurrentItem(item);
}

// Looks for the exact absolute path, in the pinned list first. Returns null when neither table has
// it.
QTableWidgetItem* Player::findFileRow(const QString& path) {
    for (QTableWidget* t : {PinnedTable, PlayerTable})
        for (int r = 0; r < t->rowCount(); ++r)
            if (playerWidgetItem* row = rowItem(t, r))
                if (row->path() == path) return row;
    return nullptr;
}

void Player::loadContainers() {
    if (!store()) return;
    const QSignalBlocker block(ContainerTable);
    store()->beginGroup("Player/Containers");
    const QStringList keys = store()->childKeys();
    QStringList paths;
    // The paths are copied out and the group closed before a folder is added, because addContainer
    // writes to the same settings with full keys. Inside the group those would end up under
    // "Player/Containers/Player/Containers/".
    for (const QString& k : keys) paths.append(store()->value(k).toString());
    store()->endGroup();
    // The last stored folder that still exists ends up as the current one. The entry of a missing
    // folder is skipped but not deleted.
    for (const QString& p : paths)
        if (!p.isEmpty()) addContainer(p);
}

void Player::loadPinned() {
    PinnedTable->clearContents();
    PinnedTable->setRowCount(0);
    if (store()) {
        store()->beginGroup("Player/Pinned");
        const QStringList keys = store()->childKeys();
        QStringList paths;
        for (const QString& k : keys) paths.append(store()->value(k).toString());
        store()->endGroup();
        QList<playerWidgetItem*> rows;
        for (const QString& p : paths) {
            const QFileInfo f(p);
            if (!f.exists()) continue;   // its entry stays for when the drive is back
            // Made directly rather than by makeFileRow, which returns null for a file with a
            // pinned entry and would leave this list empty.
            rows.append(new playerWidgetItem(f, true));
        }
        appendRows(PinnedTable, rows);
    }
    showPinned();
    PinnedTable->sortItems(0, Qt::AscendingOrder);
    if (PinnedTable->currentItem()) PinnedTable->scrollToItem(PinnedTable->currentItem());
}

// Takes over the file that is now in use: clears both selections, works out the length and selects
// the file's row, listing its folder when needed. An empty or missing path ends with nothing
// selected. A path equal to the current one returns at once.
void Player::newfileselected(QString nf, int) {
    if (nf == currentFile_) return;
    currentFile_.clear();
    currentLength_ = 0;
    for (QTableWidget* t : {PlayerTable, PinnedTable}) {
        const QSignalBlocker block(t);
        t->setCurrentItem(nullptr);
    }
    const QFileInfo file(nf);
    if (!file.exists()) {
        // The live panel refused the file it was handed: its row has no length to show.
        if (!requestedFile_.isEmpty())
            if (QTableWidgetItem* it = findFileRow(requestedFile_))
                static_cast<playerWidgetItem*>(it)->clearLength();
        requestedFile_.clear();
        return;
    }
    currentFile_ = file.absoluteFilePath();
    requestedFile_.clear();
    bool knownRate = false;
    if (liveLib) {
        const auto& items = liveLib->playItems;
        const int n = int(items.size());
        const int index = liveLib->playlistIndex;
        if (index >= 0 && index < n) {
            const PlaylistItem& item = items[size_t(index)];
            quint64 samples = 0;
            // A list with fewer than two items takes its length from the play job. In a longer
            // list the item's first part counts, from start to end, or the whole item when it has
            // no parts. The step through quint32 keeps a 32-bit count with its top bit set
            // positive: -1294967296 becomes 3000000000 instead of a huge 64-bit number.
            if (n < 2) samples = quint64(quint32(liveLib->playJob.totalSamples));
            else if (item.partCount != 0 && item.parts)
                samples = quint64(quint32(item.parts[0].end - item.parts[0].start));
            else samples = quint64(quint32(item.totalSamples));
            // A rate below 50 Hz is no audio file (a text renamed .wav, an empty
            // playlist item): no length rather than a division by zero.
            if (item.sampleRate >= 50) {
                // Milliseconds: 441000 samples at 44100 Hz give 10000. The product is formed in 64
                // bits, where even the largest 32-bit count times 1000 fits.
                currentLength_ = samples * 1000 / quint64(item.sampleRate);
                knownRate = true;
            }
        }
    }
    // Selects a row without running the selection handlers, as the file is already in use. A
    // length that could not be worked out is cleared, so the row does not keep an old one.
    auto select = [&](QTableWidgetItem* it) {
        QTableWidget* t = tableOf(it);
        {
            const QSignalBlocker block(t);
            t->setCurrentItem(it);
        }
        auto* shown = static_cast<playerWidgetItem*>(it);
        if (knownRate) shown->setLength(currentLength_, true);
        else shown->clearLength();
    };
    QTableWidgetItem* row = findFileRow(currentFile_);
    if (row) select(row);
    if (!row || tableOf(row) != PinnedTable) {
        // May switch to another folder and so delete the rows of the file list. That is why the
        // row is looked up again afterwards instead of being used further.
        QTableWidgetItem* container = addContainer(file.absolutePath());
        Q_UNUSED(container);
        row = findFileRow(currentFile_);
        if (row) {
            // Still without a row, the file may be newer than the listing. A filled list is
            // brought up to date by its differences, an empty one is read completely, and then the
            // search is repeated once.
            select(row);
        } else if (PlayerTable->rowCount() > 0) {
            refreshContainer();
            if ((row = findFileRow(currentFile_))) select(row);
        } else {
            on_ContainerTable_currentItemChanged();
            if ((row = findFileRow(currentFile_))) select(row);
        }
    } else if (PlayerTable->rowCount() == 0) {
        on_ContainerTable_currentItemChanged();
    }
}

// Reads the stored state into the widgets. It runs after setupActions and Retranslate, and the
// constructor relies on the folder table being filled when it returns.
void Player::restoreState() {
    QRect def(QPoint(0, 0), size());
    // Without stored geometry the window opens 5 pixels to the right of its parent, with the tops
    // level.
    if (QWidget* p = parentWidget()) def.moveTopLeft(QPoint(p->geometry().right() + 5, p->geometry().top()));
    storedRect_ = store() ? store()->value("Geometry/Player", def).toRect() : def;
    restoreGeometryOnScreen(this, storedRect_);
    if (store()) {
        const QByteArray v = store()->value("Player/SplitterV").toByteArray();
        if (!v.isEmpty()) splitterV->restoreState(v);
        const QByteArray h = store()->value("Player/SplitterH").toByteArray();
        if (!h.isEmpty()) splitterH->restoreState(h);
        sortFlags_ = store()->value("Player/SortFiles", 0).toInt();
        playmode_ = store()->value("Player/Playmode", 0).toInt();
    }
    // setChecked does not emit triggered, so the sort slots do not run and no folder is read here.
    actSortSize_->setChecked(sortFlags_ & kSortSize);
    actSortTime_->setChecked(sortFlags_ & kSortTime);
    actSortReversed_->setChecked(sortFlags_ & kSortReversed);
    // The number comes from the settings and is used as an index into the four play mode actions,
    // so a value outside 0 to 3 falls back to 0.
    if (playmode_ < 0 || playmode_ > 3) playmode_ = 0;
    playModeActions_[playmode_]->setChecked(true);
    updateCursor(playmode_);
    if (liveLib) {
        // Level and solo come from liveLib itself; with signals blocked they are not sent back to
        // it as if the user had changed them.
        const QSignalBlocker a(PlayLevel), b(SoloButton);
        PlayLevel->setValue(int(liveLib->playLevelDb));
        SoloButton->setChecked(liveLib->solo);
    }
    showLevelTip();
    MonitorButton->hide();
    loadContainers();
    loadPinned();
}

// Stores window, splitters, sort order and play mode, and also the level and solo state held by
// liveLib. Folders and pinned files are missing here because their entries are written whenever a
// row is added or removed.
void Player::saveState() {
    if (!store()) return;
    store()->setValue("Geometry/Player", geometry());
    store()->setValue("Player/SplitterH", splitterH->saveState());
    store()->setValue("Player/SplitterV", splitterV->saveState());
    store()->setValue("Player/SortFiles", sortFlags_);
    store()->setValue("Player/Playmode", playmode_);
    if (liveLib) {
        store()->setValue("Buttons/PlayLevel", liveLib->playLevelDb);
        store()->setValue("Buttons/Solo", liveLib->solo);
    }
}

// Saves here as well as in the destructor, since closing a dialog only hides it by default and it
// may live on for long. hideme is emitted before the base class accepts the event.
void Player::closeEvent(QCloseEvent* event) {
    saveState();
    emit hideme();
    QDialog::closeEvent(event);
}

void Player::closeWindow() { close(); }

void Player::MoveBy(const QPoint& delta) { move(pos() + delta); }
