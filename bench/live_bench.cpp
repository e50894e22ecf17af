// GUI-thread time of the live panel during a call: one poll tick (CLiveLib's poll,
// the connection clock and antenna, the queued reactions it leaves) and one level
// meter refresh with its repaint inside the shown panel. The audio hand-over waits
// for neither, but a long tick delays every queued signal behind it. Offscreen.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "clivelib.h"
#include "live/live_window.h"
#include "meters/level_meter.h"

#include "qt_bench_main.h"

namespace {

// A running engine in the streaming state and a shown panel at the given size.
struct Streaming {
    CLiveLib lib;
    std::unique_ptr<QWidget> main;
    std::unique_ptr<LiveWindow> panel;
    Streaming(int w, int h) {
        liveLib = &lib;
        StationProfileInitDefaults(&lib.profile);
        lib.profile.protocol = 32;
        lib.profile.codec = CodecL16;
        lib.profile.channels = 2;
        lib.profile.sampleRate = 48000;
        lib.settings.station = &lib.profile;
        lib.settings.codec = CodecL16;
        lib.settings.channels = 2;
        lib.settings.sampleRate = 48000;
        lib.StartEngine(0);
        lib.live.store(true);
        lib.callState.store(StateStreaming);
        lib.connectionTimeMs = 3723000;
        main = std::make_unique<QWidget>();
        main->resize(w + 20, h + 20);
        main->show();
        panel = std::make_unique<LiveWindow>(main.get());
        panel->reloadTheme(1);
        panel->resize(w, h);
        panel->show();
        panel->activity = ActivityConnected | ActivityMicOn;
        panel->findChild<LevelMeter*>("_LevelMeter")->refreshTimer()->stop();
        QApplication::processEvents();
    }
    ~Streaming() {
        panel.reset();
        main.reset();
        lib.StopEngine();
        liveLib = nullptr;
    }
};

void BM_LivePollTick(benchmark::State& state) {
    Streaming s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        s.panel->clibTimer();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LivePollTick)->Args({320, 460})->Args({800, 460})->ArgNames({"w", "h"});

void BM_LiveMeterRefresh(benchmark::State& state) {
    Streaming s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto* meter = s.panel->findChild<LevelMeter*>("_LevelMeter");
    for (int i = 0; i < 6; ++i) meter->myTimer();   // past the full repaints after a count change
    QApplication::processEvents();
    for (auto _ : state) {
        meter->myTimer();
        QApplication::processEvents();   // the repaint it asked for
    }
}
BENCHMARK(BM_LiveMeterRefresh)->Args({320, 460})->Args({800, 460})->ArgNames({"w", "h"});

}   // namespace

int main(int argc, char** argv) { return zb::RunWidgetBenchmarks(argc, argv); }
