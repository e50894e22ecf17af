/*
 * Turns credentials into the text kept in the settings store and back. Protecting tries the
 * platform's encryptString first and falls back to a scrambler keyed by the machine key. Reading
 * tries decryptString, then the scrambler, then a form of decimal triplets, and takes the first
 * that gives a result. An empty result stands for both empty input and failure, so callers must
 * tell the two apart themselves.
 */
#include "protection.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSysInfo>

#include "kit/platform/xplatform.h"
#include "scrambler_api.h"

// Set once a value was read through a fallback form and should be stored again; nothing here
// clears it.
bool reprotectPending = false;

namespace {

constexpr int kMachineKeyBytes = 16;

QByteArray& keySlot() {
    static QByteArray key;
    return key;
}

QByteArray readMachineIdentity() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray id = file.readAll().trimmed();
            if (!id.isEmpty()) return id;
        }
    }
    // Without a machine id the host name is the most stable identity left.
    return QSysInfo::machineHostName().toUtf8();
}

// One scrambler for the process: made once, so the random generator is seeded once
// and two protections of the same text differ.
Scrambler* scrambler() {
    static Scrambler* s = nullptr;
    static QByteArray keyOfS;
    const QByteArray key = machineKey();
    // A key replaced through setMachineKey is noticed here, and the scrambler is rebuilt for it.
    if (!s || keyOfS != key) {
        LivelibScramblerDestroy(s);
        s = LivelibScramblerCreate(reinterpret_cast<const uint8_t*>(key.constData()), key.size());
        keyOfS = key;
    }
    return s;
}

// Each plain byte is stored as three decimal digits, XORed with the base64 key text from offset n
// % L on. With a 24-character key text and 60 digits, n is 20, so byte 0 uses k[20] and byte 4
// wraps to k[0]. One non-digit rejects the whole value.
QByteArray readTriplets(const QByteArray& value) {
    const int n = value.size() / 3;   // characters beyond 3n are ignored
    if (n == 0) return {};
    const QByteArray k = machineKeyText();
    const int L = k.size();
    const int s = n % L;
    QByteArray out(n, '\0');
    for (int i = 0; i < n; ++i) {
        int number = 0;
        for (int d = 0; d < 3; ++d) {
            const char c = value.at(3 * i + d);
            if (c < '0' || c > '9') return {};
            number = number * 10 + (c - '0');
        }
        out[i] = static_cast<char>(static_cast<uint8_t>(k.at((s + i) % L)) ^ (number & 0xFF));
    }
    return out;
}

}   // namespace

QByteArray machineKey() {
    QByteArray& key = keySlot();
    // An empty slot means not yet derived, so setMachineKey with an empty key brings back the
    // derived one.
    if (key.isEmpty()) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData("ZENU machine key");
        hash.addData(readMachineIdentity());
        key = hash.result().left(kMachineKeyBytes);
    }
    return key;
}

QByteArray machineKeyText() { return machineKey().toBase64(); }

void setMachineKey(const QByteArray& key) { keySlot() = key; }

QByteArray protectBytes(const QByteArray& plain, bool base64) {
    if (plain.isEmpty()) return {};
    const QByteArray stored = xplatformInstance.encryptString(plain);
    if (!stored.isEmpty()) return stored;
    const uint8_t* out =
        LivelibScramble(scrambler(), reinterpret_cast<const uint8_t*>(plain.constData()), plain.size());
    if (!out) return {};
    // The scrambled form is four bytes longer than the plain text: 5 bytes become 9, or 12
    // characters in base64.
    const QByteArray raw(reinterpret_cast<const char*>(out), plain.size() + 4);
    return base64 ? raw.toBase64() : raw;
}

QByteArray unprotectBytes(const QByteArray& value, bool base64) {
    if (value.isEmpty()) return {};
    const QByteArray stored = xplatformInstance.decryptString(value);
    if (!stored.isEmpty()) return stored;

    const QByteArray input = base64 ? QByteArray::fromBase64(value) : value;
    if (input.size() > 4) {
        const uint8_t* plain =
            LivelibUnscramble(scrambler(), reinterpret_cast<const uint8_t*>(input.constData()), input.size());
        if (plain) {
            // Cut at the first NUL: the decoded bytes are followed by one.
            const QByteArray result(reinterpret_cast<const char*>(plain));
            // The trial encryption sets the flag only where the key store works; otherwise storing
            // again would just scramble again.
            if (!result.isEmpty() && !reprotectPending &&
                !xplatformInstance.encryptString("KeyStoreImplemented").isEmpty())
                reprotectPending = true;
            return result;
        }
    }

    // The triplets are read from the value as stored, not from its base64 decoding.
    const QByteArray result = readTriplets(value);
    if (!result.isEmpty()) reprotectPending = true;
    return result;
}

QString protectString(const QString& plain) {
    if (plain.isEmpty()) return {};
    return QString::fromLatin1(protectBytes(plain.toUtf8(), true));
}

QString unprotectString(const QString& value) {
    return QString::fromUtf8(unprotectBytes(value.toLatin1(), true));
}
