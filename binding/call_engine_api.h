#pragma once
// The engine entry points the call operations and the event poll use, as one table
// of function pointers (GUI thread). It starts as the real flat interface; a test
// replaces pollEvent with a scripted source only for event words no peer can produce.

#include "livelib.h"

struct CallEngineApi {
    int (*connectOn)(LivelibHandle) = &LivelibConnectOn;
    void (*connectOff)(LivelibHandle) = &LivelibConnectOff;
    int (*registerAccount)(LivelibHandle) = &LivelibRegister;
    int (*takeCall)(LivelibHandle) = &LivelibTakeCall;
    void (*callDismiss)(LivelibHandle) = &LivelibCallDismiss;
    void (*hangUp)(LivelibHandle) = &LivelibHangUp;
    LivelibEvent (*pollEvent)(LivelibHandle, char*, char*, char*) = &LivelibPollEvent;
    int (*getPresence)(LivelibHandle, presence**) = &LivelibGetPresence;
    void (*getStatistics)(LivelibHandle, PeerReport*, NetStatistics*) = &LivelibGetStatistics;
};
