/*
 * Runs a receiver's playout, packet impairment and the RTP sender on the calling thread in
 * simulated time. SimSender encodes a source frame by frame into datagrams stamped in stream
 * milliseconds, Relayed drops, doubles, swaps or delays them, and SimPlayout delivers them to a
 * receiver while pulling output blocks on a 5 ms grid. Within SimPlayout the clock is set before
 * each delivery and each block, because the receiver takes its time from it. The sender side
 * shares one global packet sink, which is set only while Send runs.
 */
#include "sim_playout.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "rtp/receiver.h"
#include "rtp_harness.h"
#include "rtp/sender.h"

namespace zt {

SimPlayout::SimPlayout(const SimOptions& o) : options_(o) {
    config_.protocol = o.protocol;
    config_.outputRate = o.outputRate;
    config_.outputChannels = o.outputChannels;
    config_.jitter = o.jitter;
    config_.outputLatencyMs = o.outputLatencyMs;
    config_.codec = o.codec;
    config_.channels = o.channels;
    config_.sampleRate = o.sampleRate;
    config_.framesPerPacket = static_cast<uint8_t>(o.framesPerPacket);
    receiver_ = ReceiverCreate(&config_);
    // The receiver gets the address of clock_, so this object has to stay in place for as long as
    // the receiver lives.
    if (receiver_) ReceiverSetTimeSource(receiver_, TimeSource{&TestClock::Read, &clock_});
}

SimPlayout::~SimPlayout() { ReceiverDestroy(receiver_); }

int SimPlayout::Deliver(const std::vector<uint8_t>& bytes) {
    const int result = RcvUDP(receiver_, bytes.data(), static_cast<int>(bytes.size()));
    results_.push_back(result);
    return result;
}

// From the start, AdvanceTo(12) plays the blocks at 0, 5 and 10 ms, then leaves the clock at 12. A
// time before the next due block plays nothing but still sets the clock.
void SimPlayout::AdvanceTo(int64_t ms) {
    // Block k plays at k x 5 ms.
    while (blocksDone_ * kBlockMs <= ms) {
        clock_.Set(kStartMs + blocksDone_ * kBlockMs);
        OutputBlock();
    }
    clock_.Set(kStartMs + ms);
}

void SimPlayout::Play(std::vector<Datagram> datagrams, int64_t endMs) {
    std::stable_sort(datagrams.begin(), datagrams.end(),
                     [](const Datagram& a, const Datagram& b) { return a.atMs < b.atMs; });
    for (const Datagram& d : datagrams) {
        // Blocks due strictly before the arrival play first.
        if (d.atMs > 0) AdvanceTo(d.atMs - 1);
        // For an arrival at 10 ms the blocks at 0 and 5 have played; the one at 10 follows the
        // delivery and can already use the packet.
        clock_.Set(kStartMs + d.atMs);
        Deliver(d.bytes);
    }
    AdvanceTo(endMs);
}

void SimPlayout::OutputBlock() {
    const int rate = options_.outputRate;
    const int channels = options_.outputChannels;
    // Frames of block k: the 5 ms grid in whole frames (44.1 kHz alternates 220 and 221).
    const int64_t k = blocksDone_++;
    const int frames = static_cast<int>((k + 1) * rate * kBlockMs / 1000 - k * rate * kBlockMs / 1000);
    const size_t base = output_.size();
    // Zero filling leaves silence wherever Play gives fewer frames than the block needs.
    output_.resize(base + static_cast<size_t>(frames) * channels, 0);
    int32_t* block = output_.data() + base;
    RtpReceiver* r = receiver_;
    bool consumed = false;
    const int done = blocks_.Play(r, block, frames, channels, &consumed);
    // A short block counts once sound follows it: the end of the stream is no gap.
    if (done > 0) {
        shortBlocks_ += pendingShort_;
        pendingShort_ = 0;
        sounded_ = true;
    }
    if (done < frames) {
        // Sound, two empty blocks, then sound adds 2 to shortBlocks_; empty blocks at the tail
        // stay pending. A partly filled block first settles the earlier ones, then becomes pending
        // itself.
        if (sounded_) ++pendingShort_;
        ReceiverIdle(r);
    }
    if (consumed) blocks_.Pull(r);
}

NetStatistics SimPlayout::Statistics() const {
    NetStatistics s{};
    ReceiverGetStatistics(receiver_, nullptr, &s);
    return s;
}

std::vector<Datagram> Relayed(const std::vector<Datagram>& in, const Impairment& im, RelayCounts* counts,
                              const std::vector<std::pair<int64_t, int>>& jitterSteps) {
    std::mt19937 random(im.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    RelayCounts n;
    std::vector<Datagram> out;
    const Datagram* heldBack = nullptr;
    // The far negative lastLoss lets the very first packet be lost whatever the spacing.
    int64_t lastDue = 0, lastLoss = -1000000;
    auto schedule = [&](int64_t at, const std::vector<uint8_t>& bytes) {
        int jitter = im.jitterMs;
        // The last matching step wins, so the steps must be in ascending time.
        for (const auto& step : jitterSteps)
            if (at >= step.first) jitter = step.second;
        int64_t due = at;
        if (jitter > 0) due += static_cast<int64_t>(unit(random) * jitter);
        // Keeps order: if one packet is due at 150, a later one that drew 115 is moved to 150.
        if (due < lastDue) due = lastDue;
        lastDue = due;
        out.push_back(Datagram{due, bytes});
    };
    for (size_t k = 0; k < in.size(); ++k) {
        const int64_t i = static_cast<int64_t>(k);
        const Datagram& d = in[k];
        n.received += 1;
        const bool spared = i < im.spareFirst || (im.lossUntil >= 0 && i >= im.lossUntil);
        // All three draws happen before any branch, so a packet's fate does not shift the draws of
        // those after it. Only a non-zero jitter takes a further draw per scheduled copy.
        const double lossDraw = unit(random), dupDraw = unit(random), reorderDraw = unit(random);
        // The outage is tested first and cuts spared packets too; it leaves lastLoss alone.
        if (im.outageStart >= 0 && i >= im.outageStart && i < im.outageStart + im.outagePackets) {
            n.cut += 1;
        } else if (!spared && lossDraw < im.loss && i - lastLoss > im.lossSpacing) {
            n.lost += 1;
            lastLoss = i;
        } else if (!spared && !heldBack && reorderDraw < im.reorder) {
            // Points into the input, and only one packet is held at a time. It waits through lost
            // or cut packets and leaves after the next forwarded one, at that packet's time.
            heldBack = &d;
            n.reordered += 1;
        } else {
            const bool dup = !spared && dupDraw < im.duplicate;
            schedule(d.atMs, d.bytes);
            n.forwarded += 1;
            if (dup) {
                schedule(d.atMs, d.bytes);
                n.duplicated += 1;
            }
            if (heldBack) {
                schedule(d.atMs, heldBack->bytes);
                heldBack = nullptr;
                n.forwarded += 1;
            }
        }
    }
    if (counts) *counts = n;
    return out;
}

namespace {
// The send callback carries no context pointer, so the destination is global: only one Send may
// run at a time.
std::vector<std::vector<uint8_t>>* gSink = nullptr;
void Collect(const uint8_t* packet, int length) {
    if (gSink) gSink->emplace_back(packet, packet + length);
}
}   // namespace

SimSender::SimSender(int codec, int rate, int channels, int bitrate, int framesPerPacket, int ptimeMs) {
    config_.codec = codec;
    config_.sampleRate = rate;
    config_.inputRate = rate;
    config_.channels = channels;
    config_.bitrate = bitrate;
    config_.protocol = ProtoRtp;
    config_.framesPerPacket = static_cast<uint8_t>(framesPerPacket);
    config_.ptime = ptimeMs;
    config_.sendCallback = Collect;
    sender_ = SenderCreate();
    // A failed setup leaves sender_ null, which makes ok() false and Send return nothing.
    if (sender_ && SenderSetup(sender_, &config_) != 0) {
        SenderDestroy(sender_);
        sender_ = nullptr;
    }
}

SimSender::~SimSender() { SenderDestroy(sender_); }

std::vector<Datagram> SimSender::Send(int frames,
                                      const std::function<void(int32_t*, int, int, int64_t)>& source) {
    std::vector<Datagram> out;
    if (!sender_) return out;
    const int size = config_.frameSize;
    const int channels = config_.channels;
    std::vector<int32_t> frame(static_cast<size_t>(size) * channels + 64);
    std::vector<std::vector<uint8_t>> sent;
    gSink = &sent;
    for (int f = 0; f < frames; ++f) {
        source(frame.data(), size, channels, position_);
        EncodeBlock(sender_, frame.data(), size);
        // position_ carries over between calls, so a second Send continues the source. With 256
        // frames at 48 kHz the first packets are stamped 5 ms, the next 10.
        position_ += size;
        // A frame leaves once its last sample was captured.
        const int64_t at = position_ * 1000 / config_.sampleRate;
        for (auto& p : sent) out.push_back(Datagram{at, std::move(p)});
        sent.clear();
    }
    gSink = nullptr;
    return out;
}

}   // namespace zt
