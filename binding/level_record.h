#pragma once
// The level values of one direction as CLiveLib::GetLevels hands them to the level
// meter. Plain record; written and read in the GUI thread.

#include <cstdint>

constexpr int kLevelChannels = 8;   // the engine meters 8 channels per direction
constexpr int32_t kPeakClipBit = 0x10000;   // send peaks: the limiter saw a clipping sample

struct LevelRecord {
    int32_t level[kLevelChannels];   // meter step, 0 full scale .. 79 silence
    int32_t peak[kLevelChannels];   // same scale; kPeakClipBit may be set on the send side
    int32_t channels;   // channels of the direction; -1 without an engine
};
