/*
 * Builds a dialog for choosing a video input and keeps the choice in the settings store. Each show
 * reads the stored values into members and lists the devices of the current driver. From there the
 * widgets cascade: a new current device refills the resolutions, and a new resolution refills the
 * frame rates, each step preselecting the value held in the members. Device rows carry the
 * device's index as their item type, and later steps look the device up again by that index. OK
 * writes the widgets' state back, while Cancel writes none of it, so the next show starts from the
 * stored values.
 */
#include "choosevideoio.h"

#include <QCamera>
#include <QCameraInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "decklink.h"
#include "binding/dialogs/dialog_services.h"
#include "video/video_convert.h"
#include "video/view_finder.h"

namespace {

// Rates are integers in thousandths of a frame per second. The 'g' format with the default
// precision gives six significant digits and drops trailing zeros, so the tiny addend never shows:
// 15000 becomes "15" and 29970 becomes "29.97".
QString RateText(int rate) { return QStringLiteral("%1").arg((double(rate) + 0.0005) / 1000.0, 0, 'g', -1); }

// Reverses the "%1 x %2" text of the resolution list: "640 x 480" gives QSize(640, 480). A missing
// or non-numeric part becomes 0, since value() returns an empty string past the end and toInt()
// then yields 0.
QSize ParseSize(const QString& text) {
    const QStringList parts = text.split(QStringLiteral(" x "), Qt::KeepEmptyParts, Qt::CaseSensitive);
    return QSize(parts.value(0).toInt(), parts.value(1).toInt());
}

QFrame* MakeFrame(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setMidLineWidth(1);
    return f;
}

void Fixed(QWidget* w, QSizePolicy::Policy h) {
    QSizePolicy p(h, QSizePolicy::Fixed);
    w->setSizePolicy(p);
}

}   // namespace

// Each function asks for the camera list anew, so an index means a position in availableCameras()
// at the time of the call. It can point elsewhere, or past the end, once a camera is plugged in or
// removed; hence the range checks in loads and probe.
VideoIOCameras SystemVideoIOCameras() {
    VideoIOCameras c;
    c.descriptions = [] {
        QStringList out;
        for (const QCameraInfo& info : QCameraInfo::availableCameras()) out << info.description();
        return out;
    };
    c.defaultDescription = [] {
        const QCameraInfo info = QCameraInfo::defaultCamera();
        return info.isNull() ? QString() : info.description();
    };
    // Tries the camera by loading it and reading the state straight afterwards. The camera is
    // unloaded again before returning, so the device is not kept open by a mere listing.
    c.loads = [](int index) {
        const QList<QCameraInfo> all = QCameraInfo::availableCameras();
        if (index < 0 || index >= all.size()) return false;
        QCamera camera(all[index]);
        camera.load();
        const bool loaded = camera.state() == QCamera::LoadedState;
        camera.unload();
        return loaded;
    };
    c.probe = [](int index, const QCameraViewfinderSettings* filter) {
        QList<QCameraViewfinderSettings> out;
        const QList<QCameraInfo> all = QCameraInfo::availableCameras();
        if (index < 0 || index >= all.size()) return out;
        auto* camera = new QCamera(all[index]);
        camera->load();
        // The settings are asked for only between load and unload; a camera that fails to load
        // leaves the result empty. A null filter turns into default settings, which restrict
        // nothing.
        if (camera->state() == QCamera::LoadedState) {
            out = camera->supportedViewfinderSettings(filter ? *filter : QCameraViewfinderSettings());
            camera->unload();
        }
        delete camera;
        return out;
    };
    return c;
}

// Object names are part of the wiring here: connectSlotsByName pairs a child called inputdriver
// with the slot on_inputdriver_currentIndexChanged. Renaming a widget or its slot alone breaks the
// connection at run time, not at compile time.
void Ui_choosevideoio::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("choosevideoio"));
    dialog->resize(454, 387);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(100);
    policy.setVerticalStretch(100);
    dialog->setSizePolicy(policy);
    auto* top = new QVBoxLayout(dialog);
    top->setObjectName(QStringLiteral("verticalLayout_3"));
    auto* columns = new QHBoxLayout();
    columns->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto* in = new QVBoxLayout();
    in->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* out = new QVBoxLayout();
    out->setObjectName(QStringLiteral("verticalLayout"));

    // The label and the combo box are children of the frame, so showing or hiding the frame
    // handles the whole row.
    driver_i_frame = MakeFrame(dialog, "driver_i_frame");
    auto* driverRow = new QHBoxLayout(driver_i_frame);
    driverRow->setObjectName(QStringLiteral("ASIOLayout_2"));
    label_i_driver = new QLabel(driver_i_frame);
    label_i_driver->setObjectName(QStringLiteral("label_i_driver"));
    Fixed(label_i_driver, QSizePolicy::Minimum);
    label_i_driver->setStyleSheet(QString());
    label_i_driver->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    driverRow->addWidget(label_i_driver);
    inputdriver = new QComboBox(driver_i_frame);
    inputdriver->setObjectName(QStringLiteral("inputdriver"));
    Fixed(inputdriver, QSizePolicy::Expanding);
    inputdriver->setMinimumSize(QSize(0, 0));
    driverRow->addWidget(inputdriver);
    in->addWidget(driver_i_frame);

    VideoInput = new QTreeWidget(dialog);
    VideoInput->setObjectName(QStringLiteral("VideoInput"));
    VideoInput->headerItem()->setText(0, QStringLiteral("1"));
    VideoInput->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    in->addWidget(VideoInput);

    format_i_frame = MakeFrame(dialog, "format_i_frame");
    auto* grid = new QGridLayout(format_i_frame);
    grid->setObjectName(QStringLiteral("gridLayout"));
    label_i_format = new QLabel(format_i_frame);
    label_i_format->setObjectName(QStringLiteral("label_i_format"));
    Fixed(label_i_format, QSizePolicy::Minimum);
    label_i_format->setStyleSheet(QString());
    label_i_format->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label_i_format, 0, 0);
    inputresolution = new QComboBox(format_i_frame);
    inputresolution->setObjectName(QStringLiteral("inputresolution"));
    Fixed(inputresolution, QSizePolicy::Expanding);
    inputresolution->setMinimumSize(QSize(0, 0));
    grid->addWidget(inputresolution, 0, 1);
    label = new QLabel(format_i_frame);
    label->setObjectName(QStringLiteral("label"));
    grid->addWidget(label, 1, 0);
    inputfps = new QComboBox(format_i_frame);
    inputfps->setObjectName(QStringLiteral("inputfps"));
    grid->addWidget(inputfps, 1, 1);
    checkVflip = new QCheckBox(format_i_frame);
    checkVflip->setObjectName(QStringLiteral("checkVflip"));
    grid->addWidget(checkVflip, 0, 2);
    checkHflip = new QCheckBox(format_i_frame);
    checkHflip->setObjectName(QStringLiteral("checkHflip"));
    grid->addWidget(checkHflip, 1, 2);
    in->addWidget(format_i_frame);

    driver_o_frame = MakeFrame(dialog, "driver_o_frame");
    auto* outRow = new QHBoxLayout(driver_o_frame);
    outRow->setObjectName(QStringLiteral("ASIOLayout"));
    label_o_driver = new QLabel(driver_o_frame);
    label_o_driver->setObjectName(QStringLiteral("label_o_driver"));
    Fixed(label_o_driver, QSizePolicy::Minimum);
    label_o_driver->setStyleSheet(QString());
    label_o_driver->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    outRow->addWidget(label_o_driver);
    outputdriver = new QComboBox(driver_o_frame);
    outputdriver->setObjectName(QStringLiteral("outputdriver"));
    Fixed(outputdriver, QSizePolicy::Expanding);
    outputdriver->setMinimumSize(QSize(0, 0));
    outRow->addWidget(outputdriver);
    out->addWidget(driver_o_frame);
    VideoOutput = new QTreeWidget(dialog);
    VideoOutput->setObjectName(QStringLiteral("VideoOutput"));
    VideoOutput->headerItem()->setText(0, QStringLiteral("1"));
    VideoOutput->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    out->addWidget(VideoOutput);

    columns->addLayout(in);
    columns->addLayout(out);
    top->addLayout(columns);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    int l = 0, t = 0, r = 0, b = 0;
    buttons->getContentsMargins(&l, &t, &r, &b);
    // Only the top margin changes, to set the button row apart; the other three keep the values
    // just read.
    buttons->setContentsMargins(l, 12, r, b);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    OK = new QPushButton(dialog);
    OK->setObjectName(QStringLiteral("OK"));
    Fixed(OK, QSizePolicy::MinimumExpanding);
    OK->setDefault(true);
    buttons->addWidget(OK);
    Cancel = new QPushButton(dialog);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Fixed(Cancel, QSizePolicy::MinimumExpanding);
    buttons->addWidget(Cancel);
    top->addLayout(buttons);

    retranslateUi(dialog);
    // Must come after every widget has been created and named, because it searches the children
    // that exist at this moment.
    QMetaObject::connectSlotsByName(dialog);
}

// Can run again at any time for a language change, as it only replaces texts. The tree headers are
// not set here; showEvent does that.
void Ui_choosevideoio::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(QCoreApplication::translate("choosevideoio", "Choose Video"));
    label_i_driver->setText(QCoreApplication::translate("choosevideoio", "Input Driver"));
    VideoInput->setAccessibleName(QCoreApplication::translate("choosevideoio", "video input list"));
    VideoInput->setAccessibleDescription(QCoreApplication::translate("choosevideoio", "video input list"));
    label_i_format->setText(QCoreApplication::translate("choosevideoio", "Resolution"));
    inputresolution->setAccessibleName(QCoreApplication::translate("choosevideoio", "resolution selection"));
    inputresolution->setAccessibleDescription(
        QCoreApplication::translate("choosevideoio", "resolution selection"));
    label->setText(QCoreApplication::translate("choosevideoio", "fps"));
    inputfps->setAccessibleName(QCoreApplication::translate("choosevideoio", "framerate selection"));
    inputfps->setAccessibleDescription(QCoreApplication::translate("choosevideoio", "framerate selection"));
    checkVflip->setToolTip(QCoreApplication::translate("choosevideoio", "If the picture is upside down"));
    checkVflip->setText(QCoreApplication::translate("choosevideoio", "Flip Vertical"));
    checkHflip->setToolTip(QCoreApplication::translate("choosevideoio", "Mirror for Front Cameras"));
    checkHflip->setText(QCoreApplication::translate("choosevideoio", "Flip Horizontal"));
    label_o_driver->setText(QCoreApplication::translate("choosevideoio", "Output Driver"));
    VideoOutput->setAccessibleName(QCoreApplication::translate("choosevideoio", "video output list"));
    VideoOutput->setAccessibleDescription(QCoreApplication::translate("choosevideoio", "video output list"));
    OK->setText(QCoreApplication::translate("choosevideoio", "Ok"));
    Cancel->setText(QCoreApplication::translate("choosevideoio", "Cancel"));
}

choosevideoio::choosevideoio(QWidget* parent, VideoIOCameras cameras)
    : QDialog(parent), ui(new Ui_choosevideoio), cameras_(std::move(cameras)) {
    // Has to be first: the lines below use the widgets, and geometry() serves as the fallback only
    // after setupUi has given the dialog its initial size.
    ui->setupUi(this);
    geometry_ = VideoSettings().value(QStringLiteral("Geometry/ChooseVideoIO"), geometry()).toRect();
    ui->driver_o_frame->hide();
    ui->VideoOutput->hide();
}

// Frees just the struct of pointers. The widgets are children of the dialog and are destroyed by
// its base class.
choosevideoio::~choosevideoio() { delete ui; }

// A visible dialog runs its show handler again, which translates the headers and the "none found"
// line too. This also reloads the settings, so choices not yet stored with OK return to the stored
// ones.
void choosevideoio::retranslate() {
    ui->retranslateUi(this);
    if (isVisible()) {
        QShowEvent event;
        showEvent(&event);
    }
}

void choosevideoio::showEvent(QShowEvent* event) {
    ui->VideoInput->setHeaderLabels(QStringList() << tr("Input"));
    ui->VideoOutput->setHeaderLabels(QStringList() << tr("Output"));
    restoreGeometryOnScreen(this, geometry_);
    LoadSettings();
    // Sorting after the listing is harmless to the lookup: a row's item type, not its position,
    // holds the device index.
    ui->VideoInput->sortItems(0, Qt::AscendingOrder);
    QDialog::showEvent(event);
}

// The geometry is stored on every hide, whichever button led to it, unlike the video choices.
void choosevideoio::hideEvent(QHideEvent* event) {
    geometry_ = geometry();
    VideoSettings().setValue(QStringLiteral("Geometry/ChooseVideoIO"), geometry_);
    QDialog::hideEvent(event);
}

void choosevideoio::on_OK_clicked() {
    SaveSettings();
    // The dialog does not hide itself; it only signals. The settings are written before the
    // signal, so a receiver already finds the new values.
    emit hideme();
}

void choosevideoio::on_Cancel_clicked() { emit hideme(); }

void choosevideoio::LoadSettings() {
    QSettings& s = VideoSettings();
    // Clearing the combo box and adding the first entry both change its current index. Unblocked,
    // those signals would reach on_inputdriver_currentIndexChanged, which would overwrite driver
    // and list devices before the stored values are in place.
    ui->inputdriver->blockSignals(true);
    ui->inputdriver->clear();
    ui->inputdriver->addItem(QStringLiteral("System"));
    ui->inputdriver->addItem(QStringLiteral("Blackmagic"));
    // device, resolution and framerate must be set before ListInputDevices at the end, since the
    // handlers it triggers compare against them to preselect entries. The frame rate default of
    // 15000 means 15 fps.
    device = s.value(QStringLiteral("Video/InputDevice"), QString()).toString();
    resolution = s.value(QStringLiteral("Video/InputResolution"), QSize(640, 480)).toSize();
    framerate = s.value(QStringLiteral("Video/InputFramerate"), 15000).toInt();
    // An empty name, as stored when OK was pressed with no device selected, falls back to the
    // default camera.
    if (device.isEmpty() && cameras_.defaultDescription) device = cameras_.defaultDescription();
    driver = s.value(QStringLiteral("Video/InputDriver"), QStringLiteral("System")).toString();
    for (int i = 0; i < ui->inputdriver->count(); ++i)
        if (ui->inputdriver->itemText(i) == driver) ui->inputdriver->setCurrentIndex(i);
    ui->inputdriver->blockSignals(false);
    ui->driver_i_frame->setVisible(ui->inputdriver->count() > 1);
    ui->checkVflip->setChecked(s.value(QStringLiteral("Video/InputVflip"), false).toBool());
    ui->checkHflip->setChecked(s.value(QStringLiteral("Video/InputHflip"), false).toBool());
    ListInputDevices();
}

// Refills the list for the current driver. Making the row that matches device current fires
// on_VideoInput_currentItemChanged at once, so the resolutions and rates are filled before this
// method returns.
void choosevideoio::ListInputDevices() {
    ui->VideoInput->clear();
    if (driver == QLatin1String("System")) {
        const QStringList all = cameras_.descriptions ? cameras_.descriptions() : QStringList();
        QString last;
        for (int n = 0; n < all.size(); ++n) {
            const bool loaded = cameras_.loads && cameras_.loads(n);
            // Skips cameras that do not load and repeats of the name listed last. With loadable
            // cameras "A", "A", "B" the rows are "A" with type 0 and "B" with type 2, so the types
            // keep the original indices. If the first "A" fails to load, the second is listed with
            // type 1. Only neighbours are compared: "A", "B", "A" gives three rows.
            if (!loaded || all[n] == last) continue;
            auto* item = new QTreeWidgetItem(ui->VideoInput, QStringList() << all[n], n);
            if (all[n] == device) ui->VideoInput->setCurrentItem(item);
            last = all[n];
        }
    } else if (driver == QLatin1String("Blackmagic")) {
        // Direction 1 lists the cards with an input; 2 would list those with an output.
        const QList<DeckLinkDeviceInfo> devices = ListDeckLinkDevices(1);
        for (int i = 0; i < devices.size(); ++i) {
            auto* item = new QTreeWidgetItem(ui->VideoInput, QStringList() << devices[i].displayName, i);
            if (devices[i].displayName == device) ui->VideoInput->setCurrentItem(item);
        }
    }
    // Nothing to choose: the list says so (a line that cannot be chosen).
    if (ui->VideoInput->topLevelItemCount() == 0) {
        const QString none =
            driver == QLatin1String("Blackmagic") ? tr("No DeckLink card found") : tr("No camera found");
        // The negative type sets this row apart from real devices, whose indices start at 0. Code
        // that turns a type into an index has to check for it.
        auto* item = new QTreeWidgetItem(ui->VideoInput, QStringList() << none, kNoDevice);
        item->setFlags(Qt::NoItemFlags);
    }
}

// Looking at the first row is enough, because the "none found" line is added only to an empty list
// and so is always alone. A list that has not been filled yet also counts as having no device.
bool choosevideoio::NoInputDevice() const {
    const QTreeWidgetItem* first = ui->VideoInput->topLevelItem(0);
    return !first || first->type() == kNoDevice;
}

void choosevideoio::on_inputdriver_currentIndexChanged(const QString& text) {
    // Choosing the driver already in use keeps the list and its selection, and avoids loading
    // every camera again.
    if (text == driver) return;
    driver = text;
    ListInputDevices();
}

void choosevideoio::on_VideoInput_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (!current || current == previous) return;
    // Clearing a filled combo box emits an empty text, which makes
    // on_inputresolution_currentIndexChanged empty the frame rates as well. For the "none found"
    // line both boxes then stay empty.
    ui->inputresolution->clear();
    const int n = current->type();
    if (n < 0) return;
    if (driver == QLatin1String("System")) {
        const int count = cameras_.descriptions ? cameras_.descriptions().size() : 0;
        // The camera list is read afresh, so the index from the row may have fallen out of range
        // since the listing.
        if (n >= count || !cameras_.probe) return;
        QMap<QString, QSize> sizes;
        for (const QCameraViewfinderSettings& s : cameras_.probe(n, nullptr)) {
            if (!IsEncodablePixelFormat(int(s.pixelFormat()))) continue;
            const QSize r = s.resolution();
            // The zero-padded key makes text order equal numeric order, by width and then height:
            // 640 x 480 becomes "000640000480" and sorts before "001280000720", whereas plain
            // "640" would sort after "1280". Equal sizes reported for several pixel formats or
            // rates share a key and merge into one entry.
            sizes.insert(QStringLiteral("%1%2")
                             .arg(r.width(), 6, 10, QLatin1Char('0'))
                             .arg(r.height(), 6, 10, QLatin1Char('0')),
                         r);
        }
        for (const QSize& r : sizes) {
            // The first entry added becomes current by itself and triggers the rate list; a later
            // match with the stored resolution moves the selection and fills the rates again.
            // Without a match the smallest size stays selected.
            ui->inputresolution->addItem(QStringLiteral("%1 x %2").arg(r.width()).arg(r.height()));
            if (r == resolution) ui->inputresolution->setCurrentIndex(ui->inputresolution->count() - 1);
        }
    } else if (driver == QLatin1String("Blackmagic")) {
        const QList<DeckLinkDeviceInfo> devices = ListDeckLinkDevices(1);
        if (n >= devices.size()) return;
        // ListDeckLinkDevices has already grouped the modes by frame size and left out the
        // interlaced ones, so each size appears once, in the order the card reports it.
        const QList<DeckLinkModeInfo>& modes = devices[n].modes;
        for (int i = 0; i < modes.size(); ++i) {
            const QSize r = modes[i].frameSize;
            ui->inputresolution->addItem(QStringLiteral("%1 x %2").arg(r.width()).arg(r.height()), i);
            if (r == resolution) ui->inputresolution->setCurrentIndex(ui->inputresolution->count() - 1);
        }
    }
}

void choosevideoio::on_inputresolution_currentIndexChanged(const QString& text) {
    ui->inputfps->clear();
    QTreeWidgetItem* current = ui->VideoInput->currentItem();
    // The text is empty when the box has just been cleared; the rates, emptied above, then stay
    // empty.
    if (text.isEmpty() || !current) return;
    const int n = current->type();
    const QSize size = ParseSize(text);
    if (driver == QLatin1String("System")) {
        const int count = cameras_.descriptions ? cameras_.descriptions().size() : 0;
        if (n >= count || !cameras_.probe) return;
        QCameraViewfinderSettings filter;
        // Only the resolution is set, so the filter leaves pixel format and frame rate open.
        filter.setResolution(size);
        // Keyed by rate, so equal rates from different pixel formats merge and the list is
        // ascending. The flag marks the rate that equals the stored one.
        QMap<int, bool> rates;
        for (const QCameraViewfinderSettings& s : cameras_.probe(n, &filter)) {
            if (!IsEncodablePixelFormat(int(s.pixelFormat()))) continue;
            // The same truncating conversion produces the rate that is later stored, so the exact
            // comparison with framerate holds on the next load. A maximum of 7.5 fps gives 7500.
            const int rate = int(s.maximumFrameRate() * 1000);
            rates.insert(rate, rate == framerate);
        }
        for (auto it = rates.constBegin(); it != rates.constEnd(); ++it) {
            ui->inputfps->addItem(RateText(it.key()), it.key());
            if (it.value()) ui->inputfps->setCurrentIndex(ui->inputfps->count() - 1);
        }
    } else if (driver == QLatin1String("Blackmagic")) {
        const QList<DeckLinkDeviceInfo> devices = ListDeckLinkDevices(1);
        if (n >= devices.size()) return;
        for (const DeckLinkModeInfo& m : devices[n].modes) {
            if (m.frameSize != size) continue;
            for (const DeckLinkRateInfo& r : m.rates) {
                // A mode with duration 1001 and scale 30000 arrives here as 29970 and reads
                // "29.97". The integer goes along as item data, so saving never has to parse the
                // label. Rates keep the card's order, and equal ones are not merged.
                ui->inputfps->addItem(RateText(r.frameRate), r.frameRate);
                if (r.frameRate == framerate) ui->inputfps->setCurrentIndex(ui->inputfps->count() - 1);
            }
        }
    }
}

// Takes the choice from the widgets into the members and the store. The driver is stored even when
// no device is selected.
void choosevideoio::SaveSettings() {
    QSettings& s = VideoSettings();
    s.setValue(QStringLiteral("Video/InputDriver"), driver);
    // Starting from empty means that no selection, or a card index now out of range, stores an
    // empty name.
    device.clear();
    QTreeWidgetItem* current = ui->VideoInput->currentItem();
    if (current && current->type() >= 0) {
        const int n = current->type();
        if (driver == QLatin1String("System")) {
            const QStringList all = cameras_.descriptions ? cameras_.descriptions() : QStringList();
            // The name is looked up by index in a fresh list; if that list has become too short,
            // the default camera's name is stored instead.
            if (n < all.size()) device = all[n];
            else if (cameras_.defaultDescription) device = cameras_.defaultDescription();
        } else if (driver == QLatin1String("Blackmagic")) {
            const QList<DeckLinkDeviceInfo> devices = ListDeckLinkDevices(1);
            if (n < devices.size()) device = devices[n].displayName;
        }
    }
    s.setValue(QStringLiteral("Video/InputDevice"), device);
    // An empty resolution or rate list leaves the stored value untouched, so picking a driver
    // without devices does not lose the earlier choice.
    if (ui->inputresolution->currentIndex() >= 0) {
        resolution = ParseSize(ui->inputresolution->currentText());
        s.setValue(QStringLiteral("Video/InputResolution"), resolution);
    }
    if (ui->inputfps->currentIndex() >= 0) {
        framerate = ui->inputfps->currentData(Qt::UserRole).toInt();
        s.setValue(QStringLiteral("Video/InputFramerate"), framerate);
    }
    s.setValue(QStringLiteral("Video/InputVflip"), ui->checkVflip->isChecked());
    s.setValue(QStringLiteral("Video/InputHflip"), ui->checkHflip->isChecked());
}
