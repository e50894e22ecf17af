/*
 * Turns a station's seed and a date into access codes: each code is an HMAC-SHA256 keyed with the
 * seed and reduced through a CRC to four digits, unless the seed itself carries a fixed code.
 */
#include "access_codes.h"

#include <QMessageAuthenticationCode>

namespace {

const QString kFixedPrefix = QStringLiteral("pincode_");

}   // namespace

quint16 Crc16CcittFalse(const QByteArray& data) {
    quint16 crc = 0xFFFF;
    for (const char ch : data) {
        crc ^= static_cast<quint16>(static_cast<quint8>(ch) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return crc;
}

QString StationCodeDigits(const QByteArray& digest) {
    // An empty digest leaves the CRC at 0xFFFF, which is 65535, and 65535 % 9999 = 5541; a
    // remainder of 42 is padded to "0042".
    return QStringLiteral("%1").arg(Crc16CcittFalse(digest) % 9999, 4, 10, QLatin1Char('0'));
}

StationCodes ComputeStationCodes(const QString& seed, const QDate& utcDate) {
    StationCodes codes;
    if (seed.startsWith(kFixedPrefix)) {
        codes.fixed = QString(seed).remove(kFixedPrefix);
        return codes;
    }
    const QByteArray key = seed.toLatin1();
    const auto code = [&key](const QByteArray& message) {
        return StationCodeDigits(QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256));
    };
    int weekYear = 0;
    // The week-year can differ from the calendar year: 1 January 2021 lies in week 53 of 2020, so
    // the message becomes "532020".
    const int week = utcDate.weekNumber(&weekYear);
    codes.daily = code(utcDate.toString(QStringLiteral("ddMMyyyy")).toLatin1());
    codes.weekly = code(QStringLiteral("%1%2")
                            .arg(week, 2, 10, QLatin1Char('0'))
                            .arg(weekYear, 4, 10, QLatin1Char('0'))
                            .toLatin1());
    codes.fixed = code(key);
    return codes;
}
