#include "stream/srt_transport.h"

// No SRT transport in this build.

SrtTransport* SrtTransportCreate(LivelibConfig*) { return nullptr; }
void SrtTransportCleanup(SrtTransport*) {}
void SrtTransportDestroy(SrtTransport*) {}
int SrtTransportOpen(SrtTransport*) { return 1; }
int SrtTransportClose(SrtTransport*) { return 0; }
int32_t SrtTransportIsConnected(SrtTransport*) { return 0; }
int SrtTransportReceive(SrtTransport*, uint8_t*, int32_t*) { return 1; }
int SrtTransportSend(SrtTransport*, const uint8_t*, int32_t) { return 1; }
