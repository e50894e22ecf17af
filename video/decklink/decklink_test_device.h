#pragma once
// The test back end of the DeckLink interface: one card "DeckLink Test 1" whose
// input offers 1080p25, 1080p29.97, 1080i50 and 720p50 in '2vuy' and 'BGRA' and
// runs a generator thread (moving colour bars with the frame number, stream times
// on the mode's clock), and whose output has a playout clock that consumes the
// scheduled frames at their display times, calls the completion callback and logs
// what it showed. Signal loss and an input mode change happen on command.
//
// Threads: the control functions run on the test's thread. The generator and the
// playout clock are threads of their own; in manual mode the caller of
// TestDeckLinkPushInputFrame / TestDeckLinkAdvanceOutput runs the callbacks.
// StopStreams joins the generator, so no frame arrives after it returns; the
// output's completions hold a reference on the callback while they run.

#include <QPoint>
#include <QString>
#include <QVector>

#include <cstdint>

#include "decklink_api.h"

extern const char* const kTestDeckLinkName;

dl::HRESULT CreateTestDeckLinkIterator(dl::IDeckLinkIterator** out);

// Back to the defaults: real-time generator and playout clock, signal present,
// nothing refused, logs empty. Only while nothing runs.
void TestDeckLinkReset();

// Input.
void TestDeckLinkSetInputManual(bool manual);   // frames only from TestDeckLinkPushInputFrame
bool TestDeckLinkPushInputFrame();   // delivers the next frame now; false when not streaming
void TestDeckLinkSetSignal(bool present);   // lost: black frames flagged "no input source"
// Switches the running input to another of its modes; the callback is told first.
bool TestDeckLinkChangeInputMode(uint32_t displayMode);
int TestDeckLinkInputFrames();   // delivered since the streams started
uint32_t TestDeckLinkInputMode();
uint32_t TestDeckLinkInputFormat();

// Output.
struct TestPlayoutRecord {
    dl::BMDTimeValue displayTime = 0;
    uint32_t checksum = 0;   // FNV-1a of the frame's bytes
    const void* frame = nullptr;
    QVector<uint32_t> probes;   // the 4 UYVY bytes at each probe pair, first byte lowest
};
void TestDeckLinkSetOutputManual(bool manual);   // clock moves only by TestDeckLinkAdvanceOutput
// Moves the playout clock on by the given time-scale units, showing and completing
// every frame that falls due, on the caller's thread.
void TestDeckLinkAdvanceOutput(dl::BMDTimeValue units);
void TestDeckLinkSetOutputSpeed(double speed);   // real-time clock runs this much faster
void TestDeckLinkSetProbes(const QVector<QPoint>& pixels);
void TestDeckLinkRefuseOutputMode(uint32_t displayMode);
void TestDeckLinkSetScheduleDelayUs(int us);   // ScheduleVideoFrame takes this long
void TestDeckLinkRefuseSchedules(bool refuse);   // ScheduleVideoFrame fails
QVector<TestPlayoutRecord> TestDeckLinkOutputLog();
uint32_t TestDeckLinkBufferedFrames();
bool TestDeckLinkPlaybackRunning();
dl::BMDTimeValue TestDeckLinkPlaybackStart();
int TestDeckLinkOutputFramesAlive();   // output frames created and not yet freed
int TestDeckLinkSchedulesWhileDisabled();   // ScheduleVideoFrame calls on a disabled output
int TestDeckLinkNullFrameSchedules();
