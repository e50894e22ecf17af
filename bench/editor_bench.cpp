// The editor's operations on a 60-minute 48 kHz stereo recording, each as the
// user sees it (render, the undo copies, the replace, the reload), against sox
// making the same cut or fade in the same run; the waveform view's point build
// and repaint for that file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include "editor_core.h"
#include "envelope.h"
#include "livelib.h"

namespace {

// Source passes the same rate to sox as a literal, so the two must change together; selections in
// seconds become frames through this constant.
constexpr int kRate = 48000;
constexpr int kMinutes = 60;

// The initialiser runs on the first call only. The process id keeps parallel runs apart, and an
// empty TMPDIR counts as unset. main removes the folder at the end.
const std::string& Folder() {
    static const std::string dir = [] {
        const char* t = std::getenv("TMPDIR");
        std::string d = std::string(t && *t ? t : "/tmp") + "/zenu_editor_bench_" + std::to_string(getpid());
        QDir().mkpath(QString::fromStdString(d));
        return d;
    }();
    return dir;
}

int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// The source once per run: a tone of an hour, with the level chunk the first
// load adds already in place.
const std::string& Source() {
    static const std::string path = [] {
        const std::string p = Folder() + "/hour.wav";
        Run("sox -n -r 48000 -c 2 -b 16 -t wavpcm '" + p + "' synth " + std::to_string(kMinutes * 60) +
            " sine 440 vol 0.5");
        PlaylistItem item{};
        std::snprintf(item.path, sizeof item.path, "%s", p.c_str());
        RenderJob job{};
        job.firstItem = -1;
        job.startMs = -1;
        job.itemCount = 1;
        job.items = &item;
        LivelibProbeRenderJob(&job);
        // The probe is run for what it does to the file; the arrays it hung on the item belong to
        // the caller and are freed here.
        std::free(item.parts);
        std::free(item.levels);
        return p;
    }();
    return path;
}

struct Op {
    void (EditorCore::*slot)();
    int fromS, toS;   // the selection
};

// Each round works on a fresh copy of the source with a new core, so no edit sees the result of an
// earlier one. Loading and selecting happen with the timer paused.
void EditorOperation(benchmark::State& state, Op op) {
    const QString take = QString::fromStdString(Folder() + "/take.wav");
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy refuses to overwrite, so the take of the previous round has to go first.
        QFile::remove(take);
        QFile::copy(QString::fromStdString(Source()), take);
        Envelope view;
        view.resize(1212, 212);
        SlideBack bar;
        EditorCore core(QString::fromStdString(Folder() + "/work"), &view, &bar);
        core.hooks.processEvents = [] {};
        // Sender and receiver live in one thread, so this runs inside the emitting call: the
        // reload of an edited file falls within the timed slot.
        QObject::connect(&core, &EditorCore::NewPlayFile, &core, [&](const QString& p) {
            if (!p.isEmpty()) core.newfileselected(p, 0);
        });
        core.newfileselected(take, 0);
        PlaylistItem* item = core.currentItem();
        if (!item) {
            state.SkipWithError("source not loaded");
            return;
        }
        // The selection in frames: for the crop, 600 s to 3000 s becomes 28,800,000 to
        // 144,000,000.
        item->parts[0] = {op.fromS * kRate, op.toS * kRate};
        view.SetItems(core.items().data(), 1, 0);
        // The cursor counts 50 steps a second, so 600 s is 30,000.
        view.cursor = op.fromS * 50;
        // Insert needs a clip to paste. The copy is made untimed, while the selection is set, and
        // only then does the cursor move to the start.
        if (op.slot == &EditorCore::on_InsertAction) {
            core.on_CopyAction();
            view.cursor = 0;
        }
        state.ResumeTiming();
        (core.*op.slot)();
        state.PauseTiming();
        const bool copy = op.slot == &EditorCore::on_CopyAction;
        // Copy is judged by its one clip, the other operations by two entries on the undo stack;
        // the core is new each round, so earlier rounds don't add to the counts.
        if (copy ? core.clipStack.count() != 1 : core.undoStack.count() != 2) {
            state.SkipWithError("the edit did not complete");
            return;
        }
        state.ResumeTiming();
    }
    // Four bytes a frame (two 16-bit channels) make 691,200,000 bytes a round, the whole hour
    // whatever the selection. The cast comes first because four rounds would already overflow an
    // int.
    state.SetBytesProcessed(int64_t(state.iterations()) * kMinutes * 60 * kRate * 4);
}

// The effect stays unquoted so that the shell splits it into separate sox arguments.
void SoxOperation(benchmark::State& state, const std::string& effect) {
    const std::string out = Folder() + "/sox.wav";
    for (auto _ : state) {
        if (Run("sox '" + Source() + "' '" + out + "' " + effect) != 0) {
            state.SkipWithError("sox failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kMinutes * 60 * kRate * 4);
}

void EnvelopeBuild(benchmark::State& state) {
    PlaylistItem item{};
    std::snprintf(item.path, sizeof item.path, "%s", Source().c_str());
    RenderJob job{};
    job.firstItem = -1;
    job.startMs = -1;
    job.itemCount = 1;
    job.items = &item;
    LivelibProbeRenderJob(&job);
    Envelope view;
    view.resize(1212, 212);
    for (auto _ : state) view.SetItems(&item, 1, 0);
    state.counters["points"] = view.total;
    // The view was given the item's address, so it is emptied before the arrays are freed.
    view.SetItems(nullptr, 0, 0);
    std::free(item.parts);
    std::free(item.levels);
}

void EnvelopeRepaint(benchmark::State& state) {
    PlaylistItem item{};
    std::snprintf(item.path, sizeof item.path, "%s", Source().c_str());
    RenderJob job{};
    job.firstItem = -1;
    job.startMs = -1;
    job.itemCount = 1;
    job.items = &item;
    LivelibProbeRenderJob(&job);
    Envelope view;
    view.resize(1212, 212);
    view.SetItems(&item, 1, 0);
    // Zooming is done before the loop; only repaints are timed.
    for (int i = 0; i < state.range(0); ++i) view.Zoom(1);
    QPixmap target(view.size());
    for (auto _ : state) view.render(&target);
    state.counters["window_points"] = view.windowPoints;
    view.SetItems(nullptr, 0, 0);
    std::free(item.parts);
    std::free(item.levels);
}

}   // namespace

BENCHMARK_CAPTURE(EditorOperation, crop_40min, Op{&EditorCore::on_CropAction, 600, 3000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
// sox's trim takes a start and a length: 600 + 2400 ends at 3000, as in the editor's crop.
BENCHMARK_CAPTURE(SoxOperation, crop_40min, "trim 600 2400")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(EditorOperation, delete_10min, Op{&EditorCore::on_DelAction, 600, 1200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
// Positions with "=" are absolute: keep 0 to 600, drop up to 1200, keep the rest.
BENCHMARK_CAPTURE(SoxOperation, delete_10min, "trim 0 =600 =1200")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(EditorOperation, fade_in_3s, Op{&EditorCore::on_FadeInAction, 600, 603})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
// sox fades in from the start of its audio, so trim first makes second 600 the start.
BENCHMARK_CAPTURE(SoxOperation, fade_in_3s, "trim 600 fade t 3")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(EditorOperation, fade_out_3s, Op{&EditorCore::on_FadeOutAction, 3000, 3003})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
// A zero fade-in, a stop at 3003 and a 3 s fade-out put the fade at 3000 to 3003.
BENCHMARK_CAPTURE(SoxOperation, fade_out_3s, "trim 0 3003 fade t 0 3003 3")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(EditorOperation, insert_10min_at_0, Op{&EditorCore::on_InsertAction, 600, 1200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(EditorOperation, copy_10min, Op{&EditorCore::on_CopyAction, 600, 1200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(EnvelopeBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(EnvelopeRepaint)->Arg(0)->Arg(6)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(QString::fromStdString(Folder())).removeRecursively();
    return 0;
}
