#pragma once
// The station most binding tests and benchmarks run: protocol 32, L16, stereo at
// 48 kHz unless given, set on the binding's own profile. Header only, so benchmarks use it too.

#include "clivelib.h"

namespace zbt {

inline void SetupL16Station(CLiveLib& lib, int sampleRate = 48000) {
    StationProfileInitDefaults(&lib.profile);
    lib.profile.protocol = 32;
    lib.profile.codec = CodecL16;
    lib.profile.channels = 2;
    lib.profile.sampleRate = sampleRate;
    lib.settings.station = &lib.profile;
    lib.settings.codec = CodecL16;
    lib.settings.channels = 2;
    lib.settings.sampleRate = sampleRate;
}

}   // namespace zbt
