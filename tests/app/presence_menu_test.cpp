// The own presence chosen in the Tools > Presence menu, read back by a second engine:
// the program registers at kamailio as "bob" through its live panel, a second engine
// ("alice") watches bob, and each menu choice arrives there as the state its PIDF
// parser reads from bob's NOTIFY.
// The engine's internal headers name a member "slots": they come before Qt's macros.
#include "session_support.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "clivelib.h"
#include "devices/layer_adapters.h"
#include "globals.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "mainwindow_form.h"
#include "modal_closer.h"
#include "shell_fixture.h"
#include "sound_servers.h"
#include "ui_livewindow.h"

namespace {

using namespace std::chrono_literals;

// A name missing from the list gives a value-initialised device. The caller recognises it by the
// empty channel list and stops before NewAudioIO gets a device that does not exist.
ZenuAudioDevice Find(const QList<ZenuAudioDevice>& list, const QString& name) {
    for (const ZenuAudioDevice& d : list)
        if (d.name == name) return d;
    return ZenuAudioDevice{};
}

// Adds nothing to its base, which supplies Server(), Location() and the server process kam used
// below.
class PresenceMenu : public st::Kamailio {};

TEST_F(PresenceMenu, EachChoiceReachesAWatchingEngineAsPidf) {
    for (const char* tool : {"pacat"})
        if (!zt::PeerProcess::ProgramAvailable(tool)) GTEST_SKIP() << tool << " not installed";
    zat::XdgHome home;
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start({{"zp_in", 1, 16000, "Capture"}, {"zp_out", 1, 16000, "Playback"}}))
        << pulse.Error();
    // A PulseAudio client takes its server address from the environment when it connects, so the
    // export has to precede everything that opens audio.
    pulse.ExportToEnvironment();
    InstallLinuxAudioLayers();
    cmdArguments = {QByteArray("zenu-subscribe")};

    // The watcher: alice, subscribed to bob.
    const st::Codec c = {"G722", CodecG722, 16000, 1, 64000};
    st::SipEnd alice;
    ASSERT_TRUE(alice.Start(c, "bob", ("alice@" + Server()).c_str(), st::kPassword, 0, nullptr));
    const char* watchBob[] = {"bob@127.0.0.1", nullptr};
    // The null pointer ends the list, so a further address must go before it.
    LivelibSetSubscriptions(alice.handle(), watchBob);

    {
        // The window lives in this inner block so that the program's side is gone before alice
        // disconnects and her endpoint stops.
        MainWindow window;
        window.show();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200) QApplication::processEvents();
        auto* panel = qobject_cast<LiveWindow*>(window.livePanel());
        ASSERT_NE(panel, nullptr);
        Ui::LiveWindow& ui = *panel->form();
        CLiveLib& lib = *liveLib;
        AttachLinuxAudioLayers(&lib);
        // Bob accepts the watchers he watches himself; the station list names them.
        QObject::connect(&lib, &CLiveLib::getSubscriptionNames,
                         [](QStringList* names, QString) { *names << "alice@127.0.0.1"; });
        lib.presenceOn = true;

        StationProfile station{};
        StationProfileInitDefaults(&station);
        std::snprintf(station.name, sizeof station.name, "Alice");
        station.protocol = 34;
        // Codec, channel count and rate repeat alice's: G722, one channel, 16000.
        station.codec = static_cast<int8_t>(CodecG722);
        station.channels = 1;
        station.sampleRate = 16000;
        std::snprintf(station.server, sizeof station.server, "alice");
        std::snprintf(station.user, sizeof station.user, "bob@%s", Server().c_str());
        std::snprintf(station.password, sizeof station.password, "%s", st::kPassword);
        const QByteArray server("alice");
        lib.NewProfile(&station);
        lib.settings.protocol = station.protocol;
        lib.settings.server = server.constData();
        panel->NewProfile(&station, 0);
        {
            // PulseAudio offers what is played into a sink as a source with the suffix ".monitor",
            // so the sink zp_in serves as the microphone.
            const ZenuAudioDevice in =
                Find(lib.ListAudioDevices(0, kInterfaceShared, QString()), "zp_in.monitor");
            const ZenuAudioDevice out = Find(lib.ListAudioDevices(1, kInterfaceShared, QString()), "zp_out");
            ASSERT_FALSE(in.channels.isEmpty());
            ASSERT_FALSE(out.channels.isEmpty());
            lib.NewAudioIO(kInterfaceShared, in, out, 0, 0, 20);
        }

        // Both engines advance on this one thread: each round handles Qt events for bob, then
        // polls alice. A plain sleep would stall both. The condition is tested once more after the
        // deadline, so a change in the last round still counts.
        const auto pump = [&](auto done, std::chrono::milliseconds timeout) {
            const auto until = std::chrono::steady_clock::now() + timeout;
            while (std::chrono::steady_clock::now() < until) {
                QApplication::processEvents(QEventLoop::AllEvents, 5);
                alice.Poll();
                if (done()) return true;
                std::this_thread::sleep_for(5ms);
            }
            return done();
        };
        zt::ModalCloser closer;
        QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
        ASSERT_TRUE(pump([&] { return ui.ConnectButton->styleSheet() == panel->toolOnStyle; }, 10s))
            << closer.Closed().join("\n").toStdString() << kam.Output();
        // Alice registers only once Location() mentions bob.
        ASSERT_TRUE(pump([&] { return Location().find("bob") != std::string::npos; }, 10s)) << kam.Output();
        ASSERT_EQ(0, LivelibRegister(alice.handle()));

        MainWindowForm& f = *window.form();
        // Each state differs from the one before, so a table still holding the previous choice
        // cannot satisfy a step: after busy (2), on the phone needs 5. Available comes last
        // because it is also the state the program starts in.
        const struct {
            QAction* action;
            int state;
        } steps[] = {{f.actionBusy, 2},
                     {f.actionOn_the_phone, 5},
                     {f.actionAway, 4},
                     {f.actionOffline, 0},
                     {f.actionAvailable, 1}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.state);
            // Through the menu as a user reaches it.
            ASSERT_TRUE(window.menuPresence()->actions().contains(step.action));
            step.action->trigger();
            // The menu action's effect on the library is expected by the time trigger() returns;
            // only alice's view needs waiting for.
            EXPECT_EQ(lib.presenceState, step.state);
            presence* table = nullptr;
            int count = 0;
            EXPECT_TRUE(pump(
                [&] {
                    // Fetched anew in each round, as pointer and count belong together. The count
                    // is tested first, so table[0] is not read from an empty table. Offline must
                    // arrive as state 0 on a subscription that is still active; an ended
                    // subscription does not pass for it.
                    count = LivelibGetPresence(alice.handle(), &table);
                    return count == 1 && table[0].subscriptionState == SubscriptionActive &&
                           table[0].state == step.state;
                },
                10s))
                << "count " << count << " state " << (count > 0 ? table[0].state : -9) << " alice "
                << alice.Words() << "\n"
                << kam.Output();
        }
        // Looked at before hanging up, so a dialog that appears during the hang-up does not fail
        // the test.
        EXPECT_TRUE(closer.Closed().isEmpty()) << closer.Closed().join("\n").toStdString();
        QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
        // Gives the hang-up at most 5 s before the window is destroyed; the result is not checked.
        pump([&] { return lib.callState.load() == StateIdle; }, 5s);
    }
    LivelibConnectOff(alice.handle());
    alice.ep.Stop();
    // The arguments are global and would otherwise carry over into a later test of the same
    // process.
    cmdArguments.clear();
}

}   // namespace
