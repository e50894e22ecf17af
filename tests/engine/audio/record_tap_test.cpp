// The recording's far-end audio against what the output played: the receiver, the
// playback path and the capture path on a test clock, a codec's packets arriving on
// time, the device threads' blocks taken in turn.
#include <gtest/gtest.h>

#include <vector>

#include "audio_fixture.h"
#include "catalogue/catalogue.h"
#include "sim_playout.h"
#include "test_clock.h"
#include "tone.h"

namespace {

using zt::Datagram;

constexpr int kRate = 48000;
constexpr double kToneDbfs = -10.0;
constexpr double kToneHz = 1000.0;

struct TapCase {
    const char* name;
    int codec, channels;   // the sending station's, at 48 kHz
    int mode;   // record mode
    int farChannel;   // the record channel that carries the far end
    double farGainDb;   // the far end's share of that channel
    int outputFrames, captureFrames;   // device blocks, each every block's time
    int outputLatencyMs;
    int burstFrames;   // packets leave when a source frame of this many is complete (0: each on its own)
    bool captureFirst;   // the device hands over a capture block before each output block
};

class RecordTap : public AudioEngine, public testing::WithParamInterface<TapCase> {};

std::vector<float> Channel(const std::vector<int32_t>& x, int channels, int channel) {
    std::vector<float> out(x.size() / channels);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(x[i * channels + channel] / 2147483648.0);
    return out;
}

TEST_P(RecordTap, FarEndIsRecordedAsItWasPlayed) {
    const TapCase c = GetParam();
    config.codec = c.codec;
    config.sampleRate = kRate;
    config.channels = c.channels;
    config.inputChannels = c.channels;
    config.outputChannels = 2;
    config.inputRate = config.outputRate = kRate;
    config.protocol = ProtoRtp;
    config.outputLatencyMs = c.outputLatencyMs;
    ASSERT_EQ(LivelibConfigure(&engine, &config), 0);
    zt::TestClock clock;
    ReceiverSetTimeSource(engine->receiver, TimeSource{&zt::TestClock::Read, &clock});
    LivelibSetOption(&engine, OptRecordMode, c.mode);

    zt::SimSender sender(c.codec, kRate, c.channels);
    ASSERT_TRUE(sender.ok());
    const zt::BlockTone tone{kRate, kToneDbfs, kToneHz};
    const int seconds = 8;
    const std::vector<Datagram> stream = sender.Send(
        seconds * kRate / sender.frameSize(),
        [&](int32_t* b, int frames, int ch, int64_t at) { zt::FillTone(tone, b, frames, ch, at); });

    // Output and capture blocks on their own grids of the one clock; the capture side
    // sends nothing (silence in), so the record channel holds the far end alone.
    std::vector<Datagram> timed = stream;
    if (c.burstFrames > 0)
        for (Datagram& d : timed) {
            const int64_t frame = (d.atMs * kRate / 1000 + c.burstFrames - 1) / c.burstFrames;
            d.atMs = frame * c.burstFrames * 1000 / kRate;
        }
    std::vector<int32_t> played, recorded;
    std::vector<int32_t> out(static_cast<size_t>(c.outputFrames) * 2);
    std::vector<int32_t> in(static_cast<size_t>(c.captureFrames) * c.channels, 0);
    const int64_t start = clock.Now();
    int64_t outputDue = 0, captureDue = 0;   // in frames
    size_t next = 0;
    int recordChannels = 0;
    for (int64_t ms = 0; ms < (seconds + 1) * 1000; ++ms) {
        clock.Set(start + ms);
        for (; next < timed.size() && timed[next].atMs <= ms; ++next)
            LivelibReceiveDatagram(&engine, timed[next].bytes.data(),
                                   static_cast<int>(timed[next].bytes.size()));
        const int64_t now = ms * kRate / 1000;
        auto output = [&] {
            for (; outputDue <= now; outputDue += c.outputFrames) {
                int32_t* copy = LivelibAudioOutput(&engine, out.data(), c.outputFrames);
                played.insert(played.end(), copy, copy + out.size());
            }
        };
        if (!c.captureFirst) output();
        for (; captureDue <= now; captureDue += c.captureFrames) {
            RecordBlock* r = LivelibAudioInput(&engine, in.data(), c.captureFrames, false);
            recordChannels = r->channels;
            recorded.insert(recorded.end(), r->samples,
                            r->samples + static_cast<size_t>(r->frames) * r->channels);
        }
        if (c.captureFirst) output();
    }
    ASSERT_GT(recordChannels, c.farChannel);
    const std::vector<float> heard = Channel(played, 2, 0);
    const std::vector<float> far = Channel(recorded, recordChannels, c.farChannel);

    // From one second in (the start-up fill and the ring's start are behind) to the
    // end of the stream.
    const size_t from = kRate, to = static_cast<size_t>(seconds) * kRate;
    ASSERT_GE(heard.size(), to);
    ASSERT_GE(far.size(), to);
    const auto heardGaps = zt::FindGaps(heard.data() + from, to - from, 1, 0, kRate, -50.0, 20.0);
    EXPECT_TRUE(heardGaps.empty()) << "the output itself has " << heardGaps.size() << " gaps";
    const auto farGaps = zt::FindGaps(far.data() + from, to - from, 1, 0, kRate, -50.0, 20.0);
    double silentMs = 0;
    for (const auto& g : farGaps) silentMs += g.LengthMs(kRate);
    EXPECT_TRUE(farGaps.empty()) << farGaps.size() << " gaps, " << silentMs << " ms silent, the first at "
                                 << (farGaps.empty() ? 0.0 : farGaps[0].StartMs(kRate) + 1000.0) << " ms";
    const double heardDb = zt::GoertzelDbfs(heard.data() + from, to - from, 1, 0, kRate, kToneHz);
    const double farDb = zt::GoertzelDbfs(far.data() + from, to - from, 1, 0, kRate, kToneHz);
    EXPECT_NEAR(heardDb, kToneDbfs, 1.0);   // G.722 takes a little
    EXPECT_NEAR(farDb, heardDb + c.farGainDb, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RecordTap,
    testing::Values(
        TapCase{"G722StereoPair", CodecG722, 1, RecordStereoPair, 1, 0.0, 240, 240, 80, 0, false},
        TapCase{"PcmuReceived", CodecG711U, 1, RecordReceived, 0, 0.0, 480, 240, 80, 0, false},
        TapCase{"L16HalfSum", CodecL16, 2, RecordInputAndReceived, 0, -6.02, 256, 441, 80, 0, false},
        TapCase{"OpusLimited", CodecOpusAudio, 2, RecordInputAndLimitedReceived, 1, -6.02, 1024, 128, 80, 0,
                false},
        TapCase{"L16BurstsCaptureFirst", CodecL16, 2, RecordStereoPair, 1, 0.0, 960, 960, 200, 1024, true}),
    [](const testing::TestParamInfo<TapCase>& i) { return std::string(i.param.name); });

}   // namespace
