#include "audio/audio_path.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

#include "engine.h"

namespace {

int32_t* AllocSamples(int count) {
    auto* p = new (std::nothrow) int32_t[count];
    if (p) std::memset(p, 0, sizeof(int32_t) * count);
    return p;
}

void ClearSamples(int32_t* p, int count) {
    if (p) std::memset(p, 0, sizeof(int32_t) * count);
}

int32_t Factor24(double db) {
    if (db < -99.0) return 0;
    return static_cast<int32_t>(std::pow(10.0, db / 20.0) * 16777216.0);
}

}  // namespace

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
    a->monitorWrite = a->receiveWrite = -1;
    a->monitorRead = a->receiveRead = 0;
}

void AudioPathConfigure(LivelibEngine* engine) {
    AudioPathState* a = &engine->audio;
    AudioPathReconfigure(engine);
    ClearSamples(a->playerScratch[1], kSampleBufferSamples);
    const LivelibConfig* c = engine->config;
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
}

void AudioPathClearReceiveMeters(LivelibEngine*) {}
void AudioPathClearSendMeters(LivelibEngine*) {}

RecordBlock* AudioPathInput(LivelibEngine* engine, int32_t* samples, int frames, bool) {
    AudioPathState* a = &engine->audio;
    int channels = engine->config ? engine->config->inputChannels : 0;
    if (channels < 1) channels = 1;
    if (channels > kMaxEngineChannels) channels = kMaxEngineChannels;
    if (frames < 0) frames = 0;
    if (frames > kSampleBufferFrames) frames = kSampleBufferFrames;
    if (samples) std::memcpy(a->recordBuffer, samples, sizeof(int32_t) * frames * channels);
    a->record = {a->recordBuffer, channels, frames};
    return &a->record;
}

int32_t* AudioPathOutput(LivelibEngine* engine, int32_t* samples, int frames) {
    AudioPathState* a = &engine->audio;
    int channels = engine->config ? engine->config->outputChannels : 2;
    if (channels < 1) channels = 1;
    if (channels > kMaxEngineChannels) channels = kMaxEngineChannels;
    if (frames < 0) frames = 0;
    if (frames > kSampleBufferFrames) frames = kSampleBufferFrames;
    if (samples) std::memset(samples, 0, sizeof(int32_t) * frames * channels);
    ClearSamples(a->receivedCopy, frames * channels);
    return a->receivedCopy;
}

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
        a->sendGainDb[i] = db[i];
        double d = db[i];
        if (d <= -60.0) {
            a->sendGain[i] = 0;
            continue;
        }
        if (a->micFilter.enabled) d += a->micFilter.gainOffset;
        a->sendGain[i] = static_cast<int32_t>(std::pow(10.0, d / 20.0) * 1024.0);
    }
}

int AudioPathSetHeadphoneGain(LivelibEngine* engine, double leftDb, double rightDb) {
    AudioPathState* a = &engine->audio;
    a->headphoneGain[0] = Factor24(leftDb);
    a->headphoneGain[1] = Factor24(rightDb);
    return a->headphoneGain[1] ? a->headphoneGain[1] : a->headphoneGain[0];
}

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
    engine->crossTalk = crossTalk;
    if (!engine->sender) return crossTalk;
    engine->audio.micFilter = filter;
    AudioPathSetSendGain(engine, leftDb, rightDb);
    return 0;
}

void AudioPathSendDtmf(LivelibEngine*, int, int) {}
