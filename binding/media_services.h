#pragma once

// What the binding needs of the recording writer and the playlist file, which
// live in a later subsystem: that subsystem fills the factory table of a
// CLiveLib (InstallMediaServices) and the binding calls only through it.
//
// Threads: the table is set and called on the GUI thread; a recorder's own
// header says which thread calls what.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "record_sink.h"

struct RecorderFormat {
    int channels;
    int sampleRate;
    int bits;   // 16, 24 or 32
    int videoWidth;   // low 16 bits used
    int videoHeight;   // low 16 bits used
    int videoFrameRate;   // frames per 1000 s; 0 = no video
};

class RecorderControl : public RecordSink {
public:
    virtual bool FolderError() const = 0;
    virtual QString FileName() const = 0;
    virtual int FileNumber() const = 0;
    // False when the file could not be created or its header not written.
    virtual bool Start(const RecorderFormat& format) = 0;
    virtual void Flush() = 0;   // record timer thread
    virtual int Stop() = 0;   // 1 = kept, 0 = discarded
    virtual bool LimitReached() const = 0;   // the file reached its size limit
    // A write failed (a full disk): the recording ended there, the file holds the
    // audio written before and its header says so.
    virtual bool WriteFailed() const = 0;
};

struct PlaylistEntry {
    QString path;
    QString displayName;
    int totalSamples = 0;
    int start = 0;
    int end = 0;
};

// An audio file read frame by frame for an import (the engine's MPEG reader
// behind it). GUI thread.
class DecodedAudio {
public:
    virtual ~DecodedAudio() = default;
    int channels = 0;   // 0: no MPEG audio found
    int sampleRate = 0;
    bool isPcm = false;   // a WAV or BWF file holding PCM
    // The next block: interleaved 32-bit samples, audio in the top bits; 0 frames
    // at the end or at a broken frame.
    virtual int Next(const int32_t** samples) = 0;
    virtual int Progress() const = 0;   // percent of the file read
};

struct MediaServices {
    // number < 0: automatic numbering.
    std::function<std::unique_ptr<RecorderControl>(const QString& folder, const QString& baseName, int number,
                                                   const QString& pattern)>
        createRecorder;
    // Item count (0 = no playlist); entries filled.
    std::function<int(const QString& path, bool allowMissing, std::vector<PlaylistEntry>& entries)>
        readPlaylist;
    std::function<void(const QString& path, const std::vector<PlaylistEntry>& entries)> writePlaylist;
    std::function<std::unique_ptr<DecodedAudio>(const QString& path)> openDecoder;
};
