#pragma once

// Fills the binding's media table with the recording writer and the playlist
// file. GUI thread, before the first recording or play file.

#include "media_services.h"

void InstallMediaServices(MediaServices& services);
