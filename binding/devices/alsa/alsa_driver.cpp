/*
 * Runs full-duplex audio over two ALSA devices, one captured and one played, with 32-bit integer
 * samples on the client's side. openDevices() opens both, settles a format for each at one common
 * rate, derives the period and sizes the buffers; Start() depends on that and launches the thread.
 * The thread is paced by the capture: run() converts a block, hands it to Input(), then has
 * render() fetch as many frames from Output() and pass them to write(). Both directions take turns
 * in the same buffers, so one block must be finished before the next begins. An error that can't
 * be recovered ends the thread through fail().
 */
#include "alsa_driver.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace zenu_devices {

// The first accepted candidate wins, so channels outrank rate and rate outranks width: a stereo
// device that accepts 48000 and 44100 Hz is taken at 48000. When nothing is accepted the last
// candidate is still returned, so a caller has to test the result again.
ExclusiveFormat ProbeExclusiveFormat(const FormatTester& accepts) {
    static const int kChannels[] = {64, 48, 32, 24, 16, 8, 6, 4, 2, 1};
    static const int kRates[] = {192000, 96000, 48000, 44100, 32000};
    // Each pair is valid bits, then container bits: {24, 32} is a 24-bit sample carried in four
    // bytes.
    static const int kWidths[][2] = {{32, 32}, {24, 32}, {24, 24}, {16, 16}};
    ExclusiveFormat f;
    for (int ch : kChannels)
        for (int rate : kRates)
            for (const auto& w : kWidths) {
                f = ExclusiveFormat{ch, rate, w[0], w[1]};
                if (accepts(f)) return f;
            }
    return f;   // the last candidate: 1 channel, 32000 Hz, 16/16
}

namespace {

// S24_LE holds the sample in the low three of four bytes, S24_3LE packs it into three. The byte
// strides in the two sample converters below rely on this choice.
snd_pcm_format_t PcmFormat(const ExclusiveFormat& f) {
    if (f.containerBits == 32) return f.validBits == 32 ? SND_PCM_FORMAT_S32_LE : SND_PCM_FORMAT_S24_LE;
    if (f.containerBits == 24) return SND_PCM_FORMAT_S24_3LE;
    return SND_PCM_FORMAT_S16_LE;
}

// Such samples already have the layout of int32_t on a little-endian host, so these blocks skip
// the conversion and the raw_ buffer.
bool Native32(const ExclusiveFormat& f) { return f.containerBits == 32 && f.validBits == 32; }

// A list that names the device's channels in their order (or none) takes the
// device block as it is; any other goes through gather/scatter.
bool Direct(const std::vector<LayerChannel>& list, int deviceChannels) {
    if (list.empty()) return true;
    // Channels {0, 1} of a four-channel device are in order but not direct: the client would get
    // frames of four samples where its list names two.
    if (static_cast<int>(list.size()) != deviceChannels) return false;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].index != static_cast<int>(i)) return false;
    return true;
}

}   // namespace

// The tester keeps the bare handle and must not be called after the PCM is closed. Channels, rate
// and format are each tested alone against the device's full range; whether they work together is
// settled in configure().
FormatTester AlsaFormatTester(snd_pcm_t* pcm) {
    return [pcm](const ExclusiveFormat& f) {
        snd_pcm_hw_params_t* hw;
        snd_pcm_hw_params_alloca(&hw);
        if (snd_pcm_hw_params_any(pcm, hw) < 0) return false;
        return snd_pcm_hw_params_test_channels(pcm, hw, static_cast<unsigned>(f.channels)) == 0 &&
               snd_pcm_hw_params_test_rate(pcm, hw, static_cast<unsigned>(f.rate), 0) == 0 &&
               snd_pcm_hw_params_test_format(pcm, hw, PcmFormat(f)) == 0;
    };
}

// Every width is aligned to the top of the 32 bits, so full scale is the same for the client: the
// 16-bit value 0x4000 becomes 0x40000000. The count is in samples, that is frames times channels.
void DeviceSamplesToInt32(const uint8_t* device, const ExclusiveFormat& f, int samples, int32_t* out) {
    for (int i = 0; i < samples; ++i) {
        uint32_t v = 0;
        if (f.containerBits == 32) {
            const uint8_t* p = device + 4 * i;
            v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            if (f.validBits == 24) v <<= 8;   // the low three bytes carry the sample
        } else if (f.containerBits == 24) {
            const uint8_t* p = device + 3 * i;
            // The bytes 56 34 12 become 0x12345600; the third byte lands on top and brings the
            // sign with it.
            v = uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24;
        } else {
            const uint8_t* p = device + 2 * i;
            v = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 24;
        }
        out[i] = static_cast<int32_t>(v);
    }
}

// The reverse of DeviceSamplesToInt32(): the top bits are kept and the rest is cut off without
// rounding, so 0x12345678 goes to a packed 24-bit device as the bytes 56 34 12.
void Int32ToDeviceSamples(const int32_t* in, const ExclusiveFormat& f, int samples, uint8_t* device) {
    for (int i = 0; i < samples; ++i) {
        const uint32_t v = static_cast<uint32_t>(in[i]);
        if (f.containerBits == 32) {
            // 24 in 32: sign-extended into the top byte, as the device reads it.
            const uint32_t w = f.validBits == 24 ? static_cast<uint32_t>(in[i] >> 8) : v;
            uint8_t* p = device + 4 * i;
            p[0] = uint8_t(w);
            p[1] = uint8_t(w >> 8);
            p[2] = uint8_t(w >> 16);
            p[3] = uint8_t(w >> 24);
        } else if (f.containerBits == 24) {
            uint8_t* p = device + 3 * i;
            p[0] = uint8_t(v >> 8);
            p[1] = uint8_t(v >> 16);
            p[2] = uint8_t(v >> 24);
        } else {
            uint8_t* p = device + 2 * i;
            p[0] = uint8_t(v >> 16);
            p[1] = uint8_t(v >> 24);
        }
    }
}

// Takes the lower of request and device for rate and width. A request of 48000 Hz and 32 bits
// against 96000 Hz and 24 in 32 gives 48000 Hz, 24 bits and in24of32 set. The lower rate need not
// be one the device has, which chooseFormat() checks afterwards.
AlsaRequest ChooseExclusiveFormat(AlsaRequest requested, const ExclusiveFormat& exclusive) {
    AlsaRequest r = requested;
    r.rate = std::min(requested.rate, exclusive.rate);
    r.bits = std::min(requested.bits, exclusive.validBits);
    r.in24of32 = r.bits == 24 && exclusive.containerBits == 32;
    return r;
}

// The buffer holds two periods, so one can play while the next is written: 10 ms at 48000 Hz is a
// period of 480 frames and a buffer of 960.
AlsaPeriod AlsaPeriodFor(int latencyMs, int64_t defaultPeriod100ns, int64_t minPeriod100ns, int rate) {
    AlsaPeriod p;
    p.duration100ns = BufferDuration100ns(latencyMs, defaultPeriod100ns, minPeriod100ns, rate);
    p.periodFrames = static_cast<int>(DurationFrames(p.duration100ns, rate));
    p.bufferFrames = 2 * p.periodFrames;
    return p;
}

std::vector<LayerEndpoint> ListAlsaDevices() {
    std::vector<LayerEndpoint> out;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0) return out;
    int capIndex = 0, renIndex = 0;
    for (void** h = hints; *h; ++h) {
        char* name = snd_device_name_get_hint(*h, "NAME");
        char* desc = snd_device_name_get_hint(*h, "DESC");
        char* ioid = snd_device_name_get_hint(*h, "IOID");
        // Only direct hardware is exclusive.
        if (name && std::string(name).rfind("hw:", 0) == 0) {
            for (bool capture : {true, false}) {
                // ALSA gives no IOID for a device that works in both directions, so such a name
                // passes twice and yields one capture and one playback entry.
                if (ioid && std::string(ioid) != (capture ? "Input" : "Output")) continue;
                LayerEndpoint e;
                e.name = name;
                e.description = desc ? desc : name;
                std::replace(e.description.begin(), e.description.end(), '\n', ' ');
                e.capture = capture;
                // Each direction counts on its own, so an index is only meaningful together with
                // the capture flag.
                e.index = capture ? capIndex++ : renIndex++;
                out.push_back(e);
            }
        }
        free(name);
        free(desc);
        free(ioid);
    }
    snd_device_name_free_hint(hints);
    return out;
}

// The thread has to be joined before the handles are closed, because run() uses them until it
// returns.
AlsaDriver::~AlsaDriver() {
    stopThread();
    releaseClients();
}

// Fixes the channel count first, then probes rate and width at that count, and last lowers the
// rate to the requested one where the device allows it. On false, errorText_ holds the reason and
// *chosen is left untouched.
bool AlsaDriver::chooseFormat(snd_pcm_t* pcm, bool capture, int channels, ExclusiveFormat* chosen) {
    const std::string device =
        std::string(capture ? "the input device " : "the output device ") + nameOf(capture);
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    int rc = snd_pcm_hw_params_any(pcm, hw);
    if (rc < 0) {
        errorText_ = "AlsaDriver: " + device + " cannot be used (" + snd_strerror(rc) + ").";
        return false;
    }
    // The fewest channels from what the lists reach up: a device with a fixed
    // count is opened at that count and the lists pick their channels from it.
    unsigned most = 0;
    snd_pcm_hw_params_get_channels_max(hw, &most);
    int count = 0;
    // Two channels asked of a device fixed at eight are tried as 2, 3 and so on until 8 is
    // accepted. Counts above 64 are not tried.
    for (unsigned c = static_cast<unsigned>(channels); c <= std::min(most, 64u) && count == 0; ++c)
        if (snd_pcm_hw_params_test_channels(pcm, hw, c) == 0) count = static_cast<int>(c);
    if (count == 0) {
        // Tested again only to get ALSA's error code for the message.
        rc = snd_pcm_hw_params_test_channels(pcm, hw, static_cast<unsigned>(channels));
        errorText_ = "AlsaDriver: " + device + " has " + std::to_string(most) + " channel(s), " +
                     std::to_string(channels) + " are needed (" + snd_strerror(rc) + ").";
        return false;
    }
    // The probe's widest width and highest rate at that channel count.
    const FormatTester accepts = AlsaFormatTester(pcm);
    // Overrides the channel count of each candidate, so the probe's channel loop has no effect and
    // only its order of rates and widths decides.
    const auto atCount = [&](const ExclusiveFormat& f) {
        ExclusiveFormat g = f;
        g.channels = count;
        return g;
    };
    const ExclusiveFormat probed =
        atCount(ProbeExclusiveFormat([&](const ExclusiveFormat& f) { return accepts(atCount(f)); }));
    // The probe also returns a candidate when the device refused them all, so only this second
    // test tells success from failure.
    if (!accepts(probed)) {
        rc = snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S32_LE);
        errorText_ = "AlsaDriver: " + device +
                     " takes no 16, 24 or 32-bit integer samples at 32 to 192 kHz (" +
                     snd_strerror(rc < 0 ? rc : -EINVAL) + ").";
        return false;
    }
    // Asking for 32 bits leaves the device's own width in place, so only rate_ can lower anything:
    // 48000 asked of a 192000 Hz device gives 48000.
    const AlsaRequest r = ChooseExclusiveFormat(AlsaRequest{rate_, 32, false}, probed);
    *chosen = ExclusiveFormat{count, r.rate, r.bits, probed.containerBits};
    // Below the request but not a rate of the device's: the device's own.
    if (!accepts(*chosen)) chosen->rate = probed.rate;
    return true;
}

// Each call narrows the same parameter set, and only the final snd_pcm_hw_params() applies it to
// the device. The rate must match exactly, since both directions run frame for frame, while period
// and buffer may settle on a size nearby.
bool AlsaDriver::configure(snd_pcm_t* pcm, const ExclusiveFormat& format, bool capture) {
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    unsigned rate = static_cast<unsigned>(format.rate);
    snd_pcm_uframes_t period = static_cast<snd_pcm_uframes_t>(period_.periodFrames);
    snd_pcm_uframes_t buffer = static_cast<snd_pcm_uframes_t>(period_.bufferFrames);
    int dir = 0;
    // The step that failed and ALSA's reason go into the error text.
    const char* step = "";
    int rc = 0;
    // The || chain below stops at the first failure, so step and rc still describe that call when
    // the message is built.
    const auto fails = [&](const char* what, int result) {
        step = what;
        rc = result;
        return rc < 0;
    };
    if (fails("hw params", snd_pcm_hw_params_any(pcm, hw)) ||
        fails("access", snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) ||
        fails("sample format", snd_pcm_hw_params_set_format(pcm, hw, PcmFormat(format))) ||
        fails("channels", snd_pcm_hw_params_set_channels(pcm, hw, static_cast<unsigned>(format.channels))) ||
        fails("rate", snd_pcm_hw_params_set_rate(pcm, hw, rate, 0)) ||
        fails("period", snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, &dir)) ||
        fails("buffer", snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer)) ||
        fails("hw params", snd_pcm_hw_params(pcm, hw))) {
        errorText_ = std::string("AlsaDriver: Format unsupported (") + (capture ? "capture" : "render") +
                     ", " + nameOf(capture) + ", " + step + ": " + snd_strerror(rc) + ")";
        return false;
    }
    // Playback starts with the first period written, not once the buffer is full.
    snd_pcm_sw_params_t* sw;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(pcm, sw) == 0) {
        // By now period holds the size ALSA settled on, which can differ from
        // period_.periodFrames.
        snd_pcm_sw_params_set_start_threshold(pcm, sw, period);
        snd_pcm_sw_params_set_avail_min(pcm, sw, period);
        snd_pcm_sw_params(pcm, sw);
    }
    return true;
}

// An earlier pair of devices is closed first, so the thread must already be stopped. On false, a
// device opened here stays open until the next call or the destructor, and the error text keeps
// Start() from running.
bool AlsaDriver::openDevices(const std::string& captureName, const std::string& renderName, int latencyMs,
                             int rate, int captureChannels, int renderChannels) {
    releaseClients();
    errorText_.clear();
    rate_ = rate;
    captureName_ = captureName;
    renderName_ = renderName;
    // Why a device cannot be used (missing, held by another program) is ALSA's own text.
    int rc = snd_pcm_open(&capture_, captureName.c_str(), SND_PCM_STREAM_CAPTURE, 0);
    if (rc < 0) {
        // Cleared so that releaseClients() doesn't close a handle that was never opened.
        capture_ = nullptr;
        errorText_ = "AlsaDriver: Unable to find device: " + captureName + " (" + snd_strerror(rc) + ")";
        return false;
    }
    rc = snd_pcm_open(&render_, renderName.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (rc < 0) {
        render_ = nullptr;
        errorText_ = "AlsaDriver: Unable to find device: " + renderName + " (" + snd_strerror(rc) + ")";
        return false;
    }
    if (!chooseFormat(capture_, true, std::max(1, captureChannels), &capFormat_) ||
        !chooseFormat(render_, false, std::max(1, renderChannels), &renFormat_))
        return false;
    // One frame out per frame in: both devices run at one rate.
    if (capFormat_.rate != renFormat_.rate) {
        // The playback side gives way first: with capture at 48000 and playback at 44100, playback
        // is tried at 48000, and only if that is refused is capture tried at 44100.
        const FormatTester capOk = AlsaFormatTester(capture_), renOk = AlsaFormatTester(render_);
        ExclusiveFormat r = renFormat_, c = capFormat_;
        r.rate = capFormat_.rate;
        c.rate = renFormat_.rate;
        if (renOk(r)) {
            renFormat_ = r;
        } else if (capOk(c)) {
            capFormat_ = c;
        } else {
            errorText_ = "AlsaDriver: the input device " + captureName + " runs at " +
                         std::to_string(capFormat_.rate) + " Hz, the output device " + renderName + " at " +
                         std::to_string(renFormat_.rate) + " Hz; choose two devices of one rate.";
            return false;
        }
    }
    // From here on rate_ is the rate the devices run at, no longer the requested one; the period
    // and the time stamps are computed from it.
    rate_ = capFormat_.rate;
    capCh_ = capFormat_.channels;
    renCh_ = renFormat_.channels;
    // The device's minimum period, in 100-ns units.
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    // Stands when the device can't be asked. Ten units of 100 ns make a microsecond, so it becomes
    // 30000 below, and the floor of 10000 is 1 ms.
    unsigned minUs = 3000;
    int dir = 0;
    if (snd_pcm_hw_params_any(capture_, hw) >= 0) snd_pcm_hw_params_get_period_time_min(hw, &minUs, &dir);
    const int64_t minPeriod = std::max<int64_t>(static_cast<int64_t>(minUs) * 10, 10000);
    period_ = AlsaPeriodFor(latencyMs, std::max(kAlsaDefaultPeriod100ns, minPeriod), minPeriod, rate_);
    const int widest = std::max(capCh_, renCh_);
    // The whole buffer of the wider device has to fit at four bytes a sample: 960 frames of 2
    // channels need 7680 bytes. The product is taken in 64 bits so that it can't overflow.
    if (static_cast<int64_t>(period_.bufferFrames) * widest * 4 > kAlsaScratchBytes) {
        errorText_ = "AlsaDriver: A period of " + std::to_string(period_.periodFrames) +
                     " frames does not fit the " + std::to_string(kAlsaScratchBytes) + "-byte block.";
        return false;
    }
    if (!configure(capture_, capFormat_, true) || !configure(render_, renFormat_, false)) return false;
    device_.assign(kAlsaScratchBytes / 4, 0);
    scratch_.assign(kAlsaScratchBytes / 4, 0);
    // One byte buffer serves both directions in turn and stays empty when neither needs a
    // conversion.
    raw_.assign(Native32(capFormat_) && Native32(renFormat_) ? 0 : kAlsaScratchBytes, 0);
    return true;
}

// The callback is kept as a plain pointer and is called from the thread, so it has to outlive that
// thread. The two lists are copied.
bool AlsaDriver::Start(BlockCallback* callback, const std::vector<LayerChannel>& inputList,
                       const std::vector<LayerChannel>& outputList) {
    if (!errorText_.empty()) return false;
    if (!capture_ || !render_ || !callback) {
        errorText_ = "AlsaDriver: not initialised";
        return false;
    }
    callback_ = callback;
    inputList_ = inputList;
    outputList_ = outputList;
    captured_ = 0;
    renderError_ = 0;
    snd_pcm_prepare(render_);
    // One period of silence first.
    std::fill(device_.begin(), device_.begin() + static_cast<long>(period_.periodFrames) * renCh_, 0);
    // Zero is silence at each of the integer widths, so device_ can go out unconverted. The
    // playback then has a period in hand before the first captured block arrives.
    snd_pcm_writei(render_, device_.data(), static_cast<snd_pcm_uframes_t>(period_.periodFrames));
    snd_pcm_prepare(capture_);
    if (snd_pcm_start(capture_) < 0) {
        errorText_ = "AlsaDriver: Unable to start capture stream.";
        return false;
    }
    // Set before the thread exists, or run() could see false and return at once.
    running_ = true;
    thread_ = std::thread(&AlsaDriver::run, this);
    return true;
}

void AlsaDriver::run() {
    const int nIn = static_cast<int>(inputList_.size());
    const int nOut = static_cast<int>(outputList_.size());
    // The most frames that fit the buffers at the widest layout in use. The lists count too, as
    // they may name more entries than a device has channels.
    const int piece = kAlsaScratchBytes / 4 / std::max({capCh_, renCh_, nIn, nOut, 1});
    int waitedMs = 0;
    while (running_.load()) {
        // Waits in slices so a stop is seen at once; the 3000 ms rule counts the slices.
        const int rc = snd_pcm_wait(capture_, 100);
        if (!running_.load()) break;
        if (rc < 0) {
            // An overrun is recovered; a device that went away only returns errors.
            if (rc == -EPIPE) xruns_.fetch_add(1);
            if (snd_pcm_recover(capture_, rc, 1) < 0) return fail(true, rc);
            // Recovery only prepares the stream; a capture has to be started again before the next
            // wait can see data.
            snd_pcm_start(capture_);
            continue;
        }
        if (rc == 0) {
            waitedMs += 100;
            // A device that stays quiet is restarted and counted in restarts_, not reported as
            // lost, so the thread goes on waiting.
            if (waitedMs >= kAlsaCaptureTimeoutMs) {
                snd_pcm_drop(capture_);
                snd_pcm_prepare(capture_);
                snd_pcm_start(capture_);
                restarts_.fetch_add(1);
                waitedMs = 0;
            }
            continue;
        }
        waitedMs = 0;
        snd_pcm_sframes_t avail = snd_pcm_avail_update(capture_);
        if (avail < 0) {
            xruns_.fetch_add(1);
            if (snd_pcm_recover(capture_, static_cast<int>(avail), 1) < 0)
                return fail(true, static_cast<int>(avail));
            snd_pcm_start(capture_);
            continue;
        }
        // At least a period: the pulse plugin reports only what it has fetched, and a
        // blocking read of a period keeps it fetching at the device's pace.
        const int frames = static_cast<int>(
            std::min<snd_pcm_sframes_t>(std::max<snd_pcm_sframes_t>(avail, period_.periodFrames), piece));
        const bool convert = !Native32(capFormat_);
        snd_pcm_sframes_t got =
            snd_pcm_readi(capture_, convert ? static_cast<void*>(raw_.data()) : device_.data(),
                          static_cast<snd_pcm_uframes_t>(frames));
        if (got < 0) {
            if (snd_pcm_recover(capture_, static_cast<int>(got), 1) < 0)
                return fail(true, static_cast<int>(got));
            snd_pcm_start(capture_);
            continue;
        }
        const int n = static_cast<int>(got);
        if (convert) DeviceSamplesToInt32(raw_.data(), capFormat_, n * capCh_, device_.data());
        // The stream position of the block's first frame in microseconds, so it is taken before
        // captured_ grows: 48000 frames at 48000 Hz give 1000000. Only frames that were read
        // count; those lost in an overrun don't move it.
        const int64_t stamp = captured_.load() * 1000000 / rate_;
        if (!Direct(inputList_, capCh_)) {
            GatherChannels(device_.data(), capCh_, n, inputList_.data(), nIn, scratch_.data());
            callback_->Input(scratch_.data(), n * nIn * 4, stamp);
        } else {
            callback_->Input(device_.data(), n * capCh_ * 4, stamp);
        }
        captured_ += n;
        // One frame of output per captured frame, as a full-duplex device: the receive
        // buffer and the return recording are paced by that. When the capture runs
        // ahead of the playback (another clock, a stall), what the playback has no
        // room for is dropped after it was produced, so the latency stays bounded.
        snd_pcm_sframes_t room = snd_pcm_avail_update(render_);
        if (room < 0) {
            xruns_.fetch_add(1);
            if (snd_pcm_recover(render_, static_cast<int>(room), 1) < 0)
                return fail(false, static_cast<int>(room));
            // Recovery empties the playback buffer, so the room has to be read anew.
            room = snd_pcm_avail_update(render_);
        }
        // Without room the client is still asked for its n frames; they are dropped, not played.
        render(n, static_cast<int>(std::max<snd_pcm_sframes_t>(room, 0)));
        // render() returns a frame count, so a lost playback device is reported through
        // renderError_, which write() sets.
        if (renderError_ < 0) return fail(false, renderError_);
    }
}

// Returns the frames taken from the client, dropped ones included. With 480 frames and room for
// 300, the client delivers 480, 300 are written and 180 go to droppedRender_.
int AlsaDriver::render(int frames, int room) {
    const bool scatter = !Direct(outputList_, renCh_);
    const int nOut = static_cast<int>(outputList_.size());
    const int width = scatter ? nOut : renCh_;
    // With a channel list the client fills scratch_ and the scatter step spreads it into device_,
    // which is where write() takes its samples from.
    int32_t* target = scatter ? scratch_.data() : device_.data();
    int done = 0;
    while (done < frames && running_.load()) {
        // Zeroed first: a block the hand-over leaves alone plays silence, never the
        // samples last captured into the same memory.
        std::fill(target, target + static_cast<size_t>(frames - done) * width, 0);
        const int bytes = (frames - done) * width * 4;
        const int delivered = callback_->Output(target, bytes);
        // The hand-over fills at most its output latency's worth and returns what it
        // filled: only that is written, the rest of the frames are asked for again.
        const int got = delivered >= bytes ? frames - done : std::max(0, delivered) / (width * 4);
        // Bytes are rounded down to whole frames: 20 bytes at a width of 2 are 2 frames. Getting
        // none ends the block, since asking on could loop without end.
        if (got == 0) {
            shortOutputs_.fetch_add(1);
            return done;
        }
        done += got;
        const int play = std::min(got, room);
        if (got > play) droppedRender_ += got - play;
        // The loop goes on asking even when nothing can be played, which keeps the client in step
        // with the capture.
        if (play == 0) continue;
        if (scatter) ScatterChannels(scratch_.data(), outputList_.data(), nOut, play, device_.data(), renCh_);
        if (!write(play)) return done;
        room -= play;
    }
    return done;
}

// The pulse plugin and some drivers take fewer frames than offered: the rest of the
// block is offered again; an underrun is recovered once and the block written anew.
bool AlsaDriver::write(int frames) {
    int done = 0, recoveries = 0;
    const bool convert = !Native32(renFormat_);
    // The step through raw_ depends on the container: 2 channels of packed 24 bits are 6 bytes a
    // frame. device_ counts in samples, so its offset needs no byte size.
    const size_t frameBytes = static_cast<size_t>(renCh_) * static_cast<size_t>(renFormat_.containerBits / 8);
    if (convert) Int32ToDeviceSamples(device_.data(), renFormat_, frames * renCh_, raw_.data());
    while (done < frames && running_.load()) {
        const void* from =
            convert ? static_cast<const void*>(raw_.data() + static_cast<size_t>(done) * frameBytes)
                    : static_cast<const void*>(device_.data() + static_cast<size_t>(done) * renCh_);
        const snd_pcm_sframes_t wr =
            snd_pcm_writei(render_, from, static_cast<snd_pcm_uframes_t>(frames - done));
        if (wr > 0) {
            done += static_cast<int>(wr);
            continue;
        }
        // Waits at most 100 ms for room, so that a stop is still noticed by the loop condition.
        if (wr == 0) {
            snd_pcm_wait(render_, 100);
            continue;
        }
        if (wr == -EPIPE) xruns_.fetch_add(1);
        // A second error within one block gives the block up without setting renderError_, so
        // run() carries on with the next one. Only a failed recovery counts as a lost device.
        if (recoveries++ > 0) return false;
        const int rc = snd_pcm_recover(render_, static_cast<int>(wr), 1);
        if (rc < 0) {
            renderError_ = rc;
            return false;
        }
    }
    // Also reached when a stop cut the loop short, so true doesn't mean that all frames were
    // written.
    return true;
}

// Runs on the audio thread, so it only clears running_ and leaves the join to stopThread(). The
// error text it sets makes Start() refuse until openDevices() has cleared it.
void AlsaDriver::fail(bool capture, int error) {
    errorText_ = std::string("AlsaDriver: the ") + (capture ? "input" : "output") + " device " +
                 (capture ? captureName_ : renderName_) + " is no longer available (" + snd_strerror(error) +
                 "); choose another one.";
    running_ = false;
    // Called on the audio thread: a client that stopped the driver from in here would have the
    // thread join itself.
    if (callback_) callback_->DeviceFailed();
}

// The join comes first because run() may still be reading or writing. Dropping discards what is
// queued and doesn't play it out. The handles stay open, and calling this again does no harm.
void AlsaDriver::stopThread() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    if (capture_) snd_pcm_drop(capture_);
    if (render_) snd_pcm_drop(render_);
}

// Must follow the join. Clearing both handles keeps a later call, from openDevices() or the
// destructor, from closing them twice.
void AlsaDriver::releaseClients() {
    if (capture_) snd_pcm_close(capture_);
    if (render_) snd_pcm_close(render_);
    capture_ = render_ = nullptr;
}

}   // namespace zenu_devices
