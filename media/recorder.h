#pragma once

// One recording: a broadcast-WAV file (bext, fmt, data) followed by a "levl"
// peak-envelope chunk (EBU Tech 3285 Supplement 3), and an optional video
// companion of the same name with ".mp4".
//
// Threads: construction, Start, Stop and destruction on the GUI thread;
// WriteSamples on the audio device thread (no lock, no I/O, no allocation);
// Flush on the record timer thread. The caller keeps Stop from overlapping
// Flush or WriteSamples (recording flag cleared, timer stopped, audio threads
// out of the hand-over).

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

#include <QFile>
#include <QString>

#include "binding/media_services.h"

// The video companion as the writer needs it. The video subsystem provides it;
// without one a recording has no video.
class RecordVideo {
public:
    virtual ~RecordVideo() = default;
    virtual bool OpenForRecording(const QString& path) = 0;
    virtual void SetVideoFormat(int width, int height, int frameRate, int timescale) = 0;
    virtual void StartRecording() = 0;
    // Audio thread: true until the first key picture arrived.
    virtual bool AwaitingKeyFrame() const = 0;
    virtual int VideoDelay() const = 0;   // ms
    virtual void FinishRecording() = 0;
};

constexpr int kRecordHeaderSize = 656;
constexpr int kRecordSlots = 8;
constexpr int kRecordSlotSamples = 8192;
constexpr int kRecordMaxChannels = 8;
constexpr int kRecordScratchSamples = 131072;
constexpr int kLevlHeaderSize = 128;
constexpr int kPeakBlockSize = 1048576;
constexpr int kPeakBlocks = 99;
constexpr int kPeakFrames = 256;
// The RIFF and data sizes are 32-bit; stay 1 MiB short of 4 GiB so the levl
// chunk and the last slot always fit.
constexpr uint64_t kRecordSizeLimit = (uint64_t(1) << 32) - (uint64_t(1) << 20);

// One byte per channel per 256 frames: |sample| >> 23, in 64 bits and clamped,
// so a full-scale negative sample gives 255 and not a wrapped 0.
uint8_t PeakPoint(int64_t maxAbs);
int64_t AbsSample(int32_t sample);
// 16 bits keep bytes 2-3 of each sample, 24 bits bytes 1-3, 32 bits all.
void PackSamples(uint8_t* destination, const int32_t* samples, int count, int bits);
// Name steps only: placeholders, white space, forbidden characters.
QString RecordFileBaseName(const QString& baseName, int number, const QString& pattern);

class Recorder : public RecorderControl {
public:
    // number < 0 asks for automatic numbering. Check folderError before use.
    Recorder(const QString& folder, const QString& baseName, int number, const QString& pattern,
             RecordVideo* video = nullptr);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void MakeFileName(const QString& folder, const QString& baseName, int number, const QString& pattern);
    QString FileName() const override { return path_; }
    bool FolderError() const override { return folderError; }
    int FileNumber() const override { return fileNumber; }
    QString VideoFileName() const;

    bool Start(const RecorderFormat& format) override;
    void WriteSamples(const int32_t* samples, int frames, int channels) override;
    void Flush() override;
    int Stop() override;   // 1 = file kept, 0 = discarded

    // Tests use a small limit; a recording that reaches it ends there and
    // limitReached says so (the caller continues in a new numbered file).
    void SetSizeLimit(uint64_t bytes) { sizeLimit_ = bytes; }
    // Tests fill the 99 peak blocks with fewer points each (1..kPeakBlockSize),
    // set before Start.
    void SetPeakBlockPoints(int points) { peakBlockPoints_ = std::clamp(points, 1, kPeakBlockSize); }
    bool LimitReached() const override { return limitReached_.load(std::memory_order_acquire); }
    bool WriteFailed() const override { return writeFailed_.load(std::memory_order_acquire); }
    // Frames the audio thread could not place (ring full or limit reached).
    uint64_t DroppedFrames() const { return dropped_.load(std::memory_order_relaxed); }

    int fileNumber = 0;
    bool folderError = false;
    RecordVideo* videoFile = nullptr;

private:
    struct Slot {
        std::atomic<int> free{1};   // 1 = free, 0 = full
        std::unique_ptr<uint8_t[]> bytes;
    };

    void TakeFreeName();
    void UpdatePeaks(const int32_t* mapped, int frames);
    void PushFrames(const int32_t* mapped, int frames);
    void WriteSlotBytes(const uint8_t* bytes, int64_t count);
    void WritePendingSilence();
    void FillHeader();
    void WriteSizes(uint64_t tail);   // tail: bytes after the audio
    int SlotBytes() const { return kRecordSlotSamples * (bits_ / 8); }

    QString folder_;
    QString baseName_;
    QString pattern_;
    QString path_;
    QFile file_;
    int rate_ = 48000;
    int channels_ = 2;
    int bits_ = 16;
    uint8_t header_[kRecordHeaderSize] = {};
    uint8_t levl_[kLevlHeaderSize] = {};

    Slot slots_[kRecordSlots];
    int current_ = 0;   // producer
    int fill_ = 0;   // producer, bytes in the current slot
    bool stalled_ = false;   // producer: the next slot was still full
    int readIndex_ = 0;   // consumer
    std::atomic<int64_t> pendingSilence_{0};   // frames of zeros before the first audio
    bool anyAudio_ = false;   // producer

    // Peak store: blocks the audio thread fills; the spare block is made by the
    // timer thread so the audio thread never allocates.
    std::unique_ptr<uint8_t[]> peakBlocks_[kPeakBlocks];
    std::atomic<uint8_t*> spareBlock_{nullptr};
    int peakBlockPoints_ = kPeakBlockSize;   // points a block holds
    int peakBlockCount_ = 0;
    int peakPos_ = 0;
    int frameCounter_ = 0;
    int64_t channelMax_[kRecordMaxChannels] = {};
    int64_t largestMax_ = -1;
    uint32_t peakOfPeaks_ = 0xFFFFFFFFu;
    uint64_t peakFramesClosed_ = 0;

    std::unique_ptr<int32_t[]> scratch_;
    bool gap_ = false;
    uint64_t sizeLimit_ = kRecordSizeLimit;
    uint64_t written_ = 0;   // consumer: audio bytes in the file
    std::atomic<bool> limitReached_{false};
    std::atomic<bool> writeFailed_{false};
    std::atomic<uint64_t> dropped_{0};
    QString levlStamp_;
};
