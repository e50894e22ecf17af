/*
 * Feeds one decoder from two sides: whole units handed to PutNal, and RTP datagrams that a worker
 * thread reads from a UDP socket and passes through the receiver, which reassembles them into
 * units. Both ways end in the decoder's own PutNal under one lock, so Restart can empty or replace
 * the decoder between two units but never during one. Latency and preview are also held here,
 * because a replaced decoder starts without them.
 */
#include "video_decoder.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "decoded_output.h"
#include "decoder_preview.h"

VideoDecoder::VideoDecoder(int port, const QString& outputTarget,
                           std::function<void(const uint8_t*, int)> countBytes, uint32_t localIPv4,
                           uint32_t peerIPv4)
    : target_(outputTarget),
      countBytes_(std::move(countBytes)),
      decoder_(CreateH264Decoder(1, outputTarget)),
      peer_(peerIPv4) {
    if (port < 0 || port > 65535) return;
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(localIPv4);
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(socket_);
        socket_ = -1;
        return;
    }
    // Bursts of a keyframe survive between reads.
    const int size = kReceiveBuffer;
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    // Set before the thread starts: Worker would otherwise see false and end at once, and
    // ReceiveRtp drops packets while it is false.
    workerRunning_ = true;
    worker_ = std::thread([this] { Worker(); });
}

VideoDecoder::~VideoDecoder() {
    workerRunning_ = false;
    // Joined before the lock is taken, since the worker may be waiting for that lock in
    // ReceiveRtp; the socket is closed only once nothing polls it.
    if (worker_.joinable()) worker_.join();
    if (socket_ >= 0) ::close(socket_);
    std::lock_guard<std::mutex> g(lock_);
    decoder_.reset();
}

void VideoDecoder::Worker() {
    uint8_t datagram[kDatagramBytes];
    while (workerRunning_.load()) {
        pollfd p{socket_, POLLIN, 0};
        if (::poll(&p, 1, 2) <= 0) continue;
        for (;;) {
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = ::recvfrom(socket_, datagram, sizeof datagram, MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&from), &fromLength);
            // Nothing left to read, an error or an empty datagram all lead back to poll.
            if (n <= 0) break;
            if (peer_ != 0 && (from.sin_family != AF_INET || ntohl(from.sin_addr.s_addr) != peer_)) {
                refusedDatagrams_.fetch_add(1);
                continue;
            }
            ReceiveRtp(datagram, int(n));
            if (countBytes_) countBytes_(datagram, int(n));
        }
    }
}

void VideoDecoder::Restart() {
    std::lock_guard<std::mutex> g(lock_);
    receiver_.Reset();
    // A running decoder is emptied rather than made anew: a new one costs a ring of
    // 16 MB, a few hundred ms per still picture of a scrub. A DeckLink output starts
    // its playout anew (it schedules on the stamps, which go back here).
    if (decoder_ && !decoder_->ToDeckLink()) {
        decoder_->Flush();
        return;
    }
    // Destroyed first, as a plain assignment would build the new decoder while the old one still
    // held its output.
    decoder_.reset();   // stops its output device
    decoder_ = CreateH264Decoder(1, target_);
    if (decoder_) {
        decoder_->SetLatency(decodeLatency_);
        decoder_->SetPreview(preview_);
    }
}

void VideoDecoder::PutNal(const uint8_t* unit, int length, int64_t stamp) {
    if (length <= 0) return;
    std::lock_guard<std::mutex> g(lock_);
    if (decoder_) decoder_->PutNal(unit, length, stamp);
}

void VideoDecoder::SetSkipUntil(int64_t stamp) {
    std::lock_guard<std::mutex> g(lock_);
    if (preview_) preview_->SetSkipUntil(stamp);
}

void VideoDecoder::SetOption(int option, int& value) {
    std::lock_guard<std::mutex> g(lock_);
    if (option == 0) {
        // Only the low 16 bits count, so 70000 becomes 4464. Without a decoder the number waits
        // for Restart and value stays as passed.
        decodeLatency_ = int(uint16_t(value));
        if (decoder_) {
            decodeLatency_ = decoder_->SetLatency(decodeLatency_);
            value = decodeLatency_;
        }
    } else if (option == 1) {
        option1_ = value;
    }
}

void VideoDecoder::SetPreview(DecoderPreviewIF* preview) {
    std::lock_guard<std::mutex> g(lock_);
    preview_ = preview;
    if (decoder_) decoder_->SetPreview(preview);
}

void VideoDecoder::ReceiveRtp(const uint8_t* packet, int length) {
    std::lock_guard<std::mutex> g(lock_);
    if (!decoder_ || !workerRunning_.load()) return;
    // The sink runs inside this call with the lock held, so it uses the decoder directly; this
    // class's PutNal would lock the same mutex again and deadlock.
    ReceiveRtpVideo(receiver_, packet, length,
                    [this](const uint8_t* unit, int n, int64_t stamp) { decoder_->PutNal(unit, n, stamp); });
}

int VideoDecoder::LossCount() const {
    std::lock_guard<std::mutex> g(lock_);
    return receiver_.lossCount;
}

RtpVideoReceiver VideoDecoder::ReceiverState() const {
    std::lock_guard<std::mutex> g(lock_);
    // Copies the queue and unit buffers too, over 500 KB, while the worker waits.
    return receiver_;
}

// f must not call a method here that takes the lock.
void VideoDecoder::WithDecoder(const std::function<void(H264Decoder*)>& f) const {
    std::lock_guard<std::mutex> g(lock_);
    f(decoder_.get());
}
