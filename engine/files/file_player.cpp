#include "files/file_player.h"

// No file player in this build.

FilePlayer* FilePlayerCreate(int, int) { return nullptr; }
void FilePlayerDestroy(FilePlayer*) {}
void FilePlayerStart(FilePlayer*, const PlayRequest*) {}
void FilePlayerRewind(FilePlayer*) {}
int FilePlayerStep(FilePlayer*, bool) { return 0; }
PlayRequest* FilePlayerInfo(FilePlayer*) { return nullptr; }
void FilePlayerRead(FilePlayer*, int32_t*, int, int, int) {}
