// Video in: software H.264 decoding at 720p and 1080p beside ffmpeg decoding the
// same file to null, and the receive-to-preview latency of one picture over RTP
// on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "decoder_preview.h"
#include "h264_decoder.h"
#include "h264_rtp_sender.h"
#include "video_decoder.h"

namespace {

// The length of the generated stream, and also the number of pictures the decode benchmark waits
// for, so the two can't drift apart.
constexpr int kFrames = 60;

// One NAL unit without its start code; type is the low five bits of its first byte.
struct Unit {
    int type;
    std::vector<uint8_t> bytes;
};

std::string Folder() {
    static std::string dir = [] {
        // A writable array, since mkdtemp replaces the X characters in place. The static
        // initialiser runs once, so all streams of a run share one folder, or /tmp if none could
        // be made.
        char t[] = "/tmp/videoin_bench_XXXXXX";
        return std::string(mkdtemp(t) ? t : "/tmp");
    }();
    return dir;
}

// ffmpeg's test source as x264 (no B pictures, one slice a picture), made once per size.
std::string Stream(int w, int h) {
    // The name holds only the height, so each size in use must have a height of its own.
    const std::string path = Folder() + "/in_" + std::to_string(h) + ".h264";
    if (std::ifstream(path).good()) return path;
    const std::string cmd =
        "ffmpeg -nostdin -y -v error -f lavfi -i testsrc=size=" + std::to_string(w) + "x" +
        std::to_string(h) + ":rate=25 -frames:v " + std::to_string(kFrames) +
        " -c:v libx264 -preset veryfast -bf 0 -threads 1 -g 30 -pix_fmt yuv420p -f h264 " + path;
    // Callers take an empty path to mean failure and skip their benchmark.
    if (std::system(cmd.c_str()) != 0) return std::string();
    return path;
}

std::vector<Unit> Split(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<size_t> starts;
    // Written as i + 3 <= size because size() - 3 would wrap round for a file shorter than three
    // bytes.
    for (size_t i = 0; i + 3 <= s.size(); ++i)
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            starts.push_back(i + 3);
            i += 2;
        }
    std::vector<Unit> out;
    for (size_t k = 0; k < starts.size(); ++k) {
        // The unit ends where the next three-byte start code begins. Zeros before that are
        // trimmed, as a four-byte code leaves one behind: with 00 00 00 01 at offset 20 the next
        // start is 24, end is 21 and trimming makes it 20.
        size_t end = k + 1 < starts.size() ? starts[k + 1] - 3 : s.size();
        while (end > starts[k] && s[end - 1] == 0) --end;
        if (end > starts[k])
            out.push_back({s[starts[k]] & 0x1F,
                           std::vector<uint8_t>(s.begin() + long(starts[k]), s.begin() + long(end))});
    }
    return out;
}

// Stands in for a display: it refuses ShowFrame pictures and counts the NV12 ones. The count is
// atomic because it can rise on another thread while WaitShown polls it.
class CountingPreview : public DecoderPreviewIF {
public:
    void SetSize(int, int) override {}
    bool ShowFrame(const uint8_t*, int, int, int, int, int64_t) override { return false; }
    bool ShowNV12(const uint8_t*, const uint8_t*, int64_t) override {
        ++shown;
        return true;
    }
    std::atomic<int> shown{0};
};

// Polls every 200 microseconds for at least 12 seconds in all, then reports whether the count was
// reached. The polling step also limits how finely latency can be measured.
bool WaitShown(const CountingPreview& p, int n) {
    for (int i = 0; i < 60000 && p.shown.load() < n; ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return p.shown.load() >= n;
}

void BM_DecodeSoftware(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const std::string path = Stream(w, h);
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the stream");
        return;
    }
    const std::vector<Unit> units = Split(path);
    for (auto _ : state) {
        // Declared before the decoder, so it is destroyed after it.
        CountingPreview preview;
        H264Decoder d("", DecoderBackend::Software);
        d.SetLatency(0);
        d.SetPreview(&preview);
        int64_t stamp = 0;
        for (const Unit& u : units) {
            d.PutNal(u.bytes.data(), int(u.bytes.size()), stamp);
            // Only slices (types 1 and 5) advance the stamp, so parameter sets share the stamp of
            // the picture they precede. 3600 is 90000 / 25, one picture; with several slices to a
            // picture this would run too fast.
            if (u.type == 1 || u.type == 5) stamp += 3600;
        }
        if (!WaitShown(preview, kFrames)) state.SkipWithError("pictures missing");
        d.SetPreview(nullptr);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
    // This kind of counter is multiplied by the iterations before the division by time, so the 60
    // pictures of one pass are enough here.
    state.counters["fps"] =
        benchmark::Counter(double(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}

// ffmpeg decoding the same file to null (its own process start included).
void BM_FfmpegNull(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const std::string path = Stream(w, h);
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the stream");
        return;
    }
    const std::string cmd = "ffmpeg -nostdin -v error -threads 1 -i " + path + " -f null -";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    }
    state.counters["fps"] =
        benchmark::Counter(double(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}

// One 720p IDR picture sent by our packetiser over loopback until the preview has it.
void BM_ReceiveToPreviewLatency(benchmark::State& state) {
    const std::string path = Stream(1280, 720);
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the stream");
        return;
    }
    const std::vector<Unit> units = Split(path);
    std::vector<uint8_t> picture;   // SPS, PPS and the first IDR, length-prefixed
    for (const Unit& u : units) {
        const uint32_t l = uint32_t(u.bytes.size());
        // The length goes in as four big-endian bytes: 300 becomes 00 00 01 2C.
        picture.insert(picture.end(), {uint8_t(l >> 24), uint8_t(l >> 16), uint8_t(l >> 8), uint8_t(l)});
        picture.insert(picture.end(), u.bytes.begin(), u.bytes.end());
        if (u.type == 5) break;
    }
    int port = 0;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::unique_ptr<VideoDecoder> front;
    // The increment runs after the body and before the test, so on success port is one past the
    // port in use: a receiver on 47000 leaves 47001.
    for (port = 47000; port < 47100 && !(front && front->Receiving()); ++port)
        front = std::make_unique<VideoDecoder>(port, "");
    if (!front || !front->Receiving()) {
        state.SkipWithError("no free port");
        ::close(fd);
        return;
    }
    to.sin_port = htons(uint16_t(port - 1));
    CountingPreview preview;
    front->SetPreview(&preview);
    H264Packetiser p;
    // The packetiser gets a real sleep, so any pause it asks for counts in the latency.
    p.sleepMs = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    int64_t timeUs = 0;
    for (auto _ : state) {
        // Read before sending, so the wait is for a picture that arrives after this point.
        const int before = preview.shown.load();
        const auto t0 = std::chrono::steady_clock::now();
        // The same IDR goes out each time with its parameter sets, so it decodes without earlier
        // pictures; only the timestamp moves on.
        PacketisePicture(p, picture.data(), int(picture.size()), timeUs += 40000,
                         [&](const uint8_t* d, int n) {
                             ::sendto(fd, d, size_t(n), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
                         });
        if (!WaitShown(preview, before + 1)) state.SkipWithError("picture missing");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    // The preview was declared after the decoder and is destroyed first, so it has to be detached
    // here.
    front->SetPreview(nullptr);
    ::close(fd);
}

}   // namespace

// Real time, because the benchmark's thread sleeps in WaitShown and its CPU time would miss that.
BENCHMARK(BM_DecodeSoftware)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The work is done in a child process, which this process's CPU time doesn't include.
BENCHMARK(BM_FfmpegNull)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReceiveToPreviewLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
