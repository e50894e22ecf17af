#pragma once
// The renderer and its flat interface: a RenderJob over playlist items becomes one
// output stream (".wav", ".bwf", ".mp2", ".aac" or raw 32-bit blocks). A handle is
// the address of the caller's render object pointer, null when there is none.
//
// Order for a render: RenderCreate, RenderGetHeader once (it opens the first file),
// write the header, RenderNextBlock until null writing each block's length bytes,
// optionally RenderGetLevelChunk after the data, RenderDestroy. A probe is
// RenderCreate over a job of mode -1 followed by RenderDestroy: it only fills the items.

#include <cstdint>

#include "files/render_job.h"
#include "files/wav_file.h"
#include "util/clock.h"

struct Renderer;

// clock gives the time bytes of the broadcast WAV UMID (null: the monotonic clock).
void RenderCreate(Renderer** handle, RenderJob* job, TimeSource clock = TimeSource{});
void RenderDestroy(Renderer** handle);
// Header bytes (valid until destroy) or null; extension gets 4 characters and a zero.
const uint8_t* RenderGetHeader(Renderer** handle, int32_t* size, char* extension, bool withLevelChunk);
SampleBlock* RenderNextBlock(Renderer** handle, bool withLevels);
RenderJob* RenderGetStatus(Renderer** handle);
// The level chunk to append after the data (with the pad bytes RIFF asks for).
const uint8_t* RenderGetLevelChunk(Renderer** handle, int32_t* size);
// Writes edited regions back into the items' files; the number of files whose
// regions could not be written (0 when all are in place).
int RenderRewriteParts(Renderer** handle, const PlaylistItem* items, int count);

// For the file player: reopens the current file and positions it at the start of
// what plays; the silence block at the render's channel count.
bool RenderRewind(Renderer* renderer);
SampleBlock* RenderSilenceBlock(Renderer* renderer);
