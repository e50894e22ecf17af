// A second station for the call tests: one CLiveLib in its own process, driven by
// its command line, its poll timer ticking as the live panel's does. It prints every
// UpdateCall as "code <n> <text>" and every state change as "state <n>"; it answers
// an incoming call with --answer as the live panel does (microphone on, and off
// again when the far end closes), and hangs up on SIGUSR1.
//
//   binding_call_station <protocol> <server> <user> <password> [--answer] [--codec=N]
#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "clivelib.h"

namespace {

volatile std::sig_atomic_t gHangUp = 0;

void OnUsr1(int) { gHangUp = 1; }

}   // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s protocol server user password [--answer] [--codec=N]\n", argv[0]);
        return 2;
    }
    bool answer = false;
    int codec = CodecL16;
    for (int i = 5; i < argc; ++i) {
        if (std::strcmp(argv[i], "--answer") == 0) answer = true;
        if (std::strncmp(argv[i], "--codec=", 8) == 0) codec = std::atoi(argv[i] + 8);
    }
    std::signal(SIGUSR1, &OnUsr1);
    setvbuf(stdout, nullptr, _IOLBF, 0);

    CLiveLib lib;
    liveLib = &lib;
    // The second station drives its engine itself; no sound devices here.
    lib.startAudio = [](bool) { return QString(); };
    StationProfileInitDefaults(&lib.profile);
    std::snprintf(lib.profile.name, sizeof lib.profile.name, "Station");
    lib.profile.protocol = lib.settings.protocol = std::atoi(argv[1]);
    lib.profile.codec = static_cast<int8_t>(codec);
    lib.profile.bitrate = 192000;
    lib.profile.channels = 2;
    lib.profile.sampleRate = 48000;
    std::snprintf(lib.profile.server, sizeof lib.profile.server, "%s", argv[2]);
    std::snprintf(lib.profile.user, sizeof lib.profile.user, "%s", argv[3]);
    std::snprintf(lib.profile.password, sizeof lib.profile.password, "%s", argv[4]);
    lib.settings.station = &lib.profile;
    lib.settings.server = lib.profile.server;
    lib.registerAttempts = 3;

    QObject::connect(&lib, &CLiveLib::UpdateCall, [&](QString text, int code) {
        std::printf("code %d %s\n", code, text.toLatin1().constData());
        // The live panel answers by switching the microphone on.
        if (answer && (code == CodeIncomingCall || code == CodeAutoAnswer) &&
            lib.callState.load() == StateRinging)
            QTimer::singleShot(
                0, &lib, [&] { std::printf("answer %s\n", lib.MicOnOff(true).toLatin1().constData()); });
        // ... and switches it off when the far end closes the call.
        if (code == CodeCallClosed) QTimer::singleShot(0, &lib, [&] { lib.MicOnOff(false); });
    });
    int shownState = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        lib.PollEngine();
        if (gHangUp) {
            gHangUp = 0;
            lib.MicOnOff(false);
        }
        if (lib.callState.load() != shownState) {
            shownState = lib.callState.load();
            std::printf("state %d\n", shownState);
        }
    });
    lib.SetPollInterval(100);
    poll.start(100);
    const QString failed = lib.Connect(true);
    std::printf("connect '%s'\n", failed.toLatin1().constData());
    const int rc = app.exec();
    lib.Connect(false);
    liveLib = nullptr;
    return rc;
}
