#pragma once
// The linear formats the loopback tests run (on simulated time and over sockets):
// the case record, its test name and the receive bit rate a stream of it reports.
//
// Threads: plain values.

#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue.h"

namespace zt {

struct LinearCase {
    int codec;
    int rate;
    int channels;
};

inline int LinearBits(const LinearCase& c) { return IsL16(c.codec) ? 16 : 24; }

// Whole kbit/s; the static types 10 and 11 carry their table values.
inline int LinearReceiveBitrate(const LinearCase& c) {
    int kbps = c.channels * c.rate * LinearBits(c) / 1000;
    if (IsL16(c.codec) && c.rate == 44100 && c.channels <= 2) kbps = c.channels == 1 ? 705 : 1410;
    return kbps * 1000;
}

inline std::string LinearCaseName(const testing::TestParamInfo<LinearCase>& info) {
    return std::string(IsL16(info.param.codec) ? "L16_" : "L24_") + std::to_string(info.param.rate) + "_" +
           std::to_string(info.param.channels) + "ch";
}

}   // namespace zt
