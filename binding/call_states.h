#pragma once
// The connection state of CLiveLib, the codes of its UpdateCall signal, the timer
// commands of StartStopTimer, and the pure text rules around them (error texts,
// connection-quality badges). Plain values and free functions; any thread.

#include <QString>

#include "livelib.h"

enum CallState {
    StateIdle = 0,
    StateConnecting = 1,
    StateRegistering = 2,
    StateRegistered = 3,
    StateRinging = 4,
    StateCalling = 5,
    StateConnected = 9,
    StateStreaming = 10,
};

enum UpdateCallCode {
    CodeEnded = 0,
    CodeIncomingCall = 1,
    CodeServerReady = 2,
    CodeLoginRefused = 3,
    CodeGoneLive = 4,
    CodeAnswered = 5,
    CodeNoAnswer = 6,
    CodeRingingOut = 7,
    CodeNotOnline = 9,
    CodeDeclined = 10,
    CodeBusy = 11,
    CodeFormatRefused = 12,
    CodeUnknownUser = 14,
    CodeCallRefused = 16,
    CodeMalformed = 17,
    CodeServerDown = 18,
    CodeAutoAnswer = 19,
    CodeInputTimeout = 20,
    CodeStreamEnded = 21,
    CodeMicOnRequest = 22,
    CodeMicOffRequest = 23,
    CodeCallPlaced = 25,
    CodeUnreachable = 26,
    CodeMediaUp = 50,
    CodeSocketsClosed = 51,
    CodeFormatAdopted = 52,
    CodeIncomingCallSeen = 53,
    CodeRecordBegins = 54,
    CodeRecordEnds = 55,
    CodePlayBegins = 56,
    CodePlayEnds = 57,
    CodeCallClosed = 101,
    CodeRegisterCountdown = 110,
    CodeRetryWithoutIPv6 = 180,
    CodeServerUnknown = 181,
    CodeRegisterFailed = 182,
    CodeRegisterSent = 201,
    CodeFormatChanged = 202,
    CodeRecordOffRequest = 300,
    CodeRecordOnRequest = 301,
};

enum TimerCommand {
    RecordTimerStart = 0,
    RecordTimerStop = 1,
    PlayTimerStart = 2,
    PlayTimerStop = 3,
};

// One row of the code table: the code, its name and what the text beside it carries.
struct UpdateCallCodeInfo {
    int code;
    const char* name;
    const char* text;
};

// The sent codes in ascending order; a code not in the table is never sent.
const UpdateCallCodeInfo* UpdateCallCodes(int* count);
const UpdateCallCodeInfo* FindUpdateCallCode(int code);   // null when never sent
const char* CallStateName(int state);   // null for 6, 7, 8 and values outside 0..10

// The interval that goes with a timer command (0 for the stop commands).
int TimerCommandInterval(int command);

// Engine error number as a text for the live panel; `server` is the station's name.
QString ConnectErrorTextFor(int protocol, int error, const QString& server);

// The connection-quality badge of one side; empty for a surround codec whose channel
// count is neither 6 nor 8 (no element then).
QString QualityBadge(int codec, int channels, bool receiveSide);
