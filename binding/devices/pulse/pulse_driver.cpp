/*
 * Records and plays 32-bit audio through two PulseAudio streams and passes the blocks through a
 * BlockCallback on one audio thread. getDeviceInfo() fills the endpoint lists, openDevices() picks
 * from them and opens both streams corked, and StartDriver() uncorks them and starts run().
 * Captured data goes from ReadCallback on the main loop's thread into a ring guarded by ringLock_,
 * and run() drains it into Input(), then asks Output() for playback frames. libpulse calls are
 * made under the main loop lock, which the callbacks already hold when they take ringLock_; code
 * that needs both therefore lets go of ringLock_ first. Stopping goes the other way: stopThread()
 * joins the thread before releaseClients() drops the streams.
 */
#include "pulse_driver.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace zenu_devices {
namespace {

// A request for this text skips the name search in choose(), so the endpoint flagged as default is
// taken.
const char* kSystemDefault = "System default";

// Filled by the info callbacks on the main loop's thread while Enumerate() waits. It lives on the
// caller's stack, which works because each query is waited for before the next starts.
struct Enumeration {
    pa_threaded_mainloop* loop = nullptr;
    std::string defaultSink, defaultSource;
    std::vector<PulseEndpoint> sinks, sources, monitors;
    std::vector<std::string> sinkMaps, sourceMaps;
};

// Wakes threads in pa_threaded_mainloop_wait(). They test their condition again, so a signal meant
// for another wait does no harm.
void SignalLoop(pa_threaded_mainloop* loop) { pa_threaded_mainloop_signal(loop, 0); }

// libpulse returns no operation when the stream or its context has failed (a
// removed device, a server that went away); there is then nothing to release.
bool Release(pa_operation* op) {
    // The false return is how StartDriver() and restartCapture() learn that a cork or flush was
    // not even issued. Dropping the reference does not cancel the request; its completion is
    // simply not waited for.
    if (!op) return false;
    pa_operation_unref(op);
    return true;
}

// Accepts a stream still being created as well as a ready one; null, failed and terminated streams
// give false.
bool StreamGood(pa_stream* s) { return s && PA_STREAM_IS_GOOD(pa_stream_get_state(s)); }

// Waits for an operation with the main loop locked; false if it did not complete.
bool WaitOperation(pa_threaded_mainloop* loop, pa_operation* op) {
    // A null operation means the request could not be issued, so it counts as a failure. The wait
    // below gives up the main loop lock while it sleeps, which lets the callbacks run.
    if (!op) return false;
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop);
    // An operation can also leave the running state by being cancelled, for example when the
    // connection drops, so only the done state counts as success.
    const bool done = pa_operation_get_state(op) == PA_OPERATION_DONE;
    pa_operation_unref(op);
    return done;
}

// Takes rate and channel count from the server's sample spec but sets 32 bits whatever the device
// uses, since OpenStream() asks for s32le and the server converts. A missing or empty description
// falls back to the name, and null strings become empty.
PulseEndpoint EndpointFrom(const char* name, const char* description, const pa_sample_spec& ss) {
    PulseEndpoint e;
    e.valid = 1;
    e.name = name ? name : "";
    e.description = (description && *description) ? description : e.name;
    e.mixFormat.rate = static_cast<int>(ss.rate);
    e.mixFormat.channels = ss.channels;
    e.mixFormat.bits = 32;
    return e;
}

// The strings belong to libpulse and last only for the callback, so they are copied. A missing
// default becomes an empty name.
void OnServerInfo(pa_context*, const pa_server_info* info, void* user) {
    auto* en = static_cast<Enumeration*>(user);
    if (info) {
        en->defaultSink = info->default_sink_name ? info->default_sink_name : "";
        en->defaultSource = info->default_source_name ? info->default_source_name : "";
    }
    SignalLoop(en->loop);
}

// Called once per sink and then once more with eol set, when info is null. Only that last call
// signals, because the waiter has nothing to do before the list is complete.
void OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* user) {
    auto* en = static_cast<Enumeration*>(user);
    if (eol || !info) {
        SignalLoop(en->loop);
        return;
    }
    en->sinks.push_back(EndpointFrom(info->name, info->description, info->sample_spec));
}

void OnSourceInfo(pa_context*, const pa_source_info* info, int eol, void* user) {
    auto* en = static_cast<Enumeration*>(user);
    if (eol || !info) {
        SignalLoop(en->loop);
        return;
    }
    PulseEndpoint e = EndpointFrom(info->name, info->description, info->sample_spec);
    // A monitor is a source that plays back what a sink outputs. It is kept in its own list so
    // that real inputs come first when the lists are joined.
    e.monitor = info->monitor_of_sink != PA_INVALID_INDEX;
    (e.monitor ? en->monitors : en->sources).push_back(e);
}

// Signals only in the states that end the wait in Connect(); the steps in between need no wake-up.
// It stays installed afterwards, so a connection lost during a query also wakes WaitOperation().
void OnContextState(pa_context* c, void* user) {
    switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY:
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: SignalLoop(static_cast<pa_threaded_mainloop*>(user)); break;
    default: break;
    }
}

// Serves only the opening wait in OpenStream(); the driver then replaces it with StateCallback.
void OnStreamState(pa_stream* s, void* user) {
    switch (pa_stream_get_state(s)) {
    case PA_STREAM_READY:
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED: SignalLoop(static_cast<pa_threaded_mainloop*>(user)); break;
    default: break;
    }
}

// Connects a context on a started loop; the loop is left locked by the caller.
pa_context* Connect(pa_threaded_mainloop* loop, const std::string& server) {
    // Call with the main loop locked. Returns a ready context that the caller must disconnect and
    // unref, or null with nothing left to free.
    pa_context* c = pa_context_new(pa_threaded_mainloop_get_api(loop), "zenu");
    if (!c) return nullptr;
    pa_context_set_state_callback(c, OnContextState, loop);
    // An empty server name is passed as null, which selects the default server. The flag keeps
    // libpulse from starting a daemon when none is running.
    if (pa_context_connect(c, server.empty() ? nullptr : server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) <
        0) {
        pa_context_unref(c);
        return nullptr;
    }
    // The state is read before waiting, so a change that happened before this point is not missed.
    // Failure and termination both end the loop through the second test.
    for (;;) {
        const pa_context_state_t st = pa_context_get_state(c);
        if (st == PA_CONTEXT_READY) return c;
        if (!PA_CONTEXT_IS_GOOD(st)) {
            pa_context_disconnect(c);
            pa_context_unref(c);
            return nullptr;
        }
        pa_threaded_mainloop_wait(loop);
    }
}

// Sinks, real sources, then monitors; the default flags by name.
bool Enumerate(pa_threaded_mainloop* loop, pa_context* c, Enumeration* en, std::string* error) {
    // Set before the first query, because the callbacks signal through this pointer.
    en->loop = loop;
    if (!WaitOperation(loop, pa_context_get_server_info(c, OnServerInfo, en))) {
        *error = "Wasapi::getDeviceInfo: Unable to retrieve default capture device handle.";
        return false;
    }
    if (!WaitOperation(loop, pa_context_get_sink_info_list(c, OnSinkInfo, en))) {
        *error = "Wasapi::getDeviceInfo: Unable to retrieve render device collection.";
        return false;
    }
    if (!WaitOperation(loop, pa_context_get_source_info_list(c, OnSourceInfo, en))) {
        *error = "Wasapi::getDeviceInfo: Unable to retrieve capture device collection.";
        return false;
    }
    // The server info gives the defaults only by name, so the flags are set once the lists are
    // complete. The default source may itself be a monitor, hence the same test on both capture
    // lists.
    for (PulseEndpoint& e : en->sinks) e.defaultRender = e.name == en->defaultSink;
    for (PulseEndpoint& e : en->sources) e.defaultCapture = e.name == en->defaultSource;
    for (PulseEndpoint& e : en->monitors) e.defaultCapture = e.name == en->defaultSource;
    return true;
}

}   // namespace

// Uses a main loop and connection of its own, separate from any PulseDriver, and blocks until the
// server has answered. On failure the output list is empty and the error text is set.
bool ListPulseDevices(const std::string& server, std::vector<LayerEndpoint>* out, std::string* error) {
    out->clear();
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (!loop || pa_threaded_mainloop_start(loop) < 0) {
        if (loop) pa_threaded_mainloop_free(loop);
        *error = "Wasapi::Wasapi: Unable to instantiate device enumerator";
        return false;
    }
    pa_threaded_mainloop_lock(loop);
    pa_context* c = Connect(loop, server);
    bool ok = false;
    if (!c) {
        *error = "Wasapi::getDeviceInfo: NO WASAPI deviceEnumerator.";
    } else {
        Enumeration en;
        ok = Enumerate(loop, c, &en, error);
        if (ok) {
            auto add = [&](const std::vector<PulseEndpoint>& list, bool capture) {
                // The index counts within one direction. With two sinks, one source and two
                // monitors the sinks get 0 and 1, the source 0 and the monitors 1 and 2.
                int index = 0;
                for (const PulseEndpoint& e : list) {
                    LayerEndpoint r;
                    r.name = e.name;
                    r.description = e.description;
                    r.index = index++;
                    r.channels = e.mixFormat.channels;
                    r.rates = {e.mixFormat.rate};   // shared mode runs at the mix rate only
                    r.isDefault = capture ? e.defaultCapture : e.defaultRender;
                    r.capture = capture;
                    r.monitor = e.monitor;
                    out->push_back(r);
                }
            };
            add(en.sinks, false);
            std::vector<PulseEndpoint> capture = en.sources;
            capture.insert(capture.end(), en.monitors.begin(), en.monitors.end());
            add(capture, true);
        }
        pa_context_disconnect(c);
        pa_context_unref(c);
    }
    // The lock must be given up before the stop, which joins the main loop's thread; that thread
    // needs the lock to finish.
    pa_threaded_mainloop_unlock(loop);
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
    return ok;
}

// Sizes the scratch blocks once, 524288 / 4 = 131072 samples each, so the audio thread does not
// allocate them. If the main loop cannot start, loop_ stays null and the other methods test for it
// or fail before using it.
PulseDriver::PulseDriver(const std::string& server) : server_(server) {
    captureScratch_.resize(kPulseScratchBytes / sizeof(int32_t));
    renderScratch_.resize(kPulseScratchBytes / sizeof(int32_t));
    loop_ = pa_threaded_mainloop_new();
    if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) {
        if (loop_) pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
        errorText_ = "Wasapi::Wasapi: Unable to instantiate device enumerator";
    }
}

PulseDriver::~PulseDriver() {
    // The order matters: the audio thread uses the streams, the streams belong to the context, and
    // the context runs on the loop. Each is ended before what it depends on.
    stopThread();
    releaseClients();
    if (loop_) {
        pa_threaded_mainloop_lock(loop_);
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }
}

// Expects the main loop lock to be held. A ready context is reused; one in any other state is
// dropped and replaced, and context_ is null if the new connection fails.
bool PulseDriver::connectContext() {
    if (!loop_) return false;
    if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY) return true;
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    context_ = Connect(loop_, server_);
    return context_ != nullptr;
}

// Must run before openDevices(), which chooses only from the lists built here. Both lists are
// emptied first, so after a failure no device can be found.
void PulseDriver::getDeviceInfo(const std::string& captureName, const std::string& renderName) {
    captureEndpoints_.clear();
    renderEndpoints_.clear();
    if (!loop_) {
        errorText_ = "Wasapi::getDeviceInfo: NO WASAPI deviceEnumerator.";
        return;
    }
    errorText_.clear();
    pa_threaded_mainloop_lock(loop_);
    if (!connectContext()) {
        errorText_ = "Wasapi::getDeviceInfo: NO WASAPI deviceEnumerator.";
        pa_threaded_mainloop_unlock(loop_);
        return;
    }
    Enumeration en;
    const bool ok = Enumerate(loop_, context_, &en, &errorText_);
    pa_threaded_mainloop_unlock(loop_);
    if (!ok) return;
    std::vector<PulseEndpoint> capture = en.sources;
    capture.insert(capture.end(), en.monitors.begin(), en.monitors.end());
    for (const PulseEndpoint& e : capture) {
        // An empty filter keeps everything. Otherwise the default endpoint is kept beside the
        // named one, so choose() has a fallback: asking for "a" while "b" is the default keeps a
        // and b and drops c.
        if (!captureName.empty() && e.name != captureName && !e.defaultCapture) continue;
        captureEndpoints_.push_back(e);
        // Renumbered after filtering, so the index is the position in this list and not the one
        // ListPulseDevices() reports.
        captureEndpoints_.back().index = static_cast<int>(captureEndpoints_.size()) - 1;
    }
    for (const PulseEndpoint& e : en.sinks) {
        if (!renderName.empty() && e.name != renderName && !e.defaultRender) continue;
        renderEndpoints_.push_back(e);
        renderEndpoints_.back().index = static_cast<int>(renderEndpoints_.size()) - 1;
    }
}

// Tries the exact name first and then the default, so a device that has been unplugged is replaced
// by the default rather than refused. Null is returned only when there is no default either. The
// pointer refers into the list and lasts until getDeviceInfo() rebuilds it.
const PulseEndpoint* PulseDriver::choose(const std::vector<PulseEndpoint>& list, const std::string& name,
                                         bool capture) const {
    // The name is the one identity: descriptions repeat (two interfaces of one model).
    if (name != kSystemDefault)
        for (const PulseEndpoint& e : list)
            if (e.name == name) return &e;
    for (const PulseEndpoint& e : list)
        if (capture ? e.defaultCapture : e.defaultRender) return &e;
    return nullptr;
}

bool PulseDriver::openDevices(const std::string& captureName, const std::string& renderName, int latencyMs,
                              PulseFormat* inputFormat, PulseFormat* outputFormat) {
    // Drops the streams of an earlier opening, so the audio thread must have been stopped before.
    // Clearing the error text matters too, as StartDriver() refuses to run while it is set.
    releaseClients();
    errorText_.clear();
    latencyMs_ = latencyMs;
    // Capture is opened first. If the render side then fails, the capture stream stays open until
    // the next releaseClients(), and the error text blocks a start.
    if (!initCaptureDevice(captureName, inputFormat)) return false;
    return initRenderDevice(renderName, outputFormat);
}

namespace {

// A null stream means the opening failed. The frame count comes from the buffer sizes the server
// granted, not from those requested.
struct OpenResult {
    pa_stream* stream = nullptr;
    int bufferFrames = 0;
};

// Opens a corked stream in s32le on the device's own channel map when it has
// more than two channels (so PulseAudio does not remix what we scatter), and
// on a standard map otherwise (PulseAudio remaps mono/stereo itself).
OpenResult OpenStream(pa_threaded_mainloop* loop, pa_context* c, const PulseEndpoint& e, const PulseFormat& f,
                      int64_t frames, bool capture) {
    OpenResult r;
    pa_sample_spec ss;
    ss.format = PA_SAMPLE_S32LE;
    ss.rate = static_cast<uint32_t>(f.rate);
    ss.channels = static_cast<uint8_t>(f.channels);
    pa_channel_map map;
    pa_channel_map_init_extend(&map, ss.channels, PA_CHANNEL_MAP_DEFAULT);
    // Replaces the default map with neutral auxiliary positions. Together with the no-remap flag
    // this makes the server pair channels by index and not by speaker name.
    if (f.channels > 2) pa_channel_map_init_extend(&map, ss.channels, PA_CHANNEL_MAP_AUX);
    pa_stream* s = pa_stream_new(c, capture ? "capture" : "playback", &ss, &map);
    if (!s) return r;
    pa_stream_set_state_callback(s, OnStreamState, loop);
    const uint32_t bpf = static_cast<uint32_t>(pa_frame_size(&ss));
    pa_buffer_attr attr;
    // The value -1 leaves the choice to the server; only the record fragment and the playback
    // queue length are set here.
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    // One record fragment is one period: 480 stereo frames of 8 bytes ask for 3840 bytes.
    attr.fragsize = static_cast<uint32_t>(frames) * bpf;
    // Two periods plus the slack: at 48000 Hz with 480 frames, 960 + 48000 * 60 / 1000 = 3840
    // frames, or 30720 bytes in stereo.
    attr.tlength = static_cast<uint32_t>(frames * 2 + int64_t(f.rate) * kPulseRenderSlackMs / 1000) * bpf;
    // No remix or remap: channel k of the stream is channel k of the device.
    const pa_stream_flags_t flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED | PA_STREAM_DONT_MOVE |
        (f.channels > 2 ? (PA_STREAM_NO_REMIX_CHANNELS | PA_STREAM_NO_REMAP_CHANNELS) : 0));
    // The stream starts corked, so no audio moves until StartDriver(). Since it may not be moved
    // to another device, losing its device makes it fail, which StateCallback turns into the end
    // of the thread.
    const int rc = capture ? pa_stream_connect_record(s, e.name.c_str(), &attr, flags)
                           : pa_stream_connect_playback(s, e.name.c_str(), &attr, flags, nullptr, nullptr);
    if (rc < 0) {
        pa_stream_unref(s);
        return r;
    }
    for (;;) {
        const pa_stream_state_t st = pa_stream_get_state(s);
        if (st == PA_STREAM_READY) break;
        if (!PA_STREAM_IS_GOOD(st)) {
            pa_stream_unref(s);
            return r;
        }
        pa_threaded_mainloop_wait(loop);
    }
    // The server may grant other sizes than requested, so the buffer length is taken from its
    // answer.
    const pa_buffer_attr* got = pa_stream_get_buffer_attr(s);
    if (!got) {
        pa_stream_disconnect(s);
        pa_stream_unref(s);
        return r;
    }
    r.bufferFrames = static_cast<int>((capture ? got->fragsize : got->tlength) / bpf);
    r.stream = s;
    return r;
}

}   // namespace

bool PulseDriver::initCaptureDevice(const std::string& name, PulseFormat* format) {
    const PulseEndpoint* e = choose(captureEndpoints_, name, true);
    if (!e) {
        errorText_ = "Wasapi::initCaptureDevice: Unable to find device: " + name;
        return false;
    }
    // Shared mode runs at the mix rate; devices beyond stereo open with all
    // their channels and the thread gathers the ones in use.
    format->rate = e->mixFormat.rate;
    // A mono or stereo device keeps the channel count the caller asked for, and the server
    // converts. An 8-channel device is opened with all 8, whatever was asked.
    if (e->mixFormat.channels > 2) format->channels = e->mixFormat.channels;
    format->bits = 32;
    // Checked before OpenStream() narrows the count to 8 bits, and it keeps zero out of the
    // divisions by channel count further on.
    if (format->channels <= 0 || format->channels > static_cast<int>(PA_CHANNELS_MAX)) {
        errorText_ = "Wasapi::initCaptureDevice: Format unsupported";
        return false;
    }
    // Kept for bufferDuration100ns(), which thus reports the capture side; the render side works
    // out its own value.
    duration100ns_ =
        BufferDuration100ns(latencyMs_, kPulseDefaultPeriod100ns, kPulseMinPeriod100ns, format->rate);
    const int64_t frames = DurationFrames(duration100ns_, format->rate);
    // One period of device frames must fit the block. With 8 channels of 4 bytes the limit is
    // 524288 / 32 = 16384 frames.
    if (frames * format->channels * 4 > kPulseScratchBytes) {
        errorText_ = "Wasapi::initCaptureDevice: A period of " + std::to_string(frames) +
                     " frames does not fit the " + std::to_string(kPulseScratchBytes) + "-byte block.";
        return false;
    }
    pa_threaded_mainloop_lock(loop_);
    OpenResult r;
    if (connectContext()) r = OpenStream(loop_, context_, *e, *format, frames, true);
    if (r.stream) {
        // Installed under the same lock as the opening, so the stream cannot change state unseen
        // between the two state callbacks. As it is still corked, no captured data arrives before
        // the format and ring below are set.
        pa_stream_set_read_callback(r.stream, &PulseDriver::ReadCallback, this);
        pa_stream_set_state_callback(r.stream, &PulseDriver::StateCallback, this);
    }
    pa_threaded_mainloop_unlock(loop_);
    if (!r.stream) {
        errorText_ = "Wasapi::captureAudioClient: Could not initialize audio capture client.";
        return false;
    }
    capture_ = r.stream;
    captureName_ = e->name;
    captureFormat_ = *format;
    captureBufferFrames_ = r.bufferFrames;
    {
        std::lock_guard<std::mutex> g(ringLock_);
        // One second of device frames: far more than one wake-up takes.
        ring_.assign(static_cast<size_t>(format->rate) * format->channels, 0);
        ringRead_ = ringFill_ = 0;
    }
    // Large enough for either scratch block, because run() uses it first for captured frames and
    // then for frames to play.
    deviceBlock_.resize(std::max(captureScratch_.size(), renderScratch_.size()));
    return true;
}

bool PulseDriver::initRenderDevice(const std::string& name, PulseFormat* format) {
    const PulseEndpoint* e = choose(renderEndpoints_, name, false);
    if (!e) {
        errorText_ = "Wasapi::initRenderDevice: Unable to find device: " + name;
        return false;
    }
    format->rate = e->mixFormat.rate;
    if (e->mixFormat.channels > 2) format->channels = e->mixFormat.channels;
    format->bits = 32;
    if (format->channels <= 0 || format->channels > static_cast<int>(PA_CHANNELS_MAX)) {
        errorText_ = "Wasapi::initRenderDevice: Format unsupported";
        return false;
    }
    const int64_t d =
        BufferDuration100ns(latencyMs_, kPulseDefaultPeriod100ns, kPulseMinPeriod100ns, format->rate);
    const int64_t frames = DurationFrames(d, format->rate);
    // Two periods must fit here, since the playback queue holds at least that many; 8 channels
    // allow 8192 frames per period. The slack is not counted, which is why the buffer length is
    // capped below.
    if (frames * 2 * format->channels * 4 > kPulseScratchBytes) {
        errorText_ = "Wasapi::initRenderDevice: A period of " + std::to_string(frames) +
                     " frames does not fit the " + std::to_string(kPulseScratchBytes) + "-byte block.";
        return false;
    }
    pa_threaded_mainloop_lock(loop_);
    OpenResult r;
    if (connectContext()) r = OpenStream(loop_, context_, *e, *format, frames, false);
    // Reset while the lock is held and before the callback is installed, so the count covers this
    // stream alone.
    renderUnderflows_ = 0;
    if (r.stream) {
        pa_stream_set_underflow_callback(r.stream, &PulseDriver::UnderflowCallback, this);
        pa_stream_set_state_callback(r.stream, &PulseDriver::StateCallback, this);
    }
    pa_threaded_mainloop_unlock(loop_);
    if (!r.stream) {
        errorText_ = "Wasapi::initRenderDevice: Could not initialize audio render client.";
        return false;
    }
    render_ = r.stream;
    renderName_ = e->name;
    renderFormat_ = *format;
    // What does not fit one scratch block is played in the next wake-up.
    renderBufferFrames_ = std::min(r.bufferFrames, kPulseScratchBytes / (4 * format->channels));
    return true;
}

// Moves all readable fragments into the ring on the main loop's thread. If the ring is full the
// newest samples are dropped and counted, because overwriting the oldest would disturb data run()
// has yet to read.
void PulseDriver::ReadCallback(pa_stream* s, size_t, void* user) {
    auto* self = static_cast<PulseDriver*>(user);
    const size_t bpf = static_cast<size_t>(self->captureFormat_.channels) * 4;
    const void* data = nullptr;
    size_t bytes = 0;
    while (pa_stream_readable_size(s) > 0) {
        // Zero bytes means there is nothing to read, and then the fragment must not be dropped
        // either, so the loop ends here.
        if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0) break;
        // Null data with a nonzero size is a gap in the recording. It is skipped without adding
        // samples, but still has to be dropped below.
        if (data) {
            std::lock_guard<std::mutex> g(self->ringLock_);
            const size_t cap = self->ring_.size();
            const size_t samples = (bytes / bpf) * (bpf / 4);
            const auto* in = static_cast<const int32_t*>(data);
            const size_t room = cap - self->ringFill_;
            // Rounded down to whole frames, so the channels stay aligned after an overflow.
            const size_t take = std::min(samples, room - room % (bpf / 4));
            // The write position follows from the read position and fill. With 96000 samples of
            // capacity, reading at 95000 with 2000 filled writes at 97000 % 96000 = 1000.
            size_t w = (self->ringRead_ + self->ringFill_) % cap;
            for (size_t i = 0; i < take; ++i) {
                self->ring_[w] = in[i];
                if (++w == cap) w = 0;
            }
            self->ringFill_ += take;
            if (take < samples) self->droppedFrames_ += static_cast<int64_t>((samples - take) / (bpf / 4));
        }
        // Needed after each successful peek, or the next one would return the same fragment again.
        pa_stream_drop(s);
    }
    self->ringWake_.notify_one();
}

void PulseDriver::UnderflowCallback(pa_stream*, void* user) {
    static_cast<PulseDriver*>(user)->renderUnderflows_.fetch_add(1);
}

// Takes over from OnStreamState once a stream is open. It only sets a flag and wakes the audio
// thread; the error text and the notifications are left to endOnLoss() there.
void PulseDriver::StateCallback(pa_stream* s, void* user) {
    auto* self = static_cast<PulseDriver*>(user);
    pa_threaded_mainloop_signal(self->loop_, 0);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(s))) return;
    {
        // Under the ring's lock so the wake cannot fall between the thread's test and its wait.
        std::lock_guard<std::mutex> g(self->ringLock_);
        self->streamLost_ = true;
    }
    self->ringWake_.notify_all();
}

std::string PulseDriver::lostText() {
    // Main loop locked by the caller.
    const bool captureGone = !StreamGood(capture_);
    const std::string& name = captureGone ? captureName_ : renderName_;
    const pa_context_state_t cs = context_ ? pa_context_get_state(context_) : PA_CONTEXT_FAILED;
    if (!PA_CONTEXT_IS_GOOD(cs))
        return "PulseAudio: the sound server went away (" +
               std::string(pa_strerror(context_ ? pa_context_errno(context_) : PA_ERR_CONNECTIONTERMINATED)) +
               "); choose the audio devices again.";
    return std::string("PulseAudio: the ") + (captureGone ? "input" : "output") + " device \"" + name +
           "\" is no longer available; choose another one.";
}

bool PulseDriver::StartDriver(BlockCallback* callback, const std::vector<LayerChannel>& inputList,
                              const std::vector<LayerChannel>& outputList, int inputRate) {
    // An error left by a failed opening or a lost device blocks the start until openDevices() or
    // getDeviceInfo() clears it.
    if (!errorText_.empty()) return false;
    if (!capture_ || !render_ || !callback) {
        errorText_ = "Wasapi::StartWasapi: Wasapi not initialised";
        return false;
    }
    callback_ = callback;
    inputList_ = inputList;
    outputList_ = outputList;
    // Used only to turn frame counts into time stamps; zero or a negative rate falls back to the
    // opened capture rate.
    inputRate_ = inputRate > 0 ? inputRate : captureFormat_.rate;
    capturedFrames_ = 0;
    droppedRenderFrames_ = 0;
    {
        std::lock_guard<std::mutex> g(ringLock_);
        // Cleared before the streams are tested below. A stream that failed earlier is caught by
        // that test, and one that fails later sets the flag again.
        streamLost_ = false;
    }
    pa_threaded_mainloop_lock(loop_);
    // One buffer of silence first, so playback does not start on an underrun.
    const size_t bytes = static_cast<size_t>(renderBufferFrames_) * renderFormat_.channels * 4;
    std::vector<int32_t> silence(bytes / 4, 0);
    // Each step runs only if the one before it worked, and the error text doubles as the result.
    // The silence is queued before playback is uncorked, so the sink has data at once.
    if (!StreamGood(capture_) || !StreamGood(render_)) errorText_ = lostText();
    else if (!Release(pa_stream_cork(capture_, 0, nullptr, nullptr)))
        errorText_ = "Wasapi::captureAudioClient: Unable to start capture stream.";
    else if (pa_stream_write(render_, silence.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0 ||
             !Release(pa_stream_cork(render_, 0, nullptr, nullptr)))
        errorText_ = "Wasapi::initRenderDevice: Unable to start render stream.";
    pa_threaded_mainloop_unlock(loop_);
    if (!errorText_.empty()) return false;
    // Must be set before the thread starts, or run() could find it false and leave at once.
    running_ = true;
    start(QThread::TimeCriticalPriority);
    return true;
}

// Pauses, empties and resumes the record stream after a wait without data. The requests are only
// issued, not waited for, but the server handles them in order.
bool PulseDriver::restartCapture() {
    pa_threaded_mainloop_lock(loop_);
    const bool ok = Release(pa_stream_cork(capture_, 1, nullptr, nullptr)) &&
                    Release(pa_stream_flush(capture_, nullptr, nullptr)) &&
                    Release(pa_stream_cork(capture_, 0, nullptr, nullptr));
    pa_threaded_mainloop_unlock(loop_);
    if (!ok) return false;
    // Taken only after the main loop lock is released, because ReadCallback takes the two in the
    // opposite order. Old samples are discarded so capture resumes with fresh ones.
    std::lock_guard<std::mutex> g(ringLock_);
    ringRead_ = ringFill_ = 0;
    captureRestarts_.fetch_add(1);
    return true;
}

void PulseDriver::endOnLoss() {
    pa_threaded_mainloop_lock(loop_);
    // Written before the callback and the signal, so whoever they reach can read the reason.
    // Stream states are queried, hence the lock.
    errorText_ = lostText();
    pa_threaded_mainloop_unlock(loop_);
    running_ = false;
    if (callback_) callback_->DeviceFailed();
    emit finishedThread();
}

// Each round waits for captured data, hands all of it over, then produces as many output frames.
// Up to two device channels go through as they are and the channel lists are not used; beyond that
// the lists select which channels are gathered and scattered.
void PulseDriver::run() {
    const int devIn = captureFormat_.channels;
    const int devOut = renderFormat_.channels;
    const int nIn = static_cast<int>(inputList_.size());
    const int nOut = static_cast<int>(outputList_.size());
    const bool gather = devIn > 2;
    const bool scatter = devOut > 2;
    // Frames per piece so that the device frames and the list frames both fit a scratch block.
    const int inPiece = static_cast<int>(captureScratch_.size()) / std::max(devIn, std::max(nIn, 1));
    // With 8 device channels and 2 in use, 131072 / 8 = 16384 frames fit a piece; longer bursts
    // are split by the loops below.
    const int outPiece = static_cast<int>(renderScratch_.size()) / std::max(devOut, std::max(nOut, 1));
    while (running_.load()) {
        int64_t captured = 0;
        bool timedOut = false, lost = false;
        {
            std::unique_lock<std::mutex> g(ringLock_);
            timedOut = !ringWake_.wait_for(g, std::chrono::milliseconds(kCaptureTimeoutMs),
                                           [&] { return ringFill_ > 0 || !running_.load() || streamLost_; });
            lost = streamLost_;
        }
        // Tested before the loss flag, so a requested stop is not reported as a lost device.
        if (!running_.load()) break;
        // A timeout alone is not fatal: if the restart works, the round goes on with nothing
        // captured and only fills the playback queue.
        if (lost || (timedOut && !restartCapture())) {
            endOnLoss();
            return;
        }
        if (!timedOut) {
            for (;;) {
                int frames = 0;
                {
                    // Held only for the copy, so ReadCallback is not blocked while the hand-over
                    // works on the block.
                    std::lock_guard<std::mutex> g(ringLock_);
                    frames = static_cast<int>(std::min<size_t>(ringFill_ / devIn, inPiece));
                    const size_t cap = ring_.size();
                    for (size_t i = 0; i < static_cast<size_t>(frames) * devIn; ++i) {
                        deviceBlock_[i] = ring_[ringRead_];
                        if (++ringRead_ == cap) ringRead_ = 0;
                    }
                    ringFill_ -= static_cast<size_t>(frames) * devIn;
                }
                if (frames == 0) break;
                // Time of the block's first frame in microseconds, counted in frames handed over
                // and not read from a clock: 480 earlier frames at 48000 Hz give 10000.
                const int64_t stamp = capturedFrames_.load() * 1000000 / inputRate_;
                int bytes, accepted;
                if (gather) {
                    GatherChannels(deviceBlock_.data(), devIn, frames, inputList_.data(), nIn,
                                   captureScratch_.data());
                    bytes = frames * nIn * 4;
                    accepted = callback_->Input(captureScratch_.data(), bytes, stamp);
                } else {
                    bytes = frames * devIn * 4;
                    accepted = callback_->Input(deviceBlock_.data(), bytes, stamp);
                }
                // Only noted; the round continues and the frames count as captured, which keeps
                // time stamps and playback in step.
                if (accepted < bytes) errorText_ = "Wasapi::run: Capture Buffer handling UnderrunError";
                capturedFrames_ += frames;
                captured += frames;
            }
        }
        // The hand-over produces one output frame per captured frame, as a full-duplex
        // device would, and the receive buffer and the return recording are paced by
        // that. After a stall the capture burst can exceed the sink's free space: the
        // whole burst is still taken from the hand-over in this round (taking it later
        // runs the output ahead of the receive buffer), and what the sink has no room
        // for is dropped after it was produced, so the latency stays bounded.
        pa_threaded_mainloop_lock(loop_);
        const size_t writable = pa_stream_writable_size(render_);
        pa_threaded_mainloop_unlock(loop_);
        // This value is how libpulse reports an error here, so it is tested before being used as a
        // size.
        if (writable == static_cast<size_t>(-1)) {
            endOnLoss();
            return;
        }
        int64_t room = static_cast<int64_t>(writable / (static_cast<size_t>(devOut) * 4));
        // Without a capture there is nothing to keep in step with: fill what is free.
        int64_t n = captured > 0 ? captured : std::min<int64_t>(renderBufferFrames_, room);
        // With 480 frames captured and room for 300, all 480 are taken from the hand-over, 300 are
        // played and 180 dropped.
        while (n > 0) {
            const int frames = static_cast<int>(std::min<int64_t>(n, outPiece));
            // When scattering, the hand-over sees only the listed channels; otherwise it fills the
            // device block directly and no copy is needed.
            const int width = scatter ? nOut : devOut;
            int32_t* target = scatter ? renderScratch_.data() : deviceBlock_.data();
            // Zeroed first: a block the hand-over leaves alone (engine being replaced)
            // plays silence rather than the previous period again.
            std::fill(target, target + static_cast<size_t>(frames) * width, 0);
            const int bytes = frames * width * 4;
            const int delivered = callback_->Output(target, bytes);
            // The hand-over fills at most its output latency's worth; only what it
            // filled is played, the rest is asked for again.
            const int got = delivered >= bytes ? frames : std::max(0, delivered) / (width * 4);
            // Nothing delivered ends the round, as asking again at once could loop without end.
            // For a partial answer, 1920 of 3840 stereo bytes count as 240 frames and the loop
            // asks for the other 240.
            if (got == 0) {
                errorText_ = "Wasapi::run: Render Buffer handling UnderrunError";
                break;
            }
            n -= got;
            const int play = static_cast<int>(std::min<int64_t>(got, room));
            if (got > play) droppedRenderFrames_ += got - play;
            // The count was already lowered above, so the loop still ends when the sink is full.
            if (play == 0) continue;
            if (scatter)
                ScatterChannels(renderScratch_.data(), outputList_.data(), nOut, play, deviceBlock_.data(),
                                devOut);
            // Locked for the write alone, so the main loop keeps running during Output(). With no
            // free callback given, libpulse copies the data and the block can be reused at once.
            pa_threaded_mainloop_lock(loop_);
            const int rc =
                pa_stream_write(render_, deviceBlock_.data(), static_cast<size_t>(play) * devOut * 4, nullptr,
                                0, PA_SEEK_RELATIVE);
            pa_threaded_mainloop_unlock(loop_);
            if (rc < 0) {
                endOnLoss();
                return;
            }
            room -= play;
        }
    }
    // Reached only on a requested stop. Clearing the underrun notes lets StartDriver() accept the
    // same open streams again.
    errorText_.clear();
}

// Call it from a thread other than the audio thread, which it joins. Without a capture stream no
// audio thread can have been started, so there is nothing to stop.
void PulseDriver::stopThread() {
    if (!capture_) return;
    running_ = false;
    {
        // Under the ring's lock so the wake cannot fall between the thread's test and its wait.
        std::lock_guard<std::mutex> g(ringLock_);
    }
    ringWake_.notify_all();
    if (isRunning()) wait();
    pa_threaded_mainloop_lock(loop_);
    // Corked only after the join, when run() no longer writes. The streams stay open and can be
    // started again; null or failed ones are skipped.
    for (pa_stream* s : {capture_, render_})
        if (StreamGood(s)) Release(pa_stream_cork(s, 1, nullptr, nullptr));
    pa_threaded_mainloop_unlock(loop_);
}

// Expects the audio thread to be stopped, since run() uses both stream pointers. Pointers are
// reset to null, so calling it again does nothing.
void PulseDriver::releaseClients() {
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    for (pa_stream** s : {&capture_, &render_}) {
        if (!*s) continue;
        // Callbacks are removed before the disconnect, so a deliberate close is not taken for a
        // lost device and no late call reaches this object.
        pa_stream_set_read_callback(*s, nullptr, nullptr);
        pa_stream_set_underflow_callback(*s, nullptr, nullptr);
        pa_stream_set_state_callback(*s, nullptr, nullptr);
        // A stream that has already failed cannot be disconnected, but its reference must still be
        // given up.
        if (StreamGood(*s)) pa_stream_disconnect(*s);
        pa_stream_unref(*s);
        *s = nullptr;
    }
    pa_threaded_mainloop_unlock(loop_);
}

}   // namespace zenu_devices
