// The session without peers: call targets from the station texts, extra
// identities, presence table, and the operations of a session that is not
// running.

#include <gtest/gtest.h>

#include <string>

#include "config/livelib_config.h"
#include "sip/nacip_session.h"

namespace {

// A null user is handed on as a null sipUser, whereas a null defaultServer reaches the session as
// an empty buffer.
struct TargetCase {
    const char* server;
    const char* user;
    const char* defaultServer;
    const char* target;
};

TEST(SessionTarget, FromTheStationTexts) {
    const TargetCase cases[] = {
        {"host.example", nullptr, nullptr, "sip:anonymous@host.example"},
        {"host.example:5070", nullptr, nullptr, "sip:anonymous@host.example:5070"},
        {"1234@host.example", nullptr, nullptr, "sip:1234@host.example"},
        {"1234", "alice@sip.example", nullptr, "sip:1234@sip.example"},
        {"1234", "alice@sip.example:5070", nullptr, "sip:1234@sip.example"},
        {"bob", "alice@sip.example", "auth@proxy.example", "sip:bob@proxy.example"},
        {"[2001:db8::1]:5062", nullptr, nullptr, "sip:anonymous@[2001:db8::1]:5062"},
    };
    for (const TargetCase& c : cases) {
        LivelibConfig config;
        config.protocol = 34;
        config.server = c.server;
        config.sipUser = c.user;
        // The config gets a pointer to this buffer, so it is declared in the loop body and is
        // still alive when NacipFree runs.
        char defaultServer[64] = {};
        if (c.defaultServer) std::snprintf(defaultServer, sizeof defaultServer, "%s", c.defaultServer);
        config.defaultSipServer = defaultServer;
        NacipSession* s = NacipCreate(&config);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(0, NacipBuildCallTarget(s)) << c.server;
        EXPECT_STREQ(c.target, NacipCallTarget(s)) << c.server << " " << (c.user ? c.user : "");
        NacipFree(s);
    }
}

TEST(SessionTarget, NoServerTextLeavesNoTarget) {
    LivelibConfig config;
    config.protocol = 34;
    NacipSession* s = NacipCreate(&config);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(1, NacipBuildCallTarget(s));
    EXPECT_STREQ("", NacipCallTarget(s));
    NacipFree(s);
}

TEST(SessionIdentities, LinesWithTooFewFieldsAreSkipped) {
    // One line carries five filled fields; the others have one, two, four, or five empty ones. The
    // array has no end mark, so extraIdentityCount must match its length.
    const char* lines[] = {"name-only", "a,b", "a,b,c,d", "second,sip.example,Carol,carol,pw", ",,,,"};
    LivelibConfig config;
    config.protocol = 34;
    config.server = "bob";
    config.sipUser = "alice@sip.example";
    config.extraIdentities = lines;
    config.extraIdentityCount = 5;
    NacipSession* s = NacipCreate(&config);   // the sanitizers see any stray read
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(0, NacipBuildCallTarget(s));
    NacipFree(s);
}

TEST(SessionIdle, OperationsOfASessionThatIsNotRunning) {
    LivelibConfig config;
    config.protocol = 34;
    config.server = "127.0.0.1";
    NacipSession* s = NacipCreate(&config);
    ASSERT_NE(nullptr, s);
    char party[256] = "x", text[256] = "x", user[256] = "x";
    EXPECT_EQ(kNoEvent, NacipPollEvent(s, party, text, user));
    char* address = nullptr;
    EXPECT_EQ(nullptr, NacipTakeCall(s, &address));
    NacipHangUp(s);
    NacipDismiss(s);
    EXPECT_EQ(0, NacipConnectOff(s));
    EXPECT_EQ(0, NacipListenPort(s));
    NacipFree(s);
}

TEST(SessionPresence, TableFollowsTheSubscriptionList) {
    LivelibConfig config;
    config.protocol = 34;
    config.server = "127.0.0.1";
    NacipSession* s = NacipCreate(&config);
    const char* uris[] = {"sip:alice@example.org", "bob@example.org", "carol@example.org", nullptr};
    NacipSetSubscriptions(s, uris);
    presence* table = nullptr;
    ASSERT_EQ(3, NacipGetPresence(s, &table));
    EXPECT_STREQ("alice@example.org", table[0].uri);
    EXPECT_STREQ("carol@example.org", table[2].uri);
    // Setting a state on a session that does not run leaves the entries at notifyPending -1 and
    // state 0. They are read through the pointer taken before the call.
    NacipSetPresenceState(s, 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(-1, table[i].notifyPending);
        EXPECT_EQ(0, table[i].state);
    }
    // A null list empties the table; setting the same list again gives three entries, not six.
    NacipSetSubscriptions(s, nullptr);
    EXPECT_EQ(0, NacipGetPresence(s, &table));
    NacipSetSubscriptions(s, uris);
    EXPECT_EQ(3, NacipGetPresence(s, &table));
    NacipFree(s);
}

}   // namespace
