#pragma once
// Comma-joined records of the settings store: a server entry is
// name,URL,directory,user,password and an extra SIP identity
// name,server,displayname,user,password, one key per record. A field that holds a
// comma, or starts with a double quote, is written in double quotes with inner quotes
// doubled, so a comma in a name, URL or folder stays inside its field. Records written
// without quotes (every record of older versions) read as before: split at each comma.
// Thread ownership: none; pure functions.

#include <QString>
#include <QStringList>

constexpr int kRecordFields = 5;

QStringList splitRecord(const QString& record);
QString joinRecord(const QStringList& fields);
// Field i of the record, empty where the record is shorter.
QString recordField(const QStringList& fields, int i);
