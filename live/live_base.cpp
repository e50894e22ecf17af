/*
 * Links a live panel to liveLib: handlers pass file names, mute and cue to it, and its signals
 * come back as timer commands, level drawing and status text. A poll timer drives the engine and
 * the connection time, while two TimerThread objects tick playback and recording. The chosen play
 * and record files are mirrored in the settings and read back by restorePlayAndRecordFiles, which
 * needs the record folder set first. liveLib may be null, so handlers check it before use. The
 * free functions at the top work out texts, animation frames and font sizes without touching the
 * panel.
 */
#include "live_base.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>

#include <vector>

#include "binding/clivelib.h"
#include "kit/globals.h"
#include "mic_popup.h"
#include "binding/timer_thread.h"

// A missing file wins over any code. Codes 2 and 3 have their own texts; of the rest, those up to
// 5 read as a file error and higher ones as a format: 4 gives "File error 4", 6 gives "Unsupported
// data Format 6".
QString PlayLoadErrorText(int code, bool fileExists) {
    if (!fileExists) return QObject::tr("File not found");
    if (code == 2) return QObject::tr("Unsupported sample-rate.");
    if (code == 3) return QObject::tr("Only 16, 24 or 32-bit files allowed.");
    if (code <= 5) return QObject::tr("File error %1").arg(code);
    return QObject::tr("Unsupported data Format %1").arg(code);
}

// An empty title means that no box is to be shown: NewPlayName tests for it, and a name with none
// of the three extensions ends that way.
PlayLoadBox PlayLoadErrorBox(const QString& filename, int code, bool fileExists) {
    const QString error = PlayLoadErrorText(code, fileExists);
    if (filename.endsWith(".zpl", Qt::CaseInsensitive)) {
        return {QObject::tr("Can not load playlist"),
                fileExists ? QObject::tr("At least one file has %1").arg(error)
                           : QObject::tr("Maybe a referred file doesn't exist?")};
    }
    if (filename.endsWith(".wav", Qt::CaseInsensitive) || filename.endsWith(".bwf", Qt::CaseInsensitive))
        return {QObject::tr("Can not load file"), error};
    return {};
}

// Negative times count as zero. The form grows with the time: 59999 ms gives "00:59", 3661000 ms
// gives "1:01:01" and 90061000 ms gives "1 d 1:01:01".
QString ConnectionClockText(qint64 ms) {
    const unsigned long long t = ms > 0 ? static_cast<unsigned long long>(ms) / 1000 : 0;
    const unsigned long long s = t % 60, m = (t / 60) % 60, h = (t / 3600) % 24, d = t / 86400;
    if (d > 0) return QString::asprintf("%llu d %llu:%02llu:%02llu", d, h, m, s);
    if (t >= 3600) return QString::asprintf("%llu:%02llu:%02llu", t / 3600, m, s);
    return QString::asprintf("%02llu:%02llu", t / 60, s);
}

// Frame 0 stands for no stream; otherwise frames 1 to 6 change every 400 ms and start over after
// 2400 ms. At 2399 ms the frame is 6, at 2500 ms it is 1 again.
int AntennaFrame(int callState, qint64 ms) {
    if (callState < StateStreaming || ms <= 0) return 0;
    return static_cast<int>((ms % 2400) / 400) + 1;
}

// Returns 0 when the font can stay as it is. The ratio is in 1/256 steps: a button 100 wide with a
// text 200 wide gives 128, so 20 px becomes 10, or 12 if that is the floor. A floor at or above
// the current size also gives 0.
int FittedFontPixels(int buttonWidth, int textWidth, int pixelSize, int floorPixels) {
    if (textWidth <= buttonWidth || textWidth <= 0) return 0;
    const int ratio = buttonWidth * 256 / textWidth;
    const int fitted = std::max((pixelSize * ratio) >> 8, floorPixels);
    return fitted < pixelSize ? fitted : 0;
}

namespace {
// What fitButtonFont keeps on a button whose text it elided: the text shown, the whole
// text behind it, the tool tip made of it and the button's own tip before.
const char* const kElidedShown = "zenuElidedShown";
const char* const kElidedFull = "zenuElidedFull";
const char* const kElidedTip = "zenuElidedTip";
const char* const kOwnTip = "zenuOwnTip";
}   // namespace

LiveBase::LiveBase(QWidget* parent) : QWidget(parent) {
    // The panel is the timer's context object, so a step still waiting when the panel goes is
    // dropped and not run on a dead object.
    later = [this](int ms, std::function<void()> step) { QTimer::singleShot(ms, this, std::move(step)); };
    antennaStyles[0] = "QPushButton{image: url(:/DisplayAntenna-Off);}";
    // The popup is a child of the panel's parent, not of the panel; without a parent the
    // destructor has to delete it.
    micPopup = new MicPopup(parent);
    connect(micPopup, &MicPopup::live_mute, this, &LiveBase::on_Mute);
    connect(micPopup, &MicPopup::live_cue, this, &LiveBase::on_Cue);

    playThread = new TimerThread(this);
    recordThread = new TimerThread(this);
    // A direct connection runs the slot in the thread that emits the tick. The thread object
    // itself belongs to the thread that built the panel, so a queued tick would have to wait for
    // that thread's event loop.
    connect(playThread, &TimerThread::timeout, this, &LiveBase::myplayTimer, Qt::DirectConnection);
    if (liveLib) {
        connect(playThread, &QThread::finished, liveLib, &CLiveLib::myplayFileEnd, Qt::QueuedConnection);
        connect(recordThread, &TimerThread::timeout, liveLib, &CLiveLib::myrecordTimer, Qt::DirectConnection);
        // Direct, so the timer command has been carried out by the time the emit returns. The two
        // drawing signals below are queued instead, so their slots run in the panel's own thread
        // whichever thread emits them.
        connect(liveLib, &CLiveLib::StartStopTimer, this, &LiveBase::StartStopTimer, Qt::DirectConnection);
        connect(liveLib, &CLiveLib::DrawLED, this, &LiveBase::DrawLED, Qt::QueuedConnection);
        connect(liveLib, &CLiveLib::UpdateStatusLabel, this, &LiveBase::UpdateStatusLabel,
                Qt::QueuedConnection);
    }
    pollTimer = new QTimer(this);
    connect(pollTimer, &QTimer::timeout, this, &LiveBase::clibTimer);
}

// Ticks call into this object, so both threads must have ended before it goes, hence the waits.
LiveBase::~LiveBase() {
    pollTimer->stop();
    if (!micPopup->parent()) delete micPopup;   // a panel without a main window owns it
    if (liveLib) {
        // Signals are blocked first, so that switching off the microphone and the connection
        // cannot call slots of a panel being destroyed. That also silences StartStopTimer, which
        // is why the threads are stopped by hand. The former blocking state is put back at the
        // end, as liveLib outlives the panel.
        const bool blocked = liveLib->blockSignals(true);
        liveLib->MicOnOff(false);
        liveLib->Connect(false);
        playThread->stop();
        recordThread->stop();
        playThread->wait();
        recordThread->wait();
        liveLib->blockSignals(blocked);
    } else {
        playThread->stop();
        recordThread->stop();
        playThread->wait();
        recordThread->wait();
    }
}

void LiveBase::retranslate() { micPopup->retranslate(); }

// True means go on. Below StateConnected nothing is asked, and at StateConnected only for reason
// 0.
bool LiveBase::confirmDisconnect(int reason) {
    if (!liveLib) return true;
    // Closing the window also asks during a connected SIP call (state 9): the
    // call ends with the window as surely as a stream does.
    const int state = liveLib->callState.load();
    if (state < StateConnected || (state == StateConnected && reason != 0)) return true;
    const bool active = liveLib->live.load() || liveLib->playing.load() || liveLib->serverConnected.load() ||
                        state == StateConnected;
    // Reason 0 asks even with the button guard off. Other reasons ask only with it on, and reason
    // 8 is let through when the station's profile set micOffWithoutGuard.
    const bool guarded = reason == 0 || (buttonGuard && !(micOffWithoutGuard && reason == 8));
    if (!active || !guarded) return true;
    if (askDisconnect) return askDisconnect();
    QMessageBox box(QMessageBox::Question, tr("Button Guard"),
                    tr("This will stop the Live Stream.\n\nDisconnect ?"));
    QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::AcceptRole);
    box.addButton(tr("No"), QMessageBox::RejectRole);
    prepareMessageBox(&box);
    box.exec();
    // Closing the box without choosing Yes counts as No, and the stream goes on.
    return box.clickedButton() == yes;
}

void LiveBase::relayout(QSize) {}

void LiveBase::fitButtonFont(QAbstractButton* button) {
    // Off screen a button has no room to fit to yet: showing the panel fits it.
    if (!button || button->text().isEmpty() || !button->isVisible()) return;
    // A text elided here is fitted again from the whole one it stands for.
    QString text = button->text();
    if (button->property(kElidedShown).toString() == text) text = button->property(kElidedFull).toString();
    // An earlier fit left its size in the style sheet; without clearing it the measurement would
    // start from the shrunken font and the text could never grow back.
    if (!button->styleSheet().isEmpty()) button->setStyleSheet(QString());
    QFont font = button->font();
    const int w = QFontMetrics(font).horizontalAdvance(text);
    int size = font.pixelSize();
    // A font set in points reports a pixel size of -1, so the size really used is asked for.
    if (size <= 0) size = QFontInfo(font).pixelSize();
    QString whole = text;
    // A doubled ampersand is drawn as one, so the width is measured on the text as it is seen.
    whole.replace(QLatin1String("&&"), QLatin1String("&"));
    QRect room = button->rect();
    if (qobject_cast<QPushButton*>(button)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = text;
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    }
    // Never smaller than the panel's own text: below that a name cannot be read.
    const int normal = std::min(size, QFontInfo(this->font()).pixelSize());
    int fitted = FittedFontPixels(button->width(), w, size, normal);
    if (fitted > 0) {
        // Glyphs do not shrink in proportion: a pixel less while the text is still too wide.
        font.setPixelSize(fitted);
        while (fitted > normal && QFontMetrics(font).horizontalAdvance(whole) > room.width())
            font.setPixelSize(--fitted);
        button->setStyleSheet(QString("QPushButton{font: normal %1px; } ").arg(fitted));
    }
    const QFontMetrics metrics(font);
    QString shown = text;
    // What still does not fit is cut with an ellipsis. The ampersands are doubled again, or the
    // button would take them for shortcut marks.
    if (metrics.horizontalAdvance(whole) > room.width())
        shown = metrics.elidedText(whole, Qt::ElideRight, room.width()).replace('&', QLatin1String("&&"));
    const bool elided = shown != text;
    const bool wasElided = button->property(kElidedShown).isValid();
    // The button's own tip comes back once its whole text is shown again, unless it was
    // given another one meanwhile.
    if (elided && !wasElided) button->setProperty(kOwnTip, button->toolTip());
    if (!elided && wasElided && button->toolTip() == button->property(kElidedTip).toString())
        button->setToolTip(button->property(kOwnTip).toString());
    // An invalid QVariant removes the property, which is how the next fit sees that the text is
    // whole. The old tip is compared above, before these lines replace it.
    button->setProperty(kElidedShown, elided ? QVariant(shown) : QVariant());
    button->setProperty(kElidedFull, elided ? QVariant(text) : QVariant());
    button->setProperty(kElidedTip, elided ? QVariant(whole) : QVariant());
    if (elided) button->setToolTip(whole);
    if (button->text() != shown) button->setText(shown);
}

void LiveBase::startStopClock(bool on) {
    if (on) {
        // Deleting the old timer first makes a second start harmless, and showing the time at once
        // spares the wait for the first tick.
        delete clockTimer;
        clockTimer = new QTimer(this);
        connect(clockTimer, &QTimer::timeout, this, &LiveBase::showTime);
        clockTimer->start(200);
        showTime();
    } else {
        delete clockTimer;
        clockTimer = nullptr;
    }
}

void LiveBase::reloadTheme(int) {}

void LiveBase::setButtonText(QAbstractButton* button, QString text) {
    if (!button || text.isEmpty()) return;
    // Done before fitting, since fitButtonFont expects a button text in which a literal ampersand
    // is doubled.
    text.replace("&", "&&");
    button->setText(text);
    fitButtonFont(button);
}

void LiveBase::PlayFileClicked() {
    if ((activity & ActivityPlaying) || !liveLib) return;
    const QString path = liveLib->playFilePath;
    const int slash = path.lastIndexOf('/');
    // Starts in the folder of the current play file, "/a" for "/a/b.wav", or in the record folder
    // when the path has no slash.
    const QString folder = slash >= 0 ? path.left(slash) : recordFolder + "/";
    QFileDialog dialog(
        nullptr, tr("Open file for playing"), folder,
        tr("All supported files (*.wav *.bwf *.zpl);;Audio files (*.wav *.bwf);;Playlist (*.zpl)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!path.isEmpty()) dialog.selectFile(path);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        NewPlayName(dialog.selectedFiles().first());
}

void LiveBase::RecordFileClicked() {
    if ((activity & ActivityRecording) || !liveLib) return;
    // The answer comes back through the callback, which hands the name and the format to
    // NewRecordName.
    emit ChooseName(
        this, [this](const QString& name, const QString& format) { NewRecordName(name, format); },
        tr("Choose file to record to..."), tr("Project Name"),
        tr("Construct a name for your new recordings:"), liveLib->recordBaseName, liveLib->recordPattern);
}

// Loads a play file, or with an empty name leaves the choice to liveLib, as NewRecordName does.
// Success and failure both bring the label, the stored path and the upload file into line before
// the common redraw.
void LiveBase::NewPlayName(QString filename) {
    if (!liveLib) return;
    const int r = liveLib->LoadPlayFile(filename);
    if (r != 0) {
        // Copied before playFilePath is cleared below, since the box and the editor still need the
        // name.
        const QString named = filename.isEmpty() ? liveLib->playFilePath : filename;
        const PlayLoadBox text = PlayLoadErrorBox(named, r, QFileInfo::exists(named));
        if (!text.title.isEmpty()) {
            QMessageBox box(QMessageBox::Critical, text.title, text.text);
            prepareMessageBox(&box);
            box.exec();
        }
        // A playlist whose rows read but do not all play or exist still goes to the
        // editor, where the bad row can be taken out.
        std::vector<PlaylistEntry> rows;
        const bool mendable = named.endsWith(".zpl", Qt::CaseInsensitive) && liveLib->media.readPlaylist &&
                              liveLib->media.readPlaylist(named, true, rows) > 0;
        emit liveLib->NewPlayFileEditor(mendable ? named : QString("nonextistentfile.wav"), 0);
        liveLib->playFilePath.clear();
        liveLib->ClearPlaylist();
        setPlayLabel(tr("Play from... press me"));
        if (appSettings) appSettings->setValue("Files/Play", QString());
        emit UpdateUploadFile(QString());
    } else {
        setPlayLabel(liveLib->GetPlayName());
        if (appSettings) appSettings->setValue("Files/Play", liveLib->playFilePath);
        emit UpdateUploadFile(liveLib->playFilePath);
    }
    emit ActivateMainWindow();
    redrawPlay();
    updateDisplay();
}

// With cueAsMute the button mutes the microphone, otherwise it switches cue. The popup and the
// button are then refreshed from liveLib, so both show the same state.
void LiveBase::CueButtonToggled(bool checked) {
    if (!liveLib) return;
    if (cueAsMute) {
        liveLib->micMuted = checked;
        applySendGain();
    } else {
        liveLib->SetCueOn(checked);
    }
    micPopup->syncFromLiveLib();
    updateCueButton();
}

void LiveBase::CallWithoutVideo() { setStatusText(tr("No camera: the call goes on without video")); }

void LiveBase::ShowCameraProblem(QString text) { setStatusText(text); }

void LiveBase::NewProfile(StationProfile* profile, int) {
    if (!profile) return;
    micOffWithoutGuard = profile->compatMode == 3;
    alwaysConnected = profile->protocol == 37;
    // The profile's texts are fixed-size arrays; qstrnlen stops at the array's end, so a text that
    // fills it without a closing zero is not read past.
    stationName = QString::fromUtf8(profile->name, int(qstrnlen(profile->name, sizeof profile->name)));
    setStatusText(stationName);
    accessSeed = QString::fromUtf8(profile->secureSeed,
                                   int(qstrnlen(profile->secureSeed, sizeof profile->secureSeed)));
    streamIcon = QString::fromUtf8(profile->streamIcon,
                                   int(qstrnlen(profile->streamIcon, sizeof profile->streamIcon)));
    // Asked last, so that a listener reading the panel's name, seed or icon finds those of the new
    // station. A station without a seed is not checked.
    if (!accessSeed.isEmpty()) emit CheckStationPinCode(stationName, accessSeed, streamIcon);
}

void LiveBase::RecordFileIncremented(int i) {
    if (!liveLib) return;
    setRecordLabel(liveLib->GetRecordName());
    if (appSettings) appSettings->setValue("Files/RecordNr", i);
    const QString play = liveLib->GetPlayName();
    // An empty play name leaves the play label and the stored path as they are.
    if (!play.isEmpty()) {
        setPlayLabel(play);
        redrawPlay();
        if (appSettings) appSettings->setValue("Files/Play", liveLib->playFilePath);
    }
}

void LiveBase::clibTimer() {
    if (liveLib) liveLib->PollEngine();
    redrawConnectionTime();
}

// Nothing is reopened when name, folder and pattern are unchanged. If the recorder cannot be
// opened, the label, the pattern and the settings keep their old values.
void LiveBase::NewRecordName(QString name, QString format) {
    if (!liveLib || name.isEmpty()) return;
    if (name == liveLib->recordBaseName && recordFolder == liveLib->recordFolder && format == recordPattern)
        return;
    if (liveLib->OpenRecorder(recordFolder, name, -1, format) != 0) return;
    setRecordLabel(liveLib->GetRecordName());
    recordPattern = format;
    if (appSettings) {
        appSettings->setValue("Files/RecordFormat", format);
        appSettings->setValue("Files/Record", name);
        // The recorder was opened with -1, not a definite number, so the number to store is read
        // back from liveLib.
        appSettings->setValue("Files/RecordNr", liveLib->recordNumber);
    }
    NewPlayName(QString());
}

void LiveBase::PlayListFileNrUpdated(int) {
    if (!liveLib) return;
    setPlayLabel(liveLib->GetPlayName());
    if (appSettings) appSettings->setValue("Files/Play", liveLib->playFilePath);
    redrawPlay();
    emit UpdateUploadFile(liveLib->playFilePath);
}

void LiveBase::setRecordFolder(QString folder) {
    if (folder == recordFolder) return;
    const QString previous = recordFolder;
    recordFolder = folder;
    if (!QDir(folder).exists()) QDir().mkpath(folder);
    // The first folder set is only kept and created, as no recorder is open to move yet;
    // restorePlayAndRecordFiles opens one. A later change reopens the recorder in the new folder.
    if (!liveLib || liveLib->recordBaseName.isEmpty() || previous.isEmpty()) return;
    const QString base =
        appSettings ? appSettings->value("Files/Record", "Recording").toString() : "Recording";
    if (liveLib->OpenRecorder(folder, base, -1, recordPattern) == 0) {
        setRecordLabel(liveLib->GetRecordName());
        if (appSettings) appSettings->setValue("Files/RecordNr", liveLib->recordNumber);
    }
}

void LiveBase::restorePlayAndRecordFiles() {
    if (recordFolder.isEmpty() || !liveLib || !appSettings) return;
    const QString p = appSettings->value("Files/Play", QString()).toString();
    // The saved number is used only if the stored play file loads again. With no play file, or one
    // that is gone or unreadable, -1 is passed to OpenRecorder.
    int n = appSettings->value("Files/RecordNr", -1).toInt();
    if (!p.isEmpty()) {
        if (QFileInfo::exists(p) && liveLib->LoadPlayFile(p) == 0) {
            setPlayLabel(liveLib->GetPlayName());
        } else {
            setPlayLabel(tr("Play from... press me"));
            liveLib->LoadPlayFile(QString());
            appSettings->setValue("Files/Play", QString());
            emit UpdateUploadFile(QString());
            n = -1;
        }
        redrawPlay();
    } else {
        n = -1;
    }
    QString b = appSettings->value("Files/Record", "Recording").toString();
    // The default given to value() covers only a missing key; a key stored with an empty text
    // needs this second check, and so does the pattern below.
    if (b.isEmpty()) b = "Recording";
    recordPattern = appSettings->value("Files/RecordFormat", recordPattern).toString();
    if (recordPattern.isEmpty()) recordPattern = "%b_%n";
    if (liveLib->OpenRecorder(recordFolder, b, n, recordPattern) == 0) {
        setRecordLabel(liveLib->GetRecordName());
        storeChanged(*appSettings, "Files/RecordNr", liveLib->recordNumber);
        redrawRecord();
    }
}

// The arrangement follows the panel's own shape: a window of fixed size does not turn
// with the screen, and one that fills the screen is resized, which lays it out anyway.
void LiveBase::availableGeometryChanged(const QRect&) { relayout(size()); }

void LiveBase::updateWithJSON(QJsonObject obj) {
    // A value that is not a string reads as empty, which NewRecordName ignores.
    if (obj.contains("opt_rec_name")) NewRecordName(obj.value("opt_rec_name").toString(), recordPattern);
}

// A positive n starts or restarts polling at that interval, after telling liveLib of it; zero or
// less stops the polling.
void LiveBase::StartStopLibTimer(int n) {
    if (n > 0) {
        if (liveLib) liveLib->SetPollInterval(n);
        pollTimer->start(n);
    } else {
        pollTimer->stop();
    }
    redrawConnectionTime();
}

void LiveBase::StartStopTimer(int type, int ms) {
    switch (type) {
    case RecordTimerStart: recordThread->start(ms); break;
    case RecordTimerStop: recordThread->stop(); break;
    case PlayTimerStart: playThread->start(ms); break;
    case PlayTimerStop: playThread->stop(); break;
    default: break;
    }
}

void LiveBase::myplayTimer() {
    // The generation guards a play started while this tick found the end.
    const unsigned generation = playThread->generation();
    // A false result ends the playback ticks. It goes through stopFromTick with the generation
    // read above, because this slot runs inside a tick of that very thread.
    if (liveLib && !liveLib->myplayTimer()) playThread->stopFromTick(generation);
}

void LiveBase::on_Mute(bool mute) {
    if (!liveLib) return;
    // Set before applySendGain, which reads it to choose the gain.
    liveLib->micMuted = mute;
    applySendGain();
    micPopup->syncFromLiveLib();
    updateCueButton();
}

void LiveBase::on_Cue(bool cue) {
    if (!liveLib) return;
    liveLib->SetCueOn(cue);
    micPopup->syncFromLiveLib();
    updateCueButton();
}

void LiveBase::on_micContextMenu(QPoint) {
    if (micPopup->isVisible()) return;
    micPopup->show();
    micPopup->raise();
}

void LiveBase::on_About_clicked() { emit SwitchToABout(); }

void LiveBase::applicationStateChanged(Qt::ApplicationState) {}

void LiveBase::resizeEvent(QResizeEvent* event) {
    // The layout gets the new size as a rectangle at the origin, so positions count from the
    // panel's own corner and not from its place in the parent.
    newsize(QRect(QPoint(0, 0), event->size()));
    if (micPopup->isVisible()) micPopup->close();
    QWidget::resizeEvent(event);
}

// Muting sends -100 instead of the level and leaves micLevelDb alone, so unmuting restores the
// former level. Without an engine slot nothing is sent, but micMuted keeps the choice.
void LiveBase::applySendGain() {
    if (!liveLib || !liveLib->engineSlot) return;
    const double g = liveLib->micMuted ? -100.0 : liveLib->micLevelDb;
    liveLib->api.setSendGain(&liveLib->engineSlot, g, g);
}

// Works like applySendGain: headphoneOff replaces the level by -100 for the engine only, and the
// set level stays for when it is switched on again.
void LiveBase::applyHeadphoneGain() {
    if (!liveLib || !liveLib->engineSlot) return;
    const double g = liveLib->headphoneOff ? -100.0 : liveLib->headphoneLevelDb;
    liveLib->api.setHeadphoneGain(&liveLib->engineSlot, g, g);
}
