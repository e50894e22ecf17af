// The player's listing of a folder of WAV files beside soxi reading the same headers
// (10, 1,000 and 10,000 files). Every file has stored row settings, as after a session
// of naming and tagging, so the listing also reads them back row by row.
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
    const QByteArray wav = Wav();
    for (int i = 0; i < count; ++i) {
        const QString path = f->files + QStringLiteral("/take %1.wav").arg(i, 5, 10, QLatin1Char('0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) continue;
        file.write(wav);
        const QString group = "Player/Files/" + playerSettingsKey(path) + "/";
        f->settings->setValue(group + "name", QStringLiteral("Take %1").arg(i));
        f->settings->setValue(group + "tag", i % 2 ? "SteelBlue" : "Gold");
        f->settings->setValue(group + "key", QString());
        f->settings->setValue(group + "size", "0:00");
    }
    f->settings->sync();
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
