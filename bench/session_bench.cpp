// SIP call set-up between two engines through kamailio on loopback, and a soak
// of repeated set-ups and tear-downs. kamailio must be installed.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "build_paths.h"
#include "mixer/engine.h"
#include "livelib.h"
#include "ports.h"
#include "process.h"
#include "rtp_harness.h"
#include "sip/nacip_session.h"
#include "tempdir.h"
#include "util/clock.h"

namespace {

using namespace std::chrono_literals;
// Put into the kamailio configuration and given to both engines, so the two sides of the
// authentication agree.
constexpr const char* kPassword = "bench-secret";

// One engine with its SIP account, and a record of the event types it has raised so far, which
// Pair::Start searches for the registration.
struct Station {
    zt::EngineEndpoint ep;
    LivelibEngine* engine = nullptr;
    std::string server, user;
    std::vector<int> types;

    bool Start(const std::string& target, const std::string& account) {
        // The options take plain char pointers, and Pair::Start passes temporaries. Copies in the
        // members keep the text valid as long as the Station lives.
        server = target;
        user = account;
        zt::EndpointOptions o;
        o.protocol = ProtoNacip;
        o.codec = CodecG722;
        o.sampleRate = 16000;
        o.channels = 1;
        o.bitrate = 64000;
        o.server = server.c_str();
        o.sipUser = user.c_str();
        o.sipPassword = kPassword;
        // Starting places no call; Pair::Call does that with LivelibConnectOn.
        o.connect = false;
        if (!ep.Start(o, 0, 0, nullptr)) return false;
        engine = ep.engine();
        return engine && engine->sip;
    }
    // Takes at most one event and returns its type. -1 means none waiting, since 0 is a real type.
    int Poll() {
        char party[kEventTextSize], text[kEventTextSize], remote[kEventTextSize];
        const LivelibEvent w = LivelibPollEvent(&engine, party, text, remote);
        if (w == kNoEvent) return -1;
        types.push_back(LivelibEventType(w));
        return LivelibEventType(w);
    }
};

// Polls both until one of them reports the type; false after the time-out.
bool Await(Station& a, Station& b, Station& which, int type, int ms) {
    const int64_t until = MonotonicMs() + ms;
    while (MonotonicMs() < until) {
        // Both are polled before either is compared, so neither queue fills up while the other is
        // awaited. An event that does not match is recorded in types but used up: a later Await
        // will not see it, so waits must follow the order of the events.
        const int ta = a.Poll();
        const int tb = b.Poll();
        if ((&which == &a ? ta : tb) == type) return true;
        // Sleeps only when both queues were empty, so a backlog is drained at full speed.
        if (ta < 0 && tb < 0) std::this_thread::sleep_for(1ms);
    }
    return false;
}

// Runs a private kamailio on a free loopback port, from a configuration template whose
// placeholders are filled in here.
class Registrar {
public:
    bool Start() {
        if (!zt::PeerProcess::ProgramAvailable("kamailio")) return false;
        port_ = zt::FreeUdpPort();
        std::ifstream in(std::string(zt::paths::kSipPeersDir) + "/kamailio-registrar.cfg");
        std::stringstream s;
        s << in.rdbuf();
        std::string cfg = s.str();
        Replace(cfg, "@PORT@", std::to_string(port_));
        Replace(cfg, "@CTL@", dir_.File("kamailio.ctl"));
        Replace(cfg, "@PASSWORD@", kPassword);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // kamailio reads it.
        std::ofstream(dir_.File("kamailio.cfg")) << cfg;
        if (!kam_.Start({"kamailio", "-f", dir_.File("kamailio.cfg"), "-DD", "-E", "-m", "64", "-M", "8",
                         "-P", dir_.File("kamailio.pid"), "-Y", dir_.path()},
                        dir_.path()))
            return false;
        // A REGISTER sent before the socket is bound would be lost, so the port is awaited for up
        // to 10 s.
        return kam_.WaitForUdpBound(port_, 10s);
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    static void Replace(std::string& s, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so a replacement that contains the
        // placeholder cannot loop for ever.
        for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
            s.replace(p, from.size(), to);
    }
    // Declared before the process: members are destroyed in reverse order, so the folder outlives
    // the kamailio that works in it.
    zt::TempDir dir_;
    zt::PeerProcess kam_;
    int port_ = 0;
};

// The registrar and two registered engines; a places the calls and b answers. Start must have
// succeeded before Call is used.
struct Pair {
    Registrar kam;
    Station a, b;
    bool ready = false;
    static bool Fail(const char* why) {
        std::fprintf(stderr, "%s\n", why);
        return false;
    }
    bool Start() {
        if (!kam.Start()) return Fail("kamailio did not start");
        // a is alice and calls bob; b is bob with alice as its target.
        if (!a.Start("bob", "alice@" + kam.Address()) || !b.Start("alice", "bob@" + kam.Address()))
            return Fail("engines did not start");
        if (LivelibRegister(&a.engine) != 0 || LivelibRegister(&b.engine) != 0)
            return Fail("no REGISTER sent");
        const int64_t until = MonotonicMs() + 10000;
        // Type 0 in the record is taken as the sign that the station is registered.
        auto seen = [](const Station& s) { return std::count(s.types.begin(), s.types.end(), 0) > 0; };
        while (MonotonicMs() < until && !(seen(a) && seen(b))) {
            a.Poll();
            b.Poll();
            std::this_thread::sleep_for(1ms);
        }
        ready = seen(a) && seen(b);
        return ready || Fail("registration failed");
    }
    // One call: INVITE to answer in ms, or -1; hangs up and waits for both closings.
    double Call() {
        // The clock covers the call request, b seeing type 2 and taking the call, and a seeing
        // type 7. The hang-up comes after the reading, and waiting for type 21 at b keeps the next
        // call from starting on top of this one.
        const auto start = std::chrono::steady_clock::now();
        if (LivelibConnectOn(&a.engine) != 0) return -1;
        if (!Await(a, b, b, 2, 5000) || LivelibTakeCall(&b.engine) != 0) return -1;
        if (!Await(a, b, a, 7, 5000)) return -1;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        LivelibHangUp(&a.engine);
        if (!Await(a, b, b, 21, 5000)) return -1;
        return ms;
    }
    void Stop() {
        a.ep.Stop();
        b.ep.Stop();
    }
};

// Heap bytes in use now, in kB (the resident set keeps what malloc does not
// give back, so it says little about leaks).
long HeapKb() {
    // Large blocks that malloc maps directly are counted in hblkhd and not in uordblks, so both
    // are needed.
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

// Goes by capacity and not size, because the whole allocation is on the heap: room for 1,048,576
// samples is 4096 kB.
long RecordedKb(Pair& p) {
    return static_cast<long>((p.a.ep.Received().capacity() + p.b.ep.Received().capacity()) * sizeof(int32_t) /
                             1024);
}

void BM_SipCallSetupThroughKamailio(benchmark::State& state) {
    Pair p;
    if (!p.Start()) {
        state.SkipWithError("kamailio or registration not available");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = p.Call();
        if (ms < 0) {
            state.SkipWithError("a call failed");
            // A break and not a return, so that the engines are still stopped below.
            break;
        }
        times.push_back(ms);
        // Manual time in seconds, so the hang-up does not count towards the iteration.
        state.SetIterationTime(ms / 1000.0);
    }
    p.Stop();
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    // For 30 calls this is index 15, the upper of the two middle values.
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
}
BENCHMARK(BM_SipCallSetupThroughKamailio)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// 200 calls set up and torn down: every one must succeed, and memory must not
// grow with the calls.
void BM_SipCallSoak(benchmark::State& state) {
    Pair p;
    if (!p.Start()) {
        state.SkipWithError("kamailio or registration not available");
        return;
    }
    const int calls = static_cast<int>(state.range(0));
    int failed = 0;
    long heapAfterWarmup = 0, recordedAtWarmup = 0;
    for (auto _ : state) {
        for (int i = 0; i < calls; ++i) {
            if (p.Call() < 0) ++failed;
            // The baseline is read after 20 calls, when one-off allocations of the first calls
            // have been made. With fewer than 20 calls both baselines would stay 0 and the whole
            // heap would count as growth.
            if (i == 19) {
                heapAfterWarmup = HeapKb();
                recordedAtWarmup = RecordedKb(p);
            }
        }
    }
    const long heapEnd = HeapKb();
    // Finished transactions linger for their timers (32 s over UDP): what is
    // left after them is what the calls leaked.
    const int64_t until = MonotonicMs() + 35000;
    // Polling goes on through the wait so that events do not pile up on the heap being measured.
    while (MonotonicMs() < until) {
        p.a.Poll();
        p.b.Poll();
        std::this_thread::sleep_for(5ms);
    }
    // The harness keeps everything the two engines played: not the calls' memory.
    const long heapSettled = HeapKb() - (RecordedKb(p) - recordedAtWarmup);
    // Both heap readings come before this, while the engines still hold their memory as they did
    // at the baseline.
    p.Stop();
    state.counters["calls"] = calls;
    state.counters["failed"] = failed;
    state.counters["heap_growth_kb"] = static_cast<double>(heapEnd - heapAfterWarmup);
    // Growth without the recordings: from a baseline of 5000 kB to 9000 kB, with recordings up
    // from 1000 to 4800, it is 9000 - 3800 - 5000 = 200 kB.
    state.counters["heap_after_timers_kb"] = static_cast<double>(heapSettled - heapAfterWarmup);
    if (failed) state.SkipWithError("calls failed during the soak");
}
BENCHMARK(BM_SipCallSoak)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}   // namespace
