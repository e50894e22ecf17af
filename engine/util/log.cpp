#include "log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<LivelibLogSink> gSink{nullptr};
std::atomic<int> gMaxLevel{0};
}   // namespace

void LivelibSetLogSink(LivelibLogSink sink, int maxLevel) {
    gMaxLevel.store(maxLevel);
    gSink.store(sink);
}

void LivelibLog(int level, const char* format, ...) {
    LivelibLogSink sink = gSink.load();
    if (!sink || level > gMaxLevel.load()) return;
    // Fixed buffer: traces come from real-time threads too, which must not allocate.
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    sink(level, text);
}
