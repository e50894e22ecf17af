#pragma once
// A minimal non-blocking source connection to an Icecast server (HTTP SOURCE) or
// through the SHOUTcast (ICY) login, for content types libshout cannot announce.
// Results use libshout's SHOUTERR_* codes so the client treats both alike.

#include <cstddef>
#include <cstdint>

struct SourceLink;

struct SourceLinkParams {
    const char* host = "";
    int port = 8000;             // the server's port; ICY logs in on port + 1
    bool icy = false;
    const char* user = "source";
    const char* password = "";
    const char* mount = "";
    const char* name = nullptr;  // null: not announced
    const char* url = nullptr;
    const char* genre = nullptr;
    const char* contentType = "audio/aacp";
    int bitrateKbps = 0;
};

SourceLink* SourceLinkCreate(const SourceLinkParams& params);
void SourceLinkClose(SourceLink* link);
void SourceLinkDestroy(SourceLink* link);  // closes and frees

// Starts connecting: SHOUTERR_BUSY while pending, SHOUTERR_NOCONNECT when the host
// cannot be resolved or the connection fails at once.
int SourceLinkOpen(SourceLink* link);
// Advances the login without waiting: SHOUTERR_BUSY, SHOUTERR_CONNECTED, or an error.
int SourceLinkPoll(SourceLink* link);
// Queues and sends one frame without waiting; false when it was dropped (queue full or
// connection lost). Never allocates.
bool SourceLinkSend(SourceLink* link, const uint8_t* data, size_t length);
// Sets the stream title through the server's metadata request (waits at most 2 s).
bool SourceLinkSetTitle(SourceLink* link, const char* title);
const char* SourceLinkError(const SourceLink* link);

void SleepMs(int ms);
