#pragma once
// The MPEG audio frame header (ISO/IEC 11172-3, 13818-3) as the decoder and the
// file reader need it.

#include <cstdint>

struct MpegHeader {
    int version;   // 1 MPEG-1, 2 MPEG-2 (low sample rates)
    int layer;   // 1, 2 or 3
    int mode;   // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int bitrate;   // bit/s
    int sampleRate;   // Hz
    bool padding;
    bool crc;   // a 16-bit CRC follows the header
    int frameLength;   // bytes, CRC included
};

// False for a header that is not a frame start (no sync, MPEG-2.5, reserved layer,
// free-format or invalid bit rate, reserved sample rate).
bool ParseMpegHeader(const uint8_t* header, MpegHeader* out);
