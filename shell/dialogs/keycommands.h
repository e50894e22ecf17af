#pragma once
// Key commands: the bindings of keys (with their modifiers) to commands of the player,
// the editor and the live panel, and the dialog that edits them. The main window asks
// commandsForKey for every shortcut-override event while one of those windows is
// active. Threads: GUI thread only (dialog, lookup and settings writes).

#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class QKeyEvent;
class QPushButton;
class QTableWidget;

struct KeyBinding {
    int key = 0;   // Qt key code; 0 while a new row has no key yet
    int modifiers = 0;   // Qt::KeyboardModifiers, the keypad flag included
    int player = 0;
    int editor = 0;
    int live = 0;
};

inline bool operator==(const KeyBinding& a, const KeyBinding& b) {
    return a.key == b.key && a.modifiers == b.modifiers && a.player == b.player && a.editor == b.editor &&
           a.live == b.live;
}

namespace keycmd {
enum Command {
    None = 0,
    Play,
    PlayPause,
    PlayStop,
    Stop,
    Mic,
    Connect,
    Record,
    MicUp,
    MicDown,
    HpUp,
    HpDown,
    PlayUp,
    PlayDown,
    Previous,
    Next,
    RecordingsList,
    Ignore,
    CommandCount
};
// The codes each column offers, in the order of its choice list.
extern const std::vector<int> kPlayerCommands, kEditorCommands, kLiveCommands;
std::vector<KeyBinding> DefaultMap();
// Keeps the bindings with at least one non-zero command offered by its own column.
std::vector<KeyBinding> Filter(const std::vector<KeyBinding>& bindings);
QString KeyName(int key, int modifiers);
}   // namespace keycmd

class KeyCommands : public QDialog {
    Q_OBJECT
public:
    explicit KeyCommands(QWidget* parent = nullptr);
    ~KeyCommands() override;

    // Empty while the dialog itself is active (the key is captured); else player,
    // editor and live codes of the first matching binding, 0, 0, 0 without one.
    QList<int> commandsForKey(QKeyEvent* event);

    const std::vector<KeyBinding>& bindings() const { return bindings_; }
    // Filled from the bindings at each show, or when first asked before one.
    QTableWidget* table();
    QString commandName(int code) const;

signals:
    void hideme();

public slots:
    void on_Add_pressed();
    void on_Delete_pressed();
    void on_Default_pressed();
    void on_Reset_pressed();
    void on_Cancel_pressed();
    void on_Ok_pressed();

protected:
    void showEvent(QShowEvent* event) override;
    // Made once at start: a change of language sets the command names and buttons again
    // (the table is filled from them at every show).
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupUi();
    void setTexts();
    void fillTable();
    void capture(QKeyEvent* event);

    std::vector<KeyBinding> bindings_;
    std::vector<KeyBinding> snapshot_;
    QStringList names_;
    QRect storedRect_;
    bool filled_ = false;
    QTableWidget* matrix_ = nullptr;
    QPushButton *add_ = nullptr, *reset_ = nullptr, *default_ = nullptr, *delete_ = nullptr,
                *cancel_ = nullptr, *ok_ = nullptr;
};
