/*
 * Follows each channel's magnitude with an attack and release envelope, and keeps its block peaks
 * for several independent readers. The measuring side raises the slots and the held peak; a reader
 * takes its slot and raises a flag, and the next measured block then restarts that slot from zero.
 * Values thus pass between threads through atomics without a lock.
 */
#include "audio/meters.h"

#include <cstddef>

#include "config/livelib_config.h"

void MeterSetTimes(MeterBank* bank, int rate, int attackMs, int releaseMs) {
    if (rate <= 0) {
        bank->attack = 1;
        bank->release = 16000;
        return;
    }
    // Adding 1 keeps the divisor above zero at 0 ms: 48000 Hz and 10 ms give 481, and 0 ms gives
    // 1, an immediate response.
    const int64_t a = static_cast<int64_t>(rate) * attackMs / 1000 + 1;
    const int64_t r = static_cast<int64_t>(rate) * releaseMs / 1000 + 1;
    bank->attack = a < 1 ? 1 : static_cast<int32_t>(a);
    bank->release = r < 1 ? 1 : static_cast<int32_t>(r);
}

void MeterClear(MeterBank* bank) {
    for (MeterChannel& m : bank->channel) {
        m.envelope = 0;
        m.peakHold = 0;
        m.holdCountdown = 0;
        for (int s = 0; s < kMeterSlots; ++s) {
            m.slot[s] = 0;
            m.slotReset[s] = true;
        }
    }
}

void MeterMeasure(MeterBank* bank, const int32_t* x, int frames, int channels, int holdRate) {
    if (channels > 8) channels = 8;
    // Envelope and magnitudes stay within 0..2^31-1, so 32-bit unsigned division
    // serves (much cheaper per sample than 64-bit).
    const uint32_t attack = static_cast<uint32_t>(bank->attack.load(std::memory_order_relaxed));
    const uint32_t release = static_cast<uint32_t>(bank->release.load(std::memory_order_relaxed));
    for (int k = 0; k < channels; ++k) {
        MeterChannel& m = bank->channel[k];
        uint32_t e = static_cast<uint32_t>(m.envelope);
        uint32_t peak = 0;
        for (int i = 0; i < frames; ++i) {
            const int32_t v = x[static_cast<size_t>(i) * channels + k];
            // INT32_MIN has no positive counterpart in 32 bits, so it maps to INT32_MAX.
            const uint32_t a =
                v < 0 ? (v == INT32_MIN ? INT32_MAX : static_cast<uint32_t>(-v)) : static_cast<uint32_t>(v);
            // Both divisions truncate, so the envelope can stop short of its target; with a
            // release of 16000 it rests below 16000, which MeterRead shifts down to 0.
            if (e < a) e += attack == 1 ? a - e : (a - e) / attack;
            else e -= e / release;
            if (e > peak) peak = e;
        }
        m.envelope = static_cast<int32_t>(e);
        const int32_t blockPeak = static_cast<int32_t>(peak);
        for (int s = 0; s < kMeterSlots; ++s) {
            // The exchange takes the flag and clears it in one step, and the old peak is dropped
            // before this block's is compared.
            if (m.slotReset[s].exchange(false, std::memory_order_acq_rel))
                m.slot[s].store(0, std::memory_order_relaxed);
            if (blockPeak > m.slot[s].load(std::memory_order_relaxed))
                m.slot[s].store(blockPeak, std::memory_order_relaxed);
        }
        if (blockPeak > m.peakHold.load(std::memory_order_relaxed)) {
            m.peakHold.store(blockPeak, std::memory_order_relaxed);
            m.holdCountdown = holdRate;
        }
        // With a holdRate of 48000 and blocks of 480, a peak holds for 100 blocks including its
        // own; from the 101st the hold follows the block peak until a higher one restarts it.
        m.holdCountdown -= frames;
        if (m.holdCountdown < 0) m.peakHold.store(blockPeak, std::memory_order_relaxed);
    }
}

void MeterRead(MeterBank* bank, int slot, int* levels, int* peaks) {
    for (int i = 0; i < 8; ++i) {
        MeterChannel& m = bank->channel[i];
        // A flag still raised means no block arrived since this slot was last read.
        const bool stale = m.slotReset[slot].load(std::memory_order_acquire);
        const int32_t value = stale ? 0 : m.slot[slot].load(std::memory_order_relaxed);
        if (levels) levels[i] = LevelToStep(value >> 16);
        // Raised only after the value is read, otherwise the audio thread could clear the slot
        // first. This happens even when levels is null.
        m.slotReset[slot].store(true, std::memory_order_release);
        if (peaks) peaks[i] = LevelToStep(m.peakHold.load(std::memory_order_relaxed) >> 16);
    }
}
