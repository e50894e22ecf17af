// MP4 mux and trim throughput on a 10-minute 720p recording with 10 minutes of
// AAC, beside ffmpeg doing the same with -c copy in the same run. The recording
// is made once: ffmpeg encodes the pictures, our muxer lays them out as a
// recording (ftyp, wide, video mdat, empty mdat, moov). Light noise keeps the test
// picture near the 2 Mbit/s of a camera recording (plain, it compresses ten times
// smaller).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include "mp4_file.h"

namespace {

struct Material {
    QTemporaryDir dir;
    std::string recording, aac;
    int64_t bytes = 0, elementaryBytes = 0;
    bool ok = false;
};

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

Material& Source() {
    static Material m;
    static bool made = false;
    if (made) return m;
    made = true;
    const std::string d = m.dir.path().toStdString();
    const std::string es = d + "/pictures.h264";
    m.recording = d + "/take.mp4";
    m.aac = d + "/sound.aac";
    if (!Run("ffmpeg -nostdin -y -v error -f lavfi -i testsrc2=size=1280x720:rate=25 -t 600 -vf "
             "noise=alls=8:allf=t -c:v libx264 "
             "-preset ultrafast -bf 0 -g 50 -b:v 2M -maxrate 2M -bufsize 2M -f h264 '" +
             es + "'") ||
        !Run("ffmpeg -nostdin -y -v error -f lavfi -i sine=sample_rate=48000 -t 600 -c:a aac -b:a 128k -f "
             "adts '" +
             m.aac + "'"))
        return m;
    Mp4File f;
    f.frameRate = 25000;
    f.width = 1280;
    f.height = 720;
    m.ok = f.Mux(QString::fromStdString(m.recording), QString::fromStdString(es), QString());
    m.elementaryBytes = QFileInfo(QString::fromStdString(es)).size();
    QFile::remove(QString::fromStdString(es));
    m.bytes = QFileInfo(QString::fromStdString(m.recording)).size() +
              QFileInfo(QString::fromStdString(m.aac)).size();
    return m;
}

void Ours(benchmark::State& state, int64_t trimStartMs) {
    Material& m = Source();
    if (!m.ok) {
        state.SkipWithError("no source material (ffmpeg)");
        return;
    }
    const QString out = m.dir.path() + "/ours.mp4";
    for (auto _ : state) {
        Mp4File f;
        f.trimStart = trimStartMs;
        if (!f.Mux(out, QString::fromStdString(m.recording), QString::fromStdString(m.aac))) {
            state.SkipWithError("mux failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * m.bytes);
    state.counters["source_MB"] = double(m.bytes) / 1e6;
    state.counters["es_MB"] = double(m.elementaryBytes) / 1e6;
    state.counters["video_MB"] = double(QFileInfo(QString::fromStdString(m.recording)).size()) / 1e6;
    QFile::remove(out);
}

void Ffmpeg(benchmark::State& state, const std::string& seek) {
    Material& m = Source();
    if (!m.ok) {
        state.SkipWithError("no source material (ffmpeg)");
        return;
    }
    const std::string out = m.dir.path().toStdString() + "/ffmpeg.mp4";
    for (auto _ : state) {
        if (!Run("ffmpeg -nostdin -y -v error " + seek + " -i '" + m.recording + "' -i '" + m.aac +
                 "' -map 0:v -map 1:a -c copy '" + out + "'")) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * m.bytes);
}

void BM_Mux(benchmark::State& state) { Ours(state, -1); }
void BM_MuxFfmpegCopy(benchmark::State& state) { Ffmpeg(state, ""); }
void BM_TrimFromMinute5(benchmark::State& state) { Ours(state, 300000); }
void BM_TrimFromMinute5FfmpegCopy(benchmark::State& state) { Ffmpeg(state, "-ss 300"); }

// Real time: ffmpeg runs in a child process, whose work the CPU time would not count.
BENCHMARK(BM_Mux)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_MuxFfmpegCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TrimFromMinute5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TrimFromMinute5FfmpegCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}   // namespace
