#include "sip/nacip_session.h"

// No SIP user agent in this build: the session is never created, so the engine
// treats SIP stations as having no session.

NacipSession* NacipCreate(LivelibConfig*) { return nullptr; }
void NacipFree(NacipSession*) {}
void NacipSetOption(NacipSession*, int, int) {}
int NacipConnect(NacipSession*) { return -1; }
int NacipRegister(NacipSession*) { return -1; }
int* NacipTakeCall(NacipSession*, char**) { return nullptr; }
void NacipDismiss(NacipSession*) {}
void NacipHangUp(NacipSession*) {}
int NacipConnectOff(NacipSession*) { return -1; }
int NacipBuildCallTarget(NacipSession*) { return 1; }
LivelibEvent NacipPollEvent(NacipSession*, char*, char*, char*) { return kNoEvent; }
void NacipRemoteEndpoint(NacipSession*, const int** ports, const char** address) {
    *ports = nullptr;
    *address = nullptr;
}
void NacipSetSubscriptions(NacipSession*, const char* const*) {}
int NacipGetPresence(NacipSession*, presence**) { return 0; }
void NacipSetPresenceState(NacipSession*, int) {}
