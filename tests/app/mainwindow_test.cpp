// The main window's construction order, start-up completion, geometry handling, close
// check and teardown order, read from the window's own trace.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "build_paths.h"
#include "clivelib.h"
#include "globals.h"
#include "h264_decoder.h"
#include "live_window.h"
#include "mainwindow.h"
#include "modal_closer.h"
#include "platform/callwarning.h"
#include "platform/xplatform.h"
#include "shell_fixture.h"
#include "single_instance.h"
#include "sound_servers.h"

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        cmdArguments = {QByteArray("zenu-subscribe")};
        portableMode = false;
        portableDrive.clear();
    }
    void TearDown() override { cmdArguments.clear(); }
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    zat::XdgHome home;
    zat::ShellTrace trace;
};

TEST_F(MainWindowTest, ConstructsInOrderAndCompletesStartupOnce) {
    auto window = std::make_unique<MainWindow>();
    const QStringList construct = trace.phase("construct");
    const QStringList expected = {"palette",     "liveLib",     "screen",     "userAgent", "localServer",
                                  "language",    "settings",    "flags",      "form",      "fonts",
                                  "geometry",    "menus",       "proxies",    "dialogs",   "commandLine",
                                  "stationList", "pageStack",   "liveWindow", "update",    "callNotice",
                                  "keyCommands", "restoreEdit", "done"};
    EXPECT_EQ(construct, expected);
    EXPECT_TRUE(trace.phase("startup").isEmpty()) << "start-up completion waits for the event loop";
    ASSERT_NE(window->livePanel(), nullptr);
    EXPECT_TRUE(window->livePanel()->isHidden());
    EXPECT_FALSE(window->pageStack()->styleSheet().isEmpty()) << "the logo screen shows while constructing";
    EXPECT_TRUE(window->firstStartPending());

    settle();
    window->completeStartup();   // a second call does nothing
    settle();
    const QStringList startup = trace.phase("startup");
    EXPECT_EQ(startup,
              (QStringList{"applyOptions", "phonebooks", "refreshControls", "showLive", "videoIn", "done"}));
    EXPECT_FALSE(window->livePanel()->isHidden());
    EXPECT_EQ(window->pageStack()->currentWidget(), window->livePanel());
    EXPECT_TRUE(window->pageStack()->styleSheet().isEmpty());
    EXPECT_FALSE(window->firstStartPending());
}

TEST_F(MainWindowTest, WindowFlagsSizeTitleAndUserAgent) {
    MainWindow window;
    const Qt::WindowFlags wanted = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    EXPECT_EQ(int(wanted), 0x0A007000);
    EXPECT_EQ(window.windowFlags() & wanted, wanted);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.size(), QSize(320, 480));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "fixed size";
    EXPECT_EQ(window.windowTitle(), "ZENU Subscribe");
    EXPECT_EQ(userAgent, QByteArray("ZENU Subscribe(_5.3.0_)Linux"));
    EXPECT_TRUE(window.acceptDrops());
    EXPECT_EQ(liveLib->parent(), &window);
    EXPECT_FLOAT_EQ(baseFontPixelSize, float(window.logicalDpiY() * 13.0 / 96.0));
    EXPECT_EQ(QApplication::font().pixelSize(), int(baseFontPixelSize));
}

TEST_F(MainWindowTest, TeardownOrderAndCLiveLibGoesLast) {
    auto window = std::make_unique<MainWindow>();
    settle();
    bool liveLibGone = false;
    QObject::connect(liveLib, &QObject::destroyed, [&] {
        liveLibGone = true;
        trace.add("liveLib destroyed");
    });
    QPointer<QLocalServer> server = window->handOverServer();
    bool liveLibAtTeardown = false, settingsAtTeardown = false;
    QObject::connect(window->livePanel(), &QObject::destroyed, [&] {
        liveLibAtTeardown = liveLib != nullptr;
        settingsAtTeardown = appSettings != nullptr;
        trace.add("panel destroyed");
    });
    window.reset();
    EXPECT_TRUE(liveLibGone);
    EXPECT_EQ(liveLib, nullptr);
    EXPECT_EQ(appSettings, nullptr);
    EXPECT_TRUE(server.isNull());
    EXPECT_TRUE(liveLibAtTeardown) << "the panel goes while CLiveLib still exists";
    EXPECT_TRUE(settingsAtTeardown);
    QStringList order;
    for (const QString& line : trace.lines())
        if (line.startsWith("teardown ") || line.endsWith(" destroyed")) order.append(line);
    EXPECT_EQ(order,
              (QStringList{"teardown KeyCommands", "teardown swupdate", "teardown choosestation",
                           "teardown chooseaudioio", "teardown livePanel", "panel destroyed",
                           "teardown Options", "teardown localServer", "teardown pageStack",
                           "teardown settings", "teardown form", "teardown liveLib", "liveLib destroyed"}));
}

TEST_F(MainWindowTest, CloseRefusedWhileTheLivePanelSaysNo) {
    MainWindow window;
    window.show();
    settle();
    LiveWindow* panel = window.livePanel();
    ASSERT_NE(panel, nullptr);
    // A connected call: closing asks the panel's question.
    int asked = 0;
    bool allow = false;
    panel->askDisconnect = [&] {
        ++asked;
        return allow;
    };
    liveLib->callState = StateConnected;
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(trace.phase("close"), QStringList{"refused"});

    allow = true;
    liveLib->callState = 0;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(asked, 1) << "an idle panel does not ask";
}

TEST_F(MainWindowTest, CallNoticeSignalsAndReleaseWithTheWindow) {
    // No session bus: the platform layer falls back to its own pop-up.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zenu-bus");
    {
        MainWindow window;
        settle();
        ASSERT_FALSE(window.isVisible());
        // The pick-up switches the live panel's microphone on: the call it starts to
        // the built-in station cannot connect here, and its box is closed.
        zt::ModalCloser closer;
        emit xplatformInstance.Pickup("Studio");
        EXPECT_FALSE(window.isVisible()) << "the pick-up is queued";
        settle();
        EXPECT_TRUE(window.isVisible());
        window.hide();
        emit xplatformInstance.Open();
        EXPECT_TRUE(window.isVisible()) << "opening the notification brings the window";
        ASSERT_TRUE(liveLib->showCallNotification) << "the binding's notification goes to the platform layer";
        liveLib->showCallNotification(1, "Studio", 34);
        ASSERT_NE(xplatformInstance.popup(), nullptr);
        EXPECT_TRUE(xplatformInstance.popup()->isVisible());
    }
    EXPECT_EQ(xplatformInstance.popup(), nullptr)
        << "the pop-up goes with the main window, before the application";
    EXPECT_EQ(xplatformInstance.sound(), nullptr);
    xplatformInstance.showCallNotification(0, {}, 34);
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

// The stored main-window rectangle decides whether the group "Geometry" survives.
TEST_F(MainWindowTest, GeometryGroupDroppedWhenUnusable) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        const char* name;
        bool store;
        QRect stored;
        bool kept;
    };
    const Case cases[] = {
        {"nothing stored", false, QRect(), false},
        {"corner on no screen", true, QRect(screen.right() + 500, screen.bottom() + 500, 320, 480), false},
        {"corner left of every screen", true, QRect(-4000, 10, 320, 480), false},
        {"usable place", true, QRect(screen.left() + 40, screen.top() + 30, 320, 480), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QSettings seed;
            seed.clear();
            if (c.store) seed.setValue("Geometry/MainWindow", c.stored);
            seed.setValue("Geometry/Player", QRect(10, 10, 400, 300));
            seed.setValue("Options/Other", 5);
            seed.sync();
        }
        MainWindow window;
        if (c.kept) {
            EXPECT_TRUE(appSettings->contains("Geometry/Player"));
            EXPECT_EQ(window.geometry().topLeft(), c.stored.topLeft());
            EXPECT_EQ(window.size(), QSize(320, 480)) << "the size stays fixed";
        } else {
            EXPECT_FALSE(appSettings->contains("Geometry/Player"));
            EXPECT_FALSE(appSettings->contains("Geometry/MainWindow"));
        }
        EXPECT_EQ(appSettings->value("Options/Other").toInt(), 5) << "only the group Geometry goes";
    }
}

TEST_F(MainWindowTest, HidingStoresTheGeometry) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint place(screen.left() + 25, screen.top() + 35);
    QPoint stored;
    {
        MainWindow window;
        window.move(place);
        window.show();
        settle();
        window.hide();
        stored = window.geometry().topLeft();
        EXPECT_EQ(appSettings->value("Geometry/MainWindow").toRect().topLeft(), stored);
    }
    MainWindow again;
    EXPECT_EQ(again.geometry().topLeft(), stored);
}

TEST_F(MainWindowTest, SettingsStoreIsUserOnlyAndDataFolderPerUser) {
    MainWindow window;
    appSettings->setValue("Options/pbURL", "https://user:secret@phonebook.invalid/");
    appSettings->sync();
    const QString file = home.config() + "/Orvell/ZENU Subscribe.conf";
    EXPECT_EQ(appSettings->fileName(), file);
    EXPECT_EQ(appSettings->format(), QSettings::NativeFormat);
    EXPECT_FALSE(appSettings->fallbacksEnabled());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The installer migration does nothing here: the folder stays per user.
    EXPECT_EQ(inipath, home.data() + "/Orvell/ZENU Subscribe/");
    EXPECT_TRUE(QFileInfo(inipath).isDir());
    EXPECT_TRUE(MainWindow::installMode().isEmpty());
}

TEST_F(MainWindowTest, ExistingSettingsFileMadeUserOnly) {
    const QString file = home.config() + "/Orvell/ZENU Subscribe.conf";
    QDir().mkpath(home.config() + "/Orvell");
    {
        QFile seed(file);
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write("[Options]\nAutoCheckUpdates=true\n");
    }
    ::chmod(QFile::encodeName(file).constData(), 0644);
    MainWindow window;
    EXPECT_TRUE(appSettings->value("Options/AutoCheckUpdates").toBool());
    appSettings->setValue("Options/Changed", 1);
    appSettings->sync();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(MainWindowTest, PortableModeUsesTheDrivesIniFile) {
    const QString root = home.root + "/stick";
    QDir().mkpath(root);
    portableMode = true;
    portableDrive = root;
    {
        MainWindow window;
        EXPECT_EQ(inipath, root + "/Windows/");
        EXPECT_EQ(appSettings->format(), QSettings::IniFormat);
        EXPECT_EQ(appSettings->fileName(), root + "/Windows/ZenuLiveSettings.ini");
        appSettings->setValue("Options/Name", "x");
        appSettings->sync();
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(root + "/Windows/ZenuLiveSettings.ini").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(QFileInfo::exists(home.config() + "/Orvell/ZENU Subscribe.conf"));
}

TEST_F(MainWindowTest, CommandLineAddressRunsOnlyAfterStartup) {
    cmdArguments = {QByteArray("zenu-subscribe"),
                    QByteArray("zenu://studio.invalid:5004?Name=Studio%20\xc3\x84")};
    MainWindow window;
    EXPECT_EQ(window.pendingUrl(), QString::fromUtf8("zenu://studio.invalid:5004?Name=Studio%20\xc3\x84"));
    EXPECT_TRUE(trace.phase("pending").isEmpty());
    settle();
    const QStringList startup = trace.phase("startup");
    ASSERT_GE(startup.size(), 2);
    EXPECT_EQ(startup.at(startup.size() - 2), "pendingUrl") << "after the live panel is shown";
    EXPECT_TRUE(startup.indexOf("showLive") < startup.indexOf("pendingUrl"));
    EXPECT_TRUE(window.pendingUrl().isEmpty());
}

TEST_F(MainWindowTest, HandOverServerIsPerUserAndReplacesAStaleSocket) {
    const QString path = home.runtime() + "/com.orvell.zens";
    EXPECT_EQ(InstanceServerPath(), path);
    {
        // A socket file left by an instance that died: bound, never unlinked.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
        memcpy(address.sun_path, name.constData(), size_t(name.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
        ASSERT_TRUE(QFileInfo::exists(path));
    }
    MainWindow window;
    settle();
    ASSERT_TRUE(window.handOverServer()->isListening());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u) << "no access for group or others";

    // The hand-over reaches the intake whole, as raw bytes; a sound file is then offered
    // for import (the question is answered here).
    QStringList asked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&asked] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            asked << d->objectName();
            d->done(0);
        }
    });
    poll.start(20);
    const QByteArray sent = "/tmp/Studio \xc3\x84.wav";
    QLocalSocket client;
    client.connectToServer(path);
    ASSERT_TRUE(client.waitForConnected(1000));
    client.write(sent.left(6));
    ASSERT_TRUE(client.waitForBytesWritten(1000));
    client.write(sent.mid(6));
    ASSERT_TRUE(client.waitForBytesWritten(1000));
    client.disconnectFromServer();
    for (int i = 0; i < 100 && window.pendingUrl().isEmpty() && asked.isEmpty(); ++i) QTest::qWait(20);
    EXPECT_TRUE(window.pendingUrl() == QString::fromLocal8Bit(sent) || asked == QStringList{"ImportFile"})
        << window.pendingUrl().toStdString() << " " << asked.join(",").toStdString();
}

TEST_F(MainWindowTest, DropsGoToTheIntake) {
    MainWindow window;
    EXPECT_TRUE(window.acceptDrops());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/one.wav"), QUrl::fromLocalFile("/tmp/Phonebook.CSV")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the engine is idle";
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // Before start-up completes nothing runs: the last file dropped waits.
    EXPECT_EQ(window.pendingUrl(), "/tmp/Phonebook.CSV");
}

// The server numbers its clients in the order they connect: pactl's own number
// tells how many connected since the last pactl.
int NewestClient(const zt::PulseServer& pulse) {
    std::string out;
    if (pulse.Pactl("list short clients", &out) != 0) return -1;
    std::istringstream lines(out);
    int newest = -1;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("pactl") == std::string::npos) continue;
        newest = std::max(newest, std::atoi(line.c_str()));
    }
    return newest;
}

// Asking a device its formats opens it, which is a client of the sound server.
// Starting the program asks none: the only client is the device notifications'.
// The stored devices are asked when audio is first needed.
TEST_F(MainWindowTest, StartupOpensNoSoundDevice) {
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({zt::NullSinkSpec{"zs_a", 2, 48000, ""}, zt::NullSinkSpec{"zs_b", 2, 48000, ""}}))
        << pulse.Error();
    pulse.ExportToEnvironment();
    const int before = NewestClient(pulse);
    ASSERT_GE(before, 0);
    auto window = std::make_unique<MainWindow>();
    window->show();
    settle();
    ASSERT_FALSE(trace.phase("window").isEmpty());
    ASSERT_EQ(trace.phase("startup").value(trace.phase("startup").size() - 1), "done");
    const int started = NewestClient(pulse);
    std::string clients;
    pulse.Pactl("list clients", &clients);
    EXPECT_EQ(started - before - 1, 1) << clients;
    EXPECT_NE(clients.find("zenu-device-notifications"), std::string::npos) << clients;
    EXPECT_TRUE(liveLib->inputDevice.info.isNull());
    EXPECT_TRUE(liveLib->outputDevice.info.isNull());

    // What the engine's start does first: the devices are asked now, and are seen.
    const int listed = NewestClient(pulse);
    liveLib->NegotiateDeviceFormats();
    EXPECT_GT(NewestClient(pulse) - listed - 1, 0);
    EXPECT_FALSE(liveLib->inputDevice.info.isNull());
    EXPECT_FALSE(liveLib->outputDevice.info.isNull());
    window.reset();
    unsetenv("PULSE_SERVER");
}

bool Mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

// The video decoder's library and the hundred it pulls in were most of the loader's
// time at every start: they are loaded by the first decoder, not by the program.
TEST_F(MainWindowTest, StartupLoadsNoVideoDecoderLibraryAndTheFirstDecoderDoes) {
    auto window = std::make_unique<MainWindow>();
    window->show();
    settle();
    ASSERT_EQ(trace.phase("startup").value(trace.phase("startup").size() - 1), "done");
    EXPECT_FALSE(Mapped("/libavcodec.so"));
    H264Decoder decoder(QString(), DecoderBackend::Software);
    EXPECT_TRUE(Mapped("/libavcodec.so"));
    EXPECT_STREQ(decoder.BackendName(), "software");
}

// A start whose settings are all as stored leaves the settings file as it is: every
// write makes the store replace the whole file, synced to disk.
TEST_F(MainWindowTest, ASecondStartWithUnchangedSettingsDoesNotRewriteThem) {
    {
        auto first = std::make_unique<MainWindow>();
        first->show();
        settle();
    }
    settle();
    const QByteArray file = QFile::encodeName(home.config() + "/Orvell/ZENU Subscribe.conf");
    struct stat before {};
    ASSERT_EQ(::stat(file.constData(), &before), 0);
    auto window = std::make_unique<MainWindow>();
    window->show();
    settle();
    ASSERT_EQ(trace.phase("startup").value(trace.phase("startup").size() - 1), "done");
    struct stat after {};
    ASSERT_EQ(::stat(file.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

TEST_F(MainWindowTest, ScreenshotOfTheLogoScreenBeforeStartupCompletes) {
    MainWindow window;
    window.show();
    const QImage shot = window.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(320, 480) * window.devicePixelRatio());
    // The logo screen is drawn below the menu bar: a dark ground with the light logo on it.
    const QPoint pageCorner = window.pageStack()->geometry().topLeft() * window.devicePixelRatio();
    const QColor corner = shot.pixelColor(pageCorner + QPoint(2, 2));
    EXPECT_LT(corner.lightness(), 80);
    int light = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (shot.pixelColor(x, y).lightness() > 200) ++light;
    EXPECT_GT(light, 100);
    const QString out = QString(zt::paths::kScreenshotDir) + "/mainwindow.png";
    QDir().mkpath(QString(zt::paths::kScreenshotDir));
    EXPECT_TRUE(shot.save(out));
}

}   // namespace
