#pragma once
// SRT live transport, caller (sending) or listener (receiving).

#include <cstdint>

struct LivelibConfig;
struct SrtTransport;

SrtTransport* SrtTransportCreate(LivelibConfig* config);
void SrtTransportCleanup(SrtTransport* transport);
void SrtTransportDestroy(SrtTransport* transport);
int SrtTransportOpen(SrtTransport* transport);
int SrtTransportClose(SrtTransport* transport);
int32_t SrtTransportIsConnected(SrtTransport* transport);
int SrtTransportReceive(SrtTransport* transport, uint8_t* buffer, int32_t* length);
int SrtTransportSend(SrtTransport* transport, const uint8_t* data, int32_t length);
