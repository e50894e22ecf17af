#pragma once

// Exclusive-mode audio over alsa-lib on hw: devices: the exclusive format
// probe and choice made on open (sample format, rate and channels the device
// takes), the period/buffer from the latency rule, and
// an audio thread paced by the capture device (snd_pcm_wait) that plays as
// many frames as were captured, asking the hand-over again for what one call
// did not fill.
//
// Thread ownership: the object lives in the creating (GUI) thread, which
// calls every operation; run() is the audio thread and alone touches the PCMs
// while it runs.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../driver_callbacks.h"

typedef struct _snd_pcm snd_pcm_t;

namespace zenu_devices {

struct ExclusiveFormat {
    int channels = 1;
    int rate = 32000;
    int validBits = 16;
    int containerBits = 16;
};

// Asks a device whether it takes one format; the real one tests hw params,
// tests pass a capability table.
using FormatTester = std::function<bool(const ExclusiveFormat&)>;
// Channel counts 64..1 x rates 192k..32k x widths (32/32, 24/32, 24/24,
// 16/16), the width varying fastest; the first accepted candidate, or the
// last candidate when none is.
ExclusiveFormat ProbeExclusiveFormat(const FormatTester& accepts);
// The hw params tester of an opened PCM.
FormatTester AlsaFormatTester(snd_pcm_t* pcm);

struct AlsaRequest {
    int rate = 48000;
    int bits = 32;
    bool in24of32 = false;   // 24 valid bits in 32-bit containers
};
// Exclusive mode: the smaller of the requested and the exclusive rate and
// bits; 24 bits on a device with 32-bit containers is 24-in-32.
AlsaRequest ChooseExclusiveFormat(AlsaRequest requested, const ExclusiveFormat& exclusive);

// Device samples of a probed format (16/16, 24/24 packed, 24/32, 32/32, little
// endian) to and from the 32-bit full-scale samples of the hand-over.
void DeviceSamplesToInt32(const uint8_t* device, const ExclusiveFormat& format, int samples, int32_t* out);
void Int32ToDeviceSamples(const int32_t* in, const ExclusiveFormat& format, int samples, uint8_t* device);

// Period and buffer in frames from the latency rule: the period is the
// aligned duration, the buffer two periods.
struct AlsaPeriod {
    int64_t duration100ns = 0;
    int periodFrames = 0;
    int bufferFrames = 0;
};
AlsaPeriod AlsaPeriodFor(int latencyMs, int64_t defaultPeriod100ns, int64_t minPeriod100ns, int rate);

// hw: devices from the ALSA name hints.
std::vector<LayerEndpoint> ListAlsaDevices();

constexpr int kAlsaScratchBytes = 524288;
constexpr int kAlsaCaptureTimeoutMs = 3000;
constexpr int64_t kAlsaDefaultPeriod100ns = 100000;

class AlsaDriver {
public:
    AlsaDriver() = default;
    ~AlsaDriver();
    AlsaDriver(const AlsaDriver&) = delete;
    AlsaDriver& operator=(const AlsaDriver&) = delete;

    // Opens capture and playback (interleaved) with the latency rule. Each
    // device's format is probed: the widest sample width it takes, the smaller
    // of `rate` and its rate (both devices at one rate), and the fewest channels
    // from the given count up (more than the lists reach: the thread gathers and
    // scatters). A device that takes none of these is refused with ALSA's reason,
    // as is a period that does not fit the scratch blocks.
    bool openDevices(const std::string& captureName, const std::string& renderName, int latencyMs, int rate,
                     int captureChannels, int renderChannels);
    bool Start(BlockCallback* callback, const std::vector<LayerChannel>& inputList,
               const std::vector<LayerChannel>& outputList);
    // Clears the flag and joins; the thread waits in slices, so this is quick.
    void stopThread();
    void releaseClients();

    const std::string& errorText() const { return errorText_; }
    const AlsaPeriod& period() const { return period_; }
    // What openDevices chose; the rate is the one both devices run at.
    int rate() const { return rate_; }
    const ExclusiveFormat& captureFormat() const { return capFormat_; }
    const ExclusiveFormat& renderFormat() const { return renFormat_; }
    int64_t capturedFrames() const { return captured_.load(); }
    int captureRestarts() const { return restarts_.load(); }
    int xruns() const { return xruns_.load(); }
    // Render passes the hand-over left without a single frame.
    int shortOutputs() const { return shortOutputs_.load(); }
    // Frames taken from the hand-over that the playback had no room for.
    int64_t droppedRenderFrames() const { return droppedRender_.load(); }

private:
    void run();
    // Takes `frames` from the hand-over, writes at most `room` of them; frames taken.
    int render(int frames, int room);
    bool write(int frames);
    // The device's format for `channels` at about rate_; false with errorText_.
    bool chooseFormat(snd_pcm_t* pcm, bool capture, int channels, ExclusiveFormat* chosen);
    bool configure(snd_pcm_t* pcm, const ExclusiveFormat& format, bool capture);
    const std::string& nameOf(bool capture) const { return capture ? captureName_ : renderName_; }
    // Ends the thread on a device that returns only errors: the error text names it
    // and the callback is told.
    void fail(bool capture, int error);

    std::string errorText_;   // written by the thread only when it ends on a failure
    std::string captureName_, renderName_;
    int renderError_ = 0;   // a playback error no recovery cleared (thread only)
    snd_pcm_t* capture_ = nullptr;
    snd_pcm_t* render_ = nullptr;
    int rate_ = 48000, capCh_ = 2, renCh_ = 2;
    ExclusiveFormat capFormat_{2, 48000, 32, 32}, renFormat_{2, 48000, 32, 32};
    AlsaPeriod period_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<int64_t> captured_{0};
    std::atomic<int> restarts_{0};
    std::atomic<int> xruns_{0};
    std::atomic<int> shortOutputs_{0};
    std::atomic<int64_t> droppedRender_{0};
    BlockCallback* callback_ = nullptr;
    std::vector<LayerChannel> inputList_, outputList_;
    std::vector<int32_t> device_, scratch_;
    std::vector<uint8_t> raw_;   // device samples of a format other than 32/32
};

}   // namespace zenu_devices
