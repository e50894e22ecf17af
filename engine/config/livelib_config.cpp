/*
 * Sets the low three bits of the shared state and the starting values of a station profile.
 */
#include "config/livelib_config.h"

#include <cstring>

void ConfigSetReceiveState(LivelibConfig* config, int receiveState) {
    int old = config->state.load();
    // A failed exchange reloads old, so concurrent changes to the higher bits survive.
    while (!config->state.compare_exchange_weak(old, (old & ~7) | (receiveState & 7))) {}
}

void StationProfileInitDefaults(StationProfile* s) {
    std::memset(s, 0, sizeof *s);
    s->jitter = 100;
    s->sampleRate = 48000;
    s->reqCodec = -1;
    s->answerMode = 255;
}
