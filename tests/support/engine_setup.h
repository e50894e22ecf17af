#pragma once
// An engine set up the way the binding sets one up, through the public
// interface only: the station record, the device format, LivelibConfigure,
// then unity gains. Shared by the loopback endpoints and the stream runner.
// Called from the thread that owns the engine, before its audio runs.

#include "config/livelib_config.h"
#include "config/station_profile.h"
#include "livelib.h"

namespace zt {

struct StreamFormat {
    int protocol = 0;
    int codec = 0;
    int channels = 2;
    int sampleRate = 48000;   // network rate
    int bitrate = 128000;
    int jitter = 40;   // low 16 bits base latency ms, high 16 bits dynamic range ms
    int ptime = 0;
    int framesPerPacket = 0;
};

struct DeviceFormat {
    int rate = 48000;
    int inputChannels = 2;
    int outputChannels = 2;
    int outputLatencyMs = 10;
};

// Defaults, the stream fields and the default account.
void FillStation(const StreamFormat& format, StationProfile* station);
// SIP family: the station's server text and account where given, and the
// media port announced, on 127.0.0.1 (the test's own UDP socket).
void SetSipAccount(const char* server, const char* user, const char* password, int mediaPort,
                   StationProfile* station, LivelibConfig* config);
// Points config at station, sets the device format and configures; unity send and
// headphone gains after it, as the binding sets them. False when the engine
// refused the configuration. The caller sets the rest of config before.
bool ConfigureEngine(LivelibHandle engine, LivelibConfig* config, StationProfile* station,
                     const DeviceFormat& device);
// Started, configured and connected: a plain RTP station sending L16 at the
// device's rate and output channel count through send. False at the first refusal.
bool StartLinearRtpStation(LivelibHandle engine, LivelibConfig* config, StationProfile* station,
                           LivelibSendCallback send, int jitter, const DeviceFormat& device);

}   // namespace zt
