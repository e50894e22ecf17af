#pragma once
// The video a protocol-40 call receives: fills CLiveLib::videoReceive so that,
// while the call's sockets are open on a station with video, a VideoDecoder
// receives H.264 over RTP on the local audio port + 2 (on the binding's IPv4
// bind address, every address when none is chosen) and decodes it into the
// preview the main window shows (CLiveLib::ShowVideoReceive).
//
// Threads: GUI thread (install, the hooks, the preview hand-over); the decoder's
// receive worker and decode thread run inside the VideoDecoder.

class CLiveLib;
class DecoderPreviewIF;
class VideoDecoder;

void InstallCallVideo(CLiveLib& live);
// The window's preview (none before the window goes); kept for the next call.
void SetCallVideoPreview(CLiveLib& live, DecoderPreviewIF* preview);
// The running call's decoder, for inspection (none between calls).
VideoDecoder* CallVideoDecoder(CLiveLib& live);
// Ends the receiver and forgets the binding (before the binding goes away).
void UninstallCallVideo(CLiveLib& live);
