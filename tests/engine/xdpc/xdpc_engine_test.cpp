// Two engines exchange XDPC streams over loopback UDP, driven through the whole
// capture and playback paths (the XDPC coders run on the capture thread). A tap
// between them checks every packet on the wire and can lose chosen packets.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/catalogue.h"
#include "codecs/xdpc/xdpc.h"
#include "config/livelib_config.h"
#include "mixer/engine.h"
#include "alloc_guard.h"
#include "livelib.h"
#include "rtp/decoder.h"
#include "rtp/receiver.h"
#include "rtp/sender.h"
#include "rtp_harness.h"
#include "sim_playout.h"
#include "tone.h"

namespace {

using zt::EndpointOptions;
using zt::EngineEndpoint;

constexpr double kLevelDbfs = -12.0;

// A distinct tone per channel, so that a channel mix-up shows.
zt::BlockTone ChannelTones(int rate) { return zt::BlockTone{rate, kLevelDbfs, 500.0, 250.0}; }
double ChannelFrequency(int channel) { return ChannelTones(48000).ChannelHz(channel); }

zt::AudioSource ToneSource(int rate) {
    return [rate](int32_t* block, int frames, int channels, int64_t position) {
        zt::FillTone(ChannelTones(rate), block, frames, channels, position);
    };
}

// What the tap saw of one RTP packet.
struct WirePacket {
    int payloadType;
    int headerByte;   // first payload byte, -1 when the payload is empty
    int payloadBytes;   // after the header byte
    uint16_t sequence;
    uint32_t timestamp;
    std::vector<uint8_t> payload;   // after the header byte
};

// One RTP datagram of at least 12 bytes (CSRCs and a header extension skipped).
WirePacket ParseWire(const uint8_t* b, int n) {
    int at = 12 + 4 * (b[0] & 0x0F);
    if ((b[0] & 0x10) && at + 4 <= n) at += 4 + 4 * ((b[at + 2] << 8) | b[at + 3]);
    return WirePacket{b[1] & 0x7F,
                      at < n ? b[at] : -1,
                      at < n ? n - at - 1 : 0,
                      static_cast<uint16_t>((b[2] << 8) | b[3]),
                      (uint32_t{b[4]} << 24) | (uint32_t{b[5]} << 16) | (uint32_t{b[6]} << 8) | b[7],
                      at + 1 < n ? std::vector<uint8_t>(b + at + 1, b + n) : std::vector<uint8_t>()};
}

// Forwards datagrams from one engine to the other, recording each and
// dropping the ones whose index (counted from 0) is in `drop`.
class Tap {
public:
    ~Tap() { Stop(); }
    bool Start(int forwardPort, std::set<int> drop = {}) {
        forward_ = forwardPort;
        drop_ = std::move(drop);
        if (!in_.Bind(0) || !out_.Bind(0)) return false;
        running_ = true;
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    void Stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return in_.port(); }
    std::vector<WirePacket> packets() {
        std::lock_guard<std::mutex> lock(lock_);
        return packets_;
    }

private:
    void Run() {
        uint8_t b[4096];
        int index = 0;
        while (running_) {
            const int n = in_.Receive(b, sizeof b, 5);
            if (n <= 0) continue;
            if (n >= 12) {
                std::lock_guard<std::mutex> lock(lock_);
                packets_.push_back(ParseWire(b, n));
            }
            if (!drop_.count(index++)) out_.SendTo(forward_, b, n);
        }
    }
    zt::UdpSocket in_, out_;
    int forward_ = 0;
    std::set<int> drop_;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::mutex lock_;
    std::vector<WirePacket> packets_;
};

struct XdpcCase {
    int codec;
    int rate;
    int channels;
    int header;   // payload header byte on the wire
    int payloadBytes;   // per packet, after the header byte
    int stampStep;   // time stamp increment per packet
    int kbps;   // published receive bit rate
    int framesPerPacket = 0;
};

std::string CaseName(const XdpcCase& c) {
    const char* name = c.codec == CodecXdpc             ? "Xdpc"
                       : c.codec == CodecXdpc24         ? "Xdpc24"
                       : c.codec == CodecXdpc24Surround ? "Surround"
                                                        : "Voice";
    return std::string(name) + "_" + std::to_string(c.rate) + "_" + std::to_string(c.channels) + "ch" +
           (c.framesPerPacket ? "_" + std::to_string(c.framesPerPacket) + "frames" : "");
}

struct Capture {
    std::vector<int32_t> received;
    std::vector<WirePacket> wire;
    struct {
        int receiveCodec, receiveChannels, receiveRate, receiveBitrate;
    } format{};   // the receiver's published fields
    int receiveFlags = 0;
    int lost = 0;
    int channels = 0;
    int rate = 0;

    void TakeReceiverFields(const LivelibConfig& rc) {
        format.receiveCodec = rc.receiveCodec;
        format.receiveChannels = rc.receiveChannels;
        format.receiveRate = rc.receiveRate;
        format.receiveBitrate = rc.receiveBitrate;
        receiveFlags = rc.receiveFlags.load();
    }
};

// A sends the tone to B through the tap for `ms`, then both stop.
void Exchange(const XdpcCase& c, int ms, std::set<int> drop, Capture* run) {
    EndpointOptions o;
    o.codec = c.codec;
    o.sampleRate = c.rate;
    o.channels = c.channels;
    o.framesPerPacket = c.framesPerPacket;
    o.jitter = 40;
    o.outputLatencyMs = 20;
    o.direct = false;   // through LivelibAudioInput and LivelibAudioOutput
    EngineEndpoint a, b;
    Tap tap;
    ASSERT_TRUE(b.Start(o, 0, 0, nullptr)) << b.error();
    ASSERT_TRUE(tap.Start(b.port(), std::move(drop)));
    ASSERT_TRUE(a.Start(o, 0, tap.port(), ToneSource(c.rate))) << a.error();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    a.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    tap.Stop();
    run->received = b.Received();
    run->wire = tap.packets();
    run->TakeReceiverFields(b.config());
    run->lost = b.Statistics().lostPackets;
    run->channels = b.outputChannels();
    run->rate = b.deviceRate();
    b.Stop();
}

// The tone of every channel at its frequency and level over half a second,
// starting `skipMs` after the first sound.
void ExpectTones(const Capture& run, int skipMs, bool checkSinad) {
    const int ch = run.channels;
    const size_t start = zt::FirstSound(run.received, ch, 1 << 22);
    const size_t from = start + static_cast<size_t>(run.rate) * skipMs / 1000;
    const size_t frames = static_cast<size_t>(run.rate) / 2;
    ASSERT_LE((from + frames) * ch, run.received.size()) << "too little audio arrived";
    const std::vector<float> x = zt::ToFloat(
        std::vector<int32_t>(run.received.begin() + from * ch, run.received.begin() + (from + frames) * ch));
    for (int k = 0; k < ch; ++k) {
        const double f = ChannelFrequency(k);
        EXPECT_NEAR(zt::DominantFrequency(x.data(), frames, ch, k, run.rate), f, 2.0) << "channel " << k;
        EXPECT_NEAR(zt::GoertzelDbfs(x.data(), frames, ch, k, run.rate, f), kLevelDbfs, 1.0)
            << "channel " << k;
        if (checkSinad) {
            EXPECT_GT(zt::SnrDb(x.data(), frames, ch, k, run.rate, f), 20.0) << "channel " << k;
        }
    }
}

// Reads the wire payloads with the codec's own decoders, following the layout
// the sender promises (not the engine's receive tables): XDPC and XDPC-24 up to
// two channels one stream; more channels one 184-byte frame per channel in
// channel order; surround 360 (1-2), 184 (3), 184 (4), 360 (5-6), 360 (7-8)
// bytes. Returns floats at the network rate (XDPC-s: 9600 Hz).
std::vector<float> ReadWire(const XdpcCase& c, const std::vector<WirePacket>& media) {
    const int ch = c.codec == CodecXdpcVoice ? 1 : c.channels;
    std::vector<float> out;
    std::vector<int32_t> wide(16384);
    std::vector<int16_t> narrow(16384);
    struct Stream {
        int channels, first;
    };
    std::vector<Stream> streams;
    if (c.codec == CodecXdpc24Surround) {
        streams = {{2, 0}, {1, 2}, {1, 3}, {2, 4}};
        if (ch == 8) streams.push_back({2, 6});
    } else if (c.codec == CodecXdpc24 && ch > 2) {
        for (int k = 0; k < ch; ++k) streams.push_back({1, k});
    }
    std::vector<XdpcDecoder*> decoders;
    if (streams.empty())
        decoders.push_back(c.codec == CodecXdpcVoice ? XdpcsDecoderCreate()
                                                     : XdpcDecoderCreate(ch, c.codec == CodecXdpc ? 16 : 24));
    for (const Stream& st : streams) decoders.push_back(XdpcDecoderCreate(st.channels, 24));
    for (const WirePacket& w : media) {
        const uint8_t* p = w.payload.data();
        const int n = static_cast<int>(w.payload.size());
        if (c.codec == CodecXdpc || c.codec == CodecXdpcVoice) {
            const int frames = c.codec == CodecXdpc ? XdpcDecode(p, n, narrow.data(), 16384, decoders[0])
                                                    : XdpcsDecode(p, n, narrow.data(), 16384, decoders[0]);
            for (int i = 0; i < frames * ch; ++i) out.push_back(narrow[i] / 32768.0f);
        } else if (streams.empty()) {
            const int frames = Xdpc24Decode(p, n, wide.data(), 16384, decoders[0]);
            for (int i = 0; i < frames * ch; ++i)
                out.push_back(static_cast<float>(wide[i] / 2147483648.0 * 16));
        } else {
            // Whole 256-frame units, one after the other when frames were gathered.
            int unit = 0;
            for (const Stream& st : streams) unit += st.channels == 2 ? 360 : 184;
            for (int at = 0; at + unit <= n; at += unit) {
                int offset = at;
                for (size_t i = 0; i < streams.size(); ++i) {
                    const int bytes = streams[i].channels == 2 ? 360 : 184;
                    Xdpc24DecodeChannels(p + offset, bytes, wide.data(), 256, ch, streams[i].first,
                                         decoders[i]);
                    offset += bytes;
                }
                for (int i = 0; i < 256 * ch; ++i)
                    out.push_back(static_cast<float>(wide[i] / 2147483648.0 * 16));
            }
        }
    }
    for (XdpcDecoder* d : decoders) XdpcDecoderFree(d);
    return out;
}

// What a second of the tone must look like on the wire and after the receiver.
void ExpectArrival(const XdpcCase& c, const Capture& run) {
    // The wire: payload type 22, the header byte of the layout, whole frames,
    // time stamps advancing by the frame's sample periods.
    std::vector<WirePacket> media;
    for (const WirePacket& w : run.wire)
        if (w.payloadType == 22) media.push_back(w);
    ASSERT_GT(media.size(), 10u);
    for (size_t i = 0; i < media.size(); ++i) {
        ASSERT_EQ(media[i].headerByte, c.header) << "packet " << i;
        ASSERT_EQ(media[i].payloadBytes, c.payloadBytes) << "packet " << i;
        if (i > 0) {
            ASSERT_EQ(static_cast<uint16_t>(media[i].sequence - media[i - 1].sequence), 1) << "packet " << i;
            ASSERT_EQ(media[i].timestamp - media[i - 1].timestamp, static_cast<uint32_t>(c.stampStep))
                << "packet " << i;
        }
    }

    const bool voice = c.codec == CodecXdpcVoice;
    {
        // Every channel's tone in its place on the wire, read independently.
        const int ch = voice ? 1 : c.channels;
        const int rate = voice ? 9600 : c.rate;
        const std::vector<float> wire = ReadWire(c, media);
        const size_t from = static_cast<size_t>(rate) / 10, frames = static_cast<size_t>(rate) / 2;
        ASSERT_GE(wire.size(), (from + frames) * ch);
        for (int k = 0; k < ch; ++k) {
            const double f = ChannelFrequency(k);
            EXPECT_NEAR(zt::DominantFrequency(wire.data() + from * ch, frames, ch, k, rate), f, 2.0)
                << "wire channel " << k;
            EXPECT_NEAR(zt::GoertzelDbfs(wire.data() + from * ch, frames, ch, k, rate, f), kLevelDbfs, 1.0)
                << "wire channel " << k;
        }
    }
    EXPECT_EQ(run.format.receiveCodec, c.codec);
    EXPECT_EQ(run.format.receiveChannels, voice ? 1 : c.channels);
    EXPECT_EQ(run.format.receiveRate, voice ? 9600 : c.rate);
    EXPECT_EQ(run.format.receiveBitrate, c.kbps * 1000);
    EXPECT_EQ(run.receiveFlags & 1, 1);
    EXPECT_EQ(run.lost, 0);
    ExpectTones(run, 100, zt::LatencyEvents() == 0);
}

// Every member on simulated time: the engine's sender codes the tone frame by frame,
// the receiver plays it on a test clock, so a loaded machine changes nothing.
class XdpcSimulated : public testing::TestWithParam<XdpcCase> {};

TEST_P(XdpcSimulated, ToneArrivesWithItsHeaderAndFormat) {
    const XdpcCase c = GetParam();
    zt::CountLatencyEvents();
    zt::SimSender sender(c.codec, c.rate, c.channels, 128000, c.framesPerPacket);
    ASSERT_TRUE(sender.ok());
    zt::SimOptions o;
    o.outputRate = c.rate;
    o.outputChannels = c.channels;
    o.jitter = 40;
    o.outputLatencyMs = 20;
    o.codec = c.codec;
    o.channels = c.channels;
    o.sampleRate = c.rate;
    o.framesPerPacket = c.framesPerPacket;
    zt::SimPlayout sim(o);
    const std::vector<zt::Datagram> sent = sender.Send(c.rate / sender.frameSize(), ToneSource(c.rate));
    Capture run;
    for (const zt::Datagram& d : sent)
        if (d.bytes.size() >= 12)
            run.wire.push_back(ParseWire(d.bytes.data(), static_cast<int>(d.bytes.size())));
    ASSERT_FALSE(sent.empty());
    // Played up to the last packet: the receiver running dry after it is no part of this.
    sim.Play(sent, sent.back().atMs);
    LivelibSetLogSink(nullptr, 0);
    run.received = sim.output();
    run.TakeReceiverFields(sim.config());
    run.lost = sim.Statistics().lostPackets;
    run.channels = sim.channels();
    run.rate = c.rate;
    EXPECT_EQ(zt::LatencyEvents(), 0);
    ExpectArrival(c, run);
}

// Over real sockets and threads, through the capture and playback paths.
class XdpcLoopback : public testing::TestWithParam<XdpcCase> {};

TEST_P(XdpcLoopback, ToneArrivesWithItsHeaderAndFormat) {
    const XdpcCase c = GetParam();
    zt::CountLatencyEvents();
    Capture run;
    Exchange(c, 1000, {}, &run);
    LivelibSetLogSink(nullptr, 0);
    if (HasFatalFailure()) return;
    ExpectArrival(c, run);
}

// Header bytes: bits 7-6 format (0 XDPC, 1 XDPC-24), 5-3 rate (0 44100, 1 48000,
// 3 96000), 2-0 channels - 1 (surround: channels - 2; XDPC-s: 2).
const XdpcCase kMembers[] = {XdpcCase{CodecXdpc, 44100, 1, 0x00, 16 * 21, 512, 231},
                             XdpcCase{CodecXdpc, 48000, 1, 0x08, 16 * 21, 512, 252},
                             XdpcCase{CodecXdpc, 96000, 1, 0x18, 16 * 21, 512, 504},
                             XdpcCase{CodecXdpc, 44100, 2, 0x01, 16 * 41, 512, 452},
                             XdpcCase{CodecXdpc, 48000, 2, 0x09, 16 * 41, 512, 492},
                             XdpcCase{CodecXdpc, 96000, 2, 0x19, 16 * 41, 512, 984},
                             XdpcCase{CodecXdpc24, 44100, 1, 0x40, 16 * 23, 512, 253},
                             XdpcCase{CodecXdpc24, 48000, 1, 0x48, 16 * 23, 512, 276},
                             XdpcCase{CodecXdpc24, 96000, 1, 0x58, 16 * 23, 512, 552},
                             XdpcCase{CodecXdpc24, 44100, 2, 0x41, 16 * 45, 512, 496},
                             XdpcCase{CodecXdpc24, 48000, 2, 0x49, 16 * 45, 512, 540},
                             XdpcCase{CodecXdpc24, 96000, 2, 0x59, 16 * 45, 512, 1080},
                             XdpcCase{CodecXdpc24, 44100, 4, 0x43, 4 * 184, 256, 1014},
                             XdpcCase{CodecXdpc24, 48000, 4, 0x4B, 4 * 184, 256, 1104},
                             XdpcCase{CodecXdpc24, 96000, 4, 0x5B, 4 * 184, 256, 2208},
                             XdpcCase{CodecXdpc24, 44100, 6, 0x45, 6 * 184, 256, 1521},
                             XdpcCase{CodecXdpc24, 48000, 6, 0x4D, 6 * 184, 256, 1656},
                             XdpcCase{CodecXdpc24, 96000, 6, 0x5D, 6 * 184, 256, 3312},
                             XdpcCase{CodecXdpc24, 44100, 8, 0x47, 8 * 184, 256, 2028},
                             XdpcCase{CodecXdpc24, 48000, 8, 0x4F, 8 * 184, 256, 2208},
                             XdpcCase{CodecXdpc24, 96000, 8, 0x5F, 8 * 184, 256, 4416},
                             XdpcCase{CodecXdpc24Surround, 44100, 6, 0x44, 1088, 256, 1499},
                             XdpcCase{CodecXdpc24Surround, 48000, 6, 0x4C, 1088, 256, 1632},
                             XdpcCase{CodecXdpc24Surround, 96000, 6, 0x5C, 1088, 256, 3264},
                             XdpcCase{CodecXdpc24Surround, 44100, 8, 0x46, 1448, 256, 1995},
                             XdpcCase{CodecXdpc24Surround, 48000, 8, 0x4E, 1448, 256, 2172},
                             XdpcCase{CodecXdpc24Surround, 96000, 8, 0x5E, 1448, 256, 4344},
                             XdpcCase{CodecXdpcVoice, 48000, 1, 0x0A, 128, 192, 51},
                             // Frames per packet: XDPC shortens its frames (4: 64 frames); the others
                             // gather frames into one packet.
                             XdpcCase{CodecXdpc, 48000, 2, 0x09, 2 * 41, 64, 492, 4},
                             XdpcCase{CodecXdpc24, 48000, 2, 0x49, 2 * 16 * 45, 1024, 540, 2},
                             XdpcCase{CodecXdpc24, 48000, 4, 0x4B, 2 * 4 * 184, 512, 1104, 2},
                             XdpcCase{CodecXdpcVoice, 48000, 1, 0x0A, 2 * 128, 384, 51, 2}};

INSTANTIATE_TEST_SUITE_P(Members, XdpcSimulated, testing::ValuesIn(kMembers),
                         [](const testing::TestParamInfo<XdpcCase>& info) { return CaseName(info.param); });

// One member of each family, and gathered frames.
std::vector<XdpcCase> RealTimeMembers() {
    const std::set<std::string> names = {"Xdpc_48000_2ch", "Xdpc24_48000_8ch", "Surround_48000_6ch",
                                         "Voice_48000_1ch", "Xdpc24_48000_4ch_2frames"};
    std::vector<XdpcCase> out;
    for (const XdpcCase& c : kMembers)
        if (names.count(CaseName(c))) out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Members, XdpcLoopback, testing::ValuesIn(RealTimeMembers()),
                         [](const testing::TestParamInfo<XdpcCase>& info) { return CaseName(info.param); });

// A packet lost on the way is concealed: the receiver counts it, and every
// channel's tone is there at its level afterwards.
class XdpcLoss : public testing::TestWithParam<XdpcCase> {};

TEST_P(XdpcLoss, LostPacketIsConcealedAndTheStreamGoesOn) {
    const XdpcCase c = GetParam();
    Capture run;
    zt::CountLatencyEvents();
    // Packet 30 is well after the start-up fill and at most 0.6 s in.
    Exchange(c, 1400, {30}, &run);
    LivelibSetLogSink(nullptr, 0);
    if (HasFatalFailure()) return;
    EXPECT_GE(run.lost, 1);
    EXPECT_EQ(run.format.receiveCodec, c.codec);
    // No silence where the packet went missing.
    const int ch = run.channels;
    const size_t start = zt::FirstSound(run.received, ch, 1 << 22);
    const std::vector<float> x =
        zt::ToFloat(std::vector<int32_t>(run.received.begin() + start * ch, run.received.end()));
    const size_t frames = x.size() / ch;
    const size_t lastSound = frames > static_cast<size_t>(run.rate) / 5 ? frames - run.rate / 5 : 0;
    // A latency step of the receiver on a loaded test machine is traced; only then
    // may the playout have run dry for a moment.
    if (zt::LatencyEvents() == 0)
        for (const zt::Gap& g : zt::FindGaps(x.data(), lastSound, ch, 0, run.rate, -40.0, 3.0))
            ADD_FAILURE() << "gap of " << g.LengthMs(run.rate) << " ms at " << g.StartMs(run.rate) << " ms";
    // The tone after the loss.
    Capture tail = run;
    tail.received.assign(run.received.begin() + (start + static_cast<size_t>(run.rate) * 65 / 100) * ch,
                         run.received.end());
    ExpectTones(tail, 0, false);
}

INSTANTIATE_TEST_SUITE_P(Members, XdpcLoss,
                         testing::Values(XdpcCase{CodecXdpc, 48000, 2, 0x09, 656, 512, 492},
                                         XdpcCase{CodecXdpc24, 48000, 8, 0x4F, 1472, 256, 2208},
                                         XdpcCase{CodecXdpc24Surround, 48000, 6, 0x4C, 1088, 256, 1632},
                                         XdpcCase{CodecXdpcVoice, 48000, 1, 0x0A, 128, 192, 51}),
                         [](const testing::TestParamInfo<XdpcCase>& info) { return CaseName(info.param); });

// The XDPC coders run on the capture thread, the decoders on the playback
// thread: once a stream runs, neither allocates, through loss and concealment.

LivelibEngine* gReceiving = nullptr;
int gPackets = 0;
// The send callback hands each packet to the other engine, losing every 40th.
void ToReceiver(const uint8_t* packet, int length) {
    if (gPackets++ % 40 != 39) LivelibReceiveDatagram(&gReceiving, packet, length);
}

TEST(XdpcRealtime, CaptureAndPlaybackAllocateNothingOnceRunning) {
    if (!zt::AllocHookSeesMalloc()) GTEST_SKIP() << "needs the sanitizer build's allocator hooks";
    {
        zt::AllocCounter probeCounter;
        int* volatile probe = new int(1);
        probeCounter.Stop();
        delete probe;
        ASSERT_EQ(probeCounter.count(), 1) << "the counter itself works";
    }
    struct Member {
        int codec, rate, channels;
    };
    for (const Member m : {Member{CodecXdpc, 48000, 2}, Member{CodecXdpc24, 96000, 2},
                           Member{CodecXdpc24, 48000, 8}, Member{CodecXdpc24Surround, 48000, 8},
                           Member{CodecXdpcVoice, 48000, 1}, Member{CodecXdpc24, 44100, 6}}) {
        SCOPED_TRACE(m.codec);
        StationProfile station[2];
        LivelibConfig config[2];
        LivelibEngine* engine[2] = {};
        for (int i = 0; i < 2; ++i) {
            StationProfileInitDefaults(&station[i]);
            station[i].protocol = ProtoRtp;
            station[i].codec = static_cast<int8_t>(m.codec);
            station[i].channels = static_cast<int8_t>(m.channels);
            station[i].sampleRate = m.rate;
            station[i].jitter = 20;
            config[i].station = &station[i];
            // The devices run at 48 kHz: the 44.1 and 96 kHz streams are converted on both sides.
            config[i].inputRate = config[i].outputRate = 48000;
            config[i].inputChannels = config[i].outputChannels = m.channels;
            config[i].outputLatencyMs = 20;
            config[i].sendCallback = ToReceiver;
            ASSERT_TRUE(LivelibStart(&engine[i]));
            ASSERT_EQ(LivelibConfigure(&engine[i], &config[i]), 0);
            LivelibSetSendGain(&engine[i], 0.0, 0.0);
            LivelibSetHeadphoneGain(&engine[i], 0.0, 0.0);
        }
        gReceiving = engine[1];
        gPackets = 0;
        const int block = 240;
        std::vector<int32_t> in(static_cast<size_t>(block) * m.channels), out(in.size());
        int64_t position = 0;
        auto step = [&]() {
            ToneSource(48000)(in.data(), block, m.channels, position);
            position += block;
            LivelibAudioInput(&engine[0], in.data(), block, true);
            LivelibAudioOutput(&engine[1], out.data(), block);
        };
        for (int i = 0; i < 100; ++i) step();   // detection and decoder set-up
        zt::AllocCounter counting;
        for (int i = 0; i < 400; ++i) step();
        counting.Stop();
        EXPECT_EQ(counting.count(), 0);
        EXPECT_GT(gPackets, 40);
        EXPECT_EQ(config[1].receiveCodec, m.codec);
        gReceiving = nullptr;
        for (auto& e : engine) LivelibEnd(&e);
    }
}

// Payload type 22 carries its header byte in the SIP family too (a call whose
// SDP agreed no dynamic type): the decoder skips it there as well.
TEST(XdpcDecoder, HeaderByteOfType22IsSkippedInEveryProtocolFamily) {
    for (int protocol : {static_cast<int>(ProtoRtp), static_cast<int>(ProtoNacip)}) {
        SCOPED_TRACE(protocol);
        LivelibConfig config;
        config.protocol = protocol;
        config.outputRate = 48000;
        config.outputChannels = 2;
        RtpReceiver* r = ReceiverCreate(&config);
        ASSERT_NE(r, nullptr);
        XdpcEncoder* e = XdpcEncoderCreate(2, 16);
        std::vector<int32_t> tone(512 * 2);
        std::vector<int16_t> pcm(512 * 2);
        std::vector<float> got;
        std::vector<int32_t> out(kDecodeBufferSamples);
        for (int seq = 0; seq < 24; ++seq) {
            ToneSource(48000)(tone.data(), 512, 2, seq * 512);
            for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(tone[i] >> 16);
            const int n = XdpcEncode(pcm.data(), static_cast<int>(pcm.size()), e);
            std::vector<uint8_t> p = {0x80, 22, 0, static_cast<uint8_t>(seq), 0, 0, 0, 0, 1, 2, 3, 4, 0x09};
            const auto* bytes = reinterpret_cast<const uint8_t*>(pcm.data());
            p.insert(p.end(), bytes, bytes + n);
            r->state.startupFill = false;
            RcvUDP(r, p.data(), static_cast<int>(p.size()));
            const int frames = DecodeNext(r, out.data(), kDecodeBufferSamples);
            for (int i = 0; i < frames * 2; ++i) got.push_back(static_cast<float>(out[i] / 2147483648.0));
        }
        EXPECT_EQ(r->state.runningCodec, CodecXdpc);
        ASSERT_GE(got.size(), 2u * 9600);
        const size_t frames = got.size() / 2 - 4800;
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(zt::DominantFrequency(got.data() + 4800 * 2, frames, 2, k, 48000),
                        ChannelFrequency(k), 2.0);
            EXPECT_GT(zt::SnrDb(got.data() + 4800 * 2, frames, 2, k, 48000, ChannelFrequency(k)), 20.0);
        }
        XdpcEncoderFree(e);
        ReceiverDestroy(r);
    }
}

// A captured sample at positive full scale rounds to 32767, not round the
// 16-bit range to the negative end.
std::vector<uint8_t> gLastPacket;
void KeepPacket(const uint8_t* p, int n) { gLastPacket.assign(p, p + n); }

TEST(XdpcSender, FullScaleRoundsWithoutWrapping) {
    LivelibConfig config;
    config.protocol = ProtoRtp;
    config.codec = CodecXdpc;
    config.channels = 1;
    config.sampleRate = config.inputRate = 48000;
    config.sendCallback = KeepPacket;
    RtpSender* s = SenderCreate();
    ASSERT_EQ(SenderSetup(s, &config), 0);
    ASSERT_EQ(config.frameSize, 512);
    XdpcDecoder* d = XdpcDecoderCreate(1, 16);
    std::vector<int16_t> decoded(512);
    for (int frame = 0; frame < 4; ++frame) {
        std::vector<int32_t> x(512, INT32_MAX);
        ASSERT_EQ(EncodeFrame(s, x.data()), 16 * 21);
        ASSERT_EQ(gLastPacket.size(), 12u + 1 + 16 * 21);
        EXPECT_EQ(gLastPacket[12], 0x08);
        ASSERT_EQ(XdpcDecode(gLastPacket.data() + 13, 16 * 21, decoded.data(), 512, d), 512);
    }
    for (int i = 256; i < 512; ++i) ASSERT_GT(decoded[i], 30000) << "sample " << i;
    XdpcDecoderFree(d);
    SenderDestroy(s);
}

// Hostile XDPC datagrams: every header byte with payloads of awkward lengths and
// extreme or random contents, through detection, set-up and decoding. Nothing may
// crash or read out of bounds (the test build runs the sanitizers), and the
// well-formed ones among them still decode.
TEST(XdpcMalformed, EveryHeaderByteWithHostilePayloads) {
    for (int protocol : {static_cast<int>(ProtoRtp), static_cast<int>(ProtoNacip)}) {
        LivelibConfig config;
        config.protocol = protocol;
        config.codec = CodecXdpc24;
        config.outputChannels = 8;
        config.outputRate = 48000;
        config.jitter = 0;
        RtpReceiver* r = ReceiverCreate(&config);
        ASSERT_NE(r, nullptr);
        std::mt19937 random(77 + protocol);
        const int lengths[] = {0,   1,   2,   20,  21,   22,   23,   41,   45,   46,   64,   127,
                               184, 359, 360, 736, 1087, 1088, 1104, 1447, 1448, 1472, 1473, 1900};
        int seq = 0;
        int64_t decoded = 0;
        DecodeBuffer* out[kDecodeBufferCount];
        for (int header = 0; header < 256; ++header) {
            // A new detection for each header byte.
            ReceiverReset(r);
            for (int length : lengths) {
                const int fill = seq % 4;   // 0x00, 0xFF, 0x7F/0x80 alternating, random
                std::vector<uint8_t> p = {0x80,
                                          22,
                                          static_cast<uint8_t>(seq >> 8),
                                          static_cast<uint8_t>(seq),
                                          0,
                                          0,
                                          static_cast<uint8_t>(seq >> 8),
                                          static_cast<uint8_t>(seq),
                                          1,
                                          2,
                                          3,
                                          4,
                                          static_cast<uint8_t>(header)};
                for (int i = 0; i < length; ++i)
                    p.push_back(fill == 0   ? 0x00
                                : fill == 1 ? 0xFF
                                : fill == 2 ? (i % 2 ? 0x80 : 0x7F)
                                            : static_cast<uint8_t>(random()));
                // Now and then a gap in the sequence: concealment of what came before.
                seq += random() % 16 == 0 ? 2 : 1;
                RcvUDP(r, p.data(), static_cast<int>(p.size()));
                const int n = SendAudio(r, out);
                for (int i = 0; i < n; ++i) {
                    const int count = out[i]->frames * r->settings.outputChannels;
                    ASSERT_LE(count, kDecodeBufferSamples);
                    decoded += out[i]->frames;
                    out[i]->inUse = 0;
                }
            }
        }
        EXPECT_GT(decoded, 0);
        ReceiverDestroy(r);
    }
}

}   // namespace
