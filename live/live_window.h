#pragma once
// LiveWindow: the one concrete live panel. Its form, the portrait and landscape
// arrangements, the four display themes, the faders, the call-state machine of the
// four main buttons and the reactions to CLiveLib's UpdateCall codes, the live
// column of the key bindings, talk-back and the Cue button.
//
// Threads: GUI thread only. UpdateCall, DrawLED and UpdateStatusLabel arrive
// queued from CLiveLib; the button slots call CLiveLib directly and block the GUI
// thread for the length of the call.

#include <QSize>

#include "live_base.h"

namespace Ui {
class LiveWindow;
}
class QLabel;
class QSlider;
class QToolButton;

// The mic fader scales: mode 0 linear (0..40 is -20..+20 dB), mode 1 level
// (0..400, 0.3 dB a step below 200 and 0.1 dB above).
double MicFaderToDb(int mode, int position);
int MicDbToFader(int mode, double db);
// The mic slider's tooltip for a level.
QString MicLevelTooltip(double db);
// The panel's size factor for a size (minimum size 320 x 460).
float LiveScale(QSize size);

class LiveWindow : public LiveBase {
    Q_OBJECT
public:
    explicit LiveWindow(QWidget* parent);
    ~LiveWindow() override;
    LiveWindow(const LiveWindow&) = delete;
    LiveWindow& operator=(const LiveWindow&) = delete;

    void retranslate() override;
    void setMicSliderLocked(bool locked) override;
    void applyMicFaderMode() override;
    void setClockVisible(bool on) override;
    void refreshControls() override;
    void relayout(QSize size) override;
    int KeyCommand(int command, QKeyEvent* event) override;
    void updateDisplay() override;
    void setPlayLabel(QString text) override;
    void setRecordLabel(QString text) override;
    void setStatusText(QString text) override;
    void updateCueButton() override;
    void startStopClock(bool on) override;

    void setPushToTalk(bool show, bool talk);
    void showSliderValue(QSlider* slider, QLabel* label, double db);

    Ui::LiveWindow* form() const { return ui; }
    bool pushToTalk = false;
    int antennaFrame = 0;
    // Process-wide values of UpdateCall.
    static int incomingCallCounter;
    static bool ringingToggle;
    // Meter colours shared by every panel: first and second.
    static QString meterColourOne, meterColourTwo;

public slots:
    void reloadTheme(int type) override;
    void newsize(QRect r) override;
    void StartStopMic(bool on) override;
    void StartStopMicConnect(bool state) override;
    void StartStopRecording(bool state) override;
    void AutoConnectOnStart() override;
    bool on_MicAndCue(bool on) override;
    void DrawLED(int err) override;
    void NewProfile(StationProfile* profile, int presence) override;
    void StartEditPlay(qlonglong ms) override;
    void StartPlay(qlonglong ms) override;
    void StopPlay() override;
    void redrawPlay() override;
    void redrawRecord() override;
    void redrawConnectionTime() override;
    void RecordFileIncremented(int i) override;
    void UpdateCall(QString callername, int state) override;
    void NewPlayName(QString filename) override;
    void UpdateStatusLabel(QStringList text) override;
    void showTime() override;
    virtual void restoreLevels();

    void unTalkDelayed();

private slots:
    void on_ConnectButton_toggled(bool checked);
    void on_MicButton_toggled(bool checked);
    void on_PlayButton_toggled(bool checked);
    void on_RecordButton_toggled(bool checked);
    void on_Station_clicked();
    void on_PushToTalk_pressed();
    void on_MicLevel_valueChanged(int value);
    void on_HeadPhoneLevel_valueChanged(int value);
    void on_HeadPhoneButton_toggled(bool checked);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static QString HeadphoneLevelTooltip(double db);
    bool noAudioShown = false;   // the status text says that no audio arrives
    void storeLevels();
    void startPlayAt(qlonglong ms, bool edit);
    void stopPath();
    // The trying style painted before a blocking call of CLiveLib.
    void paintTrying(QToolButton* button, const QString& style);
    void setCheckedQuietly(QAbstractButton* button, bool checked);
    QString counterText(const std::atomic<int> (&time)[2]) const;

    Ui::LiveWindow* ui;
    QTimer* valueLabelTimer = nullptr;
};
