/*
 * Checks the writer and the reader of presence bodies, first against fixed texts and then against
 * each other. Build turns a numeric state into a body through PresenceBuildPidf, and the build
 * tests compare it with kHead, a middle part for the state and the closing tag. The parse tests
 * give PresenceParsePidf these bodies, hand-written ones and randomly damaged ones, and look at
 * the state it returns, -1 when it finds none. The tests share constants and Build but no changing
 * state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sip/presence_body.h"

namespace {

const char* const kEntity = "sip:alice@example.org";

// The checks are EXPECT because GoogleTest's ASSERT needs a function returning void. A failed
// build therefore has to give an empty string: casting -1 to size_t would ask for a huge one.
std::string Build(int state, const char* entity = kEntity) {
    char body[kPidfBodySize];
    const int length = PresenceBuildPidf(body, sizeof body, state, entity);
    EXPECT_GT(length, 0) << state;
    EXPECT_LT(length, 1000);
    return length > 0 ? std::string(body, static_cast<size_t>(length)) : std::string();
}

// Holds the address of kEntity as a literal, as kOpenTuple does, so a change of kEntity has to be
// made in these texts too.
const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<presence xmlns=\"urn:ietf:params:xml:ns:pidf\" "
    "xmlns:dm=\"urn:ietf:params:xml:ns:pidf:data-model\" "
    "xmlns:rpid=\"urn:ietf:params:xml:ns:pidf:rpid\" entity=\"sip:alice@example.org\">\n";
const char* const kOpenTuple =
    "<tuple id=\"sg89ae\"><status><basic>open</basic></status>"
    "<contact priority=\"0.8\">sip:alice@example.org</contact></tuple>\n";

TEST(PidfBuild, EveryState) {
    struct Row {
        int state;
        std::string body;   // after the head
    };
    auto person = [](const char* activity) {
        return std::string("<dm:person id=\"sg89aep\"><rpid:activities><rpid:") + activity +
               "/></rpid:activities></dm:person>\n";
    };
    // The person element stands inside the tuple here, while the open states put it after the
    // tuple.
    const std::string closed =
        "<tuple id=\"sg89ae\"><status><basic>closed</basic></status>"
        "<dm:person id=\"sg89aep\"><rpid:activities><rpid:permanent-absence/>"
        "</rpid:activities></dm:person></tuple>\n";
    // States 2 and 7 share one body, as do 4 and 8. State 6 has its own ids and a note, so
    // person() cannot make it. Numbers outside 0 to 8, here -1 and 9, are written as closed.
    const Row rows[] = {
        {1, std::string(kOpenTuple)},
        {2, kOpenTuple + person("busy")},
        {7, kOpenTuple + person("busy")},
        {3, kOpenTuple + person("in-transit")},
        {4, kOpenTuple + person("away")},
        {8, kOpenTuple + person("away")},
        {5, kOpenTuple + person("on-the-phone")},
        {6,
         "<tuple id=\"7777\"><status><basic>open</basic></status>"
         "<contact priority=\"0.8\">sip:alice@example.org</contact></tuple>\n"
         "<dm:person id=\"78787878\"><rpid:activities><rpid:meal/></rpid:activities>"
         "<dm:note>Out to lunch</dm:note></dm:person>\n"},
        {0, closed},
        {-1, closed},
        {9, closed},
    };
    for (const Row& r : rows) EXPECT_EQ(Build(r.state), kHead + r.body + "</presence>\n") << r.state;
}

TEST(PidfBuild, EntityIsEscapedAndTooLongIsRefused) {
    const std::string body = Build(1, "sip:a\"b<c>&d@example.org");
    EXPECT_NE(body.find("entity=\"sip:a&quot;b&lt;c&gt;&amp;d@example.org\""), std::string::npos);
    EXPECT_EQ(body.find("a\"b"), std::string::npos);

    // Starts as "x" so that the empty string checked below proves that a refused build clears the
    // buffer.
    char out[kPidfBodySize] = "x";
    const std::string huge = "sip:" + std::string(600, 'u') + "@example.org";
    EXPECT_EQ(PresenceBuildPidf(out, sizeof out, 1, huge.c_str()), -1);
    EXPECT_STREQ(out, "");
    // The head alone is longer than 64 bytes, so this fails on the buffer size with an ordinary
    // entity.
    char small[64];
    EXPECT_EQ(PresenceBuildPidf(small, sizeof small, 1, kEntity), -1);
}

// What we send reads back as the state we meant (the two busy and away codes fold).
TEST(PidfParse, OwnBodiesRoundTrip) {
    // Indexed by state: 7 reads back as 2 and 8 as 4, because their bodies are the same text.
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 2, 4};
    for (int state = 0; state <= 8; ++state) {
        const std::string body = Build(state);
        EXPECT_EQ(PresenceParsePidf(body.c_str(), body.size()), expected[state]) << body;
    }
}

TEST(PidfParse, OtherWritersAndBrokenBodies) {
    struct Row {
        const char* body;
        int state;
    };
    // Blanks around "open" are ignored, an unknown activity is skipped for the next known one, and
    // activities count with or without a person around them. A body cut off right after "open"
    // still gives 1, but without a basic value or a presence root the result is -1.
    const Row rows[] = {
        // RFC 3863 example, no activities.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<presence xmlns=\"urn:ietf:params:xml:ns:pidf\""
         " entity=\"pres:someone@example.com\">\n<tuple id=\"sg89ae\">\n<status>\n"
         "<basic>open</basic>\n</status>\n<contact priority=\"0.8\">tel:+09012345678</contact>\n"
         "</tuple>\n</presence>",
         1},
        // Prefixed PIDF elements and the RPID activity inside the tuple's status.
        {"<p:presence xmlns:p=\"urn:ietf:params:xml:ns:pidf\" xmlns:r=\"urn:ietf:params:xml:ns:pidf:rpid\""
         " entity=\"sip:b@x\"><p:tuple id=\"t\"><p:status><p:basic> open </p:basic></p:status>"
         "</p:tuple><r:activities><r:on-the-phone/></r:activities></p:presence>",
         5},
        {"<presence entity=\"sip:b@x\"><tuple id=\"t\"><status><basic>closed</basic></status>"
         "</tuple></presence>",
         0},
        {"<presence entity=\"sip:b@x\"><tuple id=\"t\"><status><basic>open</basic></status></tuple>"
         "<person><activities><unknown-thing/><away/></activities></person></presence>",
         4},
        {"<presence entity=\"sip:b@x\"><tuple id=\"t\"><status><basic>open</basic></status></tuple>"
         "<person><activities><rpid:meal></rpid:meal></activities></person></presence>",
         6},
        {"", -1},
        {"not xml at all", -1},
        {"<presence entity=\"sip:b@x\"><tuple id=\"t\"></tuple></presence>", -1},
        {"<presence><tuple><status><basic>open", 1},
        {"<presence><tuple><status><basic", -1},
        {"<other><basic>open</basic></other>", -1},
    };
    for (const Row& r : rows) EXPECT_EQ(PresenceParsePidf(r.body, strlen(r.body)), r.state) << r.body;
}

TEST(PidfParse, ReadsOnlyTheGivenLength) {
    const std::string body = Build(5);
    // Cut before the person: open, no activity read yet.
    const size_t cut = body.find("<dm:person");
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(PresenceParsePidf(body.c_str(), cut), 1);
    EXPECT_EQ(PresenceParsePidf(nullptr, 10), -1);

    std::mt19937 random(7);
    // The fixed seed repeats the same 2000 damaged bodies on each run. An edit overwrites one byte
    // or erases up to 29, and erase stops at the end of the text by itself.
    for (int round = 0; round < 2000; ++round) {
        std::string text = body;
        for (int e = 0; e < 4; ++e) {
            const size_t at = random() % text.size();
            if (random() % 2) text[at] = static_cast<char>(random() % 256);
            else text.erase(at, random() % 30);
            // The next edit takes a remainder by text.size(), which must not be zero.
            if (text.empty()) break;
        }
        // Not terminated: the reader must stay inside the buffer.
        std::vector<char> raw(text.begin(), text.end());
        const int state = PresenceParsePidf(raw.data(), raw.size());
        EXPECT_GE(state, -1);
        // The highest state the reader gives is 6, since 7 and 8 fold into 2 and 4. Damage can
        // change the meaning, so nothing narrower than this range can be expected.
        EXPECT_LE(state, 6);
    }
}

}   // namespace
