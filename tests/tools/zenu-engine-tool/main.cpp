// One engine on plain RTP, or in a SIP call: sends a WAV file or a tone, receives
// on a local port, writes what it receives to a WAV file and prints its
// statistics as JSON. The media socket, its receive worker and the send path are
// the binding's (CLiveLib); SIP control goes through the flat engine interface.
//
// Threads: main runs the Qt event loop and every engine control call; the binding's
// worker hands datagrams to the engine; an audio thread paces capture and playback
// in real time; the engine's sender thread sends through the binding.
#include <getopt.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/catalogue.h"
#include "mixer/engine.h"
#include "livelib.h"
#include "sip/nacip_session.h"
#include "util/clock.h"
#include "rtp/receiver.h"
#include "engine_setup.h"
#include "rtp_harness.h"
#include "tone.h"

// Qt last: its "slots" keyword would clash with the engine's records above.
#include <QCoreApplication>
#include <QTimer>

#include "clivelib.h"

namespace {

// Parses the command line into an endpoint description and a SIP mode, checks both, and then runs
// one session inside the Qt event loop. The session binds the media socket, starts and configures
// the engine, publishes it to the other threads and only then starts the audio pump. In SIP mode
// it also registers, places or answers a call, and points the socket at the address the call
// negotiated before media may leave. Audio flows from the source through the pump into the engine,
// and decoded audio collects in the pump until the end. Results are read while engine and call
// still exist, then everything is torn down in order and printed as one JSON object.
const char kUsage[] =
    "usage: zenu-engine-tool [options]\n"
    "  --remote HOST:PORT   send RTP there (default: send nothing)\n"
    "  --local PORT         receive RTP on this UDP port (default: any free port)\n"
    "  --bind ADDRESS       local IPv4 address to bind (default 127.0.0.1)\n"
    "  --codec NAME|ID      codec by catalogue name (L16, L24, Opus Audio, MP2, AAC-LC, G711-A, ...)\n"
    "                       or CodecId (default L16)\n"
    "  --rate HZ            network sample rate (default 48000)\n"
    "  --channels N         stream channels (default 2)\n"
    "  --bitrate BPS        coded bit rate (default 128000)\n"
    "  --ptime MS           packet time for Opus (default: the codec's own)\n"
    "  --frames N           frames per packet (default 0)\n"
    "  --jitter MS          receive buffer in ms (default 40); --max-dynamic MS adds room (default 0)\n"
    "  --input FILE.wav     send this file (once; its rate becomes the device rate)\n"
    "  --tone HZ            send a sine tone instead (default 1000 when no input)\n"
    "  --level DBFS         tone level (default -12)\n"
    "  --output FILE.wav    write what was received (24-bit)\n"
    "  --no-monitor         leave the local capture out of the output (received audio only)\n"
    "  --duration S         run this long, then print the statistics (default 5)\n"
    "  --help               this text\n"
    "SIP mode (the station's codec settings above are offered or answered):\n"
    "  --sip-call TEXT      call: a host[:port] to call directly, or a user or user@host\n"
    "                       when registered\n"
    "  --sip-answer         wait for a call and answer it\n"
    "  --sip-user U@H[:P]   register this account first (the registrar is H:P)\n"
    "  --sip-password PW    its password\n"
    "  --sip-port PORT      local SIP port (default: any free port)\n"
    "  --sip-wait S         how long to wait for registration, answer or a call (default 20)\n";

// SIP mode is on when the tool is to answer or has someone to call. An account, password or port
// alone leaves it off, and the tool then runs on plain RTP.
struct SipMode {
    std::string call, user, password;
    bool answer = false;
    int port = 0;
    double wait = 20;
    bool on() const { return answer || !call.empty(); }
};

// JSON objects joined by commas, without the enclosing brackets, which the final report adds. Only
// PollOnce writes it, on the main thread, so it needs no lock.
std::string g_events;   // the words polled, for the report

// Takes one event at most from the engine. Type and status are packed in the returned word. Both
// are added to g_events, for example {"type":7,"status":200}, while the text goes to stderr only.
// kNoEvent leaves no trace.
LivelibEvent PollOnce(LivelibEngine** handle) {
    char party[kEventTextSize], text[kEventTextSize], user[kEventTextSize];
    const LivelibEvent w = LivelibPollEvent(handle, party, text, user);
    if (w != kNoEvent) {
        if (!g_events.empty()) g_events += ",";
        char item[128];
        std::snprintf(item, sizeof item, "{\"type\":%d,\"status\":%d}", LivelibEventType(w),
                      LivelibEventStatus(w));
        g_events += item;
        std::fprintf(stderr, "sip event %d status %d: %s\n", LivelibEventType(w), LivelibEventStatus(w),
                     text);
    }
    return w;
}

// Polls until an event of one of the wanted types arrives; its word, or kNoEvent.
LivelibEvent PollFor(LivelibEngine** handle, std::initializer_list<int> wanted, double seconds) {
    // The deadline is on the monotonic clock, so a change of the system time cannot stretch or cut
    // the wait. With zero or negative seconds the loop does not run and no event is taken.
    const int64_t until = MonotonicMs() + static_cast<int64_t>(seconds * 1000);
    while (MonotonicMs() < until) {
        // An event of another type is consumed here and dropped after being recorded, so a later
        // PollFor cannot find it. Callers must list every type that should end their wait.
        const LivelibEvent w = PollOnce(handle);
        if (w != kNoEvent)
            for (int t : wanted)
                if (LivelibEventType(w) == t) return w;
        // The whole session runs inside one callback of the event loop, so Qt events are handled
        // only when a wait like this one pumps them.
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return kNoEvent;
}

// A text that is a number to its last character is returned as it is, so "23" gives 23, even when
// no such codec exists; the caller checks the range. "L16" stops the number parser at its first
// letter and is looked up by name or display name, ignoring case. No match gives -1.
int CodecFromText(const char* text) {
    char* end = nullptr;
    const long id = std::strtol(text, &end, 10);
    if (end && *end == '\0') return static_cast<int>(id);
    for (int c = 0; c < kCodecCount; ++c) {
        const CodecInfo* info = LivelibGetCodecInfo(c);
        if (info && (strcasecmp(info->name, text) == 0 || strcasecmp(info->displayName, text) == 0)) return c;
    }
    return -1;
}

// Never returns null, so the result can go straight into a %s of the report.
const char* CodecName(int codec) {
    const CodecInfo* info = LivelibGetCodecInfo(codec);
    return info ? info->name : "none";
}

// What crossed the binding's socket, for the report. The send count is kept only while
// the binding lets media out (a call is up), as its send path does.
std::atomic<long long> g_sent{0};
// Raised on the receiving side and read by the main thread for the report, hence atomic. It counts
// datagrams handed to the engine, whatever the engine then makes of them.
std::atomic<long long> g_received{0};

// Installed as the engine's send callback in place of the binding's own, to which it passes every
// datagram unchanged. The conditions decide only what is counted: without a binding, outside state
// 10 or with empty data the datagram is still passed on.
void CountedSend(const uint8_t* data, int length) {
    CLiveLib* lib = liveLib;
    if (lib && lib->callState.load() == 10 && data && length > 0) g_sent.fetch_add(1);
    SendDatagramCallback(data, length);
}

// Takes the place of the binding's receive entry in its function table, so that each datagram is
// counted before the engine sees it.
int CountedReceive(LivelibHandle handle, const uint8_t* data, int length) {
    g_received.fetch_add(1);
    return LivelibReceiveDatagram(handle, data, length);
}

// The device side: feeds capture blocks from the source and collects playback, paced
// in real time, through the binding's hand-over marks.
class AudioPump {
public:
    // Destroying a std::thread that is still joinable ends the program, so the pump joins its
    // thread here if Stop was not called before. A second Stop does no harm.
    ~AudioPump() { Stop(); }
    // All fields are set before the thread is created, which is why Run may read them without a
    // lock. The binding must outlive the thread, since only its pointer is kept.
    void Start(CLiveLib* lib, zt::AudioSource source, int rate, int inputChannels, int outputChannels) {
        lib_ = lib;
        source_ = std::move(source);
        rate_ = rate;
        inputChannels_ = inputChannels;
        outputChannels_ = outputChannels;
        block_ = rate / 200;   // 5 ms
        running_ = true;
        thread_ = std::thread(&AudioPump::Run, this);
    }
    // Returns after the block in progress is finished. From then on the audio thread no longer
    // touches the engine, so teardown may go on. What was recorded stays available.
    void Stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    // Returns a copy, because the audio thread may still be appending while the caller works with
    // the result.
    std::vector<int32_t> Received() {
        std::lock_guard<std::mutex> lock(receivedLock_);
        return received_;
    }
    // The codec adapters are process-wide: frames are fed only while there is a destination.
    std::atomic<bool> sending{false};

private:
    void Run() {
        std::vector<int32_t> in(static_cast<size_t>(block_) * inputChannels_);
        std::vector<int32_t> out(static_cast<size_t>(block_) * outputChannels_);
        // The period comes from the block actually used, not from a nominal 5 ms. At 44100 Hz the
        // block is 44100 / 200 = 220 frames, which last 4988662 ns; pacing them at 5 ms would run
        // slow.
        const auto period = std::chrono::nanoseconds(static_cast<int64_t>(block_) * 1000000000LL / rate_);
        auto next = std::chrono::steady_clock::now();
        int64_t position = 0;
        while (running_) {
            // Both blocks start as silence. A source that has run out writes nothing, and a
            // refused hand-over leaves the output untouched; without the clearing the previous
            // block would be repeated.
            std::fill(in.begin(), in.end(), 0);
            std::fill(out.begin(), out.end(), 0);
            // Read once per block, so that the decision to fill the block and the send flag given
            // to the engine agree even if main changes it meanwhile.
            const bool send = sending.load();
            if (send && source_) source_(in.data(), block_, inputChannels_, position);
            // The engine is used only between the two marks, and its pointer is loaded inside
            // them. When entry is refused the engine is skipped for this block, and LeaveHandover
            // must not be called. The silence is still recorded, so the recording keeps its
            // timing.
            if (lib_->EnterHandover()) {
                LivelibEngine* e = lib_->engine.load();
                LivelibAudioInput(&e, in.data(), block_, send);
                LivelibAudioOutput(&e, out.data(), block_);
                lib_->LeaveHandover();
            }
            {
                std::lock_guard<std::mutex> lock(receivedLock_);
                received_.insert(received_.end(), out.begin(), out.end());
            }
            // Counts frames of pump time, not frames sent: it also advances while sending is off.
            position += block_;
            // The wake-up time is advanced from the last planned one, not from now. A late block
            // is therefore followed by shorter sleeps and the lateness does not add up over the
            // run.
            next += period;
            std::this_thread::sleep_until(next);
        }
    }

    CLiveLib* lib_ = nullptr;
    zt::AudioSource source_;
    int rate_ = 48000, inputChannels_ = 2, outputChannels_ = 2, block_ = 240;
    std::atomic<bool> running_{false};
    std::thread thread_;
    // Guards received_, which holds interleaved samples and grows for the whole run.
    std::mutex receivedLock_;
    std::vector<int32_t> received_;
};

// The first IPv4 destination of a "host:port" text through the binding's resolver (the
// tool's socket is IPv4); false when there is none.
bool ResolveIPv4(CLiveLib* lib, const QString& text, QHostAddress* address, int* port) {
    const QList<MediaDestination*> found = lib->ResolveDestinations(text);
    bool ok = false;
    for (const MediaDestination* d : found) {
        // IPv6 results and entries without a port are passed over; the first usable entry wins.
        // The outputs are written only on success, so a caller's defaults survive a failure.
        if (d->address.protocol() != QAbstractSocket::IPv4Protocol || d->port <= 0) continue;
        *address = d->address;
        *port = d->port;
        ok = true;
        break;
    }
    // The list holds owned pointers, so the search leaves its loop with break rather than return,
    // to reach this line on both paths.
    qDeleteAll(found);
    return ok;
}

// Waits the given time with the event loop running.
void WaitWithEvents(double seconds) {
    const int64_t until = MonotonicMs() + static_cast<int64_t>(seconds * 1000);
    while (MonotonicMs() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}   // namespace

// Returns 2 for bad arguments, 1 when a file, the setup or the SIP call fails, and 0 otherwise.
// Diagnostics go to stderr, so stdout carries only the JSON report or the help text.
int main(int argc, char** argv) {
    // The station's codec settings and the device side, as the loopback endpoints
    // take them; a real device's latency and jitter buffer by default.
    zt::EndpointOptions o;
    o.jitter = 40;
    o.outputLatencyMs = 20;
    std::string remote, input, output, bind = "127.0.0.1";
    bool monitor = true;
    int local = 0, maxDynamic = 0;
    double tone = 0, level = -12, duration = 5;
    // Only long options exist: the short option string given to getopt_long is empty, and the
    // letters here merely select the case in the switch.
    static const option kOptions[] = {{"remote", required_argument, nullptr, 'r'},
                                      {"local", required_argument, nullptr, 'l'},
                                      {"bind", required_argument, nullptr, 'B'},
                                      {"codec", required_argument, nullptr, 'c'},
                                      {"rate", required_argument, nullptr, 's'},
                                      {"channels", required_argument, nullptr, 'n'},
                                      {"bitrate", required_argument, nullptr, 'b'},
                                      {"ptime", required_argument, nullptr, 'p'},
                                      {"frames", required_argument, nullptr, 'f'},
                                      {"jitter", required_argument, nullptr, 'j'},
                                      {"max-dynamic", required_argument, nullptr, 'm'},
                                      {"input", required_argument, nullptr, 'i'},
                                      {"tone", required_argument, nullptr, 't'},
                                      {"level", required_argument, nullptr, 'v'},
                                      {"output", required_argument, nullptr, 'o'},
                                      {"no-monitor", no_argument, nullptr, 'M'},
                                      {"duration", required_argument, nullptr, 'd'},
                                      {"sip-call", required_argument, nullptr, 'C'},
                                      {"sip-answer", no_argument, nullptr, 'A'},
                                      {"sip-user", required_argument, nullptr, 'U'},
                                      {"sip-password", required_argument, nullptr, 'P'},
                                      {"sip-port", required_argument, nullptr, 'S'},
                                      {"sip-wait", required_argument, nullptr, 'W'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {nullptr, 0, nullptr, 0}};
    SipMode sip;
    int c;
    while ((c = getopt_long(argc, argv, "", kOptions, nullptr)) != -1) {
        switch (c) {
        case 'r': remote = optarg; break;
        case 'l': local = std::atoi(optarg); break;
        case 'B': bind = optarg; break;
        case 'c':
            o.codec = CodecFromText(optarg);
            // Rejects unknown names, negative numbers and ids that the catalogue does not offer.
            if (o.codec < 0 || !CodecOffered(o.codec)) {
                std::fprintf(stderr, "unknown codec: %s\n", optarg);
                return 2;
            }
            break;
        case 's': o.sampleRate = std::atoi(optarg); break;
        case 'n': o.channels = std::atoi(optarg); break;
        case 'b': o.bitrate = std::atoi(optarg); break;
        case 'p': o.ptime = std::atoi(optarg); break;
        case 'f': o.framesPerPacket = std::atoi(optarg); break;
        case 'j': o.jitter = std::atoi(optarg); break;
        case 'm': maxDynamic = std::atoi(optarg); break;
        case 'i': input = optarg; break;
        case 't': tone = std::atof(optarg); break;
        case 'v': level = std::atof(optarg); break;
        case 'o': output = optarg; break;
        case 'M': monitor = false; break;
        case 'd': duration = std::atof(optarg); break;
        case 'C':
            // A SIP URI names the same as the station's server text without the scheme.
            sip.call = strncasecmp(optarg, "sip:", 4) == 0 ? optarg + 4 : optarg;
            break;
        case 'A': sip.answer = true; break;
        case 'U': sip.user = optarg; break;
        case 'P': sip.password = optarg; break;
        case 'S': sip.port = std::atoi(optarg); break;
        case 'W': sip.wait = std::atof(optarg); break;
        case 'h': std::fputs(kUsage, stdout); return 0;
        default: std::fputs(kUsage, stderr); return 2;
        }
    }
    // A number that atoi cannot read becomes 0, which this check refuses for channels and rate.
    // Both jitter values must fit 16 bits, because they are packed into one integer next.
    if (o.channels < 1 || o.channels > 8 || o.sampleRate < 8000 || duration <= 0 || o.jitter < 0 ||
        o.jitter > 0xFFFF || maxDynamic < 0 || maxDynamic > 0xFFFF) {
        std::fputs("bad channels, rate, jitter or duration\n", stderr);
        return 2;
    }
    // The fixed buffer sits in the low 16 bits, the additional room in the high ones: 40 ms with
    // 20 ms of room gives 20 * 65536 + 40 = 1310760.
    o.jitter |= maxDynamic << 16;

    std::string host;
    int remotePort = 0;
    if (!remote.empty()) {
        // Splits at the last colon. The port must be from 1 to 65535, and text after the colon
        // that is no number counts as 0 and is refused.
        const size_t colon = remote.rfind(':');
        if (colon == std::string::npos || (remotePort = std::atoi(remote.c_str() + colon + 1)) <= 0 ||
            remotePort > 65535) {
            std::fprintf(stderr, "bad --remote %s (HOST:PORT)\n", remote.c_str());
            return 2;
        }
        host = remote.substr(0, colon);
    }

    // The source: a file (played once), or a tone.
    zt::AudioData file;
    if (!input.empty()) {
        if (!zt::ReadAudioFile(input, &file) || file.frames == 0) {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            return 1;
        }
        // The device side takes the file's rate and channels, so the source can copy frames one to
        // one. The recording later gets this rate too, since input and output share one device
        // rate.
        o.deviceRate = file.rate;
        o.inputChannels = file.channels;
    } else if (tone <= 0) {
        // Reached only without an input file; with one, the tone option has no effect.
        tone = 1000;
    }
    zt::AudioSource source;
    if (!input.empty()) {
        // Runs on the audio thread and refers to the file by reference. That holds because the
        // file lives in main, which outlasts the session and its pump.
        source = [&file](int32_t* block, int frames, int channels, int64_t position) {
            for (int i = 0; i < frames; ++i) {
                const size_t at = static_cast<size_t>(position + i);
                // Past the end the rest of the block is left as the pump cleared it, so the file
                // is followed by silence and is not looped.
                if (at >= file.frames) return;
                for (int k = 0; k < channels; ++k) {
                    // A channel the file does not have gets a copy of its first one.
                    const double v = file.samples[at * file.channels + (k < file.channels ? k : 0)];
                    // Limits the sample before scaling to 32 bits, so an overdriven file is
                    // clipped instead of wrapping round. For example 0.5 becomes 1073741824, and
                    // 1.0 or more becomes 2147483432.
                    block[i * channels + k] = static_cast<int32_t>(
                        std::lround(std::max(-1.0, std::min(v, 0.9999999)) * 2147483647.0));
                }
            }
        };
    } else {
        // The same fallback as for the session's device rate below. The two must agree, or the
        // tone would come out at another pitch.
        const int rate = o.deviceRate > 0 ? o.deviceRate : o.sampleRate;
        const zt::BlockTone sine{rate, level, tone, 0.0, 16};
        source = [sine](int32_t* block, int frames, int channels, int64_t position) {
            zt::FillTone(sine, block, frames, channels, position);
        };
    }

    // With SIP mode on, at least one of answer and call is given, so the two sides of the
    // comparison are equal only when both are: true == true is refused, while answering without a
    // call gives true == false and passes.
    if (sip.on() &&
        (sip.answer == !sip.call.empty() || !remote.empty() || sip.port < 0 || sip.port > 65535)) {
        std::fputs("SIP mode: either --sip-call or --sip-answer, no --remote, and a valid --sip-port\n",
                   stderr);
        return 2;
    }
    if (sip.on()) {
        o.protocol = ProtoNacip;
        // These are pointers into the strings of sip, not copies made here, so sip must stay
        // unchanged and alive until the session ends. When answering there is nobody to call, and
        // the loopback address fills the field.
        o.server = sip.call.empty() ? "127.0.0.1" : sip.call.c_str();
        o.sipUser = sip.user.empty() ? nullptr : sip.user.c_str();
        o.sipPassword = sip.password.c_str();
    }

    auto Run = [&]() -> int {
        CLiveLib lib;
        // CountedSend finds the binding through this pointer, so it is set before the engine
        // exists and can send.
        liveLib = &lib;
        lib.setWorkerPendingThread(false);   // started once the engine is there
        lib.api.receiveDatagram = &CountedReceive;

        const QHostAddress bindAddress(QString::fromStdString(bind));
        if (bindAddress.protocol() != QAbstractSocket::IPv4Protocol) {
            std::fprintf(stderr, "cannot start: bad --bind %s (an IPv4 address)\n", bind.c_str());
            return 1;
        }
        // Without a remote host the bind address stands in, and destination port 0 below marks
        // that there is nowhere to send.
        QHostAddress remoteAddress = bindAddress;
        if (!host.empty() &&
            !ResolveIPv4(&lib, QStringLiteral("%1:%2").arg(QString::fromStdString(host)).arg(remotePort),
                         &remoteAddress, &remotePort)) {
            std::fprintf(stderr, "cannot start: cannot resolve %s\n", host.c_str());
            return 1;
        }

        // The binding's media socket; a port it could not take is an error here, not a
        // fall-back to another port.
        lib.bindAddressIPv4 = bindAddress;
        lib.rtpPorts = {local};
        lib.peerAddress = remoteAddress;
        lib.destinationPorts = {host.empty() ? 0 : remotePort};
        lib.RebuildSockets(true, -1);
        if (lib.sockets.isEmpty() || !lib.sockets[0]->socket ||
            lib.sockets[0]->socket->state() != QAbstractSocket::BoundState ||
            (local > 0 && lib.sockets[0]->socket->localPort() != local)) {
            std::fprintf(stderr, "cannot start: cannot bind UDP port %d\n", local);
            return 1;
        }
        // With local port 0 the system chooses the port, so the real one is read back from the
        // socket. SIP announces this number and stderr reports it.
        const int mediaPort = lib.sockets[0]->socket->localPort();

        const int deviceRate = o.deviceRate > 0 ? o.deviceRate : (o.sampleRate > 0 ? o.sampleRate : 48000);
        const int inputChannels = o.inputChannels > 0 ? o.inputChannels : o.channels;
        const int outChannels = o.channels;
        StationProfile& station = lib.profile;
        zt::FillStation(zt::StreamFormat{o.protocol, o.codec, o.channels, o.sampleRate, o.bitrate, o.jitter,
                                         o.ptime, o.framesPerPacket},
                        &station);
        LivelibConfig& config = lib.settings;
        // The media port announced is the binding's socket.
        if (IsSipProtocol(o.protocol))
            zt::SetSipAccount(o.server, o.sipUser, o.sipPassword, mediaPort, &station, &config);
        // The configuration only points to the station profile. Both are members of the binding
        // and so live equally long.
        config.station = &station;
        config.inputRate = deviceRate;
        config.outputRate = deviceRate;
        config.inputChannels = inputChannels;
        config.outputChannels = outChannels;
        config.outputLatencyMs = o.outputLatencyMs;
        config.sendCallback = &CountedSend;
        if (!lib.api.start(&lib.engineSlot) || !lib.engineSlot) {
            std::fprintf(stderr, "cannot start: engine did not start\n");
            return 1;
        }
        if (lib.api.configure(&lib.engineSlot, &config) != 0) {
            std::fprintf(stderr, "cannot start: engine configuration failed\n");
            return 1;
        }
        // Unity gains, as the binding sets them after a configuration.
        lib.api.setSendGain(&lib.engineSlot, 0.0, 0.0);
        lib.api.setHeadphoneGain(&lib.engineSlot, 0.0, 0.0);
        if (!monitor) lib.api.setMonitorGain(&lib.engineSlot, -99.0);
        // Has to come before LivelibRegister, after which the listening port is reported.
        if (sip.on()) NacipSetListenPort(lib.engineSlot->sip, sip.port);
        // The audio thread loads the engine from this atomic. It is stored only after
        // configuration and gains are done, so that thread cannot meet a half-prepared engine.
        lib.engine.store(lib.engineSlot);
        lib.live.store(true);
        // Plain RTP connects at once and opens the send path if there is a destination. In SIP
        // mode both wait until the call has an address.
        if (!sip.on()) {
            LivelibConnectOn(&lib.engineSlot);
            if (!host.empty()) lib.callState.store(10);
        }
        lib.setWorkerPendingThread(true);
        // XDPC with several frames per packet sends every 2 ms; the worker keeps up.
        if (config.codec == CodecXdpc && config.framesPerPacket > 1) lib.worker->start(2);

        AudioPump pump;
        // In SIP mode there is no host yet, so this is false until the call is up. Without a
        // destination on plain RTP it stays false and the tool only receives.
        pump.sending.store(!host.empty());
        pump.Start(&lib, source, deviceRate, inputChannels, outChannels);
        std::fprintf(stderr, "receiving on %s:%d\n", bind.c_str(), mediaPort);
        LivelibEngine** engine = &lib.engineSlot;
        bool inCall = false;
        int sipFailure = 0;
        int64_t setupMs = -1;
        if (sip.on()) {
            const int64_t begin = MonotonicMs();
            if (!sip.user.empty()) {
                if (LivelibRegister(engine) != 0) sipFailure = 1;
                // A challenge (401, 407) is answered by the agent: only another failure ends the wait.
                const int64_t until = MonotonicMs() + static_cast<int64_t>(sip.wait * 1000);
                LivelibEvent w = kNoEvent;
                while (!sipFailure && MonotonicMs() < until) {
                    // Each round waits only for what is left of the total, so challenges cannot
                    // extend the limit. Type 0 ends the wait with success, type 1 with failure
                    // unless its status is a challenge.
                    w = PollFor(engine, {0, 1}, static_cast<double>(until - MonotonicMs()) / 1000.0);
                    if (w == kNoEvent || LivelibEventType(w) == 0) break;
                    const int status = LivelibEventStatus(w);
                    if (status != 401 && status != 407) break;
                }
                // The word starts as kNoEvent, so a refused start and a timeout end here as
                // failures too.
                if (w == kNoEvent || LivelibEventType(w) != 0) sipFailure = 1;
            } else if (LivelibRegister(engine) != 0) {
                // Without an account no event is awaited: the return value alone decides.
                sipFailure = 1;
            }
            // The answer test waits for this line before it lets the caller dial, so its wording
            // matters. It is also where a port chosen by the system becomes known.
            if (!sipFailure)
                std::fprintf(stderr, "sip listening on port %d\n", NacipListenPort((*engine)->sip));
            if (!sipFailure && !sip.call.empty()) {
                const int64_t dial = MonotonicMs();
                if (LivelibConnectOn(engine) != 0) sipFailure = 1;
                const int64_t until = MonotonicMs() + static_cast<int64_t>(sip.wait * 1000);
                LivelibEvent w = kNoEvent;
                while (!sipFailure && MonotonicMs() < until) {
                    // Type 7 means success. Type 9 with a challenge status keeps waiting, and any
                    // other result ends the attempt as a failure.
                    w = PollFor(engine, {7, 9, 10, 11}, static_cast<double>(until - MonotonicMs()) / 1000.0);
                    if (w == kNoEvent || LivelibEventType(w) != 9) break;
                    const int status = LivelibEventStatus(w);
                    if (status != 401 && status != 407) break;   // the agent retries with credentials
                }
                if (w == kNoEvent || LivelibEventType(w) != 7) sipFailure = 1;
                else setupMs = MonotonicMs() - dial;
            } else if (!sipFailure) {
                // Answering takes three steps: wait for the incoming call, take it, then wait up
                // to 5 seconds for event 12. Missing any of them fails the session. The set-up
                // time stays -1 here, as it is measured only for outgoing calls.
                const LivelibEvent w = PollFor(engine, {2}, sip.wait);
                // The offer has set the send format: rebuild the sender on it before answering,
                // as the binding's microphone-on does, or the old codec would go out under the
                // negotiated payload type.
                if (w != kNoEvent) LivelibRestartSender(engine);
                if (w == kNoEvent || LivelibTakeCall(engine) != 0) sipFailure = 1;
                else if (PollFor(engine, {12}, 5) == kNoEvent) sipFailure = 1;
            }
            // The far end's media address is read from the same settings record the engine was
            // configured with. A call without a usable IPv4 address and port counts as failed even
            // if the signalling succeeded.
            const LivelibConfig& cc = lib.settings;
            QHostAddress callAddress;
            int callPort = 0;
            if (!sipFailure &&
                (cc.remotePorts[0] <= 0 ||
                 !ResolveIPv4(&lib,
                              QStringLiteral("%1:%2")
                                  .arg(QString::fromLatin1(cc.remoteAddress ? cc.remoteAddress : "127.0.0.1"))
                                  .arg(cc.remotePorts[0]),
                              &callAddress, &callPort)))
                sipFailure = 1;
            if (!sipFailure) {
                // The call's media destination on the binding's socket.
                {
                    // The destination is changed in place under the lock of the socket list, so
                    // address and port change together for whoever holds that lock.
                    std::lock_guard<std::recursive_mutex> list(lib.socketListLock);
                    MediaDestination* d = lib.sockets[0]->destinations[0];
                    d->address = callAddress;
                    d->port = callPort;
                }
                lib.peerAddress = callAddress;
                lib.destinationPorts = {callPort};
                // Opened only after the destination is set, and the source after that; the other
                // way round, first packets could go to the old destination.
                lib.callState.store(10);
                pump.sending.store(true);
            }
            inCall = !sipFailure;
            if (sipFailure)
                std::fprintf(stderr, "SIP call failed after %lld ms\n",
                             static_cast<long long>(MonotonicMs() - begin));
            else std::fprintf(stderr, "sip call up, sending to %s:%d\n", cc.remoteAddress, cc.remotePorts[0]);
        }
        // A failed call skips both waits and goes straight to the report. After a hang-up by the
        // far end inCall is false, so no second hang-up is sent below, and the session still
        // counts as a success.
        if (sip.on() && inCall) {
            // Until the time is up or the far end hangs up.
            if (PollFor(engine, {21, 22}, duration) != kNoEvent) inCall = false;
        } else if (!sip.on()) {
            WaitWithEvents(duration);
        }

        NetStatistics s{};
        PeerReport peer{};
        // Everything the report needs is read from here on while the engine still exists; receiver
        // and sender may be null and then give 0 or -1.
        LivelibGetStatistics(engine, &peer, &s);
        LivelibConfig& rc = lib.settings;
        const RtpReceiver* r = (*engine)->receiver;
        const int late = r ? r->stats.latePackets : 0;
        const int duplicates = r ? r->stats.dupTotal : 0;
        const std::vector<int32_t> got = pump.Received();
        const int outRate = deviceRate;
        // Taken before the hang-up and the stop packet, so traffic of the teardown is not counted.
        const long long sent = g_sent.load();
        const long long received = g_received.load();
        if (inCall) LivelibHangUp(engine);
        const int sendCodec = rc.codec, sendRate = rc.sampleRate, sendChannels = rc.channels,
                  sendBitrate = rc.bitrate;
        const int sendPayloadType =
            (*engine)->sender ? (*engine)->sender->settings.sendPayloadType.load() : -1;
        const int receiveCodec = rc.receiveCodec, receiveChannels = rc.receiveChannels,
                  receiveRate = rc.receiveRate, receiveBitrate = rc.receiveBitrate;
        // The order matters: the pump stops feeding the engine first, the stop packet then still
        // finds an open socket, the worker stops delivering before the engine goes, and the
        // sockets close last.
        pump.Stop();
        LivelibConnectOff(engine);   // the stop packet, while the socket is there
        lib.setWorkerPendingThread(false);
        lib.StopEngine();
        lib.CloseSockets();
        liveLib = nullptr;

        // A recording that cannot be written ends the run with 1 and without a JSON report.
        if (!output.empty() && !zt::WriteWav(output, zt::ToFloat(got), outRate, outChannels, 24)) {
            std::fprintf(stderr, "cannot write %s\n", output.c_str());
            return 1;
        }
        // Leaves the object open, so that the SIP part can be added before the closing brace.
        // Frames are samples divided by channels: 96000 stereo samples are 48000 frames.
        std::printf(
            "{\"packets_sent\":%lld,\"packets_received\":%lld,\"lost\":%d,\"late\":%d,\"duplicates\":%d,"
            "\"sequence_errors\":%d,\"latency_ms\":%d,\"buffer_ms\":%d,\"jitter_percent\":%d,"
            "\"format\":{\"codec\":%d,\"name\":\"%s\",\"channels\":%d,\"rate\":%d,\"bitrate\":%d},"
            "\"output\":{\"rate\":%d,\"channels\":%d,\"frames\":%zu}",
            sent, received, s.lostPackets, late, duplicates, s.sequenceErrors, s.latencyMs, s.bufferMs,
            s.jitterPercent, receiveCodec, receiveCodec >= 0 ? CodecName(receiveCodec) : "none",
            receiveChannels, receiveRate, receiveBitrate, outRate, outChannels,
            got.size() / static_cast<size_t>(outChannels));
        // The answer test searches this text for the send codec and for channels followed directly
        // by rate, so the order of the keys must stay.
        if (sip.on())
            std::printf(
                ",\"sip\":{\"ok\":%s,\"setup_ms\":%lld,\"send\":{\"codec\":%d,\"name\":\"%s\",\"channels\":%"
                "d,"
                "\"rate\":%d,\"bitrate\":%d,\"payload_type\":%d},\"events\":[%s]}",
                sipFailure ? "false" : "true", static_cast<long long>(setupMs), sendCodec,
                CodecName(sendCodec), sendChannels, sendRate, sendBitrate, sendPayloadType, g_events.c_str());
        std::printf("}\n");
        return sipFailure ? 1 : 0;
    };
    // Qt gets only the program name and so does not look at the tool's own options. It keeps
    // references to both variables, which must therefore outlive the application object.
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    QCoreApplication app(appArgc, appArgv);
    int exitCode = 0;
    // Puts the session off until the event loop runs, because quit has no effect before exec has
    // started.
    QTimer::singleShot(0, &app, [&]() {
        exitCode = Run();
        QCoreApplication::quit();
    });
    app.exec();
    return exitCode;
}
