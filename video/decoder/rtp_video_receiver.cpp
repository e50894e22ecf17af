#include "rtp_video_receiver.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

int SequenceOf(const uint8_t* p) { return (p[2] << 8) | p[3]; }

uint32_t TimeOf(const uint8_t* p) {
    return (uint32_t(p[4]) << 24) | (uint32_t(p[5]) << 16) | (uint32_t(p[6]) << 8) | uint32_t(p[7]);
}

uint32_t SourceOf(const uint8_t* p) {
    return (uint32_t(p[8]) << 24) | (uint32_t(p[9]) << 16) | (uint32_t(p[10]) << 8) | uint32_t(p[11]);
}

// The upper median of the recent steps: one stray step (a 1-tick nudge, a late
// picture) leaves it where the stream's own rate put it.
int MedianStep(const RtpVideoReceiver& r) {
    if (r.stepCount == 0) return 0;
    std::array<int32_t, RtpVideoReceiver::kSteps> sorted = r.steps;
    const auto end = sorted.begin() + r.stepCount;
    std::nth_element(sorted.begin(), sorted.begin() + r.stepCount / 2, end);
    return sorted[size_t(r.stepCount / 2)];
}

void CountStep(RtpVideoReceiver& r, int64_t d) {
    const int interval = r.pictureTicks;
    if (interval > 0 && d > interval + interval / 2 && d <= RtpVideoReceiver::kRestartTicks) {
        const int64_t lost = (d + interval / 2) / interval - 1;
        r.lossCount = int(std::min<int64_t>(INT_MAX, int64_t(r.lossCount) + lost));
    }
    if (d > 0 && d <= RtpVideoReceiver::kLongestPicture) {
        r.steps[size_t(r.stepAt)] = int32_t(d);
        r.stepAt = (r.stepAt + 1) % RtpVideoReceiver::kSteps;
        if (r.stepCount < RtpVideoReceiver::kSteps) ++r.stepCount;
        r.pictureTicks = MedianStep(r);
    }
}

// True for a packet of the source taken (the first one, or one that alone has
// sent kNewSourceAfter packets in a row: the far end restarted its sender).
bool FromSource(RtpVideoReceiver& r, const uint8_t* p) {
    const uint32_t ssrc = SourceOf(p);
    if (!r.haveSource || ssrc == r.source) {
        r.haveSource = true;
        r.source = ssrc;
        r.otherInRow = 0;
        return true;
    }
    if (ssrc != r.otherSource) {
        r.otherSource = ssrc;
        r.otherInRow = 0;
    }
    if (++r.otherInRow < RtpVideoReceiver::kNewSourceAfter) {
        ++r.refusedSource;
        return false;
    }
    // A new stream: nothing of the old one's order, stamps or partial unit carries over.
    r.source = ssrc;
    r.otherInRow = 0;
    r.lastSequence = -1;
    r.haveTime = false;
    r.fill = 0;
    r.complete = false;
    r.previousMarker = true;
    r.stepCount = 0;
    r.stepAt = 0;
    r.pictureTicks = 0;
    for (RtpVideoReceiver::Entry& e : r.queue) {
        e.size = 0;
        e.sequence = -1;
    }
    return true;
}

void Deliver(RtpVideoReceiver& r, const uint8_t* data, int n, int64_t stamp, const RtpUnitSink& sink) {
    if (n <= 0 || n >= RtpVideoReceiver::kUnitBytes) return;
    std::memcpy(r.unit.data(), data, size_t(n));
    if (sink) sink(r.unit.data(), n, stamp);
}

void Process(RtpVideoReceiver& r, const uint8_t* p, int length, const RtpUnitSink& sink) {
    r.lastSequence = SequenceOf(p);
    const uint32_t t = TimeOf(p);
    if (r.haveTime) {
        const int64_t d = int32_t(t - r.lastRtpTime);
        // A gap of more than one and a half picture intervals (3000 ticks at 30 fps,
        // 6000 at 15 fps) counts the whole pictures missing.
        CountStep(r, d);
        // A new picture while the last one was not ended: its partial unit is lost.
        if (t != r.lastRtpTime && !r.previousMarker) {
            r.fill = 0;
            r.complete = false;
        }
        // A step of more than kRestartTicks either way is the sender's clock set anew
        // (a sender stamping from the time of day, at midnight): the stamps handed on
        // go on by one picture, so the output does not wait hours for the next.
        if (d > RtpVideoReceiver::kRestartTicks || d < -RtpVideoReceiver::kRestartTicks)
            r.extendedTime += r.pictureTicks > 0 ? r.pictureTicks : 3000;
        else r.extendedTime += d;
    } else {
        r.extendedTime = int64_t(t);
    }
    r.haveTime = true;
    r.lastRtpTime = t;
    r.previousMarker = (p[1] & 0x80) != 0;
    const int64_t stamp = r.extendedTime;

    // RFC 3550 5.1: CSRC list, header extension and padding, each bounded.
    int off = 12 + 4 * (p[0] & 0x0F);
    int end = length;
    if (p[0] & 0x10) {
        if (off + 4 > end) {
            ++r.malformed;
            return;
        }
        off += 4 + 4 * ((p[off + 2] << 8) | p[off + 3]);
    }
    if ((p[0] & 0x20) && end > off) end -= p[end - 1];
    if (off >= end) {
        ++r.malformed;
        return;
    }
    const uint8_t* payload = p + off;
    const int n = end - off;
    const int type = payload[0] & 0x1F;
    if (type == 6) return;   // SEI
    if (type == 28) {   // FU-A, RFC 6184 5.8
        if (n < 2) {
            ++r.malformed;
            return;
        }
        const uint8_t fu = payload[1];
        const bool start = (fu & 0x80) != 0, stop = (fu & 0x40) != 0;
        if (start && !stop) {
            r.unit[0] = uint8_t((payload[0] & 0xE0) | (fu & 0x1F));
            r.fill = 1;
            r.complete = false;
        }
        if (r.fill == 0) {
            ++r.malformed;   // a fragment of a unit whose start was lost
            return;
        }
        if (stop && !start) r.complete = true;
        if (r.fill + n - 2 >= RtpVideoReceiver::kUnitBytes) {
            r.fill = 0;
            r.complete = false;
            ++r.malformed;
            return;
        }
        std::memcpy(r.unit.data() + r.fill, payload + 2, size_t(n - 2));
        r.fill += n - 2;
    } else if (type == 24) {   // STAP-A, RFC 6184 5.7.1: 16-bit size before each unit
        for (int at = 1; at + 2 <= n;) {
            const int size = (payload[at] << 8) | payload[at + 1];
            at += 2;
            if (size == 0 || size > n - at) {
                ++r.malformed;
                break;
            }
            Deliver(r, payload + at, size, stamp, sink);
            at += size;
        }
        r.fill = 0;
        r.complete = false;
        return;
    } else {
        std::memcpy(r.unit.data(), payload, size_t(n));
        r.fill = n;
        r.complete = true;
    }
    if (r.complete) {
        if (sink) sink(r.unit.data(), r.fill, stamp);
        r.fill = 0;
        r.complete = false;
    }
}

}   // namespace

RtpVideoReceiver::RtpVideoReceiver()
    : queue(kQueueEntries), current(size_t(kEntryBytes)), unit(size_t(kUnitBytes)) {
    for (Entry& e : queue) e.bytes.assign(size_t(kEntryBytes), 0);
}

void RtpVideoReceiver::Reset() {
    fill = 0;
    complete = false;
    lastSequence = -1;
    haveTime = false;
    lastRtpTime = 0;
    extendedTime = 0;
    previousMarker = true;
    lossCount = 0;
    pictureTicks = 0;
    stepCount = 0;
    stepAt = 0;
    haveSource = false;
    source = 0;
    otherSource = 0;
    otherInRow = 0;
    refusedSource = 0;
    for (Entry& e : queue) {
        e.size = 0;
        e.sequence = -1;
    }
}

int RtpVideoReceiver::Queued() const {
    return int(std::count_if(queue.begin(), queue.end(), [](const Entry& e) { return e.sequence >= 0; }));
}

bool SequenceNewer(int f, int d) {
    const int diff = f - d;
    return (diff >= 1 && diff <= 32767) || diff <= -32767;
}

void ReceiveRtpVideo(RtpVideoReceiver& r, const uint8_t* packet, int length, const RtpUnitSink& sink) {
    if (!packet || length < 12 || (packet[0] >> 6) != 2) {
        ++r.malformed;
        return;
    }
    if (!FromSource(r, packet)) return;
    const int s = SequenceOf(packet);
    const uint8_t* inHand = packet;
    int inHandLength = length;
    int expected = (r.lastSequence + 1) & 0xFFFF;
    if (r.lastSequence >= 0 && s != expected) {
        inHand = nullptr;
        if (length <= RtpVideoReceiver::kEntryBytes && SequenceNewer(s, r.lastSequence)) {
            for (RtpVideoReceiver::Entry& e : r.queue) {
                if (e.sequence == s) break;   // a duplicate
                if (e.sequence < 0) {
                    std::memcpy(e.bytes.data(), packet, size_t(length));
                    e.size = length;
                    e.sequence = s;
                    break;
                }
            }
        }
    }
    for (;;) {
        if (!inHand) {
            RtpVideoReceiver::Entry* pick = nullptr;
            int queued = 0;
            for (RtpVideoReceiver::Entry& e : r.queue) {
                if (e.sequence < 0) continue;
                ++queued;
                if (e.sequence == expected) pick = &e;
            }
            if (!pick) {
                if (queued < RtpVideoReceiver::kGiveUpAfter) break;
                // Give up on the missing one: the first queued packet after it.
                int best = 65536;
                for (RtpVideoReceiver::Entry& e : r.queue) {
                    if (e.sequence < 0) continue;
                    const int ahead = (e.sequence - expected) & 0xFFFF;
                    if (ahead < best) {
                        best = ahead;
                        pick = &e;
                    }
                }
            }
            const int takenSeq = pick->sequence;
            r.current.swap(pick->bytes);
            inHandLength = pick->size;
            pick->sequence = -1;
            pick->size = 0;
            // Remove everything not newer than it; keep the rest in order at the front.
            size_t w = 0;
            for (size_t i = 0; i < r.queue.size(); ++i) {
                RtpVideoReceiver::Entry& e = r.queue[i];
                if (e.sequence < 0) continue;
                if (!SequenceNewer(e.sequence, takenSeq)) {
                    e.sequence = -1;
                    e.size = 0;
                    continue;
                }
                if (i != w) std::swap(r.queue[w], e);
                ++w;
            }
            inHand = r.current.data();
        }
        Process(r, inHand, inHandLength, sink);
        expected = (r.lastSequence + 1) & 0xFFFF;
        inHand = nullptr;
    }
}
