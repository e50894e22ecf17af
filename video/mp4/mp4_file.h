#pragma once
// Mp4File: the program's own writer, reader and muxer of MP4 files (ISO/IEC
// 14496-12 and -15, big-endian boxes). One object serves one file at a time.
// mp4_reader.h lists the reading side, mp4_recording.h the companion of a
// recording.
//
// Threads: an Mp4File is used by one thread at a time and has no lock. The
// recording companion (mp4_recording.h) puts a lock around it, because pictures
// arrive on the encoder thread while start and finish run on the recorder's.

#include <QDateTime>
#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t Mp4FourCC(const char (&s)[5]) {
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
           (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}
std::string Mp4FourCCText(uint32_t type);

// The metadata item type: 0xA9 followed by "too".
constexpr uint32_t kMp4ToolItem = 0xA9746F6Fu;

struct Mp4DataRange {
    int64_t offset = 0;   // file offset of the payload
    uint64_t size = 0;
};

struct Mp4Track {
    uint32_t rate = 0;   // frame rate x 1000 for video, output sample rate for sound

    // track header
    uint32_t flags = 7;   // enabled, in movie, in preview
    uint64_t creation = 0, modification = 0;
    uint32_t trackId = 0;
    uint32_t reserved1 = 0;
    uint64_t duration = 0;   // movie timescale
    uint32_t reserved2[2] = {0, 0};
    int16_t layer = 0;
    int16_t alternateGroup = 0;
    uint16_t volume = 0;
    uint16_t reserved3 = 0;
    uint32_t matrix[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    uint32_t width = 0, height = 0;   // 16.16

    // media header
    uint64_t mediaCreation = 0, mediaModification = 0;
    uint32_t timescale = 0;
    uint64_t mediaDuration = 0;
    uint16_t language = 0;
    uint16_t mediaPreDefined = 0;

    // handler
    uint32_t handlerPreDefined = 0;
    uint32_t handlerType = 0;
    uint32_t handlerReserved[3] = {0, 0, 0};
    std::string handlerName;

    // video media header
    uint16_t graphicsMode = 0;
    uint16_t opcolor[3] = {0, 0, 0};

    // sample description
    uint32_t stsdVersionFlags = 0;
    uint8_t entryReserved[6] = {0, 0, 0, 0, 0, 0};
    uint16_t dataReferenceIndex = 1;

    // visual entry
    uint32_t visualReserved[4] = {0, 0, 0, 0};
    uint16_t visualWidth = 0, visualHeight = 0;
    uint32_t horizontalResolution = 0x00480000, verticalResolution = 0x00480000;   // 72 dpi
    uint32_t visualReserved2 = 0;
    uint16_t frameCount = 1;
    uint8_t compressorName[32] = {'A', 'V', 'C', ' ', 'C', 'o', 'd', 'i', 'n', 'g'};
    uint16_t depth = 0x0018;
    int16_t visualPreDefined = -1;

    // AVC configuration
    uint8_t configurationVersion = 1;
    uint8_t profile = 0, profileCompatibility = 0, level = 0;
    uint8_t nalLengthSizeMinusOne = 3;

    // sound entry
    uint32_t soundReserved[2] = {0, 0};
    uint16_t channelCount = 0, sampleSize = 0;
    uint32_t soundPreDefined = 0;
    uint32_t sampleRate = 0;   // 16.16

    // stream figures; for PCM the two rates hold frames and bytes per packet
    uint32_t bufferSize = 0, maxBitrate = 0, avgBitrate = 0;
    uint8_t audioSpecificConfig[2] = {0x13, 0x08};

    // table counts
    uint32_t sttsCount = 0, fixedSampleSize = 0, sampleCount = 0, stscCount = 0, offsetCount = 0,
             syncCount = 0, editCount = 0;

    int16_t balance = 0;

    // lists
    std::vector<std::vector<uint8_t>> sps, pps;
    std::vector<uint32_t> sttsCounts, sttsDeltas;
    std::vector<uint32_t> sampleSizes;
    std::vector<uint32_t> stscFirstChunk, stscSamplesPerChunk, stscDescription;
    std::vector<uint64_t> chunkOffsets;
    std::vector<uint32_t> syncSamples;
    std::vector<uint64_t> editDurations;
    std::vector<int64_t> editMediaTimes;
    std::vector<int16_t> editRateInteger, editRateFraction;
};

struct Mp4Movie {
    uint32_t majorBrand = Mp4FourCC("mp41");
    uint32_t minorVersion = 0;
    std::vector<uint32_t> compatibleBrands;
    std::vector<Mp4DataRange> ranges;
    uint64_t creation = 0, modification = 0;
    uint32_t timescale = 0;
    uint64_t duration = 0;
    uint32_t rate = 0x00010000;
    uint16_t volume = 0x0100;
    uint16_t reserved1 = 0;
    uint32_t reserved2[2] = {0, 0};
    uint32_t matrix[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    uint32_t preDefined[6] = {0, 0, 0, 0, 0, 0};
    uint32_t nextTrackId = 1;
    std::map<int, Mp4Track> tracks;
    uint32_t currentTrackId = 0;
    uint32_t metaPreDefined = 0;
    uint32_t metaHandlerType = Mp4FourCC("mdir");
    uint32_t metaReserved[3] = {0, 0, 0};
    std::string metaName;
    uint8_t videoTrackId = 0, soundTrackId = 0;
    int64_t moovOffset = -1;   // where the parsed "moov" began

    void Reset() { *this = Mp4Movie(); }
};

// Split ends a chunk without a key picture after it: a recording's chunks do not
// run across the fragments it is written in.
enum class Mp4Chunk { Reset, Start, Count, Close, Split };

class Mp4File {
public:
    Mp4File();
    ~Mp4File();
    Mp4File(const Mp4File&) = delete;
    Mp4File& operator=(const Mp4File&) = delete;

    void Reset();
    // nullptr when the current id names no track.
    Mp4Track* CurrentTrack();
    Mp4Track* VideoTrack();
    Mp4Track* SoundTrack();
    static uint32_t ToMp4Time(const QDateTime& when);
    bool SetTrackTimes();

    // ---- sample tables of the current track ----
    void ChunkEvent(Mp4Chunk event);
    // Delta 0 is the nominal duration: timescale x 1000 / frame rate for video,
    // 1024 for sound.
    void AddSampleTimes(uint32_t delta, uint32_t count);
    void AddSampleSize(uint32_t size);
    void AddChunkOffset(uint64_t position);
    void UpdateDurations();

    // ---- box writer ----
    // One box with its children, assembled in memory. For the per-track boxes id
    // names the track (it becomes current).
    std::vector<uint8_t> BuildBox(uint32_t type, uint32_t id = 0);
    // The header of a media data box with this payload at the box start: 8 bytes,
    // or 16 (size 1, type, 64-bit size) when the payload is 2^32 or more.
    static std::vector<uint8_t> BoxHeader(uint32_t type, uint64_t payload);

    // ---- recording (mp4_recording.h drives these) ----
    void OpenForRecording(const QString& path);
    void SetVideoFormat(uint16_t width, uint16_t height, uint32_t frameRate, uint32_t timescale);
    void SetAudioFormat(int16_t channels, int16_t sampleBits, uint32_t sampleRate);
    bool StartRecording();
    // One EncodedVideoFrame: NAL units behind 4-byte big-endian lengths.
    void AppendVideo(const uint8_t* frame, int length, int64_t timeUs);
    bool AwaitingKeyFrame() const { return recording && awaitingFirstIdr; }
    int VideoDelay() const { return videoDelay; }
    bool FinishRecording();
    int WriteVideoSample(const uint8_t* nal, uint32_t length);
    void AddSps(const uint8_t* data, uint16_t length);
    void AddPps(const uint8_t* data, uint16_t length);
    int64_t WriteMoov();

    // ---- reading (mp4_reader.h) ----
    bool Open(const QString& path);
    bool StartReading();
    std::vector<uint8_t> ReadSample();
    bool LastUnitEndsSample() const { return unitEndsSample_; }
    int64_t SampleDuration() const;
    // Positions the reading at the key picture at or before ticks (90 kHz) on the
    // video track, through the sync-sample table, without reading the samples
    // before it; gives that picture's start in 90 kHz ticks, or -1.
    int64_t SeekToKeyBefore(int64_t ticks);
    // Sample bytes read since the file was opened.
    uint64_t BytesRead() const { return bytesRead_; }
    std::vector<uint8_t> Sps();
    std::vector<uint8_t> Pps();
    int64_t OffsetOfTime(uint32_t ms);
    // Index (from 0) of the sample that contains this time on the current track.
    uint32_t SampleOfTime(uint32_t ms);
    void Close();
    QString ErrorText() const { return error_; }

    // ---- muxing and trimming (mp4_mux.cpp) ----
    bool Mux(const QString& output, const QString& video, const QString& audio);
    bool Trim(QString& video, int64_t startMs, int64_t endMs);
    bool MuxFromMp4(const QString& output, const QString& video, const QString& audio);

    // Milliseconds since local midnight; a test sets its own clock.
    std::function<int64_t()> clockMsOfDay;

    // ---- the records ----
    bool ok = true;
    Mp4Movie movie;
    uint32_t frameRate = 0;
    uint32_t videoTimescale = 90000;
    uint16_t width = 0, height = 0;
    uint8_t audioObjectType = 0;
    uint32_t soundRate = 0;
    int16_t soundChannels = 0;
    int16_t soundSampleBits = 16;
    uint32_t soundOutputRate = 0;
    int64_t trimStart = -1, trimEnd = -1;
    bool chunkStartPending = true;
    bool recording = false;
    bool awaitingFirstIdr = true;
    int32_t videoDelay = 0;
    int64_t bytesLeft = 0;
    uint32_t samplesRead = 0;
    uint32_t samplesInChunk = 0;
    uint32_t chunkNumber = 0;
    // A recording's sample durations come from the pictures' capture times: each
    // picture lasts the running duration while its media time stays within a
    // quarter picture of its capture time, and is set to meet it otherwise, so the
    // video keeps in step with the sound however far the camera's rate is off.
    struct CaptureTimes {
        bool started = false;
        int64_t firstUs = 0;   // capture time of the first picture written
        int64_t lastUs = 0;   // the latest capture time, continued across midnight
        int64_t dayOffsetUs = 0;   // whole days added since the first picture
        uint64_t mediaTicks = 0;   // media time at the start of the latest picture
        uint64_t lastTicks = 0;   // capture time of the latest picture, from the first
        uint32_t pending = 0;   // samples of the latest picture, without a duration yet
        uint32_t run = 0;   // ticks per picture while in step (0: not known yet)
        uint64_t pictures = 0;   // pictures given their duration
        uint64_t stepPictures = 0;   // pictures and media time at the last correction
        uint64_t stepTicks = 0;
    } capture;

private:
    friend struct Mp4Parser;
    void ClearMovie();
    void TakeCaptureTime(int64_t captureUs, uint32_t samples);
    void GiveDuration(uint64_t ticks);
    uint32_t NominalTicks();
    int64_t NowMsOfDay() const;
    bool Fail(const QString& why);
    bool WriteAll(const void* data, int64_t length);
    int64_t WriteMediaData(uint32_t kind);
    bool AddSourceTracks();
    int64_t AddAdtsAudio();
    int64_t AddWavAudio();
    void SetSoundEntry();
    bool WriteWholeFile();
    std::vector<uint8_t> BuildInitMoov();
    std::vector<uint8_t> BuildFragment(uint32_t first, uint32_t end, size_t headerBytes);
    void WriteFragment();
    bool LocateSamples();
    uint32_t SampleSize(uint32_t index);
    uint64_t SampleOffset(uint32_t index);
    void AdvanceCursor();
    void SkipEmptyChunks();

    QFile file_;
    QFile videoSource_;
    QFile audioSource_;
    QString error_;
    bool badInput_ = false;   // a broken sound source: the file is finished, the mux fails
    bool captureTimed_ = false;   // samples being written take their durations from capture times
    std::vector<uint8_t> sps_, pps_;   // set aside across a trim
    uint64_t trimLeadIn_ = 0;   // media ticks between the IDR and the start time

    // A recording is written as fragments (an index without samples, then an index
    // and the data of every few seconds), so a file cut off by a crash reads up to
    // its last fragment; the finish adds the whole index and turns the fragments
    // into one media data box in place. Samples wait in fragData_ until their
    // fragment is written; their chunk offsets meanwhile count from its start.
    bool fragmented_ = false;
    std::vector<uint8_t> fragData_;
    uint32_t fragFirstSample_ = 0;
    size_t fragFirstChunk_ = 0;
    uint32_t fragSequence_ = 0;
    uint64_t fragTicks_ = 0;   // capture time of the last fragment written
    bool chunkSplitPending_ = false;
    uint32_t samplesBeforeChunk_ = 0;   // samples since the last key picture, in chunks already closed
    std::vector<uint8_t> init_;   // the first index as written
    int64_t initAt_ = -1;
    int64_t fragmentsAt_ = -1;   // the reserved box that becomes the media data header

    // Reading: where each video sample lies, from the sample tables: the first
    // sample of each chunk (beside the track's chunk offsets), and a cursor that
    // follows the reading sample by sample.
    std::vector<uint32_t> chunkFirstSample_;
    uint32_t sampleTotal_ = 0;
    uint32_t cursorSample_ = 0;
    size_t cursorChunk_ = 0;
    uint64_t cursorOffset_ = 0;
    uint64_t bytesRead_ = 0;
    // The stts entry of the sample read last, and the samples before that entry.
    mutable size_t sttsEntry_ = 0;
    mutable uint64_t sttsBefore_ = 0;
    std::vector<uint8_t> current_;   // the sample being split into units
    size_t currentAt_ = 0;
    bool unitEndsSample_ = true;
};

// A recording's video joined with other audio (the editor's render of a selection,
// the upload dialog's video file): the video cut to startMs..endMs (-1 leaves that
// end uncut) and muxed with the audio into output. False, with the reason logged
// and no output left behind, when it fails. Runs on the caller's thread.
bool MuxRecordingVideo(const QString& output, const QString& video, const QString& audio, int64_t startMs,
                       int64_t endMs);
