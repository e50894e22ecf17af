#pragma once

// Shared-mode audio over PulseAudio (or pipewire-pulse), in the driver role
// of the system's shared/exclusive device driver: enumeration, the opening of
// one record and one playback stream by the latency rule, and one audio
// thread that takes each captured period to the block callback and takes as
// many frames from it for playback as were captured (what the sink has no room
// for after a stall is dropped).
//
// Thread ownership: the object lives in the creating (GUI) thread, which
// calls every operation; run() is the audio thread. libpulse callbacks run on
// the threaded main loop's own thread and only touch the capture ring and
// the main loop's signal. errorText is written by the audio thread only while
// it runs.

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "../driver_callbacks.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace zenu_devices {

// PulseAudio has no device period: these stand in for it (100-ns units).
constexpr int64_t kPulseDefaultPeriod100ns = 100000;   // 10 ms
constexpr int64_t kPulseMinPeriod100ns = 30000;   // 3 ms
// Scratch blocks are part of the object; an opening whose period of the
// channels in use does not fit is refused rather than overrun.
constexpr int kPulseScratchBytes = 524288;
// Playback queue: two periods plus a slack. The render side writes once per
// capture wake-up, and the monitors and the server deliver in bursts; with two
// periods alone a loaded machine underran the sink several times a second, and
// scheduling delays are a matter of time, not of periods.
constexpr int kPulseRenderSlackMs = 60;
// The capture wait before the record stream is restarted.
constexpr int kCaptureTimeoutMs = 3000;

struct PulseFormat {
    int rate = 48000;
    int channels = 2;   // the channels of the device stream as opened
    int bits = 32;
};

struct PulseEndpoint {
    int valid = 0;
    int index = 0;
    std::string name;   // PulseAudio's name (the id)
    std::string description;   // the friendly name
    bool defaultRender = false;
    bool defaultCapture = false;
    bool monitor = false;
    PulseFormat mixFormat;   // sample_spec rate and channels
};

// Lists the sinks and sources of the server (empty: the default server),
// real sources first and then the sink monitors as capture endpoints.
// Returns false with *error set when the server cannot be reached.
bool ListPulseDevices(const std::string& server, std::vector<LayerEndpoint>* out, std::string* error);

class PulseDriver : public QThread {
    Q_OBJECT
public:
    explicit PulseDriver(const std::string& server = std::string());
    ~PulseDriver() override;

    // Enumeration with the name filters of the shared-mode driver.
    void getDeviceInfo(const std::string& captureName, const std::string& renderName);
    // Opens one record and one playback stream; the formats are adjusted to
    // the mix rate (shared mode). True when both opened.
    bool openDevices(const std::string& captureName, const std::string& renderName, int latencyMs,
                     PulseFormat* inputFormat, PulseFormat* outputFormat);
    // A pre-roll of one buffer of silence, the channel lists copied for the
    // thread, then the thread.
    bool StartDriver(BlockCallback* callback, const std::vector<LayerChannel>& inputList,
                     const std::vector<LayerChannel>& outputList, int inputRate);
    // Wakes the audio thread and joins it; never terminates it.
    void stopThread();
    void releaseClients();

    const std::string& errorText() const { return errorText_; }
    const std::vector<PulseEndpoint>& captureEndpoints() const { return captureEndpoints_; }
    const std::vector<PulseEndpoint>& renderEndpoints() const { return renderEndpoints_; }
    int captureBufferFrames() const { return captureBufferFrames_; }
    int renderBufferFrames() const { return renderBufferFrames_; }
    int64_t bufferDuration100ns() const { return duration100ns_; }
    int captureRestarts() const { return captureRestarts_.load(); }
    int64_t capturedFrames() const { return capturedFrames_.load(); }
    int64_t droppedCaptureFrames() const { return droppedFrames_.load(); }
    // Times the playback stream ran dry since it was opened.
    int renderUnderflows() const { return renderUnderflows_.load(); }
    // Frames taken from the hand-over that the sink had no room for (after a stall).
    int64_t droppedRenderFrames() const { return droppedRenderFrames_.load(); }

signals:
    // The audio thread ended on its own: a device or the server went away (errorText()).
    void finishedThread();

public slots:
    void threadFinished() { emit finishedThread(); }

protected:
    void run() override;

private:
    bool connectContext();
    bool initCaptureDevice(const std::string& name, PulseFormat* format);
    bool initRenderDevice(const std::string& name, PulseFormat* format);
    const PulseEndpoint* choose(const std::vector<PulseEndpoint>& list, const std::string& name,
                                bool capture) const;
    // False when the stream can no longer be corked and flushed (its device is gone).
    bool restartCapture();
    // Ends the thread on a vanished device or server: the error text says which,
    // the callback and finishedThread are told.
    void endOnLoss();
    std::string lostText();
    static void ReadCallback(pa_stream* s, size_t bytes, void* self);
    static void UnderflowCallback(pa_stream* s, void* self);
    // A running stream that fails or ends wakes the audio thread.
    static void StateCallback(pa_stream* s, void* self);

    std::string server_;
    std::string errorText_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* capture_ = nullptr;
    pa_stream* render_ = nullptr;
    std::vector<PulseEndpoint> captureEndpoints_, renderEndpoints_;
    std::string captureName_, renderName_;   // PulseAudio names of the open streams
    PulseFormat captureFormat_, renderFormat_;
    int captureBufferFrames_ = 0, renderBufferFrames_ = 0;
    int64_t duration100ns_ = 0;
    int latencyMs_ = -1;

    // Capture ring: written by the main loop thread, read by the audio thread.
    std::mutex ringLock_;
    std::condition_variable ringWake_;
    std::vector<int32_t> ring_;
    size_t ringRead_ = 0, ringFill_ = 0;
    bool streamLost_ = false;   // a stream failed: set by the main loop thread

    std::atomic<bool> running_{false};
    std::atomic<int> captureRestarts_{0};
    std::atomic<int64_t> capturedFrames_{0};
    std::atomic<int64_t> droppedFrames_{0};
    std::atomic<int> renderUnderflows_{0};
    std::atomic<int64_t> droppedRenderFrames_{0};
    BlockCallback* callback_ = nullptr;
    std::vector<LayerChannel> inputList_, outputList_;
    int inputRate_ = 48000;
    std::vector<int32_t> captureScratch_, renderScratch_, deviceBlock_;
};

}   // namespace zenu_devices
