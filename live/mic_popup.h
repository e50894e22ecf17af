#pragma once
// MicPopup: the live panel's pop-up of microphone controls (cue, fixed cue level,
// mute, low cut). The state lives in CLiveLib; the pop-up shows and changes it and
// keeps the low-cut, fixed-cue and level settings in the settings store.
// Threads: GUI thread only.

#include <QDialog>

namespace Ui {
class MicPopup;
}

class MicPopup : public QDialog {
    Q_OBJECT
public:
    explicit MicPopup(QWidget* parent);
    ~MicPopup() override;
    MicPopup(const MicPopup&) = delete;
    MicPopup& operator=(const MicPopup&) = delete;

    void retranslate();
    void syncFromLiveLib();

signals:
    void live_cue(bool on);
    void live_mute(bool on);

private slots:
    void on_MicCue_toggled(bool checked);
    void on_MicMute_toggled(bool checked);
    void on_FixedCue_toggled(bool checked);
    void on_LoCut_toggled(bool checked);
    void on_dialMonitor_valueChanged(int value);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Ui::MicPopup* ui;
};
