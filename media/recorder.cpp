/*
 * Turns blocks of 32-bit samples into a WAV file on disk while two threads work at once.
 * WriteSamples maps the channels into a scratch buffer, feeds the peak store and packs the result
 * into a ring of slots; Flush writes each full slot to the file, and Stop adds the partly filled
 * slot, the peak chunk and the final sizes. A slot belongs to the audio thread while its free flag
 * is 1 and to the writing side while it is 0. The constructor picks a name and allocates the
 * buffers, and Start must succeed before samples are pushed.
 */
#include "recorder.h"

#include <algorithm>
#include <cstring>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Copies no terminator and does not pad, so the field must already be zeroed; text longer than
// size is cut.
void PutText(uint8_t* p, const char* text, int size) {
    int n = std::min<int>(size, int(std::strlen(text)));
    std::memcpy(p, text, size_t(n));
}

// The video name counts as well, even for a recording without video. It is derived by the same
// replacement as in VideoFileName, so the two must change together.
bool NameTaken(const QString& wavPath) {
    QString mp4 = wavPath;
    mp4.replace(".wav", ".mp4");
    return QFileInfo::exists(wavPath) || QFileInfo::exists(mp4);
}

}   // namespace

int64_t AbsSample(int32_t sample) {
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    int64_t v = sample;
    return v < 0 ? -v : v;
}

uint8_t PeakPoint(int64_t maxAbs) {
    // Half scale, 2^30, gives 128; anything below 2^23 gives 0.
    int64_t p = maxAbs >> 23;
    return uint8_t(p > 255 ? 255 : p);
}

// Low bytes are cut off without rounding and the rest is stored lowest byte first: 0x12345678
// becomes 34 12 at 16 bits and 56 34 12 at 24 bits.
void PackSamples(uint8_t* destination, const int32_t* samples, int count, int bits) {
    if (bits == 24) {
        for (int i = 0; i < count; ++i) {
            uint32_t s = uint32_t(samples[i]);
            destination[3 * i] = uint8_t(s >> 8);
            destination[3 * i + 1] = uint8_t(s >> 16);
            destination[3 * i + 2] = uint8_t(s >> 24);
        }
    } else if (bits == 16) {
        for (int i = 0; i < count; ++i) {
            uint32_t s = uint32_t(samples[i]);
            destination[2 * i] = uint8_t(s >> 16);
            destination[2 * i + 1] = uint8_t(s >> 24);
        }
    } else {
        std::memcpy(destination, samples, size_t(count) * 4);
    }
}

// Number 0 yields "000" for %n, %s and %t alike, which the constructor relies on to build its
// search mask. Otherwise %n has at least three digits: 7 gives "007" and 120 stays "120". The base
// name goes in first, so placeholders inside it are expanded by the later steps.
QString RecordFileBaseName(const QString& baseName, int number, const QString& pattern) {
    QString name = pattern;
    name.replace("%b", baseName);
    name.replace("%i", baseName);
    name.replace("%d", baseName);
    name.replace("%n",
                 number >= 100 ? QString::number(number) : QString("%1").arg(number, 3, 10, QChar('0')));
    QDateTime now = QDateTime::currentDateTime();
    name.replace("%s", number <= 0 ? QString("000") : now.toString("yyMMdd-HHmmss"));
    name.replace("%t", number <= 0 ? QString("000") : now.toString("yy-MM-dd HH-mm-ss"));
    name = name.simplified();
    // No subfolders and nothing a file system refuses.
    static const char kDropped[] = "\\<>:\"/|?*%`'";
    for (const char* c = kDropped; *c; ++c) name.remove(QChar(*c));
    return name;
}

Recorder::Recorder(const QString& folder, const QString& baseName, int number, const QString& pattern,
                   RecordVideo* video)
    : videoFile(video), folder_(folder) {
    QDir dir(folder);
    if (!dir.exists() && !dir.mkpath(".")) {
        folderError = true;
        return;
    }
    if (number < 0) {
        number = 1;
        if (pattern.contains("%n")) {
            QString wild =
                QString(folder + "/" + RecordFileBaseName(baseName, 0, pattern) + ".wav").replace("000", "*");
            wild.remove(folder + "/");
            QStringList files = dir.entryList(QStringList{wild}, QDir::Files, QDir::Name);
            // With the pattern "%b_%n" and the base name "Show" the mask is "Show_*.wav". If the
            // last match is "Show_007.wav", both name and pattern are split at "_" and ".", %n is
            // part 1, and "007" gives number 8. A part that is not a number converts to 0, so
            // numbering starts at 1, as it does without a match.
            if (!files.isEmpty()) {
                QString last = files.last();
                QString pat = pattern;
                last.replace(".", "_");
                pat.replace(".", "_");
                QStringList lastParts = last.split("_");
                QStringList patParts = pat.split("_");
                int at = patParts.indexOf("%n");
                if (at >= 0 && at < lastParts.size()) number = lastParts[at].toInt() + 1;
            }
        }
    }
    baseName_ = baseName;
    pattern_ = pattern;
    MakeFileName(folder, baseName, number, pattern);
    TakeFreeName();

    // A temporary file, so no user file is touched by the test.
    QTemporaryFile probe(folder + "/.zenu-write-test-XXXXXX");
    if (!probe.open()) {
        folderError = true;
        return;
    }
    probe.close();

    // A video file that cannot be opened counts as a folder error, so Start refuses the whole
    // recording rather than making one without its picture.
    if (videoFile && !videoFile->OpenForRecording(VideoFileName())) folderError = true;

    // Sized for four bytes per sample, the widest format, so Start can change the bit depth
    // without allocating again. At 16 bits only the first half of each slot is used.
    for (Slot& s : slots_) s.bytes.reset(new uint8_t[size_t(kRecordSlotSamples) * 4]);
    peakBlocks_[0].reset(new uint8_t[kPeakBlockSize]);
    peakBlockCount_ = 1;
    spareBlock_.store(new uint8_t[kPeakBlockSize], std::memory_order_release);
    scratch_.reset(new int32_t[kRecordScratchSamples]);

    // Only the fields known by now are set here. Start adds the channel count; Stop adds the chunk
    // size, the number of peak frames and the position of the highest peak.
    std::memcpy(levl_, "levl", 4);
    Put32(levl_ + 12, 1);
    Put32(levl_ + 16, 1);
    Put32(levl_ + 20, kPeakFrames);
    Put32(levl_ + 32, 0xFFFFFFFFu);
    Put32(levl_ + 36, kLevlHeaderSize);
    QDateTime now = QDateTime::currentDateTime();
    QDate d = now.date();
    QTime t = now.time();
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d:%02d:%02d:%02d:%02d:%02d:%03d", d.year(), d.month(), d.day(),
                  t.hour(), t.minute(), t.second(), t.msec());
    PutText(levl_ + 40, stamp, 28);
}

void Recorder::TakeFreeName() {
    // A new recording never takes an existing name: the next free number, or
    // "_n" after a name without one (an import beside an earlier recording).
    if (NameTaken(path_)) {
        if (pattern_.contains("%n")) {
            // MakeFileName also updates fileNumber, so FileNumber reports the number really used
            // and not the one first asked for.
            int n = fileNumber;
            for (int i = 0; i < 100000 && NameTaken(path_); ++i)
                MakeFileName(folder_, baseName_, ++n, pattern_);
        } else {
            // Drops the four characters of ".wav" and builds each try from the same stem:
            // "take.wav", then "take_1.wav", then "take_2.wav".
            QString stem = path_.left(path_.size() - 4);
            QString free = path_;
            for (int i = 1; i < 100000 && NameTaken(free); ++i)
                free = stem + "_" + QString::number(i) + ".wav";
            path_ = free;
        }
    }
    // MakeFileName changes only path_; this is where file_ takes the name over. QFile must not be
    // renamed this way while open, so Start calls TakeFreeName only with the file closed.
    file_.setFileName(path_);
}

// Closing here writes neither the slots still in the ring nor the peak chunk; that takes a Stop
// beforehand. The spare block is owned through a raw atomic pointer, so it has to be deleted by
// hand.
Recorder::~Recorder() {
    if (file_.isOpen()) file_.close();
    delete[] spareBlock_.exchange(nullptr);
}

QString Recorder::VideoFileName() const {
    QString mp4 = path_;
    return mp4.replace(".wav", ".mp4");
}

void Recorder::MakeFileName(const QString& folder, const QString& baseName, int number,
                            const QString& pattern) {
    path_ = folder + "/" + RecordFileBaseName(baseName, number, pattern) + ".wav";
    fileNumber = number;
}

// The offsets depend on each other: the bext data starts at 20 and is 604 bytes long, so "fmt "
// sits at 624, its 16 bytes end at 648 where "data" begins, and the audio starts at 656,
// kRecordHeaderSize. The sizes at 4 and 652 stay zero until WriteSizes fills them in.
void Recorder::FillHeader() {
    std::memset(header_, 0, sizeof header_);
    std::memcpy(header_, "RIFF", 4);
    std::memcpy(header_ + 8, "WAVE", 4);
    std::memcpy(header_ + 12, "bext", 4);
    Put32(header_ + 16, 604);
    QDateTime now = QDateTime::currentDateTime();
    PutText(header_ + 340, now.toString("yyyy-MM-dd").toLatin1().constData(), 10);
    PutText(header_ + 350, now.toString("HH:mm:ss").toLatin1().constData(), 8);
    int64_t ms = now.time().isValid() ? now.time().msecsSinceStartOfDay() : 0;
    // Samples since midnight: 01:00 at 48000 Hz is 3600000 ms and gives 172800000. At 96000 Hz a
    // late hour exceeds 32 bits, hence the second word.
    uint64_t ref = uint64_t(ms) * uint64_t(rate_) / 1000;
    Put32(header_ + 358, uint32_t(ref));
    Put32(header_ + 362, uint32_t(ref >> 32));
    std::memcpy(header_ + 624, "fmt ", 4);
    Put32(header_ + 628, 16);
    Put16(header_ + 632, 1);
    Put16(header_ + 634, uint32_t(channels_));
    Put32(header_ + 636, uint32_t(rate_));
    int align = channels_ * (bits_ / 8);
    Put32(header_ + 640, uint32_t(rate_ * align));
    Put16(header_ + 644, uint32_t(align));
    Put16(header_ + 646, uint32_t(bits_));
    std::memcpy(header_ + 648, "data", 4);
}

// Unusable format values are replaced, not refused: a rate of 0 or less becomes 48000, channels
// are clamped to 1..8, and a bit depth other than 24 or 32 becomes 16. The producer and consumer
// fields are reset without locking, so neither WriteSamples nor Flush may run during this call.
bool Recorder::Start(const RecorderFormat& format) {
    if (folderError) return false;
    rate_ = format.sampleRate > 0 ? format.sampleRate : 48000;
    channels_ = std::clamp(format.channels, 1, kRecordMaxChannels);
    bits_ = (format.bits == 24 || format.bits == 32) ? format.bits : 16;
    Put32(levl_ + 24, uint32_t(channels_));
    gap_ = false;
    FillHeader();
    writeFailed_.store(false, std::memory_order_relaxed);
    // Unbuffered: a failed write shows at the write that failed, so the sizes in
    // the header never count bytes that did not reach the disk.
    bool opened = false;
    if (file_.isOpen()) {
        // A second Start of this recording: the file is its own.
        file_.close();
        opened = file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    } else {
        // Hours may have passed since the name was chosen: a file that appeared
        // under it since (an import, a copy, a restore) is never truncated. The
        // exclusive create settles a race with the check.
        const QString chosen = path_;
        for (int i = 0; i < 100 && !opened; ++i) {
            TakeFreeName();
            opened = file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
            // If nothing exists under the name, the open failed for another reason, and a
            // different name would not help.
            if (!opened && !QFileInfo::exists(path_)) break;
        }
        // The constructor opened the companion under the earlier name; it has to follow so that
        // both files keep the same base name.
        if (opened && path_ != chosen && videoFile) videoFile->OpenForRecording(VideoFileName());
    }
    if (!opened ||
        file_.write(reinterpret_cast<const char*>(header_), kRecordHeaderSize) != kRecordHeaderSize) {
        if (opened) {
            file_.close();
            QFile::remove(path_);
        }
        writeFailed_.store(true, std::memory_order_release);
        return false;
    }

    for (Slot& s : slots_) s.free.store(1, std::memory_order_relaxed);
    current_ = 0;
    fill_ = 0;
    stalled_ = false;
    readIndex_ = 0;
    anyAudio_ = false;
    pendingSilence_.store(0, std::memory_order_relaxed);
    // Block 0 is kept for reuse, which is why the count restarts at 1; the later blocks are
    // released.
    for (int i = 1; i < peakBlockCount_; ++i) peakBlocks_[i].reset();
    peakBlockCount_ = 1;
    peakPos_ = 0;
    frameCounter_ = 0;
    std::fill(std::begin(channelMax_), std::end(channelMax_), 0);
    // Below any possible peak, so even a silent first window is recorded as the highest one so
    // far.
    largestMax_ = -1;
    peakOfPeaks_ = 0xFFFFFFFFu;
    peakFramesClosed_ = 0;
    written_ = 0;
    limitReached_.store(false, std::memory_order_relaxed);
    dropped_.store(0, std::memory_order_relaxed);
    if (!spareBlock_.load(std::memory_order_relaxed))
        spareBlock_.store(new uint8_t[kPeakBlockSize], std::memory_order_release);

    if (videoFile && format.videoFrameRate != 0) {
        videoFile->SetVideoFormat(format.videoWidth & 0xFFFF, format.videoHeight & 0xFFFF,
                                  format.videoFrameRate, 90000);
        videoFile->StartRecording();
    }
    return true;
}

// The window state carries over between calls, since device blocks need not be multiples of 256. A
// block of 480 frames closes one window and leaves 224 frames counted; the next call closes
// another after 32 more.
void Recorder::UpdatePeaks(const int32_t* mapped, int frames) {
    for (int f = 0; f < frames; ++f) {
        const int32_t* frame = mapped + size_t(f) * channels_;
        for (int c = 0; c < channels_; ++c) channelMax_[c] = std::max(channelMax_[c], AbsSample(frame[c]));
        if (++frameCounter_ < kPeakFrames) continue;
        frameCounter_ = 0;
        for (int c = 0; c < channels_; ++c) {
            // Strictly greater, so the earliest of equal peaks wins. The position is the first
            // frame of its window: window 3, counted from 0, gives 768.
            if (channelMax_[c] > largestMax_) {
                largestMax_ = channelMax_[c];
                peakOfPeaks_ = uint32_t(peakFramesClosed_ * kPeakFrames);
            }
            if (peakPos_ == peakBlockPoints_) {
                // The timer thread keeps a spare block ready; without one (or
                // past the last block) the point is lost, never allocated here.
                uint8_t* spare = peakBlockCount_ < kPeakBlocks
                                     ? spareBlock_.exchange(nullptr, std::memory_order_acq_rel)
                                     : nullptr;
                if (spare) {
                    peakBlocks_[peakBlockCount_++].reset(spare);
                    peakPos_ = 0;
                }
            }
            if (peakPos_ < peakBlockPoints_)
                peakBlocks_[peakBlockCount_ - 1][size_t(peakPos_++)] = PeakPoint(channelMax_[c]);
            channelMax_[c] = 0;
        }
        ++peakFramesClosed_;
    }
}

// Copies packed samples into the current slot and hands it over once full. The ring holds 65536
// samples, about 0.68 seconds of stereo at 48000 Hz; if Flush stays away longer than that, frames
// are dropped and counted.
void Recorder::PushFrames(const int32_t* mapped, int frames) {
    const int width = bits_ / 8;
    const int capacity = SlotBytes();
    int samples = frames * channels_;
    while (samples > 0) {
        Slot& slot = slots_[current_];
        if (stalled_) {
            // The consumer still writes this slot: never touch it, drop instead.
            if (slot.free.load(std::memory_order_acquire) != 1) {
                dropped_.fetch_add(uint64_t(samples / channels_), std::memory_order_relaxed);
                return;
            }
            stalled_ = false;
            fill_ = 0;
        }
        int room = (capacity - fill_) / width;
        int n = std::min(room, samples);
        PackSamples(slot.bytes.get() + fill_, mapped, n, bits_);
        mapped += n;
        samples -= n;
        fill_ += n * width;
        if (fill_ == capacity) {
            // The release store publishes the packed bytes to the acquire load in Flush, so it
            // must come after the last write to the slot.
            slot.free.store(0, std::memory_order_release);
            current_ = (current_ + 1) % kRecordSlots;
            fill_ = 0;
            stalled_ = slots_[current_].free.load(std::memory_order_acquire) != 1;
        }
    }
}

void Recorder::WriteSamples(const int32_t* samples, int frames, int channels) {
    // scratch_ is null when the constructor gave up early on a folder error.
    if (frames <= 0 || channels <= 0 || !samples || !scratch_) return;
    if (limitReached_.load(std::memory_order_acquire) || writeFailed_.load(std::memory_order_acquire)) {
        dropped_.fetch_add(uint64_t(frames), std::memory_order_relaxed);
        return;
    }
    // Audio ahead of the first key picture is discarded, not queued; gap_ remembers this, so the
    // first block after it can ask for the silence that covers the video delay.
    if (videoFile && videoFile->AwaitingKeyFrame()) {
        gap_ = true;
        return;
    }
    if (gap_) {
        gap_ = false;
        // The delay is in milliseconds: 40 ms at 48000 Hz makes 1920 frames of zeros.
        int64_t d = videoFile ? videoFile->VideoDelay() : 0;
        // The companion waits only for its first picture, so nothing is in the
        // file yet: the timer thread writes the zeros ahead of the first slot
        // rather than pushing them through (and lapping) the ring.
        if (d > 0 && !anyAudio_) pendingSilence_.store(d * rate_ / 1000, std::memory_order_release);
    }
    anyAudio_ = true;
    // Larger blocks are split so that the mapped samples fit scratch_: 65536 frames at a time in
    // stereo.
    const int maxFrames = kRecordScratchSamples / channels_;
    while (frames > 0) {
        int n = std::min(frames, maxFrames);
        int32_t* out = scratch_.get();
        for (int f = 0; f < n; ++f) {
            const int32_t* in = samples + size_t(f) * channels;
            int32_t* o = out + size_t(f) * channels_;
            // Each side is halved before adding, because the sum of two loud samples would
            // overflow 32 bits.
            if (channels == 2 && channels_ == 1) o[0] = (in[0] >> 1) + (in[1] >> 1);
            else
                for (int c = 0; c < channels_; ++c) o[c] = in[c % channels];
        }
        UpdatePeaks(out, n);
        PushFrames(out, n);
        samples += size_t(n) * channels;
        frames -= n;
    }
}

void Recorder::WritePendingSilence() {
    // Taking the value and clearing it in one step means the zeros are written once, although both
    // Flush and Stop call this.
    int64_t frames = pendingSilence_.exchange(0, std::memory_order_acq_rel);
    if (frames <= 0) return;
    static const uint8_t zeros[4096] = {};
    int64_t bytes = frames * channels_ * (bits_ / 8);
    while (bytes > 0) {
        int64_t n = std::min<int64_t>(bytes, sizeof zeros);
        WriteSlotBytes(zeros, n);
        bytes -= n;
    }
}

void Recorder::WriteSlotBytes(const uint8_t* bytes, int64_t count) {
    if (limitReached_.load(std::memory_order_relaxed)) return;
    // Room for the levl chunk of everything so far, then the 32-bit sizes.
    uint64_t align = uint64_t(channels_) * uint64_t(bits_ / 8);
    uint64_t frames = (written_ + uint64_t(count)) / align;
    uint64_t levl = kLevlHeaderSize + (frames / kPeakFrames + 1) * uint64_t(channels_);
    // A slot that does not fit is refused whole. A first 16-bit stereo slot has 16384 bytes or
    // 4096 frames, so its peak chunk is reckoned at 128 + 17 * 2 = 162 bytes and the file at
    // 17202.
    if (kRecordHeaderSize + written_ + uint64_t(count) + levl > sizeLimit_) {
        limitReached_.store(true, std::memory_order_release);
        return;
    }
    if (writeFailed_.load(std::memory_order_relaxed)) return;
    const qint64 n = file_.write(reinterpret_cast<const char*>(bytes), count);
    if (n == count) {
        written_ += uint64_t(count);
        return;
    }
    // A full disk: the file keeps the whole frames that reached it and the
    // header says exactly that much.
    if (n > 0) written_ += uint64_t(n) / align * align;
    file_.resize(qint64(kRecordHeaderSize + written_));
    WriteSizes(0);
    writeFailed_.store(true, std::memory_order_release);
}

void Recorder::Flush() {
    if (!file_.isOpen()) return;
    if (!spareBlock_.load(std::memory_order_acquire))
        spareBlock_.store(new uint8_t[kPeakBlockSize], std::memory_order_release);
    const uint64_t before = written_;
    // Slots fill in order, so the oldest full one is always next.
    for (int i = 0; i < kRecordSlots; ++i) {
        Slot& slot = slots_[readIndex_];
        if (slot.free.load(std::memory_order_acquire) != 0) break;
        // Has to follow the acquire load above: the audio thread stores the silence before it
        // hands over its first slot, so seeing the slot full guarantees seeing the silence too.
        WritePendingSilence();
        WriteSlotBytes(slot.bytes.get(), SlotBytes());
        // Given back only after the write, or the audio thread could overwrite bytes still on
        // their way to the file. Slots are freed even when the limit or a failure kept them from
        // being written.
        slot.free.store(1, std::memory_order_release);
        readIndex_ = (readIndex_ + 1) % kRecordSlots;
    }
    // Sizes as of this flush, so a recording cut off by a crash still reads up
    // to here (levl is only added at Stop).
    if (written_ != before) WriteSizes(0);
    file_.flush();
}

// The data size covers the audio alone, while the RIFF size is the whole file less its first 8
// bytes: 16384 audio bytes without a tail give 17032. The last seek returns to the end, because
// the next write must append there.
void Recorder::WriteSizes(uint64_t tail) {
    uint8_t size[4];
    Put32(size, uint32_t(written_));
    file_.seek(652);
    file_.write(reinterpret_cast<const char*>(size), 4);
    Put32(size, uint32_t(kRecordHeaderSize + written_ + tail - 8));
    file_.seek(4);
    file_.write(reinterpret_cast<const char*>(size), 4);
    file_.seek(qint64(kRecordHeaderSize + written_ + tail));
}

int Recorder::Stop() {
    if (!file_.isOpen()) return 0;
    Flush();
    // Needed for a recording too short to have filled a slot, where Flush never reached the
    // silence.
    WritePendingSilence();
    if (!stalled_ && fill_ > 0) WriteSlotBytes(slots_[current_].bytes.get(), fill_);
    fill_ = 0;
    const uint64_t n = written_;
    bool noPicture = videoFile && videoFile->AwaitingKeyFrame();
    // Without audio, or with a video that never got its key picture, there is nothing worth
    // keeping, so both files are removed.
    if (noPicture || n == 0) {
        file_.close();
        QFile::remove(path_);
        if (videoFile) QFile::remove(VideoFileName());
        return 0;
    }
    uint64_t p = uint64_t(peakBlockCount_ - 1) * uint64_t(peakBlockPoints_) + uint64_t(peakPos_);
    // The 128-byte levl header less the 8 bytes of chunk name and size, plus one byte per point.
    Put32(levl_ + 4, uint32_t(120 + p));
    Put32(levl_ + 28, uint32_t(p / uint64_t(channels_)));
    Put32(levl_ + 32, peakOfPeaks_);
    bool levlWritten = !writeFailed_.load(std::memory_order_relaxed) &&
                       file_.write(reinterpret_cast<const char*>(levl_), kLevlHeaderSize) == kLevlHeaderSize;
    for (int i = 0; i < peakBlockCount_ && levlWritten; ++i) {
        // Every block before the last is full; only the last one ends at peakPos_.
        int used = i + 1 < peakBlockCount_ ? peakBlockPoints_ : peakPos_;
        levlWritten = file_.write(reinterpret_cast<const char*>(peakBlocks_[i].get()), used) == used;
    }
    if (levlWritten) {
        WriteSizes(kLevlHeaderSize + p);
    } else {
        // No room for the peak chunk: the audio stays, described as it is.
        file_.resize(qint64(kRecordHeaderSize + written_));
        WriteSizes(0);
        // The result is still 1, since the audio is kept; the caller learns of the lost peak chunk
        // through WriteFailed.
        writeFailed_.store(true, std::memory_order_release);
    }
    file_.close();
    if (videoFile) videoFile->FinishRecording();
    return 1;
}
