#include "files/file_player.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

#include "audio/sample_ops.h"
#include "config/livelib_config.h"
#include "files/render.h"
#include "files/wav_file.h"
#include "log.h"

namespace {

bool Enter(FilePlayer* p) {
    p->inside.fetch_add(1);
    if (p->closed.load()) {
        p->inside.fetch_sub(1);
        return false;
    }
    return true;
}

void Leave(FilePlayer* p) { p->inside.fetch_sub(1); }

// Only the GUI thread closes; it waits for the readers and the step to leave,
// which takes at most one audio block or one rendered block.
void Close(FilePlayer* p) {
    p->closed.store(true);
    while (p->inside.load() != 0) std::this_thread::yield();
}

void Open(FilePlayer* p) { p->closed.store(false); }

constexpr uint32_t kSlotMask = kPlayerQueueSlots - 1;
static_assert((kPlayerQueueSlots & (kPlayerQueueSlots - 1)) == 0, "slots are masked");

void ClearQueues(FilePlayer* p) {
    for (auto& consumer : p->queue)
        for (auto& slot : consumer) slot.store(nullptr, std::memory_order_relaxed);
    for (int c = 0; c < kPlayerConsumers; ++c) {
        p->index[c].Reset();
        p->offset[c] = 0;
        p->converterHeld[c] = 0;
    }
}

void Enqueue(FilePlayer* p, SampleBlock* block) {
    __atomic_store_n(&block->inUse, 1, __ATOMIC_RELAXED);
    for (int c = 0; c < kPlayerConsumers; ++c) {
        uint32_t w = 0;
        p->index[c].WriteIndex(&w);
        p->queue[c][w & kSlotMask].store(block, std::memory_order_release);
        p->index[c].WriteUpdate(w + 1);
    }
}

// Blocks queued ahead of the playback head, the one it reads included.
int Depth(const FilePlayer* p) {
    uint32_t w = 0;
    const int32_t fill = p->index[PlayerPlayback].WriteIndex(&w);
    return fill < 0 ? 0 : fill;
}

// A block shorter than a full one (the end of a region or an item) can be used up
// inside one device request, and the request goes on into the block after it:
// that block is queued at once, and so on while they stay short.
void QueueFollowers(FilePlayer* p, SampleBlock* last) {
    while (last && last->length < kWavBlockFrames && Depth(p) < kPlayerQueueSlots / 4) {
        last = RenderNextBlock(&p->render, false);
        if (last) Enqueue(p, last);
    }
}

void Release(FilePlayer* p, int consumer, SampleBlock* block) {
    uint32_t r = 0;
    p->index[consumer].ReadIndex(&r);
    p->queue[consumer][r & kSlotMask].store(nullptr, std::memory_order_relaxed);
    __atomic_store_n(&block->inUse, 0, __ATOMIC_RELEASE);
    p->index[consumer].ReadUpdate(r + 1);
}

// The block the head reads, or null when nothing is queued for it. A head the
// writer lapped would read slots refilled out of order, holding blocks the file's
// ring may already reuse: it starts again where the playback head reads, or
// behind the writer when the playback head is the lapped one.
SampleBlock* Current(FilePlayer* p, int consumer) {
    uint32_t r = 0;
    int32_t fill = p->index[consumer].ReadIndex(&r);
    if (fill > kPlayerQueueSlots || fill < 0) {
        uint32_t to = 0;
        const int32_t ahead = consumer == PlayerPlayback ? -1 : p->index[PlayerPlayback].ReadIndex(&to);
        fill = ahead >= 0 && ahead <= kPlayerQueueSlots ? ahead : 0;
        r += static_cast<uint32_t>(p->index[consumer].ReadIndex(&r) - fill);
        p->index[consumer].ReadUpdate(r);
        p->offset[consumer] = 0;
        p->lapped[consumer].fetch_add(1, std::memory_order_relaxed);
    }
    if (fill <= 0) return nullptr;
    return p->queue[consumer][r & kSlotMask].load(std::memory_order_acquire);
}

void Zero(int32_t* out, int frames, int channels) {
    std::memset(out, 0, sizeof(int32_t) * static_cast<size_t>(frames) * channels);
}

void PublishStatus(FilePlayer* p) {
    RenderJob* s = RenderGetStatus(&p->render);
    if (!s) return;
    p->statusItem.store(s->firstItem);
    p->statusPartDone.store(s->partSamplesDone);
    p->statusPartSamples.store(s->partSamples);
    p->statusDone.store(s->samplesDone);
    p->statusTotal.store(s->totalSamples);
}

void Resample(FilePlayer* p, int consumer, int32_t* out, int frames, int channels, int* consumed) {
    ResamplerState* s = p->converter[consumer].get();
    const int32_t* in = p->converterInput[consumer].get();
    if (channels == 1) *consumed = ResampleMono(in, out, frames, s);
    else if (channels == 2) *consumed = ResampleStereo(in, out, frames, s);
    else *consumed = ResampleMulti(in, out, frames, channels, s);
}

}   // namespace

FilePlayer* FilePlayerCreate(int playbackRate, int captureRate) {
    std::unique_ptr<FilePlayer> owner(new (std::nothrow) FilePlayer());
    if (!owner) return nullptr;
    FilePlayer* p = owner.release();   // FilePlayerDestroy owns it from here
    for (int c = 0; c < kPlayerConsumers; ++c) {
        p->converter[c].reset(new (std::nothrow) ResamplerState());
        p->converterInput[c].reset(new (std::nothrow) int32_t[kPlayerConverterSamples]());
        if (!p->converter[c] || !p->converterInput[c]) {
            FilePlayerDestroy(p);
            return nullptr;
        }
    }
    p->channels = 1;
    p->fileRate = 44100;
    p->audioRate[PlayerPlayback] = playbackRate;
    p->audioRate[PlayerCapture] = captureRate;
    ClearQueues(p);
    return p;
}

void FilePlayerDestroy(FilePlayer* p) {
    if (!p) return;
    p->playOn.store(false);
    Close(p);
    RenderDestroy(&p->render);
    std::unique_ptr<FilePlayer>{p};   // its converters go with it
}

void FilePlayerStop(FilePlayer* p) {
    if (!p) return;
    p->playOn.store(false);
    Close(p);
    RenderDestroy(&p->render);
    ClearQueues(p);
    p->endSteps = 0;
    Open(p);
}

void FilePlayerSetPlayOn(FilePlayer* p, bool on) {
    if (!p) return;
    p->playOn.store(on);
    p->endSteps = 0;
}

void FilePlayerStart(FilePlayer* p, const PlayRequest* request, const LivelibConfig* config) {
    if (!p || !request) return;
    // Off first, then wait: no reader may be inside while the blocks change hands.
    p->playOn.store(false);
    Close(p);
    p->endSteps = 0;
    p->request = *request;
    p->request.partSamplesDone = 0;
    p->request.position = 0;
    p->position.store(0);
    if (config) {
        p->audioRate[PlayerPlayback] = config->outputRate;
        p->audioRate[PlayerCapture] = config->inputRate;
        p->channels = config->channels > config->outputChannels ? config->channels : config->outputChannels;
    }
    p->fileRate = request->fileRate;
    ClearQueues(p);
    LivelibLog(kLogInfo, "Init play,FileFs=%d,AudioFs=%d", p->fileRate, p->audioRate[PlayerPlayback]);
    for (int c = 0; c < kPlayerConsumers; ++c)
        ResamplerInit(p->converter[c].get(), p->fileRate, p->audioRate[c]);
    LivelibLog(kLogInfo, "init with fs=%d, chns=%d", p->fileRate, p->channels);

    RenderDestroy(&p->render);
    if (request->itemCount > 0 && request->items) {
        RenderJob job{};
        job.mode = RenderPlain;
        job.codec = kRenderCodecRaw;
        job.bitRate = 256000;
        job.sourceRate = job.outputRate = p->fileRate;
        job.firstItem = request->itemIndex;
        job.startMs = request->startMs;
        job.itemCount = request->itemCount;
        job.items = request->items;
        RenderCreate(&p->render, &job);
        if (p->render && job.totalSamples > 0) {
            p->channels = job.channels;
            LivelibLog(kLogInfo, "total samples=%d", job.totalSamples);
            p->request.partSamplesDone = 0;
            if (request->itemIndex >= 0 && request->itemIndex < request->itemCount) {
                const PlaylistItem& item = request->items[request->itemIndex];
                p->request.length = item.parts && item.partCount > 0 ? item.parts[0].end - item.parts[0].start
                                                                     : item.totalSamples;
            } else {
                p->request.length = job.totalSamples;
            }
            p->statusTotal.store(job.totalSamples);
            if (RenderRewind(p->render)) {
                SampleBlock* last = nullptr;
                for (int i = 0; i < 2; ++i) {
                    SampleBlock* b = RenderNextBlock(&p->render, false);
                    if (!b) break;
                    Enqueue(p, b);
                    last = b;
                }
                QueueFollowers(p, last);
                PublishStatus(p);
            }
        } else {
            RenderDestroy(&p->render);
        }
    }
    Open(p);
}

int FilePlayerStep(FilePlayer* p, bool queryOnly) {
    if (!p || !Enter(p)) return 0;
    int result = 0;
    if (p->render) {
        const int depth = Depth(p);
        if (depth >= 2) {
            result = 1;
        } else if (queryOnly) {
            result = depth + 2;
        } else if (SampleBlock* b = RenderNextBlock(&p->render, false)) {
            Enqueue(p, b);
            QueueFollowers(p, b);
            PublishStatus(p);
            result = 1;
        } else {
            Enqueue(p, RenderSilenceBlock(p->render));
            result = p->endSteps.fetch_add(1) + 1 >= 2 ? 0 : 1;
        }
    }
    Leave(p);
    return result;
}

PlayRequest* FilePlayerInfo(FilePlayer* p) {
    if (!p || !p->render) return nullptr;
    p->request.currentItem = p->statusItem.load();
    p->request.partSamplesDone = p->statusPartDone.load();
    p->request.partSamples = p->statusPartSamples.load();
    p->request.position = p->statusDone.load();
    p->position.store(p->request.position);
    p->request.length = p->statusTotal.load();
    return &p->request;
}

// Serves the request from as many queued blocks as it spans: a block shorter than
// what is left (the end of a region or an item) is followed by the next one, and
// only a queue that runs dry gives zeros.
void FilePlayerTake(FilePlayer* p, int32_t* out, int frames, int channels, int consumer) {
    int& offset = p->offset[consumer];
    while (frames > 0) {
        SampleBlock* block = Current(p, consumer);
        if (!block) {
            Zero(out, frames, channels);
            offset = 0;
            return;
        }
        const int from = block->channels > 0 ? block->channels : p->channels;
        const int32_t* at = block->samples + static_cast<int64_t>(offset) * from;
        const int left = block->length - offset > 0 ? block->length - offset : 0;
        if (frames < left) {
            ConvertChannels(out, channels, at, from, frames);
            offset += frames;
            return;
        }
        ConvertChannels(out, channels, at, from, left);
        Release(p, consumer, block);
        offset = 0;
        out += static_cast<int64_t>(left) * channels;
        frames -= left;
    }
}

void FilePlayerRead(FilePlayer* p, int32_t* out, int frames, int channels, int consumer) {
    if (!p || !out || frames <= 0 || channels <= 0 || consumer < 0 || consumer >= kPlayerConsumers) return;
    if (!p->playOn.load(std::memory_order_acquire) || !Enter(p)) return;
    if (!p->playOn.load() || !Current(p, consumer)) {
        Leave(p);
        return;
    }
    if (consumer == PlayerPlayback) p->position.fetch_add(frames, std::memory_order_relaxed);
    const int rate = p->audioRate[consumer];
    if (p->fileRate == rate || rate <= 0 || p->fileRate <= 0) {
        FilePlayerTake(p, out, frames, channels, consumer);
        Leave(p);
        return;
    }
    // A change of channel count restarts the converter's input.
    if (p->converterChannels[consumer] != channels) {
        p->converterChannels[consumer] = channels;
        p->converterHeld[consumer] = 0;
    }
    int32_t* input = p->converterInput[consumer].get();
    const int capacity = kPlayerConverterSamples / channels;
    // 32 frames ahead is enough down to about 25 kHz; below, the filter reaches
    // further and the converter must not read past what it holds.
    int ahead = ResamplerLookAhead(p->fileRate, rate) + 1;
    if (ahead < 32) ahead = 32;
    // Requests larger than the input buffer holds are served in pieces.
    int piece = static_cast<int>(static_cast<int64_t>(capacity - ahead - 1) * rate / p->fileRate);
    if (piece > capacity - ahead - 1) piece = capacity - ahead - 1;
    if (piece < 1) piece = 1;
    while (frames > 0) {
        const int n = frames < piece ? frames : piece;
        int need = static_cast<int>(static_cast<int64_t>(p->fileRate) * n / rate) + ahead;
        if (need > capacity) need = capacity;
        int& held = p->converterHeld[consumer];
        if (held < need) {
            FilePlayerTake(p, input + static_cast<int64_t>(held) * channels, need - held, channels, consumer);
            held = need;
        }
        int consumed = 0;
        Resample(p, consumer, out, n, channels, &consumed);
        if (consumed < 0) consumed = 0;
        if (consumed > held) consumed = held;
        std::memmove(input, input + static_cast<int64_t>(consumed) * channels,
                     sizeof(int32_t) * static_cast<size_t>(held - consumed) * channels);
        held -= consumed;
        out += static_cast<int64_t>(n) * channels;
        frames -= n;
    }
    Leave(p);
}
