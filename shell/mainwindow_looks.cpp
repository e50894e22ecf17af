// The main window's part in the look and the language, and the small dialogs it owns:
// the about box, the offer to call a station just added, and the access-code check.

#include <QApplication>
#include <QLocale>

#include "shell/dialogs/about.h"
#include "live/dialogs/asktocall.h"
#include "live/dialogs/station_access.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "mainwindow_form.h"

// Hands the look, the translators and the access-code check to helpers, and makes its two dialogs
// on first use. setLanguage drives the language path: it loads the translators first, then renews
// the texts of the form, the menus and the windows, which look them up again. The translator
// helpers work on a LanguageState built from the members, so the pointers have to be copied back
// afterwards.
void MainWindow::nightMode(int value) { looks::ApplyNightMode(value, savedPalette, desktopAppearance); }

void MainWindow::applySkin(int theme) { looks::ApplySkin(theme); }

// state.current is not copied back, so currentLanguage keeps its value when the translators go.
void MainWindow::removeTranslators() {
    looks::LanguageState state{currentLanguage, translator, qtTranslator};
    looks::RemoveTranslators(state);
    translator = state.app;
    qtTranslator = state.qt;
}

void MainWindow::loadTranslations(QLocale::Language language) {
    looks::LanguageState state{currentLanguage, translator, qtTranslator};
    looks::LoadTranslations(state, language, this, translationHooks);
    currentLanguage = state.current;
    translator = state.app;
    qtTranslator = state.qt;
}

void MainWindow::setLanguage(QLocale::Language language) {
    // applyOptions calls this on every pass; an unchanged language stops here and spares the
    // reload.
    if (language == currentLanguage) return;
    currentLanguage = language;
    loadTranslations(language == QLocale::AnyLanguage ? QLocale::system().language() : language);
    ui->retranslateUi(this);
    // Has to follow retranslateUi, which sets the form's own title.
    setWindowTitle(QStringLiteral("ZENU Subscribe"));
    retitleMenus();
    if (live) live->retranslate();
    if (aboutBox) aboutBox->updateTexts();
    retranslateWindows();
}

about& MainWindow::aboutDialog() {
    if (!aboutBox) {
        aboutBox = new about;
        // Without a parent the box is a top-level window of its own; left open, it could otherwise
        // keep the application running after the main window closes.
        aboutBox->setAttribute(Qt::WA_QuitOnClose, false);
        Wire(*this, *aboutBox);
    }
    return *aboutBox;
}

void MainWindow::ShowAbout() {
    about& box = aboutDialog();
    box.show();
    PlaceOverWindow(&box, this);
    box.raise();
    box.activateWindow();
}

void MainWindow::HideAbout() {
    if (aboutBox) aboutBox->hide();
    ActivateMainWindow();
}

void MainWindow::AskToCall(QString stationName) {
    if (!askToCall) {
        // Made and wired once; wiring it again for a later station would double its connections.
        askToCall = new asktocall(this);
        Wire(*this, *askToCall);
    }
    askToCall->setWindowTitle(QStringLiteral("ZENU Subscribe"));
    askToCall->setText(tr("Added to station list:\n") + stationName);
    askToCall->showNormal();
    askToCall->activateWindow();
    askToCall->raise();
}

void MainWindow::HideAskToCall() {
    if (askToCall) askToCall->hide();
    ActivateMainWindow();
}

StationAccessGate& MainWindow::stationAccess() {
    if (!accessGate) accessGate = std::make_unique<StationAccessGate>();
    return *accessGate;
}

bool MainWindow::CheckStationPinCode(QString name, QString seed, QString icon) {
    return stationAccess().check(name, seed, icon);
}
