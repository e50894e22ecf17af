#pragma once
// A receiver and its playback path driven from the test's thread on a test clock.
//
// Datagrams arrive at the times the test gives; the output takes one block every
// 5 ms, as the audio output thread would (the block handling is the harness's
// direct output). The clock only moves when the test moves it, so what comes out
// is the same on an idle and on a loaded machine, to the sample.
//
// SimSender runs the engine's own RTP sender without its thread: every codec
// frame is encoded on the test's thread and its packets are collected with the
// time (ms from the start) at which the frame was complete.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "decoded_blocks.h"
#include "catalogue/catalogue.h"
#include "config/livelib_config.h"
#include "test_clock.h"

struct DecodeBuffer;
struct RtpReceiver;
struct RtpSender;

namespace zt {

struct Datagram {
    int64_t atMs = 0;   // arrival, ms from the start
    std::vector<uint8_t> bytes;
};

struct SimOptions {
    int protocol = ProtoRtp;
    int outputRate = 48000;
    int outputChannels = 2;
    int jitter = 20;   // low 16 bits base latency ms, high 16 bits dynamic range ms
    int outputLatencyMs = 10;
    int codec = CodecL16;   // the station's codec (plain RTP explains dynamic types by it)
    int channels = 2;
    int sampleRate = 48000;
    int framesPerPacket = 0;
};

// A stream played out at its own rate and channel count, at that jitter setting.
inline SimOptions SameFormatOptions(int jitter, int rate, int channels) {
    SimOptions o;
    o.jitter = jitter;
    o.outputRate = rate;
    o.outputChannels = channels;
    o.sampleRate = rate;
    o.channels = channels;
    return o;
}

class SimPlayout {
public:
    static constexpr int kBlockMs = 5;

    explicit SimPlayout(const SimOptions& options);
    ~SimPlayout();
    SimPlayout(const SimPlayout&) = delete;
    SimPlayout& operator=(const SimPlayout&) = delete;

    // Plays the datagrams in arrival order (a stable sort: equal times keep their
    // order), running every output block due before each arrival, then output
    // blocks until endMs.
    void Play(std::vector<Datagram> datagrams, int64_t endMs);
    // The next output block, at the current time.
    void OutputBlock();
    int Deliver(const std::vector<uint8_t>& bytes);
    void AdvanceTo(int64_t ms);   // runs the output blocks due up to ms

    int64_t nowMs() const { return clock_.Now() - kStartMs; }
    RtpReceiver* receiver() { return receiver_; }
    LivelibConfig& config() { return config_; }
    const std::vector<int32_t>& output() const { return output_; }
    int channels() const { return options_.outputChannels; }
    NetStatistics Statistics() const;
    // Output blocks that had fewer frames than due, between sound and sound.
    int shortBlocks() const { return shortBlocks_; }
    // Result of RcvUDP for each datagram delivered, in delivery order.
    const std::vector<int>& results() const { return results_; }

private:
    static constexpr int64_t kStartMs = 1000000;

    SimOptions options_;
    LivelibConfig config_{};
    TestClock clock_{kStartMs};
    RtpReceiver* receiver_ = nullptr;
    std::vector<int32_t> output_;
    std::vector<int> results_;
    int64_t blocksDone_ = 0;
    bool sounded_ = false;
    int shortBlocks_ = 0;
    int pendingShort_ = 0;
    DecodedBlocks blocks_;
};

struct Impairment;
struct RelayCounts;

// The impairment relay's rules, draw for draw from the same seed, applied to a
// stream on simulated time: a packet index decides the same loss, duplicate or
// hold-back as in the relay. Jitter is whole ms, uniform in [0, jitterMs], order
// kept; `jitterSteps` (from ms, jitter ms) changes it over the stream, as the
// relay's SetJitter does.
std::vector<Datagram> Relayed(const std::vector<Datagram>& in, const Impairment& impairment,
                              RelayCounts* counts,
                              const std::vector<std::pair<int64_t, int>>& jitterSteps = {});

class SimSender {
public:
    // A station as the sending engine would have it; jitter and latency do not matter here.
    SimSender(int codec, int rate, int channels, int bitrate = 128000, int framesPerPacket = 0,
              int ptimeMs = 0);
    ~SimSender();
    SimSender(const SimSender&) = delete;
    SimSender& operator=(const SimSender&) = delete;
    bool ok() const { return sender_ != nullptr; }
    int frameSize() const { return config_.frameSize; }
    // Encodes `frames` codec frames of the source (frames x channels samples each,
    // audio in the top bits; position = frame index of the first sample).
    std::vector<Datagram> Send(int frames, const std::function<void(int32_t*, int, int, int64_t)>& source);

private:
    LivelibConfig config_{};
    RtpSender* sender_ = nullptr;
    int64_t position_ = 0;
};

}   // namespace zt
