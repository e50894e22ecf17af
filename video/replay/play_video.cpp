#include "play_video.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "video/decoder/video_decoder.h"

namespace {
bool IsIdr(const std::vector<uint8_t>& s) { return !s.empty() && (s[0] & 0x1F) == 5; }
}   // namespace

PlayVideo::PlayVideo(std::unique_ptr<VideoTrackReader> reader, std::function<int64_t()> audioTimeMs)
    : reader_(std::move(reader)), audioTimeMs_(std::move(audioTimeMs)) {}

PlayVideo::~PlayVideo() {
    EndStills();
    running_ = false;
    if (isRunning()) wait(kStopWaitMs);
    // The pauses end with running dropped, so the thread is gone by now; a sample
    // being read still finishes under the lock.
    if (isRunning()) wait();
}

QString PlayVideo::CompanionPath(const QString& audioPath) {
    const QFileInfo a(audioPath);
    return a.absolutePath() + "/" + a.completeBaseName() + ".mp4";
}

bool PlayVideo::OpenFor(const QString& audioPath) {
    QMutexLocker g(&lock_);
    error_.clear();
    const QFileInfo companion(CompanionPath(audioPath));
    if (!companion.exists()) return false;   // no video: not an error
    if (!reader_ || !reader_->Open(companion.absoluteFilePath())) {
        error_ = QStringLiteral("Cannot read mp4v file");
        return false;
    }
    return true;
}

void PlayVideo::SetDecoder(VideoDecoder* decoder) {
    QMutexLocker g(&lock_);
    decoder_ = decoder;
}

QString PlayVideo::ErrorText() const {
    QMutexLocker g(&lock_);
    return error_;
}

bool PlayVideo::Play(bool on, int startMs) {
    EndStills();
    if (!on) {
        running_ = false;
        if (isRunning()) wait(kStopWaitMs);
        QMutexLocker g(&lock_);
        if (reader_) reader_->Close();
        return error_.isEmpty();
    }
    // A loop that ended at the end of the file is let go before the lock is taken.
    if (isRunning() && !running_.load()) wait();
    QMutexLocker g(&lock_);
    if (!decoder_) {
        error_ = QStringLiteral("VideoDecoder not set");
        return false;
    }
    if (!reader_ || !reader_->StartReading()) {
        error_ = QStringLiteral("Cannot Start mp4v file, wrong format ??");
        return false;
    }
    position_ = 0;
    startMs_ = startMs;
    if (isRunning() && !running_.load()) {
        g.unlock();
        wait();
        g.relock();
    }
    if (!isRunning()) {
        running_ = true;
        start(QThread::NormalPriority);
    }
    return error_.isEmpty();
}

bool PlayVideo::ShowFrameAt(int ms) {
    {
        QMutexLocker g(&lock_);
        if (!decoder_) {
            error_ = QStringLiteral("VideoDecoder not set");
            return false;
        }
    }
    QMutexLocker s(&stillLock_);
    if (isRunning() && !stillMode_.load()) return true;   // playing
    stillRequest_ = std::max(ms, kStillMinimumMs);
    if (!stillActive_) {
        // A still thread on its way out has left stillLock_ for good.
        if (isRunning()) wait();
        stillActive_ = true;
        stillMode_ = true;
        start(QThread::NormalPriority);
    }
    return true;
}

void PlayVideo::WaitStill() {
    for (;;) {
        {
            QMutexLocker s(&stillLock_);
            if (!stillActive_) break;
        }
        QThread::msleep(2);
    }
    if (stillMode_.load() && isRunning()) wait();
}

// Drops what is asked for, stops the one being made and waits for the thread.
void PlayVideo::EndStills() {
    {
        QMutexLocker s(&stillLock_);
        if (!stillActive_ && !stillMode_.load()) return;
        stillRequest_ = -1;
        if (stillActive_) running_ = false;
    }
    WaitStill();
    stillMode_ = false;
}

void PlayVideo::RunStills() {
    for (;;) {
        int ms;
        {
            QMutexLocker s(&stillLock_);
            ms = stillRequest_;
            stillRequest_ = -1;
            if (ms < 0) {
                stillActive_ = false;
                return;
            }
        }
        ShowStill(ms);
    }
}

void PlayVideo::ShowStill(int ms) {
    QMutexLocker g(&lock_);
    if (!decoder_) return;
    decoder_->Restart();   // the picture must not depend on what was decoded before
    if (!reader_ || !reader_->StartReading()) {
        error_ = QStringLiteral("Cannot Start mp4v file, wrong format ??");
        return;
    }
    position_ = 0;
    running_ = true;
    startMs_ = ms;
    g.unlock();
    Seek();
    g.relock();
    running_ = false;
    reader_->Close();
}

int64_t PlayVideo::Now() const {
    if (nowMs) return nowMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void PlayVideo::WaitUntil(int64_t dueMs) {
    const int64_t wait = dueMs - Now();
    if (wait <= 0) return;   // late: the next picture goes at once and the schedule catches up
    if (sleepMs) {
        sleepMs(int(std::min<int64_t>(wait, INT32_MAX)));
        return;
    }
    // In slices, so a stop (or a bogus duration in a damaged file) never holds the thread.
    for (int64_t left = wait; left > 0 && running_.load(); left = dueMs - Now())
        QThread::msleep(unsigned(std::min<int64_t>(left, 10)));
}

void PlayVideo::run() {
    if (stillMode_.load()) {
        RunStills();
        return;
    }
    bool rebase = true;
    int64_t expected = 0;
    while (running_.load()) {
        if (startMs_.load() != 0) Seek();
        while (running_.load() && audioTimeMs_ && audioTimeMs_() < 0) {
            QThread::msleep(10);
            rebase = true;
        }
        if (!running_.load()) break;
        SendNextSample();
        if (!running_.load()) break;
        // After a wait for the audio, a seek or a rewind the schedule starts again
        // from the picture just sent.
        if (rebase || sentTicks_ != expected) originMs_ = Now() - sentTicks_ / 90;
        rebase = false;
        // A sample shorter than a millisecond is followed by 10 ms; the schedule
        // moves with it.
        if (nextTicks_ - sentTicks_ < 90) originMs_ += 10;
        expected = nextTicks_;
        WaitUntil(originMs_ + nextTicks_ / 90);
    }
}

int PlayVideo::SendNextSample() {
    QMutexLocker g(&lock_);
    if (!reader_) {
        running_ = false;
        return 0;
    }
    const std::vector<uint8_t> sample = reader_->ReadSample();
    if (sample.empty()) {
        running_ = false;
        return 0;
    }
    if (decoder_) {
        if (IsIdr(sample)) {
            const std::vector<uint8_t> sps = reader_->Sps(), pps = reader_->Pps();
            decoder_->PutNal(sps.data(), int(sps.size()), position_);
            decoder_->PutNal(pps.data(), int(pps.size()), position_);
        }
        decoder_->PutNal(sample.data(), int(sample.size()), position_);
    }
    const int64_t d = reader_->SampleDuration();
    sentTicks_ = position_;
    position_ += std::max<int64_t>(d, 0);
    nextTicks_ = position_;
    const int64_t ms = d / 90;
    if (ms <= 0) return 10;
    return int(std::min<int64_t>(ms, INT32_MAX));
}

void PlayVideo::Seek() {
    QMutexLocker g(&lock_);
    struct Pending {
        std::vector<uint8_t> bytes;
        int64_t stamp;
    };
    std::vector<Pending> pending;
    const int64_t target = int64_t(unsigned(startMs_.load()));
    // Straight to the key picture before the position; only the samples from it on are read.
    if (reader_) {
        const int64_t key = reader_->SeekToKey(target * 90);
        if (key >= 0) position_ = key;
    }
    while (running_.load() && reader_) {
        std::vector<uint8_t> sample = reader_->ReadSample();
        if (sample.empty()) {
            running_ = false;
            break;
        }
        if (IsIdr(sample)) {
            pending.clear();
            pending.push_back({reader_->Sps(), position_});
            pending.push_back({reader_->Pps(), position_});
        }
        pending.push_back({std::move(sample), position_});
        position_ += std::max<int64_t>(reader_->SampleDuration(), 0);
        if (position_ / 90 >= target) {
            if (running_.load() && !pending.empty() && decoder_) {
                const size_t skip = pending.size() >= 2 ? pending.size() - 2 : 0;
                decoder_->SetSkipUntil(pending[skip].stamp);
                for (const Pending& p : pending)
                    decoder_->PutNal(p.bytes.data(), int(p.bytes.size()), p.stamp);
            }
            break;
        }
    }
    startMs_ = 0;
}
