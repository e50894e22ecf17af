/*
 * Turns camera pictures into the gapless 4:2:0 layouts the encoder is opened for, and mirrors them
 * in place. EncoderCspFor names the layout a format ends up in, so it must stay in step with the
 * converter the probe calls for that format: RgbToNv12 for RGB, PackedToI420 for packed 4:2:2,
 * RepackPlanes for planar pictures with padded rows. Mirroring comes after conversion, because it
 * takes w itself as the row stride. No function keeps state between calls.
 */
#include "video_convert.h"

#include <algorithm>
#include <cstring>

// An unset format counts as encodable here, while the probe's Converted refuses it, so the two
// lists are not interchangeable.
bool IsEncodablePixelFormat(int f) {
    switch (f) {
    case kPixInvalid:
    case kPixARGB32:
    case kPixRGB32:
    case kPixRGB24:
    case kPixBGR24:
    case kPixYUV420P:
    case kPixYV12:
    case kPixUYVY:
    case kPixYUYV:
    case kPixNV12:
    case kPixNV21: return true;
    default: return false;
    }
}

// Unlisted formats also come out as 4, so the result alone does not show that a format can be
// handled; FitEncoderTo asks Converted as well.
int EncoderCspFor(int f) {
    switch (f) {
    case kPixYUV420P:
    case kPixUYVY:
    case kPixYUYV: return 2;   // I420
    case kPixYV12: return 3;
    case kPixNV21: return 5;
    default: return 4;   // NV12, and RGB converted to it
    }
}

int64_t RgbToNv12(const uint8_t* src, int w, int h, int bytesPerLine, int bpp, uint8_t* dst,
                  int64_t capacity) {
    if (!src || !dst || w <= 0 || h <= 0 || (bpp != 3 && bpp != 4)) return -1;
    const int stride = bytesPerLine ? bytesPerLine : w * bpp;
    if (stride < w * bpp) return -1;
    // The last row of an odd height is an even row and carries chroma, hence the rounding up: 4x3
    // gives 12 luma and 8 chroma bytes.
    const int64_t total = int64_t(w) * h + int64_t(w) * ((h + 1) / 2);
    if (total > capacity) return -1;
    uint8_t* y = dst;
    uint8_t* uv = dst + int64_t(w) * h;
    for (int row = 0; row < h; ++row) {
        const uint8_t* p = src + int64_t(row) * stride;
        const bool even = (row & 1) == 0;
        for (int x = 0; x < w; ++x, p += bpp) {
            // The luma weights sum to 220, so white gives (220 * 255 + 128) >> 8 = 219, plus 16 =
            // 235. Each set of chroma weights sums to 0, which keeps greys at 128.
            const int b = p[0], g = p[1], r = p[2];
            *y++ = uint8_t(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
            if (!even) continue;
            // Even columns give U and odd columns V, each from its own pixel, so one UV pair mixes
            // two neighbours.
            if ((x & 1) == 0) *uv++ = uint8_t(((112 * b - 74 * g - 38 * r + 128) >> 8) + 128);
            else *uv++ = uint8_t(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
    }
    return total;
}

int64_t PackedToI420(const uint8_t* src, int w, int h, int bytesPerLine, bool uyvy, uint8_t* dst,
                     int64_t capacity) {
    if (!src || !dst || w < 2 || h <= 0) return -1;
    const int stride = bytesPerLine ? bytesPerLine : 2 * w;
    if (stride < 2 * w) return -1;
    const int cw = w / 2;
    const int64_t luma = int64_t(w) * h;
    const int64_t chroma = int64_t(cw) * ((h + 1) / 2);
    if (luma + 2 * chroma > capacity) return -1;
    uint8_t* y = dst;
    uint8_t* uPlane = dst + luma;
    uint8_t* vPlane = uPlane + chroma;
    const int yo = uyvy ? 1 : 0, uo = uyvy ? 0 : 1, vo = uyvy ? 2 : 3;
    for (int row = 0; row < h; ++row) {
        const uint8_t* p = src + int64_t(row) * stride;
        uint8_t* u = uPlane + int64_t(row / 2) * cw;
        uint8_t* v = vPlane + int64_t(row / 2) * cw;
        const bool even = (row & 1) == 0;
        for (int g = 0; g < cw; ++g, p += 4) {
            *y++ = p[yo];
            *y++ = p[yo + 2];
            // The top row overwrites what the target held, the bottom row adds to it. Halving
            // before adding keeps the sum within 8 bits: 255 and 255 give 127 + 127 = 254.
            if (even) {
                u[g] = uint8_t(p[uo] >> 1);
                v[g] = uint8_t(p[vo] >> 1);
            } else {
                u[g] = uint8_t(u[g] + (p[uo] >> 1));
                v[g] = uint8_t(v[g] + (p[vo] >> 1));
            }
        }
        if (w & 1) *y++ = p[yo];   // odd width: the last pixel has no pair
    }
    return luma + 2 * chroma;
}

int64_t RepackPlanes(const uint8_t* const planes[3], const int strides[3], int planeCount, int w, int h,
                     uint8_t* dst, int64_t capacity) {
    if (!dst || w <= 0 || h <= 0 || (planeCount != 2 && planeCount != 3)) return -1;
    const int rows[3] = {h, h / 2, h / 2};
    const int widths[3] = {w, planeCount == 3 ? w / 2 : w, w / 2};
    int64_t total = 0;
    for (int i = 0; i < planeCount; ++i) {
        // Also rules out negative strides, so bottom-up pictures are refused.
        if (!planes[i] || strides[i] < widths[i]) return -1;
        total += int64_t(widths[i]) * rows[i];
    }
    if (total > capacity) return -1;
    uint8_t* out = dst;
    for (int i = 0; i < planeCount; ++i)
        for (int r = 0; r < rows[i]; ++r, out += widths[i])
            std::memcpy(out, planes[i] + int64_t(r) * strides[i], size_t(widths[i]));
    return total;
}

int SplitPlanes(const uint8_t* bits, int bytesPerLine, int h, bool planar, const uint8_t* planes[3],
                int strides[3]) {
    planes[0] = bits;
    strides[0] = bytesPerLine;
    // Chroma is taken to follow the last luma row directly. With 640 bytes per line and h = 480,
    // the planar chroma planes start at 307200 and 384000.
    planes[1] = bits + int64_t(bytesPerLine) * h;
    if (!planar) {
        strides[1] = bytesPerLine;
        planes[2] = nullptr;
        strides[2] = 0;
        return 2;
    }
    strides[1] = strides[2] = bytesPerLine / 2;
    planes[2] = planes[1] + int64_t(bytesPerLine / 2) * (h / 2);
    return 3;
}

void MirrorPlanar(uint8_t* buffer, int w, int h) {
    const int cw = w / 2;
    uint8_t* first = buffer + int64_t(w) * h;
    // For even sizes this skips the (w/2) * (h/2) bytes of the first chroma plane: 76800 for
    // 640x480.
    uint8_t* second = first + int64_t(w) * h / 4;
    for (int row = 0; row < h; ++row) {
        std::reverse(buffer + int64_t(row) * w, buffer + int64_t(row) * w + w);
        if (row & 1) continue;
        uint8_t* a = first + int64_t(row / 2) * cw;
        uint8_t* b = second + int64_t(row / 2) * cw;
        std::reverse(a, a + cw);
        std::reverse(b, b + cw);
    }
}

void MirrorSemiPlanar(uint8_t* buffer, int w, int h) {
    uint8_t* chroma = buffer + int64_t(w) * h;
    const int pairs = w / 2;
    for (int row = 0; row < h; ++row) {
        std::reverse(buffer + int64_t(row) * w, buffer + int64_t(row) * w + w);
        if (row & 1) continue;
        uint8_t* c = chroma + int64_t(row / 2) * w;
        // Whole pairs are swapped, since reversing the bytes would exchange U and V. With w = 6
        // only pairs 0 and 2 change places and the middle one stays.
        for (int i = 0; i < pairs / 2; ++i) {
            uint8_t* l = c + 2 * i;
            uint8_t* r = c + 2 * (pairs - 1 - i);
            std::swap(l[0], r[0]);
            std::swap(l[1], r[1]);
        }
    }
}

uint32_t YuvToRgb32(int y, int u, int v) {
    // The constants fold in the offsets: 19072 = 1192 * 16 and 264448 = 2066 * 128. With neutral
    // chroma, y = 235 gives 261048, which >> 10 is 254.
    const int yy = y < 16 ? 0 : 1192 * y - 19072;
    int b = yy + 2066 * u - 264448;
    int g = yy - (400 * u + 833 * v - 157824);
    int r = yy + 1634 * v - 209152;
    auto clamp = [](int c) { return c < 0 ? 0 : (c >= 262144 ? 262143 : c); };
    b = clamp(b) >> 10;
    g = clamp(g) >> 10;
    r = clamp(r) >> 10;
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

int ChooseDecimation(int vw, int vh, int tw, int th) {
    if (tw <= 0 || th <= 0 || vw <= 0 || vh <= 0) return 1;
    if (!(tw < vw && th < vh)) return 1;
    // 1280x720 into 400x200 gives max(3, 3) = 3; 1280 is not divisible by 3, so the result is 2.
    int n = std::max(vw / tw, vh / th);
    while (n > 1 && vw % n != 0) --n;
    return std::max(n, 1);
}
