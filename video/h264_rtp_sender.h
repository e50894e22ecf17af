#pragma once
// H.264 over RTP (RFC 6184) for the video of protocol avrtp: payload type 14,
// 90 kHz stamps, SPS and PPS sent together, FU-A fragments of 1400 bytes.
//
// Threads: everything here runs on the encoder thread. SendVideo records under
// the binding's recorderLock (the send recorder is replaced under it), then holds
// the binding's sendLock for one whole picture (a disconnect holds it while it
// closes the sockets) and its socket-list lock while it reads videoSockets, in
// the binding's lock order.

#include <cstdint>
#include <functional>

class CLiveLib;

struct H264Packetiser {
    static constexpr int kHeaderBytes = 12;
    static constexpr int kFragmentBytes = 1400;
    static constexpr int kParamStoreBytes = 64;   // the SPS and the 00 00 01 behind it
    uint8_t packet[kHeaderBytes + kFragmentBytes + 4] = {};
    uint32_t sequence = 0;   // runs across streams and calls
    uint8_t paramSets[kParamStoreBytes] = {};
    int paramSetsLength = 0;
    uint64_t datagrams = 0;
    uint64_t droppedUnits = 0;   // parameter sets too long for the store, malformed units
    // The pause before every fifth fragment of a unit; a test counts it.
    std::function<void(int ms)> sleepMs;
    // The clocks of the RTP stamps (µs): a monotonic one, and the time of day the
    // capture times are taken on. Unset: the steady clock and the local time.
    std::function<int64_t()> monotonicUs;
    std::function<int64_t()> dayUs;
};

using DatagramSink = std::function<void(const uint8_t* data, int size)>;

// The packetiser of the process (used under sendLock only).
H264Packetiser& VideoPacketiser();

// The RTP time (µs, on the monotonic clock) of a picture captured at captureUs
// (µs since local midnight): its age taken from the time of day, so a call
// across midnight keeps stepping by one picture.
int64_t RtpTimeUs(const H264Packetiser& p, int64_t captureUs);

// One NAL unit without prefix. marker: this unit ends the picture. Returns 1 when
// it went as fragments, else 0.
int SendVideoRtp(H264Packetiser& p, const uint8_t* nal, int len, int64_t timeUs, bool marker,
                 const DatagramSink& sink);
// Every unit of one EncodedVideoFrame (4-byte big-endian lengths). A length that
// runs past the buffer ends the walk. Returns the units sent.
int PacketisePicture(H264Packetiser& p, const uint8_t* data, int size, int64_t timeUs,
                     const DatagramSink& sink);

// Appends a picture to the running recording's MP4 writer; installed by the
// recording path, unset: pictures are not recorded.
using VideoRecordFunction = void (*)(CLiveLib& live, const uint8_t* data, int size, int64_t timeUs);
void SetVideoRecordFunction(VideoRecordFunction record);

// The binding's H.264 sender: records while recording, sends RTP for protocols 39
// to 41 while streaming. Returns the bytes taken (size), or 0 while audio is off.
int SendVideo(CLiveLib& live, const uint8_t* data, int size, int64_t timeUs);
// The VideoOutputFunction handed to the encoder: SendVideo on liveLib.
int SendVideoCallback(const uint8_t* data, int size, int64_t timeUs);
