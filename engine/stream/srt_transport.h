#pragma once
// SRT live transport, caller (sending) or listener (receiving).

#include <cstdint>

struct LivelibConfig;
struct SrtTransport;

// The largest message live mode carries; larger RTP packets are refused.
constexpr int kSrtMaxPayload = 1456;
constexpr int kSrtDefaultPort = 5004;

// Results of SrtTransportOpen and SrtTransportReceive; the engine hands them on as
// they are, so the values stay.
enum SrtResult : int {
    kSrtOk = 0,   // caller connected or listener listening; one message read
    kSrtFailed = 1,   // open failed; receive: nothing to read or an error
    kSrtStreamBroken = 2,   // receive: the far end's stream broke
};

SrtTransport* SrtTransportCreate(LivelibConfig* config);
void SrtTransportCleanup(SrtTransport* transport);
void SrtTransportDestroy(SrtTransport* transport);
// kSrtOk or kSrtFailed (reported on standard error).
int SrtTransportOpen(SrtTransport* transport);
int SrtTransportClose(SrtTransport* transport);
// 1 while the stream socket (protocol 42: the calling socket, 43: the accepted one)
// is connected, else 0; other protocols 1.
int32_t SrtTransportIsConnected(SrtTransport* transport);
// Never waits. buffer must hold kSrtMaxPayload bytes. kSrtOk: one message read (length
// set); kSrtFailed: nothing to read or an error; kSrtStreamBroken (the next caller is
// accepted by a later call).
int SrtTransportReceive(SrtTransport* transport, uint8_t* buffer, int32_t* length);
// Sender thread, protocol 42: one RTP packet as one message. The byte count sent, or 1
// after an error or while the transport is being closed. Never waits.
int SrtTransportSend(SrtTransport* transport, const uint8_t* data, int32_t length);

// Packets refused by SrtTransportSend because they exceed kSrtMaxPayload.
uint32_t SrtTransportOversized(const SrtTransport* transport);
// The receive latency agreed on the stream socket in ms (SRT's TSBPD delay); -1 without one.
int SrtTransportLatencyMs(SrtTransport* transport);
// Callers refused because a stream was running.
uint32_t SrtTransportRefusedCallers(const SrtTransport* transport);
