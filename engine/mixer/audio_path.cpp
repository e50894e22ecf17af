/*
 * Moves audio between the device, the sender, the receiver and the recorder. A capture block is
 * converted to the stream layout, processed, written to the monitor ring, mixed with the file
 * player and metered; while active it is also delayed, given tones and cut into codec frames for
 * the sender. An output block starts from the monitor ring, adds queued decoded blocks, then the
 * player and local tones. The two rings run in opposite directions: capture feeds the local
 * monitor, output feeds the received audio the recorder reads. Buffers must be created first, and
 * configuring sets the ring targets and default gains before blocks flow.
 */
#include "mixer/audio_path.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

#include "audio/sample_ops.h"
#include "mixer/engine.h"
#include "files/file_player.h"
#include "log.h"
#include "rtp/receiver.h"
#include "rtp/sender.h"

namespace {

// Returns zeroed samples, or null when memory is short; the nothrow form lets AudioPathCreate
// report failure by its return value instead of an exception.
int32_t* AllocSamples(int count) {
    auto* p = new (std::nothrow) int32_t[count];
    if (p) std::memset(p, 0, sizeof(int32_t) * count);
    return p;
}

void ClearSamples(int32_t* p, int count) {
    if (p) std::memset(p, 0, sizeof(int32_t) * count);
}

// Zero or a negative count means "not set" and takes the fallback. The result lies between 1 and
// kMaxEngineChannels, so callers can divide by it and index with it.
int ClampChannels(int channels, int fallback) {
    if (channels <= 0) channels = fallback;
    if (channels < 1) return 1;
    return channels > kMaxEngineChannels ? kMaxEngineChannels : channels;
}

int StreamChannels(const LivelibConfig* c) { return ClampChannels(c->channels, 1); }
// An unset input channel count follows the stream, so ConvertCapture then takes its plain copy
// path.
int InputChannels(const LivelibConfig* c) { return ClampChannels(c->inputChannels, StreamChannels(c)); }

// Forgets the queued blocks. Their receiver is being replaced or reset, which frees
// its decode buffers itself, so the blocks are not touched here.
void EmptyReceivedQueue(AudioPathState* a) {
    for (DecodeBuffer*& b : a->received) b = nullptr;
    a->receivedIndex.Reset();
    a->receivedOffset = 0;
}

void ResetRings(LivelibEngine* e) {
    AudioPathState* a = &e->audio;
    // Passing each ring its own target back keeps the configured distance between writer and
    // reader across the reset.
    a->monitorRing.Reset(a->monitorRing.Target());
    a->receiveRing.Reset(a->receiveRing.Target());
    EmptyReceivedQueue(a);
}

// Does nothing without a configuration. The receive meters get rate 0 when there is no output, so
// their times do not depend on a stale output rate.
void SetMeterTimes(LivelibEngine* e) {
    const LivelibConfig* c = e->config;
    AudioPathState* a = &e->audio;
    if (!c) return;
    MeterSetTimes(&a->sendMeters, c->inputRate, c->meterAttackMs, c->meterReleaseMs);
    MeterSetTimes(&a->receiveMeters, c->outputChannels > 0 ? c->outputRate : 0, c->meterAttackMs,
                  c->meterReleaseMs);
}

// The device block into the stream layout of the scratch.
void ConvertCapture(int32_t* dst, int C, const int32_t* src, int D, int frames, int monoInput) {
    if (C == D) {
        std::memcpy(dst, src, sizeof(int32_t) * static_cast<size_t>(frames) * C);
        return;
    }
    // The layouts differ from here on, so a one-channel device implies at least two stream
    // channels, which makes writing o[1] valid. Surplus stream channels are zeroed and surplus
    // device channels dropped.
    for (int i = 0; i < frames; ++i) {
        const int32_t* f = src + static_cast<size_t>(i) * D;
        int32_t* o = dst + static_cast<size_t>(i) * C;
        if (D == 1) {
            o[0] = o[1] = f[0];
            for (int c = 2; c < C; ++c) o[c] = 0;
        } else if (D == 2 && C == 1) {
            // For a mono stream from a stereo device, monoInput 2 takes the right channel, 3 the
            // average, anything else the left. Each half is shifted before adding, so two
            // full-scale samples cannot overflow 32 bits.
            o[0] = monoInput == 2 ? f[1] : monoInput == 3 ? (f[0] >> 1) + (f[1] >> 1) : f[0];
        } else if (D < C) {
            for (int c = 0; c < D; ++c) o[c] = f[c];
            for (int c = D; c < C; ++c) o[c] = 0;
        } else {
            for (int c = 0; c < C; ++c) o[c] = f[c];
        }
    }
}

// Counts frames without received data while receive state is 1. The two options are in seconds: a
// timeout of 30 at an outputRate of 48000 is passed after 1440000 frames and moves the receiver to
// state 4. Zero switches that option off. Going inactive clears both counters.
void CountNoDataAndAlert(LivelibEngine* e, int frames, bool active) {
    LivelibConfig* c = e->config;
    const int64_t timeout = e->settings.options[OptNoDataTimeout];
    const int64_t alertAfter = e->settings.options[OptAlertToneAfter];
    const int64_t rate = c->outputRate;
    if (active && ConfigReceiveState(c) == 1) {
        e->state.noDataCounter += frames;
        if (timeout && e->state.noDataCounter > timeout * rate) SetReceiveState(e->receiver, 4);
        if (alertAfter) e->state.alertCounter = e->state.noDataCounter;
    } else {
        e->state.noDataCounter = 0;
        if (!active) {
            e->state.alertCounter = 0;
            return;
        }
    }
    // Once the alert count has started it goes on after receive state 1 is left: noDataCounter is
    // then 0, so the frames are added here instead of being copied from it. State 0 ends the
    // count. The tone is started again only when the previous one has run out.
    if (e->state.alertCounter != 0 && ConfigReceiveState(c) != 0) {
        if (e->state.noDataCounter == 0) e->state.alertCounter += frames;
        if (alertAfter && e->state.alertCounter > alertAfter * rate &&
            e->audio.tones.localRemaining.load(std::memory_order_relaxed) <= 0)
            ToneStartAlert(&e->audio.tones, c->inputRate);
    } else {
        e->state.alertCounter = 0;
    }
}

// Copies a ring span into dst, converting from the ring's channels to dst's.
void CopySpan(int32_t* dst, int dstChannels, const RingSpan& span, int ringChannels) {
    ConvertChannels(dst, dstChannels, span.first, ringChannels, span.firstFrames);
    ConvertChannels(dst + static_cast<size_t>(span.firstFrames) * dstChannels, dstChannels, span.second,
                    ringChannels, span.secondFrames);
}

// Received audio for the recorder, from the receive ring in stream channels.
SpscRing::Read ReadReceived(LivelibEngine* e, int32_t* dst, int frames, int C) {
    const int D = ClampChannels(e->config->outputChannels, 2);
    RingSpan span{};
    const SpscRing::Read r = e->audio.receiveRing.Begin(frames, D, false, &span, nullptr, nullptr, nullptr);
    if (r == SpscRing::Read::Ready) {
        CopySpan(dst, C, span, D);
        e->audio.receiveRing.Consume(frames);
    }
    return r;
}

// Regroups device blocks into codec frames and keeps the remainder for the next call. With 1920
// samples per frame and blocks of 1024, the first call only stores 1024; the second adds 896,
// hands over one frame and keeps 128.
void PassToSender(LivelibEngine* e, const int32_t* x, int samples) {
    AudioPathState* a = &e->audio;
    const LivelibConfig* c = e->config;
    const int frameSamples = c->frameSize * StreamChannels(c);
    if (!e->sender || !e->state.accumulation || frameSamples <= 0 ||
        frameSamples > e->state.accumulationSamples)
        return;
    // A fill larger than the frame can only stem from an earlier, larger frame size. Without this,
    // take would become negative below.
    if (a->accumulationFill > frameSamples) a->accumulationFill = 0;
    SenderQueue* q = &e->senderQueue;
    int done = 0;
    while (done < samples) {
        int take = frameSamples - a->accumulationFill;
        if (take > samples - done) take = samples - done;
        std::memcpy(e->state.accumulation + a->accumulationFill, x + done, sizeof(int32_t) * take);
        a->accumulationFill += take;
        done += take;
        if (a->accumulationFill < frameSamples) break;
        a->accumulationFill = 0;
        // Acquire makes what the sender thread's start published visible before its queue is used.
        if (!e->state.senderThreadRunning.load(std::memory_order_acquire)) {
            // Codecs without a sender thread (the XDPC family) encode and send here.
            EncodeBlock(e->sender, e->state.accumulation);
            continue;
        }
        if (!SenderQueuePush(q, e->state.accumulation, frameSamples)) {
            // The sender thread is behind: the frame is dropped, never written over
            // a slot it may still read.
            a->senderDrops.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        LivelibLog(kLogDetail, "enter receive audio,size=%d", frameSamples);
    }
}

// A delay of zero or one that does not fit the delay line leaves the block as it is. The index
// masks require kCaptureDelaySamples to be a power of two.
void ApplyCaptureDelay(LivelibEngine* e, int32_t* x, int samples, int C) {
    AudioPathState* a = &e->audio;
    int delay = e->settings.options[OptCaptureDelay];
    if (delay <= 0 || delay >= kCaptureDelaySamples) return;
    // Whole frames only: an odd delay on a stereo stream would swap the channels.
    delay -= delay % C;
    const int w = a->captureDelayWrite;
    // The whole block goes into the line before anything is read back, so x can be overwritten in
    // place and a delay shorter than the block works: with 480 samples of delay and a block of
    // 1024, the last 544 outputs come from this same block.
    for (int i = 0; i < samples; ++i) a->captureDelay[(w + i) & (kCaptureDelaySamples - 1)] = x[i];
    a->captureDelayWrite = (w + samples) & (kCaptureDelaySamples - 1);
    // This may be negative; the mask wraps it to the end of the line. With w at 100 and a delay of
    // 480, r is -380 and reading starts 380 samples before the end.
    const int r = w - delay;
    for (int i = 0; i < samples; ++i) x[i] = a->captureDelay[(r + i) & (kCaptureDelaySamples - 1)];
}

// Gains for the local monitor. While the player runs the monitor is silent, since the capture
// signal is already part of neither solo playback nor the player's mix.
void MonitorGains(LivelibEngine* e, int32_t* l, int32_t* r) {
    AudioPathState* a = &e->audio;
    if (e->state.playerOn.load(std::memory_order_relaxed)) {
        *l = *r = 0;
        return;
    }
    const int32_t m = a->monitorGain.load(std::memory_order_relaxed);
    // -1 is a marker rather than a gain: the monitor then follows the headphone gains, also when
    // those change later.
    if (m == -1) {
        *l = a->headphoneGain[0].load(std::memory_order_relaxed);
        *r = a->headphoneGain[1].load(std::memory_order_relaxed);
    } else {
        *l = *r = m;
    }
}

// Multiplies two gains with 24 fractional bits. The product is formed in 64 bits and shifted back,
// so half times half, 8388608 by 8388608, gives 4194304, a quarter.
int32_t Product24(int32_t a, int32_t b) { return SaturateToInt32((static_cast<int64_t>(a) * b) >> 24); }

// The file player into a device block: solo replaces the block with the player at
// its gains, otherwise the player is mixed over it. Each device thread has its own
// scratch and mixer envelope.
void MixPlayer(LivelibEngine* e, int32_t* x, int frames, int channels, int consumer, int32_t gl, int32_t gr,
               int32_t* envelope) {
    AudioPathState* a = &e->audio;
    if (a->solo.load(std::memory_order_relaxed)) {
        FilePlayerRead(e->filePlayer, x, frames, channels, consumer);
        MixBlock(x, x, nullptr, frames, channels, gl, gr, 0, 0, envelope);
        return;
    }
    int32_t* p = a->playerScratch[consumer];
    // Cleared first, so any part the player does not fill is mixed as silence and not as the
    // previous block.
    ClearSamples(p, frames * channels);
    FilePlayerRead(e->filePlayer, p, frames, channels, consumer);
    MixBlock(x, x, p, frames, channels, kUnityGain24, kUnityGain24, gl, gr, envelope);
}

// Takes what the receiver has decoded into the queue.
int PullDecoded(LivelibEngine* e, int D) {
    AudioPathState* a = &e->audio;
    DecodeBuffer* ready[kReceivedQueueSize] = {};
    int n = SendAudio(e->receiver, ready);
    LivelibLog(kLogDetail, "SendAudio,size=%d", n);
    if (n > kReceivedQueueSize) n = kReceivedQueueSize;
    for (int i = 0; i < n; ++i) {
        DecodeBuffer* b = ready[i];
        if (!b) continue;
        const int frames = b->frames;
        // The frame count is checked before the push, because the meter and the output loop read
        // that many samples from the block. A failed push leaves the block with this function,
        // which must then release it.
        if (frames <= 0 || frames * D > kDecodeBufferSamples || !ReceivedQueuePush(a, b)) {
            // A malformed block, or a queue the receiver overfilled: hand it back unplayed.
            a->receivedDrops.fetch_add(1, std::memory_order_relaxed);
            // The release order ensures that our accesses to the block are finished before the
            // receiver can see it as free.
            b->inUse.store(0, std::memory_order_release);
            continue;
        }
        MeterMeasure(&a->receiveMeters, b->samples, frames, D, e->config->inputRate);
    }
    return n;
}

// The received audio of this output block, as it was played (silence where the
// queue ran dry), for the recorder on the capture thread. Written when pulled, the
// blocks would run ahead of the output by the receiver's decode target and by each
// burst of arrivals, and the capture side's distance rules would cut that into
// silence and skips.
void PassPlayedToRecorder(LivelibEngine* e, int frames, int D) {
    AudioPathState* a = &e->audio;
    const int32_t* src = a->receivedCopy;
    // The limiter writes into playbackWork because receivedCopy is also what AudioPathOutput
    // returns and must stay unlimited.
    if (e->settings.options[OptRecordMode] == RecordInputAndLimitedReceived) {
        RecordLimitBlock(a->playbackWork, src, frames, D,
                         a->recordLimiterGain.load(std::memory_order_relaxed), &a->recordEnvelope);
        src = a->playbackWork;
    }
    a->receiveRing.Write(src, frames, D);
}

}   // namespace

// Returns false on a full queue or an inconsistent fill, and the caller keeps the block. The
// pointer is stored before the index advances, so a reader that sees the new index finds a filled
// slot. The mask needs a queue size that is a power of two.
bool ReceivedQueuePush(AudioPathState* a, DecodeBuffer* b) {
    uint32_t index = 0;
    const int32_t fill = a->receivedIndex.WriteIndex(&index);
    if (fill < 0 || fill >= kReceivedQueueSize) return false;
    a->received[index & (kReceivedQueueSize - 1)] = b;
    a->receivedIndex.WriteUpdate(index + 1);
    return true;
}

// Succeeds completely or leaves nothing allocated. All pointers are assigned before the check, so
// on failure AudioPathDestroy meets only valid or null ones.
bool AudioPathCreate(AudioPathState* a) {
    LimiterBuildTable();
    a->monitorStore = AllocSamples(kSampleBufferSamples);
    a->receiveStore = AllocSamples(kSampleBufferSamples);
    a->recordBuffer = AllocSamples(kSampleBufferSamples);
    a->receivedCopy = AllocSamples(kSampleBufferSamples);
    a->playerScratch[0] = AllocSamples(kSampleBufferSamples);
    a->playerScratch[1] = AllocSamples(kSampleBufferSamples);
    a->captureScratch = AllocSamples(kSampleBufferSamples);
    a->captureWork = AllocSamples(kSampleBufferSamples);
    a->playbackWork = AllocSamples(kSampleBufferSamples);
    a->captureDelay = AllocSamples(kCaptureDelaySamples);
    if (!a->monitorStore || !a->receiveStore || !a->recordBuffer || !a->receivedCopy ||
        !a->playerScratch[0] || !a->playerScratch[1] || !a->captureScratch || !a->captureWork ||
        !a->playbackWork || !a->captureDelay) {
        AudioPathDestroy(a);
        return false;
    }
    a->monitorRing.Attach(a->monitorStore);
    a->receiveRing.Attach(a->receiveStore);
    a->record = {a->recordBuffer, 1, 0};
    MeterClear(&a->sendMeters);
    MeterClear(&a->receiveMeters);
    return true;
}

// Each pointer is nulled after deletion, so a second call deletes only nulls, and the rings let go
// of their storage. Queued decode buffers are merely forgotten, as the receiver owns them.
void AudioPathDestroy(AudioPathState* a) {
    for (int32_t** p :
         {&a->monitorStore, &a->receiveStore, &a->recordBuffer, &a->receivedCopy, &a->playerScratch[0],
          &a->playerScratch[1], &a->captureScratch, &a->captureWork, &a->playbackWork, &a->captureDelay}) {
        delete[] * p;
        *p = nullptr;
    }
    a->monitorRing.Attach(nullptr);
    a->receiveRing.Attach(nullptr);
    for (DecodeBuffer*& b : a->received) b = nullptr;
}

// Drops buffered audio and refreshes the meter times, but keeps gains, send settings and ring
// targets. Partly filled codec frames are discarded too.
void AudioPathReconfigure(LivelibEngine* e) {
    AudioPathState* a = &e->audio;
    for (int32_t* p :
         {a->monitorStore, a->receiveStore, a->recordBuffer, a->receivedCopy, a->playerScratch[0]})
        ClearSamples(p, kSampleBufferSamples);
    ClearSamples(a->captureDelay, kCaptureDelaySamples);
    a->captureDelayWrite = 0;
    a->accumulationFill = 0;
    ResetRings(e);
    SetMeterTimes(e);
}

void AudioPathConfigure(LivelibEngine* e) {
    AudioPathState* a = &e->audio;
    const LivelibConfig* c = e->config;
    // The targets must be set before AudioPathReconfigure, which resets each ring to its current
    // target. At 48000 the monitor gets 2400 frames (50 ms), or 0 when the output latency is 0,
    // and the receive ring 4800 (100 ms).
    a->monitorRing.SetTarget((c && c->outputLatencyMs != 0) ? c->inputRate / 20 : 0);
    a->receiveRing.SetTarget(c ? c->inputRate / 10 : 0);
    AudioPathReconfigure(e);
    ClearSamples(a->playerScratch[1], kSampleBufferSamples);
    ClearSamples(a->captureScratch, kSampleBufferSamples);
    a->monitorGain = kUnityGain24;
    a->headphoneGain[0] = a->headphoneGain[1] = kUnityGain24;
    a->playerGain[0] = a->playerGain[1] = kUnityGain24;
    a->recordLimiterGain = kUnityGain24;
    a->solo = 1;
    a->captureMixEnvelope = a->playbackMixEnvelope = a->recordEnvelope = 0;
    // A new sender starts with the filter passing through and no send gain until the
    // binding sends its settings.
    SendStage* st = &a->sendStage;
    // The generation is carried over the reset to defaults and raised, so it never falls back to a
    // value already used and the change stays recognizable.
    const uint32_t generation = st->gui.resetGeneration + 1;
    st->gui = SendStageSettings{};
    st->gui.resetGeneration = generation;
    a->sendGainDb[0] = a->sendGainDb[1] = 0;
    SendStagePublish(st);
    // The defaults are made active at once and marked as applied, so the first block does not
    // depend on picking up the publication. The filter histories and envelopes cleared below
    // belong to the old signal.
    st->active = st->gui;
    st->applied = st->sequence.load();
    std::memset(st->dc, 0, sizeof st->dc);
    std::memset(st->bp, 0, sizeof st->bp);
    std::memset(st->lp, 0, sizeof st->lp);
    std::memset(st->envelope, 0, sizeof st->envelope);
    for (auto& cc : st->clipCountdown) cc = 0;
}

// Unlike AudioPathReconfigure, this leaves the ring positions and the received queue alone, so
// received audio that is already queued still plays.
void AudioPathRestartSender(LivelibEngine* e) {
    AudioPathState* a = &e->audio;
    for (int32_t* p : {a->monitorStore, a->recordBuffer, a->receivedCopy, a->playerScratch[0]})
        ClearSamples(p, kSampleBufferSamples);
    ClearSamples(a->captureDelay, kCaptureDelaySamples);
    a->captureDelayWrite = 0;
    a->accumulationFill = 0;
    SetMeterTimes(e);
}

void AudioPathClearReceiveMeters(LivelibEngine* e) {
    SetMeterTimes(e);
    MeterClear(&e->audio.receiveMeters);
}

void AudioPathClearSendMeters(LivelibEngine* e) {
    SetMeterTimes(e);
    MeterClear(&e->audio.sendMeters);
}

// Works in 64 bits so the product cannot overflow, then limits the target to the ring's size. 20
// ms at 44100 gives 882 frames.
void AudioPathSetOutputLatency(LivelibEngine* e, int ms) {
    if (!e->config) return;
    int64_t frames = static_cast<int64_t>(ms) * e->config->inputRate / 1000;
    if (frames < 0) frames = 0;
    if (frames > SpscRing::kFrames) frames = SpscRing::kFrames;
    e->audio.monitorRing.SetTarget(static_cast<int>(frames));
}

// Runs once per device block, and its order decides who hears what: the monitor gets the processed
// input alone, the send meters also see the player, and the recorder's input half additionally
// carries the delay and tones while active.
RecordBlock* AudioPathInput(LivelibEngine* e, int32_t* samples, int frames, bool active) {
    AudioPathState* a = &e->audio;
    e->state.captureActive.store(active, std::memory_order_relaxed);
    // Without a receiver the previous record is returned unchanged; an empty block, in contrast,
    // yields a record of 0 frames.
    if (!e->receiver) return &a->record;
    LivelibConfig* c = e->config;
    const int C = StreamChannels(c);
    const int Din = InputChannels(c);
    if (!samples || frames <= 0) {
        a->record = {a->recordBuffer, C, 0};
        return &a->record;
    }
    // Frames beyond the buffer are dropped, not kept for later; the record reports the shortened
    // count.
    if (frames > kSampleBufferFrames) {
        a->oversizeBlocks.fetch_add(1, std::memory_order_relaxed);
        frames = kSampleBufferFrames;
    }
    const int n = frames * C;
    int32_t* x = a->captureScratch;

    CountNoDataAndAlert(e, frames, active);
    ConvertCapture(x, C, samples, Din, frames, c->monoInput);
    if (e->sender) SendStageProcess(&a->sendStage, x, frames, C, c->inputRate);

    // Written before the delay, so local monitoring does not suffer from it.
    a->monitorRing.Write(x, frames, C);

    if (e->filePlayer && e->state.playerOn.load(std::memory_order_acquire))
        MixPlayer(e, x, frames, C, PlayerCapture, a->playerGain[0].load(std::memory_order_relaxed),
                  a->playerGain[1].load(std::memory_order_relaxed), &a->captureMixEnvelope);

    MeterMeasure(&a->sendMeters, x, frames, C, c->inputRate);

    if (active) {
        ApplyCaptureDelay(e, x, n, C);
        // The tones are added after the delay and therefore go out undelayed.
        ToneMixSend(&a->tones, x, frames, C);
        PassToSender(e, x, n);
    }

    int32_t* rec = a->recordBuffer;
    int32_t* work = a->captureWork;
    a->record = {rec, C, frames};
    switch (e->settings.options[OptRecordMode]) {
    // Both modes read the same ring; the limiting was already done on the output side. When no
    // received audio is ready the input is still halved, so its level in the recording does not
    // jump.
    case RecordInputAndReceived:
    case RecordInputAndLimitedReceived:
        if (ReadReceived(e, work, frames, C) == SpscRing::Read::Ready) HalfSum(rec, x, work, n);
        else
            for (int i = 0; i < n; ++i) rec[i] = x[i] >> 1;
        break;
    case RecordReceived: {
        const SpscRing::Read r = ReadReceived(e, work, frames, C);
        if (r == SpscRing::Read::Ready) std::memcpy(rec, work, sizeof(int32_t) * n);
        else if (r == SpscRing::Read::TooClose) ClearSamples(rec, n);
        break;
    }
    // Without ready received audio the right side is passed as null, while the input is still
    // recorded on the left.
    case RecordStereoPair: {
        const bool have = ReadReceived(e, work, frames, C) == SpscRing::Read::Ready;
        StereoPair(rec, x, C, have ? work : nullptr, C, frames);
        a->record.channels = 2;
        break;
    }
    // Copies the caller's block rather than x, so neither conversion, send stage, player nor tones
    // are in it, and the channel count is the device's.
    case RecordDeviceInput:
        std::memcpy(rec, samples, sizeof(int32_t) * static_cast<size_t>(frames) * Din);
        a->record.channels = Din;
        break;
    default: std::memcpy(rec, x, sizeof(int32_t) * n); break;
    }
    return &a->record;
}

// Fills out and returns the received audio before any gain, monitor, player or tone. The early
// exits return the same buffer without updating it and leave out untouched.
int32_t* AudioPathOutput(LivelibEngine* e, int32_t* out, int frames) {
    AudioPathState* a = &e->audio;
    if (!e->receiver) return a->receivedCopy;
    LivelibConfig* c = e->config;
    if (c->outputChannels <= 0 || !out || frames <= 0) return a->receivedCopy;
    const int D = ClampChannels(c->outputChannels, 2);
    const int C = StreamChannels(c);
    if (frames > kSampleBufferFrames) {
        a->oversizeBlocks.fetch_add(1, std::memory_order_relaxed);
        frames = kSampleBufferFrames;
    }
    const int n = frames * D;
    // Silence is the starting point, so a monitor ring that is not ready simply adds nothing.
    ClearSamples(out, n);
    ReceiverOutputBlock(e->receiver, a->outputFrames, frames);
    a->outputFrames += frames;

    // Local monitor.
    RingSpan span{};
    int distance = 0;
    bool movedFar = false;
    bool resetAhead = false;
    const SpscRing::Read mr = a->monitorRing.Begin(frames, C, true, &span, &distance, &movedFar, &resetAhead);
    if (resetAhead) LivelibLog(kLogDetail, "rp ahead of wp");
    if (movedFar) LivelibLog(kLogDetail, "rp too far from wp:%d", distance);
    if (mr == SpscRing::Read::TooClose) LivelibLog(kLogDetail, "rp too close to wp:%d", distance);
    if (mr == SpscRing::Read::Ready) {
        CopySpan(out, D, span, C);
        a->monitorRing.Consume(frames);
    }

    int32_t ml = 0, mr2 = 0;
    MonitorGains(e, &ml, &mr2);
    const int32_t hl = a->headphoneGain[0].load(std::memory_order_relaxed);
    const int32_t hr = a->headphoneGain[1].load(std::memory_order_relaxed);

    if (e->receiver->state.audioReady.load(std::memory_order_acquire)) {
        LivelibLog(kLogDetail, "ASIOGetAudio from Alarm");
        // The flag stays set when nothing was delivered, so the next output block asks again.
        if (PullDecoded(e, D) > 0) e->receiver->state.audioReady.store(false, std::memory_order_release);
    }

    // Received audio over the monitor.
    int pos = 0;
    bool consumed = false;
    uint32_t receivedAt = 0;
    // Blocks and device periods need not match; receivedOffset remembers how far the front block
    // was played. With 480-frame blocks and a 512-frame period, one call plays 480 plus 32, and
    // the next starts with the remaining 448 and takes 64 from the block after.
    while (pos < frames && a->receivedIndex.ReadIndex(&receivedAt) > 0) {
        DecodeBuffer*& slot = a->received[receivedAt & (kReceivedQueueSize - 1)];
        DecodeBuffer* b = slot;
        const int left = b->frames - a->receivedOffset;
        if (left <= 0 || b->frames * D > kDecodeBufferSamples) {
            // The receiver reset this block under us (its frame count changed): drop it.
            b->inUse.store(0, std::memory_order_release);
            slot = nullptr;
            a->receivedIndex.ReadUpdate(receivedAt + 1);
            a->receivedOffset = 0;
            a->receivedDrops.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        const int take = left < frames - pos ? left : frames - pos;
        const int32_t* src = b->samples + static_cast<size_t>(a->receivedOffset) * D;
        int32_t* dst = out + static_cast<size_t>(pos) * D;
        // The copy is taken before mixing, so the recorder's level is independent of the headphone
        // and monitor gains.
        std::memcpy(a->receivedCopy + static_cast<size_t>(pos) * D, src, sizeof(int32_t) * take * D);
        MixBlock(dst, dst, src, take, D, ml, mr2, hl, hr, &a->playbackMixEnvelope);
        pos += take;
        if (take == left) {
            b->inUse.store(0, std::memory_order_release);
            // The slot is emptied before the read index moves, because from then on a push may
            // fill it again.
            slot = nullptr;
            a->receivedIndex.ReadUpdate(receivedAt + 1);
            a->receivedOffset = 0;
            consumed = true;
        } else {
            a->receivedOffset += take;
        }
    }
    // The queue ran dry: the copy gets silence, while the monitor part still goes through the
    // mixer for its gains. The receiver is told how many frames it did supply.
    if (pos < frames) {
        const int rest = frames - pos;
        int32_t* dst = out + static_cast<size_t>(pos) * D;
        ClearSamples(a->receivedCopy + static_cast<size_t>(pos) * D, rest * D);
        MixBlock(dst, dst, nullptr, rest, D, ml, mr2, 0, 0, &a->playbackMixEnvelope);
        ReceiverIdle(e->receiver, pos);
    }

    PassPlayedToRecorder(e, frames, D);

    // The received audio has its headphone gain already; the player gets it here.
    if (e->filePlayer && e->state.playerOn.load(std::memory_order_acquire))
        MixPlayer(e, out, frames, D, PlayerPlayback,
                  Product24(hl, a->playerGain[0].load(std::memory_order_relaxed)),
                  Product24(hr, a->playerGain[1].load(std::memory_order_relaxed)), &a->playbackMixEnvelope);

    // Inverts the left channel, player included. INT32_MIN has no positive counterpart in 32 bits,
    // so it becomes INT32_MAX.
    if (e->settings.crossTalk && D == 2)
        for (int i = 0; i < frames; ++i) out[2 * i] = out[2 * i] == INT32_MIN ? INT32_MAX : -out[2 * i];

    // Added after the inversion, so tones keep the same polarity on both sides.
    ToneMixLocal(&a->tones, out, frames, D, hl, hr);

    // A finished block has freed a queue slot and its buffer, so refilling now gives the next call
    // something to start with.
    if (consumed) PullDecoded(e, D);
    return a->receivedCopy;
}

// While a clip countdown runs, bit 0x10000 is set in that peak, so a peak of 500 reads as 66036;
// callers must mask it off to get the value. Levels carry no such mark, and peaks may be null.
void AudioPathGetSendLevels(LivelibEngine* e, int* peaks, int* levels, int slot) {
    AudioPathState* a = &e->audio;
    MeterRead(&a->sendMeters, slot, levels, peaks);
    if (peaks)
        for (int i = 0; i < kMeterCount; ++i)
            if (a->sendStage.clipCountdown[i].load(std::memory_order_relaxed) > 0) peaks[i] |= 0x10000;
}

void AudioPathGetReceiveLevels(LivelibEngine* e, int* peaks, int* levels) {
    MeterRead(&e->audio.receiveMeters, 0, levels, peaks);
}

namespace {

// Changes only the gui settings; the caller must publish them. The filter has to be set beforehand
// because its gainOffset enters the factor.
void ComputeSendGains(AudioPathState* a, double leftDb, double rightDb) {
    SendStageSettings& s = a->sendStage.gui;
    const double db[2] = {leftDb, rightDb};
    for (int i = 0; i < 2; ++i) {
        a->sendGainDb[i] = db[i];
        // Written as a negation so that NaN mutes as well. The limit applies to the requested gain
        // before the offset: -60 dB is muted even with a positive gainOffset.
        if (!(db[i] > -60.0)) {
            s.gain[i] = 0;
            continue;
        }
        s.gain[i] = SendGainFactor(s.filter.enabled ? db[i] + s.filter.gainOffset : db[i]);
    }
}

}   // namespace

void AudioPathSetSendGain(LivelibEngine* e, double leftDb, double rightDb) {
    ComputeSendGains(&e->audio, leftDb, rightDb);
    SendStagePublish(&e->audio.sendStage);
}

// The result is the right factor, or the left one if the right is 0, so it is 0 only when both
// are.
int AudioPathSetHeadphoneGain(LivelibEngine* e, double leftDb, double rightDb) {
    AudioPathState* a = &e->audio;
    const int32_t l = GainFactor24(leftDb);
    const int32_t r = GainFactor24(rightDb);
    a->headphoneGain[0] = l;
    a->headphoneGain[1] = r;
    return r ? r : l;
}

// Below -199 dB selects following the headphones, from there up to just under -99 dB, or NaN,
// mutes, and the rest is a real gain. The return value is the marker or the factor before
// conversion to an integer: 0 dB gives 16777216.
double AudioPathSetMonitorGain(LivelibEngine* e, double db) {
    AudioPathState* a = &e->audio;
    if (db < -199.0) {
        a->monitorGain = -1;
        return -199.0;
    }
    if (!(db >= -99.0)) {
        a->monitorGain = 0;
        return -99.0;
    }
    const double factor = std::pow(10.0, db / 20.0) * 16777216.0;
    a->monitorGain = GainFactor24(db);
    return factor;
}

// Solo and the two gains are separate atomics, so a block being mixed meanwhile may combine old
// and new values.
int AudioPathSetPlayerGain(LivelibEngine* e, double leftDb, double rightDb, bool solo) {
    AudioPathState* a = &e->audio;
    a->solo = solo ? 1 : 0;
    const int32_t l = GainFactor24(leftDb);
    const int32_t r = GainFactor24(rightDb);
    a->playerGain[0] = l;
    a->playerGain[1] = r;
    return r ? r : l;
}

int AudioPathSetMicFilter(LivelibEngine* e, const MicFilter& filter, double leftDb, double rightDb,
                          int crossTalk) {
    // Stored before the sender check because AudioPathOutput uses it even when there is no sender.
    e->settings.crossTalk = crossTalk;
    if (!e->sender) return crossTalk;
    AudioPathState* a = &e->audio;
    SendStageSettings& s = a->sendStage.gui;
    s.filter = filter;
    // Raising the generation marks this as a filter change, in contrast to a pure gain change
    // through AudioPathSetSendGain.
    s.resetGeneration += 1;
    ComputeSendGains(a, leftDb, rightDb);
    const int rate = e->config ? e->config->inputRate : 0;
    for (int b = 0; b < 3; ++b) {
        LoCutCoefficients(filter, b, rate, &s.bandF[b], &s.bandD[b]);
        if (filter.type[b] != 0) {
            // The coefficients have 28 fractional bits, 268435456 being 1.0; the division is only
            // for the trace.
            const double f = s.bandF[b] / 268435456.0;
            const double d = s.bandD[b] / 268435456.0;
            LivelibLog(kLogInfo, "a0=%f,a1=%f,a2=%f,b1=%f,b2=%f", f, d, 0.0, 0.0, 0.0);
        }
    }
    // Published once at the end, so filter, coefficients and gains go out together.
    SendStagePublish(&a->sendStage);
    return 0;
}

void AudioPathSendDtmf(LivelibEngine* e, int key, int durationMs) {
    const int rate = e->config ? e->config->inputRate : 48000;
    ToneStartDtmf(&e->audio.tones, key, durationMs, rate);
}
