#include "video_install.h"

#include "clivelib.h"
#include "h264_rtp_sender.h"
#include "x264_encoder.h"

// MP4 recording path
#include "mp4_recording.h"

void InstallVideoServices(CLiveLib& live) {
    VideoOutputFunction output = &SendVideoCallback;
    live.videoOutput = reinterpret_cast<void*>(output);

    // MP4 recording path: every recorder of the sent audio gets its video
    // companion, and each encoded picture is appended to it while recording.
    InstallMp4Recording(live.media);
    SetVideoRecordFunction(&RecordVideoPicture);
}
