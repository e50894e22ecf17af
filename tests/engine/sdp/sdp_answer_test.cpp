/*
 * Takes SDP texts through the offer and answer negotiation and checks what it leaves behind. A
 * test parses a text, gives it to SdpTakeOffer or SdpTakeAnswer together with a Fixture, and reads
 * the chosen formats, ports and configuration from that fixture; BuildSdp then writes our own
 * description from the same state, so it has to come after the reading. The table kCases runs many
 * offers through this path, and the tests after it cover single rules, the log traces and a round
 * trip through both readers. Negotiation state lives in a Fixture local to its test; the collected
 * traces are global.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "log.h"
#include "sdp_test_util.h"

namespace {

using sdpt::Fixture;
using sdpt::Lines;
using sdpt::Parse;

// Makes five session lines, v, o, s, c and t, and puts the media text behind them, which must
// bring its own line ends. The address stands in both o= and c=, so it is the connection address
// unless the media part has a c= line itself.
std::string Offer(const std::string& media, const std::string& address = "192.0.2.10") {
    return "v=0\r\no=codec 1 1 IN IP4 " + address + "\r\ns=-\r\nc=IN IP4 " + address + "\r\nt=0 0\r\n" +
           media;
}

// Replaces the first match and leaves the rest of the line alone: "96 97 98" turned into "98 96
// 97" keeps the types listed after it. A text without a match comes back unchanged, and the row
// then fails on its chosen type.
std::string Reordered(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Serves for the send half and the receive half of the configuration. The rows fill it by
// position, so the order of the fields matters; bitrate is in bit/s and rate in Hz.
struct Settings {
    int codec, bitrate, rate, channels;
};

// One offer and what must be found after reading it. The rows are filled by position, so a new
// member has to be added at the same place in each of them.
struct AnswerCase {
    const char* name;
    std::string offer;
    // Changes the fixture before the offer is read, for rows that need an option, a codec of our
    // own or more ports.
    std::function<void(Fixture&)> setup;
    // The payload type as the offer numbers it, which may differ from the one in our answer: MPA
    // offered as 99 is answered as 14.
    int chosenType;
    Settings send;   // codec, bitrate, sampleRate, channels after negotiation
    Settings receive;   // receiveCodec, receiveBitrate, receiveRate, receiveChannels
    // A fixed buffer is its plain length in ms. An automatic one has its lower bound in the low 16
    // bits and the span above it in the high 16 bits: "auto 40-200" gives (160 << 16) | 40. Offers
    // without a usable jitter profile leave the fixture's 100.
    int jitter;
    // Stays -1 for G.711, G.722 and MPA, even where the offer gives MPA a dynamic type, and where
    // the far end only sends. L16 on the static type 10 does set it.
    int sendPayloadType;   // before the answer is built
    const char* answer;   // media part of our answer; null: not compared
};

// Station defaults of the fixture: what an unchanged field reads.
constexpr Settings kSendUnchanged{0, 64000, 44100, 1};
// A receive codec of -1 means that none was chosen; 0 could not say so, as it is what the send
// codec reads in an unchanged fixture.
constexpr Settings kReceiveUnchanged{-1, 0, 0, 0};

// An empty std::function would throw when the test calls setup, so rows without a setup name this
// one.
void NoSetup(Fixture&) {}

// The first usable format in the order of the m= line wins, whatever its quality: PCMA before Opus
// gives PCMA. Linear formats get their bit rate from rate, sample size and channels, so L24 at
// 48000 Hz in stereo is 48000 * 24 * 2 = 2304000. SDP writes Opus as 48000/2 even for mono, so the
// channels come from the fmtp line: sprop-stereo=1 gives two, and a missing fmtp line gives one.
// The fixture files are read while this array is initialised, before the tests run.
const AnswerCase kCases[] = {
    // baresip 1.0.0 with every codec module: PCMU is listed first.
    {"baresip_all_codecs",
     sdpt::ReadFixture("baresip_full.sdp"),
     NoSetup,
     0,
     {CodecG711U, 64000, 44100, 1},
     {CodecG711U, 64000, 8000, 1},
     (140 << 16) | 20,
     -1,
     "m=audio 5004 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=sendrecv\r\n"},
    {"baresip_opus",
     sdpt::ReadFixture("baresip_opus.sdp"),
     NoSetup,
     96,
     {CodecOpusAudio, 64000, 48000, 2},
     {CodecOpusAudio, 64000, 48000, 2},
     (140 << 16) | 20,
     96,
     "m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 OPUS/48000/2\r\n"
     "a=fmtp:96 cbr=0; useinbandfec=0; stereo=1; sprop-stereo=1; maxaveragebitrate=64000\r\n"
     "a=ptime:20\r\na=sendrecv\r\n"},
    {"baresip_g722",
     sdpt::ReadFixture("baresip_g722.sdp"),
     NoSetup,
     9,
     {CodecG722, 64000, 44100, 1},
     {CodecG722, 64000, 16000, 1},
     (140 << 16) | 20,
     -1,
     "m=audio 5004 RTP/AVP 9\r\na=rtpmap:9 G722/8000\r\na=sendrecv\r\n"},
    {"baresip_g711",
     sdpt::ReadFixture("baresip_g711.sdp"),
     NoSetup,
     0,
     {CodecG711U, 64000, 44100, 1},
     {CodecG711U, 64000, 8000, 1},
     (140 << 16) | 20,
     -1,
     "m=audio 5004 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=sendrecv\r\n"},
    // baresip's L16 module maps 97 to 32 kHz: the answer must keep 96 for 48 kHz.
    {"baresip_l16",
     sdpt::ReadFixture("baresip_l16.sdp"),
     NoSetup,
     96,
     {CodecL16, 1536000, 48000, 2},
     {CodecL16, 1536000, 48000, 2},
     100,
     96,
     "m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 L16/48000/2\r\na=sendrecv\r\n"},
    // A studio codec offering its formats at once, linear PCM first, with jitter profiles.
    {"studio_codec_l24_first",
     sdpt::ReadFixture("studio_codec.sdp"),
     NoSetup,
     96,
     {CodecL24, 2304000, 48000, 2},
     {CodecL24, 2304000, 48000, 2},
     60,
     96,
     "m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 L24/48000/2\r\na=sendrecv\r\n"},
    {"studio_codec_aac_first",
     Reordered(sdpt::ReadFixture("studio_codec.sdp"), "RTP/AVP 96 97 98", "RTP/AVP 98 96 97"),
     NoSetup,
     98,
     {CodecAacLc, 192000, 48000, 2},
     {CodecAacLc, 192000, 48000, 2},
     60,
     98,
     "m=audio 5004 RTP/AVP 98\r\nb=TIAS:192000\r\na=rtpmap:98 mpeg4-generic/48000/2\r\n"
     "a=fmtp:98 streamtype=5; profile-level-id=41; config=1190; mode=AAC-hbr; sizeLength=13; "
     "indexLength=3; indexDeltaLength=3; constantDuration=1024; bitrate=192000\r\na=sendrecv\r\n"},
    {"studio_codec_mpa_first",
     Reordered(sdpt::ReadFixture("studio_codec.sdp"), "RTP/AVP 96 97 98 99", "RTP/AVP 99 96 97 98"),
     NoSetup,
     99,
     {CodecMp2, 256000, 48000, 2},
     {CodecMp2, 256000, 48000, 2},
     60,
     -1,
     "m=audio 5004 RTP/AVP 14\r\na=rtpmap:14 MPA/90000\r\n"
     "a=fmtp:14 layer=2; samplerate=48000; bitrate=256000; mode=stereo\r\na=sendrecv\r\n"},
    {"studio_codec_opus_first",
     Reordered(sdpt::ReadFixture("studio_codec.sdp"), "RTP/AVP 96 97 98 99 100", "RTP/AVP 100 96 97 98 99"),
     NoSetup,
     100,
     {CodecOpusAudio, 128000, 48000, 2},
     {CodecOpusAudio, 128000, 48000, 2},
     60,
     100,
     "m=audio 5004 RTP/AVP 100\r\na=rtpmap:100 OPUS/48000/2\r\n"
     "a=fmtp:100 cbr=0; useinbandfec=0; stereo=1; sprop-stereo=1; maxaveragebitrate=128000\r\n"
     "a=ptime:20\r\na=sendrecv\r\n"},
    {"pcma_before_opus",
     Offer("m=audio 4000 RTP/AVP 8 97\r\na=rtpmap:8 PCMA/8000\r\na=rtpmap:97 opus/48000/2\r\n"),
     NoSetup,
     8,
     {CodecG711A, 64000, 44100, 1},
     {CodecG711A, 64000, 8000, 1},
     100,
     -1,
     "m=audio 5004 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendrecv\r\n"},
    {"unknown_then_opus",
     Offer("m=audio 4000 RTP/AVP 97 98\r\na=rtpmap:97 FOO/48000/2\r\n"
           "a=rtpmap:98 opus/48000/2\r\n"),
     NoSetup,
     98,
     {CodecOpusAudio, 64000, 48000, 1},
     {CodecOpusAudio, 64000, 48000, 1},
     100,
     98,
     "m=audio 5004 RTP/AVP 98\r\na=rtpmap:98 OPUS/48000/2\r\n"
     "a=fmtp:98 cbr=0; useinbandfec=0; stereo=0; sprop-stereo=0; maxaveragebitrate=64000\r\n"
     "a=ptime:20\r\na=sendrecv\r\n"},
    // Broadcast codecs following N/ACIP.
    {"nacip_l24_fixed_jitter",
     Offer("m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 L24/48000/2\r\na=ptime:4\r\n"
           "a=ebuacip:jb 0\r\na=ebuacip:jbdef 0 fixed 40\r\na=ebuacip:plength 97 4\r\n"),
     NoSetup,
     97,
     {CodecL24, 2304000, 48000, 2},
     {CodecL24, 2304000, 48000, 2},
     40,
     97,
     "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 L24/48000/2\r\na=sendrecv\r\n"},
    {"nacip_l16_channel_order",
     Offer("m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 L16/48000/6\r\n"
           "a=fmtp:96 channel-order=SVIP.(L,R,C,LFE,Ls,Rs)\r\n"),
     NoSetup,
     96,
     {CodecL16Surround, 4608000, 48000, 6},
     {CodecL16Surround, 4608000, 48000, 6},
     100,
     96,
     "m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 L16/48000/6\r\n"
     "a=fmtp:96 channel-order=SVIP.(L,R,C,LFE,Ls,Rs)\r\na=sendrecv\r\n"},
    {"nacip_mpa_stereo",
     Offer("m=audio 5004 RTP/AVP 14\r\na=rtpmap:14 MPA/90000\r\n"
           "a=fmtp:14 layer=2; samplerate=48000; bitrate=256000; mode=stereo\r\n"
           "a=ebuacip:jbdef 0 auto 40-200\r\n"),
     NoSetup,
     14,
     {CodecMp2, 256000, 48000, 2},
     {CodecMp2, 256000, 48000, 2},
     (160 << 16) | 40,
     -1,
     "m=audio 5004 RTP/AVP 14\r\na=rtpmap:14 MPA/90000\r\n"
     "a=fmtp:14 layer=2; samplerate=48000; bitrate=256000; mode=stereo\r\na=sendrecv\r\n"},
    {"nacip_mpa_dual_channel_dynamic",
     Offer("m=audio 5004 RTP/AVP 100\r\na=rtpmap:100 MPA/90000\r\n"
           "a=fmtp:100 layer=2;samplerate=32000;bitrate=192000;mode=dual_channel\r\n"),
     NoSetup,
     100,
     {CodecMp2DualMono, 192000, 32000, 2},
     {CodecMp2DualMono, 192000, 32000, 2},
     100,
     -1,
     nullptr},
    {"mpa_without_samplerate_takes_48k",
     Offer("m=audio 5004 RTP/AVP 14\r\na=rtpmap:14 MPA/90000\r\n"),
     NoSetup,
     14,
     {CodecMp2, 64000, 48000, 1},
     {CodecMp2, 0, 48000, 1},
     100,
     -1,
     nullptr},
    {"nacip_aac_lc",
     Offer("m=audio 5004 RTP/AVP 96\r\nb=TIAS:128000\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
           "a=fmtp:96 streamtype=5; profile-level-id=41; mode=AAC-hbr; config=1190; "
           "sizeLength=13; indexLength=3; indexDeltaLength=3; constantDuration=1024; "
           "bitrate=128000\r\n"),
     NoSetup,
     96,
     {CodecAacLc, 128000, 48000, 2},
     {CodecAacLc, 128000, 48000, 2},
     100,
     96,
     "m=audio 5004 RTP/AVP 96\r\nb=TIAS:128000\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
     "a=fmtp:96 streamtype=5; profile-level-id=41; config=1190; mode=AAC-hbr; sizeLength=13; "
     "indexLength=3; indexDeltaLength=3; constantDuration=1024; bitrate=128000\r\na=sendrecv\r\n"},
    {"aac_eld_480_f8",
     Offer("m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
           "a=fmtp:96 streamtype=5; config=F8F0212C00; constantDuration=480; bitrate=96000\r\n"),
     NoSetup,
     96,
     {CodecAacEld, 96000, 48000, 2},
     {CodecAacEld, 96000, 48000, 2},
     100,
     96,
     "m=audio 5004 RTP/AVP 96\r\nb=TIAS:96000\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
     "a=fmtp:96 streamtype=5; profile-level-id=25; config=F8F0212C00;mode=AAC-hbr; "
     "sizeLength=13; indexLength=3;indexDeltaLength=3; constantDuration=480; bitrate=96000\r\n"
     "a=sendrecv\r\n"},
    {"aac_eld_surround",
     Offer("m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 mpeg4-generic/48000/6\r\n"
           "a=fmtp:96 config=F8F0C0; constantDuration=480; bitrate=256000\r\n"),
     NoSetup,
     96,
     {CodecAacEldSurround, 256000, 48000, 6},
     {CodecAacEldSurround, 256000, 48000, 6},
     100,
     96,
     nullptr},
    {"aac_ld_480_other_config",
     Offer("m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
           "a=fmtp:96 config=B99500; constantDuration=480; bitrate=128000\r\n"),
     NoSetup,
     96,
     {CodecAacLd, 128000, 48000, 2},
     {CodecAacLd, 128000, 48000, 2},
     100,
     96,
     "m=audio 5004 RTP/AVP 96\r\nb=TIAS:128000\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
     "a=fmtp:96 streamtype=5; profile-level-id=25; config=B99500; mode=AAC-hbr; sizeLength=13; "
     "indexLength=3; indexDeltaLength=3; constantDuration=480; bitrate=128000\r\na=sendrecv\r\n"},
    {"aac_he_2048",
     Offer("m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
           "a=fmtp:96 config=2B118800; constantDuration=2048; bitrate=48000\r\n"),
     NoSetup,
     96,
     {CodecAacHe, 48000, 48000, 2},
     {CodecAacHe, 48000, 48000, 2},
     100,
     96,
     nullptr},
    {"aac_hev2_config_e",
     Offer("m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
           "a=fmtp:96 config=eb098800; constantDuration=2048; bitrate=32000\r\n"),
     NoSetup,
     96,
     {CodecAacHeV2, 32000, 48000, 2},
     {CodecAacHeV2, 32000, 48000, 2},
     100,
     96,
     nullptr},
    {"opus_mono_cbr",
     Offer("m=audio 5004 RTP/AVP 111\r\na=rtpmap:111 opus/48000/2\r\n"
           "a=fmtp:111 cbr=1; sprop-stereo=0; maxaveragebitrate=48000\r\na=ptime:10\r\n"),
     NoSetup,
     111,
     {CodecOpusAudio, 48000, 48000, 1},
     {CodecOpusAudio, 48000, 48000, 1},
     100,
     111,
     "m=audio 5004 RTP/AVP 111\r\na=rtpmap:111 OPUS/48000/2\r\n"
     "a=fmtp:111 cbr=1; useinbandfec=0; stereo=0; sprop-stereo=0; maxaveragebitrate=48000\r\n"
     "a=ptime:20\r\na=sendrecv\r\n"},
    {"xdpc24_surround",
     Offer("m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 XDPC24/48000/6\r\n"
           "a=fmtp:97 bitrate=768000; channel-order=SVIP.(L,R,C,LFE,Ls,Rs)\r\n"),
     NoSetup,
     97,
     {CodecXdpc24Surround, 768000, 48000, 6},
     {CodecXdpc24Surround, 768000, 48000, 6},
     100,
     97,
     nullptr},
    {"xdpcs_without_bitrate",
     Offer("m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 XDPCS/16000/1\r\n"),
     NoSetup,
     97,
     {CodecXdpcVoice, 64000, 16000, 1},
     {CodecXdpcVoice, 0, 16000, 1},
     100,
     97,
     nullptr},
    // Unknown formats do not use up the bounded list.
    {"nine_unknown_then_pcma",
     Offer("m=audio 5004 RTP/AVP 3 4 18 96 97 98 99 100 101 8\r\n"
           "a=rtpmap:96 AMR/8000\r\na=rtpmap:97 codec2/8000\r\na=rtpmap:98 G726-32/8000\r\n"
           "a=rtpmap:99 G726-40/8000\r\na=rtpmap:100 aptx/48000/2\r\n"
           "a=rtpmap:101 telephone-event/8000\r\n"),
     NoSetup,
     8,
     {CodecG711A, 64000, 44100, 1},
     {CodecG711A, 64000, 8000, 1},
     100,
     -1,
     "m=audio 5004 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendrecv\r\n"},
    {"thirty_unknown_then_opus_and_g722",
     Offer("m=audio 5004 RTP/AVP 3 4 18 " +
           [] {
               // Types 96 to 122 are 27 dynamic types without an rtpmap line; with 3, 4 and 18
               // that makes thirty unusable formats ahead of Opus at 123. The trailing blank
               // separates the last of them from "123 9".
               std::string types;
               for (int t = 96; t < 123; ++t) types += std::to_string(t) + " ";
               return types;
           }() +
           "123 9\r\na=rtpmap:123 opus/48000/2\r\na=fmtp:123 sprop-stereo=1\r\n"),
     NoSetup,
     123,
     {CodecOpusAudio, 64000, 48000, 2},
     {CodecOpusAudio, 64000, 48000, 2},
     100,
     123,
     nullptr},
    // What a codec cannot do is not taken: Opus always runs at 48 kHz (RFC 7587),
    // Layer II only at its own rates, bit rates inside the codec's range.
    {"opus_at_8000_sends_at_48000",
     Offer("m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 opus/8000/1\r\n"
           "a=fmtp:96 maxaveragebitrate=90000000\r\n"),
     NoSetup,
     96,
     {CodecOpusAudio, 192000, 48000, 1},
     {CodecOpusAudio, 192000, 48000, 1},
     100,
     96,
     "m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 OPUS/48000/2\r\n"
     "a=fmtp:96 cbr=0; useinbandfec=0; stereo=0; sprop-stereo=0; maxaveragebitrate=192000\r\n"
     "a=ptime:20\r\na=sendrecv\r\n"},
    {"mpa_at_768k_passed_over",
     Offer("m=audio 5004 RTP/AVP 14 100 9\r\na=rtpmap:14 MPA/90000\r\n"
           "a=fmtp:14 samplerate=768000; mode=stereo\r\n"
           "a=rtpmap:100 MPA/768000\r\n"),
     NoSetup,
     9,
     {CodecG722, 64000, 44100, 1},
     {CodecG722, 64000, 16000, 1},
     100,
     -1,
     nullptr},
    {"mpa_bitrate_held_to_layer2",
     Offer("m=audio 5004 RTP/AVP 14\r\na=rtpmap:14 MPA/90000\r\n"
           "a=fmtp:14 layer=2; samplerate=48000; bitrate=99999999; mode=stereo\r\n"),
     NoSetup,
     14,
     {CodecMp2, 384000, 48000, 2},
     {CodecMp2, 384000, 48000, 2},
     100,
     -1,
     nullptr},
    {"aac_at_100_mbit_held_to_aac_lc",
     Offer("m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
           "a=fmtp:96 config=1190; constantDuration=1024; bitrate=100000000\r\n"),
     NoSetup,
     96,
     {CodecAacLc, 384000, 48000, 2},
     {CodecAacLc, 384000, 48000, 2},
     100,
     96,
     "m=audio 5004 RTP/AVP 96\r\nb=TIAS:384000\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
     "a=fmtp:96 streamtype=5; profile-level-id=41; config=1190; mode=AAC-hbr; sizeLength=13; "
     "indexLength=3; indexDeltaLength=3; constantDuration=1024; bitrate=384000\r\na=sendrecv\r\n"},
    {"aac_at_a_rate_it_has_not_passed_over",
     Offer("m=audio 5004 RTP/AVP 96 8\r\na=rtpmap:96 mpeg4-generic/50000/2\r\n"
           "a=fmtp:96 constantDuration=1024; bitrate=128000\r\n"),
     NoSetup,
     8,
     {CodecG711A, 64000, 44100, 1},
     {CodecG711A, 64000, 8000, 1},
     100,
     -1,
     nullptr},
    {"static_l16_type_10",
     Offer("m=audio 5004 RTP/AVP 10\r\n"),
     NoSetup,
     10,
     {CodecL16, 1411200, 44100, 2},
     {CodecL16, 1411200, 44100, 2},
     100,
     10,
     "m=audio 5004 RTP/AVP 10\r\na=rtpmap:10 L16/44100/2\r\na=sendrecv\r\n"},
    // Jitter profiles: the lowest-numbered one decides; numbers above 31 count as 31.
    {"lowest_jitter_profile_wins",
     Offer("m=audio 5004 RTP/AVP 9\r\na=ebuacip:jbdef 5 fixed 80\r\n"
           "a=ebuacip:jbdef 2 auto 20-60\r\n"),
     NoSetup,
     9,
     {CodecG722, 64000, 44100, 1},
     {CodecG722, 64000, 16000, 1},
     (40 << 16) | 20,
     -1,
     nullptr},
    {"jitter_profile_40_is_31",
     Offer("m=audio 5004 RTP/AVP 9\r\na=ebuacip:jbdef 40 fixed 120\r\n"),
     NoSetup,
     9,
     {CodecG722, 64000, 44100, 1},
     {CodecG722, 64000, 16000, 1},
     120,
     -1,
     nullptr},
    {"negative_jitter_profile_ignored",
     Offer("m=audio 5004 RTP/AVP 9\r\na=ebuacip:jbdef -1 fixed 120\r\n"
           "a=ebuacip:jbdef -2147483648 auto 10-20\r\na=proaudio:jbdef 3 fixed -5\r\n"
           "a=ebuacip:jbdef 4 auto 10-2147483647\r\n"),
     NoSetup,
     9,
     {CodecG722, 64000, 44100, 1},
     {CodecG722, 64000, 16000, 1},
     100,
     -1,
     nullptr},
    {"proaudio_jitter",
     Offer("m=audio 5004 RTP/AVP 9\r\na=proaudio:jbdef 0 fixed 60\r\n"),
     NoSetup,
     9,
     {CodecG722, 64000, 44100, 1},
     {CodecG722, 64000, 16000, 1},
     60,
     -1,
     nullptr},
    // Directions and the asymmetric mode.
    {"far_end_sends_only", Offer("m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 L16/48000/2\r\na=sendonly\r\n"),
     NoSetup, 97, kSendUnchanged, kReceiveUnchanged, 100, -1, nullptr},
    {"far_end_receives_only",
     Offer("m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 L16/48000/2\r\na=recvonly\r\n"),
     NoSetup,
     97,
     {CodecL16, 1536000, 48000, 2},
     kReceiveUnchanged,
     100,
     97,
     nullptr},
    {"asymmetric_mode",
     Offer("m=audio 5004 RTP/AVP 8\r\na=sendrecv\r\n"),
     [](Fixture& f) {
         // With answerMode 0 the two directions keep separate formats: we send the codec
         // configured here and receive the offered PCMA. The answer therefore has two m= blocks,
         // one sendonly with Opus and one recvonly with PCMA.
         f.n.answerMode = 0;
         f.config.codec = CodecOpusAudio;
         f.config.sampleRate = 48000;
         f.config.channels = 2;
         f.config.bitrate = 128000;
         // 960 samples at 48000 Hz are 20 ms, the ptime of the Opus block in the answer.
         f.config.frameSize = 960;
     },
     8,
     {CodecOpusAudio, 128000, 48000, 2},
     {CodecG711A, 64000, 8000, 1},
     100,
     -1,
     "m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 OPUS/48000/2\r\n"
     "a=fmtp:96 cbr=0; useinbandfec=0; stereo=1; sprop-stereo=1; maxaveragebitrate=128000\r\n"
     "a=ptime:20\r\na=sendonly\r\n"
     "m=audio 5004 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=recvonly\r\n"},
    {"clearmode",
     Offer("m=audio 5004 RTP/AVP 100\r\na=rtpmap:100 clearmode/8000\r\n"),
     [](Fixture& f) {
         // With this option an offered clearmode format is taken and stands for the codec
         // configured here, so both directions become G.722 at 16000 Hz while the answer still
         // says clearmode. The next row makes a similar offer without the option, and the format
         // is passed over for PCMA.
         f.n.clearMode = 1;
         f.config.codec = CodecG722;
         f.config.sampleRate = 16000;
     },
     100,
     {CodecG722, 64000, 16000, 1},
     {CodecG722, 64000, 16000, 1},
     100,
     100,
     "m=audio 5004 RTP/AVP 100\r\na=rtpmap:100 clearmode/8000\r\n"},
    {"clearmode_not_taken_without_the_option",
     Offer("m=audio 5004 RTP/AVP 100 8\r\na=rtpmap:100 clearmode/8000\r\n"),
     NoSetup,
     8,
     {CodecG711A, 64000, 44100, 1},
     {CodecG711A, 64000, 8000, 1},
     100,
     -1,
     "m=audio 5004 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendrecv\r\n"},
    // Redundant streams.
    {"fid_group_two_streams",
     "v=0\r\no=codec 1 1 IN IP4 192.0.2.10\r\ns=-\r\nc=IN IP4 192.0.2.10\r\nt=0 0\r\n"
     "a=group:FID 1 2\r\n"
     "m=audio 5004 RTP/AVP 8\r\na=mid:1\r\nm=audio 5006 RTP/AVP 8\r\na=mid:2\r\n",
     [](Fixture& f) {
         // Three own ports meet an offer of two streams, so the answer uses 7000 and 7002 and
         // leaves 7004 out. The next row also offers two streams but sets no ports: its answer has
         // one block on 5004 and no group line.
         f.n.mediaPorts[0] = 7000;
         f.n.mediaPorts[1] = 7002;
         f.n.mediaPorts[2] = 7004;
     },
     8,
     {CodecG711A, 64000, 44100, 1},
     {CodecG711A, 64000, 8000, 1},
     100,
     -1,
     "a=group:FID 1 2\r\n"
     "m=audio 7000 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendrecv\r\na=mid:1\r\n"
     "m=audio 7002 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendrecv\r\na=mid:2\r\n"},
    {"dup_group_but_one_own_port",
     "v=0\r\no=codec 1 1 IN IP4 192.0.2.10\r\ns=-\r\nc=IN IP4 192.0.2.10\r\nt=0 0\r\n"
     "a=group:DUP 1 2\r\n"
     "m=audio 5004 RTP/AVP 8\r\na=mid:1\r\nm=audio 5006 RTP/AVP 8\r\na=mid:2\r\n",
     NoSetup,
     8,
     {CodecG711A, 64000, 44100, 1},
     {CodecG711A, 64000, 8000, 1},
     100,
     -1,
     "m=audio 5004 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendrecv\r\n"},
};

// GoogleTest finds this function through the namespace of AnswerCase, so it must stay in the same
// one. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AnswerTable : public ::testing::TestWithParam<AnswerCase> {};

// Reads one offer into a fresh fixture, compares the choice and both halves of the configuration,
// and then builds the answer from that same fixture. The reading has to succeed first, as the
// answer is made from what it stored.
TEST_P(AnswerTable, ChoosesFillsAndAnswers) {
    const AnswerCase& c = GetParam();
    Fixture f;
    // Has to come before SdpTakeOffer, because the options and the codec set here take part in the
    // choice.
    c.setup(f);
    auto sdp = Parse(c.offer);
    ASSERT_TRUE(sdp) << c.offer;
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeOffer(&f.n, sdp.get(), &address), SdpOk);
    const int direction = f.n.direction;
    // The choice is looked up in sendFormat when the direction is SdpRecvOnly and in receiveFormat
    // otherwise, which includes the usual case of both directions.
    const SdpFormat& chosen = direction == SdpRecvOnly ? f.n.sendFormat : f.n.receiveFormat;
    EXPECT_EQ(chosen.payloadType, c.chosenType);
    const LivelibConfig& k = f.config;
    EXPECT_EQ(k.codec, c.send.codec);
    // A bit rate above the codec's range is held to its limit and the format is still taken:
    // 90000000 offered for Opus reads 192000 here, and 99999999 for Layer II reads 384000.
    EXPECT_EQ(k.bitrate, c.send.bitrate);
    // G.711 and G.722 leave this at the station's 44100 and show their own rate in receiveRate,
    // 8000 or 16000. A rate that Layer II or AAC does not have makes the reader pass the format
    // over, while Opus offered at 8000 is taken and runs at 48000.
    EXPECT_EQ(k.sampleRate, c.send.rate);
    EXPECT_EQ(k.channels, c.send.channels);
    EXPECT_EQ(k.receiveCodec, c.receive.codec);
    // Where the offer names no bit rate, the Layer II and XDPCS rows expect 0 here while the send
    // side keeps the station's 64000. The Opus rows expect 64000 on both sides.
    EXPECT_EQ(k.receiveBitrate, c.receive.bitrate);
    EXPECT_EQ(k.receiveRate, c.receive.rate);
    EXPECT_EQ(k.receiveChannels, c.receive.channels);
    EXPECT_EQ(k.jitter, c.jitter);
    // Compared before BuildSdp on purpose: the asymmetric row expects -1 at this point, although
    // its answer then names type 96.
    EXPECT_EQ(f.n.sendPayloadType, c.sendPayloadType);
    // Rows without an answer text check the reading alone.
    if (!c.answer) return;
    // The last argument is false for an answer and true for an offer, as the round trip at the end
    // uses it.
    ASSERT_GT(BuildSdp(&f.n, f.n.sdpText, false), 0);
    const auto lines = Lines(f.n.sdpText);
    ASSERT_GE(lines.size(), 5u);
    // The first five lines are the session part and are not compared. A group line comes after
    // them, so it belongs to the expected answer. The size check above keeps begin() + 5 inside
    // the vector.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), Lines(c.answer));
}

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(FarEndOffers, AnswerTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OfferReading, BaresipEndpointPtimeAndDirection) {
    Fixture f;
    auto sdp = Parse(sdpt::ReadFixture("baresip_opus.sdp"));
    ASSERT_TRUE(sdp);
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeOffer(&f.n, sdp.get(), &address), SdpOk);
    EXPECT_STREQ(address, "127.0.0.1");
    EXPECT_EQ(f.n.remotePorts[0], 30096);
    // A port of 0 marks an unused place; the offer has one audio stream.
    EXPECT_EQ(f.n.remotePorts[1], 0);
    EXPECT_EQ(f.config.ptime, 20);
    EXPECT_EQ(f.n.direction, SdpSendRecv);
    EXPECT_FALSE(f.n.fidGroup);
    // This profile is where the table's jitter of (140 << 16) | 20 for the same file comes from:
    // the lower bound is 20 and the span is 160 - 20 = 140.
    EXPECT_EQ(f.n.jitterProfiles[0].kind, JitterAuto);
    EXPECT_EQ(f.n.jitterProfiles[0].low, 20);
    EXPECT_EQ(f.n.jitterProfiles[0].high, 160);
    // The telephone-event format is listed but never chosen.
    EXPECT_EQ(f.n.offeredFormats[1].payloadType, 101);
    EXPECT_STREQ(f.n.offeredFormats[1].encoding, "telephone-event");
    // A payload type of -1 ends the list, so the file offers two formats.
    EXPECT_EQ(f.n.offeredFormats[2].payloadType, -1);
}

// Five offers with audio but nothing that can be taken. The result differs from the one for
// missing audio, and the configuration must be left as it was.
TEST(OfferReading, WithoutUsableFormatIsReported) {
    const std::string offers[] = {
        Offer("m=audio 5004 RTP/AVP 97 98\r\na=rtpmap:97 FOO/48000\r\na=rtpmap:98 BAR/8000\r\n"),
        Offer("m=audio 5004 RTP/AVP 3 4 18\r\n"),   // GSM, G723, G729: not ours
        Offer("m=audio 5004 RTP/AVP 96\r\n"),   // dynamic type without rtpmap
        Offer("m=audio 5004 RTP/AVP 101\r\na=rtpmap:101 telephone-event/8000\r\n"),
        Offer("m=audio 5004 RTP/AVP 100\r\na=rtpmap:100 clearmode/8000\r\n"),   // option off
    };
    for (const std::string& offer : offers) {
        Fixture f;
        auto sdp = Parse(offer);
        ASSERT_TRUE(sdp) << offer;
        const char* address = nullptr;
        EXPECT_EQ(SdpTakeOffer(&f.n, sdp.get(), &address), SdpNoUsableFormat) << offer;
        // These are the values of an untouched fixture, so a refused offer has not filled in half
        // a configuration.
        EXPECT_EQ(f.config.codec, 0);
        EXPECT_EQ(f.config.receiveCodec, -1);
    }
}

// The offers fail in three ways: there is only video, there is no c= line at session or media
// level, or the port 99999 is above 65535.
TEST(OfferReading, WithoutAudioOrAddressIsReported) {
    const std::string offers[] = {
        "v=0\r\no=x 1 1 IN IP4 192.0.2.1\r\ns=-\r\nc=IN IP4 192.0.2.1\r\nt=0 0\r\n"
        "m=video 5004 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n",
        "v=0\r\no=x 1 1 IN IP4 192.0.2.1\r\ns=-\r\nt=0 0\r\nm=audio 5004 RTP/AVP 8\r\n",
        "v=0\r\no=x 1 1 IN IP4 192.0.2.1\r\ns=-\r\nc=IN IP4 192.0.2.1\r\nt=0 0\r\n"
        "m=audio 99999 RTP/AVP 8\r\n",
    };
    for (const std::string& offer : offers) {
        Fixture f;
        auto sdp = Parse(offer);
        if (!sdp) continue;   // the parser may refuse it already: just as good
        const char* address = nullptr;
        EXPECT_EQ(SdpTakeOffer(&f.n, sdp.get(), &address), SdpNoAudio) << offer;
        // The reader of answers must refuse the same texts. It may use the same fixture, since the
        // result depends on the text.
        EXPECT_EQ(SdpTakeAnswer(&f.n, sdp.get(), &address), SdpNoAudio) << offer;
    }
}

// Payload numbers belong to their own m= block, and both blocks use 96 here. If the rtpmap line of
// the video block replaced the audio one, 96 would read as H264 and Opus would not be found.
TEST(OfferReading, VideoFormatsDoNotOverwriteAudioFormats) {
    Fixture f;
    auto sdp =
        Parse(Offer("m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 opus/48000/2\r\n"
                    "m=video 5006 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n"));
    ASSERT_TRUE(sdp);
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeOffer(&f.n, sdp.get(), &address), SdpOk);
    EXPECT_EQ(f.config.codec, CodecOpusAudio);
}

TEST(OfferReading, MediaLevelConnectionWins) {
    Fixture f;
    auto sdp = Parse(Offer("m=audio 5004 RTP/AVP 8\r\nc=IN IP4 198.51.100.3\r\n"));
    ASSERT_TRUE(sdp);
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeOffer(&f.n, sdp.get(), &address), SdpOk);
    EXPECT_STREQ(address, "198.51.100.3");
}

// A text too long for its field is dropped as a whole and not cut short, because the start of a
// long config or bit rate could pass for another valid value.
TEST(OfferReading, LongTextsAreStoredEmpty) {
    Fixture f;
    const std::string config32(32, 'A');
    const std::string encoding32(32, 'e');
    auto sdp =
        Parse(Offer("m=audio 5004 RTP/AVP 96 97\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
                    "a=fmtp:96 config=" +
                    config32 + "; constantDuration=480; bitrate=" + std::string(40, '9') +
                    "\r\na=rtpmap:97 " + encoding32 + "/8000\r\n"));
    ASSERT_TRUE(sdp);
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeOffer(&f.n, sdp.get(), &address), SdpOk);
    EXPECT_STREQ(f.n.offeredFormats[0].config, "");
    EXPECT_STREQ(f.n.offeredFormats[0].bitrate, "");
    EXPECT_STREQ(f.n.offeredFormats[1].encoding, "");
    // With the config gone, the frame length decides: 480 samples lead to AAC-LD, while the table
    // needs a matching config to reach AAC-ELD at the same length.
    EXPECT_EQ(f.config.codec, CodecAacLd);
    EXPECT_EQ(f.config.frameSize, 480);
    EXPECT_EQ(f.config.bitrate, 64000);   // unchanged
}

// RTP payload types run from 0 to 127, so 200, -1 and "abc" are dropped before the list is filled.
// That leaves eleven types, 96 to 106, for nine places.
TEST(OfferReading, AtMostNineFormatsAndBoundedPayloadTypes) {
    Fixture f;
    auto sdp =
        Parse(Offer("m=audio 5004 RTP/AVP 200 -1 abc 96 97 98 99 100 101 102 103 104 105 "
                    "106\r\na=rtpmap:106 opus/48000/2\r\na=rtpmap:96 L16/48000/2\r\n"));
    ASSERT_TRUE(sdp);
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeOffer(&f.n, sdp.get(), &address), SdpOk);
    EXPECT_EQ(f.n.offeredFormats[0].payloadType, 96);
    // The unknown 97..103 fill the places the two usable formats leave; opus at 106
    // keeps its place although it comes after them.
    EXPECT_EQ(f.n.offeredFormats[7].payloadType, 103);
    // Places 0 to 7 hold 96 to 103 and the last one holds 106, so the unknown 104 and 105 are the
    // ones left out.
    EXPECT_EQ(f.n.offeredFormats[8].payloadType, 106);
    EXPECT_EQ(f.n.offeredFormats[9].payloadType, -1);
    // Keeping a place for Opus does not move it forward: L16 at 96 is listed earlier and wins.
    EXPECT_EQ(f.config.codec, CodecL16);
}

// The formats of one offer are read into a table the next offer on the thread uses
// again: nothing of the first may stick to the second's payload types.
TEST(OfferReading, NextOfferKeepsNothingOfTheLast) {
    Fixture f;
    const char* address = nullptr;
    auto first =
        Parse(Offer("m=audio 5004 RTP/AVP 96 97 98\r\na=rtpmap:96 opus/48000/2\r\n"
                    "a=fmtp:96 stereo=1\r\na=rtpmap:97 L16/48000/2\r\na=rtpmap:98 PCMA/8000\r\n"));
    ASSERT_TRUE(first);
    ASSERT_EQ(SdpTakeOffer(&f.n, first.get(), &address), SdpOk);
    ASSERT_EQ(f.config.codec, CodecOpusAudio);
    // A second fixture, so that whatever might be left over can come from the reader's own table
    // and not from the state in f.
    Fixture g;
    auto second = Parse(Offer("m=audio 5004 RTP/AVP 97 96\r\na=rtpmap:96 L16/48000/2\r\n"));
    ASSERT_TRUE(second);
    ASSERT_EQ(SdpTakeOffer(&g.n, second.get(), &address), SdpOk);
    EXPECT_EQ(g.n.offeredFormats[0].payloadType, 97);
    // Type 97 was L16/48000/2 in the first offer and has no rtpmap line in this one. Encoding and
    // rate are what reveal a leftover: the codec checked at the end would be L16 either way.
    EXPECT_STREQ(g.n.offeredFormats[0].encoding, "");
    EXPECT_EQ(g.n.offeredFormats[0].rate, 0);
    EXPECT_EQ(g.n.offeredFormats[1].payloadType, 96);
    EXPECT_STREQ(g.n.offeredFormats[1].encoding, "L16");
    EXPECT_EQ(g.n.offeredFormats[2].payloadType, -1);
    EXPECT_EQ(g.config.codec, CodecL16);
}

// The first four formats fail on their numbers: 4000 channels, a rate too large for 32 bits, 7 Hz,
// and a rate of 0. Being listed earlier does not help them, and the last format is taken.
TEST(OfferReading, AbsurdRatesAndChannelsAreNotTaken) {
    Fixture f;
    auto sdp =
        Parse(Offer("m=audio 5004 RTP/AVP 96 97 99 100 98\r\na=rtpmap:96 L16/48000/4000\r\n"
                    "a=rtpmap:97 L24/99999999999/2\r\na=rtpmap:99 L16/7/2\r\n"
                    "a=rtpmap:100 opus/0/2\r\na=rtpmap:98 L16/32000/2\r\n"));
    ASSERT_TRUE(sdp);
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeOffer(&f.n, sdp.get(), &address), SdpOk);
    EXPECT_EQ(f.n.receiveFormat.payloadType, 98);
    EXPECT_EQ(f.config.sampleRate, 32000);
    EXPECT_EQ(f.config.channels, 2);
}

// Our offer has gone out with Opus as type 96, and the answer uses the same number for AAC. Only
// the receive side may follow the answer, so a reader that wrote to the send side as well would
// show up here.
TEST(AnswerReading, ReceiveFormatOnlyAndSbr) {
    Fixture f;
    f.config.codec = CodecOpusAudio;
    f.n.sendPayloadType = 96;
    auto sdp =
        Parse(Offer("m=audio 6000 RTP/AVP 96\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
                    "a=fmtp:96 config=2B118800; sbr; bitrate=48000\r\n"
                    "a=ebuacip:jbdef 0 fixed 10\r\na=ptime:5\r\n"));
    ASSERT_TRUE(sdp);
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeAnswer(&f.n, sdp.get(), &address), SdpOk);
    // The text gives no constantDuration. The reader fills in 2048 for this sbr format, the frame
    // length that the HE-AAC rows of the table state themselves.
    EXPECT_STREQ(f.n.receiveFormat.constantDuration, "2048");
    EXPECT_EQ(f.config.receiveCodec, CodecAacHe);
    EXPECT_EQ(f.config.receiveBitrate, 48000);
    EXPECT_EQ(f.config.codec, CodecOpusAudio);   // send side stays as offered
    EXPECT_EQ(f.n.sendPayloadType, 96);
    EXPECT_EQ(f.config.jitter, 100);   // answers carry no jitter or ptime for us
    EXPECT_EQ(f.config.ptime, 0);
    EXPECT_EQ(f.n.remotePorts[0], 6000);
}

// The limit of 32 characters holds for answers as it does for offers. The config is lost but the
// frame length of 1024 still leads to AAC-LC.
TEST(AnswerReading, ConfigOf32CharactersIsStoredEmpty) {
    Fixture f;
    auto sdp =
        Parse(Offer("m=audio 6000 RTP/AVP 96\r\na=rtpmap:96 mpeg4-generic/48000/2\r\n"
                    "a=fmtp:96 config=" +
                    std::string(32, 'F') + "; constantDuration=1024\r\n"));
    ASSERT_TRUE(sdp);
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeAnswer(&f.n, sdp.get(), &address), SdpOk);
    EXPECT_STREQ(f.n.receiveFormat.config, "");
    EXPECT_EQ(f.config.receiveCodec, CodecAacLc);
}

// An offer with nothing but unknown formats is refused with SdpNoUsableFormat; an answer like it
// is accepted and read as static type 9.
TEST(AnswerReading, UnreadableAnswerFallsBackToG722) {
    Fixture f;
    auto sdp = Parse(Offer("m=audio 6000 RTP/AVP 120\r\na=rtpmap:120 FOO/8000\r\n"));
    ASSERT_TRUE(sdp);
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeAnswer(&f.n, sdp.get(), &address), SdpOk);
    EXPECT_EQ(f.n.receiveFormat.payloadType, 9);
    EXPECT_EQ(f.config.receiveCodec, CodecG722);
    // G.722 samples at 16000 Hz although its rtpmap line says 8000, so the configuration holds the
    // true rate and not the one written in SDP.
    EXPECT_EQ(f.config.receiveRate, 16000);
}

// The port is 0 when there is no video block, when its port is above 65535 and when there is no
// description at all. The text with port 70000 must still parse, so it is SdpVideoPort that turns
// the number down.
TEST(AnswerReading, VideoPort) {
    const std::string audio = "m=audio 6000 RTP/AVP 8\r\n";
    struct Row {
        std::string media;
        int port;
    };
    const Row rows[] = {{audio, 0},
                        {audio + "m=video 6002 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n", 6002},
                        {audio + "m=video 70000 RTP/AVP 96\r\n", 0}};
    for (const Row& r : rows) {
        auto sdp = Parse(Offer(r.media));
        ASSERT_TRUE(sdp) << r.media;
        EXPECT_EQ(SdpVideoPort(sdp.get()), r.port) << r.media;
    }
    EXPECT_EQ(SdpVideoPort(nullptr), 0);
}

// Takes one remote port from each audio block in the order of the text. The place after the third
// stays 0, which ends the list.
TEST(AnswerReading, DupGroupPorts) {
    Fixture f;
    auto sdp = Parse(
        "v=0\r\no=x 1 1 IN IP4 192.0.2.1\r\ns=-\r\nc=IN IP4 192.0.2.1\r\nt=0 0\r\n"
        "a=group:DUP 1 2 3\r\nm=audio 6000 RTP/AVP 8\r\na=mid:1\r\n"
        "m=audio 6002 RTP/AVP 8\r\na=mid:2\r\nm=audio 6004 RTP/AVP 8\r\na=mid:3\r\n");
    ASSERT_TRUE(sdp);
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeAnswer(&f.n, sdp.get(), &address), SdpOk);
    EXPECT_EQ(f.n.remotePorts[0], 6000);
    EXPECT_EQ(f.n.remotePorts[1], 6002);
    EXPECT_EQ(f.n.remotePorts[2], 6004);
    EXPECT_EQ(f.n.remotePorts[3], 0);
    EXPECT_FALSE(f.n.fidGroup);   // only an offer's FID group counts
}

// The log callback gets a level and a text but no context pointer, so the place it writes to has
// to be global. The text is copied into a string here and does not depend on the caller's buffer
// afterwards.
std::vector<std::string> gTraces;
void CollectTrace(int level, const char* text) {
    if (level == 3) gTraces.emplace_back(text);
}

TEST(Traces, NegotiationTellsWhatItRead) {
    // Without this, traces from an earlier run in the same process, as with GoogleTest's repeat
    // option, could satisfy the checks below.
    gTraces.clear();
    LivelibSetLogSink(CollectTrace, 3);
    Fixture f;
    auto sdp = Parse(sdpt::ReadFixture("baresip_opus.sdp"));
    ASSERT_TRUE(sdp);
    const char* address = nullptr;
    ASSERT_EQ(SdpTakeOffer(&f.n, sdp.get(), &address), SdpOk);
    ASSERT_GT(BuildSdp(&f.n, f.n.sdpText, false), 0);
    // Taken out before the checks, so that later tests do not go on filling gTraces.
    LivelibSetLogSink(nullptr, 0);
    // Compares whole messages, so a trace with more or less text than expected does not count.
    auto has = [](const std::string& trace) {
        for (const std::string& t : gTraces)
            if (t == trace) return true;
        return false;
    };
    EXPECT_TRUE(has("att-field: rtpmap\n  att-value: 96 opus/48000/2"));
    EXPECT_TRUE(has("decoded,96,opus,48000,1"));
    EXPECT_TRUE(has("sprop-stereo,"));
    EXPECT_TRUE(has("fmtp decoded,bitrate=64000"));
    EXPECT_TRUE(has("jitterprofile:0 auto 20 160"));
    // The span of the profile traced just above: 160 - 20 = 140 ms.
    EXPECT_TRUE(has("Set auto jitter:140"));
    EXPECT_TRUE(has("foundsendrecv,3,2"));
    EXPECT_TRUE(has("FillNetInputWithCodec opus,netinputsamplerate=48000"));
    // The complete description is traced as it was built, so this compares with the fixture's text
    // and not with a literal.
    EXPECT_TRUE(has(std::string("sdp:\n") + f.n.sdpText));
}

// Our offer read back by our own offer reading chooses what we offered.
TEST(RoundTrip, OwnOfferChoosesWhatWasOffered) {
    struct Row {
        int codec, rate, channels, bitrate, frameSize;
    };
    // The frame size is in samples per channel: 160 at 8000 Hz, 320 at 16000 Hz and 960 at 48000
    // Hz are all 20 ms. Bit rates of linear formats must fit their other numbers, as in 96000 * 24
    // * 2 = 4608000, because the far side works them out again. AAC-LD is listed with both of its
    // frame lengths.
    const Row rows[] = {
        {CodecMp2, 48000, 2, 256000, 1152},        {CodecMp2DualMono, 48000, 2, 384000, 1152},
        {CodecAacLc, 48000, 2, 128000, 1024},      {CodecAacHe, 44100, 2, 48000, 2048},
        {CodecAacLd, 48000, 2, 128000, 480},       {CodecAacLd, 48000, 1, 64000, 512},
        {CodecG711A, 8000, 1, 64000, 160},         {CodecG711U, 8000, 1, 64000, 160},
        {CodecG722, 16000, 1, 64000, 320},         {CodecL16, 48000, 2, 1536000, 48},
        {CodecL16Surround, 48000, 6, 4608000, 48}, {CodecL24, 96000, 2, 4608000, 96},
        {CodecL24Surround, 48000, 8, 9216000, 48}, {CodecXdpc, 48000, 2, 256000, 128},
        {CodecXdpc24, 48000, 2, 384000, 128},      {CodecXdpc24Surround, 48000, 6, 768000, 128},
        {CodecXdpcVoice, 16000, 1, 32000, 128},    {CodecOpusAudio, 48000, 2, 128000, 960},
    };
    for (const Row& r : rows) {
        // Two fixtures play the two ends of a call. The configuration of this one has to be
        // complete before BuildSdp turns it into an offer.
        Fixture us;
        us.config.codec = r.codec;
        us.config.sampleRate = r.rate;
        us.config.channels = r.channels;
        us.config.bitrate = r.bitrate;
        us.config.frameSize = r.frameSize;
        // Building the offer also sets sendPayloadType, which is compared further down with the
        // type the other side chose.
        ASSERT_GT(BuildSdp(&us.n, us.n.sdpText, true), 0);
        auto sdp = Parse(us.n.sdpText);
        ASSERT_TRUE(sdp) << us.n.sdpText;

        Fixture them;
        const char* address = nullptr;
        ASSERT_EQ(SdpTakeOffer(&them.n, sdp.get(), &address), SdpOk) << us.n.sdpText;
        // Adds the offer text to the failures reported below, up to the end of this pass of the
        // loop.
        SCOPED_TRACE(us.n.sdpText);
        EXPECT_EQ(them.config.codec, r.codec);
        EXPECT_EQ(them.config.receiveCodec, r.codec == CodecAacHeV2 ? CodecAacHe : r.codec);
        EXPECT_EQ(them.config.channels, r.channels);
        // G.711 and G.722 leave the send rate at the station's 44100, as in the table's rows, so
        // comparing it with the 8000 or 16000 of the row would fail.
        if (r.codec != CodecG722 && !IsG711(r.codec)) {
            EXPECT_EQ(them.config.sampleRate, r.rate);
            EXPECT_EQ(them.config.bitrate, r.bitrate);
        }
        // The offer carries one format, so the other side has to send with the very number we gave
        // it.
        EXPECT_EQ(them.n.sendFormat.payloadType, us.n.sendPayloadType);
        // The address and port are the fixture's own, seen here from the other end.
        EXPECT_STREQ(address, "127.0.0.1");
        EXPECT_EQ(them.n.remotePorts[0], 5004);

        // Their answer, read by us, names the same codec for our receive side.
        ASSERT_GT(BuildSdp(&them.n, them.n.sdpText, false), 0);
        auto answer = Parse(them.n.sdpText);
        ASSERT_TRUE(answer) << them.n.sdpText;
        // Read into the fixture that made the offer, as in a real call. This changes its receive
        // side, so the row's values were compared with the other end before.
        ASSERT_EQ(SdpTakeAnswer(&us.n, answer.get(), &address), SdpOk);
        EXPECT_EQ(us.config.receiveCodec, them.config.receiveCodec) << them.n.sdpText;
    }
}

}   // namespace
