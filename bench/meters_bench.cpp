// The level display's cost per 30 ms refresh: CLiveLib::GetLevels on a running
// engine, and the meter's refresh (levels, quality, the two strip repaints) with 8
// rows in each group, plus one full paint with the scale. Offscreen platform.
#include <QApplication>
#include <QImage>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "clivelib.h"
#include "meters/level_meter.h"

#include "qt_bench_main.h"

namespace {

void StartEngine(CLiveLib& lib, int channels) {
    StationProfileInitDefaults(&lib.profile);
    lib.profile.protocol = 32;
    lib.profile.codec = CodecL16;
    lib.profile.channels = 2;
    lib.profile.sampleRate = 48000;
    lib.settings.station = &lib.profile;
    lib.settings.codec = CodecL16;
    lib.settings.channels = 2;
    lib.settings.sampleRate = 48000;
    lib.settings.inputChannels = channels;
    lib.settings.outputChannels = channels;
    lib.StartEngine(0);
    lib.live.store(true);
    lib.callState.store(10);
    lib.showConnectionQuality = true;
    // The meter shows what the record says; 8 rows in both groups.
    lib.settings.channels = channels;
}

void BM_GetLevels(benchmark::State& state) {
    CLiveLib lib;
    StartEngine(lib, 8);
    LevelRecord send, receive;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lib.GetLevels(&send, &receive));
        benchmark::ClobberMemory();
    }
    lib.StopEngine();
}
BENCHMARK(BM_GetLevels);

// One refresh as the timer runs it, on a shown meter of the given size; the timer
// leaves it kMeterRefreshMs.
void BM_MeterRefresh8Rows(benchmark::State& state) {
    CLiveLib lib;
    StartEngine(lib, 8);
    liveLib = &lib;
    {
        LevelMeter meter;
        meter.refreshTimer()->stop();
        meter.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        meter.show();
        for (int i = 0; i < 6; ++i) meter.myTimer();   // past the full repaints of the count change
        for (auto _ : state) meter.myTimer();
    }
    liveLib = nullptr;
    lib.StopEngine();
}
BENCHMARK(BM_MeterRefresh8Rows)->Args({320, 60})->Args({960, 180})->ArgNames({"w", "h"});

// A full paint (scale and both groups) into an image, as after a channel change.
void BM_MeterFullPaint8Rows(benchmark::State& state) {
    CLiveLib lib;
    StartEngine(lib, 8);
    liveLib = &lib;
    {
        LevelMeter meter;
        meter.refreshTimer()->stop();
        meter.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        meter.myTimer();
        QImage image(meter.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        for (auto _ : state) meter.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    liveLib = nullptr;
    lib.StopEngine();
}
BENCHMARK(BM_MeterFullPaint8Rows)->Args({320, 60})->Args({960, 180})->ArgNames({"w", "h"});

}   // namespace

int main(int argc, char** argv) { return zb::RunWidgetBenchmarks(argc, argv); }
