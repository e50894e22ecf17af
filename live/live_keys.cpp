// The live window's key column, talk-back and the Cue button.
#include <QSignalBlocker>
#include <QSlider>
#include <QThread>
#include <QToolButton>

#include "button_long_press.h"
#include "binding/clivelib.h"
#include "live_window.h"
#include "ui_livewindow.h"

// Returns 1 for a command it knows, even when a hidden button made it do nothing, and 0 for
// others.
int LiveWindow::KeyCommand(int command, QKeyEvent*) {
    auto toggle = [](QAbstractButton* b) {
        if (!b->isHidden()) b->toggle();
    };
    switch (command) {
    case 3: toggle(ui->PlayButton); return 1;
    case 4:
        // Stops but never starts. If playback began without the button, toggle() checks it, and
        // the slot then unchecks it because the playing flag is set.
        if (!ui->PlayButton->isHidden() && (activity & ActivityPlaying)) ui->PlayButton->toggle();
        return 1;
    case 5:
        // While the talk-back key is visible the command flips talking instead of ending the call.
        if (ui->PushToTalk->isVisible() && liveLib) setPushToTalk(true, liveLib->micMuted);
        else ui->MicButton->toggle();
        return 1;
    case 6: toggle(ui->ConnectButton); return 1;
    case 7: toggle(ui->RecordButton); return 1;
    case 8: ui->MicLevel->setValue(ui->MicLevel->value() + 1); return 1;
    case 9: ui->MicLevel->setValue(ui->MicLevel->value() - 1); return 1;
    case 10: ui->HeadPhoneLevel->setValue(ui->HeadPhoneLevel->value() + 1); return 1;
    case 11: ui->HeadPhoneLevel->setValue(ui->HeadPhoneLevel->value() - 1); return 1;
    default: return 0;
    }
}

// Three states: show with talk opens the microphone and silences the headphones; show without talk
// mutes and brings the headphones back after 300 ms; hiding unmutes and restores the headphones at
// once, whatever `talk` says.
void LiveWindow::setPushToTalk(bool show, bool talk) {
    if (!pushToTalk || !liveLib) return;
    if (show) {
        on_Mute(!talk);
        if (talk) {
            liveLib->headphoneOff = true;
            applyHeadphoneGain();
            ui->HeadPhoneButton->setChecked(true);
        } else if (ui->HeadPhoneButton->isChecked()) {
            later(300, [this] { unTalkDelayed(); });
        }
    } else {
        on_Mute(false);
        liveLib->headphoneOff = false;
        applyHeadphoneGain();
        ui->HeadPhoneButton->setChecked(false);
    }
    // Both buttons stay locked while the key is shown, as talk-back drives mute and headphones
    // itself.
    ui->CueButton->setEnabled(!show);
    ui->HeadPhoneButton->setEnabled(!show);
    ui->PushToTalk->setStyleSheet(talk ? "image: url(:/TalkBackOn);" : "image: url(:/TalkBackOff);");
    ui->PushToTalk->setVisible(show);
}

void LiveWindow::on_PushToTalk_pressed() {
    // The current mute state is the wish to talk: muted (true) starts talking, unmuted (false)
    // ends it.
    if (liveLib) setPushToTalk(true, liveLib->micMuted);
}

void LiveWindow::unTalkDelayed() {
    // Checked again because this runs 300 ms after it was scheduled.
    if (!liveLib) return;
    liveLib->headphoneOff = false;
    applyHeadphoneGain();
    ui->HeadPhoneButton->setChecked(false);
}

void LiveWindow::updateCueButton() {
    if (!liveLib) return;
    QAbstractButton* cue = ui->CueButton;
    bool checked;
    // The two modes swap roles: as a mute button the check mark shows mute and the style shows
    // cue; otherwise the check mark shows cue and the style shows mute.
    if (cueAsMute) {
        cue->setToolTip(tr("Mic Mute On/Off"));
        cue->setAccessibleName(tr("Mic Mute On/Off"));
        cue->setAccessibleDescription(tr("Mic Mute On/Off"));
        cue->setStyleSheet(liveLib->CueOn() ? muteCueOnStyle : muteCueOffStyle);
        checked = liveLib->micMuted;
    } else {
        cue->setToolTip(tr("Switch Cue On/Off"));
        cue->setAccessibleName(tr("Switch Cue On/Off"));
        cue->setAccessibleDescription(tr("Switch Cue On/Off"));
        cue->setStyleSheet(liveLib->micMuted ? cueMutedStyle : cueStyle);
        checked = liveLib->CueOn();
    }
    // Set without a signal, so a refresh is not taken for a click.
    setCheckedQuietly(cue, checked);
}

bool LiveWindow::on_MicAndCue(bool on) {
    if (!liveLib) return false;
    if (on) {
        // While the microphone is switched on, a change of the connect button's check mark must
        // not run its connect or disconnect slot.
        ui->ConnectButton->blockSignals(true);
        if (alwaysConnected) liveLib->micAndCue = true;
    }
    ui->HeadPhoneButton->setChecked(true);   // headphones silent while switching
    QThread::msleep(50);
    ui->MicButton->setChecked(on);
    ui->ConnectButton->blockSignals(false);
    if (on) {
        // The microphone slot has finished by now, so the flag tells whether it was accepted. If
        // refused, cue is not switched on, and the result is false unless cue was on already.
        if (activity & ActivityMicOn) on_Cue(true);
    } else {
        if (alwaysConnected) liveLib->micAndCue = false;
        on_Cue(false);
    }
    ui->HeadPhoneButton->setChecked(false);
    return liveLib->CueOn() == on;
}
