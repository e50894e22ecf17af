/*
 * Keeps a list of stations beside two parallel lists, the last-used texts and the presence values,
 * under one common index. The methods that add, replace, remove or clear stations change the three
 * lists together, so an index valid for one is valid for the others. Two free functions prepare
 * text: one brings a station list to UTF-8, the other shortens a server text before matchPresence
 * compares it.
 */
#include "phonebook.h"

#include <QTextCodec>

#include <cstring>

QByteArray StationListText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return bytes.mid(3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QTextCodec* codec = QTextCodec::codecForName(bytes.startsWith("\xFF\xFE") ? "UTF-16LE" : "UTF-16BE");
        // The two mark bytes are skipped; without a codec the bytes are returned unchanged, mark
        // included.
        if (codec) return codec->toUnicode(bytes.constData() + 2, bytes.size() - 2).toUtf8();
    }
    return bytes;
}

QString CutPort(const QString& text) {
    const int colon = text.indexOf(':');
    return colon > 0 ? text.left(colon) : text;
}

Phonebook::Phonebook(const QString& file, const QString& src, const QString& display)
    : source(src), fileName(file), displayName(display.isEmpty() ? file : display) {
    const int dot = displayName.lastIndexOf('.');
    if (dot >= 0) displayName = displayName.left(dot);
    // Compared after the cut, so a file "known.csv" without a display name is hidden too.
    hidden = displayName == QLatin1String("known");
}

int Phonebook::addStation(const StationProfile& profile) {
    if (count() >= kMaxStations) return 1;
    stations.push_back(profile);
    stations.back().answerMode = 255;
    lastUsed.append(QString());
    presence.push_back(kPresenceNotSubscribed);
    return 0;
}

void Phonebook::replaceStation(int i, const StationProfile& profile) {
    if (!valid(i)) return;
    stations[static_cast<size_t>(i)] = profile;
    lastUsed[i].clear();
    presence[static_cast<size_t>(i)] = kPresenceNotSubscribed;
}

void Phonebook::removeStation(int i) {
    if (!valid(i)) return;
    stations.erase(stations.begin() + i);
    lastUsed.removeAt(i);
    presence.erase(presence.begin() + i);
}

void Phonebook::clear() {
    stations.clear();
    lastUsed.clear();
    presence.clear();
}

int Phonebook::indexOfName(const QString& name) const {
    // Case counts, and of several stations with the same name the first one wins.
    for (int i = 0; i < count(); ++i)
        if (QString::fromUtf8(stations[static_cast<size_t>(i)].name) == name) return i;
    return -1;
}

QString Phonebook::stationName(int i) const {
    return valid(i) ? QString::fromUtf8(stations[static_cast<size_t>(i)].name) : QString();
}

bool Phonebook::hasStationNamed(int i, const QString& name) const {
    return valid(i) && stationName(i) == name;
}

QList<int> Phonebook::matchPresence(const QString& uri, const QString& ownHost, int state) {
    QList<int> matched;
    for (int i = 0; i < count(); ++i) {
        StationProfile& s = stations[static_cast<size_t>(i)];
        if (!SipFamily(s.protocol)) continue;
        // With ownHost "pbx", a server "desk:5060" is cut to "desk" and compared as "desk@pbx".
        QString address = CutPort(QString::fromUtf8(s.server));
        if (!address.contains('@')) address += '@' + ownHost;
        if (address != uri) continue;
        presence[static_cast<size_t>(i)] = state;
        matched.append(i);
    }
    return matched;
}
