/*
 * Carries audio between the device callbacks and the engine's RTP sender and receiver.
 * AudioPathInput maps captured samples to the codec's channels, gathers them into whole codec
 * frames and queues or encodes them. AudioPathOutput copies decoded blocks to the device and hands
 * each used block back to the receiver. Both work on the buffers and positions in engine->audio,
 * which AudioPathCreate must have allocated and AudioPathConfigure set up beforehand. The gain
 * setters turn decibels into fixed-point factors in the same state.
 */
#include "audio/audio_path.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

#include "engine.h"
#include "rtp/receiver.h"
#include "rtp/sender.h"

namespace {

// Returns zeroed memory, or null instead of throwing, so that the caller can test all its buffers
// at once.
int32_t* AllocSamples(int count) {
    auto* p = new (std::nothrow) int32_t[count];
    if (p) std::memset(p, 0, sizeof(int32_t) * count);
    return p;
}

void ClearSamples(int32_t* p, int count) {
    if (p) std::memset(p, 0, sizeof(int32_t) * count);
}

// Decibels to a factor with 24 fraction bits: 0 dB gives 16777216, -20 dB gives 1677721, and
// anything below -99 dB is exactly 0. The result fits 32 bits up to about 42.1 dB, where the
// factor reaches 128.
int32_t Factor24(double db) {
    if (db < -99.0) return 0;
    return static_cast<int32_t>(std::pow(10.0, db / 20.0) * 16777216.0);
}

}  // namespace

// Expects a state without buffers, since the pointers are overwritten. If one allocation fails,
// those that succeeded are freed again.
bool AudioPathCreate(AudioPathState* a) {
    a->monitorRing = AllocSamples(kSampleBufferSamples);
    a->receiveRing = AllocSamples(kSampleBufferSamples);
    a->recordBuffer = AllocSamples(kSampleBufferSamples);
    a->receivedCopy = AllocSamples(kSampleBufferSamples);
    a->playerScratch[0] = AllocSamples(kSampleBufferSamples);
    a->playerScratch[1] = AllocSamples(kSampleBufferSamples);
    a->captureDelay = AllocSamples(kCaptureDelaySamples);
    if (!a->monitorRing || !a->receiveRing || !a->recordBuffer || !a->receivedCopy ||
        !a->playerScratch[0] || !a->playerScratch[1] || !a->captureDelay) {
        AudioPathDestroy(a);
        return false;
    }
    return true;
}

// The pointers are set to null, so a second call does nothing, and a partly filled state is fine
// too.
void AudioPathDestroy(AudioPathState* a) {
    for (int32_t** p : {&a->monitorRing, &a->receiveRing, &a->recordBuffer, &a->receivedCopy,
                        &a->playerScratch[0], &a->playerScratch[1], &a->captureDelay}) {
        delete[] *p;
        *p = nullptr;
    }
}

void AudioPathReconfigure(LivelibEngine* engine) {
    AudioPathState* a = &engine->audio;
    for (int32_t* p : {a->monitorRing, a->receiveRing, a->recordBuffer, a->receivedCopy,
                       a->playerScratch[0]})
        ClearSamples(p, kSampleBufferSamples);
    ClearSamples(a->captureDelay, kCaptureDelaySamples);
    a->captureDelayWrite = 0;
    // Writing starts from the unset mark -1 while reading starts at 0.
    a->monitorWrite = a->receiveWrite = -1;
    a->monitorRead = a->receiveRead = 0;
    for (auto& b : a->blocks) b = nullptr;
    a->blockWrite = a->blockRead = a->blockOffset = 0;
    a->accumulated = 0;
}

// Does all that AudioPathReconfigure does, then clears the second player buffer, which that
// function leaves alone, and sets the targets and the default gains. The send gains are not
// touched.
void AudioPathConfigure(LivelibEngine* engine) {
    AudioPathState* a = &engine->audio;
    AudioPathReconfigure(engine);
    ClearSamples(a->playerScratch[1], kSampleBufferSamples);
    const LivelibConfig* c = engine->config;
    // Targets are in frames: at 48000 Hz the monitor gets 2400 (50 ms) and the receive side 4800
    // (100 ms). With an output latency of 0 the monitor target is 0.
    a->monitorTarget = (c && c->outputLatencyMs != 0) ? c->inputRate / 20 : 0;
    a->receiveTarget = c ? c->inputRate / 10 : 0;
    a->monitorGain = a->headphoneGain[0] = a->headphoneGain[1] = 1 << 24;
    a->playerGain[0] = a->playerGain[1] = a->recordLimiterGain = 1 << 24;
    a->solo = 1;
}

void AudioPathRestartSender(LivelibEngine* engine) {
    AudioPathState* a = &engine->audio;
    for (int32_t* p : {a->monitorRing, a->recordBuffer, a->receivedCopy, a->playerScratch[0]})
        ClearSamples(p, kSampleBufferSamples);
    ClearSamples(a->captureDelay, kCaptureDelaySamples);
    a->captureDelayWrite = 0;
    // Drops a partly gathered codec frame, so the restarted sender begins with new samples. The
    // queue of decoded blocks is left alone.
    a->accumulated = 0;
}

void AudioPathClearReceiveMeters(LivelibEngine*) {}
void AudioPathClearSendMeters(LivelibEngine*) {}

// Crude stand-in of the capture and playback paths: channel conversion, codec
// frames into the sender queue, decoded blocks out of the receiver. The full
// path (monitor, gains, meters, tones, player) replaces it.
RecordBlock* AudioPathInput(LivelibEngine* engine, int32_t* samples, int frames, bool active) {
    AudioPathState* a = &engine->audio;
    const LivelibConfig* c = engine->config;
    // Channels and frames are clamped to the limits the buffers were sized for, so frames *
    // channels cannot exceed kSampleBufferSamples.
    int inChannels = c ? c->inputChannels : 0;
    if (inChannels < 1) inChannels = 1;
    if (inChannels > kMaxEngineChannels) inChannels = kMaxEngineChannels;
    int channels = c ? c->channels : 1;
    if (channels < 1) channels = 1;
    if (channels > kMaxEngineChannels) channels = kMaxEngineChannels;
    if (frames < 0) frames = 0;
    if (frames > kSampleBufferFrames) frames = kSampleBufferFrames;
    engine->captureActive = active;
    int32_t* scratch = a->recordBuffer;
    for (int i = 0; samples && i < frames; ++i)
        for (int k = 0; k < channels; ++k) {
            // A mono input feeds the first two channels; other channels without an input stay
            // silent. One input and four channels give the sample twice and then two zeros.
            // Surplus inputs are ignored.
            int32_t v = 0;
            if (k < inChannels) v = samples[i * inChannels + k];
            else if (inChannels == 1 && k == 1) v = samples[i];
            scratch[i * channels + k] = v;
        }
    RtpSender* sender = engine->sender;
    if (active && sender && engine->receiver && engine->accumulation && c->frameSize > 0) {
        // Counted in samples over all channels, unlike frameSize, which is per channel.
        // SenderQueuePush takes the former and EncodeBlock the latter.
        const int frame = c->frameSize * channels;
        if (frame <= engine->accumulationSamples && frame <= kSenderSlotSamples) {
            const bool threaded = engine->senderQueue.running.load();
            // Device blocks and codec frames need not match; the rest waits in the accumulation
            // buffer for the next call. With stereo frames of 1024 and device blocks of 480, the
            // buffer holds 960 and then 1920 samples; the third block completes the 2048 with 128
            // and leaves 832.
            for (int i = 0; i < frames * channels;) {
                int take = frame - a->accumulated;
                if (take > frames * channels - i) take = frames * channels - i;
                std::memcpy(engine->accumulation + a->accumulated, scratch + i, sizeof(int32_t) * take);
                a->accumulated += take;
                i += take;
                if (a->accumulated < frame) break;
                a->accumulated = 0;
                if (threaded) {
                    // A full queue costs this frame, which is counted; waiting would stall the
                    // device thread.
                    if (!SenderQueuePush(&engine->senderQueue, engine->accumulation, frame)) ++a->framesDropped;
                } else {
                    EncodeBlock(sender, engine->accumulation, c->frameSize);   // XDPC: inline
                }
            }
        }
    }
    // The caller gets a view into recordBuffer, filled even when sending is inactive and
    // overwritten by the next call.
    a->record = {scratch, channels, frames};
    return &a->record;
}

namespace {

// Appends the receiver's finished blocks to the 32-slot ring; only pointers move. The mask 31
// wraps slot 31 to 0.
int PullBlocks(LivelibEngine* engine) {
    AudioPathState* a = &engine->audio;
    DecodeBuffer* ready[32];
    const int count = SendAudio(engine->receiver, ready);
    for (int i = 0; i < count; ++i) {
        a->blocks[a->blockWrite] = ready[i];
        a->blockWrite = (a->blockWrite + 1) & 31;
    }
    return count;
}

}  // namespace

int32_t* AudioPathOutput(LivelibEngine* engine, int32_t* samples, int frames) {
    AudioPathState* a = &engine->audio;
    int channels = engine->config ? engine->config->outputChannels : 2;
    if (channels < 1) channels = 1;
    if (channels > kMaxEngineChannels) channels = kMaxEngineChannels;
    if (frames < 0) frames = 0;
    if (frames > kSampleBufferFrames) frames = kSampleBufferFrames;
    // Both targets start silent, so whatever the blocks cannot fill plays as silence.
    if (samples) std::memset(samples, 0, sizeof(int32_t) * frames * channels);
    ClearSamples(a->receivedCopy, frames * channels);
    RtpReceiver* r = engine->receiver;
    if (!r) return a->receivedCopy;
    if (r->audioReady.load()) {
        // The flag is cleared only when blocks arrived; after an empty pull the next call tries
        // again.
        if (PullBlocks(engine) > 0) r->audioReady = false;
    }
    bool consumed = false;
    int done = 0;
    // A null slot marks the end of the queue, which is why a used slot is set to null below.
    while (done < frames && a->blocks[a->blockRead]) {
        DecodeBuffer* b = a->blocks[a->blockRead];
        int take = b->frames - a->blockOffset;
        if (take > frames - done) take = frames - done;
        // Assumes the block's samples are interleaved with this same output channel count.
        std::memcpy(a->receivedCopy + done * channels, b->samples + a->blockOffset * channels,
                    sizeof(int32_t) * take * channels);
        done += take;
        a->blockOffset += take;
        if (a->blockOffset >= b->frames) {
            // Gives the buffer back to the receiver. It must follow the last copy, and the block
            // is not touched afterwards.
            b->inUse.store(0);
            a->blocks[a->blockRead] = nullptr;
            a->blockRead = (a->blockRead + 1) & 31;
            a->blockOffset = 0;
            consumed = true;
        }
    }
    // The queue ran dry before the device block was full.
    if (done < frames && ConfigReceiveState(engine->config) != 4) SetReceiveState(r, 1);
    if (samples) std::memcpy(samples, a->receivedCopy, sizeof(int32_t) * frames * channels);
    // A block was released, so the ring is topped up now for the next call.
    if (consumed) PullBlocks(engine);
    return a->receivedCopy;
}

// Either array may be null; one that is given needs room for kMeterCount entries.
void AudioPathGetSendLevels(LivelibEngine*, int* peaks, int* levels, int) {
    for (int i = 0; i < kMeterCount; ++i) {
        if (peaks) peaks[i] = kLevelStepSilence;
        if (levels) levels[i] = kLevelStepSilence;
    }
}

void AudioPathGetReceiveLevels(LivelibEngine* engine, int* peaks, int* levels) {
    AudioPathGetSendLevels(engine, peaks, levels, 0);
}

void AudioPathSetSendGain(LivelibEngine* engine, double leftDb, double rightDb) {
    AudioPathState* a = &engine->audio;
    const double db[2] = {leftDb, rightDb};
    for (int i = 0; i < 2; ++i) {
        // Keeps the requested value without the filter's offset, so passing it in again does not
        // add the offset twice.
        a->sendGainDb[i] = db[i];
        double d = db[i];
        // Tested before the offset is added, so a muted channel stays muted whatever the filter.
        // Above that the factor has 10 fraction bits: 0 dB gives 1024, -6 dB gives 513.
        if (d <= -60.0) {
            a->sendGain[i] = 0;
            continue;
        }
        if (a->micFilter.enabled) d += a->micFilter.gainOffset;
        a->sendGain[i] = static_cast<int32_t>(std::pow(10.0, d / 20.0) * 1024.0);
    }
}

// Returns the right factor, or the left one when the right is 0.
int AudioPathSetHeadphoneGain(LivelibEngine* engine, double leftDb, double rightDb) {
    AudioPathState* a = &engine->audio;
    a->headphoneGain[0] = Factor24(leftDb);
    a->headphoneGain[1] = Factor24(rightDb);
    return a->headphoneGain[1] ? a->headphoneGain[1] : a->headphoneGain[0];
}

// The result has two meanings: the scaled linear factor, 16777216 for 0 dB, or a negative decibel
// mark for the two lowest ranges. The stored gain is -1 below -199 dB and 0 from there to just
// under -99 dB.
double AudioPathSetMonitorGain(LivelibEngine* engine, double db) {
    AudioPathState* a = &engine->audio;
    if (db < -199.0) {
        a->monitorGain = -1;
        return -199.0;
    }
    if (db < -99.0) {
        a->monitorGain = 0;
        return -99.0;
    }
    const double factor = std::pow(10.0, db / 20.0) * 16777216.0;
    a->monitorGain = static_cast<int32_t>(factor);
    return factor;
}

int AudioPathSetPlayerGain(LivelibEngine* engine, double leftDb, double rightDb, bool solo) {
    AudioPathState* a = &engine->audio;
    a->solo = solo ? 1 : 0;
    a->playerGain[0] = Factor24(leftDb);
    a->playerGain[1] = Factor24(rightDb);
    return a->playerGain[1] ? a->playerGain[1] : a->playerGain[0];
}

int AudioPathSetMicFilter(LivelibEngine* engine, const MicFilter& filter, double leftDb,
                          double rightDb, int crossTalk) {
    // Stored even without a sender; in that case the value is returned and the filter is not taken
    // over.
    engine->crossTalk = crossTalk;
    if (!engine->sender) return crossTalk;
    // Must be stored first, because AudioPathSetSendGain reads the filter's offset from it.
    engine->audio.micFilter = filter;
    AudioPathSetSendGain(engine, leftDb, rightDb);
    return 0;
}

void AudioPathSendDtmf(LivelibEngine*, int, int) {}
