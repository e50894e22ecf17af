// CLiveLib's video input switch: the camera window's view finder answers
// VideoInputOn on a direct connection (GUI thread).
#include "clivelib.h"

namespace {
// Video size of the current station as width x 65536 + height; -1 without a station.
int StationVideoSize(const LivelibConfig& settings) {
    if (!settings.station) return -1;
    return int(settings.station->videoWidth) * 65536 + int(settings.station->videoHeight);
}
}   // namespace

int CLiveLib::StartVideoInput() {
    if (StationVideoSize(settings) == 0) return 0;
    const int result = emit VideoInputOn(true, videoOutput);
    videoSending = result == 0;
    return result;
}

int CLiveLib::StopVideoInput() {
    if (StationVideoSize(settings) == 0) return 0;
    const int result = emit VideoInputOn(false, nullptr);
    videoSending = false;
    return result;
}

void CLiveLib::StartVideoReceive(int port) {
    if (videoReceiving || !videoReceive.start) return;
    if (StationVideoSize(settings) <= 0 || port <= 0 || port > 65535) return;
    if (!videoReceive.start(port)) return;
    videoReceiving = true;
    emit ShowVideoReceive(true);
}

void CLiveLib::StopVideoReceive() {
    if (!videoReceiving) return;
    videoReceiving = false;
    // The window gives its preview back before the receiver goes.
    emit ShowVideoReceive(false);
    if (videoReceive.stop) videoReceive.stop();
}
