#pragma once
// What replay needs of an MP4 reader: the H.264 track of a companion file, read
// sample by sample (each sample one NAL unit without prefix), with durations in
// 90 kHz ticks and the stored parameter sets. The MP4 reader implements it.
//
// Threads: used under PlayVideo's lock only, from one thread at a time.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class VideoTrackReader {
public:
    virtual ~VideoTrackReader() = default;
    virtual bool Open(const QString& path) = 0;
    // Rewinds to the first sample; false without a video track or media data.
    virtual bool StartReading() = 0;
    // The next sample; empty at the end.
    virtual std::vector<uint8_t> ReadSample() = 0;
    // Duration of the sample read last, in 90 kHz ticks.
    virtual int64_t SampleDuration() = 0;
    virtual std::vector<uint8_t> Sps() = 0;
    virtual std::vector<uint8_t> Pps() = 0;
    virtual void Close() = 0;
    // Positions at the key picture at or before ticks (90 kHz) without reading the
    // samples before it and gives its stamp; -1 when the reader cannot (replay
    // then reads from the first sample).
    virtual int64_t SeekToKey(int64_t ticks) {
        (void)ticks;
        return -1;
    }
};

using VideoTrackReaderFactory = std::function<std::unique_ptr<VideoTrackReader>()>;
