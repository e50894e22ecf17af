/*
 * Turns a linear peak level into a logarithmic step, 0 at full scale and larger when quieter,
 * through two tables built once on first use; levels below 256 have a finer table of their own.
 */
#include <cmath>

#include "config/livelib_config.h"

namespace {

struct LevelTables {
    unsigned char high[512];
    unsigned char low[256];
    LevelTables() {
        high[0] = low[0] = kLevelStepSilence;
        for (int i = 1; i < 512; ++i) {
            const double x = 20.0 * std::log10(i / 511.0);
            const double step = (x >= -30.0 ? x * -2.0 : 48.0 - 0.4 * x) + 0.5;
            high[i] = static_cast<unsigned char>(step > kLevelStepSilence ? kLevelStepSilence : step);
        }
        for (int i = 1; i < 256; ++i) {
            // The 42 dB shift makes the tables meet: level 255 here and level 256 (index 4) there
            // both give 65 before the cap.
            const double step = 48.0 - 0.4 * (20.0 * std::log10(i / 255.0) - 42.0) + 0.5;
            low[i] = static_cast<unsigned char>(step > kLevelStepSilence ? kLevelStepSilence : step);
        }
    }
};

const LevelTables& Tables() {
    static const LevelTables tables;
    return tables;
}

}   // namespace

int LevelToStep(int level) {
    const LevelTables& t = Tables();
    if (level <= 0) return kLevelStepSilence;
    if (level < 256) return t.low[level];
    int index = level / 64;
    if (index > 511) index = 511;
    return t.high[index];
}
