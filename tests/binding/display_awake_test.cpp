// The display-awake request against a stand-in screen saver on a private session
// bus (the program runs under dbus-run-session): one Inhibit per engine lifetime
// however often the levels refresh, its UnInhibit when the engine stops, and
// silence without a bus.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_paths.h"
#include "clivelib.h"
#include "meters/display_awake.h"
#include "meters/level_meter.h"
#include "event_pump.h"
#include "process.h"
#include "tempdir.h"

namespace {

const char kService[] = "org.freedesktop.ScreenSaver";
// Only has to be non-null, to stand for a running engine. The fakes never read through it, so no
// memory is needed at this address.
LivelibEngine* const kFakeEngine = reinterpret_cast<LivelibEngine*>(0x1000);

// Fills all eight entries of both arrays and ignores the handle, which is what lets a fake engine
// pointer pass through the meter.
void SilentSend(LivelibHandle, int* peaks, int* levels, int) {
    for (int i = 0; i < 8; ++i) levels[i] = peaks[i] = 79;
}
void SilentReceive(LivelibHandle, int* peaks, int* levels) {
    for (int i = 0; i < 8; ++i) levels[i] = peaks[i] = 79;
}
// The handle is the address of the engine pointer, so ending the engine clears the caller's own
// slot.
void FakeEnd(LivelibHandle h) { *h = nullptr; }

struct Counts {
    // No real count is negative, so a Counts left at -1 differs from every expected value.
    int inhibits = -1, uninhibits = -1, active = -1, unknown = -1;
    bool operator==(const Counts& o) const {
        return inhibits == o.inhibits && uninhibits == o.uninhibits && active == o.active &&
               unknown == o.unknown;
    }
};
std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << "{inhibits " << c.inhibits << ", uninhibits " << c.uninhibits << ", active " << c.active
              << ", unknown cookies " << c.unknown << "}";
}

using zt::Pump;

bool ServiceRegistered() {
    return QDBusConnection::sessionBus()
        .interface()
        ->isServiceRegistered(QString::fromLatin1(kService))
        .value();
}

class ScreenSaverMock : public ::testing::Test {
protected:
    void TearDown() override {
        mock.Stop();
        // The next test's stand-in takes the same name.
        for (int i = 0; i < 500 && ServiceRegistered(); ++i) Pump(10);
    }
    void StartMock(const std::vector<std::string>& extra = {}) {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        std::vector<std::string> argv = {"/usr/bin/python3", "-u",
                                         std::string(zt::paths::kDbusPeersDir) + "/mock_screensaver.py"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        ASSERT_TRUE(mock.Start(argv, dir.path())) << mock.Error();
        ASSERT_TRUE(mock.WaitForLine("ready", std::chrono::seconds(20))) << mock.Output();
        // The printed line comes from the process, while the name is confirmed by the bus, so both
        // are awaited before a test sends its first call.
        for (int i = 0; i < 500 && !ServiceRegistered(); ++i) Pump(10);
        ASSERT_TRUE(ServiceRegistered());
    }
    // Asked on the session connection, so the answer follows every call sent before it.
    Counts Query() {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, "/org/freedesktop/ScreenSaver",
                                                           "org.zenu.test.ScreenSaverMock", "Counts");
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
        Counts c;
        // An error, a timeout after 5 s or an unexpected argument count returns the -1 defaults,
        // which fail the comparison in the test.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 4) return c;
        c.inhibits = reply.arguments()[0].toInt();
        c.uninhibits = reply.arguments()[1].toInt();
        c.active = reply.arguments()[2].toInt();
        c.unknown = reply.arguments()[3].toInt();
        return c;
    }
    zt::TempDir dir;
    zt::PeerProcess mock;
};

TEST_F(ScreenSaverMock, MeterTakesOneInhibitPerEngineLifetime) {
    StartMock();
    CLiveLib lib;
    lib.api.end = FakeEnd;
    lib.levelApi.getSendLevels = SilentSend;
    lib.levelApi.getReceiveLevels = SilentReceive;
    // The global points at a local object, so it is cleared again before the test returns.
    liveLib = &lib;
    {
        LevelMeter meter;
        meter.resize(320, 60);
        meter.refreshTimer()->stop();   // refreshes driven here
        for (int i = 0; i < 5; ++i) meter.myTimer();
        Pump(50);
        EXPECT_EQ(Query(), (Counts{0, 0, 0, 0}));   // no engine: nothing asked

        lib.engineSlot = kFakeEngine;
        for (int i = 0; i < 40; ++i) {
            meter.myTimer();
            Pump(5);
        }
        EXPECT_EQ(Query(), (Counts{1, 0, 1, 0}));
        // The service may have counted the Inhibit before its reply was handled here, so events
        // are pumped until the reply is in, and only then is held() checked.
        for (int i = 0; i < 500 && meter.displayAwake()->waitingForReply(); ++i) Pump(10);
        EXPECT_TRUE(meter.displayAwake()->held());
        EXPECT_TRUE(mock.WaitForLine("Inhibit ZENU Subscribe / levels shown", std::chrono::seconds(5)));

        lib.engineSlot = nullptr;   // the engine stops
        for (int i = 0; i < 5; ++i) meter.myTimer();
        // Five refreshes without an engine give one UnInhibit: inhibits stay at 1, uninhibits go
        // from 0 to 1 and active falls back to 0.
        EXPECT_EQ(Query(), (Counts{1, 1, 0, 0}));
        EXPECT_FALSE(meter.displayAwake()->held());

        lib.engineSlot = kFakeEngine;   // a second engine
        for (int i = 0; i < 20; ++i) {
            meter.myTimer();
            Pump(5);
        }
        EXPECT_EQ(Query(), (Counts{2, 1, 1, 0}));
    }
    // The meter went while its engine ran: the inhibit went with it.
    EXPECT_EQ(Query(), (Counts{2, 2, 0, 0}));
    lib.engineSlot = nullptr;
    liveLib = nullptr;
}

// The service delays its reply by 300 ms, so the release is asked for while there is no cookie to
// release with. It has to be remembered and sent once the reply arrives, which needs the pumping
// in the loop. The doubled requests must still end as one Inhibit and one UnInhibit.
TEST_F(ScreenSaverMock, EngineStoppingBeforeTheReplyStillReleases) {
    StartMock({"--delay-ms", "300"});
    DisplayAwake awake;
    awake.request(true);
    awake.request(true);
    awake.request(false);   // gone before the cookie came back
    awake.request(false);
    for (int i = 0; i < 500; ++i) {
        Pump(10);
        if (Query().uninhibits == 1) break;
    }
    EXPECT_EQ(Query(), (Counts{1, 1, 0, 0}));
    EXPECT_FALSE(awake.held());
    EXPECT_EQ(awake.inhibitCalls(), 1);
}

TEST_F(ScreenSaverMock, DestroyedWhileTheReplyIsOutstandingReleases) {
    StartMock({"--delay-ms", "200"});
    {
        DisplayAwake awake;
        awake.request(true);
    }
    // Nothing pumps events after the destructor, so the UnInhibit must already be on its way when
    // the destructor returns.
    EXPECT_EQ(Query(), (Counts{1, 1, 0, 0}));
}

TEST_F(ScreenSaverMock, ARefusedInhibitIsNotRepeatedEveryRefresh) {
    StartMock({"--refuse"});
    DisplayAwake awake;
    for (int i = 0; i < 20; ++i) {
        awake.request(true);
        Pump(5);
    }
    // Twenty requests reach the service as one call. It counts the refused call, but nothing
    // becomes active.
    EXPECT_EQ(Query(), (Counts{1, 0, 0, 0}));
    for (int i = 0; i < 500 && awake.waitingForReply(); ++i) Pump(10);
    EXPECT_FALSE(awake.waitingForReply());
    EXPECT_FALSE(awake.held());
    // Dropping the request sends no UnInhibit, since nothing was held, but it allows a new
    // attempt: inhibits go from 1 to 2 and uninhibits stay at 0.
    awake.request(false);   // the next engine asks again
    awake.request(true);
    EXPECT_EQ(Query(), (Counts{2, 0, 0, 0}));
}

// A bus without a screen saver answers with an error; one attempt per engine lifetime.
TEST(DisplayAwakeWithoutService, OneAttemptAndNothingHeld) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    ASSERT_FALSE(ServiceRegistered());
    DisplayAwake awake;
    for (int i = 0; i < 10; ++i) {
        awake.request(true);
        Pump(10);
    }
    for (int i = 0; i < 500 && awake.waitingForReply(); ++i) Pump(10);
    EXPECT_FALSE(awake.held());
    // The failed call still counts as the one attempt.
    EXPECT_EQ(awake.inhibitCalls(), 1);
}

// A Qt message handler is a plain function pointer and cannot capture, so the texts are collected
// in a global.
std::vector<QString> gWarnings;
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) gWarnings.push_back(text);
}

TEST(DisplayAwakeWithoutBus, RequestsDoNothing) {
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/zenu-no-bus"), "zenu-no-bus");
    ASSERT_FALSE(none.isConnected());
    // Collecting starts after the failed connection attempt, so only messages raised while
    // DisplayAwake is in use are counted.
    gWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
    {
        DisplayAwake awake(none);
        for (int i = 0; i < 5; ++i) awake.request(true);
        awake.request(false);
        awake.request(true);
        EXPECT_FALSE(awake.held());
        EXPECT_EQ(awake.inhibitCalls(), 0);
    }
    // Restored after the block has ended, so a warning from the destructor would be collected too.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(gWarnings.empty()) << gWarnings.front().toStdString();
    QDBusConnection::disconnectFromBus("zenu-no-bus");
}

}   // namespace

int main(int argc, char** argv) {
    // The platform is read when QApplication is constructed, so the default must be set before it.
    // A platform chosen in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
