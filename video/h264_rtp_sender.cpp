#include "h264_rtp_sender.h"

#include <QTime>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "binding/clivelib.h"

namespace {

std::atomic<VideoRecordFunction> recordFunction{nullptr};

void WriteHeader(H264Packetiser& p, bool marker, int64_t timeUs) {
    const uint32_t ts = uint32_t(int64_t(timeUs * 90000 / 1000000));
    const uint16_t seq = uint16_t(p.sequence++);
    p.packet[0] = 0x80;
    p.packet[1] = marker ? 0x8E : 0x0E;
    p.packet[2] = uint8_t(seq >> 8);
    p.packet[3] = uint8_t(seq);
    p.packet[4] = uint8_t(ts >> 24);
    p.packet[5] = uint8_t(ts >> 16);
    p.packet[6] = uint8_t(ts >> 8);
    p.packet[7] = uint8_t(ts);
    p.packet[8] = 0x78;
    p.packet[9] = 0x56;
    p.packet[10] = 0x34;
    p.packet[11] = 0x12;
}

void Emit(H264Packetiser& p, int payload, const DatagramSink& sink) {
    ++p.datagrams;
    if (sink) sink(p.packet, H264Packetiser::kHeaderBytes + payload);
}

bool IsSlice(int type) { return type == 1 || type == 5; }

}   // namespace

H264Packetiser& VideoPacketiser() {
    static H264Packetiser packetiser;
    return packetiser;
}

int SendVideoRtp(H264Packetiser& p, const uint8_t* nal, int len, int64_t timeUs, bool marker,
                 const DatagramSink& sink) {
    if (!nal || len <= 0) return 0;
    constexpr int kMax = H264Packetiser::kFragmentBytes;
    uint8_t* payload = p.packet + H264Packetiser::kHeaderBytes;
    const int type = nal[0] & 0x1F;
    if (len <= kMax) {
        if (type == 7) {
            if (len + 3 > H264Packetiser::kParamStoreBytes) {
                // Too long for the store: dropped whole, and no stale SPS stays to be
                // paired with the next PPS.
                p.paramSetsLength = 0;
                ++p.droppedUnits;
                return 0;
            }
            std::memcpy(p.paramSets, nal, size_t(len));
            p.paramSets[len] = 0;
            p.paramSets[len + 1] = 0;
            p.paramSets[len + 2] = 1;
            p.paramSetsLength = len + 3;
            return 0;
        }
        int n = 0;
        if (type == 8) {
            if (p.paramSetsLength + len > kMax + 4) {
                ++p.droppedUnits;
                return 0;
            }
            std::memcpy(payload, p.paramSets, size_t(p.paramSetsLength));
            n = p.paramSetsLength;
        }
        WriteHeader(p, IsSlice(type) && marker, timeUs);
        std::memcpy(payload + n, nal, size_t(len));
        Emit(p, n + len, sink);
        return 0;
    }
    // FU-A (RFC 6184 5.8): the unit's header byte travels split into the indicator
    // and the FU header.
    const uint8_t indicator = uint8_t((nal[0] & 0xE0) | 28);
    const uint8_t* rest = nal + 1;
    int remaining = len - 1;
    int fragment = 0;
    bool first = true;
    while (remaining > 0) {
        // A unit of 1401 bytes would fit one fragment, which would carry the start
        // bit without an end bit; the format forbids that, so it goes as two.
        int chunk = remaining > kMax ? kMax : remaining;
        if (first && chunk == remaining) chunk = remaining - 1;
        const bool last = chunk == remaining;
        if (++fragment % 5 == 0) {
            if (p.sleepMs) p.sleepMs(1);
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        WriteHeader(p, last && marker, timeUs);
        payload[0] = indicator;
        payload[1] = uint8_t((first ? 0x80 : 0) | (last ? 0x40 : 0) | type);
        std::memcpy(payload + 2, rest, size_t(chunk));
        Emit(p, 2 + chunk, sink);
        rest += chunk;
        remaining -= chunk;
        first = false;
    }
    return 1;
}

int PacketisePicture(H264Packetiser& p, const uint8_t* data, int size, int64_t timeUs,
                     const DatagramSink& sink) {
    // Bound every length before it is read; find the last slice, which ends the picture.
    struct Unit {
        int offset, length;
    };
    int lastSlice = -1;
    int count = 0;
    for (int at = 0; at + 4 <= size;) {
        const uint32_t l = (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) |
                           (uint32_t(data[at + 2]) << 8) | uint32_t(data[at + 3]);
        if (l == 0 || l > uint32_t(size - at - 4)) break;
        if (IsSlice(data[at + 4] & 0x1F)) lastSlice = at;
        at += 4 + int(l);
        ++count;
    }
    int sent = 0;
    for (int at = 0, i = 0; i < count; ++i) {
        const int l = int((uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) |
                          (uint32_t(data[at + 2]) << 8) | uint32_t(data[at + 3]));
        // Each unit goes on its own; several slices of one picture share the stamp and
        // only the last carries the marker (RFC 6184 5.1).
        SendVideoRtp(p, data + at + 4, l, timeUs, at == lastSlice, sink);
        ++sent;
        at += 4 + l;
    }
    return sent;
}

int64_t RtpTimeUs(const H264Packetiser& p, int64_t captureUs) {
    constexpr int64_t kDayUs = 86400LL * 1000000;
    int64_t monotonic, day;
    if (p.monotonicUs) {
        monotonic = p.monotonicUs();
    } else {
        using namespace std::chrono;
        monotonic = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
    if (p.dayUs) {
        day = p.dayUs();
    } else {
        const QTime now = QTime::currentTime();
        day = now.isValid() ? int64_t(now.msecsSinceStartOfDay()) * 1000 : 0;
    }
    // The age within half a day either way: a picture taken just before midnight
    // and sent just after is a few milliseconds old, not minus a day.
    int64_t age = (day - captureUs) % kDayUs;
    if (age >= kDayUs / 2) age -= kDayUs;
    if (age < -kDayUs / 2) age += kDayUs;
    return monotonic - age;
}

void SetVideoRecordFunction(VideoRecordFunction record) { recordFunction = record; }

int SendVideo(CLiveLib& live, const uint8_t* data, int size, int64_t timeUs) {
    if (!live.engine.load()) return size;
    if (!live.audioRunning.load()) return 0;
    {
        // OpenRecorder replaces sendRecorder under this lock.
        std::lock_guard<std::mutex> held(live.recorderLock);
        if (live.sendRecorder && live.recording.load()) {
            if (VideoRecordFunction record = recordFunction.load()) record(live, data, size, timeUs);
        }
    }
    const int protocol = live.settings.protocol;
    if (protocol >= 39 && protocol <= 41 && live.callState.load() > 9) {
        std::lock_guard<std::mutex> send(live.sendLock);
        std::lock_guard<std::recursive_mutex> list(live.socketListLock);
        if (!live.videoSockets.isEmpty() && live.videoSockets.first()->socket &&
            !live.videoSockets.first()->destinations.isEmpty()) {
            QUdpSocket* socket = live.videoSockets.first()->socket;
            const MediaDestination* to = live.videoSockets.first()->destinations.first();
            const QHostAddress address = to->address;
            const quint16 port = quint16(to->port);
            H264Packetiser& p = VideoPacketiser();
            PacketisePicture(p, data, size, RtpTimeUs(p, timeUs), [&](const uint8_t* d, int n) {
                socket->writeDatagram(reinterpret_cast<const char*>(d), n, address, port);
            });
        }
    }
    // The picture was taken: a zero here would raise the encoder's sticky error.
    return size;
}

int SendVideoCallback(const uint8_t* data, int size, int64_t timeUs) {
    CLiveLib* live = liveLib;
    return live ? SendVideo(*live, data, size, timeUs) : size;
}
