// The player's listing of a folder of WAV files beside soxi reading the same headers
// (10, 1,000 and 10,000 files). Every file has stored row settings, as after a session
// of naming and tagging, so the listing also reads them back row by row. Beside the
// listing: opening the player with every file of the folder pinned, and the refresh
// of a listed folder when a file comes and goes.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "clivelib.h"
#include "globals.h"
#include "player/player.h"
#include "player/player_row.h"
#include "qt_bench_main.h"

namespace {

// 0.1 s of 44.1 kHz 16-bit stereo silence behind a plain RIFF header.
QByteArray Wav() {
    const quint32 data = 17640;
    QByteArray b;
    auto u32 = [&b](quint32 v) {
        for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&b](quint16 v) {
        b.append(char(v & 0xff));
        b.append(char(v >> 8));
    };
    b.append("RIFF");
    u32(36 + data);
    b.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    b.append("data");
    u32(data);
    b.append(QByteArray(int(data), '\0'));
    return b;
}

// One folder per count, made once, with its settings; kept for the run.
struct Folder {
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<QSettings> pinned;   // the same, with every file pinned
    QString files;
};

Folder& FolderOf(int count) {
    static std::map<int, std::unique_ptr<Folder>> folders;
    std::unique_ptr<Folder>& f = folders[count];
    if (f) return *f;
    f = std::make_unique<Folder>();
    f->files = f->dir.path() + "/music";
    QDir().mkpath(f->files);
    f->settings = std::make_unique<QSettings>(f->dir.path() + "/settings.ini", QSettings::IniFormat);
    f->pinned = std::make_unique<QSettings>(f->dir.path() + "/pinned.ini", QSettings::IniFormat);
    const QByteArray wav = Wav();
    for (int i = 0; i < count; ++i) {
        const QString path = f->files + QStringLiteral("/take %1.wav").arg(i, 5, 10, QLatin1Char('0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) continue;
        file.write(wav);
        const QString group = "Player/Files/" + playerSettingsKey(path) + "/";
        for (QSettings* s : {f->settings.get(), f->pinned.get()}) {
            s->setValue(group + "name", QStringLiteral("Take %1").arg(i));
            s->setValue(group + "tag", i % 2 ? "SteelBlue" : "Gold");
            s->setValue(group + "key", QString());
            s->setValue(group + "size", "0:00");
        }
        f->pinned->setValue("Player/Pinned/" + playerSettingsKey(path), path);
    }
    f->pinned->setValue("Player/Containers/" + playerSettingsKey(f->files), f->files);
    f->settings->sync();
    f->pinned->sync();
    return *f;
}

void BM_PlayerListsFolder(benchmark::State& state) {
    Folder& f = FolderOf(int(state.range(0)));
    appSettings = f.settings.get();
    CLiveLib lib;
    liveLib = &lib;
    {
        Player player;
        for (auto _ : state) {
            player.listContainer(f.files);
            benchmark::DoNotOptimize(player.fileTable()->rowCount());
        }
        if (player.fileTable()->rowCount() != state.range(0)) state.SkipWithError("rows missing");
    }
    liveLib = nullptr;
    appSettings = nullptr;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlayerListsFolder)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Opening the player with every file of its folder pinned: the pinned table gets a
// row per file and the folder's listing skips them all.
void BM_PlayerOpensWithAllPinned(benchmark::State& state) {
    Folder& f = FolderOf(int(state.range(0)));
    appSettings = f.pinned.get();
    CLiveLib lib;
    liveLib = &lib;
    for (auto _ : state) {
        Player player;
        if (player.pinnedTable()->rowCount() != state.range(0) || player.fileTable()->rowCount() != 0)
            state.SkipWithError("rows wrong");
        benchmark::DoNotOptimize(player.pinnedTable()->rowCount());
    }
    liveLib = nullptr;
    appSettings = nullptr;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlayerOpensWithAllPinned)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// The refresh of a listed folder, as its watch gives it: a file comes (one refresh)
// and goes again (another).
void BM_PlayerRefreshesFolder(benchmark::State& state) {
    Folder& f = FolderOf(int(state.range(0)));
    appSettings = f.settings.get();
    CLiveLib lib;
    liveLib = &lib;
    {
        Player player;
        player.addContainer(f.files);
        const QString extra = f.files + "/zz new.wav";
        const QByteArray wav = Wav();
        for (auto _ : state) {
            QFile file(extra);
            if (!file.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write");
            file.write(wav);
            file.close();
            player.refreshContainer();
            if (player.fileTable()->rowCount() != state.range(0) + 1) state.SkipWithError("new row missing");
            QFile::remove(extra);
            player.refreshContainer();
        }
        if (player.fileTable()->rowCount() != state.range(0)) state.SkipWithError("rows wrong");
    }
    liveLib = nullptr;
    appSettings = nullptr;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlayerRefreshesFolder)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// The reference: soxi's length of every file, as the listing shows one per row.
void BM_SoxiReadsFolder(benchmark::State& state) {
    Folder& f = FolderOf(int(state.range(0)));
    const std::string cmd = "cd '" + f.files.toStdString() +
                            "' && find . -name '*.wav' -print0 | xargs -0 soxi -D > /dev/null 2>&1";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("soxi failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SoxiReadsFolder)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}   // namespace

int main(int argc, char** argv) { return zb::RunWidgetBenchmarks(argc, argv); }
