#pragma once
// A non-blocking source connection to an Icecast server (HTTP SOURCE) or through
// the SHOUTcast (ICY) login. libshout 2.4.6 is not used for this: it cannot announce
// AAC, it first sends the source request without credentials and relies on a
// keep-alive retry that Icecast 2.4 closes (a wrong password then shows up as a
// socket error now and then, a refused port always does), and shout_free() keeps
// every handle that is not connected.
// Results use libshout's SHOUTERR_* values, which the client's result codes are
// built from.

#include <cstddef>
#include <cstdint>

struct SourceLink;

// The values of libshout's SHOUTERR_* codes.
enum SourceLinkCode : int {
    kLinkSuccess = 0,
    kLinkInsane = -1,
    kLinkNoConnect = -2,
    kLinkNoLogin = -3,
    kLinkSocket = -4,
    kLinkMalloc = -5,
    kLinkMetadata = -6,
    kLinkConnected = -7,
    kLinkUnconnected = -8,
    kLinkUnsupported = -9,
    kLinkBusy = -10,
};

struct SourceLinkParams {
    const char* host = "";
    int port = 8000;   // the server's port; ICY logs in on port + 1
    bool icy = false;
    const char* user = "source";
    const char* password = "";
    const char* mount = "";
    const char* name = nullptr;   // null: not announced
    const char* url = nullptr;
    const char* genre = nullptr;
    const char* contentType = "audio/aacp";
    int bitrateKbps = 0;
};

SourceLink* SourceLinkCreate(const SourceLinkParams& params);
void SourceLinkClose(SourceLink* link);
void SourceLinkDestroy(SourceLink* link);   // closes and frees

// Starts connecting: kLinkBusy while pending, kLinkNoConnect when the host
// cannot be resolved or the connection fails at once.
int SourceLinkOpen(SourceLink* link);
// Advances the login without waiting: kLinkBusy, kLinkConnected, or an error.
int SourceLinkPoll(SourceLink* link);
// Queues and sends one frame without waiting; false when it was dropped (queue full or
// connection lost). Never allocates.
bool SourceLinkSend(SourceLink* link, const uint8_t* data, size_t length);
// Whether the server still holds the connection, without waiting: false once it closed
// it or the socket failed (the server dropping an idle source, a killed server).
bool SourceLinkAlive(SourceLink* link);
// Sets the stream title through the server's metadata request (waits at most 2 s).
bool SourceLinkSetTitle(SourceLink* link, const char* title);
const char* SourceLinkError(const SourceLink* link);

void SleepMs(int ms);
