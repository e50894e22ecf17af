// A second station for the call tests: one CLiveLib in its own process, driven by
// its command line, its poll timer ticking as the live panel's does. It prints every
// UpdateCall as "code <n> <text>" and every state change as "state <n>"; it answers
// an incoming call with --answer as the live panel does (microphone on, and off
// again when the far end closes), and hangs up on SIGUSR1.
//
//   binding_call_station <protocol> <server> <user> <password> [--answer] [--codec=N]
//       [--rate=N] [--bind=ADDR] [--rendezvous=HOST] [--live] [--tone=HZ] [--listen=HZ]
//
// --tone plays the audio device's part in real time: a tone into the engine while
// live, and every second "heard <dBFS>" of the received audio at the --listen
// frequency. --live switches the microphone on right after the connect.
// Built with video (tests/app), --video=WxH@FPS1000 adds the call's pictures.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <vector>

#include "call_control_station.h"
#include "clivelib.h"
#include "tone.h"

#ifdef ZENU_CALL_STATION_VIDEO
#include <QApplication>

#include "call_video_station.h"
using StationApplication = QApplication;
#else
using StationApplication = QCoreApplication;
#endif

namespace {

volatile std::sig_atomic_t gHangUp = 0;

void OnUsr1(int) { gHangUp = 1; }

}   // namespace

int main(int argc, char** argv) {
    StationApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s protocol server user password [--answer] [--codec=N]\n", argv[0]);
        return 2;
    }
    bool answer = false;
    bool goLive = false;
    int codec = CodecL16;
    int rate = 48000;
    double toneHz = 0.0;
    double listenHz = 0.0;
    const char* bind = nullptr;
    const char* rendezvous = nullptr;
    for (int i = 5; i < argc; ++i) {
        if (std::strcmp(argv[i], "--answer") == 0) answer = true;
        if (std::strcmp(argv[i], "--live") == 0) goLive = true;
        if (std::strncmp(argv[i], "--codec=", 8) == 0) codec = std::atoi(argv[i] + 8);
        if (std::strncmp(argv[i], "--rate=", 7) == 0) rate = std::atoi(argv[i] + 7);
        if (std::strncmp(argv[i], "--tone=", 7) == 0) toneHz = std::atof(argv[i] + 7);
        if (std::strncmp(argv[i], "--listen=", 9) == 0) listenHz = std::atof(argv[i] + 9);
        if (std::strncmp(argv[i], "--bind=", 7) == 0) bind = argv[i] + 7;
        if (std::strncmp(argv[i], "--rendezvous=", 13) == 0) rendezvous = argv[i] + 13;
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
    lib.profile.sampleRate = rate;
    std::snprintf(lib.profile.server, sizeof lib.profile.server, "%s", argv[2]);
    std::snprintf(lib.profile.user, sizeof lib.profile.user, "%s", argv[3]);
    std::snprintf(lib.profile.password, sizeof lib.profile.password, "%s", argv[4]);
    lib.settings.station = &lib.profile;
    lib.settings.server = lib.profile.server;
    lib.registerAttempts = 3;
    if (bind) lib.bindAddressIPv4 = QHostAddress(QString::fromLatin1(bind));
    if (rendezvous) {
        lib.rendezvousServer = QString::fromLatin1(rendezvous);
        lib.SetZenuUser(QString::fromLatin1(argv[3]), QString::fromLatin1(argv[4]),
                        QStringLiteral("Station"));
    }
#ifdef ZENU_CALL_STATION_VIDEO
    CallVideoStation video(lib, argc, argv);
#endif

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
    bool mediaPortShown = false;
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
        // Which media port it took: another program on the machine may hold the default.
        if (!mediaPortShown && !lib.sockets.isEmpty() && lib.sockets[0]->socket) {
            mediaPortShown = true;
            std::printf("media port %d\n", int(lib.sockets[0]->socket->localPort()));
        }
    });
    lib.SetPollInterval(100);
    poll.start(100);
    // The audio device's part, paced by the clock: blocks of 10 ms in and out.
    QTimer device;
    QElapsedTimer deviceClock;
    int64_t fed = 0;
    std::vector<int32_t> in(480 * 2);
    std::vector<int32_t> out(480 * 2);
    std::vector<int32_t> heard;
    const int inputRate = lib.settings.inputRate > 0 ? lib.settings.inputRate : 48000;
    const zt::BlockTone tone{inputRate, -12.0, toneHz};
    QObject::connect(&device, &QTimer::timeout, [&] {
        while (fed * 1000 < deviceClock.elapsed() * inputRate) {
            zt::FillTone(tone, in.data(), 480, 2, fed);
            fed += 480;
            if (!zbt::HandOverBlock(lib, in.data(), out.data(), 480, lib.live.load())) continue;
            heard.insert(heard.end(), out.begin(), out.end());
            if (heard.size() >= static_cast<size_t>(48000 * 2)) {
                const std::vector<float> x = zt::FromInt32(heard);
                std::printf("heard %.1f\n", zt::GoertzelDbfs(x.data(), x.size() / 2, 2, 0, 48000, listenHz));
                heard.clear();
            }
        }
    });
    if (toneHz > 0.0) {
        deviceClock.start();
        device.start(10);
    }
    const QString failed = lib.Connect(true);
    std::printf("connect '%s'\n", failed.toLatin1().constData());
    if (goLive) std::printf("live '%s'\n", lib.MicOnOff(true).toLatin1().constData());
    const int rc = app.exec();
    lib.Connect(false);
    liveLib = nullptr;
    return rc;
}
