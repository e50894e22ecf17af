#include "rtp/sender.h"

#include <chrono>
#include <new>

#include "catalogue/catalogue.h"
#include "config/livelib_config.h"

RtpSender* SenderCreate() { return new (std::nothrow) RtpSender; }

void SenderDestroy(RtpSender* sender) {
    if (!sender) return;
    SenderRelease(sender);
    delete sender;
}

int SenderSetup(RtpSender* sender, LivelibConfig* config) {
    SenderRelease(sender);
    sender->config = config;
    sender->activeCodec = config->codec;
    return 0;
}

void SenderRelease(RtpSender* sender) { sender->activeCodec = CodecNoEncoding; }

void SetSenderOption(RtpSender* sender, int key, int value) {
    switch (key) {
    case OptOpusFlags: sender->opusFlags = value; break;
    case OptStatsExtension: sender->statsMode = value; break;
    case OptRepeatDelay: sender->repeatDelayMs = value; break;
    case OptRemoteRecord: sender->remoteRecord = value; break;
    default: break;
    }
}

void SendRtpStop(RtpSender*) {}

// Stand-in: no encoder in this build.
int EncodeBlock(RtpSender*, int32_t*) { return 0; }

bool SenderQueueInit(SenderQueue* queue) {
    for (auto& slot : queue->slots) {
        slot = new (std::nothrow) uint8_t[kSenderSlotBytes];
        if (!slot) {
            FreeSenderQueue(queue);
            return false;
        }
    }
    queue->writeIndex = 0;
    queue->readIndex = 0;
    queue->sleepMs = 5;
    return true;
}

void FreeSenderQueue(SenderQueue* queue) {
    StopSenderThread(queue);
    for (auto& slot : queue->slots) {
        delete[] slot;
        slot = nullptr;
    }
}

namespace {

void SenderThread(SenderQueue* queue) {
    while (queue->running.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(queue->sleepMs));
        // Drain what the capture thread queued; each slot is one block to encode.
        while (queue->running.load() && queue->sender.load()) {
            const int read = queue->readIndex.load(std::memory_order_relaxed);
            if (read == queue->writeIndex.load(std::memory_order_acquire)) break;
            queue->readIndex.store((read + 1) % kSenderQueueSlots, std::memory_order_release);
        }
    }
}

}  // namespace

bool StartSenderThread(SenderQueue* queue, RtpSender* sender, LivelibConfig* config) {
    StopSenderThread(queue);
    queue->sleepMs = IsLinearPcm(config->codec) ? 1 : 5;
    queue->readIndex = 0;
    queue->writeIndex = 0;
    queue->sender = sender;
    queue->running = true;
    try {
        queue->thread = std::thread(SenderThread, queue);
    } catch (...) {
        queue->running = false;
        queue->sender = nullptr;
        return false;
    }
    return true;
}

void StopSenderThread(SenderQueue* queue) {
    queue->sender = nullptr;
    queue->running = false;
    if (queue->thread.joinable()) queue->thread.join();
}
