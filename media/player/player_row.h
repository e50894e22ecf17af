#pragma once
// One row of the player's file and pinned tables: the file's icon as a button, its
// display name (file name or alias), shortcut, length and a menu button, tinted by
// a colour tag. Alias, tag, shortcut and the last known length are kept per file in
// the settings group "Player/Files".
//
// A row is a table item that holds its state; the table's row delegate paints it and
// takes the clicks on its two buttons. No row has widgets of its own: a folder of
// ten thousand files would otherwise build sixty thousand of them. The only widgets
// are made where the user acts: the edit field while an alias or key is typed, and a
// shortcut object for a row that has a key.
//
// Threads: GUI thread only.

#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableWidgetItem>

class QLineEdit;
class QMenu;
class QPushButton;
class QShortcut;
class QTableWidget;
class QToolButton;

// The settings key of a path: the path without "/ . , { } blank : _" (backslashes
// stay), so that it can name a settings entry.
QString playerSettingsKey(const QString& path);

// "m:ss" of whole seconds.
QString playerLengthText(quint32 seconds);

// The play length a sound file's header gives, in milliseconds: the data chunk of a
// WAV/BWF file over its byte rate, an MPEG audio file's size over its first frame's
// bit rate. -1 when the header says nothing usable.
qint64 playerHeaderLengthMs(const QString& path);

// The one row menu of all rows; set by the player that builds it.
extern QMenu* playerRowMenu;

// Table item of type 1000 whose text is the display name (the sort key).
class playerWidgetItem : public QTableWidgetItem {
public:
    playerWidgetItem(const QFileInfo& file, bool showMenu);
    ~playerWidgetItem() override;

    // The roles the row delegate paints from (besides the display name).
    enum Role { PathRole = Qt::UserRole + 1, TagRole, KeyRole, LengthRole, MenuRole, EditRole };
    QVariant data(int role) const override;

    void setFile(const QFileInfo& file, bool showMenu);
    // fromMs: value in milliseconds (stored); else a byte count at 44.1 kHz 16-bit stereo.
    void setLength(quint64 value, bool fromMs);
    // The length is unknown (the file cannot be played): no length shows.
    void clearLength();
    void setName(const QString& text);
    void setTag(const QString& colour);
    void setKey(const QString& text);
    void loadSettings();
    void saveSettings();
    QString settingsKey();

    // The row's buttons: the icon acts as a double press of the row, the menu sets
    // tag, alias or key. Editing opens the row's edit field in its table.
    void on_iconButton();
    void on_menuButton();
    void editKey();
    void editName();
    // The table took the row: a row key becomes active in it.
    void placed();

    QString path() const { return path_; }
    QString displayName() const { return name_; }
    QString tag() const { return tag_; }
    QString keyText() const { return key_; }
    QString lengthText() const { return length_; }
    QKeySequence shortcutKeys() const { return keys_; }
    QIcon icon() const { return icon_; }
    bool showsMenu() const { return showMenu_; }

private:
    friend class playerRowDelegate;
    void edit(bool keyMode);
    void finishEdit(QLineEdit* field, bool keyMode);
    void updateShortcut();
    void repaint();

    QString path_, name_, tag_ = "transparent", key_, length_;
    QString keyCache_;
    bool keyCached_ = false;
    QKeySequence keys_;
    QIcon icon_;
    bool showMenu_ = true;
    // The part being edited: 0 none, 1 name, 2 key.
    int editing_ = 0;
    QPointer<QShortcut> shortcut_;
};

// Paints the rows of a player table and handles presses on their buttons. Parts of a
// row, left to right: icon button (square), name, key, length, menu button (square).
class playerRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Part { None, IconPart, NamePart, KeyPart, LengthPart, MenuPart };

    explicit playerRowDelegate(QTableWidget* table);

    // Where a part of a row lies in the table's viewport; empty when the row shows no
    // such part or is not in this table.
    static QRect partRect(const QTableWidget* table, const QTableWidgetItem* item, Part part);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QRect partIn(const QRect& cell, const QModelIndex& index, const QFont& font, Part part);
    playerWidgetItem* itemAt(const QPoint& pos) const;

    QTableWidget* table_;
    QWidget* viewport_;
    // Unshown buttons whose looks (style, style sheets) the painted buttons take.
    QToolButton* iconLook_;
    QPushButton* menuLook_;
    // The button under a press that has not been released yet.
    QPersistentModelIndex pressed_;
    Part pressedPart_ = None;
    bool pressedInside_ = false;
};

// Sets a player table up to show rows: its delegate.
void playerSetUpRowTable(QTableWidget* table);
