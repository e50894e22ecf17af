/*
 * Turns the numbers of the call logic into names, intervals and texts for the user. The functions
 * are independent lookups that keep no changing state: the code table is constant, and the rest is
 * decided by switches and short tests. Numbers without an entry get a defined answer, which is
 * null for names, 0 for intervals and a generic text with the number for errors.
 */
#include "call_states.h"

#include <QCoreApplication>

namespace {

// One row for each code that is sent, sorted by code. A new code needs a row here as well as its
// enum value, or FindUpdateCallCode returns null for it. The third column describes the text sent
// with the code, with alternatives separated by semicolons.
const UpdateCallCodeInfo kCodes[] = {
    {CodeEnded, "Ended", "remote party; empty; \"Mic off\""},
    {CodeIncomingCall, "IncomingCall", "remote party"},
    {CodeServerReady, "ServerReady", "remote party; empty"},
    {CodeLoginRefused, "LoginRefused", "remote party"},
    {CodeGoneLive, "GoneLive", "remote party; empty"},
    {CodeAnswered, "Answered", "remote party"},
    {CodeNoAnswer, "NoAnswer", "remote party of that poll"},
    {CodeRingingOut, "RingingOut", "remote party"},
    {CodeNotOnline, "NotOnline", "remote party"},
    {CodeDeclined, "Declined", "remote party"},
    {CodeBusy, "Busy", "remote party"},
    {CodeFormatRefused, "FormatRefused", "remote party; the first destination text"},
    {CodeUnknownUser, "UnknownUser", "remote party"},
    {CodeCallRefused, "CallRefused", "remote party"},
    {CodeMalformed, "Malformed", "remote party"},
    {CodeServerDown, "ServerDown", "the default SIP server"},
    {CodeAutoAnswer, "AutoAnswer", "remote party"},
    {CodeInputTimeout, "InputTimeout", "empty"},
    {CodeStreamEnded, "StreamEnded", "remote party of that poll"},
    {CodeMicOnRequest, "MicOnRequest", "empty"},
    {CodeMicOffRequest, "MicOffRequest", "empty"},
    {CodeCallPlaced, "CallPlaced", "empty"},
    {CodeUnreachable, "Unreachable", "remote party"},
    {CodeMediaUp, "MediaUp", "empty"},
    {CodeSocketsClosed, "SocketsClosed", "empty"},
    {CodeFormatAdopted, "FormatAdopted", "empty"},
    {CodeIncomingCallSeen, "IncomingCallSeen", "remote party"},
    {CodeRecordBegins, "RecordBegins", "the recording's display name"},
    {CodeRecordEnds, "RecordEnds", "the recording's display name"},
    {CodePlayBegins, "PlayBegins", "the play file's display name"},
    {CodePlayEnds, "PlayEnds", "the play file's display name"},
    {CodeCallClosed, "CallClosed", "remote party"},
    {CodeRegisterCountdown, "RegisterCountdown", "two spaces; \"00:%1\"; empty"},
    {CodeRetryWithoutIPv6, "RetryWithoutIPv6", "the default SIP server"},
    {CodeServerUnknown, "ServerUnknown", "the default SIP server"},
    {CodeRegisterFailed, "RegisterFailed", "the default SIP server; remote party"},
    {CodeRegisterSent, "RegisterSent", "empty"},
    {CodeFormatChanged, "FormatChanged", "empty"},
    {CodeRecordOffRequest, "RecordOffRequest", "empty"},
    {CodeRecordOnRequest, "RecordOnRequest", "empty"},
};

// Free functions have no class context of their own, so the translations are looked up under
// "CLiveLib".
QString Tr(const char* text) { return QCoreApplication::translate("CLiveLib", text); }

}   // namespace

// The count comes from the array itself, so added rows are included. The caller gets a pointer to
// static data and must not free it.
const UpdateCallCodeInfo* UpdateCallCodes(int* count) {
    *count = static_cast<int>(sizeof kCodes / sizeof kCodes[0]);
    return kCodes;
}

// The search compares codes and does not index by them, because the numbers have gaps: 7 is found,
// 8 gives null.
const UpdateCallCodeInfo* FindUpdateCallCode(int code) {
    for (const UpdateCallCodeInfo& info : kCodes)
        if (info.code == code) return &info;
    return nullptr;
}

const char* CallStateName(int state) {
    switch (state) {
    case StateIdle: return "Idle";
    case StateConnecting: return "Connecting";
    case StateRegistering: return "Registering";
    case StateRegistered: return "Registered";
    case StateRinging: return "Ringing";
    case StateCalling: return "Calling";
    case StateConnected: return "Connected";
    case StateStreaming: return "Streaming";
    default: return nullptr;
    }
}

int TimerCommandInterval(int command) {
    switch (command) {
    case RecordTimerStart: return 100;
    case PlayTimerStart: return 50;
    default: return 0;
    }
}

// The same number can mean different things in the two protocol groups, so the group is chosen
// first: -8 is "Codec busy." for a SIP call but "Connect error: -8" for Icecast. The server name
// appears just in the texts for -6, -13 and -14.
QString ConnectErrorTextFor(int protocol, int error, const QString& server) {
    const QString number = QString::number(error);
    if (protocol != ProtoIcecast && protocol != ProtoShoutcast) {
        switch (error) {
        case -8: return Tr("Codec busy.");
        case -7: return Tr("Codec refused.");
        case -6: return Tr("No response from server: ") + server;
        case -5: return Tr("Can not Register to SIP server.\nUsername or password wrong ?");
        case -4: return Tr("No answer.");
        default: return Tr("Connect error: ") + number;
        }
    }
    switch (error) {
    case -19: return Tr("Unsupported settings.");
    case -16: return Tr("Error in metadata.");
    case -15: return Tr("Not enough memory.");
    case -14:
    case -13: return Tr("Can not logon to: ") + server + Tr("\nError nr:") + number;
    case -11: return Tr("Wrong parameter in server settings.");
    default: return Tr("Connect error: ") + number;
    }
}

// Surround codecs are labelled by layout, the others by channel count: 1 gives "M", 2 gives "S"
// and 4 gives "4C".
QString QualityBadge(int codec, int channels, bool receiveSide) {
    if (IsSurround(codec)) {
        if (channels == 8) return QStringLiteral("7.1");
        if (channels == 6) return QStringLiteral("5.1");
        return QString();
    }
    if (channels == 2) return QStringLiteral("S");
    if (channels == 1) return QStringLiteral("M");
    // A receive side with no channels yet gets a blank, which is not empty and so keeps its
    // element; on the send side 0 gives "0C".
    if (receiveSide && channels == 0) return QStringLiteral(" ");
    return QString::asprintf("%dC", channels);
}
