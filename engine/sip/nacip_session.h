#pragma once
// SIP session following N/ACIP: registration, calls, SDP, events and presence.

#include "config/livelib_config.h"

struct NacipSession;
struct presence;

NacipSession* NacipCreate(LivelibConfig* config);
void NacipFree(NacipSession* session);
void NacipSetOption(NacipSession* session, int key, int value);
int NacipConnect(NacipSession* session);
int NacipRegister(NacipSession* session);
int* NacipTakeCall(NacipSession* session, char** address);
void NacipDismiss(NacipSession* session);
void NacipHangUp(NacipSession* session);
int NacipConnectOff(NacipSession* session);
int NacipBuildCallTarget(NacipSession* session);
LivelibEvent NacipPollEvent(NacipSession* session, char* remoteParty, char* eventText,
                            char* remoteUser);
// The negotiated remote media endpoint: kMaxMediaPorts ports and the address text.
void NacipRemoteEndpoint(NacipSession* session, const int** ports, const char** address);
void NacipSetSubscriptions(NacipSession* session, const char* const* uris);
int NacipGetPresence(NacipSession* session, presence** entries);
void NacipSetPresenceState(NacipSession* session, int state);
