/*
 * Converts the loaded source, sends it to the archive as a chain of asynchronous requests and
 * mirrors each step in the form. on_Send_clicked renders the transfer file on the GUI thread and
 * posts the box; from there replyFinished drives the chain, where each good reply starts the next
 * request: box, file metadata, chunks one after another, and the closing update. The chain shares
 * state_ (0 idle, 1 preparing, 2 sending), the ids returned by the server, the open transfer file
 * and body_. A failure ahead of the closing request goes through requestFailed back to idle.
 * Destinations and history are separate requests that end in the same slot and are told apart by
 * their reply pointers.
 */
#include "upload_dira.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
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
#include <QVBoxLayout>

#include "catalogue/catalogue.h"
#include "binding/clivelib.h"
#include "livelib.h"
#include "upload/transfer_file.h"

namespace {

Q_LOGGING_CATEGORY(diraLog, "zenu.upload.dira")

int IndexCodec(int index) { return index == 0 ? 3 : index == 1 ? 0 : 10; }
// Inverse of IndexCodec, and both must follow the order in which the constructor fills the codec
// box: row 0 is codec 3, row 1 is codec 0 and row 2 is codec 10. Any other stored number also
// lands on row 2, and saveFields then writes it back as 10.
int CodecIndex(int codec) { return codec == 3 ? 0 : codec == 0 ? 1 : 2; }

// The "Z" is appended by hand, because the format string yields the bare time; this is correct
// only because the time was taken in UTC.
QString UtcNow() { return QDateTime::currentDateTimeUtc().toString("yyyy-MM-ddThh:mm:ss.zzz") + "Z"; }

// Consumes the reply's body, so it can be called once per reply. Broken JSON, an empty body or a
// top-level array all give an empty object, whose "result" then reads as false and whose "id"
// reads as empty; callers therefore need no separate parse check.
QJsonObject ReplyObject(QNetworkReply* reply) {
    QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    return doc.isObject() ? doc.object() : QJsonObject();
}

}   // namespace

// Builds the widgets and gives them object names. The names are part of the contract:
// connectSlotsByName in the dialog's constructor pairs a widget named Send with on_Send_clicked,
// so renaming one silently cuts its slot off. Texts are left to retranslate, which runs last
// because it touches widgets from all parts of the form.
void DiraForm::setup(QDialog* d) {
    d->setObjectName("uploadDIRA");
    d->resize(460, 620);
    auto* outer = new QVBoxLayout(d);
    tabWidgetDira = new QTabWidget(d);
    tabWidgetDira->setObjectName("tabWidgetDira");
    auto* sendTab = new QWidget();
    sendTab->setObjectName("sendTab");
    auto* grid = new QGridLayout(sendTab);
    int row = 0;
    // Leaves row as it is, so that the field created next lands beside the label in the same grid
    // row.
    auto label = [&](const char* name) {
        auto* l = new QLabel(sendTab);
        l->setObjectName(name);
        grid->addWidget(l, row, 0);
        return l;
    };
    // Steps row on after placing the field, as combo and the fields placed by hand below also do.
    // A label must therefore be created before its field.
    auto line = [&](const char* name) {
        auto* e = new QLineEdit(sendTab);
        e->setObjectName(name);
        grid->addWidget(e, row++, 1);
        return e;
    };
    auto combo = [&](const char* name) {
        auto* c = new QComboBox(sendTab);
        c->setObjectName(name);
        grid->addWidget(c, row++, 1);
        return c;
    };
    filename_label = label("filename_label");
    filename = line("filename");
    box_label = label("box_label");
    box = combo("box");
    title_label = label("title_label");
    title = line("title");
    description_label = label("description_label");
    description = new QPlainTextEdit(sendTab);
    description->setObjectName("description");
    grid->addWidget(description, row++, 1);
    remarks_label = label("remarks_label");
    remarks = line("remarks");
    bwf_label = label("bwf_label");
    bwf = new QCheckBox(sendTab);
    bwf->setObjectName("bwf");
    grid->addWidget(bwf, row++, 1);
    codec_label = label("codec_label");
    codec = combo("codec");
    bitrate_label = label("bitrate_label");
    bitrate = combo("bitrate");
    destinations_label = label("destinations_label");
    destinations = new QTreeWidget(sendTab);
    destinations->setObjectName("destinations");
    destinations->setHeaderHidden(true);
    destinations->setColumnCount(1);
    destinations->setSelectionMode(QAbstractItemView::MultiSelection);
    destinations->setRootIsDecorated(false);
    grid->addWidget(destinations, row++, 1);
    tabWidgetDira->addTab(sendTab, QString());

    auto* historyTab = new QWidget();
    historyTab->setObjectName("historyTab");
    auto* historyLayout = new QVBoxLayout(historyTab);
    history = new QTreeWidget(historyTab);
    history->setObjectName("history");
    history->setColumnCount(3);
    history->setRootIsDecorated(false);
    historyLayout->addWidget(history);
    tabWidgetDira->addTab(historyTab, QString());
    outer->addWidget(tabWidgetDira);

    statustext = new QLabel(d);
    statustext->setObjectName("statustext");
    statustext->setWordWrap(true);
    outer->addWidget(statustext);
    progressBar = new QProgressBar(d);
    progressBar->setObjectName("progressBar");
    outer->addWidget(progressBar);
    version = new QLabel(d);
    version->setObjectName("version");
    outer->addWidget(version);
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
    retranslate(d);
}

// Sets the texts only, so it can run again after a change of language without disturbing what the
// user has entered. The tab indexes 0 and 1 follow the order of the addTab calls in setup.
void DiraForm::retranslate(QDialog* d) {
    d->setWindowTitle(tr("DIRA"));
    filename_label->setText(tr("file name"));
    box_label->setText(tr("box"));
    title_label->setText(tr("title"));
    description_label->setText(tr("description"));
    remarks_label->setText(tr("remarks"));
    bwf_label->setText(tr("BWF"));
    bwf->setText(tr("BWF file"));
    codec_label->setText(tr("codec"));
    bitrate_label->setText(tr("bitrate"));
    destinations_label->setText(tr("destinations"));
    tabWidgetDira->setTabText(0, tr("Send"));
    tabWidgetDira->setTabText(1, tr("History"));
    history->setHeaderLabels({tr("Box"), tr("Last change"), tr("Upload status")});
    Exit->setText(tr("Done"));
    Stop->setText(tr("Stop"));
    Send->setText(tr("Send"));
}

uploadDIRA::uploadDIRA(const DiraServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    form_.setup(this);
    // The order of these entries is what IndexCodec and CodecIndex translate; a new codec needs a
    // change in all three places.
    form_.codec->addItems({"AAC-HE", "MP2", "WAVE"});
    QSettings& s = *services_.settings;
    destinations_ = s.value("Upload/DIRA/destinations", "").toString();
    name_ = s.value("Upload/DIRA/filename", "").toString();
    box_ = s.value("Upload/DIRA/box", "").toString();
    description_ = s.value("Upload/DIRA/description", "").toString();
    remarks_ = s.value("Upload/DIRA/remarks", "").toString();
    bwf_ = s.value("Upload/DIRA/BWF", false).toBool();
    codec_ = s.value("Upload/DIRA/codec", 3).toInt();
    bitRate_ = s.value("Upload/DIRA/bitrate", 64000).toInt();
    title_ = s.value("Upload/DIRA/title", "").toString();
    form_.filename->setText(name_);
    form_.title->setText(title_);
    form_.description->setPlainText(description_);
    form_.remarks->setText(remarks_);
    form_.bwf->setChecked(bwf_);
    form_.codec->setCurrentIndex(CodecIndex(codec_));
    // Connected after the stored values are in the widgets, so that restoring them does not run
    // the on_... slots. It also needs the object names that setup has given.
    QMetaObject::connectSlotsByName(this);
    form_.Stop->setEnabled(false);
    form_.Send->setEnabled(false);
    tempFolder_ = folder_.path();
    network_ = std::make_unique<QNetworkAccessManager>();
    connect(network_.get(), &QNetworkAccessManager::finished, this, &uploadDIRA::replyFinished);
    progressTimer_.setInterval(200);
    connect(&progressTimer_, &QTimer::timeout, this, &uploadDIRA::progressCallback);
    // An index outside 0 to 2 keeps codec_ as read from the settings and only adjusts the visible
    // fields and the bitrate list to it.
    on_codec_activated(-1);
}

uploadDIRA::~uploadDIRA() {
    progressTimer_.stop();
    // Must come before the aborts below: abort() emits finished at once, and replyFinished would
    // then run on a dialog that is being torn down, change the reply pointers and perhaps start
    // further requests.
    network_->disconnect(this);
    for (QNetworkReply* r :
         {historyReply_, createBoxReply_, chunkReply_, metadataReply_, destinationsReply_, finishReply_}) {
        // Pointers of requests that are not under way are null, since replyFinished clears each
        // one before it handles the reply. What is left here is deleted directly and before the
        // manager, as no event loop may follow to carry out a deleteLater.
        if (r) {
            r->abort();
            delete r;
        }
    }
    network_.reset();
    upload::FreeItems(items_);
    // The file is closed before it is removed. After a finished or failed upload chunkCleanUp has
    // already removed it, and a second removal merely returns false.
    transferFile_.close();
    if (!transferPath_.isEmpty()) QFile::remove(transferPath_);
}

void uploadDIRA::retranslate() { form_.retranslate(this); }

void uploadDIRA::setStatus(const QString& text) {
    form_.statustext->setText(text);
    qCInfo(diraLog).noquote() << text;
}

// Read afresh before a send, a history request and each showing of the dialog, so a changed option
// takes effect without a restart. The result is either empty or ends in "/", which lets
// jsonRequest append its path directly. refusedAddress_ is filled only for an address that was
// turned down, so on_Send_clicked can tell that case from a missing address and leave the
// explanation in place.
void uploadDIRA::readBaseAddress() {
    baseAddress_ = services_.settings->value("Upload/DIRA/URL", "").toString().trimmed();
    if (!baseAddress_.isEmpty() && !baseAddress_.endsWith('/')) baseAddress_ += '/';
    // Every request carries the credentials: none goes to an address without TLS.
    refusedAddress_.clear();
    if (!baseAddress_.isEmpty() && !upload::CredentialsMayGoTo(baseAddress_)) {
        refusedAddress_ = baseAddress_;
        baseAddress_.clear();
        setStatus(tr("The server address %1 does not begin with https://: the user name and password are "
                     "sent only over an encrypted connection with a verified certificate")
                      .arg(refusedAddress_));
    }
}

void uploadDIRA::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    readBaseAddress();
    // The destinations offered for a new box; their reply fills the tree.
    if (state_ == 0 && !baseAddress_.isEmpty() && !destinationsReply_) requestDestinations();
}

void uploadDIRA::init(const QString& file) {
    // A running job still uses items_, job_ and name_, so a new source is ignored until the state
    // is idle again.
    if (state_ != 0) return;
    if (file.isEmpty()) {
        form_.filename->clear();
        form_.Send->setEnabled(false);
        return;
    }
    if (!upload::LoadSource(services_.renderer, file, items_, job_))
        setStatus(tr("The path of the file is too long (256 bytes or more): %1").arg(file));
    if (!items_.empty()) {
        // The first item sets the source rate for the whole job, also for a playlist whose later
        // items differ.
        sourceRate_ = items_[0].sampleRate;
    } else {
        sourceRate_ = 48000;
        job_.channels = 1;
    }
    QFileInfo info(file);
    // Takes the part before the first dot, not the last: "news.final.wav" becomes "news". A name
    // that starts with a dot becomes empty, which keeps Send disabled below.
    name_ = info.fileName().section('.', 0, 0);
    // Has to follow the load, because the bitrate list depends on the channel count that job_ now
    // holds.
    on_codec_activated(-1);
    form_.filename->setText(name_);
    form_.Send->setEnabled(!name_.isEmpty() && !items_.empty());
    QDateTime born = info.birthTime();
    creationTime_ = born.isValid() ? born.toLocalTime().toString("yyyy-MM-ddThh:mm:ss.zzz") + "Z" : QString();
}

// Takes the codec from a row of the box, or keeps the current one for an index outside 0 to 2, and
// brings the dependent fields in line with it. The constructor and init use the second form to
// refresh the list after the codec or the channel count has changed.
void uploadDIRA::on_codec_activated(int index) {
    if (index >= 0 && index <= 2) codec_ = IndexCodec(index);
    bool mpeg = codec_ == 0;
    // Everything that is neither 0 nor 3 counts as wave, so an unexpected number from the settings
    // hides the bitrate just as 10 does.
    bool wave = codec_ != 0 && codec_ != 3;
    form_.bwf->setVisible(mpeg);
    form_.bwf_label->setVisible(mpeg);
    form_.bitrate->setVisible(!wave);
    form_.bitrate_label->setVisible(!wave);
    // BWF is offered for codec 0 only. Clearing the hidden check box as well matters, since
    // saveFields reads the box and would otherwise bring the old choice back.
    if (!mpeg) {
        bwf_ = false;
        form_.bwf->setChecked(false);
    }
    upload::FillBitrates(form_.bitrate, codec_, job_.channels, bitRate_);
    setFocus();
    raise();
}

void uploadDIRA::on_bitrate_activated(const QString& text) {
    bitRate_ = text.toInt();
    setFocus();
    raise();
}

void uploadDIRA::on_bwf_toggled(bool on) { bwf_ = on; }

void uploadDIRA::on_Exit_clicked() { emit hideme(); }

// Copies the form into the members and stores both in the settings. The job is later built from
// the members, so the form may change during an upload without affecting it.
void uploadDIRA::saveFields() {
    name_ = form_.filename->text();
    remarks_ = form_.remarks->text();
    description_ = form_.description->toPlainText();
    bwf_ = form_.bwf->isChecked();
    codec_ = IndexCodec(form_.codec->currentIndex());
    bitRate_ = form_.bitrate->currentText().toInt();
    box_ = form_.box->currentText();
    title_ = form_.title->text();
    destinations_.clear();
    // Joined with a ";" after every name, for example "A;B;". Splitting this gives an empty last
    // part, which on_Send_clicked skips. A name that holds a ";" itself would be read back as two.
    for (QTreeWidgetItem* item : form_.destinations->selectedItems()) destinations_ += item->text(0) + ";";
    QSettings& s = *services_.settings;
    s.setValue("Upload/DIRA/destinations", destinations_);
    s.setValue("Upload/DIRA/filename", name_);
    s.setValue("Upload/DIRA/box", box_);
    s.setValue("Upload/DIRA/description", description_);
    s.setValue("Upload/DIRA/remarks", remarks_);
    s.setValue("Upload/DIRA/BWF", bwf_);
    s.setValue("Upload/DIRA/codec", codec_);
    s.setValue("Upload/DIRA/bitrate", bitRate_);
    s.setValue("Upload/DIRA/title", title_);
}

// Base of all requests: address, agent, certificates and credentials. The content type is JSON
// unless the caller replaces it, as postChunk does. It relies on baseAddress_ having passed
// readBaseAddress, since the credentials are attached here without a further check.
QNetworkRequest uploadDIRA::jsonRequest(const QString& path) {
    QNetworkRequest request(QUrl(baseAddress_ + path));
    request.setRawHeader("User-Agent", userAgent);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    if (!services_.extraCertificates.isEmpty()) {
        // Adds to the default configuration instead of replacing it, so the system's authorities
        // stay valid beside the extra ones.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(services_.extraCertificates);
        request.setSslConfiguration(tls);
    }
    QString user, password;
    // The receiver writes through pointers to these locals, so it must answer before emit returns;
    // a queued connection would write to dead variables. With no receiver both stay empty and the
    // header carries just an encoded ":".
    emit GetUploadCredentials(&user, &password);
    request.setRawHeader("Authorization", "Basic " + (user + ":" + password).toUtf8().toBase64());
    return request;
}

// Shared by the box and the metadata request. body_ holds one body at a time, which suffices
// because the steps of an upload follow one another and never overlap.
QNetworkReply* uploadDIRA::postJson(const QString& path, const QByteArray& body) {
    body_ = body;
    QNetworkRequest request = jsonRequest(path);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body_.size());
    return network_->post(request, body_);
}

void uploadDIRA::on_Send_clicked() {
    if (state_ != 0) return;
    // Set before processEvents below, so that a second click delivered there finds a state other
    // than 0 and returns.
    state_ = 1;
    form_.progressBar->setValue(0);
    form_.Send->setEnabled(false);
    form_.Send->repaint();
    // The conversion below keeps the GUI thread busy; this short wait with event processing lets
    // the disabled button and the empty bar appear first.
    QThread::msleep(40);
    QApplication::processEvents();
    saveFields();
    readBaseAddress();
    QSettings& s = *services_.settings;
    author_ = s.value("Upload/DIRA/author", "").toString();
    organisation_ = s.value("Upload/DIRA/organisation", "").toString();
    // Everything the upload needs is checked before the costly rendering. The name becomes part of
    // a path in the private folder, so separators and ".." are refused. The address is examined
    // first when choosing the message, then the items, and only what remains is blamed on the
    // name.
    if (!upload::SafeTransferName(name_) || tempFolder_.isEmpty() || items_.empty() ||
        baseAddress_.isEmpty()) {
        // For a refused address readBaseAddress said why.
        if (baseAddress_.isEmpty()) {
            if (refusedAddress_.isEmpty()) setStatus(tr("No DIRA server address in the options"));
        } else if (items_.empty()) {
            setStatus(tr("Nothing to convert"));
        } else {
            setStatus(tr("The file name must not be empty nor contain \"/\", \"\\\" or \"..\""));
        }
        state_ = 0;
        form_.Send->setEnabled(true);
        return;
    }
    // Named, not passed as a temporary, so that the encoded texts live until ReleaseJobTexts has
    // run after the rendering.
    upload::JobTexts texts{author_.toUtf8(), description_.toUtf8(), QByteArray(), organisation_.toUtf8()};
    upload::PrepareJob(job_, items_, texts, codec_, bitRate_, bwf_ ? RenderMpegBwf : RenderPlain,
                       sourceRate_);
    upload::MadeFile made = upload::RenderToFile(
        services_.renderer, &job_, tempFolder_ + "/" + name_,
        [this](const QString& path) { setStatus(tr("Creating the file: ") + QFileInfo(path).fileName()); },
        upload::ProgressBarFollows(form_.progressBar, false), nullptr);
    upload::ReleaseJobTexts(job_);
    if (!made.ok) {
        setStatus(made.error);
        // A failed conversion can leave a partial file; its path is reported even then, so it can
        // be removed. transferPath_ is not yet set at this point, and the destructor would not
        // find the file.
        if (!made.path.isEmpty()) QFile::remove(made.path);
        form_.Send->setEnabled(true);
        state_ = 0;
        return;
    }
    transferPath_ = made.path;
    transferFile_.setFileName(made.path);

    QJsonObject box;
    QJsonArray destinations;
    // The stored list ends in ";" and therefore always yields an empty last part. When nothing is
    // selected the "destinations" key is left out entirely instead of being sent as an empty
    // array.
    for (const QString& part : destinations_.split(';')) {
        if (!part.isEmpty()) destinations.append(QJsonObject{{"name", part}});
    }
    if (!destinations.isEmpty()) box.insert("destinations", destinations);
    box.insert("name", title_);
    box.insert("uploadStatus", "new");
    box.insert("description", description_);
    box.insert("remark", remarks_);
    box.insert("author", author_);
    box.insert("userCreationTime", UtcNow());
    // The function ends here with state_ still 1; the next step begins in replyFinished when the
    // server has answered.
    createBoxReply_ = postJson("boxes", QJsonDocument(box).toJson(QJsonDocument::Compact));
    setStatus(tr("Creating box..."));
}

// Second step, needs boxId_ from the first reply. The size is that of the rendered file, not of
// the source, and is sent as a double because JSON numbers are stored that way; whole numbers stay
// exact up to 2^53.
void uploadDIRA::postFileMetadata() {
    QJsonObject file{{"name", name_},
                     {"uploadStatus", "new"},
                     {"description", description_},
                     {"remark", remarks_},
                     {"fileSize", double(QFileInfo(transferPath_).size())},
                     {"author", author_},
                     {"userCreationTime", creationTime_},
                     {"addedTime", UtcNow()}};
    metadataReply_ =
        postJson("boxes/" + boxId_ + "/files", QJsonDocument(file).toJson(QJsonDocument::Compact));
    setStatus(tr("Send file metadata..."));
}

// Third step, run once fileId_ is known. It opens the rendered file, decides on the number of
// chunks and sends the first; replyFinished sends the rest. Stop becomes available here.
void uploadDIRA::startFileUpload() {
    if (!transferFile_.open(QIODevice::ReadOnly)) {
        requestFailed();
        return;
    }
    state_ = 2;
    form_.Stop->setEnabled(true);
    QThread::msleep(40);
    QApplication::processEvents();
    setStatus(tr("Connecting"));
    qint64 size = transferFile_.size();
    form_.progressBar->setRange(0, int(size));
    chunkCount_ = 0;
    chunkIndex_ = 0;
    // Rounds up: 2500000 bytes give (2500000 + 1048575) / 1048576 = 3 chunks. A file of exactly
    // 1048576 bytes or less keeps chunkCount_ at 0, which means a single request without a
    // Content-Range header.
    if (size > kChunkBytes) chunkCount_ = int((size + kChunkBytes - 1) / kChunkBytes);
    postChunk(qMin(size, kChunkBytes));
    setStatus(tr("Uploading"));
    progressTimer_.start(200);
}

// One request per chunk; its bytes are read here so the file position is exactly
// the end of what was sent, whatever the network stack reads ahead.
void uploadDIRA::postChunk(qint64 bytes) {
    // The request is rebuilt for each chunk, so the credentials are asked for again as well, and a
    // header from the previous chunk cannot linger.
    chunkRequest_ = jsonRequest("boxes/" + boxId_ + "/files/" + fileId_);
    chunkRequest_.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    // The value is a zero-based index and the count, not byte positions: three chunks carry "0/3",
    // "1/3" and "2/3".
    if (chunkCount_ > 0)
        chunkRequest_.setRawHeader("Content-Range",
                                   QString::asprintf("%d/%d", chunkIndex_, chunkCount_).toLatin1());
    body_ = transferFile_.read(bytes);
    chunkRequest_.setHeader(QNetworkRequest::ContentLengthHeader, body_.size());
    chunkReply_ = network_->post(chunkRequest_, body_);
}

// Last step, sent as a PUT to the box itself once the server has accepted the final chunk. It
// needs only boxId_ and title_, so the transfer file can be removed while this request is still
// under way.
void uploadDIRA::finishBox() {
    QJsonObject finish{{"name", title_}, {"uploadStatus", "uploaded"}};
    body_ = QJsonDocument(finish).toJson(QJsonDocument::Compact);
    QNetworkRequest request = jsonRequest("boxes/" + boxId_);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body_.size());
    finishReply_ = network_->put(request, body_);
    setStatus(tr("Finishing upload..."));
}

void uploadDIRA::progressCallback() {
    // The range of the bar is the file size in bytes. The position moves when a chunk is read, so
    // the bar advances by whole chunks and shows what was handed to the network, not what the
    // server has confirmed.
    if (transferFile_.isOpen()) form_.progressBar->setValue(int(transferFile_.pos()));
}

// Common end of the sending phase, for success and failure alike. The timer stops first and the
// file is closed before it is removed. The buttons are left alone, because after a success they
// wait for the reply to finishBox.
void uploadDIRA::chunkCleanUp() {
    progressTimer_.stop();
    state_ = 0;
    transferFile_.close();
    QFile::remove(transferPath_);
}

// A failed box, metadata or chunk request leaves nothing behind: the state is idle
// again (so a new source is taken), the file is gone and Send is offered.
void uploadDIRA::requestFailed() {
    chunkCleanUp();
    form_.Stop->setEnabled(false);
    form_.Send->setEnabled(true);
}

// Does no cleaning up itself: abort() makes the reply finish with an error, and replyFinished then
// reports it and calls requestFailed. A closing request already sent by finishBox is left to run.
void uploadDIRA::on_Stop_clicked() {
    if (chunkReply_) chunkReply_->abort();
    if (metadataReply_) metadataReply_->abort();
    if (createBoxReply_) createBoxReply_->abort();
}

void uploadDIRA::on_tabWidgetDira_currentChanged(int index) {
    if (index != 1) return;
    // The wait cursor is taken back in requestHistory when no request is started, otherwise in
    // replyFinished for good and bad replies alike.
    setCursor(Qt::WaitCursor);
    requestHistory();
}

void uploadDIRA::requestHistory() {
    form_.history->clear();
    auto* row = new QTreeWidgetItem(form_.history);
    row->setText(0, tr("Getting history..."));
    form_.history->resizeColumnToContents(0);
    readBaseAddress();
    // Only one history request runs at a time. If one is pending, its reply will replace the
    // placeholder row that was just added.
    if (baseAddress_.isEmpty() || historyReply_) {
        unsetCursor();
        return;
    }
    historyReply_ = network_->get(jsonRequest("boxes/"));
}

void uploadDIRA::requestDestinations() {
    QNetworkRequest request = jsonRequest("destinations");
    destinationsReply_ = network_->get(request);
}

// Receives every reply of the manager and finds its step by comparing pointers. The member is
// cleared before anything else, so the step may start a new request in the same member and neither
// Stop nor the destructor touches a finished one. Deletion is deferred, since the reply is still
// in use by its sender, and its body can therefore still be read below.
void uploadDIRA::replyFinished(QNetworkReply* reply) {
    bool error = reply->error() != QNetworkReply::NoError;
    // Stays 0 when no HTTP answer arrived, for example after a failed connection or an abort.
    int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString errorText = tr("Error at upload:%1, status:%2").arg(int(reply->error())).arg(status);
    if (reply == chunkReply_) {
        chunkReply_ = nullptr;
        reply->deleteLater();
        if (error) {
            setStatus(errorText);
            requestFailed();
            return;
        }
        // The transfer goes on only if the answer holds a JSON true under "result"; a missing key,
        // the text "true" or the number 1 all read as false and end the upload.
        if (ReplyObject(reply).value("result").toBool()) {
            if (transferFile_.atEnd()) {
                form_.progressBar->setValue(int(transferFile_.size()));
                finishBox();
                chunkCleanUp();
            } else {
                ++chunkIndex_;
                // With 2500000 bytes the requests carry 1048576, 1048576 and the remaining 402848
                // bytes; after the third the file is at its end and the branch above finishes the
                // box.
                postChunk(qMin(transferFile_.size() - transferFile_.pos(), kChunkBytes));
            }
            return;
        }
        setStatus(tr("Error at uploading"));
        requestFailed();
        return;
    }
    if (reply == finishReply_) {
        finishReply_ = nullptr;
        reply->deleteLater();
        bool ok = false;
        if (error) setStatus(errorText);
        else if (!ReplyObject(reply).value("result").toBool()) setStatus(tr("Error at finishing box"));
        else ok = true;
        form_.Stop->setEnabled(false);
        form_.Send->setEnabled(true);
        if (ok) setStatus(tr("Ready !"));
        return;
    }
    if (reply == createBoxReply_ || reply == metadataReply_) {
        bool isBox = reply == createBoxReply_;
        (isBox ? createBoxReply_ : metadataReply_) = nullptr;
        reply->deleteLater();
        if (error) {
            setStatus(errorText);
            requestFailed();
            return;
        }
        // The id must be a JSON string. A numeric id reads as empty and is treated as a failure,
        // since the later request paths could not be built without it.
        QString id = ReplyObject(reply).value("id").toString();
        if (id.isEmpty()) {
            setStatus(isBox ? tr("Error at creating box") : tr("Error at post file metadata"));
            requestFailed();
            return;
        }
        if (isBox) {
            boxId_ = id;
            postFileMetadata();
        } else {
            fileId_ = id;
            startFileUpload();
        }
        return;
    }
    if (reply == destinationsReply_) {
        destinationsReply_ = nullptr;
        reply->deleteLater();
        if (error) {
            setStatus(tr("Error at getting destinations:%1, status:%2")
                          .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                          .arg(status));
            return;
        }
        const QStringList saved = destinations_.split(';');
        form_.destinations->clear();
        const QJsonArray list = QJsonDocument::fromJson(reply->readAll()).array();
        for (const QJsonValue& value : list) {
            QJsonObject entry = value.toObject();
            // Entries without a name are skipped, as are array elements that are not objects,
            // which convert to an empty object.
            if (!entry.contains("name")) continue;
            bool isDefault = entry.value("default").toBool();
            QString label = entry.value("name").toString() + (isDefault ? ", default" : "");
            auto* item = new QTreeWidgetItem();
            item->setText(0, label);
            // Defaults go to the top, the others keep the server's order. Several defaults end up
            // in reverse order, because each is inserted at position 0.
            if (isDefault) form_.destinations->insertTopLevelItem(0, item);
            else form_.destinations->addTopLevelItem(item);
            // Has to follow the insertion, because selecting an item that belongs to no tree has
            // no effect. The comparison uses the full label including ", default", which is the
            // text saveFields stored.
            item->setSelected(saved.contains(label));
        }
        form_.statustext->clear();
        form_.destinations->resizeColumnToContents(0);
        form_.destinations->setFixedWidth(form_.destinations->columnWidth(0) + 20);
        return;
    }
    if (reply == historyReply_) {
        historyReply_ = nullptr;
        reply->deleteLater();
        unsetCursor();
        if (error) {
            setStatus(tr("Error at history:%1, status:%2").arg(int(reply->error())).arg(status));
            return;
        }
        form_.history->clear();
        const QJsonArray boxes = ReplyObject(reply).value("boxes").toArray();
        for (const QJsonValue& value : boxes) {
            // Each list element wraps its data in a "box" object; if that is missing, the row
            // appears with empty cells.
            QJsonObject box = value.toObject().value("box").toObject();
            QDateTime changed = QDateTime::fromString(box.value("userLastModificationTime").toString(),
                                                      "yyyy-MM-dd'T'hh:mm:ss.zzz'Z'");
            // The quoted 'Z' was matched as plain text, which leaves the time marked as local.
            // Marking it as UTC lets the conversion below shift it: 12:00 in the answer shows as
            // 13:00 one hour ahead of UTC. An unreadable time leaves the column empty.
            changed.setTimeSpec(Qt::UTC);
            auto* row = new QTreeWidgetItem(form_.history);
            row->setText(0, box.value("name").toString());
            if (changed.isValid())
                row->setText(1, QLocale::system().toString(changed.toLocalTime(), QLocale::ShortFormat));
            row->setText(2, box.value("uploadStatus").toString());
        }
        form_.history->resizeColumnToContents(0);
        form_.history->resizeColumnToContents(1);
        return;
    }
    reply->deleteLater();
}
