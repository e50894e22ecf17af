/*
 * Starts private PulseAudio and JACK daemons for tests and connects peers to them through
 * environment variables. Each Start makes a temporary folder and an address or server name,
 * launches the daemon there and polls until it is usable, stopping it again if it never is.
 * PulseServer writes its setup to a script that Restart reuses, and its Record and Play run
 * command line clients with the environment from Env. Env serves child processes, while
 * ExportToEnvironment changes the test process itself; both need the address or name that Start
 * sets.
 */
#include "sound_servers.h"

#include "process.h"
#include "tone.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace zt {
namespace {

std::string RunCapture(const std::string& command, int* status) { return ShellOutput(command, status); }

// Makes one shell word of any text. A quote inside closes the string, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Under ctest with the resource file, a test that starts a JACK server holds the "jack"
// slot (zenu_add_test's JACK): the machine's JACK keeps at most 8 servers, and clients
// of one name on two servers take each other's socket.
bool ClaimsJackSlot() {
    const char* count = getenv("CTEST_RESOURCE_GROUP_COUNT");
    if (!count) return true;   // run by hand or by plain ctest
    for (int i = 0; i < std::atoi(count); ++i) {
        const char* types = getenv(("CTEST_RESOURCE_GROUP_" + std::to_string(i)).c_str());
        // The commas on both ends make this a match of whole names: "gpu,jack" turns into
        // ",gpu,jack," and matches, "jackpot" does not.
        if (types && std::string(",").append(types).append(",").find(",jack,") != std::string::npos)
            return true;
    }
    return false;
}

// The pid separates test processes running at once, the counter the calls within one process. In
// process 4711 the first call with "play" gives "play4711_0", and the next call gets 1 whatever
// its kind.
std::string UniqueTag(const char* kind) {
    static std::atomic<int> counter{0};
    return std::string(kind) + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

}   // namespace

PulseServer::PulseServer() = default;
PulseServer::~PulseServer() { Stop(); }

PeerProcess::Env PulseServer::Env() const {
    const std::string& root = dir_ ? dir_->path() : std::string();
    // Home, runtime and state folders all lie under the temporary folder, so neither the daemon
    // nor its clients touch the user's own PulseAudio files.
    return {{"PULSE_SERVER", server_},
            {"HOME", root + "/home"},
            {"XDG_RUNTIME_DIR", root + "/run"},
            {"PULSE_RUNTIME_PATH", root + "/run"},
            {"PULSE_STATE_PATH", root + "/state"}};
}

bool PulseServer::Start(const std::vector<NullSinkSpec>& sinks) {
    dir_ = std::make_unique<TempDir>(UniqueTag("pulse"));
    const std::string root = dir_->path();
    for (const char* sub : {"/home", "/run", "/state"}) mkdir((root + sub).c_str(), 0700);
    const std::string socket = root + "/native";
    server_ = "unix:" + socket;
    {
        // The inner scope closes the script before Launch has the daemon read it.
        std::ofstream pa(root + "/default.pa");
        // Anonymous access lets clients connect without sharing a cookie file.
        pa << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket << "\n";
        for (const NullSinkSpec& s : sinks) {
            pa << "load-module module-null-sink sink_name=" << s.name << " channels=" << s.channels
               << " rate=" << s.rate;
            if (!s.description.empty()) pa << " sink_properties=device.description=" << s.description;
            pa << "\n";
        }
        // With the first sink's monitor as default source, whatever is played to the default
        // output can be recorded from the default input.
        if (!sinks.empty()) {
            pa << "set-default-sink " << sinks.front().name << "\n";
            pa << "set-default-source " << sinks.front().name << ".monitor\n";
        }
    }
    return Launch();
}

// Folder, script and address stay as Start left them, so clients can reconnect to the same server
// string. Before the first Start there is nothing to launch.
bool PulseServer::Restart() {
    if (!dir_) return false;
    Stop();
    return Launch();
}

bool PulseServer::Launch() {
    const std::string root = dir_->path();
    // No D-Bus, no real hardware, no autospawn: only what the script loads.
    if (!daemon_.Start({"pulseaudio", "-n", "-F", root + "/default.pa", "--daemonize=no", "--system=no",
                        "--exit-idle-time=-1", "--disallow-exit=no", "--use-pid-file=no", "-v"},
                       root, Env())) {
        error_ = daemon_.Error();
        return false;
    }
    // Up to 100 tries 50 ms apart, about 5 s plus the time pactl takes. A daemon that has exited
    // ends the wait at once.
    for (int i = 0; i < 100; ++i) {
        if (Pactl("info") == 0) return true;
        if (!daemon_.Running()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    error_ = "PulseAudio did not come up: " + daemon_.Output();
    Stop();
    return false;
}

void PulseServer::Stop() {
    if (daemon_.pid() > 0) daemon_.Stop();
}

void PulseServer::ExportToEnvironment() const { setenv("PULSE_SERVER", server_.c_str(), 1); }

// The arguments reach the shell as they are, so the caller quotes where needed. The text includes
// stderr and is stored on failure too.
int PulseServer::Pactl(const std::string& args, std::string* out) const {
    int status = 0;
    std::string text = RunCapture("PULSE_SERVER=" + Quote(server_) + " pactl " + args + " 2>&1", &status);
    if (out) *out = text;
    return status;
}

bool PulseServer::Record(const std::string& source, int channels, int rate, double seconds,
                         const std::string& rawPath, const std::function<bool()>& enough) const {
    // Two bytes per sample: 2 s of stereo at 48000 Hz is 96000 * 2 * 2 = 384000 bytes. The cast
    // comes before the channels are multiplied in, so the count is a whole number of frames.
    const long bytes = static_cast<long>(seconds * rate) * channels * 2;
    // parec has no duration option: take exactly the bytes wanted from its stdout.
    const std::string cmd = "parec --raw --format=s16le --channels=" + std::to_string(channels) +
                            " --rate=" + std::to_string(rate) + " --latency-msec=20 -d " + Quote(source) +
                            " | head -c " + std::to_string(bytes) + " > " + Quote(rawPath);
    const size_t slash = rawPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : rawPath.substr(0, slash);
    PeerProcess parec;
    if (!parec.Start({"bash", "-o", "pipefail", "-c", cmd}, folder, Env())) return false;
    // The device sets the pace: a busy machine may take longer than the seconds asked.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000)) +
                       std::chrono::seconds(30);
    bool ended = false;
    while (parec.Running() && std::chrono::steady_clock::now() < limit) {
        if (enough && enough()) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    parec.Stop();
    struct stat st {};
    // Success is read from the file, not from an exit code: it must have the exact size, or after
    // an early end by `enough` at least some data. Running into the time limit with a partial file
    // is a failure.
    return stat(rawPath.c_str(), &st) == 0 && (st.st_size == bytes || (ended && st.st_size > 0));
}

bool PulseServer::Play(PeerProcess* player, const std::string& sink, const std::vector<float>& samples,
                       int rate, int channels, const std::string& folder,
                       const std::vector<std::string>& extraArgs) const {
    // A name of its own for each call, so players sharing a folder do not overwrite each other's
    // samples.
    const std::string raw = folder + "/" + UniqueTag("play") + ".raw";
    {
        const std::vector<int16_t> pcm = ToInt16(samples);
        std::ofstream(raw, std::ios::binary)
            .write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * sizeof(int16_t)));
    }
    std::vector<std::string> argv = {"pacat",
                                     "--playback",
                                     "--raw",
                                     "--format=s16le",
                                     "--rate=" + std::to_string(rate),
                                     "--channels=" + std::to_string(channels),
                                     "--device=" + sink};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    argv.push_back(raw);
    // Returns while pacat is still playing; the file has to stay until the player is done with it.
    return player->Start(argv, folder, Env());
}

JackServer::JackServer() = default;
JackServer::~JackServer() { Stop(); }

// Clients are pointed at this server by name and kept from starting one of their own when it
// cannot be reached.
PeerProcess::Env JackServer::Env() const {
    return {
        {"JACK_DEFAULT_SERVER", name_}, {"JACK_NO_AUDIO_RESERVATION", "1"}, {"JACK_NO_START_SERVER", "1"}};
}

bool JackServer::Start(int rate, int period, int captureChannels, int playbackChannels) {
    if (!ClaimsJackSlot()) {
        error_ = "this test starts a JACK server but claims no \"jack\" slot (zenu_add_test's JACK)";
        return false;
    }
    dir_ = std::make_unique<TempDir>(UniqueTag("jack"));
    // Real-time scheduling where the machine grants it (a loaded machine otherwise
    // gives xruns that are not ours); without it where it is refused.
    for (const char* mode : {"-R", "-r"}) {
        // Each mode gets a new name, so the second try cannot mistake a socket left by the first
        // for its own.
        name_ = UniqueTag("zt");
        if (!daemon_.Start({"jackd", "-n", name_, mode, "-d", "dummy", "-r", std::to_string(rate), "-p",
                            std::to_string(period), "-C", std::to_string(captureChannels), "-P",
                            std::to_string(playbackChannels)},
                           dir_->path(), Env())) {
            // jackd could not be launched at all, which the other mode would not change.
            error_ = daemon_.Error();
            return false;
        }
        // Up once it listens on its socket. Not asked by a client: jackd may still be
        // notifying about one that just left when the test's first client comes, and
        // then refuses that one ("Cannot notify add client").
        const std::string socket = "/dev/shm/jack_" + name_ + "_" + std::to_string(getuid()) + "_0";
        for (int i = 0; i < 100; ++i) {
            struct stat st {};
            if (stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return true;
            if (!daemon_.Running()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        error_ = "jackd did not come up: " + daemon_.Output();
        if (error_.find("Too many servers") != std::string::npos)
            error_ += " (JACK keeps 8 servers on a machine, and one killed by SIGKILL keeps its place)";
        // The failed daemon is stopped before the next mode is tried. Its message stays in error_
        // even if that one succeeds, so Error() counts only after a false return.
        Stop();
    }
    return false;
}

void JackServer::Stop() {
    if (daemon_.pid() > 0) daemon_.Stop();
}

// Overwrites values already set, and programs started later inherit them. Call it after Start,
// which picks the name, and before opening a JACK client.
void JackServer::ExportToEnvironment() const {
    setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
}

}   // namespace zt
