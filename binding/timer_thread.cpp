#include "timer_thread.h"

#include <chrono>

TimerThread::TimerThread(QObject* parent) : QThread(parent) {}

TimerThread::~TimerThread() {
    stop();
    wait();
}

void TimerThread::start(int ms) {
    interval.store(ms);
    if (ms != 0) QThread::start(QThread::NormalPriority);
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
            if (ms == 0) return;
            // Woken early only by stop(); a new non-zero interval applies from the next sleep.
            if (wake_.wait_for(guard, std::chrono::milliseconds(ms > 0 ? ms : 0),
                               [this] { return interval.load() == 0; }))
                return;
        }
        if (lock) {
            std::lock_guard<std::recursive_mutex> held(*lock);
            if (interval.load() == 0) return;   // stopped while waiting for the lock
            emit timeout();
        } else {
            emit timeout();
        }
    }
}
