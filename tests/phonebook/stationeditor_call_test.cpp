// Every codec the station editor offers for a SIP station is one the engine can
// negotiate: a station made in the editor for each calls the engine tool, which
// answers in its own process, and audio flows both ways.
// The engine's internal headers first: Qt's keyword macros would rename their members.
#include "session_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "catalogue/catalogue.h"
#include "stationeditor.h"
#include "tone.h"

using namespace st;

namespace {

std::vector<int> OfferedCodecs() {
    std::vector<int> ids;
    for (int id = 0; id < kCodecCount; ++id) {
        const CodecInfo* e = LivelibGetCodecInfo(id);
        // "Follow caller" takes the caller's format: nothing of its own to offer.
        if (e->channelCounts[0] > 0) ids.push_back(id);
    }
    return ids;
}

// The codec the answering end takes from the offer. Opus's application modes share
// the one "opus" payload (RFC 7587), so the far end names them Opus Audio; an ELD v2
// stream is signalled as AAC-ELD and decoded as such.
int TakenAs(int codec) {
    switch (codec) {
    case CodecOpusLowDelay:
    case CodecOpusVoice: return CodecOpusAudio;
    case CodecAacEldV2: return CodecAacEld;
    default: return codec;
    }
}

// The station as the editor stores it: SIP to the tool, the chosen format and the
// lists' own choices for channels, rate and bit rate.
StationProfile MadeInEditor(int codec, int toolPort) {
    StationProfile start;
    StationProfileInitDefaults(&start);
    std::strcpy(start.name, "Studio");
    start.protocol = ProtoNacip;
    start.codec = CodecG722;
    start.channels = 1;
    start.sampleRate = 48000;
    start.bitrate = 64000;
    addstation editor;
    editor.editStation(start, 1, 0);
    editor.show();
    StationProfile made{};
    QObject::connect(&editor, &addstation::AddLocalStation, [&](StationProfile p, int, int) { made = p; });
    auto* format = editor.findChild<QComboBox*>("Format");
    const int at = format->findText(LivelibGetCodecInfo(codec)->displayName, Qt::MatchExactly);
    EXPECT_GE(at, 0) << "the editor does not offer " << LivelibGetCodecInfo(codec)->displayName;
    format->setCurrentIndex(at);
    editor.findChild<QLineEdit*>("Server")->setText(QString("127.0.0.1:%1").arg(toolPort));
    editor.findChild<QPushButton*>("OK")->click();
    return made;
}

class EditorCodecCall : public ::testing::TestWithParam<int> {};

TEST_P(EditorCodecCall, CallsTheToolAndAudioFlows) {
    const int toolSip = zt::FreeUdpPort();
    ASSERT_GT(toolSip, 0);
    const StationProfile p = MadeInEditor(GetParam(), toolSip);
    ASSERT_EQ(GetParam(), p.codec);
    ASSERT_EQ(ProtoNacip, p.protocol);
    const Codec c{LivelibGetCodecInfo(p.codec)->name, p.codec, p.sampleRate, p.channels, p.bitrate};
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.channels) + " ch " + std::to_string(c.rate) +
                 " Hz " + std::to_string(c.bitrate) + " bit/s");
    zt::TempDir dir;
    zt::PeerProcess tool;
    ASSERT_TRUE(StartAnsweringTool(tool, c, toolSip, dir));
    SipEnd a;
    ASSERT_TRUE(a.Start(c, p.server, nullptr, nullptr, 0, Sine(1000, c.rate))) << a.ep.error();
    ASSERT_TRUE(ToolAnswers(a));
    EXPECT_EQ(TakenAs(c.codec), a.ep.config().receiveCodec);
    ASSERT_NO_FATAL_FAILURE(HearTheToolAndHangUp(a, tool));
    const std::string out = tool.Output();
    EXPECT_NE(std::string::npos, out.find("\"format\":{\"codec\":" + std::to_string(TakenAs(c.codec)) + ","))
        << out;
    ASSERT_NO_FATAL_FAILURE(ExpectToolHeardOurTone(dir));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EditorCodecCall, ::testing::ValuesIn(OfferedCodecs()),
                         [](const ::testing::TestParamInfo<int>& i) {
                             std::string name = LivelibGetCodecInfo(i.param)->name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name + "_" + std::to_string(i.param);
                         });

}   // namespace
