#pragma once
// G.711 (A-law, mu-law) and G.722 at the engine's 48 kHz network rate.

#include <cstdint>

struct G711Encoder;
struct G722Encoder;
struct G722Decoder;

G711Encoder* G711EncoderCreate();
G722Encoder* G722EncoderCreate();
void TelephoneEncoderFree(G711Encoder* encoder);
void TelephoneEncoderFree(G722Encoder* encoder);
// law: 0 A-law, 1 mu-law. Input 48 kHz; returns bytes written = count / 6.
int G711Encode(int law, const int32_t* samples, int count, uint8_t* out, G711Encoder* encoder);
int G722Encode(const int32_t* samples, int count, uint8_t* out, G722Encoder* encoder);
// Returns samples written: length at 8000 Hz.
int G711Decode(int32_t* out, const uint8_t* payload, int length, int law);
G722Decoder* G722DecoderCreate();
void G722DecoderFree(G722Decoder* decoder);
void G722DecoderReset(G722Decoder* decoder);
// Returns samples written: 2 x length at 16000 Hz.
int G722Decode(int32_t* out, const uint8_t* payload, int length, G722Decoder* decoder);

// One value of the G.711 compressor and expander (16-bit linear value).
uint8_t G711CompressSample(int law, int32_t value);
int32_t G711ExpandSample(int law, uint8_t code);
