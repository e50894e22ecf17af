// The decoder front's RTP receiver on a loopback port: a stream that ffmpeg sends
// (packetization mode 1, FU-A, STAP-A) replayed as sent, reordered and with a
// loss, and a stream from our own H.264 sender; decoded pictures are compared
// with ffmpeg's own decode of the same file.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "call_video.h"
#include "clivelib.h"
#include "h264_rtp_sender.h"
#include "ports.h"
#include "tempdir.h"
#include "test_clock.h"
#include "video_decoder.h"
#include "videoin_util.h"

namespace {

constexpr int kW = 320, kH = 240, kFrames = 45, kGop = 15;

class UdpOut {
public:
    explicit UdpOut(int port) : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
        to_.sin_family = AF_INET;
        to_.sin_port = htons(uint16_t(port));
        to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~UdpOut() { ::close(fd_); }
    void Send(const uint8_t* d, int n) {
        ::sendto(fd_, d, size_t(n), 0, reinterpret_cast<const sockaddr*>(&to_), sizeof to_);
        // The receiver reads every 2 ms; keep a burst within its socket buffer.
        if (++sent_ % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    int fd_;
    sockaddr_in to_{};
    int sent_ = 0;
};

// What ffmpeg sends to a port, every datagram kept.
std::vector<std::vector<uint8_t>> CaptureFfmpegRtp(const std::string& dir, const std::string& input) {
    const int port = zt::FreeUdpPortPair();
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int big = 4 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<std::vector<uint8_t>> packets;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return packets;
    }
    std::atomic<bool> done{false};
    std::thread reader([&] {
        uint8_t buf[2048];
        while (!done.load()) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n > 0) packets.emplace_back(buf, buf + n);
        }
    });
    zvt::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-re", "-framerate", "15", "-i", input, "-c", "copy",
                  "-f", "rtp", "rtp://127.0.0.1:" + std::to_string(port) + "?pkt_size=1000"},
                 dir);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    done = true;
    reader.join();
    ::close(fd);
    return packets;
}

struct Stream {
    zt::TempDir dir;
    std::vector<uint32_t> reference;
    bool ok = false;
    Stream() {
        ok = zvi::MakeTestStream(dir.path(), "in.h264", kW, kH, kFrames, kGop);
        if (ok) reference = zvi::ReferenceChecksums(dir.path(), dir.File("in.h264"), kW, kH);
    }
};

// Pictures shown, by their index in the stream (stamps 6000 apart from the first).
std::vector<int> Matching(const std::vector<zvi::Shown>& log, const std::vector<uint32_t>& reference) {
    std::vector<int> good;
    if (log.empty()) return good;
    const int64_t first = log.front().stamp;
    for (const zvi::Shown& s : log) {
        const int64_t i = (s.stamp - first + 3000) / 6000;   // our sender's stamps pass through microseconds
        if (i >= 0 && i < int64_t(reference.size()) && reference[size_t(i)] == s.checksum)
            good.push_back(int(i));
    }
    return good;
}

}   // namespace

TEST(VideoReceiverE2E, FfmpegStreamAsSentReorderedAndWithLoss) {
    Stream s;
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(int(s.reference.size()), kFrames);
    const auto captured = CaptureFfmpegRtp(s.dir.path(), s.dir.File("in.h264"));
    ASSERT_GT(captured.size(), size_t(kFrames));
    // The first packet of picture 5 (a P picture): what the loss case drops.
    size_t lostAt = 0;
    {
        uint32_t last = 0;
        int picture = -1;
        for (size_t i = 0; i < captured.size(); ++i) {
            const uint32_t ts = (uint32_t(captured[i][4]) << 24) | (uint32_t(captured[i][5]) << 16) |
                                (uint32_t(captured[i][6]) << 8) | captured[i][7];
            if (i == 0 || ts != last) ++picture;
            last = ts;
            if (picture == 5) {
                lostAt = i;
                break;
            }
        }
        ASSERT_GT(lostAt, 0u);
    }
    struct Case {
        const char* name;
        std::vector<size_t> order;   // indexes into the capture
        int expectPictures;   // at least
        int firstExact;   // pictures from here on equal ffmpeg's
        bool clean;
    };
    std::vector<size_t> asSent(captured.size());
    for (size_t i = 0; i < asSent.size(); ++i) asSent[i] = i;
    std::vector<size_t> reordered = asSent;
    for (size_t i = 3; i + 1 < reordered.size(); i += 7) std::swap(reordered[i], reordered[i + 1]);
    std::vector<size_t> lossy = asSent;
    lossy.erase(lossy.begin() + long(lostAt));
    const std::vector<Case> cases = {
        {"as sent", asSent, kFrames, 0, true},
        {"pairs swapped", reordered, kFrames, 0, true},
        {"a packet of picture 5 lost", lossy, kFrames - kGop, kGop, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int port = zt::FreeUdpPort();
        zvi::RecordingPreview preview;
        VideoDecoder front(port, "System default@System default");
        ASSERT_TRUE(front.Receiving());
        int latency = 0;
        front.SetOption(0, latency);
        front.SetPreview(&preview);
        UdpOut out(port);
        for (size_t i : c.order) out.Send(captured[i].data(), int(captured[i].size()));
        zvi::WaitFor([&] { return int(preview.Count()) >= kFrames - (c.clean ? 0 : 1); }, 15000);
        const auto log = preview.Log();
        ASSERT_GE(int(log.size()), c.expectPictures);
        const auto good = Matching(log, s.reference);
        for (int i = c.firstExact; i < kFrames; ++i)
            EXPECT_NE(std::find(good.begin(), good.end(), i), good.end()) << "picture " << i;
        front.WithDecoder([&](H264Decoder* d) {
            ASSERT_NE(d, nullptr);
            if (c.clean) { EXPECT_EQ(d->Stats().decodeErrors, 0u); }
        });
        if (c.clean) { EXPECT_EQ(front.LossCount(), 0); }
        EXPECT_EQ(log.front().width, kW);
        EXPECT_EQ(log.front().height, kH);
    }
}

// Our sender to our receiver: stamps as the stream has them, and pictures taken
// on the time of day across midnight, stamped as a call stamps them (on the test
// clock). Either way every picture is shown and the stamps step by one picture.
TEST(VideoReceiverE2E, OurSenderToOurReceiver) {
    Stream s;
    ASSERT_TRUE(s.ok);
    const auto units = zvi::SplitAnnexB(zvt::ReadFile(s.dir.File("in.h264")), 6000);
    constexpr int64_t kDayMs = 86400LL * 1000;
    struct Case {
        const char* name;
        bool acrossMidnight;
    } cases[] = {{"stream stamps", false}, {"across midnight", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int port = zt::FreeUdpPort();
        zvi::RecordingPreview preview;
        VideoDecoder front(port, "");
        ASSERT_TRUE(front.Receiving());
        front.SetPreview(&preview);
        UdpOut out(port);
        H264Packetiser p;
        p.sleepMs = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        // 1.5 s before midnight; a picture is taken every 1/15 s and sent 30 ms later.
        zt::TestClock clock(5 * kDayMs - 1500);
        p.monotonicUs = [&] { return clock.Now() * 1000; };
        p.dayUs = [&] { return (clock.Now() % kDayMs) * 1000; };
        std::vector<uint32_t> wire;
        // Each picture as the encoder hands it over: 4-byte lengths, SPS and PPS before an IDR.
        for (size_t i = 0; i < units.size();) {
            std::vector<uint8_t> picture;
            const int64_t stamp = units[i].stamp;
            for (; i < units.size() && units[i].stamp == stamp; ++i) {
                const uint32_t l = uint32_t(units[i].bytes.size());
                picture.insert(picture.end(),
                               {uint8_t(l >> 24), uint8_t(l >> 16), uint8_t(l >> 8), uint8_t(l)});
                picture.insert(picture.end(), units[i].bytes.begin(), units[i].bytes.end());
            }
            int64_t timeUs = stamp * 1000000 / 90000;
            if (c.acrossMidnight) {
                const int64_t takenMs = 5 * kDayMs - 1500 + stamp / 90;
                clock.Set(takenMs);
                const int64_t captureUs = (takenMs % kDayMs) * 1000;
                clock.Advance(30);
                timeUs = RtpTimeUs(p, captureUs);
            }
            PacketisePicture(p, picture.data(), int(picture.size()), timeUs, [&](const uint8_t* d, int n) {
                const uint32_t ts =
                    (uint32_t(d[4]) << 24) | (uint32_t(d[5]) << 16) | (uint32_t(d[6]) << 8) | d[7];
                if (wire.empty() || wire.back() != ts) wire.push_back(ts);
                out.Send(d, n);
            });
        }
        ASSERT_EQ(int(wire.size()), kFrames);
        // Within one millisecond of the test clock (90 ticks) of a picture.
        for (size_t i = 1; i < wire.size(); ++i) EXPECT_NEAR(double(wire[i] - wire[i - 1]), 6000, 90) << i;
        ASSERT_TRUE(zvi::WaitFor([&] { return int(preview.Count()) >= kFrames; }, 15000));
        const auto log = preview.Log();
        ASSERT_EQ(int(log.size()), kFrames);
        EXPECT_EQ(int(Matching(log, s.reference).size()), kFrames);
        EXPECT_EQ(front.LossCount(), 0);
        front.WithDecoder([](H264Decoder* d) { EXPECT_EQ(d->Stats().decodeErrors, 0u); });
    }
}

// A port already taken: no receiver, the decoder still takes units.
TEST(VideoReceiverE2E, PortInUseLeavesDecoderWorking) {
    const int port = zt::FreeUdpPort();
    VideoDecoder first(port, "");
    ASSERT_TRUE(first.Receiving());
    VideoDecoder second(port, "");
    EXPECT_FALSE(second.Receiving());
    bool have = false;
    second.WithDecoder([&](H264Decoder* d) { have = d != nullptr; });
    EXPECT_TRUE(have);
}

// The receiver of a call binds the call's own address, so that two stations on one
// host with the same port numbers each hear only what is sent to them.
TEST(VideoReceiverE2E, ReceivesOnTheAddressItIsGiven) {
    auto address = [](const char* text) { return ntohl(inet_addr(text)); };
    struct Case {
        const char* name;
        uint32_t local;
        const char* to;
        bool heard;
    } cases[] = {
        {"every address, to 127.0.0.1", 0, "127.0.0.1", true},
        {"every address, to 127.0.0.2", 0, "127.0.0.2", true},
        {"127.0.0.2, to 127.0.0.2", address("127.0.0.2"), "127.0.0.2", true},
        {"127.0.0.2, to 127.0.0.1", address("127.0.0.2"), "127.0.0.1", false},
    };
    const uint8_t datagram[12] = {0x80, 96};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int port = zt::FreeUdpPort();
        ASSERT_GT(port, 0);
        std::atomic<int> received{0};
        VideoDecoder d(
            port, "", [&](const uint8_t*, int) { ++received; }, c.local);
        ASSERT_TRUE(d.Receiving());
        // One datagram to the case's address, then one that must arrive: loopback keeps
        // the order, so once the second is in, the count tells about the first.
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        to.sin_addr.s_addr = inet_addr(c.to);
        ::sendto(fd, datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        to.sin_addr.s_addr = c.local ? htonl(c.local) : htonl(INADDR_LOOPBACK);
        ::sendto(fd, datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        ::close(fd);
        const int want = c.heard ? 2 : 1;
        for (int i = 0; i < 1000 && received.load() < want; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(received.load(), want);
    }
    // Two receivers on one port, each on its own address.
    const int port = zt::FreeUdpPort();
    VideoDecoder near(port, "", {}, address("127.0.0.2"));
    VideoDecoder far(port, "", {}, address("127.0.0.3"));
    EXPECT_TRUE(near.Receiving());
    EXPECT_TRUE(far.Receiving());
}

namespace {

// One datagram to 127.0.0.1:port from a socket bound to the given source address.
void SendFrom(const char* source, int port, const uint8_t* d, size_t n) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = inet_addr(source);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, d, n, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(fd);
}

// Sends from source, then from the peer (which must arrive); true when the first was taken.
bool HeardFrom(VideoDecoder& d, const std::atomic<int>& received, const char* source, const char* peer,
               int port) {
    const uint8_t datagram[16] = {0x80, 96, 0, 1, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x41, 1, 2, 3};
    const int before = received.load();
    const uint64_t refusedBefore = d.RefusedDatagrams();
    SendFrom(source, port, datagram, sizeof datagram);
    SendFrom(peer, port, datagram, sizeof datagram);
    for (int i = 0; i < 1000 && received.load() < before + 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (int i = 0; i < 50 && received.load() < before + 2 && d.RefusedDatagrams() == refusedBefore; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return received.load() == before + 2;
}

}   // namespace

// The call's receiver takes datagrams from its peer's address only: a third party
// that knows the port puts nothing into the call's pictures.
TEST(VideoReceiverE2E, TakesOnlyThePeersAddress) {
    auto address = [](const char* text) { return ntohl(inet_addr(text)); };
    struct Case {
        const char* name;
        uint32_t peer;
        const char* from;
        bool heard;
    } cases[] = {
        {"any peer, from 127.0.0.3", 0, "127.0.0.3", true},
        {"peer 127.0.0.2, from 127.0.0.2", address("127.0.0.2"), "127.0.0.2", true},
        {"peer 127.0.0.2, from 127.0.0.3", address("127.0.0.2"), "127.0.0.3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int port = zt::FreeUdpPort();
        ASSERT_GT(port, 0);
        std::atomic<int> received{0};
        VideoDecoder d(
            port, "", [&](const uint8_t*, int) { ++received; }, 0, c.peer);
        ASSERT_TRUE(d.Receiving());
        EXPECT_EQ(HeardFrom(d, received, c.from, "127.0.0.2", port), c.heard);
        EXPECT_EQ(d.RefusedDatagrams(), c.heard ? 0u : 1u);
    }
}

// The call's video receiver is given the call's peer: another address is refused,
// and a call whose peer has no IPv4 address receives no video.
TEST(VideoReceiverE2E, CallVideoLatchesToTheCallsPeer) {
    CLiveLib live;
    InstallCallVideo(live);
    live.bindAddressIPv4 = QHostAddress(QStringLiteral("127.0.0.1"));
    const int port = zt::FreeUdpPort();
    ASSERT_GT(port, 0);
    live.peerAddress = QHostAddress();
    EXPECT_FALSE(live.videoReceive.start(port));
    live.peerAddress = QHostAddress(QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(live.videoReceive.start(port));
    VideoDecoder* d = CallVideoDecoder(live);
    ASSERT_NE(d, nullptr);
    const uint8_t datagram[16] = {0x80, 96, 0, 1, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x41, 1, 2, 3};
    SendFrom("127.0.0.3", port, datagram, sizeof datagram);
    for (int i = 0; i < 1000 && d->RefusedDatagrams() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(d->RefusedDatagrams(), 1u);
    SendFrom("127.0.0.2", port, datagram, sizeof datagram);
    for (int i = 0; i < 1000 && d->ReceiverState().lastSequence < 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(d->ReceiverState().lastSequence, 1);
    EXPECT_EQ(d->RefusedDatagrams(), 1u);
    live.videoReceive.stop();
    UninstallCallVideo(live);
}
