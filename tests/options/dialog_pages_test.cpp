// The options dialog's pages over a real settings store in a temporary folder: each
// control shows its stored value and OK stores what was typed; Cancel stores nothing;
// refused input, credentials, hidden sections, the FTP group and the recording rules.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "clivelib.h"
#include "kit/looks/looks.h"
#include "dialog_fixture.h"
#include "modal_closer.h"
#include "protection.h"

namespace {

using zot::OptionsDialog;

// Drives the whole options dialog through its widgets and compares three places: the controls, the
// Options members and the settings store. Tables of cases give the stored text, the edit and the
// text expected after OK. The order matters throughout: the store is filled first, Open() makes a
// dialog that reads it into members, Show() puts the members into the controls, and OK carries
// them back. Visibility checks also need the right page in front. OptionsRecording adds a CLiveLib
// with known format and free space, so that recording times can be calculated.
enum class Kind { Check, Text, Index, Data };

// One control and its key. The texts are in the control's terms except storedAfter, which is what
// the key holds: the ipv6 box is "true" when checked, yet its key then reads "1".
struct FieldCase {
    const char* key;
    const char* widget;
    // Index compares the position in a combo box, Data the value attached to its current item, so
    // a Data case does not depend on the order of the list.
    Kind kind;
    const char* before;   // stored before the dialog opens
    const char* after;   // typed, checked or chosen in the dialog
    const char* storedAfter;   // the key's text after OK
    // The key holds the output of protectString(), so the helpers protect before storing and
    // unprotect before comparing.
    bool protectedValue;
};

// Every visible field of the five pages that reads a settings key at construction.
const FieldCase kFields[] = {
    {"Options/ShowClock", "rt_clock", Kind::Check, "false", "true", "true", false},
    {"Options/MicSliderLock", "micsliderlock", Kind::Check, "true", "false", "false", false},
    {"Options/MicFaderAsLevel", "micFaderAsLevel", Kind::Check, "false", "true", "true", false},
    {"Options/MicMuteNotCue", "MicMuteNotCue", Kind::Check, "true", "false", "false", false},
    {"Options/ButtonGuard", "buttonguard", Kind::Check, "false", "true", "true", false},
    {"Options/ShowConnectionQuality", "connectionquality", Kind::Check, "true", "false", "false", false},
    {"Options/RtpTimeOutAlarm", "rtp_alarm", Kind::Index, "2", "4", "4", false},
    {"Options/LanguageSet", "LanguageSet", Kind::Data, "42", "37", "37", false},
    {"Options/AutoCheckUpdates", "AutoUpdateCheck", Kind::Check, "false", "true", "true", false},
    {"Options/pbURL", "pbURL", Kind::Text, "http://pb.example/a.csv", "http://pb.example/b.csv",
     "http://pb.example/b.csv", false},
    {"Options/epbUser", "pbuser", Kind::Text, "pb-old", "pb-new", "pb-new", true},
    {"Options/epbPassword", "pbpassword", Kind::Text, "pbpw-old", "pbpw-new", "pbpw-new", true},
    {"Options/pbAutoLoad", "AutoLoadPhonebook", Kind::Check, "true", "false", "false", false},
    {"Options/ReturnStreamRecording", "comboRecord", Kind::Data, "2", "5", "5", false},
    {"Options/AutoRecordOn", "autoRecord", Kind::Check, "false", "true", "true", false},
    {"Options/AutoLoadRecording", "autoloadrec", Kind::Check, "true", "false", "false", false},
    {"Options/FadeType", "editFadeType", Kind::Index, "1", "2", "2", false},
    {"Options/eDefaultUser", "User", Kind::Text, "alice", "bob", "bob", true},
    {"Options/eDefaultPassword", "Password", Kind::Text, "pw-alice", "pw-bob", "pw-bob", true},
    {"Options/DefaultSipServer", "sipserveredit", Kind::Text, "sip.old", "sip.new:5070", "sip.new:5070",
     false},
    {"Options/SipDisplayname", "sipdisplayname", Kind::Text, "Old Name", "New Name", "New Name", false},
    {"Options/EnableIPV6", "ipv6", Kind::Check, "0", "true", "1", false},
    {"Options/AutoAnswer", "autoanswer", Kind::Check, "1", "false", "0", false},
    {"Options/RTPPort", "rtpportedit", Kind::Text, "6000", "7010;7012", "7010;7012", false},
    {"Upload/FTP/On", "FTP", Kind::Check, "true", "false", "false", false},
    {"Upload/FTP/URL", "FTP_uploadURL", Kind::Text, "ftp://old.example", "ftp://new.example",
     "ftp://new.example", false},
    {"Upload/FTP/Directory", "FTP_uploadDir", Kind::Text, "/old", "/new", "/new", false},
    {"Upload/FTP/User", "FTP_uploadUser", Kind::Text, "ftp-old", "ftp-new", "ftp-new", true},
    {"Upload/FTP/Password", "FTP_uploadPassword", Kind::Text, "ftppw-old", "ftppw-new", "ftppw-new", true},
    {"Upload/FTP/Reporter", "FTP_reporter", Kind::Text, "Rep Old", "Rep New", "Rep New", false},
    {"Upload/FTP/Country", "FTP_country", Kind::Text, "de", "fr", "fr", false},
    {"Upload/FTP/Organisation", "FTP_organisation", Kind::Text, "Org Old", "Org New", "Org New", false},
};

// Helpers that apply one FieldCase to the store or to its control, so that the tests can loop over
// the table without knowing the kinds of widget.
class OptionsPages : public OptionsDialog {
protected:
    // Has to run before Open(), because the dialog's members are read from the store only at
    // construction.
    void StoreBefore() {
        for (const FieldCase& c : kFields) {
            const QString v = QString::fromLatin1(c.before);
            settings->setValue(c.key, c.protectedValue ? protectString(v) : v);
        }
    }
    // The control as the refresh left it, in the form of the case's texts.
    QString Shown(const FieldCase& c) {
        switch (c.kind) {
        case Kind::Check: return W<QCheckBox>(c.widget)->isChecked() ? "true" : "false";
        case Kind::Text: return W<QLineEdit>(c.widget)->text();
        case Kind::Index: return QString::number(W<QComboBox>(c.widget)->currentIndex());
        // The item's number as text, such as "42", which matches the way the table writes it. With
        // no current item the text is empty.
        case Kind::Data: return W<QComboBox>(c.widget)->currentData().toString();
        }
        return {};
    }
    // Changes the control from code: change signals such as toggled are sent, but not clicked, so
    // a slot that waits for a click does not run here.
    void Edit(const FieldCase& c) {
        const QString v = QString::fromLatin1(c.after);
        switch (c.kind) {
        case Kind::Check: W<QCheckBox>(c.widget)->setChecked(v == "true"); break;
        case Kind::Text: W<QLineEdit>(c.widget)->setText(v); break;
        case Kind::Index: W<QComboBox>(c.widget)->setCurrentIndex(v.toInt()); break;
        case Kind::Data: {
            QComboBox* combo = W<QComboBox>(c.widget);
            // findData gives -1 for a number that is not in the list, which would leave the combo
            // box with no current item.
            combo->setCurrentIndex(combo->findData(v.toInt()));
            break;
        }
        }
    }
    // Brings both stored spellings of a switch to the one Shown() returns: autoanswer is stored as
    // "1" and ipv6 as "0", while the box reports "true" or "false".
    static QString ShownBefore(const FieldCase& c) {
        if (c.kind == Kind::Check) {
            const QString b = QString::fromLatin1(c.before);
            return (b == "true" || b == "1") ? "true" : "false";
        }
        return QString::fromLatin1(c.before);
    }
    QString Stored(const FieldCase& c) {
        const QString v = settings->value(c.key).toString();
        return c.protectedValue ? unprotectString(v) : v;
    }
};

TEST_F(OptionsPages, FieldsShowTheStoreAndOkStoresTheEdits) {
    StoreBefore();
    Open();
    Show();
    for (const FieldCase& c : kFields) {
        // W() returns null for an unknown name and Shown() would dereference it, so a renamed
        // widget stops the test here with its name.
        ASSERT_NE(options->findChild<QWidget*>(c.widget), nullptr) << c.widget;
        EXPECT_EQ(Shown(c), ShownBefore(c)) << c.key;
    }
    for (const FieldCase& c : kFields) Edit(c);
    // Attached before the click, since a spy counts only the signals sent after it was made.
    QSignalSpy applied(options.get(), &Options::NewOptions);
    W<QPushButton>("OK")->click();
    EXPECT_EQ(applied.count(), 1);
    // The dialog only asks to be hidden; the fixture's connection from hideme to hide does it.
    EXPECT_FALSE(options->isVisible());
    // The comparison below should see what was saved, not values still held from before.
    Reopen();
    for (const FieldCase& c : kFields) EXPECT_EQ(Stored(c), QString::fromLatin1(c.storedAfter)) << c.key;
    // The next start shows what OK stored.
    Open();
    Show();
    for (const FieldCase& c : kFields) {
        if (c.kind != Kind::Check) { EXPECT_EQ(Shown(c), QString::fromLatin1(c.after)) << c.key; }
    }
}

TEST_F(OptionsPages, CancelStoresNothingAndTheNextShowHasTheOldValues) {
    StoreBefore();
    Open();
    Show();
    // The window's place is written on hide and would differ between the two snapshots for reasons
    // unrelated to the fields, so it is removed before each.
    settings->remove("Geometry");
    // Taken after Show(), so whatever opening and showing the dialog writes is part of the
    // reference and only Cancel is measured.
    const QByteArray before = SettingsFileBytes();
    for (const FieldCase& c : kFields) Edit(c);
    QSignalSpy applied(options.get(), &Options::NewOptions);
    W<QPushButton>("Cancel")->click();
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(applied.count(), 0);
    settings->remove("Geometry");   // every hide stores the window's place
    EXPECT_EQ(SettingsFileBytes(), before);
    // The edits were made in the controls alone; the members still have the stored values.
    EXPECT_EQ(options->sipUser, "alice");
    EXPECT_EQ(options->rtpPorts, "6000");
    // The same dialog is shown again without Open(), so the typed texts have to be overwritten
    // from the members.
    Show();
    for (const FieldCase& c : kFields) EXPECT_EQ(Shown(c), ShownBefore(c)) << c.key;
}

// stored may be a number for which no button exists; shown names the button the dialog falls back
// to. With click null, OK must store the number of that button.
struct RadioCase {
    const char* key;
    int stored;
    const char* shown;   // the button checked by the refresh
    const char* click;   // then clicked, or null
    const char* storedAfter;
};

// Follow DisplayTheme 7: no skin has this number, so radioTheme3 is shown, and clicking
// radioTheme2 stores "2". RecordNrBits 20 shows the 24-bit button and OK alone turns the key into
// "24", while 8 becomes "16".
const RadioCase kRadios[] = {
    {"Options/DisplayTheme", 1, "radioTheme1", nullptr, "1"},
    {"Options/DisplayTheme", -1, "radioTheme3", nullptr, "3"},
    {"Options/DisplayTheme", 7, "radioTheme3", "radioTheme2", "2"},
    {"Options/ThemeStyle", -1, "radioSystemTheme", nullptr, "-1"},
    {"Options/ThemeStyle", 0, "radioLightTheme", "radioDarkTheme", "1"},
    {"Options/ThemeStyle", 1, "radioDarkTheme", "radioSystemTheme", "-1"},
    {"Options/RecordNrChannels", 7, "checkAsStation", nullptr, "0"},
    {"Options/RecordNrChannels", 1, "checkMono", "checkStereo", "2"},
    {"Options/RecordNrChannels", 2, "checkStereo", "checkAsStation", "0"},
    {"Options/RecordNrBits", 20, "check24bit", nullptr, "24"},
    {"Options/RecordNrBits", 8, "check16bit", nullptr, "16"},
    {"Options/RecordNrBits", 16, "check16bit", "check24bit", "24"},
};

TEST_F(OptionsPages, RadioGroupsShowTheirMemberAndStoreTheirButton) {
    for (const RadioCase& c : kRadios) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        settings->setValue(c.key, c.stored);
        // A new dialog for each row, because one already made would not read the number just
        // stored.
        Open();
        Show();
        EXPECT_TRUE(W<QRadioButton>(c.shown)->isChecked()) << c.shown;
        if (c.click) W<QRadioButton>(c.click)->click();
        W<QPushButton>("OK")->click();
        EXPECT_EQ(settings->value(c.key).toString(), QString::fromLatin1(c.storedAfter));
    }
}

// The mean colour of a picture drawn at 24 x 48.
QColor MeanColour(const QIcon& icon) {
    // The picture can come back smaller than the size asked for, so the loops and the divisor use
    // the image's own width and height.
    const QImage img = icon.pixmap(QSize(24, 48)).toImage().convertToFormat(QImage::Format_RGB32);
    long r = 0, g = 0, b = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            r += c.red(), g += c.green(), b += c.blue();
        }
    // An icon without a picture gives an image of no pixels; the lower limit of 1 avoids a
    // division by zero and the result is black.
    const long n = std::max(1, img.width() * img.height());
    return QColor(int(r / n), int(g / n), int(b / n));
}

// Each skin's swatch is named and shows the colour of the display background that skin
// paints, so a blue skin is never offered as a red one.
TEST_F(OptionsPages, EachSkinSwatchIsNamedAndShowsItsSkinsDisplayColour) {
    Open();
    Show();
    const char* const names[] = {"Classic", "Grey", "Gold", "Grey 3D"};
    for (int i = 0; i < 4; ++i) {
        QRadioButton* swatch = W<QRadioButton>(("radioTheme" + std::to_string(i)).c_str());
        SCOPED_TRACE(swatch->objectName().toStdString());
        EXPECT_EQ(swatch->text(), names[i]);
        const QColor shown = MeanColour(swatch->icon());
        // The skin's background is reduced to the same size as the swatch, so both means come from
        // the same scaling.
        const QColor display = MeanColour(QIcon(QString::fromLatin1(looks::SkinFolder(i)) + "/BackGround"));
        ASSERT_TRUE(display.isValid());
        // The differences of the three channels are added up, so 8 in each of red, green and blue
        // is just allowed, and so is 24 in a single one.
        EXPECT_LE(std::abs(shown.red() - display.red()) + std::abs(shown.green() - display.green()) +
                      std::abs(shown.blue() - display.blue()),
                  24)
            << "swatch " << shown.name().toStdString() << " display " << display.name().toStdString();
    }
}

TEST_F(OptionsPages, AnRtpPortOutsideTheRangeIsRefusedWithAMessage) {
    settings->setValue("Options/RTPPort", "6000");
    // Covers a number above the range, one just below it, a list with one bad entry and a negative
    // number. "5004;abc" shows that one bad entry refuses the whole list.
    const char* const refused[] = {"70000", "0", "5004;abc", "-5"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        // Replaces the dialog of the round before, which is still open with its refused text.
        Open();
        Show();
        W<QLineEdit>("rtpportedit")->setText(text);
        // A second, acceptable edit. That sipUser is still empty at the end shows that the ports
        // are checked before any field is taken over.
        W<QLineEdit>("User")->setText("someone");
        QSignalSpy applied(options.get(), &Options::NewOptions);
        // Has to be in place before the click, as the message appears while the click is still
        // being handled.
        zt::ModalCloser closer;
        W<QPushButton>("OK")->click();
        // Must stop the round when no message came, because first() needs a list that is not
        // empty.
        ASSERT_EQ(closer.Closed().size(), 1);
        EXPECT_TRUE(closer.Closed().first().contains("1 to 65535")) << closer.Closed().first().toStdString();
        EXPECT_EQ(applied.count(), 0);
        EXPECT_TRUE(options->isVisible());   // the user corrects it in place
        EXPECT_EQ(settings->value("Options/RTPPort").toString(), "6000");
        EXPECT_EQ(options->sipUser, "");
    }
    // An empty field is the default port.
    W<QLineEdit>("rtpportedit")->clear();
    // The last refused dialog is still open, so correcting the one field in place and pressing OK
    // is enough.
    W<QPushButton>("OK")->click();
    EXPECT_EQ(settings->value("Options/RTPPort").toString(), "5004");
}

TEST_F(OptionsPages, CredentialsTypedInTheDialogNeverReachTheFileInClear) {
    Open();
    Show();
    // Distinct, unusual words, so a hit in the settings file can only come from one of these
    // fields and the message tells which.
    const char* const secrets[] = {"sip-user-Quokka", "sip-pass-Wombat", "pb-user-Numbat",
                                   "pb-pass-Bilby",   "ftp-user-Dingo",  "ftp-pass-Echidna",
                                   "srv-user-Possum", "srv-pass-Dunnart"};
    W<QLineEdit>("User")->setText(secrets[0]);
    W<QLineEdit>("Password")->setText(secrets[1]);
    W<QLineEdit>("pbURL")->setText("http://127.0.0.1:9/pb.csv");
    W<QLineEdit>("pbuser")->setText(secrets[2]);
    W<QLineEdit>("pbpassword")->setText(secrets[3]);
    // Loading stores the phonebook account at once and by its own path, so this click and the
    // later OK are both covered.
    W<QPushButton>("LoadPhonebook")->click();
    W<QLineEdit>("FTP_uploadUser")->setText(secrets[4]);
    W<QLineEdit>("FTP_uploadPassword")->setText(secrets[5]);
    // The fields typed so far belong to the default server. From here on they edit the new one,
    // which is why secrets 4 and 5 are expected under Upload/FTP and 6 and 7 in Server0.
    W<QPushButton>("newServer")->click();
    W<QLineEdit>("FTP_uploadURL")->setText("ftp://archive.example");
    W<QLineEdit>("FTP_uploadUser")->setText(secrets[6]);
    W<QLineEdit>("FTP_uploadPassword")->setText(secrets[7]);
    W<QPushButton>("OK")->click();
    // The raw bytes are searched rather than single keys, so a secret written under an unexpected
    // key is found too.
    const QByteArray file = SettingsFileBytes();
    for (const char* secret : secrets) EXPECT_FALSE(file.contains(secret)) << secret;
    // ...and each can be read back where it belongs.
    EXPECT_EQ(unprotectString(settings->value("Options/eDefaultPassword").toString()), secrets[1]);
    EXPECT_EQ(unprotectString(settings->value("Options/epbPassword").toString()), secrets[3]);
    EXPECT_EQ(unprotectString(settings->value("Upload/FTP/Password").toString()), secrets[5]);
    // The default server is not counted and has its own keys, so the first added server is
    // Server0.
    EXPECT_EQ(settings->value("Upload/FTP/NrServers").toInt(), 1);
    const QStringList record = splitRecord(settings->value("Upload/FTP/Server0").toString());
    // The record's parts are name, address, folder, user and password, in this order; only the
    // last two are protected.
    ASSERT_EQ(record.size(), 5);
    EXPECT_EQ(record[1], "ftp://archive.example");
    EXPECT_EQ(unprotectString(record[3]), secrets[6]);
    EXPECT_EQ(unprotectString(record[4]), secrets[7]);
}

TEST_F(OptionsPages, FivePagesAndPageSelection) {
    Open();
    QTabWidget* tabs = W<QTabWidget>("tabWidget");
    ASSERT_EQ(tabs->count(), 5);
    const char* const titles[] = {"General", "Config", "Recording", "SIP", "Upload"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabText(i), titles[i]);
    EXPECT_EQ(form->recordingTabIndex(), 2);
    EXPECT_EQ(options->objectName(), "Options");
    EXPECT_EQ(options->windowTitle(), "Options");
    EXPECT_EQ(options->windowModality(), Qt::ApplicationModal);
    Show();
    EXPECT_EQ(tabs->currentIndex(), 0);   // the first show opens General
    // With five pages, 5 is the first index past the end. Page 3 is selected beforehand so that an
    // ignored request can be told from a jump to the first page.
    for (int tab : {5, -1, 99}) {
        form->selectTab(3);
        form->selectTab(tab);
        EXPECT_EQ(tabs->currentIndex(), 3) << tab;
    }
    // The page survives Cancel: the menu's next show (-1) opens it again.
    W<QPushButton>("Cancel")->click();
    // -1 names no page, so the dialog comes up where it was left.
    showOptionsDialog(*options, -1);
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 3);
    showOptionsDialog(*options, form->recordingTabIndex());
    EXPECT_EQ(tabs->currentWidget()->objectName(), "tab_Recording");
    // Together these make Return press OK whichever other button has the focus, since being the
    // default button does not depend on autoDefault.
    EXPECT_FALSE(W<QPushButton>("OK")->autoDefault());
    EXPECT_TRUE(W<QPushButton>("OK")->isDefault());
}

TEST_F(OptionsPages, HiddenSectionsStayHiddenAndTheirMembersPassThrough) {
    // The store is left empty and the members are set between Open() and Show(): later than the
    // reading of the store, but in time for the controls to be filled from them.
    Open();
    // Members the hidden controls carry, as provisioning sets them for this run.
    options->aftOn = true;
    options->aftUrl = "https://aft.example/";
    options->aftUser = "aft-user";
    options->diraOn = true;
    options->diraUrl = "https://dira.example/";
    options->diraAuthor = "Auth";
    options->autoCallForward = true;
    options->cfNumber = "+4930123";
    options->cfNumberOff = "+4930999";
    options->logDir = "/var/log/zenu";
    options->enablePhoneUi = true;
    options->autoConnectAtStartup = true;
    options->presenceOn = true;
    options->presenceLimit = 5;
    Show();
    // Their switches were set by the refresh, which ran their toggles.
    for (const char* name : {"AFT", "DIRA_on", "AutoCallForward", "phoneUI", "presence"})
        EXPECT_TRUE(W<QCheckBox>(name)->isChecked()) << name;
    // More switches are turned on than the members above do, because a toggle could bring its
    // group into view; the loop below expects the groups to stay hidden all the same.
    W<QCheckBox>("FT")->setChecked(true);
    W<QCheckBox>("STORY_on")->setChecked(true);
    W<QCheckBox>("extra_id_on")->click();
    const char* const hidden[] = {
        "statuslight_frame", "frameTARVOCNTRL", "AutoConnect_frame", "callforwardframe",
        "AutoCallForward",   "frameLogging",    "configframe",       "autoplayfile",
        "extra_id_on_frame", "presenceframe",   "rtp_timeout_label", "rtp_timeout",
        "phoneUI",           "AFT_exportgroup", "DIRA_exportgroup",  "FT_group",
        "STORY_group",       "uploadURL",       "DIRA_URL",          "FTsurname",
        "STORY_Cloud_dest",  "extra_id_User",   "presencemax",       "number",
        "pushTestPort",      "tab_network",     "tab_instance",      "nic_combo_ls",
        "embername"};
    QTabWidget* tabs = W<QTabWidget>("tabWidget");
    // A widget on a page that is not in front reports itself as not visible anyway, so the check
    // means something only once every page has been the current one.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        for (const char* name : hidden) {
            QWidget* w = options->findChild<QWidget*>(name);
            ASSERT_NE(w, nullptr) << name;
            EXPECT_FALSE(w->isVisible()) << name << " on page " << tab;
        }
    }
    EXPECT_EQ(W<QCheckBox>("AFT")->text(), "DigaMailbox");
    // OK reads the members back from the controls, hidden ones included. A control that the
    // refresh had not filled would empty its member here.
    W<QPushButton>("OK")->click();
    EXPECT_TRUE(options->aftOn);
    EXPECT_EQ(options->aftUrl, "https://aft.example/");
    EXPECT_EQ(options->aftUser, "aft-user");
    EXPECT_TRUE(options->diraOn);
    EXPECT_EQ(options->diraAuthor, "Auth");
    EXPECT_TRUE(options->autoCallForward);
    EXPECT_EQ(options->cfNumber, "+4930123");
    EXPECT_EQ(options->cfNumberOff, "+4930999");
    EXPECT_EQ(options->logDir, "/var/log/zenu");
    EXPECT_TRUE(options->enablePhoneUi);
    EXPECT_TRUE(options->autoConnectAtStartup);
    EXPECT_TRUE(options->presenceOn);
    EXPECT_EQ(options->presenceLimit, 5);
    EXPECT_EQ(unprotectString(settings->value("Upload/euser").toString()), "aft-user");
    EXPECT_EQ(settings->value("Options/CFNumber").toString(), "+4930123");
}

// The two stored switches and the number of controls to be seen with them.
struct FtpCase {
    bool fixed, on;
    int visible;   // of the nineteen controls that follow the switch
};

// With a fixed server list 16 of the 19 controls remain, because the three of the server row stay
// hidden. With the switch off none is shown, fixed or not.
TEST_F(OptionsPages, TheFtpSwitchShowsTheGroupAndAFixedListKeepsTheServerRowHidden) {
    const char* const group[] = {"servers",
                                 "newServer",
                                 "removeServer",
                                 "FTPservername_label",
                                 "FTPservername",
                                 "FTP_uploadurl_label",
                                 "FTP_uploadURL",
                                 "FTP_uploaddir_label",
                                 "FTP_uploadDir",
                                 "FTP_uploaduser_label",
                                 "FTP_uploadUser",
                                 "FTP_uploadpassword_label",
                                 "FTP_uploadPassword",
                                 "FTP_reporter_label",
                                 "FTP_reporter",
                                 "FTP_organisation_label",
                                 "FTP_organisation",
                                 "FTP_country_label",
                                 "FTP_country"};
    const FtpCase cases[] = {{false, false, 0}, {false, true, 19}, {true, false, 0}, {true, true, 16}};
    for (const FtpCase& c : cases) {
        SCOPED_TRACE(std::string("fixed ") + (c.fixed ? "1" : "0") + " on " + (c.on ? "1" : "0"));
        settings->setValue("Upload/FTP/ServersFixed", c.fixed);
        settings->setValue("Upload/FTP/On", c.on);
        Open();
        Show();
        // The controls are on the Upload page and would all count as hidden while another page is
        // in front.
        form->selectTab(4);
        QApplication::processEvents();
        auto visible = [&] {
            int n = 0;
            for (const char* name : group) n += options->findChild<QWidget*>(name)->isVisible() ? 1 : 0;
            return n;
        };
        EXPECT_TRUE(W<QCheckBox>("FTP")->isVisible());
        EXPECT_EQ(visible(), c.visible);
        W<QCheckBox>("FTP")->click();
        // The click reverses the stored state: a group that was on goes to 0, and one that was off
        // shows 16 controls when the list is fixed and 19 otherwise. The second click must restore
        // the first count.
        EXPECT_EQ(visible(), c.on ? 0 : (c.fixed ? 16 : 19));
        W<QCheckBox>("FTP")->click();
        EXPECT_EQ(visible(), c.visible);
    }
}

TEST_F(OptionsPages, TypingANameWhileDefaultIsCurrentRenamesNothing) {
    settings->setValue("Upload/FTP/NrServers", 1);
    // Name, address and folder, followed by an empty user and an empty password; the two commas at
    // the end keep their places.
    settings->setValue("Upload/FTP/Server0", "archive,ftp://a.example,/in,,");
    Open();
    Show();
    QComboBox* servers = W<QComboBox>("servers");
    // The default entry at index 0 plus the one stored server at index 1.
    ASSERT_EQ(servers->count(), 2);
    EXPECT_FALSE(W<QLineEdit>("FTPservername")->isEnabled());
    EXPECT_EQ(W<QLineEdit>("FTPservername")->text(), "Default");
    EXPECT_FALSE(W<QPushButton>("removeServer")->isEnabled());
    servers->setCurrentIndex(1);
    EXPECT_EQ(W<QLineEdit>("FTP_uploadURL")->text(), "ftp://a.example");
    EXPECT_TRUE(W<QPushButton>("removeServer")->isEnabled());
    W<QLineEdit>("FTPservername")->setFocus();
    // The typed letters replace a selection, so the name becomes "store" and is not joined to
    // "archive".
    W<QLineEdit>("FTPservername")->selectAll();
    // Real key presses are sent because a line edit emits textEdited only for a user's typing, not
    // for setText().
    QTest::keyClicks(W<QLineEdit>("FTPservername"), "store");
    EXPECT_EQ(servers->itemText(1), "store");   // renamed while typing
    W<QLineEdit>("FTP_uploadDir")->setText("/out");
    // Leaving the entry must keep "/out" for that server while the fields change to the default's
    // own, where the folder is empty.
    servers->setCurrentIndex(0);
    EXPECT_EQ(servers->itemText(0), "Default");
    EXPECT_EQ(W<QLineEdit>("FTP_uploadDir")->text(), "");
    W<QPushButton>("OK")->click();
    const QStringList record = splitRecord(settings->value("Upload/FTP/Server0").toString());
    ASSERT_GE(record.size(), 3);
    EXPECT_EQ(record[0], "store");
    EXPECT_EQ(record[2], "/out");
}

TEST_F(OptionsPages, TheLanguageListOffersEnglishTheSystemAndSixLanguages) {
    Open();
    QComboBox* combo = W<QComboBox>("LanguageSet");
    // The list's order with the number each item carries. The system entry has no fixed text, as
    // its name depends on the machine, and is compared separately at the end.
    const struct {
        int data;
        const char* text;
    } expected[] = {{31, "English"},  {0, nullptr},     {42, "Deutsch"},    {111, "Español"},
                    {37, "Français"}, {58, "Italiano"}, {30, "Nederlands"}, {91, "Português"}};
    // Stops before the loop reads items that might not exist.
    ASSERT_EQ(combo->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(combo->itemData(i).toInt(), expected[i].data) << i;
        if (expected[i].text) { EXPECT_EQ(combo->itemText(i), QString::fromUtf8(expected[i].text)) << i; }
    }
    EXPECT_EQ(combo->itemText(1), QString("System Locale (%1)").arg(QLocale::system().nativeLanguageName()));
}

// Gives the dialog a CLiveLib through the global liveLib, with a format and free space chosen so
// that the remaining time comes out in whole, checkable minutes.
class OptionsRecording : public OptionsPages {
protected:
    void SetUp() override {
        OptionsPages::SetUp();
        lib = std::make_unique<CLiveLib>();
        // Set before a test opens the dialog, which gets no library passed in and has to find it
        // through this pointer.
        liveLib = lib.get();
        lib->settings.channels = 2;
        // Differs from the station's two channels, so a remaining time shows which of the two
        // counts was used.
        lib->settings.inputChannels = 1;
        lib->settings.inputRate = 48000;
        // 125 minutes of 16-bit stereo at 48 kHz.
        lib->freeBytes = [](const QString&) { return int64_t(48000) * 2 * 2 * 60 * 125; };
    }
    // The base class destroys the dialog while the library still exists. Only then is the global
    // pointer cleared and the library freed, so the dialog is never left with a dead one.
    void TearDown() override {
        OptionsPages::TearDown();
        liveLib = nullptr;
        lib.reset();
    }
    // Chooses by the mode's number and not by its position, since the list is not in numerical
    // order: mode 4 is the fifth item.
    void ChooseMode(int mode) {
        QComboBox* combo = W<QComboBox>("comboRecord");
        combo->setCurrentIndex(combo->findData(mode));
        QApplication::processEvents();
    }
    // Hides the inherited Shown(), which takes a FieldCase, so inside this fixture the name means
    // visibility only.
    bool Shown(const char* name) { return options->findChild<QWidget*>(name)->isVisible(); }
    QString Remaining() { return W<QLabel>("labelRecRemain")->text(); }
    std::unique_ptr<CLiveLib> lib;
};

TEST_F(OptionsRecording, ModesAreRefilledOnEveryShowAndRuleTheChannelChoice) {
    settings->setValue("Options/ReturnStreamRecording", 0);
    Open();
    Show();
    // Visibility and the label are checked on the Recording page, so it has to be in front.
    form->selectTab(2);
    QApplication::processEvents();
    QComboBox* combo = W<QComboBox>("comboRecord");
    const int modes[] = {6, 0, 2, 1, 4, 5};
    ASSERT_EQ(combo->count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(combo->itemData(i).toInt(), modes[i]);
    EXPECT_EQ(combo->currentData().toInt(), 0);
    // No channel count is stored, so the station's two apply: 48000 x 2 channels x 2 bytes is
    // 192000 bytes a second, and 1440000000 free bytes last 7500 seconds, or 125 minutes.
    EXPECT_TRUE(Remaining().contains("Remaining: 2h:5m")) << Remaining().toStdString();

    // Mono is chosen first so that the change to stereo forced by mode 4 can be seen.
    W<QRadioButton>("checkMono")->click();
    ChooseMode(4);   // separate channels: stereo, no choice
    EXPECT_FALSE(Shown("groupChannels"));
    EXPECT_FALSE(Shown("groupChannels_label"));
    EXPECT_TRUE(W<QRadioButton>("checkStereo")->isChecked());
    EXPECT_TRUE(Remaining().contains("2h:5m"));
    ChooseMode(0);
    for (const char* name : {"groupChannels", "checkMono", "checkAsStation", "checkStereo"})
        EXPECT_TRUE(Shown(name)) << name;
    // Returning to a mode with a choice does not bring the earlier mono back; the forced stereo
    // stays.
    EXPECT_TRUE(W<QRadioButton>("checkStereo")->isChecked());

    W<QRadioButton>("checkMono")->click();
    // One channel needs half the bytes, so the time doubles from 125 to 250 minutes.
    EXPECT_TRUE(Remaining().contains("4h:10m")) << Remaining().toStdString();
    ChooseMode(6);   // input direct: the label stays until a button is clicked
    EXPECT_FALSE(Shown("groupChannels"));
    EXPECT_TRUE(Remaining().contains("4h:10m"));
    W<QRadioButton>("check24bit")->click();   // the input's one channel at 24 bits
    // 48000 x 1 x 3 bytes is 144000 a second, and 1440000000 bytes last 10000 seconds, or 166 full
    // minutes. With the station's two channels it would be 83.
    EXPECT_TRUE(Remaining().contains("2h:46m")) << Remaining().toStdString();

    // A stored mode that is not in the list leaves no item current; OK stores 0.
    W<QPushButton>("Cancel")->click();
    // Set on the member, because the next Show() fills the list from there and not from the store.
    options->returnStreamRecording = 3;
    Show();
    EXPECT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(Shown("groupChannels"));
    W<QPushButton>("OK")->click();
    EXPECT_EQ(settings->value("Options/ReturnStreamRecording").toInt(), 0);
}

TEST_F(OptionsRecording, AChosenFolderIsTestedBeforeTheRecorderIsPointedAtIt) {
    Open();
    Show();
    // Stays empty for the first click, which is how a cancelled choice is reported.
    QString answer;
    QStringList asked;
    // Replaces the folder question with a canned reply. answer is captured by reference, so each
    // later assignment changes what the next click gets.
    form->chooseFolder = [&](const QString& title, const QString& start) {
        asked << title << start;
        return answer;
    };
    QSignalSpy refused(lib.get(), &CLiveLib::DefaultRecordingFolderError);
    const QString before = W<QLineEdit>("recordinglocation")->text();
    EXPECT_EQ(before, options->recordingFolder);

    W<QPushButton>("ChooseLocation")->click();   // cancelled
    // The question starts from the folder currently in the field.
    EXPECT_EQ(asked, (QStringList{"Choose location to record to", before}));
    EXPECT_EQ(W<QLineEdit>("recordinglocation")->text(), before);

    // A regular file is no folder: not even root can create a file below it.
    const QString notAFolder = root + "/plain-file";
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    answer = notAFolder;
    W<QPushButton>("ChooseLocation")->click();
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.first().first().toString(), notAFolder);
    // The refused folder still appears in the field; the signal alone tells of the failure.
    EXPECT_EQ(W<QLineEdit>("recordinglocation")->text(), notAFolder);

    const QString good = root + "/takes";
    ASSERT_TRUE(QDir().mkpath(good));
    answer = good;
    W<QPushButton>("ChooseLocation")->click();
    // Still the one refusal from before, so the usable folder added none.
    EXPECT_EQ(refused.count(), 1);
    // Hidden files are listed too, so a probe file with a leading dot would not go unnoticed.
    EXPECT_EQ(QDir(good).entryList(QDir::Files | QDir::Hidden), QStringList());   // the probe is gone
    EXPECT_EQ(options->recordingFolder, before);   // OK decides
    W<QPushButton>("OK")->click();
    EXPECT_EQ(settings->value("Options/DefaultRecordingFolder").toString(), good);
}

TEST_F(OptionsRecording, ANewDefaultFolderIsShownAndStoredByOk) {
    Open();
    const QString folder = root + "/new-default";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Only the new folder has space, five minutes of 16-bit stereo. Any other path gives -1, so
    // the expected "0h:5m" proves that the new folder was the one asked about.
    lib->freeBytes = [&](const QString& f) {
        return f == folder ? int64_t(48000) * 2 * 2 * 60 * 5 : int64_t(-1);
    };
    // Called without Show(): the call itself has to bring up the dialog with the folder filled in.
    form->newDefaultFolder(folder);
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(W<QLineEdit>("recordinglocation")->text(), folder);
    EXPECT_TRUE(Remaining().contains("0h:5m")) << Remaining().toStdString();
    W<QPushButton>("OK")->click();
    EXPECT_EQ(settings->value("Options/DefaultRecordingFolder").toString(), folder);
}

TEST_F(OptionsPages, LoadNowStoresTheAccountAtOnceEvenWhenCancelled) {
    settings->setValue("Options/pbURL", "http://old.example/pb.csv");
    // Equal to the stored address at first. Loading from a different address must remove this key,
    // which is checked after the cancel.
    settings->setValue("Last phonebook URL", "http://old.example/pb.csv");
    Open();
    Show();
    QSignalSpy load(options.get(), &Options::NewPbURL);
    W<QLineEdit>("pbURL")->setText("http://127.0.0.1:1/new.csv");
    W<QLineEdit>("pbuser")->setText("reader");
    W<QLineEdit>("pbpassword")->setText("s3cret");
    W<QPushButton>("LoadPhonebook")->click();
    ASSERT_EQ(load.count(), 1);
    EXPECT_EQ(load.first().first().toString(), "http://127.0.0.1:1/new.csv");
    // Cancel comes after the load and must not take back the address and account already stored by
    // it.
    W<QPushButton>("Cancel")->click();
    Reopen();
    EXPECT_FALSE(settings->contains("Last phonebook URL"));
    EXPECT_EQ(settings->value("Options/pbURL").toString(), "http://127.0.0.1:1/new.csv");
    EXPECT_EQ(unprotectString(settings->value("Options/epbUser").toString()), "reader");
    EXPECT_EQ(unprotectString(settings->value("Options/epbPassword").toString()), "s3cret");
    // The same URL again keeps the key the station list writes.
    settings->setValue("Last phonebook URL", "kept");
    // The new dialog reads the address stored by the first load, so this click finds it unchanged
    // and must leave the key alone.
    Open();
    Show();
    W<QPushButton>("LoadPhonebook")->click();
    EXPECT_EQ(settings->value("Last phonebook URL").toString(), "kept");
}

}   // namespace
