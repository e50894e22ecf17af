#pragma once
// A JACK client for the layer tests: a sine on its output port "out", its input
// port "in" recorded into a buffer sized before activation. Its process callback
// runs in the JACK client thread; the test thread reads `fill` and, once it has
// reached the end, `recorded`.

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace zbt {

struct Tester {
    jack_client_t* client = nullptr;
    jack_port_t *out = nullptr, *in = nullptr;
    double phase = 0.0, freq = 1000.0, amp = 0.5;
    int rate = 48000;
    std::vector<float> recorded;
    std::atomic<size_t> fill{0};

    static int Process(jack_nframes_t n, void* p) {
        auto* t = static_cast<Tester*>(p);
        auto* o = static_cast<float*>(jack_port_get_buffer(t->out, n));
        const auto* i = static_cast<const float*>(jack_port_get_buffer(t->in, n));
        for (jack_nframes_t k = 0; k < n; ++k) {
            o[k] = static_cast<float>(t->amp * std::sin(t->phase));
            t->phase += 2.0 * M_PI * t->freq / t->rate;
        }
        const size_t have = t->fill.load();
        const size_t take = std::min<size_t>(n, t->recorded.size() - have);
        std::memcpy(t->recorded.data() + have, i, take * sizeof(float));
        t->fill = have + take;
        return 0;
    }
    bool Open(const std::string& server, double seconds, const char* name = "tester") {
        jack_status_t st;
        // JACK names a client's socket by the client's name alone, machine-wide.
        const std::string unique = std::string(name) + "_" + std::to_string(getpid());
        client =
            jack_client_open(unique.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                             &st, server.c_str());
        if (!client) return false;
        rate = static_cast<int>(jack_get_sample_rate(client));
        recorded.assign(static_cast<size_t>(seconds * rate), 0.0f);
        out = jack_port_register(client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        in = jack_port_register(client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client, Process, this);
        return out && in && jack_activate(client) == 0;
    }
    std::string Port(const char* shortName) const {
        return std::string(jack_get_client_name(client)) + ":" + shortName;
    }
    ~Tester() {
        if (client) jack_client_close(client);
    }
};

}   // namespace zbt
