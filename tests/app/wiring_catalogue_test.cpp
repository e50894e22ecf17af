// The settings keys the shell, the phonebook, the player and the editor own, read
// by the program's real windows on an empty store: each reader yields the default
// the key table gives (the options' own keys are checked in tests/options).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "build_paths.h"
#include "clivelib.h"
#include "composed_fixture.h"
#include "wiring.h"
#include "dialogs/keycommands.h"
#include "globals.h"
#include "live/live_window.h"
#include "live/mic_popup.h"
#include "choosestation.h"
#include "mainwindow.h"
#include "player.h"
#include "media_install.h"
#include "shell_fixture.h"

namespace {

class WiringCatalogueTest : public zat::ComposedWindowsTest {};

// Where a window with a default rectangle lands on the test's screen: it stays when
// the screen holds it, else it is centred with each side halved that is too long;
// the window's minimum size then holds (the test screen is 800 x 600).
QRect OnScreen(QRect r, const QWidget* w) {
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    if (!area.contains(r)) {
        if (r.width() > area.width()) r.setWidth(area.width() / 2);
        if (r.height() > area.height()) r.setHeight(area.height() / 2);
        r.moveCenter(area.center());
    }
    if (w) r.setSize(r.size().expandedTo(w->minimumSize()));
    return r;
}

// Where a window never placed opens: its designed size, grown to `share` of the
// screen, its frame centred over the main window and kept inside the screen.
QRect OverMain(QSize size, QSizeF share, const QWidget& main, const QWidget* w) {
    if (!w) return QRect();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = w->frameGeometry(), inner = w->geometry();
    const QSize edges(frame.width() - inner.width(), frame.height() - inner.height());
    size = size.expandedTo(QSize(int(area.width() * share.width()), int(area.height() * share.height())))
               .boundedTo(area.size() - edges);
    QRect r(QPoint(0, 0), size + edges);
    r.moveCenter(main.frameGeometry().center());
    r.moveLeft(qBound(area.left(), r.left(), qMax(area.left(), area.right() - r.width() + 1)));
    r.moveTop(qBound(area.top(), r.top(), qMax(area.top(), area.bottom() - r.height() + 1)));
    return OnScreen(QRect(r.topLeft() + (inner.topLeft() - frame.topLeft()), size), w);
}

std::string Show(const QVariant& v) {
    if (v.type() == QVariant::Rect) {
        const QRect r = v.toRect();
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }
    return "\"" + v.toString().toStdString() + "\"";
}

template <class T>
T* Child(QWidget* root, const char* name) {
    return root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

TEST_F(WiringCatalogueTest, EveryWindowReadsItsDefaultsFromAnEmptyStore) {
    const CLiveLib fresh;   // the binding's own values, the default of two keys
    MainWindow window;
    ASSERT_NE(liveLib, nullptr);
    InstallMediaServices(liveLib->media);   // as the program's start does
    window.show();
    window.ShowLiveWindow();
    settle();
    ASSERT_NE(liveLib, nullptr);
    QWidget* live = window.livePanel();
    ASSERT_NE(live, nullptr);
    window.ChooseStations();
    window.SelectAudioIO();
    window.ShowEditor();
    window.ShowPlayer();
    settle();

    struct Row {
        const char* key;
        QVariant fallback;
        std::function<QVariant()> read;
    };
    auto value = [](QWidget* w) -> QVariant {
        if (auto* s = qobject_cast<QAbstractSlider*>(w)) return s->value();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked();
        return QVariant();
    };
    QWidget* popup = window.findChild<MicPopup*>();
    KeyCommands* keys = window.keyCommandsDialog();
    QWidget* stations = window.stationListWindow();
    auto* stationTree = stations ? stations->findChild<QTreeWidget*>() : nullptr;
    const std::vector<Row> rows = {
        {"Buttons/MicLevel", 20, [&] { return value(Child<QSlider>(live, "MicLevel")); }},
        {"Buttons/HPLevel", 20, [&] { return value(Child<QSlider>(live, "HeadPhoneLevel")); }},
        {"Buttons/PlayLevel", fresh.playLevelDb, [] { return liveLib->playLevelDb; }},
        {"Buttons/Solo", fresh.solo, [] { return liveLib->solo; }},
        {"Buttons/CueLevel", 0, [&] { return value(Child<QSlider>(popup, "dialMonitor")); }},
        {"Buttons/FixedCue", false, [&] { return value(Child<QCheckBox>(popup, "FixedCue")); }},
        {"Buttons/LoCut", false, [&] { return value(Child<QCheckBox>(popup, "LoCut")); }},
        {"Files/Play", "", [] { return liveLib->GetPlayName(); }},
        {"Files/Record", "Recording", [] { return liveLib->recordBaseName; }},
        {"Files/RecordFormat", "%b_%n", [] { return liveLib->recordPattern; }},
        {"KeyboardCommands/Size", true,
         [&] { return keys && keys->bindings() == keycmd::Filter(keycmd::DefaultMap()); }},
        {"Stations/Sort", false, [&] { return stationTree && stationTree->isSortingEnabled(); }},
        {"Geometry/ChooseStation", OverMain(QSize(481, 581), QSizeF(0, 0.75), window, stations),
         [&] { return stations ? stations->geometry() : QRect(); }},
        {"Geometry/ChooseAudioIO",
         OverMain(QSize(801, 581), QSizeF(0.6, 0.75), window, window.audioIOWindow()),
         [&] {
             return window.audioIOWindow() ? static_cast<QWidget*>(window.audioIOWindow())->geometry()
                                           : QRect();
         }},
        {"Geometry/Editor", OverMain(QSize(801, 581), QSizeF(0.6, 0.75), window, window.editorWindow()),
         [&] {
             return window.editorWindow() ? static_cast<QWidget*>(window.editorWindow())->geometry()
                                          : QRect();
         }},
        {"Geometry/Player",
         OnScreen(QRect(QPoint(window.geometry().right() + 5, window.geometry().top()),
                        window.playerWindow() ? window.playerWindow()->size() : QSize()),
                  window.playerWindow()),
         [&] { return window.playerWindow() ? window.playerWindow()->geometry() : QRect(); }},
    };
    QDir().mkpath(QString(zt::paths::kScreenshotDir));
    window.grab().save(QString(zt::paths::kScreenshotDir) + "/catalogue_main_window.png");
    if (stations) stations->grab().save(QString(zt::paths::kScreenshotDir) + "/catalogue_station_list.png");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        const QVariant got = r.read();
        ASSERT_TRUE(got.isValid()) << "no reader found";
        EXPECT_TRUE(got == r.fallback) << Show(got) << " instead of " << Show(r.fallback);
    }
}

}   // namespace
