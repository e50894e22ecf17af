// A language change re-translates the form's own texts at once; the lists the program
// fills follow at the next show, or keep the text they got at construction.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTranslator>

#include <gtest/gtest.h>

#include "build_paths.h"
#include "dialog_fixture.h"

namespace {

// Installs a German translator while the dialog is open and calls retranslate(), then compares the
// texts that change at once with those that need a hide and a new show. The translator has to be
// installed before retranslate() runs.
class OptionsLanguage : public zot::OptionsDialog {};

TEST_F(OptionsLanguage, RetranslateChangesTheFormNowAndTheRefilledListsAtTheNextShow) {
    Open();
    Show();
    QTranslator german;
    ASSERT_TRUE(german.load(QString(zt::paths::kOptionsTestQm)));
    QCoreApplication::installTranslator(&german);
    // Declared after german and so destroyed first: the application lets go of the translator
    // while it still exists, even when a failed ASSERT leaves the test early.
    struct Remove {
        QTranslator* t;
        ~Remove() { QCoreApplication::removeTranslator(t); }
    } remove{&german};
    form->retranslate();

    EXPECT_EQ(W<QComboBox>("rtp_alarm")->itemText(2), "nach 2 Sekunden");
    EXPECT_EQ(W<QTabWidget>("tabWidget")->tabText(0), "Allgemein");
    // The form's own text replaces the whole label; the load state after the colon returns with
    // the next show.
    EXPECT_EQ(W<QLabel>("config_lastloaded")->text(), "Zuletzt geladen:");
    EXPECT_EQ(W<QCheckBox>("AFT")->text(), "DigaMailbox");
    QComboBox* modes = W<QComboBox>("comboRecord");
    EXPECT_EQ(modes->itemText(modes->findData(0)), "OUT stream");
    EXPECT_TRUE(W<QComboBox>("LanguageSet")->itemText(1).startsWith("System Locale ("));
    EXPECT_EQ(W<QComboBox>("presencemax")->itemText(1), "All");
    EXPECT_EQ(W<QComboBox>("nic_combo")->itemText(0), "Default");

    options->hide();
    Show();
    EXPECT_EQ(modes->itemText(modes->findData(0)), "AUSGANG");
    EXPECT_EQ(W<QLabel>("config_lastloaded")->text(), "Zuletzt geladen: Not yet loaded");
    EXPECT_EQ(W<QComboBox>("nic_combo")->itemText(0), "Default");
    EXPECT_EQ(W<QComboBox>("servers")->itemText(0), "Standard");
}

}   // namespace
