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
#include "engine_station.h"
#include "kamailio_fixture.h"
#include "ports.h"

namespace {

class OptionsDialogEngine : public zot::WithRegistrar<zot::OptionsDialog> {};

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
    UseStation(lib);

    ASSERT_EQ(applyOptionsToBinding(o, lib), "");
    EXPECT_TRUE(lib.autoAnswer);
    EXPECT_EQ(lib.defaultUser.displayName, QByteArray("Alice Typed"));
    lib.SetPollInterval(100);
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    EXPECT_EQ(lib.rtpPort, rtp);
    EXPECT_EQ(lib.settings.localPorts[0], rtp);
    ExpectRegisteredAsAlice(lib);
    lib.Connect(false);
    lib.StopEngine();
}

}   // namespace
