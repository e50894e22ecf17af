#pragma once
// main() of the widget benchmarks: offscreen unless a platform is named, and no
// session bus, so that display-awake traffic stays out of the figures.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace zb {

inline int RunWidgetBenchmarks(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

}   // namespace zb
