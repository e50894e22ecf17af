/*
 * Decodes H.264 units into NV12 pictures for a preview and an optional output device. PutNal joins
 * parameter sets and copies each unit into a ring of slots; one decode thread drains the ring
 * through libavcodec and hands finished pictures to OutputPicture. The ring indices, codec,
 * picture size and preview pointer share one mutex, which the decode thread gives up only while it
 * waits. Preview calls and the output's start and send therefore run with that mutex held and must
 * not call back into the decoder.
 */
#include "h264_decoder.h"

#include <QDebug>
#include <QDir>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/hwcontext.h>
#include <libavutil/pixdesc.h>
}

#include "decoded_output.h"
#include "decoder_preview.h"

namespace {

// libavcodec and the hundred libraries it pulls in are loaded when the first decoder
// is made, not at program start: linked in, loading them took ~37 ms of
// every start. The names are the sonames of the headers built against.
#define ZENU_AV_FUNCTIONS(X)            \
    X(avcodec, avcodec_find_decoder)    \
    X(avcodec, avcodec_alloc_context3)  \
    X(avcodec, avcodec_open2)           \
    X(avcodec, avcodec_free_context)    \
    X(avcodec, avcodec_flush_buffers)   \
    X(avcodec, avcodec_send_packet)     \
    X(avcodec, avcodec_receive_frame)   \
    X(avcodec, av_packet_alloc)         \
    X(avcodec, av_packet_free)          \
    X(avutil, av_frame_alloc)           \
    X(avutil, av_frame_free)            \
    X(avutil, av_frame_unref)           \
    X(avutil, av_hwdevice_ctx_create)   \
    X(avutil, av_hwframe_transfer_data) \
    X(avutil, av_buffer_ref)            \
    X(avutil, av_buffer_unref)

// Each name in the list becomes a pointer with the type its header declares, so adding a function
// to the list adds both the member here and its lookup in Av().
struct LibAv {
#define ZENU_AV_MEMBER(lib, name) decltype(&::name) name = nullptr;
    ZENU_AV_FUNCTIONS(ZENU_AV_MEMBER)
#undef ZENU_AV_MEMBER
    bool loaded = false;
};

// Loaded once, on the first call from any thread; `loaded` false when either library
// or one of its functions is missing (the decoder then reports the "none" back end).
const LibAv& Av() {
    // A failed load is remembered as well: later decoders get the same empty table without another
    // attempt.
    static const LibAv av = [] {
        LibAv a;
        // The major version has to match the headers because this code reads and writes
        // AVCodecContext, AVPacket and AVFrame fields directly, at offsets fixed when it was
        // built. The two handle names must equal the first column of the function list, since
        // ZENU_AV_LOAD passes that column to dlsym as a variable.
        void* avcodec =
            dlopen("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        void* avutil = dlopen("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        if (!avcodec || !avutil) {
            qWarning("H.264 decoder: %s", dlerror());
            return a;
        }
        bool all = true;
#define ZENU_AV_LOAD(lib, name)                                      \
    a.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
    all = all && a.name != nullptr;
        ZENU_AV_FUNCTIONS(ZENU_AV_LOAD)
#undef ZENU_AV_LOAD
        a.loaded = all;
        // The libraries stay loaded for the process: frames may outlive a decoder.
        return a;
    }();
    return av;
}

// The type is the low five bits of the first byte: 0x67 gives 7 (SPS), 0x68 gives 8 (PPS), 0x65
// gives 5 (IDR slice). Callers make sure there is at least one byte.
int NalType(const uint8_t* unit) { return unit[0] & 0x1F; }

// Finds a four-byte start code too, by its last three bytes. Writing the bound as i + 2 < size
// keeps units shorter than three bytes from wrapping the unsigned arithmetic.
bool ContainsStartCode3(const std::vector<uint8_t>& b) {
    for (size_t i = 0; i + 2 < b.size(); ++i)
        if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1) return true;
    return false;
}

DecodedOutputHooks& OutputHooks() {
    static DecodedOutputHooks hooks;
    return hooks;
}

// Device nodes are neither plain files nor directories to Qt, so without QDir::System the listing
// would leave them out.
bool HaveRenderNode() {
    const QDir dri("/dev/dri");
    return dri.exists() && !dri.entryList({"renderD*"}, QDir::System).isEmpty();
}

// libavcodec calls this with a list ended by AV_PIX_FMT_NONE. When VAAPI is not offered for the
// stream the first entry is taken, which is why DecodeSlot checks the format of every picture
// instead of relying on the back end's name.
AVPixelFormat PickVaapi(AVCodecContext*, const AVPixelFormat* formats) {
    for (const AVPixelFormat* f = formats; *f != AV_PIX_FMT_NONE; ++f)
        if (*f == AV_PIX_FMT_VAAPI) return *f;
    return formats[0];
}

}   // namespace

// The hooks are stored without a lock and decode threads read them by reference, so they cannot be
// swapped while a decoder is running.
void SetDecodedOutputHooks(DecodedOutputHooks hooks) { OutputHooks() = std::move(hooks); }
const DecodedOutputHooks& DecodedOutput() { return OutputHooks(); }

// "Blackmagic@DeckLink Test 1" gives "DeckLink Test 1". "Blackmagic@" gives an empty string,
// because the empty device part is skipped and only one part remains.
QString DeckLinkDeviceOfTarget(const QString& target) {
    const QStringList parts = target.split('@', Qt::SkipEmptyParts);
    if (parts.size() >= 2 && parts[0] == "Blackmagic") return parts[1];
    return QString();
}

// Returns true when `unit` has been replaced by a complete SPS and PPS pair, false while the pair
// is still open. The state is cleared on completion, so the next pair starts afresh.
bool JoinParameterSets(ParameterSetJoin& s, std::vector<uint8_t>& unit) {
    if (unit.empty()) return false;
    const int type = NalType(unit.data());
    if (type == 7) {
        // A repeated SPS replaces the one held, so a PPS is joined to the latest SPS.
        s.haveSps = true;
        s.held = unit;
        // "SPS 00 00 01 PPS" as one unit, as our sender sends them.
        if (ContainsStartCode3(unit)) s.havePps = true;
    } else if (!s.haveSps) {
        return false;   // a PPS before any SPS
    } else if (type == 8) {
        // The second unit needs its own start code inside the joined one: 67 .. followed by 68 ..
        // becomes 67 .. 00 00 01 68 .., and the slot supplies the code in front of the 67.
        s.held.insert(s.held.end(), {0, 0, 1});
        s.held.insert(s.held.end(), unit.begin(), unit.end());
        s.havePps = true;
    }
    if (s.haveSps && s.havePps) {
        s.haveSps = s.havePps = false;
        unit.swap(s.held);
        s.held.clear();
        return true;
    }
    return false;
}

// Owns the libavcodec objects. Members stay null until made, and the free functions accept null,
// so a half-built codec is released correctly.
struct H264Decoder::Codec {
    AVCodecContext* ctx = nullptr;
    AVBufferRef* hwDevice = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* swFrame = nullptr;
    ~Codec() {
        if (!Av().loaded) return;   // nothing was made
        Av().av_frame_free(&swFrame);
        Av().av_frame_free(&frame);
        Av().av_packet_free(&packet);
        Av().avcodec_free_context(&ctx);
        // The context holds its own reference to the device, taken with av_buffer_ref, so this one
        // is released separately.
        Av().av_buffer_unref(&hwDevice);
    }
};

H264Decoder::H264Decoder(const QString& outputTarget, DecoderBackend backend)
    : target_(outputTarget), deckLinkDevice_(DeckLinkDeviceOfTarget(outputTarget)), slots_(kSlots) {
    // Every slot begins with 00 00 00 01 and PutNal copies the unit in at offset 4, so the start
    // code is never written again.
    for (Slot& s : slots_) {
        // Start code written once; the padding libavcodec reads past a packet stays zero.
        s.buffer.assign(size_t(kSlotBytes + AV_INPUT_BUFFER_PADDING_SIZE), 0);
        s.buffer[3] = 1;
    }
    codec_ = std::make_unique<Codec>();
    const AVCodec* h264 = Av().loaded ? Av().avcodec_find_decoder(AV_CODEC_ID_H264) : nullptr;
    if (h264) codec_->ctx = Av().avcodec_alloc_context3(h264);
    if (codec_->ctx) {
        AVCodecContext* c = codec_->ctx;
        // One thread: frame threads would hold pictures back.
        c->thread_count = 1;
        // A picture is output once its last macroblock row is decoded, so units may
        // come one slice at a time.
        c->flags2 |= AV_CODEC_FLAG2_CHUNKS;
        if (backend == DecoderBackend::Auto && HaveRenderNode() &&
            Av().av_hwdevice_ctx_create(&codec_->hwDevice, AV_HWDEVICE_TYPE_VAAPI, nullptr, nullptr, 0) ==
                0) {
            c->hw_device_ctx = Av().av_buffer_ref(codec_->hwDevice);
            c->get_format = PickVaapi;
            backendName_ = "vaapi";
        } else {
            backendName_ = "software";
        }
        if (Av().avcodec_open2(c, h264, nullptr) < 0) {
            // With the context gone DecodeSlot returns at once; the thread still empties the ring,
            // so callers of PutNal are not held up.
            Av().avcodec_free_context(&codec_->ctx);
            backendName_ = "none";
        }
    }
    if (Av().loaded) {
        codec_->packet = Av().av_packet_alloc();
        codec_->frame = Av().av_frame_alloc();
        codec_->swFrame = Av().av_frame_alloc();
    } else {
        backendName_ = "none";
    }
    qInfo("H.264 decoder: %s back end (libavcodec)", backendName_);
    // Started last, because the thread uses the codec and the slots as soon as it runs.
    thread_ = std::thread([this] { DecodeThread(); });
}

H264Decoder::~H264Decoder() {
    {
        std::lock_guard<std::mutex> g(lock_);
        running_ = false;
        wakeSet_ = true;
    }
    wake_.notify_all();
    freed_.notify_all();
    thread_.join();
    // After the join, since start and send run on the decode thread: no picture can reach the
    // output once it is stopped. Units still in the ring are not decoded.
    if (deckLinkStarted_ && DecodedOutput().stop) DecodedOutput().stop();
}

std::unique_ptr<H264Decoder> CreateH264Decoder(int kind, const QString& outputTarget) {
    if (kind != 1) return nullptr;
    return std::make_unique<H264Decoder>(outputTarget);
}

// Returns true when the unit was queued or is held for its partner parameter set, false when it
// was refused. Can block for up to kFullWaitMs on a full ring, and also while the decode thread is
// working.
bool H264Decoder::PutNal(const uint8_t* unit, int length, int64_t stamp) {
    if (!unit || length <= 0) return false;
    const int type = NalType(unit);
    {
        std::unique_lock<std::mutex> g(lock_);
        if (!running_) return false;
        std::vector<uint8_t> joined;
        if (type == 7 || type == 8) {
            joined.assign(unit, unit + length);
            if (!JoinParameterSets(join_, joined)) return true;   // held until the pair is complete
            // From here `unit` points into `joined`, which has to live until the copy into the
            // slot. The length check below therefore applies to the joined pair.
            unit = joined.data();
            length = int(joined.size());
        }
        if (length > kMaxUnit) {
            ++stats_.droppedTooLong;
            return false;
        }
        // Never overwrite a slot that was not decoded: a seek burst longer than the
        // ring waits for the decode thread.
        if (PendingLocked() == kSlots - 1 &&
            !freed_.wait_for(g, std::chrono::milliseconds(kFullWaitMs),
                             [this] { return !running_ || PendingLocked() < kSlots - 1; })) {
            ++stats_.droppedRingFull;
            return false;
        }
        // The wait also ends when the decoder is being destroyed, so the flag is tested again
        // before a slot is written.
        if (!running_) return false;
        Slot& s = slots_[size_t(write_)];
        std::memcpy(s.buffer.data() + 4, unit, size_t(length));
        s.size = length + 4;
        s.stamp = stamp;
        write_ = (write_ + 1) % kSlots;
        ++stats_.queued;
        // Slices and parameter sets wake the decode thread at once; other units are picked up with
        // the next wake or when its 10 ms wait runs out.
        if (type == 1 || type == 5 || type == 7 || type == 8) wakeSet_ = true;
    }
    if (type == 1 || type == 5 || type == 7 || type == 8) wake_.notify_one();
    return true;
}

// Drops the queued units, a half-joined parameter set and the codec's reference pictures together,
// so nothing from before a seek mixes with what follows.
void H264Decoder::Flush() {
    {
        // The decode thread decodes under this lock, so the codec is not in use.
        std::lock_guard<std::mutex> g(lock_);
        read_ = write_;
        join_ = ParameterSetJoin();
        // Called only with a context, which also means the library table is loaded.
        if (codec_ && codec_->ctx) Av().avcodec_flush_buffers(codec_->ctx);
    }
    freed_.notify_all();
}

// Taking the lock waits until the decode thread has left the old preview, so the caller may
// destroy it afterwards. A known size is passed on here because OutputPicture announces it only
// when it changes.
void H264Decoder::SetPreview(DecoderPreviewIF* preview) {
    std::lock_guard<std::mutex> g(lock_);
    sizeSent_ = false;
    preview_ = preview;
    if (preview_ && width_ > 0 && height_ > 0) {
        preview_->SetSize(width_, height_);
        sizeSent_ = true;
    }
}

int H264Decoder::SetLatency(int ms) {
    // Rounds to 33 ms frames and takes off seven: 330 gives 346 / 33 = 10, so 3 units stay queued;
    // 231 gives 0. Below 215 the result is negative, nothing is held back and 231 is returned
    // instead of the request.
    const int frames = (ms + 16) / 33 - 7;
    std::lock_guard<std::mutex> g(lock_);
    if (frames >= 0) {
        // A latency of the whole ring would never decode: a full ring always drains.
        latencyFrames_ = std::min(frames, kSlots - 2);
        return ms;
    }
    latencyFrames_ = 0;
    return 231;
}

// Like the getters below, this waits while the decode thread is busy with a unit.
H264DecoderStats H264Decoder::Stats() const {
    std::lock_guard<std::mutex> g(lock_);
    return stats_;
}
int H264Decoder::Width() const {
    std::lock_guard<std::mutex> g(lock_);
    return width_;
}
int H264Decoder::Height() const {
    std::lock_guard<std::mutex> g(lock_);
    return height_;
}
int H264Decoder::LatencyFrames() const {
    std::lock_guard<std::mutex> g(lock_);
    return latencyFrames_;
}
int H264Decoder::Pending() const {
    std::lock_guard<std::mutex> g(lock_);
    return PendingLocked();
}
int H264Decoder::WriteIndex() const {
    std::lock_guard<std::mutex> g(lock_);
    return write_;
}
std::vector<uint8_t> H264Decoder::SlotBytes(int slot) const {
    std::lock_guard<std::mutex> g(lock_);
    // Wraps any index into the ring, negative ones included: -1 is the last slot. The returned
    // bytes include the start code.
    const Slot& s = slots_[size_t(((slot % kSlots) + kSlots) % kSlots)];
    return std::vector<uint8_t>(s.buffer.begin(), s.buffer.begin() + s.size);
}

void H264Decoder::DecodeThread() {
    std::unique_lock<std::mutex> g(lock_);
    while (running_) {
        bool decoded = false;
        // Leaves latencyFrames_ units in the ring. The lock stays held for the whole batch, so
        // threads waiting for space go on only after it.
        while (running_ && PendingLocked() > latencyFrames_) {
            DecodeSlot(slots_[size_t(read_)]);
            read_ = (read_ + 1) % kSlots;
            decoded = true;
        }
        if (decoded) freed_.notify_all();
        // The flag keeps a wake that arrived before the wait began from being lost.
        wake_.wait_for(g, std::chrono::milliseconds(10), [this] { return wakeSet_; });
        wakeSet_ = false;
    }
}

void H264Decoder::DecodeSlot(Slot& slot) {
    Codec& c = *codec_;
    if (!c.ctx || slot.size <= 0) return;
    // A longer unit stored here earlier may have left bytes behind the end of this one, and
    // libavcodec needs zeros there.
    std::memset(slot.buffer.data() + slot.size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    c.packet->data = slot.buffer.data();
    c.packet->size = slot.size;
    c.packet->pts = slot.stamp;
    c.packet->dts = AV_NOPTS_VALUE;
    const int sent = Av().avcodec_send_packet(c.ctx, c.packet);
    // The packet is not reference-counted, so libavcodec copies what it keeps; clearing the
    // pointer leaves no link to a slot that will be reused.
    c.packet->data = nullptr;
    c.packet->size = 0;
    if (sent < 0 && sent != AVERROR(EAGAIN)) ++stats_.decodeErrors;
    // One unit may complete no picture or several, so everything ready is fetched before the next
    // unit is sent.
    while (Av().avcodec_receive_frame(c.ctx, c.frame) == 0) {
        const AVFrame* f = c.frame;
        if (f->format == AV_PIX_FMT_VAAPI) {
            // An empty target lets the transfer choose the format and allocate the memory for the
            // copy out of the GPU.
            Av().av_frame_unref(c.swFrame);
            if (Av().av_hwframe_transfer_data(c.swFrame, f, 0) < 0) {
                ++stats_.decodeErrors;
                Av().av_frame_unref(c.frame);
                continue;
            }
            // The transfer moves only picture data, so the stamp and the damage flags are carried
            // over by hand.
            c.swFrame->pts = f->pts;
            c.swFrame->flags = f->flags;
            c.swFrame->decode_error_flags = f->decode_error_flags;
            f = c.swFrame;
        }
        // Concealment also runs between the slices of a picture sent one at a time;
        // it is counted apart from real damage.
        if ((f->flags & AV_FRAME_FLAG_CORRUPT) ||
            (f->decode_error_flags & ~FF_DECODE_ERROR_CONCEALMENT_ACTIVE))
            ++stats_.decodeErrors;
        else if (f->decode_error_flags) ++stats_.concealed;
        // Pictures counted as damaged are passed on as well.
        OutputPicture(f);
        Av().av_frame_unref(c.frame);
    }
}

void H264Decoder::OutputPicture(const AVFrame* f) {
    const int w = f->width, h = f->height;
    // NV12 has one chroma pair for each 2x2 block of pixels, so odd sizes do not fit the layout.
    if (w <= 0 || h <= 0 || (w & 1) || (h & 1)) return;
    const bool planar = f->format == AV_PIX_FMT_YUV420P || f->format == AV_PIX_FMT_YUVJ420P;
    if (!planar && f->format != AV_PIX_FMT_NV12) {
        ++stats_.decodeErrors;   // 4:2:2, 4:4:4 or deep colour: not shown
        return;
    }
    if (w != width_ || h != height_) {
        // The size of the stream is known at its first picture (and followed when
        // a new SPS changes it, so the buffer always fits).
        width_ = w;
        height_ = h;
        // Luma takes w * h bytes and chroma half as much: 1920x1080 needs 3110400 bytes, with
        // chroma starting at 2073600.
        nv12_.assign(size_t(w) * size_t(h) * 3 / 2, 0);
        sizeSent_ = false;
        if (preview_) {
            preview_->SetSize(w, h);
            sizeSent_ = true;
        }
        // Starts at most once per decoder; the flag also tells the destructor whether there is
        // anything to stop.
        if (!deckLinkStarted_ && !deckLinkDevice_.isEmpty() && DecodedOutput().start) {
            DecodedOutput().start(w, h, 30, deckLinkDevice_);
            deckLinkStarted_ = true;
        }
    }
    uint8_t* luma = nv12_.data();
    uint8_t* chroma = luma + size_t(w) * size_t(h);
    // Copied row by row because the decoder's rows may be padded beyond the width, while the
    // result has a pitch of exactly w.
    for (int y = 0; y < h; ++y)
        std::memcpy(luma + size_t(y) * size_t(w), f->data[0] + ptrdiff_t(y) * f->linesize[0], size_t(w));
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* out = chroma + size_t(y) * size_t(w);
        if (planar) {
            const uint8_t* u = f->data[1] + ptrdiff_t(y) * f->linesize[1];
            const uint8_t* v = f->data[2] + ptrdiff_t(y) * f->linesize[2];
            for (int x = 0; x < w / 2; ++x) {
                out[2 * x] = u[x];
                out[2 * x + 1] = v[x];
            }
        } else {
            std::memcpy(out, f->data[1] + ptrdiff_t(y) * f->linesize[1], size_t(w));
        }
    }
    ++stats_.pictures;
    const int64_t stamp = f->pts != AV_NOPTS_VALUE ? f->pts : f->best_effort_timestamp;
    // 90 kHz ticks to 100-nanosecond units is a factor of 1000 / 9: 90000 ticks become 10000000.
    // Multiplying first keeps the precision.
    if (deckLinkStarted_ && DecodedOutput().send) DecodedOutput().send(w, h, luma, stamp * 1000 / 9, chroma);
    if (preview_ && sizeSent_) {
        preview_->ShowNV12(luma, chroma, stamp);
        lastShown_ = stamp;
    }
}
