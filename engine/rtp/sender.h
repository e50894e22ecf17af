#pragma once
// RTP sender and its queue. The capture thread writes queue slots, the sender
// thread reads them; each index has one writer, so the queue needs no lock.

#include <atomic>
#include <cstdint>
#include <thread>

struct LivelibConfig;
struct RtpReceiver;
struct NacipSession;
struct ShoutClient;
struct SrtTransport;

constexpr int kSenderQueueSlots = 16;
constexpr int kSenderSlotBytes = 64 * 1024;

struct RtpSender {
    LivelibConfig* config = nullptr;
    int activeCodec = 33;        // 33 = no encoder set up
    int opusFlags = 0;
    int statsMode = 1;
    int repeatDelayMs = 0;
    int remoteRecord = 0;
    RtpReceiver* receiver = nullptr;
    ShoutClient* shout = nullptr;
    NacipSession* sip = nullptr;
    SrtTransport* srt = nullptr;
};

struct SenderQueue {
    uint8_t* slots[kSenderQueueSlots] = {};
    int slotBytes[kSenderQueueSlots] = {};
    std::atomic<int> writeIndex{0};
    std::atomic<int> readIndex{0};
    std::atomic<RtpSender*> sender{nullptr};
    std::atomic<bool> running{false};
    int sleepMs = 5;
    std::thread thread;
};

RtpSender* SenderCreate();
void SenderDestroy(RtpSender* sender);
int SenderSetup(RtpSender* sender, LivelibConfig* config);
void SenderRelease(RtpSender* sender);
void SetSenderOption(RtpSender* sender, int key, int value);
void SendRtpStop(RtpSender* sender);
// Encodes and sends one captured frame (frameSize x channels samples); the buffer is
// overwritten. Called on the capture thread for the codecs without a sender thread.
int EncodeBlock(RtpSender* sender, int32_t* frame);

bool SenderQueueInit(SenderQueue* queue);
void FreeSenderQueue(SenderQueue* queue);
bool StartSenderThread(SenderQueue* queue, RtpSender* sender, LivelibConfig* config);
void StopSenderThread(SenderQueue* queue);
