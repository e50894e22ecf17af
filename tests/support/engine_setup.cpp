/*
 * Builds a station record and a config, then takes an engine through configuration, gains and, for
 * plain RTP, start and connect. FillStation comes first because it resets the whole record;
 * SetSipAccount and ConfigureEngine build on what it left. The config keeps only a pointer to the
 * station.
 */
#include "engine_setup.h"

#include <cstdio>

namespace zt {

void FillStation(const StreamFormat& format, StationProfile* station) {
    // Defaults go in before the fields below, which would otherwise be overwritten.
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

// Call it after FillStation, which writes the default user text over any account set earlier. A
// null argument keeps the text already in the record, and text longer than its field is cut to
// fit.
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
    // Stored as a pointer, so the station must stay alive as long as the config is used through
    // it.
    config->station = station;
    config->inputRate = device.rate;
    config->outputRate = device.rate;
    config->inputChannels = device.inputChannels;
    config->outputChannels = device.outputChannels;
    config->outputLatencyMs = device.outputLatencyMs;
    // Zero means success here and for LivelibConnectOn, while LivelibStart reports success as
    // nonzero.
    if (LivelibConfigure(engine, config) != 0) return false;
    LivelibSetSendGain(engine, 0.0, 0.0);
    LivelibSetHeadphoneGain(engine, 0.0, 0.0);
    return true;
}

bool StartLinearRtpStation(LivelibHandle engine, LivelibConfig* config, StationProfile* station,
                           LivelibSendCallback send, int jitter, const DeviceFormat& device) {
    if (!LivelibStart(engine) || !*engine) return false;
    StreamFormat format;
    format.protocol = ProtoRtp;
    format.codec = CodecL16;
    format.channels = device.outputChannels;
    format.sampleRate = device.rate;
    format.bitrate = 0;   // the profile's default: L16 follows from its rate
    format.jitter = jitter;
    FillStation(format, station);
    // Set before ConfigureEngine, which hands the config to the engine.
    config->sendCallback = send;
    if (!ConfigureEngine(engine, config, station, device)) return false;
    return LivelibConnectOn(engine) == 0;
}

}   // namespace zt
