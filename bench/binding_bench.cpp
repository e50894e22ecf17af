// The binding's receive path on loopback: datagrams per second from a UDP socket through
// the 32-slot ring into the engine's receiver, with L16 48 kHz stereo 1 ms packets made
// by a sending engine, and the playback side drained as a device would. A second
// benchmark runs the worker thread on its own 10 ms interval under a paced stream and
// reports the worker's CPU time per second of stream.
#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "clivelib.h"

#include "wire_capture.h"

namespace {

using zb::gLock;
using zb::gWire;

void FillStation(StationProfile* station) {
    StationProfileInitDefaults(station);
    station->protocol = ProtoRtp;
    station->codec = CodecL16;
    station->channels = 2;
    station->sampleRate = 48000;
    station->jitter = 0;
    std::snprintf(station->user, sizeof station->user, "%s", kDefaultUserText);
}

// One second of packets from a real sender engine.
std::vector<std::vector<uint8_t>> MakePackets() {
    StationProfile station;
    FillStation(&station);
    LivelibConfig config;
    config.station = &station;
    config.codec = CodecL16;
    config.channels = 2;
    config.sampleRate = 48000;
    config.inputChannels = config.outputChannels = 2;
    config.sendCallback = &zb::ToWire;
    LivelibEngine* engine = nullptr;
    LivelibStart(&engine);
    LivelibConfigure(&engine, &config);
    LivelibSetSendGain(&engine, 0.0, 0.0);
    std::vector<int32_t> block(240 * 2);
    for (int i = 0; i < 200; ++i) {
        for (size_t k = 0; k < block.size(); ++k)
            block[k] = static_cast<int32_t>((k * 2654435761u + i) & 0x7FFF0000);
        LivelibAudioInput(&engine, block.data(), 240, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));   // let the sender thread keep up
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    LivelibEnd(&engine);
    std::lock_guard<std::mutex> lock(gLock);
    // The packetiser sends L16 in 256-frame packets; the 1 ms packets of a low-latency
    // peer keep its header and format byte with 48 frames (192 bytes) of the samples.
    std::vector<std::vector<uint8_t>> packets;
    for (const std::vector<uint8_t>& p : gWire) {
        if (p.size() < 12) continue;
        size_t header = 12 + 4 * static_cast<size_t>(p[0] & 0x0F);
        if ((p[0] & 0x10) && p.size() >= header + 4)
            header += 4 + 4 * static_cast<size_t>((p[header + 2] << 8) | p[header + 3]);
        if (p.size() < header + 1 + 192) continue;
        std::vector<uint8_t> q(p.begin(), p.begin() + 12);
        q[0] = 0x80;   // no CSRC, no extension
        q.insert(q.end(), p.begin() + static_cast<long>(header),
                 p.begin() + static_cast<long>(header) + 1 + 192);
        packets.push_back(q);
    }
    return packets;
}

// A binding receiving L16 48 kHz stereo on a loopback socket, and the sender of a
// continuous 1 ms stream to it made of the recorded packets.
struct Receiving {
    // workerRuns false: the benchmark runs the passes itself.
    Receiving(std::vector<std::vector<uint8_t>> recorded, bool workerRuns) : packets(std::move(recorded)) {
        liveLib = &lib;
        if (!workerRuns) lib.setWorkerPendingThread(false);
        FillStation(&lib.profile);
        lib.settings.station = &lib.profile;
        lib.settings.codec = CodecL16;
        lib.settings.channels = 2;
        lib.settings.sampleRate = 48000;
        lib.settings.outputChannels = 2;
        lib.StartEngine(0);
        lib.live.store(true);
        lib.peerAddress = QHostAddress("127.0.0.1");
        lib.destinationPorts = {9};   // discard; nothing is sent here
        lib.rtpPorts = {0};
        lib.RebuildSockets(true, -1);
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(lib.sockets[0]->socket->localPort()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (workerRuns) lib.setWorkerPendingThread(true);   // on its 10 ms interval, as in the product
    }
    ~Receiving() {
        ::close(fd);
        lib.CloseSockets();
        lib.StopEngine();
        liveLib = nullptr;
    }
    // The next packet with fresh sequence number and a 1 ms later time stamp.
    void SendNext() {
        packet = packets[next];
        next = (next + 1) % packets.size();
        packet[2] = static_cast<uint8_t>(sequence >> 8);
        packet[3] = static_cast<uint8_t>(sequence);
        const uint32_t timestamp = htonl(sequence * 48);
        std::memcpy(&packet[4], &timestamp, 4);
        ++sequence;
        ::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // Plays out as a device would, when the worker is not in the engine.
    void PlayOut(std::vector<int32_t>& block, int frames) {
        if (!lib.EnterHandover()) return;
        LivelibEngine* e = lib.engine.load();
        LivelibAudioOutput(&e, block.data(), frames);
        lib.LeaveHandover();
    }

    int argc = 1;
    char name[14] = "binding_bench";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    const std::vector<std::vector<uint8_t>> packets;
    CLiveLib lib;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    uint32_t sequence = 0;
    size_t next = 0;
    std::vector<uint8_t> packet;
};

void BM_ReceivePassL16Stereo1ms(benchmark::State& state) {
    const std::vector<std::vector<uint8_t>> packets = MakePackets();
    if (packets.empty()) {
        state.SkipWithError("the sending engine produced no packets");
        return;
    }

    Receiving r(packets, false);
    std::vector<int32_t> playback(32 * 48 * 2);
    for (auto _ : state) {
        for (int i = 0; i < kReceiveRingSlots; ++i) r.SendNext();
        r.lib.readPendingDatagrams();
        r.PlayOut(playback, 32 * 48);
    }
    state.SetItemsProcessed(state.iterations() * kReceiveRingSlots);
    state.counters["packet_bytes"] = static_cast<double>(packets[0].size());
    state.counters["truncated"] = static_cast<double>(r.lib.truncatedDatagrams.load());
}
BENCHMARK(BM_ReceivePassL16Stereo1ms)->Unit(benchmark::kMicrosecond);

// The worker's own CPU time, read inside the worker after each pass.
int64_t ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// One iteration is one second of a 1 ms L16 48 kHz stereo stream sent in real time; the
// worker drains it every 10 ms as in the product, and this thread plays out in 10 ms
// blocks as a device would.
void BM_WorkerCpuL16Stereo10ms(benchmark::State& state) {
    const std::vector<std::vector<uint8_t>> packets = MakePackets();
    if (packets.empty()) {
        state.SkipWithError("the sending engine produced no packets");
        return;
    }

    Receiving r(packets, true);
    std::atomic<int64_t> workerCpuNs{-1};
    std::atomic<int64_t> passes{0};
    QObject::connect(
        r.lib.worker, &TimerThread::timeout, &r.lib,
        [&workerCpuNs, &passes] {
            workerCpuNs.store(ThreadCpuNs());
            passes.fetch_add(1);
        },
        Qt::DirectConnection);

    // Let the worker make its first pass so that the first reading exists.
    while (workerCpuNs.load() < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int64_t cpuBegin = workerCpuNs.load();
    const int64_t passesBegin = passes.load();
    const auto wallBegin = std::chrono::steady_clock::now();

    std::vector<int32_t> playback(480 * 2);
    for (auto _ : state) {
        auto due = std::chrono::steady_clock::now();
        for (int ms = 0; ms < 1000; ++ms) {
            r.SendNext();
            if (ms % 10 == 9) r.PlayOut(playback, 480);
            due += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(due);
        }
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBegin).count();
    const int64_t cpuNs = workerCpuNs.load() - cpuBegin;
    const int64_t passCount = passes.load() - passesBegin;
    r.lib.setWorkerPendingThread(false);
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["worker_cpu_ms_per_s"] = static_cast<double>(cpuNs) / 1e6 / wallSeconds;
    state.counters["worker_cpu_percent"] = static_cast<double>(cpuNs) / 1e7 / wallSeconds;
    state.counters["passes_per_s"] = static_cast<double>(passCount) / wallSeconds;
}
BENCHMARK(BM_WorkerCpuL16Stereo10ms)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}   // namespace
