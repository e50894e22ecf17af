#pragma once
// Replay of a recording's video companion (the ".mp4" beside the audio file)
// next to its audio: a thread that sends the H.264 samples, paced by their
// durations, to a VideoDecoder once the audio runs; a seek to the IDR before a
// position (through the reader's key-picture table); and a single still picture
// at a position.
//
// Threads: OpenFor, SetDecoder, Play and ShowFrameAt run on the GUI thread; run
// is the replay thread, which also makes the still pictures: ShowFrameAt only
// asks for one, and a scrub's many positions end in the latest. The lock guards the reader and the decoder pointer; it
// is held while a sample is read and sent, during a seek and while the decoder
// pointer changes. Stamps are 64-bit counts of 90 kHz ticks from the start of
// the file, so files longer than 6.6 hours keep counting.
//
// Pacing: each picture waits for its sample's duration, measured from the moment
// the previous one was due rather than from when it was sent, so whole
// milliseconds (66 for 66.67 ms) and late wake-ups never add up over a file.

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "video_track_reader.h"

class VideoDecoder;

class PlayVideo : public QThread {
    Q_OBJECT
public:
    static constexpr int kStillMinimumMs = 240;
    static constexpr int kStopWaitMs = 2000;

    // audioTimeMs: the binding's audio time (negative until the first audio block
    // of a playback was captured); unset: video starts at once.
    explicit PlayVideo(std::unique_ptr<VideoTrackReader> reader, std::function<int64_t()> audioTimeMs = {});
    ~PlayVideo() override;

    bool OpenFor(const QString& audioPath);
    void SetDecoder(VideoDecoder* decoder);
    bool Play(bool on, int startMs = 0);
    // Asks for a still picture at ms (made on the replay thread); false without
    // a decoder. Ignored while playing.
    bool ShowFrameAt(int ms);
    // Returns once no still picture is asked for or being made.
    void WaitStill();
    QString ErrorText() const;

    // The clock the pictures are scheduled on (ms) and the wait after a sample,
    // both called on the replay thread; tests replace both (a test clock that
    // the wait advances) before Play. The default clock is steady; the default
    // wait sleeps in slices and ends early when replay stops.
    std::function<int64_t()> nowMs;
    std::function<void(int ms)> sleepMs;

    static QString CompanionPath(const QString& audioPath);

protected:
    void run() override;

private:
    int SendNextSample();
    void Seek();
    void RunStills();
    void ShowStill(int ms);
    void EndStills();
    int64_t Now() const;
    void WaitUntil(int64_t dueMs);

    std::unique_ptr<VideoTrackReader> reader_;
    std::function<int64_t()> audioTimeMs_;
    QString error_;
    VideoDecoder* decoder_ = nullptr;
    int64_t position_ = 0;   // 90 kHz ticks
    // Replay thread only: the stamps of the sample sent last and of the next one,
    // and the clock's time at stamp 0 (moved on by the 10 ms pauses after
    // samples without duration).
    int64_t sentTicks_ = 0, nextTicks_ = 0;
    int64_t originMs_ = 0;
    std::atomic<int> startMs_{0};
    std::atomic<bool> running_{false};
    mutable QMutex lock_;
    // Still pictures: the position asked for last (-1: none), and whether the
    // thread runs for stills rather than for play; under stillLock_.
    QMutex stillLock_;
    int stillRequest_ = -1;
    bool stillActive_ = false;
    std::atomic<bool> stillMode_{false};
};
