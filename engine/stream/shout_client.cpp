/*
 * Logs a radio source in at an Icecast or SHOUTcast server and passes coded frames to it.
 * ShoutClientCreate copies the configuration, ShoutClientOpen builds a SourceLink and polls it
 * until the login is settled, and ShoutClientSend hands it frames afterwards. The client's lock
 * covers the link and the connected flag: the sender merely tries it, while open, stop and the
 * connection query wait for it. A dead link is freed in ShoutClientIsConnected, so that query has
 * to be repeated while streaming.
 */
#include "stream/shout_client.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "catalogue/catalogue.h"
#include "config/livelib_config.h"
#include "log.h"
#include "stream/source_link.h"
#include "util/safe_str.h"

namespace {

constexpr int kTextCount = 6;
constexpr int kTextSize = 256;
constexpr int kDefaultPort = 8000;
// With kPollPauseMs the login gets 40 pauses of 50 ms, about 2 seconds, before kShoutNoAnswer.
constexpr int kConnectPolls = 40;
constexpr int kPollPauseMs = 50;
constexpr const char* kGenre = "Live Radio";
constexpr const char* kDefaultTitle = "Zenu Live";
constexpr int kProtocolHttp = 0;   // Icecast 2 HTTP source
constexpr int kProtocolIcy = 2;   // SHOUTcast

// Every AAC stream is announced as "audio/aacp": the ADTS frames of AAC-LC (25) and the
// LOAS frames of AAC-LD and AAC-ELD (26 to 30) announced as "audio/mpeg" would be fed to
// MPEG audio decoders by the listeners.
bool IsAacpFormat(int codec) { return codec == CodecAacReserved2 || IsAacCodec(codec); }

// Guards streamUrl, which all clients share and which may be set while one of them is opening.
std::mutex urlMutex;
char streamUrl[kTextSize] = "https://zenu.example.org/subscribe";

}   // namespace

// ReleaseLocked clears connected and link together, and ShoutClientOpen sets connected after the
// login succeeded, so under the lock a true connected means that link is not null.
struct ShoutClient {
    bool connected = false;
    SourceLink* link = nullptr;   // the connection (null when stopped)
    LivelibConfig settings;
    char texts[kTextCount][kTextSize] = {};
    uint32_t dropped = 0;
    std::mutex lock;
};

namespace {

// The copy's text pointers point into the client, so later changes of the
// caller's configuration do not reach a running connection.
void CopyText(ShoutClient* c, int index, const char*& field) {
    // A null text stays null, which later selects a default or leaves a header out.
    if (!field) return;
    char* own = c->texts[index];
    // 255 characters still fit with the terminator; a text of 256 or more becomes empty instead of
    // being cut, so a long server name does not turn into a different host.
    if (std::strlen(field) < kTextSize) std::memcpy(own, field, std::strlen(field) + 1);
    else own[0] = '\0';
    field = own;
}

void CopyConfig(ShoutClient* c, const LivelibConfig& from) {
    LivelibConfig& s = c->settings;
    s.station = from.station;
    s.codec = from.codec;
    s.bitrate = from.bitrate;
    s.protocol = from.protocol;
    s.server = from.server;
    s.sipUser = from.sipUser;
    s.sipPassword = from.sipPassword;
    s.mount = from.mount;
    s.streamDescription = from.streamDescription;
    s.streamName = from.streamName;
    s.sampleRate = from.sampleRate;
    s.channels = from.channels;
    // Up to here these pointers are still the caller's. Each text needs its own index below
    // kTextCount.
    CopyText(c, 0, s.server);
    CopyText(c, 1, s.sipUser);
    CopyText(c, 2, s.sipPassword);
    CopyText(c, 3, s.mount);
    CopyText(c, 4, s.streamDescription);
    CopyText(c, 5, s.streamName);
}

// The caller holds the lock.
void ReleaseLocked(ShoutClient* c) {
    c->connected = false;
    if (!c->link) return;
    SourceLinkDestroy(c->link);
    c->link = nullptr;
    LivelibLog(kLogInfo, "Shout stopped");
}

}   // namespace

bool ShoutSplitServer(const char* server, char* host, size_t hostCapacity, int* port) {
    if (!server || !host || hostCapacity == 0 || !port) return false;
    // host is filled after the last check, so a refusal from here on leaves it empty and the port
    // untouched.
    host[0] = '\0';
    std::string h;
    std::string p;
    const std::string text(server);
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) {
            h = text;
        } else {
            // "[::1]:8010" has its closing bracket at 4, giving host "::1" and port text "8010".
            // Without brackets the last colon of an IPv6 address would be taken for the port
            // separator.
            h = text.substr(1, close - 1);
            if (close + 1 < text.size() && text[close + 1] == ':') p = text.substr(close + 2);
        }
    } else {
        const size_t colon = text.rfind(':');
        if (colon == std::string::npos) {
            h = text;
        } else {
            h = text.substr(0, colon);
            p = text.substr(colon + 1);
        }
    }
    int value = kDefaultPort;
    if (!p.empty()) {
        char* end = nullptr;
        const long v = std::strtol(p.c_str(), &end, 10);
        // "80a" is refused because strtol stops at the 'a'; a number too large for long comes back
        // as the limit and fails the range test. An empty port text, as in "host:", skips this and
        // keeps 8000.
        if (*end != '\0' || v < 1 || v > 65535) return false;
        value = static_cast<int>(v);
    }
    if (h.size() >= hostCapacity) return false;
    std::memcpy(host, h.c_str(), h.size() + 1);
    *port = value;
    return true;
}

void ShoutSetStreamUrl(const char* url) {
    std::lock_guard<std::mutex> guard(urlMutex);
    SafeStrCopy(streamUrl, url ? url : "", sizeof streamUrl);
}

ShoutClient* ShoutClientCreate(LivelibConfig* config) {
    if (!config) return nullptr;
    std::unique_ptr<ShoutClient> owner(new (std::nothrow) ShoutClient);
    if (!owner) return nullptr;
    ShoutClient* c = owner.release();   // ShoutClientDestroy owns it from here
    CopyConfig(c, *config);
    return c;
}

void ShoutClientDestroy(ShoutClient* client) {
    if (!client) return;
    // The lock is destroyed with the client, so no other thread may still be inside a call on it.
    ShoutClientStop(client);
    std::unique_ptr<ShoutClient>{client};
}

uint32_t ShoutClientDroppedFrames(const ShoutClient* client) { return client ? client->dropped : 0; }

// Blocks the caller with the lock held: name lookup, about 2 seconds of polling at most, then the
// title request. Meanwhile ShoutClientSend discards frames and ShoutClientStop waits for the
// attempt to end.
int32_t ShoutClientOpen(ShoutClient* client) {
    if (!client) return kShoutNotAttempted;
    ShoutClient* c = client;
    std::lock_guard<std::mutex> guard(c->lock);
    // A second open without a stop must not leak the running connection.
    ReleaseLocked(c);
    c->dropped = 0;
    const LivelibConfig& s = c->settings;
    LivelibLog(kLogInfo, "Do shout init\n");
    LivelibLog(kLogInfo, "Ready shout init\n");

    if (!s.server || !s.server[0]) {
        LivelibLog(kLogInfo, "Please setup\nserver first.");
        return kShoutNotAttempted;
    }
    // Step by step as a source client sets its parameters; each refusal gives kShoutNotAttempted.
    char host[kTextSize];
    int port = kDefaultPort;
    // ":8000" splits without an error into an empty host, hence the separate test.
    if (!ShoutSplitServer(s.server, host, sizeof host, &port) || !host[0]) {
        std::printf("Error setting port: %s\n", s.server);
        return kShoutNotAttempted;
    }
    LivelibLog(kLogInfo, "host ok:%s", host);
    if (s.protocol != kProtocolHttp && s.protocol != kProtocolIcy) {
        LivelibLog(kLogInfo, "Error setting protocol: %d\n", s.protocol);
        return kShoutNotAttempted;
    }
    LivelibLog(kLogInfo, "protocol ok");
    LivelibLog(kLogInfo, "port ok:%d", port);
    const char* mount = s.mount ? s.mount : "";
    LivelibLog(kLogInfo, "mount ok:%s", mount);
    const char* user = (s.sipUser && s.sipUser[0]) ? s.sipUser : "source";
    LivelibLog(kLogInfo, "user ok:%s", user);
    if (s.streamDescription) LivelibLog(kLogInfo, "name ok:%s", s.streamDescription);
    const bool aac = IsAacpFormat(s.codec);
    LivelibLog(kLogInfo, "format ok");
    LivelibLog(kLogInfo, "setting bitrate ok");
    LivelibLog(kLogInfo, "nonblocking ok");

    char url[kTextSize];
    {
        // Held just for the copy, so ShoutSetStreamUrl does not have to wait for the network.
        std::lock_guard<std::mutex> urlGuard(urlMutex);
        std::memcpy(url, streamUrl, sizeof url);
    }
    LivelibLog(kLogInfo, "set url and genre Ok");

    // The pointers reach into local buffers and the settings; SourceLinkCreate copies the texts,
    // so these need not outlive the call.
    SourceLinkParams p;
    p.host = host;
    p.port = port;
    p.icy = s.protocol == kProtocolIcy;
    p.user = user;
    p.password = s.sipPassword ? s.sipPassword : "";
    p.mount = mount;
    // streamDescription is announced as the station name, while streamName becomes the song title
    // below.
    p.name = s.streamDescription;
    p.url = url;
    p.genre = kGenre;
    p.contentType = aac ? "audio/aacp" : "audio/mpeg";
    p.bitrateKbps = s.bitrate / 1000;
    c->link = SourceLinkCreate(p);
    if (!c->link) {
        LivelibLog(kLogInfo, "Could not allocate shout_t\n");
        return kShoutNotAttempted;
    }
    const int ret = SourceLinkOpen(c->link);
    LivelibLog(kLogInfo, "shout_open error=%s", SourceLinkError(c->link));
    LivelibLog(kLogInfo, "shout_open ok,ret=%d", ret);

    int result = kShoutNoAnswer;
    if (ret == kLinkNoConnect) {
        result = kShoutNoConnect;
    } else {
        for (int poll = 0; poll < kConnectPolls; ++poll) {
            LivelibLog(kLogInfo, "Connection pending. Sleeping...,%d\n", poll);
            const int state = SourceLinkPoll(c->link);
            if (state == kLinkConnected) {
                result = kShoutConnected;
                break;
            }
            // The range runs from kLinkInsane down to kLinkMetadata. The offset keeps link errors
            // apart from the other results: a refused login, -3, becomes -3 - 10 = -13. A state
            // that matches nothing here counts as pending and is polled again.
            if ((state <= kLinkInsane && state >= kLinkMetadata) || state == kLinkUnconnected ||
                state == kLinkUnsupported) {
                result = state + kShoutLinkErrorOffset;
                break;
            }
            SleepMs(kPollPauseMs);
        }
    }
    if (result != kShoutConnected) {
        LivelibLog(kLogInfo, "ZenuError:%d", result);
        LivelibLog(kLogInfo, "Shout stopping");
        ReleaseLocked(c);
        return result;
    }

    c->connected = true;
    LivelibLog(kLogInfo, "Shout connected");
    const char* title = s.streamName ? s.streamName : kDefaultTitle;
    // The stream is already accepted, so a refused title is logged and the open still succeeds.
    if (!SourceLinkSetTitle(c->link, title))
        LivelibLog(kLogInfo, "title not accepted: %s", SourceLinkError(c->link));
    return kShoutConnected;
}

void ShoutClientSend(ShoutClient* client, const uint8_t* data, int32_t length) {
    if (!client || !data || length <= 0) return;
    // Never wait on the sender thread: a frame arriving while the client is being
    // opened or stopped is simply not sent.
    std::unique_lock<std::mutex> guard(client->lock, std::try_to_lock);
    // Ownership is tested first because connected may be read only under the lock. Frames skipped
    // here are not counted as dropped.
    if (!guard.owns_lock() || !client->connected) return;
    if (!SourceLinkSend(client->link, data, static_cast<size_t>(length))) ++client->dropped;
}

bool ShoutClientIsConnected(ShoutClient* client) {
    if (!client) return false;
    std::lock_guard<std::mutex> guard(client->lock);
    if (!client->connected) return false;
    if (SourceLinkAlive(client->link)) return true;
    // The error text lives in the link, so it is logged before ReleaseLocked frees it.
    LivelibLog(kLogInfo, "Shout connection lost: %s", SourceLinkError(client->link));
    ReleaseLocked(client);
    return false;
}

void ShoutClientStop(ShoutClient* client) {
    if (!client) return;
    LivelibLog(kLogInfo, "Shout stopping");
    std::lock_guard<std::mutex> guard(client->lock);
    ReleaseLocked(client);
}
