#include "stream/shout_client.h"

#include <shout/shout.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "config/livelib_config.h"
#include "log.h"
#include "stream/source_link.h"
#include "util/safe_str.h"

namespace {

constexpr int kTextCount = 6;
constexpr int kTextSize = 256;
constexpr int kDefaultPort = 8000;
constexpr int kConnectPolls = 40;
constexpr int kPollPauseMs = 50;
constexpr const char* kGenre = "Live Radio";
constexpr const char* kDefaultTitle = "Zenu Live";

// Codec ids 2, 3 and 4 are the AAC family announced as "audio/aacp".
bool IsAacpFormat(int codec) { return codec == 2 || codec == 3 || codec == 4; }

std::mutex urlMutex;
char streamUrl[kTextSize] = "https://zenu.example.org/subscribe";

}  // namespace

struct ShoutClient {
    bool connected = false;
    shout_t* shout = nullptr;
    shout_metadata_t* metadata = nullptr;
    LivelibConfig settings;
    char texts[kTextCount][kTextSize] = {};
    // libshout 2.4 has no AAC format; those streams go through a source link of our own.
    SourceLink* link = nullptr;
    uint32_t dropped = 0;
    std::mutex lock;
};

namespace {

// The copy's text pointers point into the client, so later changes of the
// caller's configuration do not reach a running connection.
void CopyText(ShoutClient* c, int index, const char*& field) {
    if (!field) return;
    char* own = c->texts[index];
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
    s.stunServer = from.stunServer;
    s.sipUser = from.sipUser;
    s.sipPassword = from.sipPassword;
    std::memcpy(s.localPorts, from.localPorts, sizeof s.localPorts);
    s.mount = from.mount;
    s.streamDescription = from.streamDescription;
    s.streamName = from.streamName;
    s.sampleRate = from.sampleRate;
    s.channels = from.channels;
    CopyText(c, 0, s.server);
    CopyText(c, 1, s.sipUser);
    CopyText(c, 2, s.sipPassword);
    CopyText(c, 3, s.mount);
    CopyText(c, 4, s.streamDescription);
    CopyText(c, 5, s.streamName);
}

// Releases the handles; the caller holds the lock.
void ReleaseLocked(ShoutClient* c) {
    c->connected = false;
    if (c->link) {
        SourceLinkDestroy(c->link);
        c->link = nullptr;
    }
    if (!c->shout) return;
    if (c->metadata) {
        shout_metadata_free(c->metadata);
        c->metadata = nullptr;
    }
    shout_close(c->shout);
    shout_shutdown();
    LivelibLog(kLogInfo, "Shout stopped");
    shout_free(c->shout);
    c->shout = nullptr;
}

// Step 5 of opening: hands every parameter to the library; false when one is refused.
bool ConfigureHandle(ShoutClient* c, const char* host, int port) {
    const LivelibConfig& s = c->settings;
    shout_t* sh = c->shout;
    if (shout_set_host(sh, host) != SHOUTERR_SUCCESS) {
        LivelibLog(kLogInfo, "Error setting hostname: %s\n", shout_get_error(sh));
        return false;
    }
    LivelibLog(kLogInfo, "host ok:%s", host);
    // Plain servers only: no TLS probe before the source request.
    if (shout_set_tls(sh, SHOUT_TLS_DISABLED) != SHOUTERR_SUCCESS) {
        LivelibLog(kLogInfo, "Error setting TLS mode: %s\n", shout_get_error(sh));
        return false;
    }
    if (shout_set_protocol(sh, static_cast<unsigned>(s.protocol)) != SHOUTERR_SUCCESS) {
        LivelibLog(kLogInfo, "Error setting protocol: %s\n", shout_get_error(sh));
        return false;
    }
    LivelibLog(kLogInfo, "protocol ok");
    if (shout_set_port(sh, static_cast<unsigned short>(port)) != SHOUTERR_SUCCESS) {
        std::printf("Error setting port: %s\n", shout_get_error(sh));
        return false;
    }
    LivelibLog(kLogInfo, "port ok:%d", port);
    if (shout_set_password(sh, s.sipPassword ? s.sipPassword : "") != SHOUTERR_SUCCESS) {
        std::printf("Error setting password: %s\n", shout_get_error(sh));
        return false;
    }
    const char* mount = s.mount ? s.mount : "";
    if (shout_set_mount(sh, mount) != SHOUTERR_SUCCESS) {
        LivelibLog(kLogInfo, "Error setting mount: %s\n", shout_get_error(sh));
        return false;
    }
    LivelibLog(kLogInfo, "mount ok:%s", mount);
    const char* user = (s.sipUser && s.sipUser[0]) ? s.sipUser : "source";
    if (shout_set_user(sh, user) != SHOUTERR_SUCCESS) {
        LivelibLog(kLogInfo, "Error setting user: %s\n", shout_get_error(sh));
        return false;
    }
    LivelibLog(kLogInfo, "user ok:%s", user);
    if (s.streamDescription) {
        if (shout_set_meta(sh, SHOUT_META_NAME, s.streamDescription) != SHOUTERR_SUCCESS) {
            LivelibLog(kLogInfo, "Error setting name: %s\n", shout_get_error(sh));
            return false;
        }
        LivelibLog(kLogInfo, "name ok:%s", s.streamDescription);
    }
    // AAC is announced by our own link; the library's handle still carries MPEG audio.
    if (shout_set_content_format(sh, SHOUT_FORMAT_MP3, SHOUT_USAGE_AUDIO, nullptr) !=
        SHOUTERR_SUCCESS) {
        LivelibLog(kLogInfo, "Error setting format: %s\n", shout_get_error(sh));
        return false;
    }
    LivelibLog(kLogInfo, "format ok");
    char kbps[16];
    std::snprintf(kbps, sizeof kbps, "%d", s.bitrate / 1000);
    if (shout_set_audio_info(sh, SHOUT_AI_BITRATE, kbps) != SHOUTERR_SUCCESS) {
        LivelibLog(kLogInfo, "Error setting bitrate: %s\n", shout_get_error(sh));
        return false;
    }
    LivelibLog(kLogInfo, "setting bitrate ok");
    if (shout_set_nonblocking(sh, 1) != SHOUTERR_SUCCESS) {
        LivelibLog(kLogInfo, "Error setting non-blocking mode: %s\n", shout_get_error(sh));
        return false;
    }
    LivelibLog(kLogInfo, "nonblocking ok");
    return true;
}

}  // namespace

bool ShoutSplitServer(const char* server, char* host, size_t hostCapacity, int* port) {
    if (!server || !host || hostCapacity == 0 || !port) return false;
    host[0] = '\0';
    std::string h;
    std::string p;
    const std::string text(server);
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) {
            h = text;
        } else {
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
    ShoutClient* c = new (std::nothrow) ShoutClient;
    if (!c) return nullptr;
    CopyConfig(c, *config);
    return c;
}

void ShoutClientDestroy(ShoutClient* client) {
    if (!client) return;
    ShoutClientStop(client);
    delete client;
}

uint32_t ShoutClientDroppedFrames(const ShoutClient* client) { return client ? client->dropped : 0; }

int32_t ShoutClientOpen(ShoutClient* client) {
    if (!client) return 1;
    ShoutClient* c = client;
    std::lock_guard<std::mutex> guard(c->lock);
    // A second open without a stop must not leak the running connection.
    if (c->shout || c->link) ReleaseLocked(c);
    c->connected = false;
    c->dropped = 0;
    const LivelibConfig& s = c->settings;
    LivelibLog(kLogInfo, "Do shout init\n");
    shout_init();
    LivelibLog(kLogInfo, "Ready shout init\n");

    if (!s.server || !s.server[0]) {
        LivelibLog(kLogInfo, "Please setup\nserver first.");
        shout_shutdown();
        return 1;
    }
    char host[kTextSize];
    int port = kDefaultPort;
    if (!ShoutSplitServer(s.server, host, sizeof host, &port)) {
        std::printf("Error setting port: %s\n", s.server);
        shout_shutdown();
        return 1;
    }
    c->shout = shout_new();
    if (!c->shout) {
        LivelibLog(kLogInfo, "Could not allocate shout_t\n");
        shout_shutdown();
        return 1;
    }
    // A refused parameter keeps the handle until the next stop.
    if (!ConfigureHandle(c, host, port)) return 1;

    char url[kTextSize];
    {
        std::lock_guard<std::mutex> urlGuard(urlMutex);
        std::memcpy(url, streamUrl, sizeof url);
    }
    if (shout_set_meta(c->shout, SHOUT_META_URL, url) != SHOUTERR_SUCCESS ||
        shout_set_meta(c->shout, SHOUT_META_GENRE, kGenre) != SHOUTERR_SUCCESS) {
        LivelibLog(kLogInfo, "Error setting url or genre: %s\n", shout_get_error(c->shout));
        return 1;
    }
    LivelibLog(kLogInfo, "set url and genre Ok");

    const char* title = s.streamName ? s.streamName : kDefaultTitle;
    int ret;
    if (IsAacpFormat(s.codec)) {
        SourceLinkParams p;
        p.host = host;
        p.port = port;
        p.icy = s.protocol == SHOUT_PROTOCOL_ICY;
        p.user = (s.sipUser && s.sipUser[0]) ? s.sipUser : "source";
        p.password = s.sipPassword ? s.sipPassword : "";
        p.mount = s.mount ? s.mount : "";
        p.name = s.streamDescription;
        p.url = url;
        p.genre = kGenre;
        p.contentType = "audio/aacp";
        p.bitrateKbps = s.bitrate / 1000;
        c->link = SourceLinkCreate(p);
        if (!c->link) {
            LivelibLog(kLogInfo, "Could not allocate shout_t\n");
            return 1;
        }
        ret = SourceLinkOpen(c->link);
        LivelibLog(kLogInfo, "shout_open error=%s", SourceLinkError(c->link));
    } else {
        ret = shout_open(c->shout);
        LivelibLog(kLogInfo, "shout_open error=%s", shout_get_error(c->shout));
    }
    LivelibLog(kLogInfo, "shout_open ok,ret=%d", ret);

    int result = -1;
    if (ret == SHOUTERR_NOCONNECT) {
        result = -3;
    } else if (ret == SHOUTERR_SUCCESS) {
        result = 0;
    } else {
        for (int poll = 0; poll < kConnectPolls; ++poll) {
            LivelibLog(kLogInfo, "Connection pending. Sleeping...,%d\n", poll);
            const int state = c->link ? SourceLinkPoll(c->link) : shout_get_connected(c->shout);
            if (state == SHOUTERR_CONNECTED) {
                result = 0;
                break;
            }
            if ((state <= SHOUTERR_INSANE && state >= SHOUTERR_METADATA) ||
                state == SHOUTERR_UNCONNECTED || state == SHOUTERR_UNSUPPORTED) {
                result = state - 10;
                break;
            }
            SleepMs(kPollPauseMs);
        }
    }
    if (result != 0) {
        LivelibLog(kLogInfo, "ZenuError:%d", result);
        LivelibLog(kLogInfo, "Shout stopping");
        ReleaseLocked(c);
        return result;
    }

    c->connected = true;
    LivelibLog(kLogInfo, "Shout connected");
    if (c->link) {
        // The title goes to the server's metadata interface, as libshout does it.
        if (!SourceLinkSetTitle(c->link, title))
            LivelibLog(kLogInfo, "title not accepted: %s", SourceLinkError(c->link));
    } else {
        c->metadata = shout_metadata_new();
        if (c->metadata && shout_metadata_add(c->metadata, "song", title) == SHOUTERR_SUCCESS) {
            if (shout_set_metadata_utf8(c->shout, c->metadata) != SHOUTERR_SUCCESS)
                LivelibLog(kLogInfo, "title not accepted: %s", shout_get_error(c->shout));
        }
    }
    return 0;
}

void ShoutClientSend(ShoutClient* client, const uint8_t* data, int32_t length) {
    if (!client || !data || length <= 0) return;
    // Never wait on the sender thread: a frame arriving while the client is being
    // opened or stopped is simply not sent.
    std::unique_lock<std::mutex> guard(client->lock, std::try_to_lock);
    if (!guard.owns_lock() || !client->connected) return;
    if (client->link) {
        if (!SourceLinkSend(client->link, data, static_cast<size_t>(length))) ++client->dropped;
        return;
    }
    // The library queues what the socket does not take; its result is not acted on.
    const int ignored = shout_send(client->shout, data, static_cast<size_t>(length));
    (void)ignored;
}

void ShoutClientStop(ShoutClient* client) {
    if (!client) return;
    LivelibLog(kLogInfo, "Shout stopping");
    std::lock_guard<std::mutex> guard(client->lock);
    ReleaseLocked(client);
}
