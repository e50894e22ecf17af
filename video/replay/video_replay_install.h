#pragma once
// Connects replay beside audio to the binding: fills CLiveLib::videoPlay so that
// playing an item with an ".mp4" companion replays its pictures. The replay
// decoder is made when a companion opens (port -1, the output target from
// "Video/OutputDriver"@"Video/Output", decode latency 0 -> 231 ms) and destroyed
// when replay closes; CLiveLib::ShowVideoPlay (true/false) tells the main window
// to show or hide a preview, which it hands over with SetVideoReplayPreview.
//
// Threads: GUI thread, before playback starts; the hooks run where the binding
// calls them (GUI thread).

#include "video_track_reader.h"

class CLiveLib;
class DecoderPreviewIF;
class PlayVideo;
class VideoDecoder;

void InstallVideoReplay(CLiveLib& live, VideoTrackReaderFactory readerFactory);
// The preview the main window shows (none on hide); kept for later decoders.
void SetVideoReplayPreview(CLiveLib& live, DecoderPreviewIF* preview);
// For inspection: the replay thread and the current decoder (none while closed).
PlayVideo* VideoReplayPlayer(CLiveLib& live);
VideoDecoder* VideoReplayDecoder(CLiveLib& live);
// Ends replay and frees it (before the binding goes away).
void UninstallVideoReplay(CLiveLib& live);
