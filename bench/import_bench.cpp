// The import of an MPEG file into the recording folder (ConvertToRecording: the
// engine's MPEG reader and the recording writer) against ffmpeg decoding the same
// MP3 to a WAV file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

#include "clivelib.h"
#include "media_install.h"

namespace {

// 30 s of 48 kHz stereo MP3 at 192 kbit/s, made once.
const QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        QDir().mkpath(dir.path() + "/rec");
        const std::string cmd =
            "ffmpeg -v error -y -f lavfi -i 'sine=frequency=1000:sample_rate=48000:duration=30' "
            "-ac 2 -c:a libmp3lame -b:a 192k '" +
            dir.path().toStdString() + "/source.mp3'";
        if (std::system(cmd.c_str()) != 0) made = false;
    }
    return dir;
}

void BM_ConvertToRecording(benchmark::State& state) {
    const QString folder = Folder().path();
    CLiveLib lib;
    InstallMediaServices(lib.media);
    lib.media.openDecoder = OpenAudioDecoder;
    lib.recordFolder = folder + "/rec";
    for (auto _ : state) {
        const QString out = lib.ConvertToRecording(folder + "/source.mp3");
        if (out.isEmpty()) {
            state.SkipWithError("import failed");
            break;
        }
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
    }
    state.counters["audio_s_per_s"] =
        benchmark::Counter(30.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertToRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file through a separate ffmpeg process (its start-up included).
void BM_FfmpegDecodeToWav(benchmark::State& state) {
    const std::string folder = Folder().path().toStdString();
    const std::string cmd = "ffmpeg -v error -nostdin -y -i '" + folder + "/source.mp3' -c:a pcm_s16le '" +
                            folder + "/ffmpeg.wav'";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
    }
    state.counters["audio_s_per_s"] =
        benchmark::Counter(30.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FfmpegDecodeToWav)->Unit(benchmark::kMillisecond)->UseRealTime();

}   // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);   // the import pumps the event loop
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
