// The front end follows x264's command-line program: a memory input module
// ("buffer") fills the picture descriptor, a callback output module delivers it.
#include "x264_encoder.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/time.h>

extern "C" {
#include <x264.h>
}

namespace {

// Wall-clock microseconds. X264Open keeps one reading and X264Flush subtracts it from a later one,
// so only the difference matters.
int64_t NowUs() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return int64_t(tv.tv_sec) * 1000000 + tv.tv_usec;
}

// Geometry of the opened session plus a borrowed pointer to the caller's picture; source is set
// only while X264FeedFrame runs.
struct BufferInput {
    int nextFrame = 0;
    int planes = 0;
    // Counts samples, not bytes: InputRead multiplies by 2 when the depth is above 8 bits.
    int64_t planeBytes[4] = {0, 0, 0, 0};
    int bitDepth = 8;
    const uint8_t* source = nullptr;
};

// Scratch values for X264Open: filled from the parameters, checked by InputOpenSetup, reduced,
// then written back into the parameters.
struct VideoInfo {
    int csp = 0;
    int width = 0, height = 0;
    uint32_t fpsNum = 0, fpsDen = 0;
    int fullrange = 0;
    int interlaced = 0, tff = 0;
    uint32_t sarWidth = 0, sarHeight = 0;
    uint32_t timebaseNum = 0, timebaseDen = 0;
    int threadSafe = 0;
    int numFrames = 0;
    int vfr = 0;
};

struct CallbackOutput {
    uint32_t timebaseNum = 0, timebaseDen = 0;
    VideoOutputFunction target = nullptr;
};

// The plane pointers alias the caller's memory and are never freed here; the layout fields stay
// the same from one picture to the next.
struct PictureDescriptor {
    int csp = 0, width = 0, height = 0, planes = 0;
    int stride[4] = {0, 0, 0, 0};
    uint8_t* plane[4] = {nullptr, nullptr, nullptr, nullptr};
};

// param is set up before the encoder exists and outlives X264Flush; paramReady tells whether it
// holds something to clean up.
struct FrontEnd {
    x264_param_t param{};
    bool paramReady = false;
    x264_t* encoder = nullptr;
    BufferInput* input = nullptr;
    CallbackOutput* output = nullptr;
    PictureDescriptor picture;
    int framesIn = 0, framesOut = 0;
    int64_t bytesOut = 0;
    int64_t lastDts = 0, prevDts = 0, firstDts = 0;
    int64_t startUs = 0;
    int error = 0;
    int logLevel = 0;
};

FrontEnd g;

// A higher level is more verbose: with logLevel 1, levels 0 and 1 print and level 2 is dropped.
void VLog(const char* module, int level, const char* format, va_list args) {
    if (g.logLevel < level) return;
    static const char* const names[] = {"error", "warning", "info", "debug"};
    const char* name = (level >= 0 && level <= 3) ? names[level] : "unknown";
    std::fprintf(stderr, "%s [%s]: ", module, name);
    std::vfprintf(stderr, format, args);
    std::fflush(stderr);
}

void BufferLog(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    VLog("buffer", level, format, args);
    va_end(args);
}

// Planes of a 4:2:0 colour space: sizes in samples and the row strides.
int PlaneLayout(int csp, int width, int height, int64_t bytes[4], int strides[4]) {
    // Widened before multiplying, so that large dimensions do not overflow int.
    const int64_t luma = int64_t(width) * height;
    switch (csp & X264_CSP_MASK) {
    case X264_CSP_I420:
    case X264_CSP_YV12:
        bytes[0] = luma;
        // Each dimension is halved separately, rounding down. 640x480 gives 307200 luma samples
        // and 76800 in each chroma plane.
        bytes[1] = bytes[2] = int64_t(width / 2) * (height / 2);
        strides[0] = width;
        strides[1] = strides[2] = width / 2;
        return 3;
    case X264_CSP_NV12:
    case X264_CSP_NV21:
        bytes[0] = luma;
        // U and V alternate within one plane, so its rows are full width and only the height is
        // halved: 640x480 gives 153600.
        bytes[1] = int64_t(width) * (height / 2);
        strides[0] = strides[1] = width;
        return 2;
    // The arrays are left untouched here, so callers may read only as many entries as the returned
    // plane count.
    default: return 0;
    }
}

// Checks size, colour space and depth before allocating, so a failure leaves *handle unchanged.
// X264Open passes null for both strings, which means the values already in info are the ones
// checked.
int InputOpenSetup(BufferInput** handle, VideoInfo* info, const char* resolution, const char* cspName,
                   int bitDepth) {
    // A string without both numbers, such as "640", zeroes the size so that the next check rejects
    // it.
    if (resolution && std::sscanf(resolution, "%dx%d", &info->width, &info->height) != 2)
        info->width = info->height = 0;
    if (info->width <= 0 || info->height <= 0) {
        BufferLog(0, "buffer input requires a resolution.\n");
        return -1;
    }
    if (cspName) {
        static const struct {
            const char* name;
            int csp;
        } table[] = {{"i420", X264_CSP_I420},
                     {"yv12", X264_CSP_YV12},
                     {"nv12", X264_CSP_NV12},
                     {"nv21", X264_CSP_NV21}};
        // An unknown name leaves 0 behind, which the check below refuses.
        info->csp = 0;
        for (const auto& entry : table)
            if (std::strcmp(entry.name, cspName) == 0) info->csp = entry.csp;
    }
    if ((info->csp & X264_CSP_MASK) == 0) {
        BufferLog(0, "need colorspace \n");
        return -1;
    }
    if (bitDepth < 8 || bitDepth > 16) {
        BufferLog(0, "unsupported bit depth `%d'\n", bitDepth);
        return -1;
    }
    if (bitDepth > 8) info->csp |= X264_CSP_HIGH_DEPTH;
    auto* h = new BufferInput;
    h->bitDepth = bitDepth;
    int strides[4];
    h->planes = PlaneLayout(info->csp, info->width, info->height, h->planeBytes, strides);
    info->threadSafe = 1;
    info->numFrames = 0;
    info->vfr = 0;
    *handle = h;
    return 0;
}

// Points the descriptor into the source picture without copying. The pointers are good only as
// long as the caller's buffer is.
int InputRead(BufferInput* h, PictureDescriptor* pic, int frame) {
    if (!h->source) return -1;
    const int bytesPerSample = h->bitDepth > 8 ? 2 : 1;
    pic->plane[0] = const_cast<uint8_t*>(h->source);
    // Planes lie back to back, each starting where the previous one ends. For 8-bit I420 at
    // 640x480 the chroma planes start at 307200 and 384000.
    for (int i = 1; i < pic->planes; ++i)
        pic->plane[i] = pic->plane[i - 1] + h->planeBytes[i - 1] * bytesPerSample;
    // Depths of 9 to 15 bits are moved to the top of 16-bit samples, in the source memory itself:
    // at 10 bits, 1023 << 6 is 65472. The depth of 8 that X264Open passes skips this.
    if (h->bitDepth % 8 != 0) {
        const int shift = 16 - h->bitDepth;
        for (int i = 0; i < pic->planes; ++i) {
            auto* samples = reinterpret_cast<uint16_t*>(pic->plane[i]);
            for (int64_t j = 0; j < h->planeBytes[i]; ++j) samples[j] = uint16_t(samples[j] << shift);
        }
    }
    h->nextFrame = frame + 1;
    return 0;
}

void InputRelease(PictureDescriptor* pic) {
    for (auto& p : pic->plane) p = nullptr;
}

uint64_t Gcd(uint64_t a, uint64_t b) {
    while (b) {
        const uint64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// A pair with a zero, such as an unset aspect ratio of 0/0, stays as it is; this also keeps the
// divisor from being zero.
void Reduce(uint32_t* n, uint32_t* d) {
    if (*n == 0 || *d == 0) return;
    const uint64_t k = Gcd(*n, *d);
    *n = uint32_t(*n / k);
    *d = uint32_t(*d / k);
}

void CloseOutput() {
    delete g.output;
    g.output = nullptr;
}

void CloseInput() {
    g.picture = PictureDescriptor{};
    delete g.input;
    g.input = nullptr;
}

// Delivers one encoder result: the accounting of a written picture.
void Deliver(int frameSize, x264_nal_t* nals, const x264_picture_t& out) {
    // A negative size is an encoder failure and sets the sticky error that X264FeedFrame and
    // X264Flush report.
    if (frameSize < 0) {
        X264Log("x264", 0, "x264_encoder_encode failed\n");
        g.error = -1;
        return;
    }
    // Zero means the encoder is holding pictures back and has none to give yet, which is neither
    // an error nor a counted picture.
    if (frameSize == 0) return;
    int written = -1;
    // libx264 lays the payloads of one call's NAL units out contiguously, so the first pointer
    // with the total size covers the whole picture. A target that returns 0 leaves written at -1.
    if (g.output && g.output->target && g.output->target(nals[0].p_payload, frameSize, out.i_pts) != 0)
        written = frameSize;
    g.lastDts = out.i_dts;
    if (written < 0) {
        g.error = -1;
        return;
    }
    g.bytesOut += written;
    // The first picture taken by the target becomes the baseline for the decoding times.
    if (g.framesOut++ == 0) g.firstDts = g.prevDts = g.lastDts;
}

}   // namespace

// Parsed options may own memory that only x264_param_cleanup frees.
static void ReleaseParams() {
    if (g.paramReady) x264_param_cleanup(&g.param);
    g.paramReady = false;
}

// Discards all options set so far, so it must come before the X264SetParam calls it is combined
// with.
int X264SetPreset(const char* preset, const char* tune) {
    ReleaseParams();
    const int result = x264_param_default_preset(&g.param, preset, tune);
    g.paramReady = true;   // the defaults are set (and owned) even when the preset fails
    return result < 0 ? 1 : 0;
}

int X264SetParam(const char* name, const char* value) {
    if (!g.paramReady) {
        x264_param_default(&g.param);
        g.paramReady = true;
    }
    return x264_param_parse(&g.param, name, value);
}

// Merges the arguments into the stored parameters, builds the input and output sides, then opens
// the encoder. The failure exits release both sides and set the error, but keep the parameters for
// another attempt.
int X264Open(float fps, int width, int height, int csp, int bitrateKbps, int keyIntervalMs, int vbvKbit,
             int logLevel, VideoOutputFunction output) {
    if (!g.paramReady) {
        x264_param_default(&g.param);
        g.paramReady = true;
    }
    x264_param_t& p = g.param;
    g.logLevel = logLevel;
    p.i_log_level = logLevel;
    if (fps != 0.0f) {
        const int whole = int(fps);
        // A rate at most 0.01 above a whole number counts as whole. Others keep two decimals: 12.5
        // becomes 1250/100, which Reduce later turns into 25/2.
        if (float(whole) >= fps - 0.01f && float(whole) <= fps + 0.01f) {
            p.i_fps_num = uint32_t(whole);
            p.i_fps_den = 1;
        } else {
            p.i_fps_num = uint32_t(int(fps * 100.0f));
            p.i_fps_den = 100;
        }
    }
    // Converts milliseconds to frames: 2000 ms at 25 fps gives 50.
    if (keyIntervalMs != 0) p.i_keyint_max = int(float(keyIntervalMs) * fps / 1000.0f);
    if (bitrateKbps != 0) {
        p.rc.i_rc_method = X264_RC_ABR;
        p.rc.i_bitrate = bitrateKbps;
    } else {
        p.rc.i_rc_method = X264_RC_CRF;
        p.rc.f_rf_constant = 20.0f;
    }
    if (vbvKbit != 0) p.rc.i_vbv_buffer_size = vbvKbit;

    VideoInfo info;
    info.csp = csp;
    info.width = width;
    info.height = height;
    info.fpsNum = p.i_fps_num;
    info.fpsDen = p.i_fps_den;
    info.fullrange = 1;
    info.interlaced = p.b_interlaced;
    info.tff = p.b_tff;
    if (p.vui.i_sar_width > 0 && p.vui.i_sar_height > 0) {
        info.sarWidth = uint32_t(p.vui.i_sar_width);
        info.sarHeight = uint32_t(p.vui.i_sar_height);
    }
    // The time base is the inverse of the frame rate, so one tick lasts one frame: 25/1 gives
    // 1/25.
    info.timebaseNum = info.fpsDen;
    info.timebaseDen = info.fpsNum;
    CloseInput();
    if (InputOpenSetup(&g.input, &info, nullptr, nullptr, 8) != 0) {
        // The encoder open below then fails on the size (or runs with the defaults).
        g.input = nullptr;
    }
    Reduce(&info.sarWidth, &info.sarHeight);
    Reduce(&info.fpsNum, &info.fpsDen);
    Reduce(&info.timebaseNum, &info.timebaseDen);
    g.picture = PictureDescriptor{};
    g.picture.csp = info.csp;
    g.picture.width = info.width;
    g.picture.height = info.height;
    int64_t sizes[4];
    g.picture.planes = PlaneLayout(info.csp, info.width, info.height, sizes, g.picture.stride);

    // With this at 0, libx264's rate control goes by the frame rate and not by the time stamps,
    // which arrive in µs.
    p.b_vfr_input = 0;
    p.i_fps_num = info.fpsNum;
    p.i_fps_den = info.fpsDen;
    p.i_timebase_num = info.timebaseNum;
    p.i_timebase_den = info.timebaseDen;
    p.vui.i_sar_width = int(info.sarWidth);
    p.vui.i_sar_height = int(info.sarHeight);
    p.i_width = info.width;
    p.i_height = info.height;
    // The encoder takes the layout; the flip belongs to each picture.
    p.i_csp = info.csp & ~X264_CSP_VFLIP;
    p.i_frame_total = 0;
    // -1 means still undecided; a range chosen through X264SetParam is kept.
    if (p.vui.b_fullrange == -1) p.vui.b_fullrange = info.fullrange;

    // Lowers the reference count until the frames fit the chosen level's picture buffer, but not
    // below 1. 1920x1080 rounds up to 120 x 68 = 8160 macroblocks, so a dpb of 32768 allows 4. A
    // level without a table row changes nothing.
    for (int i = 0; x264_levels[i].level_idc != 0; ++i) {
        if (x264_levels[i].level_idc != p.i_level_idc) continue;
        const int64_t mbs = int64_t((width + 15) >> 4) * ((height + 15) >> 4);
        while (p.i_frame_reference > 1 && mbs * p.i_frame_reference > int64_t(x264_levels[i].dpb))
            --p.i_frame_reference;
        break;
    }
    // These two settings produce the layout VideoOutputFunction promises: headers repeated at key
    // frames, and lengths in place of start codes.
    p.b_repeat_headers = 1;
    p.b_annexb = 0;

    CloseOutput();
    g.output = new CallbackOutput;
    g.output->target = output;
    g.output->timebaseNum = p.i_timebase_num;
    g.output->timebaseDen = p.i_timebase_den;
    if (!output) {
        X264Log("x264", 0, "can't set outfile param\n");
        g.error = -1;
        CloseOutput();
        CloseInput();
        return -1;
    }

    // An encoder still open is closed without draining, so X264Flush must run first if its delayed
    // pictures are wanted.
    if (g.encoder) x264_encoder_close(g.encoder);
    g.encoder = nullptr;
    g.framesIn = g.framesOut = 0;
    g.bytesOut = 0;
    g.lastDts = g.prevDts = g.firstDts = 0;
    g.error = 0;
    x264_param_t working = p;   // x264_encoder_open may adjust what it is given
    // Without a picture size the open fails anyway, and libx264 leaks what it copied
    // on that path.
    g.encoder = (g.input && width > 0 && height > 0) ? x264_encoder_open(&working) : nullptr;
    if (!g.encoder) {
        X264Log("x264", 0, "x264_encoder_open failed\n");
        g.error = -1;
        CloseOutput();
        CloseInput();
        return -1;
    }
    x264_param_t effective;
    x264_encoder_parameters(g.encoder, &effective);
    g.startUs = NowUs();
    // Time base ticks per frame, in integer division: 25 fps with a 1/25 base gives 25 * 1 / 1 /
    // 25 = 1. Below 1, successive frames could not get distinct times.
    const int64_t ticks = int64_t(effective.i_timebase_den) * effective.i_fps_den / effective.i_timebase_num /
                          effective.i_fps_num;
    if (ticks < 1 && !effective.b_vfr_input) {
        X264Log("x264", 0, "ticks_per_frame invalid: %lld\n", static_cast<long long>(ticks));
        g.error = -1;
        x264_encoder_close(g.encoder);
        g.encoder = nullptr;
        CloseOutput();
        CloseInput();
        return -1;
    }
    return g.error;
}

// Borrows the picture for this call only; libx264 copies the samples it needs, so the caller may
// free the buffer afterwards.
int X264FeedFrame(const uint8_t* picture, int64_t ptsUs) {
    if (!g.encoder || !g.input) {
        g.error = -1;
        return 1;
    }
    g.input->source = picture;
    const int frame = g.framesIn++;
    if (InputRead(g.input, &g.picture, frame) != 0) {
        g.error = -1;
        return 1;
    }
    x264_picture_t in;
    x264_picture_init(&in);
    // Still carries the flip flag that was masked out of the encoder's own colour space.
    in.img.i_csp = g.picture.csp;
    in.img.i_plane = g.picture.planes;
    for (int i = 0; i < 4; ++i) {
        in.img.i_stride[i] = g.picture.stride[i];
        in.img.plane[i] = g.picture.plane[i];
    }
    in.i_pts = ptsUs;
    g.prevDts = g.lastDts;
    x264_nal_t* nals = nullptr;
    int count = 0;
    x264_picture_t out;
    const int size = x264_encoder_encode(g.encoder, &nals, &count, &in, &out);
    // The result may belong to an earlier picture than the one just fed, which is why Deliver
    // takes the time from out and not from ptsUs.
    Deliver(size, nals, out);
    InputRelease(&g.picture);
    g.input->source = nullptr;
    return g.error ? 1 : 0;
}

// Ends the encoder and output but keeps the input and parameters for X264Close. A second call
// finds no encoder and just returns the error.
int X264Flush() {
    if (!g.encoder) return g.error;
    if (g.error == 0) {
        while (x264_encoder_delayed_frames(g.encoder) > 0) {
            x264_nal_t* nals = nullptr;
            int count = 0;
            x264_picture_t out;
            g.prevDts = g.lastDts;
            // A null input picture asks for a delayed one. A refused delivery does not stop the
            // loop; an encoder failure does.
            const int size = x264_encoder_encode(g.encoder, &nals, &count, nullptr, &out);
            Deliver(size, nals, out);
            if (size < 0) break;
        }
    }
    x264_encoder_close(g.encoder);
    g.encoder = nullptr;
    CloseOutput();
    if (g.framesOut > 0) {
        // elapsed is real time and gives the speed; duration is playing time and gives the bit
        // rate. 50 frames at 25 fps play for 2 s, so 500000 bytes make 2000 kb/s.
        const int64_t elapsed = NowUs() - g.startUs;
        const double duration =
            g.param.i_fps_num ? double(g.framesOut) * g.param.i_fps_den / g.param.i_fps_num : 0.0;
        X264Log("x264", 1, "encoded %d frames in %.6f s, %.2f fps, %.2f kb/s\n", g.framesOut, duration,
                elapsed > 0 ? g.framesOut * 1000000.0 / double(elapsed) : 0.0,
                duration > 0 ? double(g.bytesOut) * 8 / (duration * 1000) : 0.0);
    }
    return g.error;
}

int X264Close() {
    X264Flush();
    if (g.input) CloseInput();
    if (g.output) CloseOutput();
    // The next session starts from a fresh preset, not from this one's leftovers.
    ReleaseParams();
    return 0;
}

void X264Log(const char* module, int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    VLog(module, level, format, args);
    va_end(args);
}

// Assumes 8-bit samples, one byte each: I420 at 640x480 is 307200 + 2 * 76800 = 460800.
int64_t X264PictureBytes(int csp, int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    int64_t bytes[4] = {0, 0, 0, 0};
    int strides[4];
    const int planes = PlaneLayout(csp, width, height, bytes, strides);
    int64_t total = 0;
    for (int i = 0; i < planes; ++i) total += bytes[i];
    return total;
}

X264FrontEndStatus X264Status() {
    X264FrontEndStatus s;
    s.open = g.encoder != nullptr;
    s.error = g.error;
    s.framesIn = g.framesIn;
    s.framesOut = g.framesOut;
    s.bytesOut = g.bytesOut;
    return s;
}

// Points at the live set, so later preset, option, open and close calls change what the caller
// sees.
const x264_param_t* X264Params() { return &g.param; }
