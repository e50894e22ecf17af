#pragma once
// Where a decoder hands its pictures: a display that takes NV12 planes or packed
// frames, with a stamp below which pictures are skipped (after a seek).
//
// Threads: SetSize, ShowNV12 and ShowFrame run on the decoder's thread and must
// copy the picture before they return (the decoder reuses its buffer).
// SetSkipUntil runs on the replay thread; the value is atomic.

#include <atomic>
#include <cstdint>

class QGraphicsVideoItem;

class DecoderPreviewIF {
public:
    virtual ~DecoderPreviewIF() = default;
    virtual void SetSkipUntil(int64_t stamp) { skipUntil.store(stamp); }
    virtual void SetSize(int width, int height) = 0;
    virtual bool ShowFrame(const uint8_t* data, int width, int height, int bytesPerLine, int format,
                           int64_t stamp) = 0;
    // Luma plane and interleaved chroma plane, both with a pitch of the width.
    virtual bool ShowNV12(const uint8_t* luma, const uint8_t* chroma, int64_t stamp) = 0;
    virtual QGraphicsVideoItem* GraphicsVideoItem() { return nullptr; }

    std::atomic<int64_t> skipUntil{-1};   // 90 kHz ticks; -1 = none
};
