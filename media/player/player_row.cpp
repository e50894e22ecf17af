/*
 * Turns one table cell into a full row for a sound or video file: icon button, name, shortcut key,
 * length and menu button, painted instead of built from widgets. The item holds the values and
 * hands them out through its data() roles. The delegate reads those roles and lays the parts out
 * with partIn, which also serves the edit fields, the tool tip and the mouse presses. Button
 * presses go back to the item, which reports a double click or opens the shared menu and stores
 * changes in appSettings. A new item needs placed() once it is in a table, because its shortcut
 * hangs on the table.
 */
#include "player_row.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFileIconProvider>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

#include "kit/globals.h"
#include "kit/looks/looks.h"

// One menu shared by the rows, set from outside. While it is null the menu button does nothing.
QMenu* playerRowMenu = nullptr;

// Dropping the slashes matters most: QSettings reads a slash as a group separator, and the path
// has to stay one group name. "/rec/a_1.wav" becomes "reca1wav". The folder is part of the key, so
// a file moved elsewhere starts without its stored values.
QString playerSettingsKey(const QString& path) {
    QString key;
    key.reserve(path.size());
    for (const QChar c : path)
        if (!QStringLiteral("/.,{} :_").contains(c)) key.append(c);
    return key;
}

// Minutes are not carried into hours: 75 gives "1:15" and 3725 gives "62:05".
QString playerLengthText(quint32 seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

namespace {

// The step through quint8 matters where char is signed: a byte of 0x80 or more would otherwise
// widen to a negative number and set all the higher bits.
quint32 le32(const char* p) {
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
           quint32(quint8(p[3])) << 24;
}

// Bytes of an open file at a position: from the head already read, else read there.
class FileBytes {
public:
    // Keeps a reference to the file, which must stay open and outlive this object.
    FileBytes(QFile& file, QByteArray head) : file_(file), head_(std::move(head)) {}
    QByteArray at(qint64 pos, int n) {
        // fromRawData copies nothing, so the result points into head_ and must not outlive this
        // object. The other path may return fewer than n bytes, or none after a failed seek, so
        // callers check the size.
        if (pos + n <= head_.size()) return QByteArray::fromRawData(head_.constData() + pos, n);
        if (!file_.seek(pos)) return QByteArray();
        return file_.read(n);
    }
    const QByteArray& head() const { return head_; }

private:
    QFile& file_;
    QByteArray head_;
};

// RIFF/WAVE: the data chunk over the format's byte rate; a data size past the end of
// the file (a recording still being written) counts what is there. Chunks are
// walked by their headers, so a long chunk before the data costs one seek.
qint64 WavLengthMs(FileBytes& bytes, qint64 fileSize) {
    // Returns -1 for anything that is not a readable WAVE file, which lets the caller try another
    // format; 0 is a real length. With a byte rate of 176400, a data chunk of 1764000 bytes gives
    // 10000 ms.
    const QByteArray& head = bytes.head();
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return -1;
    quint32 byteRate = 0;
    qint64 at = 12;
    // Every step moves on by at least 8 bytes; the cap keeps a corrupt file short.
    for (int step = 0; step < 4096 && at + 8 <= fileSize; ++step) {
        const QByteArray chunk = bytes.at(at, 8);
        if (chunk.size() < 8) return -1;
        const quint32 size = le32(chunk.constData() + 4);
        // The byte rate is the four bytes at offset 8 of the chunk's body, so 12 bytes of the body
        // must lie inside the file.
        if (qstrncmp(chunk.constData(), "fmt ", 4) == 0 && at + 8 + 12 <= fileSize) {
            const QByteArray fmt = bytes.at(at + 8 + 8, 4);
            if (fmt.size() == 4) byteRate = le32(fmt.constData());
        }
        if (qstrncmp(chunk.constData(), "data", 4) == 0) {
            // Without a byte rate from an earlier format chunk there is nothing to divide by.
            if (byteRate == 0) return -1;
            const qint64 data = std::min<qint64>(size, fileSize - (at + 8));
            return data < 0 ? -1 : data * 1000 / byteRate;
        }
        // Chunks are padded to an even length and the pad byte is not in the size: a size of 5
        // moves on by 8 + 5 + 1 = 14. Widening the size first keeps a value near 4 GB from
        // wrapping, so the walk cannot step backwards.
        at += 8 + qint64(size) + (size & 1);
    }
    return -1;
}

// MPEG audio: the first frame header after an ID3v2 tag; constant bit rate assumed.
qint64 MpegLengthMs(const QByteArray& head, qint64 fileSize) {
    // The tag's size is stored with seven bits to a byte: the bytes 0, 0, 2, 1 mean 2 * 128 + 1 =
    // 257, so the search starts at 267 with the ten-byte tag header. A tag that reaches past the
    // head leaves nothing to search and gives -1.
    qint64 at = 0;
    if (head.size() >= 10 && head.startsWith("ID3"))
        at = 10 + (qint64(head[6] & 0x7f) << 21 | qint64(head[7] & 0x7f) << 14 | qint64(head[8] & 0x7f) << 7 |
                   qint64(head[9] & 0x7f));
    // Bit rates in kbit/s, one row for each of layers I, II and III, indexed by the upper four
    // bits of the header's third byte.
    static const int kV1[3][15] = {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                   {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                   {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
    static const int kV2[3][15] = {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                   {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                   {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    for (; at + 4 <= head.size(); ++at) {
        const quint8 b1 = quint8(head[int(at)]), b2 = quint8(head[int(at + 1)]),
                     b3 = quint8(head[int(at + 2)]);
        // A frame starts with eleven set bits; any other position is stepped over a byte at a
        // time.
        if (b1 != 0xff || (b2 & 0xe0) != 0xe0) continue;
        const int version = (b2 >> 3) & 3;   // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int layer = (b2 >> 1) & 3;   // 3 layer I, 2 layer II, 1 layer III
        const int index = b3 >> 4;
        // Reserved versions and layers, free format (0) and the invalid rate (15) have no usable
        // table entry. They also show that the set bits were chance data, so the search goes on.
        if (version == 1 || layer == 0 || index == 0 || index == 15) continue;
        // The layer bits count downwards, so 3 - layer picks the row. The bytes ff fb 90 give
        // version 3, layer 1 and index 9, thus kV1[2][9] = 128.
        const int kbps = (version == 3 ? kV1 : kV2)[3 - layer][index];
        // Bits divided by kbit/s are milliseconds: 4800000 bytes at 128 give 38400000 / 128 =
        // 300000 ms, five minutes.
        return kbps > 0 ? (fileSize - at) * 8 / kbps : -1;
    }
    return -1;
}

// Compares exactly, so the caller passes the suffix in lower case.
bool IsMpegSuffix(const QString& suffix) {
    return suffix == "mp2" || suffix == "mp3" || suffix == "mpg" || suffix == "mpa";
}

// The icons every row shows, made once: QIcon(":/Menu") decodes its file and the
// file icon provider looks the MIME type up in the database for each file it is given.
struct RowIcons {
    QIcon menu{QStringLiteral(":/Menu")};
    QIcon video{QStringLiteral(":/mime_video")};
    QIcon audio{QStringLiteral(":/mime_audio")};
    QHash<QString, QIcon> bySuffix;
};
RowIcons* rowIcons = nullptr;

// Made on first use, when the application object exists, as icons need it. The post routine frees
// them while the application is being destroyed, ahead of static destruction, and clearing the
// pointer lets a later call build them again.
RowIcons& Icons() {
    if (!rowIcons) {
        rowIcons = new RowIcons;
        qAddPostRoutine([] {
            delete rowIcons;
            rowIcons = nullptr;
        });
    }
    return *rowIcons;
}

// The provider's icon for a file goes by its type, which for these files the suffix
// names.
QIcon FileIcon(const QFileInfo& file) {
    // The first file met with a suffix decides the icon for that suffix from then on. Lower case
    // lets "WAV" and "wav" share an entry, and the provider is constructed only on a miss.
    QHash<QString, QIcon>& cache = Icons().bySuffix;
    const QString suffix = file.suffix().toLower();
    auto at = cache.constFind(suffix);
    if (at == cache.constEnd()) at = cache.insert(suffix, QFileIconProvider().icon(file));
    return *at;
}

constexpr int kSpacing = 6;   // between the parts of a row

}   // namespace

// Length in milliseconds from the file's own header, or -1 when the file cannot be opened or its
// header tells nothing.
qint64 playerHeaderLengthMs(const QString& path) {
    QFile file(path);
    // Unbuffered: a header is a few hundred bytes, not a buffer's worth.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return -1;
    const qint64 size = file.size();
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool mpeg = IsMpegSuffix(suffix);
    // An MPEG file may carry a long tag before its first frame, hence the larger head. For the
    // others 512 bytes usually cover the chunk headers, and FileBytes seeks for those further on.
    FileBytes bytes(file, file.read(mpeg ? 64 * 1024 : 512));
    // The WAVE check runs whatever the suffix says, since it rests on a clear signature. The frame
    // search would find matches in arbitrary data, so it is kept to files with an MPEG suffix.
    const qint64 wav = WavLengthMs(bytes, size);
    if (wav >= 0) return wav;
    if (mpeg) return MpegLengthMs(bytes.head(), size);
    return -1;
}

// ---- the row ----

playerWidgetItem::playerWidgetItem(const QFileInfo& file, bool showMenu)
    : QTableWidgetItem(QString(), QTableWidgetItem::UserType) {
    // The UserType given to the base above is the mark the delegate checks before it casts a table
    // item to this class.
    setFile(file, showMenu);
}

// The shortcut is a child of the table but calls into this item, so it has to go with the item.
// The code relies on shortcut_ clearing itself if the table deleted the shortcut first.
playerWidgetItem::~playerWidgetItem() { delete shortcut_.data(); }

// The delegate sees the row through these roles alone. The values live in plain members, so
// changing one tells the view nothing, and the setters call repaint() themselves.
QVariant playerWidgetItem::data(int role) const {
    switch (role) {
    case PathRole: return path_;
    case TagRole: return tag_;
    case KeyRole: return key_;
    case LengthRole: return length_;
    case MenuRole: return showMenu_;
    case EditRole: return editing_;
    case Qt::DecorationRole: return icon_;
    default: return QTableWidgetItem::data(role);
    }
}

// Cached because loading and saving both ask for it; setFile drops the cache when the path
// changes.
QString playerWidgetItem::settingsKey() {
    if (!keyCached_) {
        keyCache_ = playerSettingsKey(path_);
        keyCached_ = true;
    }
    return keyCache_;
}

// The order counts: the path comes first because the name, the header length and the settings key
// derive from it, then the defaults, and loadSettings last so that stored values replace them.
void playerWidgetItem::setFile(const QFileInfo& file, bool showMenu) {
    path_ = file.absoluteFilePath();
    keyCached_ = false;
    showMenu_ = showMenu;
    icon_ = FileIcon(file);
    // The video recorded beside a recording.
    const QString video = file.absolutePath() + "/" + file.completeBaseName() + ".mp4";
    // The complete base name drops just the last suffix, so "a.b.wav" looks for "a.b.mp4".
    if (QFileInfo::exists(video)) {
        const QIcon mp4 = FileIcon(QFileInfo(video));
        icon_ = mp4.isNull() ? Icons().video : mp4;
    } else if (file.suffix() == "zpl") {
        icon_ = Icons().audio;
    }
    setTag(QString());
    setName(QString());
    // The header's length where it has one; the byte estimate (44.1 kHz 16-bit stereo)
    // only for a file that says nothing. A stored length still wins (loadSettings).
    const qint64 headerMs = playerHeaderLengthMs(path_);
    // Assigned directly, because setLength with milliseconds would also save, and a length read
    // from the header is not meant to become a stored one here.
    if (headerMs >= 0) length_ = playerLengthText(quint32(headerMs / 1000));
    else setLength(quint64(quint32(file.size())), false);
    loadSettings();
}

void playerWidgetItem::repaint() {
    // An item that is not in a table yet, as during construction, has nothing to redraw.
    if (QTableWidget* table = tableWidget()) table->viewport()->update(table->visualItemRect(this));
}

// The value is milliseconds or a byte count, depending on fromMs. As bytes, 1764000 / 176400 gives
// "0:10". A length given in milliseconds is saved and from then on wins over the header; the
// estimate from bytes is not saved.
void playerWidgetItem::setLength(quint64 value, bool fromMs) {
    const quint32 seconds = fromMs ? quint32(value / 1000) : quint32(value) / 176400u;
    length_ = playerLengthText(seconds);
    repaint();
    if (fromMs) saveSettings();
}

void playerWidgetItem::clearLength() {
    length_.clear();
    repaint();
}

// An empty text brings back the file name. In a table, the header's signal is sent by hand so that
// its listeners can sort again under the new name. That may move the row, so a row number taken
// before this call can be out of date after it.
void playerWidgetItem::setName(const QString& text) {
    name_ = text.isEmpty() ? QFileInfo(path_).fileName() : text;
    setText(name_);
    if (QTableWidget* table = tableWidget())
        if (QHeaderView* header = table->horizontalHeader())
            emit header->sortIndicatorChanged(0, Qt::AscendingOrder);
}

void playerWidgetItem::setTag(const QString& colour) {
    // "transparent" is a valid colour with alpha 0, which is why paint tests the alpha as well as
    // the validity before it fills the row.
    if (colour.isEmpty()) {
        tag_ = "transparent";
        return;
    }
    if (colour == tag_) return;
    tag_ = colour;
    repaint();
}

void playerWidgetItem::setKey(const QString& text) {
    // Text that gives no key sequence clears the key, and updateShortcut then removes the
    // shortcut. The Space test looks at the whole portable text, so "Ctrl+Space" is refused too.
    QKeySequence keys = QKeySequence::fromString(text, QKeySequence::NativeText);
    const QString portable = keys.toString(QKeySequence::PortableText);
    // Space belongs to the play button.
    if (portable.isEmpty() || portable.contains("space", Qt::CaseInsensitive)) keys = QKeySequence();
    key_ = keys.toString(QKeySequence::PortableText);
    keys_ = keys;
    updateShortcut();
    repaint();
}

// To be called after the item is put into a table. The constructor may already have loaded a key,
// but without a table updateShortcut could not make the shortcut.
void playerWidgetItem::placed() { updateShortcut(); }

// A row with a key has its own shortcut in its table's window, as long as it has a key.
void playerWidgetItem::updateShortcut() {
    if (keys_.isEmpty()) {
        delete shortcut_.data();
        return;
    }
    QTableWidget* table = tableWidget();
    if (!table) return;
    // After a move to another table the old shortcut still belongs to the old one, so it is
    // replaced. The test that follows depends on shortcut_ being null after the delete.
    if (shortcut_ && shortcut_->parent() != table) delete shortcut_.data();
    if (!shortcut_) {
        shortcut_ = new QShortcut(table);
        shortcut_->setContext(Qt::WindowShortcut);
        // With the shortcut as context the connection ends with it, so the captured item is not
        // called after its destructor has deleted the shortcut.
        QObject::connect(shortcut_, &QShortcut::activated, shortcut_, [this] { on_iconButton(); });
        // Qt sends this signal in place of activated when several shortcuts share the key; without
        // it such a key would do nothing.
        QObject::connect(shortcut_, &QShortcut::activatedAmbiguously, shortcut_, [this] { on_iconButton(); });
    }
    shortcut_->setKey(keys_);
}

void playerWidgetItem::loadSettings() {
    // showMenu_ also decides about storage: a row without the menu neither loads nor saves.
    if (!showMenu_ || !appSettings) return;
    // This row's own entries, each with the row's value as its default: an absent
    // entry leaves the row as it is, so no listing of the group is needed.
    const QString group = "Player/Files/" + settingsKey() + "/";
    const QVariant name = appSettings->value(group + "name");
    const QVariant tag = appSettings->value(group + "tag");
    const QVariant key = appSettings->value(group + "key");
    const QVariant size = appSettings->value(group + "size");
    if (name.isValid()) setName(name.toString());
    if (tag.isValid()) setTag(tag.toString());
    if (key.isValid()) setKey(key.toString());
    if (size.isValid()) {
        // The entry holds the finished text, such as "3:05", not a number of seconds.
        length_ = size.toString();
        repaint();
    }
}

// Writes all four values whichever one changed. Setting a tag therefore also stores the length
// shown at that moment, and the next load prefers it to the header's.
void playerWidgetItem::saveSettings() {
    if (!showMenu_ || !appSettings) return;
    const QString group = "Player/Files/" + settingsKey() + "/";
    appSettings->setValue(group + "name", name_);
    appSettings->setValue(group + "tag", tag_);
    appSettings->setValue(group + "key", key_);
    appSettings->setValue(group + "size", length_);
}

void playerWidgetItem::editKey() { edit(true); }

void playerWidgetItem::editName() { edit(false); }

void playerWidgetItem::edit(bool keyMode) {
    QTableWidget* table = tableWidget();
    if (!table) return;
    if (editing_) table->closePersistentEditor(this);
    // 1 edits the name, 2 the key. It is set before the editor opens because the delegate reads it
    // through EditRole to place the field and to leave out the text beneath it.
    editing_ = keyMode ? 2 : 1;
    table->openPersistentEditor(this);
    // The view registers a persistent editor as the cell's widget, so it can be fetched here. If
    // there is none the mode is reset, or paint would go on leaving the text out.
    auto* field = qobject_cast<QLineEdit*>(table->cellWidget(row(), 0));
    if (!field) {
        editing_ = 0;
        return;
    }
    field->setPlaceholderText(keyMode ? QStringLiteral(" ") : QString());   // " " marks key editing
    field->setText(keyMode ? key_ : name_);
    field->setFocus();
    field->selectAll();
    repaint();
}

void playerWidgetItem::finishEdit(QLineEdit* field, bool keyMode) {
    // Closing the field takes its focus, which finishes the edit again.
    if (!editing_) return;
    editing_ = 0;
    // Taken before the close, after which the view gives up the field.
    const QString text = field->text();
    if (QTableWidget* table = tableWidget()) table->closePersistentEditor(this);
    if (keyMode) setKey(text);
    else setName(text);
    saveSettings();
    repaint();
}

void playerWidgetItem::on_menuButton() {
    if (!playerRowMenu) return;
    // The menu is shared, so its check marks and the key shown beside the key entry are set for
    // this row each time it opens. Checkable actions carry a colour as data, the plain ones a
    // number: 1 edits the key, 0 the name.
    for (QAction* a : playerRowMenu->actions()) {
        if (a->isCheckable()) a->setChecked(a->data().toString() == tag_);
        if (!a->isCheckable() && a->data().isValid() && a->data().toInt() == 1 && !a->isSeparator())
            a->setShortcut(QKeySequence(key_));
    }
    QAction* chosen = playerRowMenu->exec(QCursor::pos());
    if (!chosen) return;
    if (chosen->isCheckable()) {
        const QString colour = chosen->data().toString();
        if (!colour.isEmpty()) {
            setTag(colour);
            saveSettings();
        }
    } else if (chosen->data().isValid() && chosen->data().toInt() == 1) {
        editKey();
    } else if (chosen->data().isValid() && chosen->data().toInt() == 0) {
        editName();
    }
}

// Shared by the icon button and the shortcut. The row becomes current and the table's double-click
// signal is sent, so its listeners need no separate path for either.
void playerWidgetItem::on_iconButton() {
    QTableWidget* table = tableWidget();
    if (!table) return;
    table->setCurrentItem(this);
    emit table->itemDoubleClicked(this);
}

// ---- the painted rows ----

playerRowDelegate::playerRowDelegate(QTableWidget* table) : QStyledItemDelegate(table), table_(table) {
    QWidget* port = table->viewport();
    viewport_ = port;
    // These two stay hidden and lend their look: the style draws with them as its widgets, so
    // style sheet rules for their class and object name reach the painted buttons. As children of
    // the viewport they follow its palette and font.
    iconLook_ = new QToolButton(port);
    iconLook_->setObjectName("iconButton");
    menuLook_ = new QPushButton(port);
    menuLook_->setObjectName("menuButton");
    for (QWidget* w : {static_cast<QWidget*>(iconLook_), static_cast<QWidget*>(menuLook_)}) {
        w->setFocusPolicy(Qt::NoFocus);
        w->hide();
    }
    port->installEventFilter(this);
}

// A view does not own its delegate; the table given as parent deletes it.
void playerSetUpRowTable(QTableWidget* table) { table->setItemDelegate(new playerRowDelegate(table)); }

// Parts are taken off from the right, and the name gets what is left. In a 300 by 30 cell at x =
// 0, with a menu, a length 28 wide and a key 20 wide, the icon starts at 0, the name at 36 (168
// wide), the key at 210, the length at 236 and the menu at 270. The + 1 is there because
// QRect::right() is the last pixel inside.
QRect playerRowDelegate::partIn(const QRect& cell, const QModelIndex& index, const QFont& font, Part part) {
    const int h = cell.height();
    const QRect icon(cell.left(), cell.top(), h, h);
    if (part == IconPart) return icon;
    int left = icon.right() + 1 + kSpacing;
    int right = cell.right() + 1;
    if (index.data(playerWidgetItem::MenuRole).toBool()) {
        const QRect menu(right - h, cell.top(), h, h);
        if (part == MenuPart) return menu;
        right = menu.left() - kSpacing;
    } else if (part == MenuPart) {
        return QRect();
    }
    const QFontMetrics plain(font);
    const int lengthWidth = plain.horizontalAdvance(index.data(playerWidgetItem::LengthRole).toString());
    const QRect length(right - lengthWidth, cell.top(), lengthWidth, h);
    if (part == LengthPart) return length;
    right = length.left() - kSpacing;
    if (index.data(playerWidgetItem::EditRole).toInt() == 2) {
        // The key's edit field takes the key's place and shares the room with the name.
        const int half = std::max(0, right - left - kSpacing) / 2;
        if (part == NamePart) return QRect(left, cell.top(), half, h);
        if (part == KeyPart) return QRect(right - half, cell.top(), half, h);
        return QRect();
    }
    QFont bold(font);
    bold.setBold(true);
    const int keyWidth =
        QFontMetrics(bold).horizontalAdvance(index.data(playerWidgetItem::KeyRole).toString());
    const QRect key(right - keyWidth, cell.top(), keyWidth, h);
    if (part == KeyPart) return key;
    right = key.left() - kSpacing;
    if (part == NamePart) return QRect(left, cell.top(), std::max(0, right - left), h);
    return QRect();
}

QRect playerRowDelegate::partRect(const QTableWidget* table, const QTableWidgetItem* item, Part part) {
    // Refuses an item of another table, whose row number would point at a different row here, and
    // items that are not file rows.
    if (!table || !item || item->tableWidget() != table || item->type() != QTableWidgetItem::UserType)
        return QRect();
    const QModelIndex index = table->model()->index(item->row(), 0);
    return partIn(table->visualItemRect(item), index, table->font(), part);
}

playerWidgetItem* playerRowDelegate::itemAt(const QPoint& pos) const {
    QTableWidgetItem* item = table_->itemAt(pos);
    if (!item || item->type() != QTableWidgetItem::UserType) return nullptr;
    return static_cast<playerWidgetItem*>(item);
}

void playerRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The cell itself: background, alternating colour, selection; the sort text and
    // the icon are drawn by the parts below.
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    if (index.data(playerWidgetItem::PathRole).isNull()) return;   // not a row of a file

    painter->save();
    // The tag is filled over the cell already drawn, so it hides the selection colour; the text
    // colour chosen below allows for that.
    const QColor tag(index.data(playerWidgetItem::TagRole).toString().trimmed());
    if (tag.isValid() && tag.alpha() > 0) painter->fillRect(option.rect, tag);

    const bool enabled = option.state & QStyle::State_Enabled;
    // Drawn as pressed only while the pointer is still over the part, as a real button does.
    const auto pressedHere = [&](Part part) {
        return pressedPart_ == part && pressedInside_ && pressed_ == index;
    };
    // The icon button; the icon at the first of its sizes narrower than the row.
    const QRect iconRect = partIn(option.rect, index, option.font, IconPart);
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    QSize iconSize(iconRect.height(), iconRect.height());
    for (const QSize& s : icon.availableSizes(QIcon::Normal, QIcon::Off))
        if (s.width() < iconRect.height()) {
            iconSize = s;
            break;
        }
    QStyleOptionToolButton tool;
    tool.initFrom(iconLook_);
    tool.rect = iconRect;
    tool.icon = icon;
    tool.iconSize = iconSize;
    tool.toolButtonStyle = Qt::ToolButtonIconOnly;
    tool.subControls = QStyle::SC_ToolButton;
    tool.activeSubControls = pressedHere(IconPart) ? QStyle::SC_ToolButton : QStyle::SC_None;
    tool.features = QStyleOptionToolButton::None;
    // Replaces the state initFrom took from the hidden widget, which says nothing about this row.
    tool.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) |
                 (option.state & QStyle::State_Active) |
                 (pressedHere(IconPart) ? QStyle::State_Sunken : QStyle::State_Raised);
    iconLook_->style()->drawComplexControl(QStyle::CC_ToolButton, &tool, painter, iconLook_);

    // The texts, in the colour and font the row's labels had.
    const QPalette::ColorGroup group =
        !enabled ? QPalette::Disabled
                 : ((option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive);
    // A selected row without a tag shows the selection colour: its text is chosen against it.
    const bool onSelection = (option.state & QStyle::State_Selected) && !(tag.isValid() && tag.alpha() > 0);
    painter->setPen(onSelection
                        ? QColor(looks::SelectionTextColour(option.palette.color(group, QPalette::Highlight)))
                        : option.palette.color(group, QPalette::WindowText));
    painter->setFont(option.font);
    const int editing = index.data(playerWidgetItem::EditRole).toInt();
    // The text being edited is left out, since the edit field lies over its place.
    if (editing != 1) {
        const QRect name = partIn(option.rect, index, option.font, NamePart);
        const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, name.width());
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter->drawText(partIn(option.rect, index, option.font, LengthPart),
                      Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(playerWidgetItem::LengthRole).toString());
    if (editing != 2) {
        // partIn measures the key in bold, so it has to be drawn in bold to fit.
        QFont bold(option.font);
        bold.setBold(true);
        painter->setFont(bold);
        painter->drawText(partIn(option.rect, index, option.font, KeyPart),
                          Qt::AlignCenter | Qt::TextSingleLine,
                          index.data(playerWidgetItem::KeyRole).toString());
    }

    // The menu button.
    const QRect menuRect = partIn(option.rect, index, option.font, MenuPart);
    if (menuRect.isValid()) {
        QStyleOptionButton button;
        button.initFrom(menuLook_);
        button.rect = menuRect;
        button.icon = Icons().menu;
        button.iconSize = QSize(24, 24);
        button.features =
            menuLook_->autoDefault() ? QStyleOptionButton::AutoDefaultButton : QStyleOptionButton::None;
        button.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) |
                       (option.state & QStyle::State_Active) |
                       (pressedHere(MenuPart) ? QStyle::State_Sunken : QStyle::State_Raised);
        menuLook_->style()->drawControl(QStyle::CE_PushButton, &button, painter, menuLook_);
    }
    painter->restore();
}

QSize playerRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(playerWidgetItem::PathRole).isNull()) return base;
    // Every part at its full width: the name unelided.
    const int h = std::max(option.rect.height(), base.height());
    QFont bold(option.font);
    bold.setBold(true);
    const QFontMetrics plain(option.font);
    // Adds up the widths partIn hands out, so the two must change together. Its example gives 30 +
    // 6 + 168 + 6 + 20 + 6 + 28 + 6 + 30 = 300.
    int width = h + kSpacing + plain.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + kSpacing +
                QFontMetrics(bold).horizontalAdvance(index.data(playerWidgetItem::KeyRole).toString()) +
                kSpacing + plain.horizontalAdvance(index.data(playerWidgetItem::LengthRole).toString());
    if (index.data(playerWidgetItem::MenuRole).toBool()) width += kSpacing + h;
    return QSize(width, base.height());
}

QWidget* playerRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    auto* field = new QLineEdit(parent);
    field->setObjectName("lineEdit");
    field->setClearButtonEnabled(true);
    // Rows can be sorted or removed while the field is open. The persistent index follows the row,
    // and the item is looked up again when editing ends.
    const QPersistentModelIndex at(index);
    QTableWidget* table = table_;
    QPointer<QLineEdit> guard(field);
    connect(field, &QLineEdit::editingFinished, field, [table, at, guard] {
        // The view hides the field itself when its row goes or scrolls away: that
        // finishes nothing.
        if (!guard || guard->isHidden() || !at.isValid()) return;
        QTableWidgetItem* item = table->item(at.row(), 0);
        if (!item || item->type() != QTableWidgetItem::UserType) return;
        auto* row = static_cast<playerWidgetItem*>(item);
        row->finishEdit(guard, row->editing_ == 2);
    });
    return field;
}

void playerRowDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    const bool key = index.data(playerWidgetItem::EditRole).toInt() == 2;
    QRect r = partIn(option.rect, index, option.font, key ? KeyPart : NamePart);
    if (key) r.setRight(partIn(option.rect, index, option.font, KeyPart).right());
    editor->setGeometry(r);
}

bool playerRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || index.data(playerWidgetItem::PathRole).isNull())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The path shows over the name, as the name's tool tip.
    if (partIn(option.rect, index, option.font, NamePart).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), index.data(playerWidgetItem::PathRole).toString(), view);
        return true;
    }
    QToolTip::hideText();
    return true;
}

// The two buttons of a row take their presses, as buttons would, before the table
// sees them: a press on them neither selects the row nor counts as a press of it.
bool playerRowDelegate::eventFilter(QObject* watched, QEvent* event) {
    // Compared with the viewport kept from the start: the table may be half destroyed
    // while its viewport still has events.
    if (watched != viewport_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double click. Taking it as a press lets both
    // clicks count.
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        playerWidgetItem* item = itemAt(e->pos());
        if (!item) break;
        for (Part part : {IconPart, MenuPart}) {
            const QRect r = partRect(table_, item, part);
            if (!r.isValid() || !r.contains(e->pos())) continue;
            // A persistent index, because the rows may change before the button is released.
            pressed_ = table_->model()->index(item->row(), 0);
            pressedPart_ = part;
            pressedInside_ = true;
            table_->viewport()->update(r);
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        if (pressedPart_ == None) break;
        auto* e = static_cast<QMouseEvent*>(event);
        // If the row has gone the rectangle is empty, so the pointer counts as outside and no
        // click follows.
        auto* item = pressed_.isValid() ? table_->item(pressed_.row(), 0) : nullptr;
        const QRect r = partRect(table_, item, pressedPart_);
        const bool inside = r.contains(e->pos());
        if (inside != pressedInside_) {
            pressedInside_ = inside;
            table_->viewport()->update(r);
        }
        // Moves are kept from the table while a part is held, so that they start no selection or
        // drag there.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (pressedPart_ == None) break;
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return true;
        QTableWidgetItem* item = pressed_.isValid() ? table_->item(pressed_.row(), 0) : nullptr;
        const Part part = pressedPart_;
        const QRect r = partRect(table_, item, part);
        const bool click = r.contains(e->pos());
        // Cleared before the row's handler runs: the menu runs its own event loop, and events
        // arriving here meanwhile must not find a part still held.
        pressedPart_ = None;
        pressedInside_ = false;
        pressed_ = QPersistentModelIndex();
        table_->viewport()->update(r);
        if (click && item && item->type() == QTableWidgetItem::UserType) {
            auto* row = static_cast<playerWidgetItem*>(item);
            if (part == IconPart) row->on_iconButton();
            else row->on_menuButton();
        }
        return true;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
