/*
 * Shows and changes the microphone options held in liveLib. The constructor loads the stored
 * settings into liveLib and then reads the state back into the controls through syncFromLiveLib.
 * Cue and mute are passed on as signals, while low cut, fixed cue and level go straight to
 * liveLib. Hiding the pop-up writes the settings back.
 */
#include "mic_popup.h"

#include <QSettings>
#include <QSignalBlocker>

#include "binding/clivelib.h"
#include "kit/globals.h"
#include "ui_micpopup.h"

MicPopup::MicPopup(QWidget* parent) : QDialog(parent, Qt::Popup), ui(new Ui::MicPopup) {
    ui->setupUi(this);
    setModal(false);
    const int unit = static_cast<int>(0.75f * baseFontPixelSize);
    ui->frameDef->layout()->setSpacing(unit);
    setStyleSheet(
        QString("QWidget { font: %1px; }QSlider::groove:vertical{ border-image:url(theme:SliderGroove); "
                "}QSlider::handle:vertical {border: 0; height: 36px; width: 24px; "
                "image:url(theme:SliderKnob);  margin: 0 -20px;}QSlider::handle:vertical:disabled "
                "{image:none;}")
            .arg(unit));
    ui->dialMonitor->setRange(-60, 0);
    const bool loCut = appSettings ? appSettings->value("Buttons/LoCut", false).toBool() : false;
    ui->LoCut->setChecked(loCut);
    // Called directly as well, because setChecked gives no signal when the box already has the
    // stored state.
    if (liveLib) liveLib->SetLoCut(loCut);
    const bool fixed = appSettings ? appSettings->value("Buttons/FixedCue", false).toBool() : false;
    if (liveLib) liveLib->SetFixedCue(fixed);
    ui->FixedCue->setChecked(fixed);
    const int level = appSettings ? appSettings->value("Buttons/CueLevel", 0).toInt() : 0;
    if (liveLib) liveLib->SetCueLevel(level);
    resize(minimumSize());
    ui->FixedCue->show();
    ui->labelFixedCue->show();
    syncFromLiveLib();
}

MicPopup::~MicPopup() { delete ui; }

void MicPopup::retranslate() { ui->retranslateUi(this); }

// Takes the state from liveLib into the controls; without liveLib they stay as they are. The level
// slider can be used only while fixed cue is on.
void MicPopup::syncFromLiveLib() {
    if (!liveLib) return;
    // Setting the boxes from the binding must not signal back into the panel.
    {
        const QSignalBlocker a(ui->MicCue), b(ui->MicMute);
        ui->MicCue->setChecked(liveLib->CueOn());
        ui->MicMute->setChecked(liveLib->micMuted);
    }
    ui->FixedCue->setChecked(liveLib->FixedCue());
    ui->frameMon->setEnabled(liveLib->FixedCue());
    // A level outside the slider's range is clamped, and the change reaches the binding.
    ui->dialMonitor->setValue(liveLib->CueLevel());
    // setValue signals only on a change. With a level of 5 and the slider already at 0, the
    // clamped value is 0 again and no signal comes, so the slot is called by hand to write 0 to
    // liveLib.
    if (ui->dialMonitor->value() != liveLib->CueLevel())
        on_dialMonitor_valueChanged(ui->dialMonitor->value());
    ui->editMonitor->setText(QString::number(ui->dialMonitor->value()));
}

void MicPopup::on_MicCue_toggled(bool checked) { emit live_cue(checked); }
void MicPopup::on_MicMute_toggled(bool checked) { emit live_mute(checked); }

void MicPopup::on_FixedCue_toggled(bool checked) {
    if (!liveLib) return;
    liveLib->SetFixedCue(checked);
    ui->frameMon->setEnabled(liveLib->FixedCue());
}

void MicPopup::on_LoCut_toggled(bool checked) {
    if (liveLib) liveLib->SetLoCut(checked);
}

void MicPopup::on_dialMonitor_valueChanged(int value) {
    ui->editMonitor->setText(QString::number(value));
    if (liveLib) liveLib->SetCueLevel(value);
}

// Places the pop-up in the bottom right corner of its parent before it becomes visible.
void MicPopup::showEvent(QShowEvent* event) {
    ui->StereoIn->hide();
    ui->labelStereoIn->hide();
    if (QWidget* main = parentWidget()) {
        const QRect g = main->geometry();
        move(g.bottomRight() - QPoint(width(), height()));
    }
    QDialog::showEvent(event);
}

void MicPopup::hideEvent(QHideEvent* event) {
    if (appSettings) {
        appSettings->setValue("Buttons/LoCut", ui->LoCut->isChecked());
        appSettings->setValue("Buttons/FixedCue", ui->FixedCue->isChecked());
        // With fixed cue off, the level stored earlier is left in the settings.
        if (ui->FixedCue->isChecked()) appSettings->setValue("Buttons/CueLevel", ui->dialMonitor->value());
    }
    QDialog::hideEvent(event);
}
