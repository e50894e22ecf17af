#pragma once
// Picture conversions of the camera path and the video view: BT.601 limited
// range in integer arithmetic, 8-bit samples. Pure functions, any thread.
//
// Every converter is told the capacity of its target and writes nothing when the
// result would not fit (a result of -1).

#include <cstdint>

// Qt's QVideoFrame::PixelFormat codes the camera path handles.
enum : int {
    kPixInvalid = 0,
    kPixARGB32 = 1,
    kPixRGB32 = 3,
    kPixRGB24 = 4,
    kPixBGR24 = 11,
    kPixYUV420P = 18,
    kPixYV12 = 19,
    kPixUYVY = 20,
    kPixYUYV = 21,
    kPixNV12 = 22,
    kPixNV21 = 23,
};

bool IsEncodablePixelFormat(int pixelFormat);
// The x264 colour space a camera format is queued in (without the flip flag).
int EncoderCspFor(int pixelFormat);

// RGB32/ARGB32 (4 bytes) or RGB24/BGR24 (3 bytes), bytes B, G, R in every pixel, to
// NV12 with chroma taken from single pixels of even rows. bytesPerLine 0 = w x bpp.
// Returns the bytes written (w per odd row, 2 w per even row).
int64_t RgbToNv12(const uint8_t* src, int w, int h, int bytesPerLine, int bytesPerPixel, uint8_t* dst,
                  int64_t capacity);
// Packed 4:2:2 (YUYV: Y0 U Y1 V; UYVY: U Y0 V Y1) to I420, chroma of two rows averaged
// as (top >> 1) + (bottom >> 1). Returns the picture bytes (w h + 2 (w/2)(h/2)).
int64_t PackedToI420(const uint8_t* src, int w, int h, int bytesPerLine, bool uyvy, uint8_t* dst,
                     int64_t capacity);
// Copies planes with any row strides into the gapless layout the encoder reads:
// planar (I420/YV12: three planes, chroma w/2 wide) or semi-planar (NV12/NV21: two
// planes, chroma w wide). Returns the bytes written.
int64_t RepackPlanes(const uint8_t* const planes[3], const int strides[3], int planeCount, int w, int h,
                     uint8_t* dst, int64_t capacity);
// The plane pointers and strides of a single mapped buffer with rows of
// bytesPerLine and chroma rows of half that (planar) or the same (semi-planar).
int SplitPlanes(const uint8_t* bits, int bytesPerLine, int h, bool planar, const uint8_t* planes[3],
                int strides[3]);

// Left-right mirroring in place of gapless pictures.
void MirrorPlanar(uint8_t* buffer, int w, int h);
void MirrorSemiPlanar(uint8_t* buffer, int w, int h);

// One pixel to 0xAARRGGBB (alpha 255), 10-bit fixed point, clamp at 262143.
uint32_t YuvToRgb32(int y, int u, int v);

// The n-th pixel of every n-th row that fits a vw x vh video into a tw x th target:
// 1 unless the target is smaller both ways; lowered until it divides vw.
int ChooseDecimation(int vw, int vh, int tw, int th);
