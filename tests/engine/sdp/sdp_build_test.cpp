/*
 * Checks the text that BuildSdp writes for a session against literal SDP. Most of the coverage is
 * a table: each entry prepares a fresh Fixture, and one parameterised test builds the text, checks
 * the five session lines and compares the media lines with the entry. Settings go into f.config
 * and f.n before the call, and BuildSdp leaves its text in f.n.sdpText and the chosen payload type
 * in f.n.sendPayloadType. The SessionPart tests cover what the table holds fixed: user name,
 * address family, session id and a text too long for the buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <regex>
#include <string>

#include "catalogue/catalogue.h"
#include "sdp_test_util.h"
#include "test_clock.h"

namespace {

using sdpt::Fixture;
using sdpt::Lines;

struct OfferCase {
    const char* name;
    // Runs on a fresh Fixture before the build, so an entry states only what differs from the
    // fixture's own settings.
    std::function<void(Fixture&)> setup;
    // Compared line for line and in order, so attribute order and the spacing inside a=fmtp are
    // part of the expectation.
    const char* media;   // everything after "t=0 0"
    // BuildSdp stores the type it used back into the session. It is -1 for the codec that gets no
    // m= line, and 9 for the asymmetric G.722 cases, where the receive block is the last one
    // written.
    int payloadTypeAfter;   // sendPayloadType once built
};

// Sets only the four send-side values. Frame size, payload type, protocol, ports and receive
// settings stay as the Fixture made them, so a case that depends on one of those sets it after
// this call.
void Station(Fixture& f, int codec, int rate, int channels, int bitrate) {
    f.config.codec = codec;
    f.config.sampleRate = rate;
    f.config.channels = channels;
    f.config.bitrate = bitrate;
}

// Without a preset type, MP2, PCMA, PCMU and G.722 are expected under their static RTP types 14,
// 8, 0 and 9, Opus and clearmode under 96, and the other described codecs under 97. A b=TIAS line
// is expected for the AAC family only. The surround entries with 6 and 8 channels name a channel
// order, while the one with 4 channels is described like plain L16.
const OfferCase kOffers[] = {
    {"mp2_stereo", [](Fixture& f) { Station(f, CodecMp2, 48000, 2, 256000); },
     "m=audio 5004 RTP/AVP 14\r\na=rtpmap:14 MPA/90000\r\n"
     "a=fmtp:14 layer=2; samplerate=48000; bitrate=256000; mode=stereo\r\na=sendrecv\r\n",
     14},
    {"mp2_mono", [](Fixture& f) { Station(f, CodecMp2, 32000, 1, 64000); },
     "m=audio 5004 RTP/AVP 14\r\na=rtpmap:14 MPA/90000\r\n"
     "a=fmtp:14 layer=2; samplerate=32000; bitrate=64000; mode=single_channel\r\na=sendrecv\r\n",
     14},
    {"mp2_dual_mono", [](Fixture& f) { Station(f, CodecMp2DualMono, 48000, 2, 384000); },
     "m=audio 5004 RTP/AVP 14\r\na=rtpmap:14 MPA/90000\r\n"
     "a=fmtp:14 layer=2; samplerate=48000; bitrate=384000; mode=dual_channel\r\na=sendrecv\r\n",
     14},
    {"aac_lc_48k_mono", [](Fixture& f) { Station(f, CodecAacLc, 48000, 1, 64000); },
     "m=audio 5004 RTP/AVP 97\r\nb=TIAS:64000\r\na=rtpmap:97 mpeg4-generic/48000/1\r\n"
     "a=fmtp:97 streamtype=5; profile-level-id=41; config=1188; mode=AAC-hbr; sizeLength=13; "
     "indexLength=3; indexDeltaLength=3; constantDuration=1024; bitrate=64000\r\na=sendrecv\r\n",
     97},
    {"aac_lc_44k_stereo_negotiated_type",
     [](Fixture& f) {
         Station(f, CodecAacLc, 44100, 2, 128000);
         // A type already agreed wins over the default 97 and must appear in the m=, rtpmap and
         // fmtp lines alike, since a receiver ties the three together by this number.
         f.n.sendPayloadType = 101;
     },
     "m=audio 5004 RTP/AVP 101\r\nb=TIAS:128000\r\na=rtpmap:101 mpeg4-generic/44100/2\r\n"
     "a=fmtp:101 streamtype=5; profile-level-id=41; config=1210; mode=AAC-hbr; sizeLength=13; "
     "indexLength=3; indexDeltaLength=3; constantDuration=1024; bitrate=128000\r\na=sendrecv\r\n",
     101},
    {"aac_lc_odd_rate_has_empty_config", [](Fixture& f) { Station(f, CodecAacLc, 24000, 2, 64000); },
     "m=audio 5004 RTP/AVP 97\r\nb=TIAS:64000\r\na=rtpmap:97 mpeg4-generic/24000/2\r\n"
     "a=fmtp:97 streamtype=5; profile-level-id=41; config=; mode=AAC-hbr; sizeLength=13; "
     "indexLength=3; indexDeltaLength=3; constantDuration=1024; bitrate=64000\r\na=sendrecv\r\n",
     97},
    {"aac_he_44k_stereo", [](Fixture& f) { Station(f, CodecAacHe, 44100, 2, 48000); },
     "m=audio 5004 RTP/AVP 97\r\nb=TIAS:48000\r\na=rtpmap:97 mpeg4-generic/44100/2\r\n"
     "a=fmtp:97 streamtype=5; profile-level-id=44; config=2B920800; mode=AAC-hbr; sizeLength=13; "
     "indexLength=3; indexDeltaLength=3; constantDuration=2048; bitrate=48000\r\na=sendrecv\r\n",
     97},
    {"aac_he_48k_mono", [](Fixture& f) { Station(f, CodecAacHe, 48000, 1, 32000); },
     "m=audio 5004 RTP/AVP 97\r\nb=TIAS:32000\r\na=rtpmap:97 mpeg4-generic/48000/1\r\n"
     "a=fmtp:97 streamtype=5; profile-level-id=44; config=2B098800; mode=AAC-hbr; sizeLength=13; "
     "indexLength=3; indexDeltaLength=3; constantDuration=2048; bitrate=32000\r\na=sendrecv\r\n",
     97},
    {"aac_hev2_32k", [](Fixture& f) { Station(f, CodecAacHeV2, 32000, 2, 24000); },
     "m=audio 5004 RTP/AVP 97\r\nb=TIAS:24000\r\na=rtpmap:97 mpeg4-generic/32000/2\r\n"
     "a=fmtp:97 streamtype=5; profile-level-id=44; config=EC0A8800; mode=AAC-hbr; sizeLength=13; "
     "indexLength=3; indexDeltaLength=3; constantDuration=2048; bitrate=24000\r\na=sendrecv\r\n",
     97},
    // 10111 0011 0010 1 0 1: object type 23, 48 kHz, stereo, 480 samples.
    {"aac_ld_48k_stereo_480",
     [](Fixture& f) {
         Station(f, CodecAacLd, 48000, 2, 128000);
         // The frame size shows up twice: as constantDuration=480 and as the bit after the four
         // channel bits in config, which is 1 here and 0 for the 512-sample case below.
         f.config.frameSize = 480;
     },
     "m=audio 5004 RTP/AVP 97\r\nb=TIAS:128000\r\na=rtpmap:97 mpeg4-generic/48000/2\r\n"
     "a=fmtp:97 streamtype=5; profile-level-id=25; config=B99500; mode=AAC-hbr; sizeLength=13; "
     "indexLength=3; indexDeltaLength=3; constantDuration=480; bitrate=128000\r\na=sendrecv\r\n",
     97},
    // 10111 0100 0001 0 0 1: 44.1 kHz, mono, 512 samples.
    {"aac_ld_44k_mono_512",
     [](Fixture& f) {
         Station(f, CodecAacLd, 44100, 1, 64000);
         f.config.frameSize = 512;
     },
     "m=audio 5004 RTP/AVP 97\r\nb=TIAS:64000\r\na=rtpmap:97 mpeg4-generic/44100/1\r\n"
     "a=fmtp:97 streamtype=5; profile-level-id=24; config=BA0900; mode=AAC-hbr; sizeLength=13; "
     "indexLength=3; indexDeltaLength=3; constantDuration=512; bitrate=64000\r\na=sendrecv\r\n",
     97},
    {"aac_eld_uses_encoder_config",
     [](Fixture& f) {
         Station(f, CodecAacEld, 48000, 2, 96000);
         // For this codec the config value is the text held in f.aac, not one derived from rate
         // and channels, so it must be in place before the build. The expected fmtp line also has
         // no space after two of its semicolons, unlike the other AAC entries.
         strcpy(f.aac, "F8F0212C00");
     },
     "m=audio 5004 RTP/AVP 97\r\nb=TIAS:96000\r\na=rtpmap:97 mpeg4-generic/48000/2\r\n"
     "a=fmtp:97 streamtype=5; profile-level-id=25; config=F8F0212C00;mode=AAC-hbr; "
     "sizeLength=13; indexLength=3;indexDeltaLength=3; constantDuration=480; bitrate=96000\r\n"
     "a=sendrecv\r\n",
     97},
    {"pcma", [](Fixture& f) { Station(f, CodecG711A, 8000, 1, 64000); },
     "m=audio 5004 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendrecv\r\n", 8},
    {"pcmu", [](Fixture& f) { Station(f, CodecG711U, 8000, 1, 64000); },
     "m=audio 5004 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=sendrecv\r\n", 0},
    {"g722", [](Fixture& f) { Station(f, CodecG722, 16000, 1, 64000); },
     "m=audio 5004 RTP/AVP 9\r\na=rtpmap:9 G722/8000\r\na=sendrecv\r\n", 9},
    {"l16_48k_stereo", [](Fixture& f) { Station(f, CodecL16, 48000, 2, 1536000); },
     "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 L16/48000/2\r\na=sendrecv\r\n", 97},
    {"l16_surround_6", [](Fixture& f) { Station(f, CodecL16Surround, 48000, 6, 0); },
     "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 L16/48000/6\r\n"
     "a=fmtp:97 channel-order=SVIP.(L,R,C,LFE,Ls,Rs)\r\na=sendrecv\r\n",
     97},
    {"l16_surround_4_is_plain", [](Fixture& f) { Station(f, CodecL16Surround, 48000, 4, 0); },
     "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 L16/48000/4\r\na=sendrecv\r\n", 97},
    {"l24_96k", [](Fixture& f) { Station(f, CodecL24, 96000, 2, 0); },
     "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 L24/96000/2\r\na=sendrecv\r\n", 97},
    {"l24_surround_8", [](Fixture& f) { Station(f, CodecL24Surround, 48000, 8, 0); },
     "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 L24/48000/8\r\n"
     "a=fmtp:97 channel-order=SVIP.(L,R,C,LFE,Lss,Rss,Lrs,Rrs)\r\na=sendrecv\r\n",
     97},
    {"xdpc", [](Fixture& f) { Station(f, CodecXdpc, 48000, 2, 256000); },
     "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 XDPC/48000/2\r\na=fmtp:97 bitrate=256000\r\n"
     "a=sendrecv\r\n",
     97},
    {"xdpc24", [](Fixture& f) { Station(f, CodecXdpc24, 48000, 2, 384000); },
     "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 XDPC24/48000/2\r\na=fmtp:97 bitrate=384000\r\n"
     "a=sendrecv\r\n",
     97},
    {"xdpc24_surround_6", [](Fixture& f) { Station(f, CodecXdpc24Surround, 48000, 6, 768000); },
     "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 XDPC24/48000/6\r\n"
     "a=fmtp:97 bitrate=768000; channel-order=SVIP.(L,R,C,LFE,Ls,Rs)\r\na=sendrecv\r\n",
     97},
    {"xdpc_voice", [](Fixture& f) { Station(f, CodecXdpcVoice, 16000, 1, 32000); },
     "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 XDPCS/16000/1\r\na=fmtp:97 bitrate=32000\r\n"
     "a=sendrecv\r\n",
     97},
    {"opus_voice_cbr_20ms",
     [](Fixture& f) {
         Station(f, CodecOpusVoice, 48000, 1, 32000);
         // ptime is the frame length in milliseconds: 960 samples at 48 kHz give 960 / 48 = 20.
         // The rtpmap line says two channels even for this mono station, because the Opus RTP
         // format fixes it at 48000/2; the real channel use is told by sprop-stereo.
         f.config.frameSize = 960;
         f.config.opusCbr = 1;
     },
     "m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 OPUS/48000/2\r\n"
     "a=fmtp:96 cbr=1; useinbandfec=0; sprop-stereo=0; maxaveragebitrate=32000\r\n"
     "a=ptime:20\r\na=sendrecv\r\n",
     96},
    {"opus_low_delay_unknown_frame_size", [](Fixture& f) { Station(f, CodecOpusLowDelay, 48000, 2, 64000); },
     "m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 OPUS/48000/2\r\n"
     "a=fmtp:96 cbr=0; useinbandfec=0; sprop-stereo=0; maxaveragebitrate=64000\r\n"
     "a=ptime:20\r\na=sendrecv\r\n",
     96},
    {"opus_audio_stereo_5ms",
     [](Fixture& f) {
         Station(f, CodecOpusAudio, 48000, 2, 128000);
         // 240 samples / 48 per millisecond = 5, hence a=ptime:5. With two channels both stereo
         // and sprop-stereo become 1; the voice and low delay entries carry no stereo parameter at
         // all.
         f.config.frameSize = 240;
     },
     "m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 OPUS/48000/2\r\n"
     "a=fmtp:96 cbr=0; useinbandfec=0; stereo=1; sprop-stereo=1; maxaveragebitrate=128000\r\n"
     "a=ptime:5\r\na=sendrecv\r\n",
     96},
    {"opus_audio_mono_negotiated_type",
     [](Fixture& f) {
         Station(f, CodecOpusAudio, 48000, 1, 64000);
         f.config.frameSize = 480;
         // The preset 111 replaces the default 96 throughout and is still 111 after the build.
         f.n.sendPayloadType = 111;
     },
     "m=audio 5004 RTP/AVP 111\r\na=rtpmap:111 OPUS/48000/2\r\n"
     "a=fmtp:111 cbr=0; useinbandfec=0; stereo=0; sprop-stereo=0; maxaveragebitrate=64000\r\n"
     "a=ptime:10\r\na=sendrecv\r\n",
     111},
    {"clearmode_has_no_direction",
     [](Fixture& f) {
         Station(f, CodecG722, 16000, 1, 64000);
         // Clear mode takes precedence over the codec: G.722 is configured, yet only the clearmode
         // mapping is written.
         f.n.clearMode = 1;
     },
     "m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 clearmode/8000\r\n", 96},
    {"codec_without_description", [](Fixture& f) { Station(f, CodecFlac, 48000, 2, 0); }, "a=sendrecv\r\n",
     -1},
    {"redundant_streams_on_protocol_44",
     [](Fixture& f) {
         Station(f, CodecG711A, 8000, 1, 64000);
         // Protocol 44 together with several ports gives one complete m= block per port, numbered
         // by a=mid in port order. The a=group:DUP line must list the same numbers, here 1 for
         // port 5004 and 2 for 5006.
         f.config.protocol = 44;
         f.n.mediaPorts[0] = 5004;
         f.n.mediaPorts[1] = 5006;
     },
     "a=group:DUP 1 2\r\n"
     "m=audio 5004 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendrecv\r\na=mid:1\r\n"
     "m=audio 5006 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendrecv\r\na=mid:2\r\n",
     8},
    {"three_streams_on_protocol_44",
     [](Fixture& f) {
         Station(f, CodecL24, 48000, 2, 0);
         f.config.protocol = 44;
         // Three ports extend the same pattern: 6000, 6002 and 6004 become mid 1, 2 and 3, and the
         // group line grows to match.
         f.n.mediaPorts[0] = 6000;
         f.n.mediaPorts[1] = 6002;
         f.n.mediaPorts[2] = 6004;
     },
     "a=group:DUP 1 2 3\r\n"
     "m=audio 6000 RTP/AVP 97\r\na=rtpmap:97 L24/48000/2\r\na=sendrecv\r\na=mid:1\r\n"
     "m=audio 6002 RTP/AVP 97\r\na=rtpmap:97 L24/48000/2\r\na=sendrecv\r\na=mid:2\r\n"
     "m=audio 6004 RTP/AVP 97\r\na=rtpmap:97 L24/48000/2\r\na=sendrecv\r\na=mid:3\r\n",
     97},
    {"two_ports_on_protocol_34_is_one_stream",
     [](Fixture& f) {
         Station(f, CodecG711A, 8000, 1, 64000);
         // The same two ports as in the redundant case, but without protocol 44: the second port
         // is ignored, and neither a group nor a mid line appears.
         f.n.mediaPorts[0] = 5004;
         f.n.mediaPorts[1] = 5006;
     },
     "m=audio 5004 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendrecv\r\n", 8},
    {"asymmetric_send_and_receive",
     [](Fixture& f) {
         Station(f, CodecOpusAudio, 48000, 2, 96000);
         f.config.frameSize = 960;
         f.config.receiveCodec = CodecG722;
         // The configured rate is 16000, but the rtpmap line reads G722/8000, because RTP keeps an
         // 8000 Hz clock for G.722.
         f.config.receiveRate = 16000;
         f.config.receiveChannels = 1;
         f.config.receiveBitrate = 64000;
         // Answer mode 0 splits the description in two: a sendonly block for the send codec, then
         // a recvonly block for the receive codec, both on port 5004.
         f.n.answerMode = 0;
     },
     "m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 OPUS/48000/2\r\n"
     "a=fmtp:96 cbr=0; useinbandfec=0; stereo=1; sprop-stereo=1; maxaveragebitrate=96000\r\n"
     "a=ptime:20\r\na=sendonly\r\n"
     "m=audio 5004 RTP/AVP 9\r\na=rtpmap:9 G722/8000\r\na=recvonly\r\n",
     9},
    // No receive codec known yet: the send description alone, one direction line.
    {"asymmetric_without_receive_codec",
     [](Fixture& f) {
         Station(f, CodecG711A, 8000, 1, 64000);
         f.n.answerMode = 0;
     },
     "m=audio 5004 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=sendonly\r\n", 8},
    {"asymmetric_without_send_description",
     [](Fixture& f) {
         // This codec yields no media block, so only the receive block remains and it alone sets
         // the payload type, 9.
         Station(f, CodecFlac, 48000, 2, 0);
         f.config.receiveCodec = CodecG722;
         f.config.receiveRate = 16000;
         f.config.receiveChannels = 1;
         f.n.answerMode = 0;
     },
     "m=audio 5004 RTP/AVP 9\r\na=rtpmap:9 G722/8000\r\na=recvonly\r\n", 9},
    {"station_jitter_attributes_appended",
     [](Fixture& f) {
         Station(f, CodecL16, 48000, 2, 0);
         // The attributes are expected unchanged after the direction line, so the string has to
         // bring its own line endings.
         f.config.sdpAttributes = "a=ebuacip:jbdef 0 fixed 100\r\na=ebuacip:plength 97 5\r\n";
     },
     "m=audio 5004 RTP/AVP 97\r\na=rtpmap:97 L16/48000/2\r\na=sendrecv\r\n"
     "a=ebuacip:jbdef 0 fixed 100\r\na=ebuacip:plength 97 5\r\n",
     97},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OfferCase. Without it a failure would show the raw bytes of the struct instead of the case name.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class OfferTable : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferTable, BuildsTheExpectedTextLineByLine) {
    const OfferCase& c = GetParam();
    Fixture f;
    c.setup(f);
    const int length = BuildSdp(&f.n, f.n.sdpText, true);
    ASSERT_GT(length, 0);
    // The returned length leaves out the terminating zero.
    EXPECT_EQ(static_cast<size_t>(length), strlen(f.n.sdpText));
    const auto got = Lines(f.n.sdpText);
    // Has to be an ASSERT: the indexing and the begin() + 5 below would run past the end of a
    // shorter result.
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[0], "v=0");
    // The session id is accepted as any run of digits here; SessionIdFollowsTheClock checks its
    // exact value.
    EXPECT_TRUE(std::regex_match(got[1], std::regex("o=alice [0-9]+ 0 IN IP4 127\\.0\\.0\\.1"))) << got[1];
    EXPECT_EQ(got[2], "s=ZenuTest");
    EXPECT_EQ(got[3], "c=IN IP4 127.0.0.1");
    EXPECT_EQ(got[4], "t=0 0");
    const auto want = Lines(c.media);
    const std::vector<std::string> media(got.begin() + 5, got.end());
    EXPECT_EQ(media, want);
    EXPECT_EQ(f.n.sendPayloadType, c.payloadTypeAfter);
}

// The case name becomes part of the test name, so names in the table must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stations, OfferTable, ::testing::ValuesIn(kOffers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionPart, UserAndAddressType) {
    struct Row {
        std::string user;
        const char* address;
        // The trailing space matters: it makes the prefix match the whole user field, so a
        // shortened or lengthened name fails.
        std::string origin;   // o= line up to the session id
        std::string connection;
    };
    // 127 characters is the longest user name expected to be kept. One of 128 is replaced by "-",
    // as an empty one is, rather than cut short.
    const std::string long127(127, 'u');
    const Row rows[] = {
        {"bob", "192.0.2.7", "o=bob ", "c=IN IP4 192.0.2.7"},
        {"", "192.0.2.7", "o=- ", "c=IN IP4 192.0.2.7"},
        {long127, "::1", "o=" + long127 + " ", "c=IN IP6 ::1"},
        {std::string(128, 'u'), "2001:db8::5", "o=- ", "c=IN IP6 2001:db8::5"},
    };
    for (const Row& r : rows) {
        Fixture f;
        f.n.ownUser = r.user.c_str();
        f.n.contactAddress = r.address;
        f.config.codec = CodecG711A;
        ASSERT_GT(BuildSdp(&f.n, f.n.sdpText, true), 0);
        const auto lines = Lines(f.n.sdpText);
        EXPECT_EQ(lines[3], r.connection);
        // rfind with position 0 can only match at the start, which makes this a "starts with"
        // test.
        EXPECT_EQ(lines[1].rfind(r.origin, 0), 0u) << lines[1];
        const std::string tail = std::string(" 0 IN ") + r.connection.substr(5);
        EXPECT_EQ(lines[1].substr(lines[1].size() - tail.size()), tail) << lines[1];
    }
}

// The session id is the time of the description in milliseconds: a later
// description of the same session carries a later id.
TEST(SessionPart, SessionIdFollowsTheClock) {
    zt::TestClock clock(5000000);
    Fixture f;
    // The time source holds a pointer to the clock, so the clock is declared before the fixture
    // and outlives it.
    f.n.clock = TimeSource{&zt::TestClock::Read, &clock};
    f.config.codec = CodecG711A;
    ASSERT_GT(BuildSdp(&f.n, f.n.sdpText, true), 0);
    EXPECT_EQ(Lines(f.n.sdpText)[1], "o=alice 5000000 0 IN IP4 127.0.0.1");
    clock.Advance(1500);
    // Rebuilding into the same buffer replaces the earlier text. The last argument is false this
    // time, and the id still follows the clock: 5000000 + 1500 = 5001500.
    ASSERT_GT(BuildSdp(&f.n, f.n.sdpText, false), 0);
    EXPECT_EQ(Lines(f.n.sdpText)[1], "o=alice 5001500 0 IN IP4 127.0.0.1");
}

// A description that does not fit must fail as a whole, with -1 and an empty string, so that no
// cut-off SDP is left in the buffer.
TEST(SessionPart, TooLongForTheBufferGivesNothing) {
    Fixture f;
    f.config.codec = CodecG711A;
    const std::string huge = "a=x:" + std::string(5000, 'y') + "\r\n";
    f.config.sdpAttributes = huge.c_str();
    EXPECT_EQ(BuildSdp(&f.n, f.n.sdpText, true), -1);
    EXPECT_STREQ(f.n.sdpText, "");

    // Attributes that just fit are kept whole.
    Fixture g;
    g.config.codec = CodecG711A;
    ASSERT_GT(BuildSdp(&g.n, g.n.sdpText, true), 0);
    // Length of the description before the long attribute is added, from which the room left for
    // it is worked out.
    const size_t base = strlen(g.n.sdpText);
    // The line has 6 characters besides the filler, so the full text comes to kSdpTextSize - 35,
    // which is 34 short of the longest that fits beside the terminating zero. The base text must
    // stay at least 41 below kSdpTextSize, or the unsigned subtraction wraps round.
    const std::string fits = "a=x:" + std::string(kSdpTextSize - 1 - base - 40, 'y') + "\r\n";
    g.config.sdpAttributes = fits.c_str();
    ASSERT_GT(BuildSdp(&g.n, g.n.sdpText, true), 0);
    // Searching for the whole attribute, line ending included, shows that nothing was cut from its
    // end.
    EXPECT_NE(strstr(g.n.sdpText, fits.c_str()), nullptr);
}

}   // namespace
