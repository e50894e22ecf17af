/*
 * Drives a dialog that renders loaded audio to a file, uploads it in chunks over HTTP and then
 * registers it with an XML description. A login yields an id that later request paths carry, and
 * starts a chain of definition requests that fill the lists, each reply asking for the next.
 * uploadState_ steers a sending: 0 idle, 1 rendering and waiting for a transaction id, 2 posting
 * chunks, 3 registering. Replies arrive in replyFinished, which recognises them by comparing
 * stored reply pointers, so a pointer has to be cleared or replaced once its reply is handled.
 * Form widgets, member fields and stored settings mirror one another.
 */
#include "upload_aft.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSslConfiguration>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <tuple>

#include "catalogue/catalogue.h"
#include "binding/clivelib.h"
#include "binding/dialogs/dialog_services.h"
#include "livelib.h"

// Default namespace of the registration document; its elements are written without a prefix and so
// all belong to it.
const char* const kAftNamespace = "urn:aft:upload";

namespace {

Q_LOGGING_CATEGORY(aftLog, "zenu.upload.aft")

// Guards on_replicators_itemSelectionChanged against the selection changes it makes.
bool replicatorsReentry = false;

// Label text as rich text with a red asterisk for a mandatory field. The text is escaped first, so
// a translation containing < or & shows as typed instead of turning into markup.
QString Required(const QString& text) {
    return "<html><head/><body><p>" + text.toHtmlEscaped() +
           "<span style=\" color:#ff0000;\">*</span></p></body></html>";
}

// Each start element's local name with its text, in document order, until the end
// or the first parse error.
template <typename F>
void ReadElements(const QByteArray& xml, F&& onElement) {
    // The callback gets the reader itself and may call readElementText, which moves on to the
    // matching end tag; the loop then continues behind it. An element the callback leaves alone is
    // simply entered, so wrapper elements need no handling. Elements delivered before a parse
    // error are not taken back.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) onElement(reader);
    }
}

// Replaces the entries and selects the saved text by exact match. A saved text that is no longer
// offered falls back to the first entry; with an empty list nothing is selected.
void FillCombo(QComboBox* box, const QStringList& texts, const QString& saved) {
    box->clear();
    box->addItems(texts);
    int index = texts.indexOf(saved);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

}   // namespace

// Object names set here are functional: connectSlotsByName finds the on_<name>_<signal> slots by
// them, and the width pass at the end picks labels by the suffix _label. Renaming a widget
// therefore silently cuts its slot or drops its label from the common column.
void AftForm::setup(QDialog* d) {
    d->setObjectName("uploadAFT");
    d->resize(560, 720);
    auto* outer = new QVBoxLayout(d);
    tabWidgetAFT = new QTabWidget(d);
    tabWidgetAFT->setObjectName("tabWidgetAFT");
    auto* sendTab = new QWidget();
    sendTab->setObjectName("sendTab");
    auto* sendLayout = new QVBoxLayout(sendTab);
    // Zero margins keep the separate grids flush with each other, which the shared label column at
    // the end of setup needs.
    auto makeContainer = [&](const char* name) {
        auto* w = new QWidget(sendTab);
        w->setObjectName(name);
        sendLayout->addWidget(w);
        auto* g = new QGridLayout(w);
        g->setContentsMargins(0, 0, 0, 0);
        return std::make_pair(w, g);
    };
    // The helpers below capture grid, parent and row by reference and build into whichever
    // container is current. Each section has to set all three again before its first widget, or
    // the widgets land in the previous container.
    QGridLayout* grid = nullptr;
    QWidget* parent = nullptr;
    int row = 0;
    // Leaves row unchanged: the label goes into column 0 and the field added after it takes column
    // 1 of the same row and advances. A label must therefore come before its field.
    auto label = [&](const char* name) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        grid->addWidget(l, row, 0);
        return l;
    };
    auto line = [&](const char* name, const char* accessible) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        e->setAccessibleName(accessible);
        e->setAccessibleDescription(accessible);
        grid->addWidget(e, row++, 1);
        return e;
    };
    auto combo = [&](const char* name) {
        auto* c = new QComboBox(parent);
        c->setObjectName(name);
        grid->addWidget(c, row++, 1);
        return c;
    };
    // Unlike line and combo, this does not place the widget in the grid; the caller does, because
    // the replicators tree shares its cell with the ClearTable button.
    auto tree = [&](const char* name, const char* accessible) {
        auto* t = new QTreeWidget(parent);
        t->setObjectName(name);
        t->setAccessibleName(accessible);
        t->setAccessibleDescription(accessible);
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        t->setRootIsDecorated(false);
        return t;
    };

    std::tie(container1, grid) = makeContainer("container1");
    parent = container1;
    row = 0;
    title_label = label("title_label");
    title = line("title", "title");
    owner_label = label("owner_label");
    owner = line("owner", "rechteinhaber");
    types_label = label("types_label");
    types = combo("types");
    description_label = label("description_label");
    description = new QPlainTextEdit(parent);
    description->setObjectName("description");
    description->setAccessibleName("kommentar");
    description->setAccessibleDescription("kommentar");
    grid->addWidget(description, row++, 1);
    editor_label = label("editor_label");
    editor = line("editor", "bearbeiter");
    vsat = new QCheckBox(parent);
    vsat->setObjectName("vsat");
    grid->addWidget(vsat, row++, 1);

    std::tie(container2, grid) = makeContainer("container2");
    parent = container2;
    row = 0;
    themes_label = label("themes_label");
    themes = combo("themes");
    source_label = label("source_label");
    source = line("source", "quelle");
    informat_label = label("informat_label");
    informat = line("informat", "informat");
    bwf = new QCheckBox(parent);
    bwf->setObjectName("bwf");
    grid->addWidget(bwf, row++, 1);
    city_label = label("city_label");
    city = line("city", "aufnahme ort");

    std::tie(container3, grid) = makeContainer("container3");
    parent = container3;
    row = 0;
    priority_label = label("priority_label");
    priority = combo("priority");
    language_label = label("language_label");
    language = combo("language");
    department_label = label("department_label");
    department = combo("department");
    replicators_label = label("replicators_label");
    replicators = tree("replicators", "replicators");
    // Only the starting mode: on_replicators_itemSelectionChanged switches it between extended and
    // single selection depending on what is chosen.
    replicators->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* replicatorRow = new QHBoxLayout();
    replicatorRow->addWidget(replicators);
    ClearTable = new QPushButton(parent);
    ClearTable->setObjectName("ClearTable");
    replicatorRow->addWidget(ClearTable, 0, Qt::AlignTop);
    grid->addLayout(replicatorRow, row++, 1);
    targets_label = label("targets_label");
    targets = tree("targets", "Zieltabelle");
    targets->setSelectionMode(QAbstractItemView::MultiSelection);
    grid->addWidget(targets, row++, 1);

    std::tie(container4, grid) = makeContainer("container4");
    parent = container4;
    row = 0;
    filename_label = label("filename_label");
    filename = new QPushButton(parent);
    filename->setObjectName("filename");
    grid->addWidget(filename, row++, 1);
    tables_label = label("tables_label");
    tables = combo("tables");
    codec_label = label("codec_label");
    codec = combo("codec");
    bitrate_label = label("bitrate_label");
    bitrate = combo("bitrate");
    tabWidgetAFT->addTab(sendTab, QString());

    auto* historyTab = new QWidget();
    historyTab->setObjectName("historyTab");
    auto* historyLayout = new QVBoxLayout(historyTab);
    history = new QTreeWidget(historyTab);
    history->setObjectName("history");
    history->setAccessibleName("History");
    history->setAccessibleDescription("History");
    history->setColumnCount(4);
    history->setRootIsDecorated(false);
    historyLayout->addWidget(history);
    tabWidgetAFT->addTab(historyTab, QString());
    outer->addWidget(tabWidgetAFT);

    statustext = new QLabel(d);
    statustext->setObjectName("statustext");
    statustext->setWordWrap(true);
    outer->addWidget(statustext);
    progressBar = new QProgressBar(d);
    progressBar->setObjectName("progressBar");
    outer->addWidget(progressBar);
    spare = new QLabel(d);
    spare->setObjectName("spare");
    outer->addWidget(spare);
    auto* buttons = new QHBoxLayout();
    Exit = new QPushButton(d);
    Exit->setObjectName("Exit");
    Exit->setDefault(true);
    Stop = new QPushButton(d);
    Stop->setObjectName("Stop");
    Send = new QPushButton(d);
    Send->setObjectName("Send");
    buttons->addWidget(Exit, 1);
    buttons->addStretch(3);
    buttons->addWidget(Stop, 1);
    buttons->addWidget(Send, 1);
    outer->addLayout(buttons);
    // The texts must be in place before the label widths are measured below, since sizeHint
    // depends on them.
    retranslate(d);
    // One label column across the four containers.
    int labelWidth = 0;
    // The suffix test leaves out statustext and spare, which are labels too but lie outside the
    // containers and would distort the column.
    for (QLabel* l : d->findChildren<QLabel*>(QString(), Qt::FindChildrenRecursively))
        if (l->objectName().endsWith("_label")) labelWidth = std::max(labelWidth, l->sizeHint().width());
    for (QWidget* c : {container1, container2, container3, container4})
        static_cast<QGridLayout*>(c->layout())->setColumnMinimumWidth(0, labelWidth);
}

// Runs at the end of setup and again on a language change, so it must not destroy what the user
// has entered: it sets captions and help texts, and clears only the status line.
void AftForm::retranslate(QDialog* d) {
    d->setWindowTitle(tr("Dialog"));
    title_label->setText(Required(tr("Titel")));
    owner_label->setText(tr("Rechteinhaber"));
    types_label->setText(Required(tr("Beitragstyp")));
    description_label->setText(tr("Kommentar"));
    editor_label->setText(tr("Bearbeiter"));
    vsat->setText(tr("VSat"));
    themes_label->setText(Required(tr("Themenkennung")));
    source_label->setText(Required(tr("Quelle")));
    informat_label->setText(Required(tr("Informat")));
    bwf->setText(tr("BWF file"));
    city_label->setText(Required(tr("Aufnahmeort")));
    priority_label->setText(tr("Priority"));
    language_label->setText(tr("Sprache"));
    department_label->setText(tr("Ressort"));
    replicators_label->setText(tr("Verteiler"));
    ClearTable->setText(tr("Clear"));
    targets_label->setText(tr("Zieltabelle"));
    filename_label->setText(Required(tr("File name")));
    tables_label->setText(tr("RA-Zieltabelle"));
    codec_label->setText(tr("Audiocodec"));
    bitrate_label->setText(tr("Bitrate"));
    QString serverHelp =
        tr("<html><head/><body><p>Fill in the details of the server/codec you want to connect "
           "to.</p></body></html>");
    QString protocolHelp = tr("<html><head/><body><p>Set the protocol to use.</p></body></html>");
    source->setWhatsThis(serverHelp);
    city->setWhatsThis(serverHelp);
    informat->setWhatsThis(serverHelp);
    codec->setWhatsThis(protocolHelp);
    bitrate->setWhatsThis(protocolHelp);
    // The button's caption doubles as the name of the loaded file, so the placeholder goes in only
    // while there is no caption.
    if (filename->text().isEmpty()) filename->setText(tr("..."));
    tabWidgetAFT->setTabText(0, tr("Send"));
    tabWidgetAFT->setTabText(1, tr("History"));
    history->setHeaderLabels({tr("Title"), tr("Date"), tr("Time"), tr("Status")});
    statustext->setText(QString());
    Exit->setText(tr("Done"));
    Stop->setText(tr("Stop"));
    Send->setText(tr("Send"));
}

uploadAFT::uploadAFT(const AftServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    form_.setup(this);
    // The order counts: readSettings and on_codec_activated work with the positions 0, 1 and 2,
    // and saveFields compares the texts. The list must also be filled before readSettings, which
    // selects an entry in it.
    form_.codec->addItems({"AAC-HE", "MP2", "WAVE"});
    transferFolder_ = folder_.path();
    network_ = std::make_unique<QNetworkAccessManager>();
    connect(network_.get(), &QNetworkAccessManager::finished, this, &uploadAFT::replyFinished);
    connect(network_.get(), &QNetworkAccessManager::sslErrors, this, &uploadAFT::sslErrors);
    // Comes before connectSlotsByName, so filling the widgets from the settings does not set off
    // the on_ slots.
    readSettings();
    QMetaObject::connectSlotsByName(this);
    form_.description->setVisible(bwf_);
    form_.description_label->setVisible(bwf_);
    // Has to precede updateSendButton, which derives the state of Send from that of Stop.
    setSending(false);
    updateSendButton();
    // Index -1 keeps the codec read from the settings and only brings the BWF box and the bitrate
    // list into line with it.
    on_codec_activated(-1);
}

uploadAFT::~uploadAFT() {
    // abort makes a reply emit finished, which would lead back into replyFinished on a
    // half-destroyed dialog; the connections are cut first. The replies are then deleted before
    // the manager that made them.
    network_->disconnect(this);
    for (QNetworkReply* r : {versionReply_, loginReply_, historyReply_, transactionReply_, chunkReply_,
                             registrationReply_, definitionsReply_}) {
        if (r) {
            r->abort();
            delete r;
        }
    }
    network_.reset();
    upload::FreeItems(items_);
    transferFile_.close();
    // Removes a rendered file left by a sending that was still under way. The name is empty when
    // no file was ever handed over for upload.
    if (!transferFile_.fileName().isEmpty()) QFile::remove(transferFile_.fileName());
}

// Loads the stored values into the fields and shows them in the form. The fields stay the
// reference for later: when the lists arrive, definitionsReply and fillReplicators look up the
// saved choices there.
void uploadAFT::readSettings() {
    QSettings& s = *services_.settings;
    fileName_ = s.value("Upload/filename", "").toString();
    title_ = s.value("Upload/title", "").toString();
    owner_ = s.value("Upload/owner", "").toString();
    type_ = s.value("Upload/type", "").toString();
    description_ = s.value("Upload/description", "").toString();
    editor_ = s.value("Upload/editor", "").toString();
    vsat_ = s.value("Upload/vsat", false).toBool();
    theme_ = s.value("Upload/theme", "").toString();
    source_ = s.value("Upload/source", "").toString();
    informat_ = s.value("Upload/informat", "").toString();
    bwf_ = s.value("Upload/BWF", false).toBool();
    city_ = s.value("Upload/city", "").toString();
    priority_ = s.value("Upload/priority", "").toString();
    language_ = s.value("Upload/language", "").toString();
    department_ = s.value("Upload/department", "").toString();
    table_ = s.value("Upload/table", "").toString();
    replicatorTargets_ = s.value("Upload/replicatortargets", "").toString();
    target_ = s.value("Upload/zielen", "").toString();
    codec_ = s.value("Upload/codec", 3).toInt();
    bitRate_ = s.value("Upload/bitrate", 64000).toInt();
    form_.title->setText(title_);
    form_.owner->setText(owner_);
    form_.description->setPlainText(description_);
    form_.editor->setText(editor_);
    form_.vsat->setChecked(vsat_);
    form_.source->setText(source_);
    form_.informat->setText(informat_);
    form_.bwf->setChecked(bwf_);
    form_.city->setText(city_);
    // Until the archive's lists arrive, the saved choices are the only entries.
    for (auto pair : {std::make_pair(form_.types, type_), std::make_pair(form_.themes, theme_),
                      std::make_pair(form_.priority, priority_), std::make_pair(form_.language, language_),
                      std::make_pair(form_.department, department_), std::make_pair(form_.tables, table_)}) {
        pair.first->clear();
        if (!pair.second.isEmpty()) pair.first->addItem(pair.second);
    }
    // Codec numbers to list positions: 3 is entry 0 (AAC-HE), 0 is entry 1 (MP2), anything else is
    // entry 2 (WAVE). saveFields holds the reverse mapping, so the two must change together.
    form_.codec->setCurrentIndex(codec_ == 3 ? 0 : codec_ == 0 ? 1 : 2);
}

void uploadAFT::retranslate() { form_.retranslate(this); }

void uploadAFT::setStatus(const QString& text) {
    form_.statustext->setText(text);
    qCInfo(aftLog).noquote() << text;
}

// Send is enabled exactly when Stop is not, so callers change Stop through setSending first and
// call this afterwards.
void uploadAFT::updateSendButton() { form_.Send->setEnabled(!form_.Stop->isEnabled()); }

void uploadAFT::setSending(bool on) {
    form_.Stop->setEnabled(on);
    // Locks the fields for the whole sending. registrationDocument reads the replicator selection
    // from the tree only after the last chunk, so an edit in between would reach the server
    // without having been saved.
    for (QWidget* w : {form_.container1, form_.container2, form_.container3, form_.container4})
        w->setEnabled(!on);
}

// Common way back after a failed or stopped sending. Until uploadState_ is 0 again, init and
// on_Send_clicked return at once.
void uploadAFT::toIdle() {
    setSending(false);
    updateSendButton();
    uploadState_ = 0;
}

// Takes over a new source file. Ignored during a sending, because items_ and job_ are what
// on_Send_clicked is rendering from and the names belong to the running upload.
void uploadAFT::init(const QString& file) {
    if (uploadState_ != 0) return;
    if (file.isEmpty()) {
        form_.filename->setText("");
        return;
    }
    if (!upload::LoadSource(services_.renderer, file, items_, job_))
        setStatus(tr("The path of the file is too long (256 bytes or more): %1").arg(file));
    QFileInfo info(file);
    // Keeps the part before the first dot, not the last: "talk.final.wav" becomes "talk".
    fileName_ = info.fileName().section('.', 0, 0);
    form_.filename->setText(fileName_);
    updateSendButton();
    // Some file systems record no creation time; the birth time is then invalid and the recording
    // date is sent as an empty text.
    QDateTime born = info.birthTime();
    recordingDate_ = born.isValid() ? born.toLocalTime().toString("yyyy-MM-dd HH:mm.ss") : QString();
    // Duration in milliseconds from the first item's sample rate: 96000 samples at 48000 Hz give
    // 96000 * 1000 / 48000 = 2000. The samples are widened to 64 bits before multiplying, as the
    // product would overflow an int after about 45 seconds at that rate. Negative values count as
    // 0, and a rate of 0 gives 0 instead of a division by zero.
    uint64_t rate = items_.empty() ? 0 : uint64_t(std::max(items_[0].sampleRate, 0));
    duration_ = QString::number(rate == 0 ? 0 : uint64_t(std::max(job_.totalSamples, 0)) * 1000 / rate);
    // The new file may have another channel count, which the choice of bitrates takes into
    // account; -1 leaves the codec as it is.
    on_codec_activated(-1);
    if (!items_.empty()) setStatus(tr("File loaded"));
    form_.progressBar->reset();
}

// Turns a list position into the codec number: 0 gives 3, 2 gives 10, 1 and anything above 2 give
// 0. A negative index means no new choice: 3 and 0 are kept and every other number becomes 10, so
// a stray value from the settings ends up as the third entry.
void uploadAFT::on_codec_activated(int index) {
    if (index == 0) codec_ = 3;
    else if (index == 2) codec_ = 10;
    else if (index == 1 || index > 2) codec_ = 0;
    else if (codec_ != 3 && codec_ != 0) codec_ = 10;
    if (codec_ == 3) {
        // BWF is not offered with codec 3, so a set flag is withdrawn here. bwf_ is cleared before
        // the box is unchecked; on_bwf_toggled then sees no difference and returns, which is why
        // the description is hidden here as well.
        if (bwf_) {
            bwf_ = false;
            form_.bwf->setChecked(false);
            form_.description->hide();
            form_.description_label->hide();
        }
        form_.bwf->hide();
    } else {
        form_.bwf->show();
    }
    upload::FillBitrates(form_.bitrate, codec_, job_.channels, bitRate_);
}

void uploadAFT::on_bitrate_activated(const QString& text) { bitRate_ = text.toInt(); }

// The comparison ends the calls caused by the program's own setChecked, where bwf_ already has the
// new value. The description is visible only while BWF is on.
void uploadAFT::on_bwf_toggled(bool on) {
    if (on == bwf_) return;
    bwf_ = on;
    form_.description->setVisible(on);
    form_.description_label->setVisible(on);
}

void uploadAFT::on_Exit_clicked() { emit hideme(); }
void uploadAFT::on_filename_clicked() { emit ChooseNewFile(); }

// Copies the form into the fields and from there into the settings. on_Send_clicked calls it
// before rendering, so the job, the file name and the registration all use the values shown at
// that moment.
void uploadAFT::saveFields() {
    fileName_ = form_.filename->text();
    description_ = form_.description->toPlainText();
    bwf_ = form_.bwf->isChecked();
    vsat_ = form_.vsat->isChecked();
    QString codecText = form_.codec->currentText();
    codec_ = codecText == "AAC-HE" ? 3 : codecText == "MP2" ? 0 : 10;
    bitRate_ = form_.bitrate->currentText().toInt();
    table_ = form_.tables->currentText();
    type_ = form_.types->currentText();
    theme_ = form_.themes->currentText();
    language_ = form_.language->currentText();
    priority_ = form_.priority->currentText();
    department_ = form_.department->currentText();
    title_ = form_.title->text();
    city_ = form_.city->text();
    source_ = form_.source->text();
    informat_ = form_.informat->text();
    editor_ = form_.editor->text();
    owner_ = form_.owner->text();
    // Names are joined with a semicolon after each one, so two selected entries give "A;B;".
    // fillReplicators splits this again; the empty last part matches no named entry.
    replicatorTargets_.clear();
    for (QTreeWidgetItem* item : form_.replicators->selectedItems())
        replicatorTargets_ += item->text(0) + ";";
    const QList<QTreeWidgetItem*> targets = form_.targets->selectedItems();
    // One target is stored, the first of the selected ones, or an empty text when none is
    // selected.
    target_ = targets.isEmpty() ? QString() : targets.first()->text(0);
    QSettings& s = *services_.settings;
    s.setValue("Upload/replicatortargets", replicatorTargets_);
    s.setValue("Upload/zielen", target_);
    s.setValue("Upload/language", language_);
    s.setValue("Upload/priority", priority_);
    s.setValue("Upload/department", department_);
    s.setValue("Upload/editor", editor_);
    s.setValue("Upload/owner", owner_);
    s.setValue("Upload/filename", fileName_);
    s.setValue("Upload/table", table_);
    s.setValue("Upload/type", type_);
    s.setValue("Upload/theme", theme_);
    s.setValue("Upload/city", city_);
    s.setValue("Upload/source", source_);
    s.setValue("Upload/informat", informat_);
    s.setValue("Upload/description", description_);
    s.setValue("Upload/BWF", bwf_);
    s.setValue("Upload/codec", codec_);
    s.setValue("Upload/bitrate", bitRate_);
    s.setValue("Upload/title", title_);
    s.setValue("Upload/vsat", vsat_);
}

// Rebuilds the tree and reselects the saved names. Each setSelected triggers
// on_replicators_itemSelectionChanged, which fills the targets tree as a consequence; the item's
// text has to be set before that, since the handler decides by it.
void uploadAFT::fillReplicators(const QStringList& names) {
    const QStringList saved = replicatorTargets_.split(';');
    form_.replicators->clear();
    for (const QString& name : names) {
        auto* item = new QTreeWidgetItem(form_.replicators);
        item->setText(0, name);
        if (saved.contains(name)) item->setSelected(true);
    }
    form_.replicators->resizeColumnToContents(0);
    form_.replicators->setFixedWidth(form_.replicators->columnWidth(0) + 20);
    form_.targets->resizeColumnToContents(0);
    // Uses the replicators' column width on purpose, so both trees come out equally wide.
    form_.targets->setFixedWidth(form_.replicators->columnWidth(0) + 20);
    const QList<QTreeWidgetItem*> selected = form_.replicators->selectedItems();
    if (!selected.isEmpty()) form_.replicators->scrollToItem(selected.first());
}

// Rebuilds the targets tree from the selected replicators and the entries of the tables box. The
// tables must therefore be loaded before anything is selected here, which the order of requests in
// definitionsReply provides.
void uploadAFT::on_replicators_itemSelectionChanged() {
    if (replicatorsReentry) return;
    const QList<QTreeWidgetItem*> selected = form_.replicators->selectedItems();
    QStringList tables;
    for (int i = 0; i < form_.tables->count(); ++i) tables << form_.tables->itemText(i);
    auto addTarget = [this](const QString& text, bool select) {
        auto* item = new QTreeWidgetItem(form_.targets);
        item->setText(0, text);
        item->setSelected(select);
    };
    if (selected.isEmpty()) {
        form_.targets->clear();
        form_.replicators->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return;
    }
    // Set once a "mobil" or "pool" entry has listed the tables. A later ordinary entry then leaves
    // that list alone, while a pool entry that follows an ordinary one replaces its single target.
    bool pool = false;
    for (QTreeWidgetItem* entry : selected) {
        QString text = entry->text(0);
        // BVL excludes the others: its only target is BVL-ALLE, the tree goes to single selection,
        // the remaining entries are deselected and the loop ends. If the tables box does not offer
        // BVL-ALLE, the targets stay empty and the message below appears.
        if (text.compare("BVL", Qt::CaseInsensitive) == 0) {
            form_.targets->clear();
            if (tables.contains("BVL-ALLE")) {
                addTarget("BVL-ALLE", true);
                form_.replicators->setSelectionMode(QAbstractItemView::SingleSelection);
                // Each setSelected(false) emits the selection signal again. Without the guard this
                // handler would run nested and clear the targets while the outer loop is still
                // working.
                replicatorsReentry = true;
                for (QTreeWidgetItem* other : form_.replicators->selectedItems())
                    if (other != entry) other->setSelected(false);
                replicatorsReentry = false;
            }
            break;
        }
        form_.replicators->setSelectionMode(QAbstractItemView::ExtendedSelection);
        if (text.contains("mobil", Qt::CaseInsensitive) || text.contains("pool", Qt::CaseInsensitive)) {
            form_.targets->clear();
            // split returns a single part when there is no semicolon, so an empty or single-name
            // target_ selects every listed table, whereas "A;B" selects just A and B. BVL-ALLE is
            // left out because it belongs to the BVL entry.
            const QStringList savedTargets = target_.split(';');
            for (const QString& table : tables) {
                if (table == "BVL-ALLE") continue;
                addTarget(table, savedTargets.contains(table) || savedTargets.size() == 1);
            }
            pool = true;
        } else if (!pool) {
            // An ordinary entry has BVL-BILATERAL as its one target, provided the tables box
            // contains it. Clearing first keeps several ordinary entries from adding it
            // repeatedly.
            form_.targets->clear();
            if (tables.contains("BVL-BILATERAL")) addTarget("BVL-BILATERAL", true);
        }
    }
    if (form_.targets->topLevelItemCount() > 0) {
        // Makes the tree five rows high, measured on its first item, hence only when there is one.
        QTreeWidgetItem* first = form_.targets->topLevelItem(0);
        form_.targets->setFixedHeight(5 * form_.targets->visualItemRect(first).height());
    } else {
        // Reached when none of the tables needed for the selection is among those the server
        // listed.
        QMessageBox box(QMessageBox::Warning, QString(),
                        tr("No permission for this table.<br>Please contact support."), QMessageBox::Ok,
                        this);
        prepareMessageBox(&box);
        box.exec();
    }
}

// Takes over presets from a JSON object. A missing key leaves its field unchanged; a value that is
// not a string is converted, so the number 5 arrives as "5". The new values are stored at once,
// and a fresh login follows so that the reloaded lists are matched against them.
void uploadAFT::updateWithJSON(const QJsonObject& object) {
    if (object.isEmpty()) return;
    auto take = [&](const char* key, QString& field) {
        QJsonValue value = object.value(key);
        if (value.isUndefined()) return;
        field = value.isString() ? value.toString() : value.toVariant().toString();
    };
    take("aft_dst_tab", target_);
    take("aft_informat", informat_);
    take("aft_lang", language_);
    take("aft_src", source_);
    take("aft_dst_rpl", replicatorTargets_);
    take("aft_recordplace", city_);
    form_.informat->setText(informat_);
    form_.source->setText(source_);
    form_.city->setText(city_);
    int index = form_.language->findText(language_, Qt::MatchExactly | Qt::MatchCaseSensitive);
    form_.language->setCurrentIndex(index >= 0 ? index : 0);
    QSettings& s = *services_.settings;
    s.setValue("Upload/language", language_);
    s.setValue("Upload/zielen", target_);
    s.setValue("Upload/source", source_);
    s.setValue("Upload/city", city_);
    s.setValue("Upload/informat", informat_);
    s.setValue("Upload/replicatortargets", replicatorTargets_);
    updateSendButton();
    // An empty validUntil_ marks the login as due. A visible dialog logs in right away; a hidden
    // one does so in showEvent the next time it appears.
    validUntil_.clear();
    if (isVisible()) logIn();
}

void uploadAFT::reLogIn() {
    validUntil_.clear();
    if (isVisible()) logIn();
}

void uploadAFT::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Skipped during a sending, because logIn clears loginId_, which the chunk and registration
    // paths still need.
    if (validUntil_.isEmpty() && uploadState_ == 0) logIn();
}

// Shared construction of all requests. path is appended directly, since logIn has made sure that
// baseAddress_ ends with a slash.
QNetworkRequest uploadAFT::request(const QString& path, const QByteArray& contentType) {
    QNetworkRequest r(QUrl(baseAddress_ + path));
    r.setRawHeader("User-Agent", userAgent);
    if (!contentType.isEmpty()) r.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!services_.extraCertificates.isEmpty()) {
        // Starts from a copy of the default configuration, so the extra certificates are added to
        // the usual ones and apply to this request alone.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(services_.extraCertificates);
        r.setSslConfiguration(tls);
    }
    return r;
}

// Rereads address, author and organisation from the settings each time, so changed options take
// effect at the next login. Nothing is sent without an address, and a login already under way is
// not doubled.
void uploadAFT::logIn() {
    QSettings& s = *services_.settings;
    baseAddress_ = s.value("Upload/URL", "").toString().trimmed();
    if (!baseAddress_.isEmpty() && !baseAddress_.endsWith('/')) baseAddress_ += '/';
    author_ = s.value("Options/Reporter", "").toString();
    identifier_ = s.value("Options/Organisation", "").toString();
    if (baseAddress_.isEmpty() || loginReply_) return;
    // The credentials travel in the header of the very first request, so the address has to be
    // checked before they are even asked for.
    if (!upload::CredentialsMayGoTo(baseAddress_)) {
        setStatus(tr("The server address %1 does not begin with https://: the user name and password are "
                     "sent only over an encrypted connection with a verified certificate")
                      .arg(baseAddress_));
        return;
    }
    // The old id is void from here on. Until the reply brings a new one, a sending ends with the
    // message that nobody is logged in, and no history is requested.
    loginId_.clear();
    QString user, password;
    // The receiver writes through the two pointers before emit returns. It must be connected
    // directly: a queued call would run after these local strings are gone.
    emit GetUploadCredentials(&user, &password);
    QNetworkRequest r = request("Login", "application/xml");
    // HTTP Basic scheme: the UTF-8 bytes of user, colon and password, encoded as base64. Since the
    // first colon separates the two, a user name cannot contain one.
    r.setRawHeader("Authorization", "Basic " + (user + ":" + password).toUtf8().toBase64());
    r.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    setCursor(Qt::WaitCursor);
    loginReply_ = network_->post(r, QByteArray());
}

// Remembers which field was asked for, because definitionsReply relies on that and not on the
// reply to know what the strings are. For this reason only one definitions request may be open at
// a time.
void uploadAFT::requestDefinitions(const QString& field, const QString& selector) {
    definitionsField_ = field;
    QString path =
        "Definitions/" + loginId_ + "/?field=" + QString::fromLatin1(QUrl::toPercentEncoding(field));
    if (!selector.isEmpty()) path += "&selektor=" + QString::fromLatin1(QUrl::toPercentEncoding(selector));
    definitionsReply_ = network_->get(request(path, "application/xml"));
}

// One step of the chain: stores the strings for the field asked for and requests the next one. An
// error ends the chain, and the lists not reached keep their present entries.
void uploadAFT::definitionsReply(QNetworkReply* reply) {
    // Cleared before the next request is started, which stores its own reply in the same member.
    definitionsReply_ = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        updateSendButton();
        return;
    }
    QStringList strings;
    ReadElements(reply->readAll(), [&](QXmlStreamReader& r) {
        if (r.name() == QLatin1String("string")) strings << r.readElementText();
    });
    // The three arrays run in parallel and their order is the order of the requests. Table comes
    // first because the selection handler of the replicators, which runs at the end of the chain,
    // reads the tables box.
    static const char* const kChain[] = {"Table", "Type", "Theme", "Priority", "Language", "Department"};
    QComboBox* const boxes[] = {form_.tables,   form_.types,    form_.themes,
                                form_.priority, form_.language, form_.department};
    const QString* const saved[] = {&table_, &type_, &theme_, &priority_, &language_, &department_};
    for (int i = 0; i < 6; ++i) {
        if (definitionsField_ != kChain[i]) continue;
        FillCombo(boxes[i], strings, *saved[i]);
        // After Type comes Theme and so on; the last entry, Department at i = 5, leads on to
        // Replicator, which has no box of its own.
        requestDefinitions(i < 5 ? kChain[i + 1] : "Replicator");
        return;
    }
    if (definitionsField_ == "Replicator") {
        // The last string wins. It serves as selector for the replication targets and is later
        // sent as the Replicator item of the registration.
        if (!strings.isEmpty()) replicator_ = strings.last();
        requestDefinitions("ReplicationTargets", replicator_);
        return;
    }
    if (definitionsField_ == "ReplicationTargets") {
        fillReplicators(strings);
        updateSendButton();
    }
}

// Forgets the saved names and loads the tree again, so it comes back with nothing selected. While
// a chain is still running no request is made; its last step will already find the names cleared.
void uploadAFT::on_ClearTable_clicked() {
    replicatorTargets_.clear();
    if (!loginId_.isEmpty() && !definitionsReply_) requestDefinitions("Replicator");
}

// Saves the form, renders the file and asks for a transaction id. The upload itself starts in
// replyFinished once that id arrives; each early exit before then returns the dialog to idle.
void uploadAFT::on_Send_clicked() {
    if (uploadState_ != 0) return;
    uploadState_ = 1;
    form_.progressBar->setValue(0);
    setSending(true);
    updateSendButton();
    QThread::msleep(40);
    // Lets the changed buttons be painted and a click on Stop be handled before the work starts.
    // Such a click sets uploadState_ to 0, which the test after saveFields notices.
    QApplication::processEvents();
    stopped_ = false;
    saveFields();
    if (uploadState_ != 1) {
        setStatus(tr("Stopped"));
        toIdle();
        return;
    }
    // The name becomes part of a path in transferFolder_, so it must not lead out of that folder.
    // Without items there is nothing to render.
    if (!upload::SafeTransferName(fileName_) || transferFolder_.isEmpty() || items_.empty()) {
        setStatus(items_.empty() ? tr("Nothing to convert")
                                 : tr("The file name must not be empty nor contain \"/\", \"\\\" or \"..\""));
        toIdle();
        return;
    }
    upload::JobTexts texts{author_.toUtf8(), description_.toUtf8(), country_.toUtf8(), identifier_.toUtf8()};
    upload::PrepareJob(job_, items_, texts, codec_, bitRate_, bwf_ ? RenderMpegBwf : RenderPlain,
                       items_[0].sampleRate);
    // The last callback is the condition for going on: on_Stop_clicked sets uploadState_ to 0, and
    // the rendering ends with made.stopped.
    upload::MadeFile made = upload::RenderToFile(
        services_.renderer, &job_, transferFolder_ + "/" + fileName_,
        [this](const QString& path) {
            // The name is taken from the path actually created, not from fileName_, since this is
            // what the chunk headers and the registration have to state.
            transferName_ = QFileInfo(path).fileName();
            setStatus(tr("Creating the file: ") + transferName_);
        },
        upload::ProgressBarFollows(form_.progressBar, true), [this] { return uploadState_ == 1; });
    upload::ReleaseJobTexts(job_);
    // The second half covers a Stop that came too late to interrupt the rendering: the file is
    // complete, but it is discarded all the same.
    if (made.stopped || (made.ok && uploadState_ != 1)) {
        setStatus(tr("Stopped"));
        form_.progressBar->setValue(0);
        QFile::remove(made.path);
        toIdle();
        return;
    }
    if (!made.ok) {
        setStatus(made.error);
        toIdle();
        return;
    }
    // From here on transferFile_ names the file, so the reply handling and the destructor can
    // remove it.
    transferFile_.setFileName(made.path);
    if (loginId_.isEmpty()) {
        // Nothing is sent without a login.
        setStatus(tr("Not logged in: the file was not sent"));
        QFile::remove(made.path);
        toIdle();
        return;
    }
    // uploadState_ stays 1 while waiting, so Stop can still give up the transaction, and
    // replyFinished accepts the id only in this state.
    transactionReply_ = network_->get(request("Transaction/" + loginId_, "application/xml"));
}

// Called from replyFinished while the transaction reply is being read. If it leaves a state other
// than 2, because opening failed or Stop was clicked, the caller resets the dialog and removes the
// file.
void uploadAFT::startChunkUpload() {
    if (!transferFile_.open(QIODevice::ReadOnly)) {
        updateSendButton();
        uploadState_ = 0;
        return;
    }
    uploadState_ = 2;
    setSending(true);
    updateSendButton();
    QThread::msleep(40);
    // A Stop handled here finds state 2 but no chunk reply yet; on_Stop_clicked has a condition
    // for exactly this moment.
    QApplication::processEvents();
    if (uploadState_ != 2) return;   // stopped meanwhile: no chunk goes
    setStatus(tr("Connecting"));
    // The bar counts bytes, matching the file positions that replyFinished sets after each chunk.
    form_.progressBar->setRange(0, int(transferFile_.size()));
    // Mode 0 goes with the first chunk, mode 1 with each one after it.
    postChunk(0);
    setStatus(tr("Uploading"));
}

// The chunk's bytes are read here, so the file position is exactly the end of
// what was posted, whatever the network stack reads ahead.
void uploadAFT::postChunk(int mode) {
    // Taken before the read, which moves the position on: the server gets the offset where this
    // chunk begins. A file of two and a half chunk lengths C is sent at the offsets 0, C and 2C,
    // the last chunk being half as long.
    qint64 offset = transferFile_.pos();
    chunk_ = transferFile_.read(qMin(kChunkBytes, transferFile_.size() - offset));
    chunkRequest_ = request("Upload/" + loginId_ + "/" + transactionId_, "application/octet-stream");
    chunkRequest_.setHeader(QNetworkRequest::ContentLengthHeader, chunk_.size());
    chunkRequest_.setRawHeader("mbFilename", transferName_.toUtf8());
    chunkRequest_.setRawHeader("mbOffset", QByteArray::number(offset));
    chunkRequest_.setRawHeader("mbMode", QByteArray::number(mode));
    chunkReply_ = network_->post(chunkRequest_, chunk_);
}

// Writes one name and value pair. The writer escapes the text, so values can be passed in as the
// user typed them.
void uploadAFT::appendMetadataItem(QXmlStreamWriter& xml, const QString& name, const QString& value) {
    xml.writeStartElement("MetadataItem");
    xml.writeTextElement("Name", name);
    xml.writeTextElement("Value", value);
    xml.writeEndElement();
}

// Builds the description of the finished upload. Most values come from the fields saved at the
// start of the sending; the replication targets are read from the tree, which is locked meanwhile.
QByteArray uploadAFT::registrationDocument() {
    QString replicationTargets;
    for (QTreeWidgetItem* item : form_.replicators->selectedItems())
        replicationTargets += item->text(0) + ";";
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartElement("UploadData");
    xml.writeAttribute("xmlns", kAftNamespace);
    xml.writeTextElement("TransactionId", transactionId_);
    xml.writeStartElement("Items");
    // Without a title the file name up to its first dot is used, so "talk.mp2" is registered as
    // "talk".
    appendMetadataItem(xml, "Title", title_.isEmpty() ? transferName_.section('.', 0, 0) : title_);
    appendMetadataItem(xml, "Author", author_);
    appendMetadataItem(xml, "Filename", transferName_);
    appendMetadataItem(xml, "Theme", theme_);
    appendMetadataItem(xml, "Type", type_);
    appendMetadataItem(xml, "Comment", description_);
    appendMetadataItem(xml, "PlaceOfRecording", city_);
    appendMetadataItem(xml, "Source", source_);
    appendMetadataItem(xml, "Id", identifier_);
    appendMetadataItem(xml, "Informat", informat_);
    appendMetadataItem(xml, "Priority", priority_);
    appendMetadataItem(xml, "Table", table_);
    appendMetadataItem(xml, "Department", department_);
    appendMetadataItem(xml, "Owner", owner_);
    appendMetadataItem(xml, "Editor", editor_);
    appendMetadataItem(xml, "Language", language_);
    appendMetadataItem(xml, "DateOfRecording", recordingDate_);
    appendMetadataItem(xml, "Duration", duration_);
    appendMetadataItem(xml, "VSAT", vsat_ ? "1" : "0");
    appendMetadataItem(xml, "Replicator", replicator_);
    appendMetadataItem(xml, "Class", "NEWS");
    // Left out altogether when nothing is selected, unlike the items above, which are written even
    // with an empty value.
    if (!replicationTargets.isEmpty()) appendMetadataItem(xml, "ReplicationTargets", replicationTargets);
    xml.writeEndElement();
    xml.writeEndElement();
    return out;
}

// Last step, taken when the final chunk was accepted. It posts to the same path from which the
// transaction id was fetched; the method alone tells the two requests apart.
void uploadAFT::registerUpload() {
    uploadState_ = 3;
    registration_ = registrationDocument();
    QNetworkRequest r = request("Transaction/" + loginId_, "application/xml");
    r.setHeader(QNetworkRequest::ContentLengthHeader, registration_.size());
    r.setRawHeader("Accept", "application/xml");
    registrationReply_ = network_->post(r, registration_);
}

// Shows a placeholder row until the reply replaces it. Without a login, or with a request already
// open, no new one is made, and the wait cursor set by the tab change has to be taken back here.
void uploadAFT::requestHistory() {
    form_.history->clear();
    auto* row = new QTreeWidgetItem(form_.history);
    row->setText(0, tr("Getting history..."));
    form_.history->resizeColumnToContents(0);
    if (loginId_.isEmpty() || historyReply_) {
        unsetCursor();
        return;
    }
    historyReply_ = network_->get(request("History/" + loginId_, "application/xml"));
}

void uploadAFT::on_tabWidgetAFT_currentChanged(int index) {
    // Index 1 is the history tab, the second one added in setup.
    if (index != 1) return;
    setCursor(Qt::WaitCursor);
    requestHistory();
}

// Only collects the texts for the login message, one "number,text" line per error. ignoreSslErrors
// is not called, so a request with such errors fails.
void uploadAFT::sslErrors(QNetworkReply*, const QList<QSslError>& errors) {
    for (const QSslError& e : errors)
        sslErrorText_ += QString::number(int(e.error())) + "," + e.errorString() + "\n";
}

// What Stop does depends on the phase. While rendering, waiting for the transaction or preparing
// the first chunk, changing the state is enough for the running code to give up. Once a chunk or
// the registration is on its way, its reply is aborted, and replyFinished then cleans up as after
// any other error.
void uploadAFT::on_Stop_clicked() {
    if (uploadState_ == 1 || (uploadState_ == 2 && !chunkReply_)) {
        // State and flag are set before the abort, because the abort can run replyFinished at
        // once, and that reads both to choose its message.
        uploadState_ = 0;
        stopped_ = true;
        // A transaction already asked for is abandoned: no chunk follows a Stop.
        if (transactionReply_) transactionReply_->abort();
    }
    if (chunkReply_) chunkReply_->abort();
    if (registrationReply_) registrationReply_->abort();
}

void uploadAFT::replyFinished(QNetworkReply* reply) {
    bool error = reply->error() != QNetworkReply::NoError;
    // Determined before the branches run, since the login branch starts a definitions request and
    // so changes definitionsReply_.
    bool isDefinitions = reply == definitionsReply_;
    if (reply == registrationReply_) {
        registrationReply_ = nullptr;
        reply->deleteLater();
        setStatus(error ? tr("Error at registering upload") : tr("Ready !"));
        setSending(false);
        updateSendButton();
        registration_.clear();
        uploadState_ = 0;
    }
    // A chunk has been answered. An error ends the sending, remaining bytes lead to the next
    // chunk, and the end of the file leads to the registration; the first and last case then drop
    // the local file.
    if (reply == chunkReply_) {
        if (error) {
            int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            setStatus(tr("Error at upload:%1, status:%2").arg(int(reply->error())).arg(status));
            toIdle();
        } else if (!transferFile_.atEnd()) {
            form_.progressBar->setValue(int(transferFile_.pos()));
            reply->deleteLater();
            // Puts the next reply into chunkReply_, so the return must skip the cleanup below,
            // which would close the file and clear that pointer.
            postChunk(1);
            return;
        } else {
            form_.progressBar->setValue(int(transferFile_.size()));
            setStatus(tr("Registering upload"));
            // The local file is no longer needed for this: the registration names it but does not
            // read it.
            registerUpload();
        }
        // Closed before removal, as some platforms refuse to delete an open file.
        transferFile_.close();
        QFile::remove(transferFile_.fileName());
        reply->deleteLater();
        chunkReply_ = nullptr;
    }
    if (reply == transactionReply_) {
        transactionReply_ = nullptr;
        reply->deleteLater();
        bool stopped = stopped_;
        if (!error && uploadState_ == 1) {
            ReadElements(reply->readAll(), [&](QXmlStreamReader& r) {
                // Only the first id counts: startChunkUpload moves the state away from 1, so a
                // further TransactionId element in the same reply cannot start a second upload.
                if (r.name() == QLatin1String("TransactionId") && uploadState_ == 1) {
                    // Must be read first, because the path of each chunk contains the id.
                    transactionId_ = r.readElementText();
                    startChunkUpload();
                }
            });
        }
        // Any state but 2 means that no chunk was posted: the request failed or was stopped, the
        // reply held no id, or the file could not be opened. The rendered file is removed in each
        // case.
        if (uploadState_ != 2) {
            setStatus(stopped ? tr("Stopped") : tr("Can not get transaction ID"));
            setSending(false);
            updateSendButton();
            uploadState_ = 0;
            transferFile_.close();
            QFile::remove(transferFile_.fileName());
        }
    }
    if (reply == historyReply_) {
        historyReply_ = nullptr;
        reply->deleteLater();
        unsetCursor();
        if (!error) {
            // Happens only on success; after an error the placeholder row stays.
            form_.history->clear();
            // Elements before the first UploadHistory are passed over, even if they bear one of
            // the names looked for.
            bool inEntry = false;
            QTreeWidgetItem* row = nullptr;
            ReadElements(reply->readAll(), [&](QXmlStreamReader& r) {
                QStringRef name = r.name();
                if (name == QLatin1String("UploadHistory")) {
                    inEntry = true;
                    row = nullptr;
                    return;
                }
                if (!inEntry) return;
                // Column 2, the time, has no element of its own: UploadDate fills both 1 and 2.
                int column = name == QLatin1String("Title")        ? 0
                             : name == QLatin1String("UploadDate") ? 1
                             : name == QLatin1String("Status")     ? 3
                                                                   : -1;
                if (column < 0) return;
                // The row is created with the first known element, so an entry without any of them
                // leaves no blank line.
                if (!row) row = new QTreeWidgetItem(form_.history);
                QString text = r.readElementText();
                if (column == 1) {
                    // The ISO text is converted to local time before it is split, as the
                    // conversion can shift the date as well as the time.
                    QDateTime when = QDateTime::fromString(text, Qt::ISODate).toLocalTime();
                    row->setText(1, QLocale::system().toString(when.date(), QLocale::ShortFormat));
                    row->setText(2, QLocale::system().toString(when.time(), QLocale::ShortFormat));
                } else {
                    row->setText(column, text);
                }
            });
            if (form_.history->topLevelItemCount() > 0)
                for (int c = 0; c < 4; ++c) form_.history->resizeColumnToContents(c);
        }
    }
    if (reply == versionReply_) {
        versionReply_ = nullptr;
        reply->deleteLater();
    }
    if (reply == loginReply_) {
        loginReply_ = nullptr;
        reply->deleteLater();
        unsetCursor();
        if (error) {
            // Only a failed handshake shows the certificate errors gathered by sslErrors; other
            // failures get the general message.
            setStatus(reply->error() == QNetworkReply::SslHandshakeFailedError
                          ? tr("SSL certificate error:\n") + sslErrorText_
                          : tr("Can not log in"));
        } else {
            ReadElements(reply->readAll(), [&](QXmlStreamReader& r) {
                if (r.name() == QLatin1String("Id")) {
                    // Stored before the chain is started, because requestDefinitions puts the id
                    // into its path.
                    loginId_ = r.readElementText();
                    updateSendButton();
                    requestDefinitions("Table");
                    setStatus(tr("Logged in"));
                } else if (r.name() == QLatin1String("ValidUntil")) {
                    validUntil_ = r.readElementText();
                }
            });
        }
    }
    // definitionsReply updates the Send button itself when the chain ends or fails, so the general
    // update below is skipped.
    if (isDefinitions && reply == definitionsReply_) {
        definitionsReply(reply);
        return;
    }
    if (!isDefinitions) updateSendButton();
}
