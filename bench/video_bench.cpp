// The H.264 encoder front end with the program's settings against ffmpeg's libx264
// encoder (libavcodec) with the same preset and tune on the same pictures, and the
// glass-to-packet latency of one picture: present() to its last datagram on loopback.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUdpSocket>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include "h264_rtp_sender.h"
#include "test_pattern_camera.h"
#include "video_convert.h"
#include "video_render_probe.h"
#include "video_view.h"
#include "x264_encoder.h"

namespace {

// Both encoder benchmarks feed this many pictures in each pass and add it to their frame totals,
// so their fps counters compare directly.
constexpr int kPictures = 50;

// NV12 pictures of the test pattern, converted as the camera path converts RGB32.
std::vector<std::vector<uint8_t>> Pictures(int w, int h) {
    // Every picture is made and converted before the timed loops start, so RGB conversion costs
    // nothing in the results.
    std::vector<std::vector<uint8_t>> out;
    for (int n = 0; n < kPictures; ++n) {
        QVideoFrame f = TestPatternCamera::MakeFrame(n, w, h, QVideoFrame::Format_RGB32);
        // The pixels and the row length can only be read while the frame is mapped, so the
        // conversion sits between map and unmap.
        f.map(QAbstractVideoBuffer::ReadOnly);
        // NV12 is a full-size luma plane followed by a half-height plane of interleaved chroma:
        // 640x360 gives 230400 + 115200 = 345600 bytes.
        std::vector<uint8_t> nv12(size_t(w) * h * 3 / 2);
        RgbToNv12(f.bits(), w, h, f.bytesPerLine(), 4, nv12.data(), int64_t(nv12.size()));
        f.unmap();
        out.push_back(std::move(nv12));
    }
    return out;
}

// Output callback that drops the coded bytes and returns their size, so no packetising or socket
// work enters the encoder figure.
int Taken(const uint8_t*, int size, int64_t) { return size; }

// Opening and closing the encoder happen inside the timed loop, as they do in the ffmpeg
// benchmark; keep the two alike or the comparison shifts.
void BM_FrontEnd(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto pictures = Pictures(w, h);
    int64_t frames = 0;
    for (auto _ : state) {
        X264SetPreset("ultrafast", "zerolatency");
        // The zerolatency tune by itself asks for sliced threads. This turns them off, and the
        // ffmpeg benchmark passes the same pair of settings through x264-params.
        X264SetParam("sliced-threads", "0");
        X264SetParam("fullrange", "off");
        if (X264Open(25.0f, w, h, kCspNV12, 0, 1000, 0, -1, &Taken) != 0) {
            state.SkipWithError("open failed");
            return;
        }
        // Timestamps are in microseconds: 40000 apart is 25 fps, so the last picture of a pass
        // carries 1960000.
        for (int i = 0; i < kPictures; ++i) X264FeedFrame(pictures[size_t(i)].data(), int64_t(i) * 40000);
        X264Close();
        frames += kPictures;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void BM_FfmpegLibx264(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto pictures = Pictures(w, h);
    // Looked up by name because a search by codec id could return a different H.264 encoder.
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        state.SkipWithError("libx264 not in libavcodec");
        return;
    }
    int64_t frames = 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (auto _ : state) {
        // Each pass needs a new context, since one that has been drained accepts no further
        // pictures. The packet and frame shells are reused.
        AVCodecContext* c = avcodec_alloc_context3(codec);
        c->width = w;
        c->height = h;
        c->pix_fmt = AV_PIX_FMT_NV12;
        // One tick is one picture, so the pts below is the plain index, unlike the microseconds
        // given to the front end.
        c->time_base = AVRational{1, 25};
        c->framerate = AVRational{25, 1};
        c->gop_size = 25;
        // The private options must be set before avcodec_open2, which is when the encoder reads
        // them.
        av_opt_set(c->priv_data, "preset", "ultrafast", 0);
        av_opt_set(c->priv_data, "tune", "zerolatency", 0);
        av_opt_set(c->priv_data, "crf", "20", 0);
        av_opt_set(c->priv_data, "x264-params", "sliced-threads=0:fullrange=off", 0);
        if (avcodec_open2(c, codec, nullptr) < 0) {
            state.SkipWithError("open failed");
            avcodec_free_context(&c);
            // Leaves the loop rather than the function, so the frame and packet are still freed
            // below.
            break;
        }
        // Runs one step past the last picture: step 50 sends a null frame, which starts draining,
        // and the receive loop then collects the pictures still held back.
        for (int i = 0; i <= kPictures; ++i) {
            if (i < kPictures) {
                frame->format = AV_PIX_FMT_NV12;
                frame->width = w;
                frame->height = h;
                // The frame only borrows the vector's memory and has no buffer reference, so
                // freeing the frame leaves the pictures intact for the next pass.
                frame->data[0] = const_cast<uint8_t*>(pictures[size_t(i)].data());
                // Chroma starts right after w * h luma bytes and has the same row length, as w / 2
                // pairs take w bytes.
                frame->data[1] = frame->data[0] + w * h;
                frame->linesize[0] = frame->linesize[1] = w;
                frame->pts = i;
                avcodec_send_frame(c, frame);
            } else {
                avcodec_send_frame(c, nullptr);
            }
            while (avcodec_receive_packet(c, packet) == 0) av_packet_unref(packet);
        }
        avcodec_free_context(&c);
        frames += kPictures;
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

// ---- glass to packet ----

std::mutex latencyMutex;
// Globals, because the output callback is a plain function with no context argument through which
// to reach the socket and port.
QUdpSocket* sendSocket = nullptr;
quint16 receivePort = 0;

// The lock covers a whole picture, so datagrams of two calls can't interleave.
int PacketiseToLoopback(const uint8_t* data, int size, int64_t timeUs) {
    std::lock_guard<std::mutex> lock(latencyMutex);
    PacketisePicture(VideoPacketiser(), data, size, timeUs, [](const uint8_t* d, int n) {
        sendSocket->writeDatagram(reinterpret_cast<const char*>(d), n, QHostAddress::LocalHost, receivePort);
    });
    return size;
}

void BM_GlassToPacket(benchmark::State& state) {
    const int w = 1280, h = 720;
    QUdpSocket receiver, sender;
    // Port 0 lets the system pick a free port, which is then read back for the sender.
    receiver.bind(QHostAddress(QHostAddress::LocalHost), quint16(0));
    receivePort = receiver.localPort();
    sendSocket = &sender;
    VideoView view;
    VideoRenderProbe probe(nullptr, &view);
    TestPatternCamera camera(w, h, 25000, {QVideoFrame::Format_RGB32});
    camera.SetFrameLimit(1);
    probe.SetEncoderParameters(0, 1000);
    probe.SetOutputFunction(&PacketiseToLoopback);
    probe.SetCamera(&camera, 1, false);
    camera.load();
    camera.start();
    while (!camera.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QVideoFrame frame = TestPatternCamera::MakeFrame(0, w, h, QVideoFrame::Format_RGB32);
    // Carries on across iterations without a reset, so each measured picture has a timestamp of
    // its own and a late datagram from an earlier one can't match.
    int64_t stamp = 10000000;
    for (auto _ : state) {
        // The encoder holds a few pictures back (frame threads): pictures go on at
        // 25 fps until the one measured has left as its marked datagram.
        const int64_t measured = stamp;
        // Microseconds to the 90 kHz RTP clock: 10000000 becomes 900000, and the picture after it
        // 903600.
        const uint32_t want = uint32_t(measured * 90000 / 1000000);
        const auto start = std::chrono::steady_clock::now();
        bool seen = false;
        // Gives up after 200 pictures, eight seconds at this pace.
        for (int k = 0; !seen && k < 200; ++k) {
            frame.setStartTime(stamp);
            stamp += 40000;
            probe.present(frame);
            // Deadlines count from the start of the measurement, not from the previous picture, so
            // delays don't add up.
            const auto next = start + std::chrono::milliseconds(40 * (k + 1));
            while (!seen && std::chrono::steady_clock::now() < next) {
                if (!receiver.waitForReadyRead(1)) continue;
                while (receiver.hasPendingDatagrams()) {
                    uint8_t d[1600];
                    const qint64 n = receiver.readDatagram(reinterpret_cast<char*>(d), sizeof d);
                    // An RTP header has at least 12 bytes, and the top bit of the second is the
                    // marker, set on a picture's last packet.
                    if (n < 12 || !(d[1] & 0x80)) continue;
                    // The timestamp is big-endian in bytes 4 to 7: 900000 arrives as 00 0D BB A0.
                    const uint32_t ts =
                        (uint32_t(d[4]) << 24) | (uint32_t(d[5]) << 16) | (uint32_t(d[6]) << 8) | d[7];
                    if (ts == want) seen = true;
                }
            }
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    camera.stop();
    sendSocket = nullptr;
}

}   // namespace

BENCHMARK(BM_FrontEnd)
    ->Args({640, 360})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegLibx264)
    ->Args({640, 360})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);
// Manual time makes the report use the value from SetIterationTime. The count is fixed because
// each iteration runs at the real picture rate.
BENCHMARK(BM_GlassToPacket)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is constructed, so this comes first; a platform
    // chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);   // the probe shows frames in a view
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
