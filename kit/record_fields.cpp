#include "record_fields.h"

namespace {

constexpr QChar kComma = QLatin1Char(',');
constexpr QChar kQuote = QLatin1Char('"');

QString quoteField(const QString& field) {
    if (!field.contains(kComma) && !field.startsWith(kQuote)) return field;
    QString out = field;
    out.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + out + kQuote;
}

}   // namespace

QStringList splitRecord(const QString& record) {
    QStringList fields;
    QString field;
    int i = 0;
    const int n = record.size();
    while (true) {
        field.clear();
        if (i < n && record.at(i) == kQuote) {
            // Quoted: up to the quote that is not doubled; a missing closing quote
            // takes the rest of the record.
            ++i;
            while (i < n) {
                if (record.at(i) == kQuote) {
                    if (i + 1 < n && record.at(i + 1) == kQuote) {
                        field += kQuote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += record.at(i++);
            }
            // Anything between the closing quote and the next comma belongs to the field.
            while (i < n && record.at(i) != kComma) field += record.at(i++);
        } else {
            while (i < n && record.at(i) != kComma) field += record.at(i++);
        }
        fields.append(field);
        if (i >= n) break;
        ++i;   // the comma
    }
    return fields;
}

QString joinRecord(const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& f : fields) quoted.append(quoteField(f));
    return quoted.join(kComma);
}

QString recordField(const QStringList& fields, int i) {
    return i >= 0 && i < fields.size() ? fields.at(i) : QString();
}
