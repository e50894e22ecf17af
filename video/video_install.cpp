#include "video_install.h"

#include "binding/clivelib.h"
#include "h264_rtp_sender.h"
#include "x264_encoder.h"

// MP4 recording path
#include "video/mp4/mp4_recording.h"
// Replay of a recording's companion
#include "video/mp4/mp4_file.h"
#include "video/replay/video_replay_install.h"
// The video a call receives
#include "video/decoder/call_video.h"

namespace {

// Replay paces on sample durations; a sample of several units (other writers'
// files) is paced once, on its last unit.
class Mp4TrackReader : public VideoTrackReader {
public:
    bool Open(const QString& path) override { return file_.Open(path); }
    bool StartReading() override { return file_.StartReading(); }
    std::vector<uint8_t> ReadSample() override { return file_.ReadSample(); }
    int64_t SampleDuration() override { return file_.LastUnitEndsSample() ? file_.SampleDuration() : 0; }
    std::vector<uint8_t> Sps() override { return file_.Sps(); }
    std::vector<uint8_t> Pps() override { return file_.Pps(); }
    void Close() override { file_.Close(); }

private:
    Mp4File file_;
};

}   // namespace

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
