#pragma once

#include <cstdint>
// The engine's file player: reads sound files and playlists into the programme.

struct FilePlayer;
struct PlayRequest;

FilePlayer* FilePlayerCreate(int playbackRate, int captureRate);
void FilePlayerDestroy(FilePlayer* player);      // stops and joins first
void FilePlayerStart(FilePlayer* player, const PlayRequest* request);
void FilePlayerRewind(FilePlayer* player);
int FilePlayerStep(FilePlayer* player, bool queryOnly);
PlayRequest* FilePlayerInfo(FilePlayer* player);
// Consumer 0 is the playback path, 1 the capture path. Leaves the buffer untouched
// while the player is off or has nothing queued.
void FilePlayerRead(FilePlayer* player, int32_t* out, int frames, int channels, int consumer);
