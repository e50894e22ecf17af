/*
 * Checks the text formats in which station profiles and discovery filters travel: the CSV list,
 * read and written, and two XML formats that are read. The CSV tests fill a StationProfile with
 * MakeStation, export it, run the text through Import and compare the fields, in full with
 * ExpectSameStation, or feed Import rows written by hand to pin down how odd values are taken. The
 * XML tests parse literal documents and also check how the returned lists end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "files/station_formats.h"
#include "livelib.h"

namespace {

// Copies the records out of the importer's list, so tests can go on using them after another
// import. The count starts at -1: if the importer did not set it, the loop would copy nothing and
// the size checks would fail.
std::vector<StationProfile> Import(const std::string& text, int locked = 0) {
    int count = -1;
    StationProfile** list = ImportStationsCsv(text.data(), static_cast<int>(text.size()), &count, locked);
    std::vector<StationProfile> out;
    for (int i = 0; i < count; ++i) out.push_back(*list[i]);
    return out;
}

// Starts from the defaults, then gives the fields carried by the CSV recognisable values. Commas
// and quotes in the password, description and folder put the quoting to the test.
StationProfile MakeStation(const char* name) {
    StationProfile s;
    StationProfileInitDefaults(&s);
    std::strcpy(s.name, name);
    std::strcpy(s.server, "studio.example.org:5060");
    std::strcpy(s.user, "reporter");
    std::strcpy(s.password, "p\"w,d");
    std::strcpy(s.mount, "/live");
    std::strcpy(s.description, "Desk \"A\", left");
    std::strcpy(s.streamTitle, "Morning");
    std::strcpy(s.stunServer, "stun.example.org");
    std::strcpy(s.folder, "News,Sport");
    std::strcpy(s.secureSeed, "seed");
    s.protocol = ProtoNacip;
    s.codec = CodecOpusAudio;
    s.channels = 2;
    s.bitrate = 128000;
    // Has to be 0 for a round trip: with the global setting on, the importer puts sendPassword and
    // jitter back to their defaults, as ValueRules shows.
    s.globalRtpUdp = 0;
    s.sendPassword = 1;
    s.filterOnPassword = 1;
    // Two buffers in one number: the upper 16 bits hold the dynamic jitter buffer, 40, the lower
    // the extra one, 250.
    s.jitter = (40 << 16) | 250;
    s.compatMode = 2;
    s.compatCodec = 2;
    s.compatBitrate = 96000;
    s.qos = 0xb8;
    s.sampleRate = 44100;
    s.reqCodec = CodecAacLc;
    s.reqBitrate = 32000;
    s.reqChannels = 2;
    s.reqSampleRate = 32000;
    s.answerMode = 0;
    s.frames = 3;
    s.locked = 1;
    s.videoWidth = 1280;
    s.videoHeight = 720;
    s.videoBitrate = 2000;
    s.ptime = 20;
    s.videoKeyInterval = 50;
    s.videoFramerate = 25;
    s.pushToTalk = 1;
    s.autoRecord = 1;
    s.opusCbr = 1;
    s.streamCloning = 1;
    s.clearMode = 1;
    s.redial = 1;
    return s;
}

// Two macros, because character arrays must be compared by content; EXPECT_EQ would compare their
// addresses.
#define EXPECT_FIELD(a, b, f) EXPECT_EQ(a.f, b.f) << #f
#define EXPECT_TEXT(a, b, f) EXPECT_STREQ(a.f, b.f) << #f

// A field added to the CSV belongs both here and in MakeStation, or its loss goes unnoticed.
// streamIcon and hidden are left out because the plain column set drops them.
void ExpectSameStation(const StationProfile& a, const StationProfile& b) {
    EXPECT_TEXT(a, b, name);
    EXPECT_TEXT(a, b, server);
    EXPECT_TEXT(a, b, user);
    EXPECT_TEXT(a, b, password);
    EXPECT_TEXT(a, b, mount);
    EXPECT_TEXT(a, b, description);
    EXPECT_TEXT(a, b, streamTitle);
    EXPECT_TEXT(a, b, stunServer);
    EXPECT_TEXT(a, b, folder);
    EXPECT_TEXT(a, b, secureSeed);
    EXPECT_FIELD(a, b, protocol);
    EXPECT_FIELD(a, b, codec);
    EXPECT_FIELD(a, b, channels);
    EXPECT_FIELD(a, b, bitrate);
    EXPECT_FIELD(a, b, globalRtpUdp);
    EXPECT_FIELD(a, b, sendPassword);
    EXPECT_FIELD(a, b, filterOnPassword);
    EXPECT_FIELD(a, b, jitter);
    EXPECT_FIELD(a, b, compatMode);
    EXPECT_FIELD(a, b, compatCodec);
    EXPECT_FIELD(a, b, compatBitrate);
    EXPECT_FIELD(a, b, qos);
    EXPECT_FIELD(a, b, sampleRate);
    EXPECT_FIELD(a, b, reqCodec);
    EXPECT_FIELD(a, b, reqBitrate);
    EXPECT_FIELD(a, b, reqChannels);
    EXPECT_FIELD(a, b, reqSampleRate);
    EXPECT_FIELD(a, b, answerMode);
    EXPECT_FIELD(a, b, frames);
    EXPECT_FIELD(a, b, locked);
    EXPECT_FIELD(a, b, videoWidth);
    EXPECT_FIELD(a, b, videoHeight);
    EXPECT_FIELD(a, b, videoBitrate);
    EXPECT_FIELD(a, b, ptime);
    EXPECT_FIELD(a, b, videoKeyInterval);
    EXPECT_FIELD(a, b, videoFramerate);
    EXPECT_FIELD(a, b, pushToTalk);
    EXPECT_FIELD(a, b, autoRecord);
    EXPECT_FIELD(a, b, opusCbr);
    EXPECT_FIELD(a, b, streamCloning);
    EXPECT_FIELD(a, b, clearMode);
    EXPECT_FIELD(a, b, redial);
}

TEST(StationCsv, ExportReadsBackFieldForField) {
    std::vector<StationProfile> stations = {MakeStation("Studio, main"), MakeStation("Plain")};
    stations[1].protocol = ProtoMulticastReceive;
    stations[1].codec = CodecNoEncoding;
    stations[1].qos = 46;
    stations[1].channels = 6;
    stations[1].answerMode = 255;
    stations[1].reqCodec = -1;   // none
    std::vector<StationProfile*> pointers = {&stations[0], &stations[1]};
    std::string text;
    ExportStationsCsv(kStationColumnSet, pointers.data(), 2, &text);
    EXPECT_EQ(text.substr(0, 16), "profile,Server,U");
    // The header row ends in a comma and then line feed, carriage return, the reverse of the usual
    // order; HandMadeFiles reads both orders.
    EXPECT_NE(text.find("Redial,\n\r"), std::string::npos);
    EXPECT_NE(text.find(",No encoding,"), std::string::npos);
    EXPECT_NE(text.find(",0xb8,"), std::string::npos);

    const auto back = Import(text);
    ASSERT_EQ(back.size(), 2u);
    ExpectSameStation(back[0], stations[0]);
    ExpectSameStation(back[1], stations[1]);
}

TEST(StationCsv, UnknownCodecNameReadsBackAsNone) {
    const auto first = Import("profile,Server,User,Password,Encoder\nA,s,u,p,Vorbis\n");
    ASSERT_EQ(first.size(), 1u);
    // The cast makes -1 and 255 equal, so the check holds whether the field is signed or not.
    // Exporting that station and reading it again must not turn it into a real codec.
    EXPECT_EQ(static_cast<uint8_t>(first[0].codec), 255);
    StationProfile s = first[0];
    StationProfile* p = &s;
    std::string text;
    ExportStationsCsv(kStationColumnSet, &p, 1, &text);
    const auto back = Import(text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(back[0].codec), 255);
}

// The phonebook's files keep a station's icon and hidden flag; the 43 columns do not.
TEST(StationCsv, ColumnSetWithIconsKeepsIconAndHidden) {
    StationProfile s = MakeStation("Iconic");
    std::strcpy(s.streamIcon, "logo, \"big\".png");
    s.hidden = 1;
    StationProfile* p = &s;
    struct Case {
        int columnSet;
        const char* icon;
        int hidden;
    } cases[] = {{kStationColumnSetWithIcons, "logo, \"big\".png", 1}, {kStationColumnSet, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columnSet);
        std::string text;
        ExportStationsCsv(c.columnSet, &p, 1, &text);
        const auto back = Import(text);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_STREQ(back[0].name, "Iconic");
        EXPECT_STREQ(back[0].streamIcon, c.icon);
        EXPECT_EQ(back[0].hidden, c.hidden);
    }
}

// The public export tells the length the whole text needs, whatever the buffer.
TEST(StationCsv, PublicExportReportsTheLengthItNeeds) {
    StationProfile s = MakeStation("Sized");
    StationProfile* p = &s;
    // The length leaves out the terminator: a null buffer only measures, a buffer of 10 gets 9
    // characters and a terminator, and the whole text needs length + 1.
    const int length = LivelibExportStations(&p, 1, nullptr, 0);
    ASSERT_GT(length, 100);
    std::vector<char> small(10, 'x');
    EXPECT_EQ(LivelibExportStations(&p, 1, small.data(), 10), length);
    EXPECT_EQ(std::strlen(small.data()), 9u);
    std::vector<char> whole(static_cast<size_t>(length) + 1, 'x');
    EXPECT_EQ(LivelibExportStations(&p, 1, whole.data(), length + 1), length);
    int count = 0;
    StationProfile** back = LivelibImportStations(whole.data(), length, false, 0, &count);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(back[0]->name, "Sized");
}

// Both orders of the line end must give the same two stations. A 64 in the bitrate column is taken
// as kbit/s and becomes 64000 while 128000 stays, mode 17 gives one channel, and QOS may be
// hexadecimal or a word: Voice becomes 128.
TEST(StationCsv, HandMadeFiles) {
    // Header keywords in other cases, an unknown column, quotes and line ends.
    const std::string crlf =
        "PROFILE,server,USER,password,Colour,Bitrate,Mode,QOS\r\n"
        "\"Radio, One\",host1,u\"s\"er,pw,red,64,17,0xb8\r\n"
        "Two,host2,u2,pw2,blue,128000,8,Voice\r\n"
        "\r\n"
        "Three,host3,u3,pw3,green,1,1,1\r\n";
    std::string lfcr = crlf;
    for (size_t i = 0; (i = lfcr.find("\r\n", i)) != std::string::npos; i += 2) {
        lfcr[i] = '\n';
        lfcr[i + 1] = '\r';
    }
    for (const std::string& text : {crlf, lfcr}) {
        const auto s = Import(text, 1);
        ASSERT_EQ(s.size(), 2u);   // the empty line ends the list
        EXPECT_STREQ(s[0].name, "Radio, One");
        EXPECT_STREQ(s[0].user, "user");
        EXPECT_EQ(s[0].bitrate, 64000);
        EXPECT_EQ(s[0].channels, 1);
        EXPECT_EQ(s[0].qos, 184);
        EXPECT_EQ(s[0].locked, 1);
        EXPECT_EQ(s[0].jitter, 100);
        EXPECT_EQ(s[0].sampleRate, 48000);
        EXPECT_STREQ(s[1].name, "Two");
        EXPECT_EQ(s[1].bitrate, 128000);
        EXPECT_EQ(s[1].channels, 8);
        EXPECT_EQ(s[1].qos, 128);
    }
}

// Each line break character becomes one space, so CR LF leaves two. The bitrate check shows that
// the columns behind the text did not shift.
TEST(StationCsv, LineBreakInATextStaysOnItsRow) {
    StationProfile s = MakeStation("Two\nlines");
    std::strcpy(s.server, "host\r\nname");
    StationProfile* p = &s;
    std::string text;
    ExportStationsCsv(kStationColumnSet, &p, 1, &text);
    const auto back = Import(text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_STREQ(back[0].name, "Two lines");
    EXPECT_STREQ(back[0].server, "host  name");
    EXPECT_EQ(back[0].bitrate, s.bitrate);
}

// Colour is unknown, which leaves three keywords and no list. The header must also be the first
// line: an empty line before it gives nothing.
TEST(StationCsv, HeaderNeedsFourKnownKeywords) {
    EXPECT_TRUE(Import("profile,Server,User,Colour\nA,b,c,d\n").empty());
    EXPECT_TRUE(Import("").empty());
    EXPECT_TRUE(Import("\nprofile,Server,User,Password\nA,b,c,d\n").empty());
    EXPECT_EQ(Import("profile,Server,User,Password\nA,b,c,d\n").size(), 1u);
}

// Row A: an empty description takes the station's name and an empty title a fixed one, while 9
// frames come out as 4 and a video bitrate of 700 as 512. Row B: an unknown protocol becomes
// ProtoRtp, and its yes for Send Password is dropped because Global RTP/UDP is on.
TEST(StationCsv, ValueRules) {
    const std::string text =
        "profile,Server,User,Password,Protocol,Extra jitter buffer,Dynamic jitter buffer,"
        "Global RTP/UDP,Send Password,Frames,Video bitrate,Video resolution,Description,"
        "Stream Title\n"
        "A,s,u,p,mc-rcv,300,20,no,yes,9,700,640x360,,,\n"
        "B,s,u,p,something,,,yes,yes,,,,,\n";
    const auto s = Import(text);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].protocol, ProtoMulticastReceive);
    EXPECT_EQ(s[0].codec, CodecNoEncoding);
    EXPECT_EQ(s[0].jitter, (20 << 16) | 300);
    EXPECT_EQ(s[0].sendPassword, 1);
    EXPECT_EQ(s[0].frames, 4);
    EXPECT_EQ(s[0].videoBitrate, 512);
    EXPECT_EQ(s[0].videoWidth, 640);
    EXPECT_EQ(s[0].videoHeight, 360);
    EXPECT_STREQ(s[0].description, "A");
    EXPECT_STREQ(s[0].streamTitle, "Zenu Live");
    EXPECT_EQ(s[1].protocol, ProtoRtp);
    // Global RTP/UDP takes the per-station network settings back to their defaults.
    EXPECT_EQ(s[1].globalRtpUdp, 1);
    EXPECT_EQ(s[1].sendPassword, 0);
    EXPECT_EQ(s[1].jitter, 100);
    EXPECT_EQ(s[1].videoBitrate, 256);
}

// A name of 256 characters is dropped as a whole, not cut to fit, and the rest of the row is still
// read.
TEST(StationCsv, OverlongTextIsStoredEmpty) {
    const std::string text = "profile,Server,User,Password\n" + std::string(256, 'n') + ",s,u,p\n";
    const auto s = Import(text);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_STREQ(s[0].name, "");
    EXPECT_STREQ(s[0].server, "s");
}

// Four agents share three profiles. Studio A names an unknown profile before two known ones, and
// Nobody names only a missing one, so three stations are expected.
const char* kProfilesXml = R"(<?xml version="1.0"?>
<config>
<profiles>
 <profile name="Opus HQ"><sdp>v=0
m=audio 5004 RTP/AVP 96
a=rtpmap:96 opus/48000/2
a=fmtp:96 sprop-stereo=1;maxaveragebitrate=128000;cbr=1
a=ptime:20
a=ebuacip:jb 0
a=ebuacip:plength 96 20
a=proaudio:x
</sdp></profile>
 <profile name="MP2"><sdp>m=audio 5004 RTP/AVP 14
a=rtpmap:14 MPA/90000
a=fmtp:14 mode=stereo;bitrate=128000;samplerate=44100
</sdp></profile>
 <profile name="Opus plain"><sdp>a=rtpmap:97 opus/48000/2
</sdp></profile>
</profiles>
<user-agents>
 <profile-rec><user-agent sip-id="Studio A &lt;sip:a@example.org&gt;" connected-to="line1"/>
  <profile-ref name="Unknown"/><profile-ref name="MP2"/><profile-ref name="Opus HQ"/>
 </profile-rec>
 <profile-rec><user-agent sip-id="Studio B &lt;sip:b@example.org&gt;"/>
  <profile-ref name="Opus HQ"/></profile-rec>
 <profile-rec><user-agent sip-id="Studio C &lt;sip:c@example.org&gt;"/>
  <profile-ref name="Opus plain"/></profile-rec>
 <profile-rec><user-agent sip-id="Nobody &lt;sip:n@example.org&gt;"/>
  <profile-ref name="Missing"/></profile-rec>
</user-agents>
</config>)";

TEST(ProfilesXml, AgentsWithReferencedProfiles) {
    int count = 0;
    StationProfile** list =
        ImportProfilesXml(kProfilesXml, static_cast<int>(std::strlen(kProfilesXml)), &count, 1);
    ASSERT_EQ(count, 3);
    const StationProfile& a = *list[0];
    // The sip-id splits at its angle brackets: the text before them is the name, with its trailing
    // space kept, and the text between them the server.
    EXPECT_STREQ(a.name, "Studio A ");
    EXPECT_STREQ(a.server, "sip:a@example.org");
    EXPECT_STREQ(a.mount, "line1");
    EXPECT_STREQ(a.user, "Default user");
    EXPECT_EQ(a.protocol, ProtoNacip);
    EXPECT_EQ(a.codec, CodecMp2);   // the first known reference wins
    EXPECT_EQ(a.channels, 2);
    EXPECT_EQ(a.bitrate, 128000);
    EXPECT_EQ(a.sampleRate, 44100);
    EXPECT_EQ(a.locked, 1);
    const StationProfile& b = *list[1];
    EXPECT_EQ(b.codec, CodecOpusAudio);
    EXPECT_EQ(b.channels, 2);
    EXPECT_EQ(b.bitrate, 128000);
    EXPECT_EQ(b.opusCbr, 1);
    EXPECT_EQ(b.ptime, 20);
    // The ebuacip and proaudio lines are kept as text, one per line; rtpmap, fmtp and ptime go
    // into fields instead.
    EXPECT_STREQ(b.sdpAttributes, "a=ebuacip:jb 0\na=ebuacip:plength 96 20\na=proaudio:x\n");
    const StationProfile& c = *list[2];
    // The /2 in the rtpmap line does not count for Opus, whose SDP form is always opus/48000/2;
    // stereo comes from sprop-stereo.
    EXPECT_EQ(c.channels, 1);   // no fmtp
    EXPECT_EQ(c.bitrate, 0);
    EXPECT_EQ(list[3], nullptr);
}

TEST(ProfilesXml, WithoutSectionsNothing) {
    // Starts at 5 to show that the importer sets it to 0. Without agents the result is still a
    // list, holding just the closing null pointer.
    int count = 5;
    const std::string noProfiles = "<user-agents></user-agents>";
    ImportProfilesXml(noProfiles.data(), static_cast<int>(noProfiles.size()), &count, 0);
    EXPECT_EQ(count, 0);
    std::string noAgents(kProfilesXml);
    noAgents.erase(noAgents.find("<user-agents>"));
    StationProfile** list = ImportProfilesXml(noAgents.data(), static_cast<int>(noAgents.size()), &count, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list[0], nullptr);
}

// Bitrates of linear audio are rate * bits * channels: 44100 * 16 * 2 = 1411200. G722 is announced
// with a clock of 8000 but stored as 48000. PCMU is not taken, so the zeroed entry stays zero.
TEST(ProfilesXml, SdpTable) {
    struct Row {
        const char* sdp;
        int codec, rate, bitrate, channels;
    };
    const Row rows[] = {
        {"a=rtpmap:8 PCMA/8000\n", CodecG711A, 8000, 64000, 1},
        {"a=rtpmap:9 G722/8000\n", CodecG722, 48000, 64000, 1},
        {"a=rtpmap:10 L16/44100/2\n", CodecL16, 44100, 1411200, 2},
        {"a=rtpmap:11 L16/44100\n", CodecL16, 44100, 705600, 1},
        {"a=rtpmap:98 L24/48000/2\n", CodecL24, 48000, 48000 * 2 * 24, 2},
        {"a=rtpmap:0 PCMU/8000\n", 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        ProfileEntry e{};
        ParseProfileSdp(r.sdp, static_cast<int>(std::strlen(r.sdp)), &e);
        EXPECT_EQ(e.codec, r.codec) << r.sdp;
        EXPECT_EQ(e.sampleRate, r.rate) << r.sdp;
        EXPECT_EQ(e.bitrate, r.bitrate) << r.sdp;
        EXPECT_EQ(e.channels, r.channels) << r.sdp;
    }
}

// Attribute values may lack quotes: NL/ gives NL, and Empty ends at the bracket. Behind the last
// filter stands one with an empty name, which marks the end; without filters the pointer is set to
// null and the count is 0.
TEST(FilterXml, FiltersAndOptions) {
    std::string xml =
        "<filters><filter name=\"Europe\"><option name=\"DE\"/><option name=NL/></filter>"
        "<filter name=Empty></filter><filter name=\"Asia\"><option name=\"JP\"/></filter></filters>";
    DiscoveryFilter* filters = nullptr;
    const int n = ParseFilterXml(xml.data(), static_cast<int>(xml.size()), &filters);
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(filters[0].name, "Europe");
    ASSERT_EQ(filters[0].optionCount, 2);
    EXPECT_STREQ(filters[0].options[0], "DE");
    EXPECT_STREQ(filters[0].options[1], "NL");
    EXPECT_STREQ(filters[1].name, "Empty");
    EXPECT_EQ(filters[1].optionCount, 0);
    EXPECT_STREQ(filters[2].name, "Asia");
    EXPECT_EQ(filters[2].optionCount, 1);
    EXPECT_STREQ(filters[3].name, "");
    std::string none = "<filters/>";
    EXPECT_EQ(ParseFilterXml(none.data(), static_cast<int>(none.size()), &filters), 0);
    EXPECT_EQ(filters, nullptr);
}

}   // namespace
