#include "timer_thread.h"

#include <chrono>

TimerThread::TimerThread(QObject* parent) : QThread(parent) {}

TimerThread::~TimerThread() {
    stop();
    wait();
}

void TimerThread::start(int ms) {
    bool restart;
    {
        std::lock_guard<std::mutex> guard(wakeLock_);
        interval.store(ms);
        ++generation_;
        // A run that already decided to return would not see the new interval.
        restart = ms != 0 && (exiting_ || !isRunning());
    }
    if (!restart) return;
    wait();
    {
        std::lock_guard<std::mutex> guard(wakeLock_);
        exiting_ = false;
    }
    QThread::start(QThread::NormalPriority);
}

unsigned TimerThread::generation() {
    std::lock_guard<std::mutex> guard(wakeLock_);
    return generation_;
}

void TimerThread::stopFromTick(unsigned generationAtTick) {
    std::lock_guard<std::mutex> guard(wakeLock_);
    if (generation_ != generationAtTick) return;
    interval.store(0);
    wake_.notify_all();
}

bool TimerThread::exitIfStopped() {
    std::lock_guard<std::mutex> guard(wakeLock_);
    if (interval.load() != 0) return false;
    exiting_ = true;
    return true;
}

void TimerThread::stop() {
    // Under wakeLock_, so the store cannot fall between run's check and its wait.
    std::lock_guard<std::mutex> guard(wakeLock_);
    interval.store(0);
    wake_.notify_all();
}

void TimerThread::run() {
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(wakeLock_);
            const int ms = interval.load();
            if (ms == 0) {
                exiting_ = true;
                return;
            }
            // Woken early only by stop(); a new non-zero interval applies from the next sleep.
            if (wake_.wait_for(guard, std::chrono::milliseconds(ms > 0 ? ms : 0),
                               [this] { return interval.load() == 0; })) {
                exiting_ = true;
                return;
            }
        }
        if (lock) {
            std::lock_guard<std::recursive_mutex> held(*lock);
            if (exitIfStopped()) return;   // stopped while waiting for the lock
            emit timeout();
        } else {
            emit timeout();
        }
    }
}
