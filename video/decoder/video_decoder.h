#pragma once
// The holder of the H.264 decoder: creates it for an output target, keeps its
// latency and preview across restarts, forwards units and skip stamps; and,
// when given a UDP port, receives H.264 over RTP on it into the same decoder.
//
// Threads: PutNal runs on the replay thread (or the GUI thread during a
// still-picture seek); the receive worker reads the socket on its own thread;
// everything else on the GUI thread. The decoder pointer is guarded by a lock,
// so a restart never races the worker.

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "h264_decoder.h"
#include "rtp_video_receiver.h"

class DecoderPreviewIF;

class VideoDecoder {
public:
    static constexpr int kDatagramBytes = 1704;   // a longer datagram is cut to this
    static constexpr int kReceiveBuffer = 524288;

    // port -1: no receiver. countBytes: each datagram received (the engine's byte count).
    // localIPv4 (host order): the address the receiver binds; 0 = every address.
    // peerIPv4 (host order): the only source address taken; 0 = any (a call names
    // its peer, so a third party that knows the port puts nothing in).
    VideoDecoder(int port, const QString& outputTarget,
                 std::function<void(const uint8_t*, int)> countBytes = {}, uint32_t localIPv4 = 0,
                 uint32_t peerIPv4 = 0);
    virtual ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Virtual so a test can watch what replay hands over. Restart: nothing decoded
    // before counts (what is queued is dropped; a missing decoder is made).
    virtual void Restart();
    virtual void PutNal(const uint8_t* unit, int length, int64_t stamp);
    virtual void SetSkipUntil(int64_t stamp);
    // 0: decode latency in ms (written back as the effective one); 1: stored.
    void SetOption(int option, int& value);
    void SetPreview(DecoderPreviewIF* preview);
    // One RTP packet; nothing while no decoder exists or the worker is not running.
    void ReceiveRtp(const uint8_t* packet, int length);

    bool Receiving() const { return workerRunning_.load(); }
    int LossCount() const;
    // Datagrams from another address than the peer's, dropped unread.
    uint64_t RefusedDatagrams() const { return refusedDatagrams_.load(); }
    RtpVideoReceiver ReceiverState() const;
    // Runs f with the decoder under the lock (none: nullptr).
    void WithDecoder(const std::function<void(H264Decoder*)>& f) const;
    int DecodeLatency() const { return decodeLatency_; }
    int Option1() const { return option1_; }

private:
    void Worker();

    QString target_;
    std::function<void(const uint8_t*, int)> countBytes_;
    mutable std::mutex lock_;   // decoder_ and receiver_
    std::unique_ptr<H264Decoder> decoder_;
    RtpVideoReceiver receiver_;
    DecoderPreviewIF* preview_ = nullptr;
    int decodeLatency_ = 0;
    int option1_ = 0;
    int socket_ = -1;
    uint32_t peer_ = 0;
    std::atomic<uint64_t> refusedDatagrams_{0};
    std::atomic<bool> workerRunning_{false};
    std::thread worker_;
};
