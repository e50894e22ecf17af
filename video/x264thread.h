#pragma once
// The encoder thread: a bounded queue of raw pictures fed one by one to the
// front end (x264_encoder.h).
//
// Threads: Enqueue runs on the thread that delivers camera frames; Start, Stop
// and the destructor on the owner's thread; run on the thread itself, which is
// the only caller of X264FeedFrame between Start and Stop.

#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>

struct RawVideoFrame {
    int64_t timeUs = 0;
    int64_t size = 0;
    uint8_t* data = nullptr;   // owned
};

class x264thread : public QThread {
    Q_OBJECT
public:
    // Pictures that may wait; the next one is refused, so latency stays bounded.
    static constexpr int kMaxWaiting = 11;

    explicit x264thread(QObject* parent = nullptr);
    ~x264thread() override;

    // False when the picture was dropped because the queue is full.
    bool Enqueue(const uint8_t* data, int64_t size, int64_t timeUs);
    void Start();
    // Clears the running flag and waits up to 5 s; the thread encodes what is still
    // queued before it ends. False when it did not end in time.
    bool Stop();
    void EncodeNext();

    QString Status() const;
    int Waiting() const;

protected:
    void run() override;

private:
    mutable QMutex mutex_;
    QList<RawVideoFrame*> queue_;
    QString status_;
    std::atomic<bool> running_{false};
};
