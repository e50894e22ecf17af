// Counts heap allocations made by the calling thread while counting is on, to show
// that the capture and playback paths allocate nothing once the engine runs.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "audio_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZT_SANITIZER_HOOKS 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace {

thread_local bool tCounting = false;
std::atomic<int> gAllocations{0};

void Count() {
    if (tCounting) gAllocations.fetch_add(1, std::memory_order_relaxed);
}

#if defined(ZT_SANITIZER_HOOKS)
// The sanitizer's allocator sees every malloc, calloc, realloc and operator new.
void MallocHook(const volatile void*, size_t) { Count(); }
void FreeHook(const volatile void*) {}
const bool gHooked = __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook) != 0;
#endif

struct Counting {
    Counting() {
        gAllocations = 0;
        tCounting = true;
    }
    ~Counting() { tCounting = false; }
    int count() const { return gAllocations.load(); }
};

}  // namespace

#if !defined(ZT_SANITIZER_HOOKS)
// Without the sanitizer, every operator new of the program is counted.
void* operator new(size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#endif

namespace {

using NoAllocation = AudioEngine;

TEST_F(NoAllocation, TheCounterSeesAnAllocation) {
    Counting counting;
    auto p = std::make_unique<int>(5);
    void* m = std::malloc(16);
    std::free(m);
#if defined(ZT_SANITIZER_HOOKS)
    EXPECT_TRUE(gHooked);
    EXPECT_EQ(counting.count(), 2);
#else
    EXPECT_EQ(counting.count(), 1);
#endif
}

TEST_F(NoAllocation, CaptureAndPlaybackAfterStart) {
    Configure(2, 2, 2);
    MicFilter filter{};
    filter.enabled = 1;
    filter.processing = 1;
    filter.type[0] = kMicFilterLoCut;
    filter.frequency[0] = 80;
    LivelibSetMicFilter(&engine, filter, 0, 0, 1);
    LivelibSetSendGain(&engine, -3, -3);
    LivelibSetMonitorGain(&engine, -200);
    LivelibSetHeadphoneGain(&engine, -6, -6);
    LivelibSetOption(&engine, OptCaptureDelay, 480);
    LivelibSetOption(&engine, OptAlertToneAfter, 1);
    LivelibSetOption(&engine, OptNoDataTimeout, 2);

    std::vector<std::unique_ptr<DecodeBuffer>> blocks;
    for (int i = 0; i < 4; ++i) {
        blocks.push_back(std::make_unique<DecodeBuffer>());
        blocks.back()->frames = 480;
    }
    std::vector<int32_t> in(960, 1 << 28), out(960);
    int levels[8], peaks[8];
    for (int mode : {0, 1, 2, 3, 4, 6}) {
        LivelibSetOption(&engine, OptRecordMode, mode);
        LivelibSendDtmf(&engine, 9, 50);
        Counting counting;
        for (int block = 0; block < 300; ++block) {
            if (block % 2 == 0) QueueReceived(blocks[(block / 2) % 4].get());
            LivelibAudioInput(&engine, in.data(), 480, true);
            LivelibAudioOutput(&engine, out.data(), 480);
            engine->receiver->audioReady = true;
        }
        LivelibGetSendLevels(&engine, peaks, levels, 0);
        LivelibGetReceiveLevels(&engine, peaks, levels);
        EXPECT_EQ(counting.count(), 0) << "record mode " << mode;
    }
}

}  // namespace
