#pragma once
// Station access codes: four digits derived from a station's seed for the current UTC
// day, the current ISO week, and for good; or a fixed code set by the seed itself.
// The station operator's tool derives the same codes. Threads: any (pure functions).

#include <QByteArray>
#include <QDate>
#include <QString>

struct StationCodes {
    QString daily;   // empty for a fixed-code station
    QString weekly;   // empty for a fixed-code station
    QString fixed;   // the permanent code, or the code after "pincode_"
};

// CRC-16/CCITT-FALSE: polynomial 0x1021, initial 0xFFFF, MSB first, no reflection, no
// final XOR.
quint16 Crc16CcittFalse(const QByteArray& data);
// The CRC of the digest modulo 9999 as four decimal digits: codes run 0000..9998.
QString StationCodeDigits(const QByteArray& digest);
// `utcDate` is today's date in UTC. Daily: HMAC-SHA256 over "ddMMyyyy"; weekly: over the
// ISO week (two digits) and its week-year ("WWYYYY"); permanent: over the seed itself.
StationCodes ComputeStationCodes(const QString& seed, const QDate& utcDate);
