// Muxing and trimming of Mp4File: a recording's video (or an H.264 elementary
// stream) joined with ADTS AAC or WAV sound into one MP4 file.

#include "mp4_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int64_t kTrimBlock = 1000000;

// 14496-3 1.6.3.4, sampling frequency index.
constexpr uint32_t kAdtsRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                     22050, 16000, 12000, 11025, 8000,  7350};

// Sequential reads over a source file, in blocks.
struct SourceReader {
    QFile& f;
    std::vector<uint8_t> buf;
    size_t at = 0;
    bool eof = false;

    explicit SourceReader(QFile& file) : f(file) {}
    size_t Available() const { return buf.size() - at; }
    // Makes at least n bytes available when the file still holds them.
    bool Need(size_t n) {
        if (Available() >= n) return true;
        if (eof) return false;
        buf.erase(buf.begin(), buf.begin() + long(at));
        at = 0;
        const size_t want = std::max<size_t>(n - buf.size(), 1 << 20);
        const size_t old = buf.size();
        buf.resize(old + want);
        const int64_t got = f.read(reinterpret_cast<char*>(buf.data() + old), int64_t(want));
        buf.resize(old + size_t(std::max<int64_t>(got, 0)));
        if (got < int64_t(want)) eof = true;
        return Available() >= n;
    }
    uint32_t Be32() {
        uint32_t v = (uint32_t(buf[at]) << 24) | (uint32_t(buf[at + 1]) << 16) |
                     (uint32_t(buf[at + 2]) << 8) | uint32_t(buf[at + 3]);
        at += 4;
        return v;
    }
};

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}   // namespace

void Mp4File::ClearMovie() {
    ok = true;
    badInput_ = false;
    error_.clear();
    chunkStartPending = true;
    recording = false;
    movie.Reset();
    videoDelay = 0;
    capture = CaptureTimes();
    awaitingFirstIdr = true;
    samplesInChunk = 0;
    chunkNumber = 0;
}

bool Mp4File::AddSourceTracks() {
    movie.majorBrand = Mp4FourCC("mp42");
    movie.minorVersion = 0;
    movie.compatibleBrands.push_back(Mp4FourCC("mp42"));
    movie.compatibleBrands.push_back(Mp4FourCC("isom"));
    movie.creation = movie.modification = ToMp4Time(QDateTime::currentDateTimeUtc());
    movie.timescale = videoTimescale;

    if (!videoSource_.fileName().isEmpty() && !VideoTrack() && videoSource_.open(QIODevice::ReadOnly)) {
        const QFileInfo info(videoSource_.fileName());
        Mp4Track t;
        t.handlerType = Mp4FourCC("vide");
        t.trackId = movie.nextTrackId++;
        t.rate = frameRate;
        t.creation = ToMp4Time(info.birthTime().isValid() ? info.birthTime() : info.lastModified());
        t.modification = ToMp4Time(info.lastModified());
        t.width = uint32_t(width) << 16;
        t.height = uint32_t(height) << 16;
        t.visualWidth = width;
        t.visualHeight = height;
        t.mediaCreation = t.creation;
        t.mediaModification = t.modification;
        t.timescale = videoTimescale;
        movie.tracks[int(t.trackId)] = t;
        movie.videoTrackId = uint8_t(t.trackId);
        movie.currentTrackId = t.trackId;
        movie.ranges.push_back({0, uint64_t(videoSource_.size())});
    }
    if (!audioSource_.fileName().isEmpty() && audioSource_.open(QIODevice::ReadOnly)) {
        const QFileInfo info(audioSource_.fileName());
        Mp4Track t;
        t.handlerType = Mp4FourCC("soun");
        t.rate = soundOutputRate;
        t.creation = ToMp4Time(info.birthTime().isValid() ? info.birthTime() : info.lastModified());
        t.modification = ToMp4Time(info.lastModified());
        t.mediaCreation = t.creation;
        t.mediaModification = t.modification;
        t.volume = 0x0100;
        t.timescale = soundRate;
        const Mp4DataRange range{0, uint64_t(audioSource_.size())};
        if (Mp4Track* old = SoundTrack()) {
            t.trackId = old->trackId;
            if (t.trackId >= 1 && t.trackId <= movie.ranges.size()) movie.ranges[t.trackId - 1] = range;
        } else {
            t.trackId = movie.nextTrackId++;
            movie.ranges.push_back(range);
        }
        movie.tracks[int(t.trackId)] = t;
        movie.soundTrackId = uint8_t(t.trackId);
        movie.currentTrackId = t.trackId;
    }
    return true;
}

int64_t Mp4File::WriteMediaData(uint32_t kind) {
    const int64_t boxStart = file_.pos();
    if (kind == Mp4FourCC("vide") && videoSource_.isOpen()) {
        // Room for a 64-bit header: "wide" and an 8-byte header, as a recording.
        WriteAll(BuildBox(Mp4FourCC("wide")).data(), 8);
        WriteAll(BoxHeader(Mp4FourCC("mdat"), 0).data(), 8);
        const int64_t dataStart = file_.pos();
        movie.currentTrackId = movie.videoTrackId;
        ChunkEvent(Mp4Chunk::Reset);
        videoSource_.seek(0);
        SourceReader in(videoSource_);
        uint64_t sum = 0;
        const bool annexB = in.Need(4) && in.Be32() == 1;
        in.at = 0;
        if (annexB) {
            in.at = 4;
            // Units run up to the next start code or the end of the stream. Encoders
            // write 3-byte codes inside an access unit (H.264 B.1.1): the parameter
            // sets and the IDR after them are units of their own, and the zero of a
            // 4-byte code (or trailing zeros) is not part of the unit before it.
            while (ok && in.Need(1)) {
                std::vector<uint8_t> unit;
                for (;;) {
                    if (!in.Need(3)) {
                        unit.insert(unit.end(), in.buf.begin() + long(in.at), in.buf.end());
                        in.at = in.buf.size();
                        break;
                    }
                    const uint8_t* p = in.buf.data() + in.at;
                    if (p[0] == 0 && p[1] == 0 && p[2] == 1) {
                        in.at += 3;
                        break;
                    }
                    unit.push_back(*p);
                    ++in.at;
                }
                while (!unit.empty() && unit.back() == 0) unit.pop_back();
                if (unit.empty()) continue;
                sum += uint64_t(WriteVideoSample(unit.data(), uint32_t(unit.size())));
            }
        } else {
            while (ok && in.Need(4)) {
                const uint32_t n = in.Be32();
                if (n == 0) break;
                // Bound the declared length by what the file still holds before reading.
                const int64_t left = videoSource_.size() - videoSource_.pos() + int64_t(in.Available());
                if (int64_t(n) > left || !in.Need(n)) {
                    Fail("video stream cut short");
                    break;
                }
                sum += uint64_t(WriteVideoSample(in.buf.data() + in.at, n));
                in.at += n;
            }
        }
        ChunkEvent(Mp4Chunk::Close);
        UpdateDurations();
        const int64_t end = file_.pos();
        const std::vector<uint8_t> header = BoxHeader(Mp4FourCC("mdat"), sum);
        file_.seek(dataStart - int64_t(header.size()));
        WriteAll(header.data(), int64_t(header.size()));
        file_.seek(end);
        return end;
    }
    if (kind == Mp4FourCC("soun") && audioSource_.isOpen()) {
        const bool wide = audioSource_.size() >= (int64_t(1) << 32) - 16;
        const std::vector<uint8_t> placeholder = BoxHeader(Mp4FourCC("mdat"), wide ? (uint64_t(1) << 32) : 0);
        WriteAll(placeholder.data(), int64_t(placeholder.size()));
        uint8_t first[2] = {0, 0};
        audioSource_.seek(0);
        int64_t bytes = 0;
        if (audioSource_.read(reinterpret_cast<char*>(first), 2) == 2) {
            audioSource_.seek(0);
            if (((first[0] << 8) | first[1]) >= 0xFFF0) bytes = AddAdtsAudio();
            else if (first[0] == 'R' && first[1] == 'I') bytes = AddWavAudio();
        }
        // A sound file with no sound in it (empty, of another kind, a WAV without
        // frames) would leave a sound track of no rate, which readers refuse.
        if (bytes == 0) {
            badInput_ = true;
            if (error_.isEmpty()) error_ = "no sound in " + audioSource_.fileName();
        }
        const int64_t end = file_.pos();
        std::vector<uint8_t> header = BoxHeader(Mp4FourCC("mdat"), uint64_t(bytes));
        if (wide && header.size() == 8) {   // keep the 16 bytes reserved
            header = {0, 0, 0, 1, 'm', 'd', 'a', 't'};
            const uint64_t size = uint64_t(bytes) + 16;
            for (int i = 7; i >= 0; --i) header.push_back(uint8_t(size >> (8 * i)));
        }
        file_.seek(boxStart);
        WriteAll(header.data(), int64_t(header.size()));
        file_.seek(end);
        return end;
    }
    WriteAll(BoxHeader(Mp4FourCC("mdat"), 0).data(), 8);
    return file_.pos();
}

int64_t Mp4File::AddAdtsAudio() {
    ChunkEvent(Mp4Chunk::Reset);
    uint32_t framesInChunk = 0;
    int64_t written = 0;
    bool first = true;
    SourceReader in(audioSource_);
    std::vector<uint8_t> payload;
    while (ok && in.Need(7)) {
        const uint8_t* h = in.buf.data() + in.at;
        const uint32_t sync = (uint32_t(h[0]) << 8) | h[1];
        if (sync < 0xFFF0) break;
        const bool crc = (sync & 1) == 0;
        const uint8_t third = h[2];
        const uint32_t word = (uint32_t(h[3]) << 24) | (uint32_t(h[4]) << 16) | (uint32_t(h[5]) << 8) | h[6];
        const uint32_t index = (third >> 2) & 0x0F;
        if (index > 12) break;
        const uint32_t headerBytes = crc ? 9 : 7;
        const uint32_t frameLength = (word >> 13) & 0x1FFF;
        // A frame shorter than its own header would give a negative payload.
        // The sound copied so far is kept and the file finished whole; the mux
        // then reports the failure.
        if (frameLength < headerBytes) {
            badInput_ = true;
            if (error_.isEmpty())
                error_ = QString("ADTS frame of %1 bytes is shorter than its header").arg(frameLength);
            break;
        }
        if (!in.Need(frameLength)) break;   // a cut last frame ends the sound
        audioObjectType = 0x40;
        soundRate = kAdtsRates[index];
        soundOutputRate = (soundRate == 24000 || soundRate == 22050) ? soundRate * 2 : soundRate;
        soundChannels = int16_t(((third & 1) << 2) | (word >> 30));
        const uint32_t length = frameLength - headerBytes;
        if (length > 0) {
            movie.currentTrackId = movie.soundTrackId;
            Mp4Track* t = CurrentTrack();
            if (!t) break;
            if (first) {
                // The decoder configuration of the stream itself (14496-3 1.6.2.1):
                // object type = ADTS profile + 1, rate index, channel configuration.
                const uint32_t aot = uint32_t((third >> 6) + 1);
                const uint32_t config = (aot << 11) | (index << 7) | ((uint32_t(soundChannels) & 0x0F) << 3);
                t->audioSpecificConfig[0] = uint8_t(config >> 8);
                t->audioSpecificConfig[1] = uint8_t(config);
                first = false;
            }
            if (framesInChunk == 0) {
                t->rate = soundOutputRate;
                t->timescale = soundRate;
                AddChunkOffset(uint64_t(file_.pos()));
                ChunkEvent(Mp4Chunk::Start);
            }
            WriteAll(in.buf.data() + in.at + headerBytes, length);
            written += length;
            AddSampleTimes(0, 1);
            AddSampleSize(length);
            ChunkEvent(Mp4Chunk::Count);
            if (++framesInChunk >= soundRate / 1000) framesInChunk = 0;
        }
        in.at += frameLength;
    }
    movie.currentTrackId = movie.soundTrackId;
    ChunkEvent(Mp4Chunk::Close);
    UpdateDurations();
    SetSoundEntry();
    return written;
}

int64_t Mp4File::AddWavAudio() {
    movie.currentTrackId = movie.soundTrackId;
    Mp4Track* t = CurrentTrack();
    if (!t) return 0;
    const int64_t fileSize = audioSource_.size();
    int64_t pos = 0, dataAt = -1;
    uint64_t dataSize = 0;
    uint16_t channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0, byteRate = 0;
    while (pos + 8 <= fileSize) {
        uint8_t h[8];
        audioSource_.seek(pos);
        if (audioSource_.read(reinterpret_cast<char*>(h), 8) != 8) break;
        const uint32_t size = Le32(h + 4);
        const int64_t body = pos + 8;
        if (std::equal(h, h + 4, "RIFF")) {
            uint8_t form[4];
            if (audioSource_.read(reinterpret_cast<char*>(form), 4) != 4 ||
                !std::equal(form, form + 4, "WAVE"))
                return 0;
            pos = body + 4;
            continue;
        }
        if (std::equal(h, h + 4, "fmt ")) {
            uint8_t f[16];
            if (size < 16 || audioSource_.read(reinterpret_cast<char*>(f), 16) != 16) return 0;
            channels = Le16(f + 2);
            rate = Le32(f + 4);
            byteRate = Le32(f + 8);
            blockAlign = Le16(f + 12);
            bits = Le16(f + 14);
        } else if (std::equal(h, h + 4, "data")) {
            dataAt = body;
            // A recording cut off before its sizes were written: what is there.
            dataSize = std::min<uint64_t>(size, uint64_t(fileSize - body));
        }
        pos = body + int64_t(size) + (size & 1);   // RIFF chunks are word aligned
    }
    if (dataAt < 0 || dataSize == 0 || rate == 0 || blockAlign == 0) return 0;
    audioObjectType = 0;
    soundRate = soundOutputRate = rate;
    soundChannels = int16_t(channels);
    soundSampleBits = int16_t(bits);
    t->rate = rate;
    t->timescale = rate;
    const uint64_t perChunk = byteRate ? byteRate : uint64_t(rate) * blockAlign;
    const uint32_t frames = uint32_t(dataSize / blockAlign);
    AddSampleTimes(1, frames);
    t->sampleSizes.clear();
    t->sampleCount = frames;
    t->fixedSampleSize = blockAlign;
    audioSource_.seek(dataAt);
    chunkNumber = 0;
    uint64_t left = uint64_t(frames) * blockAlign;
    int64_t written = 0;
    std::vector<uint8_t> block;
    while (ok && left > 0) {
        AddChunkOffset(uint64_t(file_.pos()));
        block.resize(size_t(std::min(left, perChunk)));
        const int64_t got = audioSource_.read(reinterpret_cast<char*>(block.data()), int64_t(block.size()));
        if (got <= 0) break;
        WriteAll(block.data(), got);
        written += got;
        left -= uint64_t(got);
        samplesInChunk = uint32_t(uint64_t(got) / blockAlign);
        ChunkEvent(Mp4Chunk::Close);
    }
    UpdateDurations();
    SetSoundEntry();
    t->avgBitrate = blockAlign;   // bytes per packet
    t->maxBitrate = 1;   // frames per packet
    return written;
}

void Mp4File::SetSoundEntry() {
    Mp4Track* t = CurrentTrack();
    if (!t) return;
    t->channelCount = uint16_t(soundChannels);
    t->sampleSize = uint16_t(soundSampleBits);
    t->sampleRate = soundRate << 16;
    // Bits per 1024-sample frame into bits per second, in 32 bits as stored.
    t->maxBitrate = uint32_t(t->timescale * t->maxBitrate) >> 10;
    t->avgBitrate = uint32_t(t->timescale * t->avgBitrate) >> 10;
}

bool Mp4File::WriteWholeFile() {
    WriteAll(BuildBox(Mp4FourCC("ftyp")).data(), int64_t(BuildBox(Mp4FourCC("ftyp")).size()));
    WriteMediaData(Mp4FourCC("vide"));
    if (Mp4Track* v = VideoTrack(); v && trimLeadIn_ > 0 && !v->editDurations.empty()) {
        // The cut begins at the key picture before the start time; the edit list
        // hides the lead-in so that picture and sound start together.
        const uint64_t leadIn = std::min<uint64_t>(trimLeadIn_, v->mediaDuration);
        v->editMediaTimes[0] = int64_t(leadIn);
        const uint64_t leadInMovie = v->timescale ? leadIn * movie.timescale / v->timescale : 0;
        v->editDurations[0] = v->duration - std::min(v->duration, leadInMovie);
    }
    WriteMediaData(Mp4FourCC("soun"));
    const std::vector<uint8_t> moov = BuildBox(Mp4FourCC("moov"));
    WriteAll(moov.data(), int64_t(moov.size()));
    return ok;
}

bool Mp4File::Trim(QString& video, int64_t startMs, int64_t endMs) {
    if (video.contains(".h264")) return true;
    if (!Open(video) || !VideoTrack()) return Fail(error_.isEmpty() ? "no video track" : error_);
    movie.currentTrackId = movie.videoTrackId;
    Mp4Track* t = VideoTrack();
    if (!StartReading()) return false;
    const uint32_t total = sampleTotal_;
    uint32_t first = startMs >= 0 ? std::min(SampleOfTime(uint32_t(startMs)), total) : 0;
    const uint32_t last = endMs >= 0 ? std::min(SampleOfTime(uint32_t(endMs)), total) : total;
    // Start at the key picture at or before the start: a cut that begins with a
    // P slice shows broken pictures until the next key picture.
    uint32_t key = first;
    if (!t->syncSamples.empty() && first < total) {
        key = 0;
        for (uint32_t s : t->syncSamples)
            if (s >= 1 && s - 1 <= first) key = s - 1;
    }
    auto timeOf = [&](uint32_t index) {
        uint64_t ticks = 0, seen = 0;
        for (size_t i = 0; i < t->sttsCounts.size() && seen < index; ++i) {
            const uint64_t n = std::min<uint64_t>(t->sttsCounts[i], index - seen);
            ticks += n * t->sttsDeltas[i];
            seen += n;
        }
        return ticks;
    };
    trimLeadIn_ = 0;
    if (startMs >= 0 && first < total) {
        const uint64_t startTicks = uint64_t(startMs) * t->timescale / 1000;
        const uint64_t keyTicks = timeOf(key);
        trimLeadIn_ = startTicks > keyTicks ? startTicks - keyTicks : 0;
    }
    first = key;

    // A private file of our own beside the source (created 0600, unique name),
    // never a fixed name that could be a user's file or another export's.
    QTemporaryFile temp(QFileInfo(video).absolutePath() + "/.zenu-trim-XXXXXX.h264");
    temp.setAutoRemove(false);
    if (!temp.open()) {
        Close();
        return Fail("cannot create the trim file");
    }
    bool good = true;
    std::vector<uint8_t> block;
    for (uint32_t i = first; i < last && good; ++i) {
        const uint32_t size = SampleSize(i);
        file_.seek(int64_t(SampleOffset(i)));
        AdvanceCursor();
        for (uint32_t done = 0; done < size && good;) {
            const uint32_t n = uint32_t(std::min<int64_t>(size - done, kTrimBlock));
            block.resize(n);
            if (file_.read(reinterpret_cast<char*>(block.data()), n) != n ||
                temp.write(reinterpret_cast<const char*>(block.data()), n) != n)
                good = false;
            done += n;
        }
    }
    Close();
    temp.close();
    if (!good) {
        QFile::remove(temp.fileName());
        return Fail("trim: short read or write");
    }
    video = QFileInfo(temp.fileName()).absoluteFilePath();
    return true;
}

namespace {

// A new file of our own beside the output (created 0600, unique name): the mux
// writes there and replaces the output only once the whole file is written, so a
// failure part way (a full disk, a read error) leaves the output, and a source
// muxed in place, as they were.
QString NewFileBeside(const QString& output) {
    QTemporaryFile temp(QFileInfo(output).absolutePath() + "/.zenu-mux-XXXXXX.mp4");
    temp.setAutoRemove(false);
    if (!temp.open()) return QString();
    const QString name = temp.fileName();
    temp.close();
    return name;
}

// The finished file takes the output's name (one rename: the output is the old
// file or the new one, never a part), with the old file's permissions or the usual ones.
bool ReplaceWith(const QString& written, const QString& output) {
    const QFileInfo old(output);
    const QFileDevice::Permissions permissions = old.exists()
                                                     ? QFile::permissions(output)
                                                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(written, permissions);
    return ::rename(QFile::encodeName(written).constData(), QFile::encodeName(output).constData()) == 0;
}

}   // namespace

bool Mp4File::Mux(const QString& output, const QString& video, const QString& audio) {
    ClearMovie();
    trimLeadIn_ = 0;
    QString source = video;
    bool trimmed = false;
    if ((trimStart >= 0 || trimEnd >= 0) && !video.contains(".h264")) {
        if (!Trim(source, trimStart, trimEnd)) return false;
        trimmed = source != video;
        Mp4Track* t = VideoTrack();
        sps_ = t && !t->sps.empty() ? t->sps.front() : std::vector<uint8_t>();
        pps_ = t && !t->pps.empty() ? t->pps.front() : std::vector<uint8_t>();
        const uint64_t leadIn = trimLeadIn_;
        ClearMovie();
        trimLeadIn_ = leadIn;
    }
    if (!QFileInfo(source).suffix().contains("h264")) return MuxFromMp4(output, source, audio);

    file_.close();
    const QString written = NewFileBeside(output);
    file_.setFileName(written);
    videoSource_.setFileName(source);
    audioSource_.setFileName(audio);
    bool result = false;
    if (!written.isEmpty() && file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        AddSourceTracks();
        if (trimmed) {
            movie.currentTrackId = movie.videoTrackId;
            if (!sps_.empty()) AddSps(sps_.data(), uint16_t(sps_.size()));
            if (!pps_.empty()) AddPps(pps_.data(), uint16_t(pps_.size()));
        }
        result = WriteWholeFile() && !badInput_;
    } else {
        Fail("cannot create " + output);
    }
    if (!file_.flush()) result = Fail("short write");
    file_.close();
    videoSource_.close();
    audioSource_.close();
    if (trimmed) QFile::remove(source);
    if (result && !ReplaceWith(written, output)) result = Fail("cannot replace " + output);
    if (!result && !written.isEmpty()) QFile::remove(written);
    return result;
}

bool Mp4File::MuxFromMp4(const QString& output, const QString& video, const QString& audio) {
    ClearMovie();
    if (!Open(video) || !VideoTrack()) return Fail(error_.isEmpty() ? "no video track" : error_);
    const Mp4DataRange first = movie.ranges.empty() ? Mp4DataRange{} : movie.ranges.front();
    // The new tail goes after the video data: an index in front of it (as a
    // "fast start" file keeps it) would then describe the file twice.
    if (movie.ranges.empty() || movie.moovOffset < first.offset + int64_t(first.size))
        return Fail("the video file does not keep its media data before its index");
    file_.close();
    // Also in place (output equal to video): the source is copied and kept whole
    // until the new file is done.
    const QString written = NewFileBeside(output);
    if (written.isEmpty()) return Fail("cannot create a file beside " + output);
    QFile::remove(written);
    if (!QFile::copy(video, written)) {
        QFile::remove(written);
        return Fail("cannot copy the video to " + output);
    }
    QFile::setPermissions(written, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file_.setFileName(written);
    audioSource_.setFileName(audio);
    if (!file_.open(QIODevice::ReadWrite)) {
        QFile::remove(written);
        return Fail("cannot open " + written);
    }
    AddSourceTracks();
    file_.seek(first.offset + int64_t(first.size));
    WriteMediaData(Mp4FourCC("soun"));
    const std::vector<uint8_t> moov = BuildBox(Mp4FourCC("moov"));
    WriteAll(moov.data(), int64_t(moov.size()));
    // The old tail may have been longer than the new one.
    if (ok && !file_.resize(file_.pos())) Fail("cannot truncate " + written);
    if (ok && !file_.flush()) Fail("short write");
    file_.close();
    audioSource_.close();
    if (badInput_) ok = false;
    if (ok && !ReplaceWith(written, output)) Fail("cannot replace " + output);
    if (!ok) QFile::remove(written);
    return ok;
}

bool MuxRecordingVideo(const QString& output, const QString& video, const QString& audio, int64_t startMs,
                       int64_t endMs) {
    Mp4File f;
    f.trimStart = startMs;
    f.trimEnd = endMs;
    if (f.Mux(output, video, audio)) return true;
    qWarning("video export %s: %s", qUtf8Printable(output), qUtf8Printable(f.ErrorText()));
    return false;
}
