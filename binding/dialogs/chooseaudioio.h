#pragma once
// chooseaudioio: the audio I/O dialog. Chooses the driver type, the input and output
// devices, the channel mapping, the mono channels and the latency, keeps that choice
// in the "Audio/" settings and hands it to CLiveLib::NewAudioIO at construction, on
// OK, Cancel and the test switch.
//
// Threads: a widget; GUI thread only. The device lists are made on a DeviceLister's
// thread and shown when they come. Device notifications arrive queued from
// libpulse's main-loop thread.

#include <QCloseEvent>
#include <QDialog>
#include <QHideEvent>
#include <QIcon>
#include <QItemSelection>
#include <QList>
#include <QRect>
#include <QShowEvent>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "binding/devices/audio_device.h"
#include "binding/devices/device_listing.h"

class AudioDeviceNotifications;
class QProcess;
class QTreeWidgetItem;
namespace Ui {
class chooseaudioio;
}

// The live panel's microphone-and-cue switch as the dialog's test switch uses it:
// returns whether the microphone is now live on the chosen devices.
class LiveCue {
public:
    virtual ~LiveCue() = default;
    virtual bool SetMicAndCue(bool on) = 0;
};

class chooseaudioio : public QDialog {
    Q_OBJECT
public:
    explicit chooseaudioio(LiveCue& cue, QWidget* parent = nullptr);
    ~chooseaudioio() override;
    chooseaudioio(const chooseaudioio&) = delete;
    chooseaudioio& operator=(const chooseaudioio&) = delete;

    void retranslate();

    // Channel mode texts of the mode combos, by index (inputsMode, outputsMode).
    static QStringList ModeTexts();
    // Stream channel labels (matrix columns) for a mode text.
    static QStringList StreamChannelLabels(const QString& modeText);
    // One record per device channel, each holding that one channel.
    static QList<ZenuAudioDevice> ChannelRecords(const QList<ZenuAudioDevice>& devices);

    // The choice the dialog keeps (read by the owner and by tests).
    ZenuAudioDevice inputDevice, outputDevice;
    int monoInput = 0;   // 0 Default, 1 Left, 2 Right, 3 Left+Right
    int monoOutput = 0;   // 0 Both, 1 Left, 2 Right
    int wasapiLatency = -10;   // >= 1 Custom; <= 0 Default, magnitude kept for display
    QString audioInterface;
    QRect geometry;
    QList<ZenuAudioDevice> inputRecords, outputRecords;
    int inputsMode = 0, outputsMode = 0;
    bool formBuilt = false;
    bool multiChannel = false;
    bool asioMode = false;
    bool devicesDirty = true;
    int refreshes = 0;   // lists filled, for the statistics of a burst of triggers

signals:
    void hideme();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

public slots:
    void on_OK_clicked();
    void on_Cancel_clicked();
    void on_asio_currentIndexChanged(const QString& text);
    // Asks for the lists of the chosen driver type; fillDevices shows the answer.
    void updatedevices();
    void fillDevices(const DeviceListing& answer);
    void on_AudioInput_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_AudioOutput_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_pushButtonVELA_clicked();
    void on_pushButtonTARVOD_clicked();
    void on_checkCue_toggled(bool checked);
    void on_valueLatency_editingFinished();
    void on_RadioButtonToggled(bool checked);
    void on_UseInputsModes_activated(int index);
    void on_UseOutputsModes_activated(int index);
    void DefaultDeviceChanged(QString flow, QString role);
    void DeviceChanged(QString id, QString name, int newState);
    void on_InputMatrix_itemSelectionChanged();
    void on_OutputMatrix_itemSelectionChanged();
    void on_inputdevices_itemSelectionChanged();
    void on_outputdevices_itemSelectionChanged();
    void on_asiodevices_itemSelectionChanged();
    void testAll();
    void on_asiocontrolpanel_clicked();
    void presetChanged();

private:
    LiveCue& cue_;
    struct Snapshot {
        QString audioInterface;
        ZenuAudioDevice inputDevice, outputDevice;
        int monoInput = 0, monoOutput = 0, wasapiLatency = -10, inputsMode = 0, outputsMode = 0;
    };

    void saveSettings();
    void applySelection();
    void reapplyCue();
    void restoreSnapshot();
    void showProcedure();
    void readDeviceChoice();
    void updateDevicePanels();
    void updateOkButton();
    void checkSampleRates();
    void deviceChoice(int direction);
    void startControlApp(const QString& appName, const QString& urlKey);

    Ui::chooseaudioio* form = nullptr;
    QIcon selectedIcon, blankIcon;
    Snapshot snapshot;
    AudioDeviceNotifications* notifications = nullptr;
    QStringList inputNames, outputNames;
    QTimer* refreshTimer = nullptr;
    DeviceLister* lister = nullptr;
    DeviceListing listing;   // the lists shown
    int listingWanted = 0;   // the newest request
};
