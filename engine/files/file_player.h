#pragma once
// The engine's file player: reads sound files and playlists into the programme.

struct FilePlayer;
struct PlayRequest;

FilePlayer* FilePlayerCreate(int playbackRate, int captureRate);
void FilePlayerDestroy(FilePlayer* player);      // stops and joins first
void FilePlayerStart(FilePlayer* player, const PlayRequest* request);
void FilePlayerRewind(FilePlayer* player);
int FilePlayerStep(FilePlayer* player, bool queryOnly);
PlayRequest* FilePlayerInfo(FilePlayer* player);
