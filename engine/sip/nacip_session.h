#pragma once
// SIP session following N/ACIP: registration, calls, SDP, events and presence.

#include <cstdint>

#include "config/livelib_config.h"
#include "presence.h"

struct NacipSession;
struct RtpSender;
struct RtpReceiver;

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
LivelibEvent NacipPollEvent(NacipSession* session, char* remoteParty, char* eventText, char* remoteUser);
// The negotiated remote media endpoint: kMaxMediaPorts ports and the address text.
void NacipRemoteEndpoint(NacipSession* session, const int** ports, const char** address);
void NacipSetSubscriptions(NacipSession* session, const char* const* uris);
int NacipGetPresence(NacipSession* session, presence** entries);
void NacipSetPresenceState(NacipSession* session, int state);

// The sender and receiver that carry the session's media: the negotiated payload
// type and receive format go to them. Either may be null.
void NacipAttachMedia(NacipSession* session, RtpSender* sender, RtpReceiver* receiver);

// The local SIP port to listen on at the next start; 0 (the default) lets the
// system choose. A station that takes direct calls needs a known port.
void NacipSetListenPort(NacipSession* session, int port);
// The SIP port the session listens on, 0 when not running.
int NacipListenPort(NacipSession* session);
// The call target of the next INVITE (a sip: URI).
const char* NacipCallTarget(NacipSession* session);
