/*
 * Lets the user choose the audio driver type, devices and channel routing, and hands the choice to
 * the lib through NewAudioIO(). The constructor loads the stored settings and starts audio with
 * them; the form is built at the first show. Each show takes a snapshot for Cancel, then a timer
 * leads to an asynchronous listing, and fillDevices() rebuilds the lists from its answer.
 * Selections pass through deviceChoice() to testAll(), which settles the panels, OK and the cue
 * box. OK and the cue test read the widgets back through applySelection(), which saves and reopens
 * audio.
 */
#include "binding/dialogs/chooseaudioio.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <QUrl>

#include <string>

#include "binding/clivelib.h"
#include "binding/devices/jack/jack_host.h"
#include "binding/devices/layer_hooks.h"
#include "binding/devices/pulse_notify.h"
#include "binding/dialogs/dialog_services.h"
#include "ui_chooseaudioio.h"

namespace {

// The item type of the line an empty device list shows instead of devices.
constexpr int kNoDevice = QTreeWidgetItem::UserType + 1;

// A refresh runs handlers synchronously and a message box inside it runs a nested
// event loop in which the refresh timer can fire again.
bool refreshRunning = false;

QMessageBox* notificationBox = nullptr;   // made at first use, kept for the run

// The shared and exclusive entries of the driver combo are both offered on the strength of this
// one hook.
bool SharedLayerOffered() { return bool(LayerHooks().listShared); }

QStringList AsioDrivers() {
    QStringList names;
    for (const std::string& n : zenu_devices::AnsweringJackDrivers({}))
        names.append(QString::fromStdString(n));
    return names;
}

QStringList ChannelNames(const ZenuAudioDevice& record) {
    QStringList names;
    for (const AudioChannel& c : record.channels) names.append(c.name);
    return names;
}

AudioChannel FirstChannel(const ZenuAudioDevice& record) {
    return record.channels.isEmpty() ? AudioChannel{} : record.channels.first();
}

bool ShowsVela(const QString& text) {
    return text.contains("Sorva", Qt::CaseInsensitive) || text.contains("Vela", Qt::CaseInsensitive);
}
bool ShowsTarvo(const QString& text) { return text.contains("TARVO-D", Qt::CaseInsensitive); }

// A missing array reads as size 0 and gives an empty list, which the constructor takes as "keep
// the default channels". endArray() is needed even then, or later keys would be read below this
// one.
QList<AudioChannel> ReadChannelArray(QSettings& s, const QString& key) {
    QList<AudioChannel> list;
    const int n = s.beginReadArray(key);
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        list.append(AudioChannel{s.value("Chn", 0).toInt(), s.value("Name").toString()});
    }
    s.endArray();
    return list;
}

void WriteChannelArray(QSettings& s, const QString& key, const QList<AudioChannel>& channels) {
    // Cleared first, because writing a shorter array does not remove the old tail: after eight
    // channels, a save of two would leave entries 3 to 8 in the settings.
    s.remove(key);
    s.beginWriteArray(key, channels.size());
    for (int i = 0; i < channels.size(); ++i) {
        s.setArrayIndex(i);
        s.setValue("Chn", channels[i].index);
        s.setValue("Name", channels[i].name);
    }
    s.endArray();
}

// The older layout of the JACK ("ASIO") channels: one or two channels by mode.
bool ReadLegacyChannels(QSettings& s, const QString& prefix, ZenuAudioDevice* device, int* mode) {
    if (!s.contains(prefix + "Chn1")) return false;
    device->channels.clear();
    device->channels.append(
        AudioChannel{s.value(prefix + "Chn1", 0).toInt(), s.value(prefix + "Chn1Name").toString()});
    // The mode becomes an index into ModeTexts(). A stored 2 turns into 0 (Mono) and a higher one
    // into 1 (Stereo), both with the single channel Chn1; a stored 0 or 1 takes Chn2 as well and
    // becomes Stereo.
    if (*mode >= 2) {
        *mode = *mode == 2 ? 0 : 1;
    } else {
        device->channels.append(
            AudioChannel{s.value(prefix + "Chn2", 0).toInt(), s.value(prefix + "Chn2Name").toString()});
        *mode = 1;
    }
    return true;
}

void RemoveLegacyKeys(QSettings& s, const QString& prefix) {
    for (const char* k : {"Chn1", "Chn1Name", "Chn2", "Chn2Name"}) s.remove(prefix + k);
}

// A list entry shows the device's description and keeps its name, the identity
// the choice stores and the notifications carry.
QTreeWidgetItem* NewDeviceItem(QTreeWidget* list, const QString& name, const QString& shown, int type) {
    // The item type carries the device's index in the list it was filled from. Sorting moves rows
    // but leaves the type, so the index still finds the right record afterwards.
    auto* item = new QTreeWidgetItem(list, QStringList{shown.isEmpty() ? name : shown}, type);
    item->setData(0, Qt::UserRole, name);
    if (!shown.isEmpty() && shown != name) item->setToolTip(0, name);
    return item;
}

QString ItemName(const QTreeWidgetItem* item) {
    const QVariant name = item->data(0, Qt::UserRole);
    // Falls back to the visible text for a line made without a stored name, such as the one shown
    // when no sound card is found.
    return name.isValid() ? name.toString() : item->text(0);
}

int CurrentIndex(QTreeWidget* list) {
    QTreeWidgetItem* item = list->currentItem();
    // The result can lie past the end of the records as well, since the "no device" line has a
    // type above UserType; callers check both bounds.
    return item ? item->type() : -1;
}

}   // namespace

QStringList chooseaudioio::ModeTexts() {
    return {"Mono", "Stereo", "5.1", "7.1", "4-Channel", "6-Channel", "8-Channel"};
}

QStringList chooseaudioio::StreamChannelLabels(const QString& modeText) {
    // Compared with the untranslated texts of ModeTexts(), which fill the mode combos. The number
    // of labels is the number of matrix columns: "4-Channel" gives "1" to "4", and a text not
    // handled here, "Stereo" among them, gives Left and Right.
    if (modeText == "Mono") return {tr("Mono")};
    if (modeText == "5.1") return {tr("L"), tr("R"), tr("C"), tr("LFE"), tr("SL"), tr("SR")};
    if (modeText == "7.1")
        return {tr("L"), tr("R"), tr("C"), tr("LFE"), tr("SLs"), tr("SRs"), tr("SLr"), tr("SRr")};
    int count = 0;
    if (modeText == "4-Channel") count = 4;
    if (modeText == "6-Channel") count = 6;
    if (modeText == "8-Channel") count = 8;
    if (count == 0) return {tr("Left"), tr("Right")};
    QStringList labels;
    for (int i = 1; i <= count; ++i) labels.append(tr("%1").arg(i));
    return labels;
}

// Splits each device into one record per channel, so that a matrix row is also an index into the
// records: a device with eight channels gives eight records, each with the device's name and one
// channel. A device without channels gives none.
QList<ZenuAudioDevice> chooseaudioio::ChannelRecords(const QList<ZenuAudioDevice>& devices) {
    QList<ZenuAudioDevice> records;
    for (const ZenuAudioDevice& d : devices) {
        for (const AudioChannel& c : d.channels) {
            ZenuAudioDevice r = d;
            r.channels = {c};
            records.append(r);
        }
    }
    return records;
}

chooseaudioio::chooseaudioio(LiveCue& cue, QWidget* parent) : QDialog(parent), cue_(cue) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    selectedIcon = QIcon("theme:Selected");
    QPixmap blank(24, 24);
    blank.fill(QColor(0, 0, 0, 0));
    blankIcon = QIcon(blank);
    inputDevice = ZenuAudioDevice::Default();
    outputDevice = ZenuAudioDevice::Default();
    audioInterface = kInterfaceOff;
    formBuilt = multiChannel = asioMode = false;
    devicesDirty = true;

    refreshTimer = new QTimer(this);
    // Single shot and restarted by each request, so a burst of device changes ends in one listing,
    // half a second after the last of them.
    refreshTimer->setSingleShot(true);
    connect(refreshTimer, &QTimer::timeout, this, &chooseaudioio::updatedevices);
    lister = new DeviceLister({}, this);
    connect(lister, &DeviceLister::Listed, this, &chooseaudioio::fillDevices);
    // Has no parent and is deleted in the destructor. Its signals are emitted in PulseAudio's loop
    // thread and arrive here queued, so the slots run in the GUI thread.
    notifications = new AudioDeviceNotifications();
    connect(notifications, &AudioDeviceNotifications::DeviceChanged, this, &chooseaudioio::DeviceChanged);
    connect(notifications, &AudioDeviceNotifications::DefaultDeviceChanged, this,
            &chooseaudioio::DefaultDeviceChanged);

    QSettings s;
    monoInput = s.value("Audio/MonoInput", 0).toInt();
    monoOutput = s.value("Audio/MonoOutput", 0).toInt();
    // The older key serves as the default for the newer one, so a setup saved before
    // "Audio/Interface" existed is still found.
    audioInterface = s.value("Audio/ASIODriver", kInterfaceOff).toString();
    audioInterface = s.value("Audio/Interface", audioInterface).toString();
    // Three kinds of driver: off, Qt and NDI use the single device lists and set no flag; a Wasapi
    // text uses the channel matrices; whatever remains is taken as the name of a JACK driver and
    // is replaced by the common JACK text further down.
    if (audioInterface == kInterfaceOff || audioInterface == kInterfaceQt || audioInterface.contains("NDI")) {
    } else if (audioInterface.contains("Wasapi")) {
        multiChannel = true;
    } else {
        multiChannel = asioMode = true;
    }
    const QString input = s.value("Audio/Input", inputDevice.name).toString();
    // A stored name containing "Primary" is passed over and the default device's name stays.
    if (!input.contains("Primary")) inputDevice.name = input;
    const QString output = s.value("Audio/Output", outputDevice.name).toString();
    if (!output.contains("Primary")) outputDevice.name = output;
    inputsMode = s.value("Audio/UseInputsMode", 0).toInt();
    outputsMode = s.value("Audio/UseOutputsMode", 0).toInt();
    bool legacyIn = false, legacyOut = false;
    if (asioMode) {
        // Read before the channel arrays, and it wins over them: where an old key is found the
        // array is not looked at. saveSettings() therefore removes the old keys once it has
        // written the arrays.
        legacyIn = ReadLegacyChannels(s, "Audio/Input", &inputDevice, &inputsMode);
        legacyOut = ReadLegacyChannels(s, "Audio/Output", &outputDevice, &outputsMode);
        audioInterface = kInterfaceAsio;
    }
    if (multiChannel) {
        if (!legacyIn) {
            const QList<AudioChannel> list = ReadChannelArray(s, "Audio/InputMChns");
            if (!list.isEmpty()) inputDevice.channels = list;
        }
        if (!legacyOut) {
            const QList<AudioChannel> list = ReadChannelArray(s, "Audio/OutputMChns");
            if (!list.isEmpty()) outputDevice.channels = list;
        }
    }
    // The sign holds the radio button and the size holds the number: -10 means default latency
    // with 10 shown in the field, 10 means a custom latency of 10.
    wasapiLatency = s.value("Audio/WasapiLatency", -10).toInt();
    if (liveLib)
        liveLib->NewAudioIO(audioInterface, inputDevice, outputDevice, monoInput, monoOutput, wasapiLatency);
}

chooseaudioio::~chooseaudioio() {
    // Goes first: its destructor joins the PulseAudio thread, so no further signal is emitted
    // while the rest of the dialog is taken apart.
    delete notifications;
    delete form;
}

void chooseaudioio::retranslate() {
    if (formBuilt) form->retranslateUi(this);
    // The driver entries and several labels are set in showProcedure(), where retranslateUi() does
    // not reach them, so a visible dialog runs it again.
    if (isVisible()) showProcedure();
}

void chooseaudioio::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    showProcedure();
}

void chooseaudioio::showProcedure() {
    selectedIcon = QIcon("theme:Selected");
    // Taken before anything below alters the choice. An interface that is off is switched to Qt
    // for display further down, and Cancel still returns to off.
    snapshot = Snapshot{audioInterface, inputDevice,   outputDevice, monoInput,
                        monoOutput,     wasapiLatency, inputsMode,   outputsMode};
    if (audioInterface == kInterfaceQt && liveLib) {
        liveLib->NegotiateDeviceFormats();   // the stored names as the devices resolve them
        inputDevice = liveLib->inputDevice;
        outputDevice = liveLib->outputDevice;
    }
    if (!formBuilt) {
        // Built at the first show; until then formBuilt is false, and the slots that a timer or an
        // answer can reach return early on it.
        form = new Ui::chooseaudioio;
        form->setupUi(this);
        form->checkCue->setIcon(QIcon("theme:CueOn"));
        form->checkCue->setIconSize(QSize(60, 40));
        connect(form->InputMatrix, &matrixSelection::newSelectionAccepted, this, &chooseaudioio::testAll);
        connect(form->OutputMatrix, &matrixSelection::newSelectionAccepted, this, &chooseaudioio::testAll);
        form->label_input_fs->hide();
        form->label_output_fs->hide();
        if (wasapiLatency >= 1) form->radioButtonCustom->setChecked(true);
        else form->radioButtonDefault->setChecked(true);
        form->valueLatency->setText(QString::number(wasapiLatency < 0 ? -wasapiLatency : wasapiLatency));
        // Never placed: over the main window, the lists taller on a larger screen.
        const QRect first =
            FirstPlace(this, QRect(QPoint(0, 20), QPoint(800, 600)).size(), QSizeF(0.6, 0.75));
        geometry = QSettings().value("Geometry/ChooseAudioIO", first).toRect();
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
                 form->radioButtonDefault, form->radioButtonCustom, form->mono, form->left, form->right,
                 form->mix, form->left_out, form->right_out, form->both_out})
            connect(b, &QAbstractButton::clicked, this, &chooseaudioio::on_RadioButtonToggled);
        // A pane whose lists are hidden must not spread a mono frame's label from its buttons.
        form->inputPaneLayout->setAlignment(form->MonoInputframe, Qt::AlignTop);
        form->outputPaneLayout->setAlignment(form->MonoOutputframe, Qt::AlignTop);
        formBuilt = true;
    }
    restoreGeometryOnScreen(this, geometry);
    // Emptied and filled again at each show, as the driver types on offer may have changed.
    // Clearing reports an empty text, which on_asio_currentIndexChanged() ignores.
    form->asio->setEnabled(false);
    form->asio->clear();
    for (QComboBox* combo : {form->UseInputsModes, form->UseOutputsModes}) {
        combo->setEnabled(false);
        combo->clear();
        combo->addItems(ModeTexts());
        combo->setEnabled(true);
    }
    form->UseInputsModes->setCurrentIndex(inputsMode);
    form->UseOutputsModes->setCurrentIndex(outputsMode);
    form->label_asio->setText(tr("Audio driver type"));
    form->asio->addItem(InterfaceDisplayText(kInterfaceQt), QString(kInterfaceQt));
    // With audio off there is no entry to select, so the dialog proposes Qt; this takes effect
    // once the selection is applied.
    if (audioInterface == kInterfaceOff) audioInterface = kInterfaceQt;
    if (SharedLayerOffered()) {
        form->asio->addItem(InterfaceDisplayText(kInterfaceShared), QString(kInterfaceShared));
        form->asio->addItem(InterfaceDisplayText(kInterfaceExclusive), QString(kInterfaceExclusive));
    }
    // JACK needs both a driver that answers now and a layer that can list its devices.
    if (!AsioDrivers().isEmpty() && LayerHooks().listJack)
        form->asio->addItem(InterfaceDisplayText(kInterfaceAsio), QString(kInterfaceAsio));
    // The numbers for the input are 0 mono, 1 left, 2 right and 3 mix, for the output 0 both, 1
    // left and 2 right. applySelection() maps the buttons back the same way, so the two places
    // must change together.
    if (monoInput == 3) form->mix->setChecked(true);
    else if (monoInput == 2) form->right->setChecked(true);
    else if (monoInput == 1) form->left->setChecked(true);
    else form->mono->setChecked(true);
    if (monoOutput == 0) form->both_out->setChecked(true);
    else if (monoOutput == 1) form->left_out->setChecked(true);
    else form->right_out->setChecked(true);
    form->asioframe->setVisible(form->asio->count() >= 2);
    // findData() gives -1 for a stored driver type that is not on offer today, and the combo then
    // shows no entry.
    form->asio->setCurrentIndex(form->asio->findData(audioInterface));
    form->asio->setEnabled(true);
    // Which of these apply depends on the device, so they stay hidden until fillDevices() and
    // deviceChoice() have an answer to go by.
    for (QWidget* w :
         std::initializer_list<QWidget*>{form->frameWasapiLatency, form->asiocontrolpanel, form->asiodevices,
                                         form->UseInputsModes, form->UseOutputsModes, form->InputMatrix,
                                         form->OutputMatrix, form->vela_frame, form->tarvo_frame})
        w->hide();
    form->AudioInput->setVisible(!multiChannel);
    form->AudioOutput->setVisible(!multiChannel);
    form->inputdevices->setVisible(multiChannel);
    form->outputdevices->setVisible(multiChannel);
    // The window appears at once and the lists fill later, so a slow server does not hold up its
    // opening.
    refreshTimer->start(500);
}

void chooseaudioio::hideEvent(QHideEvent* event) {
    geometry = this->QWidget::geometry();
    QSettings().setValue("Geometry/ChooseAudioIO", geometry);
    // Unticking runs on_checkCue_toggled(), which ends the cue test; otherwise it would go on
    // behind a hidden dialog.
    if (formBuilt) form->checkCue->setChecked(false);
    QDialog::hideEvent(event);
}

void chooseaudioio::closeEvent(QCloseEvent* event) {
    // A spontaneous close comes from the window system, as when the user clicks the close button,
    // and counts as Cancel. The event is ignored because hideme asks the owner to hide the dialog;
    // a close() from the program goes the usual way.
    if (!event->spontaneous()) {
        QDialog::closeEvent(event);
        return;
    }
    restoreSnapshot();
    event->ignore();
}

void chooseaudioio::restoreSnapshot() {
    audioInterface = snapshot.audioInterface;
    inputDevice = snapshot.inputDevice;
    outputDevice = snapshot.outputDevice;
    monoInput = snapshot.monoInput;
    monoOutput = snapshot.monoOutput;
    wasapiLatency = snapshot.wasapiLatency;
    inputsMode = snapshot.inputsMode;
    outputsMode = snapshot.outputsMode;
    // Saved and reopened even if OK was not pressed: a cue test has already stored and applied the
    // trial choice, and this takes it back.
    saveSettings();
    if (liveLib)
        liveLib->NewAudioIO(audioInterface, inputDevice, outputDevice, monoInput, monoOutput, wasapiLatency);
    emit hideme();
}

void chooseaudioio::on_OK_clicked() {
    applySelection();
    emit hideme();
}

void chooseaudioio::on_Cancel_clicked() { restoreSnapshot(); }

void chooseaudioio::applySelection() {
    audioInterface = form->asio->currentData().toString();
    monoInput = form->mono->isChecked() ? 0 : form->left->isChecked() ? 1 : form->right->isChecked() ? 2 : 3;
    monoOutput = form->both_out->isChecked() ? 0 : form->left_out->isChecked() ? 1 : 2;
    // With the output matrix in use, the routing is set cell by cell and the mono choice is
    // hidden, so it is reset to "both". isVisibleTo() asks whether the matrix would show with the
    // dialog, whether or not the dialog itself is shown.
    if (multiChannel && form->OutputMatrix->isVisibleTo(this)) monoOutput = 0;
    // Must come before saving and reopening, since it fills inputDevice, outputDevice and the
    // modes that both of these use.
    readDeviceChoice();
    wasapiLatency = form->valueLatency->text().toInt();   // 0 when no number
    // Gives the stored form that the constructor expects: 10 in the field becomes -10 under
    // Default and stays 10 under Custom.
    if (form->radioButtonDefault->isChecked()) wasapiLatency = -wasapiLatency;
    saveSettings();
    if (liveLib)
        liveLib->NewAudioIO(audioInterface, inputDevice, outputDevice, monoInput, monoOutput, wasapiLatency);
}

void chooseaudioio::saveSettings() {
    QSettings s;
    s.setValue("Audio/WasapiLatency", wasapiLatency);
    s.setValue("Audio/Interface", audioInterface);
    s.setValue("Audio/MonoInput", monoInput);
    s.setValue("Audio/MonoOutput", monoOutput);
    s.setValue("Audio/UseInputsMode", inputsMode);
    s.setValue("Audio/UseOutputsMode", outputsMode);
    s.setValue("Audio/Input", inputDevice.name);
    s.setValue("Audio/Output", outputDevice.name);
    // Channel routing exists for the matrix drivers only; with a single device list the stored
    // arrays are left as they were.
    if (multiChannel) {
        WriteChannelArray(s, "Audio/InputMChns", inputDevice.channels);
        RemoveLegacyKeys(s, "Audio/Input");
        WriteChannelArray(s, "Audio/OutputMChns", outputDevice.channels);
        RemoveLegacyKeys(s, "Audio/Output");
    }
}

void chooseaudioio::on_checkCue_toggled(bool checked) {
    if (checked) {
        // The test plays through the devices on screen, so they are saved and opened first,
        // exactly as with OK.
        applySelection();
        if (!cue_.SetMicAndCue(true)) {
            // Unticked with signals blocked, so that this slot is not entered again with false and
            // does not stop a cue that did not start.
            const bool blocked = form->checkCue->blockSignals(true);
            form->checkCue->setChecked(false);
            form->checkCue->blockSignals(blocked);
            return;
        }
        updateOkButton();
        // While the cue runs, neither button can be used: updateOkButton() disables OK because the
        // box is ticked. The box has to be unticked to leave by either of them.
        form->Cancel->setEnabled(false);
    } else {
        cue_.SetMicAndCue(false);
        updateOkButton();
        form->Cancel->setEnabled(true);
    }
}

void chooseaudioio::reapplyCue() {
    // Unticking comes first, because it brings OK back through updateOkButton(). Read before that,
    // OK would still be disabled by the running cue, and the box would be disabled with it.
    if (form->checkCue->isChecked()) form->checkCue->setChecked(false);
    form->checkCue->setEnabled(form->OK->isEnabled());
}

void chooseaudioio::on_valueLatency_editingFinished() { reapplyCue(); }

void chooseaudioio::on_RadioButtonToggled(bool checked) {
    // A click on a radio button leaves it checked, so a change of any of them ends a running cue
    // test.
    if (checked) reapplyCue();
}

void chooseaudioio::DefaultDeviceChanged(QString, QString) {
    // The PulseAudio listing asks the server afresh at every refresh, so there is no
    // enumeration to renew; the lists follow at the next refresh.
}

void chooseaudioio::DeviceChanged(QString id, QString name, int newState) {
    // With the dialog open, a change only renews the lists. The steps below are for a hidden
    // dialog, where the user has to be told that a device in use is gone.
    devicesDirty = true;
    if (isVisible()) {
        refreshTimer->start(500);
        return;
    }
    // Under other drivers, such as JACK, the stored names are not those PulseAudio reports, so the
    // event says nothing about the choice.
    if (!(audioInterface == kInterfaceQt || audioInterface == kInterfaceOff ||
          audioInterface.contains("Wasapi")))
        return;
    if (newState == 1) {
        if (liveLib && liveLib->live.load()) {
            emit liveLib->UpdateCall(QString(), 23);
            // Lets queued calls and repaints through before the GUI thread sleeps for a second
            // between the two updates, while user input is held back.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(1000);
            emit liveLib->UpdateCall(QString(), 22);
        }
        return;
    }
    const QString word = newState == 2   ? tr("disabled")
                         : newState == 4 ? tr("removed")
                         : newState == 8 ? tr("unplugged")
                                         : QString();
    if (!notificationBox) {
        // Made without a parent, as the dialog is hidden whenever this point is reached.
        notificationBox =
            new QMessageBox(QMessageBox::Critical, tr("Error"), QString(), QMessageBox::NoButton, nullptr,
                            Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    }
    QString subject;
    // exec() runs its own event loop, so another change can arrive while the box is open. The text
    // is then rewritten to name both selected devices, and exec() is not entered a second time.
    const bool shown = notificationBox->isVisible();
    // The choices hold the device's id (PulseAudio's name); the text shows what the
    // user knows it by.
    const QString key = id.isEmpty() ? name : id;
    if (name.isEmpty()) name = key;
    if (shown) {
        subject = tr("device");
        name = inputDevice.name + "\n" + outputDevice.name;
    } else if (key == inputDevice.name) {
        subject = tr("input");
    } else if (key == outputDevice.name) {
        subject = tr("output");
    } else {
        return;
    }
    notificationBox->setText(tr("Your currently selected audio %1 is %2:\n%3").arg(subject, word, name));
    prepareMessageBox(notificationBox);
    if (!shown) notificationBox->exec();
}

void chooseaudioio::on_InputMatrix_itemSelectionChanged() {}
void chooseaudioio::on_OutputMatrix_itemSelectionChanged() {}
void chooseaudioio::presetChanged() {}

void chooseaudioio::on_asio_currentIndexChanged(const QString& text) {
    if (text.isEmpty()) return;   // the combo is being emptied
    // The old driver's devices are dropped at once; the new ones are listed when the timer fires,
    // and turning the mouse wheel through several types asks just once.
    form->InputMatrix->clear();
    form->AudioInput->clear();
    form->OutputMatrix->clear();
    form->AudioOutput->clear();
    refreshTimer->start(500);
}

void chooseaudioio::updatedevices() {
    if (!formBuilt || !liveLib) return;
    // Asked off this thread: a server that is slow or stopped leaves the dialog
    // working, and the lists fill when its answer comes.
    listingWanted = lister->Request(form->asio->currentData().toString());
}

// Rebuilds the lists for the driver type the answer was made for. Selecting the stored device in a
// list triggers the selection slots, which fill the channel matrix; testAll() at the end brings
// the buttons in line even if no slot ran.
void chooseaudioio::fillDevices(const DeviceListing& answer) {
    // An older request's answer, or one for a driver type no longer chosen.
    if (!formBuilt || answer.request != listingWanted) return;
    const QString text = form->asio->currentData().toString();
    // The combo can change between request and answer, before the timer has sent a new request, so
    // the number alone does not prove that the answer fits.
    if (answer.interfaceText != text) return;
    if (refreshRunning) {
        // A box of the running fill has its own event loop: this answer is asked again.
        refreshTimer->start(500);
        return;
    }
    refreshRunning = true;
    ++refreshes;
    // Kept beyond this call: deviceChoice() takes the channels of a newly selected device from it
    // without asking the server again.
    listing = answer;
    // Undone just before the end. A return added in between would leave the wait cursor on and
    // refreshRunning set, and no later answer would be filled in.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Every refresh asks the server afresh; there is no cached enumeration to force.
    form->frameWasapiLatency->setVisible(text.contains("Wasapi"));
    form->label_was->setText(IsExclusiveInterface(text) ? tr("ALSA latency") : tr("PulseAudio latency"));
    devicesDirty = false;
    asioMode = text == kInterfaceAsio;
    inputNames.clear();
    outputNames.clear();
    QStringList inputShown, outputShown;
    // Index 0 holds the inputs and 1 the outputs, the same numbers that deviceChoice() takes as
    // its direction.
    for (const ZenuAudioDevice& d : listing.devices[0]) {
        inputNames.append(d.name);
        inputShown.append(d.description);
    }
    for (const ZenuAudioDevice& d : listing.devices[1]) {
        outputNames.append(d.name);
        outputShown.append(d.description);
    }
    if (asioMode) {
        multiChannel = true;
        form->asiodevices->clear();
        QTreeWidgetItem* current = nullptr;
        // The inputs' names alone fill the JACK list, since one server stands for both directions.
        for (int i = 0; i < inputNames.size(); ++i) {
            auto* item = NewDeviceItem(form->asiodevices, inputNames[i], inputShown[i], i);
            if (inputNames[i] == inputDevice.name) current = item;
        }
        if (current) form->asiodevices->setCurrentItem(current);
    } else {
        multiChannel = text.contains("Wasapi");
    }
    form->asiocontrolpanel->setVisible(asioMode);
    form->asiodevices->setVisible(asioMode);
    if (multiChannel) {
        form->AudioInput->hide();
        form->AudioOutput->hide();
        // Hidden under JACK but filled all the same: the choice in the JACK list is copied into
        // these two, and deviceChoice() and readDeviceChoice() read it from there.
        form->inputdevices->setVisible(!asioMode);
        form->outputdevices->setVisible(!asioMode);
        form->InputMatrix->show();
        form->OutputMatrix->show();
    } else {
        form->AudioInput->show();
        form->AudioOutput->show();
        form->AudioInput->setHeaderLabels({tr("Input device")});
        form->AudioOutput->setHeaderLabels({tr("Output device")});
        for (QWidget* w : std::initializer_list<QWidget*>{form->inputdevices, form->outputdevices,
                                                          form->InputMatrix, form->OutputMatrix})
            w->hide();
    }
    // Off during the rebuild; reapplyCue() at the end of testAll() sets it to follow OK.
    form->checkCue->setEnabled(false);
    struct Side {
        int direction;
        QComboBox* modes;
        QTreeWidget* devices;
        matrixSelection* matrix;
        QTreeWidget* single;
        QStringList* names;
        const QStringList* shown;
        QList<ZenuAudioDevice>* records;
        ZenuAudioDevice* device;
    };
    for (const Side& side :
         {Side{0, form->UseInputsModes, form->inputdevices, form->InputMatrix, form->AudioInput, &inputNames,
               &inputShown, &inputRecords, &inputDevice},
          Side{1, form->UseOutputsModes, form->outputdevices, form->OutputMatrix, form->AudioOutput,
               &outputNames, &outputShown, &outputRecords, &outputDevice}}) {
        side.modes->setVisible(multiChannel);
        if (multiChannel) {
            side.devices->clear();
            side.matrix->clear();
            side.matrix->setRowCount(0);
            // The list has just been emptied, so this call finds no selection and hides the modes
            // and the matrix. They come back through the selection slot if the stored device is
            // found again.
            deviceChoice(side.direction);
            QTreeWidgetItem* current = nullptr;
            for (int i = 0; i < side.names->size(); ++i) {
                auto* item = NewDeviceItem(side.devices, side.names->at(i), side.shown->at(i), i);
                if (side.names->at(i) == side.device->name) current = item;
            }
            if (current) side.devices->setCurrentItem(current);
            // No hw: device at all (no sound card): the list says so in a line that
            // cannot be chosen, instead of standing empty.
            if (side.names->isEmpty() && IsExclusiveInterface(text)) {
                auto* none =
                    new QTreeWidgetItem(side.devices, QStringList{tr("No sound card found")}, kNoDevice);
                // Without flags the line cannot be selected, so its text does not end up as the
                // name of the chosen device.
                none->setFlags(Qt::NoItemFlags);
            }
        } else {
            side.single->clear();
            *side.records = listing.devices[side.direction];
            QTreeWidgetItem* current = nullptr;
            for (int i = 0; i < side.records->size(); ++i) {
                auto* item =
                    NewDeviceItem(side.single, side.records->at(i).name, side.records->at(i).description, i);
                // Where several entries share the stored name, the first one gets the mark and the
                // selection.
                const bool chosen = !current && side.records->at(i).name == side.device->name;
                item->setIcon(0, chosen ? selectedIcon : blankIcon);
                if (chosen) current = item;
            }
            if (current) side.single->setCurrentItem(current);
        }
        QTreeWidget* shown = multiChannel ? side.devices : side.single;
        // Sorted by the visible description once all items are in; the lookups go by item type,
        // not by row, and are not disturbed.
        shown->sortItems(0, Qt::AscendingOrder);
        shown->resizeColumnToContents(0);
        if (shown->currentItem()) shown->scrollToItem(shown->currentItem());
    }
    // Under JACK both directions are the one server chosen.
    if (asioMode && form->asiodevices->currentItem()) on_asiodevices_itemSelectionChanged();
    // Runs inside the guarded stretch, as checkSampleRates() may open a box whose event loop
    // delivers the next answer; fillDevices() then postpones that one.
    testAll();
    QApplication::restoreOverrideCursor();
    refreshRunning = false;
}

void chooseaudioio::on_AudioInput_currentItemChanged(QTreeWidgetItem*, QTreeWidgetItem*) { testAll(); }
void chooseaudioio::on_AudioOutput_currentItemChanged(QTreeWidgetItem*, QTreeWidgetItem*) { testAll(); }

void chooseaudioio::on_inputdevices_itemSelectionChanged() { deviceChoice(0); }
void chooseaudioio::on_outputdevices_itemSelectionChanged() { deviceChoice(1); }
void chooseaudioio::on_UseInputsModes_activated(int) { deviceChoice(0); }
void chooseaudioio::on_UseOutputsModes_activated(int) { deviceChoice(1); }

// Follows a new device or channel mode on one side: it splits the device into channel records,
// decides whether the routing is fixed or free, and fills the matrix. Without a selection it hides
// the mode combo and matrix and leaves the records as they are.
void chooseaudioio::deviceChoice(int direction) {
    if (!formBuilt || !liveLib) return;
    const bool in = direction == 0;
    QTreeWidget* list = in ? form->inputdevices : form->outputdevices;
    QComboBox* modes = in ? form->UseInputsModes : form->UseOutputsModes;
    matrixSelection* matrix = in ? form->InputMatrix : form->OutputMatrix;
    QList<ZenuAudioDevice>& records = in ? inputRecords : outputRecords;
    ZenuAudioDevice& device = in ? inputDevice : outputDevice;
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    const bool any = !selected.isEmpty();
    modes->setVisible(any);
    matrix->setVisible(any);
    if (in) {
        form->vela_frame->setVisible(any);
        form->tarvo_frame->setVisible(any);
    }
    if (!any) return;
    const QString name = ItemName(selected.first());
    const QString text = form->asio->currentData().toString();
    // The layers list a named device as one record with all its channels.
    records = ChannelRecords(listing.interfaceText == text ? listing.Named(direction, name)
                                                           : QList<ZenuAudioDevice>{});
    // One row per record in the same order, so the row of a marked cell is the index that
    // readDeviceChoice() uses.
    QStringList rows;
    for (const ZenuAudioDevice& r : records) rows.append(ChannelNames(r).join(", "));
    const int n = records.size();
    // Under JACK one or two channels merely suggest Mono or Stereo, and the combo stays free.
    // Setting the index here does not call deviceChoice() again, as activated is emitted for
    // choices by the user only.
    if (asioMode) {
        if (n == 2) modes->setCurrentIndex(1);
        if (n == 1) modes->setCurrentIndex(0);
        modes->setEnabled(true);
    } else if (n == 2 || n == 1) {
        // Elsewhere one or two channels leave nothing to route. A stereo device gets Stereo with
        // its two channels in order, a mono device Mono with its one, and both combo and matrix
        // are hidden.
        modes->setEnabled(false);
        modes->setCurrentIndex(n == 2 ? 1 : 0);
        device.channels.clear();
        for (const ZenuAudioDevice& r : records) device.channels.append(FirstChannel(r));
        modes->hide();
        matrix->hide();
    } else {
        // A disabled combo means the previous device was a fixed one, so its mode is no choice of
        // the user and Stereo is the starting point. With the combo enabled, the chosen mode
        // carries over to the new device.
        if (!modes->isEnabled()) {
            modes->setCurrentIndex(1);
            modes->setEnabled(true);
        }
        modes->show();
        matrix->show();
    }
    const QStringList labels = StreamChannelLabels(modes->currentText());
    matrix->setColumnCount(labels.size());
    matrix->setHorizontalHeaderLabels(labels);
    // Filled even when hidden, because updateOkButton() counts its marked cells in either case.
    matrix->InitAudioIO(rows, device, direction);
    testAll();
}

void chooseaudioio::on_asiodevices_itemSelectionChanged() {
    // Copies the JACK choice into the hidden device lists by name; each change of selection there
    // runs deviceChoice() for its direction. With nothing selected the name is empty and named
    // entries are deselected.
    const QList<QTreeWidgetItem*> selected = form->asiodevices->selectedItems();
    const QString name = selected.isEmpty() ? QString() : ItemName(selected.first());
    for (QTreeWidget* list : {form->outputdevices, form->inputdevices})
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(ItemName(list->topLevelItem(i)) == name);
}

void chooseaudioio::on_asiocontrolpanel_clicked() {
    if (inputRecords.isEmpty() && outputRecords.isEmpty()) return;
    const QList<QTreeWidgetItem*> selected = form->asiodevices->selectedItems();
    const QString name = selected.isEmpty() ? QString() : ItemName(selected.first());
    const std::string message = zenu_devices::OpenJackControlPanel(name.toLatin1().toStdString());
    // An empty text means there is nothing to tell the user.
    if (message.empty()) return;
    QMessageBox box(QMessageBox::Information, tr("JACK"), QString::fromStdString(message),
                    QMessageBox::NoButton, this);
    prepareMessageBox(&box);
    box.exec();
}

// Brings the dialog in line with the current choice. The order matters: updateOkButton() decides
// OK from the selection, checkSampleRates() can only take it away again, and reapplyCue() copies
// the result to the cue box.
void chooseaudioio::testAll() {
    if (!formBuilt) return;
    if (multiChannel) {
        // Mode 1 is Stereo, where left, right or a mix of two input channels can be picked. The
        // output choice shows when no matrix does the routing.
        form->MonoInputframe->setVisible(form->UseInputsModes->currentIndex() == 1);
        form->MonoOutputframe->setVisible(!form->OutputMatrix->isVisibleTo(this));
    } else {
        form->MonoInputframe->setVisible(form->AudioInput->currentItem() != nullptr);
        form->MonoOutputframe->setVisible(form->AudioOutput->currentItem() != nullptr);
    }
    updateDevicePanels();
    updateOkButton();
    checkSampleRates();
    reapplyCue();
}

void chooseaudioio::updateDevicePanels() {
    form->vela_frame->hide();
    form->tarvo_frame->hide();
    // An input can bring up both control panels, an output just one of them. Both frames are
    // hidden beforehand, so a panel stays only while a selected device calls for it.
    auto both = [this](const QString& t) {
        if (ShowsVela(t)) form->vela_frame->show();
        if (ShowsTarvo(t)) form->tarvo_frame->show();
    };
    auto tarvoOnly = [this](const QString& t) {
        if (ShowsTarvo(t)) form->tarvo_frame->show();
    };
    auto recordText = [](const QList<ZenuAudioDevice>& list, int i) {
        // The channel's name is searched along with the device's, so a text that appears in either
        // is enough.
        return list[i].name + FirstChannel(list[i]).name;
    };
    int i = CurrentIndex(form->AudioInput);
    if (form->AudioInput->isVisibleTo(this) && i >= 0 && i < inputRecords.size())
        both(recordText(inputRecords, i));
    i = CurrentIndex(form->inputdevices);
    if (i >= 0 && i < inputNames.size()) both(inputNames[i]);
    // The matrix records all come from one device, so the first stands for its name.
    if (multiChannel && form->InputMatrix->currentItem() && !inputRecords.isEmpty())
        both(recordText(inputRecords, 0));
    i = CurrentIndex(form->AudioOutput);
    if (form->AudioOutput->isVisibleTo(this) && i >= 0 && i < outputRecords.size())
        tarvoOnly(recordText(outputRecords, i));
    if (multiChannel && form->OutputMatrix->currentItem() && !outputRecords.isEmpty())
        tarvoOnly(recordText(outputRecords, 0));
}

void chooseaudioio::updateOkButton() {
    bool complete;
    if (multiChannel) {
        // The number of marked cells must equal the number of columns: 5.1 has six columns and
        // needs six marks on its side. Both directions have to be complete.
        complete = form->InputMatrix->MarkedCells().size() == form->InputMatrix->columnCount() &&
                   form->OutputMatrix->MarkedCells().size() == form->OutputMatrix->columnCount();
    } else {
        complete = form->AudioInput->currentItem() && form->AudioOutput->currentItem();
    }
    form->OK->setEnabled(complete && !form->checkCue->isChecked());
}

void chooseaudioio::checkSampleRates() {
    form->label_input_fs->hide();
    form->label_output_fs->hide();
    if (!form->asio->currentData().toString().contains("Wasapi Shared")) return;
    int inRate = 0, outRate = 0;
    if (form->inputdevices->currentItem() && !inputRecords.isEmpty() &&
        !inputRecords.first().numbers.isEmpty()) {
        // The first record will do, since ChannelRecords() copies the device's numbers into each
        // of its channels.
        inRate = inputRecords.first().numbers.first();
        form->label_input_fs->setText(tr("! Input FS = %1 Hz").arg(inRate));
    }
    if (form->outputdevices->currentItem() && !outputRecords.isEmpty() &&
        !outputRecords.first().numbers.isEmpty()) {
        outRate = outputRecords.first().numbers.first();
        form->label_output_fs->setText(tr("! Output FS = %1 Hz").arg(outRate));
    }
    // A rate of 0 means that none is known, and then nothing is objected to. Inputs at 48000 Hz
    // with outputs at 44100 Hz go on to the message; equal rates end here.
    if (inRate == 0 || outRate == 0 || inRate == outRate) return;
    // Disabled before the box opens, so the choice cannot be accepted once the message is closed.
    // A later testAll() with matching rates enables it again.
    form->OK->setEnabled(false);
    form->checkCue->setEnabled(false);
    form->label_input_fs->show();
    form->label_output_fs->show();
    QMessageBox box(QMessageBox::Critical, tr("Samplerates not Equal"),
                    tr("For PulseAudio (shared), samplerates of input and output have to be the same !"),
                    QMessageBox::NoButton, this);
    prepareMessageBox(&box);
    box.exec();
}

void chooseaudioio::readDeviceChoice() {
    if (multiChannel) {
        struct Side {
            QTreeWidget* list;
            const QList<ZenuAudioDevice>* records;
            ZenuAudioDevice* device;
            int* mode;
            QComboBox* modes;
            matrixSelection* matrix;
        };
        for (const Side& s : {Side{form->inputdevices, &inputRecords, &inputDevice, &inputsMode,
                                   form->UseInputsModes, form->InputMatrix},
                              Side{form->outputdevices, &outputRecords, &outputDevice, &outputsMode,
                                   form->UseOutputsModes, form->OutputMatrix}}) {
            const QList<QTreeWidgetItem*> selected = s.list->selectedItems();
            // Without a selection the stored name stays, so a device that is unplugged at the
            // moment is not forgotten by pressing OK.
            if (!selected.isEmpty()) s.device->name = ItemName(selected.first());
            s.device->channels.clear();
            s.device->info = s.records->isEmpty() ? QAudioDeviceInfo() : s.records->first().info;
            *s.mode = s.modes->currentIndex();
            // The channels have been emptied above, so a side without records is saved with none.
            if (s.records->isEmpty()) continue;
            // Gives each stream channel a start value before the marks are applied: column i takes
            // record i, or record 0 where there are too few. With six columns and four records,
            // columns 4 and 5 start with record 0.
            for (int i = 0; i < s.matrix->columnCount(); ++i)
                s.device->channels.append(FirstChannel(s.records->at(i < s.records->size() ? i : 0)));
            // The first number of a cell is its row, the device channel, and the second its
            // column, the stream channel. A mark in row 3, column 0 sends record 3 to the first
            // stream channel; cells outside either range are skipped.
            for (const QPair<int, int>& cell : s.matrix->MarkedCells())
                if (cell.first < s.records->size() && cell.second < s.device->channels.size())
                    s.device->channels[cell.second] = FirstChannel(s.records->at(cell.first));
        }
        return;
    }
    struct Single {
        QTreeWidget* list;
        const QList<ZenuAudioDevice>* records;
        ZenuAudioDevice* device;
    };
    for (const Single& s : {Single{form->AudioInput, &inputRecords, &inputDevice},
                            Single{form->AudioOutput, &outputRecords, &outputDevice}}) {
        // All marks are cleared and one is set again below, so the icon shows what has been
        // applied, not merely what is highlighted.
        for (int i = 0; i < s.list->topLevelItemCount(); ++i) s.list->topLevelItem(i)->setIcon(0, blankIcon);
        QTreeWidgetItem* current = s.list->currentItem();
        // The type must be a valid index into the records; without a usable current item the
        // device chosen earlier is left alone.
        if (current && current->type() >= 0 && current->type() < s.records->size()) {
            current->setIcon(0, selectedIcon);
            *s.device = s.records->at(current->type());
        }
    }
}

void chooseaudioio::on_pushButtonTARVOD_clicked() {
    startControlApp("Tarvo-D Control", "Audio/TarvoControlUrl");
}
void chooseaudioio::on_pushButtonVELA_clicked() { startControlApp("Vela Control", "Audio/VelaControlUrl"); }

void chooseaudioio::startControlApp(const QString& appName, const QString& urlKey) {
    const QString path = FindControlApp(appName, ControlAppFolders(appName));
    bool started = false;
    if (!path.isEmpty()) {
        auto* process = new QProcess(this);   // stays a child until the dialog goes
        process->start(path, {"zenu"}, QIODevice::ReadWrite);
        // Blocks the GUI thread for up to 30 seconds. If the program is not found or does not
        // start in that time, the address stored under urlKey is opened instead.
        started = process->waitForStarted(30000);
    }
    if (!started) QDesktopServices::openUrl(QUrl(QSettings().value(urlKey).toString()));
}
