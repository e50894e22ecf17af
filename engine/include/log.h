#pragma once
// Engine traces: level 3 information, 4 per-packet detail. Nothing is written
// unless a sink is installed; the sink decides where traces go.

constexpr int kLogInfo = 3;
constexpr int kLogDetail = 4;

using LivelibLogSink = void (*)(int level, const char* text);

void LivelibSetLogSink(LivelibLogSink sink, int maxLevel);
void LivelibLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
