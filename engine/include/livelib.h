#pragma once
// The flat engine interface. Every function takes the handle: the address of the
// caller's engine pointer. LivelibStart fills it, LivelibEnd clears it. Results
// are plain integers (0 success, negative failure), engine-owned records or nothing.
// Public: this header and the record headers it includes are all a caller sees.

#include <cstdint>

#include "catalogue/catalogue.h"
#include "config/livelib_config.h"
#include "config/station_profile.h"
#include "files/render_job.h"
#include "log.h"
#include "presence.h"
#include "record_block.h"

struct LivelibEngine;

using LivelibHandle = LivelibEngine**;

constexpr int kEventTextSize = 256;

LivelibHandle LivelibStart(LivelibHandle handle);
void LivelibEnd(LivelibHandle handle);
int LivelibConfigure(LivelibHandle handle, LivelibConfig* config);
int LivelibReconfigure(LivelibHandle handle);
int LivelibRestartSender(LivelibHandle handle);
void LivelibResetReceiver(LivelibHandle handle);

RecordBlock* LivelibAudioInput(LivelibHandle handle, int32_t* samples, int frames, bool active);
int32_t* LivelibAudioOutput(LivelibHandle handle, int32_t* samples, int frames);
int LivelibReceiveDatagram(LivelibHandle handle, const uint8_t* bytes, int length);
int LivelibCountBytes(LivelibHandle handle, const uint8_t* bytes, int length);

int LivelibConnectOn(LivelibHandle handle);
void LivelibConnectOff(LivelibHandle handle);
int LivelibRegister(LivelibHandle handle);
int LivelibTakeCall(LivelibHandle handle);
void LivelibCallDismiss(LivelibHandle handle);
void LivelibHangUp(LivelibHandle handle);
LivelibEvent LivelibPollEvent(LivelibHandle handle, char* remoteParty, char* eventText, char* remoteUser);

void LivelibSetSubscriptions(LivelibHandle handle, const char* const* uris);
int LivelibGetPresence(LivelibHandle handle, presence** entries);
void LivelibSetPresenceState(LivelibHandle handle, int presenceState);

void LivelibSetOption(LivelibHandle handle, int key, int value);
void LivelibGetStatistics(LivelibHandle handle, PeerReport* peer, NetStatistics* stats);
void LivelibGetSendLevels(LivelibHandle handle, int* peaks, int* levels, int slot);
void LivelibGetReceiveLevels(LivelibHandle handle, int* peaks, int* levels);

void LivelibSetSendGain(LivelibHandle handle, double leftDb, double rightDb);
int LivelibSetHeadphoneGain(LivelibHandle handle, double leftDb, double rightDb);
double LivelibSetMonitorGain(LivelibHandle handle, double db);
int LivelibSetPlayerGain(LivelibHandle handle, double leftDb, double rightDb, bool solo);
int LivelibSetMicFilter(LivelibHandle handle, MicFilter filter, double leftDb, double rightDb, int crossTalk);
void LivelibSendDtmf(LivelibHandle handle, int key, int durationMs);

void LivelibStartPlay(LivelibHandle handle, const PlayRequest* request);
void LivelibSetPlayOn(LivelibHandle handle, bool on);
int LivelibPlayTimer(LivelibHandle handle, bool queryOnly);
PlayRequest* LivelibGetPlayInfo(LivelibHandle handle);
// Station lists: the station CSV of the phonebook files, or the profiles XML when xml
// is true. The records stay the engine's until the next import (copy what is kept);
// count receives their number. lockedDefault: the "Locked" value of a row without one.
// Any thread, one import at a time.
StationProfile** LivelibImportStations(const char* bytes, int length, bool xml, int lockedDefault,
                                       int* count);
// The station CSV of the stations, with their icon and hidden columns, into out
// (capacity bytes, NUL-terminated when it fits). Returns the length of the whole text
// without its NUL, so a caller whose buffer was short can size one and call again.
int LivelibExportStations(StationProfile* const* stations, int count, char* out, int capacity);
// Runs the renderer once over the job (its mode is taken as a probe): fills each
// item's length, rate, channels, regions and level values from its file, and the
// job's totals and file status. Needs no engine; any thread.
void LivelibProbeRenderJob(RenderJob* job);

// Editor: one render of a job into an output stream, and writing regions back into
// files. A render object is the caller's alone; needs no engine; any one thread.
// Open gives null when nothing can be rendered; Header (the stream's head, or null
// for a bare stream) comes once before the first Next and names the output's file
// extension (".wav", ".mp2"...: 4 characters and a NUL; extension may be null);
// Next gives each block's bytes until null; Status gives the job with its totals
// and progress.
struct Renderer;
Renderer* LivelibRenderOpen(RenderJob* job);
const uint8_t* LivelibRenderHeader(Renderer* render, int32_t* size, char extension[5], bool withLevelChunk);
const uint8_t* LivelibRenderNext(Renderer* render, int32_t* size);
const RenderJob* LivelibRenderStatus(Renderer* render);
void LivelibRenderClose(Renderer* render);
// Writes the items' regions into their files; the number of files not written.
int LivelibRewriteParts(const PlaylistItem* items, int count);

// Import: MPEG audio files (and WAV/BWF files holding MPEG audio) decoded frame by
// frame into interleaved 32-bit samples, audio in the top 16 bits. Each reader has
// its own decoder, so it may run while a call receives MPEG audio. Needs no engine;
// a reader is the caller's alone, one thread at a time.
// Open gives null when the file cannot be opened; otherwise channels is 0 when it
// holds no MPEG audio, and isPcm is set for a WAV/BWF file the WAV reader plays.
struct MpegFileReader;
MpegFileReader* LivelibMpegFileOpen(const char* path, int32_t* channels, int32_t* sampleRate, bool* isPcm);
// Frames of the next block (samples: frames x channels); 0 at the end or at a
// broken frame, and on every call after that.
int32_t LivelibMpegFileNext(MpegFileReader* reader, const int32_t** samples);
int32_t LivelibMpegFileProgress(const MpegFileReader* reader);   // percent of the file read
void LivelibMpegFileClose(MpegFileReader* reader);
