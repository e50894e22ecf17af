#pragma once
// Qt audio on a device thread of its own. QtMultimedia's PulseAudio back end feeds
// its streams from timers of the thread that started them; started from the GUI
// thread, any slot that held that thread longer than the playback buffer (about
// 100 ms) broke the sound. Here the streams and their QIODevice bridges are made,
// started, stopped and deleted in one QThread whose event loop runs nothing else.
//
// Threads: made, started and stopped by the GUI thread (Start and Stop block until
// the device thread has done the work); the streams, the bridges and the hand-over
// calls they make live in the device thread. The lib's audioInput/audioOutput/
// inputIo/outputIo are written only inside those blocking calls.

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QThread>

class CLiveLib;
class QObject;

struct QtAudioSetup {
    QAudioDeviceInfo inputInfo, outputInfo;
    QAudioFormat inputFormat, outputFormat;
    int inputBufferBytes = 0;
    int outputBufferBytes = 0;
};

class QtAudioThread {
public:
    explicit QtAudioThread(CLiveLib* lib);
    ~QtAudioThread();
    QtAudioThread(const QtAudioThread&) = delete;
    QtAudioThread& operator=(const QtAudioThread&) = delete;

    // Opens and starts output, then input; false when either failed to open (the
    // streams stay made, Stop takes them down).
    bool Start(const QtAudioSetup& setup);
    // Stops and deletes the streams in the device thread, then ends the thread.
    void Stop();
    bool Running() const { return thread_.isRunning(); }
    // The device thread, for tests that check where the hand-over runs.
    const QThread* DeviceThread() const { return &thread_; }

private:
    CLiveLib* lib_;
    QThread thread_;
    QObject* context_ = nullptr;   // lives in thread_; the target of the blocking calls
};
