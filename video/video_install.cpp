#include "video_install.h"

#include "clivelib.h"
#include "h264_rtp_sender.h"
#include "x264_encoder.h"

void InstallVideoServices(CLiveLib& live) {
    VideoOutputFunction output = &SendVideoCallback;
    live.videoOutput = reinterpret_cast<void*>(output);
}
