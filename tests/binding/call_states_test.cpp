// The vocabularies of the call: error texts per protocol family, the UpdateCall code
// table, the call-state names, the timer commands and the quality badges.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "call_states.h"

namespace {

// The protocol picks the table before the error is looked up: -7 reads "Codec refused." for 32 but
// "Connect error: -7" for 2. A number without a text in its protocol's table falls back to
// "Connect error: " and the number, as -3 does for 34 and the positive 5 for 0.
TEST(ConnectErrorText, BothTablesGiveTheirTexts) {
    struct Case {
        int protocol;
        int error;
        const char* text;
    } cases[] = {
        {34, -8, "Codec busy."},
        {32, -7, "Codec refused."},
        {42, -6, "No response from server: Studio"},
        {34, -5, "Can not Register to SIP server.\nUsername or password wrong ?"},
        {39, -4, "No answer."},
        {34, -3, "Connect error: -3"},
        {33, -19, "Connect error: -19"},   // the stream-server texts are for 0 and 2 only
        {0, -19, "Unsupported settings."},
        {2, -16, "Error in metadata."},
        {0, -15, "Not enough memory."},
        {0, -14, "Can not logon to: Studio\nError nr:-14"},
        {2, -13, "Can not logon to: Studio\nError nr:-13"},
        {0, -11, "Wrong parameter in server settings."},
        {2, -7, "Connect error: -7"},
        {0, 5, "Connect error: 5"},
    };
    // The server name is the same in each row, so a row without "Studio" in its text also checks
    // that the name is left out there.
    for (const Case& c : cases)
        EXPECT_EQ(ConnectErrorTextFor(c.protocol, c.error, QStringLiteral("Studio")).toStdString(), c.text)
            << c.protocol << " " << c.error;
}

TEST(UpdateCallCodes, TableHoldsEverySentCodeOnceInOrder) {
    const int sent[] = {0,  1,  2,  3,   4,   5,   6,   7,   9,   10,  11,  12, 14, 16,
                        17, 18, 19, 20,  21,  22,  23,  25,  26,  50,  51,  52, 53, 54,
                        55, 56, 57, 101, 110, 180, 181, 182, 201, 202, 300, 301};
    int count = 0;
    const UpdateCallCodeInfo* table = UpdateCallCodes(&count);
    // Fatal on purpose: the loop below walks both arrays by count, and a longer table would read
    // past the end of sent.
    ASSERT_EQ(count, static_cast<int>(sizeof sent / sizeof sent[0]));
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(table[i].code, sent[i]);
        EXPECT_NE(table[i].name, nullptr);
        EXPECT_GT(std::string(table[i].text).size(), 0u);
        names.insert(table[i].name);
        // Compares addresses, so the lookup has to return the table's own entry. A code entered
        // twice would fail here, as both rows cannot be the one found.
        EXPECT_EQ(FindUpdateCallCode(sent[i]), &table[i]);
    }
    // The set drops duplicates, so an equal size proves the names are distinct.
    EXPECT_EQ(names.size(), static_cast<size_t>(count));
    // Gaps and edges of the used ranges: 13 lies between 12 and 14, 302 just past the last code,
    // -1 below the first.
    for (int never : {8, 13, 15, 24, 27, 49, 58, 100, 102, 111, 183, 200, 203, 302, -1})
        EXPECT_EQ(FindUpdateCallCode(never), nullptr) << never;
    EXPECT_STREQ(FindUpdateCallCode(CodeRegisterCountdown)->name, "RegisterCountdown");
    EXPECT_STREQ(FindUpdateCallCode(CodeFormatRefused)->name, "FormatRefused");
}

// States 6 to 8 are a gap between Calling and Connected, and 11 and -1 lie outside the range. A
// null in the row means the lookup has to return null, not an empty string.
TEST(CallStates, NamesAndUnusedValues) {
    struct Case {
        int state;
        const char* name;
    } cases[] = {{0, "Idle"},    {1, "Connecting"}, {2, "Registering"}, {3, "Registered"},
                 {4, "Ringing"}, {5, "Calling"},    {6, nullptr},       {7, nullptr},
                 {8, nullptr},   {9, "Connected"},  {10, "Streaming"},  {11, nullptr},
                 {-1, nullptr}};
    for (const Case& c : cases) {
        const char* name = CallStateName(c.state);
        if (c.name) EXPECT_STREQ(name, c.name) << c.state;
        else EXPECT_EQ(name, nullptr) << c.state;
    }
}

// A stop command maps to interval 0, so one lookup serves starting and stopping.
TEST(TimerCommands, IntervalsOfStartAndStop) {
    EXPECT_EQ(TimerCommandInterval(RecordTimerStart), 100);
    EXPECT_EQ(TimerCommandInterval(RecordTimerStop), 0);
    EXPECT_EQ(TimerCommandInterval(PlayTimerStart), 50);
    EXPECT_EQ(TimerCommandInterval(PlayTimerStop), 0);
}

// Zero channels read "0C" when sending but a single blank when receiving. The surround rows have a
// badge for 8 and 6 channels and an empty one for 4, 2 and 0, which differs from that blank.
TEST(QualityBadge, PerCodecAndChannels) {
    struct Case {
        int codec;
        int channels;
        bool receive;
        const char* badge;
    } cases[] = {
        {CodecL16, 2, false, "S"},
        {CodecL16, 1, true, "M"},
        {CodecOpusAudio, 4, false, "4C"},
        {CodecL16, 0, false, "0C"},
        {CodecL16, 0, true, " "},
        {CodecL16Surround, 8, false, "7.1"},
        {CodecAacEldSurround, 6, true, "5.1"},
        {CodecL24Surround, 2, false, ""},
        {CodecXdpc24Surround, 0, true, ""},
        {CodecAacLdSurround, 4, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QualityBadge(c.codec, c.channels, c.receive).toStdString(), c.badge)
            << c.codec << " " << c.channels;
}

}   // namespace
