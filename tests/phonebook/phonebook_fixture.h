#pragma once
// A data folder, a settings file and a key-file secure store per test, and a station
// list over them whose message boxes are recorded and answered by the test.

#include <QByteArray>
#include <QMessageBox>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include "choosestation.h"
#include "platform/secure_store.h"
#include "tempdir.h"

namespace zpt {

class PhonebookTest : public ::testing::Test {
protected:
    PhonebookTest();
    ~PhonebookTest() override;

    // A station list as the main window builds it, loaded from the folder.
    std::unique_ptr<choosestation> Load();
    // A fresh station list without loading (the placeholder state).
    std::unique_ptr<choosestation> Make();
    PhonebookServices Services();

    QString folder() const { return root + "/Phonebooks/"; }
    void WriteFile(const QString& name, const QByteArray& bytes) const;
    QByteArray ReadFile(const QString& name) const;

    zt::TempDir dir;
    QString root;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SecureStore> store;
    QStringList boxes;   // "title|text" of every box shown
    int answer = QMessageBox::Yes;
    bool storeWorks = true;   // false: the key store is unavailable
};

// The columns of a station file with every column, and one row of it (a station on
// host.test:5004).
extern const QString kStationHeader;
QString StationRow(const QString& name, const QString& folder = QString(), const QString& extra = "rtp,G722");
// A station CSV: a header and rows, joined by line breaks.
QByteArray Csv(const QString& header, const QStringList& rows);
// Names of the stations of a phonebook, in order.
QStringList Names(const Phonebook& pb);

}   // namespace zpt
