#pragma once
// H.264 encoder front end over libx264: one process-wide encoder, fed raw pictures
// from memory and delivering each encoded picture to a VideoOutputFunction.
//
// Threads: X264SetPreset, X264SetParam, X264Open and X264Close run on the owner's
// thread while no feeder runs; X264FeedFrame and X264Flush run on one feeding thread
// (the encoder thread), and the output function runs on that thread. Not re-entrant.

#include <cstdint>

struct x264_param_t;

// Receives one EncodedVideoFrame: every NAL unit of one picture, each behind its
// 4-byte big-endian length, no start codes; SPS and PPS precede every IDR. The time
// stamp is the picture's presentation time in µs. Non-zero: taken; zero: failed.
// The bytes are valid only during the call.
using VideoOutputFunction = int (*)(const uint8_t* data, int size, int64_t timeUs);

// x264 colour spaces the front end reads (8 bits, planes back to back, gapless rows).
enum : int {
    kCspI420 = 2,
    kCspYV12 = 3,
    kCspNV12 = 4,
    kCspNV21 = 5,
    kCspVflip = 0x1000,
};

int X264SetPreset(const char* preset, const char* tune);   // 1 on failure
int X264SetParam(const char* name, const char* value);   // x264_param_parse's result
// 0, or -1 on failure. bitrateKbps 0 = CRF 20; keyIntervalMs and vbvKbit 0 = unset.
int X264Open(float fps, int width, int height, int csp, int bitrateKbps, int keyIntervalMs, int vbvKbit,
             int logLevel, VideoOutputFunction output);
// Reads width x height of the opened colour space from picture. 1 while the sticky
// error flag is set (the picture is still encoded and delivered), else 0.
int X264FeedFrame(const uint8_t* picture, int64_t ptsUs);
int X264Flush();   // drains delayed pictures unless the error flag is set; closes
int X264Close();
void X264Log(const char* module, int level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// Bytes of one picture of the colour space (without the flip flag); 0 for others.
int64_t X264PictureBytes(int csp, int width, int height);

// What the front end holds, for inspection between calls on the owner's thread.
struct X264FrontEndStatus {
    bool open = false;
    int error = 0;   // 0 or -1, sticky until the next open
    int framesIn = 0;
    int framesOut = 0;
    int64_t bytesOut = 0;
};
X264FrontEndStatus X264Status();
// The parameter set as the last X264Open left it (before the encoder read it back).
const x264_param_t* X264Params();
