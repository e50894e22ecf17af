#pragma once
// Keyed, self-checking scrambling of short byte strings for callers outside the
// engine: the fallback protection of stored credentials where no secure store
// answers. One object per caller; it seeds the C library's random generator when
// made, so a caller that keeps one object gets a new random byte for every value.
// Thread ownership: one thread at a time per object.

#include <cstdint>

struct Scrambler;

// A scrambler keyed with the Base64 text of the key bytes; null when out of memory.
Scrambler* LivelibScramblerCreate(const uint8_t* key, int length);
void LivelibScramblerDestroy(Scrambler* scrambler);
// n + 4 bytes owned by the scrambler (valid until its next call), or null.
const uint8_t* LivelibScramble(Scrambler* scrambler, const uint8_t* data, int n);
// The n - 4 plain bytes followed by a 0 byte, owned by the scrambler, or null when the
// input is short, not of this format or fails its check (wrong key, damaged data).
const uint8_t* LivelibUnscramble(Scrambler* scrambler, const uint8_t* scrambled, int n);
