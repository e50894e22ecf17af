// The station list dialog filled with a phonebook of 100 and 1,000 stations that have
// no icon of their own (the common case: each shows the logo).
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "choosestation.h"
#include "globals.h"
#include "qt_bench_main.h"

namespace {

// Only fillTree and the item count are timed; the CSV is written and loaded once, before the loop.
void BM_StationListFill(benchmark::State& state) {
    const int count = int(state.range(0));
    QTemporaryDir dir;
    QSettings settings(dir.path() + "/settings.ini", QSettings::IniFormat);
    appSettings = &settings;
    inipath = dir.path() + "/";
    QDir().mkpath(dir.path() + "/Phonebooks");
    QFile csv(dir.path() + "/Phonebooks/local.csv");
    if (!csv.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no phonebook file");
        return;
    }
    csv.write("profile,Server,Protocol,Encoder,Folder,Locked\n");
    // For i = 7 the row is "Station 7",h7.test:5004,rtp,G722,"",no, which is six fields in the
    // header's order with the folder left empty.
    for (int i = 0; i < count; ++i)
        csv.write(QStringLiteral("\"Station %1\",h%1.test:5004,rtp,G722,\"\",no\n").arg(i).toUtf8());
    // Closing flushes the buffered rows, so the file is complete before the dialog loads it.
    csv.close();
    {
        choosestation list{PhonebookServices{}};
        list.LoadAllPhonebooks();
        for (auto _ : state) {
            list.fillTree(true);
            benchmark::DoNotOptimize(list.tree()->topLevelItemCount());
        }
    }
    // The dialog's scope has ended by now, and appSettings must not outlive the local object it
    // points to.
    appSettings = nullptr;
    inipath.clear();
    // Counts stations rather than fills, so the rates for 100 and 1,000 compare directly.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StationListFill)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return zb::RunWidgetBenchmarks(argc, argv); }
