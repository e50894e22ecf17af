#pragma once
// The binding with one NACIP station registering at the kamailio registrar, as the
// main window drives it: a test fixture with the registrar and an options store,
// the station, and the poll loop. GUI thread only.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThread>

#include <cstdio>
#include <functional>
#include <string>

#include "clivelib.h"
#include "kamailio_fixture.h"

namespace zot {

// An L16 48 kHz stereo station "Studio" calling `server`; no sound device is opened.
// `server` must outlive the connection (the settings point into it).
inline void SetUpStation(CLiveLib& lib, const QByteArray& server) {
    lib.startAudio = [](bool) { return QString(); };
    StationProfileInitDefaults(&lib.profile);
    std::snprintf(lib.profile.name, sizeof lib.profile.name, "Studio");
    std::snprintf(lib.profile.user, sizeof lib.profile.user, "%s", kDefaultUserText);
    std::snprintf(lib.profile.server, sizeof lib.profile.server, "%s", server.constData());
    lib.profile.protocol = lib.settings.protocol = ProtoNacip;
    lib.profile.codec = lib.settings.codec = CodecL16;
    lib.profile.sampleRate = lib.settings.sampleRate = 48000;
    lib.profile.channels = lib.settings.channels = 2;
    lib.settings.inputChannels = 2;
    lib.settings.station = &lib.profile;
    lib.settings.server = server.constData();
}

// Polls the engine and the event loop until `done` holds or `ms` have passed.
inline bool PollUntil(CLiveLib& lib, const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        lib.PollEngine();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(20);
    }
    return done();
}

// kamailio first (the test skips without it), then the options fixture over it.
template <typename Fixture>
class WithRegistrar : public kamailio_fixture::Registrar {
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
    // lib as the main window drives it: the station calling bob at this registrar,
    // its registrations (code 2) noted.
    void UseStation(CLiveLib& lib) {
        liveLib = &lib;
        server_ = QByteArray::fromStdString("bob@" + HostPort());
        SetUpStation(lib, server_);
        QObject::connect(&lib, &CLiveLib::UpdateCall, &context_,
                         [this](QString, int code) { registered_ |= code == 2; });
    }
    // After a connect: polls until the station registered; the registrar holds alice.
    void ExpectRegisteredAsAlice(CLiveLib& lib) {
        PollUntil(
            lib, [this] { return registered_; }, 10000);
        EXPECT_TRUE(registered_) << kam.Output();
        EXPECT_NE(Location().find("alice"), std::string::npos) << Location();
    }
    struct Store : Fixture {
        void TestBody() override {}
        void SetUpStore() { this->SetUp(); }
        void TearDownStore() { this->TearDown(); }
    } store;

private:
    QByteArray server_;   // the settings point into it
    QObject context_;   // ends the registration watch with the fixture
    bool registered_ = false;
};

}   // namespace zot
