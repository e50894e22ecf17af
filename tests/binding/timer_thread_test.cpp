// TimerThread: stop during a sleep, interval changes, and the optional lock. Bounds are
// generous; nothing here depends on the scheduler beyond them.
#include <QElapsedTimer>
#include <mutex>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "timer_thread.h"

namespace {

bool WaitFor(const std::atomic<int>& value, int atLeast, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (value.load() < atLeast && t.elapsed() < timeoutMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return value.load() >= atLeast;
}

TEST(TimerThread, StopDuringALongSleepEndsItAtOnceWithoutAnotherTimeout) {
    TimerThread timer;
    std::atomic<int> ticks{0};
    QObject::connect(&timer, &TimerThread::timeout, [&] { ticks.fetch_add(1); });
    timer.start(3000);
    ASSERT_TRUE(timer.isRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));   // well inside the first sleep
    QElapsedTimer joined;
    joined.start();
    timer.stop();
    ASSERT_TRUE(timer.wait(3000)) << "did not end within one interval";
    EXPECT_LT(joined.elapsed(), 3000);
    EXPECT_EQ(ticks.load(), 0);
}

TEST(TimerThread, StopBetweenTicksEmitsNothingMore) {
    TimerThread timer;
    std::atomic<int> ticks{0};
    QObject::connect(&timer, &TimerThread::timeout, [&] { ticks.fetch_add(1); });
    timer.start(10);
    ASSERT_TRUE(WaitFor(ticks, 3, 10000));
    timer.stop();
    ASSERT_TRUE(timer.wait(10000));
    const int atStop = ticks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ticks.load(), atStop);
    EXPECT_EQ(timer.interval.load(), 0);

    // Started again, it runs again.
    timer.start(10);
    ASSERT_TRUE(WaitFor(ticks, atStop + 2, 10000));
}

TEST(TimerThread, StartOnARunningThreadOnlyChangesTheInterval) {
    TimerThread timer;
    std::atomic<int> ticks{0};
    QObject::connect(&timer, &TimerThread::timeout, [&] { ticks.fetch_add(1); });
    timer.start(5000);
    timer.start(5);   // takes effect after the current sleep; the thread is not restarted
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.interval.load(), 5);
    timer.stop();
    ASSERT_TRUE(timer.wait(5000));
    EXPECT_EQ(ticks.load(), 0);
}

TEST(TimerThread, TimeoutRunsUnderTheLockAndAStopWhileBlockedOnItEmitsNothing) {
    std::recursive_mutex lock;
    TimerThread timer;
    timer.lock = &lock;
    std::atomic<int> ticks{0};
    std::atomic<bool> heldInside{false};
    QObject::connect(&timer, &TimerThread::timeout, [&] {
        // The emitting thread holds the lock: another thread cannot take it now.
        std::atomic<bool> taken{false};
        std::thread other([&] {
            if (lock.try_lock()) {
                taken = true;
                lock.unlock();
            }
        });
        other.join();
        heldInside = !taken.load();
        ticks.fetch_add(1);
    });
    timer.start(5);
    ASSERT_TRUE(WaitFor(ticks, 1, 10000));
    EXPECT_TRUE(heldInside.load());

    const int before = [&] {
        std::lock_guard<std::recursive_mutex> hold(lock);   // the thread wakes and waits here
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        timer.stop();
        return ticks.load();
    }();
    ASSERT_TRUE(timer.wait(10000));
    EXPECT_EQ(ticks.load(), before);
}

// A tick that ends the timer (the play timer at the end of a file) while another
// thread starts it again (a new play) must not undo that start.
TEST(TimerThread, AStartDuringATickThatEndsTheTimerIsKept) {
    TimerThread timer;
    std::atomic<int> ticks{0};
    std::atomic<bool> inTick{false}, restarted{false};
    QObject::connect(&timer, &TimerThread::timeout, [&] {
        const unsigned generation = timer.generation();
        if (ticks.fetch_add(1) == 0) {
            inTick = true;
            while (!restarted.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            timer.stopFromTick(generation);   // decided before the start: stale now
        }
    });
    timer.start(5);
    ASSERT_TRUE(WaitFor(ticks, 1, 10000));
    while (!inTick.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    timer.start(5);
    restarted = true;
    EXPECT_TRUE(WaitFor(ticks, 5, 20000)) << "the timer stopped although it was started again";
    EXPECT_EQ(timer.interval.load(), 5);

    // Without a start in between, the tick's stop ends it.
    std::atomic<bool> stopNow{true};
    QObject::disconnect(&timer, &TimerThread::timeout, nullptr, nullptr);
    QObject::connect(&timer, &TimerThread::timeout, [&] {
        if (stopNow.exchange(false)) timer.stopFromTick(timer.generation());
    });
    ASSERT_TRUE(timer.wait(20000));
    EXPECT_EQ(timer.interval.load(), 0);
    // And a start after the thread has ended runs it again.
    const int before = ticks.load();
    QObject::connect(&timer, &TimerThread::timeout, [&] { ticks.fetch_add(1); });
    timer.start(5);
    EXPECT_TRUE(WaitFor(ticks, before + 3, 20000));
    timer.stop();
    ASSERT_TRUE(timer.wait(10000));
}

TEST(TimerThread, DestructionJoinsARunningThread) {
    std::atomic<int> ticks{0};
    QElapsedTimer t;
    {
        TimerThread timer;
        QObject::connect(&timer, &TimerThread::timeout, [&] { ticks.fetch_add(1); });
        timer.start(4000);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        t.start();
    }
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_EQ(ticks.load(), 0);
}

}   // namespace
