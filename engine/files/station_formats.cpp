/*
 * Converts station lists between bytes and StationProfile records: a comma-separated format is
 * read and written, a profiles XML with embedded SDP is read into the same records, and a filter
 * XML is read into DiscoveryFilter records. The CSV reader maps its header line to Column values
 * and hands fields to ApplyColumn; the writer runs AppendValue over the same values, so the two
 * switches must agree on spelling. The XML readers search for fixed keys inside bounded string
 * views. Results live in static storage, one store shared by both station importers and one for
 * filters, so a new import overwrites the previous result and calls must not overlap.
 */
#include "files/station_formats.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "log.h"
#include "util/safe_str.h"

namespace {

// The records both importers fill from index 0 up; gPointers[i] points at gStore[i] once station i
// has been read. Callers receive gPointers itself, so the list and its records hold until the next
// import of either kind.
StationProfile gStore[kStationStoreSize];
StationProfile* gPointers[kStationStoreSize];

// Runs first in both importers, so entries past the last station are null even after an earlier,
// longer import. When the store is full no null entry follows, and the count alone ends the list.
void ClearPointers() {
    for (auto& p : gPointers) p = nullptr;
}

// A longer line is cut here, and its remainder comes out of NextLine as a line of its own.
constexpr int kMaxLine = 65536;
// Header fields past this number are ignored, together with the data below them.
constexpr int kMaxHeaderFields = 64;

// The values index kKeywords, and the first kExportColumns of them also give the order of the
// exported columns. A new column needs its keyword at the same position, and one inserted before
// ColStreamIcon changes what the exporter writes.
enum Column {
    ColProfile,
    ColServer,
    ColUser,
    ColPassword,
    ColMount,
    ColDescription,
    ColProtocol,
    ColEncoder,
    ColMode,
    ColBitrate,
    ColGlobalRtpUdp,
    ColSendPassword,
    ColFilterOnPassword,
    ColExtraJitter,
    ColCompMode,
    ColCompCodec,
    ColCompBitrate,
    ColQos,
    ColFlow,
    ColSampleRate,
    ColStreamTitle,
    ColReqCodec,
    ColReqBitrate,
    ColReqChannels,
    ColReqSampleRate,
    ColStunServer,
    ColAnswerMode,
    ColFrames,
    ColFolder,
    ColLocked,
    ColDynamicJitter,
    ColVideoResolution,
    ColVideoBitrate,
    ColPtime,
    ColSecureSeed,
    ColVideoKeyInterval,
    ColVideoFramerate,
    ColPushToTalk,
    ColAutoRecord,
    ColOpusCbr,
    ColStreamCloning,
    ColClearMode,
    ColRedial,
    ColStreamIcon,
    ColRecName,
    ColHidden,
    ColStartTime,
    ColDuration,
    ColHostcode,
    kColumnCount
};

// Header texts by Column value. The reader compares them without regard to case; the exporter
// writes them as they stand.
const char* const kKeywords[kColumnCount] = {
    "profile",
    "Server",
    "User",
    "Password",
    "Mount",
    "Description",
    "Protocol",
    "Encoder",
    "Mode",
    "Bitrate",
    "Global RTP/UDP",
    "Send Password",
    "Filter on Password",
    "Extra jitter buffer",
    "Comp mode",
    "Comp Codec",
    "Comp bitrate",
    "QOS",
    "Flow",
    "Sample-rate",
    "Stream Title",
    "req codec",
    "req bitrate",
    "req channels",
    "req sample-rate",
    "STUN server",
    "Answer mode",
    "Frames",
    "Folder",
    "Locked",
    "Dynamic jitter buffer",
    "Video resolution",
    "Video bitrate",
    "ptime",
    "Secure Seed",
    "Video FF interval",
    "Video Framerate",
    "Pushtotalk",
    "AutoRecord",
    "opus cbr",
    "Stream cloning",
    "ClearMode",
    "Redial",
    "StreamIcon",
    "RecName",
    "Hidden",
    "StartTime",
    "Duration",
    "Hostcode",
};

// Covers ColProfile (0) to ColRedial (42). ColStreamIcon and ColHidden are added by the column set
// with icons; ColRecName, ColStartTime, ColDuration and ColHostcode are read but not exported.
constexpr int kExportColumns = 43;

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Decimal prefix, 0 when there is none.
long Number(const std::string& v) {
    const char* p = v.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    // "64 kbit" gives 64; an empty text or one that starts with a letter gives 0.
    return std::strtol(p, nullptr, 10);
}

// Takes a rate in thousands or in single units: 64 becomes 64000, while 64000 stays as it is.
int Scaled(long n) { return static_cast<int>(n < 1000 ? n * 1000 : n); }

void Text(char* field, size_t capacity, const std::string& v) { SafeStrCopy(field, v.c_str(), capacity); }

// The match is exact in case, unlike the other words of the file, and codecs whose first channel
// count is 0 are passed over. 255 stands for none; the int8_t fields hold it as -1, which is why
// the exporter casts to uint8_t before it tests the range.
int CodecFromName(const std::string& v) {
    for (int c = 0; c < kCodecCount; ++c) {
        const CodecInfo* info = LivelibGetCodecInfo(c);
        if (info && info->channelCounts[0] != 0 && v == info->name) return c;
    }
    return 255;
}

// One line of a station file into fields. A quoted field follows CSV: two quotes
// inside stand for one, so a text holding commas or quotes reads back as written.
void SplitFields(const char* line, int length, std::vector<std::string>* fields) {
    fields->clear();
    int i = 0;
    // A separator at the end of the line adds no field: "a,b," gives two fields, while "a,,b"
    // gives three with an empty one in the middle. Exported rows end in a comma and so read back
    // with the number of fields they were written with.
    while (i < length) {
        std::string value;
        if (line[i] == '"') {
            ++i;
            // Commas are ordinary characters in here. The field "a ""b"", c" in its outer quotes
            // is read as a "b", c. Without a closing quote the field takes the rest of the line.
            while (i < length) {
                if (line[i] == '"') {
                    if (i + 1 < length && line[i + 1] == '"') {
                        value += '"';
                        i += 2;
                        continue;
                    }
                    break;
                }
                value += line[i++];
            }
            while (i < length && line[i] == '"') ++i;
            ++i;   // the separator
        } else {
            while (i < length && line[i] != ',') {
                // A quote that does not open the field is dropped, not kept as text.
                if (line[i] != '"') value += line[i];
                ++i;
            }
            ++i;
        }
        fields->push_back(std::move(value));
    }
}

// Next line of text from *pos: up to CR, LF or the end, at most kMaxLine
// characters; one more CR or LF after the line end is part of it.
bool NextLine(const char* text, int length, int* pos, int* start, int* lineLength) {
    if (*pos >= length) return false;
    int i = *pos;
    *start = i;
    while (i < length && text[i] != '\r' && text[i] != '\n' && i - *start < kMaxLine) ++i;
    *lineLength = i - *start;
    // The second character need not differ from the first: CR LF, the exporter's LF CR and two LFs
    // in a row all count as one line end. A single blank line therefore vanishes from text with
    // bare LFs, but comes out as a line of length 0 from text with CR LF.
    if (i < length && (text[i] == '\r' || text[i] == '\n')) {
        ++i;
        if (i < length && (text[i] == '\r' || text[i] == '\n')) ++i;
    }
    *pos = i;
    return true;
}

// Stores one field of a row. It also runs for empty fields, so an empty text means what this
// switch makes of it and not the profile's default: bitrate becomes 0, sample rate 48000, locked
// off. Columns are applied in header order, which matters for the description and for the two
// jitter columns.
void ApplyColumn(StationProfile* s, int column, const std::string& v) {
    const bool empty = v.empty();
    switch (column) {
    case ColProfile: Text(s->name, sizeof s->name, v); break;
    case ColServer: Text(s->server, sizeof s->server, v); break;
    case ColUser: Text(s->user, sizeof s->user, v); break;
    case ColPassword: Text(s->password, sizeof s->password, v); break;
    case ColMount: Text(s->mount, sizeof s->mount, v); break;
    case ColDescription:
        // An empty description takes the name, so the profile column has to come first in the
        // header. The copy reads sizeof description bytes from name, so name must be at least that
        // large.
        if (empty) std::memcpy(s->description, s->name, sizeof s->description);
        else Text(s->description, sizeof s->description, v);
        break;
    case ColProtocol: {
        std::string lower = v;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        s->protocol = NameToProtocol(lower.c_str());
        break;
    }
    case ColEncoder: s->codec = static_cast<int8_t>(CodecFromName(v)); break;
    case ColMode: {
        if (Same(v, "mono")) s->channels = 1;
        else if (Same(v, "stereo")) s->channels = 2;
        else {
            // Other channel counts are given as a number from 1 to 16: "6" gives 6, while "0",
            // "17" or an unknown word gives 1.
            const long n = Number(v);
            s->channels = static_cast<int8_t>(n > 0 && n <= 16 ? n : 1);
        }
        break;
    }
    case ColBitrate: s->bitrate = Scaled(Number(v)); break;
    // Any text but "no", the empty one included, turns this on, and ImportStationsCsv then puts
    // the defaults back into the password, jitter and compatibility fields.
    case ColGlobalRtpUdp: s->globalRtpUdp = Same(v, "no") ? 0 : 1; break;
    case ColSendPassword: s->sendPassword = Same(v, "yes"); break;
    case ColFilterOnPassword: s->filterOnPassword = Same(v, "yes"); break;
    // Overwrites the whole of jitter, including the upper 16 bits that the dynamic jitter column
    // fills, so that column has to come after this one.
    case ColExtraJitter: s->jitter = empty ? 100 : static_cast<int32_t>(Number(v)); break;
    case ColCompMode:
        s->compatMode = Same(v, "mayah") ? 1 : Same(v, "prodys") ? 2 : Same(v, "comrex") ? 3 : 0;
        break;
    // Empty and unknown names give 3, which the exporter writes as "AAC-HE"; that text is itself
    // read back through this fallback.
    case ColCompCodec:
        // "AAC-LC" is what the exporter writes for 2.
        s->compatCodec = Same(v, "mp2") ? 0 : (Same(v, "aac") || Same(v, "aac-lc")) ? 2 : 3;
        break;
    case ColCompBitrate: s->compatBitrate = empty ? 64000 : Scaled(Number(v)); break;
    case ColQos:
        // The named classes are tried first, then a hexadecimal number, which needs its prefix:
        // "0x2e" gives 46, the same as "EF", but a bare "46" gives 0. The cast keeps the low 8
        // bits.
        if (Same(v, "Audio/Video")) s->qos = 64;
        else if (Same(v, "Voice")) s->qos = 128;
        else if (Same(v, "EF")) s->qos = 46;
        else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
            s->qos = static_cast<uint8_t>(std::strtoul(v.c_str() + 2, nullptr, 16));
        else s->qos = 0;
        break;
    // The heading is recognised and counts as known, but its value is not stored.
    case ColFlow: break;
    case ColSampleRate: s->sampleRate = empty ? 48000 : static_cast<int32_t>(Number(v)); break;
    case ColStreamTitle: Text(s->streamTitle, sizeof s->streamTitle, empty ? "Zenu Live" : v); break;
    case ColReqCodec: s->reqCodec = static_cast<int8_t>(CodecFromName(v)); break;
    case ColReqBitrate: s->reqBitrate = empty ? 64000 : Scaled(Number(v)); break;
    case ColReqChannels: s->reqChannels = Same(v, "stereo") ? 2 : 1; break;
    case ColReqSampleRate: s->reqSampleRate = empty ? 48000 : static_cast<int32_t>(Number(v)); break;
    case ColStunServer: Text(s->stunServer, sizeof s->stunServer, v); break;
    case ColAnswerMode: s->answerMode = Same(v, "symmetric") ? 255 : 0; break;
    case ColFrames: {
        const long n = empty ? 0 : Number(v);
        // Held to the range 0 to 4: 7 becomes 4 and -1 becomes 0.
        s->frames = static_cast<uint8_t>(n > 4 ? 4 : n < 0 ? 0 : n);
        break;
    }
    case ColFolder: Text(s->folder, sizeof s->folder, v); break;
    case ColLocked: s->locked = Same(v, "yes"); break;
    case ColDynamicJitter:
        // jitter packs two values: the extra jitter in the low 16 bits, the dynamic one in the
        // high 16. With 100 already there, "200" gives 200 * 65536 + 100 = 13107300. An empty
        // field clears the upper half.
        s->jitter &= 0xFFFF;
        if (!empty) s->jitter |= static_cast<int32_t>(static_cast<uint32_t>(Number(v)) << 16);
        break;
    case ColVideoResolution: {
        if (empty) break;
        int w = 0, h = 0;
        // "1280x720" sets both sides and "1280" just the width; a text that does not start with a
        // number leaves both at their defaults.
        const int n = std::sscanf(v.c_str(), "%dx%d", &w, &h);
        if (n >= 1) s->videoWidth = static_cast<int16_t>(w);
        if (n >= 2) s->videoHeight = static_cast<int16_t>(h);
        break;
    }
    case ColVideoBitrate: {
        const long n = Number(v);
        // Maps the number to one of five steps: 500 gives 512, 768 gives 1000, 1500 gives 2000 and
        // 3000 gives 4000. The five results map to themselves, so a value survives repeated export
        // and import.
        s->videoBitrate = (empty || n < 384) ? 256 : n < 768 ? 512 : n < 1500 ? 1000 : n < 3000 ? 2000 : 4000;
        break;
    }
    case ColPtime: s->ptime = static_cast<int32_t>(Number(v)); break;
    case ColSecureSeed: Text(s->secureSeed, sizeof s->secureSeed, v); break;
    case ColVideoKeyInterval: s->videoKeyInterval = static_cast<int32_t>(Number(v)); break;
    case ColVideoFramerate: s->videoFramerate = static_cast<int32_t>(Number(v)); break;
    case ColPushToTalk: s->pushToTalk = Same(v, "yes"); break;
    case ColAutoRecord: s->autoRecord = Same(v, "yes"); break;
    case ColOpusCbr: s->opusCbr = Same(v, "yes"); break;
    case ColStreamCloning: s->streamCloning = Same(v, "yes"); break;
    case ColClearMode: s->clearMode = Same(v, "yes"); break;
    case ColRedial: s->redial = Same(v, "yes"); break;
    case ColStreamIcon: Text(s->streamIcon, sizeof s->streamIcon, v); break;
    case ColRecName: Text(s->recName, sizeof s->recName, v); break;
    case ColHidden: s->hidden = Same(v, "yes"); break;
    case ColStartTime: Text(s->startTime, sizeof s->startTime, v); break;
    case ColDuration: Text(s->duration, sizeof s->duration, v); break;
    case ColHostcode: Text(s->hostcode, sizeof s->hostcode, v); break;
    default: break;
    }
}

// CSV quoting for a text that would not read back otherwise.
// A line break inside a value would end the row on reading: it becomes a blank.
void AppendQuoted(std::string* out, const char* text) {
    *out += '"';
    for (const char* p = text; *p; ++p) {
        if (*p == '"') *out += '"';
        *out += (*p == '\r' || *p == '\n') ? ' ' : *p;
    }
    *out += '"';
}

// Quotes just the texts that SplitFields or NextLine would otherwise break up: a,b is written in
// quotes, a plain host name is not.
void AppendPlain(std::string* out, const char* text) {
    if (std::strpbrk(text, ",\"\r\n")) AppendQuoted(out, text);
    else *out += text;
}

// Turns a missing codec entry into an empty text, because appending a null pointer to a
// std::string is undefined.
const char* CodecName(int codec) {
    const CodecInfo* info = LivelibGetCodecInfo(codec);
    return info ? info->name : "";
}

// Zero becomes an empty field, for which the reader has its own value: ptime comes back as 0, but
// a sampleRate of 0 comes back as 48000 and a compatBitrate of 0 as 64000.
void AppendNumberOrEmpty(std::string* out, long n) {
    if (n != 0) *out += std::to_string(n);
}

const char* YesNo(int v) { return v ? "yes" : "no"; }

// The counterpart of ApplyColumn: whatever is written here has to be a text that switch
// understands. It appends the bare value, the caller adds the comma, and a column without a case
// yields an empty field.
void AppendValue(std::string* out, const StationProfile* s, int column) {
    char buf[64];
    switch (column) {
    case ColProfile: AppendQuoted(out, s->name); break;
    case ColServer: AppendPlain(out, s->server); break;
    case ColUser: AppendPlain(out, s->user); break;
    case ColPassword: AppendPlain(out, s->password); break;
    case ColMount: AppendPlain(out, s->mount); break;
    case ColDescription: AppendQuoted(out, s->description); break;
    case ColProtocol: {
        // A protocol value without a name is written as "rtp", so it does not read back as the
        // same value.
        const char* name = ProtocolName(s->protocol);
        *out += name ? name : "rtp";
        break;
    }
    case ColEncoder: {
        // A codec the reader did not know was stored as none (255): write nothing,
        // which reads back as none again.
        const unsigned codec = static_cast<uint8_t>(s->codec);
        if (codec <= 33) *out += CodecName(static_cast<int>(codec));
        break;
    }
    case ColMode:
        // Counts other than 1 and 2 are written as a number, which the reader's numeric branch
        // takes back.
        if (s->channels == 1) *out += "mono";
        else if (s->channels == 2) *out += "stereo";
        else *out += std::to_string(s->channels);
        break;
    case ColBitrate: *out += std::to_string(s->bitrate); break;
    case ColGlobalRtpUdp: *out += YesNo(s->globalRtpUdp); break;
    case ColSendPassword: *out += YesNo(s->sendPassword); break;
    case ColFilterOnPassword: *out += YesNo(s->filterOnPassword); break;
    // The low half of jitter: 13107300 is written as 100 here and as 200 in the dynamic jitter
    // column.
    case ColExtraJitter: *out += std::to_string(static_cast<uint32_t>(s->jitter) & 0xFFFF); break;
    case ColCompMode: {
        static const char* const names[] = {"", "Mayah", "Prodys", "Comrex"};
        // The check keeps the index inside names. Other values leave the field empty, which reads
        // back as 0.
        if (s->compatMode >= 1 && s->compatMode <= 3) *out += names[s->compatMode];
        break;
    }
    case ColCompCodec:
        // 25 shares its text with 2 and so comes back as 2. Values not listed write nothing, and
        // the reader turns that into 3.
        if (s->compatCodec == 0) *out += "MP2";
        else if (s->compatCodec == 2 || s->compatCodec == 25) *out += "AAC-LC";
        else if (s->compatCodec == 3) *out += "AAC-HE";
        break;
    case ColCompBitrate: AppendNumberOrEmpty(out, s->compatBitrate); break;
    case ColQos:
        if (s->qos == 64) *out += "Audio/Video";
        else if (s->qos == 128) *out += "Voice";
        else if (s->qos == 46) *out += "EF";
        else if (s->qos != 0) {
            // With its prefix, so that the reader takes it as hexadecimal again.
            std::snprintf(buf, sizeof buf, "0x%x", s->qos);
            *out += buf;
        }
        break;
    // Leaves the field empty; its comma still keeps the later values under their headings.
    case ColFlow: break;
    case ColSampleRate: AppendNumberOrEmpty(out, s->sampleRate); break;
    case ColStreamTitle: AppendQuoted(out, s->streamTitle); break;
    case ColReqCodec: {
        const unsigned codec = static_cast<uint8_t>(s->reqCodec);
        if (codec <= 33) *out += CodecName(static_cast<int>(codec));
        break;
    }
    case ColReqBitrate: AppendNumberOrEmpty(out, s->reqBitrate); break;
    case ColReqChannels: *out += s->reqChannels == 2 ? "stereo" : "mono"; break;
    case ColReqSampleRate: AppendNumberOrEmpty(out, s->reqSampleRate); break;
    case ColStunServer: AppendPlain(out, s->stunServer); break;
    // The reader has no case for "force format"; it yields 0 because it is not "symmetric".
    case ColAnswerMode: *out += s->answerMode == 255 ? "symmetric" : "force format"; break;
    case ColFrames:
        if (s->frames >= 1 && s->frames <= 9) *out += std::to_string(s->frames);
        break;
    case ColFolder: AppendQuoted(out, s->folder); break;
    case ColLocked: *out += YesNo(s->locked); break;
    // The unsigned cast makes this a logical shift, so an upper half of 0x8000 or more is not
    // written as a negative number.
    case ColDynamicJitter: *out += std::to_string(static_cast<uint32_t>(s->jitter) >> 16); break;
    case ColVideoResolution:
        if (s->videoWidth != 0 || s->videoHeight != 0) {
            std::snprintf(buf, sizeof buf, "%dx%d", s->videoWidth, s->videoHeight);
            *out += buf;
        }
        break;
    case ColVideoBitrate: AppendNumberOrEmpty(out, s->videoBitrate); break;
    case ColPtime: AppendNumberOrEmpty(out, s->ptime); break;
    case ColSecureSeed: AppendQuoted(out, s->secureSeed); break;
    case ColVideoKeyInterval: AppendNumberOrEmpty(out, s->videoKeyInterval); break;
    case ColVideoFramerate: AppendNumberOrEmpty(out, s->videoFramerate); break;
    case ColPushToTalk: *out += YesNo(s->pushToTalk); break;
    case ColAutoRecord: *out += YesNo(s->autoRecord); break;
    case ColOpusCbr: *out += YesNo(s->opusCbr); break;
    case ColStreamCloning: *out += YesNo(s->streamCloning); break;
    case ColClearMode: *out += YesNo(s->clearMode); break;
    case ColRedial: *out += YesNo(s->redial); break;
    case ColStreamIcon: AppendPlain(out, s->streamIcon); break;
    case ColHidden: *out += YesNo(s->hidden); break;
    default: break;
    }
}

}   // namespace

// Reads the header line, then one station per row. The result is gPointers in each case and not
// null; *count stays 0 when the input is empty or the header is refused. lockedDefault applies
// when the header has no locked column or a row is too short to reach it.
StationProfile** ImportStationsCsv(const char* bytes, int length, int* count, int lockedDefault) {
    ClearPointers();
    *count = 0;
    if (!bytes || length <= 0) return gPointers;
    // Our own copy, so the caller's text stays as it is.
    std::string text(bytes, static_cast<size_t>(length));
    // Cuts the text at its first zero byte, so a length that includes a terminator adds nothing to
    // the last row.
    text.resize(strnlen(text.c_str(), text.size()));
    const int n = static_cast<int>(text.size());

    int pos = 0, start = 0, lineLength = 0;
    if (!NextLine(text.data(), n, &pos, &start, &lineLength) || lineLength == 0) return gPointers;

    std::vector<std::string> fields;
    SplitFields(text.data() + start, lineLength, &fields);
    int columns[kMaxHeaderFields];
    int headerCount = 0, known = 0;
    for (size_t i = 0; i < fields.size() && i < kMaxHeaderFields; ++i) {
        // An unknown heading keeps its place as -1, so that later fields still meet their own
        // columns: "Profile,Colour,User" maps to 0, -1, 2.
        columns[i] = -1;
        for (int k = 0; k < kColumnCount; ++k)
            if (Same(fields[i], kKeywords[k])) {
                columns[i] = k;
                ++known;
                break;
            }
        ++headerCount;
    }
    // With fewer than four recognised headings the text is not taken for a station list, and no
    // row is read.
    if (known < 4) return gPointers;

    int stations = 0;
    while (stations < kStationStoreSize && NextLine(text.data(), n, &pos, &start, &lineLength)) {
        // An empty line ends the list; rows after it are not read.
        if (lineLength == 0) break;
        const std::string line(text.data() + start, static_cast<size_t>(lineLength));
        LivelibLog(kLogDetail, "%s", line.c_str());
        StationProfile* s = &gStore[stations];
        StationProfileInitDefaults(s);
        s->locked = lockedDefault;
        // Taken after locked is set and before the row's columns are applied, as the source for
        // the fields put back below.
        const StationProfile defaults = *s;
        SplitFields(line.data(), lineLength, &fields);
        // Fields beyond the header are ignored, and a row shorter than the header leaves the
        // defaults in the columns it does not reach.
        for (size_t i = 0; i < fields.size() && static_cast<int>(i) < headerCount; ++i)
            if (columns[i] >= 0) ApplyColumn(s, columns[i], fields[i]);
        // Overrides whatever the encoder column said, so it has to follow the column loop.
        if (s->protocol == ProtoMulticastReceive) s->codec = CodecNoEncoding;
        // Waits until the whole row is applied, because the global RTP/UDP column may stand
        // anywhere in the header; done earlier, a later column would overwrite the values put back
        // here.
        if (s->globalRtpUdp) {
            s->sendPassword = defaults.sendPassword;
            s->filterOnPassword = defaults.filterOnPassword;
            s->jitter = defaults.jitter;
            s->compatMode = defaults.compatMode;
            s->compatCodec = defaults.compatCodec;
            s->compatBitrate = defaults.compatBitrate;
            s->reserved = defaults.reserved;
        }
        gPointers[stations] = s;
        ++stations;
    }
    *count = stations;
    return gPointers;
}

// Appends to *out without clearing it. The header and the rows run over the same columns array,
// which keeps values under their headings; null entries in stations are skipped. Rows end in LF
// CR, which NextLine takes as one line end.
void ExportStationsCsv(int columnSet, StationProfile* const* stations, int count, std::string* out) {
    int columns[kColumnCount];
    int n = 0;
    for (int k = 0; k < kExportColumns; ++k) columns[n++] = k;
    if (columnSet == kStationColumnSetWithIcons) {
        columns[n++] = ColStreamIcon;
        columns[n++] = ColHidden;
    }
    for (int k = 0; k < n; ++k) {
        *out += kKeywords[columns[k]];
        *out += ',';
    }
    *out += "\n\r";
    for (int i = 0; i < count; ++i) {
        const StationProfile* s = stations[i];
        if (!s) continue;
        std::string row;
        for (int k = 0; k < n; ++k) {
            AppendValue(&row, s, columns[k]);
            row += ',';
        }
        LivelibLog(kLogDetail, "add station:%s", row.c_str());
        *out += row;
        *out += "\n\r";
    }
}

// ---- profiles XML ------------------------------------------------------------

namespace {

using std::string_view;
constexpr size_t npos = string_view::npos;

// The text after key, or npos.
size_t After(string_view text, string_view key, size_t from) {
    // from may be the npos of an earlier failed search: it exceeds any size, so the failure
    // carries through a chain of lookups without a test in between.
    if (from > text.size()) return npos;
    const size_t at = text.find(key, from);
    return at == npos ? npos : at + key.size();
}

// The digits are copied into a string because a view has no terminating zero at which strtol would
// stop. npos, or a position at the end, gives 0, so a result of After can be passed in unchecked.
long NumberAt(string_view text, size_t at) {
    if (at == npos || at >= text.size()) return 0;
    std::string digits;
    while (at < text.size() && (text[at] == ' ')) ++at;
    while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '-') &&
           digits.size() < 18)
        digits += text[at++];
    return std::strtol(digits.c_str(), nullptr, 10);
}

// Ends before the LF and leaves a CR in place, which callers deal with. at must not exceed
// text.size(), or substr throws.
string_view LineAt(string_view text, size_t at) {
    const size_t end = text.find('\n', at);
    return text.substr(at, end == npos ? npos : end - at);
}

// A name after a key: quoted up to the next quote, otherwise up to stop.
std::string NameAfter(string_view text, size_t at, char stop, size_t* end) {
    // *end receives the index of the closing character, or the text's size when there is none, so
    // the caller can search on from there. Like LineAt, this needs at to lie within the text or at
    // its end.
    size_t close;
    if (at < text.size() && text[at] == '"') {
        ++at;
        close = text.find('"', at);
    } else {
        close = text.find(stop, at);
    }
    if (close == npos) close = text.size();
    *end = close;
    return std::string(text.substr(at, close - at));
}

// The source needs no terminator. capacity must be at least 1, since capacity - 1 would wrap
// otherwise; a field of 8 bytes keeps at most 7 of the text.
void CopyCut(char* field, size_t capacity, string_view v) {
    const size_t n = v.size() < capacity - 1 ? v.size() : capacity - 1;
    std::memcpy(field, v.data(), n);
    field[n] = '\0';
}

}   // namespace

// Reads the first rtpmap entry with its fmtp parameters, then ptime and the attribute lines. False
// means the payload was not recognised: the codec fields then keep what the caller put there, but
// ptime and sdpAttributes are written all the same.
bool ParseProfileSdp(const char* sdpText, int length, ProfileEntry* e) {
    const string_view sdp(sdpText, static_cast<size_t>(length));
    bool recognised = false;
    const size_t rtpmap = After(sdp, "rtpmap:", 0);
    if (rtpmap != npos) {
        const long pt = NumberAt(sdp, rtpmap);
        size_t at = rtpmap;
        while (at < sdp.size() && (std::isdigit(static_cast<unsigned char>(sdp[at])) || sdp[at] == ' ')) ++at;
        // From "rtpmap:96 opus/48000/2" this leaves pt 96 and encoding "opus/48000/2", without a
        // trailing CR.
        string_view encoding = LineAt(sdp, at);
        const size_t space = encoding.find_first_of(" \r\t");
        if (space != npos) encoding = encoding.substr(0, space);
        string_view params;
        // Parameters are looked up by payload number from the rtpmap entry onwards. Without them
        // params stays empty and the two helpers below report false and 0.
        const std::string fmtpKey = "fmtp:" + std::to_string(pt);
        const size_t fmtp = sdp.find(fmtpKey, rtpmap);
        if (fmtp != npos) params = LineAt(sdp, fmtp + fmtpKey.size());
        auto has = [&](string_view key) { return params.find(key) != npos; };
        auto numberAfter = [&](string_view key) {
            const size_t p = params.find(key);
            return p == npos ? 0L : NumberAt(params, p + key.size());
        };
        // The low numbers are static RTP payload types, whose format follows from the number
        // alone. From 96 up the number is assigned per session, so the name in the rtpmap decides.
        switch (pt) {
        case 8:
            e->codec = CodecG711A;
            e->sampleRate = 8000;
            e->bitrate = 64000;
            e->channels = 1;
            recognised = true;
            break;
        case 9:
            e->codec = CodecG722;
            e->sampleRate = 48000;
            e->bitrate = 64000;
            e->channels = 1;
            recognised = true;
            break;
        case 10:
            // 44100 samples of 16 bits on 2 channels make 1411200 bits per second; payload 11 is
            // the same with one channel, 705600.
            e->codec = CodecL16;
            e->sampleRate = 44100;
            e->bitrate = 1411200;
            e->channels = 2;
            recognised = true;
            break;
        case 11:
            e->codec = CodecL16;
            e->sampleRate = 44100;
            e->bitrate = 705600;
            e->channels = 1;
            recognised = true;
            break;
        // Rate, bitrate and channel count here are starting values that the fmtp parameters may
        // replace.
        case 14:
            e->codec = CodecMp2;
            e->sampleRate = 48000;
            e->bitrate = 64000;
            e->channels = 1;
            if (has("mode=stereo")) e->channels = 2;
            if (has("bitrate=")) {
                // "bitrate=" on its own, not the tail of another parameter.
                size_t p = 0;
                while ((p = params.find("bitrate=", p)) != npos) {
                    if (p == 0 || params[p - 1] == ';' || params[p - 1] == ' ') {
                        e->bitrate = static_cast<int32_t>(NumberAt(params, p + 8));
                        break;
                    }
                    // Steps over the 8 characters of "bitrate=" so that the search moves on and
                    // ends.
                    p += 8;
                }
            }
            if (has("samplerate=")) e->sampleRate = static_cast<int32_t>(numberAfter("samplerate="));
            recognised = true;
            break;
        default:
            if (pt >= 96) {
                // With the slashes turned into blanks, sscanf can split the name from the numbers:
                // "L24/48000/2" gives L24, 48000 and 2, and got tells how many parts were present.
                std::string words(encoding);
                for (char& c : words)
                    if (c == '/') c = ' ';
                char name[64] = {};
                int rate = 0, channels = 0;
                const int got = std::sscanf(words.c_str(), "%63s %d %d", name, &rate, &channels);
                if (got >= 1 && strcasecmp(name, "opus") == 0) {
                    e->codec = CodecOpusAudio;
                    // The channel count in an Opus rtpmap is fixed at 2 by its RTP format and says
                    // nothing about the content, so stereo is taken from the parameters.
                    e->channels = has("sprop-stereo=1") ? 2 : 1;
                    e->bitrate = has("maxaveragebitrate=")
                                     ? static_cast<int32_t>(numberAfter("maxaveragebitrate="))
                                     : 0;
                    e->sampleRate = rate;
                    e->opusCbr = has("cbr=1") ? 1 : 0;
                    recognised = true;
                } else if (got >= 1 && strcasecmp(name, "L24") == 0) {
                    // The channel part is optional and means one channel when left out. With
                    // "L24/48000/2" the bitrate becomes 48000 * 2 * 24 = 2304000.
                    if (got < 3) channels = 1;
                    e->codec = CodecL24;
                    e->sampleRate = rate;
                    e->channels = channels;
                    e->bitrate = rate * channels * 24;
                    recognised = true;
                }
            }
            break;
        }
    }
    const size_t ptime = After(sdp, "a=ptime:", 0);
    e->ptime = ptime == npos ? 0 : static_cast<int32_t>(NumberAt(sdp, ptime));

    e->sdpAttributes[0] = '\0';
    size_t used = 0;
    size_t line = sdp.find("a=ebuacip");
    // Lines with "a=ebuacip" are collected first. When no more follow, ebu drops to false and the
    // search goes on for "a=proaudio" from that point in the text.
    bool ebu = line != npos;
    if (!ebu) line = sdp.find("a=proaudio");
    while (line != npos) {
        string_view text = LineAt(sdp, line);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        // Room is needed for the line, its LF and the closing zero. A line that does not fit is
        // left out whole, and a shorter one after it may still be added.
        if (text.size() <= 255 && used + text.size() + 1 < sizeof e->sdpAttributes) {
            std::memcpy(e->sdpAttributes + used, text.data(), text.size());
            used += text.size();
            e->sdpAttributes[used++] = '\n';
            e->sdpAttributes[used] = '\0';
        }
        const size_t from = line + 1;
        size_t next = ebu ? sdp.find("a=ebuacip", from) : npos;
        if (next == npos) {
            ebu = false;
            next = sdp.find("a=proaudio", from);
        }
        line = next;
    }
    LivelibLog(kLogInfo, "sdpatt:%s", e->sdpAttributes);
    return recognised;
}

// Works in two passes: the profiles with their SDP go into entries first, then each user agent is
// matched by name against them and becomes a station. An agent without a usable reference yields
// none.
StationProfile** ImportProfilesXml(const char* bytes, int length, int* count, int lockedDefault) {
    ClearPointers();
    *count = 0;
    if (!bytes || length <= 0) return gPointers;
    std::string copy(bytes, static_cast<size_t>(length));
    copy.resize(strnlen(copy.c_str(), copy.size()));
    const string_view text(copy);

    const size_t profilesAt = text.find("<profiles");
    if (profilesAt == npos) return gPointers;

    constexpr string_view kProfileKey = "<profile name=";
    int occurrences = 0;
    for (size_t p = text.find(kProfileKey, profilesAt); p != npos; p = text.find(kProfileKey, p + 1))
        ++occurrences;
    LivelibLog(kLogInfo, "Profile nrs:%d", occurrences);

    std::vector<ProfileEntry> entries;
    for (size_t p = text.find(kProfileKey, profilesAt); p != npos;) {
        const size_t next = text.find(kProfileKey, p + 1);
        // The view starts at 0 and is cut at the next profile, so positions in scope and text are
        // the same while searches cannot run into the following profile.
        const string_view scope = text.substr(0, next == npos ? text.size() : next);
        size_t nameEnd = 0;
        std::unique_ptr<ProfileEntry> entry(new ProfileEntry{});
        const std::string name = NameAfter(scope, p + kProfileKey.size(), '>', &nameEnd);
        CopyCut(entry->name, sizeof entry->name, name);
        LivelibLog(kLogInfo, "QN profile name:%s", entry->name);
        const size_t sdpStart = After(scope, "<sdp>", nameEnd);
        // A profile without an SDP is not kept, so references to it find nothing.
        if (sdpStart != npos) {
            size_t sdpEnd = scope.find("</sdp>", sdpStart);
            if (sdpEnd == npos) sdpEnd = scope.size();
            LivelibLog(kLogInfo, "SDP size:%d", static_cast<int>(sdpEnd - sdpStart));
            ParseProfileSdp(scope.data() + sdpStart, static_cast<int>(sdpEnd - sdpStart), entry.get());
            entries.push_back(*entry);
        }
        p = next;
    }

    int stations = 0;
    // Without this section the entries are dropped, no reference can match and the list stays
    // empty.
    if (text.find("<user-agents") == npos) entries.clear();
    constexpr string_view kAgentKey = "<user-agent sip-id=";
    for (size_t a = text.find(kAgentKey); a != npos && stations < kStationStoreSize;) {
        const size_t nextAgent = text.find(kAgentKey, a + 1);
        size_t at = a + kAgentKey.size();
        if (at < text.size() && text[at] == '"') ++at;
        // The agent's tag: "name &lt;server&gt;" up to the tag's end.
        size_t tagEnd = text.find('>', at);
        if (tagEnd == npos) tagEnd = text.size();
        const string_view tag = text.substr(0, tagEnd);
        // The angle brackets around the server are escaped in the attribute, so the first real '>'
        // ended the tag. An id of studio&lt;host&gt; gives the name studio and the server host; 4
        // is the length of each escape. Agents without both escapes are skipped.
        const size_t lt = tag.find("&lt;", at);
        const size_t gt = lt == npos ? npos : tag.find("&gt;", lt + 4);
        if (lt == npos || gt == npos) {
            a = nextAgent;
            continue;
        }
        const string_view agentName = text.substr(at, lt - at);
        const string_view agentServer = text.substr(lt + 4, gt - lt - 4);
        LivelibLog(kLogInfo, "QN name:%s", std::string(agentName).c_str());
        LivelibLog(kLogInfo, "QN server:%s", std::string(agentServer).c_str());
        string_view connectedTo;
        bool hasConnected = false;
        // Searched in the tag alone, so an agent without this attribute does not pick up that of a
        // later one.
        const size_t connected = After(tag, "connected-to=\"", gt);
        if (connected != npos) {
            const size_t close = tag.find('"', connected);
            connectedTo = tag.substr(connected, (close == npos ? tag.size() : close) - connected);
            hasConnected = true;
        }
        size_t recEnd = text.find("</profile-rec>", gt);
        if (recEnd == npos) recEnd = text.size();
        const string_view rec = text.substr(0, recEnd);
        constexpr string_view kRefKey = "profile-ref name=\"";
        for (size_t r = rec.find(kRefKey, gt); r != npos; r = rec.find(kRefKey, r + 1)) {
            const size_t start = r + kRefKey.size();
            const size_t close = rec.find('"', start);
            if (close == npos) break;
            const string_view refName = rec.substr(start, close - start);
            const ProfileEntry* found = nullptr;
            for (const ProfileEntry& e : entries)
                if (refName == e.name) {
                    found = &e;
                    break;
                }
            // An unknown name is no failure; the agent's next reference is tried.
            if (!found) continue;
            StationProfile* s = &gStore[stations];
            // Starts from zero and not from StationProfileInitDefaults, so a field not set below
            // is 0 or empty.
            std::memset(s, 0, sizeof *s);
            CopyCut(s->name, sizeof s->name, agentName);
            CopyCut(s->server, sizeof s->server, agentServer);
            s->jitter = 100;
            s->reqCodec = static_cast<int8_t>(255);
            s->locked = lockedDefault;
            s->sampleRate = 48000;
            s->codec = 0;
            s->bitrate = 64000;
            s->protocol = ProtoNacip;
            if (hasConnected) CopyCut(s->mount, sizeof s->mount, connectedTo);
            // An unbounded copy: user must be large enough for kDefaultUserText and its zero.
            std::strcpy(s->user, kDefaultUserText);
            CopyCut(s->sdpAttributes, sizeof s->sdpAttributes, found->sdpAttributes);
            s->codec = static_cast<int8_t>(found->codec);
            s->bitrate = found->bitrate;
            s->sampleRate = found->sampleRate;
            s->channels = static_cast<int8_t>(found->channels);
            s->ptime = found->ptime;
            s->opusCbr = found->opusCbr;
            LivelibLog(kLogInfo, "Found profile,enc:%d,b:%d,s:%d,c:%d,cbr:%d", s->codec, s->bitrate,
                       s->sampleRate, s->channels, s->opusCbr);
            gPointers[stations++] = s;
            // The first reference that matches makes the station, so an agent gives at most one.
            break;
        }
        a = nextAgent;
    }
    *count = stations;
    return gPointers;
}

// ---- filter XML --------------------------------------------------------------

namespace {

// gFilters holds the records handed out; the two vectors after it own the texts and pointer arrays
// those records refer to. All three are cleared together at the start of ParseFilterXml, which
// ends the life of the previous result.
std::vector<DiscoveryFilter> gFilters;
std::vector<std::unique_ptr<char[]>> gFilterTexts;
std::vector<std::unique_ptr<char*[]>> gOptionArrays;

// The characters sit in their own heap block, so the returned pointer stays valid when
// gFilterTexts grows and moves its elements.
char* KeepText(const std::string& v) {
    std::unique_ptr<char[]> t(new char[v.size() + 1]);
    std::memcpy(t.get(), v.c_str(), v.size() + 1);
    gFilterTexts.push_back(std::move(t));
    return gFilterTexts.back().get();
}

}   // namespace

// Returns the number of filters and, through *filters, an array that stays valid until the next
// call. Names and options are copies, so the result does not depend on text afterwards. Without a
// filter the result is 0 and *filters is null, with no end marker.
int ParseFilterXml(char* text, int length, DiscoveryFilter** filters) {
    gFilters.clear();
    gFilterTexts.clear();
    gOptionArrays.clear();
    *filters = nullptr;
    if (!text || length <= 0) return 0;
    // Writes into the caller's buffer: the last byte becomes zero, so length has to include a byte
    // that may be lost, such as the terminator.
    text[length - 1] = '\0';
    const string_view all(text, strnlen(text, static_cast<size_t>(length)));
    constexpr string_view kFilterKey = "<filter name=";
    constexpr string_view kOptionKey = "<option name=";
    if (all.find(kFilterKey) == npos) return 0;

    for (size_t f = all.find(kFilterKey); f != npos;) {
        const size_t next = all.find(kFilterKey, f + 1);
        const string_view scope = all.substr(0, next == npos ? all.size() : next);
        size_t nameEnd = 0;
        DiscoveryFilter filter{};
        const std::string name = NameAfter(scope, f + kFilterKey.size(), '>', &nameEnd);
        CopyCut(filter.name, sizeof filter.name, name);
        LivelibLog(kLogInfo, "filter:%s", filter.name);
        std::vector<char*> options;
        // Options are looked for after the filter's own tag and, through scope, before the next
        // filter. An unclosed tag leaves the filter with no options.
        const size_t tagEnd = scope.find('>', nameEnd);
        for (size_t o = tagEnd == npos ? npos : scope.find(kOptionKey, tagEnd); o != npos;
             o = scope.find(kOptionKey, o + 1)) {
            size_t at = o + kOptionKey.size();
            size_t close;
            if (at < scope.size() && scope[at] == '"') {
                ++at;
                close = scope.find('"', at);
            } else {
                close = scope.find("/>", at);
            }
            if (close == npos) close = scope.size();
            const std::string option(scope.substr(at, close - at));
            LivelibLog(kLogInfo, "option:%s", option.c_str());
            options.push_back(KeepText(option));
        }
        filter.optionCount = static_cast<int32_t>(options.size());
        // One slot more than there are options, for the null that ends the array; a filter without
        // options still gets a valid array.
        std::unique_ptr<char*[]> array(new char*[options.size() + 1]);
        for (size_t i = 0; i < options.size(); ++i) array[i] = options[i];
        array[options.size()] = nullptr;
        filter.options = array.get();
        // Moves the ownership and not the array, so the pointer just stored in filter stays good.
        gOptionArrays.push_back(std::move(array));
        gFilters.push_back(filter);
        f = next;
    }
    const int count = static_cast<int>(gFilters.size());
    // The count is taken before this, so it leaves the marker out. The address goes to the caller
    // after this last push_back, because growing the vector can move the records.
    gFilters.push_back(DiscoveryFilter{});   // the end marker: empty name
    *filters = gFilters.data();
    return count;
}
