/*
 * Runs an engine over real UDP sockets with two threads: one feeds received datagrams into it, the
 * other keeps the pace of a sound card, supplying source blocks and recording the output. Packets
 * the engine sends come out through a callback without context, so a process-wide slot table leads
 * them back to their endpoint and its socket. A relay with its own thread can stand in front of a
 * port and drop, repeat, reorder or delay packets in a seeded pattern. The remaining helpers probe
 * codecs, count latency corrections from the log and examine recorded samples.
 */
#include "rtp_harness.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <random>

#include "catalogue/catalogue.h"
#include "codecs/codec_adapters.h"
#include "codecs/telephone.h"
#include "engine_setup.h"
#include "mixer/engine.h"
#include "rtp/receiver.h"
#include "rtp/sender.h"
#include "log.h"

namespace zt {

// ---- UdpSocket ----

UdpSocket::~UdpSocket() { Close(); }

// Resetting fd_ to -1 makes a second Close do nothing, and lets Bind call this first to reuse the
// object.
void UdpSocket::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool UdpSocket::Bind(int port, const char* address) {
    Close();
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    // Asks for 4 MiB so that bursts can wait while the reader is busy. The result is ignored, as a
    // smaller buffer still works.
    int size = 4 << 20;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A null address keeps loopback. Anything else must be a numeric IPv4 address, because
    // inet_pton resolves no names.
    if (address && ::inet_pton(AF_INET, address, &a.sin_addr) != 1) {
        Close();
        return false;
    }
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        Close();
        return false;
    }
    // With port 0 the system picks a free port, so the real number is read back from the socket.
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    return true;
}

bool UdpSocket::SendTo(int port, const uint8_t* data, int length) const {
    if (fd_ < 0 || port <= 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::sendto(fd_, data, static_cast<size_t>(length), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
           length;
}

// Accepts a name or a numeric address and keeps the first IPv4 result. The address stays in
// network byte order, so SendToRemote uses it without htonl.
bool UdpSocket::SetRemote(const char* host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (!host || ::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
    remoteAddress_ = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    remotePort_ = port;
    return true;
}

bool UdpSocket::SendToRemote(const uint8_t* data, int length) const {
    if (fd_ < 0 || remotePort_ <= 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(remotePort_));
    a.sin_addr.s_addr = remoteAddress_;
    return ::sendto(fd_, data, static_cast<size_t>(length), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
           length;
}

int UdpSocket::Receive(uint8_t* buffer, int capacity, int timeoutMs) const {
    if (fd_ < 0) return -1;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    // Passes on poll's 0 for a timeout and -1 for an error. An empty datagram also yields 0, and a
    // datagram longer than capacity is cut short by recv.
    if (ready <= 0) return ready;
    const ssize_t n = ::recv(fd_, buffer, static_cast<size_t>(capacity), 0);
    return n < 0 ? -1 : static_cast<int>(n);
}

// ---- EngineEndpoint ----

namespace {

// The send callback carries no context: one trampoline per endpoint slot.
constexpr int kSlots = 16;
// The trampolines read these slots without the lock. The lock serves the search for a free slot,
// so that two endpoints starting together cannot claim the same one.
std::atomic<EngineEndpoint*> gEndpoints[kSlots];
std::mutex gSlotLock;

template <int I>
void SendTrampoline(const uint8_t* packet, int length) {
    if (EngineEndpoint* e = gEndpoints[I].load()) e->OnSend(packet, length);
}

// Turns a run-time slot number into one of the compile-time instantiations, so i must lie between
// 0 and kSlots - 1.
template <int... I>
constexpr LivelibSendCallback MakeTable(int i, std::integer_sequence<int, I...>) {
    constexpr LivelibSendCallback table[] = {&SendTrampoline<I>...};
    return table[i];
}

LivelibSendCallback Trampoline(int i) { return MakeTable(i, std::make_integer_sequence<int, kSlots>{}); }

}   // namespace

EngineEndpoint::EngineEndpoint() = default;

EngineEndpoint::~EngineEndpoint() { Stop(); }

bool EngineEndpoint::Start(const EndpointOptions& o, int localPort, int remotePort, AudioSource source) {
    return Start(o, nullptr, localPort, remotePort > 0 ? "127.0.0.1" : nullptr, remotePort,
                 std::move(source));
}

// Acquires the socket, a slot and the engine in that order, and starts the threads last. A failure
// sets error_ and returns with the slot and engine still held; Stop, which the destructor also
// calls, releases them.
bool EngineEndpoint::Start(const EndpointOptions& o, const char* localAddress, int localPort,
                           const char* remoteHost, int remotePort, AudioSource source) {
    options_ = o;
    source_ = std::move(source);
    remotePort_ = remotePort;
    if (!socket_.Bind(localPort, localAddress)) {
        error_ = "cannot bind UDP port " + std::to_string(localPort);
        return false;
    }
    if (remotePort > 0 && !socket_.SetRemote(remoteHost, remotePort)) {
        error_ = std::string("cannot resolve ") + (remoteHost ? remoteHost : "");
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(gSlotLock);
        for (int i = 0; i < kSlots; ++i)
            if (!gEndpoints[i].load()) {
                slot_ = i;
                gEndpoints[i] = this;
                break;
            }
    }
    if (slot_ < 0) {
        error_ = "too many endpoints";
        return false;
    }
    if (!LivelibStart(&engine_) || !engine_) {
        error_ = "engine did not start";
        return false;
    }
    // Unset device values follow the stream's own format. The default block is 5 ms: 48000 / 200
    // gives 240 frames.
    deviceRate_ = o.deviceRate > 0 ? o.deviceRate : (o.sampleRate > 0 ? o.sampleRate : 48000);
    inputChannels_ = o.inputChannels > 0 ? o.inputChannels : o.channels;
    outputChannels_ = o.outputChannels > 0 ? o.outputChannels : o.channels;
    blockFrames_ = o.blockFrames > 0 ? o.blockFrames : deviceRate_ / 200;

    FillStation(StreamFormat{o.protocol, o.codec, o.channels, o.sampleRate, o.bitrate, o.jitter, o.ptime,
                             o.framesPerPacket},
                &station_);
    if (o.password) {
        std::snprintf(station_.user, sizeof station_.user, "harness");
        std::snprintf(station_.password, sizeof station_.password, "%s", o.password);
    }
    // The account carries the local port, so the socket has to be bound before this point.
    if (IsSipProtocol(o.protocol))
        SetSipAccount(o.server, o.sipUser, o.sipPassword, socket_.port(), &station_, &config_);
    config_.sendCallback = Trampoline(slot_);
    if (!ConfigureEngine(&engine_, &config_, &station_,
                         DeviceFormat{deviceRate_, inputChannels_, outputChannels_, o.outputLatencyMs})) {
        error_ = "engine configuration failed";
        return false;
    }
    // The hook runs after configuration but before the connect call and both threads, so its
    // changes are in place when audio starts.
    if (o.configured) o.configured(engine_);
    if (o.connect) LivelibConnectOn(&engine_);
    // Set before the threads exist, because both loops end as soon as they see it false.
    running_ = true;
    sending_ = true;
    worker_ = std::thread(&EngineEndpoint::Worker, this);
    audio_ = std::thread(&EngineEndpoint::Audio, this);
    return true;
}

void EngineEndpoint::Stop() {
    // The exchange lets one caller do the full shutdown. This branch also cleans up after a Start
    // that failed before the threads ran.
    if (!running_.exchange(false)) {
        if (slot_ >= 0) gEndpoints[slot_] = nullptr;
        slot_ = -1;
        if (engine_) LivelibEnd(&engine_);
        return;
    }
    // Both threads call into the engine, so they are joined before it ends. The slot and socket
    // outlive the disconnect, so packets sent during it can still go out.
    if (audio_.joinable()) audio_.join();
    if (engine_) LivelibConnectOff(&engine_);
    if (worker_.joinable()) worker_.join();
    if (engine_) LivelibEnd(&engine_);
    if (slot_ >= 0) gEndpoints[slot_] = nullptr;
    slot_ = -1;
    socket_.Close();
}

bool EngineEndpoint::SetRemote(const char* host, int port) {
    // A destination can be given once, and only to an endpoint that started without one.
    // remotePort_ is set last because OnSend and Audio take it as leave to send.
    if (remotePort_ > 0 || port <= 0 || !socket_.SetRemote(host, port)) return false;
    remotePort_ = port;
    return true;
}

void EngineEndpoint::OnSend(const uint8_t* packet, int length) {
    if (remotePort_ > 0 && socket_.SendToRemote(packet, length)) {
        packetsSent_ += 1;
        bytesSent_ += length;
    }
}

void EngineEndpoint::Worker() {
    uint8_t buffer[4096];
    while (running_) {
        // The 5 ms timeout bounds how long Stop waits for an idle worker to notice running_.
        const int n = socket_.Receive(buffer, sizeof buffer, 5);
        if (n <= 0) continue;
        datagramsReceived_ += 1;
        LivelibReceiveDatagram(&engine_, buffer, n);
    }
}

void EngineEndpoint::Audio() {
    std::vector<int32_t> in(static_cast<size_t>(blockFrames_) * inputChannels_);
    std::vector<int32_t> out(static_cast<size_t>(blockFrames_) * outputChannels_);
    // The time one block lasts: 240 frames at 48000 Hz give 5,000,000 ns.
    const auto period =
        std::chrono::nanoseconds(static_cast<int64_t>(blockFrames_) * 1000000000LL / deviceRate_);
    auto next = std::chrono::steady_clock::now();
    int64_t position = 0;
    while (running_) {
        // Cleared every round, so the engine gets silence when there is no source or sending is
        // off.
        std::fill(in.begin(), in.end(), 0);
        // An endpoint without a destination feeds no frames: the codec adapters are
        // process-wide, so only one engine of a process may encode with a library.
        const bool send = sending_ && remotePort_ > 0;
        if (send && source_) source_(in.data(), blockFrames_, inputChannels_, position);
        if (options_.direct) {
            if (send) DirectInput(in.data(), blockFrames_);
            DirectOutput(out.data(), blockFrames_);
        } else {
            LivelibAudioInput(&engine_, in.data(), blockFrames_, send);
            LivelibAudioOutput(&engine_, out.data(), blockFrames_);
        }
        {
            std::lock_guard<std::mutex> lock(receivedLock_);
            received_.insert(received_.end(), out.begin(), out.end());
        }
        position += blockFrames_;
        // Counts on from the previous deadline rather than from now, so a late round is followed
        // by shorter sleeps and the average rate holds.
        next += period;
        std::this_thread::sleep_until(next);
    }
}

// Codec frames of the stream's channels, as the capture path would cut them.
void EngineEndpoint::DirectInput(const int32_t* block, int frames) {
    LivelibEngine* e = engine_;
    const int channels = config_.channels;
    const size_t frameSamples = static_cast<size_t>(config_.frameSize) * channels;
    // A frame size of zero could never fill properly, and one above the sender's slot size would
    // not fit the queue.
    if (!e->sender || frameSamples == 0 || frameSamples > static_cast<size_t>(kSenderSlotSamples)) return;
    frame_.resize(frameSamples);
    // gathered_ counts samples and survives between calls, so a codec frame may span blocks. With
    // 240-frame blocks and 1024-frame codec frames, the fifth block completes one after 64 frames
    // and carries 176 over. Stream channels the input lacks are filled with zeros.
    for (int i = 0; i < frames; ++i) {
        for (int k = 0; k < channels; ++k)
            frame_[gathered_ + k] = k < inputChannels_ ? block[i * inputChannels_ + k] : 0;
        gathered_ += channels;
        if (gathered_ < frameSamples) continue;
        gathered_ = 0;
        // A running queue takes the frame; otherwise it is encoded here, on the audio thread.
        if (e->senderQueue.running.load())
            SenderQueuePush(&e->senderQueue, frame_.data(), static_cast<int>(frameSamples));
        else EncodeBlock(e->sender, frame_.data(), config_.frameSize);
    }
}

// The receiver's decoded blocks, played as the playback path would.
void EngineEndpoint::DirectOutput(int32_t* block, int frames) {
    RtpReceiver* r = engine_->receiver;
    const int channels = outputChannels_;
    // Cleared first, so whatever the queue cannot fill plays as silence.
    std::fill(block, block + static_cast<size_t>(frames) * channels, 0);
    if (!r) return;
    bool consumed = false;
    const int done = blocks_.Play(r, block, frames, channels, &consumed);
    if (done < frames) { ReceiverIdle(r); }
    if (consumed) blocks_.Pull(r);
}

std::vector<int32_t> EngineEndpoint::Received() {
    // Returns a copy taken under the lock, so it can be called while the audio thread is still
    // appending.
    std::lock_guard<std::mutex> lock(receivedLock_);
    return received_;
}

NetStatistics EngineEndpoint::Statistics() {
    NetStatistics s{};
    PeerReport peer{};
    LivelibGetStatistics(&engine_, &peer, &s);
    return s;
}

// ---- ImpairmentRelay ----

ImpairmentRelay::~ImpairmentRelay() { Stop(); }

bool ImpairmentRelay::Start(int forwardPort, const Impairment& impairment) {
    forwardPort_ = forwardPort;
    impairment_ = impairment;
    // Held apart from impairment_ and read again for each scheduled packet, so a change takes
    // effect in mid-stream.
    jitterMs_ = impairment.jitterMs;
    if (!in_.Bind(0) || !out_.Bind(0)) return false;
    running_ = true;
    thread_ = std::thread(&ImpairmentRelay::Run, this);
    return true;
}

void ImpairmentRelay::Stop() {
    // The thread uses both sockets, so it is joined before they close. Packets still queued or
    // held back at that moment are not sent.
    running_ = false;
    if (thread_.joinable()) thread_.join();
    in_.Close();
    out_.Close();
}

RelayCounts ImpairmentRelay::counts() {
    std::lock_guard<std::mutex> lock(countsLock_);
    return counts_;
}

void ImpairmentRelay::Run() {
    using Clock = std::chrono::steady_clock;
    struct Held {
        Clock::time_point due;
        std::vector<uint8_t> bytes;
    };
    std::mt19937 random(impairment_.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::deque<Held> queue;
    std::vector<uint8_t> heldBack;
    Clock::time_point lastDue = Clock::now();
    int64_t index = 0;
    // Far enough in the past that a usual loss spacing does not rule out losing the first packets.
    int64_t lastLoss = -1000000;
    uint8_t buffer[4096];

    auto schedule = [&](std::vector<uint8_t> bytes) {
        const int jitter = jitterMs_.load();
        auto due = Clock::now();
        // The product is in microseconds: a jitter of 20 adds between 0 and 20 ms.
        if (jitter > 0)
            due += std::chrono::microseconds(static_cast<int64_t>(unit(random) * jitter * 1000.0));
        if (due < lastDue) due = lastDue;   // jitter keeps the order
        lastDue = due;
        queue.push_back({due, std::move(bytes)});
    };

    while (running_) {
        // A short wait keeps queued packets leaving close to their due time even when nothing
        // arrives.
        int timeout = 1;
        const int n = in_.Receive(buffer, sizeof buffer, timeout);
        if (n > 0) {
            std::lock_guard<std::mutex> lock(countsLock_);
            const int64_t i = index++;
            counts_.received += 1;
            std::vector<uint8_t> bytes(buffer, buffer + n);
            const bool spared =
                i < impairment_.spareFirst || (impairment_.lossUntil >= 0 && i >= impairment_.lossUntil);
            // Draw every number for every packet, so one seed gives one pattern.
            const double lossDraw = unit(random), dupDraw = unit(random), reorderDraw = unit(random);
            // Tested first, so an outage also cuts spared packets. A start of 100 with 50 packets
            // cuts indexes 100 to 149.
            if (impairment_.outageStart >= 0 && i >= impairment_.outageStart &&
                i < impairment_.outageStart + impairment_.outagePackets) {
                counts_.cut += 1;
            } else if (!spared && lossDraw < impairment_.loss && i - lastLoss > impairment_.lossSpacing) {
                // With a spacing of 3, a loss at index 10 allows the next one at 14 at the
                // earliest.
                counts_.lost += 1;
                lastLoss = i;
            } else if (!spared && heldBack.empty() && reorderDraw < impairment_.reorder) {
                // One packet at a time is held until another is forwarded, so 5, 6 leaves as 6, 5.
                // It counts as forwarded when it is released.
                heldBack = std::move(bytes);
                counts_.reordered += 1;
            } else {
                const bool dup = !spared && dupDraw < impairment_.duplicate;
                // Passes a copy, because the duplicate below needs the bytes again.
                schedule(bytes);
                counts_.forwarded += 1;
                if (dup) {
                    schedule(bytes);
                    counts_.duplicated += 1;
                }
                if (!heldBack.empty()) {
                    schedule(std::move(heldBack));
                    // An empty heldBack means that nothing is held, so the moved-from vector is
                    // cleared explicitly.
                    heldBack.clear();
                    counts_.forwarded += 1;
                }
            }
        }
        const auto now = Clock::now();
        // schedule never lets a due time run backwards, so the front is the earliest and the loop
        // can stop at the first packet not yet due.
        while (!queue.empty() && queue.front().due <= now) {
            out_.SendTo(forwardPort_, queue.front().bytes.data(),
                        static_cast<int>(queue.front().bytes.size()));
            queue.pop_front();
        }
    }
}

// ---- helpers ----

namespace {
std::atomic<int64_t> gLatencyEvents{0};
// Recognises events by the log's wording, so changing those messages changes the count. The first
// two match as prefixes, the last as the whole text.
void LatencySink(int, const char* text) {
    if (std::strncmp(text, "Skp buffs", 9) == 0 || std::strncmp(text, "add dummy buffs", 15) == 0 ||
        std::strcmp(text, "Resync") == 0)
        gLatencyEvents += 1;
}
}   // namespace

// Tries the real set-up and releases it at once. The adapters are shared by the process, so call
// this while no endpoint is encoding.
bool CoderAvailable(int codec, int rate, int channels) {
    if (IsOpus(codec)) {
        const bool ok = OpusEncoderInit(48000, 64000, channels, 2) == 0;
        OpusEncoderFree();
        return ok;
    }
    if (IsMpegLayer2(codec)) {
        const bool ok = Mp2EncoderInit(1, 9, channels == 2 ? 1 : 3) == 0 && MpegFrameBufferCapacity() > 0;
        Mp2EncoderFree();
        return ok;
    }
    if (IsAacCodec(codec)) {
        bool ok = AacEncoderInit(rate, 0, channels, 128000, 0, false) == 0;
        AacEncoderFree();
        // The decoder is tried only if the encoder started, but its free call runs either way.
        ok = ok && AacDecoderInit(0, nullptr) == 0;
        AacDecoderFree();
        return ok;
    }
    if (IsG711(codec)) {
        G711Encoder* e = G711EncoderCreate();
        if (e) TelephoneEncoderFree(e);
        return e != nullptr;
    }
    if (codec == CodecG722) {
        G722Encoder* e = G722EncoderCreate();
        G722Decoder* d = G722DecoderCreate();
        if (e) TelephoneEncoderFree(e);
        if (d) G722DecoderFree(d);
        return e && d;
    }
    // Codecs not matched above are reported as available without a trial.
    return true;
}

void CountLatencyEvents() {
    // Zeroed before the sink is installed, so the count starts with this run's events.
    gLatencyEvents = 0;
    LivelibSetLogSink(LatencySink, kLogDetail);
}

int64_t LatencyEvents() { return gLatencyEvents.load(); }

std::vector<float> ToFloat(const std::vector<int32_t>& x) {
    std::vector<float> out(x.size());
    // Divides by 2^31, so the lowest sample maps to -1.0 and 1 << 30 to 0.5.
    for (size_t i = 0; i < x.size(); ++i) out[i] = static_cast<float>(x[i] / 2147483648.0);
    return out;
}

// Returns a frame index, not a sample index: in stereo, a hit at sample 6 or 7 gives 3. If nothing
// exceeds the threshold the result is the total frame count. channels must be positive, and an
// incomplete last frame is ignored.
size_t FirstSound(const std::vector<int32_t>& x, int channels, int32_t threshold) {
    for (size_t i = 0; i + channels <= x.size(); i += channels)
        for (int k = 0; k < channels; ++k)
            if (x[i + k] > threshold || x[i + k] < -threshold) return i / channels;
    return x.size() / channels;
}

}   // namespace zt
