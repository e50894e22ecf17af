/*
 * Edits and looks up keyboard shortcuts, each tying a key and its modifiers to one command code
 * for the player, the editor and the live window. Bindings come from the settings or the default
 * map, pass through Filter and are held twice: a working copy that the table edits, and a snapshot
 * to go back to. Showing the dialog takes the snapshot and rebuilds the table; saving reads the
 * combo boxes back, writes the settings and renews the snapshot; hiding restores it. Key events
 * come in through commandsForKey, which answers with commands or, while the dialog is the active
 * window, captures the key for the selected row.
 */
#include "keycommands.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "binding/dialogs/dialog_services.h"
#include "kit/globals.h"

namespace keycmd {

// The order of each list is the order of its combo box: fillTable adds the entries in sequence and
// on_Ok_pressed turns the chosen index back into a code through the same list. None stays first
// because indexIn falls back to index 0.
const std::vector<int> kPlayerCommands = {None, PlayPause, Stop, PlayUp, PlayDown, Previous, Next};
const std::vector<int> kEditorCommands = {None, Play, PlayPause, Stop};
const std::vector<int> kLiveCommands = {None,   PlayStop, Mic,     Stop, Connect,
                                        Record, MicUp,    MicDown, HpUp, HpDown};

// Each row gives key, modifiers, then the player, editor and live commands. Keypad Enter, for
// example, is PlayPause in the player and the editor but PlayStop in the live window.
std::vector<KeyBinding> DefaultMap() {
    const int keypad = Qt::KeypadModifier;
    return {
        {Qt::Key_MediaPlay, 0, PlayPause, PlayPause, None},
        {Qt::Key_Period, keypad, Stop, Stop, Stop},
        {Qt::Key_Enter, keypad, PlayPause, PlayPause, PlayStop},
        {Qt::Key_X, 0, None, None, PlayStop},
        {Qt::Key_Space, 0, None, None, Mic},
        {Qt::Key_C, 0, None, None, Connect},
        {Qt::Key_R, 0, None, None, Record},
        {Qt::Key_Up, 0, PlayUp, None, MicUp},
        {Qt::Key_Down, 0, PlayDown, None, MicDown},
        {Qt::Key_Left, 0, None, None, HpDown},
        {Qt::Key_Right, 0, None, None, HpUp},
        {Qt::Key_MediaPrevious, 0, Previous, None, None},
        {Qt::Key_MediaNext, 0, Next, None, None},
    };
}

namespace {
// Code 0 counts as no command even though the lists contain None, so a binding of nothing but None
// does not pass Filter.
bool offered(const std::vector<int>& list, int code) {
    return code != 0 && std::find(list.begin(), list.end(), code) != list.end();
}
// A code missing from the list gives index 0, so the box shows None and saving stores None. In the
// editor list PlayPause gives 2, and index 2 leads back to PlayPause on saving.
int indexIn(const std::vector<int>& list, int code) {
    const auto it = std::find(list.begin(), list.end(), code);
    return it == list.end() ? 0 : int(it - list.begin());
}
}   // namespace

// Keeps a binding as soon as one of its three commands is offered in its own column; the other two
// codes stay as they are, even when their lists lack them.
std::vector<KeyBinding> Filter(const std::vector<KeyBinding>& bindings) {
    std::vector<KeyBinding> kept;
    for (const KeyBinding& b : bindings)
        if (offered(kPlayerCommands, b.player) || offered(kEditorCommands, b.editor) ||
            offered(kLiveCommands, b.live))
            kept.push_back(b);
    return kept;
}

// Builds the label from the modifier prefixes and the key's name: Key_Period with the keypad
// modifier gives "Keypad .". Shift adds no prefix, and key 0 leaves just the prefixes.
QString KeyName(int key, int modifiers) {
    QString text;
    if (modifiers & Qt::ControlModifier) text += QObject::tr("Ctrl+");
    if (modifiers & Qt::AltModifier) text += QObject::tr("Alt+");
    if (modifiers & Qt::KeypadModifier) text += QObject::tr("Keypad ");
    struct Name {
        int key;
        const char* text;
    };
    // The names are only marked for translation here, under the QObject context, because the table
    // is built once; QObject::tr looks them up on each call and so follows a change of language.
    static const Name kNames[] = {
        {Qt::Key_Space, QT_TRANSLATE_NOOP("QObject", "Space-bar")},
        {Qt::Key_Escape, QT_TRANSLATE_NOOP("QObject", "Esc")},
        {Qt::Key_Tab, QT_TRANSLATE_NOOP("QObject", "Tab")},
        {Qt::Key_Return, QT_TRANSLATE_NOOP("QObject", "Return")},
        {Qt::Key_Enter, QT_TRANSLATE_NOOP("QObject", "Enter")},
        {Qt::Key_Insert, QT_TRANSLATE_NOOP("QObject", "Insert")},
        {Qt::Key_Delete, QT_TRANSLATE_NOOP("QObject", "Delete")},
        {Qt::Key_Home, QT_TRANSLATE_NOOP("QObject", "Home")},
        {Qt::Key_End, QT_TRANSLATE_NOOP("QObject", "End")},
        {Qt::Key_Left, QT_TRANSLATE_NOOP("QObject", "Left")},
        {Qt::Key_Up, QT_TRANSLATE_NOOP("QObject", "Up")},
        {Qt::Key_Right, QT_TRANSLATE_NOOP("QObject", "Right")},
        {Qt::Key_Down, QT_TRANSLATE_NOOP("QObject", "Down")},
        {Qt::Key_PageUp, QT_TRANSLATE_NOOP("QObject", "Page up")},
        {Qt::Key_PageDown, QT_TRANSLATE_NOOP("QObject", "Page down")},
        {Qt::Key_VolumeDown, QT_TRANSLATE_NOOP("QObject", "Volume down")},
        {Qt::Key_VolumeUp, QT_TRANSLATE_NOOP("QObject", "Volume up")},
        {Qt::Key_MediaPlay, QT_TRANSLATE_NOOP("QObject", "Media play")},
        {Qt::Key_MediaStop, QT_TRANSLATE_NOOP("QObject", "Media stop")},
        {Qt::Key_MediaPrevious, QT_TRANSLATE_NOOP("QObject", "Media previous")},
        {Qt::Key_MediaNext, QT_TRANSLATE_NOOP("QObject", "Media next")},
        {Qt::Key_MediaRecord, QT_TRANSLATE_NOOP("QObject", "Media record")},
        {Qt::Key_MediaPause, QT_TRANSLATE_NOOP("QObject", "Media pause")},
    };
    for (const Name& n : kNames)
        if (n.key == key) return text + QObject::tr(n.text);
    // In this range Qt's key codes equal the Latin-1 characters, so the code itself is the text.
    // Space, 0x20, lies just below and is named in the table above.
    if (key >= 0x21 && key <= 0xFF) return text + QChar(key).toUpper();
    // Function keys and other special keys: Qt's own name.
    if (key != 0) return text + QKeySequence(key).toString(QKeySequence::NativeText);
    return text;
}

}   // namespace keycmd

using namespace keycmd;

KeyCommands::KeyCommands(QWidget* parent) : QDialog(parent) {
    setupUi();
    setTexts();
    // Without a stored rectangle the size set in setupUi applies, so this has to come after it.
    storedRect_ =
        appSettings ? appSettings->value("Geometry/KeyboardEditor", geometry()).toRect() : geometry();
    std::vector<KeyBinding> loaded;
    // The Size entry only tells that a list was saved; the count comes from the array itself. A
    // saved empty list therefore stays empty instead of bringing the defaults back.
    if (appSettings && appSettings->contains("KeyboardCommands/Size")) {
        const int n = appSettings->beginReadArray("KeyboardCommands/List");
        for (int i = 0; i < n; ++i) {
            appSettings->setArrayIndex(i);
            // A missing or unreadable value is 0 (toInt's failure value).
            loaded.push_back({appSettings->value("key").toInt(), appSettings->value("modifiers").toInt(),
                              appSettings->value("player").toInt(), appSettings->value("editor").toInt(),
                              appSettings->value("live").toInt()});
        }
        appSettings->endArray();
    } else {
        loaded = DefaultMap();
    }
    bindings_ = Filter(loaded);
    snapshot_ = bindings_;
    // The table waits for the first show: a row of widgets per binding, each polished
    // under the style sheet, was most of the cost of this dialog at program start.
}

// Gives the table filled even when the dialog has not been shown yet.
QTableWidget* KeyCommands::table() {
    if (!filled_) fillTable();
    return matrix_;
}

KeyCommands::~KeyCommands() = default;

// A code outside the list of names gives an empty string.
QString KeyCommands::commandName(int code) const {
    return code >= 0 && code < names_.size() ? names_[code] : QString();
}

void KeyCommands::setupUi() {
    setObjectName("KeyCommands");
    // The menu entry that opens it names it, in its translation.
    setWindowTitle(QCoreApplication::translate("MainWindow", "Keyboard shortcuts ...")
                       .remove(QStringLiteral("..."))
                       .trimmed());
    resize(545, 492);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(9, 9, 9, 9);
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        // Without focus on the buttons, Space and the arrow keys don't operate them and can be
        // captured as shortcuts.
        b->setFocusPolicy(Qt::NoFocus);
        // A QDialog makes its push buttons auto-default otherwise, and Enter could then press one.
        b->setAutoDefault(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return b;
    };
    auto* top = new QHBoxLayout;
    top->addWidget(add_ = button("Add"));
    top->addWidget(reset_ = button("Reset"));
    top->addWidget(default_ = button("Default"));
    top->addWidget(delete_ = button("Delete"));
    layout->addLayout(top);
    matrix_ = new QTableWidget(this);
    matrix_->setObjectName("matrix");
    matrix_->setFocusPolicy(Qt::NoFocus);
    matrix_->verticalHeader()->hide();
    matrix_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(matrix_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cancel_ = button("Cancel"));
    bottom->addWidget(ok_ = button("Ok"));
    layout->addLayout(bottom);
    // Connects slots such as on_Add_pressed by object name, so the buttons must already be named
    // children of the dialog, and renaming one cuts its connection.
    QMetaObject::connectSlotsByName(this);
}

void KeyCommands::setTexts() {
    // The position in this list is the command code: commandName and fillTable index it directly,
    // so an entry may not move without its code.
    names_ = QStringList{tr("None"),
                         tr("Play"),
                         tr("Play/Pause"),
                         tr("Play/Stop"),
                         tr("Stop"),
                         tr("Mic"),
                         tr("Connect"),
                         tr("Record"),
                         tr("Mic Volume up"),
                         tr("Mic Volume down"),
                         tr("HP Volume up"),
                         tr("HP Volume down"),
                         tr("Play Volume up"),
                         tr("Play Volume down"),
                         tr("Previous"),
                         tr("Next"),
                         tr("Recordings list"),
                         QStringLiteral("Ignore")};
    add_->setText(tr("Add"));
    reset_->setText(tr("Reset"));
    default_->setText(tr("Default"));
    delete_->setText(tr("Delete"));
    cancel_->setText(tr("Cancel"));
    ok_->setText(tr("Save"));
}

// Renews the names and the button texts; the table takes them up when fillTable next runs, at the
// latest on the next show.
void KeyCommands::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) setTexts();
}

// Rebuilds the table from the bindings, with row i showing binding i. Capture, delete and save
// rely on that match.
void KeyCommands::fillTable() {
    filled_ = true;
    matrix_->clear();
    matrix_->setColumnCount(4);
    matrix_->setHorizontalHeaderLabels({tr("Key"), tr("Player"), tr("Editor"), tr("Live Window")});
    matrix_->setRowCount(int(bindings_.size()));
    const std::vector<int>* lists[3] = {&kPlayerCommands, &kEditorCommands, &kLiveCommands};
    for (int row = 0; row < int(bindings_.size()); ++row) {
        const KeyBinding& b = bindings_[size_t(row)];
        auto* label = new QLabel(KeyName(b.key, b.modifiers));
        label->setCursor(Qt::IBeamCursor);
        label->setToolTip(tr("Type in key. Combine with Ctrl or Alt."));
        matrix_->setCellWidget(row, 0, label);
        const int codes[3] = {b.player, b.editor, b.live};
        for (int c = 0; c < 3; ++c) {
            auto* box = new QComboBox;
            box->setFocusPolicy(Qt::NoFocus);
            for (int code : *lists[c]) box->addItem(names_[code]);
            box->setCurrentIndex(indexIn(*lists[c], codes[c]));
            matrix_->setCellWidget(row, c + 1, box);
        }
    }
    // Each command column as wide as its longest name: a stretched column cut them.
    QHeaderView* header = matrix_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Sums the least width that shows everything: with a frame of 1, a key header of 40, command
    // columns of 120, 100 and 130 and a scroll bar of 15, that is 2 + 40 + 350 + 15 = 407.
    int wanted = matrix_->frameWidth() * 2 + header->sectionSizeHint(0);
    for (int c = 1; c < 4; ++c) {
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        matrix_->resizeColumnToContents(c);
        wanted += header->sectionSize(c);
    }
    if (matrix_->verticalScrollBar()) wanted += matrix_->verticalScrollBar()->sizeHint().width();
    matrix_->setMinimumWidth(wanted);
}

// Returns the player, editor and live commands in that order, or three zeros for an unbound key.
// An empty list means that the dialog took the key for itself.
QList<int> KeyCommands::commandsForKey(QKeyEvent* event) {
    if (QApplication::activeWindow() == this) {
        capture(event);
        return {};
    }
    const int mods = int(event->modifiers());
    // The modifiers must match exactly, so Enter with the keypad modifier and Return are different
    // shortcuts. The first matching binding wins.
    for (const KeyBinding& b : bindings_)
        if (b.key == event->key() && b.modifiers == mods) return {b.player, b.editor, b.live};
    return {0, 0, 0};
}

// Puts the key into the selected row, provided its key column is the current cell. The binding
// changes at once, whereas the commands are read from the boxes on saving.
void KeyCommands::capture(QKeyEvent* event) {
    event->accept();
    const int row = matrix_->currentRow();
    if (row < 0 || row >= int(bindings_.size()) || matrix_->currentColumn() != 0) return;
    const int key = event->key();
    // Shift, Ctrl and Alt arrive as key presses of their own before the key they modify, and would
    // otherwise be bound themselves.
    if (key == Qt::Key_Escape || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt) return;
    const int mods = int(event->modifiers());
    // A combination already in use selects its row instead of being bound twice, since the lookup
    // would never reach the second one.
    for (int i = 0; i < int(bindings_.size()); ++i) {
        if (bindings_[size_t(i)].key == key && bindings_[size_t(i)].modifiers == mods) {
            matrix_->setCurrentCell(i, 0);
            return;
        }
    }
    bindings_[size_t(row)].key = key;
    bindings_[size_t(row)].modifiers = mods;
    if (auto* label = qobject_cast<QLabel*>(matrix_->cellWidget(row, 0))) label->setText(KeyName(key, mods));
}

void KeyCommands::on_Add_pressed() {
    bindings_.push_back(KeyBinding{});
    fillTable();
    matrix_->setCurrentCell(int(bindings_.size()) - 1, 0);
}

void KeyCommands::on_Delete_pressed() {
    // Removing a row shifts those below it, so the selection is asked anew each time. Binding and
    // table row go together to keep their indexes equal.
    while (!matrix_->selectedRanges().isEmpty()) {
        const int row = matrix_->selectedRanges().first().topRow();
        if (row >= 0 && row < int(bindings_.size())) bindings_.erase(bindings_.begin() + row);
        matrix_->removeRow(row);
    }
}

// Like Reset, this changes only the working copy; the settings stay untouched until saving.
void KeyCommands::on_Default_pressed() {
    bindings_ = Filter(DefaultMap());
    fillTable();
}

void KeyCommands::on_Reset_pressed() {
    bindings_ = snapshot_;
    fillTable();
}

void KeyCommands::on_Cancel_pressed() {
    // Drops the edits before the signal goes out, so a listener already finds the earlier
    // bindings.
    bindings_ = snapshot_;
    emit hideme();
}

void KeyCommands::on_Ok_pressed() {
    const std::vector<int>* lists[3] = {&kPlayerCommands, &kEditorCommands, &kLiveCommands};
    for (int row = 0; row < matrix_->rowCount() && row < int(bindings_.size()); ++row) {
        KeyBinding& b = bindings_[size_t(row)];
        int* fields[3] = {&b.player, &b.editor, &b.live};
        for (int c = 0; c < 3; ++c) {
            auto* box = qobject_cast<QComboBox*>(matrix_->cellWidget(row, c + 1));
            // A cell without a combo box leaves its command as it was.
            if (!box) continue;
            const int index = box->currentIndex();
            if (index >= 0 && index < int(lists[c]->size())) *fields[c] = (*lists[c])[size_t(index)];
        }
    }
    std::vector<KeyBinding> written;
    // Rows that never got a key are dropped, both from the settings and from the bindings kept in
    // memory.
    for (const KeyBinding& b : bindings_)
        if (b.key != 0) written.push_back(b);
    if (appSettings) {
        appSettings->setValue("KeyboardCommands/Size", int(bindings_.size()));
        // Cleared first, so that a shorter list leaves no entries of the longer one behind: going
        // from 13 to 10 would otherwise keep the last three.
        appSettings->remove("KeyboardCommands/List");
        appSettings->beginWriteArray("KeyboardCommands/List", int(written.size()));
        for (int i = 0; i < int(written.size()); ++i) {
            appSettings->setArrayIndex(i);
            const KeyBinding& b = written[size_t(i)];
            appSettings->setValue("editor", b.editor);
            appSettings->setValue("player", b.player);
            appSettings->setValue("live", b.live);
            appSettings->setValue("key", b.key);
            appSettings->setValue("modifiers", b.modifiers);
        }
        appSettings->endArray();
    }
    bindings_ = written;
    // Must precede the signal: hiding copies the snapshot back over the bindings and would
    // otherwise undo what was just saved.
    snapshot_ = bindings_;
    emit hideme();
}

void KeyCommands::showEvent(QShowEvent* event) {
    snapshot_ = bindings_;
    if (storedRect_.width() > 0) restoreGeometryOnScreen(this, storedRect_);
    fillTable();
    // The slots run on press, so the dialog may be hidden before the button is released; this
    // keeps it from reappearing pressed.
    cancel_->setDown(false);
    ok_->setDown(false);
    QDialog::showEvent(event);
}

void KeyCommands::hideEvent(QHideEvent* event) {
    // Closing by any route other than saving discards the edits; after saving, both copies are
    // equal and nothing changes.
    bindings_ = snapshot_;
    storedRect_ = geometry();
    if (appSettings) appSettings->setValue("Geometry/KeyboardEditor", storedRect_);
    QDialog::hideEvent(event);
}

// Keeps keys from QDialog's own handling, where Escape would close the dialog. Capturing happens
// through commandsForKey instead.
void KeyCommands::keyPressEvent(QKeyEvent* event) { event->accept(); }
