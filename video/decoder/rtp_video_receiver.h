#pragma once
// H.264 over RTP (RFC 6184) in: a reorder queue with give-up after 11 packets,
// FU-A reassembly, STAP-A unpacking, and pictures counted as lost from gaps in
// the 90 kHz stamps (at the stream's own picture interval: the median of the
// recent steps, so a stray step does not set it). The first source (SSRC) is
// kept; another is taken only once it alone has sent for a while. Every read of
// a packet is bounded by its length.
//
// Threads: one receiver is used by one thread at a time (the receive worker).

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct RtpVideoReceiver {
    static constexpr int kQueueEntries = 128;
    static constexpr int kEntryBytes = 2048;
    static constexpr int kGiveUpAfter = 11;   // queued packets before a gap is skipped
    static constexpr int kUnitBytes = 262144;   // a reassembled unit stays below this
    static constexpr int kSteps = 15;   // recent stamp steps the picture interval comes from
    static constexpr int64_t kLongestPicture = 90000;   // 1 fps: a longer step is no interval
    static constexpr int64_t kRestartTicks = 900000;   // 10 s: a longer step is a new stream, not loss
    static constexpr int kNewSourceAfter = 200;   // packets of another SSRC alone before it is taken

    struct Entry {
        std::vector<uint8_t> bytes;
        int size = 0;
        int sequence = -1;   // -1 = free
    };

    std::vector<Entry> queue;
    std::vector<uint8_t> current;   // the queued packet being processed (swapped out of its entry)
    std::vector<uint8_t> unit;
    int fill = 0;
    bool complete = false;
    int lastSequence = -1;
    bool haveTime = false;
    uint32_t lastRtpTime = 0;
    int64_t extendedTime = 0;   // lastRtpTime unwrapped, so stamps run past 2^32 ticks
    bool previousMarker = true;
    int lossCount = 0;   // stops at INT_MAX
    int pictureTicks = 0;   // median of the recent steps; 0 before the second picture
    std::array<int32_t, kSteps> steps{};   // the recent steps, a ring
    int stepCount = 0;
    int stepAt = 0;
    uint64_t malformed = 0;   // packets or fragments that could not be used
    bool haveSource = false;
    uint32_t source = 0;   // the SSRC taken
    uint32_t otherSource = 0;   // the SSRC of the packets refused in a row
    int otherInRow = 0;
    uint64_t refusedSource = 0;   // packets of another SSRC refused

    RtpVideoReceiver();
    void Reset();
    int Queued() const;
};

// A whole NAL unit (without start code) with its 90 kHz stamp.
using RtpUnitSink = std::function<void(const uint8_t* unit, int length, int64_t stamp)>;

// f is newer than d in 16-bit sequence space.
bool SequenceNewer(int f, int d);

void ReceiveRtpVideo(RtpVideoReceiver& r, const uint8_t* packet, int length, const RtpUnitSink& sink);
