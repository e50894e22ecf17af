// The binding's H.264 sender on a protocol-40 call: what reaches the video port
// by call state, socket and audio; then the test-pattern camera through the view
// finder, the encoder and the sender into ffmpeg, which receives by an SDP file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QSettings>
#include <QThread>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <fstream>
#include <vector>

#include "clivelib.h"
#include "h264_rtp_sender.h"
#include "ports.h"
#include "process.h"
#include "tempdir.h"
#include "test_pattern_camera.h"
#include "video_install.h"
#include "video_render_probe.h"
#include "pattern_camera_chain.h"
#include "video_ports.h"
#include "video_station.h"
#include "video_test_util.h"
#include "view_finder.h"

namespace {

using zvt::WaitFor;

// A protocol-40 station streaming to 127.0.0.1:port, its video to port + 2.
struct AvStation {
    CLiveLib lib;
    QByteArray server;
    // Left at zero, the size gives a station without video of its own: StartVideoInput then asks
    // nobody, while SendVideo still works on pictures handed to it.
    explicit AvStation(int port, int width = 0, int height = 0, int fps1000 = 0) {
        zvt::SetUpAvStation(lib, port, width, height, fps1000, server);
        std::snprintf(lib.profile.name, sizeof lib.profile.name, "Studio");
    }
    // Disconnects before stopping the engine, and clears the global liveLib so that it cannot
    // point to this station once lib is destroyed.
    ~AvStation() {
        lib.Connect(false);
        lib.StopEngine();
        liveLib = nullptr;
    }
};

// Forwards the sender's datagrams to ffmpeg with the payload type rewritten: ffmpeg
// reads type 14 as MPEG audio whatever the SDP maps, and drops packets of any type
// other than the one its SDP names. The bytes behind the type stay as sent.
class PayloadTypeRelay {
public:
    // Binds the socket before the thread starts, so datagrams sent after a true result are queued
    // even if Run has not reached recv. On false no thread exists and the destructor merely closes
    // what was opened.
    bool Start(int listenPort, int targetPort) {
        listen_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(listenPort));
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
        int big = 8 << 20;
        ::setsockopt(listen_, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
        // A receive gives up after 100 ms, which lets Run look at running_ again when no traffic
        // arrives; without it the join in the destructor could block for good.
        timeval tv{0, 100000};
        ::setsockopt(listen_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        target_ = a;
        target_.sin_port = htons(uint16_t(targetPort));
        // Set before the thread is created, or Run could find it false and return at once.
        running_ = true;
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    // The socket is closed after the join, since Run uses the descriptor until it returns.
    ~PayloadTypeRelay() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (listen_ >= 0) ::close(listen_);
    }
    int Forwarded() const { return forwarded_.load(); }
    int Markers() const { return markers_.load(); }
    int WrongType() const { return wrongType_.load(); }

private:
    void Run() {
        uint8_t buffer[2048];
        while (running_) {
            const ssize_t n = ::recv(listen_, buffer, sizeof buffer, 0);
            // Covers the timeout, where recv gives -1, as well as anything shorter than an RTP
            // header.
            if (n < 12) continue;
            // Both counts are taken before the rewrite, so they describe what the sender produced.
            if ((buffer[1] & 0x7F) != 14) ++wrongType_;
            if (buffer[1] & 0x80) ++markers_;
            // Keeps the marker bit and replaces the type: 0x8E becomes 0xE0, 0x0E becomes 0x60.
            buffer[1] = uint8_t((buffer[1] & 0x80) | 96);
            ::sendto(listen_, buffer, size_t(n), 0, reinterpret_cast<sockaddr*>(&target_), sizeof target_);
            ++forwarded_;
        }
    }
    int listen_ = -1;
    sockaddr_in target_{};
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<int> forwarded_{0}, markers_{0}, wrongType_{0};
};

// An SPS, a PPS and an IDR slice with their length prefixes: 12 + 20 + 6 + 862 = 900 bytes. The
// packetiser makes two datagrams of it, the parameter sets together and then the slice.
std::vector<uint8_t> Keyframe900() {
    std::vector<uint8_t> picture;
    auto add = [&](int type, int length) {
        const uint32_t l = uint32_t(length);
        picture.insert(picture.end(), {uint8_t(l >> 24), uint8_t(l >> 16), uint8_t(l >> 8), uint8_t(l)});
        picture.push_back(uint8_t(0x60 | type));
        for (int i = 1; i < length; ++i) picture.push_back(uint8_t(i));
    };
    add(7, 20);
    add(8, 6);
    add(5, 900 - 12 - 26);
    return picture;
}

// Waits the full time even after something has arrived, so surplus datagrams are counted too and a
// result of 0 means silence for the whole wait.
int Drain(QUdpSocket& s, int waitMs) {
    int n = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < waitMs) {
        while (s.hasPendingDatagrams()) {
            s.receiveDatagram();
            ++n;
        }
        QThread::msleep(5);
    }
    return n;
}

}   // namespace

TEST(VideoSender, WhatReachesTheVideoPort) {
    const int port = zvt::FreeAudioPortWithVideo({QHostAddress(QHostAddress::LocalHost)});
    ASSERT_GT(port, 0);
    QUdpSocket audio, video;
    // Holds the audio port for the length of the test; what arrives on it is not read.
    ASSERT_TRUE(audio.bind(QHostAddress::LocalHost, quint16(port)));
    ASSERT_TRUE(video.bind(QHostAddress::LocalHost, quint16(port + 2)));
    AvStation s(port);
    const auto picture = Keyframe900();
    const int size = int(picture.size());
    // No engine yet: taken, nothing sent.
    EXPECT_EQ(SendVideo(s.lib, picture.data(), size, 0), size);
    EXPECT_EQ(Drain(video, 50), 0);
    ASSERT_EQ(s.lib.Connect(true).toStdString(), "");
    ASSERT_EQ(s.lib.callState.load(), 10);
    ASSERT_EQ(s.lib.videoSockets.size(), 1);
    struct Case {
        const char* name;
        bool audioRunning;
        int state;
        // What SendVideo returns, which is separate from what it sends: outside the streaming
        // state the picture is reported as taken though nothing leaves, while with audio off the
        // result is 0.
        int result;
        int datagrams;
    } cases[] = {
        {"streaming", true, 10, size, 2},
        {"not yet streaming", true, 9, size, 0},
        {"audio off", false, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.lib.audioRunning = c.audioRunning;
        s.lib.callState = c.state;
        EXPECT_EQ(SendVideo(s.lib, picture.data(), size, 1000000), c.result);
        EXPECT_EQ(Drain(video, 100), c.datagrams);
    }
    s.lib.callState = 10;
    s.lib.audioRunning = true;
    // The disconnect closes the video socket under the send lock: nothing after it.
    ASSERT_EQ(s.lib.Connect(false).toStdString(), "");
    // The state is forced back to streaming so that it cannot be the reason for the silence; what
    // remains is the closed socket.
    s.lib.callState = 10;
    EXPECT_EQ(SendVideo(s.lib, picture.data(), size, 1000000), size);
    EXPECT_EQ(Drain(video, 100), 0);
    // Undone before the station's destructor disconnects again.
    s.lib.callState = 0;
    s.lib.audioRunning = false;
}

TEST(VideoSender, StartAndStopFollowTheStationsVideo) {
    // The port is not opened, as this test does not connect.
    AvStation none(5004);
    ViewFinder finder;
    int calls = 0;
    // The direct connection runs the lambda inside the emit, so its return value reaches
    // StartVideoInput and StopVideoInput, which pass the 1 on.
    QObject::connect(
        &none.lib, &CLiveLib::VideoInputOn, &finder,
        [&](bool, void*) {
            ++calls;
            return 1;
        },
        Qt::DirectConnection);
    EXPECT_EQ(none.lib.StartVideoInput(), 0);   // no video size: nothing asked
    EXPECT_EQ(calls, 0);
    none.lib.profile.videoWidth = 640;
    none.lib.profile.videoHeight = 480;
    EXPECT_EQ(none.lib.StartVideoInput(), 1);
    // A non-zero answer counts as a refusal and leaves the flag off; the test below gets 0 and
    // finds it on.
    EXPECT_FALSE(none.lib.videoSending.load());
    EXPECT_EQ(none.lib.StopVideoInput(), 1);
    EXPECT_EQ(calls, 2);
}

TEST(VideoSender, TestPatternAt720p25For30SecondsReachesFfmpeg) {
    // Settings left by an earlier run must not influence the camera chain.
    QSettings().clear();
    zt::TempDir dir;
    const int port = zvt::FreeAudioPortWithVideo({QHostAddress(QHostAddress::LocalHost)});
    ASSERT_GT(port, 0);
    QUdpSocket audio;
    ASSERT_TRUE(audio.bind(QHostAddress::LocalHost, quint16(port)));
    // A pair, because ffmpeg also binds the next port for RTCP.
    int ffmpegPort = zt::FreeUdpPortPair();
    ASSERT_GT(ffmpegPort, 0);
    PayloadTypeRelay relay;
    // Listens where the station sends its video, two above the audio port.
    ASSERT_TRUE(relay.Start(port + 2, ffmpegPort));
    // 750 pictures at 25 per second are the 30 seconds.
    const int w = 1280, h = 720, frames = 750;
    {
        // The inner scope closes the file, so its text is on disk before ffmpeg opens it. Type 96
        // must match the one the relay writes.
        std::ofstream sdp(dir.File("video.sdp"));
        sdp << "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=video\nc=IN IP4 127.0.0.1\nt=0 0\nm=video " << ffmpegPort
            << " RTP/AVP 96\na=rtpmap:96 H264/90000\na=fmtp:96 packetization-mode=1\n";
    }
    zt::PeerProcess ffmpeg;
    ASSERT_TRUE(ffmpeg.Start({"ffmpeg", "-nostdin", "-v", "error", "-protocol_whitelist", "file,udp,rtp",
                              "-buffer_size", "8388608", "-i", dir.File("video.sdp"), "-map", "0:v", "-c",
                              "copy", "-f", "h264", dir.File("received.h264")},
                             dir.path()));
    // UDP sent to an unbound port is lost, and with it the first parameter sets and key picture.
    ASSERT_TRUE(ffmpeg.WaitForUdpBound(ffmpegPort, std::chrono::milliseconds(10000)));

    AvStation s(port, w, h, 25000);
    InstallVideoServices(s.lib);
    zvt::PatternCameraChain chain(s.lib, w, h, 25000, frames, 1000);
    ViewFinder* finder = chain.finder;
    // A reference to the chain's pointer, so that a camera created by StartVideoInput is seen
    // here; it is checked for null after the start.
    TestPatternCamera*& camera = chain.camera;
    ASSERT_EQ(s.lib.Connect(true).toStdString(), "");
    s.lib.audioRunning = true;
    ASSERT_EQ(s.lib.StartVideoInput(), 0);
    EXPECT_TRUE(s.lib.videoSending.load());
    ASSERT_NE(camera, nullptr);
    QElapsedTimer running;
    running.start();
    ASSERT_TRUE(WaitFor([&] { return camera->Finished(); }, 90000));
    std::printf("camera delivered %d pictures in %lld ms\n", camera->FramesDelivered(),
                static_cast<long long>(running.elapsed()));
    // Gives the encoder time to empty its queue before the stop.
    WaitFor([&] { return finder->Probe()->EncoderThread().Waiting() == 0; }, 10000);
    EXPECT_EQ(s.lib.StopVideoInput(), 0);   // drains the encoder into the sender
    // A loaded machine may fill the encoder queue, which then refuses pictures by
    // design; the bound is generous, the count of what was sent is exact.
    const int dropped = int(finder->Probe()->DroppedFrames());
    std::printf("pictures refused by a full queue: %d\n", dropped);
    EXPECT_LT(dropped, frames / 10);
    const int sent = frames - dropped;
    QThread::msleep(1500);   // ffmpeg's jitter buffer hands on the last pictures
    ffmpeg.Stop(std::chrono::milliseconds(15000));
    EXPECT_EQ(relay.WrongType(), 0);
    // Datagrams are not compared, since a large slice takes several; the marker closes each
    // picture once.
    EXPECT_EQ(relay.Markers(), sent);   // one marked slice per picture
    s.lib.audioRunning = false;

    const auto probe =
        zvt::RunTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                      "stream=nb_read_frames,width,height", "-of", "csv=p=0", dir.File("received.h264")},
                     dir.path());
    int pw = 0, ph = 0, count = 0;
    ASSERT_EQ(std::sscanf(probe.output.c_str(), "%d,%d,%d", &pw, &ph, &count), 3) << probe.output;
    EXPECT_EQ(probe.exitCode, 0);
    EXPECT_EQ(pw, w);
    EXPECT_EQ(ph, h);
    // The tolerance is for ffmpeg's handling at the ends of the stream; the relay's marker count
    // above is the exact check.
    EXPECT_NEAR(count, sent, 2);
    const auto decode = zvt::RunTool(
        {"ffmpeg", "-nostdin", "-v", "error", "-i", dir.File("received.h264"), "-f", "null", "-"},
        dir.path());
    // With -v error the output stays empty unless decoding reports an error.
    EXPECT_EQ(decode.output, "");
    // One picture from the middle: its counter tells which camera frame it is, and
    // its bars match the RGB to NV12 formulas.
    const auto one = zvt::RunTool(
        {"ffmpeg", "-nostdin", "-v", "error", "-i", dir.File("received.h264"), "-vf", "select=eq(n\\,400)",
         "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "yuv420p", dir.File("one.yuv")},
        dir.path());
    ASSERT_EQ(one.exitCode, 0) << one.output;
    const auto yuv = zvt::ReadFile(dir.File("one.yuv"));
    // A full-size Y plane and two quarter-size chroma planes: 1280 * 720 * 3 / 2 = 1,382,400
    // bytes.
    ASSERT_EQ(yuv.size(), size_t(w * h * 3 / 2));
    uint32_t n = 0;
    // The camera's counter is read from pixel row 8 as 32 cells of 16 pixels, lowest bit leftmost.
    // Each is sampled at its centre, x = 8, 24 and so on up to 504, and is a one if brighter than
    // 128.
    for (int bit = 0; bit < 32; ++bit)
        if (yuv[size_t(8 * w + bit * 16 + 8)] > 128) n |= 1u << bit;
    EXPECT_GE(int(n), 400);
    // Each picture refused before this one moves the counter one further on: with three refused,
    // the picture at index 400 may show 403.
    EXPECT_LE(int(n), 400 + dropped + 2);
    const int barWidth = w / TestPatternCamera::kBars;
    const int row = h / 2;
    for (int x = 0; x < w; x += 4) {
        // The bars move 4 pixels per picture, so at counter 400 the pattern is offset by 1600 %
        // 1280 = 320.
        const int shifted = (x + 4 * int(n)) % w;
        // Leaves out 8 pixels on either side of a bar edge, where chroma subsampling and
        // compression mix neighbouring colours.
        if (shifted % barWidth < 8 || shifted % barWidth > barWidth - 9) continue;
        const uint8_t* c = TestPatternCamera::kBarColours[TestPatternCamera::BarAt(int(n), x, w)];
        // Colours are stored blue, green, red, hence c[2] with the red weight. White gives (220 *
        // 255 + 128) >> 8 = 219, plus 16 is 235, and both chroma values come to 128.
        const int wantY = ((66 * c[2] + 129 * c[1] + 25 * c[0] + 128) >> 8) + 16;
        const int wantU = ((112 * c[0] - 74 * c[1] - 38 * c[2] + 128) >> 8) + 128;
        const int wantV = ((112 * c[2] - 94 * c[1] - 18 * c[0] + 128) >> 8) + 128;
        EXPECT_NEAR(yuv[size_t(row * w + x)], wantY, 2) << x;
        // The U plane starts after w * h bytes and V a quarter of that later; each has half the
        // width and height, so row and x are halved.
        EXPECT_NEAR(yuv[size_t(w * h + (row / 2) * (w / 2) + x / 2)], wantU, 2) << x;
        EXPECT_NEAR(yuv[size_t(w * h * 5 / 4 + (row / 2) * (w / 2) + x / 2)], wantV, 2) << x;
    }
}
