#pragma once
// The level of the engine's local tone (DTMF key 1: 697 Hz + 1209 Hz) as the engine
// itself hands it out, for tests that measure the same tone behind a sound device.
// The integer oscillators lose a little level over time, so it is measured 0.7 s to
// 2.1 s after the tone began, the span those tests record.

#include <gtest/gtest.h>

#include <vector>

#include "engine_setup.h"
#include "livelib.h"
#include "tone.h"

namespace zbt {

inline void EngineToneLevels(double* low, double* high) {
    LivelibEngine* e = nullptr;
    ASSERT_NE(LivelibStart(&e), nullptr);
    StationProfile station{};
    LivelibConfig config{};
    zt::StreamFormat format;
    format.protocol = 32;
    format.codec = CodecL16;
    zt::FillStation(format, &station);
    ASSERT_TRUE(zt::ConfigureEngine(&e, &config, &station, zt::DeviceFormat{}));
    LivelibSendDtmf(&e, 1, 4000);
    std::vector<int32_t> out(48000 * 2 * 3);
    for (int b = 0; b < 300; ++b) LivelibAudioOutput(&e, out.data() + b * 960, 480);
    const std::vector<float> x = zt::FromInt32(out);
    *low = zt::GoertzelDbfs(x.data() + 2 * 33600, 67200, 2, 0, 48000, 697);
    *high = zt::GoertzelDbfs(x.data() + 2 * 33600, 67200, 2, 0, 48000, 1209);
    LivelibEnd(&e);
}

}   // namespace zbt
