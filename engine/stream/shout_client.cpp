#include "stream/shout_client.h"

// No stream-server client in this build.

ShoutClient* ShoutClientCreate(LivelibConfig*) { return nullptr; }
void ShoutClientDestroy(ShoutClient*) {}
int32_t ShoutClientOpen(ShoutClient*) { return -1; }
void ShoutClientSend(ShoutClient*, const uint8_t*, int32_t) {}
void ShoutClientStop(ShoutClient*) {}
