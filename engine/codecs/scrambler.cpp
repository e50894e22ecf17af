// Payload scrambler with a CRC-16 check.
#include "codecs/scrambler.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "scrambler_api.h"

namespace {

// Makes the buffer exactly `length` bytes, reusing it only when the size is unchanged. Encode and
// decode share it, so a returned pointer holds its result only until the next call on the same
// scrambler.
bool Reserve(Scrambler* s, int length) {
    if (s->buffer && s->bufferLength == length) return true;
    s->buffer = ZeroedBuffer<uint8_t>(static_cast<size_t>(length));
    s->bufferLength = s->buffer ? length : 0;
    return s->buffer != nullptr;
}

// The key text repeats cyclically. keyLength must be above 0, which both callers check first, or
// the remainder would divide by zero.
uint8_t KeyAt(const Scrambler* s, int index) {
    return static_cast<uint8_t>(s->keyText[index % s->keyLength]);
}

}   // namespace

// Works from the top bit down, feeding each byte into the upper half of the register. Null or
// empty data gives the start value 0xFFFF.
uint16_t Crc16(const uint8_t* data, int length) {
    uint16_t crc = 0xFFFF;
    for (int i = 0; data && i < length; i++) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; bit++)
            crc =
                (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

void ScramblerInit(Scrambler* s) {
    std::memset(s->keyText, 0, sizeof s->keyText);
    s->keyLength = 0;
    s->buffer.reset();
    s->bufferLength = 0;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void ScramblerFree(Scrambler* s) {
    s->buffer.reset();
    s->bufferLength = 0;
}

void ScramblerSetKey(Scrambler* s, const uint8_t* key, int length) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::memset(s->keyText, 0, sizeof s->keyText);
    int written = 0;
    // Three key bytes become four characters, so 18 bytes fill the key text and the loop ends. A
    // short last group is padded with '=', which counts as key text: the single byte 0x4D gives
    // "TQ==" and keyLength 4. A null or empty key leaves keyLength 0, and encode and decode then
    // return null.
    for (int i = 0; key && i < length && written < 24; i += 3) {
        const int rest = length - i;
        const uint32_t group = static_cast<uint32_t>(key[i]) << 16 |
                               (rest > 1 ? static_cast<uint32_t>(key[i + 1]) << 8 : 0) |
                               (rest > 2 ? key[i + 2] : 0);
        const char chars[4] = {kAlphabet[(group >> 18) & 63], kAlphabet[(group >> 12) & 63],
                               rest > 1 ? kAlphabet[(group >> 6) & 63] : '=',
                               rest > 2 ? kAlphabet[group & 63] : '='};
        for (int c = 0; c < 4 && written < 24; c++) s->keyText[written++] = chars[c];
    }
    s->keyLength = written;
}

const uint8_t* ScramblerEncode(Scrambler* s, const uint8_t* data, int n) {
    // The upper limit on n keeps n + 4 within int.
    if (s->keyLength <= 0 || !data || n <= 0 || n > 0x7FFFFFFF - 4) return nullptr;
    if (!Reserve(s, n + 4)) return nullptr;
    const uint16_t crc = Crc16(data, n);
    const uint8_t r = static_cast<uint8_t>(std::rand() & 0xFF);
    uint8_t* out = s->buffer.get();
    out[0] = 1;
    // Each header byte is mixed with the one before it. The decoder recovers the CRC from bytes 1
    // to 3 and the key, so it does not need r itself.
    out[1] = static_cast<uint8_t>(r ^ KeyAt(s, 0));
    out[2] = static_cast<uint8_t>(out[1] ^ KeyAt(s, 1) ^ (crc & 0xFF));
    out[3] = static_cast<uint8_t>((crc >> 8) ^ out[2] ^ KeyAt(s, 2));
    // The key position for the data depends on its length: 30 bytes with a 24-character key start
    // at index 6. ScramblerDecode derives the same start from n - 4.
    const int start = n % s->keyLength;
    for (int j = 0; j < n; j++) out[4 + j] = static_cast<uint8_t>(out[3 + j] ^ KeyAt(s, start + j) ^ data[j]);
    return out;
}

const uint8_t* ScramblerDecode(Scrambler* s, const uint8_t* in, int n) {
    if (s->keyLength <= 0 || !in || n <= 4 || in[0] != 1) return nullptr;
    // One byte more than the data, for the closing 0.
    if (!Reserve(s, n - 3)) return nullptr;
    uint8_t* out = s->buffer.get();
    const int count = n - 4;
    const int start = count % s->keyLength;
    // Chains on the received bytes, not the decoded ones, so one damaged payload byte spoils that
    // data byte and the next but not the rest.
    for (int j = 0; j < count; j++)
        out[j] = static_cast<uint8_t>(KeyAt(s, start + j) ^ in[4 + j] ^ in[3 + j]);
    out[count] = 0;
    const uint16_t crc =
        static_cast<uint16_t>((in[1] ^ KeyAt(s, 1) ^ in[2]) | (in[3] ^ KeyAt(s, 2) ^ in[2]) << 8);
    if (Crc16(out, count) != crc) {
        // No partial result survives a failed check.
        std::memset(out, 0, static_cast<size_t>(n - 3));
        return nullptr;
    }
    return out;
}

// ---- flat functions for callers outside the engine (include/scrambler_api.h) ----

Scrambler* LivelibScramblerCreate(const uint8_t* key, int length) {
    // Returns null only when memory runs out; with an unusable key the object still exists, but
    // its scramble calls return null.
    Scrambler* s = new (std::nothrow) Scrambler;
    if (!s) return nullptr;
    ScramblerInit(s);
    ScramblerSetKey(s, key, length);
    return s;
}

void LivelibScramblerDestroy(Scrambler* scrambler) {
    if (!scrambler) return;
    ScramblerFree(scrambler);
    delete scrambler;
}

const uint8_t* LivelibScramble(Scrambler* scrambler, const uint8_t* data, int n) {
    return scrambler ? ScramblerEncode(scrambler, data, n) : nullptr;
}

const uint8_t* LivelibUnscramble(Scrambler* scrambler, const uint8_t* scrambled, int n) {
    return scrambler ? ScramblerDecode(scrambler, scrambled, n) : nullptr;
}
