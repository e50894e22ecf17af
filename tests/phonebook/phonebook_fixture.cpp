/*
 * Gives each phonebook test a temporary folder for its settings, key file and station files, and
 * points the globals appSettings and inipath at it until the fixture is destroyed. Tests write
 * their CSV files and settings first, then call Load, which builds a choosestation from Services()
 * and reads the phonebooks. The callbacks read the fixture at call time, so a changed answer or
 * storeWorks also affects a list that already exists.
 */
#include "phonebook_fixture.h"

#include <QDir>
#include <QFile>

#include "globals.h"

namespace zpt {

// Relies on dir being declared before root, because members are initialised in declaration order.
PhonebookTest::PhonebookTest() : root(QString::fromStdString(dir.path())) {
    settings = std::make_unique<QSettings>(root + "/settings.ini", QSettings::IniFormat);
    appSettings = settings.get();
    inipath = root + "/";
    SecureStoreConfig config;
    config.keyFile = root + "/key/zenu-subscribe.key";
    store = std::make_unique<SecureStore>(config);
}

PhonebookTest::~PhonebookTest() {
    // Reset before the members are destroyed: settings owns the object that appSettings points to.
    appSettings = nullptr;
    inipath.clear();
}

PhonebookServices PhonebookTest::Services() {
    PhonebookServices services;
    // Captures the fixture by pointer, so a station list must not call this after the fixture is
    // gone.
    services.protectBytes = [this](const QByteArray& plain) {
        return storeWorks ? store->encrypt(plain) : QByteArray();
    };
    services.unprotectBytes = [this](const QByteArray& text) {
        return storeWorks ? store->decrypt(text) : QByteArray();
    };
    services.execBox = [this](QMessageBox& box) {
        boxes.append(box.windowTitle() + "|" + box.text());
        return answer;
    };
    return services;
}

std::unique_ptr<choosestation> PhonebookTest::Make() { return std::make_unique<choosestation>(Services()); }

std::unique_ptr<choosestation> PhonebookTest::Load() {
    auto list = Make();
    list->LoadAllPhonebooks();
    return list;
}

void PhonebookTest::WriteFile(const QString& name, const QByteArray& bytes) const {
    QDir().mkpath(folder());
    QFile file(folder() + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray PhonebookTest::ReadFile(const QString& name) const {
    QFile file(folder() + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kStationHeader = "profile,Server,Protocol,Encoder,Folder,Locked,StreamIcon,Hidden,Password";

QString StationRow(const QString& name, const QString& folder, const QString& extra) {
    return "\"" + name + "\",host.test:5004," + extra + ",\"" + folder + "\",no,,no,";
}

QByteArray Csv(const QString& header, const QStringList& rows) {
    return (header + "\n" + rows.join("\n") + "\n").toUtf8();
}

QStringList Names(const Phonebook& pb) {
    QStringList names;
    for (int i = 0; i < pb.count(); ++i) names.append(pb.stationName(i));
    return names;
}

}   // namespace zpt
