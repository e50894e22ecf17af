#pragma once
// The binding set up as a plain-RTP station with video (protocol 40, L16 48 kHz
// stereo) aimed at 127.0.0.1:port, without sound devices, the video services
// installed (or not). GUI thread only.

#include <QByteArray>

#include <cstdint>
#include <cstdio>

#include "clivelib.h"
#include "video_install.h"

namespace zvt {

// `server` holds the address text the binding's settings point into: it must
// outlive `lib`'s use of it. The station only; the video services are not installed.
inline void SetUpAvStation(CLiveLib& lib, int port, int w, int h, int fps1000, QByteArray& server) {
    liveLib = &lib;
    lib.startAudio = [](bool) { return QString(); };   // no sound devices here
    StationProfileInitDefaults(&lib.profile);
    lib.settings.station = &lib.profile;
    lib.profile.protocol = lib.settings.protocol = ProtoAvRtp;
    lib.profile.codec = lib.settings.codec = CodecL16;
    lib.profile.sampleRate = lib.settings.sampleRate = 48000;
    lib.profile.channels = lib.settings.channels = lib.settings.inputChannels = 2;
    lib.profile.videoWidth = int16_t(w);
    lib.profile.videoHeight = int16_t(h);
    lib.profile.videoFramerate = fps1000;
    server = QByteArray("127.0.0.1:") + QByteArray::number(port);
    lib.settings.server = server.constData();
    std::snprintf(lib.profile.server, sizeof lib.profile.server, "%s", server.constData());
}

// The station with the video services installed.
inline void SetUpVideoStation(CLiveLib& lib, int port, int w, int h, int fps1000, QByteArray& server) {
    SetUpAvStation(lib, port, w, h, fps1000, server);
    InstallVideoServices(lib);
}

}   // namespace zvt
