#pragma once
// Source client of an Icecast or SHOUTcast server.

#include <cstddef>
#include <cstdint>

struct LivelibConfig;
struct ShoutClient;

// Results of ShoutClientOpen; the engine hands them on as they are, so the values stay.
enum ShoutOpenResult : int {
    kShoutConnected = 0,
    kShoutNotAttempted = 1,   // no server, a bad server text or protocol, no memory
    kShoutNoAnswer = -1,   // the login did not finish in time
    kShoutNoConnect = -3,
    // Added to a SourceLinkCode the login failed with: -11..-19 (-13 login refused).
    kShoutLinkErrorOffset = -10,
};

ShoutClient* ShoutClientCreate(LivelibConfig* config);
void ShoutClientDestroy(ShoutClient* client);
// A ShoutOpenResult, or kShoutLinkErrorOffset plus the link's error code.
int32_t ShoutClientOpen(ShoutClient* client);
// Sender thread: one coded frame; dropped while not connected or being stopped.
void ShoutClientSend(ShoutClient* client, const uint8_t* data, int32_t length);
void ShoutClientStop(ShoutClient* client);
// Whether the server still holds the source; a lost connection is closed and reported
// once (GUI thread, at the engine's poll).
bool ShoutClientIsConnected(ShoutClient* client);

// Frames that could not be queued (a stalled server); reset by each open.
uint32_t ShoutClientDroppedFrames(const ShoutClient* client);

// Splits a server text ("host", "host:port", "[v6]:port") into host and port (8000
// when none is given). False when the host does not fit or the port is not 1..65535.
bool ShoutSplitServer(const char* server, char* host, size_t hostCapacity, int* port);

// The stream URL announced to the server; a copy is taken at the next open.
void ShoutSetStreamUrl(const char* url);
