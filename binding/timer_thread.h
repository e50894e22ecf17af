#pragma once
// An interval thread: emits timeout() from its own thread every `interval` ms until
// the interval becomes 0. Thread ownership: start, stop and the interval are written
// by the GUI thread; run and timeout belong to the thread itself. `lock`, when set,
// is held around every timeout emission (the worker lock of CLiveLib).

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

class TimerThread : public QThread {
    Q_OBJECT
public:
    explicit TimerThread(QObject* parent = nullptr);
    ~TimerThread() override;   // stops and joins

    std::atomic<int> interval{0};   // ms; 0 ends run
    std::recursive_mutex* lock = nullptr;   // not owned

public slots:
    // interval = ms and the thread starts at normal priority; a running thread only
    // takes the new interval.
    void start(int ms);
    // interval = 0; a sleep in progress is cut short and no further timeout follows.
    void stop();

public:
    // For a timeout handler that decides to end the timer: the generation when the
    // tick began, and a stop that does nothing if start() ran since (a start from
    // another thread during the tick must not be undone by it).
    unsigned generation();
    void stopFromTick(unsigned generationAtTick);

signals:
    void timeout();

protected:
    void run() override;

private:
    // Standard locks rather than Qt's: ThreadSanitizer sees through them.
    std::mutex wakeLock_;
    std::condition_variable wake_;
    unsigned generation_ = 0;   // counts start(); under wakeLock_
    bool exiting_ = false;   // run has seen interval 0 and returns; under wakeLock_
    bool exitIfStopped();
};
