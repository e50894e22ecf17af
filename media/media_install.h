#pragma once

// Fills the binding's media table with the recording writer and the playlist
// file. GUI thread, before the first recording or play file.

#include "binding/media_services.h"

void InstallMediaServices(MediaServices& services);

// MP3/MP2 files (and WAV/BWF holding MPEG audio) for import; null when the file
// cannot be opened. The caller's thread; it may run during a call.
std::unique_ptr<DecodedAudio> OpenAudioDecoder(const QString& path);
