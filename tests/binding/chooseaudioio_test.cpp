// The audio I/O dialog against a private PulseAudio (stereo 44.1k and 48k null sinks
// and a 6-channel one) and a JACK dummy server: its settings and their older keys,
// OK / Cancel / the close button, the test switch, the refresh, the shared-mode rate
// check, the channel matrices, device notifications and the control-app lookup.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QtTest/qtestspontaneevent.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>
#include <memory>
#include <string>

#include "build_paths.h"
#include "clivelib.h"
#include "devices/layer_adapters.h"
#include "devices/layer_hooks.h"
#include "dialogs/chooseaudioio.h"
#include "dialogs/dialog_services.h"
#include "dialogs/matrix_selection.h"
#include "modal_closer.h"
#include "sound_servers.h"
#include "sound_test_util.h"
#include "tempdir.h"
#include "tone.h"

namespace {

using zbt::Pump;

// Tests the condition before the clock, so a result that is already there succeeds even with a
// limit of 0. Between tests it pumps events for 10 ms, which lets timers and queued signals on the
// GUI thread run while a test waits. The limit can be overrun by one such step.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        Pump(10);
    }
    return true;
}

// Looks a child widget up by type and object name. A wrong name or type is reported with the name,
// but the null still goes back to the caller, so a form rename has to be followed here.
template <typename T>
T* W(QWidget& dialog, const char* name) {
    T* w = dialog.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The device names a list holds (what the choice stores), whatever it shows.
QString ItemName(const QTreeWidgetItem* item) {
    // An item without user data shows its own name, so its text is taken instead.
    const QVariant name = item->data(0, Qt::UserRole);
    return name.isValid() ? name.toString() : item->text(0);
}

// Gives the names in list order and leaves nested items out; the tests use it to look for a device
// and to print a list that lacked one.
QStringList Texts(QTreeWidget* list) {
    QStringList t;
    for (int i = 0; i < list->topLevelItemCount(); ++i) t << ItemName(list->topLevelItem(i));
    return t;
}

// Matches the stored name, not the shown text: a sink "desk" shown as "Desk_Interface" is found
// under "desk". The first match wins, and null means the list does not hold the device.
QTreeWidgetItem* ItemNamed(QTreeWidget* list, const QString& name) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (ItemName(list->topLevelItem(i)) == name) return list->topLevelItem(i);
    return nullptr;
}

// Reduces a device to its channel names in order, so a whole mapping is compared in one
// expectation; a swapped left and right would show.
QStringList ChannelNames(const ZenuAudioDevice& d) {
    QStringList n;
    for (const AudioChannel& c : d.channels) n << c.name;
    return n;
}

// The widget is rendered by grab itself, so this also works on the offscreen screen. mkpath
// succeeds when the folder exists, and a picture that cannot be saved fails the test.
void Screenshot(QWidget& w, const QString& name) {
    QDir().mkpath(zt::paths::kScreenshotDir);
    EXPECT_TRUE(w.grab().save(QDir(zt::paths::kScreenshotDir).filePath(name + ".png")));
}

// An item view takes its mouse events through the viewport, and visualRect is in viewport
// coordinates, so both events go there and not to the matrix widget. Marking a cell this way takes
// the same path as a user's click.
void PressCell(matrixSelection* m, int row, int column) {
    const QRect r = m->visualRect(m->model()->index(row, column));
    QTest::mousePress(m->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(m->viewport(), Qt::LeftButton, {}, r.center());
}

// The close button of the window: a spontaneous close event.
void CloseButton(QWidget& w) {
    QCloseEvent e;
    // QEvent has no public setter for this flag; the helper from Qt's test library reaches it. The
    // flag is what tells a close by the user from a close() by the program, and the dialog treats
    // the two differently.
    QSpontaneKeyEvent::setSpontaneous(&e);
    // sendEvent would clear the flag; the window system delivers it as it is.
    static_cast<QObject&>(w).event(&e);
}

// The live panel's switch as the dialog sees it; refuses unless a test answers.
struct TestCue : LiveCue {
    std::function<bool(bool)> answer;
    bool SetMicAndCue(bool on) override { return answer ? answer(on) : false; }
};

// Gives each test its own sound server, a fresh lib behind the global liveLib and empty settings.
// Tests write their settings before MakeDialog, because the constructor reads them and applies
// them to the lib. Dialogs are locals of the test body, so they are gone before TearDown takes the
// lib away.
class AudioDialog : public ::testing::Test {
protected:
    void SetUp() override {
        zbt::StartPulseForLayers(
            &pulse_, {{"s48", 2, 48000, "s48"}, {"s44", 2, 44100, "s44"}, {"six", 6, 48000, "six"}});
        // A fatal assertion inside a helper returns from the helper alone. Without this check the
        // set-up would go on with a server that did not start.
        if (HasFatalFailure()) return;
        lib_ = std::make_unique<CLiveLib>();
        AttachLinuxAudioLayers(lib_.get());
        liveLib = lib_.get();
        // Settings outlive a test, so keys left by the one before would change what the next
        // dialog reads.
        QSettings().clear();
    }
    // The global pointer is cleared before its object goes, so it does not dangle. The lib goes
    // before pulse_, which is destroyed with the fixture, so the layers can let go while their
    // server still answers.
    void TearDown() override {
        liveLib = nullptr;
        lib_.reset();
    }

    // A dialog as the main window owns it: hideme hides it.
    std::unique_ptr<chooseaudioio> MakeDialog() {
        auto d = std::make_unique<chooseaudioio>(cue);
        QObject::connect(d.get(), &chooseaudioio::hideme, d.get(), &QWidget::hide);
        return d;
    }
    // Shows the dialog and waits for its first refresh.
    void ShowAndRefresh(chooseaudioio& d) {
        // The count is taken before the show, so a refresh that comes quickly is not missed. The
        // assertion ends this helper alone; the test body goes on after a timeout and fails on its
        // own checks.
        const int before = d.refreshes;
        d.show();
        ASSERT_TRUE(WaitFor([&] { return d.refreshes > before; }, 5000));
        Pump(50);
    }

    zt::PulseServer pulse_;
    std::unique_ptr<CLiveLib> lib_;
    TestCue cue;
};

// Starts from empty settings and follows the defaults through the dialog's fields, the lib, the
// widgets and the stored geometry.
TEST_F(AudioDialog, WithoutStoredKeysAppliesOffAndShowsTheDefaults) {
    auto d = MakeDialog();
    EXPECT_EQ(d->audioInterface, "Off");
    EXPECT_EQ(d->inputDevice.name, "System default");
    EXPECT_EQ(d->outputDevice.name, "System default");
    EXPECT_EQ(d->monoInput, 0);
    EXPECT_EQ(d->monoOutput, 0);
    // The sign carries the choice and the magnitude the number: -10 means the default button is on
    // and the field shows "10".
    EXPECT_EQ(d->wasapiLatency, -10);
    // Construction applied the choice to the lib.
    EXPECT_EQ(lib_->audioInterface, "Off");
    EXPECT_EQ(lib_->wasapiLatency, -10);
    EXPECT_EQ(lib_->inputDevice.name, "System default");
    ShowAndRefresh(*d);
    // The interface stays "Off" while the combo stands on its Standard Windows entry. The key is
    // read from the item's data, because the shown text is a different one.
    EXPECT_EQ(W<QComboBox>(*d, "asio")->currentData().toString(), "Standard Windows");
    EXPECT_TRUE(W<QRadioButton>(*d, "radioButtonDefault")->isChecked());
    EXPECT_EQ(W<QLineEdit>(*d, "valueLatency")->text(), "10");
    EXPECT_EQ(d->windowTitle(), "Select audio I/O");
    EXPECT_FALSE(d->windowFlags() & Qt::WindowContextHelpButtonHint);
    // Qt audio over the private server: the sinks, their monitors and the default.
    QTreeWidget* in = W<QTreeWidget>(*d, "AudioInput");
    QTreeWidget* out = W<QTreeWidget>(*d, "AudioOutput");
    EXPECT_TRUE(in->isVisible());
    EXPECT_FALSE(W<QTreeWidget>(*d, "inputdevices")->isVisible());
    EXPECT_TRUE(Texts(out).contains("System default"));
    EXPECT_TRUE(Texts(out).contains("s44"));
    ASSERT_NE(in->currentItem(), nullptr);
    EXPECT_EQ(in->currentItem()->text(0), "System default");
    EXPECT_TRUE(W<QPushButton>(*d, "OK")->isEnabled());
    EXPECT_TRUE(W<QPushButton>(*d, "checkCue")->isEnabled());
    // The stored default (0,20)-(800,600) gives the size, 801 x 581: wider than the
    // 800-wide offscreen screen, so it keeps the screen's width less the frame drawn
    // round it (halving it cut the channel buttons), and is centred.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The sizes below hold only for a screen 800 wide, so another width stops the test here
    // instead of failing with puzzling numbers.
    ASSERT_EQ(screen.width(), 800);
    // The dialog has a member named geometry that hides QWidget's method of that name, hence the
    // qualified call. The frame's width is the outer width less the inner one.
    const int frame = d->frameGeometry().width() - d->QWidget::geometry().width();
    // QRect counts both corner points, so 0 to 800 is 801 wide and 20 to 600 is 581 high. Only the
    // width has to give way to the screen; the height stays.
    EXPECT_EQ(d->geometry.size(), QSize(800 - frame, 581));
    EXPECT_TRUE(screen.contains(d->geometry));
    EXPECT_EQ(d->QWidget::geometry().topLeft(), d->geometry.topLeft());   // the form's minimum may widen it
    Screenshot(*d, "chooseaudioio_qt");
    d->hide();
    // Hiding is enough to store the geometry, the dialog need not be destroyed. The stored value
    // is the member, not the size the form's minimum may have forced on the window.
    EXPECT_EQ(QSettings().value("Geometry/ChooseAudioIO").toRect(), d->geometry);
}

// One older setting and what it has to become: storedMode is the value written, mode the one the
// dialog holds after reading it, and channels how many of the two older channel keys are used.
struct LegacyCase {
    int storedMode;
    int channels;
    int mode;
};

// Modes 0 and 1 give both channels and become 1. Modes 2, 3 and 6 use the first channel alone, and
// of these 2 becomes 0 while 3 and 6 become 1.
TEST_F(AudioDialog, OlderJackChannelKeysAreMigratedByMode) {
    for (const LegacyCase& c : {LegacyCase{0, 2, 1}, LegacyCase{1, 2, 1}, LegacyCase{2, 1, 0},
                                LegacyCase{3, 1, 1}, LegacyCase{6, 1, 1}}) {
        SCOPED_TRACE(c.storedMode);
        QSettings s;
        // The cases share one settings store, so each starts from an empty one.
        s.clear();
        s.setValue("Audio/ASIODriver", "default");   // no "Audio/Interface": the older layout
        s.setValue("Audio/Input", "default");
        s.setValue("Audio/UseInputsMode", c.storedMode);
        s.setValue("Audio/InputChn1", 3);
        s.setValue("Audio/InputChn1Name", "capture_4");
        s.setValue("Audio/InputChn2", 4);
        s.setValue("Audio/InputChn2Name", "capture_5");
        // Both layouts stored: the older keys win.
        s.beginWriteArray("Audio/InputMChns", 3);
        // These entries differ from the older keys in number and in names. A dialog that took the
        // array would show three channels starting with "x0" at index 0, not "capture_4" at index
        // 3.
        for (int i = 0; i < 3; ++i) {
            s.setArrayIndex(i);
            s.setValue("Chn", i);
            s.setValue("Name", QString("x%1").arg(i));
        }
        s.endArray();
        s.sync();
        auto d = MakeDialog();
        EXPECT_EQ(d->audioInterface, "ASIO");
        EXPECT_TRUE(d->multiChannel);
        EXPECT_TRUE(d->asioMode);
        EXPECT_EQ(d->inputsMode, c.mode);
        // Fatal, because the lines below index the channel list. The second name is looked at only
        // in the cases that have two channels.
        ASSERT_EQ(d->inputDevice.channels.size(), c.channels);
        EXPECT_EQ(d->inputDevice.channels[0].index, 3);
        EXPECT_EQ(d->inputDevice.channels[0].name, "capture_4");
        if (c.channels == 2) { EXPECT_EQ(d->inputDevice.channels[1].name, "capture_5"); }
        EXPECT_EQ(lib_->audioInterface, "ASIO");
        EXPECT_EQ(ChannelNames(lib_->inputDevice), ChannelNames(d->inputDevice));
    }
}

// The old name of the primary capture device is read as "System default" with the plain pair L and
// R, while the output takes its stored array as it is.
TEST_F(AudioDialog, StoredChannelArraysAndThePrimaryRule) {
    QSettings s;
    s.setValue("Audio/Interface", "Wasapi Shared Mode");
    s.setValue("Audio/Input", "Primary Sound Capture Driver");
    s.setValue("Audio/Output", "six");
    s.setValue("Audio/InputChn1", 7);   // older keys count only for the JACK host
    s.beginWriteArray("Audio/OutputMChns", 2);
    s.setArrayIndex(0);
    s.setValue("Chn", 4);
    // Chn counts from 0 and the name from 1, so the fifth channel is stored as 4 and "5".
    s.setValue("Name", "5");
    s.setArrayIndex(1);
    s.setValue("Chn", 5);
    s.setValue("Name", "6");
    s.endArray();
    s.sync();
    auto d = MakeDialog();
    EXPECT_EQ(d->audioInterface, "Wasapi Shared Mode");
    EXPECT_TRUE(d->multiChannel);
    EXPECT_FALSE(d->asioMode);
    EXPECT_EQ(d->inputDevice.name, "System default");
    EXPECT_EQ(ChannelNames(d->inputDevice), (QStringList{"L", "R"}));
    EXPECT_EQ(d->outputDevice.name, "six");
    ASSERT_EQ(d->outputDevice.channels.size(), 2);
    EXPECT_EQ(d->outputDevice.channels[0].index, 4);
    EXPECT_EQ(d->outputDevice.channels[1].index, 5);
    EXPECT_EQ(lib_->outputDevice.channels.size(), 2);
}

// The first three fields describe what is chosen and the signed number it is stored as; the last
// two describe what the next dialog has to show for that number.
struct LatencyCase {
    bool custom;
    const char* text;
    int stored;
    bool defaultNext;
    const char* shownNext;
};

// A custom 20 is stored as 20 and a default 20 as -20. Text that is no number is stored as 0, and
// 0 carries no sign, so the custom choice comes back as the default button with "0" in the field.
TEST_F(AudioDialog, LatencyChoiceIsStoredInItsSign) {
    for (const LatencyCase& c :
         {LatencyCase{true, "20", 20, false, "20"}, LatencyCase{false, "20", -20, true, "20"},
          LatencyCase{true, "abc", 0, true, "0"}}) {
        SCOPED_TRACE(c.text);
        QSettings().clear();
        {
            auto d = MakeDialog();
            ShowAndRefresh(*d);
            (c.custom ? W<QRadioButton>(*d, "radioButtonCustom") : W<QRadioButton>(*d, "radioButtonDefault"))
                ->setChecked(true);
            W<QLineEdit>(*d, "valueLatency")->setText(c.text);
            d->on_OK_clicked();
            EXPECT_FALSE(d->isVisible());
            EXPECT_EQ(QSettings().value("Audio/WasapiLatency").toInt(), c.stored);
            EXPECT_EQ(lib_->wasapiLatency, c.stored);
        }
        // The first dialog is already destroyed by the end of its block, so this one can know the
        // choice only from what was kept outside it.
        auto next = MakeDialog();
        EXPECT_EQ(next->wasapiLatency, c.stored);
        ShowAndRefresh(*next);
        EXPECT_EQ(W<QRadioButton>(*next, "radioButtonDefault")->isChecked(), c.defaultNext);
        EXPECT_EQ(W<QLineEdit>(*next, "valueLatency")->text(), c.shownNext);
    }
}

// Follows one choice through the test switch: on, ended by a change, refused, then cancelled. The
// stored 1 stands for left; right is 2 and mix is 3, so each value in the lib tells which button
// was applied last.
TEST_F(AudioDialog, TestSwitchAppliesAndCancelRestoresTheSnapshot) {
    QSettings().setValue("Audio/MonoInput", 1);
    auto d = MakeDialog();
    QList<bool> cue;
    bool answer = true;
    // The local list hides the fixture's member of the same name, so this-> is needed to reach the
    // switch.
    this->cue.answer = [&](bool on) {
        cue << on;
        return answer;
    };
    ShowAndRefresh(*d);
    QPushButton* test = W<QPushButton>(*d, "checkCue");
    QPushButton* ok = W<QPushButton>(*d, "OK");
    QPushButton* cancel = W<QPushButton>(*d, "Cancel");
    EXPECT_TRUE(W<QRadioButton>(*d, "left")->isChecked());
    W<QRadioButton>(*d, "right")->click();
    W<QRadioButton>(*d, "radioButtonCustom")->click();
    W<QLineEdit>(*d, "valueLatency")->setText("30");
    ASSERT_TRUE(test->isEnabled());
    test->click();   // on: the choice is applied at once
    EXPECT_TRUE(test->isChecked());
    EXPECT_EQ(cue, (QList<bool>{true}));
    EXPECT_EQ(lib_->monoInput, 2);
    EXPECT_EQ(lib_->wasapiLatency, 30);
    EXPECT_EQ(QSettings().value("Audio/MonoInput").toInt(), 2);
    // OK and Cancel are locked while the test runs. They come back once it ends, whether by a
    // changed choice or by a refusal.
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    // A changed choice ends the test.
    W<QRadioButton>(*d, "mix")->click();
    EXPECT_FALSE(test->isChecked());
    // The change itself asked the live panel to switch off; the test button was not clicked for
    // it.
    EXPECT_EQ(cue, (QList<bool>{true, false}));
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    // The live panel refuses: the switch goes back off without a word.
    answer = false;
    test->click();
    EXPECT_FALSE(test->isChecked());
    EXPECT_EQ(cue, (QList<bool>{true, false, true}));
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_EQ(lib_->monoInput, 3);   // applied before asking
    QSignalSpy hidden(d.get(), &chooseaudioio::hideme);
    cancel->click();
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_FALSE(d->isVisible());
    // The snapshot dates from the show. By now the switch has put 2 and then 3 into the lib and
    // the latency 30, yet Cancel brings back 1 and -10 in the dialog, the lib and the settings.
    EXPECT_EQ(d->monoInput, 1);
    EXPECT_EQ(lib_->monoInput, 1);
    EXPECT_EQ(lib_->wasapiLatency, -10);
    EXPECT_EQ(QSettings().value("Audio/MonoInput").toInt(), 1);
    EXPECT_EQ(QSettings().value("Audio/WasapiLatency").toInt(), -10);
}

// Runs the same steps twice, with the choice applied by the test switch in both. The window's
// close button takes the output back to 0; close() called by the program leaves the applied 1 in
// place.
TEST_F(AudioDialog, CloseButtonRestoresTheSnapshotAndAProgramCloseDoesNot) {
    auto d = MakeDialog();
    cue.answer = [](bool) { return true; };
    ShowAndRefresh(*d);
    W<QRadioButton>(*d, "right_out")->click();
    W<QPushButton>(*d, "checkCue")->click();
    EXPECT_EQ(lib_->monoOutput, 2);
    CloseButton(*d);   // works while the test runs
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(W<QPushButton>(*d, "checkCue")->isChecked());   // the hide ends the test
    EXPECT_EQ(lib_->monoOutput, 0);
    EXPECT_EQ(QSettings().value("Audio/MonoOutput").toInt(), 0);

    // The same dialog is shown again with the restored value 0, so a 1 found after the second
    // close can only come from this round.
    ShowAndRefresh(*d);
    W<QRadioButton>(*d, "left_out")->click();
    W<QPushButton>(*d, "checkCue")->click();
    EXPECT_EQ(lib_->monoOutput, 1);
    EXPECT_TRUE(d->close());   // asked for by the program: accepted as it is
    EXPECT_EQ(lib_->monoOutput, 1);
}

TEST_F(AudioDialog, SharedModeRateMismatchDisablesOkAndSaysSo) {
    QSettings s;
    s.setValue("Audio/Interface", "Wasapi Shared Mode");
    s.setValue("Audio/Input", "s44.monitor");
    s.setValue("Audio/Output", "s48");
    s.sync();
    // The mismatch opens a modal box, which would hold the test until somebody answers it. The
    // closer therefore has to exist before the dialog can refresh.
    zt::ModalCloser closer;
    auto d = MakeDialog();
    ShowAndRefresh(*d);
    ASSERT_TRUE(WaitFor([&] { return !closer.Closed().isEmpty(); }, 3000));
    // The closer reports a box as its title and its text joined by a bar.
    EXPECT_EQ(closer.Closed().first(),
              "Samplerates not Equal|For PulseAudio (shared), samplerates of input and output have to be the "
              "same !");
    EXPECT_FALSE(W<QPushButton>(*d, "OK")->isEnabled());
    EXPECT_FALSE(W<QPushButton>(*d, "checkCue")->isEnabled());
    EXPECT_TRUE(W<QLabel>(*d, "label_input_fs")->isVisible());
    EXPECT_EQ(W<QLabel>(*d, "label_input_fs")->text(), "! Input FS = 44100 Hz");
    EXPECT_EQ(W<QLabel>(*d, "label_output_fs")->text(), "! Output FS = 48000 Hz");
    EXPECT_TRUE(W<QFrame>(*d, "frameWasapiLatency")->isVisible());
    Screenshot(*d, "chooseaudioio_rate_mismatch");

    // The same rates on both sides: no box, OK enabled.
    const int boxes = closer.Closed().size();
    QTreeWidget* in = W<QTreeWidget>(*d, "inputdevices");
    // This monitor runs at 48000 Hz like the chosen output, where s44.monitor had 44100. That
    // clears the mismatch without touching the output.
    QTreeWidgetItem* hit = ItemNamed(in, "s48.monitor");
    ASSERT_NE(hit, nullptr);
    in->setCurrentItem(hit);
    Pump(100);
    EXPECT_EQ(closer.Closed().size(), boxes);
    EXPECT_FALSE(W<QLabel>(*d, "label_input_fs")->isVisible());
    EXPECT_TRUE(W<QPushButton>(*d, "OK")->isEnabled());
}

// The lists show PulseAudio's descriptions; the choice and the settings keep the names.
TEST_F(AudioDialog, ListsShowTheDescriptionAndOkStoresTheName) {
    ASSERT_EQ(pulse_.Pactl("load-module module-null-sink sink_name=desk rate=48000 "
                           "sink_properties=device.description=Desk_Interface"),
              0);
    QSettings s;
    s.setValue("Audio/Interface", "Wasapi Shared Mode");
    s.setValue("Audio/Input", "s48.monitor");
    s.setValue("Audio/Output", "s48");
    s.sync();
    auto d = MakeDialog();
    ShowAndRefresh(*d);
    QTreeWidget* out = W<QTreeWidget>(*d, "outputdevices");
    QTreeWidgetItem* desk = ItemNamed(out, "desk");
    ASSERT_NE(desk, nullptr) << Texts(out).join(",").toStdString();
    EXPECT_EQ(desk->text(0), "Desk_Interface");
    // findItems searches the shown text, so an empty result proves that the raw name is not on
    // screen.
    EXPECT_TRUE(out->findItems("desk", Qt::MatchExactly).isEmpty());
    // A null sink brings its own monitor source. That is why a device loaded as an output also
    // appears among the inputs, under a description of its own.
    QTreeWidgetItem* monitor = ItemNamed(W<QTreeWidget>(*d, "inputdevices"), "desk.monitor");
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->text(0), "Monitor of Desk_Interface");
    out->setCurrentItem(desk);
    Pump(100);
    ASSERT_EQ(d->outputRecords.size(), 2);   // the named device's channels were listed
    W<QPushButton>(*d, "OK")->click();
    EXPECT_EQ(lib_->outputDevice.name, "desk");
    EXPECT_EQ(QSettings().value("Audio/Output").toString(), "desk");
}

// Both devices have two channels, so there is nothing to map: the mode is fixed to Stereo and the
// matrix gives way to the mono choice. The stored mode 0 is there to be overruled.
TEST_F(AudioDialog, TwoChannelDevicesHideTheMatrices) {
    QSettings s;
    s.setValue("Audio/Interface", "Wasapi Shared Mode");
    s.setValue("Audio/Input", "s48.monitor");
    s.setValue("Audio/Output", "s48");
    s.setValue("Audio/UseInputsMode", 0);
    s.sync();
    auto d = MakeDialog();
    ShowAndRefresh(*d);
    for (const char* name : {"UseInputsModes", "UseOutputsModes"}) {
        QComboBox* modes = W<QComboBox>(*d, name);
        EXPECT_EQ(modes->currentText(), "Stereo") << name;
        EXPECT_FALSE(modes->isEnabled()) << name;
        EXPECT_FALSE(modes->isVisible()) << name;
    }
    EXPECT_FALSE(W<matrixSelection>(*d, "InputMatrix")->isVisible());
    EXPECT_FALSE(W<matrixSelection>(*d, "OutputMatrix")->isVisible());
    EXPECT_TRUE(W<QFrame>(*d, "MonoInputframe")->isVisible());
    EXPECT_TRUE(W<QFrame>(*d, "MonoOutputframe")->isVisible());
    EXPECT_EQ(ChannelNames(d->inputDevice), (QStringList{"L", "R"}));
    EXPECT_EQ(ChannelNames(d->outputDevice), (QStringList{"L", "R"}));
    EXPECT_TRUE(W<QPushButton>(*d, "OK")->isEnabled());
    Screenshot(*d, "chooseaudioio_shared_stereo");
    d->on_OK_clicked();
    EXPECT_EQ(lib_->outputDevice.name, "s48");
    EXPECT_EQ(lib_->outputDevice.channels.size(), 2);
    EXPECT_EQ(lib_->outputDevice.channels[1].index, 1);
    // OK stores the mode in force, not the one that was read, so the 0 written above has become 1.
    EXPECT_EQ(QSettings().value("Audio/UseInputsMode").toInt(), 1);
}

// Goes from an incomplete mapping to a stored one and back. OK stays disabled until both columns
// of the stereo mode have a mark, and the marks have to survive hiding and showing the dialog.
TEST_F(AudioDialog, SixChannelsNeedEveryColumnChosenAndOkWritesTheArrays) {
    QSettings s;
    s.setValue("Audio/Interface", "Wasapi Shared Mode");
    s.setValue("Audio/Input", "s48.monitor");
    s.setValue("Audio/Output", "six");
    s.setValue("Audio/UseOutputsMode", 1);   // Stereo: two columns
    // These keys belong to the older layout. Their value does not matter; they are written so that
    // OK has something to remove.
    for (const char* k :
         {"Audio/InputChn1", "Audio/InputChn1Name", "Audio/OutputChn1", "Audio/OutputChn2Name"})
        s.setValue(k, 1);
    s.sync();
    auto d = MakeDialog();
    ShowAndRefresh(*d);
    matrixSelection* m = W<matrixSelection>(*d, "OutputMatrix");
    QComboBox* modes = W<QComboBox>(*d, "UseOutputsModes");
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(modes->isVisible());
    EXPECT_TRUE(modes->isEnabled());
    EXPECT_EQ(m->rowCount(), 6);
    EXPECT_EQ(m->columnCount(), 2);
    EXPECT_FALSE(W<QFrame>(*d, "MonoOutputframe")->isVisible());
    QPushButton* ok = W<QPushButton>(*d, "OK");
    EXPECT_FALSE(ok->isEnabled());   // stored L/R name no row of "1".."6"
    // The row is the device's channel and the column the place in the stereo pair. Row 4 in column
    // 0 therefore sends the first channel to index 4, which the device calls "5".
    PressCell(m, 4, 0);
    EXPECT_FALSE(ok->isEnabled());
    PressCell(m, 5, 1);
    EXPECT_TRUE(ok->isEnabled());
    PressCell(m, 5, 1);   // unmarked again
    EXPECT_FALSE(ok->isEnabled());
    PressCell(m, 5, 1);
    Screenshot(*d, "chooseaudioio_six_channels");
    ok->click();
    EXPECT_FALSE(d->isVisible());
    QSettings r;
    // beginReadArray returns the stored length. It is checked first, since reading beyond the end
    // would give default values and not an error.
    ASSERT_EQ(r.beginReadArray("Audio/OutputMChns"), 2);
    r.setArrayIndex(0);
    EXPECT_EQ(r.value("Chn").toInt(), 4);
    EXPECT_EQ(r.value("Name").toString(), "5");
    r.setArrayIndex(1);
    EXPECT_EQ(r.value("Chn").toInt(), 5);
    EXPECT_EQ(r.value("Name").toString(), "6");
    r.endArray();
    EXPECT_EQ(r.beginReadArray("Audio/InputMChns"), 2);
    r.endArray();
    for (const char* k :
         {"Audio/InputChn1", "Audio/InputChn1Name", "Audio/OutputChn1", "Audio/OutputChn2Name"})
        EXPECT_FALSE(r.contains(k)) << k;
    EXPECT_EQ(lib_->outputDevice.name, "six");
    ASSERT_EQ(lib_->outputDevice.channels.size(), 2);
    EXPECT_EQ(lib_->outputDevice.channels[0].index, 4);
    EXPECT_EQ(lib_->outputDevice.channels[1].index, 5);
    EXPECT_EQ(lib_->monoOutput, 0);   // the matrix maps the output

    // The next show marks the stored mapping again.
    ShowAndRefresh(*d);
    // The names "5" and "6" from the stored array find their rows again, 4 and 5, and so OK is
    // enabled at once.
    EXPECT_TRUE(m->IsMarked(4, 0));
    EXPECT_TRUE(m->IsMarked(5, 1));
    EXPECT_TRUE(ok->isEnabled());
}

// The notifications come 40 ms apart and are gathered into one delayed refresh. The count is read
// after a further 1.2 s, long enough for a second refresh to show if the burst had caused one.
TEST_F(AudioDialog, ABurstOfDeviceTriggersGivesOneRefresh) {
    QSettings().setValue("Audio/Interface", "Wasapi Shared Mode");
    auto d = MakeDialog();
    ShowAndRefresh(*d);
    const int before = d->refreshes;
    for (int i = 0; i < 5; ++i) {
        d->DeviceChanged(QString(), "s44", 1);
        Pump(40);
    }
    Pump(1200);
    EXPECT_EQ(d->refreshes, before + 1);
    // A real device arriving while the dialog is shown refreshes the lists.
    ASSERT_EQ(
        pulse_.Pactl("load-module module-null-sink sink_name=late sink_properties=device.description=late"),
        0);
    ASSERT_TRUE(WaitFor([&] { return Texts(W<QTreeWidget>(*d, "outputdevices")).contains("late"); }, 5000));
    // Loading the sink adds a monitor source too, and still the lists are refreshed a single time.
    EXPECT_EQ(d->refreshes, before + 2);
}

// Separates the two steps of a driver change. The old entries go during the call that changes the
// combo, and the new ones come with a later refresh, so devices of the former driver cannot be
// chosen in between.
TEST_F(AudioDialog, DriverTypeChangeEmptiesTheListsAtOnceAndFillsThemLater) {
    auto d = MakeDialog();
    ShowAndRefresh(*d);
    QTreeWidget* single = W<QTreeWidget>(*d, "AudioInput");
    ASSERT_GT(single->topLevelItemCount(), 0);
    QComboBox* type = W<QComboBox>(*d, "asio");
    const int refreshes = d->refreshes;
    // Looks the entry up by its stored key, because the shown text names the Linux layer instead.
    type->setCurrentIndex(type->findData("Wasapi Shared Mode"));
    EXPECT_EQ(single->topLevelItemCount(), 0);
    EXPECT_EQ(d->refreshes, refreshes);
    ASSERT_TRUE(WaitFor([&] { return d->refreshes > refreshes; }, 3000));
    EXPECT_TRUE(Texts(W<QTreeWidget>(*d, "inputdevices")).contains("s44.monitor"));
    EXPECT_TRUE(W<QTreeWidget>(*d, "inputdevices")->isVisible());
    EXPECT_FALSE(single->isVisible());
}

// The process listening on a PulseAudio address ("unix:<path>"), by the peer's
// credentials of a connection to it; -1 when none answers.
pid_t ListeningProcess(const std::string& server) {
    // rfind with position 0 is a starts-with test. An address without the prefix is taken as a
    // plain path.
    const std::string path = server.rfind("unix:", 0) == 0 ? server.substr(5) : server;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal length is refused as well: the path needs a terminating zero, which the zeroed address
    // supplies only if one byte stays free.
    if (path.size() >= sizeof address.sun_path) return -1;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Keeps -1 when either the connect or the credentials call fails, so one value covers each way
    // of not finding the process.
    pid_t pid = -1;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0)
        pid = peer.pid;
    close(fd);
    return pid;
}

// The lists are asked off the GUI thread: with the sound server stopped the dialog
// opens and its event loop keeps turning; the lists fill once the server goes on.
TEST_F(AudioDialog, AStoppedSoundServerLeavesTheDialogWorkingAndTheListsFillWhenItResumes) {
    QSettings().setValue("Audio/Interface", "Wasapi Shared Mode");
    auto d = MakeDialog();
    const pid_t server = ListeningProcess(pulse_.Server());
    // Guards the kill below: a pid of -1 would send the stop signal to every process this user may
    // signal, and 0 to the test's own process group.
    ASSERT_GT(server, 0);
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    // Resumed after 3 s whatever happens here: a GUI thread stuck on the server
    // comes back then, and shows as one long gap.
    std::thread resume([server] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        kill(server, SIGCONT);
    });
    // The dialog is shown by hand here. ShowAndRefresh would wait for the refresh, which cannot
    // come while the server is stopped.
    const int before = d->refreshes;
    d->show();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    // The timer fires on the GUI thread, so a blocked thread appears as a long distance between
    // two ticks.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(10);
    Pump(2000);   // the refresh (500 ms after the show) has asked by now
    // Counts the gap still open at the end as well. A thread blocked from the last tick until the
    // pump returned would not show in longest.
    const qint64 stalled = std::max(longest, clock.elapsed() - last);
    // Read before the join, which blocks until the server goes on; after it these values would no
    // longer describe the stopped server.
    const int filled = d->refreshes;
    QTreeWidget* outputs = W<QTreeWidget>(*d, "outputdevices");
    const int shown = outputs->topLevelItemCount();
    // A joinable thread that is destroyed ends the program, so nothing between its start and this
    // line may leave the test early. The fatal checks come after it.
    resume.join();
    // Measured 16-35 ms between ticks; with the lists asked on the GUI thread 2.4 s,
    // until the server went on.
    EXPECT_LT(stalled, 500) << "the GUI thread waited on the stopped server";
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(filled, before) << "lists filled while the server was stopped";
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(WaitFor([&] { return d->refreshes > before; }, 20000));
    EXPECT_TRUE(Texts(outputs).contains("s48"));
    EXPECT_TRUE(Texts(W<QTreeWidget>(*d, "inputdevices")).contains("s44.monitor"));
}

TEST_F(AudioDialog, UnpluggedDeviceWhileHiddenIsReportedInOneBox) {
    // Receives the index that pactl prints on loading. The unload command further down needs it,
    // without the trailing newline.
    std::string module;
    // The choice holds the name; the notification's text is the description.
    ASSERT_EQ(pulse_.Pactl(
                  "load-module module-null-sink sink_name=gone sink_properties=device.description=Gone_USB",
                  &module),
              0);
    while (!module.empty() && module.back() == '\n') module.pop_back();
    QSettings().setValue("Audio/Output", "gone");
    auto d = MakeDialog();
    ASSERT_EQ(d->outputDevice.name, "gone");
    Pump(300);   // the subscription has read the names
    zt::ModalCloser closer;
    // Holds the first box open. Closed at once, it would be gone before the poll below could read
    // its text and send the second notification.
    closer.Pause(true);
    // While the first box is open a second notification only changes its text.
    QString secondText;
    QString firstText;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A filled secondText means the work is done, so the later ticks of the poll leave the box
        // alone.
        if (!box || !secondText.isEmpty()) return;
        firstText = box->text();
        // Runs inside the event loop of the open box. The call has to return with the text changed
        // and no second box opened; a nested one would hold this handler.
        d->DeviceChanged(QString(), "elsewhere", 8);
        secondText = box->text();
        closer.Pause(false);
    });
    poll.start(50);
    ASSERT_EQ(pulse_.Pactl("unload-module " + module), 0);
    ASSERT_TRUE(WaitFor([&] { return !closer.Closed().isEmpty(); }, 5000));
    // One closed box for two notifications shows that the second reused the first.
    ASSERT_EQ(closer.Closed().size(), 1);
    EXPECT_EQ(firstText, "Your currently selected audio output is removed:\nGone_USB");
    // The second text names the dialog's own two choices, input and then output, and not the
    // device the notification was about. The output appears by its name here, where the first text
    // had the description.
    EXPECT_EQ(secondText, "Your currently selected audio device is unplugged:\nSystem default\ngone");
    // A device that is neither choice gives no box.
    d->DeviceChanged(QString(), "elsewhere", 4);
    Pump(100);
    EXPECT_EQ(closer.Closed().size(), 1);
}

// The last argument selects the wording: 4 gives removed and 2 gives disabled. The device name
// decides between output and input, as "s44" is the chosen output and "System default" the input.
TEST_F(AudioDialog, RemovedOutputTextAndActiveAgainWhileLive) {
    QSettings().setValue("Audio/Output", "s44");
    auto d = MakeDialog();
    zt::ModalCloser closer;
    // The call comes back once the box is closed, so the count can be checked right after it
    // without waiting.
    d->DeviceChanged(QString(), "s44", 4);
    ASSERT_EQ(closer.Closed().size(), 1);
    EXPECT_EQ(closer.Closed().first(), "Error|Your currently selected audio output is removed:\ns44");
    d->DeviceChanged(QString(), "System default", 2);
    ASSERT_EQ(closer.Closed().size(), 2);
    EXPECT_EQ(closer.Closed()[1], "Error|Your currently selected audio input is disabled:\nSystem default");

    QList<int> codes;
    QObject::connect(lib_.get(), &CLiveLib::UpdateCall, [&](QString, int code) { codes << code; });
    // A return of the chosen device matters only in a running call. With live set, the
    // notification sends codes 23 and 22 in that order and opens no box.
    lib_->live = true;
    QElapsedTimer t;
    t.start();
    d->DeviceChanged(QString(), "s44", 1);
    // The pause lies inside the call, so both codes are there by the time it returns.
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_EQ(codes, (QList<int>{23, 22}));
    EXPECT_EQ(closer.Closed().size(), 2);
    lib_->live = false;
}

TEST_F(AudioDialog, JackDriverListsItsPortsAndKeepsTheMatrix) {
    zt::JackServer jack;
    ASSERT_TRUE(jack.Start(48000, 256, 2, 2)) << jack.Error();
    // Comes before the first device listing, as the server is found through the environment.
    jack.ExportToEnvironment();
    // The default server answers under its own name, its ports listed by the probe.
    const QString driver = QString::fromStdString(jack.Name());
    // An empty driver name asks for the list of servers, a given one for the record of that
    // server.
    ASSERT_EQ(lib_->ListAudioDevices(0, kInterfaceAsio, QString()).size(), 1);
    EXPECT_EQ(lib_->ListAudioDevices(0, kInterfaceAsio, QString()).first().name, driver);
    ASSERT_EQ(lib_->ListAudioDevices(0, kInterfaceAsio, driver).size(), 1);
    QSettings s;
    s.setValue("Audio/Interface", "ASIO");
    s.setValue("Audio/Input", driver);
    s.setValue("Audio/Output", driver);
    // The server has two ports in each direction, so whatever mode is stored, the dialog is
    // expected to settle on Stereo. The matrix stays visible and the mode enabled, unlike with a
    // two-channel PulseAudio device.
    s.setValue("Audio/UseInputsMode", 5);
    s.sync();
    auto d = MakeDialog();
    ShowAndRefresh(*d);
    EXPECT_TRUE(W<QTreeWidget>(*d, "asiodevices")->isVisible());
    EXPECT_TRUE(W<QPushButton>(*d, "asiocontrolpanel")->isVisible());
    EXPECT_FALSE(W<QTreeWidget>(*d, "inputdevices")->isVisible());
    matrixSelection* m = W<matrixSelection>(*d, "InputMatrix");
    QComboBox* modes = W<QComboBox>(*d, "UseInputsModes");
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(modes->currentText(), "Stereo");
    EXPECT_TRUE(modes->isEnabled());
    // Choosing another mode runs the choice again, which sets Stereo again.
    modes->setCurrentIndex(0);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so it is raised by name.
    QMetaObject::invokeMethod(modes, "activated", Q_ARG(int, 0));
    EXPECT_EQ(modes->currentText(), "Stereo");
    EXPECT_TRUE(m->isVisible());
    Screenshot(*d, "chooseaudioio_jack");
    // The stereo matrix is complete; OK stores the driver's channels by name.
    QSettings().setValue("Audio/InputChn1", 0);
    ASSERT_TRUE(W<QPushButton>(*d, "OK")->isEnabled());
    W<QPushButton>(*d, "OK")->click();
    QSettings r;
    ASSERT_EQ(r.beginReadArray("Audio/InputMChns"), 2);
    // The second entry of the array: channel 1, stored under the port's name "capture_2".
    r.setArrayIndex(1);
    EXPECT_EQ(r.value("Name").toString(), "capture_2");
    EXPECT_EQ(r.value("Chn").toInt(), 1);
    r.endArray();
    EXPECT_FALSE(r.contains("Audio/InputChn1"));
    EXPECT_EQ(lib_->asioDriver, driver);
    EXPECT_EQ(ChannelNames(lib_->outputDevice), (QStringList{"playback_1", "playback_2"}));
}

// Every text a shown page holds: labels, buttons, list headers and the driver combo.
QStringList ShownTexts(QWidget& d) {
    // The visibility test leaves out the widgets of the other driver pages. The combo's entries
    // are added without it, so a wrong name in the closed list is found from each page.
    QStringList t;
    for (QLabel* w : d.findChildren<QLabel*>())
        if (w->isVisible()) t << w->text();
    for (QAbstractButton* w : d.findChildren<QAbstractButton*>())
        if (w->isVisible()) t << w->text();
    for (QTreeWidget* w : d.findChildren<QTreeWidget*>())
        if (w->isVisible()) t << w->headerItem()->text(0);
    QComboBox* type = d.findChild<QComboBox*>("asio");
    for (int i = 0; type && i < type->count(); ++i) t << type->itemText(i);
    return t;
}

// A mono frame's label sits right above its buttons, however tall the window.
void ExpectFrameTogether(QWidget& d, const char* label, const char* button, const std::string& page) {
    QWidget* l = d.findChild<QWidget*>(label);
    QWidget* b = d.findChild<QWidget*>(button);
    ASSERT_TRUE(l && b);
    // Some pages hide the mono frame; then there is no distance to judge.
    if (!l->isVisible()) return;
    // The positions are taken in the dialog's coordinates, because the two widgets may have
    // different parents. The gap runs from top to top, so it includes the label's own height.
    const int gap = b->mapTo(&d, QPoint(0, 0)).y() - l->mapTo(&d, QPoint(0, 0)).y();
    // The limit grows with the font: a label 16 px high allows a gap below 48 px.
    EXPECT_LT(gap, 3 * l->sizeHint().height())
        << page << ": " << label << " floats " << gap << " px above " << button;
}

// The interface text is the stored key and also the data of the combo entry, so it serves to
// select a page and to check that the page came up.
struct DriverPage {
    const char* interfaceText;
    const char* shown;   // a text the page must show
    const char* file;
};

// Opens the dialog once per driver and checks the words on screen. The stored keys keep the older
// names, so the test makes sure that none of them reaches a shown text.
TEST_F(AudioDialog, EachDriverPageNamesTheLinuxLayerAndKeepsItsFramesTogether) {
    zt::JackServer jack;
    ASSERT_TRUE(jack.Start(48000, 256, 2, 2)) << jack.Error();
    jack.ExportToEnvironment();
    const DriverPage pages[] = {
        {"Standard Windows", "System (Qt)", "chooseaudioio_page_qt"},
        {"Wasapi Shared Mode", "PulseAudio latency", "chooseaudioio_page_pulseaudio"},
        {"Wasapi Exclusive Mode", "ALSA latency", "chooseaudioio_page_alsa"},
        {"ASIO", "JACK server", "chooseaudioio_page_jack"},
    };
    for (const DriverPage& p : pages) {
        QSettings s;
        s.setValue("Audio/Interface", p.interfaceText);
        // The same names are stored for each page. On the JACK page the input is the running
        // server while the output "none" matches nothing, which is what shows the output side
        // following the server.
        s.setValue("Audio/Input", QString::fromStdString(jack.Name()));
        s.setValue("Audio/Output", "none");
        s.sync();
        auto d = MakeDialog();
        // Taller than the content needs, so spare height that went between a label and its buttons
        // would be seen.
        d->resize(840, 900);
        ShowAndRefresh(*d);
        EXPECT_EQ(W<QComboBox>(*d, "asio")->currentData().toString(), p.interfaceText);
        const QStringList texts = ShownTexts(*d);
        EXPECT_TRUE(texts.contains(p.shown)) << p.interfaceText << ": " << texts.join("|").toStdString();
        for (const QString& t : texts) {
            EXPECT_FALSE(t.contains("Wasapi") || t.contains("ASIO"))
                << p.interfaceText << ": " << t.toStdString();
        }
        ExpectFrameTogether(*d, "label_3", "mono", p.interfaceText);
        ExpectFrameTogether(*d, "label_4", "both_out", p.interfaceText);
        if (std::string(p.interfaceText) == "ASIO") {
            // A JACK server is both directions: the output side follows the server chosen.
            EXPECT_TRUE(W<matrixSelection>(*d, "OutputMatrix")->isVisible());
            // Two rows for the two playback ports the server was started with.
            EXPECT_EQ(W<matrixSelection>(*d, "OutputMatrix")->rowCount(), 2);
        }
        Screenshot(*d, p.file);
    }
}

// No sound card (none on these machines): the ALSA page's lists say so in a line
// that neither a click nor the keys can choose.
TEST_F(AudioDialog, WithoutASoundCardTheAlsaListsSaySoInALineThatCannotBeChosen) {
    // Both directions have to be empty. One device in either list would replace the line this test
    // is about.
    if (!lib_->ListAudioDevices(0, kInterfaceExclusive, QString()).isEmpty() ||
        !lib_->ListAudioDevices(1, kInterfaceExclusive, QString()).isEmpty())
        GTEST_SKIP() << "this machine has ALSA hardware";
    QSettings s;
    s.setValue("Audio/Interface", kInterfaceExclusive);
    s.sync();
    auto d = MakeDialog();
    d->resize(840, 700);
    ShowAndRefresh(*d);
    for (const char* name : {"inputdevices", "outputdevices"}) {
        QTreeWidget* list = W<QTreeWidget>(*d, name);
        ASSERT_TRUE(list->isVisible()) << name;
        ASSERT_EQ(list->topLevelItemCount(), 1) << name << ": " << Texts(list).join("|").toStdString();
        QTreeWidgetItem* line = list->topLevelItem(0);
        EXPECT_EQ(line->text(0), QString("No sound card found")) << name;
        // Neither flag may be set. The mouse and the key presses below then check the effect of
        // that, not just the flags.
        EXPECT_FALSE(line->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled)) << name;
        const QRect r = list->visualItemRect(line);
        EXPECT_FALSE(r.isEmpty()) << name;
        // Aims at the middle of the line, where a choosable item would be selected; the keys then
        // try the same from the keyboard.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space);
        Pump(20);
        EXPECT_TRUE(list->selectedItems().isEmpty()) << name;
    }
    // Nothing chosen: no channel matrix to fill, and the line is no device name.
    EXPECT_FALSE(W<matrixSelection>(*d, "InputMatrix")->isVisible());
    EXPECT_FALSE(W<matrixSelection>(*d, "OutputMatrix")->isVisible());
    Screenshot(*d, "chooseaudioio_alsa_no_sound_card");
    // A real click rather than a direct call, since a disabled button ignores it. The checks below
    // hold whether or not OK can be pressed here.
    QTest::mouseClick(W<QPushButton>(*d, "OK"), Qt::LeftButton);
    EXPECT_NE(d->inputDevice.name, QString("No sound card found"));
    EXPECT_NE(d->outputDevice.name, QString("No sound card found"));
}

// The test switch through the real engine: with the cue on, the tone played into
// the "mic" sink (captured from its monitor) is heard on the "hp" sink; off, not.
TEST_F(AudioDialog, TestSwitchRoutesTheMicToTheHeadphones) {
    // Two separate sinks: the tone is played into one and listened for on the other, so it can get
    // across only through the engine.
    for (const char* sink : {"mic", "hp"})
        ASSERT_EQ(pulse_.Pactl(std::string("load-module module-null-sink rate=48000 sink_name=") + sink), 0);
    QSettings s;
    s.setValue("Audio/Interface", "Wasapi Shared Mode");
    s.setValue("Audio/Input", "mic.monitor");
    s.setValue("Audio/Output", "hp");
    s.setValue("Audio/WasapiLatency", 20);
    s.sync();
    zbt::SetupL16Station(*lib_);
    auto d = MakeDialog();
    // What the live panel's microphone-and-cue switch does with the engine.
    cue.answer = [this](bool on) {
        if (on) {
            // The engine comes up before the device, so there is something to take the blocks once
            // they arrive. A failure at either step is reported as a refusal, and the dialog puts
            // its switch back.
            if (lib_->StartEngine(0) != 0) return false;
            QString error;
            if (!lib_->StartAudio(error, 0)) return false;
            lib_->live = true;   // the device block reaches the engine only while live
            lib_->cueOn = true;
            lib_->ApplyCueGain();
        } else {
            // Takes things down in the reverse order: the cue and the live flag first, then the
            // device that delivers blocks, and the engine last.
            lib_->cueOn = false;
            lib_->live = false;
            lib_->StopAudioIO();
            lib_->StopEngine();
        }
        return lib_->cueOn == on;
    };
    ShowAndRefresh(*d);
    zt::TempDir dir("cuetest");
    zt::PeerProcess player;
    // The tone lasts 30 s and has to outlast the three recordings, about 2.6 s each, with the
    // switching between them.
    ASSERT_TRUE(pulse_.Play(&player, "mic", zt::Tone(48000, 2, 30.0, 1000.0, -12.0), 48000, 2, dir.path()))
        << player.Error();
    // Level (RMS, dBFS) and main frequency of 2 s of a source, past the first half second.
    // RMS rather than a coherent measure: a dropout on a loaded machine breaks the
    // tone's phase without taking the tone away.
    struct Heard {
        // A recording that is too short keeps these values, which lie far below the levels
        // expected while the cue is on.
        double rms = -200.0;
        double hz = 0.0;
    };
    auto heard = [&](const char* name, const char* source = "hp.monitor") {
        const std::string raw = dir.path() + "/" + name + ".raw";
        bool recorded = false;
        // Recording blocks for its 2 s, so it runs on a thread of its own while this one keeps
        // pumping events. The pump is 600 ms longer to leave room for starting and writing the
        // file.
        std::thread rec([&] { recorded = pulse_.Record(source, 2, 48000, 2.0, raw); });
        Pump(2600);
        // The join comes before the result flag and the file are read, as the thread writes both.
        rec.join();
        EXPECT_TRUE(recorded);
        const std::vector<float> x = zbt::ReadRawS16(raw);
        const size_t frames = x.size() / 2;
        Heard h;
        if (frames < 48000) return h;
        // Skips the first 24000 frames, half a second at 48000 Hz. The samples are interleaved
        // stereo, hence twice that number in the offset.
        h.rms = zt::RmsDbfs(x.data() + 2 * 24000, frames - 24000, 2, 0);
        h.hz = zt::DominantFrequency(x.data() + 2 * 24000, frames - 24000, 2, 0, 48000);
        return h;
    };
    QPushButton* test = W<QPushButton>(*d, "checkCue");
    ASSERT_TRUE(test->isEnabled());
    test->click();
    ASSERT_TRUE(test->isChecked());
    EXPECT_TRUE(lib_->audioRunning.load());
    EXPECT_EQ(lib_->inputDevice.name, "mic.monitor");
    const Heard mic = heard("mic", "mic.monitor");   // the tone is there to be captured
    EXPECT_GT(mic.rms, -16.0);
    const Heard on = heard("on");
    // Compares with the level measured at the source rather than a fixed figure, so the check is
    // about what the route loses.
    EXPECT_GT(on.rms, mic.rms - 10.0);   // a few dropouts allowed
    EXPECT_NEAR(on.hz, 1000.0, 20.0);
    test->click();
    EXPECT_FALSE(test->isChecked());
    EXPECT_FALSE(lib_->audioRunning.load());
    EXPECT_LT(heard("off").rms, -60.0);
    player.Stop();
}

// ---- control apps of the USB interfaces ----

class UrlSink : public QObject {
    Q_OBJECT
public:
    // The addresses received, in order. Qt calls the handler's slot by its name, which needs the
    // meta-object, and that is why the generated moc file is included at the end.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

TEST(ControlApp, OnlySystemFoldersThenPathAreSearched) {
    // The first folder is named after the app itself; the shared program folders follow.
    const QStringList folders = ControlAppFolders("Tarvo-D Control");
    EXPECT_EQ(folders, (QStringList{"/opt/Tarvo-D Control", "/usr/local/bin", "/usr/bin"}));
    for (const QString& f : folders) EXPECT_FALSE(f.startsWith(QDir::homePath())) << f.toStdString();

    QTemporaryDir a, b, path;
    // Writes a small script under the app's name into a folder, with or without the owner's
    // execute permission. Everything else about the files is equal, so the permission alone
    // decides whether one is found.
    auto put = [](const QString& dir, bool executable) {
        QFile f(QDir(dir).filePath("Tarvo-D Control"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                    : QFile::ReadOwner | QFile::WriteOwner);
    };
    put(a.path(), false);   // not executable: skipped
    put(b.path(), true);
    put(path.path(), true);
    // PATH belongs to the whole process and so would reach later tests; it is put back at the end.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", path.path().toUtf8());
    struct Case {
        QStringList folders;
        QString expected;
    };
    // A program in a given folder wins over the one on PATH. The folder holding the file without
    // execute permission counts as empty, so the search goes on to PATH, as it does with no
    // folders at all.
    for (const Case& c : {Case{{a.path(), b.path()}, QDir(b.path()).filePath("Tarvo-D Control")},
                          Case{{a.path()}, QDir(path.path()).filePath("Tarvo-D Control")},
                          Case{{}, QDir(path.path()).filePath("Tarvo-D Control")}})
        EXPECT_EQ(FindControlApp("Tarvo-D Control", c.folders), c.expected);
    // With nothing on PATH either, the file that cannot be run is still not offered, and the
    // result is empty.
    qputenv("PATH", QByteArray("/nonexistent"));
    EXPECT_EQ(FindControlApp("Tarvo-D Control", {a.path()}), QString());
    qputenv("PATH", oldPath);
}

// Clicks the same button twice, first with the program absent and then with it in place. The
// number of opened pages tells the two outcomes apart.
TEST_F(AudioDialog, ControlAppStartsWithZenuOrTheMakersPageOpens) {
    UrlSink sink;
    // Takes over https addresses for this test, so the page lands in the sink and no browser is
    // started.
    QDesktopServices::setUrlHandler("https", &sink, "open");
    QSettings().setValue("Audio/TarvoControlUrl", "https://tarvo.example/control");
    auto d = MakeDialog();
    ShowAndRefresh(*d);
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir bin;
    qputenv("PATH", bin.path().toUtf8());
    QElapsedTimer t;
    t.start();
    QMetaObject::invokeMethod(d.get(), "on_pushButtonTARVOD_clicked");
    EXPECT_LT(t.elapsed(), 10000);   // no wait for a program that is not there
    ASSERT_EQ(sink.urls.size(), 1);
    EXPECT_EQ(sink.urls.first(), QUrl("https://tarvo.example/control"));

    // Installed on PATH: started with the single argument "zenu", no page.
    const QString args = QDir(bin.path()).filePath("args.txt");
    QFile app(QDir(bin.path()).filePath("Tarvo-D Control"));
    ASSERT_TRUE(app.open(QIODevice::WriteOnly));
    app.write(QString("#!/bin/sh\necho \"$#:$1\" > '%1'\n").arg(args).toUtf8());
    app.close();
    app.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QMetaObject::invokeMethod(d.get(), "on_pushButtonTARVOD_clicked");
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(args); }, 5000));
    // The shell creates the file before echo writes into it, so its existence does not yet mean
    // the text is there.
    Pump(100);
    QFile out(args);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll().trimmed(), "1:zenu");
    // Still the one address from the first click: with the program found, no page is opened.
    EXPECT_EQ(sink.urls.size(), 1);
    qputenv("PATH", oldPath);
    // The sink is a local object, so it is taken out of Qt's handler table before it is destroyed.
    QDesktopServices::unsetUrlHandler("https");
}

}   // namespace

#include "chooseaudioio_test.moc"
