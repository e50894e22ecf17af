#pragma once
// H.264 decoding of a stream of NAL units into NV12 pictures for a preview and a
// video output device. Units are copied into a ring of 64 slots; a decode thread
// of its own decodes them through libavcodec: VA-API when a render node and a
// driver are present, software otherwise (the back end chosen is logged).
//
// Threads: PutNal runs on the caller's thread (the replay thread, the RTP
// receiver or the GUI thread during a still-picture seek); SetPreview and
// SetLatency on the GUI thread. The ring, its indexes and the preview pointer
// are guarded by one lock, which the decode thread holds while it decodes and
// calls the preview, so a cleared preview is never called again.

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DecoderPreviewIF;

// SPS and PPS joined into one unit "SPS 00 00 01 PPS", as one header slot.
struct ParameterSetJoin {
    std::vector<uint8_t> held;
    bool haveSps = false;
    bool havePps = false;
};
// unit: in, an SPS or PPS; out, the joined pair when true is returned.
bool JoinParameterSets(ParameterSetJoin& state, std::vector<uint8_t>& unit);

enum class DecoderBackend { Auto, Software };

struct H264DecoderStats {
    uint64_t queued = 0;   // units (or joined pairs) put into the ring
    uint64_t droppedTooLong = 0;   // longer than a slot
    uint64_t droppedRingFull = 0;   // the decode thread did not free a slot in time
    uint64_t decodeErrors = 0;   // units libavcodec refused, pictures it marked corrupt
    uint64_t concealed = 0;   // pictures with concealed macroblocks
    uint64_t pictures = 0;   // pictures decoded
};

class H264Decoder {
public:
    static constexpr int kSlots = 64;
    static constexpr int kSlotBytes = 262144;
    static constexpr int kMaxUnit = kSlotBytes - 4;   // behind the start code
    // A seek sends a whole GOP at once; the writer waits this long for a free slot.
    static constexpr int kFullWaitMs = 2000;

    H264Decoder(const QString& outputTarget, DecoderBackend backend = DecoderBackend::Auto);
    ~H264Decoder();
    H264Decoder(const H264Decoder&) = delete;
    H264Decoder& operator=(const H264Decoder&) = delete;

    // unit without start code; stamp in 90 kHz ticks. False when not running or
    // when the unit was dropped (too long, ring full).
    bool PutNal(const uint8_t* unit, int length, int64_t stamp);
    // Drops what is queued and what the codec holds: the next picture depends on
    // nothing decoded before (a still picture), without a new codec or device.
    void Flush();
    // True when the pictures go to a DeckLink output (its playout runs on the stamps).
    bool ToDeckLink() const { return !deckLinkDevice_.isEmpty(); }
    void SetPreview(DecoderPreviewIF* preview);
    // Returns the effective latency in ms.
    int SetLatency(int ms);

    const char* BackendName() const { return backendName_; }
    H264DecoderStats Stats() const;
    int Width() const;
    int Height() const;
    int LatencyFrames() const;
    // Slots not yet decoded.
    int Pending() const;
    // A copy of the bytes of a slot (start code included), for inspection.
    std::vector<uint8_t> SlotBytes(int slot) const;
    int WriteIndex() const;

private:
    struct Slot {
        std::vector<uint8_t> buffer;
        int size = 0;
        int64_t stamp = 0;
    };
    struct Codec;

    void DecodeThread();
    void DecodeSlot(Slot& slot);
    void OutputPicture(const struct AVFrame* frame);
    int PendingLocked() const { return (write_ - read_ + kSlots) % kSlots; }

    QString target_;
    QString deckLinkDevice_;
    bool deckLinkStarted_ = false;
    const char* backendName_ = "none";
    std::unique_ptr<Codec> codec_;
    std::vector<uint8_t> nv12_;   // the picture handed out, pitch = width
    DecoderPreviewIF* preview_ = nullptr;
    bool sizeSent_ = false;
    int width_ = 0, height_ = 0;
    int64_t lastShown_ = -1;
    bool running_ = true;
    int write_ = 0, read_ = 0;
    int latencyFrames_ = 0;
    std::vector<Slot> slots_;
    ParameterSetJoin join_;
    H264DecoderStats stats_;
    mutable std::mutex lock_;
    std::condition_variable wake_;   // a unit arrived
    std::condition_variable freed_;   // a slot was decoded
    bool wakeSet_ = false;
    std::thread thread_;
};

// kind 1 makes a decoder; any other kind none.
std::unique_ptr<H264Decoder> CreateH264Decoder(int kind, const QString& outputTarget);
