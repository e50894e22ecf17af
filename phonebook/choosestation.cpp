/*
 * Keeps the phonebooks in memory and on disk, shows them as a filtered two-level tree and holds
 * the one current station. Files come in through readPhonebookFile and parsePhonebook and go back
 * through savePhonebook and writePhonebookFile. Index 0 is the local phonebook and index 1 the web
 * links, and much of the code relies on these places. A click runs through selectStation to
 * makeCurrent, which copies the station to currentProfile and announces it. Tree rows carry
 * indices, not pointers, so a change of the phonebooks needs a fillTree before the rows are used
 * again.
 */
#include "choosestation.h"

#include <algorithm>

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QSizeGrip>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <cstring>

#include "kit/globals.h"
#include "livelib.h"
#include "util/safe_str.h"

namespace {

constexpr int kRole = Qt::UserRole;   // 256: phonebook index, or pb * 65536 + station
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString Short(const QDateTime& t) { return QLocale().toString(t, QLocale::ShortFormat); }

QDateTime ParseShort(const QString& text) {
    return text.isEmpty() ? QDateTime() : QLocale().toDateTime(text, QLocale::ShortFormat);
}

// The field must be an array of kStationTextSize bytes: its real size cannot be told from the
// pointer, so a shorter one could be overrun.
void SetText(char* field, const QString& text) {
    SafeStrCopy(field, text.toUtf8().constData(), kStationTextSize);
}

// A source with a URL scheme (every download, or a drive-letter path) is stored enciphered.
bool HasScheme(const QString& source) { return !QUrl(source, QUrl::TolerantMode).scheme().isEmpty(); }

QIcon ThemeIcon(const QString& name) {
    const QString theme = "theme:" + name;
    return QFile::exists(theme) ? QIcon(theme) : QIcon(":/phonebook/" + name);
}

// Clears the whole record first, so fields not set here read as 0 or empty text. Clearing by
// memset holds only while StationProfile stays plain data.
StationProfile PlainStation(const char* name, const char* server, int codec, int bitrate) {
    StationProfile s;
    std::memset(&s, 0, sizeof s);
    SafeStrCopy(s.name, name, sizeof s.name);
    SafeStrCopy(s.server, server, sizeof s.server);
    s.protocol = 32;
    s.codec = static_cast<int8_t>(codec);
    s.channels = 1;
    s.bitrate = bitrate;
    s.sampleRate = 48000;
    s.jitter = 100;
    return s;
}

}   // namespace

// The images live in a static library, whose resource table the linker would leave out.
static void InitResources() { Q_INIT_RESOURCE(phonebook); }

// Column 0 compares as text, the others as dates with blanks at the bottom in both directions. Qt
// sorts descending by swapping the operands, so the two branches rank blanks oppositely:
// descending, a blank is less than a date; ascending, a date is less than a blank. Otherwise
// stations without a time would head one of the two orders.
bool myTreeWidgetItem::operator<(const QTreeWidgetItem& other) const {
    QTreeWidget* tw = treeWidget();
    const int column = tw ? tw->sortColumn() : 0;
    const QString a = text(column), b = other.text(column);
    if (column == 0) return a < b;
    const bool descending = tw && tw->header()->sortIndicatorOrder() == Qt::DescendingOrder;
    if (descending) {
        const QDateTime da = ParseShort(a), db = ParseShort(b);
        if (!da.isValid()) return db.isValid();
        if (!db.isValid()) return false;
        return da < db;
    }
    if (a.isEmpty()) return false;
    if (b.isEmpty()) return true;
    const QDateTime da = ParseShort(a), db = ParseShort(b);
    // Ascending, a text that is no date, such as "Unsupported codec", ranks before the dates, and
    // two such texts count as equal.
    if (!da.isValid()) return db.isValid();
    if (!db.isValid()) return false;
    return da < db;
}

choosestation::choosestation(PhonebookServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    // Must come before anything that loads from :/, setupUi included, or the pictures would be
    // missing.
    InitResources();
    setupUi();
    setWindowFlags(windowFlags() | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    reloadThemeIcons();
    iconPin_ = QIcon(":/PinCoded");
    iconCross_ = QIcon(":/Cross");
    // One icon shared by every station without its own: made per row it was read
    // and decoded again each time.
    if (QFile::exists(":/Logo")) iconLogo_ = QIcon(":/Logo");
    stationIconLookup = &phonebookStationIcon;
    // Null until the first show when never stored: then placed over the main window.
    if (appSettings && appSettings->contains("Geometry/ChooseStation")) {
        savedGeometry_ = appSettings->value("Geometry/ChooseStation").toRect();
        if (savedGeometry_.top() < 20) savedGeometry_.moveTop(20);
    }

    // Station passwords and access seeds live in these files: owner only.
    phonebookFolder_ = inipath + "Phonebooks/";
    QDir().mkpath(phonebookFolder_);
    // The owner needs the execute bit as well: without it the files in the directory could not be
    // opened.
    QFile::setPermissions(phonebookFolder_, kOwnerFile | QFileDevice::ExeOwner);

    manager_ = new QNetworkAccessManager(this);
    applySystemProxy(manager_);
    connect(manager_, &QNetworkAccessManager::finished, this, &choosestation::replyFinished);
    connect(manager_, &QNetworkAccessManager::sslErrors, this, &choosestation::sslErrors);
    // Comes last because it ends in makeCurrent, which switches the edit buttons made by setupUi.
    // The NewProfile it emits has no listener yet.
    resetPhonebooks();
}

choosestation::~choosestation() {
    for (auto& [reply, request] : requests_) {
        // Disconnected before the abort, because abort() emits finished() at once, which would
        // lead into replyFinished while this map is being walked. A caller waiting in a nested
        // event loop gets status -1, written before the loop is told to quit.
        reply->disconnect();
        reply->abort();
        if (request.status) *request.status = -1;
        if (request.loop) request.loop->quit();
        reply->deleteLater();
    }
    requests_.clear();
    if (stationIconLookup == &phonebookStationIcon) stationIconLookup = nullptr;
}

// ---- form ----

void choosestation::setupUi() {
    setObjectName("choosestation");
    resize(394, 491);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    addNew_ = new QPushButton(this);
    addNew_->setObjectName("AddNew");
    // Without auto-default, Enter stays with Done even while one of these three buttons has the
    // focus.
    addNew_->setAutoDefault(false);
    edit_ = new QPushButton(this);
    edit_->setObjectName("Edit");
    edit_->setAutoDefault(false);
    trashcan_ = new QPushButton(this);
    trashcan_->setObjectName("Trashcan");
    trashcan_->setAutoDefault(false);
    buttons->addWidget(addNew_);
    buttons->addWidget(edit_);
    buttons->addWidget(trashcan_);
    layout->addLayout(buttons);

    auto* filterRow = new QHBoxLayout;
    sort_ = new QCheckBox(this);
    sort_->setObjectName("Sort");
    sort_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pushSearch_ = new QLabel(this);
    pushSearch_->setObjectName("pushSearch");
    pushSearch_->setFixedSize(32, 32);
    pushSearch_->setPixmap(QPixmap(":/Search"));
    editFilter_ = new QLineEdit(this);
    editFilter_->setObjectName("editFilter");
    editFilter_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pushClear_ = new QPushButton(this);
    pushClear_->setObjectName("pushClear");
    pushClear_->setFlat(true);
    pushClear_->setStyleSheet("background: transparent;");
    pushClear_->setIcon(QIcon(":/EditClear"));
    pushClear_->setIconSize(QSize(20, 20));
    pushClear_->setMinimumSize(32, 32);
    pushClear_->setFocusPolicy(Qt::NoFocus);
    filterRow->addWidget(sort_);
    filterRow->addStretch();
    filterRow->addWidget(pushSearch_);
    filterRow->addWidget(editFilter_);
    filterRow->addWidget(pushClear_);
    layout->addLayout(filterRow);

    stationList_ = new QTreeWidget(this);
    stationList_->setObjectName("StationList");
    stationList_->setColumnCount(3);
    stationList_->setContextMenuPolicy(Qt::CustomContextMenu);
    stationList_->setAlternatingRowColors(true);
    stationList_->setIconSize(QSize(24, 24));
    stationList_->setAnimated(true);
    stationList_->header()->setCascadingSectionResizes(true);
    stationList_->header()->setMinimumSectionSize(50);
    stationList_->header()->setDefaultSectionSize(100);
    layout->addWidget(stationList_, 100);

    auto* doneRow = new QHBoxLayout;
    done_ = new QPushButton(this);
    done_->setObjectName("done");
    done_->setDefault(true);
    doneRow->addStretch();
    doneRow->addWidget(done_);
    layout->addLayout(doneRow);

    setTabOrder(stationList_, editFilter_);
    setTabOrder(editFilter_, sort_);
    setTabOrder(sort_, addNew_);
    setTabOrder(addNew_, edit_);
    setTabOrder(edit_, trashcan_);
    setTabOrder(trashcan_, done_);

    connect(addNew_, &QPushButton::clicked, this, &choosestation::on_AddNew_clicked);
    connect(edit_, &QPushButton::clicked, this, &choosestation::on_Edit_clicked);
    connect(trashcan_, &QPushButton::clicked, this, &choosestation::on_Trashcan_clicked);
    connect(done_, &QPushButton::clicked, this, &choosestation::on_done_clicked);
    // clicked, unlike toggled, is not fired by setChecked(), so restoring the box in
    // LoadAllPhonebooks writes nothing back to the settings.
    connect(sort_, &QCheckBox::clicked, this, &choosestation::on_Sort_clicked);
    // textEdited is not fired by clear(), so code that empties the filter has to refill the tree
    // itself, as on_pushClear_clicked and showEvent do.
    connect(editFilter_, &QLineEdit::textEdited, this, &choosestation::on_editFilter_textEdited);
    connect(pushClear_, &QPushButton::clicked, this, &choosestation::on_pushClear_clicked);
    connect(stationList_, &QTreeWidget::itemClicked, this, &choosestation::on_StationList_itemClicked);
    connect(stationList_, &QTreeWidget::itemDoubleClicked, this,
            &choosestation::on_StationList_itemDoubleClicked);
    connect(stationList_, &QTreeWidget::itemExpanded, this, &choosestation::on_StationList_itemExpanded);
    connect(stationList_, &QTreeWidget::itemCollapsed, this, &choosestation::on_StationList_itemCollapsed);
    connect(stationList_, &QTreeWidget::customContextMenuRequested, this,
            &choosestation::on_StationList_customContextMenuRequested);
    retranslateUi();
}

void choosestation::retranslateUi() {
    setWindowTitle(tr("Select a station"));
    addNew_->setText(tr("New.."));
    addNew_->setAccessibleName(tr("new"));
    addNew_->setAccessibleDescription(tr("new"));
    edit_->setText(tr("Edit"));
    trashcan_->setText(tr("Delete"));
    trashcan_->setAccessibleName(tr("delete"));
    trashcan_->setAccessibleDescription(tr("delete"));
    sort_->setText(tr("Sort"));
    pushClear_->setAccessibleName(tr("clear"));
    pushClear_->setAccessibleDescription(tr("clear"));
    stationList_->setAccessibleName(tr("station list"));
    stationList_->setAccessibleDescription(tr("station list"));
    done_->setText(tr("Done"));
}

void choosestation::retranslate() {
    retranslateUi();
    // Header labels and translated row texts are made in showEvent, so a visible dialog runs it
    // again by hand; that also empties the filter and puts the window back to savedGeometry_.
    if (isVisible()) {
        QShowEvent event;
        showEvent(&event);
    }
}

void choosestation::reloadThemeIcons(int) {
    iconAddressBook_ = ThemeIcon("AddressBook");
    iconGeneric_ = ThemeIcon("Generic");
    iconUri_ = ThemeIcon("URI");
    iconHost_ = ThemeIcon("Host");
}

int choosestation::showBox(int icon, const QString& title, const QString& text, int buttons) {
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), title, text,
                    static_cast<QMessageBox::StandardButtons>(buttons), this);
    prepareMessageBox(&box);
    return services_.execBox ? services_.execBox(box) : box.exec();
}

// ---- phonebooks and their files ----

Phonebook* choosestation::phonebook(int i) const {
    // Out-of-range values give null, which callers use: currentPhonebook is -1 while nothing is
    // chosen, and greyed tree rows carry -1. The pointer stays valid while the list grows, but not
    // past an erase of that phonebook.
    return i >= 0 && i < phonebookCount() ? phonebooks_[static_cast<size_t>(i)].get() : nullptr;
}

Phonebook* choosestation::addPhonebook(const QString& fileName, const QString& source,
                                       const QString& displayName) {
    // At the limit nothing is added and null comes back, so parsePhonebook has to check before it
    // adds a station.
    if (phonebookCount() >= kMaxPhonebooks) return nullptr;
    phonebooks_.push_back(std::make_unique<Phonebook>(fileName, source, displayName));
    return phonebooks_.back().get();
}

// Puts one locked placeholder in memory and leaves the disk alone. Locked, it can be neither
// edited nor deleted, and it gives makeCurrent the valid station 0/0 to fall back to.
void choosestation::resetPhonebooks() {
    std::memset(&currentProfile, 0, sizeof currentProfile);
    phonebooks_.clear();
    unreadable_.clear();
    currentPhonebook = -1;
    currentStation = 0;
    Phonebook* local = addPhonebook("local.csv", "local.csv", QString());
    StationProfile s = PlainStation("...", "127.0.0.1:5042", 9, 64000);
    s.locked = 1;
    local->addStation(s);
    makeCurrent(0, 0);
}

bool choosestation::hasSingleStation() const { return phonebookCount() == 1 && phonebooks_[0]->count() == 1; }

// Rebuilds the list in a fixed order: local.csv at index 0, URI.csv at index 1, then the files
// registered in the settings group Phonebooks, where the key is the file name in the phonebook
// folder and the value its source.
void choosestation::LoadAllPhonebooks() {
    std::memset(&currentProfile, 0, sizeof currentProfile);
    phonebooks_.clear();
    unreadable_.clear();
    currentPhonebook = -1;
    currentStation = 0;
    if (readPhonebookFile("local.csv", "local.csv") <= 0) {
        phonebooks_.clear();
        Phonebook* local = addPhonebook("local.csv", "local.csv", QString());
        local->addStation(PlainStation("Echo server", "echo.orvell.com:5042", 0, 64000));
        local->addStation(PlainStation("Call the Zenu office", "office.orvell.com:5010", 3, 32000));
        savePhonebook(0);
    }
    // Index 1 has to exist even with no links in it: AddStationFromURI stores there, and
    // removePhonebook empties it instead of erasing it.
    if (readPhonebookFile("URI.csv", "URI.csv") <= 0) {
        while (phonebookCount() > 1) phonebooks_.pop_back();
        addPhonebook("URI.csv", "URI.csv", "Web links");
    }
    if (appSettings) {
        appSettings->beginGroup("Phonebooks");
        // The keys are taken as a list and the group is closed first, since the loop removes keys
        // and works with full paths.
        const QStringList keys = appSettings->childKeys();
        appSettings->endGroup();
        for (const QString& key : keys) {
            const QString value = appSettings->value("Phonebooks/" + key).toString();
            if (value.contains("local.csv", Qt::CaseInsensitive)) {
                appSettings->remove("Phonebooks/" + key);
                continue;
            }
            // An enciphered file that cannot be read now (key store unavailable), or one
            // read as empty, stays registered: a vanished file, or one past the last
            // phonebook, is dropped.
            const int read = readPhonebookFile(key, value);
            if (read == 0 &&
                (phonebookCount() >= kMaxPhonebooks || !QFileInfo::exists(phonebookFolder_ + key)))
                appSettings->remove("Phonebooks/" + key);
            if (read < 0) unreadable_.append(key);
        }
    }
    // This call also drops settings of stations it cannot find in the list, so the reading above
    // has to be done first.
    restoreLastStation();
    if (currentPhonebook < 0 && phonebooks_[0]->count() > 0) {
        phonebooks_[0]->expanded = true;
        makeCurrent(0, 0);
    }
    if (appSettings) {
        sortEnabled_ = appSettings->value("Stations/Sort", 0).toInt() != 0;
        sort_->setChecked(sortEnabled_);
        stationList_->sortByColumn(
            appSettings->value("Stations/SortColumn", 0).toInt(),
            static_cast<Qt::SortOrder>(appSettings->value("Stations/SortOrder", 0).toInt()));
    }
    fillTree(true);
}

// Returns the number of stations read, 0 for a missing or empty file or a full list, and -1 for an
// enciphered file that did not decipher. The marker decides, not the source: a file without it is
// read as plain text whatever its source.
int choosestation::readPhonebookFile(const QString& fileName, const QString& source) {
    QFile file(phonebookFolder_ + fileName);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    QByteArray bytes = file.readAll();
    file.close();
    static const QByteArray kMarker("encrypted,");
    if (bytes.startsWith(kMarker)) {
        const QByteArray plain =
            services_.unprotectBytes ? services_.unprotectBytes(bytes.mid(kMarker.size())) : QByteArray();
        // Without the service, or with an empty answer from it, nothing is parsed, so enciphered
        // bytes are not taken for stations.
        if (plain.isEmpty()) {
            qWarning("phonebook %s cannot be deciphered; kept for a later start", qPrintable(fileName));
            return -1;
        }
        bytes = plain;
    }
    const int n = parsePhonebook(bytes, fileName, source);
    if (n > 0) unpackIcons(fileName);
    return n;
}

// Spreads the records of one file over phonebooks by their folder field. Folders "", "A", "", "A",
// with no "A" present yet, make two phonebooks with the same fileName and source; savePhonebook
// and removePhonebook use that shared name to treat them as one file. The result counts the
// records read, dropped ones included.
int choosestation::parsePhonebook(const QByteArray& bytes, const QString& fileName, const QString& source) {
    if (phonebookCount() >= kMaxPhonebooks) return 0;
    int n = 0;
    const QByteArray text = StationListText(bytes);
    StationProfile** records = LivelibImportStations(text.constData(), text.size(), fileName.endsWith(".xml"),
                                                     phonebookCount() > 1, &n);
    Phonebook* plain = nullptr;
    // An empty list means this is the local file: its folders are blanked so that it stays a
    // single phonebook at index 0.
    const bool localFile = phonebooks_.empty();
    for (int k = 0; k < n; ++k) {
        StationProfile record = *records[k];
        if (localFile) record.folder[0] = '\0';
        const QString folder = QString::fromUtf8(record.folder);
        Phonebook* target = nullptr;
        if (!folder.isEmpty()) {
            for (size_t j = 1; j < phonebooks_.size() && !target; ++j)
                if (phonebooks_[j]->displayName == folder) target = phonebooks_[j].get();
            if (!target) target = addPhonebook(fileName, source, folder);
        } else {
            // The folderless phonebook is made at its first record, so a file with folders
            // throughout gets no empty one.
            if (!plain) plain = addPhonebook(fileName, source, QString());
            target = plain;
        }
        // Past the hundredth phonebook the records that would need one are dropped.
        if (target) target->addStation(record);
    }
    return n;
}

// Gathers the stations of this phonebook and, from index 2 on, of others with the same fileName.
// With phonebooks 2 and 4 both from a.xml, saving either writes the stations of 2 and then of 4;
// writing one alone would lose the other's.
bool choosestation::savePhonebook(int index) {
    Phonebook* pb = phonebook(index);
    if (!pb) return false;
    // Every phonebook of a file split by folder goes back into that file.
    std::vector<StationProfile*> stations;
    for (size_t j = 0; j < phonebooks_.size(); ++j) {
        Phonebook* other = phonebooks_[j].get();
        const bool sameFile = index > 1 && j > 1 && other->fileName == pb->fileName;
        if (other != pb && !sameFile) continue;
        for (StationProfile& s : other->stations) stations.push_back(&s);
    }
    const int count = static_cast<int>(stations.size());
    // The first call has no buffer and gives the length; the second fills a buffer one byte
    // longer, for the closing zero, which resize then cuts off. A text of 500 bytes takes a buffer
    // of 501.
    const int length = LivelibExportStations(stations.data(), count, nullptr, 0);
    QByteArray text(length + 1, '\0');
    LivelibExportStations(stations.data(), count, text.data(), text.size());
    text.resize(length);
    return writePhonebookFile(pb->fileName, pb->source, text);
}

// Replaces the file in one step or leaves it alone, and tells the user of a failure itself, so
// callers need no message of their own. Content whose source has a scheme is sealed first; other
// content, such as local.csv, is written as plain text.
bool choosestation::writePhonebookFile(const QString& fileName, const QString& source,
                                       const QByteArray& bytes) {
    QByteArray content = bytes;
    bool written = true;
    if (HasScheme(source)) {
        const QByteArray sealed = services_.protectBytes ? services_.protectBytes(bytes) : QByteArray();
        // Never a plain copy of a downloaded file, and without the key the file on
        // disk stays as it was.
        if (sealed.isEmpty()) written = false;
        content = "encrypted," + sealed;
    }
    if (written) {
        // A crash or a full disk mid-write must leave the earlier file, never an
        // empty one that the next start would replace with the defaults.
        QSaveFile file(phonebookFolder_ + fileName);
        // Opening fails, instead of writing into the existing file, when no temporary file can be
        // made beside it.
        file.setDirectWriteFallback(false);
        // A failed flush is not seen by commit(): the size on disk is checked first.
        written = file.open(QIODevice::WriteOnly) && file.setPermissions(kOwnerFile) &&
                  file.write(content) == content.size() && file.flush() && file.size() == content.size() &&
                  file.commit();
    }
    if (!written)
        showBox(QMessageBox::Critical, tr("Save error"),
                tr("The phonebook %1 could not be saved.\nThe file on disk is unchanged.").arg(fileName),
                QMessageBox::NoButton);
    return written;
}

// A negative index appends, any other replaces that station; either way the station becomes the
// current one. selectStation has to run before the last fillTree, which highlights the current
// station. After a failed save the change stays in memory.
void choosestation::AddStation(int pbnr, StationProfile np, int index) {
    Phonebook* pb = phonebook(pbnr);
    if (!pb) return;
    if (index < 0) {
        pb->addStation(np);
        savePhonebook(pbnr);
        index = pb->count() - 1;
    } else {
        pb->replaceStation(index, np);
        savePhonebook(pbnr);
        fillTree(false);
    }
    selectStation(pbnr, index);
    fillTree(true);
}

void choosestation::AddLocalStation(StationProfile np, int pbnr, int index) { AddStation(pbnr, np, index); }

// Index 0 stays, and index 1 is emptied but keeps its place. From index 2 on, the phonebook goes
// together with the others of its file. The tree is not refilled here: callers run fillTree. The
// settings key stays too; LoadAllPhonebooks drops it once the file is gone.
void choosestation::removePhonebook(int index, bool removeFile) {
    if (index <= 0 || index >= phonebookCount()) return;
    if (index == 1) {
        phonebooks_[1]->clear();
        if (currentPhonebook == 1) makeCurrent(0, 0);
        savePhonebook(1);
        return;
    }
    // Copied, because the phonebook it comes from is erased in the loop.
    const QString fileName = phonebooks_[static_cast<size_t>(index)]->fileName;
    if (removeFile) QFile::remove(phonebookFolder_ + fileName);
    for (int j = 0; j < phonebookCount();) {
        if (phonebooks_[static_cast<size_t>(j)]->fileName != fileName || j <= 1) {
            ++j;
            continue;
        }
        // After an erase the next phonebook slides to j, so j is not advanced. currentPhonebook
        // must follow: with 4 current and 2 and 3 erased it becomes 3 and then 2. If the current
        // one itself goes, station 0/0 takes over.
        const bool heldCurrent = currentPhonebook == j;
        phonebooks_.erase(phonebooks_.begin() + j);
        if (heldCurrent) makeCurrent(0, 0);
        else if (j < currentPhonebook) --currentPhonebook;
    }
}

void choosestation::removeStation(int pb, int i) {
    Phonebook* book = phonebook(pb);
    if (!book || !book->valid(i)) return;
    // makeCurrent falls back to station 0/0, so the local phonebook has to keep one station.
    if (pb == 0 && book->count() == 1) return;
    if (book->stations[static_cast<size_t>(i)].locked) return;
    book->removeStation(i);
    // Deleting the current station selects the one before it, or 0/0 if it was the first. Deleting
    // an earlier one just shifts the index, 5 to 4 when 2 goes, with no NewProfile, since the
    // station itself is unchanged.
    if (currentPhonebook == pb && currentStation == i) {
        if (i > 0) selectStation(pb, i - 1);
        else selectStation(0, 0);
    } else if (currentPhonebook == pb && currentStation > i) {
        --currentStation;
    }
    fillTree(true);
    savePhonebook(pb);
}

// Drops settings of stations whose name is in no phonebook and hands the stored times to the
// phonebooks, where fillTree reads them. A name found in several phonebooks gives its time to
// each. childKeys() returns a separate list, so keys may be removed while it is walked.
void choosestation::pruneStationSettings() {
    if (!appSettings) return;
    auto anyNamed = [this](const QString& name) {
        for (auto& pb : phonebooks_)
            if (pb->indexOfName(name) >= 0) return true;
        return false;
    };
    appSettings->beginGroup("LastAccessEn");
    for (const QString& key : appSettings->childKeys())
        if (!anyNamed(key)) appSettings->remove(key);
    appSettings->endGroup();
    appSettings->beginGroup("LastUsed");
    for (const QString& key : appSettings->childKeys()) {
        const QString text = appSettings->value(key).toString();
        bool found = false;
        for (auto& pb : phonebooks_) {
            const int i = pb->indexOfName(key);
            if (i < 0) continue;
            pb->lastUsed[i] = text;
            found = true;
        }
        if (!found) appSettings->remove(key);
    }
    appSettings->endGroup();
}

// ---- the current station ----

void choosestation::makeCurrent(int pb, int i) {
    // Anything invalid falls back to station 0/0; if even that is missing, the state stays as it
    // was and nothing is announced.
    Phonebook* book = phonebook(pb);
    if (!book || !book->valid(i)) {
        pb = 0;
        i = 0;
        book = phonebook(0);
        if (!book || !book->valid(0)) return;
    }
    const StationProfile& stored = book->stations[static_cast<size_t>(i)];
    // At the first choice after a reset, a station 0/0 with an unknown codec is rewritten with the
    // audio values resetPhonebooks uses. AddStation saves the copy and comes back here through
    // selectStation, so this run ends without announcing anything itself.
    if (UnknownCodec(stored) && currentPhonebook == -1 && pb == 0 && i == 0) {
        StationProfile copy = stored;
        copy.codec = 9;
        copy.channels = 1;
        copy.sampleRate = 48000;
        copy.bitrate = 64000;
        AddStation(0, copy, 0);
        return;
    }
    currentPhonebook = pb;
    currentStation = i;
    // A copy, so the codec change below for a multicast receiver does not reach the stored station
    // or its file. The library and the listeners of NewProfile get a pointer to this one member,
    // which the next choice overwrites.
    currentProfile = stored;
    setEditButtons(!stored.locked);
    if (currentProfile.protocol == ProtoMulticastReceive) currentProfile.codec = CodecNoEncoding;
    if (liveLib) liveLib->NewProfile(&currentProfile);
    emit NewProfile(&currentProfile, book->presence[static_cast<size_t>(i)]);
}

void choosestation::setEditButtons(bool enabled) {
    edit_->setEnabled(enabled);
    trashcan_->setEnabled(enabled);
}

// Stores the source and the station name, not indices: indices shift when phonebooks come and go,
// while selectByName can find the names again at the next start.
void choosestation::selectStation(int pb, int i) {
    Phonebook* book = phonebook(pb);
    if (!book) return;
    makeCurrent(pb, i);
    if (appSettings) {
        appSettings->setValue("Stations/lastphonebook", book->source);
        appSettings->setValue("Stations/laststation", book->stationName(i));
    }
}

// Returns the station's index within its phonebook, or -1; currentPhonebook then tells which
// phonebook it was. With pb below 0 all are searched and the last match wins: a name in phonebooks
// 0 and 3 selects the one in 3. Stations with an unknown codec are passed over, and a miss leaves
// the current station alone.
int choosestation::selectProfilebyName(QString name, int pb, bool) {
    auto remember = [this, &name](int j, int i) {
        if (appSettings) {
            appSettings->setValue("Stations/lastphonebook", phonebooks_[static_cast<size_t>(j)]->source);
            appSettings->setValue("Stations/laststation", name);
        }
        makeCurrent(j, i);
        return i;
    };
    if (pb >= 0) {
        Phonebook* book = phonebook(pb);
        if (!book) return -1;
        const int i = book->indexOfName(name);
        if (i < 0 || UnknownCodec(book->stations[static_cast<size_t>(i)])) return -1;
        return remember(pb, i);
    }
    int found = -1, at = -1;
    for (int j = 0; j < phonebookCount(); ++j) {
        const int i = phonebooks_[static_cast<size_t>(j)]->indexOfName(name);
        if (i >= 0 && !UnknownCodec(phonebooks_[static_cast<size_t>(j)]->stations[static_cast<size_t>(i)])) {
            found = j;
            at = i;
        }
    }
    return found < 0 ? -1 : remember(found, at);
}

void choosestation::selectByName(const QString& source, const QString& name) {
    // Back to nothing chosen, the state in which makeCurrent repairs an unknown codec at 0/0.
    currentPhonebook = -1;
    if (source.isEmpty() || name.isEmpty()) {
        makeCurrent(0, 0);
        return;
    }
    for (int j = 0; j < phonebookCount(); ++j) {
        // Phonebooks split from one file share a source, so the search goes on when the name is
        // not in the first of them.
        if (phonebooks_[static_cast<size_t>(j)]->source != source) continue;
        if (selectProfilebyName(name, j) >= 0) {
            phonebooks_[static_cast<size_t>(j)]->expanded = true;
            return;
        }
    }
    makeCurrent(0, 0);
}

void choosestation::restoreLastStation() {
    pruneStationSettings();
    const QString source = appSettings ? appSettings->value("Stations/lastphonebook").toString() : QString();
    const QString name = appSettings ? appSettings->value("Stations/laststation").toString() : QString();
    selectByName(source, name);
}

// Writes the time to the row, the phonebook and the settings. A station without a row in the tree
// gets none of the three.
void choosestation::UpdateLastUsed() {
    QTreeWidgetItem* item = treeItemFor(currentPhonebook, currentStation);
    if (!item) return;
    const QString now = Short(QDateTime::currentDateTime());
    item->setText(2, now);
    Phonebook* book = phonebook(currentPhonebook);
    book->lastUsed[currentStation] = now;
    if (appSettings) appSettings->setValue("LastUsed/" + book->stationName(currentStation), now);
}

// ---- the tree ----

QTreeWidgetItem* choosestation::treeItemFor(int pb, int i) const {
    // Station rows carry both indices in one number: phonebook 2, station 7 is 2 * 65536 + 7 =
    // 131079. Sorting moves rows, so the number is searched for and not a position. Null is a
    // normal result, since the filter leaves rows out.
    const int value = pb * 65536 + i;
    for (int k = 0; k < stationList_->topLevelItemCount(); ++k) {
        QTreeWidgetItem* top = stationList_->topLevelItem(k);
        for (int c = 0; c < top->childCount(); ++c)
            if (top->child(c)->data(0, kRole).toInt() == value) return top->child(c);
    }
    return nullptr;
}

// The greyed rows of unreadable phonebooks carry -1, for which phonebook() gives null, so they
// count as neither phonebook nor station and the handlers pass them over.
bool choosestation::phonebookItem(QTreeWidgetItem* item, int* pb) const {
    if (!item || item->parent()) return false;
    *pb = item->data(0, kRole).toInt();
    return phonebook(*pb) != nullptr;
}

// Takes the number apart again: 131079 / 65536 is 2 and the rest is 7. This holds while a
// phonebook has fewer than 65536 stations. The check is against the present phonebooks, so a row
// from before a change could name another station.
bool choosestation::stationItem(QTreeWidgetItem* item, int* pb, int* i) const {
    if (!item || !item->parent()) return false;
    const int value = item->data(0, kRole).toInt();
    *pb = value / 65536;
    *i = value % 65536;
    const Phonebook* book = phonebook(*pb);
    return book && book->valid(*i);
}

// Builds the tree anew from the phonebooks, the filter and the current station. Earlier item
// pointers are dead afterwards, so none may be kept across this call. It chooses no station:
// setCurrentItem() does not fire itemClicked.
void choosestation::fillTree(bool resizeNameColumn) {
    // Read before the fill, because expanding rows runs on_StationList_itemExpanded, which resizes
    // this column.
    const int width0 = stationList_->columnWidth(0);
    stationList_->clear();
    // Off during the fill, or rows would be sorted into place again while they are being added.
    stationList_->setSortingEnabled(false);
    const QString filter = editFilter_->text();
    int added = 0;
    QTreeWidgetItem* single = nullptr;
    for (int j = 0; j < phonebookCount(); ++j) {
        Phonebook* book = phonebooks_[static_cast<size_t>(j)].get();
        if (book->count() == 0 || book->hidden) continue;
        auto* top = new QTreeWidgetItem(stationList_, QStringList(book->displayName));
        top->setData(0, kRole, j);
        top->setExpanded(book->expanded);
        if (j == 0) top->setIcon(0, iconGeneric_);
        else if (book->source.compare("URI.csv", Qt::CaseInsensitive) == 0) top->setIcon(0, iconUri_);
        else top->setIcon(0, iconAddressBook_);
        for (int i = 0; i < book->count(); ++i) {
            const StationProfile& s = book->stations[static_cast<size_t>(i)];
            const QString name = QString::fromUtf8(s.name);
            if (!filter.isEmpty() && !name.contains(filter, Qt::CaseInsensitive)) continue;
            auto* item = new myTreeWidgetItem(top, QStringList{name, QString(), book->lastUsed[i]});
            item->setData(0, kRole, j * 65536 + i);
            if (s.streamIcon[0]) item->setIcon(0, stationIcon(QString::fromUtf8(s.streamIcon)));
            else if (!iconLogo_.isNull()) item->setIcon(0, iconLogo_);
            // The marks share column 1 and the later one wins: the pin, then presence, then the
            // cross for an unknown codec.
            if (s.secureSeed[0]) item->setIcon(1, iconPin_);
            setPresenceIcon(item, book->presence[static_cast<size_t>(i)]);
            if (UnknownCodec(s)) {
                item->setText(2, tr("Unsupported codec"));
                item->setIcon(1, iconCross_);
            }
            item->setHidden(s.hidden != 0);
            ++added;
            single = item;
            if (j == currentPhonebook && i == currentStation) {
                stationList_->scrollToItem(item);
                item->setSelected(true);
                stationList_->setCurrentItem(item);
                // setLiveActive may have disabled the list along with the buttons; a refill during
                // that time must not turn the buttons on again.
                if (stationList_->isEnabled()) setEditButtons(!s.locked);
                top->setExpanded(true);
                book->expanded = true;
            }
        }
        if (!filter.isEmpty()) {
            if (top->childCount() > 0) {
                // Blocked so that on_StationList_itemExpanded does not record a phonebook opened
                // by the filter; the recorded state is used again once the filter is empty.
                const bool blocked = stationList_->blockSignals(true);
                top->setExpanded(true);
                stationList_->blockSignals(blocked);
            } else {
                delete top;
            }
        }
    }
    // A registered phonebook that could not be deciphered stays in sight, greyed and
    // not selectable (nothing can edit or delete it), with the reason beside it.
    if (filter.isEmpty()) {
        for (const QString& file : unreadable_) {
            const bool replaced = std::any_of(phonebooks_.begin(), phonebooks_.end(), [&file](const auto& b) {
                return b->fileName.compare(file, Qt::CaseInsensitive) == 0;
            });
            if (replaced) continue;   // downloaded again since
            const Phonebook shown(file, file, QString());
            auto* top = new QTreeWidgetItem(
                stationList_, QStringList{shown.displayName, QString(), tr("Cannot be deciphered")});
            // No phonebook has this index, so a click, Edit or Delete finds nothing to act on.
            top->setData(0, kRole, -1);
            top->setIcon(0, iconAddressBook_);
            top->setIcon(1, iconCross_);
            top->setToolTip(0, tr("The stored key cannot read this phonebook now; it is kept "
                                  "and read again at the next start."));
            top->setFlags(Qt::NoItemFlags);
        }
    }
    if (sortEnabled_) stationList_->setSortingEnabled(true);
    // Typing in the filter calls with false and keeps the width, so the column does not jump at
    // each key.
    if (resizeNameColumn) stationList_->resizeColumnToContents(0);
    else stationList_->setColumnWidth(0, width0);
    stationList_->resizeColumnToContents(1);
    stationList_->resizeColumnToContents(2);
    // A filter that leaves one row makes it the current item, so Edit and Delete act on it;
    // currentPhonebook and currentStation stay as they were.
    if (added == 1) stationList_->setCurrentItem(single);
}

void choosestation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    stationList_->setHeaderLabels({tr("Name"), QString(), tr("Last used")});
    setWindowState(Qt::WindowNoState);
    // With no place stored yet, the size is that of a rectangle given by two corners, both
    // included: 480 - 0 + 1 = 481 wide and 600 - 20 + 1 = 581 high.
    if (savedGeometry_.isNull())
        savedGeometry_ = FirstPlace(this, QRect(QPoint(0, 20), QPoint(480, 600)).size(), QSizeF(0, 0.75));
    restoreGeometryOnScreen(this, savedGeometry_);
    if (appSettings)
        stationList_->sortByColumn(
            appSettings->value("Stations/SortColumn", 0).toInt(),
            static_cast<Qt::SortOrder>(appSettings->value("Stations/SortOrder", 0).toInt()));
    editFilter_->clear();
    fillTree(true);
    stationList_->setFocus();
    activateWindow();
}

void choosestation::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A maximized window keeps the earlier normal geometry, so the next show does not open a
    // normal window at full-screen size.
    if (!isMaximized()) savedGeometry_ = geometry();
    if (!appSettings) return;
    appSettings->setValue("Geometry/ChooseStation", savedGeometry_);
    appSettings->setValue("Stations/SortColumn", stationList_->sortColumn());
    appSettings->setValue("Stations/SortOrder",
                          static_cast<int>(stationList_->header()->sortIndicatorOrder()));
}

void choosestation::on_AddNew_clicked() { emit AddNewStation(); }

// Edit and Delete act on the highlighted tree item, which filtering or the arrow
// keys can move away from the current station.
void choosestation::on_Edit_clicked() {
    QTreeWidgetItem* item = stationList_->currentItem();
    int pb = 0, i = 0;
    if (stationItem(item, &pb, &i)) {
        StationProfile& s = phonebooks_[static_cast<size_t>(pb)]->stations[static_cast<size_t>(i)];
        // The receiver gets a pointer into the phonebook's own list, which must not be kept past a
        // change of its stations.
        if (!s.locked) emit EditStation(&s, pb, i);
    } else if (phonebookItem(item, &pb)) {
        const QString source = phonebooks_[static_cast<size_t>(pb)]->source;
        // The prefix also covers https. A phonebook from a local file has no web address to edit,
        // so nothing happens for it.
        if (source.startsWith("http")) emit PhonebookFromInternet(source);
    }
}

void choosestation::on_Trashcan_clicked() {
    QTreeWidgetItem* item = stationList_->currentItem();
    if (!item) return;
    const int answer = showBox(QMessageBox::Warning, tr("Delete Station"),
                               tr("Removing \"%1\",\nAre you sure ?").arg(item->text(0)),
                               QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    int pb = 0, i = 0;
    if (stationItem(item, &pb, &i)) removeStation(pb, i);
    else if (phonebookItem(item, &pb)) removePhonebook(pb);
    // Needed after removePhonebook, which leaves the refill to its caller.
    fillTree(true);
}

void choosestation::on_done_clicked() { emit hideme(); }

void choosestation::on_Sort_clicked(bool checked) {
    sortEnabled_ = checked;
    stationList_->setSortingEnabled(checked);
    // Switching sorting off leaves the rows as they lie; the refill brings back the phonebook
    // order.
    if (!checked) fillTree(true);
    if (appSettings) appSettings->setValue("Stations/Sort", checked ? 1 : 0);
}

void choosestation::on_editFilter_textEdited(const QString&) { fillTree(false); }

void choosestation::on_pushClear_clicked() {
    if (editFilter_->text().isEmpty()) return;
    editFilter_->clear();
    fillTree(false);
    editFilter_->setFocus();
}

void choosestation::on_StationList_itemClicked(QTreeWidgetItem* item, int) {
    if (!item || item->isDisabled()) return;
    int pb = 0, i = 0;
    if (stationItem(item, &pb, &i)) {
        setEditButtons(!phonebooks_[static_cast<size_t>(pb)]->stations[static_cast<size_t>(i)].locked);
        selectStation(pb, i);
    } else if (phonebookItem(item, &pb)) {
        edit_->setEnabled(false);
        Phonebook* book = phonebooks_[static_cast<size_t>(pb)].get();
        // The wanted state comes from the phonebook, not the row; the expand or collapse signal
        // this fires writes the same value back.
        book->expanded = !book->expanded;
        item->setExpanded(book->expanded);
        trashcan_->setEnabled(pb != 0);
    }
}

void choosestation::on_StationList_itemDoubleClicked(QTreeWidgetItem* item, int) {
    int pb = 0, i = 0;
    if (!item || item->isDisabled() || !stationItem(item, &pb, &i)) return;
    selectStation(pb, i);
    emit hideme();
}

void choosestation::on_StationList_itemExpanded(QTreeWidgetItem* item) {
    stationList_->resizeColumnToContents(0);
    stationList_->resizeColumnToContents(1);
    int pb = 0;
    if (phonebookItem(item, &pb)) phonebooks_[static_cast<size_t>(pb)]->expanded = true;
}

void choosestation::on_StationList_itemCollapsed(QTreeWidgetItem* item) {
    stationList_->resizeColumnToContents(0);
    stationList_->resizeColumnToContents(1);
    int pb = 0;
    if (phonebookItem(item, &pb)) phonebooks_[static_cast<size_t>(pb)]->expanded = false;
}

// An empty entry stands for a separator, so two local stations give Edit, empty, Remove; a single
// one gives Edit alone, as removeStation would refuse. runContextMenuEntry compares with the same
// tr() texts, so a wording has to change in both.
QStringList choosestation::contextMenuEntries(QTreeWidgetItem* item) const {
    QStringList entries;
    int pb = 0, i = 0;
    if (stationItem(item, &pb, &i)) {
        if (pb != 0) return entries;
        entries << tr("Edit");
        if (phonebooks_[0]->count() >= 2) entries << QString() << tr("Remove");
    } else if (phonebookItem(item, &pb) && pb != 0) {
        const QString source = phonebooks_[static_cast<size_t>(pb)]->source;
        if (!source.isEmpty() && !source.endsWith(".php")) entries << tr("Update") << QString();
        entries << tr("Remove");
    }
    return entries;
}

void choosestation::runContextMenuEntry(QTreeWidgetItem* item, const QString& entry) {
    int pb = 0, i = 0;
    if (stationItem(item, &pb, &i)) {
        if (pb != 0) return;
        if (entry == tr("Remove")) {
            removeStation(0, i);
        } else if (entry == tr("Edit")) {
            StationProfile& s = phonebooks_[0]->stations[static_cast<size_t>(i)];
            if (!s.locked) emit EditStation(&s, 0, i);
        }
    } else if (phonebookItem(item, &pb) && pb != 0) {
        if (entry == tr("Remove")) {
            removePhonebook(pb);
            fillTree(true);
        } else if (entry == tr("Update")) {
            loadPhonebookFromURL(phonebooks_[static_cast<size_t>(pb)]->source);
        }
    }
}

void choosestation::on_StationList_customContextMenuRequested(const QPoint& pos) {
    QTreeWidgetItem* item = stationList_->itemAt(pos);
    if (!item) return;
    const QStringList entries = contextMenuEntries(item);
    if (entries.isEmpty()) return;
    QMenu menu(this);
    for (const QString& entry : entries) {
        if (entry.isEmpty()) menu.addSeparator();
        else menu.addAction(entry);
    }
    // The position is in viewport coordinates, not those of the tree widget, which also holds the
    // header. A dismissed menu gives null.
    QAction* chosen = menu.exec(stationList_->viewport()->mapToGlobal(pos));
    if (chosen) runContextMenuEntry(item, chosen->text());
}

// ---- presence ----

QString choosestation::ownHost() const { return CutPort(ownSipServer); }

void choosestation::setSipServer(QString srv, QString user) {
    ownSipServer = srv;
    ownSipUser = user;
}

void choosestation::setPresence(bool on, int max) {
    presenceOn = on;
    presenceMax = max;
}

// A state without a picture keeps whatever icon the row has, which lets the pin set by fillTree
// show.
void choosestation::setPresenceIcon(QTreeWidgetItem* item, int state) {
    const char* name = nullptr;
    switch (state) {
    case 0:
    case 9:
    case 10: name = ":/PresenceOffline"; break;
    case 1: name = ":/PresenceAvailable"; break;
    case 2: name = ":/PresenceBusy"; break;
    case 3:
    case 4: name = ":/PresenceAway"; break;
    case 5: name = ":/PresenceOnthephone"; break;
    default: return;
    }
    item->setIcon(1, QIcon(name));
}

// Adds the addresses to subscribe to for stations on the host of destination, or on the own host
// when destination has no @. Along the way each station's presence is set anew to unknown or not
// subscribed. Addresses already in the list take part with an empty key.
void choosestation::getSubscriptionNames(QStringList* list, QString destination) {
    if (!list) return;
    const QStringList parts = destination.split('@');
    const QString own = ownHost();
    const QString host = CutPort(parts.size() >= 2 ? parts[1] : own);
    QStringList keys;
    for (int k = 0; k < list->size(); ++k) keys.append(QString());
    for (int j = 0; j < phonebookCount(); ++j) {
        Phonebook* book = phonebooks_[static_cast<size_t>(j)].get();
        for (int i = 0; i < book->count(); ++i) {
            const StationProfile& s = book->stations[static_cast<size_t>(i)];
            // The current station counts as used now, even if it has no stored time.
            const QString key = (j == currentPhonebook && i == currentStation)
                                    ? Short(QDateTime::currentDateTime())
                                    : book->lastUsed[i];
            if (!SipFamily(s.protocol)) {
                book->presence[static_cast<size_t>(i)] = kPresenceNotSubscribed;
                continue;
            }
            const QString server = QString::fromUtf8(s.server);
            const QStringList pieces = server.split('@');
            QString address;
            // A server of the form user@host is taken when its host part contains the wanted host;
            // a bare name belongs to the own server and becomes name@own.
            if (pieces.size() == 2) {
                if (pieces[1].contains(host)) address = server;
            } else if (own == host) {
                address = pieces[0] + '@' + own;
            }
            address = CutPort(address);
            book->presence[static_cast<size_t>(i)] =
                address.isEmpty() ? kPresenceNotSubscribed : kPresenceUnknown;
            // A station without a stored time is left out unless presenceMax is 0, which also
            // means no trimming below.
            if (address.isEmpty() || (key.isEmpty() && presenceMax != 0) || list->contains(address)) continue;
            // Goes before the first greater key, compared as text: for keys "", "b", "d" a new "c"
            // lands at index 2. The trimming takes from the front, so the smallest keys leave
            // first.
            int at = 0;
            while (at < keys.size() && !(keys[at] > key)) ++at;
            list->insert(at, address);
            keys.insert(at, key);
        }
    }
    if (presenceMax > 0)
        while (list->size() > presenceMax) list->removeFirst();
}

// One address may match stations in several phonebooks. A matching station without a row, left out
// by the filter, just gets no icon now.
void choosestation::displayPresence(presence* ps, int count) {
    if (!ps) return;
    const QString own = ownHost();
    for (int k = 0; k < count; ++k) {
        const QString uri = ps[k].uri ? QString::fromUtf8(ps[k].uri) : QString();
        for (int j = 0; j < phonebookCount(); ++j)
            for (int i : phonebooks_[static_cast<size_t>(j)]->matchPresence(uri, own, ps[k].state))
                if (QTreeWidgetItem* item = treeItemFor(j, i)) setPresenceIcon(item, ps[k].state);
    }
}

// Without presence the whole list is disabled while live. With presence it stays usable, and
// station rows are disabled one by one unless the current station is of the SIP family and the
// row's station is subscribed. Sorting and editing are off in both cases.
void choosestation::setLiveActive(bool live) {
    auto forStations = [this](const std::function<void(QTreeWidgetItem*, int, int)>& fn) {
        for (int k = 0; k < stationList_->topLevelItemCount(); ++k) {
            QTreeWidgetItem* top = stationList_->topLevelItem(k);
            for (int c = 0; c < top->childCount(); ++c) {
                int pb = 0, i = 0;
                if (stationItem(top->child(c), &pb, &i)) fn(top->child(c), pb, i);
            }
        }
    };
    if (live) {
        if (!presenceOn) {
            stationList_->setEnabled(false);
        } else {
            const bool sip = SipFamily(currentProfile.protocol);
            forStations([this, sip](QTreeWidgetItem* item, int pb, int i) {
                const bool subscribed =
                    phonebooks_[static_cast<size_t>(pb)]->presence[static_cast<size_t>(i)] !=
                    kPresenceNotSubscribed;
                item->setDisabled(!(sip && subscribed));
            });
        }
        sort_->setEnabled(false);
        edit_->setEnabled(false);
        trashcan_->setEnabled(false);
        addNew_->setEnabled(false);
        return;
    }
    if (!presenceOn) stationList_->setEnabled(true);
    else forStations([](QTreeWidgetItem* item, int, int) { item->setDisabled(false); });
    sort_->setEnabled(true);
    addNew_->setEnabled(true);
    QTreeWidgetItem* item = stationList_->currentItem();
    int pb = 0, i = 0;
    // With nothing highlighted the buttons come on, with a phonebook row they stay off, and for a
    // station the lock decides.
    bool enable = !item;
    if (stationItem(item, &pb, &i))
        enable = !phonebooks_[static_cast<size_t>(pb)]->stations[static_cast<size_t>(i)].locked;
    setEditButtons(enable);
}

// ---- station links and phonebook files ----

bool choosestation::AddStationFromURI(QString uri) {
    // Turns a link into a station among the web links. True tells the caller to connect at once,
    // which the link asks for with Connect=1; false covers both a refused link and one stored
    // without that item, for which AskToCall is emitted.
    if (!uri.startsWith("zenu", Qt::CaseInsensitive)) return false;
    QString text = uri;
    if (!text.contains(":/")) {
        const int colon = text.indexOf(':');
        if (colon >= 0) text.insert(colon + 1, "//");
    } else if (!text.contains("://")) {
        text.replace(":/", "://");
    }
    const QUrl url(text, QUrl::TolerantMode);
    // A port that is not a number up to 65535 makes the link invalid; its host alone
    // would call the wrong port.
    if (!url.isValid()) return false;
    const QUrlQuery query(url);
    auto item = [&query](const char* name) { return query.queryItemValue(name, QUrl::FullyDecoded); };
    const bool connectNow = item("Connect") == "1" || item("connect") == "1";
    if (!text.startsWith("zenu:", Qt::CaseInsensitive)) return false;

    StationProfile s;
    std::memset(&s, 0, sizeof s);
    s.protocol = 32;
    s.bitrate = 32000;
    s.channels = 1;
    s.sampleRate = 48000;
    s.jitter = 100;
    QString server = url.host();
    if (!server.isEmpty() && url.port() > 0) server += ':' + QString::number(url.port());
    // A Host item wins over the host and port of the link. One of 200 bytes or more empties the
    // server and so refuses the link, rather than storing a shortened address.
    const QString host = item("Host");
    if (!host.isEmpty()) server = host.toUtf8().size() < 200 ? host : QString();
    if (server.isEmpty()) return false;
    SetText(s.server, server);
    if (!item("Protocol").isEmpty()) s.protocol = item("Protocol").toInt();
    // Set after Protocol, on which the default depends, and before the Codec item, which may
    // override it.
    s.codec = static_cast<int8_t>(SipFamily(s.protocol) ? 9 : 3);
    SetText(s.user, url.userName(QUrl::FullyDecoded));
    SetText(s.password, url.password(QUrl::FullyDecoded));
    if (!item("Username").isEmpty()) SetText(s.user, item("Username"));
    if (!item("Password").isEmpty()) SetText(s.password, item("Password"));
    if (!item("Channels").isEmpty()) s.channels = item("Channels") == "2" ? 2 : 1;
    if (!item("Samplerate").isEmpty()) s.sampleRate = item("Samplerate") == "44100" ? 44100 : 48000;
    if (!item("Codec").isEmpty()) s.codec = static_cast<int8_t>(item("Codec").toInt());
    if (!item("Bitrate").isEmpty()) s.bitrate = item("Bitrate").toInt();
    // Cut to 16 bits: 65636 becomes 100, and a text that is no number becomes 0.
    if (!item("Jitterbuffer").isEmpty()) s.jitter = item("Jitterbuffer").toInt() & 0xFFFF;
    QString name = server;
    if (!item("Name").isEmpty()) name = item("Name");
    SetText(s.name, name);
    if (!item("Seed").isEmpty()) SetText(s.secureSeed, item("Seed"));

    if (phonebookCount() < 2) return false;
    // A station of the same name is replaced, so opening a link twice gives one entry; -1 for no
    // match makes AddStation append. The name is read back from the record, where it may have been
    // shortened, so it matches what is stored.
    AddStation(1, s, phonebooks_[1]->indexOfName(QString::fromUtf8(s.name)));
    if (!connectNow) emit AskToCall(QString::fromUtf8(s.name));
    return connectNow;
}

// Works on a copy in the phonebook folder, so later edits and a removal do not touch the user's
// own file.
void choosestation::AddPhonebookFromFile(QString fn) {
    const QFileInfo info(fn);
    if (!info.exists() || !info.isFile()) return;
    const QString base = info.completeBaseName(), suffix = info.suffix();
    QString name = info.fileName();
    // A taken name gets a number: a.csv, then a_0.csv, then a_1.csv. A free name is needed because
    // QFile::copy() refuses to overwrite.
    for (int n = 0; QFile::exists(phonebookFolder_ + name); ++n)
        name = base + '_' + QString::number(n) + '.' + suffix;
    if (!QFile::copy(fn, phonebookFolder_ + name)) return;
    // The copy takes over the rights of the original, which may let others read it.
    QFile::setPermissions(phonebookFolder_ + name, kOwnerFile);
    readPhonebookFile(name, fn);
    fillTree(true);
    // Registers the copy under its own name, so LoadAllPhonebooks reads it at the next start.
    if (appSettings) appSettings->setValue("Phonebooks/" + name, fn);
}
