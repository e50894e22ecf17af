#pragma once
// One phonebook: a named group of up to 1000 station profiles from one file of the
// phonebook folder, with a last-used text and a presence value per station.
// Plain record owned by the station list. Threads: GUI thread only.

#include <QString>
#include <QStringList>

#include <vector>

#include "config/station_profile.h"

// Presence values of a station besides the engine's PresenceState values.
constexpr int kPresenceNotSubscribed = -2;
constexpr int kPresenceUnknown = -1;

// A codec id the importer did not know (stored as 255, read as int8 -1).
inline bool UnknownCodec(const StationProfile& s) { return static_cast<uint8_t>(s.codec) >= 128; }
// The SIP family of protocols: NACIP, SIP and the other SIP-signalled kinds.
inline bool SipFamily(int protocol) { return protocol == 34 || protocol == 39 || protocol == 44; }

// The text cut before its first ":" unless that ":" is its first character.
QString CutPort(const QString& text);

// A station list file as the station parser reads it: UTF-8 without a byte-order
// mark. Spreadsheet programs mark their "CSV UTF-8" with one and write "Unicode text"
// as UTF-16 after a mark; other text stays as it is.
QByteArray StationListText(const QByteArray& bytes);

class Phonebook {
public:
    static constexpr int kMaxStations = 1000;

    // An empty phonebook; the display name is the given one or the file name, cut at
    // its last "."; the name "known" marks a hidden phonebook.
    Phonebook(const QString& fileName, const QString& source, const QString& displayName = QString());

    // 1 when full (nothing changes), else 0. The stored copy answers symmetric.
    int addStation(const StationProfile& profile);
    void replaceStation(int i, const StationProfile& profile);
    void removeStation(int i);
    void clear();
    int indexOfName(const QString& name) const;
    QString stationName(int i) const;
    bool hasStationNamed(int i, const QString& name) const;
    // Stores state for every SIP-family station whose address is uri; their indexes.
    QList<int> matchPresence(const QString& uri, const QString& ownHost, int state);

    int count() const { return static_cast<int>(stations.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }

    QString source;
    QString fileName;
    QString displayName;
    bool hidden = false;
    bool expanded = false;
    std::vector<StationProfile> stations;
    QStringList lastUsed;
    std::vector<int> presence;
};
