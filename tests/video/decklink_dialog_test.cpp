// The video device dialog offscreen: first-use defaults, the order of resolutions
// and the frame-rate texts of a system camera (a camera list stands in, there is no
// camera here), the DeckLink test card with its modes, the keys OK writes and
// Cancel does not, an unknown stored driver; a screenshot for review.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest/QSignalSpy>

#include "build_paths.h"
#include "choosevideoio.h"
#include "decklink.h"
#include "decklink_test_device.h"
#include "view_finder.h"

namespace {

// Lowest and highest rate are set to the same value, so an entry stands for one fixed rate, not a
// range.
QCameraViewfinderSettings S(int w, int h, qreal fps, QVideoFrame::PixelFormat f) {
    QCameraViewfinderSettings s;
    s.setResolution(w, h);
    s.setMinimumFrameRate(fps);
    s.setMaximumFrameRate(fps);
    s.setPixelFormat(f);
    return s;
}

// Two entries of one camera (drivers list a camera once per interface), one more,
// and one that does not load.
VideoIOCameras FakeCameras() {
    VideoIOCameras c;
    // A name's position in this list is the number n that loads and probe receive: 0 and 1 are the
    // two USB Cam entries, 2 is Front Cam, 3 is Broken Cam.
    c.descriptions = [] { return QStringList{"USB Cam", "USB Cam", "Front Cam", "Broken Cam"}; };
    c.defaultDescription = [] { return QStringLiteral("Front Cam"); };
    c.loads = [](int n) { return n != 3; };
    // A null filter returns the full list. Otherwise only the filter's resolution counts; its rate
    // and pixel format are ignored.
    c.probe = [](int n, const QCameraViewfinderSettings* filter) {
        // The entries are out of order and 640 x 480 at 7.5 comes in two pixel formats, so a
        // dialog that merely copied them would fail the tests on order and repeats.
        QList<QCameraViewfinderSettings> all = {
            S(1280, 720, 30, QVideoFrame::Format_RGB32),  S(640, 480, 30, QVideoFrame::Format_YUYV),
            S(640, 480, 29.97, QVideoFrame::Format_YUYV), S(640, 480, 14.985, QVideoFrame::Format_NV12),
            S(640, 480, 7.5, QVideoFrame::Format_NV12),   S(640, 480, 7.5, QVideoFrame::Format_YUYV),
            S(320, 240, 15, QVideoFrame::Format_NV12),    S(640, 360, 30, QVideoFrame::Format_UYVY),
            S(800, 600, 30, QVideoFrame::Format_BGRA32),   // not encodable: never offered
            S(640, 480, 60, QVideoFrame::Format_BGRA32),
        };
        // Agrees with loads: the camera that does not load has no settings either, with or without
        // a filter.
        if (n == 3) return QList<QCameraViewfinderSettings>();
        if (!filter) return all;
        QList<QCameraViewfinderSettings> out;
        for (const auto& s : all)
            if (s.resolution() == filter->resolution()) out << s;
        return out;
    };
    return c;
}

// Reads the rows in index order, so comparing with a list checks the order as well as the texts.
QStringList Texts(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}
// Top-level rows and their first column only; the header is not part of the result.
QStringList Texts(const QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(0);
    return out;
}
// Keeps to the Video/ group, so the window geometry, stored under Geometry/, does not count.
// Sorting makes the result independent of the order in which the settings store returns its keys.
QStringList VideoKeys() {
    QStringList keys;
    for (const QString& k : VideoSettings().allKeys())
        if (k.startsWith("Video/")) keys << k;
    keys.sort();
    return keys;
}

void Shot(QWidget* w, const char* name) {
    // mkpath creates missing parent directories and also succeeds when the directory is already
    // there.
    QDir().mkpath(zt::paths::kScreenshotDir);
    EXPECT_TRUE(w->grab().save((QString(zt::paths::kScreenshotDir) + "/%1.png").arg(name)));
}

// The dialogs read and write the same settings store as the tests, so it is cleared on both sides
// of a test; a key left behind would change the defaults that the next dialog shows. The test
// backend is selected before a test body builds its dialog.
struct VideoDeviceDialog : ::testing::Test {
    void SetUp() override {
        VideoSettings().clear();
        TestDeckLinkReset();
        SelectDeckLinkBackend("test");
    }
    void TearDown() override {
        SelectDeckLinkBackend("none");
        VideoSettings().clear();
    }
};

TEST_F(VideoDeviceDialog, FirstUseShowsTheDefaultCamera) {
    choosevideoio dialog(nullptr, FakeCameras());
    Ui_choosevideoio* ui = dialog.form();
    EXPECT_EQ(dialog.objectName(), "choosevideoio");
    // isVisibleTo asks whether the widget would appear once the dialog is shown. Plain isVisible
    // would be false for every child here, because the dialog is still hidden.
    EXPECT_FALSE(ui->driver_o_frame->isVisibleTo(&dialog));
    EXPECT_FALSE(ui->VideoOutput->isVisibleTo(&dialog));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Choose Video");
    EXPECT_EQ(Texts(ui->inputdriver), (QStringList{"System", "Blackmagic"}));
    EXPECT_EQ(ui->inputdriver->currentText(), "System");
    EXPECT_TRUE(ui->driver_i_frame->isVisible());
    EXPECT_EQ(ui->VideoInput->headerItem()->text(0), "Input");
    // Sorted; the repeated and the unloadable camera are left out; item types are
    // the positions in the system's list.
    EXPECT_EQ(Texts(ui->VideoInput), (QStringList{"Front Cam", "USB Cam"}));
    ASSERT_NE(ui->VideoInput->currentItem(), nullptr);
    EXPECT_EQ(ui->VideoInput->currentItem()->text(0), "Front Cam");
    EXPECT_EQ(ui->VideoInput->currentItem()->type(), 2);
    // Sizes by width, then height, each once; only encodable formats.
    EXPECT_EQ(Texts(ui->inputresolution), (QStringList{"320 x 240", "640 x 360", "640 x 480", "1280 x 720"}));
    EXPECT_EQ(ui->inputresolution->currentText(), "640 x 480");
    // Six entries have the size 640 x 480. The 60 fps one is BGRA32 and drops out, and the two at
    // 7.5 become one row, which leaves four rates in rising order.
    EXPECT_EQ(Texts(ui->inputfps), (QStringList{"7.5", "14.985", "29.97", "30"}));
    // The item data holds the rate times 1000, the unit of the stored Video/InputFramerate: 7.5
    // becomes 7500.
    EXPECT_EQ(ui->inputfps->currentData().toInt(), 7500);   // 15 fps is not offered: the first
    EXPECT_FALSE(ui->checkVflip->isChecked());
    EXPECT_FALSE(ui->checkHflip->isChecked());
    Shot(&dialog, "choosevideoio_system");

    // The spy has to exist before the click, since it records only signals sent after it was made.
    QSignalSpy hide(&dialog, SIGNAL(hideme()));
    // Gives Cancel a changed choice to throw away; without it the empty key list would prove less.
    ui->checkVflip->setChecked(true);
    ui->Cancel->click();
    EXPECT_EQ(hide.count(), 1);
    EXPECT_TRUE(VideoKeys().isEmpty());
    dialog.hide();
    EXPECT_TRUE(VideoKeys().isEmpty());
    EXPECT_EQ(VideoSettings().value("Geometry/ChooseVideoIO").toRect(), dialog.geometry());
}

TEST_F(VideoDeviceDialog, SystemRatesAndOkWritesTheSixKeys) {
    // Stored before the dialog is built, so that 29970 selects the 29.97 row instead of the first
    // one. No device is stored, so the default camera is still the one shown.
    VideoSettings().setValue("Video/InputFramerate", 29970);
    choosevideoio dialog(nullptr, FakeCameras());
    Ui_choosevideoio* ui = dialog.form();
    dialog.show();
    EXPECT_EQ(ui->inputfps->currentText(), "29.97");
    ui->VideoInput->setCurrentItem(ui->VideoInput->topLevelItem(1));   // USB Cam
    // 1280 x 720 has a single entry, at 30 fps. The change of size refills the rate list, the
    // earlier 29.97 is gone, and OK therefore stores 30000.
    ui->inputresolution->setCurrentIndex(ui->inputresolution->findText("1280 x 720"));
    EXPECT_EQ(Texts(ui->inputfps), QStringList{"30"});
    ui->checkHflip->setChecked(true);
    ui->OK->click();
    // The key list is what shows that the unchecked Vflip is written too: reading a missing key
    // with toBool would also give false.
    EXPECT_EQ(VideoKeys(), (QStringList{"Video/InputDevice", "Video/InputDriver", "Video/InputFramerate",
                                        "Video/InputHflip", "Video/InputResolution", "Video/InputVflip"}));
    QSettings& s = VideoSettings();
    EXPECT_EQ(s.value("Video/InputDriver").toString(), "System");
    EXPECT_EQ(s.value("Video/InputDevice").toString(), "USB Cam");
    EXPECT_EQ(s.value("Video/InputResolution").toSize(), QSize(1280, 720));
    EXPECT_EQ(s.value("Video/InputFramerate").toInt(), 30000);
    EXPECT_FALSE(s.value("Video/InputVflip").toBool());
    EXPECT_TRUE(s.value("Video/InputHflip").toBool());
}

TEST_F(VideoDeviceDialog, DeckLinkCardAndItsModes) {
    choosevideoio dialog(nullptr, FakeCameras());
    Ui_choosevideoio* ui = dialog.form();
    dialog.show();
    ui->inputdriver->setCurrentIndex(1);
    EXPECT_EQ(dialog.driverShown(), "Blackmagic");
    EXPECT_EQ(Texts(ui->VideoInput), QStringList{"DeckLink Test 1"});
    ui->VideoInput->setCurrentItem(ui->VideoInput->topLevelItem(0));
    // The sizes keep the card's mode order, 1080p before 720p, where a system camera's sizes are
    // sorted by width.
    EXPECT_EQ(Texts(ui->inputresolution), (QStringList{"1920 x 1080", "1280 x 720"}));
    // The data is the place among the sizes, not among the modes: 720p50 is the card's third mode
    // but its size is the second row.
    EXPECT_EQ(ui->inputresolution->itemData(1).toInt(), 1);
    EXPECT_EQ(ui->inputresolution->currentText(), "1920 x 1080");
    EXPECT_EQ(Texts(ui->inputfps), (QStringList{"25", "29.97"}));
    ui->inputfps->setCurrentIndex(1);
    ui->checkVflip->setChecked(true);
    Shot(&dialog, "choosevideoio_decklink");
    ui->OK->click();
    QSettings& s = VideoSettings();
    EXPECT_EQ(VideoKeys().size(), 6);
    EXPECT_EQ(s.value("Video/InputDriver").toString(), "Blackmagic");
    EXPECT_EQ(s.value("Video/InputDevice").toString(), "DeckLink Test 1");
    EXPECT_EQ(s.value("Video/InputResolution").toSize(), QSize(1920, 1080));
    EXPECT_EQ(s.value("Video/InputFramerate").toInt(), 29970);
    EXPECT_TRUE(s.value("Video/InputVflip").toBool());
    dialog.hide();

    // Shown again: every choice comes back from the settings.
    choosevideoio again(nullptr, FakeCameras());
    again.show();
    Ui_choosevideoio* u2 = again.form();
    EXPECT_EQ(u2->inputdriver->currentText(), "Blackmagic");
    ASSERT_NE(u2->VideoInput->currentItem(), nullptr);
    EXPECT_EQ(u2->VideoInput->currentItem()->text(0), "DeckLink Test 1");
    EXPECT_EQ(u2->inputresolution->currentText(), "1920 x 1080");
    EXPECT_EQ(u2->inputfps->currentText(), "29.97");
    EXPECT_TRUE(u2->checkVflip->isChecked());
    // Not confirmed with OK, so the settings still hold 1920 x 1080 and the reload below has
    // something to undo.
    u2->inputresolution->setCurrentIndex(1);
    EXPECT_EQ(Texts(u2->inputfps), QStringList{"50"});
    again.retranslate();   // visible: reloads from the settings
    EXPECT_EQ(u2->inputresolution->currentText(), "1920 x 1080");

    // Without the driver the card is gone and the list says so.
    SelectDeckLinkBackend("none");
    // Keeps what the driver switch prints out of the test log; the captured text is dropped. A
    // capture has to be ended before another can begin.
    testing::internal::CaptureStderr();
    // The box already stands on row 1, and setting the same index again sends no change signal.
    // Going through row 0 makes the dialog list the cards anew.
    u2->inputdriver->setCurrentIndex(0);
    u2->inputdriver->setCurrentIndex(1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Texts(u2->VideoInput), QStringList{"No DeckLink card found"});
    EXPECT_TRUE(again.NoInputDevice());
}

// No camera at all: the list says so in a line that cannot be chosen, and OK
// stores no device.
TEST_F(VideoDeviceDialog, NoCameraIsSaid) {
    // A copy with two functions replaced. loads and probe stay as they were, but with no names
    // there is no position to ask them about.
    VideoIOCameras none = FakeCameras();
    none.descriptions = [] { return QStringList(); };
    none.defaultDescription = [] { return QString(); };
    choosevideoio dialog(nullptr, none);
    dialog.show();
    Ui_choosevideoio* ui = dialog.form();
    EXPECT_EQ(Texts(ui->VideoInput), QStringList{"No camera found"});
    EXPECT_EQ(ui->VideoInput->topLevelItem(0)->flags(), Qt::NoItemFlags);
    EXPECT_TRUE(dialog.NoInputDevice());
    // The flags stop a user from choosing the line, but code can still make it the current item;
    // even then no resolutions may appear.
    ui->VideoInput->setCurrentItem(ui->VideoInput->topLevelItem(0));
    EXPECT_EQ(ui->inputresolution->count(), 0);
    Shot(&dialog, "choosevideoio_no_camera");
    ui->OK->click();
    EXPECT_EQ(VideoSettings().value("Video/InputDevice").toString(), "");
    // The opposite case, with cameras present, so that NoInputDevice is seen to give both answers.
    choosevideoio some(nullptr, FakeCameras());
    some.show();
    EXPECT_FALSE(some.NoInputDevice());
}

TEST_F(VideoDeviceDialog, UnknownStoredDriverShowsSystemWithAnEmptyList) {
    // This name is not in the driver box. The box falls back to its first row while driverShown
    // keeps the stored name, and the stored USB Cam is not listed although the system has it.
    VideoSettings().setValue("Video/InputDriver", "Firewire");
    VideoSettings().setValue("Video/InputDevice", "USB Cam");
    choosevideoio dialog(nullptr, FakeCameras());
    dialog.show();
    Ui_choosevideoio* ui = dialog.form();
    EXPECT_EQ(ui->inputdriver->currentText(), "System");
    EXPECT_EQ(dialog.driverShown(), "Firewire");
    EXPECT_EQ(Texts(ui->VideoInput), QStringList{"No camera found"});
    Shot(&dialog, "choosevideoio_unknown_driver");
    // Choosing System for real lists the cameras, in the system's order (the list
    // is sorted only when the dialog is shown).
    ui->inputdriver->setCurrentIndex(1);
    // Back to row 0 by way of row 1, as the box stood on row 0 from the start and would not have
    // reported a change.
    ui->inputdriver->setCurrentIndex(0);
    // Positions 0 and 2 of the system's list: the second USB Cam and the camera that does not load
    // are left out here too.
    EXPECT_EQ(Texts(ui->VideoInput), (QStringList{"USB Cam", "Front Cam"}));
}

}   // namespace
