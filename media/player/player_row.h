#pragma once
// One row of the player's file and pinned tables: the file's icon as a button, its
// display name (file name or alias), shortcut, length and a menu button, tinted by
// a colour tag. Alias, tag, shortcut and the last known length are kept per file in
// the settings group "Player/Files".
//
// Threads: GUI thread only.

#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <QTableWidgetItem>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QShortcut;
class QToolButton;
class playerWidget;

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

// Table item of type 1000 whose text is the display name (the sort key); it owns
// its widget until the table takes both.
class playerWidgetItem : public QTableWidgetItem {
public:
    playerWidgetItem(const QFileInfo& file, bool showMenu);
    playerWidget* widget() const { return widget_; }

private:
    playerWidget* widget_;
};

class playerWidget : public QFrame {
    Q_OBJECT
public:
    playerWidget(playerWidgetItem* item, const QFileInfo& file, bool showMenu);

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
    void editKey();
    void editName();
    QString settingsKey();

    QString path() const { return path_; }
    QString displayName() const { return name_; }
    QString tag() const { return tag_; }
    QString keyText() const { return key_; }
    QString lengthText() const { return length_; }
    QKeySequence shortcutKeys() const;
    playerWidgetItem* item() const { return item_; }
    QLineEdit* editField() const { return lineEdit; }
    QLabel* nameField() const { return nameLabel; }
    QLabel* keyField() const { return keyLabel; }
    QLabel* sizeField() const { return sizeLabel; }
    QToolButton* iconField() const { return iconButton; }
    QPushButton* menuField() const { return menuButton; }
    QIcon icon() const { return icon_; }

public slots:
    void on_iconButton();
    void on_menuButton();
    void on_editfinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showName();

    playerWidgetItem* item_;
    QToolButton* iconButton;
    QLabel* nameLabel;
    QLineEdit* lineEdit;
    QLabel* keyLabel;
    QLabel* sizeLabel;
    QPushButton* menuButton;
    QShortcut* shortcut_;
    QString key_cache_;
    bool keyCached_ = false;
    QString path_, name_, tag_ = "transparent", key_, length_;
    QIcon icon_;
    bool showMenu_ = true;
    bool finishing_ = false;
};
