// The configuration's hand-over to the engine binding: what the options hold reaches
// CLiveLib, and through it the real engine, which registers at kamailio with the
// default SIP account read from the protected settings.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "apply_options.h"
#include "clivelib.h"
#include "engine_station.h"
#include "kamailio_fixture.h"
#include "options.h"
#include "options_fixture.h"
#include "protection.h"

namespace {

// Writes values into the settings store, lets an Options object read them, and checks what
// applyOptionsToBinding then puts into a CLiveLib. The first test compares the binding's fields
// one by one and ends with a port list that must be turned down. The second goes on to connect and
// looks for the account at the registrar, so it needs the station and the registrar fixture as
// well.
class ApplyOptions : public zot::OptionsStore {};

TEST_F(ApplyOptions, MembersReachTheBinding) {
    settings->setValue("Options/eDefaultUser", protectString("alice"));
    settings->setValue("Options/eDefaultPassword", protectString("pw-a"));
    settings->setValue("Options/SipDisplayname", "Alice");
    settings->setValue("Options/DefaultSipServer", "sip.example.net");
    settings->setValue("Options/RTPPort", "7000;7002");
    settings->setValue("Options/EnableIPV6", 1);
    settings->setValue("Options/SipDscp", 46);
    settings->setValue("Options/SipSessiontimer", 90);
    settings->setValue("Options/SipTransport", 2);
    settings->setValue("Options/RtpTimeOut", 7);
    settings->setValue("Options/RtpTimeOutAlarm", 3);
    settings->setValue("Options/RtpDscp", 26);
    settings->setValue("Options/AutoAnswer", 1);
    settings->setValue("Options/AutoDND", true);
    settings->setValue("Options/AutoRecordOn", true);
    settings->setValue("Options/ReturnStreamRecording", 4);
    settings->setValue("Options/RecordNrBits", 24);
    settings->setValue("Options/ShowConnectionQuality", false);
    settings->setValue("Options/SIP/NrExtraIdentities", 1);
    settings->setValue("Options/SIP/Server0",
                       "l2,sip.other,L2," + protectString("u2") + "," + protectString("p2"));
    auto o = std::make_unique<Options>();
    // The identity switch is hidden; provisioning may turn the others on for this run.
    o->switches.extraIdsOn = true;
    o->refresh();
    // Set again so that the value on_OK_clicked() sees does not depend on what refresh() does to
    // the switches.
    o->switches.extraIdsOn = true;
    o->switches.presenceLastFive = true;
    o->on_OK_clicked();
    // These two are set on the object after on_OK_clicked() and have no key written above, so they
    // show that the binding is fed from the Options members.
    o->autoCallForward = true;
    o->cfNumber = "+4930111";

    CLiveLib lib;
    EXPECT_EQ(applyOptionsToBinding(*o, lib), "");
    EXPECT_EQ(lib.defaultUser.user, QByteArray("alice"));
    EXPECT_EQ(lib.defaultUser.password, QByteArray("pw-a"));
    EXPECT_EQ(lib.defaultUser.displayName, QByteArray("Alice"));
    EXPECT_EQ(lib.defaultSipServer, QByteArray("sip.example.net"));
    EXPECT_EQ(lib.rtpPorts, (QList<int>{7000, 7002}));
    EXPECT_EQ(lib.enableIPv6, 1);
    EXPECT_EQ(lib.sipDscp, 46);
    EXPECT_EQ(lib.sessionTimer, 90);
    EXPECT_EQ(lib.sipTransport, 2);
    EXPECT_EQ(lib.registerAttempts, 3);   // connecting at start-up is off
    // Only the last two of the five comma-separated fields went into the store protected. The
    // binding must get them in clear, so the entry ends in u2,p2.
    EXPECT_EQ(lib.extraIdentities, (QList<QByteArray>{"l2,sip.other,L2,u2,p2"}));
    EXPECT_EQ(lib.rtpTimeOut, 7);
    EXPECT_EQ(lib.rtpTimeOutAlarm, 3);
    EXPECT_EQ(lib.rtpDscp, 26);
    EXPECT_EQ(lib.presenceMax, 5);
    EXPECT_TRUE(lib.autoAnswer);
    EXPECT_TRUE(lib.autoDnd);
    EXPECT_TRUE(lib.autoRecordOn);
    EXPECT_TRUE(lib.callForwardOn);
    EXPECT_EQ(lib.callForwardNumber, "+4930111");
    EXPECT_EQ(lib.recordMode, 4);
    EXPECT_EQ(lib.recordNrBits, 24);
    EXPECT_FALSE(lib.showConnectionQuality);

    // 5004 is a valid port but 70000 is above 65535, the highest there is. One bad entry is enough
    // for an error text in place of the empty string that means success.
    o->rtpPorts = "5004;70000";
    EXPECT_NE(applyOptionsToBinding(*o, lib), "");
}

class ApplyOptionsEngine : public zot::WithRegistrar<zot::OptionsStore> {};

TEST_F(ApplyOptionsEngine, DefaultAccountFromTheProtectedStoreRegisters) {
    QSettings& s = *store.settings;
    s.setValue("Options/eDefaultUser", protectString("alice"));
    s.setValue("Options/eDefaultPassword", protectString(kamailio_fixture::kPassword));
    s.setValue("Options/SipDisplayname", "Alice");
    s.setValue("Options/DefaultSipServer", QString::fromStdString(HostPort()));
    // There is no refresh() in this test: the constructor alone has to read the keys, so they must
    // be in the store before this line.
    auto o = std::make_unique<Options>();
    ASSERT_EQ(o->sipUser, "alice");

    CLiveLib lib;
    UseStation(lib);

    ASSERT_EQ(applyOptionsToBinding(*o, lib), "");
    lib.SetPollInterval(100);
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    // The registrar holds the user the options read from the protected key.
    ExpectRegisteredAsAlice(lib);
    lib.Connect(false);
    lib.StopEngine();
    // lib is a local and is destroyed when the test returns, while liveLib lives on, so the
    // pointer is cleared after the engine has stopped.
    liveLib = nullptr;
}

}   // namespace
