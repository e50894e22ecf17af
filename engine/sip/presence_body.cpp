/*
 * Writes and reads PIDF documents, the XML that carries a presence state in SIP messages. Building
 * escapes the entity, picks an activity element for the numeric state and assembles the text in a
 * local buffer; parsing walks the tags and turns the basic status and the first known activity
 * back into a state. The two directions share no data, so there is no order of calls to keep. They
 * are not exact opposites: states 2 and 7 are both written as busy and both read back as
 * kPresenceBusy.
 */
#include "sip/presence_body.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The entity is a URI from a SIP header: escape what would end the attribute or
// open markup.
std::string XmlEscape(const char* text) {
    std::string out;
    // Null reads as empty text. The input is walked once, so the ampersand of an entity just added
    // is not escaped again.
    for (const char* p = text ? text : ""; *p; ++p) {
        switch (*p) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += *p; break;
        }
    }
    return out;
}

// Several states share an activity. Null means that no person element is written: states 1 and 6
// go out as plain open.
const char* ActivityOf(int state) {
    switch (state) {
    case 2:
    case 7: return "busy";
    case 3: return "in-transit";
    case 4:
    case 8: return "away";
    case 5: return "on-the-phone";
    default: return nullptr;
    }
}

}   // namespace

// Returns the length without the terminator. If the document does not fit, the result is -1 and
// out holds an empty string, not a cut document.
int PresenceBuildPidf(char* out, size_t capacity, int state, const char* entity) {
    if (!out || capacity == 0) return -1;
    const std::string e = XmlEscape(entity);
    const char* head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<presence xmlns=\"urn:ietf:params:xml:ns:pidf\" "
        "xmlns:dm=\"urn:ietf:params:xml:ns:pidf:data-model\" "
        "xmlns:rpid=\"urn:ietf:params:xml:ns:pidf:rpid\" entity=\"%s\">\n";
    char body[kPidfBodySize * 2];
    int length = snprintf(body, sizeof body, head, e.c_str());
    // The format must take exactly two strings, which is why some calls pass empty ones. snprintf
    // adds the length it needed, even beyond the buffer: 90 used plus a piece of 30 in a buffer of
    // 100 gives 120. Later pieces are then skipped and the final check sees the overflow.
    auto add = [&](const char* format, const char* a, const char* b) {
        if (length < 0 || static_cast<size_t>(length) >= sizeof body) return;
        length += snprintf(body + length, sizeof body - static_cast<size_t>(length), format, a, b);
    };
    // Tested before the range below, so this state gets its own form whatever its number is.
    if (state == kPresenceOutToLunch) {
        add("<tuple id=\"7777\"><status><basic>open</basic></status>"
            "<contact priority=\"0.8\">%s</contact></tuple>\n%s",
            e.c_str(), "");
        add("<dm:person id=\"78787878\"><rpid:activities><rpid:meal/></rpid:activities>"
            "<dm:note>Out to lunch</dm:note></dm:person>\n%s%s",
            "", "");
    } else if (state >= 1 && state <= 8) {
        add("<tuple id=\"sg89ae\"><status><basic>open</basic></status>"
            "<contact priority=\"0.8\">%s</contact></tuple>\n%s",
            e.c_str(), "");
        if (const char* activity = ActivityOf(state))
            add("<dm:person id=\"sg89aep\"><rpid:activities><rpid:%s/></rpid:activities>"
                "</dm:person>\n%s",
                activity, "");
    } else {
        // Zero, negative numbers and those above 8 land here and are announced as closed.
        add("<tuple id=\"sg89ae\"><status><basic>closed</basic></status>"
            "<dm:person id=\"sg89aep\"><rpid:activities><rpid:permanent-absence/>"
            "</rpid:activities></dm:person></tuple>\n%s%s",
            "", "");
    }
    add("</presence>\n%s%s", "", "");
    if (length < 0 || static_cast<size_t>(length) >= sizeof body ||
        static_cast<size_t>(length) >= kPidfBodySize || static_cast<size_t>(length) >= capacity) {
        out[0] = '\0';
        return -1;
    }
    // The extra byte is the terminator; the check above guarantees room for it.
    memcpy(out, body, static_cast<size_t>(length) + 1);
    return length;
}

namespace {

// A minimal reader of element tags: enough for PIDF, never reading past the end.
// Prefixes are dropped, so "rpid:away" and "away" (default namespace) read alike.
struct TagScanner {
    // The next unread character; end is one past the last. Next moves p forward, Text leaves it
    // where it is.
    const char* p;
    const char* end;

    // The next tag: its local name, whether it closes, whether it is empty (<x/>).
    bool Next(std::string* name, bool* closing, bool* empty) {
        for (;;) {
            const char* lt = static_cast<const char*>(memchr(p, '<', static_cast<size_t>(end - p)));
            // No further tag, or one without its closing bracket, ends the scan.
            if (!lt) return false;
            const char* gt = static_cast<const char*>(memchr(lt, '>', static_cast<size_t>(end - lt)));
            if (!gt) return false;
            // Left just behind the tag, where Text begins to read the element's content.
            p = gt + 1;
            const char* s = lt + 1;
            if (s < gt && (*s == '?' || *s == '!')) continue;   // declaration or comment
            *closing = s < gt && *s == '/';
            if (*closing) ++s;
            const char* e = s;
            while (e < gt && *e != ' ' && *e != '\t' && *e != '\r' && *e != '\n' && *e != '/') ++e;
            const char* colon = static_cast<const char*>(memchr(s, ':', static_cast<size_t>(e - s)));
            // For rpid:away/ the name stops at the slash, the colon is found after rpid, and
            // "away" remains with empty set.
            if (colon) s = colon + 1;
            name->assign(s, static_cast<size_t>(e - s));
            *empty = gt > lt + 1 && gt[-1] == '/';
            return true;
        }
    }

    // The text up to the next '<', without surrounding white space.
    std::string Text() {
        // Without another tag the text runs to the end of the body.
        const char* lt = static_cast<const char*>(memchr(p, '<', static_cast<size_t>(end - p)));
        const char* e = lt ? lt : end;
        const char* s = p;
        while (s < e && strchr(" \t\r\n", *s)) ++s;
        while (e > s && strchr(" \t\r\n", e[-1])) --e;
        return std::string(s, static_cast<size_t>(e - s));
    }
};

int StateOfActivity(const std::string& a) {
    if (a == "busy") return kPresenceBusy;
    if (a == "in-transit") return kPresenceInTransit;
    if (a == "away") return kPresenceAway;
    if (a == "on-the-phone") return kPresenceOnThePhone;
    if (a == "meal") return kPresenceOutToLunch;
    if (a == "permanent-absence") return kPresenceOffline;
    // An unknown activity gives -1, so the parser goes on looking at the next element.
    return -1;
}

}   // namespace

int PresenceParsePidf(const char* body, size_t length) {
    if (!body) return -1;
    // strnlen stops at a zero byte or at length, whichever comes first, so the body needs no
    // terminator.
    TagScanner scan{body, body + strnlen(body, length)};
    std::string name;
    bool closing = false, empty = false;
    bool sawPresence = false, open = false, closed = false, inActivities = false;
    int activity = -1;
    while (scan.Next(&name, &closing, &empty)) {
        if (name == "presence" && !closing) {
            sawPresence = true;
        } else if (name == "basic" && !closing && !empty) {
            const std::string value = scan.Text();
            if (value == "open") open = true;
            else if (value == "closed") closed = true;
        } else if (name == "activities") {
            // True between the opening and closing tag; an empty activities element leaves it
            // false.
            inActivities = !closing && !empty;
        } else if (inActivities && !closing && activity < 0) {
            // The first known activity wins. An unknown one keeps -1, so a known one after it is
            // still taken.
            activity = StateOfActivity(name);
        }
    }
    // A document without a presence element or a readable basic status is rejected with -1.
    if (!sawPresence || (!open && !closed)) return -1;
    // With several tuples a single open one is enough. If all are closed, the activity is not
    // considered.
    if (!open) return kPresenceOffline;
    return activity >= 0 ? activity : kPresenceAvailable;
}
