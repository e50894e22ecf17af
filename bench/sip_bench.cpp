// SIP user agent: messages parsed and answered per second, and REGISTER and
// INVITE transactions per second against sipp on loopback, with the CPU used.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "build_paths.h"
#include "log.h"
#include "sipp.h"
#include "tempdir.h"
#include "sip/ua/sipua.h"
#include "sip/ua/ua_core.h"
#include "util/clock.h"

namespace {

// Sums user and system time of the whole process, so work done on the agent's own thread counts
// too. 1 s + 500000 us user and 250000 us system give 1.75. The callers use only the difference
// between two readings.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU seconds a child has used so far, from /proc (utime + stime).
double ChildCpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The second field is the program name in parentheses, which may itself hold spaces or a ')'.
    // Searching from the end finds the bracket that really closes it, and close + 2 skips ") " to
    // land on field 3.
    size_t close = s.rfind(')');
    // A process that is gone leaves the string empty, and its time then reads as 0.
    if (close == std::string::npos) return 0;
    std::istringstream in(s.substr(close + 2));
    std::string field;
    unsigned long long ut = 0, st = 0;
    // i is the field's number as /proc counts them, starting at 3 because the first two were cut
    // off; 14 is user time and 15 system time.
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14) ut = std::stoull(field);
        if (i == 15) st = std::stoull(field);
    }
    // Both fields are in clock ticks: at 100 ticks per second, 250 ticks become 2.5 s.
    return static_cast<double>(ut + st) / sysconf(_SC_CLK_TCK);
}

// Parser, server transaction and answer: OPTIONS requests handed to the agent as
// they come off the socket; each is answered 200 when its event is let go.
void BM_ParseAndAnswerOptions(benchmark::State& state) {
    sipua::Context* ctx = sipua::malloc_ctx();
    sipua::init(ctx);
    sipua::listen_addr(ctx, IPPROTO_UDP, "127.0.0.1", 0, AF_INET, 0);
    // Plays the peer the requests claim to come from. The bind asks for port 0, so the kernel
    // picks a free one, and getsockname then writes it back into a for use in the Via and as the
    // source port.
    int sink = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(sink, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t l = sizeof a;
    getsockname(sink, reinterpret_cast<sockaddr*>(&a), &l);
    const int sinkPort = ntohs(a.sin_port);
    // Goes into the branch, From tag and Call-ID, so each request opens a transaction of its own.
    // With a repeated branch it would count as a retransmission of the one before.
    int64_t n = 0;
    char buf[1024];
    for (auto _ : state) {
        // A reliable transport in the Via ends each server transaction at once, so
        // that a long run measures answering rather than a growing table.
        int len = snprintf(buf, sizeof buf,
                           "OPTIONS sip:bob@127.0.0.1 SIP/2.0\r\n"
                           "Via: SIP/2.0/TCP 127.0.0.1:%d;branch=z9hG4bK%lld\r\n"
                           "From: <sip:probe@127.0.0.1>;tag=p%lld\r\nTo: <sip:bob@127.0.0.1>\r\n"
                           "Call-ID: bench-%lld\r\nCSeq: 1 OPTIONS\r\nMax-Forwards: 70\r\n"
                           "Accept: application/sdp\r\nUser-Agent: bench\r\nContent-Length: 0\r\n\r\n",
                           sinkPort, static_cast<long long>(n), static_cast<long long>(n),
                           static_cast<long long>(n));
        // The lock covers handing in the message and running the timers, and is let go before
        // events are fetched. Freeing the events is what brings the answer, so the timers run once
        // more afterwards under a fresh lock.
        sipua::lock(ctx);
        sipua::HandleIncoming(ctx, buf, static_cast<size_t>(len), "127.0.0.1", sinkPort, -1);
        sipua::RunTimers(ctx);
        sipua::unlock(ctx);
        while (sipua::Event* ev = sipua::event_wait(ctx, 0, 0)) sipua::event_free(ev);
        sipua::lock(ctx);
        sipua::RunTimers(ctx);
        sipua::unlock(ctx);
        char drop[2048];
        // Empties the socket without blocking: recv returns -1 once nothing is queued. Left
        // unread, answers would pile up in the receive buffer over a long run.
        while (recv(sink, drop, sizeof drop, MSG_DONTWAIT) > 0) {}
        ++n;
    }
    state.SetItemsProcessed(n);
    close(sink);
    sipua::free_ctx(ctx);
}
BENCHMARK(BM_ParseAndAnswerOptions)->MeasureProcessCPUTime()->UseRealTime();

// Keeps `inFlight` transactions going against sipp for the benchmark's time.
void RunAgainstSipp(benchmark::State& state, const char* scenario, bool calls) {
    zt::TempDir dir("sip_bench");
    zt::Sipp sipp(dir.path());
    zt::Sipp::Run run;
    run.calls = 0;   // as many as the benchmark's time takes; stopped by its PID
    run.timeout = std::chrono::seconds(0);
    run.traceErrors = false;
    if (!sipp.Start(std::string(zt::paths::kSipPeersDir) + "/" + scenario, run)) {
        state.SkipWithError(("sipp could not be started: " + sipp.Error()).c_str());
        return;
    }
    if (getenv("ZENU_SIP_TRACE"))
        LivelibSetLogSink([](int, const char* t) { fprintf(stderr, "%s\n", t); }, kLogDetail);
    sipua::Context* ctx = sipua::malloc_ctx();
    sipua::init(ctx);
    sipua::listen_addr(ctx, IPPROTO_UDP, "127.0.0.1", 0, AF_INET, 0);
    const std::string peer = "sip:bench@" + sipp.Address();
    const int inFlight = static_cast<int>(state.range(0));
    // Takes the lock itself, yet the event loop below calls it with the lock already held, so it
    // depends on a lock that the same thread may take again.
    auto startOne = [&](int i) {
        sipua::lock(ctx);
        osip_message_t* m = nullptr;
        std::string from = "<sip:u" + std::to_string(i) + "@127.0.0.1>";
        if (calls) {
            if (sipua::call_build_initial_invite(ctx, &m, peer.c_str(), from.c_str(), nullptr, "bench") ==
                0) {
                const char* sdp =
                    "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                    "m=audio 5004 RTP/AVP 9\r\n";
                osip_message_set_body(m, sdp, strlen(sdp));
                osip_message_set_content_type(m, "application/sdp");
                sipua::call_send_initial_invite(ctx, m);
            }
        } else {
            int rid =
                sipua::register_build_initial_register(ctx, from.c_str(), peer.c_str(), nullptr, 60, &m);
            if (rid > 0) sipua::register_send_register(ctx, rid, m);
        }
        sipua::unlock(ctx);
    };
    for (int i = 0; i < inFlight; ++i) startOne(i);
    int64_t done = 0, failed = 0;
    // The first transactions are already under way when the baselines are read, so the cost of
    // starting them falls outside the figures.
    const double cpu0 = ProcessCpuSeconds(), sippCpu0 = ChildCpuSeconds(sipp.pid());
    const int64_t t0 = MonotonicMs();
    // One iteration is one event, not one transaction, and a call brings several events. The time
    // per iteration is therefore per event; the counters set after the loop give the rates per
    // transaction.
    for (auto _ : state) {
        sipua::Event* ev = sipua::event_wait(ctx, 1, 0);
        if (!ev) {
            state.SkipWithError("no answer from sipp");
            break;
        }
        sipua::lock(ctx);
        switch (ev->type) {
        case sipua::EXOSIP_REGISTRATION_SUCCESS: {
            // A new Call-ID each time: sipp keeps ended dialogs around for a while.
            ++done;
            sipua::register_remove(ctx, ev->rid);
            startOne(static_cast<int>(done));
            break;
        }
        // An answered call is acknowledged and hung up at once, but it is counted, and its
        // successor started, only when its release event arrives.
        case sipua::EXOSIP_CALL_ANSWERED: {
            osip_message_t* ack = nullptr;
            if (sipua::call_build_ack(ctx, ev->tid, &ack) == 0) sipua::call_send_ack(ctx, ev->tid, ack);
            sipua::call_terminate(ctx, ev->cid, ev->did);
            break;
        }
        case sipua::EXOSIP_CALL_RELEASED:
            ++done;
            startOne(static_cast<int>(done));
            break;
        // Failures are only counted here; they neither add to done nor start another transaction.
        case sipua::EXOSIP_REGISTRATION_FAILURE:
        case sipua::EXOSIP_CALL_REQUESTFAILURE:
        case sipua::EXOSIP_CALL_NOANSWER: ++failed; break;
        default: break;
        }
        sipua::unlock(ctx);
        sipua::event_free(ev);
    }
    const double secs = (MonotonicMs() - t0) / 1000.0;
    // Read before the context is freed, so that teardown is not counted, and while sipp is still
    // in scope, as its /proc entry is needed.
    const double cpu = ProcessCpuSeconds() - cpu0, sippCpu = ChildCpuSeconds(sipp.pid()) - sippCpu0;
    // With 5000 done in 2 s on 0.5 s of agent CPU this gives 2500 per second, 25 % CPU and 100 us
    // per transaction. The guards avoid dividing by zero when nothing was done or no time passed.
    state.counters["transactions_per_s"] = secs > 0 ? done / secs : 0;
    state.counters["failed"] = static_cast<double>(failed);
    state.counters["agent_cpu_pct"] = secs > 0 ? 100.0 * cpu / secs : 0;
    state.counters["sipp_cpu_pct"] = secs > 0 ? 100.0 * sippCpu / secs : 0;
    state.counters["agent_cpu_us_per_tr"] = done ? 1e6 * cpu / done : 0;
    sipua::free_ctx(ctx);
}

void BM_RegisterAgainstSipp(benchmark::State& state) {
    RunAgainstSipp(state, "bench_uas_register.xml", false);
}
// The argument is the number in flight: 1 shows the round trip of a lone transaction, 32 the
// throughput under load.
BENCHMARK(BM_RegisterAgainstSipp)->Arg(1)->Arg(32)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2.0);

// One transaction here is a whole call: INVITE, 200, ACK, BYE, 200.
void BM_CallsAgainstSipp(benchmark::State& state) { RunAgainstSipp(state, "bench_uas_call.xml", true); }
BENCHMARK(BM_CallsAgainstSipp)->Arg(1)->Arg(32)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2.0);

}   // namespace

namespace {

// What a listening agent with nothing to do costs: its thread wakes every 20 ms.
void BM_IdleAgentCpu(benchmark::State& state) {
    sipua::Context* ctx = sipua::malloc_ctx();
    sipua::init(ctx);
    sipua::listen_addr(ctx, IPPROTO_UDP, "127.0.0.1", 0, AF_INET, 0);
    const double cpu0 = ProcessCpuSeconds();
    const int64_t t0 = MonotonicMs();
    // The benchmark thread only sleeps, so nearly all CPU time used in this window is the agent's.
    // Ten iterations of 200 ms make it about 2 s, in which 0.02 s of CPU would read as 1 %.
    for (auto _ : state) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double secs = (MonotonicMs() - t0) / 1000.0;
    state.counters["agent_cpu_pct"] = 100.0 * (ProcessCpuSeconds() - cpu0) / secs;
    sipua::free_ctx(ctx);
}
BENCHMARK(BM_IdleAgentCpu)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

}   // namespace
