#include "video_install.h"

#include "binding/clivelib.h"
#include "h264_rtp_sender.h"
#include "x264_encoder.h"

// MP4 recording path
#include "video/mp4/mp4_recording.h"
// Replay of a recording's companion
#include "video/replay/mp4_track_reader.h"
#include "video/replay/video_replay_install.h"
// The video a call receives
#include "video/decoder/call_video.h"

void InstallVideoServices(CLiveLib& live) {
    VideoOutputFunction output = &SendVideoCallback;
    live.videoOutput = reinterpret_cast<void*>(output);

    // MP4 recording path: every recorder of the sent audio gets its video
    // companion, and each encoded picture is appended to it while recording.
    InstallMp4Recording(live.media);
    SetVideoRecordFunction(&RecordVideoPicture);

    InstallVideoReplay(live, [] { return std::unique_ptr<VideoTrackReader>(new Mp4TrackReader); });

    // The far end's pictures during a protocol-40 call with video.
    InstallCallVideo(live);
}
