// CLiveLib's audio hand-over: the two device slots, StartAudio, StopAudioIfIdle,
// ResetTimestamps and the quiescence before sinks or the playlist change.
#include <QAudioInput>
#include <QTime>

#include <algorithm>
#include <chrono>
#include <thread>

#include "audio_handover.h"
#include "clivelib.h"

namespace {

int64_t MsSinceMidnight() {
    const QTime now = QTime::currentTime();
    return now.isValid() ? now.msecsSinceStartOfDay() : 0;
}

// Hand-over calls that may use the sinks or the playlist; QuiesceAudio waits for none.
struct UsingMark {
    explicit UsingMark(std::atomic<int>& c) : count(c) { count.fetch_add(1); }
    ~UsingMark() { count.fetch_sub(1); }
    std::atomic<int>& count;
};

}   // namespace

int CLiveLib::AudioInputBuffer(int* buff, int size) { return AudioInputBuffer(buff, size, 0); }

int CLiveLib::AudioInputBuffer(int* buff, int size, qlonglong timestamp) {
    if (stopping.load() || size <= 0 || buff == nullptr) return size;
    if (!EnterHandover()) return size;   // no engine, or it is being replaced
    // Acquire: the driver kind and the formats are set before the flag goes up.
    if (!audioRunning.load(std::memory_order_acquire)) {
        LeaveHandover();
        return 0;
    }
    const int bits = inputBits.load(std::memory_order_relaxed);
    const int bytesPerSample = bits == 24 ? 3 : bits == 16 ? 2 : 4;
    const int channels = std::max(1, settings.inputChannels);
    const int rate = settings.inputRate > 0 ? settings.inputRate : 48000;
    const int samples = size / bytesPerSample;
    const int totalFrames = samples / channels;

    // Audio clock against the camera clock, for the send delay.
    int64_t clockUs = 0;
    if (runningDriver == AudioDriverKind::Qt && audioInput)
        clockUs = audioInput->processedUSecs() + audioStartUs.load();
    else if (runningDriver == AudioDriverKind::Shared || runningDriver == AudioDriverKind::Exclusive)
        clockUs = audioStartUs.load() + timestamp;
    LivelibEngine* e = engine.load();
    const int64_t videoLast = videoTimeMs[1].load();
    if (clockUs != 0 && videoLast > 0) {
        const int64_t d = videoLast * 1000 - clockUs;
        if (d <= 0) {
            avOffsetSent.store(false);
        } else if (!avOffsetSent.load()) {
            api.setOption(&e, OptCaptureDelay, static_cast<int>(d * 48 / 1000));
            avOffsetSent.store(true);
        }
    }

    const int64_t blockMs =
        timestamp != 0 ? timestamp / 1000 : MsSinceMidnight() - int64_t(totalFrames) * 1000 / rate;
    audioTimeMs[1].store(blockMs);
    if (audioTimeMs[0].load() < 0) audioTimeMs[0].store(blockMs);

    const bool isLive = live.load();
    const bool active = callState.load() > 9 &&
                        (isLive || playing.load() || serverConnected.load() || sourceConnected.load());
    // A device block larger than the hand-over block goes over in parts.
    const int partFrames = std::min(kHandoverBlockSamples / channels, kLivelibMaxBlockFrames);
    if (totalFrames > partFrames) splitCaptureBlocks.fetch_add(1, std::memory_order_relaxed);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(buff);
    UsingMark mark(handoverUsing);
    for (int done = 0; done < totalFrames;) {
        const int frames = std::min(partFrames, totalFrames - done);
        CaptureToEngine(bytes + int64_t(done) * channels * bytesPerSample, frames * channels, bits, isLive,
                        captureBlock.get());
        RecordBlock* block = LivelibAudioInput(&e, captureBlock.get(), frames, active);
        if (recording.load() && isLive && sendRecorder && block && block->samples) {
            const int seconds = (recordFrames += frames) / std::max(1, recordRate);
            const int minutes = seconds / 60, secs = seconds % 60;
            const bool changed = recordTime[0] != minutes || recordTime[1] != secs;
            recordTime[0] = minutes;
            recordTime[1] = secs;
            if (changed) emit redrawRecord();
            sendRecorder->WriteSamples(block->samples, block->frames, block->channels);
        }
        done += frames;
    }
    LeaveHandover();
    return size;
}

int CLiveLib::AudioOutputBuffer(int* buff, int size) {
    if (stopping.load()) return size;   // the block is left as the driver gave it
    if (size <= 0 || buff == nullptr) return 0;
    if (!EnterHandover()) return size;
    if (!audioRunning.load(std::memory_order_acquire)) {
        LeaveHandover();
        return 0;
    }
    if (settings.outputChannels == 0) settings.outputChannels = 1;
    if (settings.outputRate == 0) settings.outputRate = 48000;
    const int channels = settings.outputChannels;
    const int rate = settings.outputRate;
    const int bits = outputBits.load(std::memory_order_relaxed);
    const int bytesPerSample = bits == 24 ? 3 : bits == 16 ? 2 : 4;
    if (bytesPerSample == 4) size = ClampToLatency(size, settings.outputLatencyMs, rate, channels);
    const int totalFrames = size / (channels * bytesPerSample);
    const int mono = monoOutput;
    LivelibEngine* e = engine.load();
    UsingMark mark(handoverUsing);
    const bool recordReturn = recording.load() && returnRecorder && live.load();
    uint8_t* bytes = reinterpret_cast<uint8_t*>(buff);
    const int partFrames = std::min(kHandoverBlockSamples / channels, kLivelibMaxBlockFrames);
    if (totalFrames > partFrames) splitPlaybackBlocks.fetch_add(1, std::memory_order_relaxed);
    for (int done = 0; done < totalFrames;) {
        const int frames = std::min(partFrames, totalFrames - done);
        uint8_t* out = bytes + int64_t(done) * channels * bytesPerSample;
        // 32-bit devices take the engine's samples in place; narrower ones go through
        // the playback block, one part at a time.
        int32_t* target = bytesPerSample == 4 ? reinterpret_cast<int32_t*>(out) : playbackBlock.get();
        int32_t* received = LivelibAudioOutput(&e, target, frames);
        if (recordReturn && received) returnRecorder->WriteSamples(received, frames, channels);
        MuteForMonoOutput(target, frames, channels, mono);
        if (bytesPerSample != 4) EngineToPlayback(target, frames * channels, bits, out);
        done += frames;
    }
    if (playing.load() && playItemRate > 0) {
        const int lead = asioDriver != kInterfaceOff ? 20 : 120;
        const PlayStep step = AdvancePlayPosition(&play, totalFrames, playItemRate, rate, lead);
        playTimeLeft[0] = play.timeLeft[0];
        playTimeLeft[1] = play.timeLeft[1];
        if (step.secondsChanged) emit redrawPlay();
        if (step.playingMs >= 0) emit newPlayingSample(step.playingMs);
    }
    LeaveHandover();
    return size;
}

void CLiveLib::QuiesceAudio() {
    // Each hand-over call marks itself before it reads the flags (sequentially
    // consistent), so once the count is seen at zero after the flag was cleared, no
    // call can still hold a sink or the playlist. A call lasts one device block.
    while (handoverUsing.load() != 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
}

bool CLiveLib::StartAudio(QString& errorText, int flags) {
    if (StartAudioIO() != 0) {
        StopAudioIO();
        StopEngine();
        errorText = tr("Can not start audio I/O.\nPlease check the sample-rate or connections.\nInput: "
                       "%1\nOutput: %2")
                        .arg(inputDevice.name, outputDevice.name);
        return false;
    }
    // Flag 2: the camera input too (0 also when the station has no video). Without a
    // camera the call still goes on, with sound only.
    if ((flags & 2) && StartVideoInput() != 0) {
        StopVideoInput();
        emit VideoInputMissing();
    }
    return true;
}

bool CLiveLib::StopAudioIfIdle() {
    const int protocol = settings.protocol;
    bool busy = playing.load() || live.load() || recording.load() || sourceConnected.load();
    if ((protocol == 34 || protocol == 39 || protocol == 44) && callState.load() != 0) busy = true;
    if (!live.load()) StopVideoInput();
    if (!busy) {
        StopAudioIO();
        if (callState.load() == 0) StopEngine();
    }
    return audioRunning.load();
}

void CLiveLib::ResetTimestamps() {
    for (int i = 0; i < 2; ++i) {
        videoTimeMs[i].store(-1);
        audioTimeMs[i].store(-1);
    }
}
