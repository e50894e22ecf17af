#pragma once
// The video device dialog: the input driver ("System" cameras or "Blackmagic"
// DeckLink inputs), the device, its resolution and frame rate and the flip flags,
// stored under "Video/Input*" by OK. The output side of the form stays hidden.
//
// Threads: GUI thread only.

#include <QCameraViewfinderSettings>
#include <QDialog>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The system's cameras as the dialog sees them; the default reads QCameraInfo and
// loads each camera with QCamera. Replaced by tests (no camera exists here).
struct VideoIOCameras {
    std::function<QStringList()> descriptions;   // QCameraInfo::availableCameras order
    std::function<QString()> defaultDescription;   // empty: no default camera
    std::function<bool(int index)> loads;   // state after load is Loaded
    // The camera's viewfinder settings for a filter (null filter: all); empty when
    // it does not load.
    std::function<QList<QCameraViewfinderSettings>(int index, const QCameraViewfinderSettings* filter)> probe;
};
VideoIOCameras SystemVideoIOCameras();

struct Ui_choosevideoio {
    QFrame* driver_i_frame;
    QLabel* label_i_driver;
    QComboBox* inputdriver;
    QTreeWidget* VideoInput;
    QFrame* format_i_frame;
    QLabel* label_i_format;
    QComboBox* inputresolution;
    QLabel* label;
    QComboBox* inputfps;
    QCheckBox* checkVflip;
    QCheckBox* checkHflip;
    QFrame* driver_o_frame;
    QLabel* label_o_driver;
    QComboBox* outputdriver;
    QTreeWidget* VideoOutput;
    QPushButton* OK;
    QPushButton* Cancel;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class choosevideoio : public QDialog {
    Q_OBJECT
public:
    explicit choosevideoio(QWidget* parent = nullptr, VideoIOCameras cameras = SystemVideoIOCameras());
    ~choosevideoio() override;
    Q_INVOKABLE void retranslate();
    // True when the chosen input driver lists no device (the list says so).
    bool NoInputDevice() const;
    Ui_choosevideoio* form() const { return ui; }
    QString driverShown() const { return driver; }

signals:
    void hideme();

public slots:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void on_OK_clicked();
    void on_Cancel_clicked();
    void on_inputdriver_currentIndexChanged(const QString& text);
    void on_VideoInput_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_inputresolution_currentIndexChanged(const QString& text);

private:
    void LoadSettings();
    void ListInputDevices();
    void SaveSettings();

    Ui_choosevideoio* ui;
    QString driver;
    QString device;
    QSize resolution;
    int framerate = 0;
    QRect geometry_;
    static constexpr int kNoDevice = -1;   // the item type of the "none found" line
    VideoIOCameras cameras_;
};
