#pragma once
// The engine entry points CLiveLib calls, as one table of function pointers. The
// table starts as the real flat interface; a test may replace entries with recorders
// to see what the binding pushes across the boundary.

#include "livelib.h"

struct EngineApi {
    LivelibHandle (*start)(LivelibHandle) = &LivelibStart;
    void (*end)(LivelibHandle) = &LivelibEnd;
    int (*configure)(LivelibHandle, LivelibConfig*) = &LivelibConfigure;
    int (*reconfigure)(LivelibHandle) = &LivelibReconfigure;
    int (*restartSender)(LivelibHandle) = &LivelibRestartSender;
    void (*resetReceiver)(LivelibHandle) = &LivelibResetReceiver;
    void (*setOption)(LivelibHandle, int, int) = &LivelibSetOption;
    int (*setMicFilter)(LivelibHandle, MicFilter, double, double, int) = &LivelibSetMicFilter;
    void (*setSendGain)(LivelibHandle, double, double) = &LivelibSetSendGain;
    int (*setHeadphoneGain)(LivelibHandle, double, double) = &LivelibSetHeadphoneGain;
    double (*setMonitorGain)(LivelibHandle, double) = &LivelibSetMonitorGain;
    int (*setPlayerGain)(LivelibHandle, double, double, bool) = &LivelibSetPlayerGain;
    void (*setPresenceState)(LivelibHandle, int) = &LivelibSetPresenceState;
    void (*setSubscriptions)(LivelibHandle, const char* const*) = &LivelibSetSubscriptions;
    int (*receiveDatagram)(LivelibHandle, const uint8_t*, int) = &LivelibReceiveDatagram;
};
