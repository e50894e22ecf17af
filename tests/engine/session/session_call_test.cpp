// Engines calling each other over their SIP sessions: directly and through
// kamailio, with the codec the stations choose, audio both ways, and the words
// LivelibPollEvent hands the binding.

#include <gtest/gtest.h>

#include "session_support.h"

using namespace st;

namespace {

constexpr int kNone = 0xFFFF;

// Codecs without a process-wide library adapter: two engines of this process
// may both send them.
const Codec kInProcess[] = {
    {"L24", CodecL24, 48000, 2, 2304000},
    {"G722", CodecG722, 16000, 1, 64000},
};

class DirectCall : public ::testing::TestWithParam<Codec> {};

TEST_P(DirectCall, AudioBothWaysAndClosingEvents) {
  const Codec c = GetParam();
  const int bSip = zt::FreeUdpPort();
  ASSERT_GT(bSip, 0);
  SipEnd a, b;
  ASSERT_TRUE(b.Start(c, "127.0.0.1", nullptr, nullptr, bSip, Sine(1500, c.rate))) << b.ep.error();
  ASSERT_EQ(0, LivelibRegister(b.handle()));   // no account: only listens
  ASSERT_EQ(bSip, NacipListenPort(b.engine()->sip));
  ASSERT_TRUE(a.Start(c, "127.0.0.1:" + std::to_string(bSip), nullptr, nullptr, 0, Sine(1000, c.rate)))
      << a.ep.error();

  ASSERT_EQ(0, LivelibConnectOn(a.handle()));
  EXPECT_STREQ(("sip:anonymous@127.0.0.1:" + std::to_string(bSip)).c_str(), NacipCallTarget(a.engine()->sip));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.Seen(2) != kNoEvent; }, 5s)) << b.Words();
  EXPECT_EQ(MakeLivelibEvent(kNone, 2), b.Seen(2));
  ASSERT_EQ(0, LivelibTakeCall(b.handle()));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.Seen(7) != kNoEvent && b.Seen(12) != kNoEvent; }, 5s))
      << a.Words() << "| " << b.Words();
  EXPECT_EQ(MakeLivelibEvent(200, 7), a.Seen(7));
  EXPECT_EQ(12, LivelibEventType(b.Seen(12)));
  // Both sides agreed on the station's codec.
  EXPECT_EQ(c.codec, a.ep.config().receiveCodec);
  EXPECT_EQ(c.codec, b.ep.config().receiveCodec);
  EXPECT_EQ(c.codec, b.ep.config().codec);
  EXPECT_EQ(b.ep.port(), a.ep.config().remotePorts[0]);
  EXPECT_EQ(a.ep.port(), b.ep.config().remotePorts[0]);

  ASSERT_TRUE(a.SendToPeer());
  ASSERT_TRUE(b.SendToPeer());
  PumpFor({&a, &b}, 2s);
  EXPECT_GT(ToneDbfs(a, 1500), -20) << "b to a";
  EXPECT_GT(ToneDbfs(b, 1000), -20) << "a to b";

  LivelibHangUp(a.handle());
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.Seen(21) != kNoEvent || b.Seen(22) != kNoEvent; }, 5s))
      << b.Words();
  PumpFor({&a, &b}, 300ms);
  EXPECT_NE(kNoEvent, b.Seen(21)) << b.Words();
  EXPECT_TRUE(a.Seen(21) != kNoEvent || a.Seen(22) != kNoEvent) << a.Words();
  a.ep.Stop();
  b.ep.Stop();
}

INSTANTIATE_TEST_SUITE_P(Codecs, DirectCall, ::testing::ValuesIn(kInProcess),
                         [](const ::testing::TestParamInfo<Codec>& i) { return std::string(i.param.name); });

}  // namespace
