#include "timer_thread.h"

#include <QMutexLocker>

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
    QMutexLocker guard(&wakeLock_);
    interval.store(0);
    wake_.wakeAll();
}

void TimerThread::run() {
    for (;;) {
        {
            QMutexLocker guard(&wakeLock_);
            const int ms = interval.load();
            if (ms == 0) return;
            // Woken early only by stop(); a new non-zero interval applies from the next sleep.
            wake_.wait(&wakeLock_, static_cast<unsigned long>(ms > 0 ? ms : 0));
            if (interval.load() == 0) return;
        }
        if (lock) {
            QMutexLocker held(lock);
            if (interval.load() == 0) return;   // stopped while waiting for the lock
            emit timeout();
        } else {
            emit timeout();
        }
    }
}
