/*
 * Runs one JACK client and passes its audio to a BlockCallback as interleaved 32-bit blocks.
 * JackStart opens the client, registers and connects its ports and fills the single HostState;
 * once activated, JACK calls Process, OnBufferSize, OnXrun and OnShutdown, which share that state.
 * Within a cycle the captured block goes to Input before Output is asked for playback. JackStop
 * and JackCloseDriver end the client through Close, which also erases the failure text. The
 * probing functions open short-lived clients of their own and leave HostState alone. The sample
 * converters keep no state.
 */
#include "jack_host.h"

#include <jack/jack.h>
#include <time.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zenu_devices {
namespace {

// Shared between the controlling thread and JACK's callbacks. The plain fields the callbacks read
// (counts, ports, sampleRate, callback) are set before jack_activate and must not change until the
// client is deactivated or closed.
struct HostState {
    jack_client_t* client = nullptr;
    bool buffersCreated = false;
    // Follows the server's period: written by the buffer-size callback before the
    // first process call at the new size.
    std::atomic<int> blockFrames{256};
    int sampleRate = 0;
    // Buffers are registered ports; list counts are channels per interleaved frame. JackStart
    // keeps the port count at or below the list count in both directions, so a port number used as
    // a channel offset stays inside its frame.
    int inputBuffers = 0, outputBuffers = 0;
    int inputListCount = 0, outputListCount = 0;
    jack_port_t* inPorts[kHostMaxBuffersPerDirection] = {};
    jack_port_t* outPorts[kHostMaxBuffersPerDirection] = {};
    std::vector<int> inputMap, outputMap;
    // Not owned: it must outlive the running client, because the process callback keeps calling it
    // until the client is deactivated or closed.
    BlockCallback* callback = nullptr;
    std::atomic<int64_t> frameCounter{0};
    std::atomic<int64_t> firstStampUs{-1};
    std::atomic<int> xruns{0};   // the server's, whoever made the cycle late
    std::atomic<int> lateCycles{0};   // cycles our own callback took longer than a period
    std::atomic<int64_t> longestCycleNs{0};
    // Why the running client stopped working (server gone, period too long);
    // the text is written before the flag is set.
    std::atomic<bool> failed{false};
    std::atomic<bool> serverGone{false};
    char failure[256] = {};
    // One block for both directions: inputs handed over, then playback read back.
    alignas(16) int32_t interleave[kHostInterleaveBytes / sizeof(int32_t)] = {};
};

// The static gives the process one state and so one running client; JackStart closes an earlier
// client before it opens the next.
HostState& State() {
    static HostState s;
    return s;
}

// Reverses the byte order: 0x12345678 becomes 0x78563412.
uint32_t Swap32(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24); }

// A monotonic clock, so that setting the wall clock cannot distort a measured cycle time.
int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void ProcessBlock(HostState& s, jack_nframes_t nframes);

void Fail(HostState& s, const std::string& text) {
    // Once the flag is set a later failure changes nothing: the text stands until Close or the
    // next JackStart clears it.
    if (s.failed.load()) return;
    std::snprintf(s.failure, sizeof s.failure, "%s", text.c_str());
    s.failed.store(true);
    // Told last, so that a handler that asks JackRuntimeError finds both flag and text in place.
    if (s.callback) s.callback->DeviceFailed();
}

// The wider direction decides, as both use the one interleave block in turn: 1024 frames with 2
// inputs and 8 outputs need 1024 * 8 * 4 = 32768 bytes. The 64-bit product keeps a large period
// from overflowing.
bool PeriodFits(const HostState& s, int frames) {
    return static_cast<int64_t>(frames) * std::max(s.inputListCount, s.outputListCount) * 4 <=
           kHostInterleaveBytes;
}

std::string PeriodText(const HostState& s, int frames) {
    return "JACK period of " + std::to_string(frames) + " frames x " +
           std::to_string(std::max(s.inputListCount, s.outputListCount)) + " channels does not fit the " +
           std::to_string(kHostInterleaveBytes) + "-byte block";
}

int OnBufferSize(jack_nframes_t nframes, void*) {
    HostState& s = State();
    const int frames = static_cast<int>(nframes);
    if (!PeriodFits(s, frames)) {
        s.blockFrames.store(0);   // nothing is handed over at a size that does not fit
        Fail(s, PeriodText(s, frames));
        // Zero tells JACK the size was taken, so the client stays in the graph while Process skips
        // its cycles.
        return 0;
    }
    s.blockFrames.store(frames);
    return 0;
}

void OnShutdown(jack_status_t, const char* reason, void*) {
    HostState& s = State();
    // Set before Fail, because the DeviceFailed call may lead to JackStop, which reads this flag
    // to decide whether it may still deactivate. The client is not closed from inside this
    // callback.
    s.serverGone.store(true);
    Fail(s, std::string("The JACK server went away") + (reason && *reason ? ": " + std::string(reason) : "") +
                "; start it again or choose another audio driver.");
}

int Process(jack_nframes_t nframes, void*) {
    HostState& s = State();
    const int frames = static_cast<int>(nframes);
    if (frames != s.blockFrames.load()) return 0;   // a period that does not fit the block
    // The server's xrun callback also counts its own late wake-ups and other
    // clients; what this layer answers for is the time of its own callback.
    const int64_t t0 = MonotonicNs();
    ProcessBlock(s, nframes);
    const int64_t took = MonotonicNs() - t0;
    if (took > s.longestCycleNs.load(std::memory_order_relaxed))
        s.longestCycleNs.store(took, std::memory_order_relaxed);
    // Compares time with period without a division: 256 frames at 48000 last 5333333.3 ns, so a
    // cycle counts as late from 5333334 ns on.
    if (s.sampleRate > 0 && took * s.sampleRate > int64_t(frames) * 1000000000) s.lateCycles.fetch_add(1);
    return 0;
}

void ProcessBlock(HostState& s, jack_nframes_t nframes) {
    const int frames = static_cast<int>(nframes);
    s.frameCounter.fetch_add(frames);
    const int nIn = s.inputListCount;
    const int nOut = s.outputListCount;
    // The handed blocks always carry the list's channel count per frame;
    // entries without a port are silence.
    if (nIn > 0) {
        std::memset(s.interleave, 0, static_cast<size_t>(frames) * nIn * 4);
        for (int k = 0; k < s.inputBuffers; ++k) {
            // JACK's port buffers hold for the current cycle, so the pointers are fetched anew
            // here and not kept.
            const auto* in = static_cast<const float*>(jack_port_get_buffer(s.inPorts[k], nframes));
            for (int f = 0; f < frames; ++f) s.interleave[f * nIn + k] = FloatToInt32Clamped(in[f]);
        }
        // The counter already includes this block, so the stamp marks its end: the first 256
        // frames at 48000 are stamped 5333 us, not 0.
        const int64_t stamp = HostTimeStampUs(s.frameCounter.load(), s.sampleRate);
        int64_t expected = -1;
        // The exchange succeeds while the value is still -1, so the first stamp after a start is
        // kept and later blocks leave it alone.
        s.firstStampUs.compare_exchange_strong(expected, stamp);
        if (s.callback) s.callback->Input(s.interleave, frames * nIn * 4, stamp);
    }
    if (nOut > 0) {
        // The block still holds the captured input. Clearing it makes a short or missing Output
        // end in silence instead of playing the input back.
        std::memset(s.interleave, 0, static_cast<size_t>(frames) * nOut * 4);
        if (s.callback) s.callback->Output(s.interleave, frames * nOut * 4);
    }
    // List channels from outputBuffers upwards have no port, so what Output wrote for them is
    // dropped here.
    for (int k = 0; k < s.outputBuffers; ++k) {
        auto* out = static_cast<float*>(jack_port_get_buffer(s.outPorts[k], nframes));
        for (int f = 0; f < frames; ++f) out[f] = Int32ToFloat(s.interleave[f * nOut + k]);
    }
}

int OnXrun(void*) {
    State().xruns.fetch_add(1);
    return 0;
}

// JackNoStartServer makes the call return null when no server runs, instead of launching one.
// JackServerName is what makes JACK read the extra server argument. Without JackUseExactName the
// server may change the client name to keep it unique.
jack_client_t* OpenClient(const std::string& server, const char* clientName) {
    jack_status_t status;
    return jack_client_open(clientName, static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                            &status, server.c_str());
}

// The direction is seen from JACK: a sound card's capture channels are output ports, its playback
// channels input ports. jack_get_ports returns null when nothing matches, which the loop condition
// covers.
std::vector<std::string> PhysicalPorts(jack_client_t* c, unsigned long direction) {
    std::vector<std::string> out;
    const char** ports = jack_get_ports(c, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                        static_cast<unsigned long>(JackPortIsPhysical) | direction);
    for (int i = 0; ports && ports[i] && i < kHostMaxProbedChannels; ++i) out.push_back(ports[i]);
    jack_free(ports);
    return out;
}

// Drops the client part up to the first colon: "system:capture_1" gives "capture_1".
std::string ShortName(const std::string& full) {
    const size_t colon = full.find(':');
    return colon == std::string::npos ? full : full.substr(colon + 1);
}

// An entry names a port by its short or full name; unknown names keep their position.
std::vector<int> MapChannels(const std::vector<LayerChannel>& list, const std::vector<std::string>& ports) {
    // With the ports system:capture_1 and system:capture_2, the list {"capture_2", "x"} maps to
    // {1, 1}: the first by name, the second by its position. Two entries can therefore share a
    // port, and a kept position can lie beyond the last port, so users of the map must check the
    // range.
    std::vector<int> map;
    for (size_t i = 0; i < list.size(); ++i) {
        int index = static_cast<int>(i);
        for (size_t p = 0; p < ports.size(); ++p)
            if (ports[p] == list[i].name || ShortName(ports[p]) == list[i].name) {
                index = static_cast<int>(p);
                break;
            }
        map.push_back(index);
    }
    return map;
}

// The client goes first, so no callback can run while the fields it reads are cleared. The failure
// text goes too, so JackRuntimeError has to be asked before. Counts, maps and cycle statistics
// stay as they were.
void Close(HostState& s) {
    if (s.client) jack_client_close(s.client);
    s.failed.store(false);
    s.serverGone.store(false);
    s.failure[0] = 0;
    s.client = nullptr;
    s.buffersCreated = false;
    s.callback = nullptr;
    std::fill(std::begin(s.inPorts), std::end(s.inPorts), nullptr);
    std::fill(std::begin(s.outPorts), std::end(s.outPorts), nullptr);
}

}   // namespace

// Spreads one channel of packed device samples into every dstStride-th slot, with the audio in the
// top bits: the kInt16MSB bytes 12 34 become 0x12340000, the kInt24LSB bytes 56 34 12 become
// 0x12345600. An unknown type returns false at the first frame, before anything is written.
bool HostToInt32(int type, const void* src, int frames, int32_t* dst, int dstStride) {
    const auto* b = static_cast<const uint8_t*>(src);
    uint32_t v;
    for (int f = 0; f < frames; ++f) {
        switch (type) {
        case kInt16MSB: v = (uint32_t{b[2 * f]} << 24) | (uint32_t{b[2 * f + 1]} << 16); break;
        case kInt24MSB:
            v = (uint32_t{b[3 * f]} << 24) | (uint32_t{b[3 * f + 1]} << 16) | (uint32_t{b[3 * f + 2]} << 8);
            break;
        case kInt32MSB:
            std::memcpy(&v, b + 4 * f, 4);
            v = Swap32(v);
            break;
        case kInt16LSB: v = (uint32_t{b[2 * f]} << 16) | (uint32_t{b[2 * f + 1]} << 24); break;
        case kInt24LSB:
            v = (uint32_t{b[3 * f]} << 8) | (uint32_t{b[3 * f + 1]} << 16) | (uint32_t{b[3 * f + 2]} << 24);
            break;
        case kInt32LSB: std::memcpy(&v, b + 4 * f, 4); break;
        case kInt32LSB24:
            std::memcpy(&v, b + 4 * f, 4);
            // The sample sits in the low 24 bits, so the shift moves its sign bit to bit 31 and
            // pushes the top byte out.
            v <<= 8;
            break;
        default: return false;
        }
        dst[static_cast<int64_t>(f) * dstStride] = static_cast<int32_t>(v);
    }
    return true;
}

// The way back from HostToInt32: srcStride picks one channel out of an interleaved block, and dst
// receives packed samples. Narrower types keep the top bits of the sample. An unknown type returns
// false with dst untouched.
bool HostFromInt32(int type, const int32_t* src, int srcStride, int frames, void* dst) {
    auto* b = static_cast<uint8_t*>(dst);
    for (int f = 0; f < frames; ++f) {
        const int32_t s = src[static_cast<int64_t>(f) * srcStride];
        const uint32_t u = static_cast<uint32_t>(s);
        switch (type) {
        case kInt16MSB:
            b[2 * f] = static_cast<uint8_t>(u >> 24);
            b[2 * f + 1] = static_cast<uint8_t>(u >> 16);
            break;
        case kInt24MSB:
            b[3 * f] = static_cast<uint8_t>(u >> 24);
            b[3 * f + 1] = static_cast<uint8_t>(u >> 16);
            b[3 * f + 2] = static_cast<uint8_t>(u >> 8);
            break;
        case kInt32MSB: {
            const uint32_t w = Swap32(u);
            std::memcpy(b + 4 * f, &w, 4);
            break;
        }
        case kInt16LSB: {
            // Rounded; clamped so that a sample near full scale does not wrap to -32768.
            const int64_t r = std::min<int64_t>((int64_t{s} + 0x8000) >> 16, 32767);
            // 0x00018000 rounds up to 2; 0x7FFFFFFF would round to 32768 and is held at 32767. The
            // sum is made in 64 bits because it would overflow 32.
            const uint16_t w = static_cast<uint16_t>(static_cast<int16_t>(r));
            b[2 * f] = static_cast<uint8_t>(w);
            b[2 * f + 1] = static_cast<uint8_t>(w >> 8);
            break;
        }
        case kInt24LSB:
            b[3 * f] = static_cast<uint8_t>(u >> 8);
            b[3 * f + 1] = static_cast<uint8_t>(u >> 16);
            b[3 * f + 2] = static_cast<uint8_t>(u >> 24);
            break;
        case kInt32LSB: std::memcpy(b + 4 * f, &s, 4); break;
        case kInt32LSB24: {
            const int32_t w = s >> 8;
            std::memcpy(b + 4 * f, &w, 4);
            break;
        }
        default: return false;
        }
    }
    return true;
}

// A type number outside the table keeps the caller's previous size, so the answer is then no
// better than what was passed in.
int HostClearBytesPerSample(int type, int previous) {
    switch (type) {
    case 0:
    case 16: return 2;
    case 1:
    case 17: return 3;
    case 4:
    case 20: return 8;
    case 2:
    case 3:
    case 8:
    case 9:
    case 10:
    case 11:
    case 18:
    case 19:
    case 24:
    case 25:
    case 26:
    case 27: return 4;
    default: return previous;
    }
}

// The value matters for selector 1 alone: 5 is answered with 1, 4 and 9 with 0. An unknown
// selector gets 0.
long HostMessageAnswer(long selector, long value) {
    switch (selector) {
    case 1:
        return (value == 2 || value == 3 || value == 5 || value == 6 || value == 7 || value == 8 ||
                value == 10)
                   ? 1
                   : 0;
    case 2: return 2;
    case 3: return 1;
    case 4: return 0;
    case 5: return 1;
    case 6: return 1;
    case 7: return 1;
    default: return 0;
    }
}

// Multiplies before dividing to keep the microseconds, and truncates: 256 frames at 48000 give
// 5333. Without a rate the stamp is 0.
int64_t HostTimeStampUs(int64_t frames, int rate) { return rate > 0 ? frames * 1000000 / rate : 0; }

int32_t FloatToInt32Clamped(float v) {
    const double x = static_cast<double>(v) * 2147483648.0;
    if (!(x > -2147483648.0)) return INT32_MIN;   // also NaN: silence would be kinder, but NaN never passes
    // Float 1.0 scales to 2147483648, one more than int32_t holds, and converting that would be
    // undefined. The scaling is done in double because a float cannot represent 2147483647.
    if (x >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(x);
}

// INT32_MIN gives exactly -1.0, while INT32_MAX rounds to 1.0 in float; FloatToInt32Clamped takes
// that back to INT32_MAX.
float Int32ToFloat(int32_t v) { return static_cast<float>(static_cast<double>(v) / 2147483648.0); }

// A server counts as answering when a client can be opened on it; that client is closed again at
// once. Servers that do not answer are left out, so the result may be empty.
std::vector<std::string> AnsweringJackDrivers(const std::vector<std::string>& configured) {
    std::vector<std::string> out;
    for (std::string name : ListJackDrivers(configured)) {
        // The default entry names the server a JACK client would reach without a
        // name; listed under its real name, a start reaches the same server.
        const char* env = std::getenv("JACK_DEFAULT_SERVER");
        if (configured.empty() && env && *env) name = std::string(env).substr(0, kHostMaxDriverNameChars);
        jack_client_t* c = OpenClient(name, "zenu-list");
        if (!c) continue;
        jack_client_close(c);
        out.push_back(name);
    }
    return out;
}

// Gives names without asking any server. An empty configuration becomes the one entry "default";
// otherwise names are cut to the length limit and those beyond kHostMaxDrivers are dropped.
std::vector<std::string> ListJackDrivers(const std::vector<std::string>& configured) {
    std::vector<std::string> out;
    if (configured.empty()) return {"default"};
    for (const std::string& n : configured) {
        if (static_cast<int>(out.size()) == kHostMaxDrivers) break;
        out.push_back(n.substr(0, kHostMaxDriverNameChars));
    }
    return out;
}

// True means there is nothing to use: no server, or one without physical ports. In both cases the
// lists in out are empty. HostState is not touched, so a running client is left as it is.
bool JackProbeDriver(const std::string& name, HostProbe* out) {
    *out = HostProbe();
    jack_client_t* c = OpenClient(name, "zenu-probe");
    if (!c) return true;
    for (const std::string& p : PhysicalPorts(c, JackPortIsOutput)) out->inputNames.push_back(ShortName(p));
    for (const std::string& p : PhysicalPorts(c, JackPortIsInput)) out->outputNames.push_back(ShortName(p));
    out->inputs = static_cast<int>(out->inputNames.size());
    out->outputs = static_cast<int>(out->outputNames.size());
    jack_client_close(c);
    return out->inputs == 0 && out->outputs == 0;
}

// On failure r.error is set and the client is closed again, so no JackStop is needed after it. The
// callbacks may already run before this returns.
HostStartResult JackStart(const std::string& driverName, const std::vector<LayerChannel>& input,
                          const std::vector<LayerChannel>& output, int sampleRate, BlockCallback* callback) {
    HostState& s = State();
    HostStartResult r;
    if (s.client) Close(s);
    // The handed blocks carry every list channel, as the hand-over counts them; only
    // the first ones get ports, the rest stay silent.
    s.outputListCount = static_cast<int>(output.size());
    s.inputListCount = static_cast<int>(input.size());
    // Reset while no client is open, so no callback can see or change half-reset values.
    s.blockFrames = 256;
    s.failed = false;
    s.serverGone = false;
    s.failure[0] = 0;
    s.frameCounter = 0;
    s.firstStampUs = -1;
    s.xruns = 0;
    s.lateCycles = 0;
    s.longestCycleNs = 0;
    s.client = OpenClient(driverName, "zenu");
    if (!s.client) {
        // 2 is a marker and not a sample rate; it is used for a missing server and for one without
        // ports.
        r.rate = 2;
        r.error = "JACK server \"" + driverName + "\" is not running";
        return r;
    }
    const std::vector<std::string> capture = PhysicalPorts(s.client, JackPortIsOutput);
    const std::vector<std::string> playback = PhysicalPorts(s.client, JackPortIsInput);
    // Both directions are required, even when one of the channel lists is empty.
    if (capture.empty() || playback.empty()) {
        Close(s);
        r.rate = 2;
        r.error = "JACK server has no physical inputs or outputs";
        return r;
    }
    s.inputMap = MapChannels(input, capture);
    s.outputMap = MapChannels(output, playback);
    // JACK's rate is the server's: asking for another one cannot succeed, so
    // there is nothing to retry. The rate returned is the one the server runs.
    (void)sampleRate;
    s.sampleRate = static_cast<int>(jack_get_sample_rate(s.client));
    s.blockFrames = static_cast<int>(jack_get_buffer_size(s.client));
    // Checked before activation, so the first cycle already fits the block; OnBufferSize repeats
    // the check when the server changes its period.
    if (s.sampleRate <= 0 || !PeriodFits(s, s.blockFrames.load())) {
        r.error = PeriodText(s, s.blockFrames.load());
        Close(s);
        return r;
    }
    // The smallest limit wins: 4 list entries on a card with 10 capture ports, with the
    // per-direction limit no lower, register 4 ports.
    s.inputBuffers =
        std::min({static_cast<int>(capture.size()), s.inputListCount, kHostMaxBuffersPerDirection});
    s.outputBuffers =
        std::min({static_cast<int>(playback.size()), s.outputListCount, kHostMaxBuffersPerDirection});
    for (int k = 0; k < s.inputBuffers; ++k)
        s.inPorts[k] = jack_port_register(s.client, ("in_" + std::to_string(k + 1)).c_str(),
                                          JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    for (int k = 0; k < s.outputBuffers; ++k)
        s.outPorts[k] = jack_port_register(s.client, ("out_" + std::to_string(k + 1)).c_str(),
                                           JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    for (int k = 0; k < s.inputBuffers; ++k)
        if (!s.inPorts[k]) r.error = "Unable to register JACK port";
    for (int k = 0; k < s.outputBuffers; ++k)
        if (!s.outPorts[k]) r.error = "Unable to register JACK port";
    // Set before jack_activate, since Process may run on JACK's thread before that call has
    // returned.
    s.callback = callback;
    if (r.error.empty()) jack_on_info_shutdown(s.client, OnShutdown, nullptr);
    // JACK takes these callbacks only while the client is inactive, so activation comes last in
    // the chain and is skipped when a step before it fails.
    if (r.error.empty() &&
        (jack_set_process_callback(s.client, Process, nullptr) != 0 ||
         jack_set_xrun_callback(s.client, OnXrun, nullptr) != 0 ||
         jack_set_buffer_size_callback(s.client, OnBufferSize, nullptr) != 0 || jack_activate(s.client) != 0))
        r.error = "Unable to activate the JACK client";
    if (!r.error.empty()) {
        Close(s);
        return r;
    }
    // Connecting needs an active client, so it follows activation; the first cycles may therefore
    // carry silence. The result of jack_connect is not looked at: a refused connection leaves a
    // silent port and the start still succeeds.
    for (int k = 0; k < s.inputBuffers; ++k) {
        const int idx = s.inputMap[k];
        if (idx >= 0 && idx < static_cast<int>(capture.size()))
            jack_connect(s.client, capture[idx].c_str(), jack_port_name(s.inPorts[k]));
    }
    for (int k = 0; k < s.outputBuffers; ++k) {
        const int idx = s.outputMap[k];
        if (idx >= 0 && idx < static_cast<int>(playback.size()))
            jack_connect(s.client, jack_port_name(s.outPorts[k]), playback[idx].c_str());
    }
    // Marks a completed start. JackStop and JackCloseDriver do nothing without it, which makes a
    // second stop harmless.
    s.buffersCreated = true;
    r.rate = s.sampleRate;
    return r;
}

void JackStop() {
    HostState& s = State();
    if (!s.buffersCreated) return;
    // A server that went away takes no deactivation; its client is only closed.
    if (!s.serverGone.load()) jack_deactivate(s.client);   // returns after the last process callback
    Close(s);
}

// Unlike JackStop this makes no separate deactivation and leaves ending the callbacks to
// jack_client_close.
void JackCloseDriver() {
    HostState& s = State();
    if (!s.buffersCreated) return;
    Close(s);
}

// Tries the programs in order and goes on to the next when one is absent or does not start. An
// empty string means that one was started; the argument is not used.
std::string OpenJackControlPanel(const std::string&) {
    for (const char* program : {"qjackctl", "cadence", "carla"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return std::string();
    }
    return "No JACK control program is installed (for example qjackctl).";
}

// The flag is read before the text because Fail writes the text first. Empty means no failure
// since the last start or close.
std::string JackRuntimeError() {
    const HostState& s = State();
    return s.failed.load() ? std::string(s.failure) : std::string();
}

// The values are read one after another and are no single snapshot of a running client. The maps
// are plain vectors that JackStart replaces, so this must not run at the same time as a start.
// After a close, buffersCreated is false and the name empty, while counts and statistics still
// describe the last run.
HostStatus JackHostStatus() {
    const HostState& s = State();
    HostStatus st;
    st.buffersCreated = s.buffersCreated;
    st.blockFrames = s.blockFrames.load();
    st.inputBuffers = s.inputBuffers;
    st.outputBuffers = s.outputBuffers;
    st.inputListCount = s.inputListCount;
    st.outputListCount = s.outputListCount;
    st.inputMap = s.inputMap;
    st.outputMap = s.outputMap;
    st.clientName = s.client ? jack_get_client_name(s.client) : "";
    st.xruns = s.xruns.load();
    st.lateCycles = s.lateCycles.load();
    st.longestCycleNs = s.longestCycleNs.load();
    st.frameCounter = s.frameCounter.load();
    st.firstStampUs = s.firstStampUs.load();
    return st;
}

}   // namespace zenu_devices
