#pragma once
// LiveBase: the live call panel's base. It owns the poll timer that drives
// CLiveLib, the play and record timer threads, the panel's view of the play file
// and the recording target, the microphone pop-up and the button guard.
//
// Threads: GUI thread only, except the play thread's myplayTimer (the play timer
// thread, direct connection) and the record thread's ticks, which go straight to
// CLiveLib::myrecordTimer.

#include <QJsonObject>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "kit/name_request.h"
#include "livelib.h"

class QAbstractButton;
class MicPopup;
class TimerThread;

enum LiveActivity {
    ActivityPlaying = 1,
    ActivityRecording = 2,
    ActivityConnected = 4,
    ActivityMicOn = 8,
};

// The text of a play file that was not taken: `code` is LoadPlayFile's answer.
QString PlayLoadErrorText(int code, bool fileExists);
// The box a refused play file shows, by its name: title and text; both empty
// for a name that is neither a playlist nor a sound file.
struct PlayLoadBox {
    QString title, text;
};
PlayLoadBox PlayLoadErrorBox(const QString& filename, int code, bool fileExists);
// The connection clock: "mm:ss", "h:mm:ss" from one hour on, "d d h:mm:ss" from one day on.
QString ConnectionClockText(qint64 ms);
// Antenna frame 0..6 for the connection time; 0 unless streaming.
int AntennaFrame(int callState, qint64 ms);
// The font pixel size fitButtonFont gives a text of `textWidth` on a button of
// `buttonWidth` at `pixelSize`, never below `floorPixels`; 0 when the text fits or
// the floor leaves it at its size. A text still too wide is elided by fitButtonFont.
int FittedFontPixels(int buttonWidth, int textWidth, int pixelSize, int floorPixels);

class LiveBase : public QWidget {
    Q_OBJECT
public:
    explicit LiveBase(QWidget* parent);
    ~LiveBase() override;
    LiveBase(const LiveBase&) = delete;
    LiveBase& operator=(const LiveBase&) = delete;

    virtual void retranslate();
    virtual void setMicSliderLocked(bool locked) = 0;
    virtual void applyMicFaderMode() = 0;
    virtual void setClockVisible(bool on) = 0;
    virtual void refreshControls() = 0;
    // Reason 0 is the main window closing; false keeps the window open (the panel
    // asks before ending a live connection).
    virtual bool confirmDisconnect(int reason);
    virtual void relayout(QSize size);
    virtual int KeyCommand(int command, QKeyEvent* event) = 0;
    virtual void updateDisplay() = 0;
    virtual void setPlayLabel(QString text) = 0;
    virtual void setRecordLabel(QString text) = 0;
    virtual void setStatusText(QString text) = 0;
    virtual void updateCueButton() = 0;
    virtual void fitButtonFont(QAbstractButton* button);
    virtual void startStopClock(bool on);

    void setButtonText(QAbstractButton* button, QString text);
    void setRecordFolder(QString folder);
    void restorePlayAndRecordFiles();
    // The screen's available area changed; the panel lays itself out again.
    void availableGeometryChanged(const QRect& area);

    // Where a delayed step runs (the talk-back restore); a test replaces it to
    // run the steps on its own clock.
    std::function<void(int ms, std::function<void()> step)> later;
    // The "Button Guard" question; a test may answer it without a box.
    std::function<bool()> askDisconnect;

    TimerThread* playThread = nullptr;
    TimerThread* recordThread = nullptr;
    QTimer* pollTimer = nullptr;
    QTimer* clockTimer = nullptr;
    int activity = 0;
    QString stationName, accessSeed, streamIcon;
    QString recordFolder;
    QString recordPattern{"%b_%n"};
    bool buttonGuard = false;
    bool micOffWithoutGuard = false;
    bool alwaysConnected = false;
    bool cueAsMute = false;
    int micFaderMode = 0;
    MicPopup* micPopup = nullptr;
    QString antennaStyles[7];
    bool clockOn = false;
    float scale = 1.0f;
    float sliderScale = 1.0f;
    QString toolOffStyle, toolOnStyle, toolTryingStyle, mainOffStyle, mainOnStyle, mainTryingStyle;
    QString headphoneStyle, cueStyle, cueMutedStyle, muteCueOnStyle, muteCueOffStyle;
    QString displayColour, textColour, meterColour;

public slots:
    virtual void reloadTheme(int type);
    virtual void newsize(QRect r) = 0;
    virtual void PlayFileClicked();
    virtual void RecordFileClicked();
    virtual void StartStopMic(bool on) = 0;
    virtual void StartStopMicConnect(bool state) = 0;
    virtual void StartStopRecording(bool state) = 0;
    virtual void AutoConnectOnStart() = 0;
    virtual bool on_MicAndCue(bool on) = 0;
    virtual void NewPlayName(QString filename);
    virtual void CueButtonToggled(bool checked);
    virtual void DrawLED(int err) = 0;
    virtual void NewProfile(StationProfile* profile, int presence);
    virtual void StartEditPlay(qlonglong ms) = 0;
    virtual void StartPlay(qlonglong ms) = 0;
    virtual void StopPlay() = 0;
    virtual void redrawPlay() = 0;
    virtual void redrawRecord() = 0;
    virtual void redrawConnectionTime() = 0;
    virtual void RecordFileIncremented(int i);
    virtual void clibTimer();
    virtual void UpdateCall(QString callername, int state) = 0;
    virtual void NewRecordName(QString name, QString format);
    virtual void PlayListFileNrUpdated(int item);
    virtual void UpdateStatusLabel(QStringList text) = 0;
    virtual void showTime() = 0;

    // Said in the status line: a call that goes on without video (no camera), and
    // pictures the camera delivers that cannot be sent.
    void CallWithoutVideo();
    void ShowCameraProblem(QString text);

    void updateWithJSON(QJsonObject obj);
    void StartStopLibTimer(int n);
    void StartStopTimer(int type, int ms);
    void myplayTimer();
    void on_Mute(bool mute);
    void on_Cue(bool cue);
    void on_micContextMenu(QPoint pos);
    void on_About_clicked();
    void applicationStateChanged(Qt::ApplicationState state);

signals:
    void StopEditPlay();
    void DisableEditWindow();
    void SwitchToABout();
    void ChooseStations();
    void UpdateUploadFile(QString file);
    void UpdateLastUsed();
    void ActivateMainWindow();
    void EnableMenu(bool enable);
    void ChooseName(const QObject* receiver, NameAnswer answer, QString title, QString label, QString comment,
                    QString Name, QString format);
    bool CheckStationPinCode(QString name, QString seed, QString streamIcon);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The engine gains of the microphone and headphones as the binding holds them.
    void applySendGain();
    void applyHeadphoneGain();
};
