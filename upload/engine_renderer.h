#pragma once
// The upload dialog's renderer over the engine's public render entries.
// Threads: as the dialog (GUI thread).

#include "upload_dialog.h"

UploadRenderer EngineUploadRenderer();
