#pragma once
// Protection of stored credentials. A value is protected by the platform's secure
// store; where that gives nothing (portable mode, a failing store) by the engine's
// scrambler keyed with the machine key. Reading also accepts the scrambler form and
// an older form of decimal digit triplets; a value read in either older form while a
// better one is available raises reprotectPending, so that its owner writes it again.
// Protected texts are Base64 or digits only: they never contain a comma.
// Thread ownership: the GUI thread only; reprotectPending is an unguarded flag.

#include <QByteArray>
#include <QString>

// Raised by unprotectBytes; read and cleared by the owners of stored credentials.
extern bool reprotectPending;
// The same flag under the name the station list and the shell use.
inline bool& reprotectNeeded = reprotectPending;

QString protectString(const QString& plain);
// Empty for an empty or unreadable value.
QString unprotectString(const QString& value);
QByteArray protectBytes(const QByteArray& plain, bool base64);
QByteArray unprotectBytes(const QByteArray& value, bool base64);

// 16 bytes, the same on every start of one installation: a hash over the machine's
// identity (/etc/machine-id). Fixed for the process once first read.
QByteArray machineKey();
// The key text of both fallback forms: the standard Base64 of the machine key.
QByteArray machineKeyText();
// For tests: protect and read with another machine key from now on.
void setMachineKey(const QByteArray& key);
