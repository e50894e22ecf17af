#pragma once
// Engines with a SIP session on loopback, polled as the binding polls them, and
// kamailio as registrar and proxy.

#include <gtest/gtest.h>

#include "build_paths.h"
#include "kamailio_fixture.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mixer/engine.h"
#include "livelib.h"
#include "ports.h"
#include "process.h"
#include "rtp_harness.h"
#include "sip/nacip_session.h"
#include "tempdir.h"
#include "tone.h"
#include "util/clock.h"

namespace st {

using namespace std::chrono_literals;

inline zt::AudioSource Sine(double hz, int rate, double dbfs = -12) {
    const double amplitude = std::pow(10.0, dbfs / 20.0) * 32767.0;
    return [hz, rate, amplitude](int32_t* block, int frames, int channels, int64_t position) {
        for (int i = 0; i < frames; ++i) {
            const int32_t v = static_cast<int32_t>(
                std::lround(amplitude * std::sin(2 * M_PI * hz * (position + i) / rate)));
            for (int k = 0; k < channels; ++k) block[i * channels + k] = v * 65536;
        }
    };
}

// ZENU_TRACE=1 in the environment shows the engine traces on stderr.
inline void TraceToStderr(int, const char* text) { std::fprintf(stderr, "trace: %s\n", text); }
struct TraceSwitch {
    TraceSwitch() {
        if (std::getenv("ZENU_TRACE")) LivelibSetLogSink(TraceToStderr, 4);
    }
};
inline TraceSwitch gTraceSwitch;

struct Codec {
    const char* name;
    int codec, rate, channels, bitrate;
};

// One engine with a SIP station.
struct SipEnd {
    zt::EngineEndpoint ep;
    std::vector<LivelibEvent> words;
    std::vector<std::string> remoteParties;
    int sipPort = 0;

    // sipPort 0: the system chooses (calls out only).
    bool Start(const Codec& c, const std::string& server, const char* user, const char* password,
               int listenPort, zt::AudioSource source, int protocol = ProtoNacip,
               std::function<void(LivelibEngine*)> more = nullptr) {
        zt::EndpointOptions o;
        o.protocol = protocol;
        o.codec = c.codec;
        o.sampleRate = c.rate;
        o.channels = c.channels;
        o.bitrate = c.bitrate;
        o.jitter = 40;
        o.outputLatencyMs = 20;
        server_ = server;
        o.server = server_.c_str();
        o.sipUser = user;
        o.sipPassword = password;
        o.connect = false;
        o.configured = [listenPort, more](LivelibEngine* e) {
            NacipSetListenPort(e->sip, listenPort);
            if (more) more(e);
        };
        if (!ep.Start(o, 0, 0, std::move(source))) return false;
        engine_ = ep.engine();
        return engine_ && engine_->sip;
    }
    LivelibEngine* engine() { return ep.engine(); }
    LivelibEngine** handle() { return &engine_; }
    LivelibEvent Poll() {
        char party[kEventTextSize], text[kEventTextSize], user[kEventTextSize];
        engine_ = ep.engine();
        const LivelibEvent w = LivelibPollEvent(&engine_, party, text, user);
        if (w != kNoEvent) {
            words.push_back(w);
            remoteParties.push_back(party);
        }
        return w;
    }
    // The first word of that type seen so far, or kNoEvent.
    LivelibEvent Seen(int type) const {
        for (LivelibEvent w : words)
            if (LivelibEventType(w) == type) return w;
        return kNoEvent;
    }
    bool SendToPeer() {
        LivelibConfig& c = ep.config();
        return c.remotePorts[0] > 0 &&
               ep.SetRemote(c.remoteAddress ? c.remoteAddress : "127.0.0.1", c.remotePorts[0]);
    }
    std::string Words() const {
        std::string s;
        for (LivelibEvent w : words)
            s += std::to_string(LivelibEventType(w)) + "/" + std::to_string(LivelibEventStatus(w)) + " ";
        return s;
    }
    LivelibEngine* engine_ = nullptr;
    std::string server_;
};

// Polls every end until the predicate holds or the time is up.
template <typename Pred>
bool PumpUntil(std::vector<SipEnd*> ends, Pred pred, std::chrono::milliseconds timeout) {
    const int64_t until = MonotonicMs() + timeout.count();
    while (MonotonicMs() < until) {
        for (SipEnd* e : ends) e->Poll();
        if (pred()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return pred();
}

inline void PumpFor(std::vector<SipEnd*> ends, std::chrono::milliseconds time) {
    PumpUntil(
        ends, [] { return false; }, time);
}

// a calls b (ConnectOn), b takes the call once it rings, then a sees it answered;
// each step within wait.
inline ::testing::AssertionResult CallTaken(SipEnd& a, SipEnd& b, std::chrono::milliseconds wait = 5s) {
    if (LivelibConnectOn(a.handle()) != 0) return ::testing::AssertionFailure() << "the call was not placed";
    if (!PumpUntil(
            {&a, &b}, [&] { return b.Seen(2) != kNoEvent; }, wait))
        return ::testing::AssertionFailure() << "no ring: " << b.Words();
    if (LivelibTakeCall(b.handle()) != 0) return ::testing::AssertionFailure() << "the call was not taken";
    if (!PumpUntil(
            {&a, &b}, [&] { return a.Seen(7) != kNoEvent; }, wait))
        return ::testing::AssertionFailure() << "no answer: " << a.Words();
    return ::testing::AssertionSuccess();
}

// The last `seconds` of what e received, as floats; empty while less has come.
inline std::vector<float> LastReceived(SipEnd& e, double seconds) {
    const std::vector<int32_t> got = e.ep.Received();
    const int ch = e.ep.outputChannels();
    const size_t want = static_cast<size_t>(seconds * e.ep.deviceRate());
    if (got.size() / ch < want) return {};
    return zt::FromInt32(std::vector<int32_t>(got.end() - want * ch, got.end()));
}

// Level of a tone in the last `seconds` of what an end received, first channel.
inline double ToneDbfs(SipEnd& e, double hz, double seconds = 0.5) {
    const std::vector<float> x = LastReceived(e, seconds);
    const int ch = e.ep.outputChannels();
    return x.empty() ? -200 : zt::GoertzelDbfs(x.data(), x.size() / ch, ch, 0, e.ep.deviceRate(), hz);
}

// The median level of hz over the 100 ms windows of e's last second: packets lost on
// a busy machine and concealed take out a window or two, not the measure.
inline double MedianToneDbfs(SipEnd& e, double hz) {
    const std::vector<float> x = LastReceived(e, 1.0);
    const int ch = e.ep.outputChannels();
    const std::vector<double> levels =
        zt::WindowLevelsDbfs(x.data(), x.size() / ch, ch, 0, e.ep.deviceRate(), hz);
    return levels.empty() ? -200 : levels[levels.size() / 2];
}

// The engine tool as the far end: answers SIP calls on sipPort in codec c, sends a
// 1500 Hz tone for 20 s and records what it hears into dir/tool.wav.
inline ::testing::AssertionResult StartAnsweringTool(zt::PeerProcess& tool, const Codec& c, int sipPort,
                                                     const zt::TempDir& dir) {
    if (!tool.Start({zt::paths::kEngineTool, "--sip-answer", "--sip-port", std::to_string(sipPort), "--codec",
                     std::to_string(c.codec), "--rate", std::to_string(c.rate), "--channels",
                     std::to_string(c.channels), "--bitrate", std::to_string(c.bitrate), "--tone", "1500",
                     "--duration", "20", "--output", dir.File("tool.wav")},
                    dir.path()))
        return ::testing::AssertionFailure() << tool.Error();
    if (!tool.WaitForLine("sip listening on port", 10s))
        return ::testing::AssertionFailure() << tool.Output();
    return ::testing::AssertionSuccess();
}

// a calls the answering tool: answered with 200 (not refused) within 10 s.
inline ::testing::AssertionResult ToolAnswers(SipEnd& a) {
    if (LivelibConnectOn(a.handle()) != 0) return ::testing::AssertionFailure() << "the call was not placed";
    if (!PumpUntil(
            {&a}, [&] { return a.Seen(7) != kNoEvent || a.Seen(9) != kNoEvent; }, 10s))
        return ::testing::AssertionFailure() << a.Words();
    if (a.Seen(7) != MakeLivelibEvent(200, 7)) return ::testing::AssertionFailure() << a.Words();
    return ::testing::AssertionSuccess();
}

// The answered call to the tool: a hears the tool's 1500 Hz, hangs up, and the tool
// ends by itself.
inline void HearTheToolAndHangUp(SipEnd& a, zt::PeerProcess& tool) {
    ASSERT_TRUE(a.SendToPeer());
    PumpFor({&a}, 2500ms);
    EXPECT_GT(MedianToneDbfs(a, 1500), -22) << "tool to engine";
    LivelibHangUp(a.handle());
    PumpFor({&a}, 200ms);
    a.ep.Stop();
    ASSERT_TRUE(tool.WaitForExit(10s)) << tool.Output();
}

// What the tool recorded, read back by libsndfile: our 1 kHz in its last second.
inline void ExpectToolHeardOurTone(const zt::TempDir& dir) {
    zt::AudioData got;
    ASSERT_TRUE(zt::ReadAudioFile(dir.File("tool.wav"), &got));
    ASSERT_GT(got.frames, static_cast<size_t>(got.rate));
    const size_t from = got.frames - got.rate;
    EXPECT_GT(zt::GoertzelDbfs(got.samples.data() + from * got.channels, got.rate / 2, got.channels, 0,
                               got.rate, 1000),
              -22)
        << "engine to tool";
}

using kamailio_fixture::kPassword;
using kamailio_fixture::ReadAll;
using kamailio_fixture::ReplaceAll;

// kamailio with an in-memory location table, on loopback.
class Kamailio : public kamailio_fixture::Registrar {
protected:
    std::string Server() const { return HostPort(); }
};

}   // namespace st
