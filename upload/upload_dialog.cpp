/*
 * Runs the dialog that renders a source into a temporary file and sends it to an FTP or SFTP
 * server. init() loads and probes the source, and on_Send_clicked re-reads the servers, saves the
 * fields, renders through createTransferFile and hands over to sendFtp or sendSftp. These start a
 * transfer::Task whose thread works on the client and posts ckupdate; the GUI thread shows
 * progress there and ends the send in taskEnded. SFTP takes two tasks, a host key probe and then
 * login and upload, with sftpKeyChecked between them. A render in progress is marked by state_, a
 * running transfer by task_.
 */
#include "upload_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QThread>
#include <QVBoxLayout>

#include "catalogue/catalogue.h"
#include "livelib.h"
#include "binding/dialogs/dialog_services.h"
#include "media/playlist_file.h"
#include "kit/record_fields.h"

namespace {

Q_LOGGING_CATEGORY(uploadLog, "zenu.upload")

// Index of the codec box for a codec and back: AAC-HE, MP2, WAVE.
int CodecIndex(int codec) { return codec == 3 ? 0 : codec == 0 ? 1 : 2; }
// Any index but 0 and 1, also the -1 of an empty box, gives 10. CodecIndex likewise sends unknown
// codecs to entry 2, so only 3, 0 and 10 survive the way there and back.
int IndexCodec(int index) { return index == 0 ? 3 : index == 1 ? 0 : 10; }

// Server records hold name, URL, directory, user and password as fields 0 to 4, the order in which
// loadServers joins the default one.
QString Field(const QString& record, int n) { return recordField(splitRecord(record), n); }

// A time as m:ss.mmm.
QString Clock(qint64 ms) {
    // 83045 ms gives 1:23.045. Minutes do not roll over into hours, so one hour reads 60:00.000.
    return QString("%1:%2.%3")
        .arg(ms / 60000)
        .arg(ms / 1000 % 60, 2, 10, QChar('0'))
        .arg(ms % 1000, 3, 10, QChar('0'));
}

}   // namespace

// Builds the widgets by hand. The object names matter: the constructor's connectSlotsByName pairs
// them with slots such as on_Send_clicked, so renaming a widget here cuts its slot off without a
// compile error.
void UploadForm::setup(QDialog* d) {
    d->setObjectName("Upload");
    d->resize(382, 538);
    d->setSizeGripEnabled(true);
    auto* vertical = new QVBoxLayout(d);
    vertical->setObjectName("verticalLayout");
    frame = new QFrame(d);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setMidLineWidth(1);
    auto* grid = new QGridLayout(frame);
    grid->setObjectName("gridLayout_2");
    // These helpers put labels in column 0 and input widgets in column 1 of the given row. The
    // frame is the parent and deletes them.
    auto label = [&](const char* name, int row) {
        auto* l = new QLabel(frame);
        l->setObjectName(name);
        grid->addWidget(l, row, 0);
        return l;
    };
    auto line = [&](const char* name, int row) {
        auto* e = new QLineEdit(frame);
        e->setObjectName(name);
        grid->addWidget(e, row, 1);
        return e;
    };
    auto combo = [&](const char* name, int row) {
        auto* c = new QComboBox(frame);
        c->setObjectName(name);
        grid->addWidget(c, row, 1);
        return c;
    };
    label_2 = label("label_2", 0);
    filename = line("filename", 0);
    // Hints steer on-screen keyboards and filter nothing; nameRefusal does the checking before a
    // render.
    filename->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhUrlCharactersOnly);
    server_label = label("server_label", 1);
    server = combo("server", 1);
    label_11 = label("label_11", 2);
    codec = combo("codec", 2);
    label_12 = label("label_12", 3);
    bitrate = combo("bitrate", 3);
    bwf = new QCheckBox(frame);
    bwf->setObjectName("bwf");
    grid->addWidget(bwf, 4, 0, 1, 2);
    reporter_label = label("reporter_label", 5);
    reporter = line("reporter", 5);
    description_label = label("description_label", 6);
    description = new QPlainTextEdit(frame);
    description->setObjectName("description");
    description->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    description->setBackgroundVisible(false);
    grid->addWidget(description, 6, 1);
    country_label = label("country_label", 7);
    country = line("country", 7);
    organisation_label = label("organisation_label", 8);
    organisation = line("organisation", 8);
    department_label = label("department_label", 9);
    department = combo("department", 9);
    vertical->addWidget(frame);

    statustext = new QLabel(d);
    statustext->setObjectName("statustext");
    statustext->setStyleSheet("color: black;");
    statustext->setWordWrap(true);
    vertical->addWidget(statustext);
    progressBar = new QProgressBar(d);
    progressBar->setObjectName("progressBar");
    vertical->addWidget(progressBar);

    auto* row = new QHBoxLayout();
    row->setObjectName("horizontalLayout");
    row->setSpacing(20);
    Exit = new QPushButton(d);
    Exit->setObjectName("Exit");
    // Return in a line edit presses the default button, so it triggers Exit and not Send.
    Exit->setDefault(true);
    Stop = new QPushButton(d);
    Stop->setObjectName("Stop");
    Send = new QPushButton(d);
    Send->setObjectName("Send");
    row->addWidget(Exit, 1);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Item 1 is the spacer: it gets three shares of the spare width against one for each button.
    row->setStretch(1, 3);
    row->addWidget(Stop, 1);
    row->addWidget(Send, 1);
    vertical->addLayout(row);

    // Each call places its second widget right after its first, so the chain has to be written in
    // the order of the walk.
    QWidget::setTabOrder(bwf, reporter);
    QWidget::setTabOrder(reporter, description);
    QWidget::setTabOrder(description, country);
    QWidget::setTabOrder(country, organisation);
    QWidget::setTabOrder(organisation, department);
    QWidget::setTabOrder(department, Exit);
    QWidget::setTabOrder(Exit, Send);
    // Comes last because it sets texts on the widgets created above.
    retranslate(d);
}

void UploadForm::retranslate(QDialog* d) {
    d->setWindowTitle(tr("Dialog"));
    label_2->setText(tr("file name"));
    server_label->setText(tr("server"));
    label_11->setText(tr("codec"));
    label_12->setText(tr("bitrate"));
    bwf->setText(tr("BWF file"));
    reporter_label->setText(tr("reporter"));
    description_label->setText(tr("description"));
    country_label->setText(tr("country"));
    organisation_label->setText(tr("organisation"));
    department_label->setText(tr("department"));
    statustext->setText(QString());
    Exit->setText(tr("Done"));
    Stop->setText(tr("Stop"));
    Send->setText(tr("Send"));
}

Upload::Upload(const UploadServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    form_.setup(this);
    // Finds the slots by the children's object names, so it has to follow setup().
    QMetaObject::connectSlotsByName(this);
    form_.Stop->setEnabled(false);
    setWindowTitle(tr("FTP"));
    // A private folder (0700): the user-editable name cannot reach a shared /tmp.
    tempFolder_ = folder_.path();
    QSettings& s = *services_.settings;
    geometry_ = s.value("Geometry/FTP", geometry()).toRect();
    name_ = s.value("Upload/FTP/filename", "").toString();
    url_ = s.value("Upload/FTP/URL", "").toString();
    description_ = s.value("Upload/FTP/description", "").toString();
    bwf_ = s.value("Upload/FTP/BWF", false).toBool();
    codec_ = s.value("Upload/FTP/codec", 3).toInt();
    bitRate_ = s.value("Upload/FTP/bitrate", 64000).toInt();
    form_.progressBar->reset();
    // 0 is idle, 1 a render that Stop ends by setting 0 again, 2 the short gap before a send and 3
    // a video upload. Anything but 0 keeps init() and on_Send_clicked from starting.
    state_ = 0;
    network_ = std::make_unique<QNetworkAccessManager>();
    // The order is the one CodecIndex and IndexCodec count on.
    form_.codec->addItems({"AAC-HE", "MP2", "WAVE"});
    // Hidden but still in use: reporter, country and organisation are loaded, saved and written
    // into the job's texts.
    for (QWidget* w :
         {static_cast<QWidget*>(form_.reporter_label), static_cast<QWidget*>(form_.reporter),
          static_cast<QWidget*>(form_.country_label), static_cast<QWidget*>(form_.country),
          static_cast<QWidget*>(form_.organisation_label), static_cast<QWidget*>(form_.organisation),
          static_cast<QWidget*>(form_.department_label), static_cast<QWidget*>(form_.department)}) {
        w->hide();
    }
    form_.description->setVisible(bwf_);
    form_.description_label->setVisible(bwf_);
    pollTimer_.setInterval(1000);
    connect(&pollTimer_, &QTimer::timeout, this, &Upload::ckupdate);
}

// The order matters. The task's body uses bare pointers to the clients and posts to this window,
// so its thread ends first, while those members still exist.
Upload::~Upload() {
    pollTimer_.stop();
    task_.reset();   // cancels and waits for its thread
    if (videoReply_) {
        // abort() emits finished at once; without the disconnect the handler from sendVideo would
        // run in a dialog that is being destroyed.
        videoReply_->disconnect(this);
        videoReply_->abort();
        // The reply is a child of the network manager and has to go before it, or the manager
        // would delete it first and leave this pointer dangling. It also reads from transferFile_,
        // which is closed further down.
        delete videoReply_;
    }
    network_.reset();
    freeItems();
    transferFile_.close();
    removeKeptFile();
}

void Upload::retranslate() { form_.retranslate(this); }

// Logs each status text as well, so the log shows the course of a send after the line has been
// overwritten.
void Upload::setStatus(const QString& text) {
    form_.statustext->setText(text);
    qCInfo(uploadLog).noquote() << text;
}

void Upload::freeItems() {
    upload::FreeItems(items_);
    // The job points into the list just freed, so it is reset along with it.
    job_ = RenderJob{};
}

void Upload::init(const QString& file) {
    // During a render the job points into items_, which must not be replaced. A running task does
    // not stop a new file from loading: it works on the finished transfer file and no longer needs
    // the items.
    if (state_ != 0) return;
    freeItems();
    if (file.isEmpty()) {
        form_.filename->clear();
        form_.Send->setEnabled(false);
        return;
    }
    // An empty path would reach the renderer as a file that is not there.
    bool tooLong = !upload::LoadSource(services_.renderer, file, items_, job_);
    if (tooLong) setStatus(tr("The path of the file is too long (256 bytes or more): %1").arg(file));

    QFileInfo info(file);
    // Cuts at the first dot, while the companion below drops only the last suffix:
    // "news.final.wav" gives the name "news" and the companion "news.final.mp4".
    name_ = info.fileName().section('.', 0, 0);
    // -1 keeps the codec and refills the bit rates for the channel count just probed.
    on_codec_activated(-1);
    form_.filename->setText(name_);
    if (info.suffix() == "zpl") {
        videoCompanion_ = QFileInfo();
    } else {
        videoCompanion_ = QFileInfo(info.absolutePath() + "/" + info.completeBaseName() + ".mp4");
    }
    // Leaves before showDestination, so the message about the long path stays on the status line.
    if (tooLong) {
        form_.Send->setEnabled(false);
        return;
    }
    // The last send's outcome belongs to the last file; a running send keeps its own.
    if (!task_) {
        form_.progressBar->reset();
        showDestination();
    }
}

// Tells from the probed job what a send would take and where it would go. It stays quiet while a
// task runs, since the status line then belongs to that transfer.
void Upload::showDestination() {
    if (task_ || items_.empty()) return;
    QString record = form_.server->currentData().toString();
    QString url = Field(record, 1), directory = Field(record, 2);
    if (url.isEmpty()) {
        setStatus(QString());
        return;
    }
    QString where = directory.isEmpty() ? url : url + " " + directory;
    qint64 start = -1, end = -1;
    if (upload::JobSelection(&job_, &start, &end)) {
        // A part from 1500 to 4750 ms reads "Sends 0:01.500 to 0:04.750 (3.250 s)".
        setStatus(tr("Sends %1 to %2 (%3 s) to %4")
                      .arg(Clock(start), Clock(end), QString::number((end - start) / 1000.0, 'f', 3), where));
    } else {
        setStatus(tr("Sends the whole file to %1").arg(where));
    }
}

void Upload::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (geometry_.width() >= 0) restoreGeometryOnScreen(this, geometry_);
    // Showing the window again during a render must not put old values over the fields or rebuild
    // the server list.
    if (state_ != 0) return;
    form_.filename->setText(name_);
    form_.description->setPlainText(description_);
    // This can emit toggled, but on_bwf_toggled returns at once because bwf_ already has the
    // value.
    form_.bwf->setChecked(bwf_);
    form_.codec->setCurrentIndex(CodecIndex(codec_));
    QSettings& s = *services_.settings;
    country_ = s.value("Upload/FTP/Country", "").toString();
    reporter_ = s.value("Upload/FTP/Reporter", "").toString();
    organisation_ = s.value("Upload/FTP/Organisation", "").toString();
    form_.country->setText(country_);
    form_.reporter->setText(reporter_);
    form_.organisation->setText(organisation_);

    loadServers();
    form_.Send->setEnabled(!url_.isEmpty() && !name_.isEmpty() && !items_.empty());
    // Setting the box from code does not emit activated, so the slot is called by hand; -1 leaves
    // codec_ as it was loaded.
    on_codec_activated(-1);
    showDestination();
}

// Rebuilds the box from the settings, puts the user's choice back and refreshes url_. False means
// that the chosen entry is gone and the default one is selected in its place, which
// on_Send_clicked takes as a reason not to send.
bool Upload::loadServers() {
    QSettings& s = *services_.settings;
    // Read before clear(), which empties the box and loses the choice.
    const int current = form_.server->currentIndex();
    const QString currentName = form_.server->currentText();
    form_.server->clear();
    // The default server is stored in separate keys; joining them gives it the same record form as
    // the others, so later code can treat them alike.
    QString defaultRecord = joinRecord(
        {"Default", s.value("Upload/FTP/URL", "").toString(), s.value("Upload/FTP/Directory", "").toString(),
         s.value("Upload/FTP/User", "").toString(), s.value("Upload/FTP/Password", "").toString()});
    form_.server->addItem("Default", defaultRecord);
    int servers = s.value("Upload/FTP/NrServers", 0).toInt();
    for (int i = 0; i < servers; ++i) {
        QString record = s.value(QString("Upload/FTP/Server%1").arg(i), "").toString();
        form_.server->addItem(Field(record, 0), record);
    }
    // The row shows even with the default server alone: it says where the file goes.
    form_.server_label->setVisible(true);
    form_.server->setVisible(true);
    // The entry the user chose, by its name: the list may have changed in the options.
    int index = 0;
    bool found = true;
    // Entry 0 is the default, which is added on each rebuild, and -1 is a box not filled yet;
    // neither needs a search.
    if (current > 0) {
        // The old position wins if it still has the same name, which keeps the right one of two
        // entries with equal names. Otherwise the name is searched: an entry that moved from 3 to
        // 1 is found at 1.
        index = current < form_.server->count() && form_.server->itemText(current) == currentName
                    ? current
                    : form_.server->findText(currentName);
        found = index >= 0;
        if (!found) index = 0;
    }
    form_.server->setCurrentIndex(index);
    url_ = Field(form_.server->currentData().toString(), 1);
    return found;
}

// Hiding does not cancel a running task. It goes on in the background, and finished() cleans up
// after it.
void Upload::hideEvent(QHideEvent* event) {
    saveFields();
    geometry_ = geometry();
    services_.settings->setValue("Geometry/FTP", geometry_);
    // The user has seen the refusal; the kept file goes now.
    removeKeptFile();
    QDialog::hideEvent(event);
}

// Takes an index of the codec box, or -1 to refresh the dependent widgets without changing the
// codec.
void Upload::on_codec_activated(int index) {
    if (index == 0) codec_ = 3;
    if (index == 1) codec_ = 0;
    if (index >= 2) codec_ = 10;
    if (codec_ != 0) {
        // BWF goes with codec 0 alone. If the box was checked, this also runs on_bwf_toggled,
        // which clears bwf_ and hides the description; going back to MP2 does not check it again.
        form_.bwf->setChecked(false);
        form_.bwf->setEnabled(false);
    } else {
        form_.bwf->setEnabled(true);
    }
    // If bitRate_ is not offered, the box shows its first rate while bitRate_ keeps the old value
    // until saveFields reads the box.
    upload::FillBitrates(form_.bitrate, codec_, job_.itemCount > 0 ? job_.channels : 1, bitRate_);
    setFocus();
    raise();
}

void Upload::on_bitrate_activated(const QString& text) {
    bitRate_ = text.toInt();
    setFocus();
    raise();
}

void Upload::on_bwf_toggled(bool on) {
    if (on == bwf_) return;
    bwf_ = on;
    form_.description->setVisible(on);
    form_.description_label->setVisible(on);
}

// url_ is a copy of the entry's URL field and has to follow the box, since Send is enabled by it.
void Upload::on_server_activated(int) {
    url_ = Field(form_.server->currentData().toString(), 1);
    form_.Send->setEnabled(!url_.isEmpty() && !name_.isEmpty() && !items_.empty());
    showDestination();
}

// Emits and no more: neither the window nor a running task is touched here.
void Upload::on_Exit_clicked() { emit hideme(); }

// Copies the widgets into the members and the settings. The render reads the members, so this has
// to run before createTransferFile for the user's last edits to count.
void Upload::saveFields() {
    name_ = form_.filename->text();
    description_ = form_.description->toPlainText();
    bwf_ = form_.bwf->isChecked();
    codec_ = IndexCodec(form_.codec->currentIndex());
    bitRate_ = form_.bitrate->currentText().toInt();
    country_ = form_.country->text();
    reporter_ = form_.reporter->text();
    organisation_ = form_.organisation->text();
    department_ = form_.department->currentText();
    QSettings& s = *services_.settings;
    s.setValue("Upload/FTP/filename", name_);
    s.setValue("Upload/FTP/description", description_);
    s.setValue("Upload/FTP/BWF", bwf_);
    s.setValue("Upload/FTP/codec", codec_);
    s.setValue("Upload/FTP/bitrate", bitRate_);
    s.setValue("Upload/FTP/Country", country_);
    s.setValue("Upload/FTP/Reporter", reporter_);
    s.setValue("Upload/FTP/Organisation", organisation_);
    s.setValue("Upload/FTP/Department", department_);
}

// Gives the text to show, or an empty string when the name can be used.
QString Upload::nameRefusal(const QString& name) const {
    upload::NameProblem problem = upload::CheckTransferName(name);
    if (problem == upload::NameProblem::Empty) return tr("Enter a file name");
    if (problem == upload::NameProblem::Separator)
        return tr("The file name must not contain \"/\", \"\\\" or \"..\"");
    // Without the folder the path would be "/" plus the name, a file in the root directory.
    if (tempFolder_.isEmpty()) return tr("Can not create the file to transfer");
    return {};
}

// Renders items_ on the GUI thread while events keep running, so other slots can be called before
// it returns. False means that it failed and the status line says why. True also covers a stop,
// which the caller recognises by state_ being 0. The codec is a parameter because sendVideo asks
// for a fixed one.
bool Upload::createTransferFile(int codec) {
    form_.progressBar->setValue(0);
    QString refusal = nameRefusal(name_);
    if (!refusal.isEmpty()) {
        setStatus(refusal);
        return false;
    }
    if (items_.empty() || !services_.renderer.create) {
        setStatus(tr("Nothing to convert"));
        return false;
    }
    state_ = 1;
    // The job will point into these arrays, so they have to live past RenderToFile;
    // ReleaseJobTexts drops the pointers before they go out of scope.
    upload::JobTexts texts{reporter_.toUtf8(), description_.toUtf8(), country_.toUtf8(),
                           organisation_.toUtf8()};
    // The BWF mode needs both codec 0 and the checked box. The source rate is that of the first
    // item, which exists because an empty list was turned away above.
    upload::PrepareJob(job_, items_, texts, codec, bitRate_, codec == 0 && bwf_ ? RenderMpegBwf : RenderPlain,
                       items_[0].sampleRate);
    // state_ is the stop signal: on_Stop_clicked sets it to 0 from within the events the progress
    // function lets run, and the last function reports that after the current block.
    upload::MadeFile made = upload::RenderToFile(
        services_.renderer, &job_, tempFolder_ + "/" + name_,
        [this](const QString& path) {
            transferName_ = QFileInfo(path).fileName();
            setStatus(tr("Creating the file: ") + transferName_);
        },
        upload::ProgressBarFollows(form_.progressBar, true), [this] { return state_ == 1; });
    upload::ReleaseJobTexts(job_);
    selectionStart_ = made.selectionStartMs;
    selectionEnd_ = made.selectionEndMs;
    // Without a rate the part's bounds can not be turned into times, so even a finished or stopped
    // render counts as failed here and its file is removed.
    if (made.noSampleRate) {
        made.ok = made.stopped = false;
        made.error = tr("No valid sample rate");
        QFile::remove(made.path);
    }
    if (!made.ok && !made.stopped) {
        setStatus(made.error.isEmpty() ? tr("Can not create the file to transfer") : made.error);
        state_ = 0;
        return false;
    }
    // A stop leaves state_ at 0; the caller removes the partial file.
    transferFile_.setFileName(made.path);
    return true;
}

// Order of a send: refresh the servers, lock the buttons, save the fields, fetch the credentials,
// render, then start the transfer. Each early return after the lock has to give the buttons back.
void Upload::on_Send_clicked() {
    // One transfer at a time: a second Send would replace the running task's client.
    if (task_ || state_ != 0) {
        setStatus(tr("A transfer is running"));
        return;
    }
    removeKeptFile();
    // The entry and its credentials as the options hold them now, not as they were
    // when the dialog was shown.
    const QString chosen = form_.server->currentText();
    if (!loadServers()) {
        setStatus(tr("The server %1 is no longer in the options").arg(chosen));
        form_.Send->setEnabled(!url_.isEmpty());
        return;
    }
    QString record = form_.server->currentData().toString();
    bool isDefault = form_.server->currentIndex() == 0;
    QString user = Field(record, 3), password = Field(record, 4);
    // Disabled before events are processed below, so a second click can not get in.
    form_.Send->setEnabled(false);
    form_.Stop->setEnabled(true);
    form_.Send->repaint();
    QThread::msleep(40);
    QApplication::processEvents();
    saveFields();
    // Noted before the signal, whose receiver may fill both strings.
    bool userEmpty = user.isEmpty(), passwordEmpty = password.isEmpty();
    // The receiver writes through pointers to local variables, so the connection has to be direct;
    // a queued one would run after they are gone.
    emit GetUploadCredentials(&user, &password);
    // The default server's credentials belong to the "Default" entry only; an
    // entry left without them (anonymous, another account) stays without them.
    if (!isDefault) {
        if (userEmpty) user.clear();
        if (passwordEmpty) password.clear();
    }
    if (!createTransferFile(codec_)) {
        form_.Send->setEnabled(true);
        form_.Stop->setEnabled(false);
        if (!transferFile_.fileName().isEmpty()) QFile::remove(transferFile_.fileName());
        state_ = 0;
        return;
    }
    // Here the render itself reported no failure but Stop was pressed, so the partial file is
    // dropped.
    if (state_ == 0) {
        setStatus(tr("Stopped"));
        form_.progressBar->setValue(0);
        form_.Send->setEnabled(true);
        form_.Stop->setEnabled(false);
        QFile::remove(transferFile_.fileName());
        return;
    }
    if (!transferFile_.open(QIODevice::ReadOnly)) {
        form_.Send->setEnabled(true);
        form_.Stop->setEnabled(false);
        state_ = 0;
        return;
    }
    // Keeps init() and another Send out while events run below. It returns to 0 before the
    // transfer starts, because from then on task_ marks the dialog as busy.
    state_ = 2;
    QThread::msleep(40);
    QApplication::processEvents();
    setStatus(tr("Connecting..."));
    form_.progressBar->setValue(0);
    state_ = 0;
    // Taken from the record read before the render, not from the box: the user can pick another
    // server while events run, and the address has to match the credentials fetched for it.
    url_ = Field(record, 1);
    directory_ = Field(record, 2);
    // Any other scheme, or none, goes to the FTP client.
    if (url_.startsWith("sftp:")) {
        sendSftp(url_, directory_, user, password);
    } else {
        sendFtp(url_, directory_, user, password);
    }
}

// Common start of the FTP send and both SFTP tasks. The step and the "Uploading" mark are reset
// before the thread exists, as its body begins to set steps right away.
void Upload::startTask(transfer::Task::Body body) {
    sendShown_ = false;
    step_ = StepNone;
    task_ = std::make_unique<transfer::Task>(std::move(body));
    task_->SetKeepProgress(true);
    // The task's thread only posts: the window reads the task on its own thread.
    task_->SetOnFinished(
        [this] { QMetaObject::invokeMethod(this, &Upload::ckupdate, Qt::QueuedConnection); });
    if (task_->Run()) {
        // The timer drives the progress bar, while steps and the end are posted as well. ckupdate
        // copes with either arriving first.
        pollTimer_.start(1000);
        form_.Exit->setText(tr("Hide"));
    } else {
        phase_ = PhaseNone;
        notLaunched();
    }
}

// On the task's thread.
void Upload::reachStep(Step step) {
    // Stored before the call is posted, so that ckupdate finds the new step when it runs.
    step_ = step;
    QMetaObject::invokeMethod(this, &Upload::ckupdate, Qt::QueuedConnection);
}

// Prepares the client and starts the probe, which connects to obtain the host key and sends no
// credentials. User and password wait in members until sftpKeyChecked starts the second task.
void Upload::sendSftp(const QString& url, const QString& directory, const QString& user,
                      const QString& password) {
    if (!sftp_) sftp_ = std::make_unique<transfer::SftpClient>();
    sftp_->SetConnectTimeoutMs(15000);
    sftp_->SetIdleTimeoutMs(services_.stepTimeoutMs);
    sftp_->SetKnownHostsFile(services_.knownHostsFile.toStdString());
    sftp_->SetMaxSendRate(services_.maxSendRate);
    QUrl parsed(url, QUrl::TolerantMode);
    // A port in the URL wins, otherwise 22 is used.
    int port = parsed.port(22);
    sftpHost_ = parsed.host(QUrl::FullyDecoded);
    sftpRemote_ = QString::fromStdString(transfer::SftpRemotePath(
        parsed.path(QUrl::FullyDecoded).toStdString(), directory.toStdString(), transferName_.toStdString()));
    sendUser_ = user.toStdString();
    sendPassword_ = password.toStdString();
    // The body gets a bare pointer and its own copies of the strings, so it does not read the
    // dialog's members from its thread. The client stays in sftp_ for the second task.
    transfer::SftpClient* client = sftp_.get();
    std::string host = sftpHost_.toStdString();
    phase_ = PhaseProbe;
    startTask([this, client, host, port](const std::atomic<bool>& cancel, const transfer::Task::Percent&) {
        client->SetCancelFlag(&cancel);
        reachStep(StepConnect);
        bool connected = client->Connect(host, port);
        // The flag belongs to the task, and the client outlives it; left in place, the pointer
        // would dangle.
        client->SetCancelFlag(nullptr);
        return connected ? transfer::TransferResult{} : client->LastResult();
    });
}

// The probe has the server's host key: the user's word on an unknown one, then the
// login and the put.
void Upload::sftpKeyChecked() {
    QString fingerprint = QString::fromStdString(sftp_->KeyFingerprint());
    // A changed key ends the send without a question; accepting a new one is possible only for a
    // server that is still unknown.
    if (sftp_->KeyState() == transfer::HostKeyState::Changed) {
        setStatus(tr("The host key of %1 has changed (now %2); the upload is refused. "
                     "Remove the old key from %3 only if the server's key was really replaced.")
                      .arg(sftpHost_, fingerprint, services_.knownHostsFile));
        sftp_->Disconnect();
        finished();
        return;
    }
    if (sftp_->KeyState() == transfer::HostKeyState::Unknown) {
        bool accept = false;
        if (services_.acceptHostKey) {
            accept = services_.acceptHostKey(sftpHost_, fingerprint);
        } else {
            QMessageBox box(
                QMessageBox::Question, tr("FTP"),
                tr("The server %1 is not known yet. Its host key fingerprint is\n%2\nTrust this key?")
                    .arg(sftpHost_, fingerprint),
                QMessageBox::Yes | QMessageBox::No, this);
            prepareMessageBox(&box);
            accept = box.exec() == QMessageBox::Yes;
        }
        // TrustHostKey is called only after a yes. If it fails, the send ends just as if the user
        // had refused.
        if (!accept || !sftp_->TrustHostKey()) {
            setStatus(tr("The host key of %1 was not accepted").arg(sftpHost_));
            sftp_->Disconnect();
            finished();
            return;
        }
    }
    transfer::SftpClient* client = sftp_.get();
    std::string user = sendUser_, password = sendPassword_, remote = sftpRemote_.toStdString();
    std::string local = QFileInfo(transferFile_).absoluteFilePath().toStdString();
    // The second task carries its own copies, so the members are emptied before it starts.
    sendUser_.clear();
    sendPassword_.clear();
    phase_ = PhaseSend;
    // Goes on with the connection the probe left open.
    startTask([this, client, user, password, remote, local](const std::atomic<bool>& cancel,
                                                            const transfer::Task::Percent& percent) {
        client->SetCancelFlag(&cancel);
        reachStep(StepLogin);
        transfer::TransferResult r;
        // The SFTP session is opened only after a successful login. A failure of either keeps
        // StepLogin as the step, which failureText uses to choose its message.
        if (!client->AuthenticatePw(user, password) || !client->InitializeSftp()) {
            r = client->LastResult();
        } else {
            reachStep(StepSend);
            r = client->Upload(remote, local, cancel, percent);
        }
        client->SetCancelFlag(nullptr);
        return r;
    });
}

void Upload::sendFtp(const QString& host, const QString& directory, const QString& user,
                     const QString& password) {
    // Replaces the client of the last send. That is possible because on_Send_clicked does not get
    // here while a task could still use the old one.
    ftp_ = std::make_unique<transfer::FtpClient>();
    ftp_->SetHostname(host.toStdString());
    ftp_->SetUsername(user.toStdString());
    ftp_->SetPassword(password.toStdString());
    ftp_->SetMaxSendRate(services_.maxSendRate);
    ftp_->SetIdleTimeoutMs(services_.stepTimeoutMs);
    transfer::FtpClient* client = ftp_.get();
    std::string dir = directory.toStdString(), name = transferName_.toStdString();
    std::string local = QFileInfo(transferFile_).absoluteFilePath().toStdString();
    phase_ = PhaseSend;
    startTask([this, client, dir, name, local](const std::atomic<bool>& cancel,
                                               const transfer::Task::Percent& percent) {
        client->SetCancelFlag(&cancel);
        transfer::TransferResult r;
        reachStep(StepConnect);
        // In the chain below, an empty directory skips the change altogether, and the comma sets
        // StepDirectory before the change is tried, so a failure is put down to the right step.
        if (!client->Connect()) {
            r = client->LastResult();
        } else if (!dir.empty() && (reachStep(StepDirectory), !client->ChangeRemoteDir(dir))) {
            r = client->LastResult();
        } else {
            reachStep(StepSend);
            r = client->Put(local, name, cancel, percent);
        }
        client->SetCancelFlag(nullptr);
        return r;
    });
}

// Run() returned false, so taskEnded will not come; the clean-up it leads to is done here.
void Upload::notLaunched() {
    task_.reset();
    setStatus(tr("Can not start uploading"));
    finished();
}

// The cause decides first, then the step that was reached, and the server's own text is the last
// resort.
QString Upload::failureText(const transfer::TransferResult& result, int step) const {
    using transfer::Failure;
    // Rounded up, so that a timeout of 1500 ms reads 2 s and one of 30000 ms stays 30 s.
    const int seconds = (services_.stepTimeoutMs + 999) / 1000;
    switch (result.failure) {
    case Failure::Unreachable: return tr("Can not connect");
    case Failure::LoginRefused: return tr("Can not log in");
    case Failure::Stalled:
        if (step == StepDirectory)
            return tr("The server stopped answering at the change to directory %1 (nothing for %2 s)")
                .arg(directory_)
                .arg(seconds);
        if (step == StepSend)
            return tr("The server stopped answering during the upload (nothing for %1 s)").arg(seconds);
        // Covers connecting as well as logging in, the steps before a directory change or the
        // upload.
        return tr("The server stopped answering during the login (nothing for %1 s)").arg(seconds);
    default: break;
    }
    if (step == StepDirectory) return tr("Can not change to directory ") + directory_;
    if (step == StepLogin) return tr("Can not log in");
    if (step == StepConnect) return tr("Can not connect");
    // The server refused the file (permissions, quota, missing folder).
    return tr("FTP error: ") + QString::fromStdString(result.text);
}

void Upload::ckupdate() {
    // A posted call can arrive after taskEnded has dropped the task.
    if (!task_) {
        pollTimer_.stop();
        return;
    }
    if (task_->Finished()) {
        taskEnded();
        return;
    }
    // sendShown_ makes this happen once per task, so later ticks do not write and log the same
    // text again.
    if (step_ == StepSend && !sendShown_) {
        sendShown_ = true;
        setStatus(tr("Uploading: ") + transferName_);
    }
    int maximum = form_.progressBar->maximum();
    // The bar still has the range of the render, so the percentage is scaled to it. 64 bits are
    // needed: 100000000 * 50 is beyond an int, and divided by 100 it gives 50000000.
    form_.progressBar->setValue(int(int64_t(maximum) * task_->PercentDone() / 100));
}

// Ends one task and either goes on from the probe to the key check or shows the outcome and cleans
// up.
void Upload::taskEnded() {
    // Everything needed is copied out before the task is reset. The reset has to come before
    // sftpKeyChecked, which puts a new task into task_.
    int status = task_->Status();
    transfer::TransferResult result = task_->Result();
    int step = step_;
    Phase phase = phase_;
    task_.reset();
    pollTimer_.stop();
    phase_ = PhaseNone;
    // A good probe is only half the send: the connection and the transfer file are left alone for
    // the second task.
    if (phase == PhaseProbe && status == transfer::TaskCompleted && result.ok()) {
        sftpKeyChecked();
        return;
    }
    bool keep = false;
    if (status == transfer::TaskCompleted && result.ok()) {
        setStatus(tr("Upload ready: ") + transferName_);
        form_.progressBar->setValue(form_.progressBar->maximum());
    } else if (status == transfer::TaskAborted) {
        setStatus(tr("FTP cancelled"));
    } else if (status == transfer::TaskCompleted) {
        setStatus(failureText(result, step));
        // The file is kept when the upload itself failed with Failure::Other, and stays until the
        // window is hidden, the next Send or the end of the dialog.
        keep = step == StepSend && result.failure == transfer::Failure::Other;
    } else {
        setStatus(tr("FTP error"));
    }
    if (ftp_) ftp_->Disconnect();
    if (sftp_) sftp_->Disconnect();
    // Has to be set before finished(), which deletes the transfer file unless it has this name.
    if (keep) keptFile_ = transferFile_.fileName();
    finished();
}

// During a render state_ tells the render loop to end after its block. During a transfer the task
// is only asked to stop; the buttons and the file are dealt with later, in taskEnded.
void Upload::on_Stop_clicked() {
    if (state_ == 1) state_ = 0;
    if (task_) task_->Cancel();
}

// Common end of a send, good or bad: back to idle, buttons restored, transfer file closed and then
// deleted. The status line is left alone so that the outcome stays readable.
void Upload::finished() {
    state_ = 0;
    form_.Exit->setText(tr("Done"));
    form_.Stop->setEnabled(false);
    form_.Send->setEnabled(true);
    transferFile_.close();
    if (!transferFile_.fileName().isEmpty() && transferFile_.fileName() != keptFile_) {
        QFile::remove(transferFile_.fileName());
    }
}

void Upload::removeKeptFile() {
    if (keptFile_.isEmpty()) return;
    QFile::remove(keptFile_);
    keptFile_.clear();
}

// Counts bytes, which fits the range sendVideo sets from the file size.
void Upload::dataTransferProgress(qint64 done, qint64) { form_.progressBar->setValue(int(done)); }

// Renders the sound again with codec 3, joins it with the companion video into an mp4 and uploads
// that with a PUT. A reply left from before is looked at first: an error ends the send, a good one
// is released.
void Upload::sendVideo() {
    if (videoReply_) {
        if (videoReply_->error() != QNetworkReply::NoError) {
            finished();
            return;
        }
        videoReply_->deleteLater();
        videoReply_ = nullptr;
    }
    transferFile_.close();
    if (!transferFile_.fileName().isEmpty()) QFile::remove(transferFile_.fileName());
    if (!createTransferFile(3)) {
        setStatus(tr("Error creating Video Audio part"));
        form_.Stop->setEnabled(false);
        form_.Send->setEnabled(true);
        return;
    }
    QString audioPath = transferFile_.fileName();
    QString outputName = transferName_.section('.', 0, 0) + ".mp4";
    QString outputPath = tempFolder_ + "/" + outputName;
    // From here on transferFile_ stands for the video, so finished() deletes that one; the sound
    // file is removed separately at the end.
    transferFile_.setFileName(outputPath);
    // The steps run in order and stop at the first that fails, so the file is opened only after a
    // successful join. The bounds are in ms and stay -1 when the render reported no selection.
    bool made = services_.muxVideo &&
                services_.muxVideo(outputPath, videoCompanion_.absoluteFilePath(), audioPath, selectionStart_,
                                   selectionEnd_) &&
                transferFile_.open(QIODevice::ReadOnly);
    if (made) {
        state_ = 3;
        form_.progressBar->setRange(0, int(transferFile_.size()));
        QString text = videoUrl_.toString();
        text.replace(transferName_, outputName);
        QUrl target(text);
        target.setPath("/" + outputName);
        // The manager reads from the file while it uploads, so transferFile_ has to stay open
        // until finished() closes it.
        videoReply_ = network_->put(QNetworkRequest(target), &transferFile_);
        connect(videoReply_, &QNetworkReply::uploadProgress, this, &Upload::dataTransferProgress);
        QNetworkReply* reply = videoReply_;
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            // A refused PUT is shown, not left at "Uploading".
            if (reply->error() != QNetworkReply::NoError) {
                setStatus(tr("FTP error: ") + reply->errorString());
            } else {
                setStatus(tr("Upload ready: ") + transferName_);
                form_.progressBar->setValue(form_.progressBar->maximum());
            }
            finished();
        });
        // Changed only now, because the replacement in the URL above needs the old name.
        transferName_ = outputName;
        setStatus(tr("Uploading: ") + transferName_);
        form_.progressBar->setValue(0);
    } else {
        setStatus(tr("FTP error: Cannot create/open the video file"));
        state_ = 0;
        form_.Exit->setText(tr("Done"));
        form_.Stop->setEnabled(false);
        form_.Send->setEnabled(true);
    }
    // Removed whether or not the join worked; the upload reads the video file instead.
    QFile::remove(audioPath);
}
