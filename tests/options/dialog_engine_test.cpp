// The SIP page reaches the running engine: what is typed into the dialog, after OK and
// the main window's hand-over (applyOptionsToBinding), registers at kamailio with that
// account, and the next connection takes the typed RTP port.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

#include "apply_options.h"
#include "clivelib.h"
#include "dialog_fixture.h"
#include "kamailio_fixture.h"
#include "ports.h"

namespace {

class OptionsDialogEngine : public kamailio_fixture::Registrar {
protected:
    void SetUp() override {
        kamailio_fixture::Registrar::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        store.SetUpStore();
    }
    void TearDown() override {
        liveLib = nullptr;
        store.TearDownStore();
    }
    struct Store : zot::OptionsDialog {
        void TestBody() override {}
        void SetUpStore() { SetUp(); }
        void TearDownStore() { TearDown(); }
    } store;
};

TEST_F(OptionsDialogEngine, TheTypedAccountRegistersAndTheTypedRtpPortIsUsed) {
    store.Open();
    store.Show();
    int rtp = 0;
    for (int i = 0; i < 20 && rtp <= 0; ++i) {
        const int p = zt::FreeUdpPort();
        if (p > 0 && p % 2 == 0 && p < 65000) rtp = p;
    }
    ASSERT_GT(rtp, 0);
    store.W<QLineEdit>("User")->setText("alice");
    store.W<QLineEdit>("Password")->setText(QString::fromStdString(kamailio_fixture::kPassword));
    store.W<QLineEdit>("sipserveredit")->setText(QString::fromStdString(HostPort()));
    store.W<QLineEdit>("sipdisplayname")->setText("Alice Typed");
    store.W<QLineEdit>("rtpportedit")->setText(QString::number(rtp));
    store.W<QCheckBox>("autoanswer")->setChecked(true);
    store.W<QPushButton>("OK")->click();
    Options& o = *store.options;

    CLiveLib lib;
    liveLib = &lib;
    lib.startAudio = [](bool) { return QString(); };
    StationProfileInitDefaults(&lib.profile);
    std::snprintf(lib.profile.name, sizeof lib.profile.name, "Studio");
    std::snprintf(lib.profile.user, sizeof lib.profile.user, "%s", kDefaultUserText);
    const QByteArray server = QByteArray::fromStdString("bob@" + HostPort());
    std::snprintf(lib.profile.server, sizeof lib.profile.server, "%s", server.constData());
    lib.profile.protocol = lib.settings.protocol = ProtoNacip;
    lib.profile.codec = lib.settings.codec = CodecL16;
    lib.profile.sampleRate = lib.settings.sampleRate = 48000;
    lib.profile.channels = lib.settings.channels = 2;
    lib.settings.inputChannels = 2;
    lib.settings.station = &lib.profile;
    lib.settings.server = server.constData();
    bool registered = false;
    QObject::connect(&lib, &CLiveLib::UpdateCall, [&](QString, int code) { registered |= code == 2; });

    ASSERT_EQ(applyOptionsToBinding(o, lib), "");
    EXPECT_TRUE(lib.autoAnswer);
    EXPECT_EQ(lib.defaultUser.displayName, QByteArray("Alice Typed"));
    lib.SetPollInterval(100);
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    EXPECT_EQ(lib.rtpPort, rtp);
    EXPECT_EQ(lib.settings.localPorts[0], rtp);
    QElapsedTimer t;
    t.start();
    while (!registered && t.elapsed() < 10000) {
        lib.PollEngine();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(20);
    }
    EXPECT_TRUE(registered) << kam.Output();
    EXPECT_NE(Location().find("alice"), std::string::npos) << Location();
    lib.Connect(false);
    lib.StopEngine();
}

}   // namespace
