#pragma once
// Coded frames, an Icecast server and an HTTP fetch for the stream tests.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "process.h"
#include "tempdir.h"

struct ShoutClient;

namespace st {

using Frame = std::vector<uint8_t>;

// MPEG-1/2 Layer II frames of an elementary stream; stops at the first bad header.
std::vector<Frame> SplitMpegAudio(const std::vector<uint8_t>& data);
// ADTS frames; stops at the first bad header.
std::vector<Frame> SplitAdts(const std::vector<uint8_t>& data);

// A tone coded by ffmpeg ("mp2" or "aac"), split into frames. Empty on failure.
std::vector<Frame> FfmpegFrames(const std::string& dir, const std::string& codec, int rate, int channels,
                                int kbps, double seconds, double toneHz);
// HE-AAC (SBR) ADTS frames of a tone from fdk-aac, which ffmpeg here cannot make.
std::vector<Frame> HeAacFrames(int rate, int channels, int kbps, double seconds, double toneHz);

std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Body of an HTTP GET to 127.0.0.1:port ("" on failure), with optional basic auth.
std::string HttpGet(int port, const std::string& path, const std::string& userColonPassword = "");

// An icecast2 on 127.0.0.1, its SHOUTcast source port on port + 1.
class Icecast {
public:
    static constexpr const char* kSourcePassword = "source-secret";
    static constexpr const char* kAdminPassword = "admin-secret";
    static constexpr const char* kIcyMount = "/icy";

    bool Start(const zt::TempDir& dir);
    int port() const { return port_; }
    std::string Log() const;
    // Text of /status-json.xsl.
    std::string Status() const { return HttpGet(port_, "/status-json.xsl"); }
    // The status page's JSON object of one mount ("" when it is not listed).
    std::string MountStatus(const std::string& mount) const;
    // Waits until the status page lists the mount (and, when given, the title).
    bool WaitForMount(const std::string& mount, const std::string& title, int timeoutMs) const;
    // Kills the server at once.
    void Kill() { process_.Stop(std::chrono::milliseconds(0)); }

private:
    int port_ = -1;
    std::string logDir_;
    zt::PeerProcess process_;
};

// Sends frames through the client at their real-time pace on a thread of its own.
class PacedFeeder {
public:
    PacedFeeder(::ShoutClient* client, std::vector<Frame> frames, double frameMs);
    ~PacedFeeder();
    void Join();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Decodes `seconds` of the mount with ffmpeg into a WAV file of `channels` (a mono
// stream is heard as mono: ffmpeg's upmix level differs with and without resampling);
// true when ffmpeg succeeded.
bool ListenToMount(const zt::TempDir& dir, int port, const std::string& mount, double seconds,
                   const std::string& wavPath, int channels = 2);

// Listens to a mount carrying LOAS (the low-delay AAC profiles, which ffmpeg's LATM
// decoder does not take) for about `seconds` and decodes it with libfdk-aac into
// interleaved float samples. False when nothing decodable arrived.
bool ListenToLoasMount(const zt::TempDir& dir, int port, const std::string& mount, double seconds,
                       std::vector<float>* samples, int* rate, int* channels);

}   // namespace st
