#pragma once
// The MP4 reader as replay's VideoTrackReader. Replay paces on sample durations;
// a sample of several units (other writers' files) is paced once, on its last
// unit. Seeks go through the file's sync-sample table.
//
// Threads: as VideoTrackReader (under PlayVideo's lock).

#include "video/mp4/mp4_reader.h"
#include "video_track_reader.h"

class Mp4TrackReader : public VideoTrackReader {
public:
    bool Open(const QString& path) override { return file_.Open(path); }
    bool StartReading() override { return file_.StartReading(); }
    std::vector<uint8_t> ReadSample() override { return file_.ReadSample(); }
    int64_t SampleDuration() override { return file_.LastUnitEndsSample() ? file_.SampleDuration() : 0; }
    std::vector<uint8_t> Sps() override { return file_.Sps(); }
    std::vector<uint8_t> Pps() override { return file_.Pps(); }
    void Close() override { file_.Close(); }
    int64_t SeekToKey(int64_t ticks) override { return file_.SeekToKeyBefore(ticks); }
    // Sample bytes read since the file was opened.
    uint64_t BytesRead() const { return file_.BytesRead(); }

private:
    Mp4File file_;
};
