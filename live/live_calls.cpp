// The call-state machine of the live window: the four main buttons, the UpdateCall
// reactions, the LED, the connection clock and the display icons.
#include <QApplication>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QThread>
#include <QToolButton>

#include "binding/clivelib.h"
#include "kit/globals.h"
#include "live_window.h"
#include "ui_livewindow.h"

namespace {

const char kLedGray[] = "QPushButton{image: url(:/LEDGray);}";

// exec() runs its own event loop until the box is closed, so timers and slots keep firing
// meanwhile, while the code after the call waits.
void showBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text);
    prepareMessageBox(&box);
    box.exec();
}

}   // namespace

// processEvents() delivers whatever else is queued along with the repaint, so another slot may run
// in here and change buttons or `activity` before the caller goes on.
void LiveWindow::paintTrying(QToolButton* button, const QString& style) {
    button->setStyleSheet(style);
    // The style is painted before the GUI thread blocks in CLiveLib.
    QThread::msleep(40);
    QCoreApplication::processEvents();
}

// Runs for a click and for every setChecked() that changes the state, synchronously inside that
// call. The off half doubles as the clean-up of a failed start, which is reached by unchecking the
// button.
void LiveWindow::on_ConnectButton_toggled(bool checked) {
    if (!liveLib) return;
    if (checked) {
        paintTrying(ui->ConnectButton, toolTryingStyle);
        // The poll timer is started before Connect; when the attempt fails, the off half stops it
        // again with 0.
        StartStopLibTimer(100);
        QString err;
        // A station without a seed skips the question. The signal's return value is the answer of
        // the connected slot; with no slot connected it is false and counts as a wrong pincode.
        if (!accessSeed.isEmpty() && !emit CheckStationPinCode(stationName, accessSeed, streamIcon))
            err = tr("Pincode incorrect");
        if (err.isEmpty()) err = liveLib->Connect(true);
        // Connect answers with text: empty is success, "MicOff" means connected but waiting for a
        // call, and anything else is an error to show. "MicOff" therefore keeps the connection and
        // takes back just the microphone.
        if (err == "MicOff") {
            ui->ConnectButton->setStyleSheet(toolOnStyle);
            activity |= ActivityConnected;
            ui->MicButton->setChecked(false);
            showBox(QMessageBox::Information, tr("Transmit warning"),
                    tr("There is no codec destination set.\nWaiting for a call..."));
        } else if (!err.isEmpty()) {
            QThread::msleep(100);
            // This enters the slot again with false, so the library, the timer and the style are
            // dealt with before the error box blocks.
            ui->ConnectButton->setChecked(false);
            showBox(QMessageBox::Critical, tr("Connect error"), err);
        } else {
            emit UpdateLastUsed();
            // The button keeps its trying style here; UpdateCall gives it the on style when
            // CodeServerReady or CodeAnswered arrives.
            activity |= ActivityConnected;
        }
        updateDisplay();
        return;
    }
    if (!confirmDisconnect(4)) {
        // The button has already flipped when toggled arrives. It is put back without a signal, as
        // a normal setChecked(true) would start a second connect.
        setCheckedQuietly(ui->ConnectButton, true);
        return;
    }
    paintTrying(ui->ConnectButton, toolTryingStyle);
    liveLib->Connect(false);
    StartStopLibTimer(0);
    ui->ConnectButton->setStyleSheet(toolOffStyle);
    activity &= ~ActivityConnected;
    updateDisplay();
    ui->_LED->setStyleSheet(kLedGray);
    // DrawLED writes the status line only when this flag changes. Left at true, it would keep the
    // next "No audio received" from being shown.
    noAudioShown = false;
    setStatusText(stationName);
}

// Same pattern as the connect button: success sets just the flag, and the on style follows from
// UpdateCall with CodeGoneLive or CodeAnswered. A refusal unchecks the button, which runs the off
// half and so MicOnOff(false) before a box is shown.
void LiveWindow::on_MicButton_toggled(bool checked) {
    if (!liveLib) return;
    if (checked) {
        paintTrying(ui->MicButton, mainTryingStyle);
        const QString err = liveLib->MicOnOff(true);
        if (err.isEmpty()) {
            activity |= ActivityMicOn;
        } else {
            QThread::msleep(100);
            ui->MicButton->setChecked(false);
            if (err == "MicOff") {
                // "MicOff" gets a hint and "SilentOff" gets no box at all; other texts are shown
                // as errors.
                showBox(QMessageBox::Information, tr("Transmit warning"),
                        tr("There is no codec destination set.\nWaiting for a call..."));
            } else if (err != "SilentOff") {
                showBox(QMessageBox::Critical, tr("Mic error"), err);
            }
        }
        updateDisplay();
        return;
    }
    if (!confirmDisconnect(8)) {
        // Restored without a signal, so that a refused switch-off does not call MicOnOff(true) on
        // a running call.
        setCheckedQuietly(ui->MicButton, true);
        return;
    }
    paintTrying(ui->MicButton, mainTryingStyle);
    liveLib->MicOnOff(false);
    ui->MicButton->setStyleSheet(mainOffStyle);
    activity &= ~ActivityMicOn;
    updateDisplay();
    noAudioShown = false;
    setStatusText(stationName);
}

void LiveWindow::on_PlayButton_toggled(bool checked) {
    if (!checked) {
        stopPath();
        return;
    }
    // StartPlay and StartEditPlay set the flag without checking the button. The next click then
    // arrives as checked although something is playing, and has to mean stop; unchecking leads to
    // stopPath.
    if (activity & ActivityPlaying) {
        ui->PlayButton->setChecked(false);
    } else {
        paintTrying(ui->PlayButton, mainTryingStyle);
        // StartPlay returns nothing, so the outcome is read from the flag. On refusal startPlayAt
        // unchecks the button, and stopPath has run before this call returns.
        StartPlay(-1);
        // A refused start has already told the player and the editor it stopped.
        if (activity & ActivityPlaying) emit DisableEditWindow();
    }
    updateDisplay();
}

// The common end of playback, for a click, a refused start and StopPlay. Without a library it
// still resets the style and the flag. The flag is cleared before StopEditPlay is emitted, so
// receivers find the panel already stopped.
void LiveWindow::stopPath() {
    paintTrying(ui->PlayButton, mainTryingStyle);
    if (liveLib) liveLib->StartStopPlay(-2, false);
    ui->PlayButton->setStyleSheet(mainOffStyle);
    activity &= ~ActivityPlaying;
    updateDisplay();
    emit StopEditPlay();
}

void LiveWindow::on_RecordButton_toggled(bool checked) {
    if (!liveLib) return;
    if (checked) {
        paintTrying(ui->RecordButton, toolTryingStyle);
        // Any answer but 0 is a refusal. Unchecking then runs the off half, which calls
        // StartStopRecord(false) and restores the style.
        if (liveLib->StartStopRecord(true) != 0) {
            ui->RecordButton->setChecked(false);
            updateDisplay();
        } else {
            ui->RecordButton->setStyleSheet(toolOnStyle);
            activity |= ActivityRecording;
            updateDisplay();
        }
        return;
    }
    liveLib->StartStopRecord(false);
    ui->RecordButton->setStyleSheet(toolOffStyle);
    activity &= ~ActivityRecording;
    updateDisplay();
}

// Shared by normal and edit playback. A missing library counts as a refusal (r = 1). Unchecking
// reaches stopPath only if the button was checked; an unchecked one emits nothing. `ms` is
// narrowed to int, so it must not exceed 2147483647, about 24 days.
void LiveWindow::startPlayAt(qlonglong ms, bool edit) {
    const int r = liveLib ? liveLib->StartStopPlay(static_cast<int>(ms), edit) : 1;
    if (r != 0) {
        ui->PlayButton->setChecked(false);
    } else {
        ui->PlayButton->setStyleSheet(mainOnStyle);
        activity |= ActivityPlaying;
    }
    updateDisplay();
}

void LiveWindow::StartPlay(qlonglong ms) { startPlayAt(ms, false); }
void LiveWindow::StartEditPlay(qlonglong ms) { startPlayAt(ms, true); }

// Unchecking a checked button reaches stopPath through its toggled slot. An unchecked button would
// emit nothing, so playback begun without it is stopped directly.
void LiveWindow::StopPlay() {
    if (ui->PlayButton->isChecked()) ui->PlayButton->setChecked(false);
    else stopPath();
}

// setChecked() emits toggled just on a change, so asking for the state the button already has does
// nothing. The other StartStop slots that go through buttons rely on this too.
void LiveWindow::StartStopMic(bool on) { ui->MicButton->setChecked(on); }

void LiveWindow::StartStopMicConnect(bool state) {
    ui->ConnectButton->setChecked(state);
    ui->MicButton->setChecked(state);
}

void LiveWindow::StartStopRecording(bool state) { ui->RecordButton->setChecked(state); }

// The microphone goes first here, so MicOnOff(true) runs before Connect(true); StartStopMicConnect
// uses the opposite order.
void LiveWindow::AutoConnectOnStart() {
    ui->MicButton->setChecked(true);
    ui->ConnectButton->setChecked(true);
}

void LiveWindow::on_Station_clicked() {
    // With alwaysConnected the chooser opens in any state; otherwise a single activity, even
    // recording alone, keeps it closed.
    if (!alwaysConnected && activity != 0) return;
    emit ChooseStations();
}

// Turns a call state into button changes; the buttons' toggled slots then do the actual work in
// the library. Where a box is shown, the button is unchecked first, so the call or connection is
// ended before the box blocks.
void LiveWindow::UpdateCall(QString callername, int state) {
    // Saved here and put back on the last line. Each case has to leave with break: a return would
    // keep the guard off after this call.
    const bool guard = buttonGuard;
    buttonGuard = false;   // buttons unchecked below never ask
    QMessageBox box(QMessageBox::Critical, tr("Connect error"), QString(), QMessageBox::NoButton);
    auto show = [&box](QMessageBox::Icon icon, const QString& text) {
        box.setIcon(icon);
        box.setText(text);
        prepareMessageBox(&box);
        box.exec();
    };
    auto triedToCall = [&](const QString& reason) {
        ui->MicButton->setChecked(false);
        show(QMessageBox::Warning, tr("Tried to call ") + callername + reason);
    };
    switch (state) {
    case CodeEnded:
    case CodeCallClosed:
        setStatusText(stationName);
        if (ui->MicButton->isChecked()) ui->MicButton->setChecked(false);
        break;
    case CodeIncomingCall:
        // Repeated events alternate the text: with the counter at 0 it shows "Incoming call from:
        // " plus the name, then the counter becomes 1 and the next event shows the name alone.
        setStatusText(incomingCallCounter == 0 ? tr("Incoming call from: ") + callername : callername);
        incomingCallCounter = 1 - incomingCallCounter;
        break;
    case CodeServerReady: ui->ConnectButton->setStyleSheet(toolOnStyle); break;
    case CodeLoginRefused:
        ui->ConnectButton->setChecked(false);
        show(QMessageBox::Critical, tr("Wrong user name or password."));
        break;
    case CodeGoneLive:
        ui->MicButton->setStyleSheet(mainOnStyle);
        if (!callername.isEmpty()) setStatusText(callername);
        break;
    case CodeAnswered:
        ui->MicButton->setStyleSheet(mainOnStyle);
        ui->ConnectButton->setStyleSheet(toolOnStyle);
        // Uses the frame that redrawConnectionTime worked out last.
        ui->DisplayAntenna->setStyleSheet(antennaStyles[antennaFrame]);
        break;
    case CodeNoAnswer:
        ui->MicButton->setChecked(false);
        show(QMessageBox::Critical, tr("No answer"));
        break;
    case CodeRingingOut:
        // Each ringing event swaps between frames 0 and 1, so the icon blinks at the pace of the
        // events.
        ui->DisplayAntenna->setStyleSheet(antennaStyles[ringingToggle ? 0 : 1]);
        ringingToggle = !ringingToggle;
        break;
    case CodeNotOnline: triedToCall(tr("\nBut that user is not online.")); break;
    case CodeDeclined: triedToCall(tr("\nBut that user cancelled the call.")); break;
    case CodeBusy: triedToCall(tr("\nBut that user is busy.")); break;
    case CodeUnreachable: triedToCall(tr("\nBut that address cannot be reached.")); break;
    case CodeFormatRefused: triedToCall(tr("\nBut that user refused the requested format.")); break;
    case CodeUnknownUser: triedToCall(tr("\nBut that user does not seem to exist.")); break;
    case CodeCallRefused:
        ui->MicButton->setChecked(false);
        show(QMessageBox::Warning, tr("Call refused by SIP server.\nMaybe you're not registered ?"));
        break;
    case CodeMalformed:
        ui->MicButton->setChecked(false);
        show(QMessageBox::Warning, tr("Malformed response received."));
        break;
    case CodeServerDown:
        ui->ConnectButton->setChecked(false);
        show(QMessageBox::Warning, tr("SIP Server down."));
        break;
    case CodeAutoAnswer:
        setStatusText(callername);
        ui->MicButton->setChecked(true);
        break;
    case CodeInputTimeout:
        ui->MicButton->setChecked(false);
        show(QMessageBox::Warning, tr("Time out.\nNo input stream anymore."));
        break;
    case CodeStreamEnded: ui->ConnectButton->setChecked(false); break;
    case CodeMicOnRequest: ui->MicButton->setChecked(true); break;
    case CodeMicOffRequest: ui->MicButton->setChecked(false); break;
    case CodeRegisterCountdown:
        // The caller name carries the countdown text here and goes into the clock field. An empty
        // one ends the countdown and restores the station name.
        if (!callername.isEmpty()) {
            setStatusText(tr("SIP registering.."));
            ui->connectTime->setText(callername);
        } else {
            setStatusText(stationName);
            ui->connectTime->clear();
        }
        break;
    case CodeRetryWithoutIPv6:
        // Reconnects in the library directly rather than through the button, so the pincode
        // question, the poll timer and `activity` are left alone.
        if (liveLib) {
            liveLib->Connect(false);
            liveLib->Connect(true);
        }
        break;
    case CodeServerUnknown:
        ui->ConnectButton->setChecked(false);
        show(QMessageBox::Critical, tr("SIP Server not known,"));
        break;
    case CodeRegisterFailed:
        ui->ConnectButton->setChecked(false);
        show(QMessageBox::Critical, tr("Can not register.\nMaybe username or password wrong ?"));
        break;
    case CodeRecordOffRequest: StartStopRecording(false); break;
    case CodeRecordOnRequest: StartStopRecording(true); break;
    default: break;
    }
    buttonGuard = guard;
}

// Derives icons, menu and talk-back from `activity`, so the flags must be up to date before it is
// called.
void LiveWindow::updateDisplay() {
    if (!(activity & ActivityConnected)) ui->connectTime->clear();
    const bool list = liveLib && liveLib->playItems.size() > 1;
    if (activity & ActivityPlaying)
        ui->DisplayPlay->setStyleSheet(list ? "QPushButton{image: url(:/DisplayPlaylist);}"
                                            : "QPushButton{image: url(:/DisplayPlay);}");
    else
        ui->DisplayPlay->setStyleSheet(list ? "QPushButton{image: url(:/DisplayPlaylistOff);}"
                                            : "QPushButton{image: url(:/DisplayPlayOff);}");
    // Recording alone (2) leaves the icon off; recording with the microphone on (2 + 8 = 10)
    // lights it.
    const bool recordingLive = (activity & ActivityRecording) && (activity & ActivityMicOn);
    ui->DisplayRecord->setStyleSheet(recordingLive ? "QPushButton{image: url(:/DisplayRecord);}"
                                                   : "QPushButton{image: url(:/DisplayRecordOff);}");
    // Connected and playing (4 + 1 = 5) gives antenna frame 1; connected alone (4) or microphone
    // alone (8) gives frame 0.
    const bool onAir = (activity & ActivityConnected) && (activity & (ActivityMicOn | ActivityPlaying));
    ui->DisplayAntenna->setStyleSheet(antennaStyles[onAir ? 1 : 0]);
    // Recording alone (2) keeps the menu usable. A bare connection (4) locks it unless
    // alwaysConnected is set; microphone or playback locks it in either case.
    const bool enabled = !(activity & (ActivityMicOn | ActivityPlaying)) &&
                         (alwaysConnected || !(activity & ActivityConnected));
    ui->About->setEnabled(enabled);
    emit EnableMenu(enabled);
    const bool talking = (activity & ActivityConnected) && (activity & ActivityMicOn);
    if (!talking) {
        setPushToTalk(false, false);
    } else if (pushToTalk) {
        // A call starts muted with the talk-back key shown. This branch runs on every refresh
        // during the call, so a refresh also returns an open talk-back to muted.
        on_Mute(true);
        if (ui->HeadPhoneButton->isChecked()) later(300, [this] { unTalkDelayed(); });
        ui->CueButton->setEnabled(false);
        ui->HeadPhoneButton->setEnabled(false);
        ui->PushToTalk->setStyleSheet("image: url(:/TalkBackOff);");
        ui->PushToTalk->show();
    }
    updateCueButton();
}

// From protocol 32 on the colour follows `err`: 0 green, 2 and 6 amber, 3 red, the rest gray.
// Below 32 `err` is ignored, and green means connected with the microphone on.
void LiveWindow::DrawLED(int err) {
    const int protocol = liveLib ? liveLib->profile.protocol : 0;
    QString style = kLedGray;
    if (protocol >= 32) {
        if (err == 0) style = "QPushButton{image: url(:/LEDGreen);}";
        else if (err == 2 || err == 6) style = "QPushButton{image: url(:/LEDAmber);}";
        else if (err == 3) style = "QPushButton{image: url(:/LEDRed);}";
    } else if ((activity & ActivityConnected) && (activity & ActivityMicOn)) {
        style = "QPushButton{image: url(:/LEDGreen);}";
    }
    if (ui->_LED->styleSheet() != style) ui->_LED->setStyleSheet(style);
    // 4: the call has had nothing to play for a while; said until audio comes again.
    const bool noAudio = protocol >= 32 && err == 4;
    // Writes on a change only, so other status texts are not overwritten by each call. For `err`
    // 4, 4, 0 it writes twice: the warning, then the station name.
    if (noAudio != noAudioShown) {
        noAudioShown = noAudio;
        setStatusText(noAudio ? tr("No audio received") : stationName);
    }
}

void LiveWindow::redrawConnectionTime() {
    const qint64 t = liveLib ? liveLib->connectionTimeMs : 0;
    const QString clock = ConnectionClockText(t);
    if (ui->connectTime->text() != clock) ui->connectTime->setText(clock);
    // Kept in a member because UpdateCall shows the same frame on CodeAnswered. Without a library
    // both inputs are 0, which gives frame 0.
    antennaFrame = AntennaFrame(liveLib ? liveLib->callState.load() : 0, t);
    // A style sheet set again re-polishes the button on every tick: only changes.
    if (ui->DisplayAntenna->styleSheet() != antennaStyles[antennaFrame])
        ui->DisplayAntenna->setStyleSheet(antennaStyles[antennaFrame]);
}

// The second number is padded to two digits: {3, 7} becomes "3:07".
QString LiveWindow::counterText(const std::atomic<int> (&time)[2]) const {
    return QString::asprintf("%d:%02d", time[0].load(), time[1].load());
}

// No play items leaves the counter blank, whereas redrawRecord shows "0:00" without a recorder.
void LiveWindow::redrawPlay() {
    ui->playcounter->setText(liveLib && !liveLib->playItems.empty() ? counterText(liveLib->playTimeLeft)
                                                                    : QString());
}

void LiveWindow::redrawRecord() {
    ui->recordcounter->setText(liveLib && liveLib->outRecorder ? counterText(liveLib->recordTime)
                                                               : QString("0:00"));
}

void LiveWindow::RecordFileIncremented(int i) {
    LiveBase::RecordFileIncremented(i);
    redrawRecord();
}

// The parts are joined with no separator, so any spacing has to be in the strings themselves.
void LiveWindow::UpdateStatusLabel(QStringList text) { ui->status_label->setText(text.join(QString())); }

void LiveWindow::NewPlayName(QString filename) {
    // Unchecking runs stopPath at once, so a playing file is stopped before the base class gets
    // the new name.
    if (activity & ActivityPlaying) ui->PlayButton->setChecked(false);
    LiveBase::NewPlayName(filename);
}

void LiveWindow::NewProfile(StationProfile* profile, int presence) {
    LiveBase::NewProfile(profile, presence);
    // The base class still sees a null profile; the steps below need a real one.
    if (!profile) return;
    restorePlayAndRecordFiles();
    const QIcon about("product:ButtonAbout");
    ui->About->setIcon(about);
    ui->About->setIconSize(ui->About->size());
    pushToTalk = profile->pushToTalk != 0;
    // Comes last because checking the button runs the whole connect slot at once, and its
    // updateDisplay already reads pushToTalk.
    if (alwaysConnected && !ui->ConnectButton->isChecked()) ui->ConnectButton->setChecked(true);
}
