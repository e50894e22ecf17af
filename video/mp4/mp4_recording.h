#pragma once
// The video companion of a recording: an Mp4File written beside the audio file
// while a call is recorded with video, and the binding's record function that
// feeds it every encoded picture.
//
// Threads: OpenForRecording, SetVideoFormat, StartRecording, FinishRecording and
// destruction on the recorder's thread (GUI); AppendVideo on the encoder thread;
// AwaitingKeyFrame and VideoDelay on the audio device thread (atomics, no lock).
// One mutex serialises the encoder thread's append against start, finish and
// destruction, so a picture under way ends before the file is finished.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "mp4_file.h"
#include "media/recorder.h"

class CLiveLib;
class RecordSink;
struct MediaServices;

class Mp4Recording : public RecordVideo {
public:
    // owner: the recorder whose pictures these are (compared with the binding's
    // send recorder; never dereferenced).
    explicit Mp4Recording(const RecordSink* owner = nullptr);
    ~Mp4Recording() override;

    bool OpenForRecording(const QString& path) override;
    void SetVideoFormat(int width, int height, int frameRate, int timescale) override;
    void SetAudioFormat(int channels, int sampleBits, int sampleRate);
    void StartRecording() override;
    bool AwaitingKeyFrame() const override { return awaiting_.load(std::memory_order_acquire); }
    int VideoDelay() const override { return delay_.load(std::memory_order_acquire); }
    void FinishRecording() override;

    // Encoder thread.
    void AppendVideo(const uint8_t* data, int size, int64_t timeUs);
    // The same with Mutex() already held by the caller.
    void AppendVideoLocked(const uint8_t* data, int size, int64_t timeUs);

    bool Finished() const { return finishedOk_; }
    void SetOwner(const RecordSink* owner) { owner_ = owner; }
    const RecordSink* Owner() const { return owner_; }
    // Tests: a clock in ms since local midnight, set before StartRecording.
    void SetClock(std::function<int64_t()> msOfDay);
    // Tests: reads the writer's records while no picture is appended.
    template <typename F>
    void Inspect(F&& f) {
        std::lock_guard<std::mutex> lock(Mutex());
        f(file_);
    }
    static std::mutex& Mutex();

private:
    void Mirror();
    Mp4File file_;
    QString path_;
    int format_[4] = {0, 0, 0, 0};   // width, height, frame rate x 1000, timescale
    bool started_ = false;   // started and not finished yet
    const RecordSink* owner_;
    std::atomic<bool> awaiting_{false};
    std::atomic<int> delay_{0};
    bool finishedOk_ = false;
};

// A recorder with its video companion: the companion is built first, so the
// recorder's constructor can name the MP4 file.
struct Mp4CompanionHolder {
    Mp4Recording companion;
};
class VideoRecorder : private Mp4CompanionHolder, public Recorder {
public:
    VideoRecorder(const QString& folder, const QString& baseName, int number, const QString& pattern);
    Mp4Recording& Companion() { return companion; }
};

// Every recorder the binding makes for the sent audio gets a companion (the
// received audio of a dual recording, pattern ".in", has no local video).
void InstallMp4Recording(MediaServices& media);
// The binding's VideoRecordFunction: appends one EncodedVideoFrame to the
// companion of the binding's send recorder while it records. The binding calls it
// under its recorderLock, so the send recorder is not replaced meanwhile.
void RecordVideoPicture(CLiveLib& live, const uint8_t* data, int size, int64_t timeUs);
