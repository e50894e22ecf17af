// Records, sample-table bookkeeping, the box writer and the recording path of
// Mp4File.

#include "mp4_file.h"

#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint64_t k4G = uint64_t(1) << 32;

// Boxes are assembled in memory: containers get a size placeholder that End
// patches once their children are in.
struct ByteWriter {
    std::vector<uint8_t> b;
    void U8(uint32_t v) { b.push_back(uint8_t(v)); }
    // Multi-byte values go out high byte first, as MP4 wants them. U8 keeps only the low byte, so
    // the shifts need no mask: 0x1234 becomes 0x12, 0x34.
    void U16(uint32_t v) {
        U8(v >> 8);
        U8(v);
    }
    void U32(uint32_t v) {
        U16(v >> 16);
        U16(v);
    }
    void U64(uint64_t v) {
        U32(uint32_t(v >> 32));
        U32(uint32_t(v));
    }
    void Bytes(const void* p, size_t n) {
        const uint8_t* s = static_cast<const uint8_t*>(p);
        b.insert(b.end(), s, s + n);
    }
    void Append(const std::vector<uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); }
    // Returns an offset into b instead of a pointer, because b may move as children are appended.
    // Boxes nest by holding several offsets and ending the inner ones first.
    size_t Begin(uint32_t type) {
        size_t at = b.size();
        U32(0);
        U32(type);
        return at;
    }
    void End(size_t at) {
        // The size counts from the placeholder itself, so it includes the 8 header bytes: a box
        // with nothing between Begin and End gets size 8. End may run again on the same offset
        // after more bytes were added; BuildInitMoov relies on this.
        const uint32_t size = uint32_t(b.size() - at);
        b[at] = uint8_t(size >> 24);
        b[at + 1] = uint8_t(size >> 16);
        b[at + 2] = uint8_t(size >> 8);
        b[at + 3] = uint8_t(size);
    }
    void VersionFlags(uint32_t version, uint32_t flags) { U32((version << 24) | (flags & 0xFFFFFF)); }
    // A 32-bit field in version 0, 64-bit in version 1.
    void Time(bool v1, uint64_t v) {
        // Version 0 keeps only the low 32 bits. The caller therefore picks v1 from the size of the
        // value and passes the same choice to VersionFlags, which tells a reader how wide the
        // fields are.
        if (v1) U64(v);
        else U32(uint32_t(v));
    }
    // The four-byte length form of an MPEG-4 descriptor (14496-1 8.3.3).
    void Descriptor(uint8_t tag, uint32_t length) {
        // The three 0x80 bytes are length digits of zero with the "more follows" bit set, so the
        // real length sits in the last byte alone and must stay below 128.
        U8(tag);
        U8(0x80);
        U8(0x80);
        U8(0x80);
        U8(length);
    }
};

}   // namespace

std::string Mp4FourCCText(uint32_t type) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char(uint8_t(type >> (24 - 8 * i)));
    return s;
}

Mp4File::Mp4File() { Reset(); }

Mp4File::~Mp4File() {
    file_.close();
    videoSource_.close();
    audioSource_.close();
}

void Mp4File::Reset() {
    // Back to the state of a new object, including the error state. The file itself and
    // clockMsOfDay are left alone: OpenForRecording closes the file separately, and a clock set
    // before it stays in force. The -1 positions mean "not written yet" and are tested by
    // WriteFragment and WriteMoov.
    ok = true;
    chunkStartPending = true;
    recording = false;
    awaitingFirstIdr = true;
    movie.Reset();
    capture = CaptureTimes();
    captureTimed_ = false;
    videoDelay = 0;
    frameRate = 0;
    width = height = 0;
    audioObjectType = 0;
    soundRate = 0;
    soundChannels = 0;
    soundOutputRate = 0;
    bytesLeft = 0;
    samplesRead = 0;
    samplesInChunk = 0;
    chunkNumber = 0;
    soundSampleBits = 16;
    videoTimescale = 90000;
    trimStart = trimEnd = -1;
    error_.clear();
    chunkFirstSample_.clear();
    sampleTotal_ = 0;
    bytesRead_ = 0;
    sttsEntry_ = 0;
    sttsBefore_ = 0;
    cursorSample_ = 0;
    cursorChunk_ = 0;
    cursorOffset_ = 0;
    current_.clear();
    currentAt_ = 0;
    unitEndsSample_ = true;
    trimLeadIn_ = 0;
    fragmented_ = false;
    fragData_.clear();
    fragFirstSample_ = 0;
    fragFirstChunk_ = 0;
    fragSequence_ = 0;
    fragTicks_ = 0;
    chunkSplitPending_ = false;
    samplesBeforeChunk_ = 0;
    init_.clear();
    initAt_ = -1;
    fragmentsAt_ = -1;
}

Mp4Track* Mp4File::CurrentTrack() {
    auto it = movie.tracks.find(int(movie.currentTrackId));
    return it == movie.tracks.end() ? nullptr : &it->second;
}

Mp4Track* Mp4File::VideoTrack() {
    if (!movie.videoTrackId) return nullptr;
    auto it = movie.tracks.find(movie.videoTrackId);
    return it == movie.tracks.end() ? nullptr : &it->second;
}

Mp4Track* Mp4File::SoundTrack() {
    if (!movie.soundTrackId) return nullptr;
    auto it = movie.tracks.find(movie.soundTrackId);
    return it == movie.tracks.end() ? nullptr : &it->second;
}

uint32_t Mp4File::ToMp4Time(const QDateTime& when) {
    // MP4 times count seconds from the start of 1904 in UTC. The start of 1970 is 24107 days later
    // and gives 24107 * 86400 = 2082844800.
    static const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    return uint32_t(uint64_t(epoch.secsTo(when.toUTC())));
}

bool Mp4File::SetTrackTimes() {
    const uint32_t now = ToMp4Time(QDateTime::currentDateTimeUtc());
    movie.creation = movie.modification = now;
    // The movie runs on the video timescale, so the video track's duration needs no conversion in
    // UpdateDurations.
    movie.timescale = videoTimescale;
    Mp4Track* t = VideoTrack();
    if (!t) return false;
    movie.currentTrackId = movie.videoTrackId;
    t->rate = frameRate;
    t->creation = t->modification = now;
    // The track header holds sizes as 16.16 fixed point: a width of 640 is stored as 0x02800000.
    // The visual fields below take the plain number.
    t->width = uint32_t(width) << 16;
    t->height = uint32_t(height) << 16;
    t->visualWidth = width;
    t->visualHeight = height;
    t->mediaCreation = t->mediaModification = now;
    t->timescale = videoTimescale;
    return true;
}

namespace {

void CloseChunk(Mp4Track& t, uint32_t& chunkNumber, uint32_t n) {
    // No samples counted means no chunk was open, as at the first Start after a Reset, so
    // numbering begins again from 0 and no entry is made.
    if (n == 0) {
        chunkNumber = 0;
        return;
    }
    ++chunkNumber;
    // The table is run-length coded: an entry names the first chunk from which a samples-per-chunk
    // value holds. Chunks of 30, 30 and 25 samples give the entries (1, 30) and (3, 25); the
    // second chunk only raises chunkNumber.
    if (!t.stscSamplesPerChunk.empty() && t.stscSamplesPerChunk.back() == n) return;
    t.stscFirstChunk.push_back(chunkNumber);
    t.stscSamplesPerChunk.push_back(n);
    t.stscDescription.push_back(1);
    t.stscCount = uint32_t(t.stscFirstChunk.size());
}

}   // namespace

void Mp4File::ChunkEvent(Mp4Chunk event) {
    // Keeps the chunk and key picture tables in step with the samples. A chunk's offset is stored
    // when the chunk begins, but its sample count is known only when the next one begins or at
    // Close. Until then chunkOffsets is one chunk ahead of the samples-per-chunk table, and an
    // index built without Close would lack the last chunk.
    Mp4Track* t = CurrentTrack();
    switch (event) {
    case Mp4Chunk::Reset:
        chunkNumber = 0;
        samplesInChunk = 0;
        samplesBeforeChunk_ = 0;
        break;
    case Mp4Chunk::Start:
        if (!t) break;
        // Sample numbers start at 1, and the next key sample lies as many samples after the
        // previous one as were counted since. With 40 samples before a Split and 20 after it, the
        // first key sample 1 is followed by 1 + 40 + 20 = 61.
        t->syncSamples.push_back(
            t->syncSamples.empty() ? 1 : t->syncSamples.back() + samplesBeforeChunk_ + samplesInChunk);
        t->syncCount = uint32_t(t->syncSamples.size());
        CloseChunk(*t, chunkNumber, samplesInChunk);
        samplesInChunk = 0;
        samplesBeforeChunk_ = 0;
        break;
    case Mp4Chunk::Split:
        if (!t) break;
        CloseChunk(*t, chunkNumber, samplesInChunk);
        // A split chunk does not begin with a key picture, so its samples are carried over for the
        // distance that the next Start works out.
        samplesBeforeChunk_ += samplesInChunk;
        samplesInChunk = 0;
        break;
    case Mp4Chunk::Count: ++samplesInChunk; break;
    case Mp4Chunk::Close:
        if (t) CloseChunk(*t, chunkNumber, samplesInChunk);
        samplesInChunk = 0;
        break;
    }
}

void Mp4File::AddSampleTimes(uint32_t delta, uint32_t count) {
    Mp4Track* t = CurrentTrack();
    if (!t) return;
    // A nonzero delta is a measured duration, and equal neighbours share an entry: 3000, 3000,
    // 3003 become the counts 2, 1 with the deltas 3000, 3003.
    if (delta != 0) {
        t->mediaDuration += uint64_t(delta) * count;
        if (!t->sttsDeltas.empty() && t->sttsDeltas.back() == delta) {
            t->sttsCounts.back() += count;
        } else {
            t->sttsCounts.push_back(count);
            t->sttsDeltas.push_back(delta);
        }
    } else {
        // Delta 0 asks for the nominal duration: 1024 ticks for a track that is not video, or one
        // frame period for video. frameRate is in thousandths, so 90000 * 1000 / 25000 = 3600
        // ticks at 25 pictures a second. These samples are counted in the first entry, so a track
        // timed only this way keeps a table of one entry.
        uint32_t nominal = 1024;
        if (t->handlerType == Mp4FourCC("vide"))
            nominal = frameRate ? uint32_t(uint64_t(t->timescale) * 1000 / frameRate) : 0;
        t->mediaDuration += uint64_t(nominal) * count;
        if (!t->sttsCounts.empty()) {
            t->sttsCounts.front() += count;
        } else {
            t->sttsCounts.push_back(count);
            t->sttsDeltas.push_back(nominal);
        }
    }
    t->sttsCount = uint32_t(t->sttsCounts.size());
}

void Mp4File::AddSampleSize(uint32_t size) {
    Mp4Track* t = CurrentTrack();
    if (!t) return;
    t->sampleSizes.push_back(size);
    t->sampleCount = uint32_t(t->sampleSizes.size());
    // Zero tells the "stsz" box, and a reader, that sizes are listed one by one.
    t->fixedSampleSize = 0;
    if (t->handlerType == Mp4FourCC("soun")) {
        // Sound keeps its largest sample and figures in bits per sample. The average is a running
        // one in which the newest sample weighs half: 800 followed by a sample of 200 bytes gives
        // (800 + 1600) / 2 = 1200.
        t->bufferSize = std::max(t->bufferSize, size);
        t->maxBitrate = std::max(t->maxBitrate, 8 * size);
        t->avgBitrate = (t->avgBitrate + 8 * size) >> 1;
    }
}

void Mp4File::AddChunkOffset(uint64_t position) {
    Mp4Track* t = CurrentTrack();
    if (!t) return;
    // While recording in fragments the position counts from the start of fragData_; WriteFragment
    // turns it into a file position.
    t->chunkOffsets.push_back(position);
    t->offsetCount = uint32_t(t->chunkOffsets.size());
}

void Mp4File::UpdateDurations() {
    Mp4Track* t = CurrentTrack();
    if (!t) return;
    // The media duration is in track ticks, while the track header and edit list use movie ticks.
    // A 48000 Hz track of 480000 ticks in a movie of 90000 gives 900000, ten seconds in both. The
    // movie lasts as long as its longest track, and one edit covers the whole track from media
    // time 0.
    t->duration = t->mediaDuration;
    if (t->timescale != movie.timescale && t->timescale != 0)
        t->duration = t->mediaDuration * movie.timescale / t->timescale;
    movie.duration = std::max(movie.duration, t->duration);
    if (t->editDurations.empty()) {
        t->editDurations.push_back(t->duration);
        t->editMediaTimes.push_back(0);
        t->editRateInteger.push_back(1);
        t->editRateFraction.push_back(0);
    } else {
        t->editDurations.front() = t->duration;
    }
    t->editCount = uint32_t(t->editDurations.size());
}

std::vector<uint8_t> Mp4File::BoxHeader(uint32_t type, uint64_t payload) {
    ByteWriter w;
    // The 32-bit size field must hold payload plus header. Past that it is set to 1 and a 64-bit
    // size follows the type, which makes the header 16 bytes instead of 8. Callers use the
    // returned length to place the header or the data behind it.
    if (payload + 8 >= k4G) {
        w.U32(1);
        w.U32(type);
        w.U64(payload + 16);
    } else {
        w.U32(uint32_t(payload + 8));
        w.U32(type);
    }
    return w.b;
}

std::vector<uint8_t> Mp4File::BuildBox(uint32_t type, uint32_t id) {
    // Builds one box with its children by calling itself for each child type. An unknown type, or
    // a track box whose id has no track, gives an empty vector, so appending it adds nothing.
    ByteWriter w;
    Mp4Track* t = nullptr;
    if (id != 0 && movie.tracks.count(int(id))) {
        // A side effect to keep in mind: the id becomes the current track and stays so after the
        // call. Code that goes on adding samples must set currentTrackId again, as
        // WriteVideoSample and GiveDuration do.
        movie.currentTrackId = id;
        t = CurrentTrack();
    }
    auto child = [&](uint32_t childType) { w.Append(BuildBox(childType, id)); };
    const bool video = t && t->handlerType == Mp4FourCC("vide");

    switch (type) {
    case Mp4FourCC("ftyp"): {
        size_t at = w.Begin(type);
        w.U32(movie.majorBrand);
        w.U32(movie.minorVersion);
        for (uint32_t b : movie.compatibleBrands) w.U32(b);
        w.End(at);
        break;
    }
    case Mp4FourCC("wide"): w.End(w.Begin(type)); break;
    case Mp4FourCC("moov"): {
        size_t at = w.Begin(type);
        w.Append(BuildBox(Mp4FourCC("mvhd")));
        w.Append(BuildBox(Mp4FourCC("iods")));
        if (VideoTrack()) w.Append(BuildBox(Mp4FourCC("trak"), movie.videoTrackId));
        if (SoundTrack()) w.Append(BuildBox(Mp4FourCC("trak"), movie.soundTrackId));
        w.Append(BuildBox(Mp4FourCC("udta")));
        w.End(at);
        break;
    }
    case Mp4FourCC("mvhd"): {
        // Version 1 makes all time fields of the box 64 bits wide. At 90000 ticks a second the
        // limit of 2^32 is reached after about 47722 seconds, a little over 13 hours.
        const bool v1 = movie.duration >= k4G;
        size_t at = w.Begin(type);
        w.VersionFlags(v1, 0);
        w.Time(v1, movie.creation);
        w.Time(v1, movie.modification);
        w.U32(movie.timescale);
        w.Time(v1, movie.duration);
        w.U32(movie.rate);
        w.U16(movie.volume);
        w.U16(movie.reserved1);
        for (uint32_t v : movie.reserved2) w.U32(v);
        for (uint32_t v : movie.matrix) w.U32(v);
        for (uint32_t v : movie.preDefined) w.U32(v);
        w.U32(movie.nextTrackId);
        w.End(at);
        break;
    }
    case Mp4FourCC("iods"): {
        size_t at = w.Begin(type);
        w.U32(0);
        // The length 7 covers the 16-bit value and the five single bytes after it, and has to
        // change along with them.
        w.Descriptor(0x10, 7);
        w.U16(0x004F);
        w.U8(0xFF);
        w.U8(0xFF);
        w.U8(SoundTrack() ? 0x0F : 0xFF);
        w.U8(VideoTrack() ? 0x0F : 0xFF);
        w.U8(0xFF);
        w.End(at);
        break;
    }
    case Mp4FourCC("trak"): {
        if (!t) break;
        size_t at = w.Begin(type);
        child(Mp4FourCC("tkhd"));
        child(Mp4FourCC("mdia"));
        child(Mp4FourCC("edts"));
        w.End(at);
        break;
    }
    case Mp4FourCC("tkhd"): {
        if (!t) break;
        const bool v1 = t->duration >= k4G;
        size_t at = w.Begin(type);
        // Flags 7 mark the track as enabled and used in both the movie and its preview; players
        // may skip a track without the enabled bit.
        w.VersionFlags(v1, 7);
        w.Time(v1, t->creation);
        w.Time(v1, t->modification);
        w.U32(t->trackId);
        w.U32(t->reserved1);
        w.Time(v1, t->duration);
        w.U32(t->reserved2[0]);
        w.U32(t->reserved2[1]);
        w.U16(uint16_t(t->layer));
        w.U16(uint16_t(t->alternateGroup));
        // The volume is 8.8 fixed point: 0x0100 is full volume for sound, and a video track has 0.
        w.U16(video ? 0 : 0x0100);
        w.U16(t->reserved3);
        for (uint32_t v : t->matrix) w.U32(v);
        w.U32(t->width);
        w.U32(t->height);
        w.End(at);
        break;
    }
    case Mp4FourCC("mdia"): {
        if (!t) break;
        size_t at = w.Begin(type);
        child(Mp4FourCC("mdhd"));
        child(Mp4FourCC("hdlr"));
        child(Mp4FourCC("minf"));
        w.End(at);
        break;
    }
    case Mp4FourCC("mdhd"): {
        if (!t) break;
        const bool v1 = t->mediaDuration >= k4G;
        size_t at = w.Begin(type);
        w.VersionFlags(v1, 0);
        w.Time(v1, t->mediaCreation);
        w.Time(v1, t->mediaModification);
        w.U32(t->timescale);
        w.Time(v1, t->mediaDuration);
        w.U16(t->language);
        w.U16(0);
        w.End(at);
        break;
    }
    case Mp4FourCC("hdlr"): {
        // id 0: the metadata handler inside "meta".
        size_t at = w.Begin(type);
        w.U32(0);
        if (t) {
            w.U32(t->handlerPreDefined);
            w.U32(t->handlerType);
            for (uint32_t v : t->handlerReserved) w.U32(v);
            w.Bytes(t->handlerName.data(), t->handlerName.size());
        } else {
            w.U32(movie.metaPreDefined);
            w.U32(movie.metaHandlerType);
            for (uint32_t v : movie.metaReserved) w.U32(v);
            w.Bytes(movie.metaName.data(), movie.metaName.size());
        }
        w.U8(0);
        w.End(at);
        break;
    }
    case Mp4FourCC("minf"): {
        if (!t) break;
        size_t at = w.Begin(type);
        child(video ? Mp4FourCC("vmhd") : Mp4FourCC("smhd"));
        child(Mp4FourCC("dinf"));
        child(Mp4FourCC("stbl"));
        w.End(at);
        break;
    }
    case Mp4FourCC("vmhd"): {
        size_t at = w.Begin(type);
        // The two 16-bit values together form the version and flags word, version 0 with flags 1,
        // which this box type requires.
        w.U16(0);
        w.U16(1);
        w.U16(t ? t->graphicsMode : 0);
        for (int i = 0; i < 3; ++i) w.U16(t ? t->opcolor[i] : 0);
        w.End(at);
        break;
    }
    case Mp4FourCC("smhd"): {
        size_t at = w.Begin(type);
        w.U32(0);
        w.U16(uint16_t(t ? t->balance : 0));
        w.U16(0);
        w.End(at);
        break;
    }
    case Mp4FourCC("dinf"): {
        size_t at = w.Begin(type);
        size_t dref = w.Begin(Mp4FourCC("dref"));
        w.U32(0);
        w.U32(1);
        size_t url = w.Begin(Mp4FourCC("url "));
        w.U32(1);   // the data is in this file
        w.End(url);
        w.End(dref);
        w.End(at);
        break;
    }
    case Mp4FourCC("stbl"): {
        if (!t) break;
        size_t at = w.Begin(type);
        child(Mp4FourCC("stsd"));
        child(Mp4FourCC("stts"));
        child(Mp4FourCC("stsz"));
        child(Mp4FourCC("stsc"));
        // Offsets grow from chunk to chunk, so testing the last one is enough to know whether all
        // of them fit 32 bits.
        child((!t->chunkOffsets.empty() && t->chunkOffsets.back() >= k4G) ? Mp4FourCC("co64")
                                                                          : Mp4FourCC("stco"));
        if (video) child(Mp4FourCC("stss"));
        w.End(at);
        break;
    }
    case Mp4FourCC("stsd"): {
        if (!t) break;
        size_t at = w.Begin(type);
        w.U32(0);
        w.U32(1);
        if (video) child(Mp4FourCC("avc1"));
        else child(audioObjectType ? Mp4FourCC("mp4a") : Mp4FourCC("lpcm"));
        w.End(at);
        break;
    }
    case Mp4FourCC("avc1"): {
        if (!t) break;
        size_t at = w.Begin(type);
        w.Bytes(t->entryReserved, 6);
        w.U16(t->dataReferenceIndex);
        for (uint32_t v : t->visualReserved) w.U32(v);
        w.U16(t->visualWidth);
        w.U16(t->visualHeight);
        w.U32(t->horizontalResolution);
        w.U32(t->verticalResolution);
        w.U32(t->visualReserved2);
        w.U16(t->frameCount);
        w.Bytes(t->compressorName, 32);
        w.U16(t->depth);
        w.U16(uint16_t(t->visualPreDefined));
        child(Mp4FourCC("avcC"));
        w.End(at);
        break;
    }
    case Mp4FourCC("avcC"): {
        if (!t) break;
        size_t at = w.Begin(type);
        w.U8(t->configurationVersion);
        w.U8(t->profile);
        w.U8(t->profileCompatibility);
        w.U8(t->level);
        // The six high bits are reserved ones; the low two hold the size of the length prefix
        // minus one. WriteVideoSample puts four bytes before each unit, which needs the value 3
        // here and makes the byte 0xFF.
        w.U8(0xFC | (t->nalLengthSizeMinusOne & 3));
        w.U8(0xE0 | (t->sps.size() & 0x1F));
        for (const auto& s : t->sps) {
            w.U16(uint16_t(s.size()));
            w.Bytes(s.data(), s.size());
        }
        w.U8(uint8_t(t->pps.size()));
        for (const auto& p : t->pps) {
            w.U16(uint16_t(p.size()));
            w.Bytes(p.data(), p.size());
        }
        w.End(at);
        break;
    }
    case Mp4FourCC("mp4a"): {
        if (!t) break;
        size_t at = w.Begin(type);
        w.Bytes(t->entryReserved, 6);
        w.U16(t->dataReferenceIndex);
        w.U32(t->soundReserved[0]);
        w.U32(t->soundReserved[1]);
        w.U16(t->channelCount);
        w.U16(t->sampleSize);
        w.U32(t->soundPreDefined);
        w.U32(t->sampleRate);
        child(Mp4FourCC("esds"));
        w.End(at);
        break;
    }
    case Mp4FourCC("esds"): {
        if (!t) break;
        size_t at = w.Begin(type);
        w.U32(0);
        // The nested lengths are written by hand. Each descriptor costs 5 bytes of tag and length.
        // The inner one holds 13 bytes of fields plus 5 + 2 for the audio configuration, 20 =
        // 0x14. The outer one holds 3 bytes, then 5 + 20, then 5 + 1, 34 = 0x22. A change to any
        // field has to be carried into the lengths around it.
        w.Descriptor(0x03, 0x22);
        w.U16(uint16_t(t->trackId));
        w.U8(0);
        w.Descriptor(0x04, 0x14);
        w.U8(audioObjectType);
        w.U32((0x15u << 24) | (t->bufferSize & 0xFFFFFF));
        w.U32(t->maxBitrate);
        w.U32(t->avgBitrate);
        w.Descriptor(0x05, 0x02);
        w.Bytes(t->audioSpecificConfig, 2);
        w.Descriptor(0x06, 0x01);
        w.U8(0x02);
        w.End(at);
        break;
    }
    case Mp4FourCC("lpcm"): {
        if (!t) break;
        // QuickTime sound description version 2 (LPCM), which ISO readers accept
        // when the sample description itself is version 0.
        size_t at = w.Begin(type);
        w.U32(0);
        w.U32(1);
        w.U16(2);
        w.U16(0);
        w.U32(0);
        w.U16(3);
        w.U16(16);
        w.U16(0xFFFE);
        w.U16(0);
        w.U32(0x00010000);
        // This is the byte size of the whole box: 8 of header, 8 before the version field, and 56
        // from there to the end.
        w.U32(72);
        // The sample rate is stored as a 64-bit floating point number. memcpy takes its bit
        // pattern so that U64 can write it high byte first.
        double rate = double(soundRate);
        uint64_t bits;
        std::memcpy(&bits, &rate, 8);
        w.U64(bits);
        w.U32(uint32_t(soundChannels));
        w.U32(0x7F000000);
        w.U32(uint32_t(soundSampleBits));
        w.U32(12);   // signed integer, packed, little-endian
        w.U32(t->avgBitrate);   // bytes per packet
        w.U32(t->maxBitrate);   // frames per packet
        w.End(at);
        break;
    }
    case Mp4FourCC("stts"): {
        if (!t) break;
        size_t at = w.Begin(type);
        w.U32(0);
        w.U32(uint32_t(t->sttsCounts.size()));
        for (size_t i = 0; i < t->sttsCounts.size(); ++i) {
            w.U32(t->sttsCounts[i]);
            w.U32(t->sttsDeltas[i]);
        }
        w.End(at);
        break;
    }
    case Mp4FourCC("stsz"): {
        if (!t) break;
        size_t at = w.Begin(type);
        w.U32(0);
        w.U32(t->fixedSampleSize);
        w.U32(t->sampleCount);
        // With a common size the per-sample list must be absent, or a reader would take it for the
        // next box.
        if (t->fixedSampleSize == 0)
            for (uint32_t s : t->sampleSizes) w.U32(s);
        w.End(at);
        break;
    }
    case Mp4FourCC("stsc"): {
        if (!t) break;
        size_t at = w.Begin(type);
        w.U32(0);
        w.U32(uint32_t(t->stscFirstChunk.size()));
        for (size_t i = 0; i < t->stscFirstChunk.size(); ++i) {
            w.U32(t->stscFirstChunk[i]);
            w.U32(t->stscSamplesPerChunk[i]);
            w.U32(t->stscDescription[i]);
        }
        w.End(at);
        break;
    }
    case Mp4FourCC("stco"):
    case Mp4FourCC("co64"): {
        if (!t) break;
        const bool wide = type == Mp4FourCC("co64");
        size_t at = w.Begin(type);
        w.U32(0);
        w.U32(uint32_t(t->chunkOffsets.size()));
        for (uint64_t o : t->chunkOffsets) {
            if (wide) w.U64(o);
            else w.U32(uint32_t(o));
        }
        w.End(at);
        break;
    }
    case Mp4FourCC("stss"): {
        if (!t) break;
        size_t at = w.Begin(type);
        w.U32(0);
        w.U32(uint32_t(t->syncSamples.size()));
        for (uint32_t s : t->syncSamples) w.U32(s);
        w.End(at);
        break;
    }
    case Mp4FourCC("edts"): {
        if (!t) break;
        size_t at = w.Begin(type);
        child(Mp4FourCC("elst"));
        w.End(at);
        break;
    }
    case Mp4FourCC("elst"): {
        if (!t) break;
        const bool v1 = !t->editDurations.empty() && t->editDurations.back() >= k4G;
        size_t at = w.Begin(type);
        w.VersionFlags(v1, 0);
        w.U32(uint32_t(t->editDurations.size()));
        for (size_t i = 0; i < t->editDurations.size(); ++i) {
            w.Time(v1, t->editDurations[i]);
            w.Time(v1, uint64_t(t->editMediaTimes[i]));
            w.U16(uint16_t(t->editRateInteger[i]));
            w.U16(uint16_t(t->editRateFraction[i]));
        }
        w.End(at);
        break;
    }
    case Mp4FourCC("udta"): {
        size_t at = w.Begin(type);
        size_t meta = w.Begin(Mp4FourCC("meta"));
        w.U32(0);
        w.Append(BuildBox(Mp4FourCC("hdlr")));
        w.End(meta);
        size_t ilst = w.Begin(Mp4FourCC("ilst"));
        size_t item = w.Begin(kMp4ToolItem);
        size_t data = w.Begin(Mp4FourCC("data"));
        w.U32(1);
        w.U32(0);
        static const char kTool[] = "Orvell mp4 1.0";
        w.Bytes(kTool, sizeof kTool);   // with its zero byte
        w.End(data);
        w.End(item);
        w.End(ilst);
        w.End(at);
        break;
    }
    default: break;
    }
    return w.b;
}

// ---------------------------------------------------------------- recording

int64_t Mp4File::NowMsOfDay() const {
    // The result is in milliseconds since local midnight, so it falls back to 0 once a day; users
    // of two such times have to allow for the wrap.
    if (clockMsOfDay) return clockMsOfDay();
    const QTime now = QTime::currentTime();
    return now.isValid() ? now.msecsSinceStartOfDay() : 0;
}

bool Mp4File::Fail(const QString& why) {
    ok = false;
    // The first reason is kept, since later failures usually follow from it. ok stays false until
    // Reset, and the constant result lets callers return Fail directly.
    if (error_.isEmpty()) error_ = why;
    return false;
}

bool Mp4File::WriteAll(const void* data, int64_t length) {
    // Nothing to write counts as success, so an empty box or fragment can be passed without a
    // test.
    if (length <= 0) return true;
    if (file_.write(static_cast<const char*>(data), length) != length) return Fail("short write");
    return true;
}

void Mp4File::OpenForRecording(const QString& path) {
    Reset();
    file_.close();
    // Only names the file; StartRecording creates it. The video track must exist before then,
    // because the size, rate and timescale are copied into it at the start.
    file_.setFileName(path);
    movie.majorBrand = Mp4FourCC("mp42");
    movie.minorVersion = 0;
    movie.compatibleBrands = {Mp4FourCC("mp42"), Mp4FourCC("isom")};
    Mp4Track t;
    t.handlerType = Mp4FourCC("vide");
    t.trackId = movie.nextTrackId++;
    movie.tracks[int(t.trackId)] = t;
    movie.videoTrackId = uint8_t(t.trackId);
    movie.currentTrackId = t.trackId;
    // StartRecording and AppendVideo use ranges[0] without asking whether it is there, so one
    // empty range is set up here.
    movie.ranges = {Mp4DataRange{0, 0}};
}

void Mp4File::SetVideoFormat(uint16_t w, uint16_t h, uint32_t rate, uint32_t timescale) {
    width = w;
    height = h;
    frameRate = rate;
    videoTimescale = timescale;
    // Two frame periods until the first picture is measured.
    if (rate != 0) videoDelay = int32_t(2000000 / rate);
}

void Mp4File::SetAudioFormat(int16_t channels, int16_t sampleBits, uint32_t sampleRate) {
    soundChannels = channels;
    soundSampleBits = sampleBits;
    soundRate = soundOutputRate = sampleRate;
}

bool Mp4File::StartRecording() {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Fail("cannot create " + file_.fileName());
        return false;
    }
    // Copies size, rate and timescale into the track, so SetVideoFormat has to come before the
    // start. The "ftyp" length below is fixed at 24: 8 of header, 8 for the major brand and minor
    // version, and 4 for each of the two compatible brands. Another brand needs another 4.
    if (SetTrackTimes()) {
        // The first index needs the parameter sets: it goes out with the first fragment.
        WriteAll(BuildBox(Mp4FourCC("ftyp")).data(), 24);
        if (!file_.flush()) Fail("short write");
        movie.ranges[0].offset = file_.pos();
        ChunkEvent(Mp4Chunk::Reset);
        fragmented_ = true;
        recording = true;
    }
    return ok;
}

namespace {

constexpr int64_t kDayUs = 86400LL * 1000000;
constexpr size_t kFragmentBytes = size_t(8) << 20;

// True when one of the length-prefixed units of a picture is an IDR slice.
bool HasKeyPicture(const uint8_t* frame, int length) {
    // The smallest unit worth looking at has four length bytes and the type byte. A zero length,
    // or one that runs past the end, stops the scan with false. The low five bits are the unit
    // type, so 0x65 is type 5, an IDR slice.
    for (int at = 0; length - at >= 5;) {
        const uint32_t n = (uint32_t(frame[at]) << 24) | (uint32_t(frame[at + 1]) << 16) |
                           (uint32_t(frame[at + 2]) << 8) | uint32_t(frame[at + 3]);
        if (n == 0 || n > uint32_t(length - at - 4)) return false;
        if ((frame[at + 4] & 0x1F) == 5) return true;
        at += 4 + int(n);
    }
    return false;
}

// a - b for two times of day, within half a day either way.
int64_t DayDifference(int64_t a, int64_t b, int64_t day) {
    // A picture taken 100 ms before midnight and seen 100 ms after it gives 100 - 86399900 =
    // -86399800 ms. That is below minus half a day, so a day is added and the result is 200.
    int64_t d = (a - b) % day;
    if (d >= day / 2) d -= day;
    if (d < -day / 2) d += day;
    return d;
}

}   // namespace

void Mp4File::AppendVideo(const uint8_t* frame, int length, int64_t timeUs) {
    if (!file_.isOpen() || !recording) return;
    const int64_t nowMs = NowMsOfDay();
    // The delay is the time from capture to arrival here, in ms. It is taken before the test for
    // an empty picture, so a call that carries only a time still updates it.
    if (timeUs != 0) videoDelay = int32_t(DayDifference(nowMs, timeUs / 1000, kDayUs / 1000));
    if (length <= 0 || !frame) return;
    // The pictures so far go out as a fragment before a key picture two seconds on
    // (a fragment then holds whole groups, as the chunks do), or after four seconds
    // or much data whatever comes: a crash loses at most that much.
    if (const Mp4Track* v = VideoTrack(); fragmented_ && !fragData_.empty() && v) {
        const uint64_t second = v->timescale;
        // Ticks from the start of the fragment to the expected end of the latest picture.
        // fragTicks_ already includes one picture period and can be ahead of lastTicks; the
        // minimum keeps the unsigned difference from wrapping. At 3600 ticks a picture, 50
        // pictures give 49 * 3600 + 3600 = 180000, two seconds, so a key picture coming next opens
        // a new fragment.
        const uint64_t since = capture.lastTicks + capture.run - std::min(fragTicks_, capture.lastTicks);
        if ((since >= 2 * second && HasKeyPicture(frame, length)) || since >= 4 * second ||
            fragData_.size() >= kFragmentBytes) {
            fragTicks_ = capture.lastTicks + capture.run;
            WriteFragment();
        }
    }
    int64_t sum = 0;
    int at = 0;
    // One picture can add several samples, one for each slice, or none when it holds only
    // parameter sets or comes before the first key picture. The difference of the counts tells
    // which, and a picture without samples must not take a place on the time line.
    const uint32_t before = VideoTrack() ? uint32_t(VideoTrack()->sampleSizes.size()) : 0;
    // Stops WriteVideoSample from adding nominal durations, because TakeCaptureTime and
    // GiveDuration time these samples; otherwise they would be counted twice.
    captureTimed_ = true;
    while (length - at >= 4) {
        const uint32_t n = (uint32_t(frame[at]) << 24) | (uint32_t(frame[at + 1]) << 16) |
                           (uint32_t(frame[at + 2]) << 8) | uint32_t(frame[at + 3]);
        // A length that runs past the buffer ends the loop; the units before it are kept. A zero
        // length is passed over, since WriteVideoSample adds nothing for it.
        if (n > uint32_t(length - at - 4)) break;
        sum += WriteVideoSample(frame + at + 4, n);
        at += 4 + int(n);
    }
    captureTimed_ = false;
    const uint32_t after = VideoTrack() ? uint32_t(VideoTrack()->sampleSizes.size()) : 0;
    // Without a capture time the picture counts as taken when it arrives.
    if (after > before) TakeCaptureTime(timeUs != 0 ? timeUs : nowMs * 1000, after - before);
    if (sum) movie.ranges[0].size += uint64_t(sum);
}

uint32_t Mp4File::NominalTicks() {
    Mp4Track* t = VideoTrack();
    // Zero when there is no track or no rate, so callers that need a duration put a lower limit of
    // 1 on it.
    return t && frameRate ? uint32_t(uint64_t(t->timescale) * 1000 / frameRate) : 0;
}

// The latest picture's duration, split over its samples (the last takes the rest).
void Mp4File::GiveDuration(uint64_t ticks) {
    CaptureTimes& c = capture;
    if (c.pending == 0) return;
    movie.currentTrackId = movie.videoTrackId;
    // Every sample gets at least one tick. A delta of 0 would make AddSampleTimes use the nominal
    // duration instead of the measured one.
    ticks = std::max<uint64_t>(ticks, c.pending);
    // 3001 ticks over two samples give 1500 for the first and 3001 - 1500 = 1501 for the last, so
    // rounding loses nothing and the sum matches mediaTicks.
    const uint32_t each = uint32_t(std::min<uint64_t>(ticks / c.pending, UINT32_MAX));
    if (c.pending > 1) AddSampleTimes(each, c.pending - 1);
    AddSampleTimes(uint32_t(std::min<uint64_t>(ticks - uint64_t(each) * (c.pending - 1), UINT32_MAX)), 1);
    c.mediaTicks += ticks;
    ++c.pictures;
    c.pending = 0;
}

// A picture captured at captureUs (µs since local midnight) whose samples were just
// written: the picture before it now gets its duration.
void Mp4File::TakeCaptureTime(int64_t captureUs, uint32_t samples) {
    CaptureTimes& c = capture;
    Mp4Track* t = VideoTrack();
    if (!t) return;
    // The first picture is the zero of the time line and gets no duration yet: it waits in pending
    // until the second picture shows how long it lasted, or until WriteMoov ends the recording.
    if (!c.started) {
        c.started = true;
        c.firstUs = c.lastUs = captureUs;
        c.run = NominalTicks();
        c.pending = samples;
        return;
    }
    // Capture times are times of day. From 86399.98 s to 0.02 s the value falls by nearly a day,
    // so a day is added now and to all later times, which puts the new picture 40 ms after the old
    // one.
    int64_t at = captureUs + c.dayOffsetUs;
    if (at < c.lastUs - kDayUs / 2) {   // past midnight
        c.dayOffsetUs += kDayUs;
        at += kDayUs;
    }
    // A picture slightly older than its predecessor does not move this mark back, so the midnight
    // test keeps comparing with the latest time seen.
    c.lastUs = std::max(c.lastUs, at);
    const int64_t ideal = std::max<int64_t>(0, (at - c.firstUs) * int64_t(t->timescale) / 1000000);
    c.lastTicks = uint64_t(ideal);
    // mediaTicks is where the previous picture starts, as its duration is not added yet, so inStep
    // is where the new one would start at the running duration. If that is within a quarter period
    // of the capture time, the running duration is used and small jitter leaves no trace in the
    // time table.
    const int64_t inStep = int64_t(c.mediaTicks) + int64_t(c.run);
    int64_t ticks = int64_t(c.run);
    if (c.run == 0 || std::llabs(inStep - ideal) > int64_t(c.run / 4)) {
        // Out of step, the previous picture lasts exactly until the new one was captured. With
        // mediaTicks 30000, run 3000 and ideal 34000, the expected 33000 is off by 1000, more than
        // 750, so the picture gets 4000 ticks.
        ticks = ideal - int64_t(c.mediaTicks);
        // The running duration from the pictures since the last correction; one
        // long stall does not set it.
        const uint64_t n = c.pictures + 1 - c.stepPictures;
        if (uint64_t(ideal) > c.stepTicks && n > 0) {
            // The average over n picture periods since the last correction, rounded. Continuing
            // that example with 10 pictures done and no earlier correction, n is 11 and (34000 +
            // 5) / 11 gives 3091. It lies within a quarter of 3000 and becomes the new running
            // duration.
            const uint64_t measured = (uint64_t(ideal) - c.stepTicks + n / 2) / n;
            if (c.run == 0 || (measured > c.run - c.run / 4 && measured < c.run + c.run / 4))
                c.run = uint32_t(std::min<uint64_t>(measured, UINT32_MAX));
        }
        c.stepPictures = c.pictures + 1;
        c.stepTicks = uint64_t(ideal);
    }
    // At least one tick, even for a picture captured at or before the previous one, so decode
    // times keep rising. This has to come before pending is set, because it spends the previous
    // picture's count.
    GiveDuration(uint64_t(std::max<int64_t>(ticks, 1)));
    c.pending = samples;
}

int Mp4File::WriteVideoSample(const uint8_t* nal, uint32_t length) {
    // Returns the bytes the unit adds to the media data, its four length bytes included, or 0 when
    // it is dropped or kept elsewhere. AppendVideo adds these up for the size of the range.
    movie.currentTrackId = movie.videoTrackId;
    if (length == 0 || !nal) return 0;
    const uint8_t h = nal[0];
    // SEI, delimiters and non-reference slices stay out of the file.
    if ((h & 0x80) || (h & 0x60) == 0) return 0;
    const int type = h & 0x1F;
    // Parameter sets go into the track's lists, from which "avcC" is built, and take no room among
    // the samples.
    if (type == 7) {
        AddSps(nal, uint16_t(std::min<uint32_t>(length, 0xFFFF)));
        return 0;
    }
    if (type == 8) {
        AddPps(nal, uint16_t(std::min<uint32_t>(length, 0xFFFF)));
        return 0;
    }
    if (type == 5) {
        // Each IDR slice opens a chunk. Other slices are dropped until the first one has come, so
        // the recording begins with a picture that can be decoded on its own.
        chunkStartPending = true;
        awaitingFirstIdr = false;
    } else if (awaitingFirstIdr) {
        return 0;
    }
    // A fragment's chunk offsets count from the fragment's data until it is written.
    const uint64_t at = fragmented_ ? uint64_t(fragData_.size()) : uint64_t(file_.pos());
    // The offset and the chunk event come before the sample is counted, so the old chunk closes
    // with its own samples only. A Start closes the chunk just as a Split would, which is why it
    // clears the split request too.
    if (chunkStartPending) {
        AddChunkOffset(at);
        ChunkEvent(Mp4Chunk::Start);
        chunkStartPending = false;
        chunkSplitPending_ = false;
    } else if (chunkSplitPending_) {
        AddChunkOffset(at);
        ChunkEvent(Mp4Chunk::Split);
        chunkSplitPending_ = false;
    }
    const uint8_t len[4] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8),
                            uint8_t(length)};
    int64_t written = 0;
    if (fragmented_) {
        // In memory only: the unit reaches the file with the next WriteFragment.
        fragData_.insert(fragData_.end(), len, len + 4);
        fragData_.insert(fragData_.end(), nal, nal + length);
        written = int64_t(length) + 4;
    } else {
        written = file_.write(reinterpret_cast<const char*>(len), 4) == 4 ? 4 : 0;
        const int64_t body = file_.write(reinterpret_cast<const char*>(nal), length);
        if (body > 0) written += body;
        if (written != int64_t(length) + 4) Fail("short write");
    }
    // A recorded picture's samples get their durations from its capture time.
    if (!captureTimed_) AddSampleTimes(0, 1);
    // The stored size includes the length prefix, because a reader fetches prefix and unit
    // together as one sample.
    AddSampleSize(uint32_t(written));
    ChunkEvent(Mp4Chunk::Count);
    return int(written);
}

namespace {

void AddParameterSet(std::vector<std::vector<uint8_t>>& list, const uint8_t* data, uint16_t length) {
    // Sets are compared by content, so one that is repeated during the recording is stored once,
    // while one with the same id but other bytes gets its own entry.
    std::vector<uint8_t> set(data, data + length);
    for (const auto& s : list)
        if (s == set) return;
    list.push_back(std::move(set));
}

}   // namespace

void Mp4File::AddSps(const uint8_t* data, uint16_t length) {
    Mp4Track* t = CurrentTrack();
    if (!t || !data || length == 0) return;
    // avcC holds at most 31 SPS (5-bit count).
    if (t->sps.size() < 31) AddParameterSet(t->sps, data, length);
    // Bytes 1 to 3 after the unit header are profile, compatibility and level; 67 42 C0 1E gives
    // 0x42, 0xC0 and 0x1E. They follow the latest set, even when it was already in the list.
    if (length >= 4) {
        t->profile = data[1];
        t->profileCompatibility = data[2];
        t->level = data[3];
    }
}

void Mp4File::AddPps(const uint8_t* data, uint16_t length) {
    Mp4Track* t = CurrentTrack();
    if (!t || !data || length == 0) return;
    // The count is written as a single byte in "avcC", hence 255.
    if (t->pps.size() < 255) AddParameterSet(t->pps, data, length);
}

int64_t Mp4File::WriteMoov() {
    // The order matters here: the open chunk is closed, the last picture gets its duration, the
    // totals are updated, and only then is an index built from the tables.
    ChunkEvent(Mp4Chunk::Close);
    Mp4Track* t = CurrentTrack();
    if (t && t->visualWidth == 0) SetTrackTimes();
    t = CurrentTrack();
    if (t && capture.pending) {
        // The last picture lasts the running duration; the rate the pictures came at
        // is the file's when it is off the nominal one by more than 1 %.
        const uint32_t run = capture.run ? capture.run : std::max<uint32_t>(NominalTicks(), 1);
        // The last picture is still pending, so pictures counts the periods between the first and
        // the last, and lastTicks is the time they span. 100 periods in 360000 ticks at 90000 give
        // 25000. With a nominal 30000 that is outside 29700 to 30300 and replaces it. The running
        // duration was taken above, before frameRate can change.
        if (capture.pictures > 0 && capture.lastTicks > 0) {
            const uint32_t measured =
                uint32_t(capture.pictures * uint64_t(t->timescale) * 1000 / capture.lastTicks);
            const uint32_t f = frameRate;
            if (measured < f - f / 100 || measured > f + f / 100) {
                t->rate = measured;
                frameRate = measured;
            }
        }
        GiveDuration(run);
    }
    UpdateDurations();
    if (fragmented_) {
        WriteFragment();   // the rest, with the last picture's own duration
        // The end of the last fragment, and so the end of the big media data box made below; the
        // empty box and the index that follow stay outside it.
        const int64_t end = file_.pos();
        const std::vector<uint8_t> empty = BoxHeader(Mp4FourCC("mdat"), 0);
        WriteAll(empty.data(), 8);
        const std::vector<uint8_t> moov = BuildBox(Mp4FourCC("moov"));
        WriteAll(moov.data(), int64_t(moov.size()));
        if (!file_.flush()) Fail("short write");
        // After a failed write, or when no first index was written, the header is not touched and
        // the fragments stay as they are.
        if (!ok || initAt_ < 0 || fragmentsAt_ < 0) return file_.pos();
        // Until here a reader takes the first index and the fragments. One write in
        // the file's first page then makes that index free space and the reserved box
        // the header of one media data box over all fragments: the layout of a file
        // written whole, with the index above, and a crash on either side of it
        // leaves a readable file.
        std::vector<uint8_t> flip(init_.begin() + 4, init_.end());
        // flip starts behind the size field of the first index, which stays valid because only the
        // type changes, from "moov" to "free". The rest of that index is written again unchanged
        // so that a single write reaches the reserved box behind it.
        const uint8_t freeType[4] = {'f', 'r', 'e', 'e'};
        std::copy(freeType, freeType + 4, flip.begin());
        // Counted from the reserved box itself. With fragmentsAt_ 700 and end 5000700 the size is
        // 5000000, and the payload starts at 716 with 4999984 bytes. The fragment headers become
        // part of that payload; the chunk offsets are positions in the file and still point at the
        // samples.
        const uint64_t size = uint64_t(end - fragmentsAt_);
        const uint8_t header[8] = {0, 0, 0, 1, 'm', 'd', 'a', 't'};
        flip.insert(flip.end(), header, header + 8);
        for (int i = 7; i >= 0; --i) flip.push_back(uint8_t(size >> (8 * i)));
        const int64_t tail = file_.pos();
        if (!file_.seek(initAt_ + 4)) {
            Fail("seek error");
        } else {
            WriteAll(flip.data(), int64_t(flip.size()));
            file_.seek(tail);
        }
        movie.ranges = {Mp4DataRange{fragmentsAt_ + 16, size - 16}};
        return tail;
    }
    if (!movie.ranges.empty()) {
        const uint64_t payload = movie.ranges[0].size;
        // Without fragments the samples went straight to the file, and the header is filled in now
        // that their size is known. It ends exactly where the payload begins, so its start depends
        // on its own length, 8 or 16 bytes.
        const std::vector<uint8_t> header = BoxHeader(Mp4FourCC("mdat"), payload);
        const int64_t end = file_.pos();
        // A 64-bit header takes the place of the "wide" box in front of it.
        if (file_.seek(movie.ranges[0].offset - int64_t(header.size())))
            WriteAll(header.data(), int64_t(header.size()));
        file_.seek(end);
    }
    const std::vector<uint8_t> empty = BoxHeader(Mp4FourCC("mdat"), 0);
    WriteAll(empty.data(), 8);
    const std::vector<uint8_t> moov = BuildBox(Mp4FourCC("moov"));
    WriteAll(moov.data(), int64_t(moov.size()));
    return file_.pos();
}

// The first index: the tracks without samples, and "mvex" to say fragments follow.
std::vector<uint8_t> Mp4File::BuildInitMoov() {
    Mp4Track* t = VideoTrack();
    if (!t) return {};
    // BuildBox reads the live track, so the tables are set aside, emptied in place and moved back
    // afterwards. Everything else, such as the parameter sets and the picture size, stays in the
    // track and reaches this index.
    Mp4Track tables = *t;
    Mp4Track& e = *t;
    e.sttsCounts.clear();
    e.sttsDeltas.clear();
    e.sampleSizes.clear();
    e.stscFirstChunk.clear();
    e.stscSamplesPerChunk.clear();
    e.stscDescription.clear();
    e.chunkOffsets.clear();
    e.syncSamples.clear();
    e.editDurations.clear();
    e.editMediaTimes.clear();
    e.editRateInteger.clear();
    e.editRateFraction.clear();
    e.sttsCount = e.sampleCount = e.stscCount = e.offsetCount = e.syncCount = e.editCount = 0;
    e.duration = e.mediaDuration = 0;
    const uint64_t movieDuration = movie.duration;
    // The durations are zero as well, since the fragments carry the timing. The real value returns
    // once the box is built.
    movie.duration = 0;
    ByteWriter w;
    w.Append(BuildBox(Mp4FourCC("moov")));
    *t = std::move(tables);
    movie.duration = movieDuration;
    movie.currentTrackId = movie.videoTrackId;
    const size_t mvex = w.Begin(Mp4FourCC("mvex"));
    const size_t trex = w.Begin(Mp4FourCC("trex"));
    w.VersionFlags(0, 0);
    // The three zeros further down are the defaults for duration, size and flags; BuildFragment
    // gives all three for each sample, so they are not used.
    w.U32(t->trackId);
    w.U32(1);   // sample description
    w.U32(0);
    w.U32(0);
    w.U32(0);
    w.End(trex);
    w.End(mvex);
    // "mvex" has to lie inside "moov", which was already closed when it was appended. The "moov"
    // box starts at offset 0, so ending it again there extends its size over the new bytes.
    w.End(0);
    return w.b;
}

// The index of samples first..end-1 of the video track, whose data follows it behind
// a media data header of headerBytes.
std::vector<uint8_t> Mp4File::BuildFragment(uint32_t first, uint32_t end, size_t headerBytes) {
    Mp4Track* t = VideoTrack();
    if (!t || end <= first) return {};
    const uint32_t n = end - first;
    // Durations from the time table; the latest picture has none yet and lasts the
    // running duration here (the finished index has its own).
    const uint32_t guess = std::max<uint32_t>(capture.run ? capture.run : NominalTicks(), 1);
    std::vector<uint32_t> durations(n, guess);
    uint64_t known = 0;
    // The number of samples that have a duration; samples from there up to end keep the guess set
    // above.
    for (uint32_t c : t->sttsCounts) known += c;
    uint64_t index = known, knownTicks = 0;
    // Walks the time table backwards, so only entries reaching into this fragment are expanded.
    // With counts 100, 20, deltas 3000, 3100, first 90 and end 121, samples 119 to 100 get 3100,
    // samples 99 to 90 get 3000, and sample 120 keeps the guess.
    for (size_t i = t->sttsCounts.size(); i-- > 0 && index > first;) {
        for (uint64_t k = 0; k < t->sttsCounts[i] && index > first; ++k) {
            --index;
            if (index < end) {
                durations[size_t(index - first)] = t->sttsDeltas[i];
                knownTicks += t->sttsDeltas[i];
            }
        }
    }
    // The fragment starts at the total less what its own samples take. In that example 362000 -
    // (20 * 3100 + 10 * 3000) = 270000, which is 90 * 3000.
    const uint64_t decodeTime = t->mediaDuration >= knownTicks ? t->mediaDuration - knownTicks : 0;
    // syncSamples counts from 1 and is sorted, while first and i count from 0, hence the + 1 here
    // and in the loop.
    auto sync = std::lower_bound(t->syncSamples.begin(), t->syncSamples.end(), first + 1);
    ByteWriter w;
    const size_t moof = w.Begin(Mp4FourCC("moof"));
    const size_t mfhd = w.Begin(Mp4FourCC("mfhd"));
    w.VersionFlags(0, 0);
    // Raised before use, so the first fragment has number 1.
    w.U32(++fragSequence_);
    w.End(mfhd);
    const size_t traf = w.Begin(Mp4FourCC("traf"));
    const size_t tfhd = w.Begin(Mp4FourCC("tfhd"));
    w.VersionFlags(0, 0x020000);   // offsets from the start of this box
    w.U32(t->trackId);
    w.End(tfhd);
    const size_t tfdt = w.Begin(Mp4FourCC("tfdt"));
    w.VersionFlags(1, 0);
    w.U64(decodeTime);
    w.End(tfdt);
    const size_t trun = w.Begin(Mp4FourCC("trun"));
    w.VersionFlags(0, 0x000701);   // data offset; duration, size and flags per sample
    w.U32(n);
    // The place of the data offset is remembered, because its value depends on the size of the box
    // still being built.
    const size_t dataOffset = w.b.size();
    w.U32(0);
    for (uint32_t i = first; i < end; ++i) {
        while (sync != t->syncSamples.end() && *sync < i + 1) ++sync;
        const bool key = sync != t->syncSamples.end() && *sync == i + 1;
        w.U32(durations[i - first]);
        w.U32(t->sampleSizes[i]);
        w.U32(key ? 0x02000000u : 0x01010000u);   // depends on no other / is no key picture
    }
    w.End(trun);
    w.End(traf);
    w.End(moof);
    // The data begins behind the fragment box and the media data header. The fixed parts take 88
    // bytes and each sample 12, so 50 samples make 688, and with a header of 8 the offset is 696.
    const uint32_t offset = uint32_t(w.b.size() + headerBytes);
    for (int i = 0; i < 4; ++i) w.b[dataOffset + size_t(i)] = uint8_t(offset >> (24 - 8 * i));
    return w.b;
}

// Writes the samples waiting (with the first index before the first of them) in one
// write, off the GUI thread: on the encoder thread while recording.
void Mp4File::WriteFragment() {
    Mp4Track* t = VideoTrack();
    if (!fragmented_ || !t) return;
    movie.currentTrackId = movie.videoTrackId;
    std::vector<uint8_t> out;
    // The first index waits until now because it needs the parameter sets, which arrive with the
    // pictures. It is kept in init_ because WriteMoov writes it again with another type.
    if (initAt_ < 0) {
        init_ = BuildInitMoov();
        initAt_ = file_.pos();
        out = init_;
        // Room for the 64-bit header of the media data box the finish makes.
        const uint8_t reserved[16] = {0, 0, 0, 16, 'f', 'r', 'e', 'e'};
        out.insert(out.end(), reserved, reserved + 16);
        // Points at the reserved 16 bytes, which lie directly behind the index and before the
        // first fragment.
        fragmentsAt_ = initAt_ + int64_t(init_.size());
    }
    const uint32_t end = uint32_t(t->sampleSizes.size());
    if (end > fragFirstSample_ && !fragData_.empty()) {
        // Each size depends on the one before: the header's length goes into the fragment box, and
        // both lengths are needed to know where the data will lie.
        const std::vector<uint8_t> header = BoxHeader(Mp4FourCC("mdat"), fragData_.size());
        const std::vector<uint8_t> moof = BuildFragment(fragFirstSample_, end, header.size());
        const uint64_t dataAt = uint64_t(file_.pos()) + out.size() + moof.size() + header.size();
        // Only chunks begun since the last fragment are moved; earlier ones already hold file
        // positions. With the file at 1000000, nothing else in out, a box of 688 and a header of
        // 8, a chunk at 45000 in the buffer ends up at 1045696.
        for (size_t i = fragFirstChunk_; i < t->chunkOffsets.size(); ++i) t->chunkOffsets[i] += dataAt;
        out.insert(out.end(), moof.begin(), moof.end());
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), fragData_.begin(), fragData_.end());
    }
    WriteAll(out.data(), int64_t(out.size()));
    if (!file_.flush()) Fail("short write");
    fragData_.clear();
    fragFirstSample_ = end;
    fragFirstChunk_ = t->chunkOffsets.size();
    // The next sample will lie behind another fragment header, so it cannot continue the current
    // chunk. This makes WriteVideoSample begin a new one, even within a group of pictures.
    chunkSplitPending_ = true;
}

bool Mp4File::FinishRecording() {
    if (file_.isOpen()) {
        // The final index is written only while no error has occurred. A repeated call finds the
        // file closed, writes nothing and returns the same answer.
        if (ok) WriteMoov();
        file_.flush();
        file_.close();
    }
    recording = false;
    return ok;
}
