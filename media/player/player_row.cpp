#include "player_row.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QCoreApplication>
#include <QFileIconProvider>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

#include "kit/globals.h"

QMenu* playerRowMenu = nullptr;

QString playerSettingsKey(const QString& path) {
    QString key;
    key.reserve(path.size());
    for (const QChar c : path)
        if (!QStringLiteral("/.,{} :_").contains(c)) key.append(c);
    return key;
}

QString playerLengthText(quint32 seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

namespace {

quint32 le32(const char* p) {
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
           quint32(quint8(p[3])) << 24;
}

// RIFF/WAVE: the data chunk over the format's byte rate; a data size past the end of
// the file (a recording still being written) counts what is there.
qint64 WavLengthMs(const QByteArray& head, qint64 fileSize) {
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return -1;
    quint32 byteRate = 0;
    qint64 at = 12;
    while (at + 8 <= head.size()) {
        const char* chunk = head.constData() + at;
        const quint32 size = le32(chunk + 4);
        if (qstrncmp(chunk, "fmt ", 4) == 0 && at + 8 + 12 <= head.size()) byteRate = le32(chunk + 8 + 8);
        if (qstrncmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) return -1;
            const qint64 data = std::min<qint64>(size, fileSize - (at + 8));
            return data < 0 ? -1 : data * 1000 / byteRate;
        }
        at += 8 + qint64(size) + (size & 1);
    }
    return -1;
}

// MPEG audio: the first frame header after an ID3v2 tag; constant bit rate assumed.
qint64 MpegLengthMs(const QByteArray& head, qint64 fileSize) {
    qint64 at = 0;
    if (head.size() >= 10 && head.startsWith("ID3"))
        at = 10 + (qint64(head[6] & 0x7f) << 21 | qint64(head[7] & 0x7f) << 14 | qint64(head[8] & 0x7f) << 7 |
                   qint64(head[9] & 0x7f));
    static const int kV1[3][15] = {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                   {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                   {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
    static const int kV2[3][15] = {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                   {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                   {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    for (; at + 4 <= head.size(); ++at) {
        const quint8 b1 = quint8(head[int(at)]), b2 = quint8(head[int(at + 1)]),
                     b3 = quint8(head[int(at + 2)]);
        if (b1 != 0xff || (b2 & 0xe0) != 0xe0) continue;
        const int version = (b2 >> 3) & 3;   // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int layer = (b2 >> 1) & 3;   // 3 layer I, 2 layer II, 1 layer III
        const int index = b3 >> 4;
        if (version == 1 || layer == 0 || index == 0 || index == 15) continue;
        const int kbps = (version == 3 ? kV1 : kV2)[3 - layer][index];
        return kbps > 0 ? (fileSize - at) * 8 / kbps : -1;
    }
    return -1;
}

// The icons every row shows, made once: QIcon(":/Menu") decodes its file and the
// file icon provider looks the MIME type up in the database for each file it is given.
struct RowIcons {
    QIcon menu{QStringLiteral(":/Menu")};
    QHash<QString, QIcon> bySuffix;
};
RowIcons* rowIcons = nullptr;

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
    QHash<QString, QIcon>& cache = Icons().bySuffix;
    const QString suffix = file.suffix().toLower();
    auto at = cache.constFind(suffix);
    if (at == cache.constEnd()) at = cache.insert(suffix, QFileIconProvider().icon(file));
    return *at;
}

}   // namespace

qint64 playerHeaderLengthMs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray head = file.read(64 * 1024);
    const qint64 wav = WavLengthMs(head, file.size());
    if (wav >= 0) return wav;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "mp2" || suffix == "mp3" || suffix == "mpg" || suffix == "mpa")
        return MpegLengthMs(head, file.size());
    return -1;
}

playerWidgetItem::playerWidgetItem(const QFileInfo& file, bool showMenu)
    : QTableWidgetItem(QString(), QTableWidgetItem::UserType), widget_(nullptr) {
    widget_ = new playerWidget(this, file, showMenu);
}

playerWidget::playerWidget(playerWidgetItem* item, const QFileInfo& file, bool showMenu)
    : QFrame(nullptr), item_(item) {
    setObjectName("playeritem");
    resize(207, 32);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    iconButton = new QToolButton(this);
    iconButton->setObjectName("iconButton");
    iconButton->setFocusPolicy(Qt::NoFocus);
    iconButton->setAutoRepeatDelay(0);
    nameLabel = new QLabel("Some text", this);
    nameLabel->setObjectName("nameLabel");
    nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    nameLabel->setMinimumWidth(10);
    lineEdit = new QLineEdit(this);
    lineEdit->setObjectName("lineEdit");
    lineEdit->setClearButtonEnabled(true);
    lineEdit->hide();
    keyLabel = new QLabel(this);
    keyLabel->setObjectName("keyLabel");
    QFont bold = keyLabel->font();
    bold.setBold(true);
    keyLabel->setFont(bold);
    keyLabel->setAlignment(Qt::AlignCenter);
    sizeLabel = new QLabel(this);
    sizeLabel->setObjectName("sizeLabel");
    sizeLabel->setTextFormat(Qt::PlainText);
    sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    menuButton = new QPushButton(this);
    menuButton->setObjectName("menuButton");
    menuButton->setFocusPolicy(Qt::NoFocus);
    menuButton->setAutoRepeatDelay(0);
    menuButton->setIcon(Icons().menu);
    menuButton->setIconSize(QSize(24, 24));
    for (QWidget* w : {static_cast<QWidget*>(iconButton), static_cast<QWidget*>(nameLabel),
                       static_cast<QWidget*>(lineEdit), static_cast<QWidget*>(keyLabel),
                       static_cast<QWidget*>(sizeLabel), static_cast<QWidget*>(menuButton)})
        layout->addWidget(w);
    shortcut_ = new QShortcut(nameLabel);
    shortcut_->setContext(Qt::WindowShortcut);
    connect(shortcut_, &QShortcut::activated, this, &playerWidget::on_iconButton);
    connect(shortcut_, &QShortcut::activatedAmbiguously, this, &playerWidget::on_iconButton);
    connect(iconButton, &QToolButton::clicked, this, &playerWidget::on_iconButton);
    connect(menuButton, &QPushButton::clicked, this, &playerWidget::on_menuButton);
    connect(lineEdit, &QLineEdit::editingFinished, this, &playerWidget::on_editfinished);
    setFile(file, showMenu);
}

QString playerWidget::settingsKey() {
    if (!keyCached_) {
        key_cache_ = playerSettingsKey(path_);
        keyCached_ = true;
    }
    return key_cache_;
}

QKeySequence playerWidget::shortcutKeys() const { return shortcut_->key(); }

void playerWidget::setFile(const QFileInfo& file, bool showMenu) {
    path_ = file.absoluteFilePath();
    keyCached_ = false;
    nameLabel->setToolTip(path_);
    showMenu_ = showMenu;
    menuButton->setVisible(showMenu);
    icon_ = FileIcon(file);
    // The video recorded beside a recording.
    const QString video = file.absolutePath() + "/" + file.completeBaseName() + ".mp4";
    if (QFileInfo::exists(video)) {
        const QIcon mp4 = FileIcon(QFileInfo(video));
        icon_ = mp4.isNull() ? QIcon(":/mime_video") : mp4;
    } else if (file.suffix() == "zpl") {
        icon_ = QIcon(":/mime_audio");
    }
    iconButton->setIcon(icon_);
    setTag(QString());
    setName(QString());
    // The header's length where it has one; the byte estimate (44.1 kHz 16-bit stereo)
    // only for a file that says nothing. A stored length still wins (loadSettings).
    const qint64 headerMs = playerHeaderLengthMs(file.absoluteFilePath());
    if (headerMs >= 0) {
        length_ = playerLengthText(quint32(headerMs / 1000));
        sizeLabel->setText(length_);
    } else {
        setLength(quint64(quint32(file.size())), false);
    }
    loadSettings();
}

void playerWidget::setLength(quint64 value, bool fromMs) {
    const quint32 seconds = fromMs ? quint32(value / 1000) : quint32(value) / 176400u;
    length_ = playerLengthText(seconds);
    sizeLabel->setText(length_);
    if (fromMs) saveSettings();
}

void playerWidget::clearLength() {
    length_.clear();
    sizeLabel->clear();
}

void playerWidget::showName() {
    nameLabel->setText(nameLabel->fontMetrics().elidedText(name_, Qt::ElideRight, nameLabel->width()));
}

void playerWidget::setName(const QString& text) {
    name_ = text.isEmpty() ? QFileInfo(path_).fileName() : text;
    showName();
    item_->setText(name_);
    if (QTableWidget* table = item_->tableWidget())
        if (QHeaderView* header = table->horizontalHeader())
            emit header->sortIndicatorChanged(0, Qt::AscendingOrder);
}

void playerWidget::setTag(const QString& colour) {
    if (colour.isEmpty()) {
        tag_ = "transparent";
        return;
    }
    if (colour == tag_) return;
    tag_ = colour;
    setStyleSheet(QStringLiteral("QFrame#playeritem { background-color: %1; }").arg(colour));
}

void playerWidget::setKey(const QString& text) {
    QKeySequence keys = QKeySequence::fromString(text, QKeySequence::NativeText);
    const QString portable = keys.toString(QKeySequence::PortableText);
    // Space belongs to the play button.
    if (portable.isEmpty() || portable.contains("space", Qt::CaseInsensitive)) keys = QKeySequence();
    key_ = keys.toString(QKeySequence::PortableText);
    keyLabel->setText(key_);
    shortcut_->setKey(keys);
}

void playerWidget::loadSettings() {
    if (!showMenu_ || !appSettings) return;
    // This row's own group only: listing every row's group for each row made a
    // folder's listing quadratic in its files.
    const QString group = "Player/Files/" + settingsKey() + "/";
    appSettings->beginGroup(group);
    const bool stored = !appSettings->childKeys().isEmpty() || !appSettings->childGroups().isEmpty();
    appSettings->endGroup();
    if (!stored) return;
    setName(appSettings->value(group + "name", name_).toString());
    setTag(appSettings->value(group + "tag", tag_).toString());
    setKey(appSettings->value(group + "key", key_).toString());
    length_ = appSettings->value(group + "size", length_).toString();
    sizeLabel->setText(length_);
}

void playerWidget::saveSettings() {
    if (!showMenu_ || !appSettings) return;
    const QString group = "Player/Files/" + settingsKey() + "/";
    appSettings->setValue(group + "name", name_);
    appSettings->setValue(group + "tag", tag_);
    appSettings->setValue(group + "key", key_);
    appSettings->setValue(group + "size", length_);
}

void playerWidget::editKey() {
    lineEdit->setPlaceholderText(" ");   // the mark of key editing
    lineEdit->setText(key_);
    lineEdit->show();
    keyLabel->hide();
    lineEdit->setFocus();
    lineEdit->selectAll();
}

void playerWidget::editName() {
    lineEdit->setPlaceholderText(QString());
    lineEdit->setText(name_);
    lineEdit->show();
    nameLabel->hide();
    lineEdit->setFocus();
    lineEdit->selectAll();
}

void playerWidget::on_menuButton() {
    if (!playerRowMenu) return;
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

void playerWidget::on_editfinished() {
    // Hiding the field takes its focus, which finishes the edit again.
    if (finishing_) return;
    finishing_ = true;
    lineEdit->hide();
    if (lineEdit->placeholderText() == " ") {
        keyLabel->show();
        setKey(lineEdit->text());
    } else {
        nameLabel->show();
        setName(lineEdit->text());
    }
    saveSettings();
    finishing_ = false;
}

void playerWidget::on_iconButton() {
    QTableWidget* table = item_->tableWidget();
    if (!table) return;
    table->setCurrentItem(item_);
    emit table->itemDoubleClicked(item_);
}

void playerWidget::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const int h = event->size().height();
    iconButton->setFixedWidth(h);
    menuButton->setFixedWidth(h);
    QSize size(h, h);
    for (const QSize& s : icon_.availableSizes(QIcon::Normal, QIcon::Off))
        if (s.width() < h) {
            size = s;
            break;
        }
    iconButton->setIconSize(size);
    showName();
}
