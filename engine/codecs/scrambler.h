#pragma once
// Keyed, self-checking scrambling of short byte strings (the fallback protection
// of stored credentials). Scrambled form: a format tag, three header bytes that
// carry a random byte and the CRC-16 of the data, then the data chained with the
// previous byte and the key text.

#include <cstdint>

#include "util/buffers.h"

struct Scrambler {
    char keyText[24];   // Base64 of the key, cut at 24 characters; not terminated when full
    int32_t keyLength;   // 0 until a key is set
    Buffer<uint8_t> buffer;   // result buffer owned by the scrambler
    int32_t bufferLength;
};

void ScramblerInit(Scrambler* s);
void ScramblerFree(Scrambler* s);
void ScramblerSetKey(Scrambler* s, const uint8_t* key, int length);
// n + 4 bytes in the scrambler's buffer, or null (no key, no data, n <= 0).
const uint8_t* ScramblerEncode(Scrambler* s, const uint8_t* data, int n);
// The n - 4 data bytes followed by a 0 byte, or null when the input is short,
// not of this format, or fails its check (wrong key, damaged data).
const uint8_t* ScramblerDecode(Scrambler* s, const uint8_t* scrambled, int n);
// CRC-16/CCITT-FALSE: polynomial 0x1021, initial 0xFFFF, no reflection, no final XOR.
uint16_t Crc16(const uint8_t* data, int length);
