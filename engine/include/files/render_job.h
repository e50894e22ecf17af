#pragma once
// Plain records that carry sound files and render or play requests between the
// windows and the engine. Field widths are fixed: several parts of the program
// exchange arrays of them.

#include <cstdint>

constexpr int kItemPathSize = 256;

// One play region, in sample frames of the file: [start, end).
struct ItemPart {
    int32_t start;
    int32_t end;
};

// One source file. parts and levels belong to the item's owner. When the engine
// fills an empty item it allocates them with malloc; the owner frees them with free.
struct PlaylistItem {
    char path[kItemPathSize];   // local 8-bit encoding; too long = stored empty
    char16_t displayName[256];
    int32_t partCount;   // 0 = the whole file
    ItemPart* parts;
    int32_t levelSize;   // bytes in levels
    uint8_t* levels;   // per 256 frames one byte per channel (peak >> 23)
    int32_t totalSamples;
    int32_t sampleRate;
    int32_t channels;
};

enum RenderMode : int32_t {
    RenderProbe = -1,
    RenderPlain = 0,
    RenderMpegBwf = 1,
};

// Codec values of a job beyond the catalogue's.
constexpr int kRenderCodecAuto = -1;   // L16, or L24 for a 24-bit first file
constexpr int kRenderCodecRaw = 34;   // hand out the 32-bit samples themselves

// Fade fields: milliseconds in the low 24 bits, the curve in the top byte.
enum FadeCurve { FadeLinear = 0, FadeQuadratic = 1, FadeLogarithmic = 2 };
inline uint32_t MakeFade(int ms, int curve) {
    return (static_cast<uint32_t>(curve & 0xFF) << 24) | (static_cast<uint32_t>(ms) & 0xFFFFFF);
}

struct RenderJob {
    int32_t mode;
    const char* originator;   // UTF-8, at most 30 bytes used
    const char* description;   // UTF-8, at most 254 bytes used
    const char* countryCode;   // first 2 bytes used
    const char* organisationCode;   // first 3 bytes used
    uint8_t serialNumber[12];
    int32_t sourceRate;
    int32_t outputRate;
    int32_t gainDb;   // 0 = no gain stage
    int32_t channels;   // 0 = largest among the items; filled back
    int32_t totalSamples;   // at the source rate; filled back
    uint8_t hour, minute, second;
    uint8_t yearSince2000, month, day;
    int32_t codec;
    int32_t bitRate;
    int32_t samplesDone;
    int32_t firstItem;   // -1 = all items
    int32_t partSamplesDone;
    int32_t partSamples;
    int32_t partIndex;
    int32_t partSamplesDone2;
    int32_t startMs;   // -1 = from the start of the first part
    uint32_t fadeIn;
    uint32_t fadeOut;
    int32_t itemCount;
    PlaylistItem* items;
    int32_t fileStatus;   // filled back
};

struct PlayRequest {
    int32_t channels;
    int32_t fileRate;
    int32_t reserved;
    int32_t itemCount;
    PlaylistItem* items;
    int32_t currentItem;
    int32_t itemIndex;   // -1 = all items in order
    int32_t startMs;
    int32_t partSamplesDone;
    int32_t partSamples;
    int32_t position;
    int32_t length;
};
