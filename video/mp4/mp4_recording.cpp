/*
 * Feeds encoded video pictures to the MP4 companion of the recorder they belong to. StartRecording
 * lists a companion in Active() once its file has started, RecordVideoPicture finds it there by
 * owner and appends, and FinishRecording or destruction takes it off the list. One static mutex
 * guards that list and the calls made here on file_. Mirror copies the two values polled by the
 * audio thread into atomics after steps that can change them. InstallMp4Recording makes the
 * binding build recorders with such a companion.
 */
#include "mp4_recording.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "binding/clivelib.h"
#include "binding/media_services.h"

namespace {

// The companions that are recording, under Mp4Recording::Mutex.
std::vector<Mp4Recording*>& Active() {
    static std::vector<Mp4Recording*> list;
    return list;
}

}   // namespace

std::mutex& Mp4Recording::Mutex() {
    static std::mutex m;
    return m;
}

Mp4Recording::Mp4Recording(const RecordSink* owner) : owner_(owner) {}

Mp4Recording::~Mp4Recording() {
    // Taking the lock waits for a picture being appended; leaving the list under it keeps
    // RecordVideoPicture from finding a pointer to a destroyed object.
    std::lock_guard<std::mutex> lock(Mutex());
    auto& a = Active();
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
}

void Mp4Recording::Mirror() {
    // Runs with Mutex() held by the caller, because it reads file_.
    awaiting_.store(file_.AwaitingKeyFrame(), std::memory_order_release);
    delay_.store(file_.VideoDelay(), std::memory_order_release);
}

bool Mp4Recording::OpenForRecording(const QString& path) {
    std::lock_guard<std::mutex> lock(Mutex());
    file_.OpenForRecording(path);
    path_ = path;
    started_ = false;
    finishedOk_ = false;
    Mirror();
    return true;
}

void Mp4Recording::SetVideoFormat(int width, int height, int frameRate, int timescale) {
    std::lock_guard<std::mutex> lock(Mutex());
    file_.SetVideoFormat(uint16_t(width), uint16_t(height), uint32_t(frameRate), uint32_t(timescale));
    format_[0] = width;
    format_[1] = height;
    format_[2] = frameRate;
    format_[3] = timescale;
    Mirror();
}

void Mp4Recording::SetAudioFormat(int channels, int sampleBits, int sampleRate) {
    std::lock_guard<std::mutex> lock(Mutex());
    file_.SetAudioFormat(int16_t(channels), int16_t(sampleBits), uint32_t(sampleRate));
}

void Mp4Recording::SetClock(std::function<int64_t()> msOfDay) {
    std::lock_guard<std::mutex> lock(Mutex());
    file_.clockMsOfDay = std::move(msOfDay);
}

void Mp4Recording::StartRecording() {
    std::lock_guard<std::mutex> lock(Mutex());
    if (started_) {
        // The recorder discarded the last recording without a finish (no sound, or no
        // key picture) and records again into the same name: begin from a fresh file
        // and fresh tables, or the start fails on the open file and the new
        // recording loses its pictures.
        file_.OpenForRecording(path_);
        // Opening the file again resets size, rate and timescale to their defaults, so the values
        // kept in format_ are given once more.
        file_.SetVideoFormat(uint16_t(format_[0]), uint16_t(format_[1]), uint32_t(format_[2]),
                             uint32_t(format_[3]));
    }
    started_ = true;
    if (file_.StartRecording()) {
        auto& a = Active();
        // The search keeps a restart that had no finish from listing the companion twice, since
        // the discarded recording left its entry in place.
        if (std::find(a.begin(), a.end(), this) == a.end()) a.push_back(this);
    }
    Mirror();
}

void Mp4Recording::AppendVideo(const uint8_t* data, int size, int64_t timeUs) {
    std::lock_guard<std::mutex> lock(Mutex());
    AppendVideoLocked(data, size, timeUs);
}

void Mp4Recording::AppendVideoLocked(const uint8_t* data, int size, int64_t timeUs) {
    file_.AppendVideo(data, size, timeUs);
    Mirror();
}

void Mp4Recording::FinishRecording() {
    std::lock_guard<std::mutex> lock(Mutex());
    auto& a = Active();
    // Off the list before the index is written, under the same lock, so a later picture finds no
    // companion to go to.
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
    finishedOk_ = file_.FinishRecording();
    started_ = false;
    // The recorder asks once more after the finish; the answer stays what it was.
}

VideoRecorder::VideoRecorder(const QString& folder, const QString& baseName, int number,
                             const QString& pattern)
    : Mp4CompanionHolder(), Recorder(folder, baseName, number, pattern, &companion) {
    companion.SetOwner(this);
}

void InstallMp4Recording(MediaServices& media) {
    media.createRecorder = [](const QString& folder, const QString& baseName, int number,
                              const QString& pattern) -> std::unique_ptr<RecorderControl> {
        if (pattern.endsWith(".in"))
            return std::unique_ptr<RecorderControl>(new Recorder(folder, baseName, number, pattern));
        return std::unique_ptr<RecorderControl>(new VideoRecorder(folder, baseName, number, pattern));
    };
}

void RecordVideoPicture(CLiveLib& live, const uint8_t* data, int size, int64_t timeUs) {
    const RecordSink* target = live.sendRecorder;
    if (!target) return;
    // The lock spans both the search and the append. That is why the Locked variant is called
    // below: the mutex is not recursive, and AppendVideo would take it a second time.
    std::lock_guard<std::mutex> lock(Mp4Recording::Mutex());
    for (Mp4Recording* r : Active()) {
        if (r->Owner() != target) continue;
        r->AppendVideoLocked(data, size, timeUs);
        return;
    }
}
