#pragma once
// Engines on real UDP sockets over loopback, for tests and the engine tool.
//
// An EngineEndpoint plays the binding's part for one engine: it binds a UDP
// socket on 127.0.0.1, hands every datagram it receives to
// LivelibReceiveDatagram from a worker thread, sends what the engine's send
// callback gives, and runs an audio thread that feeds LivelibAudioInput with a
// source and collects LivelibAudioOutput, paced in real time.
//
// The codec adapters hold one encoder and one decoder per process: of the
// endpoints of one process only one may send with a given codec library (an
// endpoint started without a remote port sends nothing).
//
// An ImpairmentRelay sits between two endpoints and loses, duplicates,
// reorders, delays and cuts packets, deterministically from a seed.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/livelib_config.h"
#include "livelib.h"
#include "playout_pull.h"

struct DecodeBuffer;

namespace zt {

// A bound UDP socket on 127.0.0.1.
class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    // 0: any free port. Binds 127.0.0.1 unless another IPv4 address is given.
    bool Bind(int port, const char* address = nullptr);
    int port() const { return port_; }
    bool SendTo(int port, const uint8_t* data, int length) const;   // to 127.0.0.1
    // Sends to the address of the last SetRemote.
    bool SetRemote(const char* host, int port);
    bool SendToRemote(const uint8_t* data, int length) const;
    // Waits up to timeoutMs; the datagram length, 0 on time-out, -1 on error.
    int Receive(uint8_t* buffer, int capacity, int timeoutMs) const;
    void Close();

private:
    int fd_ = -1;
    int port_ = 0;
    uint32_t remoteAddress_ = 0;   // network order
    int remotePort_ = 0;
};

struct EndpointOptions {
    int codec = CodecL16;
    int sampleRate = 48000;   // network rate
    int channels = 2;   // stream channels
    int bitrate = 128000;
    int ptime = 0;
    int framesPerPacket = 0;
    int protocol = ProtoRtp;
    int jitter = 20;   // low 16 bits base latency ms, high 16 bits dynamic range ms
    int deviceRate = 0;   // 0: the network rate
    int inputChannels = 0;   // 0: the stream channels
    int outputChannels = 0;   // 0: the stream channels
    int outputLatencyMs = 10;   // the decode buffers must cover an output block
    int blockFrames = 0;   // 0: 5 ms
    const char* password = nullptr;
    // true: the audio thread hands codec frames straight to the sender queue and
    // plays the receiver's decoded blocks itself, so that what is measured is the
    // RTP path alone. false: through LivelibAudioInput and LivelibAudioOutput, the
    // whole capture and playback paths (gains, filters, limiter, monitor).
    bool direct = true;
    // SIP family: the station's server text and account; the media port announced
    // is the endpoint's own UDP port, on 127.0.0.1.
    const char* server = nullptr;
    const char* sipUser = nullptr;
    const char* sipPassword = nullptr;
    // Called after LivelibConfigure, before the threads start.
    std::function<void(LivelibEngine*)> configured;
    bool connect = true;   // false: no LivelibConnectOn at start
};

// Fills one input block: frames x input channels samples, audio in the top bits.
// `position` is the frame index of the block's first frame since the start.
using AudioSource = std::function<void(int32_t* block, int frames, int channels, int64_t position)>;

class EngineEndpoint {
public:
    EngineEndpoint();
    ~EngineEndpoint();
    EngineEndpoint(const EngineEndpoint&) = delete;
    EngineEndpoint& operator=(const EngineEndpoint&) = delete;

    // Starts the engine, binds localPort (0: any) and sends to remotePort
    // (0: send nothing). The source may be empty (silence).
    bool Start(const EndpointOptions& options, int localPort, int remotePort, AudioSource source);
    // The same with a remote host (IPv4 address or name) and a local address to bind.
    bool Start(const EndpointOptions& options, const char* localAddress, int localPort,
               const char* remoteHost, int remotePort, AudioSource source);
    // Stops the audio thread, sends the stop packet, stops the worker and ends the engine.
    void Stop();
    // Stops feeding input (the receive side keeps running).
    void StopSending() { sending_ = false; }
    // Starts sending to host:port (an endpoint started without a destination).
    bool SetRemote(const char* host, int port);

    int port() const { return socket_.port(); }
    LivelibEngine* engine() { return engine_; }
    LivelibConfig& config() { return config_; }
    const EndpointOptions& options() const { return options_; }
    int outputChannels() const { return outputChannels_; }
    int deviceRate() const { return deviceRate_; }

    // What LivelibAudioOutput gave so far, interleaved in output channels.
    std::vector<int32_t> Received();
    NetStatistics Statistics();
    int64_t packetsSent() const { return packetsSent_; }
    int64_t bytesSent() const { return bytesSent_; }
    int64_t datagramsReceived() const { return datagramsReceived_; }
    const std::string& error() const { return error_; }

    // Called from the engine's sender thread.
    void OnSend(const uint8_t* packet, int length);

private:
    void Worker();
    void Audio();
    void DirectInput(const int32_t* block, int frames);
    void DirectOutput(int32_t* block, int frames);

    LivelibEngine* engine_ = nullptr;
    LivelibConfig config_{};
    StationProfile station_{};
    EndpointOptions options_;
    AudioSource source_;
    UdpSocket socket_;
    std::atomic<int> remotePort_{0};
    int slot_ = -1;
    int deviceRate_ = 48000;
    int inputChannels_ = 2;
    int outputChannels_ = 2;
    int blockFrames_ = 240;
    std::atomic<bool> running_{false};
    std::atomic<bool> sending_{true};
    std::atomic<int64_t> packetsSent_{0};
    std::atomic<int64_t> bytesSent_{0};
    std::atomic<int64_t> datagramsReceived_{0};
    std::thread worker_;
    std::thread audio_;
    std::vector<int32_t> frame_;   // direct mode: the codec frame being gathered
    size_t gathered_ = 0;
    PlayoutQueue playout_;
    std::mutex receivedLock_;
    std::vector<int32_t> received_;
    std::string error_;
};

struct Impairment {
    uint32_t seed = 1;
    double loss = 0;   // probability per packet
    double duplicate = 0;   // probability per packet
    double reorder = 0;   // probability that a packet is held back behind the next one
    int jitterMs = 0;   // extra delay, uniform in [0, jitterMs], order kept
    int64_t outageStart = -1;   // first packet (counted from 0) of an outage
    int64_t outagePackets = 0;   // packets dropped from there
    int64_t spareFirst = 0;   // the first packets pass untouched
    int64_t lossSpacing = 0;   // at least this many packets pass between two losses
    int64_t lossUntil = -1;   // no losses from this packet on (-1: none such)
};

struct RelayCounts {
    int64_t received = 0;
    int64_t forwarded = 0;
    int64_t lost = 0;   // by the loss probability
    int64_t cut = 0;   // by the outage
    int64_t duplicated = 0;
    int64_t reordered = 0;
};

class ImpairmentRelay {
public:
    ImpairmentRelay() = default;
    ~ImpairmentRelay();
    bool Start(int forwardPort, const Impairment& impairment);   // listens on port()
    void Stop();
    void SetJitter(int ms) { jitterMs_ = ms; }
    int port() const { return in_.port(); }
    RelayCounts counts();

private:
    void Run();
    UdpSocket in_;
    UdpSocket out_;
    int forwardPort_ = 0;
    Impairment impairment_;
    std::atomic<int> jitterMs_{0};
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::mutex countsLock_;
    RelayCounts counts_;
};

// Counts the receivers' latency steps (packets skipped, dummies inserted,
// resynchronisations) from the engine traces, so that a test on a loaded
// machine can tell a scheduling hiccup the receiver corrected from a fault.
// Whether the codec's coders open for this rate and channel count.
bool CoderAvailable(int codec, int rate = 48000, int channels = 2);

void CountLatencyEvents();
int64_t LatencyEvents();

// Helpers for checking what arrived.
std::vector<float> ToFloat(const std::vector<int32_t>& x);
// Drops leading frames until the first frame with a sample above the threshold.
size_t FirstSound(const std::vector<int32_t>& x, int channels, int32_t threshold);

}   // namespace zt
