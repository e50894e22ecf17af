#pragma once
// The station profile editor: a form over one StationProfile copy. The protocol
// decides which rows are shown and which codec settings are forced; the codec,
// channel, sample-rate, bit-rate, frames and video lists come from the engine's
// catalogue, and each list writes its value straight into the profile so that the
// profile always holds what the form shows. One editor for the program's life.
// Threads: GUI thread only.

#include <QDialog>
#include <QRect>
#include <QString>

#include <functional>

#include "config/station_profile.h"

class QMessageBox;
class QWidget;
struct CodecInfo;
namespace Ui {
class addstation;
}

// The jitter word of a profile: low 16 bits the extra buffer, high 16 the dynamic range.
int stationJitterBuffer(const StationProfile& p);
int stationDynamicJitterBuffer(const StationProfile& p);
// Index of the entry a value picks: move on while the value is at least the mean of
// the present and the next entry.
int nearestEntry(const int* values, int count, int value);

class addstation : public QDialog {
    Q_OBJECT
public:
    explicit addstation(QWidget* parent = nullptr);
    ~addstation() override;

    // A copy of the template without name, folder, seed and lock, appended by OK.
    void newStation(const StationProfile& tpl);
    // OK hands the profile back with this phonebook and index.
    void editStation(const StationProfile& profile, int phonebook, int index);
    void loadForm(bool full);
    // The same, for the main window, which reaches the editor by name.
    Q_INVOKABLE void newStation(StationProfile* tpl) {
        if (tpl) newStation(*tpl);
    }
    Q_INVOKABLE void editStation(StationProfile* profile, int phonebook, int index) {
        if (profile) editStation(*profile, phonebook, index);
    }

    const StationProfile& profile() const { return profile_; }
    bool editMode() const { return editMode_; }
    // Runs a prepared message box modally; exec() when unset.
    std::function<int(QMessageBox& box)> execBox;

signals:
    void AddLocalStation(StationProfile np, int phonebook, int index);
    void hideme();

public slots:
    void on_OK_clicked();
    void on_Cancel_clicked();
    void on_Name_textChanged(const QString& text);
    void on_Server_textChanged(const QString& text);
    void on_UseDefaultUser_stateChanged(int state);
    void on_Protocol_currentIndexChanged(int index);
    void on_Format_currentIndexChanged(int index);
    void on_channels_currentIndexChanged(int index);
    void on_Samplerate_currentIndexChanged(int index);
    void on_Bitrate_currentIndexChanged(int index);
    void on_frames_currentIndexChanged(int index);
    void on_checkVideoOn_stateChanged(int state);

public:
    // The protocol rules and the list builders; public for the window's tests.
    void updateVisibility();
    void fillFormatList();
    void fillSampleRates();
    void fillBitrates();
    void fillFramesList();
    void fillVideoResolutions();
    void fillVideoBitrates();
    void fillKeyIntervals();
    void fillFrameRates();
    void showCodecOptions(const CodecInfo* entry);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The main window keeps the editor once made: a change of language sets its texts again.
    void changeEvent(QEvent* event) override;

private:
    void formatChange(const QString& text);
    // After a protocol forced another codec: the format and channel lists show it.
    void showForcedCodec();
    void updateOk();
    // MP2 below 32 kHz: mono, and the channel choice disabled.
    void applyChannelRule();
    // The first text of 256 bytes or more, by its label; empty when all fit.
    QString oversizedField() const;

    Ui::addstation* ui;
    StationProfile profile_{};
    bool editMode_ = false;
    int phonebook_ = 0;
    int index_ = -1;
    bool defaultUser_ = false;
    bool filling_ = false;
    QRect rect_;
};
