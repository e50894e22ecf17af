/*
 * Decouples picture delivery from encoding: Enqueue copies each picture into a mutex-guarded
 * queue, and the thread's loop hands them to X264FeedFrame in order of arrival. The front end must
 * be open before Start and stay open until Stop returns true, because pictures still queued are
 * encoded after the running flag falls.
 */
#include "x264thread.h"

#include <cstring>

#include "x264_encoder.h"

namespace {
// Stop's wait; the owner must not close the front end while an encode may run.
constexpr unsigned long kStopWaitMs = 5000;
}   // namespace

x264thread::x264thread(QObject* parent) : QThread(parent) {}

x264thread::~x264thread() {
    running_ = false;
    if (isRunning()) wait(kStopWaitMs);
    if (isRunning()) wait();   // never free the queue under a running encode
    QMutexLocker lock(&mutex_);
    for (RawVideoFrame* frame : queue_) {
        delete[] frame->data;
        delete frame;
    }
    queue_.clear();
}

bool x264thread::Enqueue(const uint8_t* data, int64_t size, int64_t timeUs) {
    if (!data || size <= 0) return false;
    int waiting = 0;
    {
        // The limit is checked before copying, so a refused picture costs no allocation. The lock
        // is dropped for the copy; with a single enqueuing thread the queue can only shrink
        // meanwhile.
        QMutexLocker lock(&mutex_);
        waiting = queue_.size();
        if (waiting >= kMaxWaiting) {
            status_ = tr("Queue to large to catchup");
            return false;
        }
        if (waiting > 1) status_ = QStringLiteral("x264thread enqueued %1").arg(waiting);
    }
    auto* frame = new RawVideoFrame;
    frame->timeUs = timeUs;
    frame->size = size;
    frame->data = new uint8_t[size_t(size)];
    std::memcpy(frame->data, data, size_t(size));
    QMutexLocker lock(&mutex_);
    queue_.append(frame);
    return true;
}

void x264thread::Start() {
    running_ = true;
    start(QThread::TimeCriticalPriority);
}

bool x264thread::Stop() {
    running_ = false;
    if (isRunning()) return wait(kStopWaitMs);
    return true;
}

void x264thread::EncodeNext() {
    RawVideoFrame* frame = nullptr;
    {
        QMutexLocker lock(&mutex_);
        if (queue_.isEmpty()) return;
        // Ownership passes to this call; encoding happens outside the lock so that Enqueue is not
        // held up.
        frame = queue_.takeFirst();
    }
    X264FeedFrame(frame->data, frame->timeUs);
    delete[] frame->data;
    delete frame;
}

QString x264thread::Status() const {
    QMutexLocker lock(&mutex_);
    return status_;
}

int x264thread::Waiting() const {
    QMutexLocker lock(&mutex_);
    return queue_.size();
}

void x264thread::run() {
    while (running_) {
        EncodeNext();
        // After every pass, also one that encoded: at most one picture per 10 ms.
        msleep(10);
    }
    while (Waiting() > 0) EncodeNext();
    QMutexLocker lock(&mutex_);
    status_.clear();
}
