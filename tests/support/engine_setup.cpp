#include "engine_setup.h"

#include <cstdio>

namespace zt {

void FillStation(const StreamFormat& format, StationProfile* station) {
    StationProfileInitDefaults(station);
    station->protocol = format.protocol;
    station->codec = static_cast<int8_t>(format.codec);
    station->channels = static_cast<int8_t>(format.channels);
    station->sampleRate = format.sampleRate;
    station->bitrate = format.bitrate;
    station->ptime = format.ptime;
    station->frames = static_cast<uint8_t>(format.framesPerPacket);
    station->jitter = format.jitter;
    std::snprintf(station->user, sizeof station->user, "%s", kDefaultUserText);
}

void SetSipAccount(const char* server, const char* user, const char* password, int mediaPort,
                   StationProfile* station, LivelibConfig* config) {
    if (server) std::snprintf(station->server, sizeof station->server, "%s", server);
    if (user) std::snprintf(station->user, sizeof station->user, "%s", user);
    if (password) std::snprintf(station->password, sizeof station->password, "%s", password);
    config->localPorts[0] = mediaPort;
    config->localIPv4 = "127.0.0.1";
}

bool ConfigureEngine(LivelibHandle engine, LivelibConfig* config, StationProfile* station,
                     const DeviceFormat& device) {
    config->station = station;
    config->inputRate = device.rate;
    config->outputRate = device.rate;
    config->inputChannels = device.inputChannels;
    config->outputChannels = device.outputChannels;
    config->outputLatencyMs = device.outputLatencyMs;
    if (LivelibConfigure(engine, config) != 0) return false;
    LivelibSetSendGain(engine, 0.0, 0.0);
    LivelibSetHeadphoneGain(engine, 0.0, 0.0);
    return true;
}

}   // namespace zt
