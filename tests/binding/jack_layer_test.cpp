// The JACK host against a jackd on the dummy driver started by the test:
// the driver list and probe, port-name mapping, the sample-type table, the
// time stamp, a sine through our ports with no xruns, period changes and a
// server that goes away while running.
#include <jack/jack.h>
#include <unistd.h>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "devices/driver_callbacks.h"
#include "devices/jack/jack_host.h"
#include "jack_tester.h"
#include "sound_servers.h"
#include "tone.h"

namespace zd = zenu_devices;

namespace {

using zbt::Tester;

struct ToCase {
    int type;
    std::vector<uint8_t> bytes;
    int32_t value;
};

TEST(HostSampleTypes, IntoInt32) {
    const ToCase cases[] = {
        {zd::kInt16LSB, {0x34, 0x12}, 0x12340000},
        {zd::kInt16MSB, {0x12, 0x34}, 0x12340000},
        {zd::kInt24MSB, {0x12, 0x34, 0x56}, 0x12345600},
        {zd::kInt24LSB, {0x56, 0x34, 0x12}, 0x12345600},
        {zd::kInt32MSB, {0x12, 0x34, 0x56, 0x78}, 0x12345678},
        {zd::kInt32LSB, {0x78, 0x56, 0x34, 0x12}, 0x12345678},
        {zd::kInt32LSB24, {0x56, 0x34, 0x12, 0x00}, 0x12345600},
        {zd::kInt16LSB, {0x00, 0x80}, static_cast<int32_t>(0x80000000u)},
    };
    for (const ToCase& c : cases) {
        int32_t out[2] = {-1, -1};
        ASSERT_TRUE(zd::HostToInt32(c.type, c.bytes.data(), 1, out, 2)) << c.type;
        EXPECT_EQ(out[0], c.value) << "type " << c.type;
        EXPECT_EQ(out[1], -1) << "stride not kept, type " << c.type;
    }
    int32_t out = 7;
    const float f = 0.5f;
    EXPECT_FALSE(zd::HostToInt32(19, &f, 1, &out, 1));   // floating point: not converted
    EXPECT_EQ(out, 7);
}

struct FromCase {
    int type;
    int32_t value;
    std::vector<uint8_t> bytes;
};

TEST(HostSampleTypes, FromInt32WithRoundingAndClamping) {
    const FromCase cases[] = {
        {zd::kInt16LSB, 0x12347FFF, {0x34, 0x12}},
        {zd::kInt16LSB, 0x12348000, {0x35, 0x12}},
        {zd::kInt16LSB, 0x7FFFFFFF, {0xFF, 0x7F}},   // rounding up would wrap to -32768
        {zd::kInt16LSB, INT32_MIN, {0x00, 0x80}},
        {zd::kInt16MSB, 0x1234FFFF, {0x12, 0x34}},   // cut, not rounded
        {zd::kInt24MSB, 0x123456FF, {0x12, 0x34, 0x56}},
        {zd::kInt24LSB, 0x123456FF, {0x56, 0x34, 0x12}},
        {zd::kInt32MSB, 0x12345678, {0x12, 0x34, 0x56, 0x78}},
        {zd::kInt32LSB, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
        {zd::kInt32LSB24, static_cast<int32_t>(0xF2345600u), {0x56, 0x34, 0xF2, 0xFF}},   // arithmetic shift
    };
    for (const FromCase& c : cases) {
        uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        ASSERT_TRUE(zd::HostFromInt32(c.type, &c.value, 1, 1, out)) << c.type;
        EXPECT_EQ(std::vector<uint8_t>(out, out + c.bytes.size()), c.bytes)
            << "type " << c.type << " value " << c.value;
    }
}

TEST(HostSampleTypes, FloatConversionClamps) {
    const struct {
        float in;
        int32_t out;
    } cases[] = {{0.0f, 0},         {0.5f, 0x40000000}, {-0.5f, -0x40000000}, {1.0f, INT32_MAX},
                 {1.5f, INT32_MAX}, {-1.0f, INT32_MIN}, {-4.0f, INT32_MIN}};
    for (const auto& c : cases) EXPECT_EQ(zd::FloatToInt32Clamped(c.in), c.out) << c.in;
    EXPECT_FLOAT_EQ(zd::Int32ToFloat(0x40000000), 0.5f);
}

TEST(HostSampleTypes, ClearSizesMessagesAndTimeStamp) {
    const int clear[][2] = {{0, 2}, {16, 2}, {1, 3},  {17, 3}, {4, 8}, {20, 8},
                            {2, 4}, {18, 4}, {27, 4}, {9, 4},  {12, 5}};
    for (const auto& c : clear) EXPECT_EQ(zd::HostClearBytesPerSample(c[0], 5), c[1]) << c[0];
    const long msg[][3] = {{1, 4, 0}, {1, 10, 1}, {1, 2, 1}, {1, 9, 0}, {2, 77, 2}, {3, 0, 1},
                           {4, 0, 0}, {5, 0, 1},  {6, 0, 1}, {7, 0, 1}, {8, 0, 0},  {99, 0, 0}};
    for (const auto& m : msg) EXPECT_EQ(zd::HostMessageAnswer(m[0], m[1]), m[2]) << m[0] << "," << m[1];
    EXPECT_EQ(zd::HostTimeStampUs(512, 48000), 10666);
}

TEST(HostDriverList, ConfiguredNamesBoundedInCountAndLength) {
    EXPECT_EQ(zd::ListJackDrivers({}), std::vector<std::string>{"default"});
    std::vector<std::string> many(40, std::string(50, 'x'));
    const auto list = zd::ListJackDrivers(many);
    EXPECT_EQ(list.size(), 32u);
    EXPECT_EQ(list[0].size(), 31u);
}

// Hands each captured block straight back for playback.
class Loopback : public zd::BlockCallback {
public:
    // The host calls us from its process thread until it is stopped.
    ~Loopback() override { zd::JackStop(); }
    int Input(const int32_t* block, int bytes, int64_t stamp) override {
        const int n = std::min<int>(bytes / 4, static_cast<int>(sizeof(block_) / 4));
        std::memcpy(block_, block, static_cast<size_t>(n) * 4);
        if (stamps_ < 2) stamp_[stamps_++] = stamp;
        inBytes_ = bytes;
        inputs_++;
        return bytes;
    }
    int Output(int32_t* block, int bytes) override {
        std::memcpy(block, block_, static_cast<size_t>(std::min(bytes, inBytes_)));
        outputs_++;
        return bytes;
    }
    void DeviceFailed() override { failures_++; }
    std::atomic<int> inputs_{0}, outputs_{0}, failures_{0};
    int32_t block_[8192] = {};
    int inBytes_ = 0;
    int64_t stamp_[2] = {-1, -1};
    int stamps_ = 0;
};

bool ConnectedTo(const std::string& port, const std::string& other) {
    jack_client_t* c = nullptr;
    jack_status_t st;
    const char* server = getenv("JACK_DEFAULT_SERVER");
    const std::string name = "look_" + std::to_string(getpid());   // sockets are named by client
    c = jack_client_open(name.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackServerName), &st,
                         server);
    if (!c) return false;
    bool found = false;
    jack_port_t* p = jack_port_by_name(c, port.c_str());
    const char** conns = p ? jack_port_get_all_connections(c, p) : nullptr;
    for (int i = 0; conns && conns[i]; ++i) found = found || other == conns[i];
    jack_free(conns);
    jack_client_close(c);
    return found;
}

class JackLayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(jack_.Start(48000, 512, 8, 8)) << jack_.Error();
        jack_.ExportToEnvironment();
    }
    void TearDown() override { zd::JackStop(); }
    zt::JackServer jack_;
};

TEST_F(JackLayer, ProbeListsThePhysicalPortsAndAMissingServerFails) {
    zd::HostProbe probe;
    ASSERT_FALSE(zd::JackProbeDriver(jack_.Name(), &probe));
    EXPECT_EQ(probe.inputs, 8);
    EXPECT_EQ(probe.outputs, 8);
    EXPECT_EQ(probe.inputNames[2], "capture_3");
    EXPECT_EQ(probe.outputNames[0], "playback_1");
    EXPECT_TRUE(zd::JackProbeDriver("no-such-server", &probe));
    const zd::HostStartResult r = zd::JackStart("no-such-server", {{"a", 0}}, {{"b", 0}}, 48000, nullptr);
    EXPECT_EQ(r.rate, 2);
}

TEST_F(JackLayer, ChannelsMapByPortNameAndUnknownNamesKeepTheirPosition) {
    Loopback cb;
    const zd::HostStartResult r = zd::JackStart(jack_.Name(), {{"capture_3", 0}, {"capture_4", 1}},
                                                {{"nope", 0}, {"playback_7", 1}}, 44100, &cb);
    ASSERT_EQ(r.rate, 48000) << r.error;   // the server's rate, not the one asked for
    const zd::HostStatus st = zd::JackHostStatus();
    EXPECT_EQ(st.inputMap, (std::vector<int>{2, 3}));
    EXPECT_EQ(st.outputMap, (std::vector<int>{0, 6}));
    EXPECT_EQ(st.blockFrames, 512);
    EXPECT_TRUE(ConnectedTo("system:capture_3", st.clientName + ":in_1"));
    EXPECT_TRUE(ConnectedTo("system:capture_4", st.clientName + ":in_2"));
    EXPECT_TRUE(ConnectedTo("system:playback_7", st.clientName + ":out_2"));
    EXPECT_TRUE(ConnectedTo("system:playback_1", st.clientName + ":out_1"));
}

// Our client on the first ports, looped through the tester: its tone into our
// input, our output into its recording.
void StartThroughTester(const std::string& server, Tester* tester, double seconds, Loopback* cb) {
    ASSERT_TRUE(tester->Open(server, seconds));
    const zd::HostStartResult r = zd::JackStart(server, {{"capture_1", 0}}, {{"playback_1", 0}}, 48000, cb);
    ASSERT_EQ(r.rate, 48000) << r.error;
    const std::string us = zd::JackHostStatus().clientName;
    ASSERT_EQ(jack_connect(tester->client, tester->Port("out").c_str(), (us + ":in_1").c_str()), 0);
    ASSERT_EQ(jack_connect(tester->client, (us + ":out_1").c_str(), tester->Port("in").c_str()), 0);
}

TEST_F(JackLayer, SineThroughOurPortsArrivesAtItsFrequencyAndLevelWithoutXruns) {
    Tester tester;
    Loopback cb;
    ASSERT_NO_FATAL_FAILURE(StartThroughTester(jack_.Name(), &tester, 10.0, &cb));
    // Graph changes while clients connect may cost a cycle; count from a settled graph on.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const zd::HostStatus before = zd::JackHostStatus();
    tester.fill = 0;
    const auto t0 = std::chrono::steady_clock::now();
    while (tester.fill.load() < tester.recorded.size() &&
           std::chrono::steady_clock::now() - t0 < std::chrono::seconds(15))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const zd::HostStatus st = zd::JackHostStatus();
    zd::JackStop();
    ASSERT_EQ(tester.fill.load(), tester.recorded.size());
    // The server's xrun count also holds the dummy driver's late wake-ups on a loaded
    // machine (tens in 10 s at load 30), which are not ours; what our layer answers
    // for is a process callback that overran its period. Lost cycles of either kind
    // would also show as gaps in the tester's recording, checked below.
    EXPECT_LE(st.lateCycles - before.lateCycles, 3)
        << "our callback overran its period; longest " << st.longestCycleNs << " ns, server xruns "
        << st.xruns - before.xruns;
    // The first switch stamps its own block: 512 frames at 48 kHz.
    EXPECT_EQ(cb.stamp_[0], 10666);
    EXPECT_EQ(cb.stamp_[1], 21333);
    EXPECT_EQ(cb.inBytes_, 512 * 1 * 4);
    const float* x = tester.recorded.data() + 48000;   // past the connection
    const size_t n = tester.recorded.size() - 48000;
    const double level = 20.0 * std::log10(0.5);
    EXPECT_NEAR(zt::DominantFrequency(x, n, 1, 0, 48000), 1000.0, 0.5);
    const int serverXruns = st.xruns - before.xruns;
    const std::vector<zt::Gap> gaps = zt::FindGaps(x, n, 1, 0, 48000, -40.0, 2.0);
    if (serverXruns == 0) {
        // One coherent measure over 9 s: any slipped or lost block lowers it.
        EXPECT_NEAR(zt::GoertzelDbfs(x, n, 1, 0, 48000, 1000.0), level, 0.2);
        EXPECT_TRUE(gaps.empty());
    } else {
        // The server lost cycles (its own late wake-ups or a client it could not
        // run in time): each splices the recording once. Away from the splices the
        // tone is whole, window by window; a fault of ours is not confined to them.
        const std::vector<double> levels = zt::WindowLevelsDbfs(x, n, 1, 0, 48000, 1000.0);
        size_t off = 0;
        for (double l : levels) off += std::fabs(l - level) > 0.2;
        EXPECT_NEAR(levels[levels.size() / 2], level, 0.1);
        EXPECT_LE(off, std::min<size_t>(2 * size_t(serverXruns), levels.size() / 10))
            << serverXruns << " server xruns";
        EXPECT_LE(gaps.size(), size_t(serverXruns));
        for (const zt::Gap& g : gaps) EXPECT_LE(g.LengthMs(48000), 2 * 512 * 1000.0 / 48000);
    }
}

TEST_F(JackLayer, BlocksKeepTheListChannelCountWhenTheListIsLongerThanThePorts) {
    // A four-entry list on a server restricted to what we register: the handed
    // block carries 4 channels per frame whatever the number of ports.
    Loopback cb;
    const zd::HostStartResult r = zd::JackStart(jack_.Name(), {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}},
                                                {{"a", 0}, {"b", 1}}, 48000, &cb);
    ASSERT_EQ(r.rate, 48000) << r.error;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(cb.inBytes_, 512 * 4 * 4);
}

// Ten channels per direction on an 8 x 8 server: ports for the first eight, and
// blocks of ten channels per frame, as the hand-over counts them.
TEST_F(JackLayer, MoreThanEightListChannelsKeepTheBlockLayout) {
    std::vector<zd::LayerChannel> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({"", i});
    Loopback cb;
    const zd::HostStartResult r = zd::JackStart(jack_.Name(), ten, ten, 48000, &cb);
    ASSERT_EQ(r.rate, 48000) << r.error;
    const zd::HostStatus st = zd::JackHostStatus();
    EXPECT_EQ(st.inputBuffers, 8);
    EXPECT_EQ(st.outputBuffers, 8);
    EXPECT_EQ(st.inputListCount, 10);
    EXPECT_EQ(st.outputListCount, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(cb.inBytes_, 512 * 10 * 4);
}

TEST(JackLayerBounds, APeriodThatDoesNotFitTheInterleaveBlockIsRefused) {
    zt::JackServer jack;
    ASSERT_TRUE(jack.Start(48000, 8192, 8, 8)) << jack.Error();
    std::vector<zd::LayerChannel> eight;
    for (int i = 0; i < 8; ++i) eight.push_back({"", i});
    Loopback cb;
    const zd::HostStartResult r = zd::JackStart(jack.Name(), eight, eight, 48000, &cb);
    EXPECT_EQ(r.rate, 1);
    EXPECT_NE(r.error.find("does not fit"), std::string::npos) << r.error;
    EXPECT_FALSE(zd::JackHostStatus().buffersCreated);
    // Two channels of the same period fit (8192 x 2 x 4 = 64 KiB).
    const zd::HostStartResult ok =
        zd::JackStart(jack.Name(), {{"", 0}, {"", 1}}, {{"", 0}, {"", 1}}, 48000, &cb);
    EXPECT_EQ(ok.rate, 48000) << ok.error;
    zd::JackStop();
}

TEST_F(JackLayer, TheListHoldsOnlyServersThatAnswer) {
    EXPECT_EQ(zd::AnsweringJackDrivers({}), std::vector<std::string>{jack_.Name()});
    EXPECT_EQ(zd::AnsweringJackDrivers({"no-such-server", jack_.Name()}),
              std::vector<std::string>{jack_.Name()});
    jack_.Stop();
    EXPECT_TRUE(zd::AnsweringJackDrivers({}).empty());
}

// The server's period changed under a running client: both directions go on
// at the new period, and the tester's tone comes back through us each time.
TEST_F(JackLayer, BlocksAndTheToneFollowEachPeriodChange) {
    Tester tester;
    Loopback cb;
    ASSERT_NO_FATAL_FAILURE(StartThroughTester(jack_.Name(), &tester, 30.0, &cb));
    for (const int period : {128, 512, 256}) {
        ASSERT_EQ(jack_set_buffer_size(tester.client, static_cast<jack_nframes_t>(period)), 0) << period;
        QElapsedTimer settle;
        settle.start();
        while (zd::JackHostStatus().blockFrames != period && settle.elapsed() < 3000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(zd::JackHostStatus().blockFrames, period);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const int in0 = cb.inputs_.load(), out0 = cb.outputs_.load();
        const size_t from = tester.fill.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const size_t to = tester.fill.load();
        // 500 ms holds 48000 / 2 / period cycles; half of them on a busy machine.
        const int expected = 24000 / period;
        EXPECT_GE(cb.inputs_.load() - in0, expected / 2) << "period " << period;
        EXPECT_GE(cb.outputs_.load() - out0, expected / 2) << "period " << period;
        ASSERT_GT(to, from + 12000) << "period " << period;
        EXPECT_NEAR(zt::GoertzelDbfs(tester.recorded.data() + from, to - from, 1, 0, 48000, 1000.0),
                    20.0 * std::log10(0.5), 1.0)
            << "period " << period;
    }
    EXPECT_EQ(cb.failures_.load(), 0);
    EXPECT_TRUE(zd::JackRuntimeError().empty());
}

TEST_F(JackLayer, AServerThatGoesAwayIsReportedAndTheStopDoesNotHang) {
    Loopback cb;
    const zd::HostStartResult r =
        zd::JackStart(jack_.Name(), {{"capture_1", 0}}, {{"playback_1", 0}}, 48000, &cb);
    ASSERT_EQ(r.rate, 48000) << r.error;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(zd::JackRuntimeError().empty());
    jack_.Stop();
    QElapsedTimer t;
    t.start();
    while (cb.failures_.load() == 0 && t.elapsed() < 3000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(cb.failures_.load(), 1);
    EXPECT_NE(zd::JackRuntimeError().find("JACK server went away"), std::string::npos)
        << zd::JackRuntimeError();
    QElapsedTimer stop;
    stop.start();
    zd::JackStop();
    EXPECT_LT(stop.elapsed(), 2000);
    EXPECT_FALSE(zd::JackHostStatus().buffersCreated);
    EXPECT_TRUE(zd::JackRuntimeError().empty());
}

}   // namespace
