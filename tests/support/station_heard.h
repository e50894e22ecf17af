#pragma once
// The call station programs (tests/binding/call_station.cpp) print
// "heard <dBFS>" each second: the level of the tone they listen for.

#include <cstdlib>
#include <string>

#include "process.h"
#include "tone.h"

namespace zt {

// The level in the station's last "heard" line, kFloorDbfs while there is none.
inline double LastHeard(const PeerProcess& station) {
    const std::string out = station.Output();
    const size_t at = out.rfind("heard ");
    return at == std::string::npos ? kFloorDbfs : std::atof(out.c_str() + at + 6);
}

}   // namespace zt
