#pragma once

// Private sound servers for device tests: a PulseAudio daemon with null sinks
// and a JACK server on the dummy driver. Each lives in its own temporary
// folder, is reached only through the address it hands out, and is stopped by
// PID on destruction. Thread ownership: the test's own thread.

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "process.h"
#include "tempdir.h"

namespace zt {

struct NullSinkSpec {
    std::string name;   // sink name; its monitor source is "<name>.monitor"
    int channels = 2;
    int rate = 48000;
    std::string description;   // empty: PulseAudio's own
};

class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Starts the daemon with the given null sinks (the first is the default);
    // false with Error() when it did not come up within a few seconds.
    bool Start(const std::vector<NullSinkSpec>& sinks);
    void Stop();
    // Stops the daemon by PID and starts it again at the same address with the
    // same null sinks, as a desktop's server that is restarted.
    bool Restart();

    // "unix:/.../native", for PULSE_SERVER or pa_context_connect.
    const std::string& Server() const { return server_; }
    // Sets PULSE_SERVER in this process so libpulse and Qt reach this daemon.
    void ExportToEnvironment() const;

    // Runs a pactl command against this daemon; returns its exit code, output in *out.
    int Pactl(const std::string& args, std::string* out = nullptr) const;
    // Records `seconds` of raw s16le from a source into a file with parec. With
    // `enough`, asked while the file grows, the recording ends as soon as it says so.
    bool Record(const std::string& source, int channels, int rate, double seconds, const std::string& rawPath,
                const std::function<bool()>& enough = {}) const;
    // Plays samples (interleaved, full scale 1.0) into a sink with pacat, as a
    // microphone heard on the sink's monitor: the test's one tone source. The raw
    // 16-bit file goes into folder; extraArgs go to pacat before the file (a
    // channel map). False, with the reason in *player, if pacat did not start.
    bool Play(PeerProcess* player, const std::string& sink, const std::vector<float>& samples, int rate,
              int channels, const std::string& folder, const std::vector<std::string>& extraArgs = {}) const;
    // Environment for peers (parec, pacat, ffmpeg) that must reach this daemon.
    PeerProcess::Env Env() const;

    const std::string& Error() const { return error_; }
    const std::string& Folder() const { return dir_->path(); }

private:
    bool Launch();

    std::unique_ptr<TempDir> dir_;
    PeerProcess daemon_;
    std::string server_;
    std::string error_;
};

class JackServer {
public:
    JackServer();
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    // jackd -d dummy with its own server name; false with Error() when no
    // client could see it within a few seconds.
    bool Start(int rate = 48000, int period = 256, int captureChannels = 8, int playbackChannels = 8);
    void Stop();

    const std::string& Name() const { return name_; }
    // Sets JACK_DEFAULT_SERVER in this process so jack_client_open finds this server.
    void ExportToEnvironment() const;
    PeerProcess::Env Env() const;
    const std::string& Error() const { return error_; }

private:
    std::unique_ptr<TempDir> dir_;
    PeerProcess daemon_;
    std::string name_;
    std::string error_;
};

}   // namespace zt
