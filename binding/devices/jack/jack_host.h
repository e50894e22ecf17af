#pragma once

// JACK in the role of the system's low-latency driver host: one JACK client
// per "driver" (a JACK server name), its physical ports as the driver's
// channels, the process callback as the buffer switch. JACK runs float32; the
// host reports 32-bit little-endian integer samples to the rest of the system
// and converts with clamping inside the buffer switch.
//
// Thread ownership: one host per process (process-wide state, as JACK clients
// are per server). Every operation runs in the GUI thread; the buffer switch
// runs in JACK's real-time process thread and touches only the state written
// before activation (it allocates nothing and takes no lock).

#include <cstdint>
#include <string>
#include <vector>

#include "../driver_callbacks.h"

namespace zenu_devices {

constexpr int kHostMaxDrivers = 32;
constexpr int kHostMaxDriverNameChars = 31;
constexpr int kHostMaxBuffersPerDirection = 8;
constexpr int kHostMaxProbedChannels = 256;
// The interleave block shared by both directions; a period of the channels in
// use that does not fit it is refused at start.
constexpr int kHostInterleaveBytes = 131072;

// Integer sample types of the driver interface and their conversion into and
// out of the interleaved 32-bit samples (audio in the top bits).
enum HostSampleType : int {
    kInt16MSB = 0,
    kInt24MSB = 1,
    kInt32MSB = 2,
    kInt16LSB = 16,
    kInt24LSB = 17,
    kInt32LSB = 18,
    kInt32LSB24 = 27,
};
// False (nothing written) for a type outside the table.
bool HostToInt32(int type, const void* src, int frames, int32_t* dst, int dstStride);
bool HostFromInt32(int type, const int32_t* src, int srcStride, int frames, void* dst);
// Bytes per sample used to clear an output buffer; `previous` for types that set none.
int HostClearBytesPerSample(int type, int previous);
// The host's answer to a driver message.
long HostMessageAnswer(long selector, long value);
// Microseconds of `frames` at `rate`, integer: the buffer switch's time stamp.
int64_t HostTimeStampUs(int64_t frames, int rate);
// JACK float <-> 32-bit integer, clamped: +1.0 would overflow 2^31.
int32_t FloatToInt32Clamped(float v);
float Int32ToFloat(int32_t v);

// The configured JACK server names (empty: "default"), at most 32, each at
// most 31 characters.
std::vector<std::string> ListJackDrivers(const std::vector<std::string>& configured);
// Those of ListJackDrivers(configured) whose server takes a client now.
std::vector<std::string> AnsweringJackDrivers(const std::vector<std::string>& configured);

struct HostProbe {
    int inputs = 0, outputs = 0;
    std::vector<std::string> inputNames, outputNames;   // physical ports' short names
};
// True on failure (as the driver interface's probe): the server cannot be
// reached or has no physical ports.
bool JackProbeDriver(const std::string& name, HostProbe* out);

struct HostStartResult {
    int rate = 1;   // the rate the server runs at; 1 failure; 2 no inputs or outputs
    std::string error;   // why a start failed
};
// Opens a client on server `driverName`, maps the lists' channels by port
// name (an unknown name keeps its position), registers and connects one port
// per mapped channel (at most 8 per direction; the handed blocks still carry
// every list channel, those without a port silent) and activates the client.
HostStartResult JackStart(const std::string& driverName, const std::vector<LayerChannel>& input,
                          const std::vector<LayerChannel>& output, int sampleRate, BlockCallback* callback);
// The period follows the server's buffer-size changes. A server that shuts down,
// or a new period that does not fit the interleave block, ends the hand-over:
// the callback's DeviceFailed is called and JackRuntimeError() says why.
void JackStop();
void JackCloseDriver();
// Starts a JACK control program when one is installed; otherwise returns the
// message to show.
std::string OpenJackControlPanel(const std::string& driverName);

// State of the running host, for the caller and tests.
struct HostStatus {
    bool buffersCreated = false;
    int blockFrames = 0;
    int inputBuffers = 0, outputBuffers = 0;
    int inputListCount = 0, outputListCount = 0;
    std::vector<int> inputMap, outputMap;   // device channel per list entry
    std::string clientName;
    int xruns = 0;   // reported by the server: any client's or its own lateness
    int lateCycles = 0;   // our process callback ran longer than one period
    int64_t longestCycleNs = 0;   // our longest process callback
    int64_t frameCounter = 0;
    int64_t firstStampUs = -1;
};
HostStatus JackHostStatus();
// Empty while the running client works.
std::string JackRuntimeError();

}   // namespace zenu_devices
