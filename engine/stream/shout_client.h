#pragma once
// Source client of an Icecast or SHOUTcast server.

#include <cstdint>

struct LivelibConfig;
struct ShoutClient;

ShoutClient* ShoutClientCreate(LivelibConfig* config);
void ShoutClientDestroy(ShoutClient* client);
int32_t ShoutClientOpen(ShoutClient* client);
void ShoutClientSend(ShoutClient* client, const uint8_t* data, int32_t length);
void ShoutClientStop(ShoutClient* client);
