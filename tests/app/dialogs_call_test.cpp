// The incoming-call pop-up on a real call: baresip calls a station registered at
// kamailio, the binding's poll raises the pop-up through the platform layer, and each
// button gives its answer: Pickup, nothing (the call keeps ringing), or Dismiss, which
// the far end sees as a refusal. No notification server is on the bus, so the pop-up
// window is the one shown.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSound>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "baresip_folder.h"
#include "build_paths.h"
#include "clivelib.h"
#include "kamailio_fixture.h"
#include "platform/callwarning.h"
#include "platform/xplatform.h"
#include "ports.h"
#include "process.h"
#include "session_bus.h"
#include "tempdir.h"

namespace {

using namespace std::chrono_literals;

// baresip as the caller: bob, authenticating at the registrar, dialling alice.
struct Caller {
    zt::TempDir dir;
    zt::PeerProcess process;
    bool Dial(int registrarPort) {
        const int sip = zt::FreeSipPort();
        const int rtp = zt::FreeUdpPortPair();
        const std::string folder = dir.File("baresip");
        const std::string registrar = "127.0.0.1:" + std::to_string(registrarPort);
        zt::BaresipFolder b;
        b.sipPort = sip;
        b.rtpPort = rtp;
        b.modules = {"g722", "ausine", "aubridge", "account", "menu"};
        b.account = "<sip:bob@" + registrar + ">;auth_pass=" + kamailio_fixture::kPassword + ";regint=0";
        zt::WriteBaresipFolder(folder, b);
        return process.Start(
            {"baresip", "-f", folder, "-n", "127.0.0.1", "-e", "/dial sip:alice@" + registrar}, dir.path());
    }
};

class IncomingCall : public kamailio_fixture::Registrar {
protected:
    void SetUp() override {
        Registrar::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!zt::PeerProcess::ProgramAvailable("baresip")) GTEST_SKIP() << "baresip not installed";
        if (!zt::PeerProcess::ProgramAvailable("dbus-daemon")) GTEST_SKIP() << "dbus-daemon not installed";
        // A bus without a notification server, set before the first use of the session bus.
        ASSERT_TRUE(bus.Start()) << bus.Error();
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(bus.Address()));

        lib = std::make_unique<CLiveLib>();
        liveLib = lib.get();
        lib->startAudio = [](bool) { return QString(); };
        StationProfileInitDefaults(&lib->profile);
        std::snprintf(lib->profile.name, sizeof lib->profile.name, "Studio");
        lib->profile.protocol = lib->settings.protocol = ProtoNacip;
        lib->profile.codec = CodecG722;
        lib->settings.codec = CodecG722;
        lib->profile.sampleRate = lib->settings.sampleRate = 16000;
        lib->profile.channels = 1;
        lib->settings.channels = 1;
        lib->settings.station = &lib->profile;
        server = "bob";
        lib->settings.server = server.constData();
        std::snprintf(lib->profile.server, sizeof lib->profile.server, "bob");
        const std::string user = "alice@" + HostPort();
        std::snprintf(lib->profile.user, sizeof lib->profile.user, "%s", user.c_str());
        std::snprintf(lib->profile.password, sizeof lib->profile.password, "%s", kamailio_fixture::kPassword);
        lib->SetPollInterval(100);
        QObject::connect(lib.get(), &CLiveLib::UpdateCall, [this](QString, int code) { codes << code; });
        // As the main window wires it.
        lib->showCallNotification = [this](int kind, const QString& name, int protocol) {
            kinds << kind;
            xplatformInstance.showCallNotification(kind, name, protocol);
        };
        QObject::connect(&xplatformInstance, &xplatform::Dismiss, lib.get(), &CLiveLib::CallDismiss);
    }
    void TearDown() override {
        if (lib) {
            QObject::disconnect(&xplatformInstance, nullptr, lib.get(), nullptr);
            lib->Connect(false);
            lib->StopEngine();
            liveLib = nullptr;
            lib.reset();
        }
        xplatformInstance.releaseWindows();
    }
    template <typename Done>
    bool PollUntil(Done done, int timeoutMs) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            lib->PollEngine();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (done()) return true;
            QThread::msleep(20);
        }
        return done();
    }

    zt::SessionBus bus;
    std::unique_ptr<CLiveLib> lib;
    QByteArray server;
    QList<int> codes;
    QList<int> kinds;
};

TEST_F(IncomingCall, ButtonsGivePickupNothingOrDismiss) {
    ASSERT_EQ(lib->Connect(true).toStdString(), "");
    ASSERT_TRUE(PollUntil([&] { return codes.contains(2); }, 8000)) << kam.Output();
    ASSERT_EQ(lib->callState.load(), StateRegistered);

    const struct {
        const char* button;
        int pickups;
        int dismisses;
        bool ringing;   // the call still rings at the binding after the press
    } cases[] = {{"pickup", 1, 0, true}, {"ignore", 0, 0, true}, {"reject", 0, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        kinds.clear();
        QSignalSpy pickup(&xplatformInstance, &xplatform::Pickup);
        QSignalSpy dismiss(&xplatformInstance, &xplatform::Dismiss);
        Caller caller;
        ASSERT_TRUE(caller.Dial(port)) << caller.process.Error();
        ASSERT_TRUE(PollUntil([&] { return lib->callState.load() == StateRinging; }, 10000))
            << caller.process.Output() << kam.Output();
        EXPECT_EQ(kinds.value(0), 1);
        EXPECT_EQ(xplatform::notificationState(), 1);
        callwarning* popup = xplatformInstance.popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_TRUE(popup->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(popup->windowTitle(), "ZENU Subscribe");
        EXPECT_EQ(popup->text(), "Incoming call from:\nbob");
        ASSERT_NE(xplatformInstance.sound(), nullptr);
        EXPECT_EQ(xplatformInstance.sound()->loops(), QSound::Infinite);
        if (c.button == std::string("pickup")) {
            const QString dir = QString(zt::paths::kScreenshotDir) + "/looks";
            QDir().mkpath(dir);
            popup->grab().toImage().save(dir + "/callwarning.png");
        }

        popup->findChild<QPushButton*>(c.button)->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(pickup.count(), c.pickups);
        EXPECT_EQ(dismiss.count(), c.dismisses);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(xplatformInstance.sound(), nullptr) << "the ring stops";
        if (c.ringing) {
            // A few polls more: the call still rings (kind 2 changes nothing), until the
            // caller gives up; the binding then ends the notification.
            PollUntil([] { return false; }, 700);
            EXPECT_EQ(lib->callState.load(), StateRinging);
            EXPECT_FALSE(popup->isVisible());
            caller.process.Stop();
            if (!PollUntil([&] { return lib->callState.load() != StateRinging; }, 3000)) lib->CallDismiss();
        } else {
            EXPECT_EQ(lib->callState.load(), StateRegistered);
            // The refusal reaches the caller: its call ends with a final error answer (603 Decline).
            EXPECT_TRUE(caller.process.WaitForLine("session closed: [4-6][0-9][0-9]", 5s))
                << caller.process.Output();
        }
        EXPECT_EQ(kinds.last(), 0);
        EXPECT_EQ(xplatform::notificationState(), 0);
        PollUntil([&] { return lib->callState.load() == StateRegistered; }, 2000);
        ASSERT_EQ(lib->callState.load(), StateRegistered);
    }
}

}   // namespace
