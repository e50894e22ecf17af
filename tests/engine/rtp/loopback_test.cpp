// Two engines joined by UDP on loopback: every codec the adapters offer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/catalogue.h"
#include "codecs/codec_adapters.h"
#include "codecs/telephone.h"
#include "rtp_harness.h"
#include "tone.h"

namespace {

using zt::EndpointOptions;
using zt::EngineEndpoint;

// A distinct tone per channel (kept below Nyquist at every rate), as 16-bit
// values in the top bits so that L16 and L24 carry them exactly.
double ChannelFrequency(int channel) { return 500.0 + 250.0 * channel; }

zt::AudioSource ToneSource(int rate, double levelDbfs, int bits) {
  return [rate, levelDbfs, bits](int32_t* block, int frames, int channels, int64_t position) {
    const double amplitude = std::pow(10.0, levelDbfs / 20.0);
    const int shift = 32 - bits;
    for (int i = 0; i < frames; ++i)
      for (int k = 0; k < channels; ++k) {
        const double t = static_cast<double>(position + i) / rate;
        const double v = amplitude * std::sin(2 * M_PI * ChannelFrequency(k) * t);
        const int64_t q = std::llround(v * ((1LL << (bits - 1)) - 1));
        block[i * channels + k] = static_cast<int32_t>(q * (1LL << shift));
      }
  };
}

// The same signal, for comparing.
std::vector<int32_t> ToneFrames(int rate, double levelDbfs, int bits, int channels, int64_t first, int frames) {
  std::vector<int32_t> out(static_cast<size_t>(frames) * channels);
  ToneSource(rate, levelDbfs, bits)(out.data(), frames, channels, first);
  return out;
}

struct Pair {
  EngineEndpoint a;   // sends
  EngineEndpoint b;   // receives
  bool Start(const EndpointOptions& o, zt::AudioSource source) {
    zt::UdpSocket probe;
    if (!b.Start(o, 0, 0, nullptr)) return false;
    return a.Start(o, 0, b.port(), std::move(source));
  }
};

struct LinearCase {
  int codec;
  int rate;
  int channels;
};

class LinearLoopback : public testing::TestWithParam<LinearCase> {};

TEST_P(LinearLoopback, ArrivesBitExactWithItsFormat) {
  const LinearCase c = GetParam();
  const int bits = IsL16(c.codec) ? 16 : 24;
  EndpointOptions o;
  o.codec = c.codec;
  o.sampleRate = c.rate;
  o.channels = c.channels;
  o.jitter = 20;
  Pair pair;
  ASSERT_TRUE(pair.Start(o, ToneSource(c.rate, -6.0, bits))) << pair.a.error() << pair.b.error();
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  pair.a.Stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::vector<int32_t> got = pair.b.Received();
  LivelibConfig& rc = pair.b.config();
  EXPECT_EQ(rc.receiveCodec, c.codec);
  EXPECT_EQ(rc.receiveChannels, c.channels);
  EXPECT_EQ(rc.receiveRate, c.rate);
  // Whole kbit/s; the static types 10 and 11 carry their table values.
  int kbps = c.channels * c.rate * bits / 1000;
  if (IsL16(c.codec) && c.rate == 44100 && c.channels <= 2) kbps = c.channels == 1 ? 705 : 1410;
  EXPECT_EQ(rc.receiveBitrate, kbps * 1000);
  const NetStatistics s = pair.b.Statistics();
  EXPECT_EQ(s.lostPackets, 0);
  pair.b.Stop();

  // Find the first received frame in the sent signal and compare what follows.
  const int ch = c.channels;
  const size_t start = zt::FirstSound(got, ch, 1 << 20);
  ASSERT_LT(start + c.rate / 2, got.size() / ch) << "too little audio arrived";
  const int compare = c.rate / 2;
  // The sender's first frame is position 0; search for the offset of the received start.
  const std::vector<int32_t> ref = ToneFrames(c.rate, -6.0, bits, ch, 0, c.rate * 2);
  int64_t offset = -1;
  for (size_t p = 0; p + 4 < ref.size() / ch && offset < 0; ++p) {
    bool same = true;
    for (int i = 0; i < 4 * ch && same; ++i) same = ref[p * ch + i] == got[start * ch + i];
    if (same) offset = static_cast<int64_t>(p);
  }
  ASSERT_GE(offset, 0) << "received audio is not the sent signal";
  const std::vector<int32_t> expect = ToneFrames(c.rate, -6.0, bits, ch, offset, compare);
  size_t mismatches = 0;
  for (size_t i = 0; i < expect.size(); ++i) mismatches += expect[i] != got[start * ch + i];
  EXPECT_EQ(mismatches, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LinearLoopback,
    testing::Values(LinearCase{CodecL16, 48000, 1}, LinearCase{CodecL16, 48000, 2}, LinearCase{CodecL16, 48000, 8},
                    LinearCase{CodecL16, 44100, 1}, LinearCase{CodecL16, 44100, 2}, LinearCase{CodecL16, 96000, 2},
                    LinearCase{CodecL24, 48000, 1}, LinearCase{CodecL24, 48000, 2}, LinearCase{CodecL24, 48000, 8},
                    LinearCase{CodecL24, 44100, 2}, LinearCase{CodecL24, 96000, 1}, LinearCase{CodecL24, 96000, 8}),
    [](const testing::TestParamInfo<LinearCase>& info) {
      return std::string(IsL16(info.param.codec) ? "L16_" : "L24_") + std::to_string(info.param.rate) + "_" +
             std::to_string(info.param.channels) + "ch";
    });

}  // namespace
