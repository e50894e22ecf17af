// The main window's part in the look and the language, and the small dialogs it owns:
// the about box, the offer to call a station just added, and the access-code check.

#include <QApplication>
#include <QLocale>
#include <QMetaObject>

#include "dialogs/about.h"
#include "dialogs/asktocall.h"
#include "dialogs/station_access.h"
#include "mainwindow.h"

// The palette passed on was saved early in the constructor, before the options are applied, so it
// holds the desktop's own colours.
void MainWindow::nightMode(int value) { looks::ApplyNightMode(value, savedPalette, desktopAppearance); }

void MainWindow::applySkin(int theme) { looks::ApplySkin(theme); }

// The helper works on a copy of the members, so the translator pointers it leaves are written
// back. The language is not, so it stays as chosen.
void MainWindow::removeTranslators() {
    looks::LanguageState state{currentLanguage, translator, qtTranslator};
    looks::RemoveTranslators(state);
    translator = state.app;
    qtTranslator = state.qt;
}

// Copy and write-back as in removeTranslators(), but here the language comes back too.
void MainWindow::loadTranslations(QLocale::Language language) {
    looks::LanguageState state{currentLanguage, translator, qtTranslator};
    looks::LoadTranslations(state, language, this, translationHooks);
    currentLanguage = state.current;
    translator = state.app;
    qtTranslator = state.qt;
}

// The constructor starts with English, so a first request for English returns at once. AnyLanguage
// loads the system's language. The translators must be in place before the functions below fetch
// their texts again.
void MainWindow::setLanguage(QLocale::Language language) {
    if (language == currentLanguage) return;
    currentLanguage = language;
    loadTranslations(language == QLocale::AnyLanguage ? QLocale::system().language() : language);
    // Passes over a window that has set no function; calling an empty std::function would throw.
    const auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    call(retranslation.form);
    // Follows the form's texts, so this title stands whatever the form has set.
    setWindowTitle(QStringLiteral("ZENU Subscribe"));
    call(retranslation.menus);
    call(retranslation.live);
    if (auto* box = qobject_cast<about*>(aboutBox)) box->updateTexts();
    call(retranslation.stationList);
    call(retranslation.audioIO);
    call(retranslation.videoIO);
    call(retranslation.options);
    call(retranslation.swupdate);
    call(retranslation.editor);
    call(retranslation.upload);
    call(retranslation.player);
}

// Made at the first request and kept. It has no parent, so the main window's destructor deletes
// it.
void MainWindow::ShowAbout() {
    auto* box = qobject_cast<about*>(aboutBox);
    if (!box) {
        box = new about;
        aboutBox = box;
        connect(box, &about::SwitchToLive, this, &MainWindow::HideAbout);
    }
    box->show();
    box->raise();
    box->activateWindow();
}

void MainWindow::HideAbout() {
    if (aboutBox) aboutBox->hide();
    ActivateMainWindow();
}

// Signals are connected only when the box is built; connecting on each call would answer one click
// several times.
void MainWindow::AskToCall(QString stationName) {
    auto* box = qobject_cast<asktocall*>(askToCall);
    if (!box) {
        box = new asktocall(this);
        askToCall = box;
        // The live panel's slot comes with the live window; connect it when it is there.
        if (live && live->metaObject()->indexOfSlot("StartStopMicConnect(bool)") >= 0)
            connect(box, SIGNAL(Call(bool)), live, SLOT(StartStopMicConnect(bool)));
        connect(box, &asktocall::hideme, this, &MainWindow::HideAskToCall);
    }
    box->setWindowTitle(QStringLiteral("ZENU Subscribe"));
    box->setText(tr("Added to station list:\n") + stationName);
    box->showNormal();
    box->activateWindow();
    box->raise();
}

void MainWindow::HideAskToCall() {
    if (askToCall) askToCall->hide();
    ActivateMainWindow();
}

// Made at first use and kept, so later checks go through the same gate.
StationAccessGate& MainWindow::stationAccess() {
    if (!accessGate) accessGate = std::make_unique<StationAccessGate>();
    return *accessGate;
}

bool MainWindow::CheckStationPinCode(QString name, QString seed, QString icon) {
    return stationAccess().check(name, seed, icon);
}
