#pragma once
// Level meters: an envelope per channel with attack and release divisors, a peak
// hold of one second and four peak slots, so four readers each see the peak since
// their own last read. The audio thread writes; the GUI thread reads and raises
// the slot-reset flags, which the audio thread clears.

#include <atomic>
#include <cstdint>

constexpr int kMeterSlots = 4;

struct MeterChannel {
    int32_t envelope = 0;
    std::atomic<int32_t> peakHold{0};
    int32_t holdCountdown = 0;
    std::atomic<int32_t> slot[kMeterSlots] = {};
    std::atomic<bool> slotReset[kMeterSlots] = {};
};

struct MeterBank {
    MeterChannel channel[8];
    std::atomic<int32_t> attack{1};
    std::atomic<int32_t> release{16000};
};

// divisor = rate * ms / 1000 + 1; a rate of 0 gives 1 and 16000.
void MeterSetTimes(MeterBank* bank, int rate, int attackMs, int releaseMs);
// Not concurrent with the audio thread: clears values and raises every reset flag.
void MeterClear(MeterBank* bank);
void MeterMeasure(MeterBank* bank, const int32_t* samples, int frames, int channels, int holdRate);
// Step of the slot's value (79 when nothing arrived since this slot's last read) and
// of the peak hold; raises the slot's reset flag.
void MeterRead(MeterBank* bank, int slot, int* levels, int* peaks);
